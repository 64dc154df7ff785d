#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/TablePropertyDestinations.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/model/tables/Table.h"

class TdxPieceTable;

// Tables nest at most this deep (the story's own table is level 1); a deeper one makes the file
// invalid, so hostile nesting costs bounded time and memory.
constexpr int32_t MaxTableNestingLevel = 64;
// Without a grid, a row spans at most this many columns.
constexpr int32_t MaxTableColumnsWithoutGrid = 1024;

// The destination of a tbl element met in a story (body, header, footer, note, text box): a
// table of the piece table being read, or, when the document does not allow tables, its cells'
// paragraphs read as the story's own.
TdxDestinationPtr CreateTableDestination(TdxWordProcessingMLBaseImporter& AImporter,
                                         platform::XmlReader& AReader);

// w:tbl. The table joins the piece table's tables when the element starts, so an outer table
// precedes the tables nested in it; when it ends, the table is repaired (see FinishTable).
class TdxTableDestination : public TdxElementDestination {
 public:
  TdxTableDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxPieceTable* APieceTable,
                      TdxTableCell* AParentCell, int32_t ANestingLevel);
  ~TdxTableDestination() override;

  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

  TdxTable* Table() const { return FTable; }
  std::vector<int32_t>& Grid() { return FGrid; }
  int32_t NestingLevel() const { return FNestingLevel; }

  // The widths of a fixed-layout table's cells that have none, from the grid columns they span.
  void EnsureTableCellsWidth();
  void EnsureRowCellsWidth(TdxTableRow& ARow);
  int32_t CalculateCellWidth(int32_t AColumn, int32_t ASpan) const;

 private:
  // Spans and grid counts within the grid, rows without cells dropped, cell widths of a fixed
  // layout, merge states that can stand and rows ending at one grid column; a table left without
  // rows is taken out again.
  void FinishTable();
  void FitRowsIntoGrid();

  std::unique_ptr<TdxTable> FOwnedTable;  // until the element starts
  TdxTable* FTable;
  std::vector<int32_t> FGrid;  // the gridCol widths in twips
  int32_t FNestingLevel;
};

class TdxTableGridDestination : public TdxElementDestination {
 public:
  TdxTableGridDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, std::vector<int32_t>& AGrid)
      : TdxElementDestination(AImporter), FGrid(AGrid) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  std::vector<int32_t>& Grid() const { return FGrid; }

 private:
  std::vector<int32_t>& FGrid;  // the table destination's
};

class TdxGridColumnDestination : public TdxLeafElementDestination {
 public:
  TdxGridColumnDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, std::vector<int32_t>& AGrid)
      : TdxLeafElementDestination(AImporter), FGrid(AGrid) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  std::vector<int32_t>& FGrid;  // the table destination's
};

class TdxTableRowDestination : public TdxElementDestination {
 public:
  TdxTableRowDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                         std::shared_ptr<TdxTableDestination> ATableDestination);
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;

  TdxTableRow* Row() const { return FRow; }
  const std::shared_ptr<TdxTableDestination>& TableDestination() const { return FTableDestination; }

 private:
  std::shared_ptr<TdxTableDestination> FTableDestination;
  std::unique_ptr<TdxTableRow> FOwnedRow;  // until the element starts
  TdxTableRow* FRow;
};

class TdxTableCellDestination : public TdxElementDestination {
 public:
  TdxTableCellDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxTableRow* ARow,
                          int32_t ANestingLevel);
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

  TdxTableCell* Cell() const { return FCell; }
  int32_t NestingLevel() const { return FNestingLevel; }
  int32_t StartParagraphIndex() const { return FStartParagraphIndex; }
  int32_t EndParagraphIndex() const { return FEndParagraphIndex; }
  void SetEndParagraphIndex(int32_t AValue) { FEndParagraphIndex = AValue; }

 private:
  std::unique_ptr<TdxTableCell> FOwnedCell;  // until the element starts
  TdxTableCell* FCell;
  int32_t FNestingLevel;
  int32_t FStartParagraphIndex;
  int32_t FEndParagraphIndex = -1;  // -1 until a p child sets it
};

// Tables not allowed: the paragraphs of the cells are read in order as the story's own.
class TdxTableDisabledDestination : public TdxElementDestination {
 public:
  TdxTableDisabledDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, int32_t ANestingLevel)
      : TdxElementDestination(AImporter), FNestingLevel(ANestingLevel) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  int32_t NestingLevel() const { return FNestingLevel; }

 private:
  int32_t FNestingLevel;
};

class TdxTableRowDisabledDestination : public TdxTableDisabledDestination {
 public:
  using TdxTableDisabledDestination::TdxTableDisabledDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxTableCellDisabledDestination : public TdxTableDisabledDestination {
 public:
  using TdxTableDisabledDestination::TdxTableDisabledDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};
