/*
 * Tests what happens when an editor control replaces its document by loading another: on success
 * the model, layout, view, services and events all move to the new document, on failure the old
 * ones stay untouched. The fixture joins a control to doubles of its window, owner and view, and
 * every access to the model goes through the control, because a load puts another model in its
 * place. Formatting runs on its own thread, so pages are read inside a formatter update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/RichEditAutoCorrectService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/DocxLoadSupport.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/PageBreakDocx.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditDocumentLayout.h"
#include "richedit/view/RichEditLayoutElements.h"
#include "richedit/view/RichEditView.h"

namespace {

using F = TdxRichEditDocumentFormat;

// The visual control as the views see it: the document is the one the inner control holds now.
class TdxFollowingControlDouble : public TdxRichEditControlDouble {
 public:
  // Asks the control on every call: a pointer kept here would still lead to the old document after
  // a load. Null until SetUp sets Control.
  TdxDocumentModel* DocumentModel() const override { return Control ? Control->DocumentModel() : nullptr; }
  TdxInnerRichEditControl* Control = nullptr;  // not owned
};

// An editor control that owns its document and shows it in a print layout view, measured by the
// fixed-width measurer on the formatting thread.
class TdxDocumentReplacementTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeControlTestFormats(); }
  void SetUp() override {
    Fonts = std::make_shared<TdxFixedFontCache>(TdxFixedFontMetrics{});
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner);
    Window.Control = Control.get();
    Window.Inner = Control.get();
    // The width comes from the same font cache the model gets below, so the control and the
    // document measure with the same metrics.
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    // Layout unit, font cache and format services are set between BeginInitialize and
    // EndInitialize, so they are in place when initialisation ends.
    Model().SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    Model().SetFontCache(Fonts);
    AddDocumentFormatServices(Model());
    Control->EndInitialize();
    View.SetBounds(TRect{0, 0, 400, 300});
    Control->SetActiveView(&View);
  }
  // The control holds pointers to the window, owner and view, so it is destroyed while they still
  // exist.
  void TearDown() override { Control.reset(); }

  // Looked up each time, as is Main() below. A reference from before a successful load must not be
  // used after it.
  TdxDocumentModel& Model() { return *Control->DocumentModel(); }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  String Text() { return DocumentText(Model()); }
  // A failed ASSERT returns from this helper, not from the calling test. The macro also needs a
  // void function, which is why the check has a wrapper.
  void CountDocxReads() { ASSERT_TRUE(CountDocxMainPartReads(Model())); }
  // The page's text as the layout API gives it.
  String PageText(TdxPage* APage) {
    TdxRichEditLayoutPage page(APage, &Model());
    return TdxRichEditDocumentLayout::GetText(page);
  }

  TdxFollowingControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxPrintLayoutViewDouble View{&Window};
  std::shared_ptr<TdxFixedFontCache> Fonts;
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

}  // namespace

TEST_F(TdxDocumentReplacementTest, OpeningADocxReadsItsMainPartOnce) {
  CountDocxReads();
  // The bytes are kept apart from the stream because the test loads them twice, each time from a
  // new stream at its start.
  const std::vector<uint8_t> docx = PageBreakDocx(3);
  platform::MemoryStream in(docx);
  Control->LoadDocument(in, F::OpenXml);
  EXPECT_EQ(DocxMainPartReads(), 1);
  EXPECT_NE(Text().find(u"Page 3"), String::npos);

  // The loaded document kept the control's readers. A load into the open document in place, past
  // the control, still reads a trial first: that is what the counter sees when a part is read twice.
  DocxMainPartReads() = 0;
  platform::MemoryStream again(docx);
  ASSERT_TRUE(LoadDocument(Model(), again, F::OpenXml));
  EXPECT_EQ(DocxMainPartReads(), 2);
}

TEST_F(TdxDocumentReplacementTest, AFailedLoadLeavesTheDocumentItsUndoSelectionModifiedFlagAndLayout) {
  for (const auto& [name, bytes] : BrokenDocxFiles()) {
    SCOPED_TRACE(name);
    // Each broken file starts from a new document, so text and undo steps of the previous round
    // cannot make this one pass.
    Control->CreateNewDocument();
    Main().InsertText(0, u"first words");
    // Keeps the next insertion from merging with this one into a single undo step. "first words"
    // has 11 characters, so the second text goes in at its end, and one Undo at the bottom removes
    // just " and more".
    Model().ResetMerging();
    Main().InsertText(11, u" and more");
    Model().Selection()->SetStart(3);
    Model().Selection()->SetEnd(8);
    ASSERT_TRUE(Control->Modified());
    // Addresses and the generation number are kept because an equal but rebuilt document or layout
    // would also be wrong here.
    TdxDocumentModel* document = &Model();
    TdxDocumentLayout* layout = Control->DocumentLayout();
    const uint64_t generation = Control->LayoutGeneration();
    int32_t loaded = 0;
    int32_t invalidated = 0;
    int32_t replaced = 0;
    const auto loadedToken = Control->DocumentLoaded.Subscribe([&] { ++loaded; });
    const auto replacedToken = Control->DocumentModelReplaced.Subscribe([&] { ++replaced; });
    const auto invalidatedToken = Control->DocumentLayoutInvalidated.Subscribe(
        [&](const TdxPageFormattedEventArgs&) { ++invalidated; });

    platform::MemoryStream in(bytes);
    EXPECT_ANY_THROW(Control->LoadDocument(in, F::OpenXml));

    // The handlers capture counters local to this round, so they are removed before the round ends
    // and the next CreateNewDocument can raise events.
    Control->DocumentLoaded.Unsubscribe(loadedToken);
    Control->DocumentModelReplaced.Unsubscribe(replacedToken);
    Control->DocumentLayoutInvalidated.Unsubscribe(invalidatedToken);
    EXPECT_EQ(&Model(), document);
    EXPECT_EQ(Text(), u"first words and more");
    EXPECT_EQ(Model().Selection()->Start(), 3);
    EXPECT_EQ(Model().Selection()->End(), 8);
    EXPECT_TRUE(Control->Modified());
    EXPECT_EQ(Control->DocumentLayout(), layout);
    EXPECT_EQ(Control->LayoutGeneration(), generation);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(invalidated, 0);
    EXPECT_EQ(replaced, 0);
    // The undo history is the one the edits made.
    ASSERT_TRUE(Model().History()->CanUndo());
    Model().Undo();
    EXPECT_EQ(Text(), u"first words");
  }
}

TEST_F(TdxDocumentReplacementTest, ALoadedDocxIsLaidOutAndShownByTheViews) {
  // The old document needs more than three pages, so that the count of 3 expected after the load
  // cannot be the old one's.
  Main().InsertPlainText(0, RepeatedWordParagraphs(300, 10));
  // The reference is used across the load: this object stays and turns to the new model, as the
  // check of Document() below shows.
  TdxRichEditDocumentLayout& layout = *Control->RichEditDocumentLayout();
  ASSERT_GT(layout.GetPageCount(), 3);
  std::vector<int32_t> invalidated;
  const auto token = layout.DocumentLayoutInvalidated.Subscribe(
      [&](const TdxPageFormattedEventArgs& E) { invalidated.push_back(E.PageIndex()); });
  int32_t loaded = 0;
  Control->DocumentLoaded.Subscribe([&] { ++loaded; });
  // Raised once the control shows the new document, while the old one still exists.
  int32_t replaced = 0;
  Control->DocumentModelReplaced.Subscribe([&] {
    ++replaced;
    EXPECT_NE(Text().find(u"Page 1"), String::npos);
  });
  const uint64_t generation = Control->LayoutGeneration();

  platform::MemoryStream in(PageBreakDocx(3));
  Control->LoadDocument(in, F::OpenXml);
  layout.DocumentLayoutInvalidated.Unsubscribe(token);

  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(replaced, 1);
  EXPECT_FALSE(Control->Modified());
  EXPECT_FALSE(Model().History()->CanUndo());
  EXPECT_GT(Control->LayoutGeneration(), generation);
  ASSERT_FALSE(invalidated.empty());
  // The first notice names page 0, so a listener drops the layout from its very beginning.
  EXPECT_EQ(invalidated.front(), 0);
  EXPECT_EQ(layout.Document(), &Model());
  EXPECT_EQ(layout.GetPageCount(), 3);
  // The editor's services serve the new document.
  ASSERT_NE(Control->AutoCorrectService(), nullptr);
  EXPECT_EQ(Model().GetService<IdxAutoCorrectService>().get(), Control->AutoCorrectService());

  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  formatter.BeginDocumentRendering();
  formatter.EndDocumentRendering();
  // The formatter has its own thread; the update keeps it out while pages and view are read. A
  // failed ASSERT leaves just the lambda, and TryFinally then still ends the update.
  formatter.BeginDocumentUpdate();
  platform::TryFinally(
      [&] {
        const TdxPageCollection& pages = Control->DocumentLayout()->Pages();
        ASSERT_EQ(pages.Count(), 3);
        for (int32_t i = 0; i < 3; ++i)
          EXPECT_NE(PageText(layout.GetPage(i)->ModelPage()).find(u"Page " + platform::IntToStr(i + 1)),
                    String::npos)
              << i;
        // The view shows pages of the new layout, the first one first.
        const TdxRichEditViewPageViewInfoCollection& infos = View.PageViewInfos();
        ASSERT_GT(infos.Count(), 0);
        EXPECT_EQ(infos.Items(0)->Page(), pages[0]);
        for (int32_t i = 0; i < infos.Count(); ++i) {
          // Pages are compared by address, so a view entry left over from the old layout is not
          // found.
          bool found = false;
          for (int32_t k = 0; k < pages.Count(); ++k) found = found || pages[k] == infos.Items(i)->Page();
          EXPECT_TRUE(found) << "page view info " << i;
        }
        ASSERT_NE(View.CaretPosition(), nullptr);
        EXPECT_EQ(View.CaretPosition()->DocumentModel(), &Model());
      },
      [&] { formatter.EndDocumentUpdate(); });

  // The new document is edited, undone and laid out as any other.
  Main().InsertText(0, u"typed ");
  EXPECT_TRUE(Control->Modified());
  EXPECT_EQ(layout.GetPageCount(), 3);
  formatter.BeginDocumentUpdate();
  // Position 0 means the page begins with the typed text, so the first page was laid out again
  // after the edit.
  platform::TryFinally([&] { EXPECT_EQ(PageText(layout.GetPage(0)->ModelPage()).find(u"typed Page 1"), 0u); },
                       [&] { formatter.EndDocumentUpdate(); });
  Model().Undo();
  EXPECT_EQ(Text().find(u"Page 1"), 0u);
}
