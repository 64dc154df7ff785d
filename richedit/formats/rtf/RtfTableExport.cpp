#include "richedit/formats/rtf/RtfTableExport.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "platform/core/Math.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfStyleExport.h"
#include "richedit/formats/rtf/RtfTableKeywords.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// A width that fixes where a column ends, in model units; none for a width that does not.
std::optional<int64_t> FixedWidth(const TdxWidthUnit& AUnit) {
  if (AUnit.Value() <= 0) return std::nullopt;
  if (AUnit.Type() == TdxWidthUnitType::ModelUnits) return AUnit.Value();
  // Percentages count against the width that writers of this format assume for a page.
  if (AUnit.Type() == TdxWidthUnitType::FiftiethsOfPercent)
    return static_cast<int64_t>(AUnit.Value()) * 7200 / 5000;
  return std::nullopt;
}

constexpr int32_t DefaultColumnWidth = 1440;

bool IsSectionEnd(TdxPieceTable& APieceTable, const TdxParagraph& AParagraph) {
  return dynamic_cast<const TdxSectionRun*>(APieceTable.Runs()->GetItem(AParagraph.LastRunIndex())) !=
         nullptr;
}
// Narrower than this, columns sharing what is left of a table's width get the default instead.
constexpr int32_t MinimumSharedColumnWidth = 144;

}  // namespace

const char* RtfCellTextDirectionKeyword(TdxTextDirection ADirection) {
  switch (ADirection) {
    case TdxTextDirection::LeftToRightTopToBottom:
      return "\\cltxlrtb";
    case TdxTextDirection::TopToBottomRightToLeft:
      return "\\cltxtbrl";
    case TdxTextDirection::BottomToTopLeftToRight:
      return "\\cltxbtlr";
    case TdxTextDirection::LeftToRightTopToBottomRotated:
      return "\\cltxlrtbv";
    case TdxTextDirection::TopToBottomRightToLeftRotated:
      return "\\cltxtbrlv";
    case TdxTextDirection::TopToBottomLeftToRightRotated:
      break;
  }
  return nullptr;
}

