#include "richedit/commands/CaretMovementCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/ResourceStrings.h"

namespace {

template <typename TCommand>
const TdxCommandClass& MovementClass(TdxRichEditCommandId AId, const platform::ResourceString& ACaption,
                                     const platform::ResourceString& ADescription) {
  static const TdxCommandClass info = MakeCommandClass<TCommand>(AId, &ACaption, &ADescription);
  return info;
}

// A paragraph's first position the navigation reaches.
int32_t FirstVisiblePosition(const TdxPieceTable& APieceTable, int32_t AParagraphIndex, bool APrevious) {
  const TdxParagraph* paragraph = APieceTable.Paragraphs()->GetItem(AParagraphIndex);
  const TdxVisibleTextFilterBase* filter = APieceTable.NavigationVisibleTextFilter();
  if (!filter || filter->IsRunVisible(paragraph->FirstRunIndex())) return paragraph->LogPosition();
  int32_t runIndex = filter->GetNextVisibleRunIndex(paragraph->FirstRunIndex());
  if (APrevious && runIndex > paragraph->LastRunIndex())
    runIndex = filter->GetPrevVisibleRunIndex(paragraph->FirstRunIndex());
  runIndex = std::clamp(runIndex, 0, APieceTable.Runs()->Count() - 1);
  return TdxDocumentModelPosition::FromRunStart(const_cast<TdxPieceTable*>(&APieceTable), runIndex)
      .LogPosition();
}

}  // namespace

// Characters

int32_t TdxPreviousCharacterCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  const TdxSelection* selection = DocumentSelection();
  if (!ExtendsSelection() && selection->Length() > 0) return APosition.LogPosition();
  if (APosition.LogPosition() <= 0) return APosition.LogPosition();
  const TdxVisibleTextFilterBase* filter = PieceTable()->NavigationVisibleTextFilter();
  int32_t result = filter ? filter->GetPrevVisibleLogPosition(APosition, true) : APosition.LogPosition() - 1;
  if (result < 0) return APosition.LogPosition();
  if (IsInsideSurrogatePair(*PieceTable(), result)) --result;
  return result;
}

void TdxExtendPreviousCharacterCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection,
                                                                      int32_t ALogPosition) {
  ASelection.UpdateTableSelectionEnd(ALogPosition);
}

int32_t TdxNextCharacterCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  const TdxSelection* selection = DocumentSelection();
  if (!ExtendsSelection() && selection->Length() > 0) return APosition.LogPosition();
  const int32_t limit = ExtendsSelection() ? DocumentEnd() + 1 : DocumentEnd();
  if (APosition.LogPosition() >= limit) return APosition.LogPosition();
  const TdxVisibleTextFilterBase* filter = PieceTable()->NavigationVisibleTextFilter();
  int32_t result = filter ? filter->GetNextVisibleLogPosition(APosition, true) : APosition.LogPosition() + 1;
  if (IsInsideSurrogatePair(*PieceTable(), result)) ++result;
  return std::min(result, limit);
}

void TdxExtendNextCharacterCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection,
                                                                  int32_t ALogPosition) {
  ASelection.UpdateTableSelectionEnd(ALogPosition);
}

// Words

int32_t TdxPreviousWordCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  if (!ExtendsSelection() && DocumentSelection()->Length() > 0) return APosition.LogPosition();
  TdxVisibleWordsIterator iterator(PieceTable());
  return iterator.MoveBack(APosition).LogPosition();
}

void TdxExtendPreviousWordCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection,
                                                                 int32_t ALogPosition) {
  ASelection.UpdateTableSelectionEnd(ALogPosition);
}

int32_t TdxNextWordCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  if (!ExtendsSelection() && DocumentSelection()->Length() > 0) return APosition.LogPosition();
  if (APosition.LogPosition() >= DocumentEnd()) return APosition.LogPosition();
  TdxVisibleWordsIterator iterator(PieceTable());
  return iterator.MoveForward(APosition).LogPosition();
}

void TdxExtendNextWordCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) {
  ASelection.UpdateTableSelectionEnd(ALogPosition);
}

// Paragraphs

int32_t TdxPreviousParagraphCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  TdxPieceTable& pieceTable = *PieceTable();
  const int32_t logPosition = std::min(APosition.LogPosition(), DocumentEnd());
  const int32_t index = pieceTable.FindParagraphIndex(logPosition);
  const int32_t first = FirstVisiblePosition(pieceTable, index, true);
  if (logPosition != pieceTable.Paragraphs()->GetItem(index)->LogPosition() && first != logPosition &&
      first < logPosition)
    return first;
  if (index > 0) return FirstVisiblePosition(pieceTable, index - 1, true);
  return FirstVisiblePosition(pieceTable, 0, true);
}

