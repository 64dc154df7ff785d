#include "richedit/api/NativeTableProperties.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "richedit/api/ApiErrors.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TablePropertiesOptions.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using TTableOption = TdxRichEditUsedTableFormattingOption;
using TCellOption = TdxRichEditUsedTableCellFormattingOption;

constexpr int32_t TableModelMasks[] = {
    TdxTablePropertiesOptions::MaskUseLeftMargin,
    TdxTablePropertiesOptions::MaskUseRightMargin,
    TdxTablePropertiesOptions::MaskUseTopMargin,
    TdxTablePropertiesOptions::MaskUseBottomMargin,
    TdxTablePropertiesOptions::MaskUseCellSpacing,
    TdxTablePropertiesOptions::MaskUseTableIndent,
    TdxTablePropertiesOptions::MaskUseTableLayout,
    TdxTablePropertiesOptions::MaskUseTableLook,
    TdxTablePropertiesOptions::MaskUsePreferredWidth,
    TdxTablePropertiesOptions::MaskUseTableStyleColBandSize,
    TdxTablePropertiesOptions::MaskUseTableStyleRowBandSize,
    TdxTablePropertiesOptions::MaskUseLeftBorder,
    TdxTablePropertiesOptions::MaskUseRightBorder,
    TdxTablePropertiesOptions::MaskUseTopBorder,
    TdxTablePropertiesOptions::MaskUseBottomBorder,
    TdxTablePropertiesOptions::MaskUseInsideHorizontalBorder,
    TdxTablePropertiesOptions::MaskUseInsideVerticalBorder,
    TdxTablePropertiesOptions::MaskUseBackgroundColor,
    TdxTablePropertiesOptions::MaskUseTableAlignment,
    TdxTablePropertiesOptions::MaskUseBorders,
};

constexpr int32_t CellModelMasks[] = {
    TdxTableCellPropertiesOptions::MaskUsePreferredWidth,
    TdxTableCellPropertiesOptions::MaskUseNoWrap,
    TdxTableCellPropertiesOptions::MaskUseLeftMargin,
    TdxTableCellPropertiesOptions::MaskUseRightMargin,
    TdxTableCellPropertiesOptions::MaskUseTopMargin,
    TdxTableCellPropertiesOptions::MaskUseBottomMargin,
    TdxTableCellPropertiesOptions::MaskUseVerticalAlignment,
    TdxTableCellPropertiesOptions::MaskUseLeftBorder,
    TdxTableCellPropertiesOptions::MaskUseRightBorder,
    TdxTableCellPropertiesOptions::MaskUseTopBorder,
    TdxTableCellPropertiesOptions::MaskUseBottomBorder,
    TdxTableCellPropertiesOptions::MaskUseInsideHorizontalBorder,
    TdxTableCellPropertiesOptions::MaskUseInsideVerticalBorder,
    TdxTableCellPropertiesOptions::MaskUseTopLeftDiagonalBorder,
    TdxTableCellPropertiesOptions::MaskUseTopRightDiagonalBorder,
    TdxTableCellPropertiesOptions::MaskUseBackgroundColor,
};

template <size_t N>
int32_t ToModelMask(uint32_t AOptions, const int32_t (&AMasks)[N]) {
  int32_t result = 0;
  for (size_t i = 0; i < N; ++i)
    if ((AOptions & (1u << i)) != 0) result |= AMasks[i];
  return result;
}

int32_t TableMask(TTableOption AOption) { return TableModelMasks[static_cast<size_t>(AOption)]; }
int32_t CellMask(TCellOption AOption) { return CellModelMasks[static_cast<size_t>(AOption)]; }

}  // namespace

int32_t TableOptionsToModelMask(TdxRichEditUsedTableFormattingOptions AOptions) {
  return ToModelMask(AOptions, TableModelMasks);
}

int32_t TableCellOptionsToModelMask(TdxRichEditUsedTableCellFormattingOptions AOptions) {
  return ToModelMask(AOptions, CellModelMasks);
}

// Borders

TdxRichEditTableBorderLineStyle TdxNativeStyleBorder::LineStyle() const {
  const TdxBorderLineStyle style = FBorder->Style();
  // The art borders have no API value: they read as a single line.
  if (static_cast<int32_t>(style) > static_cast<int32_t>(TdxRichEditTableBorderLineStyle::Inset))
    return TdxRichEditTableBorderLineStyle::Single;
  return static_cast<TdxRichEditTableBorderLineStyle>(style);
}

void TdxNativeStyleBorder::SetLineStyle(TdxRichEditTableBorderLineStyle AValue) {
  FBorder->SetStyle(static_cast<TdxBorderLineStyle>(AValue));
}

