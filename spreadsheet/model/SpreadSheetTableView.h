#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/TableItems.h"

class TdxSpreadSheetSheetProtectionOptions;
class TdxSpreadSheetMergedCellList;
class TdxSpreadSheetHyperlinks;
class TdxSpreadSheetTableViewOptionsPrint;
class TdxSpreadSheetContainer;
class TdxSpreadSheetContainers;

enum class TdxSpreadSheetTableViewClearCellsOption : uint8_t {
  ccoValues,
  ccoHyperlinks,
  ccoComments,
  ccoStyles,
  ccoFreeCellInstances
};
using TdxSpreadSheetTableViewClearCellsOptions = platform::Set<TdxSpreadSheetTableViewClearCellsOption, 8>;

// The platform's three-state check box value.
enum class TcxCheckBoxState : uint8_t { cbsUnchecked, cbsChecked, cbsGrayed };

using TdxSpreadSheetTableViewForEachCellProc = std::function<void(TdxSpreadSheetCell*)>;

// Measures a cell's shown text for best fit: its height for a row, its width for a column, 0 when
// it shows no text. The sheet view installs it once; without it nothing is measured.
using TdxSpreadSheetCellMeasurer =
    std::function<int32_t(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetCell* ACell, bool AHeight)>;
void dxSpreadSheetSetCellMeasurer(TdxSpreadSheetCellMeasurer AMeasurer);
const TdxSpreadSheetCellMeasurer& dxSpreadSheetCellMeasurer();

