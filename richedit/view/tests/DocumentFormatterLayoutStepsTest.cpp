#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "richedit/layout/LayoutDump.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/DocumentFormatterLayoutSteps.h"
#include "richedit/view/RichEditView.h"

namespace {

// Measures like the fixed-width measurer, but fails on any thread other than the one that made it.
class TdxWorkerFailingMeasurer : public TdxFixedWidthBoxMeasurer {
 public:
  using TdxFixedWidthBoxMeasurer::TdxFixedWidthBoxMeasurer;

 protected:
  std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText, TdxFontInfo& AFontInfo) override {
    if (std::this_thread::get_id() != FOwner) throw std::runtime_error("measurer failed");
    return TdxFixedWidthBoxMeasurer::CreateTextViewInfo(AText, AFontInfo);
  }

 private:
  std::thread::id FOwner = std::this_thread::get_id();
};

// The background formatter over the layout engine, on pages of 50 rows of 100 characters.
class TdxDocumentFormatterLayoutStepsTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
  }
  void Build(TdxBoxMeasurer* AMeasurer, int32_t AParagraphs) {
    Main().InsertPlainText(0, RepeatedWordParagraphs(AParagraphs, 10));
    PlainParagraphs();
    Run = std::make_unique<TdxFormattingRun>(Model, Main(), AMeasurer);
    Steps = std::make_unique<TdxDocumentFormatterLayoutSteps>(Run->Controller);
    Formatter = std::make_unique<TdxBackgroundFormatter>(*Steps);
  }
  std::string Fresh() {
    TdxFixedWidthBoxMeasurer measurer(&Model, Fonts->Fixed().CharWidth);
    return DumpLayout(::FormatFresh(Model, Main(), &measurer)->Layout);
  }

  std::unique_ptr<TdxFormattingRun> Run;
  std::unique_ptr<TdxDocumentFormatterLayoutSteps> Steps;
  std::unique_ptr<TdxBackgroundFormatter> Formatter;
};

TEST_F(TdxDocumentFormatterLayoutStepsTest, TheWorkerLaysTheDocumentOutAsAFreshRunDoes) {
  Build(Measurer.get(), 520);  // 10 pages and 20 rows
  int32_t pagesComplete = 0;
  int32_t documentComplete = 0;
  Run->Controller.PageFormattingComplete.Subscribe([&](const TdxPageFormattingCompleteEventArgs& AArgs) {
    ++pagesComplete;
    if (AArgs.DocumentFormattingComplete()) ++documentComplete;
  });
  Formatter->Start();
  Formatter->BeginDocumentRendering();
  const std::string layout = DumpLayout(Run->Layout);
  const int32_t pages = Run->Layout.Pages().Count();
  const bool secondaryDone = Run->Layout.Pages().Last()->SecondaryFormattingComplete();
  Formatter->EndDocumentRendering();
  Formatter.reset();  // the worker is joined: the counters are settled
  EXPECT_EQ(pages, 11);
  EXPECT_TRUE(secondaryDone);
  EXPECT_EQ(pagesComplete, 11);
  EXPECT_EQ(documentComplete, 1);
  EXPECT_EQ(layout, Fresh());
}

TEST_F(TdxDocumentFormatterLayoutStepsTest, AWaitForAPositionLaysOutItsParagraphAndStops) {
  Build(Measurer.get(), 1000);
  const struct {
    int32_t Paragraph;
    int32_t Pages;
  } cases[] = {{0, 1}, {49, 1}, {50, 2}, {420, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Paragraph);
    Formatter->WaitForPrimaryLayoutReachesLogPosition(Paragraph(c.Paragraph)->EndLogPosition());
    EXPECT_FALSE(Formatter->PrimaryLayoutComplete());
    // The page that holds the paragraph exists; the layout did not run on far beyond it.
    EXPECT_GE(Run->Controller.PageCount(), c.Pages);
    EXPECT_LE(Run->Controller.PageCount(), c.Pages + 1);
  }
}

TEST_F(TdxDocumentFormatterLayoutStepsTest, AMeasurerFailingOnTheWorkerLeavesTheUiThreadFormatting) {
  TdxWorkerFailingMeasurer measurer(&Model, Fonts->Fixed().CharWidth);
  Build(&measurer, 200);
  Formatter->Start();
  Formatter->WaitForPrimaryLayoutComplete();
  Formatter->BeginDocumentRendering();
  const std::string layout = DumpLayout(Run->Layout);
  Formatter->EndDocumentRendering();
  EXPECT_TRUE(Formatter->PrimaryLayoutComplete());
  // The worker may have stopped before its first row or been beaten to it by the test's thread.
  if (Formatter->WorkerStopped()) {
    EXPECT_NE(Formatter->WorkerFailure(), nullptr);
  }
  EXPECT_EQ(layout, Fresh());
}

// The control and a print-layout view, as far as a hit test of laid-out pages needs them.
// Read-only: nothing here edits through the control.
class TdxHitTestControlDouble : public TdxRichEditControlDouble {
 public:
  TdxHitTestControlDouble() { IsReadOnly = true; }
};

class TdxHitTestViewDouble : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

}  // namespace