TdxRtfTableExportHelper::TdxRtfTableExportHelper(const TdxTable& ATable) : FTable(ATable) {
  struct TSegment {
    int32_t FStart;
    int32_t FEnd;
    std::optional<int64_t> FWidth;
  };
  // A cell over one column says most about that column; a cell over several columns, and the
  // widths before and after rows, only fill in what the single columns leave open.
  std::vector<TSegment> cellSegments;
  std::vector<TSegment> spanningSegments;
  std::vector<TSegment> outerSegments;
  int32_t columns = 1;
  for (const TdxTableRow* row : *ATable.Rows()) {
    int32_t column = row->GridBefore();
    outerSegments.push_back({0, column, FixedWidth(row->WidthBefore())});
    for (const TdxTableCell* cell : *row->Cells()) {
      const int32_t span = std::max(1, cell->ColumnSpan());
      (span == 1 ? cellSegments : spanningSegments)
          .push_back({column, column + span, FixedWidth(cell->PreferredWidth())});
      column += span;
    }
    outerSegments.push_back({column, column + row->GridAfter(), FixedWidth(row->WidthAfter())});
    columns = std::max(columns, column + row->GridAfter());
  }
  std::vector<std::optional<int64_t>> bounds(static_cast<size_t>(columns) + 1);
  bounds[0] = 0;
  auto place = [&](const std::vector<TSegment>& ASegments) {
    // Forwards and backwards until nothing more is learnt; each pass fixes at least one
    // boundary or stops, and a few passes settle every table met in practice.
    for (int pass = 0; pass < 4; ++pass) {
      bool changed = false;
      for (const TSegment& segment : ASegments) {
        if (!segment.FWidth || segment.FEnd <= segment.FStart) continue;
        auto& start = bounds[static_cast<size_t>(segment.FStart)];
        auto& end = bounds[static_cast<size_t>(segment.FEnd)];
        if (start && !end) {
          end = *start + *segment.FWidth;
          changed = true;
        } else if (!start && end) {
          start = *end - *segment.FWidth;
          changed = true;
        }
      }
      if (!changed) break;
    }
  };
  place(cellSegments);
  place(spanningSegments);
  place(cellSegments);
  place(outerSegments);
  place(cellSegments);
  // Boundaries nothing fixes share the distance between their known neighbours evenly. The
  // columns past the last known boundary (all of them in a table of automatic widths) share what
  // is left of the table's width: readers that place columns by their boundaries alone would lay
  // out an inch a column where the table spans the text.
  size_t known = 0;
  for (size_t i = 1; i < bounds.size(); ++i) {
    if (!bounds[i]) continue;
    for (size_t j = known + 1; j < i; ++j)
      bounds[j] = *bounds[known] + (*bounds[i] - *bounds[known]) * static_cast<int64_t>(j - known) /
                                       static_cast<int64_t>(i - known);
    known = i;
  }
  // Readers set the boundaries on a grid of 120 twips (ours, as others do): columns narrower than
  // that would fall together there, and the cells read back over other columns (a cell of one
  // twip beside a row of other boundaries moved the text of the table to other widths).
  const int64_t step = ATable.DocumentModel() != nullptr
                           ? std::max(1, ATable.DocumentModel()->UnitConverter()->TwipsToModelUnits(120))
                           : 120;
  const auto open = static_cast<int64_t>(bounds.size() - 1 - known);
  const int64_t left = ATable.SpannedWidth() - *bounds[known];
  // A table of fixed widths lays out a column nothing gives a width as narrow as its cells' margins
  // allow: shared out, such columns read back as wide as the text (a nested table's beside the
  // text of its row squeezed that text to a word a line).
  const int64_t share = ATable.TableLayout() == TdxRichEditTableLayoutType::Fixed ? step
                        : open > 0 && left >= open * MinimumSharedColumnWidth     ? left / open
                                                                                  : DefaultColumnWidth;
  for (size_t j = known + 1; j < bounds.size(); ++j) bounds[j] = *bounds[j - 1] + share;
  FWidths.reserve(static_cast<size_t>(columns));
  for (size_t i = 0; i + 1 < bounds.size(); ++i) {
    const int64_t width = std::max<int64_t>(step, *bounds[i + 1] - *bounds[i]);
    FWidths.push_back(platform::SaturateToInt32(width));
  }
}

int64_t TdxRtfTableExportHelper::GetCellWidth(int32_t ALeftColumnIndex, int32_t AColumnSpan) const {
  if (ALeftColumnIndex < 0 || AColumnSpan <= 0) TdxRichEditExceptions::RaiseInternalError();
  int64_t result = 0;
  const auto count = static_cast<int32_t>(FWidths.size());
  for (int32_t i = ALeftColumnIndex; i < ALeftColumnIndex + AColumnSpan; ++i)
    result += i < count ? std::max(1, FWidths[static_cast<size_t>(i)]) : 1;
  return result;
}

int32_t TdxRtfTableExportHelper::GetLastParagraphIndex() const {
  for (int32_t r = FTable.Rows()->Count() - 1; r >= 0; --r)
    if (const TdxTableCell* cell = FTable.Rows()->Items(r)->LastCell()) return cell->EndParagraphIndex();
  TdxRichEditExceptions::RaiseInternalError();  // the walk reaches a table only through a cell
}

// --- writer ---------------------------------------------------------------------------------

int32_t TdxRtfTableExporter::Export(TdxTable& ATable) {
  TdxTable* table = &ATable;
  while (table->ParentCell() != nullptr) table = table->ParentCell()->Table();
  TdxRtfTableExporterState state(FExporter, 1, *table);
  state.Export();
  return state.GetLastParagraphIndex();
}

TdxRtfTableExporterState::TdxRtfTableExporterState(TdxRtfExporter& AExporter, int32_t ANestingLevel,
                                                   TdxTable& ATable)
    : FRtfExporter(AExporter), FNestingLevel(ANestingLevel), FTable(ATable), FTableHelper(ATable) {
  if (FRtfExporter.FStyles) FTableStyleIndex = FRtfExporter.FStyles->TableStyleNumber(ATable.StyleIndex());
}