float TdxNativeStyleBorder::LineThickness() const {
  return FDocument->ModelUnitsToPointsF(static_cast<float>(FBorder->Width()));
}

void TdxNativeStyleBorder::SetLineThickness(float AValue) {
  FBorder->SetWidth(static_cast<int32_t>(platform::RoundHalfEven(FDocument->PointsToModelUnitsF(AValue))));
}

const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableBorders::Cached(
    int32_t AIndex, TdxBorderBase* ABorder) const {
  if (!FItems[AIndex]) FItems[AIndex] = std::make_shared<TdxNativeStyleBorder>(FDocument, ABorder);
  return FItems[AIndex];
}

const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableBorders::Bottom() const {
  return Cached(0, FBorders->BottomBorder());
}
const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableBorders::InsideHorizontalBorder() const {
  return Cached(1, FBorders->InsideHorizontalBorder());
}
const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableBorders::InsideVerticalBorder() const {
  return Cached(2, FBorders->InsideVerticalBorder());
}
const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableBorders::Left() const {
  return Cached(3, FBorders->LeftBorder());
}
const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableBorders::Right() const {
  return Cached(4, FBorders->RightBorder());
}
const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableBorders::Top() const {
  return Cached(5, FBorders->TopBorder());
}

const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableCellBorders::Cached(
    int32_t AIndex, TdxBorderBase* ABorder) const {
  if (!FItems[AIndex]) FItems[AIndex] = std::make_shared<TdxNativeStyleBorder>(FDocument, ABorder);
  return FItems[AIndex];
}

const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableCellBorders::Bottom() const {
  return Cached(0, FBorders->BottomBorder());
}
const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableCellBorders::Left() const {
  return Cached(1, FBorders->LeftBorder());
}
const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableCellBorders::Right() const {
  return Cached(2, FBorders->RightBorder());
}
const std::shared_ptr<TdxNativeStyleBorder>& TdxNativeStyleTableCellBorders::Top() const {
  return Cached(3, FBorders->TopBorder());
}

// Table properties

std::optional<float> TdxNativeStyleTableProperties::Padding(TTableOption AOption,
                                                            TdxMarginUnitBase* AMargin) const {
  if (!FProperties->GetUse(TableMask(AOption))) return std::nullopt;
  return FDocument->ModelUnitsToUnits(AMargin->Value());
}

void TdxNativeStyleTableProperties::SetPadding(TTableOption AOption, TdxMarginUnitBase* AMargin,
                                               std::optional<float> AValue) {
  if (!AValue) {
    Reset(TableOptionMask(AOption));
    return;
  }
  const int32_t value = FDocument->UnitsToModelUnits(*AValue);
  // The unit and the value make one undo step.
  FDocument->DocumentModel()->RunInUpdate([&] {
    AMargin->SetType(TdxWidthUnitType::ModelUnits);
    AMargin->SetValue(value);
  });
}

std::optional<float> TdxNativeStyleTableProperties::BottomPadding() const {
  return Padding(TTableOption::UseBottomPadding, FProperties->CellMargins()->Bottom());
}
void TdxNativeStyleTableProperties::SetBottomPadding(std::optional<float> AValue) {
  SetPadding(TTableOption::UseBottomPadding, FProperties->CellMargins()->Bottom(), AValue);
}
std::optional<float> TdxNativeStyleTableProperties::LeftPadding() const {
  return Padding(TTableOption::UseLeftPadding, FProperties->CellMargins()->Left());
}
void TdxNativeStyleTableProperties::SetLeftPadding(std::optional<float> AValue) {
  SetPadding(TTableOption::UseLeftPadding, FProperties->CellMargins()->Left(), AValue);
}
std::optional<float> TdxNativeStyleTableProperties::RightPadding() const {
  return Padding(TTableOption::UseRightPadding, FProperties->CellMargins()->Right());
}
void TdxNativeStyleTableProperties::SetRightPadding(std::optional<float> AValue) {
  SetPadding(TTableOption::UseRightPadding, FProperties->CellMargins()->Right(), AValue);
}
std::optional<float> TdxNativeStyleTableProperties::TopPadding() const {
  return Padding(TTableOption::UseTopPadding, FProperties->CellMargins()->Top());
}
void TdxNativeStyleTableProperties::SetTopPadding(std::optional<float> AValue) {
  SetPadding(TTableOption::UseTopPadding, FProperties->CellMargins()->Top(), AValue);
}

