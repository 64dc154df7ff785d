#include "richedit/view/RichEditLayoutVisitor.h"

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/UnderlineBox.h"

void TdxRichEditLayoutVisitor::VisitPage(TdxRichEditLayoutPage& APage) {
  if (TdxRichEditLayoutHeader* header = APage.Header()) VisitHeader(*header);
  if (TdxRichEditLayoutFooter* footer = APage.Footer()) VisitFooter(*footer);
  for (const auto& area : APage.PageAreas()) VisitPageArea(*area);
}

void TdxRichEditLayoutVisitor::VisitPageAreaContent(TdxRichEditLayoutPageAreaBase& AArea) {
  TdxRichEditLayoutPage* page = AArea.GetParentByType<TdxRichEditLayoutPage>();
  TdxCustomPieceTable* pieceTable = AArea.GetPieceTable();
  if (page) VisitFloatingObjects(page->BackgroundFloatingObjects(), pieceTable);
  for (const auto& column : AArea.Columns()) VisitColumn(*column);
  if (!page) return;
  VisitFloatingObjects(page->FloatingObjects(), pieceTable);
  VisitFloatingObjects(page->ForegroundFloatingObjects(), pieceTable);
}

void TdxRichEditLayoutVisitor::VisitFloatingObjects(TdxRichEditLayoutFloatingObjectCollection& AObjects,
                                                    TdxCustomPieceTable* APieceTable) {
  for (const auto& object : AObjects)
    if (object->AnchorPieceTable() == APieceTable) Visit(*object);
}

void TdxRichEditLayoutVisitor::VisitTextBox(TdxRichEditLayoutTextBox& ATextBox) {
  VisitEach(ATextBox.Rows());
  VisitEach(ATextBox.Tables());
}

void TdxRichEditLayoutVisitor::VisitPageArea(TdxRichEditLayoutPageArea& AArea) {
  VisitPageAreaContent(AArea);
}

void TdxRichEditLayoutVisitor::VisitHeader(TdxRichEditLayoutHeader& AHeader) {
  VisitPageAreaContent(AHeader);
}

void TdxRichEditLayoutVisitor::VisitFooter(TdxRichEditLayoutFooter& AFooter) {
  VisitPageAreaContent(AFooter);
}

void TdxRichEditLayoutVisitor::VisitColumn(TdxRichEditLayoutColumn& AColumn) {
  VisitEach(AColumn.Rows());
  VisitEach(AColumn.Tables());
  VisitEach(AColumn.LineNumbers());
}

void TdxRichEditLayoutVisitor::VisitTable(TdxRichEditLayoutTable& ATable) { VisitEach(ATable.TableRows()); }

void TdxRichEditLayoutVisitor::VisitTableRow(TdxRichEditLayoutTableRow& ARow) {
  VisitEach(ARow.TableCells());
}

void TdxRichEditLayoutVisitor::VisitTableCell(TdxRichEditLayoutTableCell& ACell) {
  VisitEach(ACell.Rows());
  VisitEach(ACell.NestedTables());
}

void TdxRichEditLayoutVisitor::VisitRow(TdxRichEditLayoutRow& ARow) {
  TdxRichEditRowExtendedBoxes& extended = ARow.ExtendedBoxes();
  VisitRowExtendedBoxes(extended);
  if (TdxRichEditNumberingListMarkBox* list = ARow.NumberingListBox()) Visit(*list);
  VisitEach(ARow.Boxes());
  VisitUnderlineBoxes(extended.Underlines());
  VisitStrikeoutBoxes(extended.Strikeouts());
  VisitErrorBoxes(extended.Errors());
  VisitBookmarkBoxes(extended.BookmarkBoxes());
  VisitEach(extended.RangePermissionBoxes());
  VisitEach(extended.CommentBoxes());
  VisitEach(extended.HiddenTextUnderlineBoxes());
}

void TdxRichEditLayoutVisitor::VisitRowExtendedBoxes(TdxRichEditRowExtendedBoxes& ABoxes) {
  VisitEach(ABoxes.FieldHighlightAreas());
  VisitEach(ABoxes.RangePermissionHighlightAreas());
  VisitEach(ABoxes.CommentHighlightAreas());
  VisitEach(ABoxes.HighlightAreas());
}

