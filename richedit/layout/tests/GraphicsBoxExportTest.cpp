#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/layout/GraphicsLayoutExporter.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/tests/FinalPaintFixture.h"
#include "richedit/layout/tests/RecordingLayoutPainter.h"
#include "richedit/model/BorderInfo.h"
#include "richedit/model/SpellCheckerManager.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableBorderCorners.h"
#include "richedit/model/TableViewInfo.h"
#include "richedit/model/UnderlineBox.h"

namespace {

class TdxGraphicsBoxExportTest : public TdxFinalPaintFixture {
 protected:
  // Lays out and finally formats the document, then paints its page.
  template <typename TExporter = TdxGraphicsDocumentLayoutExporter>
  std::vector<platform::testing::RecordedPaint> Paint(bool AShowWhitespace = false,
                                                      const TdxFormattingMarkVisibility& AMarks = {},
                                                      int32_t AMinReadable = 0) {
    TdxPage* page = BuildPage();
    TdxParagraphFinalFormatter formatter(Layout.get());
    formatter.FormatPage(page);
    Painter.Recorder.Clear();
    std::unique_ptr<TExporter> exporter = MakeExporter<TExporter>();
    exporter->SetShowWhitespace(AShowWhitespace);
    exporter->SetFormattingMarkVisibility(AMarks);
    exporter->SetMinReadableTextHeight(AMinReadable);
    page->ExportTo(*exporter);
    return Painter.Recorder.Calls();
  }
  template <typename TExporter>
  std::unique_ptr<TExporter> MakeExporter() {
    if constexpr (std::is_same_v<TExporter, TdxGraphicsDocumentLayoutExporter>)
      return std::make_unique<TExporter>(&Main(), &Painter, TRect{0, 0, 2000, 2000});
    else
      return std::make_unique<TExporter>(&Main(), &Painter, TRect{0, 0, 2000, 2000}, 2);
  }
  static std::vector<platform::testing::RecordedPaint> Only(
      const std::vector<platform::testing::RecordedPaint>& ACalls, const std::string& AOperation) {
    std::vector<platform::testing::RecordedPaint> result;
    for (const auto& call : ACalls)
      if (call.Operation == AOperation) result.push_back(call);
    return result;
  }

  TdxRecordingLayoutPainter Painter;
};

using TCalls = std::vector<platform::testing::RecordedPaint>;

TEST_F(TdxGraphicsBoxExportTest, TextIsDrawnInItsBoxAndMarksOnlyWhenShown) {
  InsertRuns({u"ab", u" ", u"cd"});
  TCalls calls = Paint();
  // The text boxes, nothing for the space and the paragraph mark.
  EXPECT_EQ(Only(calls, "DrawString:ab").size(), 1u);
  EXPECT_EQ(Only(calls, "DrawString:cd").size(), 1u);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(Only(calls, "DrawString:ab")[0].Color, 0xFF000000u);  // automatic colour on white

  // Shown marks: a middle dot per space and one pilcrow for the paragraph's mark.
  calls = Paint(true);
  EXPECT_EQ(Only(calls, "DrawString:\u00B7").size(), 1u);
  EXPECT_EQ(Only(calls, "DrawString:\u00B6").size(), 1u);

  // Only the paragraph marks made visible: the pilcrow without the dots.
  TdxFormattingMarkVisibility marks;
  marks.ParagraphMark = TdxRichEditFormattingMarkVisibility::Visible;
  calls = Paint(false, marks);
  EXPECT_EQ(Only(calls, "DrawString:\u00B6").size(), 1u);
  EXPECT_EQ(Only(calls, "DrawString:\u00B7").size(), 0u);
}

TEST_F(TdxGraphicsBoxExportTest, ASpaceBoxSpreadsItsDotsOverItsWidth) {
  struct Case {
    int32_t Width;
    std::vector<int32_t> Widths;
  };
  for (const Case& c : std::vector<Case>{{10, {3, 3, 4}}, {2, {0, 1, 1}}}) {
    SCOPED_TRACE(c.Width);
    TdxRecordingLayoutPainter painter;
    TdxGraphicsDocumentLayoutExporter exporter(&Main(), &painter, {0, 0, 1000, 1000});
    exporter.SetShowWhitespace(true);
    InsertRuns({u"   "});
    const int32_t run = Main().Runs()->Count() - 2;
    TdxSpaceBoxa box;
    box.SetStartPos(TdxFormatterPosition(run, 0, 0));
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
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0].Operation, "FillRectangle");  // the highlight
  EXPECT_EQ(calls[0].Color, 0xFFFFFF00u);
  EXPECT_EQ(calls[1].Operation, "DrawString:ab");
  EXPECT_EQ(calls[2].Operation, "DrawString:cd");
  // The underline of "cd" only, in its own colour, below the base line.
  EXPECT_EQ(calls.back().Operation, "FillRectangle");
  EXPECT_EQ(calls.back().Color, 0xFF0000FFu);
  EXPECT_EQ(calls.back().Left, 30);
  EXPECT_EQ(calls.back().Right, 50);
  EXPECT_GE(calls.back().Top, 16);
}

