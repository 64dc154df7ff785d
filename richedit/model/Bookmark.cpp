/*
 * Keeps the bounds of bookmarks in step with changes to the runs of their piece table, and also
 * checks bookmark names and looks bookmarks up. Inserted and removed runs move a bound at once,
 * and sorted lists of change ids let an undo put a bound back where the removal found it. Splits
 * and joins inside a deferred bracket are only noted by the collection, then applied to its items
 * in one pass. Every other run or paragraph notification applies the noted ones first, because its
 * run indices already count them.
 */
#include "richedit/model/Bookmark.h"

#include <algorithm>

#include "platform/text/CharClass.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/PieceTable.h"

namespace {
// The list stays sorted and free of duplicates, as the binary search in ShouldChange needs. An id
// of 0 is not stored, and ShouldChange never matches it.
void AddChangeNotificationId(std::vector<int32_t>& AChangeIds, int32_t AId) {
  if (AId == 0) return;
  const auto place = std::lower_bound(AChangeIds.begin(), AChangeIds.end(), AId);
  if (place == AChangeIds.end() || *place != AId) AChangeIds.insert(place, AId);
}
}  // namespace

bool TdxBookmarkBase::ShouldChange(const std::vector<int32_t>& AChangeIds, int32_t AHistoryNotificationId) {
  return AHistoryNotificationId != 0 &&
         std::binary_search(AChangeIds.begin(), AChangeIds.end(), AHistoryNotificationId);
}

TdxBookmarkBase::TdxBookmarkBase(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd,
                                 bool AForceUpdateInterval)
    : TdxVisitableDocumentInterval(APieceTable), FForceUpdateInterval(AForceUpdateInterval) {
  // Both bounds start at the piece table's start; the setters skip a value equal to the current
  // one, so the first bound is completed explicitly.
  Interval().Start().SetLogPosition(AStart);
  // Inside the constructor this call runs the version of this class, not one from a derived class.
  // It reads FForceUpdateInterval, which is already set by the initialiser list.
  UpdateStartPosition();
  Interval().End().SetLogPosition(AEnd);
  UpdateEndPosition();
}

TdxPieceTable* TdxBookmarkBase::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxCustomDocumentInterval::PieceTable());
}

// False only when the update is not forced, the model is locked, and its deferred changes are in
// set-content mode. Outside a lock the bounds are completed at once.
bool TdxBookmarkBase::ShouldUpdatePositions() const {
  if (FForceUpdateInterval) return true;
  const auto* model = static_cast<const TdxSimpleDocumentModel*>(DocumentModel());
  const TdxSimpleDocumentModelDeferredChanges* changes = model->DeferredChanges();
  return !model->IsUpdateLocked() || !changes || !changes->IsSetContentMode();
}

void TdxBookmarkBase::UpdateStartPosition() {
  if (ShouldUpdatePositions()) TdxVisitableDocumentInterval::UpdateStartPosition();
}

void TdxBookmarkBase::UpdateEndPosition() {
  if (ShouldUpdatePositions()) TdxVisitableDocumentInterval::UpdateEndPosition();
}

// Calls the base versions directly to get past ShouldUpdatePositions, so bounds skipped during
// loading are completed here.
void TdxBookmarkBase::UpdateInterval() {
  TdxVisitableDocumentInterval::UpdateStartPosition();
  TdxVisitableDocumentInterval::UpdateEndPosition();
}

