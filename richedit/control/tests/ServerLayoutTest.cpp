#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "richedit/control/DocumentServerLayoutService.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/control/tests/FixedWidthPrinter.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentLayoutService.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/ViewLayoutOptions.h"

namespace {

// A window-less server whose own layout is measured by the fixed-width measurer on small pages
// without margins.
class TdxServerLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    RegisterScreenMeasurementFactories();
  }

  void SetUp() override {
    Model().SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    Model().SetFontCache(Fonts);
    TdxSection* section = Model().GetSection(0);
    section->Page()->SetWidth(1000);
    section->Page()->SetHeight(1000);
    section->Margins()->SetLeft(0);
    section->Margins()->SetTop(0);
    section->Margins()->SetRight(0);
    section->Margins()->SetBottom(0);
    Inner().SetLayoutMeasurerProviderFactory([this](TdxDocumentModel& AModel) {
      return std::make_shared<TdxExplicitBoxMeasurerProvider>(
          std::make_unique<TdxFixedWidthBoxMeasurer>(&AModel, Fonts->Fixed().CharWidth));
    });
    Inner().PageFormatted.Subscribe([this](const TdxPageFormattedEventArgs&) { ++PagesFormatted; });
    Inner().DocumentFormatted.Subscribe([this] { ++DocumentsFormatted; });
    Inner().DocumentLayoutInvalidated.Subscribe(
        [this](const TdxPageFormattedEventArgs& AArgs) { Invalidated.push_back(AArgs.PageIndex()); });
  }

  TdxInnerRichEditDocumentServer& Inner() { return *Server.InnerServer(); }
  TdxDocumentModel& Model() { return *Server.DocumentModel(); }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }

  // The server's complete layout against one made from scratch, with the worker held meanwhile;
  // answers the server's layout.
  std::string ExpectLayoutEqualsAFreshOne() {
    TdxDocumentLayout* layout = Inner().CalculatePrintDocumentLayout();
    EXPECT_NE(layout, nullptr);
    if (layout == nullptr) return {};
    TdxBackgroundFormatter& formatter = *Inner().BackgroundFormatter();
    formatter.BeginDocumentUpdate();
    const std::string incremental = DumpLayout(*layout);
    TdxFixedWidthBoxMeasurer measurer(&Model(), Fonts->Fixed().CharWidth);
    const std::unique_ptr<TdxFormattingRun> fresh = FormatFresh(Model(), Main(), &measurer);
    const std::string expected = DumpLayout(fresh->Layout);
    formatter.EndDocumentUpdate();
    EXPECT_EQ(incremental, expected);
    return incremental;
  }

  std::shared_ptr<TdxFixedFontCache> Fonts = std::make_shared<TdxFixedFontCache>();
  TdxInternalRichEditDocumentServer Server;
  std::atomic<int32_t> PagesFormatted{0};
  std::atomic<int32_t> DocumentsFormatted{0};
  std::vector<int32_t> Invalidated;
};

TEST_F(TdxServerLayoutTest, ManualModeHasNoLayoutUntilAutomaticFormatsEveryPageOnce) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(600, 10));
  EXPECT_EQ(Inner().LayoutCalculationMode(), TdxCalculationModeType::Manual);
  EXPECT_EQ(Inner().ModelDocumentLayout(), nullptr);
  EXPECT_THROW_MESSAGE(Inner().CalculatePrintDocumentLayout(), platform::NotImplementedException,
                       u"Not implemented");

  Inner().SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  TdxDocumentLayout* layout = Inner().CalculatePrintDocumentLayout();
  ASSERT_NE(layout, nullptr);
  const int32_t pages = layout->Pages().Count();
  EXPECT_GT(pages, 10);
  EXPECT_EQ(PagesFormatted.load(), pages);
  EXPECT_EQ(DocumentsFormatted.load(), 1);
  // Asking again without an edit formats nothing more.
  EXPECT_EQ(Inner().CalculatePrintDocumentLayout(), layout);
  EXPECT_EQ(PagesFormatted.load(), pages);
  EXPECT_EQ(DocumentsFormatted.load(), 1);
  ExpectLayoutEqualsAFreshOne();

  Inner().SetLayoutCalculationMode(TdxCalculationModeType::Manual);
  EXPECT_EQ(Inner().BackgroundFormatter(), nullptr);
  EXPECT_THROW(Inner().CalculatePrintDocumentLayout(), platform::NotImplementedException);
}

