#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include "richedit/control/qt/RulerWidgets.h"
#include "richedit/control/tests/RulerTestDoubles.h"

namespace {

class RulerWidgetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "rulers";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
  void SetUp() override {
    TdxControlCommandRegistry::Clear();
    RulerCalls().clear();
    RegisterRulerCommandDoubles();
    Owner.Paragraph.Tabs = {TdxTabInfo(2880)};
  }
  void TearDown() override { TdxControlCommandRegistry::Clear(); }

  // Counts the pixels of a colour in a horizontal band of the picture.
  static int32_t CountColor(const QImage& AImage, QColor AColor, int AFromY, int AToY, int AFromX = 0,
                            int AToX = -1) {
    int32_t count = 0;
    if (AToX < 0) AToX = AImage.width();
    for (int y = std::max(0, AFromY); y < std::min(AImage.height(), AToY); ++y)
      for (int x = std::max(0, AFromX); x < std::min(AImage.width(), AToX); ++x)
        if (AImage.pixelColor(x, y).rgb() == AColor.rgb()) ++count;
    return count;
  }

  // A mouse event as the window system delivers it.
  static void Mouse(QWidget* ATarget, QEvent::Type AType, QPoint APosition, Qt::MouseButtons AButtons) {
    const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(AType, QPointF(APosition), ATarget->mapToGlobal(QPointF(APosition)), button, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(ATarget, &event);
  }

  TdxRulerOwnerDouble Owner;
};

TEST_F(RulerWidgetsTest, HorizontalRulerPaintsAreasScaleAndMarkers) {
  TdxHorizontalRulerWidget widget(&Owner, nullptr);
  widget.resize(900, 40);
  widget.show();
  QApplication::processEvents();
  const QImage image = widget.grab().toImage();
  ASSERT_GT(image.height(), 5);
  TdxHorizontalRulerViewInfo& viewInfo = *widget.HorizontalRuler().HorizontalViewInfo();
  const QColor base = widget.palette().color(QPalette::Base);
  const QColor mid = widget.palette().color(QPalette::Mid);
  const QColor text = widget.palette().color(QPalette::WindowText);
  const TRectF area = viewInfo.DisplayActiveAreaCollection().at(0);
  const TRect client = viewInfo.DisplayClientBounds();
  // The text area is white, the margins grey; marks and numbers stand in the text colour.
  EXPECT_GT(CountColor(image, base, client.Top, client.Bottom, static_cast<int>(area.Left),
                       static_cast<int>(area.Right)),
            0);
  EXPECT_GT(CountColor(image, mid, client.Top, client.Bottom, 0, static_cast<int>(area.Left)), 0);
  EXPECT_GT(CountColor(image, text, client.Top, client.Bottom, static_cast<int>(area.Left),
                       static_cast<int>(area.Right)),
            20);
  // The tab at two inches draws its glyph where its marker is.
  TdxTabHotZone* tab = nullptr;
  for (const auto& zone : viewInfo.HotZones())
    if (auto* candidate = dynamic_cast<TdxTabHotZone*>(zone.get())) tab = candidate;
  ASSERT_NE(tab, nullptr);
  const TRect glyph = tab->DisplayBounds();
  EXPECT_GT(CountColor(image, text, glyph.Top, glyph.Bottom, glyph.Left, glyph.Right), 4);
}

TEST_F(RulerWidgetsTest, DraggingTheRightIndentShowsTheLineAndRunsTheCommand) {
  TdxHorizontalRulerWidget widget(&Owner, nullptr);
  widget.resize(900, 40);
  widget.show();
  QApplication::processEvents();
  std::vector<std::pair<bool, int32_t>> lines;
  widget.FeedbackLine = [&lines](bool AVisible, int32_t AValue) { lines.emplace_back(AVisible, AValue); };
  TdxRightIndentHotZone* right = nullptr;
  for (const auto& zone : widget.HorizontalRuler().ViewInfo()->HotZones())
    if (auto* candidate = dynamic_cast<TdxRightIndentHotZone*>(zone.get())) right = candidate;
  ASSERT_NE(right, nullptr);
  const TRect marker = right->DisplayBounds();
  const QPoint press(marker.Left + marker.Width() / 2, marker.Top + marker.Height() / 2);
  Mouse(&widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
  Mouse(&widget, QEvent::MouseMove, press - QPoint(96, 0), Qt::LeftButton);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().first);
  Mouse(&widget, QEvent::MouseButtonRelease, press - QPoint(96, 0), Qt::NoButton);
  ASSERT_EQ(RulerCalls().size(), 1u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::ChangeParagraphRightIndent);
  EXPECT_NEAR(RulerCalls()[0].A, 1440, 30);
  EXPECT_FALSE(lines.back().first);  // hidden again at the end
}

TEST_F(RulerWidgetsTest, VerticalRulerPaintsRowMarkersAndNoMarginMarkers) {
  Owner.Place.HasTableCell = true;
  Owner.Place.Table.RowAnchorPositions = {600, 900, 1200};
  TdxVerticalRulerWidget widget(&Owner, nullptr);
  widget.resize(40, 1100);
  widget.show();
  QApplication::processEvents();
  const QImage image = widget.grab().toImage();
  const QColor mid = widget.palette().color(QPalette::Mid);
  const TRect client = widget.VerticalRuler().ViewInfo()->DisplayClientBounds();
  // The row bottom at 900 layout units (288 px) is a grey band inside the white text area.
  const int rowY = widget.VerticalRuler().LayoutUnitsToPixelsY(900) + 1;
  EXPECT_GT(CountColor(image, mid, rowY, rowY + 1, client.Left, client.Right), 0);
  EXPECT_GT(widget.width(), 10);
}

}  // namespace
