/*
 * Holds the rows and columns of a sheet as sparse sorted lists and keeps sizes, styles, cells and
 * undo records in step. A row with a single cell may be stored as that cell alone until something
 * asks for its item. Size and visibility come from an item's own state, else from the run at its
 * index, else from the defaults. Setting them usually runs inside a history bracket between
 * BeforeResize and AfterResize; Changed drops the position cache and tells the view. Shifts drop
 * what leaves the grid from the end, move the rest and record the move last.
 */
#include "spreadsheet/model/TableItems.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/FixedSizePool.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItemStyle.h"

namespace {
void CheckIndex(int32_t AIndex, int32_t AMaxIndex) {
  if (AIndex < 0 || AIndex > AMaxIndex)
    throw platform::ArgumentOutOfRangeException(u"Index " + platform::IntToStr(AIndex) + u" is out of range");
}

using platform::SaturateToInt32;

// A new cell takes its row's and its column's style; ARow none: a row without an item, whose
// style is the sheet's default.
void ApplyNewCellStyle(TdxSpreadSheetCell* ACell, TdxSpreadSheetTableRow* ARow,
                       TdxSpreadSheetTableColumn* AColumn) {
  TdxSpreadSheetCellStyleHandle* rowStyle =
      ARow != nullptr ? ARow->StyleHandle() : AColumn->Sheet().GetCellStyles().DefaultStyle();
  TdxSpreadSheetCellStyleHandle* columnStyle = AColumn->StyleHandle();
  // Two plain cases need no merge: with one shared handle or a default column style the row's
  // handle is taken, and with a default row style the column's. Only two different, non-default
  // styles are merged.
  if (rowStyle == columnStyle || columnStyle->IsDefault()) {
    ACell->SetStyleHandle(rowStyle);
  } else if (ARow == nullptr || rowStyle->IsDefault()) {
    ACell->SetStyleHandle(columnStyle);
  } else {
    ACell->Style().Merge(AColumn->Style(), ARow->Style());
    ACell->ReleaseStyleObject();
  }
}
}  // namespace

// Row cells

TdxSpreadSheetTableRowCells::~TdxSpreadSheetTableRowCells() { Clear(); }

TdxSpreadSheetCell* TdxSpreadSheetTableRowCells::GetItem(int32_t AIndex) const { return FItems.Find(AIndex); }

TdxSpreadSheetCell* TdxSpreadSheetTableRowCells::Next(const TdxSpreadSheetCell* ACell) const {
  return FItems.Next(ACell);
}

TdxSpreadSheetCell* TdxSpreadSheetTableRowCells::Prev(const TdxSpreadSheetCell* ACell) const {
  return FItems.Prev(ACell);
}

TdxSpreadSheetCell* TdxSpreadSheetTableRowCells::FindNearest(int32_t AIndex, bool AForward) const {
  return FItems.FindNearest(AIndex, AForward);
}

TdxSpreadSheetCell* TdxSpreadSheetTableRowCells::Insert(std::unique_ptr<TdxSpreadSheetCell> ACell) {
  return FItems.Insert(std::move(ACell));
}

std::unique_ptr<TdxSpreadSheetCell> TdxSpreadSheetTableRowCells::Extract(TdxSpreadSheetCell* ACell) {
  // The column alone is no proof: another cell may sit at the same column of this row, so the
  // pointers are compared. On success the caller owns the cell.
  if (FItems.Find(ACell->ColumnIndex()) != ACell)
    throw platform::InvalidOperationException(u"Cell is not in its row");
  return FItems.Extract(ACell);
}

// Makes and lists the cell and tells the sheet, but neither merges row and column styles nor calls
// Changed; CreateCell does both on top of it. Callers look for an existing cell first.
TdxSpreadSheetCell* TdxSpreadSheetTableRowCells::CreateCellCore(int32_t AIndex,
                                                                TdxSpreadSheetCellStyleHandle* AStyle) {
  CheckIndex(AIndex, dxSpreadSheetMaxColumnIndex);
  auto* rows = static_cast<TdxSpreadSheetTableRows*>(Row()->Owner());
  std::unique_ptr<TdxSpreadSheetCell> cell(AStyle != nullptr
                                               ? new TdxSpreadSheetCell(rows, Row()->Index(), AIndex, AStyle)
                                               : new TdxSpreadSheetCell(rows, Row()->Index(), AIndex));
  // Cells are mostly made left to right (a file's, a fill's): those go to the end unsearched.
  TdxSpreadSheetCell* result = FItems.Append(std::move(cell));
  Row()->Sheet().CellAdded(Row()->Index(), AIndex);
  return result;
}

void TdxSpreadSheetTableRowCells::Delete(int32_t AIndex) { FItems.Delete(AIndex); }

// A shift to the right always fits, because cells past the last column are dropped. A shift to the
// left needs the columns it passes over to be empty: from 5 by -2, the last cell before 5 must lie
// left of 3. The test counts from AStartIndex, even when the first cell to move stands further
// right.
bool TdxSpreadSheetTableRowCells::CanShiftIndexes(int32_t AStartIndex, int32_t ADelta) const {
  if (ADelta >= 0) return true;
  const auto start = FItems.Seek(AStartIndex);
  if (start == FItems.end()) return true;
  if (static_cast<int64_t>(AStartIndex) + ADelta < 0) return false;
  return start == FItems.begin() || (*std::prev(start))->ColumnIndex() < AStartIndex + ADelta;
}

void TdxSpreadSheetTableRowCells::ShiftIndexes(int32_t AStartIndex, int32_t ADelta) {
  if (ADelta == 0) return;
  if (!CanShiftIndexes(AStartIndex, ADelta))
    throw platform::InvalidOperationException(u"Cells would overlap after the shift");
  IdxSpreadSheetTableItemsView& sheet = Row()->Sheet();
  // The cells pushed off the grid record themselves as they go; the shift comes after them, so
  // that undo shifts back before it brings them back.
  // A shift that moves nothing is no step: shifting back could move cells that never moved.
  const bool moves = FindNearest(AStartIndex, true) != nullptr;
  dxSpreadSheetShiftChange(sheet, [&] {
    ShiftIndexesCore(AStartIndex, ADelta);
    if (moves) dxSpreadSheetRecordShift(this, AStartIndex, ADelta);
  });
  if (moves) sheet.CellsShifted();
}

void TdxSpreadSheetTableRowCells::ShiftIndexesCore(int32_t AStartIndex, int32_t ADelta) {
  // The drop has to come first: FIndex is stored in 16 bits, and a column past the grid must not
  // get into it. The sum is taken in 64 bits so that a large ADelta cannot overflow. For a
  // negative ADelta the loop ends at once.
  while (!FItems.Empty() && FItems.Last()->ColumnIndex() >= AStartIndex &&
         static_cast<int64_t>(FItems.Last()->ColumnIndex()) + ADelta > dxSpreadSheetMaxColumnIndex)
    FItems.ExtractLast().reset();
  // All these cells move by one amount and the room was checked before, so the list stays sorted
  // without being rebuilt.
  for (auto it = FItems.Seek(AStartIndex); it != FItems.end(); ++it)
    (*it)->FIndex = static_cast<uint16_t>((*it)->FIndex + ADelta);
}

void TdxSpreadSheetTableRowCells::Clear() {
  // Last first, and each cell leaves the list before it is destroyed, so that whatever the
  // destructor tells the sheet sees a consistent row.
  FItems.Clear();
}

// Items

TdxSpreadSheetTableItem::TdxSpreadSheetTableItem(TdxSpreadSheetTableItems* AOwner, int32_t AIndex)
    : FOwner(AOwner), FIndex(AIndex) {}

TdxSpreadSheetTableItem::~TdxSpreadSheetTableItem() {
  // A row has let its cells go already (each recorded itself), so undo re-creates the row first.
  if (!FOwner->IsDeletion()) dxSpreadSheetRecordItemDeletion(this);
  if (FHasStyle) FOwner->ItemStyles().erase(this);
}

IdxSpreadSheetTableItemsView& TdxSpreadSheetTableItem::Sheet() const { return FOwner->Sheet(); }
TdxSpreadSheetTableView* TdxSpreadSheetTableItem::View() const { return FOwner->View(); }
TdxSpreadSheetTableItem* TdxSpreadSheetTableItem::Next() const { return FOwner->Next(this); }
TdxSpreadSheetTableItem* TdxSpreadSheetTableItem::Prev() const { return FOwner->Prev(this); }

TdxSpreadSheetTableItemState TdxSpreadSheetTableItem::State() const {
  // Without an own state the fields hold the defaults, which is what an index outside every
  // run has.
  if (FHasOwnState || FOwner->Runs().Empty()) return {FSize, FDefaultSize, FIsCustomSize, FVisible};
  return FOwner->Runs().StateAt(FIndex);
}

