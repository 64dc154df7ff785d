/*
 * Creates the pages of a document layout one after another, gives them bounds and ordinals from
 * the current section, and settles which floating objects and paragraph frames each page holds.
 * Starting a section stores the bounds and ordinal type that GetNextPage then reads, so a section
 * must have been started before a page is requested. Objects and frames gather in layouts while a
 * page is filled and move to the page when it is completed. While a table runs, each page left
 * keeps its own layout, and the report that the page is complete waits until the table ends. When
 * content is invalidated, the pages are cut back and the returned result tells the caller where
 * formatting resumes.
 */
#include "richedit/layout/PageController.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/FootNotesLayout.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

// Equal columns take their number from the stored count, the others from the length of the column
// list. Zero or less becomes 1, so a caller may divide by the result.
int32_t SectionActualColumnsCount(const TdxSection& ASection) {
  const TdxSectionColumns& columns = *ASection.Columns();
  const int32_t count = columns.EqualWidthColumns() ? columns.ColumnCount() : columns.GetColumns()->Count();
  return count > 0 ? count : 1;
}

// Limits a model length to what MaxLayoutLength amounts to in model units, keeping the sign: with
// a limit of 1000, -5000 becomes -1000. The parameter has 64 bits so that the absolute value of
// INT32_MIN can be passed in.
int32_t TdxPageBoundsCalculator::HeldModelLength(int64_t AValue) const {
  // The limit must not be negative: std::clamp requires its lower bound not to exceed the upper
  // one.
  const int64_t limit = std::max(0, FUnitConverter->ToModelUnits(MaxLayoutLength));
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, -limit, limit));
}

TRect TdxPageBoundsCalculator::CalculatePageBounds(const TdxSection& ASection) const {
  return TRect{0, 0, FUnitConverter->ToLayoutUnits(HeldModelLength(ASection.Page()->Width())),
               FUnitConverter->ToLayoutUnits(HeldModelLength(ASection.Page()->Height()))};
}

// The absolute value is taken in 64 bits because that of INT32_MIN does not fit in 32. A top
// margin of -720 therefore counts as 720, while left and right go on with their signs.
TRect TdxPageBoundsCalculator::CalculatePageClientBounds(const TdxSection& ASection) const {
  const TdxSectionMargins& margins = *ASection.Margins();
  // A negative top or bottom margin only says that the text must not push it; its size counts.
  return CalculatePageClientBoundsCore(ASection.Page()->Width(), ASection.Page()->Height(), margins.Left(),
                                       HeldModelLength(std::abs(int64_t{margins.Top()})), margins.Right(),
                                       HeldModelLength(std::abs(int64_t{margins.Bottom()})));
}

// Works on one axis at a time and changes the margins only when they leave less than one unit for
// text. They then shrink in proportion until MinTextExtent, or the whole page if that is smaller,
// stays free. If MinTextExtent were 100, margins of 900 and 300 on a page of 1000 would share 900
// and become 675 and 225.
void TdxPageBoundsCalculator::KeepRoomForText(int32_t APageSize, int32_t& AMarginNear, int32_t& AMarginFar) {
  const int64_t page = std::max(APageSize, 0);
  // Margins that leave any room are the page setup's to allow.
  if (page - AMarginNear - AMarginFar >= 1) return;
  // A page shorter than MinTextExtent gives all of itself to the text, so two margins that are not
  // negative both drop to zero.
  const int64_t room = std::min<int64_t>(MinTextExtent, page);
  const int64_t allowed = page - room;
  const auto narrow = [](int64_t AValue) {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, INT32_MAX));
  };
  // A negative margin (a subclass may pass one) stays; the other one gives way.
  if (AMarginNear < 0 || AMarginFar < 0) {
    // Only one margin can be negative here, as two negative ones would have left room and returned
    // above. With 900 allowed and a near margin of -50, the far one becomes 950: the text then
    // runs from -50 to 50 on a page of 1000 and keeps its 100 units.
    int32_t& positive = AMarginNear < 0 ? AMarginFar : AMarginNear;
    positive = narrow(allowed - std::min(AMarginNear, AMarginFar));
    return;
  }
  const int64_t total = int64_t{AMarginNear} + AMarginFar;
  // Both margins and the page can be zero, hence the test before dividing. The far margin takes
  // the remainder instead of its own quotient, so rounding never makes the two differ from the
  // allowed sum.
  const int64_t nearShare = total > 0 ? allowed * AMarginNear / total : 0;
  AMarginNear = narrow(nearShare);
  AMarginFar = narrow(allowed - nearShare);
}

TRect TdxPageBoundsCalculator::CalculatePageClientBoundsCore(int32_t APageWidth, int32_t APageHeight,
                                                             int32_t AMarginLeft, int32_t AMarginTop,
                                                             int32_t AMarginRight,
                                                             int32_t AMarginBottom) const {
  // A page and margins of any size the model holds give a page the layout can add up.
  APageWidth = HeldModelLength(APageWidth);
  // Each length is limited before KeepRoomForText compares them, so the room is measured on the
  // same values that are converted to layout units below.
  APageHeight = HeldModelLength(APageHeight);
  AMarginLeft = HeldModelLength(AMarginLeft);
  AMarginTop = HeldModelLength(AMarginTop);
  AMarginRight = HeldModelLength(AMarginRight);
  AMarginBottom = HeldModelLength(AMarginBottom);
  KeepRoomForText(APageWidth, AMarginLeft, AMarginRight);
  KeepRoomForText(APageHeight, AMarginTop, AMarginBottom);
  const int32_t width = FUnitConverter->ToLayoutUnits(APageWidth);
  const int32_t height = FUnitConverter->ToLayoutUnits(APageHeight);
  return TRect{FUnitConverter->ToLayoutUnits(AMarginLeft), FUnitConverter->ToLayoutUnits(AMarginTop),
               width - FUnitConverter->ToLayoutUnits(AMarginRight),
               height - FUnitConverter->ToLayoutUnits(AMarginBottom)};
}