TEST_F(TdxGraphicsBoxExportTest, SmallTextIsAHatchedBarOfTheTextsHeightLessTwoPixels) {
  InsertRuns({u"ab"});
  TdxPage* page = BuildPage();
  TdxParagraphFinalFormatter formatter(Layout.get());
  formatter.FormatPage(page);
  // The box made 5 high: with 6 readable and a pixel of 2 it is a bar 1 high.
  TdxBox* box = FirstRow(page)->Boxes()[0];
  box->SetBounds({box->Bounds().Left, 100, box->Bounds().Right, 105});
  TdxScreenOptimizedGraphicsDocumentLayoutExporter exporter(&Main(), &Painter, {0, 0, 2000, 2000}, 2);
  exporter.SetMinReadableTextHeight(6);
  Painter.Recorder.Clear();
  exporter.ExportTextBox(static_cast<TdxTextBox*>(box));
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillHatchedRectangle", 0, 102, 20, 103, 0xFF000000}));
}

TEST_F(TdxGraphicsBoxExportTest, MisspelledWordsAreUnderlinedWithARedWave) {
  InsertRuns({u"ab", u" ", u"cd"});
  Main().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Main()));
  Main().SpellCheckerManager()->CreateMisspelledInterval(
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 3),
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 5), TdxSpellingError::seMisspelling);
  const TCalls calls = Paint<TdxScreenOptimizedGraphicsDocumentLayoutExporter>();
  const TCalls wave = Only(calls, "DrawLine");
  ASSERT_FALSE(wave.empty());
  for (const auto& line : wave) {
    EXPECT_EQ(line.Color, 0xFFFF0000u);
    EXPECT_GE(line.Left, 30);
    EXPECT_LE(line.Right, 50);
  }
  EXPECT_EQ(wave.front().Left, 30);
  EXPECT_EQ(wave.back().Right, 50);
  // The plain graphics exporter (printing) draws no squiggles.
  EXPECT_TRUE(Only(Paint(), "DrawLine").empty());
}

TEST_F(TdxGraphicsBoxExportTest, BreaksShowTheirLabelsAcrossTheRowOnlyWithMarksShown) {
  InsertRuns({u"ab"});
  TdxPage* page = BuildPage();
  TdxRow* row = FirstRow(page);
  auto* pageBreak = new TdxPageBreakBox();
  pageBreak->SetStartPos(TdxFormatterPosition(0, 1, 0));
  pageBreak->SetEndPos(TdxFormatterPosition(0, 1, 0));
  pageBreak->SetBounds({20, 0, 500, 20});
  row->Boxes().Insert(1, pageBreak);
  TdxGraphicsDocumentLayoutExporter exporter(&Main(), &Painter, {0, 0, 2000, 2000});
  page->ExportTo(exporter);
  EXPECT_TRUE(Only(Painter.Recorder.Calls(), "DrawString:Page Break").empty());
  Painter.Recorder.Clear();
  exporter.SetShowWhitespace(true);
  page->ExportTo(exporter);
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
  TdxGraphicsDocumentLayoutExporter exporter(&Main(), &Painter, {0, 0, 2000, 2000});
  exporter.SetShowWhitespace(true);
  page->ExportTo(exporter);
  const TCalls arrow = Only(Painter.Recorder.Calls(), "FillPolygon");
  ASSERT_EQ(arrow.size(), 1u);
  // Square glyph of 10 centred in the 20-high box: x 20..30 scaled 0..0.9, y 5..15 scaled 0.1..0.85.
  EXPECT_FLOAT_EQ(arrow[0].Left, 20);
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
  ASSERT_EQ(cell->EndParagraphIndex(), 0);
  TdxTableCellViewInfo cellView(nullptr, cell, 0, 1000, 0, 1000, 0, 0, 1, 0, 1);
  TdxTableCellRow inCell(&cellView);
  inCell.SetParagraph(Paragraph(0));
  TdxRow outside;
  outside.SetParagraph(Paragraph(1));
  TdxParagraphMarkBox first;
  first.SetStartPos(TdxFormatterPosition(Paragraph(0)->LastRunIndex(), 0, 0));
  first.SetBounds({20, 0, 30, 20});
  TdxParagraphMarkBox second;
  second.SetStartPos(TdxFormatterPosition(Paragraph(1)->LastRunIndex(), 0, 0));
  second.SetBounds({30, 40, 40, 60});

  TdxGraphicsDocumentLayoutExporter exporter(&Main(), &Painter, {0, 0, 2000, 2000});
  exporter.SetShowWhitespace(true);
  exporter.SetCurrentRow(&inCell);
  exporter.ExportParagraphMarkBox(&first);
  exporter.SetCurrentRow(&outside);
  exporter.ExportParagraphMarkBox(&second);
  exporter.SetCurrentRow(nullptr);
  EXPECT_EQ(Painter.Recorder.Operations(), "DrawString:\u00A4 DrawString:\u00B6");
}

}  // namespace

