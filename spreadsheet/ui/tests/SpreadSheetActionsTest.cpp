#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

namespace {

class TActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Book.OptionsBehavior().SetHistory(true);
    ASSERT_EQ(Book.SheetCount(), 1);  // a new workbook holds Sheet1
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  void Select(const TRect& AArea, int32_t AFocusColumn = -1, int32_t AFocusRow = -1) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AFocusColumn, AFocusRow);
  }
  String Text(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Sheet().GetCell(ARow, AColumn);
    return cell != nullptr ? cell->AsString() : String();
  }
  void Put(int32_t ARow, int32_t AColumn, const String& AText) {
    Sheet().CreateCell(ARow, AColumn)->SetText(AText);
  }
  bool EnabledFor(TdxBasicAction& AAction) {
    AAction.Update(&Target);
    return AAction.Enabled();
  }

  TdxSpreadSheet Book;
  TdxSpreadSheetActionTarget Target{Book};
};

TEST_F(TActionsTest, WithoutAControlEveryActionIsEnabledAndUnchecked) {
  TdxActionList list;
  list.Add<TdxSpreadSheetCopySelection>();
  list.Add<TdxSpreadSheetDeleteRows>();
  list.Add<TdxSpreadSheetZoomIn>();
  list.Add<TdxSpreadSheetGroupRows>();
  for (const auto& action : list.Actions()) {
    action->SetEnabled(false);
    action->SetChecked(true);
  }
  list.UpdateActions(nullptr);
  for (const auto& action : list.Actions()) {
    EXPECT_TRUE(action->Enabled());
    EXPECT_FALSE(action->Checked());
  }
}

TEST_F(TActionsTest, InsertRowsAtTheFocusedRowAndDeleteTheAreaRows) {
  // B3:D5 with C4 focused: three rows go in at row 4, not at row 3.
  Put(2, 1, u"row3");
  Put(3, 2, u"row4");
  Put(5, 1, u"row6");
  Select({1, 2, 3, 4}, 2, 3);
  TdxSpreadSheetInsertRows insert;
  ASSERT_TRUE(insert.Execute(&Target));
  EXPECT_EQ(Text(2, 1), u"row3");
  EXPECT_EQ(Text(6, 2), u"row4");
  EXPECT_EQ(Text(8, 1), u"row6");

  Select({1, 2, 3, 4}, 2, 3);
  TdxSpreadSheetDeleteRows remove;
  ASSERT_TRUE(remove.Execute(&Target));
  // Rows 3 to 5 went: what stood in row 6 (old row 4's text) is now row 3.
  EXPECT_EQ(Text(2, 1), String());
  EXPECT_EQ(Text(3, 2), u"row4");
  EXPECT_EQ(Text(5, 1), u"row6");
}

TEST_F(TActionsTest, InsertWithSeveralAreasRaisesAndChangesNothing) {
  Put(3, 0, u"x");
  Sheet().Selection().Clear();
  Sheet().Selection().Add({0, 0, 0, 0});
  Sheet().Selection().Add({2, 2, 2, 2}, {TShiftStateItem::ssCtrl});
  TdxSpreadSheetInsertRows insert;
  EXPECT_THROW(insert.Execute(&Target), EdxSpreadSheetError);
  EXPECT_EQ(Text(3, 0), u"x");
}

TEST_F(TActionsTest, ZoomStepsByTenWithinItsLimits) {
  TdxSpreadSheetZoomOut zoomOut;
  TdxSpreadSheetZoomIn zoomIn;
  struct Case {
    int32_t From;
    TdxBasicAction* Action;
    int32_t To;
  };
  for (const Case& c :
       {Case{50, &zoomOut, 45}, Case{100, &zoomOut, 90}, Case{45, &zoomIn, 55}, Case{395, &zoomIn, 400}}) {
    SCOPED_TRACE(c.From);
    Sheet().Options().SetZoomFactor(c.From);
    ASSERT_TRUE(c.Action->Execute(&Target));
    EXPECT_EQ(Sheet().Options().ZoomFactor(), c.To);
  }
  Sheet().Options().SetZoomFactor(45);
  EXPECT_FALSE(EnabledFor(zoomOut));
  EXPECT_TRUE(EnabledFor(zoomIn));
  Sheet().Options().SetZoomFactor(400);
  EXPECT_FALSE(EnabledFor(zoomIn));
  TdxSpreadSheetZoomDefault zoomDefault;
  zoomDefault.Execute(&Target);
  EXPECT_EQ(Sheet().Options().ZoomFactor(), 100);
  EXPECT_EQ(Book.History().UndoActionCount(), 0);  // zooming is no edit
}

TEST_F(TActionsTest, FreezePanesKeepsTheRowsAboveAndColumnsLeftAndUndoes) {
  Select({2, 4, 2, 4}, 2, 4);  // C5
  TdxSpreadSheetUnfreezePanes unfreeze;
  EXPECT_FALSE(EnabledFor(unfreeze));
  TdxSpreadSheetFreezePanes freeze;
  ASSERT_TRUE(freeze.Execute(&Target));
  EXPECT_EQ(Sheet().FrozenRow(), 3);     // rows 1 to 4
  EXPECT_EQ(Sheet().FrozenColumn(), 1);  // columns A and B
  EXPECT_TRUE(EnabledFor(unfreeze));
  Book.History().Undo(1);
  EXPECT_EQ(Sheet().FrozenRow(), -1);
  EXPECT_EQ(Sheet().FrozenColumn(), -1);
}

