/*
 * Expands word-file entries such as "fly/S" into full word forms, using affix classes read from an
 * ISpell or Hunspell affix file. DoLoad drives it: a decompressor reads the affix file's header
 * for the code page, parses the lines into classes and rules, and then the word file is decoded in
 * that same code page and expanded entry by entry into the word list. The classes gathered in
 * FAffixes are shared between the two stages, so the grammar must be loaded before a word is
 * expanded. REP pairs go to the OpenOffice dictionary, whose suggestion builder tries them before
 * the near misses.
 */
#include "richedit/spelling/AffixDictionary.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/Stream.h"
#include "platform/text/Case.h"
#include "platform/text/CodePages.h"
#include "richedit/spelling/SpellCheckerRules.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

// Hunspell reads an affix file without a SET line as ISO-8859-1; so do we, whatever the system's
// own code page is, so that one file means the same words on every machine.
constexpr uint32_t AffixDefaultCodePage = 28591;

// Everything up to U+0020 counts, so tabs, carriage returns and NUL separate words too; a no-break
// space (U+00A0) does not.
bool IsBlankOrControl(Char AChar) { return AChar <= u' '; }

String TrimBlanks(StringView AText) {
  size_t start = 0;
  size_t end = AText.size();
  while (start < end && IsBlankOrControl(AText[start])) ++start;
  while (end > start && IsBlankOrControl(AText[end - 1])) --end;
  // For a text of blanks alone the first loop runs start up to end, and the result is empty.
  return String(AText.substr(start, end - start));
}

// Takes the first blank-separated word off AText; AText keeps the rest.
String TakeWord(String& AText) {
  size_t start = 0;
  while (start < AText.size() && IsBlankOrControl(AText[start])) ++start;
  // With nothing left but blanks, start and end both reach the end of the text: the word comes
  // back empty and AText is emptied. Callers take an empty word to mean a missing field.
  size_t end = start;
  while (end < AText.size() && !IsBlankOrControl(AText[end])) ++end;
  String word = AText.substr(start, end - start);
  // The blank after the word stays in AText: "SFX S Y" gives "SFX" and leaves " S Y". The next
  // call skips it.
  AText.erase(0, end);
  return word;
}

// Works character by character, so the result has the length of AText and the same positions.
// GetWordform relies on this when it tests the lower-case word but cuts the original one.
String LowerText(StringView AText) {
  String result(AText);
  for (Char& c : result) c = LowerChar(c);
  return result;
}

// Folds a-z alone and compares other characters exactly, which is enough for the ASCII keywords of
// affix files and does not depend on a locale.
bool SameTextAscii(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const Char a = A[i] >= u'a' && A[i] <= u'z' ? static_cast<Char>(A[i] - 32) : A[i];
    const Char b = B[i] >= u'a' && B[i] <= u'z' ? static_cast<Char>(B[i] - 32) : B[i];
    if (a != b) return false;
  }
  return true;
}

// Zero stands for no known code page and, like an unsupported one, gives way to the system's ANSI
// code page.
uint32_t UsableAffixCodePage(uint32_t ACodePage) {
  return ACodePage != 0 && platform::text::IsCodePageSupported(static_cast<int32_t>(ACodePage))
             ? ACodePage
             : static_cast<uint32_t>(platform::text::SystemAnsiCodePage());
}

}  // namespace

// --- validators and rules -----------------------------------------------------------------------

bool TdxCharValidator::Check(Char AChar) const {
  if (FAnyChar) return true;
  // FValid is false for a negated set. For "[^aeiou]" the letter l is not found, and false ==
  // false accepts it; a is found, and true == false rejects it.
  return (FChars.find(AChar) != String::npos) == FValid;
}

// A rule without an affix class counts as a suffix.
bool TdxAffixRule::IsPrefix() const { return FAffix != nullptr && FAffix->IsPrefix(); }

bool TdxAffixRule::Parse(const String& ARule) {
  String prepared;
  PrepareRule(ARule, prepared);
  return ParseRule(prepared);
}

