// The word processor end to end, as a user drives it: opening, editing, the ribbon's tabs and
// galleries, printing, recovery, spelling and mail merge (see VellumoGuiTestSupport.h).
#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

using namespace vellumo_gui;

namespace {

// What of the program's window's height is not its control's: the ribbon above and the status bar
// below, in pixels at 96 dpi.
constexpr int kRibbonAndStatusBarHeight = 143;

TEST_F(TVellumoGuiTest, OpensTheFileShowsItsWordsAndAsksOnlyAfterTyping) {
  const QString file = WriteDocument(QStringLiteral("file.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"file.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_GE(bounds.width(), 640);
  ASSERT_GE(bounds.height(), 480);
  ASSERT_FALSE(SettledScreenshot().isNull());
  const std::optional<QByteArray> dump = Run(Xwd, {QStringLiteral("-root"), QStringLiteral("-silent")});
  ASSERT_TRUE(dump);
  const QImage shot = ReadWindow(*dump, bounds);
  ASSERT_FALSE(shot.isNull());
  SaveShot(shot, "vellumo-file.png");

  // The same document drawn by the engine in this process, at the zoom the program shows.
  TdxRichEditControl reference;
  reference.LoadDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  // The size the program's control has on the screen (the window less its ribbon and status bar),
  // so that the view lays the page out alike.
  reference.resize(bounds.width(), bounds.height() - kRibbonAndStatusBarHeight);
  office_testing::TdxPaintCount referencePaints;
  reference.installEventFilter(&referencePaints);
  reference.show();
  // Shown at its size and painted once: its view has the size and the layout the grab draws.
  ASSERT_TRUE(office_testing::WaitServingEvents([&] { return referencePaints.Paints > 0; }, 20000))
      << "the engine's own control never painted";
  reference.removeEventFilter(&referencePaints);
  const QImage drawn = reference.grab().toImage();
  SaveShot(drawn, "vellumo-reference.png");
  const QRect line = FirstInkLine(drawn, PageInterior(drawn));
  ASSERT_GT(line.width(), 40) << "the engine drew no text";
  // The first columns may hold the caret, which blinks: the words from their fifth column on.
  const QImage words = drawn.copy(line.adjusted(4, -1, 1, 1));
  const auto [at, difference] = FindPicture(shot, shot.rect(), words);
  EXPECT_LT(difference, 12.0) << "the screen does not show \"" << kFirstWords
                              << "\" as the engine draws it (best " << at.x() << "," << at.y() << ")";

  // Unchanged, Ctrl+Q closes at once, asking nothing.
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "closing an unchanged document asked something";

  // After typing, closing asks; Cancel keeps the window.
  QProcess& second = Start({file});
  const QStringList again = WaitForWindows(QStringLiteral("^file\\.docx - Scrivora$"));
  ASSERT_FALSE(again.isEmpty());
  Type(again.first(), QStringLiteral("xyz"));
  ASSERT_FALSE(WindowShot(Geometry(again.first())).isNull());
  Key(again.first(), {QStringLiteral("ctrl+q")});
  const QStringList questions = WaitForWindows(QStringLiteral("^Scrivora$"), 20000);
  ASSERT_FALSE(questions.isEmpty()) << "closing a modified document asked nothing";
  SaveShot(SettledScreenshot(), "vellumo-question.png");
  Key(questions.first(), {QStringLiteral("Escape")});
  EXPECT_TRUE(WaitForNoWindow(QStringLiteral("^Scrivora$"))) << "the question stayed after Cancel";
  EXPECT_EQ(second.state(), QProcess::Running) << "Cancel closed the window";
  EXPECT_FALSE(WaitForWindows(QStringLiteral("^file\\.docx - Scrivora$"), 5000).isEmpty());
}

TEST_F(TVellumoGuiTest, AKilledInstanceLeavesABackupThatTheNextStartRecovers) {
  const QString file = WriteDocument(QStringLiteral("file.docx"), QStringLiteral("Start"));
  QProcess& program = Start({file});
  const QStringList windows = WaitForWindows(QStringLiteral("^file\\.docx - Scrivora$"));
  ASSERT_FALSE(windows.isEmpty());
  const QString typed(1100, u'a');
  Type(windows.first(), typed, 5);
  // The timer writes the typed text within an interval (2 s here); a backup written while the keys
  // were still coming holds only part of it, and the next one holds it all.
  std::optional<String> backedUp;
  const bool whole = WaitUntil(
      [&] {
        const QStringList files = BackupFiles();
        if (files.size() == 1) backedUp = ReadDocumentText(files.first());
        return backedUp && backedUp->find(FromQ(typed)) != String::npos;
      },
      30000, 100);
  ASSERT_TRUE(backedUp) << "no backup appeared";
  EXPECT_TRUE(whole) << "the backup holds the typed text";
  Type(windows.first(), QStringLiteral("bbbb"), 5);
  ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
  ASSERT_TRUE(program.waitForFinished(10000));

  // Two instances at once: only one shows the recovery window.
  QProcess& first = Start({});
  QProcess& second = Start({});
  // The window system adds the program's name to the dialog's title once; the search finds the
  // window by the start of its title, which is then compared whole.
  const QString recoveryTitle = QStringLiteral("^Восстановление документов");
  const QStringList recovery = WaitForWindows(recoveryTitle);
  ASSERT_FALSE(recovery.isEmpty()) << "no recovery window appeared";
  EXPECT_EQ(WindowName(recovery.first()).toStdString(), "Восстановление документов — Scrivora");
  // Both have shown what they show at their start before the windows are counted.
  EXPECT_TRUE(WaitUntil(
      [&] {
        return !ProcessWindows(first.processId()).isEmpty() && !ProcessWindows(second.processId()).isEmpty();
      },
      60000, 100))
      << "an instance showed no window";
  SaveShot(SettledScreenshot(), "vellumo-recovery.png");
  EXPECT_EQ(WaitForWindows(recoveryTitle, 1000).size(), 1);
  // "Открыть" has the focus: Enter opens the backup in a new instance.
  Key(recovery.first(), {QStringLiteral("Return")});
  const QStringList recovered = WaitForWindows(QStringLiteral("^file\\.docx \\(восстановлен\\) - Scrivora$"));
  ASSERT_FALSE(recovered.isEmpty()) << "no instance showed the recovered document";

  // Closed with "Нет": the copy the user opened goes with its window, and no later start offers it.
  Key(recovered.first(), {QStringLiteral("ctrl+q")});
  const QStringList questions = WaitForWindows(QStringLiteral("^Scrivora$"), 20000);
  ASSERT_FALSE(questions.isEmpty()) << "closing the recovered document asked nothing";
  SaveShot(SettledScreenshot(), "vellumo-recovered-question.png");
  // That instance was started by the one that showed the recovery window. On a loaded machine the
  // key can reach the question before it takes the focus: it is pressed again while the question
  // is still shown, never after.
  const QString recoveredTitle = QStringLiteral("^file\\.docx \\(восстановлен\\) - Scrivora$");
  Key(questions.first(), {QStringLiteral("alt+Cyrillic_en")});
  bool closed = WaitForNoWindow(recoveredTitle, 10000);
  for (int attempt = 0; attempt < 2 && !closed; ++attempt) {
    const QStringList asked = WaitForWindows(QStringLiteral("^Scrivora$"), 1000);
    if (!asked.isEmpty()) Key(asked.first(), {QStringLiteral("alt+Cyrillic_en")});
    closed = WaitForNoWindow(recoveredTitle, 10000);
  }
  ASSERT_TRUE(closed) << "\"Нет\" did not close the recovered document";
  EXPECT_TRUE(BackupFiles().isEmpty()) << BackupFiles().join(u',').toStdString();
  QProcess& later = Start({});
  ASSERT_TRUE(WaitUntil([&] { return !ProcessWindows(later.processId()).isEmpty(); }, 60000, 100))
      << "the later start showed no window";
  EXPECT_TRUE(WaitForWindows(recoveryTitle, 5000).isEmpty()) << "the declined copy was offered again";
}

// A user's edit as the screen shows it: a word dragged over is tinted, the ribbon's Bold item
// makes its ink heavier at once, typed text appears, and the saved file holds what was shown.
TEST_F(TVellumoGuiTest, TheScreenFollowsADragSelectionTheBoldItemAndTyping) {
  const QString file = WriteDocument(QStringLiteral("bold.docx"), QString::fromLatin1(kFirstWords));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QPoint bold = BoldItemCentre(bounds.size());
  ASSERT_GE(bold.x(), 0) << "the window has no Bold item";
  // The document's line, and in it the first word: the ink before the widest gap, the space.
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 40) << "the document's words are not on the screen";
  int wordRight = -1, widestGap = 0;
  for (int x = line.left() + 1, gap = 0; x <= line.right(); ++x) {
    if (!InkBounds(opened, QRect(x, line.top(), 1, line.height())).isEmpty()) {
      gap = 0;
      continue;
    }
    if (++gap > widestGap) {
      widestGap = gap;
      wordRight = x - gap;
    }
  }
  ASSERT_GT(wordRight, line.left() + 20) << "no gap after the first word";
  const QRect word(QPoint(line.left(), line.top()), QPoint(wordRight, line.bottom()));
  // "Quarterly" dragged over with the mouse, from the left of its first letter into the space after it.
  const int y = line.center().y();
  MoveTo(window, QPoint(line.left() + 1, y));
  ButtonDown();
  for (int x = line.left() + 4; x < wordRight + 2; x += 6) {
    MoveTo(window, QPoint(x, y));
    QThread::msleep(30);
  }
  MoveTo(window, QPoint(wordRight + 2, y));
  ButtonUp();
  const QImage selected = WindowShot(bounds);
  SaveShot(selected, "vellumo-selected.png");
  // The word's rows are tinted; the next word is not.
  const QRect tint = TintBounds(selected, line.adjusted(-4, -4, 4, 4));
  ASSERT_FALSE(tint.isEmpty()) << "the dragged-over word shows no selection";
  EXPECT_LE(tint.left(), word.left() + 2);
  EXPECT_GE(tint.right(), word.right() - 2);
  EXPECT_LT(tint.right(), line.right() - 10) << "the selection runs past the word";
  // Ink of the plain word under the tint, to compare with the bold word under it.
  const int plainInk = InkCount(selected, word);
  ASSERT_GT(plainInk, 40) << "no text under the selection";
  Click(window, bold);
  const QImage bolded = WindowShot(bounds);
  SaveShot(bolded, "vellumo-bold.png");
  EXPECT_GT(InkCount(bolded, word.adjusted(0, 0, 4, 0)), plainInk * 5 / 4) << "the word is not drawn bold";
  EXPECT_FALSE(TintBounds(bolded, line.adjusted(-4, -4, 8, 4)).isEmpty()) << "the selection went";
  // Typing at the end of the line: the text appears right of it.
  const QRect afterLine(line.right() + 6, line.top(), 120, line.height());
  const int emptyInk = InkCount(bolded, afterLine);
  Key(window, {QStringLiteral("End")});
  Type(window, QStringLiteral("xyz"));
  const QImage typed = WindowShot(bounds);
  SaveShot(typed, "vellumo-typed.png");
  EXPECT_GT(InkCount(typed, afterLine), emptyInk + 15) << "the typed text does not show";
  Key(window, {QStringLiteral("ctrl+s")});
  // The saved file, read again: the word bold, the rest as it was, the typing at the end.
  const String expected = FromQ(QString::fromLatin1(kFirstWords) + QStringLiteral("xyz"));
  std::optional<std::vector<bool>> boldness;
  WaitUntil(
      [&] {
        boldness = ReadBoldness(file);
        return boldness && boldness->size() == expected.size() && boldness->front();
      },
      20000, 100);
  ASSERT_TRUE(boldness) << "the saved file does not read";
  EXPECT_EQ(ReadDocumentText(file).value_or(String()), expected);
  ASSERT_EQ(boldness->size(), expected.size());
  for (size_t i = 0; i < std::size(kFirstWords) - 1; ++i) EXPECT_EQ((*boldness)[i], i < 9) << i;
  // Saved: Ctrl+Q closes without a question.
  QuitSaved(window, program);
}

// Page Layout > Page Setup, driven as a user does: the tab and its launcher clicked, the dialog's
// orientation turned from the keyboard, OK; the saved file holds a landscape page.
TEST_F(TVellumoGuiTest, PageSetupTurnsThePageAndTheSavedFileKeepsIt) {
  const QString file = WriteDocument(QStringLiteral("page.docx"), QString::fromLatin1(kFirstWords));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const auto [tab, launcher] = PageSetupLauncherCentres(bounds.size());
  ASSERT_GE(tab.x(), 0) << "the window has no Page Layout tab";
  ASSERT_GE(launcher.x(), 0) << "the Page Layout tab has no Page Setup launcher";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, launcher);
  const QStringList dialogs = WaitForWindows(QStringLiteral("^Параметры страницы$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Page Setup dialog did not open";
  // From the tab headers: top, bottom, left and right margins, then the checked Portrait, whose
  // right arrow turns to Landscape; Enter is OK. The left margin is typed as a bare number, which
  // the dialog reads in the editor's unit: Scrivora measures in centimetres, so it is 4 cm.
  Key(dialogs.first(), {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                        QStringLiteral("ctrl+a"), QStringLiteral("4"), QStringLiteral("Tab"),
                        QStringLiteral("Tab"), QStringLiteral("Right"), QStringLiteral("Return")});
  Key(window, {QStringLiteral("ctrl+s")});
  std::vector<int32_t> margins;
  bool landscape = false;
  bool read = false;
  SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        const TdxSection& section = *AModel.GetSection(0);
        landscape = section.Page()->Landscape() && section.Page()->Width() > section.Page()->Height();
        margins = {section.Margins()->Left(), section.Margins()->Top(), section.Margins()->Right(),
                   section.Margins()->Bottom()};
        return landscape;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(landscape) << "the saved page is not landscape";
  // The turn moves the margins round the page: the typed one is among them, 4 cm in twips.
  EXPECT_NE(std::find(margins.begin(), margins.end(), 2268), margins.end()) << "no margin of 4 cm";
  EXPECT_EQ(ReadDocumentText(file).value_or(String()), FromQ(QString::fromLatin1(kFirstWords)));
  QuitSaved(window, program);
}

// Page Layout > Columns, as a user does it: the item clicked, the number of columns typed, Enter
// is OK; the lines on the screen then end before the page's middle, and the saved file's section
// has two columns and its words are all there. The dialog is one of those the editor offers its
// program's code first, and Scrivora leaves it to the user.
TEST_F(TVellumoGuiTest, TheColumnsDialogSplitsThePageAndTheSavedFileKeepsIt) {
  QString words;
  for (int i = 0; i < 12; ++i) words += QStringLiteral("Quarterly report figures ");
  words = words.trimmed();
  const QString file = WriteDocument(QStringLiteral("columns.docx"), words);
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"columns.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(SettledScreenshot().isNull());
  const QImage before = WindowShot(bounds);
  ASSERT_FALSE(before.isNull());
  const QRect page = PageInterior(before);
  const QRect inkBefore = InkBounds(before, page);
  ASSERT_GT(inkBefore.right(), page.center().x()) << "the lines of one column do not pass the middle";
  const auto [tab, item] = PageSetupGroupItemCentres(bounds.size(), [](TFormVellumo& AForm) {
    return CommandCaption(AForm, TdxRichEditCommandId::ShowColumnsSetupForm);
  });
  ASSERT_GE(tab.x(), 0) << "the window has no Page Layout tab";
  ASSERT_GE(item.x(), 0) << "the Page Layout tab has no Columns item";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, item);
  const QStringList dialogs = WaitForWindows(QStringLiteral("^Колонки$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Columns dialog did not open";
  // The dialog opens with OK focused; Cancel and the checked One preset follow, then the number
  // of columns.
  Key(dialogs.first(),
      {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
  Type(dialogs.first(), QStringLiteral("2"));
  Key(dialogs.first(), {QStringLiteral("Return")});
  QRect inkAfter;
  WaitUntil(
      [&] {
        const QImage shot = WindowShot(bounds);
        inkAfter = shot.isNull() ? QRect() : InkBounds(shot, page);
        if (!inkAfter.isEmpty() && inkAfter.right() < page.center().x()) {
          SaveShot(shot, "vellumo-columns.png");
          return true;
        }
        return false;
      },
      20000, 100);
  EXPECT_FALSE(inkAfter.isEmpty()) << "the text is gone from the screen";
  EXPECT_LT(inkAfter.right(), page.center().x()) << "the lines still pass the page's middle";
  EXPECT_GT(inkAfter.height(), inkBefore.height()) << "the narrower column holds no more lines";
  Key(window, {QStringLiteral("ctrl+s")});
  int32_t columns = 0;
  bool read = false;
  SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        columns = AModel.GetSection(0)->Columns()->ColumnCount();
        return columns == 2;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_EQ(columns, 2) << "the saved section does not have two columns";
  EXPECT_EQ(ReadDocumentText(file).value_or(String()), FromQ(words));
  QuitSaved(window, program);
}

// View > Draft View, as a user does it: the text then starts inside the view's padding (not at the
// window's edge), a click at the start of the second word puts the caret there, and what is typed
// goes in there, on the screen and in the saved file.
TEST_F(TVellumoGuiTest, TheDraftViewShowsItsTextInsideThePaddingAndAClickPlacesTheCaret) {
  const QString file = WriteDocument(QStringLiteral("draft.docx"), QString::fromLatin1(kFirstWords));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const TDraftViewPlaces places = DraftViewPlaces(bounds.size());
  ASSERT_GE(places.Tab.x(), 0) << "the window has no View tab";
  ASSERT_GE(places.Item.x(), 0) << "the View tab has no Draft View item";
  ASSERT_FALSE(places.TextArea.isEmpty());
  Click(window, places.Tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, places.Item);
  const QImage draft = WindowShot(bounds);
  ASSERT_FALSE(draft.isNull());
  SaveShot(draft, "vellumo-draft.png");
  // The document's line: its first ink just right of the padding's edge, below the top padding.
  const QRect line = FirstInkLine(draft, places.TextArea.adjusted(-places.TextArea.left(), 0, 0, 0));
  ASSERT_GT(line.width(), 40) << "the draft view shows no text";
  EXPECT_GE(line.left(), places.TextArea.left()) << "the text starts inside the padding";
  EXPECT_LE(line.left(), places.TextArea.left() + 4) << "the text does not start at the padding";
  EXPECT_GE(line.top(), places.TextArea.top());
  EXPECT_LT(line.top(), places.TextArea.top() + 20);
  // The second word: the ink after the widest gap, the space.
  int secondWord = -1, widestGap = 0;
  for (int x = line.left() + 1, gap = 0; x <= line.right(); ++x) {
    if (!InkBounds(draft, QRect(x, line.top(), 1, line.height())).isEmpty()) {
      if (gap > widestGap) {
        widestGap = gap;
        secondWord = x;
      }
      gap = 0;
      continue;
    }
    ++gap;
  }
  ASSERT_GT(secondWord, line.left() + 20) << "no second word";
  // A click on the left part of its first letter puts the caret before it.
  Click(window, QPoint(secondWord + 1, line.center().y()));
  Type(window, QStringLiteral("X"));
  const QImage typed = WindowShot(bounds);
  SaveShot(typed, "vellumo-draft-typed.png");
  // The X shows where the second word began; the first word stays where it was.
  const QRect typedLine = FirstInkLine(typed, places.TextArea.adjusted(-places.TextArea.left(), 0, 0, 0));
  EXPECT_NEAR(typedLine.left(), line.left(), 2);  // the caret may stand before the first letter in one shot
  EXPECT_GT(typedLine.right(), line.right() + 4) << "the typed letter does not show";
  Key(window, {QStringLiteral("ctrl+s")});
  const String expected = FromQ(QStringLiteral("Quarterly Xreport"));
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file, [&](TdxDocumentModel& AModel) { return StoryText(*AModel.MainPieceTable()) == expected; }, read))
      << "the saved file holds \""
      << QString::fromStdU16String(ReadDocumentText(file).value_or(String())).toStdString() << "\"";
  EXPECT_TRUE(read) << "the saved file does not read";
  QuitSaved(window, program);
}

// The Page Layout tab's Page Color button: the page is drawn in the gallery's colour, the saved file
// holds it, and the file opened again shows the coloured page.
TEST_F(TVellumoGuiTest, ThePageColourReachesTheScreenTheSavedFileAndTheReopenedPage) {
  const QString file = WriteDocument(QStringLiteral("paged.docx"), QString::fromLatin1(kFirstWords));
  QProcess& program = Start({file});
  QStringList windows = WaitForWindows(QStringLiteral("^paged\\.docx - Scrivora$"));
  ASSERT_FALSE(windows.isEmpty()) << "no window \"paged.docx - Scrivora\" appeared";
  QString window = windows.first();
  const QRect bounds = Geometry(window);
  // Painted first: a window not yet drawn would show no colour whatever the page wears.
  bool painted = false;
  const QImage opened = WaitForPaintedWindow(bounds, &painted);
  ASSERT_TRUE(painted) << "the window was never painted";
  // The tab's header and the gallery's own button part, laid out in this process.
  QPoint tab(-1, -1), button(-1, -1);
  QColor colour;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    tab = ActivateTab(*laidOut, QStringLiteral("Разметка страницы"));
    TVellumoColorGallery& gallery = laidOut->PageColorGallery();
    if (gallery.isVisible()) button = GalleryButton(*laidOut, gallery).center();
    colour = gallery.Color().value_or(QColor());
  }
  ASSERT_GE(tab.x(), 0) << "the window has no Page Layout tab";
  ASSERT_GE(button.x(), 0) << "the Page Layout tab has no Page Color gallery";
  ASSERT_TRUE(colour.isValid());
  // The page's share of the window in the gallery's colour.
  const auto coloured = [&colour](const QImage& AImage) {
    int count = 0;
    for (int y = AImage.height() / 3; y < AImage.height() * 9 / 10; y += 3)
      for (int x = AImage.width() / 4; x < AImage.width() * 3 / 4; x += 3) {
        const QColor c = AImage.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                std::abs(c.blue() - colour.blue()) <=
            6)
          ++count;
      }
    return count;
  };
  EXPECT_LT(coloured(opened), 20) << "the page is coloured before any colour was chosen";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, button);
  const QImage chosen = WindowShot(bounds);
  SaveShot(chosen, "vellumo-page-colour.png");
  EXPECT_GT(coloured(chosen), 2000) << "the page is not drawn in the chosen colour";
  Key(window, {QStringLiteral("ctrl+s")});
  const TdxAlphaColor expected = 0xFF000000u | (colour.rgb() & 0xFFFFFFu);
  bool read = false;
  const bool saved = SavedFileHolds(
      file,
      [expected](TdxDocumentModel& AModel) {
        return AModel.DocumentProperties()->PageBackColor() == expected;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(saved) << "the saved file has no page colour";
  Key(window, {QStringLiteral("ctrl+q")});
  ASSERT_TRUE(program.waitForFinished(20000)) << "closing the saved document asked something";

  // Opened again, the page wears its colour from the start.
  QProcess& again = Start({file});
  windows = WaitForWindows(QStringLiteral("^paged\\.docx - Scrivora$"));
  ASSERT_FALSE(windows.isEmpty()) << "the file did not open again";
  window = windows.first();
  const QImage reopened = WaitForPaintedWindow(Geometry(window));
  SaveShot(reopened, "vellumo-page-colour-reopened.png");
  EXPECT_GT(coloured(reopened), 2000) << "the reopened page is not drawn in its colour";
  // The words stand on the page's colour, not on a band of white.
  // Below the page's top edge and inside its side edges: the first ink there is the words.
  const QRect words = FirstInkLine(reopened, QRect(reopened.width() / 4, reopened.height() / 4,
                                                   reopened.width() / 2, reopened.height() / 2));
  ASSERT_GT(words.width(), 40) << "the document's words are gone";
  int besideWords = 0, beside = 0;
  for (int y = words.top(); y <= words.bottom(); ++y)
    for (int x = words.right() + 8; x < words.right() + 200 && x < reopened.width(); ++x, ++beside) {
      const QColor c = reopened.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <=
          6)
        ++besideWords;
    }
  EXPECT_GT(besideWords, beside * 9 / 10) << "the words' paragraph hides the page's colour";
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(again.waitForFinished(20000)) << "closing the unchanged document asked something";
}

// A click into a table brings up the Table Tools tab in its yellow; its Shading button colours the
// cell, Ctrl+End and the Home tab's Shading colour the paragraph after the table; both show on the
// screen and are in the saved file.
TEST_F(TVellumoGuiTest, TheShadingGalleriesColourACellAndAParagraphOnScreenAndInTheFile) {
  const QString file = Scratch.filePath(QStringLiteral("shading.docx"));
  {
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    main.InsertText(0, u"Closing words");
    TdxTable& table = *main.InsertTable(0, 2, 2, 3000);
    FillCells(main, table, [](int32_t, int32_t) { return String(u"Cell"); });
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 10) << "the table's words are not on the screen";
  const QString toolsCaption = QStringLiteral("Работа с таблицами");
  QPoint toolsTab(-1, -1), homeTab(-1, -1), cellButton(-1, -1), paragraphButton(-1, -1);
  QColor cellColour, paragraphColour;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    paragraphButton = GalleryButton(*laidOut, laidOut->ParagraphShadingGallery()).center();
    paragraphColour = laidOut->ParagraphShadingGallery().Color().value_or(QColor());
    cellColour = laidOut->CellShadingGallery().Color().value_or(QColor());
    laidOut->Ribbon().SetTabVisible(laidOut->TablesTab(), true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    homeTab = ActivateTab(*laidOut, QStringLiteral("Главная"));
    toolsTab = ActivateTab(*laidOut, toolsCaption);
    cellButton = GalleryButton(*laidOut, laidOut->CellShadingGallery()).center();
  }
  ASSERT_GE(paragraphButton.x(), 0) << "the Home tab has no Shading gallery";
  ASSERT_GE(cellButton.x(), 0) << "the Table Tools tab has no Shading gallery";
  ASSERT_GE(toolsTab.x(), 0) << "the window has no Table Tools tab";
  ASSERT_TRUE(cellColour.isValid() && paragraphColour.isValid());
  const auto count = [](const QImage& AImage, const QColor& AColour, const QRect& AArea) {
    int found = 0;
    const QRect area = AArea.intersected(AImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (AImage.pixelColor(x, y).rgb() == AColour.rgb()) ++found;
    return found;
  };
  const QRect tabRow(0, 0, bounds.width(), 30);
  // Into the second row's first word (a press in a cell's left margin, or in the top strip of a
  // first-row cell, selects cells): the Table Tools tab is up in its colour.
  const QRect secondRow = FirstInkLine(opened, QRect(line.left(), line.bottom() + 2, line.width(), 60));
  ASSERT_GT(secondRow.width(), 10) << "the table's second row is not on the screen";
  Click(window, QPoint(secondRow.left() + 10, secondRow.center().y()));
  const QImage inTable = WindowShot(bounds);
  EXPECT_GT(count(inTable, QColor(255, 255, 0), tabRow), 40) << "the Table Tools tab wears no yellow";
  Click(window, toolsTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, cellButton);
  const QImage cellShaded = WindowShot(bounds);
  SaveShot(cellShaded, "vellumo-cell-shading.png");
  EXPECT_GT(count(cellShaded, cellColour, cellShaded.rect()), 300) << "the cell is not drawn shaded";
  Key(window, {QStringLiteral("ctrl+End")});
  Click(window, homeTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, paragraphButton);
  const QImage paragraphShaded = WindowShot(bounds);
  SaveShot(paragraphShaded, "vellumo-paragraph-shading.png");
  EXPECT_GT(count(paragraphShaded, paragraphColour, paragraphShaded.rect()), 300)
      << "the paragraph is not drawn shaded";
  Key(window, {QStringLiteral("ctrl+s")});
  const TdxAlphaColor cellExpected = 0xFF000000u | (cellColour.rgb() & 0xFFFFFFu);
  const TdxAlphaColor paragraphExpected = 0xFF000000u | (paragraphColour.rgb() & 0xFFFFFFu);
  bool read = false;
  const bool saved = SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        if (main.Tables()->Count() != 1) return false;
        const TdxTable& table = *main.Tables()->First();
        TdxParagraph* last = main.Paragraphs()->GetItem(main.Paragraphs()->Count() - 1);
        return table.Rows()->Items(1)->Cells()->Items(0)->GetActualBackgroundColor() == cellExpected &&
               table.Rows()->Items(0)->Cells()->Items(0)->GetActualBackgroundColor() == 0 &&
               table.Rows()->Items(1)->Cells()->Items(1)->GetActualBackgroundColor() == 0 &&
               last->MergedParagraphFormatting().BackColor() == paragraphExpected;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(saved) << "the saved file lacks the cell's or the paragraph's shading";
  QuitSaved(window, program);
}

// A click on a floating picture brings up the Picture Tools tab in its aqua; its Send Behind Text
// item puts the picture behind the text, and the saved file keeps it there.
TEST_F(TVellumoGuiTest, ThePictureToolsTabWorksOnTheClickedPicture) {
  const QString file = Scratch.filePath(QStringLiteral("picture.docx"));
  {
    TdxRichEditControl control;
    TdxDocumentModel& model = *control.DocumentModel();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    main.InsertText(0, u"Words beside a picture");
    // A red picture 80 by 40 pixels in front of the text, two inches from the page's corner.
    model.BeginUpdate();
    TdxFloatingObjectAnchorRun* run = InsertSquareWrappedPicture(
        main, 0, TSize{1200, 600}, 2880, 2880, TdxRichEditShapeRelativeVerticalPosition::Page,
        TdxRichEditShapeRelativeHorizontalPosition::Page);
    run->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
    run->FloatingObjectProperties()->SetIsBehindDoc(false);
    run->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(
        run, *TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(80, 40, 0xFFFF0000u))));
    model.EndUpdate();
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  // The picture's red on the page.
  QRect red;
  for (int y = 150; y < opened.height() - 40; ++y)
    for (int x = 30; x < opened.width() - 30; ++x) {
      const QColor c = opened.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red |= QRect(x, y, 1, 1);
    }
  ASSERT_GT(red.width(), 20) << "the picture is not on the screen";
  const QString toolsCaption = QStringLiteral("Работа с рисунками");
  QPoint toolsTab(-1, -1), behind(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    QString caption;
    for (QAction* action : laidOut->findChildren<QAction*>())
      if (auto* editorAction = dynamic_cast<TdxRichEditControlAction*>(action))
        if (editorAction->CommandId() == TdxRichEditCommandId::FloatingObjectSendBehindText)
          caption = editorAction->text();
    laidOut->Ribbon().SetTabVisible(laidOut->PicturesTab(), true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    toolsTab = ActivateTab(*laidOut, toolsCaption);
    for (TdxRibbonGroup* group : laidOut->PicturesTab().Groups())
      for (QToolButton* button : group->Items())
        if (!caption.isEmpty() && button->text() == caption && button->isVisible())
          behind = button->mapTo(laidOut.get(), button->rect().center());
  }
  ASSERT_GE(toolsTab.x(), 0) << "the window has no Picture Tools tab";
  ASSERT_GE(behind.x(), 0) << "the Picture Tools tab has no Send Behind Text item";
  const auto aqua = [](const QImage& AImage) {
    int found = 0;
    for (int y = 0; y < 30 && y < AImage.height(); ++y)
      for (int x = 0; x < AImage.width(); ++x)
        found += AImage.pixelColor(x, y).rgb() == QColor(0, 255, 255).rgb();
    return found;
  };
  EXPECT_EQ(aqua(opened), 0) << "the Picture Tools tab is up before a picture is chosen";
  Click(window, red.center());
  const QImage chosen = WindowShot(bounds);
  SaveShot(chosen, "vellumo-picture-tools.png");
  EXPECT_GT(aqua(chosen), 40) << "the Picture Tools tab is not up in its colour";
  Click(window, toolsTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, behind);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const bool saved = SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        const std::vector<TdxFloatingObjectAnchorRun*> anchors =
            GetFloatingObjectAnchorRuns(*static_cast<TdxPieceTable*>(AModel.MainPieceTable()));
        return anchors.size() == 1 && anchors[0]->FloatingObjectProperties()->IsBehindDoc();
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(saved) << "the saved picture is not behind the text";
  QuitSaved(window, program);
}

// The Font Color gallery's button clicked on a word chosen from the keyboard: the word is drawn in
// the gallery's red, the glyph's bar shows red, and the saved file holds the colour.
TEST_F(TVellumoGuiTest, TheFontColourGalleryColoursTheWordOnScreenAndInTheFile) {
  const QString file = WriteDocument(QStringLiteral("colour.docx"), QString::fromLatin1(kFirstWords));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  QPoint button(-1, -1);
  QRect glyph;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    glyph = GalleryButton(*laidOut, laidOut->FontColorGallery());
    button = glyph.center();
  }
  ASSERT_TRUE(bounds.contains(bounds.topLeft() + button)) << "the window has no Font Color gallery";
  const auto redCount = [](const QImage& AImage, const QRect& AArea) {
    int count = 0;
    const QRect area = AArea.intersected(AImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = AImage.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++count;
      }
    return count;
  };
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 40) << "the document's words are not on the screen";
  EXPECT_GT(redCount(opened, glyph), 4) << "the gallery's glyph shows no red bar";
  EXPECT_EQ(redCount(opened, line), 0);
  // The first word chosen from the keyboard, then the gallery's button.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+Right")});
  Click(window, button);
  // The caret moved off the word, so that the selection's tint does not mix into its ink.
  Key(window, {QStringLiteral("End")});
  const QImage coloured = WindowShot(bounds);
  SaveShot(coloured, "vellumo-colour.png");
  EXPECT_GT(redCount(coloured, line.adjusted(-2, -2, 2, 2)), 20) << "the word is not drawn red";
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const bool red = SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        return (table->Runs()->GetItem(table->FindRunInfo(0, 1)->Start().RunIndex())->ForeColor() &
                0xFFFFFFu) == 0xFF0000u;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(red) << "the saved word is not red";
  QuitSaved(window, program);
}

// File, then Print Preview in the backstage view: the preview window "Просмотр печати" comes up
// over the document and shows its page with the document's words; Escape closes it and the
// document stays as it was.
TEST_F(TVellumoGuiTest, TheBackstagePrintPreviewShowsTheDocumentsPage) {
  const QString file = WriteDocument(QStringLiteral("preview.docx"), QString::fromLatin1(kFirstWords));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const auto [fileButton, previewButton] = BackstagePlaces(bounds.size(), [](TFormVellumo& AForm) {
    QPushButton& preview = AForm.PrintPreviewButton();
    return preview.isVisible() ? preview.mapTo(&AForm, preview.rect().center()) : QPoint(-1, -1);
  });
  ASSERT_GE(previewButton.x(), 0) << "the backstage view has no Print Preview button";
  Click(window, fileButton);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, previewButton);
  const QStringList previews = WaitForWindows(QStringLiteral("^Предварительный просмотр$"), 30000);
  ASSERT_FALSE(previews.isEmpty()) << "the preview window did not open";
  // The part of the preview window on the screen (it may reach past the screen's bottom).
  const QRect previewBounds =
      Geometry(previews.first()).intersected(QRect(QPoint(0, 0), bounds.bottomRight()));
  const QImage shown = WindowShot(previewBounds);
  ASSERT_FALSE(shown.isNull());
  SaveShot(shown, "vellumo-preview.png");
  // The page: a large light area with the document's words as dark ink in it.
  // The page's top left, where its first line stands (the window's right may show the program
  // behind it).
  EXPECT_GT(InkCount(shown, QRect(20, 20, shown.width() / 2, shown.height() / 3)), 30)
      << "the preview shows no words";
  Key(previews.first(), {QStringLiteral("Escape")});
  EXPECT_EQ(ReadDocumentText(file).value_or(String()), FromQ(QString::fromLatin1(kFirstWords)));
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "closing the unchanged document asked something";
}

