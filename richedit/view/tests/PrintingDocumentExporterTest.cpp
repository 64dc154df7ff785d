#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/testing/TestSupport.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/FinalPaintFixture.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/RecordingLayoutPainter.h"
#include "richedit/view/PrintingDocumentExporter.h"

namespace {

// Documents laid out in 1/300 inch, as the print copy is: 14400 twips are 3000 units; every
// character is 10 units wide and rows 20 high.
class PrintingDocumentExporterTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    SetPage(14400, 14400);
  }
  void SetText(const String& AText) {
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
  }
  // The layout exported into the report.
  void Print(TdxPrintingReport& AReport) {
    Run = ::FormatFresh(Model, Main(), Measurer.get());
    TdxParagraphFinalFormatter(&Run->Layout).FormatPages(Run->Layout.Pages());
    TdxPrintingDocumentExporter exporter(&Model, TdxTextColors::Default());
    exporter.Export(Run->Layout, AReport);
  }
  // The operations of drawing page 0, text with its string.
  std::string Drawn(const TdxPrintingReport& AReport, int32_t APixelsPerInch = 300) {
    Canvas.Recorder.Clear();
    Canvas.TextClips.clear();
    AReport.DrawPage(0, Canvas, APixelsPerInch);
    return Canvas.Recorder.Operations();
  }

  std::unique_ptr<TdxFormattingRun> Run;
  TdxRecordingCanvas Canvas;
};

bool Contains(const std::string& AText, const std::string& APart) {
  return AText.find(APart) != std::string::npos;
}

}  // namespace

TEST_F(PrintingDocumentExporterTest, TextPrintsWithoutMarksAndEachPageIsACellBelowTheLast) {
  SetText(u"one two\rthree");
  Model.DocumentProperties()->SetPageBackColor(0xFF00FF00);
  TdxPrintingReport report;
  Print(report);
  ASSERT_EQ(report.Pages().size(), 1u);
  EXPECT_EQ(report.Pages()[0]->Bounds(), (TRect{0, 0, 3000, 3000}));
  EXPECT_EQ(report.VerticalDelimiters(), (std::vector<int32_t>{0, 3000}));
  EXPECT_EQ(report.Progress(), 100);
  const std::string drawn = Drawn(report);
  EXPECT_EQ(drawn, "DrawString:one DrawString:two DrawString:three");
  // The text stands where the layout put it, in the text's colour and font.
  const auto& calls = Canvas.Recorder.Calls();
  EXPECT_EQ(calls[0].Left, 0);
  EXPECT_EQ(calls[1].Left, 40);
  EXPECT_EQ(calls[2].Top, 20);
  EXPECT_EQ(calls[0].Color, 0xFF000000u);
  ASSERT_EQ(report.Fonts().size(), 1u);  // one font for all three
  // Without the whole-page option the page colour stays off the paper.
  EXPECT_FALSE(report.BackgroundBrush());
  EXPECT_EQ(report.BackgroundColor(), 0xFFFFFFFFu);
}

TEST_F(PrintingDocumentExporterTest, ThePageColourCoversWholePagesOnlyWhenTheReportAsks) {
  SetText(u"text");
  Model.DocumentProperties()->SetPageBackColor(0xFF00FF00);
  TdxPrintingReport report(true);
  Print(report);
  EXPECT_TRUE(report.BackgroundBrush());
  EXPECT_EQ(report.BackgroundColor(), 0xFF00FF00u);
  EXPECT_EQ(Drawn(report), "FillRectangle DrawString:text");
  EXPECT_EQ(Canvas.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"FillRectangle", 0, 0, 3000, 3000, 0xFF00FF00}));
}

TEST_F(PrintingDocumentExporterTest, HighlightedTextPrintsItsBackgroundUnderTheText) {
  SetText(u"marked");
  Main().Runs()->GetItem(0)->CharacterProperties()->SetBackColor(0xFFFFFF00);
  TdxPrintingReport report;
  Print(report);
  EXPECT_EQ(Drawn(report), "FillRectangle DrawString:marked");
  EXPECT_EQ(Canvas.Recorder.Calls()[0].Color, 0xFFFFFF00u);
}