int32_t TdxRtfTableExporterState::Twips(int64_t AModelUnits) const {
  return FRtfExporter.Twips(platform::SaturateToInt32(AModelUnits));
}

void TdxRtfTableExporterState::Export() {
  // A row without cells holds nothing, and a row definition without a "cellx" is one no reader
  // takes: only the rows with cells are written, numbered as written.
  std::vector<TdxTableRow*> rows;
  for (TdxTableRow* row : *FTable.Rows())
    if (row->Cells()->Count() > 0) rows.push_back(row);
  FLastRow = rows.empty() ? nullptr : rows.back();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) ExportParagraphsBetweenRows(*rows[i - 1], *rows[i]);
    ExportRow(*rows[i], static_cast<int32_t>(i));
  }
}

// A file may leave paragraphs between two rows that belong to none of the table's cells (a
// section break after a row mark, a paragraph before a nested row's end): they are written where
// they stand, in the text or the cell around the table, which ends the table there for a reader;
// the rows after them make a table of their own.
void TdxRtfTableExporterState::ExportParagraphsBetweenRows(const TdxTableRow& APrevious,
                                                           const TdxTableRow& ANext) {
  const TdxTableCell* last = APrevious.LastCell();
  const TdxTableCell* first = ANext.FirstCell();
  if (last == nullptr || first == nullptr) return;
  TdxPieceTable& pieceTable = *FTable.PieceTable();
  TdxTableCellsManager& cellsManager = *pieceTable.TableCellsManager();
  const int32_t end = std::min(first->StartParagraphIndex(), pieceTable.Paragraphs()->Count());
  for (int32_t p = std::max(0, last->EndParagraphIndex() + 1); p < end; ++p) {
    if (cellsManager.GetCell(p) != FTable.ParentCell()) continue;
    auto& paragraph = *static_cast<TdxParagraph*>(pieceTable.Paragraphs()->GetItem(p));
    // A paragraph of the text ends itself, with its section break where it has one; one of the
    // cell around a nested table is ended here.
    const int32_t saved = std::exchange(FRtfExporter.FTableNestingLevel, FNestingLevel - 1);
    FRtfExporter.ExportParagraph(paragraph);
    FRtfExporter.FTableNestingLevel = saved;
    if (FNestingLevel > 1)
      FRtfExporter.FContent.WriteCommand(IsSectionEnd(pieceTable, paragraph) ? "\\sect" : "\\par");
  }
}

void TdxRtfTableExporterState::ExportRow(TdxTableRow& ARow, int32_t ARowIndex) {
  TdxRtfBuilder& builder = FRtfExporter.FContent;
  TdxTableCellsManager& cellsManager = *FTable.PieceTable()->TableCellsManager();
  // A top-level row's definition goes before its first paragraph of its own (after the nested
  // tables that open it) and again before its end: written after every nested table, a row of n
  // cells each holding one would take n definitions of n cells.
  bool definitionWritten = false;
  const auto writeDefinitionOnce = [&] {
    if (FNestingLevel != 1 || definitionWritten) return;
    ExportRowProperties(ARow, ARowIndex);
    definitionWritten = true;
  };
  for (TdxTableCell* cell : *ARow.Cells()) {
    int32_t p = cell->StartParagraphIndex();
    while (p <= cell->EndParagraphIndex()) {
      TdxTableCell* owner = cellsManager.GetCell(p);
      if (owner != nullptr && owner != cell) {
        // A paragraph of a table nested in this cell: the nested table is written whole.
        TdxTable* nested = owner->Table();
        while (nested->ParentCell() != nullptr && nested->ParentCell() != cell)
          nested = nested->ParentCell()->Table();
        if (nested->ParentCell() == cell) {
          // A nested table that ends before this paragraph (a broken model) must not send the
          // walk back.
          p = std::max(p, ExportNestedTable(*nested)) + 1;
          writeDefinitionOnce();
          continue;
        }
      }
      writeDefinitionOnce();
      ExportCellParagraph(p, p == cell->EndParagraphIndex());
      ++p;
    }
  }
  if (FNestingLevel == 1) {
    ExportRowProperties(ARow, ARowIndex);
    builder.WriteCommand("\\row");
  } else {
    builder.OpenGroup();
    builder.WriteCommand("\\*");
    builder.WriteCommand("\\nesttableprops");
    ExportRowProperties(ARow, ARowIndex);
    builder.WriteCommand("\\nestrow");
    builder.CloseGroup();
  }
}

