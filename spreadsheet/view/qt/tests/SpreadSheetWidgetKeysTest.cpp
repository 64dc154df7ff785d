#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

struct TKeyStroke {
  int Key;
  Qt::KeyboardModifiers Modifiers;
};

// A sheet shown by a widget, driven by key events as the window system sends them.
class TSpreadSheetWidgetKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Book.AddSheet(u"Second");
    Book.SetActiveSheetIndex(0);
    Widget = std::make_unique<TdxSpreadSheetWidget>(Book);
    Widget->resize(640, 400);
    Widget->show();
  }
  void TearDown() override { Widget.reset(); }

  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetTableViewSelection& Selection() { return Sheet().Selection(); }
  void Fill(int32_t ARow, int32_t AColumn) { Sheet().CreateCell(ARow, AColumn)->SetAsFloat(1); }
  void Press(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString()) {
    QKeyEvent event(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(Widget.get(), &event);
  }
  void Press(const std::vector<TKeyStroke>& AKeys) {
    for (const TKeyStroke& stroke : AKeys) Press(stroke.Key, stroke.Modifiers);
  }
  TRect LastArea() { return Selection().Items(Selection().Count() - 1); }

  TdxSpreadSheet Book;
  std::unique_ptr<TdxSpreadSheetWidget> Widget;
};

// Focus moves: the start cell, the filled cells, the keys, and the cell the focus lands on.
TEST_F(TSpreadSheetWidgetKeysTest, NavigationKeysMoveTheFocus) {
  struct TCase {
    const char* Name;
    int32_t StartRow, StartColumn;
    std::vector<std::pair<int32_t, int32_t>> Filled;  // (row, column)
    std::vector<TKeyStroke> Keys;
    int32_t Row, Column;
  };
  const std::vector<TCase> cases = {
      {"right", 0, 0, {}, {{Qt::Key_Right, Qt::NoModifier}}, 0, 1},
      {"left at the edge stays", 0, 0, {}, {{Qt::Key_Left, Qt::NoModifier}}, 0, 0},
      {"down twice", 0, 0, {}, {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}}, 2, 0},
      {"ctrl+right from the last filled cell",
       0,
       3,
       {{0, 1}, {0, 3}},
       {{Qt::Key_Right, Qt::ControlModifier}},
       0,
       16383},
      {"ctrl+left in an empty row", 5, 7, {{0, 1}}, {{Qt::Key_Left, Qt::ControlModifier}}, 5, 0},
      {"ctrl+right to the end of a block",
       0,
       0,
       {{0, 0}, {0, 1}, {0, 2}, {0, 6}},
       {{Qt::Key_Right, Qt::ControlModifier}},
       0,
       2},
      {"ctrl+right over a gap to the next value",
       0,
       2,
       {{0, 0}, {0, 1}, {0, 2}, {0, 6}, {0, 8}},
       {{Qt::Key_Right, Qt::ControlModifier}},
       0,
       6},
      {"ctrl+down to the end of a block",
       0,
       1,
       {{0, 1}, {1, 1}, {2, 1}, {7, 1}},
       {{Qt::Key_Down, Qt::ControlModifier}},
       2,
       1},
      {"ctrl+up to the top", 6, 1, {{7, 1}}, {{Qt::Key_Up, Qt::ControlModifier}}, 0, 1},
      {"end goes past the row's last cell", 0, 0, {{0, 0}, {0, 3}}, {{Qt::Key_End, Qt::NoModifier}}, 0, 4},
      {"end in a missing row", 3, 5, {{0, 3}}, {{Qt::Key_End, Qt::NoModifier}}, 3, 0},
      {"ctrl+end to the last used cell", 0, 0, {{9, 1}, {2, 3}}, {{Qt::Key_End, Qt::ControlModifier}}, 9, 3},
      {"home", 4, 6, {}, {{Qt::Key_Home, Qt::NoModifier}}, 4, 0},
      {"ctrl+home", 4, 6, {}, {{Qt::Key_Home, Qt::ControlModifier}}, 0, 0},
      {"enter moves down", 1, 1, {}, {{Qt::Key_Return, Qt::NoModifier}}, 2, 1},
      {"shift+enter moves up", 1, 1, {}, {{Qt::Key_Return, Qt::ShiftModifier}}, 0, 1},
      {"tab moves right", 1, 1, {}, {{Qt::Key_Tab, Qt::NoModifier}}, 1, 2},
      {"shift+tab moves left", 1, 1, {}, {{Qt::Key_Backtab, Qt::ShiftModifier}}, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Sheet().ClearCells(TRect{0, 0, 100, 100});
    for (const auto& [row, column] : c.Filled) Fill(row, column);
    Selection().SetFocused(c.StartRow, c.StartColumn);
    Press(c.Keys);
    EXPECT_EQ(Selection().FocusedRow(), c.Row);
    EXPECT_EQ(Selection().FocusedColumn(), c.Column);
    ASSERT_EQ(Selection().Count(), 1);
    EXPECT_EQ(LastArea(), (TRect{c.Column, c.Row, c.Column, c.Row}));
  }
}