// Example: run 2 starts at 10 and a run of 5 is inserted at index 2. A bound at 13 goes to run 3,
// start 15, position 18. A bound at 10 stays in front of the new text, unless its list holds the
// id; then it moves to run 3 at 15.
bool TdxBookmarkBase::ShiftOnRunInserted(TdxDocumentModelPosition& APos, std::vector<int32_t>& AChangeIds,
                                         int32_t ANewRunIndex, int32_t ALength,
                                         int32_t AHistoryNotificationId) {
  const int32_t offset = APos.GetRunOffset();
  const bool shift =
      ANewRunIndex < APos.RunIndex() || (ANewRunIndex == APos.RunIndex() && offset > 0) ||
      (ANewRunIndex == APos.RunIndex() && offset == 0 && ShouldChange(AChangeIds, AHistoryNotificationId));
  if (!shift) return false;
  APos.SetRunIndex(APos.RunIndex() + 1);
  APos.SetRunStartLogPosition(APos.RunStartLogPosition() + ALength);
  APos.SetLogPosition(APos.LogPosition() + ALength);
  return true;
}

bool TdxBookmarkBase::ShiftOnRunRemoved(TdxDocumentModelPosition& APos, std::vector<int32_t>& AChangeIds,
                                        int32_t ARunIndex, int32_t ALength, int32_t AHistoryNotificationId) {
  const int32_t offset = APos.GetRunOffset();
  if (ARunIndex == APos.RunIndex()) {
    // A bound inside the removed run falls back to the run's start, and its run index now names
    // the run that follows. No id is noted here. With offset 0 nothing moves, but the bound still
    // counts as changed because its run is gone.
    if (offset > 0) APos.SetLogPosition(APos.LogPosition() - offset);
    return true;
  }
  if (APos.RunIndex() > ARunIndex) {
    // A bound right behind the removed run goes back behind it when the removal is undone.
    if (ARunIndex == APos.RunIndex() - 1 && offset == 0)
      AddChangeNotificationId(AChangeIds, AHistoryNotificationId);
    // Example: run 2 covers 10 to 15 and the bound is at 15, at the start of run 3. Removal puts
    // it in run 2 at 10 and notes the id; inserting the run again under that id sends it back to
    // run 3 at 15.
    APos.SetRunIndex(APos.RunIndex() - 1);
    APos.SetRunStartLogPosition(APos.RunStartLogPosition() - ALength);
    APos.SetLogPosition(APos.LogPosition() - ALength);
    return true;
  }
  return false;
}

void TdxBookmarkBase::RunInserted(int32_t, int32_t ANewRunIndex, int32_t ALength,
                                  int32_t AHistoryNotificationId) {
  const bool startChanged = ShiftOnRunInserted(Interval().Start(), FStartChangeNotificationIds, ANewRunIndex,
                                               ALength, AHistoryNotificationId);
  const bool endChanged = ShiftOnRunInserted(Interval().End(), FEndChangeNotificationIds, ANewRunIndex,
                                             ALength, AHistoryNotificationId);
  // Reported once, after both bounds have moved, so no listener sees one new bound beside an old
  // one.
  OnChanged(startChanged, endChanged);
}

void TdxBookmarkBase::RunRemoved(int32_t, int32_t ARunIndex, int32_t ALength,
                                 int32_t AHistoryNotificationId) {
  const bool startChanged = ShiftOnRunRemoved(Interval().Start(), FStartChangeNotificationIds, ARunIndex,
                                              ALength, AHistoryNotificationId);
  const bool endChanged = ShiftOnRunRemoved(Interval().End(), FEndChangeNotificationIds, ARunIndex, ALength,
                                            AHistoryNotificationId);
  OnChanged(startChanged, endChanged);
}

// Bookmark

bool TdxBookmark::IsNameValid(const String& AName) {
  const String name = platform::Trim(AName);
  if (name.empty()) return true;
  // A leading "_" fails here, so a name that IsHidden treats as the document's own is not valid.
  if (!platform::text::IsLetter(name, 0)) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const Char c = name[i];
    // The trailing unit of a pair was judged with its lead unit.
    if (i > 0 && c >= 0xDC00 && c <= 0xDFFF && name[i - 1] >= 0xD800 && name[i - 1] <= 0xDBFF) continue;
    // The test gets the whole string and an index, so a lead unit can be judged with its trailing
    // unit. A trailing unit without a lead is not skipped and is tested by itself.
    if (c != u'_' && !platform::text::IsLetterOrDigit(name, i)) return false;
  }
  return true;
}

