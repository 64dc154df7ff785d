#include "richedit/model/editing/SectionHistoryItems.h"

#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxSectionHistoryItem::TdxSectionHistoryItem(TdxDocumentModel* ADocumentModel)
    : TdxParagraphBaseHistoryItem(ADocumentModel->MainPieceTable()) {}

TdxDocumentModel* TdxSectionHistoryItem::FullDocumentModel() const {
  return static_cast<TdxDocumentModel*>(DocumentModel());
}

// Inserted section

TdxSectionInsertedHistoryItem::~TdxSectionInsertedHistoryItem() = default;

void TdxSectionInsertedHistoryItem::Execute() {
  TdxDocumentModel* model = FullDocumentModel();
  const int32_t index = model->LookupSectionIndexByParagraphIndex(FParagraphIndex);
  FNewSection = model->CreateSection();
  FNewSection->CopyFrom(*model->Sections()->GetItem(index));
  FInsertedSection = FNewSection.get();
  RedoCore();
}

void TdxSectionInsertedHistoryItem::RedoCore() {
  TdxDocumentModel* model = FullDocumentModel();
  TdxSectionCollection& sections = *model->Sections();
  const int32_t index = model->LookupSectionIndexByParagraphIndex(FParagraphIndex);
  TdxCustomSection* split = sections.GetItem(index);
  TdxCustomSection* section = FNewSection.get();
  section->SetFirstParagraphIndex(FParagraphIndex + 1);
  section->SetLastParagraphIndex(split->LastParagraphIndex());
  sections.Insert(index + 1, std::move(FNewSection));
  section->SubscribeInnerObjectsEvents();
  section->SubscribeHeadersFootersEvents();
  split->SetLastParagraphIndex(FParagraphIndex);
  model->OnSectionInserted(index + 1);
}

void TdxSectionInsertedHistoryItem::UndoCore() {
  TdxDocumentModel* model = FullDocumentModel();
  TdxSectionCollection& sections = *model->Sections();
  const int32_t index = model->LookupSectionIndexByParagraphIndex(FParagraphIndex);
  TdxCustomSection* split = sections.GetItem(index);
  TdxCustomSection* section = sections.GetItem(index + 1);
  split->SetLastParagraphIndex(section->LastParagraphIndex());
  model->OnSectionRemoved(index + 1);
  section->UnsubscribeHeadersFootersEvents();
  FNewSection = sections.Extract(index + 1);
}

// Deleted sections

TdxSectionsDeletedHistoryItem::~TdxSectionsDeletedHistoryItem() = default;

void TdxSectionsDeletedHistoryItem::RedoCore() {
  TdxDocumentModel* model = FullDocumentModel();
  TdxSectionCollection& sections = *model->Sections();
  FDeletedSections.clear();
  for (int32_t i = FSectionIndex + FDeletedSectionsCount - 1; i >= FSectionIndex; --i) {
    TdxCustomSection* section = sections.GetItem(i);
    const int32_t first = section->FirstParagraphIndex();
    model->OnSectionRemoved(i);
    section->UnsubscribeHeadersFootersEvents();
    FDeletedSections.push_back(sections.Extract(i));
    sections.GetItem(i)->SetFirstParagraphIndex(first);
  }
}

void TdxSectionsDeletedHistoryItem::UndoCore() {
  TdxDocumentModel* model = FullDocumentModel();
  TdxSectionCollection& sections = *model->Sections();
  // The list holds the last section of the block first; it goes back first, in front of the
  // section that had taken its paragraphs.
  for (std::unique_ptr<TdxCustomSection>& saved : FDeletedSections) {
    sections.GetItem(FSectionIndex)->SetFirstParagraphIndex(saved->LastParagraphIndex() + 1);
    TdxCustomSection* section = saved.get();
    sections.Insert(FSectionIndex, std::move(saved));
    section->SubscribeHeadersFootersEvents();
    model->OnSectionInserted(FSectionIndex);
  }
  FDeletedSections.clear();
}

// Editor

void TdxSafeDocumentModelEditor::InsertSectionCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                   bool AForceVisible) {
  auto* main = static_cast<TdxPieceTable*>(FDocumentModel->MainPieceTable());
  main->InsertSectionParagraphCore(AParagraphIndex, ALogPosition, AForceVisible);
  PerformInsertSectionCore(AParagraphIndex);
}

void TdxSafeDocumentModelEditor::PerformInsertSectionCore(int32_t AParagraphIndex) {
  auto item = std::make_unique<TdxSectionInsertedHistoryItem>(FDocumentModel);
  item->SetParagraphIndex(AParagraphIndex);
  FDocumentModel->AddAndExecuteHistoryItem(std::move(item));
}

bool TdxSafeDocumentModelEditor::DeleteSectionEndingAt(TdxSimplePieceTable* APieceTable,
                                                       int32_t AParagraphIndex) {
  auto* model = dynamic_cast<TdxDocumentModel*>(APieceTable->DocumentModel());
  if (!model || APieceTable != model->MainPieceTable()) return false;
  const TdxSimpleParagraph* paragraph = APieceTable->Paragraphs()->GetItem(AParagraphIndex);
  if (!dynamic_cast<const TdxSectionRun*>(APieceTable->Runs()->GetItem(paragraph->LastRunIndex())))
    return false;
  const int32_t section = model->LookupSectionIndexByParagraphIndex(AParagraphIndex);
  if (section < 0 || section + 1 >= model->Sections()->Count() ||
      model->Sections()->GetItem(section)->LastParagraphIndex() != AParagraphIndex)
    return false;
  TdxSafeDocumentModelEditor(model).DeleteSections(section, 1);
  return true;
}

void TdxSafeDocumentModelEditor::DeleteSections(int32_t AStartSectionIndex, int32_t ACount) {
  const int32_t count = FDocumentModel->Sections()->Count();
  if (AStartSectionIndex < 0 || ACount < 1 || static_cast<int64_t>(AStartSectionIndex) + ACount >= count)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"sectionIndex", AStartSectionIndex);
  auto item = std::make_unique<TdxSectionsDeletedHistoryItem>(FDocumentModel);
  item->SetSectionIndex(AStartSectionIndex);
  item->SetDeletedSectionsCount(ACount);
  FDocumentModel->AddAndExecuteHistoryItem(std::move(item));
}
