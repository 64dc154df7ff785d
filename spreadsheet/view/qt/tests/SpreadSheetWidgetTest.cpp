#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>
#include <set>

#include "platform/testing/qt/GuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/SpreadSheetTableViewHeaders.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"
#include "spreadsheet/view/qt/SpreadSheetStylePainter.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

// Widgets need the widgets' application object, made before anything makes a plainer one.
class TdxWidgetApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      FApplication = std::make_unique<office_testing::TdxTestApplication>("spreadsheet_view_qt_tests");
    }
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

const ::testing::Environment* const WidgetApplication =
    ::testing::AddGlobalTestEnvironment(new TdxWidgetApplicationEnvironment);

// A workbook of two sheets, the first with a few values, shown by a widget of 640 x 400.
class TSpreadSheetWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Top");
    Book.ActiveSheetAsTable()->CreateCell(4, 2)->SetAsFloat(12.5);
    Book.AddSheet(u"Data");
    Book.SetActiveSheetIndex(0);
    Widget = std::make_unique<TdxSpreadSheetWidget>(Book);
    Widget->resize(640, 400);
    Widget->show();
  }
  void TearDown() override { Widget.reset(); }

  TdxSpreadSheetTableViewInfo& Layout() {
    TdxSpreadSheetTableViewInfo* layout = Widget->Control().ActiveViewInfo();
    layout->Validate();
    return *layout;
  }
  QImage Grab() { return Widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
  uint32_t Argb(TColor AColor) { return dxSpreadSheetColorToArgb(AColor); }
  TdxSpreadSheetStyleLookAndFeelPainter& Painter() {
    return dynamic_cast<TdxSpreadSheetStyleLookAndFeelPainter&>(Widget->Control().LookAndFeelPainter());
  }
  // The pixels of a colour inside a rectangle of the image.
  static int32_t CountPixels(const QImage& AImage, const QRect& ARect, uint32_t AArgb) {
    int32_t count = 0;
    const QRect r = ARect.intersected(AImage.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (AImage.pixel(x, y) == AArgb) ++count;
    return count;
  }
  // Pixels clearly darker than the face they lie on (text ink, glyphs).
  static int32_t CountDark(const QImage& AImage, const QRect& ARect) {
    int32_t count = 0;
    const QRect r = ARect.intersected(AImage.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(AImage.pixel(x, y)) < 110) ++count;
    return count;
  }
  // Where runs of a colour start along one image row from AFromX on (a line two pixels wide at
  // some zoom counts once).
  static std::vector<int> ColumnsOf(const QImage& AImage, int AY, uint32_t AArgb, int AFromX = 0) {
    std::vector<int> xs;
    for (int x = AFromX; x < AImage.width(); ++x)
      if (AImage.pixel(x, AY) == AArgb && (x == AFromX || AImage.pixel(x - 1, AY) != AArgb)) xs.push_back(x);
    return xs;
  }
  static QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
  QRect TabRect(int32_t ASheet) {
    TdxSpreadSheetPageControl& tabs = Widget->Control().PageControl();
    tabs.Calculate();
    TdxSpreadSheetPageControlTabCellViewInfo* tab = tabs.ViewInfo().FindTab(Book.GetSheet(ASheet));
    EXPECT_NE(tab, nullptr);
    return tab != nullptr ? ToQRect(tab->Bounds()) : QRect();
  }
  void Click(const QPoint& APoint) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(APoint), QPointF(APoint), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(APoint), QPointF(APoint), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &release);
  }
  void Wheel(int ADelta, Qt::KeyboardModifiers AModifiers) {
    const QPointF at(200, 200);
    QWheelEvent wheel(at, Widget->mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton, AModifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget.get(), &wheel);
  }

  TdxSpreadSheet Book;
  std::unique_ptr<TdxSpreadSheetWidget> Widget;
};

}  // namespace

