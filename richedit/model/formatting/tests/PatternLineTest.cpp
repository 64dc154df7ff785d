/*
 * Checks how underline, strikeout and border lines compute their rectangle in a text box, where
 * they place the pen and which painter call they end in. A repository hands out a line object for
 * an enum value; the tests ask it for bounds and pen offset, then draw it into a painter that
 * notes the operation name, the four edges and the colour. The draw overload is chosen by the
 * line's class, so the recorder has one for each class that draws. The last test covers
 * registration, ownership and the none line that repositories share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/RecordingPainter.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/formatting/PatternLine.h"

namespace {

// The engine's line painters over the shared recorder.
class TdxRecordingLinePainter : public IdxPatternLinePainter,
                                public IdxUnderlinePainter,
                                public IdxStrikeoutPainter {
 public:
  platform::testing::RecordingPainter Recorder;
  void DrawUnderline(TdxUnderlineSingle*, const TRectF& B, TdxAlphaColor C) override { Put("Single", B, C); }
  void DrawUnderline(TdxUnderlineDotted*, const TRectF& B, TdxAlphaColor C) override { Put("Dotted", B, C); }
  void DrawUnderline(TdxUnderlineDashed*, const TRectF& B, TdxAlphaColor C) override { Put("Dashed", B, C); }
  void DrawUnderline(TdxUnderlineDashSmallGap*, const TRectF& B, TdxAlphaColor C) override {
    Put("DashSmallGap", B, C);
  }
  void DrawUnderline(TdxUnderlineDashDotted*, const TRectF& B, TdxAlphaColor C) override {
    Put("DashDotted", B, C);
  }
  void DrawUnderline(TdxUnderlineDashDotDotted*, const TRectF& B, TdxAlphaColor C) override {
    Put("DashDotDotted", B, C);
  }
  void DrawUnderline(TdxUnderlineDouble*, const TRectF& B, TdxAlphaColor C) override { Put("Double", B, C); }
  void DrawUnderline(TdxUnderlineHeavyWave*, const TRectF& B, TdxAlphaColor C) override {
    Put("HeavyWave", B, C);
  }
  void DrawUnderline(TdxUnderlineLongDashed*, const TRectF& B, TdxAlphaColor C) override {
    Put("LongDashed", B, C);
  }
  void DrawUnderline(TdxUnderlineThickSingle*, const TRectF& B, TdxAlphaColor C) override {
    Put("ThickSingle", B, C);
  }
  void DrawUnderline(TdxUnderlineThickDotted*, const TRectF& B, TdxAlphaColor C) override {
    Put("ThickDotted", B, C);
  }
  void DrawUnderline(TdxUnderlineThickDashed*, const TRectF& B, TdxAlphaColor C) override {
    Put("ThickDashed", B, C);
  }
  void DrawUnderline(TdxUnderlineThickDashDotted*, const TRectF& B, TdxAlphaColor C) override {
    Put("ThickDashDotted", B, C);
  }
  void DrawUnderline(TdxUnderlineThickDashDotDotted*, const TRectF& B, TdxAlphaColor C) override {
    Put("ThickDashDotDotted", B, C);
  }
  void DrawUnderline(TdxUnderlineThickLongDashed*, const TRectF& B, TdxAlphaColor C) override {
    Put("ThickLongDashed", B, C);
  }
  void DrawUnderline(TdxUnderlineDoubleWave*, const TRectF& B, TdxAlphaColor C) override {
    Put("DoubleWave", B, C);
  }
  void DrawUnderline(TdxUnderlineWave*, const TRectF& B, TdxAlphaColor C) override { Put("Wave", B, C); }
  void DrawStrikeout(TdxStrikeoutSingle*, const TRectF& B, TdxAlphaColor C) override {
    Put("StrikeoutSingle", B, C);
  }
  void DrawStrikeout(TdxStrikeoutDouble*, const TRectF& B, TdxAlphaColor C) override {
    Put("StrikeoutDouble", B, C);
  }

 private:
  // The edges go in as left, top, right and bottom, not as a width and height, so a draw into (1,
  // 2, 3, 4) is compared with those same four numbers.
  void Put(const std::string& AName, const TRectF& B, TdxAlphaColor C) {
    Recorder.Record(AName, B.Left, B.Top, B.Right, B.Bottom, C);
  }
};

// A painter that knows no line interface.
class TdxPlainPainter : public IdxPatternLinePainter {};

// Left, top, right, bottom: 100 wide and 10 high. The top is not 0, so bounds that left out the
// box's own position would show.
const TRect kBox{0, 10, 100, 20};

TEST(TdxPatternLine, EveryUnderlineTypeComputesItsBoundsAndCallsItsPainter) {
  struct Case {
    TdxRichEditUnderlineType Type;
    // Not a unique key: two cases below carry 3, so a line has to be looked up by its type and not
    // by this number.
    int32_t IdValue;
    const char* Operation;  // empty: nothing is drawn
    TRect Bounds;           // with thickness 3 on (0, 10, 100, 20)
    float PenOffset;        // for bounds 5 high
  };
  using U = TdxRichEditUnderlineType;
  // With thickness 3 a thin line takes the bottom strip, from 20 - 3 = 17 to 20. A thick one
  // starts at the top and is three thicknesses high, 10 + 9 = 19. Double and wavy lines get the
  // whole box.
  const TRect thin{0, 17, 100, 20}, full = kBox, thick{0, 10, 100, 19};
  const Case cases[] = {
      {U::None, 0, "", {}, 2.5f},
      {U::Single, 1, "Single", thin, 2.5f},
      {U::Dotted, 2, "Dotted", thin, 2.5f},
      {U::Dashed, 3, "Dashed", thin, 2.5f},
      {U::DashDotted, 4, "DashDotted", thin, 2.5f},
      {U::DashDotDotted, 5, "DashDotDotted", thin, 2.5f},
      {U::Double, 6, "Double", full, 0},
      {U::HeavyWave, 7, "HeavyWave", full, 0},
      {U::LongDashed, 8, "LongDashed", thin, 2.5f},
      {U::ThickSingle, 9, "ThickSingle", thick, 2.5f},
      {U::ThickDotted, 10, "ThickDotted", thick, 2.5f},
      {U::ThickDashed, 11, "ThickDashed", thick, 2.5f},
      {U::ThickDashDotted, 12, "ThickDashDotted", thick, 2.5f},
      {U::ThickDashDotDotted, 13, "ThickDashDotDotted", thick, 2.5f},
      {U::ThickLongDashed, 14, "ThickLongDashed", thick, 2.5f},
      {U::DoubleWave, 15, "DoubleWave", full, 0},
      {U::Wave, 16, "Wave", full, 0},
      {U::DashSmallGap, 3, "DashSmallGap", thin, 2.5f},  // shares the identifier of Dashed
  };
  TdxUnderlineRepository repository;
  // Equal to the number of cases above, so registering another underline fails here until the
  // table gets a row for it.
  EXPECT_EQ(repository.Count(), 18);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    TdxUnderline* line = repository.GetPatternLineByType(c.Type);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(static_cast<int>(line->Id()), c.IdValue);
    EXPECT_EQ(line->CalcLineBounds(kBox, 3), c.Bounds);
    // This box is 5 high. Thin and thick strokes put the pen at half of that, 2.5, while double
    // and wavy lines start at 0.
    EXPECT_FLOAT_EQ(line->CalcLinePenVerticalOffset(TRectF{0, 10, 100, 15}), c.PenOffset);
    TdxRecordingLinePainter painter;
    // The cast hands over only the general painter interface, so the line itself has to find the
    // underline interface on the object.
    line->Draw(static_cast<IdxPatternLinePainter&>(painter), TRectF{1, 2, 3, 4}, 0xFF112233);
    EXPECT_EQ(painter.Recorder.Operations(), c.Operation);
    // The none line records nothing, and element 0 of an empty list must not be read.
    if (!painter.Recorder.Calls().empty()) {
      EXPECT_EQ(painter.Recorder.Calls()[0],
                (platform::testing::RecordedPaint{c.Operation, 1, 2, 3, 4, 0xFF112233}));
    }
    TdxPlainPainter plain;
    line->Draw(plain, TRectF{}, 0);  // a painter without the interface draws nothing
  }
}

TEST(TdxPatternLine, StrikeoutsComputeTheirBoundsAndCallTheirPainter) {
  TdxStrikeoutRepository repository;
  // Shared by both draws below, so the joined operation string also proves their order.
  TdxRecordingLinePainter painter;
  TdxStrikeout* single = repository.GetPatternLineByType(TdxRichEditStrikeoutType::Single);
  TdxStrikeout* twice = repository.GetPatternLineByType(TdxRichEditStrikeoutType::Double);
  EXPECT_EQ(single->CalcLineBounds(kBox, 3), (TRect{0, 10, 100, 13}));
  // Nine high for thickness 3, and it begins 4 above the top of the box: strikeout bounds are not
  // clipped to the box.
  EXPECT_EQ(twice->CalcLineBounds(kBox, 3), (TRect{0, 6, 100, 15}));
  EXPECT_FLOAT_EQ(single->CalcLinePenVerticalOffset(TRectF{0, 0, 1, 5}), 2.5f);
  EXPECT_FLOAT_EQ(twice->CalcLinePenVerticalOffset(TRectF{0, 0, 1, 5}), 0);
  single->Draw(static_cast<IdxPatternLinePainter&>(painter), TRectF{}, 1);
  twice->Draw(static_cast<IdxPatternLinePainter&>(painter), TRectF{}, 1);
  EXPECT_EQ(painter.Recorder.Operations(), "StrikeoutSingle StrikeoutDouble");
  // There is no strikeout object for None, so the lookup throws. For underlines None is a real
  // line that draws nothing.
  EXPECT_THROW_MESSAGE(repository.GetPatternLineByType(TdxRichEditStrikeoutType::None), platform::Exception,
                       u"Error StrikeoutType");
  TdxUnderlineRepository underlines;
  // A value without a registered underline throws too, rather than falling back to the none line.
  EXPECT_THROW_MESSAGE(underlines.GetPatternLineByType(static_cast<TdxRichEditUnderlineType>(18)),
                       platform::Exception, u"Error StrikeoutType");
}

TEST(TdxPatternLine, BorderLinesAndRegistration) {
  using B = TdxBorderLineStyle;
  // Held by pointer so that the test can destroy it before its end and look at what survives.
  auto repository = std::make_unique<TdxBorderLineRepository>();
  EXPECT_EQ(repository->Items(0), TdxNoneUnderline::NoneUnderline().get());
  EXPECT_NE(dynamic_cast<TdxUnderlineWave*>(repository->GetCharacterLineByType(B::Wave)), nullptr);
  EXPECT_NE(dynamic_cast<TdxUnderlineDashDotted*>(repository->GetCharacterLineByType(B::DotDash)), nullptr);
  // Border styles without a matching character line give null here; this lookup does not throw.
  for (B style : {B::Single, B::Thick, B::Triple, B::Nil, B::None})
    EXPECT_EQ(repository->GetCharacterLineByType(style), nullptr);

  // Held as the base type because registration takes the pointer by reference and empties it only
  // when it accepts the line.
  std::unique_ptr<TdxUnderline> second = std::make_unique<TdxUnderlineWave>();
  const int32_t count = repository->Count();
  EXPECT_FALSE(repository->RegisterPatternLine(second));
  EXPECT_NE(second, nullptr);  // stays with the caller
  EXPECT_EQ(repository->Count(), count);
  // Lines are keyed by their class: the second removal finds nothing, and afterwards the class can
  // be registered again.
  EXPECT_TRUE(repository->UnregisterPatternLine(typeid(TdxUnderlineWave)));
  EXPECT_FALSE(repository->UnregisterPatternLine(typeid(TdxUnderlineWave)));
  EXPECT_TRUE(repository->RegisterPatternLine(second));
  EXPECT_EQ(second, nullptr);
  // A class that is not registered yields item 0, the none line, instead of null.
  EXPECT_EQ(repository->GetPatternLineByTypeInternal(typeid(TdxStrikeoutSingle)), repository->Items(0));

  // The shared none line outlives the repository that held it.
  repository.reset();
  // Built after the first repository is gone; had that one deleted the shared line, item 0 here
  // would dangle.
  TdxBorderLineRepository next;
  EXPECT_EQ(next.Items(0)->CalcLineBounds(kBox, 3), TRect{});

  // The bare template starts without items, so the fallback to item 0 fails as well, hence the 0
  // in the message.
  TdxPatternLineRepository<TdxUnderline> empty;
  EXPECT_THROW_MESSAGE(empty.GetPatternLineByTypeInternal(typeid(TdxUnderlineWave)),
                       platform::OutOfRangeException, u"List index out of bounds (0)");
}

}  // namespace
