#pragma once

// The small strategy objects of the graphics exporter: which formatting marks show, how
// pictures, marks and character lines are drawn, the labelled lines of breaks, and the border
// and corner drawing of tables and framed paragraphs.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/layout/paint/BorderPainters.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"

class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxFormattingMarkVisibilityOptions;
class TdxNumberingListBoxWithSeparator;
class TdxRichEditPatternLinePainter;
enum class TdxRichEditFormattingMarkVisibility : uint8_t;

// Whether and how the formatting marks of a row are drawn.
class TdxGraphicsDocumentLayoutExporterWhitespaceStrategy {
 public:
  explicit TdxGraphicsDocumentLayoutExporterWhitespaceStrategy(TdxGraphicsDocumentLayoutExporter* AExporter)
      : FExporter(AExporter) {}
  virtual ~TdxGraphicsDocumentLayoutExporterWhitespaceStrategy() = default;

  TdxGraphicsDocumentLayoutExporter& Exporter() const { return *FExporter; }
  virtual void ExportSpaceBox(TdxBox* ABox) = 0;
  virtual void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) = 0;
  virtual void ExportSectionMarkBox(TdxSectionMarkBox* ABox) = 0;
  virtual void ExportColumnBreakBox(TdxColumnBreakBox* ABox) = 0;
  virtual void ExportPageBreakBox(TdxPageBreakBox* ABox) = 0;
  virtual void ExportTabSpaceBox(TdxTabSpaceBox* ABox) = 0;
  virtual void ExportLineBreakBox(TdxLineBreakBox* ABox) = 0;
  virtual void ExportSeparatorBox(TdxSeparatorBox* ABox) = 0;
  virtual void ExportNumberingListBoxSeparator(TdxNumberingListBoxWithSeparator* ABox) = 0;

 private:
  TdxGraphicsDocumentLayoutExporter* FExporter;  // not owned
};

// Every mark is drawn: space dots, pilcrows, arrows, separators and break labels.
class TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy
    : public TdxGraphicsDocumentLayoutExporterWhitespaceStrategy {
 public:
  using TdxGraphicsDocumentLayoutExporterWhitespaceStrategy::
      TdxGraphicsDocumentLayoutExporterWhitespaceStrategy;
  void ExportSpaceBox(TdxBox* ABox) override;
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override;
  void ExportSectionMarkBox(TdxSectionMarkBox* ABox) override;
  void ExportColumnBreakBox(TdxColumnBreakBox* ABox) override;
  void ExportPageBreakBox(TdxPageBreakBox* ABox) override;
  void ExportTabSpaceBox(TdxTabSpaceBox* ABox) override;
  void ExportLineBreakBox(TdxLineBreakBox* ABox) override;
  void ExportSeparatorBox(TdxSeparatorBox* ABox) override;
  // The tab after a list number, when it has room.
  void ExportNumberingListBoxSeparator(TdxNumberingListBoxWithSeparator* ABox) override;
};

// Marks are hidden, except the kinds the document's options make visible one by one; breaks
// and line breaks never show.
class TdxGraphicsDocumentLayoutExporterHideWhitespaceStrategy
    : public TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy {
 public:
  using TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::
      TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy;
  // None when the document has no such options: every mark then stays hidden.
  const TdxFormattingMarkVisibilityOptions* FormattingMarkVisibility() const;
  void ExportSpaceBox(TdxBox* ABox) override;
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override;
  void ExportSectionMarkBox(TdxSectionMarkBox*) override {}
  void ExportColumnBreakBox(TdxColumnBreakBox*) override {}
  void ExportPageBreakBox(TdxPageBreakBox*) override {}
  void ExportTabSpaceBox(TdxTabSpaceBox* ABox) override;
  void ExportLineBreakBox(TdxLineBreakBox*) override {}
  void ExportSeparatorBox(TdxSeparatorBox* ABox) override;

 private:
  bool IsVisible(TdxRichEditFormattingMarkVisibility (TdxFormattingMarkVisibilityOptions::*AMark)()
                     const) const;
};

