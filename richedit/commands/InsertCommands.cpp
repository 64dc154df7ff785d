#include "richedit/commands/InsertCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/DeleteCommands.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/CaretPosition.h"

namespace {

template <typename TCommand>
TdxCommandClass InsertClass(TdxRichEditCommandId AId, const platform::ResourceString& ACaption,
                            const platform::ResourceString& ADescription, String AImageName = String()) {
  return MakeCommandClass<TCommand>(AId, &ACaption, &ADescription, std::move(AImageName));
}

}  // namespace

// TdxInsertObjectCommandBase

bool TdxInsertObjectCommandBase::CanChangePosition(const TdxDocumentModelPosition&) const {
  return IsEditable() && CanEditSelection();
}

void TdxInsertObjectCommandBase::PerformModifyModel() {
  TdxDocumentModel* model = GetDocumentModel();
  model->BeginUpdate();
  platform::TryFinally([this] { ModifyModel(); }, [model] { model->EndUpdate(); });
  EnforceFormattingCompleteForVisibleArea();
}

TdxInputPosition* TdxInsertObjectCommandBase::InsertionInputPosition() const {
  return CommandSourceType() == TdxCommandSourceType::Keyboard ? GetInputPosition() : TryGetInputPosition();
}

// Text

void TdxInsertTextCoreBaseCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(IsEditable() && DocumentSelection() != nullptr && CanEditSelection() &&
                    !GetInsertedText().empty());
  AState.SetVisible(true);
  AState.SetChecked(false);
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxInsertTextCoreBaseCommand::ModifyModel() {
  TdxPieceTable* pieceTable = PieceTable();
  const TdxSelection* selection = DocumentSelection();
  const int32_t end = std::clamp(selection->NormalizedEnd(), 0, DocumentEnd());
  const TdxTextRunBase* run = pieceTable->Runs()->GetItem(ModelPosition(end).RunIndex());
  if (!run->CanPlaceCaretBefore()) return;
  if (ShouldApplyAutoCorrect())
    pieceTable->ApplyChangesCore(
        TdxDocumentModelChangeActions{TdxDocumentModelChangeAction::ApplyAutoCorrect}, -1, -1);
  InsertTextCore();
}

void TdxInsertTextCoreBaseCommand::InsertTextCore() {
  const String text = GetInsertedText();
  if (text.empty()) return;
  TdxPieceTable* pieceTable = PieceTable();
  TdxDocumentModel* model = GetDocumentModel();
  const bool forceVisible = ShouldForceVisible();
  if (ShouldResetMerging()) model->ResetMerging();
  const TdxSelection* selection = DocumentSelection();
  const int32_t end = std::clamp(selection->NormalizedEnd(), 0, DocumentEnd());
  const int32_t length = static_cast<int32_t>(text.size());
  TdxInputPosition* input = selection->Length() == 0 ? InsertionInputPosition() : nullptr;
  if (input) {
    const int32_t at = input->LogPosition();
    pieceTable->InsertText(*input, text, forceVisible);
    AfterInsertText(at, length);
  } else {
    pieceTable->InsertText(end, text, forceVisible);
    AfterInsertText(end, length);
  }
  if (ShouldResetMerging()) model->ResetMerging();
}

// Overtype

int32_t TdxOvertypeTextCoreCommand::OverwritableLength(int32_t AStart, int32_t AMaximum) const {
  TdxPieceTable* pieceTable = PieceTable();
  if (AStart >= DocumentEnd()) return 0;
  const TdxDocumentModelPosition position = ModelPosition(AStart);
  const TdxTextRunCollection& runs = *pieceTable->Runs();
  int32_t result = -(AStart - position.RunStartLogPosition());
  for (int32_t i = position.RunIndex(); i < runs.Count() && result < AMaximum; ++i) {
    const TdxTextRunBase* run = runs.GetItem(i);
    const bool plain =
        typeid(*run) == typeid(TdxTextRun) || dynamic_cast<const TdxInlineObjectRun*>(run) != nullptr;
    if (!plain) break;
    result += run->Length();
  }
  result = std::clamp(result, 0, AMaximum);
  // An overwritten surrogate pair goes whole.
  if (result > 0 && IsInsideSurrogatePair(*pieceTable, AStart + result)) ++result;
  return result;
}

