#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

class TdxPicture : public IdxRectangularObject {
 public:
  explicit TdxPicture(TSize ASize) : FSize(ASize) {}
  TSize ActualSize() const override { return FSize; }

 private:
  TSize FSize;
};

// A text's width follows from every one of its characters and their order, so that a look-up that
// returned another text's measurement shows. Can be told to measure other texts through its own
// cache while it measures, as a measurement that breaks a text into pieces does.
class TdxContentWidthMeasurer : public TdxTestBoxMeasurer {
 public:
  using TdxTestBoxMeasurer::TdxTestBoxMeasurer;
  static int32_t Width(const String& AText, const TdxFontInfo& AFontInfo) {
    uint32_t width = static_cast<uint32_t>(AFontInfo.DoubleFontSize()) + (AFontInfo.Bold() ? 7 : 0);
    for (const Char ch : AText) width = (width * 31 + ch) % 100003;
    return static_cast<int32_t>(width);
  }
  std::function<void(const String&)> WhileMeasuring;

 protected:
  std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText, TdxFontInfo& AFontInfo) override {
    ++CreatedTextViewInfos;
    if (WhileMeasuring) WhileMeasuring(AText);
    return std::make_unique<TdxTextViewInfo>(TSize{Width(AText, AFontInfo), AFontInfo.LineSpacing()});
  }
};

class TdxBoxMeasurerTest : public TdxLayoutDocumentTest {
 protected:
  void SetUp() override {
    TdxLayoutDocumentTest::SetUp();
    InsertRuns({u"ab   cd"});
    Measurer = std::make_unique<TdxTestBoxMeasurer>(&Model);
  }
  TdxBoxInfo Info(int32_t AStartOffset, int32_t AEndOffset) const {
    TdxBoxInfo info;
    info.StartPos = TdxFormatterPosition(0, AStartOffset, 0);
    info.EndPos = TdxFormatterPosition(0, AEndOffset, 0);
    return info;
  }
  TdxFontInfo& Font() { return Info(0, 0).GetFontInfo(&Main()); }
  TdxFontInfo& Bold() {
    return Fonts->Items(
        Fonts->CalcFontIndex(Font().Name(), 40, FontStyleBold, TdxCharacterFormattingScript::Normal));
  }
  // Texts of 1 to 40 characters, each its own, some of them the same in both fonts.
  static String Text(int32_t AIndex) {
    String text = platform::IntToStr(AIndex);
    for (int32_t i = 0; i < AIndex % 37; ++i) text += static_cast<Char>(u'a' + (AIndex + i) % 26);
    return text;
  }

  std::unique_ptr<TdxTestBoxMeasurer> Measurer;
};

}  // namespace

TEST_F(TdxBoxMeasurerTest, TheSameTextInTheSameFontIsMeasuredOnce) {
  EXPECT_EQ(Measurer->PieceTable(), &Main());
  EXPECT_EQ(Measurer->MeasureText(u"abc", Font()), (TSize{30, Font().LineSpacing()}));
  EXPECT_EQ(Measurer->MeasureText(u"abc", Font()), (TSize{30, Font().LineSpacing()}));
  EXPECT_EQ(Measurer->CreatedTextViewInfos, 1);
  EXPECT_EQ(Measurer->TextViewInfoCount(), 1);

  // Another font is another measurement.
  TdxFontInfo& bold = Fonts->Items(
      Fonts->CalcFontIndex(Font().Name(), 40, FontStyleBold, TdxCharacterFormattingScript::Normal));
  Measurer->MeasureText(u"abc", bold);
  EXPECT_EQ(Measurer->CreatedTextViewInfos, 2);

  // Sizes in the old layout unit are stale.
  Measurer->OnLayoutUnitChanged();
  EXPECT_EQ(Measurer->TextViewInfoCount(), 0);
  Measurer->MeasureText(u"abc", Font());
  EXPECT_EQ(Measurer->CreatedTextViewInfos, 3);
}

TEST_F(TdxBoxMeasurerTest, ABoxOfARunIsMeasuredByItsText) {
  TdxBoxInfo info = Info(1, 5);  // "b   c"
  Measurer->MeasureText(info);
  EXPECT_EQ(info.Size, (TSize{50, Font().LineSpacing()}));
  TdxBoxInfo again = Info(1, 5);
  Measurer->MeasureText(again, u"b   c", Font());
  EXPECT_EQ(again.Size, info.Size);
  EXPECT_EQ(Measurer->CreatedTextViewInfos, 1);
}

