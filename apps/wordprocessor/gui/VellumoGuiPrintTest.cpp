// The word processor end to end on printing, under the Russian locale: the print dialog offers a
// PDF file named after the document, beside it, however the document got its name (saved under
// a name of its own, saved again under another, opened from the recent list) and whichever way
// the print is asked for (Ctrl+P, the backstage view's Print, the preview's own Print); and a
// report of several pages with tables and a header, whose print preview shows as many pages as
// the status bar counts and opens at the caret's page; a report whose footers count its pages
// shows the count on the screen as it prints it, also once a new paragraph has moved its pages; a
// text box of fixed size prints without the lines its text overflows it by; a table row taller
// than a page draws every line of its first page; typing in the first of two columns over notes
// keeps the second beside it; and a new document comes on the locale's paper (see
// VellumoGuiTestSupport.h).
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolBar>
#include <set>
#include <string>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "platform/printing/qt/ReportPreview.h"
#include "platform/ui/qt/RibbonGallery.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/testing/ReportDocument.h"
#include "richedit/view/RichEditPrinter.h"
#include "richedit/view/qt/DocumentPrinting.h"

using namespace vellumo_gui;

namespace {

class TVellumoGuiPrintTest : public TVellumoGuiRussianLocaleTest {
 protected:
  static void SetUpTestSuite() {
    TVellumoGuiRussianLocaleTest::SetUpTestSuite();
    InitializeRtfFormat();
  }

  void SetUp() override {
    TVellumoGuiRussianLocaleTest::SetUp();
    if (IsSkipped()) return;
    Home = Scratch.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(Home));
    Documents = Scratch.filePath(QStringLiteral("Документы"));
    ASSERT_TRUE(QDir().mkpath(Documents));
  }

  // Every PDF file under the scratch folder (the home folder and the documents' folder).
  QStringList PdfFiles() const {
    QStringList files;
    QDirIterator it(Scratch.path(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
  }

  // The print dialog that AAsk opens is taken as it comes (with no printer on the display's
  // machine it offers a PDF file): the file written, once it reads as a PDF; empty when no dialog
  // came up or nothing was printed (the test has failed then).
  QString PrintToOfferedFile(const std::function<void()>& AAsk) {
    const QStringList before = PdfFiles();
    AAsk();
    const QStringList dialogs = WaitForWindows(QStringLiteral("^(Print|Печать)$"), 30000);
    EXPECT_FALSE(dialogs.isEmpty()) << "no print dialog came up";
    if (dialogs.isEmpty()) return {};
    SaveShot(WindowShot(Geometry(dialogs.first())), "vellumo-print-offered.png");
    Key(dialogs.first(), {QStringLiteral("Return")});
    QString written;
    WaitUntil(
        [&] {
          for (const QString& file : PdfFiles())
            if (!before.contains(file) && pdftools::PageCount(file.toStdString()) > 0) written = file;
          return !written.isEmpty();
        },
        30000, 100);
    EXPECT_FALSE(written.isEmpty()) << "nothing was printed";
    return written;
  }

  // Ctrl+S or F12 on the window, and APath typed into the file dialog that comes up; the window's
  // title names the file once it is saved (call it under ASSERT_NO_FATAL_FAILURE).
  void SaveAs(QProcess& AProgram, const QString& AWindow, const QString& AKey, const QString& APath) {
    const QStringList before = ProcessWindows(AProgram.processId());
    Key(AWindow, {AKey});
    const QString dialog = WaitForWindowBeyond(AProgram.processId(), before, 30000);
    ASSERT_FALSE(dialog.isEmpty()) << AKey.toStdString() << " opened no file dialog";
    Focus(dialog);
    WaitForSettledScreen();
    Type(dialog, APath);
    Key(dialog, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitForWindowGone(dialog, AProgram.processId())) << "the file dialog stayed open";
    QString title = QFileInfo(APath).fileName();
    title.replace(QLatin1Char('.'), QStringLiteral("\\."));
    ASSERT_TRUE(WaitForTitle(AWindow, QLatin1Char('^') + title + QStringLiteral(" - Scrivora$")))
        << "the window is \"" << WindowName(AWindow).toStdString() << "\"";
  }

  // The place of a backstage button (by its caption) in the program's window, and the File
  // button's, from the same window made here.
  std::pair<QPoint, QPoint> BackstageButton(const QSize& AWindowSize, const QString& ACaption) {
    return BackstagePlaces(AWindowSize, [&](TFormVellumo& AForm) {
      for (QPushButton* button : AForm.BackstageView().findChildren<QPushButton*>())
        if (button->text() == ACaption && button->isVisible())
          return button->mapTo(&AForm, button->rect().center());
      return QPoint(-1, -1);
    });
  }

  QString Documents;
};

// A new document saved under a Cyrillic name, then printed with Ctrl+P; saved again under another
// name with F12 and printed from the print preview's own Print: each time the dialog offers the
// document's own name with .pdf, in the document's folder.
TEST_F(TVellumoGuiPrintTest, ThePrintDialogOffersTheSavedDocumentsNameBesideIt) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  QProcess& program = Start({});
  const QString window = WaitForWindow(QStringLiteral("^Новый документ - Scrivora$"));
  ASSERT_FALSE(window.isEmpty()) << "no window \"Новый документ - Scrivora\" appeared";
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WaitForPaintedWindow(bounds).isNull());
  Type(window, QStringLiteral("Годовой отчёт"));