TEST_F(PrintingDocumentExporterTest, CellTextGoesIntoClippedCellsAtTheCellsPlace) {
  SetText(u"a\rlong cell text\rc\rd\rafter");
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
  MakeCellsPlain(table, 720);  // 150 units
  PlainParagraphs();
  table->Rows()->Items(0)->Cells()->Items(1)->Properties()->SetBackgroundColor(0xFF0000FF);
  TdxPrintingReport report;
  Print(report);
  const TdxOfficeBrick& page = *report.Pages()[0];
  // One clipped cell per row of cell text, placed at its cell.
  int32_t clipped = 0;
  for (const auto& cell : page.Cells()) {
    EXPECT_TRUE(cell->ClipChildren());
    ++clipped;
  }
  EXPECT_EQ(clipped, 4);
  const std::string drawn = Drawn(report);
  EXPECT_TRUE(Contains(drawn, "FillRectangle")) << drawn;  // the blue cell
  EXPECT_TRUE(Contains(drawn, "DrawString:a ")) << drawn;
  EXPECT_TRUE(Contains(drawn, "DrawString:after")) << drawn;
  // "long cell text" wraps in its 150-unit cell and every part is cut at the cell's edges.
  const auto& calls = Canvas.Recorder.Calls();
  for (size_t i = 0, text = 0; i < calls.size(); ++i) {
    if (calls[i].Operation.rfind("DrawString:", 0) != 0) continue;
    const TRectF clip = Canvas.TextClips[text++];
    if (calls[i].Operation == "DrawString:after") {
      EXPECT_LT(clip.Left, -1e8f);  // outside the table nothing clips
      continue;
    }
    SCOPED_TRACE(calls[i].Operation);
    EXPECT_LE(clip.Left, calls[i].Left);
    EXPECT_LE(clip.Right - clip.Left, 150.0f);
  }
}

// A cell of a table nested in another prints its background over the outer cell's.
TEST_F(PrintingDocumentExporterTest, TheCellOfANestedTablePrintsItsBackground) {
  SetText(u"inner\router text\rafter");
  TdxTable* inner = Main().ConvertParagraphsToTable(0, 1, 1);
  auto* outer = new TdxTable(&Main(), nullptr, 1, 1);
  Main().TableCellsManager()->InitializeTableCell(outer->FirstRow()->FirstCell(), 0, 1);
  Main().Tables()->Add(outer);
  ASSERT_EQ(inner->NestedLevel(), 1);
  MakeCellsPlain(outer, 1440);
  MakeCellsPlain(inner, 720);
  PlainParagraphs();
  outer->FirstRow()->FirstCell()->Properties()->SetBackgroundColor(0xFF00FF00);
  inner->FirstRow()->FirstCell()->Properties()->SetBackgroundColor(0xFF0000FF);
  TdxPrintingReport report;
  Print(report);
  const std::string drawn = Drawn(report);
  std::vector<uint32_t> fills;
  for (const auto& call : Canvas.Recorder.Calls())
    if (call.Operation == "FillRectangle") fills.push_back(call.Color);
  EXPECT_EQ(fills, (std::vector<uint32_t>{0xFF00FF00u, 0xFF0000FFu})) << drawn;
}

TEST_F(PrintingDocumentExporterTest, PrintingHasNoPainter) {
  TdxPrintingDocumentExporter exporter(&Model, TdxTextColors::Default());
  EXPECT_THROW_MESSAGE(exporter.Painter(), platform::NotImplementedException, u"Painter");
}

