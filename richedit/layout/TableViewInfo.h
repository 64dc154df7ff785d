#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/model/TableBorderCalculator.h"
#include "richedit/model/TableGrid.h"
#include "richedit/model/TableViewInfo.h"

class TdxCustomColumnController;
class TdxPageController;
class TdxRowsController;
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
  TdxCustomColumnController* ColumnController() const { return FColumnController; }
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
  void SetCurrentTableCellViewInfo(TdxTableCellViewInfo* AValue) { FCurrentTableCellViewInfo = AValue; }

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
  TdxTableViewInfo* GetRowStartTableViewInfo(const TdxTableRow* ATableRow) const;
  TdxTableCellVerticalAnchor* GetBottomCellAnchor(const TdxTableCell* ACurrentCell, int32_t ARowSpan) const;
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

 private:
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
  TdxTable* FTable;                                           // not owned
  TdxCustomColumnController* FColumnController = nullptr;     // counted
  TdxTableCellViewInfo* FCurrentTableCellViewInfo = nullptr;  // not owned
};
