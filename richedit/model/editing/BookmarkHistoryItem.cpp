/*
 * Applies and reverts changes to bookmarks and range permissions as history steps, and puts back
 * bounds that lay in deleted runs. For bookmarks, the one object travels between the step and the
 * collection, so a raw pointer to it still identifies it after undo and redo. Permissions are
 * re-added as clones instead, so they are found again by property index and bounds, not by
 * address. Deleting runs relies on both: bounds are collected beforehand, permission keys are
 * taken once the runs are gone, and undo matches those keys before the saved bounds are written
 * back.
 */
#include "richedit/model/editing/BookmarkHistoryItem.h"

#include <algorithm>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"

TdxBookmarkBaseHistoryItem::TdxBookmarkBaseHistoryItem(TdxPieceTable* APieceTable)
    : TdxRichEditHistoryItem(APieceTable) {}

TdxPieceTable* TdxBookmarkBaseHistoryItem::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
}

TdxDocumentModel* TdxBookmarkBaseHistoryItem::DocumentModel() const { return PieceTable()->DocumentModel(); }

// Bookmark deletion

void TdxDeleteBookmarkBaseHistoryItem::RedoCore() {
  // Typing after this step starts a run of its own, so that its undo step comes after this one.
  DocumentModel()->ResetMerging();
  TdxBookmarkBaseCollection& collection = GetCollection();
  // Found by address once a redo has run, since other steps may have shifted the item; on the
  // first run, or when it is not found, the stored index stands.
  const int32_t index = FDeletedItem != nullptr ? collection.IndexOf(FDeletedItem) : -1;
  if (index >= 0) FDeletedBookmarkIndex = index;
  FDeletedBookmark = collection.Delete(FDeletedBookmarkIndex, false);
  FDeletedItem = FDeletedBookmark.get();
}

void TdxDeleteBookmarkBaseHistoryItem::UndoCore() {
  DocumentModel()->ResetMerging();
  // Back at the index it had, among items of the same bounds in the order they had; where the
  // items have moved since so that the index is out of order, at the place its bounds sort to.
  TdxBookmarkBaseCollection& collection = GetCollection();
  // Refers to the object rather than the owning pointer, so the comparisons below read it before
  // ownership moves to the collection.
  const TdxDocumentInterval& item = *FDeletedBookmark;
  // Equal bounds count as ordered both ways, so an item among twins may return to its exact index.
  // With neighbours starting at 3 and 8, an item starting at 10 does not fit between them and goes
  // through the sorted Add.
  const auto before = [](const TdxDocumentInterval& A, const TdxDocumentInterval& B) {
    return A.Start() < B.Start() || (A.Start() == B.Start() && A.End() <= B.End());
  };
  const int32_t index = FDeletedBookmarkIndex;
  const bool fits = index >= 0 && index <= collection.Count() &&
                    (index == 0 || before(*collection.GetItem(index - 1), item)) &&
                    (index == collection.Count() || before(item, *collection.GetItem(index)));
  if (fits)
    collection.Insert(index, std::move(FDeletedBookmark));
  else
    collection.Add(std::move(FDeletedBookmark));
}

TdxBookmarkBaseCollection& TdxDeleteBookmarkHistoryItem::GetCollection() const {
  return *PieceTable()->Bookmarks();
}

// Interval insertion

int32_t TdxInsertDocumentIntervalHistoryItem::ClampedStart() const {
  return std::min(FPosition, PieceTable()->DocumentEndLogPosition());
}

int32_t TdxInsertDocumentIntervalHistoryItem::ClampedEnd() const {
  // Added in 64 bits because a very large length would overflow: position 10 with length
  // 2147483647 gives 2147483657, which is then cut to the document end.
  const int64_t end = static_cast<int64_t>(FPosition) + FLength;
  return static_cast<int32_t>(std::min<int64_t>(end, PieceTable()->DocumentEndLogPosition()));
}

// The bookmark is built only here. A later redo calls RedoCore alone and inserts the same object
// that undo took back, so pointers held by other steps still match.
void TdxInsertBookmarkBaseHistoryItem::Execute() {
  PrepareBookmark();
  RedoCore();
}

void TdxInsertBookmarkBaseHistoryItem::PrepareBookmark() {
  std::unique_ptr<TdxBookmarkBase> bookmark = NewBookmark(ClampedStart(), ClampedEnd());
  if (Length() == 0) bookmark->SetCanExpand(false);
  FBookmark = std::move(bookmark);
}

void TdxInsertBookmarkBaseHistoryItem::RedoCore() {
  DocumentModel()->ResetMerging();
  // Taken before the move below, which leaves FBookmark null; undo needs the address to find the
  // item.
  FInserted = FBookmark.get();
  SetIndexToInsert(GetCollection().Add(std::move(FBookmark)));
}

