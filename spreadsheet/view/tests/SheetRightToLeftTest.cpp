#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"
#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"
#include "spreadsheet/view/SpreadSheetViewServices.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

void SetRtlBorder(TdxSpreadSheetCell* ACell, TcxBorder ASide, TdxSpreadSheetCellBorderStyle AStyle,
                  TColor AColor) {
  TdxSpreadSheetCellBorder& border = ACell->Style().GetBorder(ASide);
  border.SetStyle(AStyle);
  border.SetColor(AColor);
}

void SetRtlFill(TdxSpreadSheetCell* ACell, TColor AColor) {
  ACell->Style().Brush().SetBackgroundColor(AColor);
}

// Timers fired by hand and a pointer the test places.
class TRightToLeftServices : public TdxSpreadSheetViewServices {
 public:
  TPoint CursorPos() const override { return Cursor; }
  bool IsFocused() const override { return true; }
  void SetCursorPos(const TPoint& APoint) override { Moves.push_back(APoint); }
  TPoint Cursor{0, 0};
  std::vector<TPoint> Moves;
};

class TSheetRightToLeftTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    TSheetViewTest::SetUp();
    Control->SetServices(&Services);
    Book.OptionsBehavior().SetHistory(true);
  }
  void TearDown() override {
    Control.reset();
    TSheetViewTest::TearDown();
  }
  void SetRightToLeft(bool AValue) {
    Sheet().Options().SetRightToLeftLayout(AValue ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse);
    Relayout();
  }
  // The width a mirrored sheet turns round across: the client and, left of it in a mirrored sheet,
  // the vertical scroll bar's column.
  int32_t MirrorWidth() { return Control->ClientBounds().Right; }
  // A rectangle seen in that mirror.
  TRect Mirrored(const TRect& R) {
    return {MirrorWidth() - R.Right, R.Top, MirrorWidth() - R.Left, R.Bottom};
  }
  TdxSpreadSheetTableViewController& Controller() { return Control->TableViewController(); }
  void Key(uint16_t AKey, const TShiftState& AShift = {}) { Controller().KeyDown(AKey, AShift); }
  TPoint CellCenter(int32_t ARow, int32_t AColumn) {
    const TRect r = Layout().GetCellBounds(ARow, AColumn);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TdxSpreadSheetTableViewHeaderCellViewInfo* ColumnHeader(int32_t AIndex) {
    TdxSpreadSheetCellViewInfoList& headers = Layout().ColumnsHeader();
    for (int32_t i = 0; i < headers.Count(); ++i) {
      auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(headers.Items(i));
      if (header->Index() == AIndex) return header;
    }
    return nullptr;
  }
  // What the pointer lands on at a client point.
  struct THit {
    int32_t Row = -1, Column = -1;
    bool Cell = false, ColumnHeader = false, RowHeader = false, Resize = false;
    bool operator==(const THit&) const = default;
  };
  THit HitAt(const TPoint& APoint) {
    TdxSpreadSheetTableViewHitTest& hit =
        static_cast<TdxSpreadSheetTableViewHitTest&>(*Controller().GetHitTest());
    hit.Calculate(APoint);
    THit result;
    result.Cell = hit.HitAtCell();
    result.ColumnHeader = hit.HitAtColumnHeader();
    result.RowHeader = hit.HitAtRowHeader();
    result.Resize = hit.HitAtResizeArea();
    Layout().GetCellAtPoint(APoint, result.Row, result.Column);
    return result;
  }

  TRightToLeftServices Services;
};

// The editor window as a test keeps it.
class TRightToLeftEditor : public IdxSpreadSheetInplaceEditor {
 public:
  String EditorText() const override { return Text; }
  void SetEditorText(const String& AText) override { Text = AText; }
  void ShowEditor(const TRect& ABounds) override { Bounds = ABounds; }
  void HideEditor() override {}
  String Text;
  TRect Bounds{0, 0, 0, 0};
};

