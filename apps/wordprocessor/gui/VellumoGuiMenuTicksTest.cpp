// The word processor end to end under the Russian locale: the drop-down menus whose entries name
// the state of the selection tick the one entry that matches it, on the screen. Page Layout >
// Orientation and Line Numbers tick the current section's orientation and numbering, and follow a
// choice; the table tools' Borders menu ticks All Borders alone in a new grid and nothing once one
// edge is gone (see VellumoGuiTestSupport.h).
#include <QMenu>
#include <QRegularExpression>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/formats/rtf/RtfFormat.h"

using namespace vellumo_gui;

namespace {

QString TicksMenuText(const platform::ResourceString& AText) {
  return QString::fromStdU16String(platform::GetResourceString(AText));
}

// Dark pixels, a tick's ink, left of an entry's text: the strip where the menu draws a checkable
// entry's box.
int TickInk(const QImage& AMenu, const QRect& AEntry) {
  const QRect strip(AEntry.left(), AEntry.top() + 2, std::min(AEntry.height(), 24), AEntry.height() - 4);
  return InkCount(AMenu, strip, 90);
}

}  // namespace

class TVellumoGuiMenuTicksTest : public TVellumoGuiRussianLocaleTest {
 protected:
  static void SetUpTestSuite() {
    TVellumoGuiRussianLocaleTest::SetUpTestSuite();
    InitializeRtfFormat();
  }
  void SetUp() override {
    TVellumoGuiRussianLocaleTest::SetUp();
    RegisterVellumoTexts();
    platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  }

  // A drop-down of the ribbon as the same window made here lays it out: the tab's header, the
  // item, and its entries' places inside the open menu with the ink their tick strips show while
  // nothing is ticked.
  struct TDropDown {
    QPoint Tab{-1, -1};
    QPoint Item{-1, -1};
    QStringList Entries;
    std::vector<QRect> Places;
    std::vector<int> BlankInk;
  };
  TDropDown DropDown(const QSize& AWindowSize, const QString& ATab, const QString& ACaption,
                     bool AContextual = false) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TFormVellumo& form = *laidOut;
    TDropDown result;
    TdxRibbonTab* tab = form.Ribbon().FindTab(ATab);
    if (tab == nullptr) return result;
    if (AContextual) form.Ribbon().SetTabVisible(*tab, true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    result.Tab = ActivateTab(form, ATab);
    // The buttons and the galleries the groups hold.
    for (QToolButton* button : tab->findChildren<QToolButton*>()) {
      if (button->text() != ACaption || !button->isVisible() || button->menu() == nullptr) continue;
      result.Item = button->mapTo(&form, button->rect().center());
      QMenu& menu = *button->menu();
      // The menu lays its entries out once it shows; drawn here with nothing ticked, it tells
      // what an entry's strip holds without a tick.
      menu.popup(QPoint(0, 0));
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
      // Unchecked through the window's items, so that a glyph is drawn plain too.
      for (const auto& [id, item] : form.EditorCommandActions()) item->SetChecked(false);
      for (QAction* action : menu.actions()) action->setChecked(false);
      const QImage blank = menu.grab().toImage();
      for (QAction* action : menu.actions()) {
        if (!action->isCheckable() || action->menu() != nullptr || !action->isVisible()) continue;
        result.Entries << action->text();
        result.Places.push_back(menu.actionGeometry(action));
        result.BlankInk.push_back(TickInk(blank, result.Places.back()));
      }
      menu.hide();
      return result;
    }
    return result;
  }

