#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/boxes/Page.h"
#include "richedit/view/InvisiblePageRowsGenerator.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/ViewPageViewInfoGenerators.h"

namespace {

// Pages of a fixed size fed one by one to a generator at scale 1 without gaps, so logical and
// physical sizes are the page sizes and the arithmetic stays readable.
class PageViewInfoGeneratorTest : public ::testing::Test {
 protected:
  // A new layout of equal pages with a new generator over it (the old one's rows show the old
  // pages).
  void MakePages(int32_t ACount, int32_t AWidth, int32_t AHeight) {
    Pages.Clear();
    Generator = std::make_unique<TdxPageViewInfoGenerator>(Pages, &Layout, 0);
    Layout.Clear();
    for (int32_t i = 0; i < ACount; ++i) {
      auto* page = new TdxPage();
      page->SetBounds({0, 0, AWidth, AHeight});
      Layout.Add(page);
    }
  }
  void Start(TdxPageGenerationStrategyType AStrategy, int32_t AViewWidth = 100, int32_t AViewHeight = 200) {
    Pages.Clear();
    Generator->Reset(AStrategy, {0, 0, AViewWidth, AViewHeight}, 1.0f);
  }
  // Feeds pages until the generator reports the view full; answers how many it took.
  int32_t Feed() {
    for (int32_t i = 0; i < Layout.Count(); ++i)
      if (!Generator->ProcessPage(*Layout.Items(i), i)) return i + 1;
    return Layout.Count();
  }
  // Feeds every page, as the formatter does: pages past the view only add their heights.
  void FeedAll() {
    for (int32_t i = 0; i < Layout.Count(); ++i) Generator->ProcessPage(*Layout.Items(i), i);
  }
  std::vector<int32_t> VisibleIndexes() const {
    std::vector<int32_t> result;
    for (int32_t i = 0; i < Pages.Count(); ++i) result.push_back(Pages.Items(i)->Index());
    return result;
  }

