/*
 * Keeps the merged ranges of a sheet in an owning list, with a by-row index and a separate list of
 * tall ranges beside it for fast lookup by cell or area. Public edits (AddArea, Delete,
 * ChangeArea) record an undo command and then go through AddCore, DeleteCore or SetAreaCore, which
 * update list, count and index together and end in Changed. Changed drops the lookup caches, so a
 * cached range does not outlive an edit. Undo and redo call the Core methods directly through
 * Exchange, which finds a range by its exact area and records nothing.
 */
#include "spreadsheet/model/SpreadSheetMergedCellList.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewMergeCellStyleHelper.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

namespace {

// Ranges taller than this are kept out of the row index.
constexpr int32_t kMaxIndexedRows = 256;

// A single cell is not a merge: {2,5,2,5} is refused, {2,5,3,5} is accepted. ChangeArea relies on
// this to drop a range that has shrunk to one cell.
bool IsMergeableArea(const TRect& AArea) {
  return dxSpreadSheetIsValidArea(AArea) && (AArea.Left != AArea.Right || AArea.Top != AArea.Bottom);
}

// The difference is one less than the row count: rows 0 to 255 give 255 and are indexed, rows 0 to
// 256 give 256 and count as tall.
bool IsTall(const TRect& AArea) { return AArea.Bottom - AArea.Top >= kMaxIndexedRows; }

}  // namespace

// --- TdxSpreadSheetMergedCell ------------------------------------------------------------------

TdxSpreadSheetTableView* TdxSpreadSheetMergedCell::View() const { return FOwner->View(); }

TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCell::Next() const {
  // The stored list position makes stepping constant time, where GetItem walks from the start.
  auto it = std::next(FPosition);
  return it == FOwner->FItems.end() ? nullptr : it->get();
}

TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCell::Prev() const {
  if (FPosition == FOwner->FItems.begin()) return nullptr;
  return std::prev(FPosition)->get();
}

// The top-left cell of the range; null without a view.
TdxSpreadSheetCell* TdxSpreadSheetMergedCell::ActiveCell() const {
  return View() != nullptr ? View()->GetCell(FArea.Top, FArea.Left) : nullptr;
}

bool TdxSpreadSheetMergedCell::Intersects(const TRect& AArea) const {
  TRect overlap;
  return dxSpreadSheetIntersects(FArea, AArea, overlap);
}

// --- TdxSpreadSheetMergedCellList --------------------------------------------------------------

TdxSpreadSheetMergedCellList::TdxSpreadSheetMergedCellList(TdxSpreadSheetTableView* AView) : FView(AView) {}

TdxSpreadSheetMergedCellList::~TdxSpreadSheetMergedCellList() {
  FIsDeleting = true;
  // Both indexes hold plain pointers to cells that FItems owns, so they are emptied before the
  // cells are freed.
  FRows.clear();
  FTallCells.clear();
  FItems.clear();
}

// Walks the list, so the cost grows with the index; an index out of range gives null.
TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FCount) return nullptr;
  auto it = FItems.begin();
  std::advance(it, AIndex);
  return it->get();
}

TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::Add(const TRect& AArea) {
  return AddArea(AArea, true);
}

// Differs from Add only in skipping the style helper; overlapped ranges are still removed and the
// change is still recorded.
TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::AddMoved(const TRect& AArea) {
  return AddArea(AArea, false);
}

// Returns null, with nothing changed or recorded, when the area cannot be merged. Otherwise the
// removal of overlapped ranges, the new range and the style work share one history action and one
// update bracket.
TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::AddArea(const TRect& AArea, bool AJoinCells) {
  if (!IsMergeableArea(AArea)) return nullptr;
  TdxSpreadSheetMergedCell* result = nullptr;
  TdxSpreadSheetHistory* history = FView->GetHistory();
  // While the sheet is being read or undo/redo runs, the range is added as given: no other range
  // is removed and no cell styles are recalculated.
  const bool replaying = FView->IsReading() || FView->IsUndoRedoInProgress();
  // The update bracket closes inside the undo action, so that what applying the changes
  // records belongs to the merge's step.
  dxSpreadSheetHistoryActionBracket(
      history != nullptr && history->CanAddCommand() ? history : nullptr,
      &dxHistoryActionFactory<TdxSpreadSheetHistoryMergeCellsAction>, [&] {
        FView->BeginUpdate();
        platform::TryFinally(
            [&] {
              // Must come before AddCore: the new range meets AArea too and would be deleted along
              // with the old ones.
              if (!replaying) DeleteItemsInArea(AArea, false);
              result = AddCore(AArea);
              // Records the area as stored, after normalizing and clamping, not AArea. Undo looks
              // the range up by exact equality and would miss it if the two differed.
              RecordChange(cxInvalidRect, result->Area());
              const bool readingFromClipboard =
                  FView->SpreadSheet() != nullptr &&
                  FView->SpreadSheet()->State().Contains(TdxSpreadSheetState::sssReadingFromClipboard);
              if (AJoinCells && !replaying && !readingFromClipboard)
                TdxSpreadSheetTableViewMergeCellStyleHelper::Calculate(result, false);
            },
            [&] { FView->EndUpdate(); });
      });
  return result;
}