std::optional<TdxRichEditTableRowAlignment> TdxNativeStyleTableProperties::TableAlignment() const {
  if (!FProperties->GetUse(TableMask(TTableOption::UseTableAlignment))) return std::nullopt;
  return FProperties->TableAlignment();
}
void TdxNativeStyleTableProperties::SetTableAlignment(std::optional<TdxRichEditTableRowAlignment> AValue) {
  if (!AValue) return Reset(TableOptionMask(TTableOption::UseTableAlignment));
  FProperties->SetTableAlignment(*AValue);
}

std::optional<TdxAlphaColor> TdxNativeStyleTableProperties::TableBackgroundColor() const {
  if (!FProperties->GetUse(TableMask(TTableOption::UseBackgroundColor))) return std::nullopt;
  return FProperties->BackgroundColor();
}
void TdxNativeStyleTableProperties::SetTableBackgroundColor(std::optional<TdxAlphaColor> AValue) {
  if (!AValue) return Reset(TableOptionMask(TTableOption::UseBackgroundColor));
  FProperties->SetBackgroundColor(*AValue);
}

std::optional<float> TdxNativeStyleTableProperties::TableCellSpacing() const {
  if (!FProperties->GetUse(TableMask(TTableOption::UseCellSpacing))) return std::nullopt;
  return FDocument->ModelUnitsToUnits(FProperties->CellSpacing()->Value());
}
void TdxNativeStyleTableProperties::SetTableCellSpacing(std::optional<float> AValue) {
  if (!AValue) return Reset(TableOptionMask(TTableOption::UseCellSpacing));
  FProperties->CellSpacing()->SetValue(FDocument->UnitsToModelUnits(*AValue));
}

std::optional<TdxRichEditTableLayoutType> TdxNativeStyleTableProperties::TableLayout() const {
  if (!FProperties->GetUse(TableMask(TTableOption::UseTableLayout))) return std::nullopt;
  return FProperties->TableLayout();
}
void TdxNativeStyleTableProperties::SetTableLayout(std::optional<TdxRichEditTableLayoutType> AValue) {
  if (!AValue) return Reset(TableOptionMask(TTableOption::UseTableLayout));
  FProperties->SetTableLayout(*AValue);
}

const std::shared_ptr<TdxNativeStyleTableBorders>& TdxNativeStyleTableProperties::TableBorders() const {
  if (!FBorders) FBorders = std::make_shared<TdxNativeStyleTableBorders>(FDocument, FProperties->Borders());
  return FBorders;
}

void TdxNativeStyleTableProperties::Reset() { FProperties->ResetAllUse(); }

void TdxNativeStyleTableProperties::Reset(TdxRichEditUsedTableFormattingOptions AOptions) {
  const int32_t mask = TableOptionsToModelMask(AOptions);
  if (mask != 0 && (FProperties->UseValue() & mask) != 0) FProperties->ResetUse(mask);
}

void TdxNativeDefaultTableProperties::Reset() { RaiseCantResetDefaultProperties(); }
void TdxNativeDefaultTableProperties::Reset(TdxRichEditUsedTableFormattingOptions) {
  RaiseCantResetDefaultProperties();
}

// Cell properties

bool TdxNativeStyleTableCellProperties::Uses(TCellOption AOption) const {
  return FProperties->GetUse(CellMask(AOption));
}

std::optional<float> TdxNativeStyleTableCellProperties::Padding(TCellOption AOption,
                                                                TdxMarginUnitBase* AMargin) const {
  if (!Uses(AOption)) return std::nullopt;
  return FDocument->ModelUnitsToUnits(AMargin->Value());
}

void TdxNativeStyleTableCellProperties::SetPadding(TCellOption AOption, TdxMarginUnitBase* AMargin,
                                                   std::optional<float> AValue) {
  if (!AValue) {
    Reset(TableCellOptionMask(AOption));
    return;
  }
  const int32_t value = FDocument->UnitsToModelUnits(*AValue);
  FDocument->DocumentModel()->RunInUpdate([&] {
    AMargin->SetType(TdxWidthUnitType::ModelUnits);
    AMargin->SetValue(value);
  });
}

std::optional<TdxAlphaColor> TdxNativeStyleTableCellProperties::CellBackgroundColor() const {
  if (!Uses(TCellOption::UseBackgroundColor)) return std::nullopt;
  return FProperties->BackgroundColor();
}
void TdxNativeStyleTableCellProperties::SetCellBackgroundColor(std::optional<TdxAlphaColor> AValue) {
  if (!AValue) return Reset(TableCellOptionMask(TCellOption::UseBackgroundColor));
  FProperties->SetBackgroundColor(*AValue);
}

