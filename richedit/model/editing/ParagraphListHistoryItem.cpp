#include "richedit/model/editing/ParagraphListHistoryItem.h"

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/NumberingList.h"

TdxParagraphListHistoryItemBase::TdxParagraphListHistoryItemBase(TdxPieceTable* APieceTable)
    : TdxRichEditHistoryItem(APieceTable) {}

TdxParagraph& TdxParagraphListHistoryItemBase::Paragraph() const {
  return *static_cast<TdxPieceTable*>(PieceTable())->Paragraphs()->GetItem(FParagraphIndex);
}

void TdxParagraphListHistoryItemBase::OnListParagraphAdded(int32_t ANumberingListIndex) const {
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  if (model->NumberingLists()->IsIndexValid(ANumberingListIndex))
    model->NumberingLists()->GetItem(ANumberingListIndex)->OnParagraphAdded();
}

void TdxParagraphListHistoryItemBase::OnListParagraphRemoved(int32_t ANumberingListIndex) const {
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  if (model->NumberingLists()->IsIndexValid(ANumberingListIndex))
    model->NumberingLists()->GetItem(ANumberingListIndex)->OnParagraphRemoved();
}

void TdxAddParagraphToListHistoryItem::RedoCore() {
  // Typing after this step starts a run of its own, so that its undo step comes after this one.
  DocumentModel()->ResetMerging();
  TdxParagraph& paragraph = Paragraph();
  FOldOwnNumberingListIndex = paragraph.NumberingListIndex();
  FOldOwnListLevelIndex = paragraph.TdxSimpleParagraph::GetListLevelIndex();
  paragraph.SetNumberingListIndex(NumberingListIndex());
  paragraph.SetListLevelIndex(ListLevelIndex());
  OnListParagraphAdded(NumberingListIndex());
  OnListParagraphRemoved(FOldOwnNumberingListIndex);
}

void TdxAddParagraphToListHistoryItem::UndoCore() {
  DocumentModel()->ResetMerging();
  TdxParagraph& paragraph = Paragraph();
  paragraph.SetNumberingListIndex(FOldOwnNumberingListIndex);
  // The former level, not a reset one: the paragraph may have been in another list at a level.
  paragraph.SetListLevelIndex(FOldOwnListLevelIndex);
  OnListParagraphRemoved(NumberingListIndex());
  OnListParagraphAdded(FOldOwnNumberingListIndex);
}

void TdxRemoveParagraphFromListHistoryItem::RedoCore() {
  DocumentModel()->ResetMerging();
  TdxParagraph& paragraph = Paragraph();
  SetNumberingListIndex(paragraph.NumberingListIndex());
  SetListLevelIndex(paragraph.TdxSimpleParagraph::GetListLevelIndex());
  paragraph.SetNumberingListIndex(NumberingListIndex() >= 0
                                      ? TdxParagraph::NumberingListIndexListIndexNotSetted
                                      : TdxParagraph::NumberingListIndexNoNumberingList);
  paragraph.ResetListLevelIndex();
  OnListParagraphRemoved(NumberingListIndex());
}

void TdxRemoveParagraphFromListHistoryItem::UndoCore() {
  DocumentModel()->ResetMerging();
  TdxParagraph& paragraph = Paragraph();
  paragraph.SetNumberingListIndex(NumberingListIndex());
  paragraph.SetListLevelIndex(ListLevelIndex());
  OnListParagraphAdded(NumberingListIndex());
}
