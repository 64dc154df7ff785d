#pragma once

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

class TdxDocumentHistory;

// Moves through or empties the document's history, then lays the document out anew and brings
// the caret into view.
class TdxHistoryCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const = 0;
  virtual void PerformHistoryOperation(TdxDocumentHistory& AHistory) = 0;
  // The Undo capability governs all three; the condition is the command's own.
  void ApplyUndoCapability(IdxCommandUIState& AState, bool ACondition) const;
};

class TdxUndoCommand : public TdxHistoryCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxHistoryCommandBase::TdxHistoryCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const override;
  void PerformHistoryOperation(TdxDocumentHistory& AHistory) override;
};

class TdxRedoCommand : public TdxHistoryCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxHistoryCommandBase::TdxHistoryCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const override;
  void PerformHistoryOperation(TdxDocumentHistory& AHistory) override;
};

class TdxClearUndoCommand : public TdxHistoryCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxHistoryCommandBase::TdxHistoryCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool CanPerformHistoryOperation(const TdxDocumentHistory&) const override { return true; }
  void PerformHistoryOperation(TdxDocumentHistory& AHistory) override;
};
