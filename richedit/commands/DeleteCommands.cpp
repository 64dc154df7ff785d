#include "richedit/commands/DeleteCommands.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CaretMovementCommands.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/ParagraphFormattingCommands.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/CaretPosition.h"

namespace {

template <typename TCommand>
TdxCommandClass DeleteClass(TdxRichEditCommandId AId, const platform::ResourceString& ACaption,
                            const platform::ResourceString& ADescription) {
  return MakeCommandClass<TCommand>(AId, &ACaption, &ADescription);
}

}  // namespace

// TdxDeleteCommandBase

bool TdxDeleteCommandBase::CanChangePosition(const TdxDocumentModelPosition&) const {
  return IsEditable() && CanEditSelection();
}

void TdxDeleteCommandBase::PerformModifyModel() {
  TdxDocumentModel* model = GetDocumentModel();
  model->BeginUpdate();
  platform::TryFinally([this] { DeleteContentCore(); }, [model] { model->EndUpdate(); });
  EnforceFormattingCompleteForVisibleArea();
}

void TdxDeleteCommandBase::DeleteContent(int32_t ALogPosition, int32_t ALength,
                                         bool ADocumentLastParagraphSelected) {
  DeleteRange(ALogPosition, ALength, false, ADocumentLastParagraphSelected);
}

void TdxDeleteCommandBase::DeleteRange(int32_t ALogPosition, int32_t ALength, bool ABackward,
                                       bool ADocumentLastParagraphSelected) {
  TdxPieceTable* pieceTable = PieceTable();
  if (ABackward)
    pieceTable->DeleteBackContent(ALogPosition, ALength, ADocumentLastParagraphSelected);
  else
    pieceTable->DeleteContent(ALogPosition, ALength, ADocumentLastParagraphSelected);
  TdxSelection* selection = DocumentSelection();
  selection->SetStart(ALogPosition);
  selection->SetEnd(ALogPosition);
}

int32_t TdxDeleteCommandBase::CharacterLengthAt(int32_t ALogPosition) const {
  return IsInsideSurrogatePair(*PieceTable(), ALogPosition + 1) ? 2 : 1;
}

int32_t TdxDeleteCommandBase::CharacterLengthBefore(int32_t ALogPosition) const {
  return ALogPosition >= 2 && IsInsideSurrogatePair(*PieceTable(), ALogPosition - 1) ? 2 : 1;
}

void TdxDeleteCommandBase::FinishDeletion() {
  TdxSelection* selection = DocumentSelection();
  selection->ClearMultiSelection();
  TdxPieceTable* pieceTable = PieceTable();
  const int32_t runIndex =
      ModelPosition(std::clamp(selection->NormalizedStart(), 0, DocumentEnd())).RunIndex();
  pieceTable->ApplyChangesCore(
      TdxDocumentModelChangeActions{TdxDocumentModelChangeAction::ValidateSelectionInterval}, runIndex,
      runIndex);
}

// The Delete key

void TdxDeleteCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const TdxSelection* selection = DocumentSelection();
  bool enabled = IsEditable() && selection != nullptr;
  if (enabled) {
    if (selection->ItemCount() == 1 && selection->Length() == 0)
      enabled = PieceTable()->CanEditRangeLength(selection->NormalizedStart(), 1);
    else
      enabled = CanEditSelection();
  }
  AState.SetEnabled(enabled);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxDeleteCoreCommand::DeleteContentCore() {
  TdxSelection* selection = DocumentSelection();
  const TdxSelectionRangeCollection ranges = selection->GetSortedSelectionCollection();
  if (!ValidateSelectionRanges(ranges)) return;
  TdxPieceTable* pieceTable = PieceTable();
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    const int32_t start = range->Start;
    int32_t length = std::max(std::abs(range->Length), 1);
    if (range->Length == 0) length = CharacterLengthAt(start);
    const int32_t documentEnd = DocumentEnd();
    const bool reset =
        (start == 0 && start + length == documentEnd + 1) || (range->Length == 0 && pieceTable->IsEmpty());
    bool lastParagraph = false;
    if (start + length > documentEnd) {
      length = documentEnd - start;
      lastParagraph = true;
    }
    if (length > 0) DeleteContent(start, length, lastParagraph);
    if (reset) {
      // Everything went: what is left is one empty paragraph in the defaults.
      TdxTextRunBase* lastRun = pieceTable->Runs()->Last();
      lastRun->SetCharacterStyleIndex(0);
      lastRun->CharacterProperties()->ResetAllUse();
      TdxParagraph* paragraph = pieceTable->Paragraphs()->Last();
      paragraph->SetParagraphStyleIndex(0);
      paragraph->ParagraphProperties()->ResetAllUse();
      paragraph->SetOwnTabs(TdxTabFormattingInfo());
      if (paragraph->IsInList()) pieceTable->RemoveNumberingFromParagraph(*paragraph);
    }
  }
  FinishDeletion();
}

