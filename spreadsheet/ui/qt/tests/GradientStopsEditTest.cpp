/*
 * Works the gradient stops editor as a lone widget: key and mouse events go straight to it, and
 * its points, selected index, stop rectangles and painted pixels are read back. Points stay sorted
 * by offset, from 0 to 1, so moving a stop can change its index and the selection has to follow.
 * At the fixture's width of 112 the track is 96 pixels wide and starts at 8, which makes a stop's
 * offset (x - 8) / 96; the expected fractions and mouse positions rest on that.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "spreadsheet/ui/qt/GradientStopsEdit.h"

namespace {

using TStop = TdxGPBrushGradientPoint;

class TGradientStopsEditTest : public ::testing::Test {
 protected:
  void SetUp() override { Edit.resize(112, 20); }
  void Key(int AKey) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(&Edit, &press);
  }
  // The default height of 10 is the middle of the 20 pixel high widget.
  void Mouse(QEvent::Type AType, int AX, int AY = 10, Qt::MouseButton AButton = Qt::LeftButton) {
    const QPointF at(AX, AY);
    // The buttons argument is the state after the event: none on a release, but still the held
    // button during a move, as in a real drag.
    QMouseEvent event(AType, at, Edit.mapToGlobal(at), AButton,
                      AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(AButton),
                      Qt::NoModifier);
    QApplication::sendEvent(&Edit, &event);
  }
  // Reads the current rectangles, so the result holds only until the points or the size change. A
  // stop at offset 0.5 spans 50 to 62 and gives 56.
  int32_t CentreOf(int32_t AStop) const {
    const TRect& r = Edit.StopBounds()[static_cast<size_t>(AStop)];
    return (r.Left + r.Right) / 2;
  }

  TdxSpreadSheetGradientStopsEdit Edit;
};

}  // namespace

TEST_F(TGradientStopsEditTest, TrackAndStepFollowTheWidth) {
  // The track is the width less 8 pixels at either side: 216 - 16 = 200. At 16 nothing is left of
  // it, and at 4 it stays 0 instead of going negative while its left edge falls back to 2, half
  // the width. The key step never drops below 1, so the keys would still have a distance to move
  // by.
  const struct {
    int Width;
    int32_t Track, Left, Step;
  } cases[] = {{112, 96, 8, 1}, {216, 200, 8, 2}, {16, 0, 8, 1}, {4, 0, 2, 1}};
  for (const auto& c : cases) {
    Edit.resize(c.Width, 20);
    EXPECT_EQ(Edit.TrackWidth(), c.Track) << c.Width;
    EXPECT_EQ(Edit.TrackLeft(), c.Left) << c.Width;
    EXPECT_EQ(Edit.KeyStep(), c.Step) << c.Width;
  }
  Edit.resize(112, 20);
  // Handed over out of order on purpose; the middle stop comes last.
  Edit.SetPoints({{0.0f, 0xFF000000}, {1.0f, 0xFFFFFFFF}, {0.5f, 0xFF00FF00}});
  ASSERT_EQ(Edit.StopBounds().size(), 3u);
  // A stop is 12 pixels wide and centred on its place in the track: offset 0 lies at 8, so it
  // spans 2 to 14, and offset 1 at 8 + 96 = 104, so it spans 98 to 110.
  EXPECT_EQ(Edit.StopBounds()[0], (TRect{2, 0, 14, 20}));
  EXPECT_EQ(Edit.StopBounds()[1], (TRect{50, 0, 62, 20})) << "the points are kept ordered";
  EXPECT_EQ(Edit.StopBounds()[2], (TRect{98, 0, 110, 20}));
  Edit.setLayoutDirection(Qt::RightToLeft);
  // Mirrored in the width of 112: 112 - 14 = 98 and 112 - 2 = 110.
  EXPECT_EQ(Edit.StopBounds()[0], (TRect{98, 0, 110, 20}));
}

TEST_F(TGradientStopsEditTest, WithoutPointsNothingIsSelectedMovedOrDeleted) {
  int changes = 0;
  Edit.OnSelectionChanged = [&] { ++changes; };
  // With no points there is no valid index, so a negative, a zero and a positive one all end as
  // -1, and the unchanged selection is not reported.
  for (int32_t index : {-5, 0, 3}) {
    Edit.SetSelectedStopIndex(index);
    EXPECT_EQ(Edit.SelectedStopIndex(), -1);
  }
  for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete}) Key(key);
  EXPECT_EQ(Edit.SelectedStopIndex(), -1);
  EXPECT_TRUE(Edit.Points().empty());
  EXPECT_EQ(Edit.SelectedStopColor(), 0u);
  EXPECT_EQ(changes, 0);
}

TEST_F(TGradientStopsEditTest, AddDeleteAndTheKeysKeepTheSelectionOnAStop) {
  Edit.SetPoints({{0.0f, 0xFF0000FF}, {1.0f, 0xFFFF0000}});
  Key(Qt::Key_Insert);
  ASSERT_EQ(Edit.Points().size(), 3u);
  EXPECT_EQ(Edit.SelectedStopIndex(), 1);
  // The new stop lands halfway between its neighbours, becomes the selected one and has colour 0
  // until it is given another.
  EXPECT_EQ(Edit.Points()[1], (TStop{0.5f, 0}));
  // Offset 0.5 is pixel 48 of 96. Up moves it one key step to 49, and the two Downs that follow
  // bring it to 47.
  Key(Qt::Key_Up);
  EXPECT_FLOAT_EQ(Edit.Points()[1].Offset, 49.0f / 96.0f);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_FLOAT_EQ(Edit.Points()[1].Offset, 47.0f / 96.0f);
  Edit.SetSelectedStopColor(0xFF00FF00);
  EXPECT_EQ(Edit.SelectedStopColor(), 0xFF00FF00u);
  // Starts from index 1. The repeated Left at 0 and Right at 2 show that the selection stops at
  // the ends and does not wrap round.
  const struct {
    int Key;
    int32_t Selected;
  } walk[] = {
      {Qt::Key_Left, 0}, {Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}};
  for (const auto& step : walk) {
    Key(step.Key);
    EXPECT_EQ(Edit.SelectedStopIndex(), step.Selected);
  }
  // Index 2 goes and no longer exists among two points, so the selection falls back to 1. Two
  // further deletes empty the list and leave -1.
  Key(Qt::Key_Delete);
  EXPECT_EQ(Edit.Points().size(), 2u);
  EXPECT_EQ(Edit.SelectedStopIndex(), 1) << "the new last stop";
  Key(Qt::Key_Delete);
  Key(Qt::Key_Delete);
  EXPECT_TRUE(Edit.Points().empty());
  EXPECT_EQ(Edit.SelectedStopIndex(), -1);

  TdxGPBrush brush;
  // A leftover point that SaveTo has to clear, not merge with the editor's empty list.
  brush.AddGradientPoint(0.3f, 0xFF111111);
  Edit.SaveTo(brush);
  EXPECT_EQ(brush.Style(), TdxGPBrushStyle::gpbsGradient);
  EXPECT_TRUE(brush.GradientPoints().empty());
  EXPECT_TRUE(brush.IsEmpty()) << "removing every stop leaves a brush that paints nothing";
}

TEST_F(TGradientStopsEditTest, DraggingPinsAtTheEndsAndPicksTheLastOfEqualStops) {
  // The colours are equal so that the stops become fully identical once their offsets meet.
  Edit.SetPoints({{0.25f, 0xFF0000FF}, {0.75f, 0xFF0000FF}});
  Mouse(QEvent::MouseButtonPress, CentreOf(1));
  EXPECT_TRUE(Edit.IsDragging());
  EXPECT_EQ(Edit.SelectedStopIndex(), 1);
  Mouse(QEvent::MouseMove, 500);
  EXPECT_FLOAT_EQ(Edit.Points()[1].Offset, 1.0f);
  // On its way to 0 the dragged stop passes the one at 0.25, so its index changes from 1 to 0
  // while the drag goes on.
  Mouse(QEvent::MouseMove, -500);
  EXPECT_FLOAT_EQ(Edit.Points()[0].Offset, 0.0f);
  EXPECT_EQ(Edit.SelectedStopIndex(), 0) << "the moved stop is found again after the sort";
  // 24 / 96 = 0.25, exactly where the other stop stands. Nothing tells the two apart any more, and
  // the last of them counts as selected.
  Mouse(QEvent::MouseMove, Edit.TrackLeft() + 24);
  EXPECT_EQ(Edit.Points()[0], Edit.Points()[1]) << "both stops now share colour and offset";
  EXPECT_EQ(Edit.SelectedStopIndex(), 1);
  Mouse(QEvent::MouseButtonRelease, Edit.TrackLeft() + 24);
  EXPECT_FALSE(Edit.IsDragging());

  // A double click on the empty bar adds a stop under the cursor.
  Mouse(QEvent::MouseButtonPress, Edit.TrackLeft() + 72);
  // Offset 0.75 is free by now, and a press that hits no stop clears the selection.
  EXPECT_EQ(Edit.SelectedStopIndex(), -1);
  Mouse(QEvent::MouseButtonRelease, Edit.TrackLeft() + 72);
  // Qt sends a press and a release ahead of the double click, and the events here keep that order.
  // 72 / 96 gives the new stop its offset of 0.75.
  Mouse(QEvent::MouseButtonDblClick, Edit.TrackLeft() + 72);
  ASSERT_EQ(Edit.Points().size(), 3u);
  EXPECT_FLOAT_EQ(Edit.Points()[2].Offset, 0.75f);
  EXPECT_EQ(Edit.SelectedStopIndex(), 2);
}

TEST_F(TGradientStopsEditTest, AFixedSchemaOnlySelectsAndRecolours) {
  Edit.SetPoints({{0.0f, 0xFF0000FF}, {1.0f, 0xFFFF0000}});
  Edit.SetAllowModifySchema(false);
  Mouse(QEvent::MouseButtonPress, CentreOf(1));
  EXPECT_EQ(Edit.SelectedStopIndex(), 1);
  // The press still selects, but starts no drag, so the move after it leaves the offset at 1.
  EXPECT_FALSE(Edit.IsDragging());
  Mouse(QEvent::MouseMove, 30);
  Mouse(QEvent::MouseButtonRelease, 30);
  for (int key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Down}) Key(key);
  Edit.SetSelectedStopIndex(-1);
  // 56 is the middle of the bar, clear of both stops, where a double click would add one if the
  // schema could change.
  Mouse(QEvent::MouseButtonDblClick, 56);
  ASSERT_EQ(Edit.Points().size(), 2u);
  EXPECT_FLOAT_EQ(Edit.Points()[1].Offset, 1.0f);
  Edit.SetSelectedStopIndex(0);
  Edit.SetSelectedStopColor(0xFF00FF00);
  EXPECT_EQ(Edit.Points()[0].Color, 0xFF00FF00u);
}

TEST_F(TGradientStopsEditTest, PaintsTheGradientAndFramesTheSelectedStop) {
  Edit.SetPoints({{0.0f, 0xFF0000FF}, {1.0f, 0xFFFF0000}});
  Edit.SetSelectedStopIndex(1);
  // grab renders the widget without showing it, so no window is needed.
  const QImage image = Edit.grab().toImage();
  const struct {
    int X, Y;
    QRgb Color;
  } pixels[] = {
      {98, 0, 0xFFEF2200},    // the selected stop's outer frame
      {99, 1, 0xFFFFE294},    // and its inner frame
      {2, 0, 0xFF222222},     // the first stop's outer frame
      {104, 10, 0xFFFF0000},  // the selected stop's colour
      {6, 10, 0xFF0000FF},    // the first stop's colour
  };
  for (const auto& p : pixels) EXPECT_EQ(image.pixel(p.X, p.Y), p.Color) << p.X << "," << p.Y;
  // x = 56 is offset 0.5, where blue and red mix in about equal parts. The low limit of 40 asks
  // only that both are clearly present, not for an exact blend.
  const QColor middle = image.pixelColor(56, 10);
  EXPECT_GT(middle.red(), 40);
  EXPECT_GT(middle.blue(), 40) << "the bar shows the gradient between the stops";
}