// Everything but text: fills, borders of every kind the mirror keeps whole, a merged area, a
// comment mark, frozen panes scrolled on, the selection with its handle, an outline, data bars.
void BuildPictureSheet(TdxSpreadSheetTableView& ASheet) {
  SetRtlFill(ASheet.CreateCell(1, 1), 0x00FFFF);
  SetRtlFill(ASheet.CreateCell(1, 2), 0xFF0000);
  SetRtlBorder(ASheet.CreateCell(3, 1), TcxBorder::bLeft, TdxSpreadSheetCellBorderStyle::sscbsThin, 0x0000FF);
  SetRtlBorder(ASheet.CreateCell(3, 1), TcxBorder::bBottom, TdxSpreadSheetCellBorderStyle::sscbsThin, 0);
  SetRtlBorder(ASheet.CreateCell(4, 4), TcxBorder::bRight, TdxSpreadSheetCellBorderStyle::sscbsThick,
               0x00FF00);
  SetRtlBorder(ASheet.CreateCell(4, 4), TcxBorder::bTop, TdxSpreadSheetCellBorderStyle::sscbsThick, 0);
  SetRtlBorder(ASheet.CreateCell(6, 7), TcxBorder::bLeft, TdxSpreadSheetCellBorderStyle::sscbsDashed, 0);
  SetRtlBorder(ASheet.CreateCell(6, 7), TcxBorder::bRight, TdxSpreadSheetCellBorderStyle::sscbsThin, 0);
  ASheet.MergedCells().Add(TRect{5, 8, 6, 9});
  SetRtlFill(ASheet.CreateCell(8, 5), 0x80FF80);
  ASheet.Columns().CreateItem(3)->SetSize(30);
  ASheet.Rows().CreateItem(2)->SetSize(35);
  ASheet.Selection().Add(TRect{2, 9, 3, 11}, TShiftState{}, 2, 9);
  // A hidden comment: only its mark shows (a shown one has text, which is not mirrored).
  ASheet.Containers().AddCommentContainer(ASheet.CreateCell(7, 2))->SetVisible(false);
  ASheet.Columns().Groups().Add(1, 3);
  ASheet.Rows().Groups().Add(4, 6);
  // Data bars, one negative, without their values: they grow from the mirrored side. No axis:
  // its dotted line is a pattern anchored to the canvas, which no mirror keeps.
  for (int32_t i = 0; i < 3; ++i) ASheet.CreateCell(10 + i, 2)->SetAsFloat(std::vector<double>{-5, 4, 12}[i]);
  auto* bars =
      ASheet.ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(TRect{2, 10, 2, 12});
  bars->SetShowValue(false);
  bars->Style().SetAxisPosition(TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition::dbapNone);
  auto* shape = ASheet.Containers().Add<TdxSpreadSheetShapeContainer>();
  shape->Calculator().UpdateAnchors({300, 230, 400, 290});
  // Unstroked: a stroke's antialiased corners are not drawn pixel for pixel the same in a mirror.
  shape->Shape().Brush().SetColor(0xFF30A050u);
  shape->Shape().Pen().Brush().SetColor(0);
}

// The outline buttons in client pixels: their plus and minus are placed like a text, not mirrored.
std::vector<TRect> ExpandButtons(TdxSpreadSheetTableViewInfo& ALayout, int32_t AZoom) {
  std::vector<TRect> result;
  for (int32_t i = 0; i < ALayout.GroupingAreas().Count(); ++i) {
    auto* area =
        static_cast<TdxSpreadSheetTableViewCustomGroupingAreaViewInfo*>(ALayout.GroupingAreas().Items(i));
    for (int32_t j = 0; j < area->Cells().Count(); ++j)
      if (auto* group = dynamic_cast<TdxSpreadSheetTableViewGroupViewInfo*>(area->Cells().Items(j))) {
        // Drawn in every pane, each shifted by its origin.
        for (int32_t pane = 0; pane < ALayout.PaneCount(); ++pane) {
          const TRect r = dxOffsetRect(group->ExpandButtonRect(), -ALayout.PaneOrigin(pane).X,
                                       -ALayout.PaneOrigin(pane).Y);
          result.push_back({r.Left * AZoom / 100 + 1, r.Top * AZoom / 100 + 1, r.Right * AZoom / 100 - 1,
                            r.Bottom * AZoom / 100 - 1});
        }
      }
  }
  return result;
}

}  // namespace

