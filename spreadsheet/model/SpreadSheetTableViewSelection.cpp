/*
 * Keeps a sheet's selection as a list of inclusive cell rectangles plus one focused cell, with -1
 * for its row and column when there is none. SelectAll, SelectCell, SelectColumns and SelectRows
 * all end in Add, which fits the area to the grid and merged cells, checks protection, lets the
 * view's link refuse the focus and then appends. Compound changes run between BeginUpdate and
 * EndUpdate, so the view hears of them once, when FLockCount returns to zero. Without a view there
 * are no protection, merging or link checks, and nobody is told.
 */
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"

#include <algorithm>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

using SS = TShiftStateItem;

namespace {

bool HasShiftOrCtrl(TShiftState AShift) {
  return AShift.Contains(SS::ssShift) || AShift.Contains(SS::ssCtrl);
}

// Swaps reversed edges and clamps them to the grid: {5, 9, 2, 3} becomes {2, 3, 5, 9}. An area
// wholly outside is not emptied but shrinks to the edge, so {-5, -5, -2, -2} becomes the cell {0,
// 0, 0, 0}.
TRect NormalizedToGrid(const TRect& AArea) {
  auto column = [](int32_t AValue) { return std::clamp(AValue, 0, dxSpreadSheetMaxColumnIndex); };
  auto row = [](int32_t AValue) { return std::clamp(AValue, 0, dxSpreadSheetMaxRowIndex); };
  return TRect{column(std::min(AArea.Left, AArea.Right)), row(std::min(AArea.Top, AArea.Bottom)),
               column(std::max(AArea.Left, AArea.Right)), row(std::max(AArea.Top, AArea.Bottom))};
}

[[noreturn]] void RaiseSelectionCorrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

}  // namespace

TdxSpreadSheetTableViewSelection::TdxSpreadSheetTableViewSelection(TdxSpreadSheetTableView* AView)
    : FItems{TRect{0, 0, 0, 0}}, FView(AView) {}

const TRect& TdxSpreadSheetTableViewSelection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" + platform::IntToStr(AIndex) +
                                                u")");
  return FItems[static_cast<size_t>(AIndex)];
}

// A single area is returned as it is. Otherwise the focus is included: at row 1, column 1 with
// areas {3, 4, 5, 6} and {0, 8, 2, 9} the result is {0, 1, 5, 9}.
TRect TdxSpreadSheetTableViewSelection::Area() const {
  if (FItems.size() == 1) return FItems.front();
  const bool focused = FFocusedRow >= 0 && FFocusedColumn >= 0;
  if (FItems.empty() && !focused) return cxInvalidRect;
  TRect result = focused ? TRect{FFocusedColumn, FFocusedRow, FFocusedColumn, FFocusedRow} : FItems.front();
  for (const TRect& r : FItems)
    result = TRect{std::min(result.Left, r.Left), std::min(result.Top, r.Top),
                   std::max(result.Right, r.Right), std::max(result.Bottom, r.Bottom)};
  return result;
}

TdxSpreadSheetCell* TdxSpreadSheetTableViewSelection::FocusedCell() const {
  if (FView == nullptr || FFocusedRow < 0 || FFocusedColumn < 0) return nullptr;
  return FView->GetCell(FFocusedRow, FFocusedColumn);
}

void TdxSpreadSheetTableViewSelection::SetFocusedCell(TdxSpreadSheetCell* AValue) {
  if (AValue != nullptr) SetFocused(AValue->RowIndex(), AValue->ColumnIndex(), {});
}

TdxSpreadSheetContainer* TdxSpreadSheetTableViewSelection::FocusedContainer() const {
  return FView != nullptr ? FView->FocusedContainer() : nullptr;
}

void TdxSpreadSheetTableViewSelection::SetFocusedContainer(TdxSpreadSheetContainer* AValue) {
  if (FView != nullptr) FView->SetFocusedContainer(AValue);
}

// A surplus call is ignored, so the count cannot drop below zero here. Closing the last bracket
// reports to the view even if nothing changed inside it, so Add has to turn down a forbidden area
// before opening one.
void TdxSpreadSheetTableViewSelection::EndUpdate() {
  if (FLockCount <= 0) return;
  if (--FLockCount == 0) Changed();
}

void TdxSpreadSheetTableViewSelection::Changed() {
  if (FLockCount > 0) return;
  if (FView != nullptr) FView->SelectionChanged();
}

void TdxSpreadSheetTableViewSelection::ItemChanged(TRect& AArea) {
  BeginUpdate();
  platform::TryFinally([&] { AArea = NormalizedToGrid(AArea); }, [&] { EndUpdate(); });
}