// The condition covers as many characters as it has positions, at the start of the word for a
// prefix and at its end for a suffix. For "[^aeiou]y" and "fly" the count is 2 and the offset 1,
// so l meets the negated set and y the second position.
bool TdxAffixRule::CanApply(const String& AWord) const {
  if (FForceValid) return true;
  const size_t count = static_cast<size_t>(FValidator.Count());
  // Keeps the subtraction below from wrapping around, as both sizes are unsigned.
  if (AWord.size() < count) return false;
  const size_t offset = IsPrefix() ? 0 : AWord.size() - count;
  for (size_t i = 0; i < count; ++i)
    if (!FValidator.GetItem(static_cast<int32_t>(i)).Check(AWord[offset + i])) return false;
  return true;
}

// AWord keeps its own case while ACheckStripWord is the same word in lower case, so the two must
// be equally long. With strip "y" and append "ies", "Fly" is tested as "fly", cut to "Fl" and
// becomes "Flies".
String TdxAffixRule::GetWordform(const String& AWord, const String& ACheckStripWord) const {
  String result = AWord;
  const bool prefix = IsPrefix();
  if (!FStripString.empty() && FStripString.size() <= result.size()) {
    const bool matches =
        prefix ? StartsWith(FStripString, ACheckStripWord) : EndsWith(FStripString, ACheckStripWord);
    if (matches) {
      if (prefix)
        result.erase(0, FStripString.size());
      else
        result.erase(result.size() - FStripString.size());
    }
  }
  return prefix ? FAppendString + result : result + FAppendString;
}

// A line that came through ParseLines has already lost its comment; a second pass does no harm and
// serves direct callers of AddRule.
void TdxISpellAffixRule::PrepareRule(const String& ARule, String& AResult) {
  TdxCustomAffixDecompressor::PrepareLine(ARule, AResult);
}

// Traced on "[^aeiou] y > -y,ies": the part before the arrow gives two validators, the part after
// it gives strip "y" and append "ies". The definition arrives in lower case from AddRule.
bool TdxISpellAffixRule::ParseRule(const String& ARule) {
  const size_t arrow = ARule.find(u'>');
  if (arrow == String::npos) return false;
  const String conditions = TrimBlanks(StringView(ARule).substr(0, arrow));
  FValidator.Clear();
  // A lone "." means the rule fits every word, so no validators are built and CanApply returns at
  // once.
  FForceValid = conditions == u".";
  if (!FForceValid) ParseConditions(conditions);
  const String change = TrimBlanks(StringView(ARule).substr(arrow + 1));
  if (change.empty()) return false;
  ParseStripAppend(change);
  // An empty condition is malformed here; a rule for every word has to say so with ".".
  if (!FForceValid && FValidator.Count() == 0) return false;
  // A rule that neither strips nor appends would only repeat the word.
  return !FStripString.empty() || !FAppendString.empty();
}

// Blanks and brackets separate the positions, so "[^aeiou] y" gives a negated set and then the set
// "y". Characters that stand together without a separator form one set for a single position.
void TdxISpellAffixRule::ParseConditions(const String& AConditions) {
  String group;
  bool valid = true;
  const auto closeGroup = [&] {
    // Neighbouring separators, such as "] [", close several times in a row; only a close with
    // collected characters makes a position.
    if (group.empty()) return;
    FValidator.Add(TdxCharValidator(group, valid));
    group.clear();
    valid = true;
  };
  for (const Char c : AConditions) {
    if (c == u'\t' || c == u' ' || c == u'[' || c == u']')
      closeGroup();
    else if (c == u'^')
      valid = false;
    else
      group += c;
  }
  // The last position may end with the text instead of a separator, as the y in "[^aeiou] y" does.
  closeGroup();
}