// FFloatingObjectsLayout owns nothing. It points at the layout in use, which is the page's own one
// here and may later be one kept for an earlier page of a running table.
TdxPageController::TdxPageController(TdxDocumentLayout* ADocumentLayout)
    : FDocumentLayout(ADocumentLayout),
      FPageFloatingObjectsLayout(std::make_unique<TdxFloatingObjectsLayout>()),
      FFloatingObjectsLayout(FPageFloatingObjectsLayout.get()),
      FParagraphFramesLayout(std::make_unique<TdxParagraphFramesLayout>()) {}

// All page references are released first, while the kept layouts still exist.
TdxPageController::~TdxPageController() {
  for (TdxTablePageFloatingObjectsLayout& kept : FTablePageFloatingObjectsLayouts) kept.Page.Reset();
}

// The calculator is used without a null check when a section starts, so this or Reset has to run
// before any section is begun.
void TdxPageController::Initialize() { FPageBoundsCalculator = CreatePageBoundsCalculator(); }

TdxPageCollection& TdxPageController::Pages() const { return FDocumentLayout->Pages(); }

// A model of another type raises an internal error here, so the callers use the result unchecked.
TdxDocumentModel* TdxPageController::DocumentModel() const {
  auto* model = dynamic_cast<TdxDocumentModel*>(FDocumentLayout->DocumentModel());
  if (!model) TdxRichEditExceptions::RaiseInternalError();
  return model;
}

TdxSimplePieceTable* TdxPageController::PieceTable() const { return DocumentModel()->MainPieceTable(); }

int32_t TdxPageController::PageCount() const { return Pages().Count(); }

TdxPage* TdxPageController::LastPage() const { return Pages().Last(); }

// With no pages the answer is false, and LastPage is not dereferenced.
bool TdxPageController::IsLastPageEven() const { return !Pages().Empty() && LastPage()->IsEven(); }

// Brings the controller back to the start of the document, with section 0 begun and no pages. With
// AKeepFloatingObjects the page's own floating layout keeps its contents; the paragraph frames are
// cleared either way.
void TdxPageController::Reset(bool AKeepFloatingObjects) {
  // The pages go, and with them whatever a table left on them.
  for (TdxTablePageFloatingObjectsLayout& kept : FTablePageFloatingObjectsLayouts) kept.Page.Reset();
  FTablePageFloatingObjectsLayouts.clear();
  // The layout in use may have been one of those just destroyed, so the pointer goes back to the
  // page's own layout before anything below reads it.
  FFloatingObjectsLayout = FPageFloatingObjectsLayout.get();
  FPagesEndedBeforeOrphanedObjects.clear();
  Pages().Clear();
  if (!AKeepFloatingObjects) ClearFloatingObjectsLayout();
  ClearParagraphFramesLayout();
  FTableStarted = false;
  FCurrentSectionIndex = -1;
  // Has to come before the section is begun, which asks the calculator for the page bounds.
  FPageBoundsCalculator = CreatePageBoundsCalculator();
  BeginNextSectionFormatting(0);
  RaisePageCountChanged();
}

// FFirstPageOfSection stays set until a page has been created, so that page can take the section's
// first page number and its first-page header and footer.
void TdxPageController::BeginNextSectionFormatting(int32_t ASectionIndex) {
  FCurrentSectionIndex = ASectionIndex;
  TdxSection* section = DocumentModel()->GetSection(ASectionIndex);
  ApplySectionStart(section);
  RestartFormattingFromTheMiddleOfSectionCore(section);
  FFirstPageOfSection = true;
}

// Expects FCurrentSectionIndex to be one less than the section to begin. ClearInvalidatedContent
// leaves it so: for a restart at the start of section 2 it stores 1, and this begins section 2.
void TdxPageController::RestartFormattingFromTheStartOfSection() {
  BeginNextSectionFormatting(FCurrentSectionIndex + 1);
}

void TdxPageController::ApplySectionStart(TdxSection* ASection) {
  FNextPageOrdinalType = CalculateNextPageOrdinalType(*ASection);
  struct NoteCounter {
    const Char* Name;
    TdxSectionFootNote* Settings;
  };
  for (const NoteCounter& note : {NoteCounter{TdxDocumentLayout::FootNotesCounterName, ASection->FootNote()},
                                  NoteCounter{TdxDocumentLayout::EndNotesCounterName, ASection->EndNote()}}) {
    // Only notes set to restart with each section are reset here; those that restart with each
    // page are handled in GetNextPageCore. A counter that does not exist is passed over.
    if (note.Settings->NumberingRestartType() != TdxRichEditLineNumberingRestart::NewSection) continue;
    if (TdxCounter* counter = FDocumentLayout->Counters().GetCounter(note.Name))
      counter->SetLastValue(note.Settings->StartingNumber());
  }
}