// Raises an error for text that is not an A1 area; text that parses to an area Add refuses gives
// null instead.
TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::Add(const String& AArea) {
  TRect area;
  if (!dxSpreadSheetTryParseA1Area(AArea, area))
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidCellReference), {AArea}));
  return Add(area);
}

TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::AddCore(const TRect& AArea) {
  auto& item = FItems.emplace_back(std::unique_ptr<TdxSpreadSheetMergedCell>(
      new TdxSpreadSheetMergedCell(this, dxSpreadSheetNormalizeAndClampArea(AArea))));
  // The range keeps its own list position, which Next, Prev and DeleteCore use without searching.
  // It has to be set before the range is handed out.
  item->FPosition = std::prev(FItems.end());
  ++FCount;
  IndexAdd(item.get());
  Changed();
  return item.get();
}

// Ignores null and ranges of another list. The area is recorded first because DeleteCore frees the
// range; ACell must not be used afterwards.
void TdxSpreadSheetMergedCellList::Delete(TdxSpreadSheetMergedCell* ACell) {
  if (ACell == nullptr || ACell->FOwner != this) return;
  RecordChange(ACell->Area(), cxInvalidRect);
  DeleteCore(ACell);
}

void TdxSpreadSheetMergedCellList::DeleteCore(TdxSpreadSheetMergedCell* ACell) {
  // The index entries are found through the range's area, so they have to go before the erase
  // destroys it.
  IndexRemove(ACell);
  --FCount;
  FItems.erase(ACell->FPosition);
  Changed();
}

void TdxSpreadSheetMergedCellList::Clear() {
  // Silences the layout change of each single Delete; the flag is lowered again before the last
  // Changed, which then reports one change for the whole clearing. Each Delete still records its
  // own undo command.
  FIsDeleting = true;
  platform::TryFinally(
      [&] {
        while (!FItems.empty()) Delete(FItems.back().get());
      },
      [&] {
        FRows.clear();
        FTallCells.clear();
        FCount = static_cast<int32_t>(FItems.size());
        FIsDeleting = false;
        Changed();
      });
}

void TdxSpreadSheetMergedCellList::DeleteItemsInArea(const TRect& AArea, bool AEnclosedItemsOnly) {
  std::vector<TdxSpreadSheetMergedCell*> cells;
  // Works on a copy of the matches, since deleting while EnumCells walks the list would invalidate
  // its iterator.
  Extract(AArea, cells);
  if (AEnclosedItemsOnly)
    std::erase_if(cells, [&](TdxSpreadSheetMergedCell* ACell) {
      // Keeps ranges that stick out of the area. With the area {0,0,2,2}, the range {2,2,3,3}
      // meets it but survives, as its right edge 3 is beyond 2; without the flag it would be
      // deleted.
      const TRect& r = ACell->Area();
      return r.Left < AArea.Left || r.Top < AArea.Top || r.Right > AArea.Right || r.Bottom > AArea.Bottom;
    });
  if (cells.empty()) return;
  FView->BeginUpdate();
  platform::TryFinally(
      [&] {
        for (auto it = cells.rbegin(); it != cells.rend(); ++it) Delete(*it);
      },
      [&] { FView->EndUpdate(); });
}

// Moves or resizes a range in place, so the object and its list position stay. An area that cannot
// be merged deletes the range, leaving ACell dangling; an unchanged area records nothing.
void TdxSpreadSheetMergedCellList::ChangeArea(TdxSpreadSheetMergedCell* ACell, const TRect& AArea) {
  if (ACell == nullptr || ACell->FOwner != this) return;
  if (!IsMergeableArea(AArea)) {
    Delete(ACell);
    return;
  }
  const TRect area = dxSpreadSheetNormalizeAndClampArea(AArea);
  if (area == ACell->Area()) return;
  RecordChange(ACell->Area(), area);
  SetAreaCore(ACell, area);
}

