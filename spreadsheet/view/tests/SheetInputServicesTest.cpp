#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/testing/TextTableChecks.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"
#include "spreadsheet/view/SpreadSheetPopupMenus.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

// The window system as a test sees it: timers fired by hand, the pointer placed by the test, and
// every tooltip, address, question, warning and command recorded.
class TRecordingServices : public TdxSpreadSheetViewServices {
 public:
  void TimerChanged(TdxSpreadSheetTimer& ATimer) override { Timers[&ATimer] = ATimer.Enabled(); }
  void TimerDestroyed(TdxSpreadSheetTimer& ATimer) override { Timers.erase(&ATimer); }
  int32_t DoubleClickTime() const override { return 400; }
  int32_t HintPause() const override { return 300; }
  TPoint CursorPos() const override { return Cursor; }
  bool IsFocused() const override { return Focused; }
  void ShowTooltip(const String& AText, const TRect&) override { Tooltips.push_back(AText); }
  void HideTooltip() override { ++TooltipHides; }
  bool OpenAddress(const String& AAddress) override {
    Opened.push_back(AAddress);
    return true;
  }
  bool Confirm(const String& AText) override {
    Questions.push_back(AText);
    return ConfirmAnswer;
  }
  void ShowWarning(const String& AText) override { Warnings.push_back(AText); }
  bool InputQuery(const String&, const String&, String& AValue) override {
    Prompted.push_back(AValue);
    if (Answers.empty()) return false;
    AValue = Answers.front();
    Answers.erase(Answers.begin());
    return true;
  }
  bool Popup(const std::vector<TdxSpreadSheetMenuEntry>& AItems, const TPoint&) override {
    Shown = AItems;
    return true;
  }
  bool CanRunCommand(TdxSpreadSheetViewCommand ACommand) const override {
    return Available.count(ACommand) != 0;
  }
  void RunCommand(TdxSpreadSheetViewCommand ACommand, int32_t AArgument) override {
    Commands.emplace_back(ACommand, AArgument);
  }

  std::map<TdxSpreadSheetTimer*, bool> Timers;
  TPoint Cursor{0, 0};
  bool Focused = true;
  bool ConfirmAnswer = false;
  std::vector<String> Tooltips, Opened, Questions, Warnings, Prompted, Answers;
  int32_t TooltipHides = 0;
  std::vector<TdxSpreadSheetMenuEntry> Shown;
  std::map<TdxSpreadSheetViewCommand, bool> Available;
  std::vector<std::pair<TdxSpreadSheetViewCommand, int32_t>> Commands;
};

class TSheetInputTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    TSheetViewTest::SetUp();
    Control->SetServices(&Services);
    Book.OptionsBehavior().SetHistory(true);
  }
  void TearDown() override {
    Control.reset();
    TSheetViewTest::TearDown();
  }
  TdxSpreadSheetTableViewController& Controller() { return Control->TableViewController(); }
  TPoint CellCenter(int32_t ARow, int32_t AColumn) {
    const TRect r = Layout().GetCellBounds(ARow, AColumn);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Click(int32_t ARow, int32_t AColumn, const TShiftState& AShift = {}) {
    const TPoint p = CellCenter(ARow, AColumn);
    TShiftState down = AShift;
    down.Include(TShiftStateItem::ssLeft);
    Control->MouseDown(0, down, p.X, p.Y);
    Control->MouseUp(0, AShift, p.X, p.Y);
  }
  void Key(uint16_t AKey, const TShiftState& AShift = {}) { Controller().KeyDown(AKey, AShift); }
  TdxSpreadSheetHyperlink* AddHyperlink(int32_t ARow, int32_t AColumn, const String& AValue) {
    TdxSpreadSheetHyperlink* link = Sheet().Hyperlinks().Add(ARow, AColumn);
    link->SetValue(AValue);
    return link;
  }

  TRecordingServices Services;
};

std::vector<String> Captions(const std::vector<TdxSpreadSheetMenuEntry>& AItems) {
  std::vector<String> result;
  for (const TdxSpreadSheetMenuEntry& item : AItems) result.push_back(item.Caption);
  return result;
}

}  // namespace

TEST(SpreadSheetViewTexts, EveryRowResolvesInBothLanguages) {
  ExpectTextTableResolves(
      SpreadSheetViewTextTable(),
      {"sdxDefaultHyperlinkScreenTip", "sdxDefaultHyperlinkShortScreenTip", "sdxFormulaBarSelectionInfo"});
}

// The Russian texts of the view's rows as the table gives them; the clipboard format's name is the
// same in every language.
TEST(SpreadSheetViewTexts, RussianTextsFollowTheTable) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  const struct {
    const platform::ResourceString* Text;
    const Char* Expected;
  } cases[] = {
      {&sdxBuiltInPopupMenuCopy, u"Копировать"},
      {&sdxBuiltInPopupMenuPasteSpecialValuesAndStyles, u"Значения и исходное форматирование"},
      {&sdxClipboardFormatHTML, u"HTML Format"},
      {&sdxFormulaBarEnterHint, u"Ввод"},
      {&sdxFormulaBarSelectionInfo, u"%dС x %dК"},
      {&sdxRenameDialogCaption, u"Переименование листа"},
      {&sdxRenameDialogSheetName, u"Имя листа:"},
      {&scxSelectionInDocument, u"<< Выделенный фрагмент документа >>"},
      {&sdxDefaultHyperlinkScreenTip, u"%s - Клик для перехода.\r\nКлик и удержание для выбора."},
      {&sdxActionCreateDefinedName, u"Создание имени"},
      {&sdxActionAutoFill, u"Автозаполнение"},
      {&sdxActionDeleteGroup, u"Разгруппировать"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text->Identifier);
    EXPECT_EQ(platform::ToUtf8(platform::GetResourceString(*c.Text)), platform::ToUtf8(c.Expected));
  }
  EXPECT_NE(platform::GetResourceString(sdxSetSingleCellAsPrintAreaConfirmation)
                .find(u"\r\n\r\nЕсли это правильно"),
            String::npos);
}

