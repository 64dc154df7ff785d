#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/layout/paint/LayoutExporter.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/formatting/TextColors.h"

class TdxBorderInfo;
class TdxGraphicsDocumentLayoutExporterAdapter;
class TdxGraphicsDocumentLayoutExporterWhitespaceStrategy;
class TdxMarkBoxExporterBase;
class TdxParagraphFormattingInfo;
class TdxRowCollection;
class TdxTableCornerPainter;

// The exporter that puts a page on a painter: text, formatting marks (through a whitespace
// strategy), break labels, pictures and marks (through an adapter), underlines and strikeouts,
// highlights, shapes, frames, text boxes and table backgrounds and borders. Colours of an
// inactive piece table (the body while a header is edited, and the other way round) fade toward
// white; table backgrounds do not. Without an adapter (none given) it takes the screen one; the
// adapters and strategies are declared in GraphicsExporterStrategies.h, which callers include.
class TdxGraphicsDocumentLayoutExporter : public TdxBoundedDocumentLayoutExporter {
 public:
  TdxGraphicsDocumentLayoutExporter(TdxCustomDocumentModel* ADocumentModel, const TdxTextColors& ATextColors,
                                    bool AHidePartiallyVisibleRow, const TRect& ABounds,
                                    std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
                                    TdxPainter* APainter);
  TdxGraphicsDocumentLayoutExporter(TdxCustomDocumentModel* ADocumentModel, const TdxTextColors& ATextColors,
                                    const TRect& ABounds,
                                    std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
                                    TdxPainter* APainter);
  ~TdxGraphicsDocumentLayoutExporter() override;

  TdxPainter* Painter() const override { return FPainter; }
  TdxGraphicsDocumentLayoutExporterAdapter& Adapter() const { return *FAdapter; }
  TdxGraphicsDocumentLayoutExporterWhitespaceStrategy& WhitespaceStrategy() const {
    return *FWhitespaceStrategy;
  }
  // Marks shown: every mark through the show strategy; hidden: only those the document's
  // formatting-mark options make visible one by one.
  void SetShowWhitespace(bool AValue) override;
  bool HidePartiallyVisibleRow() const { return FHidePartiallyVisibleRow; }
  void SetHidePartiallyVisibleRow(bool AValue) { FHidePartiallyVisibleRow = AValue; }
  bool DrawInactivePieceTableWithDifferentColor() const { return FDrawInactivePieceTableWithDifferentColor; }
  void SetDrawInactivePieceTableWithDifferentColor(bool AValue) {
    FDrawInactivePieceTableWithDifferentColor = AValue;
  }

  // A text box's piece table belongs to the piece table that anchors it.
  static TdxCustomPieceTable* GetOwnerPieceTable(TdxCustomPieceTable* APieceTable);
  // Whether the content being exported belongs to a piece table other than the one edited.
  bool IsInactivePieceTable() const;
  TdxAlphaColor FadeInactiveColor(TdxAlphaColor AColor) const;
  // Each channel blended with white at 128/255 for the colour; the result is opaque.
  static TdxAlphaColor FadeColor(TdxAlphaColor AColor);
  // The box's automatic or own colour against what lies under ABounds, faded when inactive.
  TdxAlphaColor GetActualForeColor(TdxBox* ABox, const TRect& ABounds) const;
  // Paragraph, shape and highlight backgrounds: 0 and 0x00FFFFFF mean no colour.
  void FillRectangle(TdxAlphaColor AColor, const TRect& ARect);
  static bool HasRestartMergedCell(TdxTableRowViewInfoBase* ARow);
  // The row's own background when its exception sets one, else its table's.
  static TdxAlphaColor GetActualBackgroundColor(TdxTableRowViewInfoBase* ARow);
  // The text of a paragraph mark box of ALength characters: a currency sign for each at the end
  // of a table cell, a pilcrow otherwise.
  static String GetParagraphMarkText(int32_t ALength, bool AEndsTableCell);

  // Clip through the painter.
  TRectF GetClipBounds() const override { return FPainter->RectangularClipBounds(); }
  void SetClipBounds(const TRectF& ARect) override { FPainter->SetClipBounds(ARect); }
  void ApplyClipBoundsCore(const TRectF& ARect) override { FPainter->ApplyClipBounds(ARect); }
  void RestoreClipBoundsCore(const TRectF& ARect) override { FPainter->RestoreClipBounds(ARect); }
  void ApplyHeaderFooterClipBounds(const TRectF& ABounds, TRectF& AOldClip) override {
    AOldClip = FPainter->ApplyClipBounds(ABounds);
  }
  void RestoreHeaderFooterClipBounds(const TRectF& AOldClip) override {
    FPainter->RestoreClipBounds(AOldClip);
  }
  void ApplyTableCellClipBounds(const TRectF& ABounds) override { FPainter->ApplyClipBounds(ABounds); }
  void RestoreTableCellClipBounds(const TRectF& ABounds) override { FPainter->RestoreClipBounds(ABounds); }

