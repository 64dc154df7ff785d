#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QWindow>
#include <memory>
#include <vector>

#include "platform/testing/qt/GuiTestSupport.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/ActionBinding.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "platform/ui/qt/RibbonGallery.h"
#include "platform/ui/qt/RibbonStatusBar.h"

namespace {

class TRibbonApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      FApplication = std::make_unique<office_testing::TdxTestApplication>("platform_ui_qt_tests");
    }
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

const ::testing::Environment* const RibbonApplication =
    ::testing::AddGlobalTestEnvironment(new TRibbonApplicationEnvironment);

// An action that counts its runs and can be switched off.
class TCountingAction : public TdxBasicAction {
 public:
  explicit TCountingAction(const String& ACaption) { SetCaption(ACaption); }
  int Runs = 0;

 protected:
  void ExecuteTarget(TdxActionTarget*) override { ++Runs; }
};

class TRibbonTest : public ::testing::Test {
 protected:
  TdxActionTarget Target;
  TdxActionRunner Run = [this](TdxBasicAction& AAction) { AAction.Execute(&Target); };
};

TEST_F(TRibbonTest, AButtonFollowsItsActionAndRunsIt) {
  TCountingAction action(u"&Copy");
  TdxRibbon ribbon(Run, nullptr);
  TdxRibbonGroup& group = ribbon.AddTab(QStringLiteral("Home")).AddGroup(QStringLiteral("Clipboard"));
  QToolButton& button = group.AddSmallButton(action);
  EXPECT_EQ(button.text(), QStringLiteral("&Copy"));
  button.click();
  EXPECT_EQ(action.Runs, 1);
  action.SetEnabled(false);
  EXPECT_FALSE(button.isEnabled());
  action.SetCaption(u"Copy all");
  EXPECT_EQ(button.text(), QStringLiteral("Copy all"));
  action.SetChecked(true);
  EXPECT_TRUE(button.isChecked());
  // A menu entry follows the same action.
  QToolButton& dropDown = group.AddDropDown(QStringLiteral("More"), false);
  group.AddMenuItem(*dropDown.menu(), action);
  ASSERT_EQ(dropDown.menu()->actions().size(), 1);
  EXPECT_FALSE(dropDown.menu()->actions()[0]->isEnabled());
  action.SetEnabled(true);
  dropDown.menu()->actions()[0]->trigger();
  EXPECT_EQ(action.Runs, 2);
}

// A checked menu entry with a glyph shows a tick on the screen: the style draws no tick beside a
// glyph, so the glyph itself is drawn ticked while the entry is checked, and plain again after.
TEST_F(TRibbonTest, ACheckedMenuEntryWithAGlyphShowsATick) {
  QPixmap white(16, 16);
  white.fill(Qt::white);
  dxSetGlyphProvider(
      [&](const String& AName) { return AName == u"Test\\Plain.png" ? QIcon(white) : QIcon(); });
  TCountingAction plain(u"Plain"), other(u"Other");
  for (TCountingAction* action : {&plain, &other}) {
    action->SetImageName(u"Test\\Plain.png");
    action->SetAutoCheck(true);
  }
  TdxRibbon ribbon(Run, nullptr);
  TdxRibbonGroup& group = ribbon.AddTab(QStringLiteral("Layout")).AddGroup(QStringLiteral("Page"));
  QToolButton& dropDown = group.AddDropDown(QStringLiteral("Choice"), false);
  group.AddMenuItem(*dropDown.menu(), plain);
  group.AddMenuItem(*dropDown.menu(), other);
  QMenu& menu = *dropDown.menu();
  // The dark pixels in each entry's glyph strip (the white glyph has none of its own).
  const auto tickInk = [&menu] {
    menu.popup(QPoint(0, 0));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    const QImage shot = menu.grab().toImage();
    std::vector<int> ink;
    for (QAction* entry : menu.actions()) {
      const QRect place = menu.actionGeometry(entry);
      int count = 0;
      for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x < place.left() + place.height(); ++x)
          count += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
      ink.push_back(count);
    }
    menu.hide();
    return ink;
  };
  const std::vector<int> unticked = tickInk();
  plain.SetChecked(true);
  const std::vector<int> ticked = tickInk();
  ASSERT_EQ(ticked.size(), 2u);
  EXPECT_GT(ticked[0], unticked[0] + 10) << "the checked entry shows no tick";
  EXPECT_EQ(ticked[1], unticked[1]) << "the other entry shows a tick";
  plain.SetChecked(false);
  EXPECT_EQ(tickInk(), unticked) << "the tick stays after the entry is unchecked";
  dxSetGlyphProvider(nullptr);
}

