#include <gtest/gtest.h>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetFindAndReplace.h"

namespace {

using TRange = TdxSpreadSheetFindAndReplaceOptions::TRange;
using TSearchMode = TdxSpreadSheetFindAndReplaceOptions::TSearchMode;

class TFindAndReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    Book.OptionsBehavior().SetHistory(true);
    // A new workbook holds one sheet.
    ASSERT_EQ(Book.SheetCount(), 1);
    Book.GetSheet(0)->SetCaption(u"Data");
  }
  TdxSpreadSheetTableView& Sheet(int32_t AIndex = 0) {
    return *static_cast<TdxSpreadSheetTableView*>(Book.GetSheet(AIndex));
  }
  void Put(int32_t ARow, int32_t AColumn, const String& AText, int32_t ASheet = 0) {
    Sheet(ASheet).CreateCell(ARow, AColumn)->SetText(AText);
  }
  String Text(int32_t ARow, int32_t AColumn) { return Sheet().GetCell(ARow, AColumn)->AsString(); }
  void Focus(int32_t ARow, int32_t AColumn) {
    Book.ActiveSheetAsTable()->Selection().SetFocused(ARow, AColumn);
  }
  TdxSpreadSheetTableViewSelection& Selection() { return Book.ActiveSheetAsTable()->Selection(); }

  TdxSpreadSheet Book;
  TdxSpreadSheetFindAndReplaceEngine Engine{Book};
};

TEST_F(TFindAndReplaceTest, ReplacingInsideACellCountsEveryOccurrence) {
  struct Case {
    const char16_t* Text;
    const char16_t* What;
    const char16_t* With;
    const char16_t* Result;
    int32_t Count;
  };
  for (const Case& c : {Case{u"aaa", u"a", u"b", u"bbb", 3}, Case{u"aaa", u"a", u"aa", u"aaaaaa", 3},
                        Case{u"xAyA", u"a", u"-", u"x-y-", 2}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    Put(0, 0, c.Text);
    Focus(0, 0);
    Engine.Options.WhatFind = c.What;
    Engine.Options.WithReplace = c.With;
    ASSERT_TRUE(Engine.Replace());
    EXPECT_EQ(Text(0, 0), c.Result);
    EXPECT_EQ(Engine.ReplacementCount(), c.Count);
  }
}

TEST_F(TFindAndReplaceTest, ReplaceIsOneUndoStepAndRefusesANonMatchingCell) {
  Put(0, 0, u"abc");
  Put(1, 0, u"zzz");
  Focus(1, 0);
  Engine.Options.WhatFind = u"b";
  Engine.Options.WithReplace = u"X";
  EXPECT_FALSE(Engine.Replace());
  Focus(0, 0);
  const int32_t undoCount = Book.History().UndoActionCount();
  ASSERT_TRUE(Engine.Replace());
  EXPECT_EQ(Text(0, 0), u"aXc");
  EXPECT_EQ(Book.History().UndoActionCount(), undoCount + 1);
  Book.History().Undo(1);
  EXPECT_EQ(Text(0, 0), u"abc");
}

TEST_F(TFindAndReplaceTest, FindNextWrapsAroundToA1) {
  Put(0, 0, u"needle");
  Put(4, 3, u"hay");
  for (TSearchMode mode : {TSearchMode::ByRows, TSearchMode::ByColumns}) {
    Focus(5, 5);
    Engine.Options.WhatFind = u"NEED";
    Engine.Options.SearchMode = mode;
    ASSERT_TRUE(Engine.FindNext());
    EXPECT_EQ(Selection().FocusedRow(), 0);
    EXPECT_EQ(Selection().FocusedColumn(), 0);
  }
  Engine.Options.MatchCase = true;
  EXPECT_FALSE(Engine.FindNext());
}

TEST_F(TFindAndReplaceTest, SearchOrderFollowsTheMode) {
  Put(0, 2, u"x1");  // C1
  Put(1, 0, u"x2");  // A2
  Focus(0, 0);
  Engine.Options.WhatFind = u"x";
  ASSERT_TRUE(Engine.FindNext());
  EXPECT_EQ(Selection().FocusedColumn(), 2);  // by rows: C1 before A2
  Focus(0, 0);
  Engine.Options.SearchMode = TSearchMode::ByColumns;
  ASSERT_TRUE(Engine.FindNext());
  EXPECT_EQ(Selection().FocusedRow(), 1);  // by columns: A2 before C1
}

TEST_F(TFindAndReplaceTest, TheWholeWorkbookPassesOverHiddenSheets) {
  Book.AddSheet(u"Hidden");
  Book.AddSheet(u"Third");
  Put(2, 2, u"target", 1);
  Put(3, 3, u"target", 2);
  Sheet(1).SetVisible(false);
  Book.SetActiveSheetIndex(0);
  Engine.Options.WhatFind = u"target";
  Engine.Options.Range = TRange::Spreadsheet;
  ASSERT_TRUE(Engine.FindNext());
  EXPECT_EQ(Book.ActiveSheetIndex(), 2);
  EXPECT_EQ(Selection().FocusedRow(), 3);

  // Find All lists hidden sheets too.
  const auto found = Engine.FindAll();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Sheet, &Sheet(1));
  EXPECT_EQ(found[1].Sheet, &Sheet(2));

  // With only hidden sheets besides it, the active sheet is searched again from its start.
  Sheet(2).CreateCell(3, 3)->SetText(u"none");
  Put(0, 1, u"target", 0);
  Book.SetActiveSheetIndex(0);
  Sheet(2).SetVisible(false);
  Focus(5, 5);
  ASSERT_TRUE(Engine.FindNext());
  EXPECT_EQ(Book.ActiveSheetIndex(), 0);
  EXPECT_EQ(Selection().FocusedColumn(), 1);
}

