/*
 * Applies compound property changes to a floating object's anchor run and moves that run to
 * another log position. A move is checked first and then made inside one update and one history
 * transaction: the run at the target is split if needed, the history item moves the anchor, the
 * layout is reset, and the runs left side by side at the old place are joined if they can be. The
 * order matters, because splitting, moving and joining each shift run indexes.
 */
#include "richedit/model/formatting/FloatingObjectModifiers.h"

#include <algorithm>
#include <typeinfo>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/DocumentHistory.h"

void TdxFloatingObjectRunOutlineWidthAndColorModifier::ModifyFloatingObjectRun(
    TdxFloatingObjectAnchorRun* ARun, int32_t ARunIndex) {
  TdxFloatingObjectRunOutlineWidthModifier::ModifyFloatingObjectRun(ARun, ARunIndex);
  TdxShape* shape = ARun->Shape();
  // Both values are fully transparent: an outline given a width must become visible.
  if (shape->OutlineColor() == 0x00000000u || shape->OutlineColor() == 0x00FFFFFFu)
    shape->SetOutlineColor(0xFF000000u);
}

void TdxFloatingObjectRunIsBehindDocTextWrapTypeNoneModifier::ModifyFloatingObjectRun(
    TdxFloatingObjectAnchorRun* ARun, int32_t) {
  ARun->FloatingObjectProperties()->SetIsBehindDoc(NewValue());
  ARun->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
}

// Anchor moves

std::unique_ptr<TdxFloatingObjectAnchorRunMovedHistoryItem>
TdxFloatingObjectAnchorMover::CreateAnchorMovedHistoryItem(int32_t ALogPosition) {
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(FRun->PieceTable());
  if (ALogPosition == pieceTable->GetRunLogPosition(FRun)) return nullptr;
  auto item = std::make_unique<TdxFloatingObjectAnchorRunMovedHistoryItem>(pieceTable);
  const int32_t targetParagraph = pieceTable->FindParagraphIndex(ALogPosition);
  int32_t targetRun = -1;
  const int32_t runStart = pieceTable->FindRunStartLogPosition(
      pieceTable->Paragraphs()->GetItem(targetParagraph), ALogPosition, targetRun);
  // A position inside a run needs a run boundary there: for a run starting at 10 and position 14,
  // the run is split after 4 characters and the right half, one index further, becomes the target.
  if (ALogPosition > runStart) {
    pieceTable->SplitTextRun(targetParagraph, targetRun, ALogPosition - runStart);
    ++targetRun;
  }
  // The source is found after the split, which may have shifted it.
  const int32_t sourceRun = FRun->GetRunIndex();
  item->SetRunIndex(sourceRun);
  item->SetParagraphIndex(FRun->Paragraph()->Index());
  // The target index is counted while the anchor still stands at its old place.
  item->SetNewRunIndex(targetRun);
  item->SetNewParagraphIndex(targetParagraph);
  return item;
}

// Works on the collection as it is after the move. An anchor taken from index 2 of four runs to
// the front leaves its old neighbours at 2 and 3; one taken from index 1 to the end leaves them at
// 0 and 1.
void TdxFloatingObjectAnchorMover::JoinRunsAtOldAnchor(
    const TdxFloatingObjectAnchorRunMovedHistoryItem& AItem) {
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(FRun->PieceTable());
  // The two runs that stood either side of the old place; when the anchor went in front of them
  // they shifted by one.
  const int32_t second = AItem.FinalRunIndex() < AItem.RunIndex() ? AItem.RunIndex() + 1 : AItem.RunIndex();
  const int32_t first = second - 1;
  const TdxTextRunCollection& runs = *pieceTable->Runs();
  if (first < 0 || second >= runs.Count()) return;
  const TdxTextRunBase* left = runs.GetItem(first);
  const TdxTextRunBase* right = runs.GetItem(second);
  if (left->Paragraph() != right->Paragraph()) return;
  // The exact type is compared, so a run of a class derived from TdxTextRun is not joined.
  if (typeid(*left) != typeid(TdxTextRun) || typeid(*right) != typeid(TdxTextRun)) return;
  if (left->EndIndex() + 1 != right->StartIndex() || !left->CanJoinWith(right)) return;
  pieceTable->JoinTextRuns(left->Paragraph()->Index(), first);
}

bool TdxFloatingObjectAnchorMover::TryMoveAnchor(int32_t ALogPosition) {
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(FRun->PieceTable());
  if (ALogPosition < 0 || ALogPosition > pieceTable->DocumentEndLogPosition()) return false;
  const int32_t anchorPosition = pieceTable->GetRunLogPosition(FRun);
  // Just behind the anchor is where it already stands.
  if (ALogPosition == anchorPosition || ALogPosition == anchorPosition + 1) return false;
  int32_t runIndex = -1;
  pieceTable->FindRunStartLogPosition(
      pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(ALogPosition)), ALogPosition,
      runIndex);
  if (runIndex < 0 || dynamic_cast<TdxFieldResultEndRun*>(pieceTable->Runs()->GetItem(runIndex)))
    return false;
  TdxCustomDocumentModel* model = pieceTable->DocumentModel();
  model->RunInUpdate([&] {
    TdxHistoryTransaction::Run(model->History(), [&] {
      // Not null here, since the anchor's own position was refused above.
      std::unique_ptr<TdxFloatingObjectAnchorRunMovedHistoryItem> item =
          CreateAnchorMovedHistoryItem(ALogPosition);
      // The range covers both places and one run more, up to the last run: a move between 3 and 7,
      // in either direction, gives 3 to 8.
      const int32_t from = std::min(item->RunIndex(), item->NewRunIndex());
      const int32_t to =
          std::min(std::max(item->RunIndex(), item->NewRunIndex()) + 1, pieceTable->Runs()->Count() - 1);
      TdxFloatingObjectAnchorRunMovedHistoryItem* executed = item.get();
      model->AddAndExecuteHistoryItem(std::move(item));
      pieceTable->ApplyChangesCore(
          {TdxDocumentModelChangeAction::Redraw, TdxDocumentModelChangeAction::ResetPrimaryLayout}, from, to);
      // Joined after the range is used, because a join removes a run that the range counted, and
      // inside the transaction so that one undo takes back both.
      JoinRunsAtOldAnchor(*executed);
    });
  });
  return true;
}