  // Opens the drop-down in the program (its tab's header clicked first) and answers the entries
  // that show a tick, and the open menu's window and place.
  QStringList OpenAndReadTicks(const QString& AWindow, QProcess& AProgram, const TDropDown& ADropDown,
                               QString& AMenu, QRect& AMenuBounds, const char* AShotName) {
    Click(AWindow, ADropDown.Tab);
    WaitForSettledScreen();
    const QStringList before = ProcessWindows(AProgram.processId());
    Click(AWindow, ADropDown.Item);
    AMenu = WaitForWindowBeyond(AProgram.processId(), before);
    if (AMenu.isEmpty()) return {QStringLiteral("(no menu opened)")};
    AMenuBounds = SettledGeometry(AMenu);
    const QImage shot = WindowShot(AMenuBounds);
    SaveShot(shot, AShotName);
    QStringList ticked;
    for (size_t i = 0; i < ADropDown.Places.size(); ++i)
      if (TickInk(shot, ADropDown.Places[i]) > ADropDown.BlankInk[i] + 6) ticked << ADropDown.Entries[i];
    return ticked;
  }
  void CloseMenu(const QString& AWindow, QProcess& AProgram, const QString& AMenu) {
    Key(AWindow, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitForWindowGone(AMenu, AProgram.processId())) << "the menu stayed open";
  }
  void ChooseEntry(QProcess& AProgram, const QString& AMenu, const QRect& AMenuBounds,
                   const TDropDown& ADropDown, const QString& AEntry) {
    const qsizetype index = ADropDown.Entries.indexOf(AEntry);
    ASSERT_GE(index, 0) << AEntry.toStdString() << " is not in the menu";
    ClickOnScreen(AMenuBounds.topLeft() + ADropDown.Places[static_cast<size_t>(index)].center());
    ASSERT_TRUE(WaitForWindowGone(AMenu, AProgram.processId())) << "the menu stayed open";
  }
};

