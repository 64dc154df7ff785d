#include "richedit/model/editing/RichEditDocumentHistory.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/editing/SectionHistoryItems.h"

void TdxRichEditSelectionHistoryItem::Restore() {
  TdxSimpleDocumentModel* model = DocumentModel();
  TdxSimpleSelection* selection = model ? model->Selection() : nullptr;
  if (!FHasInfo || !selection || model->GetActivePieceTableCore() != FInfo.PieceTable) return;
  selection->RestoreSelection(FInfo);
}

void TdxRichEditSelectionHistoryItem::UndoCore() { Restore(); }

void TdxRichEditSelectionHistoryItem::RedoCore() {
  if (FHasInfo) {
    Restore();
    return;
  }
  TdxSimpleDocumentModel* model = DocumentModel();
  if (!model || !model->Selection()) return;
  FInfo = model->Selection()->GetSelectionPersistentInfo();
  FInfo.PieceTable = model->GetActivePieceTableCore();
  FHasInfo = true;
}

namespace {
TdxSimplePieceTable* ActivePieceTableOf(TdxCustomPieceTable* APieceTable) {
  if (!APieceTable) return nullptr;
  return static_cast<TdxSimplePieceTable*>(APieceTable->DocumentModel()->GetActivePieceTableCore());
}
}  // namespace

TdxRichEditCompositeHistoryItem::TdxRichEditCompositeHistoryItem(TdxCustomPieceTable* APieceTable)
    : TdxCompositeHistoryItem(APieceTable) {
  if (TdxSimplePieceTable* active = ActivePieceTableOf(APieceTable)) {
    FFirstSelection = std::make_unique<TdxRichEditSelectionHistoryItem>(active);
    FFirstSelection->Execute();
  }
}

TdxRichEditSelectionHistoryItem& TdxRichEditCompositeHistoryItem::LastSelection() {
  if (!FLastSelection)
    FLastSelection = std::make_unique<TdxRichEditSelectionHistoryItem>(ActivePieceTableOf(PieceTable()));
  return *FLastSelection;
}

bool TdxRichEditCompositeHistoryItem::NeedStoreSelection() const {
  for (const auto& item : Items())
    if (item->NeedStoreSelection()) return true;
  return false;
}

void TdxRichEditCompositeHistoryItem::UndoCore() {
  const bool storeSelection = NeedStoreSelection() && FFirstSelection;
  if (storeSelection) LastSelection().Undo();
  TdxCompositeHistoryItem::UndoCore();
  if (storeSelection) FFirstSelection->Undo();
}

void TdxRichEditCompositeHistoryItem::RedoCore() {
  const bool storeSelection = NeedStoreSelection() && FFirstSelection;
  if (storeSelection) FFirstSelection->Redo();
  TdxCompositeHistoryItem::RedoCore();
  if (storeSelection) LastSelection().Redo();
}

std::unique_ptr<TdxCompositeHistoryItem> TdxRichEditDocumentHistory::CreateTransactionItem() {
  return std::make_unique<TdxRichEditCompositeHistoryItem>(DocumentModel() ? DocumentModel()->MainPart()
                                                                           : nullptr);
}

TdxHistoryItem* TdxRichEditDocumentHistory::CommitSingleItemTransaction(
    TdxCompositeHistoryItem* ATransaction) {
  TdxHistoryItem* item = ATransaction->GetItem(0);
  auto* append = dynamic_cast<TdxTextRunAppendTextHistoryItem*>(item);
  // The typed text already lengthened the entry that inserted the run. It joins that step only
  // when the step is the last one applied: with another step after it, one undo would take back
  // the later step but not the text typed after it.
  if (append && FindStepIndex(append->HistoryItem(), CurrentIndex()) == CurrentIndex() &&
      CurrentIndex() >= 0) {
    FoldIntoAppliedStep(append->HistoryItem());
    return nullptr;
  }
  if (item->NeedStoreSelection()) return AddToList(std::move(TransactionField()));
  return TdxDocumentHistory::CommitSingleItemTransaction(ATransaction);
}

TdxTextRunAppendTextHistoryItem* TdxRichEditDocumentHistory::AddRangeTextAppendedHistoryItem(
    std::unique_ptr<TdxTextRunAppendTextHistoryItem> AItem) {
  TdxTextRunAppendTextHistoryItem* result = AItem.get();
  if (TransactionLevel() > 0 && Transaction()) {
    Transaction()->AddItem(std::move(AItem));
    return result;
  }
  const TdxHistoryItem* target = result->PieceTable()->LastInsertedRunInfo().HistoryItem();
  // As above: typing joins the step of its run only while that step is the last one applied.
  if (CurrentIndex() < 0 || FindStepIndex(target, CurrentIndex()) != CurrentIndex()) {
    AddToList(std::move(AItem));
    return result;
  }
  FoldIntoAppliedStep(target);
  // Not recorded, but alive until the next one, since the caller still executes it.
  FDroppedAppendItem = std::move(AItem);
  return result;
}

bool TdxRichEditDocumentHistory::Withdraw(TdxHistoryItem* AItem) {
  if (AItem && FDroppedAppendItem.get() == AItem) {
    FDroppedAppendItem.reset();
    return true;
  }
  return TdxDocumentHistory::Withdraw(AItem);
}

void TdxRichEditDocumentHistory::SuppressSyntaxHighlight() {
  if (DocumentModel() && DocumentModel()->DeferredChanges())
    DocumentModel()->DeferredChanges()->SetSuppressSyntaxHighlight(true);
}

void TdxRichEditDocumentHistory::UndoCore() {
  SuppressSyntaxHighlight();
  TdxDocumentHistory::UndoCore();
}

void TdxRichEditDocumentHistory::RedoCore() {
  SuppressSyntaxHighlight();
  TdxDocumentHistory::RedoCore();
}

void TdxRichEditDocumentHistory::AfterUndo() {
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  if (!model) return;
  const std::vector<TdxCustomPieceTable*> pieceTables = model->GetPieceTables(false);
  if (std::find(pieceTables.begin(), pieceTables.end(), model->ActivePieceTable()) == pieceTables.end())
    model->SetActivePieceTable(model->MainPieceTable());
}

namespace {

constexpr int32_t kNoParagraph = std::numeric_limits<int32_t>::max();

// The first paragraph of the main text that undoing or redoing AItem changes without saying so
// (kNoParagraph when it changes none); none when the step may change more than the layout from
// a paragraph on shows. Text and paragraph items say nothing of the layout; property items report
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

void TdxRichEditDocumentHistory::AfterHistoryStep(const TdxHistoryItem& AStep, bool) {
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  if (!model) return;
  auto* main = static_cast<TdxPieceTable*>(model->MainPieceTable());
  const std::optional<int32_t> first = FirstUnreportedParagraph(AStep, main);
  if (!first) {
    model->InvalidateDocumentLayout();
    return;
  }
  if (*first == kNoParagraph) return;
  // Laid out again from the paragraph on, as an edit there is: an undo deep in a long document
  // does not lay out its beginning again.
  using A = TdxDocumentModelChangeAction;
  const int32_t paragraph = std::min(*first, main->Paragraphs()->Count() - 1);
  main->ApplyChangesCore(
      {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
       A::ResetCaretInputPositionFormatting, A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
      main->Paragraphs()->GetItem(paragraph)->FirstRunIndex(), INT32_MAX);
}