TEST_F(TSpreadSheetWidgetTest, PaintsGridHeadersAndTheActiveTab) {
  const QImage image = Grab();
  ASSERT_EQ(image.size(), QSize(640, 400));
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TRect cells = layout.CellsArea();
  // Grid lines run down the cells area between the columns, in the style's grid colour.
  const std::vector<int> lines = ColumnsOf(image, cells.Top + 30, Argb(Painter().DefaultGridLineColor()));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1] - lines[0], Book.ActiveSheetAsTable()->Columns().GetItemSize(1));
  // The column header "A" and the row header "1" carry text ink; the corner carries none.
  auto* headerA = layout.ColumnsHeader().Items(1);
  auto* header1 = layout.RowsHeader().Items(0);
  EXPECT_GT(CountDark(image, ToQRect(headerA->Bounds()).adjusted(2, 2, -2, -2)), 3);
  EXPECT_GT(CountDark(image, ToQRect(header1->Bounds()).adjusted(2, 2, -2, -2)), 3);
  EXPECT_EQ(CountDark(image, ToQRect(layout.ColumnsHeader().Items(0)->Bounds()).adjusted(2, 2, -2, -2)), 0);
  // The active sheet's tab is marked in the highlight colour; the other one is not.
  const uint32_t highlight = Argb(dxQColorToColor(Widget->palette().color(QPalette::Highlight)));
  EXPECT_GT(CountPixels(image, TabRect(0), highlight), 20);
  EXPECT_EQ(CountPixels(image, TabRect(1), highlight), 0);
  // The text of A1 is painted in its cell.
  EXPECT_GT(CountDark(image, ToQRect(layout.GetCellBounds(0, 0)).adjusted(1, 1, -1, -1)), 5);
}

TEST_F(TSpreadSheetWidgetTest, ResizingMovesTheScrollBarsAndTheClientArea) {
  const struct { int Width, Height; } sizes[] = {{640, 400}, {900, 300}, {300, 500}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.Width);
    Widget->resize(size.Width, size.Height);
    const int32_t bar = Widget->Control().ScrollBarSize();
    // The row of the tabs is as high as a bold caption needs, at least a scroll bar's width.
    const int32_t row = Widget->Control().PageControl().ViewInfo().MeasureHeight();
    EXPECT_GE(row, bar);
    EXPECT_EQ(Widget->Control().ClientBounds(), (TRect{0, 0, size.Width - bar, size.Height - row}));
    EXPECT_EQ(Widget->VerticalScrollBar().geometry(), QRect(size.Width - bar, 0, bar, size.Height - row));
    EXPECT_EQ(Widget->HorizontalScrollBar().geometry(),
              QRect(Widget->Control().PageControl().Bounds().Right, size.Height - row,
                    size.Width - bar - Widget->Control().PageControl().Bounds().Right, row));
    // The tabs end where the horizontal bar starts, at two thirds of the width.
    EXPECT_EQ(Widget->Control().PageControl().Bounds().Right, (size.Width * 2 + 1) / 3);
    const QImage image = Grab();
    EXPECT_EQ(image.size(), QSize(size.Width, size.Height));
    // The grid reaches the client area's right part: cells are laid out over the new width.
    EXPECT_GE(Layout().CellsArea().Right, size.Width - bar);
  }
}

TEST_F(TSpreadSheetWidgetTest, ScrollBarsAndTheWheelScrollTheSheet) {
  Grab();
  QScrollBar& vertical = Widget->VerticalScrollBar();
  EXPECT_EQ(vertical.value(), 0);
  EXPECT_EQ(vertical.pageStep(), Layout().VisibleRowCount());
  // A wheel notch down scrolls three rows, one up three back; half a notch waits for the rest.
  const struct {
    int Delta;
    Qt::KeyboardModifiers Modifiers;
    int32_t Row, Column;
  } turns[] = {{-120, Qt::NoModifier, 3, 0},   {-240, Qt::NoModifier, 9, 0}, {120, Qt::NoModifier, 6, 0},
               {-60, Qt::NoModifier, 6, 0},    {-60, Qt::NoModifier, 9, 0},  {-120, Qt::ShiftModifier, 9, 3},
               {240, Qt::ShiftModifier, 9, 0}, {1200, Qt::NoModifier, 0, 0}};
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.Delta);
    Wheel(turn.Delta, turn.Modifiers);
    EXPECT_EQ(Layout().FirstScrollableRow(), turn.Row);
    EXPECT_EQ(Layout().FirstScrollableColumn(), turn.Column);
    EXPECT_EQ(vertical.value(), turn.Row);
    EXPECT_EQ(Widget->HorizontalScrollBar().value(), turn.Column);
  }
  // The range grows as the user scrolls past the used part of the sheet.
  const int before = vertical.maximum();
  for (int i = 0; i < 40; ++i) vertical.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Layout().FirstScrollableRow(), 40);
  EXPECT_EQ(vertical.value(), 40);
  EXPECT_GE(vertical.maximum(), 40);
  EXPECT_GT(vertical.maximum(), before);
  // Dragging the thumb back scrolls there; the row header shows the first row scrolled to.
  vertical.setValue(25);
  EXPECT_EQ(Layout().FirstScrollableRow(), 25);
  auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(Layout().RowsHeader().Items(0));
  EXPECT_EQ(header->Index(), 25);
  vertical.triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Layout().FirstScrollableRow(), 25 + Layout().VisibleRowCount());
}