TEST_F(TSheetRightToLeftTest, AMirroredSheetPaintsTheLeftToRightPictureFlipped) {
  BuildPictureSheet(Sheet());
  const struct {
    const char* Name;
    int32_t Zoom;
    int32_t FrozenRow, FrozenColumn;
    int32_t FirstColumn;
    bool Headers;
  } cases[] = {
      {"plain", 100, -1, -1, 0, false},
      {"frozen and scrolled", 100, 1, 1, 4, false},
      {"scrolled", 100, -1, -1, 2, false},
      {"zoomed", 200, 1, 0, 2, false},
      {"frozen columns only", 100, -1, 2, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Sheet().Options().SetZoomFactor(c.Zoom);
    Sheet().Options().SetHeaders(c.Headers ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse);
    Sheet().FreezePanes(c.FrozenRow, c.FrozenColumn);
    SetRightToLeft(false);
    Layout().SetFirstScrollableColumn(c.FirstColumn);
    auto ltr = Paint();
    const int32_t ltrWidth = Control->ClientBounds().Right;
    SetRightToLeft(true);
    Layout().SetFirstScrollableColumn(c.FirstColumn);
    EXPECT_TRUE(Layout().IsRightToLeftLayout());
    auto rtl = Paint();
    const std::vector<TRect> glyphs = ExpandButtons(Layout(), c.Zoom);
    // The mirror's axis on the screen: the width it turns round across, in layout pixels
    // (rounded up, as the mirror takes it, so that it reaches the screen's edge) times the zoom.
    const int32_t width = (MirrorWidth() * 100 + c.Zoom - 1) / c.Zoom * c.Zoom / 100;
    const int32_t height = Control->ClientBounds().Height();
    int32_t differing = 0;
    TPoint first{-1, -1};
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = Control->ClientBounds().Left; x < std::min(width, Control->ClientBounds().Right);
           ++x) {
        if (std::any_of(glyphs.begin(), glyphs.end(), [&](const TRect& R) {
              return dxPointInRect(R, {x, y});
            }))
          continue;
        // An axis past the screen's edge mirrors a column the left-to-right picture lacks.
        if (width - 1 - x >= ltrWidth) continue;
        if (rtl->Pixel(x, y) == ltr->Pixel(width - 1 - x, y)) continue;
        if (differing++ == 0) first = {x, y};
      }
    EXPECT_EQ(differing, 0) << "first at " << first.X << ", " << first.Y;
  }
}

TEST_F(TSheetRightToLeftTest, TextsKeepTheirSideOfTheMirroredCell) {
  using A = platform::CanvasTextAlignX;
  using H = TdxSpreadSheetDataAlignHorz;
  const struct {
    const Char* Text;
    bool Number;
    H Align;
    A Left, Right;  // the alignment left to right and mirrored
  } cases[] = {
      {u"ab", false, H::ssahGeneral, A::Left, A::Right},   {u"12", true, H::ssahGeneral, A::Right, A::Left},
      {u"ab", false, H::ssahCenter, A::Center, A::Center}, {u"12", true, H::ssahLeft, A::Left, A::Right},
      {u"ab", false, H::ssahRight, A::Right, A::Left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text) + " " + std::to_string(static_cast<int>(c.Align)));
    TdxSpreadSheetCell* cell = Sheet().CreateCell(2, 2);
    if (c.Number)
      cell->SetAsFloat(12);
    else
      cell->SetAsString(c.Text);
    cell->Style().SetAlignHorz(c.Align);
    SetRightToLeft(false);
    const TRect bounds = CellViewInfo(2, 2).Bounds();
    const TRect text = CellViewInfo(2, 2).TextBounds();
    EXPECT_EQ(CellViewInfo(2, 2).AlignHorz(), c.Left);
    SetRightToLeft(true);
    EXPECT_EQ(CellViewInfo(2, 2).Bounds(), Mirrored(bounds));
    EXPECT_EQ(CellViewInfo(2, 2).TextBounds(), Mirrored(text));
    EXPECT_EQ(CellViewInfo(2, 2).AlignHorz(), c.Right);
    // The ink is where the mirrored text rectangle is.
    auto image = Paint();
    const TRect t = CellViewInfo(2, 2).TextBounds();
    const TRect b = CellViewInfo(2, 2).Bounds();
    bool inside = false, outside = false;
    for (int32_t y = b.Top + 2; y < b.Bottom - 2; ++y)
      for (int32_t x = b.Left + 1; x < b.Right - 1; ++x) {
        const bool ink = (image->Pixel(x, y) & 0xFFFFFF) < 0x808080;
        (x >= t.Left - 1 && x <= t.Right ? inside : outside) |= ink;
      }
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
  }
}

TEST_F(TSheetRightToLeftTest, APointHitsWhatItsMirrorHitsLeftToRight) {
  Sheet().FreezePanes(1, 1);
  Sheet().Columns().Groups().Add(3, 4);
  const TPoint points[] = {
      {20, 10},    // the corner
      {130, 10},   // a frozen column's header
      {300, 40},   // a header's resize grip: ...
      {80, 60},    // a frozen column's cell
      {250, 120},  // a scrollable cell
      {20, 150},   // a row header
      {400, 30},   // a frozen row's cell
      {639, 399},  // the far corner
  };
  for (const bool scrolled : {false, true}) {
    SetRightToLeft(false);
    if (scrolled) Layout().SetFirstScrollableColumn(6);
    std::vector<THit> ltr;
    for (const TPoint& p : points) ltr.push_back(HitAt(p));
    SetRightToLeft(true);
    if (scrolled) Layout().SetFirstScrollableColumn(6);
    for (size_t i = 0; i < std::size(points); ++i) {
      SCOPED_TRACE(std::to_string(points[i].X) + "," + std::to_string(points[i].Y) +
                   (scrolled ? " scrolled" : ""));
      const THit rtl = HitAt({MirrorWidth() - 1 - points[i].X, points[i].Y});
      EXPECT_EQ(rtl.Row, ltr[i].Row);
      EXPECT_EQ(rtl.Column, ltr[i].Column);
      EXPECT_EQ(rtl.Cell, ltr[i].Cell);
      EXPECT_EQ(rtl.ColumnHeader, ltr[i].ColumnHeader);
      EXPECT_EQ(rtl.RowHeader, ltr[i].RowHeader);
      EXPECT_EQ(rtl.Resize, ltr[i].Resize);
    }
  }
}