// BackSpace

void TdxDeleteBackCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const TdxSelection* selection = DocumentSelection();
  bool enabled = IsEditable() && selection != nullptr;
  if (enabled) {
    if (selection->ItemCount() == 1 && selection->Length() == 0) {
      const int32_t from = std::max(selection->NormalizedStart() - 1, 0);
      enabled = PieceTable()->CanEditRangeLength(from, 1);
    } else {
      enabled = CanEditSelection();
    }
  }
  AState.SetEnabled(enabled);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

bool TdxDeleteBackCoreCommand::IsCaretAtListParagraphStart(int32_t ALogPosition) const {
  const TdxParagraph* paragraph =
      PieceTable()->Paragraphs()->GetItem(PieceTable()->FindParagraphIndex(ALogPosition));
  return paragraph->IsInList() && paragraph->LogPosition() == ALogPosition;
}

void TdxDeleteBackCoreCommand::DeleteContentCore() {
  TdxSelection* selection = DocumentSelection();
  const TdxSelectionRangeCollection ranges = selection->GetSortedSelectionCollection();
  if (!ValidateSelectionRanges(ranges)) return;
  TdxPieceTable* pieceTable = PieceTable();
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    const int32_t start = range->Start;
    int32_t length = std::abs(range->Length);
    bool lastParagraph = false;
    if (start + length > DocumentEnd()) {
      length = DocumentEnd() - start;
      lastParagraph = true;
    }
    if (length > 0) {
      DeleteRange(start, length, true, lastParagraph);
      continue;
    }
    if (range->Length != 0) continue;
    TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(start));
    if (start > 0) {
      if (IsCaretAtListParagraphStart(start)) {
        pieceTable->RemoveNumberingFromParagraph(*paragraph);
      } else {
        const int32_t characterLength = CharacterLengthBefore(start);
        DeleteRange(start - characterLength, characterLength, /*ABackward=*/false,
                    /*ADocumentLastParagraphSelected=*/false);
      }
    } else if (paragraph->IsInList()) {
      pieceTable->RemoveNumberingFromParagraph(*paragraph);
    }
  }
  FinishDeletion();
}

// Words

void TdxDeleteWordCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(IsEditable() && DocumentSelection() != nullptr && CanEditSelection());
  AState.SetVisible(true);
  AState.SetChecked(false);
}

int32_t TdxDeleteWordCoreCommand::TryCalculateSelectionEndAssumingSelectionStartAtTheEndOfWord(
    int32_t AStart) const {
  TdxPieceTable* pieceTable = PieceTable();
  const int32_t documentEnd = DocumentEnd();
  if (AStart <= 0 || AStart >= documentEnd) return -1;
  const String text = pieceTable->GetPlainText(0, documentEnd);
  const auto isWord = [](Char AChar) { return TdxWordsDocumentModelIterator::IsNotNonWordsSymbols(AChar); };
  const auto at = [&text](int32_t APosition) { return text[static_cast<size_t>(APosition)]; };
  int32_t position = AStart;
  if (isWord(at(position)) && isWord(at(position - 1))) {
    while (position < documentEnd && isWord(at(position))) ++position;
    return position;
  }
  if (TdxWordsDocumentModelIterator::IsSpace(at(position)) && isWord(at(position - 1))) {
    while (position < documentEnd && TdxWordsDocumentModelIterator::IsSpace(at(position))) ++position;
    while (position < documentEnd && isWord(at(position))) ++position;
    return position;
  }
  return -1;
}

