#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/tables/TableWidthsCalculator.h"

class TdxPageController;
class TdxRowsController;
class TdxTableCellColumnController;
struct TdxTextArea;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// A cell's place in the table grid and its horizontal extent in layout units.
struct TdxLayoutGridRectangle {
  TRect Bounds;
  int32_t ColumnIndex = 0;
  int32_t ColumnSpan = 0;
  int32_t RowSpan = 0;
  int32_t RowIndex = 0;
};

// Walks the cells of one row by their layout grid columns.
class TdxTableCellIteratorBase {
 public:
  virtual ~TdxTableCellIteratorBase() = default;
  virtual int32_t CurrentStartColumnIndex() const = 0;
  virtual int32_t CurrentEndColumnIndex() const = 0;
  virtual TdxTableCell* CurrentCell() const = 0;
  virtual bool EndOfRow() const = 0;
  // Skips the cells that end before AStartColumnIndex; going back is an internal error.
  virtual void SetStartColumnIndex(int32_t AStartColumnIndex) = 0;
  virtual bool MoveNextCell() = 0;
};

class TdxTableCellIterator : public TdxTableCellIteratorBase {
 public:
  explicit TdxTableCellIterator(TdxTableRow* ARow) : FRow(ARow) {}
  int32_t CurrentStartColumnIndex() const override { return FCurrentStartColumnIndex; }
  int32_t CurrentEndColumnIndex() const override { return FCurrentEndColumnIndex; }
  TdxTableCell* CurrentCell() const override;
  bool EndOfRow() const override;
  void SetStartColumnIndex(int32_t AStartColumnIndex) override;
  bool MoveNextCell() override;

 private:
  int32_t CellCount() const;

  TdxTableRow* FRow;  // not owned
  int32_t FCurrentStartColumnIndex = -1;
  int32_t FCurrentEndColumnIndex = -1;
  int32_t FCurrentCellIndex = -1;
};

// A missing row: always at its end.
class TdxTableCellEmptyIterator : public TdxTableCellIteratorBase {
 public:
  int32_t CurrentStartColumnIndex() const override;
  int32_t CurrentEndColumnIndex() const override;
  TdxTableCell* CurrentCell() const override { return nullptr; }
  bool EndOfRow() const override { return true; }
  void SetStartColumnIndex(int32_t AStartColumnIndex) override;
  bool MoveNextCell() override { return false; }
};

// The segments of the separator between two rows (either may be missing), left to right.
class TdxTableCellBorderIterator {
 public:
  TdxTableCellBorderIterator(TdxTableRow* AAboveRow, TdxTableRow* ABelowRow);

  bool MoveNext();
  TdxTableCell* CurrentCellAbove() const { return FCurrentCellAbove; }
  TdxTableCell* CurrentCellBelow() const { return FCurrentCellBelow; }
  int32_t CurrentStartColumnIndex() const { return FCurrentStartColumnIndex; }
  int32_t CurrentEndColumnIndex() const { return FCurrentEndColumnIndex; }
  bool IsVerticallyMerged() const;
  TdxHorizontalCellBordersInfo GetCurrentAboveInfo() const;
  TdxHorizontalCellBordersInfo GetCurrentBelowInfo() const;
  TdxHorizontalCellBordersInfo GetCurrentMergedInfo() const;

 private:
  static std::unique_ptr<TdxTableCellIteratorBase> CreateIterator(TdxTableRow* ARow);

  std::unique_ptr<TdxTableCellIteratorBase> FAboveRowIterator;
  std::unique_ptr<TdxTableCellIteratorBase> FBelowRowIterator;
  TdxTableCell* FCurrentCellAbove = nullptr;  // not owned
  TdxTableCell* FCurrentCellBelow = nullptr;  // not owned
  int32_t FCurrentStartColumnIndex = -1;
  int32_t FCurrentEndColumnIndex = -1;
};

// Which cell's border is drawn on each segment of a row separator.
class TdxTableCellHorizontalBorderCalculator {
 public:
  explicit TdxTableCellHorizontalBorderCalculator(TdxTable* ATable) : FTable(ATable) {}
  // The separator above ARow (row index k: between rows k - 1 and k).
  std::unique_ptr<TdxHorizontalCellBordersInfoList> GetTopBorders(TdxTableRow* ARow) const;
  // The separator below ARow.
  std::unique_ptr<TdxHorizontalCellBordersInfoList> GetBottomBorders(TdxTableRow* ARow) const;
  std::unique_ptr<TdxHorizontalCellBordersInfoList> GetBorders(TdxTableRow* AAboveRow,
                                                               TdxTableRow* ABelowRow) const;