// Only the index is passed on, so AIndex must be this bookmark's own place in the collection.
void TdxBookmark::Delete(int32_t AIndex) { PieceTable()->DeleteBookmark(AIndex); }

// Collections

void TdxBookmarkBaseCollection::UpdateIntervals() {
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->UpdateInterval();
}

TdxBookmarkBaseList TdxBookmarkBaseCollection::GetEntireBookmarksCore(int32_t AStart, int32_t ALength) const {
  TdxBookmarkBaseList result;
  // Added in 64 bits so that a large start plus length cannot overflow.
  const int64_t end = static_cast<int64_t>(AStart) + ALength;
  for (int32_t i = 0; i < Count(); ++i) {
    TdxBookmarkBase* item = GetItem(i);
    // The last condition drops an empty item at the very end. For start 10 and length 5, items
    // 10-10 and 12-15 are taken and 15-15 is not. A length of 0 finds nothing.
    if (item->Start() >= AStart && item->End() <= end && item->Start() < end) result.push_back(item);
  }
  return result;
}

TdxBookmark* TdxBookmarkCollection::FindByName(const String& AName) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (GetItem(i)->Name() == AName) return GetItem(i);
  return nullptr;
}

// Deferred run shifts

void TdxBookmarkBaseCollection::EndDeferredRunShifts() {
  // An end without a begin is ignored, so the depth cannot fall below 0.
  if (FDeferredRunShiftDepth <= 0) return;
  if (--FDeferredRunShiftDepth == 0) ApplyDeferredRunShifts();
}

namespace {
// How a bound moves for all the noted cuts at once. A cut at (r, k) moves a bound of run r
// whose offset is k or more into the next run, and every bound of a later run one run on.
void ShiftForSplits(TdxDocumentModelPosition& APos, const std::vector<std::pair<int32_t, int32_t>>& ACuts) {
  // Pairs compare by run first, then by offset, so the search counts the cuts at or before the
  // bound; ACuts must be ascending. Example: with cuts (2,3), (2,7), (4,1), a bound in run 2,
  // start 10, offset 8 has two cuts before it and ends in run 4, start 17, offset 1.
  const std::pair<int32_t, int32_t> key{APos.RunIndex(), APos.GetRunOffset()};
  const auto after = std::upper_bound(ACuts.begin(), ACuts.end(), key);
  const auto before = static_cast<int32_t>(after - ACuts.begin());
  if (before == 0) return;
  const std::pair<int32_t, int32_t>& last = *(after - 1);
  // Cut offsets count from the old start of the run, so the last one alone gives the new start. A
  // bound in a later run keeps its start and changes only its index.
  if (last.first == key.first) APos.SetRunStartLogPosition(APos.RunStartLogPosition() + last.second);
  APos.SetRunIndex(APos.RunIndex() + before);
}

// How a bound moves for all the noted joins at once: AAbsorbed ascending, AShift[i] the distance
// from the start of AAbsorbed[i] to the start of the run it ends up in.
void ShiftForJoins(TdxDocumentModelPosition& APos, const std::vector<int32_t>& AAbsorbed,
                   const std::vector<int32_t>& AShift) {
  // Example: runs 2, 3 and 4 start at 10, 15 and 19, and runs 3 and 4 are absorbed with shifts 5
  // and 9. A bound in run 4 goes back to run 2, start 19 - 9 = 10.
  const auto after = std::upper_bound(AAbsorbed.begin(), AAbsorbed.end(), APos.RunIndex());
  const auto before = static_cast<int32_t>(after - AAbsorbed.begin());
  if (before == 0) return;
  if (AAbsorbed[before - 1] == APos.RunIndex())
    APos.SetRunStartLogPosition(APos.RunStartLogPosition() - AShift[before - 1]);
  APos.SetRunIndex(APos.RunIndex() - before);
}

// The log position is not compared, as splits and joins leave it alone.
bool SamePlace(const TdxDocumentModelPosition& A, const TdxDocumentModelPosition& B) {
  return A.RunIndex() == B.RunIndex() && A.RunStartLogPosition() == B.RunStartLogPosition();
}
}  // namespace

