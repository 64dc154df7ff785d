/*
 * Builds the document model's tables, rows and cells while the XML is being read. Destinations
 * nest as the elements do: a table destination creates rows, a row creates cells, and a cell
 * creates paragraphs or a table one level deeper. Model objects join their parent's collection
 * when their element opens. A cell's paragraph range is set when the cell closes, and spans, grid
 * offsets and missing widths are settled when the table closes, because they depend on the whole
 * grid and on complete rows. Where tables are not allowed, a parallel set of destinations reads
 * the cells' paragraphs without making a table.
 */
#include "richedit/formats/docx/TableDestinations.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/SharedLeafDestinations.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/TableCellsManager.h"

namespace {

using TImporter = TdxRichEditDestinationAndXmlBasedImporter;

// The handler tables are static and their lambdas capture nothing, so a handler finds its own
// instance as the destination on top of the importer's stack. The cast is unchecked: T must be the
// class, or a base of the class, whose handler table holds the lambda.
template <typename T>
T* Top(TImporter& AImporter) {
  return static_cast<T*>(AImporter.PeekDestination());
}

// This and the next creators are named functions so that several handler tables can share them,
// among them those of the normal and the disabled cell.
TdxDestinationPtr Paragraph(TImporter& AImporter, platform::XmlReader&) {
  return WordImporter(AImporter).CreateParagraphDestination();
}

TdxDestinationPtr BookmarkStart(TImporter& AImporter, platform::XmlReader& AReader) {
  return WordImporter(AImporter).CreateBookmarkStartElementDestination(AReader);
}

TdxDestinationPtr BookmarkEnd(TImporter& AImporter, platform::XmlReader& AReader) {
  return WordImporter(AImporter).CreateBookmarkEndElementDestination(AReader);
}

TdxDestinationPtr StructuredDocument(TImporter& AImporter, platform::XmlReader&) {
  return std::make_shared<TdxStructuredDocumentDestination>(AImporter);
}

TdxDestinationPtr CustomXml(TImporter& AImporter, platform::XmlReader&) {
  return std::make_shared<TdxCustomXmlDestination>(AImporter);
}

TdxDestinationPtr PermissionStart(TImporter& AImporter, platform::XmlReader&) {
  return std::make_shared<TdxRangePermissionStartElementDestination>(AImporter);
}

TdxDestinationPtr PermissionEnd(TImporter& AImporter, platform::XmlReader&) {
  return std::make_shared<TdxRangePermissionEndElementDestination>(AImporter);
}

// A table nested one level deeper than AParentLevel; past the limit the file is invalid.
void CheckNestingLevel(TImporter& AImporter, int32_t ALevel) {
  if (ALevel > MaxTableNestingLevel) AImporter.ThrowInvalidFile();
}

// An empty paragraph at the import position, which then stands after it; its index.
int32_t AppendEmptyParagraph(TImporter& AImporter) {
  // A reference, so the setters below move the importer itself, not a copy.
  TdxImportInputPosition& position = AImporter.Position();
  // Taken before the insertion, so it names the new paragraph: with the importer at paragraph 7,
  // the empty one becomes 7, 7 is returned and reading goes on at 8.
  const int32_t index = position.ParagraphIndex();
  AImporter.PieceTable()->InsertParagraph(position, position.LogPosition());
  // The empty paragraph takes one position, its paragraph mark.
  position.SetLogPosition(position.LogPosition() + 1);
  position.SetParagraphIndex(index + 1);
  return index;
}

}  // namespace

TdxDestinationPtr CreateTableDestination(TdxWordProcessingMLBaseImporter& AImporter, platform::XmlReader&) {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(AImporter.PieceTable());
  // A piece table of another kind, or none, is handled like a document whose options forbid
  // tables: the text is read, the table is not built.
  if (pieceTable == nullptr || !AImporter.DocumentModel()->DocumentCapabilities()->TablesAllowed())
    return std::make_shared<TdxTableDisabledDestination>(AImporter, 1);
  // An outermost table has no parent cell and is level 1; the levels of nested tables count up
  // from here.
  return std::make_shared<TdxTableDestination>(AImporter, pieceTable, nullptr, 1);
}