// The vertical scroll bar's column moves to the left of a mirrored sheet: the client starts right
// of it, the layout is made left to right from the control's edge and mirrored across the whole
// width, so the sheet fills the client at any zoom and nothing is drawn or hit in the bar's column.
// Without the bar the client is the whole width.
TEST_F(TSheetRightToLeftTest, TheVerticalScrollBarStandsLeftOfAMirroredSheet) {
  const int32_t bar = Control->ScrollBarSize();
  const int32_t width = Control->Bounds().Width();
  const int32_t height = Control->ClientBounds().Height();
  SetRightToLeft(true);
  EXPECT_TRUE(Control->VerticalScrollBarOnLeft());
  EXPECT_EQ(Control->ClientBounds(), (TRect{bar, 0, width, height}));
  EXPECT_EQ(Control->ClientBoundsWithVerticalScrollBar(), (TRect{0, 0, width, height}));
  for (const int32_t zoom : {100, 200, 125, 50}) {
    SCOPED_TRACE(zoom);
    Sheet().Options().SetZoomFactor(zoom);
    Relayout();
    // In layout pixels: the bounds end at the control's edge (rounded up, so that a zoom that
    // does not divide the width leaves no column of the screen unpainted) and start at the bar's
    // edge, less what rounding the zoom up gives the left-to-right layout (covered by the bar on
    // the screen).
    const TRect bounds = Layout().Bounds();
    EXPECT_EQ(bounds.Right, (width * 100 + zoom - 1) / zoom);
    EXPECT_LE(bounds.Left * zoom / 100, bar);
    EXPECT_GE(bounds.Left * zoom / 100, bar - 2);
    EXPECT_EQ(Layout().RowsHeader().Items(0)->Bounds().Right, bounds.Right);
    // The screen right of the bar is the sheet's, its first pixel on A1's row a cell's.
    int32_t row = -1, column = -1;
    Layout().GetCellAtPoint({(bar + 1) * 100 / zoom, Layout().CellsArea().Top + 5}, row, column);
    EXPECT_EQ(row, 0);
    EXPECT_GE(column, 0);
  }
  Sheet().Options().SetZoomFactor(100);
  Relayout();
  // Nothing is painted in the bar's column; the sheet starts at its edge.
  auto image = Paint();
  const int32_t y = Layout().CellsArea().Top + 5;
  for (int32_t x = 0; x < bar; ++x) EXPECT_EQ(image->Pixel(x, y), kWhite) << x;
  int32_t firstInk = bar;
  while (firstInk < width && image->Pixel(firstInk, y) == kWhite) ++firstInk;
  EXPECT_LE(firstInk, bar + Sheet().Columns().GetItemSize(0)) << "no grid line near the bar";
  // A press in the bar's column selects nothing; one beside it selects the cell there.
  Sheet().Selection().SetFocused(5, 5);
  Control->MouseDown(0, {}, bar / 2, y);
  Control->MouseUp(0, {}, bar / 2, y);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 5);
  int32_t row = -1, column = -1;
  Layout().GetCellAtPoint({bar + 1, y}, row, column);
  Control->MouseDown(0, {}, bar + 1, y);
  Control->MouseUp(0, {}, bar + 1, y);
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 0);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), column);

  Sheet().Options().SetVerticalScrollBar(TdxDefaultBoolean::bFalse);
  Relayout();
  EXPECT_FALSE(Control->VerticalScrollBarOnLeft());
  EXPECT_EQ(Control->ClientBounds(), (TRect{0, 0, width, height}));
  EXPECT_EQ(Layout().Bounds(), Control->ClientBounds());
}

TEST_F(TSheetRightToLeftTest, ARowHeaderShowsTheMirroredArrow) {
  for (const bool mirrored : {false, true}) {
    SetRightToLeft(mirrored);
    const TPoint p{mirrored ? MirrorWidth() - 10 : 10, 50};
    auto& hit = static_cast<TdxSpreadSheetTableViewHitTest&>(*Controller().GetHitTest());
    hit.Calculate(p);
    ASSERT_TRUE(hit.HitAtRowHeader());
    EXPECT_EQ(hit.HitObject()->GetCursor(hit),
              mirrored ? TdxSpreadSheetCursor::crRowSelectMirrored : TdxSpreadSheetCursor::crRowSelect);
  }
}

