#include "richedit/model/Section.h"

#include "richedit/model/CustomPieceTable.h"
#include "richedit/model/DocumentCache.h"
#include "richedit/model/DocumentModel.h"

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

// Header and footer parts

namespace section_detail {

bool PartHoldsText(const TdxContentTypeBase* APart) {
  return APart != nullptr && !APart->PieceTable()->IsEmpty();
}

TdxSection* SectionAt(const TdxSection* ASection, int32_t AStep) {
  auto* model = static_cast<TdxDocumentModel*>(ASection->DocumentModel());
  const TdxSectionCollection& sections = *model->Sections();
  for (int32_t i = 0; i < sections.Count(); ++i)
    if (sections.GetItem(i) == ASection) {
      const int32_t index = i + AStep;
      return index >= 0 && index < sections.Count() ? model->GetSection(index) : nullptr;
    }
  return nullptr;
}

bool DifferentOddAndEvenPages(const TdxSection* ASection) {
  return static_cast<TdxDocumentModel*>(ASection->DocumentModel())->DifferentOddAndEvenPages();
}

}  // namespace section_detail

using THeaderFooterType = TdxRichEditHeaderFooterType;

TdxSectionHeader* TdxSection::InnerFirstPageHeader() const {
  return FHeaders->GetObject(THeaderFooterType::First);
}
TdxSectionHeader* TdxSection::InnerOddPageHeader() const {
  return FHeaders->GetObject(THeaderFooterType::Odd);
}
TdxSectionHeader* TdxSection::InnerEvenPageHeader() const {
  return FHeaders->GetObject(THeaderFooterType::Even);
}
TdxSectionFooter* TdxSection::InnerFirstPageFooter() const {
  return FFooters->GetObject(THeaderFooterType::First);
}
TdxSectionFooter* TdxSection::InnerOddPageFooter() const {
  return FFooters->GetObject(THeaderFooterType::Odd);
}
TdxSectionFooter* TdxSection::InnerEvenPageFooter() const {
  return FFooters->GetObject(THeaderFooterType::Even);
}

int32_t TdxSection::InnerFirstPageHeaderIndex() const {
  return FHeaders->GetObjectIndex(THeaderFooterType::First);
}
void TdxSection::SetInnerFirstPageHeaderIndex(int32_t AValue) {
  FHeaders->SetObjectIndexCore(THeaderFooterType::First, AValue);
}
int32_t TdxSection::InnerOddPageHeaderIndex() const {
  return FHeaders->GetObjectIndex(THeaderFooterType::Odd);
}
void TdxSection::SetInnerOddPageHeaderIndex(int32_t AValue) {
  FHeaders->SetObjectIndexCore(THeaderFooterType::Odd, AValue);
}
int32_t TdxSection::InnerEvenPageHeaderIndex() const {
  return FHeaders->GetObjectIndex(THeaderFooterType::Even);
}
void TdxSection::SetInnerEvenPageHeaderIndex(int32_t AValue) {
  FHeaders->SetObjectIndexCore(THeaderFooterType::Even, AValue);
}
int32_t TdxSection::InnerFirstPageFooterIndex() const {
  return FFooters->GetObjectIndex(THeaderFooterType::First);
}
void TdxSection::SetInnerFirstPageFooterIndex(int32_t AValue) {
  FFooters->SetObjectIndexCore(THeaderFooterType::First, AValue);
}
int32_t TdxSection::InnerOddPageFooterIndex() const {
  return FFooters->GetObjectIndex(THeaderFooterType::Odd);
}
void TdxSection::SetInnerOddPageFooterIndex(int32_t AValue) {
  FFooters->SetObjectIndexCore(THeaderFooterType::Odd, AValue);
}
int32_t TdxSection::InnerEvenPageFooterIndex() const {
  return FFooters->GetObjectIndex(THeaderFooterType::Even);
}
void TdxSection::SetInnerEvenPageFooterIndex(int32_t AValue) {
  FFooters->SetObjectIndexCore(THeaderFooterType::Even, AValue);
}

TdxSectionHeader* TdxSection::FirstPageHeader() const {
  return FGeneralSettings->DifferentFirstPage() ? InnerFirstPageHeader() : nullptr;
}

TdxSectionHeader* TdxSection::EvenPageHeader() const {
  return section_detail::DifferentOddAndEvenPages(this) ? InnerEvenPageHeader() : OddPageHeader();
}

TdxSectionFooter* TdxSection::FirstPageFooter() const {
  return FGeneralSettings->DifferentFirstPage() ? InnerFirstPageFooter() : nullptr;
}

TdxSectionFooter* TdxSection::EvenPageFooter() const {
  return section_detail::DifferentOddAndEvenPages(this) ? InnerEvenPageFooter() : OddPageFooter();
}

bool TdxSection::HasNonEmptyHeadersOrFooters() const {
  using section_detail::PartHoldsText;
  return PartHoldsText(InnerFirstPageHeader()) || PartHoldsText(OddPageHeader()) ||
         PartHoldsText(InnerEvenPageHeader()) || PartHoldsText(InnerFirstPageFooter()) ||
         PartHoldsText(OddPageFooter()) || PartHoldsText(InnerEvenPageFooter());
}

TdxSection* TdxSection::Previous() const { return section_detail::SectionAt(this, -1); }
TdxSection* TdxSection::Next() const { return section_detail::SectionAt(this, 1); }

TdxSectionHeader* TdxSection::GetCorrespondingHeader(const TdxSectionFooter& AFooter) const {
  return FHeaders->GetObject(AFooter.Type());
}

TdxSectionFooter* TdxSection::GetCorrespondingFooter(const TdxSectionHeader& AHeader) const {
  return FFooters->GetObject(AHeader.Type());
}

TdxSectionHeader* TdxSection::GetPreviousSectionHeader(const TdxSectionHeader& AHeader) const {
  TdxSection* previous = Previous();
  return previous ? previous->Headers()->GetObject(AHeader.Type()) : nullptr;
}

TdxSectionFooter* TdxSection::GetPreviousSectionFooter(const TdxSectionFooter& AFooter) const {
  TdxSection* previous = Previous();
  return previous ? previous->Footers()->GetObject(AFooter.Type()) : nullptr;
}
