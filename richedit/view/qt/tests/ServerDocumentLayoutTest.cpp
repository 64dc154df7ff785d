/*
 * Checks the page layout that a document server works out when no window exists, both through the
 * layout API and in the server's own layout boxes. A small provider hands the server's layout,
 * events and calculation mode to the API and counts the calculations asked for. Both tests keep
 * one order: add the format services, load the document, give the model a screen font cache, build
 * the provider and the API object, then switch the server to automatic calculation. The page count
 * is asked for before the pages are inspected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/PageBreakDocx.h"
#include "richedit/view/RichEditDocumentLayout.h"
#include "richedit/view/RichEditLayoutElements.h"

namespace {

using F = TdxRichEditDocumentFormat;

// The layout API over a window-less document server's own layout: what an editing control
// hands the layout API, here without the window.
class TdxServerLayoutProvider : public IdxRichEditDocumentLayoutProvider {
 public:
  // Keeps a reference, so the server has to outlive the provider. The tests get this by declaring
  // server, provider and layout in that order, since locals are destroyed in reverse.
  explicit TdxServerLayoutProvider(TdxInnerRichEditDocumentServer& AServer) : FServer(AServer) {}
  TdxDocumentModel* GetDocument() override { return FServer.DocumentModel(); }
  TdxCalculationModeType GetLayoutCalculationMode() override { return FServer.LayoutCalculationMode(); }
  TdxDocumentLayout* GetDocumentLayout() override { return FServer.ModelDocumentLayout(); }
  // Hands out the same layout object as GetDocumentLayout; there is no separate copy for
  // asynchronous callers.
  TdxDocumentLayout* GetDocumentLayoutAsync() override { return FServer.ModelDocumentLayout(); }
  TdxDocumentLayout* CalculateDocumentLayout() override {
    // Counted before the call is passed on, so a request is recorded whatever the server returns.
    ++Calculations;
    return FServer.CalculatePrintDocumentLayout();
  }
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AddDocumentLayoutInvalidatedHandler(
      std::function<void(const TdxPageFormattedEventArgs&)> AHandler) override {
    // The token comes from the server's own event, so it must go back to the matching Remove
    // method, which unsubscribes from that same event.
    return FServer.DocumentLayoutInvalidated.Subscribe(std::move(AHandler));
  }
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AddPageFormattedHandler(
      std::function<void(const TdxPageFormattedEventArgs&)> AHandler) override {
    return FServer.PageFormatted.Subscribe(std::move(AHandler));
  }
  platform::MulticastEvent<>::Token AddDocumentFormattedHandler(std::function<void()> AHandler) override {
    return FServer.DocumentFormatted.Subscribe(std::move(AHandler));
  }
  void RemoveDocumentLayoutInvalidatedHandler(
      platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token A) override {
    FServer.DocumentLayoutInvalidated.Unsubscribe(A);
  }
  void RemovePageFormattedHandler(
      platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token A) override {
    FServer.PageFormatted.Unsubscribe(A);
  }
  void RemoveDocumentFormattedHandler(platform::MulticastEvent<>::Token A) override {
    FServer.DocumentFormatted.Unsubscribe(A);
  }
  // The server finishes every page it formats: nothing is left for a page on its own.
  void PerformPageSecondaryFormatting(TdxPage*) override {}

  // Number of calculation requests that came through this provider; the tests compare it to tell a
  // count that was read from one that was worked out.
  int32_t Calculations = 0;

 private:
  TdxInnerRichEditDocumentServer& FServer;
};

// Shares one GUI application and one set of format and measurer registrations among the tests,
// while each test builds its own server and document.
class TdxServerDocumentLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    RegisterScreenMeasurementFactories();
  }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }
  // Adds the services to the model of this one server, so it is called for each new server, before
  // its document is loaded.
  static void Prepare(TdxInternalRichEditDocumentServer& AServer) {
    AddDocumentFormatServices(*AServer.DocumentModel());
  }
};

}  // namespace

TEST_F(TdxServerDocumentLayoutTest, PageCountOfALoadedFiftyPageDocxFollowsTheCalculationMode) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  platform::MemoryStream in(PageBreakDocx(50));
  server.LoadDocument(in, F::OpenXml);
  // The server's own layout measures with the fonts its document caches, as a control's does.
  TdxDocumentModel& model = *server.DocumentModel();
  // Set before automatic calculation is switched on, so that the fonts are in place when the first
  // layout is measured. The resolution is taken from the model itself, to match its layout units.
  model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
  TdxServerLayoutProvider provider(*server.InnerServer());
  TdxRichEditDocumentLayout layout(&provider);

  // Manual: the server keeps no layout of its own, so there is nothing to count and nothing
  // is formatted for the asking.
  EXPECT_EQ(layout.GetPageCount(), 0);
  // Shows that the zero above was answered without even trying to calculate a layout.
  EXPECT_EQ(provider.Calculations, 0);
  EXPECT_EQ(layout.GetPage(0), nullptr);

  server.InnerServer()->SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  EXPECT_EQ(layout.GetPageCount(), 50);
  // Taken as a baseline instead of a fixed number, because the test does not care how many
  // requests the first count needed, just that the second adds none.
  const int32_t calculations = provider.Calculations;
  // Once the whole document is formatted the count is read, not calculated again.
  EXPECT_EQ(layout.GetPageCount(), 50);
  EXPECT_EQ(provider.Calculations, calculations);

  // The first and the last page. Indexes start at zero while the text starts at one, so index 49
  // must hold "Page 50".
  for (int32_t index : {0, 49}) {
    SCOPED_TRACE(index);
    TdxRichEditLayoutPage* page = layout.GetPage(index);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Index(), index);
    EXPECT_NE(TdxRichEditDocumentLayout::GetText(*page).find(u"Page " + platform::IntToStr(index + 1)),
              String::npos);
  }
  // With 50 pages the last index is 49, so 50 is the first one past the end and gives null, not an
  // exception.
  EXPECT_EQ(layout.GetPage(50), nullptr);
}

// A table of two rows and two columns in the header is laid out in the header's own column: one
// table of the header's text, its two rows one below the other, each with its two cells side by
// side (the second 2,000 twips right of the first), all above the body.
TEST_F(TdxServerDocumentLayoutTest, ATableInTheHeaderIsLaidOutInTheHeaderRowByRowAndCellByCell) {
  // In RTF \cellx gives the right edge of a cell, not its width: 2000 and 4000 make two cells of
  // 2,000 twips. The header starts 720 twips from the top of the paper and the top margin is
  // 1,440. The \pard\plain\par after the last row ends the table with an ordinary paragraph.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440\\headery720"
      "{\\header\\trowd\\cellx2000\\cellx4000\\pard\\plain\\intbl CellA1\\cell CellB1\\cell\\row"
      "\\trowd\\cellx2000\\cellx4000\\pard\\plain\\intbl CellA2\\cell CellB2\\cell\\row\\pard\\plain\\par}"
      "\\pard\\plain Body.\\par}";
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  platform::MemoryStream in(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  server.LoadDocument(in, F::Rtf);
  TdxDocumentModel& model = *server.DocumentModel();
  model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
  TdxServerLayoutProvider provider(*server.InnerServer());
  TdxRichEditDocumentLayout layout(&provider);
  server.InnerServer()->SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  ASSERT_EQ(layout.GetPageCount(), 1);

  // From here the test leaves the layout API and walks the server's own boxes: page, header area,
  // column, table, rows, cells. Pointers are asserted before they are followed.
  TdxPage* page = server.InnerServer()->ModelDocumentLayout()->Pages().First();
  ASSERT_NE(page, nullptr);
  TdxHeaderPageArea* header = page->Header();
  ASSERT_NE(header, nullptr) << "the page has no header area";
  TdxColumn* column = header->Columns().First();
  ASSERT_NE(column, nullptr);
  ASSERT_NE(column->InnerTables(), nullptr) << "the header's column lays out no table";
  ASSERT_EQ(column->InnerTables()->Count(), 1);
  TdxTableViewInfo* table = column->InnerTables()->GetItem(0);
  // The header's text lives in a piece table of its own, so this comparison tells a header table
  // from one that belongs to the body.
  EXPECT_EQ(table->Table()->PieceTable(), header->PieceTable()) << "the table is not the header's";
  ASSERT_EQ(table->Rows().Count(), 2);
  const TdxDocumentModelUnitToLayoutUnitConverter& units = *model.ToDocumentLayoutUnitConverter();
  // Starts below zero so that a first row at position 0 still passes the strict comparison.
  int32_t previousTop = -1;
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TdxTableRowViewInfoBase* row = table->Rows().Items(i);
    ASSERT_EQ(row->Cells().Count(), 2);
    const TdxTableCellViewInfo* first = row->Cells().Items(0);
    const TdxTableCellViewInfo* second = row->Cells().Items(1);
    // Compares the left edges in layout units; the margin of 2 leaves room for rounding in the
    // conversion.
    EXPECT_NEAR(second->Left() - first->Left(), units.ToLayoutUnits(2000), 2);
    const int32_t top = row->TopAnchor()->VerticalPosition();
    EXPECT_GT(top, previousTop) << "the rows are not one below the other";
    previousTop = top;
  }
  const TdxPageArea* body = page->Areas().First();
  ASSERT_NE(body, nullptr);
  // The bottom edge of the last row may touch the top of the body but not pass it.
  EXPECT_LE(table->Rows().Last()->BottomAnchor()->VerticalPosition(), body->Bounds().Top)
      << "the header's table runs into the body";
}
