/*
 * Lays out documents with the simple view's formatting controllers and checks the result: a page
 * strip as wide as the view, cut off at its content, with one column, optional word wrap and its
 * own answers for line numbers and hit tests. A printer subclass swaps in those controllers, sets
 * the strip's width before formatting and records figures for the test to read afterwards. The
 * word wrap setting lives in the view, which a test's runs share, so it must be set before
 * formatting begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/PrintLayoutView.h"
#include "richedit/view/SimpleViewControllers.h"
#include "richedit/view/ViewPageViewInfoGenerators.h"

namespace {

// The document printer's run, laid out by the simple view's controllers for a view of the given
// width (layout units, which are documents here) and scale.
class SimpleLayoutPrinter : public TdxBrickDocumentPrinter {
 public:
  // The view is not owned and may be null, which means word wrap.
  SimpleLayoutPrinter(TdxDocumentModel* AModel, const TdxSimpleView* AView, int32_t AViewWidth, float AScale)
      : TdxBrickDocumentPrinter(AModel), FView(AView), FViewWidth(AViewWidth), FScale(AScale) {}

  // The widths and flags are filled in when the controller is created, MaxRowRight at the final
  // format, so none of them means anything before Format() has run.
  int32_t VirtualPageWidth = 0;
  int32_t MinPageWidth = 0;
  int32_t MaxRowRight = 0;
  // Both flags start as the opposite of what the tests expect, so a run that never creates the
  // controller fails.
  bool OutdatedAfterUpdate = true;
  bool OutdatedForOtherWidth = false;

 protected:
  std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxDocumentLayout* ALayout) override {
    auto controller =
        std::make_unique<TdxSimpleViewDocumentFormattingController>(ALayout, PieceTable(), FView);
    // The width has to be set before the page controller's figures are read below and before any
    // page is formatted.
    controller->UpdateVirtualPageWidth(FViewWidth, FScale);
    // Ownership goes to the caller with the return; this plain pointer stays behind for
    // PerformFinalFormat.
    FController = controller.get();
    VirtualPageWidth = controller->SimplePageController()->VirtualPageWidth();
    MinPageWidth = controller->SimplePageController()->MinPageWidth();
    OutdatedAfterUpdate = controller->IsVirtualPageWidthOutdated(FViewWidth, FScale);
    // Another 1000 gives a different strip in each tested case, even a clamped one: at scale 1 a
    // view of -50 gives 4, but 950 gives 950.
    OutdatedForOtherWidth = controller->IsVirtualPageWidthOutdated(FViewWidth + 1000, FScale);
    return controller;
  }
  void PerformFinalFormat() override {
    // The base class runs first, because the rows must be in place before the widest one is
    // measured.
    TdxBrickDocumentPrinter::PerformFinalFormat();
    MaxRowRight = FController->SimplePageController()->CalculateMaxRowRight();
  }

 private:
  const TdxSimpleView* FView;
  int32_t FViewWidth;
  float FScale;
  TdxSimpleViewDocumentFormattingController* FController = nullptr;
};

class SimpleViewControllersTest : public TdxRtfDocumentTest {
 protected:
  void Load(const std::string& ARtf) {
    Model = LoadRtf(ARtf);
    ASSERT_NE(Model, nullptr);
  }

  // The layout is taken over after formatting. The printer stays with the caller, so its recorded
  // figures can still be read.
  std::unique_ptr<TdxPrintedDocumentLayout> Layout(SimpleLayoutPrinter& APrinter) {
    APrinter.Format();
    return APrinter.TakeDocumentLayout();
  }

  static int32_t RowCount(const TdxPage& APage) {
    int32_t count = 0;
    for (int32_t a = 0; a < APage.Areas().Count(); ++a)
      for (int32_t c = 0; c < APage.Areas()[a]->Columns().Count(); ++c)
        count += APage.Areas()[a]->Columns()[c]->Rows().Count();
    return count;
  }

  std::unique_ptr<TdxDocumentModel> Model;
  TdxSimpleView View{nullptr};
};

// Letter paper with one-inch margins and three columns: the simple view ignores all of it.
const char* const kColumnsTheSimpleViewIgnoresRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840"
    "\\margl1440\\margr1440\\margt1440\\margb1440\\sectd\\cols3\\colsx720 "
    "\\pard One two three four five six seven eight nine ten eleven twelve thirteen fourteen\\par"
    "\\pard Second paragraph\\par}";

// Sixty words with their spaces make 410 characters in one paragraph without a forced break, so
// the number of rows depends on word wrap and the strip's width.
std::string LongParagraphRtf() {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\pard " + text + "\\par}";
}

TEST_F(SimpleViewControllersTest, ThePageIsAStripAsWideAsTheViewAndNeverNarrowerThanFourDocuments) {
  // The expected width is the view's width divided by the scale, fraction dropped, and at least 4:
  // 999 / 2 gives 499, 1500 / 0.5 gives 3000, while 7 / 2 falls below the minimum and gives 4, as
  // zero and negative widths do.
  struct Case {
    int32_t ViewWidth;
    float Scale;
    int32_t ExpectedWidth;
  };
  const Case cases[] = {
      {2000, 1.0f, 2000}, {1000, 2.0f, 500}, {999, 2.0f, 499}, {1500, 0.5f, 3000},
      {3, 1.0f, 4},       {0, 1.0f, 4},      {-50, 1.0f, 4},   {7, 2.0f, 4},
  };
  // One model serves all the cases; each case formats it again with a printer of its own.
  Load(kColumnsTheSimpleViewIgnoresRtf);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ViewWidth << " at " << c.Scale);
    SimpleLayoutPrinter printer(Model.get(), &View, c.ViewWidth, c.Scale);
    std::unique_ptr<TdxPrintedDocumentLayout> layout = Layout(printer);
    ASSERT_TRUE(layout);
    EXPECT_EQ(printer.VirtualPageWidth, c.ExpectedWidth);
    EXPECT_EQ(printer.MinPageWidth, TdxSimpleViewPageController::DefaultVirtualPageWidthInDocuments);
    EXPECT_FALSE(printer.OutdatedAfterUpdate);
    EXPECT_TRUE(printer.OutdatedForOtherWidth);
    // A strip 4 documents wide holds a character a row: its text fills more than one page.
    ASSERT_GE(layout->Layout->Pages().Count(), 1);
    if (c.ExpectedWidth > 100) {
      EXPECT_EQ(layout->Layout->Pages().Count(), 1);
    }
    for (int32_t i = 0; i < layout->Layout->Pages().Count(); ++i) {
      const TdxPage& page = *layout->Layout->Pages()[i];
      EXPECT_EQ(page.Bounds().Left, 0);
      EXPECT_EQ(page.Bounds().Top, 0);
      EXPECT_EQ(page.Bounds().Width(), c.ExpectedWidth);
      EXPECT_LE(page.Bounds().Height(), TdxSimpleViewPageController::VirtualPageHeightInDocuments);
      // One column, the whole strip, whatever the section's three columns and margins.
      ASSERT_EQ(page.Areas().Count(), 1);
      ASSERT_EQ(page.Areas()[0]->Columns().Count(), 1);
      const TRect column = page.Areas()[0]->Columns()[0]->Bounds();
      EXPECT_EQ(column.Left, 0);
      EXPECT_EQ(column.Width(), c.ExpectedWidth);
    }
  }
}

TEST_F(SimpleViewControllersTest, ThePageEndsAtTheBottomOfItsContent) {
  Load(kColumnsTheSimpleViewIgnoresRtf);
  SimpleLayoutPrinter printer(Model.get(), &View, 600, 1.0f);
  std::unique_ptr<TdxPrintedDocumentLayout> layout = Layout(printer);
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->Layout->Pages().Count(), 1);
  const TdxPage& page = *layout->Layout->Pages()[0];
  const TdxColumn& column = *page.Areas()[0]->Columns()[0];
  ASSERT_GT(column.Rows().Count(), 2);  // the first paragraph wraps in 2 inches
  const int32_t bottom = column.Rows()[column.Rows().Count() - 1]->Bounds().Bottom;
  EXPECT_GT(bottom, 0);
  // A bottom well above the full virtual height makes the next check meaningful: the page was
  // really shortened to its last row.
  EXPECT_LT(bottom, TdxSimpleViewPageController::VirtualPageHeightInDocuments);
  EXPECT_EQ(page.Bounds().Height(), bottom);
  EXPECT_EQ(page.ClientBounds(), (TRect{0, 0, 600, bottom}));
  // The area and the column may stay taller than the content; the exact height is required of the
  // page alone.
  EXPECT_GE(page.Areas()[0]->Bounds().Height(), bottom);
  EXPECT_GE(column.Bounds().Height(), bottom);
}

TEST_F(SimpleViewControllersTest, WithoutWordWrapAParagraphStaysOnOneRowPastTheRightEdge) {
  struct Case {
    bool WordWrap;
    bool OneRow;
  };
  const Case cases[] = {{true, false}, {false, true}};
  Load(LongParagraphRtf());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.WordWrap ? "word wrap" : "no word wrap");
    // Set before the printer formats, because the controllers take word wrap from this view.
    View.SetWordWrap(c.WordWrap);
    SimpleLayoutPrinter printer(Model.get(), &View, 900, 1.0f);
    std::unique_ptr<TdxPrintedDocumentLayout> layout = Layout(printer);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->Layout->Pages().Count(), 1);
    const TdxPage& page = *layout->Layout->Pages()[0];
    if (c.OneRow) {
      EXPECT_EQ(RowCount(page), 1);
      // The widest content is far right of the strip: what the horizontal scroll range grows to.
      EXPECT_GT(printer.MaxRowRight, 3 * page.Bounds().Width());
    } else {
      EXPECT_GT(RowCount(page), 3);
      EXPECT_LE(printer.MaxRowRight, page.Bounds().Width());
    }
  }
  View.SetWordWrap(true);
}

// The horizontal scroll range: the strip's width with word wrap, the widest row without it.
TEST_F(SimpleViewControllersTest, WithoutWordWrapTheHorizontalRangeGrowsToTheWidestRow) {
  struct Case {
    bool WordWrap;
    bool Wider;
  };
  const Case cases[] = {{true, false}, {false, true}};
  Load(LongParagraphRtf());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.WordWrap ? "word wrap" : "no word wrap");
    View.SetWordWrap(c.WordWrap);
    SimpleLayoutPrinter printer(Model.get(), &View, 900, 1.0f);
    std::unique_ptr<TdxPrintedDocumentLayout> layout = Layout(printer);
    ASSERT_TRUE(layout);
    TdxPageViewInfoCollection infos;
    // The generator gets a function rather than a value, so it can ask for the view's current word
    // wrap setting when it needs it.
    TdxSimpleViewPageViewInfoGenerator generator(infos, &layout->Layout->Pages(),
                                                 [this] { return View.InternalWordWrap(); });
    // The steps build on each other: Reset sets the viewport and scale, ProcessPage takes in the
    // page, and CalculateWidthParameters then works out the total width that is read below.
    generator.Reset(TdxPageGenerationStrategyType::RunningHeight, TRect{0, 0, 900, 600}, 1.0f);
    TdxPage& page = *layout->Layout->Pages()[0];
    generator.ProcessPage(page, 0);
    generator.CalculateWidthParameters();
    if (c.Wider) {
      // The generator and the page controller must agree on the widest row, or the scroll range
      // would end short of the text or run past it.
      EXPECT_EQ(generator.TotalWidth(), printer.MaxRowRight);
      EXPECT_GT(generator.TotalWidth(), 3 * page.Bounds().Width());
    } else {
      EXPECT_EQ(generator.TotalWidth(), page.Bounds().Width());
    }
  }
  View.SetWordWrap(true);
}

TEST_F(SimpleViewControllersTest, NoViewMeansWordWrap) {
  Load(LongParagraphRtf());
  // A null view has to give the several rows that the same text and width give with word wrap on.
  SimpleLayoutPrinter printer(Model.get(), nullptr, 900, 1.0f);
  std::unique_ptr<TdxPrintedDocumentLayout> layout = Layout(printer);
  ASSERT_TRUE(layout);
  EXPECT_GT(RowCount(*layout->Layout->Pages()[0]), 3);
}

// The rows controller of the simple view answers a page restart of line numbers as a section
// restart; the others pass through.
TEST_F(SimpleViewControllersTest, LineNumbersRestartingOnEveryPageRestartOnEverySection) {
  struct Case {
    const char* Control;
    TdxRichEditLineNumberingRestart Section;
    TdxRichEditLineNumberingRestart Effective;
  };
  // Section is what the model must hold after loading, Effective what the rows controller must
  // answer. They differ for the page restart alone.
  const Case cases[] = {
      {"\\lineppage", TdxRichEditLineNumberingRestart::NewPage, TdxRichEditLineNumberingRestart::NewSection},
      {"\\linerestart", TdxRichEditLineNumberingRestart::NewSection,
       TdxRichEditLineNumberingRestart::NewSection},
      {"\\linecont", TdxRichEditLineNumberingRestart::Continuous,
       TdxRichEditLineNumberingRestart::Continuous},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Control);
    // The control word is joined straight to \linemod1, so it has to begin with a backslash; the
    // space after it ends it.
    Load(std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\sectd\\linemod1") + c.Control +
         " \\pard Text\\par}");
    TdxSection* section = Model->Sections()->First();
    ASSERT_NE(section, nullptr);
    // Makes sure that the setting arrived in the model unchanged, so that a different answer below
    // is the rows controller's doing.
    ASSERT_EQ(section->LineNumbering()->NumberingRestartType(), c.Section);
    // Nothing is formatted here: an empty layout is enough to build the controller and ask it. It
    // is declared first and so outlives the controller that points to it.
    TdxDocumentLayout layout(Model.get(), nullptr);
    TdxSimpleViewDocumentFormattingController controller(
        &layout, static_cast<TdxPieceTable*>(Model->MainPieceTable()), &View);
    // The cast also checks that the formatting controller made the simple view's kind of rows
    // controller.
    auto* rows = dynamic_cast<TdxSimpleViewRowsController*>(controller.RowsController());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetEffectiveLineNumberingRestartType(section), c.Effective);
  }
}

TEST_F(SimpleViewControllersTest, TablesAndHitTestsAreTheSimpleViews) {
  Load(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\pard Before\\par"
      "\\trowd\\cellx1500\\cellx3000\\intbl one\\cell two\\cell\\row\\pard After\\par}");
  SimpleLayoutPrinter printer(Model.get(), &View, 3000, 1.0f);
  std::unique_ptr<TdxPrintedDocumentLayout> layout = Layout(printer);
  ASSERT_NE(layout, nullptr);
  // The printed layout still holds the controller that made it, so its parts can be examined after
  // formatting.
  TdxRowsController* rows = layout->Controller->RowsController();
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(rows->TablesController(), nullptr);
  EXPECT_TRUE(rows->TablesController()->SimpleView());
  // Columns are found one below the other: a point right of the column, at a height inside it,
  // still hits it when the column must be hit exactly.
  TdxPage& page = *layout->Layout->Pages()[0];
  TdxColumn& column = *page.Areas()[0]->Columns()[0];
  TdxRichEditHitTestRequest request(Model->MainPieceTable());
  request.Accuracy = TdxHitTestAccuracyFlags::ExactColumn;
  request.DetailsLevel = TdxLayoutDetailsLevel::Column;
  // The point is 50 units past the column's right edge, at half its height. An exact test on both
  // axes would miss; it hits because the height alone decides.
  request.LogicalPoint = {column.Bounds().Right + 50, (column.Bounds().Top + column.Bounds().Bottom) / 2};
  TdxRichEditHitTestResult result(layout->Layout.get(), Model->MainPieceTable());
  // The calculator writes into result through the pointer, so result has to exist before it and is
  // read after the call.
  layout->Controller->PageController()->CreateHitTestCalculator(request, &result)->CalcHitTest(&page, false);
  EXPECT_TRUE(result.IsValid(TdxLayoutDetailsLevel::Column));
  // Compares addresses: the hit must be this very column of the page.
  EXPECT_EQ(result.Column(), &column);
}

}  // namespace
