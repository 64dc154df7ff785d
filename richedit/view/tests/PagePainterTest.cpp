/*
 * Checks the order in which a page is painted and how a handler can replace or clear the painter.
 * Each test loads RTF, lays it out for print and wraps the first page in a page element, which a
 * painter walks while passing the boxes to an exporter. A recording painter writes the walk down
 * as a bracketed string, and a counting exporter shows what reached the output. One test paints
 * into a real image instead and looks for coloured pixels. A painter needs its exporter and page
 * set before it draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/layout/paint/LayoutExporter.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/formatting/TextColors.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/PagePainter.h"

namespace {

// Writes down what it is asked to draw, then draws it as the default painter does.
class TdxRecordingPagePainter : public TdxRichEditPagePainter {
 public:
  void DrawHeader(TdxRichEditLayoutHeader& A) override {
    Wrap("Header", [&] { TdxRichEditPagePainter::DrawHeader(A); });
  }
  void DrawFooter(TdxRichEditLayoutFooter& A) override {
    Wrap("Footer", [&] { TdxRichEditPagePainter::DrawFooter(A); });
  }
  void DrawPageArea(TdxRichEditLayoutPageArea& A) override {
    Wrap("Area", [&] { TdxRichEditPagePainter::DrawPageArea(A); });
  }
  void DrawTable(TdxRichEditLayoutTable& A) override {
    Wrap("Table", [&] { TdxRichEditPagePainter::DrawTable(A); });
  }
  void DrawTableCell(TdxRichEditLayoutTableCell& A) override {
    Wrap("Cell", [&] { TdxRichEditPagePainter::DrawTableCell(A); });
  }
  void DrawRow(TdxRichEditLayoutRow& A) override {
    Wrap("Row", [&] { TdxRichEditPagePainter::DrawRow(A); });
  }
  void DrawPlainTextBox(TdxRichEditPlainTextBox& A) override {
    // Boxes have nothing nested in them, so they are logged without brackets. The entry is made
    // before the base call, as in the other events.
    Log += platform::ToUtf8(A.Text());
    TdxRichEditPagePainter::DrawPlainTextBox(A);
  }
  void DrawLineNumberBox(TdxRichEditLineNumberBox& A) override {
    Log += "#" + platform::ToUtf8(A.Text());
    TdxRichEditPagePainter::DrawLineNumberBox(A);
  }
  void DrawHighlightAreaBox(TdxRichEditHighlightAreaBox& A) override {
    Log += "H";
    TdxRichEditPagePainter::DrawHighlightAreaBox(A);
  }
  void DrawUnderlineBox(TdxRichEditUnderlineBox& A) override {
    Log += "_";
    TdxRichEditPagePainter::DrawUnderlineBox(A);
  }
  std::string Log;
  std::string Seen;  // what the arguments showed during the event

 private:
  // Opens a bracket, runs the default drawing and closes the bracket, so whatever is drawn in
  // between nests inside. A row with the text "first" gives "[Rowfirst]", with no separator after
  // the name, and the searches in the tests rely on that.
  template <typename F>
  void Wrap(const char* AName, F ADraw) {
    Log += std::string("[") + AName;
    ADraw();
    Log += "]";
  }
};

// An exporter that draws nothing and counts the text boxes it was handed.
class TdxCountingExporter : public TdxDocumentLayoutExporter {
 public:
  using TdxDocumentLayoutExporter::TdxDocumentLayoutExporter;
  void ExportTextBox(TdxTextBox*) override { ++TextBoxes; }
  void ExportUnderlineBox(TdxUnderlineBox*) override { ++Underlines; }
  void ExportHighlightArea(const TdxHighlightArea&) override { ++Highlights; }
  void ExportFloatingObjectBox(TdxFloatingObjectBox*) override { ++FloatingObjects; }
  // The counters only grow, so a test that paints several times compares with an earlier count or
  // makes a new exporter.
  int32_t FloatingObjects = 0;
  int32_t TextBoxes = 0;
  int32_t Highlights = 0;
  int32_t Underlines = 0;
};

// Holds one laid out document with its first page in two forms: the internal page and the page
// element built over it, both of which the painter needs.
class PagePainterTest : public TdxRtfDocumentTest {
 protected:
  // AExtra goes in front of the body, where colour tables, section settings, headers and footers
  // have to stand.
  void Open(const std::string& ABody, const std::string& AExtra = std::string()) {
    Model =
        LoadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " + AExtra + ABody + "}");
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    ASSERT_GT(Printed->Layout->Pages().Count(), 0);
    // A plain pointer into the printed layout, valid only as long as Printed is.
    ModelPage = Printed->Layout->Pages()[0];
    Page = std::make_unique<TdxRichEditLayoutPage>(ModelPage, Model.get());
    Exporter = std::make_unique<TdxCountingExporter>(Model.get());
  }
  // The page element and the exporter were made from the layout and the model, so they are
  // released first.
  void TearDown() override {
    Page.reset();
    Exporter.reset();
    Printed.reset();
    Model.reset();
  }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  TdxPage* ModelPage = nullptr;
  std::unique_ptr<TdxRichEditLayoutPage> Page;
  std::unique_ptr<TdxCountingExporter> Exporter;
};

TEST_F(PagePainterTest, HeaderFooterAndAreasThenRowsTablesAndLineNumbers) {
  Open("first\\par\\trowd\\cellx3000\\cellx6000 a\\cell b\\cell\\row last\\par",
       "\\linemod1\\linex360{\\header head\\par}{\\footer foot\\par}");
  TdxRecordingPagePainter painter;
  painter.Initialize(Exporter.get(), ModelPage, 0);
  painter.SetPage(Page.get());
  painter.Draw();
  const std::string& log = painter.Log;
  // The header and footer first, each with its row, then the main area.
  EXPECT_EQ(log.rfind("[Header[Rowhead", 0), 0u) << log;
  const size_t footer = log.find("[Footer[Rowfoot");
  const size_t area = log.find("[Area");
  ASSERT_NE(footer, std::string::npos) << log;
  ASSERT_NE(area, std::string::npos) << log;
  EXPECT_LT(footer, area);
  // In the area's column: the rows outside tables, then the table with its cells' rows, then
  // the line numbers.
  const std::string body = log.substr(area);
  // The searches run on the part of the log from the main area on, so rows of the header and
  // footer cannot match.
  const size_t first = body.find("[Rowfirst");
  const size_t last = body.find("[Rowlast");
  // The unbroken pattern also shows that the table opens its first cell, and the cell its row,
  // with nothing drawn in between.
  const size_t table = body.find("[Table[Cell[Rowa");
  const size_t cellB = body.find("[Cell[Rowb");
  const size_t number = body.find("#1");
  ASSERT_NE(first, std::string::npos) << body;
  ASSERT_NE(last, std::string::npos) << body;
  ASSERT_NE(table, std::string::npos) << body;
  ASSERT_NE(cellB, std::string::npos) << body;
  ASSERT_NE(number, std::string::npos) << body;
  // In the text "last" follows the table, yet its row is painted before it, because the column's
  // own rows come first.
  EXPECT_LT(first, last);
  EXPECT_LT(last, table);
  EXPECT_LT(table, cellB);
  EXPECT_LT(cellB, number);
  // The log alone would not show that the default drawing ran through to the exporter.
  EXPECT_GT(Exporter->TextBoxes, 0);
}

TEST_F(PagePainterTest, AHighlightIsDrawnBeforeTheTextOfItsRow) {
  // The colour table starts with an empty entry 0, so \highlight1 picks the yellow one.
  Open("plain {\\highlight1 marked} end\\par", "{\\colortbl;\\red255\\green255\\blue0;}");
  TdxRecordingPagePainter painter;
  painter.Initialize(Exporter.get(), ModelPage, 0);
  painter.SetPage(Page.get());
  painter.Draw();
  // The marked word is in the middle of the row, but the highlight comes right after the row
  // opens, ahead of even the first word.
  EXPECT_NE(painter.Log.find("[RowHplain"), std::string::npos) << painter.Log;
  EXPECT_EQ(Exporter->Highlights, 1);
}

TEST_F(PagePainterTest, UnderlinesOfRowsBelowTheReadableHeightAreLeftOut) {
  Open("{\\ul underlined} text\\par");
  struct TCase {
    int32_t MinReadable;
    bool Drawn;
  };
  // No row is lower than 0, and none comes near 100000 units, so the two cases fall clearly on
  // either side of the limit.
  for (const TCase& c : {TCase{0, true}, TCase{100000, false}}) {
    SCOPED_TRACE(c.MinReadable);
    // A new exporter starts its counters at zero, and the page element is made anew with it. The
    // document is laid out only once.
    Exporter = std::make_unique<TdxCountingExporter>(Model.get());
    Exporter->SetMinReadableTextHeight(c.MinReadable);
    Page = std::make_unique<TdxRichEditLayoutPage>(ModelPage, Model.get());
    TdxRecordingPagePainter painter;
    painter.Initialize(Exporter.get(), ModelPage, 0);
    painter.SetPage(Page.get());
    painter.Draw();
    EXPECT_EQ(Exporter->Underlines > 0, c.Drawn);
    EXPECT_GT(Exporter->TextBoxes, 0);  // the text itself is drawn either way
  }
}

TEST_F(PagePainterTest, TheBeforePagePaintHandlerCanReplaceOrClearThePainter) {
  Open("text\\par");
  // No handler: the default painter draws through the page element.
  EXPECT_TRUE(PaintPageContent(*Exporter, ModelPage, Page.get(), 0, nullptr));
  // The number of text boxes in one painted page, the measure for the counts below.
  const int32_t drawn = Exporter->TextBoxes;
  EXPECT_GT(drawn, 0);

  // During the event the default painter has neither page element nor canvas yet.
  bool sawPage = true;
  EXPECT_FALSE(
      PaintPageContent(*Exporter, ModelPage, Page.get(), 0, [&](TdxRichEditBeforePagePaintEventArgs& E) {
        // The flag starts as true, so the check after the call also fails if the handler was never
        // run.
        sawPage = E.Page() != nullptr || E.Canvas() != nullptr;
        E.SetPainter(nullptr);
      }));
  EXPECT_FALSE(sawPage);
  EXPECT_EQ(Exporter->TextBoxes, drawn);  // nothing more was drawn

  // A painter of the handler's gets the exporter, the internal page and the element, and is not
  // freed by the view: the same one serves two pages.
  TdxRecordingPagePainter own;
  // The painter lives on the stack and is used again in the second round. After each call it still
  // holds what it was given.
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(
        PaintPageContent(*Exporter, ModelPage, Page.get(), 7, [&](TdxRichEditBeforePagePaintEventArgs& E) {
          EXPECT_EQ(E.PageIndex(), 7);
          E.SetPainter(&own);
        }));
    EXPECT_EQ(own.Exporter(), Exporter.get());
    EXPECT_EQ(own.ModelPage(), ModelPage);
    EXPECT_EQ(own.Page(), Page.get());
  }
  EXPECT_NE(own.Log.find("[Rowtext"), std::string::npos) << own.Log;
  // One page by the default painter and two by the handler's own; the cleared one added nothing.
  EXPECT_EQ(Exporter->TextBoxes, 3 * drawn);
}

// The page painted into an image through the screen exporter: ink inside every text row, and
// nothing but the sheet when a handler clears the painter.
TEST_F(PagePainterTest, APagePaintedIntoAnImageHasInkInEachTextRow) {
  Open("First line of text\\par Second line\\par\\trowd\\cellx3000 In a cell\\cell\\row Last line\\par");
  const TRect bounds = ModelPage->Bounds();
  // The image has one pixel for each layout unit of the page, so row bounds serve directly as
  // pixel coordinates.
  std::unique_ptr<platform::ImageCanvas> canvas =
      platform::ImageCanvas::Create(bounds.Width(), bounds.Height(), 300);
  TdxPainter painter(canvas.get());
  const auto paint = [&](const std::function<void(TdxRichEditBeforePagePaintEventArgs&)>& AHandler) {
    // Each painting starts from a white sheet, so ink from the one before cannot be counted.
    canvas->FillRectangle(0xFFFFFFFF, {0, 0, bounds.Width(), bounds.Height()});
    TdxScreenOptimizedGraphicsDocumentLayoutExporter exporter(Model.get(), 1.0f, TdxTextColors::Default(),
                                                              {0, 0, bounds.Width(), bounds.Height()},
                                                              nullptr, &painter);
    PaintPageContent(exporter, ModelPage, Page.get(), 0, AHandler);
    exporter.FinishExport();
  };
  // Counts the pixels that are not white in a rectangle, cut to the image. Right and bottom edges
  // are excluded, and the mask leaves the alpha byte out of the comparison.
  const auto ink = [&](const TRect& ARect) {
    int32_t count = 0;
    for (int32_t y = std::max(0, ARect.Top); y < std::min(bounds.Height(), ARect.Bottom); ++y)
      for (int32_t x = std::max(0, ARect.Left); x < std::min(bounds.Width(), ARect.Right); ++x)
        if ((canvas->Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++count;
    return count;
  };
  paint(nullptr);
  std::vector<TRect> rows;
  // The column's own rows leave out those inside tables, which are collected from the cells
  // afterwards.
  TdxRichEditLayoutColumn& column = *Page->PageAreas().First()->Columns().First();
  for (const auto& row : column.Rows()) rows.push_back(row->Bounds());
  for (const auto& table : column.Tables())
    for (const auto& tableRow : table->TableRows())
      for (const auto& cell : tableRow->TableCells())
        for (const auto& row : cell->Rows()) rows.push_back(row->Bounds());
  // Three paragraphs outside the table and one row in its cell.
  ASSERT_EQ(rows.size(), 4u);
  for (const TRect& row : rows) {
    SCOPED_TRACE(testing::Message() << row.Left << "," << row.Top << " " << row.Width() << "x"
                                    << row.Height());
    EXPECT_GT(ink(row), 0);
  }
  // Far below the last row there is no ink.
  EXPECT_EQ(ink({0, rows.back().Bottom + 300, bounds.Width(), bounds.Height()}), 0);

  paint([](TdxRichEditBeforePagePaintEventArgs& E) { E.SetPainter(nullptr); });
  EXPECT_EQ(ink({0, 0, bounds.Width(), bounds.Height()}), 0);
}

TEST_F(PagePainterTest, AFloatingObjectIsDrawnOnceInTheAreaOfItsPieceTable) {
  Open(
      "before{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright3000\\shpbottom1500{\\sp{\\sn WrapText}{\\sv 2}}"
      "{\\shptxt inside box\\par}}}after\\par",
      "{\\header head\\par}");
  // The default painter is enough here, since only the exporter's count matters. The header gives
  // the page a second area with a piece table of its own.
  TdxRichEditPagePainter painter;
  painter.Initialize(Exporter.get(), ModelPage, 0);
  painter.SetPage(Page.get());
  painter.Draw();
  EXPECT_EQ(Exporter->FloatingObjects, 1);  // in the body's area, not the header's
}

}  // namespace