// Freezes what the item shows now: inside a hidden run 5..20, item 7 becomes hidden by itself and
// later changes of the run pass it by. Callers do this before they write a field, because State
// reads the run while the flag is off.
void TdxSpreadSheetTableItem::TakeOwnState() {
  if (FHasOwnState) return;
  const TdxSpreadSheetTableItemState state = State();
  FSize = state.Size;
  FDefaultSize = state.DefaultSize;
  FIsCustomSize = state.CustomSize;
  FVisible = state.Visible;
  FHasOwnState = true;
}

int32_t TdxSpreadSheetTableItem::Size() const { return State().ActualSize(FOwner->GetDefaultSize()); }

void TdxSpreadSheetTableItem::SetSize(int32_t AValue) {
  AValue = std::max(AValue, 0);
  // Only an own size can be unchanged. An item at the default size 20 that is set to 20 still goes
  // on and becomes custom, so a later change of the default leaves it at 20.
  if (!DefaultSize() && AValue == Size()) return;
  const bool reading = Sheet().IsReading();
  // While a sheet is read there is no undo record and no notice to the view; the cached position
  // is dropped all the same, since it may include the old size.
  if (reading) {
    TakeOwnState();
    FSize = AValue;
    FDefaultSize = false;
    FIsCustomSize = true;
    FVisible = true;
    FOwner->ResetPositionCache();
    return;
  }
  dxSpreadSheetItemChange(this, [&] {
    FOwner->BeforeResize();
    TakeOwnState();
    FSize = AValue;
    FDefaultSize = false;
    FIsCustomSize = true;
    FVisible = true;  // setting a size shows a hidden item
    FOwner->AfterResize();
    Changed();
  });
}

void TdxSpreadSheetTableItem::SetCustomSize(bool AValue) {
  TakeOwnState();
  FIsCustomSize = AValue;
}

void TdxSpreadSheetTableItem::RestoreState(int32_t ASize, bool ADefaultSize, bool ACustomSize, bool AVisible,
                                           bool AOwnState) {
  // Without an own state the passed values are ignored and the fields go back to the defaults.
  // They must, because State returns the fields directly when the list has no runs at all.
  FHasOwnState = AOwnState;
  const TdxSpreadSheetTableItemState state =
      AOwnState ? TdxSpreadSheetTableItemState{ASize, ADefaultSize, ACustomSize, AVisible}
                : TdxSpreadSheetTableItemState{};
  FSize = state.Size;
  FDefaultSize = state.DefaultSize;
  FIsCustomSize = state.CustomSize;
  FVisible = state.Visible;
  Changed();
}

void TdxSpreadSheetTableItem::SetVisible(bool AValue) {
  // Showing an item whose own size is 0 gives it the default size, so it is a change too.
  const TdxSpreadSheetTableItemState state = State();
  const bool zeroOwnSize = !state.DefaultSize && state.Size == 0;
  // A visible item of own size 0 shows nothing, so SetVisible(true) goes on and returns it to the
  // default size, while SetVisible(true) on a visible item of size 20 ends here.
  if (AValue == state.Visible && !(AValue && zeroOwnSize)) return;
  dxSpreadSheetItemChange(this, [&] {
    FOwner->BeforeResize();
    platform::TryFinally(
        [&] {
          TakeOwnState();
          if (AValue != FVisible || (AValue && !FDefaultSize && FSize == 0)) {
            if (AValue && !FDefaultSize && FSize == 0) SetDefaultSize(true);
            FVisible = AValue;
            Changed();
          }
        },
        [this] { FOwner->AfterResize(); });
  });
}

void TdxSpreadSheetTableItem::SetDefaultSize(bool AValue) {
  if (AValue == DefaultSize()) return;
  dxSpreadSheetItemChange(this, [&] {
    FOwner->BeforeResize();
    TakeOwnState();
    // FSize is left alone, so an item that had 30 before it went to the default size gets 30 back
    // from SetDefaultSize(false).
    FDefaultSize = AValue;
    FIsCustomSize = !AValue;
    FOwner->AfterResize();
    Changed();
  });
}

// Reads the handle without making a style object, so asking about an unstyled item leaves the
// style table as it is.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetTableItem::StyleHandle() const {
  if (FHasStyle) return FOwner->ItemStyles().at(this)->Handle();
  return FOwner->Sheet().GetCellStyles().DefaultStyle();
}

TdxSpreadSheetCellStyle& TdxSpreadSheetTableItem::Style() {
  std::unique_ptr<TdxSpreadSheetCellStyle>& style = FOwner->ItemStyles()[this];
  if (!FHasStyle) {
    // A facade left by an item that went before at this address is not this item's.
    style = std::make_unique<TdxSpreadSheetTableItemStyle>(this, StyleHandle());
    // Set last: until then StyleHandle gives the sheet's default style, which is what the new
    // style object starts from.
    FHasStyle = true;
  }
  return *style;
}

String TdxSpreadSheetTableItem::DisplayText() const { return FOwner->GetItemText(FIndex); }

void TdxSpreadSheetTableItem::Assign(const TdxSpreadSheetTableItem& ASource) {
  if (&ASource == this) return;
  // The state the source shows is copied, its run's included, and becomes this item's own whatever
  // the run here says.
  const TdxSpreadSheetTableItemState state = ASource.State();
  FHasOwnState = true;
  FDefaultSize = state.DefaultSize;
  FIsCustomSize = state.CustomSize;
  FSize = state.Size;
  FVisible = state.Visible;
  // The style is entered among this sheet's own styles, because the source may belong to another
  // sheet.
  Style().SetHandle(Sheet().GetCellStyles().AddClone(ASource.StyleHandle()));
  Changed();
}

// The largest measured cell, as height for a row and as width otherwise; 0 without cells, which
// ApplyBestFit replaces by the default size.
int32_t TdxSpreadSheetTableItem::CalculateBestFit() {
  int32_t result = 0;
  const bool height = dynamic_cast<const TdxSpreadSheetTableRow*>(this) != nullptr;
  EnumCells(
      [&](TdxSpreadSheetCell* ACell) { result = std::max(result, Sheet().MeasureCellSize(ACell, height)); });
  return result;
}

void TdxSpreadSheetTableItem::ApplyBestFit() {
  // SetSize shows a hidden item, so a hidden one is left out here.
  if (!Visible()) return;
  int32_t size = CalculateBestFit();
  if (size == 0) size = FOwner->GetDefaultSize();
  if (size != Size()) SetSize(size);
  // SetSize marks the item as custom, and CheckBestFit passes over custom rows, so the mark is
  // taken back to let a fitted row be fitted again. It is cleared also when the size already
  // matched.
  if (CustomSize()) SetCustomSize(false);
}

void TdxSpreadSheetTableItem::BestFitChanged() { Changed(); }

void TdxSpreadSheetTableItem::ShiftIndex(int32_t ADelta) {
  dxSpreadSheetShiftChange(Sheet(), [&] { FOwner->MoveItem(this, FIndex + ADelta); });
}

void TdxSpreadSheetTableItem::Changed() { FOwner->Changed(); }

const TdxSpreadSheetFormatSettings& TdxSpreadSheetTableItem::GetFormatSettings() {
  return Sheet().GetFormatSettings();
}
void TdxSpreadSheetTableItem::StyleChanged() { Changed(); }
void TdxSpreadSheetTableItem::StyleChanging() { dxSpreadSheetRecordItemStyleChange(this); }
TdxSpreadSheetCellStyles& TdxSpreadSheetTableItem::GetCellStyles() { return Sheet().GetCellStyles(); }

// Carries a style edit of this row or column to its cells. It first gathers the cells at the
// crossings with existing items of the opposite list and then applies the helper to them, inside
// one BeginUpdate and EndUpdate pair that closes also on an exception.
void TdxSpreadSheetTableItem::CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                                               TdxSpreadSheetCellStyleHandle* ANewHandle) {
  IdxSpreadSheetTableItemsView& sheet = Sheet();
  if (sheet.GetMergeCellStylesLockCount() > 0) return;
  sheet.BeginUpdate();
  platform::TryFinally(
      [&] {
        const TdxSpreadSheetCellStyleMergeHelper helper(APrevHandle, ANewHandle);
        const bool isRow = dynamic_cast<TdxSpreadSheetTableRow*>(this) != nullptr;
        TdxSpreadSheetTableItems& opposite = FOwner->GetOppositeItems();
        TdxSpreadSheetCellStyleHandle* defaultStyle = sheet.GetCellStyles().DefaultStyle();
        std::vector<TdxSpreadSheetCell*> cells;
        for (int32_t i = 0; i < opposite.Count(); ++i) {
          TdxSpreadSheetTableItem* crossing = opposite.ItemAt(i);
          TdxSpreadSheetTableRow* row = isRow ? static_cast<TdxSpreadSheetTableRow*>(this)
                                              : static_cast<TdxSpreadSheetTableRow*>(crossing);
          const int32_t column = isRow ? crossing->Index() : FIndex;
          TdxSpreadSheetCell* cell = row->GetCell(column);
          // A crossing row or column with a style of its own needs a real cell here, since neither
          // of the two styles alone describes it. When row 3 gets a style and column 2 already has
          // one, cell (3, 2) is made.
          if (cell == nullptr && crossing->StyleHandle() != defaultStyle) {
            cell = row->RowCells().CreateCellCore(column);
            // If this item had the default style until now, the new cell starts from the crossing
            // style, and the helper then adds the change.
            if (APrevHandle == defaultStyle || APrevHandle->IsDefault())
              cell->SetStyleHandle(crossing->StyleHandle());
          }
          if (cell != nullptr) cells.push_back(cell);
        }
        for (TdxSpreadSheetCell* cell : cells) {
          const bool hadFacade = cell->HasStyleObject();
          helper.ProcessCellStyle(cell->Style());
          if (!hadFacade) cell->ReleaseStyleObject();
        }
        if (!CustomSize() && helper.IsUpdateBestFitNeeded()) BestFitChanged();
      },
      [&sheet] { sheet.EndUpdate(); });
}