TEST_F(TActionsTest, WithoutEditingRightsEditCommandsAreOffAndViewCommandsOn) {
  Book.AddSheet(u"Sheet2");
  Select({1, 1, 2, 2});
  Book.OptionsBehavior().Editing = false;
  TdxSpreadSheetDeleteRows deleteRows;
  TdxSpreadSheetDeleteColumns deleteColumns;
  TdxSpreadSheetDeleteSheet deleteSheet;
  TdxSpreadSheetHideSheet hideSheet;
  TdxSpreadSheetGroupRows groupRows;
  TdxSpreadSheetUngroupColumns ungroupColumns;
  TdxSpreadSheetInsertRows insertRows;
  TdxSpreadSheetUndo undo;
  for (TdxBasicAction* action :
       std::initializer_list<TdxBasicAction*>{&deleteRows, &deleteColumns, &deleteSheet, &hideSheet,
                                              &groupRows, &ungroupColumns, &insertRows, &undo}) {
    SCOPED_TRACE(platform::ToUtf8(action->Caption()));
    EXPECT_FALSE(EnabledFor(*action));
  }
  TdxSpreadSheetZoomIn zoomIn;
  TdxSpreadSheetFreezePanes freeze;
  TdxSpreadSheetCopySelection copy;
  for (TdxBasicAction* action : std::initializer_list<TdxBasicAction*>{&zoomIn, &freeze, &copy}) {
    SCOPED_TRACE(platform::ToUtf8(action->Caption()));
    EXPECT_TRUE(EnabledFor(*action));
  }
}

TEST_F(TActionsTest, ALockedCellOnAProtectedSheetDisablesClearingAndSorting) {
  for (int32_t row = 0; row < 3; ++row) Sheet().CreateCell(row, 0)->Style().SetLocked(false);
  Sheet().CreateCell(0, 1);  // locked, as every cell starts
  Sheet().OptionsProtection().SetAllowFormatCells(true);
  Sheet().OptionsProtection().SetAllowSort(true);
  Sheet().OptionsProtection().SetProtected(true);
  TdxSpreadSheetClearAll clearAll;
  TdxSpreadSheetClearFormats clearFormats;
  TdxSpreadSheetSortAscending sort;
  TdxSpreadSheetGroupRows group;
  Select({0, 0, 1, 2});
  for (TdxBasicAction* action : std::initializer_list<TdxBasicAction*>{&clearAll, &clearFormats, &sort})
    EXPECT_FALSE(EnabledFor(*action));
  Select({0, 0, 0, 2});
  EXPECT_TRUE(EnabledFor(clearAll));
  EXPECT_TRUE(EnabledFor(clearFormats));
  // Grouping is refused on any protected sheet, whatever it allows.
  EXPECT_FALSE(EnabledFor(group));
}

TEST_F(TActionsTest, SheetVisibilityFollowsTheVisibleSheets) {
  TdxSpreadSheetDeleteSheet deleteSheet;
  TdxSpreadSheetHideSheet hideSheet;
  TdxSpreadSheetUnhideSheet unhideSheet;
  EXPECT_FALSE(EnabledFor(deleteSheet));
  EXPECT_FALSE(EnabledFor(hideSheet));
  EXPECT_FALSE(EnabledFor(unhideSheet));

  Book.AddSheet(u"Sheet2");
  Book.AddSheet(u"Sheet3");
  Book.SetActiveSheetIndex(2);
  ASSERT_TRUE(hideSheet.Execute(&Target));
  EXPECT_EQ(Book.ActiveSheetIndex(), 1);  // the last hidden: the one before takes over
  EXPECT_TRUE(EnabledFor(unhideSheet));
  Book.GetSheet(2)->SetVisible(true);
  Book.SetActiveSheetIndex(0);
  ASSERT_TRUE(hideSheet.Execute(&Target));
  EXPECT_EQ(Book.ActiveSheetIndex(), 1);  // the first hidden: the second takes over

  Book.OptionsProtection().SetAllowChangeStructure(false);
  Book.OptionsProtection().SetProtected(true);
  TdxSpreadSheetInsertSheet insertSheet;
  for (TdxBasicAction* action :
       std::initializer_list<TdxBasicAction*>{&insertSheet, &deleteSheet, &hideSheet, &unhideSheet})
    EXPECT_FALSE(EnabledFor(*action));
}

TEST_F(TActionsTest, InsertSheetStandsBeforeTheActiveSheet) {
  Book.AddSheet(u"Sheet2");
  Book.SetActiveSheetIndex(1);
  TdxSpreadSheetInsertSheet insertSheet;
  ASSERT_TRUE(insertSheet.Execute(&Target));
  ASSERT_EQ(Book.SheetCount(), 3);
  EXPECT_EQ(Book.GetSheet(0)->Caption(), u"Sheet1");
  EXPECT_EQ(Book.GetSheet(2)->Caption(), u"Sheet2");
}

