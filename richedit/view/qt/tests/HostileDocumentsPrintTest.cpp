// Hostile files of every format a user opens, printed to PDF in this process (so that the
// sanitizers watch the print layout, the report and the PDF writer), converted to text and saved
// as DOCX and RTF, as a user's Print, Save As and the conversion tool do. The files are those the
// hostile documents test of the DOC folder loads, lays out and writes (its tests/data).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/printing/qt/ReportPdf.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/LayoutServices.h"
#include "richedit/view/RichEditPrinter.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace hostileprint {

namespace fs = std::filesystem;
using F = TdxRichEditDocumentFormat;

// Page numbers and page counts of fields come from a print layout of the document's own, measured
// as the conversion tool measures it.
std::shared_ptr<IdxBoxMeasurerProvider> PrintMeasurer(TdxDocumentModel& AModel) {
  auto graphics = std::make_shared<TdxMeasuringGraphics>(
      std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(AModel)));
  return std::make_shared<TdxExplicitBoxMeasurerProvider>(
      std::make_unique<TdxPrintBoxMeasurer>(&AModel, std::move(graphics)));
}

struct THostilePrintInput {
  const char* File;
};

// A failing input is named by its file.
void PrintTo(const THostilePrintInput& AInput, std::ostream* AOut) { *AOut << AInput.File; }