int32_t TdxNextParagraphCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  TdxPieceTable& pieceTable = *PieceTable();
  const int32_t index = pieceTable.FindParagraphIndex(std::min(APosition.LogPosition(), DocumentEnd()));
  if (index + 1 < pieceTable.Paragraphs()->Count()) return FirstVisiblePosition(pieceTable, index + 1, false);
  return DocumentEnd();
}

int32_t TdxExtendNextParagraphCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  TdxPieceTable& pieceTable = *PieceTable();
  const int32_t index = pieceTable.FindParagraphIndex(std::min(APosition.LogPosition(), DocumentEnd()));
  if (index + 1 < pieceTable.Paragraphs()->Count()) return FirstVisiblePosition(pieceTable, index + 1, false);
  return DocumentEnd() + 1;
}

// Document

void TdxExtendEndOfDocumentCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection,
                                                                  int32_t ALogPosition) {
  ASelection.UpdateTableSelectionStart(ALogPosition);
  ASelection.UpdateTableSelectionEnd(ALogPosition);
}

void TdxSelectAllCommand::ChangeSelection(TdxSelection& ASelection) {
  ASelection.ClearMultiSelection();
  ASelection.SetStartCell(0);
  ASelection.SetStart(0);
  ASelection.SetEnd(DocumentEnd() + 1);
  ASelection.UpdateTableSelectionEnd(DocumentEnd() + 1);
}

void TdxDeselectAllCommand::ChangeSelection(TdxSelection& ASelection) {
  ASelection.ClearMultiSelection();
  ASelection.SetStart(0);
  ASelection.SetEnd(0);
}

// Setting one position

void TdxSimpleSetSelectionCommand::ExecuteCore() {
  TdxSelection* selection = DocumentSelection();
  if (!selection || !FPosition) return;
  TdxDocumentModel* model = GetDocumentModel();
  model->BeginUpdate();
  platform::TryFinally(
      [this, selection] {
        selection->SetStart(FPosition->LogPosition());
        selection->SetEnd(FPosition->LogPosition());
      },
      [model] { model->EndUpdate(); });
}

void TdxSimpleSetSelectionCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(true);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

// Selecting the field at the caret

void TdxSelectFieldNextPrevToCaretCommand::UpdateUIState(IdxCommandUIState& AState) {
  const TdxSelection* selection = DocumentSelection();
  if (!selection || selection->Length() > 0) {
    AState.SetEnabled(false);
    return;
  }
  const TdxDocumentModelPosition position = GetFieldPosition(*selection);
  const TdxRunBase* run = PieceTable()->Runs()->GetItem(position.RunIndex());
  AState.SetEnabled(dynamic_cast<const TdxFieldCodeRunBase*>(run) != nullptr ||
                    dynamic_cast<const TdxFieldResultEndRun*>(run) != nullptr);
}

void TdxSelectFieldNextPrevToCaretCommand::ChangeSelection(TdxSelection& ASelection) {
  TdxPieceTable& pieceTable = *PieceTable();
  const TdxDocumentModelPosition position = GetFieldPosition(ASelection);
  const TdxField* field = pieceTable.FindFieldByRunIndex(position.RunIndex());
  if (!field) return;
  const int32_t start =
      TdxDocumentModelPosition::FromRunStart(&pieceTable, field->FirstRunIndex()).LogPosition();
  const int32_t end = TdxDocumentModelPosition::FromRunEnd(&pieceTable, field->LastRunIndex()).LogPosition();
  const bool emptyResult = !field->IsCodeView() && field->Result().Start() + 1 >= field->Result().End();
  if (emptyResult) {
    const TdxVisibleTextFilterBase* filter = pieceTable.NavigationVisibleTextFilter();
    const int32_t before = filter ? filter->GetPrevVisibleLogPosition(start, false) : start - 1;
    const int32_t after = filter ? filter->GetNextVisibleLogPosition(end, false) : end + 1;
    const bool beforeInside = before >= 0;
    const bool afterInside = after <= DocumentEnd();
    if (!beforeInside && !afterInside) return;
    ASelection.SetStart(std::max(before, 0));
    ASelection.SetEnd(std::min(after, DocumentEnd()));
    return;
  }
  ASelection.SetStart(start);
  ASelection.SetEnd(end);
}