 private:
  TdxTable* FTable;  // not owned
  TdxTableBorderCalculator FBorderCalculator;
};

// Compares a cell view info by its left edge with a position (negative: the cell lies left of it).
class TdxTableCellLeftComparable {
 public:
  explicit TdxTableCellLeftComparable(int32_t APosition) : FPosition(APosition) {}
  int32_t CompareTo(const TdxTableCellViewInfo& ACell) const;

 private:
  int32_t FPosition;
};

// Compares a table view info with the row separator it starts: by its top row; a view info whose
// top row continues from the previous one lies after the separator.
class TTableViewInfoAndStartRowSeparatorIndexComparer {
 public:
  explicit TTableViewInfoAndStartRowSeparatorIndexComparer(int32_t ARowSeparatorIndex)
      : FRowSeparatorIndex(ARowSeparatorIndex) {}
  int32_t CompareTo(const TdxTableViewInfo& AViewInfo) const;

 private:
  int32_t FRowSeparatorIndex;
};

// Compares a table view info with the row separator it ends; a view info whose bottom row goes on
// in the next one lies before the separator below that row.
class TTableViewInfoAndEndRowSeparatorIndexComparer {
 public:
  explicit TTableViewInfoAndEndRowSeparatorIndexComparer(int32_t ARowSeparatorIndex)
      : FRowSeparatorIndex(ARowSeparatorIndex) {}
  int32_t CompareTo(const TdxTableViewInfo& AViewInfo) const;

 private:
  int32_t FRowSeparatorIndex;
};

// Builds and keeps the view infos of one table while the rows controller fills it: one view
// info per column the table occupies, the cell view infos of each, and the row separators.
class TdxTableViewInfoManager {
 public:
  TdxTableViewInfoManager(TdxTableViewInfoManager* AParentTableViewInfoManager,
                          TdxRowsController* ARowsController, TdxPageController* APageController,
                          TdxTable* ATable);
  virtual ~TdxTableViewInfoManager();
  TdxTableViewInfoManager(const TdxTableViewInfoManager&) = delete;
  TdxTableViewInfoManager& operator=(const TdxTableViewInfoManager&) = delete;

  TdxTable* Table() const { return FTable; }
  TdxRowsController* RowsController() const { return FRowsController; }
  const TdxTableViewInfoCollection& GetTableViewInfos() const { return FTableViewInfos; }
  TdxTableViewInfoManager* GetParentTableViewInfoManager() const { return FParentTableViewInfoManager; }
  TdxTableViewInfoManager* TopLevelTableViewInfoManager();

  // The cell column controller of the table; set once ("Can't change ColumnController").
  TdxCustomColumnController* ColumnController() const { return FColumnController.Get(); }
  void SetColumnController(TdxCustomColumnController* AValue);

  // Links AViewInfo after the last one and makes room for its current-cell bottom.
  void AddTableViewInfo(TdxTableViewInfo* AViewInfo);
  TdxTableViewInfo* CurrentTableViewInfo() const;
  int32_t GetCurrentTableViewInfoIndex() const { return FCurrentTableViewInfoIndex; }
  void SetCurrentTableViewInfoIndex(int32_t AIndex);
  int32_t GetCurrentTopLevelTableViewInfoIndex();
  int32_t CurrentCellBottom() const;
  void SetCurrentCellBottom(int32_t AValue);
  TdxTableCellViewInfo* CurrentTableCellViewInfo() const { return FCurrentTableCellViewInfo; }
  // Also given to the cell column controller, whose rows then belong to the cell.
  void SetCurrentTableCellViewInfo(TdxTableCellViewInfo* AValue);

  // The view info holding the separator as its start (a row that begins there) or its end.
  int32_t GetTableViewInfoIndexByRowSeparatorStart(int32_t ARowSeparatorIndex) const;
  int32_t GetTableViewInfoIndexByRowSeparatorEnd(int32_t ARowSeparatorIndex) const;

  // Cell view infos of ACell in every view info its rows cover; the first becomes current.
  void StartNextCell(TdxTableCell* ACell, const TRect& ABounds, const TRect& ATextBounds,
                     const TdxLayoutGridRectangle& AGridBounds);
  TdxTableRowViewInfoBase* EnsureTableRowViewInfo(TdxTableViewInfo* ATableViewInfo, TdxTableRow* ARow,
                                                  int32_t ARowIndex);

