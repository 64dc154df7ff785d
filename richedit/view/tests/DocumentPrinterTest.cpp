#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Font.h"
#include "platform/printing/PrinterPage.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/RichEditPrinter.h"

namespace {

// Documents in 1/300 inch, measured with the system's fonts, as the print copy is.
class TdxDocumentPrinterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::EnsureGuiApplication(); }
  // The font database goes with the application object; the leak check would count it.
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }
  void SetUp() override {
    Model = std::make_unique<TdxDocumentModel>();
    Model->SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model->MainPieceTable()); }
  // AParagraphs paragraphs of forty words each.
  void Paragraphs(int32_t AParagraphs) {
    String text;
    for (int32_t p = 0; p < AParagraphs; ++p) {
      if (p > 0) text += u'\r';
      for (int32_t w = 0; w < 40; ++w) text += u"printed ";
    }
    Main().InsertPlainText(0, text);
  }

  std::unique_ptr<TdxDocumentModel> Model;
};

// Counts the runs it brackets, and can refuse to make a measurer.
class TCountingPrinter : public TdxBrickDocumentPrinter {
 public:
  using TdxBrickDocumentPrinter::TdxBrickDocumentPrinter;
  int32_t Begun = 0;
  int32_t Ended = 0;
  bool Refuse = false;

 protected:
  class TController : public TdxPlatformDocumentPrinterController {
   public:
    explicit TController(TCountingPrinter& AOwner) : FOwner(AOwner) {}
    std::shared_ptr<TdxMeasuringGraphics> BeginFormat(TdxDocumentModel& AModel) override {
      ++FOwner.Begun;
      return TdxPlatformDocumentPrinterController::BeginFormat(AModel);
    }
    void EndFormat() override {
      ++FOwner.Ended;
      TdxPlatformDocumentPrinterController::EndFormat();
    }

   private:
    TCountingPrinter& FOwner;
  };
  std::unique_ptr<TdxDocumentPrinterController> CreateDocumentPrinterController() override {
    return std::make_unique<TController>(*this);
  }
  std::unique_ptr<TdxBoxMeasurer> CreateMeasurer(std::shared_ptr<TdxMeasuringGraphics> AGraphics) override {
    if (Refuse) return nullptr;
    return TdxBrickDocumentPrinter::CreateMeasurer(std::move(AGraphics));
  }
};

}  // namespace

TEST_F(TdxDocumentPrinterTest, FormatLaysOutTheWholeBodyAndHandsTheLayoutOver) {
  Paragraphs(60);
  TCountingPrinter printer(Model.get());
  EXPECT_EQ(printer.Pages(), nullptr);
  EXPECT_EQ(printer.TakeDocumentLayout(), nullptr);  // nothing before a run
  printer.Format();
  EXPECT_EQ(printer.Begun, 1);
  EXPECT_EQ(printer.Ended, 1);
  ASSERT_NE(printer.Pages(), nullptr);
  const int32_t pages = printer.Pages()->Count();
  EXPECT_GT(pages, 2);
  // Letter paper at 300 dpi, the default section.
  EXPECT_EQ((*printer.Pages())[0]->Bounds().Width(), 2550);
  EXPECT_EQ((*printer.Pages())[0]->Bounds().Height(), 3300);
  std::unique_ptr<TdxPrintedDocumentLayout> taken = printer.TakeDocumentLayout();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->Layout->Pages().Count(), pages);
  EXPECT_EQ(printer.DocumentLayout(), nullptr);
  EXPECT_EQ(printer.Pages(), nullptr);
}

// The measuring context of a run ends with the run; the measurer handed over with the layout
// keeps its own share and still measures.
TEST_F(TdxDocumentPrinterTest, TheMeasurerOfATakenLayoutStillMeasuresAfterTheRun) {
  Paragraphs(1);
  std::unique_ptr<TdxPrintedDocumentLayout> taken;
  {
    TdxBrickDocumentPrinter printer(Model.get());
    printer.Format();
    taken = printer.TakeDocumentLayout();
  }
  ASSERT_NE(taken, nullptr);
  TdxBoxMeasurer* measurer = taken->Layout->Measurer();
  ASSERT_NE(measurer, nullptr);
  TdxFontCache& fonts = *Model->FontCache();
  TdxFontInfo& font = fonts.Items(fonts.CalcFontIndex(u"Arial", 24, 0, TdxCharacterFormattingScript::Normal));
  const std::vector<TRect> bounds = measurer->MeasureCharactersBounds(u"WWW", font);
  ASSERT_EQ(bounds.size(), 3u);
  EXPECT_GT(bounds[2].Right, bounds[0].Right);
}

TEST_F(TdxDocumentPrinterTest, AFailedRunEndsItsContextAndLeavesNothingToTake) {
  Paragraphs(1);
  TCountingPrinter printer(Model.get());
  printer.Refuse = true;
  EXPECT_THROW(printer.Format(), EdxRichEditException);
  EXPECT_EQ(printer.Begun, 1);
  EXPECT_EQ(printer.Ended, 1);
  EXPECT_EQ(printer.TakeDocumentLayout(), nullptr);
}

