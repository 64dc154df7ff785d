#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

// A page without margins in twips that are layout units; characters are 10 wide and rows 20
// high; cells are 100 wide without borders and margins.
class TdxGraphicsTablePaintTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
  }
  // Two rows of two cells: the first column holds AFirst (which wraps in its cell), then "c";
  // the second "b" and "d". Cell (0, 0) is blue and (0, 1) green.
  TdxTable* MakeTable(const String& AFirst) {
    Main().InsertPlainText(0, AFirst + u"\rb\rc\rd\rafter");
    TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
    MakeCellsPlain(table, 100);
    PlainParagraphs();
    Cell(table, 0, 0)->Properties()->SetBackgroundColor(Blue);
    Cell(table, 0, 1)->Properties()->SetBackgroundColor(Green);
    return table;
  }
  static TdxTableCell* Cell(TdxTable* ATable, int32_t ARow, int32_t ACell) {
    return ATable->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  // The page painted with only AVisible showing; the calls of the painter.
  std::string Paint(const TRect& AVisible) {
    Run = FormatFresh();
    TdxParagraphFinalFormatter(&Run->Layout).FormatPages(Run->Layout.Pages());
    TdxGraphicsDocumentLayoutExporter exporter(&Model, TdxTextColors::Default(), {0, 0, 1000, 1000}, nullptr,
                                               &Painter);
    exporter.SetVisibleBounds(AVisible);
    exporter.ExportPage(Run->Layout.Pages()[0]);
    return Painter.Recorder.Operations();
  }
  bool Filled(TdxAlphaColor AColor, platform::testing::RecordedPaint* AFound = nullptr) const {
    for (const auto& call : Painter.Recorder.Calls())
      if (call.Operation == "FillRectangle" && call.Color == AColor) {
        if (AFound) *AFound = call;
        return true;
      }
    return false;
  }

  static constexpr TdxAlphaColor Blue = 0xFF0000FF;
  static constexpr TdxAlphaColor Green = 0xFF00FF00;
  std::unique_ptr<TdxFormattingRun> Run;
  TdxRecordingLayoutPainter Painter;
};

bool Has(const std::string& AOperations, const std::string& AOperation) {
  return (" " + AOperations + " ").find(" " + AOperation + " ") != std::string::npos;
}

}  // namespace

TEST_F(TdxGraphicsTablePaintTest, ARowAboveTheVisibleAreaIsLeftOutWithItsCells) {
  MakeTable(u"aaaaaaaaa");
  const std::string operations = Paint({0, 25, 1000, 1000});
  // Row 0 (0 to 20) is outside: neither its cell backgrounds nor its text are painted.
  EXPECT_FALSE(Filled(Blue)) << operations;
  EXPECT_FALSE(Filled(Green)) << operations;
  EXPECT_FALSE(Has(operations, "DrawString:aaaaaaaaa")) << operations;
  EXPECT_FALSE(Has(operations, "DrawString:b")) << operations;
  EXPECT_TRUE(Has(operations, "DrawString:c")) << operations;
  EXPECT_TRUE(Has(operations, "DrawString:d")) << operations;
}

TEST_F(TdxGraphicsTablePaintTest, ACellMergedDownFromARowAboveTheVisibleAreaPaintsWhatReachesIntoIt) {
  // The merged cell holds three rows of text (0 to 60) over the table's two rows (0 to 20 and
  // 20 to 60); only the area from 25 down shows.
  TdxTable* table = MakeTable(u"aaaaaaaaa bbbbbbbbb ccccccccc");
  Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);
  const std::string operations = Paint({0, 25, 1000, 1000});
  // The row that starts the merge counts as visible: the merged cell's background is painted
  // over all the rows it spans, so the part inside the visible area shows.
  platform::testing::RecordedPaint blue;
  ASSERT_TRUE(Filled(Blue, &blue)) << operations;
  EXPECT_EQ(blue.Top, 0);
  EXPECT_GE(blue.Bottom, 60);
  // The merged cell's text rows inside the visible area are painted, the one above it is not;
  // the row's other cell keeps to its own row's text.
  EXPECT_FALSE(Has(operations, "DrawString:aaaaaaaaa")) << operations;
  EXPECT_TRUE(Has(operations, "DrawString:bbbbbbbbb")) << operations;
  EXPECT_TRUE(Has(operations, "DrawString:ccccccccc")) << operations;
  EXPECT_FALSE(Has(operations, "DrawString:b")) << operations;
  EXPECT_TRUE(Has(operations, "DrawString:d")) << operations;
}

