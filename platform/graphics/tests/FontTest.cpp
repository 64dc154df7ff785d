#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Font.h"

namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { platform::EnsureGuiApplication(); }
  void TearDown() override { platform::ReleaseGuiApplication(); }
};

const ::testing::Environment* const Gui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

TEST(Font, MeasuresTextInTheNamedFamilyAtItsSize) {
  platform::Font font(u"Liberation Sans", 12, false, false, 96);
  EXPECT_EQ(font.ActualFamily(), u"Liberation Sans");
  const platform::FontMetrics& metrics = font.Metrics();
  // 12 points at 96 dpi are 16 pixels; the face's ascent and descent add up to about that.
  EXPECT_GT(metrics.Ascent, 10);
  EXPECT_GT(metrics.Descent, 2);
  EXPECT_NEAR(metrics.Ascent + metrics.Descent, 16 * 1.15, 2);
  EXPECT_GE(metrics.LineSpacing, metrics.Ascent + metrics.Descent);
  EXPECT_GT(metrics.LineWidth, 0);
  EXPECT_EQ(font.TextWidth(u""), 0);
  EXPECT_LT(font.TextWidth(u"iiii"), font.TextWidth(u"WWWW"));
  EXPECT_NEAR(font.TextWidth(u"ab"), font.TextWidth(u"a") + font.TextWidth(u"b"), 0.5);
}

TEST(Font, WidthsScaleWithSizeResolutionAndWeight) {
  const String text = u"Hello, world";
  const double base = platform::Font(u"Liberation Serif", 12, false, false, 96).TextWidth(text);
  EXPECT_NEAR(platform::Font(u"Liberation Serif", 24, false, false, 96).TextWidth(text) / base, 2.0, 0.05);
  EXPECT_NEAR(platform::Font(u"Liberation Serif", 12, false, false, 192).TextWidth(text) / base, 2.0, 0.05);
  EXPECT_GT(platform::Font(u"Liberation Serif", 12, true, false, 96).TextWidth(text), base);
}

TEST(Font, CharacterExtentsFollowOneAnotherToTheTextsWidth) {
  platform::Font font(u"Liberation Sans", 10, false, false, 300);
  const String text = u"Wave \U0001F600!";  // a surrogate pair in the middle
  const std::vector<platform::CharacterExtent> extents = font.CharacterExtents(text);
  ASSERT_EQ(extents.size(), text.size());
  EXPECT_EQ(extents[0].Left, 0);
  for (size_t i = 1; i < extents.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(extents[i].Left, extents[i - 1].Left);
    EXPECT_GE(extents[i].Right, extents[i].Left);
  }
  EXPECT_EQ(extents[5].Left, extents[6].Left);  // both halves of the pair
  EXPECT_NEAR(extents.back().Right, font.TextWidth(text), 0.5);
}

TEST(Font, KnowsWhichCharactersItCanDraw) {
  platform::Font font(u"Liberation Sans", 12, false, false);
  EXPECT_TRUE(font.CanDrawCharacter(U'A'));
  EXPECT_TRUE(font.CanDrawCharacter(U'\u0416'));       // Cyrillic
  EXPECT_FALSE(font.CanDrawCharacter(U'\U0010FFFD'));  // private use
}

TEST(Font, AMissingFamilyFallsBackToAFaceThatStillMeasures) {
  platform::Font font(u"No Such Family Anywhere", 12, false, true);
  EXPECT_EQ(font.Family(), u"No Such Family Anywhere");
  EXPECT_FALSE(font.ActualFamily().empty());
  EXPECT_GT(font.TextWidth(u"text"), 0);
  EXPECT_GT(font.Metrics().Ascent, 0);
  // Nonsense sizes and resolutions measure as the smallest sensible font, never fail.
  platform::Font tiny(u"Liberation Sans", 0, false, false, -5);
  EXPECT_EQ(tiny.Dpi(), 96);
  EXPECT_GT(tiny.TextWidth(u"x"), 0);
}
