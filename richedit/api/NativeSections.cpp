/*
 * Lets a program read and change the sections of a document: margins, page size, columns,
 * numbering, paragraphs, headers and footers. A section object holds a pointer into the document
 * model, and InnerSection checks that the section still exists before handing it out. The smaller
 * objects for margins, page, columns and numbering hold the section object and reach the model
 * through it on each call, so they keep no copy of the settings. Lengths are converted between
 * document units and model units on the way in and out. Changes made of several steps run in one
 * model update. Editing a header or footer leaves such an update open until the matching end call.
 */
#include "richedit/api/NativeSections.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "richedit/api/ApiErrors.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"

// Section

TdxNativeSection::TdxNativeSection(std::shared_ptr<TdxNativeDocument> ADocument, TdxSection* ASection)
    : FDocument(std::move(ADocument)), FSection(ASection), FSerial(ASection->Serial()) {}

// Each call makes a new object that keeps this section object alive. It needs shared_from_this, so
// a section has to be owned by a shared pointer, as those from the collection are.
std::shared_ptr<TdxNativeSectionMargins> TdxNativeSection::Margins() const {
  return std::make_shared<TdxNativeSectionMargins>(shared_from_this());
}
std::shared_ptr<TdxNativeSectionPage> TdxNativeSection::Page() const {
  return std::make_shared<TdxNativeSectionPage>(shared_from_this());
}
std::shared_ptr<TdxNativeSectionColumns> TdxNativeSection::Columns() const {
  return std::make_shared<TdxNativeSectionColumns>(shared_from_this());
}
std::shared_ptr<TdxNativeSectionLineNumbering> TdxNativeSection::LineNumbering() const {
  return std::make_shared<TdxNativeSectionLineNumbering>(shared_from_this());
}
std::shared_ptr<TdxNativeSectionPageNumbering> TdxNativeSection::PageNumbering() const {
  return std::make_shared<TdxNativeSectionPageNumbering>(shared_from_this());
}

// FSection may point to a section that has been deleted, so its address is first looked up among
// the living sections and only then read. The serial tells apart a new section that was created at
// the same address.
bool TdxNativeSection::IsValid() const {
  if (!FDocument->IsValid()) return false;
  const TdxSectionCollection& sections = *FDocument->DocumentModel()->Sections();
  for (int32_t i = 0; i < sections.Count(); ++i)
    if (sections.GetItem(i) == FSection) return FSection->Serial() == FSerial;
  return false;
}

// The document is checked first, so a closed document raises its own error and not the one about a
// deleted section.
void TdxNativeSection::CheckValid() const {
  FDocument->CheckValid();
  if (!IsValid())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedSectionError));
}

// The one way to the model section for calls that must fail on a deleted one. The reference should
// not be kept beyond the call, as a later edit may delete the section.
TdxSection& TdxNativeSection::InnerSection() const {
  CheckValid();
  return *FSection;
}

float TdxNativeSection::ToUnits(int32_t AValue) const { return FDocument->ModelUnitsToUnits(AValue); }
int32_t TdxNativeSection::ToModel(float AValue) const { return FDocument->UnitsToModelUnits(AValue); }

// This and the paper source and start type accessors below pass their values on unconverted, since
// none of them is a length.
bool TdxNativeSection::DifferentFirstPage() const {
  return InnerSection().GeneralSettings()->DifferentFirstPage();
}
void TdxNativeSection::SetDifferentFirstPage(bool AValue) {
  InnerSection().GeneralSettings()->SetDifferentFirstPage(AValue);
}
int32_t TdxNativeSection::FirstPagePaperSource() const {
  return InnerSection().GeneralSettings()->FirstPagePaperSource();
}
void TdxNativeSection::SetFirstPagePaperSource(int32_t AValue) {
  InnerSection().GeneralSettings()->SetFirstPagePaperSource(AValue);
}
int32_t TdxNativeSection::OtherPagePaperSource() const {
  return InnerSection().GeneralSettings()->OtherPagePaperSource();
}
void TdxNativeSection::SetOtherPagePaperSource(int32_t AValue) {
  InnerSection().GeneralSettings()->SetOtherPagePaperSource(AValue);
}
TdxRichEditSectionStartType TdxNativeSection::StartType() const {
  return InnerSection().GeneralSettings()->StartType();
}
void TdxNativeSection::SetStartType(TdxRichEditSectionStartType AValue) {
  InnerSection().GeneralSettings()->SetStartType(AValue);
}

