/*
 * Keeps three ordered sets of text intervals for one piece table (misspelled, unchecked and
 * ignored) in step with edits to the document. A run change first drops the misspelled and ignored
 * intervals it touches, then lets the sets shift, and last marks the words around the change as
 * unchecked. The word being edited is then taken out of the unchecked set and remembered by its
 * bounds until the selection leaves it, when it is marked unchecked and its runs are redrawn.
 * Unchecked pieces are handed out by popping them, and findings come back as misspelled intervals.
 * The order within each notification matters, because the sets hold old positions until they are
 * told of the change.
 */
#include "richedit/model/editing/SpellCheckerManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text/Case.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/RichEditExceptions.h"

// One lock shared by every manager. It is recursive, so a thread that holds it may enter another
// locked section without blocking itself. The local static is built on the first call, whatever
// order other globals are initialised in.
std::recursive_mutex& SpellCheckerLock() {
  static std::recursive_mutex lock;
  return lock;
}

// --- the collections ----------------------------------------------------------------------------

template <typename T>
int32_t TdxSpellCheckerIntervalCollection<T>::FindIndexByPosition(int32_t APosition) const {
  // Binary search over intervals that are sorted, do not overlap and are half-open, so End()
  // itself is outside. With [0,5) and [8,12), position 9 gives index 1. Position 6 ends with low =
  // 1 and gives ~1 = -2, which callers turn back into insertion index 1 with another ~.
  int32_t low = 0, high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const T& interval = *FInnerList[static_cast<size_t>(middle)];
    if (APosition < interval.Start())
      high = middle - 1;
    else if (APosition >= interval.End())
      low = middle + 1;
    else
      return middle;
  }
  // The complement is negative even for index 0, so a miss before the first interval (-1) can't be
  // confused with a hit at index 0.
  return ~low;
}

// Finds an interval that overlaps the range; one that merely touches it doesn't count. For the
// range 8 to 10, [5,8) is passed over and [8,12) matches. If several overlap, the result is
// whichever the search meets first, not necessarily the leftmost.
template <typename T>
int32_t TdxSpellCheckerIntervalCollection<T>::FindIndexByRange(int32_t AStart, int32_t AEnd) const {
  int32_t low = 0, high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const T& interval = *FInnerList[static_cast<size_t>(middle)];
    if (AEnd <= interval.Start())
      high = middle - 1;
    else if (AStart >= interval.End())
      low = middle + 1;
    else
      return middle;
  }
  return ~low;
}

// Takes ownership and inserts at the sorted place. Only the start is tested against the held
// intervals, so the caller must see to it that the end doesn't reach into the next one, or the
// searches lose their ordering.
template <typename T>
void TdxSpellCheckerIntervalCollection<T>::Add(std::unique_ptr<T> ANewInterval) {
  const int32_t index = FindIndexByPosition(ANewInterval->Start());
  // The insert below needs a negative index, because ~index is the position only after a miss.
  if (index >= 0) TdxRichEditExceptions::RaiseInternalError();
  Insert(~index, std::move(ANewInterval));
}

// Returns the held intervals that overlap [AStart, AEnd), whole and not cut to the range. The
// pointers stay owned by the collection and are valid only until their interval is removed.
template <typename T>
std::vector<T*> TdxSpellCheckerIntervalCollection<T>::GetIntervals(int32_t AStart, int32_t AEnd) const {
  int32_t first = FindIndexByPosition(AStart);
  // A missed start moves on to the next interval, while a missed end falls back to the one before.
  // With [0,5), [8,12) and [20,25), the range 6 to 15 gives first = 1 and last = 1. The range 5 to
  // 8 lies in a gap and gives first = 1 and last = 0, so the loop doesn't run.
  if (first < 0) first = ~first;
  // AEnd is exclusive, so the last position inside the range is looked up. The max keeps an AEnd
  // of 0 from searching at -1.
  int32_t last = FindIndexByPosition(std::max(AEnd - 1, 0));
  if (last < 0) last = ~last - 1;
  std::vector<T*> result;
  for (int32_t i = first; i <= last; ++i) result.push_back(FInnerList[static_cast<size_t>(i)].get());
  return result;
}

// Unlike the index search, this also accepts a position right at an interval's end, such as a
// caret just behind a word. An interval that starts at the position wins: with [5,8) and [8,12),
// position 8 gives the second, and with [5,8) alone it gives the first.
template <typename T>
T* TdxSpellCheckerIntervalCollection<T>::FindInterval(int32_t APosition) const {
  const int32_t index = FindIndexByPosition(APosition);
  if (index >= 0) return FInnerList[static_cast<size_t>(index)].get();
  // ~index is where the position would be inserted, so the interval to its left is one lower.
  // Before the first interval this is -1, hence the check.
  const int32_t before = ~index - 1;
  if (before >= 0 && FInnerList[static_cast<size_t>(before)]->End() == APosition)
    return FInnerList[static_cast<size_t>(before)].get();
  return nullptr;
}

