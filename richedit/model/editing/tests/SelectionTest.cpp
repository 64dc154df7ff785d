#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// A document whose main part holds "alpha beta gamma delta" in one paragraph.
class TdxSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Table().InsertText(0, u"alpha beta gamma delta");
    Model.History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  // Every item as [start,end], the active one last.
  std::string Items() {
    std::string result;
    for (int32_t i = 0; i < Selection().ItemCount(); ++i) {
      const TdxSelectionItem& item = *Selection().Items(i);
      result += "[" + std::to_string(item.Start()) + "," + std::to_string(item.End()) + "]";
    }
    return result;
  }
  // A new step of the multi-selection, as a modifier-click and drag makes it.
  void AddItem(int32_t AStart, int32_t AEnd) {
    auto item = std::make_unique<TdxSelectionItem>(&Table());
    item->SetStart(AStart);
    item->SetEnd(AEnd);
    Selection().BeginMultiSelection(std::move(item));
  }

  TdxDocumentModel Model;
};

TEST_F(TdxSelectionTest, UnselectingTakesTheRangeOutOfEveryItem) {
  struct Case {
    int32_t Start;
    int32_t End;
    const char* Expected;
  };
  // Items [2,10] and [12,20], the second active.
  for (const Case& c : {
           Case{4, 6, "[2,4][12,20][6,10]"},  // the middle of an item: two items, the new part active
           Case{0, 11, "[12,20]"},            // a whole item goes
           Case{8, 14, "[2,8][14,20]"},       // the ends of both are cut back
           Case{12, 20, "[2,10]"},            // the active item goes; the other becomes active
           Case{10, 12, "[2,10][12,20]"},     // touching bounds only: nothing changes
           Case{0, 30, "[0,0]"},              // the last item stays, as a caret where the range began
       }) {
    SCOPED_TRACE(std::to_string(c.Start) + "-" + std::to_string(c.End));
    Selection().ClearMultiSelection();
    Selection().SetInterval(2, 10);
    AddItem(12, 20);
    ASSERT_EQ(Items(), "[2,10][12,20]");
    Selection().Unselect(c.Start, c.End);
    EXPECT_EQ(Items(), c.Expected);
  }
}

TEST_F(TdxSelectionTest, MovingTheActiveItemAbsorbsOthers) {
  Selection().SetInterval(2, 4);
  AddItem(6, 8);
  AddItem(10, 12);
  EXPECT_TRUE(Selection().IsMultiSelection());
  EXPECT_EQ(Selection().SelectionGeneration(), 2);
  Selection().SetEnd(7);  // inside [6,8]: that item goes
  EXPECT_EQ(Items(), "[2,4][10,7]");
  EXPECT_EQ(Selection().NormalizedStart(), 7);
  EXPECT_EQ(Selection().Length(), 3);
  Selection().SetStart(0);  // [0,7] now holds [2,4]
  EXPECT_EQ(Items(), "[0,7]");
  EXPECT_FALSE(Selection().IsMultiSelection());
}

TEST_F(TdxSelectionTest, ItemsFollowTheTextAndUndo) {
  Selection().SetInterval(6, 10);  // "beta"
  AddItem(11, 16);                 // "gamma"
  Table().InsertText(0, u"12");
  EXPECT_EQ(Items(), "[8,12][13,18]");
  const TdxSelectionRangeCollection sorted = Selection().GetSortedSelectionCollection();
  ASSERT_EQ(sorted.size(), 2u);
  EXPECT_EQ(sorted[0].Start, 8);
  EXPECT_EQ(sorted[1].End(), 18);
  Table().DeleteContent(8, 5);  // "beta " goes; the emptied item is dropped at the end of the edit
  EXPECT_EQ(Items(), "[8,13]");
  Model.Undo();  // the text comes back and the selection of before the edit with it
  EXPECT_EQ(Items(), "[13,18]");
  EXPECT_EQ(PlainText(Table()), "12alpha beta gamma delta\r");
}

TEST_F(TdxSelectionTest, ChangedIsRaisedOncePerUpdate) {
  int32_t raised = 0;
  Selection().Changed.Subscribe([&](TdxSimpleSelection*) { ++raised; });
  Selection().SetStart(3);
  EXPECT_EQ(raised, 1);
  Selection().SetStart(3);  // no move, no event
  EXPECT_EQ(raised, 1);
  Selection().BeginUpdate();
  Selection().SetStart(4);
  Selection().SetEnd(9);
  AddItem(12, 14);
  EXPECT_EQ(raised, 1);
  Selection().EndUpdate();
  EXPECT_EQ(raised, 2);
}

TEST_F(TdxSelectionTest, ItemParagraphsAndWordExpansion) {
  Table().InsertParagraph(5);  // "alpha" | " beta gamma delta"
  TdxSelectionItem& item = *Selection().ActiveSelection();
  item.SetStart(0);
  item.SetEnd(6);  // right after the paragraph mark
  EXPECT_EQ(item.GetStartParagraphIndex(), 0);
  EXPECT_EQ(item.GetEndParagraphIndex(), 0);
  item.SetEnd(7);
  EXPECT_EQ(item.GetEndParagraphIndex(), 1);
  EXPECT_EQ(Selection().GetSelectedParagraphs().size(), 2u);

  item.SetStart(9);  // inside "beta" (7..11)
  item.SetEnd(9);
  EXPECT_EQ(item.CalculateStartPosition(true).LogPosition(), 7);
  EXPECT_EQ(item.CalculateStartPosition(false).LogPosition(), 9);
  EXPECT_GT(item.CalculateEndPosition(true).LogPosition(), 9);
  item.SetStart(7);  // at the start of the word: nothing to expand back to
  item.SetEnd(7);
  EXPECT_EQ(item.CalculateStartPosition(true).LogPosition(), 7);
}

TEST_F(TdxSelectionTest, ItemIndexOutsideTheListIsRefused) {
  EXPECT_THROW_MESSAGE(Selection().Items(1), platform::OutOfRangeException, u"List index out of bounds (1)");
  EXPECT_THROW(Selection().Delete(-1), platform::OutOfRangeException);
  EXPECT_EQ(Selection().ItemCount(), 1);
}

TEST(TdxEmptySelection, StaysAtZeroWhateverIsEdited) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"some text");
  TdxEmptySelection selection(&table);
  selection.SetStart(4);
  selection.SetEnd(6);
  selection.OnRunInserted(&table, 0, 0, 3, 0);
  EXPECT_EQ(selection.Start(), 0);
  EXPECT_EQ(selection.End(), 0);
  EXPECT_EQ(selection.Length(), 0);
}

}  // namespace
