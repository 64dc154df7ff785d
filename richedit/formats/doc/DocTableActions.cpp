/*
 * Turns the model's tables into the property modifiers a DOC file keeps for table rows, table
 * styles and paragraphs in cells. DocCalculateTableGridWidths runs the grid calculator over a
 * table, with TdxDocTableWidthsCalculator supplying cell widths and DocWidthlessCellWidths filling
 * in for cells that give none. Its result, one width per grid column, has the form
 * DocTableRowPropertyModifiers takes to place a row's cell boundaries. Rows and table styles share
 * AddTableModifiers for the table-wide settings, and rows and cell paragraphs share PositionCode
 * for floating tables. The byte groups are built by appending, so the order of the calls is the
 * order in the group.
 */
#include "richedit/formats/doc/DocTableActions.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Math.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocBorders.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocTables.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableGridCalculator.h"
#include "richedit/model/tables/TableMergedProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"

namespace {

// Upper limit in twips for one cell's width and for the widths before and after a row. It lies
// below 32767, so a width cut to it still fits the signed 16-bit fields it is cast to.
constexpr int32_t kMaxCellTwips = 31680;

void AddModifier(std::vector<uint8_t>& AGroup, TdxDocCommandType AType,
                 const std::vector<uint8_t>& AOperand) {
  TdxFormattedDiskPageHelper::AppendSprm(AGroup, TdxDocCommandFactory::GetOpcodeByType(AType), AOperand);
}

// Wide enough for sums and negations of any two model values; the file holds 16 bits.
std::vector<uint8_t> Int16Operand(int64_t AValue) {
  // Values out of range saturate instead of wrapping: 40000 is written as 32767, not as a negative
  // number. The cast through int16_t keeps the two's complement pattern, so -4 becomes 0xFFFC.
  std::vector<uint8_t> result;
  DocAppendUInt16(result,
                  static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int64_t>(AValue, -32768, 32767))));
  return result;
}

std::vector<uint8_t> WidthOperand(const TdxWidthUnit& AWidth, const TdxDocumentModelUnitConverter& AUnits) {
  return TdxWidthUnitOperand::ConvertFromWidthUnitInfo(TdxWidthUnitInfo(AWidth.Type(), AWidth.Value()),
                                                       AUnits)
      .GetBytes();
}

std::vector<uint8_t> BorderBytes(const TdxBorderBase& ABorder, const TdxDocumentModelUnitConverter& AUnits) {
  // Gives the bytes of one border without side or cell index; the caller puts those in front where
  // the modifier needs them.
  TdxBorderDescriptor descriptor;
  descriptor.ConvertFromBorderInfo(ABorder.Info(), AUnits);
  return descriptor.GetBytes();
}

// The anchors of a floating position, as the position code holds them.
uint8_t PositionCode(const TdxTableFloatingPositionInfo& APosition) {
  // Each anchor takes two bits, the vertical one in bits 4 and 5 and the horizontal one in bits 6
  // and 7; the low four bits stay 0. A table anchored to the margin across and to the paragraph
  // down gives (1 << 6) | (2 << 4) = 0x60. Anchors not named here fall to 1 for vertical and 0 for
  // horizontal.
  const uint8_t verticalCode = APosition.VerticalAnchor() == TdxVerticalAnchorTypes::Margin      ? 0
                               : APosition.VerticalAnchor() == TdxVerticalAnchorTypes::Paragraph ? 2
                                                                                                 : 1;
  const uint8_t horizontalCode = APosition.HorizontalAnchor() == TdxHorizontalAnchorTypes::Margin ? 1
                                 : APosition.HorizontalAnchor() == TdxHorizontalAnchorTypes::Page ? 2
                                                                                                  : 0;
  return static_cast<uint8_t>((horizontalCode << 6) | (verticalCode << 4));
}

// Converts no units: it only cuts a 64-bit sum to 0..INT32_MAX so that it can be handed to
// ModelUnitsToTwips, which the callers do next.
int32_t TwipsOf(int64_t AValue) { return static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, INT32_MAX)); }

