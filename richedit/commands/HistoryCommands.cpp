/*
 * Runs undo, redo and clearing over the model's document history. A shared execute routine opens
 * an update on the model, lets the concrete command act on the history and then brings the caret
 * into view. The subclasses supply which history item is meant, whether the operation is possible
 * and what it does. Command state takes a separate path, where the Undo capability is combined
 * with a condition of the command's own.
 */
#include "richedit/commands/HistoryCommands.h"

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"

void TdxHistoryCommandBase::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  if (!model) return;
  // Read before the operation runs, because Step works from the history's present index. Clearing
  // names no step, so it takes the full layout refresh below.
  const bool hasStep = Step(*model->History()) != nullptr;
  model->BeginUpdate();
  // The second callback closes the update even when the operation throws, so BeginUpdate is
  // matched.
  platform::TryFinally(
      [&] {
        // The history itself reports what its step changed, so that the layout follows an undo
        // that comes from anywhere; with nothing to undo the whole layout is refreshed.
        if (!hasStep) model->InvalidateDocumentLayout();
        PerformHistoryOperation(*model->History());
        EnsureCaretVisible();
      },
      [model] { model->EndUpdate(); });
}

void TdxHistoryCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  // The model test stands before the History() call, so a missing model disables the command
  // instead of being dereferenced.
  AState.SetEnabled(IsEditable() && model != nullptr && CanPerformHistoryOperation(*model->History()));
  AState.SetVisible(true);
}

// Without capability options the Default value is passed on, together with the caller's condition.
void TdxHistoryCommandBase::ApplyUndoCapability(IdxCommandUIState& AState, bool ACondition) const {
  CheckExecutedAtUIThread();
  const TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  ApplyEditableCapabilityToUIState(
      AState, capabilities ? capabilities->Undo() : TdxDocumentCapability::Default, ACondition);
}

void TdxUndoCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  ApplyUndoCapability(AState, model != nullptr && model->History()->CanUndo());
}

const TdxHistoryItem* TdxUndoCommand::Step(const TdxDocumentHistory& AHistory) const {
  // CurrentIndex is the item that undo takes back: at index 2, undo concerns item 2 and redo
  // concerns item 3.
  return AHistory.CanUndo() ? AHistory.GetItem(AHistory.CurrentIndex()) : nullptr;
}

bool TdxUndoCommand::CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const {
  return AHistory.CanUndo();
}

void TdxUndoCommand::PerformHistoryOperation(TdxDocumentHistory& AHistory) {
  // ExecuteCore calls this without asking CanPerformHistoryOperation, so the check is repeated
  // here and an empty history is left alone.
  if (AHistory.CanUndo()) AHistory.Undo();
}

void TdxRedoCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  ApplyUndoCapability(AState, model != nullptr && model->History()->CanRedo());
}

const TdxHistoryItem* TdxRedoCommand::Step(const TdxDocumentHistory& AHistory) const {
  // The step to redo lies one past the current index; CanRedo is asked first so that the index is
  // not read past the last item.
  return AHistory.CanRedo() ? AHistory.GetItem(AHistory.CurrentIndex() + 1) : nullptr;
}

bool TdxRedoCommand::CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const {
  return AHistory.CanRedo();
}

void TdxRedoCommand::PerformHistoryOperation(TdxDocumentHistory& AHistory) {
  if (AHistory.CanRedo()) AHistory.Redo();
}

void TdxClearUndoCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // The condition is only that a model exists; unlike undo and redo, it does not look at what the
  // history holds.
  ApplyUndoCapability(AState, GetDocumentModel() != nullptr);
}

void TdxClearUndoCommand::PerformHistoryOperation(TdxDocumentHistory& AHistory) { AHistory.SmartClear(); }

const TdxCommandClass& TdxUndoCommand::ClassInfo() {
  // A function-local static is built once, on the first call, so the returned reference stays
  // valid for later callers.
  static const TdxCommandClass info =
      MakeCommandClass<TdxUndoCommand>(TdxRichEditCommandId::Undo, &sdxRichEditCommandUndoMenuCaption,
                                       &sdxRichEditCommandUndoDescription, u"History\\Undo.png");
  return info;
}

const TdxCommandClass& TdxRedoCommand::ClassInfo() {
  static const TdxCommandClass info =
      MakeCommandClass<TdxRedoCommand>(TdxRichEditCommandId::Redo, &sdxRichEditCommandRedoMenuCaption,
                                       &sdxRichEditCommandRedoDescription, u"History\\Redo.png");
  return info;
}

const TdxCommandClass& TdxClearUndoCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxClearUndoCommand>(
      TdxRichEditCommandId::ClearUndo, &sdxRichEditCommandClearUndoMenuCaption,
      &sdxRichEditCommandClearUndoDescription);
  return info;
}
