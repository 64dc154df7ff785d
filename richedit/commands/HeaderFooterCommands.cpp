#include "richedit/commands/HeaderFooterCommands.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/SectionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

TdxDocumentCapability HeadersFootersCapability(const TdxDocumentCapabilitiesOptions* ACapabilities) {
  return ACapabilities ? ACapabilities->HeadersFooters() : TdxDocumentCapability::Default;
}

bool IsHeaderFooterPieceTable(const TdxPieceTable* APieceTable) {
  return APieceTable != nullptr && APieceTable->ContentType() != nullptr &&
         APieceTable->ContentType()->IsHeaderFooter();
}

// -1 for a page that is not one of the view's layout's pages (compared by address only).
int32_t PageIndexInLayout(TdxRichEditView* AView, const TdxPage* APage) {
  TdxDocumentLayout* layout = AView != nullptr && APage != nullptr ? AView->DocumentLayout() : nullptr;
  if (layout == nullptr) return -1;
  TdxPageCollection& pages = layout->Pages();
  for (int32_t i = 0; i < pages.Count(); ++i)
    if (pages[i] == APage) return i;
  return -1;
}

// Whether the area is one of the page's (its body areas, header or footer), by address.
bool IsAreaOfPage(const TdxPage& APage, const TdxPageArea* AArea) {
  if (AArea == nullptr) return false;
  if (AArea == APage.Header() || AArea == APage.Footer()) return true;
  const TdxPageAreaCollection& areas = APage.Areas();
  for (int32_t i = 0; i < areas.Count(); ++i)
    if (areas[i] == AArea) return true;
  return false;
}

// How much of the page's height the view's viewport shows, in the view's units; 0 for a page
// it does not show.
int64_t ShownHeight(TdxRichEditView& AView, const TdxPageViewInfo& APage) {
  const TRect& port = AView.PageViewInfoGenerator().ViewPortBounds();
  const TRect& bounds = APage.Bounds();
  return std::max<int64_t>(0, int64_t{std::min(bounds.Bottom, port.Bottom)} - std::max(bounds.Top, port.Top));
}

bool IsPageInView(TdxRichEditView& AView, const TdxPage* APage) {
  const TdxPageViewInfoCollection& pages = AView.PageViewInfos();
  for (int32_t i = 0; i < pages.Count(); ++i)
    if (pages.Items(i)->Page() == APage) return ShownHeight(AView, *pages.Items(i)) > 0;
  return false;
}

// The page the view shows the most of; the first of equals; null when it shows none.
TdxPage* PageMostInView(TdxRichEditView& AView) {
  const TdxPageViewInfoCollection& pages = AView.PageViewInfos();
  TdxPage* result = nullptr;
  int64_t most = 0;
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TdxPageViewInfo& page = *pages.Items(i);
    const int64_t shown = ShownHeight(AView, page);
    if (page.Page() != nullptr && shown > most) {
      most = shown;
      result = page.Page();
    }
  }
  return result;
}

TdxPieceTable* PieceTableOf(TdxSectionHeaderFooterBase* AHeaderFooter) {
  return AHeaderFooter ? static_cast<TdxPieceTable*>(AHeaderFooter->PieceTable()) : nullptr;
}

}  // namespace

// Changing the active piece table

TdxChangeActivePieceTableCommand::TdxChangeActivePieceTableCommand(IdxRichEditControl* AControl,
                                                                   TdxPieceTable* ANewActivePieceTable,
                                                                   TdxSection* ASection,
                                                                   int32_t APreferredPageIndex)
    : TdxRichEditSelectionCommand(AControl),
      FNewActivePieceTable(ANewActivePieceTable),
      FSection(ANewActivePieceTable != nullptr && ANewActivePieceTable->IsMain() ? nullptr : ASection),
      FPreferredPageIndex(APreferredPageIndex) {}

String TdxChangeActivePieceTableCommand::GetObjectMenuCaption() const {
  return platform::GetResourceString(&sdxRichEditExceptionThrowInternalException);
}

String TdxChangeActivePieceTableCommand::GetObjectDescription() const {
  return platform::GetResourceString(&sdxRichEditExceptionThrowInternalException);
}

TdxDocumentModelPosition TdxChangeActivePieceTableCommand::GetCurrentPosition() const {
  const TdxSelection* selection = DocumentSelection();
  const int32_t position = selection ? std::max(selection->Start(), selection->End()) : 0;
  return ModelPosition(std::min(position, DocumentEnd()));
}

bool TdxChangeActivePieceTableCommand::PerformChangeSelection() {
  ActivatePieceTable(FNewActivePieceTable, FSection);
  return true;
}

