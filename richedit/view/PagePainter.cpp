/*
 * Paints a page by walking its element tree and passing each element to a virtual drawing
 * operation, which in turn calls the layout exporter. Control alternates between two objects: the
 * visitor calls the painter's Draw method for an element, and for containers that method calls the
 * visitor's inherited Visit method to reach the children. Clip, current row, current cell and
 * active piece table are state of the exporter, so operations that change them put them back
 * afterwards. PaintPageContent runs the sequence for one page: make the default painter, let a
 * handler replace it, initialize, draw.
 */
#include "richedit/view/PagePainter.h"

#include <algorithm>
#include <vector>

#include "platform/core/TryFinally.h"
#include "richedit/layout/paint/LayoutExporter.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"

// The visitor: each kind to its drawing operation

void TdxRichEditPagePainterVisitor::VisitPage(TdxRichEditLayoutPage& APage) { FPainter.DrawPage(APage); }
void TdxRichEditPagePainterVisitor::VisitPageArea(TdxRichEditLayoutPageArea& AArea) {
  FPainter.DrawPageArea(AArea);
}
void TdxRichEditPagePainterVisitor::VisitColumn(TdxRichEditLayoutColumn& AColumn) {
  FPainter.DrawColumn(AColumn);
}
void TdxRichEditPagePainterVisitor::VisitHeader(TdxRichEditLayoutHeader& AHeader) {
  FPainter.DrawHeader(AHeader);
}
void TdxRichEditPagePainterVisitor::VisitFooter(TdxRichEditLayoutFooter& AFooter) {
  FPainter.DrawFooter(AFooter);
}
void TdxRichEditPagePainterVisitor::VisitTable(TdxRichEditLayoutTable& ATable) { FPainter.DrawTable(ATable); }
void TdxRichEditPagePainterVisitor::VisitTableRow(TdxRichEditLayoutTableRow& ARow) {
  FPainter.DrawTableRow(ARow);
}
void TdxRichEditPagePainterVisitor::VisitTableCell(TdxRichEditLayoutTableCell& ACell) {
  FPainter.DrawTableCell(ACell);
}
void TdxRichEditPagePainterVisitor::VisitRow(TdxRichEditLayoutRow& ARow) { FPainter.DrawRow(ARow); }
void TdxRichEditPagePainterVisitor::VisitUnderlineBoxes(TdxRichEditUnderlineBoxCollection& ABoxes) {
  FPainter.DrawUnderlineBoxes(ABoxes);
}
void TdxRichEditPagePainterVisitor::VisitStrikeoutBoxes(TdxRichEditStrikeoutBoxCollection& ABoxes) {
  FPainter.DrawStrikeoutBoxes(ABoxes);
}
void TdxRichEditPagePainterVisitor::VisitPlainTextBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawPlainTextBox(ABox);
}
// Special text shares its element type with plain text, so only the Visit method tells the two
// apart; a separate drawing operation keeps that distinction for derived painters.
void TdxRichEditPagePainterVisitor::VisitSpecialTextBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawSpecialTextBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitInlinePictureBox(TdxRichEditInlinePictureBox& ABox) {
  FPainter.DrawInlinePictureBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitSpaceBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawSpaceBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitParagraphMarkBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawParagraphMarkBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitSectionBreakBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawSectionBreakBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitLineBreakBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawLineBreakBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitPageBreakBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawPageBreakBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitColumnBreakBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawColumnBreakBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitHyphenBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawHyphenBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitTabSpaceBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawTabSpaceBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitPageNumberBox(TdxRichEditPlainTextBox& ABox) {
  FPainter.DrawPageNumberBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitNumberingListMarkBox(TdxRichEditNumberingListMarkBox& ABox) {
  FPainter.DrawNumberingListMarkBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitNumberingListWithSeparatorBox(
    TdxRichEditNumberingListWithSeparatorBox& ABox) {
  FPainter.DrawNumberingListWithSeparatorBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitUnderlineBox(TdxRichEditUnderlineBox& ABox) {
  FPainter.DrawUnderlineBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitStrikeoutBox(TdxRichEditUnderlineBox& ABox) {
  FPainter.DrawStrikeoutBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitErrorBox(TdxRichEditUnderlineBox& ABox) {
  FPainter.DrawErrorBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitLineNumberBox(TdxRichEditLineNumberBox& ABox) {
  FPainter.DrawLineNumberBox(ABox);
}

void TdxRichEditPagePainterVisitor::VisitTextBox(TdxRichEditLayoutTextBox& ATextBox) {
  FPainter.DrawTextBox(ATextBox);
}
void TdxRichEditPagePainterVisitor::VisitFloatingPicture(TdxRichEditLayoutFloatingPicture& APicture) {
  FPainter.DrawFloatingPicture(APicture);
}
// The extended boxes are entered through the background operation, which may decline to walk them
// at all.
void TdxRichEditPagePainterVisitor::VisitRowExtendedBoxes(TdxRichEditRowExtendedBoxes& ABoxes) {
  FPainter.DrawRowBackground(ABoxes);
}
void TdxRichEditPagePainterVisitor::VisitBookmarkBoxes(TdxRichEditBookmarkBoxCollection& ABoxes) {
  FPainter.DrawBookmarkBoxes(ABoxes);
}
void TdxRichEditPagePainterVisitor::VisitHighlightAreaBox(TdxRichEditHighlightAreaBox& ABox) {
  FPainter.DrawHighlightAreaBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitFieldHighlightAreaBox(TdxRichEditFieldHighlightAreaBox& ABox) {
  FPainter.DrawFieldHighlightAreaBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitRangePermissionHighlightAreaBox(
    TdxRichEditRangePermissionHighlightAreaBox& ABox) {
  FPainter.DrawRangePermissionHighlightAreaBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitCommentHighlightAreaBox(TdxRichEditCommentHighlightAreaBox& ABox) {
  FPainter.DrawCommentHighlightAreaBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitBookmarkStartBox(TdxRichEditBookmarkBox& ABox) {
  FPainter.DrawBookmarkStartBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitBookmarkEndBox(TdxRichEditBookmarkBox& ABox) {
  FPainter.DrawBookmarkEndBox(ABox);
}
// The base painter's operations for range permission marks are empty, so start and end marks show
// only where a derived painter overrides them.
void TdxRichEditPagePainterVisitor::VisitRangePermissionStartBox(TdxRichEditRangePermissionBox& ABox) {
  FPainter.DrawRangePermissionStartBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitRangePermissionEndBox(TdxRichEditRangePermissionBox& ABox) {
  FPainter.DrawRangePermissionEndBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitCommentStartBox(TdxRichEditCommentBox& ABox) {
  FPainter.DrawCommentStartBox(ABox);
}
void TdxRichEditPagePainterVisitor::VisitCommentEndBox(TdxRichEditCommentBox& ABox) {
  FPainter.DrawCommentEndBox(ABox);
}
// Also an empty operation in the base painter: nothing is drawn for hidden text unless it is
// overridden.
void TdxRichEditPagePainterVisitor::VisitHiddenTextUnderlineBox(TdxRichEditHiddenTextUnderlineBox& ABox) {
  FPainter.DrawHiddenTextUnderlineBox(ABox);
}

// The painter

namespace {

// Converts each edge separately. A float holds whole numbers exactly up to 16,777,216; larger
// coordinates may be rounded.
TRectF PagePainterRectF(const TRect& A) {
  return {static_cast<float>(A.Left), static_cast<float>(A.Top), static_cast<float>(A.Right),
          static_cast<float>(A.Bottom)};
}

}  // namespace

// The visitor keeps a reference to this painter, and its calls are virtual, so overrides in a
// derived painter are reached during Draw. The painter cannot be copied, which keeps that
// reference tied to the right object.
TdxRichEditPagePainter::TdxRichEditPagePainter()
    : FVisitor(std::make_unique<TdxRichEditPagePainterVisitor>(*this)) {}

TdxRichEditPagePainter::~TdxRichEditPagePainter() = default;

// Cast anew on each call because SetExporter and Initialize can change the exporter. The result is
// null for no exporter as well as for one of another class.
TdxDocumentLayoutExporter* TdxRichEditPagePainter::LayoutExporter() const {
  return dynamic_cast<TdxDocumentLayoutExporter*>(FExporter);
}

// Entry point, with two routes. The element walk needs both a page element and a layout exporter;
// the drawing operations below use LayoutExporter() without testing it and rely on this check.
// With no exporter at all, nothing happens.
void TdxRichEditPagePainter::Draw() {
  if (!FExporter) return;
  if (FPage && LayoutExporter()) {
    FVisitor->Visit(*FPage);
    return;
  }
  // Without a page element (or with an exporter that walks no tree) the exporter walks the
  // model page itself.
  TdxPage* page = FModelPage ? FModelPage : (FPage ? FPage->ModelPage() : nullptr);
  // The model page set directly takes precedence over the one behind the page element. When there
  // is neither, nothing is painted.
  if (page) page->ExportTo(*FExporter);
}

// The comparison is strict: with a smallest readable height of 5, a box 4 high is optimized away
// and one 5 high is kept. Without a layout exporter no box is.
bool TdxRichEditPagePainter::ShouldOptimizeBox(TdxRichEditLayoutElementBase& ABox) {
  const TdxDocumentLayoutExporter* exporter = LayoutExporter();
  return exporter && ABox.GetBoundsCore().Height() < exporter->MinReadableTextHeight();
}

// Shifts both corners by the same amounts, so the size stays the same. On a page whose corner is
// at (100, 50), a rectangle from (10, 20) to (30, 40) becomes (110, 70) to (130, 90). With no page
// element the rectangle comes back unchanged.
TRect TdxRichEditPagePainter::GetDrawingBounds(const TRect& ABounds) const {
  if (!FPage) return ABounds;
  const TRect& page = FPage->Bounds();
  return TRect{ABounds.Left + page.Left, ABounds.Top + page.Top, ABounds.Right + page.Left,
               ABounds.Bottom + page.Top};
}

// The walk of the children is handed over as a callback, so the exporter decides when it runs. The
// call names the base class on purpose: a plain VisitPage would dispatch to the painter's visitor,
// come back here and recurse without end. The same holds for the other qualified Visit calls
// below.
void TdxRichEditPagePainter::DrawPage(TdxRichEditLayoutPage& APage) {
  LayoutExporter()->ExportPage(APage.ModelPage(),
                               [&] { FVisitor->TdxRichEditLayoutVisitor::VisitPage(APage); });
}

// Shared by main areas, headers and footers. The order of the steps is the stacking order: what is
// drawn later covers what came before.
void TdxRichEditPagePainter::DrawPageAreaContent(TdxRichEditLayoutPageAreaBase& AArea) {
  TdxCustomPieceTable* pieceTable = AArea.GetPieceTable();
  TdxRichEditLayoutPage* page = AArea.GetParentByType<TdxRichEditLayoutPage>();
  const auto drawObjects = [&](TdxRichEditLayoutFloatingObjectCollection& AObjects) {
    // The page's collections hold objects for all its areas. Comparing piece tables makes a header
    // draw the objects anchored in the header's text and leave those of the main text alone.
    for (const auto& object : AObjects)
      if (object->AnchorPieceTable() == pieceTable) FVisitor->Visit(*object);
  };
  if (page) drawObjects(page->BackgroundFloatingObjects());
  for (const auto& column : AArea.Columns()) FVisitor->Visit(*column);
  // An area with no page above it still gets its columns, but frames and floating objects are
  // reached through the page and are left out.
  if (!page) return;
  LayoutExporter()->ExportParagraphFrames(page->ModelPage(), pieceTable);
  drawObjects(page->FloatingObjects());
  drawObjects(page->ForegroundFloatingObjects());
}

// The exporter draws the whole object in one call; the walk does not descend into the text box's
// content from here. DrawFloatingPicture works the same way.
void TdxRichEditPagePainter::DrawTextBox(TdxRichEditLayoutTextBox& ATextBox) {
  LayoutExporter()->ExportFloatingObjectBox(ATextBox.ModelFloatingObject());
}

void TdxRichEditPagePainter::DrawFloatingPicture(TdxRichEditLayoutFloatingPicture& APicture) {
  LayoutExporter()->ExportFloatingObjectBox(APicture.ModelFloatingObject());
}

void TdxRichEditPagePainter::DrawPageArea(TdxRichEditLayoutPageArea& AArea) { DrawPageAreaContent(AArea); }

// Narrows the exporter to the header or footer and its piece table, draws the content as for any
// area, then restores the exporter.
void TdxRichEditPagePainter::DrawHeaderFooter(TdxRichEditLayoutHeaderFooterBase& AArea) {
  TdxDocumentLayoutExporter& exporter = *LayoutExporter();
  // Down to where the content ends, and no further than the clip: a header that shows nothing
  // of itself draws nothing.
  const TRectF clip = exporter.GetClipBoundsCutAtBottom(PagePainterRectF(AArea.ContentBounds()));
  // Returns before any exporter state is changed, so there is nothing to undo on this path.
  if (clip == TRectF()) return;
  exporter.ApplyActivePieceTable(AArea.ModelPageArea());
  TRectF oldClip;
  // The clip in force before is handed back through oldClip, which the cleanup needs.
  exporter.ApplyHeaderFooterClipBounds(clip, oldClip);
  exporter.PushBackgroundLayer();
  platform::TryFinally([&] { DrawPageAreaContent(AArea); },
                       [&] {
                         // Undone in the reverse order of the set-up: layer, clip, piece table. As
                         // the second function given to TryFinally, it is meant to run even if
                         // drawing throws; otherwise the main text would be painted with the
                         // header's clip and piece table.
                         exporter.PopBackgroundLayer();
                         exporter.RestoreHeaderFooterClipBounds(oldClip);
                         exporter.RestorePieceTable();
                       });
}

void TdxRichEditPagePainter::DrawHeader(TdxRichEditLayoutHeader& AHeader) { DrawHeaderFooter(AHeader); }

void TdxRichEditPagePainter::DrawFooter(TdxRichEditLayoutFooter& AFooter) { DrawHeaderFooter(AFooter); }

// Draws in three layers: paragraph frames outside cells, then the column's children, then the
// frames inside cells.
void TdxRichEditPagePainter::DrawColumn(TdxRichEditLayoutColumn& AColumn) {
  TdxDocumentLayoutExporter& exporter = *LayoutExporter();
  // Saved before anything is drawn, because it is restored twice: between the layers and at the
  // end.
  const TRectF columnClip = exporter.GetClipBounds();
  exporter.PushBackgroundLayer();
  platform::TryFinally(
      [&] {
        exporter.ExportColumnParagraphFrames(AColumn.ModelColumn(), false);
        FVisitor->TdxRichEditLayoutVisitor::VisitColumn(AColumn);
        // The children may have left a narrower clip behind, which would cut off the frames drawn
        // next.
        exporter.RestoreClipBounds(columnClip);
        // Frames of paragraphs in cells lie over the cells' backgrounds.
        exporter.ExportColumnParagraphFrames(AColumn.ModelColumn(), true);
      },
      [&] {
        // Cell state is cleared here so that the last cell drawn in this column does not carry
        // over into what is painted after it.
        exporter.SetCurrentCell(nullptr);
        exporter.SetCurrentCellBackColor(0);
        exporter.RestoreClipBounds(columnClip);
        exporter.PopBackgroundLayer();
      });
}

// The background goes first so that rows and cells lie on top of it, and the table's own export
// comes after them so that it is not covered by cell content.
void TdxRichEditPagePainter::DrawTable(TdxRichEditLayoutTable& ATable) {
  TdxDocumentLayoutExporter& exporter = *LayoutExporter();
  ATable.ModelTable()->ExportBackground(exporter);
  FVisitor->TdxRichEditLayoutVisitor::VisitTable(ATable);
  // Taken after the rows are done, since only the export below needs its clip changes undone; each
  // cell restores its own.
  const TRectF clip = exporter.GetClipBounds();
  platform::TryFinally([&] { ATable.ModelTable()->ExportTo(exporter); },
                       [&] { exporter.RestoreClipBounds(clip); });
}

// Adds nothing of its own; it only continues to the children and gives derived painters a place to
// step in for a whole row.
void TdxRichEditPagePainter::DrawTableRow(TdxRichEditLayoutTableRow& ARow) {
  FVisitor->TdxRichEditLayoutVisitor::VisitTableRow(ARow);
}

// Begin and End form a pair joined by oldClip: Begin stores the previous clip there and End gets
// it back, so each cell's clip ends with that cell, also for tables nested in cells.
void TdxRichEditPagePainter::DrawTableCell(TdxRichEditLayoutTableCell& ACell) {
  TdxDocumentLayoutExporter& exporter = *LayoutExporter();
  TRectF oldClip;
  exporter.BeginExportTableCell(ACell.ModelTableCell(), oldClip);
  platform::TryFinally([&] { FVisitor->TdxRichEditLayoutVisitor::VisitTableCell(ACell); },
                       [&] { exporter.EndExportTableCell(oldClip); });
}

bool TdxRichEditPagePainter::ShouldDrawRow(TdxRichEditLayoutRow& ARow) {
  return LayoutExporter()->ShouldExportRow(ARow.ModelRow());
}

// A row the exporter declines is skipped together with everything in it, since its boxes are
// reached only through the walk below.
void TdxRichEditPagePainter::DrawRow(TdxRichEditLayoutRow& ARow) {
  if (!ShouldDrawRow(ARow)) return;
  TdxDocumentLayoutExporter& exporter = *LayoutExporter();
  // Set before the walk because the exporter draws the row's boxes in relation to the current row;
  // it is cleared afterwards so that no later drawing refers to a finished row.
  exporter.SetCurrentRow(ARow.ModelRow());
  platform::TryFinally([&] { FVisitor->TdxRichEditLayoutVisitor::VisitRow(ARow); },
                       [&] { exporter.SetCurrentRow(nullptr); });
}

// One non-empty collection among these four is enough. Anything else the extended boxes may hold
// does not count, and with all four empty the walk is skipped.
bool TdxRichEditPagePainter::ShouldExportRowBackground(TdxRichEditRowExtendedBoxes& ABoxes) {
  return !ABoxes.HighlightAreas().Empty() || !ABoxes.FieldHighlightAreas().Empty() ||
         !ABoxes.RangePermissionHighlightAreas().Empty() || !ABoxes.CommentHighlightAreas().Empty();
}

void TdxRichEditPagePainter::DrawRowBackground(TdxRichEditRowExtendedBoxes& ABoxes) {
  if (ShouldExportRowBackground(ABoxes)) FVisitor->TdxRichEditLayoutVisitor::VisitRowExtendedBoxes(ABoxes);
}

void TdxRichEditPagePainter::DrawBookmarkBoxes(TdxRichEditBookmarkBoxCollection& ABoxes) {
  if (!ABoxes.Empty()) FVisitor->TdxRichEditLayoutVisitor::VisitBookmarkBoxes(ABoxes);
}

namespace {

// An area marked as not painted stays unpainted.
void PagePainterHighlight(TdxDocumentLayoutExporter& AExporter, const TdxRichEditHighlightAreaBox& ABox) {
  if (!ABox.Area().IsNull()) AExporter.ExportHighlightArea(ABox.Area());
}

}  // namespace

// The four highlight kinds are painted identically; they are separate operations so that a derived
// painter can change one kind alone.
void TdxRichEditPagePainter::DrawHighlightAreaBox(TdxRichEditHighlightAreaBox& ABox) {
  PagePainterHighlight(*LayoutExporter(), ABox);
}
void TdxRichEditPagePainter::DrawFieldHighlightAreaBox(TdxRichEditFieldHighlightAreaBox& ABox) {
  PagePainterHighlight(*LayoutExporter(), ABox);
}
void TdxRichEditPagePainter::DrawRangePermissionHighlightAreaBox(
    TdxRichEditRangePermissionHighlightAreaBox& ABox) {
  PagePainterHighlight(*LayoutExporter(), ABox);
}
void TdxRichEditPagePainter::DrawCommentHighlightAreaBox(TdxRichEditCommentHighlightAreaBox& ABox) {
  PagePainterHighlight(*LayoutExporter(), ABox);
}
void TdxRichEditPagePainter::DrawBookmarkStartBox(TdxRichEditBookmarkBox& ABox) {
  LayoutExporter()->ExportBookmarkStartBox(ABox.ModelBox());
}
void TdxRichEditPagePainter::DrawBookmarkEndBox(TdxRichEditBookmarkBox& ABox) {
  LayoutExporter()->ExportBookmarkEndBox(ABox.ModelBox());
}
void TdxRichEditPagePainter::DrawCommentStartBox(TdxRichEditCommentBox& ABox) {
  LayoutExporter()->ExportCommentStartBox(ABox.ModelBox());
}
void TdxRichEditPagePainter::DrawCommentEndBox(TdxRichEditCommentBox& ABox) {
  LayoutExporter()->ExportCommentEndBox(ABox.ModelBox());
}

// Decides once for the whole collection, then walks it, so DrawUnderlineBox itself does no height
// test.
void TdxRichEditPagePainter::DrawUnderlineBoxes(TdxRichEditUnderlineBoxCollection& ABoxes) {
  if (ABoxes.Empty()) return;
  // First() needs the emptiness test above. The parent of the first box stands for all of them; if
  // it is not a row, the cast gives null and the lines are drawn whatever their height.
  auto* row = dynamic_cast<TdxRichEditLayoutRow*>(ABoxes.First()->Parent());
  if (row && ShouldOptimizeBox(*row)) return;
  FVisitor->TdxRichEditLayoutVisitor::VisitUnderlineBoxes(ABoxes);
}

// The same rule as for underlines, applied to the row's strikeout lines.
void TdxRichEditPagePainter::DrawStrikeoutBoxes(TdxRichEditStrikeoutBoxCollection& ABoxes) {
  if (ABoxes.Empty()) return;
  auto* row = dynamic_cast<TdxRichEditLayoutRow*>(ABoxes.First()->Parent());
  if (row && ShouldOptimizeBox(*row)) return;
  FVisitor->TdxRichEditLayoutVisitor::VisitStrikeoutBoxes(ABoxes);
}

// The cast is unchecked, here and in the box operations below. It relies on the visitor having
// chosen the operation by the box's kind; code that calls one directly must pass an element whose
// model box is of that class.
void TdxRichEditPagePainter::DrawPlainTextBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportTextBox(static_cast<TdxTextBox*>(ABox.ModelBox()));
}
// Exported exactly like plain text; an override is what would make special text look different.
void TdxRichEditPagePainter::DrawSpecialTextBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportTextBox(static_cast<TdxTextBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawInlinePictureBox(TdxRichEditInlinePictureBox& ABox) {
  LayoutExporter()->ExportInlinePictureBox(static_cast<TdxInlinePictureBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawSpaceBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportSpaceBox(ABox.ModelBox());
}
void TdxRichEditPagePainter::DrawParagraphMarkBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportParagraphMarkBox(static_cast<TdxParagraphMarkBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawSectionBreakBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportSectionMarkBox(static_cast<TdxSectionMarkBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawLineBreakBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportLineBreakBox(static_cast<TdxLineBreakBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawPageBreakBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportPageBreakBox(static_cast<TdxPageBreakBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawColumnBreakBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportColumnBreakBox(static_cast<TdxColumnBreakBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawHyphenBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportHyphenBox(static_cast<TdxHyphenBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawTabSpaceBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportTabSpaceBox(static_cast<TdxTabSpaceBox*>(ABox.ModelBox()));
}
// Page numbers go through the export for text that depends on the layout, not through
// ExportTextBox.
void TdxRichEditPagePainter::DrawPageNumberBox(TdxRichEditPlainTextBox& ABox) {
  LayoutExporter()->ExportLayoutDependentTextBox(static_cast<TdxLayoutDependentTextBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawNumberingListMarkBox(TdxRichEditNumberingListMarkBox& ABox) {
  LayoutExporter()->ExportNumberingListBox(ABox.ModelBox());
}
void TdxRichEditPagePainter::DrawNumberingListWithSeparatorBox(
    TdxRichEditNumberingListWithSeparatorBox& ABox) {
  // The number and its separator in one call.
  LayoutExporter()->ExportNumberingListBox(ABox.ModelBox());
}
void TdxRichEditPagePainter::DrawUnderlineBox(TdxRichEditUnderlineBox& ABox) {
  LayoutExporter()->ExportUnderlineBox(ABox.ModelBox());
}
void TdxRichEditPagePainter::DrawStrikeoutBox(TdxRichEditUnderlineBox& ABox) {
  LayoutExporter()->ExportStrikeoutBox(ABox.ModelBox());
}
// Error marks travel as underline elements but need a model box of class TdxErrorBox, hence the
// cast that the underline and strikeout operations do without.
void TdxRichEditPagePainter::DrawErrorBox(TdxRichEditUnderlineBox& ABox) {
  LayoutExporter()->ExportErrorBox(static_cast<TdxErrorBox*>(ABox.ModelBox()));
}
void TdxRichEditPagePainter::DrawLineNumberBox(TdxRichEditLineNumberBox& ABox) {
  LayoutExporter()->ExportLineNumberBox(ABox.ModelBox());
}

// Nothing is painted until the handler has returned, so its choice of painter applies to this very
// page.
bool PaintPageContent(
    IdxSimpleDocumentLayoutExporter& AExporter, TdxPage* AModelPage, TdxRichEditLayoutPage* APage,
    int32_t APageIndex,
    const std::function<void(TdxRichEditBeforePagePaintEventArgs&)>& ARaiseBeforePagePaint) {
  // The arguments own the default painter and live until this function returns, so the plain
  // pointer taken from them below stays valid throughout Draw, even when a handler keeps the
  // default.
  TdxRichEditBeforePagePaintEventArgs args(std::make_unique<TdxRichEditPagePainter>(), APageIndex);
  if (ARaiseBeforePagePaint) ARaiseBeforePagePaint(args);
  TdxRichEditPagePainter* painter = args.Painter();
  if (!painter) return false;  // a handler chose to leave the page's content unpainted
  // Done after the event, so it also reaches a painter supplied by the handler and overwrites the
  // exporter, model page and index left from the page it painted before.
  painter->Initialize(&AExporter, AModelPage, APageIndex);
  // Initialize does not touch the page element, so it is set separately. Passing null matters too:
  // it clears the previous page's element from a reused painter and sends Draw down the model page
  // route.
  painter->SetPage(APage);
  painter->Draw();
  // True means that a painter was asked to draw, not that anything became visible.
  return true;
}
