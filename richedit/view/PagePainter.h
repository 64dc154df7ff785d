#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/view/RichEditLayoutVisitor.h"

class IdxSimpleDocumentLayoutExporter;
class TdxDocumentLayoutExporter;
class TdxPage;
class TdxRichEditPagePainter;

// What a host paints a page on, besides the exporter; the view sets none.
class IdxRichEditPageCanvas {
 public:
  virtual ~IdxRichEditPageCanvas() = default;
};

// Forwards every element the walk reaches to the painter's drawing operation of its kind; the
// painter goes on below an element through the inherited (default) operation.
class TdxRichEditPagePainterVisitor : public TdxRichEditLayoutVisitor {
 public:
  explicit TdxRichEditPagePainterVisitor(TdxRichEditPagePainter& APainter) : FPainter(APainter) {}

  void VisitPage(TdxRichEditLayoutPage& APage) override;
  void VisitPageArea(TdxRichEditLayoutPageArea& AArea) override;
  void VisitColumn(TdxRichEditLayoutColumn& AColumn) override;
  void VisitHeader(TdxRichEditLayoutHeader& AHeader) override;
  void VisitTextBox(TdxRichEditLayoutTextBox& ATextBox) override;
  void VisitFloatingPicture(TdxRichEditLayoutFloatingPicture& APicture) override;
  void VisitFooter(TdxRichEditLayoutFooter& AFooter) override;
  void VisitTable(TdxRichEditLayoutTable& ATable) override;
  void VisitTableRow(TdxRichEditLayoutTableRow& ARow) override;
  void VisitTableCell(TdxRichEditLayoutTableCell& ACell) override;
  void VisitRow(TdxRichEditLayoutRow& ARow) override;
  void VisitUnderlineBoxes(TdxRichEditUnderlineBoxCollection& ABoxes) override;
  void VisitStrikeoutBoxes(TdxRichEditStrikeoutBoxCollection& ABoxes) override;
  void VisitPlainTextBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitSpecialTextBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitInlinePictureBox(TdxRichEditInlinePictureBox& ABox) override;
  void VisitSpaceBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitParagraphMarkBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitSectionBreakBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitLineBreakBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitPageBreakBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitColumnBreakBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitHyphenBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitTabSpaceBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitPageNumberBox(TdxRichEditPlainTextBox& ABox) override;
  void VisitNumberingListMarkBox(TdxRichEditNumberingListMarkBox& ABox) override;
  void VisitNumberingListWithSeparatorBox(TdxRichEditNumberingListWithSeparatorBox& ABox) override;
  void VisitUnderlineBox(TdxRichEditUnderlineBox& ABox) override;
  void VisitStrikeoutBox(TdxRichEditUnderlineBox& ABox) override;
  void VisitErrorBox(TdxRichEditUnderlineBox& ABox) override;
  void VisitLineNumberBox(TdxRichEditLineNumberBox& ABox) override;
  void VisitRowExtendedBoxes(TdxRichEditRowExtendedBoxes& ABoxes) override;
  void VisitBookmarkBoxes(TdxRichEditBookmarkBoxCollection& ABoxes) override;
  void VisitHighlightAreaBox(TdxRichEditHighlightAreaBox& ABox) override;
  void VisitFieldHighlightAreaBox(TdxRichEditFieldHighlightAreaBox& ABox) override;
  void VisitRangePermissionHighlightAreaBox(TdxRichEditRangePermissionHighlightAreaBox& ABox) override;
  void VisitCommentHighlightAreaBox(TdxRichEditCommentHighlightAreaBox& ABox) override;
  void VisitBookmarkStartBox(TdxRichEditBookmarkBox& ABox) override;
  void VisitBookmarkEndBox(TdxRichEditBookmarkBox& ABox) override;
  void VisitRangePermissionStartBox(TdxRichEditRangePermissionBox& ABox) override;
  void VisitRangePermissionEndBox(TdxRichEditRangePermissionBox& ABox) override;
  void VisitCommentStartBox(TdxRichEditCommentBox& ABox) override;
  void VisitCommentEndBox(TdxRichEditCommentBox& ABox) override;
  void VisitHiddenTextUnderlineBox(TdxRichEditHiddenTextUnderlineBox& ABox) override;

 private:
  TdxRichEditPagePainter& FPainter;
};

