/*
 * Keeps the document's selection as a list of ranges, the last of them active, and turns bound
 * changes into as few Changed events as possible. A bound set on an item travels through its
 * BoundSet and Changed events to the selection, which marks the table cells outdated and either
 * notifies at once or defers to the end of the outermost update. That same closing step finds the
 * cells again before the count drops to zero. Document edits arrive through the structure-change
 * methods and are forwarded to the items. Removals have to leave at least one item, since the
 * active one is read without a check.
 */
#include "richedit/model/editing/Selection.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"

// Ranges

void TdxSelectionRangeComparer::Sort(TdxSelectionRangeCollection& ARanges) {
  std::stable_sort(ARanges.begin(), ARanges.end(),
                   [](const TdxSelectionRange& A, const TdxSelectionRange& B) { return Compare(A, B) < 0; });
}

// Custom and simple selection

void TdxCustomSelection::BeginUpdate() {
  // Only the outermost bracket resets the flag, so a change of active item noted in a nested
  // update survives until the end. It also clears a flag left over from a change made outside any
  // update.
  if (FUpdateCount++ == 0) FActiveSelectionChanged = false;
}

void TdxCustomSelection::EndUpdate() {
  // An unmatched call is ignored, so the count never goes negative.
  if (FUpdateCount == 0) return;
  // The count is already zero when the hook runs, so code called from it sees the selection as
  // unlocked and can open a new outermost update.
  if (--FUpdateCount == 0) OnLastEndUpdate();
}

void TdxCustomSelection::CancelUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) OnLastCancelUpdate();
}

// Inside an update this only records that a notice is due; ten moves in one bracket thus give one
// event, raised by OnLastEndUpdate.
void TdxSimpleSelection::NotifyChanged() {
  if (IsUpdateLocked()) {
    FChangedDeferred = true;
    return;
  }
  Changed.Invoke(this);
}

void TdxSimpleSelection::OnLastEndUpdate() {
  if (!FChangedDeferred) return;
  // Cleared before the event is raised: a handler that moves the selection in an update of its own
  // then sets the flag afresh and gets its own notice, instead of repeating this one.
  FChangedDeferred = false;
  Changed.Invoke(this);
}

void TdxSimpleSelection::RestoreSelection(const TdxSelectionPersistentInfo& AInfo) {
  BeginUpdate();
  // The other items go first, so the start and end below are applied to a selection with one item.
  // The bracket joins the removal and both bounds into one notice.
  ClearMultiSelection(0);
  SetStart(AInfo.Start);
  SetEnd(AInfo.End);
  EndUpdate();
}

// Selection item

void TdxSelectionItem::SetStart(int32_t AValue) {
  // The offsets belong to the old bounds and are dropped even when the position stays the same.
  FLeftOffset = 0;
  FRightOffset = 0;
  const int32_t old = Start();
  TdxChangeableDocumentInterval::SetStart(AValue);
  // The position is read back and compared with the old one, so setting the same bound again does
  // not mark the cells outdated. This event ignores the item's own update lock; only Changed waits
  // for it.
  if (Start() != old) BoundSet.Invoke(this);
}

void TdxSelectionItem::SetEnd(int32_t AValue) {
  FLeftOffset = 0;
  FRightOffset = 0;
  const int32_t old = End();
  TdxChangeableDocumentInterval::SetEnd(AValue);
  if (End() != old) BoundSet.Invoke(this);
}

void TdxSelectionItem::EndUpdate() {
  if (FUpdateCount == 0) return;
  // Changed is raised only when the last bracket closes and something was marked inside it,
  // whether by a deferred move or by SetIsChanged.
  if (--FUpdateCount > 0 || !FIsChanged) return;
  FIsChanged = false;
  Changed.Invoke(this);
}

void TdxSelectionItem::OnChanged(bool AStartChanged, bool AEndChanged) {
  if (!AStartChanged && !AEndChanged) return;
  // The flag describes the caret at its old place, so any move clears it. A caller that wants it
  // has to set it after the bounds.
  FUsePreviousBoxBounds = false;
  OnChangedCore();
}

void TdxSelectionItem::OnChangedCore() {
  if (IsUpdateLocked()) {
    FIsChanged = true;
    return;
  }
  Changed.Invoke(this);
}

void TdxSelectionItem::UpdatePositions() {
  UpdateStartPosition();
  UpdateEndPosition();
}

