#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/printing/PrintingReport.h"
#include "richedit/layout/paint/BorderPainters.h"
#include "richedit/layout/paint/LayoutExporter.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/PatternLine.h"

class TdxFontInfo;
class TdxPrintingDocumentExporter;

// Pattern lines of the screen painters draw nothing while printing: pens and brushes are handed
// out and taken back, lines are dropped.
class TdxEmptyPatternLinePaintingSupport : public IdxPatternLinePaintingSupport {
 public:
  TdxPen* GetPen(TdxAlphaColor AColor) override { return GetPen(AColor, 1); }
  TdxPen* GetPen(TdxAlphaColor AColor, float AThickness) override;
  void ReleasePen(TdxPen* APen) override;
  TdxBrush* GetBrush(TdxAlphaColor AColor) override;
  void ReleaseBrush(TdxBrush* ABrush) override;
  void DrawLine(TdxPen*, float, float, float, float) override {}
  void DrawLines(TdxPen*, const std::vector<TPointF>&) override {}

 private:
  std::vector<std::unique_ptr<TdxPen>> FPens;
  std::vector<std::unique_ptr<TdxBrush>> FBrushes;
};

// Character lines of borders as line bricks of the line's type in the exporter's container.
class TdxHorizontalPrinterCharacterLinePainter : public IdxUnderlinePainter, public IdxStrikeoutPainter {
 public:
  explicit TdxHorizontalPrinterCharacterLinePainter(TdxPrintingDocumentExporter* AExporter)
      : FExporter(AExporter) {}
  virtual bool IsHorizontal() const { return true; }

  void DrawUnderline(TdxUnderlineSingle* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineDotted* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineDashed* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineDashSmallGap* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineDashDotted* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineDashDotDotted* L, const TRectF& B, TdxAlphaColor C) override {
    Add(L, B, C);
  }
  void DrawUnderline(TdxUnderlineDouble* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineHeavyWave* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineLongDashed* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineThickSingle* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineThickDotted* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineThickDashed* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineThickDashDotted* L, const TRectF& B, TdxAlphaColor C) override {
    Add(L, B, C);
  }
  void DrawUnderline(TdxUnderlineThickDashDotDotted* L, const TRectF& B, TdxAlphaColor C) override {
    Add(L, B, C);
  }
  void DrawUnderline(TdxUnderlineThickLongDashed* L, const TRectF& B, TdxAlphaColor C) override {
    Add(L, B, C);
  }
  void DrawUnderline(TdxUnderlineDoubleWave* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  void DrawUnderline(TdxUnderlineWave* L, const TRectF& B, TdxAlphaColor C) override { Add(L, B, C); }
  // Borders have no strikeouts.
  void DrawStrikeout(TdxStrikeoutSingle*, const TRectF&, TdxAlphaColor) override {}
  void DrawStrikeout(TdxStrikeoutDouble*, const TRectF&, TdxAlphaColor) override {}

 private:
  void Add(TdxUnderline* ALine, const TRectF& ABounds, TdxAlphaColor AColor);
  TdxPrintingDocumentExporter* FExporter;  // not owned
};

class TdxVerticalPrinterCharacterLinePainter : public TdxHorizontalPrinterCharacterLinePainter {
 public:
  using TdxHorizontalPrinterCharacterLinePainter::TdxHorizontalPrinterCharacterLinePainter;
  bool IsHorizontal() const override { return false; }
};

// What the table border and corner painters draw through while printing: rectangle bricks, and
// no pixel snapping (print coordinates are not pixels).
class TdxPrinterPainterWrapper : public IdxPainterWrapper {
 public:
  explicit TdxPrinterPainterWrapper(TdxPrintingDocumentExporter* AExporter);
  IdxUnderlinePainter* HorizontalLinePainter() override;
  IdxUnderlinePainter* VerticalLinePainter() override;
  void SnapWidths(std::vector<float>&) override {}
  void SnapHeights(std::vector<float>&) override {}
  void FillRectangle(TdxAlphaColor AColor, const TRectF& ABounds) override;
  TPointF GetSnappedPoint(const TPointF& APoint) override;

