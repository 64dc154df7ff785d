/*
 * Models one sheet of a spreadsheet: it owns the rows, columns, merged cells, hyperlinks, floating
 * objects, conditional formatting and selection, and answers questions about cells and
 * permissions. A clear passes a permission check, opens a history action and an update bracket,
 * changes the cells and then packs the area it touched. Changes gather as flags in FChanges, and
 * the used area in FDimensions counts as exact only while sscDimension is not among them. A view
 * attached through FViewLink takes over scrolling and the focused object; without one the sheet
 * uses its own fields. CreateSubClasses has to run before the lists are used.
 */
#include "spreadsheet/model/SpreadSheetTableView.h"

#include <algorithm>
#include <random>
#include <unordered_set>

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/TableItemGroups.h"

namespace {

using Option = TdxSpreadSheetTableViewClearCellsOption;

// Indexes are zero-based and both limits are inclusive, so dxSpreadSheetMaxRowIndex is itself a
// usable row.
bool IsOnGrid(int32_t ARow, int32_t AColumn) {
  return ARow >= 0 && ARow <= dxSpreadSheetMaxRowIndex && AColumn >= 0 &&
         AColumn <= dxSpreadSheetMaxColumnIndex;
}

// An area limited to the grid; whole-row and whole-column areas (2147483647) become finite.
TRect ClampToGrid(const TRect& AArea) {
  // Each side is clamped on its own, so an area wholly to the left of the grid, such as Left -5
  // and Right -2, becomes column 0 and not an empty area.
  return TRect{std::clamp(AArea.Left, 0, dxSpreadSheetMaxColumnIndex),
               std::clamp(AArea.Top, 0, dxSpreadSheetMaxRowIndex),
               std::clamp(AArea.Right, 0, dxSpreadSheetMaxColumnIndex),
               std::clamp(AArea.Bottom, 0, dxSpreadSheetMaxRowIndex)};
}

// A sheet identifier for clipboard data; it only has to be unique, not secret.
String NewGUIDText() {
  // The generator is static, so it is seeded once, on the first call, and later calls continue the
  // same sequence.
  static std::mt19937_64 generator{std::random_device{}()};
  // Two 64-bit draws give 32 hex digits, cut into groups of 8, 4, 4, 4 and 12. The first three
  // groups come from a and the last two from b. The fixed offsets count on each number giving
  // exactly 16 digits.
  const uint64_t a = generator();
  const uint64_t b = generator();
  String hex = platform::IntToHex(a, 16) + platform::IntToHex(b, 16);
  return u"{" + hex.substr(0, 8) + u"-" + hex.substr(8, 4) + u"-" + hex.substr(12, 4) + u"-" +
         hex.substr(16, 4) + u"-" + hex.substr(20, 12) + u"}";
}

// A missing handle counts as not locked, so callers can pass what they have without a test of
// their own.
bool IsLockedStyle(const TdxSpreadSheetCellStyleHandle* AHandle) {
  return AHandle != nullptr && AHandle->States().Contains(TdxSpreadSheetCellState::csLocked);
}

}  // namespace

// --- lifecycle ----------------------------------------------------------------------------------

TdxSpreadSheetTableView::TdxSpreadSheetTableView(TdxCustomSpreadSheet* AOwner)
    : TdxSpreadSheetCustomView(AOwner), FGUID(NewGUIDText()) {}

// The teardown is started here because the members of this class are already gone when the base
// destructor runs; DestroySubClasses needs them alive.
TdxSpreadSheetTableView::~TdxSpreadSheetTableView() {
  // Set before anything is freed, because SelectionChanged tests this flag and stays silent while
  // the parts of the sheet disappear.
  FIsDestroying = true;
  // Tearing the sheet down records nothing, and leaves the history to whoever frees the sheet
  // (a deleted sheet clears it; an added one that was undone is freed by the history itself).
  TdxSpreadSheetHistory& history = FSpreadSheet->History();
  // Suspend and Resume have to stay paired around the teardown, since the history belongs to the
  // spreadsheet and goes on being used after this sheet is gone.
  history.Suspend();
  DestroySubClasses();
  history.Resume();
}

// The base part is created first. Most lists receive a pointer to this sheet while later ones are
// still null, so a callback that can arrive early has to test the field it uses, as
// DoProtectionChanged does for FProtectionRecorded and FSelection.
void TdxSpreadSheetTableView::CreateSubClasses() {
  TdxSpreadSheetCustomView::CreateSubClasses();
  FOptionsProtection = std::make_unique<TdxSpreadSheetSheetProtectionOptions>(
      [this](TdxSpreadSheetCustomProtectionOptions&) { DoProtectionChanged(); });
  // A second options object without a callback, kept beside the live one. DoProtectionChanged
  // hands both to the history, so a change can be recorded against an earlier state.
  FProtectionRecorded = std::make_unique<TdxSpreadSheetSheetProtectionOptions>();
  FSelection = std::make_unique<TdxSpreadSheetTableViewSelection>(this);
  FRows = std::make_unique<TdxSpreadSheetTableRows>(this);
  FColumns = std::make_unique<TdxSpreadSheetTableColumns>(this);
  FMergedCells = std::make_unique<TdxSpreadSheetMergedCellList>(this);
  FHyperlinks = std::make_unique<TdxSpreadSheetHyperlinks>(this);
  FContainers = std::make_unique<TdxSpreadSheetContainers>(this);
  FConditionalFormatting = std::make_unique<TdxSpreadSheetConditionalFormatting>(this);
  FOptionsPrint = std::make_unique<TdxSpreadSheetTableViewOptionsPrint>([this] {
    AddChanges({TdxSpreadSheetChange::sscOptionsPrint, TdxSpreadSheetChange::sscModified});
  });
}

void TdxSpreadSheetTableView::DestroySubClasses() {
  // Each field is emptied before its object goes, so that callbacks made while cells are freed
  // see a sheet without rows rather than a half-destroyed list.
  // The objects go first: their anchors point at cells.
  FContainers.reset();
  FConditionalFormatting.reset();
  FOptionsPrint.reset();
  FHyperlinks.reset();
  FMergedCells.reset();
  // Moving the lists into locals makes FColumns and FRows null while the objects still exist.
  // GetCell then answers null during rows->Clear(), and the cells are freed before either list is
  // destroyed.
  std::unique_ptr<TdxSpreadSheetTableColumns> columns = std::move(FColumns);
  std::unique_ptr<TdxSpreadSheetTableRows> rows = std::move(FRows);
  if (rows) rows->Clear();
  columns.reset();
  rows.reset();
  FSelection.reset();
  FOptionsProtection.reset();
  FProtectionRecorded.reset();
  TdxSpreadSheetCustomView::DestroySubClasses();
}

// Options() casts FOptions to this type without a check, so an override that returns another type
// would break each caller of Options().
std::unique_ptr<TdxSpreadSheetCustomViewOptions> TdxSpreadSheetTableView::CreateOptions() {
  return std::make_unique<TdxSpreadSheetTableViewOptions>(this);
}

std::unique_ptr<TdxSpreadSheetCustomViewViewInfo> TdxSpreadSheetTableView::CreateViewInfo() {
  // The factory may be unset or may return null for this sheet; in both cases the base class
  // supplies the view info, so a model can work without a visual layer.
  const TdxSpreadSheetViewInfoFactory& factory = dxSpreadSheetTableViewInfoFactory();
  if (factory) {
    if (std::unique_ptr<TdxSpreadSheetCustomViewViewInfo> viewInfo = factory(this)) return viewInfo;
  }
  return TdxSpreadSheetCustomView::CreateViewInfo();
}

// Only a source of the same kind has panes, a scroll position and table options to give; for other
// sheets the base part alone is copied.
void TdxSpreadSheetTableView::Assign(const TdxSpreadSheetCustomView& ASource) {
  if (const auto* source = dynamic_cast<const TdxSpreadSheetTableView*>(&ASource)) {
    FFrozenColumn = source->FFrozenColumn;
    FFrozenRow = source->FFrozenRow;
    // This asks the source through its getters, so a position held by an attached view is taken as
    // well. The frozen fields are written directly beforehand, without the change reports of
    // SetFrozenRow and SetFrozenColumn.
    SetFirstScrollableCell(source->FirstScrollableRow(), source->FirstScrollableColumn());
    Options().Assign(source->Options());
  }
  TdxSpreadSheetCustomView::Assign(ASource);
}

TdxSpreadSheetTableViewOptions& TdxSpreadSheetTableView::Options() const {
  return static_cast<TdxSpreadSheetTableViewOptions&>(*FOptions);
}

// --- cells ----------------------------------------------------------------------------------------