// A range gives its lower bound whichever way it was made: with start 9 and end 4 the result is
// the position of 4. Only an empty item is expanded, and only when the piece table is a
// TdxSimplePieceTable, as the word iterator needs one.
TdxDocumentModelPosition TdxSelectionItem::CalculateStartPosition(bool AAllowExpand) {
  if (Start() < End()) return Interval().Start();
  if (End() < Start()) return Interval().End();
  TdxDocumentModelPosition result = Interval().Start();
  auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(PieceTable());
  if (!AAllowExpand || pieceTable == nullptr) return result;
  TdxWordsDocumentModelIterator iterator(pieceTable);
  if (iterator.IsInsideWord(result)) return iterator.MoveBack(result);
  return result;
}

TdxDocumentModelPosition TdxSelectionItem::CalculateEndPosition(bool AAllowExpand) {
  if (Start() < End()) return Interval().End();
  // The lower test of a reversed range and the plain caret share this return: in both cases the
  // start is the position wanted.
  if (End() < Start() || !AAllowExpand) return Interval().Start();
  TdxDocumentModelPosition result = Interval().Start();
  auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(PieceTable());
  if (pieceTable == nullptr) return result;
  TdxWordsDocumentModelIterator iterator(pieceTable);
  if (iterator.IsInsideWord(result)) return iterator.MoveForward(result);
  return result;
}

int32_t TdxSelectionItem::GetStartParagraphIndex() const {
  return PieceTable()->FindParagraphIndex(NormalizedStart());
}

// Suppose the first paragraph holds positions 0 to 4, its mark being at 4. A range from 0 to 5
// looks up position 4 and stays in the first paragraph, while a caret at 5 looks up 5 and belongs
// to the second.
int32_t TdxSelectionItem::GetEndParagraphIndex() const {
  const int32_t end = NormalizedEnd();
  if (end > 0 && end != NormalizedStart()) return PieceTable()->FindParagraphIndex(end - 1);
  return PieceTable()->FindParagraphIndex(end);
}

// Selection

TdxSelection::TdxSelection(TdxCustomPieceTable* APieceTable)
    : TdxSimpleSelection(APieceTable), FSelectedCells(std::make_unique<TdxSelectedCellsCollection>()) {
  // A virtual call made from a constructor does not reach a descendant, so the item created here
  // is a plain TdxSelectionItem.
  ResetItems();
}

TdxSelection::~TdxSelection() = default;

std::unique_ptr<TdxSelectionItem> TdxSelection::CreateSelectionItem(TdxCustomPieceTable* APieceTable) {
  return std::make_unique<TdxSelectionItem>(APieceTable);
}

void TdxSelection::ResetItems() {
  // The list is empty until Add below, so an override of CreateSelectionItem must not read the
  // active item or the bounds.
  FItems.Clear();
  std::unique_ptr<TdxSelectionItem> item = CreateSelectionItem(PieceTable());
  Subscribe(*item);
  FItems.Add(std::move(item));
  FSelectionGeneration = 0;
}

void TdxSelection::Subscribe(TdxSelectionItem& AItem) {
  // The item goes with its events, so the handlers need no unsubscribing.
  AItem.Changed.Subscribe([this](TdxSelectionItem*) { NotifyChanged(); });
  // BoundSet is kept apart from Changed because only bounds set by a caller make the cells
  // outdated.
  AItem.BoundSet.Subscribe([this](TdxSelectionItem*) { OnItemBoundSet(); });
}

void TdxSelection::OnItemBoundSet() {
  // The bounds are being set from the cells themselves, so the cells are already right for them.
  if (FCellsUpdateDepth > 0) return;
  FSelectedCellsOutdated = true;
  // A bound set after a restore is no longer a restored one and loses that protection.
  FRestoredBounds = false;
}

void TdxSelection::RestoreSelection(const TdxSelectionPersistentInfo& AInfo) {
  // The extra bracket keeps the base method's own update from being the outermost. Otherwise its
  // end would find the cells again before FRestoredBounds is set.
  BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxSimpleSelection::RestoreSelection(AInfo);
        // Set after the base call, because each bound that moves clears the flag in
        // OnItemBoundSet. If no bound was set since the cells were, there is nothing to find again
        // and the flag stays as it was.
        if (FSelectedCellsOutdated) FRestoredBounds = true;
      },
      [this] { EndUpdate(); });
}

