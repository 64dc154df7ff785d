/*
 * Checks words and makes suggestions through libhunspell, for a dictionary given as an affix file
 * and a word file. DoLoad reads a few header settings, builds the judging handle and takes the
 * code page from it; queries then go through Encode into that code page, and suggestions come back
 * through Decode. Judging and suggesting use separate handles, each under its own mutex, so a slow
 * suggestion does not hold up HasWord. Changing either path unloads first, because the suggestion
 * handle is built later from whatever the paths then say.
 */
#include "richedit/spelling/HunspellDictionary.h"

#include <array>
#include <hunspell/hunspell.hxx>

#include "platform/core/Format.h"
#include "platform/core/Stream.h"
#include "platform/text/CharClass.h"
#include "platform/text/CodePages.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

// The settings of an affix file that the library does not hand out.
struct TAffixHeader {
  std::string Encoding;
  std::string Try;
  std::string WordChars;
  std::string Language;
};

// Reads the header keys from the affix file's first lines; the rest is the library's.
TAffixHeader ReadAffixHeader(const std::vector<uint8_t>& ABytes) {
  TAffixHeader header;
  size_t position = 0;
  int lines = 0;
  // The scan stops after 4096 lines, so a key that stands deeper in the affix file is not picked
  // up here.
  while (position < ABytes.size() && lines < 4096) {
    size_t end = position;
    while (end < ABytes.size() && ABytes[end] != '\n') ++end;
    std::string line(ABytes.begin() + static_cast<std::ptrdiff_t>(position),
                     ABytes.begin() + static_cast<std::ptrdiff_t>(end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte-order mark would otherwise stick to the first key, and a "SET" on the opening
    // line would not match below.
    if (lines == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    const size_t space = line.find_first_of(" \t");
    if (space != std::string::npos) {
      const std::string key = line.substr(0, space);
      // The value runs from the first non-blank after the key to the end of the line, inner blanks
      // included; a key followed by nothing but blanks gives an empty value.
      std::string value = line.substr(line.find_first_not_of(" \t", space) == std::string::npos
                                          ? line.size()
                                          : line.find_first_not_of(" \t", space));
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
      // The first non-empty value of a key wins; later lines with the same key are passed over.
      if (key == "SET" && header.Encoding.empty()) header.Encoding = value;
      if (key == "TRY" && header.Try.empty()) header.Try = value;
      if (key == "WORDCHARS" && header.WordChars.empty()) header.WordChars = value;
      if (key == "LANG" && header.Language.empty()) header.Language = value;
    }
    // Steps over the newline. A last line without one gives size + 1, which ends the loop just the
    // same.
    position = end + 1;
    ++lines;
  }
  return header;
}

// The match is exact, case and underscore included: "en_US" gives 1033, "en-us" gives 0. On 0
// DoLoad leaves the dictionary's language as it was.
uint32_t LanguageOfAffixName(const std::string& AName) {
  struct TEntry {
    const char* Name;
    uint32_t Language;
  };
  static constexpr std::array<TEntry, 10> kLanguages = {{{"ru_RU", 1049},
                                                         {"en_US", 1033},
                                                         {"en_GB", 2057},
                                                         {"de_DE", 1031},
                                                         {"fr_FR", 1036},
                                                         {"uk_UA", 1058},
                                                         {"es_ES", 3082},
                                                         {"it_IT", 1040},
                                                         {"pl_PL", 1045},
                                                         {"pt_BR", 1046}}};
  for (const TEntry& entry : kLanguages)
    if (AName == entry.Name) return entry.Language;
  return 0;
}

// Accepts a high surrogate only with a low one right behind it: D83D DE00 passes, either half
// alone fails. A zero character fails too.
bool IsWellFormed(StringView AWord) {
  for (size_t i = 0; i < AWord.size(); ++i) {
    if (platform::text::IsHighSurrogate(AWord[i])) {
      if (i + 1 >= AWord.size() || !platform::text::IsLowSurrogate(AWord[i + 1])) return false;
      // The low half has been checked already; without this step the next round would reject it as
      // a lone one.
      ++i;
    } else if (platform::text::IsLowSurrogate(AWord[i]) || AWord[i] == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Suggestions straight from the library, in its order; the alphabet is the affix file's as it is.
class TdxHunspellSuggestionBuilder : public TdxSpellCheckerSuggestionBuilder {
 public:
  // The builder keeps a plain pointer and calls Suggest through it, so the dictionary must outlive
  // the builder.
  explicit TdxHunspellSuggestionBuilder(TdxHunspellDictionary* ADictionary)
      : TdxSpellCheckerSuggestionBuilder(ADictionary), FHunspell(ADictionary) {}

 protected:
  bool UseExactAlphabet() const override { return true; }
  String PrepareWord(const String& AWord) const override { return AWord; }
  void BuildSuggestions() override {
    // The library ranks its candidates; one distance for all keeps that order through the sort.
    for (const String& word : FHunspell->Suggest(OriginalWord())) Suggestions()->Add(word, Dictionary(), 2);
  }

 private:
  TdxHunspellDictionary* FHunspell;  // not owned
};

TdxHunspellDictionary::TdxHunspellDictionary(TdxCustomSpellChecker* ASpellChecker)
    : TdxCustomSpellCheckerDictionary(ASpellChecker) {}

// StopLoading comes first, since a DoLoad still running could store a new handle after the reset.
// The handles are released here because the base destructor can no longer reach this class's
// DoUnload.
TdxHunspellDictionary::~TdxHunspellDictionary() {
  StopLoading();
  DoUnload();
}

// The paths go through their setters, so a path that differs unloads what is loaded now. A source
// of another dictionary type passes on the base settings alone.
void TdxHunspellDictionary::Assign(const TdxCustomSpellCheckerDictionary& ASource) {
  TdxCustomSpellCheckerDictionary::Assign(ASource);
  if (const auto* source = dynamic_cast<const TdxHunspellDictionary*>(&ASource)) {
    SetDictionaryPath(source->FDictionaryPath);
    SetGrammarPath(source->FGrammarPath);
    FNgramDistance = source->FNgramDistance;
    FSuggestionsLiteMode = source->FSuggestionsLiteMode;
  }
}

// An equal path keeps the loaded dictionary; a new one drops it before the field changes.
void TdxHunspellDictionary::SetDictionaryPath(const String& AValue) {
  if (FDictionaryPath == AValue) return;
  Unload();
  FDictionaryPath = AValue;
}

void TdxHunspellDictionary::SetGrammarPath(const String& AValue) {
  if (FGrammarPath == AValue) return;
  Unload();
  FGrammarPath = AValue;
}

bool TdxHunspellDictionary::DoLoad() {
  // Both files are opened first, so that a missing one raises the file error and the library
  // (which only prints its complaints) never sees it.
  std::vector<uint8_t> affix;
  int64_t dictionarySize = 0;
  {
    platform::FileStream grammar(FGrammarPath, platform::FileMode::OpenRead);
    affix = grammar.ReadAll();
    platform::FileStream dictionary(FDictionaryPath, platform::FileMode::OpenRead);
    dictionarySize = dictionary.Size();
  }
  // An empty file fails the load without an exception, unlike one that cannot be opened.
  if (affix.empty() || dictionarySize == 0) return false;
  const TAffixHeader header = ReadAffixHeader(affix);
  auto handle = std::make_unique<Hunspell>(platform::ToUtf8(FGrammarPath).c_str(),
                                           platform::ToUtf8(FDictionaryPath).c_str());
  // The library names the encoding it works in, and words must reach it in exactly that one; an
  // unknown or unsupported name fails the load.
  const uint32_t codePage = GetCodePageByName(platform::FromUtf8(handle->get_dict_encoding()));
  if (codePage == 0 || !platform::text::IsCodePageSupported(static_cast<int32_t>(codePage))) return false;
  // Building the handle is the slow part, so a cancelled load is noticed here, before any member
  // has changed.
  if (IsTerminated()) return false;
  SetCodePage(codePage);
  if (const uint32_t language = LanguageOfAffixName(header.Language); language != 0) SetLanguage(language);
  const auto decode = [codePage](const std::string& ABytes) {
    return platform::text::BytesToString(static_cast<int32_t>(codePage), ABytes);
  };
  FTryCharacters = decode(header.Try);
  FWordCharacters = decode(header.WordChars);
  // The handle is stored last, after the code page and character sets that belong to it. The lock
  // covers just this move, not the slow construction.
  std::lock_guard lock(FHandleLock);
  FHandle = std::move(handle);
  return true;
}

// The locks are taken one after the other, not nested. Each reset waits for a library call in
// progress on its handle to finish.
bool TdxHunspellDictionary::DoUnload() {
  {
    std::lock_guard lock(FSuggestionLock);
    FSuggestionHandle.reset();
  }
  std::lock_guard lock(FHandleLock);
  FHandle.reset();
  return true;
}

// Returns false for a word the library must not be given, leaving ABytes untouched. The length
// limit is exclusive: 99 UTF-16 units pass, 100 do not.
bool TdxHunspellDictionary::Encode(const String& AWord, std::string& ABytes) const {
  if (AWord.empty() || AWord.size() >= MaxWordLength || !IsWellFormed(AWord)) return false;
  const auto codePage = static_cast<int32_t>(CodePage());
  // Code page 65001 is UTF-8, which can hold any well-formed word, so the CanEncode test is not
  // needed.
  if (codePage == 65001) {
    ABytes = platform::ToUtf8(AWord);
    return true;
  }
  // A character missing from the code page refuses the word, so that no substitute is judged in
  // its place.
  if (!platform::text::CanEncode(codePage, AWord)) return false;
  const std::vector<uint8_t> bytes = platform::text::StringToBytes(codePage, AWord);
  ABytes.assign(bytes.begin(), bytes.end());
  return true;
}

String TdxHunspellDictionary::Decode(const std::string& ABytes) const {
  return platform::text::BytesToString(static_cast<int32_t>(CodePage()), ABytes);
}

bool TdxHunspellDictionary::HasWord(const String& AWord) {
  std::string bytes;
  if (!Encode(AWord, bytes)) return false;
  std::lock_guard lock(FHandleLock);
  return FHandle != nullptr && FHandle->spell(bytes);
}

std::vector<String> TdxHunspellDictionary::Suggest(const String& AWord) {
  std::string bytes;
  if (!Encode(AWord, bytes)) return {};
  std::vector<std::string> suggestions;
  {
    // Suggestions take the library tens of milliseconds a word: they are made by a handle of
    // their own, so that a word judged meanwhile (the UI thread's above all) never waits for them.
    std::lock_guard lock(FSuggestionLock);
    {
      // FHandle serves merely as the sign that the dictionary is loaded; its lock is released
      // again before the slow work below.
      std::lock_guard handle(FHandleLock);
      if (FHandle == nullptr) return {};
    }
    // Built once and kept until DoUnload, so the first request also pays for loading both files
    // again.
    if (FSuggestionHandle == nullptr)
      FSuggestionHandle = std::make_unique<Hunspell>(platform::ToUtf8(FGrammarPath).c_str(),
                                                     platform::ToUtf8(FDictionaryPath).c_str());
    suggestions = FSuggestionHandle->suggest(bytes);
  }
  std::vector<String> result;
  result.reserve(suggestions.size());
  for (const std::string& suggestion : suggestions) result.push_back(Decode(suggestion));
  return result;
}

String TdxHunspellDictionary::GetActiveAlphabet() { return FTryCharacters; }

String TdxHunspellDictionary::GetDisplayName() {
  // Shows the file name without its folders: "/dict/en_US.dic" gives "en_US.dic", and a path
  // without a slash is shown whole.
  const size_t slash = FDictionaryPath.find_last_of(u'/');
  const String name = slash == String::npos ? FDictionaryPath : FDictionaryPath.substr(slash + 1);
  return platform::Format(u"%s (%s)", {SpellingText(sdxSpellCheckerHunspellDictionary), name});
}

// Appends just the characters AChars lacks, so its order stays and several dictionaries can add to
// one string without duplicates.
void TdxHunspellDictionary::AddWordCharacters(String& AChars) {
  for (Char c : FWordCharacters)
    if (AChars.find(c) == String::npos) AChars.push_back(c);
}

std::unique_ptr<TdxSpellCheckerSuggestionBuilder> TdxHunspellDictionary::CreateSuggestionBuilder() {
  return std::make_unique<TdxHunspellSuggestionBuilder>(this);
}