TEST_F(TSpreadSheetWidgetKeysTest, ShiftArrowsGrowTheLastAreaFromItsMovingEdge) {
  Selection().Add(TRect{0, 0, 1, 1}, {}, 0, 0);  // A1:B2 focused on A1
  Press({{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}});
  EXPECT_EQ(LastArea(), (TRect{0, 0, 1, 3}));
  EXPECT_EQ(Selection().FocusedRow(), 0);
  EXPECT_EQ(Selection().FocusedColumn(), 0);
  Press(Qt::Key_Left, Qt::ShiftModifier);  // from the right edge, B, back to A
  EXPECT_EQ(LastArea(), (TRect{0, 0, 0, 3}));
  Press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);  // an empty sheet: A1 is the last cell
  EXPECT_EQ(LastArea(), (TRect{0, 0, 0, 0}));
}

TEST_F(TSpreadSheetWidgetKeysTest, SpaceWithModifiersSelectsColumnsRowsAndTheSheet) {
  Selection().SetFocused(1, 1);  // B2
  Press(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_EQ(Selection().Count(), 1);
  EXPECT_EQ(LastArea(), (TRect{1, 0, 1, dxSpreadSheetMaxRowIndex}));
  EXPECT_EQ(Selection().FocusedRow(), 1);
  EXPECT_EQ(Selection().FocusedColumn(), 1);
  Press(Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(Selection().Area(), (TRect{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex}));

  Selection().SetFocused(4, 2);
  Press(Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(LastArea(), (TRect{0, 4, dxSpreadSheetMaxColumnIndex, 4}));
  Selection().SetFocused(4, 2);
  Press(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Selection().Area(), (TRect{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex}));
}

TEST_F(TSpreadSheetWidgetKeysTest, TabWrapsInsideTheSelectedRange) {
  Selection().Add(TRect{0, 0, 2, 0}, {}, 2, 0);  // A1:C1 focused on C1
  Press(Qt::Key_Tab);
  EXPECT_EQ(Selection().FocusedColumn(), 0);
  EXPECT_EQ(Selection().FocusedRow(), 0);
  EXPECT_EQ(LastArea(), (TRect{0, 0, 2, 0}));
  Selection().Add(TRect{1, 1, 2, 2}, {}, 1, 1);  // B2:C3: Enter walks down, then to the next column
  Press({{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}});
  EXPECT_EQ(Selection().FocusedRow(), 1);
  EXPECT_EQ(Selection().FocusedColumn(), 2);
  EXPECT_EQ(LastArea(), (TRect{1, 1, 2, 2}));
}

TEST_F(TSpreadSheetWidgetKeysTest, CommandKeys) {
  Fill(0, 0);
  Fill(0, 1);
  Fill(1, 1);
  Fill(5, 5);
  Selection().SetFocused(0, 0);
  Press(Qt::Key_A, Qt::ControlModifier);  // the current region around A1
  EXPECT_EQ(LastArea(), (TRect{0, 0, 1, 1}));
  Press(Qt::Key_A, Qt::ControlModifier);  // again: the sheet
  EXPECT_EQ(Selection().Area(), (TRect{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex}));

  Book.OptionsBehavior().SetHistory(true);
  Selection().SetFocused(1, 1);
  Press(Qt::Key_Delete);
  EXPECT_TRUE(Sheet().GetCell(1, 1) == nullptr || Sheet().GetCell(1, 1)->IsEmpty());
  EXPECT_FALSE(Sheet().GetCell(0, 1)->IsEmpty());
  Press(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_NE(Sheet().GetCell(1, 1), nullptr);
  EXPECT_EQ(Sheet().GetCell(1, 1)->AsFloat(), 1.0);
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(Sheet().GetCell(1, 1) == nullptr || Sheet().GetCell(1, 1)->IsEmpty());

  Press(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(Book.ActiveSheetIndex(), 1);
  Press(Qt::Key_PageDown, Qt::ControlModifier);  // the last sheet stays
  EXPECT_EQ(Book.ActiveSheetIndex(), 1);
  Press(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(Book.ActiveSheetIndex(), 0);

  Press(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);  // only exactly Shift inserts
  EXPECT_EQ(Book.SheetCount(), 2);
  Press(Qt::Key_F11, Qt::ShiftModifier);
  EXPECT_EQ(Book.SheetCount(), 3);
}

TEST_F(TSpreadSheetWidgetKeysTest, PageDownMovesByTheRowsOfAPage) {
  Selection().SetFocused(2, 0);
  Press(Qt::Key_PageDown);
  TdxSpreadSheetTableViewInfo* layout = Widget->Control().ActiveViewInfo();
  layout->Validate();
  EXPECT_GT(layout->FirstScrollableRow(), 0);
  EXPECT_EQ(Selection().FocusedRow(), layout->FirstScrollableRow() + 2);
  Press(Qt::Key_PageUp);
  EXPECT_EQ(Selection().FocusedRow(), 2);
}

TEST_F(TSpreadSheetWidgetKeysTest, DraggingOverCellsSelectsFromTheFirstOne) {
  TdxSpreadSheetTableViewInfo* layout = Widget->Control().ActiveViewInfo();
  layout->Validate();
  auto centre = [&](int32_t ARow, int32_t AColumn) {
    layout->Validate();
    const TRect r = layout->GetCellBounds(ARow, AColumn);
    return QPointF((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  auto send = [&](QEvent::Type AType, const QPointF& AAt, Qt::MouseButtons AButtons) {
    QMouseEvent event(AType, AAt, AAt, AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &event);
  };
  send(QEvent::MouseButtonPress, centre(1, 1), Qt::LeftButton);  // B2
  send(QEvent::MouseMove, centre(3, 2), Qt::LeftButton);
  send(QEvent::MouseMove, centre(4, 3), Qt::LeftButton);  // D5
  send(QEvent::MouseButtonRelease, centre(4, 3), Qt::NoButton);
  ASSERT_EQ(Selection().Count(), 1);
  EXPECT_EQ(LastArea(), (TRect{1, 1, 3, 4}));
  EXPECT_EQ(Selection().FocusedRow(), 1);
  EXPECT_EQ(Selection().FocusedColumn(), 1);
  // Moving without the button after the release changes nothing.
  send(QEvent::MouseMove, centre(6, 6), Qt::NoButton);
  EXPECT_EQ(LastArea(), (TRect{1, 1, 3, 4}));
}

}  // namespace

// A mirrored sheet in the window: the arrows go the way they point, a click lands on the cell
// drawn there, and the horizontal scroll bar sits left of the tabs running from right to left.
TEST_F(TSpreadSheetWidgetKeysTest, AMirroredSheetTakesKeysClicksAndItsScrollBarMirrored) {
  Sheet().Options().SetRightToLeftLayout(TdxDefaultBoolean::bTrue);
  QApplication::processEvents();
  Selection().SetFocused(3, 3);
  Press(Qt::Key_Left);
  EXPECT_EQ(Selection().FocusedColumn(), 4);
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);
  EXPECT_EQ(Selection().FocusedColumn(), 2);

  TdxSpreadSheetTableViewInfo& layout = *Widget->Control().ActiveViewInfo();
  layout.Validate();
  const TRect cell = layout.GetCellBounds(5, 1);
  ASSERT_GT(cell.Left, layout.GetCellBounds(5, 2).Left);  // B lies right of C
  const QPointF at((cell.Left + cell.Right) / 2.0, (cell.Top + cell.Bottom) / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, Widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(Widget.get(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, Widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(Widget.get(), &release);
  EXPECT_EQ(Selection().FocusedRow(), 5);
  EXPECT_EQ(Selection().FocusedColumn(), 1);

  const QScrollBar& bar = Widget->HorizontalScrollBar();
  const TRect tabs = Widget->Control().PageControl().Bounds();
  EXPECT_EQ(bar.layoutDirection(), Qt::RightToLeft);
  // It starts past the corner under the vertical bar, which stands left of the mirrored sheet.
  EXPECT_EQ(bar.geometry().left(), Widget->Control().ClientBounds().Left);
  EXPECT_EQ(Widget->VerticalScrollBar().geometry().right() + 1, Widget->Control().ClientBounds().Left);
  EXPECT_LE(bar.geometry().right() + 1, tabs.Left);
  EXPECT_EQ(tabs.Right, Widget->width());
}
