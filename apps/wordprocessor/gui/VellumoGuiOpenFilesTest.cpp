// Files that are not what their names say: a named pipe given on the command line, refused at
// once with its reason in Russian while the window goes on answering, and a DOC file renamed to
// .docx, opened through the Open dialog by what it holds.
#include <sys/stat.h>

#include <QMessageBox>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/formats/doc/DocFormat.h"

namespace vellumo_gui {

namespace {

class TVellumoGuiOpenFilesTest : public TVellumoGuiTest {
 protected:
  void SetUp() override {
    TVellumoGuiTest::SetUp();
    if (IsSkipped()) return;
    Xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (Xclip.isEmpty())
      GTEST_SKIP() << "the document's words are read through the clipboard, which needs xclip";
    InitializeDocFormat();
  }

  // What the clipboard holds as text, as another program reads it; empty when it holds none.
  QString ClipboardText() { return DesktopClipboardText(Xclip); }

  QString Xclip;
};

TEST_F(TVellumoGuiOpenFilesTest, APipeIsRefusedInRussianAndARenamedDocOpensByItsContent) {
  const QString pipe = Scratch.filePath(QStringLiteral("pipe.docx"));
  ASSERT_EQ(::mkfifo(pipe.toUtf8().constData(), 0600), 0);
  const QString words = QStringLiteral("Words of a DOC file");
  const QString renamed = Scratch.filePath(QStringLiteral("old-format.docx"));
  {
    TdxRichEditControl control;
    static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable())->InsertText(0, FromQ(words));
    control.SaveDocument(FromQ(renamed), TdxRichEditDocumentFormat::Doc);
  }

  // The open of a pipe with no writer would wait for one, and no window would ever come.
  QProcess& program = Start({pipe});
  const QString message = WaitForWindow(QStringLiteral("^Scrivora$"), 30000);
  ASSERT_FALSE(message.isEmpty()) << "no message came: the program waits in the open of the pipe";
  // The message's lines, drawn here in the font and colours of the same message box made here,
  // are on the screen: the program's words naming the file, and the reason in Russian. (A line is
  // drawn from its start, where it stands on whole pixels; the path decides where the reason's
  // line breaks, so its last line is either of two.)
  const QImage shot = WindowShot(SettledGeometry(message));
  SaveShot(shot, "vellumo-pipe-refused.png");
  ASSERT_FALSE(shot.isNull());
  QMessageBox same(QMessageBox::Critical, QStringLiteral("Scrivora"), QStringLiteral("x"));
  const auto* label = same.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  const QColor ink = label->palette().color(QPalette::Active, QPalette::WindowText);
  const QColor back = shot.pixelColor(shot.width() - 3, 3);
  const auto mismatch = [&](const QString& ALine) {
    const QImage needle = MenuText(ALine, label->font(), ink, back);
    return PictureMismatchInRows(shot, needle, 0, shot.height() - needle.height()) * 25 /
           (needle.width() * needle.height());
  };
  EXPECT_EQ(mismatch(QStringLiteral("Не удалось открыть документ \"pipe.docx\".")), 0)
      << "the message does not name the document";
  EXPECT_EQ(std::min(mismatch(QStringLiteral("именованный канал, а не файл.")),
                     mismatch(QStringLiteral("это именованный канал, а не файл."))),
            0)
      << "the message does not say that the file is a named pipe";
  EXPECT_GT(mismatch(QStringLiteral("a named pipe, not a file.")), 0) << "the message is in English";
  Key(message, {QStringLiteral("Return")});

  // The window of a new document follows and answers: Ctrl+O opens its dialog, and the DOC file
  // named .docx opens.
  const QString window = WaitForWindow(QStringLiteral("^Новый документ - Scrivora$"));
  ASSERT_FALSE(window.isEmpty()) << "no window of a new document appeared after the message";
  const QRect bounds = SettledGeometry(window);
  bool painted = false;
  WaitForPaintedWindow(bounds, &painted);
  ASSERT_TRUE(painted) << "the window was never painted";
  const QStringList before = ProcessWindows(program.processId());
  Key(window, {QStringLiteral("ctrl+o")});
  ASSERT_NO_FATAL_FAILURE(FillFileDialog(program, before, renamed));
  ASSERT_TRUE(WaitForTitle(window, QStringLiteral("^old-format\\.docx - Scrivora$")))
      << "the renamed file did not open: the windows are "
      << WindowNames(program.processId()).join(' ').toStdString();
  bool wordsShown = false;
  const QImage opened = WaitForWindowShot(
      bounds,
      [](const QImage& AShot) {
        const QRect page = PageInterior(AShot);
        return page.width() > 300 && FirstInkLine(AShot, page).width() > 100;
      },
      &wordsShown);
  SaveShot(opened, "vellumo-renamed-doc.png");
  EXPECT_TRUE(wordsShown) << "the document's words are not on its page";
  // Its words, copied from the window, are the file's.
  Key(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText().trimmed() == words; }, 10000, 100))
      << "the clipboard holds \"" << ClipboardText().toStdString() << "\"";
  QuitSaved(window, program);
  struct stat info;
  ASSERT_EQ(::stat(pipe.toUtf8().constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is no longer there";
}

}  // namespace

}  // namespace vellumo_gui
