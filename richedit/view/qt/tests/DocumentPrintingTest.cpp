#include <gtest/gtest.h>

#include <QPrinter>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/printing/OfficeBrick.h"
#include "platform/printing/PrintingReport.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/RichEditPrinter.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace {

namespace fs = std::filesystem;

// A4 portrait first section (11906 x 16838 twips) with a header that shows the page number,
// then a landscape section of two pages.
const char* const kSectionsRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838"
    "\\sectd\\pgwsxn11906\\pghsxn16838{\\header\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 9}}\\par}"
    "\\pard First portrait\\par"
    "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906"
    "{\\header\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 9}}\\par}"
    "\\pard Second landscape\\par\\page Third landscape\\par}";

class DocumentPrintingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
  }
  // The font database goes with the application object; the leak check would count it.
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }
  void SetUp() override {
    Model = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*Model);
    AddFieldServices(*Model);
  }
  void LoadRtf(const std::string& ARtf) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    ASSERT_TRUE(LoadDocument(*Model, stream, TdxRichEditDocumentFormat::Rtf));
  }
  fs::path WritePdf(const std::vector<uint8_t>& APdf, const std::string& AName = "out.pdf") {
    const fs::path file = Scratch.Folder / AName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(APdf.data()), static_cast<std::streamsize>(APdf.size()));
    return file;
  }

  officeinterop::TScratch Scratch{"docprint"};
  std::unique_ptr<TdxDocumentModel> Model;
};

bool Contains(const std::string& AText, const std::string& APart) {
  return AText.find(APart) != std::string::npos;
}

// The cells under ACell, at every depth: (those that hold nothing, those that hold something).
std::pair<int32_t, int32_t> EmptyAndFilledCells(const TdxOfficeBrick& ACell) {
  std::pair<int32_t, int32_t> result{0, 0};
  for (const auto& cell : ACell.Cells()) {
    const auto [empty, filled] = EmptyAndFilledCells(*cell);
    const bool holds = cell->HasDataItems() || !cell->Cells().empty();
    result.first += empty + (holds ? 0 : 1);
    result.second += filled + (holds ? 1 : 0);
  }
  return result;
}

}  // namespace

TEST_F(DocumentPrintingTest, EachPageTakesItsSectionsPaperAndOrientation) {
  LoadRtf(kSectionsRtf);
  TdxRichEditDocumentReportLink link;
  link.Build(*Model);
  ASSERT_EQ(link.PageInfos().size(), 3u);
  EXPECT_EQ(link.DocumentDpi(), 1440);
  EXPECT_EQ(link.DocumentPageCount(), 3);
  // A4 in twips, as the file gives it (11906 x 16838), the landscape pages in portrait order too.
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TdxRichEditControlReportLinkPageInfo& info = link.PageInfos()[static_cast<size_t>(i)];
    EXPECT_EQ(info.Width, 11906);
    EXPECT_EQ(info.Height, 16838);
    EXPECT_EQ(info.Landscape, i > 0);
    EXPECT_GT(info.Header, 0);
    EXPECT_EQ(info.Footer, 0);
    const TdxPrinterPage page = link.PrinterPage(i);
    EXPECT_EQ(page.PageSize(), (TSize{210009, 297004}));
    EXPECT_EQ(page.Landscape(), i > 0);
  }
  // The report's pages follow each other: six delimiters, each page starting at the last's end.
  const std::vector<int32_t>& delimiters = link.Report()->VerticalDelimiters();
  ASSERT_EQ(delimiters.size(), 6u);
  EXPECT_EQ(delimiters[2], delimiters[1]);
  EXPECT_EQ(delimiters[4], delimiters[3]);
  EXPECT_THROW(link.PrinterPage(3), platform::OutOfRangeException);

  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const fs::path pdf = WritePdf(ExportDocumentToPdf(*Model));
  const std::vector<std::pair<int, int>> sizes = pdftools::PageSizes(pdf);
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], (std::pair<int, int>{595, 842}));
  EXPECT_EQ(sizes[1], (std::pair<int, int>{842, 595}));
  EXPECT_EQ(sizes[2], (std::pair<int, int>{842, 595}));
}

TEST_F(DocumentPrintingTest, TheHeaderPageFieldPrintsEachPagesNumberAsText) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  LoadRtf(kSectionsRtf);
  const fs::path pdf = WritePdf(ExportDocumentToPdf(*Model));
  const char* const bodies[] = {"First portrait", "Second landscape", "Third landscape"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::string text = pdftools::PageText(pdf, page);
    EXPECT_TRUE(Contains(text, "Page " + std::to_string(page))) << text;
    EXPECT_TRUE(Contains(text, bodies[page - 1])) << text;
  }
}

