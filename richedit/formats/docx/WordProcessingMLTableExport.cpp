// The table markup of the WordprocessingML writer, written as the document walk reaches tables:
// w:tbl with its properties, rows with their exceptions and properties, cells with theirs; and
// the nested walks of notes, text boxes and headers.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"
#include "richedit/formats/docx/WordProcessingMLElementScope.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/UnitConverter.h"

using TTableScope = TdxWordProcessingMLElementScope;

namespace wordprocessingml_table_export {

// The grid columns of a table, in model units: the table's rows laid side by side by their
// column spans, each column as wide as the cells that end at its right edge make it. Where no
// row gives an edge (widths in percent or automatic), the columns between two known edges share
// the distance, and the columns after the last known edge share what is left of the table's
// width (or, where that leaves too little, are as wide as the known ones on average).
std::vector<int64_t> TableGridColumns(const TdxTable& ATable, int64_t ADefaultWidth) {
  auto fixed = [](const TdxWidthUnit& AWidth) -> int64_t {
    return AWidth.Type() == TdxWidthUnitType::ModelUnits && AWidth.Value() > 0 ? AWidth.Value() : -1;
  };
  int32_t columns = 0;
  for (const TdxTableRow* row : *ATable.Rows()) {
    int64_t count = static_cast<int64_t>(row->GridBefore()) + row->GridAfter();
    for (const TdxTableCell* cell : *row->Cells()) count += std::max(1, cell->ColumnSpan());
    columns = static_cast<int32_t>(std::clamp<int64_t>(count, columns, 63));
  }
  columns = std::max(columns, 1);
  std::vector<int64_t> edges(static_cast<size_t>(columns) + 1, -1);
  edges[0] = 0;
  for (const TdxTableRow* row : *ATable.Rows()) {
    int64_t x = 0;
    int32_t k = 0;
    auto advance = [&](int32_t ASpan, int64_t AWidth) {
      k = std::min(columns, k + ASpan);
      x = x >= 0 && AWidth >= 0 ? x + AWidth : -1;
      if (x >= 0 && edges[static_cast<size_t>(k)] < 0) edges[static_cast<size_t>(k)] = x;
    };
    if (row->GridBefore() > 0) advance(row->GridBefore(), fixed(row->WidthBefore()));
    for (const TdxTableCell* cell : *row->Cells())
      advance(std::max(1, cell->ColumnSpan()), fixed(cell->PreferredWidth()));
    if (row->GridAfter() > 0) advance(row->GridAfter(), fixed(row->WidthAfter()));
  }
  // The known edges must rise; one that does not is no edge.
  int64_t last = 0;
  int64_t known = 0;
  int32_t knownColumns = 0;
  for (size_t i = 1; i < edges.size(); ++i) {
    if (edges[i] >= 0 && edges[i] <= last) edges[i] = -1;
    if (edges[i] >= 0) {
      known = edges[i];
      knownColumns = static_cast<int32_t>(i);
      last = edges[i];
    }
  }
  // The columns past the last known edge (all of them in a table of automatic widths) share what
  // is left of the width the table spans, where that leaves them a usable width: readers that
  // take the columns from the grid alone would lay such a table out an inch a column.
  // A table of fixed widths lays such columns out as narrow as their cells' margins allow: shared
  // out, they read back from the grid as wide as the text (a nested table's beside its row's text
  // squeezed that text to a word a line).
  const int64_t open = static_cast<int64_t>(edges.size()) - 1 - knownColumns;
  const int64_t left = ATable.SpannedWidth() - known;
  const int64_t narrow = ATable.DocumentModel() != nullptr
                             ? ATable.DocumentModel()->UnitConverter()->TwipsToModelUnits(120)
                             : 120;
  const int64_t average = ATable.TableLayout() == TdxRichEditTableLayoutType::Fixed
                              ? std::max<int64_t>(1, narrow)
                          : open > 0 && left >= open * 144 ? left / open
                          : knownColumns > 0               ? std::max<int64_t>(1, known / knownColumns)
                                                           : ADefaultWidth;
  std::vector<int64_t> result;
  size_t from = 0;
  for (size_t i = 1; i < edges.size(); ++i) {
    if (edges[i] < 0 && i + 1 < edges.size()) continue;
    const size_t count = i - from;
    const int64_t end = edges[i] >= 0 ? edges[i] : edges[from] + average * static_cast<int64_t>(count);
    const int64_t share = std::max<int64_t>(1, (end - edges[from]) / static_cast<int64_t>(count));
    for (size_t c = 0; c < count; ++c) result.push_back(share);
    edges[i] = edges[from] + share * static_cast<int64_t>(count);
    from = i;
  }
  return result;
}

}  // namespace wordprocessingml_table_export

