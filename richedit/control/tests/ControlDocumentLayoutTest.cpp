#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/PageBreakDocx.h"
#include "richedit/view/RichEditDocumentLayout.h"
#include "richedit/view/RichEditLayoutElements.h"
#include "richedit/view/RichEditView.h"

namespace {

using F = TdxRichEditDocumentFormat;

// The layout API of a control that shows its document in a print layout view, laid out by the
// control's background formatter with the fixed-width measurer.
class TdxControlDocumentLayoutTest : public TdxTwipLayoutFixture {
 protected:
  static void SetUpTestSuite() { InitializeControlTestFormats(); }
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
    AddDocumentFormatServices(Model);
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    Control->EndInitialize();
    View.SetBounds(TRect{0, 0, 400, 300});
    Control->SetActiveView(&View);
  }
  void TearDown() override { Control.reset(); }

  // The text of every page of the layout API, against the pages of a layout made from scratch.
  // The worker is held while both are read: it may still be finishing pages off.
  void ExpectPagesEqualAFreshLayout() {
    TdxRichEditDocumentLayout& layout = *Control->RichEditDocumentLayout();
    const int32_t count = layout.GetPageCount();
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.BeginDocumentUpdate();
    platform::TryFinally(
        [&] {
          std::vector<std::string> live;
          for (int32_t i = 0; i < count; ++i) {
            TdxRichEditLayoutPage* page = layout.GetPage(i);
            ASSERT_NE(page, nullptr) << i;
            EXPECT_EQ(page->Index(), i);
            live.push_back(platform::ToUtf8(TdxRichEditDocumentLayout::GetText(*page)));
          }
          const std::unique_ptr<TdxFormattingRun> fresh = FormatFresh();
          std::vector<std::string> expected;
          for (int32_t i = 0; i < fresh->Layout.Pages().Count(); ++i) {
            TdxRichEditLayoutPage page(fresh->Layout.Pages()[i], &Model);
            expected.push_back(platform::ToUtf8(TdxRichEditDocumentLayout::GetText(page)));
          }
          EXPECT_EQ(live, expected);
        },
        [&] { formatter.EndDocumentUpdate(); });
  }

  TdxRichEditControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxPrintLayoutViewDouble View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

}  // namespace

TEST_F(TdxControlDocumentLayoutTest, ThePageCountOfALoadedFiftyPageDocxIsFiftyOnTheUiThread) {
  platform::MemoryStream in(PageBreakDocx(50));
  Control->LoadDocument(in, F::OpenXml);
  TdxRichEditDocumentLayout* layout = Control->RichEditDocumentLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout, Control->RichEditDocumentLayout());  // one for the control's life
  EXPECT_EQ(layout->Provider()->GetLayoutCalculationMode(), TdxCalculationModeType::Automatic);
  EXPECT_EQ(layout->Document(), &Model);
  // The rest of the document is laid out on this thread: the worker's notification need not come.
  EXPECT_EQ(layout->GetPageCount(), 50);
  EXPECT_TRUE(layout->IsDocumentFormattingCompleted());
  EXPECT_EQ(layout->GetFormattedPageCount(), 50);

  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  formatter.BeginDocumentUpdate();
  platform::TryFinally(
      [&] {
        for (int32_t index : {0, 24, 49}) {
          SCOPED_TRACE(index);
          TdxRichEditLayoutPage* page = layout->GetPage(index);
          ASSERT_NE(page, nullptr);
          EXPECT_EQ(page->ModelPage(), Control->DocumentLayout()->Pages()[index]);
          EXPECT_NE(TdxRichEditDocumentLayout::GetText(*page).find(u"Page " + platform::IntToStr(index + 1)),
                    String::npos);
        }
        for (int32_t outside : {-1, 50}) EXPECT_EQ(layout->GetPage(outside), nullptr) << outside;
      },
      [&] { formatter.EndDocumentUpdate(); });
}

TEST_F(TdxControlDocumentLayoutTest, AnEditLetsGoOfThePagesFromItsOwnOnAndKeepsTheOnesBefore) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(500, 10));
  PlainParagraphs();
  TdxRichEditDocumentLayout& layout = *Control->RichEditDocumentLayout();
  ASSERT_GT(layout.GetPageCount(), 5);
  std::vector<int32_t> invalidated;
  const auto token = layout.DocumentLayoutInvalidated.Subscribe(
      [&](const TdxPageFormattedEventArgs& E) { invalidated.push_back(E.PageIndex()); });

  // A paragraph in the middle of page 3 (neither its first nor its last).
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  std::vector<TdxRichEditLayoutPage*> before;
  int32_t paragraph = -1;
  formatter.BeginDocumentUpdate();
  platform::TryFinally(
      [&] {
        for (int32_t i = 0; i < 3; ++i) before.push_back(layout.GetPage(i));
        TdxPage* third = Control->DocumentLayout()->Pages()[3];
        const int32_t first = third->GetFirstPosition(&Main()).ParagraphIndex();
        const int32_t last = third->GetLastPosition(&Main()).ParagraphIndex();
        ASSERT_GE(last - first, 2);
        paragraph = first + 1;
        layout.GetPage(5);
      },
      [&] { formatter.EndDocumentUpdate(); });
  ASSERT_GE(paragraph, 0);

  Main().InsertText(Main().Paragraphs()->GetItem(paragraph)->LogPosition(), u"marked ");
  // Each update of the edit that touched the layout names the edited page.
  ASSERT_FALSE(invalidated.empty());
  for (int32_t index : invalidated) EXPECT_EQ(index, 3);
  EXPECT_FALSE(layout.IsDocumentFormattingCompleted());
  layout.GetPageCount();
  formatter.BeginDocumentUpdate();
  platform::TryFinally(
      [&] {
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(layout.GetPage(i), before[i]) << i;
        EXPECT_NE(TdxRichEditDocumentLayout::GetText(*layout.GetPage(3)).find(u"marked"), String::npos);
      },
      [&] { formatter.EndDocumentUpdate(); });

  // A document loaded in its place is laid out anew: every page element goes.
  invalidated.clear();
  platform::MemoryStream in(PageBreakDocx(3));
  Control->LoadDocument(in, F::OpenXml);
  ASSERT_FALSE(invalidated.empty());
  EXPECT_EQ(invalidated.front(), 0);
  EXPECT_EQ(layout.GetPageCount(), 3);
  layout.DocumentLayoutInvalidated.Unsubscribe(token);
}

// Edits anywhere, each followed by a comparison of the pages the layout API hands out with a
// layout made from scratch.
TEST_F(TdxControlDocumentLayoutTest, PagesAfterRandomEditsEqualAFreshLayout) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(60, 10));
  PlainParagraphs();
  ExpectPagesEqualAFreshLayout();
  std::mt19937 random(92);
  for (int32_t step = 0; step < 24; ++step) {
    SCOPED_TRACE(step);
    RandomParagraphEdit(Main(), random, step, u"inserted words go here and more of them ");
    // Now and then pages are read while the rest is still being laid out.
    if (step % 4 == 1) Control->RichEditDocumentLayout()->TryGetPageAsyncSynchronously(0);
    ExpectPagesEqualAFreshLayout();
  }
}
