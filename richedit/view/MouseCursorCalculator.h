#pragma once

#include "richedit/layout/SelectionLayout.h"

class TdxCustomPieceTable;
class TdxRichEditHitTestResult;
class TdxSelectionLayoutBuilder;

// The pointer's shape over what a hit test found: a selected object's handles, floating objects
// and text. The shapes over table borders, whole rows, cells and columns come from the
// selection rules of tables, which are still to come.
class TdxMouseCursorCalculator {
 public:
  // AScaleFactor and ADpi are the view's zoom and the screen resolution the handles are tested at.
  TdxMouseCursorCalculator(TdxSelectionLayoutBuilder& ASelection, float AScaleFactor, float ADpi)
      : FSelection(ASelection), FScaleFactor(AScaleFactor), FDpi(ADpi) {}

  // A read-only control shows no handles' shapes and does not offer to move objects.
  bool Editable() const { return FEditable; }
  void SetEditable(bool AValue) { FEditable = AValue; }

  // Over a selected object's handle its shape (the default arrow when not editable); the hand
  // over a comment's "more" button and the I-beam over the rest of a comment; over a floating
  // object the move shape when editable; otherwise the default arrow.
  TdxRichEditCursor CalculateNonTextCursor(const TdxRichEditHitTestResult& AHitTest) const;
  // The default arrow when nothing was hit or the pointer rests on selected text, ready to drag
  // it; else the I-beam, slanted over italic text.
  TdxRichEditCursor CalculateTextCursor(const TdxRichEditHitTestResult& AHitTest) const;
  // The hand over the "more" button of a comment of APieceTable, the I-beam over the rest of it;
  // the default arrow elsewhere. Read-only or not: a comment's text can always be read.
  static TdxRichEditCursor CommentCursor(const TdxRichEditHitTestResult& AHitTest,
                                         const TdxCustomPieceTable* APieceTable);
  // The I-beam over the character or box hit, slanted when its run is italic.
  static TdxRichEditCursor IBeamOver(const TdxRichEditHitTestResult& AHitTest);

 private:
  TdxSelectionLayoutBuilder& FSelection;
  float FScaleFactor;
  float FDpi;
  bool FEditable = true;
};
