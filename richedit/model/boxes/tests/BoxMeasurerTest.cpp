#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/tests/LayoutTestSupport.h"

namespace {

class TdxPicture : public IdxRectangularObject {
 public:
  explicit TdxPicture(TSize ASize) : FSize(ASize) {}
  TSize ActualSize() const override { return FSize; }

 private:
  TSize FSize;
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
