#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/layout/TableViewInfoManager.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/tables/TableFormattingInfos.h"

class TdxColumn;
class TdxPageController;
class TdxParagraph;
class TdxRow;
class TdxRowsController;
class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxTable;
class TdxTableCell;
class TdxTableRow;
class TdxTableViewInfoManager;
enum class TdxCanFitCurrentRowToColumnResult : uint8_t;

enum class TdxTableBreakType : uint8_t { NoBreak, NextPage, InfinityHeight };
enum class TdxRestartFrom : uint8_t { NoRestart, CellStart, TableStart };

// Per cell of a table: its grid position and (once laid out) its horizontal extent. Kept row by
// row in the cells' order in one block, not a node a cell: a table state makes them at each
// start and restart of its table, and a table of half a million cells restarts at every page.
class TdxTableCellsBounds {
 public:
  // Appends the next row of the table and its cells.
  void AddRow(const TdxTableRow& ARow);
  int32_t RowCount() const { return static_cast<int32_t>(FRowStarts.size()) - 1; }
  int64_t ItemCount() const { return static_cast<int64_t>(FItems.size()); }
  int32_t CellCount(int32_t ARowIndex) const {
    return static_cast<int32_t>(FRowStarts[static_cast<size_t>(ARowIndex) + 1] -
                                FRowStarts[static_cast<size_t>(ARowIndex)]);
  }
  // The cell at ACellIndex of the row as it was added.
  const TdxTableCell* Cell(int32_t ARowIndex, int32_t ACellIndex) const {
    return FCells[Offset(ARowIndex, ACellIndex)];
  }
  TdxLayoutGridRectangle& Item(int32_t ARowIndex, int32_t ACellIndex) {
    return FItems[Offset(ARowIndex, ACellIndex)];
  }
  const TdxLayoutGridRectangle& Item(int32_t ARowIndex, int32_t ACellIndex) const {
    return FItems[Offset(ARowIndex, ACellIndex)];
  }
  // Null for a cell that was in none of the rows added.
  TdxLayoutGridRectangle* Find(const TdxTableCell* ACell);
  const TdxLayoutGridRectangle* Find(const TdxTableCell* ACell) const;
  // Raises std::out_of_range for a cell that was in none of the rows added.
  const TdxLayoutGridRectangle& at(const TdxTableCell* ACell) const;

 private:
  size_t Offset(int32_t ARowIndex, int32_t ACellIndex) const {
    return FRowStarts[static_cast<size_t>(ARowIndex)] + static_cast<size_t>(ACellIndex);
  }
  int64_t IndexOf(const TdxTableCell* ACell) const;

  std::vector<TdxLayoutGridRectangle> FItems;
  std::vector<const TdxTableCell*> FCells;  // not owned
  std::vector<size_t> FRowStarts{0};        // the first item of each row, and one past the last
  std::unordered_map<const TdxTableRow*, int32_t> FRowIndices;
};

// What a table state works out from its table's model alone, at every start of the table: the
// cells' grid positions and horizontal bounds, the vertical border positions, and the text indent
// below each row separator. A page break inside a merge that starts at the table's first row
// starts the table again, page after page; the tables controller keeps this aside between those
// starts, so that each start costs only the rows it lays out. Kept only while the table is being
// laid out: dropped when it is done and whenever laid-out content is cleared (an edit may have
// changed the table).
class TdxTableStartData {
 public:
  struct TBottomTextIndent {
    int32_t Indent = 0;
    std::unique_ptr<TdxHorizontalCellBordersInfoList> Borders;
  };

