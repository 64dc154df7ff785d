#include "richedit/formats/doc/DocTables.h"

#include <algorithm>

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

constexpr int32_t kMaxTwipsWidth = 31680;

TdxWidthUnitType WidthUnitTypeFromCode(uint8_t ACode) {
  switch (ACode) {
    case 1:
      return TdxWidthUnitType::Auto;
    case 2:
      return TdxWidthUnitType::FiftiethsOfPercent;
    case 3:
    case 19:
      return TdxWidthUnitType::ModelUnits;
    default:
      return TdxWidthUnitType::Nil;
  }
}

TdxVerticalAlignment VerticalAlignmentFromCode(int32_t ACode) {
  switch (ACode) {
    case 0:
      return TdxVerticalAlignment::Top;
    case 1:
      return TdxVerticalAlignment::Center;
    case 2:
      return TdxVerticalAlignment::Bottom;
    default:
      return TdxVerticalAlignment::Both;
  }
}

uint8_t VerticalAlignmentCode(TdxVerticalAlignment AValue) {
  return AValue == TdxVerticalAlignment::Center ? 1 : AValue == TdxVerticalAlignment::Bottom ? 2 : 0;
}

// The end index as the file stores it (one past the range), held to the byte.
uint8_t EndLimit(uint8_t AEndIndex) { return static_cast<uint8_t>(std::min(AEndIndex + 1, 255)); }

// The end index from a file's limit: a limit of 0 names no cell past the first.
uint8_t EndFromLimit(uint8_t ALimit) { return ALimit == 0 ? 0 : static_cast<uint8_t>(ALimit - 1); }

constexpr const char16_t* kPredefinedTableStyles[] = {
    u"Normal Table",       u"Table Simple 1",     u"Table Simple 2",     u"Table Simple 3",
    u"Table Classic 1",    u"Table Classic 2",    u"Table Classic 3",    u"Table Classic 4",
    u"Table Colorful 1",   u"Table Colorful 2",   u"Table Colorful 3",   u"Table Columns 1",
    u"Table Columns 2",    u"Table Columns 3",    u"Table Columns 4",    u"Table Columns 5",
    u"Table Grid 1",       u"Table Grid 2",       u"Table Grid 3",       u"Table Grid 4",
    u"Table Grid 5",       u"Table Grid 6",       u"Table Grid 7",       u"Table Grid 8",
    u"Table List 1",       u"Table List 2",       u"Table List 3",       u"Table List 4",
    u"Table List 5",       u"Table List 6",       u"Table List 7",       u"Table List 8",
    u"Table 3D effects 1", u"Table 3D effects 2", u"Table 3D effects 3", u"Table Contemporary",
    u"Table Elegant",      u"Table Professional", u"Table Subtle 1",     u"Table Subtle 2",
};

void SetBorder(TdxBorderBase& ATarget, const TdxBorderInfo& ASource) {
  ATarget.SetStyle(ASource.Style());
  ATarget.SetWidth(ASource.Width());
  ATarget.SetColor(ASource.Color());
  ATarget.SetOffset(ASource.Offset());
  ATarget.SetFrame(ASource.Frame());
  ATarget.SetShadow(ASource.Shadow());
}

void SetBorder(TdxBorderBase& ATarget, const TdxDocBorderValue& ASource) {
  ATarget.SetStyle(ASource.Style);
  ATarget.SetWidth(ASource.Width);
  ATarget.SetColor(ASource.Color);
  ATarget.SetOffset(ASource.Offset);
  ATarget.SetFrame(ASource.Frame);
  ATarget.SetShadow(ASource.Shadow);
}

void SetWidth(TdxWidthUnit& ATarget, const TdxDocWidthValue& ASource) {
  ATarget.SetType(ASource.Type);
  ATarget.SetValue(ASource.Value);
}

std::vector<TdxAlphaColor> ShadingBackgroundColors(std::span<const uint8_t> AData) {
  std::vector<TdxAlphaColor> result;
  for (size_t at = 0; at + TdxDocShadingDescriptor::Size <= AData.size(); at += TdxDocShadingDescriptor::Size)
    result.push_back(TdxDocShadingDescriptor::FromByteArray(AData, at).BackgroundColor());
  return result;
}

}  // namespace

// --- operands ---------------------------------------------------------------------------------