// The table-wide modifiers from one source of table properties.
void AddTableModifiers(std::vector<uint8_t>& AGroup, const TdxTableProperties& AProperties,
                       TdxRichEditTableLayoutType ALayout, const TdxDocumentModelUnitConverter& AUnits,
                       const TdxMergedTableProperties* AEffective = nullptr) {
  using enum TdxDocCommandType;
  // Nearly every setting here is written only when the source marks it as used, so that a reader
  // can still inherit the others.
  if (AProperties.UsePreferredWidth())
    AddModifier(AGroup, PreferredTableWidth, WidthOperand(*AProperties.PreferredWidth(), AUnits));
  // The layout goes out even when the source does not set it. It comes as its own argument because
  // a row's exception without a layout takes the table's.
  AddModifier(AGroup, TableAutoFit,
              {static_cast<uint8_t>(ALayout == TdxRichEditTableLayoutType::Autofit ? 1 : 0)});
  // A side the source leaves unset takes the effective one, the table style's among them: the
  // style's borders stand in every row, where readers that apply no table style find them too.
  const TdxTableBorders& borders = *AProperties.Borders();
  // Holds references and pointers into the two property sources, so it must not outlive them.
  // EffectiveBorder may be null, but only when Effective is false, since both depend on AEffective
  // being given; that is what makes the dereference below valid.
  struct TSide {
    bool Own;
    const TdxBorderInfo& OwnBorder;
    bool Effective;
    const TdxBorderInfo* EffectiveBorder;
  };
  const TdxCombinedTableBordersInfo* effective =
      AEffective != nullptr ? &AEffective->Info().Borders : nullptr;
  const auto used = [&](int32_t AMask) {
    return AEffective != nullptr && AEffective->Options().GetVal(AMask);
  };
  using TOptions = TdxTablePropertiesOptions;
  // The operand carries no side codes: a border is known by its place alone. The order top, left,
  // bottom, right, inside horizontal, inside vertical must therefore stay as it is.
  const TSide borderSides[] = {
      {borders.UseTopBorder(), borders.TopBorder()->Info(), used(TOptions::MaskUseTopBorder),
       effective != nullptr ? &effective->TopBorder() : nullptr},
      {borders.UseLeftBorder(), borders.LeftBorder()->Info(), used(TOptions::MaskUseLeftBorder),
       effective != nullptr ? &effective->LeftBorder() : nullptr},
      {borders.UseBottomBorder(), borders.BottomBorder()->Info(), used(TOptions::MaskUseBottomBorder),
       effective != nullptr ? &effective->BottomBorder() : nullptr},
      {borders.UseRightBorder(), borders.RightBorder()->Info(), used(TOptions::MaskUseRightBorder),
       effective != nullptr ? &effective->RightBorder() : nullptr},
      {borders.UseInsideHorizontalBorder(), borders.InsideHorizontalBorder()->Info(),
       used(TOptions::MaskUseInsideHorizontalBorder),
       effective != nullptr ? &effective->InsideHorizontalBorder() : nullptr},
      {borders.UseInsideVerticalBorder(), borders.InsideVerticalBorder()->Info(),
       used(TOptions::MaskUseInsideVerticalBorder),
       effective != nullptr ? &effective->InsideVerticalBorder() : nullptr}};
  // One used side is enough to write all six, as the operand has no way to leave one out.
  if (std::any_of(std::begin(borderSides), std::end(borderSides),
                  [](const TSide& ASide) { return ASide.Own || ASide.Effective; })) {
    std::vector<uint8_t> operand;
    for (const TSide& side : borderSides) {
      TdxBorderDescriptor descriptor;
      // The source's own side wins, then the effective one. If neither is used, the source's
      // stored border still fills the slot: with only a top border set, the other five descriptors
      // are written too and keep the top one in its place.
      descriptor.ConvertFromBorderInfo(side.Own || !side.Effective ? side.OwnBorder : *side.EffectiveBorder,
                                       AUnits);
      const std::vector<uint8_t> bytes = descriptor.GetBytes();
      operand.insert(operand.end(), bytes.begin(), bytes.end());
    }
    AddModifier(AGroup, TableBorders, operand);
  }
  const TdxCellMargins& margins = *AProperties.CellMargins();
  // Pairs each side's use flag with its side code and width. Unlike the borders, each margin is a
  // modifier of its own, so an unset side is simply skipped.
  const std::pair<bool, std::pair<uint8_t, const TdxWidthUnit*>> sides[] = {
      {AProperties.UseBottomMargin(), {DocSideBottom, margins.Bottom()}},
      {AProperties.UseLeftMargin(), {DocSideLeft, margins.Left()}},
      {AProperties.UseRightMargin(), {DocSideRight, margins.Right()}},
      {AProperties.UseTopMargin(), {DocSideTop, margins.Top()}}};
  for (const auto& [used, side] : sides) {
    if (!used) continue;
    TdxCellSpacingOperand margin;
    // The table's default margin has the range 0 to 0, where the per-cell margins written for a
    // row put the cell's index.
    margin.StartIndex = 0;
    margin.EndIndex = 0;
    margin.CellBorders = side.first;
    margin.WidthUnit = TdxWidthUnitOperand::ConvertFromWidthUnitInfo(
        TdxWidthUnitInfo(side.second->Type(), side.second->Value()), AUnits);
    AddModifier(AGroup, CellMarginDefault, margin.GetBytes());
  }
  if (AProperties.UseTableAlignment()) {
    const TdxRichEditTableRowAlignment alignment = AProperties.TableAlignment();
    AddModifier(AGroup, TableAlignment,
                Int16Operand(alignment == TdxRichEditTableRowAlignment::Center  ? 1
                             : alignment == TdxRichEditTableRowAlignment::Right ? 2
                                                                                : 0));
  }
  if (AProperties.UseTableIndent())
    AddModifier(AGroup, WidthIndent, WidthOperand(*AProperties.TableIndent(), AUnits));
  if (AProperties.UseCellSpacing()) {
    TdxCellSpacingOperand spacing;
    spacing.CellBorders = 15;
    spacing.WidthUnit = TdxWidthUnitOperand::ConvertFromWidthUnitInfo(
        TdxWidthUnitInfo(AProperties.CellSpacing()->Type(), AProperties.CellSpacing()->Value()), AUnits);
    AddModifier(AGroup, CellSpacing, spacing.GetBytes());
  }
  if (AProperties.UseBackgroundColor()) {
    TdxDocShadingDescriptor shading;
    shading.SetBackgroundColor(AProperties.BackgroundColor());
    AddModifier(AGroup, TableBackgroundColor, shading.GetBytes());
  }
  // The flag is inverted in the file: a table that may overlap others writes 0, one that may not
  // writes 1.
  if (AProperties.UseIsTableOverlap())
    AddModifier(AGroup, TableOverlap, {static_cast<uint8_t>(AProperties.IsTableOverlap() ? 0 : 1)});
  const TdxTableFloatingPositionInfo& position = AProperties.FloatingPosition()->Info();
  if (AProperties.UseFloatingPosition() && position.TextWrapping() == TdxTextWrapping::Around) {
    AddModifier(AGroup, BottomFromText, Int16Operand(AUnits.ModelUnitsToTwips(position.BottomFromText())));
    AddModifier(AGroup, LeftFromText, Int16Operand(AUnits.ModelUnitsToTwips(position.LeftFromText())));
    AddModifier(AGroup, RightFromText, Int16Operand(AUnits.ModelUnitsToTwips(position.RightFromText())));
    AddModifier(AGroup, TopFromText, Int16Operand(AUnits.ModelUnitsToTwips(position.TopFromText())));
    // One operand serves for both alignment and offset. An alignment listed here goes out as its
    // fixed negative code, None as the measured position in twips, and any other alignment as 0.
    int32_t horizontal = 0;
    switch (position.HorizontalAlign()) {
      case TdxHorizontalAlignMode::Center:
        horizontal = -4;
        break;
      case TdxHorizontalAlignMode::Inside:
        horizontal = -12;
        break;
      case TdxHorizontalAlignMode::Outside:
        horizontal = -16;
        break;
      case TdxHorizontalAlignMode::Right:
        horizontal = -8;
        break;
      case TdxHorizontalAlignMode::None:
        horizontal = AUnits.ModelUnitsToTwips(position.TableHorizontalPosition());
        break;
      default:
        break;
    }
    AddModifier(AGroup, TableHorizontalPosition, Int16Operand(horizontal));
    // Works like the horizontal operand but with codes of its own: Center is -8 here and -4 there,
    // so the two switches cannot share a table.
    int32_t vertical = 0;
    switch (position.VerticalAlign()) {
      case TdxVerticalAlignMode::Bottom:
        vertical = -12;
        break;
      case TdxVerticalAlignMode::Center:
        vertical = -8;
        break;
      case TdxVerticalAlignMode::Inside:
        vertical = -16;
        break;
      case TdxVerticalAlignMode::Outside:
        vertical = -20;
        break;
      case TdxVerticalAlignMode::Top:
        vertical = -4;
        break;
      case TdxVerticalAlignMode::None:
        vertical = AUnits.ModelUnitsToTwips(position.TableVerticalPosition());
        break;
      default:
        break;
    }
    AddModifier(AGroup, TableVerticalPosition, Int16Operand(vertical));
    if (AProperties.UseTableStyleRowBandSize())
      AddModifier(AGroup, TableStyleRowBandSize, {static_cast<uint8_t>(AProperties.TableStyleRowBandSize())});
    if (AProperties.UseTableStyleColBandSize())
      AddModifier(AGroup, TableStyleColBandSize, {static_cast<uint8_t>(AProperties.TableStyleColBandSize())});
    AddModifier(AGroup, TablePosition, {PositionCode(position)});
  }
}

}  // namespace