TEST(TdxPrintingDocumentExporter, LineTypesMapToTheReportsKindsOfTheSameName) {
  using T = TdxRichEditUnderlineType;
  using K = platform::UnderlineKind;
  const std::pair<T, K> underlines[] = {
      {T::None, K::None},
      {T::Single, K::Single},
      {T::Dotted, K::Dotted},
      {T::Dashed, K::Dashed},
      {T::DashDotted, K::DashDotted},
      {T::DashDotDotted, K::DashDotDotted},
      {T::Double, K::Double},
      {T::HeavyWave, K::HeavyWave},
      {T::LongDashed, K::LongDashed},
      {T::ThickSingle, K::ThickSingle},
      {T::ThickDotted, K::ThickDotted},
      {T::ThickDashed, K::ThickDashed},
      {T::ThickDashDotted, K::ThickDashDotted},
      {T::ThickDashDotDotted, K::ThickDashDotDotted},
      {T::ThickLongDashed, K::ThickLongDashed},
      {T::DoubleWave, K::DoubleWave},
      {T::Wave, K::Wave},
      {T::DashSmallGap, K::DashSmallGap},
  };
  for (const auto& [type, kind] : underlines) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(TdxPrintingDocumentExporter::ReportUnderlineKind(type), kind);
  }
  EXPECT_EQ(TdxPrintingDocumentExporter::ReportStrikeoutKind(TdxRichEditStrikeoutType::None),
            platform::StrikeoutKind::None);
  EXPECT_EQ(TdxPrintingDocumentExporter::ReportStrikeoutKind(TdxRichEditStrikeoutType::Single),
            platform::StrikeoutKind::Single);
  EXPECT_EQ(TdxPrintingDocumentExporter::ReportStrikeoutKind(TdxRichEditStrikeoutType::Double),
            platform::StrikeoutKind::Double);
}

TEST_F(PrintingDocumentExporterTest, UnderlinesAndStrikeoutsPrintAsLineBricksOfTheirType) {
  SetText(u"under struck");
  Main().Runs()->GetItem(0)->CharacterProperties()->SetFontUnderlineType(TdxRichEditUnderlineType::Dotted);
  Main().Runs()->GetItem(0)->CharacterProperties()->SetFontStrikeoutType(TdxRichEditStrikeoutType::Double);
  TdxPrintingReport report;
  Print(report);
  const TdxOfficeBrick& page = *report.Pages()[0];
  const TdxPatternLineBrick* dotted = nullptr;
  const TdxSolidLineBrick* struck = nullptr;
  for (const auto& item : page.DataItems()) {
    if (auto* brick = dynamic_cast<const TdxPatternLineBrick*>(item.get())) dotted = brick;
    if (auto* brick = dynamic_cast<const TdxSolidLineBrick*>(item.get())) struck = brick;
  }
  ASSERT_NE(dotted, nullptr);
  EXPECT_EQ(dotted->Pattern(), (std::vector<uint16_t>{2, 2}));
  EXPECT_EQ(dotted->Color(), 0xFF000000u);
  // Across the underlined text, and at least one line thick.
  EXPECT_EQ(dotted->Bounds().Left, 0);
  EXPECT_GE(dotted->Bounds().Right, 120);
  EXPECT_GT(dotted->Bounds().Height(), 0);
  ASSERT_NE(struck, nullptr);
  EXPECT_EQ(struck->LineCount(), 2);
  EXPECT_GE(struck->Bounds().Height(), 3);  // two bands and a gap, each at least a unit
  // Drawn: the text, then the dashes and the two strikeout bands.
  const std::string drawn = Drawn(report);
  EXPECT_TRUE(Contains(drawn, "DrawString:under DrawString:struck FillRectangle")) << drawn;
}