bool TdxOvertypeTextCoreCommand::CanEditSelection() const {
  if (!TdxInsertTextCoreCommand::CanEditSelection()) return false;
  const TdxSelection* selection = DocumentSelection();
  if (!selection) return false;
  const int32_t end = std::clamp(selection->NormalizedEnd(), 0, DocumentEnd());
  const int32_t count = OverwritableLength(end, static_cast<int32_t>(Text().size()));
  return count == 0 || PieceTable()->CanEditRangeLength(end, count);
}

void TdxOvertypeTextCoreCommand::AfterInsertText(int32_t ALogPosition, int32_t ALength) {
  const int32_t count = OverwritableLength(ALogPosition + ALength, ALength);
  if (count > 0)
    PieceTable()->DeleteContent(ALogPosition + ALength, count, /*ADocumentLastParagraphSelected=*/false,
                                /*AAllowPartiallyDeletingField=*/false, /*AForceRemoveInnerFields=*/false,
                                /*ALeaveFieldIfResultIsRemoved=*/true, /*ABackspacePressed=*/false);
}

// Breaks and the tab

template <>
void TdxInsertPageBreakCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertSpecialCharacterCommandBase::UpdateUIStateCore(AState);
  if (AState.Enabled())
    AState.SetEnabled(GetActivePieceTable() == GetDocumentModel()->MainPieceTable() &&
                      !IsLastSelectedParagraphInCell());
}

template <>
void TdxInsertColumnBreakCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertSpecialCharacterCommandBase::UpdateUIStateCore(AState);
  if (AState.Enabled())
    AState.SetEnabled(GetActivePieceTable() == GetDocumentModel()->MainPieceTable() &&
                      !IsLastSelectedParagraphInCell());
}

void TdxInsertTabCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertTextCoreBaseCommand::UpdateUIStateCore(AState);
  TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  if (capabilities) ApplyEditableCapabilityToUIState(AState, capabilities->TabSymbol(), AState.Enabled());
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

String TdxInsertTabCoreCommand::GetInsertedText() const {
  const TdxRichEditBehaviorOptions* options = BehaviorOptions();
  return options ? options->TabMarker() : String(u"\t");
}

// Paragraphs

TdxInsertParagraphCoreCommand::TdxInsertParagraphCoreCommand(IdxRichEditControl* AControl)
    : TdxInsertObjectCommandBase(AControl) {}

TdxInsertParagraphCoreCommand::~TdxInsertParagraphCoreCommand() = default;

void TdxInsertParagraphCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  const bool condition = DocumentSelection() != nullptr && CanEditSelection();
  if (capabilities)
    ApplyEditableCapabilityToUIState(AState, capabilities->Paragraphs(), condition);
  else
    AState.SetEnabled(IsEditable() && condition);
  AState.SetChecked(false);
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxInsertParagraphCoreCommand::BeforeUpdate() {
  FOldInputPosition.reset();
  if (TdxInputPosition* input = TryGetInputPosition()) FOldInputPosition = input->Clone();
}

void TdxInsertParagraphCoreCommand::AfterUpdate() {
  if (!FOldInputPosition) return;
  UpdateCaretPosition(CaretUpdateCharacter);
  if (TdxInputPosition* input = GetInputPosition()) input->CopyFormattingFrom(*FOldInputPosition);
}

