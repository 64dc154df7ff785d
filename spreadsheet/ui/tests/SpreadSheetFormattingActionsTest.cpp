#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/ui/SpreadSheetFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

namespace {

using BS = TdxSpreadSheetCellBorderStyle;

// A control whose rich cell editor is open: its text is runs of fonts, the selection covers
// some of them.
class TRichEditingTarget : public TdxSpreadSheetActionTarget {
 public:
  using TdxSpreadSheetActionTarget::TdxSpreadSheetActionTarget;
  bool IsEditing() const override { return true; }
  bool IsRichEditing() const override { return Rich; }
  TdxSpreadSheetEditorFont EditorSelectionFont() const override { return Runs[SelectedFrom]; }
  void ChangeEditorSelectionFont(const std::function<void(TdxSpreadSheetEditorFont&)>& AChange) override {
    for (size_t i = SelectedFrom; i < SelectedTo; ++i) AChange(Runs[i]);
  }
  std::vector<TdxSpreadSheetEditorFont> Runs;
  size_t SelectedFrom = 0;
  size_t SelectedTo = 0;
  bool Rich = true;
};

class TFormattingActionsTest : public ::testing::Test {
 protected:
  void SetUp() override { Book.OptionsBehavior().SetHistory(true); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  void Select(const TRect& AArea, int32_t AFocusColumn = -1, int32_t AFocusRow = -1) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AFocusColumn, AFocusRow);
  }
  TdxSpreadSheetCellStyle& Style(int32_t ARow, int32_t AColumn) {
    return Sheet().CreateCell(ARow, AColumn)->Style();
  }
  // What a position shows, whether or not a cell exists there.
  TdxSpreadSheetCellStyleHandle& Shown(int32_t ARow, int32_t AColumn) {
    return *Sheet().GetCellStyleHandle(ARow, AColumn, Sheet().GetCell(ARow, AColumn));
  }
  BS Side(int32_t ARow, int32_t AColumn, TcxBorder ASide) {
    return Shown(ARow, AColumn).Borders()->BorderStyle[static_cast<size_t>(ASide)];
  }
  bool Run(TdxBasicAction& AAction, TdxActionTarget* ATarget = nullptr) {
    return AAction.Execute(ATarget != nullptr ? ATarget : &Target);
  }
  bool EnabledFor(TdxBasicAction& AAction, TdxActionTarget* ATarget = nullptr) {
    AAction.Update(ATarget != nullptr ? ATarget : &Target);
    return AAction.Enabled();
  }
  // A description of every position of A1:F8 that undo and redo must give back exactly.
  std::string Describe() {
    std::string text;
    for (int32_t row = 0; row < 8; ++row)
      for (int32_t column = 0; column < 6; ++column) {
        const TdxSpreadSheetCellStyleHandle& style = Shown(row, column);
        text += std::to_string(style.Font()->Size) + "/" +
                std::to_string(dxFontStylesToByte(style.Font()->Style)) + "/" +
                std::to_string(style.Brush()->BackgroundColor) + "/" +
                std::to_string(static_cast<int>(style.AlignHorz())) + "/" +
                std::to_string(static_cast<int>(style.AlignVert())) + "/" +
                std::to_string(style.AlignHorzIndent());
        for (BS side : style.Borders()->BorderStyle) text += "," + std::to_string(static_cast<int>(side));
        text += ";";
      }
    std::vector<std::string> merged;  // the list's order is no part of what the user sees
    for (TdxSpreadSheetMergedCell* cell = Sheet().MergedCells().First(); cell != nullptr; cell = cell->Next())
      merged.push_back(std::to_string(cell->Area().Left) + "," + std::to_string(cell->Area().Top) + "," +
                       std::to_string(cell->Area().Right) + "," + std::to_string(cell->Area().Bottom));
    std::sort(merged.begin(), merged.end());
    for (const std::string& area : merged) text += "m" + area;
    return text;
  }

  TdxSpreadSheet Book;
  TdxSpreadSheetActionTarget Target{Book};
};

TEST(TdxSpreadSheetFontSizeSteps, StepsAndLimits) {
  struct Case {
    int32_t Size;
    int32_t Larger;
    int32_t Smaller;
  };
  for (const Case& c : std::vector<Case>{
           {7, 8, 7}, {8, 9, 8}, {9, 10, 8}, {13, 14, 12}, {14, 16, 12}, {72, 72, 48}, {80, 80, 72}}) {
    SCOPED_TRACE(c.Size);
    EXPECT_EQ(dxSpreadSheetNextFontSize(c.Size, true), c.Larger);
    EXPECT_EQ(dxSpreadSheetNextFontSize(c.Size, false), c.Smaller);
  }
}