bool TdxSelection::ShouldSynchronizeSelectedCells() const {
  return FSelectedCellsOutdated && FCellsUpdateDepth == 0;
}

void TdxSelection::BeginUpdate() {
  // The count is raised first, so updates opened while the cells are being found are nested ones
  // and do not start the search again.
  TdxSimpleSelection::BeginUpdate();
  // Bounds set outside any update: the update's readers see their cells.
  if (UpdateCount() == 1 && ShouldSynchronizeSelectedCells()) SynchronizeSelectedCells();
}

void TdxSelection::EndUpdate() {
  // Inside the outermost bracket still, so that whatever the cells move is reported with the rest.
  if (UpdateCount() == 1 && ShouldSynchronizeSelectedCells())
    platform::TryFinally([this] { SynchronizeSelectedCells(); }, [this] { TdxSimpleSelection::EndUpdate(); });
  else
    TdxSimpleSelection::EndUpdate();
}

// Cancelling keeps the bounds already set, so the cells have to be brought in line with them just
// as at a normal end.
void TdxSelection::CancelUpdate() {
  if (UpdateCount() == 1 && ShouldSynchronizeSelectedCells())
    platform::TryFinally([this] { SynchronizeSelectedCells(); },
                         [this] { TdxSimpleSelection::CancelUpdate(); });
  else
    TdxSimpleSelection::CancelUpdate();
}

void TdxSelection::RemoveAt(int32_t AIndex) {
  if (FItems.Count() <= 1) return;  // there is always an active item
  // Removing the last item makes the one before it active, which has to be reported; removing an
  // earlier one leaves the active item alone.
  if (AIndex == FItems.Count() - 1) SetActiveSelectionChanged(true);
  FItems.Delete(AIndex);
}

void TdxSelection::RemoveItemsWithin(int32_t AStart, int32_t AEnd) {
  // Starts at the item before the last to spare the active one, and runs backwards so that a
  // deletion does not shift the items still to be visited.
  for (int32_t i = FItems.Count() - 2; i >= 0; --i) {
    const TdxSelectionItem& item = *FItems.Get(i);
    if (item.NormalizedStart() >= AStart && item.NormalizedEnd() <= AEnd) FItems.Delete(i);
  }
}

void TdxSelection::RemoveItemsHolding(int32_t APosition) {
  for (int32_t i = FItems.Count() - 2; i >= 0; --i) {
    const TdxSelectionItem& item = *FItems.Get(i);
    // Both comparisons are strict: for position 5 an item from 2 to 8 goes, while one from 2 to 5
    // or from 5 to 8 only touches it and stays.
    if (item.NormalizedStart() < APosition && APosition < item.NormalizedEnd()) FItems.Delete(i);
  }
}

void TdxSelection::SetStart(int32_t AValue) {
  TdxSelectionItem& active = *ActiveSelection();
  active.SetStart(AValue);
  RemoveItemsWithin(active.NormalizedStart(), active.NormalizedEnd());
}

void TdxSelection::SetEnd(int32_t AValue) {
  ActiveSelection()->SetEnd(AValue);
  RemoveItemsHolding(AValue);
}

void TdxSelection::SetInterval(int32_t AStart, int32_t AEnd) {
  BeginUpdate();
  // The bounds are set on the item directly, so that the range between the two steps removes
  // nothing. With 20 to 30 active and another item at 5 to 8, the interval 2 to 4 passes through 2
  // to 30, and the selection's SetStart would have dropped 5 to 8 there.
  ActiveSelection()->SetStart(AStart);
  ActiveSelection()->SetEnd(AEnd);
  TryMergeByActiveSelection();
  EndUpdate();
}

// Applies the removal rules of SetStart and SetEnd together, once both bounds are final.
void TdxSelection::TryMergeByActiveSelection() {
  const TdxSelectionItem& active = *ActiveSelection();
  RemoveItemsWithin(active.NormalizedStart(), active.NormalizedEnd());
  RemoveItemsHolding(active.End());
}

int32_t TdxSelection::VirtualEnd() const {
  // With the caret shown on the previous row, an end of 10 gives 9; an end of 0 stays 0.
  if (UsePreviousBoxBounds()) return std::max(0, End() - 1);
  return End();
}

