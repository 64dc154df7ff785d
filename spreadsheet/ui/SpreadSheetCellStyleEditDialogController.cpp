#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogController.h"

#include "platform/core/TryFinally.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"

// --- TdxSpreadSheetCellStyleEditDialogCustomController -------------------------------------------

TdxSpreadSheetCellStyleEditDialogCustomController::TdxSpreadSheetCellStyleEditDialogCustomController() {
  using C = TdxSpreadSheetCellStyleEditDialogCapability;
  FCapabilities = {C::csecNumber, C::csecAlignment, C::csecFont,
                   C::csecBorder, C::csecFill,      C::csecProtection};
}

void TdxSpreadSheetCellStyleEditDialogCustomController::FormatFocusedCellValue(
    const String& /*AFormatCode*/, TdxSpreadSheetNumberFormatResult& AResult) {
  AResult.Reset();
}

TdxSpreadSheetFontHandle* TdxSpreadSheetCellStyleEditDialogCustomController::DefaultFont() {
  return GetCellStyles().DefaultStyle()->Font();
}

TdxSpreadSheetPredefinedFormats& TdxSpreadSheetCellStyleEditDialogCustomController::PredefinedFormats() {
  return GetCellStyles().Formats().PredefinedFormats();
}

// --- TdxSpreadSheetCellStyleEditDialogSingleStyleController --------------------------------------

TdxSpreadSheetCellStyleEditDialogSingleStyleController::
    TdxSpreadSheetCellStyleEditDialogSingleStyleController(TdxSpreadSheetCellStyles& ACellStyles,
                                                           TdxSpreadSheetCellStyle& AStyle)
    : FCellStyles(ACellStyles), FStyle(AStyle) {
  using C = TdxSpreadSheetCellStyleEditDialogCapability;
  FCapabilities = {C::csecNumber, C::csecFont, C::csecBorder, C::csecFill};
}

void TdxSpreadSheetCellStyleEditDialogSingleStyleController::EnumCellStyles(
    const TdxSpreadSheetCellStyleEnumProcRef& AProc, bool /*AEnumDefaultStyles*/) {
  // Row 0 and column 0 of the empty area: each side of the style lies on an outer edge.
  AProc(FStyle, 0, 0, TRect{0, 0, 0, 0});
}

// --- TdxSpreadSheetFormatCellsDialogController ---------------------------------------------------

TdxSpreadSheetFormatCellsDialogController::TdxSpreadSheetFormatCellsDialogController(
    TdxSpreadSheetTableView& ASheet)
    : FSheet(ASheet) {
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  if (selection.Count() < 2) {
    FAreas.push_back(selection.Area());
  } else {
    for (int32_t i = 0; i < selection.Count(); ++i) FAreas.push_back(selection.Items(i));
  }
  if (ASheet.OptionsProtection().Protected())
    FCapabilities.Exclude(TdxSpreadSheetCellStyleEditDialogCapability::csecProtection);
}

TdxSpreadSheetFormatCellsDialogController::~TdxSpreadSheetFormatCellsDialogController() {
  // A save pass left open by its caller still closes its undo step and update.
  while (FSavingLevel > 0) EndSaving();
}

TdxSpreadSheetCellStyles& TdxSpreadSheetFormatCellsDialogController::GetCellStyles() {
  return FSheet.SpreadSheet()->CellStyles();
}

void TdxSpreadSheetFormatCellsDialogController::EnumCellStyles(
    const TdxSpreadSheetCellStyleEnumProcRef& AProc, bool AEnumDefaultStyles) {
  TdxSpreadSheetTableViewEnumCellStylesHelper helper(&FSheet);
  helper.SetEnumDefaultStyles(AEnumDefaultStyles);
  for (const TRect& area : FAreas) helper.ProcessArea(area, AProc);
}

void TdxSpreadSheetFormatCellsDialogController::FormatFocusedCellValue(
    const String& AFormatCode, TdxSpreadSheetNumberFormatResult& AResult) {
  AResult.Reset();
  const TdxSpreadSheetNumberFormat format(AFormatCode, PredefinedFormats().GetIDByFormatCode(AFormatCode));
  const TdxSpreadSheetTableViewSelection& selection = FSheet.Selection();
  if (TdxSpreadSheetCell* cell = FSheet.GetCell(selection.FocusedRow(), selection.FocusedColumn()))
    format.Format(cell->AsVariant(), cell->DataType(), AResult, FSheet.GetFormatSettings());
  else
    format.Format(platform::Variant(), TdxSpreadSheetCellDataType::cdtBlank, AResult,
                  FSheet.GetFormatSettings());
}

bool TdxSpreadSheetFormatCellsDialogController::HasMultipleCellsAreaAtHorz() {
  for (const TRect& area : FAreas)
    if (area.Right > area.Left) return true;
  return false;
}

bool TdxSpreadSheetFormatCellsDialogController::HasMultipleCellsAreaAtVert() {
  for (const TRect& area : FAreas)
    if (area.Bottom > area.Top) return true;
  return false;
}