void TdxChangeActivePieceTableCommand::ActivatePieceTable(TdxPieceTable* APieceTable, TdxSection* ASection) {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr || APieceTable == nullptr) return;
  // The page the caret is on now, before the switch moves the caret's piece table; only a page
  // of the current layout (a cached position may still name one the layout has dropped).
  TdxCaretPosition* caret = CaretPosition();
  TdxPage* page = caret != nullptr && caret->Position().IsValid(TdxLayoutDetailsLevel::Page)
                      ? caret->Position().Page()
                      : nullptr;
  if (PageIndexInLayout(ActiveView(), page) < 0) page = nullptr;
  model->SetActivePieceTable(APieceTable, APieceTable->IsMain() ? nullptr : ASection);
  if (APieceTable->IsMain() && page != nullptr) {
    const TdxDocumentModelPosition first = page->GetFirstPosition(APieceTable);
    SelectRange(std::clamp(first.LogPosition(), 0, APieceTable->DocumentEndLogPosition()), 0);
  }
}

void TdxChangeActivePieceTableCommand::SelectRange(int32_t ALogPosition, int32_t ALength) {
  TdxDocumentModel* model = GetDocumentModel();
  TdxSelection* selection = DocumentSelection();
  if (model == nullptr || selection == nullptr) return;
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        selection->SetStart(ALogPosition);
        selection->SetEnd(ALogPosition + ALength);
      },
      [model] { model->EndUpdate(); });
}

void TdxChangeActivePieceTableCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetVisible(true);
  AState.SetChecked(true);
  AState.SetEnabled(true);
  if (FNewActivePieceTable == nullptr || FNewActivePieceTable->IsMain()) return;
  const TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  if (IsHeaderFooterPieceTable(FNewActivePieceTable)) {
    AState.SetEnabled(GetActiveViewType() == TdxRichEditViewType::PrintLayout);
    ApplyEditableCapabilityToUIState(AState, HeadersFootersCapability(capabilities), AState.Enabled());
    ApplyEditableCapabilityToUIState(
        AState, capabilities ? capabilities->Sections() : TdxDocumentCapability::Default, AState.Enabled());
  } else if (FNewActivePieceTable->ContentType() != nullptr &&
             FNewActivePieceTable->ContentType()->IsTextBox()) {
    ApplyEditableCapabilityToUIState(
        AState, capabilities ? capabilities->FloatingObjects() : TdxDocumentCapability::Default, true);
  }
}

// Selecting the upper-level object

bool TdxSelectUpperLevelObjectCommand::IsSingleObjectSelected() const {
  const TdxSelection* selection = DocumentSelection();
  return selection != nullptr && selection->Length() == 1 &&
         (selection->IsFloatingObjectSelected() || selection->IsInlinePictureSelected());
}

bool TdxSelectUpperLevelObjectCommand::SelectObjectAtSelection() {
  if (!IsSingleObjectSelected()) return false;
  SelectRange(DocumentSelection()->NormalizedStart(), 0);
  return true;
}

bool TdxSelectUpperLevelObjectCommand::PerformChangeSelection() {
  TdxPieceTable* active = GetActivePieceTable();
  TdxDocumentModel* model = GetDocumentModel();
  if (active == nullptr || model == nullptr) return false;
  if (auto* textBox = dynamic_cast<TdxTextBoxContentType*>(active->ContentType())) {
    TdxFloatingObjectAnchorRun* anchor = textBox->AnchorRun();
    if (anchor == nullptr || anchor->Paragraph() == nullptr) return false;
    auto* owner = static_cast<TdxPieceTable*>(anchor->Paragraph()->PieceTable());
    // A box in a header keeps that header's section.
    TdxSection* section = IsHeaderFooterPieceTable(owner) ? model->GetActiveSection() : nullptr;
    const int32_t position = owner->GetRunLogPosition(anchor);
    model->SetActivePieceTable(owner, owner->IsMain() ? nullptr : section);
    SelectRange(position, 1);
    return true;
  }
  if (active->IsMain()) return SelectObjectAtSelection();
  if (SelectObjectAtSelection()) return true;
  ActivatePieceTable(static_cast<TdxPieceTable*>(model->MainPieceTable()), nullptr);
  return true;
}

void TdxSelectUpperLevelObjectCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxPieceTable* active = GetActivePieceTable();
  AState.SetVisible(true);
  AState.SetChecked(true);
  AState.SetEnabled(active != nullptr && (!active->IsMain() || IsSingleObjectSelected()));
}

// Inserting a header or footer

