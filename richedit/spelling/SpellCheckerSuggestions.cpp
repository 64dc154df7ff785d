/*
 * Finds corrections for a word by editing it in many small ways and keeping the results that the
 * dictionary knows. CollectSuggestions drives a request: it prepares alphabet and word, starts the
 * clock, lets the builder's virtual methods fill the caller's list, and catches the private
 * exception that ends a request out of time. The list ranks by distance and then by order of
 * adding, so the sequence in which edits are tried matters. The cache keeps copies of finished
 * lists by word, and the calculator measures how far two strings lie apart.
 */
#include "richedit/spelling/SpellCheckerSuggestions.h"

#include <algorithm>

#include "platform/text/Case.h"
#include "richedit/spelling/SpellCheckerDictionary.h"

namespace {

// Ends a request that ran out of time; what it found so far stays.
struct TSuggestionTimeOut {};

}  // namespace

// --- list ---------------------------------------------------------------------------------------

void TdxSpellCheckerSuggestionList::Add(const String& AWord, TdxCustomSpellCheckerDictionary* ADictionary,
                                        uint32_t ADistance) {
  // The size before the append becomes the order, which later breaks ties between equal distances.
  FItems.push_back(std::make_unique<TdxSpellCheckerSuggestion>(AWord, ADictionary, ADistance,
                                                               static_cast<uint32_t>(FItems.size())));
}

void TdxSpellCheckerSuggestionList::Insert(int32_t AIndex, const String& AWord, uint32_t ADistance,
                                           TdxCustomSpellCheckerDictionary* ADictionary) {
  // An index out of range is moved to the nearest end: -3 inserts at the front, 99 in a list of
  // two at the back. The order is still the old size, so the chosen place lasts only until the
  // next sort.
  const size_t index = std::clamp<size_t>(static_cast<size_t>(std::max(AIndex, 0)), 0, FItems.size());
  FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index),
                std::make_unique<TdxSpellCheckerSuggestion>(AWord, ADictionary, ADistance,
                                                            static_cast<uint32_t>(FItems.size())));
}

void TdxSpellCheckerSuggestionList::Delete(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  FItems.erase(FItems.begin() + AIndex);
}

void TdxSpellCheckerSuggestionList::Assign(const TdxSpellCheckerSuggestionList& ASuggestions) {
  // Clearing the list would otherwise destroy the very items about to be copied.
  if (&ASuggestions == this) return;
  FItems.clear();
  // Adding anew makes separate items and numbers them from 0 in their present sequence, which
  // becomes the new tie-break.
  for (const auto& item : ASuggestions.FItems) Add(item->Word(), item->Dictionary(), item->Distance());
}

void TdxSpellCheckerSuggestionList::SortByDistance() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) {
    if (A->Distance() != B->Distance()) return A->Distance() < B->Distance();
    return A->Order() < B->Order();
  });
}

void TdxSpellCheckerSuggestionList::SortByWord() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) {
    const int32_t compared = platform::text::AnsiCompareText(A->Word(), B->Word());
    if (compared != 0) return compared < 0;
    return A->Order() < B->Order();
  });
}

