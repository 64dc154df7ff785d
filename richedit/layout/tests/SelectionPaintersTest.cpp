#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/layout/SelectionPainters.h"
#include "richedit/layout/tests/RecordingLayoutPainter.h"

namespace {

using Kind = TdxRectangularObjectHotZoneKind;

// One pixel is one layout unit, so hot-zone sizes stay readable.
TdxSelectionLayoutUnits SelectionTestUnits() { return {1.0}; }

}  // namespace

TEST(TdxSemitransparentSelectionPainter, RowSelectionIsTheTranslucentFill) {
  TdxRecordingLayoutPainter painter;
  TdxSemitransparentSelectionPainter selection(&painter);
  TdxRowSelectionLayout row({10, 20, 30, 40});
  row.Draw(selection);
  ASSERT_EQ(painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 10, 20, 30, 40, 0x7F5097E3}));
}

TEST(TdxRowSelectionLayout, HitTestExcludesRightAndBottom) {
  TdxRowSelectionLayout row({10, 20, 30, 40});
  TdxRectangularObjectSelectionLayout object({10, 20, 30, 40}, true, false, SelectionTestUnits(), 9);
  object.Update();
  struct Case {
    TPoint Point;
    bool Inside;
  };
  for (const Case& c : std::vector<Case>{
           {{10, 20}, true}, {{29, 39}, true}, {{30, 25}, false}, {{15, 40}, false}, {{9, 25}, false}}) {
    SCOPED_TRACE(c.Point.X * 1000 + c.Point.Y);
    EXPECT_EQ(row.HitTest(c.Point), c.Inside);
    EXPECT_EQ(object.HitTest(c.Point), c.Inside);
  }
}

TEST(TdxRectangularObjectSelectionLayout, SmallPictureGetsAnEnlargedFrame) {
  // Hot zones of 9: a 10 x 4 picture is narrower and lower than 27.
  TdxRectangularObjectSelectionLayout layout({100, 200, 110, 204}, true, false, SelectionTestUnits(), 9);
  ASSERT_TRUE(layout.Update());
  EXPECT_EQ(layout.HotZoneSize(), 9);
  // Shortfalls 17 and 23 shift the left and top by half, rounded toward minus infinity.
  EXPECT_EQ(layout.Bounds(), (TRect{92, 189, 119, 216}));
  EXPECT_EQ(layout.ActualSizeBounds(), (TRect{100, 200, 110, 204}));
  // The handles do not overlap one another.
  const auto& zones = layout.HotZones();
  for (size_t i = 0; i < zones.size(); ++i)
    for (size_t j = i + 1; j < zones.size(); ++j) {
      const TRect& a = zones[i].Bounds;
      const TRect& b = zones[j].Bounds;
      EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
          << i << " " << j;
    }
}

TEST(TdxRectangularObjectSelectionLayout, HandlesOfInlineAndFloatingObjects) {
  TdxRectangularObjectSelectionLayout inlinePicture({0, 0, 300, 200}, true, false, SelectionTestUnits(), 8);
  const TPoint anchorRow{5, 7};
  inlinePicture.Update(&anchorRow);
  EXPECT_EQ(inlinePicture.HotZoneSize(), 9);  // an even pixel count is made odd
  std::set<Kind> kinds;
  for (const auto& zone : inlinePicture.HotZones()) kinds.insert(zone.Kind);
  EXPECT_EQ(inlinePicture.HotZones().size(), 8u);
  EXPECT_EQ(kinds.count(Kind::Rotation), 0u);
  EXPECT_FALSE(inlinePicture.HasAnchor());

  TdxRectangularObjectSelectionLayout floating({0, 100, 300, 300}, true, true, SelectionTestUnits(), 9);
  floating.Update(&anchorRow);
  ASSERT_EQ(floating.HotZones().size(), 9u);
  const auto& rotation = floating.HotZones()[0];
  EXPECT_EQ(rotation.Kind, Kind::Rotation);
  // Large size: AlignSizeToPixel(9 * 6 / 5 = 10) = 11, centred 22 above the top edge.
  EXPECT_EQ(rotation.Bounds, (TRect{145, 73, 156, 84}));
  EXPECT_EQ(rotation.LineEnd, (TPoint{150, 100}));
  ASSERT_TRUE(floating.HasAnchor());
  EXPECT_EQ(floating.AnchorBounds(), (TRect{5, 7, 35, 37}));
  EXPECT_TRUE(floating.AnchorHitTest({34, 36}));
  EXPECT_FALSE(floating.AnchorHitTest({35, 20}));
  EXPECT_FALSE(floating.AnchorHitTest({20, 37}));
  // An anchor paragraph that is not formatted yet shows no anchor mark.
  floating.Update(nullptr);
  EXPECT_FALSE(floating.HasAnchor());
}

