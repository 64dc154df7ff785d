#include <gtest/gtest.h>

#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

TEST(TdxSpreadSheetCustomViewViewInfo, ZoomDividesBoundsThroughA32BitFactor) {
  struct TCase {
    int32_t Value, Zoom, Expected;
  };
  // The factor 100 / zoom held in 32 bits lies just above the exact quotient at 125 and 150 %.
  for (const TCase& c : {TCase{1000, 125, 801}, TCase{600, 150, 401}, TCase{1000, 200, 500},
                         TCase{777, 100, 777}, TCase{1000, 50, 2000}}) {
    SCOPED_TRACE(c.Zoom);
    EXPECT_EQ(TdxSpreadSheetCustomViewViewInfo::UnzoomedCeil(c.Value, c.Zoom), c.Expected);
  }
}

TEST_F(TSheetViewTest, LayoutBoundsAreTheClientDividedByTheZoom) {
  SetClientSize(1000, 600);
  Sheet().Options().SetZoomFactor(125);
  Relayout();
  EXPECT_EQ(Layout().Bounds().Right, 801);
  Sheet().Options().SetZoomFactor(150);
  Relayout();
  EXPECT_EQ(Layout().Bounds().Bottom, 401);
}

TEST_F(TSheetViewTest, FirstScrollableColumnIsLimitedByTheFrozenColumns) {
  Layout().SetFirstScrollableColumn(20000);
  EXPECT_EQ(Layout().FirstScrollableColumn(), 16383);
  EXPECT_EQ(Layout().HScrollBarPos(), 16383);

  Sheet().FreezeColumns(4);
  Layout().SetFirstScrollableColumn(20000);
  EXPECT_EQ(Layout().FirstScrollableColumn(), 16378);
}

TEST_F(TSheetViewTest, FrozenColumnsKeepTheFirstScrollableColumnBeyondThem) {
  Sheet().FreezeColumns(2);
  Layout().SetFirstScrollableColumn(1);
  EXPECT_EQ(Layout().FirstScrollableColumn(), 3);
  // The frozen columns lead the headers, then the scrollable pane goes on from column 3.
  Layout().SetFirstScrollableColumn(10);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  EXPECT_EQ(layout.VisibleCells().Left, 0);
  EXPECT_EQ(layout.PaneCount(), 2);
  std::vector<int32_t> indexes;
  for (int32_t i = 1; i < 6; ++i)
    indexes.push_back(
        static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(layout.ColumnsHeader().Items(i))->Index());
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2, 10, 11}));
  EXPECT_GT(layout.FrozenColumnSeparatorPosition(), layout.CellsArea().Left);
  EXPECT_EQ(layout.BackgroundCells().Count(), 1);  // the separator
}

TEST_F(TSheetViewTest, AColumnMadeLastVisibleFillsTheScrollableWidth) {
  // 100-pixel columns in 450 pixels: columns 27 to 30 fill 400 pixels, 26 would overflow.
  Sheet().Options().SetHeaders(TdxDefaultBoolean::bFalse);
  Sheet().Columns().SetDefaultSize(100);
  Sheet().Columns().CreateItem(4)->SetSize(50);
  SetClientSize(450, 300);
  ASSERT_EQ(Layout().ScrollableArea().Width(), 450);
  Layout().SetVisibleCellsBound(TcxBorder::bRight, 30);
  EXPECT_EQ(Layout().FirstScrollableColumn(), 27);
  EXPECT_EQ(Layout().VisibleCells().Left, 27);
}

