#include "spreadsheet/ui/SpreadSheetActions.h"

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewEnumCellStylesHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

TdxSpreadSheetDialogHooks& dxSpreadSheetDialogHooks() {
  static TdxSpreadSheetDialogHooks hooks;
  return hooks;
}

void ShowFindAndReplaceDialog(TdxCustomSpreadSheet& ASpreadSheet, int32_t APage) {
  if (dxSpreadSheetDialogHooks().ShowFindAndReplaceDialog)
    dxSpreadSheetDialogHooks().ShowFindAndReplaceDialog(ASpreadSheet, APage);
}

void ShowUnhideSheetDialog(TdxCustomSpreadSheet& ASpreadSheet) {
  if (dxSpreadSheetDialogHooks().ShowUnhideSheetDialog)
    dxSpreadSheetDialogHooks().ShowUnhideSheetDialog(ASpreadSheet);
}

void ShowFormatCellsDialog(TdxSpreadSheetTableView& ASheet, int32_t APage) {
  if (dxSpreadSheetDialogHooks().ShowFormatCellsDialog)
    dxSpreadSheetDialogHooks().ShowFormatCellsDialog(ASheet, APage);
}

bool ShowCellsModificationDialog(TdxSpreadSheetCellsModification& AModification, int32_t AMode,
                                 TdxCustomSpreadSheet* ASpreadSheet) {
  return dxSpreadSheetDialogHooks().ShowCellsModificationDialog &&
         dxSpreadSheetDialogHooks().ShowCellsModificationDialog(AModification, AMode, ASpreadSheet);
}

void dxSpreadSheetModifyCellsWithPrompt(TdxSpreadSheetTableView& ASheet, bool AInsert) {
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  if (selection.Count() != 1)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidSelection));
  const TRect area = selection.Items(0);
  TdxSpreadSheetCellsModification modification;
  if (area.Top == 0 && area.Bottom >= dxSpreadSheetMaxRowIndex)
    modification = TdxSpreadSheetCellsModification::cmShiftColumns;
  else if (area.Left == 0 && area.Right >= dxSpreadSheetMaxColumnIndex)
    modification = TdxSpreadSheetCellsModification::cmShiftRows;
  else if (!ShowCellsModificationDialog(modification, AInsert ? 0 : 1, ASheet.SpreadSheet()))
    return;
  if (AInsert)
    dxSpreadSheetInsertCells(&ASheet, area, modification);
  else
    dxSpreadSheetDeleteCells(&ASheet, area, modification);
}

TdxSpreadSheetAction::TdxSpreadSheetAction() = default;

bool TdxSpreadSheetAction::HandlesTarget(TdxActionTarget* ATarget) const {
  return dynamic_cast<TdxSpreadSheetActionTarget*>(ATarget) != nullptr &&
         TdxCustomAction::HandlesTarget(ATarget);
}

TdxSpreadSheetActionTarget* TdxSpreadSheetAction::SpreadSheetTarget() const {
  return static_cast<TdxSpreadSheetActionTarget*>(Control());
}

TdxCustomSpreadSheet* TdxSpreadSheetAction::SpreadSheet() const {
  return Control() != nullptr ? &SpreadSheetTarget()->SpreadSheet() : nullptr;
}

void TdxSpreadSheetAction::BindTargetControl(TdxActionTarget* ATarget) {
  if (dynamic_cast<TdxSpreadSheetActionTarget*>(ATarget) != nullptr) SetControl(ATarget);
}

void TdxSpreadSheetAction::RefreshState() {
  FActiveTable = nullptr;
  FActiveSelection = nullptr;
  FActiveCellStyle = nullptr;
  if (SpreadSheet() != nullptr) {
    FActiveTable = SpreadSheet()->ActiveSheetAsTable();
    if (FActiveTable != nullptr) FActiveSelection = &FActiveTable->Selection();
    UpdateStateForControl();
  } else {
    ResetStateWithoutControl();
  }
}

void TdxSpreadSheetAction::ResetStateWithoutControl() {
  SetEnabled(true);
  SetChecked(false);
}

void TdxSpreadSheetAction::UpdateStateForControl() {
  SetEnabled(IsSelectionSuitable() && Control()->CanFocus());
}

void TdxSpreadSheetAction::ExecuteTarget(TdxActionTarget* /*ATarget*/) {
  if (SpreadSheet() != nullptr) DoExecute();
}

bool TdxSpreadSheetAction::IsSelectionSuitable() {
  if (!FIsSelectionNeeded) return true;
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return false;
  return FActiveSelection->FocusedContainer() == nullptr || FIsContainerSelectionSupported;
}

bool TdxSpreadSheetAction::IsEditing() const {
  return SpreadSheetTarget() != nullptr && SpreadSheetTarget()->IsEditing();
}

TdxSpreadSheetCellStyle& TdxSpreadSheetAction::ActiveCellStyle() {
  if (FActiveCellStyle == nullptr) {
    if (FActiveTable == nullptr || FActiveSelection->Count() == 0 ||
        FActiveSelection->FocusedContainer() != nullptr)
      FActiveCellStyle = &SpreadSheet()->DefaultCellStyle();
    else
      FActiveCellStyle = &FActiveTable->GetFocusedCellStyle();
  }
  return *FActiveCellStyle;
}