namespace {

constexpr int32_t kDefaultColumnWidth = 168;
// The least each open column must get before the remaining width is shared out; below it the
// columns take the default instead.
constexpr int64_t kMinimumSharedColumnWidth = 144;
constexpr int64_t kMaxGridColumns = 63;  // as many as a DOC row holds

// Returns -1 for anything that fixes no width: a percentage or automatic width, and also 0 or a
// negative value in model units. Callers test for a negative result, so 0 must not come back from
// here.
int64_t FixedCellWidth(const TdxWidthUnit& AWidth) {
  return AWidth.Type() == TdxWidthUnitType::ModelUnits && AWidth.Value() > 0 ? AWidth.Value() : -1;
}

}  // namespace

// A table whose cells give no width (one the API or a reader makes without widths) spans the text
// where it stands, as the layout and our RTF and DOCX take it: the columns past the last edge the
// cells' widths fix share what is left of the width the table spans. Other programs lay a DOC
// table out by the boundaries its rows define, and a default width for such columns laid them out
// a few letters wide. A column before that edge keeps the default, which the grid widens to the
// cells with widths beside it.
std::unordered_map<const TdxTableCell*, int64_t> DocWidthlessCellWidths(const TdxTable& ATable) {
  // The widest row sets the number of columns, counting spans and the grid columns skipped before
  // and after its cells. Rows of 3 and 5 columns give 5; a row of 70 is cut to 63. Starting at 1
  // keeps the clamp's bounds in order and the result above zero for a table without rows.
  int64_t columns = 1;
  for (const TdxTableRow* row : *ATable.Rows()) {
    int64_t count = int64_t{std::max(0, row->GridBefore())} + std::max(0, row->GridAfter());
    for (const TdxTableCell* cell : *row->Cells()) count += std::max(1, cell->ColumnSpan());
    columns = std::clamp(count, columns, kMaxGridColumns);
  }
  // edges[i] is the distance from the table's left side to the grid line after i columns, or -1
  // while no row has fixed it.
  std::vector<int64_t> edges(static_cast<size_t>(columns) + 1, -1);
  edges[0] = 0;
  for (const TdxTableRow* row : *ATable.Rows()) {
    int64_t x = 0;
    int64_t k = 0;
    const auto advance = [&](int64_t ASpan, int64_t AWidth) {
      // The cap keeps the index inside edges when a row has more columns than were counted.
      k = std::min(columns, k + ASpan);
      // One unknown width makes x negative for the rest of the row, as nothing after it can be
      // placed from the left. With widths 1000, none, 500 only the edge at 1000 is learnt from
      // that row. An edge fixed by an earlier row is kept.
      x = x >= 0 && AWidth >= 0 ? x + AWidth : -1;
      if (x >= 0 && edges[static_cast<size_t>(k)] < 0) edges[static_cast<size_t>(k)] = x;
    };
    if (row->GridBefore() > 0) advance(row->GridBefore(), FixedCellWidth(row->WidthBefore()));
    for (const TdxTableCell* cell : *row->Cells())
      advance(std::max(1, cell->ColumnSpan()), FixedCellWidth(cell->PreferredWidth()));
  }
  // The known edges must rise; one that does not is no edge.
  int64_t known = 0;
  // The number of columns up to the last known edge. A cell's columns before it take the default
  // width, those after it the shared one.
  int64_t knownColumns = 0;
  for (size_t i = 1; i < edges.size(); ++i)
    if (edges[i] > known) {
      known = edges[i];
      knownColumns = static_cast<int64_t>(i);
    }
  // Example: three columns, the first 1000 wide, in a table spanning 9000. Then known is 1000, two
  // columns are open, 8000 is left and each gets 4000.
  const int64_t open = columns - knownColumns;
  const int64_t left = ATable.SpannedWidth() - known;
  // Testing open first also keeps the division from running with 0. With three open columns and
  // 400 left, 432 would be needed, so each takes 168; a table narrower than its known edge gives a
  // negative rest and ends there too. The division drops any remainder.
  const int64_t share =
      open > 0 && left >= open * kMinimumSharedColumnWidth ? left / open : kDefaultColumnWidth;
  std::unordered_map<const TdxTableCell*, int64_t> result;
  for (const TdxTableRow* row : *ATable.Rows()) {
    int64_t column = std::max(0, row->GridBefore());
    for (const TdxTableCell* cell : *row->Cells()) {
      const int64_t span = std::max(1, cell->ColumnSpan());
      if (FixedCellWidth(cell->PreferredWidth()) < 0) {
        // Counts how many of the cell's columns lie past the last known edge. A cell at column 1
        // with span 3 and knownColumns 2 gives 4 - 2 = 2, so its width is 1 * 168 + 2 * share. A
        // cell wholly before the edge would go negative and is held at 0.
        const int64_t shared = std::clamp(column + span - std::max(column, knownColumns), int64_t{0}, span);
        result[cell] = (span - shared) * kDefaultColumnWidth + shared * share;
      }
      column += span;
    }
  }
  return result;
}