// Paints one page element through the layout exporter a view made for it, element by element in
// the visitors' order: header, footer, then each main area (its background objects, columns,
// frames and objects of its piece table; per column its rows, tables and line numbers). A host
// may derive from it and override any drawing operation, or a handler of the before-page-paint
// notification may put its own painter in place or none, which leaves the content unpainted.
//
// Frames, which have no element of their own yet, are drawn by the exporter at their place in
// the walk.
class TdxRichEditPagePainter {
 public:
  TdxRichEditPagePainter();
  virtual ~TdxRichEditPagePainter();
  TdxRichEditPagePainter(const TdxRichEditPagePainter&) = delete;
  TdxRichEditPagePainter& operator=(const TdxRichEditPagePainter&) = delete;

  IdxSimpleDocumentLayoutExporter* Exporter() const { return FExporter; }
  void SetExporter(IdxSimpleDocumentLayoutExporter* AValue) { FExporter = AValue; }
  // The internal page.
  TdxPage* ModelPage() const { return FModelPage; }
  void SetModelPage(TdxPage* AValue) { FModelPage = AValue; }
  // The page element; with none, Draw paints the model page as the exporter walks it.
  TdxRichEditLayoutPage* Page() const { return FPage; }
  void SetPage(TdxRichEditLayoutPage* AValue) { FPage = AValue; }
  IdxRichEditPageCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(IdxRichEditPageCanvas* AValue) { FCanvas = AValue; }
  int32_t PageIndex() const { return FPageIndex; }
  // What Draw paints with; set by the view painter just before Draw.
  void Initialize(IdxSimpleDocumentLayoutExporter* AExporter, TdxPage* APage, int32_t APageIndex) {
    FExporter = AExporter;
    FModelPage = APage;
    FPageIndex = APageIndex;
  }

  // Rows lower than the exporter's smallest readable text height get no underlines.
  virtual bool ShouldOptimizeBox(TdxRichEditLayoutElementBase& ABox);
  virtual void Draw();
  virtual void DrawPage(TdxRichEditLayoutPage& APage);
  virtual void DrawPageArea(TdxRichEditLayoutPageArea& AArea);
  virtual void DrawColumn(TdxRichEditLayoutColumn& AColumn);
  virtual void DrawHeader(TdxRichEditLayoutHeader& AHeader);
  virtual void DrawFooter(TdxRichEditLayoutFooter& AFooter);
  // The object's shape and its picture or text, as the exporter draws a floating object.
  virtual void DrawTextBox(TdxRichEditLayoutTextBox& ATextBox);
  virtual void DrawFloatingPicture(TdxRichEditLayoutFloatingPicture& APicture);
  virtual void DrawTable(TdxRichEditLayoutTable& ATable);
  virtual void DrawTableRow(TdxRichEditLayoutTableRow& ARow);
  virtual void DrawTableCell(TdxRichEditLayoutTableCell& ACell);
  virtual void DrawRow(TdxRichEditLayoutRow& ARow);
  virtual void DrawPlainTextBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawSpecialTextBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawInlinePictureBox(TdxRichEditInlinePictureBox& ABox);
  virtual void DrawSpaceBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawParagraphMarkBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawSectionBreakBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawLineBreakBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawPageBreakBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawColumnBreakBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawHyphenBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawTabSpaceBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawPageNumberBox(TdxRichEditPlainTextBox& ABox);
  virtual void DrawNumberingListMarkBox(TdxRichEditNumberingListMarkBox& ABox);
  virtual void DrawNumberingListWithSeparatorBox(TdxRichEditNumberingListWithSeparatorBox& ABox);
  virtual void DrawUnderlineBox(TdxRichEditUnderlineBox& ABox);
  virtual void DrawStrikeoutBox(TdxRichEditUnderlineBox& ABox);
  virtual void DrawErrorBox(TdxRichEditUnderlineBox& ABox);
  virtual void DrawLineNumberBox(TdxRichEditLineNumberBox& ABox);
  virtual void DrawHighlightAreaBox(TdxRichEditHighlightAreaBox& ABox);
  virtual void DrawFieldHighlightAreaBox(TdxRichEditFieldHighlightAreaBox& ABox);
  virtual void DrawRangePermissionHighlightAreaBox(TdxRichEditRangePermissionHighlightAreaBox& ABox);
  virtual void DrawCommentHighlightAreaBox(TdxRichEditCommentHighlightAreaBox& ABox);
  virtual void DrawBookmarkStartBox(TdxRichEditBookmarkBox& ABox);
  virtual void DrawBookmarkEndBox(TdxRichEditBookmarkBox& ABox);
  virtual void DrawRangePermissionStartBox(TdxRichEditRangePermissionBox&) {}
  virtual void DrawRangePermissionEndBox(TdxRichEditRangePermissionBox&) {}
  virtual void DrawCommentStartBox(TdxRichEditCommentBox& ABox);
  virtual void DrawCommentEndBox(TdxRichEditCommentBox& ABox);
  virtual void DrawHiddenTextUnderlineBox(TdxRichEditHiddenTextUnderlineBox&) {}

