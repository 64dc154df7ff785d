#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

#include "platform/core/TryFinally.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

// TdxRichEditMenuItemSimpleCommand

void TdxRichEditMenuItemSimpleCommand::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  NotifyBeginCommandExecution(AState);
  platform::TryFinally([this] { ExecuteCore(); }, [this, &AState] { NotifyEndCommandExecution(AState); });
}

bool TdxRichEditMenuItemSimpleCommand::ShouldForceVisible() const {
  const TdxCommandSourceType source = CommandSourceType();
  if (source != TdxCommandSourceType::Menu && source != TdxCommandSourceType::Keyboard &&
      source != TdxCommandSourceType::Mouse)
    return false;
  TdxDocumentModel* model = GetDocumentModel();
  return model != nullptr && !model->FormattingMarkVisibilityOptions()->ShowHiddenText();
}

TdxSelection* TdxRichEditMenuItemSimpleCommand::DocumentSelection() const {
  TdxDocumentModel* model = GetDocumentModel();
  return model ? dynamic_cast<TdxSelection*>(model->Selection()) : nullptr;
}

TdxRichEditView* TdxRichEditMenuItemSimpleCommand::ActiveView() const {
  IdxInnerControl* inner = GetInnerControl();
  return inner ? inner->ActiveView() : nullptr;
}

TdxDocumentCapabilitiesOptions* TdxRichEditMenuItemSimpleCommand::DocumentCapabilities() const {
  TdxDocumentModel* model = GetDocumentModel();
  return model ? model->DocumentCapabilities() : nullptr;
}

TdxRichEditBehaviorOptions* TdxRichEditMenuItemSimpleCommand::BehaviorOptions() const {
  IdxInnerControl* inner = GetInnerControl();
  TdxRichEditControlOptionsBase* options = inner ? inner->Options() : nullptr;
  return options ? options->Behavior() : nullptr;
}

void TdxRichEditMenuItemSimpleCommand::BeginControlUpdate() const {
  if (RichEditControl()) RichEditControl()->BeginUpdate();
}

void TdxRichEditMenuItemSimpleCommand::EndControlUpdate() const {
  if (RichEditControl()) RichEditControl()->EndUpdate();
}

void TdxRichEditMenuItemSimpleCommand::EnsureCaretVisible() const {
  if (RichEditControl()) RichEditControl()->EnsureCaretVisible(true);
}

void TdxRichEditMenuItemSimpleCommand::EnforceFormattingCompleteForVisibleArea() const {
  if (TdxRichEditView* view = ActiveView()) view->EnforceFormattingCompleteForVisibleArea();
}

void TdxRichEditMenuItemSimpleCommand::ShowWarningMessage(const String& AText) const {
  if (RichEditControl()) RichEditControl()->ShowWarningMessage(AText);
}

// TdxRichEditCaretBasedCommand

TdxCaretPosition* TdxRichEditCaretBasedCommand::CaretPosition() const {
  TdxRichEditView* view = ActiveView();
  return view ? view->CaretPosition() : nullptr;
}

void TdxRichEditCaretBasedCommand::SetPreferredPageIndex(int32_t APageIndex) {
  if (APageIndex < 0) return;
  TdxCaretPosition* caret = CaretPosition();
  if (!caret) return;
  caret->SetPreferredPageIndex(APageIndex);
}

bool TdxRichEditCaretBasedCommand::UpdateCaretPosition(int32_t ADetailsLevel) {
  TdxCaretPosition* caret = CaretPosition();
  if (caret == nullptr || ADetailsLevel < 0) return false;
  WaitForLayoutReaches(caret->VirtualLogPosition());
  // A header's or footer's log position says nothing of the main text's layout: its caret stands
  // on the preferred page, which may lie beyond what the formatter has reached.
  const TdxPieceTable* active = GetActivePieceTable();
  if (active != nullptr && !active->IsMain() && caret->PreferredPageIndex() >= 0)
    WaitForLayoutReachesPage(caret->PreferredPageIndex());
  return caret->Update(static_cast<TdxLayoutDetailsLevel>(ADetailsLevel));
}

void TdxRichEditCaretBasedCommand::WaitForLayoutReaches(int32_t ALogPosition) const {
  // Inside a model update the layout has not caught up with the change yet: formatting then
  // would lay out text that is about to be reset.
  IdxInnerControl* inner = GetInnerControl();
  TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
  TdxDocumentModel* model = GetDocumentModel();
  if (!formatter || !model || model->IsUpdateLocked()) return;
  formatter->WaitForPrimaryLayoutReachesLogPosition(ALogPosition);
  formatter->WaitForSecondaryLayoutReachesPosition(ALogPosition);
}

void TdxRichEditCaretBasedCommand::WaitForLayoutReachesPage(int32_t APageIndex) const {
  IdxInnerControl* inner = GetInnerControl();
  TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
  TdxDocumentModel* model = GetDocumentModel();
  if (!formatter || !model || model->IsUpdateLocked()) return;
  formatter->WaitForPrimaryLayoutReachesPreferredPage(APageIndex);
}

TdxInputPosition* TdxRichEditCaretBasedCommand::GetInputPosition() const {
  TdxCaretPosition* caret = CaretPosition();
  return caret ? caret->GetInputPosition() : nullptr;
}

TdxInputPosition* TdxRichEditCaretBasedCommand::TryGetInputPosition() const {
  TdxCaretPosition* caret = CaretPosition();
  return caret ? caret->TryGetInputPosition() : nullptr;
}