int32_t TdxSelection::NormalizedVirtualEnd() const {
  // Gives the last position covered: 6 for a range from 3 to 7. An empty selection covers none and
  // gives its own position.
  return Length() != 0 ? NormalizedEnd() - 1 : NormalizedEnd();
}

bool TdxSelection::IsSelectionChanged() const {
  for (int32_t i = 0; i < FItems.Count(); ++i)
    if (FItems.Get(i)->IsChanged()) return true;
  return false;
}

void TdxSelection::SetIsSelectionChanged(bool AValue) {
  for (int32_t i = 0; i < FItems.Count(); ++i) FItems.Get(i)->SetIsChanged(AValue);
}

void TdxSelection::OnLastEndUpdate() {
  // Runs before the notice, so that handlers of Changed find a start cell again. The flag is
  // cleared first, so an update closed during the call does not repeat it.
  if (FSelectedCellsDropped) {
    FSelectedCellsDropped = false;
    SetStartCell(NormalizedStart());
  }
  if (ActiveSelectionChanged()) {
    SetActiveSelectionChanged(false);
    DeferChanged();  // raised once, with whatever else moved during the update
  }
  TdxSimpleSelection::OnLastEndUpdate();
}

void TdxSelection::BeginMultiSelection(TdxCustomPieceTable* APieceTable) {
  BeginMultiSelection(CreateSelectionItem(APieceTable));
}

void TdxSelection::BeginMultiSelection(std::unique_ptr<TdxSelectionItem> AItem) {
  // Each step gets the next number, and items carrying the same number are later treated as one
  // group by ClearSelectionInTable and RemoveIntersectedSelectionItems.
  AItem->SetGeneration(FSelectionGeneration + 1);
  FSelectionGeneration = AItem->Generation();
  AddSelection(std::move(AItem));
}

void TdxSelection::AddSelection(std::unique_ptr<TdxSelectionItem> AItem) {
  if (!AItem) return;
  // Subscribing comes before the item is stored, so bounds it was given earlier raised nothing
  // here; the change of active item below reports it as a whole.
  Subscribe(*AItem);
  FItems.Add(std::move(AItem));
  SetActiveSelectionChanged(true);
  if (!IsUpdateLocked()) NotifyChanged();
}

void TdxSelection::ClearMultiSelection(int32_t AFrom) {
  AFrom = std::max(0, AFrom);
  bool removed = false;
  // Items before AFrom and the active item stay: of five items, AFrom 2 removes those at 3 and 2
  // and leaves 0, 1 and 4.
  for (int32_t i = FItems.Count() - 2; i >= AFrom; --i) {
    FItems.Delete(i);
    removed = true;
  }
  TdxSelectionItem& last = *ActiveSelection();
  last.SetIsSelectionInTable(false);
  last.SetIsCovered(false);
  last.SetGeneration(0);
  FSelectionGeneration = 0;
  if (removed) {
    SetActiveSelectionChanged(true);
    if (!IsUpdateLocked()) NotifyChanged();
  }
}

void TdxSelection::ClearOutdatedItems() {
  bool removed = false;
  // The count is tested again at each step. With three empty items, those at 2 and 1 go and the
  // loop stops, leaving the first.
  for (int32_t i = FItems.Count() - 1; i >= 0 && FItems.Count() > 1; --i)
    if (FItems.Get(i)->Length() == 0) {
      FItems.Delete(i);
      removed = true;
    }
  if (removed) {
    SetActiveSelectionChanged(true);
    if (!IsUpdateLocked()) NotifyChanged();
  }
}

void TdxSelection::ClearSelectionInTable() {
  for (int32_t i = FItems.Count() - 2; i >= 0; --i) {
    const TdxSelectionItem& item = *FItems.Get(i);
    // Table rows selected in earlier steps carry another generation and are kept.
    if (item.IsSelectionInTable() && item.Generation() == FSelectionGeneration) FItems.Delete(i);
  }
}

void TdxSelection::Delete(int32_t AIndex) {
  FItems.Get(AIndex);  // an index outside the items raises before anything changes
  BeginUpdate();
  RemoveAt(AIndex);
  SetIsSelectionChanged(true);
  EndUpdate();
}