  const QString first = QDir(Documents).filePath(QStringLiteral("Отчёт за год.docx"));
  ASSERT_NO_FATAL_FAILURE(SaveAs(program, window, QStringLiteral("ctrl+s"), first));
  const QString printed = PrintToOfferedFile([&] { Key(window, {QStringLiteral("ctrl+p")}); });
  EXPECT_EQ(printed.toStdString(),
            QDir(Documents).filePath(QStringLiteral("Отчёт за год.pdf")).toStdString());
  if (!printed.isEmpty()) {
    EXPECT_NE(pdftools::PageText(printed.toStdString()).find("Годовой отчёт"), std::string::npos)
        << pdftools::PageText(printed.toStdString());
  }

  const QString second = QDir(Documents).filePath(QStringLiteral("Смета.docx"));
  ASSERT_NO_FATAL_FAILURE(SaveAs(program, window, QStringLiteral("F12"), second));
  const auto [fileButton, previewButton] =
      BackstageButton(bounds.size(), QStringLiteral("Предварительный просмотр"));
  ASSERT_GE(previewButton.x(), 0) << "the backstage view has no Print Preview button";
  Click(window, fileButton);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, previewButton);
  const QStringList previews = WaitForWindows(QStringLiteral("^Предварительный просмотр$"), 30000);
  ASSERT_FALSE(previews.isEmpty()) << "no preview window opened";
  // The preview's Print is on Ctrl+P too, as its tool button's tip says.
  const QString fromPreview = PrintToOfferedFile([&] { Key(previews.first(), {QStringLiteral("ctrl+p")}); });
  EXPECT_EQ(fromPreview.toStdString(), QDir(Documents).filePath(QStringLiteral("Смета.pdf")).toStdString());
  Key(previews.first(), {QStringLiteral("Escape")});
  EXPECT_TRUE(WaitForWindows(QStringLiteral("^Предварительный просмотр$"), 3000).isEmpty());
  QuitSaved(window, program);
}

// A new blank document under the Russian locale is on A4: typed and saved as DOCX, its page size
// is 210 x 297 mm in twips.
TEST_F(TVellumoGuiPrintTest, ANewDocumentIsSavedOnA4) {
  QProcess& program = Start({});
  const QString window = WaitForWindow(QStringLiteral("^Новый документ - Scrivora$"));
  ASSERT_FALSE(window.isEmpty()) << "no window \"Новый документ - Scrivora\" appeared";
  ASSERT_FALSE(WaitForPaintedWindow(Geometry(window)).isNull());
  Type(window, QStringLiteral("Лист"));
  const QString file = QDir(Documents).filePath(QStringLiteral("Лист.docx"));
  ASSERT_NO_FATAL_FAILURE(SaveAs(program, window, QStringLiteral("ctrl+s"), file));
  const QString body = QString::fromUtf8(ReadPackagePart(file, QStringLiteral("word/document.xml")));
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("<w:pgSz\\b[^>]*>")).match(body);
  ASSERT_TRUE(size.hasMatch()) << "the saved file names no page size";
  EXPECT_TRUE(size.captured().contains(QStringLiteral("w:w=\"11906\""))) << size.captured().toStdString();
  EXPECT_TRUE(size.captured().contains(QStringLiteral("w:h=\"16838\""))) << size.captured().toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("Лист")));
  QuitSaved(window, program);
}