// Rows

namespace {
// Never destroyed: rows of a workbook that lives in a static may be freed after the pool's own
// static would have gone.
platform::FixedSizePool& RowPool() {
  static platform::FixedSizePool& pool = *new platform::FixedSizePool(sizeof(TdxSpreadSheetTableRow));
  return pool;
}
}  // namespace

// Only a block of exactly this class's size comes from the pool. Delete makes the same test, so a
// block returns to where it was taken from, and a derived class of another size uses the global
// heap both times.
void* TdxSpreadSheetTableRow::operator new(size_t ASize) {
  return ASize == sizeof(TdxSpreadSheetTableRow) ? RowPool().Allocate() : ::operator new(ASize);
}

void TdxSpreadSheetTableRow::operator delete(void* ABlock, size_t ASize) noexcept {
  if (ASize == sizeof(TdxSpreadSheetTableRow))
    RowPool().Free(ABlock);
  else
    ::operator delete(ABlock);
}

// Runs before the base destructor, which may record the row's deletion, so the cells record
// themselves first and while their row still exists.
TdxSpreadSheetTableRow::~TdxSpreadSheetTableRow() { RowCells().Clear(); }

TdxSpreadSheetCell* TdxSpreadSheetTableRow::CreateCell(int32_t AColumn) {
  if (TdxSpreadSheetCell* cell = RowCells().GetItem(AColumn)) return cell;
  CheckIndex(AColumn, dxSpreadSheetMaxColumnIndex);
  IdxSpreadSheetTableItemsView& sheet = Sheet();
  // Made before the cell: the new cell may take the column's style below, and making a cell thus
  // also makes its column's item.
  TdxSpreadSheetTableColumn* column = sheet.GetColumns().CreateItem(AColumn);
  TdxSpreadSheetCell* cell = RowCells().CreateCellCore(AColumn);
  if (!sheet.IsReadingCells()) ApplyNewCellStyle(cell, this, column);
  Changed();
  return cell;
}

int32_t TdxSpreadSheetTableRow::CellCount() const {
  // An extent, not a number of cells: a single cell in column 4 gives 5, an empty row 0.
  const TdxSpreadSheetCell* last = RowCells().Last();
  return last != nullptr ? last->ColumnIndex() + 1 : 0;
}

void TdxSpreadSheetTableRow::EnumCells(const std::function<void(TdxSpreadSheetCell*)>& AEnumProc) const {
  const TdxSpreadSheetTableRowCells& cells = RowCells();
  for (int32_t i = 0; i < cells.Count(); ++i) AEnumProc(cells.ItemAt(i));
}

int32_t TdxSpreadSheetTableRow::CalculateBestFit() {
  return std::max(TdxSpreadSheetTableItem::CalculateBestFit(), Owner()->GetDefaultSize());
}

void TdxSpreadSheetTableRow::ApplyBestFit() {
  TdxSpreadSheetTableItem::ApplyBestFit();
  FBestFitIsDirty = false;
}

void TdxSpreadSheetTableRow::SetBestFitIsDirty(bool AValue) {
  FBestFitIsDirty = AValue;
  // Marking also notes the row for CheckBestFit. Clearing leaves the note behind, and
  // CheckEntryBestFit then passes over the row because its flag is off.
  if (AValue) static_cast<TdxSpreadSheetTableRows*>(Owner())->NoteBestFitDirty(Index());
}

void TdxSpreadSheetTableRow::BestFitChanged() {
  SetBestFitIsDirty(true);
  TdxSpreadSheetTableItem::BestFitChanged();
}

void TdxSpreadSheetTableRow::CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                                              TdxSpreadSheetCellStyleHandle* ANewHandle) {
  TdxSpreadSheetTableItem::CellStyleChanged(APrevHandle, ANewHandle);
}

// Columns

TdxSpreadSheetCell* TdxSpreadSheetTableColumn::GetCell(int32_t ARow) const {
  return Sheet().GetRows().FindCell(ARow, Index());
}

TdxSpreadSheetCell* TdxSpreadSheetTableColumn::CreateCell(int32_t ARow) {
  return Sheet().GetRows().CreateCell(ARow, Index());
}

int32_t TdxSpreadSheetTableColumn::CellCount() const { return Sheet().GetDimensionsBottom() + 1; }

void TdxSpreadSheetTableColumn::EnumCells(const std::function<void(TdxSpreadSheetCell*)>& AEnumProc) const {
  Sheet().GetRows().ForEachCell(TRect{Index(), 0, Index(), dxSpreadSheetMaxRowIndex}, AEnumProc);
}

void TdxSpreadSheetTableColumn::ShiftIndex(int32_t ADelta) {
  const int32_t target = Index() + ADelta;
  CheckIndex(target, dxSpreadSheetMaxColumnIndex);
  const int32_t source = Index();
  // The column and its cells move as one step; the column first, so that its cells find it at the
  // target instead of making a second column there.
  dxSpreadSheetShiftChange(Sheet(), [&] {
    TdxSpreadSheetTableItem::ShiftIndex(ADelta);
    // Gathered first, since changing a cell's column while the walk goes from cell to cell could
    // disturb it.
    std::vector<TdxSpreadSheetCell*> cells;
    Sheet().GetRows().ForEachCell(TRect{source, 0, source, dxSpreadSheetMaxRowIndex},
                                  [&](TdxSpreadSheetCell* ACell) { cells.push_back(ACell); });
    for (TdxSpreadSheetCell* cell : cells) cell->SetColumnIndex(target);
  });
}

void TdxSpreadSheetTableColumn::CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                                                 TdxSpreadSheetCellStyleHandle* ANewHandle) {
  TdxSpreadSheetTableItem::CellStyleChanged(APrevHandle, ANewHandle);
}

// Lists

TdxSpreadSheetTableItems::TdxSpreadSheetTableItems(IdxSpreadSheetTableItemsView* AView)
    : FView(AView), FGroups(std::make_unique<TdxSpreadSheetTableItemGroups>(this)) {}

// The groups go while the items still exist. The items are cleared here and not left to the
// members' own destruction, because each item's destructor still asks the list for IsDeletion and
// may use its style table; the flag keeps them from recording their deletion.
TdxSpreadSheetTableItems::~TdxSpreadSheetTableItems() {
  FGroups.reset();
  FIsDeletion = true;
  FItems.Clear();
}

TdxSpreadSheetCellDisplayValues& TdxSpreadSheetTableItems::CellDisplayValues() {
  if (!FCellDisplayValues) FCellDisplayValues = std::make_unique<TdxSpreadSheetCellDisplayValues>();
  return *FCellDisplayValues;
}

void TdxSpreadSheetTableItems::TEntryDeleter::operator()(TdxSpreadSheetTableItem* AEntry) const {
  // An entry is either an item or a cell stored under an item pointer; deleting it as the wrong
  // type would run the wrong destructor, so the kind is tested first.
  if (IsLoneCell(AEntry))
    delete LoneCell(AEntry);
  else
    delete AEntry;
}

// Turns the lone cell of a row into a row item that holds the cell, at the same place in the list.
// The new row is owned by the local pointer until Replace has taken it; from then on the list owns
// the row, and the row takes over the cell. The old entry pointer no longer names anything in the
// list.
TdxSpreadSheetTableItem* TdxSpreadSheetTableItems::MakeRowItem(TdxSpreadSheetTableItem* AEntry) {
  TdxSpreadSheetCell* cell = LoneCell(AEntry);
  std::unique_ptr<TdxSpreadSheetTableItem> item = CreateItemObject(cell->RowIndex());
  auto* row = static_cast<TdxSpreadSheetTableRow*>(item.get());
  FItems.Replace(AEntry, row);
  item.release();
  // A list of one cell needs no allocation: this cannot fail.
  row->RowCells().FItems.Insert(std::unique_ptr<TdxSpreadSheetCell>(cell));
  if (cell->FRowBestFitIsDirty) {
    // The waiting mark moves from cell to row. FDirtyBestFitRows holds row indexes, so a note made
    // for the cell is good for the row too, and the field is set without a second note.
    cell->FRowBestFitIsDirty = 0;
    row->FBestFitIsDirty = true;
  }
  return row;
}