  // The table as it stood when this was made.
  int32_t RowCount = 0;
  int32_t StartParagraphIndex = 0;
  int32_t EndParagraphIndex = 0;
  bool HasCellsBounds = false;
  TdxTableCellsBounds CellsBounds;
  // What the horizontal bounds of CellsBounds were worked out from, and what came of it.
  bool HasBorderPositions = false;
  std::vector<int32_t> GridWidths;
  int32_t Offset = 0;
  int32_t MaxTableWidth = 0;
  int32_t TableRight = 0;
  std::vector<int32_t> InitialPositions;
  std::vector<int32_t> AlignedPositions;
  // By row separator index.
  std::unordered_map<int32_t, TBottomTextIndent> BottomTextIndents;
  // TdxTableCellLayoutRules::MergesContinueMerges of CellsBounds; -1 until it is worked out.
  int8_t MergesContinueMerges = -1;
};

// The geometry rules a table state applies to its cells: grid positions and row spans, the cell
// and text rectangles, the row height rules that close a cell, the row alignment offset and the
// row a rollback restarts from. All positions are layout units unless model units are named.
class TdxTableCellLayoutRules {
 public:
  // Grid column = the row's GridBefore plus the spans before the cell; a Restart cell spans itself
  // and the directly following rows that continue it at the same columns, a Continue cell 0.
  static TdxTableCellsBounds CalculateCellsBounds(const TdxTable& ATable);
  // Twice the row's cell spacing when it is in model units, else 0 (model units).
  static int32_t GetActualCellSpacing(const TdxTableRow& ARow);
  // The cell's top margin when in model units, else 0; 0 for no cell (model units).
  static int32_t GetActualCellTopMargin(const TdxTableCell* ACell);
  static int32_t GetActualCellBottomMargin(const TdxTableCell* ACell);
  static int32_t GetActualCellLeftMargin(const TdxTableCell* ACell);
  static int32_t GetActualCellRightMargin(const TdxTableCell* ACell);
  // The cell's rectangle from its grid rectangle and the anchor its row starts at: moved to the
  // text top less margin and border, and inset by the cell spacing (half of it inside the row).
  static TRect CalculateCellBounds(const TdxTableCell& ACell, const TdxLayoutGridRectangle& AGridBounds,
                                   const TdxTableCellVerticalAnchor& ARowStartAnchor,
                                   const TdxDocumentModelUnitToLayoutUnitConverter& AConverter);
  // Relative to the cell's rectangle: left inset, text width and top inset of its text.
  static TRect CalculateTextBounds(const TdxTableCell& ACell, const TRect& ACellBounds,
                                   const TdxDocumentModelUnitToLayoutUnitConverter& AConverter);
  // Where a finished cell ends: its content bottom plus its bottom margin, raised to a Minimum
  // row height or set to an Exact one. AExact tells that an Exact height applied.
  static int32_t CalculateCellBottom(const TdxTableCell& ACell, int32_t ARowSpan, int32_t ACurrentCellTop,
                                     int32_t ACurrentCellBottom,
                                     const TdxDocumentModelUnitToLayoutUnitConverter& AConverter,
                                     bool& AExact);
  // The separator below a finished cell: a new one at ABottom, or, when another cell of the row
  // made one already, the lower of the two with the existing borders and the cell's margin as
  // top text indent. ACreateAnchor makes a new separator's anchor (borders, bottom text indent).
  static void FinishCell(
      TdxTableViewInfoManager& AManager, const TdxTableCell& ACell, int32_t ARowSpan, int32_t ACurrentCellTop,
      int32_t ACurrentCellBottom, const TdxDocumentModelUnitToLayoutUnitConverter& AConverter,
      const std::function<std::unique_ptr<TdxTableCellVerticalAnchor>(int32_t, int32_t)>& ACreateAnchor,
      int32_t& ANewCellBottom);
  static int32_t GetRowAlignmentOffset(TdxRichEditTableRowAlignment AAlignment, int32_t AMaxTableWidth,
                                       int32_t ATableRight, bool ASimpleView, int32_t ATopLevelLeftMargin);
  // The row formatting restarts from: the lowest row where a merge group that reaches the current
  // cell's row starts.
  // Whether every cell of the rows ABounds holds that continues a merge lies under a cell of its
  // grid column that starts or continues one, and no row has an exact height. A file may continue
  // a merge under a plain cell, or in the first row; a break without a rollback leaves those tables
  // to the rollback.
  static bool MergesContinueMerges(const TdxTableCellsBounds& ABounds);
  static int32_t CalculateFirstInvalidRowIndex(const TdxTableCell& ACurrentCell,
                                               const TdxTableCellsBounds& ABounds);
  // The cell whose first paragraph the restart begins at: the row's first cell that does not
  // continue a merge; in a row whose cells all continue one (a malformed file), its first cell.
  static TdxTableCell* GetRestartCell(const TdxTableRow& ARow);
};