// --- table --------------------------------------------------------------------------------------

TdxTableDestination::TdxTableDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                         TdxPieceTable* APieceTable, TdxTableCell* AParentCell,
                                         int32_t ANestingLevel)
    : TdxElementDestination(AImporter),
      FOwnedTable(std::make_unique<TdxTable>(APieceTable, AParentCell, 0, 0)),
      FTable(FOwnedTable.get()),
      FNestingLevel(ANestingLevel) {}

TdxTableDestination::~TdxTableDestination() = default;

const TdxElementHandlerTable& TdxTableDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"tr",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* destination = Top<TdxTableDestination>(AImporter);
         // The row holds shared ownership of the table destination, so the destination and its
         // grid outlive the row's own reading.
         return std::make_shared<TdxTableRowDestination>(
             AImporter, std::static_pointer_cast<TdxTableDestination>(destination->shared_from_this()));
       }},
      {"tblPr",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         return std::make_shared<TdxTablePropertiesDestination>(AImporter,
                                                                Top<TdxTableDestination>(AImporter)->Table());
       }},
      {"sdt", StructuredDocument},
      {"customXml", CustomXml},
      {"tblGrid",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         // The grid destination writes straight into this table's FGrid, which stays unused until
         // the table closes.
         return std::make_shared<TdxTableGridDestination>(AImporter,
                                                          Top<TdxTableDestination>(AImporter)->Grid());
       }},
  };
  return table;
}

void TdxTableDestination::ProcessElementOpen(platform::XmlReader&) {
  // Paired with EndTable at the close. Importers of another kind have no such bookkeeping and skip
  // both calls.
  if (auto* importer = dynamic_cast<TdxWordProcessingMLBaseImporter*>(&GetImporter())) importer->BeginTable();
  // From here the collection has the table and FTable is a plain pointer to it. Until then
  // FOwnedTable frees a table whose element was never opened.
  if (FOwnedTable) FTable->PieceTable()->Tables()->Add(FOwnedTable.release());
}

void TdxTableDestination::ProcessElementClose(platform::XmlReader&) {
  // Runs before EndTable, so the table is complete, or gone, by the time the importer leaves it.
  FinishTable();
  if (auto* importer = dynamic_cast<TdxWordProcessingMLBaseImporter*>(&GetImporter())) importer->EndTable();
}

// Settles the table once its rows and grid are known. The order matters: rows without cells go
// first, then spans are cut to the grid, then missing widths are computed, and normalizing comes
// last, on the final values.
void TdxTableDestination::FinishTable() {
  // The rows are walked from last to first, so deleting one does not shift the indexes of those
  // still to be checked.
  TdxTableRowCollection& rows = *FTable->Rows();
  // A row without cells holds nothing and cannot be laid out.
  for (int32_t r = rows.Count() - 1; r >= 0; --r)
    if (rows.Items(r)->Cells()->Count() == 0) rows.DeleteRowCore(r);
  if (rows.Count() == 0) {
    // Without cells the table holds no paragraph and no nested table: nothing refers to it.
    TdxTableCollection& tables = *FTable->PieceTable()->Tables();
    const int32_t index = tables.IndexOf(FTable);
    // The table leaves the collection before it is deleted, so the collection keeps no pointer to
    // freed memory.
    if (index >= 0) tables.Remove(index);
    delete FTable;
    // FTable is null from here on, so nothing may use the table after this branch.
    FTable = nullptr;
    return;
  }
  {
    // Each row's grid or cell width set resets what the rows from it on cached: once, after all
    // of them, so that a table of many rows is not reset once per row.
    FTable->BeginDeferredRowResets();
    // A scope guard, so the deferral also ends when a step below throws. The block closes before
    // Normalize, which therefore runs after the deferred resets.
    const platform::ScopeExit resetRows([this] { FTable->EndDeferredRowResets(); });
    FitRowsIntoGrid();
    // Widths are filled in for fixed layout with a grid; otherwise cells keep the width type they
    // were read with.
    if (FTable->TableLayout() == TdxRichEditTableLayoutType::Fixed && !FGrid.empty()) EnsureTableCellsWidth();
  }
  FTable->Normalize();
  FTable->NormalizeTableGrid();
}