// Only odd and even starts affect how the next page is numbered. Every other start type maps to
// Continuous, which takes the next ordinal whatever its parity.
TdxRichEditSectionStartType TdxPageController::CalculateNextPageOrdinalType(
    const TdxSection& ASection) const {
  switch (ASection.GeneralSettings()->StartType()) {
    case TdxRichEditSectionStartType::OddPage:
      return TdxRichEditSectionStartType::OddPage;
    case TdxRichEditSectionStartType::EvenPage:
      return TdxRichEditSectionStartType::EvenPage;
    default:
      return TdxRichEditSectionStartType::Continuous;
  }
}

TRect TdxPageController::CalculatePageBounds(const TdxSection& ASection) const {
  return FPageBoundsCalculator->CalculatePageBounds(ASection);
}

void TdxPageController::RestartFormattingFromTheMiddleOfSectionCore(TdxSection* ASection) {
  FCurrentSection = ASection;
  FPageBounds = CalculatePageBounds(*ASection);
  FPageClientBounds = FPageBoundsCalculator->CalculatePageClientBounds(*ASection);
  // Starts out as the section's client bounds. It is replaced by the page's own bounds once a
  // header and footer have been formatted or applied again.
  FCurrentPageClientBounds = FPageClientBounds;
}

// Prepares the last page to be filled further: bounds are taken from the section and then from the
// page, and the page's body objects and frames go back to the layouts they came from.
// AppendFloatingObjectsToPage puts them on the page again later.
void TdxPageController::RestartFormattingFromTheMiddleOfSection(TdxSection* ASection) {
  RestartFormattingFromTheMiddleOfSectionCore(ASection);
  if (TdxPage* page = LastPage()) {
    ApplyExistingHeaderAreaBounds(page);
    ApplyExistingFooterAreaBounds(page);
    // Read after both calls, so a change they make to the page's client bounds is picked up.
    FCurrentPageClientBounds = page->ClientBounds();
  }
  // Formatting goes on on the last page: the objects it holds take part in the text flow again.
  TdxPage* last = LastPage();
  // A missing or empty last page has nothing to hand back, and a pending odd or even start is left
  // in force.
  if (!last || last->IsEmpty()) return;
  // Those of its header and footer stay with the page: the body's text does not lay them out.
  const auto ofHeaderOrFooter = [last](const TdxFloatingObjectBox* ABox) {
    const TdxCustomPieceTable* table = ABox->PieceTable();
    return table != nullptr && ((last->Header() && table == last->Header()->PieceTable()) ||
                                (last->Footer() && table == last->Footer()->PieceTable()));
  };
  for (TdxPageFloatingObjectList* list :
       {&last->FloatingObjects(), &last->ForegroundFloatingObjects(), &last->BackgroundFloatingObjects()})
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
      // The list is walked from its end because entries are deleted on the way: the indexes still
      // to visit do not shift. A box without an anchor run is removed but not handed to the
      // layout.
      TdxFloatingObjectBox* box = (*list)[i];
      if (box && ofHeaderOrFooter(box)) continue;
      if (auto* run = box ? box->GetFloatingObjectRun() : nullptr) FFloatingObjectsLayout->Add(run, box);
      list->Delete(i);
    }
  // Its frames too: text laid out again on it flows around them, and they stay in place.
  for (TdxParagraphFrameBox* frame : last->ParagraphFrames())
    FParagraphFramesLayout->AddParagraphFrameBox(frame);
  last->ClearParagraphFrames();
  // The last page already has its ordinal, so the page after it simply continues from there.
  FNextPageOrdinalType = TdxRichEditSectionStartType::Continuous;
}