// One level of the tables controller's stack: outside any table, or inside one table.
class TdxTablesControllerStateBase {
 public:
  explicit TdxTablesControllerStateBase(class TdxTablesController* ATablesController)
      : FTablesController(ATablesController) {}
  virtual ~TdxTablesControllerStateBase() = default;
  TdxTablesController* TablesController() const { return FTablesController; }

  virtual void EnsureCurrentCell(TdxTableCell* ACell) = 0;
  virtual void UpdateCurrentCellBottom(int32_t ABottom) = 0;
  virtual void EndParagraph(TdxRow* ALastRow) = 0;
  virtual void BeforeMoveRowToNextColumn() = 0;
  virtual void AfterMoveRowToNextColumn() = 0;
  virtual void UpdateCurrentCellHeight(TdxRow* ARow) = 0;
  virtual TdxCanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                              TdxColumn* AColumn) = 0;
  virtual TdxCanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t ABottom,
                                                                           TdxColumn* AColumn) = 0;
  virtual void OnCurrentRowFinished() = 0;
  // The paragraph formatting restarts from after a first cell row did not fit, or -1 to ask the
  // state below.
  virtual int32_t RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(bool AFirstTableRowViewInfoInColumn,
                                                                        bool AInnermost) = 0;

 private:
  TdxTablesController* FTablesController;  // not owned
};

// Outside any table: a row fits while its bottom stays inside the column, and the first row of
// a column always fits so that a row taller than a page still moves the layout on.
class TdxTablesControllerNoTableState : public TdxTablesControllerStateBase {
 public:
  using TdxTablesControllerStateBase::TdxTablesControllerStateBase;
  void EnsureCurrentCell(TdxTableCell* ACell) override;
  void UpdateCurrentCellBottom(int32_t) override {}
  void EndParagraph(TdxRow*) override {}
  void BeforeMoveRowToNextColumn() override {}
  void AfterMoveRowToNextColumn() override {}
  void UpdateCurrentCellHeight(TdxRow*) override {}
  TdxCanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                      TdxColumn* AColumn) override;
  TdxCanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t ABottom,
                                                                   TdxColumn* AColumn) override;
  void OnCurrentRowFinished() override {}
  int32_t RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(bool, bool) override { return 0; }
};

class TdxTableCellColumnController;
class TdxTableCellVerticalBorderCalculator;

// Inside one table: the table's cells are laid out one after the other into narrow cell columns;
// the state grows the row separators below them, moves rows on to the next column or page and
// rolls back when the first row of a cell does not fit.
class TdxTablesControllerTableState : public TdxTablesControllerStateBase {
 public:
  // Starts the table of AStartCell with that cell.
  TdxTablesControllerTableState(TdxTablesController* ATablesController, TdxTableCell* AStartCell,
                                bool AFirstContentInParentCell, bool ASimpleView);
  ~TdxTablesControllerTableState() override;