void TdxRtfTableExporterState::ExportCellParagraph(int32_t AParagraphIndex, bool ALastInCell) {
  const int32_t saved = std::exchange(FRtfExporter.FTableNestingLevel, FNestingLevel);
  auto& paragraph = *static_cast<TdxParagraph*>(FTable.PieceTable()->Paragraphs()->GetItem(AParagraphIndex));
  FRtfExporter.ExportParagraph(paragraph);
  FRtfExporter.FTableNestingLevel = saved;
  if (ALastInCell) {
    WriteCellEnd();
    return;
  }
  // A section break that a file put inside a table stays one: the reader ends the section there
  // and goes on in the same cell.
  FRtfExporter.FContent.WriteCommand(IsSectionEnd(*FTable.PieceTable(), paragraph) ? "\\sect" : "\\par");
}

int32_t TdxRtfTableExporterState::ExportNestedTable(TdxTable& ATable) {
  TdxRtfTableExporterState state(FRtfExporter, FNestingLevel + 1, ATable);
  state.Export();
  return state.GetLastParagraphIndex();
}

void TdxRtfTableExporterState::WriteCellEnd() {
  TdxRtfBuilder& builder = FRtfExporter.FContent;
  if (FNestingLevel == 1) {
    builder.WriteCommand("\\cell");
    return;
  }
  builder.WriteCommand("\\nestcell");
  builder.OpenGroup();
  builder.WriteCommand("\\nonesttables");
  builder.WriteCommand("\\par");
  builder.CloseGroup();
}

void TdxRtfTableExporterState::WriteBoolCommand(const char* AKeyword, bool AValue) {
  if (AValue)
    FRtfExporter.FContent.WriteCommand(AKeyword);
  else
    FRtfExporter.FContent.WriteCommand(AKeyword, 0);
}

void TdxRtfTableExporterState::WriteWidthUnit(TdxRtfExporter& AExporter, const TdxWidthUnit& AUnit,
                                              const char* ATypeKeyword, bool AAlwaysWriteValue,
                                              const char* AValueKeyword) {
  if (AUnit.Type() == TdxWidthUnitType::Nil) return;
  TdxRtfBuilder& builder = AExporter.FContent;
  builder.WriteCommand(ATypeKeyword, static_cast<int32_t>(AUnit.Type()));
  if (AAlwaysWriteValue || AUnit.Value() != 0)
    builder.WriteCommand(AValueKeyword, AUnit.Type() == TdxWidthUnitType::ModelUnits
                                            ? AExporter.Twips(AUnit.Value())
                                            : AUnit.Value());
}

// A margin the caller has set: model units, or another kind, which files of other formats may
// bring (a DOCX cell's margin in percent, or of no width), and which lays out as no margin: that is
// written as its value without a unit, which the reader takes so. Left out, it gave way to the
// table's margin.
void TdxRtfTableExporterState::WriteMarginUnit(TdxRtfExporter& AExporter, const TdxWidthUnit& AUnit,
                                               const char* ATypeKeyword, const char* AValueKeyword) {
  TdxRtfBuilder& builder = AExporter.FContent;
  if (AUnit.Type() == TdxWidthUnitType::ModelUnits) {
    builder.WriteCommand(ATypeKeyword, 3);
    builder.WriteCommand(AValueKeyword, AExporter.Twips(AUnit.Value()));
  } else {
    builder.WriteCommand(AValueKeyword, std::max(0, AUnit.Value()));
  }
}

