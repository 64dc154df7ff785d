#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "richedit/formats/doc/DocTables.h"

class TdxDocPropertyContainer;
class TdxDocumentModel;
class TdxPieceTable;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// One horizontal merge of a row's cells as the cell descriptors give it.
struct TdxDocTableCellHorizontalMerging {
  int32_t FirstCellIndex = 0;
  int32_t Count = 0;
};

// A row's left edge and its cells' widths, in twips, as its definition gives them.
struct TdxRowLeftAndCellWidths {
  int32_t RowLeft = 0;
  std::vector<int32_t> CellWidths;
};

// Completes a table's layout once all its rows are read: the column grid from the boundaries
// of every row, each row's grid-before, cells' spans and widths, and the vertical merges.
class TdxDocTableLayoutUpdater {
 public:
  explicit TdxDocTableLayoutUpdater(TdxDocumentModel& ADocumentModel) : FDocumentModel(ADocumentModel) {}

  // The row's cell actions and boundaries from the container of its row end; merges of cells
  // that the descriptors ask for are reported to AMerges.
  void PerformRowActions(TdxTableRow& ARow, const TdxDocPropertyContainer& AContainer,
                         std::vector<TdxDocTableCellHorizontalMerging>& AMerges);
  void UpdateLayout(TdxTable& ATable);
  // What was noted for a row or a table that is dropped unbuilt: a later one made at the same
  // address must not find it.
  void ForgetRow(const TdxTableRow& ARow);
  void ForgetTable(const TdxTable& ATable);

 private:
  void ApplyCellActions(TdxTableRow& ARow, const TdxDocTableRowInfo& ARowInfo,
                        const TdxDocTableInfo* ATableInfo, const TdxDocTableCellInfo* ACellInfo);
  void AddPosition(TdxTable& ATable, int32_t APosition);
  // The grid before and after the row and its cells' spans and preferred widths from the row's
  // own left edge and widths, against the table's boundaries.
  static void CorrectRowSpans(TdxTableRow& ARow, const TdxRowLeftAndCellWidths& ARecord,
                              const std::vector<int32_t>& APositions, int32_t AMinRowLeft);

  TdxDocumentModel& FDocumentModel;
  std::map<const TdxTable*, std::vector<int32_t>> FTableCellPositions;
  std::map<const TdxTableRow*, TdxRowLeftAndCellWidths> FRowCellWidths;
  std::map<const TdxTableRow*, std::vector<TdxTableCellWidthOperand>> FPreferredCellWidths;
  std::map<const TdxTableRow*, std::vector<TdxVerticalMergeInfo>> FVerticalMergedCells;
};

// Builds the model tables of one piece table from the paragraph depths, cell marks and row marks
// the importer reports in document order.
class TdxDocTablesImporter {
 public:
  TdxDocTablesImporter(TdxDocumentModel& ADocumentModel, TdxPieceTable& APieceTable);
  ~TdxDocTablesImporter();
  TdxDocTablesImporter(const TdxDocTablesImporter&) = delete;
  TdxDocTablesImporter& operator=(const TdxDocTablesImporter&) = delete;

  int32_t CurrentTableDepth() const;

  void ParagraphAdded(int32_t AParagraphIndex, const TdxDocPropertyContainer* AContainer);
  void CellEndReached(const TdxDocPropertyContainer* AContainer);
  // The container's table style index is already the model's (-1 for none).
  void RowEndReached(const TdxDocPropertyContainer* AContainer);
  // "Invalid Doc file" when a row with finished cells is still open.
  void BeforeSectionAdded();
  // Closes what is still open; true when a table was.
  bool Finish();
  // Carries out the merges the cell descriptors asked for; after Finish, when every table of the
  // piece table is built.
  void ApplyHorizontalMerging();

 private:
  struct TOpenCell {
    std::unique_ptr<TdxTableCell> Owned;  // until the cell joins its row
    TdxTableCell* Cell = nullptr;
  };

  void StartTable();
  void CreateNestedTables(int32_t ACount);
  TdxTableRow* NewRow(TdxTable* ATable);
  void PushCell(TdxTableRow* ARow, int32_t AStartParagraphIndex);
  TOpenCell PopCell();
  void FinishTable(TdxTable* ATable);
  void ForgetUnfinishedRows();
  bool ShouldFinishTable(const TdxTable& ATable, const TdxDocPropertyContainer* AContainer) const;
  void ApplyTableInfo(TdxTable& ATable, TdxTableRow& ARow, const TdxDocTableInfo& AInfo);

  TdxDocumentModel& FDocumentModel;
  TdxPieceTable& FPieceTable;
  std::vector<std::unique_ptr<TdxTableRow>> FRows;
  std::vector<TOpenCell> FTableCells;
  TdxDocTableLayoutUpdater FTableLayoutUpdater;
  int32_t FLastAddedParagraphIndex = 0;
  std::set<const TdxTable*> FReferencedTables;
  std::map<const TdxTable*, TdxDocTablePropertiesValues> FTableProperties;
  std::map<const TdxTable*, TdxTableFloatingPositionInfo> FTableFloatingPositions;
  std::map<TdxTableRow*, std::vector<TdxDocTableCellHorizontalMerging>> FHorizontalMerging;
};