TEST_F(TdxServerLayoutTest, TablesFollowThePrintLayoutRulesAndPrintAsTheServerLaysThemOut) {
  // A text area of 600 twips between margins of 200, and a table of two rows of two cells.
  TdxSection* section = Model().GetSection(0);
  section->Margins()->SetLeft(200);
  section->Margins()->SetRight(200);
  Main().InsertPlainText(0, u"before\rafter");
  Main().InsertTable(Main().Paragraphs()->GetItem(1)->LogPosition(), 2, 2, 250);
  Inner().SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  TdxPrintLayoutViewLayoutOptions& rules = TdxRichEditLayoutOptions::Of(Model()).PrintLayoutView();
  EXPECT_FALSE(rules.MatchHorizontalTableIndentsToTextEdge());
  EXPECT_FALSE(rules.AllowTablesToExtendIntoMargins());
  struct TCase {
    bool Match;
    bool Allow;
  };
  std::set<std::string> layouts;
  for (const TCase& c : {TCase{false, false}, TCase{true, false}, TCase{true, true}, TCase{false, true}}) {
    SCOPED_TRACE(std::to_string(c.Match) + std::to_string(c.Allow));
    Invalidated.clear();
    rules.SetMatchHorizontalTableIndentsToTextEdge(c.Match);
    rules.SetAllowTablesToExtendIntoMargins(c.Allow);
    // A change of the rules lays the server's layout out again, equal to a fresh one by them.
    if (!layouts.empty()) {
      EXPECT_FALSE(Invalidated.empty());
    }
    const std::string laidOut = ExpectLayoutEqualsAFreshOne();
    layouts.insert(laidOut);
    // The printer's copy keeps the rules: what prints is what the server laid out.
    TdxFixedWidthRichEditPrinter printer(&Model(), Fonts);
    printer.Initialize();
    ASSERT_NE(printer.Layout(), nullptr);
    EXPECT_EQ(DumpLayout(*printer.Layout()->Layout), laidOut);
    printer.Finalize();
  }
  // Lining the cells' text up with the text edge moves the table; this table fits, so reaching
  // into the margins changes nothing.
  EXPECT_EQ(layouts.size(), 2u);
  // Another view's rules leave the server's print layout alone.
  Invalidated.clear();
  TdxRichEditLayoutOptions::Of(Model()).DraftView().SetMatchHorizontalTableIndentsToTextEdge(true);
  TdxRichEditLayoutOptions::Of(Model()).SimpleView().SetAllowTablesToExtendIntoMargins(false);
  EXPECT_TRUE(Invalidated.empty());
}

TEST_F(TdxServerLayoutTest, AnotherLayoutUnitLaysTheDocumentOutAnewInThatUnit) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(200, 10));
  Inner().SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  ASSERT_EQ(Inner().CalculatePrintDocumentLayout()->Pages()[0]->Bounds().Width(), 1000);
  Invalidated.clear();

  Inner().SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  EXPECT_EQ(Inner().LayoutUnit(), TdxDocumentLayoutUnit::Document);
  EXPECT_EQ(Model().LayoutUnit(), TdxDocumentLayoutUnit::Document);
  EXPECT_EQ(Invalidated, std::vector<int32_t>{0});
  TdxDocumentLayout* layout = Inner().CalculatePrintDocumentLayout();
  ASSERT_NE(layout, nullptr);
  // 1000 twips are 208 documents (300 to the inch).
  EXPECT_EQ(layout->Pages()[0]->Bounds().Width(), 208);
  ExpectLayoutEqualsAFreshOne();
  // An edit after the switch goes on in the new unit.
  Main().InsertText(Main().Paragraphs()->GetItem(100)->LogPosition(), u"more words here ");
  ExpectLayoutEqualsAFreshOne();

  // The same unit again changes nothing.
  Invalidated.clear();
  Inner().SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  EXPECT_TRUE(Invalidated.empty());
  EXPECT_EQ(Inner().CalculatePrintDocumentLayout(), layout);
}

// The index of the page of ALayout that holds the start of paragraph AParagraph.
int32_t PageOfParagraph(TdxDocumentLayout& ALayout, TdxPieceTable& ATable, int32_t AParagraph) {
  const int32_t position = ATable.Paragraphs()->GetItem(AParagraph)->LogPosition();
  for (int32_t i = 0; i < ALayout.Pages().Count(); ++i)
    if (ALayout.Pages()[i]->GetLastPosition(&ATable).LogPosition() >= position) return i;
  return -1;
}

