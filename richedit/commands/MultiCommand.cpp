#include "richedit/commands/MultiCommand.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"

namespace {

void CopyCommandUIState(const IdxCommandUIState& ASource, IdxCommandUIState& ATarget) {
  ATarget.SetEnabled(ASource.Enabled());
  ATarget.SetVisible(ASource.Visible());
  ATarget.SetChecked(ASource.Checked());
}

const platform::ResourceString sdxMultiCommandInternalError{"InternalError", u"InternalError"};

}  // namespace

TdxCommand* TdxCommandCollection::Add(std::unique_ptr<TdxCommand> ACommand) {
  if (!ACommand) return nullptr;
  return FItems.emplace_back(std::move(ACommand)).get();
}

// TdxMultiCommand

void TdxMultiCommand::Initialize(bool ACreateCommands) {
  if (ACreateCommands) CreateCommands();
  UpdateCommandsSourceType();
}

void TdxMultiCommand::SetCommandSourceType(TdxCommandSourceType AValue) {
  if (AValue == CommandSourceType()) return;
  TdxRichEditMenuItemSimpleCommand::SetCommandSourceType(AValue);
  UpdateCommandsSourceType();
}

void TdxMultiCommand::UpdateCommandsSourceType() {
  for (int32_t i = 0; i < FCommands.Count(); ++i)
    FCommands.Items(i)->SetCommandSourceType(CommandSourceType());
}

void TdxMultiCommand::UpdateUIState(IdxCommandUIState& AState) {
  const bool all = UpdateUIStateMode() == TdxMultiCommandUpdateUIStateMode::EnableIfAllAvailable;
  for (int32_t i = 0; i < FCommands.Count(); ++i) {
    TdxCommand& command = *FCommands.Items(i);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    const bool available = state->Enabled() && state->Visible();
    if (available || all) CopyCommandUIState(*state, AState);
    if (available != all) return;  // the first available (any) or unavailable (all) decides
  }
  AState.SetEnabled(FCommands.Count() > 0 && all);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxMultiCommand::ForceExecute(IdxCommandUIState& AState) {
  NotifyBeginCommandExecution(AState);
  platform::TryFinally([this, &AState] { ForceExecuteCore(AState); },
                       [this, &AState] { NotifyEndCommandExecution(AState); });
}

bool TdxMultiCommand::ExecuteCommand(TdxCommand& ACommand, IdxCommandUIState& AState) {
  ACommand.ForceExecute(AState);
  return true;
}

void TdxMultiCommand::ForceExecuteCore(IdxCommandUIState& AState) {
  const bool firstOnly = ExecutionMode() == TdxMultiCommandExecutionMode::ExecuteFirstAvailable;
  // The list may change under a running command (a paste rebuilds it), so it is read by index.
  for (int32_t i = 0; i < FCommands.Count(); ++i) {
    TdxCommand& command = *FCommands.Items(i);
    // Asked just before it runs: it sees what the commands before it did to the document.
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    if (!state->Enabled() || !state->Visible()) continue;
    if (ExecuteCommand(command, AState) && firstOnly) return;
  }
}

// TdxTransactedMultiCommand

void TdxTransactedMultiCommand::ForceExecute(IdxCommandUIState& AState) {
  NotifyBeginCommandExecution(AState);
  platform::TryFinally(
      [this, &AState] {
        BeginControlUpdate();
        platform::TryFinally(
            [this, &AState] {
              TdxDocumentModel* model = GetDocumentModel();
              TdxDocumentHistory* history = model ? model->History() : nullptr;
              // After a normal run the end of the transaction reports no completed operation; after
              // an error it does, so that listeners see what the commands did before it.
              bool completed = false;
              const bool previousSuppress = history && history->SuppressRaiseOperationComplete();
              const platform::ScopeExit restore([history, previousSuppress, &completed] {
                if (history && completed) history->SetSuppressRaiseOperationComplete(previousSuppress);
              });
              TdxHistoryTransaction::Run(history, [this, model, history, &AState, &completed] {
                if (model) model->SuspendSyntaxHighlight();
                platform::TryFinally([this, &AState] { TdxMultiCommand::ForceExecute(AState); },
                                     [model] {
                                       if (model) model->ResumeSyntaxHighlight();
                                     });
                if (model) model->ForceSyntaxHighlight();
                if (history) history->SetSuppressRaiseOperationComplete(true);
                completed = true;
              });
            },
            [this] { EndControlUpdate(); });
      },
      [this, &AState] { NotifyEndCommandExecution(AState); });
}

// TdxCustomTransactedMultiCommand

TdxCustomTransactedMultiCommand::TdxCustomTransactedMultiCommand(
    IdxRichEditControl* AControl, TdxMultiCommandUpdateUIStateMode AUpdateUIStateMode,
    TdxMultiCommandExecutionMode AExecutionMode, std::vector<std::unique_ptr<TdxCommand>> ACommands)
    : TdxTransactedMultiCommand(AControl),
      FExecutionMode(AExecutionMode),
      FUpdateUIStateMode(AUpdateUIStateMode) {
  for (auto& command : ACommands) Commands().Add(std::move(command));
  Initialize(false);
}

const TdxCommandClass& TdxCustomTransactedMultiCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxCustomTransactedMultiCommand>(
      TdxRichEditCommandId::None, &sdxMultiCommandInternalError, &sdxMultiCommandInternalError);
  return info;
}