TdxWidthUnitOperand TdxWidthUnitOperand::FromByteArray(std::span<const uint8_t> AData, size_t AStart) {
  TdxWidthUnitOperand result;
  if (AData.size() < AStart + Size) return result;
  result.Type = WidthUnitTypeFromCode(AData[AStart]);
  result.Value = DocInt16At(AData, AStart + 1);
  return result;
}

TdxWidthUnitOperand TdxWidthUnitOperand::NonNegativeFromByteArray(std::span<const uint8_t> AData,
                                                                  size_t AStart) {
  TdxWidthUnitOperand result = FromByteArray(AData, AStart);
  if (result.Value < 0) result.Value = 0;
  return result;
}

TdxWidthUnitOperand TdxWidthUnitOperand::ConvertFromWidthUnitInfo(
    const TdxWidthUnitInfo& AInfo, const TdxDocumentModelUnitConverter& AUnitConverter) {
  TdxWidthUnitOperand result;
  result.Type = AInfo.Type();
  switch (AInfo.Type()) {
    case TdxWidthUnitType::Nil:
      result.Value = 0;
      break;
    case TdxWidthUnitType::ModelUnits:
      result.Value = static_cast<int16_t>(
          std::clamp(AUnitConverter.ModelUnitsToTwips(AInfo.Value()), -kMaxTwipsWidth, kMaxTwipsWidth));
      break;
    default:
      result.Value = static_cast<int16_t>(static_cast<uint16_t>(AInfo.Value()));
      break;
  }
  return result;
}

std::vector<uint8_t> TdxWidthUnitOperand::GetBytes() const {
  std::vector<uint8_t> result;
  uint8_t code = 0;
  switch (Type) {
    case TdxWidthUnitType::Auto:
      code = 1;
      break;
    case TdxWidthUnitType::FiftiethsOfPercent:
      code = 2;
      break;
    case TdxWidthUnitType::ModelUnits:
      code = 3;
      break;
    default:
      break;
  }
  result.push_back(code);
  DocAppendUInt16(result, Type == TdxWidthUnitType::Auto ? 0 : static_cast<uint16_t>(Value));
  return result;
}

TdxDocWidthValue TdxWidthUnitOperand::ToModel(const TdxDocumentModelUnitConverter& AUnitConverter) const {
  return {Type, Type == TdxWidthUnitType::ModelUnits ? AUnitConverter.TwipsToModelUnits(Value) : Value};
}

std::optional<TdxTableCellWidthOperand> TdxTableCellWidthOperand::FromByteArray(
    std::span<const uint8_t> AData) {
  if (AData.size() < 5) return std::nullopt;
  return TdxTableCellWidthOperand{AData[0], EndFromLimit(AData[1]),
                                  TdxWidthUnitOperand::NonNegativeFromByteArray(AData, 2)};
}

std::vector<uint8_t> TdxTableCellWidthOperand::GetBytes() const {
  std::vector<uint8_t> result{StartIndex, EndLimit(EndIndex)};
  const std::vector<uint8_t> width = WidthUnit.GetBytes();
  result.insert(result.end(), width.begin(), width.end());
  return result;
}

std::optional<TdxColumnWidthOperand> TdxColumnWidthOperand::FromByteArray(std::span<const uint8_t> AData) {
  if (AData.size() < 4) return std::nullopt;
  return TdxColumnWidthOperand{AData[0], EndFromLimit(AData[1]), DocInt16At(AData, 2)};
}

std::optional<TdxInsertOperand> TdxInsertOperand::FromByteArray(std::span<const uint8_t> AData) {
  if (AData.size() < 4) return std::nullopt;
  return TdxInsertOperand{AData[0], AData[1], DocInt16At(AData, 2)};
}

std::vector<uint8_t> TdxInsertOperand::GetBytes() const {
  std::vector<uint8_t> result{StartIndex, Count};
  DocAppendUInt16(result, static_cast<uint16_t>(WidthInTwips));
  return result;
}

std::optional<TdxCellSpacingOperand> TdxCellSpacingOperand::FromByteArray(std::span<const uint8_t> AData) {
  if (AData.size() < 6) return std::nullopt;
  return TdxCellSpacingOperand{AData[0], EndFromLimit(AData[1]), AData[2],
                               TdxWidthUnitOperand::NonNegativeFromByteArray(AData, 3)};
}