  // Rows: a row that reaches below Bounds, or below a set VisibleBounds (the view cuts it at its
  // bottom), is left out when HidePartiallyVisibleRow; rows and table rows outside VisibleBounds
  // are left out.
  bool ShouldExportRow(TdxRow* ARow) override;
  bool IsTableRowVisible(TdxTableRowViewInfoBase* ARow) override;
  bool IsAnchorVisible(TdxTableCellVerticalAnchor* AAnchor) override;
  bool HasRowHighlightAreas(TdxRow* ARow) const override;
  // Field, editable-range and comment highlights, then the row's own highlights.
  void ExportRowHighlightAreas() override;
  void ExportRowSpecialHighlightAreas();
  void ExportHighlightArea(const TdxHighlightArea& AArea) override;

  // Rotation about the centre of the box's drawing bounds by the object's angle.
  bool BeginRotation(TdxBox* ABox) override;
  void EndRotation(bool APushed) override;

  // The boxes of a row.
  void ExportTextBox(TdxTextBox* ABox) override;
  void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) override;
  void ExportNumberingListBox(TdxNumberingListBox* ABox) override;
  void ExportLineNumberBox(TdxLineNumberBox* ABox) override;
  // The hyphen is drawn as part of the text before it.
  void ExportHyphenBox(TdxHyphenBox*) override {}
  void ExportSpaceBox(TdxBox* ABox) override;
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override;
  void ExportSectionMarkBox(TdxSectionMarkBox* ABox) override;
  void ExportColumnBreakBox(TdxColumnBreakBox* ABox) override;
  void ExportPageBreakBox(TdxPageBreakBox* ABox) override;
  void ExportTabSpaceBox(TdxTabSpaceBox* ABox) override;
  void ExportLineBreakBox(TdxLineBreakBox* ABox) override;
  void ExportSeparatorBox(TdxSeparatorBox* ABox) override;
  void ExportInlinePictureBox(TdxInlinePictureBox* ABox) override;
  void ExportUnderlineBox(TdxUnderlineBox* AUnderlineBox) override;
  void ExportStrikeoutBox(TdxUnderlineBox* AStrikeoutBox) override;
  // The views paint comments themselves.
  void ExportComment(void* AComment) override;

  // Pictures, shapes, frames and text boxes.
  void ExportFloatingObjectPicture(TdxFloatingObjectBox* ABox, TdxOfficeImageReference* AImage) override;
  void ExportFloatingObjectShape(TdxFloatingObjectBox* ABox, TdxShape* AShape) override;
  // Shape, picture and non-upright text turn with the object about the centre of its box.
  bool ExportRotatedContent(TdxFloatingObjectBox* ABox) override;
  bool ExportRotatedContent(TdxParagraphFrameBox* AFrame) override;
  // Composite objects draw inside their bounds and are skipped when nothing of them is visible.
  bool BeginExportCompositeObject(const TRect& ABounds, TdxCustomPieceTable* APieceTable, TRectF& AOldClip,
                                  TRectF& AClip, TdxCustomPieceTable*& AOldPieceTable) override;
  void EndExportCompositeObject(const TRectF& AOldClip, TdxCustomPieceTable* AOldPieceTable) override;
  // A text box: the first page of its layout within its content bounds, its text resolving its
  // colours against the shape's fill.
  void ExportFloatingObjectTextBox(TdxFloatingObjectBox* ABox, TdxTextBoxFloatingObjectContent* AContent,
                                   TdxDocumentLayout* ALayout) override;
  void ExportParagraphFrameTextBox(TdxParagraphFrameBox* AFrame, TdxDocumentLayout* ALayout) override;
  // A frame's paragraph shading and borders: behind its rows for a frame with a layout of its
  // own, else around its content bounds.
  void ExportParagraphFrameShape(TdxParagraphFrameBox* AFrame) override;
  void FillParagraphBackground(TdxAlphaColor AColor, const TRect& ADrawingBounds) override {
    FillRectangle(AColor, ADrawingBounds);
  }

  // Tables: cell and row backgrounds are painted as they are, never faded.
  void ExportTableCell(TdxTableCellViewInfo* ACell) override;
  // The row's background shows only in the cell spacing: the cells are taken out of the clip.
  void ExportTableRow(TdxTableRowViewInfoBase* ARow) override;
  void ExportTableBorder(TdxTableBorderViewInfoBase* ABorder, const TRect& ACellBounds) override;
  void ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner, int32_t X, int32_t Y) override;

  // Used by the strategies and the adapter.
  virtual void DrawBoxString(TdxBox* ABox, const TRect& ARect, const String& AText);
  virtual void DrawSpaceBoxString(TdxBox* ABox, const TRect& ARect, const String& AText);
  virtual void ExportTabLeaderText(TdxTabSpaceBox* ABox);
  virtual void ExportParagraphMarkBoxCore(TdxParagraphMarkBox* ABox);
  virtual void ExportSectionMarkBoxCore(TdxSectionMarkBox* ABox);
  virtual void ExportColumnBreakBoxCore(TdxColumnBreakBox* ABox);
  virtual void ExportPageBreakBoxCore(TdxPageBreakBox* ABox);
  // A break label in the box's width and the current row's height.
  virtual void ExportMarkBox(TdxBox* ABox, TdxMarkBoxExporterBase& AExporter);
  virtual std::unique_ptr<TdxTableCornerPainter> CreateCornerPainter(TdxCornerViewInfoBase* ACorner);

 protected:
  virtual void ExportTextBoxCore(TdxBox* ABox);
  virtual void ExportLineNumberBoxCore(TdxLineNumberBox* ABox);
  virtual void ExportNumberingListBoxCore(TdxNumberingListBox* ABox);

 private:
  TdxPainter* FPainter;  // not owned
  std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> FAdapter;
  std::unique_ptr<TdxGraphicsDocumentLayoutExporterWhitespaceStrategy> FWhitespaceStrategy;
  bool FHidePartiallyVisibleRow;
  bool FDrawInactivePieceTableWithDifferentColor = true;
};

