#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "richedit/layout/LayoutExporter.h"
#include "richedit/layout/Painter.h"
#include "richedit/model/BorderInfo.h"
#include "richedit/model/TextColors.h"
#include "richedit/model/utils/ImageSizeMode.h"

class TdxBorderInfo;
class TdxFloatingObjectAnchorRun;
class TdxOfficeImage;
class TdxParagraphFormattingInfo;
class TdxRowCollection;

extern const platform::ResourceString sdxRichEditPageBreakMark;
extern const platform::ResourceString sdxRichEditColumnBreakMark;
extern const platform::ResourceString sdxRichEditSectionBreakMark;
// Registers the break labels (and their Russian translations); repeated calls do nothing.
void RegisterBreakMarkTexts();

// Whether one kind of formatting mark shows while the marks as a whole are hidden: Auto and
// Hidden keep it hidden, Visible shows it.
enum class TdxRichEditFormattingMarkVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

// The marks that can be shown one by one; the view hands in its options.
struct TdxFormattingMarkVisibility {
  TdxRichEditFormattingMarkVisibility ParagraphMark = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility Separator = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility Space = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility TabCharacter = TdxRichEditFormattingMarkVisibility::Auto;
};

// The exporter that puts a page on a painter: text, formatting marks, break labels, underlines
// and strikeouts, highlights and table backgrounds and borders. Colours of an inactive piece
// table (the body while a header is edited, and the other way round) fade toward white.
class TdxGraphicsDocumentLayoutExporter : public TdxDocumentLayoutExporter {
 public:
  TdxGraphicsDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable, TdxPainter* APainter,
                                    const TRect& ABounds);

  TdxPainter& Painter() const { return *FPainter; }
  const TRect& Bounds() const { return FBounds; }
  TPoint Offset() const { return {FBounds.Left, FBounds.Top}; }
  TRect GetDrawingBounds(const TRect& ABounds) const override;
  bool IsBoundsVisible(const TRect& ARect) const override;

  const TdxTextColors& TextColors() const { return FTextColors; }
  void SetTextColors(const TdxTextColors& AValue) { FTextColors = AValue; }
  const TdxFormattingMarkVisibility& FormattingMarkVisibility() const { return FFormattingMarkVisibility; }
  void SetFormattingMarkVisibility(const TdxFormattingMarkVisibility& AValue) {
    FFormattingMarkVisibility = AValue;
  }
  // The part of the surface that is visible; empty: all of it.
  const TRect& VisibleBounds() const { return FVisibleBounds; }
  void SetVisibleBounds(const TRect& AValue) { FVisibleBounds = AValue; }
  bool HidePartiallyVisibleRow() const { return FHidePartiallyVisibleRow; }
  void SetHidePartiallyVisibleRow(bool AValue) { FHidePartiallyVisibleRow = AValue; }

  // The piece table being edited; content of any other is painted faded.
  void SetActivePieceTable(TdxCustomPieceTable* AValue) { FActivePieceTable = AValue; }
  bool DrawInactivePieceTableWithDifferentColor() const { return FDrawInactivePieceTableWithDifferentColor; }
  void SetDrawInactivePieceTableWithDifferentColor(bool AValue) {
    FDrawInactivePieceTableWithDifferentColor = AValue;
  }
  bool IsInactivePieceTable() const;
  TdxAlphaColor FadeInactiveColor(TdxAlphaColor AColor) const;
  // Each channel blended with white at 128/255 for the colour; the result is opaque.
  static TdxAlphaColor FadeColor(TdxAlphaColor AColor);

  TdxRectF GetClipBounds() const override { return FPainter->RectangularClipBounds(); }
  void SetClipBounds(const TdxRectF& ARect) override { FPainter->SetClipBounds(ARect); }

  // Paragraph, shape and highlight backgrounds: 0 and 0x00FFFFFF mean no colour.
  void FillRectangle(TdxAlphaColor AColor, const TRect& ARect);
  void ExportHighlightArea(TdxAlphaColor AColor, const TRect& ABounds);
  // The text of a paragraph mark box of ALength characters: a currency sign for each at the end
  // of a table cell, a pilcrow otherwise.
  static String GetParagraphMarkText(int32_t ALength, bool AEndsTableCell);
  void ExportParagraphMarkBox(const TRect& ABounds, int32_t ALength, bool AEndsTableCell,
                              TdxAlphaColor AForeColor);

  // Rotation about the centre of the drawing bounds; answers whether a transform was pushed.
  bool BeginRotation(const TRect& ABounds, float AAngleInDegrees);
  void EndRotation(bool APushed);

  // Break labels: the label centred in ABounds on a line across it, or only the line when the
  // label does not fit.
  enum class TdxBreakMarkKind : uint8_t { Page, Column, Section };
  void ExportBreakMark(TdxBreakMarkKind AKind, const TRect& ABounds, TdxAlphaColor AForeColor);

  // The walk: every row's highlights before any text of the column.
  void ExportRows(TdxColumn* AColumn) override;
  bool ShouldExportRow(TdxRow* ARow) override;
  bool HasRowHighlightAreas(TdxRow* ARow) const;
  void ExportRowBackground(TdxRow* ARow);
  void ExportRowHighlightAreas();

  // The boxes of a row.
  void ExportTextBox(TdxTextBox* ABox) override;
  void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) override;
  void ExportNumberingListBox(TdxNumberingListBox* ABox) override;
  void ExportLineNumberBox(TdxLineNumberBox* ABox) override;
  void ExportSpaceBox(TdxBox* ABox) override;
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override;
  void ExportSectionMarkBox(TdxSectionMarkBox* ABox) override;
  void ExportColumnBreakBox(TdxColumnBreakBox* ABox) override;
  void ExportPageBreakBox(TdxPageBreakBox* ABox) override;
  void ExportTabSpaceBox(TdxTabSpaceBox* ABox) override;
  void ExportLineBreakBox(TdxLineBreakBox* ABox) override;
  void ExportSeparatorBox(TdxSeparatorBox* ABox) override;
  void ExportUnderlineBox(TdxUnderlineBox* AUnderlineBox) override;
  void ExportStrikeoutBox(TdxUnderlineBox* AStrikeoutBox) override;

  // Pictures: a picture of an inactive piece table gets a half-transparent white veil.
  void ExportInlinePictureBox(TdxInlinePictureBox* ABox) override;
  void ExportFloatingObjectPicture(TdxFloatingObjectBox* ABox, TdxOfficeImageReference* AImage) override;
  // The picture placed in ABounds (drawing coordinates) by the sizing mode; a picture that
  // reaches beyond ABounds is cut at them.
  void DrawImage(const TdxOfficeImage& AImage, const TRect& ABounds, TdxImageSizeMode ASizing,
                 const TSize& AImageSize);
  // A tiled picture: copies of its actual size from the box's top-left corner, rows of them
  // down the box, cut at its right and bottom.
  static constexpr int64_t MaxImageTilesPerSide = 256;
  static std::vector<TRect> GetImageTiles(const TRect& ABounds, const TSize& AImageSize);
  void DrawTiledImage(const TdxOfficeImage& AImage, const TRect& ABounds, const TSize& AImageSize);
  // Shapes: the fill, then the outline inside the box.
  void ExportFloatingObjectShape(TdxFloatingObjectBox* ABox, TdxShape* AShape) override;
  // The outline width in layout units, or -1 for no outline. A box laid out without room for an
  // outline draws the thinnest line for an explicit zero width with a set colour, else none.
  int32_t GetShapeOutlinePenWidth(TdxFloatingObjectAnchorRun* ARun, TdxFloatingObjectBox* ABox) const;
  // Shape, picture and non-upright text turn with the object about the centre of its box.
  bool ExportRotatedContent(TdxFloatingObjectBox* ABox) override;
  bool ExportRotatedContent(TdxParagraphFrameBox* AFrame) override;

  // Composite objects draw inside their bounds and are skipped when nothing of them is visible.
  bool BeginExportCompositeObject(const TRect& ABounds, TdxCustomPieceTable* APieceTable, TdxRectF& AOldClip,
                                  TdxRectF& AClip, TdxCustomPieceTable*& AOldPieceTable) override;
  void EndExportCompositeObject(const TdxRectF& AOldClip, TdxCustomPieceTable* AOldPieceTable) override;
  // A text box: the first page of its layout within its content bounds, its text resolving its
  // colours against the shape's fill.
  void ExportFloatingObjectTextBox(TdxFloatingObjectBox* ABox, TdxTextBoxFloatingObjectContent* AContent,
                                   TdxDocumentLayout* ALayout) override;
  // A frame's paragraph shading and borders: around its content bounds, or, for a frame with a
  // layout of its own, behind its rows (a bordered rectangle per run of rows outside tables).
  void ExportParagraphFrameShape(TdxParagraphFrameBox* AFrame) override;
  void ExportParagraphFrameTextBox(TdxParagraphFrameBox* AFrame, TdxDocumentLayout* ALayout) override;
  void DrawParagraphBordersWithCorners(const TRect& ABounds, const TdxParagraphFormattingInfo& AParagraph);
  // The height a row of a frame's layout covers: the first row reaches up to the frame's top and
  // the last down to its bottom.
  static int32_t GetActualBoxHeight(const TRect& AFrameBounds, TdxRowCollection& ARows, int32_t AIndex);

  // Tables: cell backgrounds are painted as they are, never faded.
  void ExportTableCell(TdxTableCellViewInfo* ACell) override;
  void ExportTableBorder(TdxTableBorderViewInfoBase* ABorder, const TRect& ACellBounds) override;
  // The pieces of the corner's pattern around the crossing at (X, Y), so that lines join there.
  void ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner, int32_t X, int32_t Y) override;
  // A border line of AWidth units along the zero-width (or zero-height) rectangle ABounds, in
  // drawing coordinates; styles without a line draw nothing.
  void DrawBorderLine(const TdxBorderInfo& ABorder, float AWidth, const TRect& ABounds, bool AVertical);
  // The lines and gaps across a compound border (double, triple, thin-thick...) of AWidth units:
  // the offset of the first line, then line, gap, line...; each part that exists is at least one
  // unit. Empty for styles of one line.
  static std::vector<int32_t> GetCompoundBorderSteps(TdxBorderLineStyle AStyle, float AWidth);

  // A character line of the given underline type in ABounds (drawing coordinates): solid,
  // doubled, dashed or dotted in steps of the line's thickness, or a wave.
  void DrawCharacterLine(int32_t AUnderlineType, const TRect& ABounds, TdxAlphaColor AColor);
  void DrawWave(const TRect& ABounds, TdxAlphaColor AColor, int32_t AThickness);

  TdxAlphaColor GetActualForeColor(TdxBox* ABox, const TRect& ABounds) const;

 protected:
  virtual void ExportTextBoxCore(TdxBox* ABox);
  void DrawBoxString(TdxBox* ABox, const TRect& ARect, const String& AText);
  // A one-character mark (tab arrow, column separator) centred in its box.
  void ExportSingleCharacterMarkBox(TdxBox* ABox, const String& AText);
  bool ShowsMark(TdxRichEditFormattingMarkVisibility AVisibility) const {
    return ShowWhitespace() || AVisibility == TdxRichEditFormattingMarkVisibility::Visible;
  }
  // The mark rectangle of a break: the box's width, the current row's height.
  TRect GetBreakMarkBounds(TdxBox* ABox) const;

 private:
  TdxPainter* FPainter;  // not owned
  TRect FBounds;
  TRect FVisibleBounds;
  TdxTextColors FTextColors = TdxTextColors::Default();
  TdxFormattingMarkVisibility FFormattingMarkVisibility;
  TdxCustomPieceTable* FActivePieceTable = nullptr;  // not owned
  bool FDrawInactivePieceTableWithDifferentColor = true;
  bool FHidePartiallyVisibleRow = false;
};