TEST_F(TFormattingActionsTest, IncreaseFontSizeStepsEachCellOnItsOwn) {
  const int32_t sizes[] = {72, 7, 9, 14};
  for (int32_t column = 0; column < 4; ++column) Style(0, column).Font().SetSize(sizes[column]);
  Select(TRect{0, 0, 3, 0});
  TdxSpreadSheetIncreaseFontSize increase;
  ASSERT_TRUE(Run(increase));
  const int32_t expected[] = {72, 8, 10, 16};
  for (int32_t column = 0; column < 4; ++column) EXPECT_EQ(Style(0, column).Font().Size(), expected[column]);
  Book.History().Undo();
  for (int32_t column = 0; column < 4; ++column) EXPECT_EQ(Style(0, column).Font().Size(), sizes[column]);
}

TEST_F(TFormattingActionsTest, BoldFollowsTheFocusedCellForTheWholeSelection) {
  Style(1, 1).Font().SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
  Style(1, 2);  // plain
  TdxSpreadSheetToggleFontBold bold;
  Select(TRect{1, 1, 2, 1}, 1, 1);  // focused B2 is bold: the button is checked
  EXPECT_TRUE(EnabledFor(bold));
  EXPECT_TRUE(bold.Checked());
  ASSERT_TRUE(Run(bold));
  EXPECT_FALSE(Style(1, 1).Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_TRUE(Style(1, 1).Font().Style().Contains(TFontStyle::fsItalic));  // other members stay
  EXPECT_FALSE(Style(1, 2).Font().Style().Contains(TFontStyle::fsBold));
  ASSERT_TRUE(Run(bold));  // now unchecked: bold goes on everywhere
  EXPECT_TRUE(Style(1, 1).Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_TRUE(Style(1, 2).Font().Style().Contains(TFontStyle::fsBold));
}

TEST_F(TFormattingActionsTest, FontActionsChangeOnlyTheEditorsSelectedCharacters) {
  TRichEditingTarget editor(Book);
  editor.Runs = {{u"Arial", 11, {}, 0}, {u"Arial", 9, {}, 0}, {u"Arial", 11, {}, 0}};
  editor.SelectedFrom = 1;
  editor.SelectedTo = 2;
  Select(TRect{0, 0, 0, 0});
  TdxSpreadSheetToggleFontBold bold;
  const int32_t steps = Book.History().UndoActionCount();
  ASSERT_TRUE(Run(bold, &editor));
  EXPECT_TRUE(editor.Runs[1].Style.Contains(TFontStyle::fsBold));
  EXPECT_FALSE(editor.Runs[0].Style.Contains(TFontStyle::fsBold));
  EXPECT_FALSE(editor.Runs[2].Style.Contains(TFontStyle::fsBold));
  TdxSpreadSheetIncreaseFontSize increase;
  ASSERT_TRUE(Run(increase, &editor));
  EXPECT_EQ(editor.Runs[1].Size, 10);
  EXPECT_EQ(editor.Runs[0].Size, 11);
  EXPECT_EQ(Book.History().UndoActionCount(), steps);  // the cell and its history are untouched
  // The fill is no editor command, and a plain editor takes no font command.
  TdxSpreadSheetChangeFillColor fill;
  EXPECT_FALSE(EnabledFor(fill, &editor));
  editor.Rich = false;
  EXPECT_FALSE(EnabledFor(bold, &editor));
}

TEST_F(TFormattingActionsTest, ValueActionsShowTheFocusedCellAndWriteTheSelection) {
  Style(0, 0).Font().SetName(u"Courier New");
  Select(TRect{0, 0, 1, 1}, 0, 0);
  TdxSpreadSheetChangeFontName name;
  const int32_t steps = Book.History().UndoActionCount();
  name.Update(&Target);
  EXPECT_EQ(name.GetValue(), platform::Variant(u"Courier New"));
  name.SetValue(platform::Variant(u"Arial"));
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t column = 0; column < 2; ++column) EXPECT_EQ(Style(row, column).Font().Name(), u"Arial");
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
  name.SetValue(platform::Variant(u"Arial"));  // the same value again does nothing
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
  TdxSpreadSheetChangeFontSize size;
  size.Update(&Target);
  size.SetValue(platform::Variant(int32_t{100000}));  // refused, not wrapped
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
}

TEST_F(TFormattingActionsTest, FillColourOnWholeColumnsReachesNewCells) {
  Select(TRect{1, 0, 2, dxSpreadSheetMaxRowIndex});
  TdxSpreadSheetChangeFillColor fill;
  fill.Update(&Target);
  fill.SetValue(platform::Variant(int32_t{0x00FF00}));
  EXPECT_EQ(Sheet().Columns().Items(1)->Style().Brush().BackgroundColor(), 0x00FF00);
  EXPECT_EQ(Sheet().CreateCell(5000, 2)->Style().Brush().BackgroundColor(), 0x00FF00);
  EXPECT_NE(Sheet().CreateCell(5000, 3)->Style().Brush().BackgroundColor(), 0x00FF00);
}

TEST_F(TFormattingActionsTest, OutsideBordersDrawOnlyTheSelectionsOuterEdges) {
  Select(TRect{1, 1, 3, 3});  // B2:D4
  TdxSpreadSheetBordersOutside outside;
  ASSERT_TRUE(Run(outside));
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(Side(1, i, TcxBorder::bTop), BS::sscbsThin);
    EXPECT_EQ(Side(3, i, TcxBorder::bBottom), BS::sscbsThin);
    EXPECT_EQ(Side(i, 1, TcxBorder::bLeft), BS::sscbsThin);
    EXPECT_EQ(Side(i, 3, TcxBorder::bRight), BS::sscbsThin);
  }
  for (TcxBorder side : dxAllBorders) EXPECT_EQ(Side(2, 2, side), BS::sscbsDefault);
  EXPECT_EQ(Side(1, 1, TcxBorder::bRight), BS::sscbsDefault);
  EXPECT_EQ(Side(1, 1, TcxBorder::bBottom), BS::sscbsDefault);
  // No border then clears every side of every cell.
  TdxSpreadSheetBordersNone none;
  ASSERT_TRUE(Run(none));
  for (int32_t row = 1; row <= 3; ++row)
    for (int32_t column = 1; column <= 3; ++column)
      for (TcxBorder side : dxAllBorders) EXPECT_EQ(Side(row, column, side), BS::sscbsDefault);
}