TdxSpreadSheetCell* TdxSpreadSheetTableView::GetCell(int32_t ARow, int32_t AColumn) const {
  // An index off the grid gives null and not an error, so callers can probe freely. FRows is null
  // during teardown, when callbacks may still ask for cells.
  if (!IsOnGrid(ARow, AColumn) || !FRows) return nullptr;
  return FRows->FindCell(ARow, AColumn);
}

// Returns the existing cell when there is one, so the call can be repeated without a second
// history command. An index off the grid throws, in contrast to GetCell.
TdxSpreadSheetCell* TdxSpreadSheetTableView::CreateCell(int32_t ARow, int32_t AColumn) {
  if (!IsOnGrid(ARow, AColumn))
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidCellReference),
                         {platform::IntToStr(ARow) + u"," + platform::IntToStr(AColumn)}));
  if (TdxSpreadSheetCell* cell = GetCell(ARow, AColumn)) return cell;
  TdxSpreadSheetHistory& history = FSpreadSheet->History();
  // The command is added before the cell is made, and only for a cell that did not exist. Its
  // constructor takes the column before the row, the reverse of the order used by the methods
  // here.
  if (history.CanAddCommand())
    history.AddCommand(std::make_unique<TdxSpreadSheetHistoryCreateCellCommand>(this, AColumn, ARow));
  // The rows and columns made for a new cell report a data change; an empty cell changes no value.
  ++FCreatingCells;
  const platform::ScopeExit created([this] { --FCreatingCells; });
  return FRows->CreateCell(ARow, AColumn);
}

TdxSpreadSheetCell* TdxSpreadSheetTableView::CreateCell(const String& ACellReference) {
  TRect area;
  // Only a reference to a single cell is accepted. "A1:B2" parses, but its Left 0 differs from its
  // Right 1, so it throws in the same way as a text that does not parse.
  if (!dxSpreadSheetTryParseA1Area(ACellReference, area) || area.Left != area.Right ||
      area.Top != area.Bottom || !IsOnGrid(area.Top, area.Left))
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidCellReference), {ACellReference}));
  return CreateCell(area.Top, area.Left);
}

// Gives either a value or an error code. An index off the grid gives ecRefErr, while a place on
// the grid without a cell gives an empty value and ecNone, so an absent cell reads as blank and
// not as an error.
void TdxSpreadSheetTableView::GetCellValue(int32_t ARow, int32_t AColumn, platform::Variant& AValue,
                                           TdxSpreadSheetFormulaErrorCode& AErrorCode) const {
  AValue = platform::Variant();
  AErrorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  if (!IsOnGrid(ARow, AColumn)) {
    AErrorCode = TdxSpreadSheetFormulaErrorCode::ecRefErr;
    return;
  }
  TdxSpreadSheetCell* cell = GetCell(ARow, AColumn);
  if (cell == nullptr) return;
  // A formula is asked before the data type is looked at, because its own error code decides. When
  // that code is not ecNone, AValue stays empty and the stale or partial result is not handed out.
  if (TdxSpreadSheetFormula* formula = cell->AsFormula()) {
    AErrorCode = formula->GetActualErrorCode();
    if (AErrorCode == TdxSpreadSheetFormulaErrorCode::ecNone) AValue = formula->Value();
    return;
  }
  if (cell->DataType() == TdxSpreadSheetCellDataType::cdtError) {
    AErrorCode = cell->AsError();
    return;
  }
  AValue = cell->AsVariant();
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetTableView::GetCellStyleHandle(int32_t ARow, int32_t AColumn,
                                                                           TdxSpreadSheetCell* ACell) const {
  // The order is cell, row, column, default. A row style equal to the default does not hide the
  // column style: with a default row and a styled column the column wins, with both styled the row
  // wins. IsUnusedCell and GetFocusedCellStyle follow the same order and have to change together
  // with this one.
  if (ACell != nullptr) return ACell->StyleHandle();
  TdxSpreadSheetCellStyleHandle* defaultHandle = FSpreadSheet->CellStyles().DefaultStyle();
  if (TdxSpreadSheetCellStyleHandle* rowHandle = FRows->ItemStyleHandle(ARow); rowHandle != defaultHandle)
    return rowHandle;
  if (TdxSpreadSheetTableColumn* column = FColumns->GetItem(AColumn)) return column->StyleHandle();
  return defaultHandle;
}

void TdxSpreadSheetTableView::ForEachCell(const TdxSpreadSheetTableViewForEachCellProc& AProc) {
  ForEachCell(Dimensions(), AProc, true);
}

void TdxSpreadSheetTableView::ForEachCell(const TRect& AArea,
                                          const TdxSpreadSheetTableViewForEachCellProc& AProc,
                                          bool AGoForward) {
  FRows->ForEachCell(AArea, AProc, AGoForward);
}

// Tells whether an area is wholly locked, wholly unlocked or mixed by visiting only the cells that
// exist. Places without a cell count with the default style, which keeps the cost down for large
// and mostly empty areas.
TcxCheckBoxState TdxSpreadSheetTableView::GetLockedStateOfCellsInArea(const TRect& AArea) {
  const bool defaultLocked = IsLockedStyle(FSpreadSheet->CellStyles().DefaultStyle());
  const TRect area = ClampToGrid(AArea);
  int64_t differing = 0;
  FRows->ForEachCell(area, [&](TdxSpreadSheetCell* ACell) {
    if (IsLockedStyle(ACell->StyleHandle()) != defaultLocked) ++differing;
  });
  // With a locked default and an area of 3 columns by 2 rows, total is 6: no differing cell gives
  // checked, 6 give unchecked and 2 give grayed. The product is taken in 64 bits because a large
  // area can hold more cells than 32 bits can count.
  const int64_t total =
      (static_cast<int64_t>(area.Right) - area.Left + 1) * (static_cast<int64_t>(area.Bottom) - area.Top + 1);
  const TcxCheckBoxState byDefault =
      defaultLocked ? TcxCheckBoxState::cbsChecked : TcxCheckBoxState::cbsUnchecked;
  const TcxCheckBoxState opposite =
      defaultLocked ? TcxCheckBoxState::cbsUnchecked : TcxCheckBoxState::cbsChecked;
  if (differing == 0) return byDefault;
  if (differing == total) return opposite;
  return TcxCheckBoxState::cbsGrayed;
}

// Brings the used area up to date on demand. The reference is to the field itself, which later
// cell changes move, so a caller that edits cells while using the area should take a copy, as Pack
// does.
const TRect& TdxSpreadSheetTableView::Dimensions() {
  if (FChanges.Contains(TdxSpreadSheetChange::sscDimension)) ValidateDimension();
  return FDimensions;
}

void TdxSpreadSheetTableView::CellsLoaded() {
  // Loaded cells arrive in bulk without the usual reports, so the whole set of formulas is marked
  // for recalculation and the change flags are raised once for all of them.
  FSpreadSheet->FormulaController().SetFullRecalculationNeeded();
  FRows->Changed();  // the rows made without a report of their own
  AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscModified,
              TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscStyle});
}

void TdxSpreadSheetTableView::CellAdded(int32_t ARow, int32_t AColumn) {
  // A new cell can only widen the used area: it grows in place, where a walk of every row would
  // make each typed cell cost in proportion to the sheet. A removal still asks for the walk.
  if (FChanges.Contains(TdxSpreadSheetChange::sscDimension)) return;
  // With a used area that ends at column 3 and row 5, a cell at row 2, column 7 moves Right to 7
  // and leaves Bottom at 5. When the area is already marked for a walk this step is skipped, as
  // the walk will find the cell.
  FDimensions.Right = std::max(FDimensions.Right, AColumn);
  FDimensions.Bottom = std::max(FDimensions.Bottom, ARow);
}

// Does the full walk: one look at the last cell of each row, so the cost follows the number of
// rows and not of cells. It does nothing while the stored area is valid.
void TdxSpreadSheetTableView::ValidateDimension() {
  if (!FChanges.Contains(TdxSpreadSheetChange::sscDimension)) return;
  // An empty sheet gives the same area as a sheet whose only cell is the first one;
  // GetDimensionsBottom tells the two apart with -1.
  TRect result{0, 0, 0, 0};
  if (FRows) {
    for (int32_t i = 0; i < FRows->Count(); ++i) {
      if (TdxSpreadSheetCell* last = FRows->LastCellAt(i)) {
        result.Right = std::max(result.Right, last->ColumnIndex());
        // No maximum is needed for Bottom, because the rows are taken to stand in ascending order
        // and the last one that has a cell wins. Right needs one, as any row may reach furthest.
        result.Bottom = last->RowIndex();
      }
    }
  }
  FDimensions = result;
  FChanges.Exclude(TdxSpreadSheetChange::sscDimension);
}