TEST_F(TSheetInputTest, AHyperlinkCellShowsItsTargetAfterTheHintPause) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  AddHyperlink(1, 1, u"http://example.com/a");
  Book.AddSheet(u"Data");
  AddHyperlink(2, 2, u"=Data!C5");
  Relayout();
  AddHyperlink(3, 3, u"http://example.com/b")->SetScreenTip(u"Подсказка");
  const struct {
    int32_t Row, Column;
    const Char* Expected;
  } cases[] = {
      {1, 1, u"http://example.com/a - Клик для перехода.\r\nКлик и удержание для выбора."},
      {2, 2, u"Data!C5 - Клик для перехода.\r\nКлик и удержание для выбора."},
      {3, 3, u"Подсказка"},
  };
  TdxSpreadSheetTableViewCellHintController& hints = Controller().CellHintController();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    Services.Tooltips.clear();
    const TPoint p = CellCenter(c.Row, c.Column);
    Control->MouseMove({}, p.X, p.Y);
    ASSERT_TRUE(hints.HintPending());
    EXPECT_EQ(hints.DelayTimer().Interval(), 300);
    EXPECT_TRUE(Services.Tooltips.empty());  // nothing before the pause
    // Moving inside the same cell keeps the pending hint; the pause then ends.
    Control->MouseMove({}, p.X + 1, p.Y);
    hints.DelayTimer().Fire();
    ASSERT_EQ(Services.Tooltips.size(), 1u);
    EXPECT_EQ(platform::ToUtf8(Services.Tooltips[0]), platform::ToUtf8(c.Expected));
  }
  // A cell without a hyperlink takes the hint away.
  const TPoint empty = CellCenter(5, 5);
  Control->MouseMove({}, empty.X, empty.Y);
  EXPECT_FALSE(hints.HintVisible());
  EXPECT_FALSE(hints.HintPending());
}

// Resting on a cell with a hidden comment shows the comment itself beside the cell after the hint
// pause; moving off hides it again where it was. None of it is an edit: the undo and redo lists
// stay as they were.
// A comment shown as the hint stands in front of every object, the ones after it in the list
// too: drawn last and hit first where they overlap. Its place in the list does not change, and
// once it is hidden again the others are in front as before.
TEST_F(TSheetInputTest, ACommentShownAsTheHintStandsInFrontOfTheObjectsAfterIt) {
  Book.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetCell* b2 = Sheet().CreateCell(1, 1);
  TdxSpreadSheetCommentContainer* comment = Sheet().Containers().AddCommentContainer(b2);
  comment->SetText(u"Behind");
  comment->SetVisible(false);
  const TRect place = TdxSpreadSheetCommentContainer::GetDefaultPosition(&Sheet(), b2);
  // A visible comment and a shape after it, both over the place the hint shows at.
  TdxSpreadSheetCommentContainer* other = Sheet().Containers().AddCommentContainer(Sheet().CreateCell(6, 0));
  other->Calculator().UpdateAnchors({place.Left + 10, place.Top + 10, place.Left + 90, place.Top + 60});
  auto* shape = Sheet().Containers().Add<TdxSpreadSheetShapeContainer>();
  shape->Calculator().UpdateAnchors({place.Left + 20, place.Top + 20, place.Left + 70, place.Top + 50});
  shape->Shape().Brush().SetColor(0xFF3060A0u);
  const int32_t undo = Book.History().UndoActionCount();
  Relayout();
  auto frontAt = [&](const TPoint& ASheetPoint) -> TdxSpreadSheetContainer* {
    Layout();
    const TPoint origin = Layout().ContentOrigin();
    TdxSpreadSheetTableViewHitTest& hit = Controller().HitTest();
    hit.Calculate({ASheetPoint.X - origin.X, ASheetPoint.Y - origin.Y});
    auto* viewInfo = dynamic_cast<TdxSpreadSheetContainerViewInfo*>(hit.HitObject());
    return viewInfo != nullptr ? &viewInfo->Container() : nullptr;
  };
  auto drawnLast = [&]() -> TdxSpreadSheetContainer* {
    TdxSpreadSheetContainerViewInfoList& list = Layout().Containers();
    return list.Count() > 0 ? &list.Items(list.Count() - 1)->Container() : nullptr;
  };
  const TPoint overlap{place.Left + 40, place.Top + 35};
  EXPECT_EQ(frontAt(overlap), shape);
  EXPECT_EQ(drawnLast(), shape);

  TdxSpreadSheetTableViewCellHintController& hints = Controller().CellHintController();
  const TPoint p = CellCenter(1, 1);
  Control->MouseMove({}, p.X, p.Y);
  hints.DelayTimer().Fire();
  ASSERT_TRUE(comment->Visible());
  EXPECT_EQ(hints.ShownComment(), comment);
  EXPECT_EQ(drawnLast(), comment);
  EXPECT_EQ(frontAt(overlap), comment);
  EXPECT_EQ(comment->Index(), 0);  // the list keeps its order
  EXPECT_EQ(Book.History().UndoActionCount(), undo);

  const TPoint empty = CellCenter(12, 8);
  Control->MouseMove({}, empty.X, empty.Y);
  EXPECT_EQ(hints.ShownComment(), nullptr);
  EXPECT_FALSE(comment->Visible());
  EXPECT_EQ(drawnLast(), shape);
  EXPECT_EQ(frontAt(overlap), shape);
  EXPECT_EQ(Book.History().UndoActionCount(), undo);
}