TEST_F(TActionsTest, UnhideRowsShowsOnlyTheRowsInTheSelection) {
  for (int32_t row : {1, 3, 8}) Sheet().Rows().CreateItem(row)->SetVisible(false);
  Select({0, 0, 0, 5});
  TdxSpreadSheetUnhideRows unhide;
  ASSERT_TRUE(unhide.Execute(&Target));
  EXPECT_TRUE(Sheet().Rows().Items(1)->Visible());
  EXPECT_TRUE(Sheet().Rows().Items(3)->Visible());
  EXPECT_FALSE(Sheet().Rows().Items(8)->Visible());

  Select({0, 4, 0, 6});
  TdxSpreadSheetHideRows hide;
  ASSERT_TRUE(hide.Execute(&Target));
  for (int32_t row : {4, 5, 6}) EXPECT_FALSE(Sheet().Rows().IsItemVisible(row));
  Book.History().Undo(1);
  for (int32_t row : {4, 5, 6}) EXPECT_TRUE(Sheet().Rows().IsItemVisible(row));
}

TEST_F(TActionsTest, ClearingKeepsWhatEachCommandLeaves) {
  auto fill = [this](int32_t ARow) {
    Put(ARow, 0, u"v");
    Sheet().GetCell(ARow, 0)->Style().Brush().SetBackgroundColor(0x0000FF);
  };
  fill(0);
  fill(1);
  Select({0, 0, 0, 0});
  TdxSpreadSheetClearContents clearContents;
  ASSERT_TRUE(clearContents.Execute(&Target));
  EXPECT_EQ(Text(0, 0), String());
  ASSERT_NE(Sheet().GetCell(0, 0), nullptr);
  EXPECT_EQ(Sheet().GetCell(0, 0)->Style().Brush().BackgroundColor(), static_cast<TColor>(0x0000FF));

  Select({0, 1, 0, 1});
  TdxSpreadSheetClearAll clearAll;
  ASSERT_TRUE(clearAll.Execute(&Target));
  TdxSpreadSheetCell* cell = Sheet().GetCell(1, 0);
  EXPECT_TRUE(cell == nullptr ||
              (cell->IsEmpty() && cell->StyleHandle() == Book.DefaultCellStyle().Handle()));
}

TEST_F(TActionsTest, ClearFormatsGivesEveryCellOfTheAreaTheDefaultStyle) {
  Put(1, 1, u"a");
  Sheet().GetCell(1, 1)->Style().Brush().SetBackgroundColor(0x00FF00);
  Sheet().CreateCell(2, 2)->Style().Brush().SetBackgroundColor(0x00FF00);
  Select({1, 1, 2, 2});  // B2:C3
  const int32_t undoCount = Book.History().UndoActionCount();
  TdxSpreadSheetClearFormats clearFormats;
  ASSERT_TRUE(clearFormats.Execute(&Target));
  for (int32_t row : {1, 2}) {
    for (int32_t column : {1, 2}) {
      TdxSpreadSheetCell* cell = Sheet().GetCell(row, column);
      if (cell != nullptr) {
        EXPECT_EQ(cell->StyleHandle(), Book.DefaultCellStyle().Handle());
      }
    }
  }
  EXPECT_EQ(Text(1, 1), u"a");
  EXPECT_EQ(Book.History().UndoActionCount(), undoCount + 1);  // one undo step
}

TEST_F(TActionsTest, SortOrdersTheAreaRowsByItsFirstColumn) {
  const char16_t* keys[] = {u"d", u"b", u"c", u"a"};
  for (int32_t i = 0; i < 4; ++i) {
    Put(1 + i, 1, keys[i]);
    Put(1 + i, 2, String(keys[i]) + u"2");
    Put(1 + i, 0, u"out");
  }
  Put(0, 1, u"head");
  Select({1, 1, 3, 4});  // B2:D5
  TdxSpreadSheetSortAscending sort;
  ASSERT_TRUE(sort.Execute(&Target));
  const char16_t* sorted[] = {u"a", u"b", u"c", u"d"};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(1 + i, 1), sorted[i]);
    EXPECT_EQ(Text(1 + i, 2), String(sorted[i]) + u"2");
    EXPECT_EQ(Text(1 + i, 0), u"out");
  }
  EXPECT_EQ(Text(0, 1), u"head");
}

TEST_F(TActionsTest, GroupAndUngroupTheAreaRows) {
  Select({0, 2, 0, 5});
  TdxSpreadSheetGroupRows group;
  ASSERT_TRUE(group.Execute(&Target));
  ASSERT_EQ(Sheet().Rows().Groups().Count(), 1);
  EXPECT_EQ(Sheet().Rows().Groups().Items(0)->StartIndex(), 2);
  EXPECT_EQ(Sheet().Rows().Groups().Items(0)->FinishIndex(), 5);
  EXPECT_EQ(Sheet().Columns().Groups().Count(), 0);
  TdxSpreadSheetUngroupRows ungroup;
  ASSERT_TRUE(ungroup.Execute(&Target));
  EXPECT_EQ(Sheet().Rows().Groups().Count(), 0);
}