void TdxSelection::Unselect(int32_t AStart, int32_t AEnd) {
  const int32_t start = std::min(AStart, AEnd);
  const int32_t end = std::max(AStart, AEnd);
  BeginUpdate();
  // Runs backwards, so removals do not disturb the indexes ahead and a tail added at the end is
  // not visited. Taking out 5 to 10, an item 3 to 12 becomes 3 to 5 with a tail 10 to 12, 3 to 7
  // becomes 3 to 5, and 8 to 12 becomes 10 to 12.
  for (int32_t i = FItems.Count() - 1; i >= 0; --i) {
    TdxSelectionItem& item = *FItems.Get(i);
    const int32_t itemStart = item.NormalizedStart();
    const int32_t itemEnd = item.NormalizedEnd();
    if (itemStart >= start && itemEnd <= end) {
      if (FItems.Count() > 1) {
        RemoveAt(i);
      } else {
        item.SetStart(start);  // the last item cannot go: it becomes a caret where the range was
        item.SetEnd(start);
      }
    } else if (itemStart < start && itemEnd > end) {
      // Both bounds are set because the item may be reversed: from start 12 and end 3 this gives 3
      // to 3, then 3 to 5. The part left over always runs forwards.
      item.SetStart(itemStart);
      item.SetEnd(start);
      std::unique_ptr<TdxSelectionItem> tail = CreateSelectionItem(item.PieceTable());
      // The tail stays in the step of the item it was cut from, so the two are still removed
      // together.
      tail->SetGeneration(item.Generation());
      tail->SetStart(end);
      tail->SetEnd(itemEnd);
      AddSelection(std::move(tail));
    } else if (itemStart < start && itemEnd > start) {
      item.SetStart(itemStart);
      item.SetEnd(start);
    } else if (itemStart >= start && itemStart < end && itemEnd > end) {
      item.SetEnd(itemEnd);
      item.SetStart(end);
    }
  }
  EndUpdate();
}

// Old ranges 0 to 5 and 10 to 15 of one step both go when a new range 3 to 8 overlaps the first. A
// new range 5 to 8 only touches 0 to 5 and removes neither.
void TdxSelection::RemoveIntersectedSelectionItems(int32_t ANewCount) {
  const int32_t firstNew = std::max(0, FItems.Count() - ANewCount);
  std::vector<int32_t> generations;
  for (int32_t i = 0; i < firstNew; ++i) {
    const TdxSelectionItem& old = *FItems.Get(i);
    for (int32_t j = firstNew; j < FItems.Count(); ++j) {
      const TdxSelectionItem& item = *FItems.Get(j);
      const bool endInside =
          old.NormalizedStart() < item.NormalizedEnd() && item.NormalizedEnd() < old.NormalizedEnd();
      const bool startInside =
          old.NormalizedStart() < item.NormalizedStart() && item.NormalizedStart() < old.NormalizedEnd();
      // Covers equal ranges and old ones that share a bound with the new item, which the strict
      // tests above can miss.
      const bool within =
          old.NormalizedStart() >= item.NormalizedStart() && old.NormalizedEnd() <= item.NormalizedEnd();
      if (endInside || startInside || within) {
        generations.push_back(old.Generation());
        break;
      }
    }
  }
  // Deletion waits until all overlaps are known, as it would shift the index where the new items
  // begin.
  for (int32_t i = firstNew - 1; i >= 0; --i)
    if (std::find(generations.begin(), generations.end(), FItems.Get(i)->Generation()) != generations.end())
      FItems.Delete(i);
}

namespace detail_Selection {
// Looks at the active item alone. Null means no single run is meant, and since a dynamic_cast of
// null gives null, both queries below then answer false.
const TdxRunBase* SingleRunAt(const TdxSelection& ASelection) {
  if (ASelection.Length() != 1) return nullptr;
  const TdxDocumentModelPosition& start = ASelection.ActiveSelection()->Interval().NormalizedStart();
  const TdxRunCollection* runs = ASelection.PieceTable()->Runs();
  if (start.RunIndex() < 0 || start.RunIndex() >= runs->Count()) return nullptr;
  return runs->GetItem(start.RunIndex());
}
}  // namespace detail_Selection

bool TdxSelection::IsFloatingObjectSelected() const {
  return dynamic_cast<const TdxFloatingObjectAnchorRun*>(detail_Selection::SingleRunAt(*this)) != nullptr;
}

bool TdxSelection::IsInlinePictureSelected() const {
  return dynamic_cast<const TdxInlinePictureRun*>(detail_Selection::SingleRunAt(*this)) != nullptr;
}

