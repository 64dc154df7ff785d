#pragma once

class TdxCustomPieceTable;
class TdxRichEditHitTestResult;

// The questions the mouse asks of a hit before it decides what a press selects and which shape
// the pointer takes: a comment or its "more" button beside the page, the selection bar left of a
// row. Made for one piece table and one question; a hit in another piece table answers no.
class TdxEnhancedSelectionManager {
 public:
  explicit TdxEnhancedSelectionManager(const TdxCustomPieceTable* APieceTable) : FPieceTable(APieceTable) {}

  const TdxCustomPieceTable* PieceTable() const { return FPieceTable; }

  // The hit reached a comment.
  bool ShouldSelectComment(const TdxRichEditHitTestResult& AResult) const;
  // The hit lies on a comment's "more" button.
  bool ShouldSelectCommentMoreButton(const TdxRichEditHitTestResult& AResult) const;
  // The selection bar: not on a character, left of the row hit.
  bool ShouldSelectEntireRow(const TdxRichEditHitTestResult& AResult) const;

 private:
  bool IsValid(const TdxRichEditHitTestResult& AResult) const;

  const TdxCustomPieceTable* FPieceTable;  // not owned
};