int32_t TdxNativeSection::ParagraphCount() const {
  const TdxSection& section = InnerSection();
  // Both indexes are inclusive: first 4 and last 6 make 3 paragraphs.
  return section.LastParagraphIndex() - section.FirstParagraphIndex() + 1;
}

std::shared_ptr<TdxNativeParagraph> TdxNativeSection::Paragraphs(int32_t AIndex) const {
  // ParagraphCount also checks the section, which makes the direct use of FSection on the next
  // line possible.
  if (AIndex < 0 || AIndex >= ParagraphCount()) RaiseApiListIndexOutOfBounds(AIndex);
  // The index counts from the section's first paragraph: index 2 in a section that starts at
  // paragraph 4 is paragraph 6 of the document.
  return FDocument->Paragraphs()->Items(FSection->FirstParagraphIndex() + AIndex);
}

std::shared_ptr<TdxNativeParagraph> TdxNativeSection::GetParagraph(
    const IdxRichEditDocumentPosition& APos) const {
  const TdxSection& section = InnerSection();
  // Rejects a position that does not belong to this document before its paragraph index is
  // compared with the section's.
  const TdxNativeDocumentPosition& position = FDocument->CheckDocumentPosition(APos);
  const int32_t index = position.Position().ParagraphIndex();
  // A position in another section of the same document is no error and gives null.
  if (index < section.FirstParagraphIndex() || index > section.LastParagraphIndex()) return nullptr;
  return FDocument->Paragraphs()->Items(index);
}

std::vector<std::shared_ptr<TdxNativeParagraph>> TdxNativeSection::GetParagraphs(
    const IdxRichEditDocumentRange& ARange) const {
  CheckValid();
  FDocument->CheckDocumentRange(ARange);
  const int32_t start = ARange.NormalizedStart()->ToInt();
  const int32_t end = ARange.NormalizedEnd()->ToInt();
  std::vector<std::shared_ptr<TdxNativeParagraph>> result;
  const auto paragraphs = FDocument->Paragraphs();
  for (int32_t i = 0; i < paragraphs->Count(); ++i) {
    std::shared_ptr<TdxNativeParagraph> paragraph = paragraphs->Items(i);
    const TdxDocumentRangePtr range = paragraph->Range();
    // Only paragraphs that lie wholly inside the range are taken: for 5 to 20, one from 5 to 12 is
    // returned and one from 18 to 25 is not.
    if (range->NormalizedStart()->ToInt() >= start && range->NormalizedEnd()->ToInt() <= end)
      result.push_back(std::move(paragraph));
  }
  return result;
}

// Opens a model update and leaves it open on success, so each begin needs exactly one end call;
// otherwise the model stays in its update.
std::shared_ptr<TdxNativeSubDocument> TdxNativeSection::BeginUpdate(TdxSectionHeadersFootersBase& AContainer,
                                                                    TdxRichEditHeaderFooterType AType) {
  TdxDocumentModel& model = *FDocument->DocumentModel();
  model.BeginUpdate();
  try {
    // A missing header or footer is created inside the update, so its creation belongs to the same
    // change as the edits that follow.
    if (AContainer.GetObjectCore(AType) == nullptr) AContainer.Add(AType);
    auto* pieceTable = static_cast<TdxPieceTable*>(AContainer.GetObjectCore(AType)->PieceTable());
    return TdxNativeSubDocument::Create(pieceTable, FDocument->Server());
  } catch (...) {
    // The caller gets no sub-document after a failure and so will not call the end operation; the
    // update has to be closed here.
    model.EndUpdate();
    throw;
  }
}

// InnerSection runs before the update is opened, so a deleted section raises its error and leaves
// no update behind.
std::shared_ptr<TdxNativeSubDocument> TdxNativeSection::BeginUpdateHeader(TdxRichEditHeaderFooterType AType) {
  return BeginUpdate(*InnerSection().Headers(), AType);
}

