/*
 * Checks how the underline and strikeout calculators cut a row of character boxes into segments,
 * and where those segments lie. The tests of Calculate build boxes with UnderlineTestBoxes, change
 * single fields where a case needs it, and pass them in together with a row. UnderlineTestSpans
 * reduces the result to pairs of first box and box count, so the cutting is compared apart from
 * the rectangles. The last test calls the averaging functions directly, without boxes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "richedit/layout/UnderlineCalculators.h"
#include "richedit/model/boxes/UnderlineBox.h"

namespace {

constexpr int32_t UnderlineTestSingle = 1;
constexpr int32_t UnderlineTestDouble = 3;

TdxCharacterLineFontMetrics UnderlineTestFont() {
  TdxCharacterLineFontMetrics font;
  font.UnderlinePosition = 4;
  font.UnderlineThickness = 2;
  font.SubscriptOffset = 6;
  font.SuperscriptOffset = -8;
  font.StrikeoutPosition = 5;
  font.StrikeoutThickness = 1;
  return font;
}

// Boxes 10 wide from x = 0, in the given runs; a space box where the text says ' '.
std::vector<TdxCharacterLineBoxInfo> UnderlineTestBoxes(const char* AText, std::vector<int32_t> ARuns,
                                                        int32_t AType, bool AWordsOnly = false) {
  std::vector<TdxCharacterLineBoxInfo> boxes;
  for (size_t i = 0; AText[i] != 0; ++i) {
    TdxCharacterLineBoxInfo box;
    // ARuns needs at least one entry per character, as the index is not checked.
    box.RunIndex = ARuns[i];
    box.LineType = AType;
    box.WordsOnly = AWordsOnly;
    box.IsSpace = AText[i] == ' ';
    box.Left = static_cast<int32_t>(i) * 10;
    box.Right = box.Left + 10;
    box.Color = 0xFF000000;
    box.Font = UnderlineTestFont();
    boxes.push_back(box);
  }
  return boxes;
}

// The baseline lies 20 below the row's top, at 100 + 20 = 120. The row ends at 130, which leaves
// 10 for the line.
const TdxCharacterLineRowInfo UnderlineTestRow{{0, 100, 500, 130}, 20};

std::vector<std::pair<int32_t, int32_t>> UnderlineTestSpans(
    const std::vector<TdxCharacterLineSegment>& ASegments) {
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const auto& s : ASegments) spans.push_back({s.StartAnchorIndex, s.BoxCount});
  return spans;
}

}  // namespace

TEST(TdxUnderlineCalculator, SegmentsFollowSpacesRunsAndWordsOnly) {
  using Spans = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* Name;
    const char* Text;
    std::vector<int32_t> Runs;
    bool WordsOnly;
    Spans Expected;
  };
  // A change of run alone cuts nothing, so "abcd" over two runs stays {0, 4}. Words-only mode cuts
  // at the spaces: "a b c " gives boxes 0, 2 and 4 as segments of one.
  const std::vector<Case> cases = {
      {"all spaces", "   ", {0, 0, 0}, false, {}},
      {"trailing spaces", "ab  ", {0, 0, 0, 0}, false, {{0, 2}}},
      {"spaces between words", "a b c", {0, 0, 0, 0, 0}, false, {{0, 5}}},
      {"words only", "a b c ", {0, 0, 0, 0, 0, 0}, true, {{0, 1}, {2, 1}, {4, 1}}},
      {"words only over runs", "ab cd", {0, 0, 0, 1, 1}, true, {{0, 2}, {3, 2}}},
      {"same type over runs", "abcd", {0, 0, 1, 1}, false, {{0, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxUnderlineCalculator calculator;
    const auto segments = calculator.Calculate(
        UnderlineTestRow, UnderlineTestBoxes(c.Text, c.Runs, UnderlineTestSingle, c.WordsOnly));
    EXPECT_EQ(UnderlineTestSpans(segments), c.Expected);
  }
}

TEST(TdxUnderlineCalculator, PlacesTheLineBelowTheBaselineAndInsideTheRow) {
  TdxUnderlineCalculator calculator;
  auto boxes = UnderlineTestBoxes("ab c", {0, 0, 0, 0}, UnderlineTestSingle);
  auto segments = calculator.Calculate(UnderlineTestRow, boxes);
  ASSERT_EQ(segments.size(), 1u);
  // Baseline at 120: top = 120 + 4 div 2, bottom = 120 + 4 + 2; the clip ends at the last box.
  EXPECT_EQ(segments[0].UnderlineBounds, (TRect{0, 122, 500, 126}));
  EXPECT_EQ(segments[0].ClipBounds, (TRect{0, 122, 40, 126}));
  // The font's 4 is split: the top at 122 already holds half of it, and 122 + 2 gives 124, the
  // baseline plus 4.
  EXPECT_EQ(segments[0].Position, 2);
  EXPECT_EQ(segments[0].Thickness, 2);

  // A thick, low line would reach 8 below the row: it moves up by that much.
  for (auto& box : boxes) {
    box.Font.UnderlinePosition = 10;
    box.Font.UnderlineThickness = 8;
  }
  // The baseline is now 100 + 30 = 130, so the unmoved line would run from 130 + 5 = 135 to 130 +
  // 10 + 8 = 148. That is 18 past the row's bottom, and moving it up by 18 gives 117 to 130 with
  // the height of 13 kept.
  segments = calculator.Calculate({{0, 100, 500, 130}, 30}, boxes);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].UnderlineBounds, (TRect{0, 117, 500, 130}));
  EXPECT_EQ(segments[0].ClipBounds.Bottom, 130);

  TdxUnderlineBox box;
  segments[0].ApplyTo(box);
  // The end anchor is exclusive: start 0 plus 4 boxes, one past the last box.
  EXPECT_EQ(box.EndAnchorIndex(), 4);
  EXPECT_EQ(box.UnderlineBounds(), segments[0].UnderlineBounds);
}

TEST(TdxUnderlineCalculator, ColourTypeAndSubscriptCutTheLine) {
  TdxUnderlineCalculator calculator;
  auto boxes = UnderlineTestBoxes("abcdef", {0, 0, 1, 1, 2, 2}, UnderlineTestSingle);
  // Run 2 has the colour of run 0 again but does not rejoin it, hence three segments.
  boxes[2].Color = boxes[3].Color = 0xFFFF0000;  // run 1 in red
  EXPECT_EQ(UnderlineTestSpans(calculator.Calculate(UnderlineTestRow, boxes)),
            (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 2}, {4, 2}}));

  boxes = UnderlineTestBoxes("abcdef", {0, 0, 1, 1, 2, 2}, UnderlineTestSingle);
  boxes[4].LineType = boxes[5].LineType = UnderlineTestDouble;
  EXPECT_EQ(UnderlineTestSpans(calculator.Calculate(UnderlineTestRow, boxes)),
            (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {4, 2}}));

  // Subscript starts its own segment, lowered by the font's subscript offset.
  boxes = UnderlineTestBoxes("abcd", {0, 0, 1, 1}, UnderlineTestSingle);
  boxes[2].Script = boxes[3].Script = TdxCharacterLineScript::Subscript;
  // In the usual row the subscript line, 128 to 132, would pass the bottom at 130 and be moved up
  // by 2, and the difference below would be 4 instead of 6.
  auto segments = calculator.Calculate({{0, 100, 500, 160}, 20}, boxes);  // room below for both
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[1].UnderlineBounds.Top - segments[0].UnderlineBounds.Top, 6);

  // Superscript inside normal text stays in one segment at the normal height, its metrics ignored.
  boxes = UnderlineTestBoxes("abcd", {0, 0, 1, 1}, UnderlineTestSingle);
  boxes[2].Script = boxes[3].Script = TdxCharacterLineScript::Superscript;
  // If these boxes counted, the average over equal widths would be (2 + 20) / 2 = 11 instead of 2.
  boxes[2].Font.UnderlineThickness = boxes[3].Font.UnderlineThickness = 20;
  segments = calculator.Calculate(UnderlineTestRow, boxes);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].BoxCount, 4);
  EXPECT_EQ(segments[0].Thickness, 2);
}

TEST(TdxStrikeoutCalculator, OneSegmentPerRunAtTheStrikeoutHeight) {
  TdxStrikeoutCalculator calculator;
  // The space in box 2 ends run 0 but is kept because a word follows it; only the spaces in boxes
  // 5 and 6 are trailing.
  auto boxes = UnderlineTestBoxes("ab cd  ", {0, 0, 0, 1, 1, 1, 1}, UnderlineTestSingle);
  const auto segments = calculator.Calculate(UnderlineTestRow, boxes);
  // Two equal runs still give two segments; the trailing spaces are left out.
  EXPECT_EQ(UnderlineTestSpans(segments), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 2}}));
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].UnderlineBounds, (TRect{0, 115, 500, 115}));  // baseline 120 - 5
  EXPECT_EQ(segments[0].ClipBounds, (TRect{0, 115, 30, 115}));
  EXPECT_EQ(segments[1].ClipBounds.Right, 50);
  EXPECT_TRUE(
      calculator.Calculate(UnderlineTestRow, UnderlineTestBoxes("  ", {0, 0}, UnderlineTestSingle)).empty());
  // Words-only strikeout skips spaces between words in one run.
  EXPECT_EQ(UnderlineTestSpans(calculator.Calculate(
                UnderlineTestRow, UnderlineTestBoxes("a b", {0, 0, 0}, UnderlineTestSingle, true))),
            (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 1}}));
}

TEST(TdxUnderlineCalculator, WeightedAveragesRoundHalvesToEven) {
  struct Case {
    double Sum;
    int64_t Width;
    int32_t Position;
    int32_t Thickness;
  };
  // 2.5 goes down to 2 and 3.5 up to 4, the even neighbours, and -1.5 goes to -2. The thickness is
  // at least 1, even for 0.5 or a negative average. A width of 0 gives position 0 and thickness 1.
  for (const Case& c : {Case{25, 10, 2, 2}, Case{35, 10, 4, 4}, Case{36, 10, 4, 4}, Case{5, 10, 0, 1},
                        Case{0, 0, 0, 1}, Case{-15, 10, -2, 1}}) {
    SCOPED_TRACE(c.Sum);
    EXPECT_EQ(TdxUnderlineCalculator::CalculateUnderlinePosition(c.Sum, c.Width), c.Position);
    EXPECT_EQ(TdxUnderlineCalculator::CalculateUnderlineThickness(c.Sum, c.Width), c.Thickness);
  }
}
