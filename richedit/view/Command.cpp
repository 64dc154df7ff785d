#include "richedit/view/Command.h"

#include <map>

#include "platform/core/Exceptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/RichEditView.h"

namespace {

std::map<uint16_t, TdxCommandClass>& CommandClasses() {
  static std::map<uint16_t, TdxCommandClass> classes;
  return classes;
}

// The class of a command that registered none: no identifier, no texts.
const TdxCommandClass& AnonymousCommandClass() {
  static const TdxCommandClass anonymous;
  return anonymous;
}

// The start of a paragraph, and its end (start plus length).
int32_t CommandParagraphStart(const TdxSimplePieceTable& APieceTable, int32_t AIndex) {
  return APieceTable.Paragraphs()->GetItem(AIndex)->LogPosition();
}

int32_t CommandParagraphEnd(const TdxSimplePieceTable& APieceTable, int32_t AIndex) {
  const auto* paragraph = APieceTable.Paragraphs()->GetItem(AIndex);
  return paragraph->LogPosition() + paragraph->Length();
}

TdxSelection* CommandSelection(TdxDocumentModel* AModel) {
  return AModel ? dynamic_cast<TdxSelection*>(AModel->Selection()) : nullptr;
}

}  // namespace

// The class registry

void TdxCommandClassRegistry::Register(const TdxCommandClass& AClass) {
  if (AClass.Id == TdxRichEditCommandIdNone)
    throw platform::ArgumentException(u"A command class needs an identifier to be registered");
  CommandClasses()[static_cast<uint16_t>(AClass.Id)] = AClass;
}

void TdxCommandClassRegistry::Unregister(TdxRichEditCommandId AId) {
  CommandClasses().erase(static_cast<uint16_t>(AId));
}

const TdxCommandClass* TdxCommandClassRegistry::Find(TdxRichEditCommandId AId) {
  const auto& classes = CommandClasses();
  const auto found = classes.find(static_cast<uint16_t>(AId));
  return found == classes.end() ? nullptr : &found->second;
}

std::unique_ptr<TdxControlCommand> TdxCommandClassRegistry::CreateCommand(TdxRichEditCommandId AId,
                                                                          IdxRichEditControl* AControl) {
  const TdxCommandClass* commandClass = Find(AId);
  if (commandClass == nullptr || !commandClass->Create) return nullptr;
  return commandClass->Create(AControl);
}

// TdxControlCommand

void TdxControlCommand::Execute() {
  if (FRichEditControl) FRichEditControl->FlushPendingTextInput();
  TdxCommand::Execute();
}

// TdxCommand

void TdxCommand::Execute() {
  // The state is shared: it goes when its last holder lets it go, on every way out.
  const IdxCommandUIStatePtr state = CreateDefaultCommandUIState();
  UpdateUIState(*state);
  if (state->Visible() && state->Enabled()) ForceExecute(*state);
}

bool TdxCommand::CanExecute() {
  const IdxCommandUIStatePtr state = CreateDefaultCommandUIState();
  UpdateUIState(*state);
  return state->Visible() && state->Enabled();
}

IdxCommandUIStatePtr TdxCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultCommandUIState>();
}

void TdxCommand::UpdateUIState(IdxCommandUIState& AState) {
  UpdateUIStateCore(AState);
  if (FHideDisabled && !AState.Enabled()) AState.SetVisible(false);
}

const TdxCommandClass& TdxCommand::CommandClass() const { return AnonymousCommandClass(); }

String TdxCommand::GetMenuCaption() const {
  const TdxCommandClass& commandClass = CommandClass();
  if (!commandClass.GetMenuCaption) throw platform::AbstractException();
  return commandClass.GetMenuCaption();
}

String TdxCommand::GetDescription() const {
  const TdxCommandClass& commandClass = CommandClass();
  if (!commandClass.GetDescription) throw platform::AbstractException();
  return commandClass.GetDescription();
}

// TdxRichEditCommand: accessors

IdxInnerControl* TdxRichEditCommand::GetInnerControl() const {
  return RichEditControl() ? RichEditControl()->GetInnerControl() : nullptr;
}