TEST_F(PrintingDocumentExporterTest, ShapesPrintTheirFillAndOutlineRingAndATurnedOnePrintsAsAPicture) {
  SetText(u"text");
  TdxFloatingObjectAnchorRun* run = InsertSquareWrappedPicture(
      Main(), 0, {960, 480}, 1440, 1440, TdxRichEditShapeRelativeVerticalPosition::Page,
      TdxRichEditShapeRelativeHorizontalPosition::Page);
  run->Shape()->SetFillColor(0xFFFF0000);
  run->Shape()->SetOutlineColor(0xFF0000FF);
  run->Shape()->SetOutlineWidth(0);
  TdxPrintingReport upright;
  Print(upright);
  // The fill over the content, four outline strips of at least a unit each around it.
  int32_t red = 0, blue = 0;
  for (const auto& item : upright.Pages()[0]->DataItems())
    if (auto* rect = dynamic_cast<const TdxOfficeRectBrick*>(item.get())) {
      if (rect->Color() == 0xFFFF0000) {
        ++red;
        EXPECT_EQ(rect->Bounds().Width(), 200);
        EXPECT_EQ(rect->Bounds().Height(), 100);
      }
      if (rect->Color() == 0xFF0000FF) {
        ++blue;
        EXPECT_GE(rect->Bounds().Width(), 1);
        EXPECT_GE(rect->Bounds().Height(), 1);
      }
    }
  EXPECT_EQ(red, 1);
  EXPECT_EQ(blue, 4);

  // A quarter turn: one picture, as large as the turned box, centred where the box is.
  run->Shape()->SetRotation(Model.UnitConverter()->DegreeToModelUnits(90));
  TdxPrintingReport turned;
  Print(turned);
  const TdxOfficeImageBrick* picture = nullptr;
  for (const auto& item : turned.Pages()[0]->DataItems()) {
    EXPECT_EQ(dynamic_cast<const TdxOfficeRectBrick*>(item.get()), nullptr);  // nothing upright
    if (auto* image = dynamic_cast<const TdxOfficeImageBrick*>(item.get())) picture = image;
  }
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Bounds().Width(), 100);
  EXPECT_EQ(picture->Bounds().Height(), 200);
  EXPECT_EQ(picture->Bounds().Left + 50, 300 + 100);  // same centre as the box
  const platform::Bitmap bitmap = platform::DecodeBitmap(picture->Png());
  EXPECT_EQ(bitmap.Width, 100);
  EXPECT_EQ(bitmap.Height, 200);
  EXPECT_EQ(bitmap.Pixel(50, 100), 0xFFFF0000u);  // the fill, turned with the shape
}

TEST_F(PrintingDocumentExporterTest, AnEllipsePrintsAsThePictureThePainterDrawsOfIt) {
  SetText(u"text");
  TdxFloatingObjectAnchorRun* run = InsertSquareWrappedPicture(
      Main(), 0, {960, 480}, 1440, 1440, TdxRichEditShapeRelativeVerticalPosition::Page,
      TdxRichEditShapeRelativeHorizontalPosition::Page);
  run->Shape()->SetGeometry(TdxShapeGeometryType::Ellipse);
  run->Shape()->SetFillColor(0xFFFF0000);
  TdxPrintingReport report;
  Print(report);
  const TdxOfficeImageBrick* picture = nullptr;
  for (const auto& item : report.Pages()[0]->DataItems()) {
    // No rectangle of the fill: the corners of the box stay clear.
    if (auto* rect = dynamic_cast<const TdxOfficeRectBrick*>(item.get())) {
      EXPECT_NE(rect->Color(), 0xFFFF0000u);
    }
    if (auto* image = dynamic_cast<const TdxOfficeImageBrick*>(item.get())) picture = image;
  }
  ASSERT_NE(picture, nullptr);
  // The box with a margin on each side, the fill at its centre and not at its corners.
  EXPECT_GT(picture->Bounds().Width(), 200);
  const platform::Bitmap bitmap = platform::DecodeBitmap(picture->Png());
  const int32_t margin = (bitmap.Width - 200) / 2;
  EXPECT_EQ(bitmap.Pixel(margin + 100, margin + 50), 0xFFFF0000u);
  EXPECT_NE(bitmap.Pixel(margin + 2, margin + 2), 0xFFFF0000u);
  EXPECT_NE(bitmap.Pixel(margin + 197, margin + 97), 0xFFFF0000u);
}

namespace {

class PrintingFramePaintTest : public TdxFinalPaintFixture {};

}  // namespace

