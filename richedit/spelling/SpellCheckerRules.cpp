#include "richedit/spelling/SpellCheckerRules.h"

#include <array>

#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "platform/text/CodePages.h"

namespace text = platform::text;

// --- string utilities ---------------------------------------------------------------------------

TdxCapitalizationType GetCapitalizationType(const Char* AChars, int32_t ACount) {
  if (AChars == nullptr || ACount <= 0) return TdxCapitalizationType::ctLower;
  int32_t letters = 0;
  int32_t upper = 0;
  const bool firstUpper = text::IsLetter(AChars[0]) && text::IsUpper(AChars[0]);
  for (int32_t i = 0; i < ACount; ++i) {
    const Char c = AChars[i];
    if (!text::IsLetter(c)) continue;
    // The sharp s has no capital of its own: it must not make an upper-case word mixed.
    if (c == 0xDF && text::ToLower(c) == text::ToUpper(c)) continue;
    ++letters;
    if (text::IsUpper(c)) ++upper;
  }
  if (letters == 0 || upper == 0) return TdxCapitalizationType::ctLower;
  if (upper == letters)
    return letters == 1 && firstUpper ? TdxCapitalizationType::ctCapitalized : TdxCapitalizationType::ctUpper;
  if (firstUpper)
    return upper == 1 ? TdxCapitalizationType::ctCapitalized : TdxCapitalizationType::ctMixedCapitalized;
  return TdxCapitalizationType::ctMixed;
}

TdxCapitalizationType GetWordCapitalizationType(StringView AWord) {
  return GetCapitalizationType(AWord.data(), static_cast<int32_t>(AWord.size()));
}

Char LowerChar(Char AChar) { return text::ToLower(AChar); }
Char UpperChar(Char AChar) { return text::ToUpper(AChar); }
bool IsLetterOrDigitChar(Char AChar) { return text::IsLetterOrDigit(AChar); }

namespace {

String MapChars(StringView AWord, Char (*AMap)(Char)) {
  String result(AWord);
  for (Char& c : result) c = AMap(c);
  return result;
}

}  // namespace

String Capitalize(StringView AWord) {
  if (AWord.empty()) return String();
  String result = MapChars(AWord, LowerChar);
  result[0] = UpperChar(AWord[0]);
  return result;
}

String ApplyCapitalization(TdxCapitalizationType AMask, StringView AWord) {
  switch (AMask) {
    case TdxCapitalizationType::ctCapitalized:
      return Capitalize(AWord);
    case TdxCapitalizationType::ctUpper:
      return MapChars(AWord, UpperChar);
    default:
      return MapChars(AWord, LowerChar);
  }
}

String ApplyCapitalization(StringView AMask, StringView AWord) {
  return ApplyCapitalization(GetWordCapitalizationType(AMask), AWord);
}

int32_t CharPos(Char AChar, StringView AText) {
  const size_t index = AText.find(AChar);
  return index == StringView::npos ? 0 : static_cast<int32_t>(index) + 1;
}

int32_t CountChar(Char AChar, StringView AText) {
  int32_t count = 0;
  for (Char c : AText) count += c == AChar ? 1 : 0;
  return count;
}

bool StartsWith(StringView APrefix, StringView AText) {
  return !APrefix.empty() && APrefix.size() <= AText.size() && AText.substr(0, APrefix.size()) == APrefix;
}

bool EndsWith(StringView ASuffix, StringView AText) {
  return !ASuffix.empty() && ASuffix.size() <= AText.size() &&
         AText.substr(AText.size() - ASuffix.size()) == ASuffix;
}

bool IsUrl(StringView AWord) {
  static constexpr std::array<StringView, 9> kPrefixes = {
      u"http://", u"https://", u"ftp://", u"www.", u"file://", u"\\\\", u"gopher://", u"nntp://", u"news://"};
  if (AWord.size() <= 2) return false;
  const String lower = text::LowerCase(AWord);
  for (StringView prefix : kPrefixes)
    if (StartsWith(prefix, lower)) return true;
  return false;
}

bool IsEmail(StringView AWord) {
  if (AWord.find(u'@') == StringView::npos) return false;
  size_t first = 0;
  size_t last = AWord.size();
  while (first < last && AWord[first] <= u' ') ++first;
  while (last > first && AWord[last - 1] <= u' ') --last;
  bool atSeen = false;
  for (size_t i = first; i < last; ++i) {
    const Char c = AWord[i];
    if (text::IsLetterOrDigit(c) || c == u'.' || c == u'-' || c == u'_') continue;
    if (c == u'@' && !atSeen) {
      atSeen = true;
      continue;
    }
    return false;
  }
  return last > first && text::IsLetterOrDigit(AWord[last - 1]);
}

