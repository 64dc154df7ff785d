#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Localizer.h"
#include "richedit/layout/GraphicsLayoutExporter.h"
#include "richedit/layout/tests/RecordingLayoutPainter.h"

namespace {

TdxCustomPieceTable* GraphicsTestPieceTable(int AIndex) {
  // Only the identity of a piece table matters to fading.
  static char tables[2];
  return reinterpret_cast<TdxCustomPieceTable*>(&tables[AIndex]);
}

uint32_t GraphicsTestExpectedFade(uint32_t c) {
  return static_cast<uint32_t>(std::lround(128.0 / 255.0 * c + 127.0 / 255.0 * 255.0));
}

}  // namespace

TEST(TdxGraphicsDocumentLayoutExporter, HighlightsWithoutAColourDrawNothing) {
  TdxRecordingLayoutPainter painter;
  TdxGraphicsDocumentLayoutExporter exporter(GraphicsTestPieceTable(0), &painter, {100, 200, 1100, 1200});
  exporter.ExportHighlightArea(0, {0, 0, 10, 10});
  exporter.ExportHighlightArea(0x00FFFFFF, {0, 0, 10, 10});
  EXPECT_TRUE(painter.Recorder.Calls().empty());
  exporter.ExportHighlightArea(0xFFFFFF00, {0, 0, 10, 10});
  ASSERT_EQ(painter.Recorder.Calls().size(), 1u);
  // Drawn at the page's place on the surface, in the colour as it is.
  EXPECT_EQ(painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 100, 200, 110, 210, 0xFFFFFF00}));
}

TEST(TdxGraphicsDocumentLayoutExporter, InactivePieceTableFadesTowardWhite) {
  TdxRecordingLayoutPainter painter;
  TdxGraphicsDocumentLayoutExporter exporter(GraphicsTestPieceTable(0), &painter, {0, 0, 1000, 1000});
  const TdxAlphaColor colour = 0x80102030;
  EXPECT_EQ(exporter.FadeInactiveColor(colour), colour);    // the body while the body is edited
  exporter.SetActivePieceTable(GraphicsTestPieceTable(1));  // a header is being edited
  ASSERT_TRUE(exporter.IsInactivePieceTable());
  for (uint32_t c : {0u, 1u, 0x10u, 0x20u, 0x30u, 127u, 128u, 200u, 255u}) {
    SCOPED_TRACE(c);
    const TdxAlphaColor faded = exporter.FadeInactiveColor(0x40000000 | c << 16 | c << 8 | c);
    EXPECT_EQ(faded >> 24, 0xFFu);  // opaque whatever the colour's own alpha
    EXPECT_EQ((faded >> 16) & 0xFF, GraphicsTestExpectedFade(c));
    EXPECT_EQ(faded & 0xFF, GraphicsTestExpectedFade(c));
  }
  exporter.SetDrawInactivePieceTableWithDifferentColor(false);
  EXPECT_EQ(exporter.FadeInactiveColor(colour), colour);
}

TEST(TdxGraphicsDocumentLayoutExporter, ParagraphMarkIsACurrencySignAtACellEnd) {
  TdxRecordingLayoutPainter painter;
  TdxGraphicsDocumentLayoutExporter exporter(GraphicsTestPieceTable(0), &painter, {0, 0, 1000, 1000});
  exporter.ExportParagraphMarkBox({10, 10, 20, 20}, 1, true, 0xFF000000);
  exporter.ExportParagraphMarkBox({10, 30, 20, 40}, 2, false, 0xFF000000);
  exporter.ExportParagraphMarkBox({2000, 30, 2010, 40}, 1, false, 0xFF000000);  // off the page
  EXPECT_EQ(painter.Recorder.Operations(), "DrawString:\u00A4 DrawString:\u00B6\u00B6");
}