namespace {

TEST_F(TdxGraphicsBoxExportTest, BordersAreCentredOnTheirLinesAndCornersCloseTheCrossing) {
  TdxBorderInfo single;
  single.SetStyle(TdxBorderLineStyle::Single);
  single.SetWidth(15);
  single.SetColor(0xFF112233);
  TdxGraphicsDocumentLayoutExporter exporter(&Main(), &Painter, {100, 100, 2000, 2000});
  const float width = Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(15.0f);
  const int32_t w = std::max(1, static_cast<int32_t>(std::lround(width)));
  exporter.DrawBorderLine(single, width, {200, 300, 200, 600}, true);
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", static_cast<float>(200 - w / 2), 300,
                                              static_cast<float>(200 - w / 2 + w), 600, 0xFF112233}));
  // Lines of no style draw nothing.
  Painter.Recorder.Clear();
  TdxBorderInfo none;
  none.SetStyle(TdxBorderLineStyle::None);
  exporter.DrawBorderLine(none, width, {200, 300, 200, 600}, true);
  EXPECT_TRUE(Painter.Recorder.Calls().empty());

  // Where four single borders cross, the corner covers the crossing (in drawing coordinates).
  std::unique_ptr<TdxCornerViewInfoBase> corner = TdxCornerViewInfoBase::CreateCorner(
      *Model.ToDocumentLayoutUnitConverter(), &single, &single, &single, &single, 0);
  exporter.ExportTableBorderCorner(corner.get(), 500, 500);
  ASSERT_FALSE(Painter.Recorder.Calls().empty());
  for (const auto& piece : Painter.Recorder.Calls()) {
    EXPECT_LE(piece.Left, 600 + w);
    EXPECT_GE(piece.Right, 600 - w);
    EXPECT_EQ(piece.Color, 0xFF112233u);
  }
}

}  // namespace

namespace {

TEST(TdxGraphicsDocumentLayoutExporter, CompoundBordersSplitTheirWidthIntoLinesAndGaps) {
  struct Case {
    TdxBorderLineStyle Style;
    float Width;
    std::vector<int32_t> Steps;  // first-line offset, then line, gap, line...
  };
  const std::vector<Case> cases = {
      {TdxBorderLineStyle::Single, 9, {}},  // one line: drawn as a plain or patterned line
      {TdxBorderLineStyle::Double, 9, {0, 3, 3, 3}},
      {TdxBorderLineStyle::Triple, 10, {0, 2, 2, 2, 2, 2}},
      {TdxBorderLineStyle::ThinThickSmallGap, 10, {0, 1, 1, 8}},
      {TdxBorderLineStyle::Double, 1, {0, 1, 1, 1}},  // thin parts keep one unit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    EXPECT_EQ(TdxGraphicsDocumentLayoutExporter::GetCompoundBorderSteps(c.Style, c.Width), c.Steps);
  }
}

TEST(TdxGraphicsDocumentLayoutExporter, TiledPicturesRepeatFromTheCornerAndStayBounded) {
  const std::vector<TRect> tiles = TdxGraphicsDocumentLayoutExporter::GetImageTiles({0, 0, 25, 10}, {10, 10});
  EXPECT_EQ(tiles, (std::vector<TRect>{{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}}));
  // A one-unit picture over a very wide box: the tiles grow instead of multiplying without end.
  const std::vector<TRect> many =
      TdxGraphicsDocumentLayoutExporter::GetImageTiles({0, 0, 100000, 10}, {1, 10});
  EXPECT_LE(static_cast<int64_t>(many.size()), TdxGraphicsDocumentLayoutExporter::MaxImageTilesPerSide);
  ASSERT_FALSE(many.empty());
  EXPECT_GE(many.back().Right, 100000);
  EXPECT_TRUE(TdxGraphicsDocumentLayoutExporter::GetImageTiles({0, 0, 10, 10}, {0, 10}).empty());
}

}  // namespace