TEST(TdxRectangularObjectSelectionPainter, DrawsFrameAndHandlesInTheRotatedFrame) {
  struct Case {
    float Angle;
    bool Rotated;
  };
  for (const Case& c : std::vector<Case>{{0, false}, {360, false}, {90, true}}) {
    SCOPED_TRACE(c.Angle);
    TdxRecordingLayoutPainter painter;
    TdxRectangularObjectSelectionPainter selection(&painter);
    TdxRectangularObjectSelectionLayout layout({0, 0, 300, 200}, true, false, SelectionTestUnits(), 9);
    layout.SetRotationAngle(c.Angle);
    layout.Update();
    selection.Draw(layout);
    const auto& calls = painter.Recorder.Calls();
    ASSERT_FALSE(calls.empty());
    size_t first = 0;
    if (c.Rotated) {
      EXPECT_EQ(calls.front().Operation, "PushRotation");
      EXPECT_EQ(calls.front().Left, 150);
      EXPECT_EQ(calls.front().Top, 100);
      EXPECT_EQ(calls.back().Operation, "PopTransform");
      first = 1;
    } else {
      EXPECT_EQ(painter.Recorder.Operations().find("PushRotation"), std::string::npos);
    }
    EXPECT_EQ(calls[first], (platform::testing::RecordedPaint{"DrawRectangle", 0, 0, 300, 200, 0xFF5A93D3}));
    // Corner handles are round, side handles square, each outlined in grey.
    int ellipses = 0, squares = 0;
    for (const auto& call : calls) {
      if (call.Operation == "FillEllipse") ++ellipses;
      if (call.Operation == "FillRectangle") ++squares;
      if (call.Operation == "DrawEllipse" || call.Operation == "DrawRectangle") {
        EXPECT_TRUE(call.Color == 0xFF808080u || call.Color == 0xFF5A93D3u);
      }
    }
    EXPECT_EQ(ellipses, 4);
    EXPECT_EQ(squares, 4);
    EXPECT_EQ(painter.TransformDepth, 0);
    EXPECT_EQ(painter.SmoothingDepth, 0);
  }
}

TEST(TdxRectangularObjectSelectionPainter, NotResizableObjectGetsTheTranslucentFill) {
  TdxRecordingLayoutPainter painter;
  TdxRectangularObjectSelectionPainter selection(&painter);
  TdxRectangularObjectSelectionLayout layout({0, 0, 30, 20}, false, false, SelectionTestUnits(), 9);
  layout.Update();
  EXPECT_TRUE(layout.HotZones().empty());
  selection.Draw(layout);
  EXPECT_EQ(painter.Recorder.Operations(), "FillRectangle");
  EXPECT_EQ(painter.Recorder.Calls()[0].Color, 0x7F5097E3u);
}

TEST(TdxRichEditSelectionPainter, AnchorIconSitsLeftOfTheSnappedPoint) {
  TdxRecordingLayoutPainter painter;
  TdxSemitransparentSelectionPainter selection(&painter);
  // 3 layout units a pixel: (100, 50) snaps to (99, 51); the icon is 48 units square.
  selection.DrawAnchor({100, 50}, 3.0);
  ASSERT_EQ(painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(painter.Recorder.Calls()[0], (platform::testing::RecordedPaint{"DrawImage", 51, 51, 99, 99, 0}));
  // The embedded icon is a PNG of 16 x 16.
  const uint8_t* png = AnchorIconPngData();
  ASSERT_GT(AnchorIconPngSize(), 24u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[19], 16);
  EXPECT_EQ(png[23], 16);
}

TEST(TdxRichEditSelectionPainter, AnchorIconDecodesOnARealCanvas) {
  auto canvas = platform::ImageCanvas::Create(32, 16, 96);
  TdxPainter painter(canvas.get());
  TdxSemitransparentSelectionPainter selection(&painter);
  selection.DrawAnchor({16, 0}, 1.0);
  int opaque = 0;
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 16; ++y)
      if ((canvas->Pixel(x, y) >> 24) == 0xFF) {
        ++opaque;
        EXPECT_LT(x, 16);  // left of the anchor point only
      }
  EXPECT_GT(opaque, 20);
}
