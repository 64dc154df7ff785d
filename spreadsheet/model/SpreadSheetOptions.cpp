#include "spreadsheet/model/SpreadSheetOptions.h"

#include <algorithm>

#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetHistory.h"

// --- TdxSpreadSheetOptionsBehavior --------------------------------------------------------

void TdxSpreadSheetOptionsBehavior::Assign(const TdxSpreadSheetOptionsBehavior& ASource) {
  AutomaticCalculation = ASource.AutomaticCalculation;
  Deleting = ASource.Deleting;
  DragFilling = ASource.DragFilling;
  DragMoving = ASource.DragMoving;
  Editing = ASource.Editing;
  EnterKeyNavigation = ASource.EnterKeyNavigation;
  Formatting = ASource.Formatting;
  FormulaAutoComplete = ASource.FormulaAutoComplete;
  FormulaAutoCompleteShowHint = ASource.FormulaAutoCompleteShowHint;
  SetHistory(ASource.History());
  SetHistoryMaxActionCount(ASource.HistoryMaxActionCount());
  Inserting = ASource.Inserting;
  IterativeCalculation = ASource.IterativeCalculation;
  SetIterativeCalculationMaxCount(ASource.IterativeCalculationMaxCount());
}

void TdxSpreadSheetOptionsBehavior::SetHistory(bool AValue) {
  if (AValue == FHistory) return;
  FHistory = AValue;
  if (FSpreadSheet != nullptr) FSpreadSheet->History().Clear();
}

int32_t TdxSpreadSheetOptionsBehavior::HistoryMaxActionCount() const {
  return FSpreadSheet != nullptr ? FSpreadSheet->History().MaxActionCount() : 0;
}

void TdxSpreadSheetOptionsBehavior::SetHistoryMaxActionCount(int32_t AValue) {
  if (FSpreadSheet != nullptr) FSpreadSheet->History().SetMaxActionCount(AValue);
}

bool TdxSpreadSheetOptionsBehavior::Protected() const {
  return FSpreadSheet != nullptr && FSpreadSheet->OptionsProtection().Protected();
}

void TdxSpreadSheetOptionsBehavior::SetProtected(bool AValue) {
  if (FSpreadSheet == nullptr) return;
  // One change report, one undo step.
  TdxSpreadSheetWorkbookProtectionOptions& protection = FSpreadSheet->OptionsProtection();
  protection.BeginUpdate();
  protection.SetAllowChangeStructure(!AValue);
  protection.SetProtected(AValue);
  protection.EndUpdate();
}

// --- TdxSpreadSheetOptionsView ------------------------------------------------------------

void TdxSpreadSheetOptionsView::Assign(const TdxSpreadSheetOptionsView& ASource) {
  FAntialiasing = ASource.FAntialiasing;
  FCellAutoHeight = ASource.FCellAutoHeight;
  FCommentMarkColor = ASource.FCommentMarkColor;
  FDateTimeSystem = ASource.FDateTimeSystem;
  FFrozenPaneSeparatorColor = ASource.FFrozenPaneSeparatorColor;
  FFrozenPaneSeparatorWidth = ASource.FFrozenPaneSeparatorWidth;
  FGridLineColor = ASource.FGridLineColor;
  FGridLines = ASource.FGridLines;
  FHeaders = ASource.FHeaders;
  FHorizontalScrollBar = ASource.FHorizontalScrollBar;
  FPrintAreaColor = ASource.FPrintAreaColor;
  FPrintAreas = ASource.FPrintAreas;
  FR1C1Reference = ASource.FR1C1Reference;
  FShowFormulas = ASource.FShowFormulas;
  FVerticalScrollBar = ASource.FVerticalScrollBar;
  FZeroValues = ASource.FZeroValues;
  Changed();
}

void TdxSpreadSheetOptionsView::SetFrozenPaneSeparatorWidth(int32_t AValue) {
  Set(FFrozenPaneSeparatorWidth, std::clamp(AValue, 0, 10));
}

void TdxSpreadSheetOptionsView::ChangeScale(int32_t M, int32_t D) {
  if (D == 0) return;
  const int64_t scaled = static_cast<int64_t>(FFrozenPaneSeparatorWidth) * M / D;
  SetFrozenPaneSeparatorWidth(static_cast<int32_t>(std::clamp<int64_t>(scaled, 0, 10)));
}

void TdxSpreadSheetOptionsView::Changed() {
  if (FSpreadSheet != nullptr) FSpreadSheet->OptionsViewChanged();
}
