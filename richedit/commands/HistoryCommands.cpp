#include "richedit/commands/HistoryCommands.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/editing/SectionHistoryItems.h"

namespace {

constexpr int32_t kNoParagraph = std::numeric_limits<int32_t>::max();

// The first paragraph of the main text that undoing or redoing AItem changes without saying so
// (kNoParagraph when it changes none); none when the step may change more than the layout from
// a paragraph on shows (a section, a floating object, another piece table, an item of a kind
// not known here). Text and paragraph items say nothing of the layout; property items report
// their own range.
std::optional<int32_t> FirstUnreportedParagraph(const TdxHistoryItem& AItem,
                                                const TdxCustomPieceTable* AMain) {
  if (const auto* composite = dynamic_cast<const TdxCompositeHistoryItem*>(&AItem)) {
    int32_t first = kNoParagraph;
    for (const std::unique_ptr<TdxHistoryItem>& item : composite->Items()) {
      const std::optional<int32_t> found = FirstUnreportedParagraph(*item, AMain);
      if (!found) return std::nullopt;
      first = std::min(first, *found);
    }
    return first;
  }
  if (dynamic_cast<const TdxRichEditSelectionHistoryItem*>(&AItem) ||
      dynamic_cast<const TdxIndexChangedHistoryItemCore*>(&AItem))
    return kNoParagraph;
  if (dynamic_cast<const TdxSectionHistoryItem*>(&AItem) ||
      dynamic_cast<const TdxFloatingObjectAnchorRunInsertedHistoryItem*>(&AItem))
    return std::nullopt;
  if (const auto* paragraph = dynamic_cast<const TdxParagraphBaseHistoryItem*>(&AItem))
    if (paragraph->PieceTable() == AMain && paragraph->ParagraphIndex() >= 0)
      return paragraph->ParagraphIndex();
  return std::nullopt;
}

}  // namespace

void TdxHistoryCommandBase::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  if (!model) return;
  auto* main = static_cast<TdxPieceTable*>(model->MainPieceTable());
  const TdxHistoryItem* step = Step(*model->History());
  const std::optional<int32_t> first = step ? FirstUnreportedParagraph(*step, main) : std::nullopt;
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        PerformHistoryOperation(*model->History());
        if (!first) {
          model->InvalidateDocumentLayout();
        } else if (*first != kNoParagraph) {
          // Laid out again from the paragraph on, as an edit there is: an undo deep in a long
          // document does not lay out its beginning again.
          using A = TdxDocumentModelChangeAction;
          const int32_t paragraph = std::min(*first, main->Paragraphs()->Count() - 1);
          main->ApplyChangesCore({A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                  A::ResetSelectionLayout, A::ResetCaretInputPositionFormatting,
                                  A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
                                 main->Paragraphs()->GetItem(paragraph)->FirstRunIndex(), INT32_MAX);
        }
        EnsureCaretVisible();
      },
      [model] { model->EndUpdate(); });
}

void TdxHistoryCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  AState.SetEnabled(IsEditable() && model != nullptr && CanPerformHistoryOperation(*model->History()));
  AState.SetVisible(true);
}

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
  return AHistory.CanUndo() ? AHistory.GetItem(AHistory.CurrentIndex()) : nullptr;
}

bool TdxUndoCommand::CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const {
  return AHistory.CanUndo();
}

void TdxUndoCommand::PerformHistoryOperation(TdxDocumentHistory& AHistory) {
  if (AHistory.CanUndo()) AHistory.Undo();
}

void TdxRedoCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  ApplyUndoCapability(AState, model != nullptr && model->History()->CanRedo());
}

const TdxHistoryItem* TdxRedoCommand::Step(const TdxDocumentHistory& AHistory) const {
  return AHistory.CanRedo() ? AHistory.GetItem(AHistory.CurrentIndex() + 1) : nullptr;
}

bool TdxRedoCommand::CanPerformHistoryOperation(const TdxDocumentHistory& AHistory) const {
  return AHistory.CanRedo();
}

void TdxRedoCommand::PerformHistoryOperation(TdxDocumentHistory& AHistory) {
  if (AHistory.CanRedo()) AHistory.Redo();
}

void TdxClearUndoCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  ApplyUndoCapability(AState, GetDocumentModel() != nullptr);
}

void TdxClearUndoCommand::PerformHistoryOperation(TdxDocumentHistory& AHistory) { AHistory.SmartClear(); }

const TdxCommandClass& TdxUndoCommand::ClassInfo() {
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
