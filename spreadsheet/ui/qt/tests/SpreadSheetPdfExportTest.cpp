#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/printing/PrintingTexts.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/ui/SpreadSheetFormattedTextService.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/qt/SpreadSheetPrinting.h"

namespace {

String PdfTestText(const std::string& AText) { return String(AText.begin(), AText.end()); }

QString RunPdfTool(const QString& ATool, const QStringList& AArguments) {
  QProcess process;
  process.start(ATool, AArguments);
  if (!process.waitForFinished(60000)) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

class TPdfExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(u"pdfinfo"_qs).isEmpty() ||
        QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
      GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils, ./build.sh deps) are not installed";
    ASSERT_TRUE(Dir.isValid());
    TdxSpreadSheetTableView& sheet = *Book.ActiveSheetAsTable();
    sheet.SetCaption(u"Report");
    // Row 1 holds the titles, every other cell its column and row ("G57").
    for (int32_t c = 0; c < 12; ++c)
      sheet.CreateCell(0, c)->SetText(PdfTestText("Title" + std::string(1, 'A' + c)));
    for (int32_t r = 1; r < 300; ++r)
      for (int32_t c = 0; c < 12; ++c)
        sheet.CreateCell(r, c)->SetText(PdfTestText(std::string(1, 'A' + c) + std::to_string(r + 1)));
    auto& options = sheet.OptionsPrint();
    options.Source().Area().SetRect({0, 0, 11, 299});
    options.Source().RowsToRepeat().SetRect({0, 0, 16383, 0});
    options.Pagination().SetRowPageBreaks({100});
    options.Pagination().SetColumnPageBreaks({6});
    options.Page().SetPaperSizeID(9);
    options.HeaderFooter().CommonHeader().SetCenterSection(u"&A");
    options.HeaderFooter().CommonFooter().SetCenterSection(u"Page &P of &N");
  }
  QString Export() {
    const QString file = Dir.filePath(u"sheet.pdf"_qs);
    dxSpreadSheetExportToPdf(Book, file.toStdU16String());
    return file;
  }
  int32_t PageCount(const QString& AFile) {
    for (const QString& line : RunPdfTool(u"pdfinfo"_qs, {AFile}).split(u'\n'))
      if (line.startsWith(u"Pages:"_qs)) return line.mid(6).trimmed().toInt();
    return -1;
  }
  QString PageText(const QString& AFile, int32_t APage) {
    return RunPdfTool(u"pdftotext"_qs, {u"-layout"_qs, u"-f"_qs, QString::number(APage), u"-l"_qs,
                                        QString::number(APage), AFile, u"-"_qs});
  }

  QTemporaryDir Dir;
  TdxSpreadSheet Book;
};

TEST_F(TPdfExportTest, BreaksTitlesHeaderAndFooterReachThePdf) {
  const QString file = Export();
  const int32_t pages = PageCount(file);
  // Columns A..F and G..L each run through rows 1..100 and 101..300: at least two row pages
  // per column strip, an equal number in both strips.
  ASSERT_GE(pages, 4);
  EXPECT_EQ(pages % 2, 0);
  bool columnGStartsAPage = false;
  for (int32_t page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const QString text = PageText(file, page);
    EXPECT_TRUE(text.contains(u"Report"_qs));
    EXPECT_TRUE(text.contains(u"Page %1 of %2"_qs.arg(page).arg(pages)));
    // Row 1 on every page, in the columns of the page's strip.
    EXPECT_TRUE(text.contains(u"TitleA"_qs) || text.contains(u"TitleG"_qs));
    // A strip holds A..F or G..L, never both.
    EXPECT_FALSE(text.contains(u"TitleF"_qs) && text.contains(u"TitleG"_qs));
    if (text.contains(u"TitleG"_qs))
      columnGStartsAPage = columnGStartsAPage || text.contains(u" G"_qs) || text.contains(u"G2"_qs);
  }
  EXPECT_TRUE(columnGStartsAPage);
  // Row 101 starts a page of its own.
  bool row101First = false;
  for (int32_t page = 1; page <= pages; ++page) {
    const QString text = PageText(file, page);
    if (text.contains(u"A101"_qs)) row101First = !text.contains(u"A100"_qs);
  }
  EXPECT_TRUE(row101First);
}