void TdxInsertParagraphCoreCommand::ModifyModel() {
  TdxPieceTable* pieceTable = PieceTable();
  if (ShouldApplyAutoCorrect())
    pieceTable->ApplyChangesCore(
        TdxDocumentModelChangeActions{TdxDocumentModelChangeAction::ApplyAutoCorrect}, -1, -1);
  const TdxSelection* selection = DocumentSelection();
  int32_t position = std::clamp(selection->NormalizedEnd(), 0, DocumentEnd());
  if (position != 1)
    if (const TdxVisibleTextFilterBase* filter = pieceTable->VisibleTextFilter();
        filter && !filter->IsRunVisible(0) && filter->GetPrevVisibleLogPosition(position, false) == 0)
      position = 0;  // after hidden text at the very start, the new paragraph goes before it
  const bool forceVisible = ShouldForceVisible();
  TdxInputPosition* input = selection->Length() == 0 ? InsertionInputPosition() : nullptr;
  const TdxParagraph* split = pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(position));
  TdxTableCell* cellBefore =
      split->LogPosition() == position ? dxTableStartWithoutRoomBefore(*pieceTable, *split) : nullptr;
  TdxParagraph* paragraph =
      input ? static_cast<TdxParagraph*>(pieceTable->InsertParagraph(*input, position, forceVisible))
            : pieceTable->InsertParagraph(position, forceVisible);
  if (!paragraph) return;
  const int32_t nextIndex = paragraph->Index() + 1;
  if (nextIndex >= pieceTable->Paragraphs()->Count()) return;
  TdxParagraph* next = pieceTable->Paragraphs()->GetItem(nextIndex);
  const TdxParagraphStyle* style = paragraph->ParagraphStyle();
  const TdxParagraphStyle* nextStyle = style ? style->NextParagraphStyle() : nullptr;
  if (next->Length() <= 1 && nextStyle && nextStyle != style) {
    next->ParagraphProperties()->ResetAllUse();
    next->SetParagraphStyleIndex(GetDocumentModel()->ParagraphStyles()->IndexOf(nextStyle));
  }
  if (cellBefore && cellBefore->StartParagraphIndex() == paragraph->Index()) {
    // The new empty paragraph leaves the cell and stands before the table, with the caret in it:
    // nothing else could hold the caret there.
    pieceTable->ChangeCellStartParagraphIndex(cellBefore, nextIndex);
    if (paragraph->IsInList()) pieceTable->RemoveNumberingFromParagraph(*paragraph);
    auto* active = static_cast<TdxSelection*>(DocumentSelection());
    active->SetStart(std::max(active->Start() - 1, 0));
    active->SetEnd(std::max(active->End() - 1, 0));
  }
}

TdxTableCell* dxTableStartWithoutRoomBefore(const TdxPieceTable& APieceTable,
                                            const TdxParagraph& AParagraph) {
  TdxTableCell* cell = AParagraph.GetCell();
  if (cell == nullptr || cell->StartParagraphIndex() != AParagraph.Index() || !cell->IsFirstCellInTable())
    return nullptr;
  TdxTable* table = cell->Table();
  // The table starts the text.
  if (AParagraph.Index() == 0) return cell;
  // A nested table that starts where its outer cell does.
  if (TdxTableCell* outer = table->ParentCell(); outer && outer->StartParagraphIndex() == AParagraph.Index())
    return cell;
  // A table right after another one of its nesting level.
  const TdxParagraph* previous = APieceTable.Paragraphs()->GetItem(AParagraph.Index() - 1);
  for (TdxTableCell* before = previous->GetCell(); before != nullptr; before = before->Table()->ParentCell())
    if (before->Table()->NestedLevel() == table->NestedLevel())
      return before->Table() != table ? cell : nullptr;
  return nullptr;
}

void TdxInsertParagraphIntoNonEmptyParagraphCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertParagraphCoreCommand::UpdateUIStateCore(AState);
  if (!AState.Enabled()) return;
  TdxPieceTable* pieceTable = PieceTable();
  const int32_t position = std::clamp(DocumentSelection()->NormalizedEnd(), 0, DocumentEnd());
  AState.SetEnabled(pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(position))->Length() >
                    1);
}

// Sections

void TdxInsertSectionBreakCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertParagraphCoreCommand::UpdateUIStateCore(AState);
  TdxDocumentModel* model = GetDocumentModel();
  const bool condition = AState.Enabled() && GetActivePieceTable() == model->MainPieceTable() &&
                         !IsLastSelectedParagraphInCell();
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->Sections(), condition);
  ApplyDocumentProtectionToSelectedSections(AState);
}