TEST_F(TActionsTest, UndoIsOffAfterNewAndRedoFollowsTheHistory) {
  TdxSpreadSheetUndo undo;
  TdxSpreadSheetRedo redo;
  TdxSpreadSheetNewDocument newDocument;
  Select({0, 0, 0, 0});
  Put(0, 0, u"x");
  Select({0, 0, 0, 0});
  TdxSpreadSheetClearAll().Execute(&Target);
  EXPECT_TRUE(EnabledFor(undo));
  ASSERT_TRUE(undo.Execute(&Target));
  EXPECT_EQ(Text(0, 0), u"x");
  EXPECT_TRUE(EnabledFor(redo));
  ASSERT_TRUE(newDocument.Execute(&Target));
  EXPECT_EQ(Book.SheetCount(), 1);
  EXPECT_FALSE(EnabledFor(undo));
  EXPECT_FALSE(EnabledFor(redo));
}

TEST_F(TActionsTest, TheProgramsHandlerReplacesTheCommand) {
  TdxSpreadSheetNewDocument newDocument;
  int32_t runs = 0;
  newDocument.OnExecute = [&](TdxBasicAction&) { ++runs; };
  Book.AddSheet(u"Sheet2");
  ASSERT_TRUE(newDocument.Execute(&Target));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Book.SheetCount(), 2);
}

TEST_F(TActionsTest, AShortcutNeedsTheFocusedControl) {
  class TUnfocused : public TdxSpreadSheetActionTarget {
   public:
    using TdxSpreadSheetActionTarget::TdxSpreadSheetActionTarget;
    bool Focused() const override { return false; }
  };
  TUnfocused unfocused(Book);
  TdxSpreadSheetZoomDefault zoom;
  Sheet().Options().SetZoomFactor(200);
  EXPECT_FALSE(zoom.ExecuteFromShortCut(&unfocused));
  EXPECT_EQ(Sheet().Options().ZoomFactor(), 200);
  EXPECT_TRUE(zoom.ExecuteFromShortCut(&Target));
  EXPECT_EQ(Sheet().Options().ZoomFactor(), 100);
}

TEST_F(TActionsTest, AnActionLetsGoOfADestroyedControl) {
  TdxSpreadSheetZoomIn zoom;
  {
    TdxSpreadSheetActionTarget target(Book);
    zoom.Update(&target);
    EXPECT_EQ(zoom.Control(), &target);
  }
  EXPECT_EQ(zoom.Control(), nullptr);
  zoom.Update(nullptr);
  EXPECT_TRUE(zoom.Enabled());
}

TEST_F(TActionsTest, CaptionsAreRussianAtLocale1049) {
  TdxSpreadSheetCopySelection copy;
  TdxSpreadSheetUngroupRows ungroup;
  TdxSpreadSheetFindAndReplace find;
  {
    const TdxLocaleScope russian(platform::TextTable::RussianLocale);
    EXPECT_EQ(copy.Hint(), u"Копировать выделенное в буфер обмена");
    EXPECT_EQ(ungroup.Caption(), u"Разгруппировать строки");
    EXPECT_EQ(find.Caption(), u"Найти и заменить");
  }
  EXPECT_EQ(find.Caption(), u"Find && Replace");
}

// Rows move whole while a merged range stays where it is: a sort whose area meets merged cells is
// refused with the reason, and nothing moves.
TEST_F(TActionsTest, ASortOverMergedCellsIsRefusedAndMovesNothing) {
  const char16_t* keys[] = {u"c", u"a", u"b"};
  for (int32_t i = 0; i < 3; ++i) Put(1 + i, 0, keys[i]);
  Sheet().MergedCells().Add(TRect{0, 2, 1, 2});  // A3:B3, inside the area
  Select({0, 1, 1, 3});                          // A2:B4
  TdxSpreadSheetSortAscending sort;
  try {
    sort.Execute(&Target);
    ADD_FAILURE() << "the sort went on";
  } catch (const EdxSpreadSheetError& AError) {
    EXPECT_EQ(AError.Message(), platform::GetResourceString(sdxSpreadSheetSortMergedCells));
  }
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Text(1 + i, 0), keys[i]);
  // Without the merged range the same area sorts.
  Sheet().MergedCells().Clear();
  ASSERT_TRUE(sort.Execute(&Target));
  EXPECT_EQ(Text(1, 0), u"a");
  EXPECT_EQ(Text(3, 0), u"c");
}

