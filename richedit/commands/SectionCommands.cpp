#include "richedit/commands/SectionCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionPropertyModifiers.h"

TdxSection* GetActiveSectionBySelectionEnd(const TdxDocumentModel& ADocumentModel) {
  const TdxSimplePieceTable* active = ADocumentModel.ActivePieceTable();
  if (active == nullptr || ADocumentModel.Selection() == nullptr || ADocumentModel.Sections()->Count() == 0)
    return nullptr;
  // A header's or a text box's positions are no main text positions: the story knows its section.
  const int32_t index = ADocumentModel.FindSectionIndexInStory(*active, ADocumentModel.Selection()->End());
  return index < 0 || index >= ADocumentModel.Sections()->Count() ? nullptr
                                                                  : ADocumentModel.GetSection(index);
}

namespace {

TdxDocumentCapability SectionsCapability(const TdxDocumentCapabilitiesOptions* ACapabilities) {
  return ACapabilities ? ACapabilities->Sections() : TdxDocumentCapability::Default;
}

bool CanHoldCompositeContent(const TdxPieceTable* APieceTable) {
  return APieceTable != nullptr && APieceTable->CanContainCompositeContent();
}

}  // namespace

// Section formatting over the selection

template <typename T>
TdxDocumentModelChangeActions TdxChangeSectionFormattingCommandBase<T>::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState& AState) {
  std::unique_ptr<TdxSectionPropertyModifier<T>> modifier = CreateModifier(AState);
  ApplySectionModifier(AStart.LogPosition(), AEnd.LogPosition(), *modifier);
  return {};
}

template <typename T>
void TdxChangeSectionFormattingCommandBase<T>::ApplySectionModifier(
    int32_t AStart, int32_t AEnd, TdxSectionPropertyModifier<T>& AModifier) {
  if (TdxPieceTable* pieceTable = this->GetActivePieceTable())
    pieceTable->ApplySectionFormatting(AStart, std::max(AEnd - AStart, 1), AModifier);
}

template <typename T>
void TdxChangeSectionFormattingCommandBase<T>::UpdateUIStateCore(IdxCommandUIState& AState) {
  this->ApplyEditableCapabilityToUIState(AState, SectionsCapability(this->DocumentCapabilities()));
  this->ApplyDocumentProtectionToSelectedSections(AState);
}

template <typename T>
void TdxToggleChangeSectionFormattingCommandBase<T>::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxChangeSectionFormattingCommandBase<T>::UpdateUIStateCore(AState);
  const TdxPieceTable* active = this->GetActivePieceTable();
  // In headers, footers and text boxes a preset never reads as checked.
  AState.SetChecked(active != nullptr && active->IsMain() && IsChecked());
}

template <typename T>
bool TdxToggleChangeSectionFormattingCommandBase<T>::IsChecked() {
  TdxDefaultCommandUIState state;
  std::unique_ptr<TdxSectionPropertyModifier<T>> modifier = this->CreateModifier(state);
  const std::vector<TdxSelectionItem*> items = this->GetSelectionItems();
  if (items.empty()) return false;
  for (TdxSelectionItem* item : items) {
    const int32_t start = this->CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = this->CalculateEndPosition(*item, false).LogPosition();
    if (!IsCheckedForRange(start, end, *modifier)) return false;
  }
  return true;
}

template <typename T>
bool TdxToggleChangeSectionFormattingCommandBase<T>::IsCheckedForRange(
    int32_t AStart, int32_t AEnd, TdxSectionPropertyModifier<T>& AModifier) {
  const TdxDocumentModel* model = this->GetDocumentModel();
  if (model == nullptr) return false;
  std::optional<T> value;
  AModifier.ObtainSectionsPropertyValue(*model, AStart, std::max(AEnd - AStart, 1), value);
  return value.has_value() && IsCheckedValue(*value);
}

template class TdxChangeSectionFormattingCommandBase<TdxRichEditLineNumberingRestart>;
template class TdxToggleChangeSectionFormattingCommandBase<TdxRichEditLineNumberingRestart>;
template class TdxChangeSectionFormattingCommandBase<bool>;
template class TdxToggleChangeSectionFormattingCommandBase<bool>;

std::unique_ptr<TdxSectionPropertyModifier<bool>> TdxSetPageOrientationCommandBase::CreateModifier(
    IdxCommandUIState&) {
  return std::make_unique<TdxSectionPageOrientationLandscapeModifier>(Landscape());
}

std::unique_ptr<TdxSectionPropertyModifier<TdxRichEditLineNumberingRestart>>
TdxSetPredefinedSectionLineNumberingCommand::CreateModifier(IdxCommandUIState&) {
  // The state's Checked flag does not matter: pressing a checked preset applies it again.
  return std::make_unique<TdxSectionLineNumberingStepAndRestartModifier>(GetLineNumberingRestart());
}

void TdxChangeSectionLineNumberingCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
  ApplyEditableCapabilityToUIState(AState, SectionsCapability(DocumentCapabilities()), AState.Enabled());
  ApplyDocumentProtectionToSelectedSections(AState);
  if (!CanHoldCompositeContent(GetActivePieceTable())) AState.SetEnabled(false);
}

// Columns

