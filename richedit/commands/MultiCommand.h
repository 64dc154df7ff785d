#pragma once

#include <memory>
#include <vector>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

enum class TdxMultiCommandExecutionMode : uint8_t { ExecuteFirstAvailable = 0, ExecuteAllAvailable = 1 };
enum class TdxMultiCommandUpdateUIStateMode : uint8_t { EnableIfAnyAvailable = 0, EnableIfAllAvailable = 1 };

// An ordered list of commands that owns them.
class TdxCommandCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxCommand* Items(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  TdxCommand* Add(std::unique_ptr<TdxCommand> ACommand);
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TdxCommand>> FItems;
};

// One user operation composed of inner commands: the first available one runs, or every
// available one in order. Its state follows from theirs (see UpdateUIState).
class TdxMultiCommand : public TdxRichEditMenuItemSimpleCommand {
 public:
  // Without ACreateCommands the list starts empty (the creator fills it).
  explicit TdxMultiCommand(IdxRichEditControl* AControl) : TdxRichEditMenuItemSimpleCommand(AControl) {}

  TdxCommandCollection& Commands() { return FCommands; }
  const TdxCommandCollection& Commands() const { return FCommands; }

  void SetCommandSourceType(TdxCommandSourceType AValue) override;
  // Replaces the whole state computation: HideDisabled does not apply.
  void UpdateUIState(IdxCommandUIState& AState) override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  // Called by the descendant's constructor (a virtual call from the base's would not reach it).
  void Initialize(bool ACreateCommands = true);
  virtual void CreateCommands() = 0;
  // Runs one inner command with the multi-command's state; true when it counts as executed.
  virtual bool ExecuteCommand(TdxCommand& ACommand, IdxCommandUIState& AState);
  virtual void ForceExecuteCore(IdxCommandUIState& AState);
  virtual TdxMultiCommandExecutionMode ExecutionMode() const = 0;
  virtual TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const = 0;
  void UpdateCommandsSourceType();
  void UpdateUIStateCore(IdxCommandUIState&) override {}
  void ExecuteCore() override {}

 private:
  TdxCommandCollection FCommands;
};

// A multi-command whose inner commands make one history transaction inside one control update:
// one undo step and one repaint, whatever the inner commands do, also when one of them raises.
class TdxTransactedMultiCommand : public TdxMultiCommand {
 public:
  using TdxMultiCommand::TdxMultiCommand;
  void ForceExecute(IdxCommandUIState& AState) override;
};

// A transacted multi-command assembled by its creator from commands it hands over.
class TdxCustomTransactedMultiCommand : public TdxTransactedMultiCommand {
 public:
  TdxCustomTransactedMultiCommand(IdxRichEditControl* AControl,
                                  TdxMultiCommandUpdateUIStateMode AUpdateUIStateMode,
                                  TdxMultiCommandExecutionMode AExecutionMode,
                                  std::vector<std::unique_ptr<TdxCommand>> ACommands);
  OFFICE_COMMAND_CLASS

 protected:
  void CreateCommands() override {}
  TdxMultiCommandExecutionMode ExecutionMode() const override { return FExecutionMode; }
  TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const override { return FUpdateUIStateMode; }

 private:
  TdxMultiCommandExecutionMode FExecutionMode;
  TdxMultiCommandUpdateUIStateMode FUpdateUIStateMode;
};