std::optional<float> TdxNativeStyleTableCellProperties::CellBottomPadding() const {
  return Padding(TCellOption::UseBottomPadding, FProperties->CellMargins()->Bottom());
}
void TdxNativeStyleTableCellProperties::SetCellBottomPadding(std::optional<float> AValue) {
  SetPadding(TCellOption::UseBottomPadding, FProperties->CellMargins()->Bottom(), AValue);
}
std::optional<float> TdxNativeStyleTableCellProperties::CellLeftPadding() const {
  return Padding(TCellOption::UseLeftPadding, FProperties->CellMargins()->Left());
}
void TdxNativeStyleTableCellProperties::SetCellLeftPadding(std::optional<float> AValue) {
  SetPadding(TCellOption::UseLeftPadding, FProperties->CellMargins()->Left(), AValue);
}
std::optional<float> TdxNativeStyleTableCellProperties::CellRightPadding() const {
  return Padding(TCellOption::UseRightPadding, FProperties->CellMargins()->Right());
}
void TdxNativeStyleTableCellProperties::SetCellRightPadding(std::optional<float> AValue) {
  SetPadding(TCellOption::UseRightPadding, FProperties->CellMargins()->Right(), AValue);
}
std::optional<float> TdxNativeStyleTableCellProperties::CellTopPadding() const {
  return Padding(TCellOption::UseTopPadding, FProperties->CellMargins()->Top());
}
void TdxNativeStyleTableCellProperties::SetCellTopPadding(std::optional<float> AValue) {
  SetPadding(TCellOption::UseTopPadding, FProperties->CellMargins()->Top(), AValue);
}

std::optional<bool> TdxNativeStyleTableCellProperties::NoWrap() const {
  if (!Uses(TCellOption::UseNoWrap)) return std::nullopt;
  return FProperties->NoWrap();
}
void TdxNativeStyleTableCellProperties::SetNoWrap(std::optional<bool> AValue) {
  if (!AValue) return Reset(TableCellOptionMask(TCellOption::UseNoWrap));
  FProperties->SetNoWrap(*AValue);
}

TdxRichEditTableCellVerticalAlignment ApiCellVerticalAlignment(TdxVerticalAlignment AValue) {
  switch (AValue) {
    case TdxVerticalAlignment::Center:
      return TdxRichEditTableCellVerticalAlignment::Center;
    case TdxVerticalAlignment::Bottom:
      return TdxRichEditTableCellVerticalAlignment::Bottom;
    case TdxVerticalAlignment::Top:
    case TdxVerticalAlignment::Both:
      break;
  }
  return TdxRichEditTableCellVerticalAlignment::Top;
}

TdxVerticalAlignment ModelCellVerticalAlignment(TdxRichEditTableCellVerticalAlignment AValue) {
  switch (AValue) {
    case TdxRichEditTableCellVerticalAlignment::Center:
      return TdxVerticalAlignment::Center;
    case TdxRichEditTableCellVerticalAlignment::Bottom:
      return TdxVerticalAlignment::Bottom;
    case TdxRichEditTableCellVerticalAlignment::Top:
      break;
  }
  return TdxVerticalAlignment::Top;
}

std::optional<TdxRichEditTableCellVerticalAlignment> TdxNativeStyleTableCellProperties::VerticalAlignment()
    const {
  if (!Uses(TCellOption::UseVerticalAlignment)) return std::nullopt;
  return ApiCellVerticalAlignment(FProperties->VerticalAlignment());
}

void TdxNativeStyleTableCellProperties::SetVerticalAlignment(
    std::optional<TdxRichEditTableCellVerticalAlignment> AValue) {
  if (!AValue) return Reset(TableCellOptionMask(TCellOption::UseVerticalAlignment));
  FProperties->SetVerticalAlignment(ModelCellVerticalAlignment(*AValue));
}

const std::shared_ptr<TdxNativeStyleTableCellBorders>& TdxNativeStyleTableCellProperties::TableCellBorders()
    const {
  if (!FBorders)
    FBorders = std::make_shared<TdxNativeStyleTableCellBorders>(FDocument, FProperties->Borders());
  return FBorders;
}

void TdxNativeStyleTableCellProperties::Reset() { FProperties->ResetAllUse(); }

void TdxNativeStyleTableCellProperties::Reset(TdxRichEditUsedTableCellFormattingOptions AOptions) {
  const int32_t mask = TableCellOptionsToModelMask(AOptions);
  if (mask != 0 && (FProperties->UseValue() & mask) != 0) FProperties->ResetUse(mask);
}