TEST_F(TFindAndReplaceTest, EntireCellMatchingAndAnEmptyText) {
  Put(0, 0, u"ab");
  Put(1, 0, u"ab");
  Put(2, 0, u"abc");
  Engine.Options.WhatFind = String();
  EXPECT_TRUE(Engine.FindAll().empty());
  Engine.Options.WhatFind = u"ab";
  Engine.Options.WithReplace = u"Z";
  Engine.Options.MatchEntireCell = true;
  EXPECT_EQ(Engine.ReplaceAll(), 2);
  EXPECT_EQ(Text(0, 0), u"Z");
  EXPECT_EQ(Text(2, 0), u"abc");
  // An empty text with entire-cell matching finds the cells without text.
  Sheet().CreateCell(5, 5);
  Engine.Options.WhatFind = String();
  const auto found = Engine.FindAll();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].RowIndex, 5);
}

TEST_F(TFindAndReplaceTest, ProtectedSheetsStopReplacingOrAreSkipped) {
  Book.AddSheet(u"Open");
  Put(0, 0, u"a", 0);
  Put(0, 0, u"a", 1);
  Sheet(0).OptionsProtection().SetProtected(true);
  Book.SetActiveSheetIndex(0);
  Focus(0, 0);
  Engine.Options.WhatFind = u"a";
  Engine.Options.WithReplace = u"b";
  EXPECT_THROW(Engine.Replace(), EdxSpreadSheetError);
  EXPECT_THROW(Engine.ReplaceAll(), EdxSpreadSheetError);
  Engine.Options.Range = TRange::Spreadsheet;
  EXPECT_EQ(Engine.ReplaceAll(), 1);
  EXPECT_EQ(Sheet(0).GetCell(0, 0)->AsString(), u"a");
  EXPECT_EQ(Sheet(1).GetCell(0, 0)->AsString(), u"b");
}

TEST_F(TFindAndReplaceTest, AResultLineNamesItsCellAndDefinedName) {
  Put(1, 1, u"x");
  for (const char16_t* reference : {u"=Data!$B$2", u"='Data'!$B$2"}) {
    SCOPED_TRACE(platform::ToUtf8(reference));
    Book.DefinedNames().Add(u"Total", reference);
    Engine.Options.WhatFind = u"x";
    const auto found = Engine.FindAll();
    ASSERT_EQ(found.size(), 1u);
    const std::vector<String> fields = Engine.ResultFields(found[0]);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], u"Data");
    EXPECT_EQ(fields[1], u"Total");
    EXPECT_EQ(fields[2], u"$B$2");
    EXPECT_EQ(fields[3], u"x");
    EXPECT_EQ(fields[4], String());
    Book.DefinedNames().Clear();
  }
}

}  // namespace