TEST_F(TSheetInputTest, AHiddenCommentShowsBesideItsCellWhileTheMouseRests) {
  Book.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetCell* b2 = Sheet().CreateCell(1, 1);
  TdxSpreadSheetCommentContainer* comment = Sheet().Containers().AddCommentContainer(b2);
  comment->SetText(u"Check");
  comment->SetVisible(false);
  const TRect away{400, 300, 520, 360};
  comment->Calculator().UpdateAnchors(away);
  {
    // Something to undo and something to redo.
    TdxSpreadSheetHistory& history = Book.History();
    for (int32_t i = 0; i < 2; ++i) {
      history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
      Sheet().CreateCell(8, i)->SetAsFloat(i);
      history.EndAction();
    }
    history.Undo(1);
  }
  const int32_t undo = Book.History().UndoActionCount();
  const int32_t redo = Book.History().RedoActionCount();
  ASSERT_GT(undo, 0);
  ASSERT_GT(redo, 0);
  Relayout();
  Book.SetModified(false);
  TdxSpreadSheetTableViewCellHintController& hints = Controller().CellHintController();
  const TPoint p = CellCenter(1, 1);
  Control->MouseMove({}, p.X, p.Y);
  ASSERT_TRUE(hints.HintPending());
  EXPECT_FALSE(comment->Visible());
  hints.DelayTimer().Fire();
  EXPECT_TRUE(hints.HintVisible());
  EXPECT_TRUE(comment->Visible());
  EXPECT_FALSE(Book.Modified());           // nothing a save writes has changed
  EXPECT_TRUE(Services.Tooltips.empty());  // the box is the hint, no tooltip
  const TRect place = TdxSpreadSheetCommentContainer::GetDefaultPosition(&Sheet(), b2);
  const TRect shown = comment->Calculator().CalculateBounds();
  EXPECT_EQ(shown.Left, place.Left);
  EXPECT_EQ(shown.Top, place.Top);
  EXPECT_EQ(shown.Width(), away.Width());
  EXPECT_EQ(shown.Height(), away.Height());
  // Resting on it again shows nothing more.
  Control->MouseMove({}, p.X + 1, p.Y);
  EXPECT_TRUE(hints.HintVisible());
  const TPoint empty = CellCenter(6, 6);
  Control->MouseMove({}, empty.X, empty.Y);
  EXPECT_FALSE(hints.HintVisible());
  EXPECT_FALSE(comment->Visible());
  EXPECT_EQ(comment->Calculator().CalculateBounds(), away);
  EXPECT_FALSE(Book.Modified());
  EXPECT_EQ(Book.History().UndoActionCount(), undo);
  EXPECT_EQ(Book.History().RedoActionCount(), redo);

  // A comment deleted while it shows as the hint ends in a plain hide.
  Relayout();
  Control->MouseMove({}, p.X, p.Y);
  hints.DelayTimer().Fire();
  ASSERT_TRUE(comment->Visible());
  Sheet().Containers().Delete(comment);
  Relayout();
  hints.Hide();
  EXPECT_FALSE(hints.HintVisible());
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(1, 1), nullptr);
}

TEST_F(TSheetInputTest, AHintWhoseTargetWentOrThatIsLockedShowsNothing) {
  TdxSpreadSheetHyperlink* link = AddHyperlink(1, 1, u"http://example.com");
  TdxSpreadSheetTableViewCellHintController& hints = Controller().CellHintController();
  const TPoint p = CellCenter(1, 1);
  Control->MouseMove({}, p.X, p.Y);
  ASSERT_TRUE(hints.HintPending());
  Sheet().Hyperlinks().Delete(link);
  Relayout();
  hints.DelayTimer().Fire();
  EXPECT_TRUE(Services.Tooltips.empty());
  EXPECT_FALSE(hints.HintVisible());

  // While a context menu is open no hint starts.
  AddHyperlink(1, 1, u"http://example.com");
  Relayout();
  hints.LockHint();
  Control->MouseMove({}, p.X, p.Y);
  EXPECT_FALSE(hints.HintPending());
  hints.UnlockHint();
  Control->MouseMove({}, p.X + 1, p.Y);
  EXPECT_TRUE(hints.HintPending());
  // A press hides a pending hint.
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
  EXPECT_FALSE(hints.HintPending());
  Control->MouseUp(0, {}, p.X, p.Y);
}

