#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Format.h"
#include "platform/testing/RecordingCanvas.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

TdxSpreadSheetTableViewHeaderCellViewInfo* FindHeader(TdxSpreadSheetCellViewInfoList& AHeaders,
                                                      int32_t AIndex) {
  for (int32_t i = 0; i < AHeaders.Count(); ++i) {
    auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(AHeaders.Items(i));
    if (header->Index() == AIndex) return header;
  }
  return nullptr;
}

}  // namespace

TEST_F(TSheetViewTest, AOneLevelOutlineShowsLevelButtonsOneAndTwo) {
  Sheet().Columns().Groups().Add(1, 3);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  ASSERT_NE(layout.GroupingAreaTop(), nullptr);
  EXPECT_EQ(layout.GroupingAreaLeft(), nullptr);
  TdxSpreadSheetCellViewInfoList& cells = layout.GroupingAreaTop()->Cells();
  std::vector<int32_t> levels;
  int32_t groups = 0;
  for (int32_t i = 0; i < cells.Count(); ++i) {
    if (auto* button = dynamic_cast<TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo*>(cells.Items(i)))
      levels.push_back(button->Level() + 1);
    groups += dynamic_cast<TdxSpreadSheetTableViewGroupViewInfo*>(cells.Items(i)) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(groups, 1);
  // The cells start below the grouping area.
  EXPECT_EQ(layout.CellsArea().Top, layout.GroupingAreaTop()->MeasureSize() + layout.HeaderSize().cy);
  // Without headers the area has no level buttons.
  Sheet().Options().SetHeaders(TdxDefaultBoolean::bFalse);
  TdxSpreadSheetCellViewInfoList& bare = Layout().GroupingAreaTop()->Cells();
  for (int32_t i = 0; i < bare.Count(); ++i)
    EXPECT_EQ(dynamic_cast<TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo*>(bare.Items(i)), nullptr);
}

TEST_F(TSheetViewTest, ALevelButtonClickCollapsesTheOutline) {
  Sheet().Columns().Groups().Add(1, 3);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo* first = nullptr;
  TdxSpreadSheetCellViewInfoList& cells = layout.GroupingAreaTop()->Cells();
  for (int32_t i = 0; i < cells.Count() && first == nullptr; ++i)
    first = dynamic_cast<TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo*>(cells.Items(i));
  ASSERT_NE(first, nullptr);
  const TRect b = first->Bounds();
  const TPoint p{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  Control->MouseDown(0, {}, p.X, p.Y);
  Control->MouseUp(0, {}, p.X, p.Y);
  EXPECT_FALSE(Sheet().Columns().IsItemVisible(2));
}

TEST_F(TSheetViewTest, ASelectedColumnsHeaderIsHotWithRedText) {
  Sheet().Selection().SelectColumns(2, 2);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  TdxSpreadSheetTableViewHeaderCellViewInfo* c = FindHeader(layout.ColumnsHeader(), 2);
  TdxSpreadSheetTableViewHeaderCellViewInfo* b = FindHeader(layout.ColumnsHeader(), 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->State(), TcxButtonState::cxbsHot);
  EXPECT_EQ(c->GetTextColor(), 0x0000FF);
  EXPECT_EQ(b->State(), TcxButtonState::cxbsDefault);
  EXPECT_EQ(b->GetTextColor(), 0x000000);
  TdxRecordingCanvas canvas;
  Control->Paint(canvas);
  bool redC = false, blackB = false;
  for (const auto& op : canvas.Recorder.Calls()) {
    redC |= op.Operation == "DrawString:C" && op.Color == 0xFFFF0000u;
    blackB |= op.Operation == "DrawString:B" && op.Color == 0xFF000000u;
  }
  EXPECT_TRUE(redC);
  EXPECT_TRUE(blackB);
}

TEST_F(TSheetViewTest, AHiddenColumnGetsNoHeaderOrCellsUnlessItStartsTheRange) {
  Sheet().Columns().CreateItem(2)->SetVisible(false);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  EXPECT_EQ(FindHeader(layout.ColumnsHeader(), 2), nullptr);
  EXPECT_NE(FindHeader(layout.ColumnsHeader(), 3), nullptr);
  EXPECT_EQ(layout.Cells().FindItemForCell(0, 2), nullptr);
  // The header after it marks the hidden column with a line of its own.
  EXPECT_TRUE(FindHeader(layout.ColumnsHeader(), 3)->Borders().Contains(TcxBorder::bLeft));
  EXPECT_FALSE(FindHeader(layout.ColumnsHeader(), 1)->Borders().Contains(TcxBorder::bLeft));
  layout.SetFirstScrollableColumn(2);
  EXPECT_NE(FindHeader(Layout().ColumnsHeader(), 2), nullptr);
}

TEST_F(TSheetViewTest, TheRowHeaderIsMeasuredWithOneHundredUpToRowOneHundred) {
  TdxSpreadSheetLookAndFeelPainter& painter = Control->LookAndFeelPainter();
  platform::Canvas& screen = Control->ScreenCanvas();
  const platform::CanvasFont font = Control->HeaderStyle().Font;
  EXPECT_EQ(Layout().HeaderSize().cx, painter.HeaderWidth(screen, font, u"100") + 4);
  Layout().SetFirstScrollableRow(99990);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  EXPECT_EQ(layout.HeaderSize().cx,
            painter.HeaderWidth(screen, font, platform::IntToStr(layout.VisibleCells().Bottom)) + 4);
  EXPECT_GT(layout.HeaderSize().cx, painter.HeaderWidth(screen, font, u"100") + 4);
}

TEST_F(TSheetViewTest, HeadersReportResizeAreasUnlessTheSheetForbidsResizing) {
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TRect b = FindHeader(layout.ColumnsHeader(), 1)->Bounds();
  TdxSpreadSheetTableViewHitTest hitTest(Control.get());
  hitTest.Calculate({b.Right - 2, (b.Top + b.Bottom) / 2});
  EXPECT_TRUE(hitTest.HitAtColumnHeader());
  EXPECT_TRUE(hitTest.HitAtResizeArea());
  hitTest.Calculate({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  EXPECT_TRUE(hitTest.HitAtColumnHeader());
  EXPECT_FALSE(hitTest.HitAtResizeArea());
  const TRect cell = layout.GetCellBounds(3, 3);
  hitTest.Calculate({cell.Left + 5, cell.Top + 5});
  EXPECT_TRUE(hitTest.HitAtCell());
}

// Frozen panes scrolled far: the headers of the scrolled rows and columns lie beyond the client
// in layout coordinates (their pane's origin brings them back), and are shown whole, not clipped
// away by the client's edge.
TEST_F(TSheetViewTest, HeadersOfScrolledPanesAreShownBesideTheirCells) {
  Sheet().FreezePanes(1, 1);
  for (int32_t i = 0; i < 80; ++i) Sheet().CreateCell(i, i % 30)->SetAsFloat(i);
  Layout().SetFirstScrollableColumn(20);
  Layout().SetFirstScrollableRow(50);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TPoint origin = layout.PaneOrigin(3);
  ASSERT_GT(origin.X, 0);
  ASSERT_GT(origin.Y, 0);
  const auto image = Paint();
  // Header ink: dark pixels of the caption inside the header as the pane shows it.
  auto inked = [&](const TRect& AShown) {
    for (int32_t y = AShown.Top + 2; y < AShown.Bottom - 2; ++y)
      for (int32_t x = AShown.Left + 2; x < AShown.Right - 2; ++x)
        if ((image->Pixel(x, y) & 0xFF) < 0x60) return true;
    return false;
  };
  for (const auto& [list, index] :
       {std::pair{&layout.RowsHeader(), 50}, std::pair{&layout.RowsHeader(), 55},
        std::pair{&layout.ColumnsHeader(), 20}, std::pair{&layout.ColumnsHeader(), 22}}) {
    SCOPED_TRACE(index);
    TdxSpreadSheetTableViewHeaderCellViewInfo* header = FindHeader(*list, index);
    ASSERT_NE(header, nullptr);
    header->Calculate();
    EXPECT_TRUE(header->Visible());
    EXPECT_EQ(header->ClipRect(), header->Bounds());
    const bool row = list == &layout.RowsHeader();
    const TRect shown = dxOffsetRect(header->Bounds(), row ? 0 : -origin.X, row ? -origin.Y : 0);
    EXPECT_TRUE(inked(shown));
  }
  // The frozen ones stay where they are.
  EXPECT_TRUE(FindHeader(layout.RowsHeader(), 1)->Visible());
  EXPECT_TRUE(FindHeader(layout.ColumnsHeader(), 1)->Visible());
}

namespace {

// Records each selection mode the controller reports to the workbook's listeners.
class TSelectionModeRecorder : public IdxSpreadSheetTableViewSelectionModeListener {
 public:
  void SelectionModeChanged(TdxSpreadSheetTableView* ASender,
                            TdxSpreadSheetTableViewSelectionMode AMode) override {
    Senders.push_back(ASender);
    Modes.push_back(AMode);
  }
  std::vector<TdxSpreadSheetTableView*> Senders;
  std::vector<TdxSpreadSheetTableViewSelectionMode> Modes;
};

}  // namespace

// A press that selects reports what it selects (cells, whole rows or whole columns, by where it
// lands and the mode a dialog forces), and its release reports smNone; the sheet is the sender.
TEST_F(TSheetViewTest, APressThatSelectsReportsItsSelectionModeAndItsReleaseTheEnd) {
  using S = TdxSpreadSheetTableViewSelectionMode;
  enum class TAt { Cell, RowHeader, ColumnHeader };
  struct TCase {
    TAt At;
    S Forced;
    S Reported;
  };
  const TCase cases[] = {
      {TAt::Cell, S::smNone, S::smCells},           {TAt::RowHeader, S::smNone, S::smRows},
      {TAt::ColumnHeader, S::smNone, S::smColumns}, {TAt::Cell, S::smRows, S::smRows},
      {TAt::Cell, S::smColumns, S::smColumns},      {TAt::Cell, S::smCells, S::smCells},
  };
  auto recorder = std::make_shared<TSelectionModeRecorder>();
  Book.Listeners().Add(recorder);
  TdxSpreadSheetTableViewController& controller = Control->TableViewController();
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.At) << " " << int(c.Forced));
    recorder->Modes.clear();
    recorder->Senders.clear();
    controller.SetForcedSelectionMode(c.Forced);
    TdxSpreadSheetTableViewInfo& layout = Layout();
    TRect b = layout.GetCellBounds(3, 2);
    if (c.At == TAt::RowHeader) b = FindHeader(layout.RowsHeader(), 3)->Bounds();
    if (c.At == TAt::ColumnHeader) b = FindHeader(layout.ColumnsHeader(), 2)->Bounds();
    const TPoint at{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    Control->MouseDown(0, {TShiftStateItem::ssLeft}, at.X, at.Y);
    EXPECT_EQ(recorder->Modes, (std::vector<S>{c.Reported}));
    Control->MouseMove({TShiftStateItem::ssLeft}, at.X + 30, at.Y + 30);
    EXPECT_EQ(recorder->Modes.size(), 1u);  // moving on reports nothing new
    Control->MouseUp(0, {}, at.X + 30, at.Y + 30);
    EXPECT_EQ(recorder->Modes, (std::vector<S>{c.Reported, S::smNone}));
    EXPECT_EQ(recorder->Senders, (std::vector<TdxSpreadSheetTableView*>{&Sheet(), &Sheet()}));
  }
  controller.SetForcedSelectionMode(S::smNone);
  Book.Listeners().Remove(recorder.get());
}

// The plus of a collapsed group and the minus of an expanded one stand in the middle of their
// button as it is drawn at any zoom, odd or even in size: as many pixels of the face on either side
// of every stroke, the plus and minus symmetric both ways, and every pixel of the button the face's,
// the frame's or the glyph's colour (a stroke blurred across two pixels would leave a shade).
TEST_F(TSheetViewTest, AnOutlineButtonsGlyphStandsInItsMiddleInWholePixelsAtAnyZoom) {
  Sheet().Columns().Groups().Add(0, 1);
  Sheet().Rows().Groups().Add(1, 2);
  Sheet().Rows().Groups().Find(1)->SetExpanded(false);
  const uint32_t face = dxSpreadSheetColorToArgb(0xF4F4F4);
  const uint32_t frame = dxSpreadSheetColorToArgb(Control->LookAndFeelPainter().GroupLineColor());
  const uint32_t glyph =
      dxSpreadSheetColorToArgb(Control->LookAndFeelPainter().GroupExpandButtonTextColor({}));
  std::vector<int32_t> sizes;
  for (const int32_t zoom : {100, 125, 150, 175, 200, 75, 50}) {
    SCOPED_TRACE(zoom);
    Sheet().Options().SetZoomFactor(zoom);
    Relayout();
    auto image = Paint();
    int32_t buttons = 0;
    for (TdxSpreadSheetTableViewCustomGroupingAreaViewInfo* area :
         {Layout().GroupingAreaTop(), Layout().GroupingAreaLeft()}) {
      ASSERT_NE(area, nullptr);
      for (int32_t i = 0; i < area->Cells().Count(); ++i) {
        auto* group = dynamic_cast<TdxSpreadSheetTableViewGroupViewInfo*>(area->Cells().Items(i));
        if (group == nullptr) continue;
        ++buttons;
        // Where the button is drawn: its layout rectangle at the zoom, in whole device pixels.
        const TRect b = group->ExpandButtonRect();
        const TRect r{b.Left * zoom / 100, b.Top * zoom / 100, b.Right * zoom / 100, b.Bottom * zoom / 100};
        sizes.push_back(r.Width());
        ASSERT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= Control->ClientBounds().Right &&
                    r.Bottom <= Control->ClientBounds().Bottom)
            << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
        std::vector<TPoint> ink;
        for (int32_t y = r.Top; y < r.Bottom; ++y)
          for (int32_t x = r.Left; x < r.Right; ++x) {
            const uint32_t pixel = image->Pixel(x, y);
            EXPECT_TRUE(pixel == face || pixel == frame || pixel == glyph) << x << "," << y;
            if (pixel == glyph) ink.push_back({x, y});
          }
        ASSERT_FALSE(ink.empty());
        // The ink turned about the button's centre, either way, is the ink itself.
        auto has = [&](int32_t AX, int32_t AY) {
          return std::find(ink.begin(), ink.end(), TPoint{AX, AY}) != ink.end();
        };
        for (const TPoint& p : ink) {
          EXPECT_TRUE(has(r.Left + r.Right - 1 - p.X, p.Y)) << p.X << "," << p.Y << " in " << r.Width();
          EXPECT_TRUE(has(p.X, r.Top + r.Bottom - 1 - p.Y)) << p.X << "," << p.Y << " in " << r.Height();
        }
        // A minus across the expanded column group, a plus on the collapsed row group.
        const bool expanded = group->Expanded();
        EXPECT_EQ(expanded, area == Layout().GroupingAreaTop());
        int32_t top = r.Bottom, bottom = r.Top;
        for (const TPoint& p : ink) top = std::min(top, p.Y), bottom = std::max(bottom, p.Y + 1);
        // The strokes are about 7 pixels long at 100 % and grow with the zoom.
        const int32_t width = static_cast<int32_t>(std::count_if(
            ink.begin(), ink.end(), [&](const TPoint& p) { return p.Y == (top + bottom) / 2; }));
        EXPECT_NEAR(width, 7 * zoom / 100.0, 1.5);
        // A minus is its bar alone; a plus reaches above and below it.
        const bool beyondTheBar = std::any_of(ink.begin(), ink.end(), [&](const TPoint& p) {
          return std::count_if(ink.begin(), ink.end(), [&](const TPoint& q) { return q.Y == p.Y; }) < width;
        });
        EXPECT_EQ(beyondTheBar, !expanded);
        EXPECT_NEAR(bottom - top, expanded ? std::max(zoom / 100.0, 1.0) : 7 * zoom / 100.0, 1.5);
      }
    }
    EXPECT_EQ(buttons, 2);
  }
  // Both kinds of button were seen: odd ones, and even ones that cannot centre a 1-pixel stroke.
  EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](int32_t S) { return S % 2 == 0; }));
  EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](int32_t S) { return S % 2 != 0; }));
}
