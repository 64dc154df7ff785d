#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/String.h"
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

// Text larger than the text engine measures (its ascent turns negative past 16,384 pixels, and
// past 65,535 it gives a font of empty boxes) measures as the same text at a tenth of the size,
// ten times over: at 1,440 dots an inch, 120 and 400 points against 1,200 and 4,000.
TEST(Font, TextPastTheEnginesSizesMeasuresInProportion) {
  const String text = u"Hello";
  for (double points : {1200.0, 4000.0}) {
    SCOPED_TRACE(points);
    const platform::Font small(u"Liberation Sans", points / 10, false, false, 1440);
    const platform::Font large(u"Liberation Sans", points, false, false, 1440);
    const platform::FontMetrics& a = small.Metrics();
    const platform::FontMetrics& b = large.Metrics();
    EXPECT_NEAR(b.Ascent, a.Ascent * 10, a.Ascent * 0.01);
    EXPECT_NEAR(b.Descent, a.Descent * 10, a.Descent * 0.01);
    EXPECT_NEAR(b.LineHeight, a.LineHeight * 10, a.LineHeight * 0.01);
    EXPECT_NEAR(b.LineSpacing, a.LineSpacing * 10, a.LineSpacing * 0.01);
    const double width = small.TextWidth(text);
    EXPECT_NEAR(large.TextWidth(text), width * 10, width * 0.01);
    EXPECT_NEAR(large.Shape(text)->Width(), width * 10, width * 0.01);
    EXPECT_NEAR(large.CharacterExtents(text).back().Right, width * 10, width * 0.01);
  }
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

// The layout measures a long word piece by piece: the extents of a text's start, measured with
// the character after it, are those of the whole text, kerning and all; a right-to-left text,
// measured prefix by prefix, still ends at its width.
TEST(Font, CharacterExtentsOfATextsStartAreThoseOfTheWholeText) {
  platform::Font font(u"Liberation Serif", 12, false, false, 300);
  const String text = u"AVAWAY To. Tj Wo fi ffl \u0416\u0438\u0437\u043d\u044c LTAV";
  const std::vector<platform::CharacterExtent> whole = font.CharacterExtents(text);
  ASSERT_EQ(whole.size(), text.size());
  for (size_t length = 2; length <= text.size(); ++length) {
    SCOPED_TRACE(length);
    const std::vector<platform::CharacterExtent> start = font.CharacterExtents(text.substr(0, length));
    ASSERT_EQ(start.size(), length);
    for (size_t i = 0; i + 1 < length; ++i) {
      EXPECT_NEAR(start[i].Left, whole[i].Left, 1e-6);
      EXPECT_NEAR(start[i].Right, whole[i].Right, 1e-6);
    }
  }
  EXPECT_NEAR(whole.back().Right, font.TextWidth(text), 0.5);
  const String hebrew = u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd";
  const std::vector<platform::CharacterExtent> rtl = font.CharacterExtents(hebrew);
  ASSERT_EQ(rtl.size(), hebrew.size());
  for (size_t i = 1; i < rtl.size(); ++i) EXPECT_GE(rtl[i].Right, rtl[i - 1].Right);
  EXPECT_NEAR(rtl.back().Right, font.TextWidth(hebrew), 0.5);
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

TEST(Font, ANameWithACharacterSetIsDrawnInItsFamily) {
  struct TCase {
    const char16_t* Named;
    const char16_t* Family;
  };
  for (const TCase& c : {TCase{u"Times New Roman Cyr", u"Times New Roman"}, TCase{u"Arial CE", u"Arial"},
                         TCase{u"Courier New Baltic", u"Courier New"}, TCase{u"Arial cyr", u"Arial"},
                         TCase{u"Liberation Serif", u"Liberation Serif"}, TCase{u"CE", u"CE"}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Named));
    EXPECT_EQ(platform::ResolveFontFamily(c.Named), c.Family);
    const platform::Font named(c.Named, 12, false, false, 96), family(c.Family, 12, false, false, 96);
    EXPECT_EQ(named.ActualFamily(), family.ActualFamily());
    EXPECT_EQ(named.TextWidth(u"Wide text"), family.TextWidth(u"Wide text"));
  }
}

// A family name longer than any installed family's is drawn as its first letters, which fall to
// the same face and measures as the whole name: the toolkit's caches look a font up by its name
// letter by letter at each shaping, so a hostile file's name of a hundred thousand letters made
// every run it measures cost that much. A cut never splits a surrogate pair.
TEST(Font, ANameLongerThanAnyFamilyIsDrawnAsItsFirstLetters) {
  const size_t limit = platform::MaxFontFamilyLength;
  const String pair = u"\U0001F600";
  struct TCase {
    const char* Name;
    String Named;
    String Family;
  };
  const TCase cases[] = {
      {"at the limit", String(limit, u'F'), String(limit, u'F')},
      {"one past it", String(limit + 1, u'F'), String(limit, u'F')},
      {"a hundred thousand letters", String(100000, u'F') + u"G", String(limit, u'F')},
      {"a pair across the cut", String(limit - 1, u'F') + pair + u"tail", String(limit - 1, u'F')},
      {"a pair just inside", String(limit - 2, u'F') + pair + u"tail", String(limit - 2, u'F') + pair},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(platform::ResolveFontFamily(c.Named), c.Family);
    EXPECT_EQ(platform::BoundedFontFamily(c.Named), c.Family);
  }
  const platform::Font whole(cases[2].Named, 12, false, false, 96),
      cut(cases[2].Family, 12, false, false, 96);
  EXPECT_EQ(whole.Family(), cases[2].Named);
  EXPECT_EQ(whole.ActualFamily(), cut.ActualFamily());
  EXPECT_EQ(whole.TextWidth(u"Wide text"), cut.TextWidth(u"Wide text"));
}

TEST(Font, SymbolFontCodesShowTheCharactersTheyStandFor) {
  // As files keep them: in the private-use area from U+F020, or as the plain codes.
  EXPECT_EQ(platform::MapSymbolFontText(u"Symbol", u"\uF0B7 \uF061\u00B7\uF0AE"),
            u"\u2022 \u03B1\u2022\u2192");
  EXPECT_EQ(platform::MapSymbolFontText(u"wingdings", u"\uF0A7\uF0D8\uF076"), u"\u25AA\u27A2\u2756");
  EXPECT_EQ(platform::MapSymbolFontText(u"Liberation Serif", u"\uF0B7"), u"\uF0B7");
  // Drawn in a text face that has them, with that face's line.
  const platform::Font symbol(u"Symbol", 12, false, false, 96);
  const platform::Font text(u"Liberation Sans", 12, false, false, 96);
  EXPECT_EQ(symbol.ActualFamily(), text.ActualFamily());
  EXPECT_TRUE(symbol.CanDrawCharacter(0xF0B7));
  EXPECT_EQ(symbol.TextWidth(u"\uF0B7"), text.TextWidth(u"\u2022"));
  EXPECT_EQ(symbol.Metrics().LineHeight, text.Metrics().LineHeight);
  EXPECT_EQ(symbol.Shape(u"\uF0B7")->GlyphCount(), 1u);
}