// Leaves the current page and creates the next one from the section state set earlier. The order
// matters: the page left is recorded and reported, the layouts are renewed, the ordinal is
// computed from the page before, and only then is the new page added and given its header and
// footer. AKeepFloatingObjects has no effect when a running table puts the layout aside.
TdxPage* TdxPageController::GetNextPage(bool AKeepFloatingObjects) {
  if (!Pages().Empty()) {
    // Any value but INT32_MAX means that SetPageLastRunIndex ended this page early. The erase
    // covers a page that was recorded before and has now ended without such a limit.
    if (FPageLastRunIndex != INT32_MAX)
      FPagesEndedBeforeOrphanedObjects.insert(LastPage());
    else
      FPagesEndedBeforeOrphanedObjects.erase(LastPage());
  }
  // While a table runs its pages may still change, so the report is left to EndTableFormatting.
  if (!Pages().Empty() && !FTableStarted) PageContentFormattingComplete(LastPage());
  if (FTableStarted && !Pages().Empty() && FFloatingObjectsLayout == FPageFloatingObjectsLayout.get()) {
    // The page left keeps its objects while the table runs: a later cell of a row that began on
    // it flows around them there. The new page starts with a layout of its own.
    FTablePageFloatingObjectsLayouts.push_back(
        {TdxRefPtr<TdxPage>(LastPage()), std::move(FPageFloatingObjectsLayout)});
    // Moving the old layout did not change its address, so FFloatingObjectsLayout still points at
    // it until the next assignment. The change is announced only once the new layout is in use.
    FPageFloatingObjectsLayout = std::make_unique<TdxFloatingObjectsLayout>();
    FFloatingObjectsLayout = FPageFloatingObjectsLayout.get();
    RaiseFloatingObjectsLayoutChanged();
  } else if (!AKeepFloatingObjects) {
    FFloatingObjectsLayout = FPageFloatingObjectsLayout.get();
    ClearFloatingObjectsLayout();
  }
  ClearParagraphFramesLayout();
  std::unique_ptr<TdxPage> created = GetNextPageCore();
  TdxPage* page = created.get();
  // The count is read before the page is added, which makes the index zero-based. The ordinal too
  // must be computed before the addition, as it treats LastPage as the previous page.
  page->SetPageIndex(PageCount());
  const TdxCalculatePageOrdinalResult ordinal = CalculatePageOrdinal(FFirstPageOfSection);
  page->SetPageOrdinal(ordinal.PageOrdinal);
  page->SetNumSkippedPages(ordinal.SkippedPageCount);
  // An odd or even start applies to a single page; left in place it would go on skipping numbers.
  FNextPageOrdinalType = TdxRichEditSectionStartType::Continuous;
  Pages().Add(created.release());
  RaisePageFormattingStarted(page);
  // Both flags hold for one page only: the header and footer are formatted with them, then they
  // are cleared.
  const bool firstOfSection = FNextSection || FFirstPageOfSection;
  FormatPageHeader(page, firstOfSection);
  FormatPageFooter(page, firstOfSection);
  FCurrentPageClientBounds = page->ClientBounds();
  FFirstPageOfSection = false;
  FNextSection = false;
  RaisePageCountChanged();
  // Comes last because the limit belonged to the page just left, and the top of this method still
  // had to read it.
  ResetPageLastRunIndex();
  return page;
}

// Builds the page without adding it to the collection, so the caller owns it. Notes that restart
// with each page have their counters reset here, before any text is laid out on the page.
std::unique_ptr<TdxPage> TdxPageController::GetNextPageCore() {
  auto page = std::make_unique<TdxPage>();
  page->SetBounds(FPageBounds);
  page->SetClientBounds(FPageClientBounds);
  struct NoteCounter {
    const Char* Name;
    TdxSectionFootNote* Settings;
  };
  for (const NoteCounter& note :
       {NoteCounter{TdxDocumentLayout::FootNotesCounterName, FCurrentSection->FootNote()},
        NoteCounter{TdxDocumentLayout::EndNotesCounterName, FCurrentSection->EndNote()}}) {
    if (note.Settings->NumberingRestartType() != TdxRichEditLineNumberingRestart::NewPage) continue;
    if (TdxCounter* counter = FDocumentLayout->Counters().GetCounter(note.Name))
      counter->SetLastValue(note.Settings->StartingNumber());
  }
  return page;
}

// No previous page counts as ordinal 0, so a document whose numbering continues starts at 1.
TdxCalculatePageOrdinalResult TdxPageController::CalculatePageOrdinal(bool AFirstPageOfSection) const {
  const TdxPage* last = LastPage();
  return CalculatePageOrdinalCore(last ? last->PageOrdinal() : 0, last ? last->NumSkippedPages() : 0,
                                  AFirstPageOfSection);
}

// The ordinal is one more than the previous page's, or the section's own first number, and is then
// moved up by one if its parity is wrong. After page 3 an odd start finds 4, takes 5 and adds one
// to the skipped pages, which are a running total carried from page to page.
TdxCalculatePageOrdinalResult TdxPageController::CalculatePageOrdinalCore(int32_t APreviousPageOrdinal,
                                                                          int32_t ANumSkippedPages,
                                                                          bool AFirstPageOfSection) const {
  // In 64 bits: a stored first page number may sit at the end of the integer range.
  int64_t ordinal = static_cast<int64_t>(APreviousPageOrdinal) + 1;
  const TdxSectionPageNumbering& numbering = *FCurrentSection->PageNumbering();
  if (AFirstPageOfSection && !numbering.ContinueNumbering()) ordinal = numbering.FirstPageNumber();
  int32_t skipped = ANumSkippedPages;
  const bool odd = ordinal % 2 != 0;  // the sign does not change the parity: -3 is odd
  if ((FNextPageOrdinalType == TdxRichEditSectionStartType::OddPage && !odd) ||
      (FNextPageOrdinalType == TdxRichEditSectionStartType::EvenPage && odd)) {
    ++ordinal;
    ++skipped;
  }
  // After a page numbered INT32_MAX the following pages keep that same ordinal instead of wrapping
  // to a negative one.
  if (ordinal > INT32_MAX) ordinal = INT32_MAX;
  return TdxCalculatePageOrdinalResult{static_cast<int32_t>(ordinal), skipped};
}

void TdxPageController::PageContentFormattingComplete(TdxPage* APage) { RaisePageFormattingComplete(APage); }

void TdxPageController::RaisePageFormattingStarted(TdxPage* APage) {
  if (!PageFormattingStarted.Empty())
    PageFormattingStarted.Invoke(TdxPageFormattingCompleteEventArgs(APage, false));
}

void TdxPageController::RaisePageFormattingComplete(TdxPage* APage) {
  if (!PageFormattingComplete.Empty())
    PageFormattingComplete.Invoke(TdxPageFormattingCompleteEventArgs(APage, false));
}

void TdxPageController::RaisePageCountChanged() { PageCountChanged.Invoke(); }

