#include "richedit/formats/doc/DocTableStyleParts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocBorders.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocTables.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableRowProperties.h"

namespace {

using TdxPartType = TdxRichEditConditionalTableStyleFormattingType;

// The condition codes of the parts; the whole table has none.
constexpr std::array<std::pair<TdxPartType, uint16_t>, 12> kPartCodes = {{
    {TdxPartType::FirstRow, 0x0001},
    {TdxPartType::LastRow, 0x0002},
    {TdxPartType::FirstColumn, 0x0004},
    {TdxPartType::LastColumn, 0x0008},
    {TdxPartType::OddColumnBanding, 0x0010},
    {TdxPartType::EvenColumnBanding, 0x0020},
    {TdxPartType::OddRowBanding, 0x0040},
    {TdxPartType::EvenRowBanding, 0x0080},
    {TdxPartType::TopRightCell, 0x0100},
    {TdxPartType::TopLeftCell, 0x0200},
    {TdxPartType::BottomRightCell, 0x0400},
    {TdxPartType::BottomLeftCell, 0x0800},
}};

void AppendStylePartModifier(std::vector<uint8_t>& AGroup, TdxDocCommandType AType,
                             const std::vector<uint8_t>& AOperand) {
  const std::vector<uint8_t> sprm =
      TdxFormattedDiskPageHelper::BuildSprm(TdxDocCommandFactory::GetOpcodeByType(AType), AOperand);
  AGroup.insert(AGroup.end(), sprm.begin(), sprm.end());
}

TdxWidthUnitOperand StylePartWidth(const TdxWidthUnit& AWidth, const TdxDocumentModelUnitConverter& AUnits) {
  return TdxWidthUnitOperand::ConvertFromWidthUnitInfo(TdxWidthUnitInfo(AWidth.Type(), AWidth.Value()),
                                                       AUnits);
}

void SetStylePartBorder(TdxBorderBase& ATarget, const TdxBorderInfo& ASource) {
  ATarget.SetStyle(ASource.Style());
  ATarget.SetWidth(ASource.Width());
  ATarget.SetColor(ASource.Color());
  ATarget.SetOffset(ASource.Offset());
  ATarget.SetFrame(ASource.Frame());
  ATarget.SetShadow(ASource.Shadow());
}

void SetStylePartWidth(TdxWidthUnit& ATarget, const TdxDocWidthValue& ASource) {
  ATarget.SetType(ASource.Type);
  ATarget.SetValue(ASource.Value);
}

}  // namespace