TEST_F(TSheetInputTest, AClickFollowsAHyperlinkOnlyAsAClick) {
  AddHyperlink(2, 1, u"http://example.com");
  Click(2, 1);
  ASSERT_EQ(Services.Opened.size(), 1u);
  EXPECT_EQ(platform::ToUtf8(Services.Opened[0]), "http://example.com");
  EXPECT_FALSE(Controller().ClickTimer().Enabled());  // stopped at the release

  // Held past the click timer (twice the double-click time), with Ctrl, or without the focus:
  // the cell is selected, nothing is opened.
  const TPoint p = CellCenter(2, 1);
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
  EXPECT_EQ(Controller().ClickTimer().Interval(), 800);
  Controller().ClickTimer().Fire();
  Control->MouseUp(0, {}, p.X, p.Y);
  Click(2, 1, {TShiftStateItem::ssCtrl});
  Services.Focused = false;
  Click(2, 1);
  Services.Focused = true;
  EXPECT_EQ(Services.Opened.size(), 1u);

  // On the focused cell's frame, just inside the cell's edge, the click follows it too.
  const TRect bounds = Layout().GetCellBounds(2, 1);
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, bounds.Left + 1, p.Y);
  Control->MouseUp(0, {}, bounds.Left + 1, p.Y);
  EXPECT_EQ(Services.Opened.size(), 2u);

  // A selection changed while the click timer runs makes the press no click.
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
  Sheet().Selection().SetFocused(4, 4);
  Relayout();
  Control->MouseUp(0, {}, p.X, p.Y);
  EXPECT_EQ(Services.Opened.size(), 2u);
}

// Web and e-mail addresses go to the desktop; anything else only after the user confirmed the
// full target; a place in the workbook is shown without the desktop.
TEST_F(TSheetInputTest, FollowingAHyperlinkAsksBeforeOpeningOtherTargets) {
  Book.AddSheet(u"Data");
  AddHyperlink(1, 1, u"file:///etc/passwd");
  AddHyperlink(1, 2, u"mailto:someone@example.com");
  AddHyperlink(1, 3, u"=Data!C5");
  Relayout();
  Click(1, 1);
  ASSERT_EQ(Services.Questions.size(), 1u);
  EXPECT_EQ(platform::ToUtf8(Services.Questions[0]), "file:///etc/passwd");
  EXPECT_TRUE(Services.Opened.empty());  // declined
  Services.ConfirmAnswer = true;
  Click(1, 1);
  ASSERT_EQ(Services.Opened.size(), 1u);
  Click(1, 2);
  ASSERT_EQ(Services.Opened.size(), 2u);
  EXPECT_EQ(platform::ToUtf8(Services.Opened[1]), "mailto:someone@example.com");
  EXPECT_EQ(Services.Questions.size(), 2u);  // no question for an e-mail address
  Click(1, 3);
  EXPECT_EQ(Services.Opened.size(), 2u);
  ASSERT_EQ(platform::ToUtf8(Book.ActiveSheet()->Caption()), "Data");
  EXPECT_EQ(Book.ActiveSheetAsTable()->Selection().FocusedRow(), 4);
  EXPECT_EQ(Book.ActiveSheetAsTable()->Selection().FocusedColumn(), 2);
}

TEST_F(TSheetInputTest, HoldingASelectionBelowTheCellsScrollsARowPerTick) {
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TPoint start = CellCenter(1, 1);
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, start.X, start.Y);
  const TPoint below{start.X, layout.ScrollableArea().Bottom - 3};
  Services.Cursor = below;
  Control->MouseMove({TShiftStateItem::ssLeft}, below.X, below.Y);
  TdxSpreadSheetTimer& timer = Controller().ScrollingTimer();
  ASSERT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 25);
  const int32_t first = layout.FirstScrollableRow();
  const int32_t bottomBefore = Sheet().Selection().Area().Bottom;
  for (int32_t tick = 1; tick <= 3; ++tick) {
    timer.Fire();
    EXPECT_EQ(Layout().FirstScrollableRow(), first + tick);
  }
  // The selection followed the pointer over the rows that came into view.
  EXPECT_GT(Sheet().Selection().Area().Bottom, bottomBefore);
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 1);
  Control->MouseUp(0, {}, below.X, below.Y);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(TSheetInputTest, APointOverTheFrozenRowsNeverScrolls) {
  Sheet().FreezePanes(2, -1);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TPoint start = CellCenter(5, 1);
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, start.X, start.Y);
  const TPoint frozen = CellCenter(0, 1);
  ASSERT_LT(frozen.Y, layout.ScrollableArea().Top);
  Control->MouseMove({TShiftStateItem::ssLeft}, frozen.X, frozen.Y);
  EXPECT_FALSE(Controller().ScrollingTimer().Enabled());
  Control->MouseUp(0, {}, frozen.X, frozen.Y);
}

TEST_F(TSheetInputTest, TheTabMenuFollowsTheSheetsAndTheStructureLock) {
  TdxSpreadSheetBuiltInPageControlTabPopupMenu menu(Control.get());
  auto enabled = [&](int32_t ATag) {
    const TdxSpreadSheetMenuEntry* item = menu.FindItem(ATag);
    EXPECT_NE(item, nullptr) << ATag;
    return item != nullptr && item->Enabled;
  };
  menu.Populate();
  EXPECT_EQ(platform::ToUtf8(menu.Items()[0].Caption), "&Insert");
  EXPECT_TRUE(enabled(3));
  EXPECT_FALSE(enabled(1));  // delete: only one visible sheet
  EXPECT_FALSE(enabled(2));  // hide
  EXPECT_FALSE(enabled(5));  // nothing hidden to unhide
  Book.AddSheet(u"Second");
  menu.Populate();
  EXPECT_TRUE(enabled(1));
  EXPECT_TRUE(enabled(2));
  Book.GetSheet(1)->SetVisible(false);
  menu.Populate();
  EXPECT_FALSE(enabled(1));
  Book.OptionsProtection().SetAllowChangeStructure(false);
  Book.OptionsProtection().SetProtected(true);
  menu.Populate();
  for (int32_t tag : {3, 1, 4, 2, 5}) EXPECT_FALSE(enabled(tag)) << tag;
  EXPECT_TRUE(enabled(6));  // protect the sheet stays
}