TEST_F(TSheetViewTest, ScrollingRaisesOnScrollAndLinesSkipHiddenRows) {
  std::vector<int32_t> scrolled;
  Control->OnScroll = [&](TdxSpreadSheetControl&, TScrollBarKind AKind, int32_t AIndex) {
    if (AKind == TScrollBarKind::sbVertical) scrolled.push_back(AIndex);
  };
  Sheet().Rows().CreateItem(1)->SetVisible(false);
  int32_t position = 0;
  Control->Scroll(TScrollBarKind::sbVertical, TScrollCode::scLineDown, position);
  EXPECT_EQ(Layout().FirstScrollableRow(), 2);
  EXPECT_EQ(position, 2);
  const int32_t page = Layout().VisibleRowCount();
  Control->Scroll(TScrollBarKind::sbVertical, TScrollCode::scPageDown, position);
  EXPECT_EQ(Layout().FirstScrollableRow(), 2 + page);
  EXPECT_EQ(scrolled, (std::vector<int32_t>{2, 2 + page}));
  // The range grows with the rows scrolled to: the scrolled ones plus a page.
  EXPECT_EQ(Control->VerticalScrollBar().Max, 2 + page + Layout().VisibleRowCount() - 1);
}

TEST_F(TSheetViewTest, PointsMapToCellsAndBeyondTheAreaToTheEdges) {
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TRect b2 = layout.GetCellBounds(1, 1);
  int32_t row = 0, column = 0;
  EXPECT_TRUE(layout.GetCellAtPoint({b2.Left + 3, b2.Top + 3}, row, column));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
  EXPECT_FALSE(layout.GetCellAtPoint({layout.CellsArea().Left - 5, b2.Top + 3}, row, column, false, false));
  EXPECT_EQ(column, -1);
  layout.GetCellAtPoint({layout.CellsArea().Left - 5, b2.Top + 3}, row, column, true, false);
  EXPECT_EQ(column, Sheet().LeftColumn());
  layout.GetCellAtPoint({layout.CellsArea().Right + 5, b2.Top + 3}, row, column, false, false);
  EXPECT_EQ(column, layout.LastVisibleColumn());
}

TEST_F(TSheetViewTest, ARectangleRightOfFrozenColumnsIsShownShiftedByTheScrolledWidth) {
  Sheet().FreezeColumns(0);
  Layout().SetFirstScrollableColumn(5);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TRect f = layout.GetCellBounds(0, 5);
  const TRect screen = layout.ContentRectToScreenRect(f);
  EXPECT_EQ(screen.Left, f.Left - layout.FirstScrollableColumnOffset());
  EXPECT_EQ(layout.FirstScrollableColumnOffset(), Sheet().Columns().GetDistance(1, 4));
  // A point there maps back to the cell by the same shift.
  int32_t row = 0, column = 0;
  layout.GetCellAtPoint({screen.Left + 4, screen.Top + 4}, row, column);
  EXPECT_EQ(column, 5);
}

namespace {
class TZoomedController : public TdxSpreadSheetCustomController {
 public:
  using TdxSpreadSheetCustomController::TdxSpreadSheetCustomController;
  int32_t GetZoomFactor() const override { return 200; }
  TPoint Received{-1, -1};

 protected:
  void DoMouseDown(TdxSpreadSheetMouseButton, const TShiftState&, int32_t AX, int32_t AY) override {
    Received = {AX, AY};
  }
};
}  // namespace

TEST(TdxSpreadSheetCustomController, MousePositionsArriveUnzoomed) {
  TZoomedController controller(nullptr);
  controller.MouseDown(TdxSpreadSheetMouseButton::mbLeft, {}, 301, 99);
  EXPECT_EQ(controller.Received.X, 150);
  EXPECT_EQ(controller.Received.Y, 49);
}

TEST_F(TSheetViewTest, AClickAtZoomFocusesTheCellUnderTheMouse) {
  Sheet().Options().SetZoomFactor(200);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TRect c3 = layout.GetCellBounds(2, 2);
  Control->MouseDown(0, {}, (c3.Left + 4) * 2, (c3.Top + 4) * 2);
  Control->MouseUp(0, {}, (c3.Left + 4) * 2, (c3.Top + 4) * 2);
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 2);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 2);
}

