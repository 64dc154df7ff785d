#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/layout/paint/BorderPainters.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

// Pixel layout units at the screen's resolution: one unit is one pixel.
std::unique_ptr<TdxDocumentLayoutUnitConverter> PixelConverter() {
  return TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Pixel, GetScreenDpi());
}

TEST(TdxRichEditPatternLinePainter, DashesKeepTheirOnScreenLengthAtAnyThickness) {
  auto converter = PixelConverter();
  TdxRecordingLayoutPainter painter;
  TdxRichEditHorizontalPatternLinePainter lines(&painter, converter.get());
  TdxUnderlineDotted dotted;
  // 1 pixel thick: 2-pixel dots with 2-pixel gaps, along the top edge.
  lines.DrawUnderline(&dotted, {0, 10, 50, 11}, 0xFF000000);
  ASSERT_EQ(painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"DrawLines", 0, 10, 50, 10, 0xFF000000}));
  EXPECT_EQ(painter.LineWidths[0], 1);
  EXPECT_EQ(painter.DashPatterns[0], (std::vector<float>{2, 2}));
  // 3 pixels thick: the pen counts dashes in widths, so the dots stay 2 pixels long.
  lines.DrawUnderline(&dotted, {0, 10, 50, 13}, 0xFF000000);
  EXPECT_EQ(painter.LineWidths[1], 3);
  ASSERT_EQ(painter.DashPatterns[1].size(), 2u);
  EXPECT_FLOAT_EQ(painter.DashPatterns[1][0] * 3, 2);
  // The break marks' patterns: dots of 2 with gaps of 2, and of 4 for columns.
  EXPECT_EQ(lines.PageBreakPattern(), (std::vector<float>{2, 2}));
  EXPECT_EQ(lines.ColumnBreakPattern(), (std::vector<float>{2, 4}));
  // Every pen taken was given back.
  TdxPen* pen = painter.GetPen(0xFF000000);
  EXPECT_NE(pen, nullptr);
  painter.ReleasePen(pen);
}

TEST(TdxRichEditPatternLinePainter, DoubleLinesAreWholePixelsApart) {
  auto converter = PixelConverter();
  TdxRecordingLayoutPainter painter;
  TdxRichEditHorizontalPatternLinePainter lines(&painter, converter.get());
  TdxUnderlineDouble line;
  // 4 pixels high: two 1-pixel lines with a 2-pixel gap (covering 0..1 and 3..4).
  lines.DrawUnderline(&line, {0, 0, 50, 4}, 0xFF000000);
  ASSERT_EQ(painter.Polylines.size(), 2u);
  EXPECT_EQ(painter.LineWidths, (std::vector<float>{1, 1}));
  EXPECT_FLOAT_EQ(painter.Polylines[0][0].Y, 0.5f);
  EXPECT_FLOAT_EQ(painter.Polylines[1][0].Y, 3.5f);
  // 1 pixel high: still 1-pixel lines, 1 pixel apart.
  lines.DrawUnderline(&line, {0, 0, 50, 1}, 0xFF000000);
  EXPECT_EQ(painter.LineWidths[2], 1);
  EXPECT_FLOAT_EQ(painter.Polylines[3][0].Y - painter.Polylines[2][0].Y, 2);
}

TEST(TdxRichEditPatternLinePainter, WavesAreAtLeastTwoPixelsHighAndNeedRoomToTurn) {
  auto converter = PixelConverter();
  TdxRecordingLayoutPainter painter;
  TdxRichEditHorizontalPatternLinePainter lines(&painter, converter.get());
  TdxUnderlineWave wave;
  lines.DrawUnderline(&wave, {0, 10, 20, 11}, 0xFFFF0000);
  ASSERT_EQ(painter.Polylines.size(), 1u);
  // Turns every 2 pixels between the top and a bottom 2 pixels below it, with the thinnest pen.
  const std::vector<TPointF>& points = painter.Polylines[0];
  ASSERT_EQ(points.size(), 10u);
  EXPECT_EQ(points[0].Y, 10);
  EXPECT_EQ(points[1].Y, 12);
  EXPECT_EQ(points[1].X - points[0].X, 2);
  EXPECT_EQ(painter.LineWidths[0], 0);
  // No longer than one step: no room to turn, no wave.
  lines.DrawUnderline(&wave, {0, 10, 2, 11}, 0xFFFF0000);
  EXPECT_EQ(painter.Polylines.size(), 1u);
}