// Tries to find the used area after cells were freed without walking all rows. It returns true
// when FDimensions is exact again, and false, with FDimensions untouched, when the last column may
// have moved and the full walk is needed. It is only correct when FDimensions was exact before the
// cells were freed.
bool TdxSpreadSheetTableView::TryShrinkDimensions(bool AColumnFreed) {
  const int32_t count = FRows->Count();
  int32_t bottom = -1;
  // The search runs from the end and stops at the first row that has a cell; that row is the new
  // bottom. If none has one, bottom stays -1.
  for (int32_t i = count - 1; i >= 0 && bottom < 0; --i)
    if (const TdxSpreadSheetCell* last = FRows->LastCellAt(i)) bottom = last->RowIndex();
  if (bottom < 0) {
    FDimensions = TRect{0, 0, 0, 0};  // as the walk finds an empty sheet
    return true;
  }
  // When no cell on the last column was freed, Right cannot have changed and only Bottom is set.
  // Otherwise some remaining cell has to be found that still reaches the old Right.
  if (AColumnFreed) {
    // The row that still reaches the last column lies near one end of the rows as a rule (the
    // cells were cleared from the top down or from the bottom up); each step looks at both.
    auto reaches = [&](int32_t APosition) {
      const TdxSpreadSheetCell* last = FRows->LastCellAt(APosition);
      return last != nullptr && last->ColumnIndex() >= FDimensions.Right;
    };
    bool reached = false;
    // Both ends move towards the middle, so for 5 rows the positions are tested as 4, 0, then 3,
    // 1, then 2. In the worst case each row is looked at once.
    for (int32_t low = 0, high = count - 1; low <= high && !reached; ++low, --high)
      reached = reaches(high) || reaches(low);
    if (!reached) return false;
  }
  FDimensions.Bottom = bottom;
  return true;
}

// --- frozen panes -------------------------------------------------------------------------------

void TdxSpreadSheetTableView::SetFrozenColumn(int32_t AValue) {
  // The value is the index of the last frozen column, and -1 means that none is frozen.
  // FirstScrollableColumn relies on this: -1 + 1 gives column 0.
  AValue = std::clamp(AValue, -1, dxSpreadSheetMaxColumnIndex);
  if (AValue == FFrozenColumn) return;
  FFrozenColumn = AValue;
  // The stored layout is marked dirty before the change is reported, so whoever reacts to the
  // report does not work with the old pane positions.
  FViewInfo->SetIsDirty(true);
  AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

void TdxSpreadSheetTableView::SetFrozenRow(int32_t AValue) {
  // Same rule as for columns: -1 stands for no frozen row, and an unchanged value returns early
  // without marking the sheet as modified.
  AValue = std::clamp(AValue, -1, dxSpreadSheetMaxRowIndex);
  if (AValue == FFrozenRow) return;
  FFrozenRow = AValue;
  FViewInfo->SetIsDirty(true);
  AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

void TdxSpreadSheetTableView::FreezePanes(int32_t ARow, int32_t AColumn) {
  // Both setters report a change of their own; the bracket joins them into one update. TryFinally
  // closes it even when a setter throws, because an unclosed BeginUpdate would hold back later
  // changes.
  TdxSpreadSheetCustomView::BeginUpdate();
  platform::TryFinally(
      [&] {
        SetFrozenRow(ARow);
        SetFrozenColumn(AColumn);
      },
      [&] { TdxSpreadSheetCustomView::EndUpdate(); });
}

// --- permissions and editing ----------------------------------------------------------------------

bool TdxSpreadSheetTableView::IsProtected() const { return FOptionsProtection->Protected(); }

// Allows deletion in general as soon as one direction is permitted. Whether the wanted deletion
// fits that direction is decided by the two CanDelete methods.
bool TdxSpreadSheetTableView::IsDeleteAllowed() const {
  const TdxSpreadSheetOptionsBehavior& behavior = FSpreadSheet->OptionsBehavior();
  return behavior.Editing && behavior.Deleting &&
         (FOptionsProtection->ActualAllowDeleteColumns() || FOptionsProtection->ActualAllowDeleteRows());
}

// Like IsDeleteAllowed, this passes when either rows or columns may be inserted; the CanInsert
// methods then narrow it down.
bool TdxSpreadSheetTableView::IsInsertAllowed() const {
  const TdxSpreadSheetOptionsBehavior& behavior = FSpreadSheet->OptionsBehavior();
  return behavior.Editing && behavior.Inserting &&
         (FOptionsProtection->ActualAllowInsertColumns() || FOptionsProtection->ActualAllowInsertRows());
}

bool TdxSpreadSheetTableView::CanEditContainers() const {
  return FSpreadSheet->OptionsBehavior().Editing && FOptionsProtection->ActualAllowEditContainers();
}

bool TdxSpreadSheetTableView::CanDelete() const {
  if (!IsDeleteAllowed()) return false;
  // If columns may not be deleted, the selection has to span the full width, so that whole rows
  // go; if rows may not be deleted, it has to span the full height. The comparison with the limit
  // minus 1 accepts both the last index and the 2147483647 of whole-row and whole-column areas.
  const TRect area = FSelection->Area();
  if (!FOptionsProtection->ActualAllowDeleteColumns() &&
      !(area.Left == 0 && area.Right > dxSpreadSheetMaxColumnIndex - 1))
    return false;
  if (!FOptionsProtection->ActualAllowDeleteRows() &&
      !(area.Top == 0 && area.Bottom > dxSpreadSheetMaxRowIndex - 1))
    return false;
  return true;
}

bool TdxSpreadSheetTableView::CanInsert() const {
  if (!IsInsertAllowed()) return false;
  // The same test as in CanDelete: without the right to insert columns only a selection of whole
  // rows passes, and without the right to insert rows only one of whole columns.
  const TRect area = FSelection->Area();
  if (!FOptionsProtection->ActualAllowInsertColumns() &&
      !(area.Left == 0 && area.Right > dxSpreadSheetMaxColumnIndex - 1))
    return false;
  if (!FOptionsProtection->ActualAllowInsertRows() &&
      !(area.Top == 0 && area.Bottom > dxSpreadSheetMaxRowIndex - 1))
    return false;
  return true;
}

bool TdxSpreadSheetTableView::CanClearCells() { return CanClearCells(FSelection->Area()); }

bool TdxSpreadSheetTableView::CanFillData() const {
  // Filling needs one source area, so an empty selection and one of several areas are both
  // refused.
  return FSelection->Count() == 1 && FSpreadSheet->OptionsBehavior().Editing;
}

bool TdxSpreadSheetTableView::CanMergeSelected() const {
  return FSpreadSheet->OptionsBehavior().Editing && !IsProtected();
}

bool TdxSpreadSheetTableView::CanSplitSelected() const { return CanMergeSelected(); }

void TdxSpreadSheetTableView::SplitSelected() {
  if (!CanSplitSelected()) return;
  dxSpreadSheetHistoryActionBracket(&FSpreadSheet->History(),
                                    &dxHistoryActionFactory<TdxSpreadSheetHistoryMergeCellsAction>, [&] {
                                      BeginUpdate();
                                      platform::TryFinally(
                                          [&] {
                                            for (int32_t i = 0; i < FSelection->Count(); ++i) {
                                              const TRect area = FSelection->Items(i);
                                              // The merged cells that touch the area are gathered
                                              // first and deleted afterwards, since deleting
                                              // during the walk would free the very item whose
                                              // Prev() is needed next.
                                              std::vector<TdxSpreadSheetMergedCell*> met;
                                              for (TdxSpreadSheetMergedCell* cell = FMergedCells->Last();
                                                   cell != nullptr; cell = cell->Prev())
                                                if (cell->Intersects(area)) met.push_back(cell);
                                              for (TdxSpreadSheetMergedCell* cell : met)
                                                FMergedCells->Delete(cell);
                                            }
                                          },
                                          [&] { EndUpdate(); });
                                    });
}

void TdxSpreadSheetTableView::MergeSelected() {
  if (!CanMergeSelected()) return;
  dxSpreadSheetHistoryActionBracket(&FSpreadSheet->History(),
                                    &dxHistoryActionFactory<TdxSpreadSheetHistoryMergeCellsAction>, [&] {
                                      BeginUpdate();
                                      platform::TryFinally(
                                          [&] {
                                            // Existing merges that touch the selection are removed
                                            // before the new ones are added, so that an old and a
                                            // new merged area do not overlap. The inner call opens
                                            // the same kind of action and joins the one already
                                            // open, which keeps the merge a single undo step.
                                            SplitSelected();
                                            for (int32_t i = 0; i < FSelection->Count(); ++i)
                                              FMergedCells->Add(FSelection->Items(i));
                                          },
                                          [&] { EndUpdate(); });
                                    });
}

void TdxSpreadSheetTableView::ClearCellValues() {
  // All selected areas are checked before the first one is cleared. A part of an array formula in
  // the third area therefore throws while the first two still hold their values.
  for (int32_t i = 0; i < FSelection->Count(); ++i)
    if (!CanModifyDataInArrayFormulaArea(FSelection->Items(i), TdxSpreadSheetCellsModificationMode::cmmClear))
      throw EdxSpreadSheetCannotChangePartOfArrayError(
          platform::GetResourceString(sdxErrorCannotChangePartOfArray));
  dxSpreadSheetUpdate(*FSpreadSheet, [&] {
    dxSpreadSheetHistoryActionBracket(
        &FSpreadSheet->History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryClearCellsAction>, [&] {
          for (int32_t i = 0; i < FSelection->Count(); ++i)
            ClearCells(FSelection->Items(i), /*AClearValues=*/true, /*AClearFormats=*/false);
        });
  });
}

void TdxSpreadSheetTableView::DeleteAllCells() {
  // CanDelete judges the current selection, although the cells of the whole sheet go. A sheet
  // without rows returns before an action is opened, so no empty undo step appears.
  if (FRows->Count() == 0 || !CanDelete()) return;
  dxSpreadSheetUpdate(*FSpreadSheet, [&] {
    dxSpreadSheetHistoryActionBracket(
        &FSpreadSheet->History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteCellsAction>, [&] {
          // The qualified name calls the base version directly, past any override; the matching
          // EndUpdate is qualified in the same way, and the two have to stay a pair.
          TdxSpreadSheetCustomView::BeginUpdate();
          platform::TryFinally(
              [&] {
                // Each freed cell records its content and style itself.
                for (int32_t i = 0; i < FRows->Count(); ++i)
                  static_cast<TdxSpreadSheetTableRow*>(FRows->ItemAt(i))->RowCells().Clear();
                FConditionalFormatting->Clear();
                FColumns->Groups().DeleteAll();
                FRows->Groups().DeleteAll();
                AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscDimension,
                            TdxSpreadSheetChange::sscModified});
              },
              [this] { TdxSpreadSheetCustomView::EndUpdate(); });
        });
  });
}

