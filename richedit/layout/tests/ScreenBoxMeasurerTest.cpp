#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

// The text engine's application object, made by the first real measurement, goes with the
// binary's tests so that its font database is freed.
class TdxLayoutGuiEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { platform::ReleaseGuiApplication(); }
};

const ::testing::Environment* const LayoutGui =
    ::testing::AddGlobalTestEnvironment(new TdxLayoutGuiEnvironment);

// Every character is Width units wide; can be told to fail. Counts the characters whose extents
// it was asked for.
class TdxFixedWidthDevice : public IdxTextMeasuringDevice {
 public:
  explicit TdxFixedWidthDevice(double AWidth) : FWidth(AWidth) {}
  bool Fail = false;
  int64_t ExtentCharacters = 0;
  int64_t WidthCharacters = 0;
  double TextWidth(const String& AText, const TdxFontInfo&) override {
    if (Fail) throw std::runtime_error("measuring failed");
    WidthCharacters += static_cast<int64_t>(AText.size());
    return FWidth * static_cast<double>(AText.size());
  }
  std::vector<TdxCharacterExtent> CharacterExtents(const String& AText, const TdxFontInfo&) override {
    if (Fail) throw std::runtime_error("measuring failed");
    ExtentCharacters += static_cast<int64_t>(AText.size());
    std::vector<TdxCharacterExtent> result;
    for (size_t i = 0; i < AText.size(); ++i) result.push_back({FWidth * i, FWidth * (i + 1)});
    return result;
  }

 private:
  double FWidth;
};

class TdxScreenBoxMeasurerTest : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    auto device = std::make_unique<TdxFixedWidthDevice>(10);
    Device = device.get();
    Graphics = std::make_unique<TdxMeasuringGraphics>(std::move(device));
    HdcGraphics = std::make_unique<TdxMeasuringGraphics>(std::make_unique<TdxFixedWidthDevice>(10));
  }
  TdxFontInfo& Font() {
    return Fonts->Items(Fonts->CalcFontIndex(u"Arial", 24, 0, TdxCharacterFormattingScript::Normal));
  }
  static TdxBoxInfo Box(int32_t AStart, int32_t AEnd) {
    TdxBoxInfo info;
    info.StartPos = TdxFormatterPosition(3, AStart, 2);
    info.EndPos = TdxFormatterPosition(3, AEnd, 2);
    return info;
  }

  TdxFixedWidthDevice* Device = nullptr;
  std::unique_ptr<TdxMeasuringGraphics> Graphics;
  std::unique_ptr<TdxMeasuringGraphics> HdcGraphics;
};

TEST_F(TdxScreenBoxMeasurerTest, TooWideBoxesEndAtTheLastCharacterThatFits) {
  TdxScreenBoxMeasurer measurer(&Model, Graphics.get());
  struct TCase {
    const char16_t* Text;
    int32_t MaxWidth;
    bool Answer;
    int32_t EndOffset;
  };
  const TCase cases[] = {
      {u"abcdefghij", 45, true, 8},        // the first 4 of 10 fit: offsets 5 to 8
      {u"abcdefghij", 100, true, 14},      // all fit: unchanged
      {u"abcdefghij", 9, false, 14},       // none fits
      {u"abcdefghijkl", 1000, false, 14},  // more fits than the box holds: unchanged
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.MaxWidth);
    TdxBoxInfo info = Box(5, 14);
    EXPECT_EQ(measurer.TryAdjustEndPositionToFit(info, c.Text, Font(), c.MaxWidth), c.Answer);
    EXPECT_EQ(info.EndPos, TdxFormatterPosition(3, c.EndOffset, 2));
    EXPECT_EQ(Graphics->OpenDCs(), 0);
  }
}

// Only about as much of a text as the width can hold is measured for the cut, also when the text
// is long; the answer is the one the whole text's extents give.
TEST_F(TdxScreenBoxMeasurerTest, TheLengthToFitMeasuresOnlyWhatTheWidthCanHold) {
  const String text(3000, u'x');
  for (const int32_t width : {0, 5, 10, 45, 640, 650, 1290, 29990, 30000, 40000}) {
    SCOPED_TRACE(width);
    Device->ExtentCharacters = 0;
    const int32_t fit = TdxScreenBoxMeasurer::FindLengthToFit(*Device, text, Font(), width);
    EXPECT_EQ(fit, std::min(width / 10, 3000));
    EXPECT_LE(Device->ExtentCharacters, 4 * (fit + 1) + 2 * 64);
  }
  // A surrogate pair across the end of a measured piece fits or not as a whole.
  String pairs;
  for (int i = 0; i < 200; ++i) pairs += u"\U0001F600";
  for (const int32_t width : {630, 640, 650, 1280, 1290}) {
    SCOPED_TRACE(width);
    const int32_t fit = TdxScreenBoxMeasurer::FindLengthToFit(*Device, pairs, Font(), width);
    EXPECT_EQ(fit % 2, 0);
    EXPECT_EQ(fit, width / 20 * 2);
  }
}