TEST(TdxGraphicsDocumentLayoutExporter, WholeTurnsPushNoTransform) {
  struct Case {
    float Angle;
    bool Pushed;
  };
  for (const Case& c :
       std::vector<Case>{{0, false}, {360, false}, {720, false}, {-360, false}, {90, true}, {359.5f, true}}) {
    SCOPED_TRACE(c.Angle);
    TdxRecordingLayoutPainter painter;
    TdxGraphicsDocumentLayoutExporter exporter(GraphicsTestPieceTable(0), &painter, {0, 0, 1000, 1000});
    const bool pushed = exporter.BeginRotation({10, 20, 30, 60}, c.Angle);
    EXPECT_EQ(pushed, c.Pushed);
    EXPECT_EQ(painter.TransformDepth, c.Pushed ? 1 : 0);
    if (c.Pushed) {
      // About the centre of the box.
      EXPECT_EQ(painter.Recorder.Calls()[0].Left, 20);
      EXPECT_EQ(painter.Recorder.Calls()[0].Top, 40);
    }
    exporter.EndRotation(pushed);
    EXPECT_EQ(painter.TransformDepth, 0);
    EXPECT_EQ(painter.SmoothingDepth, 0);
  }
}

TEST(TdxGraphicsDocumentLayoutExporter, BreakLabelsAreTranslatedAndFallBackToALine) {
  TdxRecordingLayoutPainter painter;  // 5 units per character, 10 high
  TdxGraphicsDocumentLayoutExporter exporter(GraphicsTestPieceTable(0), &painter, {0, 0, 1000, 1000});
  using K = TdxGraphicsDocumentLayoutExporter::TdxBreakMarkKind;
  // "Page Break" is 50 wide: centred in 100 with a line on each side.
  exporter.ExportBreakMark(K::Page, {0, 0, 100, 20}, 0xFF000000);
  EXPECT_EQ(painter.Recorder.Operations(), "DrawString:Page Break FillRectangle FillRectangle");
  EXPECT_EQ(painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"DrawString:Page Break", 25, 5, 75, 15, 0xFF000000}));
  EXPECT_EQ(painter.Recorder.Calls()[1],
            (platform::testing::RecordedPaint{"FillRectangle", 0, 10, 25, 11, 0xFF000000}));
  painter.Recorder.Clear();
  // Too narrow for the label: only the line across the box.
  exporter.ExportBreakMark(K::Column, {0, 0, 40, 20}, 0xFF000000);
  EXPECT_EQ(painter.Recorder.Operations(), "FillRectangle");
  painter.Recorder.Clear();
  // A section break shows two lines 6 units apart around the middle.
  exporter.ExportBreakMark(K::Section, {0, 0, 40, 20}, 0xFF000000);
  ASSERT_EQ(painter.Recorder.Calls().size(), 2u);
  EXPECT_EQ(painter.Recorder.Calls()[1].Top - painter.Recorder.Calls()[0].Top, 6);
  painter.Recorder.Clear();

  auto& localizer = platform::Localizer::Instance();
  const uint32_t oldLocale = localizer.Locale();
  localizer.SetLocale(1049);
  exporter.ExportBreakMark(K::Section, {0, 0, 1000, 20}, 0xFF000000);
  localizer.SetLocale(oldLocale);
  EXPECT_EQ(painter.Recorder.Calls()[0].Operation,
            "DrawString:" + TdxRecordingLayoutPainter::Utf8(u"Разрыв раздела"));
}

TEST(TdxScreenOptimizedGraphicsDocumentLayoutExporter, SmallTextIsAHatchedBar) {
  TdxRecordingLayoutPainter painter;
  TdxScreenOptimizedGraphicsDocumentLayoutExporter exporter(GraphicsTestPieceTable(0), &painter,
                                                            {0, 0, 1000, 1000}, 2);
  exporter.SetMinReadableTextHeight(6);
  struct Case {
    TRect Box;
    const char* Operation;
    int32_t BarTop;
    int32_t BarBottom;
  };
  const std::vector<Case> cases = {
      {{0, 100, 50, 105}, "FillHatchedRectangle", 102, 103},  // 5 - 2 - 2 = 1
      {{0, 100, 50, 102}, "FillHatchedRectangle", 102, 103},  // nothing left: still 1 high
      {{0, 100, 50, 106}, "DrawString:abc", 100, 106},        // readable: the text itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Operation);
    painter.Recorder.Clear();
    exporter.ExportTextBox(c.Box, u"abc", u"Liberation Serif", 10, 0xFF336699);
    ASSERT_EQ(painter.Recorder.Calls().size(), 1u);
    const auto& call = painter.Recorder.Calls()[0];
    EXPECT_EQ(call.Operation, c.Operation);
    EXPECT_EQ(call.Top, c.BarTop);
    EXPECT_EQ(call.Bottom, c.BarBottom);
    EXPECT_EQ(call.Color, 0xFF336699u);
  }
}