TEST_F(TSpreadSheetWidgetTest, ZoomScalesThePaintedGrid) {
  Widget->resize(1200, 800);  // two columns even at 400 %
  const uint32_t grid = Argb(Painter().DefaultGridLineColor());
  // Along the middle of the empty third row, right of the row headers.
  auto gridLines = [&](int32_t AZoom) {
    const QImage image = Grab();
    const TRect cell = Layout().GetCellBounds(2, 0);
    return ColumnsOf(image, (cell.Top + cell.Bottom) / 2 * AZoom / 100, grid,
                     Layout().CellsArea().Left * AZoom / 100);
  };
  const std::vector<int> at100 = gridLines(100);
  ASSERT_GE(at100.size(), 3u);
  const struct { int32_t Asked, Zoom; } cases[] = {{200, 200}, {50, 50}, {1000, 400}, {10, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Asked);
    Widget->SetZoomFactor(c.Asked);
    EXPECT_EQ(Widget->ZoomFactor(), c.Zoom);
    EXPECT_EQ(Layout().ActualZoomFactor(), c.Zoom);
    const std::vector<int> lines = gridLines(c.Zoom);
    ASSERT_GE(lines.size(), 2u);
    // A column spans its width x zoom / 100 device pixels, give or take the rounding.
    EXPECT_NEAR(lines[1] - lines[0], (at100[1] - at100[0]) * c.Zoom / 100, 1);
  }
  // Ctrl with the wheel zooms 15 percent per notch.
  Widget->SetZoomFactor(100);
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(Widget->ZoomFactor(), 115);
  Wheel(-240, Qt::ControlModifier);
  EXPECT_EQ(Widget->ZoomFactor(), 85);
}