TEST_F(TSheetInputTest, RenamingToAnExistingNameWarnsAndAsksAgain) {
  Book.AddSheet(u"Other");
  const String first = Book.ActiveSheet()->Caption();
  TdxSpreadSheetBuiltInPageControlTabPopupMenu menu(Control.get());
  Services.Answers = {u"  other ", u"Fresh  "};
  menu.Rename();
  ASSERT_EQ(Services.Prompted.size(), 2u);
  EXPECT_EQ(Services.Prompted[0], first);
  EXPECT_EQ(platform::ToUtf8(Services.Prompted[1]), "other");  // asked again with what was entered
  ASSERT_EQ(Services.Warnings.size(), 1u);
  EXPECT_EQ(Services.Warnings[0], platform::GetResourceString(sdxErrorCannotRenameSheet));
  EXPECT_EQ(platform::ToUtf8(Book.ActiveSheet()->Caption()), "Fresh");
  // A blank name and a cancel leave the caption alone.
  Services.Answers = {u"   "};
  menu.Rename();
  menu.Rename();
  EXPECT_EQ(platform::ToUtf8(Book.ActiveSheet()->Caption()), "Fresh");
}

TEST_F(TSheetInputTest, TheSheetMenuFollowsTheSelection) {
  TdxSpreadSheetBuiltInTableViewPopupMenu menu(Control.get());
  AddHyperlink(0, 0, u"http://example.com");
  menu.Populate();
  std::vector<String> captions = Captions(menu.Items());
  auto has = [&](const char* ACaption) {
    return std::find_if(captions.begin(), captions.end(),
                        [&](const String& A) { return platform::ToUtf8(A) == ACaption; }) != captions.end();
  };
  EXPECT_TRUE(has("&Insert..."));
  EXPECT_TRUE(has("&Delete..."));
  EXPECT_TRUE(has("&Open Hyperlink"));
  EXPECT_FALSE(has("&Hide"));
  // Without a user-interface layer the clipboard items are disabled, and only the dialog form of
  // paste special is offered.
  EXPECT_FALSE(menu.FindItem(3)->Enabled);
  EXPECT_TRUE(has("Paste Special..."));
  EXPECT_FALSE(has("Paste Special"));

  Sheet().Selection().SelectColumns(1, 1);
  Services.Available[TdxSpreadSheetViewCommand::vcPasteSpecialValues] = true;
  menu.Populate();
  captions = Captions(menu.Items());
  EXPECT_TRUE(has("&Insert"));
  EXPECT_TRUE(has("&Delete"));
  EXPECT_TRUE(has("&Hide"));
  EXPECT_TRUE(has("&Unhide"));
  EXPECT_FALSE(has("&Open Hyperlink"));
  EXPECT_TRUE(has("Paste Special"));
  ASSERT_NE(menu.FindItem(21), nullptr);

  // Hide and unhide column B through the menu, one undo step each.
  menu.FindItem(12)->OnClick();
  EXPECT_FALSE(Sheet().Columns().IsItemVisible(1));
  menu.FindItem(28)->OnClick();
  EXPECT_TRUE(Sheet().Columns().IsItemVisible(1));
  Book.History().Undo();
  EXPECT_FALSE(Sheet().Columns().IsItemVisible(1));

  // A handler that takes the menu suppresses the built-in one.
  Control->OnTableViewContextPopup = [](TdxSpreadSheetTableView&, const TPoint&, bool& AHandled) {
    AHandled = true;
  };
  Services.Shown.clear();
  EXPECT_TRUE(Control->ContextPopup(CellCenter(3, 3)));
  EXPECT_TRUE(Services.Shown.empty());
  Control->OnTableViewContextPopup = nullptr;
  EXPECT_TRUE(Control->ContextPopup(CellCenter(3, 3)));
  EXPECT_FALSE(Services.Shown.empty());
}

// On a protected sheet Tab skips locked cells row by row; Enter does so column by column when the
// behaviour asks for it, else it simply moves down.
TEST_F(TSheetInputTest, TabAndEnterSkipLockedCellsOnAProtectedSheet) {
  for (auto [row, column] : {std::pair{0, 2}, {1, 0}, {3, 0}, {0, 4}})
    Sheet().CreateCell(row, column)->Style().SetLocked(false);
  Sheet().OptionsProtection().SetProtected(true);
  Sheet().Selection().SetFocused(0, 0);
  const struct {
    uint16_t Key;
    TShiftState Shift;
    bool SkipOnEnter;
    int32_t Row, Column;
  } steps[] = {
      {dxSpreadSheetKey::Tab, {}, false, 0, 2},
      {dxSpreadSheetKey::Tab, {}, false, 0, 4},
      {dxSpreadSheetKey::Tab, {}, false, 1, 0},
      {dxSpreadSheetKey::Tab, {TShiftStateItem::ssShift}, false, 0, 4},
      {dxSpreadSheetKey::Return, {}, true, 1, 0},   // nothing below E1 in column order: from the start
      {dxSpreadSheetKey::Return, {}, false, 2, 0},  // plain Enter moves down
  };
  for (const auto& step : steps) {
    Book.OptionsBehavior().EnterKeyNavigation = step.SkipOnEnter
                                                    ? TdxSpreadSheetEnterKeyNavigation::eknSkipLockedCells
                                                    : TdxSpreadSheetEnterKeyNavigation::eknDefault;
    Key(step.Key, step.Shift);
    EXPECT_EQ(Sheet().Selection().FocusedRow(), step.Row);
    EXPECT_EQ(Sheet().Selection().FocusedColumn(), step.Column);
  }
  // Enter in column order from A1: A2, then A4, then wrapping to C1.
  Book.OptionsBehavior().EnterKeyNavigation = TdxSpreadSheetEnterKeyNavigation::eknSkipLockedCells;
  Sheet().Selection().SetFocused(0, 0);
  for (auto [row, column] : {std::pair{1, 0}, {3, 0}, {0, 2}, {0, 4}, {1, 0}}) {
    Key(dxSpreadSheetKey::Return);
    EXPECT_EQ(Sheet().Selection().FocusedRow(), row);
    EXPECT_EQ(Sheet().Selection().FocusedColumn(), column);
  }
}