// A tab too narrow for its groups folds them from the right, each into one button whose drop-down
// holds the group's items; an item run from the drop-down closes it. Unfolded groups keep their
// full widths (their captions are never squeezed), and a wider tab unfolds them again.
TEST_F(TRibbonTest, GroupsThatDoNotFitFoldFromTheRightIntoDropDowns) {
  std::vector<std::unique_ptr<TCountingAction>> actions;
  TdxRibbon ribbon(Run, nullptr);
  TdxRibbonTab& tab = ribbon.AddTab(QStringLiteral("Home"));
  for (const char* caption : {"Clipboard", "Font formatting", "Paragraph alignment"}) {
    TdxRibbonGroup& group = tab.AddGroup(QString::fromUtf8(caption));
    for (int i = 0; i < 3; ++i) {
      actions.push_back(std::make_unique<TCountingAction>(String(u"Command ") + char16_t(u'A' + i)));
      group.AddLargeButton(*actions.back());
    }
  }
  const std::vector<TdxRibbonGroup*>& groups = tab.Groups();
  ribbon.show();  // measured once the style has polished the buttons
  QCoreApplication::processEvents();
  const int full = tab.sizeHint().width();
  ribbon.resize(full + 10, ribbon.sizeHint().height());
  QCoreApplication::processEvents();
  for (TdxRibbonGroup* group : groups) {
    EXPECT_FALSE(group->Folded()) << group->Caption().toStdString();
    EXPECT_EQ(group->width(), group->UnfoldedWidth());
  }
  // Room for all but the last group: that one folds alone.
  ribbon.resize(full - groups[2]->UnfoldedWidth() + groups[2]->FoldedWidth() + 4, ribbon.height());
  QCoreApplication::processEvents();
  EXPECT_FALSE(groups[0]->Folded());
  EXPECT_FALSE(groups[1]->Folded());
  ASSERT_TRUE(groups[2]->Folded());
  EXPECT_TRUE(groups[2]->FoldedButton().isVisible());
  EXPECT_EQ(groups[2]->FoldedButton().text(), QStringLiteral("Paragraph alignment"));
  EXPECT_FALSE(groups[2]->Items()[0]->isVisible());
  EXPECT_EQ(groups[1]->width(), groups[1]->UnfoldedWidth());
  EXPECT_LE(groups[2]->geometry().right(), tab.width());

  groups[2]->FoldedButton().click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(groups[2]->DropDown().isVisible());
  QToolButton* second = groups[2]->Items()[1];
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(groups[2]->DropDown().isAncestorOf(second));
  second->click();
  EXPECT_EQ(actions[7]->Runs, 1);
  EXPECT_FALSE(groups[2]->DropDown().isVisible());

  // An entry of a drop-down's menu that the program connected itself closes the drop-down too.
  QToolButton& more = groups[2]->AddDropDown(QStringLiteral("More"), false);
  QAction* own = more.menu()->addAction(QStringLiteral("Own entry"));
  int ownRuns = 0;
  QObject::connect(own, &QAction::triggered, [&ownRuns] { ++ownRuns; });
  groups[2]->FoldedButton().click();
  ASSERT_TRUE(groups[2]->DropDown().isVisible());
  own->trigger();
  EXPECT_EQ(ownRuns, 1);
  EXPECT_FALSE(groups[2]->DropDown().isVisible());

  // Narrower still: the middle group folds as well, the first stays whole.
  ribbon.resize(groups[0]->UnfoldedWidth() + groups[1]->FoldedWidth() + groups[2]->FoldedWidth() + 20,
                ribbon.height());
  QCoreApplication::processEvents();
  EXPECT_FALSE(groups[0]->Folded());
  EXPECT_TRUE(groups[1]->Folded());
  EXPECT_TRUE(groups[2]->Folded());
  EXPECT_LT(groups[0]->geometry().right(), groups[1]->geometry().left());

  ribbon.resize(tab.sizeHint().width() + 10, ribbon.height());  // the last group is wider now
  QCoreApplication::processEvents();
  for (TdxRibbonGroup* group : groups) {
    EXPECT_FALSE(group->Folded());
    EXPECT_FALSE(group->FoldedButton().isVisible());
    EXPECT_TRUE(group->Items()[0]->isVisible());
    EXPECT_FALSE(group->DropDown().isAncestorOf(group->Items()[0]));
  }
  groups[2]->Items()[0]->click();
  EXPECT_EQ(actions[6]->Runs, 1);
}