namespace {
// Whether the focused cell lies wholly inside the pane the user sees: within the frozen rows or
// columns, or inside the scrolled pane's visible range.
bool FocusedCellIsShown(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetTableViewInfo& ALayout) {
  const int32_t row = ASheet.Selection().FocusedRow();
  const int32_t column = ASheet.Selection().FocusedColumn();
  auto shown = [](int32_t AIndex, int32_t AFrozen, int32_t AFirstScrollable, int32_t ALast) {
    return AIndex <= AFrozen || (AIndex >= AFirstScrollable && AIndex <= ALast);
  };
  return shown(row, ASheet.FrozenRow(), ALayout.FirstScrollableRow(), ALayout.LastVisibleRow()) &&
         shown(column, ASheet.FrozenColumn(), ALayout.FirstScrollableColumn(), ALayout.LastVisibleColumn());
}
}  // namespace

TEST_F(TSheetViewTest, EveryKeyboardMoveBringsTheFocusedCellIntoView) {
  namespace K = dxSpreadSheetKey;
  const TShiftState ctrl{TShiftStateItem::ssCtrl};
  const TShiftState shift{TShiftStateItem::ssShift};
  Sheet().CreateCell(9999, 9)->SetAsFloat(1);  // J10000: the used area's last cell
  Sheet().CreateCell(0, 40)->SetAsFloat(2);
  struct TStep {
    const char* Name;
    uint16_t Key;
    TShiftState Shift;
    int32_t Times;
  };
  const TStep steps[] = {
      {"Right x25", K::Right, {}, 25},
      {"Down x60", K::Down, {}, 60},
      {"Ctrl+End", K::End, ctrl, 1},
      {"Ctrl+Home", K::Home, ctrl, 1},
      {"Page Down x3", K::Next, {}, 3},
      {"Ctrl+Down", K::Down, ctrl, 1},
      {"Ctrl+Up", K::Up, ctrl, 1},
      {"Ctrl+Right", K::Right, ctrl, 1},
      {"Home", K::Home, {}, 1},
      {"Enter x45", K::Return, {}, 45},
      {"Tab x30", K::Tab, {}, 30},
      {"Shift+Tab x30", K::Tab, shift, 30},
      {"Page Up", K::Prior, {}, 1},
      {"Up x50", K::Up, {}, 50},
      {"Shift+Down x70", K::Down, shift, 70},
  };
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "panes frozen at B2" : "no frozen panes");
    if (frozen) Sheet().FreezePanes(0, 0);
    Sheet().Selection().SetFocused(0, 0, {});
    for (const TStep& step : steps) {
      SCOPED_TRACE(step.Name);
      for (int32_t i = 0; i < step.Times; ++i) {
        uint16_t key = step.Key;
        Control->TableViewController().KeyDown(key, step.Shift);
      }
      if (step.Shift.Contains(TShiftStateItem::ssShift) && step.Key == K::Down) {
        // Extending shows the moving edge of the area, the focus stays.
        const TRect area = Sheet().Selection().Items(Sheet().Selection().Count() - 1);
        EXPECT_LE(area.Bottom, Layout().LastVisibleRow());
        EXPECT_GE(area.Bottom, Layout().FirstScrollableRow());
      } else {
        EXPECT_TRUE(FocusedCellIsShown(Sheet(), Layout()))
            << "focus " << Sheet().Selection().FocusedColumn() << ":" << Sheet().Selection().FocusedRow()
            << ", rows " << Layout().FirstScrollableRow() << ".." << Layout().LastVisibleRow() << ", columns "
            << Layout().FirstScrollableColumn() << ".." << Layout().LastVisibleColumn();
      }
    }
  }
}