void TdxSpreadSheetTableItems::SetEntryIndex(TdxSpreadSheetTableItem* AEntry, int32_t AIndex) {
  // Called first, while the noted rows still have their old indexes. The list is not sorted again
  // here: a caller either shifts a whole tail by one amount or has taken the entry out.
  EntryIndexChanging();
  if (IsLoneCell(AEntry)) {
    LoneCell(AEntry)->FRowIndex = static_cast<uint32_t>(AIndex);
    return;
  }
  AEntry->FIndex = AIndex;
  ItemIndexChanged(AEntry);
}

// Looks without making an item: a row stored as a lone cell has no style of its own, so it reports
// the sheet's default.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetTableItems::ItemStyleHandle(int32_t AIndex) const {
  const TdxSpreadSheetTableItem* item = ItemOrNone(FItems.Find(AIndex));
  return item != nullptr ? item->StyleHandle() : FView->GetCellStyles().DefaultStyle();
}

int32_t TdxSpreadSheetTableItems::ItemObjectCount() const {
  int32_t result = 0;
  for (const TdxSpreadSheetTableItem* entry : FItems)
    if (!IsLoneCell(entry)) ++result;
  return result;
}

std::vector<TdxSpreadSheetTableItem*> TdxSpreadSheetTableItems::ExistingItemsIn(int32_t AFirst,
                                                                                int32_t ALast) const {
  // Rows stored as lone cells are left out, so no item is made for them; they have no own state
  // and follow the runs.
  std::vector<TdxSpreadSheetTableItem*> result;
  for (auto it = FItems.Seek(AFirst); it != FItems.end() && EntryIndex(*it) <= ALast; ++it)
    if (!IsLoneCell(*it)) result.push_back(*it);
  return result;
}

// Not a pure lookup: a row stored as a lone cell gets its item here, and an entry pointer taken
// before is then out of date. Code that only reads goes through the entries and ItemOrNone
// instead.
TdxSpreadSheetTableItem* TdxSpreadSheetTableItems::GetItem(int32_t AIndex) const {
  return Resolve(FItems.Find(AIndex));
}

TdxSpreadSheetTableItem* TdxSpreadSheetTableItems::CreateItem(int32_t AIndex) {
  if (TdxSpreadSheetTableItem* entry = FItems.Find(AIndex)) return Resolve(entry);
  CheckIndex(AIndex, GetMaxItemIndex());
  return FItems.Insert(TEntries::Owned(CreateItemObject(AIndex).release()));
}

TdxSpreadSheetTableItem* TdxSpreadSheetTableItems::Next(const TdxSpreadSheetTableItem* AItem) const {
  return Resolve(FItems.Next(AItem));
}

TdxSpreadSheetTableItem* TdxSpreadSheetTableItems::Prev(const TdxSpreadSheetTableItem* AItem) const {
  return Resolve(FItems.Prev(AItem));
}

TdxSpreadSheetTableItem* TdxSpreadSheetTableItems::FindNearest(int32_t AIndex, bool AForward) const {
  return Resolve(FItems.FindNearest(AIndex, AForward));
}

void TdxSpreadSheetTableItems::Delete(int32_t AIndex) {
  if (!FItems.Delete(AIndex)) return;
  Changed();
}

void TdxSpreadSheetTableItems::Clear() {
  if (FItems.Empty() && FRuns.Empty()) return;
  // Keeps the items from recording their deletions; the scope exit takes the flag back also when
  // something throws.
  FIsDeletion = true;
  platform::ScopeExit reset([this] { FIsDeletion = false; });
  FItems.Clear();
  FRuns.Clear();
  Changed();
}

void TdxSpreadSheetTableItems::MoveItem(TdxSpreadSheetTableItem* AItem, int32_t ANewIndex) {
  if (ANewIndex == AItem->Index()) return;
  CheckIndex(ANewIndex, GetMaxItemIndex());
  if (HasItem(ANewIndex))
    throw platform::InvalidOperationException(u"Index " + platform::IntToStr(ANewIndex) + u" is taken");
  // An item that follows a run keeps what it had, not what the run at its new index says.
  AItem->TakeOwnState();
  // Taken out, renumbered and put back in this order, because the list is sorted by index and has
  // to place the item by the new one. The old index is kept for the undo record.
  TEntries::Owned item = FItems.Extract(AItem);
  const int32_t oldIndex = item->FIndex;
  SetEntryIndex(item.get(), ANewIndex);
  dxSpreadSheetRecordItemMove(FItems.Insert(std::move(item)), oldIndex);
  Changed();
}

void TdxSpreadSheetTableItems::ShiftIndexes(int32_t AStartIndex, int32_t ADelta) {
  if (ADelta == 0) return;
  const auto start = FItems.Seek(AStartIndex);
  // Moving 10 and later by -3 needs 7..9 free of entries: the last entry before 10 must be below
  // 7, or the shift is refused before anything changes.
  if (ADelta < 0 && start != FItems.end()) {
    if (static_cast<int64_t>(AStartIndex) + ADelta < 0 ||
        (start != FItems.begin() && EntryIndex(*std::prev(start)) >= AStartIndex + ADelta))
      throw platform::InvalidOperationException(u"Items would overlap after the shift");
  }
  // Items pushed off the grid record themselves as they go (a row its cells first); the shift
  // comes after them, so that undo shifts back before it brings them back.
  // A shift that moves nothing is no step: shifting back could move items that never moved.
  const int32_t maxIndex = GetMaxItemIndex();
  const int32_t lastRun = FRuns.Empty() ? -1 : FRuns[FRuns.Count() - 1].Last;
  const bool runsMove = lastRun >= AStartIndex;
  const bool moves = FItems.FindNearest(AStartIndex, true) != nullptr || runsMove;
  dxSpreadSheetShiftChange(Sheet(), [&] {
    // The runs that the shift drops (moved over, or pushed off the grid) are recorded before it,
    // so that undo shifts back first and puts them back then.
    if (lastRun >= 0) {
      // From 10 by -3 the runs of 7..9 are overwritten, so that range is recorded.
      if (ADelta < 0 && AStartIndex > 0 && lastRun >= static_cast<int64_t>(AStartIndex) + ADelta)
        dxSpreadSheetRecordRunsChange(
            this, static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(AStartIndex) + ADelta, 0)),
            AStartIndex - 1);
      // Shifting by 3 with a last index of 99 pushes the runs of 97..99 off the grid, so these are
      // recorded.
      if (ADelta > 0 && runsMove)
        dxSpreadSheetRecordRunsChange(
            this, static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(maxIndex) - ADelta + 1, 0)),
            maxIndex);
    }
    ShiftItemsCore(AStartIndex, ADelta);
    if (moves) dxSpreadSheetRecordShift(this, AStartIndex, ADelta);
  });
  if (moves) Sheet().CellsShifted();
}

void TdxSpreadSheetTableItems::ShiftItemsCore(int32_t AStartIndex, int32_t ADelta) {
  const int32_t maxIndex = GetMaxItemIndex();
  // Each entry leaves the list before it is destroyed, and from the end, so its destructor finds a
  // list without it and the others in order.
  while (!FItems.Empty() && EntryIndex(FItems.Last()) >= AStartIndex &&
         static_cast<int64_t>(EntryIndex(FItems.Last())) + ADelta > maxIndex)
    FItems.ExtractLast().reset();
  for (auto it = FItems.Seek(AStartIndex); it != FItems.end(); ++it)
    SetEntryIndex(*it, EntryIndex(*it) + ADelta);
  // Runs move by the same amount as the entries, or items without an own state would show another
  // index's size.
  FRuns.Shift(AStartIndex, ADelta, maxIndex);
  Changed();
}

void TdxSpreadSheetTableItems::BeforeResize() {
  if (!FView->IsUndoRedoInProgress()) FView->ItemsBeforeResize(this);
}

void TdxSpreadSheetTableItems::AfterResize() {
  if (!FView->IsUndoRedoInProgress()) FView->ItemsAfterResize(this);
}

void TdxSpreadSheetTableItems::SetDefaultSize(int32_t AValue) {
  if (AValue == GetDefaultSize()) return;
  // Recorded first, while the list still has the old size to record.
  dxSpreadSheetRecordDefaultSizeChange(this);
  DoSetDefaultSize(AValue);
  // Every position after the first index depends on the default size.
  Changed();
}

void TdxSpreadSheetTableItems::ResetPositionCache() {
  FPrevIndex = -1;
  FPrevSize = 0;
}

