#pragma once

#include <cstdint>
#include <map>
#include <memory>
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
//
// Every table, row and cell belongs to the model from the moment it is made: a table joins the
// piece table's tables, a row its table and a cell its row at once, and the importer keeps only
// pointers to the cells still open. A table nested in a cell names that cell as its parent, so a
// cell leaves the model only through the piece table's cells, which move such a table up first:
// a cell that a row or table end leaves open is closed where the text has reached when it holds
// paragraphs (a parent cell always does) and dropped only when it holds none; a row that never
// reaches its row mark leaves its table when the table ends, and a table left without rows goes.
class TdxDocTablesImporter {
 public:
  TdxDocTablesImporter(TdxDocumentModel& ADocumentModel, TdxPieceTable& APieceTable);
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
  void StartTable();
  void CreateNestedTables(int32_t ACount);
  TdxTableRow* NewRow(TdxTable* ATable);
  void PushCell(TdxTableRow* ARow, int32_t AStartParagraphIndex);
  TdxTableCell* PopCell();
  // A cell no cell mark ended: closed at ALastParagraphIndex when it holds paragraphs up to there,
  // else taken out of its row.
  void CloseOrDropOpenCell(TdxTableCell* ACell, int32_t ALastParagraphIndex);
  // Takes a row out of its table, with what was noted for it.
  void DropRow(TdxTableRow* ARow);
  // The table's grid from the boundaries of its rows.
  void CompleteTable(TdxTable& ATable);
  // The table whose open cell was just closed or dropped, without its open last row; a table
  // left without rows goes.
  void FinishTable(TdxTable* ATable);
  bool ShouldFinishTable(const TdxTableRow& ARow, const TdxDocPropertyContainer* AContainer) const;
  void ApplyTableInfo(TdxTable& ATable, TdxTableRow& ARow, const TdxDocTableInfo& AInfo);

  TdxDocumentModel& FDocumentModel;
  TdxPieceTable& FPieceTable;
  // The open cell of each open table, the innermost table's last; each already a cell of its row.
  std::vector<TdxTableCell*> FTableCells;
  TdxDocTableLayoutUpdater FTableLayoutUpdater;
  int32_t FLastAddedParagraphIndex = 0;
  std::map<const TdxTable*, TdxDocTablePropertiesValues> FTableProperties;
  std::map<TdxTableRow*, std::vector<TdxDocTableCellHorizontalMerging>> FHorizontalMerging;
};
