// The word processor end to end on printing, under the Russian locale: the print dialog offers a
// PDF file named after the document, beside it, however the document got its name (saved under
// a name of its own, saved again under another, opened from the recent list) and whichever way
// the print is asked for (Ctrl+P, the backstage view's Print, the preview's own Print); and a
// report of several pages with tables and a header, whose print preview shows as many pages as
// the status bar counts and opens at the caret's page (see VellumoGuiTestSupport.h).
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolBar>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "platform/printing/qt/ReportPreview.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/testing/ReportDocument.h"
#include "richedit/view/RichEditPrinter.h"

using namespace vellumo_gui;

namespace {

class TVellumoGuiPrintTest : public TVellumoGuiRussianLocaleTest {
 protected:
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
