/*
 * Checks how a sheet is laid out and painted by comparing view infos and the pixels of an
 * in-memory image with what the model holds. The usual order is to change the model, read bounds
 * and border styles from the layout, and then call Paint, so the probed positions belong to the
 * layout being painted. At normal zoom, a cell's Bounds stop short of its closing grid lines: the
 * pixel at Right or Bottom is the edge shared with the neighbour. Model colours are TColor values
 * while image pixels are ARGB, so they need converting before they are compared.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

// TColor keeps red in its low byte and ARGB keeps it in bits 16 to 23, so 0x0000FF here and
// 0xFFFF0000 below are the same red.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlack = 0x000000;
constexpr uint32_t kArgbBlack = 0xFF000000u;
constexpr uint32_t kArgbRed = 0xFFFF0000u;

void SetBorder(TdxSpreadSheetCell* ACell, TcxBorder ASide, TdxSpreadSheetCellBorderStyle AStyle,
               TColor AColor) {
  TdxSpreadSheetCellBorder& border = ACell->Style().GetBorder(ASide);
  border.SetStyle(AStyle);
  border.SetColor(AColor);
}

void Fill(TdxSpreadSheetCell* ACell, TColor AColor) { ACell->Style().Brush().SetBackgroundColor(AColor); }

// A pixel that is neither the white of an empty cell nor a grid line: ink of text or a border.
bool IsInk(uint32_t APixel, uint32_t AGridColor) { return APixel != 0xFFFFFFFFu && APixel != AGridColor; }

}  // namespace

// The selection's frame is kept out of the way, far below the painted cells, and the view
// scrolled back to them from the focus.
class TSheetPaintingTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    TSheetViewTest::SetUp();
    Sheet().Selection().SetFocused(500, 100);
    Layout().SetFirstScrollableRow(0);
    Layout().SetFirstScrollableColumn(0);
  }
  uint32_t GridColor() { return dxSpreadSheetColorToArgb(Layout().GridLineColor()); }
};

// A1's bottom and A2's top are one edge, given a thin red border by one cell and a thick black one
// by the other. Both view infos have to report the winner, so that the result does not depend on
// which cell is painted last.
TEST_F(TSheetPaintingTest, AThickBorderBeatsAThinOneOnBothSidesOfTheEdge) {
  SetBorder(Sheet().CreateCell(0, 0), TcxBorder::bBottom, TdxSpreadSheetCellBorderStyle::sscbsThin, kRed);
  SetBorder(Sheet().CreateCell(1, 0), TcxBorder::bTop, TdxSpreadSheetCellBorderStyle::sscbsThick, kBlack);
  EXPECT_EQ(CellViewInfo(0, 0).BorderStyle(TcxBorder::bBottom), TdxSpreadSheetCellBorderStyle::sscbsThick);
  EXPECT_EQ(CellViewInfo(0, 0).BorderColor(TcxBorder::bBottom), kBlack);
  EXPECT_EQ(CellViewInfo(1, 0).BorderStyle(TcxBorder::bTop), TdxSpreadSheetCellBorderStyle::sscbsThick);
  const TRect a1 = CellViewInfo(0, 0).Bounds();
  auto image = Paint();
  const int32_t x = (a1.Left + a1.Right) / 2;
  // Three pixels centred on the grid line, and nothing red anywhere along it.
  for (int32_t y = a1.Bottom - 1; y <= a1.Bottom + 1; ++y) EXPECT_EQ(image->Pixel(x, y), kArgbBlack) << y;
  // Two pixels away on either side must not be black. Together with the loop above, this fixes the
  // thickness at exactly three: Bottom - 1, Bottom and Bottom + 1.
  EXPECT_NE(image->Pixel(x, a1.Bottom - 2), kArgbBlack);
  EXPECT_NE(image->Pixel(x, a1.Bottom + 2), kArgbBlack);
  for (int32_t px = a1.Left; px < a1.Right; ++px)
    for (int32_t y = a1.Bottom - 3; y <= a1.Bottom + 3; ++y) ASSERT_NE(image->Pixel(px, y), kArgbRed);
}

TEST_F(TSheetPaintingTest, FilledNeighboursShowNoGridLineBetweenThem) {
  Fill(Sheet().CreateCell(0, 0), 0x00FFFF);
  Fill(Sheet().CreateCell(0, 1), 0x00FFFF);
  const TRect a1 = CellViewInfo(0, 0).Bounds();
  const TRect c1 = CellViewInfo(0, 2).Bounds();
  auto image = Paint();
  const int32_t y = (a1.Top + a1.Bottom) / 2;
  EXPECT_EQ(image->Pixel(a1.Right, y), 0xFFFFFF00u);  // yellow on the shared edge
  EXPECT_EQ(image->Pixel(c1.Right, y), GridColor());  // the line between two empty cells stays
  // B1 is filled and C1 is empty, so a fill on one side is enough to drop the default line.
  EXPECT_EQ(CellViewInfo(0, 1).BorderStyle(TcxBorder::bRight), TdxSpreadSheetCellBorderStyle::sscbsNone);
}

TEST_F(TSheetPaintingTest, LongTextRunsOverEmptyNeighboursAndStopsBeforeAFilledOne) {
  Sheet().CreateCell(0, 0)->SetAsString(u"A text that is far too long for its own cell and more");
  Sheet().CreateCell(0, 3)->SetAsString(u"x");
  TdxSpreadSheetTableViewCellViewInfo& a1 = CellViewInfo(0, 0);
  const TRect c1 = CellViewInfo(0, 2).Bounds();
  // D1 holds the obstacle, so the text may cover B1 and C1. It ends two pixels before C1's right
  // edge, the same margin the number test finds inside a single cell.
  EXPECT_EQ(a1.ContentBounds().Right, c1.Right - 2);
  // The two edges the text crosses lose their lines; C1's right edge, where it stops, keeps the
  // default one.
  EXPECT_EQ(CellViewInfo(0, 0).BorderStyle(TcxBorder::bRight), TdxSpreadSheetCellBorderStyle::sscbsNone);
  EXPECT_EQ(CellViewInfo(0, 1).BorderStyle(TcxBorder::bRight), TdxSpreadSheetCellBorderStyle::sscbsNone);
  EXPECT_EQ(CellViewInfo(0, 2).BorderStyle(TcxBorder::bRight), TdxSpreadSheetCellBorderStyle::sscbsDefault);
  auto image = Paint();
  bool inkInB1 = false, inkPastLimit = false;
  const TRect b1 = CellViewInfo(0, 1).Bounds();
  // Both scans can use B1's rows because B1 and C1 lie in the same row. Starting at Top + 1 and
  // stopping before Bottom keeps the edge lines out. A blended glyph edge counts as ink too, since
  // it is neither white nor the grid colour.
  for (int32_t y = b1.Top + 1; y < b1.Bottom; ++y) {
    for (int32_t x = b1.Left + 1; x < b1.Right; ++x) inkInB1 |= IsInk(image->Pixel(x, y), GridColor());
    for (int32_t x = c1.Right - 2; x < c1.Right; ++x) inkPastLimit |= IsInk(image->Pixel(x, y), GridColor());
  }
  EXPECT_TRUE(inkInB1);
  EXPECT_FALSE(inkPastLimit);
  EXPECT_EQ(image->Pixel(c1.Right, (c1.Top + c1.Bottom) / 2), GridColor());
}

TEST_F(TSheetPaintingTest, AGeneralNumberNeverOverflows) {
  // A width of 30 is too small for this number, which would run into the empty B1 if it were
  // treated like text.
  Sheet().Columns().CreateItem(0)->SetSize(30);
  Sheet().CreateCell(0, 0)->SetAsFloat(123456789.125);
  TdxSpreadSheetTableViewCellViewInfo& a1 = CellViewInfo(0, 0);
  EXPECT_TRUE(a1.IsNumeric());
  EXPECT_EQ(a1.ContentBounds().Right, a1.Bounds().Right - 2);
  EXPECT_EQ(a1.TextBounds().Left, a1.ContentBounds().Left);
  EXPECT_EQ(CellViewInfo(0, 1).BorderStyle(TcxBorder::bLeft), TdxSpreadSheetCellBorderStyle::sscbsDefault);
  auto image = Paint();
  const TRect b1 = CellViewInfo(0, 1).Bounds();
  for (int32_t y = b1.Top + 1; y < b1.Bottom; ++y)
    for (int32_t x = b1.Left + 1; x < b1.Right; ++x)
      ASSERT_FALSE(IsInk(image->Pixel(x, y), GridColor())) << x;
  // A left-aligned number runs on like text.
  Sheet().GetCell(0, 0)->Style().SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahLeft);
  EXPECT_GT(CellViewInfo(0, 0).ContentBounds().Right, CellViewInfo(0, 0).Bounds().Right);
}

TEST_F(TSheetPaintingTest, ACommentMarkIsARedTriangleWithFourPixelLegs) {
  Sheet().Containers().AddCommentContainer(Sheet().CreateCell(1, 1));
  const TRect b2 = CellViewInfo(1, 1).CellBounds();
  ASSERT_NE(CellViewInfo(1, 1).Comment(), nullptr);
  auto image = Paint();
  int32_t red = 0;
  for (int32_t y = b2.Top; y < b2.Top + 8; ++y)
    for (int32_t x = b2.Right - 8; x < b2.Right + 1; ++x) red += image->Pixel(x, y) == kArgbRed ? 1 : 0;
  // The rows of the triangle hold 4, 3, 2 and 1 pixels, ten in all. The scanned window of 8 rows
  // and 9 columns is larger than the mark, so a mark that grew would break the count.
  EXPECT_EQ(red, 4 + 3 + 2 + 1);
  // The count alone says nothing about shape or place. The two full legs meet at (Right - 2, Top +
  // 1): one covers Right - 5 to Right - 2, the other Top + 1 to Top + 4.
  for (int32_t x = b2.Right - 5; x < b2.Right - 1; ++x) EXPECT_EQ(image->Pixel(x, b2.Top + 1), kArgbRed);
  for (int32_t y = b2.Top + 1; y < b2.Top + 5; ++y) EXPECT_EQ(image->Pixel(b2.Right - 2, y), kArgbRed);
}

TEST_F(TSheetPaintingTest, AtHalfZoomAThinBorderIsOneDevicePixel) {
  Sheet().Options().SetZoomFactor(50);
  SetBorder(Sheet().CreateCell(3, 2), TcxBorder::bLeft, TdxSpreadSheetCellBorderStyle::sscbsThin, kBlack);
  const TRect c4 = CellViewInfo(3, 2).Bounds();
  auto image = Paint();
  // Bounds stay in unzoomed units while the image has device pixels, so positions are halved at 50
  // percent. A cell from 60 to 80 has its middle at 70, which is row 35 of the image, and (60 +
  // 80) / 4 gives 35.
  const int32_t y = (c4.Top + c4.Bottom) / 4;  // the middle of the cell on the device
  int32_t black = 0;
  // Counting from the image's left edge to a little past the cell also catches a border that is
  // two pixels wide or painted a second time elsewhere.
  for (int32_t x = 0; x < c4.Right / 2 + 4; ++x) black += image->Pixel(x, y) == kArgbBlack ? 1 : 0;
  EXPECT_EQ(black, 1);
  EXPECT_EQ(image->Pixel(c4.Left / 2, y), kArgbBlack);
}

TEST_F(TSheetPaintingTest, ADashedBorderContinuesItsPatternAcrossCells) {
  for (int32_t column = 0; column < 2; ++column)
    SetBorder(Sheet().CreateCell(0, column), TcxBorder::bBottom, TdxSpreadSheetCellBorderStyle::sscbsDashed,
              kBlack);
  const TRect a1 = CellViewInfo(0, 0).Bounds();
  const TRect b1 = CellViewInfo(0, 1).Bounds();
  auto image = Paint();
  const int32_t y = a1.Bottom;
  int32_t on = 0;
  // The run crosses from A1 into B1, so a pattern that started over at the cell edge would break
  // the comparison, unless the column's width were a multiple of 4. The bound keeps x + 4 inside
  // B1.
  for (int32_t x = a1.Left + 1; x + 4 < b1.Right; ++x) {
    const bool here = image->Pixel(x, y) == kArgbBlack;
    on += here ? 1 : 0;
    ASSERT_EQ(here, image->Pixel(x + 4, y) == kArgbBlack) << x;  // one period of 4 all along
  }
  // A line with no black pixel at all would pass the loop above as well.
  EXPECT_GT(on, 0);
}

TEST_F(TSheetPaintingTest, AMergedAreaDrawsItsTextOnceAndKeepsOuterBordersOnly) {
  // The rectangle holds column and row indexes with both ends included, so {0, 0, 1, 1} is A1:B2.
  Sheet().MergedCells().Add(TRect{0, 0, 1, 1});
  Sheet().CreateCell(0, 0)->SetAsString(u"merged");
  TdxSpreadSheetTableViewInfo& layout = Layout();
  EXPECT_EQ(layout.MergedCells().Count(), 1);
  EXPECT_TRUE(CellViewInfo(0, 0).IsMerged());
  // A1's own view info must have no text to draw, or the text would appear once for the cell and
  // once for the merged area.
  EXPECT_TRUE(CellViewInfo(0, 0).TextBounds().IsEmpty());
  EXPECT_EQ(CellViewInfo(0, 0).BorderStyle(TcxBorder::bRight), TdxSpreadSheetCellBorderStyle::sscbsNone);
  EXPECT_EQ(CellViewInfo(0, 1).BorderStyle(TcxBorder::bRight), TdxSpreadSheetCellBorderStyle::sscbsDefault);
  auto image = Paint();
  // No grid line runs through the area.
  const TRect a1 = CellViewInfo(0, 0).Bounds();
  EXPECT_NE(image->Pixel(a1.Right, a1.Top + 3), GridColor());
}

TEST_F(TSheetPaintingTest, FrozenPanesPaintTheSeparatorAndTheScrolledPane) {
  Sheet().FreezePanes(1, 1);
  Sheet().CreateCell(0, 0)->SetAsString(u"corner");
  Layout().SetFirstScrollableColumn(20);
  Layout().SetFirstScrollableRow(30);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  EXPECT_EQ(layout.PaneCount(), 4);
  auto image = Paint();
  const uint32_t separator =
      dxSpreadSheetColorToArgb(Control->LookAndFeelPainter().FrozenPaneSeparatorColor());
  EXPECT_EQ(image->Pixel(layout.FrozenColumnSeparatorPosition() - 1, layout.CellsArea().Top + 40), separator);
  EXPECT_EQ(image->Pixel(layout.CellsArea().Left + 100, layout.FrozenRowSeparatorPosition() - 1), separator);
  // Cell view infos exist for the scrolled-to cells.
  EXPECT_NE(layout.Cells().FindItemForCell(30, 20), nullptr);
  // F6 lies after the frozen cells and before the scrolled-to ones, so it is on no pane and gets
  // no view info.
  EXPECT_EQ(layout.Cells().FindItemForCell(5, 5), nullptr);
}

// The control's custom-draw handlers are asked for the drawing stages of every cell, header and
// frozen-pane separator; a stage they handle is not drawn by the view info.
TEST_F(TSheetPaintingTest, CustomDrawHandlersReplaceTheStagesTheyHandle) {
  constexpr uint32_t kArgbGreen = 0xFF00FF00u;
  Fill(Sheet().CreateCell(1, 1), kRed);            // B2, drawn green by the handler instead
  Fill(Sheet().CreateCell(1, 2), kRed);            // C2, left to the built-in drawing
  Sheet().CreateCell(1, 3)->SetAsString(u"text");  // D2, with a text stage
  Sheet().FreezePanes(5, 5);
  std::map<std::pair<int32_t, int32_t>, std::set<TdxSpreadSheetDrawingStage>> cellStages;
  int32_t headerCalls = 0, commonCalls = 0;
  Control->OnCustomDrawTableViewCell =
      [&](TdxSpreadSheetControl&, TdxSpreadSheetTableView& ASheet, platform::Canvas& ACanvas,
          TdxSpreadSheetTableViewCustomDataCellViewInfo& ACell, bool& AHandled) {
        EXPECT_EQ(&ASheet, &Sheet());
        auto* cell = dynamic_cast<TdxSpreadSheetTableViewCellViewInfo*>(&ACell);
        if (cell == nullptr) return;
        cellStages[std::make_pair(cell->Row(), cell->Column())].insert(ACell.DrawingStage());
        if (cell->Row() == 1 && cell->Column() == 1) {
          ACanvas.FillRectangle(kArgbGreen, ACell.Bounds());
          AHandled = true;
        }
      };
  Control->OnCustomDrawTableViewHeaderCell =
      [&](TdxSpreadSheetControl&, TdxSpreadSheetTableView&, platform::Canvas&,
          TdxSpreadSheetTableViewHeaderCellViewInfo& AHeader, bool& AHandled) {
        ++headerCalls;
        // The assignment also gives false for the other headers, which leaves them to the built-in
        // drawing. Row 3's header has index 2 as well, so the IsColumnHeader test is what spares
        // it.
        AHandled = AHeader.IsColumnHeader() && AHeader.Index() == 2;  // C's header stays blank
      };
  Control->OnCustomDrawTableViewCommonCell = [&](TdxSpreadSheetControl&, TdxSpreadSheetTableView&,
                                                 platform::Canvas&,
                                                 TdxSpreadSheetTableViewCustomCellViewInfo&, bool& AHandled) {
    ++commonCalls;
    AHandled = true;  // no separator lines
  };
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TRect b2 = CellViewInfo(1, 1).Bounds();
  const TRect c2 = CellViewInfo(1, 2).Bounds();
  auto image = Paint();
  EXPECT_EQ(image->Pixel((b2.Left + b2.Right) / 2, (b2.Top + b2.Bottom) / 2), kArgbGreen);
  EXPECT_EQ(image->Pixel((c2.Left + c2.Right) / 2, (c2.Top + c2.Bottom) / 2), kArgbRed);
  // For a cell the handler was never asked about, operator[] makes an empty set, so the comparison
  // fails instead of throwing.
  EXPECT_EQ(cellStages[std::make_pair(1, 1)],
            std::set<TdxSpreadSheetDrawingStage>{TdxSpreadSheetDrawingStage::dsFirst});
  // The parentheses around the set keep the comma between its two stages from splitting the
  // macro's arguments; the one-element set above needs none.
  EXPECT_EQ(cellStages[std::make_pair(1, 3)],
            (std::set<TdxSpreadSheetDrawingStage>{TdxSpreadSheetDrawingStage::dsFirst,
                                                  TdxSpreadSheetDrawingStage::dsSecond}));
  EXPECT_GT(headerCalls, 0);
  EXPECT_GT(commonCalls, 0);
  TdxSpreadSheetTableViewHeaderCellViewInfo* headerB = nullptr;
  TdxSpreadSheetTableViewHeaderCellViewInfo* headerC = nullptr;
  for (int32_t i = 0; i < layout.ColumnsHeader().Count(); ++i) {
    auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(layout.ColumnsHeader().Items(i));
    if (header->Index() == 1) headerB = header;
    if (header->Index() == 2) headerC = header;
  }
  ASSERT_NE(headerB, nullptr);
  ASSERT_NE(headerC, nullptr);
  // Counts non-white pixels inside a one-pixel margin, so lines along the header's edge do not
  // matter. B's header shows that normal drawing leaves ink, which gives the zero for C its
  // meaning.
  auto inked = [&](const TRect& R) {
    int32_t count = 0;
    for (int32_t y = R.Top + 1; y < R.Bottom - 1; ++y)
      for (int32_t x = R.Left + 1; x < R.Right - 1; ++x) count += image->Pixel(x, y) != kWhite ? 1 : 0;
    return count;
  };
  EXPECT_GT(inked(headerB->Bounds()), 0);
  EXPECT_EQ(inked(headerC->Bounds()), 0);
  const uint32_t separator =
      dxSpreadSheetColorToArgb(Control->LookAndFeelPainter().FrozenPaneSeparatorColor());
  EXPECT_NE(image->Pixel(layout.FrozenColumnSeparatorPosition() - 1, layout.CellsArea().Top + 40), separator);
}

// A shrink-to-fit text takes the largest size that fits its column, kept with the cell: the same
// width finds it again without a search, a narrower column shrinks it further, a wider one gives
// back room only to a text that was shrunk, and a new text is fitted afresh.
TEST_F(TSheetPaintingTest, AShrinkToFitTextIsFittedOncePerWidth) {
  TdxSpreadSheetCell* cell = Sheet().CreateCell(0, 0);
  cell->SetAsString(u"a text far too long for its column");
  cell->Style().SetShrinkToFit(true);
  // The view info is fetched after Relayout on every call, so the size returned belongs to the
  // current text and column width.
  auto fitted = [&] {
    Relayout();
    TdxSpreadSheetTableViewCellViewInfo& a1 = CellViewInfo(0, 0);
    EXPECT_LE(a1.TextBounds().Width(), a1.ContentBounds().Width());
    return a1.FontSize();
  };
  Sheet().Columns().CreateItem(0)->SetSize(120);
  const int32_t at120 = fitted();
  EXPECT_LT(at120, 11);
  EXPECT_GT(at120, 1);
  EXPECT_EQ(cell->ShrinkToFitCacheFontSize(), at120);
  const int32_t width120 = cell->ShrinkToFitCacheContentWidth();
  EXPECT_GT(width120, 0);
  // The kept size is used as it is for the same width (a planted size shows it).
  cell->SetShrinkToFitCache(width120, at120 - 1);
  // A new search would give at120 again, so at120 - 1 can only come from the kept size.
  EXPECT_EQ(fitted(), at120 - 1);
  // The true size goes back in, or the steps below would start from the planted one.
  cell->SetShrinkToFitCache(width120, at120);
  Sheet().Columns().CreateItem(0)->SetSize(60);
  const int32_t at60 = fitted();
  EXPECT_LT(at60, at120);
  Sheet().Columns().CreateItem(0)->SetSize(120);
  EXPECT_EQ(fitted(), at120);  // shrunk before: fitted again to the wider room
  // A short text fits at full size and keeps it in a wider column.
  cell->SetAsString(u"ab");
  EXPECT_EQ(fitted(), 11);
  EXPECT_EQ(cell->ShrinkToFitCacheFontSize(), 11);
  Sheet().Columns().CreateItem(0)->SetSize(200);
  EXPECT_EQ(fitted(), 11);
}