TEST_F(TFormattingActionsTest, TouchingAreasShareNoInnerBorderAndSheetEdgesCount) {
  Sheet().Selection().Clear();
  Sheet().Selection().Add(TRect{1, 1, 1, 2});
  Sheet().Selection().Add(TRect{2, 1, 2, 2}, {TShiftStateItem::ssCtrl});
  TdxSpreadSheetBordersOutside outside;
  ASSERT_TRUE(Run(outside));
  EXPECT_EQ(Side(1, 1, TcxBorder::bRight), BS::sscbsDefault);
  EXPECT_EQ(Side(1, 2, TcxBorder::bLeft), BS::sscbsDefault);
  EXPECT_EQ(Side(1, 1, TcxBorder::bLeft), BS::sscbsThin);
  EXPECT_EQ(Side(1, 2, TcxBorder::bRight), BS::sscbsThin);

  Select(TRect{dxSpreadSheetMaxColumnIndex - 1, dxSpreadSheetMaxRowIndex, dxSpreadSheetMaxColumnIndex,
               dxSpreadSheetMaxRowIndex});
  TdxSpreadSheetBordersBottomDouble bottom;
  TdxSpreadSheetBordersRight right;
  ASSERT_TRUE(Run(bottom));
  ASSERT_TRUE(Run(right));
  EXPECT_EQ(Side(dxSpreadSheetMaxRowIndex, dxSpreadSheetMaxColumnIndex, TcxBorder::bBottom), BS::sscbsDouble);
  EXPECT_EQ(Side(dxSpreadSheetMaxRowIndex, dxSpreadSheetMaxColumnIndex, TcxBorder::bRight), BS::sscbsThin);
  EXPECT_EQ(Side(dxSpreadSheetMaxRowIndex, dxSpreadSheetMaxColumnIndex - 1, TcxBorder::bRight),
            BS::sscbsDefault);
}

TEST_F(TFormattingActionsTest, PresetsAreOffWhereTheSheetForbidsFormatting) {
  Select(TRect{0, 0, 0, 0});
  TdxSpreadSheetBordersAll all;
  TdxSpreadSheetToggleFontBold bold;
  EXPECT_TRUE(EnabledFor(all));
  Sheet().OptionsProtection().SetProtected(true);
  EXPECT_FALSE(EnabledFor(all));
  EXPECT_FALSE(EnabledFor(bold));
}

