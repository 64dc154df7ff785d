// The word processor end to end under the Russian locale: the text fields of its dialogs check the
// spelling as you type. A misspelled word typed into the Find dialog's box is marked, its context
// menu offers the correction, which the box then searches the document for, and the menu's
// auto-correct options open their dialog and that dialog's exceptions (see
// VellumoGuiTestSupport.h).
#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/spelling/AutoCorrectEngine.h"
#include "richedit/spelling/CheckAsYouType.h"
#include "richedit/spelling/SpellingTexts.h"
#include "richedit/spelling/qt/SpellingForms.h"

using namespace vellumo_gui;

class TVellumoGuiFieldSpellingTest : public TVellumoGuiRussianLocaleTest {
 protected:
  // The process's checker as the program makes it (with the program's options), its dictionaries
  // in: a window made here makes it.
  TdxCustomSpellChecker& ProgramChecker() {
    (void)FormLikeTheProgram(QSize(1280, 800));
    TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker();
    EXPECT_NE(checker, nullptr);
    WaitUntil(
        [&] {
          // The loads report through the UI thread's queue, which the program drains from its loop.
          QCoreApplication::processEvents();
          platform::UiThreadQueue::Default().Drain();
          return !checker->GetSuggestions(u"Превед").empty();
        },
        10000, 50);
    return *checker;
  }
  // The keys that reach the auto-correct options in the menu of the misspelled AWord: down to the
  // auto-correct submenu, into it, down to its options item (the menu opens with nothing chosen,
  // a submenu opened from the keyboard with its first item chosen).
  static QStringList KeysToAutoCorrectOptions(TdxCustomSpellChecker& AChecker, const String& AWord) {
    TdxSpellCheckerMisspelledWord word(AWord, 0, static_cast<int32_t>(AWord.size()));
    word.SetSpellingCode(TdxSpellCheckerSpellingCode::scMisspelled);
    const TdxSpellCheckerCheckAsYouTypeOptions& options = AChecker.CheckAsYouTypeOptionsObject();
    const std::vector<TdxSpellCheckerMenuEntry> entries =
        PopulateSpellCheckerPopupMenu(AChecker, word, options.PopupMenuItems(), options.SuggestionCount(),
                                      &AChecker.AutoCorrectOptionsObject());
    QStringList keys;
    for (const TdxSpellCheckerMenuEntry& entry : entries) {
      if (entry.Separator) continue;
      keys << QStringLiteral("Down");
      if (entry.Items.empty()) continue;
      keys << QStringLiteral("Right");
      bool first = true;
      for (const TdxSpellCheckerMenuEntry& item : entry.Items) {
        if (item.Separator) continue;
        if (!first) keys << QStringLiteral("Down");
        first = false;
        if (item.Caption == SpellingText(sdxSpellCheckerAutoCorrectOptionsFormCaption))
          return keys << QStringLiteral("Return");
      }
    }
    ADD_FAILURE() << "the menu has no auto-correct options";
    return {};
  }
};