bool TdxSpreadSheetTableView::CanDelete(TdxSpreadSheetCellsModification AModification) const {
  if (!IsDeleteAllowed()) return false;
  // Shifting rows is the only deletion left when columns may not be deleted, and shifting columns
  // the only one left when rows may not be. With neither right, IsDeleteAllowed has already
  // refused.
  if (!FOptionsProtection->ActualAllowDeleteColumns() &&
      AModification != TdxSpreadSheetCellsModification::cmShiftRows)
    return false;
  if (!FOptionsProtection->ActualAllowDeleteRows() &&
      AModification != TdxSpreadSheetCellsModification::cmShiftColumns)
    return false;
  return true;
}

bool TdxSpreadSheetTableView::CanInsert(TdxSpreadSheetCellsModification AModification) const {
  if (!IsInsertAllowed()) return false;
  // The same mapping as in CanDelete: a missing right to insert columns leaves cmShiftRows, and a
  // missing right to insert rows leaves cmShiftColumns.
  if (!FOptionsProtection->ActualAllowInsertColumns() &&
      AModification != TdxSpreadSheetCellsModification::cmShiftRows)
    return false;
  if (!FOptionsProtection->ActualAllowInsertRows() &&
      AModification != TdxSpreadSheetCellsModification::cmShiftColumns)
    return false;
  return true;
}

bool TdxSpreadSheetTableView::CanInsertCells(const TRect& AArea,
                                             TdxSpreadSheetCellsModification AModification) {
  // Stays true for a sheet without array formulas. The callback overwrites it for each formula, so
  // the answer depends on the enumeration ending as soon as the callback returns false.
  bool result = true;
  FSpreadSheet->FormulaController().EnumArrayFormulas(this, [&](TdxSpreadSheetCustomFormula* AFormula) {
    const TRect& formulaArea = AFormula->ArrayFormulaArea();
    switch (AModification) {
      case TdxSpreadSheetCellsModification::cmShiftColumns:
        // An array passes when it starts at or after the insertion column, or ends before it. For
        // an array in columns 2 to 4, insertion at 2 or at 5 passes, while at 3 both tests fail (2
        // >= 3 and 4 < 3) and the insertion is refused.
        result = formulaArea.Left >= AArea.Left || formulaArea.Right < AArea.Left;
        break;
      case TdxSpreadSheetCellsModification::cmShiftRows:
        result = formulaArea.Top >= AArea.Top || formulaArea.Bottom < AArea.Top;
        break;
      default: {
        TRect common;
        const bool inside = formulaArea.Left >= AArea.Left && formulaArea.Right <= AArea.Right &&
                            formulaArea.Top >= AArea.Top && formulaArea.Bottom <= AArea.Bottom;
        // Without a shift, an array may be outside the area or wholly inside it; a partial overlap
        // is refused.
        result = !dxSpreadSheetIntersects(formulaArea, AArea, common) || inside;
        break;
      }
    }
    return result;
  });
  return result;
}

bool TdxSpreadSheetTableView::CanSort() const {
  return FSpreadSheet->OptionsBehavior().Editing && FOptionsProtection->ActualAllowSort();
}

// Throws when the copied block cannot go to the selection and returns quietly otherwise, so it has
// to be called before anything is pasted.
void TdxSpreadSheetTableView::CheckPasteArea(const TRect& ACopiedArea,
                                             TdxSpreadSheetClipboardCopyMode ACopyMode) {
  const int32_t count = FSelection->Count();
  // Cut cells can land in one place only, so they need exactly one selected area; copied cells may
  // go to several, but not to none.
  if (ACopyMode == TdxSpreadSheetClipboardCopyMode::ccmCut ? count != 1 : count == 0)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidSelection));
  // Sizes are computed in 64 bits because a whole-column area ends at 2147483647, and its height
  // of 2147483648 no longer fits in 32.
  const int64_t width = static_cast<int64_t>(ACopiedArea.Right) - ACopiedArea.Left + 1;
  const int64_t height = static_cast<int64_t>(ACopiedArea.Bottom) - ACopiedArea.Top + 1;
  if (width <= 0 || height <= 0)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidPasteArea));
  bool fits = true;
  for (int32_t i = 0; i < count && fits; ++i) {
    const TRect& area = FSelection->Items(i);
    fits = area.Left + width - 1 <= dxSpreadSheetMaxColumnIndex &&
           area.Top + height - 1 <= dxSpreadSheetMaxRowIndex;
    if (fits) {
      // The modification check covers the block that will be written from the area's top left
      // corner, whatever size was selected. It comes after the grid test, which ensures that the
      // narrowing to 32 bits loses nothing.
      const TRect block{area.Left, area.Top, static_cast<int32_t>(area.Left + width - 1),
                        static_cast<int32_t>(area.Top + height - 1)};
      CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmReplace, block);
    }
    // With several targets each has to be a single cell or take the block a whole number of times.
    // For a block 2 wide and 3 high, an area of 4 by 6 fits (4 % 2 and 6 % 3 are 0), one column of
    // 6 rows fits as well, and 3 by 6 does not.
    if (fits && count > 1) {
      const int64_t areaWidth = static_cast<int64_t>(area.Right) - area.Left + 1;
      const int64_t areaHeight = static_cast<int64_t>(area.Bottom) - area.Top + 1;
      const bool oneCell = areaWidth == 1 && areaHeight == 1;
      const bool oneColumn = areaWidth == 1 && areaHeight % height == 0;
      const bool oneRow = areaHeight == 1 && areaWidth % width == 0;
      const bool multiples = areaWidth % width == 0 && areaHeight % height == 0;
      fits = oneCell || oneColumn || oneRow || multiples;
    }
  }
  if (!fits) throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidPasteArea));
}

// The option has three states, so the effective value is read and its explicit opposite stored.
// After the first toggle the sheet no longer follows the default.
void TdxSpreadSheetTableView::ToggleShowFormulas() {
  Options().SetShowFormulas(Options().ActualShowFormulas() ? TdxDefaultBoolean::bFalse
                                                           : TdxDefaultBoolean::bTrue);
}

