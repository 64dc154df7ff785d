/*
 * Keeps a stretch of a document, given by a start and an end position, in step with edits, and
 * holds such stretches in a sorted collection. A structure notification for the collection's own
 * piece table is forwarded to the intervals it holds. Each interval checks the table again and
 * passes the change to a position anchor for either bound. Once both bounds are handled, OnChanged
 * reports the outcome in a single call. Setters take another path: they write a bound directly or
 * recompute it from its log position, then report through the same OnChanged. The collection's
 * insertion relies on the order that its comparer defines.
 */
#include "richedit/model/editing/DocumentInterval.h"

#include <algorithm>

#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/tables/Table.h"

// Custom interval

TdxCustomDocumentInterval::TdxCustomDocumentInterval(TdxCustomPieceTable* APieceTable)
    : FPieceTable(APieceTable), FInterval(APieceTable) {}

// The piece table is used unchecked here and when a bound is recalculated, so an interval needs a
// real table before either is called.
TdxCustomDocumentModel* TdxCustomDocumentInterval::DocumentModel() const {
  return FPieceTable->DocumentModel();
}

// Bounds are inclusive: 2..5 contains 5..5 and also itself. A null interval is contained in
// nothing.
bool TdxCustomDocumentInterval::Contains(const TdxCustomDocumentInterval* AInterval) const {
  return AInterval && AInterval->NormalizedStart() >= NormalizedStart() &&
         AInterval->NormalizedEnd() <= NormalizedEnd();
}

// Touching is enough: 0..3 and 3..6 intersect because 6 >= 0 and 3 <= 3. Callers for whom a shared
// border must not count use IntersectsWithExcludingBounds.
bool TdxCustomDocumentInterval::IntersectsWith(const TdxCustomDocumentInterval* AInterval) const {
  return AInterval && AInterval->NormalizedEnd() >= NormalizedStart() &&
         AInterval->NormalizedStart() <= NormalizedEnd();
}

bool TdxCustomDocumentInterval::IntersectsWithExcludingBounds(
    const TdxCustomDocumentInterval* AInterval) const {
  if (!AInterval) return false;
  // Two empty intervals at the same place would fail the strict comparisons below (3 < 3), so they
  // are compared by position and count as intersecting when equal.
  if (Length() == 0 && AInterval->Length() == 0) return NormalizedStart() == AInterval->NormalizedStart();
  return NormalizedStart() < AInterval->NormalizedEnd() && AInterval->NormalizedStart() < NormalizedEnd();
}

// Takes over a complete position that the caller has already worked out, so nothing is
// recalculated. Equality is judged by log position alone: a position that differs merely in its
// other parts is not copied and raises no change.
void TdxCustomDocumentInterval::SetStartCore(const TdxDocumentModelPosition& APos) {
  if (APos.LogPosition() == Start()) return;
  FInterval.Start().CopyFrom(APos);
  OnChanged(/*AStartChanged=*/true, /*AEndChanged=*/false);
}

void TdxCustomDocumentInterval::SetEndCore(const TdxDocumentModelPosition& APos) {
  if (APos.LogPosition() == End()) return;
  FInterval.End().CopyFrom(APos);
  OnChanged(/*AStartChanged=*/false, /*AEndChanged=*/true);
}

// For callers that know just the log position. The other parts of the bound are stale from the
// assignment until UpdateStartPosition has run, which is why the change is reported last: whoever
// reacts to it finds a consistent bound.
void TdxCustomDocumentInterval::SetStartLogPosition(int32_t AValue) {
  if (AValue == Start()) return;
  FInterval.Start().SetLogPosition(AValue);
  UpdateStartPosition();
  OnChanged(/*AStartChanged=*/true, /*AEndChanged=*/false);
}

// Mirrors SetStartLogPosition. Neither setter compares the new value with the opposite bound, so
// the end may come to lie before the start; the containment and intersection tests therefore work
// with the normalized bounds.
void TdxCustomDocumentInterval::SetEndLogPosition(int32_t AValue) {
  if (AValue == End()) return;
  FInterval.End().SetLogPosition(AValue);
  UpdateEndPosition();
  OnChanged(/*AStartChanged=*/false, /*AEndChanged=*/true);
}

