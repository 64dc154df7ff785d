#include <gtest/gtest.h>

#include <cstdint>

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/view/HeaderFooterFormatters.h"
#include "richedit/view/SimplePageBoundsCalculator.h"

namespace {

// A letter page (8.5 x 11 inches) with one-inch side margins, in a document laid out in 1/300
// inch: 12240 x 15840 twips are 2550 x 3300 layout units, 1440 twips are 300.
class PageBoundsCalculatorsTest : public ::testing::Test {
 protected:
  PageBoundsCalculatorsTest() {
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    SetPage(12240, 15840, 1440, 720, 1440, 2160);
  }
  void SetPage(int32_t AWidth, int32_t AHeight, int32_t ALeft, int32_t ATop, int32_t ARight,
               int32_t ABottom) {
    TdxSection& section = *Model.GetSection(0);
    section.Page()->SetWidth(AWidth);
    section.Page()->SetHeight(AHeight);
    section.Margins()->SetLeft(ALeft);
    section.Margins()->SetTop(ATop);
    section.Margins()->SetRight(ARight);
    section.Margins()->SetBottom(ABottom);
  }
  const TdxSection& Section() { return *Model.GetSection(0); }
  TdxDocumentModelUnitToLayoutUnitConverter* Converter() { return Model.ToDocumentLayoutUnitConverter(); }

  TdxDocumentModel Model;
};

}  // namespace

TEST_F(PageBoundsCalculatorsTest, TheSimpleViewsPageIsTheVirtualStripWhateverTheSection) {
  TdxSimplePageBoundsCalculator calculator(Converter(), {900, 4800});
  EXPECT_EQ(calculator.CalculatePageBounds(Section()), (TRect{0, 0, 900, 4800}));
  EXPECT_EQ(calculator.CalculatePageClientBounds(Section()), (TRect{0, 0, 900, 4800}));
  SetPage(5000, 6000, 300, -400, 700, 800);  // neither the size nor the margins count
  EXPECT_EQ(calculator.CalculatePageClientBounds(Section()), (TRect{0, 0, 900, 4800}));
  TdxSimplePageBoundsCalculator negative(Converter(), {-5, 10});
  EXPECT_EQ(negative.CalculatePageBounds(Section()), (TRect{0, 0, 0, 10}));
}

TEST_F(PageBoundsCalculatorsTest, TheDraftViewsPageIsTheTextAreaAtTheOrigin) {
  TdxDraftPageBoundsCalculator calculator(Converter());
  struct TCase {
    int32_t Left, Top, Right, Bottom;
    TRect Expected;
  };
  const TCase cases[] = {
      {1440, 720, 1440, 2160, {0, 0, 2550 - 600, 3300 - 150 - 450}},
      {1440,
       -720,
       1440,
       -2160,
       {0, 0, 2550 - 600, 3300 - 150 - 450}},  // a negative top or bottom counts its size
      // Margins wider than the page give way to an inch of text, in proportion to each other.
      {12240, 0, 1440, 0, {0, 0, 2550 - 2013 - 236, 3300}},
      {0, 10000, 0, 10000, {0, 0, 2550, 300}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Left);
    SetPage(12240, 15840, c.Left, c.Top, c.Right, c.Bottom);
    EXPECT_EQ(calculator.CalculatePageClientBounds(Section()), c.Expected);
    EXPECT_EQ(calculator.CalculatePageBounds(Section()), c.Expected);
  }
}

TEST_F(PageBoundsCalculatorsTest, TheDraftTextWidthIsThePrintLayoutsToTheUnit) {
  // Each length is converted on its own: 1000 twips are 208 units, the page 2125, so the text is
  // 2125 - 416 wide, where converting the difference would give 1708.
  SetPage(10200, 15840, 1000, 0, 1000, 0);
  TdxDraftPageBoundsCalculator draft(Converter());
  TdxPageBoundsCalculator print(Converter());
  const TRect printed = print.CalculatePageClientBounds(Section());
  EXPECT_EQ(draft.CalculatePageClientBounds(Section()).Width(), printed.Width());
  EXPECT_EQ(printed.Width(), Converter()->ToLayoutUnits(10200) - 2 * Converter()->ToLayoutUnits(1000));
}

TEST_F(PageBoundsCalculatorsTest, AHeaderOrFooterRunSpansThePagesHeightBetweenTheSideMargins) {
  TdxHeaderFooterPageBoundsCalculator calculator(Converter());
  EXPECT_EQ(calculator.CalculatePageBounds(Section()), (TRect{0, 0, 2550, 3300}));
  EXPECT_EQ(calculator.CalculatePageClientBounds(Section()), (TRect{300, 0, 2550 - 300, 3300}));

  // The header and footer page controller makes it: a run without a page to number lays its
  // page out with it.
  TdxDocumentLayout layout(&Model, nullptr);
  TdxHeaderFooterPageController pages(&layout, static_cast<TdxPieceTable*>(Model.MainPieceTable()), nullptr);
  ASSERT_NE(dynamic_cast<TdxHeaderFooterPageBoundsCalculator*>(pages.PageBoundsCalculator()), nullptr);
  pages.Reset(false);
  TdxPage* page = pages.GetNextPage(false);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Bounds(), (TRect{0, 0, 2550, 3300}));
  EXPECT_EQ(page->ClientBounds(), (TRect{300, 0, 2550 - 300, 3300}));
}