 private:
  TdxPrintingDocumentExporter* FExporter;  // not owned
};

// The support comes first, so that it exists before the base exporter that keeps it.
struct TdxEmptyPatternLinePaintingSupportHolder {
  TdxEmptyPatternLinePaintingSupport EmptyLinePaintingSupport;
};

// Turns a print layout into report cells: one cell per page and in it rectangles, pictures, text
// runs and line bricks. Nothing of the screen's overlays goes to paper: no selection, no
// formatting marks, no break labels, no field or permission shading. The page colour is printed
// behind whole pages only when the report asks for it.
class TdxPrintingDocumentExporter : private TdxEmptyPatternLinePaintingSupportHolder,
                                    public TdxBoundedDocumentLayoutExporter {
 public:
  TdxPrintingDocumentExporter(TdxCustomDocumentModel* ADocumentModel, const TdxTextColors& ATextColors);
  ~TdxPrintingDocumentExporter() override;

  // Every page of the layout into the report; the layout's unit is the document's.
  void Export(TdxDocumentLayout& ALayout, IdxPrintingReportLink& ALink);

  // The report's line kinds of the document's underline and strikeout types.
  static platform::UnderlineKind ReportUnderlineKind(TdxRichEditUnderlineType AType);
  static platform::StrikeoutKind ReportStrikeoutKind(TdxRichEditStrikeoutType AType);

  // Printing has no painter: asking for one raises "Painter".
  TdxPainter* Painter() const override;
  TdxOfficeBrick* PageCell() const { return FPageCell; }
  TdxOfficeBrick* ContainerCell() const { return FContainerCell; }
  IdxPrintingReportLink* Link() const { return FLink; }
  TdxHorizontalPrinterCharacterLinePainter& HorizontalPrinterLinePainter() {
    return *FHorizontalPrinterLinePainter;
  }
  TdxVerticalPrinterCharacterLinePainter& VerticalPrinterLinePainter() {
    return *FVerticalPrinterLinePainter;
  }

  TPoint GetOffset() const override { return FOffset; }
  // Layout units to documents.
  TRect GetDrawingBounds(const TRect& ABounds) const override;
  TRect GetDrawingBoundsInLayoutUnits(const TRect& ABounds) const {
    return TdxBoundedDocumentLayoutExporter::GetDrawingBounds(ABounds);
  }
  // Empty rectangles and those outside the page print nothing.
  bool IsBoundsVisible(const TRect& ARect) const override;
  // Rows wholly above or below the page are not walked: a header cell of thousands of lines was
  // walked whole on each of its pages.
  bool ShouldExportRow(TdxRow* ARow) override;
  // A rectangle brick of the colour in the container; no colour (0 or 0x00FFFFFF) adds none.
  void PrintRectangle(TdxAlphaColor AColor, const TRect& ABounds);
  void FillRectangle(TdxAlphaColor AColor, const TRect& ABounds) { PrintRectangle(AColor, ABounds); }
  // A line brick in the container, transparent, in the colour.
  void AddLineBrick(std::unique_ptr<TdxLineBrick> ABrick, const TRect& ABounds, TdxAlphaColor AColor);

  // The walk.
  void ExportPage(TdxPage* APage) override;
  // A row of a table cell goes into a cell of its own, cut at the table cell's edges.
  void ExportRow(TdxRow* ARow) override;

  void ExportTextBox(TdxTextBox* ABox) override { ExportTextBrick(ABox, GetBoxText(ABox)); }
  void ExportHyphenBox(TdxHyphenBox* ABox) override { ExportTextBrick(ABox, GetBoxText(ABox)); }
  void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) override;
  void ExportNumberingListBox(TdxNumberingListBox* ABox) override;
  void ExportLineNumberBox(TdxLineNumberBox* ABox) override;
  void ExportTabSpaceBox(TdxTabSpaceBox* ABox) override;
  void ExportUnderlineBox(TdxUnderlineBox* AUnderlineBox) override;
  void ExportStrikeoutBox(TdxUnderlineBox* AStrikeoutBox) override;
  void ExportHighlightArea(const TdxHighlightArea& AArea) override;
  void ExportInlinePictureBox(TdxInlinePictureBox* ABox) override;
  void ExportFloatingObjectPicture(TdxFloatingObjectBox* ABox, TdxOfficeImageReference* AImage) override;
  // A turned object or frame prints as a picture of its turned content, as large as the
  // rectangle that encloses it; upright ones print brick by brick.
  bool ExportRotatedContent(TdxFloatingObjectBox* ABox) override;
  bool ExportRotatedContent(TdxParagraphFrameBox* AFrame) override;
  void ExportFloatingObjectShape(TdxFloatingObjectBox* ABox, TdxShape* AShape) override;
  void ExportFloatingObjectTextBox(TdxFloatingObjectBox* ABox, TdxTextBoxFloatingObjectContent* AContent,
                                   TdxDocumentLayout* ALayout) override;
  // A frame with a layout of its own prints its shading behind its rows and its borders; any
  // other its shading over its bounds.
  void ExportParagraphFrameShape(TdxParagraphFrameBox* AFrame) override;
  void FillParagraphBackground(TdxAlphaColor AColor, const TRect& ADrawingBounds) override {
    PrintRectangle(AColor, ADrawingBounds);
  }
  void ExportParagraphFrameTextBox(TdxParagraphFrameBox* AFrame, TdxDocumentLayout* ALayout) override;
  void ExportTableCell(TdxTableCellViewInfo* ACell) override;
  void ExportTableRow(TdxTableRowViewInfoBase* ARow) override;
  void ExportTableBorder(TdxTableBorderViewInfoBase* ABorder, const TRect& ACellBounds) override;
  void ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner, int32_t X, int32_t Y) override;

 protected:
  std::unique_ptr<TdxRichEditPatternLinePainter> CreateHorizontalLinePainter(
      IdxPatternLinePaintingSupport* ALinePaintingSupport) override;
  std::unique_ptr<TdxRichEditPatternLinePainter> CreateVerticalLinePainter(
      IdxPatternLinePaintingSupport* ALinePaintingSupport) override;

 private:
  void ExportTextBrick(TdxBox* ABox, const String& AText);
  void ExportCharacterLineBrick(TdxUnderlineBox* ALineBox, bool AStrikeout);
  void ExportImageBrick(const TdxOfficeImage* AImage, const TRect& ABounds);
  // Draws the box's turned content through a screen exporter into a picture and puts it in an
  // image brick; answers what the screen exporter answered, or -1 when the box is upright or too
  // large for a picture (then nothing was exported).
  template <class TBox>
  int32_t ExportRotatedContentAsPicture(TBox* ABox);
  // A shape drawn in an outline other than the rectangle: the screen painter's drawing of it as
  // a picture in an image brick.
  void ExportShapeOutlineAsPicture(TdxFloatingObjectBox* ABox, TdxShape* AShape);
  // The first page of a text box's or frame's own layout, into the current container.
  void ExportOwnLayoutPage(TdxDocumentLayout* ALayout, TdxCustomPieceTable* APieceTable);

  std::unique_ptr<TdxHorizontalPrinterCharacterLinePainter> FHorizontalPrinterLinePainter;
  std::unique_ptr<TdxVerticalPrinterCharacterLinePainter> FVerticalPrinterLinePainter;
  IdxPrintingReportLink* FLink = nullptr;    // not owned
  TdxOfficeBrick* FPageCell = nullptr;       // the link's
  TdxOfficeBrick* FContainerCell = nullptr;  // the link's
  TRect FPageBounds;
  TPoint FOffset;
  int32_t FOwnLayoutDepth = 0;  // inside a text box's or frame's own layout
  // The link's font of each layout font and colour met in this export: the link finds a font by
  // comparing it with each it holds, name and all, and a name may be long.
  std::map<std::pair<const TdxFontInfo*, TdxAlphaColor>, int32_t> FReportFonts;
};
