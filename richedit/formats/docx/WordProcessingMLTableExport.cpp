// The table markup of the WordprocessingML writer and the walk that reaches tables: w:tbl with
// its properties, rows with their exceptions and properties, cells with theirs.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"
#include "richedit/formats/docx/WordProcessingMLElementScope.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/FloatingObject.h"
#include "richedit/model/LayoutDependentTextRun.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/RangePermission.h"
#include "richedit/model/SimpleParagraph.h"
#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableBorders.h"
#include "richedit/model/TableCellProperties.h"
#include "richedit/model/TableProperties.h"
#include "richedit/model/TableRowProperties.h"
#include "richedit/model/TextRunBase.h"
#include "richedit/model/utils/UnitConverter.h"

using TTableScope = TdxWordProcessingMLElementScope;

// --- the walk -------------------------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportPieceTable(TdxSimplePieceTable& APieceTable) {
  // A note or text box is written in the middle of another piece table's walk.
  TdxPieceTableWalk saved = std::move(FWalk);
  FWalk = TdxPieceTableWalk();
  FWalk.InFootNote = FNextIsFootNote;
  FWalk.InEndNote = FNextIsEndNote;
  FNextIsFootNote = FNextIsEndNote = false;
  if (auto* table = dynamic_cast<TdxPieceTable*>(&APieceTable)) {
    const TdxRangePermissionCollection& permissions = *table->RangePermissions();
    for (int32_t i = 0; i < permissions.Count(); ++i) {
      const TdxRangePermission* permission = permissions.GetItem(i);
      const int32_t start = permission->NormalizedStart(), end = permission->NormalizedEnd();
      FWalk.Boundaries[start].push_back({1, permission});
      FWalk.Boundaries[end].push_back({end == start ? 2 : 0, permission});
    }
  }
  try {
    TdxSimpleDocumentModelExporter::ExportPieceTable(APieceTable);
    // What ends after the last run, inside the last paragraph's parent.
    while (!FWalk.Boundaries.empty()) ExportBoundaries(FWalk.Boundaries.begin()->first);
  } catch (...) {
    FWalk = std::move(saved);
    throw;
  }
  FWalk = std::move(saved);
}

void TdxWordProcessingMLBaseExporter::PerformExportPieceTable(TdxSimplePieceTable& APieceTable) {
  ExportPieceTable(APieceTable);
}

void TdxWordProcessingMLBaseExporter::ExportBoundaries(int32_t ALogPosition) {
  const auto found = FWalk.Boundaries.find(ALogPosition);
  if (found == FWalk.Boundaries.end()) return;
  std::vector<TdxBoundary> boundaries = std::move(found->second);
  FWalk.Boundaries.erase(found);
  std::stable_sort(boundaries.begin(), boundaries.end(),
                   [](const TdxBoundary& A, const TdxBoundary& B) { return A.Order < B.Order; });
  for (const TdxBoundary& boundary : boundaries) {
    if (boundary.Order == 1)
      ExportRangePermissionStart(*boundary.Permission);
    else
      ExportRangePermissionEnd(*boundary.Permission);
  }
}

void TdxWordProcessingMLBaseExporter::ExportRun(TdxTextRunBase& ARun) {
  const int32_t start = FWalk.RunLogPosition;
  FWalk.RunLogPosition += ARun.Length();
  ExportBoundaries(start);
  if (auto* footNote = dynamic_cast<TdxFootNoteRun*>(&ARun))
    ExportFootNoteRun(*footNote);
  else if (auto* endNote = dynamic_cast<TdxEndNoteRun*>(&ARun))
    ExportEndNoteRun(*endNote);
  else if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(&ARun))
    ExportFloatingObjectAnchorRun(*anchor);
  else if (!ExportTextRunAtBoundaries(ARun, start))
    TdxSimpleDocumentModelExporter::ExportRun(ARun);
}

bool TdxWordProcessingMLBaseExporter::ExportTextRunAtBoundaries(TdxTextRunBase& ARun, int32_t AStart) {
  // A range may start or end inside a run of plain text: the run is written in pieces with the
  // boundaries between them, so the range keeps its place.
  const int32_t end = AStart + ARun.Length();
  const auto inside = FWalk.Boundaries.upper_bound(AStart);
  if (inside == FWalk.Boundaries.end() || inside->first >= end) return false;
  if (typeid(ARun) != typeid(TdxTextRun)) return false;
  const String text = ARun.GetPlainText(PieceTable().TextBuffer());
  if (static_cast<int32_t>(text.size()) != ARun.Length()) return false;
  int32_t from = AStart;
  const auto piece = [&](int32_t ATo) {
    TTableScope run(*this, "r");
    ExportRunProperties(ARun.CharacterProperties()->Info(), ARun.CharacterStyleIndex());
    ExportRunText(text.substr(static_cast<size_t>(from - AStart), static_cast<size_t>(ATo - from)));
    from = ATo;
  };
  while (true) {
    const auto next = FWalk.Boundaries.upper_bound(from);
    if (next == FWalk.Boundaries.end() || next->first >= end) break;
    const int32_t at = next->first;
    piece(at);
    ExportBoundaries(at);
  }
  piece(end);
  return true;
}

