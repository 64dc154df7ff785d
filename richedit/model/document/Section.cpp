#include "richedit/model/document/Section.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"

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
  SubscribeInnerObjectsEvents();
}

TdxSection::~TdxSection() {
  // A document that is going away frees its parts first; there is nothing left to let go of.
  if (!DocumentModel()->IsDestroying()) UnsubscribeHeadersFootersEvents();
}

void TdxSection::SubscribeHeadersFootersEvents() {
  FHeaders->SubscribeEvents();
  FFooters->SubscribeEvents();
}

void TdxSection::UnsubscribeHeadersFootersEvents() {
  FHeaders->UnsubscribeEvents();
  FFooters->UnsubscribeEvents();
}

void TdxSection::CopyFromCore(const TdxSection& ASection) {
  FMargins->CopyFrom(ASection.FMargins->Info());
  FColumns->CopyFrom(ASection.FColumns->Info());
  FPage->CopyFrom(ASection.FPage->Info());
  FGeneralSettings->CopyFrom(ASection.FGeneralSettings->Info());
  FPageNumbering->CopyFrom(ASection.FPageNumbering->Info());
  FLineNumbering->CopyFrom(ASection.FLineNumbering->Info());
  FFootNote->CopyFrom(ASection.FFootNote->Info());
  FEndNote->CopyFrom(ASection.FEndNote->Info());
}

TdxSection* TdxSection::Copy(TdxDocumentModelCopyManager& ACopyManager) const {
  TdxDocumentModel* target = ACopyManager.TargetFullModel();
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  const int32_t paragraphIndex = position.ParagraphIndex();
  target->InsertSection(position.LogPosition(), false);
  TdxSection* result = target->GetSection(target->LookupSectionIndexByParagraphIndex(paragraphIndex));
  result->CopyFromCore(*this);
  auto* source = static_cast<TdxPieceTable*>(DocumentModel()->MainPart());
  auto* targetMain = static_cast<TdxPieceTable*>(target->MainPieceTable());
  source->Paragraphs()
      ->GetItem(LastParagraphIndex())
      ->CopyFrom(target, *targetMain->Paragraphs()->GetItem(result->LastParagraphIndex()));
  result->Headers()->CopyFrom(*this);
  result->Footers()->CopyFrom(*this);
  return result;
}

int32_t TdxSection::GetActualColumnsCount() const {
  return FColumns->EqualWidthColumns() ? FColumns->ColumnCount() : FColumns->Info().Columns().Count();
}

bool TdxSection::IsHidden() const {
  if (LastParagraphIndex() < FirstParagraphIndex()) return true;
  const auto& paragraphs = *static_cast<TdxSimplePieceTable*>(DocumentModel()->MainPart())->Paragraphs();
  for (int32_t i = FirstParagraphIndex(); i <= LastParagraphIndex(); ++i)
    if (!paragraphs.GetItem(i)->IsHidden()) return false;
  return true;
}

void TdxSection::AddPieceTables(std::vector<TdxCustomPieceTable*>& AResult, bool AIncludeUnreferenced) const {
  const TdxContentTypeBase* parts[] = {InnerFirstPageHeader(), OddPageHeader(), InnerEvenPageHeader(),
                                       InnerFirstPageFooter(), OddPageFooter(), InnerEvenPageFooter()};
  for (const TdxContentTypeBase* part : parts)
    if (part) part->PieceTable()->AddPieceTables(AResult, AIncludeUnreferenced);
}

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

template <typename TVisit>
void TdxSection::ForEachInnerObject(TVisit AVisit) {
  AVisit(*FMargins);
  AVisit(*FPage);
  AVisit(*FColumns);
  AVisit(*FGeneralSettings);
  AVisit(*FPageNumbering);
  AVisit(*FLineNumbering);
  AVisit(*FFootNote);
  AVisit(*FEndNote);
}

void TdxSection::SubscribeInnerObjectsEvents() {
  UnsubscribeInnerObjectsEvents();  // at most once, however often the section is put back
  ForEachInnerObject([this](auto& AProperties) {
    FInnerObjectsTokens.push_back(AProperties.OnObtainAffectedRange().Subscribe(
        [this](TdxIndexBasedObject<>* ASender, TdxObtainAffectedRangeEventArgs& AArgs) {
          OnInnerObjectsObtainAffectedRange(ASender, AArgs);
        }));
  });
}

void TdxSection::UnsubscribeInnerObjectsEvents() {
  if (FInnerObjectsTokens.empty()) return;
  size_t i = 0;
  ForEachInnerObject(
      [&](auto& AProperties) { AProperties.OnObtainAffectedRange().Unsubscribe(FInnerObjectsTokens[i++]); });
  FInnerObjectsTokens.clear();
}