// Cuts each row to the grid's column count, giving the cells priority over the empty columns
// around them. With 4 columns, a grid-before of 3 and two cells of spans 5 and 1, grid-before
// becomes 2, the first span 1, the second stays 1, and nothing is left for grid-after. A row with
// more cells than columns gets grid-before 0 and spans of 1, and still runs past the grid.
void TdxTableDestination::FitRowsIntoGrid() {
  // Counted in 64 bits, because spans and offsets come from the file and their sums could overflow
  // 32 bits.
  const int64_t columns = FGrid.empty() ? MaxTableColumnsWithoutGrid : static_cast<int64_t>(FGrid.size());
  for (TdxTableRow* row : *FTable->Rows()) {
    TdxTableCellCollection& cells = *row->Cells();
    const int32_t count = cells.Count();
    if (row->GridBefore() > std::max<int64_t>(columns - count, 0))
      row->SetGridBefore(static_cast<int32_t>(std::max<int64_t>(columns - count, 0)));
    int64_t column = row->GridBefore();
    for (int32_t i = 0; i < count; ++i) {
      TdxTableCell* cell = cells.Items(i);
      // Each following cell keeps one column at least.
      const int64_t limit = std::max<int64_t>(columns - column - (count - i - 1), 1);
      if (cell->ColumnSpan() > limit) cell->SetColumnSpan(static_cast<int32_t>(limit));
      // Adds the span as just cut, so the next cell's limit starts from the column really reached.
      column += cell->ColumnSpan();
    }
    const int64_t after = std::max<int64_t>(columns - column, 0);
    if (row->GridAfter() > after) row->SetGridAfter(static_cast<int32_t>(after));
  }
}

void TdxTableDestination::EnsureTableCellsWidth() {
  for (TdxTableRow* row : *FTable->Rows()) EnsureRowCellsWidth(*row);
}

// Gives cells without a width of their own the sum of the grid columns they cover. With columns
// 1000, 2000 and 3000 and two cells of spans 2 and 1, the widths are 3000 and 3000. With four
// cells of span 1 they are 1000, 2000, 3000 and 0.
void TdxTableDestination::EnsureRowCellsWidth(TdxTableRow& ARow) {
  const int64_t columns = static_cast<int64_t>(FGrid.size());
  const int32_t count = ARow.Cells()->Count();
  // The row's grid-before is not counted: its first cell is measured from grid column 0.
  int64_t column = 0;
  for (int32_t i = 0; i < count; ++i) {
    TdxTableCell* cell = ARow.Cells()->Items(i);
    // Columns are reserved for the following cells, but a cell in a row with more cells than the
    // grid has columns still takes the next column while there is one (the rest are 0 wide).
    const int64_t limit = columns - column - (count - i - 1);
    // The limit can be zero or negative in a row with too many cells; the outer max then still
    // moves one column on.
    const int64_t span = std::max<int64_t>(std::min<int64_t>(cell->ColumnSpan(), limit), 1);
    TdxWidthUnit& width = *cell->Properties()->PreferredWidth();
    // A width of another type was given explicitly and is kept.
    if (width.Type() == TdxWidthUnitType::Nil || width.Type() == TdxWidthUnitType::Auto) {
      width.SetValue(CalculateCellWidth(static_cast<int32_t>(std::clamp<int64_t>(column, 0, INT32_MAX)),
                                        platform::SaturateToInt32(span)));
      width.SetType(TdxWidthUnitType::ModelUnits);
    }
    // Advances for cells with an explicit width too, since they also take up grid columns.
    column += span;
  }
}