TdxTable* TdxWordProcessingMLBaseExporter::TableToExport(const TdxSimpleParagraph& AParagraph) const {
  const TdxTableCell* cell = PieceTable().GetParagraphTableCell(AParagraph.Index());
  if (!cell) return nullptr;
  TdxTable* table = cell->Table();
  // The paragraph's table at the depth the walk is at: the outermost one not yet open.
  while (table && table->NestedLevel() > FWalk.TableDepth) {
    TdxTableCell* parent = table->ParentCell();
    table = parent ? parent->Table() : nullptr;
  }
  return table && table->NestedLevel() == FWalk.TableDepth ? table : nullptr;
}

int32_t TdxWordProcessingMLBaseExporter::ExportParagraph(TdxSimpleParagraph& AParagraph) {
  // The paragraphs a table wrote are passed over by the walk that offers them again.
  if (AParagraph.Index() <= FWalk.CoveredParagraph) return AParagraph.Index();
  if (TdxTable* table = TableToExport(AParagraph)) {
    FWalk.CoveredParagraph = ExportTable(*table);
    return FWalk.CoveredParagraph;
  }
  return ExportParagraphElement(AParagraph);
}

void TdxWordProcessingMLBaseExporter::ExportParagraphRange(int32_t AFirst, int32_t ALast) {
  const TdxSimpleParagraphCollection& paragraphs = *PieceTable().Paragraphs();
  for (int32_t i = std::max(0, AFirst); i <= ALast && i < paragraphs.Count(); ++i) {
    TdxSimpleParagraph& paragraph = *paragraphs.GetItem(i);
    if (TdxTable* nested = TableToExport(paragraph))
      i = ExportTable(*nested);
    else
      ExportParagraphElement(paragraph);
  }
}

// --- tables ---------------------------------------------------------------------------------------

int32_t TdxWordProcessingMLBaseExporter::ExportTable(TdxTable& ATable) {
  TTableScope table(*this, "tbl");
  const TdxTableProperties& properties = *ATable.TableProperties();
  if (properties.UseValue() != 0 || ATable.StyleIndex() > 0)
    ExportTableProperties(ATable);
  else
    WriteEmptyElement("tblPr");
  WriteEmptyElement("tblGrid");
  ++FWalk.TableDepth;
  try {
    for (TdxTableRow* row : *ATable.Rows()) ExportTableRow(*row);
  } catch (...) {
    --FWalk.TableDepth;
    throw;
  }
  --FWalk.TableDepth;
  return ATable.EndParagraphIndex();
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

void TdxWordProcessingMLBaseExporter::ExportTableRow(TdxTableRow& ARow) {
  TTableScope row(*this, "tr");
  if (const TdxTableProperties* exceptions = ARow.TablePropertiesException())
    ExportTablePropertyExceptions(*exceptions);
  if (ARow.Properties()->Info().Value() != 0) ExportTableRowProperties(*ARow.Properties());
  for (TdxTableCell* cell : *ARow.Cells()) ExportTableCell(*cell);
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

void TdxWordProcessingMLBaseExporter::ExportTableCell(TdxTableCell& ACell) {
  TTableScope cell(*this, "tc");
  if (ShouldExportTableCellProperties(ACell)) ExportTableCellProperties(ACell);
  ExportParagraphRange(ACell.StartParagraphIndex(), ACell.EndParagraphIndex());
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
  if (AWithBorders && ShouldExportCellBorders(*AProperties.Borders()))
    ExportTableCellBorders(*AProperties.Borders());
  if (AProperties.UseBackgroundColor() || AProperties.UseForegroundColor())
    ExportTableCellShading(AProperties);
  if (AProperties.UseNoWrap()) WriteFlagOrFalseElement("noWrap", AProperties.NoWrap());
  if (HasNonEmptyMargins(*AProperties.CellMargins())) ExportCellMargins("tcMar", *AProperties.CellMargins());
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