// A one-cell sort tells a header row from a row of values by what its cells hold against the
// values under them, and by its look: names over numbers, dates over day codes (a timesheet), a
// run of years over amounts with a total under them, a bold row of numbers all stay on top; a
// first row like the others is sorted with them. Where the row differs in kind in fewer columns
// than it agrees, the sort asks (and a cancel moves nothing).
TEST_F(TActionsTest, OneCellSortTellsAHeaderRowFromTheValues) {
  dxSpreadSheetFormulaEngineInitialize();
  enum class THead { Texts, Dates, Years, Numbers, BoldNumbers, TextsAndOneDate };
  struct TCase {
    const char* Name;
    THead Head;
    bool Codes;      // the values are text codes ("Я", "В") rather than amounts
    bool Total;      // a SUM row under the values
    int32_t Answer;  // to the question, if one is asked: 0 a header, 1 a row of values, -1 cancel
    bool Asked;
    bool Kept;  // the first row stays on top
  };
  const TCase cases[] = {
      {"names over amounts", THead::Texts, false, false, 0, false, true},
      {"dates over day codes", THead::Dates, true, false, 0, false, true},
      {"years over amounts and a total", THead::Years, false, true, 0, false, true},
      {"numbers over numbers", THead::Numbers, false, false, 0, false, false},
      {"a bold row of numbers", THead::BoldNumbers, false, false, 0, false, true},
      {"two texts and a date over texts and amounts: asked, a header", THead::TextsAndOneDate, false, false,
       0, true, true},
      {"asked, a row of values", THead::TextsAndOneDate, false, false, 1, true, false},
      {"asked, cancelled: nothing moves", THead::TextsAndOneDate, false, false, -1, true, true},
  };
  struct TAskingTarget : TdxSpreadSheetActionTarget {
    using TdxSpreadSheetActionTarget::TdxSpreadSheetActionTarget;
    int32_t Choose(const String&, const String& AText, const std::vector<String>&) override {
      Asked.push_back(AText);
      return Answer;
    }
    std::vector<String> Asked;
    int32_t Answer = 0;
  };
  const char16_t* const codes[] = {u"Я", u"В", u"Б", u"О"};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Sheet().ClearCells(TRect{0, 0, 8, 20});
    // Row 1: the head; rows 2 to 5: a name in A and three values in B:D, the first row's B the
    // largest so that a sort moves it down; row 6: a total.
    Put(0, 0, u"ФИО");
    for (int32_t column = 1; column <= 3; ++column) {
      TdxSpreadSheetCell* cell = Sheet().CreateCell(0, column);
      switch (test.Head) {
        case THead::Texts:
          cell->SetAsString(u"Месяц " + platform::IntToStr(column));
          break;
        case THead::Dates:
          cell->SetAsDateTime(46388 + column);  // 01.01.2027 ...
          cell->Style().DataFormat().SetFormatCodeID(14);
          break;
        case THead::Years:
          cell->SetAsFloat(2023 + column);
          break;
        case THead::Numbers:
        case THead::BoldNumbers:
          cell->SetAsFloat(900 + column);
          if (test.Head == THead::BoldNumbers) cell->Style().Font().SetStyle({TFontStyle::fsBold});
          break;
        case THead::TextsAndOneDate:
          if (column == 3) {
            cell->SetAsDateTime(46389);
            cell->Style().DataFormat().SetFormatCodeID(14);
          } else {
            cell->SetAsString(u"Поле " + platform::IntToStr(column));
          }
          break;
      }
    }
    for (int32_t i = 0; i < 4; ++i) {
      Put(1 + i, 0, u"p" + platform::IntToStr(i));
      for (int32_t column = 1; column <= 3; ++column) {
        TdxSpreadSheetCell* cell = Sheet().CreateCell(1 + i, column);
        if (test.Codes || (test.Head == THead::TextsAndOneDate && column < 3))
          cell->SetAsString(codes[(i + column) % 4]);
        else
          cell->SetAsFloat((i * 7 + column * 3) % 10);
      }
    }
    if (test.Total) {
      Put(5, 0, u"Итого");
      for (const char16_t* column : {u"B", u"C", u"D"})
        Sheet()
            .CreateCell(5, column[0] - u'A')
            ->SetText(u"=SUM(" + String(column) + u"2:" + String(column) + u"5)", true);
    }
    Book.History().Clear();
    TAskingTarget target{Book};
    target.Answer = test.Answer;
    Select({1, 2, 1, 2}, 1, 2);
    TdxSpreadSheetSortAscending up;
    ASSERT_TRUE(up.Execute(&target));
    EXPECT_EQ(target.Asked.size(), test.Asked ? 1u : 0u);
    EXPECT_EQ(Text(0, 0) == u"ФИО", test.Kept);
    EXPECT_EQ(Book.History().UndoActionCount(), test.Answer < 0 ? 0 : 1);
    if (test.Total) {
      EXPECT_EQ(Text(5, 0), u"Итого");
      EXPECT_EQ(Sheet().GetCell(5, 1)->AsFormula()->AsText(), u"=SUM(B2:B5)");
    }
  }
}