// A "-" switches to the strip string and a "," back to the append string. "-y,ies" strips "y" and
// appends "ies"; "ing", with no "-", is all append.
void TdxISpellAffixRule::ParseStripAppend(const String& AText) {
  FStripString.clear();
  FAppendString.clear();
  bool stripOpen = false;
  for (const Char c : AText) {
    if (IsBlankOrControl(c)) continue;
    if (c == u'-')
      stripOpen = true;
    else if (c == u',')
      stripOpen = false;
    else if (stripOpen)
      FStripString += c;
    else
      FAppendString += c;
  }
}

// Reads three blank-separated fields, for example "y ies [^aeiou]y"; whatever follows the
// condition is ignored. "0 re ." strips nothing, fits every word and puts "re" in front when the
// class is a prefix.
bool TdxHunspellAffixRule::ParseRule(const String& ARule) {
  String rest = ARule;
  String strip = TakeWord(rest);
  String append = TakeWord(rest);
  const String condition = TakeWord(rest);
  if (strip == u"0") strip.clear();
  // A continuation class after "/" belongs to the newer two-step affixes, which this format does
  // not expand; "0" is the format's empty append string.
  const size_t slash = append.find(u'/');
  if (slash != String::npos) append.erase(slash);
  if (append == u"0") append.clear();
  FStripString = strip;
  FAppendString = append;
  FValidator.Clear();
  FForceValid = condition == u".";
  if (!FForceValid) {
    ParseConditions(condition);
    // A missing condition field yields no validators and so drops the rule.
    if (FValidator.Count() == 0) return false;
  }
  return !FStripString.empty() || !FAppendString.empty();
}

// Unlike in the ISpell format, each character outside brackets is a position of its own:
// "[^aeiou]y" gives two validators, "ey" also two.
void TdxHunspellAffixRule::ParseConditions(const String& AConditions) {
  bool valid = true;
  bool inGroup = false;
  String group;
  for (const Char c : AConditions) {
    // Inside brackets "." and "[" are ordinary members of the set; they have their special meaning
    // only outside.
    if (inGroup) {
      if (c == u']') {
        FValidator.Add(TdxCharValidator(group, valid));
        group.clear();
        inGroup = false;
        valid = true;
      } else if (c == u'^') {
        valid = false;
      } else {
        group += c;
      }
    } else if (c == u'[') {
      inGroup = true;
    } else if (c == u'^') {
      valid = false;
    } else if (c == u'.') {
      FValidator.Add(TdxCharValidator::CreateAnyChar());
      valid = true;
    } else {
      FValidator.Add(TdxCharValidator(String(1, c), valid));
      valid = true;
    }
  }
}

// --- affix classes ------------------------------------------------------------------------------

bool TdxCustomAffixElement::AddRule(const String& ARuleDefinition) {
  std::unique_ptr<TdxAffixRule> rule = CreateRule();
  // The conditions are later tested against a lower-case word, so the definition must be in lower
  // case as well. This also makes the appended text lower case. A rejected rule is freed on
  // return.
  if (!rule->Parse(LowerText(ARuleDefinition))) return false;
  FRules.push_back(std::move(rule));
  return true;
}

void TdxCustomAffixElement::AddWordforms(const String& AWord, TdxSpellCheckerStrings& AWordforms) const {
  // The lower-case copy decides which rules fit and what may be stripped; the forms are built from
  // AWord, so its capitals survive.
  const String lower = LowerText(AWord);
  for (const auto& rule : FRules)
    if (rule->CanApply(lower)) AWordforms.Add(rule->GetWordform(AWord, lower));
}

// The list holds pointers, so the returned element keeps its address while the list grows. The
// decompressors depend on this, as they hold plain pointers to elements.
TdxCustomAffixElement& TdxAffixList::Add(std::unique_ptr<TdxCustomAffixElement> AElement) {
  FItems.push_back(std::move(AElement));
  return *FItems.back();
}

// Prefix and suffix classes have separate sets of keys: the same flag character may name one of
// each.
TdxCustomAffixElement* TdxAffixList::FindForKey(Char AKey, bool AIsPrefix) const {
  for (const auto& item : FItems)
    if (item->Key() == AKey && item->IsPrefix() == AIsPrefix) return item.get();
  return nullptr;
}