TEST_F(TFormattingActionsTest, HorizontalAlignmentTogglesBackToGeneralVerticalDoesNot) {
  Style(1, 1).SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahLeft);
  Select(TRect{1, 1, 2, 2}, 1, 1);
  TdxSpreadSheetAlignHorizontalCenter center;
  ASSERT_TRUE(Run(center));
  for (int32_t row = 1; row <= 2; ++row)
    for (int32_t column = 1; column <= 2; ++column)
      EXPECT_EQ(Shown(row, column).AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahCenter);
  ASSERT_TRUE(Run(center));
  for (int32_t row = 1; row <= 2; ++row)
    for (int32_t column = 1; column <= 2; ++column)
      EXPECT_EQ(Shown(row, column).AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahGeneral);
  TdxSpreadSheetAlignVerticalTop top;
  ASSERT_TRUE(Run(top));
  ASSERT_TRUE(Run(top));
  EXPECT_EQ(Shown(1, 1).AlignVert(), TdxSpreadSheetDataAlignVert::ssavTop);
}

TEST_F(TFormattingActionsTest, IndentStepsAndWrap) {
  Style(0, 0).SetAlignHorzIndent(1);
  Style(0, 1);
  Select(TRect{0, 0, 1, 0}, 0, 0);
  TdxSpreadSheetTextIndentDecrease decrease;
  ASSERT_TRUE(Run(decrease));
  EXPECT_EQ(Style(0, 0).AlignHorzIndent(), 0);
  EXPECT_EQ(Style(0, 1).AlignHorzIndent(), 0);
  TdxSpreadSheetTextIndentIncrease increase;
  ASSERT_TRUE(Run(increase));
  EXPECT_EQ(Style(0, 0).AlignHorzIndent(), 2);
  TdxSpreadSheetTextWrap wrap;
  ASSERT_TRUE(Run(wrap));
  EXPECT_TRUE(Style(0, 1).WordWrap());
  wrap.Update(&Target);
  EXPECT_TRUE(wrap.Checked());
}

TEST_F(TFormattingActionsTest, MergeAcrossAndCenterAndUnmerge) {
  Select(TRect{1, 1, 3, 3});
  TdxSpreadSheetMergeCellsAcross across;
  ASSERT_TRUE(Run(across));
  ASSERT_EQ(Sheet().MergedCells().Count(), 3);
  for (int32_t row = 1; row <= 3; ++row) {
    ASSERT_NE(Sheet().MergedCells().FindCell(row, 2), nullptr);
    EXPECT_EQ(Sheet().MergedCells().FindCell(row, 2)->Area(), (TRect{1, row, 3, row}));
  }
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Sheet().MergedCells().Count(), 0);
  Select(TRect{1, 1, 1, 3});  // one column: every row is one cell
  ASSERT_TRUE(Run(across));
  EXPECT_EQ(Sheet().MergedCells().Count(), 0);

  Select(TRect{1, 1, 3, 3});
  ASSERT_EQ(Sheet().GetCell(1, 1), nullptr);
  TdxSpreadSheetMergeCellsAndCenter center;
  ASSERT_TRUE(Run(center));
  ASSERT_EQ(Sheet().MergedCells().Count(), 1);
  ASSERT_NE(Sheet().GetCell(1, 1), nullptr);
  EXPECT_EQ(Sheet().GetCell(1, 1)->Style().AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahCenter);

  // Unmerging removes what the selection's bounding area encloses; E5:G6, which the bounding area
  // A1:F8 of A1 and F8 cuts through, stays.
  Sheet().MergedCells().Add(TRect{4, 4, 6, 5});
  Select(TRect{0, 0, 0, 0});
  Sheet().Selection().Add(TRect{5, 7, 5, 7}, {TShiftStateItem::ssCtrl});
  TdxSpreadSheetUnmergeCells unmerge;
  ASSERT_TRUE(Run(unmerge));
  ASSERT_EQ(Sheet().MergedCells().Count(), 1);
  EXPECT_EQ(Sheet().MergedCells().First()->Area(), (TRect{4, 4, 6, 5}));
  Select(TRect{0, 0, 6, 7});
  ASSERT_TRUE(Run(unmerge));
  EXPECT_EQ(Sheet().MergedCells().Count(), 0);
}