// A word far wider than a row is cut into rows that each hold what fits, and laying it out
// measures, for the cuts, characters in proportion to the word's length rather than to its
// square.
TEST_F(TdxScreenBoxMeasurerTest, AWordOfManyRowsIsCutMeasuringOnlyWhatEachRowHolds) {
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
  SetPage(300, 1000000);  // 30 letters to a row, every row on one page
  constexpr int32_t kLength = 20000;
  Main().InsertPlainText(0, String(kLength, u'x'));
  TdxScreenBoxMeasurer measurer(&Model, Graphics.get());
  measurer.SetPieceTable(&Main());
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh(Model, Main(), &measurer);
  ASSERT_EQ(run->Layout.Pages().Count(), 1);
  const TdxRowCollection& rows = run->Layout.Pages()[0]->Areas()[0]->Columns()[0]->Rows();
  ASSERT_EQ(rows.Count(), (kLength + 29) / 30);
  for (int32_t r = 0; r + 1 < rows.Count(); ++r) {
    SCOPED_TRACE(r);
    const TdxBoxCollection& boxes = rows[r]->Boxes();
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last()->EndPos().Offset - boxes.First()->StartPos().Offset, 29);
  }
  EXPECT_LT(Device->ExtentCharacters, 4 * kLength);
  // The pieces left after each cut are not measured whole either: what is measured for widths
  // is the word's boxes once and each row's cut.
  EXPECT_LT(Device->WidthCharacters, 4 * kLength);
}

// Measures every piece whole, as before an overfull piece could be told from its leading
// characters, or counts the pieces it took as overfull that way; rounds box widths to the nearest
// unit where told to (as the printer's measurer does) instead of widening them.
class TdxProbeScreenBoxMeasurer : public TdxScreenBoxMeasurer {
 public:
  TdxProbeScreenBoxMeasurer(TdxCustomDocumentModel* AModel, TdxMeasuringGraphics* AGraphics, bool AWhole,
                            bool ARound)
      : TdxScreenBoxMeasurer(AModel, AGraphics), FWhole(AWhole), FRound(ARound) {}
  int32_t Overfull = 0;
  bool TryMeasureOverfullText(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth) override {
    const bool result = !FWhole && TdxScreenBoxMeasurer::TryMeasureOverfullText(ABoxInfo, AMaxWidth);
    Overfull += result ? 1 : 0;
    return result;
  }

 protected:
  int32_t TextBoxWidth(double AMeasuredWidth) const override {
    return FRound ? static_cast<int32_t>(std::lround(AMeasuredWidth))
                  : TdxScreenBoxMeasurer::TextBoxWidth(AMeasuredWidth);
  }

 private:
  bool FWhole;
  bool FRound;
};

// Long words of real letters, kerned pairs among them, with spaces and dashes between some, lay
// out into the same rows and boxes whether an overfull piece is measured whole or only as far as
// the row holds.
TEST_F(TdxScreenBoxMeasurerTest, PiecesTakenAsOverfullFromTheirStartLayOutAsWhenMeasuredWhole) {
  const String pattern = u"AVAWAToYoLTwaffiyjQ.Vo,";
  String text;
  for (int i = 0; text.size() < 9000; ++i) {
    text += pattern.substr(static_cast<size_t>(i) % pattern.size());
    if (i % 97 == 0) text += u" ";
    if (i % 131 == 0) text += u"-";
  }
  Main().InsertPlainText(0, text + u"\rshort words after the long ones\r" + String(5000, u'm'));
  TdxMeasuringGraphics screen(std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(Model)));
  const auto dump = [&](TdxScreenBoxMeasurer& AMeasurer) {
    AMeasurer.SetPieceTable(&Main());
    return DumpLayout(FormatFresh(Model, Main(), &AMeasurer)->Layout);
  };
  for (const bool round : {false, true}) {
    SCOPED_TRACE(round);
    TdxProbeScreenBoxMeasurer fromStart(&Model, &screen, false, round);
    TdxProbeScreenBoxMeasurer whole(&Model, &screen, true, round);
    EXPECT_EQ(dump(fromStart), dump(whole));
    EXPECT_GT(fromStart.Overfull, 50);
  }
}

