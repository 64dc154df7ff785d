#pragma once

// The table-cell side of a selection: the cell where it started, or the cells it covers row by
// row, and the calculator that builds them from two cells of one table.

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/tables/TableGrid.h"

class TdxPieceTable;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

class TdxStartSelectedCellInTable : public TdxSelectedTableStructureBase {
 public:
  TdxStartSelectedCellInTable(TdxTableCell* ACell, int32_t APos)
      : TdxSelectedTableStructureBase(APos), FFirstSelectedCell(ACell) {}
  explicit TdxStartSelectedCellInTable(const TdxSelectedTableStructureBase& AStructure)
      : TdxSelectedTableStructureBase(AStructure.OriginalStartLogPosition()),
        FFirstSelectedCell(AStructure.FirstSelectedCell()) {}

  TdxTableCell* FirstSelectedCell() const override { return FFirstSelectedCell; }
  bool IsNotEmpty() const override { return FFirstSelectedCell != nullptr; }
  bool SelectedOnlyOneCell() const override { return true; }
  int32_t RowsCount() const override { return FFirstSelectedCell ? 1 : 0; }
  void SetFirstSelectedCell(TdxTableCell* AStartCell, int32_t APos) override {
    FFirstSelectedCell = AStartCell;
    SetOriginalStartLogPosition(APos);
  }

 private:
  TdxTableCell* FFirstSelectedCell;  // not owned
};

// The selected cells of one row; the start index may be right of the end (a leftward selection).
class TdxSelectedCellsIntervalInRow {
 public:
  TdxSelectedCellsIntervalInRow(TdxTableRow* ARow, int32_t AStartCellIndex, int32_t AEndCellIndex)
      : FRow(ARow), FStartCellIndex(AStartCellIndex), FEndCellIndex(AEndCellIndex) {}

  TdxTableRow* Row() const { return FRow; }
  TdxTable* Table() const;
  int32_t StartCellIndex() const { return FStartCellIndex; }
  void SetStartCellIndex(int32_t AValue) { FStartCellIndex = AValue; }
  int32_t EndCellIndex() const { return FEndCellIndex; }
  void SetEndCellIndex(int32_t AValue) { FEndCellIndex = AValue; }
  int32_t NormalizedStartCellIndex() const { return std::min(FStartCellIndex, FEndCellIndex); }
  int32_t NormalizedEndCellIndex() const { return std::max(FStartCellIndex, FEndCellIndex); }
  TdxTableCell* StartCell() const { return CellAt(FStartCellIndex); }
  TdxTableCell* EndCell() const { return CellAt(FEndCellIndex); }
  TdxTableCell* NormalizedStartCell() const { return CellAt(NormalizedStartCellIndex()); }
  TdxTableCell* NormalizedEndCell() const { return CellAt(NormalizedEndCellIndex()); }
  TdxTableCell* LeftCell() const { return NormalizedStartCell(); }
  bool IsContainsOnlyOneCell() const { return FStartCellIndex == FEndCellIndex; }
  int32_t NormalizedLength() const { return NormalizedEndCellIndex() - NormalizedStartCellIndex(); }
  int32_t GetNormalizedColumnSpan() const;
  bool ContainsCell(const TdxTableCell* ACell) const;

 private:
  TdxTableCell* CellAt(int32_t AIndex) const;

  TdxTableRow* FRow;  // not owned
  int32_t FStartCellIndex;
  int32_t FEndCellIndex;
};

// The selected cells row by row, in the order the selection added the rows.
class TdxSelectedCellsCollection : public TdxSelectedTableStructureBase {
 public:
  TdxSelectedCellsCollection() : TdxSelectedTableStructureBase(0) {}
  explicit TdxSelectedCellsCollection(const TdxStartSelectedCellInTable& AStart);
  TdxSelectedCellsCollection(TdxTableCell* AFirstSelectedCell, int32_t AStartLogPosition);

  TdxTableCell* FirstSelectedCell() const override;
  bool IsNotEmpty() const override;
  bool SelectedOnlyOneCell() const override;
  int32_t RowsCount() const override { return static_cast<int32_t>(FItems.size()); }
  void SetFirstSelectedCell(TdxTableCell* AStartCell, int32_t APos) override;

  virtual int32_t GetNormalizedColumnSpan(const TdxSelectedCellsIntervalInRow& AInterval) const {
    return AInterval.GetNormalizedColumnSpan();
  }
  // 0 for a cell that continues a vertical merge, the cells of its merge for one that starts it.
  virtual int32_t GetCellRowSpan(TdxTableCell* ACell) const;
  virtual int32_t GetVerticalSpanCellCount(TdxTableCell* ACell) const;
  virtual void Clear() { FItems.clear(); }
  virtual void AddSelectedCells(TdxTableRow* ARow, int32_t AStartCellIndex, int32_t AEndCellIndex);
  // A single selected cell counts as whole only when the document's selection covers its text.
  virtual bool IsWholeCellSelected(const TdxTableCell* ACell) const;
  virtual void Add(std::unique_ptr<TdxSelectedCellsIntervalInRow> AInterval) {
    FItems.push_back(std::move(AInterval));
  }
  virtual void Remove(const TdxSelectedCellsIntervalInRow* AInterval);
  virtual bool IsSelectedEntireTable() const;
  virtual bool IsSelectedEntireTableRows() const;
  virtual bool IsSelectedEntireTableColumns() const;

  TdxSelectedCellsIntervalInRow* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  TdxSelectedCellsIntervalInRow* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  TdxSelectedCellsIntervalInRow* GetItem(int32_t AIndex) const {
    return FItems.at(static_cast<size_t>(AIndex)).get();
  }
  void SetItem(int32_t AIndex, std::unique_ptr<TdxSelectedCellsIntervalInRow> AValue) {
    FItems.at(static_cast<size_t>(AIndex)) = std::move(AValue);
  }
  int32_t GetTopRowIndex() const;
  int32_t GetBottomRowIndex() const;
  int32_t GetNormalizedTopRowIndex() const;
  int32_t GetNormalizedBottomRowIndex() const;
  TdxSelectedCellsIntervalInRow* NormalizedFirst() const;
  TdxSelectedCellsIntervalInRow* NormalizedLast() const;
  TdxTableCell* TopLeftCell() const;
  bool IsSquare() const;
  int32_t GetSelectedRowsCount(int32_t AColumnIndex) const;
  std::vector<TdxTableRow*> GetSelectedTableRows() const;

 private:
  std::vector<std::unique_ptr<TdxSelectedCellsIntervalInRow>> FItems;
};

// Builds the selected cells between two cells of one table.
class TdxTableStructureBySelectionCalculator {
 public:
  explicit TdxTableStructureBySelectionCalculator(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  std::unique_ptr<TdxSelectedTableStructureBase> SetStartCell(int32_t ALogPosition) const;
  // The cells must lie in one table: cells of two tables raise the internal error.
  std::unique_ptr<TdxSelectedCellsCollection> Calculate(TdxTableCell* AStartCell, TdxTableCell* AEndCell,
                                                        bool AIsColumnSelected = false) const;
  bool CalculateSelectedCells(TdxSelectedCellsCollection& AResult, TdxTableRow* ARow, bool AForward,
                              int32_t ARightColumnIndex, int32_t ALeftColumnIndex) const;

 private:
  TdxPieceTable* FPieceTable;  // not owned
};
