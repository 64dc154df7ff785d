/*
 * Chooses a pointer shape from a hit test result. CalculateNonTextCursor tries its candidates in a
 * fixed order and the first match wins, while CalculateTextCursor separates selected text from
 * text that can take a caret. Both read the same selection layout builder, held by reference,
 * which must outlive the calculator. The two static helpers depend only on their arguments.
 */
#include "richedit/view/MouseCursorCalculator.h"

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/view/EnhancedSelectionManager.h"
#include "richedit/view/SelectionLayoutBuilder.h"

TdxRichEditCursor TdxMouseCursorCalculator::CalculateNonTextCursor(
    const TdxRichEditHitTestResult& AHitTest) const {
  // Brings the selection layout up to date before its hot zones are searched.
  FSelection.Update();
  // A hot zone ends the search even when editing is off: the result is then the default arrow, and
  // a comment or object beneath it is not considered.
  if (const TdxHotZone* zone =
          FSelection.SelectionLayout().CalculateHotZone(AHitTest.LogicalPoint(), FScaleFactor, FDpi))
    return FEditable ? zone->Cursor() : TdxRichEditCursor::Default;
  const TdxRichEditCursor comment = CommentCursor(AHitTest, FSelection.PieceTable());
  if (comment != TdxRichEditCursor::Default) return comment;
  if (AHitTest.FloatingObjectBox() && FEditable) return TdxRichEditCursor::SizeAll;
  return TdxRichEditCursor::Default;
}

TdxRichEditCursor TdxMouseCursorCalculator::CommentCursor(const TdxRichEditHitTestResult& AHitTest,
                                                          const TdxCustomPieceTable* APieceTable) {
  const TdxEnhancedSelectionManager manager(APieceTable);
  // The button is asked about first, so the hand wins wherever both tests would succeed.
  if (manager.ShouldSelectCommentMoreButton(AHitTest)) return TdxRichEditCursor::Hand;
  if (manager.ShouldSelectComment(AHitTest)) return TdxRichEditCursor::IBeam;
  return TdxRichEditCursor::Default;
}

TdxRichEditCursor TdxMouseCursorCalculator::CalculateTextCursor(
    const TdxRichEditHitTestResult& AHitTest) const {
  if (!AHitTest.Box()) return TdxRichEditCursor::Default;
  if (AHitTest.Character()) {
    const TdxDocumentModelPosition first = AHitTest.Character()->GetFirstPosition(AHitTest.PieceTable());
    // A character without a valid position cannot be looked up in the selection, so it gets the
    // I-beam like unselected text.
    if (first.IsValidPosition() && FSelection.HitTest(first.LogPosition())) return TdxRichEditCursor::Default;
  }
  return IBeamOver(AHitTest);
}

TdxRichEditCursor TdxMouseCursorCalculator::IBeamOver(const TdxRichEditHitTestResult& AHitTest) {
  // The character is preferred to its box as the finer hit. With neither, or with a run that is
  // not a text run, the upright I-beam results.
  const TdxBox* under =
      AHitTest.Character() ? static_cast<const TdxBox*>(AHitTest.Character()) : AHitTest.Box();
  auto* run = under ? dynamic_cast<TdxTextRunBase*>(under->GetRun(AHitTest.PieceTable())) : nullptr;
  return run && run->FontItalic() ? TdxRichEditCursor::IBeamItalic : TdxRichEditCursor::IBeam;
}