std::shared_ptr<TdxNativeSubDocument> TdxNativeSection::BeginUpdateFooter(TdxRichEditHeaderFooterType AType) {
  return BeginUpdate(*InnerSection().Footers(), AType);
}

// Closes the update of the begin operation even when the section has gone meanwhile.
void TdxNativeSection::EndUpdateHeader(const std::shared_ptr<TdxNativeSubDocument>&) {
  // The sub-document passed in is not looked at; the call just closes the innermost open update.
  FDocument->DocumentModel()->EndUpdate();
}

void TdxNativeSection::EndUpdateFooter(const std::shared_ptr<TdxNativeSubDocument>&) {
  FDocument->DocumentModel()->EndUpdate();
}

// A deleted section answers false here, while the link queries below raise an error for it.
bool TdxNativeSection::HasHeader(TdxRichEditHeaderFooterType AType) const {
  return IsValid() && FSection->Headers()->GetObjectCore(AType) != nullptr;
}

bool TdxNativeSection::HasFooter(TdxRichEditHeaderFooterType AType) const {
  return IsValid() && FSection->Footers()->GetObjectCore(AType) != nullptr;
}

bool TdxNativeSection::IsHeaderLinkedToPrevious(TdxRichEditHeaderFooterType AType) const {
  const TdxSectionHeadersFootersBase& headers = *InnerSection().Headers();
  // A header that does not exist counts as not linked, and the container is asked about the link
  // only when there is one.
  return headers.GetObjectCore(AType) != nullptr && headers.IsLinkedToPrevious(AType);
}

bool TdxNativeSection::IsHeaderLinkedToNext(TdxRichEditHeaderFooterType AType) const {
  const TdxSectionHeadersFootersBase& headers = *InnerSection().Headers();
  return headers.GetObjectCore(AType) != nullptr && headers.IsLinkedToNext(AType);
}

bool TdxNativeSection::IsFooterLinkedToPrevious(TdxRichEditHeaderFooterType AType) const {
  const TdxSectionHeadersFootersBase& footers = *InnerSection().Footers();
  return footers.GetObjectCore(AType) != nullptr && footers.IsLinkedToPrevious(AType);
}

bool TdxNativeSection::IsFooterLinkedToNext(TdxRichEditHeaderFooterType AType) const {
  const TdxSectionHeadersFootersBase& footers = *InnerSection().Footers();
  return footers.GetObjectCore(AType) != nullptr && footers.IsLinkedToNext(AType);
}

// Shared by the eight link operations. Callers fetch the container through InnerSection, so a
// deleted section raises before the update begins.
template <typename TChange>
void TdxNativeSection::ChangeLink(TdxSectionHeadersFootersBase& AContainer, TdxRichEditHeaderFooterType AType,
                                  TChange AChange) {
  FDocument->DocumentModel()->RunInUpdate([&] {
    // The change works on an existing header or footer, so a missing one is added first, in the
    // same update.
    if (AContainer.GetObjectCore(AType) == nullptr) AContainer.Add(AType);
    AChange(AContainer);
  });
}

