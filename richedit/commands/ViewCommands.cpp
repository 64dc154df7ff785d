#include "richedit/commands/ViewCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/RichEditView.h"

// Zoom

float TdxZoomCommandBase::ZoomFactor() const {
  TdxRichEditView* view = ActiveView();
  return view ? view->ZoomFactor() : 1.0f;
}

void TdxZoomCommandBase::SetZoomFactor(float AValue) {
  if (TdxRichEditView* view = ActiveView()) view->SetZoomFactor(AValue);
}

float TdxZoomCommandBase::MinZoomFactor() const {
  TdxRichEditBehaviorOptions* options = BehaviorOptions();
  return options ? options->MinZoomFactor() : TdxRichEditBehaviorOptions::DefaultMinZoomFactor;
}

float TdxZoomCommandBase::MaxZoomFactor() const {
  TdxRichEditBehaviorOptions* options = BehaviorOptions();
  return options ? options->MaxZoomFactor() : TdxRichEditBehaviorOptions::DefaultMaxZoomFactor;
}

void TdxZoomCommandBase::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (ActiveView() == nullptr) return;
  SetZoomFactor(CalculateNewZoomFactor(ZoomFactor()));
}

void TdxZoomCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  TdxRichEditBehaviorOptions* options = BehaviorOptions();
  ApplyDocumentCapabilityToUIState(AState, options ? options->Zooming() : TdxDocumentCapability::Default,
                                   true);
}

float TdxZoomInCommand::CalculateNewZoomFactor(float AValue) const {
  return std::min(AValue + ActualDelta(), MaxZoomFactor());
}

float TdxZoomOutCommand::CalculateNewZoomFactor(float AValue) const {
  return std::max(AValue - ActualDelta(), MinZoomFactor());
}

IdxCommandUIStatePtr TdxZoomCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<float>>();
}

void TdxZoomCommand::ForceExecute(IdxCommandUIState& AState) {
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<float>*>(&AState))
    FRequestedZoomFactor = state->Value();
  TdxZoomCommandBase::ForceExecute(AState);
}

void TdxZoomCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxZoomCommandBase::UpdateUIStateCore(AState);
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<float>*>(&AState)) state->SetValue(ZoomFactor());
}

IdxCommandUIStatePtr TdxZoomPercentCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<float>>();
}

void TdxZoomPercentCommand::ForceExecute(IdxCommandUIState& AState) {
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<float>*>(&AState))
    FRequestedZoomPercent = state->Value();
  TdxZoomCommandBase::ForceExecute(AState);
}

float TdxZoomPercentCommand::CalculateNewZoomFactor(float) const {
  return static_cast<float>(static_cast<double>(FRequestedZoomPercent) / 100.0);
}

void TdxZoomPercentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxZoomCommandBase::UpdateUIStateCore(AState);
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<float>*>(&AState))
    state->SetValue(static_cast<float>(static_cast<double>(ZoomFactor()) * 100.0));
}

// Views

void TdxSwitchActiveViewCommand::ExecuteCore() {
  if (IdxInnerControl* inner = GetInnerControl()) inner->SetActiveViewType(ViewType());
}

void TdxSwitchActiveViewCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(true);
  AState.SetVisible(true);
  AState.SetChecked(GetInnerControl() != nullptr && ViewType() == GetActiveViewType());
}

// Rulers

bool TdxToggleShowRulersCommandBase::IsRulerVisible(TdxRichEditRulerVisibility AVisibility) const {
  return AVisibility == TdxRichEditRulerVisibility::Visible ||
         (AVisibility == TdxRichEditRulerVisibility::Auto && ShowRulerByDefault());
}

void TdxToggleShowRulersCommandBase::ExecuteCore() {
  TdxRulerOptions* options = RulerOptions();
  if (options == nullptr) return;
  options->SetVisibility(IsRulerVisible(options->Visibility()) ? TdxRichEditRulerVisibility::Hidden
                                                               : TdxRichEditRulerVisibility::Auto);
}

void TdxToggleShowRulersCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxRulerOptions* options = RulerOptions();
  AState.SetVisible(true);
  AState.SetEnabled(options != nullptr && ShowRulerByDefault());
  AState.SetChecked(options != nullptr && IsRulerVisible(options->Visibility()));
}

bool TdxToggleShowHorizontalRulerCommand::ShowRulerByDefault() const {
  TdxRichEditView* view = ActiveView();
  return view != nullptr && view->ShowHorizontalRulerByDefault();
}

TdxRulerOptions* TdxToggleShowHorizontalRulerCommand::RulerOptions() const {
  IdxInnerControl* inner = GetInnerControl();
  TdxRichEditControlOptionsBase* options = inner ? inner->Options() : nullptr;
  return options ? options->HorizontalRuler() : nullptr;
}

bool TdxToggleShowVerticalRulerCommand::ShowRulerByDefault() const {
  TdxRichEditView* view = ActiveView();
  return view != nullptr && view->ShowVerticalRulerByDefault();
}

TdxRulerOptions* TdxToggleShowVerticalRulerCommand::RulerOptions() const {
  IdxInnerControl* inner = GetInnerControl();
  TdxRichEditControlOptionsBase* options = inner ? inner->Options() : nullptr;
  return options ? options->VerticalRuler() : nullptr;
}

// Hidden text

namespace {

int32_t VisiblePositionOf(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  const TdxVisibleTextFilterBase* filter = APieceTable.NavigationVisibleTextFilter();
  if (filter == nullptr) return ALogPosition;
  const TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, ALogPosition);
  if (filter->IsRunVisible(position.RunIndex())) return ALogPosition;
  const int32_t result = filter->GetVisibleLogPosition(position);
  return result < 0 ? ALogPosition : result;
}

}  // namespace

void TdxToggleShowWhitespaceCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxSelection* selection = DocumentSelection();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (model == nullptr) return;
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxFormattingMarkVisibilityOptions* options = model->FormattingMarkVisibilityOptions();
        options->SetShowHiddenText(!options->ShowHiddenText());
        if (selection == nullptr || pieceTable == nullptr) return;
        const int32_t start = VisiblePositionOf(*pieceTable, selection->Start());
        const int32_t end = VisiblePositionOf(*pieceTable, selection->End());
        selection->SetStart(start);
        selection->SetEnd(end);
      },
      [model] { model->EndUpdate(); });
}

void TdxToggleShowWhitespaceCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  AState.SetEnabled(true);
  AState.SetVisible(true);
  AState.SetChecked(model != nullptr && model->FormattingMarkVisibilityOptions()->ShowHiddenText());
}

// Page colour

IdxCommandUIStatePtr TdxChangePageColorCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<TdxAlphaColor>>();
}

void TdxChangePageColorCommand::ForceExecute(IdxCommandUIState& AState) {
  auto* state = dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>*>(&AState);
  if (state == nullptr) return;
  FColor = state->Value();
  TdxRichEditMenuItemSimpleCommand::ForceExecute(AState);
}

void TdxChangePageColorCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  TdxDocumentProperties* properties = model->DocumentProperties();
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        properties->BeginUpdate();
        platform::TryFinally(
            [&] {
              properties->SetDisplayBackgroundShape(true);
              properties->SetPageBackColor(FColor);
            },
            [properties] { properties->EndUpdate(); });
      },
      [model] { model->EndUpdate(); });
}

void TdxChangePageColorCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
  // The gallery shows the page's colour, so that choosing another one (no colour included) runs.
  TdxDocumentModel* model = GetDocumentModel();
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>*>(&AState); state && model) {
    const TdxDocumentProperties& properties = *model->DocumentProperties();
    state->SetValue(properties.DisplayBackgroundShape() ? properties.PageBackColor() : 0);
  }
}