TEST_F(TPdfExportTest, FitToOnePageWideIgnoresTheColumnBreak) {
  auto& page = Book.ActiveSheetAsTable()->OptionsPrint().Page();
  page.SetFitToWidth(1);
  page.SetFitToHeight(0);
  page.SetScaleMode(TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage);
  const QString file = Export();
  const int32_t pages = PageCount(file);
  ASSERT_GE(pages, 1);
  for (int32_t index = 1; index <= pages; ++index) {
    const QString text = PageText(file, index);
    EXPECT_TRUE(text.contains(u"TitleA"_qs) && text.contains(u"TitleL"_qs)) << index;
  }
}

TEST_F(TPdfExportTest, AFailedExportLeavesTheOldFile) {
  const QString file = Dir.filePath(u"kept.pdf"_qs);
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // Every column of 4000 rows is more than a report takes: refused before anything is written.
  Book.ActiveSheetAsTable()->OptionsPrint().Source().Area().SetRect({1, 0, 16383, 3999});
  EXPECT_THROW(dxSpreadSheetExportToPdf(Book, file.toStdU16String()), platform::Exception);
  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

// What the screen shows beside the cells' texts reaches the paper: a rich cell's runs, a picture
// and a data bar, each as the PDF holds it (words, an image).
TEST_F(TPdfExportTest, RichTextPicturesAndDataBarsReachThePdf) {
  if (QStandardPaths::findExecutable(u"pdfimages"_qs).isEmpty()) GTEST_SKIP() << "pdfimages is not installed";
  TdxSpreadSheet book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  dxSpreadSheetRegisterFormattedTextService();
  dxSpreadSheetFormattedTextService().CommitEditValue(
      sheet.CreateCell(0, 0), u"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\f0\\fs22 plain {\\b boldword} end}");
  for (int32_t row = 1; row < 6; ++row) sheet.CreateCell(row, 0)->SetAsFloat(row);
  sheet.ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(TRect{0, 1, 0, 5});
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkRed);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  auto* picture = sheet.Containers().Add<TdxSpreadSheetPictureContainer>();
  picture->BeginChanging();
  picture->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
  picture->AnchorPoint1().SetOffset({200, 20});
  picture->AnchorPoint2().SetOffset({40, 30});
  picture->Picture().SetImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  picture->EndChanging();
  const QString file = Dir.filePath(u"rich.pdf"_qs);
  dxSpreadSheetExportToPdf(book, file.toStdU16String());
  dxSpreadSheetUnregisterFormattedTextService();
  ASSERT_EQ(PageCount(file), 1);
  const QString text = PageText(file, 1);
  EXPECT_TRUE(text.contains(u"plain"_qs) && text.contains(u"boldword"_qs) && text.contains(u"end"_qs))
      << text.toStdString();
  // pdfimages -list: two header lines, then one line per image (the picture; the icons of a
  // data bar are none, its bars are filled rectangles).
  const QStringList images =
      RunPdfTool(u"pdfimages"_qs, {u"-list"_qs, file}).split(u'\n', Qt::SkipEmptyParts);
  EXPECT_GE(images.size(), 3) << images.join(u'\n').toStdString();
}

