#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"

class TdxBorderInfo;
class TdxRtfExporter;
class TdxTableFloatingPosition;
class TdxTable;
class TdxTableCell;
class TdxTableRow;
class TdxWidthUnit;

// The column grid a table is written with: the widths of the grid columns in model units, from
// the cells' preferred widths (fiftieths of a percent count against 7200 model units), the
// widths before and after the rows, and for columns nothing fixes an even share of what is left.
// The cell keyword of a text direction; none for the one RTF has no keyword for.
const char* RtfCellTextDirectionKeyword(TdxTextDirection ADirection);

class TdxRtfTableExportHelper {
 public:
  explicit TdxRtfTableExportHelper(const TdxTable& ATable);
  const std::vector<int32_t>& ColumnWidths() const { return FWidths; }
  // The sum of the grid columns from ALeftColumnIndex over AColumnSpan columns, each at least 1;
  // a negative index or an empty span raises the internal error.
  int64_t GetCellWidth(int32_t ALeftColumnIndex, int32_t AColumnSpan) const;
  int32_t GetLastParagraphIndex() const;

 private:
  const TdxTable& FTable;
  std::vector<int32_t> FWidths;
};

// Writes the table that holds a paragraph, from its outermost table: row definitions with their
// "cellx" boundaries, the cell paragraphs closed by "cell" or "nestcell", and "row" or "nestrow";
// nested tables inside their cells.
class TdxRtfTableExporter {
 public:
  explicit TdxRtfTableExporter(TdxRtfExporter& AExporter) : FExporter(AExporter) {}
  // Returns the last paragraph written.
  int32_t Export(TdxTable& ATable);

 private:
  TdxRtfExporter& FExporter;
};

// The state of one table being written at one nesting level.
class TdxRtfTableExporterState {
 public:
  TdxRtfTableExporterState(TdxRtfExporter& AExporter, int32_t ANestingLevel, TdxTable& ATable);
  void Export();
  int32_t GetLastParagraphIndex() const { return FTableHelper.GetLastParagraphIndex(); }

  // The pieces the table styles of the style sheet share with tables.
  static void WriteBorder(TdxRtfExporter& AExporter, const char* AKeyword, const TdxBorderInfo& ABorder);
  static void WriteWidthUnit(TdxRtfExporter& AExporter, const TdxWidthUnit& AUnit, const char* ATypeKeyword,
                             bool AAlwaysWriteValue, const char* AValueKeyword);
  static void WriteMarginUnit(TdxRtfExporter& AExporter, const TdxWidthUnit& AUnit, const char* ATypeKeyword,
                              const char* AValueKeyword);
  static void ExportFloatingPosition(TdxRtfExporter& AExporter, const TdxTableFloatingPosition& APosition);

 private:
  void ExportRow(TdxTableRow& ARow, int32_t ARowIndex);
  void ExportCellParagraph(int32_t AParagraphIndex, bool ALastInCell);
  void ExportParagraphsBetweenRows(const TdxTableRow& APrevious, const TdxTableRow& ANext);
  int32_t ExportNestedTable(TdxTable& ATable);
  void WriteCellEnd();
  void ExportRowProperties(TdxTableRow& ARow, int32_t ARowIndex);
  void ExportCellProperties(TdxTableCell& ACell, int64_t ARightEdge);
  void WriteBorder(const char* AKeyword, const TdxBorderInfo& ABorder) {
    WriteBorder(FRtfExporter, AKeyword, ABorder);
  }
  void WriteWidthUnit(const TdxWidthUnit& AUnit, const char* ATypeKeyword, bool AAlwaysWriteValue,
                      const char* AValueKeyword) {
    WriteWidthUnit(FRtfExporter, AUnit, ATypeKeyword, AAlwaysWriteValue, AValueKeyword);
  }
  void WriteMarginUnit(const TdxWidthUnit& AUnit, const char* ATypeKeyword, const char* AValueKeyword) {
    WriteMarginUnit(FRtfExporter, AUnit, ATypeKeyword, AValueKeyword);
  }
  void WriteBoolCommand(const char* AKeyword, bool AValue);
  int32_t CalculateRowLeftOffset();
  int32_t Twips(int64_t AModelUnits) const;

  TdxRtfExporter& FRtfExporter;
  int32_t FNestingLevel;
  TdxTable& FTable;
  TdxRtfTableExportHelper FTableHelper;
  int32_t FTableStyleIndex = -1;
  std::optional<int32_t> FRowLeftOffset;
  // The table's background, which each cell without one of its own is written with: asked of the
  // table's formatting once, not once per cell.
  std::optional<TdxAlphaColor> FTableBackgroundColor;
  const TdxTableRow* FLastRow = nullptr;  // the last row written; not owned
};
