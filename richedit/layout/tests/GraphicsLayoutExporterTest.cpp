/*
 * Checks how the layout exporter and its painter turn boxes, rows, lines and pictures into drawing
 * calls. The exporter tests share a fixture that supplies the document model and a recording
 * painter; an exporter built on both is driven directly, and the painter's recorded operations,
 * coordinates and colours are then compared with worked values. Because that record accumulates, a
 * test that exports several times clears it before indexing from zero again. The painter tests at
 * the end need no document: they call the rotation, snapping and tiling arithmetic on a painter of
 * their own or through static methods.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/testing/LocaleScope.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/testing/FinalPaintFixture.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

// Mixes a channel with white at 128/255 to 127/255, rounded to nearest: 0 gives 127, 1 gives
// 127.502 and so 128, and 255 stays 255.
uint32_t ExpectedFade(uint32_t c) {
  return static_cast<uint32_t>(std::lround(128.0 / 255.0 * c + 127.0 / 255.0 * 255.0));
}

// Exporters receive plain pointers to Model and Painter, so they must not outlive the fixture;
// each test keeps its exporter in a local for that reason.
class TdxGraphicsExporterTest : public TdxFinalPaintFixture {
 protected:
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> Exporter(const TRect& ABounds = {0, 0, 1000, 1000}) {
    return std::make_unique<TdxGraphicsDocumentLayoutExporter>(&Model, TdxTextColors::Default(), ABounds,
                                                               nullptr, &Painter);
  }
  TdxRecordingLayoutPainter Painter;  // 5 units per character, 10 high
};

TEST_F(TdxGraphicsExporterTest, HighlightsLandAtThePagesPlaceAndColourlessFillsDrawNothing) {
  // The bounds start away from the origin so that the shift shows: a box at 0 to 10 has to land at
  // 100 to 110 across and 200 to 210 down.
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter({100, 200, 1100, 1200});
  exporter->FillRectangle(0, {0, 0, 10, 10});
  // White channels with zero alpha still count as no colour, just as plain 0 does.
  exporter->FillRectangle(0x00FFFFFF, {0, 0, 10, 10});
  EXPECT_TRUE(Painter.Recorder.Calls().empty());
  exporter->ExportHighlightArea(TdxHighlightArea(0xFFFFFF00, {0, 0, 10, 10}));
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 100, 200, 110, 210, 0xFFFFFF00}));
}

TEST_F(TdxGraphicsExporterTest, WhileAHeaderIsEditedTheBodyFadesTowardWhite) {
  TdxSectionHeaders& headers = *Model.GetSection(0)->Headers();
  // The header has to be added first, since the lookup below is dereferenced at once.
  headers.Add(TdxRichEditHeaderFooterType::Odd);
  auto* header =
      static_cast<TdxSimplePieceTable*>(headers.GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  const TdxAlphaColor colour = 0x80102030;
  EXPECT_FALSE(exporter->IsInactivePieceTable());  // the body while the body is edited
  EXPECT_EQ(exporter->FadeInactiveColor(colour), colour);
  // The exporter already exists when the active piece table changes, so the expectations below
  // hold only if it asks the model at each call instead of remembering the answer from its
  // construction.
  Model.SetActivePieceTable(header, Model.GetSection(0));
  ASSERT_TRUE(exporter->IsInactivePieceTable());
  for (uint32_t c : {0u, 1u, 0x10u, 0x20u, 0x30u, 127u, 128u, 200u, 255u}) {
    SCOPED_TRACE(c);
    // Puts c in all three colour channels under an alpha of 0x40, so a result of 0xFF in the top
    // byte cannot have come from the input.
    const TdxAlphaColor faded = exporter->FadeInactiveColor(0x40000000 | c << 16 | c << 8 | c);
    EXPECT_EQ(faded >> 24, 0xFFu);  // opaque whatever the colour's own alpha
    EXPECT_EQ((faded >> 16) & 0xFF, ExpectedFade(c));
    EXPECT_EQ(faded & 0xFF, ExpectedFade(c));
  }
  // The header's own content is the active one; and the fading can be switched off.
  exporter->SetPieceTable(header);
  EXPECT_FALSE(exporter->IsInactivePieceTable());
  // Going back to the body makes the current piece table inactive again. Without this the last
  // expectation would pass because of the header, not because of the switch.
  exporter->RestorePieceTable();
  exporter->SetDrawInactivePieceTableWithDifferentColor(false);
  EXPECT_EQ(exporter->FadeInactiveColor(colour), colour);
}

TEST_F(TdxGraphicsExporterTest, BreakLabelsAreTranslatedAndFallBackToADashedLine) {
  InsertRuns({u"ab"});
  TdxPageBreakBox box;
  // The position is run 0, character 1.
  box.SetStartPos(TdxFormatterPosition(0, 1, 0));
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  const std::vector<float>& pattern = exporter->HorizontalLinePainter().PageBreakPattern();
  ASSERT_EQ(pattern.size(), 2u);

  // "Page Break" is 50 wide: centred in 100 with a dashed line on each side.
  TdxPageBreakMarkBoxExporter page(exporter.get());
  page.Export(&box, {0, 0, 100, 20});
  EXPECT_EQ(Painter.Recorder.Operations(), "DrawString:Page Break DrawLines DrawLines");
  // Ten characters of 5 units leave 50 of the 100 units, 25 on each side. The 10 high text sits at
  // 5 to 15 in the 20 high box, and both lines run along its middle at 10.
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"DrawString:Page Break", 25, 5, 75, 15, 0xFF000000}));
  EXPECT_EQ(Painter.Recorder.Calls()[1],
            (platform::testing::RecordedPaint{"DrawLines", 0, 10, 25, 10, 0xFF000000}));
  EXPECT_EQ(Painter.Recorder.Calls()[2],
            (platform::testing::RecordedPaint{"DrawLines", 75, 10, 100, 10, 0xFF000000}));
  // The dashes keep their own length on a line one unit thick.
  EXPECT_EQ(Painter.DashPatterns[0], pattern);
  Painter.Recorder.Clear();

  // Too narrow for the label: only the line across the box.
  TdxColumnBreakMarkBoxExporter column(exporter.get());
  // A width of 40 holds just eight characters at 5 units each. The same box object serves all
  // three exporters; the label depends on the exporter, not on the box.
  column.Export(&box, {0, 0, 40, 20});
  EXPECT_EQ(Painter.Recorder.Operations(), "DrawLines");
  Painter.Recorder.Clear();

  // A section break shows two lines 6 units apart around the middle.
  TdxSectionBreakMarkBoxExporter section(exporter.get());
  section.Export(&box, {0, 0, 40, 20});
  ASSERT_EQ(Painter.Recorder.Calls().size(), 2u);
  // The middle of the 20 high box is 10, so the lines lie 3 units to either side, at 7 and 13.
  EXPECT_EQ(Painter.Recorder.Calls()[0].Top, 7);
  EXPECT_EQ(Painter.Recorder.Calls()[1].Top, 13);
  Painter.Recorder.Clear();

  {
    // The section exporter was built before the locale changed, so its label must be looked up
    // during the export. The box is now 1000 wide because at 40 the label would give way to lines
    // again.
    const TdxLocaleScope russian(1049);
    section.Export(&box, {0, 0, 1000, 20});
  }
  EXPECT_EQ(Painter.Recorder.Calls()[0].Operation,
            "DrawString:" + TdxRecordingLayoutPainter::Utf8(u"Разрыв раздела"));
}

TEST_F(TdxGraphicsExporterTest, SmallTextIsAHatchedBarInTheTextsColour) {
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Pixel);
  // Read after the unit is switched, so that the painter's resolution matches pixel units.
  Painter.Dpi = Model.LayoutUnitConverter()->Dpi();
  InsertRuns({u"abc"});
  TdxScreenOptimizedGraphicsDocumentLayoutExporter exporter(&Model, 1.0f, TdxTextColors::Default(),
                                                            {0, 0, 1000, 1000}, nullptr, &Painter);
  // The bar positions in the cases below are worked out from this value, so the test stops here if
  // it differs.
  ASSERT_EQ(exporter.Pixel(), 2);  // two pixels, here two units
  // The limit itself is readable: a box 6 high shows its text, while one 5 high becomes a bar.
  exporter.SetMinReadableTextHeight(6);
  struct Case {
    TRect Box;
    const char* Operation;
    // For the readable case these two hold the edges of the text instead of a bar.
    int32_t BarTop;
    int32_t BarBottom;
  };
  // A bar starts 2 units below the top of its box and loses 2 more at the bottom. A height of 2
  // would leave -2, which is raised to 1, so that bar starts at the box's bottom edge.
  const std::vector<Case> cases = {
      {{0, 100, 50, 105}, "FillHatchedRectangle", 102, 103},  // 5 - 2 - 2 = 1
      {{0, 100, 50, 102}, "FillHatchedRectangle", 102, 103},  // nothing left: still 1 high
      {{0, 100, 50, 106}, "DrawString:abc", 100, 106},        // readable: the text itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Operation);
    Painter.Recorder.Clear();
    TdxTextBox box;
    box.SetStartPos(TdxFormatterPosition(0, 0, 0));
    // The end position is inclusive: offset 2 is the "c".
    box.SetEndPos(TdxFormatterPosition(0, 2, 0));
    box.SetBounds(c.Box);
    exporter.ExportTextBox(&box);
    ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
    const auto& call = Painter.Recorder.Calls()[0];
    EXPECT_EQ(call.Operation, c.Operation);
    EXPECT_EQ(call.Top, c.BarTop);
    EXPECT_EQ(call.Bottom, c.BarBottom);
    EXPECT_EQ(call.Color, 0xFF000000u);
  }
}

TEST_F(TdxGraphicsExporterTest, RowsBelowTheBoundsOrOutsideTheVisibleAreaAreLeftOut) {
  struct Case {
    const char* Name;
    bool HidePartiallyVisibleRow;
    // An empty rectangle means no visible area is set and limits nothing; otherwise the first
    // case, a row at 80 to 100, would be left out.
    TRect Visible;
    TRect Row;
    bool Exported;
  };
  // The bounds end at 100. A row's bottom may equal the lower limit but not pass it when partly
  // visible rows are hidden. At the top, a row ending exactly where the visible area begins still
  // counts as visible.
  const std::vector<Case> cases = {
      {"ends on the bounds", true, {}, {0, 80, 1000, 100}, true},
      {"one unit below the bounds", true, {}, {0, 81, 1000, 101}, false},
      {"below the bounds, shown in part", false, {}, {0, 81, 1000, 101}, true},
      {"above the visible area", false, {0, 200, 1000, 300}, {0, 80, 1000, 100}, false},
      {"touching the visible area", false, {0, 100, 1000, 300}, {0, 80, 1000, 100}, true},
      {"below the visible area", false, {0, 0, 1000, 50}, {0, 80, 1000, 100}, false},
      {"cut by the visible area's bottom", true, {0, 0, 1000, 90}, {0, 80, 1000, 100}, false},
      {"cut by it, shown in part", false, {0, 0, 1000, 90}, {0, 80, 1000, 100}, true},
      {"ends on the visible area's bottom", true, {0, 0, 1000, 100}, {0, 80, 1000, 100}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Hiding partly visible rows is chosen at construction, so each case needs its own exporter.
    TdxGraphicsDocumentLayoutExporter exporter(&Model, TdxTextColors::Default(), c.HidePartiallyVisibleRow,
                                               {0, 0, 1000, 100}, nullptr, &Painter);
    exporter.SetVisibleBounds(c.Visible);
    TdxRow row;
    row.SetBounds(c.Row);
    EXPECT_EQ(exporter.ShouldExportRow(&row), c.Exported);
  }
}

TEST(TdxPainter, WholeTurnsPushNoTransform) {
  struct Case {
    float Angle;
    bool Pushed;
  };
  for (const Case& c : std::vector<Case>{{0, false},
                                         {360, false},
                                         {720, false},
                                         {-360, false},
                                         {0.00005f, false},
                                         {90, true},
                                         {359.5f, true}}) {
    SCOPED_TRACE(c.Angle);
    TdxRecordingLayoutPainter painter;
    const TRectF clip{0, 0, 500, 500};
    painter.SetClipBounds(clip);
    // The result tells the caller whether a matching PopTransform is due. An angle within a tiny
    // tolerance of a whole turn, such as 0.00005, pushes nothing, while 359.5 does.
    EXPECT_EQ(painter.TryPushRotationTransform({20, 40}, c.Angle), c.Pushed);
    EXPECT_EQ(painter.HasTransform(), c.Pushed);
    if (!c.Pushed) continue;
    // The record reuses its rectangle fields: the centre goes in the first two and the angle in
    // the third.
    EXPECT_EQ(painter.Recorder.Calls()[0],
              (platform::testing::RecordedPaint{"PushRotation", 20, 40, c.Angle, 0, 0}));
    // The clip comes back with the transform.
    painter.SetClipBounds({1, 1, 2, 2});
    painter.PopTransform();
    EXPECT_EQ(painter.RectangularClipBounds(), clip);
    EXPECT_EQ(painter.TransformDepth, 0);
  }
}

TEST(TdxPainter, SnappingMakesLinesWholePixelsThatNeverVanish) {
  TdxRecordingLayoutPainter painter;
  painter.Scale = 10;  // ten pixels per unit
  std::vector<float> widths{0, 0.01f, 0.25f, 0.249f};
  painter.SnapWidths(widths);
  // At ten pixels per unit 0.01 is a tenth of a pixel and is raised to one, 0.25 is 2.5 pixels and
  // rounds to 3, and 0.249 rounds to 2. A width of exactly zero stays zero.
  EXPECT_EQ(widths, (std::vector<float>{0, 0.1f, 0.3f, 0.2f}));
  // Points are rounded down, unlike widths: 12.7 pixels becomes 12 and 39.9 becomes 39.
  const TPointF point = painter.GetSnappedPoint({1.27f, 3.99f});
  EXPECT_FLOAT_EQ(point.X, 1.2f);
  EXPECT_FLOAT_EQ(point.Y, 3.9f);
  // Under a rotation the sizes stay as they are.
  painter.PushRotationTransform({0, 0}, 30);
  std::vector<float> heights{0.01f};
  painter.SnapHeights(heights);
  EXPECT_EQ(heights, (std::vector<float>{0.01f}));
  painter.PopTransform();
}

TEST(TdxPainter, PicturesWithinFivePixelsOfTheirSizeAreDrawnPixelForPixel) {
  TdxRecordingLayoutPainter painter;
  painter.Scale = 2;
  const TSize natural{40, 20};
  // 44 x 20 pixels for 40 x 20: natural size at the nearest pixel.
  const TRectF corrected = painter.GetCorrectedBounds(natural, {10.3f, 5, 32.3f, 15});
  EXPECT_FLOAT_EQ(corrected.Left, 10.5f);
  EXPECT_FLOAT_EQ(corrected.Right, 30.5f);
  EXPECT_FLOAT_EQ(corrected.Bottom, 15);
  // 46 wide: stretched to the bounds.
  const TRectF stretched = painter.GetCorrectedBounds(natural, {10, 5, 33, 15});
  EXPECT_EQ(stretched, (TRectF{10, 5, 33, 15}));
}

TEST(TdxPainter, TiledPicturesRepeatFromTheCornerAndStayBounded) {
  const std::vector<TRect> tiles = TdxPainter::GetImageTiles({0, 0, 25, 10}, {10, 10});
  // The last tile ends at 30, beyond the box's 25: tiles keep their full size, and cutting them at
  // the box is left to the caller's clip.
  EXPECT_EQ(tiles, (std::vector<TRect>{{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}}));
  // A one-unit picture over a very wide box: the tiles grow instead of multiplying without end.
  const std::vector<TRect> many = TdxPainter::GetImageTiles({0, 0, 100000, 10}, {1, 10});
  EXPECT_LE(static_cast<int64_t>(many.size()), TdxPainter::MaxImageTilesPerSide);
  ASSERT_FALSE(many.empty());
  // However far the tile count is limited, the tiles must still reach the right edge of the box.
  EXPECT_GE(many.back().Right, 100000);
  // A picture without width gives no step to advance by, so the result is empty.
  EXPECT_TRUE(TdxPainter::GetImageTiles({0, 0, 10, 10}, {0, 10}).empty());
}

}  // namespace
