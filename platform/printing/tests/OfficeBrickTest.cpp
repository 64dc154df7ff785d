#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/printing/OfficeBrick.h"
#include "platform/testing/RecordingCanvas.h"

TEST(TdxLineBrick, UnderlineTypesGetTheirBricksAndPatterns) {
  struct TCase {
    platform::UnderlineKind Type;
    int32_t PatternSize;
    std::vector<uint16_t> Pattern;
  };
  using T = platform::UnderlineKind;
  const TCase cases[] = {
      {T::Single, 1, {}},
      {T::Double, 3, {}},
      {T::ThickSingle, 1, {}},
      {T::Dotted, 1, {2, 2}},
      {T::ThickDotted, 2, {2, 2}},
      {T::Dashed, 1, {8, 4}},
      {T::DashSmallGap, 1, {8, 2}},
      {T::DashDotted, 1, {8, 2, 3, 2}},
      {T::ThickDashDotDotted, 2, {6, 2, 2, 2, 2, 2}},
      {T::LongDashed, 1, {16, 8}},
      {T::Wave, 3, {}},
      {T::HeavyWave, 3, {}},
      {T::DoubleWave, 5, {}},
      {T::None, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    std::unique_ptr<TdxLineBrick> brick = TdxLineBrick::CreateUnderlineBrick(c.Type, true);
    EXPECT_EQ(brick->PatternSize(), c.PatternSize);
    auto* pattern = dynamic_cast<TdxPatternLineBrick*>(brick.get());
    EXPECT_EQ(pattern != nullptr, !c.Pattern.empty());
    if (pattern != nullptr) {
      EXPECT_EQ(pattern->Pattern(), c.Pattern);
    }
  }
  EXPECT_EQ(TdxLineBrick::CreateStrikeoutBrick(platform::StrikeoutKind::Double)->PatternSize(), 3);
  EXPECT_EQ(TdxLineBrick::CreateStrikeoutBrick(platform::StrikeoutKind::None)->PatternSize(), 0);
  EXPECT_THROW(TdxPatternLineBrick(true, 1, {2, 2, 3}), platform::ArgumentException);
  EXPECT_THROW(TdxPatternLineBrick(true, 1, {2, 0}), platform::ArgumentException);
}

TEST(TdxLineBrick, LinesDrawAsBandsDashesAndZigzags) {
  TdxRecordingCanvas canvas;
  TdxReportDrawContext context{&canvas, nullptr, 96, TdxReportRenderStage::rsSecondPass};
  // A dotted line: dashes of 2 and gaps of 2 pixels at 96 dpi, scaled to the resolution.
  std::unique_ptr<TdxLineBrick> dotted =
      TdxLineBrick::CreateUnderlineBrick(platform::UnderlineKind::Dotted, true);
  dotted->SetBounds({0, 0, 9, 1});
  dotted->Draw(context, {0, 0});
  std::vector<float> lefts;
  for (const auto& call : canvas.Recorder.Calls()) lefts.push_back(call.Left);
  EXPECT_EQ(lefts, (std::vector<float>{0, 4, 8}));
  EXPECT_EQ(canvas.Recorder.Calls().back().Right, 9);  // cut at the brick's end
  canvas.Recorder.Clear();
  context.PixelsPerInch = 300;  // MulDiv(2, 300, 96) = 6
  dotted->Draw(context, {0, 0});
  ASSERT_EQ(canvas.Recorder.Calls().size(), 1u);
  EXPECT_EQ(canvas.Recorder.Calls()[0].Right, 6);
  canvas.Recorder.Clear();

  // A double line: band, gap, band, each a third of the brick.
  TdxSolidLineBrick solid(2);
  solid.SetBounds({10, 30, 40, 39});
  solid.Draw(context, {0, 0});
  ASSERT_EQ(canvas.Recorder.Calls().size(), 2u);
  EXPECT_EQ(canvas.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 10, 30, 40, 33, 0xFF000000}));
  EXPECT_EQ(canvas.Recorder.Calls()[1],
            (platform::testing::RecordedPaint{"FillRectangle", 10, 36, 40, 39, 0xFF000000}));
  canvas.Recorder.Clear();

  // A thick single line is one band over the whole brick.
  std::unique_ptr<TdxLineBrick> thick =
      TdxLineBrick::CreateUnderlineBrick(platform::UnderlineKind::ThickSingle, true);
  thick->SetBounds({10, 30, 40, 36});
  thick->Draw(context, {0, 0});
  ASSERT_EQ(canvas.Recorder.Calls().size(), 1u);
  EXPECT_EQ(canvas.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 10, 30, 40, 36, 0xFF000000}));
  canvas.Recorder.Clear();

  // A wave 10 wide and 4 high has 3 points, alternating between top and bottom.
  EXPECT_EQ(TdxWavyLineBrick::ZigzagPoints({0, 0, 10, 4}, true),
            (std::vector<TPoint>{{0, 0}, {4, 4}, {8, 0}}));
  EXPECT_EQ(TdxWavyLineBrick::ZigzagPoints({0, 0, 4, 10}, false),
            (std::vector<TPoint>{{0, 0}, {4, 4}, {0, 8}}));
  EXPECT_TRUE(TdxWavyLineBrick::ZigzagPoints({0, 0, 0, 4}, true).empty());
  TdxDoubleWavyLineBrick doubleWave(true, 1);
  doubleWave.SetBounds({0, 0, 10, 8});
  doubleWave.Draw(context, {0, 0});
  EXPECT_EQ(canvas.Recorder.Operations(), "DrawLines DrawLines");
  // Nothing is drawn in the first pass.
  canvas.Recorder.Clear();
  context.Stage = TdxReportRenderStage::rsFirstPass;
  doubleWave.Draw(context, {0, 0});
  solid.Draw(context, {0, 0});
  EXPECT_TRUE(canvas.Recorder.Calls().empty());
}