void TdxRtfTableExporterState::WriteBorder(TdxRtfExporter& AExporter, const char* AKeyword,
                                           const TdxBorderInfo& ABorder) {
  AExporter.FContent.WriteCommand(AKeyword);
  AExporter.WriteBorder(ABorder);
  if (const int32_t art = LineStyleToBorderArt(ABorder.Style()); art > 0)
    AExporter.FContent.WriteCommand("\\brdrart", art);
}

int32_t TdxRtfTableExporterState::CalculateRowLeftOffset() {
  if (!FRowLeftOffset) {
    const TdxTableCell* first = FTable.FirstRow()->FirstCell();
    const TdxWidthUnit& margin = first->GetActualLeftMargin();
    const int32_t marginValue = margin.Type() == TdxWidthUnitType::ModelUnits ? margin.Value() : 0;
    const TdxBorderInfo& border = first->GetActualLeftCellBorder();
    const bool visible =
        border.Style() != TdxBorderLineStyle::None && border.Style() != TdxBorderLineStyle::Nil;
    FRowLeftOffset = std::max(marginValue, visible ? border.Width() / 2 : 0);
  }
  return *FRowLeftOffset;
}

void TdxRtfTableExporterState::ExportFloatingPosition(TdxRtfExporter& AExporter,
                                                      const TdxTableFloatingPosition& APosition) {
  TdxRtfBuilder& builder = AExporter.FContent;
  const TdxTableFloatingPosition& position = APosition;
  auto Twips = [&](int32_t AValue) { return AExporter.Twips(AValue); };
  switch (position.HorizontalAnchor()) {
    case TdxHorizontalAnchorTypes::Margin:
      builder.WriteCommand("\\tphmrg");
      break;
    case TdxHorizontalAnchorTypes::Page:
      builder.WriteCommand("\\tphpg");
      break;
    case TdxHorizontalAnchorTypes::Column:
      break;
  }
  // A position of 0 is written as the smallest one, so that the table floats when read back.
  const int32_t x =
      position.TableHorizontalPosition() != 0 ? Twips(position.TableHorizontalPosition()) : Twips(1);
  builder.WriteCommand(x < 0 ? "\\tposnegx" : "\\tposx", x);
  static const char* const horizontal[] = {nullptr,    "\\tposxc", "\\tposxi",
                                           "\\tposxl", "\\tposxo", "\\tposxr"};
  if (const char* keyword = horizontal[static_cast<int>(position.HorizontalAlign())])
    builder.WriteCommand(keyword);
  // Every vertical anchor is written: a reader starts from another one than the margin.
  switch (position.VerticalAnchor()) {
    case TdxVerticalAnchorTypes::Margin:
      builder.WriteCommand("\\tpvmrg");
      break;
    case TdxVerticalAnchorTypes::Page:
      builder.WriteCommand("\\tpvpg");
      break;
    case TdxVerticalAnchorTypes::Paragraph:
      builder.WriteCommand("\\tpvpara");
      break;
  }
  const int32_t y =
      position.TableVerticalPosition() != 0 ? Twips(position.TableVerticalPosition()) : Twips(1);
  builder.WriteCommand(y < 0 ? "\\tposnegy" : "\\tposy", y);
  static const char* const vertical[] = {nullptr,     "\\tposyb",   "\\tposyc", "\\tposyil",
                                         "\\tposyin", "\\tposyout", "\\tposyt"};
  if (const char* keyword = vertical[static_cast<int>(position.VerticalAlign())])
    builder.WriteCommand(keyword);
  if (position.LeftFromText() != 0) builder.WriteCommand("\\tdfrmtxtLeft", Twips(position.LeftFromText()));
  if (position.BottomFromText() != 0)
    builder.WriteCommand("\\tdfrmtxtBottom", Twips(position.BottomFromText()));
  if (position.RightFromText() != 0) builder.WriteCommand("\\tdfrmtxtRight", Twips(position.RightFromText()));
  if (position.TopFromText() != 0) builder.WriteCommand("\\tdfrmtxtTop", Twips(position.TopFromText()));
}

