/*
 * Keeps a word list for lookups that ignore case, with an optional index for finding words that
 * sound alike. A word is turned to upper case, the hash of that form picks a chain, and the chain
 * is searched for an equal form, while the spelling as added is kept beside it. The phonetic index
 * holds upper-case forms by key and must change together with the table, under the same exclusive
 * lock. Reads of the table take the lock shared.
 */
#include "richedit/spelling/SpellCheckerWordList.h"

#include <algorithm>
#include <mutex>

#include "richedit/spelling/DoubleMetaphone.h"
#include "richedit/spelling/SpellCheckerRules.h"
#include "richedit/spelling/SpellCheckerSuggestions.h"

// At least one chain is made, since ChainOf divides by the table size.
TdxSpellCheckerWordList::TdxSpellCheckerWordList(uint32_t ALangID, int32_t ATableSize)
    : FLangID(ALangID), FTable(static_cast<size_t>(std::max(ATableSize, 1))) {}

int32_t TdxSpellCheckerWordList::Count() const {
  std::shared_lock lock(FLock);
  return FCount;
}

// Each character shifts the hash by four bits; whatever reaches the top four bits is folded into
// lower ones and cleared, so the result stays below 2^28. "AB" gives 0x41, then 0x410 + 0x42 =
// 0x452.
uint32_t TdxSpellCheckerWordList::ElfHash(StringView AUpperCase) {
  uint32_t hash = 0;
  for (Char c : AUpperCase) {
    hash = (hash << 4) + static_cast<uint32_t>(c);
    const uint32_t high = hash & 0xF0000000u;
    if (high != 0) hash ^= high >> 24;
    hash &= ~high;
  }
  return hash;
}

String TdxSpellCheckerWordList::UpperCaseOf(StringView AWord) {
  String result(AWord);
  for (Char& c : result) c = UpperChar(c);
  return result;
}

// Adding, finding and removing must all choose the chain here and from the upper-case form, or a
// stored word would be looked for in the wrong place.
size_t TdxSpellCheckerWordList::ChainOf(const String& AUpperCase) const {
  if (AUpperCase.size() >= UpperCaseBufferSize) return 0;
  return ElfHash(AUpperCase) % FTable.size();
}

// The caller holds FLock. The pointer leads into the table, so it may be used only until the lock
// is released.
const String* TdxSpellCheckerWordList::FindLocked(const String& AUpperCase) const {
  for (const TWord& word : FTable[ChainOf(AUpperCase)])
    if (word.UpperCase.size() == AUpperCase.size() && word.UpperCase == AUpperCase) return &word.Spelling;
  return nullptr;
}

bool TdxSpellCheckerWordList::Find(const String& AWord) const {
  if (AWord.empty()) return false;
  const String upper = UpperCaseOf(AWord);
  std::shared_lock lock(FLock);
  return FindLocked(upper) != nullptr;
}

bool TdxSpellCheckerWordList::FindStored(const String& AWord, String& AStored) const {
  if (AWord.empty()) return false;
  const String upper = UpperCaseOf(AWord);
  std::shared_lock lock(FLock);
  const String* stored = FindLocked(upper);
  if (stored == nullptr) return false;
  // Copied while the lock is held, because another thread may then remove or respell the entry.
  AStored = *stored;
  return true;
}

void TdxSpellCheckerWordList::Add(const String& AWord) {
  if (AWord.empty()) return;
  String upper = UpperCaseOf(AWord);
  std::unique_lock lock(FLock);
  std::vector<TWord>& chain = FTable[ChainOf(upper)];
  for (TWord& word : chain) {
    if (word.UpperCase != upper) continue;
    // A lower-case spelling replaces any other, and a capitalized one replaces all capitals:
    // "PARIS" gives way to "Paris", and that to "paris", but not the other way round. The
    // upper-case form is the same, so chain and index need no change.
    if (FFindMostValidCapitalizationInDuplicates) {
      const TdxCapitalizationType stored = GetWordCapitalizationType(word.Spelling);
      const TdxCapitalizationType added = GetWordCapitalizationType(AWord);
      if (stored != TdxCapitalizationType::ctLower && stored != added &&
          (added == TdxCapitalizationType::ctLower ||
           (added == TdxCapitalizationType::ctCapitalized && stored == TdxCapitalizationType::ctUpper)))
        word.Spelling = AWord;
    }
    return;
  }
  // Must come before the next line, which moves the upper-case form away.
  IndexLocked(upper);
  chain.push_back(TWord{AWord, std::move(upper)});
  ++FCount;
}

