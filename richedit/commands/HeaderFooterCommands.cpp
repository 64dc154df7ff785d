#include "richedit/commands/HeaderFooterCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/SectionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/CaretPosition.h"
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

bool TdxHeaderFooterRelatedMultiCommandBase::IsCaretOnPageArea() {
  return UpdateCaretPosition(1) && CaretPosition()->Position().IsValid(TdxLayoutDetailsLevel::PageArea);
}

bool TdxHeaderFooterRelatedMultiCommandBase::GetCaretPageInfo(TdxCaretPageInfo& AInfo) {
  if (!IsCaretOnPageArea()) return false;
  TdxDocumentLayoutPosition& position = CaretPosition()->Position();
  TdxRichEditView* view = ActiveView();
  AInfo.PageIndex = PageIndexInLayout(view, position.Page());
  if (AInfo.PageIndex < 0 || !IsAreaOfPage(*position.Page(), position.PageArea())) return false;
  TdxPageCollection& pages = view->DocumentLayout()->Pages();
  AInfo.Page = position.Page();
  AInfo.Section = position.PageArea()->Section();
  if (AInfo.Section == nullptr) return false;
  const TdxPage* previous = AInfo.PageIndex > 0 ? pages[AInfo.PageIndex - 1] : nullptr;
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

void TdxEditPageHeaderFooterCommandBase::ExecuteCore() {
  TdxCaretPageInfo info;
  if (!GetCaretPageInfo(info)) return;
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
  ActivateHeaderFooter(created, -1, info.Section);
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

// Classes

#define OFFICE_HEADER_FOOTER_COMMAND_CLASS(AClass, AId, AImage)                                    \
  const TdxCommandClass& AClass::ClassInfo() {                                                     \
    static const TdxCommandClass info =                                                            \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AId##MenuCaption, \
                                 &sdxRichEditCommand##AId##Description, AImage);                   \
    return info;                                                                                   \
  }

OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxEditPageHeaderCommand, EditPageHeader, u"Rich Edit\\Header.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxEditPageFooterCommand, EditPageFooter, u"Rich Edit\\Footer.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxClosePageHeaderFooterCommand, ClosePageHeaderFooter,
                                   u"Actions\\Close.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxGoToPageHeaderCommand, GoToPageHeader, u"Rich Edit\\GoToHeader.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxGoToPageFooterCommand, GoToPageFooter, u"Rich Edit\\GoToFooter.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxToggleHeaderFooterLinkToPreviousCommand,
                                   ToggleHeaderFooterLinkToPrevious, u"Rich Edit\\LinkToPrevious.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxToggleDifferentFirstPageCommand, ToggleDifferentFirstPage,
                                   u"Rich Edit\\DifferentFirstPage.png")
OFFICE_HEADER_FOOTER_COMMAND_CLASS(TdxToggleDifferentOddAndEvenPagesCommand, ToggleDifferentOddAndEvenPages,
                                   u"Rich Edit\\DifferentOddEvenPages.png")

#undef OFFICE_HEADER_FOOTER_COMMAND_CLASS

void RegisterHeaderFooterCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxEditPageHeaderCommand::ClassInfo(),
           &TdxEditPageFooterCommand::ClassInfo(),
           &TdxClosePageHeaderFooterCommand::ClassInfo(),
           &TdxGoToPageHeaderCommand::ClassInfo(),
           &TdxGoToPageFooterCommand::ClassInfo(),
           &TdxToggleHeaderFooterLinkToPreviousCommand::ClassInfo(),
           &TdxToggleDifferentFirstPageCommand::ClassInfo(),
           &TdxToggleDifferentOddAndEvenPagesCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