// --- decompressors ------------------------------------------------------------------------------

TdxCustomAffixDecompressor::TdxCustomAffixDecompressor(TdxAffixCompressionDictionary* ADictionary)
    : FDictionary(ADictionary) {}

uint32_t TdxCustomAffixDecompressor::LangID() const {
  return FDictionary != nullptr ? FDictionary->Language() : SpellCheckerDefaultLanguage;
}

void TdxCustomAffixDecompressor::PrepareLine(const String& ALine, String& AResult) {
  // The first "#" ends the line wherever it stands, so "flag *S: # note" becomes "flag *S:".
  const size_t hash = ALine.find(u'#');
  AResult = TrimBlanks(StringView(ALine).substr(0, hash == String::npos ? ALine.size() : hash));
}

void TdxCustomAffixDecompressor::LoadFromFile(const String& AFileName) {
  platform::FileStream stream(AFileName, platform::FileMode::OpenRead);
  LoadFromStream(stream);
}

void TdxCustomAffixDecompressor::LoadFromStream(platform::Stream& AStream) {
  FAlphabet.clear();
  AStream.SetPosition(0);
  // The header comes first because its code page is needed to decode the text of the same stream
  // and later the word file.
  ReadHeader(AStream, FCodePage, FAlphabet);
  FWordforms.SetCodePage(FCodePage);
  TdxSpellCheckerStrings lines(FCodePage);
  lines.SetText(ReadStreamText(AStream, 0, 0, FCodePage));
  // Parsing starts outside any section, whatever state an earlier load ended in.
  ResetState();
  ParseLines(lines);
}

void TdxCustomAffixDecompressor::ParseLines(const TdxSpellCheckerStrings& AList) {
  String line;
  for (int32_t i = 0; i < AList.Count(); ++i) {
    PrepareLine(AList.GetItem(i), line);
    // ParseLine therefore never sees an empty line from here.
    if (!line.empty()) ParseLine(line);
  }
}

// The result refers to FWordforms, which the next call clears and refills. For "lock/US", with U a
// prefix class adding "un", S a suffix class adding "s" and both combinable, it holds lock,
// unlock, unlocks, locks.
const TdxSpellCheckerStrings& TdxCustomAffixDecompressor::ExpandWord(const String& AWordDefinition) {
  FPrefixes.clear();
  FSuffixes.clear();
  FWordforms.Clear();
  String line;
  PrepareLine(AWordDefinition, line);
  const size_t slash = line.find(u'/');
  const String word = slash == String::npos ? line : line.substr(0, slash);
  const String flags = slash == String::npos ? String() : line.substr(slash + 1);
  // An entry that is blank, a comment or only flags gives no forms.
  if (word.empty()) return FWordforms;
  FWordforms.Add(word);
  for (const Char flag : flags) {
    // The search goes on after a match, since one flag may stand for both a prefix and a suffix
    // class. A flag without a class adds nothing.
    for (int32_t i = 0; i < FAffixes.Count(); ++i) {
      TdxCustomAffixElement& element = FAffixes.GetItem(i);
      if (element.Key() != flag) continue;
      (element.IsPrefix() ? FPrefixes : FSuffixes).push_back(&element);
    }
  }
  for (TdxCustomAffixElement* prefix : FPrefixes) {
    const int32_t before = FWordforms.Count();
    prefix->AddWordforms(word, FWordforms);
    if (!prefix->CanCombine()) continue;
    // Fixes the range of this prefix's own forms before suffixes append to the same list; testing
    // against the live count would feed suffixed forms back in.
    const int32_t after = FWordforms.Count();
    for (int32_t i = before; i < after; ++i) {
      // Needs to be a copy, because AddWordforms appends to the list the form comes from.
      const String form = FWordforms.GetItem(i);
      for (TdxCustomAffixElement* suffix : FSuffixes)
        if (suffix->CanCombine()) suffix->AddWordforms(form, FWordforms);
    }
  }
  // Plain suffix forms need no CanCombine: that flag matters only where a prefix and a suffix meet
  // on one word.
  for (TdxCustomAffixElement* suffix : FSuffixes) suffix->AddWordforms(word, FWordforms);
  return FWordforms;
}

