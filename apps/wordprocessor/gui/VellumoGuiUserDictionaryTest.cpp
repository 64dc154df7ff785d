// The word processor end to end under the Russian locale: a misspelled Russian word typed in a
// document, right-clicked and added with "Добавить в словарь" is no longer marked anywhere on the
// screen, the profile's user dictionary holds it, and the program started again on the same
// profile does not mark it either (see VellumoGuiTestSupport.h).
#include <QMenu>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

using namespace vellumo_gui;

class TVellumoGuiUserDictionaryTest : public TVellumoGuiRussianLocaleTest {
 protected:
  void SetUp() override {
    TVellumoGuiRussianLocaleTest::SetUp();
    RegisterVellumoTexts();
    platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  }
  // The marks on the page once there are ACount of them (the dictionaries load after the window
  // shows), then settled; the marks of the last look when that never came.
  QImage MarksOnThePage(const QRect& ABounds, size_t ACount, std::vector<QRect>& AMarks) {
    return WaitForWindowShot(ABounds, [&](const QImage& AShot) {
      AMarks = RedMarks(AShot, PageInterior(AShot));
      return AMarks.size() == ACount;
    });
  }
};

TEST_F(TVellumoGuiUserDictionaryTest, AWordAddedToTheDictionaryIsUnmarkedEverywhereAndAfterARestart) {
  if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/ru_RU.dic")))
    GTEST_SKIP() << "hunspell-ru is not installed";
  const QString file = WriteDocument(QStringLiteral("dictionary.docx"), QStringLiteral("Текст"));
  const QString dictionary = Scratch.filePath(QStringLiteral("data/Stelvane/VCustom.dic"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  Key(window, {QStringLiteral("ctrl+a")});
  Type(window, QStringLiteral("Стелвейн пишет. Превед, Стелвейн."));
  std::vector<QRect> marks;
  QImage shot = MarksOnThePage(bounds, 3, marks);
  SaveShot(shot, "vellumo-dictionary-typed.png");
  ASSERT_EQ(marks.size(), 3u) << "the two \"Стелвейн\" and \"Превед\" are not all marked";
  const QRect privet = marks[1];

  // The menu of the first word, and its "Добавить в словарь" as the same text drawn here in the
  // menu's font and ink shows it (a disabled entry's grey ink does not match).
  const QStringList beforeMenu = ProcessWindows(program.processId());
  Click(window, QPoint(marks[0].center().x(), marks[0].top() - 6), 3);
  const QString menu = WaitForWindowBeyond(program.processId(), beforeMenu);
  ASSERT_FALSE(menu.isEmpty()) << "the right click on the marked word opened no menu";
  const QRect menuBounds = SettledGeometry(menu);
  const QImage menuShot = WindowShot(menuBounds);
  SaveShot(menuShot, "vellumo-dictionary-menu.png");
  ASSERT_FALSE(menuShot.isNull());
  QMenu sample;
  const QColor ink = sample.palette().color(QPalette::Active, QPalette::WindowText);
  const QColor back = menuShot.pixelColor(menuShot.width() - 4, menuShot.height() / 2);
  const QImage entry = MenuText(QStringLiteral("Добавить в словарь"), sample.font(), ink, back);
  const auto [at, difference] = FindPicture(menuShot, menuShot.rect(), entry);
  ASSERT_LT(difference, 12.0) << "the menu shows no enabled \"Добавить в словарь\"";
  ClickOnScreen(menuBounds.topLeft() + at + QPoint(entry.width() / 2, entry.height() / 2));
  ASSERT_TRUE(WaitForWindowGone(menu, program.processId())) << "the menu stayed open";

  // Both "Стелвейн" lose their marks at once; "Превед" keeps its own.
  shot = MarksOnThePage(bounds, 1, marks);
  SaveShot(shot, "vellumo-dictionary-added.png");
  ASSERT_EQ(marks.size(), 1u) << "the added word is still marked somewhere";
  EXPECT_LE(std::abs(marks[0].center().x() - privet.center().x()), 4) << "the mark left is not Превед's";
  EXPECT_TRUE(WaitForFile(dictionary, [](const QString& APath) {
    QFile words(APath);
    return words.open(QIODevice::ReadOnly) &&
           QString::fromUtf8(words.readAll()).contains(QStringLiteral("Стелвейн"));
  })) << "the profile has no user dictionary with the word";
  Key(window, {QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitForFile(file, [&](const QString& APath) {
    return ReadDocumentText(APath) == std::optional<String>(u"Стелвейн пишет. Превед, Стелвейн.");
  }));
  QuitSaved(window, program);

  // Started again on the same profile: once the dictionaries are in, Превед alone is marked.
  TShownDocument again;
  ASSERT_NO_FATAL_FAILURE(Show(file, again));
  shot = MarksOnThePage(again.Bounds, 1, marks);
  SaveShot(shot, "vellumo-dictionary-restarted.png");
  ASSERT_EQ(marks.size(), 1u) << "after the restart the added word is marked again (or nothing is checked)";
  EXPECT_LE(std::abs(marks[0].center().x() - privet.center().x()), 4) << "the mark is not Превед's";
  // A moment later still: the check was whole, not a first part of it.
  QThread::msleep(1500);
  EXPECT_EQ(RedMarks(WindowShot(again.Bounds), PageInterior(shot)).size(), 1u);
  QuitSaved(again.Window, *Programs.back());
}