// Page Layout > Orientation, Columns and Line Numbers on a new portrait document of one column
// without line numbers: Книжная, Одна and Нет are ticked; after Альбомная, Две and Непрерывная are
// chosen, those are. The entries of Columns have glyphs, which the style draws no tick beside.
TEST_F(TVellumoGuiMenuTicksTest, TheSectionMenusTickTheSectionsOrientationAndNumbering) {
  const QString file = WriteDocument(QStringLiteral("ticks.docx"), QStringLiteral("Первая строка"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QString pageLayout = TicksMenuText(sVellumoTabPageLayout);
  const TDropDown orientation =
      DropDown(bounds.size(), pageLayout, TicksMenuText(sVellumoOrientationGallery));
  ASSERT_GE(orientation.Item.x(), 0) << "the Page Layout tab has no Orientation drop-down";
  const TDropDown numbers = DropDown(bounds.size(), pageLayout, TicksMenuText(sVellumoLineNumbers));
  ASSERT_GE(numbers.Item.x(), 0) << "the Page Layout tab has no Line Numbers drop-down";
  const TDropDown columns = DropDown(bounds.size(), pageLayout, TicksMenuText(sVellumoColumns));
  ASSERT_GE(columns.Item.x(), 0) << "the Page Layout tab has no Columns drop-down";
  const QString portrait = QStringLiteral("Книжная"), landscape = QStringLiteral("Альбомная");
  const QString none = QStringLiteral("Нет"), continuous = QStringLiteral("Непрерывная");

  QString menu;
  QRect menuBounds;
  EXPECT_EQ(OpenAndReadTicks(window, program, orientation, menu, menuBounds, "vellumo-ticks-portrait.png"),
            QStringList{portrait});
  ASSERT_NO_FATAL_FAILURE(ChooseEntry(program, menu, menuBounds, orientation, landscape));
  EXPECT_EQ(OpenAndReadTicks(window, program, orientation, menu, menuBounds, "vellumo-ticks-landscape.png"),
            QStringList{landscape});
  CloseMenu(window, program, menu);

  EXPECT_EQ(OpenAndReadTicks(window, program, columns, menu, menuBounds, "vellumo-ticks-one-column.png"),
            QStringList{QStringLiteral("Одна")});
  ASSERT_NO_FATAL_FAILURE(ChooseEntry(program, menu, menuBounds, columns, QStringLiteral("Две")));
  EXPECT_EQ(OpenAndReadTicks(window, program, columns, menu, menuBounds, "vellumo-ticks-two-columns.png"),
            QStringList{QStringLiteral("Две")});
  CloseMenu(window, program, menu);

  EXPECT_EQ(OpenAndReadTicks(window, program, numbers, menu, menuBounds, "vellumo-ticks-no-numbers.png"),
            QStringList{none});
  ASSERT_NO_FATAL_FAILURE(ChooseEntry(program, menu, menuBounds, numbers, continuous));
  EXPECT_EQ(OpenAndReadTicks(window, program, numbers, menu, menuBounds, "vellumo-ticks-continuous.png"),
            QStringList{continuous});
  CloseMenu(window, program, menu);
}

// The table tools' Borders menu with the caret in a cell of a grid: Все границы alone is ticked
// (not Нет, not Внешние границы); after Нет, Нет alone; after Верхняя граница, that alone; and the
// saved cell keeps its top border only.
TEST_F(TVellumoGuiMenuTicksTest, TheBordersMenuTicksTheOneEntryThatMatchesTheCell) {
  const QString file = Scratch.filePath(QStringLiteral("grid.docx"));
  {
    std::u16string rtf = u"{\\rtf1 ";
    const std::u16string frame =
        u"\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw1"
        u"0";
    for (int row = 0; row < 2; ++row)
      rtf += u"\\trowd" + frame + u"\\cellx3000" + frame +
             u"\\cellx6000\\pard\\intbl один\\cell два\\cell\\row ";
    rtf += u"\\pard после\\par}";
    TdxRichEditControl control;
    control.InnerControl()->SetRtfText(rtf);
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const TDropDown borders =
      DropDown(bounds.size(), TicksMenuText(sVellumoContextTables), TicksMenuText(sVellumoBorders), true);
  ASSERT_GE(borders.Item.x(), 0) << "the table tools have no Borders drop-down";
  ASSERT_GE(borders.Entries.size(), 7) << "the Borders menu lacks its entries";
  const QString all = borders.Entries[0], none = borders.Entries[1], top = borders.Entries[6];
  EXPECT_EQ(all, QStringLiteral("Все границы"));

  Key(window, {QStringLiteral("ctrl+Home")});
  QString menu;
  QRect menuBounds;
  EXPECT_EQ(OpenAndReadTicks(window, program, borders, menu, menuBounds, "vellumo-ticks-all-borders.png"),
            QStringList{all});
  ASSERT_NO_FATAL_FAILURE(ChooseEntry(program, menu, menuBounds, borders, none));
  EXPECT_EQ(OpenAndReadTicks(window, program, borders, menu, menuBounds, "vellumo-ticks-no-border.png"),
            QStringList{none});
  ASSERT_NO_FATAL_FAILURE(ChooseEntry(program, menu, menuBounds, borders, top));
  EXPECT_EQ(OpenAndReadTicks(window, program, borders, menu, menuBounds, "vellumo-ticks-top-border.png"),
            QStringList{top});
  CloseMenu(window, program, menu);

  Key(window, {QStringLiteral("ctrl+s")});
  QString cell;
  EXPECT_TRUE(WaitForFile(file, [&](const QString& APath) {
    const QString xml = QString::fromUtf8(ReadPackagePart(APath, QStringLiteral("word/document.xml")));
    const qsizetype start = xml.indexOf(QStringLiteral("<w:tcBorders"));
    const qsizetype end = xml.indexOf(QStringLiteral("</w:tcBorders>"), start);
    cell = start < 0 || end < 0 ? QString() : xml.mid(start, end - start);
    const auto drawn = [&](const char* ASide) {
      const QRegularExpression side(QStringLiteral("<w:%1 w:val=\"(\\w+)\"").arg(QLatin1String(ASide)));
      const QRegularExpressionMatch match = side.match(cell);
      return match.hasMatch() && match.captured(1) != QStringLiteral("nil") &&
             match.captured(1) != QStringLiteral("none");
    };
    return drawn("top") && !drawn("left") && !drawn("bottom") && !drawn("right");
  })) << cell.toStdString();
  QuitSaved(window, program);
}
