// The word processor end to end on a document as users make them (a table with a text box after
// it, a picture, a second text box, a header, two sections), under the Russian locale: Table
// Tools > Delete Table with the caret in the first cell, and Insert > Symbol with the caret in the
// header; each driven by clicks and keys and checked on the screen and in the saved file (see
// VellumoGuiTestSupport.h).
#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

using namespace vellumo_gui;

namespace {

QString ShownText(const platform::ResourceString& AText) {
  return QString::fromStdU16String(platform::GetResourceString(AText));
}

int TimesIn(const QString& AText, const QString& AWhat) { return static_cast<int>(AText.count(AWhat)); }

// The rows of an area crossed by a black or grey line longer than AMinimum pixels: a table's
// borders, which no line of text, text box or picture of the page has (the picture's dark rows
// are blue).
int LongRules(const QImage& AImage, const QRect& AArea, int AMinimum) {
  int rules = 0;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    int run = 0, longest = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = AImage.pixelColor(x, y);
      const int high = std::max({c.red(), c.green(), c.blue()});
      const int low = std::min({c.red(), c.green(), c.blue()});
      run = high < 110 && high - low < 30 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    rules += longest >= AMinimum ? 1 : 0;
  }
  return rules;
}

}  // namespace

class TVellumoGuiStoriesTest : public TVellumoGuiRussianLocaleTest {
 protected:
  void SetUp() override {
    TVellumoGuiRussianLocaleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The items are found by the captions the program shows.
    RegisterVellumoTexts();
    platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  }

  // The document of the test's data copied into the scratch folder, where the program saves it.
  QString CopyOfTheDocument() {
    const QString file = Scratch.filePath(QStringLiteral("отчёт.docx"));
    EXPECT_TRUE(QFile::copy(
        QStringLiteral(OFFICE_VELLUMO_GUI_DATA "/table-textboxes-header-two-sections.docx"), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file;
  }
};

// The caret in the table's first cell, then Table Tools > Delete Table: the table goes from the
// page, no message comes, and the saved file has no table, the text box still anchored in the
// paragraph that followed the table, which now follows the first paragraph.
TEST_F(TVellumoGuiStoriesTest, DeleteTableTakesTheTableAndKeepsTheTextBoxInItsParagraph) {
  const QString file = CopyOfTheDocument();
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const auto [toolsTab, deleteTable] =
      CommandItemCentres(bounds.size(), ShownText(sVellumoContextTables), TdxRichEditCommandId::DeleteTable,
                         /*AContextual=*/true);
  ASSERT_GE(toolsTab.x(), 0) << "the window has no Table Tools tab";
  ASSERT_GE(deleteTable.x(), 0) << "the Table Tools tab has no Delete Table item";
  // Below the ribbon and the ruler; the table's borders run across the text's width.
  const QRect page = opened.rect().adjusted(0, opened.height() / 4, 0, -30);
  const int rule = opened.width() / 3;
  ASSERT_GE(LongRules(opened, page, rule), 3) << "the page shows no table";

  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("Down")});
  WaitForSettledScreen();
  Click(window, toolsTab);
  WaitForSettledScreen();
  const QStringList windows = ProcessWindows(program.processId());
  Click(window, deleteTable);
  bool gone = false;
  const QImage after = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return LongRules(AShot, page, rule) == 0; }, &gone);
  SaveShot(after, "vellumo-delete-table-with-text-boxes.png");
  EXPECT_TRUE(gone) << "the table's borders are still on the page";
  EXPECT_TRUE(WaitForWindowBeyond(program.processId(), windows, 1500).isEmpty())
      << "a window came up: " << WindowNames(program.processId()).join(u',').toStdString();

  Key(window, {QStringLiteral("Escape"), QStringLiteral("ctrl+s")});
  QString xml;
  EXPECT_TRUE(WaitForFile(
      file,
      [&](const QString& APath) {
        xml = QString::fromUtf8(ReadPackagePart(APath, QStringLiteral("word/document.xml")));
        return xml.contains(QStringLiteral("После таблицы.")) && !xml.contains(QStringLiteral("<w:tbl>"));
      }))
      << "the saved file holds " << TimesIn(xml, QStringLiteral("<w:tbl>")) << " tables";
  // The second paragraph is the one that followed the table: its anchor is the box's.
  String second, story;
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        if (main.Tables()->Count() != 0 || main.Paragraphs()->Count() < 2) return false;
        const TdxParagraph& paragraph = *main.Paragraphs()->GetItem(1);
        second = main.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1);
        for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(main))
          if (anchor->Paragraph() == &paragraph)
            if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
              story = StoryText(*box->TextBox()->PieceTable());
        return second.find(u"После таблицы.") != String::npos && story == u"Надпись после таблицы";
      },
      read))
      << "the second paragraph: " << platform::ToUtf8(second) << "; its box: " << platform::ToUtf8(story);
  EXPECT_TRUE(read);
  EXPECT_EQ(TimesIn(xml, QStringLiteral("<wps:txbx>")), 2) << "a text box went with the table";
  QuitSaved(window, program);
}