// OrphanedFloatingObjects means that nothing was moved to the page, because an object or frame
// that had already caused a restart is anchored beyond its end. With no pages the result is
// Success.
TdxCompleteFormattingResult TdxPageController::CompleteCurrentPageFormatting() {
  if (!Pages().Empty() && !AppendFloatingObjectsToPage(LastPage()))
    return TdxCompleteFormattingResult::OrphanedFloatingObjects;
  return TdxCompleteFormattingResult::Success;
}

namespace detail_page_controller {

// Finds an object of this piece table that has already caused a restart and is anchored after the
// given run. One anchored exactly at that run still belongs to the page, and with INT32_MAX
// nothing can match.
bool HasRestartedAfter(const TdxFloatingObjectBoxList& AItems, const TdxCustomPieceTable* APieceTable,
                       int32_t ARunIndex) {
  for (TdxFloatingObjectBox* box : AItems)
    if (box->PieceTable() == APieceTable && box->StartPos().RunIndex > ARunIndex && box->WasRestart())
      return true;
  return false;
}

// Rebuilds one layer of a page from the layout's items. Run indexes only compare within one piece
// table, so the limit applies to APieceTable's objects and the others are taken whatever their
// index. Objects of APieceTable that were on the page but are no longer in the layout drop out.
void FillPageFloatingObjects(const TdxFloatingObjectBoxList& AItems, TdxPageFloatingObjectList& ATarget,
                             const TdxCustomPieceTable* APieceTable, int32_t ALastRunIndex) {
  std::vector<TdxFloatingObjectBox*> boxes;
  for (TdxFloatingObjectBox* box : AItems)
    if (box->PieceTable() != APieceTable || box->StartPos().RunIndex <= ALastRunIndex) boxes.push_back(box);
  const auto zOrder = [](TdxFloatingObjectBox* ABox) {
    const TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
    return run ? run->FloatingObjectProperties()->ZOrder() : 0;
  };
  // Equal z-orders go in the order of their anchors, so that a page laid out again, whatever
  // the order its objects were placed in, paints alike.
  std::stable_sort(boxes.begin(), boxes.end(), [&](TdxFloatingObjectBox* A, TdxFloatingObjectBox* B) {
    // With z-orders 0, 0 and -1 anchored at runs 9, 4 and 20, the result is the objects of runs
    // 20, 4 and 9.
    const int32_t a = zOrder(A), b = zOrder(B);
    return a != b ? a < b : A->StartPos().RunIndex < B->StartPos().RunIndex;
  });
  // The page's header and footer placed theirs on it before the body's text: they stay, under
  // the body's objects of the same layer.
  std::vector<TdxRefPtr<TdxFloatingObjectBox>> kept;  // held while the list is emptied
  // A box that is also among the layout's items is left out here, or it would be on the page
  // twice.
  for (TdxFloatingObjectBox* box : ATarget)
    if (box && box->PieceTable() != APieceTable && std::find(boxes.begin(), boxes.end(), box) == boxes.end())
      kept.emplace_back(box);
  ATarget.Clear();
  for (const TdxRefPtr<TdxFloatingObjectBox>& box : kept) ATarget.Add(box.Get());
  for (TdxFloatingObjectBox* box : boxes) ATarget.Add(box);
}

}  // namespace detail_page_controller

// All tests that can fail come before the first change, so on false the page and both layouts are
// as they were and the page can be laid out again. On true the page's lists have been rebuilt,
// unless both layouts were empty, in which case they are not touched.
bool TdxPageController::AppendFloatingObjectsToPage(TdxPage* APage) {
  using namespace detail_page_controller;
  TdxFloatingObjectsLayout& layout = *FFloatingObjectsLayout;
  if (layout.Items().Empty() && layout.ForegroundItems().Empty() && layout.BackgroundItems().Empty() &&
      FParagraphFramesLayout->Items().Empty()) {
    ClearFloatingObjectsLayout();
    ClearParagraphFramesLayout();
    return true;
  }
  TdxSimplePieceTable* table = PieceTable();
  // An empty page has no last position. INT32_MAX then lets everything in the layouts count as
  // placed on it, and no object lies beyond its end.
  const int32_t last = APage->IsEmpty() ? INT32_MAX : APage->GetLastPosition(table).RunIndex();
  if (HasRestartedAfter(layout.Items(), table, last) ||
      HasRestartedAfter(layout.ForegroundItems(), table, last) ||
      HasRestartedAfter(layout.BackgroundItems(), table, last))
    return false;
  // Frames are measured against FPageLastRunIndex, not the last box: a framed paragraph has no box
  // in the columns and may rightly follow it. While the index is INT32_MAX no frame can fail this
  // test.
  for (TdxParagraphFrameBox* frame : FParagraphFramesLayout->Items())
    if (frame->PieceTable() == table && frame->WasRestart() && frame->StartPos().RunIndex > FPageLastRunIndex)
      return false;
  FillPageFloatingObjects(layout.Items(), APage->FloatingObjects(), table, last);
  FillPageFloatingObjects(layout.ForegroundItems(), APage->ForegroundFloatingObjects(), table, last);
  FillPageFloatingObjects(layout.BackgroundItems(), APage->BackgroundFloatingObjects(), table, last);
  // While a table runs the page's layout stays as it is until the next page takes its place.
  if (!FTableStarted) ClearFloatingObjectsLayout();
  // The page keeps the frames placed on it, in paragraph order. A framed paragraph lays out no
  // box in the page's columns: the frames placed after the page's last box, up to the next
  // paragraph that flows in the text, are the page's too, or they would be on no page.
  int32_t framesLast = last;
  if (!APage->IsEmpty()) {
    const auto& paragraphs = *table->Paragraphs();
    // If the last box is in paragraph 5, frames cover 6 and 7, and 8 flows in the text, the loop
    // stops at 8 and framesLast is the last run of 7.
    int32_t next = APage->GetLastPosition(table).ParagraphIndex() + 1;
    // One frame may cover several paragraphs, from ParagraphIndex to LastParagraphIndex inclusive.
    const auto framed = [&](int32_t AIndex) {
      for (const TdxParagraphFrameBox* frame : FParagraphFramesLayout->Items())
        if (frame->PieceTable() == table && frame->ParagraphIndex() <= AIndex &&
            AIndex <= frame->LastParagraphIndex())
          return true;
      return false;
    };
    while (next < paragraphs.Count() && framed(next)) framesLast = paragraphs.GetItem(next++)->LastRunIndex();
  }
  std::vector<TdxParagraphFrameBox*> frames;
  for (TdxParagraphFrameBox* frame : FParagraphFramesLayout->Items())
    if (frame->PieceTable() == table && frame->StartPos().RunIndex <= framesLast) frames.push_back(frame);
  std::stable_sort(frames.begin(), frames.end(), [](TdxParagraphFrameBox* A, TdxParagraphFrameBox* B) {
    return A->ParagraphIndex() < B->ParagraphIndex();
  });
  APage->ParagraphFrames().Clear();
  for (TdxParagraphFrameBox* frame : frames) APage->ParagraphFrames().Add(frame);
  // The layout only forgets the frames, quietly: the page holds them now.
  FParagraphFramesLayout->Clear();
  return true;
}