TEST(TdxRichEditPatternLinePainter, SolidLinesAreNoThickerThanLongAndVerticalOnesRunDown) {
  auto converter = PixelConverter();
  TdxRecordingLayoutPainter painter;
  TdxRichEditHorizontalPatternLinePainter horizontal(&painter, converter.get());
  TdxUnderlineSingle single;
  horizontal.DrawUnderline(&single, {0, 0, 3, 8}, 0xFF000000);
  EXPECT_EQ(painter.LineWidths[0], 3);
  TdxRichEditVerticalPatternLinePainter vertical(&painter, converter.get());
  TdxUnderlineDashed dashed;
  // A border line 2 wide down x = 5: the rotated bounds give its thickness.
  vertical.DrawUnderline(&dashed, {5, 10, 7, 50}, 0xFF000000);
  EXPECT_EQ(painter.Recorder.Calls().back(),
            (platform::testing::RecordedPaint{"DrawLines", 5, 10, 5, 50, 0xFF000000}));
  EXPECT_EQ(painter.LineWidths.back(), 2);
  EXPECT_FLOAT_EQ(painter.DashPatterns.back()[0] * 2, 8);  // dashes of 8 pixels
}

// Over the recording painter, with its own line painters.
class TdxTestPainterWrapper : public IdxPainterWrapper {
 public:
  explicit TdxTestPainterWrapper(TdxRecordingLayoutPainter& APainter)
      : FPainter(APainter),
        FConverter(PixelConverter()),
        FHorizontal(&APainter, FConverter.get()),
        FVertical(&APainter, FConverter.get()) {}
  IdxUnderlinePainter* HorizontalLinePainter() override { return &FHorizontal; }
  IdxUnderlinePainter* VerticalLinePainter() override { return &FVertical; }
  void SnapWidths(std::vector<float>& AWidths) override { FPainter.SnapWidths(AWidths); }
  void SnapHeights(std::vector<float>& AHeights) override { FPainter.SnapHeights(AHeights); }
  void FillRectangle(TdxAlphaColor AColor, const TRectF& ABounds) override {
    FPainter.FillRectangle(AColor, ABounds);
  }
  TPointF GetSnappedPoint(const TPointF& APoint) override { return FPainter.GetSnappedPoint(APoint); }

 private:
  TdxRecordingLayoutPainter& FPainter;
  std::unique_ptr<TdxDocumentLayoutUnitConverter> FConverter;
  TdxRichEditHorizontalPatternLinePainter FHorizontal;
  TdxRichEditVerticalPatternLinePainter FVertical;
};

// A horizontal border of its own with corners that can be set.
class TdxTestHorizontalBorder : public TdxTableBorderViewInfoBase {
 public:
  explicit TdxTestHorizontalBorder(const TdxBorderInfo* ABorder, uint8_t AType = 4)
      : FBorder(ABorder), FType(AType) {}
  const TdxBorderInfo* Border() const override { return FBorder; }
  TdxBorderTypes BorderType() const override { return FType; }
  TdxCornerViewInfoBase* StartCorner() const override { return Start; }
  TdxCornerViewInfoBase* EndCorner() const override { return nullptr; }
  const TdxDocumentModelUnitToLayoutUnitConverter* Converter() const override { return nullptr; }
  TRect GetBounds(const TdxTableViewInfo*) const override { return {}; }
  TdxCornerViewInfoBase* Start = nullptr;

 private:
  const TdxBorderInfo* FBorder;
  uint8_t FType;
};