TEST_F(TdxServerLayoutTest, AnEditInvalidatesTheLayoutFromItsPage) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(500, 10));
  // Manual: whoever holds a layout learns it is out of date, from the start.
  Main().InsertText(0, u"x");
  ASSERT_FALSE(Invalidated.empty());
  EXPECT_EQ(Invalidated, std::vector<int32_t>(Invalidated.size(), 0));

  Inner().SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  TdxDocumentLayout& layout = *Inner().CalculatePrintDocumentLayout();
  ASSERT_GT(layout.Pages().Count(), 4);
  for (int32_t paragraph : {0, 175, 499}) {
    SCOPED_TRACE(paragraph);
    const int32_t page = PageOfParagraph(layout, Main(), paragraph);
    ASSERT_GE(page, 0);
    Invalidated.clear();
    const int32_t documentsBefore = DocumentsFormatted.load();
    Main().InsertText(Main().Paragraphs()->GetItem(paragraph)->LogPosition() + 2, u"yy");
    ASSERT_FALSE(Invalidated.empty());
    // The page of the change, or the one before when the change may pull text back onto it.
    EXPECT_LE(Invalidated.front(), page);
    EXPECT_GE(Invalidated.front(), std::max(0, page - 1));
    ExpectLayoutEqualsAFreshOne();
    EXPECT_EQ(DocumentsFormatted.load(), documentsBefore + 1);
  }
}

TEST_F(TdxServerLayoutTest, LoadingADocumentLaysTheNewContentOut) {
  AddDocumentFormatServices(Model());
  Inner().SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  Main().InsertPlainText(0, RepeatedWordParagraphs(300, 10));
  ASSERT_GT(Inner().CalculatePrintDocumentLayout()->Pages().Count(), 2);
  String text;
  for (int32_t i = 0; i < 120; ++i) text += u"loaded text line\r\n";
  const std::string utf8 = platform::ToUtf8(text);
  platform::MemoryStream stream(std::vector<uint8_t>(utf8.begin(), utf8.end()));
  Invalidated.clear();
  Inner().LoadDocument(stream, TdxRichEditDocumentFormat::PlainText);
  EXPECT_EQ(Invalidated.front(), 0);
  // The load put its own page settings in: compare with a fresh layout, not a fixed count.
  ExpectLayoutEqualsAFreshOne();
}

// Edits at random while the worker formats; now and then the layout is taken whole and compared
// with a fresh one. Run under ThreadSanitizer too (OFFICE_TSAN).
TEST_F(TdxServerLayoutTest, RandomEditsWhileTheWorkerFormatsEndInTheFreshLayout) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(400, 10));
  Inner().SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  std::mt19937 random(66);
  const auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
  };
  for (int32_t step = 0; step < 60; ++step) {
    const int32_t end = Main().DocumentEndLogPosition();
    const int32_t at = pick(0, end);
    SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(at));
    switch (pick(0, 3)) {
      case 0:
        Main().InsertText(at, String(static_cast<size_t>(pick(1, 150)), u'q'));
        break;
      case 1:
        Main().InsertParagraph(at);
        break;
      case 2:
        if (at < end) Main().DeleteContent(at, std::min(pick(1, 300), end - at), false);
        break;
      default:
        Main().InsertText(at, u"some words ");
        break;
    }
    if (step % 10 == 9) ExpectLayoutEqualsAFreshOne();
    if (HasFatalFailure()) return;
  }
  ExpectLayoutEqualsAFreshOne();
}

TdxDocumentServerLayoutService* LayoutServiceOf(TdxDocumentModel& AModel) {
  return dynamic_cast<TdxDocumentServerLayoutService*>(AModel.GetService<IdxDocumentLayoutService>().get());
}

TEST_F(TdxServerLayoutTest, TheLayoutServiceFormatsOnceUntilAnEditResetsTheLayout) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(300, 10));
  TdxDocumentServerLayoutService* service = LayoutServiceOf(Model());
  ASSERT_NE(service, nullptr);
  EXPECT_FALSE(service->HasLayout());
  TdxDocumentLayout* layout = service->CalculateDocumentLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_GT(layout->Pages().Count(), 1);
  EXPECT_EQ(service->CalculateDocumentLayout(), layout);
  EXPECT_EQ(service->FormattedCount(), 1);
  // An update without layout changes keeps it.
  Model().BeginUpdate();
  Model().EndUpdate();
  EXPECT_EQ(service->CalculateDocumentLayout(), layout);
  EXPECT_EQ(service->FormattedCount(), 1);
  // Any edit that resets layout makes the next request format again.
  Main().InsertText(5, u"more ");
  service->CalculateDocumentLayout();
  EXPECT_EQ(service->FormattedCount(), 2);
  // So does an edit of the update under way: the text's extent changed.
  Model().BeginUpdate();
  Main().InsertText(5, u"inside ");
  ASSERT_NE(service->CalculateDocumentLayout(), nullptr);
  EXPECT_EQ(service->FormattedCount(), 3);
  Model().EndUpdate();
  service->ResetLayout();
  EXPECT_FALSE(service->HasLayout());
  ASSERT_NE(service->CalculateDocumentLayout(), nullptr);
  EXPECT_EQ(service->FormattedCount(), 4);
}