// A click into a table in a style brings the Table Tools tab; its Modify Table Style opens the
// dialog, where the keyboard picks Header row and Bold and Enter is OK: the saved file's table
// shows its header row bold, the other row not. The style is the built-in "Table Grid": the
// dialog's name field reads "Сетка таблицы" (copied out to another program), and OK with that
// name leaves the style's stored name as it was.
TEST_F(TVellumoGuiTest, ModifyTableStyleFromTheTableToolsTabReachesTheSavedFile) {
  const QString file = Scratch.filePath(QStringLiteral("styled.docx"));
  {
    TdxRichEditControl control;
    TdxDocumentModel& model = *control.DocumentModel();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxTable& table = *main.InsertTable(0, 2, 2, 3000);
    FillCells(main, table, [](int32_t ARow, int32_t) { return String(ARow == 0 ? u"Heading" : u"Body"); });
    int32_t grid = model.TableStyles()->GetStyleIndexByName(u"Table Grid");
    if (grid < 0) grid = model.TableStyles()->Add(std::make_unique<TdxTableStyle>(&model, u"Table Grid"));
    table.SetStyleIndex(grid);
    table.SetTableLook({TdxRichEditTableLookType::ApplyFirstRow});
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "the test needs xclip (./build.sh deps installs it)";
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  SaveShot(opened, "vellumo-table.png");
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 10) << "the table's words are not on the screen";
  const auto [tab, item] = TableToolsPlaces(bounds.size(), [](TFormVellumo& AForm) -> QWidget* {
    TdxRibbonTab* tools = AForm.Ribbon().FindTab(QStringLiteral("Работа с таблицами"));
    TdxRibbonGroup* group = tools != nullptr ? tools->FindGroup(QStringLiteral("Таблица")) : nullptr;
    if (group != nullptr)
      for (QToolButton* button : group->Items())
        if (button->text() == QStringLiteral("Изменить стиль таблицы...")) return button;
    return nullptr;
  });
  // Into the header row's first word: the Table Tools tab comes up.
  Click(window, QPoint(line.left() + 3, line.center().y()));
  ASSERT_FALSE(WindowShot(bounds).isNull());
  ASSERT_GE(tab.x(), 0) << "the window has no Table Tools tab";
  ASSERT_GE(item.x(), 0) << "the Table Tools tab has no Modify Table Style item";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, item);
  const QStringList dialogs = WaitForWindows(QStringLiteral("^Изменение стиля"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Modify Style dialog did not open";
  // From the current-style list to the name field, which Tab selects whole; copied out.
  Key(dialogs.first(), {QStringLiteral("Tab"), QStringLiteral("ctrl+c")});
  std::optional<QByteArray> name;
  EXPECT_TRUE(WaitUntil([&] {
    name = Run(xclip, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                       QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
    return name && QString::fromUtf8(*name) == QStringLiteral("Сетка таблицы");
  })) << "the name field reads \""
      << (name ? name->toStdString() : std::string("nothing")) << "\"";
  // Apply formatting to: Header row; then past the font name and size to Bold; Enter is OK.
  Key(dialogs.first(),
      {QStringLiteral("alt+Cyrillic_pe"), QStringLiteral("Down"), QStringLiteral("Tab"),
       QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Return")});
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const bool headerOnly = SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const TdxTable& table = *main.Tables()->First();
        const auto boldOf = [&](int32_t ARow) {
          TdxParagraph* paragraph =
              main.Paragraphs()->GetItem(table.Rows()->Items(ARow)->Cells()->Items(0)->StartParagraphIndex());
          return main.Runs()->GetItem(paragraph->FirstRunIndex())->FontBold();
        };
        const TdxTableStyle* style = table.TableStyle();
        return boldOf(0) && !boldOf(1) && style != nullptr && style->StyleName() == u"Table Grid";
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(headerOnly) << "the saved header row is not bold, the other row is, or the table's style is no "
                             "longer \"Table Grid\"";
  QuitSaved(window, program);
}

// The table tools' Borders drop-down from the mouse and keys: Pen Color red, Line Weight 3 pt, then
// All Borders on the first cell. The cell is drawn with red borders and the saved file holds them.
TEST_F(TVellumoGuiTest, TheBordersDropDownPutsAThickRedBorderOnTheCellAndInTheFile) {
  const QString file = Scratch.filePath(QStringLiteral("bordered.docx"));
  {
    TdxRichEditControl control;
    TdxDocumentModel& model = *control.DocumentModel();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxTable& table = *main.InsertTable(0, 2, 2, 3000);
    FillCells(main, table, [](int32_t, int32_t) { return String(u"Cell"); });
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 10) << "the table's words are not on the screen";
  const auto [tab, borders] =
      TableToolsPlaces(bounds.size(), [](TFormVellumo& AForm) -> QWidget* { return &AForm.BorderGallery(); });
  const auto redCount = [](const QImage& AImage, const QRect& AArea) {
    int count = 0;
    const QRect area = AArea.intersected(AImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = AImage.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++count;
      }
    return count;
  };
  const QRect page = PageInterior(opened);
  EXPECT_EQ(redCount(opened, page), 0);
  // Into the table, the caret to the first cell: the Table Tools tab comes up.
  Click(window, QPoint(line.left() + 3, line.center().y()));
  Key(window, {QStringLiteral("ctrl+Home")});
  ASSERT_FALSE(WindowShot(bounds).isNull());
  ASSERT_GE(tab.x(), 0) << "the window has no Table Tools tab";
  ASSERT_GE(borders.x(), 0) << "the Table Tools tab has no Borders drop-down";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  // Clicks the drop-down and waits for its menu: keys sent before it is up would reach the
  // document. The pointer rests on the button first, so that its hover look is not taken for it.
  const auto openMenu = [&, &window = window, &borders = borders] {
    if (!Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                       QString::number(borders.x()), QString::number(borders.y())}))
      return false;
    const QImage before = SettledScreenshot();
    if (!Run(Xdotool, {QStringLiteral("click"), QStringLiteral("1")})) return false;
    for (int attempt = 0; attempt < 40; ++attempt) {
      const QImage now = SettledScreenshot();
      if (!now.isNull() && now != before) return true;
    }
    return false;
  };
  // The menu's last item is Pen Color, whose third colour is red; the one before it Line Weight,
  // whose seventh weight is 3 pt; its first item All Borders. The open menu takes the keys.
  ASSERT_TRUE(openMenu()) << "the Borders menu did not open";
  Key({QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Down"),
       QStringLiteral("Return")});
  ASSERT_TRUE(openMenu()) << "the Borders menu did not open";
  Key({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("Down"),
       QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
       QStringLiteral("Down"), QStringLiteral("Return")});
  ASSERT_TRUE(openMenu()) << "the Borders menu did not open";
  Key({QStringLiteral("Down"), QStringLiteral("Return")});
  const QImage bordered = WindowShot(bounds);
  SaveShot(bordered, "vellumo-borders.png");
  EXPECT_GT(redCount(bordered, page), 100) << "no red border on the screen";
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const bool thickRed = SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const TdxTableCell& cell = *main.Tables()->First()->Rows()->Items(0)->Cells()->Items(0);
        const TdxBorderBase& top = *cell.Properties()->Borders()->TopBorder();
        return top.Style() == TdxBorderLineStyle::Single && (top.Color() & 0xFFFFFFu) == 0xFF0000u &&
               top.Width() == AModel.UnitConverter()->PointsToModelUnits(3);
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(thickRed) << "the saved cell has no 3 pt red top border";
  QuitSaved(window, program);
}

// Ctrl+H, the words typed into the Replace page, Replace All from the keyboard: the completion
// message is answered, the search window closed with Escape, and the saved file holds the
// replacement.
TEST_F(TVellumoGuiTest, ReplaceAllFromTheSearchWindowReachesTheSavedFile) {
  const QString file = WriteDocument(QStringLiteral("replace.docx"), QStringLiteral("cat dog cat"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"replace.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  ASSERT_FALSE(WindowShot(Geometry(window)).isNull());
  Key(window, {QStringLiteral("ctrl+h")});
  const QStringList dialogs = WaitForWindows(QStringLiteral("^Поиск и замена$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "Ctrl+H opened no search window";
  // The Replace page opens with the caret in its search box.
  Type(dialogs.first(), QStringLiteral("cat"));
  Key(dialogs.first(), {QStringLiteral("Tab")});
  Type(dialogs.first(), QStringLiteral("emu"));
  // Direction, the three options, Replace, then Replace All.
  Key(dialogs.first(),
      {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
       QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
  const QStringList messages = WaitForWindows(QStringLiteral("^Scrivora$"), 30000);
  ASSERT_FALSE(messages.isEmpty()) << "Replace All reported nothing";
  Key(messages.first(), {QStringLiteral("Return")});
  Key(dialogs.first(), {QStringLiteral("Escape")});
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<String> text;
  WaitUntil(
      [&] {
        text = ReadDocumentText(file);
        if (text == String(u"emu dog emu")) return true;
        return false;
      },
      20000, 100);
  EXPECT_EQ(text.value_or(String()), String(u"emu dog emu"));
  QuitSaved(window, program);
}

// Text typed into the document, then Ctrl+F and a word typed into the Find window: Ctrl+S pressed
// there saves the document, as from the document, and the Find window stays open with its word.
TEST_F(TVellumoGuiTest, CtrlSInTheFindWindowSavesTheDocument) {
  const QString file = WriteDocument(QStringLiteral("find-save.docx"), QStringLiteral("cat dog"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"find-save.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  ASSERT_FALSE(WindowShot(Geometry(window)).isNull());
  Key(window, {QStringLiteral("ctrl+End")});
  Type(window, QStringLiteral(" emu"));
  Key(window, {QStringLiteral("ctrl+f")});
  const QStringList dialogs = WaitForWindows(QStringLiteral("^Поиск и замена$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "Ctrl+F opened no search window";
  Type(dialogs.first(), QStringLiteral("dog"));
  Key(dialogs.first(), {QStringLiteral("ctrl+s")});
  std::optional<String> text;
  WaitUntil(
      [&] {
        text = ReadDocumentText(file);
        return text == String(u"cat dog emu");
      },
      20000, 100);
  EXPECT_EQ(text.value_or(String()), String(u"cat dog emu")) << "Ctrl+S in the Find window saved nothing";
  EXPECT_FALSE(WaitForWindows(QStringLiteral("^Поиск и замена$"), 1000).isEmpty())
      << "the Find window closed";
  Key(dialogs.first(), {QStringLiteral("Escape")});
  QuitSaved(window, program);
}

// Ctrl+P and Enter in the print dialog print the document (with no printer on the display's
// machine, to the PDF file the dialog offers beside the document: the pages hold its words); the
// quick-access bar's Print Preview shows the page with its text; printing changes nothing, so
// closing asks nothing.
TEST_F(TVellumoGuiTest, CtrlPPrintsTheDocumentAndThePreviewShowsItsPage) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  Home = Scratch.filePath(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(Home));
  const QString file = WriteDocument(QStringLiteral("print.docx"), QString::fromLatin1(kFirstWords));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  Key(window, {QStringLiteral("ctrl+p")});
  const QStringList dialogs = WaitForWindows(QStringLiteral("^(Print|Печать)$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "Ctrl+P opened no print dialog";
  SaveShot(WindowShot(Geometry(dialogs.first())), "vellumo-print-dialog.png");
  Key(dialogs.first(), {QStringLiteral("Return")});
  QString pdf;
  WaitUntil(
      [&] {
        QDirIterator it(Scratch.path(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext()) {
          const QString found = it.next();
          if (pdftools::PageCount(found.toStdString()) > 0) pdf = found;
        }
        return !pdf.isEmpty();
      },
      30000, 100);
  ASSERT_FALSE(pdf.isEmpty()) << "nothing was printed";
  EXPECT_EQ(pdf, Scratch.filePath(QStringLiteral("print.pdf")))
      << "the file is not offered beside the document";
  EXPECT_EQ(pdftools::PageCount(pdf.toStdString()), 1);
  EXPECT_NE(pdftools::PageText(pdf.toStdString()).find(kFirstWords), std::string::npos)
      << pdftools::PageText(pdf.toStdString());

  // The quick-access bar's Print Preview.
  QString preview;
  ASSERT_NO_FATAL_FAILURE(OpenPreviewFromQuickAccess(window, bounds, preview));
  const QRect previewBounds = Geometry(preview);
  EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(previewBounds)) << "the preview does not fit the screen";
  const QImage shown = WindowShot(previewBounds.intersected(QRect(0, 0, 1280, 800)));
  ASSERT_FALSE(shown.isNull());
  SaveShot(shown, "vellumo-preview.png");
  // The white page in the preview's grey, with the document's words as ink on it.
  const QRect page = PageInterior(shown);
  EXPECT_GT(page.width(), shown.width() / 4) << "the preview shows no page";
  EXPECT_GT(InkCount(shown, page, 160), 10) << "the previewed page shows no text";
  Key(preview, {QStringLiteral("Escape")});
  EXPECT_TRUE(WaitForWindows(QStringLiteral("^Предварительный просмотр$"), 3000).isEmpty());
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "printing left the document modified";
}

// File, then Export to PDF in the backstage view, the file's name typed into the file dialog: the
// PDF holds the document's words, Cyrillic among them, in the document's face embedded as a
// subset (the export writes that text itself), and exporting leaves the document unchanged.
TEST_F(TVellumoGuiTest, TheBackstageExportToPdfWritesTheDocumentsWordsInItsFace) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const QString words = QString::fromLatin1(kFirstWords) + QStringLiteral(" \u043E\u0442\u0447\u0451\u0442");
  const QString file = WriteDocument(QStringLiteral("export.docx"), words);
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QString pdf = Scratch.filePath(QStringLiteral("exported.pdf"));
  ASSERT_NO_FATAL_FAILURE(ExportToPdfFromBackstage(program, window, bounds, pdf));
  ASSERT_TRUE(WaitForFile(
      pdf, [&](const QString&) { return pdftools::PageCount(pdf.toStdString()) > 0; }, 30000))
      << "no PDF was written";
  EXPECT_EQ(pdftools::Words(pdftools::PageText(pdf.toStdString())), pdftools::Words(words.toStdString()));
  const std::vector<pdftools::FontEntry> fonts = pdftools::Fonts(pdf.toStdString());
  ASSERT_FALSE(fonts.empty());
  for (const pdftools::FontEntry& font : fonts) {
    EXPECT_TRUE(font.Subset) << font.Name;
    EXPECT_EQ(font.Name.find('+'), 6u) << font.Name;
  }
  // Back on the document's window, its words on the page.
  const QImage shown = WindowShot(bounds);
  ASSERT_FALSE(shown.isNull());
  EXPECT_GT(InkCount(shown, PageInterior(shown)), 30) << "the window shows no words after the export";
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "exporting left the document modified";
}

// Caps Lock locked before the program starts shows "CAPS" in its status bar, read from the X
// server; pressing it in the window takes the text away.
TEST_F(TVellumoGuiTest, TheStatusBarShowsTheServersCapsLock) {
  // The connection stays open: the server resets its keyboard when its last client leaves.
  platform::XkbKeyboard keyboard(Display.toStdString());
  ASSERT_TRUE(keyboard.SetCapsLock(true)) << "the display cannot lock Caps Lock";
  const QString file = WriteDocument(QStringLiteral("caps.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"caps.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  // The panel's first text, placed as the same window made here lays it out.
  QRect caps;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    const QList<QLabel*> labels = laidOut->KeyboardStatePanel().findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 4);
    caps = QRect(labels.first()->mapTo(laidOut.get(), QPoint(0, 0)), labels.first()->size());
  }
  const QImage locked = WindowShot(bounds);
  ASSERT_FALSE(locked.isNull());
  SaveShot(locked, "vellumo-caps.png");
  EXPECT_GT(InkCount(locked, caps), 10) << "the status bar does not show CAPS";
  Key(window, {QStringLiteral("Caps_Lock")});
  const QImage unlocked = WindowShot(bounds);
  SaveShot(unlocked, "vellumo-nocaps.png");
  EXPECT_EQ(InkCount(unlocked, caps), 0) << "CAPS stayed after Caps Lock was pressed";
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000));
}

// The table gestures of the mouse on a 3x3 table of words, each followed by Delete: a drag from
// one cell's word to another's takes the cells between, a press on a first-row cell's top strip
// takes its column, a press in a cell's left margin takes the cell. The saved file keeps only the
// word no gesture reached.
TEST_F(TVellumoGuiTest, TableGesturesOfTheMouseSelectCellsAColumnAndACell) {
  const QStringList words{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                          QStringLiteral("Delta"), QStringLiteral("Echo"),  QStringLiteral("Foxtrot"),
                          QStringLiteral("Golf"),  QStringLiteral("Hotel"), QStringLiteral("India")};
  const QString file = Scratch.filePath(QStringLiteral("grid.docx"));
  {
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    TdxTable& table = *main.InsertTable(0, 3, 3, 2000);
    FillCells(main, table, [&](int32_t ARow, int32_t AColumn) { return FromQ(words[ARow * 3 + AColumn]); });
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  SaveShot(opened, "vellumo-grid.png");
  // The page's white from its left margin up, as the words may stand over the page's middle.
  QRect page = PageInterior(opened);
  while (page.top() > 0 && qGray(opened.pixel(page.left() + 4, page.top() - 1)) >= 250)
    page.setTop(page.top() - 1);
  page.setTop(page.top() + 2);
  // The words' ink, row by row: each row's line of ink, and in it the words, apart by wide gaps.
  std::vector<std::vector<QRect>> cells;
  for (QRect area = page; cells.size() < 3;) {
    const QRect line = FirstInkLine(opened, area);
    ASSERT_FALSE(line.isEmpty()) << "row " << cells.size() << " of the table is not on the screen";
    std::vector<QRect> row;
    for (int x = line.left(), gap = 99, start = -1; x <= line.right() + 1; ++x) {
      const bool ink =
          x <= line.right() && !InkBounds(opened, QRect(x, line.top(), 1, line.height())).isEmpty();
      if (ink) {
        if (gap > 20) {
          if (start >= 0)
            row.push_back(InkBounds(opened, QRect(start, line.top(), x - gap - start, line.height())));
          start = x;
        }
        gap = 0;
      } else if (++gap == 1 && x > line.right() && start >= 0) {
        row.push_back(InkBounds(opened, QRect(start, line.top(), x - start, line.height())));
      }
    }
    ASSERT_EQ(row.size(), 3u) << "row " << cells.size() << " shows no three words";
    cells.push_back(row);
    area.setTop(line.bottom() + 1);
  }
  const auto drag = [&, &window = window](const QPoint& AFrom, const QPoint& ATo) {
    Drag(window, AFrom, ATo);
  };
  // From Alpha's word to Echo's: the four cells.
  drag(cells[0][0].center(), cells[1][1].center());
  const QImage dragged = WindowShot(bounds);
  SaveShot(dragged, "vellumo-grid-cells.png");
  const QRect tint =
      TintBounds(dragged, QRect(cells[0][0].topLeft(), cells[2][2].bottomRight()).adjusted(-8, -8, 8, 8));
  ASSERT_FALSE(tint.isEmpty()) << "the dragged-over cells show no selection";
  EXPECT_LE(tint.left(), cells[0][0].left());
  EXPECT_GE(tint.right(), cells[1][1].right()) << "the selection does not reach Echo's cell";
  EXPECT_LT(tint.right(), cells[0][2].left()) << "the selection reaches the third column";
  EXPECT_LT(tint.bottom(), cells[2][0].top()) << "the selection reaches the third row";
  Key(window, {QStringLiteral("Delete")});
  // The top strip of the third column's first cell, just above Charlie's ink.
  Click(window, QPoint(cells[0][2].left() + 4, cells[0][2].top() - 2));
  const QImage column = WindowShot(bounds);
  SaveShot(column, "vellumo-grid-column.png");
  const QRect table = QRect(cells[0][0].topLeft(), cells[2][2].bottomRight()).adjusted(-8, -8, 8, 8);
  const QRect columnTint = TintBounds(column, table);
  ASSERT_FALSE(columnTint.isEmpty()) << "the column shows no selection";
  EXPECT_GT(columnTint.left(), cells[0][1].right()) << "the selection reaches the second column";
  EXPECT_GE(columnTint.bottom(), cells[2][2].bottom()) << "the selection does not reach India";
  Key(window, {QStringLiteral("Delete")});
  // The left margin of Golf's cell, between the cell's edge and its text.
  Click(window, QPoint(cells[2][0].left() - 3, cells[2][0].center().y()));
  const QImage cell = WindowShot(bounds);
  SaveShot(cell, "vellumo-grid-cell.png");
  const QRect cellTint = TintBounds(cell, table);
  ASSERT_FALSE(cellTint.isEmpty()) << "Golf's cell shows no selection";
  EXPECT_GT(cellTint.top(), cells[1][0].bottom()) << "the selection reaches the second row";
  EXPECT_LE(cellTint.left(), cells[2][0].left());
  EXPECT_LT(cellTint.right(), cells[2][1].left()) << "the selection reaches Hotel's cell";
  Key(window, {QStringLiteral("Delete")});
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  std::vector<String> saved;
  const bool onlyHotel = SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        if (main.Tables()->Count() != 1) return false;
        const TdxTable& table = *main.Tables()->First();
        saved.clear();
        for (int32_t i = 0; i < 9; ++i) {
          if (table.Rows()->Count() != 3 || table.Rows()->Items(i / 3)->Cells()->Count() != 3) return false;
          const TdxParagraph* paragraph = main.Paragraphs()->GetItem(
              table.Rows()->Items(i / 3)->Cells()->Items(i % 3)->StartParagraphIndex());
          saved.push_back(main.GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1));
        }
        for (int32_t i = 0; i < 9; ++i)
          if (saved[static_cast<size_t>(i)] != (i == 7 ? FromQ(words[7]) : String())) return false;
        return true;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  std::string cellsText;
  for (const String& text : saved) cellsText += QString::fromStdU16String(text).toStdString() + "|";
  EXPECT_TRUE(onlyHotel) << "the saved cells: " << cellsText;
  QuitSaved(window, program);
}

}  // namespace

namespace {

// The rows of ink inside an area of a screenshot: runs of lines with a dark pixel, between blank
// ones. A page drawn before its boxes were placed on their rows shows one smeared line.
int InkRowsIn(const QImage& AImage, const QRect& AArea) {
  int rows = 0;
  bool inRow = false;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool dark = false;
    for (int x = area.left(); x <= area.right() && !dark; ++x) dark = qGray(AImage.pixel(x, y)) < 128;
    if (dark && !inRow) ++rows;
    inRow = dark;
  }
  return rows;
}

}  // namespace

// A hundred pages: right after the load sixty wheel notches show whole pages with separate rows;
// Page Down goes on to the document's end and Ctrl+End lands there too, as the text typed there
// and saved shows.
TEST_F(TVellumoGuiTest, PageDownAndCtrlEndReachTheLastPageOfAHundredPagesDrawnRowByRow) {
  QString text;
  for (int i = 1; i <= 1500; ++i) {
    if (i > 1) text += QStringLiteral("\r\n");
    text += QStringLiteral(
                "Paragraph %1 of the long document, written so that it takes about three lines on its "
                "page, which is what a page full of ordinary prose looks like to the layout.")
                .arg(i);
  }
  const QString file = Scratch.filePath(QStringLiteral("long.docx"));
  {
    TdxRichEditControl writer;
    writer.InnerControl()->SetText(FromQ(text));
    writer.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"long.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QRect middle(bounds.width() / 3, bounds.height() / 3, bounds.width() / 3, bounds.height() / 3);
  // The wheel at once, while the worker is still laying the document out.
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                            QString::number(bounds.width() / 2), QString::number(bounds.height() / 2)}));
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("60"),
                            QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("5")}));
  const QImage wheeled = WindowShot(bounds);
  SaveShot(wheeled, "vellumo-long-wheel.png");
  EXPECT_GT(InkRowsIn(wheeled, middle), 4) << "after sixty notches the page is not drawn row by row";
  // A click in the text, then Page Down until the end and a word typed there.
  Click(window, QPoint(bounds.width() / 2, bounds.height() / 2));
  Key(window, {QStringLiteral("ctrl+Home")});
  const auto pageDown = [&](int ATimes) {
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("25")};
    for (int i = 0; i < ATimes; ++i) keys << QStringLiteral("Next");
    return Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           Run(Xdotool, keys, 180000);
  };
  // Fifty screens down: well past the first pages, drawn row by row.
  ASSERT_TRUE(pageDown(50));
  const QImage halfway = WindowShot(bounds);
  SaveShot(halfway, "vellumo-long-pagedown.png");
  EXPECT_GT(InkRowsIn(halfway, middle), 4) << "after fifty Page Downs the page is not drawn row by row";
  // On to the end: more presses than the document has screens.
  ASSERT_TRUE(pageDown(170));
  Type(window, QStringLiteral("PGDNEND"));
  // Ctrl+Home, then Ctrl+End and another word.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+End")});
  Type(window, QStringLiteral("CTRLEND"));
  const QImage ended = WindowShot(bounds);
  SaveShot(ended, "vellumo-long-ctrlend.png");
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const String expected =
      u"Paragraph 1500 of the long document, written so that it takes about three lines on "
      u"its page, which is what a page full of ordinary prose looks like to the "
      u"layout.PGDNENDCTRLEND";
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const String saved = StoryText(*table);
        return table->Paragraphs()->Count() == 1500 && saved.size() >= expected.size() &&
               saved.compare(saved.size() - expected.size(), expected.size(), expected) == 0;
      },
      read))
      << "the words typed after Page Down and Ctrl+End are not at the document's end";
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// Insert > Footer on a new document's line, words typed into the footer, the footer closed: the
// page stays where it was on the screen all the while.
TEST_F(TVellumoGuiTest, AFooterInsertedTypedAndClosedLeavesThePageWhereItWas) {
  const QString file = WriteDocument(QStringLiteral("footer.docx"), QStringLiteral("A line of the body."));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"footer.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage before = WindowShot(bounds);
  const QRect page = PageInterior(before);
  ASSERT_GT(page.width(), 300) << "no page on the screen";
  const auto [insertTab, footerItem] =
      CommandItemCentres(bounds.size(), QStringLiteral("Вставка"), TdxRichEditCommandId::EditPageFooter);
  ASSERT_GE(footerItem.x(), 0) << "the Insert tab has no Footer item";
  Click(window, insertTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, footerItem);
  Type(window, QStringLiteral("Footer words"));
  const QImage typed = WindowShot(bounds);
  SaveShot(typed, "vellumo-footer-typed.png");
  const QRect pageTyped = PageInterior(typed);
  EXPECT_EQ(pageTyped.left(), page.left()) << "typing in the footer moved the page sideways";
  EXPECT_EQ(pageTyped.right(), page.right());
  // Closed from the keyboard.
  Key(window, {QStringLiteral("Escape"), QStringLiteral("ctrl+Home")});
  const QImage closed = WindowShot(bounds);
  SaveShot(closed, "vellumo-footer-closed.png");
  EXPECT_EQ(PageInterior(closed).left(), page.left()) << "closing the footer left the page moved";
  // The words went into the footer, the body kept its line.
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        const TdxSection* section = AModel.Sections()->First();
        const TdxSectionFooter* footer =
            section != nullptr ? section->Footers()->GetObject(TdxRichEditHeaderFooterType::Odd) : nullptr;
        if (footer == nullptr) return false;
        return StoryText(*AModel.MainPieceTable()) == u"A line of the body." &&
               StoryText(*footer->PieceTable()) == u"Footer words";
      },
      read));
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// A Russian and an English misspelling typed into a new document are marked;
// a right click on the English one offers the checker's suggestion, which replaces the word.
TEST_F(TVellumoGuiTest, MisspelledRussianAndEnglishWordsAreMarkedAndTheMenuOffersASuggestion) {
  if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/ru_RU.dic")) ||
      !QFileInfo::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
    GTEST_SKIP() << "hunspell-ru or hunspell-en-us is not installed";
  const QString file = WriteDocument(QStringLiteral("spelling.docx"), QStringLiteral("Текст"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  Key(window, {QStringLiteral("ctrl+a")});
  Type(window, QStringLiteral("Превед медвед. Thiss is good."));
  // The marks, once the dictionaries are in and the words checked.
  std::vector<QRect> marks;
  const QImage shot = WaitForWindowShot(bounds, [&](const QImage& AShot) {
    marks = RedMarks(AShot, PageInterior(AShot));
    return marks.size() >= 3;
  });
  SaveShot(shot, "vellumo-spelling.png");
  ASSERT_EQ(marks.size(), 3u) << "\"Превед\", \"медвед\" and \"Thiss\" are not all marked";
  // The suggestion the checker makes of "Thiss", judged in this process by the same dictionaries:
  // by the process's own checker where a window made here has one (a process has one at most).
  std::unique_ptr<TdxCustomSpellChecker> own;
  TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker();
  if (checker == nullptr) {
    own = std::make_unique<TdxCustomSpellChecker>();
    own->AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
    own->LoadDictionaries();
    checker = own.get();
  }
  std::vector<String> suggestions = checker->GetSuggestions(u"Thiss");
  WaitUntil(  // its dictionaries loading
      [&] {
        QCoreApplication::processEvents();
        suggestions = checker->GetSuggestions(u"Thiss");
        return !suggestions.empty();
      },
      10000, 50);
  ASSERT_FALSE(suggestions.empty());
  // A right click on the word above the third mark, the first item of the menu chosen.
  const QRect thiss = marks[2];
  const QStringList beforeMenu = ProcessWindows(program.processId());
  Click(window, QPoint(thiss.center().x(), thiss.top() - 6), 3);
  const QString menu = WaitForWindowBeyond(program.processId(), beforeMenu);
  ASSERT_FALSE(menu.isEmpty()) << "the right click opened no menu";
  SaveShot(WindowShot(bounds), "vellumo-spelling-menu.png");
  Key({QStringLiteral("Down"), QStringLiteral("Return")}, 150);
  EXPECT_TRUE(WaitForWindowGone(menu, program.processId())) << "the menu stayed open";
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  String saved;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        saved = StoryText(*AModel.MainPieceTable());
        return std::any_of(suggestions.begin(), suggestions.end(), [&](const String& AWord) {
          return saved == u"Превед медвед. " + AWord + u" is good.";
        });
      },
      read))
      << "the menu's first item did not replace \"Thiss\" by one of the checker's suggestions: "
      << platform::ToUtf8(saved);
  QuitSaved(window, program);
}

