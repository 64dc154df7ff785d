/*
 * Checks which mouse cursor is shown over text, selection handles, floating objects and comments.
 * The hot zone tests work on bare zones and need no document. The others load a small RTF text
 * with a floating picture, lay it out for print, and pass hit test results to a cursor calculator
 * that reads the handles from a selection layout builder. The fixture is itself the layout view
 * that the builder asks for scale and rectangles. Selection changes go through Select, which
 * invalidates the builder first, and tests that read the handles call Update before they do so.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/MouseCursorCalculator.h"
#include "richedit/view/SelectionLayoutBuilder.h"

namespace {

using TCursor = TdxRichEditCursor;

// A handle square 10 units wide at (100, 100).
class TestHotZone : public TdxRectangularObjectHotZone {
 public:
  void Accept(IdxHotZoneVisitor&) override {}
  // A base angle of 0 stands for a handle that resizes from west to east.
  TCursor Cursor() const override { return ResizeCursor(0); }
  TdxRectangularObjectHotZoneKind Kind() const override {
    return TdxRectangularObjectHotZoneKind::MiddleRight;
  }
};

TEST(HotZoneTest, ActualBoundsKeepAHandleGrabbableWhenZoomedOut) {
  struct Case {
    float Scale, Dpi;
    TRect Expected;
  };
  // The square's centre is 105 both ways. A side of 31 starts at 105 - 15 = 90 and ends at 90 + 31
  // = 121; a side of 62 runs from 105 - 31 = 74 to 136.
  const Case cases[] = {
      {1.0f, 96, {90, 90, 121, 121}},    // at least Trunc(3000 / 96) = 31 a side, about the centre
      {0.5f, 96, {74, 74, 136, 136}},    // 62 at half the zoom
      {4.0f, 96, {100, 100, 110, 110}},  // 7 is less than the square itself
      {0.0f, 96, {100, 100, 110, 110}},  // no minimum without a scale
  };
  TestHotZone zone;
  zone.SetBounds({100, 100, 110, 110});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Scale);
    EXPECT_EQ(zone.CalculateActualBounds(c.Scale, c.Dpi), c.Expected);
    // Right and bottom edges lie outside.
    EXPECT_TRUE(zone.HitTest({c.Expected.Left, c.Expected.Top}, c.Scale, c.Dpi));
    EXPECT_FALSE(zone.HitTest({c.Expected.Right, c.Expected.Top}, c.Scale, c.Dpi));
    EXPECT_FALSE(zone.HitTest({c.Expected.Left, c.Expected.Bottom}, c.Scale, c.Dpi));
  }
  // The point goes through the transform first: here one moving everything 1000 to the left.
  TdxGraphicsMatrix shift;
  // A point at 1105 is moved to 105, inside the zone, while one at 105 lands at -895. The
  // transform stays on the zone for both checks.
  shift.DX = -1000;
  zone.SetHitTestTransform(shift);
  EXPECT_TRUE(zone.HitTest({1105, 105}, 1.0f, 96));
  EXPECT_FALSE(zone.HitTest({105, 105}, 1.0f, 96));
}

TEST(HotZoneTest, AResizeCursorTurnsWithARotatedObject) {
  struct Case {
    // The direction the handle has on an object that is not turned, in degrees: 0 is west-east, 45
    // north-east, 90 north-south and 135 north-west.
    float BaseAngle;
    float Rotation;
    bool Rotated;  // whether the zone has a transform
    TCursor Expected;
  };
  // For a zone with a transform the rotation is subtracted from the base angle and the result is
  // brought into 0 to 180 by half turns, since a resize cursor looks the same both ways. The
  // remaining angle picks one of four shapes. The last four rows stand on the borders: 22.5 and
  // 67.5 both belong to north-east, 112.5 to north-west and 157.5 to west-east.
  const Case cases[] = {
      {0, 0, false, TCursor::SizeWE},        {45, 0, false, TCursor::SizeNESW},
      {90, 0, false, TCursor::SizeNS},       {135, 0, false, TCursor::SizeNWSE},
      {0, 90, false, TCursor::SizeWE},        // unrotated zones keep their own shape
      {0, 45, true, TCursor::SizeNWSE},       // -45 -> 135
      {90, 45, true, TCursor::SizeNESW},      // 45
      {90, 90, true, TCursor::SizeWE},        // 0
      {135, -45, true, TCursor::SizeWE},      // 180 -> 0
      {90, 400, true, TCursor::SizeNESW},     // -310 -> -130 -> 50
      {0, -22.5f, true, TCursor::SizeNESW},   // 22.5 starts north-east
      {0, -67.5f, true, TCursor::SizeNESW},   // 67.5 still north-east
      {0, -112.5f, true, TCursor::SizeNWSE},  // 112.5 starts north-west
      {0, -157.5f, true, TCursor::SizeWE},    // 157.5 is west-east again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.BaseAngle << " turned " << c.Rotation);
    TestHotZone zone;
    zone.SetBoxRotation(c.Rotation);
    if (c.Rotated) {
      TdxGraphicsMatrix turn;
      // The same matrix serves each rotated case, so it only marks the zone as transformed; the
      // differing results come from the base angle and the box rotation.
      turn.M12 = 0.5f;
      zone.SetHitTestTransform(turn);
    }
    EXPECT_EQ(zone.ResizeCursor(c.BaseAngle), c.Expected);
  }
  EXPECT_EQ(TdxRectangularObjectRotationHotZone().Cursor(), TCursor::BeginRotate);
}

// "plain ", "italic" in italics, " a", a floating picture's anchor, "b".
class MouseCursorCalculatorTest : public TdxRtfDocumentTest, public IdxLayoutView {
 protected:
  // Log positions count from 0: "plain " takes 0 to 5, "italic" 6 to 11, " a" 12 and 13, the
  // anchor 14 and "b" 15. Changing the text in Load means changing these constants and the
  // selections in the tests.
  static constexpr int32_t Italic = 8;  // inside "italic"
  static constexpr int32_t Anchor = 14;

  // A plain 40 x 20 bitmap encoded as PNG and written as an RTF picture group, so the test needs
  // no image file.
  static std::string PngPict() {
    platform::Bitmap bitmap = platform::Bitmap::Filled(40, 20, 0xFF3366CCu);
    bitmap.DpiX = bitmap.DpiY = 96;
    static const char* const digits = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : platform::EncodeBitmap(bitmap, platform::PictureKind::Png)) {
      // RTF picture data is hexadecimal text with the high half of each byte first.
      hex += digits[byte >> 4];
      hex += digits[byte & 15];
    }
    return "{\\pict\\pngblip " + hex + "}";
  }

  // Tests that need another shape call Load again, which replaces the whole set of objects.
  void SetUp() override { Load(""); }

  // AShapeProperties: more properties of the floating picture, in RTF.
  void Load(const std::string& AShapeProperties) {
    // The calculator refers to the builder, and the builder to the layout and the model, so they
    // are dropped in that order before a new model takes the old one's place.
    Calculator.reset();
    Builder.reset();
    Printed.reset();
    // The shape group stands between "a" and "b", which puts its anchor at position 14.
    // AShapeProperties goes inside the shape's instructions, ahead of the picture itself.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 plain {\\i italic} a"
        "{\\shp{\\*\\shpinst\\shpleft2000\\shptop1000\\shpright4000\\shpbottom2000"
        "\\shpwr3\\shpbxpage\\shpbypage" +
        AShapeProperties + "{\\sp{\\sn pib}{\\sv " + PngPict() + "}}}}b\\par}";
    Model = LoadRtf(rtf);
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    // The builder calls back into this fixture for the scale and for physical rectangles. The
    // calculator's scale of 1.0 agrees with ScaleFactor.
    Builder = std::make_unique<TdxSelectionLayoutBuilder>(Printed->Layout.get(), Model.get(), this);
    Calculator = std::make_unique<TdxMouseCursorCalculator>(*Builder, 1.0f, 96.0f);
  }

  float ScaleFactor() const override { return 1.0f; }
  TdxDocumentLayout* DocumentLayout() const override { return Printed->Layout.get(); }
  // Physical and logical coordinates are the same here, so the bounds of a handle can be used
  // directly as a logical point.
  TRect CreatePhysicalRectangle(const TdxPageViewInfo&, const TRect& ABounds) const override {
    return ABounds;
  }
  TdxSelectionLayout* SelectionLayout() const override { return &Builder->SelectionLayout(); }

  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model->Selection()); }
  // The builder is told that its layout is out of date whenever the selection is set.
  void Select(int32_t AStart, int32_t AEnd) {
    Builder->Invalidate();
    Selection().SetInterval(AStart, AEnd);
  }
  // The floating picture's box on the first page, wherever it is laid out.
  TdxFloatingObjectBox* FloatingPicture() const {
    // Looks in the page's ordinary list first and then in the foreground one. The result is null
    // if both are empty, which callers check.
    TdxPage& page = *Printed->Layout->Pages()[0];
    if (page.FloatingObjects().Count() > 0) return page.FloatingObjects()[0];
    return page.ForegroundFloatingObjects().Count() > 0 ? page.ForegroundFloatingObjects()[0] : nullptr;
  }
  // What a hit test at the character would find.
  std::unique_ptr<TdxRichEditHitTestResult> HitAt(int32_t ALogPosition) {
    // The result is filled from a log position instead of a point, down to the character level, so
    // the tests depend on no coordinates.
    auto result = std::make_unique<TdxRichEditHitTestResult>(Printed->Layout.get(), Model->MainPieceTable());
    result->SetLogPosition(ALogPosition);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failure is recorded
    // and the result returned anyway.
    EXPECT_TRUE(result->Update(Printed->Layout->Pages(), TdxLayoutDetailsLevel::Character));
    return result;
  }

  // Declared in the order they depend on each other, so destruction runs from the calculator back
  // to the model.
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxSelectionLayoutBuilder> Builder;
  std::unique_ptr<TdxMouseCursorCalculator> Calculator;
};

TEST_F(MouseCursorCalculatorTest, TextShowsTheIBeamSlantedOverItalicsAndTheArrowOverTheSelection) {
  struct Case {
    int32_t At;
    int32_t SelectionStart, SelectionEnd;
    TCursor Expected;
  };
  // The end of a selection is exclusive: with 1..4 selected, position 2 shows the arrow and
  // position 4 the I-beam. The selection takes precedence over italics.
  const Case cases[] = {
      {2, 0, 0, TCursor::IBeam},             // plain text
      {Italic, 0, 0, TCursor::IBeamItalic},  // italic text
      {2, 1, 4, TCursor::Default},           // on the selection, ready to drag it
      {Italic, 6, 12, TCursor::Default},     // italic and selected
      {4, 1, 4, TCursor::IBeam},             // just after the selection
      {Italic, 0, 3, TCursor::IBeamItalic},  // a selection elsewhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.At << " with " << c.SelectionStart << ".." << c.SelectionEnd);
    Select(c.SelectionStart, c.SelectionEnd);
    EXPECT_EQ(Calculator->CalculateTextCursor(*HitAt(c.At)), c.Expected);
  }
  // A hit that found no box.
  TdxRichEditHitTestResult nothing(Printed->Layout.get(), Model->MainPieceTable());
  EXPECT_EQ(Calculator->CalculateTextCursor(nothing), TCursor::Default);
}

TEST_F(MouseCursorCalculatorTest, ASelectedObjectsHandlesShowTheirShapesWhileEditable) {
  // Selecting the single anchor character selects the picture, which brings up its handles.
  Select(Anchor, Anchor + 1);
  Builder->Update();
  const TdxHotZoneCollection& zones = Builder->SelectionLayout().LastDocumentSelectionLayout()->HotZones();
  // The loop below indexes the expected cursors by zone, so the count has to match before it
  // starts.
  ASSERT_EQ(zones.size(), 9u);
  // Rotation, then the corners, then the middles of the edges.
  const TCursor expected[] = {TCursor::BeginRotate, TCursor::SizeNWSE, TCursor::SizeNESW,
                              TCursor::SizeNESW,    TCursor::SizeNWSE, TCursor::SizeNS,
                              TCursor::SizeNS,      TCursor::SizeWE,   TCursor::SizeWE};
  for (size_t i = 0; i < zones.size(); ++i) {
    SCOPED_TRACE(i);
    const TRect& b = zones[i]->Bounds();
    TdxRichEditHitTestResult hit(Printed->Layout.get(), Model->MainPieceTable());
    // The hit carries only a point, the middle of the handle, and no box, so the cursor can come
    // from the hot zones alone.
    hit.SetLogicalPoint({b.Left + b.Width() / 2, b.Top + b.Height() / 2});
    Calculator->SetEditable(true);
    EXPECT_EQ(Calculator->CalculateNonTextCursor(hit), expected[i]);
    Calculator->SetEditable(false);
    EXPECT_EQ(Calculator->CalculateNonTextCursor(hit), TCursor::Default);
  }
}

TEST_F(MouseCursorCalculatorTest, OnAnObjectTurnedAQuarterTheSideHandlesPointNorthSouth) {
  Load("{\\sp{\\sn rotation}{\\sv 5898240}}");  // 90 degrees in 1/65536 of a degree
  Select(Anchor, Anchor + 1);
  Builder->Update();
  const TdxHotZoneCollection& zones = Builder->SelectionLayout().LastDocumentSelectionLayout()->HotZones();
  ASSERT_EQ(zones.size(), 9u);
  // Counts the checked handles, so that the test cannot pass by finding none of them.
  int32_t sides = 0;
  for (const auto& zone : zones) {
    const auto* handle = dynamic_cast<const TdxRectangularObjectHotZone*>(zone.get());
    if (!handle) continue;
    SCOPED_TRACE(static_cast<int>(handle->Kind()));
    switch (handle->Kind()) {
      case TdxRectangularObjectHotZoneKind::MiddleLeft:
      case TdxRectangularObjectHotZoneKind::MiddleRight:
        // The side handles show west-east on an unturned picture. Turned by 90 degrees, 0 - 90 =
        // -90 becomes 90, which is north-south; for the top and bottom 90 - 90 leaves 0,
        // west-east.
        EXPECT_EQ(handle->Cursor(), TCursor::SizeNS);
        ++sides;
        break;
      case TdxRectangularObjectHotZoneKind::TopMiddle:
      case TdxRectangularObjectHotZoneKind::BottomMiddle:
        EXPECT_EQ(handle->Cursor(), TCursor::SizeWE);
        ++sides;
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(sides, 4);
}

TEST_F(MouseCursorCalculatorTest, AFloatingObjectOffersToMoveWhileEditable) {
  TdxFloatingObjectBox* box = FloatingPicture();
  ASSERT_NE(box, nullptr);
  struct Case {
    bool Editable;
    bool OverObject;
    TCursor Expected;
  };
  // The point is over the picture in each case. What counts is whether the hit result names the
  // object's box, and whether editing is allowed.
  const Case cases[] = {
      {true, true, TCursor::SizeAll},
      {false, true, TCursor::Default},
      {true, false, TCursor::Default},
  };
  Select(0, 0);  // no handles anywhere
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Editable << c.OverObject);
    TdxRichEditHitTestResult hit(Printed->Layout.get(), Model->MainPieceTable());
    hit.SetLogicalPoint({box->Bounds().Left + 5, box->Bounds().Top + 5});
    if (c.OverObject) hit.SetFloatingObjectBox(box);
    Calculator->SetEditable(c.Editable);
    EXPECT_EQ(Calculator->CalculateNonTextCursor(hit), c.Expected);
  }
}

TEST_F(MouseCursorCalculatorTest, ACommentShowsTheHandOverItsMoreButtonAndTheIBeamElsewhere) {
  TdxFloatingObjectBox* box = FloatingPicture();
  ASSERT_NE(box, nullptr);
  TdxCommentViewInfo comment;
  struct Case {
    const char* What;
    TdxCommentLocationType Location;
    bool Named;       // the result names the comment's view info
    bool OnPage;      // the hit reached the page level
    bool OverObject;  // a floating object lies under the point too
    bool Editable;
    TCursor Expected;
  };
  // A comment goes before a floating object under the same point: the content gives the I-beam
  // where the object alone would give the move cursor. The more button keeps its hand in read-only
  // mode.
  const Case cases[] = {
      {"the more button", TdxCommentLocationType::CommentMoreButton, true, true, false, true, TCursor::Hand},
      {"read-only", TdxCommentLocationType::CommentMoreButton, true, true, false, false, TCursor::Hand},
      {"the content", TdxCommentLocationType::CommentContent, true, true, false, true, TCursor::IBeam},
      {"over an object", TdxCommentLocationType::CommentContent, true, true, true, true, TCursor::IBeam},
      {"no comment", TdxCommentLocationType::None, false, true, true, true, TCursor::SizeAll},
      {"not on the page", TdxCommentLocationType::CommentContent, true, false, false, true, TCursor::Default},
      // The more button is told by the location alone.
      {"a bare button", TdxCommentLocationType::CommentMoreButton, false, true, false, true, TCursor::Hand},
  };
  Select(0, 0);  // no handles anywhere
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TdxRichEditHitTestResult hit(Printed->Layout.get(), Model->MainPieceTable());
    if (c.OnPage) hit.IncreaseDetailsLevel(TdxLayoutDetailsLevel::Page);
    hit.SetLogicalPoint({box->Bounds().Left + 5, box->Bounds().Top + 5});
    hit.SetCommentLocation(c.Location);
    if (c.Named) hit.SetCommentViewInfo(&comment);
    if (c.OverObject) hit.SetFloatingObjectBox(box);
    Calculator->SetEditable(c.Editable);
    EXPECT_EQ(Calculator->CalculateNonTextCursor(hit), c.Expected);
  }
  // A comment of another piece table than the one edited is not this one's to point at.
  TdxRichEditHitTestResult header(Printed->Layout.get(), nullptr);
  // Page level, view info and location are all those of a more button that would show the hand, so
  // the piece table alone decides the result.
  header.IncreaseDetailsLevel(TdxLayoutDetailsLevel::Page);
  header.SetCommentViewInfo(&comment);
  header.SetCommentLocation(TdxCommentLocationType::CommentMoreButton);
  EXPECT_EQ(TdxMouseCursorCalculator::CommentCursor(header, Model->MainPieceTable()), TCursor::Default);
}

}  // namespace