  // The rectangle moved by the page's top-left corner.
  TRect GetDrawingBounds(const TRect& ABounds) const;
  bool ShouldDrawRow(TdxRichEditLayoutRow& ARow);
  void DrawUnderlineBoxes(TdxRichEditUnderlineBoxCollection& ABoxes);
  void DrawStrikeoutBoxes(TdxRichEditStrikeoutBoxCollection& ABoxes);
  void DrawBookmarkBoxes(TdxRichEditBookmarkBoxCollection& ABoxes);
  bool ShouldExportRowBackground(TdxRichEditRowExtendedBoxes& ABoxes);
  // The row's shading and highlights, under its text.
  void DrawRowBackground(TdxRichEditRowExtendedBoxes& ABoxes);

 protected:
  TdxRichEditPagePainterVisitor& Visitor() { return *FVisitor; }
  // The exporter when it walks the whole layout tree; none for a simple one.
  TdxDocumentLayoutExporter* LayoutExporter() const;

 private:
  // Background objects, columns, frames and objects of the area's piece table.
  void DrawPageAreaContent(TdxRichEditLayoutPageAreaBase& AArea);
  void DrawHeaderFooter(TdxRichEditLayoutHeaderFooterBase& AArea);

  IdxSimpleDocumentLayoutExporter* FExporter = nullptr;  // not owned
  TdxPage* FModelPage = nullptr;                         // not owned
  TdxRichEditLayoutPage* FPage = nullptr;                // not owned
  IdxRichEditPageCanvas* FCanvas = nullptr;              // not owned
  int32_t FPageIndex = -1;
  std::unique_ptr<TdxRichEditPagePainterVisitor> FVisitor;
};

// The question asked before each page is painted: the painter that will paint it, replaceable.
// The arguments own the view's default painter; a painter a handler puts in place stays the
// handler's, so one painter can serve every page.
class TdxRichEditBeforePagePaintEventArgs {
 public:
  TdxRichEditBeforePagePaintEventArgs(std::unique_ptr<TdxRichEditPagePainter> APainter, int32_t APageIndex)
      : FDefaultPainter(std::move(APainter)), FPainter(FDefaultPainter.get()), FPageIndex(APageIndex) {}

  int32_t PageIndex() const { return FPageIndex; }
  TdxRichEditPagePainter* Painter() const { return FPainter; }
  // None skips the page's content.
  void SetPainter(TdxRichEditPagePainter* AValue) { FPainter = AValue; }
  // Read through the painter when asked: empty for the default painter during the event.
  IdxRichEditPageCanvas* Canvas() const { return FPainter ? FPainter->Canvas() : nullptr; }
  TdxRichEditLayoutPage* Page() const { return FPainter ? FPainter->Page() : nullptr; }

 private:
  std::unique_ptr<TdxRichEditPagePainter> FDefaultPainter;
  TdxRichEditPagePainter* FPainter;  // not owned unless it is the default
  int32_t FPageIndex;
};

// One page's content as the views paint it: a default painter, the before-page-paint question
// (ARaise may be empty), then the painter the arguments hold gets the exporter, the internal
// page and the page element and draws. With none, the page keeps only the background the
// exporter was given. A painter a handler put in place is not freed. Answers whether a painter
// drew.
bool PaintPageContent(IdxSimpleDocumentLayoutExporter& AExporter, TdxPage* AModelPage,
                      TdxRichEditLayoutPage* APage, int32_t APageIndex,
                      const std::function<void(TdxRichEditBeforePagePaintEventArgs&)>& ARaiseBeforePagePaint);