void TdxBookmarkBaseCollection::ApplyDeferredRunShifts() {
  if (!HasDeferredRunShifts()) return;
  // The notes are taken out and cleared before any item is told of a change, so a nested call
  // finds nothing to apply twice. The depth is left as it is, and an open bracket can go on
  // noting.
  std::vector<std::pair<int32_t, int32_t>> cuts = std::move(FDeferredSplits);
  std::vector<TdxDeferredJoin> joins = std::move(FDeferredJoins);
  FDeferredSplits.clear();
  FDeferredJoins.clear();
  FLastSplitTailRunIndex = -1;
  std::vector<int32_t> absorbed;
  std::vector<int32_t> shift;
  if (!joins.empty()) {
    // A run absorbed right after another absorbed run ends up in the same run as that one.
    absorbed.reserve(joins.size());
    shift.reserve(joins.size());
    // Joins were noted back to front; walking them in reverse gives the ascending order that
    // ShiftForJoins searches.
    for (auto join = joins.rbegin(); join != joins.rend(); ++join) {
      int32_t distance = join->HeadLength;
      // Example: run 4 joins run 3 of length 4, then run 3 joins run 2 of length 5. The shifts
      // become 5 for run 3 and 4 + 5 = 9 for run 4.
      if (!absorbed.empty() && absorbed.back() == join->RunIndex - 1) distance += shift.back();
      absorbed.push_back(join->RunIndex);
      shift.push_back(distance);
    }
  }
  for (int32_t i = 0; i < Count(); ++i) {
    TdxBookmarkBase& item = *GetItem(i);
    TdxDocumentModelPosition& start = item.Interval().Start();
    TdxDocumentModelPosition& end = item.Interval().End();
    const TdxDocumentModelPosition oldStart = start;
    const TdxDocumentModelPosition oldEnd = end;
    // Splits and joins are never pending together: noting one kind first applies the other.
    if (!cuts.empty()) {
      ShiftForSplits(start, cuts);
      ShiftForSplits(end, cuts);
    } else {
      ShiftForJoins(start, absorbed, shift);
      ShiftForJoins(end, absorbed, shift);
    }
    item.OnChanged(!SamePlace(start, oldStart), !SamePlace(end, oldEnd));
  }
}

void TdxBookmarkBaseCollection::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                           int32_t ARunIndex, int32_t ASplitOffset) {
  if (APieceTable != PieceTable() || FDeferredRunShiftDepth == 0) {
    ApplyDeferredRunShifts();
    TdxDocumentIntervalCollection::OnRunSplit(APieceTable, AParagraphIndex, ARunIndex, ASplitOffset);
    return;
  }
  // Only a cut behind every noted one can be numbered as before the first: the earlier cuts
  // added one run each in front of it, or it falls into the tail the last cut left.
  if (!FDeferredJoins.empty() || (!FDeferredSplits.empty() && ARunIndex < FLastSplitTailRunIndex))
    ApplyDeferredRunShifts();
  // The offset counts from the start of the tail, so the earlier cut is added. Splitting run 2 at
  // 3 and then its tail, run 3, at 4 notes (2,3) and (2,7).
  if (!FDeferredSplits.empty() && ARunIndex == FLastSplitTailRunIndex) {
    const std::pair<int32_t, int32_t> last = FDeferredSplits.back();
    FDeferredSplits.emplace_back(last.first, last.second + ASplitOffset);
  } else {
    // Each noted cut added one run in front. After those two cuts, splitting run 6 at 1 is noted
    // as (4,1).
    FDeferredSplits.emplace_back(ARunIndex - static_cast<int32_t>(FDeferredSplits.size()), ASplitOffset);
  }
  FLastSplitTailRunIndex = ARunIndex + 1;
}