TEST_F(TdxServerLayoutTest, FieldsTakeTheirPageNumbersFromTheLayoutService) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(300, 10));
  const std::shared_ptr<IdxPageNumberService> pages = Model().GetService<IdxPageNumberService>();
  ASSERT_NE(pages, nullptr);
  TdxDocumentLayout& layout = *LayoutServiceOf(Model())->CalculateDocumentLayout();
  ASSERT_GT(layout.Pages().Count(), 2);
  EXPECT_EQ(pages->GetPageCount(), layout.Pages().Count());
  for (int32_t paragraph : {0, 150, 299}) {
    SCOPED_TRACE(paragraph);
    const int32_t page = PageOfParagraph(layout, Main(), paragraph);
    ASSERT_GE(page, 0);
    EXPECT_EQ(pages->GetPageOrdinal(Main(), Main().Paragraphs()->GetItem(paragraph)->LogPosition()),
              layout.Pages()[page]->PageOrdinal());
  }
  EXPECT_EQ(LayoutServiceOf(Model())->FormattedCount(), 1);  // the questions shared one layout
}

// A load empties the document first: the layout kept for the text before it goes, even when the
// new text has the same runs and length (the same file opened again), so that the fields updated
// by the load ask pages of the new text, not pages that point at the old headers.
TEST_F(TdxServerLayoutTest, ALoadDropsTheLayoutKeptForTheTextBeforeIt) {
  const String rtf =
      u"{\\rtf1{\\header\\pard head {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
      u"\\pard one {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
  InitializeRtfFormat();
  Inner().SetRtfText(rtf);
  TdxDocumentServerLayoutService* service = LayoutServiceOf(Model());
  ASSERT_NE(service, nullptr);
  ASSERT_NE(service->CalculateDocumentLayout(), nullptr);
  const int32_t formatted = service->FormattedCount();
  Inner().SetRtfText(rtf);
  ASSERT_NE(service->CalculateDocumentLayout(), nullptr);
  EXPECT_GT(service->FormattedCount(), formatted) << "the layout of the text before the load was kept";
}

TEST_F(TdxServerLayoutTest, ACopyGetsALayoutServiceOfItsOwnUntilItIsRemoved) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(20, 10));
  TdxDocumentServerLayoutService* source = LayoutServiceOf(Model());
  ASSERT_NE(source, nullptr);
  TdxDocumentModel copy;
  copy.MainPieceTable()->InsertPlainText(0, RepeatedWordParagraphs(200, 10));
  const std::shared_ptr<IdxDocumentLayoutService> made = source->CreateService(copy);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made.get(), source);
  EXPECT_EQ(copy.GetService<IdxDocumentLayoutService>(), made);
  ASSERT_NE(copy.GetService<IdxPageNumberService>(), nullptr);
  TdxDocumentLayout* copyLayout = made->CalculateDocumentLayout();
  ASSERT_NE(copyLayout, nullptr);
  EXPECT_EQ(copyLayout->DocumentModel(), &copy);
  EXPECT_FALSE(source->HasLayout());  // the source laid out nothing
  source->RemoveService(copy);
  EXPECT_EQ(copy.GetService<IdxDocumentLayoutService>(), nullptr);
  EXPECT_EQ(copy.GetService<IdxPageNumberService>(), nullptr);
  // The copy's updates go on without its server.
  copy.MainPieceTable()->InsertText(0, u"after");
  EXPECT_EQ(copy.MainPieceTable()->GetPlainText(0, 5), u"after");
}

// The layout service measures the paragraphs the worker lays out too: asked for at random while
// the worker formats and edits go on, it leaves the worker's layout as a fresh one.
TEST_F(TdxServerLayoutTest, TheLayoutServiceAskedWhileTheWorkerFormatsLeavesItsLayoutWhole) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(300, 10));
  Inner().SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  TdxDocumentServerLayoutService* service = LayoutServiceOf(Model());
  ASSERT_NE(service, nullptr);
  std::mt19937 random(6601);
  const auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
  };
  for (int32_t step = 0; step < 30; ++step) {
    const int32_t end = Main().DocumentEndLogPosition();
    const int32_t at = pick(0, end);
    SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(at));
    if (pick(0, 1) == 0)
      Main().InsertText(at, u"some words ");
    else if (at < end)
      Main().DeleteContent(at, std::min(pick(1, 200), end - at), false);
    ASSERT_NE(service->CalculateDocumentLayout(), nullptr);
    if (step % 10 == 9) ExpectLayoutEqualsAFreshOne();
    if (HasFatalFailure()) return;
  }
  ExpectLayoutEqualsAFreshOne();
}

}  // namespace