  void SetRowSeparator(int32_t ARowSeparatorIndex, std::unique_ptr<TdxTableCellVerticalAnchor> AAnchor);
  // Stores the anchor in the current view info; one beyond its rows is dropped.
  void SetRowSeparatorForCurrentTableViewInfo(int32_t ARowSeparatorIndex,
                                              std::unique_ptr<TdxTableCellVerticalAnchor> AAnchor);
  TdxTableCellVerticalAnchor* GetRowStartAnchor(int32_t ARowIndex) const;
  // The column of the view info in which the row starts (nullptr before it is laid out).
  TdxColumn* GetRowStartColumn(int32_t ARowIndex) const;
  TdxTableViewInfo* GetRowStartTableViewInfo(const TdxTableRow* ATableRow) const;
  TdxTableCellVerticalAnchor* GetBottomCellAnchor(const TdxTableCell* ACurrentCell, int32_t ARowSpan) const;
  // The anchor of the cell's bottom in the part of the table laid out now, or null; and whether
  // GetBottomCellAnchor's is that one (not the one of a later part, where the row goes on).
  const TdxTableCellVerticalAnchor* GetCurrentTableViewInfoBottomCellAnchor(const TdxTableCell* ACurrentCell,
                                                                            int32_t ARowSpan) const;
  bool IsBottomCellAnchorInCurrentTableViewInfo(const TdxTableCell* ACurrentCell, int32_t ARowSpan) const;
  static int32_t GetBottomCellRowSeparatorIndex(const TdxTableCell* ACurrentCell, int32_t ARowSpan);
  int32_t GetCurrentCellTop() const;
  int32_t GetCurrentCellTopAnchorIndex() const;
  int32_t GetCurrentCellBottomAnchorIndex() const;
  int32_t GetLastTableBottom() const;
  bool IsCurrentCellViewInfoFirst() const;
  bool IsFirstContentInParentCell() const;
  bool IsFirstTableRowViewInfoInColumn() const;
  void SetCurrentCellHasContent();

  // Drops the view infos (and rows) from the row on which formatting restarts.
  void RemoveAllInvalidRowsOnColumnOverfull(int32_t AFirstInvalidRowIndex);
  virtual void FixColumnOverflow();

  // The grid of ATable over the text area and its first view info, which becomes current.
  // AMaxRight receives the width rows are aligned in.
  TdxTableViewInfo* StartNewTable(TdxTable* ATable, const TdxTextArea& ATableTextArea, int32_t& AMaxRight,
                                  bool AFirstContentInParentCell, int32_t ARightCellMargin,
                                  int32_t ALeftOffset);
  // The grid column widths of the table in layout units (empty before StartNewTable).
  const std::vector<int32_t>& GetTableGridWidths() const { return FGridWidths; }
  TdxTableCellColumnController* CellColumnController() const;
  // The view info holding the cell's row becomes current, and the enclosing tables follow it.
  void BeforeStartNextCell(TdxTableCell* ACell, const TdxLayoutGridRectangle& AGridBounds);
  // The page controller goes on with the floating-objects layout of the page ATableViewInfo is on.
  virtual void UpdatePageFloatingObjectsLayout(TdxTableViewInfo* ATableViewInfo);
  virtual TdxTableCellViewInfo* GetParentTableCellViewInfo() const;
  virtual void SelectCellViewInfo(TdxTableCellViewInfo* ACellViewInfo);
  virtual void SelectTableViewInfo(TdxTableViewInfo* ATableViewInfo);
  virtual std::unique_ptr<TdxHorizontalCellBordersInfoList> CloneAnchorCellBorders(
      const TdxTableCellVerticalAnchor* AAnchor) const;
  void BeforeMoveRowToNextColumn() {}
  // The rows controller moved the current text row on: the table continues in the new column.
  // True where the current cell already had its part there (a row of a table nested in it went
  // on first): what that part holds is the cell's, and its bottom stays below it. ACellEmpty: the
  // current cell has no line on the page it leaves.
  bool AfterMoveRowToNextColumn(bool ACellEmpty);
  // Before a restart nothing changes; otherwise the enclosing table's cell becomes current again.
  virtual void LeaveCurrentTable(bool ABeforeRestart);