std::vector<uint8_t> TdxCellSpacingOperand::GetBytes() const {
  std::vector<uint8_t> result{StartIndex, EndLimit(EndIndex), CellBorders};
  const std::vector<uint8_t> width = WidthUnit.GetBytes();
  result.insert(result.end(), width.begin(), width.end());
  return result;
}

std::optional<TdxTableBordersOverrideOperand> TdxTableBordersOverrideOperand::FromByteArray(
    std::span<const uint8_t> AData) {
  if (AData.size() < 3 + TdxBorderDescriptor::Size) return std::nullopt;
  return TdxTableBordersOverrideOperand{AData[0], EndFromLimit(AData[1]), AData[2],
                                        TdxBorderDescriptor::FromByteArray(AData, 3)};
}

std::vector<uint8_t> TdxTableBordersOverrideOperand::GetBytes() const {
  std::vector<uint8_t> result{StartIndex, EndLimit(EndIndex), CellBorders};
  const std::vector<uint8_t> border = Border.GetBytes();
  result.insert(result.end(), border.begin(), border.end());
  return result;
}

std::optional<TdxCellRangeVerticalAlignmentOperand> TdxCellRangeVerticalAlignmentOperand::FromByteArray(
    std::span<const uint8_t> AData) {
  if (AData.size() < 3) return std::nullopt;
  return TdxCellRangeVerticalAlignmentOperand{AData[0], EndFromLimit(AData[1]),
                                              VerticalAlignmentFromCode(AData[2])};
}

std::vector<uint8_t> TdxCellRangeVerticalAlignmentOperand::GetBytes() const {
  return {StartIndex, EndLimit(EndIndex), VerticalAlignmentCode(VerticalAlignment)};
}

std::optional<TdxCellHideMarkOperand> TdxCellHideMarkOperand::FromByteArray(std::span<const uint8_t> AData) {
  if (AData.size() < 3) return std::nullopt;
  return TdxCellHideMarkOperand{AData[0], EndFromLimit(AData[1]), AData[2] == 1};
}

std::vector<uint8_t> TdxCellHideMarkOperand::GetBytes() const {
  return {StartIndex, EndLimit(EndIndex), static_cast<uint8_t>(HideCellMark ? 1 : 0)};
}

TdxTableCellDescriptor TdxTableCellDescriptor::FromByteArray(std::span<const uint8_t> AData, size_t AStart) {
  TdxTableCellDescriptor result;
  const uint16_t flags = DocUInt16At(AData, AStart);
  const int32_t horizontal = flags & 3;
  result.HorizontalMerging = horizontal == 1   ? TdxMergingState::Restart
                             : horizontal == 0 ? TdxMergingState::None
                                               : TdxMergingState::Continue;
  const int32_t vertical = (flags >> 5) & 3;
  result.VerticalMerging = vertical == 1   ? TdxMergingState::Continue
                           : vertical == 0 ? TdxMergingState::None
                                           : TdxMergingState::Restart;
  result.VerticalAlignment = VerticalAlignmentFromCode((flags >> 7) & 3);
  result.FitText = (flags & 0x1000) != 0;
  result.NoWrap = (flags & 0x2000) != 0;
  result.HideCellMark = (flags & 0x4000) != 0;
  result.PreferredWidth = DocInt16At(AData, AStart + 2);
  result.TopBorder = TdxBorderDescriptor97::FromByteArray(AData, AStart + 4);
  result.LeftBorder = TdxBorderDescriptor97::FromByteArray(AData, AStart + 8);
  result.BottomBorder = TdxBorderDescriptor97::FromByteArray(AData, AStart + 12);
  result.RightBorder = TdxBorderDescriptor97::FromByteArray(AData, AStart + 16);
  return result;
}

TdxTableDefinitionOperand TdxTableDefinitionOperand::FromByteArray(std::span<const uint8_t> AData) {
  TdxTableDefinitionOperand result;
  if (AData.empty()) return result;
  const size_t columns = AData[0];
  const size_t held = std::min(columns + 1, (AData.size() - 1) / 2);
  for (size_t i = 0; i < held; ++i) result.Positions.push_back(DocInt16At(AData, 1 + 2 * i));
  result.ColumnsCount = held == 0 ? 0 : static_cast<int32_t>(held - 1);
  const size_t descriptorsAt = 1 + 2 * (columns + 1);
  if (held == columns + 1 && AData.size() > descriptorsAt) {
    const size_t count = (AData.size() - descriptorsAt) / TdxTableCellDescriptor::Size;
    for (size_t i = 0; i < count; ++i)
      result.Cells.push_back(
          TdxTableCellDescriptor::FromByteArray(AData, descriptorsAt + i * TdxTableCellDescriptor::Size));
  }
  return result;
}