TEST_F(TdxScreenBoxMeasurerTest, DevicesAreGivenBackAlsoWhenMeasuringFails) {
  TdxScreenBoxMeasurer measurer(&Model, Graphics.get());
  EXPECT_EQ(measurer.MeasureText(u"abcd", Font()), (TSize{40, Font().LineSpacing()}));
  const std::vector<TRect> bounds = measurer.MeasureCharactersBounds(u"ab", Font());
  EXPECT_EQ(bounds, (std::vector<TRect>{{0, 0, 10, 20}, {10, 0, 20, 20}}));
  Device->Fail = true;
  EXPECT_THROW(measurer.MeasureText(u"new text", Font()), std::runtime_error);
  EXPECT_THROW(measurer.MeasureCharactersBounds(u"ab", Font()), std::runtime_error);
  TdxBoxInfo info = Box(0, 1);
  EXPECT_THROW(measurer.TryAdjustEndPositionToFit(info, u"ab", Font(), 10), std::runtime_error);
  EXPECT_EQ(Graphics->OpenDCs(), 0);
  // The monitor lock was left too: taking it again does not block.
  EXPECT_TRUE(Graphics->Monitor().try_lock());
  Graphics->Monitor().unlock();
}

TEST_F(TdxScreenBoxMeasurerTest, HoldingVariantMeasuresOnItsOwnDevice) {
  {
    TdxScreenBoxMeasurerLockHdc measurer(&Model, Graphics.get(), HdcGraphics.get());
    EXPECT_EQ(HdcGraphics->OpenDCs(), 1);
    measurer.MeasureText(u"abc", Font());
    TdxBoxInfo info = Box(0, 2);
    measurer.TryAdjustEndPositionToFit(info, u"abc", Font(), 15);
    EXPECT_EQ(Graphics->DCRequests(), 0);  // never asks the graphics object while it holds one
    EXPECT_EQ(HdcGraphics->DCRequests(), 1);
    EXPECT_EQ(HdcGraphics->OpenDCs(), 1);  // and gives nothing back
    measurer.MeasureCharactersBounds(u"abc", Font());
    EXPECT_EQ(Graphics->DCRequests(), 1);  // character bounds come from the graphics object itself
    EXPECT_EQ(Graphics->OpenDCs(), 0);
  }
  EXPECT_EQ(HdcGraphics->OpenDCs(), 0);
}