// How pictures, marks and character lines are drawn on the screen.
class TdxGraphicsDocumentLayoutExporterAdapter {
 public:
  virtual ~TdxGraphicsDocumentLayoutExporterAdapter() = default;
  virtual void ExportInlinePictureBox(TdxGraphicsDocumentLayoutExporter& AExporter,
                                      TdxInlinePictureBox* ABox) = 0;
  virtual void ExportTabSpaceBoxCore(TdxGraphicsDocumentLayoutExporter& AExporter, TdxTabSpaceBox* ABox) = 0;
  virtual void ExportSeparatorBoxCore(TdxGraphicsDocumentLayoutExporter& AExporter,
                                      TdxSeparatorBox* ABox) = 0;
  virtual void ExportLineBreakBoxCore(TdxGraphicsDocumentLayoutExporter& AExporter,
                                      TdxLineBreakBox* ABox) = 0;
  virtual void ExportTabLeader(TdxGraphicsDocumentLayoutExporter& AExporter, TdxTabSpaceBox* ABox) = 0;
  virtual void ExportFloatingObjectPicture(TdxGraphicsDocumentLayoutExporter& AExporter,
                                           TdxFloatingObjectBox* ABox, TdxOfficeImageReference* AImage) = 0;
  // A segment of the row's underlines or strikeouts through its pattern line, cut at the
  // segment's ends.
  void ExportUnderlineBox(TdxGraphicsDocumentLayoutExporter& AExporter, TdxUnderlineBox* AUnderlineBox,
                          TdxUnderline* ALine, TdxAlphaColor AColor);
  void ExportStrikeoutBox(TdxGraphicsDocumentLayoutExporter& AExporter, TdxUnderlineBox* AStrikeoutBox,
                          TdxStrikeout* ALine, TdxAlphaColor AColor);

 private:
  template <typename TLine>
  void ExportCharacterLine(TdxGraphicsDocumentLayoutExporter& AExporter, TdxUnderlineBox* ABox, TLine* ALine,
                           TdxAlphaColor AColor);
};

class TdxScreenGraphicsDocumentLayoutExporterAdapter : public TdxGraphicsDocumentLayoutExporterAdapter {
 public:
  // The picture at its actual size and sizing over its fill, cut at the row when the row is
  // lower than it; an inactive piece table's picture gets a white veil.
  void ExportInlinePictureBox(TdxGraphicsDocumentLayoutExporter& AExporter,
                              TdxInlinePictureBox* ABox) override;
  void ExportTabSpaceBoxCore(TdxGraphicsDocumentLayoutExporter& AExporter, TdxTabSpaceBox* ABox) override {
    ExportSingleCharacterMarkBoxCore(AExporter, ABox);
  }
  void ExportSeparatorBoxCore(TdxGraphicsDocumentLayoutExporter& AExporter, TdxSeparatorBox* ABox) override {
    ExportSingleCharacterMarkBoxCore(AExporter, ABox);
  }
  void ExportLineBreakBoxCore(TdxGraphicsDocumentLayoutExporter& AExporter, TdxLineBreakBox* ABox) override {
    DrawLineBreakArrow(AExporter, ABox);
  }
  void ExportTabLeader(TdxGraphicsDocumentLayoutExporter& AExporter, TdxTabSpaceBox* ABox) override {
    AExporter.ExportTabLeaderText(ABox);
  }
  void ExportFloatingObjectPicture(TdxGraphicsDocumentLayoutExporter& AExporter, TdxFloatingObjectBox* ABox,
                                   TdxOfficeImageReference* AImage) override;
  // A carriage-return sign: an arrow pointing left whose shaft turns up at the right, in a
  // square as wide as the box.
  void DrawLineBreakArrow(TdxGraphicsDocumentLayoutExporter& AExporter, TdxLineBreakBox* ABox);
  // The box's mark character centred in it.
  void ExportSingleCharacterMarkBoxCore(TdxGraphicsDocumentLayoutExporter& AExporter, TdxBox* ABox);
  void DrawInlinePicture(TdxGraphicsDocumentLayoutExporter& AExporter, TdxInlinePictureBox* ABox,
                         const TRect& ARect);
};

// The labelled line of a page, column or section break: the label centred in the mark
// rectangle with a line on each side, or only the line when the label does not fit.
class TdxMarkBoxExporterBase {
 public:
  explicit TdxMarkBoxExporterBase(TdxGraphicsDocumentLayoutExporter* AExporter) : FExporter(AExporter) {}
  virtual ~TdxMarkBoxExporterBase() = default;

  TdxGraphicsDocumentLayoutExporter& Exporter() const { return *FExporter; }
  virtual String GetLabel() const = 0;
  virtual void DrawMarkLine(const TRect& ABounds, TdxAlphaColor AColor) = 0;
  void Export(TdxBox* ABox, const TRect& ABounds);

 protected:
  int32_t FPaddingsWidth = 0;
  int32_t FSpacingWidth = 0;

 private:
  TdxGraphicsDocumentLayoutExporter* FExporter;  // not owned
};