// --- the walk -------------------------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportNestedPieceTable(TdxPieceTable& APieceTable) {
  // A note, text box or header is written in the middle of another piece table's walk: what the
  // writer keeps of the outer one waits until it is done.
  const bool inFootNote = std::exchange(FInFootNote, std::exchange(FNextIsFootNote, false));
  const bool inEndNote = std::exchange(FInEndNote, std::exchange(FNextIsEndNote, false));
  const int32_t fieldCodeDepth = std::exchange(FFieldCodeDepth, 0);
  platform::TryFinally([&] { PerformExportPieceTable(APieceTable, [this] { ExportPieceTableContent(); }); },
                       [&] {
                         FInFootNote = inFootNote;
                         FInEndNote = inEndNote;
                         FFieldCodeDepth = fieldCodeDepth;
                       });
}

// --- tables ---------------------------------------------------------------------------------------

int32_t TdxWordProcessingMLBaseExporter::ExportTable(TdxTableInfo& ATableInfo) {
  TdxTable& table = *ATableInfo.Table();
  int32_t last;
  {
    TTableScope element(*this, "tbl");
    ExportTableStart(table);
    last = TdxDocumentModelExporter::ExportTable(ATableInfo);
  }
  if (table.ParentCell() == nullptr) ExportSectionsEndingInTable(table, last);
  return last;
}

void TdxWordProcessingMLBaseExporter::ExportTableStart(const TdxTable& ATable) {
  if (ATable.TableProperties()->UseValue() != 0 || ATable.StyleIndex() > 0)
    ExportTableProperties(ATable);
  else
    WriteEmptyElement("tblPr");
  ExportTableGrid(ATable);
}

// A reader may leave paragraphs between two rows that belong to none of the table's cells (a
// paragraph mark after a row's cells before its row mark, a section break after a row mark). A
// file's table holds no paragraph between its rows, and the walk of the rows passes over them:
// the table ends before them, they are written where they stand (in the text or the cell around
// the table), and the rows after them make a table of their own with the same properties and grid.
void TdxWordProcessingMLBaseExporter::ExportParagraphsBeforeRow(const TdxTableRow& ARow) {
  const std::vector<int32_t> between = ParagraphsBeforeRow(ARow);
  if (between.empty()) return;
  EndElement();
  for (const int32_t p : between) {
    const bool saved = std::exchange(FBetweenRows, true);
    platform::TryFinally([&] { ExportParagraph(Paragraph(p)); }, [&] { FBetweenRows = saved; });
  }
  BeginMainElement("tbl");
  ExportTableStart(*ARow.Table());
}

// A file's table holds no section break, and a reader may have put one in a cell (an RTF section
// mark inside a row, or right after one): each section that ends in the table ends right after
// it instead, with a paragraph of its own, so that the document keeps its sections.
void TdxWordProcessingMLBaseExporter::ExportSectionsEndingInTable(TdxTable& ATable, int32_t ALastParagraph) {
  if (ATable.PieceTable() != Model().MainPieceTable()) return;
  const TdxSectionCollection& sections = *Model().Sections();
  const int32_t first = ATable.StartParagraphIndex();
  // The last section's properties close the body.
  for (int32_t i = 0; i + 1 < sections.Count(); ++i) {
    const auto& section = *static_cast<const TdxSection*>(sections.GetItem(i));
    if (section.LastParagraphIndex() < first || section.LastParagraphIndex() > ALastParagraph) continue;
    TTableScope paragraph(*this, "p");
    TTableScope properties(*this, "pPr");
    ExportSectionProperties(section);
  }
}