void TdxSpreadSheetMergedCellList::SetAreaCore(TdxSpreadSheetMergedCell* ACell, const TRect& AArea) {
  // Has to run while FArea still holds the old area: IndexRemove derives the rows, and whether the
  // range is tall, from it. Otherwise stale pointers would stay in the old rows.
  IndexRemove(ACell);
  ACell->FArea = dxSpreadSheetNormalizeAndClampArea(AArea);
  IndexAdd(ACell);
  Changed();
}

// Exact match by a walk over the list; a range that merely overlaps is not found.
TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::FindByArea(const TRect& AArea) const {
  for (const auto& item : FItems)
    if (item->Area() == AArea) return item.get();
  return nullptr;
}

void TdxSpreadSheetMergedCellList::IndexAdd(TdxSpreadSheetMergedCell* ACell) {
  const TRect& r = ACell->Area();
  if (IsTall(r)) {
    FTallCells.push_back(ACell);
    return;
  }
  // A range is entered under every row it covers, so a lookup by row needs one search; the height
  // limit bounds the number of entries per range.
  for (int32_t row = r.Top; row <= r.Bottom; ++row) FRows[row].push_back(ACell);
}

void TdxSpreadSheetMergedCellList::IndexRemove(TdxSpreadSheetMergedCell* ACell) {
  const TRect& r = ACell->Area();
  if (IsTall(r)) {
    std::erase(FTallCells, ACell);
    return;
  }
  for (int32_t row = r.Top; row <= r.Bottom; ++row) {
    auto it = FRows.find(row);
    if (it == FRows.end()) continue;
    std::erase(it->second, ACell);
    // Emptied rows are dropped, so the index holds only rows that some range covers.
    if (it->second.empty()) FRows.erase(it);
  }
}

void TdxSpreadSheetMergedCellList::RecordChange(const TRect& AOldArea, const TRect& ANewArea) {
  TdxSpreadSheetHistory* history = FView->GetHistory();
  if (history != nullptr && history->CanAddCommand())
    history->AddCommand(std::make_unique<TdxSpreadSheetHistoryMergeCellsCommand>(FView, AOldArea, ANewArea));
}

void TdxSpreadSheetMergedCellList::Changed() {
  // Comes before the early return because the cached pointer may belong to a range just freed,
  // also during Clear.
  ResetCaches();
  if (FIsDeleting) return;
  // The used area is that of the cells: a merged area changes the layout alone.
  FView->AddChanges({TdxSpreadSheetChange::sscLayout});
}

void TdxSpreadSheetMergedCellList::ResetCaches() {
  FCachedCell = nullptr;
  // No lookup can match this point, as FindCell turns negative coordinates away first.
  FCachedPoint = TPoint{-1, -1};
  FCachedSourceArea = cxInvalidRect;
  FCachedExpandedArea = cxInvalidRect;
}

TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::FindCell(int32_t ARow, int32_t AColumn) {
  if (ARow < 0 || AColumn < 0 || FCount == 0) return nullptr;
  // Remembers misses too: the same point asked again returns the cached null without a search.
  if (FCachedPoint == TPoint{AColumn, ARow}) return FCachedCell;
  // Neighbouring cells of the last range found are answered here. After a hit at row 1, column 1
  // in {1,1,3,4}, a query for row 4, column 3 needs no search.
  if (FCachedCell != nullptr && FCachedCell->Contains(ARow, AColumn)) return FCachedCell;
  TdxSpreadSheetMergedCell* result = nullptr;
  // The row is already settled by the index, so only columns are compared; tall ranges are not in
  // it and are tried next.
  auto it = FRows.find(ARow);
  if (it != FRows.end())
    for (TdxSpreadSheetMergedCell* cell : it->second)
      if (AColumn >= cell->Area().Left && AColumn <= cell->Area().Right) {
        result = cell;
        break;
      }
  if (result == nullptr)
    for (TdxSpreadSheetMergedCell* cell : FTallCells)
      if (cell->Contains(ARow, AColumn)) {
        result = cell;
        break;
      }
  FCachedPoint = TPoint{AColumn, ARow};
  FCachedCell = result;
  return result;
}

TRect TdxSpreadSheetMergedCellList::ExpandArea(int32_t AColumn, int32_t ARow) {
  if (TdxSpreadSheetMergedCell* cell = FindCell(ARow, AColumn)) return cell->Area();
  return TRect{AColumn, ARow, AColumn, ARow};
}

