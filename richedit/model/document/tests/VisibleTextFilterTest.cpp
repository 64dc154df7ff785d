#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxVisibleTextFilterTest : public ::testing::Test {
 protected:
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // "ab{cd}ef›gh": runs ab|{|cd|}|ef|›|gh|¶, code 1..3, result 4..5.
  TdxField* FieldWithResult() {
    Main().InsertText(0, u"abcdefgh");
    TdxField* field = Main().CreateFieldWithResult(2, 4, 2);
    field->SetIsCodeView(false);
    return field;
  }
  std::string Visible(const TdxVisibleTextFilterBase& AFilter) {
    std::string result;
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i) result += AFilter.IsRunVisible(i) ? '1' : '0';
    return result;
  }
  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxVisibleTextFilterTest, FieldsShowTheirCodeOrTheirResult) {
  TdxField* field = FieldWithResult();
  TdxVisibleTextFilter filter(&Main());
  EXPECT_EQ(Visible(filter), "10001011");  // the code and the result end mark are hidden
  // From before the field one step right passes the code and the first result character.
  EXPECT_EQ(filter.GetNextVisibleLogPosition(2, true), 7);
  // Back again: before the field, never inside its hidden code.
  EXPECT_EQ(filter.GetPrevVisibleLogPosition(7, true), 2);
  EXPECT_EQ(filter.GetPrevVisibleLogPosition(7, false), 6);
  field->SetIsCodeView(true);
  EXPECT_EQ(Visible(filter), "11110011");
  EXPECT_EQ(filter.Clone(&Main())->IsRunVisible(2), true);
}

TEST_F(TdxVisibleTextFilterTest, HiddenTextByFilterAndFormattingMarks) {
  Main().InsertText(0, u"abc");
  Main().InsertText(0, u"x");  // "x" then "abc" merge into one run: split by hiding the first char
  static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(0))->SetHidden(true);
  TdxVisibleTextFilter shown(&Main());
  TdxVisibleOnlyTextFilter only(&Main());
  TdxEmptyTextFilter empty(&Main());
  const std::string hidden = Visible(shown);
  EXPECT_EQ(hidden.front(), '0');
  EXPECT_EQ(hidden.back(), '1');  // the last run always stays
  EXPECT_EQ(Visible(empty).front(), '1');
  Model.FormattingMarkVisibilityOptions()->SetShowHiddenText(true);
  EXPECT_EQ(Visible(shown).front(), '1');
  EXPECT_EQ(Visible(only).front(), '0');
  // Moving left from 1 over hidden text stops at 0.
  EXPECT_EQ(only.GetPrevVisibleLogPosition(1, false), 0);
  EXPECT_EQ(only.GetVisibleLogPosition(only.GetModelPosition(0)), Main().GetRunLogPosition(1));
}

TEST_F(TdxVisibleTextFilterTest, CellMarksStayAndMergedContinuationsHide) {
  FillParagraphs(Model, 6);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
  TdxTableCell* last = table->FirstRow()->LastCell();
  const int32_t mark = Main().Paragraphs()->GetItem(last->EndParagraphIndex())->LastRunIndex();
  static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(mark))->SetHidden(true);
  TdxVisibleOnlyTextFilter filter(&Main());
  EXPECT_EQ(filter.IsRunVisibleCore(mark), TdxRunVisibility::ForceVisible);
  EXPECT_TRUE(filter.IsRunVisible(mark));
  TdxTableCell* below = table->Rows()->Items(1)->FirstCell();
  table->FirstRow()->FirstCell()->SetVerticalMerging(TdxMergingState::Restart);
  below->SetVerticalMerging(TdxMergingState::Continue);
  const int32_t continued = Main().Paragraphs()->GetItem(below->EndParagraphIndex())->LastRunIndex();
  EXPECT_EQ(filter.IsRunVisibleCore(continued), TdxRunVisibility::Hidden);
  // A caret on that mark moves on.
  const int32_t at = Main().GetRunLogPosition(continued);
  EXPECT_GT(filter.GetNextVisibleLogPosition(at - 1, false), at);
}