// Readers build a table's columns from its grid: without one, other programs take every row's
// cells as they come and a row with cells before it gets a cell too many.
void TdxWordProcessingMLBaseExporter::ExportTableGrid(const TdxTable& ATable) {
  TTableScope grid(*this, "tblGrid");
  for (const int64_t width : wordprocessingml_table_export::TableGridColumns(
           ATable, Model().UnitConverter()->TwipsToModelUnits(1440))) {
    TTableScope column(*this, "gridCol");
    WriteMainIntegerAttribute("w", Twips(platform::SaturateToInt32(width)));
  }
}

void TdxWordProcessingMLBaseExporter::ExportTableProperties(const TdxTable& ATable) {
  TTableScope properties(*this, "tblPr");
  if (ATable.StyleIndex() > 0) WriteValueElement("tblStyle", GetTableStyleId(ATable.StyleIndex()));
  ExportStyleTableProperties(*ATable.TableProperties());
}

void TdxWordProcessingMLBaseExporter::ExportStyleTableProperties(const TdxTableProperties& AProperties) {
  ExportTablePropertiesCore(AProperties, true);
}

void TdxWordProcessingMLBaseExporter::ExportTablePropertiesCore(const TdxTableProperties& AProperties,
                                                                bool ALayoutAllowed) {
  const TdxTableFloatingPositionInfo& position = AProperties.FloatingPosition()->Info();
  if (IsTableFloating(position)) ExportTableFloatingPosition(position);
  if (!AProperties.IsTableOverlap()) ExportTableOverlap(false);
  if (AProperties.UseTableStyleRowBandSize())
    WriteIntegerValueElement("tblStyleRowBandSize", std::max(1, AProperties.TableStyleRowBandSize()));
  if (AProperties.UseTableStyleColBandSize())
    WriteIntegerValueElement("tblStyleColBandSize", std::max(1, AProperties.TableStyleColBandSize()));
  if (AProperties.UsePreferredWidth()) ExportWidthUnit("tblW", AProperties.PreferredWidth()->Info());
  if (AProperties.UseTableAlignment())
    WriteValueElement("jc", ConvertTableRowAlignment(AProperties.TableAlignment()));
  if (AProperties.UseCellSpacing()) ExportWidthUnit("tblCellSpacing", AProperties.CellSpacing()->Info());
  if (AProperties.UseTableIndent()) ExportWidthUnit("tblInd", AProperties.TableIndent()->Info());
  if (ShouldExportBorders(*AProperties.Borders())) ExportTableBorders(*AProperties.Borders());
  if (AProperties.BackgroundColor() != 0) ExportBackgroundShading(AProperties.BackgroundColor());
  if (AProperties.UseTableLayout() && ALayoutAllowed) ExportTableLayout(AProperties.TableLayout());
  if (AProperties.UseTopMargin() || AProperties.UseLeftMargin() || AProperties.UseBottomMargin() ||
      AProperties.UseRightMargin())
    ExportTableCellMargins(*AProperties.CellMargins());
  if (!AProperties.TableLook().Empty()) ExportTableLook(AProperties.TableLook());
}

void TdxWordProcessingMLBaseExporter::ExportTableCellMargins(const TdxCellMargins& AMargins) {
  TTableScope margins(*this, "tblCellMar");
  if (AMargins.UseTopMargin()) ExportTableCellMargin("top", AMargins.Top()->Info());
  if (AMargins.UseLeftMargin()) ExportTableCellMargin("left", AMargins.Left()->Info());
  if (AMargins.UseBottomMargin()) ExportTableCellMargin("bottom", AMargins.Bottom()->Info());
  if (AMargins.UseRightMargin()) ExportTableCellMargin("right", AMargins.Right()->Info());
}

void TdxWordProcessingMLBaseExporter::ExportTableCellMargin(std::string_view AName,
                                                            const TdxWidthUnitInfo& AMargin) {
  TTableScope margin(*this, AName);
  if (IsEmptyWidth(AMargin)) {
    WriteMainIntegerAttribute("w", 0);
    WriteMainAttribute("type", ConvertWidthUnitType(TdxWidthUnitType::ModelUnits));
  } else {
    ExportWidthUnitAttributes(AMargin);
  }
}

void TdxWordProcessingMLBaseExporter::ExportCellMargins(std::string_view AName,
                                                        const TdxCellMargins& AMargins) {
  TTableScope margins(*this, AName);
  ExportWidthUnit("top", AMargins.Top()->Info());
  ExportWidthUnit("left", AMargins.Left()->Info());
  ExportWidthUnit("bottom", AMargins.Bottom()->Info());
  ExportWidthUnit("right", AMargins.Right()->Info());
}

