#include "richedit/commands/FileCommands.h"

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/model/document/DocumentModel.h"

namespace {

TdxDocumentCapability CapabilityOr(const TdxRichEditBehaviorOptions* AOptions,
                                   TdxDocumentCapability (TdxRichEditBehaviorOptions::*AGetter)() const) {
  return AOptions ? (AOptions->*AGetter)() : TdxDocumentCapability::Default;
}

}  // namespace

void TdxCreateEmptyDocumentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(AState,
                                   CapabilityOr(BehaviorOptions(), &TdxRichEditBehaviorOptions::CreateNew));
}

void TdxCreateEmptyDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  IdxInnerControl* inner = GetInnerControl();
  if (inner && inner->HandOverFileCommand(TdxRichEditCommandId::FileNew)) return;
  if (!model || !inner) return;
  model->ClearDataSources();
  if (!inner->CanCloseExistingDocument()) return;
  model->BeginUpdate();
  platform::TryFinally(
      [model] {
        model->SetModified(false);
        model->InternalAPI()->CreateNewDocument();
      },
      [model] { model->EndUpdate(); });
}

void TdxLoadDocumentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyDocumentCapabilityToUIState(AState, CapabilityOr(BehaviorOptions(), &TdxRichEditBehaviorOptions::Open),
                                   true);
}

void TdxLoadDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IdxInnerControl* inner = GetInnerControl();
  if (inner && inner->HandOverFileCommand(TdxRichEditCommandId::FileOpen)) return;
  if (inner && inner->CanCloseExistingDocument()) inner->LoadDocument();
}

void TdxSaveDocumentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  IdxInnerControl* inner = GetInnerControl();
  ApplyDocumentCapabilityToUIState(AState, CapabilityOr(BehaviorOptions(), &TdxRichEditBehaviorOptions::Save),
                                   inner != nullptr && inner->Modified());
}

void TdxSaveDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IdxInnerControl* inner = GetInnerControl();
  if (inner && inner->HandOverFileCommand(TdxRichEditCommandId::FileSave)) return;
  // A failed write raises before this: the document stays modified.
  if (inner && inner->SaveDocument()) inner->SetModified(false);
}

void TdxSaveDocumentAsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyDocumentCapabilityToUIState(
      AState, CapabilityOr(BehaviorOptions(), &TdxRichEditBehaviorOptions::SaveAs), true);
}

void TdxSaveDocumentAsCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IdxInnerControl* inner = GetInnerControl();
  if (inner && inner->HandOverFileCommand(TdxRichEditCommandId::FileSaveAs)) return;
  if (inner && inner->SaveDocumentAs()) inner->SetModified(false);
}

const TdxCommandClass& TdxCreateEmptyDocumentCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxCreateEmptyDocumentCommand>(
      TdxRichEditCommandId::FileNew, &sdxRichEditCommandNewEmptyDocumentMenuCaption,
      &sdxRichEditCommandNewEmptyDocumentDescription, u"Actions\\New.png");
  return info;
}

const TdxCommandClass& TdxLoadDocumentCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxLoadDocumentCommand>(
      TdxRichEditCommandId::FileOpen, &sdxRichEditCommandLoadDocumentMenuCaption,
      &sdxRichEditCommandLoadDocumentDescription, u"Actions\\Open.png");
  return info;
}

const TdxCommandClass& TdxSaveDocumentCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxSaveDocumentCommand>(
      TdxRichEditCommandId::FileSave, &sdxRichEditCommandSaveDocumentMenuCaption,
      &sdxRichEditCommandSaveDocumentDescription, u"Save\\Save.png");
  return info;
}

const TdxCommandClass& TdxSaveDocumentAsCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxSaveDocumentAsCommand>(
      TdxRichEditCommandId::FileSaveAs, &sdxRichEditCommandSaveDocumentAsMenuCaption,
      &sdxRichEditCommandSaveDocumentAsDescription, u"Save\\SaveAs.png");
  return info;
}
