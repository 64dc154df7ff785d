#include "richedit/commands/IndentCommands.h"

#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/ListCommands.h"
#include "richedit/commands/ParagraphFormattingCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"

bool TdxChangeIndentCommand::GetSelectedParagraphRange(int32_t& AStart, int32_t& AEnd) const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxSelection* selection = DocumentSelection();
  if (pieceTable == nullptr || selection == nullptr) return false;
  const int32_t start = selection->NormalizedStart();
  int32_t end = selection->NormalizedEnd();
  // A selection that ends at a paragraph's start does not reach into that paragraph.
  if (selection->Length() > 0 && end > 0) --end;
  AStart = pieceTable->FindParagraphIndex(start);
  AEnd = pieceTable->FindParagraphIndex(end);
  if (AStart < 0 || AEnd < 0) return false;
  if (AEnd < AStart) AEnd = AStart;
  return true;
}

bool TdxChangeIndentCommand::AllSelectedParagraphsInList() const {
  int32_t start = 0, end = 0;
  if (!GetSelectedParagraphRange(start, end)) return false;
  TdxParagraphCollection& paragraphs = *GetActivePieceTable()->Paragraphs();
  for (int32_t i = start; i <= end; ++i)
    if (!paragraphs.GetItem(i)->IsInList()) return false;
  return true;
}

bool TdxChangeIndentCommand::IsFirstParagraphInList() const {
  int32_t start = 0, end = 0;
  if (!GetSelectedParagraphRange(start, end)) return false;
  TdxParagraphCollection& paragraphs = *GetActivePieceTable()->Paragraphs();
  const int32_t list = paragraphs.GetItem(start)->GetNumberingListIndex();
  for (int32_t i = start - 1; i >= 0; --i) {
    const TdxParagraph* before = paragraphs.GetItem(i);
    if (before->IsInList() && before->GetNumberingListIndex() == list) return false;
  }
  return true;
}

bool TdxChangeIndentCommand::SelectionBeginFirstRowStartPos() const {
  const TdxSelection* selection = DocumentSelection();
  int32_t start = 0, end = 0;
  if (selection == nullptr || selection->Length() != 0 || !GetSelectedParagraphRange(start, end))
    return false;
  return selection->NormalizedStart() == GetActivePieceTable()->Paragraphs()->GetItem(start)->LogPosition();
}

void TdxChangeIndentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->ParagraphFormatting());
  else
    AState.SetEnabled(IsEditable());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

void TdxChangeIndentCommand::ExecuteCore() {
  if (AllSelectedParagraphsInList())
    ChangeListIndent();
  else
    ChangeParagraphLeftIndent();
}

void TdxChangeIndentCommand::ChangeListIndent() {
  if (IsFirstParagraphInList())
    ChangeNumerationParagraphIndent();
  else
    ChangeNumerationLevel();
}

template <typename TCommand>
void TdxChangeIndentCommand::RunTarget(bool AForce) {
  TCommand command(RichEditControl());
  command.SetCommandSourceType(CommandSourceType());
  if (!AForce) {
    command.Execute();
    return;
  }
  const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.ForceExecute(*state);
}

void TdxIncrementIndentCommand::ChangeNumerationParagraphIndent() {
  RunTarget<TdxIncrementNumerationParagraphIndentCommand>(false);
}

void TdxIncrementIndentCommand::ChangeNumerationLevel() {
  RunTarget<TdxIncrementNumerationFromParagraphCommand>(false);
}

void TdxIncrementIndentCommand::ChangeParagraphLeftIndent() {
  RunTarget<TdxIncrementParagraphLeftIndentCommand>(false);
}

void TdxDecrementIndentCommand::ChangeNumerationParagraphIndent() {
  RunTarget<TdxDecrementNumerationParagraphIndentCommand>(true);
}

void TdxDecrementIndentCommand::ChangeNumerationLevel() {
  RunTarget<TdxDecrementNumerationFromParagraphCommand>(true);
}

void TdxDecrementIndentCommand::ChangeParagraphLeftIndent() {
  RunTarget<TdxDecrementParagraphLeftIndentCommand>(true);
}

void TdxIncrementIndentByTheTabCommand::ChangeParagraphLeftIndent() {
  RunTarget<TdxIncrementParagraphIndentCommand>(false);
}

void TdxDecrementIndentByTheTabCommand::ChangeParagraphLeftIndent() {
  RunTarget<TdxDecrementParagraphIndentCommand>(true);
}

const TdxCommandClass& TdxIncrementIndentCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxIncrementIndentCommand>(
      TdxRichEditCommandId::IncreaseIndent, &sdxRichEditCommandIncrementIndentMenuCaption,
      &sdxRichEditCommandIncrementIndentDescription, u"Format\\IndentIncrease.png");
  return info;
}

const TdxCommandClass& TdxDecrementIndentCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxDecrementIndentCommand>(
      TdxRichEditCommandId::DecreaseIndent, &sdxRichEditCommandDecrementIndentMenuCaption,
      &sdxRichEditCommandDecrementIndentDescription, u"Format\\IndentDecrease.png");
  return info;
}

void RegisterIndentCommands() {
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                       TdxIncrementIndentCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                       TdxDecrementIndentCommand::ClassInfo());
}