  TdxPageCollection Layout;
  TdxPageViewInfoCollection Pages;
  std::unique_ptr<TdxPageViewInfoGenerator> Generator =
      std::make_unique<TdxPageViewInfoGenerator>(Pages, &Layout, 0);
};

TEST_F(PageViewInfoGeneratorTest, WidthParametersCountOnlyRowsOfOnePage) {
  struct Case {
    int32_t PageWidth;
    int64_t TotalWidth;
    int64_t VisibleWidth;
  };
  // 50 wide: two pages per 100-pixel row, never a horizontal scroll; 150 wide: one page per row,
  // of which the viewport shows 100.
  for (const Case& c : {Case{50, 100, 100}, Case{60, 60, 60}, Case{150, 150, 100}}) {
    SCOPED_TRACE(c.PageWidth);
    MakePages(6, c.PageWidth, 100);
    Start(TdxPageGenerationStrategyType::RunningHeight);
    Feed();
    Generator->CalculateWidthParameters();
    EXPECT_EQ(Generator->TotalWidth(), c.TotalWidth);
    EXPECT_EQ(Generator->VisibleWidth(), c.VisibleWidth);
  }
}

TEST_F(PageViewInfoGeneratorTest, PageFillingTheViewportEndsGenerationAtTheNextPage) {
  MakePages(4, 80, 200);
  Start(TdxPageGenerationStrategyType::RunningHeight);
  EXPECT_TRUE(Generator->ProcessPage(*Layout.Items(0), 0));
  EXPECT_FALSE(Generator->ProcessPage(*Layout.Items(1), 1));
  EXPECT_EQ(Generator->ActiveGenerator()->State(),
            TdxPageViewInfoGeneratorState::VisiblePagesGenerationComplete);
  EXPECT_FALSE(Generator->ProcessPage(*Layout.Items(2), 2));
  EXPECT_EQ(VisibleIndexes(), (std::vector<int32_t>{0}));
  // Pages past the view still count for the scroll range.
  EXPECT_EQ(Generator->TotalHeight(), 600);
  EXPECT_EQ(Generator->VisibleHeight(), 200);
  // The page is centred: (100 - 80) / 2.
  EXPECT_EQ(Pages.First()->Bounds(), (TRect{10, 0, 90, 200}));
}

TEST_F(PageViewInfoGeneratorTest, RunningHeightPlacesTheAnchorAtTheViewportTop) {
  struct Case {
    int64_t TopInvisibleHeight;
    std::vector<int32_t> Visible;
    int32_t FirstTop;
  };
  // Pages of 100 in a view of 200: three pages above open the fourth at the top; 250 shows the
  // lower half of the third.
  for (const Case& c : {Case{300, {3, 4}, 0}, Case{250, {2, 3, 4}, -50}, Case{0, {0, 1}, 0}}) {
    SCOPED_TRACE(c.TopInvisibleHeight);
    MakePages(8, 80, 100);
    Generator->SetTopInvisibleHeight(c.TopInvisibleHeight);
    Start(TdxPageGenerationStrategyType::RunningHeight);
    FeedAll();
    EXPECT_EQ(VisibleIndexes(), c.Visible);
    ASSERT_FALSE(Pages.Empty());
    EXPECT_EQ(Pages.First()->Bounds().Top, c.FirstTop);
    EXPECT_EQ(Pages.First()->Bounds().Left, 10);
    EXPECT_EQ(Generator->TotalHeight(), 800);
  }
}

TEST_F(PageViewInfoGeneratorTest, FirstPageOffsetPlacesThePageItsOffsetAboveTheTop) {
  struct Case {
    int32_t PageWidth;  // 50: two pages a row, 80: one
    int32_t PageIndex;
    std::vector<int32_t> Visible;
  };
  for (const Case& c :
       {Case{80, 2, {2, 3, 4}}, Case{50, 2, {2, 3, 4, 5, 6, 7}}, Case{50, 3, {2, 3, 4, 5, 6, 7}}}) {
    SCOPED_TRACE(c.PageWidth * 10 + c.PageIndex);
    MakePages(10, c.PageWidth, 100);
    Generator->FirstPageOffsetAnchor() = {c.PageIndex, 30};
    Start(TdxPageGenerationStrategyType::FirstPageOffset);
    Feed();
    EXPECT_EQ(VisibleIndexes(), c.Visible);
    ASSERT_FALSE(Pages.Empty());
    EXPECT_EQ(Pages.First()->Bounds().Top, -30);
    // Going back to scrolling keeps the same picture. Heights add up page by page, also for
    // pages side by side: the two pages before the row, plus 30 of each page in it.
    Start(TdxPageGenerationStrategyType::RunningHeight);
    EXPECT_EQ(Generator->TopInvisibleHeight(), c.PageWidth == 50 ? 200 + 2 * 30 : c.PageIndex * 100 + 30);
    Feed();
    EXPECT_EQ(VisibleIndexes(), c.Visible);
    EXPECT_EQ(Pages.First()->Bounds().Top, -30);
  }
}

TEST_F(PageViewInfoGeneratorTest, ClientBoundsShareTheGapsEquallyAroundThePage) {
  auto* page = new TdxPage();
  page->SetBounds({0, 0, 80, 100});
  Layout.Add(page);
  Generator->SetHorizontalPageGap(20);
  Generator->SetVerticalPageGap(10);
  Start(TdxPageGenerationStrategyType::RunningHeight);
  Feed();
  ASSERT_EQ(Pages.Count(), 1);
  // 100 + 20 wide and 100 + 10 high, centred in 200 x 200.
  EXPECT_EQ(Pages.First()->Bounds(), (TRect{0, 0, 100, 110}));
  EXPECT_EQ(Pages.First()->ClientBounds(), (TRect{10, 5, 90, 105}));
}

TEST_F(PageViewInfoGeneratorTest, PreProcessAnswersFalseWhenTheNextPageOpensARowBelowTheView) {
  MakePages(3, 80, 100);
  Start(TdxPageGenerationStrategyType::RunningHeight);
  EXPECT_TRUE(Generator->PreProcessPage(*Layout.Items(0), 0));
  Generator->ProcessPage(*Layout.Items(0), 0);
  EXPECT_TRUE(Generator->PreProcessPage(*Layout.Items(1), 1));
  Generator->ProcessPage(*Layout.Items(1), 1);
  EXPECT_FALSE(Generator->PreProcessPage(*Layout.Items(2), 2));
}

TEST(PageViewInfoRowTest, PointsBetweenAndBesidePages) {
  TdxPageViewInfoRow row;
  EXPECT_EQ(row.GetPageAtPoint({5, 5}, false), nullptr);
  auto left = std::make_shared<TdxPageViewInfo>(nullptr, TRect{0, 0, 40, 50});
  auto right = std::make_shared<TdxPageViewInfo>(nullptr, TRect{60, 0, 100, 50});
  row.Add(left);
  row.Add(right);
  struct Case {
    int32_t X;
    bool Strict;
    TdxPageViewInfo* Expected;
  };
  for (const Case& c : {Case{10, true, left.get()}, Case{50, false, right.get()}, Case{50, true, nullptr},
                        Case{-5, false, left.get()}, Case{-5, true, nullptr}, Case{150, false, right.get()},
                        Case{60, true, right.get()}, Case{40, true, nullptr}}) {
    SCOPED_TRACE(c.X);
    EXPECT_EQ(row.GetPageAtPoint({c.X, 10}, c.Strict), c.Expected);
  }
}

TEST(PageViewInfoRowTest, RowsAreFoundByTheirTopsAndBottoms) {
  TdxPageViewInfoRowCollection rows;
  EXPECT_EQ(rows.GetRowAtPoint({0, 0}, false), nullptr);
  TdxPageViewInfoRow* first = rows.Add({0, 0, 100, 100});
  TdxPageViewInfoRow* second = rows.Add({0, 120, 100, 200});
  struct Case {
    int32_t Y;
    bool Strict;
    TdxPageViewInfoRow* Expected;
  };
  for (const Case& c : {Case{50, true, first}, Case{110, true, nullptr}, Case{110, false, second},
                        Case{-10, false, first}, Case{300, false, second}, Case{300, true, nullptr}}) {
    SCOPED_TRACE(c.Y);
    EXPECT_EQ(rows.GetRowAtPoint({10, c.Y}, c.Strict), c.Expected);
  }
}

}  // namespace

