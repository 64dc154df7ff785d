#pragma once

#include <cstdint>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "richedit/layout/LayoutExporter.h"
#include "richedit/layout/Painter.h"

extern const platform::ResourceString sdxRichEditPageBreakMark;
extern const platform::ResourceString sdxRichEditColumnBreakMark;
extern const platform::ResourceString sdxRichEditSectionBreakMark;
// Registers the break labels (and their Russian translations); repeated calls do nothing.
void RegisterBreakMarkTexts();

// The exporter that puts a page on a painter: colours of an inactive piece table (the body while
// a header is edited, and the other way round) fade toward white.
class TdxGraphicsDocumentLayoutExporter : public TdxDocumentLayoutExporter {
 public:
  TdxGraphicsDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable, TdxPainter* APainter,
                                    const TRect& ABounds);

  TdxPainter& Painter() const { return *FPainter; }
  const TRect& Bounds() const { return FBounds; }
  TPoint Offset() const { return {FBounds.Left, FBounds.Top}; }
  TRect GetDrawingBounds(const TRect& ABounds) const override;
  bool IsBoundsVisible(const TRect& ARect) const override;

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

 private:
  TdxPainter* FPainter;  // not owned
  TRect FBounds;
  TdxCustomPieceTable* FActivePieceTable = nullptr;  // not owned
  bool FDrawInactivePieceTableWithDifferentColor = true;
};

// The exporter of the views: text too small to read becomes a half-tone bar in its colour.
class TdxScreenOptimizedGraphicsDocumentLayoutExporter : public TdxGraphicsDocumentLayoutExporter {
 public:
  // APixel: two device pixels in layout units, rounded up.
  TdxScreenOptimizedGraphicsDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable, TdxPainter* APainter,
                                                   const TRect& ABounds, int32_t APixel);
  int32_t Pixel() const { return FPixel; }
  bool ShouldOptimizeBox(const TRect& ABoxBounds) const;
  void ExportBoxOptimized(const TRect& ABoxBounds, TdxAlphaColor AForeColor);
  // A text box: a bar when too small, else its text in the given font.
  void ExportTextBox(const TRect& ABoxBounds, const String& AText, const String& AFontName,
                     float ASizeInPoints, TdxAlphaColor AForeColor);

 private:
  int32_t FPixel;
};