// The link state is tested inside the change, after a missing header was added, so a new header
// that is already linked is not linked twice.
void TdxNativeSection::LinkHeaderToPrevious(TdxRichEditHeaderFooterType AType) {
  ChangeLink(*InnerSection().Headers(), AType, [&](TdxSectionHeadersFootersBase& C) {
    if (!C.IsLinkedToPrevious(AType)) C.LinkToPrevious(AType);
  });
}
// On a section without this header, one is created first and then unlinked if it came out linked.
void TdxNativeSection::UnlinkHeaderFromPrevious(TdxRichEditHeaderFooterType AType) {
  ChangeLink(*InnerSection().Headers(), AType, [&](TdxSectionHeadersFootersBase& C) {
    if (C.IsLinkedToPrevious(AType)) C.UnlinkFromPrevious(AType);
  });
}
// The same steps toward the following section; a repeated call finds the link in place and leaves
// it alone.
void TdxNativeSection::LinkHeaderToNext(TdxRichEditHeaderFooterType AType) {
  ChangeLink(*InnerSection().Headers(), AType, [&](TdxSectionHeadersFootersBase& C) {
    if (!C.IsLinkedToNext(AType)) C.LinkToNext(AType);
  });
}
void TdxNativeSection::UnlinkHeaderFromNext(TdxRichEditHeaderFooterType AType) {
  ChangeLink(*InnerSection().Headers(), AType, [&](TdxSectionHeadersFootersBase& C) {
    if (C.IsLinkedToNext(AType)) C.UnlinkFromNext(AType);
  });
}
// The footer operations differ from the header ones only in the container they pass on.
void TdxNativeSection::LinkFooterToPrevious(TdxRichEditHeaderFooterType AType) {
  ChangeLink(*InnerSection().Footers(), AType, [&](TdxSectionHeadersFootersBase& C) {
    if (!C.IsLinkedToPrevious(AType)) C.LinkToPrevious(AType);
  });
}
void TdxNativeSection::UnlinkFooterFromPrevious(TdxRichEditHeaderFooterType AType) {
  ChangeLink(*InnerSection().Footers(), AType, [&](TdxSectionHeadersFootersBase& C) {
    if (C.IsLinkedToPrevious(AType)) C.UnlinkFromPrevious(AType);
  });
}
void TdxNativeSection::LinkFooterToNext(TdxRichEditHeaderFooterType AType) {
  ChangeLink(*InnerSection().Footers(), AType, [&](TdxSectionHeadersFootersBase& C) {
    if (!C.IsLinkedToNext(AType)) C.LinkToNext(AType);
  });
}
// For a footer that is not linked to the next section this changes no link, though a missing
// footer is still created.
void TdxNativeSection::UnlinkFooterFromNext(TdxRichEditHeaderFooterType AType) {
  ChangeLink(*InnerSection().Footers(), AType, [&](TdxSectionHeadersFootersBase& C) {
    if (C.IsLinkedToNext(AType)) C.UnlinkFromNext(AType);
  });
}

// Margins

#define DX_API_SECTION_MARGIN(NAME)                                           \
  float TdxNativeSectionMargins::NAME() const {                               \
    return FSection->ToUnits(FSection->InnerSection().Margins()->NAME());     \
  }                                                                           \
  void TdxNativeSectionMargins::Set##NAME(float AValue) {                     \
    FSection->InnerSection().Margins()->Set##NAME(FSection->ToModel(AValue)); \
  }
// Each line defines a getter and a setter that convert between document and model units. A further
// margin needs accessors of the same name in the model's margins and declarations in the class.
DX_API_SECTION_MARGIN(Left)
DX_API_SECTION_MARGIN(Top)
DX_API_SECTION_MARGIN(Right)
DX_API_SECTION_MARGIN(Bottom)
DX_API_SECTION_MARGIN(HeaderOffset)
DX_API_SECTION_MARGIN(FooterOffset)
#undef DX_API_SECTION_MARGIN

// Page

template <typename TChange>
void TdxNativeSectionPage::Batch(TChange AChange) const {
  // Fetched before the update opens, so that a deleted section raises first.
  TdxSectionPage& page = *FSection->InnerSection().Page();
  FSection->Document()->DocumentModel()->RunInUpdate([&] {
    page.BeginUpdate();
    // The page's own update is closed even when the change throws; otherwise the page would stay
    // in its batch.
    platform::TryFinally([&] { AChange(page); }, [&] { page.EndUpdate(); });
  });
}

// Width and Height describe the upright sheet. In landscape the model stores the sides swapped: a
// sheet of 100 by 200 turned to landscape is kept as 200 by 100, and Width still gives 100.
float TdxNativeSectionPage::Width() const {
  const TdxSectionPage& page = *FSection->InnerSection().Page();
  return FSection->ToUnits(page.Landscape() ? page.Height() : page.Width());
}

float TdxNativeSectionPage::Height() const {
  const TdxSectionPage& page = *FSection->InnerSection().Page();
  return FSection->ToUnits(page.Landscape() ? page.Width() : page.Height());
}