void TdxDeleteWordCoreCommand::DeleteContentCore() {
  const int32_t start = DocumentSelection()->NormalizedStart();
  int32_t end = TryCalculateSelectionEndAssumingSelectionStartAtTheEndOfWord(start);
  if (end < 0) {
    TdxWordsDocumentModelIterator iterator(PieceTable());
    end = iterator.MoveForward(ModelPosition(start)).LogPosition();
  }
  end = std::min(end, DocumentEnd());
  if (end > start && IsEditable() && PieceTable()->CanEditRange(start, end))
    DeleteContent(start, end - start, false);
}

void TdxDeleteWordBackCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(IsEditable() && DocumentSelection() != nullptr && CanEditSelection());
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxDeleteWordBackCoreCommand::DeleteContentCore() {
  const int32_t start = std::min(DocumentSelection()->NormalizedStart(), DocumentEnd());
  TdxWordsDocumentModelIterator iterator(PieceTable());
  const int32_t previous = iterator.MoveBack(ModelPosition(start)).LogPosition();
  if (start > previous && IsEditable() && PieceTable()->CanEditRange(previous, start))
    DeleteContent(previous, start - previous, false);
}

// Deleting a selection

TdxDeleteNonEmptySelectionCommand::TdxDeleteNonEmptySelectionCommand(IdxRichEditControl* AControl)
    : TdxDeleteCoreCommand(AControl) {}

TdxDeleteNonEmptySelectionCommand::~TdxDeleteNonEmptySelectionCommand() = default;

void TdxDeleteNonEmptySelectionCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const TdxSelection* selection = DocumentSelection();
  AState.SetEnabled(IsEditable() && selection != nullptr && selection->Length() > 0);
  AState.SetVisible(true);
  AState.SetChecked(false);
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxDeleteNonEmptySelectionCommand::BeforeUpdate() {
  GetDocumentModel()->BeginUpdate();
  TdxDeleteCoreCommand::BeforeUpdate();
  FInitialInputPosition.reset();
  if (FRestoreInputPositionFormatting)
    if (TdxCaretPosition* caret = CaretPosition())
      FInitialInputPosition =
          caret->CreateInputPosition(std::min(DocumentSelection()->NormalizedStart() + 1, DocumentEnd()));
}

void TdxDeleteNonEmptySelectionCommand::AfterUpdate() {
  TdxDeleteCoreCommand::AfterUpdate();
  GetDocumentModel()->EndUpdate();
  if (FRestoreInputPositionFormatting && FInitialInputPosition)
    if (TdxInputPosition* position = GetInputPosition()) position->CopyFormattingFrom(*FInitialInputPosition);
}

void TdxDeleteNonEmptySelectionCommand::DeleteContent(int32_t ALogPosition, int32_t ALength,
                                                      bool ADocumentLastParagraphSelected) {
  DeleteRange(ALogPosition, ALength, FSelectedTable != nullptr, ADocumentLastParagraphSelected);
}

void TdxDeleteNonEmptySelectionCommandKeepSingleImage::ExecuteCore() {
  const TdxSelection* selection = DocumentSelection();
  if (selection != nullptr && selection->Length() == 1 && selection->IsInlinePictureSelected()) {
    TdxShrinkSelectionToStartCommand shrink(RichEditControl());
    const IdxCommandUIStatePtr state = shrink.CreateDefaultCommandUIState();
    shrink.UpdateUIState(*state);
    if (state->Enabled()) shrink.ExecuteCore();
    return;
  }
  TdxDeleteNonEmptySelectionCommand::ExecuteCore();
}

void TdxDeleteSelectionKeepLastParagraphCommand::DeleteContent(int32_t ALogPosition, int32_t ALength,
                                                               bool ADocumentLastParagraphSelected) {
  TdxPieceTable* pieceTable = PieceTable();
  int32_t length = ALength;
  if (length > 0) {
    const TdxParagraph* paragraph =
        pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(ALogPosition + length - 1));
    const int32_t paragraphEnd = paragraph->LogPosition() + paragraph->Length() - 1;
    if (ALogPosition + length == paragraphEnd + 1 && !paragraph->IsInCell() &&
        (!ADocumentLastParagraphSelected || pieceTable->Paragraphs()->Last()->Length() > 1))
      length = std::max(length - 1, 0);
  }
  if (length > 0)
    TdxDeleteNonEmptySelectionCommand::DeleteContent(ALogPosition, length, ADocumentLastParagraphSelected);
}