std::optional<TdxTableLookOperand> TdxTableLookOperand::FromByteArray(std::span<const uint8_t> AData) {
  if (AData.size() < 4) return std::nullopt;
  return TdxTableLookOperand{DocInt16At(AData, 0), DocUInt16At(AData, 2)};
}

String DocPredefinedTableStyleName(int32_t ANumber) {
  if (ANumber < 0 || ANumber >= static_cast<int32_t>(std::size(kPredefinedTableStyles))) return {};
  return kPredefinedTableStyles[ANumber];
}

TdxTableStyle* TdxTableLookOperand::GetTableStyle(TdxDocumentModel& ADocumentModel) const {
  const String name = DocPredefinedTableStyleName(TableStyleNumber);
  if (name.empty()) return nullptr;
  TdxTableStyleCollection& styles = *ADocumentModel.TableStyles();
  const int32_t index = styles.GetStyleIndexByName(name);
  return index < 0 ? nullptr : styles.GetItem(index);
}

void TdxTableLookOperand::ApplyProperties(TdxTableProperties& AProperties,
                                          TdxDocumentModel& ADocumentModel) const {
  TdxTableStyle* style = GetTableStyle(ADocumentModel);
  if (style == nullptr || (TableStyleOptions & 1) == 0) return;
  const TdxTableBorders& source = *style->TableProperties()->Borders();
  TdxTableBorders& target = *AProperties.Borders();
  SetBorder(*target.TopBorder(), source.TopBorder()->Info());
  SetBorder(*target.LeftBorder(), source.LeftBorder()->Info());
  SetBorder(*target.BottomBorder(), source.BottomBorder()->Info());
  SetBorder(*target.RightBorder(), source.RightBorder()->Info());
  SetBorder(*target.InsideHorizontalBorder(), source.InsideHorizontalBorder()->Info());
  SetBorder(*target.InsideVerticalBorder(), source.InsideVerticalBorder()->Info());
}

// --- collected values -------------------------------------------------------------------------

bool TdxDocTablePropertiesValues::AnyUsed() const {
  if (PreferredWidth || Indent || CellSpacing || Alignment || Layout || BackgroundColor || IsTableOverlap ||
      RowBandSize || ColBandSize || UseFloatingPosition)
    return true;
  return std::any_of(CellMargins.begin(), CellMargins.end(), [](const auto& A) { return A.has_value(); }) ||
         std::any_of(Borders.begin(), Borders.end(), [](const auto& A) { return A.has_value(); });
}

bool TdxDocTablePropertiesValues::operator==(const TdxDocTablePropertiesValues& AOther) const {
  return PreferredWidth == AOther.PreferredWidth && Indent == AOther.Indent &&
         CellSpacing == AOther.CellSpacing && CellMargins == AOther.CellMargins &&
         Borders == AOther.Borders && Alignment == AOther.Alignment && Layout == AOther.Layout &&
         BackgroundColor == AOther.BackgroundColor && IsTableOverlap == AOther.IsTableOverlap &&
         RowBandSize == AOther.RowBandSize && ColBandSize == AOther.ColBandSize &&
         UseFloatingPosition == AOther.UseFloatingPosition;
}