TdxDocumentModel* TdxRichEditCommand::GetDocumentModel() const {
  IdxInnerControl* inner = GetInnerControl();
  return inner ? inner->DocumentModel() : nullptr;
}

TdxPieceTable* TdxRichEditCommand::GetActivePieceTable() const {
  TdxDocumentModel* model = GetDocumentModel();
  return model ? static_cast<TdxPieceTable*>(model->ActivePieceTable()) : nullptr;
}

TdxRichEditViewType TdxRichEditCommand::GetActiveViewType() const {
  IdxInnerControl* inner = GetInnerControl();
  return inner ? inner->ActiveViewType() : TdxRichEditViewType::PrintLayout;
}

void TdxRichEditCommand::CheckExecutedAtUIThread() const {
  IdxInnerControl* inner = GetInnerControl();
  if (TdxRichEditView* view = inner ? inner->ActiveView() : nullptr) view->CheckExecutedAtUIThread();
}

// TdxRichEditCommand: enabling rules

bool TdxRichEditCommand::IsContentEditable() const {
  IdxInnerControl* inner = GetInnerControl();
  return inner != nullptr && inner->IsEditable();
}

bool TdxRichEditCommand::CanEditSelection() const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  return pieceTable != nullptr && pieceTable->CanEditSelection();
}

bool TdxRichEditCommand::CanEditTable(const TdxTable& ATable) const {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr || !model->IsDocumentProtectionEnabled()) return true;
  const int32_t first = ATable.StartParagraphIndex();
  const int32_t last = ATable.EndParagraphIndex();
  if (first < 0 || last < 0) return true;  // a table without paragraphs holds nothing to protect
  const TdxPieceTable& pieceTable = *ATable.PieceTable();
  return pieceTable.CanEditRange(CommandParagraphStart(pieceTable, first),
                                 CommandParagraphEnd(pieceTable, last) - 1);
}

void TdxRichEditCommand::ApplyDocumentCapabilityToUIState(IdxCommandUIState& AState,
                                                          TdxDocumentCapability AOption, bool AAllowed) {
  AState.SetEnabled(AAllowed && AOption != TdxDocumentCapability::Disabled &&
                    AOption != TdxDocumentCapability::Hidden);
  AState.SetVisible(AOption != TdxDocumentCapability::Hidden);
}

void TdxRichEditCommand::ApplyCommandRestrictionOnEditableControl(IdxCommandUIState& AState,
                                                                  TdxDocumentCapability AOption) const {
  ApplyDocumentCapabilityToUIState(AState, AOption, IsContentEditable());
}

void TdxRichEditCommand::ApplyCommandRestrictionAndCondition(IdxCommandUIState& AState,
                                                             TdxDocumentCapability AOption,
                                                             bool AAdditionalCondition) const {
  ApplyCommandRestrictionOnEditableControl(AState, AOption);
  AState.SetEnabled(AState.Enabled() && AAdditionalCondition);
}

void TdxRichEditCommand::ApplyCommandRestrictionOnReadOnlyControl(IdxCommandUIState& AState) const {
  if (RichEditControl() == nullptr || RichEditControl()->ReadOnly()) AState.SetEnabled(false);
}

void TdxRichEditCommand::ApplyDocumentProtectionToSelectedCharacters(IdxCommandUIState& AState) const {
  if (AState.Enabled()) AState.SetEnabled(CanEditSelection());
}

void TdxRichEditCommand::ApplyDocumentProtectionToSelectedParagraphs(IdxCommandUIState& AState) const {
  TdxDocumentModel* model = GetDocumentModel();
  if (!AState.Enabled() || model == nullptr || !model->IsDocumentProtectionEnabled()) return;
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const std::vector<std::unique_ptr<TdxSelectionItem>> items = ExtendSelectionToParagraphs();
  std::vector<const TdxSelectionItem*> view;
  view.reserve(items.size());
  for (const auto& item : items) view.push_back(item.get());
  AState.SetEnabled(pieceTable != nullptr && pieceTable->CanEditSelectionItems(view));
}

