#include "richedit/model/tables/TableMergedProperties.h"

// --- Combined infos -----------------------------------------------------------------------------

TdxCombinedTablePropertiesInfo::TdxCombinedTablePropertiesInfo(const TdxTableProperties& AProperties)
    : Borders(*AProperties.Borders()), CellMargins(AProperties.CellMargins()) {
  TableIndent.CopyFrom(AProperties.TableIndent()->Info());
  FloatingPosition.CopyFrom(AProperties.FloatingPosition()->Info());
  PreferredWidth.CopyFrom(AProperties.PreferredWidth()->Info());
  CellSpacing.CopyFrom(AProperties.CellSpacing()->Info());
  GeneralSettings.CopyFrom(AProperties.GeneralSettings()->Info());
}

void TdxCombinedTablePropertiesInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxCombinedTablePropertiesInfo&>(ASource);
  TableIndent.CopyFrom(source.TableIndent);
  FloatingPosition.CopyFrom(source.FloatingPosition);
  PreferredWidth.CopyFrom(source.PreferredWidth);
  Borders.CopyFrom(source.Borders);
  CellMargins.CopyFrom(source.CellMargins);
  CellSpacing.CopyFrom(source.CellSpacing);
  GeneralSettings.CopyFrom(source.GeneralSettings);
}

TdxCombinedTableRowPropertiesInfo::TdxCombinedTableRowPropertiesInfo(
    const TdxTableRowProperties& AProperties) {
  WidthAfter.CopyFrom(AProperties.WidthAfter()->Info());
  WidthBefore.CopyFrom(AProperties.WidthBefore()->Info());
  CellSpacing.CopyFrom(AProperties.CellSpacing()->Info());
  GeneralSettings.CopyFrom(AProperties.GeneralSettings()->Info());
  Height.CopyFrom(AProperties.Height()->Info());
}

void TdxCombinedTableRowPropertiesInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxCombinedTableRowPropertiesInfo&>(ASource);
  WidthAfter.CopyFrom(source.WidthAfter);
  WidthBefore.CopyFrom(source.WidthBefore);
  CellSpacing.CopyFrom(source.CellSpacing);
  GeneralSettings.CopyFrom(source.GeneralSettings);
  Height.CopyFrom(source.Height);
}

// Margins, width and borders the properties have not made are read as their caches' defaults,
// without making them.
TdxCombinedCellPropertiesInfo::TdxCombinedCellPropertiesInfo(const TdxTableCellProperties& AProperties)
    : CellMargins(AProperties.PeekCellMargins()) {
  PreferredWidth.CopyFrom(AProperties.PreferredWidthInfo());
  if (const TdxTableCellBorders* borders = AProperties.PeekBorders()) {
    Borders.CopyFrom(TdxCombinedCellBordersInfo(*borders));
  } else {
    const TdxBorderInfo& none = AProperties.DefaultBorderInfo();
    for (int32_t i = 0; i < 8; ++i) Borders.MutableBorder(i)->CopyFrom(none);
  }
  GeneralSettings.CopyFrom(AProperties.GeneralSettings()->Info());
}

void TdxCombinedCellPropertiesInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxCombinedCellPropertiesInfo&>(ASource);
  PreferredWidth.CopyFrom(source.PreferredWidth);
  CellMargins.CopyFrom(source.CellMargins);
  Borders.CopyFrom(source.Borders);
  GeneralSettings.CopyFrom(source.GeneralSettings);
}

// --- Merges -------------------------------------------------------------------------------------

