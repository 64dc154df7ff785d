// The desktop's clipboard between the word processor and other programs: a terminal's xclip,
// and a range copied in the spreadsheet.
#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

namespace vellumo_gui {

namespace {

class TVellumoGuiClipboardTest : public TVellumoGuiTest {
 protected:
  void SetUp() override {
    TVellumoGuiTest::SetUp();
    if (IsSkipped()) return;
    Xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (Xclip.isEmpty()) GTEST_SKIP() << "the clipboard test needs xclip (./build.sh deps installs it)";
  }

  // Another program owns the clipboard with AText as its plain text (xclip stays behind to serve
  // it until the clipboard changes hands or the display ends).
  void OfferText(const QString& AText) {
    const QString file = Scratch.filePath(QStringLiteral("offer.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(AText.toUtf8());
    out.close();
    ASSERT_TRUE(
        Run(Xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"), file}))
        << "xclip could not take the clipboard";
  }

  // What the clipboard holds under ATarget, as another program reads it; none when it has none.
  std::optional<QByteArray> ClipboardAs(const QString& ATarget) {
    return Run(Xclip, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                       QStringLiteral("-t"), ATarget});
  }

  QString Xclip;
};

TEST_F(TVellumoGuiClipboardTest, AnotherProgramsTextTurnsPasteOnAndPastes) {
  const QString file = WriteDocument(QStringLiteral("paste.docx"), QStringLiteral("Start"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"paste.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const auto [home, paste] =
      CommandItemCentres(bounds.size(), QStringLiteral("Главная"), TdxRichEditCommandId::PasteSelection);
  ASSERT_NE(paste, QPoint(-1, -1)) << "the Home tab shows no Paste item";
  Focus(window);
  const QImage before = WindowShot(bounds);
  ASSERT_FALSE(before.isNull());

  // Nothing on the clipboard of a fresh display: the item is off, and comes on when a terminal
  // puts text there, with no key pressed in the window.
  OfferText(QStringLiteral("Привет из терминала"));
  bool changed = false;
  const QImage after = WaitForChange(bounds, before, AreaAround(paste, 16), &changed);
  SaveShot(after, "vellumo-clipboard-paste-on.png");
  EXPECT_TRUE(changed) << "the Paste item did not follow the clipboard";

  Key(window, {QStringLiteral("ctrl+End"), QStringLiteral("ctrl+v"), QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        return StoryText(*AModel.MainPieceTable()).find(u"StartПривет из терминала") != String::npos;
      },
      read))
      << (read ? "the saved document does not hold the pasted text" : "the saved document does not read");
  QuitSaved(window, program);
}

TEST_F(TVellumoGuiClipboardTest, CopiedTextReachesOtherProgramsAsTextRtfAndHtml) {
  const QString file = WriteDocument(QStringLiteral("copy.docx"), QStringLiteral("Quarterly report"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"copy.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  Focus(window);
  WaitForSettledScreen();
  Key(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+b"), QStringLiteral("ctrl+c")});

  std::optional<QByteArray> text;
  EXPECT_TRUE(WaitUntil([&] {
    text = ClipboardAs(QStringLiteral("UTF8_STRING"));
    return text && text->startsWith("Quarterly report");
  })) << "xclip reads \""
      << (text ? text->toStdString() : std::string("nothing")) << "\"";
  const std::optional<QByteArray> targets = ClipboardAs(QStringLiteral("TARGETS"));
  ASSERT_TRUE(targets);
  EXPECT_TRUE(targets->contains("text/rtf")) << targets->toStdString();
  EXPECT_TRUE(targets->contains("text/html")) << targets->toStdString();
  // Formatted: the bold the copy had travels in both.
  const std::optional<QByteArray> rtf = ClipboardAs(QStringLiteral("text/rtf"));
  ASSERT_TRUE(rtf);
  EXPECT_TRUE(rtf->startsWith("{\\rtf1")) << rtf->left(80).toStdString();
  EXPECT_TRUE(rtf->contains("Quarterly report"));
  EXPECT_TRUE(rtf->contains("\\b")) << rtf->toStdString();
  const std::optional<QByteArray> html = ClipboardAs(QStringLiteral("text/html"));
  ASSERT_TRUE(html);
  EXPECT_TRUE(html->contains("Quarterly report")) << html->toStdString();
  EXPECT_TRUE(html->contains("bold") || html->contains("<b>")) << html->toStdString();

  // A cut moves the words to the clipboard: another program's text is there first, so that only
  // the cut can bring the words back.
  OfferText(QStringLiteral("Held by a terminal"));
  EXPECT_TRUE(WaitUntil([&] {
    text = ClipboardAs(QStringLiteral("UTF8_STRING"));
    return text && *text == "Held by a terminal";
  })) << "the terminal's text did not take the clipboard";
  Key(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+x"), QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        return StoryText(*AModel.MainPieceTable()).find(u"Quarterly") == String::npos;
      },
      read))
      << "the cut left its words in the document";
  EXPECT_TRUE(WaitUntil([&] {
    text = ClipboardAs(QStringLiteral("UTF8_STRING"));
    return text && text->startsWith("Quarterly report");
  })) << "after the cut xclip reads \""
      << (text ? text->toStdString() : std::string("nothing")) << "\"";
  QuitSaved(window, program);
}

TEST_F(TVellumoGuiClipboardTest, ASpreadsheetRangePastesAsATable) {
  const QString sheet = Scratch.filePath(QStringLiteral("range.csv"));
  {
    QFile out(sheet);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("north,12\nsouth,34\n");
  }
  Programs.push_back(std::make_unique<QProcess>());
  QProcess& spreadsheet = *Programs.back();
  spreadsheet.setProcessEnvironment(Environment());
  spreadsheet.setProcessChannelMode(QProcess::ForwardedChannels);
  spreadsheet.start(QStringLiteral(OFFICE_TABULARA), {sheet});
  ASSERT_TRUE(spreadsheet.waitForStarted(10000));
  const QString grid = WaitForWindow(QStringLiteral("^range\\.csv - Gridora$"));
  ASSERT_FALSE(grid.isEmpty()) << "no window \"range.csv - Gridora\" appeared";
  WaitForSettledScreen();
  Focus(grid);
  Key(grid, {QStringLiteral("ctrl+Home"), QStringLiteral("shift+Right"), QStringLiteral("shift+Down"),
             QStringLiteral("ctrl+c")});
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<QByteArray> text = ClipboardAs(QStringLiteral("UTF8_STRING"));
    return text && text->contains("north") && text->contains("34");
  })) << "the spreadsheet put no range on the clipboard";

  const QString file = WriteDocument(QStringLiteral("table.docx"), QStringLiteral("Figures"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"table.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  Focus(window);
  WaitForSettledScreen();
  Key(window, {QStringLiteral("ctrl+End"), QStringLiteral("Return"), QStringLiteral("ctrl+v"),
               QStringLiteral("ctrl+s")});
  bool read = false;
  String cells;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        cells = StoryText(*table);
        if (table->Tables()->Count() != 1) return false;
        const TdxTable& pasted = *table->Tables()->First();
        return pasted.Rows()->Count() == 2 && pasted.Rows()->Items(0)->Cells()->Count() == 2 &&
               cells.find(u"north") != String::npos && cells.find(u"34") != String::npos;
      },
      read))
      << (read ? "the saved document holds no 2 x 2 table: " + platform::ToUtf8(cells)
               : std::string("the saved document does not read"));
  QuitSaved(window, program);
}

}  // namespace

}  // namespace vellumo_gui