void TdxRichEditCommand::ApplyDocumentProtectionToSelectedSections(IdxCommandUIState& AState) const {
  TdxDocumentModel* model = GetDocumentModel();
  if (!AState.Enabled() || model == nullptr || !model->IsDocumentProtectionEnabled()) return;
  const auto* mainPieceTable = static_cast<const TdxPieceTable*>(model->MainPieceTable());
  if (const std::unique_ptr<TdxSelectionItem> sections = ExtendSelectionToSections()) {
    AState.SetEnabled(mainPieceTable->CanEditRange(sections->NormalizedStart(), sections->NormalizedEnd()));
    return;
  }
  const TdxSelection* selection = CommandSelection(model);
  if (selection == nullptr) {
    AState.SetEnabled(false);
    return;
  }
  // No section holds the selection (a note's text): its own story's permissions decide.
  const TdxSelectionItem* first = selection->First();
  const auto* story = static_cast<const TdxPieceTable*>(first->PieceTable());
  AState.SetEnabled(story != nullptr &&
                    story->CanEditRange(first->NormalizedStart(), first->NormalizedEnd()));
}

void TdxRichEditCommand::ApplyDocumentProtectionToTable(IdxCommandUIState& AState,
                                                        const TdxTable& ATable) const {
  if (AState.Enabled()) AState.SetEnabled(CanEditTable(ATable));
}

// TdxRichEditCommand: widening the selection

std::unique_ptr<TdxSelectionItem> TdxRichEditCommand::ExtendSelectionItemToParagraphs(
    const TdxSelectionItem& AItem) {
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(AItem.PieceTable());
  auto result = std::make_unique<TdxSelectionItem>(pieceTable);
  const int32_t startIndex = pieceTable->FindParagraphIndex(AItem.NormalizedStart());
  int32_t endIndex = pieceTable->FindParagraphIndex(AItem.NormalizedEnd());
  // A selection that ends where a paragraph starts does not take that paragraph.
  if (endIndex != startIndex && AItem.NormalizedEnd() == CommandParagraphStart(*pieceTable, endIndex))
    --endIndex;
  int32_t end = CommandParagraphEnd(*pieceTable, endIndex);
  if (endIndex == pieceTable->Paragraphs()->Count() - 1) --end;  // the final mark stays out
  result->SetStart(CommandParagraphStart(*pieceTable, startIndex));
  result->SetEnd(end);
  return result;
}

std::vector<std::unique_ptr<TdxSelectionItem>> TdxRichEditCommand::ExtendSelectionToParagraphs() const {
  std::vector<std::unique_ptr<TdxSelectionItem>> result;
  const TdxSelection* selection = CommandSelection(GetDocumentModel());
  if (selection == nullptr) return result;
  result.reserve(static_cast<size_t>(selection->ItemCount()));
  for (int32_t i = 0; i < selection->ItemCount(); ++i)
    result.push_back(ExtendSelectionItemToParagraphs(*selection->Items(i)));
  return result;
}

std::unique_ptr<TdxSelectionItem> TdxRichEditCommand::ExtendSelectionToSections() const {
  TdxDocumentModel* model = GetDocumentModel();
  const TdxSelection* selection = CommandSelection(model);
  if (selection == nullptr || selection->PieceTable() == nullptr) return nullptr;
  // A header's, a footer's or a text box's positions are no positions of the main text: they
  // belong to the section that shows the header, or to the box's anchor's.
  const auto& story = *static_cast<const TdxSimplePieceTable*>(selection->PieceTable());
  const int32_t first = model->FindSectionIndexInStory(story, selection->NormalizedStart());
  const int32_t last = model->FindSectionIndexInStory(story, selection->NormalizedEnd());
  if (first < 0 || last < 0) return nullptr;
  TdxSimplePieceTable* main = model->MainPieceTable();
  auto result = std::make_unique<TdxSelectionItem>(main);
  result->SetStart(CommandParagraphStart(*main, model->Sections()->Items(first)->FirstParagraphIndex()));
  result->SetEnd(CommandParagraphEnd(*main, model->Sections()->Items(last)->LastParagraphIndex()));
  return result;
}
