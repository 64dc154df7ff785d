#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/String.h"
#include "richedit/view/RichEditLayoutElements.h"

// Walks layout elements: a visitor calls Accept, the element calls back the operation of its
// kind, and the defaults descend into the children in a fixed order, which is the page
// painter's drawing order and the text collector's reading order.
class TdxRichEditLayoutVisitor {
 public:
  virtual ~TdxRichEditLayoutVisitor() = default;

  // Header, footer, then each page area.
  virtual void VisitPage(TdxRichEditLayoutPage& APage);
  virtual void VisitPageArea(TdxRichEditLayoutPageArea& AArea);
  // Rows, then tables, then line numbers.
  virtual void VisitColumn(TdxRichEditLayoutColumn& AColumn);
  virtual void VisitHeader(TdxRichEditLayoutHeader& AHeader);
  // Rows, then tables.
  virtual void VisitTextBox(TdxRichEditLayoutTextBox& ATextBox);
  virtual void VisitFloatingPicture(TdxRichEditLayoutFloatingPicture&) {}
  virtual void VisitFooter(TdxRichEditLayoutFooter& AFooter);
  virtual void VisitTable(TdxRichEditLayoutTable& ATable);
  virtual void VisitTableRow(TdxRichEditLayoutTableRow& ARow);
  // Rows, then nested tables.
  virtual void VisitTableCell(TdxRichEditLayoutTableCell& ACell);
  // The row's highlights, its numbering-list box, each box, the underlines, strikeouts, error
  // lines and bookmarks, then the editable-range and comment marks and hidden-text lines.
  virtual void VisitRow(TdxRichEditLayoutRow& ARow);
  // Field, editable-range and comment shading, then the highlights.
  virtual void VisitRowExtendedBoxes(TdxRichEditRowExtendedBoxes& ABoxes);
  virtual void VisitUnderlineBoxes(TdxRichEditUnderlineBoxCollection& ABoxes);
  virtual void VisitStrikeoutBoxes(TdxRichEditStrikeoutBoxCollection& ABoxes);
  virtual void VisitErrorBoxes(TdxRichEditErrorBoxCollection& ABoxes);
  virtual void VisitBookmarkBoxes(TdxRichEditBookmarkBoxCollection& ABoxes);
  virtual void VisitHighlightAreaBox(TdxRichEditHighlightAreaBox&) {}
  virtual void VisitFieldHighlightAreaBox(TdxRichEditFieldHighlightAreaBox&) {}
  virtual void VisitRangePermissionHighlightAreaBox(TdxRichEditRangePermissionHighlightAreaBox&) {}
  virtual void VisitCommentHighlightAreaBox(TdxRichEditCommentHighlightAreaBox&) {}
  virtual void VisitBookmarkStartBox(TdxRichEditBookmarkBox&) {}
  virtual void VisitBookmarkEndBox(TdxRichEditBookmarkBox&) {}
  virtual void VisitRangePermissionStartBox(TdxRichEditRangePermissionBox&) {}
  virtual void VisitRangePermissionEndBox(TdxRichEditRangePermissionBox&) {}
  virtual void VisitCommentStartBox(TdxRichEditCommentBox&) {}
  virtual void VisitCommentEndBox(TdxRichEditCommentBox&) {}
  virtual void VisitHiddenTextUnderlineBox(TdxRichEditHiddenTextUnderlineBox&) {}
  virtual void VisitPlainTextBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitSpecialTextBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitInlinePictureBox(TdxRichEditInlinePictureBox&) {}
  virtual void VisitSpaceBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitParagraphMarkBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitSectionBreakBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitLineBreakBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitPageBreakBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitColumnBreakBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitHyphenBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitTabSpaceBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitPageNumberBox(TdxRichEditPlainTextBox&) {}
  virtual void VisitNumberingListMarkBox(TdxRichEditNumberingListMarkBox&) {}
  // The separator, as a space or tab box.
  virtual void VisitNumberingListWithSeparatorBox(TdxRichEditNumberingListWithSeparatorBox& ABox);
  virtual void VisitUnderlineBox(TdxRichEditUnderlineBox&) {}
  virtual void VisitStrikeoutBox(TdxRichEditUnderlineBox&) {}
  virtual void VisitErrorBox(TdxRichEditUnderlineBox&) {}
  virtual void VisitLineNumberBox(TdxRichEditLineNumberBox&) {}
  // Accept on the element.
  virtual void Visit(TdxRichEditLayoutElementBase& AElement) { AElement.Accept(*this); }

 protected:
  template <typename TCollection>
  void VisitEach(TCollection& AItems) {
    for (const auto& item : AItems) Visit(*item);
  }
  // The page's background objects of the area's piece table, the area's columns, then the
  // page's objects of that piece table that the text wraps and those in front of it.
  void VisitPageAreaContent(TdxRichEditLayoutPageAreaBase& AArea);
  // The elements of AObjects that stand in APieceTable.
  void VisitFloatingObjects(TdxRichEditLayoutFloatingObjectCollection& AObjects,
                            TdxCustomPieceTable* APieceTable);
};