TdxSpreadSheetCellStyle& TdxSpreadSheetTableView::GetFocusedCellStyle() {
  const int32_t row = FSelection->FocusedRow();
  const int32_t column = FSelection->FocusedColumn();
  if (TdxSpreadSheetCell* cell = GetCell(row, column)) return cell->Style();
  TdxSpreadSheetCellStyleHandle* defaultHandle = FSpreadSheet->CellStyles().DefaultStyle();
  // The row item is used without a null test, which rests on a row that does not exist having the
  // default handle. A style that differs from the default therefore means that the item is there.
  if (FRows->ItemStyleHandle(row) != defaultHandle) return FRows->GetItem(row)->Style();
  if (TdxSpreadSheetTableColumn* item = FColumns->GetItem(column)) return item->Style();
  return FSpreadSheet->DefaultCellStyle();
}

void TdxSpreadSheetTableView::AddArrayFormula(const String& AText, const TRect& AArea) {
  if (!dxSpreadSheetIsValidArea(AArea) || !IsOnGrid(AArea.Top, AArea.Left) ||
      !IsOnGrid(AArea.Bottom, AArea.Right))
    throw EdxSpreadSheetError(platform::Format(platform::GetResourceString(sdxErrorInvalidCellsReference),
                                               {dxSpreadSheetAreaToA1(AArea)}));
  // The checks go from cheap to costly and all of them precede the update bracket, so a refused
  // area leaves the sheet as it was.
  if (!dxSpreadSheetArrayFormulaAreaFits(AArea))
    throw EdxSpreadSheetError(dxSpreadSheetArrayFormulaTooLargeMessage(AArea));
  if (!CanModifyDataInArrayFormulaArea(AArea, TdxSpreadSheetCellsModificationMode::cmmReplace))
    throw EdxSpreadSheetCannotChangePartOfArrayError(
        platform::GetResourceString(sdxErrorCannotChangePartOfArray));
  TdxSpreadSheetFormulaController& controller = FSpreadSheet->FormulaController();
  TdxSpreadSheetCustomView::BeginUpdate();
  platform::TryFinally(
      [&] {
        TRect area = AArea;
        TdxSpreadSheetCustomFormula* existing = nullptr;
        if (controller.GetArrayFormulaAtCell(this, AArea.Top, AArea.Left, existing) != 0 &&
            existing != nullptr &&
            (existing->ArrayFormulaArea().Right > area.Right ||
             existing->ArrayFormulaArea().Bottom > area.Bottom))
          area = existing->ArrayFormulaArea();
        const TSize size{area.Right - area.Left + 1, area.Bottom - area.Top + 1};
        TdxSpreadSheetCell* anchor = CreateCell(area.Top, area.Left);
        if (anchor->IsFormula()) anchor->Clear();  // frees the old formula and its array entry
        anchor->SetText(AText, true);
        // The text may turn out not to be a formula, for example when it has a syntax error. Only
        // a real formula gets an array area, and its size is set before the controller registers
        // it; any other text is written to each cell of the area as plain content.
        if (TdxSpreadSheetFormula* formula = anchor->AsFormula()) {
          formula->SetIsArrayFormula(true);
          formula->SetArrayFormulaSize(size);
          controller.AddArrayFormula(formula);
        } else {
          for (int32_t row = area.Top; row <= area.Bottom; ++row)
            for (int32_t column = area.Left; column <= area.Right; ++column)
              CreateCell(row, column)->SetText(AText);
        }
      },
      [&] { TdxSpreadSheetCustomView::EndUpdate(); });
}

void TdxSpreadSheetTableView::ClearCellsExceptArea(const TRect& AArea, const TRect& AKeepArea,
                                                   const TdxSpreadSheetTableViewClearCellsOptions& AOptions) {
  TRect keep;
  // When nothing has to be kept inside the area, the whole area is cleared in one go. Otherwise
  // keep holds only the part of AKeepArea that lies within AArea.
  if (!dxSpreadSheetIntersects(AArea, AKeepArea, keep)) {
    ClearCells(AArea, AOptions);
    return;
  }
  // The eight rectangles around the kept part: above-left, above, above-right, left, right,
  // below-left, below, below-right.
  const int32_t columns[3][2] = {
      {AArea.Left, keep.Left - 1}, {keep.Left, keep.Right}, {keep.Right + 1, AArea.Right}};
  const int32_t rows[3][2] = {
      {AArea.Top, keep.Top - 1}, {keep.Top, keep.Bottom}, {keep.Bottom + 1, AArea.Bottom}};
  // The pieces are one clear, so one undo step.
  dxSpreadSheetHistoryActionBracket(
      &FSpreadSheet->History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryClearCellsAction>, [&] {
        TdxSpreadSheetCustomView::BeginUpdate();
        platform::TryFinally(
            [&] {
              for (int band = 0; band < 3; ++band)
                for (int part = 0; part < 3; ++part) {
                  if (band == 1 && part == 1) continue;
                  // For an area of columns and rows 0 to 4 with 1 to 2 kept, the bands are 0-0,
                  // 1-2 and 3-4 in both directions, and the middle piece is skipped. If the kept
                  // part touches the left edge, its left band becomes 0 to -1, which the validity
                  // test drops.
                  const TRect piece{columns[part][0], rows[band][0], columns[part][1], rows[band][1]};
                  if (dxSpreadSheetIsValidArea(piece)) ClearCells(piece, AOptions);
                }
            },
            [&] { TdxSpreadSheetCustomView::EndUpdate(); });
      });
}

// A protected area is refused only when it is locked throughout. A mixed area passes, and
// ClearCellsCore then skips the locked cells one by one; GetModifyCheck is stricter and wants no
// locked cell at all.
bool TdxSpreadSheetTableView::CanClearCells(const TRect& AArea) {
  return FSpreadSheet->OptionsBehavior().Editing &&
         !(IsProtected() && GetLockedStateOfCellsInArea(AArea) == TcxCheckBoxState::cbsChecked);
}

void TdxSpreadSheetTableView::ClearCells(const TRect& AArea, bool AClearValues, bool AClearFormats) {
  TdxSpreadSheetTableViewClearCellsOptions options;
  if (AClearFormats) options.Include(Option::ccoStyles);
  // Hyperlinks count as content here, so they go together with the values. Comments are not
  // included and need the overload with options.
  if (AClearValues) {
    options.Include(Option::ccoValues);
    options.Include(Option::ccoHyperlinks);
  }
  ClearCells(AArea, options);
}

void TdxSpreadSheetTableView::ClearCells(const TRect& AArea,
                                         const TdxSpreadSheetTableViewClearCellsOptions& AOptions) {
  // Returns without an error when nothing is asked for or clearing is not allowed; a part of an
  // array formula, in contrast, throws from ClearCellsCore.
  if (AOptions.Empty() || !CanClearCells(AArea)) return;
  const TRect area = ClampToGrid(AArea);
  // One clear is one undo step, also when no caller opened an action for it (inside an open
  // action the bracket only joins it).
  dxSpreadSheetHistoryActionBracket(&FSpreadSheet->History(),
                                    &dxHistoryActionFactory<TdxSpreadSheetHistoryClearCellsAction>, [&] {
                                      TdxSpreadSheetCustomView::BeginUpdate();
                                      platform::TryFinally([&] { ClearCellsCore(area, AOptions); },
                                                           [this] { TdxSpreadSheetCustomView::EndUpdate(); });
                                    });
}

void TdxSpreadSheetTableView::ClearCellsCore(const TRect& AArea,
                                             const TdxSpreadSheetTableViewClearCellsOptions& AOptions) {
  // Checked before the first change, so an exception leaves the area untouched while the callers'
  // brackets are closed by TryFinally.
  if (!CanModifyDataInArrayFormulaArea(AArea, TdxSpreadSheetCellsModificationMode::cmmClear))
    throw EdxSpreadSheetCannotChangePartOfArrayError(
        platform::GetResourceString(sdxErrorCannotChangePartOfArray));
  // Before the cells: a hyperlink that goes gives its cells their plain font back.
  if (AOptions.Contains(Option::ccoHyperlinks)) FHyperlinks->DeleteItems(AArea);
  if (AOptions.Contains(Option::ccoComments)) FContainers->DeleteComments(AArea);
  if (AOptions.Contains(Option::ccoValues) || AOptions.Contains(Option::ccoStyles) ||
      AOptions.Contains(Option::ccoFreeCellInstances)) {
    const bool isProtected = IsProtected();
    // Pointers to the cells are gathered first because the loop below can free cells, which would
    // disturb a walk over the rows.
    std::vector<TdxSpreadSheetCell*> cells;
    FRows->ForEachCell(AArea, [&](TdxSpreadSheetCell* ACell) { cells.push_back(ACell); });
    TdxSpreadSheetCellStyleHandle* defaultHandle = FSpreadSheet->CellStyles().DefaultStyle();
    for (TdxSpreadSheetCell* cell : cells) {
      if (isProtected && IsLockedStyle(cell->StyleHandle())) continue;
      if (AOptions.Contains(Option::ccoStyles)) {
        cell->SetStyleHandle(defaultHandle);
        // A cleared cell of a protected sheet stays editable.
        if (isProtected) cell->Style().SetLocked(false);
      }
      if (AOptions.Contains(Option::ccoValues)) cell->SetIsEmpty(true);
      // Freeing comes last, since the cell pointer must not be used afterwards. The style and
      // value steps have worked on the cell before this point.
      if (AOptions.Contains(Option::ccoFreeCellInstances)) FRows->DeleteCell(cell);
    }
  }
  PackArea(AArea);
}