template <typename T>
T* TdxSpellCheckerIntervalCollection<T>::FindInterval(int32_t AStart, int32_t AEnd) const {
  const int32_t index = FindIndexByRange(AStart, AEnd);
  return index >= 0 ? FInnerList[static_cast<size_t>(index)].get() : nullptr;
}

template <typename T>
int32_t TdxSpellCheckerIntervalCollection<T>::IndexOf(const T* AInterval) const {
  // Intervals never overlap, so the start finds it; a fall-back scan covers empty intervals.
  const int32_t index = FindIndexByPosition(AInterval->Start());
  // Identity is compared by address, since the position may lead to another interval with the same
  // start.
  if (index >= 0 && FInnerList[static_cast<size_t>(index)].get() == AInterval) return index;
  for (int32_t i = 0; i < Count(); ++i)
    if (FInnerList[static_cast<size_t>(i)].get() == AInterval) return i;
  return -1;
}

// The index is looked up anew for each pointer, as every erase shifts the ones behind it. IndexOf
// reads the interval's start, so each pointer must still be alive and may be listed only once.
template <typename T>
void TdxSpellCheckerIntervalCollection<T>::RemoveRange(const std::vector<T*>& ARange) {
  for (T* interval : ARange) Remove(interval);
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::Remove(T* AInterval) {
  if (AInterval == nullptr) return;
  if (const int32_t index = IndexOf(AInterval); index >= 0) EraseAt(index);
}

// Follows FindInterval, so an interval that ends exactly at APosition is removed as well. If none
// is found, the null pointer makes the inner Remove do nothing.
template <typename T>
void TdxSpellCheckerIntervalCollection<T>::Remove(int32_t APosition) {
  Remove(FindInterval(APosition));
}

// Moves the intervals out to the caller, who then owns them, in the order of ARange. Pointers that
// this collection doesn't hold are skipped.
template <typename T>
std::vector<std::unique_ptr<T>> TdxSpellCheckerIntervalCollection<T>::ExtractRange(
    const std::vector<T*>& ARange) {
  std::vector<std::unique_ptr<T>> result;
  for (T* interval : ARange)
    if (std::unique_ptr<T> taken = Extract(interval)) result.push_back(std::move(taken));
  return result;
}

template <typename T>
std::unique_ptr<T> TdxSpellCheckerIntervalCollection<T>::Extract(T* AInterval) {
  if (AInterval == nullptr) return nullptr;
  const int32_t index = IndexOf(AInterval);
  if (index < 0) return nullptr;
  // The move leaves a null slot in the list. It must be erased before any search runs, because the
  // searches dereference the slots they visit.
  std::unique_ptr<T> result = std::move(FInnerList[static_cast<size_t>(index)]);
  EraseAt(index);
  return result;
}

// This and the following notifications are passed to the held intervals, which adjust their own
// ends. The list isn't sorted again afterwards, so the adjustments have to preserve the order of
// the intervals.
template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnParagraphInserted(TdxCustomPieceTable* APieceTable,
                                                               int32_t ASectionIndex, int32_t AParagraphIndex,
                                                               int32_t ARunIndex, const TdxTableCell* ACell,
                                                               bool AIsParagraphMerged,
                                                               int32_t AActualParagraphIndex,
                                                               int32_t AHistoryNotificationId) {
  NotifyAll([&](T& AInterval) {
    AInterval.OnParagraphInserted(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, ACell,
                                  AIsParagraphMerged, AActualParagraphIndex, AHistoryNotificationId);
  });
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnParagraphRemoved(TdxCustomPieceTable* APieceTable,
                                                              int32_t ASectionIndex, int32_t AParagraphIndex,
                                                              int32_t ARunIndex,
                                                              int32_t AHistoryNotificationId) {
  NotifyAll([&](T& AInterval) {
    AInterval.OnParagraphRemoved(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                 AHistoryNotificationId);
  });
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnParagraphMerged(TdxCustomPieceTable* APieceTable,
                                                             int32_t ASectionIndex, int32_t AParagraphIndex,
                                                             int32_t ARunIndex,
                                                             int32_t AHistoryNotificationId) {
  NotifyAll([&](T& AInterval) {
    AInterval.OnParagraphMerged(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                AHistoryNotificationId);
  });
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnRunInserted(TdxCustomPieceTable* APieceTable,
                                                         int32_t AParagraphIndex, int32_t ANewRunIndex,
                                                         int32_t ALength, int32_t AHistoryNotificationId) {
  NotifyAll([&](T& AInterval) {
    AInterval.OnRunInserted(APieceTable, AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  });
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnRunRemoved(TdxCustomPieceTable* APieceTable,
                                                        int32_t AParagraphIndex, int32_t ARunIndex,
                                                        int32_t ALength, int32_t AHistoryNotificationId) {
  NotifyAll([&](T& AInterval) {
    AInterval.OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  });
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnRunSplit(TdxCustomPieceTable* APieceTable,
                                                      int32_t AParagraphIndex, int32_t ARunIndex,
                                                      int32_t ASplitOffset) {
  NotifyAll(
      [&](T& AInterval) { AInterval.OnRunSplit(APieceTable, AParagraphIndex, ARunIndex, ASplitOffset); });
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnRunJoined(TdxCustomPieceTable* APieceTable,
                                                       int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                                                       int32_t ASplitOffset, int32_t ATailRunLength) {
  NotifyAll([&](T& AInterval) {
    AInterval.OnRunJoined(APieceTable, AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnRunMerged(TdxCustomPieceTable* APieceTable,
                                                       int32_t AParagraphIndex, int32_t ARunIndex,
                                                       int32_t ADeltaRunLength) {
  NotifyAll(
      [&](T& AInterval) { AInterval.OnRunMerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength); });
}

template <typename T>
void TdxSpellCheckerIntervalCollection<T>::OnRunUnmerged(TdxCustomPieceTable* APieceTable,
                                                         int32_t AParagraphIndex, int32_t ARunIndex,
                                                         int32_t ADeltaRunLength) {
  NotifyAll([&](T& AInterval) {
    AInterval.OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}

// The template bodies are defined in this source file, so other translation units can link only
// against the instantiations named here. A new interval type needs its own line.
template class TdxSpellCheckerIntervalCollection<TdxMisspelledInterval>;
template class TdxSpellCheckerIntervalCollection<TdxUncheckedInterval>;

// Adding the same bounds twice is harmless: the new interval is dropped and the held one keeps its
// error type. A start inside an interval with other bounds is an error. With [5,9) held, another
// [5,9) returns quietly, while [5,7) raises.
void TdxMisspelledIntervalCollection::AddIfNotExists(std::unique_ptr<TdxMisspelledInterval> ANewInterval) {
  const int32_t index = FindIndexByPosition(ANewInterval->Start());
  if (index >= 0) {
    const TdxMisspelledInterval& held = *FInnerList[static_cast<size_t>(index)];
    if (held.Start() == ANewInterval->Start() && held.End() == ANewInterval->End()) return;
    TdxRichEditExceptions::RaiseInternalError();
  }
  Insert(~index, std::move(ANewInterval));
}

// Goes backwards, so that erasing entry i doesn't shift the entries still to be visited. Intervals
// whose text is wholly removed shrink to length zero and are dropped, since no position search
// could find them again.
void TdxUncheckedIntervalCollection::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                  int32_t ARunIndex, int32_t ALength,
                                                  int32_t AHistoryNotificationId) {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TdxUncheckedInterval& interval = *FInnerList[static_cast<size_t>(i)];
    interval.OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
    if (interval.Length() == 0) EraseAt(i);
  }
}

// Replaces whatever was unchecked in the new range, then joins intervals that touch. With [0,10)
// held, adding [5,15) splits off and removes [5,10), inserts [5,15) and merges the result into
// [0,15). Overlapping additions are therefore allowed here, unlike in the base collection.
void TdxUncheckedIntervalCollection::Add(std::unique_ptr<TdxUncheckedInterval> ANewInterval) {
  const TdxDocumentModelPosition start = ANewInterval->Interval().Start();
  const TdxDocumentModelPosition end = ANewInterval->Interval().End();
  RemoveRange(ObtainIntervals(start, end));
  // Ownership moves away in the next call, so the address is kept to find the entry again. The
  // merge may destroy that very interval, so the loop has to stop right after it.
  TdxUncheckedInterval* added = ANewInterval.get();
  // The qualified name selects the base Add; a plain call would come straight back to this method.
  TdxSpellCheckerIntervalCollection::Add(std::move(ANewInterval));
  for (int32_t i = 0; i < Count(); ++i)
    if (FInnerList[static_cast<size_t>(i)].get() == added) {
      MergeWithNeighbours(i);
      break;
    }
}

// Cuts an interval in two at APos. The left part keeps AIndex and the right part goes to AIndex +
// 1. A position on either border cuts nothing and returns false, which avoids creating empty
// intervals.
bool TdxUncheckedIntervalCollection::SplitAt(int32_t AIndex, const TdxDocumentModelPosition& APos) {
  TdxUncheckedInterval& interval = *FInnerList[static_cast<size_t>(AIndex)];
  if (!(interval.Start() < APos.LogPosition() && APos.LogPosition() < interval.End())) return false;
  auto right = std::make_unique<TdxUncheckedInterval>(PieceTable());
  // The right part must take over the old end before the left part is shortened below, or that end
  // would be lost.
  right->SetEndCore(interval.Interval().End());
  right->SetStartCore(APos);
  interval.SetEndCore(APos);
  Insert(AIndex + 1, std::move(right));
  return true;
}

// Joins the entry with neighbours that touch it, the left one first. With [0,5), [5,8), [8,12) and
// AIndex 1, the first step gives [0,8) at index 0 and the second gives [0,12).
void TdxUncheckedIntervalCollection::MergeWithNeighbours(int32_t AIndex) {
  if (AIndex > 0 && FInnerList[static_cast<size_t>(AIndex - 1)]->End() ==
                        FInnerList[static_cast<size_t>(AIndex)]->Start()) {
    // The end is copied before the entry that supplies it is erased.
    FInnerList[static_cast<size_t>(AIndex - 1)]->SetEndCore(
        FInnerList[static_cast<size_t>(AIndex)]->Interval().End());
    EraseAt(AIndex);
    // The entry now lives on in its left neighbour, so the check on the right must start from
    // there.
    --AIndex;
  }
  if (AIndex + 1 < Count() && FInnerList[static_cast<size_t>(AIndex)]->End() ==
                                  FInnerList[static_cast<size_t>(AIndex + 1)]->Start()) {
    FInnerList[static_cast<size_t>(AIndex)]->SetEndCore(
        FInnerList[static_cast<size_t>(AIndex + 1)]->Interval().End());
    EraseAt(AIndex + 1);
  }
}

// Returns the unchecked intervals that cover exactly the asked range, cutting those that cross its
// borders. With [0,20) held, 5 to 10 leaves [0,5), [5,10) and [10,20) and returns the middle one.
// The cuts remain in the collection even if the caller removes nothing.
std::vector<TdxUncheckedInterval*> TdxUncheckedIntervalCollection::ObtainIntervals(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd) {
  int32_t first = FindIndexByPosition(AStart.LogPosition());
  if (first >= 0) {
    // After a cut the left part lies before the range, so the first match is one further on.
    if (SplitAt(first, AStart)) ++first;
  } else {
    first = ~first;
  }
  // This search must follow the first cut, which may have shifted the indexes. Cutting at AEnd
  // later leaves the part inside the range at index last, so last needs no correction.
  int32_t last = FindIndexByPosition(std::max(AEnd.LogPosition() - 1, 0));
  if (last >= 0)
    SplitAt(last, AEnd);
  else
    last = ~last - 1;
  std::vector<TdxUncheckedInterval*> result;
  for (int32_t i = first; i <= last; ++i) result.push_back(FInnerList[static_cast<size_t>(i)].get());
  return result;
}

// A word counts as ignored if it is on the ignore-all list, wherever it stands, or if its range
// overlaps a single ignored interval.
bool TdxIgnoredList::Contains(int32_t AStart, int32_t AEnd, const String& AWord) const {
  return Contains(AWord) || FindInterval(AStart, AEnd) != nullptr;
}

bool TdxIgnoredList::Contains(const String& AWord) const {
  return std::any_of(FIgnoreAllList.begin(), FIgnoreAllList.end(),
                     [&](const String& AItem) { return platform::text::AnsiSameText(AItem, AWord); });
}

// Uses the same comparison as Contains and erases the first match only. False means that no entry
// matched.
bool TdxIgnoredList::Remove(const String& AWord) {
  const auto found = std::find_if(FIgnoreAllList.begin(), FIgnoreAllList.end(), [&](const String& AItem) {
    return platform::text::AnsiSameText(AItem, AWord);
  });
  if (found == FIgnoreAllList.end()) return false;
  FIgnoreAllList.erase(found);
  return true;
}

// The interval class is reused for its bounds alone; Contains never looks at the error type. The
// base Add raises an error if the start already lies inside an ignored interval.
void TdxIgnoredList::Add(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd) {
  auto interval = std::make_unique<TdxMisspelledInterval>(PieceTable(), TdxSpellingError::seUnknown);
  interval->SetEndCore(AEnd);
  interval->SetStartCore(AStart);
  TdxSpellCheckerIntervalCollection::Add(std::move(interval));
}

// Drops the ignore-all words together with the intervals, so a Reset of the manager forgets both.
void TdxIgnoredList::Clear() {
  TdxSpellCheckerIntervalCollection::Clear();
  FIgnoreAllList.clear();
}

// --- the manager --------------------------------------------------------------------------------

TdxRichEditSpellCheckerManager::TdxRichEditSpellCheckerManager(TdxSimplePieceTable* APieceTable)
    : FPieceTable(APieceTable),
      FMisspelledIntervals(std::make_unique<TdxMisspelledIntervalCollection>(APieceTable)),
      FUncheckedIntervals(std::make_unique<TdxUncheckedIntervalCollection>(APieceTable)),
      FIgnoredIntervals(std::make_unique<TdxIgnoredList>(APieceTable)) {}

// The subscription captures this, so it must not outlive the manager. If one is active, the piece
// table and its model still have to exist at this point, as unsubscribing goes through them.
TdxRichEditSpellCheckerManager::~TdxRichEditSpellCheckerManager() { StopListeningToSelection(); }

// The cast is unchecked: the piece table must belong to a TdxSimpleDocumentModel.
TdxSimpleDocumentModel* TdxRichEditSpellCheckerManager::Model() const {
  return static_cast<TdxSimpleDocumentModel*>(FPieceTable->DocumentModel());
}

// The notifications name the piece table they concern. Positions and run indexes from another one
// would shift the wrong intervals here, so each handler checks this first.
bool TdxRichEditSpellCheckerManager::IsOwnPieceTable(const TdxCustomPieceTable* APieceTable) const {
  return APieceTable == static_cast<const TdxCustomPieceTable*>(FPieceTable);
}

// Makes a fresh manager of the same kind for the given piece table; no intervals or tracked word
// are carried over. The override below keeps the kind for the empty manager.
std::unique_ptr<TdxRichEditSpellCheckerManager> TdxRichEditSpellCheckerManager::CreateInstance(
    TdxSimplePieceTable* APieceTable) const {
  return std::make_unique<TdxRichEditSpellCheckerManager>(APieceTable);
}

std::unique_ptr<TdxRichEditSpellCheckerManager> TdxEmptySpellCheckerManager::CreateInstance(
    TdxSimplePieceTable* APieceTable) const {
  return std::make_unique<TdxEmptySpellCheckerManager>(APieceTable);
}

// Forgets all results, including what the user chose to ignore. It marks no text as unchecked;
// InitializeUncheckedInterval does that.
void TdxRichEditSpellCheckerManager::Reset() {
  FShouldCheckDocument = true;
  ClearIntervals();
  ResetModifiedWord();
}

void TdxRichEditSpellCheckerManager::ClearIntervals() {
  FMisspelledIntervals->Clear();
  FUncheckedIntervals->Clear();
  FIgnoredIntervals->Clear();
}

// Bounds of -1 and -1 mean that no word is tracked. FinishModifiedWord skips them because its
// start must be less than its end.
void TdxRichEditSpellCheckerManager::ResetModifiedWord() {
  FModifiedWordStart = -1;
  FModifiedWordEnd = -1;
  StopListeningToSelection();
}

// Puts the whole document into one unchecked interval, replacing smaller ones left from before.
void TdxRichEditSpellCheckerManager::InitializeUncheckedInterval() {
  FUncheckedIntervals->Clear();
  auto interval = std::make_unique<TdxUncheckedInterval>(FPieceTable);
  interval->SetEndCore(TdxDocumentModelPosition::FromDocumentEnd(FPieceTable));
  interval->SetStartCore(TdxDocumentModelPosition::LogPositionToModelPosition(
      FPieceTable, FPieceTable->DocumentStartLogPosition()));
  FUncheckedIntervals->Add(std::move(interval));
}

// Takes the range out of the unchecked set and gives the pieces to the caller, who must check them
// or put them back. With [0,100) held, popping 20 to 30 hands over [20,30) and leaves [0,20) and
// [30,100).
std::vector<std::unique_ptr<TdxUncheckedInterval>> TdxRichEditSpellCheckerManager::PopUncheckedIntervals(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd) {
  return FUncheckedIntervals->ExtractRange(FUncheckedIntervals->ObtainIntervals(AStart, AEnd));
}

// Removes each overlapping interval whole, even if only part of it lies in the range: [8,12) goes
// when 10 to 20 is cleared.
void TdxRichEditSpellCheckerManager::RemoveMisspelledIntervals(int32_t AStart, int32_t AEnd) {
  std::vector<TdxMisspelledInterval*> intervals = FMisspelledIntervals->GetIntervals(AStart, AEnd);
  // front() below may not be called on an empty vector.
  if (intervals.empty()) return;
  // A repeated word starting exactly here stays: the repetition is still there.
  if (intervals.front()->Start() == AStart && intervals.front()->ErrorType() == TdxSpellingError::seRepeating)
    intervals.erase(intervals.begin());
  FMisspelledIntervals->RemoveRange(intervals);
}

// Goes through AddIfNotExists, so finding the same error again when a word is rechecked changes
// nothing.
void TdxRichEditSpellCheckerManager::CreateMisspelledInterval(const TdxDocumentModelPosition& AStart,
                                                              const TdxDocumentModelPosition& AEnd,
                                                              TdxSpellingError AErrorType) {
  auto interval = std::make_unique<TdxMisspelledInterval>(FPieceTable, AErrorType);
  interval->SetEndCore(AEnd);
  interval->SetStartCore(AStart);
  FMisspelledIntervals->AddIfNotExists(std::move(interval));
}

// Casting to the listener interface lets one lambda serve all three collection types.
template <typename TNotify>
void TdxRichEditSpellCheckerManager::NotifyCollections(TNotify ANotify) {
  ANotify(static_cast<IdxDocumentModelStructureChangedListener&>(*FMisspelledIntervals));
  ANotify(static_cast<IdxDocumentModelStructureChangedListener&>(*FUncheckedIntervals));
  ANotify(static_cast<IdxDocumentModelStructureChangedListener&>(*FIgnoredIntervals));
}

// One visible run is enough for the range to count as visible, and without a filter everything is
// visible.
bool TdxRichEditSpellCheckerManager::IsRangeVisible(const TdxDocumentModelPosition& AStart,
                                                    const TdxDocumentModelPosition& AEnd) const {
  const TdxVisibleTextFilterBase* filter = FPieceTable->VisibleTextFilter();
  int32_t last = AEnd.RunIndex();
  // An end at offset 0 covers no text of its run, so that run is left out: from run 3 to the start
  // of run 5, runs 3 and 4 are tested. A range that begins in the same run keeps it, so an empty
  // range still tests one run.
  if (AEnd.GetRunOffset() == 0 && last != AStart.RunIndex()) --last;
  for (int32_t i = AStart.RunIndex(); i <= last; ++i)
    if (filter == nullptr || filter->IsRunVisible(i)) return true;
  return false;
}

bool TdxRichEditSpellCheckerManager::IsRangeEditable(const TdxDocumentModelPosition& AStart,
                                                     const TdxDocumentModelPosition& AEnd) const {
  return FPieceTable->CanEditRange(AStart.LogPosition(), AEnd.LogPosition());
}

// Hidden text ends the tracking of the current word, while text that can't be edited leaves it as
// it was. Marking must come before tracking: TrackModifiedWord takes the edited word back out of
// the set, and the reverse order would mark it for checking while it is still being typed.
void TdxRichEditSpellCheckerManager::ProcessChangedRange(const TdxDocumentModelPosition& AStart,
                                                         const TdxDocumentModelPosition& AEnd) {
  if (!IsRangeVisible(AStart, AEnd)) {
    FinishModifiedWord();
    return;
  }
  if (!IsRangeEditable(AStart, AEnd)) return;
  MarkUncheckedAround(AStart, AEnd);
  TrackModifiedWord(AEnd);
}

// The range is widened to the neighbouring words because an edit can join or split words, and
// whether a word is a repetition depends on the one next to it. Overlaps with text already
// unchecked are settled by Add.
void TdxRichEditSpellCheckerManager::MarkUncheckedAround(const TdxDocumentModelPosition& AStart,
                                                         const TdxDocumentModelPosition& AEnd) {
  TdxSpellCheckerWordIterator iterator(FPieceTable);
  TdxDocumentModelPosition start = AStart;
  iterator.MoveToPrevWordStart(start);
  TdxDocumentModelPosition end = AEnd;
  iterator.MoveToNextWordEnd(end);
  auto interval = std::make_unique<TdxUncheckedInterval>(FPieceTable);
  interval->SetEndCore(end);
  interval->SetStartCore(start);
  FUncheckedIntervals->Add(std::move(interval));
}

// Holds back the word at APos from checking until the selection leaves it. If there is no history
// or it is disabled, the word isn't tracked and stays unchecked like its surroundings.
void TdxRichEditSpellCheckerManager::TrackModifiedWord(const TdxDocumentModelPosition& APos) {
  const TdxDocumentHistory* history = FPieceTable->DocumentModel()->History();
  if (history == nullptr || history->IsHistoryDisabled()) return;
  TdxSpellCheckerWordIterator iterator(FPieceTable);
  const TdxDocumentModelPosition start = iterator.MoveToWordStart(APos, true);
  const TdxDocumentModelPosition end = iterator.MoveToWordEnd(start);
  FModifiedWordStart = start.LogPosition();
  FModifiedWordEnd = end.LogPosition();
  // Cuts at the word's borders, so only the word itself is withheld. With [0,20) unchecked and a
  // word from 6 to 11, [0,6) and [11,20) remain to be checked.
  const std::vector<TdxUncheckedInterval*> inside = FUncheckedIntervals->ObtainIntervals(start, end);
  if (inside.empty()) return;
  FUncheckedIntervals->RemoveRange(inside);
  ListenToSelection();
}

// Drops any earlier subscription first. Otherwise its token would be overwritten and it could no
// longer be removed. Zero stands for no subscription.
void TdxRichEditSpellCheckerManager::ListenToSelection() {
  StopListeningToSelection();
  FSelectionToken = Model()->InnerSelectionChanged.Subscribe([this] { OnSelectionChanged(); });
}

void TdxRichEditSpellCheckerManager::StopListeningToSelection() {
  if (FSelectionToken == 0) return;
  Model()->InnerSelectionChanged.Unsubscribe(FSelectionToken);
  FSelectionToken = 0;
}

void TdxRichEditSpellCheckerManager::OnSelectionChanged() {
  std::optional<std::pair<int32_t, int32_t>> changedRuns;
  {
    // The caret may move while the worker checks: the intervals change under the lock. The
    // redraw that follows is a model update, which waits for the worker, so it comes after the
    // lock is let go: the worker may be waiting for the lock with the formatter's baton in hand.
    const std::lock_guard lock(SpellCheckerLock());
    const TdxSimpleSelection* selection = Model()->Selection();
    // A selection in another piece table has positions that can't be compared with the tracked
    // word, so the word stays tracked.
    if (selection == nullptr || !IsOwnPieceTable(selection->PieceTable())) return;
    const int32_t end = selection->NormalizedEnd();
    // A bare caret still belongs to the word at both borders. For a word from 6 to 11, a caret at
    // 11 keeps it held back and one at 12 releases it. A selection with a length releases it even
    // inside the word.
    if (selection->Length() <= 0 && end >= FModifiedWordStart && end <= FModifiedWordEnd) return;
    // The bounds are used here and wiped by the next call, so the order can't be swapped. That
    // call also unsubscribes while this callback is running, which the event has to tolerate.
    changedRuns = MarkModifiedWordUnchecked();
    ResetModifiedWord();
  }
  if (changedRuns) Model()->ResetSpellCheck(FPieceTable, changedRuns->first, changedRuns->second, true);
}

// Returns the runs of the word itself for redrawing, not those of the wider range that gets
// marked. The result is empty, and nothing is marked, if the word is hidden or can't be edited.
std::optional<std::pair<int32_t, int32_t>> TdxRichEditSpellCheckerManager::MarkModifiedWordUnchecked() {
  // The tracked bounds are plain numbers that the notifications don't shift, so they may lie
  // outside the document by now. They are tested before being converted to model positions; bounds
  // of -1 are turned away here too if the document starts at 0 or later.
  const int32_t first = FPieceTable->DocumentStartLogPosition();
  const int32_t last = FPieceTable->DocumentEndLogPosition();
  if (FModifiedWordStart < first || FModifiedWordStart > last || FModifiedWordEnd < first ||
      FModifiedWordEnd > last)
    return std::nullopt;
  const TdxDocumentModelPosition start =
      TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, FModifiedWordStart);
  const TdxDocumentModelPosition end =
      TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, FModifiedWordEnd);
  if (!IsRangeVisible(start, end) || !IsRangeEditable(start, end)) return std::nullopt;
  MarkUncheckedAround(start, end);
  return std::make_pair(start.RunIndex(), end.RunIndex());
}

void TdxRichEditSpellCheckerManager::FinishModifiedWord() {
  // Called from the model's notifications, inside an update: the worker is held already.
  if (FModifiedWordStart < FModifiedWordEnd && FModifiedWordEnd <= FPieceTable->DocumentEndLogPosition())
    if (const auto changedRuns = MarkModifiedWordUnchecked())
      Model()->ResetSpellCheck(FPieceTable, changedRuns->first, changedRuns->second, true);
  // Tracking ends even if the word could not be marked.
  ResetModifiedWord();
}

// Paragraph changes only shift the intervals. Unlike the handlers for inserted and removed runs,
// the three paragraph handlers mark nothing as unchecked.
void TdxRichEditSpellCheckerManager::OnParagraphInserted(TdxCustomPieceTable* APieceTable,
                                                         int32_t ASectionIndex, int32_t AParagraphIndex,
                                                         int32_t ARunIndex, const TdxTableCell* ACell,
                                                         bool AIsParagraphMerged,
                                                         int32_t AActualParagraphIndex,
                                                         int32_t AHistoryNotificationId) {
  if (!IsOwnPieceTable(APieceTable)) return;
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnParagraphInserted(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, ACell,
                                  AIsParagraphMerged, AActualParagraphIndex, AHistoryNotificationId);
  });
}

void TdxRichEditSpellCheckerManager::OnParagraphRemoved(TdxCustomPieceTable* APieceTable,
                                                        int32_t ASectionIndex, int32_t AParagraphIndex,
                                                        int32_t ARunIndex, int32_t AHistoryNotificationId) {
  if (!IsOwnPieceTable(APieceTable)) return;
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnParagraphRemoved(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                 AHistoryNotificationId);
  });
}

void TdxRichEditSpellCheckerManager::OnParagraphMerged(TdxCustomPieceTable* APieceTable,
                                                       int32_t ASectionIndex, int32_t AParagraphIndex,
                                                       int32_t ARunIndex, int32_t AHistoryNotificationId) {
  if (!IsOwnPieceTable(APieceTable)) return;
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnParagraphMerged(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                AHistoryNotificationId);
  });
}

void TdxRichEditSpellCheckerManager::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                   int32_t ANewRunIndex, int32_t ALength,
                                                   int32_t AHistoryNotificationId) {
  if (!IsOwnPieceTable(APieceTable)) return;
  const TdxDocumentModelPosition start = TdxDocumentModelPosition::FromRunStart(FPieceTable, ANewRunIndex);
  const TdxDocumentModelPosition end = TdxDocumentModelPosition::FromRunEnd(FPieceTable, ANewRunIndex);
  // Done before the shift, while the intervals still have their old positions. An interval that
  // ends at the insertion point goes too, because the word may have grown: with [5,9) misspelled,
  // text inserted at 7 or at 9 removes it. One at [12,15) stays and is left to the notification
  // below.
  FMisspelledIntervals->Remove(start.LogPosition());
  FIgnoredIntervals->Remove(start.LogPosition());
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunInserted(APieceTable, AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  });
  ProcessChangedRange(start, end);
}

void TdxRichEditSpellCheckerManager::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                  int32_t ARunIndex, int32_t ALength,
                                                  int32_t AHistoryNotificationId) {
  if (!IsOwnPieceTable(APieceTable)) return;
  const TdxDocumentModelPosition start = TdxDocumentModelPosition::FromRunStart(FPieceTable, ARunIndex);
  // ALength counts text in the old positions, so the range must be cleared before the collections
  // shift. Removing 4 characters at 10 clears what overlaps 10 to 14.
  FMisspelledIntervals->RemoveRange(start.LogPosition(), start.LogPosition() + ALength);
  FIgnoredIntervals->RemoveRange(start.LogPosition(), start.LogPosition() + ALength);
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  });
  // The removed text leaves an empty range at its start. MarkUncheckedAround widens it to the
  // words on both sides, which may now have become one.
  ProcessChangedRange(start, start);
}