void TdxSpreadSheetAction::ProcessSelectionStyles(
    const std::function<void(TdxSpreadSheetCellStyle&, int32_t, int32_t, const TRect&)>& AProc) {
  TdxSpreadSheetTableView* sheet = FActiveTable;
  if (sheet == nullptr) return;
  dxSpreadSheetHistoryActionBracket(&SpreadSheet()->History(),
                                    &dxHistoryActionFactory<TdxSpreadSheetHistoryFormatCellAction>, [&] {
                                      sheet->BeginUpdate();
                                      platform::TryFinally(
                                          [&] {
                                            TdxSpreadSheetTableViewEnumCellStylesHelper helper(sheet);
                                            for (int32_t i = 0; i < FActiveSelection->Count(); ++i) {
                                              const TRect area = FActiveSelection->Items(i);
                                              helper.PrepareToSave(area);
                                              helper.ProcessArea(area, AProc);
                                            }
                                            sheet->Pack();
                                          },
                                          [&] { sheet->EndUpdate(); });
                                    });
}

bool TdxSpreadSheetCustomEditAction::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && SpreadSheet()->OptionsBehavior().Editing &&
         (!IsEditing() || WorksWhileEditing());
}

bool TdxSpreadSheetCustomContainerAction::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditAction::IsSelectionSuitable() && FActiveTable != nullptr &&
         FActiveTable->CanEditContainers();
}

bool TdxSpreadSheetCustomEditCellsAction::IsSelectionSuitable() {
  if (!TdxSpreadSheetCustomEditAction::IsSelectionSuitable()) return false;
  if (FActiveTable == nullptr || !FActiveTable->OptionsProtection().Protected()) return true;
  return FActiveSelection->Count() > 0 && FActiveTable->GetLockedStateOfCellsInArea(
                                              FActiveSelection->Area()) == TcxCheckBoxState::cbsUnchecked;
}

bool TdxSpreadSheetCustomFormatCellsAction::IsSelectionSuitable() {
  if (!TdxSpreadSheetCustomEditCellsAction::IsSelectionSuitable()) return false;
  if (FActiveTable != nullptr && !FActiveTable->OptionsProtection().ActualAllowFormatCells()) return false;
  if (!IsEditing()) return true;
  return WorksWhileEditing() && SpreadSheetTarget()->IsRichEditing();
}

TdxSpreadSheetEditorFont TdxSpreadSheetCustomFormatCellsAction::ActiveFont() {
  if (IsEditing()) return SpreadSheetTarget()->EditorSelectionFont();
  TdxSpreadSheetCellFont& font = ActiveCellStyle().Font();
  return {font.Name(), font.Size(), font.Style(), font.Color()};
}

void TdxSpreadSheetCustomFormatCellsAction::ChangeFont(
    const std::function<void(TdxSpreadSheetEditorFont&)>& AChange) {
  if (IsEditing()) {
    SpreadSheetTarget()->ChangeEditorSelectionFont(AChange);
    return;
  }
  ProcessSelectionStyles([&](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) {
    TdxSpreadSheetCellFont& font = AStyle.Font();
    const TdxSpreadSheetEditorFont old{font.Name(), font.Size(), font.Style(), font.Color()};
    TdxSpreadSheetEditorFont value = old;
    AChange(value);
    AStyle.BeginUpdate();
    platform::TryFinally(
        [&] {
          if (value.Name != old.Name) font.SetName(value.Name);
          if (value.Size != old.Size) font.SetSize(value.Size);
          if (value.Style != old.Style) font.SetStyle(value.Style);
          if (value.Color != old.Color) font.SetColor(value.Color);
        },
        [&] { AStyle.EndUpdate(); });
  });
}

void TdxSpreadSheetValueAction::SetValue(const platform::Variant& AValue) {
  if (IsSameValue(FValue, AValue)) return;
  FValue = AValue;
  // Executing refreshes the state first; the lock keeps that refresh from putting the focused
  // cell's value back in place of the one just written.
  BeginUpdate();
  platform::TryFinally(
      [&] {
        if (Enabled() && !Execute(Control())) DoExecute();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetValueAction::BroadcastValue(const platform::Variant& AValue) {
  if (!IsUpdateLocked()) FValue = AValue;
  OnValueChanged.Invoke(AValue);
}

bool TdxSpreadSheetValueAction::IsSameValue(const platform::Variant& AOld,
                                            const platform::Variant& ANew) const {
  return AOld == ANew;
}

TdxSpreadSheetCustomGalleryAction::TdxSpreadSheetCustomGalleryAction() {
  FLocalizerListener = platform::Localizer::Instance().AddChangeListener([this] { TranslationChanged(); });
}

TdxSpreadSheetCustomGalleryAction::~TdxSpreadSheetCustomGalleryAction() {
  platform::Localizer::Instance().RemoveChangeListener(FLocalizerListener);
}

void TdxSpreadSheetCustomGalleryAction::TranslationChanged() {
  // The new texts are written quietly: the items read them when they next draw.
  BeginUpdate();
  UpdateGalleryTexts();
  CancelUpdate();
}