void TdxBookmarkBaseCollection::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                            int32_t AJoinedRunIndex, int32_t ASplitOffset,
                                            int32_t ATailRunLength) {
  if (APieceTable != PieceTable() || FDeferredRunShiftDepth == 0) {
    ApplyDeferredRunShifts();
    TdxDocumentIntervalCollection::OnRunJoined(APieceTable, AParagraphIndex, AJoinedRunIndex, ASplitOffset,
                                               ATailRunLength);
    return;
  }
  // Joins front of every noted one number their runs as before the first join.
  const int32_t absorbed = AJoinedRunIndex + 1;
  // With run 4 noted as absorbed, absorbing run 3 still uses the old numbers. Absorbing run 4
  // again would mean the former run 5, so the notes are applied first.
  if (!FDeferredSplits.empty() || (!FDeferredJoins.empty() && absorbed >= FDeferredJoins.back().RunIndex))
    ApplyDeferredRunShifts();
  // The split offset is the length of the head run, the distance from its start to that of the
  // absorbed run.
  FDeferredJoins.push_back({absorbed, ASplitOffset});
}

void TdxBookmarkBaseCollection::OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                                    int32_t AParagraphIndex, int32_t ARunIndex,
                                                    const TdxTableCell* ACell, bool AIsParagraphMerged,
                                                    int32_t AActualParagraphIndex,
                                                    int32_t AHistoryNotificationId) {
  ApplyDeferredRunShifts();
  TdxDocumentIntervalCollection::OnParagraphInserted(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                                     ACell, AIsParagraphMerged, AActualParagraphIndex,
                                                     AHistoryNotificationId);
}

void TdxBookmarkBaseCollection::OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                                   int32_t AParagraphIndex, int32_t ARunIndex,
                                                   int32_t AHistoryNotificationId) {
  ApplyDeferredRunShifts();
  TdxDocumentIntervalCollection::OnParagraphRemoved(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                                    AHistoryNotificationId);
}

void TdxBookmarkBaseCollection::OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                                  int32_t AParagraphIndex, int32_t ARunIndex,
                                                  int32_t AHistoryNotificationId) {
  ApplyDeferredRunShifts();
  TdxDocumentIntervalCollection::OnParagraphMerged(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                                   AHistoryNotificationId);
}

void TdxBookmarkBaseCollection::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                              int32_t ANewRunIndex, int32_t ALength,
                                              int32_t AHistoryNotificationId) {
  // Example: a split of run 2 at 3 is pending and a bound has offset 5 in run 2. For a run
  // inserted at index 3 the old bound would seem to lie in front and stay; brought up to date it
  // is in run 3, offset 2, and moves.
  ApplyDeferredRunShifts();
  TdxDocumentIntervalCollection::OnRunInserted(APieceTable, AParagraphIndex, ANewRunIndex, ALength,
                                               AHistoryNotificationId);
}

void TdxBookmarkBaseCollection::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                             int32_t ARunIndex, int32_t ALength,
                                             int32_t AHistoryNotificationId) {
  // Removal cuts a bound back by its offset in the run, which is right only once pending splits
  // and joins have set the run's start.
  ApplyDeferredRunShifts();
  TdxDocumentIntervalCollection::OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength,
                                              AHistoryNotificationId);
}

void TdxBookmarkBaseCollection::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                            int32_t ARunIndex, int32_t ADeltaRunLength) {
  // A merge changes a run's length, while noted cuts and joins hold offsets measured before it.
  ApplyDeferredRunShifts();
  TdxDocumentIntervalCollection::OnRunMerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
}

void TdxBookmarkBaseCollection::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                              int32_t ARunIndex, int32_t ADeltaRunLength) {
  ApplyDeferredRunShifts();
  TdxDocumentIntervalCollection::OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
}