// Calls OnChangedCore once even when both bounds moved, and not at all when neither did, so a
// notification that leaves the interval where it was stays silent.
void TdxCustomDocumentInterval::OnChanged(bool AStartChanged, bool AEndChanged) {
  if (AStartChanged || AEndChanged) OnChangedCore();
}

namespace {
// A position beyond the document end is looked up at the end but keeps its own log position.
void RecalculateIntervalBound(const TdxCustomPieceTable& APieceTable, TdxRunInfo& AInterval, bool AStart) {
  // A reference into the interval itself, so the assignments at the end update the caller's bound
  // in place.
  TdxDocumentModelPosition& pos = AStart ? AInterval.Start() : AInterval.End();
  // Saved before CopyFrom overwrites it with the clamped one. With a document end of 100 and a
  // bound at 120, the lookup runs at 100 and the bound ends up with the details found there but
  // log position 120. A bound at -5 is likewise looked up at 0 and stays -5.
  const int32_t logPosition = pos.LogPosition();
  const int32_t lookup = std::max(0, std::min(logPosition, APieceTable.DocumentEndLogPosition()));
  // The lookup fills a separate run info, so the opposite bound of the real interval is never
  // touched. The cast is needed because the run info is built from a non-const table.
  TdxRunInfo probe(const_cast<TdxCustomPieceTable*>(&APieceTable));
  // Start and end have lookups of their own, and each fills the matching side of the probe. The
  // side copied below must be the one that was calculated.
  if (AStart)
    APieceTable.CalculateRunInfoStart(lookup, probe);
  else
    APieceTable.CalculateRunInfoEnd(lookup, probe);
  pos.CopyFrom(AStart ? probe.Start() : probe.End());
  pos.SetLogPosition(logPosition);
}
}  // namespace

void TdxCustomDocumentInterval::UpdateStartPosition() {
  RecalculateIntervalBound(*FPieceTable, FInterval, true);
}

void TdxCustomDocumentInterval::UpdateEndPosition() {
  RecalculateIntervalBound(*FPieceTable, FInterval, false);
}

// The public notifications share one pattern: those of other piece tables are dropped, because
// their paragraph and run indices mean nothing for this interval, and the rest go to the handler
// without the table. Section index, table cell, merge flag and actual paragraph index are not
// passed on, as the bounds are moved without them.
void TdxCustomDocumentInterval::OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t,
                                                    int32_t AParagraphIndex, int32_t ARunIndex,
                                                    const TdxTableCell*, bool, int32_t,
                                                    int32_t AHistoryNotificationId) {
  if (APieceTable == FPieceTable) ParagraphInserted(AParagraphIndex, ARunIndex, AHistoryNotificationId);
}

void TdxCustomDocumentInterval::OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t,
                                                   int32_t AParagraphIndex, int32_t ARunIndex,
                                                   int32_t AHistoryNotificationId) {
  if (APieceTable == FPieceTable) ParagraphRemoved(AParagraphIndex, ARunIndex, AHistoryNotificationId);
}

void TdxCustomDocumentInterval::OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t,
                                                  int32_t AParagraphIndex, int32_t ARunIndex,
                                                  int32_t AHistoryNotificationId) {
  if (APieceTable == FPieceTable) ParagraphMerged(AParagraphIndex, ARunIndex, AHistoryNotificationId);
}

void TdxCustomDocumentInterval::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                              int32_t ANewRunIndex, int32_t ALength,
                                              int32_t AHistoryNotificationId) {
  if (APieceTable == FPieceTable) RunInserted(AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
}

void TdxCustomDocumentInterval::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                             int32_t ARunIndex, int32_t ALength,
                                             int32_t AHistoryNotificationId) {
  if (APieceTable == FPieceTable) RunRemoved(AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
}

// Split, join, merge and unmerge bring no history notification id, unlike insertions and removals;
// the handlers further down differ accordingly.
void TdxCustomDocumentInterval::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                           int32_t ARunIndex, int32_t ASplitOffset) {
  if (APieceTable == FPieceTable) RunSplit(AParagraphIndex, ARunIndex, ASplitOffset);
}