TEST(TdxScreenBoxMeasurerGeometry, BoundingRectangles) {
  EXPECT_EQ(TdxScreenBoxMeasurer::CalculateBoundingRect({}), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(TdxScreenBoxMeasurer::CalculateBoundingRect({{3, 9}, {-2, 4}, {7, 1}}), (TRect{-2, 1, 7, 9}));
  const TRect rotated = TdxScreenBoxMeasurer::CalculateRotatedBoundingRect(TRect{0, 0, 10, 20},
                                                                           TdxTransformMatrix::Rotation(90));
  EXPECT_EQ(rotated.Width(), 20);
  EXPECT_EQ(rotated.Height(), 10);
  EXPECT_EQ(rotated, (TRect{-20, 0, 0, 10}));
}

// Words measured ahead on the workers give the layout the widths it measures itself: the same
// pages, rows and boxes, in several fonts, over kerned pairs, ligatures, Cyrillic, right-to-left
// text and combining marks, with dashes, tabs and all-caps runs among them, whether the layout
// waits for the workers or measures what they have not reached; and a measurer whose layout waits
// for them did have most words measured ahead, over several batches.
TEST_F(TdxScreenBoxMeasurerTest, WordsMeasuredAheadLayOutAsWordsMeasuredWhenAskedFor) {
  const String samples[] = {
      u"AVA To Wa Yo LT ffi office affine waffle",
      u"\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 "
      u"\u043c\u044f\u0433\u043a\u0438\u0445",
      u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u0645\u0631\u062d\u0628\u0627 AV",
      u"e\u0301te\u0301 na\u0308ive co\u0327a a\u030a\u0323 x\u20d7",
      u"well-known \u2013 dash\u2014es\tand tabs"};
  String text;
  // More words than a batch holds, so that later batches go out while the layout reads on.
  for (int32_t p = 0; p < 600; ++p) {
    if (p > 0) text += u'\r';
    // Words with a number of their own in every paragraph, so that the words are not all measured
    // once.
    const String number = platform::IntToStr(p);
    text += samples[p % 5] + u" w" + number + u" x" + number + u" y" + number + u" z" + number + u" " +
            samples[(p + 2) % 5];
  }
  Main().InsertPlainText(0, text);
  const String fonts[] = {u"Arial", u"Times New Roman", u"Courier New", u"Calibri"};
  TdxTextRunCollection& runs = *Main().Runs();
  for (int32_t i = 0; i < runs.Count(); ++i) {
    TdxCharacterProperties& properties = *runs.GetItem(i)->CharacterProperties();
    properties.SetFontName(fonts[i % 4]);
    properties.SetFontBold(i % 3 == 0);
    properties.SetFontItalic(i % 5 == 0);
    if (i % 7 == 0) properties.SetAllCaps(true);
  }
  int64_t measuredAhead = 0;
  int32_t measured = 0;
  const auto dump = [&](int32_t AThreads, bool AWait,
                        size_t ABound = TdxBoxMeasurer::MaxCachedTextViewInfos) {
    TdxMeasuringGraphics screen(std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(Model)));
    TdxScreenBoxMeasurer measurer(&Model, &screen);
    measurer.SetMeasureAheadThreads(AThreads);
    measurer.SetWaitForMeasureAhead(AWait);
    measurer.SetTextViewInfoBound(ABound);
    measurer.SetPieceTable(&Main());
    const std::string result = DumpLayout(FormatFresh(Model, Main(), &measurer)->Layout);
    measuredAhead = measurer.TextsMeasuredAhead();
    measured = measurer.TextViewInfoCount();
    return result;
  };
  const std::string measuredWhenAsked = dump(0, false);
  EXPECT_EQ(measuredAhead, 0);
  for (const int32_t threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(dump(threads, false), measuredWhenAsked);
    EXPECT_EQ(dump(threads, true), measuredWhenAsked);
    // Every paragraph has a word of its own; most of the texts measured were measured ahead.
    EXPECT_GT(measured, 4 * 600);
    EXPECT_GT(static_cast<size_t>(measured), TdxScreenBoxMeasurer::MeasureAheadTexts);
    EXPECT_GT(measuredAhead, measured * 3 / 4);
  }
  // A cache far smaller than a batch starts over while the words of a batch are gathered and while
  // the layout takes them: the words it forgot are measured by the layout, to the same widths.
  for (const size_t bound : {size_t{300}, size_t{3000}}) {
    SCOPED_TRACE(bound);
    EXPECT_EQ(dump(0, false, bound), measuredWhenAsked);
    EXPECT_EQ(dump(3, false, bound), measuredWhenAsked);
    EXPECT_EQ(dump(3, true, bound), measuredWhenAsked);
    if (bound > TdxScreenBoxMeasurer::MeasureAheadTexts) {
      EXPECT_GT(measuredAhead, 0);
    }
    EXPECT_LE(static_cast<size_t>(measured), bound);
  }
  EXPECT_NE(measuredWhenAsked.find("page 1"), std::string::npos);
}

// One run of more words than a batch's index can number, as a paragraph of words and tabs in one
// formatting is: the batches take its words a batch at a time, each going out half way through the
// one before, so that the workers measure nearly all of them, and the layout is the one the words
// measured when asked for make. A batch once took the whole rest of the run, and its words past
// its index were never found again (nor was the run looked at again).
TEST_F(TdxScreenBoxMeasurerTest, ARunOfManyBatchesOfWordsIsMeasuredAheadBatchByBatch) {
  String text;
  const int32_t words = 12000;
  for (int32_t i = 0; i < words; ++i) text += u"w" + platform::IntToStr(i) + (i % 3 == 0 ? u"\t" : u" ");
  Main().InsertPlainText(0, text);
  ASSERT_EQ(Main().Runs()->Count(), 2);
  int64_t measuredAhead = 0;
  const auto dump = [&](int32_t AThreads) {
    TdxMeasuringGraphics screen(std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(Model)));
    TdxScreenBoxMeasurer measurer(&Model, &screen);
    measurer.SetMeasureAheadThreads(AThreads);
    measurer.SetWaitForMeasureAhead(true);
    measurer.SetPieceTable(&Main());
    const std::string result = DumpLayout(FormatFresh(Model, Main(), &measurer)->Layout);
    measuredAhead = measurer.TextsMeasuredAhead();
    return result;
  };
  const std::string measuredWhenAsked = dump(0);
  EXPECT_EQ(dump(3), measuredWhenAsked);
  EXPECT_GT(measuredAhead, words * 95 / 100);
}

