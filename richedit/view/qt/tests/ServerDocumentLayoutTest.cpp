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
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/PageBreakDocx.h"
#include "richedit/view/RichEditDocumentLayout.h"
#include "richedit/view/RichEditLayoutElements.h"

namespace {

using F = TdxRichEditDocumentFormat;

// The layout API over a window-less document server's own layout: what an editing control
// hands the layout API, here without the window.
class TdxServerLayoutProvider : public IdxRichEditDocumentLayoutProvider {
 public:
  explicit TdxServerLayoutProvider(TdxInnerRichEditDocumentServer& AServer) : FServer(AServer) {}
  TdxDocumentModel* GetDocument() override { return FServer.DocumentModel(); }
  TdxCalculationModeType GetLayoutCalculationMode() override { return FServer.LayoutCalculationMode(); }
  TdxDocumentLayout* GetDocumentLayout() override { return FServer.ModelDocumentLayout(); }
  TdxDocumentLayout* GetDocumentLayoutAsync() override { return FServer.ModelDocumentLayout(); }
  TdxDocumentLayout* CalculateDocumentLayout() override {
    ++Calculations;
    return FServer.CalculatePrintDocumentLayout();
  }
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AddDocumentLayoutInvalidatedHandler(
      std::function<void(const TdxPageFormattedEventArgs&)> AHandler) override {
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

  int32_t Calculations = 0;

 private:
  TdxInnerRichEditDocumentServer& FServer;
};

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
  model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
  TdxServerLayoutProvider provider(*server.InnerServer());
  TdxRichEditDocumentLayout layout(&provider);

  // Manual: the server keeps no layout of its own, so there is nothing to count and nothing
  // is formatted for the asking.
  EXPECT_EQ(layout.GetPageCount(), 0);
  EXPECT_EQ(provider.Calculations, 0);
  EXPECT_EQ(layout.GetPage(0), nullptr);

  server.InnerServer()->SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  EXPECT_EQ(layout.GetPageCount(), 50);
  const int32_t calculations = provider.Calculations;
  // Once the whole document is formatted the count is read, not calculated again.
  EXPECT_EQ(layout.GetPageCount(), 50);
  EXPECT_EQ(provider.Calculations, calculations);

  for (int32_t index : {0, 49}) {
    SCOPED_TRACE(index);
    TdxRichEditLayoutPage* page = layout.GetPage(index);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Index(), index);
    EXPECT_NE(TdxRichEditDocumentLayout::GetText(*page).find(u"Page " + platform::IntToStr(index + 1)),
              String::npos);
  }
  EXPECT_EQ(layout.GetPage(50), nullptr);
}