TdxSelectionRangeCollection TdxSelection::GetSortedSelectionCollection() const {
  TdxSelectionRangeCollection result;
  for (int32_t i = 0; i < FItems.Count(); ++i)
    result.push_back(TdxSelectionRange{FItems.Get(i)->NormalizedStart(), FItems.Get(i)->Length()});
  TdxSelectionRangeComparer::Sort(result);
  return result;
}

std::vector<TdxParagraphBase*> TdxSelection::GetSelectedParagraphs() const {
  std::vector<TdxParagraphBase*> result;
  for (int32_t i = 0; i < FItems.Count(); ++i) {
    const TdxSelectionItem& item = *FItems.Get(i);
    for (int32_t p = item.GetStartParagraphIndex(); p <= item.GetEndParagraphIndex(); ++p)
      result.push_back(PieceTable()->Paragraphs()->GetItemBase(p));
  }
  return result;
}

template <typename TNotify>
void TdxSelection::ForEachItem(TdxCustomPieceTable* APieceTable, TNotify ANotify) {
  // Notices about another piece table are dropped, as its indexes mean nothing to these items.
  if (APieceTable != PieceTable()) return;
  for (int32_t i = 0; i < FItems.Count(); ++i) ANotify(*FItems.Get(i));
}

void TdxSelection::OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                       int32_t AParagraphIndex, int32_t ARunIndex, const TdxTableCell* ACell,
                                       bool AIsParagraphMerged, int32_t AActualParagraphIndex,
                                       int32_t AHistoryNotificationId) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnParagraphInserted(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, ACell,
                              AIsParagraphMerged, AActualParagraphIndex, AHistoryNotificationId);
  });
}

void TdxSelection::OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                      int32_t AParagraphIndex, int32_t ARunIndex,
                                      int32_t AHistoryNotificationId) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnParagraphRemoved(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxSelection::OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                     int32_t AParagraphIndex, int32_t ARunIndex,
                                     int32_t AHistoryNotificationId) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnParagraphMerged(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxSelection::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                 int32_t ANewRunIndex, int32_t ALength, int32_t AHistoryNotificationId) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnRunInserted(APieceTable, AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxSelection::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                                int32_t ALength, int32_t AHistoryNotificationId) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxSelection::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                              int32_t ASplitOffset) {
  // Inside the bracket the run indexes held by the items may be stale; OnEndMultipleRunSplit
  // brings them up to date in one pass.
  if (FMultipleRunSplitDepth > 0) return;
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnRunSplit(APieceTable, AParagraphIndex, ARunIndex, ASplitOffset);
  });
}

void TdxSelection::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                               int32_t AJoinedRunIndex, int32_t ASplitOffset, int32_t ATailRunLength) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnRunJoined(APieceTable, AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

void TdxSelection::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                               int32_t ADeltaRunLength) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnRunMerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}

void TdxSelection::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                                 int32_t ADeltaRunLength) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) {
    AItem.OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}

void TdxSelection::OnFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) { AItem.OnFieldRemoved(APieceTable, AFieldIndex); });
}

void TdxSelection::OnFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) {
  ForEachItem(APieceTable, [&](TdxSelectionItem& AItem) { AItem.OnFieldInserted(APieceTable, AFieldIndex); });
}

void TdxSelection::OnBeginMultipleRunSplit(TdxCustomPieceTable* APieceTable) {
  if (APieceTable == PieceTable()) ++FMultipleRunSplitDepth;
}

void TdxSelection::OnEndMultipleRunSplit(TdxCustomPieceTable* APieceTable) {
  if (APieceTable != PieceTable() || FMultipleRunSplitDepth == 0) return;
  // Brackets may nest, and only the last end recomputes. UpdatePositions does not go through
  // SetStart or SetEnd, so the table cells are not marked outdated.
  if (--FMultipleRunSplitDepth == 0)
    for (int32_t i = 0; i < FItems.Count(); ++i) FItems.Get(i)->UpdatePositions();
}

TdxEmptySelection::TdxEmptySelection(TdxCustomPieceTable* APieceTable) : TdxSelection(APieceTable) {
  // By now the virtual call reaches this class, so the plain item made by the base constructor is
  // replaced with a TdxEmptySelectionItem.
  ResetItems();
}