TdxDocTableWidthsCalculator::TdxDocTableWidthsCalculator(
    const TdxDocumentModelUnitToLayoutUnitConverter* AConverter, const TdxTable* ATable)
    : TdxTableWidthsCalculatorBase(AConverter, AConverter->ToLayoutUnits(7200)) {
  // The map is keyed by cell address and filled once, so the table's cells must stay in place
  // while this calculator is used. With no table the map stays empty and WidthlessCellWidth falls
  // back to the default per column.
  if (ATable != nullptr) FWidthlessCells = DocWidthlessCellWidths(*ATable);
}

// Cell content is not measured: the same width serves as minimum and maximum, so the grid depends
// on the cells' widths alone. A percentage or automatic width counts as 0 here and takes the width
// worked out for cells without one.
void TdxDocTableWidthsCalculator::CalculateCellContentWidths(TdxTableCell* ACell, int32_t,
                                                             TdxWidthsContentInfo& AContent, bool) {
  const TdxWidthUnit& preferred = ACell->PreferredWidth();
  int32_t width =
      preferred.Type() == TdxWidthUnitType::ModelUnits ? Converter()->ToLayoutUnits(preferred.Value()) : 0;
  if (width == 0) width = WidthlessCellWidth(*ACell);
  AContent = TdxWidthsContentInfo::Create(width, width);
}

int32_t TdxDocTableWidthsCalculator::PreferredWidthInLayoutUnits(const TdxTableCell& ACell,
                                                                 int32_t APercentBaseWidth) const {
  const int32_t width = TdxTableWidthsCalculatorBase::PreferredWidthInLayoutUnits(ACell, APercentBaseWidth);
  // Only a table with fixed layout gets the substitute as a preferred width. An autofit table
  // passes the 0 on, and its cells get the substitute through CalculateCellContentWidths instead.
  if (width != 0 || ACell.Table()->TableLayout() == TdxRichEditTableLayoutType::Autofit) return width;
  return WidthlessCellWidth(ACell);
}