void TdxMergedTableProperties::MergeCore(const TdxCombinedTablePropertiesInfo& AInfo,
                                         const TdxTablePropertiesOptions& AOptions) {
  using O = TdxTablePropertiesOptions;
  TdxCombinedTablePropertiesInfo& info = FInfo;
  Take(AOptions, O::MaskUseBottomBorder,
       [&] { info.Borders.BottomBorder().CopyFrom(AInfo.Borders.BottomBorder()); });
  Take(AOptions, O::MaskUseTopBorder, [&] { info.Borders.TopBorder().CopyFrom(AInfo.Borders.TopBorder()); });
  Take(AOptions, O::MaskUseLeftBorder,
       [&] { info.Borders.LeftBorder().CopyFrom(AInfo.Borders.LeftBorder()); });
  Take(AOptions, O::MaskUseRightBorder,
       [&] { info.Borders.RightBorder().CopyFrom(AInfo.Borders.RightBorder()); });
  Take(AOptions, O::MaskUseInsideHorizontalBorder,
       [&] { info.Borders.InsideHorizontalBorder().CopyFrom(AInfo.Borders.InsideHorizontalBorder()); });
  Take(AOptions, O::MaskUseInsideVerticalBorder,
       [&] { info.Borders.InsideVerticalBorder().CopyFrom(AInfo.Borders.InsideVerticalBorder()); });
  Take(AOptions, O::MaskUseLeftMargin, [&] { info.CellMargins.Left().CopyFrom(AInfo.CellMargins.Left()); });
  Take(AOptions, O::MaskUseRightMargin,
       [&] { info.CellMargins.Right().CopyFrom(AInfo.CellMargins.Right()); });
  Take(AOptions, O::MaskUseTopMargin, [&] { info.CellMargins.Top().CopyFrom(AInfo.CellMargins.Top()); });
  Take(AOptions, O::MaskUseBottomMargin,
       [&] { info.CellMargins.Bottom().CopyFrom(AInfo.CellMargins.Bottom()); });
  Take(AOptions, O::MaskUseCellSpacing, [&] { info.CellSpacing.CopyFrom(AInfo.CellSpacing); });
  Take(AOptions, O::MaskUseFloatingPosition, [&] { info.FloatingPosition.CopyFrom(AInfo.FloatingPosition); });
  TdxTableGeneralSettingsInfo& settings = info.GeneralSettings;
  const TdxTableGeneralSettingsInfo& source = AInfo.GeneralSettings;
  Take(AOptions, O::MaskUseIsTableOverlap, [&] { settings.SetIsTableOverlap(source.IsTableOverlap()); });
  Take(AOptions, O::MaskUseTableLayout, [&] { settings.SetTableLayout(source.TableLayout()); });
  Take(AOptions, O::MaskUseTableLook, [&] { settings.SetTableLook(source.TableLook()); });
  Take(AOptions, O::MaskUseTableStyleColBandSize,
       [&] { settings.SetTableStyleColBandSize(source.TableStyleColBandSize()); });
  Take(AOptions, O::MaskUseTableStyleRowBandSize,
       [&] { settings.SetTableStyleRowBandSize(source.TableStyleRowBandSize()); });
  Take(AOptions, O::MaskUseTableIndent, [&] { info.TableIndent.CopyFrom(AInfo.TableIndent); });
  Take(AOptions, O::MaskUsePreferredWidth, [&] { info.PreferredWidth.CopyFrom(AInfo.PreferredWidth); });
}

void TdxMergedTableRowProperties::MergeCore(const TdxCombinedTableRowPropertiesInfo& AInfo,
                                            const TdxTableRowPropertiesOptions& AOptions) {
  using O = TdxTableRowPropertiesOptions;
  TdxCombinedTableRowPropertiesInfo& info = FInfo;
  Take(AOptions, O::MaskUseCellSpacing, [&] { info.CellSpacing.CopyFrom(AInfo.CellSpacing); });
  Take(AOptions, O::MaskUseHeight, [&] { info.Height.CopyFrom(AInfo.Height); });
  Take(AOptions, O::MaskUseWidthBefore, [&] { info.WidthBefore.CopyFrom(AInfo.WidthBefore); });
  Take(AOptions, O::MaskUseWidthAfter, [&] { info.WidthAfter.CopyFrom(AInfo.WidthAfter); });
  TdxTableRowGeneralSettingsInfo& settings = info.GeneralSettings;
  const TdxTableRowGeneralSettingsInfo& source = AInfo.GeneralSettings;
  Take(AOptions, O::MaskUseCantSplit, [&] { settings.SetCantSplit(source.CantSplit()); });
  Take(AOptions, O::MaskUseGridAfter, [&] { settings.SetGridAfter(source.GridAfter()); });
  Take(AOptions, O::MaskUseGridBefore, [&] { settings.SetGridBefore(source.GridBefore()); });
  Take(AOptions, O::MaskUseHeader, [&] { settings.SetHeader(source.Header()); });
  Take(AOptions, O::MaskUseHideCellMark, [&] { settings.SetHideCellMark(source.HideCellMark()); });
  Take(AOptions, O::MaskUseTableRowAlignment,
       [&] { settings.SetTableRowAlignment(source.TableRowAlignment()); });
}