// The platform's text engine under the headless platform: real fonts measure, wider texts are wider
// and character extents grow from left to right.
TEST_F(TdxScreenBoxMeasurerTest, RealFontsMeasureThroughTheTextEngine) {
  TdxMeasuringGraphics screen(std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(Model)));
  TdxScreenBoxMeasurer measurer(&Model, &screen);
  const TSize one = measurer.MeasureText(u"m", Font());
  const TSize three = measurer.MeasureText(u"mmm", Font());
  EXPECT_GT(one.cx, 0);
  EXPECT_GT(three.cx, 2 * one.cx);
  const std::vector<TRect> bounds = measurer.MeasureCharactersBounds(u"abc", Font());
  ASSERT_EQ(bounds.size(), 3u);
  EXPECT_LE(bounds[0].Left, bounds[1].Left);
  EXPECT_LT(bounds[1].Left, bounds[2].Right);
  TdxBoxInfo info = Box(0, 9);
  EXPECT_TRUE(measurer.TryAdjustEndPositionToFit(info, u"mmmmmmmmmm", Font(), one.cx * 3));
  EXPECT_GE(info.EndPos.Offset, 1);
  EXPECT_LE(info.EndPos.Offset, 3);
}

// Raised and lowered text is measured, advanced and placed at 58 % of its size: A2B3C in
// Liberation Serif 12 pt, the 2 raised and the 3 lowered, is 31.7 points wide as LibreOffice
// lays it out (36.7 at full size), the raised digit's top at the letters' top and the lowered
// digit's bottom at their bottom.
TEST_F(TdxScreenBoxMeasurerTest, RaisedAndLoweredTextIsMeasuredSmallerAndShifted) {
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
  Model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(Model)));
  InsertRuns({u"A", u"2", u"B", u"3", u"C"});
  TdxTextRunCollection& runs = *Main().Runs();
  ASSERT_GE(runs.Count(), 5);
  const TdxCharacterFormattingScript scripts[] = {
      TdxCharacterFormattingScript::Normal, TdxCharacterFormattingScript::Superscript,
      TdxCharacterFormattingScript::Normal, TdxCharacterFormattingScript::Subscript,
      TdxCharacterFormattingScript::Normal};
  for (int32_t i = 0; i < 5; ++i) {
    TdxCharacterProperties& properties = *runs.GetItem(i)->CharacterProperties();
    properties.SetFontName(u"Liberation Serif");
    properties.SetDoubleFontSize(24);
    properties.SetScript(scripts[i]);
  }
  TdxMeasuringGraphics screen(std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(Model)));
  TdxScreenBoxMeasurer measurer(&Model, &screen);
  measurer.SetPieceTable(&Main());
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh(Model, Main(), &measurer);
  // The boxes' tops are set as the finished pages are finally formatted.
  TdxParagraphFinalFormatter(&run->Layout).FormatPendingPages(run->Layout.Pages());
  TdxRow* row = run->Layout.Pages()[0]->Areas()[0]->Columns()[0]->Rows()[0];
  ASSERT_GE(row->Boxes().Count(), 5);
  std::vector<TdxBox*> boxes;
  for (int32_t i = 0; i < 5; ++i) boxes.push_back(row->Boxes()[i]);
  int32_t width = 0;
  for (int32_t i = 0; i < 5; ++i) width += boxes[i]->Bounds().Width();
  EXPECT_NEAR(width, 31.7 * 20, 10);  // twips
  // A digit is half an em: 58 % of 6 points.
  for (int32_t i : {1, 3}) EXPECT_NEAR(boxes[i]->Bounds().Width(), 0.58 * 6 * 20, 3) << i;
  EXPECT_NEAR(boxes[1]->Bounds().Top, boxes[0]->Bounds().Top, 2);
  EXPECT_NEAR(boxes[3]->Bounds().Bottom, boxes[0]->Bounds().Bottom, 2);
  EXPECT_GT(boxes[3]->Bounds().Top, boxes[1]->Bounds().Top + 100);
  EXPECT_LT(boxes[1]->Bounds().Height(), boxes[0]->Bounds().Height() * 2 / 3);
}

}  // namespace
