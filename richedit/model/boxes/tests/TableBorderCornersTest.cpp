/*
 * Checks how the corner where table borders meet is derived from the borders on its left, top,
 * right and bottom, passed in that order and null where there is none. CreateCorner picks the
 * dominant line, which decides the class of the corner, its colour and a pattern of filled and
 * open cells. Widths and heights hold the relative edges of those cells, and the cell spacing can
 * change the corner's type and size. Patterns are compared as text, and exports through a
 * recording exporter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

// The caller owns the border. The tests pass bare pointers to CreateCorner and keep each border
// alive longer than the corner made from it.
std::unique_ptr<TdxBorderInfo> CornerTestBorder(TdxBorderLineStyle AStyle, int32_t AWidth,
                                                TdxAlphaColor AColor = 0xFF000000) {
  auto border = std::make_unique<TdxBorderInfo>();
  border->SetStyle(AStyle);
  border->SetWidth(AWidth);
  border->SetColor(AColor);
  return border;
}

// Writes a pattern as one string, with '#' for a filled cell, '.' for an open one and '/' between
// rows. A row of filled, open, filled above an open row of three reads "#.#/...".
std::string PatternText(const TdxCornerPattern& APattern) {
  std::string result;
  for (size_t r = 0; r < APattern.size(); ++r) {
    if (r > 0) result += "/";
    for (bool cell : APattern[r]) result += cell ? "#" : ".";
  }
  return result;
}

// Leaves widths as they are, so expected sizes can be compared directly with the border widths set
// in the tests.
const TdxDocumentModelTwipsToLayoutTwipsConverter kCornerIdentity;

}  // namespace

TEST(TdxCornerViewInfoBase, NoBorderOrADisabledOneGivesAnInvisibleCorner) {
  TdxRecordingExporter exporter;
  auto none = TdxCornerViewInfoBase::CreateCorner(kCornerIdentity, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(dynamic_cast<TdxNoneLineCornerViewInfo*>(none.get()), nullptr);
  none->Export(exporter, 1, 2);
  EXPECT_TRUE(exporter.Calls.empty());
  EXPECT_EQ(none->Color(), 0u);

  const auto disabled = CornerTestBorder(TdxBorderLineStyle::Disabled, 10);
  const auto single = CornerTestBorder(TdxBorderLineStyle::Single, 10);
  // One disabled side is enough to suppress the whole corner, although left and right are Single
  // lines. That differs from a null side, which just adds no line.
  auto corner = TdxCornerViewInfoBase::CreateCorner(kCornerIdentity, single.get(), disabled.get(),
                                                    single.get(), nullptr, 0);
  EXPECT_NE(dynamic_cast<TdxNoneLineCornerViewInfo*>(corner.get()), nullptr);
}

TEST(TdxCornerViewInfoBase, KindSizePatternAndColourFollowTheDominantLine) {
  using S = TdxBorderLineStyle;
  const auto single = CornerTestBorder(S::Single, 5, 0xFF0000FF);
  const auto doubleLine = CornerTestBorder(S::Double, 10, 0xFF00FF00);
  // A Double vertical line outweighs a Single horizontal one: left and right are dropped.
  auto crossing = TdxCornerViewInfoBase::CreateCorner(kCornerIdentity, single.get(), doubleLine.get(),
                                                      single.get(), doubleLine.get(), 0);
  ASSERT_NE(dynamic_cast<TdxDoubleLineCornerViewInfo*>(crossing.get()), nullptr);
  // One row of three cells: line, gap, line. A grid always needs one edge more than it has cells,
  // hence two heights and four widths in thirds below.
  EXPECT_EQ(PatternText(crossing->Pattern()), "#.#");
  EXPECT_EQ(crossing->Heights(), (std::vector<float>{0, 1}));
  EXPECT_EQ(crossing->Widths(), (std::vector<float>{0, 1.0f / 3, 2.0f / 3, 1}));
  // A Double border set to 10 takes up 30 in all, which fits the three equal columns of line, gap
  // and line.
  EXPECT_EQ(crossing->Width(), 30);  // the actual width of the kept top and bottom
  EXPECT_EQ(crossing->Height(), 5);  // nothing kept across: the larger of the passed left and right
  EXPECT_EQ(crossing->Color(), 0xFF00FF00u);

  // Four sides of one Double border: the double junction with all four masks.
  auto cross = TdxCornerViewInfoBase::CreateCorner(kCornerIdentity, doubleLine.get(), doubleLine.get(),
                                                   doubleLine.get(), doubleLine.get(), 0);
  // Only the four outer cells are filled, so the gaps of all four borders run into each other
  // through the open middle row and column.
  EXPECT_EQ(PatternText(cross->Pattern()), "#.#/.../#.#");
  // A T junction of Double lines: no bottom, the bottom row stays closed.
  auto tee = TdxCornerViewInfoBase::CreateCorner(kCornerIdentity, doubleLine.get(), doubleLine.get(),
                                                 doubleLine.get(), nullptr, 0);
  EXPECT_EQ(PatternText(tee->Pattern()), "#.#/.../###");

  // A triple junction without a left border also closes the inner gap on the left.
  const auto triple = CornerTestBorder(S::Triple, 4);
  auto tripleTee = TdxCornerViewInfoBase::CreateCorner(kCornerIdentity, nullptr, triple.get(), triple.get(),
                                                       triple.get(), 0);
  ASSERT_NE(dynamic_cast<TdxTripleLineCornerViewInfo*>(tripleTee.get()), nullptr);
  // The first column is filled in all five rows, which closes the side without a border. On the
  // right, the second and fourth rows stay open, where the gaps of the right border come in.
  EXPECT_EQ(PatternText(tripleTee->Pattern()), "#.#.#/#.#../#.###/#.#../#.#.#");

  auto lone =
      TdxCornerViewInfoBase::CreateCorner(kCornerIdentity, nullptr, nullptr, single.get(), nullptr, 0);
  ASSERT_NE(dynamic_cast<TdxSingleLineCornerViewInfo*>(lone.get()), nullptr);
  EXPECT_EQ(PatternText(lone->Pattern()), "#");
  TdxRecordingExporter exporter;
  // A visible corner makes one exporter call, whereas the invisible one above makes none.
  lone->Export(exporter, 3, 4);
  EXPECT_EQ(exporter.Calls, (std::vector<std::string>{"Corner"}));
}

TEST(TdxCornerViewInfoBase, PiecesMatchThePatternForStylesWithAnExtraEdge) {
  // The embossed styles list five edges for two lines; a corner pairs them by line count, so
  // that its pieces never outnumber its pattern's cells.
  const auto emboss = CornerTestBorder(TdxBorderLineStyle::ThreeDEmboss, 8);
  auto corner = TdxCornerViewInfoBase::CreateCorner(kCornerIdentity, emboss.get(), emboss.get(), emboss.get(),
                                                    emboss.get(), 0);
  // Three cells need four edges. Taking all five listed edges would give four pieces, and the last
  // would have no cell in the pattern.
  ASSERT_EQ(corner->Pattern().size(), 3u);
  EXPECT_EQ(corner->Widths().size(), corner->Pattern()[0].size() + 1);
  EXPECT_EQ(corner->Heights().size(), corner->Pattern().size() + 1);
}

TEST(TdxCornerViewInfoBase, OuterCornersOfCellSpacingTakeHalfTheSpacing) {
  using T = TdxCornerViewInfoType;
  const auto single = CornerTestBorder(TdxBorderLineStyle::Single, 6);
  // Each case has a single border, and the side it comes from decides the type: a line from the
  // left ends here, one to the right starts here. Along the line the corner measures half the
  // spacing, 20 / 2 = 10, and across it the border's own width, 6.
  struct {
    bool Left, Top, Right, Bottom;
    T Type;
    int32_t Width, Height;
  } cases[] = {{true, false, false, false, T::OuterHorizontalEnd, 10, 6},
               {false, false, true, false, T::OuterHorizontalStart, 10, 6},
               {false, true, false, false, T::OuterVerticalEnd, 6, 10},
               {false, false, false, true, T::OuterVerticalStart, 6, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    auto corner = TdxCornerViewInfoBase::CreateCorner(
        kCornerIdentity, c.Left ? single.get() : nullptr, c.Top ? single.get() : nullptr,
        c.Right ? single.get() : nullptr, c.Bottom ? single.get() : nullptr, 20);
    EXPECT_EQ(corner->CornerType(), c.Type);
    EXPECT_EQ(corner->Width(), c.Width);
    EXPECT_EQ(corner->Height(), c.Height);
  }
  // Without spacing the type stays as asked.
  auto plain = TdxCornerViewInfoBase::CreateCorner(T::InnerNormal, kCornerIdentity, single.get(), nullptr,
                                                   nullptr, nullptr, 0);
  EXPECT_EQ(plain->CornerType(), T::InnerNormal);
  // The width comes from the top and bottom borders. Both are absent and there is no spacing to
  // stand in for them, so it is 0.
  EXPECT_EQ(plain->Width(), 0);
}