bool TdxWordProcessingMLBaseExporter::HasNonEmptyMargins(const TdxCellMargins& AMargins) {
  return !IsEmptyWidth(AMargins.Top()->Info()) || !IsEmptyWidth(AMargins.Left()->Info()) ||
         !IsEmptyWidth(AMargins.Right()->Info()) || !IsEmptyWidth(AMargins.Bottom()->Info());
}

void TdxWordProcessingMLBaseExporter::ExportTableOverlap(bool AOverlap) {
  if (!AOverlap) WriteValueElement("tblOverlap", u"never");
}

void TdxWordProcessingMLBaseExporter::ExportTableLook(TdxRichEditTableLookTypes ALook) {
  int32_t flags = 0;
  for (int32_t bit = 0; bit < 6; ++bit)
    if (ALook.Contains(static_cast<TdxRichEditTableLookType>(bit))) flags |= 1 << bit;
  String text = platform::IntToHex(flags << 5, 4);
  for (Char& c : text) c = platform::AsciiUpperCase(c);
  WriteValueElement("tblLook", text);
}

void TdxWordProcessingMLBaseExporter::ExportBackgroundShading(TdxAlphaColor AColor) {
  ExportColorShading(AColor);
}

// --- borders --------------------------------------------------------------------------------------

bool TdxWordProcessingMLBaseExporter::ShouldExportBorders(const TdxBordersBase& ABorders) {
  const auto shown = [](bool AUse, const TdxBorderBase* ABorder) {
    return AUse && ABorder->Style() != TdxBorderLineStyle::Nil;
  };
  return shown(ABorders.UseTopBorder(), ABorders.TopBorder()) ||
         shown(ABorders.UseLeftBorder(), ABorders.LeftBorder()) ||
         shown(ABorders.UseBottomBorder(), ABorders.BottomBorder()) ||
         shown(ABorders.UseRightBorder(), ABorders.RightBorder()) ||
         shown(ABorders.UseInsideHorizontalBorder(), ABorders.InsideHorizontalBorder()) ||
         shown(ABorders.UseInsideVerticalBorder(), ABorders.InsideVerticalBorder());
}

bool TdxWordProcessingMLBaseExporter::ShouldExportCellBorders(const TdxTableCellBorders& ABorders) {
  return ShouldExportBorders(ABorders) ||
         (ABorders.UseTopLeftDiagonalBorder() &&
          ABorders.TopLeftDiagonalBorder()->Style() != TdxBorderLineStyle::Nil) ||
         (ABorders.UseTopRightDiagonalBorder() &&
          ABorders.TopRightDiagonalBorder()->Style() != TdxBorderLineStyle::Nil);
}

void TdxWordProcessingMLBaseExporter::ExportTableBorders(const TdxBordersBase& ABorders) {
  TTableScope borders(*this, "tblBorders");
  if (ABorders.UseTopBorder()) ExportTableBorder("top", ABorders.TopBorder()->Info());
  if (ABorders.UseLeftBorder()) ExportTableBorder("left", ABorders.LeftBorder()->Info());
  if (ABorders.UseBottomBorder()) ExportTableBorder("bottom", ABorders.BottomBorder()->Info());
  if (ABorders.UseRightBorder()) ExportTableBorder("right", ABorders.RightBorder()->Info());
  if (ABorders.UseInsideHorizontalBorder())
    ExportTableBorder("insideH", ABorders.InsideHorizontalBorder()->Info());
  if (ABorders.UseInsideVerticalBorder())
    ExportTableBorder("insideV", ABorders.InsideVerticalBorder()->Info());
}

void TdxWordProcessingMLBaseExporter::ExportTableBorder(std::string_view AName,
                                                        const TdxBorderInfo& ABorder) {
  if (ABorder.Style() == TdxBorderLineStyle::Nil) return;
  TTableScope border(*this, AName);
  ExportBorderAttributes(ABorder);
}

