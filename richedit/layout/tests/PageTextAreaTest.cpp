#include <gtest/gtest.h>

#include <memory>

#include "richedit/layout/PageController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/testing/FormattingRun.h"

namespace {

// Letter pages in twips, characters 10 wide and rows 20 high.
class TdxPageTextAreaTest : public TdxTwipLayoutFixture {
 protected:
  std::unique_ptr<TdxFormattingRun> LayOut(const String& AText, const TdxTestPageMargins& AMargins) {
    SetPage(12240, 15840, AMargins);
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    return FormatFresh();
  }
};

}  // namespace

// Margins that leave no room for text give way, in proportion to each other, until they leave an
// inch across and down: 250 characters then need one page, not one for each row of a character.
TEST_F(TdxPageTextAreaTest, MarginsWiderThanThePageLeaveAnInchOfText) {
  const std::unique_ptr<TdxFormattingRun> run =
      LayOut(RepeatedWordParagraphs(1, 50), TdxTestPageMargins{10000, 20000, 10000, 20000});
  ASSERT_EQ(run->Layout.Pages().Count(), 1);
  const TdxPage& page = *run->Layout.Pages()[0];
  EXPECT_EQ(page.ClientBounds(), (TRect{5400, 7200, 5400 + 1440, 7200 + 1440}));
  // An inch holds 144 characters to a row: the 50 words take 2 rows.
  EXPECT_EQ(page.Areas()[0]->Columns()[0]->Rows().Count(), 2);
}

// Margins that leave any room stay, as page setup allows them; margins that take the whole page
// or more leave an inch, or the whole of a page smaller than that.
TEST_F(TdxPageTextAreaTest, OnlyMarginsThatLeaveNoRoomGiveWay) {
  const struct {
    int32_t Page, Near, Far, ExpectedNear, ExpectedFar;
  } cases[] = {
      {12240, 1800, 1800, 1800, 1800},    // the usual
      {12240, 12239, 0, 12239, 0},        // a twip left
      {1000, 300, 100, 300, 100},         // a small page
      {12240, 12240, 0, 10800, 0},        // nothing left: an inch
      {12240, 5000, 31680, 1472, 9328},   // shared out as the margins were
      {1000, 600, 400, 0, 0},             // a page smaller than an inch keeps no margins
      {12240, -200, 20000, -200, 11000},  // a negative margin stays, the other gives way
      {0, 0, 0, 0, 0},                    // no page at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Page << " " << c.Near << " " << c.Far);
    int32_t near = c.Near, far = c.Far;
    TdxPageBoundsCalculator::KeepRoomForText(c.Page, near, far);
    EXPECT_EQ(near, c.ExpectedNear);
    EXPECT_EQ(far, c.ExpectedFar);
  }
}