void TdxRichEditLayoutVisitor::VisitBookmarkBoxes(TdxRichEditBookmarkBoxCollection& ABoxes) {
  VisitEach(ABoxes);
}

void TdxRichEditLayoutVisitor::VisitUnderlineBoxes(TdxRichEditUnderlineBoxCollection& ABoxes) {
  VisitEach(ABoxes);
}

void TdxRichEditLayoutVisitor::VisitStrikeoutBoxes(TdxRichEditStrikeoutBoxCollection& ABoxes) {
  VisitEach(ABoxes);
}

void TdxRichEditLayoutVisitor::VisitErrorBoxes(TdxRichEditErrorBoxCollection& ABoxes) { VisitEach(ABoxes); }

void TdxRichEditLayoutVisitor::VisitNumberingListWithSeparatorBox(
    TdxRichEditNumberingListWithSeparatorBox& ABox) {
  if (TdxRichEditPlainTextBox* separator = ABox.Separator()) Visit(*separator);
}

// The element search

void TdxRichEditLayoutElementSearcher::Record(TdxRichEditLayoutElementBase& AElement,
                                              IdxRichEditRangedLayoutElement& ARanged) {
  if (ARanged.Range().Contains(FPosition) && AElement.NearestPieceTable() == FPieceTable)
    FFoundElement = &AElement;
}

void TdxRichEditLayoutElementSearcher::VisitPageArea(TdxRichEditLayoutPageArea& AArea) {
  if (FComparison(AArea) && AArea.GetPieceTable() == FPieceTable)
    Record(AArea, AArea);
  else
    TdxRichEditLayoutVisitor::VisitPageArea(AArea);
}

void TdxRichEditLayoutElementSearcher::VisitHeader(TdxRichEditLayoutHeader& AHeader) {
  if (FComparison(AHeader) && AHeader.GetPieceTable() == FPieceTable)
    Record(AHeader, AHeader);
  else
    TdxRichEditLayoutVisitor::VisitHeader(AHeader);
}

void TdxRichEditLayoutElementSearcher::VisitFooter(TdxRichEditLayoutFooter& AFooter) {
  if (FComparison(AFooter) && AFooter.GetPieceTable() == FPieceTable)
    Record(AFooter, AFooter);
  else
    TdxRichEditLayoutVisitor::VisitFooter(AFooter);
}

void TdxRichEditLayoutElementSearcher::VisitColumn(TdxRichEditLayoutColumn& AColumn) {
  if (!TryRecord(AColumn)) TdxRichEditLayoutVisitor::VisitColumn(AColumn);
}

void TdxRichEditLayoutElementSearcher::VisitTable(TdxRichEditLayoutTable& ATable) {
  if (!TryRecord(ATable)) TdxRichEditLayoutVisitor::VisitTable(ATable);
}

void TdxRichEditLayoutElementSearcher::VisitTableRow(TdxRichEditLayoutTableRow& ARow) {
  if (!TryRecord(ARow)) TdxRichEditLayoutVisitor::VisitTableRow(ARow);
}

void TdxRichEditLayoutElementSearcher::VisitTableCell(TdxRichEditLayoutTableCell& ACell) {
  // A cell that holds tables is searched on: a cell of a nested table found there replaces it.
  if (TryRecord(ACell) && ACell.NestedTables().Empty()) return;
  TdxRichEditLayoutVisitor::VisitTableCell(ACell);
}

void TdxRichEditLayoutElementSearcher::VisitRow(TdxRichEditLayoutRow& ARow) {
  if (!TryRecord(ARow)) TdxRichEditLayoutVisitor::VisitRow(ARow);
}

void TdxRichEditLayoutElementSearcher::VisitTextBox(TdxRichEditLayoutTextBox& ATextBox) {
  if (ATextBox.GetPieceTable() == FPieceTable) TdxRichEditLayoutVisitor::VisitTextBox(ATextBox);
}