// A document opened from the backstage view's recent list and printed with its Print button: the
// dialog offers the document's name beside it.
TEST_F(TVellumoGuiPrintTest, ADocumentOpenedFromTheRecentListPrintsUnderItsName) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const QString file = QDir(Documents).filePath(QStringLiteral("Протокол.docx"));
  {
    TdxRichEditControl control;
    static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable())
        ->InsertText(0, u"Протокол собрания");
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  {
    // Opened once, so that the recent list names it.
    TShownDocument shown;
    ASSERT_NO_FATAL_FAILURE(Show(file, shown));
    QuitSaved(shown.Window, *Programs.back());
  }
  const QString recentList = Scratch.filePath(QStringLiteral("config/Stelvane/VRecentDocuments.ini"));
  ASSERT_TRUE(QDir().mkpath(Scratch.filePath(QStringLiteral("layout-config/Stelvane"))));
  QFile::remove(Scratch.filePath(QStringLiteral("layout-config/Stelvane/VRecentDocuments.ini")));
  ASSERT_TRUE(QFile::copy(recentList,
                          Scratch.filePath(QStringLiteral("layout-config/Stelvane/VRecentDocuments.ini"))));

  QProcess& program = Start({});
  const QString window = WaitForWindow(QStringLiteral("^Новый документ - Scrivora$"));
  ASSERT_FALSE(window.isEmpty()) << "no window \"Новый документ - Scrivora\" appeared";
  const QRect bounds = Geometry(window);
  const QImage empty = WaitForPaintedWindow(bounds);
  ASSERT_FALSE(empty.isNull());
  const auto [fileButton, entry] = BackstagePlaces(bounds.size(), [&](TFormVellumo& AForm) {
    TdxRibbonGalleryGroup& recent = AForm.RecentDocumentsGallery();
    if (!recent.isVisible() || recent.ItemCount() == 0) return QPoint(-1, -1);
    return recent.viewport()->mapTo(&AForm, recent.visualItemRect(recent.item(0)).center());
  });
  ASSERT_GE(entry.x(), 0) << "the backstage view shows no recent document";
  Click(window, fileButton);
  ASSERT_FALSE(WaitForWindowShot(bounds, [&](const QImage& AShot) { return AShot != empty; }).isNull());
  Click(window, entry);
  ASSERT_TRUE(WaitForTitle(window, QStringLiteral("^Протокол\\.docx - Scrivora$")))
      << "the window is \"" << WindowName(window).toStdString() << "\"";
  const QImage opened = WaitForPaintedWindow(bounds);
  const auto [fileAgain, printButton] = BackstageButton(bounds.size(), QStringLiteral("Печать"));
  ASSERT_GE(printButton.x(), 0) << "the backstage view has no Print button";
  const QString printed = PrintToOfferedFile([&] {
    Click(window, fileAgain);
    WaitForWindowShot(bounds, [&](const QImage& AShot) { return AShot != opened; });
    Click(window, printButton);
  });
  EXPECT_EQ(printed.toStdString(), QDir(Documents).filePath(QStringLiteral("Протокол.pdf")).toStdString());
  QuitSaved(window, program);
}

// The long report of tables with no page breaks of its own (see FillReport), saved as DOCX: the
// screen breaks its pages where print does only when it lays its lines out in the printed unit
// (in 1/300 inch it counts eight pages against nine printed).
QString WriteReport(const QString& APath) {
  TdxRichEditControl writer;
  FillReport(*writer.DocumentModel(), 80, 2, false);
  writer.SaveDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
  return APath;
}

// The report opened, the caret sent to its end with Ctrl+End: the status bar names the last page
// of as many as print, the preview opens at that page of that many, and its Print writes them.
TEST_F(TVellumoGuiPrintTest, ThePreviewShowsTheStatusBarsPagesAndOpensAtTheCaretsPage) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const QString file = WriteReport(QDir(Documents).filePath(QStringLiteral("Годовой отчёт.docx")));
  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  const auto& [window, bounds, opened] = shown;
  QProcess& program = *Programs.back();
  Key(window, {QStringLiteral("ctrl+End")});

  // The quick-access bar's Print Preview, and Print in the preview: the pages that print.
  QString preview;
  ASSERT_NO_FATAL_FAILURE(OpenPreviewFromQuickAccess(window, bounds, preview));
  const QRect previewBounds = Geometry(preview);
  const QString printed = PrintToOfferedFile([&] { Key(preview, {QStringLiteral("ctrl+p")}); });
  ASSERT_FALSE(printed.isEmpty());
  const int pages = pdftools::PageCount(printed.toStdString());
  ASSERT_GE(pages, 4);
  EXPECT_NE(pdftools::PageText(printed.toStdString(), pages).find("Годовой отчёт компании"),
            std::string::npos)
      << "the last printed page has no header";

  // The preview's page box and page count, as the same preview made here shows page N of N.
  QImage box, count;
  QPoint boxAt, countAt;
  {
    TdxReportPreviewDialog dialog;
    dialog.resize(previewBounds.size());
    TdxRichEditControl reader;
    reader.LoadDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
    int32_t caretPage = 0;
    dialog.Preview().SetSource(dxVellumoPreviewSource(*reader.DocumentModel(), 0, caretPage));
    ASSERT_EQ(dialog.Preview().PageCount(), pages) << "the preview made here pages otherwise";
    dialog.Preview().SetCurrentPage(pages - 1);
    dialog.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QSpinBox& spin = dialog.Preview().PageBox();
    box = spin.grab().toImage();
    boxAt = spin.mapTo(&dialog, QPoint(0, 0));
    for (QLabel* label : dialog.Preview().ToolBar().findChildren<QLabel*>())
      if (label->isVisible() && !label->text().isEmpty()) {
        count =
            label
                ->grab(QRect(QPoint(0, 0), QSize(label->fontMetrics().horizontalAdvance(label->text()) + 8,
                                                 label->height())))
                .toImage();
        countAt = label->mapTo(&dialog, QPoint(0, 0));
      }
  }
  ASSERT_FALSE(box.isNull() || count.isNull());
  const QImage previewShot = WindowShot(previewBounds.intersected(QRect(0, 0, 1280, 800)));
  SaveShot(previewShot, "vellumo-preview-last-page.png");
  EXPECT_LE(PictureMismatch(previewShot, count, countAt.y()), 3)
      << "the preview does not count " << pages << " pages";
  EXPECT_LE(PictureMismatch(previewShot, box, boxAt.y()), 3) << "the preview does not open at page " << pages;
  Key(preview, {QStringLiteral("Escape")});
  ASSERT_TRUE(WaitForWindows(QStringLiteral("^Предварительный просмотр$"), 3000).isEmpty());

  // The status bar: the caret's page, the last, of as many as print.
  const auto pictures =
      PanelPictures(bounds.size(), {QStringLiteral("Страница %1 из %1").arg(pages), QString(), QString()});
  bool held = false;
  const QImage status = WaitForWindowShot(
      bounds,
      [&](const QImage& AShot) {
        return PictureMismatch(AShot, pictures.front().Image, pictures.front().Place.top()) <= 3;
      },
      &held);
  SaveShot(status, "vellumo-status-last-page.png");
  EXPECT_TRUE(held) << "the status bar does not show page " << pages << " of " << pages;
  QuitSaved(window, program);
}

}  // namespace