bool TdxSpreadSheetTableViewSelection::CanFocusCell(int32_t ARow, int32_t AColumn) const {
  IdxSpreadSheetTableViewLink* link = FView != nullptr ? FView->ViewLink() : nullptr;
  return link == nullptr || link->CanFocusCell(ARow, AColumn);
}

void TdxSpreadSheetTableViewSelection::SetFocusCore(int32_t ARow, int32_t AColumn) {
  FFocusedRow = ARow;
  FFocusedColumn = AColumn;
}

bool TdxSpreadSheetTableViewSelection::CanSelectArea(const TRect& AArea) const {
  if (FView == nullptr) return true;
  const TdxSpreadSheetSheetProtectionOptions& protection = FView->OptionsProtection();
  const bool lockedAllowed = protection.ActualAllowSelectLockedCells();
  const bool unlockedAllowed = protection.ActualAllowSelectUnlockedCells();
  if (lockedAllowed && unlockedAllowed) return true;
  switch (FView->GetLockedStateOfCellsInArea(AArea)) {
    case TcxCheckBoxState::cbsUnchecked:
      return unlockedAllowed;
    case TcxCheckBoxState::cbsChecked:
      return lockedAllowed;
    // Mixed cells: at least one kind is forbidden by this point, so a mixed area holds a cell that
    // may not be selected.
    case TcxCheckBoxState::cbsGrayed:
      return false;
  }
  return false;
}

void TdxSpreadSheetTableViewSelection::Add(const TRect& AArea, bool AAppend, int32_t AFocusColumn,
                                           int32_t AFocusRow) {
  TShiftState shift;
  if (AAppend) shift.Include(SS::ssCtrl);
  Add(AArea, shift, AFocusColumn, AFocusRow);
}

void TdxSpreadSheetTableViewSelection::Add(const TRect& AArea, TShiftState AShift, int32_t AFocusColumn,
                                           int32_t AFocusRow) {
  // What a refused focus falls back to: the selection as it is, or, when the focus has left the
  // last of several areas, that last area alone.
  TRect fallback = Area();
  int32_t fallbackRow = FFocusedRow, fallbackColumn = FFocusedColumn;
  if (FItems.size() > 1 && !dxSpreadSheetContains(FItems.back(), FFocusedRow, FFocusedColumn)) {
    fallback = FItems.back();
    fallbackRow = fallback.Top;
    fallbackColumn = fallback.Left;
  }
  // Normalized outside a bracket: an area that is refused reports nothing.
  TRect area = NormalizedToGrid(AArea);
  // Whole rows and columns are left unexpanded; otherwise selecting column 2 would also take
  // column 3 wherever a cell is merged across the two.
  if (FView != nullptr && !dxSpreadSheetIsEntireRowArea(area) && !dxSpreadSheetIsEntireColumnArea(area))
    area = FView->MergedCells().ExpandArea(area);
  if (!CanSelectArea(area)) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        // Clear also resets the focus to -1, so the comparison below then finds a difference and
        // the link is asked even when the focus returns to the same cell.
        if (!HasShiftOrCtrl(AShift)) Clear();
        // A requested focus outside the area, -1 included, falls back to its left or top edge: for
        // columns 2 to 5, a request for 4 gives 4, while -1 or 7 gives 2.
        const int32_t column =
            AFocusColumn >= area.Left && AFocusColumn <= area.Right ? AFocusColumn : area.Left;
        const int32_t row = AFocusRow >= area.Top && AFocusRow <= area.Bottom ? AFocusRow : area.Top;
        if (row != FFocusedRow || column != FFocusedColumn) {
          if (!CanFocusCell(row, column)) {
            // The previous selection comes back as it was; it held its focus before, so it is
            // not asked again.
            FItems.clear();
            if (dxSpreadSheetIsValidArea(fallback)) FItems.push_back(fallback);
            SetFocusCore(fallbackRow, fallbackColumn);
            return;
          }
          SetFocusCore(row, column);
        }
        // The newest area must be the last one: the fallback above, SelectColumns and SelectRows
        // look at the back of the list.
        FItems.push_back(area);
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetTableViewSelection::Clear() {
  FItems.clear();
  SetFocusCore(-1, -1);
  Changed();
}

bool TdxSpreadSheetTableViewSelection::HasArea(const TRect& AArea) const {
  return std::find(FItems.begin(), FItems.end(), AArea) != FItems.end();
}

bool TdxSpreadSheetTableViewSelection::IsCellSelected(int32_t ARow, int32_t AColumn) const {
  if (FFocusedRow >= 0 && FFocusedColumn >= 0 && ARow == FFocusedRow && AColumn == FFocusedColumn)
    return true;
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const TRect& R) { return dxSpreadSheetContains(R, ARow, AColumn); });
}

bool TdxSpreadSheetTableViewSelection::IsColumnSelected(int32_t AColumn) const {
  if (AColumn == FFocusedColumn) return true;
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const TRect& R) { return AColumn >= R.Left && AColumn <= R.Right; });
}