// Works on the side as the model stores it, whatever the orientation. A new size no longer fits a
// named paper, so the kind becomes Custom; an equal value returns early and keeps the kind.
void TdxNativeSectionPage::SetModelWidth(int32_t AValue) {
  if (AValue == FSection->InnerSection().Page()->Width()) return;
  Batch([&](TdxSectionPage& APage) {
    APage.SetWidth(AValue);
    APage.SetPaperKind(TdxRichEditPaperKind::Custom);
  });
}

void TdxNativeSectionPage::SetModelHeight(int32_t AValue) {
  if (AValue == FSection->InnerSection().Page()->Height()) return;
  Batch([&](TdxSectionPage& APage) {
    APage.SetHeight(AValue);
    APage.SetPaperKind(TdxRichEditPaperKind::Custom);
  });
}

// Picks the stored side that Width reads, so that a value set here is the one read back. In
// landscape that is the model's height.
void TdxNativeSectionPage::SetWidth(float AValue) {
  const int32_t value = FSection->ToModel(AValue);
  if (Landscape())
    SetModelHeight(value);
  else
    SetModelWidth(value);
}

void TdxNativeSectionPage::SetHeight(float AValue) {
  // Converted before the comparison in the model setters, so a difference that vanishes in model
  // units counts as no change.
  const int32_t value = FSection->ToModel(AValue);
  if (Landscape())
    SetModelWidth(value);
  else
    SetModelHeight(value);
}

bool TdxNativeSectionPage::Landscape() const { return FSection->InnerSection().Page()->Landscape(); }

// Turns the sheet by swapping the stored sides, and only when the orientation really changes,
// since a second swap would undo the first.
void TdxNativeSectionPage::SetLandscape(bool AValue) {
  if (AValue == Landscape()) return;
  Batch([&](TdxSectionPage& APage) {
    // Both sides are read before any is set; otherwise the second assignment would use a value
    // already overwritten. The sides are set on the model page directly, which leaves the paper
    // kind as it is.
    const int32_t width = APage.Width();
    const int32_t height = APage.Height();
    APage.SetLandscape(AValue);
    APage.SetWidth(height);
    APage.SetHeight(width);
  });
}

TdxRichEditPaperKind TdxNativeSectionPage::PaperKind() const {
  return FSection->InnerSection().Page()->PaperKind();
}

void TdxNativeSectionPage::SetPaperKind(TdxRichEditPaperKind AValue) {
  // Choosing the present kind again does nothing, so the sizes are not applied a second time.
  if (AValue == PaperKind()) return;
  FSection->Document()->DocumentModel()->RunInUpdate([&] {
    // Custom has no size of its own, so the page keeps its present one.
    if (AValue != TdxRichEditPaperKind::Custom) {
      const TdxPaperSize size = TdxPaperSizeCalculator::CalculatePaperSize(AValue);
      const TdxDocumentModelUnitConverter& converter =
          *FSection->Document()->DocumentModel()->UnitConverter();
      // The size comes in twips and goes through model units to document units, because SetWidth
      // and SetHeight take document units and choose the stored side by orientation.
      SetWidth(FSection->ToUnits(converter.TwipsToModelUnits(size.Width)));
      SetHeight(FSection->ToUnits(converter.TwipsToModelUnits(size.Height)));
    }
    // Has to come last: a size change above sets the kind to Custom, and this puts the wanted kind
    // in its place.
    Batch([&](TdxSectionPage& APage) { APage.SetPaperKind(AValue); });
  });
}

// Columns

int32_t TdxNativeSectionColumns::GetActualColumnCount() const {
  const TdxSectionColumns& columns = *FSection->InnerSection().Columns();
  // Equal columns are stored as a number only; columns of their own widths are counted from their
  // list.
  if (columns.EqualWidthColumns()) return columns.ColumnCount();
  return columns.GetColumns()->Count();
}

// Each entry gets the spacing, the last one too; a count of zero or less gives an empty list.
TdxNativeSectionColumnCollection TdxNativeSectionColumns::CreateUniformColumns(int32_t ACount, float ASpacing,
                                                                               float AWidth) {
  TdxNativeSectionColumnCollection result;
  for (int32_t i = 0; i < ACount; ++i) result.push_back(TdxNativeSectionColumn{AWidth, ASpacing});
  return result;
}