namespace {

// The RTF of a text: Cyrillic letters as \uN? (the reader takes them as Unicode).
std::string RtfText(const QString& AText) {
  std::string result;
  for (const QChar c : AText) {
    if (c.unicode() < 0x80)
      result += static_cast<char>(c.unicode());
    else
      result += "\\u" + std::to_string(c.unicode()) + "?";
  }
  return result;
}

// A report on pages 3 by 4 inches, so that several fit the window: AParagraphs paragraphs with a
// table of six rows after every third, and a table of ALastRows rows at the end that runs over
// several pages. Its header is "Отчёт, с. N", its footer "Страница N из M" and the first page's
// "Первая из M", N and M fields; with AFixedCount, M is that number written as text.
std::string ReportRtf(int AParagraphs, int ALastRows, int AFixedCount = 0) {
  const std::string page = "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";
  const std::string pages = AFixedCount > 0 ? std::to_string(AFixedCount)
                                            : std::string("{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}");
  const auto row = [](const QString& AFirst, const QString& ASecond) {
    return "\\trowd\\cellx1200\\cellx2600\\pard\\plain\\intbl\\fs20 " + RtfText(AFirst) +
           "\\cell\\pard\\plain\\intbl\\fs20 " + RtfText(ASecond) + "\\cell\\row";
  };
  std::string body;
  for (int i = 0; i < AParagraphs; ++i) {
    body +=
        "\\pard\\plain\\fs20 " + RtfText(QStringLiteral("Абзац %1 отчёта о продажах.").arg(i + 1)) + "\\par";
    if (i % 3 == 2)
      for (int r = 0; r < 6; ++r)
        body += row(QStringLiteral("Строка %1").arg(r + 1), QStringLiteral("значение"));
  }
  body += "\\pard\\plain\\fs20 " + RtfText(QStringLiteral("Итоги.")) + "\\par";
  for (int r = 0; r < ALastRows; ++r)
    body += row(QStringLiteral("Итог %1").arg(r + 1), QStringLiteral("сумма"));
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw4320\\paperh5760"
         "\\margl864\\margr864\\margt864\\margb864\\headery432\\footery432\\titlepg"
         "{\\header\\pard\\plain\\qr\\fs20 " +
         RtfText(QStringLiteral("Отчёт, с. ")) + page + "\\par}{\\footer\\pard\\plain\\qc\\fs20 " +
         RtfText(QStringLiteral("Страница ")) + page + RtfText(QStringLiteral(" из ")) + pages +
         "\\par}{\\footerf\\pard\\plain\\qc\\fs20 " + RtfText(QStringLiteral("Первая из ")) + pages +
         "\\par}" + body + "\\pard\\plain\\fs20\\par}";
}

void WriteFile(const QString& APath, const std::string& AText) {
  QFile file(APath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AText.data(), static_cast<qint64>(AText.size()));
}

// Whether two pictures of the window show the same pages: they differ in a caret at most (a line
// a few pixels wide, shown in one and not in the other). The status bar's last 40 rows are left
// out: its auto-save mark comes and goes.
bool SameButTheCaret(const QImage& A, const QImage& B, QRect* ADiffers = nullptr) {
  if (A.size() != B.size()) return false;
  QRect scratch;
  QRect& differs = ADiffers != nullptr ? *ADiffers : scratch;
  differs = QRect();
  for (int y = 0; y < A.height() - 40; ++y)
    for (int x = 0; x < A.width(); ++x)
      if (A.pixel(x, y) != B.pixel(x, y)) differs |= QRect(x, y, 1, 1);
  return differs.isEmpty() || (differs.width() <= 3 && differs.height() <= 40);
}

}  // namespace