TdxSectionHeaderFooterBase* InsertHeaderFooterInSection(TdxSection& ASection, bool AHeader,
                                                        TdxRichEditHeaderFooterType AType) {
  TdxSectionHeadersFootersBase& container =
      AHeader ? static_cast<TdxSectionHeadersFootersBase&>(*ASection.Headers()) : *ASection.Footers();
  const bool relinkNext = container.ShouldRelinkNextSection(AType);
  const bool relinkPrevious = container.ShouldRelinkPreviousSection(AType);
  container.Add(AType);
  auto containerOf = [AHeader](TdxSection& ASectionOf) -> TdxSectionHeadersFootersBase& {
    return AHeader ? static_cast<TdxSectionHeadersFootersBase&>(*ASectionOf.Headers())
                   : *ASectionOf.Footers();
  };
  if (relinkPrevious && ASection.Previous() != nullptr) containerOf(*ASection.Previous()).LinkToNext(AType);
  if (relinkNext && ASection.Next() != nullptr) containerOf(*ASection.Next()).LinkToPrevious(AType);
  return container.GetObjectCore(AType);
}

// The header/footer tools

void TdxHeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
  ApplyEditableCapabilityToUIState(AState, HeadersFootersCapability(DocumentCapabilities()),
                                   AState.Enabled());
  ApplyDocumentProtectionToSelectedSections(AState);
  if (!AState.Enabled()) return;
  const TdxPieceTable* active = GetActivePieceTable();
  AState.SetEnabled(active != nullptr && RequiresMainPieceTable() == active->IsMain() &&
                    ActiveView() != nullptr && GetActiveViewType() == TdxRichEditViewType::PrintLayout);
}

void TdxHeaderFooterRelatedMultiCommandBase::ForceExecute(IdxCommandUIState& AState) {
  IdxInnerControl* inner = GetInnerControl();
  TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
  if (formatter) formatter->SuspendWorkThread();
  platform::TryFinally([this, &AState] { TdxRichEditCaretBasedCommand::ForceExecute(AState); },
                       [formatter] {
                         if (formatter) formatter->ResumeWorkThread();
                       });
}

bool TdxHeaderFooterRelatedMultiCommandBase::IsCaretOnPageArea() {
  // What counts is the level the position reached, not whether the update went all the way.
  UpdateCaretPosition(1);
  TdxCaretPosition* caret = CaretPosition();
  if (caret == nullptr) return false;
  auto placed = [this, caret] {
    const TdxDocumentLayoutPosition& position = caret->Position();
    return position.IsValid(TdxLayoutDetailsLevel::PageArea) &&
           PageIndexInLayout(ActiveView(), position.Page()) >= 0;
  };
  // A position kept from an earlier layout names pages the layout has dropped: found again.
  if (!placed() && caret->Position().IsValid(TdxLayoutDetailsLevel::PageArea)) {
    caret->Invalidate();
    UpdateCaretPosition(1);
  }
  // A header or footer is laid out with its pages: right after an edit or a switch of the active
  // part its areas may still be missing, so the visible pages are laid out first.
  if (!placed()) {
    EnforceFormattingCompleteForVisibleArea();
    caret->Invalidate();
    UpdateCaretPosition(1);
  }
  return placed();
}

bool TdxHeaderFooterRelatedMultiCommandBase::GetCaretPageInfo(TdxCaretPageInfo& AInfo) {
  if (!IsCaretOnPageArea()) return false;
  TdxDocumentLayoutPosition& position = CaretPosition()->Position();
  TdxRichEditView* view = ActiveView();
  AInfo.PageIndex = PageIndexInLayout(view, position.Page());
  if (AInfo.PageIndex < 0) return false;
  TdxPage& page = *position.Page();
  const TdxPageArea* area = position.PageArea();
  if (!IsAreaOfPage(page, area)) {
    // The page's header or footer area is made again when the page is; the caret may still name
    // the one before. The page's own area for the active header or footer stands in for it.
    TdxSectionHeaderFooterBase* active = ActiveHeaderFooter();
    TdxPageArea* own = active == nullptr    ? nullptr
                       : active->IsHeader() ? static_cast<TdxPageArea*>(page.Header())
                                            : static_cast<TdxPageArea*>(page.Footer());
    if (own == nullptr || own->ContentType() != active) return false;
    area = own;
  }
  return GetPageInfo(page, AInfo.PageIndex, area->Section(), AInfo);
}