TdxSpreadSheetTableView::TModifyCheck TdxSpreadSheetTableView::GetModifyCheck(
    TdxSpreadSheetCellsModificationMode AMode, const TRect& AArea) {
  // Protection is reported ahead of the array conflict when both apply. On a protected sheet the
  // area has to be unlocked throughout; a mixed one is refused like a locked one.
  if (!FSpreadSheet->OptionsBehavior().Editing ||
      (IsProtected() && GetLockedStateOfCellsInArea(AArea) != TcxCheckBoxState::cbsUnchecked))
    return TModifyCheck::Protected;
  if (!CanModifyDataInArrayFormulaArea(AArea, AMode)) return TModifyCheck::PartOfArray;
  return TModifyCheck::Allowed;
}

void TdxSpreadSheetTableView::CheckCanModifyArea(TdxSpreadSheetCellsModificationMode AMode,
                                                 const TRect& AArea) {
  // The throwing counterpart of CanModifyDataInArea: both rest on GetModifyCheck, so what is
  // refused in a query is also refused here, with the matching error type.
  switch (GetModifyCheck(AMode, AArea)) {
    case TModifyCheck::Protected:
      throw EdxSpreadSheetProtectionError(platform::GetResourceString(sdxErrorCellProtected));
    case TModifyCheck::PartOfArray:
      throw EdxSpreadSheetCannotChangePartOfArrayError(
          platform::GetResourceString(sdxErrorCannotChangePartOfArray));
    case TModifyCheck::Allowed:
      break;
  }
}

// A query: failures of the check itself (no memory, a broken formula list) reach the caller
// instead of reading as "not allowed".
bool TdxSpreadSheetTableView::CanModifyDataInArea(const TRect& AArea,
                                                  TdxSpreadSheetCellsModificationMode AMode) {
  return GetModifyCheck(AMode, AArea) == TModifyCheck::Allowed;
}

bool TdxSpreadSheetTableView::CanModifyDataInArrayFormulaArea(const TRect& AArea,
                                                              TdxSpreadSheetCellsModificationMode AMode) {
  // Replacing a single cell is let through even inside an array, because entering a value or
  // formula there is handled by the caller. Clearing a single cell gets no such exception.
  if (AMode == TdxSpreadSheetCellsModificationMode::cmmReplace && AArea.Left == AArea.Right &&
      AArea.Top == AArea.Bottom)
    return true;
  bool result = true;
  FSpreadSheet->FormulaController().EnumArrayFormulas(this, [&](TdxSpreadSheetCustomFormula* AFormula) {
    const TRect& formulaArea = AFormula->ArrayFormulaArea();
    TRect common;
    const bool inside = formulaArea.Left >= AArea.Left && formulaArea.Right <= AArea.Right &&
                        formulaArea.Top >= AArea.Top && formulaArea.Bottom <= AArea.Bottom;
    // An array in rows and columns 1 to 3 passes when the area is 0 to 5, which holds it whole,
    // and when the area does not touch it. An area from 2 to 5 cuts it, so the result is false and
    // the enumeration has to stop there.
    result = !dxSpreadSheetIntersects(formulaArea, AArea, common) || inside;
    return result;
  });
  return result;
}

void TdxSpreadSheetTableView::Unprotect() { FSpreadSheet->UnprotectOptions(*FOptionsProtection); }

TdxSpreadSheetCustomView* TdxSpreadSheetTableView::GetNextVisibleView(bool ACycle) const {
  // Steps forward from this sheet and wraps to the first one only when ACycle is set. With 3
  // sheets and this one at index 2, the order is 0, then 1. If no other visible sheet is found,
  // the sheet itself is returned, so the result is not null.
  const int32_t count = FSpreadSheet->SheetCount();
  const int32_t start = Index();
  int32_t index = start;
  for (int32_t step = 0; step < count; ++step) {
    ++index;
    if (index >= count) {
      if (!ACycle) break;
      index = 0;
    }
    if (index == start) break;
    TdxSpreadSheetCustomView* sheet = FSpreadSheet->GetSheet(index);
    if (sheet->Visible()) return sheet;
  }
  return const_cast<TdxSpreadSheetTableView*>(this);
}

// --- sheet-base overrides -------------------------------------------------------------------------

void TdxSpreadSheetTableView::ApplyChanges() {
  // The used area is settled first, which removes sscDimension from the flags. If that was the
  // only change, the set is now empty and no further update is made.
  ValidateDimension();
  if (FChanges.Empty()) return;
  TdxSpreadSheetCustomView::ApplyChanges();
  // The view layer keeps the focused cell visible after a zoom; the model only consumes the flag.
  FChanges.Exclude(TdxSpreadSheetChange::sscZoom);
}

void TdxSpreadSheetTableView::DataChanged() {
  // The rules forgot at once the statistics of the cells that told of their change; a change of
  // no known cell makes them forget all.
  if (FConditionalFormatting)
    FConditionalFormatting->DataChanged(FSpreadSheet->DataChangeUnlocated(),
                                        FSpreadSheet->FormulasRecalculated());
  SetDisplayValuesToDirty();
}

void TdxSpreadSheetTableView::DataChanging(const TdxSpreadSheetChanges& AChanges) {
  // The conditional formatting is left out while CreateCell is at work, because the new cell is
  // still empty and its values have not changed.
  if (FConditionalFormatting && FCreatingCells == 0) FConditionalFormatting->DataChanging(AChanges);
}

TdxSpreadSheetFormulaController* TdxSpreadSheetTableView::GetFormulaController() {
  return &FSpreadSheet->FormulaController();
}

TRect TdxSpreadSheetTableView::GetSelectionArea() {
  // With several selected areas the first one stands for the selection; with one or none, Area()
  // answers.
  return FSelection->Count() > 1 ? FSelection->Items(0) : FSelection->Area();
}

// Without an attached view the visible range is taken to be the whole grid, from index 0 to the
// last row and column.
int32_t TdxSpreadSheetTableView::TopRow() const { return FViewLink != nullptr ? FViewLink->TopRow() : 0; }

int32_t TdxSpreadSheetTableView::BottomRow() const {
  return FViewLink != nullptr ? FViewLink->BottomRow() : dxSpreadSheetMaxRowIndex;
}

int32_t TdxSpreadSheetTableView::LeftColumn() const {
  return FViewLink != nullptr ? FViewLink->LeftColumn() : 0;
}

int32_t TdxSpreadSheetTableView::RightColumn() const {
  return FViewLink != nullptr ? FViewLink->RightColumn() : dxSpreadSheetMaxColumnIndex;
}

void TdxSpreadSheetTableView::MakeVisible(int32_t ARow, int32_t AColumn) {
  if (FViewLink != nullptr) FViewLink->MakeVisible(ARow, AColumn);
}

int32_t TdxSpreadSheetTableView::FirstScrollableRow() const {
  // The stored row may lie inside the frozen part, so the first row after it is the lower limit:
  // with rows up to 2 frozen and 0 stored, the answer is 3. With nothing frozen (-1) the stored
  // row is used as it is.
  return FViewLink != nullptr ? FViewLink->FirstScrollableRow()
                              : std::max(FFirstScrollableRow, FFrozenRow + 1);
}

int32_t TdxSpreadSheetTableView::FirstScrollableColumn() const {
  return FViewLink != nullptr ? FViewLink->FirstScrollableColumn()
                              : std::max(FFirstScrollableColumn, FFrozenColumn + 1);
}

void TdxSpreadSheetTableView::SetFirstScrollableCell(int32_t ARow, int32_t AColumn) {
  const int32_t row = std::clamp(ARow, 0, dxSpreadSheetMaxRowIndex);
  const int32_t column = std::clamp(AColumn, 0, dxSpreadSheetMaxColumnIndex);
  // An attached view receives the position and the sheet's own fields stay unchanged; they serve
  // only while no view is attached.
  if (FViewLink != nullptr) {
    FViewLink->SetFirstScrollableRow(row);
    FViewLink->SetFirstScrollableColumn(column);
    return;
  }
  FFirstScrollableRow = row;
  FFirstScrollableColumn = column;
}