// Lets a table cell that began on an earlier page work with that page's objects again. Only the
// page's own layout or one kept for the running table is accepted, as the pointer is stored
// without ownership. Null, unknown or unchanged layouts are ignored and raise no event.
void TdxPageController::SetFloatingObjectsLayout(TdxFloatingObjectsLayout* ALayout) {
  if (!ALayout || ALayout == FFloatingObjectsLayout) return;
  const bool known =
      ALayout == FPageFloatingObjectsLayout.get() ||
      std::any_of(FTablePageFloatingObjectsLayouts.begin(), FTablePageFloatingObjectsLayouts.end(),
                  [ALayout](const TdxTablePageFloatingObjectsLayout& AKept) {
                    return AKept.Layout.get() == ALayout;
                  });
  if (!known) return;
  FFloatingObjectsLayout = ALayout;
  RaiseFloatingObjectsLayoutChanged();
}

// Puts the kept layouts' objects on their pages and then drops those layouts. The page's own
// layout comes back into use first, because the one in use may be among those destroyed at the
// end.
void TdxPageController::FlushTablePageFloatingObjectsLayouts() {
  using detail_page_controller::FillPageFloatingObjects;
  // Compared before the pointer is reassigned, so that listeners hear of it only if the layout in
  // use really changes.
  const bool changed = FFloatingObjectsLayout != FPageFloatingObjectsLayout.get();
  FFloatingObjectsLayout = FPageFloatingObjectsLayout.get();
  for (TdxTablePageFloatingObjectsLayout& kept : FTablePageFloatingObjectsLayouts) {
    // Everything a page's layout holds was placed while that page was being filled.
    TdxFloatingObjectsLayout& layout = *kept.Layout;
    TdxSimplePieceTable* table = PieceTable();
    FillPageFloatingObjects(layout.Items(), kept.Page->FloatingObjects(), table, INT32_MAX);
    FillPageFloatingObjects(layout.ForegroundItems(), kept.Page->ForegroundFloatingObjects(), table,
                            INT32_MAX);
    FillPageFloatingObjects(layout.BackgroundItems(), kept.Page->BackgroundFloatingObjects(), table,
                            INT32_MAX);
    kept.Page.Reset();
  }
  FTablePageFloatingObjectsLayouts.clear();
  if (changed) RaiseFloatingObjectsLayoutChanged();
}

// Empties the layout in use, which during a table need not be the page's own.
void TdxPageController::ClearFloatingObjectsLayout() {
  FFloatingObjectsLayout->Clear();
  RaiseFloatingObjectsLayoutChanged();
}

void TdxPageController::ClearParagraphFramesLayout() {
  FParagraphFramesLayout->Clear();
  RaiseParagraphFramesLayoutChanged();
}

void TdxPageController::RaiseFloatingObjectsLayoutChanged() { FloatingObjectsLayoutChanged.Invoke(); }

void TdxPageController::RaiseParagraphFramesLayoutChanged() { ParagraphFramesLayoutChanged.Invoke(); }