// A border along a cell millions of units long on a page of a few hundred: only what falls on
// the page is drawn, in the phase the whole line has, and edges near the ends of 32 bits neither
// wrap nor overflow.
TEST(TdxLineBrick, LinesLongerThanThePageDrawOnlyWhatShows) {
  TdxRecordingCanvas canvas;
  TdxReportDrawContext context{&canvas, nullptr, 96, TdxReportRenderStage::rsSecondPass};
  context.Visible = {0, 1000, 600, 1600};
  std::unique_ptr<TdxLineBrick> dotted =
      TdxLineBrick::CreateUnderlineBrick(platform::UnderlineKind::Dotted, false);
  dotted->SetBounds({0, 0, 1, 5000000});
  dotted->Draw(context, {0, 0});
  const auto& calls = canvas.Recorder.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_LE(calls.size(), 160u);
  EXPECT_LE(calls.front().Top, 1000);
  EXPECT_GE(calls.back().Bottom, 1596);
  for (const auto& call : calls) EXPECT_EQ(static_cast<int32_t>(call.Top) % 4, 0);  // dashes of 2, gaps of 2
  canvas.Recorder.Clear();

  // The zigzag keeps its points' parity: those along the page, and one either side of it.
  const std::vector<TPoint> points = TdxWavyLineBrick::ZigzagPoints({0, 0, 4, 5000000}, false, 1000, 1600);
  ASSERT_FALSE(points.empty());
  EXPECT_LE(points.size(), 160u);
  EXPECT_LE(points.front().Y, 1000);
  EXPECT_GE(points.back().Y, 1600);
  for (const TPoint& p : points) EXPECT_EQ(p.X, p.Y % 8 == 0 ? 0 : 4);
  const std::vector<TPoint> whole = TdxWavyLineBrick::ZigzagPoints({0, 0, 4, 100}, false);
  EXPECT_EQ(TdxWavyLineBrick::ZigzagPoints({0, 0, 4, 100}, false, 41, 60),
            std::vector<TPoint>(whole.begin() + 10, whole.begin() + 17));

  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const std::vector<TPoint> edge = TdxWavyLineBrick::ZigzagPoints({0, kMax - 10, 25, kMax}, true);
  EXPECT_EQ(edge, (std::vector<TPoint>{{0, kMax - 10}, {10, kMax}, {20, kMax - 10}}));
  const std::vector<TPoint> wide = TdxWavyLineBrick::ZigzagPoints({-kMax, 0, kMax, kMax}, true);
  EXPECT_EQ(wide.size(), 2u);
}

TEST(TdxOfficeTextBrick, GlyphWidthsFollowARescaleAndPlainTextClearsThem) {
  TdxOfficeTextBrick brick;
  const uint16_t glyphs[] = {5, 6, 7};
  const int32_t widths[] = {10, 20, 30};
  brick.SetText(u"abc", glyphs, 3, widths);
  EXPECT_TRUE(brick.HasText());
  brick.Scale(3, 2);
  EXPECT_EQ(brick.GlyphWidths(), (std::vector<int32_t>{15, 30, 45}));
  brick.Scale(1, 0);  // no scale by zero
  EXPECT_EQ(brick.GlyphWidths(), (std::vector<int32_t>{15, 30, 45}));
  brick.SetText(u"abc");
  EXPECT_FALSE(brick.HasText());
  EXPECT_TRUE(brick.GlyphWidths().empty());
}

namespace {

// An item that shows where it would be drawn.
class TPlacedItem : public TdxReportItem {
 public:
  using TdxReportItem::Placed;
  void Draw(const TdxReportDrawContext&, const TPoint&) const override {}
};

}  // namespace

// A cell's content moved by what a hostile layout gives its cell stops at the ends of the range,
// in the report and where it is drawn.
TEST(TdxReportItem, ContentMovedPastTheRangeStopsAtItsEnds) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  TdxOfficeBrick cell;
  auto* item = cell.AddDataItem(std::make_unique<TPlacedItem>());
  item->SetBounds({1716, -10, 1800, 20});
  cell.OffsetContent(kMax - 1440, kMin + 5);
  EXPECT_EQ(item->Bounds(), (TRect{kMax, kMin, kMax, kMin + 25}));
  item->SetBounds({-100, 10, 100, 20});
  EXPECT_EQ(item->Placed({kMin + 50, kMax - 15}), (TRect{kMin, kMax - 5, kMin + 150, kMax}));
  EXPECT_EQ(item->Placed({7, -3}), (TRect{-93, 7, 107, 17}));
}