TEST_F(DocumentPrintingTest, CyrillicBoldAndItalicTextStaysExtractable) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  LoadRtf(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Plain {\\b bold} {\\i italic} "
      "\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?\\par}");
  const fs::path pdf = WritePdf(ExportDocumentToPdf(*Model));
  EXPECT_EQ(pdftools::Words(pdftools::PageText(pdf)),
            (std::vector<std::string>{"Plain", "bold", "italic",
                                      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"}));
}

TEST_F(DocumentPrintingTest, AnEmptyDocumentPrintsOneBlankPage) {
  TdxRichEditDocumentReportLink link;
  link.Build(*Model);
  EXPECT_EQ(link.PageInfos().size(), 1u);
  EXPECT_EQ(link.DocumentPageCount(), 1);
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const fs::path pdf = WritePdf(ExportDocumentToPdf(*Model));
  EXPECT_EQ(pdftools::PageCount(pdf), 1);
  EXPECT_TRUE(pdftools::Words(pdftools::PageText(pdf)).empty());
}

TEST_F(DocumentPrintingTest, APrinterPrintsThePagesWithTheirOwnPaper) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  LoadRtf(kSectionsRtf);
  const fs::path pdf = Scratch.Folder / "printer.pdf";
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    PrintDocument(*Model, printer);
  }
  const std::vector<std::pair<int, int>> sizes = pdftools::PageSizes(pdf);
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], (std::pair<int, int>{595, 842}));
  EXPECT_EQ(sizes[1], (std::pair<int, int>{842, 595}));
  EXPECT_TRUE(Contains(pdftools::PageText(pdf, 3), "Third landscape"));
}

TEST_F(DocumentPrintingTest, AFileIsWrittenWholeOrNotAtAll) {
  LoadRtf("{\\rtf1\\ansi\\pard Saved\\par}");
  const fs::path target = Scratch.Folder / "kept.pdf";
  std::ofstream(target) << "old content";
  // A folder that does not exist: the failure leaves no file behind.
  const fs::path missing = Scratch.Folder / "no-such-folder" / "x.pdf";
  const std::string missingName = missing.string();
  EXPECT_ANY_THROW(ExportDocumentToPdfFile(*Model, platform::FromUtf8(missingName)));
  EXPECT_FALSE(fs::exists(missing));
  const std::string targetName = target.string();
  ExportDocumentToPdfFile(*Model, platform::FromUtf8(targetName));
  std::ifstream in(target, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
}

// Print is laid out in twips: lines 12.9 pt apart (258 twips) fill a text area of 12,900 twips
// fifty to a page, so 500 one-line paragraphs print on ten pages. In 1/300 inch a line would
// stand 54 units (12.96 pt) apart and the area would hold 2,687 units: 49 lines to a page and
// eleven pages.
TEST_F(DocumentPrintingTest, ExactLinesStandTheirTwipsApartAndFillTheirPages) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw11906\\paperh15780"
      "\\margl1440\\margr1440\\margt1440\\margb1440\n";
  for (int i = 0; i < 500; ++i)
    rtf += "\\pard\\nowidctlpar\\sb0\\sa0\\sl-258\\slmult0\\f0\\fs20 line" +
           std::string(i < 499 ? "\\par\n" : "");
  LoadRtf(rtf + "}");
  {
    TdxRichEditPrinter printer(Model.get());
    printer.Initialize();
    EXPECT_EQ(printer.PageCount(), 10);
    const TdxRowCollection& rows =
        printer.Layout()->Layout->Pages()[0]->Areas().First()->Columns().First()->Rows();
    ASSERT_EQ(rows.Count(), 50);
    for (int32_t i = 1; i < rows.Count(); ++i)
      EXPECT_DOUBLE_EQ((rows[i]->Bounds().Top - rows[i - 1]->Bounds().Top) * 72.0 / printer.DocumentDpi(),
                       12.9);
    printer.Finalize();
  }
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // The paper shows the same: ten pages, the first line at the margins, its successor 12.9 pt
  // below it, the words in 10 pt type.
  const fs::path pdf = WritePdf(ExportDocumentToPdf(*Model));
  EXPECT_EQ(pdftools::PageCount(pdf), 10);
  const std::vector<pdftools::WordBox> words = pdftools::WordBoxes(pdf, 1);
  ASSERT_EQ(words.size(), 50u);
  EXPECT_NEAR(words[0].Left, 72, 1);
  EXPECT_NEAR(words[0].Top, 72, 3);
  EXPECT_NEAR(words[1].Top - words[0].Top, 12.9, 0.01);
  EXPECT_NEAR(words[0].Bottom - words[0].Top, 10, 2);
}

// A header whose one table row is ten times its page's height shows on every page the lines of
// its cell that stand on the page, and the page's report keeps nothing for the lines off it: an
// empty cell for each of them on every page held the square of the header's lines.
TEST_F(DocumentPrintingTest, AHeaderRowTallerThanItsPagePrintsOnlyTheLinesOnEachPage) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw3000\\paperh3000"
      "\\margl200\\margr200\\margt200\\margb200\n{\\header \\trowd\\trrh-30000"
      "\\clbrdrb\\brdrs\\brdrw15\\cellx2500\\pard\\intbl ";
  for (int i = 0; i < 300; ++i) rtf += "c0 ";
  rtf += "\\cell\\row}\n";
  for (int i = 0; i < 30; ++i) rtf += "\\pard body\\par\n";
  LoadRtf(rtf + "}");
  TdxRichEditPrinter printer(Model.get());
  printer.Initialize();
  TdxPrintingReport report;
  printer.CreateArea(report);
  ASSERT_GT(report.Pages().size(), 10u);
  for (size_t i = 0; i < report.Pages().size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    const auto [empty, filled] = EmptyAndFilledCells(*report.Pages()[i]);
    EXPECT_EQ(empty, 0);
    EXPECT_GT(filled, 0);  // the header's lines on the page
  }
  printer.Finalize();
}