  TdxTable* CurrentTable() const;
  TdxTableCell* CurrentCell() const { return FCurrentCell; }
  TdxTableRow* CurrentRow() const { return FCurrentRow; }
  bool CurrentCellViewInfoEmpty() const { return FCurrentCellRowCount == 0; }
  TdxRowsController* RowsController() const;
  TdxTableViewInfoManager* TableViewInfoManager() const { return FTableViewInfoManager.get(); }
  TdxTableCellColumnController* CellColumnController() const { return FCellColumnController.Get(); }
  const TdxTableCellsBounds& CellsBounds() const { return FData->CellsBounds; }
  const TdxDocumentModelUnitToLayoutUnitConverter& UnitConverter() const { return *FUnitConverter; }
  int32_t GetActualCellSpacing(const TdxTableRow& ARow) const;
  int32_t GetActualCellTopMargin(const TdxTableCell* ACell) const;
  const TdxTableBorderCalculator& BorderCalculator() const { return *FBorderCalculator; }
  const TdxTableCellHorizontalBorderCalculator& HorizontalBordersCalculator() const {
    return *FHorizontalBordersCalculator;
  }
  // A model length of the table in layout units; a length from a file is clamped first.
  int32_t ToLayout(int64_t AModelValue) const;
  bool IsFirstTableRowViewInfoInColumn() const;
  // The space between separator ARowSeparatorIndex and the text below it, in layout units, and
  // the border segments along the separator (none with cell spacing).
  int32_t CalculateBottomTextIndent(int32_t ARowSeparatorIndex,
                                    std::unique_ptr<TdxHorizontalCellBordersInfoList>& ABorders) const;

  void EnsureCurrentCell(TdxTableCell* ACell) override;
  void UpdateCurrentCellBottom(int32_t ABottom) override;
  void EndParagraph(TdxRow* ALastRow) override;
  void BeforeMoveRowToNextColumn() override {}
  void AfterMoveRowToNextColumn() override;
  void UpdateCurrentCellHeight(TdxRow* ARow) override;
  TdxCanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                      TdxColumn* AColumn) override;
  TdxCanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t ABottom,
                                                                   TdxColumn* AColumn) override;
  void OnCurrentRowFinished() override { ++FCurrentCellRowCount; }
  int32_t RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(bool AFirstTableRowViewInfoInColumn,
                                                                bool AInnermost) override;
  // Completes the table (unless a restart follows) and hands the column controller back.
  void LeaveCurrentTable(bool ABeforeRestart, bool ARollbackParent);
  // Whether the first row of the current cell, which does not fit, may go on to the next column
  // with a break at the cell's top and no rollback: only where a merge from above reaches the
  // row (a rollback would lay the rows out again from the merge's first one) and nothing of the
  // part laid out so far reaches below that top (AFittedBottom, the lowest bottom a row of the
  // part fitted at), so that laying those rows out again with the break known would give them as
  // they stand. Then the break is recorded and the cell's part here marked empty, as the second
  // pass would find them.
  bool BreakWithoutRollback(int32_t AFittedBottom);
  // Whether the table has no row of exact height and continues merges only under merges
  // (TdxTableCellLayoutRules::MergesContinueMerges), worked out once.
  bool MergesOnlyContinueMerges();

 protected:
  virtual void AddRowCellPositions(std::vector<int32_t>& APositions, TdxTableRow* ARow, int32_t AOffset);
  virtual void CreateCurrentRowSeparator();
  virtual int32_t GetRowAlignmentOffset(TdxTableRow* ARow, bool ASimpleView);

 private:
  void StartTable(TdxTableCell* AStartCell, bool AFirstContentInParentCell);
  void StartNewCell(TdxTableCell* ACell);
  void FinishCurrentCell();
  void CompleteTable();
  void LeaveTable(TdxTableCell* ANextCell);
  std::unique_ptr<TdxTableCellVerticalAnchor> CreateAnchor(int32_t ARowSeparatorIndex,
                                                           int32_t APosition) const;
  // The grid rectangles and the sorted border positions of the rows, shifted by AOffset.
  std::unique_ptr<TdxVerticalBorderPositions> CalculateVerticalBorderPositions(int32_t AOffset);
  TdxLayoutGridRectangle& GridBounds(const TdxTableCell* ACell);

  std::unique_ptr<TdxTableViewInfoManager> FTableViewInfoManager;
  std::unique_ptr<TdxTableBorderCalculator> FBorderCalculator;
  const TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
  std::unique_ptr<TdxTableCellVerticalBorderCalculator> FVerticalBordersCalculator;
  std::unique_ptr<TdxTableCellHorizontalBorderCalculator> FHorizontalBordersCalculator;
  TdxTableRow* FCurrentRow = nullptr;        // not owned
  TdxTableCell* FCurrentCell = nullptr;      // not owned
  std::shared_ptr<TdxTableStartData> FData;  // shared with the tables controller
  int32_t FCurrentCellRowCount = 0;
  TdxRestartFrom FRestartFrom = TdxRestartFrom::NoRestart;
  int32_t FMaxTableWidth = 0;
  int32_t FTableRight = 0;
  TRect FRowBoundsBeforeTableStart;
  bool FSimpleView;
  TdxRefPtr<TdxTableCellColumnController> FCellColumnController;
};