TEST_F(TSheetRightToLeftTest, AColumnsResizeGripIsAtItsLeftAndDraggingLeftWidensIt) {
  SetRightToLeft(true);
  const TRect header = ColumnHeader(2)->Bounds();
  // Just inside the header's left edge is its grip; the middle is not, and past the right edge by
  // more than 5 pixels (the right neighbour's grip reaches 5 pixels into this header) neither.
  const int32_t y = (header.Top + header.Bottom) / 2;
  EXPECT_TRUE(HitAt({header.Left + 2, y}).Resize);
  EXPECT_FALSE(HitAt({(header.Left + header.Right) / 2, y}).Resize);
  EXPECT_TRUE(HitAt({header.Right - 2, y}).Resize);
  EXPECT_FALSE(HitAt({header.Right - 8, y}).Resize);
  const struct { int32_t Zoom, Travel, Delta; } cases[] = {{100, -20, 20}, {100, 15, -15}, {200, -30, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Travel);
    Sheet().Options().SetZoomFactor(c.Zoom);
    Relayout();
    const int32_t width = Sheet().Columns().GetItemSize(2);
    const TRect b = ColumnHeader(2)->Bounds();
    const TPoint p{(b.Left + 2) * c.Zoom / 100, (b.Top + b.Bottom) / 2 * c.Zoom / 100};
    Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
    Control->MouseMove({TShiftStateItem::ssLeft}, p.X + c.Travel, p.Y);
    Control->MouseUp(0, {}, p.X + c.Travel, p.Y);
    EXPECT_EQ(Sheet().Columns().GetItemSize(2), width + c.Delta);
  }
}

TEST_F(TSheetRightToLeftTest, LeftAndRightGoTheWayTheyPointOnTheScreen) {
  namespace K = dxSpreadSheetKey;
  for (int32_t c = 0; c <= 3; ++c) Sheet().CreateCell(5, c)->SetAsFloat(c);
  const TShiftState none{}, shift{TShiftStateItem::ssShift}, ctrl{TShiftStateItem::ssCtrl};
  const struct {
    bool Mirrored;
    uint16_t Key;
    TShiftState Shift;
    int32_t FromRow, FromColumn;
    TRect Area;  // the selection afterwards
  } cases[] = {
      {true, K::Left, none, 1, 1, {2, 1, 2, 1}},  {true, K::Right, none, 1, 2, {1, 1, 1, 1}},
      {true, K::Right, none, 1, 0, {0, 1, 0, 1}}, {true, K::Left, shift, 1, 1, {1, 1, 2, 1}},
      {true, K::Left, ctrl, 5, 0, {3, 5, 3, 5}},  {true, K::Right, ctrl, 5, 3, {0, 5, 0, 5}},
      {true, K::Tab, none, 1, 1, {2, 1, 2, 1}},   {true, K::Up, none, 1, 1, {1, 0, 1, 0}},
      {false, K::Left, none, 1, 2, {1, 1, 1, 1}}, {false, K::Right, none, 1, 1, {2, 1, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Key) + (c.Mirrored ? " mirrored" : "") + " from " +
                 std::to_string(c.FromColumn));
    SetRightToLeft(c.Mirrored);
    Sheet().Selection().SetFocused(c.FromRow, c.FromColumn);
    Key(c.Key, c.Shift);
    EXPECT_EQ(Sheet().Selection().Area(), c.Area);
  }
}

TEST_F(TSheetRightToLeftTest, TheSelectionsHandleIsAtItsBottomLeftCorner) {
  SetRightToLeft(true);
  Sheet().Selection().Add(TRect{1, 1, 2, 3}, TShiftState{}, 1, 1);
  Relayout();
  TdxSpreadSheetTableViewSelectionFrameViewInfo& frame = Layout().SelectionCell().FrameViewInfo();
  EXPECT_EQ(frame.Corner(), TdxCorner::coBottomLeft);
  const TRect b = frame.Bounds();
  EXPECT_EQ(b, Layout().GetAreaBounds(TRect{1, 1, 2, 3}));
  auto& hit = static_cast<TdxSpreadSheetTableViewHitTest&>(*Controller().GetHitTest());
  hit.Calculate({b.Left, b.Bottom - 1});
  EXPECT_TRUE(hit.HitAtSelectionFrame());
  EXPECT_EQ(hit.HitObjectData(), 1);  // the fill handle
  hit.Calculate({b.Right - 1, b.Bottom - 1});
  EXPECT_EQ(hit.HitObjectData(), 0);
}