void TdxSection::OnInnerObjectsObtainAffectedRange(TdxIndexBasedObject<>*,
                                                   TdxObtainAffectedRangeEventArgs& AArgs) const {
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

namespace {

bool PartHoldsText(const TdxContentTypeBase* APart) {
  return APart != nullptr && !APart->PieceTable()->IsEmpty();
}

TdxSection* SectionAt(const TdxSection* ASection, int32_t AStep) {
  auto* model = static_cast<TdxDocumentModel*>(ASection->DocumentModel());
  const TdxSectionCollection& sections = *model->Sections();
  const int32_t position = sections.IndexOf(ASection);
  if (position < 0) return nullptr;
  const int32_t index = position + AStep;
  return index >= 0 && index < sections.Count() ? model->GetSection(index) : nullptr;
}

bool DifferentOddAndEvenPages(const TdxSection* ASection) {
  return static_cast<TdxDocumentModel*>(ASection->DocumentModel())->DifferentOddAndEvenPages();
}

}  // namespace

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
  return DifferentOddAndEvenPages(this) ? InnerEvenPageHeader() : OddPageHeader();
}

TdxSectionFooter* TdxSection::FirstPageFooter() const {
  return FGeneralSettings->DifferentFirstPage() ? InnerFirstPageFooter() : nullptr;
}

TdxSectionFooter* TdxSection::EvenPageFooter() const {
  return DifferentOddAndEvenPages(this) ? InnerEvenPageFooter() : OddPageFooter();
}

bool TdxSection::HasNonEmptyHeadersOrFooters() const {
  return PartHoldsText(InnerFirstPageHeader()) || PartHoldsText(OddPageHeader()) ||
         PartHoldsText(InnerEvenPageHeader()) || PartHoldsText(InnerFirstPageFooter()) ||
         PartHoldsText(OddPageFooter()) || PartHoldsText(InnerEvenPageFooter());
}

TdxSection* TdxSection::Previous() const { return SectionAt(this, -1); }
TdxSection* TdxSection::Next() const { return SectionAt(this, 1); }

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

// Snapshots of the page geometry

namespace {

std::unique_ptr<TdxColumnInfoCollection> CopyColumnInfos(const TdxColumnInfoCollection& ASource) {
  auto result = std::make_unique<TdxColumnInfoCollection>(true);
  for (int32_t i = 0; i < ASource.Count(); ++i) {
    const TdxColumnInfo& column = *ASource.GetItem(i);
    result->Add(std::make_unique<TdxColumnInfo>(column.Width(), column.Space()));
  }
  return result;
}

}  // namespace

TdxSectionProperties::TdxSectionProperties(TdxSection* ASection)
    : PageWidth(ASection->Page()->Width()),
      PageHeight(ASection->Page()->Height()),
      LeftMargin(ASection->Margins()->Left()),
      RightMargin(ASection->Margins()->Right()),
      TopMargin(ASection->Margins()->Top()),
      BottomMargin(ASection->Margins()->Bottom()),
      EqualWidthColumns(ASection->Columns()->EqualWidthColumns()),
      ColumnCount(ASection->Columns()->ColumnCount()),
      Space(ASection->Columns()->Space()),
      FColumnInfoCollection(CopyColumnInfos(ASection->Columns()->Info().Columns())),
      FSection(ASection) {}

TdxSectionProperties::TdxSectionProperties(const TdxSectionProperties& ASectionProperties)
    : PageWidth(ASectionProperties.PageWidth),
      PageHeight(ASectionProperties.PageHeight),
      LeftMargin(ASectionProperties.LeftMargin),
      RightMargin(ASectionProperties.RightMargin),
      TopMargin(ASectionProperties.TopMargin),
      BottomMargin(ASectionProperties.BottomMargin),
      EqualWidthColumns(ASectionProperties.EqualWidthColumns),
      ColumnCount(ASectionProperties.FSection->Columns()->ColumnCount()),
      Space(ASectionProperties.Space),
      FColumnInfoCollection(CopyColumnInfos(ASectionProperties.FSection->Columns()->Info().Columns())),
      FSection(ASectionProperties.FSection) {}

void TdxSectionProperties::CopyToSection(TdxSection& ASection) const {
  ASection.Margins()->SetLeft(LeftMargin);
  ASection.Margins()->SetRight(RightMargin);
  ASection.Margins()->SetTop(TopMargin);
  ASection.Margins()->SetBottom(BottomMargin);
  CopyColumnsToSection(ASection);
  ASection.Page()->SetWidth(PageWidth);
  ASection.Page()->SetHeight(PageHeight);
}

void TdxSectionProperties::CopyColumnsToSection(TdxSection& ASection) const {
  const std::unique_ptr<TdxColumnInfoCollection> columns = CopyColumnInfos(*FColumnInfoCollection);
  TdxSectionColumns& target = *ASection.Columns();
  target.BeginUpdate();
  platform::TryFinally(
      [&] {
        target.SetColumns(*columns);
        target.SetColumnCount(ColumnCount);
        target.SetEqualWidthColumns(EqualWidthColumns);
        target.SetSpace(Space);
      },
      [&] { target.EndUpdate(); });
}