TdxNativeSectionColumnCollection TdxNativeSectionColumns::CreateUniformColumns(
    const TdxNativeSectionPage& APage, int32_t ACount, float ASpacing) const {
  // Also keeps the division below from running with a count of zero.
  if (ACount <= 0) return {};
  return CreateUniformColumns(
      ACount, ASpacing,
      (APage.Width() - ASpacing * static_cast<float>(ACount - 1)) / static_cast<float>(ACount));
}

// Equal columns have no stored widths, so these are computed from the page width: 3 columns with a
// spacing of 30 on a width of 600 are (600 - 60) / 3 = 180 each. The list is separate from the
// model, so edits to it take effect only through SetColumns.
TdxNativeSectionColumnCollection TdxNativeSectionColumns::GetColumns() const {
  const TdxSectionColumns& columns = *FSection->InnerSection().Columns();
  if (columns.EqualWidthColumns())
    return CreateUniformColumns(*FSection->Page(), Count(), FSection->ToUnits(columns.Space()));
  TdxNativeSectionColumnCollection result;
  const std::unique_ptr<TdxColumnInfoCollection> infos = columns.GetColumns();
  for (int32_t i = 0; i < infos->Count(); ++i)
    result.push_back(TdxNativeSectionColumn{FSection->ToUnits(infos->GetItem(i)->Width()),
                                            FSection->ToUnits(infos->GetItem(i)->Space())});
  return result;
}

// Tells whether a list can be stored as a count and one spacing. All entries have to be equal and
// fill the page width exactly: three of 180 with spacing 30 fill 600, while three of 170 reach
// only 570 and are stored one by one.
bool TdxNativeSectionColumns::IsUniform(const TdxNativeSectionColumnCollection& AColumns) const {
  if (AColumns.empty()) return false;
  float total = 0;
  for (const TdxNativeSectionColumn& column : AColumns) {
    if (column.Width != AColumns.front().Width || column.Spacing != AColumns.front().Spacing) return false;
    total += column.Width + column.Spacing;
  }
  // No gap follows the last column, so its spacing does not count toward the width.
  total -= AColumns.back().Spacing;
  return total == FSection->Page()->Width();
}

// An empty list is ignored and the section keeps its columns.
void TdxNativeSectionColumns::SetColumns(const TdxNativeSectionColumnCollection& AColumns) {
  if (AColumns.empty()) return;
  TdxSectionColumns& columns = *FSection->InnerSection().Columns();
  // Decided before the update starts, so the test sees the page and the list as they were on
  // entry.
  const bool uniform = IsUniform(AColumns);
  FSection->Document()->DocumentModel()->RunInUpdate([&] {
    columns.BeginUpdate();
    platform::TryFinally(
        [&] {
          columns.SetEqualWidthColumns(uniform);
          if (uniform) {
            // The widths are not stored in this case; GetColumns works them out again from the
            // page width.
            columns.SetColumnCount(static_cast<int32_t>(AColumns.size()));
            columns.SetSpace(FSection->ToModel(AColumns.front().Spacing));
            // Leaves only the inner function, so the column update is still closed below.
            return;
          }
          TdxColumnInfoCollection infos(true);
          for (const TdxNativeSectionColumn& column : AColumns)
            infos.Add(std::make_unique<TdxColumnInfo>(FSection->ToModel(column.Width),
                                                      FSection->ToModel(column.Spacing)));
          columns.SetColumns(infos);
        },
        [&] { columns.EndUpdate(); });
  });
}

// Line and page numbering

