#pragma once

// Ranked corrections of a misspelled word: the list that every dictionary's builder fills, the
// per-word cache of the spell checker, the near-miss builder and the string distance.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/spelling/SpellCheckerRules.h"

class TdxCustomSpellCheckerDictionary;

class TdxSpellCheckerSuggestion {
 public:
  TdxSpellCheckerSuggestion(const String& AWord, TdxCustomSpellCheckerDictionary* ADictionary,
                            uint32_t ADistance, uint32_t AOrder)
      : FDictionary(ADictionary), FDistance(ADistance), FOrder(AOrder), FWord(AWord) {}
  TdxCustomSpellCheckerDictionary* Dictionary() const { return FDictionary; }
  uint32_t Distance() const { return FDistance; }
  uint32_t Order() const { return FOrder; }
  const String& Word() const { return FWord; }
  void SetWord(const String& AValue) { FWord = AValue; }

 private:
  TdxCustomSpellCheckerDictionary* FDictionary;  // not owned
  uint32_t FDistance;
  uint32_t FOrder;
  String FWord;
};

class TdxSpellCheckerSuggestionList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxSpellCheckerSuggestion& Items(int32_t AIndex) const {
    return *FItems.at(static_cast<size_t>(AIndex));
  }
  TdxSpellCheckerSuggestion& Items(int32_t AIndex) { return *FItems.at(static_cast<size_t>(AIndex)); }
  void Add(const String& AWord, TdxCustomSpellCheckerDictionary* ADictionary, uint32_t ADistance);
  void Insert(int32_t AIndex, const String& AWord, uint32_t ADistance,
              TdxCustomSpellCheckerDictionary* ADictionary);
  void Delete(int32_t AIndex);
  void Clear() { FItems.clear(); }
  void Assign(const TdxSpellCheckerSuggestionList& ASuggestions);
  void SortByDistance();
  void SortByWord();
  // Keeps the first of equal words (case included) and leaves the list sorted by distance.
  void RemoveDuplicates();
  void FixCapitalization(const String& AMask);
  std::vector<String> Words() const;

 private:
  std::vector<std::unique_ptr<TdxSpellCheckerSuggestion>> FItems;
};

// The suggestions of recently asked words; used on the UI thread only.
class TdxSpellCheckerSuggestionCache {
 public:
  explicit TdxSpellCheckerSuggestionCache(int32_t AMaxCapacity);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void Add(const String& AWord, const TdxSpellCheckerSuggestionList& ASuggestions);
  bool GetSuggestions(const String& AWord, TdxSpellCheckerSuggestionList& ASuggestions);
  void Reset() { FItems.clear(); }

 private:
  struct TItem {
    int32_t RefCount = 0;
    TdxSpellCheckerSuggestionList Suggestions;
    String Word;
  };
  int32_t FMaxCapacity;
  std::vector<std::unique_ptr<TItem>> FItems;
};

class TdxStringSimilarityCalculator {
 public:
  virtual ~TdxStringSimilarityCalculator() = default;
  // Twice the edit distance, plus one for differing first and one for differing last characters.
  int32_t GetDistance(const Char* AStr1, int32_t ALen1, const Char* AStr2, int32_t ALen2) const;
  int32_t GetDistance(StringView A, StringView B) const {
    return GetDistance(A.data(), static_cast<int32_t>(A.size()), B.data(), static_cast<int32_t>(B.size()));
  }
  static int32_t GetLongestCommonSubsequenceLength(StringView S1, StringView S2);

 protected:
  virtual int32_t DeletionCost() const { return 2; }
  virtual int32_t InsertionCost() const { return 2; }
  virtual int32_t SubstitutionCost(Char A, Char B) const { return A == B ? 0 : 2; }
};

// One request of suggestions to one dictionary, bounded by the dictionary's time limit.
class TdxSpellCheckerSuggestionBuilder {
 public:
  explicit TdxSpellCheckerSuggestionBuilder(TdxCustomSpellCheckerDictionary* ADictionary);
  virtual ~TdxSpellCheckerSuggestionBuilder() = default;
  TdxSpellCheckerSuggestionBuilder(const TdxSpellCheckerSuggestionBuilder&) = delete;
  TdxSpellCheckerSuggestionBuilder& operator=(const TdxSpellCheckerSuggestionBuilder&) = delete;

  void CollectSuggestions(const String& AWord, TdxSpellCheckerSuggestionList* ASuggestions);

  const String& Alphabet() const { return FAlphabet; }
  const String& Word() const { return FWord; }
  const String& OriginalWord() const { return FOriginalWord; }
  TdxSpellCheckerSuggestionList* Suggestions() const { return FSuggestions; }
  TdxCustomSpellCheckerDictionary* Dictionary() const { return FDictionary; }
  // Raises the silent end of a request that ran out of time.
  void CheckTime() const;

 protected:
  virtual bool IsDictionaryWord(const String& ACandidate);
  virtual void BuildSuggestions();
  virtual bool UseExactAlphabet() const { return false; }
  virtual String PrepareWord(const String& AWord) const;
  bool IsOutOfTime() const;
  // The dictionary's phonetic neighbours of the word.
  virtual void AddMetaphoneSuggestions();
  void InitializeAlphabet();

 private:
  String FAlphabet;
  TdxCustomSpellCheckerDictionary* FDictionary;  // not owned
  String FOriginalWord;
  std::chrono::steady_clock::time_point FStartTicks;
  TdxSpellCheckerSuggestionList* FSuggestions = nullptr;  // not owned
  String FWord;
  bool FAlphabetReady = false;
};

// Every single edit of the word that the dictionary knows.
class TdxNearMissStrategy : public TdxSpellCheckerSuggestionBuilder {
 public:
  using TdxSpellCheckerSuggestionBuilder::TdxSpellCheckerSuggestionBuilder;

 protected:
  void BuildSuggestions() override;

 private:
  void CheckCandidate(const String& ACandidate);
};