void TdxWordProcessingMLBaseExporter::ExportBorderAttributes(const TdxBorderInfo& ABorder) {
  WriteMainAttribute(
      "val", SelectValueText(BorderLineStyleTable().GetValueDef(ABorder.Style(), TdxBorderLineStyle::None)));
  // Eighths of a point, cut towards zero: a width just under half a point is 3, not 4.
  WriteMainIntegerAttribute(
      "sz",
      static_cast<int64_t>(UnitConverter().ModelUnitsToPointsF(static_cast<float>(ABorder.Width()) * 8.0f)));
  WriteMainIntegerAttribute(
      "space",
      static_cast<int64_t>(UnitConverter().ModelUnitsToPointsF(static_cast<float>(ABorder.Offset()))));
  WriteMainBooleanAttribute("shadow", ABorder.Shadow());
  WriteMainBooleanAttribute("frame", ABorder.Frame());
  WriteMainAttribute("color", ConvertColor(ABorder.Color()));
}

void TdxWordProcessingMLBaseExporter::ExportTableCellBorders(const TdxTableCellBorders& ABorders) {
  TTableScope borders(*this, "tcBorders");
  if (ABorders.UseTopBorder()) ExportBorderStyleOnly("top", ABorders.TopBorder()->Info());
  if (ABorders.UseLeftBorder()) ExportBorderStyleOnly("left", ABorders.LeftBorder()->Info());
  if (ABorders.UseBottomBorder()) ExportBorderStyleOnly("bottom", ABorders.BottomBorder()->Info());
  if (ABorders.UseRightBorder()) ExportBorderStyleOnly("right", ABorders.RightBorder()->Info());
  if (ABorders.UseInsideHorizontalBorder())
    ExportBorderStyleOnly("insideH", ABorders.InsideHorizontalBorder()->Info());
  if (ABorders.UseInsideVerticalBorder())
    ExportBorderStyleOnly("insideV", ABorders.InsideVerticalBorder()->Info());
  if (ABorders.UseTopLeftDiagonalBorder())
    ExportBorderStyleOnly("tl2br", ABorders.TopLeftDiagonalBorder()->Info());
  if (ABorders.UseTopRightDiagonalBorder())
    ExportBorderStyleOnly("tr2bl", ABorders.TopRightDiagonalBorder()->Info());
}

void TdxWordProcessingMLBaseExporter::ExportBorderStyleOnly(std::string_view AName,
                                                            const TdxBorderInfo& ABorder) {
  if (ABorder.Style() == TdxBorderLineStyle::Nil) return;
  TTableScope border(*this, AName);
  if (ABorder.Style() == TdxBorderLineStyle::None)
    WriteMainAttribute("val", SelectValueText(BorderLineStyleTable().Items(TdxBorderLineStyle::Nil)));
  else
    ExportBorderAttributes(ABorder);
}

// --- rows -----------------------------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) {
  ExportParagraphsBeforeRow(ARow);
  TTableScope row(*this, "tr");
  if (const TdxTableProperties* exceptions = ARow.TablePropertiesException())
    ExportTablePropertyExceptions(*exceptions);
  if (ARow.Properties()->Info().Value() != 0) ExportTableRowProperties(*ARow.Properties());
  TdxDocumentModelExporter::ExportTableRow(ARow, ATableInfo);
}

void TdxWordProcessingMLBaseExporter::ExportTablePropertyExceptions(const TdxTableProperties& AProperties) {
  const bool any = AProperties.UsePreferredWidth() || AProperties.UseTableAlignment() ||
                   AProperties.UseCellSpacing() || AProperties.UseTableIndent() ||
                   ShouldExportBorders(*AProperties.Borders()) || AProperties.UseBackgroundColor() ||
                   AProperties.UseTableLayout() || HasNonEmptyMargins(*AProperties.CellMargins()) ||
                   !AProperties.TableLook().Empty();
  if (!any) return;
  TTableScope exceptions(*this, "tblPrEx");
  if (AProperties.UsePreferredWidth()) ExportWidthUnit("tblW", AProperties.PreferredWidth()->Info());
  if (AProperties.UseTableAlignment())
    WriteValueElement("jc", ConvertTableRowAlignment(AProperties.TableAlignment()));
  if (AProperties.UseCellSpacing()) ExportWidthUnit("tblCellSpacing", AProperties.CellSpacing()->Info());
  if (AProperties.UseTableIndent()) ExportWidthUnit("tblInd", AProperties.TableIndent()->Info());
  if (ShouldExportBorders(*AProperties.Borders())) ExportTableBorders(*AProperties.Borders());
  if (AProperties.UseBackgroundColor()) ExportBackgroundShading(AProperties.BackgroundColor());
  if (AProperties.UseTableLayout()) ExportTableLayout(AProperties.TableLayout());
  if (HasNonEmptyMargins(*AProperties.CellMargins()))
    ExportCellMargins("tblCellMar", *AProperties.CellMargins());
  if (!AProperties.TableLook().Empty()) ExportTableLook(AProperties.TableLook());
}