int32_t TdxDocTableWidthsCalculator::WidthlessCellWidth(const TdxTableCell& ACell) const {
  const auto found = FWidthlessCells.find(&ACell);
  if (found != FWidthlessCells.end())
    return Converter()->ToLayoutUnits(platform::SaturateToInt32(found->second));
  // For a cell the map does not hold: the default for each column it spans, so a span of 3 gives
  // three times the converted 168. The product is formed in 64 bits and then saturated, as a large
  // span could overflow 32.
  return platform::SaturateToInt32(static_cast<int64_t>(Converter()->ToLayoutUnits(kDefaultColumnWidth)) *
                                   std::max(1, ACell.ColumnSpan()));
}

std::vector<int32_t> DocCalculateTableGridWidths(TdxTable& ATable, int32_t AMaxTableWidth) {
  const TdxDocumentModelTwipsToLayoutTwipsConverter converter;
  TdxDocTableWidthsCalculator widths(&converter, &ATable);
  TdxTableGridCalculator calculator(&widths, AMaxTableWidth, /*AAllowTablesToExtendIntoMargins=*/false,
                                    /*ASimpleView=*/false);
  // Declared out here because the grid pointer may refer to what the call stores in it; it has to
  // live until the columns have been read.
  std::unique_ptr<TdxTableGrid> owned;
  const TdxTableGrid* grid = calculator.CalculateTableGrid(&ATable, widths.GetPercentBaseWidth(), owned);
  // Widths are converted back to model units, in grid order. Without a grid the result is empty,
  // and DocTableRowPropertyModifiers then puts all of a row's boundaries at its left edge.
  std::vector<int32_t> result;
  if (grid != nullptr)
    for (int32_t i = 0; i < grid->Columns().Count(); ++i)
      result.push_back(converter.ToModelUnits(grid->Columns().Get(i)->Width()));
  return result;
}

std::vector<uint8_t> DocTableCellPropertyModifiers(int32_t ATableDepth, bool AFinalParagraphInCell,
                                                   std::optional<uint8_t> APositionCode) {
  std::vector<uint8_t> result;
  // A paragraph outside any table gets no modifiers at all.
  if (ATableDepth <= 0) return result;
  AddModifier(result, TdxDocCommandType::InTable, {1});
  std::vector<uint8_t> depth;
  DocAppendUInt32(depth, static_cast<uint32_t>(ATableDepth));
  AddModifier(result, TdxDocCommandType::TableDepth, depth);
  // Marks the end of a cell in a nested table, so only the last paragraph of the cell carries it,
  // and at depth 1 none does.
  if (ATableDepth > 1 && AFinalParagraphInCell) AddModifier(result, TdxDocCommandType::InnerTableCell, {1});
  if (APositionCode) AddModifier(result, TdxDocCommandType::TablePosition, {*APositionCode});
  return result;
}

std::optional<uint8_t> DocTableParagraphPositionCode(const TdxTable& ATable) {
  // Uses the properties merged with the table style, so a table that floats only through its style
  // gets a code as well.
  const std::unique_ptr<TdxMergedTableProperties> merged = ATable.GetMergedWithStyleTableProperties();
  if (merged == nullptr || !merged->Options().UseFloatingPosition()) return std::nullopt;
  const TdxTableFloatingPositionInfo& position = merged->Info().FloatingPosition;
  // The code makes a reader float the table, so a table that does not float carries none.
  if (position.TextWrapping() != TdxTextWrapping::Around) return std::nullopt;
  if (position.IsHorizontalAbsolutePositionUse() && position.IsVerticalAbsolutePositionUse())
    return std::nullopt;
  return PositionCode(position);
}

std::vector<uint8_t> DocTableStylePropertyModifiers(const TdxTableProperties& AProperties,
                                                    const TdxDocumentModelUnitConverter& AUnits) {
  std::vector<uint8_t> result;
  // AddTableModifiers writes the layout in any case, so without this test a style that sets
  // nothing would still carry an autofit modifier. No effective properties are passed: a style
  // states only its own borders.
  if (AProperties.UseValue() != 0) AddTableModifiers(result, AProperties, AProperties.TableLayout(), AUnits);
  return result;
}

