#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/layout/GraphicsLayoutExporter.h"
#include "richedit/layout/tests/FinalPaintFixture.h"
#include "richedit/layout/tests/RecordingLayoutPainter.h"
#include "richedit/model/BorderInfo.h"
#include "richedit/model/FloatingObject.h"
#include "richedit/model/HighlightArea.h"
#include "richedit/model/InlineObjectRun.h"
#include "richedit/model/Shape.h"
#include "richedit/model/utils/OfficeImage.h"

namespace {

using TCalls = std::vector<platform::testing::RecordedPaint>;
using platform::testing::RecordedPaint;

// Also notes the clip in force when a picture is drawn.
class TdxClipRecordingPainter : public TdxRecordingLayoutPainter {
 public:
  void DrawImage(const uint8_t* AData, size_t ASize, const TRect& R) override {
    ImageClips.push_back(Clip);
    ImageBytes = ASize;
    EXPECT_NE(AData, nullptr);
    TdxRecordingLayoutPainter::DrawImage(AData, ASize, R);
  }
  std::vector<platform::CanvasRectF> ImageClips;
  size_t ImageBytes = 0;
};

std::unique_ptr<TdxOfficeImage> PictureExportImage(int32_t AWidth, int32_t AHeight) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, 0xFF336699u);
  std::unique_ptr<TdxOfficeImage> image =
      TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
  if (!image) throw std::runtime_error("no picture");
  return image;
}

class TdxGraphicsPictureExportTest : public TdxFinalPaintFixture {
 protected:
  RecordedPaint Call(const std::string& AOperation, const TRect& R, uint32_t AColor) const {
    return {AOperation,
            static_cast<float>(R.Left),
            static_cast<float>(R.Top),
            static_cast<float>(R.Right),
            static_cast<float>(R.Bottom),
            AColor};
  }
  TRect Offset(const TRect& R) const { return {R.Left + 100, R.Top + 50, R.Right + 100, R.Bottom + 50}; }

  // "ab" with a picture of 40 x 20 pixels between the letters; its box laid out at (10, 0).
  TdxInlinePictureRun* InsertPicture() {
    InsertRuns({u"ab"});
    std::unique_ptr<TdxOfficeImage> image = PictureExportImage(40, 20);
    TdxInlinePictureRun* run = InsertInlinePicture(&Main(), 1, *image);
    Box.SetStartPos(TdxFormatterPosition(run->GetRunIndex(), 0, 0));
    return run;
  }
  // The floating object anchored at the start, holding a picture, laid out at (200, 300).
  TdxFloatingObjectAnchorRun* InsertFloatingPicture() {
    InsertRuns({u"ab"});
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(0);
    std::unique_ptr<TdxOfficeImage> image = PictureExportImage(10, 10);
    anchor->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(anchor, *image));
    Floating.SetPieceTable(&Main());
    Floating.SetStartPos(TdxFormatterPosition(anchor->GetRunIndex(), 0, 0));
    Floating.SetBounds({200, 300, 300, 360});
    Floating.SetContentBounds({204, 304, 296, 356});
    return anchor;
  }
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> Exporter() {
    return std::make_unique<TdxGraphicsDocumentLayoutExporter>(&Main(), &Painter, TRect{100, 50, 3000, 3000});
  }

  TdxClipRecordingPainter Painter;
  TdxInlinePictureBox Box;
  TdxFloatingObjectBox Floating;
};

}  // namespace

TEST_F(TdxGraphicsPictureExportTest, AnInlinePictureIsDrawnInItsBoxOverItsFillAndVeiledWhenInactive) {
  TdxInlinePictureRun* run = InsertPicture();
  run->PictureProperties()->SetFillColor(0xFF00FF00u);
  const TRect bounds{10, 0, 50, 20};
  Box.SetBounds(bounds);
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  exporter->ExportInlinePictureBox(&Box);
  EXPECT_EQ(Painter.Recorder.Calls(), (TCalls{Call("FillRectangle", Offset(bounds), 0xFF00FF00u),
                                              Call("DrawImage", Offset(bounds), 0)}));
  // The picture is drawn from the bytes it was stored with.
  EXPECT_EQ(Painter.ImageBytes, run->Image()->StoredBytes().size());

  // While another piece table is edited the fill keeps its colour and a white veil covers the
  // picture.
  Painter.Recorder.Clear();
  exporter->SetActivePieceTable(nullptr);
  exporter->ExportInlinePictureBox(&Box);
  EXPECT_EQ(Painter.Recorder.Calls(),
            (TCalls{Call("FillRectangle", Offset(bounds), 0xFF00FF00u), Call("DrawImage", Offset(bounds), 0),
                    Call("FillRectangle", Offset(bounds), 0x80FFFFFFu)}));

  // Out of sight or not a picture: nothing.
  Painter.Recorder.Clear();
  Box.SetBounds({-500, -500, -400, -480});
  exporter->ExportInlinePictureBox(&Box);
  Box.SetBounds(bounds);
  Box.SetStartPos(TdxFormatterPosition(0, 0, 0));
  exporter->ExportInlinePictureBox(&Box);
  EXPECT_TRUE(Painter.Recorder.Calls().empty());
}

