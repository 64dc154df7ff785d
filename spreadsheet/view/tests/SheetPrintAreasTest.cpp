#include <gtest/gtest.h>

#include <algorithm>

#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/view/SpreadSheetTableViewPrintAreas.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

constexpr uint32_t kMarkBlack = 0xFF000000u;
constexpr uint32_t kMarkRed = 0xFFFF0000u;

// A print area of B2:F10 with a page break before row 5 and one before column D, and breaks at
// the area's edges and outside it, which show nothing.
class TSheetPrintAreasTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    TSheetViewTest::SetUp();
    Book.OptionsView().SetPrintAreas(true);
    TdxSpreadSheetTableViewOptionsPrint& print = Sheet().OptionsPrint();
    print.Source().Area().SetRect(TRect{1, 1, 5, 9});
    print.Pagination().SetRowPageBreaks({1, 4, 9, 30});
    print.Pagination().SetColumnPageBreaks({3, 5, 12});
    Relayout();
  }
  std::vector<TdxSpreadSheetTableViewCustomPrintAreaViewInfo*> Overlays() {
    std::vector<TdxSpreadSheetTableViewCustomPrintAreaViewInfo*> marks;
    TdxSpreadSheetCellViewInfoList& overlay = Layout().CellsOverlay();
    for (int32_t i = 0; i < overlay.Count(); ++i)
      if (auto* mark = dynamic_cast<TdxSpreadSheetTableViewCustomPrintAreaViewInfo*>(overlay.Items(i)))
        marks.push_back(mark);
    return marks;
  }
  // Pixels of a colour along a line of the image.
  static int32_t CountAlong(platform::ImageCanvas& AImage, bool AHorizontal, int32_t AAt, int32_t AFrom,
                            int32_t ATo, uint32_t AColor) {
    int32_t count = 0;
    for (int32_t i = AFrom; i < ATo; ++i)
      count += (AHorizontal ? AImage.Pixel(i, AAt) : AImage.Pixel(AAt, i)) == AColor;
    return count;
  }
};

}  // namespace

TEST_F(TSheetPrintAreasTest, TheFrameAndTheBreaksInsideTheAreaAreLaidOut) {
  const std::vector<TdxSpreadSheetTableViewCustomPrintAreaViewInfo*> marks = Overlays();
  ASSERT_EQ(marks.size(), 3u);
  int32_t frames = 0, horizontal = 0, vertical = 0;
  for (auto* mark : marks) {
    if (dynamic_cast<TdxSpreadSheetTableViewPrintAreaViewInfo*>(mark) != nullptr) {
      ++frames;
      // On the grid lines around B2:F10: one pixel up and left of the area's bounds.
      const TRect area = Layout().GetAreaBounds(TRect{1, 1, 5, 9});
      EXPECT_EQ(mark->Bounds(), dxOffsetRect(area, -1, -1));
    } else if (static_cast<TdxSpreadSheetTableViewPageBreakViewInfo*>(mark)->Horizontal()) {
      ++horizontal;
      EXPECT_EQ(mark->Bounds().Height(), 1);
      EXPECT_EQ(mark->Bounds().Top, Layout().GetCellBounds(4, 1).Top - 1);
    } else {
      ++vertical;
      EXPECT_EQ(mark->Bounds().Width(), 1);
      EXPECT_EQ(mark->Bounds().Left, Layout().GetCellBounds(1, 3).Left - 1);
    }
    EXPECT_EQ(mark->GetMarkLineStyle(), TdxSpreadSheetCellBorderStyle::sscbsDashed);
    EXPECT_EQ(mark->GetMarkLineWidth(), 1);
  }
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(horizontal, 1);
  EXPECT_EQ(vertical, 1);
  // Off, nothing shows.
  Book.OptionsView().SetPrintAreas(false);
  Relayout();
  EXPECT_TRUE(Overlays().empty());
}