TEST(TdxTableBorderPainter, BordersAreWholePixelLinesFromTheirCorners) {
  TdxRecordingLayoutPainter painter;
  painter.Scale = 2;  // two pixels a unit
  TdxTestPainterWrapper wrapper(painter);
  TdxBorderInfo border;
  border.SetStyle(TdxBorderLineStyle::Single);
  TdxTestHorizontalBorder top(&border);

  // A single border of width 0 is a line 1 unit thick (two pixels here), in black for no colour.
  TdxSingleBorderPainter single(&wrapper, nullptr, 0);
  single.DrawBorder(top, {10, 20, 110, 60});
  ASSERT_EQ(painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 10, 20, 110, 21, 0xFF000000}));

  // A double border of width 30 with lines at the thirds: two 10-unit lines with a 10-unit gap.
  painter.Recorder.Clear();
  TdxDoubleBorderPainter compound(&wrapper, 30, {0, 1.0f / 3, 2.0f / 3, 1});
  compound.DrawBorder(top, {10, 20, 110, 60});
  ASSERT_EQ(painter.Recorder.Calls().size(), 2u);
  EXPECT_EQ(painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 10, 20, 110, 30, 0xFF000000}));
  EXPECT_EQ(painter.Recorder.Calls()[1],
            (platform::testing::RecordedPaint{"FillRectangle", 10, 40, 110, 50, 0xFF000000}));

  // With a start corner 3 units wide the line starts 3 units later.
  painter.Recorder.Clear();
  TdxSingleLineCornerViewInfo corner(&border, &border, &border, &border, 3, 3,
                                     TdxCornerViewInfoType::OuterHorizontalEnd);
  top.Start = &corner;
  single.DrawBorder(top, {10, 20, 110, 60});
  EXPECT_EQ(painter.Recorder.Calls()[0].Left, 13);
  EXPECT_EQ(painter.Recorder.Calls()[0].Right, 110);
}

TEST(TdxTableBorderPainter, VerticalBordersAreCentredOnlyAtNormalAndOuterCorners) {
  TdxRecordingLayoutPainter painter;
  TdxTestPainterWrapper wrapper(painter);
  TdxBorderInfo border;
  border.SetStyle(TdxBorderLineStyle::Single);
  border.SetColor(0xFF336699);
  TdxTestHorizontalBorder left(&border, 1);
  TdxSingleBorderPainter single(&wrapper, nullptr, 4);
  TdxSingleLineCornerViewInfo normal(&border, &border, &border, &border, 4, 4, TdxCornerViewInfoType::Normal);
  left.Start = &normal;
  single.DrawBorder(left, {100, 0, 200, 50});
  // Centred on x = 100, below the corner.
  EXPECT_EQ(painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 98, 4, 102, 50, 0xFF336699}));
  painter.Recorder.Clear();
  TdxSingleLineCornerViewInfo inner(&border, &border, &border, &border, 4, 4,
                                    TdxCornerViewInfoType::InnerTopLeft);
  left.Start = &inner;
  single.DrawBorder(left, {100, 0, 200, 50});
  EXPECT_EQ(painter.Recorder.Calls()[0].Left, 100);
}

// A corner as large as a hostile border makes it (past 32 bits) is placed from the largest
// size the layout counts: half of it back from a centred crossing, all of it from an end.
TEST(TdxTableBorderPainter, ACornerPastTheRangeIsPlacedFromItsEnd) {
  TdxRecordingLayoutPainter painter;
  TdxTestPainterWrapper wrapper(painter);
  TdxBorderInfo border;
  border.SetStyle(TdxBorderLineStyle::Single);
  TdxSingleLineCornerViewInfo centred(&border, &border, &border, &border, 3e9f, 3e9f,
                                      TdxCornerViewInfoType::InnerNormal);
  EXPECT_EQ(centred.Width(), INT32_MAX);
  EXPECT_EQ(centred.Height(), INT32_MAX);
  EXPECT_EQ(TdxTableCornerPainter::GetCornerSnappedPoint(wrapper, centred, 0, 0),
            (TPointF{-1073741824.0f, -1073741824.0f}));
  TdxSingleLineCornerViewInfo end(&border, &border, &border, &border, 3e9f, 3e9f,
                                  TdxCornerViewInfoType::InnerBottomRight);
  EXPECT_EQ(TdxTableCornerPainter::GetCornerSnappedPoint(wrapper, end, 0, 0),
            (TPointF{-2147483647.0f, -2147483647.0f}));
}

}  // namespace