// A table as a household budget has it: a title merged across A1:D1, the column names in row 2,
// six rows of items (a plan, a fact and their difference by formula) and a "Всего" row of SUMs.
class TSortTableTest : public TActionsTest {
 protected:
  void SetUp() override {
    TActionsTest::SetUp();
    dxSpreadSheetFormulaEngineInitialize();
    Put(0, 0, u"Бюджет");
    Sheet().MergedCells().Add(TRect{0, 0, 3, 0});
    const char16_t* names[] = {u"Статья", u"План", u"Факт", u"Разница"};
    for (int32_t column = 0; column < 4; ++column) Put(1, column, names[column]);
    for (int32_t i = 0; i < 6; ++i) {
      const String row = platform::IntToStr(3 + i);
      Put(2 + i, 0, Items[i]);
      Sheet().CreateCell(2 + i, 1)->SetAsFloat(Plans[i]);
      Sheet().CreateCell(2 + i, 2)->SetAsFloat(Plans[i] + 10 * i);
      Sheet().CreateCell(2 + i, 3)->SetText(u"=C" + row + u"-B" + row, true);
    }
    Put(8, 0, u"Всего");
    for (const char16_t* column : {u"B", u"C", u"D"})
      Sheet()
          .CreateCell(8, column[0] - u'A')
          ->SetText(u"=SUM(" + String(column) + u"3:" + String(column) + u"8)", true);
    Book.History().Clear();
  }
  double Value(int32_t ARow, int32_t AColumn) {
    return Sheet().GetCell(ARow, AColumn)->AsVariant().ToDouble();
  }
  String Formula(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Sheet().GetCell(ARow, AColumn);
    return cell != nullptr && cell->IsFormula() ? cell->AsFormula()->AsText() : String(u"<none>");
  }
  // The items of rows 3 to 8 as they stand, each with its plan and its difference.
  std::vector<String> ItemsInOrder() {
    std::vector<String> items;
    for (int32_t row = 2; row <= 7; ++row) items.push_back(Text(row, 0));
    return items;
  }
  // Every row kept whole, the title, the names and the totals row where they were, its SUMs
  // reading the six rows.
  void ExpectRowsWholeAndTotalsKept() {
    EXPECT_EQ(Text(0, 0), u"Бюджет");
    EXPECT_EQ(Text(1, 1), u"План");
    EXPECT_EQ(Text(8, 0), u"Всего");
    double plans = 0;
    for (int32_t row = 2; row <= 7; ++row) {
      SCOPED_TRACE(row);
      const size_t item =
          static_cast<size_t>(std::find_if(std::begin(Items), std::end(Items),
                                           [&](const char16_t* AName) { return Text(row, 0) == AName; }) -
                              std::begin(Items));
      ASSERT_LT(item, std::size(Items));
      EXPECT_EQ(Value(row, 1), Plans[item]);
      EXPECT_EQ(Value(row, 3), 10.0 * static_cast<double>(item));
      const String at = platform::IntToStr(row + 1);
      EXPECT_EQ(Formula(row, 3), u"=C" + at + u"-B" + at);
      plans += Plans[item];
    }
    EXPECT_EQ(Formula(8, 1), u"=SUM(B3:B8)");
    EXPECT_EQ(Value(8, 1), plans);
    EXPECT_EQ(Value(8, 3), 150.0);  // 0 + 10 + ... + 50
  }
  static constexpr const char16_t* Items[6] = {u"Аренда", u"Еда", u"Связь", u"Транспорт", u"Кино", u"Книги"};
  static constexpr double Plans[6] = {500, 300, 100, 250, 50, 120};
};

// From one cell, B6 active, the sort takes the rows of items by column B, the active cell's: the
// title, the names and the totals row stay, and the rows move whole. One undo puts them back.
TEST_F(TSortTableTest, OneCellSortsTheItemsByTheActiveColumnAndKeepsTheTotalsRow) {
  for (const bool ascending : {false, true}) {
    SCOPED_TRACE(ascending);
    Select({1, 5, 1, 5}, 1, 5);
    const std::vector<String> before = ItemsInOrder();
    TdxSpreadSheetSortAscending up;
    TdxSpreadSheetSortDescending down;
    ASSERT_TRUE(ascending ? up.Execute(&Target) : down.Execute(&Target));
    ExpectRowsWholeAndTotalsKept();
    for (int32_t row = 2; row < 7; ++row)
      EXPECT_TRUE(ascending ? Value(row, 1) <= Value(row + 1, 1) : Value(row, 1) >= Value(row + 1, 1)) << row;
    // The sorted rows are the selection; the active cell stays in column B.
    EXPECT_EQ(Sheet().Selection().Area(), (TRect{0, 2, 3, 7}));
    EXPECT_EQ(Sheet().Selection().FocusedColumn(), 1);
    ASSERT_EQ(Book.History().UndoActionCount(), 1);
    Book.History().Undo();
    EXPECT_EQ(ItemsInOrder(), before);
    Book.History().Clear();
  }
  // From a cell of column A the items sort by their names.
  Select({0, 4, 0, 4}, 0, 4);
  TdxSpreadSheetSortAscending up;
  ASSERT_TRUE(up.Execute(&Target));
  EXPECT_EQ(ItemsInOrder(),
            (std::vector<String>{u"Аренда", u"Еда", u"Кино", u"Книги", u"Связь", u"Транспорт"}));
  ExpectRowsWholeAndTotalsKept();
}