void TdxCustomAffixDecompressor::PopulateWordForms(const String& AWordDefinition,
                                                   TdxSpellCheckerWordList& ADictionary) {
  const TdxSpellCheckerStrings& forms = ExpandWord(AWordDefinition);
  for (int32_t i = 0; i < forms.Count(); ++i) {
    // Tested for each form, so that a terminated load also stops in the middle of an entry with
    // many forms.
    if (FDictionary != nullptr && FDictionary->IsTerminated()) return;
    ADictionary.Add(forms.GetItem(i));
  }
}

// ISpell

void TdxISpellDecompressor::ReadHeader(platform::Stream&, uint32_t& ACodePage, String& AAlphabet) {
  // The stream is not consulted: the code page comes from the dictionary, or from the system when
  // there is no dictionary or its code page is unusable.
  ACodePage = UsableAffixCodePage(FDictionary != nullptr ? FDictionary->CodePage() : 0);
  AAlphabet = GetDefaultAlphabet(ACodePage, false);
}

void TdxISpellDecompressor::ResetState() {
  FCurrentState = TdxAffixElementState::aesNone;
  FCurrentAffix = nullptr;
}

// ParseLine treats these keywords as the end of the current section, so their lines are not
// mistaken for rules.
bool TdxISpellDecompressor::IsIgnoredKeyword(const String& AKeyword) {
  for (const char16_t* keyword : {u"allaffixes", u"altstringtype", u"altstringchar", u"boundarychars",
                                  u"defstringtype", u"stringchar", u"wordchars"})
    if (SameTextAscii(AKeyword, keyword)) return true;
  return false;
}

// Reads up to the colon: "*A:" gives key A and ACanCombine true. Both outputs keep the caller's
// values when the text does not set them, and of several key characters the last one wins.
void TdxISpellDecompressor::ParseFlagDefinition(const String& AText, Char& AKey, bool& ACanCombine) {
  for (const Char c : AText) {
    if (c == u':') break;
    if (IsBlankOrControl(c)) continue;
    if (c == u'*')
      ACanCombine = true;
    else
      AKey = c;
  }
}

TdxCustomAffixElement* TdxISpellDecompressor::CreateAffix(Char AKey, bool ACanCombine,
                                                          TdxAffixElementState AState) {
  // A flag outside the prefixes and suffixes sections makes no class, and ParseLine then skips the
  // rules below it.
  if (AState == TdxAffixElementState::aesNone) return nullptr;
  const bool prefix = AState == TdxAffixElementState::aesPrefix;
  // A flag defined again in the same kind of section adds its rules to the first class, which
  // keeps its original ACanCombine.
  if (TdxCustomAffixElement* existing = FAffixes.FindForKey(AKey, prefix)) return existing;
  if (prefix) return &FAffixes.Add(std::make_unique<TdxISpellPrefix>(AKey, LangID(), ACanCombine));
  return &FAffixes.Add(std::make_unique<TdxISpellSuffix>(AKey, LangID(), ACanCombine));
}

// A small state machine: a section keyword sets the kind, a flag line picks the class, and other
// lines are rules for that class. A new section clears the class, so rules before its first flag
// line are skipped.
void TdxISpellDecompressor::ParseLine(const String& ALine) {
  size_t end = 0;
  while (end < ALine.size() && !IsBlankOrControl(ALine[end])) ++end;
  const String keyword = ALine.substr(0, end);
  if (IsIgnoredKeyword(keyword)) {
    ResetState();
  } else if (SameTextAscii(keyword, u"prefixes")) {
    FCurrentState = TdxAffixElementState::aesPrefix;
    FCurrentAffix = nullptr;
  } else if (SameTextAscii(keyword, u"suffixes")) {
    FCurrentState = TdxAffixElementState::aesSuffix;
    FCurrentAffix = nullptr;
  } else if (SameTextAscii(keyword, u"flag")) {
    Char key = 0;
    bool canCombine = false;
    // 4 is the length of "flag", the keyword matched just above.
    ParseFlagDefinition(TrimBlanks(StringView(ALine).substr(std::min<size_t>(4, ALine.size()))), key,
                        canCombine);
    FCurrentAffix = key != 0 ? CreateAffix(key, canCombine, FCurrentState) : nullptr;
  } else if (FCurrentAffix != nullptr) {
    FCurrentAffix->AddRule(ALine);
  }
}