TEST_F(TdxGraphicsPictureExportTest, PicturesFollowTheirSizingAndAreCutAtTheirBoxAndRow) {
  TdxInlinePictureRun* run = InsertPicture();
  const TSize actual{Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(run->ActualSize().cx),
                     Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(run->ActualSize().cy)};
  ASSERT_GT(actual.cx, 0);
  const platform::CanvasRectF unbounded = Painter.Clip;
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();

  // Centred in a box larger than the picture: drawn at its size, no clip needed.
  run->SetSizing(TdxImageSizeMode::CenterImage);
  const TRect large{0, 0, actual.cx + 40, actual.cy + 20};
  Box.SetBounds(large);
  exporter->ExportInlinePictureBox(&Box);
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            Call("DrawImage", Offset({20, 10, 20 + actual.cx, 10 + actual.cy}), 0));
  EXPECT_EQ(Painter.ImageClips.back(), unbounded);

  // At its own size in a smaller box: cut at the box, and the clip comes back afterwards.
  Painter.Recorder.Clear();
  run->SetSizing(TdxImageSizeMode::Normal);
  const TRect small{0, 0, actual.cx / 2, actual.cy / 2};
  Box.SetBounds(small);
  exporter->ExportInlinePictureBox(&Box);
  EXPECT_EQ(Painter.Recorder.Calls()[0], Call("DrawImage", Offset({0, 0, actual.cx, actual.cy}), 0));
  const TRect cut = Offset(small);
  EXPECT_EQ(Painter.ImageClips.back(),
            (platform::CanvasRectF{static_cast<float>(cut.Left), static_cast<float>(cut.Top),
                                   static_cast<float>(cut.Right), static_cast<float>(cut.Bottom)}));
  EXPECT_EQ(Painter.Clip, unbounded);

  // Stretched in a row lower than the picture: what lies outside the row is cut away.
  Painter.Recorder.Clear();
  run->SetSizing(TdxImageSizeMode::StretchImage);
  Box.SetBounds({0, 0, 40, 30});
  TdxRow row;
  row.SetBounds({0, 10, 500, 30});
  exporter->SetCurrentRow(&row);
  exporter->ExportInlinePictureBox(&Box);
  exporter->SetCurrentRow(nullptr);
  EXPECT_EQ(Painter.Recorder.Calls()[0], Call("DrawImage", Offset({0, 0, 40, 30}), 0));
  EXPECT_EQ(Painter.ImageClips.back(), (platform::CanvasRectF{100, 60, 600, 80}));
  EXPECT_EQ(Painter.Clip, unbounded);
}

TEST_F(TdxGraphicsPictureExportTest, AFloatingPictureTurnsWithItsShapeAndAWholeTurnPushesNothing) {
  TdxFloatingObjectAnchorRun* anchor = InsertFloatingPicture();
  TdxShape* shape = anchor->Shape();
  shape->SetFillColor(0xFF0000FFu);
  shape->SetOutlineColor(0xFFFF0000u);
  shape->SetOutlineWidth(Model.ToDocumentLayoutUnitConverter()->ToModelUnits(4));
  const int32_t pen =
      std::max(1, Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(shape->OutlineWidth()));
  const TRect content = Offset(Floating.ContentBounds());
  const TRect outer = Offset(Floating.Bounds());
  const TRect outline{outer.Left + pen / 2, outer.Top + pen / 2, outer.Right - (pen - pen / 2),
                      outer.Bottom - (pen - pen / 2)};
  struct Case {
    float Degrees;
    bool Pushed;
  };
  for (const Case& c : {Case{90, true}, Case{360, false}, Case{0, false}}) {
    SCOPED_TRACE(c.Degrees);
    shape->SetRotation(Model.UnitConverter()->DegreeToModelUnits(c.Degrees));
    Painter.Recorder.Clear();
    std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
    exporter->ExportFloatingObjectBox(&Floating);
    std::vector<std::string> operations;
    for (const auto& call : Painter.Recorder.Calls()) operations.push_back(call.Operation);
    std::vector<std::string> expected{"FillRectangle", "DrawRectangle", "DrawImage"};
    if (c.Pushed) {
      expected.insert(expected.begin(), "PushRotation");
      expected.push_back("PopTransform");
    }
    EXPECT_EQ(operations, expected);
    EXPECT_EQ(Painter.TransformDepth, 0);
    EXPECT_EQ(Painter.SmoothingDepth, 0);
    const size_t first = c.Pushed ? 1 : 0;
    if (c.Pushed) {
      // About the centre of the box, in drawing coordinates.
      EXPECT_EQ(Painter.Recorder.Calls()[0], (RecordedPaint{"PushRotation", 350, 380, 90, 0, 0}));
    }
    EXPECT_EQ(Painter.Recorder.Calls()[first], Call("FillRectangle", content, 0xFF0000FFu));
    EXPECT_EQ(Painter.Recorder.Calls()[first + 1], Call("DrawRectangle", outline, 0xFFFF0000u));
    EXPECT_EQ(Painter.Recorder.Calls()[first + 2], Call("DrawImage", content, 0));
    // The walk came back to the piece table it started in.
    EXPECT_EQ(exporter->PieceTable(), &Main());
  }
}