// One column selected inside the table asks whether the rows go whole or the column alone; a
// cancel changes nothing. A column with nothing beside it sorts without a question.
TEST_F(TSortTableTest, OneColumnOfATableAsksWhetherItsRowsGoWhole) {
  struct TChoosingTarget : TdxSpreadSheetActionTarget {
    using TdxSpreadSheetActionTarget::TdxSpreadSheetActionTarget;
    int32_t Choose(const String& ACaption, const String& AText,
                   const std::vector<String>& AChoices) override {
      Asked.push_back(ACaption + u"|" + AText + u"|" +
                      platform::IntToStr(static_cast<int64_t>(AChoices.size())));
      return Answer;
    }
    std::vector<String> Asked;
    int32_t Answer = 0;
  } target{Book};
  const std::vector<String> before = ItemsInOrder();
  TdxSpreadSheetSortDescending down;
  // Cancel.
  target.Answer = -1;
  Select({1, 2, 1, 7}, 1, 2);  // B3:B8
  ASSERT_TRUE(down.Execute(&target));
  ASSERT_EQ(target.Asked.size(), 1u);
  EXPECT_EQ(target.Asked[0], platform::GetResourceString(sdxSpreadSheetSortWarningCaption) + u"|" +
                                 platform::GetResourceString(sdxSpreadSheetSortWarningText) + u"|2");
  EXPECT_EQ(ItemsInOrder(), before);
  EXPECT_EQ(Book.History().UndoActionCount(), 0);
  // The whole rows, by the selected column.
  target.Answer = 0;
  ASSERT_TRUE(down.Execute(&target));
  ExpectRowsWholeAndTotalsKept();
  EXPECT_EQ(ItemsInOrder(),
            (std::vector<String>{u"Аренда", u"Еда", u"Транспорт", u"Книги", u"Связь", u"Кино"}));
  Book.History().Undo();
  EXPECT_EQ(ItemsInOrder(), before);
  // The selection alone: the plans move, nothing else does.
  target.Answer = 1;
  Select({1, 2, 1, 7}, 1, 2);
  ASSERT_TRUE(down.Execute(&target));
  EXPECT_EQ(ItemsInOrder(), before);
  for (int32_t row = 2; row < 7; ++row) EXPECT_GE(Value(row, 1), Value(row + 1, 1));
  EXPECT_EQ(Value(2, 1), 500.0);
  EXPECT_EQ(Value(7, 1), 50.0);
  EXPECT_EQ(target.Asked.size(), 3u);
  // A column apart from any table: no question.
  for (int32_t row = 0; row < 3; ++row) Sheet().CreateCell(20 + row, 8)->SetAsFloat(3 - row);
  Select({8, 20, 8, 22}, 8, 20);
  ASSERT_TRUE(down.Execute(&target));
  EXPECT_EQ(target.Asked.size(), 3u);
  TdxSpreadSheetSortAscending up;
  ASSERT_TRUE(up.Execute(&target));
  EXPECT_EQ(Value(20, 8), 1.0);
  EXPECT_EQ(Value(22, 8), 3.0);
}