TEST_F(TRibbonTest, AButtonOutlivingItsActionDoesNothing) {
  TdxRibbon ribbon(Run, nullptr);
  TdxRibbonGroup& group = ribbon.AddTab(QStringLiteral("Home")).AddGroup(QStringLiteral("Clipboard"));
  auto action = std::make_unique<TCountingAction>(u"Go");
  QToolButton& button = group.AddSmallButton(*action);
  action.reset();
  button.click();  // must not touch the freed action
  SUCCEED();
}

TEST_F(TRibbonTest, AHiddenTabHasNoPlaceInTheTabRow) {
  TdxRibbon ribbon(Run, nullptr);
  ribbon.AddTab(QStringLiteral("File"), false);
  ribbon.AddTab(QStringLiteral("Home"));
  ribbon.AddTab(QStringLiteral("View"));
  const QTabBar* bar = ribbon.findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->count(), 2);
  EXPECT_EQ(bar->tabText(0), QStringLiteral("Home"));
  EXPECT_EQ(ribbon.ActiveTab(), 1);
  ribbon.SetActiveTab(2);
  EXPECT_EQ(ribbon.ActiveTab(), 2);
  EXPECT_EQ(bar->currentIndex(), 1);
  ribbon.SetActiveTab(0);  // the hidden tab: the first shown one stands in
  EXPECT_EQ(ribbon.ActiveTab(), 1);
  ribbon.SetMinimized(true);
  EXPECT_TRUE(ribbon.Minimized());
}