void TdxWordProcessingMLBaseExporter::ExportTableRowProperties(const TdxTableRowProperties& AProperties) {
  TTableScope properties(*this, "trPr");
  ExportTableRowPropertyElements(AProperties, false);
}

void TdxWordProcessingMLBaseExporter::ExportTableRowPropertyElements(const TdxTableRowProperties& AProperties,
                                                                     bool AForStyle) {
  if (AProperties.UseGridBefore()) WriteIntegerValueElement("gridBefore", AProperties.GridBefore());
  if (AProperties.UseGridAfter()) WriteIntegerValueElement("gridAfter", AProperties.GridAfter());
  if (AProperties.UseWidthBefore() && !AForStyle)
    ExportWidthUnit("wBefore", AProperties.WidthBefore()->Info());
  if (AProperties.UseWidthAfter() && !AForStyle) ExportWidthUnit("wAfter", AProperties.WidthAfter()->Info());
  if (AProperties.CantSplit()) WriteEmptyElement("cantSplit");
  if (AProperties.Height()->Info().Value() != 0) ExportTableRowHeight(AProperties.Height()->Info());
  if (AProperties.Header()) WriteEmptyElement("tblHeader");
  if (AProperties.UseCellSpacing()) ExportWidthUnit("tblCellSpacing", AProperties.CellSpacing()->Info());
  if (AProperties.TableRowAlignment() != TdxRichEditTableRowAlignment::Left)
    WriteValueElement("jc", ConvertTableRowAlignment(AProperties.TableRowAlignment()));
  if (AProperties.HideCellMark()) WriteBooleanValueElement("hidden", true);
}

void TdxWordProcessingMLBaseExporter::ExportTableRowHeight(const TdxHeightUnitInfo& AHeight) {
  TTableScope height(*this, "trHeight");
  ExportHeightUnit(AHeight);
}

// --- cells ----------------------------------------------------------------------------------------

bool TdxWordProcessingMLBaseExporter::ShouldExportTableCellProperties(const TdxTableCell& ACell) const {
  const TdxTableCellProperties& properties = *ACell.Properties();
  return properties.UseValue() != 0 || properties.ColumnSpan() > 1 ||
         properties.VerticalMerging() != TdxMergingState::None;
}

void TdxWordProcessingMLBaseExporter::ExportTableCell(TdxTableCell& ACell, TdxTableInfo& ATableInfo) {
  TTableScope cell(*this, "tc");
  if (ShouldExportTableCellProperties(ACell)) ExportTableCellProperties(ACell);
  // The cell's paragraphs, and its nested tables where they stand.
  TdxDocumentModelExporter::ExportTableCell(ACell, ATableInfo);
}

void TdxWordProcessingMLBaseExporter::ExportTableCellProperties(const TdxTableCell& ACell) {
  TTableScope properties(*this, "tcPr");
  ExportTableCellExtraProperties(ACell);
  ExportTableCellPropertiesCore(*ACell.Properties(), true);
}

void TdxWordProcessingMLBaseExporter::ExportStyleTableCellProperties(
    const TdxTableCellProperties& AProperties) {
  ExportTableCellPropertyElements(AProperties, true);
}

void TdxWordProcessingMLBaseExporter::ExportTableCellPropertyElements(
    const TdxTableCellProperties& AProperties, bool AWithBorders) {
  TTableScope properties(*this, "tcPr");
  ExportTableCellPropertiesCore(AProperties, AWithBorders);
}

