/*
 * Moves the last section's end back once the final paragraph is gone, through a history item whose
 * RedoCore saves the old end for UndoCore, and hands page counts to the extended properties.
 */
#include "richedit/model/document/MainContentType.h"

#include <memory>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"

TdxMainContentType::TdxMainContentType(TdxDocumentModel* ADocumentModel)
    : TdxSimpleMainContentType(ADocumentModel) {}

void TdxMainContentType::FixLastParagraphOfLastSection(int32_t AOriginalParagraphCount) {
  auto item = std::make_unique<TdxFixLastParagraphOfLastSectionHistoryItem>(PieceTable());
  item->SetOriginalParagraphCount(AOriginalParagraphCount);
  // Taken before the move, which leaves item null while Execute still needs the object.
  TdxHistoryItem* added = item.get();
  DocumentModel()->History()->Add(std::move(item));
  added->Execute();
}

void TdxMainContentType::SetPageCount(int32_t APageCount) {
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  // Without extended properties the count is dropped.
  if (TdxExtendedDocumentProperties* properties = model->ExtendedDocumentProperties())
    properties->SetPages(APageCount);
}

void TdxFixLastParagraphOfLastSectionHistoryItem::RedoCore() {
  // Reset first, so that an early return leaves UndoCore no stale end from a previous redo.
  FPreviousLastParagraphIndex = -1;
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  TdxSectionCollection& sections = *model->Sections();
  if (sections.Count() == 0) return;
  TdxCustomSection* section = sections.GetItem(sections.Count() - 1);
  // With 5 paragraphs before the removal, index 4 went and the section ends at 5 - 2 = 3.
  const int32_t lastParagraphIndex = FOriginalParagraphCount - 2;
  // A section never ends before it starts; such a call leaves the bounds alone.
  if (lastParagraphIndex < section->FirstParagraphIndex()) return;
  FPreviousLastParagraphIndex = section->LastParagraphIndex();
  section->SetLastParagraphIndex(lastParagraphIndex);
}

void TdxFixLastParagraphOfLastSectionHistoryItem::UndoCore() {
  // Negative means RedoCore returned before changing the section.
  if (FPreviousLastParagraphIndex < 0) return;
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  TdxSectionCollection& sections = *model->Sections();
  if (sections.Count() == 0) return;
  sections.GetItem(sections.Count() - 1)->SetLastParagraphIndex(FPreviousLastParagraphIndex);
}