void TdxRtfTableExporterState::ExportRowProperties(TdxTableRow& ARow, int32_t ARowIndex) {
  TdxRtfBuilder& builder = FRtfExporter.FContent;
  const TdxRichEditTableLookTypes look = FTable.TableLook();
  builder.WriteCommand("\\trowd");
  builder.WriteCommand("\\irow", ARowIndex);
  builder.WriteCommand("\\irowband",
                       look.Contains(TdxRichEditTableLookType::ApplyFirstRow) ? ARowIndex - 1 : ARowIndex);
  if (&ARow == FLastRow) builder.WriteCommand("\\lastrow");
  if (FTableStyleIndex != -1) builder.WriteCommand("\\ts", FTableStyleIndex);
  auto modelUnits = [](const TdxWidthUnit& AUnit) {
    return AUnit.Type() == TdxWidthUnitType::ModelUnits ? AUnit.Value() : 0;
  };
  const int64_t gap =
      (static_cast<int64_t>(modelUnits(FTable.LeftMargin())) + modelUnits(FTable.RightMargin())) / 2;
  if (gap > 0) builder.WriteCommand("\\trgaph", Twips(gap));
  switch (ARow.TableRowAlignment()) {
    case TdxRichEditTableRowAlignment::Center:
      builder.WriteCommand("\\trqc");
      break;
    case TdxRichEditTableRowAlignment::Right:
      builder.WriteCommand("\\trqr");
      break;
    default:
      break;
  }
  const std::pair<const char*, const TdxBorderInfo*> borders[] = {
      {"\\trbrdrt", &FTable.GetActualTopBorder()},
      {"\\trbrdrl", &FTable.GetActualLeftBorder()},
      {"\\trbrdrb", &FTable.GetActualBottomBorder()},
      {"\\trbrdrr", &FTable.GetActualRightBorder()},
      {"\\trbrdrh", &FTable.GetActualInsideHorizontalBorder()},
      {"\\trbrdrv", &FTable.GetActualInsideVerticalBorder()},
  };
  for (const auto& [keyword, border] : borders)
    if (border->Style() != TdxBorderLineStyle::Nil) WriteBorder(keyword, *border);
  if (FTable.TableProperties()->FloatingPosition()->TextWrapping() == TdxTextWrapping::Around)
    ExportFloatingPosition(FRtfExporter, *FTable.TableProperties()->FloatingPosition());
  const int64_t gridBeforeWidth = ARow.GridBefore() > 0 ? FTableHelper.GetCellWidth(0, ARow.GridBefore()) : 0;
  const int64_t left = gridBeforeWidth + modelUnits(FTable.TableIndent()) - CalculateRowLeftOffset();
  builder.WriteCommand("\\trleft", Twips(left));
  const TdxHeightUnit& height = ARow.Height();
  if (height.Type() != TdxHeightUnitType::Minimum || height.Value() != 0) {
    switch (height.Type()) {
      case TdxHeightUnitType::Minimum:
        builder.WriteCommand("\\trrh", Twips(height.Value()));
        break;
      case TdxHeightUnitType::Auto:
        builder.WriteCommand("\\trrh", 0);
        break;
      case TdxHeightUnitType::Exact:
        builder.WriteCommand("\\trrh", -Twips(height.Value()));
        break;
    }
  }
  if (ARow.Header()) WriteBoolCommand("\\trhdr", true);
  if (ARow.CantSplit()) WriteBoolCommand("\\trkeep", true);
  WriteWidthUnit(FTable.PreferredWidth(), "\\trftsWidth", false, "\\trwWidth");
  WriteWidthUnit(ARow.WidthBefore(), "\\trftsWidthB", false, "\\trwWidthB");
  WriteWidthUnit(ARow.WidthAfter(), "\\trftsWidthA", false, "\\trwWidthA");
  if (FTable.TableLayout() != TdxRichEditTableLayoutType::Fixed) builder.WriteCommand("\\trautofit", 1);
  auto isSet = [](const TdxWidthUnit& AUnit) {
    return AUnit.Type() != TdxWidthUnitType::Nil || AUnit.Value() != 0;
  };
  if (const TdxWidthUnit& spacing = ARow.CellSpacing(); isSet(spacing)) {
    WriteMarginUnit(spacing, "\\trspdfl", "\\trspdl");
    WriteMarginUnit(spacing, "\\trspdfb", "\\trspdb");
    WriteMarginUnit(spacing, "\\trspdfr", "\\trspdr");
    WriteMarginUnit(spacing, "\\trspdft", "\\trspdt");
  }
  if (isSet(FTable.LeftMargin())) WriteMarginUnit(FTable.LeftMargin(), "\\trpaddfl", "\\trpaddl");
  if (isSet(FTable.BottomMargin())) WriteMarginUnit(FTable.BottomMargin(), "\\trpaddfb", "\\trpaddb");
  if (isSet(FTable.RightMargin())) WriteMarginUnit(FTable.RightMargin(), "\\trpaddfr", "\\trpaddr");
  if (isSet(FTable.TopMargin())) WriteMarginUnit(FTable.TopMargin(), "\\trpaddft", "\\trpaddt");
  using L = TdxRichEditTableLookType;
  const std::pair<L, const char*> looks[] = {
      {L::ApplyFirstColumn, "\\tbllkhdrcols"},          {L::ApplyFirstRow, "\\tbllkhdrrows"},
      {L::ApplyLastColumn, "\\tbllklastcol"},           {L::ApplyLastRow, "\\tbllklastrow"},
      {L::DoNotApplyColumnBanding, "\\tbllknocolband"}, {L::DoNotApplyRowBanding, "\\tbllknorowband"},
  };
  for (const auto& [flag, keyword] : looks)
    if (look.Contains(flag)) builder.WriteCommand(keyword);
  WriteWidthUnit(FTable.TableIndent(), "\\tblindtype", true, "\\tblind");
  if (FTable.TableStyleRowBandSize() > 1) builder.WriteCommand("\\tscbandsh", FTable.TableStyleRowBandSize());
  if (FTable.TableStyleColBandSize() > 1) builder.WriteCommand("\\tscbandsv", FTable.TableStyleColBandSize());
  // "cellx" boundaries are measured from the same origin as "trleft".
  int64_t right = left;
  int32_t column = ARow.GridBefore();
  for (TdxTableCell* cell : *ARow.Cells()) {
    const int32_t span = std::max(1, cell->ColumnSpan());
    right += FTableHelper.GetCellWidth(column, span);
    column += span;
    ExportCellProperties(*cell, right);
  }
}