TEST_F(TSheetViewTest, CtrlHomeUnderFrozenPanesScrollsBackToTheirEdge) {
  Sheet().FreezePanes(0, 0);
  Layout().SetFirstScrollableRow(31);
  Layout().SetFirstScrollableColumn(12);
  uint16_t key = dxSpreadSheetKey::Home;
  Control->TableViewController().KeyDown(key, {TShiftStateItem::ssCtrl});
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 1);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 1);
  EXPECT_EQ(Layout().FirstScrollableRow(), 1);
  EXPECT_EQ(Layout().FirstScrollableColumn(), 1);
  // A cell already shown scrolls nothing.
  key = dxSpreadSheetKey::Down;
  Control->TableViewController().KeyDown(key, {});
  EXPECT_EQ(Layout().FirstScrollableRow(), 1);
}

// Ctrl+Home with the home cell active already, the view scrolled away from it as the wheel does:
// the view comes back to it, with frozen panes or without.
TEST_F(TSheetViewTest, CtrlHomeBringsAnActiveHomeCellBackIntoView) {
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen);
    if (frozen) Sheet().FreezePanes(2, 1);  // rows 1-3 and columns A-B stay
    const int32_t homeRow = frozen ? 3 : 0, homeColumn = frozen ? 2 : 0;
    Sheet().Selection().SetFocused(homeRow, homeColumn, {});
    Layout().SetFirstScrollableRow(250);
    Layout().SetFirstScrollableColumn(40);
    Layout().Validate();
    ASSERT_FALSE(FocusedCellIsShown(Sheet(), Layout()));
    uint16_t key = dxSpreadSheetKey::Home;
    Control->TableViewController().KeyDown(key, {TShiftStateItem::ssCtrl});
    EXPECT_EQ(Sheet().Selection().FocusedRow(), homeRow);
    EXPECT_EQ(Sheet().Selection().FocusedColumn(), homeColumn);
    EXPECT_TRUE(FocusedCellIsShown(Sheet(), Layout()));
    EXPECT_EQ(Layout().FirstScrollableRow(), homeRow);
    EXPECT_EQ(Layout().FirstScrollableColumn(), homeColumn);
  }
}

TEST_F(TSheetViewTest, ScrollingKeepsTheDisplayValuesOfTheShownCellsAlone) {
  // 300 rows of two cells, scrolled through screen by screen: what is held afterwards is the
  // last screen's texts, not one for every cell that was ever shown.
  for (int32_t row = 0; row < 300; ++row) {
    Sheet().CreateCell(row, 0)->SetAsFloat(row + 0.25);
    Sheet().CreateCell(row, 1)->SetAsString(u"text");
  }
  TdxSpreadSheetCellDisplayValues& values = Sheet().Rows().CellDisplayValues();
  Relayout();
  const int32_t screenRows = Layout().VisibleCells().Height() + 1;
  ASSERT_GT(screenRows, 5);
  for (int32_t top = 0; top < 300; top += screenRows) {
    Layout().SetFirstScrollableRow(top);
    Layout().Validate();
  }
  EXPECT_LE(values.Count(), static_cast<size_t>(2 * (screenRows + 1)));
  // The first rows went out of view: their cells hold nothing, and show their text again.
  TdxSpreadSheetCell* first = Sheet().GetCell(0, 0);
  EXPECT_FALSE(first->HasDisplayValue());
  EXPECT_EQ(first->DisplayText(), u"0.25");
  // A cell on the screen keeps its text from one layout to the next.
  const int32_t shown = Layout().VisibleCells().Top;
  EXPECT_TRUE(Sheet().GetCell(shown, 1)->HasDisplayValue());
  Layout().SetFirstScrollableRow(0);
  Layout().Validate();
  EXPECT_EQ(CellViewInfo(0, 0).DisplayText(), u"0.25");
  EXPECT_TRUE(first->HasDisplayValue());
}