// Typing a table row by row: Enter after a run of Tabs goes to the next row at the column the run
// started in; any other move, a click or a selected range ends the run.
TEST_F(TSheetInputTest, EnterAfterTabsGoesBackToTheRunsFirstColumn) {
  const TShiftState none{};
  const TShiftState shift{TShiftStateItem::ssShift};
  const struct {
    const char* What;
    std::vector<std::pair<uint16_t, TShiftState>> Keys;
    int32_t Row, Column;
  } cases[] = {
      {"Tab Tab Enter",
       {{dxSpreadSheetKey::Tab, none}, {dxSpreadSheetKey::Tab, none}, {dxSpreadSheetKey::Return, none}},
       2,
       1},
      {"a second row",
       {{dxSpreadSheetKey::Tab, none},
        {dxSpreadSheetKey::Return, none},
        {dxSpreadSheetKey::Tab, none},
        {dxSpreadSheetKey::Tab, none},
        {dxSpreadSheetKey::Return, none}},
       3,
       1},
      {"Shift+Tab inside the run",
       {{dxSpreadSheetKey::Tab, none},
        {dxSpreadSheetKey::Tab, none},
        {dxSpreadSheetKey::Tab, shift},
        {dxSpreadSheetKey::Return, none}},
       2,
       1},
      {"an arrow ends the run",
       {{dxSpreadSheetKey::Tab, none}, {dxSpreadSheetKey::Right, none}, {dxSpreadSheetKey::Return, none}},
       2,
       3},
      {"Shift+Enter goes up in place",
       {{dxSpreadSheetKey::Tab, none}, {dxSpreadSheetKey::Return, shift}},
       0,
       2},
      {"plain Enter", {{dxSpreadSheetKey::Return, none}}, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Sheet().Selection().SetFocused(1, 1);
    for (const auto& [key, state] : c.Keys) Key(key, state);
    EXPECT_EQ(Sheet().Selection().FocusedRow(), c.Row);
    EXPECT_EQ(Sheet().Selection().FocusedColumn(), c.Column);
    Key(dxSpreadSheetKey::Escape);
  }
  // A click ends the run even where the run stopped.
  Sheet().Selection().SetFocused(1, 1);
  Key(dxSpreadSheetKey::Tab);
  Click(1, 2);
  Key(dxSpreadSheetKey::Return);
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 2);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 2);
}

TEST_F(TSheetInputTest, FormatKeysNeedTheFormatPermissionClipboardKeysDoNot) {
  using VC = TdxSpreadSheetViewCommand;
  const struct {
    uint16_t Key;
    TShiftState Shift;
    VC Command;
    int32_t Argument;
  } cases[] = {
      {'B', {TShiftStateItem::ssCtrl}, VC::vcToggleFontStyle, 0},
      {'5', {TShiftStateItem::ssCtrl}, VC::vcToggleFontStyle, 3},
      {'1', {TShiftStateItem::ssCtrl}, VC::vcFormatCellsDialog, -1},
      {'4', {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift}, VC::vcSetNumberFormat, 5},
      {'P', {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift}, VC::vcFormatCellsDialog, 2},
  };
  for (bool protectedSheet : {false, true}) {
    Sheet().OptionsProtection().SetProtected(protectedSheet);
    for (const auto& c : cases) {
      Services.Commands.clear();
      Key(c.Key, c.Shift);
      if (protectedSheet) {
        EXPECT_TRUE(Services.Commands.empty()) << c.Key;
      } else {
        ASSERT_EQ(Services.Commands.size(), 1u) << c.Key;
        EXPECT_EQ(Services.Commands[0], std::make_pair(c.Command, c.Argument));
      }
    }
    Services.Commands.clear();
    Key('C', {TShiftStateItem::ssCtrl});
    Key(dxSpreadSheetKey::Insert, {TShiftStateItem::ssShift});
    ASSERT_EQ(Services.Commands.size(), 2u);
    EXPECT_EQ(Services.Commands[0].first, VC::vcCopy);
    EXPECT_EQ(Services.Commands[1].first, VC::vcPaste);
  }
}

TEST_F(TSheetInputTest, CtrlZeroAndNineHideTheSelectedColumnsAndRowsInOneStep) {
  Sheet().Selection().Add(TRect{1, 1, 2, 3});
  Key('0', {TShiftStateItem::ssCtrl});
  for (int32_t column : {1, 2}) EXPECT_FALSE(Sheet().Columns().IsItemVisible(column));
  EXPECT_TRUE(Sheet().Columns().IsItemVisible(3));
  Key('9', {TShiftStateItem::ssCtrl});
  for (int32_t row : {1, 2, 3}) EXPECT_FALSE(Sheet().Rows().IsItemVisible(row));
  Book.History().Undo();
  for (int32_t row : {1, 2, 3}) EXPECT_TRUE(Sheet().Rows().IsItemVisible(row));
  EXPECT_FALSE(Sheet().Columns().IsItemVisible(1));
}