void TdxDocTablePropertiesValues::ApplyTo(TdxTableProperties& ATarget,
                                          const TdxTableFloatingPositionInfo& AFloatingPosition) const {
  ATarget.BeginUpdate();
  if (PreferredWidth) SetWidth(*ATarget.PreferredWidth(), *PreferredWidth);
  if (Indent) SetWidth(*ATarget.TableIndent(), *Indent);
  if (CellSpacing) SetWidth(*ATarget.CellSpacing(), *CellSpacing);
  TdxCellMargins& margins = *ATarget.CellMargins();
  if (CellMargins[0]) SetWidth(*margins.Top(), *CellMargins[0]);
  if (CellMargins[1]) SetWidth(*margins.Left(), *CellMargins[1]);
  if (CellMargins[2]) SetWidth(*margins.Bottom(), *CellMargins[2]);
  if (CellMargins[3]) SetWidth(*margins.Right(), *CellMargins[3]);
  if (Alignment) ATarget.SetTableAlignment(*Alignment);
  if (Layout) ATarget.SetTableLayout(*Layout);
  if (BackgroundColor) ATarget.SetBackgroundColor(*BackgroundColor);
  if (IsTableOverlap) ATarget.SetIsTableOverlap(*IsTableOverlap);
  if (RowBandSize) ATarget.SetTableStyleRowBandSize(*RowBandSize);
  if (ColBandSize) ATarget.SetTableStyleColBandSize(*ColBandSize);
  TdxTableBorders& borders = *ATarget.Borders();
  if (Borders[DocTableTop]) SetBorder(*borders.TopBorder(), *Borders[DocTableTop]);
  if (Borders[DocTableLeft]) SetBorder(*borders.LeftBorder(), *Borders[DocTableLeft]);
  if (Borders[DocTableBottom]) SetBorder(*borders.BottomBorder(), *Borders[DocTableBottom]);
  if (Borders[DocTableRight]) SetBorder(*borders.RightBorder(), *Borders[DocTableRight]);
  if (Borders[DocTableInsideHorizontal])
    SetBorder(*borders.InsideHorizontalBorder(), *Borders[DocTableInsideHorizontal]);
  if (Borders[DocTableInsideVertical])
    SetBorder(*borders.InsideVerticalBorder(), *Borders[DocTableInsideVertical]);
  if (UseFloatingPosition && AFloatingPosition.TextWrapping() == TdxTextWrapping::Around) {
    TdxTableFloatingPosition& target = *ATarget.FloatingPosition();
    target.SetLeftFromText(AFloatingPosition.LeftFromText());
    target.SetRightFromText(AFloatingPosition.RightFromText());
    target.SetTopFromText(AFloatingPosition.TopFromText());
    target.SetBottomFromText(AFloatingPosition.BottomFromText());
    target.SetTableHorizontalPosition(AFloatingPosition.TableHorizontalPosition());
    target.SetTableVerticalPosition(AFloatingPosition.TableVerticalPosition());
    target.SetHorizontalAlign(AFloatingPosition.HorizontalAlign());
    target.SetVerticalAlign(AFloatingPosition.VerticalAlign());
    target.SetHorizontalAnchor(AFloatingPosition.HorizontalAnchor());
    target.SetVerticalAnchor(AFloatingPosition.VerticalAnchor());
    target.SetTextWrapping(AFloatingPosition.TextWrapping());
  }
  ATarget.EndUpdate();
}

std::unique_ptr<TdxDocTableInfo> TdxDocTableInfo::CreateDefault() {
  auto result = std::make_unique<TdxDocTableInfo>();
  result->FloatingPosition = std::make_unique<TdxTableFloatingPositionInfo>();
  return result;
}

void TdxDocTableCellInfo::InsertCellColors(size_t AFirst, const std::vector<TdxAlphaColor>& AColors) {
  // A later group read before an earlier one leaves the cells between without a colour.
  if (CellColors.size() < AFirst) CellColors.resize(AFirst, 0);
  CellColors.insert(CellColors.begin() + static_cast<std::ptrdiff_t>(AFirst), AColors.begin(), AColors.end());
}

// --- modifiers --------------------------------------------------------------------------------