// Under a list of payments (names in A, sums in B, C blank) stand the rows a user adds to sum it
// up. A one-cell sort from B4 orders the payments alone: every row that aggregates the rows above
// stays where it is, its formulas still reading all six payments; a row computed from the one
// above it is a payment like the others. One undo puts everything back.
TEST_F(TActionsTest, OneCellSortKeepsEverySummaryRowUnderTheValues) {
  dxSpreadSheetFormulaEngineInitialize();
  struct TRow {
    const char16_t* Label;
    const char16_t* Formula;
    double Value;  // after the sort
  };
  struct TCase {
    const char* Name;
    std::vector<TRow> Below;
    int32_t Kept;  // the rows at the bottom that stay
  };
  const std::vector<TCase> cases = {
      {"a total", {{u"Итого", u"=SUM(B2:B7)", 210}}, 1},
      {"a total and a count with no name",
       {{u"Итого", u"=SUM(B2:B7)", 210}, {nullptr, u"=COUNT(B2:B7)", 6}},
       2},
      {"a total, a count and their average",
       {{u"Итого", u"=SUM(B2:B7)", 210}, {u"Количество", u"=COUNT(B2:B7)", 6}, {u"Среднее", u"=B8/B9", 35}},
       3},
      {"the rows added one by one, and a largest",
       {{u"Итого", u"=B2+B3+B4+B5+B6+B7", 210}, {u"Наибольшая", u"=MAX(B2:B7)", 60}},
       2},
      // Read from the row above it alone: a payment of its own, sorted with the others.
      {"a payment computed from the one above", {{u"Доплата", u"=B7*2", 0}}, 0},
  };
  const double sums[] = {30, 10, 60, 20, 50, 40};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Sheet().ClearCells(TRect{0, 0, 5, 20});
    Put(0, 0, u"Платёж");
    Put(0, 1, u"Сумма");
    for (int32_t i = 0; i < 6; ++i) {
      Put(1 + i, 0, u"p" + platform::IntToStr(i));
      Sheet().CreateCell(1 + i, 1)->SetAsFloat(sums[i]);
    }
    for (size_t i = 0; i < test.Below.size(); ++i) {
      const int32_t row = 7 + static_cast<int32_t>(i);
      if (test.Below[i].Label != nullptr) Put(row, 0, test.Below[i].Label);
      Sheet().CreateCell(row, 1)->SetText(test.Below[i].Formula, true);
    }
    Book.History().Clear();
    const int32_t last = 6 + static_cast<int32_t>(test.Below.size());
    const auto column = [&](int32_t AColumn) {
      std::vector<String> texts;
      for (int32_t row = 0; row <= last; ++row) {
        TdxSpreadSheetCell* cell = Sheet().GetCell(row, AColumn);
        texts.push_back(cell == nullptr     ? String()
                        : cell->IsFormula() ? cell->AsFormula()->AsText()
                                            : cell->AsString());
      }
      return texts;
    };
    const std::vector<String> namesBefore = column(0), sumsBefore = column(1);
    Select({1, 3, 1, 3}, 1, 3);
    TdxSpreadSheetSortDescending down;
    ASSERT_TRUE(down.Execute(&Target));
    EXPECT_EQ(Sheet().Selection().Area(), (TRect{0, 1, 1, last - test.Kept}));
    EXPECT_EQ(Text(0, 1), u"Сумма");
    // The summary rows stand where they were, with the same formulas and what they compute.
    const std::vector<String> names = column(0), formulas = column(1);
    for (int32_t row = last - test.Kept + 1; row <= last; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(names[static_cast<size_t>(row)], namesBefore[static_cast<size_t>(row)]);
      EXPECT_EQ(formulas[static_cast<size_t>(row)], sumsBefore[static_cast<size_t>(row)]);
      EXPECT_EQ(Sheet().GetCell(row, 1)->AsVariant().ToDouble(),
                test.Below[static_cast<size_t>(row - 7)].Value);
    }
    // The payments in descending order, each name on its sum's row (a moved formula reads other
    // rows, so only the sorted area tells of the computed payment).
    for (int32_t row = 1; row < 6 && test.Kept > 0; ++row)
      EXPECT_GE(Sheet().GetCell(row, 1)->AsVariant().ToDouble(),
                Sheet().GetCell(row + 1, 1)->AsVariant().ToDouble())
          << row;
    for (int32_t row = 1; row <= 6 && test.Kept > 0; ++row) {
      const double sum = Sheet().GetCell(row, 1)->AsVariant().ToDouble();
      const auto index =
          static_cast<size_t>(std::find(std::begin(sums), std::end(sums), sum) - std::begin(sums));
      ASSERT_LT(index, std::size(sums)) << row;
      EXPECT_EQ(Text(row, 0), u"p" + platform::IntToStr(static_cast<int64_t>(index)));
    }
    ASSERT_EQ(Book.History().UndoActionCount(), 1);
    Book.History().Undo();
    EXPECT_EQ(column(0), namesBefore);
    EXPECT_EQ(column(1), sumsBefore);
  }
}

// A sheet that holds cells goes only when the user agrees, to a question that says whether undo
// brings it back; an empty one goes without a question.
TEST_F(TActionsTest, DeletingASheetOfDataAsksFirst) {
  struct TAskingTarget : TdxSpreadSheetActionTarget {
    using TdxSpreadSheetActionTarget::TdxSpreadSheetActionTarget;
    bool Confirm(const String& AText) override {
      Questions.push_back(AText);
      return Answer;
    }
    std::vector<String> Questions;
    bool Answer = false;
  } target{Book};
  Book.AddSheet(u"Data");
  Book.AddSheet(u"Empty");
  TdxSpreadSheetDeleteSheet deleteSheet;
  Book.SetActiveSheetIndex(1);
  Sheet().CreateCell(4, 2)->SetAsFloat(7);
  ASSERT_TRUE(deleteSheet.Execute(&target));
  ASSERT_EQ(target.Questions.size(), 1u);
  EXPECT_NE(target.Questions[0].find(u"Data"), String::npos) << "the question names the sheet";
  EXPECT_EQ(Book.SheetCount(), 3) << "declined, the sheet stays";
  target.Answer = true;
  ASSERT_TRUE(deleteSheet.Execute(&target));
  EXPECT_EQ(Book.SheetCount(), 2);
  EXPECT_EQ(Book.GetSheetByName(u"Data"), nullptr);
  EXPECT_NE(target.Questions[1].find(u"Undo brings it back"), String::npos);
  Book.History().Undo();
  ASSERT_NE(Book.GetSheetByName(u"Data"), nullptr) << "undo brings the sheet back";
  EXPECT_EQ(Book.ActiveSheetAsTable()->GetCell(4, 2)->AsFloat(), 7);
  // With the history off nothing could bring it back, and the question says so.
  Book.OptionsBehavior().SetHistory(false);
  target.Answer = false;
  ASSERT_TRUE(deleteSheet.Execute(&target));
  EXPECT_NE(target.Questions[2].find(u"cannot be undone"), String::npos);
  Book.OptionsBehavior().SetHistory(true);
  target.Answer = true;
  ASSERT_TRUE(deleteSheet.Execute(&target));
  target.Questions.clear();
  target.Answer = false;
  Book.SetActiveSheet(Book.GetSheetByName(u"Empty"));
  ASSERT_TRUE(deleteSheet.Execute(&target));
  EXPECT_TRUE(target.Questions.empty());
  EXPECT_EQ(Book.SheetCount(), 1);
}

}  // namespace
