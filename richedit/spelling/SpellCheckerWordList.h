#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "platform/core/String.h"

// Words in a hash table of case-insensitive chains. Lookups may run on several threads at once;
// additions and clearing wait until no lookup runs. Each lookup upper-cases its word into its own
// buffer, so the answer never depends on what another thread does with the list.
class TdxSpellCheckerWordList {
 public:
  static constexpr int32_t DictionaryTableSize = 269683;
  static constexpr int32_t SmallTableSize = 257;
  // The longest upper-case form that is hashed; longer words are still kept, all in chain 0.
  static constexpr size_t UpperCaseBufferSize = 257;

  TdxSpellCheckerWordList(uint32_t ALangID, int32_t ATableSize);
  TdxSpellCheckerWordList(const TdxSpellCheckerWordList&) = delete;
  TdxSpellCheckerWordList& operator=(const TdxSpellCheckerWordList&) = delete;

  int32_t Count() const;
  uint32_t LangID() const { return FLangID; }
  void SetLangID(uint32_t AValue) { FLangID = AValue; }
  bool FindMostValidCapitalizationInDuplicates() const { return FFindMostValidCapitalizationInDuplicates; }
  void SetFindMostValidCapitalizationInDuplicates(bool AValue) {
    FFindMostValidCapitalizationInDuplicates = AValue;
  }

  // Nothing for an empty word; a word held in another spelling is not added again.
  void Add(const String& AWord);
  bool Find(const String& AWord) const;
  // The stored spelling of AWord.
  bool FindStored(const String& AWord, String& AStored) const;
  // Removes the word in whatever spelling it is held; false when it was not held.
  bool Remove(const String& AWord);
  void Clear();
  void LoadFromStrings(const std::vector<String>& AStrings);
  // Every word, chain by chain.
  void SaveToStrings(std::vector<String>& AStrings) const;

  static uint32_t ElfHash(StringView AUpperCase);

  // The phonetic index: the words by the low 16 bits of the primary Double Metaphone key of their
  // upper-case form. Setting it builds the index from every stored word; clearing it drops it.
  bool UseDoubleMetaphone() const;
  void SetUseDoubleMetaphone(bool AValue);
  // The phonetic neighbours of AWord, which the list must not hold: every stored word with the
  // same key whose length differs by at most AMaxDistance and whose distance to AWord (both upper
  // case) is at most AMaxDistance goes to AAdd, as stored; AStep runs after each such word and may
  // raise to end the pass.
  void PopulateMetaphoneSuggestions(const String& AWord, int32_t AMaxDistance,
                                    const std::function<void(const String& AStored, int32_t ADistance)>& AAdd,
                                    const std::function<void()>& AStep) const;
  // The index key of an upper-case word; 0: none.
  static uint16_t PhoneticKeyOf(StringView AUpperCase);

 private:
  size_t ChainOf(const String& AUpperCase) const;
  static String UpperCaseOf(StringView AWord);
  const String* FindLocked(const String& AUpperCase) const;

  uint32_t FLangID;
  bool FFindMostValidCapitalizationInDuplicates = false;
  mutable std::shared_mutex FLock;
  // Each entry: the stored spelling and its upper-case form (compared by length first).
  struct TWord {
    String Spelling;
    String UpperCase;
  };
  std::vector<std::vector<TWord>> FTable;
  int32_t FCount = 0;
  // Present while the phonetic index is on: the upper-case forms of each key, in indexing order.
  std::unique_ptr<std::vector<std::vector<String>>> FPhonetic;
  void IndexLocked(const String& AUpperCase);
};
