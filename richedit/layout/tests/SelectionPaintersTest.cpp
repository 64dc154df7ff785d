/*
 * Checks how selected rows, pictures and floating objects are bounded, hit-tested, given handles
 * and painted. The fixture's view gives the selection items a document layout and a selection
 * layout to work with. After Update() an item has its bounds, and a resizable one has its handles
 * in the last document selection layout, where HotZones() reads them. Draw() then goes through a
 * selection painter to a recording painter, whose calls the tests compare. A test that goes
 * through several items clears the selection layout and adds a new document selection layout
 * before the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/layout/paint/SelectionPainters.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/FinalPaintFixture.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

// Scale 1 and physical rectangles equal to the logical ones keep every expected coordinate in
// plain layout units. The view does not own Layout, so a test may point it at another one.
class TdxSelectionTestView : public IdxLayoutView {
 public:
  TdxDocumentLayout* Layout = nullptr;
  // Mutable because the const SelectionLayout() hands out a pointer through which the items change
  // it.
  mutable TdxSelectionLayout Selection;
  float ScaleFactor() const override { return 1; }
  TdxDocumentLayout* DocumentLayout() const override { return Layout; }
  TRect CreatePhysicalRectangle(const TdxPageViewInfo&, const TRect& ABounds) const override {
    return ABounds;
  }
  TdxSelectionLayout* SelectionLayout() const override { return &Selection; }
};

// Pixel layout units at the screen's resolution: a pixel is a unit, so sizes stay readable.
class TdxSelectionLayoutTest : public TdxFinalPaintFixture {
 protected:
  // The base comes first, since it supplies the Layout taken here. The document selection layout
  // has to be added before HotZones() is called, which reads the last one.
  void SetUp() override {
    TdxFinalPaintFixture::SetUp();
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Pixel);
    View.Layout = Layout.get();
    View.Selection.AddDocumentSelectionLayout();
  }
  // The test's own references to the boxes are given up before the base tears down the rest.
  // Picture and Floating refer to these boxes and must not be used after this.
  void TearDown() override {
    PictureBox.Reset();
    FloatingBox.Reset();
    TdxFinalPaintFixture::TearDown();
  }
  const TdxHotZoneCollection& HotZones() { return View.Selection.LastDocumentSelectionLayout()->HotZones(); }
  // A floating object anchored at the start of the text, its box at ABounds.
  TdxFloatingObjectAnchorRun* FloatingObject(const TRect& ABounds) {
    // The box gets its start position from the run index of the new anchor run, which ties it to
    // that run. The run is returned so that a test can change its shape, such as the rotation.
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(0);
    Floating.SetPieceTable(&Main());
    Floating.SetStartPos(TdxFormatterPosition(anchor->GetRunIndex(), 0, 0));
    Floating.SetBounds(ABounds);
    Floating.SetActualSizeBounds(ABounds);
    return anchor;
  }
  // The item's box must outlive the item, which holds it.
  std::unique_ptr<TdxResizableRectangularObjectSelectionLayout> Resizable(TdxBox* ABox) {
    return std::make_unique<TdxResizableRectangularObjectSelectionLayout>(&View, &Main(), 0, ABox);
  }

  TdxSelectionTestView View;
  TdxRecordingLayoutPainter Painter;
  // Boxes are shared: the items hold them, the test holds them too.
  TdxRefPtr<TdxInlinePictureBox> PictureBox = TdxRefPtr<TdxInlinePictureBox>::Make();
  TdxRefPtr<TdxFloatingObjectBox> FloatingBox = TdxRefPtr<TdxFloatingObjectBox>::Make();
  // These references are bound to the boxes made just above, so they must stay declared after
  // them.
  TdxInlinePictureBox& Picture = *PictureBox;
  TdxFloatingObjectBox& Floating = *FloatingBox;
};

// One position, inside "abc", serves as both start and end, yet the expected fill runs from 0 to
// 60: the whole row is selected wherever the position stands in it.
TEST_F(TdxSelectionLayoutTest, RowSelectionIsTheTranslucentFillOverTheRowsBoxes) {
  InsertRuns({u"abc", u"de"});
  TdxPage* page = BuildPage();
  std::unique_ptr<TdxDocumentLayoutPosition> start = Layout->CreateLayoutPosition(&Main(), 1, 0);
  ASSERT_TRUE(start->Update(Layout->Pages(), TdxLayoutDetailsLevel::Row));
  TdxEntireRowSelectionLayout row(*start, *start, page);
  ASSERT_TRUE(row.Update());
  // From the first box's left to the last box's (the paragraph mark's) right, the row's height.
  EXPECT_EQ(row.Bounds(), (TRect{0, 0, 60, 20}));
  TdxSemitransparentSelectionPainter painter(&Painter);
  row.Draw(painter);
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 0, 0, 60, 20, 0x7F5097E3}));
}

// Three kinds of item get the same rectangle, 10 to 30 across and 20 to 40 down, and must agree on
// each point. The point (29, 39) is the last one inside, while x = 30 or y = 40 is already
// outside.
TEST_F(TdxSelectionLayoutTest, HitTestsExcludeTheRightAndBottomEdges) {
  TdxEntireRowSelectionLayout row(TdxDocumentLayoutPosition(Layout.get(), 0, &Main()),
                                  TdxDocumentLayoutPosition(Layout.get(), 0, &Main()), nullptr);
  row.SetBounds({10, 20, 30, 40});
  Picture.SetBounds({10, 20, 30, 40});
  // A frame that cannot be resized answers by its bounds too, instead of refusing to answer.
  TdxRectangularObjectSelectionLayout object(&View, &Main(), 0, &Picture);
  TdxFloatingObjectAnchorSelectionLayout anchor(&View, &Main(), 0, &Picture);
  anchor.SetAnchorBounds({10, 20, 30, 40});
  struct Case {
    TPoint Point;
    bool Inside;
  };
  for (const Case& c : std::vector<Case>{
           {{10, 20}, true}, {{29, 39}, true}, {{30, 25}, false}, {{15, 40}, false}, {{9, 25}, false}}) {
    SCOPED_TRACE(c.Point.X * 1000 + c.Point.Y);
    EXPECT_EQ(row.HitTest(0, c.Point), c.Inside);
    EXPECT_EQ(object.HitTest(0, c.Point), c.Inside);
    EXPECT_EQ(anchor.HitTest(0, c.Point), c.Inside);
  }
}

TEST_F(TdxSelectionLayoutTest, ASmallPictureGetsAFrameEnlargedAroundItsCentre) {
  Picture.SetBounds({100, 200, 110, 204});
  auto item = Resizable(&Picture);
  // 24 documents are 7.68 pixels: 8, made odd.
  EXPECT_EQ(item->HotZoneSize(), 9);
  ASSERT_TRUE(item->Update());
  // A 10 x 4 picture is narrower and lower than 27: shortfalls 17 and 23 shift the left and top
  // by half, rounded toward minus infinity.
  EXPECT_EQ(item->Bounds(), (TRect{92, 189, 119, 216}));
  // The handles do not overlap one another.
  const TdxHotZoneCollection& zones = HotZones();
  ASSERT_EQ(zones.size(), 8u);
  // Starting j after i compares each pair once.
  for (size_t i = 0; i < zones.size(); ++i)
    for (size_t j = i + 1; j < zones.size(); ++j) {
      const TRect& a = zones[i]->Bounds();
      const TRect& b = zones[j]->Bounds();
      // Two rectangles overlap only if they do so both across and down. The strict comparisons let
      // handles touch at an edge.
      EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
          << i << " " << j;
    }
  // Each handle grabs 75 units beyond its square.
  EXPECT_EQ(zones[0]->ExtendedBounds().Left, zones[0]->Bounds().Left - 75);
}

TEST_F(TdxSelectionLayoutTest, InlinePicturesGetEightHandlesAndFloatingObjectsARotationHandleAndAnAnchor) {
  InsertRuns({u"ab"});
  BuildPage();
  Picture.SetBounds({0, 0, 300, 200});
  auto inlinePicture = Resizable(&Picture);
  inlinePicture->Update();
  std::set<std::string> kinds;
  // The set keeps one name for each dynamic type, so eight names from eight zones mean that no two
  // handles are of the same kind.
  for (const auto& zone : HotZones()) kinds.insert(typeid(*zone).name());
  EXPECT_EQ(HotZones().size(), 8u);
  EXPECT_EQ(kinds.size(), 8u);
  EXPECT_EQ(kinds.count(typeid(TdxRectangularObjectRotationHotZone).name()), 0u);
  EXPECT_EQ(inlinePicture->Anchor(), nullptr);

  // A new document selection layout leaves the inline picture's eight handles behind, so the nine
  // counted below are the floating object's own.
  View.Selection.Clear();
  View.Selection.AddDocumentSelectionLayout();
  FloatingObject({0, 100, 300, 300});
  auto floating = Resizable(&Floating);
  floating->Update();
  ASSERT_EQ(HotZones().size(), 9u);
  // The rotation handle is expected first in the collection.
  auto* rotation = dynamic_cast<TdxRectangularObjectRotationHotZone*>(HotZones()[0].get());
  ASSERT_NE(rotation, nullptr);
  // Large size: AlignSizeToPixel(9 * 6 / 5 = 10) = 11, centred 22 above the top edge.
  EXPECT_EQ(rotation->Bounds(), (TRect{145, 73, 156, 84}));
  // The stem ends in the middle of the object's top edge.
  EXPECT_EQ(rotation->LineEnd(), (TPoint{150, 100}));
  // The anchor mark: 30 units square at the top-left of the anchor row's first box.
  ASSERT_NE(floating->Anchor(), nullptr);
  const TRect anchor = floating->Anchor()->AnchorBounds();
  EXPECT_EQ(anchor, (TRect{0, 0, 30, 30}));
  EXPECT_TRUE(floating->Anchor()->HitTest(0, {29, 29}));
  EXPECT_FALSE(floating->Anchor()->HitTest(0, {30, 10}));

  // An anchor paragraph that is not laid out yet shows no anchor mark.
  TdxDocumentLayout empty(&Model, nullptr);
  View.Layout = &empty;
  // The same item is updated again, so the mark made by the first Update() has to go and not
  // merely fail to appear.
  floating->Update();
  EXPECT_EQ(floating->Anchor(), nullptr);
}

// Whole turns count as no rotation, so 360 and 720 must draw without a transform just as 0 does.
TEST_F(TdxSelectionLayoutTest, ObjectsAreFramedWithTheirHandlesInTheirRotatedFrame) {
  InsertRuns({u"ab"});
  TdxFloatingObjectAnchorRun* anchor = FloatingObject({0, 0, 300, 200});
  struct Case {
    float Angle;
    bool Rotated;
  };
  for (const Case& c : std::vector<Case>{{0, false}, {360, false}, {720, false}, {90, true}}) {
    SCOPED_TRACE(c.Angle);
    anchor->Shape()->SetRotation(Model.UnitConverter()->DegreeToModelUnits(c.Angle));
    // Handles and recorded calls of the previous angle are dropped, or the totals counted below
    // would include them.
    View.Selection.Clear();
    View.Selection.AddDocumentSelectionLayout();
    auto item = Resizable(&Floating);
    item->Update();
    Painter.Recorder.Clear();
    TdxRectangularObjectSelectionPainter painter(&Painter);
    item->Draw(painter);
    const auto& calls = Painter.Recorder.Calls();
    ASSERT_FALSE(calls.empty());
    // Index of the call that draws the frame: 0 without a transform, 1 when PushRotation comes
    // before it.
    size_t first = 0;
    if (c.Rotated) {
      // About the centre of the object's actual-size bounds.
      EXPECT_EQ(calls.front(), (platform::testing::RecordedPaint{"PushRotation", 150, 100, 90, 0, 0}));
      EXPECT_EQ(calls.back().Operation, "PopTransform");
      first = 1;
    } else {
      EXPECT_EQ(Painter.Recorder.Operations().find("PushRotation"), std::string::npos);
    }
    // The rectangle is the same at 90 degrees, because the turning is left to the transform and
    // not worked into the coordinates.
    EXPECT_EQ(calls[first], (platform::testing::RecordedPaint{"DrawRectangle", 0, 0, 300, 200, 0xFF5A93D3}));
    // Corner handles are round, side handles square, all outlined in grey; the rotation handle
    // is a green knob on a blue stem.
    int round = 0, square = 0, green = 0, outlines = 0, stems = 0;
    for (const auto& call : calls) {
      // The rotation knob is an ellipse like the corner handles, so only its colour tells them
      // apart.
      if (call.Operation == "FillGradientEllipse") (call.Color == dxRotationHotZoneColor ? green : round)++;
      if (call.Operation == "FillGradientRectangle") ++square;
      // The object's frame is a DrawRectangle too. Matching the outline colour leaves it out, so
      // the total is 4 round + 4 square + 1 knob = 9.
      if ((call.Operation == "DrawEllipse" || call.Operation == "DrawRectangle") &&
          call.Color == dxHotZoneOutlineColor)
        ++outlines;
      if (call.Operation == "DrawLines" && call.Color == dxSelectedObjectFrameColor) ++stems;
    }
    EXPECT_EQ(round, 4);
    EXPECT_EQ(square, 4);
    EXPECT_EQ(green, 1);
    EXPECT_EQ(outlines, 9);
    EXPECT_EQ(stems, 1);
    // Every transform and smoothing change must be undone when Draw() returns, as the painter is
    // used again for the next angle.
    EXPECT_EQ(Painter.TransformDepth, 0);
    EXPECT_EQ(Painter.SmoothingDepth, 0);
    EXPECT_FALSE(Painter.PixelOffsetHighQuality());
  }
}

// The plain rectangular item draws one fill, with no frame, and adds no handles even after
// Update().
TEST_F(TdxSelectionLayoutTest, AnObjectThatCannotBeResizedGetsTheTranslucentFill) {
  Picture.SetBounds({0, 0, 30, 20});
  TdxRectangularObjectSelectionLayout item(&View, &Main(), 0, &Picture);
  item.Update();
  TdxRectangularObjectSelectionPainter painter(&Painter);
  item.Draw(painter);
  EXPECT_EQ(Painter.Recorder.Operations(), "FillRectangle");
  EXPECT_EQ(Painter.Recorder.Calls()[0].Color, 0x7F5097E3u);
  EXPECT_TRUE(HotZones().empty());
}

TEST_F(TdxSelectionLayoutTest, HandlesFadeFromTheirColourTowardWhiteInHighQuality) {
  TdxSemitransparentSelectionPainter painter(&Painter);
  const std::vector<platform::CanvasGradientStop> stops =
      painter.CreateFillBrush({0, 0, 10, 10}, dxResizeHotZoneColor);
  ASSERT_GE(stops.size(), 2u);
  EXPECT_EQ(stops.front(), (platform::CanvasGradientStop{0, dxResizeHotZoneColor}));
  EXPECT_EQ(stops.back().Position, 1);
  // Half way to white at the bottom: 0xCA, 0xEA, 0xED blended evenly with 0xFF.
  EXPECT_EQ(stops.back().Color, 0xFFE5F5F6u);
  // Only the lowest byte, blue, is compared from stop to stop; it may stay level but not fall.
  for (size_t i = 1; i < stops.size(); ++i) EXPECT_GE(stops[i].Color & 0xFF, stops[i - 1].Color & 0xFF);
  bool highQuality = false;
  // The settings hold only while the callback runs, so they are read inside it and the smoothing
  // depth is checked again afterwards.
  painter.FillInHighQuality(
      [&] { highQuality = Painter.PixelOffsetHighQuality() && Painter.SmoothingDepth == 1; });
  EXPECT_TRUE(highQuality);
  EXPECT_EQ(Painter.SmoothingDepth, 0);
}

TEST_F(TdxSelectionLayoutTest, TheAnchorIconSitsLeftOfTheSnappedPoint) {
  // With the fixture's pixel units each coordinate is already a whole pixel and snapping would
  // show nothing, so a finer unit is needed here.
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);  // 3.125 units a pixel at 96 dpi
  Picture.SetBounds({0, 0, 10, 10});
  TdxFloatingObjectAnchorSelectionLayout anchor(&View, &Main(), 0, &Picture);
  anchor.SetAnchorBounds({101, 51, 131, 81});
  TdxSemitransparentSelectionPainter painter(&Painter);
  anchor.Draw(painter);
  const TdxDocumentLayoutUnitConverter& converter = *Model.LayoutUnitConverter();
  const float dpiX = Model.ScreenDpiX();
  const float dpiY = Model.ScreenDpiY();
  // At 96 dpi 101 / 3.125 = 32.32 goes to pixel 32, which is 100 units, and 51 goes to pixel 16,
  // which is 50. The icon's 16 pixels are 50 units, so it covers 50 to 100 both ways.
  const TPoint snapped =
      converter.PixelsToLayoutUnits(converter.LayoutUnitsToPixels(TPoint{101, 51}, dpiX, dpiY), dpiX, dpiY);
  const int32_t width = converter.PixelsToLayoutUnits(16, dpiX);
  const int32_t height = converter.PixelsToLayoutUnits(16, dpiY);
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"DrawImage", static_cast<float>(snapped.X - width),
                                              static_cast<float>(snapped.Y), static_cast<float>(snapped.X),
                                              static_cast<float>(snapped.Y + height), 0}));
  EXPECT_NE(snapped.X, 101);  // moved onto a whole pixel
  // The embedded icon is a PNG of 16 x 16.
  const uint8_t* png = AnchorIconPngData();
  // The size is checked first because byte 23 is read below.
  ASSERT_GT(AnchorIconPngSize(), 24u);
  EXPECT_EQ(png[1], 'P');
  // A PNG header stores width and height as big-endian four-byte numbers at bytes 16 and 20, so
  // bytes 19 and 23 are their lowest bytes.
  EXPECT_EQ(png[19], 16);
  EXPECT_EQ(png[23], 16);
}

TEST(TdxRichEditSelectionPainter, TheAnchorIconDecodesOnARealCanvas) {
  // The canvas is twice as wide as the icon, so anything drawn past x = 15 shows up in the right
  // half.
  auto canvas = platform::ImageCanvas::Create(32, 16, 96);
  TdxPainter painter(canvas.get());
  painter.DrawImage(AnchorIconPngData(), AnchorIconPngSize(), {0, 0, 16, 16});
  int opaque = 0;
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 16; ++y)
      if ((canvas->Pixel(x, y) >> 24) == 0xFF) {
        ++opaque;
        EXPECT_LT(x, 16);
      }
  // An icon that failed to decode would leave no opaque pixels, and the loop's own check would
  // then pass without testing anything.
  EXPECT_GT(opaque, 20);
}

}  // namespace