namespace {

// The layout indexes of the pages of each row an invisible-rows generator gives, in order.
std::vector<std::vector<int32_t>> AllRows(TdxInvisiblePageRowsGenerator& AGenerator,
                                          const TdxPageCollection& APages) {
  std::vector<std::vector<int32_t>> rows;
  while (TdxPageViewInfoRow* row = AGenerator.GenerateNextRow()) {
    std::vector<int32_t> pages;
    for (int32_t i = 0; i < row->Count(); ++i) pages.push_back(APages.IndexOf(row->Items(i)->Page()));
    rows.push_back(pages);
    if (rows.size() > 100) break;  // a walk that does not end
  }
  return rows;
}

}  // namespace

TEST_F(PageViewInfoGeneratorTest, InvisibleRowsAreGivenOneAtATimeInEitherDirection) {
  MakePages(7, 80, 100);
  Start(TdxPageGenerationStrategyType::RunningHeight, 200, 150);  // two pages a row, under two rows visible
  using Rows = std::vector<std::vector<int32_t>>;
  const struct {
    int32_t First;
    int32_t FirstInvalid;
    Rows Expected;
  } cases[] = {
      {0, 7, Rows{{0, 1}, {2, 3}, {4, 5}, {6}}},
      {6, -1, Rows{{6, 5}, {4, 3}, {2, 1}, {0}}},
      {1, 4, Rows{{1, 2}, {3}}},
      {3, 3, Rows{}},
      {5, 40, Rows{{5, 6}}},
  };
  TdxInvisiblePageRowsGenerator rows(Layout, *Generator);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.First) + ".." + std::to_string(c.FirstInvalid));
    rows.SetFirstPageIndex(c.First);
    rows.SetFirstInvalidPageIndex(c.FirstInvalid);
    rows.SetFirstPageIndex(c.First + 1);  // either index changed starts the walk again
    rows.SetFirstPageIndex(c.First);
    EXPECT_EQ(AllRows(rows, Layout), c.Expected);
    EXPECT_EQ(rows.GenerateNextRow(), nullptr);  // the walk is over
  }
  // The view's own arrangement is left as it was.
  EXPECT_EQ(Pages.Count(), 0);
}