void TdxInsertSectionBreakCoreCommand::ModifyModel() {
  TdxPieceTable* pieceTable = PieceTable();
  const int32_t position = std::clamp(DocumentSelection()->NormalizedEnd(), 0, DocumentEnd());
  const TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(position));
  if (!paragraph || paragraph->IsInCell()) return;
  TdxDocumentModel* model = GetDocumentModel();
  model->InsertSection(position, ShouldForceVisible());
  const int32_t sectionIndex = model->FindSectionIndex(position + 1, true);
  if (sectionIndex >= 0)
    model->Sections()->Items(sectionIndex)->GeneralSettings()->SetStartType(GetStartType());
}

// The transacted insertion

TdxCommand* TdxTransactedInsertObjectCommand::InsertObjectCommand() const {
  const int32_t index = InsertObjectCommandIndex();
  return Commands().Count() > index ? Commands().Items(index) : nullptr;
}

std::unique_ptr<TdxCommand> TdxTransactedInsertObjectCommand::CreateDeleteCommand() {
  std::unique_ptr<TdxDeleteNonEmptySelectionCommand> command;
  if (KeepLastParagraph())
    command = std::make_unique<TdxDeleteSelectionKeepLastParagraphCommand>(RichEditControl());
  else
    command = std::make_unique<TdxDeleteNonEmptySelectionCommand>(RichEditControl());
  command->SetRestoreInputPositionFormatting(true);
  return command;
}

void TdxTransactedInsertObjectCommand::CreateCommands() {
  Commands().Add(CreateDeleteCommand());
  AddInsertObjectCommand();
}

void TdxTransactedInsertObjectCommand::ForceExecuteCore(IdxCommandUIState& AState) {
  // Every way in (a key, an item, a dialog's answer) runs the list from here, inside the
  // transaction: the selection becomes the caret after the anchor before the delete command
  // could take the anchor run, and with it the object, away.
  TdxDocumentModel* model = GetDocumentModel();
  TdxSelection* selection = DocumentSelection();
  if (model != nullptr && selection != nullptr && selection->IsFloatingObjectSelected()) {
    const int32_t beside = selection->NormalizedEnd();
    model->BeginUpdate();
    platform::TryFinally(
        [&] {
          selection->ClearMultiSelection();
          selection->SetStart(beside);
          selection->SetEnd(beside);
        },
        [model] { model->EndUpdate(); });
  }
  TdxTransactedMultiCommand::ForceExecuteCore(AState);
}

void TdxTransactedInsertObjectCommand::UpdateUIState(IdxCommandUIState& AState) {
  // A fresh core, so that what an earlier run left in the list does not count.
  const std::unique_ptr<TdxCommand> core = CreateInsertObjectCommand();
  if (auto* text = dynamic_cast<TdxInsertTextCoreCommand*>(core.get()))
    if (auto* current = dynamic_cast<TdxInsertTextCoreCommand*>(InsertObjectCommand()))
      text->SetText(current->Text());
  core->SetCommandSourceType(CommandSourceType());
  const IdxCommandUIStatePtr state = core->CreateDefaultCommandUIState();
  core->UpdateUIState(*state);
  AState.SetEnabled(state->Enabled());
  AState.SetVisible(state->Visible());
  AState.SetChecked(state->Checked());
}

String TdxTransactedInsertObjectCommand::GetObjectMenuCaption() const {
  TdxCommand* command = InsertObjectCommand();
  return command ? command->GetObjectMenuCaption() : GetMenuCaption();
}

String TdxTransactedInsertObjectCommand::GetObjectDescription() const {
  TdxCommand* command = InsertObjectCommand();
  return command ? command->GetObjectDescription() : GetDescription();
}

String TdxInsertTextCommand::Text() const {
  const auto* core = dynamic_cast<const TdxInsertTextCoreCommand*>(InsertObjectCommand());
  return core ? core->Text() : String();
}