 private:
  // Where the text of the cell holding this nested table starts in its part in ATopLevelColumn,
  // under its row's top indent; INT32_MIN for a top-level table or a part elsewhere.
  int32_t ParentCellTextTop(const TdxColumn* ATopLevelColumn) const;
  // A part of a top-level table keeps the floating-objects layout of the page it is on.
  void AssociatePageFloatingObjectsLayout(TdxTableViewInfo* ATableViewInfo) const;
  TdxTableViewInfo* CreateTableViewInfo(int32_t ATopRowIndex, bool AFirstContentInParentCell,
                                        std::unique_ptr<TdxVerticalBorderPositions> APositions);
  void AddContinuationCellViewInfo(TdxTableViewInfo* ATarget, TdxTableCellViewInfo* ASource,
                                   int32_t ADeltaLeft, int32_t ABottomAnchorIndex);
  void SplitIntoExistingTableViewInfo(TdxTableViewInfo* ASource, TdxTableViewInfo* ATarget, int32_t AStart,
                                      int32_t AOldBottom);
  void InsertCellViewInfoIntoRows(TdxTableViewInfo* AViewInfo, TdxTableCellViewInfo* ACell);
  TdxTableCellViewInfo* AddCellViewInfo(TdxTableViewInfo* AViewInfo, TdxTableCell* ACell,
                                        const TRect& ABounds, const TRect& ATextBounds,
                                        const TdxLayoutGridRectangle& AGridBounds, int32_t ATopAnchorIndex,
                                        int32_t ABottomAnchorIndex);

  TdxRowsController* FRowsController;  // not owned
  TdxPageController* FPageController;  // not owned
  TdxTableViewInfoCollection FTableViewInfos;
  std::vector<int32_t> FCurrentCellBottoms;
  TdxTableViewInfoManager* FParentTableViewInfoManager;  // not owned
  int32_t FCurrentTableViewInfoIndex = -1;
  TdxTable* FTable;  // not owned
  TdxRefPtr<TdxCustomColumnController> FColumnController;
  TdxTableCellViewInfo* FCurrentTableCellViewInfo = nullptr;  // not owned
  std::vector<int32_t> FGridWidths;
  // Kept by the top-level table's manager for all the tables inside it: each nested table is
  // measured once however deep the nesting, while the text stays as it is during the layout.
  TdxNestedTableWidthsCache FNestedTableWidths;
};

// The simple view's table parts: its page does not end, so no part is cut at a column's bottom,
// and its separators carry no borders of their own when a table goes on in the next column.
class TdxSimpleViewTableViewInfoManager : public TdxTableViewInfoManager {
 public:
  using TdxTableViewInfoManager::TdxTableViewInfoManager;
  std::unique_ptr<TdxHorizontalCellBordersInfoList> CloneAnchorCellBorders(
      const TdxTableCellVerticalAnchor*) const override {
    return nullptr;
  }
  void FixColumnOverflow() override {}
};

// The narrow column of one table cell inside its parent column; it shares the parent's rows.
class TdxTableCellColumn : public TdxColumn {
 public:
  TdxTableCellColumn(TdxColumn* AParent, TdxTableCell* ACell);
  ~TdxTableCellColumn() override;

  TdxColumn* Parent() const { return FParent; }
  TdxTableCell* Cell() const { return FCell; }
  // Drops the counted reference to the parent once the table is laid out.
  void ReleaseParent();
  TdxRowCollection& Rows() override { return FParent->Rows(); }
  const TdxRowCollection& Rows() const override { return FParent->Rows(); }
  TdxColumn* TopLevelColumn() override { return FParent->TopLevelColumn(); }
  // The parent's rows that lie in this column's cell.
  TdxRowCollection& GetOwnRows() override;

 private:
  TdxColumn* FParent;                // held by FHeldParent while the cell's controller lays the table out
  TdxTableCell* FCell;               // not owned
  TdxRefPtr<TdxColumn> FHeldParent;  // FParent, until ReleaseParent
  std::unique_ptr<TdxRowCollection> FOwnRows;
};

// The column source of the rows controller inside a table cell: narrow cell columns in the
// parent columns the cell occupies, following the parent controller to its next columns.
class TdxTableCellColumnController : public TdxCustomColumnController {
 public:
  TdxTableCellColumnController(TdxCustomColumnController* AParent, TdxTableCell* ACurrentCell, int32_t AWidth,
                               int32_t ATop, int32_t ALeft, TdxColumn* ACurrentParentColumn);
  ~TdxTableCellColumnController() override;