void TdxInsertBookmarkBaseHistoryItem::UndoCore() {
  DocumentModel()->ResetMerging();
  // Found by identity: a later sorted insert may have moved it from the index it got.
  TdxBookmarkBaseCollection& collection = GetCollection();
  const int32_t index = collection.IndexOf(FInserted);
  FBookmark = collection.Delete(index >= 0 ? index : IndexToInsert(), false);
}

std::unique_ptr<TdxBookmarkBase> TdxInsertBookmarkHistoryItem::NewBookmark(int32_t AStart, int32_t AEnd) {
  auto bookmark = std::make_unique<TdxBookmark>(PieceTable(), AStart, AEnd, FForceUpdateInterval);
  bookmark->SetName(FBookmarkName);
  return bookmark;
}

TdxBookmarkBaseCollection& TdxInsertBookmarkHistoryItem::GetCollection() const {
  return *PieceTable()->Bookmarks();
}

// Range permissions

namespace {
// A null interval is passed on as run -1 for both ends.
void ApplyPermissionChanges(TdxPieceTable& APieceTable, const TdxRunInfo* AInterval) {
  using A = TdxDocumentModelChangeAction;
  const int32_t startRun = AInterval ? AInterval->NormalizedStart().RunIndex() : -1;
  const int32_t endRun = AInterval ? AInterval->NormalizedEnd().RunIndex() : -1;
  APieceTable.ApplyChangesCore({A::Redraw, A::ResetSecondaryLayout, A::RaiseContentChanged}, startRun,
                               endRun);
}
}  // namespace

// Works in two ways. With no saved result it saves clones of the ranges with this property index
// and runs Change(); after an undo that saved ranges, it puts those back without computing the
// change again.
void TdxChangeRangePermissionHistoryItem::RedoCore() {
  DocumentModel()->ResetMerging();
  const TdxRangePermissionCollection& permissions = *PieceTable()->RangePermissions();
  FPreviousRanges.clear();
  for (int32_t i = 0; i < permissions.Count(); ++i)
    if (permissions.GetItem(i)->Properties().Index() == IndexToInsert())
      FPreviousRanges.push_back(permissions.GetItem(i)->Clone());
  // Also empty after undoing a change that left no ranges, such as removing the only one; the
  // change is then simply computed anew.
  if (FChangedRanges.empty()) {
    std::unique_ptr<TdxRunInfo> interval = Change();
    ApplyPermissionChanges(*PieceTable(), interval.get());
    return;
  }
  TdxPieceTable& pieceTable = *PieceTable();
  pieceTable.ExtractMergedRanges(IndexToInsert());
  for (const std::unique_ptr<TdxRangePermission>& permission : FChangedRanges)
    pieceTable.RangePermissions()->Add(permission->Clone());
  // Must precede the clear, because the interval belongs to the first saved range.
  ApplyPermissionChanges(pieceTable, &FChangedRanges.front()->Interval());
  FChangedRanges.clear();
}

void TdxChangeRangePermissionHistoryItem::UndoCore() {
  DocumentModel()->ResetMerging();
  TdxPieceTable& pieceTable = *PieceTable();
  std::unique_ptr<TdxRangePermissionMergedCollection> current =
      pieceTable.ExtractMergedRanges(IndexToInsert());
  // Cloned because current, which owns the range, is released before the interval is used at the
  // end.
  std::unique_ptr<TdxRunInfo> interval =
      current->Count() > 0 ? current->GetItem(0)->Interval().Clone() : nullptr;
  FChangedRanges.clear();
  for (int32_t i = 0; i < current->Count(); ++i) FChangedRanges.push_back(current->GetItem(i)->Clone());
  current.reset();
  for (const std::unique_ptr<TdxRangePermission>& permission : FPreviousRanges)
    pieceTable.RangePermissions()->Add(permission->Clone());
  ApplyPermissionChanges(pieceTable, interval.get());
}

std::unique_ptr<TdxRunInfo> TdxInsertRangePermissionHistoryItem::Change() {
  return PieceTable()->ApplyDocumentPermissionCore(ClampedStart(), ClampedEnd(), IndexToInsert());
}

std::unique_ptr<TdxRunInfo> TdxRemoveRangePermissionHistoryItem::Change() {
  return PieceTable()->RemoveDocumentPermissionCore(ClampedStart(), ClampedEnd(), IndexToInsert());
}

