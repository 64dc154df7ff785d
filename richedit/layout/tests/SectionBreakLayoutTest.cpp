#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/Section.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"

namespace {

using S = TdxRichEditSectionStartType;

// Sections of one paragraph each on pages 2000 x 1000 twips without margins, laid out whole;
// rows are 20 twips high.
class TdxSectionBreakLayoutTest : public TdxTwipLayoutFixture {
 protected:
  // AFirstRows: the paragraphs of the first section, each with its text.
  void Build(const std::vector<String>& ASections, S AStart, int32_t AFirstRows = 1) {
    SetPage(2000, 1000);
    Main().InsertText(0, ASections.front());
    for (int32_t i = 1; i < AFirstRows; ++i) {
      Main().InsertParagraph(TextLength());
      Main().InsertText(TextLength(), ASections.front());
    }
    for (size_t i = 1; i < ASections.size(); ++i) {
      const int32_t at = TextLength();
      Model.InsertSection(at);
      Main().InsertText(at + 1, ASections[i]);
    }
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
      TdxSection* section = Model.GetSection(i);
      section->Page()->SetWidth(2000);
      section->Page()->SetHeight(1000);
      if (i > 0) section->GeneralSettings()->SetStartType(AStart);
    }
    PlainParagraphs();
  }
  // Per page, the tops of its areas.
  static std::vector<std::vector<int32_t>> AreaTops(TdxDocumentLayout& ALayout) {
    std::vector<std::vector<int32_t>> result;
    for (int32_t p = 0; p < ALayout.Pages().Count(); ++p) {
      std::vector<int32_t> tops;
      const TdxPageAreaCollection& areas = ALayout.Pages()[p]->Areas();
      for (int32_t a = 0; a < areas.Count(); ++a) tops.push_back(areas[a]->Bounds().Top);
      result.push_back(tops);
    }
    return result;
  }
};

}  // namespace

// Each continuous section begins below the one before, where its last row ends.
TEST_F(TdxSectionBreakLayoutTest, ContinuousSectionsGoOnOnThePage) {
  Build({u"A", u"B", u"C"}, S::Continuous);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(AreaTops(run->Layout), (std::vector<std::vector<int32_t>>{{0, 20, 40}}));
}

TEST_F(TdxSectionBreakLayoutTest, SectionsOnTheNextPageStartOne) {
  Build({u"A", u"B", u"C"}, S::NextPage);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(AreaTops(run->Layout), (std::vector<std::vector<int32_t>>{{0}, {0}, {0}}));
}

TEST_F(TdxSectionBreakLayoutTest, AContinuousSectionOfAnotherPageSizeStartsAPage) {
  Build({u"A", u"B"}, S::Continuous);
  Model.GetSection(1)->Page()->SetHeight(1200);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(AreaTops(run->Layout), (std::vector<std::vector<int32_t>>{{0}, {0}}));
}

TEST_F(TdxSectionBreakLayoutTest, AContinuousSectionThatDoesNotFitGoesOnTheNextPage) {
  // The first section's fifty rows fill the page: the second finds no room below them.
  Build({u"x", u"B"}, S::Continuous, 50);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(AreaTops(run->Layout), (std::vector<std::vector<int32_t>>{{0}, {0}}));
}

namespace {

using V = TdxRichEditShapeRelativeVerticalPosition;

// A square-wrapped picture placed from a vertical origin, and where in its paragraph a continuous
// section break goes: before or after the picture's anchor.
class TdxBreakInAFloatingPictureParagraphTest : public TdxTwipLayoutFixture,
                                                public ::testing::WithParamInterface<std::tuple<V, int32_t>> {
};

}  // namespace

// The break in the paragraph of the picture lays out again after the edit as a fresh layout of the
// result does.
TEST_P(TdxBreakInAFloatingPictureParagraphTest, LaysOutAgainAsAFreshLayout) {
  const auto [vertical, breakAt] = GetParam();
  SetPage(2000, 1000);
  Main().InsertText(0, u"abcdefghij klmnopqrst uvwxyz abcdefghij klmnopqrst uvwxyz");
  InsertSquareWrappedPicture(Main(), 4, TSize(300, 200), 0, 0, vertical);
  PlainParagraphs();
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  Model.InsertSection(breakAt);
  Model.GetSection(1)->GeneralSettings()->SetStartType(S::Continuous);
  PlainParagraphs();
  RelayoutAfterEdit(*run, Main(), breakAt, breakAt + 1);
  const std::unique_ptr<TdxFormattingRun> fresh = FormatFresh();
  ExpectSameLayout(DumpLayout(run->Layout), DumpLayout(fresh->Layout));
}

INSTANTIATE_TEST_SUITE_P(Origins, TdxBreakInAFloatingPictureParagraphTest,
                         ::testing::Combine(::testing::Values(V::Paragraph, V::Line, V::Page, V::Margin),
                                            ::testing::Values(0, 2, 6)));