TEST_F(TdxGraphicsTablePaintTest, WithTheWholePageVisibleEveryCellIsPainted) {
  TdxTable* table = MakeTable(u"aaaaaaaaa bbbbbbbbb");
  Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);
  const std::string operations = Paint({});
  EXPECT_TRUE(Filled(Blue));
  EXPECT_TRUE(Filled(Green));
  for (const char* text : {"DrawString:aaaaaaaaa", "DrawString:bbbbbbbbb", "DrawString:b", "DrawString:d"})
    EXPECT_TRUE(Has(operations, text)) << text << ": " << operations;
}

// Tables nested two deep in a cell: each level's cell backgrounds are painted, the outer cell's
// first, then the tables inside it, a level at a time.
TEST_F(TdxGraphicsTablePaintTest, TheCellsOfNestedTablesPaintTheirBackgrounds) {
  Main().InsertPlainText(0, u"o\rdeep\rmiddle\rafter");
  // The innermost table of one cell over "deep"; the middle one's cell holds it and "middle";
  // the outer one's cell holds both.
  TdxTable* deep = Main().ConvertParagraphsToTable(1, 1, 1);
  auto* middle = new TdxTable(&Main(), nullptr, 1, 1);
  Main().TableCellsManager()->InitializeTableCell(middle->FirstRow()->FirstCell(), 1, 2);
  Main().Tables()->Add(middle);
  auto* outer = new TdxTable(&Main(), nullptr, 1, 1);
  Main().TableCellsManager()->InitializeTableCell(outer->FirstRow()->FirstCell(), 0, 2);
  Main().Tables()->Add(outer);
  ASSERT_EQ(middle->NestedLevel(), 1);
  ASSERT_EQ(deep->NestedLevel(), 2);
  MakeCellsPlain(outer, 300);
  MakeCellsPlain(middle, 200);
  MakeCellsPlain(deep, 100);
  PlainParagraphs();
  constexpr TdxAlphaColor Red = 0xFFFF0000;
  Cell(outer, 0, 0)->Properties()->SetBackgroundColor(Red);
  Cell(middle, 0, 0)->Properties()->SetBackgroundColor(Green);
  Cell(deep, 0, 0)->Properties()->SetBackgroundColor(Blue);
  const std::string operations = Paint({});
  platform::testing::RecordedPaint red, green, blue;
  ASSERT_TRUE(Filled(Red, &red)) << operations;
  ASSERT_TRUE(Filled(Green, &green)) << "the nested table's cell is not painted: " << operations;
  ASSERT_TRUE(Filled(Blue, &blue)) << "the table nested two deep is not painted: " << operations;
  EXPECT_EQ(red.Right - red.Left, 300);
  EXPECT_EQ(green.Right - green.Left, 200);
  EXPECT_EQ(blue.Right - blue.Left, 100);
  // Outer first: a cell's background never covers the tables inside it.
  std::vector<TdxAlphaColor> order;
  for (const auto& call : Painter.Recorder.Calls())
    if (call.Operation == "FillRectangle" && (call.Color == Red || call.Color == Green || call.Color == Blue))
      order.push_back(call.Color);
  EXPECT_EQ(order, (std::vector<TdxAlphaColor>{Red, Green, Blue}));
}