bool TdxSpreadSheetTableViewSelection::IsRowSelected(int32_t ARow) const {
  if (ARow == FFocusedRow) return true;
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const TRect& R) { return ARow >= R.Top && ARow <= R.Bottom; });
}

// One area must span the whole height by itself; two areas that cover the column between them do
// not count.
bool TdxSpreadSheetTableViewSelection::IsEntireColumnSelected(int32_t AColumn) const {
  return std::any_of(FItems.begin(), FItems.end(), [&](const TRect& R) {
    return dxSpreadSheetIsEntireColumnArea(R) && AColumn >= R.Left && AColumn <= R.Right;
  });
}

bool TdxSpreadSheetTableViewSelection::IsEntireRowSelected(int32_t ARow) const {
  return std::any_of(FItems.begin(), FItems.end(), [&](const TRect& R) {
    return dxSpreadSheetIsEntireRowArea(R) && ARow >= R.Top && ARow <= R.Bottom;
  });
}

// The focus stays where it was, and a missing one (-1) becomes 0. The values are passed as
// arguments, so they are taken before Add clears the focus.
void TdxSpreadSheetTableViewSelection::SelectAll() {
  Add(TRect{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex}, TShiftState{},
      std::max(FFocusedColumn, 0), std::max(FFocusedRow, 0));
}

// -1 is outside any area, so the focus goes to the corner of the area after merging: choosing row
// 3, column 3 inside a merged {2, 2, 4, 4} focuses row 2, column 2.
void TdxSpreadSheetTableViewSelection::SelectCell(int32_t ARow, int32_t AColumn, TShiftState AShift) {
  Add(TRect{AColumn, ARow, AColumn, ARow}, AShift, -1, -1);
}

void TdxSpreadSheetTableViewSelection::SelectColumns(int32_t AStartColumn, int32_t AFinishColumn,
                                                     TShiftState AShift) {
  const int32_t topRow = FView != nullptr ? FView->TopRow() : 0;
  const int32_t bottomRow = FView != nullptr ? FView->BottomRow() : dxSpreadSheetMaxRowIndex;
  int32_t row = topRow;
  // With rows 20 to 50 visible, the focus goes to row 20. It stays on, say, row 30 only when Shift
  // is held and the last area is already whole columns.
  if (AShift.Contains(SS::ssShift) && FFocusedRow >= topRow && FFocusedRow <= bottomRow &&
      IsLastAreaEntireColumn())
    row = FFocusedRow;
  Add(TRect{std::min(AStartColumn, AFinishColumn), 0, std::max(AStartColumn, AFinishColumn),
            dxSpreadSheetMaxRowIndex},
      AShift, -1, row);
}

void TdxSpreadSheetTableViewSelection::SelectRows(int32_t AStartRow, int32_t AFinishRow, TShiftState AShift) {
  const int32_t leftColumn = FView != nullptr ? FView->LeftColumn() : 0;
  const int32_t rightColumn = FView != nullptr ? FView->RightColumn() : dxSpreadSheetMaxColumnIndex;
  int32_t column = leftColumn;
  // With columns 5 to 15 visible and a whole row as the last area, a focus in column 8 stays
  // either way; one in column 2 stays with Shift and moves to 5 without it.
  if (IsLastAreaEntireRow() &&
      (AShift.Contains(SS::ssShift) || (FFocusedColumn >= leftColumn && FFocusedColumn <= rightColumn)))
    column = FFocusedColumn;
  Add(TRect{0, std::min(AStartRow, AFinishRow), dxSpreadSheetMaxColumnIndex, std::max(AStartRow, AFinishRow)},
      AShift, column, -1);
}

void TdxSpreadSheetTableViewSelection::SetFocused(int32_t ARow, int32_t AColumn, TShiftState AShift) {
  const int32_t row = std::clamp(ARow, 0, dxSpreadSheetMaxRowIndex);
  const int32_t column = std::clamp(AColumn, 0, dxSpreadSheetMaxColumnIndex);
  // Refocusing the same cell reduces the selection to it unless Shift or Ctrl is held. The locals
  // are passed on because Clear has already reset the fields to -1.
  if (row == FFocusedRow && column == FFocusedColumn) {
    BeginUpdate();
    platform::TryFinally(
        [&] {
          if (!HasShiftOrCtrl(AShift)) Clear();
          if (FItems.empty()) SelectCell(row, column, {});
        },
        [&] { EndUpdate(); });
    return;
  }
  BeginUpdate();
  platform::TryFinally(
      [&] {
        // A cell that is already selected only takes the focus when Shift or Ctrl is held, and the
        // areas stay. Without them Clear empties the list, so control falls through to Add.
        if (IsCellSelected(row, column) && CanFocusCell(row, column)) {
          if (!HasShiftOrCtrl(AShift)) Clear();
          if (!FItems.empty()) {
            SetFocusCore(row, column);
            Changed();
            return;
          }
        }
        const TRect cell =
            FView != nullptr ? FView->MergedCells().ExpandArea(column, row) : TRect{column, row, column, row};
        Add(cell, AShift, column, row);
      },
      [&] { EndUpdate(); });
  // Add can refuse the move, so the view scrolls only if the focus really arrived.
  if (FFocusedRow == row && FFocusedColumn == column && FView != nullptr) FView->MakeVisible(row, column);
}