int32_t TdxNativeSectionLineNumbering::CountBy() const {
  // Line numbering is read and written directly in the model, and only Distance, being a length,
  // goes through the unit conversion.
  return FSection->InnerSection().LineNumbering()->Step();
}
void TdxNativeSectionLineNumbering::SetCountBy(int32_t AValue) {
  FSection->InnerSection().LineNumbering()->SetStep(AValue);
}
float TdxNativeSectionLineNumbering::Distance() const {
  return FSection->ToUnits(FSection->InnerSection().LineNumbering()->Distance());
}
// The distance is stored in model units, so reading it back can give a slightly different value
// than the one set.
void TdxNativeSectionLineNumbering::SetDistance(float AValue) {
  FSection->InnerSection().LineNumbering()->SetDistance(FSection->ToModel(AValue));
}
TdxRichEditLineNumberingRestart TdxNativeSectionLineNumbering::RestartType() const {
  return FSection->InnerSection().LineNumbering()->NumberingRestartType();
}
void TdxNativeSectionLineNumbering::SetRestartType(TdxRichEditLineNumberingRestart AValue) {
  FSection->InnerSection().LineNumbering()->SetNumberingRestartType(AValue);
}
int32_t TdxNativeSectionLineNumbering::Start() const {
  return FSection->InnerSection().LineNumbering()->StartingLineNumber();
}
void TdxNativeSectionLineNumbering::SetStart(int32_t AValue) {
  FSection->InnerSection().LineNumbering()->SetStartingLineNumber(AValue);
}

// ContinueNumbering and FirstPageNumber are two independent settings here; Start and SetStart
// below combine them into one number.
bool TdxNativeSectionPageNumbering::ContinueNumbering() const {
  return FSection->InnerSection().PageNumbering()->ContinueNumbering();
}
void TdxNativeSectionPageNumbering::SetContinueNumbering(bool AValue) {
  FSection->InnerSection().PageNumbering()->SetContinueNumbering(AValue);
}
int32_t TdxNativeSectionPageNumbering::FirstPageNumber() const {
  return FSection->InnerSection().PageNumbering()->FirstPageNumber();
}
void TdxNativeSectionPageNumbering::SetFirstPageNumber(int32_t AValue) {
  FSection->InnerSection().PageNumbering()->SetFirstPageNumber(AValue);
}
TdxRichEditNumberingFormat TdxNativeSectionPageNumbering::NumberingFormat() const {
  return FSection->InnerSection().PageNumbering()->NumberingFormat();
}
void TdxNativeSectionPageNumbering::SetNumberingFormat(TdxRichEditNumberingFormat AValue) {
  FSection->InnerSection().PageNumbering()->SetNumberingFormat(AValue);
}

// Gives the first page number when the section numbers its own pages. A section that continues the
// numbering gives 0, even with a stored number of 5, unless the stored number is negative, which
// is returned as it is.
int32_t TdxNativeSectionPageNumbering::Start() const {
  const TdxSectionPageNumbering& numbering = *FSection->InnerSection().PageNumbering();
  if (!numbering.ContinueNumbering()) return numbering.FirstPageNumber();
  return numbering.FirstPageNumber() < 0 ? numbering.FirstPageNumber() : 0;
}

// Sets both values in one update so that they fit together: 5 stores 5 and stops continuing, while
// 0 or -1 stores that number and continues. Start then returns the same 5, 0 or -1.
void TdxNativeSectionPageNumbering::SetStart(int32_t AValue) {
  TdxSectionPageNumbering& numbering = *FSection->InnerSection().PageNumbering();
  FSection->Document()->DocumentModel()->RunInUpdate([&] {
    numbering.SetFirstPageNumber(AValue);
    numbering.SetContinueNumbering(AValue <= 0);
  });
}

// The collection

int32_t TdxNativeSectionCollection::Count() const {
  // Items relies on this check as well, since it calls Count for its upper limit.
  FDocument->CheckValid();
  return FDocument->DocumentModel()->Sections()->Count();
}

// Makes a new object on each call, so two requests for the same index give different pointers to
// the same model section.
std::shared_ptr<TdxNativeSection> TdxNativeSectionCollection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return std::make_shared<TdxNativeSection>(FDocument, FDocument->DocumentModel()->Sections()->Items(AIndex));
}

// The cast is needed because shared_from_this yields a pointer to the base type; the collection
// shares ownership and keeps the document object alive.
std::shared_ptr<TdxNativeSectionCollection> TdxNativeDocument::Sections() {
  CheckValid();
  return std::make_shared<TdxNativeSectionCollection>(
      std::static_pointer_cast<TdxNativeDocument>(shared_from_this()));
}