bool TdxHeaderFooterRelatedMultiCommandBase::GetPageInfo(TdxPage& APage, int32_t APageIndex,
                                                         TdxSection* ASection, TdxCaretPageInfo& AInfo) {
  TdxRichEditView* view = ActiveView();
  if (view == nullptr || view->DocumentLayout() == nullptr || ASection == nullptr || APageIndex < 0)
    return false;
  TdxPageCollection& pages = view->DocumentLayout()->Pages();
  AInfo.Page = &APage;
  AInfo.PageIndex = APageIndex;
  AInfo.Section = ASection;
  const TdxPage* previous = APageIndex > 0 ? pages[APageIndex - 1] : nullptr;
  AInfo.FirstPageOfSection = previous == nullptr || previous->Areas().First() == nullptr ||
                             previous->Areas().First()->Section() != AInfo.Section;
  AInfo.IsEvenPage = AInfo.Page->IsEven();
  return true;
}

void TdxHeaderFooterRelatedMultiCommandBase::MakeHeaderFooterActive(const IdxPieceTableProvider& AProvider) {
  if (AProvider.PieceTable() == nullptr) return;
  TdxChangeActivePieceTableCommand command(GetControl(), AProvider.PieceTable(), AProvider.Section(),
                                           AProvider.PreferredPageIndex());
  command.SetCommandSourceType(CommandSourceType());
  // The caret that the switch leaves is not brought into view first: the part opens on the page
  // chosen, where the view may already stand, and only the caret placed there is shown.
  command.SetShouldEnsureCaretVisibleVerticallyBeforeUpdate(false);
  command.Execute();
}

void TdxHeaderFooterRelatedMultiCommandBase::ActivateHeaderFooter(TdxSectionHeaderFooterBase* AHeaderFooter,
                                                                  int32_t APreferredPageIndex,
                                                                  TdxSection* ASection) {
  MakeHeaderFooterActive(
      TdxExplicitPieceTableProvider(PieceTableOf(AHeaderFooter), ASection, APreferredPageIndex));
}

TdxSectionHeaderFooterBase* TdxHeaderFooterRelatedMultiCommandBase::ActiveHeaderFooter() const {
  TdxPieceTable* active = GetActivePieceTable();
  return IsHeaderFooterPieceTable(active) ? static_cast<TdxSectionHeaderFooterBase*>(active->ContentType())
                                          : nullptr;
}

void TdxHeaderFooterRelatedMultiCommandBase::RunInModelUpdate(const std::function<void()>& AProcedure) const {
  TdxDocumentModel* model = GetDocumentModel();
  model->BeginUpdate();
  platform::TryFinally(AProcedure, [model] { model->EndUpdate(); });
}

// Edit header / footer

bool TdxEditPageHeaderFooterCommandBase::GetPageToEditInfo(TdxCaretPageInfo& AInfo) {
  const bool placed = GetCaretPageInfo(AInfo);
  TdxRichEditView* view = ActiveView();
  if (view == nullptr || (placed && IsPageInView(*view, AInfo.Page))) return placed;
  TdxPage* shown = PageMostInView(*view);
  if (shown == nullptr) return placed;
  // A page's header belongs to the section its first area starts, its footer to the last one's.
  const TdxPageAreaCollection& areas = shown->Areas();
  const TdxPageArea* area = IsHeader() ? areas.First() : areas.Last();
  TdxCaretPageInfo inView;
  if (area == nullptr || !GetPageInfo(*shown, PageIndexInLayout(view, shown), area->Section(), inView))
    return placed;
  AInfo = inView;
  return true;
}

void TdxEditPageHeaderFooterCommandBase::ExecuteCore() {
  TdxCaretPageInfo info;
  if (!GetPageToEditInfo(info)) return;
  TdxDocumentModel* model = GetDocumentModel();
  // A section the protection keeps from editing gets no header, nor its header activated.
  if (!model->CanEditSection(info.Section)) return;
  TdxSectionHeadersFootersBase& container =
      IsHeader() ? static_cast<TdxSectionHeadersFootersBase&>(*info.Section->Headers())
                 : *info.Section->Footers();
  if (TdxSectionHeaderFooterBase* existing =
          container.CalculateActualObjectCore(info.FirstPageOfSection, info.IsEvenPage)) {
    ActivateHeaderFooter(existing, info.PageIndex, info.Section);
    return;
  }
  const TdxRichEditHeaderFooterType type =
      container.CalculateActualObjectType(info.FirstPageOfSection, info.IsEvenPage);
  TdxSectionHeaderFooterBase* created = nullptr;
  RunInModelUpdate([&] { created = InsertHeaderFooterInSection(*info.Section, IsHeader(), type); });
  EnforceFormattingCompleteForVisibleArea();
  // On the page chosen when it shows the new part (else the first page that does).
  ActivateHeaderFooter(created, info.PageIndex, info.Section);
}

// Close

void TdxClosePageHeaderFooterCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  TdxChangeActivePieceTableCommand command(GetControl(), static_cast<TdxPieceTable*>(model->MainPieceTable()),
                                           nullptr, -1);
  command.Execute();
}

void TdxClosePageHeaderFooterCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetVisible(true);
  const bool condition = IsHeaderFooterPieceTable(GetActivePieceTable()) && ActiveView() != nullptr &&
                         GetActiveViewType() == TdxRichEditViewType::PrintLayout;
  ApplyEditableCapabilityToUIState(AState, HeadersFootersCapability(DocumentCapabilities()), condition);
}

// Go to header / footer

void TdxGoToPageHeaderFooterCommandBase::ExecuteCore() {
  TdxSectionHeaderFooterBase* active = ActiveHeaderFooter();
  TdxDocumentModel* model = GetDocumentModel();
  if (active == nullptr || model == nullptr || active->IsHeader() == GoesToHeader()) return;
  TdxSection* section = GetActiveSectionBySelectionEnd(*model);
  if (section == nullptr) return;
  TdxSectionHeaderFooterBase* target =
      GoesToHeader() ? static_cast<TdxSectionHeaderFooterBase*>(
                           section->GetCorrespondingHeader(static_cast<const TdxSectionFooter&>(*active)))
                     : section->GetCorrespondingFooter(static_cast<const TdxSectionHeader&>(*active));
  if (target == nullptr) {
    RunInModelUpdate([&] { target = InsertHeaderFooterInSection(*section, GoesToHeader(), active->Type()); });
    EnforceFormattingCompleteForVisibleArea();
  }
  ActivateHeaderFooter(target, -1, model->GetActiveSection() ? model->GetActiveSection() : section);
}

void TdxGoToPageHeaderFooterCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxHeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(AState);
  if (!AState.Enabled()) return;
  const TdxSectionHeaderFooterBase* active = ActiveHeaderFooter();
  AState.SetEnabled(active != nullptr && active->IsHeader() != GoesToHeader());
}

// Link to previous

TdxSection* TdxToggleHeaderFooterLinkToPreviousCommand::EditedSection() {
  // The section the header or footer was activated with; the caret's page area when there is none.
  TdxDocumentModel* model = GetDocumentModel();
  if (model != nullptr && model->GetActiveSection() != nullptr) return model->GetActiveSection();
  TdxCaretPageInfo info;
  return GetCaretPageInfo(info) ? info.Section : nullptr;
}

void TdxToggleHeaderFooterLinkToPreviousCommand::ExecuteCore() {
  TdxSectionHeaderFooterBase* active = ActiveHeaderFooter();
  TdxSection* section = active != nullptr && IsCaretOnPageArea() ? EditedSection() : nullptr;
  if (section == nullptr) return;
  TdxSectionHeadersFootersBase& container = active->GetContainer(*section);
  const TdxRichEditHeaderFooterType type = active->Type();
  TdxSectionHeaderFooterBase* after = nullptr;
  RunInModelUpdate([&] {
    if (container.IsLinkedToPrevious(type))
      container.UnlinkFromPrevious(type);
    else
      container.LinkToPrevious(type);
    after = container.GetObjectCore(type);
  });
  TdxDocumentModel* model = GetDocumentModel();
  TdxPieceTable* target = after ? PieceTableOf(after) : static_cast<TdxPieceTable*>(model->MainPieceTable());
  TdxChangeActivePieceTableCommand command(GetControl(), target, target->IsMain() ? nullptr : section, -1);
  command.ActivatePieceTable(target, target->IsMain() ? nullptr : section);
}

void TdxToggleHeaderFooterLinkToPreviousCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxHeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(AState);
  if (!AState.Enabled()) return;
  TdxSectionHeaderFooterBase* active = ActiveHeaderFooter();
  if (active == nullptr) {
    AState.SetEnabled(false);
    return;
  }
  TdxSection* section = EditedSection();
  if (section == nullptr) return;
  const TdxSectionHeadersFootersBase& container = active->GetContainer(*section);
  AState.SetEnabled(container.CanLinkToPrevious(active->Type()));
  if (AState.Enabled()) AState.SetChecked(container.IsLinkedToPrevious(active->Type()));
}

// Different first page, different odd and even pages