// Insert > Header puts the caret at the header's start; Insert > Symbol there opens the symbol
// dialog (no message instead), the code of the section sign typed into it and Enter put the sign
// at the header's start, on the page and in the saved file.
TEST_F(TVellumoGuiStoriesTest, SymbolOpensInTheHeaderAndPutsTheCharacterThere) {
  const QString file = CopyOfTheDocument();
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const auto [insertTab, header] =
      CommandItemCentres(bounds.size(), ShownText(sVellumoTabInsert), TdxRichEditCommandId::EditPageHeader);
  const auto [insertTabAgain, symbol] =
      CommandItemCentres(bounds.size(), ShownText(sVellumoTabInsert), TdxRichEditCommandId::ShowSymbolForm);
  ASSERT_GE(header.x(), 0) << "the Insert tab has no Header item";
  ASSERT_GE(symbol.x(), 0) << "the Insert tab has no Symbol item";

  Click(window, insertTab);
  WaitForSettledScreen();
  Click(window, header);
  WaitForSettledScreen();
  // The Insert tab again: editing the header brings its own tab up.
  Click(window, insertTab);
  WaitForSettledScreen();
  const QStringList windows = ProcessWindows(program.processId());
  Click(window, symbol);
  const QString dialog = WaitForWindowBeyond(program.processId(), windows);
  ASSERT_FALSE(dialog.isEmpty()) << "no window came up";
  ASSERT_TRUE(WindowName(dialog).startsWith(QStringLiteral("Символ")))
      << "a message came instead of the dialog: " << WindowName(dialog).toStdString();
  SaveShot(Screenshot(), "vellumo-symbol-in-header-dialog.png");
  // The font box, the grid, then the code: the section sign's, and Enter for OK.
  Key(dialog, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
  Type(dialog, QStringLiteral("167"));
  Key(dialog, {QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowGone(dialog, program.processId())) << "the dialog stayed open";
  const QImage after = WaitForChange(bounds, opened, PageInterior(opened));
  SaveShot(after, "vellumo-symbol-in-header.png");

  Key(window, {QStringLiteral("ctrl+s")});
  QString xml;
  EXPECT_TRUE(WaitForFile(file,
                          [&](const QString& APath) {
                            xml =
                                QString::fromUtf8(ReadPackagePart(APath, QStringLiteral("word/header1.xml")));
                            return xml.contains(QStringLiteral("§"));
                          }))
      << "the saved header: " << xml.toStdString();
  EXPECT_TRUE(xml.indexOf(QStringLiteral("§")) < xml.indexOf(QStringLiteral("Шапка документа")))
      << "the sign is not at the header's start";
  const QString body = QString::fromUtf8(ReadPackagePart(file, QStringLiteral("word/document.xml")));
  EXPECT_FALSE(body.contains(QStringLiteral("§"))) << "the sign went into the main text";
  QuitSaved(window, program);
}

// A letter selected and the mouse moved over the page (which lays the selection out for the
// handles an object would have), then Ctrl+N; in the new document a click, two letters, Shift+Left
// and the mouse over the page again: the program is still there and the new document holds the
// letters (nothing of the document before is read on the way).
TEST_F(TVellumoGuiStoriesTest, TheMouseOverANewDocumentAfterASelectionEndsNothing) {
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty())
    GTEST_SKIP() << "the new document's text is read through the clipboard, which needs xclip";
  const QString file = CopyOfTheDocument();
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  // Below the ribbon and the ruler, clear of the window's sides: the page and the grey around it.
  const QRect page =
      opened.rect().adjusted(opened.width() / 4, opened.height() / 4, -opened.width() / 4, -60);
  const auto sweep = [&] {
    for (int y = 1; y < 4; ++y)
      for (int x = 1; x < 4; ++x)
        MoveTo(window, QPoint(page.left() + page.width() * x / 4, page.top() + page.height() * y / 4));
    WaitForSettledScreen();
  };
  // The first letter of "Текст", the document's first word.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("Home"), QStringLiteral("shift+Right")});
  WaitForSettledScreen();
  sweep();
  Key(window, {QStringLiteral("ctrl+n")});
  const QString created = WaitForWindow(QStringLiteral("^Новый документ - Scrivora$"));
  ASSERT_FALSE(created.isEmpty()) << "no new document came: " << WindowName(window).toStdString();
  WaitForSettledScreen();
  Click(created, page.center());
  WaitForSettledScreen();
  Type(created, QStringLiteral("ab"));
  Key(created, {QStringLiteral("shift+Left")});
  WaitForSettledScreen();
  sweep();
  ASSERT_EQ(program.state(), QProcess::Running) << "the program ended with " << program.exitCode();
  SaveShot(WindowShot(bounds), "vellumo-new-document-after-a-selection.png");
  Key(created, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
  EXPECT_TRUE(
      WaitUntil([&] { return DesktopClipboardText(xclip).trimmed() == QStringLiteral("ab"); }, 10000, 100))
      << "the clipboard holds \"" << DesktopClipboardText(xclip).toStdString() << "\"";
  EXPECT_EQ(program.state(), QProcess::Running);
}

// The document's picture selected by a click (its handles shown, the mouse over them), then
// Ctrl+O and another file chosen in the dialog; in the opened document the mouse over the page, a
// click, two letters and Ctrl+S: the program is still there and the saved file holds the opened
// document's text and the letters (nothing of the document before is read on the way).
TEST_F(TVellumoGuiStoriesTest, APictureSelectedThenOpenAnotherFileEndsNothing) {
  const QString file = CopyOfTheDocument();
  const QString other = WriteDocument(QStringLiteral("other.docx"), QStringLiteral("Другой текст"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QRect page =
      opened.rect().adjusted(opened.width() / 4, opened.height() / 4, -opened.width() / 4, -60);
  const auto sweep = [&](const QString& AWindow) {
    for (int y = 1; y < 4; ++y)
      for (int x = 1; x < 4; ++x)
        MoveTo(AWindow, QPoint(page.left() + page.width() * x / 4, page.top() + page.height() * y / 4));
  };
  // The picture is a blue gradient, darker than the selection's tint; the ribbon's blues lie
  // above the area looked in.
  const QRect below = opened.rect().adjusted(0, opened.height() / 4, 0, -30);
  QRect picture;
  const QImage shown = WaitForWindowShot(
      bounds,
      [&](const QImage& AShot) {
        picture = QRect();
        const QRect area = below.intersected(AShot.rect());
        for (int y = area.top(); y <= area.bottom(); y += 2)
          for (int x = area.left(); x <= area.right(); x += 2) {
            const QColor c = AShot.pixelColor(x, y);
            if (c.blue() > 100 && c.blue() > c.red() + 80 && c.green() < 200) picture |= QRect(x, y, 1, 1);
          }
        return picture.width() > 60 && picture.height() > 30;
      },
      nullptr);
  if (picture.width() <= 60 || picture.height() <= 30) {
    SaveShot(shown, "vellumo-open-after-a-picture-no-picture.png");
    FAIL() << "the document's picture is not on the screen";
  }
  Click(window, picture.center());
  WaitForSettledScreen();
  SaveShot(WindowShot(bounds), "vellumo-picture-selected-before-open.png");
  // Over the picture and its handles, where the selected object's hot zones are looked up; the key
  // that follows is handled after these moves.
  for (const QPoint& at : {picture.topLeft(), picture.bottomRight(), picture.topRight(), picture.center()})
    MoveTo(window, at);
  const QStringList before = ProcessWindows(program.processId());
  Key(window, {QStringLiteral("ctrl+o")});
  ASSERT_NO_FATAL_FAILURE(FillFileDialog(program, before, other));
  ASSERT_TRUE(WaitForTitle(window, QStringLiteral("^other\\.docx - Scrivora$")))
      << "the other file did not open: the windows are "
      << WindowNames(program.processId()).join(' ').toStdString();
  // The title comes once the document is loaded; the moves reach the program after it.
  for (const QPoint& at : {picture.center(), picture.topLeft(), picture.bottomRight()}) MoveTo(window, at);
  sweep(window);
  ASSERT_EQ(program.state(), QProcess::Running) << "the program ended with " << program.exitCode();
  Key(window, {QStringLiteral("ctrl+End")});
  Type(window, QStringLiteral("ab"));
  Key(window, {QStringLiteral("shift+Left")});
  sweep(window);
  ASSERT_EQ(program.state(), QProcess::Running) << "the program ended with " << program.exitCode();
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<String> saved;
  EXPECT_TRUE(WaitUntil(
      [&] {
        saved = ReadDocumentText(other);
        return saved && saved->find(u"Другой текстab") != String::npos;
      },
      20000, 200))
      << "the saved file holds \"" << (saved ? platform::ToUtf8(*saved) : std::string("nothing")) << "\"";
  EXPECT_EQ(program.state(), QProcess::Running);
  QuitSaved(window, program);
}