namespace DocTableStyleParts {

std::optional<uint16_t> ConditionCode(TdxRichEditConditionalTableStyleFormattingType AType) {
  for (const auto& [type, code] : kPartCodes)
    if (type == AType) return code;
  return std::nullopt;
}

std::optional<TdxRichEditConditionalTableStyleFormattingType> ConditionType(uint16_t ACode) {
  for (const auto& [type, code] : kPartCodes)
    if (code == ACode) return type;
  return std::nullopt;
}

std::vector<uint8_t> RowAndCellModifiers(const TdxTableRowProperties* ARow,
                                         const TdxTableCellProperties* ACell,
                                         const TdxDocumentModelUnitConverter& AUnits) {
  using enum TdxDocCommandType;
  std::vector<uint8_t> result;
  if (ARow != nullptr && ARow->UseHeight()) {
    const TdxHeightUnit& height = *ARow->Height();
    const int32_t twips = std::clamp(AUnits.ModelUnitsToTwips(height.Value()), 0, 32767);
    const int32_t value = height.Type() == TdxHeightUnitType::Exact  ? -twips
                          : height.Type() == TdxHeightUnitType::Auto ? 0
                                                                     : twips;
    std::vector<uint8_t> operand;
    DocAppendUInt16(operand, static_cast<uint16_t>(static_cast<int16_t>(value)));
    AppendStylePartModifier(result, TableRowHeight, operand);
  }
  if (ACell == nullptr) return result;
  if (ACell->UsePreferredWidth()) {
    TdxTableCellWidthOperand width;
    width.WidthUnit = StylePartWidth(*ACell->PreferredWidth(), AUnits);
    AppendStylePartModifier(result, PreferredTableCellWidth, width.GetBytes());
  }
  const TdxTableCellBorders& borders = *ACell->Borders();
  const std::pair<bool, std::pair<uint8_t, const TdxBorderBase*>> borderSides[] = {
      {borders.UseBottomBorder(), {DocSideBottom, borders.BottomBorder()}},
      {borders.UseLeftBorder(), {DocSideLeft, borders.LeftBorder()}},
      {borders.UseRightBorder(), {DocSideRight, borders.RightBorder()}},
      {borders.UseTopBorder(), {DocSideTop, borders.TopBorder()}}};
  for (const auto& [used, side] : borderSides) {
    if (!used) continue;
    TdxTableBordersOverrideOperand operand;
    operand.StartIndex = 0;
    operand.EndIndex = 1;
    operand.CellBorders = side.first;
    operand.Border.ConvertFromBorderInfo(side.second->Info(), AUnits);
    AppendStylePartModifier(result, OverrideCellBorders, operand.GetBytes());
  }
  const TdxCellMargins& margins = *ACell->CellMargins();
  const std::pair<bool, std::pair<uint8_t, const TdxWidthUnit*>> marginSides[] = {
      {ACell->UseBottomMargin(), {DocSideBottom, margins.Bottom()}},
      {ACell->UseLeftMargin(), {DocSideLeft, margins.Left()}},
      {ACell->UseRightMargin(), {DocSideRight, margins.Right()}},
      {ACell->UseTopMargin(), {DocSideTop, margins.Top()}}};
  for (const auto& [used, side] : marginSides) {
    if (!used) continue;
    TdxCellSpacingOperand margin;
    margin.CellBorders = side.first;
    margin.WidthUnit = StylePartWidth(*side.second, AUnits);
    AppendStylePartModifier(result, CellMargin, margin.GetBytes());
  }
  if (ACell->UseBackgroundColor()) {
    TdxDocShadingDescriptor shading;
    shading.SetBackgroundColor(ACell->BackgroundColor());
    AppendStylePartModifier(result, DefineTableShadings, shading.GetBytes());
  }
  if (ACell->UseVerticalAlignment()) {
    const TdxCellRangeVerticalAlignmentOperand alignment{0, 0, ACell->VerticalAlignment()};
    AppendStylePartModifier(result, CellRangeVerticalAlignment, alignment.GetBytes());
  }
  return result;
}

void ApplyRowAndCell(const TdxDocPropertyContainer& AContainer, TdxTableRowProperties& ARow,
                     TdxTableCellProperties& ACell, const TdxDocumentModelUnitConverter& AUnits) {
  if (const TdxDocTableCellInfo* cell = AContainer.TableCellInfo.get())
    if (!cell->CellColors.empty() && cell->CellColors.front() != 0)
      ACell.SetBackgroundColor(cell->CellColors.front());
  const TdxDocTableRowInfo* row = AContainer.TableRowInfo.get();
  if (row == nullptr) return;
  if (row->Height) {
    ARow.Height()->SetType(row->Height->Type);
    ARow.Height()->SetValue(row->Height->Value);
  }
  // Only what reaches the first cell belongs to the style: the rest would be a row's.
  for (const TdxTableCellWidthOperand& width : row->PreferredCellWidths)
    if (width.StartIndex == 0) SetStylePartWidth(*ACell.PreferredWidth(), width.WidthUnit.ToModel(AUnits));
  for (const TdxTableBordersOverrideOperand& borders : row->OverrideCellBordersActions) {
    if (borders.StartIndex != 0) continue;
    TdxBorderInfo border;
    borders.Border.ApplyProperties(border, AUnits);
    TdxTableCellBorders& target = *ACell.Borders();
    if (borders.CellBorders & DocSideBottom) SetStylePartBorder(*target.BottomBorder(), border);
    if (borders.CellBorders & DocSideLeft) SetStylePartBorder(*target.LeftBorder(), border);
    if (borders.CellBorders & DocSideRight) SetStylePartBorder(*target.RightBorder(), border);
    if (borders.CellBorders & DocSideTop) SetStylePartBorder(*target.TopBorder(), border);
  }
  for (const TdxCellSpacingOperand& margin : row->CellMarginsActions) {
    if (margin.StartIndex != 0) continue;
    const TdxDocWidthValue width = margin.WidthUnit.ToModel(AUnits);
    TdxCellMargins& target = *ACell.CellMargins();
    if (margin.CellBorders & DocSideBottom) SetStylePartWidth(*target.Bottom(), width);
    if (margin.CellBorders & DocSideLeft) SetStylePartWidth(*target.Left(), width);
    if (margin.CellBorders & DocSideRight) SetStylePartWidth(*target.Right(), width);
    if (margin.CellBorders & DocSideTop) SetStylePartWidth(*target.Top(), width);
  }
  for (const TdxCellRangeVerticalAlignmentOperand& alignment : row->CellRangeVerticalAlignmentActions)
    if (alignment.StartIndex == 0) ACell.SetVerticalAlignment(alignment.VerticalAlignment);
}

bool AppendCondition(std::vector<uint8_t>& AGroup, uint16_t AOpcode, uint16_t ACode,
                     std::span<const uint8_t> APartGroup) {
  if (APartGroup.empty() || APartGroup.size() + 2 > 255) return false;
  std::vector<uint8_t> operand;
  DocAppendUInt16(operand, ACode);
  operand.insert(operand.end(), APartGroup.begin(), APartGroup.end());
  const std::vector<uint8_t> sprm = TdxFormattedDiskPageHelper::BuildSprm(AOpcode, operand);
  AGroup.insert(AGroup.end(), sprm.begin(), sprm.end());
  return true;
}

std::vector<TdxConditionGroup> ConditionGroups(std::span<const uint8_t> AGroup, uint16_t AOpcode,
                                               const TdxDocCommandFactory& AFactory) {
  std::vector<TdxConditionGroup> result;
  for (const TdxDocCommand& command : TdxFormattedDiskPageHelper::ParseGrpprl(AGroup, AFactory)) {
    if (command.Opcode() != AOpcode || command.Operand().size() < 2) continue;
    const std::vector<uint8_t>& operand = command.Operand();
    result.push_back({DocUInt16At(operand, 0), std::vector<uint8_t>(operand.begin() + 2, operand.end())});
  }
  return result;
}

}  // namespace DocTableStyleParts