void TdxRtfTableExporterState::ExportCellProperties(TdxTableCell& ACell, int64_t ARightEdge) {
  TdxRtfBuilder& builder = FRtfExporter.FContent;
  TdxRtfExportHelper& helper = FRtfExporter.FHelper;
  switch (ACell.VerticalMerging()) {
    case TdxMergingState::Restart:
      builder.WriteCommand("\\clvmgf");
      break;
    case TdxMergingState::Continue:
      builder.WriteCommand("\\clvmrg");
      break;
    case TdxMergingState::None:
      break;
  }
  // Both has no keyword of its own: the cell is written without one.
  switch (ACell.VerticalAlignment()) {
    case TdxVerticalAlignment::Top:
      builder.WriteCommand("\\clvertalt");
      break;
    case TdxVerticalAlignment::Center:
      builder.WriteCommand("\\clvertalc");
      break;
    case TdxVerticalAlignment::Bottom:
      builder.WriteCommand("\\clvertalb");
      break;
    case TdxVerticalAlignment::Both:
      break;
  }
  TdxAlphaColor background = ACell.BackgroundColor();
  if (RtfIsNoColor(background)) {
    if (!FTableBackgroundColor) FTableBackgroundColor = FTable.BackgroundColor();
    background = *FTableBackgroundColor;
  }
  if (!RtfIsNoColor(background))
    builder.WriteCommand("\\clcbpat",
                         helper.GetColorIndex(TdxRtfExportHelper::BlendColorOverWhite(background)));
  if (!RtfIsNoColor(ACell.ForegroundColor()))
    builder.WriteCommand(
        "\\clcfpat", helper.GetColorIndex(TdxRtfExportHelper::BlendColorOverWhite(ACell.ForegroundColor())));
  if (ACell.Shading() != TdxShadingPattern::Clear)
    if (const int32_t shading = GetShadingValue(ACell.Shading()); shading != 0)
      builder.WriteCommand("\\clshdng", shading);
  // What the cell leaves to its table, its style and the defaults, and comes to no border or the
  // first text direction, is what a reader takes where the keyword is missing: it is left out. Each
  // continuation cell of a long merge is written so in a few bytes. The cell's own use bits only: asking its
  // borders or margins would make them for every cell.
  const TdxTableCellProperties& properties = *ACell.Properties();
  const TdxTableCellPropertiesOptions& own = properties.Info();
  const std::tuple<const char*, const TdxBorderInfo*, bool> borders[] = {
      {"\\clbrdrt", &ACell.GetActualTopCellBorder(), own.UseTopBorder()},
      {"\\clbrdrl", &ACell.GetActualLeftCellBorder(), own.UseLeftBorder()},
      {"\\clbrdrb", &ACell.GetActualBottomCellBorder(), own.UseBottomBorder()},
      {"\\clbrdrr", &ACell.GetActualRightCellBorder(), own.UseRightBorder()},
  };
  for (const auto& [keyword, border, set] : borders) {
    const bool none =
        border->Style() == TdxBorderLineStyle::Nil || border->Style() == TdxBorderLineStyle::None;
    if (none && !set) continue;
    WriteBorder(keyword, border->Style() == TdxBorderLineStyle::Nil ? TdxBorderInfo::Empty() : *border);
  }
  const TdxTextDirection direction = ACell.TextDirection();
  if (direction != TdxTextDirection::LeftToRightTopToBottom || properties.UseTextDirection())
    if (const char* keyword = RtfCellTextDirectionKeyword(direction)) builder.WriteCommand(keyword);
  if (ACell.FitText()) WriteBoolCommand("\\clFitText", true);
  if (ACell.NoWrap()) WriteBoolCommand("\\clNoWrap", true);
  if (ACell.HideCellMark()) WriteBoolCommand("\\clhidemark", true);
  // A cell without a width of its own in a table that fits its contents is automatic: readers
  // take a cell that names no width type as wide as its boundaries.
  const TdxWidthUnit& width = ACell.PreferredWidth();
  const bool automatic = width.Type() == TdxWidthUnitType::Auto || width.Type() == TdxWidthUnitType::Nil;
  if (automatic && FTable.TableLayout() != TdxRichEditTableLayoutType::Fixed)
    builder.WriteCommand("\\clftsWidth", static_cast<int32_t>(TdxWidthUnitType::Auto));
  else if (width.Type() != TdxWidthUnitType::Auto || width.Value() != 0 || properties.UsePreferredWidth())
    WriteWidthUnit(width, "\\clftsWidth", false, "\\clwWidth");
  // The reader takes the "l" keywords for the top margin and the "t" ones for the left margin.
  if (properties.UseBottomMargin())
    WriteMarginUnit(*properties.CellMargins()->Bottom(), "\\clpadfb", "\\clpadb");
  if (properties.UseTopMargin()) WriteMarginUnit(*properties.CellMargins()->Top(), "\\clpadfl", "\\clpadl");
  if (properties.UseRightMargin())
    WriteMarginUnit(*properties.CellMargins()->Right(), "\\clpadfr", "\\clpadr");
  if (properties.UseLeftMargin()) WriteMarginUnit(*properties.CellMargins()->Left(), "\\clpadft", "\\clpadt");
  builder.WriteCommand("\\cellx", Twips(ARightEdge));
}