// The worksheet: a grid of at most 1048576 rows and 16384 columns held in sparse row and column
// lists, frozen panes and the used area. The editing entry points come in pairs: a permission
// test named Can... and the operation, which checks again.
class TdxSpreadSheetTableView : public TdxSpreadSheetCustomView,
                                public IdxSpreadSheetTableItemsView,
                                public IdxSpreadSheetConditionalFormattingOwner {
 public:
  explicit TdxSpreadSheetTableView(TdxCustomSpreadSheet* AOwner);
  ~TdxSpreadSheetTableView() override;

  void Assign(const TdxSpreadSheetCustomView& ASource) override;

  TdxSpreadSheetTableRows& Rows() const { return *FRows; }
  TdxSpreadSheetTableColumns& Columns() const { return *FColumns; }
  TdxSpreadSheetTableViewOptions& Options() const;
  TdxSpreadSheetSheetProtectionOptions& OptionsProtection() const { return *FOptionsProtection; }
  TdxSpreadSheetTableViewSelection& Selection() const { return *FSelection; }
  TdxSpreadSheetMergedCellList& MergedCells() const { return *FMergedCells; }
  TdxSpreadSheetHyperlinks& Hyperlinks() const { return *FHyperlinks; }
  TdxSpreadSheetTableViewOptionsPrint& OptionsPrint() const { return *FOptionsPrint; }
  // The floating objects (pictures, shapes, comments) in drawing order.
  TdxSpreadSheetContainers& Containers() const { return *FContainers; }
  // The conditional-formatting rules, in priority order.
  TdxSpreadSheetConditionalFormatting& ConditionalFormatting() const { return *FConditionalFormatting; }
  const String& GUID() const { return FGUID; }

  // The view layer's answers for this sheet (none until a view is made).
  IdxSpreadSheetTableViewLink* ViewLink() const { return FViewLink; }
  void SetViewLink(IdxSpreadSheetTableViewLink* AValue) { FViewLink = AValue; }
  // The visible range: without a view nothing is scrolled away (0 and the grid's last index).
  int32_t TopRow() const;
  int32_t BottomRow() const;
  int32_t LeftColumn() const;
  int32_t RightColumn() const;
  void MakeVisible(int32_t ARow, int32_t AColumn);
  // The first visible cell of the scrollable pane, which files keep: the view's while there is
  // one; without a view the sheet's own, which a view made later scrolls to. Never inside the
  // frozen panes.
  int32_t FirstScrollableRow() const;
  int32_t FirstScrollableColumn() const;
  void SetFirstScrollableCell(int32_t ARow, int32_t AColumn);
  // The selected floating object: the controller's, or the sheet's own slot without a view.
  TdxSpreadSheetContainer* FocusedContainer() const;
  void SetFocusedContainer(TdxSpreadSheetContainer* AValue);
  // Selection-changed handling: the view hides its editor and refreshes, then the control's
  // OnSelectionChanged runs; nothing while the workbook loads or goes.
  void SelectionChanged();

  // Cells.
  TdxSpreadSheetCell* GetCell(int32_t ARow, int32_t AColumn) const;
  TdxSpreadSheetCell* CreateCell(int32_t ARow, int32_t AColumn);
  // A reader filled cells of this sheet by TdxSpreadSheetCell's Load setters: the sheet takes the
  // change report those skipped, unlocated (the conditional formats forget all they had), and
  // the workbook's formulas are calculated in full.
  void CellsLoaded();
  // Parses an A1 reference; an invalid text raises EdxSpreadSheetError.
  TdxSpreadSheetCell* CreateCell(const String& ACellReference);
  // Outside the grid: ecRefErr and an empty value.
  void GetCellValue(int32_t ARow, int32_t AColumn, platform::Variant& AValue,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) const;
  TdxSpreadSheetCellStyleHandle* GetCellStyleHandle(int32_t ARow, int32_t AColumn,
                                                    TdxSpreadSheetCell* ACell) const;
  void ForEachCell(const TdxSpreadSheetTableViewForEachCellProc& AProc);
  void ForEachCell(const TRect& AArea, const TdxSpreadSheetTableViewForEachCellProc& AProc,
                   bool AGoForward = true) override;
  TcxCheckBoxState GetLockedStateOfCellsInArea(const TRect& AArea);
  // The used area, recomputed only after a dimension change.
  const TRect& Dimensions();

  // Frozen panes.
  int32_t FrozenColumn() const { return FFrozenColumn; }
  void SetFrozenColumn(int32_t AValue);  // clamped to -1..16383
  int32_t FrozenRow() const { return FFrozenRow; }
  void SetFrozenRow(int32_t AValue);  // clamped to -1..1048575
  void FreezePanes(int32_t ARow, int32_t AColumn);
  void FreezeColumns(int32_t AColumn) { FreezePanes(-1, AColumn); }
  void FreezeRows(int32_t ARow) { FreezePanes(ARow, -1); }
  void UnfreezePanes() { FreezePanes(-1, -1); }

  // Editing permissions and operations.
  bool IsDeleteAllowed() const;
  bool IsInsertAllowed() const;
  bool IsProtected() const;
  // Selection forms: the selection's bounding area decides.
  bool CanDelete() const;
  bool CanInsert() const;
  bool CanClearCells();
  bool CanFillData() const;
  // Merging and unmerging the selection: both need editing rights and an unprotected sheet.
  // MergeSelected first unmerges what the selection meets, then merges each area, in one undo
  // step; SplitSelected removes every merged area that meets a selected area.
  bool CanMergeSelected() const;
  bool CanSplitSelected() const;
  void MergeSelected();
  void SplitSelected();
  // Clears the values and hyperlinks of every selected area in one undo action.
  void ClearCellValues();
  // Empties every row (cells freed) and drops the outline groups; rows, columns and their sizes
  // and styles stay.
  void DeleteAllCells();
  bool CanDelete(TdxSpreadSheetCellsModification AModification) const;
  bool CanInsert(TdxSpreadSheetCellsModification AModification) const;
  // The array-formula test for inserting: no inserted row or column may fall inside an array.
  bool CanInsertCells(const TRect& AArea, TdxSpreadSheetCellsModification AModification);
  bool CanSort() const;
  bool CanClearCells(const TRect& AArea);
  void ClearCells(const TRect& AArea, bool AClearValues = true, bool AClearFormats = true);
  void ClearCells(const TRect& AArea, const TdxSpreadSheetTableViewClearCellsOptions& AOptions);
  // Whether data of ACopiedArea's size may be pasted into the selection; raises
  // EdxSpreadSheetError with the selection or paste-size message when not.
  void CheckPasteArea(const TRect& ACopiedArea, TdxSpreadSheetClipboardCopyMode ACopyMode);
  // Inverts the sheet's ShowFormulas switch, resolving a default value first.
  void ToggleShowFormulas();
  // The style of the focused cell: its own, else its row's (when not default), else its
  // column's, else the workbook's default style.
  TdxSpreadSheetCellStyle& GetFocusedCellStyle();
  // Enters AText as one array formula over AArea; a text that is no formula goes into every
  // cell of the area as typed text. Raises EdxSpreadSheetCannotChangePartOfArrayError when the
  // area cuts through another array formula.
  void AddArrayFormula(const String& AText, const TRect& AArea);
  // Clears AArea except the part it shares with AKeepArea, in one bracket.
  void ClearCellsExceptArea(const TRect& AArea, const TRect& AKeepArea,
                            const TdxSpreadSheetTableViewClearCellsOptions& AOptions);
  // Raises EdxSpreadSheetProtectionError or EdxSpreadSheetCannotChangePartOfArrayError.
  void CheckCanModifyArea(TdxSpreadSheetCellsModificationMode AMode, const TRect& AArea);
  bool CanModifyDataInArea(const TRect& AArea, TdxSpreadSheetCellsModificationMode AMode);
  bool CanModifyDataInArrayFormulaArea(const TRect& AArea, TdxSpreadSheetCellsModificationMode AMode);

  // Comments: the area form of the permission test and of the deletion (one undo step, the
  // comments whose cells lie in the area; nothing unless floating objects may be edited).
  bool CanDeleteComments(const TRect& AArea) const;
  void DeleteComments(const TRect& AArea);

  // Unprotects the sheet through the workbook's password prompt.
  void Unprotect();

  // The next visible sheet after this one (this sheet when there is none).
  TdxSpreadSheetCustomView* GetNextVisibleView(bool ACycle) const;

  void DataChanged() override;
  void DataChanging(const TdxSpreadSheetChanges& AChanges) override;
  bool IsRightToLeftLayout() const override;
  void RecalculateBestFit() override;
  int32_t GetZoomFactor() const override;
  void Pack() override;
  // The pack step of one area, after a clear: frees the area's cells that add nothing and the row
  // items of its rows left without anything, and visits nothing else, so that a clear (a merge
  // clears its area) costs in proportion to its area, not to the sheet. Column items stay for the
  // whole pack (saving runs it): whether a column still holds a cell is a walk of every row.
  void PackArea(const TRect& AArea);
  bool CanEditContainers() const override;
  // Marks the cached display value of every cell dirty. The cells are not visited: the sheet's
  // generation moves on, and a display value made in an older generation is checked again
  // when it is next read, so that an edit costs the same in a small sheet and a large one.
  void SetDisplayValuesToDirty() { ++FDisplayValuesGeneration; }
  void DoProtectionChanged();

  // IdxSpreadSheetTableItemsView: what rows, columns and cells need of their sheet.
  TdxSpreadSheetTableView* GetTableView() override { return this; }
  TdxSpreadSheetTableRows& GetRows() override { return *FRows; }
  TdxSpreadSheetTableColumns& GetColumns() override { return *FColumns; }
  TdxSpreadSheetCellStyles& GetCellStyles() override;
  TdxSpreadSheetSharedStringTable& GetStringTable() override;
  const TdxSpreadSheetFormatSettings& GetFormatSettings() override;
  const TdxSpreadSheetFormatSettings& GetDisplayFormatSettings() override;
  void AddChanges(const TdxSpreadSheetChanges& AChanges) override {
    TdxSpreadSheetCustomView::AddChanges(AChanges);
  }
  void BeginUpdate() override { TdxSpreadSheetCustomView::BeginUpdate(); }
  void EndUpdate() override { TdxSpreadSheetCustomView::EndUpdate(); }
  bool GetActualShowFormulas() override;
  bool GetActualZeroValues() override;
  bool GetCellAutoHeight() override;
  bool GetR1C1Reference() override;
  int32_t GetDefaultRowHeight() override;
  void SetDefaultRowHeight(int32_t AValue) override;
  int32_t GetDefaultColumnWidth() override;
  void SetDefaultColumnWidth(int32_t AValue) override;
  int32_t GetFrozenRow() override { return FFrozenRow; }
  int32_t GetFrozenColumn() override { return FFrozenColumn; }
  int32_t GetFrozenPaneSeparatorWidth() override;
  int32_t GetDimensionsBottom() override;
  uint32_t GetDisplayValuesGeneration() override { return FDisplayValuesGeneration; }
  void CellAdded(int32_t ARow, int32_t AColumn) override;
  // Only marks the used area for measuring: a shift of every row of a large sheet must not walk
  // the sheet once per row.
  void CellsShifted() override { FChanges.Include(TdxSpreadSheetChange::sscDimension); }
  int32_t GetMergeCellStylesLockCount() override { return FMergeCellStylesLockCount; }
  // While raised, row and column style edits are not passed on to their cells.
  void BeginMergeCellStylesLock() { ++FMergeCellStylesLockCount; }
  void EndMergeCellStylesLock() { --FMergeCellStylesLockCount; }
  bool IsReading() override;
  bool IsReadingCells() override;
  bool IsUndoRedoInProgress() override;
  TdxSpreadSheetHistory* GetHistory() override;
  int32_t GetArrayFormulaAtCell(int32_t ARow, int32_t AColumn) override;
  bool IsUpdatingArrayFormulaCells() override;
  int32_t MeasureCellSize(TdxSpreadSheetCell* ACell, bool AHeight) override;
  std::unique_ptr<TdxSpreadSheetFormula> ParseFormula(const String& AText,
                                                      TdxSpreadSheetCell* ACell) override;
  void CellRemoving(TdxSpreadSheetCell* ACell) override;
  void ItemsBeforeResize(TdxSpreadSheetTableItems* AItems) override;
  void ItemsAfterResize(TdxSpreadSheetTableItems* AItems) override;

  // IdxSpreadSheetConditionalFormattingOwner: what the rules read of the sheet.
  TdxSpreadSheetCell* GetCellData(int32_t ARow, int32_t AColumn) override { return GetCell(ARow, AColumn); }
  TdxSpreadSheetFormulaController* GetFormulaController() override;
  TRect GetSelectionArea() override;
  bool IsRightToLeft() override { return IsRightToLeftLayout(); }
  TdxSpreadSheetCustomView* GetConditionalFormattingView() override { return this; }

 protected:
  void ApplyChanges() override;
  std::unique_ptr<TdxSpreadSheetCustomViewOptions> CreateOptions() override;
  std::unique_ptr<TdxSpreadSheetCustomViewViewInfo> CreateViewInfo() override;
  void CreateSubClasses() override;
  void DestroySubClasses() override;
  void ValidateDimension();
  // After cells on the known used area's last row or column were freed: finds the new last row
  // from the end of the rows, and keeps the last column when a row still reaches it. False when
  // none does: then only the walk of every row finds the new last column.
  bool TryShrinkDimensions(bool AColumnFreed);
  // Whether an empty cell adds nothing to its row's and column's style (the pack frees it).
  bool IsUnusedCell(TdxSpreadSheetCell* ACell,
                    const std::unordered_set<const TdxSpreadSheetCell*>& AUsed) const;
  static bool IsUnusedItem(TdxSpreadSheetTableItem* AItem, TdxSpreadSheetCellStyleHandle* ADefaultHandle) {
    return AItem->DefaultSize() && AItem->Visible() && AItem->StyleHandle() == ADefaultHandle;
  }
  void ClearCellsCore(const TRect& AArea, const TdxSpreadSheetTableViewClearCellsOptions& AOptions);
  // What the modify check finds; CheckCanModifyArea raises it, CanModifyDataInArea asks it.
  enum class TModifyCheck : uint8_t { Allowed, Protected, PartOfArray };
  TModifyCheck GetModifyCheck(TdxSpreadSheetCellsModificationMode AMode, const TRect& AArea);

 private:
  std::unique_ptr<TdxSpreadSheetSheetProtectionOptions> FOptionsProtection;
  // The protection as its last change report left it: what undoing the next change gives back.
  std::unique_ptr<TdxSpreadSheetSheetProtectionOptions> FProtectionRecorded;
  std::unique_ptr<TdxSpreadSheetTableViewSelection> FSelection;
  std::unique_ptr<TdxSpreadSheetTableRows> FRows;
  std::unique_ptr<TdxSpreadSheetTableColumns> FColumns;
  std::unique_ptr<TdxSpreadSheetMergedCellList> FMergedCells;
  std::unique_ptr<TdxSpreadSheetHyperlinks> FHyperlinks;
  std::unique_ptr<TdxSpreadSheetTableViewOptionsPrint> FOptionsPrint;
  std::unique_ptr<TdxSpreadSheetContainers> FContainers;
  std::unique_ptr<TdxSpreadSheetConditionalFormatting> FConditionalFormatting;
  int32_t FCreatingCells = 0;                                   // CreateCell is making a cell
  IdxSpreadSheetTableViewLink* FViewLink = nullptr;             // not owned: the view's
  TdxSpreadSheetContainer* FFocusedContainer = nullptr;         // not owned; used without a view
  int32_t FFirstScrollableRow = 0, FFirstScrollableColumn = 0;  // used without a view
  TRect FDimensions{0, 0, 0, 0};
  uint32_t FDisplayValuesGeneration = 0;
  int32_t FFrozenColumn = -1;
  int32_t FFrozenRow = -1;
  String FGUID;
};