// Sums the grid columns from AColumn on, stopping at the grid's end. With columns 1000, 2000 and
// 3000, column 1 and span 5 give 5000; column 3 gives 0.
int32_t TdxTableDestination::CalculateCellWidth(int32_t AColumn, int32_t ASpan) const {
  if (ASpan < 1) return 0;
  int64_t sum = 0;
  // The addition is widened first, since AColumn plus ASpan can exceed the 32-bit range.
  const int64_t end =
      std::min<int64_t>(static_cast<int64_t>(AColumn) + ASpan, static_cast<int64_t>(FGrid.size()));
  for (int64_t i = std::max(AColumn, 0); i < end; ++i) sum += FGrid[static_cast<size_t>(i)];
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

// --- grid ---------------------------------------------------------------------------------------

const TdxElementHandlerTable& TdxTableGridDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"gridCol", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         return std::make_shared<TdxGridColumnDestination>(AImporter,
                                                           Top<TdxTableGridDestination>(AImporter)->Grid());
       }}};
  return table;
}

// A column without a width, or with a negative one, is 0 wide.
void TdxGridColumnDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const int32_t width = GetImporter().GetWpSTIntegerValue(AReader, u"w");
  // The entry is added even when the width is missing, because a column's place in FGrid is its
  // number; leaving it out would shift the columns after it.
  FGrid.push_back(width == TImporter::NotGiven ? 0 : std::max(width, 0));
}

// --- row ----------------------------------------------------------------------------------------

TdxTableRowDestination::TdxTableRowDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                               std::shared_ptr<TdxTableDestination> ATableDestination)
    : TdxElementDestination(AImporter),
      FTableDestination(std::move(ATableDestination)),
      FOwnedRow(std::make_unique<TdxTableRow>(FTableDestination->Table(), 0)),
      FRow(FOwnedRow.get()) {}

const TdxElementHandlerTable& TdxTableRowDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"tc",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* destination = Top<TdxTableRowDestination>(AImporter);
         const TdxTableDestination& owner = *destination->TableDestination();
         // The cell takes its table's level, so a table inside it is one deeper.
         return std::make_shared<TdxTableCellDestination>(AImporter, destination->Row(),
                                                          owner.NestingLevel());
       }},
      {"trPr",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         return std::make_shared<TdxTableRowPropertiesDestination>(
             AImporter, Top<TdxTableRowDestination>(AImporter)->Row()->Properties());
       }},
      {"tblPrEx",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         return std::make_shared<TdxTablePropertiesDestinationCore>(
             AImporter, Top<TdxTableRowDestination>(AImporter)->Row()->TablePropertiesException());
       }},
      {"sdt", StructuredDocument},
      {"customXml", CustomXml},
  };
  return table;
}

void TdxTableRowDestination::ProcessElementOpen(platform::XmlReader&) {
  // The row joins the table as its element opens, before its cells are read. FRow stays valid as a
  // plain pointer because the collection now owns the row.
  if (FOwnedRow) FRow->Table()->Rows()->AddInternal(std::move(FOwnedRow));
}

// --- cell ---------------------------------------------------------------------------------------

TdxTableCellDestination::TdxTableCellDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                                 TdxTableRow* ARow, int32_t ANestingLevel)
    : TdxElementDestination(AImporter),
      FOwnedCell(std::make_unique<TdxTableCell>(ARow)),
      FCell(FOwnedCell.get()),
      FNestingLevel(ANestingLevel),
      FStartParagraphIndex(AImporter.Position().ParagraphIndex()) {}