TEST_F(TVellumoGuiFieldSpellingTest, AMisspelledWordInTheFindBoxIsMarkedCorrectedAndLeadsToAutoCorrect) {
  if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/ru_RU.dic")))
    GTEST_SKIP() << "hunspell-ru is not installed";
  TdxCustomSpellChecker& checker = ProgramChecker();
  const std::vector<String> suggestions = checker.GetSuggestions(u"Превед");
  ASSERT_FALSE(suggestions.empty());
  const QStringList toOptions = KeysToAutoCorrectOptions(checker, u"медвед");
  ASSERT_FALSE(toOptions.isEmpty());
  // The document holds the first suggestion, which the corrected box finds.
  const QString file = WriteDocument(
      QStringLiteral("fieldspelling.docx"),
      QStringLiteral("Текст ") + QString::fromStdU16String(suggestions.front()) + QStringLiteral(" и конец"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"fieldspelling.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  ASSERT_FALSE(WindowShot(Geometry(window)).isNull());
  const QStringList beforeFind = ProcessWindows(program.processId());
  Key(window, {QStringLiteral("ctrl+f")});
  const QString find = WaitForWindowBeyond(program.processId(), beforeFind);
  ASSERT_FALSE(find.isEmpty()) << "Ctrl+F opened no dialog";
  const QRect findBounds = SettledGeometry(find);
  const auto marksOf = [&](std::vector<QRect>& AMarks, size_t ACount) {
    return WaitForWindowShot(findBounds, [&](const QImage& AShot) {
      AMarks = RedMarks(AShot, AShot.rect());
      return AMarks.size() == ACount;
    });
  };
  // Two misspellings in the box (the focus is in it), each ended by a space: both marked once the
  // dictionaries are in.
  Type(find, QStringLiteral("Превед медвед "));
  std::vector<QRect> marks;
  QImage shot = marksOf(marks, 2);
  SaveShot(shot, "vellumo-find-spelling.png");
  ASSERT_EQ(marks.size(), 2u) << "\"Превед\" and \"медвед\" in the Find box are not both marked";

  // The second word's menu: its auto-correct submenu, and there the options.
  QStringList beforeMenu = ProcessWindows(program.processId());
  Click(find, QPoint(marks[1].center().x(), marks[1].top() - 6), 3);
  QString menu = WaitForWindowBeyond(program.processId(), beforeMenu);
  ASSERT_FALSE(menu.isEmpty()) << "the right click on a marked word opened no menu";
  SaveShot(WindowShot(Geometry(menu)), "vellumo-find-spelling-menu.png");
  Key(toOptions, 150);
  const QString options = WaitForWindow(QStringLiteral("^Опции автокорректировки$"));
  ASSERT_FALSE(options.isEmpty()) << "the menu's \"Опции автокорректировки\" opened no dialog";
  const QRect optionsBounds = SettledGeometry(options);
  // Its Exceptions button, where the same form made here at that size has it.
  QPoint exceptions(-1, -1);
  {
    TdxSpellCheckerAutoCorrectOptions settings(nullptr);  // the texts are Russian since ProgramChecker
    TfmSpellCheckerAutoCorrectOptionsForm laidOut(settings);
    laidOut.resize(optionsBounds.size());
    laidOut.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QPushButton* button = laidOut.ExceptionsButton();
    exceptions = button->mapTo(&laidOut, button->rect().center());
  }
  Click(options, exceptions);
  const QString exceptionsForm = WaitForWindow(QStringLiteral("^Исключения$"));
  EXPECT_FALSE(exceptionsForm.isEmpty()) << "the Exceptions button opened no dialog";
  if (!exceptionsForm.isEmpty()) {
    Key(exceptionsForm, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitForWindowGone(exceptionsForm, program.processId()));
  }
  Key(options, {QStringLiteral("Escape")});
  ASSERT_TRUE(WaitForWindowGone(options, program.processId())) << "the auto-correct options stayed open";

  // The box anew with one misspelling; its menu's first item is the correction.
  Key(find, {QStringLiteral("ctrl+a")});
  Type(find, QStringLiteral("Превед "));
  shot = marksOf(marks, 1);
  ASSERT_EQ(marks.size(), 1u) << "\"Превед\" typed anew is not marked";
  beforeMenu = ProcessWindows(program.processId());
  Click(find, QPoint(marks[0].center().x(), marks[0].top() - 6), 3);
  menu = WaitForWindowBeyond(program.processId(), beforeMenu);
  ASSERT_FALSE(menu.isEmpty()) << "the right click on the marked word opened no menu";
  Key({QStringLiteral("Down"), QStringLiteral("Return")}, 150);
  EXPECT_TRUE(WaitForWindowGone(menu, program.processId())) << "the menu stayed open";
  shot = marksOf(marks, 0);
  EXPECT_TRUE(marks.empty()) << "the corrected word is still marked";
  // Without the space that ended the word, the box looks for the word alone.
  Key(find, {QStringLiteral("End"), QStringLiteral("BackSpace")});
  // The box finds the corrected word in the document; typing over the found word shows it was.
  Key(find, {QStringLiteral("Return")});
  Key(find, {QStringLiteral("Escape")});
  ASSERT_TRUE(WaitForWindowGone(find, program.processId())) << "the Find dialog stayed open";
  Type(window, QStringLiteral("X"));
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  String saved;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        saved = StoryText(*AModel.MainPieceTable());
        return saved == u"Текст X и конец";
      },
      read))
      << "the box did not hold the menu's correction \"" << platform::ToUtf8(suggestions.front())
      << "\" when it searched: " << platform::ToUtf8(saved);
  QuitSaved(window, program);
}