// A report of 48 small pages whose footers count its pages, its last table split over its last
// pages. Opened, its end shown with Ctrl+End and its start again with Ctrl+Home, and Return pressed
// at its start (every page moves by a line: the program lays the report out again and paints the
// first pages long before it is done): each time every page on the screen looks as it does in
// the same report whose count is written as text, the number of pages that print. (Before, the
// first pages kept showing the ten pages laid out when they were painted.) Printed from the
// program, the PDF counts as many.
TEST_F(TVellumoGuiPrintTest, FootersCountTheDocumentsPagesOnTheScreenAsInPrint) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const QString file = QDir(Documents).filePath(QStringLiteral("Отчёт.rtf"));
  ASSERT_NO_FATAL_FAILURE(WriteFile(file, ReportRtf(150, 360)));
  int pages = 0;
  {
    TdxRichEditControl reader;
    reader.LoadDocument(FromQ(file), TdxRichEditDocumentFormat::Rtf);
    const std::filesystem::path pdf(Scratch.filePath(QStringLiteral("engine.pdf")).toStdString());
    ExportDocumentToPdfFile(*reader.DocumentModel(), pdf.u16string());
    pages = pdftools::PageCount(pdf);
  }
  ASSERT_EQ(pages, 48);
  const QString reference = QDir(Documents).filePath(QStringLiteral("Образец.rtf"));
  ASSERT_NO_FATAL_FAILURE(WriteFile(reference, ReportRtf(150, 360, pages)));

  // The same steps on both: the pictures after each, the reference's first.
  const QStringList steps[] = {{QStringLiteral("ctrl+End"), QStringLiteral("Page_Down")},
                               {QStringLiteral("ctrl+Home")},
                               {QStringLiteral("Return")}};
  std::vector<QImage> expected;
  {
    TShownDocument shown;
    ASSERT_NO_FATAL_FAILURE(Show(reference, shown));
    for (const QStringList& keys : steps) {
      // The picture once the keys have changed the screen and it has settled again.
      WaitForSettledScreen();
      const QImage before = WindowShot(shown.Bounds);
      Key(shown.Window, keys);
      WaitForWindowShot(shown.Bounds, [&](const QImage& AShot) { return !SameButTheCaret(AShot, before); });
      WaitForSettledScreen();
      expected.push_back(WindowShot(shown.Bounds));
    }
    StopProcess(Programs.back().get());
    // Stopped with the new paragraph unsaved, it left a backup that the next start would offer.
    QDir(Scratch.filePath(QStringLiteral("data/Stelvane/Recovery"))).removeRecursively();
  }
  SaveShot(expected[0], "vellumo-count-reference-end.png");
  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  const char* names[] = {"vellumo-count-end.png", "vellumo-count-start.png", "vellumo-count-return.png"};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(names[i]);
    Key(shown.Window, steps[i]);
    bool same = false;
    QRect differs;
    const QImage shot = WaitForWindowShot(
        shown.Bounds, [&](const QImage& AShot) { return SameButTheCaret(AShot, expected[i], &differs); },
        &same);
    SaveShot(shot, names[i]);
    SaveShot(expected[i], (std::string("reference-") + names[i]).c_str());
    EXPECT_TRUE(same) << "the screen does not count " << pages
                      << " pages in every footer it shows: it differs at " << differs.x() << ","
                      << differs.y() << " " << differs.width() << "x" << differs.height();
  }

  const QString printed = PrintToOfferedFile([&] { Key(shown.Window, {QStringLiteral("ctrl+p")}); });
  ASSERT_FALSE(printed.isEmpty());
  const int printedPages = pdftools::PageCount(printed.toStdString());
  EXPECT_EQ(printedPages, pages);
  const std::string count = std::to_string(printedPages);
  EXPECT_NE(pdftools::PageText(printed.toStdString(), 1).find("Первая из " + count), std::string::npos)
      << pdftools::PageText(printed.toStdString(), 1);
  EXPECT_NE(
      pdftools::PageText(printed.toStdString(), printedPages).find("Страница " + count + " из " + count),
      std::string::npos)
      << pdftools::PageText(printed.toStdString(), printedPages);
}

// A text box an inch tall, not grown to its text, with ten lines in it that overflow it by more
// than its height: the screen cuts the text at the box, and so does the PDF printed from the
// program (Ctrl+P): the lines that fit print inside the box, nothing below it, where the body
// would be.
TEST_F(TVellumoGuiPrintTest, ATextBoxOfFixedSizePrintsOnlyTheLinesThatFitIt) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // The box from 4 to 5 inches down (288 to 360 points) and 3 to 5.5 inches across.
  std::string lines;
  for (int i = 1; i <= 10; ++i)
    lines += "\\pard\\plain\\fs24 " + RtfText(QStringLiteral("Строка %1 надписи.").arg(i)) + "\\par";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440\\pard\\plain " +
      RtfText(QStringLiteral("Текст до надписи.")) +
      "{\\shp{\\*\\shpinst\\shpleft4320\\shptop5760\\shpright7920\\shpbottom7200"
      "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}"
      "{\\sp{\\sn fFitShapeToText}{\\sv 0}}{\\shptxt" +
      lines + "}}}\\par\\pard\\plain " + RtfText(QStringLiteral("Текст после надписи.")) + "\\par}";
  const QString file = QDir(Documents).filePath(QStringLiteral("Надпись.rtf"));
  ASSERT_NO_FATAL_FAILURE(WriteFile(file, rtf));
  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  SaveShot(shown.Opened, "vellumo-box-overflow-screen.png");
  const QString printed = PrintToOfferedFile([&] { Key(shown.Window, {QStringLiteral("ctrl+p")}); });
  ASSERT_FALSE(printed.isEmpty());
  const pdftools::GreyPage page = pdftools::RenderPage(
      printed.toStdString(), 1, 72, Scratch.filePath(QStringLiteral("box-page")).toStdString());
  ASSERT_GT(page.Width, 500);
  const auto ink = [&](int ALeft, int ATop, int ARight, int ABottom) {
    int count = 0;
    for (int y = ATop; y < ABottom && y < page.Height; ++y)
      for (int x = ALeft; x < ARight && x < page.Width; ++x)
        if (static_cast<uint8_t>(page.Pixels[static_cast<size_t>(y) * page.Width + x]) < 200) ++count;
    return count;
  };
  EXPECT_GT(ink(220, 292, 390, 356), 100) << "the box's first lines did not print";
  EXPECT_EQ(ink(200, 364, 420, 460), 0) << "lines of the box printed below it";
  const std::string text = pdftools::PageText(printed.toStdString(), 1);
  EXPECT_NE(text.find("Текст после надписи."), std::string::npos) << text;
  QuitSaved(shown.Window, *Programs.back());
}