TdxDocumentModelPosition TdxSelectFieldNextToCaretCommand::GetFieldPosition(
    const TdxSelection& ASelection) const {
  return ModelPosition(std::min(ASelection.NormalizedEnd(), DocumentEnd()));
}

TdxDocumentModelPosition TdxSelectFieldPrevToCaretCommand::GetFieldPosition(
    const TdxSelection& ASelection) const {
  const int32_t start = ASelection.NormalizedStart();
  return ModelPosition(start > 0 ? std::min(start - 1, DocumentEnd()) : 0);
}

// The class values

#define OFFICE_MOVEMENT_CLASS(AClass, AId, AStem)                                                   \
  const TdxCommandClass& AClass::ClassInfo() {                                                      \
    return MovementClass<AClass>(TdxRichEditCommandId::AId, sdxRichEditCommand##AStem##MenuCaption, \
                                 sdxRichEditCommand##AStem##Description);                           \
  }

OFFICE_MOVEMENT_CLASS(TdxPreviousCharacterCommand, PreviousCharacter, MoveBackward)
OFFICE_MOVEMENT_CLASS(TdxExtendPreviousCharacterCommand, ExtendPreviousCharacter, MoveBackward)
OFFICE_MOVEMENT_CLASS(TdxNextCharacterCommand, NextCharacter, MoveForward)
OFFICE_MOVEMENT_CLASS(TdxExtendNextCharacterCommand, ExtendNextCharacter, MoveForward)
OFFICE_MOVEMENT_CLASS(TdxPreviousWordCommand, PreviousWord, MovePreviousWord)
OFFICE_MOVEMENT_CLASS(TdxExtendPreviousWordCommand, ExtendPreviousWord, MovePreviousWord)
OFFICE_MOVEMENT_CLASS(TdxNextWordCommand, NextWord, MoveNextWord)
OFFICE_MOVEMENT_CLASS(TdxExtendNextWordCommand, ExtendNextWord, MoveNextWord)
OFFICE_MOVEMENT_CLASS(TdxPreviousParagraphCommand, PreviousParagraph, MovePreviousParagraph)
OFFICE_MOVEMENT_CLASS(TdxExtendPreviousParagraphCommand, ExtendPreviousParagraph, MovePreviousParagraph)
OFFICE_MOVEMENT_CLASS(TdxNextParagraphCommand, NextParagraph, MoveNextParagraph)
OFFICE_MOVEMENT_CLASS(TdxExtendNextParagraphCommand, ExtendNextParagraph, MoveNextParagraph)
OFFICE_MOVEMENT_CLASS(TdxStartOfDocumentCommand, StartOfDocument, MoveToBeginOfDocument)
OFFICE_MOVEMENT_CLASS(TdxExtendStartOfDocumentCommand, ExtendStartOfDocument, MoveToBeginOfDocument)
OFFICE_MOVEMENT_CLASS(TdxEndOfDocumentCommand, EndOfDocument, MoveToEndOfDocument)
OFFICE_MOVEMENT_CLASS(TdxExtendEndOfDocumentCommand, ExtendEndOfDocument, MoveToEndOfDocument)
OFFICE_MOVEMENT_CLASS(TdxDeselectAllCommand, DeselectAll, DeselectAll)
OFFICE_MOVEMENT_CLASS(TdxSelectFieldNextToCaretCommand, None, SelectFieldNextToCaret)
OFFICE_MOVEMENT_CLASS(TdxSelectFieldPrevToCaretCommand, None, SelectFieldPrevToCaret)
#undef OFFICE_MOVEMENT_CLASS

const TdxCommandClass& TdxSelectAllCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxSelectAllCommand>(
      TdxRichEditCommandId::SelectAll, &sdxRichEditCommandSelectAllMenuCaption,
      &sdxRichEditCommandSelectAllDescription, u"Actions\\SelectAll2.png");
  return info;
}

const TdxCommandClass& TdxShrinkSelectionToStartCommand::ClassInfo() {
  static const TdxCommandClass info = [] {
    TdxCommandClass result =
        MakeCommandClass<TdxShrinkSelectionToStartCommand>(TdxRichEditCommandId::None, nullptr, nullptr);
    result.GetMenuCaption = [] { return String(); };
    result.GetDescription = [] { return String(); };
    return result;
  }();
  return info;
}

const TdxCommandClass& TdxSimpleSetSelectionCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxSimpleSetSelectionCommand>(
      TdxRichEditCommandId::None, &sdxRichEditExceptionThrowInternalException,
      &sdxRichEditExceptionThrowInternalException);
  return info;
}
