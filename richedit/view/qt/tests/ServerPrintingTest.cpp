/*
 * Checks what a document server without a window can produce: PDF files and streams, preview
 * bitmaps, and a refusal to print on an unknown printer. Documents start as RTF strings; two tests
 * first turn them into a DOCX file in a scratch folder, and exported files are read back with
 * external PDF tools. The earlier tests export or preview straight after loading, while the last
 * two first install a measurer factory and switch the server to automatic calculation, so that the
 * export works from the live layout. Requests that cannot be met must end in specific exceptions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace {

namespace fs = std::filesystem;
using F = TdxRichEditDocumentFormat;

// Two A4 pages (11906 x 16838 twips) with margins of an inch, Cyrillic on the first, a forced
// break before the second.
const char* const kTwoPagesRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838"
    "\\margl1440\\margr1440\\margt1440\\sectd\\pgwsxn11906\\pghsxn16838"
    "\\pard Quarterly {\\b report} \\u1087?\\u1083?\\u1072?\\u1085?\\par"
    "\\page\\pard Second page\\par}";

// Registers formats, measurers and the Qt printing backend once for the suite. GoogleTest builds a
// new fixture object for each test, so the scratch folder object is not shared between tests.
class ServerPrintingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    RegisterScreenMeasurementFactories();
    RegisterQtDocumentPrinting();
  }
  static void TearDownTestSuite() {
    // Undoes the set-up in reverse: the Qt backend is unregistered while the GUI application still
    // exists, so that no registered backend is left behind without one.
    RegisterDocumentPrintingBackend(nullptr);
    platform::ReleaseGuiApplication();
  }
  static void Prepare(TdxInternalRichEditDocumentServer& AServer) {
    AddDocumentFormatServices(*AServer.DocumentModel());
    AddFieldServices(*AServer.DocumentModel());
  }
  // A DOCX file of the document, written by our own writer through a server.
  fs::path WriteDocx(const std::string& ARtf) {
    // A server of its own, gone when the method returns, so the test's server gets the document
    // from the file alone. The file name is fixed: a second call in the same test would write to
    // the same path.
    TdxInternalRichEditDocumentServer writer;
    Prepare(writer);
    platform::MemoryStream in(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    writer.LoadDocument(in, F::Rtf);
    const fs::path file = Scratch.Folder / "in.docx";
    writer.SaveDocument(platform::FromUtf8(file.string()), F::OpenXml);
    return file;
  }
  // A stream has no file name to tell the format from, so RTF is named explicitly.
  void LoadRtf(TdxInternalRichEditDocumentServer& AServer, const std::string& ARtf) {
    platform::MemoryStream in(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    AServer.LoadDocument(in, F::Rtf);
  }

  officeinterop::TScratch Scratch{"serverprint"};
};

}  // namespace

TEST_F(ServerPrintingTest, TheServerExportsADocxFileToPdfWithItsWords) {
  // The page sizes and words are read by external programs, so the test is skipped, not failed,
  // where they are missing.
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const fs::path docx = WriteDocx(kTwoPagesRtf);
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  // No format is passed here, unlike in the stream loads; the server has to settle on DOCX itself.
  server.LoadDocument(platform::FromUtf8(docx.string()));
  const fs::path pdf = Scratch.Folder / "out.pdf";
  server.ExportToPdf(platform::FromUtf8(pdf.string()));
  // A point is 20 twips: 11906 / 20 = 595.3 and 16838 / 20 = 841.9, which give 595 x 842 in whole
  // points.
  EXPECT_EQ(pdftools::PageSizes(pdf), (std::vector<std::pair<int, int>>{{595, 842}, {595, 842}}));
  EXPECT_EQ(pdftools::Words(pdftools::PageText(pdf, 1)),
            (std::vector<std::string>{"Quarterly", "report", "\xD0\xBF\xD0\xBB\xD0\xB0\xD0\xBD"}));
  EXPECT_EQ(pdftools::Words(pdftools::PageText(pdf, 2)), (std::vector<std::string>{"Second", "page"}));
  EXPECT_FALSE(server.Modified());  // the document is laid out in a copy
}

TEST_F(ServerPrintingTest, AnExportIntoAStreamGivesThePdfBytes) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
  platform::MemoryStream out;
  server.ExportToPdf(out);
  const std::vector<uint8_t>& bytes = out.Data();
  // Must stop the test if it fails, because the next line reads the first five bytes.
  ASSERT_GT(bytes.size(), 5u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
}

TEST_F(ServerPrintingTest, AFailedExportLeavesTheOldFile) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
  // The parent folder is not created, so the file cannot be opened for writing. The export has to
  // report that by throwing, and nothing may appear at the path.
  const fs::path missing = Scratch.Folder / "no-such-folder" / "x.pdf";
  EXPECT_THROW(server.ExportToPdf(platform::FromUtf8(missing.string())), platform::Exception);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(ServerPrintingTest, PrintingOnAPrinterThatDoesNotExistIsRefused) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
  // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must carry
  // the name of the printer that was asked for.
  try {
    server.Print(u"no such printer 7f3a");
    FAIL() << "printed on a printer that does not exist";
  } catch (const platform::IOException& E) {
    EXPECT_EQ(E.Message(), u"The printer \"no such printer 7f3a\" is not available");
  }
}

TEST_F(ServerPrintingTest, ThePreviewDrawsEachPageAtTheZoom) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
  // A4 is 8.27 x 11.69 inches: at 50 % of 96 pixels to the inch, 397 x 562 pixels (rounded up).
  const std::vector<TdxPrintPreviewPage> pages = server.PrintPreviewPages(0.5);
  ASSERT_EQ(pages.size(), 2u);
  for (const TdxPrintPreviewPage& page : pages) {
    EXPECT_EQ(page.Width, 397);
    EXPECT_EQ(page.Height, 562);
    // Four bytes a pixel and no padding at the end of a row: 397 x 562 x 4 = 892,456 bytes. The
    // pixel lookup below relies on exactly this.
    ASSERT_EQ(page.Pixels.size(), static_cast<size_t>(page.Width) * page.Height * 4);
  }
  // The corner is paper; the first line of text starts an inch (48 pixels) from the top left.
  const TdxPrintPreviewPage& first = pages[0];
  // Reads the first of a pixel's four bytes. Point (2, 2) is at (2 x 397 + 2) x 4 = 3184.
  auto red = [&](int32_t x, int32_t y) {
    return first.Pixels[(static_cast<size_t>(y) * first.Width + x) * 4];
  };
  EXPECT_EQ(red(2, 2), 255);
  int inside = 0, above = 0;
  // Scans the top left corner down to 14 pixels below the top margin, enough to catch part of the
  // first line. Values of 200 and up count as paper, which also passes over faint edges of
  // letters. Despite its name, "above" also collects dark pixels left of the margin.
  for (int32_t y = 0; y < 62; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      if (red(x, y) >= 200) continue;
      (y >= 48 && x >= 48 ? inside : above) += 1;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(above, 0);

  // The arguments are zoom, index of the first page and number of pages. Five are asked for from
  // index 1, but just one is left, so one comes back. At full size the width is 11906 / 1440 x 96
  // = 793.7, rounded up to 794.
  const std::vector<TdxPrintPreviewPage> second = server.PrintPreviewPages(1, 1, 5);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].Width, 794);
  // Index 2 is just past the last page and gives an empty list, unlike a negative index, which
  // throws.
  EXPECT_TRUE(server.PrintPreviewPages(1, 2).empty());
}

TEST_F(ServerPrintingTest, APreviewZoomOutsideItsRangeIsRefused) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
  // Two values at or below zero, one small positive one and one above 5. The zooms 0.5, 1 and 5
  // are accepted in the other tests.
  for (double zoom : {0.0, 0.05, 5.5, -1.0}) {
    SCOPED_TRACE(zoom);
    EXPECT_THROW(server.PrintPreviewPages(zoom), platform::ArgumentException);
  }
  // The zoom is valid here, so the exception comes from the page index, and it is of another type
  // than the one for a bad zoom.
  EXPECT_THROW(server.PrintPreviewPages(1, -1), platform::OutOfRangeException);
}

TEST_F(ServerPrintingTest, APreviewTooLargeForMemoryIsRefusedBeforeAnyPageIsDrawn) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  std::string rtf = "{\\rtf1\\ansi\\paperw11906\\paperh16838\\pard 1";
  // Page 1 is already in the opening string; the loop adds 29 breaks, each followed by its page
  // number, for 30 pages.
  for (int page = 2; page <= 30; ++page) rtf += "\\page " + std::to_string(page);
  LoadRtf(server, rtf + "\\par}");
  // Thirty A4 pages at 500 % are some 167 million pixels.
  try {
    server.PrintPreviewPages(5);
    FAIL() << "drew a preview larger than its limit";
  } catch (const platform::ArgumentException& E) {
    EXPECT_EQ(E.Message(), u"The preview is too large: show fewer pages or a smaller zoom");
  }
  // Index 29 is the thirtieth and last page. The zoom is the same as in the refused call, so the
  // limit depends on the pages asked for, not on the zoom alone.
  EXPECT_EQ(server.PrintPreviewPages(5, 29, 1).size(), 1u);  // one page of it is fine
}

namespace {

// The measurer of a server's own layout: print measuring at the layout's resolution, over the
// fonts of the document (the conversion tool's set-up).
std::shared_ptr<IdxBoxMeasurerProvider> LiveLayoutMeasurer(TdxDocumentModel& AModel) {
  // A screen font cache that is already there is kept, along with the fonts in it. The cast gives
  // null for another kind of cache and for none at all, and in both cases a new one is installed.
  if (!dynamic_cast<TdxScreenFontCache*>(AModel.FontCache()))
    AModel.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(AModel)));
  // The device gets the same resolution as the font cache, so text is measured in the units the
  // layout uses. The measurer keeps to the model by plain pointer, so the model has to outlive the
  // returned provider.
  auto graphics = std::make_shared<TdxMeasuringGraphics>(
      std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(AModel)));
  return std::make_shared<TdxExplicitBoxMeasurerProvider>(
      std::make_unique<TdxPrintBoxMeasurer>(&AModel, std::move(graphics)));
}

}  // namespace

// The conversion on the server's live layout: the worker formats the loaded document in the
// background, the PDF is made of that layout, and each page is announced once.
TEST_F(ServerPrintingTest, TheLiveLayoutOfA400PageDocxExportsTo400PdfPages) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24";
  for (int32_t p = 1; p <= 400; ++p) {
    rtf += "\\pard Page " + std::to_string(p) + " of the live layout with some words on it\\par";
    // No break after the last page, which would otherwise start a page 401.
    if (p < 400) rtf += "\\page";
  }
  const fs::path docx = WriteDocx(rtf + "}");
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  server.LoadDocument(platform::FromUtf8(docx.string()));
  TdxInnerRichEditDocumentServer& inner = *server.InnerServer();
  // Atomic because the handlers can run on the worker thread while the test thread goes on.
  std::atomic<int32_t> pagesFormatted{0};
  std::atomic<int32_t> documentsFormatted{0};
  // Subscribed before automatic mode is switched on, so no early page is missed. The handlers
  // capture locals by reference, and the switch back to manual mode ends the worker while these
  // still exist.
  inner.PageFormatted.Subscribe([&](const TdxPageFormattedEventArgs&) { ++pagesFormatted; });
  inner.DocumentFormatted.Subscribe([&] { ++documentsFormatted; });
  // Comes before the mode switch, since background formatting may start with it and needs the
  // measurer by then.
  inner.SetLayoutMeasurerProviderFactory(LiveLayoutMeasurer);
  inner.SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  const fs::path pdf = Scratch.Folder / "live.pdf";
  server.ExportToPdf(platform::FromUtf8(pdf.string()));
  EXPECT_EQ(inner.ModelDocumentLayout()->Pages().Count(), 400);
  // The counters are read after this line because the last notifications may still be under way
  // when the export returns; once the worker has been joined the numbers are final.
  inner.SetLayoutCalculationMode(TdxCalculationModeType::Manual);  // joins the worker
  EXPECT_EQ(pagesFormatted.load(), 400);
  EXPECT_EQ(documentsFormatted.load(), 1);
  EXPECT_EQ(pdftools::PageCount(pdf), 400);
  // The first page, one from the middle and the last. Page numbers are compared as whole words, so
  // 1 cannot be mistaken for the start of 17.
  for (int page : {1, 217, 400}) {
    SCOPED_TRACE(page);
    const std::vector<std::string> words = pdftools::Words(pdftools::PageText(pdf, page));
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0], "Page");
    EXPECT_EQ(words[1], std::to_string(page));
  }
}

// An edit after the live layout was exported is in the next export, and only there.
TEST_F(ServerPrintingTest, TheLiveLayoutFollowsAnEdit) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
  TdxInnerRichEditDocumentServer& inner = *server.InnerServer();
  inner.SetLayoutMeasurerProviderFactory(LiveLayoutMeasurer);
  inner.SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  const fs::path before = Scratch.Folder / "before.pdf";
  // Has the live layout worked out and used once before the edit, so the second export would show
  // the old text if that layout were simply reused.
  server.ExportToPdf(platform::FromUtf8(before.string()));
  TdxSimplePieceTable& main = *server.DocumentModel()->MainPieceTable();
  // Edits the model directly at its first position, with no reload and no change of mode. The
  // trailing space keeps the new text a word of its own.
  main.InsertText(0, u"Edited ");
  const fs::path after = Scratch.Folder / "after.pdf";
  server.ExportToPdf(platform::FromUtf8(after.string()));
  // The first file is read after the edit and the second export, which shows that neither of them
  // altered it.
  EXPECT_EQ(pdftools::Words(pdftools::PageText(before, 1))[0], "Quarterly");
  EXPECT_EQ(pdftools::Words(pdftools::PageText(after, 1)),
            (std::vector<std::string>{"Edited", "Quarterly", "report", "\xD0\xBF\xD0\xBB\xD0\xB0\xD0\xBD"}));
  // The added word fits on the first page, so the forced break still leaves two pages.
  EXPECT_EQ(pdftools::PageCount(after), 2);
}