// The Font group's name box on a word chosen from the keyboard: the saved file has the word in
// that font. The Page Layout tab's margins gallery gives the page narrow margins, which the saved
// file keeps.
TEST_F(TVellumoGuiTest, TheFontBoxAndTheMarginsGalleryReachTheSavedFile) {
  const QString file = WriteDocument(QStringLiteral("fontbox.docx"), QStringLiteral("Word and more"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  // Where the boxes and galleries sit, from the window laid out alike in this process.
  QPoint fontBox(-1, -1), pageLayoutTab(-1, -1), margins(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    ActivateTab(*laidOut, QStringLiteral("Главная"));
    TdxRichEditFontNameComboBox& box = laidOut->FontNameBox();
    if (box.isVisible()) fontBox = box.mapTo(laidOut.get(), box.rect().center());
    pageLayoutTab = ActivateTab(*laidOut, QStringLiteral("Разметка страницы"));
    TVellumoGalleryButton& gallery = laidOut->MarginsGallery();
    if (gallery.isVisible()) margins = gallery.mapTo(laidOut.get(), gallery.rect().center());
  }
  ASSERT_GE(fontBox.x(), 0) << "the Home tab has no font name box";
  ASSERT_GE(margins.x(), 0) << "the Page Layout tab has no margins gallery";
  // "Word" chosen, the font typed into the box.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+Right")});
  Click(window, fontBox);
  Key(window, {QStringLiteral("ctrl+a")});
  Type(window, QStringLiteral("Liberation Serif"));
  Key(window, {QStringLiteral("Return")});
  // Narrow margins: the gallery's second item.
  Click(window, pageLayoutTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  const QStringList beforeMenu = ProcessWindows(program.processId());
  Click(window, margins);
  const QString menu = WaitForWindowBeyond(program.processId(), beforeMenu);
  ASSERT_FALSE(menu.isEmpty()) << "the margins gallery opened no menu";
  SaveShot(WindowShot(bounds), "vellumo-margins-menu.png");
  Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}, 150);
  EXPECT_TRUE(WaitForWindowGone(menu, program.processId())) << "the margins menu stayed open";
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const auto fontAt = [&](int32_t APosition) {
          const std::unique_ptr<TdxRunInfo> info = table->FindRunInfo(APosition, 1);
          return String(
              table->Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting().FontName());
        };
        const TdxSectionMargins& pageMargins = *AModel.Sections()->First()->Margins();
        return fontAt(0) == u"Liberation Serif" && fontAt(6) != u"Liberation Serif" &&
               pageMargins.Left() == 720 && pageMargins.Top() == 720 && pageMargins.Right() == 720;
      },
      read))
      << "the saved file lacks the word's font or the narrow margins";
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// A drag of the ruler's left indent marker by an inch indents the paragraph, as the saved file shows.
TEST_F(TVellumoGuiTest, ARulerDragIndentsTheParagraph) {
  const QString file = WriteDocument(QStringLiteral("ruler.docx"), QStringLiteral("An indented paragraph"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  QPoint marker(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    laidOut->LoadDocumentFromFile(FromQ(file));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    if (TdxHorizontalRulerWidget* ruler = laidOut->RulerHost().HorizontalRuler())
      for (const auto& zone : ruler->HorizontalRuler().ViewInfo()->HotZones())
        if (auto* left = dynamic_cast<TdxLeftIndentHotZone*>(zone.get())) {
          const TRect zoneBounds = left->DisplayBounds();
          marker = ruler->mapTo(laidOut.get(), QPoint(zoneBounds.Left + zoneBounds.Width() / 2,
                                                      zoneBounds.Top + zoneBounds.Height() / 2));
        }
  }
  ASSERT_GE(marker.x(), 0) << "the ruler shows no left indent marker";
  Drag(window, marker, marker + QPoint(96, 0), 12);
  SaveShot(WindowShot(bounds), "vellumo-ruler.png");
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        // An inch at 96 pixels an inch, give or take the ruler's steps.
        return std::abs(table->Paragraphs()->GetItem(0)->LeftIndent() - 1440) <= 150;
      },
      read))
      << "the drag did not indent the saved paragraph";
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// Insert > Table... 5 x 2 from the keyboard: the new table's rows are drawn apart by lines, and the
// saved file's table has all its borders.
TEST_F(TVellumoGuiTest, ANewTableHasAllItsBordersOnScreenAndInTheSavedFile) {
  const QString file = WriteDocument(QStringLiteral("table.docx"), QStringLiteral("Above"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, before] = started;
  QProcess& program = *Programs.back();
  QPoint insertTab(-1, -1), tableItem(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    insertTab = ActivateTab(*laidOut, QStringLiteral("Вставка"));
    for (TdxRibbonGroup* group : laidOut->Ribbon().FindTab(QStringLiteral("Вставка"))->Groups())
      for (QToolButton* button : group->Items())
        if (button->text() == dxToQString(laidOut->InsertTableAction().Caption()) && button->isVisible())
          tableItem = button->mapTo(laidOut.get(), button->rect().center());
  }
  ASSERT_GE(tableItem.x(), 0) << "the Insert tab has no Table item";
  Key(window, {QStringLiteral("ctrl+End"), QStringLiteral("Return")});
  Click(window, insertTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, tableItem);
  const QStringList dialogs = WaitForWindows(QStringLiteral("^Вставить таблицу$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Insert Table dialog did not open";
  // Columns first, then rows.
  Key(dialogs.first(), {QStringLiteral("ctrl+a")});
  Type(dialogs.first(), QStringLiteral("5"));
  Key(dialogs.first(), {QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
  Type(dialogs.first(), QStringLiteral("2"));
  Key(dialogs.first(), {QStringLiteral("Return")});
  EXPECT_TRUE(WaitForNoWindow(QStringLiteral("^Вставить таблицу$"))) << "the Insert Table dialog stayed open";
  const QImage shot = WindowShot(bounds);
  SaveShot(shot, "vellumo-new-table.png");
  // Rows of dark pixels across much of the page: the table's top, middle and bottom lines.
  const QRect page = PageInterior(shot);
  int lines = 0;
  for (int y = page.top(); y <= page.bottom(); ++y) {
    int run = 0, longest = 0;
    for (int x = page.left(); x <= page.right(); ++x) {
      run = qGray(shot.pixel(x, y)) < 110 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest > page.width() / 2) ++lines;
  }
  EXPECT_GE(lines, 3) << "the new table's rows are not drawn apart by lines";
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        if (table->Tables()->Count() != 1) return false;
        const TdxTable& saved = *table->Tables()->First();
        if (saved.Rows()->Count() != 2 || saved.Rows()->Items(0)->Cells()->Count() != 5) return false;
        for (const TdxBorderInfo* border :
             {&saved.GetActualLeftBorder(), &saved.GetActualRightBorder(), &saved.GetActualTopBorder(),
              &saved.GetActualBottomBorder(), &saved.GetActualInsideHorizontalBorder(),
              &saved.GetActualInsideVerticalBorder()})
          if (border->Style() == TdxBorderLineStyle::None || border->Style() == TdxBorderLineStyle::Nil)
            return false;
        return true;
      },
      read))
      << "the saved table is not 5 x 2 with all its borders";
  QuitSaved(window, program);
}

// Mail merge from the Mailings tab: the recipients chosen as a CSV file of three records, a merge
// field for the first column inserted at the end of the letter from the Insert Merge Field window,
// then Mail Merge... with its options as they open (all records, to a window): the new window
// shows the merged letters, and saved from there, the file holds three sections with the names.
TEST_F(TVellumoGuiTest, AMailMergeFromACsvFileGivesALetterPerRecipient) {
  const QString file = WriteDocument(QStringLiteral("letter.docx"), QStringLiteral("Dear "));
  const QString csv = Scratch.filePath(QStringLiteral("people.csv"));
  {
    QFile list(csv);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Name,City\nAnnabel,Oslo\nBartholomew,Rome\nCecilia,Lima\n");
  }
  const QString merged = Scratch.filePath(QStringLiteral("merged.docx"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QString tabCaption = QStringLiteral("Рассылки");
  QPoint tab(-1, -1), select(-1, -1), insertField(-1, -1), merge(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    tab = ActivateTab(*laidOut, tabCaption);
    const auto place = [&](const QString& ACaption) {
      for (TdxRibbonGroup* group : laidOut->MailingsTab().Groups())
        for (QToolButton* button : group->Items())
          if (button->text() == ACaption && button->isVisible())
            return button->mapTo(laidOut.get(), button->rect().center());
      return QPoint(-1, -1);
    };
    select = place(QStringLiteral("Выбрать получателей..."));
    insertField = place(QStringLiteral("Вставить поле объединения"));
    merge = place(QStringLiteral("Слияние..."));
  }
  ASSERT_GE(tab.x(), 0) << "the ribbon has no Mailings tab";
  ASSERT_GE(select.x(), 0) << "the Mailings tab has no Select Recipients";
  ASSERT_GE(insertField.x(), 0) << "the Mailings tab has no Insert Merge Field";
  ASSERT_GE(merge.x(), 0) << "the Mailings tab has no Mail Merge";
  Key(window, {QStringLiteral("ctrl+End")});
  const QImage home = WindowShot(bounds);
  Click(window, tab);
  // Each click waits for what the one before brought: a loaded program reads two quick clicks
  // together, and the second lands on the page (or the disabled item) that the first had not yet
  // changed.
  bool changed = false;
  const QImage mailings = WaitForChange(bounds, home, AreaAround(select), &changed);
  ASSERT_TRUE(changed) << "the Mailings tab did not come up";
  Click(window, select);
  const QStringList choosers = WaitForWindows(QStringLiteral("^Выбор получателей$"), 30000);
  ASSERT_FALSE(choosers.isEmpty()) << "Select Recipients opened no file chooser";
  Type(choosers.first(), csv);
  Key(choosers.first(), {QStringLiteral("Return")});
  ASSERT_TRUE(WaitForNoWindow(QStringLiteral("^Выбор получателей$"))) << "the file chooser stayed open";
  // Insert Merge Field comes enabled once the recipients are bound.
  WaitForChange(bounds, mailings, AreaAround(insertField), &changed);
  ASSERT_TRUE(changed) << "Insert Merge Field did not come enabled (no recipients bound?)";
  Click(window, insertField);
  const QStringList fieldWindows = WaitForWindows(QStringLiteral("^Вставка поля слияния$"), 30000);
  ASSERT_FALSE(fieldWindows.isEmpty()) << "Insert Merge Field opened no window (no recipients bound?)";
  // The first field is chosen; Insert is the default button; Escape closes the window.
  Key(fieldWindows.first(), {QStringLiteral("Return")});
  Key(fieldWindows.first(), {QStringLiteral("Escape")});
  ASSERT_TRUE(WaitForNoWindow(QStringLiteral("^Вставка поля слияния$"))) << "Escape left the window open";
  Click(window, merge);
  const QStringList options = WaitForWindows(QStringLiteral("^Параметры слияния$"), 30000);
  ASSERT_FALSE(options.isEmpty()) << "Mail Merge... opened no Merge Options";
  Key(options.first(), {QStringLiteral("Return")});
  const QStringList results = WaitForWindows(QStringLiteral("^Результат слияния - Scrivora$"), 30000);
  ASSERT_FALSE(results.isEmpty()) << "the merge showed no new window";
  const QRect resultBounds = Geometry(results.first());
  // The first letter's page shows text once the new window has laid it out.
  bool inked = false;
  const QImage shown = WaitForWindowShot(
      resultBounds.intersected(QRect(0, 0, 1280, 800)),
      [](const QImage& AShot) { return InkCount(AShot, PageInterior(AShot), 160) > 20; }, &inked);
  ASSERT_FALSE(shown.isNull());
  SaveShot(shown, "vellumo-mail-merge.png");
  EXPECT_TRUE(inked) << "the merged window shows no text";
  Key(results.first(), {QStringLiteral("ctrl+s")});
  const QStringList saves =
      WaitForWindows(QStringLiteral("^(Save As|Сохранить как|Сохранение файла)$"), 30000);
  ASSERT_FALSE(saves.isEmpty()) << "saving the merged document asked for no file";
  Type(saves.first(), merged);
  Key(saves.first(), {QStringLiteral("Return")});
  bool read = false;
  String text;
  int32_t sections = 0;
  EXPECT_TRUE(SavedFileHolds(
      merged,
      [&](TdxDocumentModel& AModel) {
        text = StoryText(*AModel.MainPieceTable());
        sections = AModel.Sections()->Count();
        return sections == 3 && text.find(u"Dear Annabel") != String::npos &&
               text.find(u"Dear Bartholomew") != String::npos && text.find(u"Dear Cecilia") != String::npos;
      },
      read))
      << "the merged file has " << sections << " sections: " << platform::ToUtf8(text);
  EXPECT_TRUE(read);
  // The saved merge closes without a question; the letter itself has its new field unsaved.
  Key(results.first(), {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(WaitForNoWindow(QStringLiteral("^Результат слияния - Scrivora$")))
      << "the saved merge did not close";
  Key(window, {QStringLiteral("ctrl+s")});
  QuitSaved(window, program);
}