TEST_F(TdxGraphicsPictureExportTest, ShapeOutlinesNeedRoomOrAnExplicitZeroWidthAndFillsAColour) {
  TdxFloatingObjectAnchorRun* anchor = InsertFloatingPicture();
  TdxShape* shape = anchor->Shape();
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  // Room for an outline: the width in layout units, at least 1.
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), 1);
  // No room: only a set colour with an explicit zero width draws (the thinnest line).
  Floating.SetBounds(Floating.ContentBounds());
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), -1);
  shape->SetOutlineColor(0xFF00FF00u);
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), -1);
  shape->SetOutlineWidth(0);
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), 0);
  shape->SetOutlineColor(0x00FFFFFFu);
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), -1);

  // No fill colour, and no outline: only the picture; faded fill while inactive.
  Painter.Recorder.Clear();
  exporter->ExportFloatingObjectBox(&Floating);
  EXPECT_EQ(Painter.Recorder.Operations(), "DrawImage");
  shape->SetFillColor(0xFF000000u);
  exporter->SetActivePieceTable(nullptr);
  Painter.Recorder.Clear();
  exporter->ExportFloatingObjectBox(&Floating);
  EXPECT_EQ(Painter.Recorder.Operations(), "FillRectangle DrawImage FillRectangle");
  EXPECT_EQ(Painter.Recorder.Calls()[0].Color, TdxGraphicsDocumentLayoutExporter::FadeColor(0xFF000000u));
  EXPECT_EQ(Painter.Recorder.Calls()[2].Color, 0x80FFFFFFu);
}

TEST_F(TdxGraphicsPictureExportTest, DottedAndDashedBordersAreDrawnInStepsOfTheirWidth) {
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  struct Case {
    TdxBorderLineStyle Style;
    bool Vertical;
    std::vector<std::pair<int32_t, int32_t>> Pieces;  // along the line, before the offset
  };
  // A line of width 2 from 0 to 20: dots of 2 with gaps of 2, dashes of 8 with gaps of 4, and
  // dash-dot: 8 on, 4 off, 2 on, 4 off.
  const Case cases[] = {
      {TdxBorderLineStyle::Dotted, false, {{0, 2}, {4, 6}, {8, 10}, {12, 14}, {16, 18}}},
      {TdxBorderLineStyle::Dashed, true, {{0, 8}, {12, 20}}},
      {TdxBorderLineStyle::DotDash, false, {{0, 8}, {12, 14}, {18, 20}}},
      {TdxBorderLineStyle::Single, false, {{0, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    TdxBorderInfo border;
    border.SetStyle(c.Style);
    border.SetColor(0xFF112233u);
    Painter.Recorder.Clear();
    const TRect line = c.Vertical ? TRect{300, 0, 300, 20} : TRect{0, 300, 20, 300};
    exporter->DrawBorderLine(border, 2, line, c.Vertical);
    TCalls expected;
    for (const auto& [from, to] : c.Pieces)
      expected.push_back(Call(
          "FillRectangle", c.Vertical ? TRect{299, from, 301, to} : TRect{from, 299, to, 301}, 0xFF112233u));
    EXPECT_EQ(Painter.Recorder.Calls(), expected);
  }
}

TEST_F(TdxGraphicsPictureExportTest, FieldHighlightsArePaintedUnderTheRowAndFadeWhenInactive) {
  TdxRow row;
  row.SetBounds({0, 0, 500, 20});
  row.FieldHighlightAreas().Add(TdxHighlightArea(0xFFC0C0C0u, {10, 0, 60, 20}));
  row.FieldHighlightAreas().Add(TdxHighlightArea(0x00FFFFFFu, {70, 0, 90, 20}));  // no colour
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  exporter->ExportRowBackground(&row);
  EXPECT_EQ(Painter.Recorder.Calls(), (TCalls{Call("FillRectangle", Offset({10, 0, 60, 20}), 0xFFC0C0C0u)}));
  Painter.Recorder.Clear();
  exporter->SetActivePieceTable(nullptr);
  exporter->ExportRowBackground(&row);
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0].Color, TdxGraphicsDocumentLayoutExporter::FadeColor(0xFFC0C0C0u));
}