void TdxToggleHeaderFooterCommandBase::ExecuteCore() {
  TdxSectionHeaderFooterBase* active = ActiveHeaderFooter();
  TdxCaretPageInfo info;
  if (active == nullptr || !GetCaretPageInfo(info)) return;
  TdxDocumentModel* model = GetDocumentModel();
  TdxSection* section = info.Section;
  TdxSectionHeadersFootersBase& container = active->GetContainer(*section);
  const bool header = active->IsHeader();
  TdxSectionHeaderFooterBase* target = nullptr;
  RunInModelUpdate([&] {
    SetValue(*section, !GetValue(*section));
    TdxPieceTable* main = static_cast<TdxPieceTable*>(model->MainPieceTable());
    TdxChangeActivePieceTableCommand command(GetControl(), main, nullptr, -1);
    command.ActivatePieceTable(main, nullptr);
    const TdxRichEditHeaderFooterType type =
        container.CalculateActualObjectType(info.FirstPageOfSection, info.IsEvenPage);
    target = container.GetObjectCore(type);
    if (target == nullptr) target = InsertHeaderFooterInSection(*section, header, type);
  });
  EnforceFormattingCompleteForVisibleArea();
  ActivateHeaderFooter(target, info.PageIndex, section);
}

void TdxToggleHeaderFooterCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxHeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(AState);
  TdxCaretPageInfo info;
  if (AState.Enabled() && GetCaretPageInfo(info)) AState.SetChecked(GetValue(*info.Section));
  const TdxPieceTable* active = GetActivePieceTable();
  if (active != nullptr && !active->CanContainCompositeContent()) AState.SetEnabled(false);
}

bool TdxToggleDifferentFirstPageCommand::GetValue(const TdxSection& ASection) const {
  return ASection.GeneralSettings()->DifferentFirstPage();
}

void TdxToggleDifferentFirstPageCommand::SetValue(TdxSection& ASection, bool AValue) {
  ASection.GeneralSettings()->SetDifferentFirstPage(AValue);
}

bool TdxToggleDifferentOddAndEvenPagesCommand::GetValue(const TdxSection&) const {
  const TdxDocumentModel* model = GetDocumentModel();
  return model != nullptr && model->DocumentProperties()->DifferentOddAndEvenPages();
}

void TdxToggleDifferentOddAndEvenPagesCommand::SetValue(TdxSection&, bool AValue) {
  GetDocumentModel()->DocumentProperties()->SetDifferentOddAndEvenPages(AValue);
}

// Show previous / next

TdxSection* TdxPrevNextHeaderFooterInfoCalculator::SectionOfPage(const TdxPage& APage) const {
  const TdxPageAreaCollection& areas = APage.Areas();
  const TdxPageArea* area = FHeaders ? areas.First() : areas.Last();
  return area ? area->Section() : nullptr;
}

TdxPageArea* TdxPrevNextHeaderFooterInfoCalculator::AreaOfPage(const TdxPage& APage) const {
  return FHeaders ? static_cast<TdxPageArea*>(APage.Header()) : APage.Footer();
}

std::vector<TdxRichEditHeaderFooterType> TdxPrevNextHeaderFooterInfoCalculator::TypeSequence(
    const TdxSection& ASection) const {
  using T = TdxRichEditHeaderFooterType;
  const bool oddAndEven = FModel.DocumentProperties()->DifferentOddAndEvenPages();
  std::vector<T> result;
  if (ASection.GeneralSettings()->DifferentFirstPage()) result.push_back(T::First);
  if (oddAndEven && !result.empty()) result.push_back(T::Even);
  result.push_back(T::Odd);
  if (oddAndEven && result.front() == T::Odd) result.push_back(T::Even);
  return result;
}

TdxNextHeaderFooterInfo TdxPrevNextHeaderFooterInfoCalculator::Existing(TdxPageArea& AArea,
                                                                        int32_t APageIndex) const {
  TdxNextHeaderFooterInfo result;
  result.HeaderFooter = dynamic_cast<TdxSectionHeaderFooterBase*>(AArea.ContentType());
  result.Page = FPages[APageIndex];
  result.PageIndex = APageIndex;
  result.Section = AArea.Section();
  if (result.HeaderFooter != nullptr) result.Type = result.HeaderFooter->Type();
  return result;
}

TdxNextHeaderFooterInfo TdxPrevNextHeaderFooterInfoCalculator::NonExisting(
    int32_t APageIndex, TdxSection& ASection, TdxRichEditHeaderFooterType AType) const {
  TdxNextHeaderFooterInfo result;
  result.Page = FPages[APageIndex];
  result.PageIndex = APageIndex;
  result.Section = &ASection;
  result.Type = AType;
  return result;
}

TdxNextHeaderFooterInfo TdxPrevNextHeaderFooterInfoCalculator::CalculateNextHeaderFooterInfo(
    const TdxSectionHeaderFooterBase& ACurrent, int32_t APageIndex) const {
  if (APageIndex < 0 || APageIndex >= FPages.Count()) return {};
  TdxSection* section = SectionOfPage(*FPages[APageIndex]);
  if (section == nullptr) return {};
  const std::vector<TdxRichEditHeaderFooterType> sequence = TypeSequence(*section);
  const auto found = std::find(sequence.begin(), sequence.end(), ACurrent.Type());
  int32_t index = found == sequence.end() ? -1 : static_cast<int32_t>(found - sequence.begin());
  const int32_t last = static_cast<int32_t>(sequence.size()) - 1;
  if (FNext ? index == last : index <= 0) return JumpToAnotherSection(*section, APageIndex);
  index += FNext ? 1 : -1;
  return JumpWithinSection(*section, APageIndex, sequence[static_cast<size_t>(index)]);
}