TEST_F(TSheetInputTest, CtrlShiftOSelectsTheCellsWithComments) {
  Sheet().Selection().SetFocused(6, 6);
  Key('O', {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift});
  EXPECT_EQ(Sheet().Selection().Count(), 1);  // no comments: nothing changes
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 6);
  Sheet().Containers().AddCommentContainer(Sheet().CreateCell(4, 1));
  Sheet().Containers().AddCommentContainer(Sheet().CreateCell(2, 3));
  Key('O', {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift});
  EXPECT_EQ(Sheet().Selection().Count(), 2);
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 2);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 3);
  EXPECT_TRUE(Sheet().Selection().IsCellSelected(4, 1));
}

namespace {

// The editor window as a test keeps it: a text and the rectangle it was shown over.
class TEditorDouble : public IdxSpreadSheetInplaceEditor {
 public:
  String EditorText() const override { return Text; }
  void SetEditorText(const String& AText) override { Text = AText; }
  void ShowEditor(const TRect& ABounds) override { Bounds = ABounds; }
  void HideEditor() override {}
  String Text;
  TRect Bounds{0, 0, 0, 0};
};

}  // namespace

// A long text grows the editor over whole empty columns in the direction the cell aligns to:
// rightwards from a left-aligned text, leftwards from a number (right-aligned); a merged cell
// keeps its area.
TEST_F(TSheetInputTest, TheEditorGrowsOverNeighbouringColumns) {
  TEditorDouble editor;
  TdxSpreadSheetTableViewEditingController& editing = Controller().EditingController();
  editing.SetEditor(&editor);
  Sheet().CreateCell(2, 5)->SetAsFloat(1);
  Sheet().MergedCells().Add(TRect{1, 6, 2, 6});
  const String longText = u"a text much longer than one column can show";
  const int32_t columnWidth = Sheet().Columns().GetItemSize(5);
  const struct {
    int32_t Row, Column;
    bool GrowsRight, GrowsLeft;
  } cases[] = {{2, 2, true, false}, {2, 5, false, true}, {6, 1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    Sheet().Selection().SetFocused(c.Row, c.Column);
    Relayout();
    editing.ShowEdit();
    editor.Text = c.Column == 5 ? u"123456789012345678901234567890" : longText;
    const TRect cell = Layout().GetAreaBounds(Sheet().MergedCells().ExpandArea(c.Column, c.Row));
    const TRect r = editing.EditorBounds();
    EXPECT_EQ(r.Top, cell.Top);
    if (c.GrowsRight) {
      EXPECT_EQ(r.Left, cell.Left + 1);
      EXPECT_GE(r.Right + 2 - cell.Right, 2 * columnWidth);
      EXPECT_EQ((r.Right + 2 - cell.Right) % columnWidth, 0);  // whole columns
    } else if (c.GrowsLeft) {
      EXPECT_EQ(r.Right, cell.Right - 2);
      EXPECT_GE(cell.Left - (r.Left - 1), columnWidth);
      EXPECT_EQ((cell.Left - (r.Left - 1)) % columnWidth, 0);
    } else {
      EXPECT_EQ(r.Left, cell.Left + 1);
      EXPECT_EQ(r.Right, cell.Right - 2);
    }
    editing.HideEdit(false);
  }
  // A short text stays in its cell.
  Sheet().Selection().SetFocused(3, 3);
  editing.ShowEdit();
  editor.Text = u"ab";
  const TRect cell = Layout().GetCellBounds(3, 3);
  EXPECT_EQ(editing.EditorBounds(), (TRect{cell.Left + 1, cell.Top, cell.Right - 2, cell.Bottom - 2}));
  editing.HideEdit(false);
  editing.SetEditor(nullptr);
}

// Ctrl+; opens the editor with today's date and Ctrl+' with the formula of the cell above; Enter
// stores what the editor shows as the cell's value.
TEST_F(TSheetInputTest, KeysOpenTheEditorWithTodayOrTheCellAbove) {
  TEditorDouble editor;
  TdxSpreadSheetTableViewEditingController& editing = Controller().EditingController();
  editing.SetEditor(&editor);
  Sheet().CreateCell(0, 1)->SetText(u"=1+2", true);
  Sheet().Selection().SetFocused(1, 1);
  Key(dxSpreadSheetKey::Oem7, {TShiftStateItem::ssCtrl});
  ASSERT_TRUE(editing.IsEditing());
  EXPECT_EQ(platform::ToUtf8(editor.Text), "=1+2");
  editing.HideEdit(false);

  const double today = std::floor(platform::LocalNow());
  Sheet().Selection().SetFocused(3, 3);
  Key(dxSpreadSheetKey::Oem1, {TShiftStateItem::ssCtrl});
  ASSERT_TRUE(editing.IsEditing());
  EXPECT_FALSE(editor.Text.empty());
  editing.EditorKeyDown(dxSpreadSheetKey::Return, {});
  ASSERT_NE(Sheet().GetCell(3, 3), nullptr);
  // A run across midnight may see the next day.
  EXPECT_NEAR(Sheet().GetCell(3, 3)->AsFloat(), today, 1.0);
  editing.SetEditor(nullptr);
}

// Ctrl+' takes the cell above's formula text (else its value as text), Ctrl+Shift+' the text the
// cell above shows; an empty cell above gives an empty editor either way.
TEST_F(TSheetInputTest, TheCellAboveGivesItsContentOrItsDisplayedText) {
  dxSpreadSheetFormulaEngineInitialize();
  TEditorDouble editor;
  TdxSpreadSheetTableViewEditingController& editing = Controller().EditingController();
  editing.SetEditor(&editor);
  Sheet().CreateCell(0, 1)->SetText(u"=1+2", true);
  TdxSpreadSheetCell* percent = Sheet().CreateCell(0, 2);
  percent->SetAsFloat(0.5);
  percent->Style().DataFormat().SetFormatCode(u"0%");
  Sheet().CreateCell(0, 3)->SetAsString(u"abc");
  const struct {
    int32_t Column;
    bool Shift;
    const char* Text;
  } cases[] = {
      {1, false, "=1+2"}, {1, true, "3"},   {2, false, "0.5"}, {2, true, "50%"},
      {3, false, "abc"},  {3, true, "abc"}, {4, false, ""},    {4, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Column << (c.Shift ? " shifted" : ""));
    Sheet().Selection().SetFocused(1, c.Column);
    const TShiftState shift = c.Shift ? TShiftState{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift}
                                      : TShiftState{TShiftStateItem::ssCtrl};
    Key(dxSpreadSheetKey::Oem7, shift);
    ASSERT_TRUE(editing.IsEditing());
    EXPECT_EQ(platform::ToUtf8(editor.Text), c.Text);
    editing.HideEdit(false);
  }
  editing.SetEditor(nullptr);
}

// A wheel notch (120 units) scrolls half its units in pixels of rows: 60 px, two rows of 30 px
// or three of 20; the least turn still moves a row; turning up comes back.
TEST_F(TSheetInputTest, AWheelNotchScrollsSixtyPixelsOfRows) {
  const struct {
    int32_t RowHeight, Delta, Rows;
  } cases[] = {{30, -120, 2}, {20, -120, 3}, {20, -1, 1}, {15, -240, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.RowHeight);
    Sheet().Rows().SetDefaultSize(c.RowHeight);
    Layout().SetFirstScrollableRow(10);
    Relayout();
    Controller().MouseWheel(c.Delta);
    EXPECT_EQ(Layout().FirstScrollableRow(), 10 + c.Rows);
    Controller().MouseWheel(-c.Delta);
    EXPECT_EQ(Layout().FirstScrollableRow(), 10);
  }
}

// With a floating object focused the menu offers the object's items: the order items only when
// the sheet has another object, Delete removes it.
TEST_F(TSheetInputTest, TheMenuOfAFocusedObjectOrdersAndDeletesIt) {
  TdxSpreadSheetPictureContainer* picture = Sheet().Containers().Add<TdxSpreadSheetPictureContainer>();
  Sheet().SetFocusedContainer(picture);
  TdxSpreadSheetBuiltInTableViewPopupMenu menu(Control.get());
  menu.Populate();
  ASSERT_NE(menu.FindItem(1), nullptr);
  EXPECT_FALSE(menu.FindItem(1)->Enabled);   // bring to front
  EXPECT_FALSE(menu.FindItem(24)->Enabled);  // send to back
  EXPECT_EQ(menu.FindItem(14), nullptr);     // no cell items
  Sheet().Containers().Add<TdxSpreadSheetShapeContainer>();
  Sheet().SetFocusedContainer(picture);
  menu.Populate();
  EXPECT_TRUE(menu.FindItem(1)->Enabled);
  menu.FindItem(1)->OnClick();
  EXPECT_EQ(picture->Index(), 1);
  menu.Populate();
  menu.FindItem(5)->OnClick();
  EXPECT_EQ(Sheet().Containers().Count(), 1);
}

// The editor losing the focus to another control ends the edit, keeping the text, once the
// focus change has settled (the UI thread's queue runs); to a part of the same control it stays.
TEST_F(TSheetInputTest, LosingTheFocusEndsTheEditAfterTheFocusSettles) {
  TEditorDouble editor;
  TdxSpreadSheetTableViewEditingController& editing = Controller().EditingController();
  editing.SetEditor(&editor);
  Sheet().Selection().SetFocused(1, 1);
  Controller().KeyPress(u'a');
  editor.Text = u"abc";
  editing.EditorFocusLost(true);
  platform::UiThreadQueue::Default().Drain();
  EXPECT_TRUE(editing.IsEditing());
  editing.EditorFocusLost(false);
  EXPECT_TRUE(editing.IsEditing());  // not before the queue runs
  platform::UiThreadQueue::Default().Drain();
  EXPECT_FALSE(editing.IsEditing());
  ASSERT_NE(Sheet().GetCell(1, 1), nullptr);
  EXPECT_EQ(platform::ToUtf8(Sheet().GetCell(1, 1)->AsString()), "abc");
  // A second loss before the queue runs ends the edit at once; the queued end then does nothing.
  Sheet().Selection().SetFocused(2, 1);
  Controller().KeyPress(u'x');
  editing.EditorFocusLost(false);
  editing.EditorFocusLost(false);
  EXPECT_FALSE(editing.IsEditing());
  Controller().KeyPress(u'y');
  platform::UiThreadQueue::Default().Drain();
  EXPECT_TRUE(editing.IsEditing());  // the stale end left the new edit alone
  editing.HideEdit(false);
  editing.SetEditor(nullptr);
}