// Contextual tabs come and go after the ribbon is built: the tab row and its positions follow, the
// active tab stays while shown, and a hidden active tab gives way to the tab before it.
TEST_F(TRibbonTest, ATabShownOrHiddenAfterTheRibbonIsBuilt) {
  TdxRibbon ribbon(Run, nullptr);
  ribbon.AddTab(QStringLiteral("Home"));
  ribbon.AddTab(QStringLiteral("View"));
  TdxRibbonTab& table = ribbon.AddTab(QStringLiteral("Table"), false);
  TdxRibbonTab& header = ribbon.AddTab(QStringLiteral("Header"), false);
  const QTabBar* bar = ribbon.findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  const auto row = [bar] {
    QStringList texts;
    for (int i = 0; i < bar->count(); ++i) texts << bar->tabText(i);
    return texts.join(QLatin1Char(','));
  };
  ASSERT_EQ(row(), QStringLiteral("Home,View"));
  ribbon.SetTabVisible(header, true);
  ribbon.SetTabVisible(table, true);
  EXPECT_EQ(row(), QStringLiteral("Home,View,Table,Header"));
  EXPECT_EQ(ribbon.ActiveTab(), 0) << "showing a tab moved the user";
  ribbon.SetActiveTab(2);
  EXPECT_EQ(ribbon.ActiveTab(), 2);
  // Asked again, nothing changes.
  ribbon.SetTabVisible(table, true);
  EXPECT_EQ(row(), QStringLiteral("Home,View,Table,Header"));
  EXPECT_EQ(ribbon.ActiveTab(), 2);
  // The active tab goes: back to the tab the user came to it from, not the one beside it.
  ribbon.SetTabVisible(table, false);
  EXPECT_EQ(row(), QStringLiteral("Home,View,Header"));
  EXPECT_EQ(ribbon.ActiveTab(), 0);
  EXPECT_EQ(bar->currentIndex(), 0);
  // A click on the row picks the tab at its new position.
  const_cast<QTabBar*>(bar)->setCurrentIndex(2);
  EXPECT_EQ(ribbon.ActiveTab(), 3);
  // Came to from View by a click, the header's tab gives way to View.
  const_cast<QTabBar*>(bar)->setCurrentIndex(1);
  const_cast<QTabBar*>(bar)->setCurrentIndex(2);
  ribbon.SetTabVisible(header, false);
  EXPECT_EQ(ribbon.ActiveTab(), 1);
  // Where the tab the user came from has gone meanwhile, the one shown before takes its place.
  ribbon.SetTabVisible(table, true);
  ribbon.SetTabVisible(header, true);
  ribbon.SetActiveTab(2);  // Table, from View
  ribbon.SetActiveTab(3);  // then Header, from Table
  ribbon.SetTabVisible(table, false);
  ribbon.SetTabVisible(header, false);
  EXPECT_EQ(ribbon.ActiveTab(), 1);
  EXPECT_EQ(row(), QStringLiteral("Home,View"));
  ribbon.SetTabVisible(header, true);
  // A tab of another ribbon is not this one's to change.
  TdxRibbon other(Run, nullptr);
  TdxRibbonTab& foreign = other.AddTab(QStringLiteral("Foreign"));
  ribbon.SetTabVisible(foreign, false);
  EXPECT_TRUE(foreign.IsVisibleTab());
  EXPECT_EQ(row(), QStringLiteral("Home,View,Header"));
}

// A contextual tab's header wears its colour: a band of it along its top and a tint below; an
// ordinary tab keeps the style's own look. The colour follows the tab as tabs come and go.
TEST_F(TRibbonTest, AContextualTabsHeaderWearsItsColour) {
  TdxRibbon ribbon(Run, nullptr);
  ribbon.AddTab(QStringLiteral("Home"));
  TdxRibbonTab& header = ribbon.AddTab(QStringLiteral("Header"), false);
  TdxRibbonTab& table = ribbon.AddTab(QStringLiteral("Table"), false);
  ribbon.SetTabContextColor(table, QColor(255, 255, 0));
  ribbon.SetTabContextColor(header, QColor(255, 0, 255));
  ribbon.SetTabVisible(table, true);
  ribbon.resize(600, 140);
  ribbon.show();
  QTabBar* bar = ribbon.findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->count(), 2);
  const auto bandColour = [bar](int AIndex) {
    const QImage image = bar->grab().toImage();
    const QRect tab = bar->tabRect(AIndex);
    return image.pixelColor(tab.center().x(), tab.top() + 1);
  };
  EXPECT_EQ(bandColour(1), QColor(255, 255, 0));
  EXPECT_NE(bandColour(0), QColor(255, 255, 0));
  EXPECT_NE(bandColour(0), QColor(255, 0, 255));
  ribbon.SetTabVisible(header, true);
  ASSERT_EQ(bar->count(), 3);
  EXPECT_EQ(bandColour(1), QColor(255, 0, 255));
  EXPECT_EQ(bandColour(2), QColor(255, 255, 0));
  EXPECT_EQ(table.ContextColor(), QColor(255, 255, 0));
}

