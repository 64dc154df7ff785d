#include "richedit/model/Section.h"

#include "richedit/model/DocumentCache.h"

TdxSection::TdxSection(TdxCustomDocumentModel* ADocumentModel)
    : TdxSimpleSection(ADocumentModel),
      FMargins(std::make_unique<TdxSectionMargins>(ADocumentModel)),
      FPage(std::make_unique<TdxSectionPage>(ADocumentModel)),
      FColumns(std::make_unique<TdxSectionColumns>(ADocumentModel)),
      FGeneralSettings(std::make_unique<TdxSectionGeneralSettings>(ADocumentModel)),
      FPageNumbering(std::make_unique<TdxSectionPageNumbering>(ADocumentModel)),
      FLineNumbering(std::make_unique<TdxSectionLineNumbering>(ADocumentModel)),
      FFootNote(std::make_unique<TdxSectionFootNote>(ADocumentModel)),
      FEndNote(std::make_unique<TdxSectionFootNote>(ADocumentModel)) {
  FEndNote->SetIndexInitial(TdxFootNoteInfoCache::DefaultEndNoteItemIndex());
  Subscribe(*FMargins);
  Subscribe(*FPage);
  Subscribe(*FColumns);
  Subscribe(*FGeneralSettings);
  Subscribe(*FPageNumbering);
  Subscribe(*FLineNumbering);
  Subscribe(*FFootNote);
  Subscribe(*FEndNote);
}

TdxSection::~TdxSection() = default;

void TdxSection::CopyFrom(const TdxCustomSection& ASection) {
  TdxSimpleSection::CopyFrom(ASection);
  const auto* source = dynamic_cast<const TdxSection*>(&ASection);
  if (!source) return;
  FMargins->SetIndexInitial(source->FMargins->Index());
  FPage->SetIndexInitial(source->FPage->Index());
  FColumns->SetIndexInitial(source->FColumns->Index());
  FGeneralSettings->SetIndexInitial(source->FGeneralSettings->Index());
  FPageNumbering->SetIndexInitial(source->FPageNumbering->Index());
  FLineNumbering->SetIndexInitial(source->FLineNumbering->Index());
  FFootNote->SetIndexInitial(source->FFootNote->Index());
  FEndNote->SetIndexInitial(source->FEndNote->Index());
  FHeaders->CopyFrom(*source->FHeaders);
  FFooters->CopyFrom(*source->FFooters);
}

template <typename T>
void TdxSection::Subscribe(T& AProperties) {
  AProperties.OnObtainAffectedRange().Subscribe(
      [this](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
        OnObtainAffectedRange(AArgs);
      });
}

void TdxSection::OnObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) const {
  TdxCustomPieceTable* mainPart = DocumentModel()->MainPart();
  const int32_t count = mainPart->Paragraphs()->Count();
  const int32_t first = FirstParagraphIndex();
  const int32_t last = LastParagraphIndex();
  // A section not yet placed over paragraphs covers no runs.
  if (first < 0 || last < first || last >= count) return;
  AArgs.SetStart(mainPart->Paragraphs()->GetItemBase(first)->FirstRunIndex());
  AArgs.SetEnd(mainPart->Paragraphs()->GetItemBase(last)->LastRunIndex());
}

void TdxSection::Reset() {
  const TdxDocumentCache& cache = TdxDocumentCache::Of(DocumentModel());
  FMargins->CopyFrom(cache.MarginsInfoCache()->DefaultItem());
  FPage->CopyFrom(cache.PageInfoCache()->DefaultItem());
  FColumns->CopyFrom(cache.ColumnsInfoCache()->DefaultItem());
  FGeneralSettings->CopyFrom(cache.GeneralSectionInfoCache()->DefaultItem());
  FPageNumbering->CopyFrom(cache.PageNumberingInfoCache()->DefaultItem());
  FLineNumbering->CopyFrom(cache.LineNumberingInfoCache()->DefaultItem());
  FFootNote->CopyFrom(cache.FootNoteInfoCache()->GetItem(TdxFootNoteInfoCache::DefaultFootNoteItemIndex()));
  FEndNote->CopyFrom(cache.FootNoteInfoCache()->GetItem(TdxFootNoteInfoCache::DefaultEndNoteItemIndex()));
}