// A page chosen in the print or preview dialog becomes the sheet's: orientation, the paper its
// size is, and the margins, as one undo step; the same page again changes nothing.
TEST(dxSpreadSheetApplyPageLayout, APageChosenInTheDialogsBecomesTheSheetsInOneStep) {
  TdxSpreadSheet book;
  book.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  auto& page = sheet.OptionsPrint().Page();
  using M = TdxSpreadSheetTableViewOptionsPrintPage;
  const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                           QMarginsF(25.4, 12.7, 25.4, 12.7), QPageLayout::Millimeter);
  ASSERT_TRUE(dxSpreadSheetApplyPageLayout(book, letter));
  EXPECT_EQ(page.Orientation(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  EXPECT_EQ(page.PaperSizeID(), 1);  // Letter
  EXPECT_NEAR(page.Margin(M::mLeft), 1.0, 1e-6);
  EXPECT_NEAR(page.Margin(M::mTop), 0.5, 1e-6);
  EXPECT_NEAR(page.Margin(M::mHeader), 0.3, 1e-6);  // kept as it printed
  EXPECT_EQ(book.History().UndoActionCount(), 1);
  EXPECT_FALSE(dxSpreadSheetApplyPageLayout(book, letter));
  EXPECT_EQ(book.History().UndoActionCount(), 1);
  book.History().Undo(1);
  EXPECT_EQ(page.Orientation(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault);
  EXPECT_FALSE(page.MarginsAssigned());
}

// The preview shows the sheet's pages as it prints them: three pages for two row breaks, each its
// own picture; Next Page goes to the second. Print runs the program's printing, and the pages
// the preview shows afterwards are those the sheet prints then (here turned to landscape).
TEST(dxSpreadSheetShowPrintPreview, ShowsTheSheetsPagesAndPrintsFromItsButton) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  for (int32_t r = 0; r < 30; ++r)
    sheet.CreateCell(r, 0)->SetText(PdfTestText("Row" + std::to_string(r + 1)));
  sheet.OptionsPrint().Pagination().SetRowPageBreaks({10, 20});
  int printed = 0;
  dxSpreadSheetPrintingHooks().Print = [&](TdxCustomSpreadSheet&) {
    ++printed;
    sheet.OptionsPrint().Page().SetOrientation(
        TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  };
  bool shown = false;
  dxSpreadSheetShowPrintPreview(book, nullptr, [&](TdxReportPreviewDialog& ADialog) {
    shown = true;
    TdxReportPreviewWidget& preview = ADialog.Preview();
    ADialog.resize(700, 800);
    ADialog.show();
    ASSERT_EQ(preview.PageCount(), 3);
    EXPECT_TRUE(ADialog.windowTitle().endsWith(QString::fromStdU16String(sheet.Caption())));
    const QImage first = preview.PageImage();
    EXPECT_LT(first.width(), first.height());
    preview.NextPageAction().trigger();
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_NE(preview.PageImage(), first);
    preview.PrintAction().trigger();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_GT(preview.PageImage().width(), preview.PageImage().height());
  });
  dxSpreadSheetPrintingHooks().Print = nullptr;
  EXPECT_TRUE(shown);
}

}  // namespace

// The hostile workbooks of the file formats' tests, read where those tests keep them, exported to
// PDF as the program exports them: each gives a PDF or the print link's message, the file that was
// there kept.
TEST(dxSpreadSheetExportToPdf, HostileWorkbooksPrintOrSayWhyNot) {
  dxSpreadSheetRegisterXLSXFormats();
  const struct {
    const char* File;
    bool Prints;
  } cases[] = {
      {"circular-reference.xlsx", true},
      {"huge-code-weekday-return-type.xml", true},
      {"cells-at-a1-and-xfd1048576.xlsx", false},    // the used range: every column of every row
      {"far-right-cell-in-10000-rows.xlsx", false},  // every column of 10,000 rows
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(u"hostile.pdf"_qs);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    QFile data(u"../../../formats/xls/tests/data/"_qs + QString::fromUtf8(c.File));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray bytes = data.readAll();
    platform::MemoryStream stream;
    stream.Write(bytes.constData(), bytes.size());
    stream.Seek(0, platform::SeekOrigin::Begin);
    TdxSpreadSheet book;
    if (QString::fromUtf8(c.File).endsWith(u".xml"_qs))
      book.LoadFromStream(stream, dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>());
    else
      book.LoadFromStream(stream);
    {
      QFile old(file);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    try {
      dxSpreadSheetExportToPdf(book, file.toStdU16String());
      EXPECT_TRUE(c.Prints);
    } catch (const platform::Exception& e) {
      EXPECT_FALSE(c.Prints);
      EXPECT_EQ(e.Message(), platform::GetResourceString(sdxPrintingRangeTooLarge));
    }
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().startsWith("%PDF"), c.Prints);
  }
}