void TdxCustomDocumentInterval::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                            int32_t AJoinedRunIndex, int32_t ASplitOffset,
                                            int32_t ATailRunLength) {
  if (APieceTable == FPieceTable) RunsJoined(AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
}

void TdxCustomDocumentInterval::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                            int32_t ARunIndex, int32_t ADeltaRunLength) {
  if (APieceTable == FPieceTable) RunMerged(AParagraphIndex, ARunIndex, ADeltaRunLength);
}

void TdxCustomDocumentInterval::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                              int32_t ARunIndex, int32_t ADeltaRunLength) {
  if (APieceTable == FPieceTable) RunUnmerged(AParagraphIndex, ARunIndex, ADeltaRunLength);
}

// Document interval: two anchors per notification, the not-change lists kept by the interval.

namespace {
// Common body of the handlers below. The anchors live for one notification only, while the lists
// they are given belong to the interval and so persist from one notification to the next.
// AWithLists has to be true exactly for the notifications that carry an id.
template <typename TApply>
void MoveIntervalBounds(TdxCustomDocumentInterval& AInterval, bool AWithLists, TApply AApply) {
  TdxRunInfo& interval = AInterval.Interval();
  TdxDocumentModelPositionAnchor startAnchor =
      AWithLists ? TdxDocumentModelPositionAnchor(&interval.Start(), &AInterval.NotChangedStartIds())
                 : TdxDocumentModelPositionAnchor(&interval.Start());
  TdxDocumentModelPositionAnchor endAnchor =
      AWithLists ? TdxDocumentModelPositionAnchor(&interval.End(), &AInterval.NotChangedEndIds())
                 : TdxDocumentModelPositionAnchor(&interval.End());
  // Both bounds are processed before the change is reported, so OnChangedCore never sees a moved
  // start next to an end that still awaits the same edit.
  AApply(startAnchor);
  AApply(endAnchor);
  AInterval.OnChanged(startAnchor.PositionChanged(), endAnchor.PositionChanged());
}
}  // namespace