void TdxInsertTextCommand::SetText(const String& AValue) {
  if (auto* core = dynamic_cast<TdxInsertTextCoreCommand*>(InsertObjectCommand())) core->SetText(AValue);
}

String TdxOvertypeTextCommand::Text() const {
  const auto* core = dynamic_cast<const TdxInsertTextCoreCommand*>(InsertObjectCommand());
  return core ? core->Text() : String();
}

void TdxOvertypeTextCommand::SetText(const String& AValue) {
  if (auto* core = dynamic_cast<TdxInsertTextCoreCommand*>(InsertObjectCommand())) core->SetText(AValue);
}

// Hyperlinks and the Enter key

const TdxField* TdxOpenHyperlinkAtCaretPositionCommand::HyperlinkField() {
  if (FHyperlinkFieldFound) return FHyperlinkField;
  FHyperlinkFieldFound = true;
  const TdxSelection* selection = DocumentSelection();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (!selection || !pieceTable) return nullptr;
  const int32_t position = std::clamp(selection->End(), 0, pieceTable->DocumentEndLogPosition());
  const TdxDocumentModelPosition modelPosition =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, position);
  const TdxField* field = pieceTable->GetHyperlinkField(modelPosition.RunIndex());
  if (!field || field->IsCodeView()) return nullptr;
  // At the very start of the field's code the caret stands before the link, not on it.
  if (modelPosition.RunIndex() == field->FirstRunIndex() && modelPosition.GetRunOffset() == 0) return nullptr;
  FHyperlinkField = field;
  return field;
}

void TdxOpenHyperlinkAtCaretPositionCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(HyperlinkField() != nullptr);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxOpenHyperlinkAtCaretPositionCommand::ExecuteCore() {
  const TdxField* field = HyperlinkField();
  IdxInnerControl* inner = GetInnerControl();
  if (!field || (inner && inner->HandleHyperlinkClick(*field, false))) return;
  // A control that leaves the click to the commands: followed as the hyperlink command does.
  std::unique_ptr<TdxControlCommand> follow =
      TdxControlCommandRegistry::CreateRoleCommand(TdxControlCommandRole::FollowHyperlink, RichEditControl());
  auto* fieldCommand = dynamic_cast<IdxFieldCommand*>(follow.get());
  if (!fieldCommand) return;
  fieldCommand->SetField(field);
  follow->SetCommandSourceType(CommandSourceType());
  follow->Execute();
}

void TdxEnterKeyCommand::CreateCommands() {
  Commands().Add(std::make_unique<TdxOpenHyperlinkAtCaretPositionCommand>(RichEditControl()));
  Commands().Add(std::make_unique<TdxInsertParagraphCommand>(RichEditControl()));
}

void TdxToggleOvertypeCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const TdxRichEditBehaviorOptions* options = BehaviorOptions();
  AState.SetEnabled(options == nullptr || options->OvertypeAllowed());
  AState.SetVisible(true);
  AState.SetChecked(RichEditControl() != nullptr && RichEditControl()->GetOvertype());
}

void TdxToggleOvertypeCommand::ExecuteCore() {
  if (RichEditControl()) RichEditControl()->SetOvertype(!RichEditControl()->GetOvertype());
}

void TdxInsertBreakCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->Sections());
  ApplyDocumentProtectionToSelectedSections(AState);
}

// Symbols

IdxCommandUIStatePtr TdxInsertSymbolCoreCommand::CreateDefaultCommandUIState() {
  auto state = std::make_shared<TdxInsertSymbolCommandUIState>();
  state->SetValue(FSymbolInfo);
  return state;
}

void TdxInsertSymbolCoreCommand::ForceExecute(IdxCommandUIState& AState) {
  auto* state = dynamic_cast<TdxInsertSymbolCommandUIState*>(&AState);
  if (state == nullptr) return;
  FSymbolInfo = state->Value();
  TdxInsertTextCoreBaseCommand::ForceExecute(AState);
}

void TdxInsertSymbolCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  if (dynamic_cast<TdxInsertSymbolCommandUIState*>(&AState) == nullptr) {
    AState.SetEnabled(false);
    return;
  }
  TdxInsertTextCoreBaseCommand::UpdateUIStateCore(AState);
}

String TdxInsertSymbolCoreCommand::GetInsertedText() const {
  const Char symbol = FSymbolInfo.UnicodeChar;
  // Half of a surrogate pair would leave the text broken; nothing is no character either.
  if (symbol == 0 || (symbol >= 0xD800 && symbol <= 0xDFFF)) return String();
  return String(1, symbol);
}

void TdxInsertSymbolCoreCommand::ModifyModel() {
  const int32_t before = DocumentSelection()->NormalizedEnd();
  TdxInsertTextCoreBaseCommand::ModifyModel();
  TdxSelection* selection = DocumentSelection();
  const int32_t after = selection->NormalizedEnd();
  if (after == before || FSymbolInfo.FontName.empty()) return;
  // The inserted character alone takes the symbol's font, in this command's update.
  TdxRunFontNamePropertyModifier modifier(FSymbolInfo.FontName);
  PieceTable()->ApplyCharacterFormatting(after - 1, 1, modifier);
}

IdxCommandUIStatePtr TdxInsertSymbolCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxInsertSymbolCommandUIState>();
}

// The class values