// Decides whether a restart can stay inside the running table. For an outer table that starts at
// paragraph 10, a restart at 12 clears only cell rows, while one at 8 removes the table breaks,
// sets ALeaveTable and clears the pages as for ordinary text. In a nested table it stays with the
// cell rows whatever the paragraph.
TdxClearInvalidatedContentResult TdxPageController::ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
    const TdxFormatterPosition& APos, int32_t AParagraphIndex, bool AKeepFloatingObjects,
    TdxTablesController* ATablesController, bool AEmptyCurrentRow, bool& ALeaveTable) {
  ALeaveTable = false;
  if (FTableStarted && ATablesController) {
    if (const TdxTableCell* cell = ATablesController->GetCurrentCell()) {
      const TdxTable* table = cell->Table();
      if (AParagraphIndex >= table->StartParagraphIndex() || table->NestedLevel() > 0)
        return TdxClearInvalidatedContentResult::ClearOnlyTableCellRows;
    }
    ATablesController->RemoveAllTableBreaks();
    ALeaveTable = true;
  }
  return ClearInvalidatedContent(APos, AParagraphIndex, AKeepFloatingObjects, AEmptyCurrentRow);
}

// Ends the current page at the given run and takes later objects and frames out of the layouts. A
// limit of 40 clears from 41 on; INT32_MAX is passed unchanged because adding one would overflow.
void TdxPageController::SetPageLastRunIndex(int32_t ARunIndex) {
  FPageLastRunIndex = ARunIndex;
  const int32_t from = ARunIndex == INT32_MAX ? INT32_MAX : ARunIndex + 1;
  FFloatingObjectsLayout->ClearFloatingObjects(from);
  FParagraphFramesLayout->ClearParagraphFrames(from);
}

// At the end of the document no further page will complete this one, so its objects are moved to
// it here.
void TdxPageController::FinalizePagePrimaryFormatting(TdxPage* APage, bool ADocumentEnded) {
  if (ADocumentEnded) AppendFloatingObjectsToPage(APage);
  // A restart may have taken notes off the foot of the page: the others close up to it.
  TdxFootNotesLayout::ArrangeNotes(*APage, APage->ClientBounds().Bottom);
  // The page's last area already belongs to the current section, so the next page cannot be that
  // section's first.
  if (!APage->Areas().Empty() && APage->Areas().Last()->Section() == FCurrentSection)
    FFirstPageOfSection = false;
}

// Does nothing without pages, and raises no PageCountChanged when it removes one.
void TdxPageController::RemoveLastPage() {
  if (!Pages().Empty()) Pages().Delete(PageCount() - 1);
}

// A second call while a table runs changes nothing, so FPagesBeforeTable keeps the count from the
// first. That count includes the page the table starts on.
void TdxPageController::BeginTableFormatting() {
  if (FTableStarted) return;
  FPagesBeforeTable = PageCount();
  FTableStarted = true;
}

// Sends the completion reports that GetNextPage held back. With 3 pages before the table and 2
// added by it, the third page is reported and the fourth put back, then the fourth reported and
// the fifth put back. The fifth is not reported, since it is still being filled.
void TdxPageController::EndTableFormatting() {
  FTableStarted = false;
  FlushTablePageFloatingObjectsLayouts();
  const int32_t count = PageCount() - FPagesBeforeTable;
  if (count <= 0) return;
  // Every extraction uses the same index, because the following pages move down into it. Until
  // they are added again below, the pages are held only by this local list.
  std::vector<TdxPage*> pages;
  for (int32_t i = 0; i < count; ++i)
    pages.push_back(static_cast<TdxPage*>(Pages().Extract(FPagesBeforeTable)));
  // Each page is reported while the pages after it are still out, as if it had just been left.
  for (TdxPage* page : pages) {
    if (!Pages().Empty()) PageContentFormattingComplete(LastPage());
    Pages().Add(page);
  }
}