// OpenOffice

void TdxHunspellDecompressor::ReadHeader(platform::Stream& AStream, uint32_t& ACodePage, String& AAlphabet) {
  // Works on raw bytes, as the code page that would decode them is what this method is looking
  // for. An empty file skips the read and the loop and ends as Latin-1 with the default alphabet.
  const int64_t size = AStream.Size();
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(size, 0)));
  AStream.SetPosition(0);
  if (size > 0) AStream.ReadBuffer(bytes.data(), size);
  const bool utf8Mark = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
  size_t position = utf8Mark ? 3 : 0;
  bool haveSet = false;
  uint32_t codePage = 0;
  // Kept as bytes until the loop ends, because SET may come after TRY and decides what they mean.
  std::vector<uint8_t> tryChars;
  bool haveTry = false;
  // Stops once both a known SET and a TRY are found; after an unknown SET name the code page is
  // still 0 and the search goes on.
  while (position < bytes.size() && !(codePage != 0 && haveTry)) {
    size_t end = position;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    // Each byte stands for itself here: the keywords and encoding names are ASCII.
    String line;
    line.reserve(end - position);
    for (size_t i = position; i < end; ++i) line += static_cast<Char>(bytes[i]);
    // Steps over one line-end byte. With CR LF the LF then yields an empty line, which matches no
    // keyword.
    position = end + 1;
    String prepared;
    PrepareLine(line, prepared);
    const String keyword = TakeWord(prepared);
    if (SameTextAscii(keyword, u"TRY")) {
      const String value = TakeWord(prepared);
      tryChars.clear();
      for (const Char c : value) tryChars.push_back(static_cast<uint8_t>(c));
      haveTry = true;
    } else if (SameTextAscii(keyword, u"SET")) {
      haveSet = true;
      codePage = GetCodePageByName(TakeWord(prepared));
    }
  }
  // A SET name we do not know falls back to the system's code page; no SET at all is Latin-1,
  // unless the file starts with the UTF-8 mark.
  if (!haveSet)
    ACodePage = utf8Mark ? 65001 : AffixDefaultCodePage;
  else
    ACodePage = UsableAffixCodePage(codePage);
  AAlphabet = haveTry ? BuildAlphabet(ACodePage, tryChars, /*AKeepCase=*/false)
                      : GetDefaultAlphabet(ACodePage, /*AKeepCase=*/false);
}

// The combine flag comes from the header line that ParseAffixLine read last; an existing class
// keeps the one it was made with.
TdxCustomAffixElement* TdxHunspellDecompressor::CreateAffix(Char AKey, bool AIsPrefix) {
  if (TdxCustomAffixElement* existing = FAffixes.FindForKey(AKey, AIsPrefix)) return existing;
  if (AIsPrefix)
    return &FAffixes.Add(std::make_unique<TdxHunspellPrefix>(AKey, LangID(), FCurrentKeyCanCombine));
  return &FAffixes.Add(std::make_unique<TdxHunspellSuffix>(AKey, LangID(), FCurrentKeyCanCombine));
}