void TdxSpreadSheetTableViewSelection::Validate() {
  if (FView == nullptr) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        if (!FView->OptionsProtection().ActualAllowEditContainers()) SetFocusedContainer(nullptr);
        // Runs backwards so that an erase does not shift areas still to be tested.
        for (size_t i = FItems.size(); i-- > 0;)
          if (!CanSelectArea(FItems[i])) {
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
            Changed();
          }
        if (FFocusedRow >= 0 && FFocusedColumn >= 0 &&
            !CanSelectArea(TRect{FFocusedColumn, FFocusedRow, FFocusedColumn, FFocusedRow})) {
          SetFocusCore(-1, -1);
          Changed();
        }
      },
      [&] { EndUpdate(); });
}

// A lone merged cell is not a range: with {2, 2, 4, 4} merged, selecting exactly that gives false
// and {2, 2, 5, 4} gives true.
bool TdxSpreadSheetTableViewSelection::HasRange() const {
  const TRect area = Area();
  if (area.Left == area.Right && area.Top == area.Bottom) return false;
  if (FView == nullptr) return true;
  TdxSpreadSheetMergedCell* merged = FView->MergedCells().FindCell(area.Top, area.Left);
  return merged == nullptr || !(merged->Area() == area);
}

TRect TdxSpreadSheetTableViewSelection::FocusedArea() const {
  for (const TRect& r : FItems)
    if (dxSpreadSheetContains(r, FFocusedRow, FFocusedColumn)) return r;
  return TRect{FFocusedColumn, FFocusedRow, FFocusedColumn, FFocusedRow};
}

bool TdxSpreadSheetTableViewSelection::IsLastAreaEntireColumn() const {
  return !FItems.empty() && dxSpreadSheetIsEntireColumnArea(FItems.back());
}

bool TdxSpreadSheetTableViewSelection::IsLastAreaEntireRow() const {
  return !FItems.empty() && dxSpreadSheetIsEntireRowArea(FItems.back());
}

// The order must match LoadFromStream: focused row and column, container index or -1, number of
// areas, then the areas. With 16 bytes for the four integers and 16 for each area, two areas take
// 48 bytes.
void TdxSpreadSheetTableViewSelection::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteInteger(FFocusedRow);
  AWriter.WriteInteger(FFocusedColumn);
  TdxSpreadSheetContainer* container = FocusedContainer();
  AWriter.WriteInteger(container != nullptr ? container->Index() : -1);
  AWriter.WriteInteger(Count());
  for (const TRect& r : FItems) AWriter.WriteRect(r);
}

void TdxSpreadSheetTableViewSelection::LoadFromStream(TcxReader& AReader) {
  if (AReader.Remaining() < 16) RaiseSelectionCorrupted();
  const int32_t focusedRow = AReader.ReadInteger();
  const int32_t focusedColumn = AReader.ReadInteger();
  const int32_t containerIndex = AReader.ReadInteger();
  const int32_t count = AReader.ReadInteger();
  // Four integers an area: a count the record cannot hold is refused before anything changes.
  if (count < 0 || static_cast<int64_t>(count) * 16 > AReader.Remaining()) RaiseSelectionCorrupted();
  TdxSpreadSheetContainer* container = nullptr;
  if (containerIndex >= 0) {
    // Without a view the count is 0, so an index fails here before FView is dereferenced. The
    // index refers to the view's list, so containers have to be in place before the selection is
    // loaded.
    const int32_t containerCount = FView != nullptr ? FView->Containers().Count() : 0;
    if (containerIndex >= containerCount)
      throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" +
                                                  platform::IntToStr(containerIndex) + u")");
    container = FView->Containers().Items(containerIndex);
  }
  std::vector<TRect> areas(static_cast<size_t>(count));
  // Everything is read into locals first; if reading throws, the old selection is untouched.
  for (TRect& r : areas) r = AReader.ReadRect();
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FItems.clear();
        SetFocusCore(focusedRow, focusedColumn);
        SetFocusedContainer(container);
        for (TRect& r : areas) {
          ItemChanged(r);
          FItems.push_back(r);
        }
        Changed();
      },
      [&] { EndUpdate(); });
}