class TdxPageBreakMarkBoxExporter : public TdxMarkBoxExporterBase {
 public:
  using TdxMarkBoxExporterBase::TdxMarkBoxExporterBase;
  String GetLabel() const override;
  void DrawMarkLine(const TRect& ABounds, TdxAlphaColor AColor) override;
};

class TdxColumnBreakMarkBoxExporter : public TdxMarkBoxExporterBase {
 public:
  using TdxMarkBoxExporterBase::TdxMarkBoxExporterBase;
  String GetLabel() const override;
  void DrawMarkLine(const TRect& ABounds, TdxAlphaColor AColor) override;
};

// Two lines, 3 units above and below the middle.
class TdxSectionBreakMarkBoxExporter : public TdxMarkBoxExporterBase {
 public:
  using TdxMarkBoxExporterBase::TdxMarkBoxExporterBase;
  String GetLabel() const override;
  void DrawMarkLine(const TRect& ABounds, TdxAlphaColor AColor) override;
};

// The border and corner drawing surface of the screen: the painter and the exporter's two line
// painters.
class TdxGraphicsPainterWrapper : public IdxPainterWrapper {
 public:
  TdxGraphicsPainterWrapper(TdxPainter* APainter, TdxRichEditPatternLinePainter* AHorizontalLinePainter,
                            TdxRichEditPatternLinePainter* AVerticalLinePainter)
      : FPainter(APainter),
        FHorizontalLinePainter(AHorizontalLinePainter),
        FVerticalLinePainter(AVerticalLinePainter) {}
  IdxUnderlinePainter* HorizontalLinePainter() override;
  IdxUnderlinePainter* VerticalLinePainter() override;
  void SnapWidths(std::vector<float>& AWidths) override { FPainter->SnapWidths(AWidths); }
  void SnapHeights(std::vector<float>& AHeights) override { FPainter->SnapHeights(AHeights); }
  void FillRectangle(TdxAlphaColor AColor, const TRectF& ABounds) override {
    FPainter->FillRectangle(AColor, ABounds);
  }
  TPointF GetSnappedPoint(const TPointF& APoint) override { return FPainter->GetSnappedPoint(APoint); }

 private:
  TdxPainter* FPainter;                                   // not owned
  TdxRichEditPatternLinePainter* FHorizontalLinePainter;  // not owned
  TdxRichEditPatternLinePainter* FVerticalLinePainter;    // not owned
};

// The painter of a table border: none for the styles that draw no line, the double or triple
// painter for a compound style, else a single one with ALine (the style's character line; none
// draws solid). The width is the border's actual width through AConverter. Screen and printing
// share it.
std::unique_ptr<TdxTableBorderPainter> CreateTableBorderPainter(
    const TdxBorderInfo& ABorder, const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
    IdxPainterWrapper& APainter, TdxUnderline* ALine);

// One border or corner of a table or a framed paragraph, made and freed for each one drawn.
class TdxGraphicsDocumentLayoutExporterTableBorder {
 public:
  // The border's rectangle is in drawing coordinates already; corners take the offset of ABounds.
  TdxGraphicsDocumentLayoutExporterTableBorder(TdxGraphicsDocumentLayoutExporter* AExporter,
                                               const TRect& ABounds)
      : FExporter(AExporter), FBounds(ABounds) {}
  explicit TdxGraphicsDocumentLayoutExporterTableBorder(TdxGraphicsDocumentLayoutExporter* AExporter)
      : FExporter(AExporter) {}
  virtual ~TdxGraphicsDocumentLayoutExporterTableBorder() = default;

  virtual TPoint GetOffset() const { return {FBounds.Left, FBounds.Top}; }
  // None for the styles that draw no line; a compound style gets its double or triple painter,
  // any other a single one with the style's character line (none: solid).
  virtual std::unique_ptr<TdxTableBorderPainter> CreateBorderPainter(
      const TdxBorderInfo& ABorder, const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
      IdxPainterWrapper& APainter);
  virtual TdxUnderline* GetBorderLine(TdxBorderLineStyle ALineStyle) const;
  virtual std::unique_ptr<TdxTableCornerPainter> CreateCornerPainter(TdxCornerViewInfoBase* ACorner);
  void ExportTableBorder(const TdxBorderInfo& ABorder, const TRect& ADrawingBounds,
                         TdxTableBorderViewInfoBase& AViewInfo,
                         const TdxDocumentModelUnitToLayoutUnitConverter* AConverter);
  void ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner, int32_t X, int32_t Y);

 private:
  TdxGraphicsDocumentLayoutExporter* FExporter;  // not owned
  TRect FBounds;
};
