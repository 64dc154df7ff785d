/*
 * Drives the printing actions and galleries against a real in-memory workbook and checks both the
 * options they write and the undo entries they leave. An action receives the workbook through a
 * target passed to Execute or Update; a gallery is then read or applied by value alone, so its
 * Update has to come first. Dialogs and confirmations are replaced by callbacks in a hooks object
 * that outlives a single test and is cleared after each one. The last test mixes the commands at
 * random and compares text snapshots of the options while it walks the whole history back and
 * forward.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "platform/core/FormatSettings.h"
#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetPageSetupDialogState.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/view/SheetViewTexts.h"

namespace {

// Replaces the editing query with a plain flag, so a test can flip the state between two updates
// without opening a cell editor.
class TEditingTarget : public TdxSpreadSheetActionTarget {
 public:
  using TdxSpreadSheetActionTarget::TdxSpreadSheetActionTarget;
  bool IsEditing() const override { return Editing; }
  bool Editing = false;
};

// Target is built from Book, so Book has to stay declared before it: members are constructed in
// declaration order and destroyed in reverse.
class TPrintingActionsTest : public ::testing::Test {
 protected:
  // The tests count undo entries, so history is on before the first command runs.
  void SetUp() override { Book.OptionsBehavior().SetHistory(true); }
  // Several hooks hold lambdas that capture a test's locals by reference. Left in place, they
  // would refer to dead variables in the next test, and the check that actions are off without
  // hooks would depend on test order.
  void TearDown() override { dxSpreadSheetPrintingHooks() = {}; }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  // Clearing first leaves exactly one selected area. Rectangles hold zero-based left, top, right
  // and bottom with both ends included, so {1, 1, 1, 1} is the single cell B2.
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AArea.Left, AArea.Top);
  }
  TdxSpreadSheet Book;
  TEditingTarget Target{Book};
};

TEST_F(TPrintingActionsTest, SetPrintAreaOnOneCellAsksFirst) {
  Select({1, 1, 1, 1});
  String asked;
  dxSpreadSheetPrintingHooks().ConfirmSingleCellPrintArea = [&](const String& AMessage) {
    asked = AMessage;
    return false;
  };
  TdxSpreadSheetSetPrintArea action;
  action.Execute(&Target);
  EXPECT_EQ(asked, platform::GetResourceString(sdxSetSingleCellAsPrintAreaConfirmation));
  // Answering no must leave no trace: neither a print area nor an undo entry.
  EXPECT_FALSE(Sheet().OptionsPrint().Source().Area().Assigned());
  EXPECT_EQ(Book.History().UndoActionCount(), 0);
  // The selection and the action object stay the same, so the changed answer alone accounts for
  // the area now being set.
  dxSpreadSheetPrintingHooks().ConfirmSingleCellPrintArea = [](const String&) { return true; };
  action.Execute(&Target);
  EXPECT_TRUE(Sheet().OptionsPrint().Source().Area().Assigned());
  EXPECT_EQ(Sheet().OptionsPrint().Source().Area().Rect(), (TRect{1, 1, 1, 1}));
}

TEST_F(TPrintingActionsTest, InsertPageBreakAddsEachIndexOnceAndUndoes) {
  Select({2, 4, 2, 4});  // C5
  TdxSpreadSheetInsertPageBreak insert;
  insert.Execute(&Target);
  auto& pagination = Sheet().OptionsPrint().Pagination();
  // A break carries the index of the selected cell itself: C5 is column 2 and row 4, counted from
  // zero, and one command adds both.
  EXPECT_EQ(pagination.ColumnPageBreaks(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(pagination.RowPageBreaks(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  insert.Execute(&Target);
  EXPECT_EQ(pagination.ColumnPageBreaks().size(), 1u);
  EXPECT_EQ(Book.History().UndoActionCount(), 1);  // nothing changed: no history entry
  TdxSpreadSheetResetAllPageBreaks reset;
  reset.Execute(&Target);
  EXPECT_TRUE(pagination.RowPageBreaks().empty());
  // The reset is a single history entry, so one undo brings the cleared breaks back.
  Book.History().Undo();
  EXPECT_EQ(pagination.RowPageBreaks(), (std::vector<uint32_t>{4}));
}

TEST_F(TPrintingActionsTest, EveryPrintingActionIsDisabledWhileEditing) {
  Select({0, 0, 0, 0});
  // A print area, a row break and, further down, all the hooks are in place before the loop, so
  // that the editing flag is the one thing that differs between its two passes.
  Sheet().OptionsPrint().Source().Area().SetRect({0, 0, 1, 1});
  Sheet().OptionsPrint().Pagination().SetRowPageBreaks({3});
  TdxActionList list;
  list.Add<TdxSpreadSheetSetPrintArea>();
  list.Add<TdxSpreadSheetClearPrintArea>();
  list.Add<TdxSpreadSheetInsertPageBreak>();
  list.Add<TdxSpreadSheetRemovePageBreak>();
  list.Add<TdxSpreadSheetResetAllPageBreaks>();
  list.Add<TdxSpreadSheetMorePaperSizes>();
  list.Add<TdxSpreadSheetMorePageMargins>();
  list.Add<TdxSpreadSheetPrintTitles>();
  list.Add<TdxSpreadSheetShowPrintForm>();
  list.Add<TdxSpreadSheetShowPrintPreviewForm>();
  list.Add<TdxSpreadSheetShowPageSetupForm>();
  dxSpreadSheetPrintingHooks().Print = [](TdxCustomSpreadSheet&) {};
  dxSpreadSheetPrintingHooks().PrintPreview = [](TdxCustomSpreadSheet&) {};
  dxSpreadSheetPrintingHooks().ShowPageSetupDialog = [](TdxSpreadSheetTableView&, int32_t) {};
  // The pass without editing goes first and shows that each action can be enabled in this setup;
  // without it, actions that are permanently off would also satisfy the second pass.
  for (bool editing : {false, true}) {
    Target.Editing = editing;
    list.UpdateActions(&Target);
    for (const auto& action : list.Actions()) EXPECT_EQ(action->Enabled(), !editing);
  }
}

TEST_F(TPrintingActionsTest, GalleriesFollowAndSetThePageOptions) {
  Select({0, 0, 0, 0});
  auto& page = Sheet().OptionsPrint().Page();
  using M = TdxSpreadSheetTableViewOptionsPrintPage;
  const std::pair<M::TMargin, double> normal[] = {{M::mTop, 0.75},  {M::mBottom, 0.75}, {M::mLeft, 0.7},
                                                  {M::mRight, 0.7}, {M::mHeader, 0.3},  {M::mFooter, 0.3}};
  // All six margins are written out because the gallery recognises a preset by its values; this
  // set is reported as item 0.
  for (const auto& [margin, value] : normal) page.SetMargin(margin, value);
  TdxSpreadSheetPageMarginsGallery margins;
  margins.Update(&Target);
  platform::Variant value;
  margins.GetGalleryValue(value);
  ASSERT_TRUE(value.IsNumeric());
  EXPECT_EQ(value.ToInt64(), 0);
  // Collects what PopulateGallery hands over, in order, so that items can be checked by index.
  struct TItems : IdxActionGalleryInfo {
    void AddItem(const TdxActionGalleryItem& AItem) override { Items.push_back(AItem); }
    std::vector<TdxActionGalleryItem> Items;
  } items;
  {
    // The scope covers only the filling of the gallery. The collected items keep their Russian
    // texts after it ends, while the rest of the test runs in the usual locale.
    const TdxLocaleScope russian(platform::TextTable::RussianLocale);
    margins.PopulateGallery(items);
  }
  EXPECT_EQ(items.Items[0].Caption, u"Нормальные");
  // Taken from the format settings instead of being written as a comma or a point, so the expected
  // text follows the separator in use.
  const String separator(1, platform::FormatSettings::Default().DecimalSeparator);
  EXPECT_EQ(items.Items[2].Description, u"верхнее:\t0" + separator + u"75 дюйм.    нижнее:\t0" + separator +
                                            u"75 дюйм.\r\nлевое:\t0" + separator + u"25 дюйм.    правое:\t0" +
                                            separator + u"25 дюйм.\r\nверхнего колонтитула:\t0" + separator +
                                            u"30 дюйм.    нижнего колонтитула:\t0" + separator + u"30 дюйм.");
  // One margin off by a hundredth, 0.71 for 0.7, is enough to match no preset, and the gallery
  // then reports an empty value instead of the nearest item.
  page.SetMargin(M::mLeft, 0.71);
  margins.GetGalleryValue(value);
  EXPECT_TRUE(value.IsEmpty());

  TdxSpreadSheetPaperSizeGallery paper;
  paper.Update(&Target);
  paper.GetGalleryValue(value);
  EXPECT_EQ(value.ToInt64(), 1);  // SizeID 0 shows Letter
  paper.ApplyGalleryValue(platform::Variant(9));
  EXPECT_EQ(page.PaperSizeID(), 9);

  TdxSpreadSheetPageOrientationGallery orientation;
  orientation.Update(&Target);
  orientation.GetGalleryValue(value);
  // Nothing has set an orientation yet, and the gallery still shows a choice, 2, just as the unset
  // paper size shows as 1.
  EXPECT_EQ(value.ToInt64(), 2);
  orientation.ApplyGalleryValue(platform::Variant(1));
  EXPECT_EQ(page.Orientation(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
}

// The show actions reach the program's dialogs through their hooks: without one they are off,
// and the Page Setup one keeps the dialog's tab.
TEST_F(TPrintingActionsTest, ShowActionsRunTheirHooksAndAreOffWithoutThem) {
  Select({0, 0, 0, 0});
  TdxSpreadSheetShowPrintForm print;
  TdxSpreadSheetShowPrintPreviewForm preview;
  TdxSpreadSheetShowPageSetupForm setup;
  TdxSpreadSheetPrintTitles titles;
  for (TdxSpreadSheetAction* action :
       std::initializer_list<TdxSpreadSheetAction*>{&print, &preview, &setup}) {
    action->Update(&Target);
    EXPECT_FALSE(action->Enabled()) << platform::ToUtf8(action->Caption());
  }
  std::vector<std::string> calls;
  dxSpreadSheetPrintingHooks().Print = [&](TdxCustomSpreadSheet& ABook) {
    // Comparing addresses proves that the hook gets the target's own workbook and not another one.
    calls.push_back(&ABook == &Book ? "print" : "print elsewhere");
  };
  dxSpreadSheetPrintingHooks().PrintPreview = [&](TdxCustomSpreadSheet&) { calls.push_back("preview"); };
  dxSpreadSheetPrintingHooks().ShowPageSetupDialog = [&](TdxSpreadSheetTableView& ASheet, int32_t APage) {
    calls.push_back((&ASheet == &Sheet() ? "setup " : "setup elsewhere ") + std::to_string(APage));
  };
  for (TdxSpreadSheetAction* action :
       std::initializer_list<TdxSpreadSheetAction*>{&print, &preview, &setup, &titles})
    action->Execute(&Target);
  // The last two actions share the Page Setup hook and differ in the page they pass: -1 from the
  // plain command, 3 from the print titles one.
  EXPECT_EQ(calls, (std::vector<std::string>{"print", "preview", "setup -1", "setup 3"}));
  EXPECT_EQ(platform::ToUtf8(print.Caption()), "&Print");
  EXPECT_EQ(platform::ToUtf8(titles.Hint()), "Specify rows and columns to repeat on each printed page.");
}

// A gallery pick is one undo step like every other change of the print options; picking what the
// sheet already has leaves no entry.
TEST_F(TPrintingActionsTest, GalleryPicksAreOneUndoStepEach) {
  Select({0, 0, 0, 0});
  auto& page = Sheet().OptionsPrint().Page();
  using M = TdxSpreadSheetTableViewOptionsPrintPage;
  TdxSpreadSheetPageMarginsGallery margins;
  TdxSpreadSheetPageOrientationGallery orientation;
  TdxSpreadSheetPaperSizeGallery paper;
  struct TPick {
    TdxSpreadSheetCustomGalleryAction* Gallery;
    int32_t Value;
    int32_t UndoCount;  // after the pick
  };
  // Each pick appears twice in a row; the repeat must leave the count alone, hence 1, 1, 2, 2, 3,
  // 3.
  const TPick picks[] = {{&margins, 1, 1},     {&margins, 1, 1}, {&orientation, 1, 2},
                         {&orientation, 1, 2}, {&paper, 9, 3},   {&paper, 9, 3}};
  for (const TPick& pick : picks) {
    pick.Gallery->Update(&Target);
    pick.Gallery->ApplyGalleryValue(platform::Variant(pick.Value));
    EXPECT_EQ(Book.History().UndoActionCount(), pick.UndoCount) << pick.Value;
  }
  EXPECT_EQ(page.Margin(M::mLeft), 1.0);
  EXPECT_EQ(page.PaperSizeID(), 9);
  // Undo runs against the order of the picks: paper, then orientation, then margins. The assigned
  // flags are checked because an option must return to unset, not merely to a value equal to its
  // default.
  Book.History().Undo();
  EXPECT_FALSE(page.PaperAssigned());
  Book.History().Undo();
  EXPECT_EQ(page.Orientation(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault);
  Book.History().Undo();
  EXPECT_FALSE(page.MarginsAssigned());
}

// Every print option the printing commands touch, as one text to compare.
std::string PrintOptionsSnapshot(TdxSpreadSheetTableView& ASheet) {
  auto& options = ASheet.OptionsPrint();
  std::ostringstream out;
  auto& area = options.Source().Area();
  // Assigned flags go into the text beside the values, so an unset option and one explicitly set
  // to the same value give different snapshots. The labels keep the lists apart: a break at 3
  // reads "cols 3 rows" for a column and "cols rows 3" for a row.
  out << "area " << area.Assigned() << ' ' << area.Rect().Left << ',' << area.Rect().Top << ','
      << area.Rect().Right << ',' << area.Rect().Bottom << " cols";
  for (uint32_t c : options.Pagination().ColumnPageBreaks()) out << ' ' << c;
  out << " rows";
  for (uint32_t r : options.Pagination().RowPageBreaks()) out << ' ' << r;
  auto& page = options.Page();
  out << " margins " << page.MarginsAssigned();
  for (int m = 0; m < 6; ++m)
    out << ' ' << page.Margin(static_cast<TdxSpreadSheetTableViewOptionsPrintPage::TMargin>(m));
  out << " orientation " << static_cast<int>(page.Orientation()) << " paper " << page.PaperAssigned() << ' '
      << page.PaperSizeID() << " scale " << static_cast<int>(page.ScaleMode()) << ' ' << page.Scale()
      << " header " << platform::ToUtf8(options.HeaderFooter().CommonHeader().CenterSection()) << " grid "
      << options.Source().ActualGridLines();
  return out.str();
}

// A random walk over the printing commands, the galleries and the Page Setup dialog's OK: every
// step that changes something is one undo step, and undoing and redoing the whole walk passes
// through the same options in reverse and again.
TEST_F(TPrintingActionsTest, ARandomWalkUndoesAndRedoesStepByStep) {
  // Width and height are drawn separately, so about one selection in nine is a single cell, and
  // setting the print area there asks for confirmation.
  dxSpreadSheetPrintingHooks().ConfirmSingleCellPrintArea = [](const String&) { return true; };
  TdxSpreadSheetSetPrintArea setArea;
  TdxSpreadSheetClearPrintArea clearArea;
  TdxSpreadSheetInsertPageBreak insertBreak;
  TdxSpreadSheetRemovePageBreak removeBreak;
  TdxSpreadSheetResetAllPageBreaks resetBreaks;
  TdxSpreadSheetPageMarginsGallery margins;
  TdxSpreadSheetPageOrientationGallery orientation;
  TdxSpreadSheetPaperSizeGallery paper;
  // The fixed seed makes every run take the same walk, so a failing step number can be reproduced.
  // Adding or reordering a draw changes all the steps after it.
  std::mt19937 random(82);
  // Entry 0 is the untouched sheet and entry i the options after i history entries; the checks at
  // the end rely on this pairing.
  std::vector<std::string> states{PrintOptionsSnapshot(Sheet())};
  for (int step = 0; step < 300; ++step) {
    const int32_t left = static_cast<int32_t>(random() % 6), top = static_cast<int32_t>(random() % 6);
    Select({left, top, left + static_cast<int32_t>(random() % 3), top + static_cast<int32_t>(random() % 3)});
    // Read after the selection is made, so that the difference below counts only what the command
    // adds.
    const int32_t before = Book.History().UndoActionCount();
    switch (random() % 9) {
      case 0:
        setArea.Execute(&Target);
        break;
      case 1:
        clearArea.Execute(&Target);
        break;
      // Two of the nine draws insert breaks, against one that removes and one that resets, so that
      // breaks have a chance to build up.
      case 2:
      case 3:
        insertBreak.Execute(&Target);
        break;
      case 4:
        removeBreak.Execute(&Target);
        break;
      case 5:
        resetBreaks.Execute(&Target);
        break;
      case 6:
        margins.Update(&Target);
        margins.ApplyGalleryValue(platform::Variant(static_cast<int32_t>(random() % 3)));
        break;
      case 7:
        orientation.Update(&Target);
        orientation.ApplyGalleryValue(platform::Variant(1 + static_cast<int32_t>(random() % 2)));
        break;
      default: {
        // Even steps use inches and odd ones millimetres, which takes both margin conversions
        // through the walk. Load comes before the edits, since it fills the state from the sheet.
        TdxSpreadSheetPageSetupDialogState state(step % 2 == 0, u"");
        state.Load(Book, Sheet());
        // The remainder is 0 to 390, so the scale runs from 10 to 400 and stays within the model's
        // upper limit of 400.
        state.AdjustTo = 10 + static_cast<int32_t>(random() % 391);
        state.GridLines = random() % 2 == 0;
        state.SelectHeaderEntry(static_cast<int32_t>(random() % 10));
        state.Apply(Book, Sheet());
        paper.Update(&Target);
        paper.ApplyGalleryValue(platform::Variant(random() % 2 == 0 ? 9 : 1));
        break;
      }
    }
    const std::string now = PrintOptionsSnapshot(Sheet());
    const int32_t added = Book.History().UndoActionCount() - before;
    // Only the dialog branch runs two commands, OK and then a paper pick, and each may add one
    // entry.
    ASSERT_LE(added, 2) << step;
    // A step that added nothing changed nothing.
    if (added == 0) {
      ASSERT_EQ(now, states.back()) << step;
    }
    // The two-step case (dialog then paper) keeps the state between them unrecorded: undo checks
    // the whole walk from the end, so record it as the state after each history entry.
    if (added == 2) {
      // Stepping back once exposes the options between the dialog and the paper pick. They are
      // stored before the final state to keep the list in history order, and the redo must land
      // exactly where the step ended.
      Book.History().Undo();
      states.push_back(PrintOptionsSnapshot(Sheet()));
      Book.History().Redo();
      ASSERT_EQ(PrintOptionsSnapshot(Sheet()), now) << step;
    }
    if (added >= 1) states.push_back(now);
  }
  // One state per entry plus the starting one. This would also fail if the history had dropped old
  // entries during the walk.
  ASSERT_EQ(static_cast<size_t>(Book.History().UndoActionCount()), states.size() - 1);
  for (size_t i = states.size() - 1; i > 0; --i) {
    Book.History().Undo();
    ASSERT_EQ(PrintOptionsSnapshot(Sheet()), states[i - 1]) << "undo to " << i - 1;
  }
  // Nothing was changed after the undos, so the redo entries are all still there and the walk can
  // be replayed up to its last state.
  for (size_t i = 1; i < states.size(); ++i) {
    Book.History().Redo();
    ASSERT_EQ(PrintOptionsSnapshot(Sheet()), states[i]) << "redo to " << i;
  }
}

}  // namespace