bool TdxSpellCheckerWordList::Remove(const String& AWord) {
  if (AWord.empty()) return false;
  const String upper = UpperCaseOf(AWord);
  std::unique_lock lock(FLock);
  std::vector<TWord>& chain = FTable[ChainOf(upper)];
  for (auto it = chain.begin(); it != chain.end(); ++it) {
    if (it->UpperCase != upper) continue;
    if (FPhonetic != nullptr) {
      // Words with key 0 were never indexed, so there is nothing to take out for them.
      if (const uint16_t key = PhoneticKeyOf(upper); key != 0) {
        std::vector<String>& words = (*FPhonetic)[key];
        words.erase(std::remove(words.begin(), words.end(), upper), words.end());
      }
    }
    chain.erase(it);
    --FCount;
    return true;
  }
  return false;
}

void TdxSpellCheckerWordList::Clear() {
  std::unique_lock lock(FLock);
  if (FCount == 0) return;
  // Swapping with an empty vector frees the memory, which clear() needn't do. The number of chains
  // stays, as the hash depends on it.
  for (auto& chain : FTable) std::vector<TWord>().swap(chain);
  FCount = 0;
  if (FPhonetic != nullptr)
    for (auto& words : *FPhonetic) std::vector<String>().swap(words);
}

void TdxSpellCheckerWordList::LoadFromStrings(const std::vector<String>& AStrings) {
  // Clear and Add lock for themselves, and the mutex isn't recursive, so no lock may be held here.
  Clear();
  for (const String& word : AStrings) Add(word);
}

void TdxSpellCheckerWordList::SaveToStrings(std::vector<String>& AStrings) const {
  AStrings.clear();
  std::shared_lock lock(FLock);
  AStrings.reserve(static_cast<size_t>(FCount));
  for (const auto& chain : FTable)
    for (const TWord& word : chain) AStrings.push_back(word.Spelling);
}

uint16_t TdxSpellCheckerWordList::PhoneticKeyOf(StringView AUpperCase) {
  TdxDoubleMetaphone coder;
  coder.DoubleMetaphone(AUpperCase.data(), static_cast<int32_t>(std::min<size_t>(
                                               AUpperCase.size(), TdxDoubleMetaphone::MaxWordLength)));
  // Sixteen bits match the 65536 slots of the index, so a key can be used as a subscript without a
  // check.
  return static_cast<uint16_t>(coder.PrimaryKey() & 0xFFFFu);
}

// The caller holds the lock exclusively.
void TdxSpellCheckerWordList::IndexLocked(const String& AUpperCase) {
  if (FPhonetic == nullptr) return;
  if (const uint16_t key = PhoneticKeyOf(AUpperCase); key != 0) (*FPhonetic)[key].push_back(AUpperCase);
}

bool TdxSpellCheckerWordList::UseDoubleMetaphone() const {
  std::shared_lock lock(FLock);
  return FPhonetic != nullptr;
}

void TdxSpellCheckerWordList::SetUseDoubleMetaphone(bool AValue) {
  std::unique_lock lock(FLock);
  if (AValue == (FPhonetic != nullptr)) return;
  if (!AValue) {
    FPhonetic.reset();
    return;
  }
  FPhonetic = std::make_unique<std::vector<std::vector<String>>>(65536);
  for (const auto& chain : FTable)
    for (const TWord& word : chain) IndexLocked(word.UpperCase);
}

void TdxSpellCheckerWordList::PopulateMetaphoneSuggestions(
    const String& AWord, int32_t AMaxDistance,
    const std::function<void(const String& AStored, int32_t ADistance)>& AAdd,
    const std::function<void()>& AStep) const {
  // Find takes and releases the shared lock, so it has to run before the lock below; one thread
  // must not lock the mutex twice.
  if (AWord.empty() || Find(AWord)) return;
  String upper = UpperCaseOf(AWord);
  if (upper.size() > UpperCaseBufferSize) upper.resize(UpperCaseBufferSize);
  const uint16_t key = PhoneticKeyOf(upper);
  if (key == 0) return;
  const TdxStringSimilarityCalculator similarity;
  std::shared_lock lock(FLock);
  // Tested under the lock, because the index may be switched off by another thread until then.
  if (FPhonetic == nullptr) return;
  for (const String& stored : (*FPhonetic)[key]) {
    // The cheap length test uses the full lengths and spares the distance calculation, which works
    // on forms cut to the buffer size.
    const auto difference = static_cast<int64_t>(stored.size()) - static_cast<int64_t>(AWord.size());
    if (difference > AMaxDistance || -difference > AMaxDistance) continue;
    const StringView candidate = StringView(stored).substr(0, UpperCaseBufferSize);
    const int32_t distance = similarity.GetDistance(candidate, upper);
    // Both callbacks run with the shared lock held, so they must not add to, remove from or clear
    // this list: that would wait for a lock their own thread holds.
    if (distance <= AMaxDistance)
      if (const String* spelling = FindLocked(stored); spelling != nullptr) AAdd(*spelling, distance);
    if (AStep) AStep();
  }
}