// The exporter of the views: text too small to read becomes a half-tone bar in its colour, and
// misspelled words get their squiggles.
class TdxScreenOptimizedGraphicsDocumentLayoutExporter : public TdxGraphicsDocumentLayoutExporter {
 public:
  // APixel: two device pixels in layout units, rounded up.
  TdxScreenOptimizedGraphicsDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable, TdxPainter* APainter,
                                                   const TRect& ABounds, int32_t APixel);
  int32_t Pixel() const { return FPixel; }
  // Without a spell checker the squiggles are opaque red.
  TdxAlphaColor ErrorUnderlineColor() const { return FErrorUnderlineColor; }
  void SetErrorUnderlineColor(TdxAlphaColor AValue) { FErrorUnderlineColor = AValue | 0xFF000000u; }
  // A straight line instead of the wave, as the spell checker's underline style may ask.
  bool ErrorUnderlineIsLine() const { return FErrorUnderlineIsLine; }
  void SetErrorUnderlineIsLine(bool AValue) { FErrorUnderlineIsLine = AValue; }

  bool ShouldOptimizeBox(const TRect& ABoxBounds) const;
  void ExportBoxOptimized(const TRect& ABoxBounds, TdxAlphaColor AForeColor);
  // A text box: a bar when too small, else its text in the given font.
  void ExportTextBox(const TRect& ABoxBounds, const String& AText, const String& AFontName,
                     float ASizeInPoints, TdxAlphaColor AForeColor);
  using TdxGraphicsDocumentLayoutExporter::ExportTextBox;

  void ExportSpaceBox(TdxBox* ABox) override;
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override;
  using TdxGraphicsDocumentLayoutExporter::ExportParagraphMarkBox;
  void ExportErrorBox(TdxErrorBox* AErrorBox) override;
  void ExportRowContent() override;
  void FinishExport() { Painter().FinishPaint(); }

 protected:
  void ExportTextBoxCore(TdxBox* ABox) override;

 private:
  int32_t FPixel;
  TdxAlphaColor FErrorUnderlineColor = 0xFFFF0000;
  bool FErrorUnderlineIsLine = false;
};

// The same without line numbers, for views that show none.
class TdxScreenOptimizedGraphicsDocumentLayoutExporterNoLineNumbers
    : public TdxScreenOptimizedGraphicsDocumentLayoutExporter {
 public:
  using TdxScreenOptimizedGraphicsDocumentLayoutExporter::TdxScreenOptimizedGraphicsDocumentLayoutExporter;
  void ExportLineNumberBox(TdxLineNumberBox*) override {}
};