TdxSpreadSheetContainer* TdxSpreadSheetTableView::FocusedContainer() const {
  return FViewLink != nullptr ? FViewLink->FocusedContainer() : FFocusedContainer;
}

void TdxSpreadSheetTableView::SetFocusedContainer(TdxSpreadSheetContainer* AValue) {
  // A container that this sheet does not hold is ignored, so the focus cannot point to an object
  // of another sheet. Null is accepted and clears the focus.
  if (AValue != nullptr && (!FContainers || FContainers->IndexOf(AValue) < 0)) return;
  if (FViewLink != nullptr)
    FViewLink->SetFocusedContainer(AValue);
  else
    FFocusedContainer = AValue;
}

void TdxSpreadSheetTableView::SelectionChanged() {
  // Loading and teardown move the selection as a side effect; listeners would then see a sheet
  // that is only partly there, so nothing is reported.
  if (FIsDestroying || FSpreadSheet == nullptr || FSpreadSheet->IsLoading() || FSpreadSheet->IsDestroying())
    return;
  if (FViewLink != nullptr) FViewLink->SelectionChanged();
  FSpreadSheet->OnSelectionChanged.Invoke(*FSpreadSheet, *this);
}

bool TdxSpreadSheetTableView::IsRightToLeftLayout() const { return Options().ActualRightToLeftLayout(); }

void TdxSpreadSheetTableView::RecalculateBestFit() {
  TdxSpreadSheetCustomView::BeginUpdate();
  platform::TryFinally(
      [&] {
        // The rows are marked as dirty before the check, since the check is meant to measure them
        // again and both belong to one update.
        FRows->SetBestFitDirty();
        FRows->CheckBestFit();
      },
      [&] { TdxSpreadSheetCustomView::EndUpdate(); });
}

int32_t TdxSpreadSheetTableView::GetZoomFactor() const { return Options().ZoomFactor(); }

void TdxSpreadSheetTableView::DoProtectionChanged() {
  AddChanges({TdxSpreadSheetChange::sscModified});
  // Protecting or unprotecting is an undoable step; the steps before it stay in the history.
  if (FProtectionRecorded)
    dxSpreadSheetRecordProtectionChange(FSpreadSheet->History(), *FOptionsProtection, *FProtectionRecorded);
  // Protection can limit what may be selected, so the selection is adjusted after the new state is
  // recorded.
  if (FSelection) FSelection->Validate();
}

bool TdxSpreadSheetTableView::CanDeleteComments(const TRect& AArea) const {
  return CanEditContainers() && FContainers->HasComments(AArea);
}

void TdxSpreadSheetTableView::DeleteComments(const TRect& AArea) {
  if (!CanDeleteComments(AArea)) return;
  dxSpreadSheetHistoryActionBracket(
      &FSpreadSheet->History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteCommentsAction>, [&] {
        BeginUpdate();
        platform::TryFinally([&] { FContainers->DeleteComments(AArea); }, [&] { EndUpdate(); });
      });
}

bool TdxSpreadSheetTableView::IsUnusedCell(TdxSpreadSheetCell* ACell,
                                           const std::unordered_set<const TdxSpreadSheetCell*>& AUsed) const {
  // Cells that floating objects are anchored to stay, empty or not.
  if (!ACell->IsEmpty() || AUsed.count(ACell) != 0) return false;
  TdxSpreadSheetCellStyleHandle* defaultHandle = FSpreadSheet->CellStyles().DefaultStyle();
  TdxSpreadSheetCellStyleHandle* handle = ACell->StyleHandle();
  // A cell can go only if its place looks the same without it, following the order in
  // GetCellStyleHandle. With a default row and a styled column, a cell with the column's style can
  // go, but one with the default style stays, because freeing it would let the column style show.
  // With a styled row, only a cell with that row's style can go.
  TdxSpreadSheetCellStyleHandle* rowHandle = FRows->ItemStyleHandle(ACell->RowIndex());
  TdxSpreadSheetTableColumn* column = FColumns->GetItem(ACell->ColumnIndex());
  TdxSpreadSheetCellStyleHandle* columnHandle = column != nullptr ? column->StyleHandle() : defaultHandle;
  const bool rowIsDefault = rowHandle == defaultHandle;
  return (handle == rowHandle && !(rowIsDefault && columnHandle != defaultHandle)) ||
         (handle == columnHandle && rowIsDefault);
}

void TdxSpreadSheetTableView::Pack() {
  // Inside an open undo action the freed cells join that action by themselves; the bracket
  // keeps change checks from running while the lists are being thinned out.
  TdxSpreadSheetCustomView::BeginUpdate();
  platform::TryFinally(
      [&] {
        // Forces the full walk, so that the area used below is exact even if the stored one was
        // believed to be valid.
        FChanges.Include(TdxSpreadSheetChange::sscDimension);
        const TRect area = Dimensions();
        TdxSpreadSheetCellStyleHandle* defaultHandle = FSpreadSheet->CellStyles().DefaultStyle();
        bool cellFreed = false;
        std::vector<TdxSpreadSheetCell*> unused;
        std::unordered_set<const TdxSpreadSheetCell*> used;
        // Collected once before the cells are tested, as each test only needs a lookup in the set.
        FContainers->CollectUsedCells(used);
        FRows->ForEachCell(area, [&](TdxSpreadSheetCell* ACell) {
          if (IsUnusedCell(ACell, used)) unused.push_back(ACell);
        });
        for (TdxSpreadSheetCell* cell : unused) {
          FRows->DeleteCell(cell);
          cellFreed = true;
        }
        // Rows are examined after the unused cells are gone, since only then can a row turn out
        // empty. The loop runs from the end so that a deletion does not shift the positions still
        // to come.
        for (int32_t i = FRows->Count() - 1; i >= 0; --i) {
          if (FRows->LastCellAt(i) != nullptr) continue;
          TdxSpreadSheetTableItem* row = FRows->ItemAt(i);
          if (IsUnusedItem(row, defaultHandle)) FRows->Delete(row->Index());
        }
        for (int32_t i = FColumns->Count() - 1; i >= 0; --i) {
          TdxSpreadSheetTableItem* column = FColumns->ItemAt(i);
          if (!IsUnusedItem(column, defaultHandle)) continue;
          bool hasCells = false;
          // A column keeps no list of its cells here, so the remaining rows are searched for one.
          // This happens only for columns that are otherwise unused, and after the rows have been
          // thinned out, which shortens the search.
          for (int32_t r = 0; r < FRows->Count() && !hasCells; ++r)
            hasCells = FRows->FindCell(FRows->IndexAt(r), column->Index()) != nullptr;
          if (!hasCells) FColumns->Delete(column->Index());
        }
        // The walk above left the used area exact; only a freed cell can shrink it.
        TdxSpreadSheetChanges changes{TdxSpreadSheetChange::sscLayout};
        if (cellFreed) {
          changes.Include(TdxSpreadSheetChange::sscData);
          changes.Include(TdxSpreadSheetChange::sscDimension);
        }
        AddChanges(changes);
      },
      [&] { TdxSpreadSheetCustomView::EndUpdate(); });
}

void TdxSpreadSheetTableView::PackArea(const TRect& AArea) {
  TdxSpreadSheetCustomView::BeginUpdate();
  platform::TryFinally(
      [&] {
        // The cheaper counterpart of Pack for use after a clear: it looks at the cells and rows of
        // one area and leaves the columns alone.
        const TRect area = ClampToGrid(AArea);
        TdxSpreadSheetCellStyleHandle* defaultHandle = FSpreadSheet->CellStyles().DefaultStyle();
        std::vector<TdxSpreadSheetCell*> unused;
        std::unordered_set<const TdxSpreadSheetCell*> used;
        FContainers->CollectUsedCells(used);
        FRows->ForEachCell(area, [&](TdxSpreadSheetCell* ACell) {
          if (IsUnusedCell(ACell, used)) unused.push_back(ACell);
        });
        // Read before the deletions, because freeing a cell on the edge raises sscDimension. Only
        // an area that was exact up to here may be shrunk in place; if the walk was already
        // pending, it has to stay pending.
        const bool dimensionKnown = !FChanges.Contains(TdxSpreadSheetChange::sscDimension);
        bool columnFreed = false;
        for (TdxSpreadSheetCell* cell : unused) {
          // Taken before the cell is freed, as its column cannot be read afterwards. The flag
          // stays set once one freed cell stood on the last used column.
          columnFreed = columnFreed || cell->ColumnIndex() >= FDimensions.Right;
          FRows->DeleteCell(cell);
        }
        for (TdxSpreadSheetTableItem* row : FRows->ExistingItemsIn(area.Top, area.Bottom))
          if (row->CellCount() == 0 && IsUnusedItem(row, defaultHandle)) FRows->Delete(row->Index());
        // A freed cell on the used area's edge asked for the walk of every row; the new edge is
        // most often found near the ends of the rows without it.
        if (dimensionKnown && FChanges.Contains(TdxSpreadSheetChange::sscDimension) &&
            TryShrinkDimensions(columnFreed))
          FChanges.Exclude(TdxSpreadSheetChange::sscDimension);
        TdxSpreadSheetChanges changes{TdxSpreadSheetChange::sscLayout};
        // Dropping unused rows alone affects the layout and not the data, so sscData is added only
        // when a cell was freed.
        if (!unused.empty()) changes.Include(TdxSpreadSheetChange::sscData);
        AddChanges(changes);
      },
      [&] { TdxSpreadSheetCustomView::EndUpdate(); });
}