// The stack of table states the rows controller forwards its notifications to. The bottom is
// always the no-table state; table states are pushed by the table layout, which builds on this.
// The tables controller's states, the document's own state at index 0 and one per table it is in.
using TdxTablesControllerStateBaseStack = std::vector<std::unique_ptr<TdxTablesControllerStateBase>>;

class TdxTablesController {
 public:
  TdxTablesController(TdxPageController* APageController, TdxRowsController* ARowsController);
  virtual ~TdxTablesController();
  TdxTablesController(const TdxTablesController&) = delete;
  TdxTablesController& operator=(const TdxTablesController&) = delete;

  TdxPageController* PageController() const { return FPageController; }
  TdxRowsController* RowsController() const { return FRowsController; }
  TdxTablesControllerStateBase* State() const { return FStates.back().get(); }
  bool IsInsideTable() const { return FStates.size() > 1; }

  void BeginParagraph(TdxParagraph* AParagraph);
  void EndParagraph(TdxRow* ALastRow);
  void UpdateCurrentCellBottom(int32_t ABottom);
  void UpdateCurrentCellHeight();
  void OnCurrentRowFinished();
  void BeforeMoveRowToNextColumn();
  void AfterMoveRowToNextColumn();
  void BeforeMoveRowToNextPage() {}
  void AfterMoveRowToNextPage() {}
  TdxCanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t ALastTextRowBottom, TdxColumn* AColumn);
  TdxCanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t ABottom, TdxColumn* AColumn);
  // The cell whose paragraphs are being laid out, or nullptr outside tables.
  TdxTableCell* GetCurrentCell() const;
  // The empty paragraph (at most one measured box) that ends ACell right after a table nested in
  // it: the paragraph before it lies in a cell of a table whose parent cell is ACell.
  static bool IsSpecialEmptyParagraphAfterInnerTable(TdxParagraph* AParagraph, const TdxTableCell* ACell);
  virtual bool SimpleView() const { return false; }
  virtual std::unique_ptr<TdxTableViewInfoManager> CreateTableViewInfoManager(
      TdxTableViewInfoManager* AParentTableViewInfoManager, TdxPageController* APageController,
      TdxRowsController* ARowsController, TdxTable* ATable);
  // Enclosing tables start before the inner ones, so several states may be pushed at once.
  void StartNewTable(TdxTableCell* ANewCell);
  void StartTopLevelTable(TdxTableCell* ANewCell);
  void StartInnerTable(TdxTableCell* ACell);
  void LeaveCurrentTable(TdxTableCell* ANextCell);
  void LeaveCurrentTableCore();
  void ReturnToPrevState();
  // The paragraph from which formatting restarts when the first row of a cell does not fit.
  int32_t RollbackToStartOfRowTableOnFirstCellRowColumnOverfull();
  // Before that rollback: true where the row may instead go on to the next column as a row that
  // meets a known break does (TdxTablesControllerTableState::BreakWithoutRollback), which keeps a
  // long table merged down its rows from being laid out again from the merge's first row at
  // every page, and a table nested in one from laying the tables around it out again.
  bool BreakTableWithoutRollback();
  // The lowest bottom a row fitted at in the part APart of the top-level table, INT32_MIN for none.
  int32_t FittedBottom(int32_t APart) const;
  // How much text (characters and paragraphs) the rollbacks so far took back to lay out again: a
  // page break inside a cell merged down the rows restarts at the merge's first row.
  int64_t RelaidLength() const { return FRelaidLength; }
  // How many cells the table states looked at to work out cell bounds, border positions and
  // separator indents: a table started again at every page works each of them out once.
  int64_t WorkedOutCells() const { return FWorkedOutCells; }
  void AddWorkedOutCells(int64_t ACount) { FWorkedOutCells += ACount; }
  int32_t TableStateCount() const { return static_cast<int32_t>(FStates.size()) - 1; }
  // Whether a state of the stack lays ATable out.
  bool IsTableBeingLaidOut(const TdxTable* ATable) const;
  TdxTablesControllerTableState* TableState(int32_t ANestingLevel) const;
  virtual void ClearInvalidatedContent() { ResetStates(); }
  virtual void Reset() { ResetStates(); }

  // Table breaks steer the second pass after a rollback: the bottom a view info of a table may
  // reach. Adding one drops those recorded for later view infos of the table.
  void AddTableBreak(const TdxTable* ATable, int32_t ATableViewInfoIndex, int32_t ABottomBounds);
  bool GetTableBreak(const TdxTable* ATable, int32_t ATableViewInfoIndex, int32_t& ABottomBounds) const;
  void AddInfinityTableBreak(int32_t ATableViewInfoIndex, int32_t ABottomAnchorIndex);
  bool IsInfinityHeight(int32_t ATableViewInfoIndex, int32_t& ABottomAnchorIndex) const;
  void RemoveAllTableBreaks();
  // What the table's states work out from its model, kept while the table is being laid out;
  // made empty at the table's first start.
  std::shared_ptr<TdxTableStartData> TableStartData(const TdxTable* ATable);
  // Forgets what TableStartData kept: the table is done, or laid-out content was cleared. The
  // states still laying a table out work its separators' indents out anew as well.
  void DropTableStartData();

 protected:
  void ResetStates();

 private:
  TdxPageController* FPageController;  // not owned
  TdxRowsController* FRowsController;  // not owned
  TdxTablesControllerStateBaseStack FStates;
  std::map<const TdxTable*, std::vector<TdxBreakPair>> FTableBreaks;  // sorted by view info index
  std::map<int32_t, int32_t> FInfinityHeights;
  std::unordered_map<const TdxTable*, std::shared_ptr<TdxTableStartData>> FTableStartData;
  int64_t FRelaidLength = 0;
  int64_t FWorkedOutCells = 0;
  // By view info index of the top-level table being laid out, the lowest bottom at which a row
  // (or an object) fitted in that part, INT32_MIN where none did: a break at a bottom no higher
  // changes nothing above it. A merge's text may go on into the next part before the cells
  // beside it return to this one, so each part keeps its own.
  std::vector<int32_t> FFittedBottoms;
  void NoteFitted(TdxCanFitCurrentRowToColumnResult AResult, int32_t ABottom);
};

// The simple view's tables: rows aligned in the view never move left of it, and the table parts
// are the simple view's.
class TdxSimpleViewTablesController : public TdxTablesController {
 public:
  using TdxTablesController::TdxTablesController;
  bool SimpleView() const override { return true; }
  std::unique_ptr<TdxTableViewInfoManager> CreateTableViewInfoManager(
      TdxTableViewInfoManager* AParentTableViewInfoManager, TdxPageController* APageController,
      TdxRowsController* ARowsController, TdxTable* ATable) override;
};