namespace {

// The words of a printed page that are drawn: each word of the PDF's text layer on page APage
// whose box holds ink when poppler draws the page (a word placed on the page but clipped away has
// its text there and no ink), in the order of the text layer.
std::vector<pdftools::TextWordBox> DrawnWords(const QString& APdf, int APage, const QString& AScratch) {
  std::vector<pdftools::TextWordBox> drawn;
  // At 72 dpi a pixel is a point, the unit of the text layer's boxes.
  const pdftools::GreyPage page = pdftools::RenderPage(APdf.toStdString(), APage, 72, AScratch.toStdString());
  if (page.Width == 0) return drawn;
  for (const pdftools::TextWordBox& word : pdftools::TextWordBoxes(APdf.toStdString(), APage)) {
    int ink = 0;
    for (int y = std::max(0, int(word.Box.Top)); y < std::min(page.Height, int(word.Box.Bottom) + 1); ++y)
      for (int x = std::max(0, int(word.Box.Left)); x < std::min(page.Width, int(word.Box.Right) + 1); ++x)
        if (static_cast<uint8_t>(page.Pixels[static_cast<size_t>(y) * page.Width + x]) < 160) ++ink;
    if (ink >= 10) drawn.push_back(word);
  }
  return drawn;
}

// "Слово001" and on: the lines of the tall row's first cell.
std::string TallRowWord(int ALine) {
  return QStringLiteral("Слово%1").arg(ALine, 3, 10, QLatin1Char('0')).toStdString();
}

// Page 1 of a print of the tall-row document draws the line before the table and lines 1 to 36
// of the row, and page 2 starts with line 37.
void ExpectTheTallRowsFirstPageDrawn(const QString& APdf, const QString& AScratch) {
  const auto drawnOn = [&](int APage) {
    std::set<std::string> texts;
    for (const pdftools::TextWordBox& word : DrawnWords(APdf, APage, AScratch)) texts.insert(word.Text);
    return texts;
  };
  const std::set<std::string> first = drawnOn(1);
  EXPECT_TRUE(first.count("Перед")) << "the line before the table is not drawn";
  std::string missing;
  for (int line = 1; line <= 36; ++line)
    if (!first.count(TallRowWord(line))) missing += " " + std::to_string(line);
  EXPECT_EQ(missing, "") << "lines of the row not drawn on page 1:" << missing;
  EXPECT_FALSE(first.count(TallRowWord(37))) << "line 37 is drawn on page 1";
  const std::set<std::string> second = drawnOn(2);
  EXPECT_TRUE(second.count(TallRowWord(37))) << "page 2 does not draw line 37";
}

}  // namespace

// A table row taller than a page, a table nested in it, printed from the program (Ctrl+P) under
// the Russian locale: the first page draws every line the row has there (lines 1 to 36), not only
// the few its last page would hold; saved as DOCX (F12) the row, its nested table and all its
// lines are kept, and the saved file prints its first page alike.
TEST_F(TVellumoGuiPrintTest, ATallRowPrintsEveryLineOfItsFirstPageAndSavesAsDocx) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const QString file = QDir(Documents).filePath(QStringLiteral("Высокая строка.docx"));
  ASSERT_TRUE(QFile::copy(
      QStringLiteral(OFFICE_VELLUMO_GUI_DATA "/tall-row-nested-table-first-page-lines-hidden.docx"), file));
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  QProcess& program = *Programs.back();
  SaveShot(shown.Opened, "vellumo-tall-row-screen.png");
  const QString printed = PrintToOfferedFile([&] { Key(shown.Window, {QStringLiteral("ctrl+p")}); });
  ASSERT_FALSE(printed.isEmpty());
  {
    SCOPED_TRACE("printed from the program");
    ExpectTheTallRowsFirstPageDrawn(printed, Scratch.filePath(QStringLiteral("tall-printed")));
  }

  const QString saved = QDir(Documents).filePath(QStringLiteral("Высокая строка, копия.docx"));
  ASSERT_NO_FATAL_FAILURE(SaveAs(program, shown.Window, QStringLiteral("F12"), saved));
  std::string found;
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      saved,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const String text = StoryText(main);
        found = std::to_string(main.Tables()->Count()) + " tables";
        for (int line = 1; line <= 60; ++line)
          if (text.find(platform::FromUtf8(TallRowWord(line))) == String::npos)
            found += ", no line " + std::to_string(line);
        for (const char16_t* word : {u"Вл40б", u"Хвост20", u"ПраваяЯчейка", u"После таблицы."})
          if (text.find(word) == String::npos) found += ", no " + platform::ToUtf8(word);
        return found == "2 tables";
      },
      read))
      << (read ? "the saved file has " + found : std::string("the saved file does not read"));
  {
    SCOPED_TRACE("the saved DOCX printed");
    TdxRichEditControl reader;
    reader.LoadDocument(FromQ(saved), TdxRichEditDocumentFormat::OpenXml);
    const QString pdf = Scratch.filePath(QStringLiteral("saved-tall-row.pdf"));
    ExportDocumentToPdfFile(*reader.DocumentModel(), FromQ(pdf));
    ExpectTheTallRowsFirstPageDrawn(pdf, Scratch.filePath(QStringLiteral("tall-saved")));
  }
  QuitSaved(shown.Window, program);
}