// Removes what was laid out from APos on and tells the caller how to go on: no restart, a restart
// within the section, or one from its start. Any running table ends here. The kept layouts are
// flushed first, so their objects are on their pages before pages are cut, and the clearing below
// acts on the page's own layout.
TdxClearInvalidatedContentResult TdxPageController::ClearInvalidatedContent(const TdxFormatterPosition& APos,
                                                                            int32_t AParagraphIndex,
                                                                            bool AKeepFloatingObjects,
                                                                            bool AEmptyCurrentRow) {
  FlushTablePageFloatingObjectsLayouts();
  if (!AKeepFloatingObjects) {
    FFloatingObjectsLayout->ClearFloatingObjects(APos.RunIndex);
    FParagraphFramesLayout->ClearParagraphFrames(APos.RunIndex);
  } else {
    // The objects stay where the restart found them; a frame that only stood where its
    // paragraph was is placed again where the paragraph now comes, as a fresh layout places it.
    FParagraphFramesLayout->ClearParagraphFramesPlacedInFlow(APos.RunIndex);
  }
  FTableStarted = false;
  // A negative result is the complement of the index where the position would belong, so -4
  // becomes 3. That index may equal the page count, which is why the uses below test it.
  int32_t pageIndex = Pages().BinarySearchBoxIndex(APos);
  if (pageIndex < 0) pageIndex = ~pageIndex;
  // A table that went on from the page before keeps no part there that lost all its cells.
  if (pageIndex > 0 && pageIndex <= PageCount())
    if (TdxColumn* column = Pages()[pageIndex - 1]->GetLastColumn()) column->RemoveEmptyTableViewInfos();
  if (pageIndex >= PageCount() && AEmptyCurrentRow) {
    // The empty page may have been numbered for a section that no longer starts there.
    if (LastPage() && LastPage()->IsEmpty()) CorrectLastPageOrdinal(AParagraphIndex, pageIndex);
    return TdxClearInvalidatedContentResult::NoRestart;
  }
  // Only the pages after the one found go as a whole; that one is cleared from APos below. With
  // index 2 of 6 pages, the last 3 go.
  if (pageIndex + 1 < PageCount()) {
    // With a receiver set, the dropped pages are moved to it instead of being deleted.
    if (FDroppedPagesReceiver) {
      Pages().MoveTailTo(pageIndex + 1, *FDroppedPagesReceiver);
    } else {
      Pages().DeleteRange(pageIndex + 1, PageCount() - pageIndex - 1);
    }
    RaisePageCountChanged();
  }
  if (pageIndex < PageCount()) {
    TdxPage& page = *Pages()[pageIndex];
    page.ClearInvalidatedContent(APos.RunIndex, PieceTable());
    // The notes left close up to the foot of the page at once: the rows laid out again take their
    // room from where the notes stand, as a fresh layout's rows do.
    TdxFootNotesLayout::ArrangeNotes(page, page.ClientBounds().Bottom);
  }
  TdxDocumentModel* model = DocumentModel();
  // A formatter that has not reached this section has nothing to redo. If the marks between
  // sections 3 and 4 are hidden and the change is in 4, a formatter at section 1 is not restarted,
  // but one at 3 is, since 3 is where the chain begins.
  const int32_t section = model->LookupSectionIndexByParagraphIndex(AParagraphIndex);
  // The first of a chain of sections with hidden marks is where the formatter must have got to.
  if (FCurrentSectionIndex < section && FCurrentSectionIndex < FindSectionAfterVisibleBreak(section))
    return TdxClearInvalidatedContentResult::NoRestart;
  FCurrentSectionIndex = section;
  TdxSection* current = model->GetSection(section);
  TdxSimplePieceTable* table = PieceTable();
  // All three must match: the section's first paragraph, that paragraph's first run, and offset 0.
  // A restart even one character later keeps the section's page setup and numbering as begun.
  if (AParagraphIndex == current->FirstParagraphIndex() && APos.Offset == 0 &&
      APos.RunIndex == table->Paragraphs()->GetItem(AParagraphIndex)->FirstRunIndex()) {
    // One less than the section, because RestartFormattingFromTheStartOfSection adds one. For
    // section 0 this gives -1, the value Reset uses too.
    FCurrentSectionIndex = section - 1;
    if (pageIndex < PageCount()) Pages()[pageIndex]->ClearInvalidatedContent(APos.RunIndex, nullptr);
    return TdxClearInvalidatedContentResult::RestartFromTheStartOfSection;
  }
  return TdxClearInvalidatedContentResult::Restart;
}

// Goes back over sections as long as the last run of the one before is hidden, since such a break
// does not show. If the ends of sections 2 and 3 are hidden and that of 1 is visible, section 4
// gives 2. It stops at 0 at the latest.
int32_t TdxPageController::FindSectionAfterVisibleBreak(int32_t ASectionIndex) const {
  TdxDocumentModel* model = DocumentModel();
  TdxSimplePieceTable* table = PieceTable();
  int32_t first = ASectionIndex;
  while (first > 0) {
    const TdxSection* previous = model->GetSection(first - 1);
    const int32_t lastRun = table->Paragraphs()->GetItem(previous->LastParagraphIndex())->LastRunIndex();
    if (table->VisibleTextFilter()->IsRunVisible(lastRun)) break;
    --first;
  }
  return first;
}

// Numbers an empty last page again if the text after the page before it is the very start of the
// paragraph's section. With fewer than two pages there is nothing to number it from.
void TdxPageController::CorrectLastPageOrdinal(int32_t AParagraphIndex, int32_t) {
  if (PageCount() < 2) return;
  TdxDocumentModel* model = DocumentModel();
  TdxSimplePieceTable* table = PieceTable();
  TdxPage* previous = Pages()[PageCount() - 2];
  // The first position not on the previous page. Anything but the section's first position means
  // that the empty page continues a section, and its number stands.
  const int32_t next = previous->GetLastPosition(table).LogPosition() + 1;
  TdxSection* section = model->GetSection(model->LookupSectionIndexByParagraphIndex(AParagraphIndex));
  if (next != table->Paragraphs()->GetItem(section->FirstParagraphIndex())->LogPosition()) return;
  // The empty last page is the first page of that section: number it from the page before it,
  // as a first page of the section.
  TdxSection* saved = FCurrentSection;
  // CalculatePageOrdinalCore reads the section and the ordinal type from these fields, so they are
  // set for the call. The section is put back afterwards, but the type becomes Continuous because
  // the page that needed it now has its number.
  FCurrentSection = section;
  FNextPageOrdinalType = CalculateNextPageOrdinalType(*section);
  const TdxCalculatePageOrdinalResult ordinal =
      CalculatePageOrdinalCore(previous->PageOrdinal(), previous->NumSkippedPages(), true);
  LastPage()->SetPageOrdinal(ordinal.PageOrdinal);
  LastPage()->SetNumSkippedPages(ordinal.SkippedPageCount);
  FNextPageOrdinalType = TdxRichEditSectionStartType::Continuous;
  FCurrentSection = saved;
}

std::unique_ptr<TdxBoxHitTestCalculator> TdxPageController::CreateHitTestCalculator(
    const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult) {
  return std::make_unique<TdxBoxHitTestCalculator>(ARequest, AResult);
}
