#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <string>

#include "platform/printing/PrintingReport.h"
#include "platform/testing/RecordingCanvas.h"
#include "richedit/formats/html/tests/HtmlPageTestSupport.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/TextColors.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/RandomDocument.h"
#include "richedit/view/PrintingDocumentExporter.h"

// Random HTML tables as pages from anywhere bring them: row and column spans of every odd value
// (none, zero, negative, past the table, past what a grid holds, not a number), tables nested in
// cells two deep under those spans, cells of no text beside cells of many pages of it, and stray
// row, cell, header and footer tags. Each page is read, laid out and printed into a report whose
// pages are drawn: nothing may fail. A failure names its seed; RANDOM_DOCUMENT_SEED=S runs that
// seed alone, RANDOM_DOCUMENT_SEEDS=N seeds 1 to N.

namespace {

class TRandomHtmlTablePage {
 public:
  explicit TRandomHtmlTablePage(uint32_t ASeed) : FRandom(ASeed) {}

  std::string Build() {
    std::string page = "<html><body>";
    if (Chance(2)) page += "<p>before</p>";
    page += Table(0);
    if (Chance(2)) page += "<p>after</p>";
    return page + "</body></html>";
  }

 private:
  int32_t Pick(int32_t AMin, int32_t AMax) {
    return std::uniform_int_distribution<int32_t>(AMin, AMax)(FRandom);
  }
  bool Chance(int32_t AOneIn) { return Pick(1, AOneIn) == 1; }

  std::string Span() {
    static const char* const spans[] = {"0", "-1",    "1",          "2", "3",
                                        "5", "65535", "2147483647", "x", "99999999999"};
    return spans[Pick(0, 9)];
  }

  std::string Words() {
    // Now and then a cell whose text runs over many pages.
    const int32_t count = Chance(4) ? Pick(200, 700) : Chance(2) ? 0 : Pick(1, 12);
    std::string result;
    for (int32_t w = 0; w < count; ++w) result += w > 0 ? " x" : "x";
    return result;
  }

  std::string Table(int32_t ADepth) {
    std::string result = Chance(3) ? "<table width=100%>" : Chance(2) ? "<table border=1>" : "<table>";
    const int32_t rows = Pick(1, 5);
    for (int32_t r = 0; r < rows; ++r) {
      // A row left unopened puts its cells in the row before, or in none.
      if (!Chance(4)) result += "<tr>";
      const int32_t cells = Pick(0, 5);
      for (int32_t c = 0; c < cells; ++c) {
        result += Chance(5) ? "<th" : "<td";
        if (Chance(2)) result += " rowspan=" + Span();
        if (Chance(3)) result += " colspan=" + Span();
        if (Chance(3)) result += " width=" + std::to_string(Chance(2) ? Pick(0, 99999) : Pick(0, 300));
        result += ">" + Words();
        if (ADepth < 2 && Chance(4)) result += Table(ADepth + 1);
        if (Chance(2)) result += Chance(2) ? "</td>" : "</th>";
      }
      switch (Pick(0, 5)) {
        case 0:
          result += "</td><th></tr>";
          break;
        case 1:
          result += "<tfoot>";
          break;
        case 2:
          result += "<thead><tr>";
          break;
        default:
          result += "</tr>";
          break;
      }
    }
    return result + (Chance(5) ? "" : "</table>");
  }

  std::mt19937 FRandom;
};

class HtmlRandomTableLayoutTest : public TdxHtmlPageTest {};

}  // namespace

TEST_F(HtmlRandomTableLayoutTest, EveryPageOfOddSpansLaysOutAndPrints) {
  for (const uint32_t seed : randomdocument::Seeds(100)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string page = TRandomHtmlTablePage(seed).Build();
    SCOPED_TRACE(page.size() < 2000 ? page : page.substr(0, 2000));
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    Load(page);
    try {
      auto fonts = std::make_shared<TdxFixedFontCache>();
      FModel->SetFontCache(fonts);
      TdxFixedWidthBoxMeasurer measurer(FModel.get(), fonts->Fixed().CharWidth);
      std::unique_ptr<TdxFormattingRun> run =
          FormatFresh(*FModel, static_cast<TdxPieceTable&>(*FModel->MainPieceTable()), &measurer);
      TdxDocumentLayout& layout = run->Layout;
      ASSERT_GE(layout.Pages().Count(), 1);
      EXPECT_TRUE(layout.Pages().Last()->PrimaryFormattingComplete());
      TdxParagraphFinalFormatter(&layout).FormatPages(layout.Pages());
      TdxPrintingDocumentExporter exporter(FModel.get(), TdxTextColors::Default());
      TdxPrintingReport report;
      exporter.Export(layout, report);
      ASSERT_EQ(static_cast<int32_t>(report.Pages().size()), layout.Pages().Count());
      TdxRecordingCanvas canvas;
      for (size_t p = 0; p < report.Pages().size(); ++p) report.DrawPage(static_cast<int32_t>(p), canvas);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}