TRect TdxSpreadSheetMergedCellList::ExpandArea(const TRect& AArea) {
  if (AArea.Left < 0 || AArea.Top < 0 || FCount == 0) return AArea;
  if (AArea == FCachedSourceArea) return FCachedExpandedArea;
  // Every range the area meets is joined, pass after pass, until the area stops growing: a
  // selection never ends inside a merged range.
  TRect result = AArea;
  std::vector<TdxSpreadSheetMergedCell*> cells;
  // Growing can reach further ranges. From {0,0,1,0}, the range {1,0,2,1} gives {0,0,2,1}; that
  // now meets {0,1,0,3}, giving {0,0,2,3}; the next pass adds nothing and ends the loop.
  for (;;) {
    TRect grown = result;
    Extract(result, cells);
    for (TdxSpreadSheetMergedCell* cell : cells) {
      const TRect& r = cell->Area();
      grown = TRect{std::min(grown.Left, r.Left), std::min(grown.Top, r.Top), std::max(grown.Right, r.Right),
                    std::max(grown.Bottom, r.Bottom)};
    }
    if (grown == result) break;
    result = grown;
  }
  FCachedSourceArea = AArea;
  FCachedExpandedArea = result;
  return result;
}

bool TdxSpreadSheetMergedCellList::HasItemsInArea(const TRect& AArea) const {
  bool found = false;
  EnumCells(AArea, [&](TdxSpreadSheetMergedCell*) { found = true; });
  return found;
}

void TdxSpreadSheetMergedCellList::Extract(const TRect& AArea,
                                           std::vector<TdxSpreadSheetMergedCell*>& ADest) const {
  ADest.clear();
  EnumCells(AArea, [&](TdxSpreadSheetMergedCell* ACell) { ADest.push_back(ACell); });
}

void TdxSpreadSheetMergedCellList::EnumCells(const TdxSpreadSheetMergedCellEnumProc& AProc) const {
  for (const auto& item : FItems) AProc(item.get());
}

// Calls AProc once for each range meeting the area, in list order. AProc must not add or delete
// ranges, as the list is being walked; use Extract first for that.
void TdxSpreadSheetMergedCellList::EnumCells(const TRect& AArea,
                                             const TdxSpreadSheetMergedCellEnumProc& AProc) const {
  if (!dxSpreadSheetIsValidArea(AArea) || FCount == 0) return;
  // Small areas go through the row index; the answer is given in the order of the list.
  std::vector<TdxSpreadSheetMergedCell*> found;
  // Compares the height with the number of ranges to choose the way. With 5 ranges, rows 10 to 12
  // (height 2) use the index; with 2 ranges the list is walked directly and found stays empty.
  const int64_t height = static_cast<int64_t>(AArea.Bottom) - AArea.Top;
  if (height < FCount) {
    for (auto it = FRows.lower_bound(AArea.Top); it != FRows.end() && it->first <= AArea.Bottom; ++it)
      for (TdxSpreadSheetMergedCell* cell : it->second)
        if (cell->Intersects(AArea)) found.push_back(cell);
    for (TdxSpreadSheetMergedCell* cell : FTallCells)
      if (cell->Intersects(AArea)) found.push_back(cell);
    // Sorted by pointer, which serves two ends: a range met in several rows is reduced to one
    // entry, and the list walk below can use a binary search. That walk then restores list order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (found.empty()) return;
    if (found.size() == 1) {
      AProc(found.front());
      return;
    }
  }
  for (const auto& item : FItems)
    if (item->Intersects(AArea) &&
        (height >= FCount || std::binary_search(found.begin(), found.end(), item.get())))
      AProc(item.get());
}

// --- TdxSpreadSheetHistoryMergeCellsCommand ----------------------------------------------------

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryMergeCellsCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryMergeCellsAction>;
}

// Replaces AFrom by ATo, where an invalid area stands for no range: invalid to valid adds, valid
// to valid changes the area, valid to invalid deletes. If AFrom is no longer in the list, a valid
// ATo is added as a new range at the end.
void TdxSpreadSheetHistoryMergeCellsCommand::Exchange(const TRect& AFrom, const TRect& ATo) {
  TdxSpreadSheetMergedCellList& list = FView->MergedCells();
  TdxSpreadSheetMergedCell* cell = dxSpreadSheetIsValidArea(AFrom) ? list.FindByArea(AFrom) : nullptr;
  if (cell == nullptr) {
    if (dxSpreadSheetIsValidArea(ATo)) list.AddCore(ATo);
  } else if (dxSpreadSheetIsValidArea(ATo)) {
    list.SetAreaCore(cell, ATo);
  } else {
    list.DeleteCore(cell);
  }
}