namespace {

// A page 4 inches square with margins of half an inch: a paragraph of one column with a note,
// then a continuous section of two columns a quarter inch apart, its text running on to a second
// page, with a note of its own in the first column.
constexpr int32_t kColumnsPageTwips = 4 * 1440;
constexpr int32_t kColumnsMarginTwips = 720;
constexpr int32_t kColumnsSpaceTwips = 360;

const String kColumnsIntro = u"Вступление к договору поставки.";
String ColumnsParagraph(int32_t AIndex) {
  return u"Пункт " + platform::IntToStr(AIndex + 1) + u" условия поставки товара в срок.";
}

void AddFootNote(TdxDocumentModel& AModel, TdxPieceTable& AMain, int32_t ALogPosition, const String& AText) {
  auto note = std::make_unique<TdxFootNote>(&AModel);
  TdxPieceTable& text = *note->PieceTable();
  AModel.UnsafeEditor()->InsertFirstParagraph(&text);
  text.InsertText(0, AText);
  text.InsertFootNoteRun(0, 0, -1);
  const int32_t index = AModel.FootNotes()->Add(std::move(note));
  AMain.InsertFootNoteRun(AMain.FindParagraphIndex(ALogPosition), ALogPosition, index);
}

void WriteColumnsWithNotes(const QString& APath) {
  TdxRichEditControl control;
  TdxDocumentModel& model = *control.DocumentModel();
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  main.InsertText(0, kColumnsIntro);
  for (int32_t i = 0; i < 14; ++i) {
    main.InsertParagraph(main.DocumentEndLogPosition());
    main.InsertText(main.DocumentEndLogPosition(), ColumnsParagraph(i));
  }
  const auto units = [&](int32_t ATwips) { return model.UnitConverter()->TwipsToModelUnits(ATwips); };
  model.InsertSection(main.Paragraphs()->GetItem(0)->EndLogPosition());
  for (int32_t s = 0; s < model.Sections()->Count(); ++s) {
    TdxSection& section = *model.GetSection(s);
    section.Page()->SetWidth(units(kColumnsPageTwips));
    section.Page()->SetHeight(units(kColumnsPageTwips));
    TdxSectionMargins& margins = *section.Margins();
    margins.SetLeft(units(kColumnsMarginTwips));
    margins.SetRight(units(kColumnsMarginTwips));
    margins.SetTop(units(kColumnsMarginTwips));
    margins.SetBottom(units(kColumnsMarginTwips));
  }
  TdxSection& columns = *model.GetSection(1);
  columns.GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
  columns.Columns()->SetColumnCount(2);
  columns.Columns()->SetSpace(units(kColumnsSpaceTwips));
  AddFootNote(model, main, 10, u" Примечание к вступлению.");
  AddFootNote(model, main, main.Paragraphs()->GetItem(3)->EndLogPosition(), u" Примечание к пункту.");
  control.SaveDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
}

// The first page on the screen, 4 inches square: ink in the second column's upper half, and none
// in the bottom margin, where the footer stands. Answers what is wrong, empty when all is well.
std::string ColumnsPageFaults(const QImage& AShot) {
  // The view shows the pages side by side: the first is the leftmost white run across the middle
  // of the view; its edges are found along its margins, which hold no text.
  const int middle = AShot.height() / 2;
  int left = 0, run = 0;
  for (int x = 0; x < AShot.width() && run < 20; ++x) {
    run = qGray(AShot.pixel(x, middle)) >= 250 ? run + 1 : 0;
    if (run == 1) left = x;
  }
  if (run < 20) return "no page across the middle of the view";
  const auto white = [&](int x, int y) {
    return AShot.rect().contains(x, y) && qGray(AShot.pixel(x, y)) >= 250;
  };
  int top = middle, bottom = middle, right = left + 4;
  while (white(left + 4, top - 1)) --top;
  while (white(left + 4, bottom + 1)) ++bottom;
  while (white(right + 1, top + 4)) ++right;
  const QRect page(QPoint(left, top), QPoint(right, bottom));
  if (page.isEmpty() || std::abs(page.width() - page.height()) > page.width() / 20)
    return "the first page is not on the screen whole: " + std::to_string(page.width()) + "x" +
           std::to_string(page.height());
  const double inch = page.width() / 4.0;
  const auto at = [&](double AInches) { return static_cast<int>(AInches * inch); };
  // The second column from 2.125 inches across to the right margin; its upper half below the
  // intro's line.
  const QRect secondColumn(page.left() + at(2.2), page.top() + at(0.9), at(1.25), at(1.1));
  std::string faults;
  if (InkCount(AShot, secondColumn) < 40) faults += "the second column is empty; ";
  const QRect footer(page.left(), page.bottom() - at(0.5) + 4, page.width(), at(0.5) - 6);
  if (InkCount(AShot, footer, 160) > 0) faults += "text is drawn level with the footer; ";
  return faults;
}

}  // namespace