// --- IdxSpreadSheetTableItemsView -------------------------------------------------------------------

TdxSpreadSheetCellStyles& TdxSpreadSheetTableView::GetCellStyles() { return FSpreadSheet->CellStyles(); }
TdxSpreadSheetSharedStringTable& TdxSpreadSheetTableView::GetStringTable() {
  return FSpreadSheet->StringTable();
}
const TdxSpreadSheetFormatSettings& TdxSpreadSheetTableView::GetFormatSettings() {
  return FSpreadSheet->FormatSettings();
}
const TdxSpreadSheetFormatSettings& TdxSpreadSheetTableView::GetDisplayFormatSettings() {
  return FSpreadSheet->DisplayFormatSettings();
}
bool TdxSpreadSheetTableView::GetActualShowFormulas() { return Options().ActualShowFormulas(); }
bool TdxSpreadSheetTableView::GetActualZeroValues() { return Options().ActualZeroValues(); }
bool TdxSpreadSheetTableView::GetCellAutoHeight() { return FSpreadSheet->OptionsView().CellAutoHeight(); }
bool TdxSpreadSheetTableView::GetR1C1Reference() { return FSpreadSheet->OptionsView().R1C1Reference(); }
int32_t TdxSpreadSheetTableView::GetDefaultRowHeight() { return Options().DefaultRowHeight(); }
void TdxSpreadSheetTableView::SetDefaultRowHeight(int32_t AValue) { Options().SetDefaultRowHeight(AValue); }
int32_t TdxSpreadSheetTableView::GetDefaultColumnWidth() { return Options().DefaultColumnWidth(); }
void TdxSpreadSheetTableView::SetDefaultColumnWidth(int32_t AValue) {
  Options().SetDefaultColumnWidth(AValue);
}
int32_t TdxSpreadSheetTableView::GetFrozenPaneSeparatorWidth() {
  return FSpreadSheet->OptionsView().FrozenPaneSeparatorWidth();
}

int32_t TdxSpreadSheetTableView::GetDimensionsBottom() {
  // Searches from the end on each call and does not touch FDimensions or its flag. The result is
  // -1 for a sheet without cells and also during teardown.
  if (!FRows) return -1;
  for (int32_t i = FRows->Count() - 1; i >= 0; --i)
    if (TdxSpreadSheetCell* last = FRows->LastCellAt(i)) return last->RowIndex();
  return -1;
}

bool TdxSpreadSheetTableView::IsReading() { return FSpreadSheet->IsLoading(); }
bool TdxSpreadSheetTableView::IsReadingCells() {
  return FSpreadSheet->State().Contains(TdxSpreadSheetState::sssReadingCells);
}
bool TdxSpreadSheetTableView::IsUndoRedoInProgress() { return FSpreadSheet->History().InProcess(); }

TdxSpreadSheetHistory* TdxSpreadSheetTableView::GetHistory() { return &FSpreadSheet->History(); }

int32_t TdxSpreadSheetTableView::GetArrayFormulaAtCell(int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCustomFormula* formula = nullptr;
  // The formula found is dropped; callers get only the number that the controller returns, which
  // is 0 when the cell belongs to no array.
  return FSpreadSheet->FormulaController().GetArrayFormulaAtCell(this, ARow, AColumn, formula);
}

bool TdxSpreadSheetTableView::IsUpdatingArrayFormulaCells() {
  return FSpreadSheet->FormulaController().UpdatingSlaveCells();
}

namespace {
TdxSpreadSheetCellMeasurer& CellMeasurer() {
  // One measurer serves all sheets of the process. Being a local static, it exists from its first
  // use, whichever file asks first.
  static TdxSpreadSheetCellMeasurer measurer;
  return measurer;
}
}  // namespace

void dxSpreadSheetSetCellMeasurer(TdxSpreadSheetCellMeasurer AMeasurer) {
  CellMeasurer() = std::move(AMeasurer);
}

const TdxSpreadSheetCellMeasurer& dxSpreadSheetCellMeasurer() { return CellMeasurer(); }

int32_t TdxSpreadSheetTableView::MeasureCellSize(TdxSpreadSheetCell* ACell, bool AHeight) {
  const TdxSpreadSheetCellMeasurer& measurer = CellMeasurer();
  // With no measurer installed, as in a model without a visual layer, the size is 0, and callers
  // have to treat that as not measured.
  return measurer && ACell != nullptr ? measurer(*this, ACell, AHeight) : 0;
}

std::unique_ptr<TdxSpreadSheetFormula> TdxSpreadSheetTableView::ParseFormula(const String& AText,
                                                                             TdxSpreadSheetCell* ACell) {
  // The formula is created without an owning cell and only told which cell it is meant for, so a
  // failed parse can drop it without having touched the cell. On success the caller takes
  // ownership.
  auto formula = std::make_unique<TdxSpreadSheetFormula>(nullptr);
  formula->SetPendingCell(ACell);  // relative references are read for that cell
  TdxSpreadSheetFormulaParser parser(FSpreadSheet);
  // A text with a syntax error is no formula: the cell keeps it as text.
  if (!parser.ParseFormula(AText, *formula) || formula->ErrorIndex() != 0) return nullptr;
  return formula;
}

void TdxSpreadSheetTableView::CellRemoving(TdxSpreadSheetCell* ACell) {
  // Runs while the cell can still be read, since its row, column and content are needed below.
  // During teardown FContainers is already null and this step is skipped.
  if (FContainers) FContainers->CellRemoving(ACell);
  // A freed cell tells of no value change; its value leaves the rules' statistics all the same.
  if (FConditionalFormatting && !IsDestroying()) FConditionalFormatting->CellRemoving(ACell);
  if (!ACell->IsEmpty())
    FSpreadSheet->FormulaController().CellChanged(this, ACell->RowIndex(), ACell->ColumnIndex());
  // A cell inside the known used area leaves it as it is: another cell still stands on its last
  // row and on its last column. Only one on an edge has the rows walked again.
  if (ACell->RowIndex() >= FDimensions.Bottom || ACell->ColumnIndex() >= FDimensions.Right)
    AddChanges({TdxSpreadSheetChange::sscDimension});
}
// Floating objects keep or follow their place as their anchoring says while rows or columns
// change size; what that does to their anchors is recorded around the change.
void TdxSpreadSheetTableView::ItemsBeforeResize(TdxSpreadSheetTableItems* /*AItems*/) {
  if (!FContainers || FContainers->Count() == 0) return;
  TdxSpreadSheetHistory& history = FSpreadSheet->History();
  // The state of the objects is recorded before the resize, with false, and again after it, with
  // true, so that undo and redo each have a state to return to. The two methods have to be called
  // as a pair around one resize.
  if (history.CanAddCommand())
    history.AddCommand(
        std::make_unique<TdxSpreadSheetHistoryContainerStatesCommand>(FContainers.get(), false));
  FContainers->StoreBounds();
}

void TdxSpreadSheetTableView::ItemsAfterResize(TdxSpreadSheetTableItems* /*AItems*/) {
  if (!FContainers) return;
  // The bounds stored before the resize are applied first, because the command added below has to
  // record the anchors as they are after the change.
  FContainers->RestoreBounds();
  if (FContainers->Count() == 0) return;
  TdxSpreadSheetHistory& history = FSpreadSheet->History();
  if (history.CanAddCommand())
    history.AddCommand(
        std::make_unique<TdxSpreadSheetHistoryContainerStatesCommand>(FContainers.get(), true));
}