TdxNextHeaderFooterInfo TdxPrevNextHeaderFooterInfoCalculator::JumpWithinSection(
    TdxSection& ASection, int32_t APageIndex, TdxRichEditHeaderFooterType AType) const {
  const int32_t step = FNext ? 1 : -1;
  int32_t page = APageIndex + step;
  if (page < 0 || page >= FPages.Count()) return {};
  if (SectionOfPage(*FPages[page]) != &ASection) return JumpToAnotherSection(ASection, APageIndex);
  TdxPageArea* area = AreaOfPage(*FPages[page]);
  if (area == nullptr) return NonExisting(page, ASection, AType);
  for (;;) {
    auto* shown = dynamic_cast<TdxSectionHeaderFooterBase*>(area->ContentType());
    if (shown != nullptr && shown->Type() == AType) return Existing(*area, page);
    const int32_t further = page + step;
    if (further < 0 || further >= FPages.Count() || SectionOfPage(*FPages[further]) != &ASection)
      return NonExisting(page, ASection, AType);
    page = further;
    area = AreaOfPage(*FPages[page]);
    if (area == nullptr) return {};
  }
}

TdxNextHeaderFooterInfo TdxPrevNextHeaderFooterInfoCalculator::JumpToAnotherSection(
    TdxSection& ASection, int32_t APageIndex) const {
  const int32_t step = FNext ? 1 : -1;
  int32_t page = APageIndex + step;
  while (page >= 0 && page < FPages.Count() && SectionOfPage(*FPages[page]) == &ASection) page += step;
  if (page < 0 || page >= FPages.Count()) return {};
  TdxSection* other = SectionOfPage(*FPages[page]);
  if (other == nullptr) return {};
  if (TdxPageArea* area = AreaOfPage(*FPages[page])) return Existing(*area, page);
  const std::vector<TdxRichEditHeaderFooterType> sequence = TypeSequence(*other);
  if (FNext) return NonExisting(page, *other, sequence.front());
  int32_t preceding = 0;
  for (int32_t i = page - 1; i >= 0 && SectionOfPage(*FPages[i]) == other; --i) ++preceding;
  const size_t index = std::min(static_cast<size_t>(preceding), sequence.size() - 1);
  return NonExisting(page, *other, sequence[index]);
}

void TdxGoToPrevNextPageHeaderFooterCommand::ExecuteCore() {
  TdxSectionHeaderFooterBase* active = ActiveHeaderFooter();
  TdxCaretPageInfo caret;
  if (active == nullptr || !GetCaretPageInfo(caret)) return;
  TdxDocumentModel* model = GetDocumentModel();
  // Going forward needs the next pages laid out (they are formatted on demand).
  if (IsNext())
    if (TdxBackgroundFormatter* formatter = GetInnerControl()->Formatter())
      formatter->WaitForPrimaryLayoutReachesPreferredPage(caret.PageIndex + 1);
  TdxPrevNextHeaderFooterInfoCalculator calculator(*model, ActiveView()->DocumentLayout()->Pages(),
                                                   active->IsHeader(), IsNext());
  const TdxNextHeaderFooterInfo info = calculator.CalculateNextHeaderFooterInfo(*active, caret.PageIndex);
  if (!info.CanGoOrCreate()) return;
  TdxSectionHeaderFooterBase* target = info.HeaderFooter;
  if (target == nullptr) {
    RunInModelUpdate(
        [&] { target = InsertHeaderFooterInSection(*info.Section, active->IsHeader(), info.Type); });
    EnforceFormattingCompleteForVisibleArea();
  }
  if (target != nullptr) ActivateHeaderFooter(target, info.PageIndex, info.Section);
}

void TdxGoToPrevNextPageHeaderFooterCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxHeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(AState);
  const TdxPieceTable* active = GetActivePieceTable();
  if (active != nullptr && !active->CanContainCompositeContent()) AState.SetEnabled(false);
}

// Making the nearest header or footer active

TdxPageArea* TdxMakeNearestHeaderFooterActiveCommand::TargetAreaOf(const TdxPage& APage) const {
  return FTarget->IsHeader() ? static_cast<TdxPageArea*>(APage.Header()) : APage.Footer();
}