// A page with notes and a section of two columns below a paragraph of one, under the Russian
// locale: two letters typed at the end of a line of the first column leave the second column
// where it was, beside the first, and nothing below the notes level with the footer; Ctrl+Z takes
// the letters back and the page stays right; saved as DOCX (F12) the document is as it was, and
// its print (Ctrl+P) has both columns on page 1 and no text in the bottom margin. An edit once
// laid the second column out at the foot of the page.
TEST_F(TVellumoGuiPrintTest, TypingInTheFirstOfTwoColumnsOverNotesKeepsTheSecondBesideIt) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const QString file = QDir(Documents).filePath(QStringLiteral("Колонки.docx"));
  WriteColumnsWithNotes(file);
  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  QProcess& program = *Programs.back();
  SaveShot(shown.Opened, "vellumo-columns-opened.png");
  EXPECT_EQ(ColumnsPageFaults(shown.Opened), "") << "as opened";
  // Down past the intro and the line of the section's break to the first column's second line,
  // and to its end.
  Focus(shown.Window);
  WaitForSettledScreen();
  const QImage before = WindowShot(shown.Bounds);
  Key(shown.Window, {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"),
                     QStringLiteral("Down"), QStringLiteral("End")});
  Type(shown.Window, QStringLiteral("аб"));
  WaitForWindowShot(shown.Bounds, [&](const QImage& AShot) { return !SameButTheCaret(AShot, before); });
  const QImage typed = WindowShot(shown.Bounds);
  SaveShot(typed, "vellumo-columns-typed.png");
  EXPECT_EQ(ColumnsPageFaults(typed), "") << "after two letters typed";
  Key(shown.Window, {QStringLiteral("ctrl+z")});
  WaitForWindowShot(shown.Bounds, [&](const QImage& AShot) { return !SameButTheCaret(AShot, typed); });
  const QImage undone = WindowShot(shown.Bounds);
  SaveShot(undone, "vellumo-columns-undone.png");
  EXPECT_EQ(ColumnsPageFaults(undone), "") << "after Ctrl+Z";

  const QString saved = QDir(Documents).filePath(QStringLiteral("Колонки, копия.docx"));
  ASSERT_NO_FATAL_FAILURE(SaveAs(program, shown.Window, QStringLiteral("F12"), saved));
  String expected = kColumnsIntro;
  std::string found;
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      saved,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const String text = StoryText(main);
        found = std::to_string(AModel.Sections()->Count()) + " sections, " +
                std::to_string(AModel.FootNotes()->Count()) + " notes";
        if (AModel.Sections()->Count() == 2)
          found += ", columns " + std::to_string(AModel.GetSection(1)->Columns()->ColumnCount());
        if (text.find(u"аб") != String::npos) found += ", the letters kept";
        for (int32_t i = 0; i < 14; ++i)
          if (text.find(ColumnsParagraph(i)) == String::npos)
            found += ", no paragraph " + std::to_string(i + 1);
        return found == "2 sections, 2 notes, columns 2";
      },
      read))
      << (read ? "the saved file has " + found : std::string("the saved file does not read"));

  const QString printed = PrintToOfferedFile([&] { Key(shown.Window, {QStringLiteral("ctrl+p")}); });
  ASSERT_FALSE(printed.isEmpty());
  const std::vector<pdftools::TextWordBox> words =
      DrawnWords(printed, 1, Scratch.filePath(QStringLiteral("columns-printed")));
  // In points: the page is 288 square, the second column from 153 across, the bottom margin from
  // 252 down.
  int secondColumn = 0;
  std::string low, all;
  for (const pdftools::TextWordBox& word : words) {
    if (word.Box.Left >= 150) ++secondColumn;
    if (word.Box.Bottom > 253) low += " " + word.Text;
    all +=
        " " + word.Text + "@" + std::to_string(int(word.Box.Left)) + "," + std::to_string(int(word.Box.Top));
  }
  EXPECT_GE(secondColumn, 10) << "page 1 prints little or nothing in the second column:" << all;
  EXPECT_EQ(low, "") << "page 1 prints words in the bottom margin:" << low;
  QuitSaved(shown.Window, program);
}