void TdxSpreadSheetTableItems::Changed() {
  ResetPositionCache();
  FView->AddChanges(
      {TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

TdxSpreadSheetTableItemState TdxSpreadSheetTableItems::ItemState(int32_t AIndex) const {
  if (const TdxSpreadSheetTableItem* item = ItemOrNone(FItems.Find(AIndex))) return item->State();
  return FRuns.StateAt(AIndex);
}

int32_t TdxSpreadSheetTableItems::GetItemSize(int32_t AIndex) const {
  return ItemState(AIndex).ActualSize(GetDefaultSize());
}

bool TdxSpreadSheetTableItems::IsItemVisible(int32_t AIndex) const {
  const TdxSpreadSheetTableItem* item = ItemOrNone(FItems.Find(AIndex));
  // An index with neither item nor run is visible without a look at the size. Otherwise a size of
  // 0 counts as hidden, whatever Visible says.
  if (item == nullptr && FRuns.Find(AIndex) == nullptr) return true;
  return GetItemSize(AIndex) >= 1;
}

bool TdxSpreadSheetTableItems::AnyItemVisible(int32_t AFirst, int32_t ALast) const {
  for (int64_t index = AFirst; index <= ALast; ++index) {
    const int32_t end = HiddenStretchEnd(static_cast<int32_t>(index), 1);
    // HiddenStretchEnd returns its argument both when no hidden run applies and when the hidden
    // stretch ends right there, so the index is still tested itself.
    if (end == index && IsItemVisible(static_cast<int32_t>(index))) return true;
    index = end;
  }
  return false;
}

// Lets the walks jump over a hidden run. With 10..50 hidden and an entry at 30, going forward from
// 12 gives 29 and going back from 40 gives 31. An index outside a hidden run, or one with an
// entry, comes back unchanged, which callers take as no jump.
int32_t TdxSpreadSheetTableItems::HiddenStretchEnd(int32_t AIndex, int32_t AStep) const {
  const TdxSpreadSheetTableItemRun* run = FRuns.Find(AIndex);
  if (run == nullptr || run->State.ActualSize(GetDefaultSize()) > 0 || FItems.Find(AIndex) != nullptr)
    return AIndex;
  // The entries inside the run have states of their own: the stretch stops before the nearest.
  if (AStep > 0) {
    const TdxSpreadSheetTableItem* entry = FItems.FindNearest(AIndex, true);
    return entry != nullptr && EntryIndex(entry) <= run->Last ? EntryIndex(entry) - 1 : run->Last;
  }
  const TdxSpreadSheetTableItem* entry = FItems.FindNearest(AIndex, false);
  return entry != nullptr && EntryIndex(entry) >= run->First ? EntryIndex(entry) + 1 : run->First;
}

int32_t TdxSpreadSheetTableItems::GetNextVisibleItemIndex(int32_t AIndex, bool AGoForward) {
  const int32_t step = AGoForward ? 1 : -1;
  const int32_t maxIndex = GetMaxItemIndex();
  // AIndex itself is not tested, so going forward from -1 finds the first visible index; when none
  // is found, AIndex comes back. The walk counts in 64 bits so that its steps cannot overflow.
  for (int64_t index = static_cast<int64_t>(AIndex) + step; index >= 0 && index <= maxIndex; index += step) {
    // A hidden run is passed in one step.
    const int32_t end = HiddenStretchEnd(static_cast<int32_t>(index), step);
    if (end != index) {
      index = end;
      continue;
    }
    if (IsItemVisible(static_cast<int32_t>(index))) return static_cast<int32_t>(index);
  }
  return AIndex;
}

// Sums the sizes of AStartIndex..AFinishIndex, both included, without visiting each index. With a
// default of 20, a hidden run 2..4 and an item 3 of own size 30, 0..9 gives 3 * 0 for the run, 7 *
// 20 for the rest and 30 - 0 as the item's correction: 170.
int32_t TdxSpreadSheetTableItems::GetDistance(int32_t AStartIndex, int32_t AFinishIndex) {
  const int32_t limit = GetMaxItemIndex() + 1;
  AStartIndex = std::max(std::min(AStartIndex, limit), 0);
  AFinishIndex = std::min(AFinishIndex, limit);
  if (AFinishIndex < AStartIndex) return 0;
  const int32_t defaultSize = GetDefaultSize();
  // Every index as its run (or the default) has it, then the items' own sizes in place of those.
  int64_t sum = 0, covered = 0;
  int32_t runPosition = FRuns.LowerBound(AStartIndex);
  for (int32_t i = runPosition; i < FRuns.Count() && FRuns[i].First <= AFinishIndex; ++i) {
    const int64_t length = static_cast<int64_t>(std::min(FRuns[i].Last, AFinishIndex)) -
                           std::max(FRuns[i].First, AStartIndex) + 1;
    sum += length * FRuns[i].State.ActualSize(defaultSize);
    covered += length;
  }
  const int64_t count = static_cast<int64_t>(AFinishIndex) - AStartIndex + 1;
  sum += (count - covered) * defaultSize;
  for (auto it = FItems.Seek(AStartIndex); it != FItems.end() && EntryIndex(*it) <= AFinishIndex; ++it) {
    const TdxSpreadSheetTableItem* item = ItemOrNone(*it);
    if (item == nullptr) continue;  // a lone cell's row has the size of its run
    const int32_t index = item->Index();
    while (runPosition < FRuns.Count() && FRuns[runPosition].Last < index) ++runPosition;
    const bool inRun = runPosition < FRuns.Count() && FRuns[runPosition].First <= index;
    sum += item->Size() - (inRun ? FRuns[runPosition].State.ActualSize(defaultSize) : defaultSize);
  }
  return SaturateToInt32(sum);
}

int32_t TdxSpreadSheetTableItems::GetPosition(int32_t AIndex) {
  if (AIndex <= 0) return 0;
  int32_t start = 0;
  int64_t position = 0;
  // The cache serves only the same or a later index: after position 100, asking for 105 adds the
  // sizes of 100..104, while 50 starts again from 0.
  if (FPrevIndex >= 0 && AIndex >= FPrevIndex) {
    start = FPrevIndex;
    position = FPrevSize;
  }
  if (AIndex > start) position += GetDistance(start, AIndex - 1);
  FPrevIndex = AIndex;
  // Stored before the separator is added, since a later call adds it again for its own index.
  FPrevSize = SaturateToInt32(position);
  const int32_t frozen = GetFrozenIndex();
  if (frozen >= 0 && frozen < AIndex) position += FView->GetFrozenPaneSeparatorWidth() - 1;
  return SaturateToInt32(position);
}

// Walks from the item after (or before) AStartIndex until the sizes use up ADistance; the start's
// own size is not counted. With sizes of 20, from 5 by 50 the rest goes 30, 10, -10 and the result
// is 8. The walk stops at 0 and at the index before the last one.
int32_t TdxSpreadSheetTableItems::GetItemIndexFromDistance(int32_t AStartIndex, int32_t ADistance) {
  if (ADistance == 0) return AStartIndex;
  const int32_t step = ADistance > 0 ? 1 : -1;
  int64_t rest = ADistance > 0 ? static_cast<int64_t>(ADistance) : -static_cast<int64_t>(ADistance);
  const int32_t last = GetMaxItemIndex() - 1;
  int32_t index = AStartIndex;
  while (true) {
    int32_t next = index + step;
    if (next < 0 || next > last) break;
    // A hidden run adds nothing: it is passed in one step.
    const int32_t end = HiddenStretchEnd(next, step);
    // The stretch may end past the last index allowed here. Stopping inside it gives the same
    // rest, as a hidden index takes 0 off.
    if (end != next) next = std::clamp(end, 0, last);
    index = next;
    rest -= GetItemSize(index);
    if (rest <= 0 || index == 0 || index == last) break;
  }
  return index;
}

void TdxSpreadSheetTableItems::ModifyRuns(int32_t AFirst, int32_t ALast,
                                          const std::function<void(TdxSpreadSheetTableItemState&)>& AChange) {
  dxSpreadSheetRecordRunsChange(this, AFirst, ALast);
  FRuns.Modify(AFirst, ALast, AChange);
  Changed();
}

void TdxSpreadSheetTableItems::SetItemsVisible(int32_t AFirst, int32_t ALast, bool AVisible) {
  AFirst = std::max(AFirst, 0);
  ALast = std::min(ALast, GetMaxItemIndex());
  if (ALast < AFirst) return;
  dxSpreadSheetHistoryActionBracket(
      Sheet().GetHistory(), &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeRowColumnItemAction>, [&] {
        BeforeResize();
        platform::TryFinally(
            [&] {
              // Items with an own state do not look at the runs and are changed one by one; the
              // rest of the range, lone cells included, follows the runs changed below. All of it
              // is one history action.
              for (TdxSpreadSheetTableItem* item : ExistingItemsIn(AFirst, ALast))
                if (item->HasOwnState()) item->SetVisible(AVisible);
              ModifyRuns(AFirst, ALast, [AVisible](TdxSpreadSheetTableItemState& AState) {
                // As SetVisible: showing an own size of 0 gives the default size.
                if (AVisible && !AState.DefaultSize && AState.Size == 0) {
                  // Size is 0 already, so with these two fields and Visible set the state is the
                  // default one, and its run disappears.
                  AState.DefaultSize = true;
                  AState.CustomSize = false;
                }
                AState.Visible = AVisible;
              });
            },
            [this] { AfterResize(); });
      });
}

void TdxSpreadSheetTableItems::SetItemsSize(int32_t AFirst, int32_t ALast, int32_t AValue) {
  AFirst = std::max(AFirst, 0);
  ALast = std::min(ALast, GetMaxItemIndex());
  if (ALast < AFirst) return;
  AValue = std::max(AValue, 0);
  const int32_t defaultSize = GetDefaultSize();
  dxSpreadSheetHistoryActionBracket(
      Sheet().GetHistory(), &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeRowColumnItemAction>, [&] {
        BeforeResize();
        platform::TryFinally(
            [&] {
              for (TdxSpreadSheetTableItem* item : ExistingItemsIn(AFirst, ALast))
                if (item->HasOwnState()) item->SetSize(AValue);
              ModifyRuns(AFirst, ALast, [&](TdxSpreadSheetTableItemState& AState) {
                // As SetSize: the same size again changes nothing.
                if (!AState.DefaultSize && AValue == AState.ActualSize(defaultSize)) return;
                AState = {AValue, false, true, true};
              });
            },
            [this] { AfterResize(); });
      });
}

void TdxSpreadSheetTableItems::SetItemsState(int32_t AFirst, int32_t ALast,
                                             const TdxSpreadSheetTableItemState& AState) {
  AFirst = std::max(AFirst, 0);
  ALast = std::min(ALast, GetMaxItemIndex());
  if (ALast < AFirst) return;
  TdxSpreadSheetTableItemState state = AState;
  // Size must be 0 with DefaultSize, or a state that is default in all else would fail IsDefault
  // and stay as a run instead of being dropped by Replace.
  if (state.DefaultSize) state.Size = 0;
  // The items give up their own states, so that the one run put in below speaks for the whole
  // range.
  for (TdxSpreadSheetTableItem* item : ExistingItemsIn(AFirst, ALast))
    item->RestoreState(0, /*ADefaultSize=*/true, /*ACustomSize=*/false, /*AVisible=*/true,
                       /*AOwnState=*/false);
  FRuns.Replace(AFirst, ALast, {{AFirst, ALast, state}});
  Changed();
}

void TdxSpreadSheetTableItems::ApplyBestFit(int32_t AFirst, int32_t ALast) {
  AFirst = std::max(AFirst, 0);
  ALast = std::min(ALast, GetMaxItemIndex());
  if (ALast < AFirst) return;
  // The entries first (a row's lone cell is measured through the item made for it); the item
  // of an entry keeps its fitted size against the run's change below.
  std::vector<int32_t> indexes;
  // Indexes and not entries are kept, because GetItem swaps a lone cell for a row item.
  for (auto it = FItems.Seek(AFirst); it != FItems.end() && EntryIndex(*it) <= ALast; ++it)
    indexes.push_back(EntryIndex(*it));
  for (int32_t index : indexes) {
    TdxSpreadSheetTableItem* item = GetItem(index);
    // Undo gives an item that followed its run back to the run.
    if (!item->HasOwnState()) dxSpreadSheetRecordItemChange(item);
    item->TakeOwnState();
    item->ApplyBestFit();
  }
  if (FRuns.Extract(AFirst, ALast).empty()) return;
  const int32_t defaultSize = GetDefaultSize();
  BeforeResize();
  platform::TryFinally(
      [&] {
        ModifyRuns(AFirst, ALast, [defaultSize](TdxSpreadSheetTableItemState& AState) {
          if (!AState.Visible || AState.IsDefault()) return;
          // As ApplyBestFit of an item without cells: the default size, not a custom one.
          if (AState.ActualSize(defaultSize) != defaultSize) AState = {defaultSize, false, true, true};
          AState.CustomSize = false;
        });
      },
      [this] { AfterResize(); });
}

int32_t TdxSpreadSheetTableItems::LastUsedIndex() const {
  const int32_t entry = FItems.Empty() ? -1 : EntryIndex(FItems.Last());
  return std::max(entry, FRuns.Empty() ? -1 : FRuns[FRuns.Count() - 1].Last);
}

void TdxSpreadSheetTableItems::ReplaceRuns(int32_t AFirst, int32_t ALast,
                                           const std::vector<TdxSpreadSheetTableItemRun>& ARuns) {
  FRuns.Replace(AFirst, ALast, ARuns);
  Changed();
}

void TdxSpreadSheetTableItems::ForEachUsedIndex(
    int32_t ALast, bool AWithGroups,
    const std::function<void(int32_t AIndex, int32_t APosition)>& AProc) const {
  // The group ranges, sorted and joined where they meet.
  std::vector<std::pair<int32_t, int32_t>> groups;
  if (AWithGroups)
    for (int32_t i = 0; i < FGroups->Count(); ++i) {
      const TdxSpreadSheetTableItemGroup* group = FGroups->Items(i);
      groups.emplace_back(std::max(group->StartIndex(), 0),
                          std::min(group->FinishIndex(), GetMaxItemIndex()));
    }
  std::sort(groups.begin(), groups.end());
  int32_t position = 0, run = 0;
  size_t group = 0;
  int64_t index = 0;
  // Merges three sorted sources and visits each used index once, in rising order. With entries at
  // 2 and 9, a run 4..5 and ALast 8, AProc gets (2, 0), (4, -1) and (5, -1). AProc must not add or
  // remove entries, since position counts on them.
  while (index <= ALast) {
    // The next index that has anything: an entry's, a run's or a group's.
    int64_t next = INT64_MAX;
    if (position < FItems.Count()) next = std::min<int64_t>(next, EntryIndex(FItems.ItemAt(position)));
    while (run < FRuns.Count() && FRuns[run].Last < index) ++run;
    if (run < FRuns.Count()) next = std::min<int64_t>(next, std::max<int64_t>(FRuns[run].First, index));
    while (group < groups.size() && groups[group].second < index) ++group;
    if (group < groups.size()) next = std::min<int64_t>(next, std::max<int64_t>(groups[group].first, index));
    if (next > ALast) break;
    const bool entry = position < FItems.Count() && EntryIndex(FItems.ItemAt(position)) == next;
    AProc(static_cast<int32_t>(next), entry ? position : -1);
    if (entry) ++position;
    index = next + 1;
  }
}

void TdxSpreadSheetTableItems::ChangeItemSize(int32_t AIndex, int32_t ADelta) {
  if (ADelta == 0) return;
  // Takes more than the item has from the items before it: with sizes of 20, -30 at index 4 sets
  // item 4 to 0 and item 3 to 10. What is still left at index 0 is dropped.
  if (ADelta < 0) {
    int64_t remaining = ADelta;
    for (int32_t index = AIndex; index >= 0 && remaining < 0; --index) {
      TdxSpreadSheetTableItem* item = CreateItem(index);
      const int64_t size = item->Size() + remaining;
      if (size >= 0) {
        item->SetSize(static_cast<int32_t>(size));
        break;
      }
      item->SetSize(0);
      remaining = size;
    }
    return;
  }
  // Before hidden items, a growth opens the last of them instead: with 5..7 hidden, 12 at index 4
  // gives item 7 the size 12 and leaves 4 as it is.
  if (AIndex + 1 > GetMaxItemIndex() || IsItemVisible(AIndex + 1)) {
    TdxSpreadSheetTableItem* item = CreateItem(AIndex);
    item->SetSize(SaturateToInt32(static_cast<int64_t>(item->Size()) + ADelta));
    return;
  }
  int32_t lastHidden = AIndex + 1;
  while (lastHidden + 1 <= GetMaxItemIndex() && !IsItemVisible(lastHidden + 1)) ++lastHidden;
  CreateItem(lastHidden)->SetSize(ADelta);
}

// Row list

std::unique_ptr<TdxSpreadSheetTableItem> TdxSpreadSheetTableRows::CreateItemObject(int32_t AIndex) {
  return std::unique_ptr<TdxSpreadSheetTableItem>(new TdxSpreadSheetTableRow(this, AIndex));
}

void TdxSpreadSheetTableRows::ItemIndexChanged(TdxSpreadSheetTableItem* AItem) {
  // Each cell carries its own copy of the row index, which has to follow the row.
  const auto index = static_cast<uint32_t>(AItem->Index());
  for (TdxSpreadSheetCell* cell : static_cast<TdxSpreadSheetTableRow*>(AItem)->RowCells().FItems)
    cell->FRowIndex = index;
}

String TdxSpreadSheetTableRows::GetItemText(int32_t AIndex) const {
  return platform::IntToStr(static_cast<int64_t>(AIndex) + 1);
}

TdxSpreadSheetTableItems& TdxSpreadSheetTableRows::GetOppositeItems() const { return Sheet().GetColumns(); }

TdxSpreadSheetCell* TdxSpreadSheetTableRows::FindCell(int32_t ARow, int32_t AColumn) const {
  TdxSpreadSheetTableItem* entry = Entries().Find(ARow);
  if (entry == nullptr) return nullptr;
  if (IsLoneCell(entry)) return LoneCell(entry)->ColumnIndex() == AColumn ? LoneCell(entry) : nullptr;
  return static_cast<TdxSpreadSheetTableRow*>(entry)->GetCell(AColumn);
}

TdxSpreadSheetCell* TdxSpreadSheetTableRows::LastCellAt(int32_t APosition) const {
  TdxSpreadSheetTableItem* entry = Entries().ItemAt(APosition);
  return IsLoneCell(entry) ? LoneCell(entry) : static_cast<TdxSpreadSheetTableRow*>(entry)->RowCells().Last();
}

// The first cell of a row without an entry is stored as the entry itself, with no row item. A
// second one in the row makes Resolve create the item, which then holds both. An existing cell is
// returned as it is.
TdxSpreadSheetCell* TdxSpreadSheetTableRows::CreateCell(int32_t ARow, int32_t AColumn) {
  if (TdxSpreadSheetTableItem* entry = Entries().Find(ARow)) {
    if (IsLoneCell(entry) && LoneCell(entry)->ColumnIndex() == AColumn) return LoneCell(entry);
    return static_cast<TdxSpreadSheetTableRow*>(Resolve(entry))->CreateCell(AColumn);
  }
  CheckIndex(ARow, GetMaxItemIndex());
  CheckIndex(AColumn, dxSpreadSheetMaxColumnIndex);
  IdxSpreadSheetTableItemsView& sheet = Sheet();
  TdxSpreadSheetTableColumn* column = sheet.GetColumns().CreateItem(AColumn);
  // The list owns the cell from here on, also when the insert fails.
  auto* cell = new TdxSpreadSheetCell(this, ARow, AColumn);
  Entries().Insert(TEntries::Owned(LoneCellEntry(cell)));
  sheet.CellAdded(ARow, AColumn);
  if (!sheet.IsReadingCells()) ApplyNewCellStyle(cell, nullptr, column);
  Changed();
  return cell;
}

// Finds or makes a cell for a reader. AEntry is the caller's memory of the last entry used: it is
// looked up again only when it is empty or belongs to another row, and updated when an entry is
// made or a lone cell becomes an item.
TdxSpreadSheetCell* TdxSpreadSheetTableRows::LoadCell(int32_t ARow, int32_t AColumn,
                                                      TdxSpreadSheetTableItem*& AEntry,
                                                      TdxSpreadSheetCellStyleHandle* AStyle, bool& AStyled) {
  if (AEntry == nullptr || EntryIndex(AEntry) != ARow) AEntry = Entries().Find(ARow);
  // Rows of a sheet are mostly alike: the cells made in the previous row are the room reserved
  // for the next one's.
  if (ARow != FLoadRow) {
    FLoadRow = ARow;
    // After 12 cells made in one row, Reserve asks for 12 in the next row if that row's lone cell
    // becomes an item.
    FLoadRowWidth = FLoadRowCells;
    FLoadRowCells = 0;
  }
  // A new cell takes a style of its own at once, with no default style taken and given back;
  // outside a read the style goes through the ordinary setter below, with its notices.
  TdxSpreadSheetCellStyleHandle* own =
      AStyle != nullptr && AStyle != Sheet().GetCellStyles().DefaultStyle() && Sheet().IsReadingCells()
          ? AStyle
          : nullptr;
  TdxSpreadSheetCell* cell = nullptr;
  bool made = false;
  if (AEntry == nullptr) {
    CheckIndex(ARow, GetMaxItemIndex());
    CheckIndex(AColumn, dxSpreadSheetMaxColumnIndex);
    // The list owns the cell from here on, also when the insert fails.
    cell = own != nullptr ? new TdxSpreadSheetCell(this, ARow, AColumn, own)
                          : new TdxSpreadSheetCell(this, ARow, AColumn);
    Entries().Insert(TEntries::Owned(LoneCellEntry(cell)));
    AEntry = LoneCellEntry(cell);
    Sheet().CellAdded(ARow, AColumn);
    made = true;
  } else if (IsLoneCell(AEntry) && LoneCell(AEntry)->ColumnIndex() == AColumn) {
    cell = LoneCell(AEntry);
  } else {
    const bool wasLone = IsLoneCell(AEntry);
    auto* row = static_cast<TdxSpreadSheetTableRow*>(Resolve(AEntry));
    AEntry = row;
    TdxSpreadSheetTableRowCells& cells = row->RowCells();
    if (wasLone) cells.FItems.Reserve(FLoadRowWidth);
    // A file lists a row's cells from left to right: a cell past the row's last one is new.
    const TdxSpreadSheetCell* last = cells.Last();
    // Only a column at or before the last one can exist already; others skip the search.
    if (last != nullptr && last->ColumnIndex() >= AColumn) cell = cells.GetItem(AColumn);
    if (cell == nullptr) {
      cell = cells.CreateCellCore(AColumn, own);
      made = true;
    }
  }
  if (made) ++FLoadRowCells;
  if (made && own != nullptr) {
    AStyled = true;
    return cell;
  }
  AStyled = cell->LoadStyleHandle(AStyle);
  return cell;
}

void TdxSpreadSheetTableRows::DeleteCell(TdxSpreadSheetCell* ACell) {
  TdxSpreadSheetTableItem* entry = Entries().Find(ACell->RowIndex());
  // A lone cell takes the row's entry with it. In a row with an item only the cell goes and the
  // item stays, even when it is left without cells.
  if (entry == LoneCellEntry(ACell)) {
    Entries().Delete(ACell->RowIndex());
    Changed();
  } else if (entry != nullptr && !IsLoneCell(entry)) {
    static_cast<TdxSpreadSheetTableRow*>(entry)->RowCells().Delete(ACell->ColumnIndex());
  }
}

// Takes the cell out of its old row and puts it into the new one, as the entry itself when that
// row has none yet, else through the row's item. Both indexes are set between the two steps,
// because they decide the cell's place in the sorted lists.
void TdxSpreadSheetTableRows::MoveCell(TdxSpreadSheetCell* ACell, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetTableItem* entry = Entries().Find(ACell->RowIndex());
  if (entry == LoneCellEntry(ACell))
    Entries().Extract(entry).release();
  else if (entry != nullptr && !IsLoneCell(entry))
    static_cast<TdxSpreadSheetTableRow*>(entry)->RowCells().Extract(ACell).release();
  else
    throw platform::InvalidOperationException(u"Cell is not in its row");
  ACell->FRowIndex = static_cast<uint32_t>(ARow);
  ACell->FIndex = static_cast<uint16_t>(AColumn);
  // A cell that waits for its row's best fit waits in its new row.
  if (ACell->FRowBestFitIsDirty) NoteBestFitDirty(ARow);
  // The list owns the cell again from here on, also when an insert fails.
  if (TdxSpreadSheetTableItem* target = Entries().Find(ARow))
    static_cast<TdxSpreadSheetTableRow*>(Resolve(target))
        ->RowCells()
        .Insert(std::unique_ptr<TdxSpreadSheetCell>(ACell));
  else
    Entries().Insert(TEntries::Owned(LoneCellEntry(ACell)));
}

// A lone cell has no row item to hold the mark, so the cell holds it, and a custom height is
// looked at only in CheckEntryBestFit. A row item of custom size is not marked at all.
void TdxSpreadSheetTableRows::CellBestFitDirty(TdxSpreadSheetCell* ACell) {
  TdxSpreadSheetTableItem* entry = Entries().Find(ACell->RowIndex());
  if (entry != nullptr && IsLoneCell(entry)) {
    ACell->FRowBestFitIsDirty = 1;
    NoteBestFitDirty(ACell->RowIndex());
  } else if (auto* row = static_cast<TdxSpreadSheetTableRow*>(entry); row != nullptr && !row->CustomSize()) {
    row->SetBestFitIsDirty(true);
  }
}

void TdxSpreadSheetTableRows::NoteBestFitDirty(int32_t ARow) {
  FHasDirtyBestFit = true;
  // Once all rows may wait, single rows are no longer noted. A row may be noted more than once;
  // CheckBestFit removes the repeats.
  if (FAllRowsMayWait) return;
  // Past a few thousand rows one walk over all of them costs less than the list.
  if (FDirtyBestFitRows.size() >= 4096) {
    FAllRowsMayWait = true;
    FDirtyBestFitRows.clear();
    return;
  }
  FDirtyBestFitRows.push_back(ARow);
}

void TdxSpreadSheetTableRows::EntryIndexChanging() {
  // The noted indexes would name other rows once the rows move.
  if (FDirtyBestFitRows.empty()) return;
  FAllRowsMayWait = true;
  FDirtyBestFitRows.clear();
}

void TdxSpreadSheetTableRows::CheckEntryBestFit(TdxSpreadSheetTableItem* AEntry) {
  if (IsLoneCell(AEntry)) {
    TdxSpreadSheetCell* cell = LoneCell(AEntry);
    if (!cell->FRowBestFitIsDirty) return;
    cell->FRowBestFitIsDirty = 0;
    // A row without an item has its run's size or the default size; outside a run it needs an
    // item only when its cell is taller.
    const TdxSpreadSheetTableItemState state = Runs().StateAt(cell->RowIndex());
    // With a default of 20, a cell that measures 18 leaves its row without an item, and one that
    // measures 35 has the item made and fitted. In a run, the row is fitted unless the run's size
    // is custom.
    if (state.IsDefault() ? Sheet().MeasureCellSize(cell, true) > GetDefaultSize() : !state.CustomSize)
      Resolve(AEntry)->ApplyBestFit();
    return;
  }
  auto* row = static_cast<TdxSpreadSheetTableRow*>(AEntry);
  if (!row->BestFitIsDirty()) return;
  row->SetBestFitIsDirty(false);
  if (!row->CustomSize()) row->ApplyBestFit();
}

void TdxSpreadSheetTableRows::CheckBestFit() {
  if (!FHasDirtyBestFit || !Sheet().GetCellAutoHeight() || Sheet().IsUndoRedoInProgress()) return;
  FHasDirtyBestFit = false;
  const bool all = FAllRowsMayWait;
  std::vector<int32_t> rows;
  // The notes are taken over and the flags reset before the walk, so that marks set while rows are
  // fitted wait for the next call instead of being lost.
  rows.swap(FDirtyBestFitRows);
  FAllRowsMayWait = false;
  if (all) {
    // Fitting may turn a lone cell into a row item, but at the same position, so counting by
    // position holds.
    for (int32_t i = 0; i < Count(); ++i) CheckEntryBestFit(Entries().ItemAt(i));
    return;
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int32_t index : rows)
    if (TdxSpreadSheetTableItem* entry = Entries().Find(index)) CheckEntryBestFit(entry);
}

void TdxSpreadSheetTableRows::SetBestFitDirty() {
  FHasDirtyBestFit = true;
  // Set before the loop, so that the note which each SetBestFitIsDirty call makes returns at once
  // and does not fill the list.
  FAllRowsMayWait = true;
  FDirtyBestFitRows.clear();
  for (int32_t i = 0; i < Count(); ++i) {
    TdxSpreadSheetTableItem* entry = Entries().ItemAt(i);
    if (IsLoneCell(entry))
      LoneCell(entry)->FRowBestFitIsDirty = 1;
    else
      static_cast<TdxSpreadSheetTableRow*>(entry)->SetBestFitIsDirty(true);
  }
}

bool TdxSpreadSheetTableRows::CanShiftCellIndexes(int32_t AStartIndex, int32_t ADelta) const {
  for (int32_t i = 0; i < Count(); ++i) {
    TdxSpreadSheetTableItem* entry = Entries().ItemAt(i);
    // A lone cell has no neighbour to run into, so it blocks a shift only when AStartIndex +
    // ADelta falls left of column 0.
    if (!IsLoneCell(entry)) {
      if (!static_cast<TdxSpreadSheetTableRow*>(entry)->RowCells().CanShiftIndexes(AStartIndex, ADelta))
        return false;
    } else if (ADelta < 0 && LoneCell(entry)->ColumnIndex() >= AStartIndex &&
               static_cast<int64_t>(AStartIndex) + ADelta < 0) {
      return false;
    }
  }
  return true;
}

void TdxSpreadSheetTableRows::ShiftCellIndexes(int32_t AStartIndex, int32_t ADelta, int32_t ATop,
                                               int32_t ABottom) {
  if (ADelta == 0) return;
  std::vector<TdxSpreadSheetCell*> pushedOff;
  bool moved = false;
  for (int32_t i = Entries().LowerBound(ATop); i < Count(); ++i) {
    TdxSpreadSheetTableItem* entry = Entries().ItemAt(i);
    if (EntryIndex(entry) > ABottom) break;
    if (!IsLoneCell(entry)) {
      static_cast<TdxSpreadSheetTableRow*>(entry)->RowCells().ShiftIndexes(AStartIndex, ADelta);
      continue;
    }
    // A lone cell in a shifted column moves on its own, its row staying without an item; the
    // move is its step, which undo puts back the same way.
    TdxSpreadSheetCell* cell = LoneCell(entry);
    const int32_t column = cell->ColumnIndex();
    if (column < AStartIndex) continue;
    if (static_cast<int64_t>(column) + ADelta > dxSpreadSheetMaxColumnIndex) {
      // Deleted after the loop, because removing a lone cell removes its entry and would move the
      // positions the loop counts by.
      pushedOff.push_back(cell);
      continue;
    }
    cell->FIndex = static_cast<uint16_t>(column + ADelta);
    dxSpreadSheetRecordCellMove(cell, cell->RowIndex(), column);
    moved = true;
  }
  // Cells pushed off the grid record themselves as they go, as those of rows with items do.
  for (TdxSpreadSheetCell* cell : pushedOff) DeleteCell(cell);
  if (moved) Sheet().CellsShifted();
}

void TdxSpreadSheetTableRows::ForEachCell(const TRect& AArea,
                                          const std::function<void(TdxSpreadSheetCell*)>& AProc,
                                          bool AGoForward) {
  // The entries first: AProc may make items in their places.
  std::vector<TdxSpreadSheetTableItem*> entries;
  for (auto it = Entries().Seek(AArea.Top); it != Entries().end() && EntryIndex(*it) <= AArea.Bottom; ++it)
    entries.push_back(*it);
  // Backwards turns only the rows around; the cells of a row still come from left to right.
  if (!AGoForward) std::reverse(entries.begin(), entries.end());
  for (TdxSpreadSheetTableItem* entry : entries) {
    if (IsLoneCell(entry)) {
      TdxSpreadSheetCell* cell = LoneCell(entry);
      if (cell->ColumnIndex() >= AArea.Left && cell->ColumnIndex() <= AArea.Right) AProc(cell);
      continue;
    }
    const TdxSpreadSheetTableRowCells& cells = static_cast<TdxSpreadSheetTableRow*>(entry)->RowCells();
    for (TdxSpreadSheetCell* cell = cells.FindNearest(AArea.Left, true);
         cell != nullptr && cell->ColumnIndex() <= AArea.Right; cell = cells.Next(cell))
      AProc(cell);
  }
}

// Column list

std::unique_ptr<TdxSpreadSheetTableItem> TdxSpreadSheetTableColumns::CreateItemObject(int32_t AIndex) {
  return std::unique_ptr<TdxSpreadSheetTableItem>(new TdxSpreadSheetTableColumn(this, AIndex));
}

String TdxSpreadSheetTableColumns::GetItemText(int32_t AIndex) const {
  if (Sheet().GetR1C1Reference()) return platform::IntToStr(static_cast<int64_t>(AIndex) + 1);
  return dxSpreadSheetColumnName(AIndex);
}

TdxSpreadSheetTableItems& TdxSpreadSheetTableColumns::GetOppositeItems() const { return Sheet().GetRows(); }

void TdxSpreadSheetTableColumns::ShiftIndexes(int32_t AStartIndex, int32_t ADelta) {
  if (ADelta == 0) return;
  TdxSpreadSheetTableRows& rows = Sheet().GetRows();
  // The column items and every row are checked before any of them changes, so a refused shift
  // changes nothing.
  const TdxSpreadSheetTableItem* first = FindNearest(AStartIndex, true);
  const TdxSpreadSheetTableItem* before = AStartIndex > 0 ? FindNearest(AStartIndex - 1, false) : nullptr;
  // The base ShiftIndexes makes the same test, but only after the cells have moved, so it has to
  // be made here as well.
  if (ADelta < 0 && first != nullptr &&
      (static_cast<int64_t>(AStartIndex) + ADelta < 0 ||
       (before != nullptr && before->Index() >= AStartIndex + ADelta)))
    throw platform::InvalidOperationException(u"Items would overlap after the shift");
  if (!rows.CanShiftCellIndexes(AStartIndex, ADelta))
    throw platform::InvalidOperationException(u"Cells would overlap after the shift");
  dxSpreadSheetShiftChange(Sheet(), [&] {
    rows.ShiftCellIndexes(AStartIndex, ADelta);
    TdxSpreadSheetTableItems::ShiftIndexes(AStartIndex, ADelta);
  });
}

TdxSpreadSheetTableColumn* TdxSpreadSheetTableColumns::CreateItem(const String& AName) {
  const int32_t index = dxSpreadSheetColumnIndexByName(AName);
  // A negative index means that the name is no column; the error text is given the name as it came
  // in.
  if (index < 0)
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidColumnIndex), {AName}));
  return CreateItem(index);
}