void TdxMergedTableCellProperties::MergeCore(const TdxCombinedCellPropertiesInfo& AInfo,
                                             const TdxTableCellPropertiesOptions& AOptions) {
  using O = TdxTableCellPropertiesOptions;
  TdxCombinedCellPropertiesInfo& info = FInfo;
  // Index order of the owning border snapshot: bottom, left, right, top, inside h, inside v, diagonals.
  auto border = [&](int32_t AIndex, const TdxBorderInfo& ASource) {
    info.Borders.MutableBorder(AIndex)->CopyFrom(ASource);
  };
  Take(AOptions, O::MaskUseBottomBorder, [&] { border(0, AInfo.Borders.BottomBorder()); });
  Take(AOptions, O::MaskUseTopBorder, [&] { border(3, AInfo.Borders.TopBorder()); });
  Take(AOptions, O::MaskUseLeftBorder, [&] { border(1, AInfo.Borders.LeftBorder()); });
  Take(AOptions, O::MaskUseRightBorder, [&] { border(2, AInfo.Borders.RightBorder()); });
  Take(AOptions, O::MaskUseInsideHorizontalBorder,
       [&] { border(4, AInfo.Borders.InsideHorizontalBorder()); });
  Take(AOptions, O::MaskUseInsideVerticalBorder, [&] { border(5, AInfo.Borders.InsideVerticalBorder()); });
  Take(AOptions, O::MaskUseTopLeftDiagonalBorder, [&] { border(6, AInfo.Borders.TopLeftDiagonalBorder()); });
  Take(AOptions, O::MaskUseTopRightDiagonalBorder,
       [&] { border(7, AInfo.Borders.TopRightDiagonalBorder()); });
  Take(AOptions, O::MaskUseTopMargin, [&] { info.CellMargins.Top().CopyFrom(AInfo.CellMargins.Top()); });
  Take(AOptions, O::MaskUseLeftMargin, [&] { info.CellMargins.Left().CopyFrom(AInfo.CellMargins.Left()); });
  Take(AOptions, O::MaskUseRightMargin,
       [&] { info.CellMargins.Right().CopyFrom(AInfo.CellMargins.Right()); });
  Take(AOptions, O::MaskUseBottomMargin,
       [&] { info.CellMargins.Bottom().CopyFrom(AInfo.CellMargins.Bottom()); });
  TdxTableCellGeneralSettingsInfo& settings = info.GeneralSettings;
  const TdxTableCellGeneralSettingsInfo& source = AInfo.GeneralSettings;
  Take(AOptions, O::MaskUseBackgroundColor, [&] { settings.SetBackgroundColor(source.BackgroundColor()); });
  Take(AOptions, O::MaskUseCellConditionalFormatting,
       [&] { settings.SetCellConditionalFormatting(source.CellConditionalFormatting()); });
  Take(AOptions, O::MaskUseFitText, [&] { settings.SetFitText(source.FitText()); });
  Take(AOptions, O::MaskUseHideCellMark, [&] { settings.SetHideCellMark(source.HideCellMark()); });
  Take(AOptions, O::MaskUseNoWrap, [&] { settings.SetNoWrap(source.NoWrap()); });
  Take(AOptions, O::MaskUseTextDirection, [&] { settings.SetTextDirection(source.TextDirection()); });
  Take(AOptions, O::MaskUseVerticalAlignment,
       [&] { settings.SetVerticalAlignment(source.VerticalAlignment()); });
  Take(AOptions, O::MaskUsePreferredWidth, [&] { info.PreferredWidth.CopyFrom(AInfo.PreferredWidth); });
}