// Builds the whole modifier group of one row. AGridWidths holds the table's grid column widths in
// model units, and the row's GridBefore and its cells' spans are used as indexes into it, so it
// must belong to the same table as the row.
std::vector<uint8_t> DocTableRowPropertyModifiers(TdxDocumentModel& ADocumentModel, TdxTableRow& ARow,
                                                  const std::vector<int32_t>& AGridWidths,
                                                  int32_t ATableDepth, int32_t ATableStyleIndex) {
  using enum TdxDocCommandType;
  const TdxDocumentModelUnitConverter& units = *ADocumentModel.UnitConverter();
  TdxTable& table = *ARow.Table();
  const TdxTableProperties& tableProperties = *table.TableProperties();
  std::vector<uint8_t> result;
  AddModifier(result, InTable, {1});
  // An outermost row is closed by one mark, a nested one by two others; the two kinds are never
  // mixed in one group.
  if (ATableDepth <= 1) {
    AddModifier(result, TableTrailer, {1});
  } else {
    AddModifier(result, InnerTableCell, {1});
    AddModifier(result, InnerTableTrailer, {1});
  }
  std::vector<uint8_t> depth;
  // A depth below 1 is written as 1, since a row always stands in at least one table.
  DocAppendUInt32(depth, static_cast<uint32_t>(std::max(1, ATableDepth)));
  AddModifier(result, TableDepth, depth);

  // Sums the model widths of ACount grid columns from AFirst and skips indexes outside the grid on
  // either side. With widths 1000, 2000, 3000, columns(1, 2) gives 5000 and columns(2, 5) gives
  // 3000.
  auto columns = [&](int64_t AFirst, int64_t ACount) {
    int64_t sum = 0;
    for (int64_t i = AFirst; i < AFirst + ACount && i < static_cast<int64_t>(AGridWidths.size()); ++i)
      if (i >= 0) sum += AGridWidths[static_cast<size_t>(i)];
    return sum;
  };
  const int32_t gridBefore = std::max(0, ARow.GridBefore());
  const int32_t widthBefore = units.ModelUnitsToTwips(TwipsOf(columns(0, gridBefore)));
  // An indent or spacing that is not in model units counts as 0 here, because only a length can be
  // added to the row's left edge.
  const int32_t indent = tableProperties.UseTableIndent() &&
                                 tableProperties.TableIndent()->Type() == TdxWidthUnitType::ModelUnits
                             ? units.ModelUnitsToTwips(tableProperties.TableIndent()->Value())
                             : 0;
  const int32_t spacing = tableProperties.UseCellSpacing() &&
                                  tableProperties.CellSpacing()->Type() == TdxWidthUnitType::ModelUnits
                              ? units.ModelUnitsToTwips(tableProperties.CellSpacing()->Value())
                              : 0;
  const TdxTableRowProperties& rowProperties = *ARow.Properties();
  // The row's left edge: an indent of 100, 500 before the row and a spacing of 20 give 580. The
  // first boundary of the definition below is the same sum, and the two have to agree.
  if (rowProperties.UseWidthBefore() || tableProperties.UseTableIndent() || tableProperties.UseCellSpacing())
    AddModifier(result, TableDxaLeft, Int16Operand(int64_t{indent} + widthBefore - spacing));

  // The row definition: the cells' boundaries from the grid and their merge flags. Programs that
  // take a row's cells from its definition alone find them there; the definition replaces the
  // insert modifiers, which such programs would add to its cells.
  const TdxTableCellCollection& cells = *ARow.Cells();
  // The count is stored in one byte, and the later loops use single-byte cell indexes, hence the
  // limit of 255.
  const int32_t definedCells = std::min(cells.Count(), 255);
  std::vector<uint8_t> definition{static_cast<uint8_t>(definedCells)};
  // A row of n cells has n + 1 boundaries, this one being the left edge. The running value stays
  // unclamped in 64 bits and only the written copy is cut to the range, so boundaries past the
  // limit repeat 31680 instead of wrapping to negative ones.
  int64_t boundary = int64_t{indent} + widthBefore - spacing;
  DocAppendUInt16(definition,
                  static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int64_t>(boundary, -31680, 31680))));
  // Starts past the columns skipped before the row, so each cell reads its own part of the grid.
  // With grid widths of 1000, 2000 and 3000 twips, a left edge of 0 and cells spanning 1 and 2
  // columns, the boundaries are 0, 1000 and 6000.
  int64_t column = gridBefore;
  for (int32_t i = 0; i < definedCells; ++i) {
    const int32_t span = std::max(1, cells[i]->ColumnSpan());
    boundary += std::min<int64_t>(units.ModelUnitsToTwips(TwipsOf(columns(column, span))), kMaxCellTwips);
    DocAppendUInt16(definition, static_cast<uint16_t>(
                                    static_cast<int16_t>(std::clamp<int64_t>(boundary, -31680, 31680))));
    column += span;
  }
  // One descriptor of 20 bytes per cell, after all the boundaries: flags, a zero word and four
  // unused borders. The cell that starts a vertical merge has both flag bits set, the ones
  // continuing it only 0x20.
  for (int32_t i = 0; i < definedCells; ++i) {
    const TdxMergingState merging = cells[i]->VerticalMerging();
    const uint16_t flags = merging == TdxMergingState::Restart    ? 0x60
                           : merging == TdxMergingState::Continue ? 0x20
                                                                  : 0;
    DocAppendUInt16(definition, flags);
    DocAppendUInt16(definition, 0);
    // The borders are the cell's own, written apart: these are left unused.
    for (int32_t border = 0; border < 4; ++border) DocAppendUInt32(definition, 0);
  }
  // Written by hand because the length takes two bytes and counts one more than the definition
  // holds. Two cells make 1 + 6 + 40 = 47 bytes and a length of 48; from 12 cells on the size no
  // longer fits in one byte.
  const uint16_t opcode = TdxDocCommandFactory::GetOpcodeByType(TableDefinition);
  DocAppendUInt16(result, opcode);
  DocAppendUInt16(result, static_cast<uint16_t>(definition.size() + 1));
  result.insert(result.end(), definition.begin(), definition.end());
  AddModifier(result, ChangeTableStyle, Int16Operand(ATableStyleIndex));
  const int32_t writtenCells = std::min(cells.Count(), 255);
  for (int32_t i = 0; i < writtenCells; ++i) {
    TdxTableCellWidthOperand width;
    width.StartIndex = static_cast<uint8_t>(i);
    width.EndIndex = static_cast<uint8_t>(i);
    // The cell's own preferred width, of whatever type, stands beside the boundaries above, which
    // come from the computed grid. The range names one cell, with both ends inclusive.
    const TdxWidthUnit& preferred = *cells[i]->Properties()->PreferredWidth();
    width.WidthUnit = TdxWidthUnitOperand::ConvertFromWidthUnitInfo(
        TdxWidthUnitInfo(preferred.Type(), preferred.Value()), units);
    AddModifier(result, PreferredTableCellWidth, width.GetBytes());
  }
  for (int32_t i = 0; i < writtenCells; ++i) {
    const TdxTableCellBorders& borders = *cells[i]->Properties()->Borders();
    const std::pair<bool, std::pair<uint8_t, const TdxBorderBase*>> sides[] = {
        {borders.UseBottomBorder(), {DocSideBottom, borders.BottomBorder()}},
        {borders.UseLeftBorder(), {DocSideLeft, borders.LeftBorder()}},
        {borders.UseRightBorder(), {DocSideRight, borders.RightBorder()}},
        {borders.UseTopBorder(), {DocSideTop, borders.TopBorder()}}};
    for (const auto& [used, side] : sides) {
      if (!used) continue;
      // The end of this range is exclusive, unlike the other cell ranges here: cell 2 is written
      // as 2, 3. With at most 255 cells the end is at most 255 and fits its byte.
      std::vector<uint8_t> operand{static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1), side.first};
      const std::vector<uint8_t> border = BorderBytes(*side.second, units);
      operand.insert(operand.end(), border.begin(), border.end());
      AddModifier(result, OverrideCellBorders, operand);
    }
  }
  for (int32_t i = 0; i < writtenCells; ++i) {
    const TdxTableCellProperties& properties = *cells[i]->Properties();
    const TdxCellMargins& margins = *properties.CellMargins();
    const std::pair<bool, std::pair<uint8_t, const TdxWidthUnit*>> sides[] = {
        {properties.UseBottomMargin(), {DocSideBottom, margins.Bottom()}},
        {properties.UseLeftMargin(), {DocSideLeft, margins.Left()}},
        {properties.UseRightMargin(), {DocSideRight, margins.Right()}},
        {properties.UseTopMargin(), {DocSideTop, margins.Top()}}};
    for (const auto& [used, side] : sides) {
      if (!used) continue;
      TdxCellSpacingOperand margin;
      margin.StartIndex = static_cast<uint8_t>(i);
      margin.EndIndex = static_cast<uint8_t>(i);
      margin.CellBorders = side.first;
      margin.WidthUnit = TdxWidthUnitOperand::ConvertFromWidthUnitInfo(
          TdxWidthUnitInfo(side.second->Type(), side.second->Value()), units);
      AddModifier(result, CellMargin, margin.GetBytes());
    }
  }
  // Shading in groups of 22 cells; a group is written when the row reaches its first cell, and
  // cells past the third group have no entry. Each group goes out twice: programs that read only
  // the older shading modifiers find the same colours there.
  constexpr TdxDocCommandType groups[] = {DefineTableShadings, DefineTableShadings2nd,
                                          DefineTableShadings3rd};
  constexpr TdxDocCommandType olderGroups[] = {TableShading, TableShading2, TableShading3};
  for (int32_t g = 0; g < 3; ++g) {
    const int32_t first = 22 * g;
    if (g > 0 && cells.Count() < first) break;
    std::vector<uint8_t> operand;
    // The third group ends at cell 63 and so holds at most 20 entries. A row of 50 cells gives
    // groups of 22, 22 and 6.
    for (int32_t i = first; i < std::min(first + 22, std::min(cells.Count(), 64)); ++i) {
      TdxDocShadingDescriptor shading;
      const TdxTableCellProperties& properties = *cells[i]->Properties();
      // A cell without a colour still adds its untouched descriptor. Entries are matched to cells
      // by position, so leaving one out would shift the colours after it to the wrong cells.
      if (properties.UseBackgroundColor()) shading.SetBackgroundColor(properties.BackgroundColor());
      const std::vector<uint8_t> bytes = shading.GetBytes();
      operand.insert(operand.end(), bytes.begin(), bytes.end());
    }
    AddModifier(result, groups[g], operand);
    AddModifier(result, olderGroups[g], operand);
  }
  for (int32_t i = 0; i < writtenCells; ++i) {
    const TdxTableCellProperties& properties = *cells[i]->Properties();
    if (properties.UseVerticalAlignment()) {
      TdxCellRangeVerticalAlignmentOperand alignment{static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                                     properties.VerticalAlignment()};
      AddModifier(result, CellRangeVerticalAlignment, alignment.GetBytes());
    }
  }
  for (int32_t i = 0; i < writtenCells; ++i) {
    // Repeats the merge state of the row definition as separate modifiers, here as 1 for a
    // continued cell and 3 for the one that starts the merge.
    const TdxMergingState merging = cells[i]->VerticalMerging();
    if (merging == TdxMergingState::None) continue;
    AddModifier(
        result, VerticalMergeTableCells,
        {static_cast<uint8_t>(i), static_cast<uint8_t>(merging == TdxMergingState::Continue ? 1 : 3)});
  }
  for (int32_t i = 0; i < writtenCells; ++i)
    if (cells[i]->Properties()->UseHideCellMark() && cells[i]->Properties()->HideCellMark())
      AddModifier(result, HideCellMark,
                  TdxCellHideMarkOperand{static_cast<uint8_t>(i), static_cast<uint8_t>(i), true}.GetBytes());
  // The sign tells the kind of height: 400 twips go out as -400 when exact and as 400 for a
  // minimum, while 0 means automatic. Widening before the negation keeps it from overflowing.
  if (rowProperties.UseHeight()) {
    const TdxHeightUnit& height = *rowProperties.Height();
    const int32_t twips = units.ModelUnitsToTwips(height.Value());
    AddModifier(result, TableRowHeight,
                Int16Operand(height.Type() == TdxHeightUnitType::Exact  ? -int64_t{twips}
                             : height.Type() == TdxHeightUnitType::Auto ? 0
                                                                        : twips));
  }
  if (rowProperties.UseWidthBefore()) {
    // The row's own width before its cells, which the table's widths are laid out from; the
    // grid's columns there are what the layout made of it (a width of 0 before a row, read as
    // the grid's column, made each of its cells narrower and a document of 19 pages 14).
    const TdxWidthUnit& before = *rowProperties.WidthBefore();
    // A width that is no length falls back to the grid's columns. Both sources are at least 0 and
    // the limit is applied before the cast, so the 16-bit field cannot turn negative.
    const int32_t twips = before.Type() == TdxWidthUnitType::ModelUnits
                              ? units.ModelUnitsToTwips(std::max(0, before.Value()))
                              : widthBefore;
    TdxWidthUnitOperand width{TdxWidthUnitType::ModelUnits,
                              static_cast<int16_t>(std::min(twips, kMaxCellTwips))};
    AddModifier(result, WidthBefore, width.GetBytes());
  }
  if (rowProperties.UseWidthAfter()) {
    const int32_t gridAfter = std::max(0, ARow.GridAfter());
    // Takes the last GridAfter columns of the grid: of 5 columns with GridAfter 2, those at index
    // 3 and 4. If GridAfter exceeds the grid the start is negative, which columns skips over.
    const int64_t after = columns(static_cast<int64_t>(AGridWidths.size()) - gridAfter, gridAfter);
    TdxWidthUnitOperand width{
        TdxWidthUnitType::ModelUnits,
        static_cast<int16_t>(std::min(units.ModelUnitsToTwips(TwipsOf(after)), kMaxCellTwips))};
    AddModifier(result, WidthAfter, width.GetBytes());
  }
  if ((tableProperties.UseLeftMargin() &&
       tableProperties.CellMargins()->Left()->Type() == TdxWidthUnitType::ModelUnits) ||
      (tableProperties.UseRightMargin() &&
       tableProperties.CellMargins()->Right()->Type() == TdxWidthUnitType::ModelUnits)) {
    const TdxCellMargins& margins = *tableProperties.CellMargins();
    const int32_t left =
        tableProperties.UseLeftMargin() && margins.Left()->Type() == TdxWidthUnitType::ModelUnits
            ? units.ModelUnitsToTwips(margins.Left()->Value())
            : 0;
    const int32_t right =
        tableProperties.UseRightMargin() && margins.Right()->Type() == TdxWidthUnitType::ModelUnits
            ? units.ModelUnitsToTwips(margins.Right()->Value())
            : 0;
    // Half the gap between cells is the mean of the left and right margins: 100 and 140 give 120,
    // and a lone left margin of 100 gives 50.
    AddModifier(result, TableDxaGapHalf, Int16Operand((int64_t{left} + right) / 2));
  }

  // The table's settings: the row's own exception when it has one, else the table's.
  const TdxTableProperties* exception = ARow.TablePropertiesException();
  // The table merged with its style, without the row's exception. Only the borders are taken from
  // it, and it must live until the calls below return because they point into it.
  const std::unique_ptr<TdxMergedTableProperties> effective = table.GetMergedWithStyleTableProperties();
  // An exception stands in for the table's settings as a whole. Apart from the layout and unset
  // border sides, what it leaves unset is not filled in from the table: if it sets only an
  // alignment, the table's default margins are not written for this row.
  if (exception != nullptr && exception->UseValue() != 0) {
    AddTableModifiers(result, *exception,
                      exception->UseTableLayout() ? exception->TableLayout() : tableProperties.TableLayout(),
                      units, effective.get());
  } else {
    AddTableModifiers(result, tableProperties, tableProperties.TableLayout(), units, effective.get());
  }
  return result;
}