TEST(TdxRichEditControlReportLinkPageInfo, LengthsConvertWithMulDivIntoThousandths) {
  TdxRichEditControlReportLinkPageInfo info;
  info.Width = 2480;
  info.Height = 3508;
  info.Margins = {300, 150, 300, 150};
  info.DPI = 300;
  struct TCase {
    TdxPrinterPageUnits Units;
    TSize Size;
    TRect Margins;
  };
  const TCase cases[] = {
      {TdxPrinterPageUnits::Millimeters, {209973, 297011}, {25400, 12700, 25400, 12700}},
      {TdxPrinterPageUnits::Inches, {8267, 11693}, {1000, 500, 1000, 500}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Units));
    TdxPrinterPage page(c.Units);
    info.ApplyTo(page);
    EXPECT_EQ(page.PageSize(), c.Size);
    EXPECT_EQ(page.Margins(), c.Margins);
    EXPECT_FALSE(page.Landscape());
    // A page without header and footer sets both distances to 0.
    EXPECT_EQ(page.HeaderDistance(), 0);
    EXPECT_EQ(page.FooterDistance(), 0);
    EXPECT_EQ(page.UpdateCount(), 0);  // the bracket is closed
  }
  // Margins the printer cannot reach move inside its printable area.
  TdxPrinterPage page;
  page.SetMinMargins({30000, 0, 0, 20000});
  info.ApplyTo(page);
  EXPECT_EQ(page.Margins(), (TRect{30000, 12700, 25400, 20000}));
}

TEST_F(TdxDocumentPrinterTest, ALandscapeSectionsPageIsGivenInPortraitOrder) {
  Paragraphs(2);
  Model->InsertSection(Main().Paragraphs()->GetItem(1)->LogPosition());
  ASSERT_EQ(Model->Sections()->Count(), 2);
  TdxSectionPage* second = Model->Sections()->Items(1)->Page();
  second->SetLandscape(true);
  second->SetWidth(15840);
  second->SetHeight(12240);
  TdxBrickDocumentPrinter printer(Model.get());
  printer.Format();
  ASSERT_EQ(printer.Pages()->Count(), 2);
  const TdxRichEditControlReportLinkPageInfo first =
      TdxRichEditControlReportLinkPageInfo::Create(*(*printer.Pages())[0], 300);
  const TdxRichEditControlReportLinkPageInfo landscape =
      TdxRichEditControlReportLinkPageInfo::Create(*(*printer.Pages())[1], 300);
  EXPECT_FALSE(first.Landscape);
  EXPECT_EQ(first.Width, 2550);
  EXPECT_EQ(first.Height, 3300);
  EXPECT_TRUE(landscape.Landscape);
  EXPECT_EQ(landscape.Width, 2550);
  EXPECT_EQ(landscape.Height, 3300);
  EXPECT_EQ((*printer.Pages())[1]->Bounds().Width(), 3300);
  EXPECT_EQ(first.Margins.Left, (*printer.Pages())[0]->ClientBounds().Left);
}

// The printed copy does not change while it is laid out: a header without fields is laid out once
// and shown by every page (a header ten times its page's height was laid out again for each of
// thousands of pages); a field may differ from page to page, so a header with one is each page's.
TEST_F(TdxDocumentPrinterTest, AHeaderWithoutFieldsIsLaidOutOnceForItsPages) {
  Paragraphs(60);
  auto* section = static_cast<TdxSection*>(Model->Sections()->GetItem(0));
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto& header = *static_cast<TdxPieceTable*>(
      section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  header.InsertPlainText(0, u"Head of every page");
  for (const bool withField : {false, true}) {
    SCOPED_TRACE(withField ? "a field in the header" : "plain text");
    if (withField) header.CreateFieldWithResult(0, 4, 1);
    TdxBrickDocumentPrinter printer(Model.get());
    printer.Format();
    const TdxPageCollection& pages = *printer.Pages();
    ASSERT_GT(pages.Count(), 2);
    for (int32_t i = 0; i < pages.Count(); ++i) {
      ASSERT_NE(pages[i]->Header(), nullptr);
      EXPECT_FALSE(pages[i]->Header()->Columns().Empty());
      EXPECT_EQ(pages[i]->ClientBounds(), pages[0]->ClientBounds());
    }
    // The first page may be laid out before its section's next pages are known.
    std::set<const TdxHeaderPageArea*> areas;
    for (int32_t i = 0; i < pages.Count(); ++i) areas.insert(pages[i]->Header());
    if (withField) {
      EXPECT_EQ(static_cast<int32_t>(areas.size()), pages.Count());
    } else {
      EXPECT_LE(areas.size(), 2u);
    }
  }
}
