#pragma once

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

class TdxDocumentHistory;
class TdxHistoryItem;

// Moves through or empties the document's history, then lays the document out again and brings
// the caret into view: from the first paragraph the step changed when it changed only text,
// paragraphs and properties of the main text (the properties report their own range), anew
// otherwise.
class TdxHistoryCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const = 0;
  virtual void PerformHistoryOperation(TdxDocumentHistory& AHistory) = 0;
  // The step PerformHistoryOperation undoes or redoes; none when it changes no step.
  virtual const TdxHistoryItem* Step(const TdxDocumentHistory&) const { return nullptr; }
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
  const TdxHistoryItem* Step(const TdxDocumentHistory& AHistory) const override;
};

class TdxRedoCommand : public TdxHistoryCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxHistoryCommandBase::TdxHistoryCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const override;
  void PerformHistoryOperation(TdxDocumentHistory& AHistory) override;
  const TdxHistoryItem* Step(const TdxDocumentHistory& AHistory) const override;
};

class TdxClearUndoCommand : public TdxHistoryCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxHistoryCommandBase::TdxHistoryCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool CanPerformHistoryOperation(const TdxDocumentHistory&) const override { return true; }
  void PerformHistoryOperation(TdxDocumentHistory& AHistory) override;
};