// A screen of two device pixels to a logical one (QT_SCALE_FACTOR=2, a high-density monitor)
// draws the sheet at its own resolution: everything at twice its logical place, grid lines and a
// thin border one of the screen's pixels wide, as at 200 % on a plain screen, while the layout, the widths
// and the clicks stay in logical pixels. The CTest entry "...HighDensityScreen" runs this test
// again on a screen of ratio 2, where the widget's own grab is checked as well.
TEST_F(TSpreadSheetWidgetTest, AScreenOfTwicePixelsDrawsAtItsResolution) {
  TdxSpreadSheetTableView& sheet = *Book.ActiveSheetAsTable();
  TdxSpreadSheetCellBorder& border = sheet.CreateCell(1, 1)->Style().GetBorder(TcxBorder::bBottom);
  border.SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
  border.SetColor(0x000000);
  sheet.CreateCell(3, 1)->SetAsString(u"WWWW");
  const uint32_t grid = Argb(Painter().DefaultGridLineColor());
  const TRect b2 = Layout().GetCellBounds(1, 1);
  const TRect b4 = Layout().GetCellBounds(3, 1);
  // Column widths and row heights do not depend on the screen: fonts are measured at 96 dpi.
  EXPECT_EQ(b2.Width(), sheet.Columns().DefaultSize());
  EXPECT_EQ(b2.Height(), sheet.Rows().DefaultSize());
  auto render = [&](qreal ARatio) {
    QImage image(qRound(Widget->width() * ARatio), qRound(Widget->height() * ARatio), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ARatio);
    image.fill(Qt::white);
    Widget->render(&image);
    image.setDevicePixelRatio(1);
    return image;
  };
  // The rows of black pixels down the middle of B2's bottom edge.
  auto borderRows = [&](const QImage& AImage, int ARatio) {
    std::vector<int> ys;
    const int x = (b2.Left + b2.Right) / 2 * ARatio;
    for (int y = (b2.Bottom - 4) * ARatio; y < (b2.Bottom + 4) * ARatio; ++y)
      if (AImage.pixel(x, y) == 0xFF000000u) ys.push_back(y);
    return ys;
  };
  // The bounds of the text's ink inside B4.
  auto ink = [&](const QImage& AImage, int ARatio) {
    QRect r;
    for (int y = b4.Top * ARatio + 1; y < b4.Bottom * ARatio - 1; ++y)
      for (int x = b4.Left * ARatio + 1; x < b4.Right * ARatio - 1; ++x)
        if (qGray(AImage.pixel(x, y)) < 110) r |= QRect(x, y, 1, 1);
    return r;
  };
  const QImage one = render(1);
  const std::vector<int> lines1 = ColumnsOf(one, (b2.Top + b2.Bottom) / 2, grid, Layout().CellsArea().Left);
  ASSERT_GE(lines1.size(), 3u);
  EXPECT_EQ(borderRows(one, 1), std::vector<int>{b2.Bottom - 1});
  const QRect ink1 = ink(one, 1);
  ASSERT_FALSE(ink1.isEmpty());
  auto check = [&](const QImage& AImage) {
    const std::vector<int> lines2 =
        ColumnsOf(AImage, b2.Top + b2.Bottom, grid, Layout().CellsArea().Left * 2);
    ASSERT_EQ(lines2.size(), lines1.size());
    // Each grid line at twice its place and one device pixel wide, as at 200 %.
    for (size_t i = 0; i < lines1.size(); ++i) {
      EXPECT_EQ(lines2[i], lines1[i] * 2) << i;
      EXPECT_NE(AImage.pixel(lines2[i] + 1, b2.Top + b2.Bottom), grid) << i;
    }
    // One device pixel, the first of the two that the logical pixel covers, as at 200 %.
    EXPECT_EQ(borderRows(AImage, 2), std::vector<int>{(b2.Bottom - 1) * 2});
    const QRect ink2 = ink(AImage, 2);
    EXPECT_NEAR(ink2.left(), ink1.left() * 2, 2);
    EXPECT_NEAR(ink2.right(), ink1.right() * 2 + 1, 2);
    EXPECT_NEAR(ink2.width(), ink1.width() * 2, 3);
    EXPECT_NEAR(ink2.height(), ink1.height() * 2, 3);
  };
  {
    SCOPED_TRACE("rendered at ratio 2");
    check(render(2));
  }
  if (qgetenv("QT_SCALE_FACTOR") == "2") {
    EXPECT_EQ(Widget->devicePixelRatioF(), 2.0);
  }
  if (Widget->devicePixelRatioF() == 2) {
    SCOPED_TRACE("the screen's own grab");
    check(Grab());
  }
  // A click lands in logical pixels, whatever the screen.
  const TRect c3 = Layout().GetCellBounds(2, 2);
  Click(QPoint((c3.Left + c3.Right) / 2, (c3.Top + c3.Bottom) / 2));
  EXPECT_EQ(sheet.Selection().FocusedRow(), 2);
  EXPECT_EQ(sheet.Selection().FocusedColumn(), 2);
}

TEST_F(TSpreadSheetWidgetTest, AClickOnATabSwitchesTheSheet) {
  const uint32_t highlight = Argb(dxQColorToColor(Widget->palette().color(QPalette::Highlight)));
  Grab();
  Click(TabRect(1).center());
  EXPECT_EQ(Book.ActiveSheetIndex(), 1);
  QImage image = Grab();
  EXPECT_EQ(CountPixels(image, TabRect(0), highlight), 0);
  EXPECT_GT(CountPixels(image, TabRect(1), highlight), 20);
  // The new sheet is empty: A1 shows no ink any more.
  EXPECT_EQ(CountDark(image, ToQRect(Layout().GetCellBounds(0, 0)).adjusted(1, 1, -1, -1)), 0);
  Widget->SetActiveTab(0);
  EXPECT_EQ(Book.ActiveSheetIndex(), 0);
  // Tabs that do not exist change nothing.
  for (int32_t bad : {-1, 2, 100}) {
    Widget->SetActiveTab(bad);
    EXPECT_EQ(Book.ActiveSheetIndex(), 0);
  }
}

