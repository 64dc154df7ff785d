#include <gtest/gtest.h>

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
#include "richedit/model/document/DocumentModel.h"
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
    RegisterDocumentPrintingBackend(nullptr);
    platform::ReleaseGuiApplication();
  }
  static void Prepare(TdxInternalRichEditDocumentServer& AServer) {
    AddDocumentFormatServices(*AServer.DocumentModel());
    AddFieldServices(*AServer.DocumentModel());
  }
  // A DOCX file of the document, written by our own writer through a server.
  fs::path WriteDocx(const std::string& ARtf) {
    TdxInternalRichEditDocumentServer writer;
    Prepare(writer);
    platform::MemoryStream in(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    writer.LoadDocument(in, F::Rtf);
    const fs::path file = Scratch.Folder / "in.docx";
    writer.SaveDocument(platform::FromUtf8(file.string()), F::OpenXml);
    return file;
  }
  void LoadRtf(TdxInternalRichEditDocumentServer& AServer, const std::string& ARtf) {
    platform::MemoryStream in(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    AServer.LoadDocument(in, F::Rtf);
  }

  officeinterop::TScratch Scratch{"serverprint"};
};

}  // namespace

TEST_F(ServerPrintingTest, TheServerExportsADocxFileToPdfWithItsWords) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const fs::path docx = WriteDocx(kTwoPagesRtf);
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  server.LoadDocument(platform::FromUtf8(docx.string()));
  const fs::path pdf = Scratch.Folder / "out.pdf";
  server.ExportToPdf(platform::FromUtf8(pdf.string()));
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
  ASSERT_GT(bytes.size(), 5u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
}

TEST_F(ServerPrintingTest, AFailedExportLeavesTheOldFile) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
  const fs::path missing = Scratch.Folder / "no-such-folder" / "x.pdf";
  EXPECT_THROW(server.ExportToPdf(platform::FromUtf8(missing.string())), platform::Exception);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(ServerPrintingTest, PrintingOnAPrinterThatDoesNotExistIsRefused) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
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
    ASSERT_EQ(page.Pixels.size(), static_cast<size_t>(page.Width) * page.Height * 4);
  }
  // The corner is paper; the first line of text starts an inch (48 pixels) from the top left.
  const TdxPrintPreviewPage& first = pages[0];
  auto red = [&](int32_t x, int32_t y) {
    return first.Pixels[(static_cast<size_t>(y) * first.Width + x) * 4];
  };
  EXPECT_EQ(red(2, 2), 255);
  int inside = 0, above = 0;
  for (int32_t y = 0; y < 62; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      if (red(x, y) >= 200) continue;
      (y >= 48 && x >= 48 ? inside : above) += 1;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(above, 0);

  const std::vector<TdxPrintPreviewPage> second = server.PrintPreviewPages(1, 1, 5);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].Width, 794);
  EXPECT_TRUE(server.PrintPreviewPages(1, 2).empty());
}

TEST_F(ServerPrintingTest, APreviewZoomOutsideItsRangeIsRefused) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  LoadRtf(server, kTwoPagesRtf);
  for (double zoom : {0.0, 0.05, 5.5, -1.0}) {
    SCOPED_TRACE(zoom);
    EXPECT_THROW(server.PrintPreviewPages(zoom), platform::ArgumentException);
  }
  EXPECT_THROW(server.PrintPreviewPages(1, -1), platform::OutOfRangeException);
}

TEST_F(ServerPrintingTest, APreviewTooLargeForMemoryIsRefusedBeforeAnyPageIsDrawn) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  std::string rtf = "{\\rtf1\\ansi\\paperw11906\\paperh16838\\pard 1";
  for (int page = 2; page <= 30; ++page) rtf += "\\page " + std::to_string(page);
  LoadRtf(server, rtf + "\\par}");
  // Thirty A4 pages at 500 % are some 167 million pixels.
  try {
    server.PrintPreviewPages(5);
    FAIL() << "drew a preview larger than its limit";
  } catch (const platform::ArgumentException& E) {
    EXPECT_EQ(E.Message(), u"The preview is too large: show fewer pages or a smaller zoom");
  }
  EXPECT_EQ(server.PrintPreviewPages(5, 29, 1).size(), 1u);  // one page of it is fine
}