// A split changes the run structure but not the text, so the findings stay and nothing has to be
// checked again. The same holds for OnRunJoined.
void TdxRichEditSpellCheckerManager::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                int32_t ARunIndex, int32_t ASplitOffset) {
  if (!IsOwnPieceTable(APieceTable)) return;
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunSplit(APieceTable, AParagraphIndex, ARunIndex, ASplitOffset);
  });
}

void TdxRichEditSpellCheckerManager::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                 int32_t AJoinedRunIndex, int32_t ASplitOffset,
                                                 int32_t ATailRunLength) {
  if (!IsOwnPieceTable(APieceTable)) return;
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunJoined(APieceTable, AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

void TdxRichEditSpellCheckerManager::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                 int32_t ARunIndex, int32_t ADeltaRunLength) {
  if (!IsOwnPieceTable(APieceTable)) return;
  // The run already includes the merged text at its end, so counting back by the delta finds where
  // that text begins: an end of 20 and a delta of 3 give 17. As with an inserted run, an interval
  // ending there is removed.
  const TdxDocumentModelPosition end = TdxDocumentModelPosition::FromRunEnd(FPieceTable, ARunIndex);
  const TdxDocumentModelPosition start =
      TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, end.LogPosition() - ADeltaRunLength);
  FMisspelledIntervals->Remove(start.LogPosition());
  FIgnoredIntervals->Remove(start.LogPosition());
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunMerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
  ProcessChangedRange(start, TdxDocumentModelPosition::FromRunEnd(FPieceTable, ARunIndex));
}

void TdxRichEditSpellCheckerManager::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                   int32_t ARunIndex, int32_t ADeltaRunLength) {
  if (!IsOwnPieceTable(APieceTable)) return;
  const TdxDocumentModelPosition at = TdxDocumentModelPosition::FromRunEnd(FPieceTable, ARunIndex);
  FMisspelledIntervals->RemoveRange(at.LogPosition(), at.LogPosition() - ADeltaRunLength);
  FIgnoredIntervals->RemoveRange(at.LogPosition(), at.LogPosition() - ADeltaRunLength);
  NotifyCollections([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
  // The run's end is read again after the collections have been told. It serves as both ends of an
  // empty range, so the words around the cut are checked anew.
  const TdxDocumentModelPosition after = TdxDocumentModelPosition::FromRunEnd(FPieceTable, ARunIndex);
  ProcessChangedRange(after, after);
}