TEST_F(PrintingFramePaintTest, AFrameWithALayoutOfItsOwnPrintsItsShadingBordersAndRows) {
  InsertRuns({u"ab"});
  Main().InsertParagraph(TextLength());
  InsertRuns({u"cd"});
  TdxParagraph& framed = *Paragraph(1);
  framed.CreateFrameProperties();
  framed.ParagraphProperties()->SetBackColor(0xFF00FF00u);
  TdxBorderInfo top;
  top.SetStyle(TdxBorderLineStyle::Single);
  top.SetWidth(15);
  top.SetColor(0xFF0000FFu);
  framed.ParagraphProperties()->SetTopBorder(top);
  Model.ResetMerging();
  TdxPage* page = BuildPage();
  TdxColumn* column = page->Areas()[0]->Columns()[0];
  column->Rows().Delete(1);  // the framed paragraph is laid out in the frame's own layout
  auto* frame = new TdxParagraphFrameBox(framed);
  frame->SetFirstRow(column->Rows()[0]);
  frame->SetBounds({400, 200, 600, 260});
  frame->SetActualSizeBounds({400, 200, 600, 260});
  frame->SetContentBounds({410, 210, 590, 250});
  std::unique_ptr<TdxDocumentLayout> own = OwnLayout(Main(), {410, 210, 590, 250});
  own->Pages()[0]->Areas()[0]->Columns()[0]->Rows().Delete(0);
  frame->SetDocumentLayout(std::move(own));
  column->ParagraphFrames().Add(std::unique_ptr<TdxParagraphFrameBox>(frame));

  TdxPrintingReport report;
  TdxPrintingDocumentExporter exporter(&Model, TdxTextColors::Default());
  exporter.Export(*Layout, report);
  ASSERT_EQ(report.Pages().size(), 1u);  // the frame's own page goes onto the document's page
  TdxRecordingCanvas canvas;
  report.DrawPage(0, canvas);
  const auto& calls = canvas.Recorder.Calls();
  // The body's text, the frame's shading over the whole frame, its top border, its text.
  ASSERT_GE(calls.size(), 4u) << canvas.Recorder.Operations();
  EXPECT_EQ(calls[0].Operation, "DrawString:ab");
  EXPECT_EQ(calls[1], (platform::testing::RecordedPaint{"FillRectangle", 400, 200, 600, 260, 0xFF00FF00u}));
  bool border = false;
  for (const auto& call : calls)
    if (call.Color == 0xFF0000FFu) {
      border = true;
      EXPECT_GE(call.Top, 200);
      EXPECT_LT(call.Top, 210);
    }
  EXPECT_TRUE(border) << canvas.Recorder.Operations();
  EXPECT_EQ(calls.back().Operation, "DrawString:cd");
}

TEST_F(PrintingFramePaintTest, ATextBoxPrintsItsRowsOnTheDocumentsPageAgainstItsFill) {
  InsertRuns({u"ab"});
  TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(0);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(
      anchor, std::make_unique<TdxTextBoxContentType>(&Model));
  TdxPieceTable* text = content->TextBox()->PieceTable();
  anchor->SetContent(std::move(content));
  text->InsertText(0, u"xy");
  anchor->Shape()->SetFillColor(0xFF000000u);
  TdxPage* page = BuildPage();
  auto* box = new TdxFloatingObjectBox();
  box->SetPieceTable(&Main());
  box->SetStartPos(TdxFormatterPosition(anchor->GetRunIndex(), 0, 0));
  box->SetBounds({200, 300, 300, 360});
  box->SetContentBounds({204, 304, 296, 356});
  box->SetDocumentLayout(OwnLayout(*text, {204, 304, 296, 356}));
  page->FloatingObjects().Add(box);  // the page owns it

  TdxPrintingReport report;
  TdxPrintingDocumentExporter exporter(&Model, TdxTextColors::Default());
  exporter.Export(*Layout, report);
  ASSERT_EQ(report.Pages().size(), 1u);
  TdxRecordingCanvas canvas;
  report.DrawPage(0, canvas);
  const auto& calls = canvas.Recorder.Calls();
  ASSERT_FALSE(calls.empty());
  // The fill, then the box's text, white on it; the body's text stays black.
  EXPECT_EQ(calls.back().Operation, "DrawString:xy") << canvas.Recorder.Operations();
  EXPECT_EQ(calls.back().Left, 204);
  EXPECT_EQ(calls.back().Color, 0xFFFFFFFFu);
  bool filled = false;
  for (const auto& call : calls) {
    if (call.Operation == "FillRectangle" && call.Color == 0xFF000000u) filled = true;
    if (call.Operation == "DrawString:ab") {
      EXPECT_EQ(call.Color, 0xFF000000u);
    }
  }
  EXPECT_TRUE(filled);
}