void TdxDeleteRangePermissionHistoryItem::RedoCore() {
  DocumentModel()->ResetMerging();
  TdxRangePermissionCollection& permissions = *PieceTable()->RangePermissions();
  const TdxRangePermission& kept = *FDeletedRangePermission;
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    const TdxRangePermission* permission = permissions.GetItem(i);
    // Compared by value, since undo inserts a clone with another address. Only the first match
    // goes, so a duplicate with the same bounds stays.
    if (permission->Properties().Index() == kept.Properties().Index() &&
        permission->NormalizedStart() == kept.NormalizedStart() &&
        permission->NormalizedEnd() == kept.NormalizedEnd()) {
      permissions.Delete(i, true);
      break;
    }
  }
  ApplyPermissionChanges(*PieceTable(), &kept.Interval());
}

void TdxDeleteRangePermissionHistoryItem::UndoCore() {
  DocumentModel()->ResetMerging();
  // A clone goes in, so the step keeps its own copy for the next redo to compare with.
  PieceTable()->RangePermissions()->Add(FDeletedRangePermission->Clone());
  ApplyPermissionChanges(*PieceTable(), &FDeletedRangePermission->Interval());
}

// Deleted runs

namespace {
void RestoreAffectedIntervals(TdxBookmarkBaseCollection& ACollection,
                              const std::vector<TdxBookmarkInfo>& AInfos) {
  if (AInfos.empty()) return;
  // The bounds are set directly.
  ACollection.SettleDeferredEditShifts();
  for (const TdxBookmarkInfo& info : AInfos) {
    // Null where undo found no permission for a saved key; that entry is skipped.
    if (!info.Bookmark) continue;
    if (info.StartPosition.IsValidPosition()) info.Bookmark->SetStartCore(info.StartPosition);
    if (info.EndPosition.IsValidPosition()) info.Bookmark->SetEndCore(info.EndPosition);
  }
  // A restored bound may put its item before or behind another of the same start.
  ACollection.EndDirectBoundChanges();
}
}  // namespace

void TdxTextRunsDeletedHistoryItem::RedoCore() {
  // Runs first, so that the keys hold the bounds as they stand after the deletion, which is the
  // state undo will meet.
  TdxSimpleTextRunsDeletedHistoryItem::RedoCore();
  FPermissionKeys.clear();
  for (const TdxBookmarkInfo& info : FAffectedRangePermissions) {
    const auto* permission = static_cast<const TdxRangePermission*>(info.Bookmark);
    FPermissionKeys.push_back({permission->Properties().Index(), permission->Start(), permission->End()});
  }
}

void TdxTextRunsDeletedHistoryItem::UndoCore() {
  const TdxRangePermissionCollection& permissions =
      *static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable())->RangePermissions();
  // Permissions can collapse to equal keys when their text is deleted. Marking matches as taken
  // gives two entries with key (3, 10, 10) two different permissions instead of the same one
  // twice.
  std::vector<bool> taken(static_cast<size_t>(permissions.Count()), false);
  for (size_t k = 0; k < FAffectedRangePermissions.size() && k < FPermissionKeys.size(); ++k) {
    const TPermissionKey& key = FPermissionKeys[k];
    FAffectedRangePermissions[k].Bookmark = nullptr;
    for (int32_t i = 0; i < permissions.Count(); ++i) {
      TdxRangePermission* permission = permissions.GetItem(i);
      if (taken[static_cast<size_t>(i)] || permission->Properties().Index() != key.PropertiesIndex ||
          permission->Start() != key.Start || permission->End() != key.End)
        continue;
      taken[static_cast<size_t>(i)] = true;
      FAffectedRangePermissions[k].Bookmark = permission;
      break;
    }
  }
  // Has to follow the matching: bringing the runs back shifts the bounds, and the keys would no
  // longer agree.
  TdxSimpleTextRunsDeletedHistoryItem::UndoCore();
}

void TdxTextRunsDeletedHistoryItem::BeforeRedo() {
  auto* pieceTable = static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
  // The range is inclusive: three runs deleted from run 4 give 4..6.
  const int32_t lastRun = RunIndex() + DeletedRunCount() - 1;
  pieceTable->Bookmarks()->CollectBoundsInRuns(RunIndex(), lastRun, FAffectedBookmarks);
  pieceTable->RangePermissions()->CollectBoundsInRuns(RunIndex(), lastRun, FAffectedRangePermissions);
}

// The saved positions carry run indices from before the deletion, so they are valid only once the
// runs are back.
void TdxTextRunsDeletedHistoryItem::AfterUndo() {
  auto* pieceTable = static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
  RestoreAffectedIntervals(*pieceTable->Bookmarks(), FAffectedBookmarks);
  RestoreAffectedIntervals(*pieceTable->RangePermissions(), FAffectedRangePermissions);
}
