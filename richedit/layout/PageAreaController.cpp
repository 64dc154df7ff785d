#include "richedit/layout/PageAreaController.h"

#include <algorithm>

#include "richedit/layout/LayoutControllerTypes.h"
#include "richedit/layout/PageController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxPageController* TdxPageAreaControllerState::PageController() const { return FOwner->PageController(); }

TdxPageAreaCollection& TdxPageAreaControllerState::Areas() const { return FOwner->Areas(); }

void TdxPageAreaControllerState::BeginSectionFormatting(TdxSection* ASection, int32_t ACurrentColumnsCount) {
  ApplySectionStart(ASection, ACurrentColumnsCount);
  CreateCurrentAreaBounds();
}

void TdxPageAreaControllerState::ClearInvalidatedContent(const TdxFormatterPosition& APos) {
  TdxPageAreaCollection& areas = Areas();
  int32_t index = areas.BinarySearchBoxIndex(APos);
  if (index < 0) index = ~index;
  if (index + 1 < areas.Count()) areas.DeleteRange(index + 1, areas.Count() - index - 1);
}

TdxPageArea* TdxPageAreaControllerState::GetNextPageAreaCore() {
  TdxPageController* pages = PageController();
  auto* area = new TdxPageArea(pages->PieceTable()->ContentType(), pages->CurrentSection());
  area->SetBounds(FCurrentAreaBounds);
  return area;
}

TRect TdxDefaultPageAreaControllerState::CreateCurrentAreaBoundsCore() {
  TRect bounds = PageController()->PageClientBounds();
  if (FNextAreaIndex > 0) {
    TdxPageAreaCollection& areas = Areas();
    // A restart may leave fewer areas than the index remembers; the lowest one is the limit then.
    const int32_t index = FNextAreaIndex < areas.Count() ? FNextAreaIndex : areas.Count() - 1;
    if (index >= 0) bounds.Top = areas[index]->Bounds().Bottom;
  }
  return bounds;
}

void TdxDefaultPageAreaControllerState::ApplySectionStart(TdxSection* ASection,
                                                          int32_t ACurrentColumnsCount) {
  switch (ASection->GeneralSettings()->StartType()) {
    case TdxRichEditSectionStartType::Continuous:
      ApplyContinuousSectionStart(ASection);
      break;
    case TdxRichEditSectionStartType::Column:
      if (ACurrentColumnsCount != SectionActualColumnsCount(*ASection)) FNextAreaIndex = 0;
      break;
    default:
      FNextAreaIndex = 0;
      break;
  }
}

void TdxDefaultPageAreaControllerState::ApplyContinuousSectionStart(TdxSection*) {
  FNextAreaIndex = 0;
  TdxPage* page = PageController()->LastPage();
  if (page == nullptr || page->Areas().Empty()) return;
  // The page controller has taken the new section's page size already: another size needs a
  // page of its own.
  const TRect& size = PageController()->PageBounds();
  if (page->Bounds().Width() != size.Width() || page->Bounds().Height() != size.Height()) return;
  TdxPageArea* last = page->Areas().Last();
  int32_t bottom = last->Bounds().Top;
  for (int32_t c = 0; c < last->Columns().Count(); ++c) {
    const TdxRowCollection& rows = last->Columns()[c]->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) bottom = std::max(bottom, rows[r]->Bounds().Bottom);
  }
  TRect bounds = last->Bounds();
  // From the rows themselves: an area shrunk before, whose text grew since, grows with it.
  bounds.Bottom = std::min(PageController()->PageClientBounds().Bottom, bottom);
  last->SetBounds(bounds);
  FNextAreaIndex = page->Areas().Count();
}

TdxPageArea* TdxDefaultPageAreaControllerState::GetNextPageArea(bool AKeepFloatingObjects) {
  if (FNextAreaIndex > 0) {
    CreateCurrentAreaBounds();
    if (CurrentAreaBounds().Height() <= 0) {
      FNextAreaIndex = 0;
      PageController()->GetNextPage(AKeepFloatingObjects);
      CreateCurrentAreaBounds();
    }
  } else {
    PageController()->GetNextPage(AKeepFloatingObjects);
    CreateCurrentAreaBounds();
  }
  TdxPageArea* area = GetNextPageAreaCore();
  Areas().Add(area);
  return area;
}

TdxCompleteFormattingResult TdxDefaultPageAreaControllerState::CompleteCurrentAreaFormatting() {
  if (FNextAreaIndex == 0) return PageController()->CompleteCurrentPageFormatting();
  const TRect kept = CurrentAreaBounds();
  CreateCurrentAreaBounds();
  const int32_t height = CurrentAreaBounds().Height();
  RestoreCurrentAreaBounds(kept);
  if (height >= 1) return TdxCompleteFormattingResult::Success;  // another area fits: the page stays
  return PageController()->CompleteCurrentPageFormatting();
}

