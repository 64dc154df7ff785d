#pragma once

#include <memory>
#include <mutex>

#include "richedit/spelling/SpellCheckerDictionary.h"

class Hunspell;

// A dictionary of an affix file and a word file, judged by libhunspell. A handle serves one
// thread at a time; words that the library cannot take (too long, ill-formed UTF-16, characters
// outside the dictionary's encoding) are not words.
class TdxHunspellDictionary : public TdxCustomSpellCheckerDictionary {
 public:
  // The library's own limit for one word, in UTF-16 units.
  static constexpr size_t MaxWordLength = 100;

  explicit TdxHunspellDictionary(TdxCustomSpellChecker* ASpellChecker);
  ~TdxHunspellDictionary() override;

  void Assign(const TdxCustomSpellCheckerDictionary& ASource) override;
  const String& DictionaryPath() const { return FDictionaryPath; }
  void SetDictionaryPath(const String& AValue);
  const String& GrammarPath() const { return FGrammarPath; }
  void SetGrammarPath(const String& AValue);
  int32_t NgramDistance() const { return FNgramDistance; }
  void SetNgramDistance(int32_t AValue) { FNgramDistance = AValue; }
  bool SuggestionsLiteMode() const { return FSuggestionsLiteMode; }
  void SetSuggestionsLiteMode(bool AValue) { FSuggestionsLiteMode = AValue; }

  bool HasWord(const String& AWord) override;
  String GetActiveAlphabet() override;
  String GetDisplayName() override;
  void AddWordCharacters(String& AChars) override;
  std::unique_ptr<TdxSpellCheckerSuggestionBuilder> CreateSuggestionBuilder() override;
  // The library's suggestions, in its order.
  std::vector<String> Suggest(const String& AWord);

 protected:
  bool DoLoad() override;
  bool DoUnload() override;
  void Cleanup() override { DoUnload(); }

 private:
  bool Encode(const String& AWord, std::string& ABytes) const;
  String Decode(const std::string& ABytes) const;

  String FDictionaryPath;
  String FGrammarPath;
  int32_t FNgramDistance = 0;
  bool FSuggestionsLiteMode = true;
  mutable std::mutex FHandleLock;
  std::unique_ptr<Hunspell> FHandle;  // guarded by FHandleLock
  // The suggestions' own handle, loaded at the first request; FSuggestionLock is taken before
  // FHandleLock, never after it.
  mutable std::mutex FSuggestionLock;
  std::unique_ptr<Hunspell> FSuggestionHandle;  // guarded by FSuggestionLock
  String FTryCharacters;
  String FWordCharacters;
};