void TdxWordProcessingMLBaseExporter::ExportTableCellPropertiesCore(const TdxTableCellProperties& AProperties,
                                                                    bool AWithBorders) {
  if (AProperties.UseCellConditionalFormatting())
    ExportConditionalFormattingStyle(AProperties.CellConditionalFormatting());
  if (AProperties.UsePreferredWidth()) ExportWidthUnit("tcW", AProperties.PreferredWidth()->Info());
  if (AProperties.ColumnSpan() > 1) WriteIntegerValueElement("gridSpan", AProperties.ColumnSpan());
  if (AProperties.VerticalMerging() != TdxMergingState::None)
    ExportVerticalMerge(AProperties.VerticalMerging());
  // Borders and margins not made hold the defaults, which are not written; asking for them would
  // make them for every cell.
  if (AWithBorders && AProperties.PeekBorders() != nullptr && ShouldExportCellBorders(*AProperties.Borders()))
    ExportTableCellBorders(*AProperties.Borders());
  if (AProperties.UseBackgroundColor() || AProperties.UseForegroundColor())
    ExportTableCellShading(AProperties);
  if (AProperties.UseNoWrap()) WriteFlagOrFalseElement("noWrap", AProperties.NoWrap());
  // A margin the cell sets is written even where it is of no width: left out, the table's margin
  // would take its place.
  const bool marginSet = AProperties.UseTopMargin() || AProperties.UseLeftMargin() ||
                         AProperties.UseBottomMargin() || AProperties.UseRightMargin();
  if (AProperties.PeekCellMargins() != nullptr &&
      (marginSet || HasNonEmptyMargins(*AProperties.CellMargins()))) {
    const TdxCellMargins& margins = *AProperties.CellMargins();
    TTableScope scope(*this, "tcMar");
    const std::tuple<const char*, bool, const TdxWidthUnit*> sides[] = {
        {"top", AProperties.UseTopMargin(), margins.Top()},
        {"left", AProperties.UseLeftMargin(), margins.Left()},
        {"bottom", AProperties.UseBottomMargin(), margins.Bottom()},
        {"right", AProperties.UseRightMargin(), margins.Right()},
    };
    for (const auto& [name, set, margin] : sides) {
      if (!set && IsEmptyWidth(margin->Info())) continue;
      TTableScope side(*this, name);
      ExportWidthUnitAttributes(margin->Info());
    }
  }
  if (AProperties.UseTextDirection())
    WriteValueElement("textDirection", ConvertTextDirection(AProperties.TextDirection()));
  if (AProperties.UseFitText()) WriteFlagOrFalseElement("tcFitText", AProperties.FitText());
  if (AProperties.UseVerticalAlignment())
    WriteValueElement("vAlign", ConvertVerticalAlignmentType(AProperties.VerticalAlignment()));
  if (AProperties.UseHideCellMark()) WriteFlagOrFalseElement("hideMark", AProperties.HideCellMark());
}

void TdxWordProcessingMLBaseExporter::ExportConditionalFormattingStyle(
    TdxRichEditConditionalTableStyleFormattingTypes AValue) {
  // Bit 11 (first row) first, bit 0 (bottom-left cell) last; the whole table adds a 13th digit.
  const int32_t digits =
      AValue.Contains(TdxRichEditConditionalTableStyleFormattingType::WholeTable) ? 13 : 12;
  String text;
  for (int32_t bit = digits - 1; bit >= 0; --bit)
    text += AValue.Contains(static_cast<TdxRichEditConditionalTableStyleFormattingType>(bit)) ? u'1' : u'0';
  WriteValueElement("cnfStyle", text);
}

void TdxWordProcessingMLBaseExporter::ExportTableCellShading(const TdxTableCellProperties& AProperties) {
  TTableScope shading(*this, "shd");
  WriteMainAttribute("val", AProperties.UseShading() ? SelectValueText(ShadingPatternTable().GetValueDef(
                                                           AProperties.Shading(), TdxShadingPattern::Clear))
                                                     : String(u"clear"));
  WriteMainAttribute("color", AProperties.UseForegroundColor() && AProperties.ForegroundColor() != 0
                                  ? ConvertColor(AProperties.ForegroundColor())
                                  : String(u"auto"));
  WriteMainAttribute("fill", !AProperties.UseBackgroundColor() || AProperties.BackgroundColor() == 0
                                 ? String(u"FFFFFF")
                                 : ConvertColor(AProperties.BackgroundColor()));
}