// The exporter of the views: text too small to read becomes a half-tone bar in its colour, and
// misspelled words get their squiggles in the spell checker's colour and style.
class TdxScreenOptimizedGraphicsDocumentLayoutExporter : public TdxGraphicsDocumentLayoutExporter {
 public:
  TdxScreenOptimizedGraphicsDocumentLayoutExporter(
      TdxCustomDocumentModel* ADocumentModel, float AScaleFactor, const TdxTextColors& ATextColors,
      const TRect& ABounds, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
      TdxPainter* APainter);
  ~TdxScreenOptimizedGraphicsDocumentLayoutExporter() override;

  // Two device pixels in layout units, rounded up.
  int32_t Pixel() const { return FPixel; }
  float ScaleFactor() const { return FScaleFactor; }
  // The squiggles' pen: the spell checker's underline colour, opaque, or opaque red without one.
  const TdxPen& ErrorWavyLinePen() const { return *FErrorWavyLinePen; }

  // Whether the box is lower than the text the view still calls readable. Every system draws
  // such text as bars.
  virtual bool ShouldOptimizeBox(TdxBox* ABox) const;
  virtual void ExportBoxOptimized(TdxBox* ABox);

  void ExportTextBox(TdxTextBox* ABox) override;
  void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) override;
  void ExportHyphenBox(TdxHyphenBox* ABox) override;
  void ExportLineNumberBox(TdxLineNumberBox* ABox) override;
  void ExportNumberingListBox(TdxNumberingListBox* ABox) override;
  void ExportSeparatorBox(TdxSeparatorBox* ABox) override;
  void ExportSpaceBox(TdxBox* ABox) override;
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override;
  // A straight line for the line style, else a wave.
  void ExportErrorBox(TdxErrorBox* AErrorBox) override;
  // The squiggles go over the text and its lines.
  void ExportRowContent() override;
  void FinishExport() override { Painter()->FinishPaint(); }

 private:
  int32_t FPixel;
  TdxPen* FErrorWavyLinePen;  // the painter's, given back at destruction
  bool FErrorUnderlineIsLine = false;
  float FScaleFactor;
};

// The same without line numbers, for views that show none.
class TdxScreenOptimizedGraphicsDocumentLayoutExporterNoLineNumbers
    : public TdxScreenOptimizedGraphicsDocumentLayoutExporter {
 public:
  using TdxScreenOptimizedGraphicsDocumentLayoutExporter::TdxScreenOptimizedGraphicsDocumentLayoutExporter;
  void ExportLineNumberBox(TdxLineNumberBox*) override {}
};