// Each a file of the hostile documents test. Left out: the files whose print alone takes over 20
// seconds in the sanitizer build (hang-doc-reload-own-10k-row-heights.docx, 29 s;
// slow-docx-docvar-value-160k-lines.docx, 23 s; slow-reload-own-html-docvar-80k-lines.docx, 23 s;
// the 7,214 pages an inch wide of memory-print-docx-table-tiny-page-7214-pages-7gb.docx, 42 s; the
// 7,507 of memory-print-rtf-header-table-row-taller-than-tiny-page-15gb.rtf, 49 s; the 7,606 of
// pdf-export-fails-tiny-page-margins-past-page-table.docx, 41 s; the 6,000 rows of
// memory-html-rowspan-max-in-every-row-6000-bad-alloc.html, 33 s), whose growth the hostile input
// benchmark measures.
const THostilePrintInput HostilePrintInputs[] = {
    // Tables a reader once freed while the model still listed them, or that a writer wrote in a
    // form no reader takes; tables nested in cells left open, rows without cells, merges that
    // change width.
    {"asan-doc-uaf-parent-cell-freed-at-row-end-1byte.doc"},
    {"asan-doc-uaf-table-cells-freed-by-importer-1byte-small.doc"},
    {"asan-doc-uaf-table-cells-freed-by-importer-1byte.doc"},
    {"doc-writer-nested-table-itap-huge-rowindex.rtf"},
    {"doc-writer-nested-table-level-skipped.rtf"},
    {"doc-writer-nested-table-outer-cell-open.rtf"},
    {"doc-writer-section-break-in-second-cell.rtf"},
    {"doc-writer-unreadable-nested-row-open-cell.rtf"},
    // Documents our writers once wrote otherwise than they were read (a test below prints both).
    {"rtf-writer-docx-table-without-cell-widths-saved-as-1-inch-columns.docx"},
    {"rtf-writer-docx-table-without-cell-widths-short-row.docx"},
    {"rtf-writer-loses-section-break-read-into-table.rtf"},
    {"rtf-writer-loses-section-break-inside-row.rtf"},
    {"rtf-writer-row-without-cellx-reads-back-other-widths.rtf"},
    {"rtf-writer-loses-paragraph-in-stray-nested-row.rtf"},
    {"rtf-writer-docx-wave-border-max-size-3-pages-as-1.docx"},
    {"doc-writer-line-spacing-1-15-cut-text-3-pages-as-2.txt"},
    {"doc-writer-line-spacing-1-15-cut-rtf-3-pages-as-2.rtf"},
    {"doc-writer-docx-row-width-before-0-19-pages-as-14.docx"},
    {"docx-writer-html-control-character-3500pt-letter-26-pages-as-25.html"},
    {"escaped-layout-html-nested-cells-columnindex.html"},
    {"escaped-layout-html-nested-cells-rowindex.html"},
    {"escaped-layout-html-nested-rowspans-row-taller-than-page-index-minus-1.html"},
    {"html-reader-bad-logposition-rowspan-then-empty-row.html"},
    {"html-writer-unreadable-clipboard-fragment-ends-in-rowspan-table.html"},
    {"html-writer-unreadable-vmerge-one-column.rtf"},
    {"rtf-reader-refuses-row-cells-without-cellx.rtf"},
    {"rtf-reader-refuses-row-without-cells.rtf"},
    {"rtf-reader-refuses-vmerge-continuation-other-width.rtf"},
    {"rtf-writer-quadratic-nested-table-in-each-of-300-cells.rtf"},
    {"rtf-writer-unreadable-doc-row-without-cells-1byte.doc"},
    {"rtf-writer-unreadable-vmerge-width-changes-1byte.doc"},
    {"slow-html-nested-tables-200-rowspan-65535-min.html"},
    // A row span in every one of 1,000 rows, with and without a column span (not in the hostile
    // documents test: our DOC and RTF of the 63,000 covered cells are larger than its check of a
    // writer's growth allows a 48 KB file).
    {"slow-html-rowspan-in-every-row-1000.html"},
    {"slow-html-rowspan-and-colspan-50-in-every-row-100.html"},
    {"slow-html-rowspan-and-colspan-50-in-every-row-1000.html"},
    // Notes anchored in broken cells and tags, and footnotes in rows.
    {"hang-docx-writer-html-note-anchor-in-broken-cell.html"},
    {"hang-docx-writer-html-note-anchor-table-min.html"},
    {"hang-docx-writer-html-positioned-table-notes.html"},
    {"html-note-anchor-broken-tag-bad-paragraphindex-empties-document.html"},
    {"html-note-division-inside-anchor-index-empties-document.html"},
    {"html-writer-footnotes-in-40-rows-rowindex.rtf"},
    {"hang-docx-footnote-refs-20k.docx"},
    // Fields and document variables by the thousand, nested, left open, or bound in headers and
    // notes; more variables, or a longer name, than a DOC file counts.
    {"ubsan-rtf-docvar-vtable-of-docx-class.rtf"},
    {"doc-writer-cuts-variable-name-past-32767.docx"},
    {"doc-writer-drops-variables-past-32767.docx"},
    {"docvariable-bound-header-200-fields-21-pages.rtf"},
    {"docvariable-bound-per-note-100-footnotes.rtf"},
    {"hang-docx-nested-fields-10k.docx"},
    {"rtf-writer-unreadable-nested-fields-5000.docx"},
    {"slow-fields-8000-hyperlinks-open-across-paragraphs.docx"},
    {"slow-fields-begin-in-each-of-20000-paragraphs.docx"},
    {"slow-fields-open-across-5000-table-rows.docx"},
    {"slow-html-reader-20000-links.html"},
    {"slow-layout-docvariable-amplified-1000-fields.rtf"},
    {"slow-layout-fields-open-across-2000-paragraphs.docx"},
    {"slow-writers-nested-fields-20000-one-paragraph.docx"},
    // Groups that each copied what they hold.
    {"memory-rtf-groups-copy-long-font-name-20000.rtf"},
    {"memory-rtf-groups-in-bookmark-name-300000.rtf"},
    // Values at the ends of their ranges: borders, paddings and indents past 32 bits.
    {"ubsan-doc-writer-cellpadding-huge.html"},
    {"ubsan-docx-paragraph-border-size-huge.docx"},
    {"ubsan-html-list-left-indent-huge.html"},
    {"ubsan-html-paragraph-in-list-item-indent-huge.html"},
    {"ubsan-html-writer-frame-span-border-huge.html"},
    {"ubsan-layout-cell-top-border-plus-huge-cellpadding.html"},
    {"ubsan-print-docx-table-border-corner-height-cast.docx"},
    {"ubsan-print-rtf-cell-padding-huge-offset-overflow.rtf"},
    // Text of thousands of points, past what the font engines make (HTML, DOCX, our own DOCX and
    // DOC of a 5,000 point letter), and a line spacing at the end of its range.
    {"crash-print-pdf-html-font-size-3500pt.html"},
    {"crash-print-pdf-docx-font-size-3500pt.docx"},
    {"crash-print-pdf-docx-own-copy-font-size-5000pt.docx"},
    {"crash-print-pdf-doc-own-copy-font-size-5000pt.doc"},
    {"ubsan-layout-line-spacing-huge.docx"},
    // Pages an inch wide, their cells' borders running millions of units past them (2,226
    // pages); borders of 2^31 eighths of a point and a header cell of 3,000 lines at the largest
    // size.
    {"memory-print-docx-table-tiny-page-taller-2226-pages-1.8gb.docx"},
    {"ubsan-print-docx-cell-triple-border-size-max-float-cast.docx"},
    {"ubsan-print-html-table-double-border-huge-float-cast.html"},
    {"ubsan-print-docx-cell-wave-border-size-max-int-overflow.docx"},
    {"ubsan-print-html-table-cell-huge-font-3000-words-row-height-overflow.html"},
};

class HostileDocumentsPrintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    InitializeDocFormat();
    InitializeHtmlFormat();
    RegisterScreenMeasurementFactories();
    RegisterQtDocumentPrinting();
  }
  static void TearDownTestSuite() {
    RegisterDocumentPrintingBackend(nullptr);
    FinalizeDocumentFormats();
    platform::ReleaseGuiApplication();
  }

  // A server set up as the conversion tool sets one up (the screen's font cache, fields and a
  // print layout of its own), the file loaded; its model is the one the load made.
  static TdxDocumentModel& Load(TdxInternalRichEditDocumentServer& AServer, const std::string& AFile) {
    TdxDocumentModel& model = *AServer.DocumentModel();
    model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
    AddDocumentFormatServices(model);
    AddFieldServices(model);
    AddLayoutServices(model, PrintMeasurer);
    AServer.LoadDocument(platform::FromUtf8(AFile));
    // A load gives the server a model of its own, with the services of the one before.
    return *AServer.DocumentModel();
  }

  officeinterop::TScratch Scratch{"hostileprint"};
};

// Each input is a test of its own, so that the test binary's shards share them out.
class HostileDocumentPrintTest : public HostileDocumentsPrintTest,
                                 public ::testing::WithParamInterface<THostilePrintInput> {};

