/*
 * Checks what the graphics exporters draw for laid out text, by painting onto a recorder instead
 * of a real surface. Most tests insert text runs, lay out and finally format a page, export it and
 * compare the recorded operations, rectangles and colours. Others build a box, row or border by
 * hand and pass it straight to an exporter. The exporters made by the fixture share its one
 * painter, so the recorder has to be cleared wherever a test counts the calls of a single export.
 * Expected positions rest on characters 10 wide in rows that start at 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/testing/FinalPaintFixture.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

// Text is drawn as "DrawString:" followed by the string itself, so a test can look up one piece of
// text by its operation name. With three runs "ab", " " and "cd" the boxes span 0 to 20, 20 to 30
// and 30 to 50, which is where the 30 and 50 in the tests come from.
class TdxGraphicsBoxExportTest : public TdxFinalPaintFixture {
 protected:
  // Lays out and finally formats the document, then paints its page.
  template <typename TExporter = TdxGraphicsDocumentLayoutExporter>
  std::vector<platform::testing::RecordedPaint> Paint(bool AShowWhitespace = false,
                                                      int32_t AMinReadable = 0) {
    // The page is built afresh on each call. Boxes a test has put into an earlier page are not on
    // this one, so such tests export their own page instead of calling Paint.
    TdxPage* page = BuildPage();
    TdxParagraphFinalFormatter formatter(Layout.get());
    formatter.FormatPage(page);
    // Cleared just before the export, so a second Paint in the same test returns its own calls and
    // not those of the first as well.
    Painter.Recorder.Clear();
    std::unique_ptr<TExporter> exporter = MakeExporter<TExporter>();
    exporter->SetShowWhitespace(AShowWhitespace);
    exporter->SetMinReadableTextHeight(AMinReadable);
    page->ExportTo(*exporter);
    // Returned by value: the result stays as it is when a later Paint clears the recorder, which
    // lets a test hold two paintings and compare them.
    return Painter.Recorder.Calls();
  }
  // ABounds is the page's place on the surface. At the default origin, page and surface
  // coordinates are the same; the border test passes 100, 100 to tell them apart.
  template <typename TExporter>
  std::unique_ptr<TExporter> MakeExporter(const TRect& ABounds = {0, 0, 2000, 2000}) {
    // The two constructors differ: any exporter type other than the plain one gets an extra 1.0f
    // after the model. The choice is made at compile time, since the branch not taken would not
    // compile for the type.
    if constexpr (std::is_same_v<TExporter, TdxGraphicsDocumentLayoutExporter>)
      return std::make_unique<TExporter>(&Model, TdxTextColors::Default(), ABounds, nullptr, &Painter);
    else
      return std::make_unique<TExporter>(&Model, 1.0f, TdxTextColors::Default(), ABounds, nullptr, &Painter);
  }
  static std::vector<platform::testing::RecordedPaint> Only(
      const std::vector<platform::testing::RecordedPaint>& ACalls, const std::string& AOperation) {
    // Keeps the order of painting. The name must match in full, so "DrawString:ab" does not find
    // "DrawString:abc", and an operation that was not recorded gives an empty list.
    std::vector<platform::testing::RecordedPaint> result;
    for (const auto& call : ACalls)
      if (call.Operation == AOperation) result.push_back(call);
    return result;
  }

  // Tests also read its lists of polylines, clips, dash patterns and line widths, where back() is
  // the entry of the latest line drawn.
  TdxRecordingLayoutPainter Painter;
};

using TCalls = std::vector<platform::testing::RecordedPaint>;

TEST_F(TdxGraphicsBoxExportTest, TextIsDrawnInItsBoxAndMarksOnlyWhenShown) {
  InsertRuns({u"ab", u" ", u"cd"});
  TCalls calls = Paint();
  // The text boxes, nothing for the space and the paragraph mark.
  EXPECT_EQ(Only(calls, "DrawString:ab").size(), 1u);
  EXPECT_EQ(Only(calls, "DrawString:cd").size(), 1u);
  // The total is what proves that the space and the paragraph mark drew nothing: any operation
  // besides the two strings would raise it.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(Only(calls, "DrawString:ab")[0].Color, 0xFF000000u);  // automatic colour on white

  // Shown marks: a middle dot per space and one pilcrow for the paragraph's mark.
  calls = Paint(true);
  EXPECT_EQ(Only(calls, "DrawString:\u00B7").size(), 1u);
  EXPECT_EQ(Only(calls, "DrawString:\u00B6").size(), 1u);

  // Only the paragraph marks made visible: the pilcrow without the dots.
  Model.FormattingMarkVisibilityOptions()->SetParagraphMark(TdxRichEditFormattingMarkVisibility::Visible);
  // The exporter's own flag is off here, so the pilcrow can come only from the model's option.
  calls = Paint(false);
  EXPECT_EQ(Only(calls, "DrawString:\u00B6").size(), 1u);
  EXPECT_EQ(Only(calls, "DrawString:\u00B7").size(), 0u);
}

TEST_F(TdxGraphicsBoxExportTest, ASpaceBoxSpreadsItsDotsOverItsWidth) {
  struct Case {
    int32_t Width;
    std::vector<int32_t> Widths;
  };
  // The widths are the steps between the edges at width * i / 3, rounded down. For 10 the edges
  // are 0, 3, 6, 10, giving 3, 3, 4; for 2 they are 0, 0, 1, 2, giving 0, 1, 1. The dots thus fill
  // the box exactly, whatever the remainder.
  for (const Case& c : std::vector<Case>{{10, {3, 3, 4}}, {2, {0, 1, 1}}}) {
    SCOPED_TRACE(c.Width);
    TdxRecordingLayoutPainter painter;
    TdxGraphicsDocumentLayoutExporter exporter(&Model, TdxTextColors::Default(), {0, 0, 1000, 1000}, nullptr,
                                               &painter);
    exporter.SetShowWhitespace(true);
    InsertRuns({u"   "});
    // The last run holds the paragraph mark, so the spaces are in the run before it. Counting from
    // the end also holds on the second pass, when the document already has text.
    const int32_t run = Main().Runs()->Count() - 2;
    TdxSpaceBoxa box;
    box.SetStartPos(TdxFormatterPosition(run, 0, 0));
    // The end position is inclusive: offsets 0 to 2 are three characters.
    box.SetEndPos(TdxFormatterPosition(run, 2, 0));
    box.SetBounds({100, 0, 100 + c.Width, 20});
    exporter.ExportSpaceBox(&box);
    std::vector<int32_t> widths;
    for (const auto& call : painter.Recorder.Calls()) {
      EXPECT_EQ(call.Operation, "DrawString:\u00B7");
      widths.push_back(static_cast<int32_t>(call.Right - call.Left));
    }
    EXPECT_EQ(widths, c.Widths);
  }
}

TEST_F(TdxGraphicsBoxExportTest, HighlightsComeBeforeTheTextAndUnderlinesAfterIt) {
  InsertRuns({u"ab", u" ", u"cd"});
  Run(0).SetBackColor(0xFFFFFF00);
  Run(2).SetFontUnderlineType(TdxRichEditUnderlineType::Single);
  Run(2).SetUnderlineColor(0xFF0000FF);
  const TCalls calls = Paint();
  // The highlight, two strings and the underline make four. It has to be an assertion that stops
  // the test, as the lines below index into the list.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0].Operation, "FillRectangle");  // the highlight
  EXPECT_EQ(calls[0].Color, 0xFFFFFF00u);
  EXPECT_EQ(calls[1].Operation, "DrawString:ab");
  EXPECT_EQ(calls[2].Operation, "DrawString:cd");
  // The underline of "cd" only, in its own colour, below the base line: a line across the row
  // cut by the clip to the run's boxes.
  EXPECT_EQ(calls.back().Operation, "DrawLines");
  EXPECT_EQ(calls.back().Color, 0xFF0000FFu);
  EXPECT_GE(calls.back().Top, 16);
  ASSERT_FALSE(Painter.LineClips.empty());
  // "cd" follows three characters of 10, so its clip runs from 30 to 50.
  EXPECT_EQ(Painter.LineClips.back().Left, 30);
  EXPECT_EQ(Painter.LineClips.back().Right, 50);
  EXPECT_TRUE(Painter.DashPatterns.back().empty());  // a single underline is solid
}

TEST_F(TdxGraphicsBoxExportTest, SmallTextIsAHatchedBarOfTheTextsHeightLessTwoPixels) {
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Pixel);
  // The painter has to measure in the same unit as the model, so its resolution is taken after the
  // layout unit is changed and before the exporter is made.
  Painter.Dpi = Model.LayoutUnitConverter()->Dpi();
  InsertRuns({u"ab"});
  TdxPage* page = BuildPage();
  TdxParagraphFinalFormatter formatter(Layout.get());
  formatter.FormatPage(page);
  // The box made 5 high: with 6 readable and a pixel of 2 it is a bar 1 high.
  TdxBox* box = FirstRow(page)->Boxes()[0];
  // Only the height changes. At 5 it is under the readable 6, which makes the exporter draw a bar
  // in place of the text; one pixel of 2 comes off at the top and at the bottom, leaving 102 to
  // 103.
  box->SetBounds({box->Bounds().Left, 100, box->Bounds().Right, 105});
  auto exporter = MakeExporter<TdxScreenOptimizedGraphicsDocumentLayoutExporter>();
  ASSERT_EQ(exporter->Pixel(), 2);
  exporter->SetMinReadableTextHeight(6);
  Painter.Recorder.Clear();
  exporter->ExportTextBox(static_cast<TdxTextBox*>(box));
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillHatchedRectangle", 0, 102, 20, 103, 0xFF000000}));
}

TEST_F(TdxGraphicsBoxExportTest, MisspelledWordsAreUnderlinedWithARedWave) {
  InsertRuns({u"ab", u" ", u"cd"});
  // The interval is created through the table's manager, so the manager has to be set first. Log
  // positions 3 to 5 are "cd", the end being exclusive.
  Main().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Main()));
  Main().SpellCheckerManager()->CreateMisspelledInterval(
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 3),
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 5), TdxSpellingError::seMisspelling);
  const TCalls calls = Paint<TdxScreenOptimizedGraphicsDocumentLayoutExporter>();
  const TCalls wave = Only(calls, "DrawLines");
  ASSERT_EQ(wave.size(), 1u);
  // One zigzag under "cd" in opaque red: the points alternate between the wave's top and bottom.
  EXPECT_EQ(wave[0].Color, 0xFFFF0000u);
  EXPECT_EQ(wave[0].Left, 30);
  EXPECT_LE(wave[0].Right, 50);
  const std::vector<TPointF>& points = Painter.Polylines.back();
  ASSERT_GE(points.size(), 3u);
  EXPECT_NE(points[0].Y, points[1].Y);
  // Equal first and third points with a different second one make a zigzag; a straight line would
  // fail the check above.
  EXPECT_EQ(points[0].Y, points[2].Y);
  // The plain graphics exporter (printing) draws no squiggles.
  EXPECT_TRUE(Only(Paint(), "DrawLines").empty());
}

// Laid out in twips a layout unit is a fifteenth of a screen pixel: the wave's pen stays 1/300
// inch wide (a pen of one unit draws nothing one sees), and the wave still turns under the word.
TEST_F(TdxGraphicsBoxExportTest, AMisspelledWordsWaveIsAsThickInTwipsAsInDocuments) {
  for (const TdxDocumentLayoutUnit unit : {TdxDocumentLayoutUnit::Document, TdxDocumentLayoutUnit::Twip}) {
    SCOPED_TRACE(static_cast<int>(unit));
    Model.SetLayoutUnit(unit);
    // A word of 30 characters, wide enough for the wave to turn at two pixels a step in either unit.
    InsertRuns({u"ab", u" ", u"abcdefghijklmnopqrstuvwxyzabcd"});
    // Each pass sets a new manager, which starts without the interval of the pass before, so one
    // wave is expected both times. Positions 3 to 33 are the 30 letters after "ab" and the space.
    Main().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Main()));
    Main().SpellCheckerManager()->CreateMisspelledInterval(
        TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 3),
        TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 33), TdxSpellingError::seMisspelling);
    // Paint clears the recorder's calls, while this list belongs to the painter. Without clearing
    // it the second pass would find the width of the first one too.
    Painter.LineWidths.clear();
    const TCalls wave = Only(Paint<TdxScreenOptimizedGraphicsDocumentLayoutExporter>(), "DrawLines");
    ASSERT_EQ(wave.size(), 1u);
    ASSERT_EQ(Painter.LineWidths.size(), 1u);
    // At 300 units to the inch the pen is 1 unit wide, at 1440 twips to the inch it is 4.8.
    EXPECT_FLOAT_EQ(Painter.LineWidths.back(), Model.LayoutUnitConverter()->Dpi() / 300.0f);
    ASSERT_GE(Painter.Polylines.back().size(), 3u);
  }
}

// The squiggles take the colour and style of the registered spell checker's check-as-you-type
// options: a straight line for the line style.
TEST_F(TdxGraphicsBoxExportTest, SquigglesFollowTheRegisteredSpellChecker) {
  // A minimal checker that hands out its own options. The pointer it returns is to a member, so it
  // is good only while the checker lives.
  struct TChecker : IdxSpellChecker, IdxSpellChecker3 {
    TChecker() : Options(nullptr) {}
    const TdxSpellCheckerCustomCheckAsYouTypeOptions* CheckAsYouTypeOptions() const override {
      return &Options;
    }
    struct TOptions : TdxSpellCheckerCustomCheckAsYouTypeOptions {
      using TdxSpellCheckerCustomCheckAsYouTypeOptions::TdxSpellCheckerCustomCheckAsYouTypeOptions;
      void ActiveChanged() override {}
    } Options;
  };
  InsertRuns({u"ab", u" ", u"cd"});
  Main().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Main()));
  Main().SpellCheckerManager()->CreateMisspelledInterval(
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 3),
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 5), TdxSpellingError::seMisspelling);
  // The test keeps its own pointer to the registered checker, so it can change the style between
  // the two paintings without registering it again.
  auto checker = std::make_shared<TChecker>();
  checker->Options.SetUnderlineColor(0x400000FF);  // the alpha is made opaque
  checker->Options.SetUnderlineStyle(TdxSpellCheckerUnderlineStyle::usLine);
  TdxSpellCheckerInstance::SetInstance(checker);
  const TCalls line = Only(Paint<TdxScreenOptimizedGraphicsDocumentLayoutExporter>(), "DrawLines");
  checker->Options.SetUnderlineStyle(TdxSpellCheckerUnderlineStyle::usWavyLine);
  const TCalls wave = Only(Paint<TdxScreenOptimizedGraphicsDocumentLayoutExporter>(), "DrawLines");
  // The registered instance is global. It is taken away before the first assertion, because a
  // failing ASSERT leaves the test at once and the checker would stay registered for the tests
  // that follow.
  TdxSpellCheckerInstance::SetInstance(nullptr);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].Color, 0xFF0000FFu);
  EXPECT_EQ(line[0].Top, line[0].Bottom);  // straight across
  EXPECT_EQ(line[0].Left, 30);
  EXPECT_EQ(line[0].Right, 50);
  ASSERT_EQ(wave.size(), 1u);
  EXPECT_EQ(wave[0].Color, 0xFF0000FFu);
  EXPECT_LT(wave[0].Top, wave[0].Bottom);
}

TEST_F(TdxGraphicsBoxExportTest, BreaksShowTheirLabelsAcrossTheRowOnlyWithMarksShown) {
  InsertRuns({u"ab"});
  TdxPage* page = BuildPage();
  TdxRow* row = FirstRow(page);
  auto* pageBreak = new TdxPageBreakBox();
  pageBreak->SetStartPos(TdxFormatterPosition(0, 1, 0));
  pageBreak->SetEndPos(TdxFormatterPosition(0, 1, 0));
  pageBreak->SetBounds({20, 0, 500, 20});
  // Index 1 is right after the text box "ab", which ends at 20 where the break begins. The
  // document itself has no break; only the laid out row gets one.
  row->Boxes().Insert(1, pageBreak);
  auto exporter = MakeExporter<TdxGraphicsDocumentLayoutExporter>();
  page->ExportTo(*exporter);
  EXPECT_TRUE(Only(Painter.Recorder.Calls(), "DrawString:Page Break").empty());
  // The same exporter paints the page twice, so the first painting is dropped to count the label
  // once.
  Painter.Recorder.Clear();
  exporter->SetShowWhitespace(true);
  page->ExportTo(*exporter);
  const TCalls label = Only(Painter.Recorder.Calls(), "DrawString:Page Break");
  ASSERT_EQ(label.size(), 1u);
  // "Page Break" is 50 wide on the recording painter: centred in 20..500.
  EXPECT_EQ(label[0].Left, 235);
}

TEST_F(TdxGraphicsBoxExportTest, ALineBreakIsACarriageReturnArrowInASquare) {
  InsertRuns({u"ab"});
  TdxPage* page = BuildPage();
  auto* lineBreak = new TdxLineBreakBox();
  lineBreak->SetStartPos(TdxFormatterPosition(0, 1, 0));
  lineBreak->SetBounds({20, 0, 30, 20});
  FirstRow(page)->Boxes().Insert(1, lineBreak);
  auto exporter = MakeExporter<TdxGraphicsDocumentLayoutExporter>();
  exporter->SetShowWhitespace(true);
  page->ExportTo(*exporter);
  const TCalls arrow = Only(Painter.Recorder.Calls(), "FillPolygon");
  ASSERT_EQ(arrow.size(), 1u);
  // Square glyph of 10 centred in the 20-high box: x 20..30 scaled 0..0.9, y 5..15 scaled 0.1..0.85.
  EXPECT_FLOAT_EQ(arrow[0].Left, 20);
  // The box is 10 wide and 20 high, so the square's side is 10 and its top is at 5. That gives 20
  // + 10 * 0.9 = 29 here, then 5 + 10 * 0.1 = 6 and 5 + 10 * 0.85 = 13.5 below.
  EXPECT_FLOAT_EQ(arrow[0].Right, 29);
  EXPECT_FLOAT_EQ(arrow[0].Top, 6);
  EXPECT_FLOAT_EQ(arrow[0].Bottom, 13.5f);
}

}  // namespace

namespace {

TEST_F(TdxGraphicsBoxExportTest, AMarkThatEndsATableCellIsACurrencySign) {
  InsertRuns({u"in"});
  Main().InsertParagraph(TextLength());
  InsertRuns({u"out"});
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 1);
  ASSERT_NE(table, nullptr);
  TdxTableCell* cell = table->FirstRow()->Cells()->Items(0);
  // The test depends on this: paragraph 0 is the last of its cell, so its mark is the one that
  // ends the cell, while paragraph 1 stays outside the table.
  ASSERT_EQ(cell->EndParagraphIndex(), 0);
  TdxTableCellViewInfo cellView(nullptr, cell, 0, 1000, 0, 1000, 0, 0, 1, 0, 1);
  TdxTableCellRow inCell(&cellView);
  inCell.SetParagraph(Paragraph(0));
  TdxRow outside;
  outside.SetParagraph(Paragraph(1));
  TdxParagraphMarkBox first;
  // A paragraph's last run is its mark, so both boxes stand for real marks and differ just in the
  // row they are exported in.
  first.SetStartPos(TdxFormatterPosition(Paragraph(0)->LastRunIndex(), 0, 0));
  first.SetBounds({20, 0, 30, 20});
  TdxParagraphMarkBox second;
  second.SetStartPos(TdxFormatterPosition(Paragraph(1)->LastRunIndex(), 0, 0));
  second.SetBounds({30, 40, 40, 60});

  auto exporter = MakeExporter<TdxGraphicsDocumentLayoutExporter>();
  exporter->SetShowWhitespace(true);
  // The boxes are exported one by one, not through a page, so the test has to say which row each
  // is in before exporting it.
  exporter->SetCurrentRow(&inCell);
  exporter->ExportParagraphMarkBox(&first);
  exporter->SetCurrentRow(&outside);
  exporter->ExportParagraphMarkBox(&second);
  // The rows are local to the test; the exporter is not left pointing at one.
  exporter->SetCurrentRow(nullptr);
  EXPECT_EQ(Painter.Recorder.Operations(), "DrawString:\u00A4 DrawString:\u00B6");
}

}  // namespace

namespace {

TEST_F(TdxGraphicsBoxExportTest, BordersStartAtTheirEdgesAndCornersCloseTheCrossing) {
  TdxBorderInfo single;
  single.SetStyle(TdxBorderLineStyle::Single);
  single.SetWidth(15);
  single.SetColor(0xFF112233);
  auto exporter = MakeExporter<TdxGraphicsDocumentLayoutExporter>({100, 100, 2000, 2000});
  const TdxDocumentModelUnitToLayoutUnitConverter* converter = Model.ToDocumentLayoutUnitConverter();
  const float width = converter->ToLayoutUnits(15.0f);
  // Rounds to the nearest whole number but not below 1: 2.5 becomes 3, and 0.4 becomes 1, so a
  // thin border still shows.
  const float w = std::max(1.0f, std::trunc(width + 0.5f));  // snapped to whole pixels
  TdxTableCellVerticalBorderViewInfo left(nullptr, &single, 0, 0, converter);
  // The rectangle has no width of its own, left and right both being 200. The thickness comes from
  // the border, and the page's 100, 100 moves the line to 300 across and 400 to 700 down.
  exporter->ExportTableBorder(&left, {200, 300, 200, 600});
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  // At the page's place on the surface, from the border's coordinate on.
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 300, 400, 300 + w, 700, 0xFF112233}));
  // Lines of no style draw nothing.
  Painter.Recorder.Clear();
  TdxBorderInfo none;
  none.SetStyle(TdxBorderLineStyle::None);
  TdxTableCellVerticalBorderViewInfo hidden(nullptr, &none, 0, 0, converter);
  exporter->ExportTableBorder(&hidden, {200, 300, 200, 600});
  EXPECT_TRUE(Painter.Recorder.Calls().empty());

  // A dotted border is a dashed line down the cell's edge.
  TdxBorderInfo dotted;
  dotted.SetStyle(TdxBorderLineStyle::Dotted);
  dotted.SetWidth(15);
  TdxTableCellVerticalBorderViewInfo dots(nullptr, &dotted, 0, 0, converter);
  exporter->ExportTableBorder(&dots, {200, 300, 200, 600});
  ASSERT_EQ(Only(Painter.Recorder.Calls(), "DrawLines").size(), 1u);
  EXPECT_FALSE(Painter.DashPatterns.back().empty());
  EXPECT_EQ(Painter.Polylines.back()[0].Y, 400);
  EXPECT_EQ(Painter.Polylines.back()[1].Y, 700);

  // Where four single borders cross, the corner covers the crossing, also at the page's place.
  Painter.Recorder.Clear();
  std::unique_ptr<TdxCornerViewInfoBase> corner =
      TdxCornerViewInfoBase::CreateCorner(*converter, &single, &single, &single, &single, 0);
  exporter->ExportTableBorderCorner(corner.get(), 500, 500);
  // Without this the loop below would pass on a corner that drew nothing.
  ASSERT_FALSE(Painter.Recorder.Calls().empty());
  for (const auto& piece : Painter.Recorder.Calls()) {
    // The crossing at 500 lies at 600 on the surface. Each piece has to reach into the band of one
    // border width on either side of it.
    EXPECT_LE(piece.Left, 600 + w);
    EXPECT_GE(piece.Right, 600 - w);
    EXPECT_EQ(piece.Color, 0xFF112233u);
  }
}

}  // namespace