// A flag that differs from the last one marks a header, the same flag a rule. "SFX S Y 1" sets key
// S and combining; the following "SFX S y ies [^aeiou]y" passes " y ies [^aeiou]y" to AddRule. The
// rule count in the header is not used.
void TdxHunspellDecompressor::ParseAffixLine(const String& ARest, bool AIsPrefix) {
  String rest = ARest;
  const String flag = TakeWord(rest);
  // ExpandWord reads flags one character at a time, so a longer flag could not be matched and its
  // line is skipped.
  if (flag.size() != 1) return;
  if (flag[0] != FCurrentKey) {
    FCurrentKey = flag[0];
    const String combine = TakeWord(rest);
    FCurrentKeyCanCombine = SameTextAscii(combine, u"Y");
    return;
  }
  CreateAffix(flag[0], AIsPrefix)->AddRule(rest);
}

// The first REP line holds the number of pairs and the next that many lines hold one pair each.
// After "REP 2", two lines are read as pairs, and a further one would be a count again.
void TdxHunspellDecompressor::ParseReplacementLine(const String& ARest) {
  String rest = ARest;
  if (FRepCount <= 0) {
    const String count = TakeWord(rest);
    int32_t value = 0;
    for (const Char c : count) {
      // The limit is tested before multiplying: at most 100000000 passes, which gives 1000000009
      // and still fits in int32_t. A bad or too large count becomes 0.
      if (c < u'0' || c > u'9' || value > 100000000) {
        value = 0;
        break;
      }
      value = value * 10 + (c - u'0');
    }
    FRepCount = value;
    return;
  }
  // Counted down before the pair is looked at, so an unusable pair still uses up its line.
  --FRepCount;
  rest = LowerText(rest);
  const String text = TakeWord(rest);
  const String replacement = TakeWord(rest);
  // The cast gives null for another kind of dictionary or none; the pairs are then counted off but
  // not kept.
  auto* dictionary = dynamic_cast<TdxOpenOfficeDictionary*>(FDictionary);
  if (dictionary != nullptr && !text.empty()) dictionary->Substitutions().Add(text, replacement);
}

// Other keywords are ignored, SET among them, since ReadHeader has already dealt with it.
void TdxHunspellDecompressor::ParseLine(const String& ALine) {
  String rest = ALine;
  const String keyword = TakeWord(rest);
  if (SameTextAscii(keyword, u"PFX"))
    ParseAffixLine(rest, true);
  else if (SameTextAscii(keyword, u"SFX"))
    ParseAffixLine(rest, false);
  else if (SameTextAscii(keyword, u"REP"))
    ParseReplacementLine(rest);
  else if (SameTextAscii(keyword, u"TRY") && FDictionary != nullptr)
    FDictionary->SetAlphabet(TrimBlanks(rest));
}

// --- dictionaries -------------------------------------------------------------------------------

TdxAffixCompressionDictionary::TdxAffixCompressionDictionary(TdxCustomSpellChecker* ASpellChecker)
    : TdxSpellCheckerDictionary(ASpellChecker) {}

TdxAffixCompressionDictionary::~TdxAffixCompressionDictionary() { StopLoading(); }

void TdxAffixCompressionDictionary::Assign(const TdxCustomSpellCheckerDictionary& ASource) {
  TdxSpellCheckerDictionary::Assign(ASource);
  // Only the paths are taken over here, not loaded words; a source of another kind leaves both
  // paths as they are.
  if (const auto* source = dynamic_cast<const TdxAffixCompressionDictionary*>(&ASource)) {
    SetDictionaryPath(source->FDictionaryPath);
    SetGrammarPath(source->FGrammarPath);
  }
}

void TdxAffixCompressionDictionary::SetDictionaryPath(const String& AValue) {
  // Setting the same path again keeps the loaded words; a different one unloads them first, as
  // they belong to the old file.
  if (AValue == FDictionaryPath) return;
  Unload();
  FDictionaryPath = AValue;
}

void TdxAffixCompressionDictionary::SetGrammarPath(const String& AValue) {
  if (AValue == FGrammarPath) return;
  Unload();
  FGrammarPath = AValue;
}