// Classes

#define OFFICE_VIEW_COMMAND_CLASS(AClass, AId, AStem, AImage)                                        \
  const TdxCommandClass& AClass::ClassInfo() {                                                       \
    static const TdxCommandClass info =                                                              \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AStem##MenuCaption, \
                                 &sdxRichEditCommand##AStem##Description, AImage);                   \
    return info;                                                                                     \
  }

OFFICE_VIEW_COMMAND_CLASS(TdxZoomInCommand, ZoomIn, ZoomIn, u"Zoom\\ZoomIn.png")
OFFICE_VIEW_COMMAND_CLASS(TdxZoomOutCommand, ZoomOut, ZoomOut, u"Zoom\\ZoomOut.png")
OFFICE_VIEW_COMMAND_CLASS(TdxZoomCommand, Zoom, Zoom, u"")
OFFICE_VIEW_COMMAND_CLASS(TdxZoomPercentCommand, ZoomPercent, Zoom, u"")
OFFICE_VIEW_COMMAND_CLASS(TdxSwitchToSimpleViewCommand, SwitchToSimpleView, SwitchToSimpleView,
                          u"Rich Edit\\SimpleView.png")
OFFICE_VIEW_COMMAND_CLASS(TdxSwitchToDraftViewCommand, SwitchToDraftView, SwitchToDraftView,
                          u"Rich Edit\\DraftView.png")
OFFICE_VIEW_COMMAND_CLASS(TdxSwitchToPrintLayoutViewCommand, SwitchToPrintLayoutView, SwitchToPrintLayoutView,
                          u"Rich Edit\\PrintLayoutView.png")
OFFICE_VIEW_COMMAND_CLASS(TdxToggleShowHorizontalRulerCommand, ToggleShowHorizontalRuler,
                          ToggleShowHorizontalRuler, u"Rich Edit\\RulerHorizontal.png")
OFFICE_VIEW_COMMAND_CLASS(TdxToggleShowVerticalRulerCommand, ToggleShowVerticalRuler, ToggleShowVerticalRuler,
                          u"Rich Edit\\RulerVertical.png")
OFFICE_VIEW_COMMAND_CLASS(TdxToggleShowWhitespaceCommand, ToggleShowWhitespace, ToggleWhitespace,
                          u"Format\\ShowHidden.png")
OFFICE_VIEW_COMMAND_CLASS(TdxChangePageColorCommand, ChangePageColor, ChangePageColor,
                          u"Format\\FillBackground.png")

#undef OFFICE_VIEW_COMMAND_CLASS

void RegisterViewCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxZoomInCommand::ClassInfo(),
           &TdxZoomOutCommand::ClassInfo(),
           &TdxZoomCommand::ClassInfo(),
           &TdxZoomPercentCommand::ClassInfo(),
           &TdxSwitchToSimpleViewCommand::ClassInfo(),
           &TdxSwitchToDraftViewCommand::ClassInfo(),
           &TdxSwitchToPrintLayoutViewCommand::ClassInfo(),
           &TdxToggleShowHorizontalRulerCommand::ClassInfo(),
           &TdxToggleShowVerticalRulerCommand::ClassInfo(),
           &TdxToggleShowWhitespaceCommand::ClassInfo(),
           &TdxChangePageColorCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
  TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::ZoomIn,
                                                 TdxZoomInCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::ZoomOut,
                                                 TdxZoomOutCommand::ClassInfo());
  // Ctrl+Shift+8: the window system's virtual key of the digit.
  TShiftState ctrlShift;
  ctrlShift.Include(TShiftStateItem::ssCtrl);
  ctrlShift.Include(TShiftStateItem::ssShift);
  TdxControlCommandRegistry::RegisterKeyCommand(TdxKeyboardTableKind::Main, u'8', ctrlShift,
                                                TdxToggleShowWhitespaceCommand::ClassInfo());
}