void TdxSpellCheckerSuggestionList::RemoveDuplicates() {
  // Only neighbours are compared below, so equal words must first be brought together; the order
  // as tie-break puts the earliest added in front.
  SortByWord();
  for (size_t i = 1; i < FItems.size();) {
    if (FItems[i]->Word() == FItems[i - 1]->Word())
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  SortByDistance();
}

void TdxSpellCheckerSuggestionList::FixCapitalization(const String& AMask) {
  if (AMask.empty()) return;
  const TdxCapitalizationType mask = GetWordCapitalizationType(AMask);
  // Lower-case and mixed masks leave the suggestions as the dictionary gave them.
  if (mask != TdxCapitalizationType::ctCapitalized && mask != TdxCapitalizationType::ctUpper) return;
  for (auto& item : FItems) {
    String word = item->Word();
    if (word.empty()) continue;
    if (mask == TdxCapitalizationType::ctUpper) {
      for (Char& c : word) c = UpperChar(c);
    } else {
      // Only the first letter is raised and the rest keep their case: "deForest" becomes
      // "DeForest".
      word[0] = UpperChar(word[0]);
    }
    item->SetWord(word);
  }
}

std::vector<String> TdxSpellCheckerSuggestionList::Words() const {
  std::vector<String> words;
  words.reserve(FItems.size());
  for (const auto& item : FItems) words.push_back(item->Word());
  return words;
}

// --- cache --------------------------------------------------------------------------------------

TdxSpellCheckerSuggestionCache::TdxSpellCheckerSuggestionCache(int32_t AMaxCapacity)
    : FMaxCapacity(std::max(AMaxCapacity, 1)) {
  FItems.reserve(static_cast<size_t>(FMaxCapacity));
}

void TdxSpellCheckerSuggestionCache::Add(const String& AWord,
                                         const TdxSpellCheckerSuggestionList& ASuggestions) {
  // A full cache reuses the entry with the fewest hits, the first one among equals: with hits 3,
  // 1, 2 the second goes. The capacity is at least 1, so front() has an item here. AWord is not
  // searched for, so call this after GetSuggestions has returned false.
  if (Count() >= FMaxCapacity) {
    TItem* victim = FItems.front().get();
    for (const auto& item : FItems) {
      if (item->RefCount < victim->RefCount) victim = item.get();
      // No count is lower than 0, so the search can stop.
      if (victim->RefCount == 0) break;
    }
    victim->Word = AWord;
    victim->RefCount = 0;
    victim->Suggestions.Assign(ASuggestions);
    return;
  }
  auto item = std::make_unique<TItem>();
  item->Word = AWord;
  item->Suggestions.Assign(ASuggestions);
  FItems.push_back(std::move(item));
}

bool TdxSpellCheckerSuggestionCache::GetSuggestions(const String& AWord,
                                                    TdxSpellCheckerSuggestionList& ASuggestions) {
  for (const auto& item : FItems) {
    if (item->Word != AWord) continue;
    // Hits protect an entry from replacement in Add.
    ++item->RefCount;
    ASuggestions.Assign(item->Suggestions);
    return true;
  }
  return false;
}

// --- distance -----------------------------------------------------------------------------------

int32_t TdxStringSimilarityCalculator::GetDistance(const Char* AStr1, int32_t ALen1, const Char* AStr2,
                                                   int32_t ALen2) const {
  // Missing or empty input also gives 0, so a caller must not take 0 alone as proof of equal
  // strings.
  if (AStr1 == nullptr || AStr2 == nullptr || ALen1 <= 0 || ALen2 <= 0) return 0;
  // Two rows of the table suffice: each cell needs only its row and the one above.
  std::vector<int32_t> previous(static_cast<size_t>(ALen2) + 1);
  std::vector<int32_t> current(static_cast<size_t>(ALen2) + 1);
  // The row for an empty first string: reaching j characters takes j insertions, so 0, 2, 4 and so
  // on.
  for (int32_t j = 0; j <= ALen2; ++j) previous[static_cast<size_t>(j)] = j * InsertionCost();
  for (int32_t i = 1; i <= ALen1; ++i) {
    current[0] = i * DeletionCost();
    for (int32_t j = 1; j <= ALen2; ++j) {
      const auto J = static_cast<size_t>(j);
      // The cheapest of replacing or keeping a character, deleting one from AStr1, or inserting
      // one from AStr2.
      current[J] = std::min({previous[J - 1] + SubstitutionCost(AStr1[i - 1], AStr2[j - 1]),
                             previous[J] + DeletionCost(), current[J - 1] + InsertionCost()});
    }
    // The finished row becomes the one above, which is why the result is read from previous after
    // the loop.
    std::swap(previous, current);
  }
  int32_t result = previous[static_cast<size_t>(ALen2)];
  // "cat" to "cut" stays at 2, while "cat" to "bat" gets 2 + 1 = 3 for its first letter. A
  // distance of 0 is never raised, even if an overriding cost treats different characters as
  // equal.
  if (result > 0) {
    if (AStr1[0] != AStr2[0]) ++result;
    if (AStr1[ALen1 - 1] != AStr2[ALen2 - 1]) ++result;
  }
  return result;
}

int32_t TdxStringSimilarityCalculator::GetLongestCommonSubsequenceLength(StringView S1, StringView S2) {
  if (S1.empty() || S2.empty()) return 0;
  std::vector<int32_t> previous(S2.size() + 1, 0);
  std::vector<int32_t> current(S2.size() + 1, 0);
  for (size_t i = 1; i <= S1.size(); ++i) {
    // Column 0 is never written and stays 0, the value for an empty prefix. "ABCD" and "ACBD" give
    // 3.
    for (size_t j = 1; j <= S2.size(); ++j)
      current[j] = S1[i - 1] == S2[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
    std::swap(previous, current);
  }
  return previous[S2.size()];
}

// --- builders -----------------------------------------------------------------------------------

TdxSpellCheckerSuggestionBuilder::TdxSpellCheckerSuggestionBuilder(
    TdxCustomSpellCheckerDictionary* ADictionary)
    : FDictionary(ADictionary) {}

void TdxSpellCheckerSuggestionBuilder::InitializeAlphabet() {
  // The alphabet is read once per builder; a later change in the dictionary needs a new builder.
  if (FAlphabetReady) return;
  FAlphabetReady = true;
  const String alphabet = FDictionary != nullptr ? FDictionary->GetActiveAlphabet() : String();
  if (UseExactAlphabet()) {
    FAlphabet = alphabet;
    return;
  }
  FAlphabet.clear();
  // Folded to lower case like the word from PrepareWord, each letter once, so that no edit is
  // tried twice: "AaB" becomes "ab".
  for (Char c : alphabet) {
    const Char lower = LowerChar(c);
    if (FAlphabet.find(lower) == String::npos) FAlphabet.push_back(lower);
  }
}

String TdxSpellCheckerSuggestionBuilder::PrepareWord(const String& AWord) const {
  return ApplyCapitalization(TdxCapitalizationType::ctLower, AWord);
}

bool TdxSpellCheckerSuggestionBuilder::IsOutOfTime() const {
  const uint32_t limit = FDictionary != nullptr ? FDictionary->Timeout() : 0;
  // A limit of 0 means no limit.
  return limit != 0 && std::chrono::steady_clock::now() - FStartTicks >= std::chrono::milliseconds(limit);
}

void TdxSpellCheckerSuggestionBuilder::CheckTime() const {
  // The exception type is local to this file, so other code cannot catch it by name. Call this
  // only while CollectSuggestions is running, since its handler is what ends the request quietly.
  if (IsOutOfTime()) throw TSuggestionTimeOut{};
}

bool TdxSpellCheckerSuggestionBuilder::IsDictionaryWord(const String& ACandidate) {
  const bool result = FDictionary != nullptr && FDictionary->HasWord(ACandidate);
  // Checked after the lookup, so a word found just as time runs out is dropped.
  CheckTime();
  return result;
}

void TdxSpellCheckerSuggestionBuilder::BuildSuggestions() {
  if (FDictionary != nullptr) FDictionary->PopulateCaseSuggestions(*this, FWord);
}

void TdxSpellCheckerSuggestionBuilder::CollectSuggestions(const String& AWord,
                                                          TdxSpellCheckerSuggestionList* ASuggestions) {
  if (ASuggestions == nullptr || AWord.empty()) return;
  InitializeAlphabet();
  // Set before building starts, because candidates are added through this pointer. The list is not
  // cleared: new finds go behind those already in it.
  FSuggestions = ASuggestions;
  FOriginalWord = AWord;
  FWord = PrepareWord(AWord);
  FStartTicks = std::chrono::steady_clock::now();
  try {
    BuildSuggestions();
    // Sounds-like neighbours only when nothing else was found, by this or an earlier dictionary.
    if (FSuggestions->Count() == 0 && FDictionary != nullptr && FDictionary->CanUseDoubleMetaphone())
      AddMetaphoneSuggestions();
  } catch (const TSuggestionTimeOut&) {
    // Out of time: the request ends with what it found.
  }
}

void TdxSpellCheckerSuggestionBuilder::AddMetaphoneSuggestions() {
  if (FDictionary != nullptr) FDictionary->PopulateMetaphoneSuggestions(*this, FWord);
}

void TdxNearMissStrategy::CheckCandidate(const String& ACandidate) {
  if (!IsDictionaryWord(ACandidate)) return;
  // The edits work on the prepared word, so the user's capitalisation is put back here, except
  // with an exact alphabet.
  const String word = UseExactAlphabet() ? ACandidate : ApplyCapitalization(OriginalWord(), ACandidate);
  // Each near miss gets the same distance, so after SortByDistance they stand in the order in
  // which the edits below found them.
  Suggestions()->Add(word, Dictionary(), 2);
}

void TdxNearMissStrategy::BuildSuggestions() {
  TdxSpellCheckerSuggestionBuilder::BuildSuggestions();
  const String w = Word();
  const size_t n = w.size();
  // Adjacent swaps.
  for (size_t i = 0; n >= 2 && i + 1 < n; ++i) {
    // Swapping equal letters would only give the word itself.
    if (w[i] == w[i + 1]) continue;
    String candidate = w;
    std::swap(candidate[i], candidate[i + 1]);
    CheckCandidate(candidate);
  }
  // Distant swaps.
  for (size_t i = 0; n >= 3 && i + 2 < n; ++i) {
    // Starts two places on, since neighbours were swapped above.
    for (size_t j = i + 2; j < n; ++j) {
      String candidate = w;
      std::swap(candidate[i], candidate[j]);
      CheckCandidate(candidate);
    }
  }
  // Deletions; a run of equal characters gives one candidate.
  for (size_t i = n; n >= 2 && i > 0;) {
    // Runs from the end: in "boook" the last "o" is deleted once, giving "book", and the loop
    // below then skips the other two.
    --i;
    String candidate = w;
    candidate.erase(i, 1);
    CheckCandidate(candidate);
    while (i > 0 && w[i - 1] == w[i]) --i;
  }
  // Insertions, behind any run of the inserted letter.
  for (Char a : Alphabet()) {
    for (size_t point = 0; point <= n; ++point) {
      while (point < n && w[point] == a) ++point;
      // Inserting "o" into "bok" tries "obok", "book" and "boko"; the place before the existing
      // "o" is skipped because it gives "book" again.
      String candidate = w;
      candidate.insert(point, 1, a);
      CheckCandidate(candidate);
      // IsDictionaryWord can be overridden, so these long loops also watch the clock themselves.
      if (IsOutOfTime()) return;
    }
  }
  // Moves by 2 to 9 places, right then left.
  for (size_t i = 1; i < n; ++i) {
    // A move by one place equals an adjacent swap, so d starts at 2. In "abcde", i = 1 and d = 2
    // give "acdbe".
    for (size_t d = 2; d <= 9 && i + d < n; ++d) {
      String candidate = w;
      const Char c = candidate[i];
      candidate.erase(i, 1);
      candidate.insert(i + d, 1, c);
      CheckCandidate(candidate);
    }
  }
  for (size_t i = n >= 1 ? n - 1 : 0; i-- > 0;) {
    // The bound d <= i keeps the unsigned i - d from wrapping. In "abcde", i = 3 and d = 2 give
    // "adbce".
    for (size_t d = 2; d <= 9 && d <= i; ++d) {
      String candidate = w;
      const Char c = candidate[i];
      candidate.erase(i, 1);
      candidate.insert(i - d, 1, c);
      CheckCandidate(candidate);
    }
  }
  // Replacements.
  for (size_t i = 0; i < n; ++i) {
    for (Char a : Alphabet()) {
      // The same letter would only give the word itself.
      if (a == w[i]) continue;
      String candidate = w;
      candidate[i] = a;
      CheckCandidate(candidate);
      if (IsOutOfTime()) return;
    }
  }
  // Doubled pairs.
  for (size_t i = 0; n >= 4 && i + 3 < n; ++i) {
    // Drops one of two equal pairs in a row: "banana" has "anan" at i = 1 and gives "bana".
    if (w[i] == w[i + 2] && w[i + 1] == w[i + 3]) CheckCandidate(w.substr(0, i) + w.substr(i + 2));
  }
  // Splits in two, kept in lower case.
  for (size_t first = n >= 1 ? n - 1 : 0; n >= 2 && first >= 1; --first) {
    const String left = w.substr(0, first);
    const String right = w.substr(first);
    if (IsDictionaryWord(left) && IsDictionaryWord(right))
      Suggestions()->Add(left + u" " + right, Dictionary(), 2);
  }
}