TEST_F(PageViewInfoGeneratorTest, InvisibleRowsFollowTheViewsOwnRowRules) {
  // Seven pages that fit two to a row of the plain arrangement; each view's rules decide instead.
  MakePages(7, 80, 100);
  using Rows = std::vector<std::vector<int32_t>>;
  TdxPageViewInfoCollection pages;
  TdxPrintLayoutViewPageViewInfoGenerator printLayout(pages, &Layout, 0);
  printLayout.SetMaxHorizontalPageCount(3);
  TdxPrintLayoutViewPageViewInfoGenerator onePerRow(pages, &Layout, 0);
  onePerRow.SetMaxHorizontalPageCount(1);
  TdxDraftViewPageViewInfoGenerator draft(pages, &Layout);
  TdxSimpleViewPageViewInfoGenerator simple(pages, &Layout);
  const struct {
    const char* Name;
    TdxPageViewInfoGenerator* Source;
    Rows Expected;
  } cases[] = {
      {"print layout, three at most", &printLayout, Rows{{0, 1, 2}, {3, 4, 5}, {6}}},
      {"print layout, one a row", &onePerRow, Rows{{0}, {1}, {2}, {3}, {4}, {5}, {6}}},
      {"draft", &draft, Rows{{0}, {1}, {2}, {3}, {4}, {5}, {6}}},
      {"simple", &simple, Rows{{0}, {1}, {2}, {3}, {4}, {5}, {6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Source->Reset(TdxPageGenerationStrategyType::RunningHeight, {0, 0, 300, 150}, 1.0f);
    TdxInvisiblePageRowsGenerator rows(Layout, *c.Source);
    rows.SetFirstInvalidPageIndex(7);
    EXPECT_EQ(AllRows(rows, Layout), c.Expected);
    // The clone keeps the source's geometry, and the draft view's rows start at the left edge.
    EXPECT_EQ(rows.LayoutManager().ScaleFactor(), 1.0f);
    EXPECT_EQ(rows.LayoutManager().ViewPortBounds().Width(), 300);
  }
  EXPECT_EQ(pages.Count(), 0);  // the views' own arrangements are left alone
}

TEST_F(PageViewInfoGeneratorTest, InvisibleRowsAreAlignedAsTheViewAlignsThem) {
  MakePages(2, 80, 100);
  TdxPageViewInfoCollection pages;
  TdxPrintLayoutViewPageViewInfoGenerator left(pages, &Layout, 0);
  left.SetPageHorizontalAlignment(TAlignment::taLeftJustify);
  left.SetMaxHorizontalPageCount(1);
  TdxPrintLayoutViewPageViewInfoGenerator centred(pages, &Layout, 0);
  centred.SetMaxHorizontalPageCount(1);
  TdxDraftViewPageViewInfoGenerator draft(pages, &Layout);
  const struct {
    const char* Name;
    TdxPageViewInfoGenerator* Source;
    int32_t Left;
  } cases[] = {{"left", &left, 0}, {"centred", &centred, 110}, {"draft", &draft, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Source->Reset(TdxPageGenerationStrategyType::RunningHeight, {0, 0, 300, 150}, 1.0f);
    TdxInvisiblePageRowsGenerator rows(Layout, *c.Source);
    rows.SetFirstInvalidPageIndex(2);
    TdxPageViewInfoRow* row = rows.GenerateNextRow();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Count(), 1);
    EXPECT_EQ(row->Items(0)->Bounds().Left, c.Left);
  }
}
