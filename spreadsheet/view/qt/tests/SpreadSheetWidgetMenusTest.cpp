/*
 * Drives a shown spreadsheet widget with hand-made Qt events and checks what its popup menus,
 * hyperlink hint and rename dialogs then show or do. The fixture owns the workbook and the widget;
 * the tests reach the model through Sheet() and the view through Widget->Control(). Menus and
 * dialogs block their caller in a nested event loop, so a timer is armed first and its callback
 * reads and closes the popup from inside that loop. What the callback copied out is checked once
 * the blocking call has returned.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <memory>
#include <vector>

#include "platform/core/TextTable.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/TextTableChecks.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetPopupMenus.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/qt/SpreadSheetMenuGlyphs.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

// A one-sheet workbook shown by a widget, driven by the events the window system sends.
class TSpreadSheetWidgetMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Widget = std::make_unique<TdxSpreadSheetWidget>(Book);
    Widget->resize(640, 400);
    Widget->show();
  }
  // The widget is built over Book, so it goes first, while the workbook still exists.
  void TearDown() override { Widget.reset(); }

  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  // Indexes are zero-based, so (2, 2) is C3. The layout is validated before its bounds are read,
  // since they are only meaningful once it is up to date. The result serves as a widget position
  // without scaling because these tests leave the zoom alone.
  QPoint CellCenter(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetTableViewInfo* layout = Widget->Control().ActiveViewInfo();
    layout->Validate();
    const TRect r = layout->GetCellBounds(ARow, AColumn);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // AButton is the button that changed and AButtons those still held after the event, so a release
  // passes Qt::NoButton for the second. sendEvent delivers at once, without the queue, and the
  // effects can be checked on return.
  void Mouse(QEvent::Type AType, const QPoint& APoint, Qt::MouseButton AButton, Qt::MouseButtons AButtons) {
    QMouseEvent event(AType, QPointF(APoint), Widget->mapToGlobal(QPointF(APoint)), AButton, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &event);
  }
  // Opens the context menu at APoint and gives back each action's text and whether it is enabled.
  std::vector<std::pair<QString, bool>> ContextMenuAt(const QPoint& APoint) {
    std::vector<std::pair<QString, bool>> actions;
    // The menu runs its own loop: it is read and closed from inside that loop.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // With no menu open the list stays empty, which callers see as a failed check on its
      // content.
      if (menu == nullptr) return;
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) actions.emplace_back(action->text(), action->isEnabled());
      // Closing the menu ends its loop and lets the sendEvent below return; left open, it would
      // block the test. The texts are copied out before that.
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, APoint, Widget->mapToGlobal(APoint));
    // Returns only after the menu has closed, so the timer has to be armed before this call and
    // the list is already filled after it.
    QApplication::sendEvent(Widget.get(), &event);
    return actions;
  }
  // Opens the context menu at APoint and gives back each action's text and picture.
  std::vector<std::pair<QString, QImage>> ContextMenuPicturesAt(const QPoint& APoint) {
    // Pictures are brought to 16 x 16 and one pixel format because QImage equality also compares
    // size and format. An action without an icon gives a null image, which stands for "no
    // picture".
    std::vector<std::pair<QString, QImage>> actions;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions())
        if (!action->isSeparator())
          actions.emplace_back(action->text(), action->icon().isNull()
                                                   ? QImage()
                                                   : action->icon().pixmap(16, 16).toImage().convertToFormat(
                                                         QImage::Format_ARGB32_Premultiplied));
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, APoint, Widget->mapToGlobal(APoint));
    QApplication::sendEvent(Widget.get(), &event);
    return actions;
  }
  // Keeps the event loop turning while time passes, so that timers such as the hint's can fire; a
  // plain sleep would hold them back. The 10 ms limit returns control regularly to the clock
  // check.
  static void Wait(int AMilliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < AMilliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // Declared before Widget, so it is also destroyed after it.
  TdxSpreadSheet Book;
  std::unique_ptr<TdxSpreadSheetWidget> Widget;
};

// The text must match exactly, mnemonic ampersand included. A missing item records a failure of
// its own; otherwise the false returned here would let an EXPECT_FALSE pass for an item that is
// not there.
bool EnabledOf(const std::vector<std::pair<QString, bool>>& AActions, const QString& AText) {
  for (const auto& [text, enabled] : AActions)
    if (text == AText) return enabled;
  ADD_FAILURE() << AText.toStdString() << " is not in the menu";
  return false;
}

}  // namespace

TEST_F(TSpreadSheetWidgetMenusTest, TheTabMenuOfAOneSheetWorkbookDisablesDeleteAndHide) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  const TRect tabs = Widget->Control().PageControl().Bounds();
  const auto actions = ContextMenuAt(QPoint(tabs.Left + 30, (tabs.Top + tabs.Bottom) / 2));
  // Stops the test here if no menu came, since the next line reads the first element.
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions[0].first, QString::fromUtf8("Вставить"));
  EXPECT_TRUE(EnabledOf(actions, QString::fromUtf8("Вставить")));
  EXPECT_FALSE(EnabledOf(actions, QString::fromUtf8("Удалить")));
  EXPECT_FALSE(EnabledOf(actions, QString::fromUtf8("Скрыть")));
  EXPECT_TRUE(EnabledOf(actions, QString::fromUtf8("Переименовать...")));
  // One sheet has no neighbour to move past.
  EXPECT_FALSE(EnabledOf(actions, QString::fromUtf8("Переместить влево")));
  EXPECT_FALSE(EnabledOf(actions, QString::fromUtf8("Переместить вправо")));
}

// The items that name a picture show it; the others show none.
TEST_F(TSpreadSheetWidgetMenusTest, TheMenuItemsShowTheirPictures) {
  const TRect tabs = Widget->Control().PageControl().Bounds();
  const auto tabItems = ContextMenuPicturesAt(QPoint(tabs.Left + 30, (tabs.Top + tabs.Bottom) / 2));
  Mouse(QEvent::MouseButtonPress, CellCenter(2, 2), Qt::RightButton, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, CellCenter(2, 2), Qt::RightButton, Qt::NoButton);
  const auto cellItems = ContextMenuPicturesAt(CellCenter(2, 2));
  // A null Glyph marks an item that must have no picture.
  const struct {
    QString Text;
    const char16_t* Glyph;
  } cases[] = {{QStringLiteral("&Insert"), u"DXSPREADSHEET_POPUPMENU_GLYPH_INSERTSHEET"},
               {QStringLiteral("&Delete"), u"DXSPREADSHEET_POPUPMENU_GLYPH_REMOVESHEET"},
               {QStringLiteral("&Rename..."), nullptr},
               {QStringLiteral("&Protect Sheet..."), u"DXSPREADSHEET_POPUPMENU_GLYPH_PROTECTION"},
               {QStringLiteral("Cu&t"), u"DXSPREADSHEET_POPUPMENU_GLYPH_CUT"},
               {QStringLiteral("&Copy"), u"DXSPREADSHEET_POPUPMENU_GLYPH_COPY"},
               {QStringLiteral("Clear Co&ntents"), nullptr},
               {QStringLiteral("&Format Cells..."), u"DXSPREADSHEET_POPUPMENU_GLYPH_FORMATCELLS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    // Points into tabItems or cellItems, which outlive it. The tab menu is searched first and the
    // first match is kept, so a text found in both menus is judged by the tab's item.
    const QImage* shown = nullptr;
    for (const auto* items : {&tabItems, &cellItems})
      for (const auto& [text, image] : *items)
        if (text == c.Text && shown == nullptr) shown = &image;
    ASSERT_NE(shown, nullptr) << "the item is in a menu";
    if (c.Glyph == nullptr) {
      EXPECT_TRUE(shown->isNull());
    } else {
      EXPECT_EQ(*shown, dxSpreadSheetMenuGlyphImage(c.Glyph));
    }
  }
}

TEST_F(TSpreadSheetWidgetMenusTest, TheSheetMenuTakesTheUserInterfacesCommands) {
  std::vector<std::pair<TdxSpreadSheetViewCommand, int32_t>> ran;
  // Allows copying alone: below, Copy is therefore enabled and Cut disabled.
  Widget->OnCanRunCommand = [](TdxSpreadSheetViewCommand ACommand) {
    return ACommand == TdxSpreadSheetViewCommand::vcCopy;
  };
  Widget->OnRunCommand = [&](TdxSpreadSheetViewCommand ACommand, int32_t AArgument) {
    ran.emplace_back(ACommand, AArgument);
  };
  // A right press comes before the menu, and selects the cell it is on.
  const QPoint p = CellCenter(2, 2);
  Mouse(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
  const auto actions = ContextMenuAt(p);
  EXPECT_TRUE(EnabledOf(actions, QStringLiteral("&Copy")));
  EXPECT_FALSE(EnabledOf(actions, QStringLiteral("Cu&t")));
  // Enabled although the callback above answers false for everything but vcCopy, so this item does
  // not depend on that answer.
  EXPECT_TRUE(EnabledOf(actions, QStringLiteral("Clear Co&ntents")));
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 2);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 2);
  // Keys reach the same commands.
  QKeyEvent bold(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
  QApplication::sendEvent(Widget.get(), &bold);
  // A count of one also shows that opening and closing the menu ran no command. The key gets
  // through even though OnCanRunCommand refuses vcToggleFontStyle.
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], std::make_pair(TdxSpreadSheetViewCommand::vcToggleFontStyle, 0));
}

TEST_F(TSpreadSheetWidgetMenusTest, AHyperlinkCellShowsItsTooltipAndAClickFollowsAPlace) {
  Book.AddSheet(u"Data");
  // Makes sure the link goes on the first sheet, whichever sheet is active after the addition.
  Book.SetActiveSheetIndex(0);
  Sheet().Hyperlinks().Add(1, 1)->SetValue(u"=Data!B3");
  Widget->Control().LayoutChanged();
  const QPoint p = CellCenter(1, 1);
  Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(Widget->Control().TableViewController().CellHintController().HintPending());
  // The hint appears only after its pause, so the wait covers that pause plus 300 ms of margin.
  Wait(Widget->Services().HintPause() + 300);
  EXPECT_TRUE(Widget->Control().TableViewController().CellHintController().HintVisible());
  EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Data!B3 - ")));
  Widget->setFocus();
  Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  // Sheet() follows the active sheet, so the focus checks below only mean something once Data is
  // active. B3 in the link is row 2, column 1 when counted from zero.
  ASSERT_EQ(Book.ActiveSheetIndex(), 1);
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 2);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 1);
  EXPECT_FALSE(QToolTip::isVisible());
}

// The rename box is wide enough for its whole title, with the program's name the window manager
// adds to it and the title bar's buttons, in Russian as in English.
TEST_F(TSpreadSheetWidgetMenusTest, TheRenameBoxShowsItsWholeTitle) {
  const QString program = QApplication::applicationDisplayName();
  QApplication::setApplicationDisplayName(QStringLiteral("Gridora"));
  // The display name belongs to the whole application, so it is put back however the test ends,
  // for the tests that run after it.
  const platform::ScopeExit restore([&] { QApplication::setApplicationDisplayName(program); });
  for (const uint32_t locale : {0u, platform::TextTable::RussianLocale}) {
    SCOPED_TRACE(locale);
    const TdxLocaleScope language(locale);
    // If no input box is found these stay zero and the title empty, so the checks fail rather than
    // pass: 0 is not at least 0 + 120.
    int width = 0, needed = 0;
    QString title;
    QTimer::singleShot(0, [&] {
      auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (input == nullptr) return;
      title = input->windowTitle();
      width = input->width();
      needed = input->fontMetrics().horizontalAdvance(title + QStringLiteral(" \u2014 Gridora"));
      // Ends the dialog's loop so that Rename() returns, without entering a new name before the
      // second language's turn.
      input->reject();
    });
    TdxSpreadSheetBuiltInPageControlTabPopupMenu menu(&Widget->Control());
    menu.Rename();
    EXPECT_EQ(title, QString::fromStdU16String(platform::GetResourceString(sdxRenameDialogCaption)));
    // Leaves 120 pixels beyond the text for the buttons: a title measuring 300 needs a box of at
    // least 420.
    EXPECT_GE(width, needed + 120) << title.toStdString();
  }
}

// The rename box and the warning are the toolkit's dialogs: a name another sheet has is refused
// with the warning, and the box comes back with what was entered.
TEST_F(TSpreadSheetWidgetMenusTest, RenamingToAnExistingNameWarnsAndAsksAgainInDialogs) {
  Book.AddSheet(u"Other");
  Book.SetActiveSheetIndex(0);
  std::vector<QString> seen;  // each dialog as it came: its kind and the text it showed
  int step = 0;
  // A repeating timer, because one Rename() call brings up several dialogs in turn; a single shot
  // would answer the first and leave the next waiting forever. Ticks that find neither kind of
  // dialog do nothing.
  QTimer driver;
  driver.setInterval(10);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* input = qobject_cast<QInputDialog*>(modal)) {
      // The text is noted before it is overwritten, so it shows what the box itself offered.
      seen.push_back(u"input:"_qs + input->textValue());
      // Only input boxes advance step. The first one offers "Sheet1" and is given "Other"; the
      // warning follows; the second offers "Other" and is given "Fresh".
      input->setTextValue(step++ == 0 ? u"Other"_qs : u"Fresh"_qs);
      input->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back(u"warning:"_qs + box->text());
      box->accept();
    }
  });
  driver.start();
  TdxSpreadSheetBuiltInPageControlTabPopupMenu menu(&Widget->Control());
  menu.Rename();
  driver.stop();
  // Exactly three dialogs: box, warning, box. A fourth would mean that "Fresh" had been refused
  // too.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], u"input:Sheet1"_qs);
  EXPECT_TRUE(seen[1].startsWith(u"warning:"_qs));
  EXPECT_EQ(seen[2], u"input:Other"_qs);
  EXPECT_EQ(platform::ToUtf8(Book.ActiveSheet()->Caption()), "Fresh");
  EXPECT_EQ(platform::ToUtf8(Book.GetSheet(1)->Caption()), "Other");
}