// A box of fixed size whose text is longer than the box prints as the screen shows it: the rows
// that overflow are cut at the box's content bounds and none reaches the body below the box; what
// prints after the box (a second box's fill over the first) still covers its text.
TEST_F(PrintingFramePaintTest, ATextBoxsOverflowingRowsAreCutAtItsContentBounds) {
  InsertRuns({u"ab"});
  Main().InsertParagraph(TextLength());
  InsertRuns({u"cd"});
  TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(0);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(
      anchor, std::make_unique<TdxTextBoxContentType>(&Model));
  TdxPieceTable* text = content->TextBox()->PieceTable();
  anchor->SetContent(std::move(content));
  text->InsertText(0, u"one");
  for (const String& line : {String(u"two"), String(u"three"), String(u"four")}) {
    text->InsertParagraph(text->DocumentEndLogPosition());
    text->InsertText(text->DocumentEndLogPosition(), line);
  }
  TdxFloatingObjectAnchorRun* cover = Main().InsertFloatingObjectAnchor(0);
  cover->Shape()->SetFillColor(0xFF00FF00u);
  TdxPage* page = BuildPage();
  // Rows 20 high from 304: "one" and "two" fit the content's 40, "three" and "four" overflow.
  const TRect inner{204, 304, 296, 344};
  auto* box = new TdxFloatingObjectBox();
  box->SetPieceTable(&Main());
  box->SetStartPos(TdxFormatterPosition(anchor->GetRunIndex(), 0, 0));
  box->SetBounds({200, 300, 300, 348});
  box->SetContentBounds(inner);
  box->SetDocumentLayout(OwnLayout(*text, inner));
  page->FloatingObjects().Add(box);
  auto* over = new TdxFloatingObjectBox();
  over->SetPieceTable(&Main());
  over->SetStartPos(TdxFormatterPosition(cover->GetRunIndex(), 0, 0));
  over->SetBounds({250, 300, 300, 320});
  over->SetContentBounds({250, 300, 300, 320});
  page->FloatingObjects().Add(over);

  TdxPrintingReport report;
  TdxPrintingDocumentExporter exporter(&Model, TdxTextColors::Default());
  exporter.Export(*Layout, report);
  ASSERT_EQ(report.Pages().size(), 1u);
  TdxRecordingCanvas canvas;
  report.DrawPage(0, canvas);
  const auto& calls = canvas.Recorder.Calls();
  const std::string drawn = canvas.Recorder.Operations();
  int32_t rows = 0, shown = 0;
  size_t textIndex = 0, lastBoxText = 0, coverFill = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].Operation == "FillRectangle" && calls[i].Color == 0xFF00FF00u) coverFill = i;
    if (calls[i].Operation.rfind("DrawString:", 0) != 0) continue;
    const TRectF clip = canvas.TextClips[textIndex++];
    const std::string& operation = calls[i].Operation;
    if (operation == "DrawString:ab" || operation == "DrawString:cd") {
      EXPECT_LT(clip.Left, -1e8f) << operation;  // the body is not cut
      continue;
    }
    if (operation != "DrawString:one" && operation != "DrawString:two" && operation != "DrawString:three" &&
        operation != "DrawString:four")
      continue;  // the anchors' marks
    SCOPED_TRACE(operation);
    ++rows;
    lastBoxText = i;
    // Cut to the content bounds: what of the row is left inside the clip lies inside the box.
    EXPECT_GE(clip.Left, static_cast<float>(inner.Left));
    EXPECT_GE(clip.Top, static_cast<float>(inner.Top));
    EXPECT_LE(clip.Right, static_cast<float>(inner.Right));
    EXPECT_LE(clip.Bottom, static_cast<float>(inner.Bottom));
    if (std::min(clip.Bottom, static_cast<float>(calls[i].Bottom)) >
        std::max(clip.Top, static_cast<float>(calls[i].Top)))
      ++shown;
  }
  EXPECT_EQ(rows, 4) << drawn;
  EXPECT_EQ(shown, 2) << drawn;  // "one" and "two"; "three" and "four" leave no ink
  EXPECT_GT(coverFill, lastBoxText) << drawn;
}

// The report prints text at the size it was measured at: half points are kept.
TEST_F(PrintingDocumentExporterTest, HalfPointFontSizesPrintAsMeasured) {
  SetText(u"small");
  Main().Runs()->GetItem(0)->CharacterProperties()->SetDoubleFontSize(21);
  TdxPrintingReport report;
  Print(report);
  ASSERT_EQ(report.Fonts().size(), 1u);
  EXPECT_EQ(report.Fonts()[0].Size, 10.5f);
}