TEST_F(TdxBoxMeasurerTest, MarksAndSpacesTakeTheirFontsMetrics) {
  const int32_t lineSpacing = Font().LineSpacing();
  struct Case {
    const char* Name;
    void (TdxBoxMeasurer::*Measure)(TdxBoxInfo&);
    int32_t StartOffset, EndOffset;
    TSize Expected;
  };
  const Case cases[] = {
      {"spaces", &TdxBoxMeasurer::MeasureSpaces, 2, 4, {15, lineSpacing}},
      {"single space", &TdxBoxMeasurer::MeasureSingleSpace, 2, 2, {5, lineSpacing}},
      {"tab", &TdxBoxMeasurer::MeasureTab, 2, 2, {0, lineSpacing}},
      {"paragraph mark", &TdxBoxMeasurer::MeasureParagraphMark, 0, 0, {7, lineSpacing}},
      {"line break", &TdxBoxMeasurer::MeasureLineBreakMark, 0, 0, {7, lineSpacing}},
      {"section mark", &TdxBoxMeasurer::MeasureSectionMark, 0, 0, {7, lineSpacing}},
      {"page break", &TdxBoxMeasurer::MeasurePageBreakMark, 0, 0, {1, lineSpacing}},
      {"column break", &TdxBoxMeasurer::MeasureColumnBreakMark, 0, 0, {1, lineSpacing}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxBoxInfo info = Info(c.StartOffset, c.EndOffset);
    (Measurer.get()->*c.Measure)(info);
    EXPECT_EQ(info.Size, c.Expected);
  }
}

TEST_F(TdxBoxMeasurerTest, AHyphenIsMeasuredInThePreviousCharactersFontWithoutCaching) {
  TdxBoxInfo hyphen = Info(2, 2);
  EXPECT_EQ(Measurer->MeasureHyphen(TdxFormatterPosition(0, 1, 0), hyphen),
            (TSize{10, Font().LineSpacing()}));
  EXPECT_EQ(Measurer->TextViewInfoCount(), 0);
  EXPECT_FALSE(Measurer->TryAdjustEndPositionToFit(hyphen, 5));
  EXPECT_FALSE(Measurer->TryAdjustEndPositionToFit(hyphen, u"-", Font(), 5));
  EXPECT_THROW_MESSAGE(Measurer->GetFontInfo(TdxFormatterPosition(7, 0, 0)), platform::OutOfRangeException,
                       u"List index out of bounds (7)");
}

TEST_F(TdxBoxMeasurerTest, PicturesMeasureInLayoutUnitsAndNeverBelowOneUnit) {
  // The document lays out in 1/300 inch: 1440 twips are 300 units.
  EXPECT_EQ(Measurer->MeasureRectangularObject(TdxPicture(TSize{1440, 720})), (TSize{300, 150}));
  EXPECT_EQ(Measurer->MeasureRectangularObject(TdxPicture(TSize{0, 0})), (TSize{1, 1}));
  EXPECT_EQ(Measurer->MeasureRectangularObject(TdxPicture(TSize{2, 1440})), (TSize{1, 300}));
}

// Past its bound the cache starts over: every text, asked for again in any order and in either
// font, has the width a fresh measurement gives, and the texts measured since the start over are
// not measured again.
TEST_F(TdxBoxMeasurerTest, AFullCacheStartsOverAndEveryWidthIsAFreshMeasurements) {
  TdxContentWidthMeasurer measurer(&Model);
  const int32_t count = static_cast<int32_t>(TdxBoxMeasurer::MaxCachedTextViewInfos) * 3 / 2;
  for (int32_t i = 0; i < count; ++i) {
    TdxFontInfo& font = i % 3 == 0 ? Bold() : Font();
    const String text = Text(i);
    ASSERT_EQ(measurer.MeasureText(text, font).cx, TdxContentWidthMeasurer::Width(text, font)) << i;
    ASSERT_LE(static_cast<size_t>(measurer.TextViewInfoCount()), TdxBoxMeasurer::MaxCachedTextViewInfos);
  }
  EXPECT_EQ(measurer.CreatedTextViewInfos, count);
  // The newest half is kept: no measurement.
  for (int32_t i = count - 1; i >= count - count / 3; --i) {
    TdxFontInfo& font = i % 3 == 0 ? Bold() : Font();
    ASSERT_EQ(measurer.MeasureText(Text(i), font).cx, TdxContentWidthMeasurer::Width(Text(i), font)) << i;
    ASSERT_TRUE(measurer.IsTextKnown(Text(i), font));
  }
  EXPECT_EQ(measurer.CreatedTextViewInfos, count);
  // Every text in both fonts, from the first: the same widths as a fresh measurement, kept or not.
  for (int32_t i = 0; i < count; i += 7)
    for (TdxFontInfo* font : {&Font(), &Bold()}) {
      const String text = Text(i);
      ASSERT_EQ(measurer.MeasureText(text, *font).cx, TdxContentWidthMeasurer::Width(text, *font)) << i;
      TdxTextViewInfo* kept = measurer.FindTextViewInfo(text, *font);
      ASSERT_NE(kept, nullptr);
      ASSERT_EQ(kept->Size().cx, TdxContentWidthMeasurer::Width(text, *font)) << i;
    }
  EXPECT_FALSE(measurer.IsTextKnown(u"never measured", Font()));
  EXPECT_EQ(measurer.FindTextViewInfo(u"never measured", Font()), nullptr);
}

// The characters kept are bounded as well: long texts start the cache over long before the count
// of texts would, and a text longer than a cached one may be is measured at every request.
TEST_F(TdxBoxMeasurerTest, TheCharactersTheCacheKeepsAreBounded) {
  TdxContentWidthMeasurer measurer(&Model);
  const size_t length = TdxBoxMeasurer::MaxCachedTextLength;
  const size_t fit = TdxBoxMeasurer::MaxCachedTextCharacters / length;
  for (size_t i = 0; i < fit; ++i) {
    String text = platform::IntToStr(static_cast<int32_t>(i));
    text += String(length - text.size(), u'x');
    measurer.MeasureText(text, Font());
  }
  EXPECT_EQ(static_cast<size_t>(measurer.TextViewInfoCount()), fit);
  const String next = String(length, u'y');
  EXPECT_EQ(measurer.MeasureText(next, Font()).cx, TdxContentWidthMeasurer::Width(next, Font()));
  EXPECT_EQ(measurer.TextViewInfoCount(), 1);
  const String tooLong = String(length + 1, u'z');
  const int32_t before = measurer.CreatedTextViewInfos;
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(measurer.MeasureText(tooLong, Font()).cx, TdxContentWidthMeasurer::Width(tooLong, Font()));
  EXPECT_EQ(measurer.CreatedTextViewInfos, before + 2);
  EXPECT_EQ(measurer.TextViewInfoCount(), 1);
  EXPECT_TRUE(measurer.IsTextKnown(next, Font()));
}

// A measurement that measures other texts through the same cache, enough of them to grow its table
// or to start it over, still leaves its own text kept with its own width, and the others with
// theirs. A measurement that fails keeps nothing.
TEST_F(TdxBoxMeasurerTest, AMeasurementThatMeasuresThroughTheCacheKeepsEveryWidth) {
  for (const int32_t inner : {1, 300, static_cast<int32_t>(TdxBoxMeasurer::MaxCachedTextViewInfos) + 5}) {
    SCOPED_TRACE(inner);
    TdxContentWidthMeasurer measurer(&Model);
    measurer.MeasureText(u"before", Font());
    measurer.WhileMeasuring = [&](const String& AText) {
      if (AText == u"fails") throw std::runtime_error("measuring failed");
      if (AText != u"outer") return;
      for (int32_t i = 0; i < inner; ++i) measurer.MeasureText(Text(i), Font());
    };
    EXPECT_EQ(measurer.MeasureText(u"outer", Font()).cx, TdxContentWidthMeasurer::Width(u"outer", Font()));
    EXPECT_THROW(measurer.MeasureText(u"fails", Font()), std::runtime_error);
    EXPECT_FALSE(measurer.IsTextKnown(u"fails", Font()));
    const int32_t created = measurer.CreatedTextViewInfos;
    EXPECT_EQ(measurer.MeasureText(u"outer", Font()).cx, TdxContentWidthMeasurer::Width(u"outer", Font()));
    EXPECT_EQ(measurer.CreatedTextViewInfos, created);
    for (int32_t i = std::max(0, inner - 5); i < inner; ++i)
      ASSERT_EQ(measurer.MeasureText(Text(i), Font()).cx, TdxContentWidthMeasurer::Width(Text(i), Font()));
    EXPECT_EQ(measurer.CreatedTextViewInfos, created);
  }
}

namespace {

// Takes the widths of texts measured ahead from their tags, and records the tags asked for.
class TdxAheadMeasurer : public TdxContentWidthMeasurer {
 public:
  using TdxBoxMeasurer::AddPendingText;
  using TdxContentWidthMeasurer::TdxContentWidthMeasurer;
  std::vector<uint32_t> TagsAskedFor;

 protected:
  TSize MeasurePendingText(const String& AText, TdxFontInfo& AFontInfo, uint32_t ATag) override {
    TagsAskedFor.push_back(ATag);
    return TSize{Width(AText, AFontInfo), AFontInfo.LineSpacing()};
  }
};

}  // namespace

// A text measured ahead waits in the cache under its tag: known, but neither counted nor kept as a
// measurement until the first request takes its width; a text known already is not taken again.
// A start over keeps the few that wait, and forgets them where they are most of the cache.
TEST_F(TdxBoxMeasurerTest, TextsMeasuredAheadWaitUnderTheirTagsUntilAskedFor) {
  TdxAheadMeasurer measurer(&Model);
  measurer.MeasureText(u"known", Font());
  EXPECT_FALSE(measurer.AddPendingText(u"known", Font(), 5));
  EXPECT_TRUE(measurer.AddPendingText(u"ahead", Font(), 7));
  EXPECT_FALSE(measurer.AddPendingText(u"ahead", Font(), 8));
  EXPECT_TRUE(measurer.AddPendingText(u"ahead", Bold(), 9));
  EXPECT_TRUE(measurer.IsTextKnown(u"ahead", Font()));
  EXPECT_EQ(measurer.FindTextViewInfo(u"ahead", Font()), nullptr);
  EXPECT_EQ(measurer.TextViewInfoCount(), 1);
  EXPECT_EQ(measurer.MeasureText(u"ahead", Font()).cx, TdxContentWidthMeasurer::Width(u"ahead", Font()));
  EXPECT_EQ(measurer.MeasureText(u"ahead", Font()).cx, TdxContentWidthMeasurer::Width(u"ahead", Font()));
  EXPECT_EQ(measurer.TagsAskedFor, (std::vector<uint32_t>{7}));
  EXPECT_EQ(measurer.CreatedTextViewInfos, 1);
  EXPECT_EQ(measurer.TextViewInfoCount(), 2);
  ASSERT_NE(measurer.FindTextViewInfo(u"ahead", Font()), nullptr);

  // Full: the start over keeps the one that waits in bold.
  measurer.SetTextViewInfoBound(100);
  for (int32_t i = 0; i < 100; ++i) measurer.MeasureText(Text(i), Font());
  EXPECT_TRUE(measurer.IsTextKnown(u"ahead", Bold()));
  EXPECT_FALSE(measurer.IsTextKnown(u"ahead", Font()));
  EXPECT_EQ(measurer.MeasureText(u"ahead", Bold()).cx, TdxContentWidthMeasurer::Width(u"ahead", Bold()));
  EXPECT_EQ(measurer.TagsAskedFor, (std::vector<uint32_t>{7, 9}));

  // Most of the cache waiting: a start over forgets them, and they are measured when asked for.
  for (int32_t i = 0; i < 60; ++i) EXPECT_TRUE(measurer.AddPendingText(Text(1000 + i), Font(), 100 + i));
  for (int32_t i = 0; i < 100; ++i) measurer.MeasureText(Text(2000 + i), Font());
  EXPECT_FALSE(measurer.IsTextKnown(Text(1000), Font()));
  const int32_t created = measurer.CreatedTextViewInfos;
  EXPECT_EQ(measurer.MeasureText(Text(1000), Font()).cx, TdxContentWidthMeasurer::Width(Text(1000), Font()));
  EXPECT_EQ(measurer.CreatedTextViewInfos, created + 1);
  EXPECT_EQ(measurer.TagsAskedFor.size(), 2u);
}