TEST_F(TSheetPrintAreasTest, MarksAreDashedInTheContentTextColourOrThePrintAreaColour) {
  const struct {
    TColor Color;
    uint32_t Argb;
  } cases[] = {{clDefault, kMarkBlack}, {0x0000FF, kMarkRed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Argb);
    Book.OptionsView().SetPrintAreaColor(c.Color);
    Relayout();
    auto image = Paint();
    const TRect b2 = Layout().GetCellBounds(1, 1);
    const TRect f10 = Layout().GetCellBounds(9, 5);
    const TRect row5 = Layout().GetCellBounds(4, 1);
    // The frame's left side and the page break before row 5 lie on grid lines (one pixel before a
    // cell's bounds); dashed, so partly the colour.
    const int32_t left = CountAlong(*image, false, b2.Left - 1, b2.Top, f10.Bottom - 1, c.Argb);
    const int32_t length = f10.Bottom - 1 - b2.Top;
    EXPECT_GT(left, length / 2);
    EXPECT_LT(left, length);
    const int32_t across = CountAlong(*image, true, row5.Top - 1, b2.Left, f10.Right - 1, c.Argb);
    EXPECT_GT(across, (f10.Right - b2.Left) / 2);
    EXPECT_LT(across, f10.Right - b2.Left - 1);
    // Nothing of it beyond the area.
    EXPECT_EQ(CountAlong(*image, true, row5.Top - 1, f10.Right + 1, f10.Right + 60, c.Argb), 0);
  }
}

TEST_F(TSheetPrintAreasTest, AtDoubleZoomABreakStaysOneDevicePixel) {
  Sheet().Options().SetZoomFactor(200);
  Relayout();
  auto image = Paint();
  const TRect row5 = Layout().GetCellBounds(4, 2);
  const int32_t y = (row5.Top - 1) * 2;
  const int32_t from = row5.Left * 2 + 2, to = row5.Right * 2 - 2;
  EXPECT_GT(CountAlong(*image, true, y, from, to, kMarkBlack), (to - from) / 3);
  EXPECT_EQ(CountAlong(*image, true, y - 1, from, to, kMarkBlack), 0);
  EXPECT_EQ(CountAlong(*image, true, y + 1, from, to, kMarkBlack), 0);
}

TEST_F(TSheetPrintAreasTest, WithoutAnAreaOfItsOwnTheWholeGridPrints) {
  Sheet().OptionsPrint().Source().Area().Reset();
  Relayout();
  const std::vector<TdxSpreadSheetTableViewCustomPrintAreaViewInfo*> marks = Overlays();
  // No frame, and every break on the screen: rows 1 and 4 (9 and 30 too when shown), columns 3, 5
  // (12 when shown).
  for (auto* mark : marks) EXPECT_EQ(dynamic_cast<TdxSpreadSheetTableViewPrintAreaViewInfo*>(mark), nullptr);
  int32_t expected = 0;
  for (int32_t row : {1, 4, 9, 30}) expected += row <= Layout().VisibleCells().Bottom;
  for (int32_t column : {3, 5, 12}) expected += column <= Layout().VisibleCells().Right;
  EXPECT_EQ(static_cast<int32_t>(marks.size()), expected);
  EXPECT_GE(expected, 4);
}

TEST_F(TSheetPrintAreasTest, TheMarksLetTheCellsUnderThemBeHit) {
  const TRect row5 = Layout().GetCellBounds(4, 2);
  TdxSpreadSheetTableViewHitTest hitTest(Control.get());
  hitTest.Calculate({(row5.Left + row5.Right) / 2, row5.Top});
  EXPECT_TRUE(hitTest.HitAtCell());
  const TRect b2 = Layout().GetCellBounds(3, 1);
  hitTest.Calculate({b2.Left, (b2.Top + b2.Bottom) / 2});
  EXPECT_TRUE(hitTest.HitAtCell());
}

TEST_F(TSheetPrintAreasTest, AnAreaThatGoesOnBeyondTheScreenHasNoSideThere) {
  Sheet().OptionsPrint().Source().Area().SetRect(TRect{1, 1, 5, 5000});
  Relayout();
  auto image = Paint();
  const TRect cells = Layout().CellsArea();
  // The left side runs down to the bottom of the screen; no bottom side is drawn above it.
  const TRect b2 = Layout().GetCellBounds(1, 1);
  const int32_t bottom = std::min(cells.Bottom, Control->ClientBounds().Height());
  EXPECT_GT(CountAlong(*image, false, b2.Left - 1, bottom - 40, bottom, kMarkBlack), 5);
  for (int32_t row = Layout().LastVisibleRow() - 3; row < Layout().LastVisibleRow(); ++row) {
    const TRect cell = Layout().GetCellBounds(row, 2);
    EXPECT_EQ(CountAlong(*image, true, cell.Bottom - 1, cell.Left, cell.Right - 1, kMarkBlack), 0) << row;
  }
}