TEST_F(TRibbonTest, TheBackstageCaptionFollowsTheActiveTab) {
  QWidget window;
  window.resize(800, 600);
  TdxRibbonBackstageView backstage(Run, &window);
  backstage.AddTab(QStringLiteral("&Open"));
  backstage.AddTab(QStringLiteral("About"));
  int changes = 0;
  backstage.OnTabChanged = [&] { ++changes; };
  EXPECT_EQ(backstage.ActiveTab(), 0);
  EXPECT_EQ(backstage.CaptionPanel().text(), QStringLiteral("Open"));
  backstage.TabButton(1).click();
  EXPECT_EQ(backstage.ActiveTab(), 1);
  EXPECT_EQ(backstage.CaptionPanel().text(), QStringLiteral("About"));
  EXPECT_EQ(changes, 1);
  TCountingAction action(u"New");
  QPushButton& newButton = backstage.AddButton(action);
  window.show();
  backstage.Popup();
  EXPECT_TRUE(backstage.IsShown());
  EXPECT_EQ(backstage.geometry(), window.rect());
  newButton.click();
  EXPECT_EQ(action.Runs, 1);
  EXPECT_FALSE(backstage.IsShown());  // a command closes the view
}

// The keyboard goes back to the document once the view is closed, whichever of its widgets had it
// (the list of recent documents clicked, a button, the view itself after Escape).
TEST_F(TRibbonTest, TheBackstageGivesTheKeyboardBackWhenItCloses) {
  QWidget window;
  window.resize(800, 600);
  auto* editor = new QLineEdit(&window);
  TdxRibbonBackstageView backstage(Run, &window);
  QWidget& page = backstage.AddTab(QStringLiteral("&Open"));
  auto* list = new QLineEdit(&page);
  // Next in the focus chain after the view: where the keyboard would go by itself.
  new QLineEdit(&window);
  window.show();
  // The window's focus widget is what it gives the keyboard to when it is active (a window on a
  // desktop without a window manager may not be).
  editor->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(window.focusWidget(), editor);
  for (const bool intoTheList : {false, true}) {
    SCOPED_TRACE(intoTheList);
    backstage.Popup();
    QCoreApplication::processEvents();
    EXPECT_NE(window.focusWidget(), editor);
    if (intoTheList) list->setFocus();
    QCoreApplication::processEvents();
    backstage.HideView();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.focusWidget(), editor);
  }
}

TEST_F(TRibbonTest, AGalleryReportsTheClickedItemsHint) {
  TdxRibbonGalleryGroup gallery;
  gallery.SetItems(
      {{u"a.xlsx", u"home » a.xlsx", u"/home/a.xlsx"}, {u"b.xlsx", u"b.xlsx", u"/b.xlsx", true}});
  EXPECT_EQ(gallery.CheckedIndex(), 1);
  String clicked;
  gallery.OnItemClick = [&](int, const TdxRibbonGalleryItem& AItem) { clicked = AItem.Hint; };
  gallery.ClickItem(0);
  EXPECT_EQ(clicked, u"/home/a.xlsx");
  gallery.ClickItem(7);  // no such item
  EXPECT_EQ(clicked, u"/home/a.xlsx");
  gallery.SetCheckedIndex(0);
  EXPECT_EQ(gallery.CheckedIndex(), 0);
}

TEST_F(TRibbonTest, TheKeyboardPanelFollowsTheLockKeys) {
  QWidget window;
  TdxRibbonStatusBar bar(&window);
  TdxStatusBarKeyboardStatePanel& panel = bar.AddKeyboardStatePanel();
  QLabel& indicator = bar.AddStateIndicatorPanel();
  EXPECT_EQ(panel.Texts(), (QStringList{QString(), QString(), QString(), QStringLiteral("INS")}));
  window.show();
  auto press = [&window](Qt::Key AKey) {
    QKeyEvent event(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &event);
  };
  press(Qt::Key_CapsLock);
  press(Qt::Key_Insert);
  EXPECT_EQ(panel.Texts(),
            (QStringList{QStringLiteral("CAPS"), QString(), QString(), QStringLiteral("OVR")}));
  press(Qt::Key_CapsLock);
  EXPECT_FALSE(panel.CapsLock());
  TdxRibbonStatusBar::SetIndicatorState(indicator, true);
  EXPECT_TRUE(TdxRibbonStatusBar::IndicatorState(indicator));
}

}  // namespace