TEST_F(TSpreadSheetWidgetTest, ClicksOnACellAndOnAColumnHeaderSelect) {
  Grab();
  const TRect cell = Layout().GetCellBounds(2, 3);
  Click(QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  const TdxSpreadSheetTableViewSelection& selection = Book.ActiveSheetAsTable()->Selection();
  EXPECT_EQ(selection.FocusedRow(), 2);
  EXPECT_EQ(selection.FocusedColumn(), 3);
  // A click on the header of column D selects the column: its header turns hot, E's does not.
  const QRect headerD = ToQRect(Layout().ColumnsHeader().Items(4)->Bounds());
  const QRect headerE = ToQRect(Layout().ColumnsHeader().Items(5)->Bounds());
  Click(headerD.center());
  EXPECT_TRUE(selection.IsColumnSelected(3));
  const QImage image = Grab();
  const uint32_t hot = Argb(Painter().HotHeaderColor());
  EXPECT_GT(CountPixels(image, headerD, hot), 50);
  EXPECT_EQ(CountPixels(image, headerE, hot), 0);
}

// A sheet read right to left has its vertical scroll bar on the left, the sheet right of it up to
// the widget's edge, with A1 and the row headers at the right; a click lands on the cell drawn
// under it at any zoom, and typing fills that cell. Back left to right the bar returns.
TEST_F(TSpreadSheetWidgetTest, ARightToLeftSheetHasItsVerticalBarOnTheLeftAndClicksHitTheirCells) {
  TdxSpreadSheetTableView& sheet = *Book.ActiveSheetAsTable();
  TdxSpreadSheetControl& control = Widget->Control();
  const int32_t bar = control.ScrollBarSize();
  const int32_t row = control.PageControl().ViewInfo().MeasureHeight();
  sheet.Options().SetRightToLeftLayout(TdxDefaultBoolean::bTrue);
  control.LayoutChanged();
  EXPECT_EQ(control.ClientBounds(), (TRect{bar, 0, 640, 400 - row}));
  EXPECT_EQ(Widget->VerticalScrollBar().geometry(), QRect(0, 0, bar, 400 - row));
  // The horizontal bar runs from under the vertical one's column to the tabs, which end at the right.
  const TRect tabs = control.PageControl().Bounds();
  EXPECT_EQ(tabs.Right, 640);
  EXPECT_EQ(Widget->HorizontalScrollBar().geometry(), QRect(bar, 400 - row, tabs.Left - bar, row));

  QImage image = Grab();
  TdxSpreadSheetTableViewInfo& layout = Layout();
  EXPECT_EQ(layout.Bounds(), control.ClientBounds());
  // The row headers stand at the widget's right edge, A1 left of them with its text.
  const TRect header1 = layout.RowsHeader().Items(0)->Bounds();
  EXPECT_EQ(header1.Right, 640);
  const TRect a1 = layout.GetCellBounds(0, 0);
  EXPECT_EQ(a1.Right, header1.Left);
  EXPECT_GT(CountDark(image, ToQRect(a1).adjusted(1, 1, -1, -1)), 5);
  // The grid reaches the vertical bar: the leftmost column's cells start under it.
  EXPECT_LE(layout.CellsArea().Left, bar);
  const std::vector<int> lines =
      ColumnsOf(image, layout.CellsArea().Top + 30, Argb(Painter().DefaultGridLineColor()), bar);
  EXPECT_GE(lines.size(), 5u);

  for (const int32_t zoom : {100, 200, 75}) {
    SCOPED_TRACE(zoom);
    Widget->SetZoomFactor(zoom);
    Grab();
    // The cell's place on the screen: its layout bounds times the zoom.
    const TRect cell = Layout().GetCellBounds(3, 2);
    const QPoint centre((cell.Left + cell.Right) * zoom / 200, (cell.Top + cell.Bottom) * zoom / 200);
    ASSERT_GT(centre.x(), bar);
    Click(centre);
    EXPECT_EQ(sheet.Selection().FocusedRow(), 3);
    EXPECT_EQ(sheet.Selection().FocusedColumn(), 2);
  }
  // Typed into, the clicked cell takes the number.
  for (const auto& [key, text] :
       {std::pair{Qt::Key_7, QStringLiteral("7")}, std::pair{Qt::Key_Return, QString()}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    TdxSpreadSheetTableViewEditingController& editing = control.TableViewController().EditingController();
    QApplication::sendEvent(
        editing.IsEditing() ? static_cast<QWidget*>(&Widget->InplaceEdit()) : Widget.get(), &press);
  }
  ASSERT_NE(sheet.GetCell(3, 2), nullptr);
  EXPECT_EQ(sheet.GetCell(3, 2)->AsFloat(), 7.0);

  sheet.Options().SetRightToLeftLayout(TdxDefaultBoolean::bFalse);
  control.LayoutChanged();
  EXPECT_EQ(control.ClientBounds(), (TRect{0, 0, 640 - bar, 400 - row}));
  EXPECT_EQ(Widget->VerticalScrollBar().geometry(), QRect(640 - bar, 0, bar, 400 - row));
}

// Every pixel of a mirrored sheet's client area is painted by the sheet at any zoom: none shows
// the widget's own background through (a column at an edge left out by the rounding of the
// mirrored zoom would).
TEST_F(TSpreadSheetWidgetTest, AMirroredSheetPaintsItsWholeClientAreaAtEveryZoom) {
  TdxSpreadSheetTableView& sheet = *Book.ActiveSheetAsTable();
  TdxSpreadSheetControl& control = Widget->Control();
  QPalette palette = Widget->palette();
  const QColor marker(255, 0, 255);  // a colour nothing of the sheet is painted in
  palette.setColor(QPalette::Window, marker);
  Widget->setPalette(palette);
  for (const int width : {641, 640})
    for (const bool mirrored : {true, false})
      for (const int32_t zoom : {100, 200, 150, 75, 400}) {
        SCOPED_TRACE(std::to_string(width) + (mirrored ? " mirrored " : " ") + std::to_string(zoom));
        Widget->resize(width, 400);
        sheet.Options().SetRightToLeftLayout(mirrored ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse);
        control.LayoutChanged();
        Widget->SetZoomFactor(zoom);
        const QImage image = Grab();
        const TRect client = control.ClientBounds();
        std::vector<int> columns;
        for (int x = client.Left; x < client.Right; ++x)
          for (int y = client.Top; y < client.Bottom; ++y)
            if (image.pixel(x, y) == marker.rgba()) {
              columns.push_back(x);
              break;
            }
        EXPECT_TRUE(columns.empty()) << "unpainted from x = " << (columns.empty() ? -1 : columns.front())
                                     << ", " << columns.size() << " columns";
      }
}

// Drawn by the toolkit's style, an outline button's minus and plus stand in its middle in whole
// pixels at zooms that make the button odd or even in size.
TEST_F(TSpreadSheetWidgetTest, OutlineGlyphsStandInTheMiddleOfTheStylesButtons) {
  TdxSpreadSheetTableView& sheet = *Book.ActiveSheetAsTable();
  sheet.Columns().Groups().Add(0, 1);
  sheet.Rows().Groups().Add(1, 2);
  sheet.Rows().Groups().Find(1)->SetExpanded(false);
  const uint32_t ink = Argb(Painter().GroupExpandButtonTextColor(TcxButtonState::cxbsNormal));
  std::set<int32_t> parities;
  for (const int32_t zoom : {100, 125, 150, 200}) {
    SCOPED_TRACE(zoom);
    Widget->SetZoomFactor(zoom);
    const QImage image = Grab();
    int32_t buttons = 0;
    for (auto* area : {Layout().GroupingAreaTop(), Layout().GroupingAreaLeft()})
      for (int32_t i = 0; i < area->Cells().Count(); ++i) {
        auto* group = dynamic_cast<TdxSpreadSheetTableViewGroupViewInfo*>(area->Cells().Items(i));
        if (group == nullptr) continue;
        ++buttons;
        const TRect b = group->ExpandButtonRect();
        // Inside the style's frame: the face and the glyph.
        const QRect r = QRect(QPoint(b.Left * zoom / 100, b.Top * zoom / 100),
                              QPoint(b.Right * zoom / 100 - 1, b.Bottom * zoom / 100 - 1));
        parities.insert(r.width() % 2);
        const QRect inner = r.adjusted(2, 2, -2, -2);
        int32_t count = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
          for (int x = inner.left(); x <= inner.right(); ++x) {
            if (image.pixel(x, y) != ink) continue;
            ++count;
            EXPECT_EQ(image.pixel(r.left() + r.right() - x, y), ink) << x << "," << y;
            EXPECT_EQ(image.pixel(x, r.top() + r.bottom() - y), ink) << x << "," << y;
          }
        EXPECT_GE(count, 7 * zoom / 100) << "no glyph";
      }
    EXPECT_EQ(buttons, 2);
  }
  EXPECT_EQ(parities.size(), 2u) << "odd and even buttons both seen";
}

TEST_F(TSpreadSheetWidgetTest, DraggingAColumnBorderResizesAndEscCancels) {
  Grab();
  TdxSpreadSheetTableColumns& columns = Book.ActiveSheetAsTable()->Columns();
  const int32_t width = columns.GetItemSize(1);
  const QRect headerB = ToQRect(Layout().ColumnsHeader().Items(2)->Bounds());
  const QPoint border(headerB.right() - 1, headerB.center().y());
  auto send = [&](QEvent::Type AType, const QPoint& AAt, Qt::MouseButton AButton, Qt::MouseButtons AButtons) {
    QMouseEvent event(AType, QPointF(AAt), QPointF(AAt), AButton, AButtons, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &event);
  };
  // The cursor over the border tells that it can be dragged.
  send(QEvent::MouseMove, border, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Widget->cursor().shape(), Qt::SplitHCursor);
  send(QEvent::MouseButtonPress, border, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, border + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Widget.get(), &escape);
  send(QEvent::MouseButtonRelease, border + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(columns.GetItemSize(1), width);
  send(QEvent::MouseButtonPress, border, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, border + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, border + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(columns.GetItemSize(1), width + 30);
  // The grid follows: the line after B moved by the same distance.
  const QImage image = Grab();
  const uint32_t grid = Argb(Painter().DefaultGridLineColor());
  const TRect cell = Layout().GetCellBounds(2, 1);
  EXPECT_EQ(image.pixel(cell.Right - 1, (cell.Top + cell.Bottom) / 2), grid);
  EXPECT_EQ(cell.Width(), width + 30);
}

// While a tab is dragged over another tab, an arrow in the drop-arrow colour points down at the
// side where the sheet would go; the release moves the sheet and takes the arrow away.
TEST_F(TSpreadSheetWidgetTest, ATabDragShowsWhereTheSheetWouldGo) {
  Book.AddSheet(u"Third");
  Grab();
  auto send = [&](QEvent::Type AType, const QPoint& AAt, Qt::MouseButton AButton, Qt::MouseButtons AButtons) {
    QMouseEvent event(AType, QPointF(AAt), QPointF(AAt), AButton, AButtons, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &event);
  };
  const uint32_t arrow = Argb(Widget->Control().PageControl().DropArrowColor());
  const QPoint from = TabRect(0).center();
  const QRect target = TabRect(2);
  const QPoint drop(target.right() - 3, target.center().y());
  // Just above the tab's right edge, where the arrow's body lies.
  const QRect above(target.right() - 4, target.top() - 5, 6, 4);
  EXPECT_EQ(CountPixels(Grab(), above, arrow), 0);
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
  ASSERT_NE(Widget->Control().PageControl().Controller().DragAndDropObject(), nullptr);
  EXPECT_GT(CountPixels(Grab(), above, arrow), 4);
  send(QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Book.GetSheet(2)->Caption(), u"Sheet1");
  EXPECT_EQ(CountPixels(Grab(), above, arrow), 0);
}
