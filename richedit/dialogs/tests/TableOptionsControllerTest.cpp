/*
 * Checks the options dialogs for a table and for single cells against a real document of two rows
 * with two cells. A controller reads its settings when opened, a test changes them, and
 * ApplyChanges writes them to the model. A setting on which rows or cells disagree is shown as an
 * empty optional, and leaving it empty keeps their differing values. Several tests compare a
 * document dump from before with one taken after undoing or reversing the edit.
 */
#include <gtest/gtest.h>

#include "richedit/dialogs/TableOptionsFormController.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"

namespace {

class TdxTableOptionsControllerTest : public TdxDialogControllerTest {
 protected:
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    std::string rtf = "{\\rtf1";
    for (int r = 0; r < 2; ++r) rtf += "\\trowd\\cellx3000\\cellx6000\\intbl a\\cell b\\cell\\row";
    Control->SetRtfText(platform::FromUtf8(rtf + "\\pard end\\par}"));
    Model().History()->Clear();
  }
  // The table is looked up afresh on each call, so no reference is held across an edit or an undo.
  TdxTable& Table() const { return *Main().Tables()->First(); }
  // The value goes to the row's own properties, not the table's, which lets a test make the two
  // rows disagree.
  void SetRowSpacing(int32_t ARow, int32_t AValue) {
    TdxWidthUnit& spacing = *Table().Rows()->Items(ARow)->Properties()->CellSpacing();
    spacing.SetType(TdxWidthUnitType::ModelUnits);
    spacing.SetValue(AValue);
  }
  TdxTableOptionsFormController Open() { return TdxTableOptionsFormController({&Window, &Table()}); }
};

TEST_F(TdxTableOptionsControllerTest, SpacingIsShownDoubledAndWrittenHalved) {
  SetRowSpacing(0, 10);
  SetRowSpacing(1, 10);
  TdxTableOptionsFormController controller = Open();
  EXPECT_EQ(controller.CellSpacing, 20);
  EXPECT_EQ(controller.AllowCellSpacing, true);
  controller.CellSpacing = 30;
  const std::string before = Dump();
  // The dump and the index are taken after the controller is edited but before ApplyChanges, so
  // they mark the document just ahead of the write.
  const int32_t index = Model().History()->CurrentIndex();
  controller.ApplyChanges();
  // The dialog's 30 is stored as 15, on the table and on both rows; a row with its own spacing
  // would otherwise keep the old 10.
  EXPECT_EQ(Table().TableProperties()->CellSpacing()->Value(), 15);
  for (int32_t r = 0; r < 2; ++r) EXPECT_EQ(Table().Rows()->Items(r)->CellSpacing().Value(), 15) << r;
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTableOptionsControllerTest, SpacingOffReturnsToTheDefaultAndRowsThatDisagreeStayAlone) {
  SetRowSpacing(0, 10);
  SetRowSpacing(1, 40);
  {
    TdxTableOptionsFormController controller = Open();
    // Rows at 10 and 40 have no common spacing to show, so the field is empty.
    EXPECT_EQ(controller.CellSpacing, std::nullopt);
    EXPECT_EQ(controller.AllowCellSpacing, true) << "rows that disagree count as spaced";
    controller.AllowCellSpacing = false;
    controller.ApplyChanges();
    EXPECT_EQ(Table().Rows()->Items(1)->CellSpacing().Value(), 40) << "an empty spacing edit changes nothing";
  }
  // Both rows now hold 10, so the controller opens with a filled spacing and turning it off takes
  // effect.
  SetRowSpacing(1, 10);
  TdxTableOptionsFormController controller = Open();
  controller.AllowCellSpacing = false;
  controller.ApplyChanges();
  for (int32_t r = 0; r < 2; ++r) {
    // The row gives up its own spacing instead of storing a zero, and its effective value then
    // comes from the document's default table properties.
    EXPECT_FALSE(Table().Rows()->Items(r)->Properties()->UseCellSpacing()) << r;
    EXPECT_EQ(Table().Rows()->Items(r)->CellSpacing().Value(),
              Model().DefaultTableProperties()->CellSpacing()->Value());
  }
}

TEST_F(TdxTableOptionsControllerTest, MarginsAndLayout) {
  TdxTableOptionsFormController controller = Open();
  ASSERT_TRUE(controller.LeftMargin.has_value());
  controller.LeftMargin = 200;
  controller.ResizeToFitContent = false;
  controller.ApplyChanges();
  EXPECT_EQ(Table().TableProperties()->CellMargins()->Left()->Value(), 200);
  EXPECT_EQ(Table().TableLayout(), TdxRichEditTableLayoutType::Fixed);
  // A second controller reads the model again, which shows that the written values survive the
  // round trip and not just in the first controller's fields.
  TdxTableOptionsFormController again = Open();
  EXPECT_EQ(again.LeftMargin, 200);
  EXPECT_EQ(again.ResizeToFitContent, false);
}

}  // namespace

namespace {

class TdxTableCellOptionsControllerTest : public TdxTableOptionsControllerTest {
 protected:
  std::vector<TdxTableCell*> FirstRow() const {
    return {Table().Rows()->Items(0)->Cells()->Items(0), Table().Rows()->Items(0)->Cells()->Items(1)};
  }
};

TEST_F(TdxTableCellOptionsControllerTest, OwnMarginsThenBackToTheTable) {
  // The controller is handed the address of this list, so the list is a named local that outlives
  // both controllers in the test.
  const std::vector<TdxTableCell*> cells = FirstRow();
  const std::string before = Dump();
  {
    TdxTableCellOptionsFormController controller({&Window, &cells});
    EXPECT_TRUE(controller.CellMarginsSameAsTable);
    EXPECT_EQ(controller.NoWrap, false);
    controller.CellMarginsSameAsTable = false;
    controller.LeftMargin = 360;
    controller.NoWrap = true;
    controller.ApplyChanges();
  }
  for (const TdxTableCell* cell : cells) {
    EXPECT_EQ(cell->GetActualLeftMargin().Value(), 360);
    EXPECT_TRUE(cell->NoWrap());
  }
  // The second row was not in the list and still has 108, so the edit reached just the cells it
  // was given.
  EXPECT_EQ(Table().Rows()->Items(1)->Cells()->Items(0)->GetActualLeftMargin().Value(), 108);
  TdxTableCellOptionsFormController again({&Window, &cells});
  EXPECT_FALSE(again.CellMarginsSameAsTable);
  EXPECT_EQ(again.LeftMargin, 360);
  // Both changes are reversed, the margins and the wrapping, because the final dump must equal the
  // first one exactly.
  again.CellMarginsSameAsTable = true;
  again.NoWrap = false;
  again.ApplyChanges();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTableCellOptionsControllerTest, CellsThatDisagreeKeepTheirOwnSettings) {
  std::vector<TdxTableCell*> cells = FirstRow();
  // One cell fits its text and the other does not, so the controller shows no value. Applying it
  // untouched must not level the two.
  cells[1]->SetFitText(true);
  TdxTableCellOptionsFormController controller({&Window, &cells});
  EXPECT_EQ(controller.FitText, std::nullopt);
  controller.ApplyChanges();
  EXPECT_FALSE(cells[0]->FitText());
  EXPECT_TRUE(cells[1]->FitText());
}

}  // namespace
