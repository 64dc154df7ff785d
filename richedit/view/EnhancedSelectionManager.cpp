/*
 * Answers what a mouse hit would select by testing the hit's piece table first, then its comment
 * details or its position beside the row.
 */
#include "richedit/view/EnhancedSelectionManager.h"

#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Row.h"

bool TdxEnhancedSelectionManager::IsValid(const TdxRichEditHitTestResult& AResult) const {
  return AResult.PieceTable() == FPieceTable && AResult.IsValid(TdxLayoutDetailsLevel::Page);
}

bool TdxEnhancedSelectionManager::ShouldSelectComment(const TdxRichEditHitTestResult& AResult) const {
  return IsValid(AResult) && AResult.CommentViewInfo() != nullptr;
}

bool TdxEnhancedSelectionManager::ShouldSelectCommentMoreButton(
    const TdxRichEditHitTestResult& AResult) const {
  return IsValid(AResult) && AResult.CommentLocation() == TdxCommentLocationType::CommentMoreButton;
}

bool TdxEnhancedSelectionManager::ShouldSelectEntireRow(const TdxRichEditHitTestResult& AResult) const {
  // A hit without a row answers no, which also protects the bounds read below.
  if (AResult.PieceTable() != FPieceTable || !AResult.Row()) return false;
  if ((AResult.Accuracy() & TdxHitTestAccuracyFlags::ExactCharacter) != 0) return false;
  // Strictly left: with the row starting at 100, 99 selects it and 100 does not.
  return AResult.LogicalPoint().X < AResult.Row()->Bounds().Left;
}
