#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

class TdxPieceTable;
class TdxRtfTable;
class TdxRtfTableCell;
class TdxRtfTableCellProperties;
class TdxRtfTableProperties;
class TdxRtfTableRow;
class TdxRtfTableRowProperties;
class TdxTableCell;
class TdxTableCellProperties;
class TdxTableProperties;
class TdxTableRowProperties;

// What the keywords gave, into model properties; values the file did not give stay as they are.
// ALayoutAlways: the layout is set even when no keyword gave it (tables read from RTF start
// fixed, table styles only take a layout they name).
void RtfApplyTableProperties(TdxTableProperties& ATarget, const TdxRtfTableProperties& ASource,
                             bool ALayoutAlways = true);
void RtfApplyTableRowProperties(TdxTableRowProperties& ATarget, const TdxRtfTableRowProperties& ASource);
void RtfApplyTableCellProperties(TdxTableCellProperties& ATarget, const TdxRtfTableCellProperties& ASource);

// A sorted list of boundaries in twips; equal boundaries may repeat.
class TdxRtfTableGrid {
 public:
  std::vector<int32_t>& Items() { return FItems; }
  const std::vector<int32_t>& Items() const { return FItems; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  int32_t First() const { return FItems.empty() ? -1 : FItems.front(); }
  int32_t Last() const { return FItems.empty() ? -1 : FItems.back(); }
  // The first and the last index of the run of entries equal to AValue; negative when absent.
  int32_t BinarySearchLeft(int32_t AValue) const;
  int32_t BinarySearchRight(int32_t AValue) const;

 private:
  std::vector<int32_t> FItems;
};

// The column grid of one table from the rounded boundaries of all its rows.
class TdxRtfTableColumnsCalculator {
 public:
  // A table without rows or a row without cells raises the invalid-value error.
  TdxRtfTableGrid Calculate(const TdxRtfTable& ATable, int32_t ATableIndent) const;
  TdxRtfTableGrid CreateRowGrid(const TdxRtfTableRow& ARow) const;
  // Both sorted; equal heads are kept once.
  TdxRtfTableGrid MergeGrids(const TdxRtfTableGrid& ARowGrid, const TdxRtfTableGrid& ATableGrid) const;
};

// Turns the tables a table reader collected into model tables over the paragraphs already in
// the piece table. Prepare does everything that can be worked out from the file alone (grids,
// spans, widths, horizontal merges, the check of vertical merges) without touching the
// document, so that a bad file fails before the document changes; Apply then deletes the text
// of merged cells and builds the tables.
class TdxRtfTableConverter {
 public:
  // AParagraphCount: the paragraphs of the piece table. Raises "Invalid RTF file" for cells
  // outside the text.
  void Prepare(const std::vector<TdxRtfTable*>& ATables, int32_t AParagraphCount, bool ACopySingleCellAsText);
  // ATableStyles: the file's table style numbers to the document's styles; a number it does not
  // hold, or none at all, gives the default style.
  void Apply(TdxPieceTable& APieceTable, const std::map<int32_t, int32_t>* ATableStyles = nullptr);
  // The tables that Apply will build, outer tables first.
  const std::vector<TdxRtfTable*>& PreparedTables() const { return FTables; }

 private:
  void PrepareTable(TdxRtfTable& ATable);
  void PrepareTableProperties(TdxRtfTable& ATable);
  void ConvertRowGrid(TdxRtfTable& ATable, TdxRtfTableRow& ARow, const TdxRtfTableGrid& AGrid);
  // The width after a row that stops short of the table, once every row has its widths.
  void AssignWidthsAfter(TdxRtfTable& ATable, const TdxRtfTableGrid& AGrid);
  void MergeHorizontalCells(TdxRtfTableRow& ARow);
  void RemoveFromQueue(TdxRtfTableCell& ACell);
  void ShiftParagraphIndices();

  std::vector<TdxRtfTable*> FTables;
  // The paragraph ranges of the cells merged away, in paragraph indices of the piece table.
  std::vector<std::pair<int32_t, int32_t>> FDeletedRanges;
  std::unordered_set<TdxRtfTable*>* FRemoved = nullptr;  // during Prepare: tables not to build
};