// The text of everything an element shows, in reading order: boxes, list numbers with their
// separators and line numbers.
class TdxRichEditTextCollectorVisitor : public TdxRichEditLayoutVisitor {
 public:
  const String& Text() const { return FText; }

  void VisitPlainTextBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitSpecialTextBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitSpaceBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitParagraphMarkBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitSectionBreakBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitLineBreakBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitPageBreakBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitColumnBreakBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitHyphenBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitTabSpaceBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitPageNumberBox(TdxRichEditPlainTextBox& ABox) override { FText += ABox.Text(); }
  void VisitNumberingListMarkBox(TdxRichEditNumberingListMarkBox& ABox) override { FText += ABox.Text(); }
  void VisitNumberingListWithSeparatorBox(TdxRichEditNumberingListWithSeparatorBox& ABox) override {
    FText += ABox.Text();
    TdxRichEditLayoutVisitor::VisitNumberingListWithSeparatorBox(ABox);
  }
  void VisitLineNumberBox(TdxRichEditLineNumberBox& ABox) override { FText += ABox.Text(); }

 private:
  String FText;
};

// Finds the innermost element that shows a log position of a piece table and that the
// comparison accepts. A later find replaces an earlier one, so a cell of a nested table wins
// over the cell that holds it.
class TdxRichEditLayoutElementSearcher : public TdxRichEditLayoutVisitor {
 public:
  using TComparison = std::function<bool(TdxRichEditLayoutElementBase&)>;
  TdxRichEditLayoutElementSearcher(int32_t APosition, TComparison AComparison,
                                   TdxCustomPieceTable* APieceTable)
      : FPosition(APosition), FComparison(std::move(AComparison)), FPieceTable(APieceTable) {}

  TdxRichEditLayoutElementBase* FoundElement() const { return FFoundElement; }

  void VisitPageArea(TdxRichEditLayoutPageArea& AArea) override;
  void VisitHeader(TdxRichEditLayoutHeader& AHeader) override;
  void VisitFooter(TdxRichEditLayoutFooter& AFooter) override;
  void VisitColumn(TdxRichEditLayoutColumn& AColumn) override;
  void VisitTable(TdxRichEditLayoutTable& ATable) override;
  void VisitTableRow(TdxRichEditLayoutTableRow& ARow) override;
  void VisitTableCell(TdxRichEditLayoutTableCell& ACell) override;
  void VisitRow(TdxRichEditLayoutRow& ARow) override;
  // A text box is searched only when it shows the piece table searched.
  void VisitTextBox(TdxRichEditLayoutTextBox& ATextBox) override;
  void VisitPlainTextBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitSpecialTextBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitInlinePictureBox(TdxRichEditInlinePictureBox& ABox) override { TryRecord(ABox); }
  void VisitSpaceBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitParagraphMarkBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitSectionBreakBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitLineBreakBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitPageBreakBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitColumnBreakBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitHyphenBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitTabSpaceBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitPageNumberBox(TdxRichEditPlainTextBox& ABox) override { TryRecord(ABox); }
  void VisitUnderlineBox(TdxRichEditUnderlineBox& ABox) override { TryRecord(ABox); }
  void VisitStrikeoutBox(TdxRichEditUnderlineBox& ABox) override { TryRecord(ABox); }
  void VisitHighlightAreaBox(TdxRichEditHighlightAreaBox& ABox) override { TryRecord(ABox); }
  void VisitFieldHighlightAreaBox(TdxRichEditFieldHighlightAreaBox& ABox) override { TryRecord(ABox); }
  void VisitRangePermissionHighlightAreaBox(TdxRichEditRangePermissionHighlightAreaBox& ABox) override {
    TryRecord(ABox);
  }
  void VisitCommentHighlightAreaBox(TdxRichEditCommentHighlightAreaBox& ABox) override { TryRecord(ABox); }
  void VisitHiddenTextUnderlineBox(TdxRichEditHiddenTextUnderlineBox& ABox) override { TryRecord(ABox); }

 private:
  // True when the comparison accepts the element (then it is recorded when it shows the position).
  template <typename T>
  bool TryRecord(T& AElement) {
    if (!FComparison(AElement)) return false;
    Record(AElement, AElement);
    return true;
  }
  void Record(TdxRichEditLayoutElementBase& AElement, IdxRichEditRangedLayoutElement& ARanged);

  int32_t FPosition;
  TComparison FComparison;
  TdxCustomPieceTable* FPieceTable;  // not owned
  TdxRichEditLayoutElementBase* FFoundElement = nullptr;
};