namespace {

struct CodePageName {
  StringView Name;
  uint32_t CodePage;
};

constexpr std::array<CodePageName, 18> kCodePageNames = {{
    {u"UTF-8", 65001},
    {u"ISO8859-1", 28591},
    {u"ISO8859-2", 28592},
    {u"ISO8859-3", 28593},
    {u"ISO8859-4", 28594},
    {u"ISO8859-5", 28595},
    {u"ISO8859-6", 28596},
    {u"ISO8859-7", 28597},
    {u"ISO8859-8", 28598},
    {u"ISO8859-9", 28599},
    {u"ISO8859-10", 28600},
    {u"ISO8859-13", 28603},
    {u"ISO8859-14", 28604},
    {u"ISO8859-15", 28605},
    {u"KOI8-R", 20866},
    {u"KOI8-U", 21866},
    {u"microsoft-cp1251", 1251},
    {u"ISCII-DEVANAGARI", 57002},
}};

std::vector<uint8_t> DefaultLetters() {
  std::vector<uint8_t> letters = {'&', '\'', '-'};
  for (uint8_t c = 'A'; c <= 'Z'; ++c) letters.push_back(c);
  for (uint8_t c = 'a'; c <= 'z'; ++c) letters.push_back(c);
  for (uint8_t c :
       {0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x92, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA6,
        0xA8, 0xA9, 0xAB, 0xAC, 0xAE, 0xAF, 0xB1, 0xB2, 0xB3, 0xB6, 0xB8, 0xB9, 0xBB, 0xBC, 0xBE, 0xBF})
    letters.push_back(c);
  for (int c = 0xC0; c <= 0xFF; ++c) letters.push_back(static_cast<uint8_t>(c));
  return letters;
}

}  // namespace

uint32_t GetCodePageByName(StringView AName) {
  for (const CodePageName& entry : kCodePageNames)
    if (entry.Name == AName) return entry.CodePage;
  return 0;
}

String BuildAlphabet(uint32_t ACodePage, std::span<const uint8_t> AChars, bool AKeepCase) {
  int32_t codePage = static_cast<int32_t>(ACodePage);
  if (codePage == 0 || !text::IsCodePageSupported(codePage)) codePage = text::SystemAnsiCodePage();
  String decoded = text::BytesToString(codePage, AChars);
  if (!AKeepCase) decoded = text::UpperCase(decoded);
  String result;
  for (Char c : decoded)
    if (text::IsLetter(c) && result.find(c) == String::npos) result.push_back(c);
  return result;
}

String GetDefaultAlphabet(uint32_t ACodePage, bool AKeepCase) {
  const std::vector<uint8_t> letters = DefaultLetters();
  return BuildAlphabet(ACodePage, letters, AKeepCase);
}

// --- rules --------------------------------------------------------------------------------------

bool TdxSpellCheckerIgnoreUpperCaseWordsRule::CanApply(const String& AWord) {
  return GetWordCapitalizationType(AWord) == TdxCapitalizationType::ctUpper;
}

bool TdxSpellCheckerIgnoreMixedCaseWordsRule::CanApply(const String& AWord) {
  const TdxCapitalizationType type = GetWordCapitalizationType(AWord);
  return type == TdxCapitalizationType::ctMixedCapitalized || type == TdxCapitalizationType::ctMixed;
}

bool TdxSpellCheckerIgnoreWordsWithNumbersRule::CanApply(const String& AWord) {
  for (Char c : AWord)
    if (text::IsDigit(c)) return true;
  return false;
}

bool TdxSpellCheckerWordExistsRule::CanApply(const String& AWord) {
  return TextHelper() != nullptr && TextHelper()->WordExists(AWord);
}

bool TdxSpellCheckerRepeatedWordsRule::CanApply(const String& AWord) {
  if (TextHelper() == nullptr) return true;
  String previous;
  TextHelper()->GetPrevWord(previous);
  return !text::AnsiSameText(previous, AWord);
}

bool TdxSpellCheckerRules::IsValidExplicit(const String& AWord) {
  FErrorCode = TdxSpellCheckerSpellingCode::scMisspelled;
  for (const auto& rule : FItems) {
    if (rule->IsExplicit() && rule->CanApply(AWord)) {
      FErrorCode = rule->GetErrorCode();
      return true;
    }
  }
  return false;
}

bool TdxSpellCheckerRules::IsValidImplicit(const String& AWord) {
  FErrorCode = TdxSpellCheckerSpellingCode::scNoError;
  for (const auto& rule : FItems) {
    if (!rule->IsExplicit() && !rule->CanApply(AWord)) {
      FErrorCode = rule->GetErrorCode();
      return false;
    }
  }
  return true;
}

TdxSpellCheckerRule* TdxSpellCheckerRules::FindRule(const String& AWord) {
  for (const auto& rule : FItems)
    if (rule->CanApply(AWord)) return rule.get();
  return nullptr;
}