  // Unregisters from the parent, whose child list holds a reference: done when the table is left.
  void Detach();
  TdxCustomColumnController* Parent() const { return FParent.Get(); }
  TdxTableCell* CurrentCell() const { return FCurrentCell; }
  TdxColumn* CurrentParentColumn() const { return FCurrentParentColumn; }
  int32_t CurrentColumnIndex() const { return FCurrentColumnIndex; }
  const std::vector<TdxColumn*>& GeneratedColumns() const { return FGeneratedColumns; }
  TdxColumn* FirstGeneratedColumn() const {
    return FGeneratedColumns.empty() ? nullptr : FGeneratedColumns.front();
  }
  TdxColumn* LastGeneratedColumn() const {
    return FGeneratedColumns.empty() ? nullptr : FGeneratedColumns.back();
  }
  TdxColumn* CurrentGeneratedColumn() const;
  // For nested tables the outermost controller's current column.
  TdxColumn* GetTopLevelColumn() const;
  TdxTableCellViewInfo* CurrentCellViewInfo() const { return FCurrentCellViewInfo; }
  // The last row handed out follows: it is the row being filled.
  void SetCurrentCellViewInfo(TdxTableCellViewInfo* AValue);
  // The generated view infos, index-aligned with the generated columns.
  const std::vector<TdxTableViewInfo*>& GeneratedTableViewInfos() const { return FGeneratedTableViewInfo; }
  int32_t IndexOfGeneratedColumn(const TdxColumn* AColumn) const;
  // The generated view info of the current column, or nullptr.
  TdxTableViewInfo* GetCurrentGeneratedTableViewInfo() const;
  void SetGeneratedTableViewInfo(int32_t AColumnIndex, TdxTableViewInfo* AViewInfo);
  void RemoveGeneratedTableViewInfo(TdxTableViewInfo* AViewInfo);

  void StartNewCell(TdxColumn* ACurrentParentColumn, int32_t ALeft, TdxTableCell* ACurrentCell,
                    int32_t AWidth, int32_t ATop);
  void SetCurrentParentColumn(TdxColumn* AColumn);
  TdxColumn* GetStartColumn();
  void MoveToNextColumn();
  void RemoveGeneratedColumn(TdxColumn* AColumn);
  // A new anchor at the lower of the two positions with AAnchor1's borders and the bottom text
  // indent of the anchor lying there.
  static std::unique_ptr<TdxTableCellVerticalAnchor> GetMaxAnchor(const TdxTableCellVerticalAnchor& AAnchor1,
                                                                  const TdxTableCellVerticalAnchor& AAnchor2);

  TRect GetCurrentPageBounds(TdxPage* ACurrentPage, TdxColumn* ACurrentColumn) const override;
  TRect GetCurrentPageClientBounds(TdxPage* ACurrentPage, TdxColumn* ACurrentColumn) const override;
  TdxBoxMeasurer* Measurer() const override { return FParent->Measurer(); }
  TdxPageAreaController* PageAreaController() const override { return FParent->PageAreaController(); }
  int32_t PageLastRunIndex() const override { return FParent->PageLastRunIndex(); }
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return false; }
  int32_t TopLevelColumnsCount() const override { return FParent->TopLevelColumnsCount(); }
  void AddInnerTable(TdxTableViewInfo* ATableViewInfo) override;
  TdxCompleteFormattingResult CompleteCurrentColumnFormatting(TdxColumn* AColumn) override;
  TdxRefPtr<TdxRow> CreateRow() override;
  TdxColumn* GetNextColumn(TdxColumn* AColumn, bool AKeepFloatingObjects) override;
  TdxColumn* GetPreviousColumn(TdxColumn*) const override { return nullptr; }
  void ResetToFirstColumn() override { FParent->ResetToFirstColumn(); }

 private:
  TdxColumn* NewCellColumn(TdxColumn* AParentColumn, int32_t ATop, int32_t ABottom);

  TdxRefPtr<TdxCustomColumnController> FParent;
  TdxTableCell* FCurrentCell;                 // not owned
  std::vector<TdxColumn*> FColumns;           // not owned: every parent column used
  std::vector<TdxColumn*> FGeneratedColumns;  // not owned: the parent columns the cell occupies
  int32_t FCurrentColumnIndex = 0;
  TdxColumn* FCurrentParentColumn = nullptr;  // not owned
  int32_t FLeft;
  int32_t FTop;
  int32_t FWidth;
  std::vector<TdxTableViewInfo*> FGeneratedTableViewInfo;  // not owned; index-aligned with the columns
  TdxRefPtr<TdxRow> FLastCreatedRow;
  TdxTableCellViewInfo* FCurrentCellViewInfo = nullptr;  // not owned
  TdxReferencedObjectList<TdxColumn> FCellColumns;       // the cell columns handed out
  bool FAttached = false;
};