TEST_P(HostileDocumentPrintTest, PrintsToPdfAndSavesAsTextDocxAndRtf) {
  const std::string file = std::string(HOSTILE_TEST_DATA) + "/" + GetParam().File;
  ASSERT_TRUE(fs::exists(file)) << file;
  TdxInternalRichEditDocumentServer server;
  TdxDocumentModel* loaded = nullptr;
  try {
    loaded = &Load(server, file);
  } catch (const std::exception& e) {
    FAIL() << "loading: " << e.what();
  }
  // The print route of the server's backend (ExportDocumentToPdf): the report of the document's
  // print layout, a sheet for each of its pages, drawn into the PDF writer and finished.
  try {
    TdxRichEditDocumentReportLink link;
    link.Build(*loaded);
    ASSERT_NE(link.Report(), nullptr);
    const size_t pages = link.Report()->Pages().size();
    EXPECT_GT(pages, 0u);
    std::vector<TdxPrinterPage> sheets;
    for (int32_t i = 0; i < static_cast<int32_t>(link.PageInfos().size()); ++i)
      sheets.push_back(link.PrinterPage(i));
    const fs::path pdf = Scratch.Folder / "out.pdf";
    SaveReportAsPdf(*link.Report(), sheets, link.DocumentDpi(), platform::FromUtf8(pdf.string()));
    if (pdftools::HavePdfTools()) {
      EXPECT_EQ(pdftools::PageCount(pdf), static_cast<int>(pages));
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << "printing: " << e.what();
  }
  for (const F format : {F::PlainText, F::OpenXml, F::Rtf}) {
    SCOPED_TRACE(static_cast<int>(format));
    try {
      platform::MemoryStream out;
      server.SaveDocument(out, format);
      if (format != F::PlainText) {
        EXPECT_FALSE(out.Data().empty());
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "saving: " << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileDocumentPrintTest, ::testing::ValuesIn(HostilePrintInputs),
                         [](const ::testing::TestParamInfo<THostilePrintInput>& AInfo) {
                           std::string name = AInfo.param.File;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Documents our writers once wrote otherwise than they were read, printed as read and as our file
// of them reads back: the same sections on the same number of pages. (Through RTF: cells without
// widths came back an inch a column, 1 page became 4; section breaks read into a table were lost;
// a row without boundaries after a cell of one twip came back on 14 pages for 18; a cell's wave
// border of 2^31 eighths of a point, past what RTF holds, on 1 page for 3; rows starting at other
// left edges, the right one read without the room before its cells, on 19 pages for 14 (and the
// row's width of 0 before its cells kept, or 19 came back on 14); a cell's
// margin in percent, left out so that the table's took its place, on 3 pages for 2; a nested table
// of fixed widths without any, written as wide as the text, on 23 pages for 1. Through DOC: a line
// spacing of 1.15 lines, cut to 275 240ths, a plain text of 3 pages on 2; a row's width of 0
// before its cells, written as the grid's column, 19 pages on 14. Through DOCX: a control
// character of HTML text, which XML cannot hold, in a letter of 3,500 points, 26 pages on 25; merged
// cells taller than the page whose last rows only continue the merges, rows the DOCX reader dropped,
// 2 pages on 1; a left indent of -2^31 twips, which the DOCX reader took for none, 1 page on 2.
// Through DOC: a section's one column 1 twip wide, which our DOC widened to the text's width, 4
// pages on 1.)
TEST_F(HostileDocumentsPrintTest, OurFilesPrintOnAsManyPages) {
  const struct {
    const char* File;
    F Writer;
    const char* Saved;  // our file, named as a user saves it
  } cases[] = {
      {"rtf-writer-docx-table-without-cell-widths-saved-as-1-inch-columns.docx", F::Rtf, "again.rtf"},
      {"rtf-writer-docx-table-without-cell-widths-short-row.docx", F::Rtf, "again.rtf"},
      {"rtf-writer-loses-section-break-read-into-table.rtf", F::Rtf, "again.rtf"},
      {"rtf-writer-loses-section-break-inside-row.rtf", F::Rtf, "again.rtf"},
      {"rtf-writer-row-without-cellx-reads-back-other-widths.rtf", F::Rtf, "again.rtf"},
      {"rtf-writer-loses-paragraph-in-stray-nested-row.rtf", F::Rtf, "again.rtf"},
      {"rtf-writer-docx-wave-border-max-size-3-pages-as-1.docx", F::Rtf, "again.rtf"},
      {"rtf-reader-row-left-edges-14-pages-as-19.doc", F::Rtf, "again.rtf"},
      {"rtf-writer-docx-cell-margin-percent-2-pages-as-3.docx", F::Rtf, "again.rtf"},
      {"rtf-writer-docx-fixed-nested-table-without-widths-1-page-as-23.docx", F::Rtf, "again.rtf"},
      {"doc-writer-line-spacing-1-15-cut-text-3-pages-as-2.txt", F::Doc, "again.doc"},
      {"doc-writer-line-spacing-1-15-cut-rtf-3-pages-as-2.rtf", F::Doc, "again.doc"},
      {"doc-writer-docx-row-width-before-0-19-pages-as-14.docx", F::Doc, "again.doc"},
      {"doc-writer-docx-row-width-before-0-19-pages-as-14.docx", F::Rtf, "again.rtf"},
      {"docx-writer-html-control-character-3500pt-letter-26-pages-as-25.html", F::OpenXml, "again.docx"},
      {"docx-reader-drops-continued-merge-rows-padding-20000-2-pages-as-1.rtf", F::OpenXml, "again.docx"},
      {"docx-reader-drops-continued-merge-rows-doc-nested-tables-2-pages-as-1.doc", F::OpenXml, "again.docx"},
      {"asan-layout-rtf-merged-rows-nested-row-too-wide-print-segfault.rtf", F::OpenXml, "again.docx"},
      {"docx-reader-left-indent-int-min-read-as-none-1-page-as-2.rtf", F::OpenXml, "again.docx"},
      {"doc-writer-one-column-1-twip-wide-4-pages-as-1.rtf", F::Doc, "again.doc"},
      {"doc-writer-docx-one-column-1-twip-wide-pages-as-1.docx", F::Doc, "again.doc"},
  };
  const auto pages = [](TdxDocumentModel& AModel) {
    TdxRichEditDocumentReportLink link;
    link.Build(AModel);
    return link.Report() != nullptr ? link.Report()->Pages().size() : 0u;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    TdxInternalRichEditDocumentServer server;
    TdxDocumentModel& model = Load(server, std::string(HOSTILE_TEST_DATA) + "/" + c.File);
    const fs::path saved = Scratch.Folder / c.Saved;
    {
      platform::MemoryStream out;
      server.SaveDocument(out, c.Writer);
      std::ofstream(saved, std::ios::binary)
          .write(reinterpret_cast<const char*>(out.Data().data()),
                 static_cast<std::streamsize>(out.Data().size()));
    }
    TdxInternalRichEditDocumentServer again;
    TdxDocumentModel& copy = Load(again, saved.string());
    EXPECT_EQ(copy.Sections()->Count(), model.Sections()->Count());
    EXPECT_EQ(pages(copy), pages(model));
  }
}

// A letter of 2,000 and one of 3,300 points on a sheet of 44 inches, the largest a section takes,
// in sizes past what the text engine measures (its ascent turns negative past 16,384 pixels) and
// draws (past 65,535 it gives a font of empty boxes): each prints where the layout sets it, as
// large as its face makes it. Its box, from the face's outline of H (82 to 641 thousandths of an
// em across, 688 above the baseline) and ascent (905), half an inch in from the sheet's corner.
TEST_F(HostileDocumentsPrintTest, LettersOfThousandsOfPointsPrintWhereTheyStand) {
  if (!pdftools::HavePdfTools() || std::system("command -v pdftocairo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdfinfo and pdftocairo (poppler-utils) are not installed";
  for (const int points : {2000, 3300}) {
    SCOPED_TRACE(points);
    TdxInternalRichEditDocumentServer server;
    Load(server, std::string(HOSTILE_TEST_DATA) + "/print-docx-letter-" + std::to_string(points) +
                     "pt-on-44in-sheet.docx");
    const fs::path pdf = Scratch.Folder / "letter.pdf";
    server.ExportToPdf(platform::FromUtf8(pdf.string()));
    EXPECT_EQ(pdftools::Words(pdftools::PageText(pdf, 1)), std::vector<std::string>{"H"});
    // At 6 pixels an inch, drawn by poppler's cairo backend (its own rasteriser leaves out any
    // text larger than about 1,450 points).
    const fs::path picture = Scratch.Folder / "letter";
    pdftools::RunCommand("pdftocairo -png -gray -singlefile -r 6 " + pdftools::Quoted(pdf) + " " +
                         pdftools::Quoted(picture) + " 2>/dev/null");
    const QImage image(QString::fromStdString(picture.string() + ".png"));
    ASSERT_EQ(image.width(), 264);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const double em = points / 72.0 * 6;  // pixels
    const double baseline = 3 + 0.905 * em;
    EXPECT_NEAR(left, 3 + 0.082 * em, 3);
    EXPECT_NEAR(right, 3 + 0.641 * em, 3);
    EXPECT_NEAR(top, baseline - 0.688 * em, 3);
    EXPECT_NEAR(bottom, baseline, 3);
  }
}

}  // namespace hostileprint