void TdxSetSectionColumnCountCommandBase::ModifyDocumentModel(IdxCommandUIState&) {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  TdxSection* section = GetActiveSectionBySelectionEnd(*model);
  const int32_t count = GetColumnCount();
  // Also when the columns have unequal widths: the same count is left as it is.
  if (section == nullptr || count < 1 || section->Columns()->ColumnCount() == count) return;
  TdxSectionColumns& columns = *section->Columns();
  columns.BeginUpdate();
  platform::TryFinally(
      [&] {
        columns.SetColumnCount(count);
        columns.SetEqualWidthColumns(true);
      },
      [&] { columns.EndUpdate(); });
  TdxPieceTable& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  const int32_t first = main.Paragraphs()->GetItem(section->FirstParagraphIndex())->FirstRunIndex();
  const int32_t last = main.Paragraphs()->GetItem(section->LastParagraphIndex())->LastRunIndex();
  main.ApplyChanges(TdxDocumentModelChangeType::ModifySection, first, last);
}

void TdxSetSectionColumnCountCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  TdxSection* section = model ? GetActiveSectionBySelectionEnd(*model) : nullptr;
  AState.SetEnabled(IsEditable() && section != nullptr && model->CanEditSection(section));
  AState.SetChecked(section != nullptr && section->Columns()->EqualWidthColumns() &&
                    section->Columns()->ColumnCount() == GetColumnCount());
  AState.SetVisible(true);
  ApplyEditableCapabilityToUIState(AState, SectionsCapability(DocumentCapabilities()), AState.Enabled());
  if (section != nullptr) UpdateUIStateForSection(AState, *section);
}

void TdxSetSectionColumnsPlaceholderCommand::UpdateUIStateForSection(IdxCommandUIState& AState, TdxSection&) {
  if (!CanHoldCompositeContent(GetActivePieceTable())) AState.SetEnabled(false);
}

// Classes

#define OFFICE_SECTION_COMMAND_CLASS(AClass, AStem, ACaption, AImage)                        \
  const TdxCommandClass& AClass::ClassInfo() {                                               \
    static const TdxCommandClass info =                                                      \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AStem, &sdxRichEditCommand##ACaption, \
                                 &sdxRichEditCommand##AStem##Description, AImage);           \
    return info;                                                                             \
  }

OFFICE_SECTION_COMMAND_CLASS(TdxChangeSectionLineNumberingCommand, ChangeSectionLineNumbering,
                             ChangeSectionLineNumberingMenuCaption, u"Rich Edit\\LineNumbering.png")
OFFICE_SECTION_COMMAND_CLASS(TdxSetSectionLineNumberingNoneCommand, SetSectionLineNumberingNone,
                             SetSectionLineNumberingNoneMenuCaption, u"")
OFFICE_SECTION_COMMAND_CLASS(TdxSetSectionLineNumberingContinuousCommand, SetSectionLineNumberingContinuous,
                             SetSectionLineNumberingContinuousMenuCaption, u"")
OFFICE_SECTION_COMMAND_CLASS(TdxSetSectionLineNumberingRestartNewPageCommand,
                             SetSectionLineNumberingRestartNewPage,
                             SetSectionLineNumberingRestartNewPageMenuCaption, u"")
OFFICE_SECTION_COMMAND_CLASS(TdxSetSectionLineNumberingRestartNewSectionCommand,
                             SetSectionLineNumberingRestartNewSection,
                             SetSectionLineNumberingRestartNewSectionMenuCaption, u"")
OFFICE_SECTION_COMMAND_CLASS(TdxSetSectionOneColumnCommand, SetSectionOneColumn,
                             SetSectionOneColumnMenuCaption, u"Rich Edit\\ColumnsOne.png")
OFFICE_SECTION_COMMAND_CLASS(TdxSetSectionTwoColumnsCommand, SetSectionTwoColumns,
                             SetSectionTwoColumnsMenuCaption, u"Rich Edit\\ColumnsTwo.png")
OFFICE_SECTION_COMMAND_CLASS(TdxSetSectionThreeColumnsCommand, SetSectionThreeColumns,
                             SetSectionThreeColumnsMenuCaption, u"Rich Edit\\ColumnsThree.png")
OFFICE_SECTION_COMMAND_CLASS(TdxSetPortraitPageOrientationCommand, SetPortraitPageOrientation,
                             SetPortraitPageOrientationMenuCaption, u"Pages\\PageOrientationPortrait.png")
OFFICE_SECTION_COMMAND_CLASS(TdxSetLandscapePageOrientationCommand, SetLandscapePageOrientation,
                             SetLandscapePageOrientationMenuCaption, u"Pages\\PageOrientationLandscape.png")

#undef OFFICE_SECTION_COMMAND_CLASS

// The placeholder uses its one text for caption and description.
const TdxCommandClass& TdxSetSectionColumnsPlaceholderCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxSetSectionColumnsPlaceholderCommand>(
      TdxRichEditCommandId::SetSectionColumnsPlaceholder, &sdxRichEditCommandSetSectionColumnsDescription,
      &sdxRichEditCommandSetSectionColumnsDescription);
  return info;
}

void RegisterSectionCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxChangeSectionLineNumberingCommand::ClassInfo(),
           &TdxSetSectionLineNumberingNoneCommand::ClassInfo(),
           &TdxSetSectionLineNumberingContinuousCommand::ClassInfo(),
           &TdxSetSectionLineNumberingRestartNewPageCommand::ClassInfo(),
           &TdxSetSectionLineNumberingRestartNewSectionCommand::ClassInfo(),
           &TdxSetSectionOneColumnCommand::ClassInfo(),
           &TdxSetSectionTwoColumnsCommand::ClassInfo(),
           &TdxSetSectionThreeColumnsCommand::ClassInfo(),
           &TdxSetSectionColumnsPlaceholderCommand::ClassInfo(),
           &TdxSetPortraitPageOrientationCommand::ClassInfo(),
           &TdxSetLandscapePageOrientationCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