TEST_F(TSheetRightToLeftTest, HoldingThePointerPastTheLeftEdgeScrollsOn) {
  SetRightToLeft(true);
  const TPoint start = CellCenter(2, 2);
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, start.X, start.Y);
  const TPoint left{Layout().ScrollableArea().Left + 3, start.Y};
  Services.Cursor = left;
  Control->MouseMove({TShiftStateItem::ssLeft}, left.X, left.Y);
  TdxSpreadSheetTimer& timer = Controller().ScrollingTimer();
  ASSERT_TRUE(timer.Enabled());
  const int32_t first = Layout().FirstScrollableColumn();
  timer.Fire();
  EXPECT_EQ(Layout().FirstScrollableColumn(), first + 1);
  // The selection followed the pointer to columns further on.
  EXPECT_GT(Sheet().Selection().Area().Right, 2);
  Control->MouseUp(0, {}, left.X, left.Y);
}

TEST_F(TSheetRightToLeftTest, TheTabsStartAtTheRightAndADropLeftOfATabGoesAfterIt) {
  TdxSpreadSheetCustomView* first = Book.GetVisibleSheet(0);
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  TdxSpreadSheetCustomView* third = Book.AddSheet();
  first->SetActive(true);
  SetRightToLeft(true);
  TdxSpreadSheetPageControl& tabs = Control->PageControl();
  tabs.Calculate();
  const TRect bar = tabs.ViewInfo().Bounds();
  EXPECT_EQ(bar.Right, Control->Bounds().Width());
  const TRect a = tabs.ViewInfo().FindTab(first)->Bounds();
  const TRect b = tabs.ViewInfo().FindTab(second)->Bounds();
  EXPECT_LT(b.Right, a.Left + 1);  // the second tab is left of the first
  tabs.HitTest().Calculate({(a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2});
  auto drag = tabs.Controller().CreateDragAndDropObject();
  ASSERT_NE(drag, nullptr);
  drag->BeginDragAndDrop();
  const TRect c = tabs.ViewInfo().FindTab(third)->Bounds();
  bool accepted = false;
  drag->DragAndDrop({c.Left + 2, (c.Top + c.Bottom) / 2}, accepted);
  EXPECT_TRUE(accepted);
  drag->EndDragAndDrop(accepted);
  EXPECT_EQ(first->Index(), 2);
  EXPECT_EQ(third->Index(), 1);
}

// A text box of a mirrored sheet reads right to left: its text starts at the box's right edge,
// where a left-to-right sheet starts it at the left. The tabs of a mirrored bar draw their
// captions right to left.
TEST_F(TSheetRightToLeftTest, TextBoxTextAndTabCaptionsReadRightToLeft) {
  auto* box = Sheet().Containers().Add<TdxSpreadSheetTextBoxContainer>();
  box->Calculator().UpdateAnchors({100, 60, 300, 120});
  box->Shape().Pen().Brush().SetStyle(TdxGPBrushStyle::gpbsClear);
  box->Shape().Brush().SetStyle(TdxGPBrushStyle::gpbsClear);
  box->TextBox().SetTextAsString(u"abc!");
  box->TextBox().Font().SetSize(14);
  // The columns of the box's interior with ink, as (first, last), relative to the box's left.
  auto inkOf = [&] {
    Relayout();
    auto* viewInfo =
        static_cast<TdxSpreadSheetCustomTextBoxContainerViewInfo*>(Layout().Containers().Find(box));
    const TRect b = viewInfo->Bounds();
    const auto image = Paint();
    int32_t first = -1, last = -1;
    for (int32_t x = b.Left + 2; x < b.Right - 2; ++x)
      for (int32_t y = b.Top + 2; y < b.Bottom - 2; ++y)
        if ((image->Pixel(x, y) & 0xFF) < 0x80) {
          if (first < 0) first = x - b.Left;
          last = x - b.Left;
          break;
        }
    return std::pair{first, last};
  };
  SetRightToLeft(false);
  const auto [ltrFirst, ltrLast] = inkOf();
  ASSERT_GE(ltrFirst, 0) << "the text box shows no text";
  EXPECT_LT(ltrFirst, 20);
  SetRightToLeft(true);
  auto* viewInfo =
      static_cast<TdxSpreadSheetCustomTextBoxContainerViewInfo*>(Layout().Containers().Find(box));
  EXPECT_TRUE(viewInfo->TextBoxViewInfo().Format().RightToLeft);
  const auto [rtlFirst, rtlLast] = inkOf();
  EXPECT_GT(rtlLast, 200 - 20);
  EXPECT_NEAR(rtlLast - rtlFirst, ltrLast - ltrFirst, 2);
  SetRightToLeft(false);
  EXPECT_FALSE(static_cast<TdxSpreadSheetCustomTextBoxContainerViewInfo*>(Layout().Containers().Find(box))
                   ->TextBoxViewInfo()
                   .Format()
                   .RightToLeft);

  // The tabs, through a painter that notes how it is asked to draw their captions.
  struct TNotingPainter : TdxSpreadSheetLookAndFeelPainter {
    std::vector<bool>* Seen = nullptr;
    void DrawPageTab(platform::Canvas& ACanvas, const TRect& ABounds, TcxButtonState AState,
                     const String& AText, const platform::CanvasFont& AFont, TColor ATextColor,
                     bool ARightToLeft) override {
      Seen->push_back(ARightToLeft);
      TdxSpreadSheetLookAndFeelPainter::DrawPageTab(ACanvas, ABounds, AState, AText, AFont, ATextColor,
                                                    ARightToLeft);
    }
  };
  std::vector<bool> seen;
  auto painter = std::make_unique<TNotingPainter>();
  painter->Seen = &seen;
  Control->SetLookAndFeelPainter(std::move(painter));
  Book.AddSheet();
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    SetRightToLeft(mirrored);
    seen.clear();
    Paint();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen, (std::vector<bool>{mirrored, mirrored}));
  }
}