TEST_F(TFormattingActionsTest, MergingNeedsEditingRightsAndAnUnprotectedSheet) {
  Select(TRect{1, 1, 3, 3});
  TdxSpreadSheetMergeCells merge;
  TdxSpreadSheetMergeCellsAcross across;
  TdxSpreadSheetMergeCellsAndCenter center;
  TdxSpreadSheetUnmergeCells unmerge;
  std::vector<TdxBasicAction*> all{&merge, &across, &center, &unmerge};
  for (TdxBasicAction* action : all) EXPECT_TRUE(EnabledFor(*action));
  Book.OptionsBehavior().Editing = false;
  for (TdxBasicAction* action : all) EXPECT_FALSE(EnabledFor(*action));
  EXPECT_FALSE(Run(across));
  EXPECT_EQ(Sheet().MergedCells().Count(), 0);
  Book.OptionsBehavior().Editing = true;
  Sheet().OptionsProtection().SetProtected(true);
  for (TdxBasicAction* action : all) EXPECT_FALSE(EnabledFor(*action));
}

// Random formatting on random selections; undoing everything gives back the start and redoing
// everything the end, position by position.
TEST_F(TFormattingActionsTest, RandomFormattingUndoesAndRedoesExactly) {
  std::vector<std::unique_ptr<TdxBasicAction>> actions;
  actions.push_back(std::make_unique<TdxSpreadSheetToggleFontBold>());
  actions.push_back(std::make_unique<TdxSpreadSheetIncreaseFontSize>());
  actions.push_back(std::make_unique<TdxSpreadSheetDecreaseFontSize>());
  actions.push_back(std::make_unique<TdxSpreadSheetBordersOutside>());
  actions.push_back(std::make_unique<TdxSpreadSheetBordersAll>());
  actions.push_back(std::make_unique<TdxSpreadSheetBordersNone>());
  actions.push_back(std::make_unique<TdxSpreadSheetBordersTopAndBottomDouble>());
  actions.push_back(std::make_unique<TdxSpreadSheetAlignHorizontalRight>());
  actions.push_back(std::make_unique<TdxSpreadSheetAlignVerticalCenter>());
  actions.push_back(std::make_unique<TdxSpreadSheetTextIndentIncrease>());
  actions.push_back(std::make_unique<TdxSpreadSheetMergeCellsAcross>());
  actions.push_back(std::make_unique<TdxSpreadSheetMergeCellsAndCenter>());
  actions.push_back(std::make_unique<TdxSpreadSheetUnmergeCells>());
  TdxSpreadSheetChangeFillColor fill;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    Book.History().Clear();
    const std::string start = Describe();
    int32_t steps = 0;
    for (int32_t step = 0; step < 25; ++step) {
      const int32_t left = static_cast<int32_t>(random() % 5);
      const int32_t top = static_cast<int32_t>(random() % 7);
      Select(TRect{left, top, left + static_cast<int32_t>(random() % 2),
                   top + static_cast<int32_t>(random() % 2)});
      const size_t which = random() % (actions.size() + 1);
      const int32_t before = Book.History().UndoActionCount();
      if (which == actions.size()) {
        fill.Update(&Target);
        fill.SetValue(platform::Variant(static_cast<int32_t>(random() % 0xFFFFFF)));
      } else {
        Run(*actions[which]);
      }
      steps += Book.History().UndoActionCount() - before;
    }
    const std::string end = Describe();
    Book.History().Undo(steps);
    EXPECT_EQ(Describe(), start);
    Book.History().Redo(steps);
    EXPECT_EQ(Describe(), end);
  }
}

}  // namespace

namespace {

TEST(TdxSpreadSheetDialogStrings, RussianTextsOfTheFormatCellsDialog) {
  dxSpreadSheetRegisterUiTexts();
  struct Case {
    const platform::ResourceString* Text;
    const char16_t* Russian;
  };
  {
    const TdxLocaleScope russian(platform::TextTable::RussianLocale);
    for (const Case& c : std::vector<Case>{
             {&sdxFormatCellsDialogCategoryFraction, u"Дробный"},
             {&sdxFormatCellsDialogCategoryScientific, u"Экспоненциальный"},
             {&sdxFormatCellsDialogTextAlignHorz, u"Горизонтально:"},
             {&sdxHorzAlignRight, u"По правому краю (отступ)"},
             {&sdxFormatCellsDialogShrinkToFit, u"Автоподбор ширины"},
             {&sdxFormatCellsDialogUnderlineSingle, u"Одинарное"},
             {&sdxFormatCellsDialogCaption, u"Формат ячеек"},
             {&sdxFormatCellsDialogFontNotInstalled,
              u"Этот шрифт не установлен в системе. При печати будет использован ближайший доступный шрифт."},
         }) {
      EXPECT_EQ(platform::GetResourceString(*c.Text), c.Russian);
    }
  }
  EXPECT_EQ(platform::GetResourceString(sdxFormatCellsDialogCategoryScientific), u"Scientific");
}

}  // namespace