namespace {

// A restart goes on in an area the page holds already: it keeps the top it was made with, below
// the area before it (the bounds a new area would get start at the bottom of the last area, here
// the restarted one itself: a second column of a continuous section would start at the foot of
// the page), and its bottom goes back to where it was made with, undoing the shrink to its
// content that a continuous section after it made: the content may grow now.
void RestoreRestartedArea(TdxPageAreaControllerState& AState, int32_t ACurrentAreaIndex) {
  TdxPageAreaCollection& areas = AState.Areas();
  if (ACurrentAreaIndex < 0 || ACurrentAreaIndex >= areas.Count()) return;
  TRect bounds = AState.CurrentAreaBounds();
  if (ACurrentAreaIndex > 0) bounds.Top = areas[ACurrentAreaIndex - 1]->Bounds().Bottom;
  AState.RestoreCurrentAreaBounds(bounds);
  areas[ACurrentAreaIndex]->SetBounds(bounds);
}

}  // namespace

void TdxDefaultPageAreaControllerState::RestartFormattingFromTheStartOfSection(TdxSection* ASection,
                                                                               int32_t ACurrentAreaIndex) {
  // The section's own areas went with the content cleared: the page ends with the section before,
  // and the section starts after it as it does when formatting reaches it (a continuous one below
  // that section's text on the same page).
  TdxPageAreaCollection& areas = Areas();
  if (!areas.Empty() && areas.Last()->Section() != nullptr && areas.Last()->Section() != ASection) {
    ApplySectionStart(ASection, SectionActualColumnsCount(*areas.Last()->Section()));
    CreateCurrentAreaBounds();
    return;
  }
  FNextAreaIndex = ACurrentAreaIndex;
  TdxPageAreaControllerState::RestartFormattingFromTheStartOfSection(ASection, ACurrentAreaIndex);
  RestoreRestartedArea(*this, ACurrentAreaIndex);
}

void TdxDefaultPageAreaControllerState::RestartFormattingFromTheMiddleOfSection(TdxSection* ASection,
                                                                                int32_t ACurrentAreaIndex) {
  FNextAreaIndex = ACurrentAreaIndex;
  TdxPageAreaControllerState::RestartFormattingFromTheMiddleOfSection(ASection, ACurrentAreaIndex);
  RestoreRestartedArea(*this, ACurrentAreaIndex);
}

TdxPageAreaController::TdxPageAreaController(TdxPageController* APageController)
    : FPageController(APageController) {
  FState = std::make_unique<TdxDefaultPageAreaControllerState>(this, 0);
}

TdxPageAreaController::~TdxPageAreaController() = default;

TdxPageAreaCollection& TdxPageAreaController::Areas() const {
  TdxPage* page = FPageController->LastPage();
  if (!page) TdxRichEditExceptions::RaiseInternalError();
  return page->Areas();
}

std::unique_ptr<TdxPageAreaControllerState> TdxPageAreaController::CreateDefaultState(
    int32_t ACurrentAreaIndex) {
  return std::make_unique<TdxDefaultPageAreaControllerState>(this, ACurrentAreaIndex);
}

void TdxPageAreaController::SwitchToState(std::unique_ptr<TdxPageAreaControllerState> AState) {
  FState = std::move(AState);
}

TdxPageArea* TdxPageAreaController::GetNextPageArea(bool AKeepFloatingObjects) {
  return FState->GetNextPageArea(AKeepFloatingObjects);
}

void TdxPageAreaController::Reset(TdxSection* ASection) { FState->Reset(ASection); }

void TdxPageAreaController::BeginSectionFormatting(TdxSection* ASection, int32_t ACurrentColumnsCount) {
  FState->BeginSectionFormatting(ASection, ACurrentColumnsCount);
}

void TdxPageAreaController::RestartFormattingFromTheStartOfSection(TdxSection* ASection,
                                                                   int32_t ACurrentAreaIndex) {
  FState->RestartFormattingFromTheStartOfSection(ASection, ACurrentAreaIndex);
}

void TdxPageAreaController::RestartFormattingFromTheMiddleOfSection(TdxSection* ASection,
                                                                    int32_t ACurrentAreaIndex) {
  FState->RestartFormattingFromTheMiddleOfSection(ASection, ACurrentAreaIndex);
}

void TdxPageAreaController::RestartFormattingFromTheStartOfRowAtCurrentPage() {
  FState->RestartFormattingFromTheStartOfRowAtCurrentPage();
}

void TdxPageAreaController::ClearInvalidatedContent(const TdxFormatterPosition& APos) {
  if (FPageController->LastPage()) FState->ClearInvalidatedContent(APos);
}

TdxCompleteFormattingResult TdxPageAreaController::CompleteCurrentAreaFormatting() {
  return FState->CompleteCurrentAreaFormatting();
}

void TdxPageAreaController::RemoveLastPageArea() {
  TdxPage* page = FPageController->LastPage();
  if (!page) return;
  if (!page->Areas().Empty()) page->Areas().Delete(page->Areas().Count() - 1);
  if (page->Areas().Empty()) FPageController->RemoveLastPage();
}