void TdxDocumentInterval::ParagraphInserted(int32_t AParagraphIndex, int32_t ARunIndex,
                                            int32_t AHistoryNotificationId) {
  MoveIntervalBounds(*this, true, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnParagraphInserted(PieceTable(), AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

// The run index is ignored because the anchor handles a removed paragraph by its paragraph index
// alone, whereas insertion and merging need both.
void TdxDocumentInterval::ParagraphRemoved(int32_t AParagraphIndex, int32_t, int32_t AHistoryNotificationId) {
  MoveIntervalBounds(*this, true, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnParagraphRemoved(PieceTable(), AParagraphIndex, AHistoryNotificationId);
  });
}

void TdxDocumentInterval::ParagraphMerged(int32_t AParagraphIndex, int32_t ARunIndex,
                                          int32_t AHistoryNotificationId) {
  MoveIntervalBounds(*this, true, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnParagraphMerged(PieceTable(), AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxDocumentInterval::RunInserted(int32_t, int32_t ANewRunIndex, int32_t ALength,
                                      int32_t AHistoryNotificationId) {
  MoveIntervalBounds(*this, true, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunInserted(PieceTable(), ANewRunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxDocumentInterval::RunsJoined(int32_t, int32_t AJoinedRunIndex, int32_t ASplitOffset,
                                     int32_t ATailRunLength) {
  // No notification id arrives here, so the anchors are built without the lists. The same holds
  // for split, merge and unmerge.
  MoveIntervalBounds(*this, false, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunJoined(PieceTable(), AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

void TdxDocumentInterval::RunRemoved(int32_t, int32_t ARunIndex, int32_t ALength,
                                     int32_t AHistoryNotificationId) {
  MoveIntervalBounds(*this, true, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunRemoved(PieceTable(), ARunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxDocumentInterval::RunSplit(int32_t, int32_t ARunIndex, int32_t ASplitOffset) {
  MoveIntervalBounds(*this, false, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunSplit(PieceTable(), ARunIndex, ASplitOffset);
  });
}

void TdxDocumentInterval::RunMerged(int32_t, int32_t ARunIndex, int32_t ADeltaRunLength) {
  MoveIntervalBounds(*this, false, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunMerged(PieceTable(), ARunIndex, ADeltaRunLength);
  });
}

void TdxDocumentInterval::RunUnmerged(int32_t, int32_t ARunIndex, int32_t ADeltaRunLength) {
  MoveIntervalBounds(*this, false, [&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunUnmerged(PieceTable(), ARunIndex, ADeltaRunLength);
  });
}

// Comparer and collection

int32_t TdxDocumentIntervalComparer::Compare(const TdxDocumentInterval& X,
                                             const TdxDocumentInterval& Y) const {
  // Orders by start and then by end, using the bounds as they were set, not normalized: 2..9 comes
  // before 3..4, and 3..4 before 3..7. Zero means equal bounds, not the same object.
  if (X.Start() != Y.Start()) return X.Start() < Y.Start() ? -1 : 1;
  if (X.End() != Y.End()) return X.End() < Y.End() ? -1 : 1;
  return 0;
}

// Inserts in comparer order and returns the index used. The value must not be null, since it is
// dereferenced for the comparisons. Equal intervals keep their order of insertion, the new one
// going behind them.
int32_t TdxDocumentIntervalCollection::Add(std::unique_ptr<TdxDocumentInterval> AValue) {
  // Has to come before the search, not just before the insertion: the index found below is valid
  // only if nothing rearranges the list afterwards.
  BeforeItemsChange();
  const std::unique_ptr<TdxDocumentIntervalComparer> comparer = CreateComparer();
  const TdxDocumentInterval& value = *AValue;
  int32_t low = 0;
  int32_t high = Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    // An equal item moves the upper limit down, so the search stops at the first equal one and the
    // next loop steps over the rest. Adding 3..5 to 1..4, 3..5, 3..5, 7..9 probes 2, 1 and 0, ends
    // at 1, then moves on to 3.
    if (comparer->Compare(*FInnerList.Get(middle), value) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  while (low < Count() && comparer->Compare(*FInnerList.Get(low), value) == 0) ++low;
  Insert(low, std::move(AValue));
  return low;
}

// Puts the item exactly at AIndex without checking the order. A caller that picks the index itself
// must respect the comparer's order, or later calls of Add and BinarySearch will go astray.
void TdxDocumentIntervalCollection::Insert(int32_t AIndex, std::unique_ptr<TdxDocumentInterval> AValue) {
  BeforeItemsChange();
  FInnerList.Insert(AIndex, std::move(AValue));
  OnInserted(AIndex);
}

// With AOwns the interval is destroyed here and the result is null; otherwise ownership passes to
// the caller, and ignoring the result destroys the interval as well.
std::unique_ptr<TdxDocumentInterval> TdxDocumentIntervalCollection::Delete(int32_t AIndex, bool AOwns) {
  BeforeItemsChange();
  std::unique_ptr<TdxDocumentInterval> item = FInnerList.Extract(AIndex);
  // The interval is gone before OnRemoved runs, which therefore receives just the index the item
  // used to have.
  if (AOwns) item.reset();
  OnRemoved(AIndex);
  return item;
}

// Searches by identity, one item after another: another interval with the same bounds is not a
// match. A null result of the search is -1, unlike the complement returned by BinarySearch.
int32_t TdxDocumentIntervalCollection::IndexOf(const TdxDocumentInterval* AItem) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FInnerList.Get(i) == AItem) return i;
  return -1;
}

// The action may change an interval but should not add or remove any: after a removal at i the
// next item slides into i and would be passed over.
void TdxDocumentIntervalCollection::ForEach(const std::function<void(TdxDocumentInterval&)>& AAction) const {
  SettleItems();
  for (int32_t i = 0; i < Count(); ++i) AAction(*FInnerList.Get(i));
}

// The predicate returns a negative value for an interval that lies before the place sought, a
// positive one for an interval after it, and must agree with the list order. Among several
// matches, whichever is probed first is returned.
int32_t TdxDocumentIntervalCollection::BinarySearch(
    const std::function<int32_t(const TdxDocumentInterval&)>& APredicate) const {
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t compare = APredicate(*GetItem(middle));
    if (compare == 0) return middle;
    if (compare < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  // Without a match the result is the complement of the insertion index, which is always negative.
  // For a place between the first two of three items, the probes 1 and 0 leave low at 1 and give
  // -2; ~(-2) is 1 again. In an empty list the result is -1, meaning index 0.
  return ~low;
}

// Drops the whole list at once; OnRemoved is not called for the single items.
void TdxDocumentIntervalCollection::Clear() {
  BeforeItemsChange();
  FInnerList.Clear();
}

// Single route by which the handlers below reach the items. The list is walked by index, so a
// handler must not insert or remove intervals while it runs.
template <typename TNotify>
void TdxDocumentIntervalCollection::ForwardTo(TdxCustomPieceTable* APieceTable, TNotify ANotify) {
  if (APieceTable != FPieceTable) return;
  // When a scope is set, only the intervals at its indices are notified and the others keep their
  // positions untouched. The indices refer to the current list, so they hold only as long as no
  // item is inserted or removed.
  if (FNotificationScope) {
    for (const int32_t i : *FNotificationScope) ANotify(*FInnerList.Get(i));
    return;
  }
  for (int32_t i = 0; i < Count(); ++i) ANotify(*FInnerList.Get(i));
}

void TdxDocumentIntervalCollection::OnParagraphInserted(TdxCustomPieceTable* APieceTable,
                                                        int32_t ASectionIndex, int32_t AParagraphIndex,
                                                        int32_t ARunIndex, const TdxTableCell* ACell,
                                                        bool AIsParagraphMerged,
                                                        int32_t AActualParagraphIndex,
                                                        int32_t AHistoryNotificationId) {
  ForwardTo(APieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnParagraphInserted(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, ACell,
                              AIsParagraphMerged, AActualParagraphIndex, AHistoryNotificationId);
  });
}

void TdxDocumentIntervalCollection::OnParagraphRemoved(TdxCustomPieceTable* APieceTable,
                                                       int32_t ASectionIndex, int32_t AParagraphIndex,
                                                       int32_t ARunIndex, int32_t AHistoryNotificationId) {
  ForwardTo(APieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnParagraphRemoved(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxDocumentIntervalCollection::OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                                      int32_t AParagraphIndex, int32_t ARunIndex,
                                                      int32_t AHistoryNotificationId) {
  ForwardTo(APieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnParagraphMerged(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxDocumentIntervalCollection::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                  int32_t ANewRunIndex, int32_t ALength,
                                                  int32_t AHistoryNotificationId) {
  // The table is checked here because the core method is not told which table was meant: it passes
  // FPieceTable to ForwardTo, whose own check then always succeeds. Calling the core directly
  // skips the filter.
  if (APieceTable != FPieceTable) return;
  OnRunInsertedCore(AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
}

void TdxDocumentIntervalCollection::OnRunInsertedCore(int32_t AParagraphIndex, int32_t ANewRunIndex,
                                                      int32_t ALength, int32_t AHistoryNotificationId) {
  ForwardTo(FPieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnRunInserted(FPieceTable, AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxDocumentIntervalCollection::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                 int32_t ARunIndex, int32_t ALength,
                                                 int32_t AHistoryNotificationId) {
  ForwardTo(APieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxDocumentIntervalCollection::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                               int32_t ARunIndex, int32_t ASplitOffset) {
  ForwardTo(APieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnRunSplit(APieceTable, AParagraphIndex, ARunIndex, ASplitOffset);
  });
}

void TdxDocumentIntervalCollection::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                int32_t AJoinedRunIndex, int32_t ASplitOffset,
                                                int32_t ATailRunLength) {
  ForwardTo(APieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnRunJoined(APieceTable, AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

void TdxDocumentIntervalCollection::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                int32_t ARunIndex, int32_t ADeltaRunLength) {
  // Same division as for OnRunInserted: a foreign table must be turned away before the core
  // method, which assumes the collection's own.
  if (APieceTable != FPieceTable) return;
  OnRunMergedCore(AParagraphIndex, ARunIndex, ADeltaRunLength);
}

void TdxDocumentIntervalCollection::OnRunMergedCore(int32_t AParagraphIndex, int32_t ARunIndex,
                                                    int32_t ADeltaRunLength) {
  ForwardTo(FPieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnRunMerged(FPieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}

void TdxDocumentIntervalCollection::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                  int32_t ARunIndex, int32_t ADeltaRunLength) {
  ForwardTo(APieceTable, [&](TdxDocumentInterval& AItem) {
    AItem.OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}