// BackSpace key

void TdxBackSpaceKeyCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
  AState.SetChecked(false);
}

bool TdxBackSpaceKeyCommand::IsCaretAtTableCellBoundary() const {
  const TdxSelection* selection = DocumentSelection();
  if (selection == nullptr || selection->Length() > 0) return false;
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const int32_t position = std::min(selection->NormalizedStart(), pieceTable->DocumentEndLogPosition());
  const TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(position));
  const TdxTableCell* cell = paragraph->GetCell();
  if (cell && paragraph->LogPosition() == position && paragraph->Index() == cell->StartParagraphIndex())
    return true;
  const TdxParagraph* before =
      pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(std::max(position - 1, 0)));
  return before->GetCell() != cell;
}

bool TdxBackSpaceKeyCommand::IsCaretAtIndentedParagraphStart() const {
  TdxDecrementParagraphIndentCommand indent(RichEditControl());
  if (!indent.SelectionBeginFirstRowStartPos()) return false;
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(
      pieceTable->FindParagraphIndex(DocumentSelection()->NormalizedStart()));
  if (paragraph->IsInList()) return false;
  const TdxParagraphFormattingInfo& merged = paragraph->MergedParagraphFormatting();
  return merged.LeftIndent() != 0 || merged.FirstLineIndent() != 0;
}

void TdxBackSpaceKeyCommand::ExecuteCore() {
  // At the start of an indented paragraph the key takes the indent back instead of joining the
  // paragraph with the one before.
  if (IsCaretAtIndentedParagraphStart()) {
    TdxDecrementParagraphIndentCommand indent(RichEditControl());
    indent.SetCommandSourceType(CommandSourceType());
    const IdxCommandUIStatePtr state = indent.CreateDefaultCommandUIState();
    indent.ForceExecute(*state);
    return;
  }
  if (IsCaretAtTableCellBoundary()) return;
  TdxDeleteBackCommand command(RichEditControl());
  command.SetCommandSourceType(CommandSourceType());
  const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.ForceExecute(*state);
}

// The class values

#define OFFICE_DELETE_CLASS(AClass, AId, AStem)                                                \
  const TdxCommandClass& AClass::ClassInfo() {                                                 \
    static const TdxCommandClass info =                                                        \
        DeleteClass<AClass>(TdxRichEditCommandId::AId, sdxRichEditCommand##AStem##MenuCaption, \
                            sdxRichEditCommand##AStem##Description);                           \
    return info;                                                                               \
  }

OFFICE_DELETE_CLASS(TdxDeleteCoreCommand, None, Delete)
OFFICE_DELETE_CLASS(TdxDeleteBackCoreCommand, None, DeleteBackCore)
OFFICE_DELETE_CLASS(TdxDeleteWordCoreCommand, None, DeleteWordCore)
OFFICE_DELETE_CLASS(TdxDeleteWordBackCoreCommand, None, DeleteWordBackCore)
OFFICE_DELETE_CLASS(TdxDeleteNonEmptySelectionCommand, None, Delete)
OFFICE_DELETE_CLASS(TdxDeleteNonEmptySelectionCommandKeepSingleImage, None, Delete)
OFFICE_DELETE_CLASS(TdxDeleteSelectionKeepLastParagraphCommand, None, Delete)
OFFICE_DELETE_CLASS(TdxDeleteCommand, Delete, Delete)
OFFICE_DELETE_CLASS(TdxDeleteBackCommand, None, DeleteBack)
OFFICE_DELETE_CLASS(TdxDeleteWordCommand, DeleteWord, DeleteWord)
OFFICE_DELETE_CLASS(TdxDeleteWordBackCommand, DeleteWordBack, DeleteWordBack)
OFFICE_DELETE_CLASS(TdxBackSpaceKeyCommand, BackSpaceKey, BackSpaceKey)
#undef OFFICE_DELETE_CLASS