TEST_F(TdxDocumentFormatterLayoutStepsTest, AClickOnAPageFindsTheCharacterUnderIt) {
  Build(Measurer.get(), 120);
  Formatter->WaitForPrimaryLayoutComplete();
  TdxHitTestControlDouble control;
  TdxHitTestViewDouble view(&control);
  view.SetDocumentLayout(&Run->Layout);
  view.SetFormattingController(&Run->Controller);
  view.SetZoomFactor(0.5f);
  view.PerformResize({0, 0, 800, 600});
  const TdxPageViewInfo& page = *view.PageViewInfos().Items(0);
  // The second row's sixth character ("w" of the second word) starts at 50 units, 5 pixels at half size.
  const TPoint point = view.CreatePhysicalPoint(page, {52, 25});
  std::unique_ptr<TdxRichEditHitTestResult> hit = view.CalculateNearestCharacterHitTest(point, &Main());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Page(), Run->Layout.Pages().First());
  EXPECT_EQ(hit->Row(), Run->Layout.Pages().First()->Areas().First()->Columns().First()->Rows().Items(1));
  ASSERT_NE(hit->Character(), nullptr);
  EXPECT_EQ(hit->Character()->Bounds().Left, 50);
  // Between the pages nothing is hit at the character level.
  EXPECT_EQ(view.CalculateNearestCharacterHitTest({1, 1}, &Main()), nullptr);
}

namespace {

TdxFloatingObjectBox* AddFloatingObject(TdxPageFloatingObjectList& AList, const TRect& ABounds,
                                        TdxCustomPieceTable* APieceTable) {
  auto* box = new TdxFloatingObjectBox();
  box->SetBounds(ABounds);
  box->SetPieceTable(APieceTable);
  AList.Add(box);
  return box;
}

}  // namespace

TEST_F(TdxDocumentFormatterLayoutStepsTest, AClickFindsTheFloatingObjectDrawnOnTop) {
  Build(Measurer.get(), 20);
  Formatter->WaitForPrimaryLayoutComplete();
  TdxPage& first = *Run->Layout.Pages().First();
  TdxFloatingObjectBox* behind =
      AddFloatingObject(first.BackgroundFloatingObjects(), {0, 0, 900, 900}, &Main());
  TdxFloatingObjectBox* wrapped = AddFloatingObject(first.FloatingObjects(), {200, 200, 500, 500}, &Main());
  TdxFloatingObjectBox* front =
      AddFloatingObject(first.ForegroundFloatingObjects(), {100, 100, 300, 300}, &Main());
  TdxFloatingObjectBox* frontLater =
      AddFloatingObject(first.ForegroundFloatingObjects(), {250, 250, 280, 280}, &Main());
  // Anchored in another part: found by position, but never recorded while the main text is edited.
  TdxTextBoxContentType other(&Model);
  AddFloatingObject(first.ForegroundFloatingObjects(), {600, 600, 700, 700}, other.PieceTable());
  struct TCase {
    TPoint Point;
    TdxFloatingObjectBox* Expected;
  };
  for (const TCase& c : {TCase{{150, 150}, front}, TCase{{260, 260}, frontLater}, TCase{{290, 290}, front},
                         TCase{{400, 400}, wrapped}, TCase{{700, 100}, behind}, TCase{{300, 300}, wrapped},
                         TCase{{900, 900}, nullptr}, TCase{{950, 50}, nullptr}}) {
    SCOPED_TRACE(testing::Message() << c.Point.X << "," << c.Point.Y);
    EXPECT_EQ(TdxRichEditView::FindFloatingObjectAt(first, c.Point), c.Expected);
  }

  TdxHitTestControlDouble control;
  TdxHitTestViewDouble view(&control);
  view.SetDocumentLayout(&Run->Layout);
  view.SetFormattingController(&Run->Controller);
  view.SetZoomFactor(0.5f);
  view.PerformResize({0, 0, 800, 600});
  const TdxPageViewInfo& page = *view.PageViewInfos().Items(0);
  // Both a page-level and a character-level hit test record the object under the point.
  const TPoint point = view.CreatePhysicalPoint(page, {400, 400});
  std::unique_ptr<TdxRichEditHitTestResult> pageHit = view.CalculateNearestPageHitTest(point, true);
  ASSERT_NE(pageHit, nullptr);
  EXPECT_EQ(pageHit->FloatingObjectBox(), wrapped);
  std::unique_ptr<TdxRichEditHitTestResult> characterHit =
      view.CalculateNearestCharacterHitTest(point, &Main());
  ASSERT_NE(characterHit, nullptr);
  EXPECT_EQ(characterHit->FloatingObjectBox(), wrapped);
  std::unique_ptr<TdxRichEditHitTestResult> outside =
      view.CalculateNearestPageHitTest(view.CreatePhysicalPoint(page, {950, 950}), true);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside->FloatingObjectBox(), nullptr);
  // Over the object of another part the main text's hits record the one below it.
  const TPoint overOther = view.CreatePhysicalPoint(page, {650, 650});
  pageHit = view.CalculateNearestPageHitTest(overOther, true);
  ASSERT_NE(pageHit, nullptr);
  EXPECT_EQ(pageHit->FloatingObjectBox(), behind);
  characterHit = view.CalculateNearestCharacterHitTest(overOther, &Main());
  ASSERT_NE(characterHit, nullptr);
  EXPECT_EQ(characterHit->FloatingObjectBox(), behind);
}
