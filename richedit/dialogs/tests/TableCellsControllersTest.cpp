/*
 * Checks the controllers behind the insert table, split cells and delete cells dialogs against
 * bare parameter objects, with no document or window. A controller is built from a parameter
 * object, edited through its public fields or its text setters, and ApplyChanges copies the result
 * back into that same object. The insert and delete tests also look at the source before
 * ApplyChanges, to show that an edit stays in the controller until then.
 */
#include <gtest/gtest.h>

#include <optional>

#include "richedit/dialogs/TableCellsFormControllers.h"

namespace {

TEST(TdxInsertTableFormController, KeepsOnlyValidCounts) {
  // The arguments are rows first, then columns; they differ so that a swapped copy would show.
  TdxCreateTableParameters source(2, 5);
  TdxInsertTableFormController controller(source);
  EXPECT_EQ(controller.ColumnCount, 5);
  EXPECT_EQ(controller.RowCount, 2);
  // The cases share one controller and run in order, so Kept is the last accepted count rather
  // than the text just tried: "63" is stored, then "64", "0" and the empty text return an error
  // and leave 63 in place.
  struct TCase {
    String Text;
    bool Columns;
    std::optional<String> Error;
    int32_t Kept;
  } cases[] = {
      {u"1", true, std::nullopt, 1},
      {u"63", true, std::nullopt, 63},
      {u"64", true, u"The number must be between 1 and 63.", 63},
      {u"0", true, u"The number must be between 1 and 63.", 63},
      {u"", true, u"This is not a valid number.", 63},
      {u"32767", false, std::nullopt, 32767},
      {u"32768", false, u"The number must be between 1 and 32767.", 32767},
      {u"abc", false, u"This is not a valid number.", 32767},
  };
  for (const TCase& c : cases) {
    const std::optional<String> error =
        c.Columns ? controller.SetColumnCountText(c.Text) : controller.SetRowCountText(c.Text);
    EXPECT_EQ(error, c.Error) << platform::ToUtf8(c.Text);
    EXPECT_EQ(c.Columns ? controller.ColumnCount : controller.RowCount, c.Kept) << platform::ToUtf8(c.Text);
  }
  EXPECT_EQ(source.ColumnCount, 5);  // nothing before OK
  controller.ApplyChanges();
  EXPECT_EQ(source.ColumnCount, 63);
  EXPECT_EQ(source.RowCount, 32767);
  for (const Char c : {u'-', u'e', u'E'}) EXPECT_TRUE(IsRefusedCountCharacter(c));
  EXPECT_FALSE(IsRefusedCountCharacter(u'5'));
}

TEST(TdxSplitTableCellsFormController, RowsMustDivideTheMergedRows) {
  TdxSplitTableCellsParameters source(4, 6, true, 6);
  source.SetIsSelectedCellsSquare(true);
  TdxSplitTableCellsFormController controller(source);
  ASSERT_TRUE(controller.AllowedRowsCount().has_value());
  EXPECT_EQ(*controller.AllowedRowsCount(), (std::vector<int32_t>{1, 2, 3, 6}));
  EXPECT_EQ(controller.RowsMaximum(), 6);
  // Being below the maximum is not enough: 4 is under 6 but 6 / 4 leaves a remainder, so it is
  // refused. Zero and negative counts are refused as well.
  struct TCase {
    int32_t Rows;
    bool Valid;
  } cases[] = {{4, false}, {3, true}, {6, true}, {1, true}, {0, false}, {-2, false}, {12, false}};
  for (const TCase& c : cases) EXPECT_EQ(controller.IsRowsCountValid(c.Rows), c.Valid) << c.Rows;
  EXPECT_EQ(controller.DivisorMessage(), u"The number must be a divisor of 6.");

  // A merge that leaves one row allows any count up to 15; 0 stays refused.
  TdxSplitTableCellsParameters single(2, 1, false, 1);
  TdxSplitTableCellsFormController free(single);
  EXPECT_FALSE(free.AllowedRowsCount().has_value());
  EXPECT_EQ(free.RowsMaximum(), 15);
  EXPECT_TRUE(free.IsRowsCountValid(7));
  EXPECT_FALSE(free.IsRowsCountValid(0));

  controller.ColumnsCount = 3;
  controller.RowsCount = 3;
  controller.MergeCellsBeforeSplit = false;
  controller.ApplyChanges();
  EXPECT_EQ(source.ColumnsCount(), 3);
  EXPECT_EQ(source.RowsCount(), 3);
  EXPECT_FALSE(source.MergeCellsBeforeSplit());
}

TEST(TdxInsertDeleteTableCellsFormController, CopiesTheOperationInAndOut) {
  TdxTableCellsParameters source(TdxTableCellOperation::ShiftToTheVertically);
  TdxDeleteTableCellsFormController controller(source);
  EXPECT_EQ(controller.CellOperation, TdxTableCellOperation::ShiftToTheVertically);
  controller.CellOperation = TdxTableCellOperation::RowOperation;
  EXPECT_EQ(source.CellOperation, TdxTableCellOperation::ShiftToTheVertically);
  controller.ApplyChanges();
  EXPECT_EQ(source.CellOperation, TdxTableCellOperation::RowOperation);
}

}  // namespace
