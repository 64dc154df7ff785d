/*
 * Copies the marks that delimit a field to the copy manager's target position and inserts new
 * marks through undoable history items. The two code marks share one Copy, which leaves the choice
 * of mark to the virtual InsertFieldRun, while the result end mark has its own Copy because its
 * formatting takes another route. Both insert first, then format the new run, and report it to the
 * copy manager last.
 */
#include "richedit/model/document/FieldRuns.h"

#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

// A mark is one character and is never split.
std::unique_ptr<TdxTextRunBase> TdxFieldCodeStartRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

std::unique_ptr<TdxTextRunBase> TdxFieldCodeEndRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

std::unique_ptr<TdxTextRunBase> TdxFieldResultEndRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

// Copies

TdxTextRunBase* TdxFieldCodeRunBase::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  TdxSimplePieceTable* target = ACopyManager.TargetPieceTable();
  const int32_t runIndex = InsertFieldRun(target, ACopyManager.TargetPosition());
  TdxTextRunBase* run = target->Runs()->GetItem(runIndex);
  run->CharacterProperties()->CopyFrom(CharacterProperties()->Info());
  // The style index belongs to the source model, so the style is copied to the target model and
  // the index it has there is used.
  if (TdxCharacterStyle* style = CharacterStyle())
    run->SetCharacterStyleIndex(style->Copy(ACopyManager.TargetModel()));
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

int32_t TdxFieldCodeStartRun::InsertFieldRun(TdxSimplePieceTable* APieceTable,
                                             const TdxDocumentModelPosition& APos) {
  return APieceTable->InsertFieldCodeStartRunCore(APos.ParagraphIndex(), APos.LogPosition(), false);
}

int32_t TdxFieldCodeEndRun::InsertFieldRun(TdxSimplePieceTable* APieceTable,
                                           const TdxDocumentModelPosition& APos) {
  return APieceTable->InsertFieldCodeEndRunCore(APos.ParagraphIndex(), APos.LogPosition(), false);
}

TdxTextRunBase* TdxFieldResultEndRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  TdxSimplePieceTable* target = ACopyManager.TargetPieceTable();
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  const int32_t runIndex =
      target->InsertFieldResultEndRunCore(position.ParagraphIndex(), position.LogPosition(), false);
  TdxTextRunBase* run = target->Runs()->GetItem(runIndex);
  CopyFormattingCore(ACopyManager.TargetModel(), run);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

void TdxFieldResultEndRun::Measure(TdxBoxInfo&, IdxObjectMeasurer&) {
  TdxRichEditExceptions::RaiseInternalError();
}

template <typename TItem>
void TdxFieldMarkRunInserter<TItem>::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t,
                                                   bool AForceVisible) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  auto item = std::make_unique<TItem>(pieceTable);
  item->SetForceVisible(AForceVisible);
  item->SetRunIndex(ARunIndex);
  // The mark is the last character of the buffer: with 42 characters the run starts at 41. Text
  // appended after the mark and before this call would make the run point at the wrong character.
  item->SetStartIndex(pieceTable->TextBuffer().Length() - 1);
  item->SetParagraphIndex(AParagraph->Index());
  // The item must be filled in by now, as its CreateRun builds the run from the stored start
  // index. The history takes ownership, leaving the local pointer empty.
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

// PerformInsert is defined only in this source file, so each mark kind needs its instantiation
// here to link elsewhere.
template class TdxFieldMarkRunInserter<TdxFieldCodeStartRunInsertedHistoryItem>;
template class TdxFieldMarkRunInserter<TdxFieldCodeEndRunInsertedHistoryItem>;
template class TdxFieldMarkRunInserter<TdxFieldResultEndRunInsertedHistoryItem>;
