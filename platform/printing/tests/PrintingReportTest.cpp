#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Font.h"
#include "platform/printing/PrintingReport.h"
#include "platform/testing/RecordingCanvas.h"

// Each page goes below the one before it, whatever the top of its own bounds, so that the report
// is one strip of pages; the delimiters list every page's top and bottom in that strip.
TEST(TdxPrintingReport, PagesFollowOneAnotherDownwards) {
  TdxPrintingReport report;
  TdxOfficeBrick* first = report.AddPage({10, 20, 110, 220});
  TdxOfficeBrick* second = report.AddPage({0, 0, 100, 150});
  ASSERT_EQ(report.Pages().size(), 2u);
  EXPECT_EQ(report.Pages()[0].get(), first);
  EXPECT_EQ(first->Bounds(), (TRect{10, 20, 110, 220}));
  EXPECT_EQ(second->Bounds(), (TRect{0, 220, 100, 370}));
  EXPECT_EQ(report.VerticalDelimiters(), (std::vector<int32_t>{20, 220, 220, 370}));
}

TEST(TdxPrintingReport, AnEqualFontIsFoundAgainInThePool) {
  TdxPrintingReport report;
  const TdxReportFont arial{u"Arial", 0xFF000000, 10, false, false};
  const TdxReportFont bold{u"Arial", 0xFF000000, 10, true, false};
  EXPECT_EQ(report.AddFont(arial), 0);
  EXPECT_EQ(report.AddFont(bold), 1);
  EXPECT_EQ(report.AddFont(arial), 0);
  EXPECT_EQ(report.Fonts().size(), 2u);
}

// The pool keeps a font's name as the fonts draw it, cut past the longest family name: two names
// that differ only past the cut are one font (the same face draws both), those that differ before
// it stay two. Each printed text is looked up by its font's name in the print's caches, so a
// name of a hundred thousand letters kept whole made every brick under it cost that much.
TEST(TdxPrintingReport, AFontNamePastTheLongestFamilyIsKeptCut) {
  const size_t limit = platform::MaxFontFamilyLength;
  const String longName(100000, u'F');
  struct TCase {
    const char* Name;
    String First;
    String Second;
    bool OneFont;
  };
  const TCase cases[] = {
      {"differing past the cut", longName + u"a", longName + u"b", true},
      {"differing before the cut", String(limit - 1, u'F') + u"a" + longName,
       String(limit - 1, u'F') + u"b" + longName, false},
      {"short names", u"Arial", u"Arial Black", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxPrintingReport report;
    const int32_t first = report.AddFont({c.First, 0xFF000000, 10, false, false});
    const int32_t second = report.AddFont({c.Second, 0xFF000000, 10, false, false});
    EXPECT_EQ(first == second, c.OneFont);
    ASSERT_EQ(report.Fonts().size(), c.OneFont ? 1u : 2u);
    EXPECT_EQ(report.Fonts()[static_cast<size_t>(first)].Name,
              c.First.substr(0, std::min(c.First.size(), limit)));
    EXPECT_EQ(report.Fonts()[static_cast<size_t>(second)].Name,
              c.Second.substr(0, std::min(c.Second.size(), limit)));
  }
}

// A page draws with its top-left corner at the canvas's origin: its background first when the brush
// is on, then its cells (their items placed from the cell's corner), whose content shows in the
// second pass only.
TEST(TdxPrintingReport, APageDrawsAtTheOriginOverItsBackground) {
  TdxPrintingReport report;
  report.AddPage({0, 0, 100, 100});
  TdxOfficeBrick* page = report.AddPage({0, 0, 100, 50});
  page->AddDataItem(std::make_unique<TdxOfficeRectBrick>(0xFF112233))->SetBounds({10, 10, 20, 20});
  TdxRecordingCanvas canvas;
  report.DrawPage(1, canvas);
  ASSERT_EQ(canvas.Recorder.Calls().size(), 1u);
  EXPECT_EQ(canvas.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 10, 10, 20, 20, 0xFF112233}));
  canvas.Recorder.Clear();
  report.SetPageBackground(true, 0xFFFFFF00);
  report.DrawPage(1, canvas);
  EXPECT_EQ(canvas.Recorder.Operations(), "FillRectangle FillRectangle");
  EXPECT_EQ(canvas.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 0, 0, 100, 50, 0xFFFFFF00}));
}

TEST(TdxPrintingReport, RefusesAPageThatIsNotThere) {
  TdxPrintingReport report;
  TdxRecordingCanvas canvas;
  EXPECT_THROW(report.DrawPage(0, canvas), platform::OutOfRangeException);
  report.AddPage({0, 0, 10, 10});
  EXPECT_THROW(report.DrawPage(-1, canvas), platform::OutOfRangeException);
  EXPECT_THROW(report.DrawPage(1, canvas), platform::OutOfRangeException);
  EXPECT_EQ(report.Pages().size(), 1u);
  EXPECT_TRUE(canvas.Recorder.Calls().empty());
}