TEST_F(TSheetRightToLeftTest, AFloatingObjectIsMirroredAndMovesTheWayThePointerGoes) {
  auto* shape = Sheet().Containers().Add<TdxSpreadSheetShapeContainer>();
  shape->Calculator().UpdateAnchors({100, 60, 180, 120});
  shape->Shape().Brush().SetColor(0xFF30A050u);
  SetRightToLeft(false);
  const TRect ltr = Layout().Containers().Find(shape)->Bounds();
  SetRightToLeft(true);
  TdxSpreadSheetContainerViewInfo* viewInfo = Layout().Containers().Find(shape);
  ASSERT_NE(viewInfo, nullptr);
  EXPECT_EQ(viewInfo->Bounds(), Mirrored(ltr));
  const TRect b = viewInfo->Bounds();
  const TPoint p{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  auto& hit = static_cast<TdxSpreadSheetTableViewHitTest&>(*Controller().GetHitTest());
  hit.Calculate(p);
  EXPECT_EQ(hit.HitObject(), viewInfo);
  // Dragged 15 pixels right on the screen, it goes 15 pixels towards the sheet's start.
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
  Control->MouseMove({TShiftStateItem::ssLeft}, p.X + 8, p.Y + 4);
  Control->MouseMove({TShiftStateItem::ssLeft}, p.X + 15, p.Y + 10);
  Control->MouseUp(0, {}, p.X + 15, p.Y + 10);
  EXPECT_EQ(shape->Calculator().CalculateBounds(), (TRect{85, 70, 165, 130}));
  Relayout();
  EXPECT_EQ(Layout().Containers().Find(shape)->Bounds(), dxOffsetRect(b, 15, 10));
  // The arrow keys too: Left goes on into the sheet, one pixel.
  Sheet().SetFocusedContainer(shape);
  Key(dxSpreadSheetKey::Left);
  EXPECT_EQ(shape->Calculator().CalculateBounds(), (TRect{86, 70, 166, 130}));
}

// A turned object in a mirrored sheet is the mirror of its left-to-right self: it turns the other
// way on the screen, is hit where its mirror is, and Alt+Right and a drag of its rotation handle
// turn it clockwise as the screen shows it.
TEST_F(TSheetRightToLeftTest, ATurnedObjectTurnsTheOtherWayInAMirroredSheet) {
  auto* shape = Sheet().Containers().Add<TdxSpreadSheetShapeContainer>();
  shape->Calculator().UpdateAnchors({100, 60, 260, 100});
  shape->Shape().Brush().SetColor(0xFF30A050u);
  shape->Transform().SetRotationAngle(30);
  SetRightToLeft(false);
  TdxSpreadSheetContainerViewInfo* ltr = Layout().Containers().Find(shape);
  ASSERT_NE(ltr, nullptr);
  EXPECT_EQ(ltr->RotationAngle(), 30);
  // A point near the turned box's lower right end: inside left to right.
  const TRect b = ltr->Bounds();
  const TPointF centre{(b.Left + b.Right) / 2.0f, (b.Top + b.Bottom) / 2.0f};
  const TPointF end = ltr->TransformMatrix().Transform({static_cast<float>(b.Right - 10), centre.Y});
  const TPoint p{static_cast<int32_t>(end.X), static_cast<int32_t>(end.Y)};
  auto& hit = static_cast<TdxSpreadSheetTableViewHitTest&>(*Controller().GetHitTest());
  hit.Calculate(p);
  ASSERT_EQ(hit.HitObject(), ltr);
  SetRightToLeft(true);
  TdxSpreadSheetContainerViewInfo* rtl = Layout().Containers().Find(shape);
  ASSERT_NE(rtl, nullptr);
  EXPECT_EQ(rtl->RotationAngle(), -30);
  hit.Calculate({MirrorWidth() - 1 - p.X, p.Y});
  EXPECT_EQ(hit.HitObject(), rtl);
  // Without the mirrored turn the same point of the unmirrored angle misses.
  hit.Calculate({MirrorWidth() - 1 - p.X, 2 * static_cast<int32_t>(centre.Y) - p.Y});
  EXPECT_NE(hit.HitObject(), rtl);
  Sheet().SetFocusedContainer(shape);
  Key(dxSpreadSheetKey::Right, {TShiftStateItem::ssAlt});
  EXPECT_EQ(shape->Transform().RotationAngle(), 15);  // clockwise on the screen
  Relayout();
  EXPECT_EQ(Layout().Containers().Find(shape)->RotationAngle(), -15);
}

// The editor grows over the neighbours the text runs into: in a mirrored sheet those on the left
// of a text, on the right of a number; everywhere the mirror of what the sheet shows left to right.
TEST_F(TSheetRightToLeftTest, TheEditorGrowsAsItsMirrorDoes) {
  TRightToLeftEditor editor;
  TdxSpreadSheetTableViewEditingController& editing = Controller().EditingController();
  editing.SetEditor(&editor);
  Sheet().CreateCell(2, 5)->SetAsFloat(1);
  Sheet().FreezePanes(-1, 0);
  const struct {
    int32_t Row, Column;
    const Char* Text;
  } cases[] = {{2, 2, u"a text much longer than one column can show"},
               {2, 5, u"123456789012345678901234567890"},
               {3, 3, u"ab"},
               {4, 1, u"a text that would reach into the frozen column"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    TRect bounds[2];
    for (const bool mirrored : {false, true}) {
      SetRightToLeft(mirrored);
      Sheet().Selection().SetFocused(c.Row, c.Column);
      Relayout();
      editing.ShowEdit();
      editor.Text = c.Text;
      bounds[mirrored] = editing.EditorBounds();
      editing.HideEdit(false);
    }
    EXPECT_EQ(bounds[1], Mirrored(bounds[0]));
    EXPECT_NE(bounds[1], bounds[0]);
  }
  editing.SetEditor(nullptr);
}

// Activating a sheet laid out the other way turns the tab bar round under the pointer: the
// pointer goes with the tab it pressed, and the press starts no tab drag.
TEST_F(TSheetRightToLeftTest, ATabClickThatTurnsTheBarRoundTakesThePointerAlong) {
  TdxSpreadSheetCustomView* first = Book.GetVisibleSheet(0);
  auto* second = static_cast<TdxSpreadSheetTableView*>(Book.AddSheet());
  second->Options().SetRightToLeftLayout(TdxDefaultBoolean::bTrue);
  first->SetActive(true);
  TdxSpreadSheetPageControl& tabs = Control->PageControl();
  for (const bool turns : {true, false}) {
    SCOPED_TRACE(turns);
    if (!turns) second->Options().SetRightToLeftLayout(TdxDefaultBoolean::bFalse);
    first->SetActive(true);
    tabs.Calculate();
    Services.Moves.clear();
    const TRect before = tabs.ViewInfo().FindTab(second)->Bounds();
    const TPoint p{before.Left + 7, (before.Top + before.Bottom) / 2};
    Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
    EXPECT_TRUE(second->Active());
    tabs.Calculate();
    const TRect after = tabs.ViewInfo().FindTab(second)->Bounds();
    const TPoint pointer = turns ? TPoint{after.Left + 7, p.Y} : p;
    if (turns) {
      EXPECT_GT(after.Left, before.Left);  // the tab went over to the right
      ASSERT_EQ(Services.Moves.size(), 1u);
      EXPECT_EQ(Services.Moves[0], pointer);
    } else {
      EXPECT_TRUE(Services.Moves.empty());
    }
    // Held and moved on, the press drags the tab only where the bar stayed put.
    Control->MouseMove({TShiftStateItem::ssLeft}, pointer.X + 30, pointer.Y);
    EXPECT_EQ(tabs.Controller().DragAndDropObject() != nullptr, !turns);
    tabs.Controller().CancelDragAndDrop();
    Control->MouseUp(0, {}, pointer.X + 30, pointer.Y);
  }
}
