#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/FormattingRun.h"
#include "richedit/layout/PageController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"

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

// Margins that leave an inch or more, and the margins of a page smaller than an inch, stay.
TEST_F(TdxPageTextAreaTest, MarginsThatLeaveRoomStay) {
  const struct {
    int32_t Page, Near, Far, ExpectedNear, ExpectedFar;
  } cases[] = {
      {12240, 1800, 1800, 1800, 1800},   // the usual
      {12240, 10800, 0, 10800, 0},       // exactly an inch left
      {12240, 10801, 0, 10800, 0},       // a twip less: the margin gives the twip back
      {12240, 5000, 31680, 1472, 9328},  // shared out as the margins were
      {1000, 0, 0, 0, 0},                // a page smaller than an inch keeps no margins
      {1000, 300, 100, 0, 0},
      {12240, -200, 20000, -200, 11000},  // a negative margin stays, the other gives way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Page << " " << c.Near << " " << c.Far);
    int32_t near = c.Near, far = c.Far;
    TdxPageBoundsCalculator::KeepRoomForText(c.Page, near, far);
    EXPECT_EQ(near, c.ExpectedNear);
    EXPECT_EQ(far, c.ExpectedFar);
  }
}