bool TdxSpreadSheetFormatCellsDialogController::CanMergeAreas() {
  return !FSheet.OptionsProtection().Protected();
}

TcxCheckBoxState TdxSpreadSheetFormatCellsDialogController::GetMergeAreasInfo() {
  bool merged = false;
  bool partial = false;
  for (const TRect& area : FAreas) {
    for (TdxSpreadSheetMergedCell* cell = FSheet.MergedCells().Last();
         cell != nullptr && !(merged && partial); cell = cell->Prev()) {
      if (!cell->Intersects(area)) continue;
      merged = true;
      if (!(cell->Area() == area)) partial = true;
    }
  }
  if (merged && partial) return TcxCheckBoxState::cbsGrayed;
  return merged ? TcxCheckBoxState::cbsChecked : TcxCheckBoxState::cbsUnchecked;
}

void TdxSpreadSheetFormatCellsDialogController::MergeAreas() {
  UnmergeAreas();
  for (const TRect& area : FAreas) FSheet.MergedCells().Add(area);
}

void TdxSpreadSheetFormatCellsDialogController::UnmergeAreas() {
  for (const TRect& area : FAreas) FSheet.MergedCells().DeleteItemsInArea(area, true);
}

void TdxSpreadSheetFormatCellsDialogController::BeginSaving() {
  FSheet.SpreadSheet()->History().BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryFormatCellAction>);
  FSheet.BeginUpdate();
  ++FSavingLevel;
}

void TdxSpreadSheetFormatCellsDialogController::EndSaving() {
  if (FSavingLevel == 0) return;
  --FSavingLevel;
  platform::TryFinally([&] { FSheet.Pack(); },
                       [&] {
                         platform::TryFinally([&] { FSheet.EndUpdate(); },
                                              [&] { FSheet.SpreadSheet()->History().EndAction(); });
                       });
}

void TdxSpreadSheetFormatCellsDialogController::PrepareToSave() {
  TdxSpreadSheetTableViewEnumCellStylesHelper helper(&FSheet);
  for (const TRect& area : FAreas) helper.PrepareToSave(area);
}

// --- TdxSpreadSheetCellStylesHelper --------------------------------------------------------------

void TdxSpreadSheetCellStylesHelper::Process(TdxSpreadSheetTableView& ASheet,
                                             const TdxSpreadSheetCellStyleEnumProcRef& AProc) {
  ASheet.BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxSpreadSheetFormatCellsDialogController controller(ASheet);
        TdxSpreadSheetHistory& history = ASheet.SpreadSheet()->History();
        history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryFormatCellAction>);
        platform::TryFinally(
            [&] {
              controller.PrepareToSave();
              controller.EnumCellStyles(AProc, false);
              ASheet.Pack();
            },
            [&] { history.EndAction(); });
      },
      [&] { ASheet.EndUpdate(); });
}

void TdxSpreadSheetCellStylesHelper::SaveBorder(TdxSpreadSheetTableView& ASheet, bool AOutline) {
  using BS = TdxSpreadSheetCellBorderStyle;
  Process(ASheet, [&](TdxSpreadSheetCellStyle& AStyle, int32_t ARow, int32_t AColumn, const TRect& AArea) {
    AStyle.BeginUpdate();
    platform::TryFinally(
        [&] {
          if (!AOutline) {
            for (TcxBorder side : dxAllBorders) AStyle.GetBorder(side).SetStyle(BS::sscbsDefault);
            return;
          }
          const bool edges[4] = {AColumn == AArea.Left, ARow == AArea.Top, AColumn == AArea.Right,
                                 ARow == AArea.Bottom};
          for (TcxBorder side : dxAllBorders) {
            TdxSpreadSheetCellBorder& border = AStyle.GetBorder(side);
            border.SetStyle(edges[static_cast<size_t>(side)] ? BS::sscbsThin : BS::sscbsDefault);
            border.SetColor(clDefault);
          }
        },
        [&] { AStyle.EndUpdate(); });
  });
}

void TdxSpreadSheetCellStylesHelper::SaveFontStyle(TdxSpreadSheetTableView& ASheet, TFontStyle AStyle) {
  const bool remove = ASheet.GetFocusedCellStyle().Font().Style().Contains(AStyle);
  Process(ASheet, [&](TdxSpreadSheetCellStyle& ACellStyle, int32_t, int32_t, const TRect&) {
    TFontStyles styles = ACellStyle.Font().Style();
    if (remove)
      styles.Exclude(AStyle);
    else
      styles.Include(AStyle);
    ACellStyle.Font().SetStyle(styles);
  });
}

void TdxSpreadSheetCellStylesHelper::SaveNumberFormat(TdxSpreadSheetTableView& ASheet, int32_t AFormat) {
  static constexpr int32_t kBuiltInFormats[] = {-1, 2, 18, 14, 5, 9, 11};
  if (AFormat < 0 || AFormat > 6) return;
  Process(ASheet, [&](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) {
    if (AFormat == 0)
      AStyle.DataFormat().SetFormatCode(u"GENERAL");
    else
      AStyle.DataFormat().SetFormatCodeID(kBuiltInFormats[AFormat]);
  });
}