TEST_F(TSheetViewTest, RowsHiddenToTheEndOfTheGridAreOneRunThatPaintingHitsAndScrollingPass) {
  // As the row header's menu hides them: one run, no row object each.
  Sheet().CreateCell(500000, 0)->SetAsFloat(5);
  Sheet().Rows().SetItemsVisible(2, dxSpreadSheetMaxRowIndex, false);
  Sheet().Rows().SetItemsVisible(500000, 500000, true);
  EXPECT_LE(Sheet().Rows().ItemObjectCount(), 1) << "the row of the value at most";
  TdxSpreadSheetTableViewInfo& layout = Layout();
  // The third header after rows 0 and 1 is the one shown row of the run.
  std::vector<int32_t> shown;
  for (int32_t i = 0; i < layout.RowsHeader().Count(); ++i) {
    auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(layout.RowsHeader().Items(i));
    if (header->Bounds().Height() > 0) shown.push_back(header->Index());
  }
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(shown.begin(), shown.begin() + 3), (std::vector<int32_t>{0, 1, 500000}));
  const TRect shownRow = layout.GetCellBounds(500000, 0);
  EXPECT_EQ(shownRow.Top, layout.GetCellBounds(1, 0).Bottom);
  int32_t row = 0, column = 0;
  EXPECT_TRUE(layout.GetCellAtPoint({shownRow.Left + 3, shownRow.Top + 3}, row, column));
  EXPECT_EQ(row, 500000);
  // A line down from row 1 passes the hidden rows at once.
  Layout().SetFirstScrollableRow(1);
  int32_t position = 0;
  Control->Scroll(TScrollBarKind::sbVertical, TScrollCode::scLineDown, position);
  EXPECT_EQ(Layout().FirstScrollableRow(), 500000);
  // The scroll range reaches the last hidden row, as it did when each had an item.
  EXPECT_GE(Control->VerticalScrollBar().Max, dxSpreadSheetMaxRowIndex);
}

// The first visible cell is the sheet's: what the view scrolls to is what a save writes, and a
// cell a load gives after the selection (which scrolls to the focused cell) is what shows.
TEST_F(TSheetViewTest, TheFirstVisibleCellIsTheSheetsAndALoadShowsItsOwn) {
  Layout().SetFirstScrollableRow(40);
  Layout().SetFirstScrollableColumn(6);
  EXPECT_EQ(Sheet().FirstScrollableRow(), 40);
  EXPECT_EQ(Sheet().FirstScrollableColumn(), 6);

  // As a reader does it: the focus far out at L500, then the file's first visible cell B3.
  Sheet().Selection().SetFocused(499, 11, {});
  ASSERT_GT(Layout().FirstScrollableRow(), 40);
  Sheet().SetFirstScrollableCell(2, 1);
  EXPECT_EQ(Layout().VisibleCells().Top, 2);
  EXPECT_EQ(Layout().VisibleCells().Left, 1);
  EXPECT_EQ(
      static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(Layout().ColumnsHeader().Items(1))->Index(), 1);

  // With frozen rows the scrollable pane starts below them.
  Sheet().FreezeRows(3);
  Sheet().SetFirstScrollableCell(1, 0);
  EXPECT_EQ(Sheet().FirstScrollableRow(), 4);
  Sheet().SetFirstScrollableCell(25, 0);
  EXPECT_EQ(Layout().FirstScrollableRow(), 25);
}

// A sheet read before the control was made keeps its first visible cell in the view made for it.
TEST(TdxSpreadSheetTableViewInfo, AViewMadeLaterScrollsToTheSheetsFirstVisibleCell) {
  platform::EnsureGuiApplication();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  sheet.SetFirstScrollableCell(30, 5);
  EXPECT_EQ(sheet.FirstScrollableRow(), 30);
  EXPECT_EQ(sheet.FirstScrollableColumn(), 5);
  TdxSpreadSheetControl control(book);
  auto* layout = dynamic_cast<TdxSpreadSheetTableViewInfo*>(&sheet.ViewInfo());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->FirstScrollableRow(), 30);
  EXPECT_EQ(layout->FirstScrollableColumn(), 5);
  EXPECT_EQ(sheet.FirstScrollableRow(), 30);
}