void TdxAffixCompressionDictionary::LoadGrammar(TdxCustomAffixDecompressor& ADecompressor) {
  ADecompressor.LoadFromFile(FGrammarPath);
  // GrammarLoaded is skipped for a terminated load, so subclasses do not act on it.
  if (!IsTerminated()) GrammarLoaded(ADecompressor);
}

void TdxAffixCompressionDictionary::LoadWords(TdxSpellCheckerStrings& AStrings) {
  AStrings.LoadFromFile(FDictionaryPath);
}

// The grammar goes first: it supplies both the classes for the entries and the code page for
// reading the word file. The decompressor lives only for this call; what remains is the word list
// and whatever the grammar passed to the dictionary.
bool TdxAffixCompressionDictionary::DoLoad() {
  std::unique_ptr<TdxCustomAffixDecompressor> decompressor = CreateDecompressor();
  LoadGrammar(*decompressor);
  if (IsTerminated()) return false;
  TdxSpellCheckerStrings lines(decompressor->CodePage());
  LoadWords(lines);
  // Starts after the header lines; for OpenOffice this skips the entry count, which would
  // otherwise be added as a word.
  for (int32_t i = HeaderLineCount(); i < lines.Count(); ++i) {
    if (IsTerminated()) return false;
    decompressor->PopulateWordForms(lines.GetItem(i), Words());
  }
  return true;
}

String TdxISpellDictionary::GetDisplayName() { return SpellingText(sdxSpellCheckerISpellDictionary); }

TdxOpenOfficeDictionary::TdxOpenOfficeDictionary(TdxCustomSpellChecker* ASpellChecker)
    : TdxAffixCompressionDictionary(ASpellChecker) {}

String TdxOpenOfficeDictionary::GetDisplayName() { return SpellingText(sdxSpellCheckerOpenOfficeDictionary); }

void TdxOpenOfficeDictionary::GrammarLoaded(TdxCustomAffixDecompressor& ADecompressor) {
  SetCodePage(ADecompressor.CodePage());
  // Sorted once here, when the whole affix file has been parsed and no more pairs are added.
  FSubstitutions.SortByText();
}

std::unique_ptr<TdxSpellCheckerSuggestionBuilder> TdxOpenOfficeDictionary::CreateSuggestionBuilder() {
  return std::make_unique<TdxOpenOfficeSuggestionBuilder>(this);
}

TdxOpenOfficeSuggestionBuilder::TdxOpenOfficeSuggestionBuilder(TdxOpenOfficeDictionary* ADictionary)
    : TdxNearMissStrategy(ADictionary), FOpenOfficeDictionary(ADictionary) {}

// Makes one replacement at a time and keeps the results that are dictionary words. With a pair "f"
// to "ph", "fone" gives "phone".
void TdxOpenOfficeSuggestionBuilder::BuildSuggestions() {
  const String& word = Word();
  const TdxSpellCheckerReplacementList& substitutions = FOpenOfficeDictionary->Substitutions();
  for (int32_t i = 0; i < substitutions.Count(); ++i) {
    const TdxSpellCheckerReplacement& substitution = substitutions.GetItem(i);
    const String& text = substitution.Text();
    // An empty text would be found at every position and insert the replacement there.
    if (text.empty()) continue;
    // Every occurrence, left to right; occurrences may overlap.
    for (size_t at = word.find(text); at != String::npos; at = word.find(text, at + 1)) {
      // A fresh copy for each hit, so a candidate differs from the word by one replacement and the
      // positions in word stay valid.
      String candidate = word;
      candidate.replace(at, text.size(), substitution.Replacement());
      if (IsDictionaryWord(candidate))
        Suggestions()->Add(ApplyCapitalization(TdxCapitalizationType::ctLower, candidate), Dictionary(), 1);
    }
  }
  // Runs last so that the table's hits are added ahead of the near misses.
  TdxNearMissStrategy::BuildSuggestions();
}

bool TdxOpenOfficeDictionary::DoUnload() {
  // The pairs come from the affix file, and the next load adds them again while parsing it.
  FSubstitutions.Clear();
  return TdxAffixCompressionDictionary::DoUnload();
}