#define OFFICE_INSERT_CLASS(AClass, AId, AStem, AImage)                                        \
  const TdxCommandClass& AClass::ClassInfo() {                                                 \
    static const TdxCommandClass info =                                                        \
        InsertClass<AClass>(TdxRichEditCommandId::AId, sdxRichEditCommand##AStem##MenuCaption, \
                            sdxRichEditCommand##AStem##Description, AImage);                   \
    return info;                                                                               \
  }
#define OFFICE_INSERT_CORE_CLASS(AClass, AStem, AImage) \
  template <>                                           \
  OFFICE_INSERT_CLASS(AClass, None, AStem, AImage)

OFFICE_INSERT_CLASS(TdxInsertTextCoreCommand, None, InsertText, u"")
OFFICE_INSERT_CLASS(TdxOvertypeTextCoreCommand, None, OvertypeText, u"")
OFFICE_INSERT_CLASS(TdxInsertTabCoreCommand, None, InsertTab, u"")
OFFICE_INSERT_CLASS(TdxInsertParagraphCoreCommand, None, InsertParagraph, u"")
OFFICE_INSERT_CLASS(TdxInsertParagraphIntoNonEmptyParagraphCoreCommand, None, InsertParagraph, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertLineBreakCoreCommand, InsertLineBreak, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertNonBreakingSpaceCoreCommand, InsertNonBreakingSpace, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertEnDashCoreCommand, InsertEnDash, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertEmDashCoreCommand, InsertEmDash, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertCopyrightSymbolCoreCommand, InsertCopyrightSymbol, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertRegisteredTrademarkSymbolCoreCommand, InsertRegisteredTrademarkSymbol, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertTrademarkSymbolCoreCommand, InsertTrademarkSymbol, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertEllipsisCoreCommand, InsertEllipsis, u"")
OFFICE_INSERT_CORE_CLASS(TdxInsertPageBreakCoreCommand, InsertPageBreak, u"Pages\\InsertPageBreak.png")
OFFICE_INSERT_CORE_CLASS(TdxInsertColumnBreakCoreCommand, InsertColumnBreak,
                         u"Rich Edit\\InsertColumnBreak.png")
OFFICE_INSERT_CORE_CLASS(TdxInsertSectionBreakNextPageCoreCommand, InsertSectionBreakNextPage,
                         u"Rich Edit\\InsertSectionBreakNextPage.png")
OFFICE_INSERT_CORE_CLASS(TdxInsertSectionBreakOddPageCoreCommand, InsertSectionBreakOddPage,
                         u"Rich Edit\\InsertSectionBreakOddPage.png")
OFFICE_INSERT_CORE_CLASS(TdxInsertSectionBreakEvenPageCoreCommand, InsertSectionBreakEvenPage,
                         u"Rich Edit\\InsertSectionBreakEvenPage.png")
OFFICE_INSERT_CORE_CLASS(TdxInsertSectionBreakContinuousCoreCommand, InsertSectionBreakContinuous, u"")
OFFICE_INSERT_CLASS(TdxInsertTextCommand, InsertText, InsertText, u"")
OFFICE_INSERT_CLASS(TdxOvertypeTextCommand, OvertypeText, OvertypeText, u"")
OFFICE_INSERT_CLASS(TdxInsertParagraphCommand, InsertParagraph, InsertParagraph, u"")
OFFICE_INSERT_CLASS(TdxInsertLineBreakCommand, InsertLineBreak, InsertLineBreak, u"")
OFFICE_INSERT_CLASS(TdxInsertNonBreakingSpaceCommand, InsertNonBreakingSpace, InsertNonBreakingSpace, u"")
OFFICE_INSERT_CLASS(TdxInsertEnDashCommand, InsertEnDash, InsertEnDash, u"")
OFFICE_INSERT_CLASS(TdxInsertEmDashCommand, InsertEmDash, InsertEmDash, u"")
OFFICE_INSERT_CLASS(TdxInsertCopyrightSymbolCommand, InsertCopyrightSymbol, InsertCopyrightSymbol, u"")
OFFICE_INSERT_CLASS(TdxInsertRegisteredTrademarkSymbolCommand, InsertRegisteredTrademarkSymbol,
                    InsertRegisteredTrademarkSymbol, u"")
OFFICE_INSERT_CLASS(TdxInsertTrademarkSymbolCommand, InsertTrademarkSymbol, InsertTrademarkSymbol, u"")
OFFICE_INSERT_CLASS(TdxInsertEllipsisCommand, InsertEllipsis, InsertEllipsis, u"")
OFFICE_INSERT_CLASS(TdxInsertTabCommand, InsertTab, InsertTab, u"")
OFFICE_INSERT_CLASS(TdxInsertPageBreakCommand, InsertPageBreak, InsertPageBreak,
                    u"Pages\\InsertPageBreak.png")
OFFICE_INSERT_CLASS(TdxInsertColumnBreakCommand, InsertColumnBreak, InsertColumnBreak,
                    u"Rich Edit\\InsertColumnBreak.png")
OFFICE_INSERT_CLASS(TdxInsertSectionBreakNextPageCommand, InsertSectionBreakNextPage,
                    InsertSectionBreakNextPage, u"Rich Edit\\InsertSectionBreakNextPage.png")
OFFICE_INSERT_CLASS(TdxInsertSectionBreakOddPageCommand, InsertSectionBreakOddPage, InsertSectionBreakOddPage,
                    u"Rich Edit\\InsertSectionBreakOddPage.png")
OFFICE_INSERT_CLASS(TdxInsertSectionBreakEvenPageCommand, InsertSectionBreakEvenPage,
                    InsertSectionBreakEvenPage, u"Rich Edit\\InsertSectionBreakEvenPage.png")
OFFICE_INSERT_CLASS(TdxInsertSectionBreakContinuousCommand, InsertSectionBreakContinuous,
                    InsertSectionBreakContinuous, u"")
OFFICE_INSERT_CLASS(TdxOpenHyperlinkAtCaretPositionCommand, None, OpenHyperlinkAtCaretPosition, u"")
OFFICE_INSERT_CLASS(TdxEnterKeyCommand, EnterKey, EnterKey, u"")
OFFICE_INSERT_CLASS(TdxToggleOvertypeCommand, ToggleOvertype, ToggleOvertype, u"")
OFFICE_INSERT_CLASS(TdxInsertBreakCommand, InsertBreak, InsertBreak, u"")
OFFICE_INSERT_CLASS(TdxInsertSymbolCoreCommand, None, InsertSymbol, u"")
OFFICE_INSERT_CLASS(TdxInsertSymbolCommand, None, InsertSymbol, u"")
#undef OFFICE_INSERT_CORE_CLASS
#undef OFFICE_INSERT_CLASS