const TdxElementHandlerTable& TdxTableCellDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"p",
       [](TImporter& AImporter, platform::XmlReader& AReader) -> TdxDestinationPtr {
         // Noted before the paragraph is read, so the last paragraph directly in the cell is known
         // at the close.
         Top<TdxTableCellDestination>(AImporter)->SetEndParagraphIndex(AImporter.Position().ParagraphIndex());
         return Paragraph(AImporter, AReader);
       }},
      {"tbl",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* destination = Top<TdxTableCellDestination>(AImporter);
         // Checked before the nested table is created, so a file past the limit adds no further
         // table to the model; a table exactly at the limit is accepted.
         CheckNestingLevel(AImporter, destination->NestingLevel() + 1);
         return std::make_shared<TdxTableDestination>(AImporter, destination->Cell()->PieceTable(),
                                                      destination->Cell(), destination->NestingLevel() + 1);
       }},
      {"tcPr",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         return std::make_shared<TdxTableCellPropertiesDestination>(
             AImporter, Top<TdxTableCellDestination>(AImporter)->Cell());
       }},
      {"bookmarkStart", BookmarkStart},
      {"bookmarkEnd", BookmarkEnd},
      {"permStart", PermissionStart},
      {"permEnd", PermissionEnd},
      {"sdt", StructuredDocument},
      {"customXml", CustomXml},
  };
  return table;
}

void TdxTableCellDestination::ProcessElementOpen(platform::XmlReader&) {
  if (FOwnedCell) FCell->Row()->Cells()->AddInternal(std::move(FOwnedCell));
}

// Completes the cell's paragraph range. A cell starting at paragraph 5 with two paragraphs has 6
// as its end and the importer at 7, so nothing is added. If a nested table then fills 7 and 8, the
// importer stands at 9, and an empty paragraph 9 becomes the end.
void TdxTableCellDestination::ProcessElementClose(platform::XmlReader&) {
  // A cell ends with a paragraph of its own: one without a paragraph, or whose last content is a
  // nested table, gets an empty one, so every cell holds its paragraphs and nested tables whole.
  if (FEndParagraphIndex < 0 || GetImporter().Position().ParagraphIndex() != FEndParagraphIndex + 1)
    FEndParagraphIndex = AppendEmptyParagraph(GetImporter());
  // The start index was taken in the constructor, before any content. Cells of nested tables close
  // earlier, so they are registered before the cell around them.
  FCell->PieceTable()->TableCellsManager()->InitializeTableCell(FCell, FStartParagraphIndex,
                                                                FEndParagraphIndex);
}

// --- tables not allowed -------------------------------------------------------------------------

const TdxElementHandlerTable& TdxTableDisabledDestination::GetElementHandlerTable() const {
  // Rows are followed just to reach the text in their cells: no table, row or cell object is made,
  // and the nesting level is handed down unchanged until a nested table raises it.
  static const TdxElementHandlerTable table = {
      {"tr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* destination = Top<TdxTableDisabledDestination>(AImporter);
         return std::make_shared<TdxTableRowDisabledDestination>(AImporter, destination->NestingLevel());
       }}};
  return table;
}

const TdxElementHandlerTable& TdxTableRowDisabledDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"tc", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* destination = Top<TdxTableDisabledDestination>(AImporter);
         return std::make_shared<TdxTableCellDisabledDestination>(AImporter, destination->NestingLevel());
       }}};
  return table;
}

const TdxElementHandlerTable& TdxTableCellDisabledDestination::GetElementHandlerTable() const {
  // Paragraphs use the same creator as in a normal cell, so their text enters the document as
  // ordinary paragraphs. No end index is noted and no empty paragraph added, as there is no cell
  // to complete.
  static const TdxElementHandlerTable table = {
      {"p", Paragraph},
      {"tbl",
       [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* destination = Top<TdxTableDisabledDestination>(AImporter);
         // The same limit as for real tables, so whether a file nests too deeply does not depend
         // on tables being allowed.
         CheckNestingLevel(AImporter, destination->NestingLevel() + 1);
         return std::make_shared<TdxTableDisabledDestination>(AImporter, destination->NestingLevel() + 1);
       }},
      {"bookmarkStart", BookmarkStart},
      {"bookmarkEnd", BookmarkEnd},
      {"permStart", PermissionStart},
      {"permEnd", PermissionEnd},
  };
  return table;
}