bool TdxMakeNearestHeaderFooterActiveCommand::ShowsTarget(const TdxPage& APage) const {
  const TdxPageArea* area = TargetAreaOf(APage);
  return area != nullptr && area->ContentType() == FTarget && area->Section() != nullptr;
}

void TdxMakeNearestHeaderFooterActiveCommand::ExecuteCore() {
  TdxCaretPageInfo caret;
  if (FTarget == nullptr || !GetCaretPageInfo(caret)) return;
  TdxPageCollection& pages = ActiveView()->DocumentLayout()->Pages();
  auto activate = [this, &pages](int32_t APageIndex) {
    TdxPageArea* area = TargetAreaOf(*pages[APageIndex]);
    ActivateHeaderFooter(FTarget, APageIndex, area->Section());
  };
  for (int32_t i = caret.PageIndex; i >= 0; --i)
    if (ShowsTarget(*pages[i])) return activate(i);
  // The pages after the caret's are laid out as the walk reaches them.
  TdxBackgroundFormatter* formatter = GetInnerControl() ? GetInnerControl()->Formatter() : nullptr;
  for (int32_t i = caret.PageIndex + 1;; ++i) {
    if (formatter) formatter->WaitForPrimaryLayoutReachesPreferredPage(i);
    if (i >= pages.Count()) return;
    if (ShowsTarget(*pages[i])) return activate(i);
  }
}

void TdxMakeNearestHeaderFooterActiveCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetVisible(true);
  ApplyEditableCapabilityToUIState(AState, HeadersFootersCapability(DocumentCapabilities()), true);
  if (AState.Enabled())
    AState.SetEnabled(FTarget != nullptr && ActiveView() != nullptr &&
                      GetActiveViewType() == TdxRichEditViewType::PrintLayout);
}

// Classes

#define OFFICE_HEADER_FOOTER_COMMAND_CLASS(AClass, AId, AImage)                                    \
  const TdxCommandClass& AClass::ClassInfo() {                                                     \
    static const TdxCommandClass info =                                                            \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AId##MenuCaption, \
                                 &sdxRichEditCommand##AId##Description, AImage);                   \
    return info;                                                                                   \
  }

// Its texts are the internal error's.
const TdxCommandClass& TdxSelectUpperLevelObjectCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxSelectUpperLevelObjectCommand>(
      TdxRichEditCommandId::SelectUpperLevelObject, &sdxRichEditExceptionThrowInternalException,
      &sdxRichEditExceptionThrowInternalException);
  return info;
}

OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxEditPageHeaderCommand, EditPageHeader, u"Rich Edit\\Header.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxEditPageFooterCommand, EditPageFooter, u"Rich Edit\\Footer.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxClosePageHeaderFooterCommand, ClosePageHeaderFooter,
                                   u"Actions\\Close.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxGoToPageHeaderCommand, GoToPageHeader, u"Rich Edit\\GoToHeader.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxGoToPageFooterCommand, GoToPageFooter, u"Rich Edit\\GoToFooter.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxToggleHeaderFooterLinkToPreviousCommand,
                                   ToggleHeaderFooterLinkToPrevious, u"Rich Edit\\LinkToPrevious.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxGoToPreviousPageHeaderFooterCommand, GoToPreviousHeaderFooter,
                                   u"Rich Edit\\GoToPreviousHeaderFooter.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxGoToNextPageHeaderFooterCommand, GoToNextHeaderFooter,
                                   u"Rich Edit\\GoToNextHeaderFooter.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxToggleDifferentFirstPageCommand, ToggleDifferentFirstPage,
                                   u"Rich Edit\\DifferentFirstPage.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxToggleDifferentOddAndEvenPagesCommand, ToggleDifferentOddAndEvenPages,
                                   u"Rich Edit\\DifferentOddEvenPages.png")

#undef OFFICE_HEADER_FOOTER_COMMAND_CLASS

void RegisterHeaderFooterCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxSelectUpperLevelObjectCommand::ClassInfo(),
           &TdxEditPageHeaderCommand::ClassInfo(),
           &TdxEditPageFooterCommand::ClassInfo(),
           &TdxClosePageHeaderFooterCommand::ClassInfo(),
           &TdxGoToPageHeaderCommand::ClassInfo(),
           &TdxGoToPageFooterCommand::ClassInfo(),
           &TdxToggleHeaderFooterLinkToPreviousCommand::ClassInfo(),
           &TdxGoToPreviousPageHeaderFooterCommand::ClassInfo(),
           &TdxGoToNextPageHeaderFooterCommand::ClassInfo(),
           &TdxToggleDifferentFirstPageCommand::ClassInfo(),
           &TdxToggleDifferentOddAndEvenPagesCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