void TdxDocCommand::ExecuteTable(TdxDocPropertyContainer& AContainer) const {
  using enum TdxDocCommandType;
  const std::span<const uint8_t> op = FOperand;
  const TdxDocumentModelUnitConverter& units = *AContainer.UnitConverter;
  TdxDocTableInfo* table = AContainer.TableInfo.get();
  TdxDocTableRowInfo* row = AContainer.TableRowInfo.get();
  TdxDocTableCellInfo* cell = AContainer.TableCellInfo.get();
  const bool oldShading = AContainer.Factory->Version() <= 217;
  auto floating = [&]() -> TdxTableFloatingPositionInfo& {
    table->TableProperties.UseFloatingPosition = true;
    return *table->FloatingPosition;
  };
  switch (FType) {
    // Table-wide values.
    case ChangeTableStyle:
      if (table != nullptr && op.size() >= 2) table->TableStyleIndex = DocInt16At(op, 0);
      break;
    case TableDefinition:
      if (table != nullptr) table->TableDefinition = TdxTableDefinitionOperand::FromByteArray(op);
      break;
    case TableBorders80:
      if (table != nullptr && op.size() >= 6 * TdxBorderDescriptor97::Size)
        for (size_t side = 0; side < 6; ++side) {
          const TdxBorderDescriptor97 border = TdxBorderDescriptor97::FromByteArray(op, side * 4);
          if (border.NotUseBorder()) continue;
          TdxBorderInfo info;
          border.ApplyProperties(info, units);
          table->TableProperties.Borders[side] = TdxDocBorderValue::From(info);
        }
      break;
    case TableBorders:
      if (table != nullptr && op.size() >= 6 * TdxBorderDescriptor::Size)
        for (size_t side = 0; side < 6; ++side) {
          TdxBorderInfo info;
          TdxBorderDescriptor::FromByteArray(op, side * 8).ApplyProperties(info, units);
          table->TableProperties.Borders[side] = TdxDocBorderValue::From(info);
        }
      break;
    case PreferredTableWidth:
      if (table != nullptr && op.size() >= 3)
        table->TableProperties.PreferredWidth = TdxWidthUnitOperand::FromByteArray(op).ToModel(units);
      break;
    case WidthIndent:
      if (table != nullptr && op.size() >= 3)
        table->TableProperties.Indent = TdxWidthUnitOperand::FromByteArray(op).ToModel(units);
      break;
    case CellSpacing:
      if (table != nullptr)
        if (auto spacing = TdxCellSpacingOperand::FromByteArray(op))
          table->TableProperties.CellSpacing = spacing->WidthUnit.ToModel(units);
      break;
    case CellMarginDefault:
      if (table != nullptr)
        if (auto margin = TdxCellSpacingOperand::FromByteArray(op)) {
          const TdxDocWidthValue width = margin->WidthUnit.ToModel(units);
          if (margin->CellBorders & DocSideTop) table->TableProperties.CellMargins[0] = width;
          if (margin->CellBorders & DocSideLeft) table->TableProperties.CellMargins[1] = width;
          if (margin->CellBorders & DocSideBottom) table->TableProperties.CellMargins[2] = width;
          if (margin->CellBorders & DocSideRight) table->TableProperties.CellMargins[3] = width;
        }
      break;
    case TableAlignment:
      if (table != nullptr && op.size() >= 2) {
        const int16_t jc = DocInt16At(op, 0);
        table->TableProperties.Alignment = jc == 1   ? TdxRichEditTableRowAlignment::Center
                                           : jc == 2 ? TdxRichEditTableRowAlignment::Right
                                                     : TdxRichEditTableRowAlignment::Left;
      }
      break;
    case TableAutoFit:
      if (table != nullptr)
        table->TableProperties.Layout =
            op[0] != 0 ? TdxRichEditTableLayoutType::Autofit : TdxRichEditTableLayoutType::Fixed;
      break;
    case TableBackgroundColor:
      if (table != nullptr && op.size() >= TdxDocShadingDescriptor::Size)
        table->TableProperties.BackgroundColor = TdxDocShadingDescriptor::FromByteArray(op).BackgroundColor();
      break;
    case TableOverlap:
      if (table != nullptr) table->TableProperties.IsTableOverlap = op[0] == 0;
      break;
    case TableStyleRowBandSize:
      if (table != nullptr) table->TableProperties.RowBandSize = op[0];
      break;
    case TableStyleColBandSize:
      if (table != nullptr) table->TableProperties.ColBandSize = op[0];
      break;
    case TableHorizontalPosition:
      if (table != nullptr && op.size() >= 2) {
        TdxTableFloatingPositionInfo& position = floating();
        position.SetTextWrapping(TdxTextWrapping::Around);
        const int16_t value = DocInt16At(op, 0);
        switch (value) {
          case 0:
            position.SetHorizontalAlign(TdxHorizontalAlignMode::Left);
            break;
          case -4:
            position.SetHorizontalAlign(TdxHorizontalAlignMode::Center);
            break;
          case -8:
            position.SetHorizontalAlign(TdxHorizontalAlignMode::Right);
            break;
          case -12:
            position.SetHorizontalAlign(TdxHorizontalAlignMode::Inside);
            break;
          case -16:
            position.SetHorizontalAlign(TdxHorizontalAlignMode::Outside);
            break;
          default:
            position.SetTableHorizontalPosition(units.TwipsToModelUnits(value));
            break;
        }
      }
      break;
    case TableVerticalPosition:
      if (table != nullptr && op.size() >= 2) {
        TdxTableFloatingPositionInfo& position = floating();
        position.SetTextWrapping(TdxTextWrapping::Around);
        const int16_t value = DocInt16At(op, 0);
        switch (value) {
          case 0:
            position.SetVerticalAlign(TdxVerticalAlignMode::Inline);
            break;
          case -4:
            position.SetVerticalAlign(TdxVerticalAlignMode::Top);
            break;
          case -8:
            position.SetVerticalAlign(TdxVerticalAlignMode::Center);
            break;
          case -12:
            position.SetVerticalAlign(TdxVerticalAlignMode::Bottom);
            break;
          case -16:
            position.SetVerticalAlign(TdxVerticalAlignMode::Inside);
            break;
          case -20:
            position.SetVerticalAlign(TdxVerticalAlignMode::Outside);
            break;
          default:
            position.SetTableVerticalPosition(units.TwipsToModelUnits(value));
            break;
        }
      }
      break;
    case TablePosition:
      if (table != nullptr) {
        const uint8_t code = op[0];
        const int32_t vertical = (code >> 4) & 3;
        TdxTableFloatingPositionInfo& position = floating();
        position.SetTextWrapping(TdxTextWrapping::Around);
        position.SetVerticalAnchor(vertical == 0   ? TdxVerticalAnchorTypes::Margin
                                   : vertical == 2 ? TdxVerticalAnchorTypes::Paragraph
                                                   : TdxVerticalAnchorTypes::Page);
        position.SetHorizontalAnchor(code >= 0x40 && code <= 0x7F   ? TdxHorizontalAnchorTypes::Margin
                                     : code >= 0x80 && code <= 0xBF ? TdxHorizontalAnchorTypes::Page
                                                                    : TdxHorizontalAnchorTypes::Column);
      }
      break;
    case LeftFromText:
      if (table != nullptr && op.size() >= 2)
        floating().SetLeftFromText(units.TwipsToModelUnits(DocInt16At(op, 0)));
      break;
    case TopFromText:
      if (table != nullptr && op.size() >= 2)
        floating().SetTopFromText(units.TwipsToModelUnits(DocInt16At(op, 0)));
      break;
    case RightFromText:
      if (table != nullptr && op.size() >= 2)
        floating().SetRightFromText(units.TwipsToModelUnits(DocInt16At(op, 0)));
      break;
    case BottomFromText:
      if (table != nullptr && op.size() >= 2)
        floating().SetBottomFromText(units.TwipsToModelUnits(DocInt16At(op, 0)));
      break;

    // Row values and the cell-range actions queued for the row end.
    case TableRowHeight:
      if (row != nullptr && op.size() >= 2) {
        const int32_t value = DocInt16At(op, 0);
        const TdxHeightUnitType type = value > 0   ? TdxHeightUnitType::Minimum
                                       : value < 0 ? TdxHeightUnitType::Exact
                                                   : TdxHeightUnitType::Auto;
        row->Height = TdxDocHeightValue{type, units.TwipsToModelUnits(std::abs(value))};
      }
      break;
    case WidthBefore:
      if (row != nullptr && op.size() >= 3) {
        row->WidthBefore = TdxWidthUnitOperand::FromByteArray(op).ToModel(units);
        row->WidthBeforeAssign = true;
      }
      break;
    case WidthAfter:
      if (row != nullptr && op.size() >= 3)
        row->WidthAfter = TdxWidthUnitOperand::FromByteArray(op).ToModel(units);
      break;
    case TableDxaLeft:
      if (row != nullptr && op.size() >= 2) {
        row->RowLeft = units.TwipsToModelUnits(DocInt16At(op, 0));
        row->RowLeftAssigned = true;
      }
      break;
    case TableDxaGapHalf:
      if (row != nullptr && op.size() >= 2 && DocInt16At(op, 0) >= 0) {
        row->RowLeftOffset = units.TwipsToModelUnits(DocInt16At(op, 0));
        row->RowLeftOffsetAssigned = true;
      }
      break;
    case InsertTableCell:
      if (row != nullptr)
        if (auto insert = TdxInsertOperand::FromByteArray(op)) row->InsertActions.push_back(*insert);
      break;
    case TableCellWidth:
      if (row != nullptr)
        if (auto width = TdxColumnWidthOperand::FromByteArray(op)) row->ColumnWidthActions.push_back(*width);
      break;
    case PreferredTableCellWidth:
      if (row != nullptr)
        if (auto width = TdxTableCellWidthOperand::FromByteArray(op))
          row->PreferredCellWidths.push_back(*width);
      break;
    case OverrideCellBorders:
      if (row != nullptr)
        if (auto borders = TdxTableBordersOverrideOperand::FromByteArray(op))
          row->OverrideCellBordersActions.push_back(*borders);
      break;
    case CellMargin:
      if (row != nullptr)
        if (auto margin = TdxCellSpacingOperand::FromByteArray(op))
          row->CellMarginsActions.push_back(*margin);
      break;
    case CellRangeVerticalAlignment:
      if (row != nullptr)
        if (auto alignment = TdxCellRangeVerticalAlignmentOperand::FromByteArray(op))
          row->CellRangeVerticalAlignmentActions.push_back(*alignment);
      break;
    case HideCellMark:
      if (row != nullptr)
        if (auto hide = TdxCellHideMarkOperand::FromByteArray(op)) row->CellHideMarkActions.push_back(*hide);
      break;
    case VerticalMergeTableCells:
      if (row != nullptr && op.size() >= 2) {
        const uint8_t code = op[1];
        row->VerticalMerging.push_back({op[0], code == 1   ? TdxMergingState::Continue
                                               : code == 0 ? TdxMergingState::None
                                                           : TdxMergingState::Restart});
      }
      break;
    case MergeTableCells:
    case SplitTableCells:
      if (row != nullptr && op.size() >= 2)
        row->HorizontalMerging.push_back({op[0], op[1], FType == SplitTableCells});
      break;
    case TopBorderColors:
    case LeftBorderColors:
    case BottomBorderColors:
    case RightBorderColors:
      if (row != nullptr) {
        std::vector<TdxAlphaColor>& target = FType == TopBorderColors      ? row->TopBorders
                                             : FType == LeftBorderColors   ? row->LeftBorders
                                             : FType == BottomBorderColors ? row->BottomBorders
                                                                           : row->RightBorders;
        target.clear();
        for (size_t at = 0; at + 4 <= op.size(); at += 4)
          target.push_back(TdxDocTableBorderColorReference::FromByteArray(op, at).Color());
      }
      break;
    case TableShading:
    case TableShading2:
    case TableShading3:
      if (row != nullptr && oldShading) {
        std::vector<TdxAlphaColor>& target = FType == TableShading    ? row->CellShading1
                                             : FType == TableShading2 ? row->CellShading2
                                                                      : row->CellShading3;
        const std::vector<TdxAlphaColor> colors = ShadingBackgroundColors(op);
        target.insert(target.end(), colors.begin(), colors.end());
      }
      break;
    case DefTableShd80:
      if (row != nullptr && oldShading)
        for (size_t at = 0; at + TdxDocShadingDescriptor80::Size <= op.size();
             at += TdxDocShadingDescriptor80::Size) {
          const TdxDocShadingDescriptor80 shading = TdxDocShadingDescriptor80::FromByteArray(op, at);
          row->DefaultCellsShading.push_back(shading.ShadingPattern() != 0 ? shading.ForeColor()
                                                                           : shading.BackgroundColor());
        }
      break;
    case TablePropertiesException:
      if (row != nullptr) row->TableAutoformatLookSpecifier = TdxTableLookOperand::FromByteArray(op);
      break;

    // Cell colours, by group of 22 cells.
    case DefineTableShadings:
    case DefineTableShadings2nd:
    case DefineTableShadings3rd:
      if (cell != nullptr)
        cell->InsertCellColors(FType == DefineTableShadings      ? 0
                               : FType == DefineTableShadings2nd ? 22
                                                                 : 44,
                               ShadingBackgroundColors(op));
      break;
    default:
      break;
  }
}
