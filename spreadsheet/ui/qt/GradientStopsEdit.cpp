/*
 * Draws a horizontal gradient strip with a marker for each colour stop and lets the user select,
 * drag, add and delete stops. FPoints holds the stops in offset order and FStops their marker
 * rectangles at the same indexes. Edits of the points pass through PointsChanged, which sorts,
 * rebuilds FStops, repaints and calls OnChange. A sort can move the selected stop, so code that
 * changes offsets has to find the selection again afterwards. Mouse and keys work in pixels, which
 * TrackLeft and TrackWidth turn into offsets, mirrored in a right-to-left layout.
 */
#include "spreadsheet/ui/qt/GradientStopsEdit.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Half a marker's width, and also the room the track leaves free at either end of the inner bar.
constexpr int32_t kStopHalfWidth = 6;

struct TFrameColors {
  QRgb Outer, Inner;
};
constexpr TFrameColors kNormalFrame{0xFF222222, 0xFFFFFFFF};
constexpr TFrameColors kSelectedFrame{0xFFEF2200, 0xFFFFE294};

// Right and Bottom of a TRect lie outside it, so plain differences give the width and height that
// QRect takes.
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

TRect Inflate(const TRect& R, int32_t D) { return TRect{R.Left - D, R.Top - D, R.Right + D, R.Bottom + D}; }

// fromRgba keeps the alpha byte, so a translucent stop lets the checkerboard show through; fromRgb
// would make it opaque.
QColor ToQColor(uint32_t AArgb) { return QColor::fromRgba(static_cast<QRgb>(AArgb)); }

// Two one-pixel frames around ABounds and a checkerboard of 4-pixel squares inside them.
void DrawFramedCheckers(QPainter& APainter, const TRect& ABounds, const TFrameColors& AColors) {
  APainter.setPen(Qt::NoPen);
  const TRect outer = Inflate(ABounds, 0), inner = Inflate(ABounds, -1), content = Inflate(ABounds, -2);
  APainter.fillRect(ToQRect(outer), QColor::fromRgb(AColors.Outer));
  APainter.fillRect(ToQRect(inner), QColor::fromRgb(AColors.Inner));
  APainter.save();
  // The squares start every 4 pixels and run past the content where its size is no multiple of 4;
  // the clip keeps them off the frames.
  APainter.setClipRect(ToQRect(content));
  for (int32_t y = content.Top; y < content.Bottom; y += 4)
    for (int32_t x = content.Left; x < content.Right; x += 4) {
      const bool dark = (((x - content.Left) / 4) + ((y - content.Top) / 4)) % 2 == 0;
      APainter.fillRect(QRect(x, y, 4, 4), dark ? QColor(0xBF, 0xBF, 0xBF) : QColor(Qt::white));
    }
  APainter.restore();
}

}  // namespace

TdxSpreadSheetGradientStopsEdit::TdxSpreadSheetGradientStopsEdit(QWidget* AParent) : QWidget(AParent) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumHeight(20);
}

void TdxSpreadSheetGradientStopsEdit::SetPoints(const TPoints& APoints) {
  FPoints = APoints;
  // Offsets are forced into 0..1, the range that the track geometry and
  // QLinearGradient::setColorAt work with: 1.3 becomes 1.
  for (TdxGPBrushGradientPoint& point : FPoints) point.Offset = std::clamp(point.Offset, 0.0f, 1.0f);
  PointsChanged();
  SetSelectedStopIndex(FSelectedStopIndex);
}

void TdxSpreadSheetGradientStopsEdit::LoadFrom(const TdxGPBrush& ABrush) {
  SetPoints(ABrush.GradientPoints());
}

void TdxSpreadSheetGradientStopsEdit::SaveTo(TdxGPBrush& ABrush) const {
  ABrush.SetStyle(TdxGPBrushStyle::gpbsGradient);
  ABrush.ClearGradientPoints();
  for (const TdxGPBrushGradientPoint& point : FPoints) ABrush.AddGradientPoint(point.Offset, point.Color);
}

void TdxSpreadSheetGradientStopsEdit::SetSelectedStopIndex(int32_t AValue) {
  // Without points the upper bound is -1, so any value gives -1; with three points 7 becomes 2.
  const int32_t value = std::clamp(AValue, -1, static_cast<int32_t>(FPoints.size()) - 1);
  if (value == FSelectedStopIndex) return;
  FSelectedStopIndex = value;
  if (OnSelectionChanged) OnSelectionChanged();
  update();
}

uint32_t TdxSpreadSheetGradientStopsEdit::SelectedStopColor() const {
  return FSelectedStopIndex >= 0 ? FPoints[static_cast<size_t>(FSelectedStopIndex)].Color : 0;
}

void TdxSpreadSheetGradientStopsEdit::SetSelectedStopColor(uint32_t AValue) {
  if (FSelectedStopIndex < 0) return;
  FPoints[static_cast<size_t>(FSelectedStopIndex)].Color = AValue;
  PointsChanged();
}

void TdxSpreadSheetGradientStopsEdit::Add() {
  if (!FAllowModifySchema) return;
  FPoints.push_back({0.5f, 0});
  PointsChanged();
  // The stable sort puts the new point behind those already at 0.5, so a search from the end meets
  // it first.
  for (int32_t i = static_cast<int32_t>(FPoints.size()) - 1; i >= 0; --i)
    if (FPoints[static_cast<size_t>(i)] == TdxGPBrushGradientPoint{0.5f, 0}) {
      SetSelectedStopIndex(i);
      break;
    }
}

void TdxSpreadSheetGradientStopsEdit::AddAtPoint(int32_t AX) {
  Add();
  MoveSelectedTo(AX);
}

void TdxSpreadSheetGradientStopsEdit::DeleteSelected() {
  if (!FAllowModifySchema || FSelectedStopIndex < 0) return;
  FPoints.erase(FPoints.begin() + FSelectedStopIndex);
  PointsChanged();
  // Another stop (or none) is selected now even where the index stays the same.
  FSelectedStopIndex = std::clamp(FSelectedStopIndex, -1, static_cast<int32_t>(FPoints.size()) - 1);
  if (OnSelectionChanged) OnSelectionChanged();
  update();
}

TRect TdxSpreadSheetGradientStopsEdit::BarBounds() const { return TRect{0, 2, width(), height() - 2}; }

TRect TdxSpreadSheetGradientStopsEdit::InnerBarBounds() const { return Inflate(BarBounds(), -2); }

int32_t TdxSpreadSheetGradientStopsEdit::TrackWidth() const {
  const TRect inner = InnerBarBounds();
  return std::max(0, inner.Right - inner.Left - 2 * kStopHalfWidth);
}

int32_t TdxSpreadSheetGradientStopsEdit::TrackLeft() const {
  const TRect bar = BarBounds();
  return (bar.Left + bar.Right - TrackWidth()) / 2;
}

int32_t TdxSpreadSheetGradientStopsEdit::KeyStep() const {
  // About a hundredth of the track but at least one pixel: a track of 196 gives 2, one of 30 gives
  // 1 rather than 0.
  return std::max(1, static_cast<int32_t>(std::lround(TrackWidth() / 100.0)));
}

// A widget 212 pixels wide has a track of 196 pixels starting at 8. A stop at 0.25 lies 49 pixels
// along it, so its marker covers 51 to 63; right to left it lies at 196 - 49 = 147 and covers 149
// to 161.
void TdxSpreadSheetGradientStopsEdit::CalculateStops() {
  FStops.clear();
  const int32_t left = TrackLeft(), track = TrackWidth();
  for (const TdxGPBrushGradientPoint& point : FPoints) {
    int32_t x = static_cast<int32_t>(std::lround(point.Offset * track));
    if (RightToLeft()) x = track - x;
    FStops.push_back(TRect{left + x - kStopHalfWidth, 0, left + x + kStopHalfWidth, height()});
  }
}

void TdxSpreadSheetGradientStopsEdit::PointsChanged() {
  std::stable_sort(
      FPoints.begin(), FPoints.end(),
      [](const TdxGPBrushGradientPoint& A, const TdxGPBrushGradientPoint& B) { return A.Offset < B.Offset; });
  // Comes after the sort, so that FStops[i] belongs to FPoints[i] again before a repaint or
  // OnChange reads them.
  CalculateStops();
  update();
  if (OnChange) OnChange();
}

int32_t TdxSpreadSheetGradientStopsEdit::StopAt(int32_t AX, int32_t AY) const {
  // Later markers are painted over earlier ones, so the search from the end finds the one on top.
  for (int32_t i = static_cast<int32_t>(FStops.size()) - 1; i >= 0; --i) {
    const TRect& r = FStops[static_cast<size_t>(i)];
    if (AX >= r.Left && AX < r.Right && AY >= r.Top && AY < r.Bottom) return i;
  }
  return -1;
}

void TdxSpreadSheetGradientStopsEdit::MoveSelectedTo(int32_t AX) {
  if (!FAllowModifySchema || FSelectedStopIndex < 0) return;
  const int32_t track = TrackWidth();
  // A widget too narrow to have a track takes 0 here instead of dividing by zero.
  double offset = track > 0 ? static_cast<double>(AX - TrackLeft()) / track : 0.0;
  if (std::isnan(offset) || offset < 0) offset = 0;
  if (offset > 1) offset = 1;
  if (RightToLeft()) offset = 1 - offset;
  TdxGPBrushGradientPoint& moved = FPoints[static_cast<size_t>(FSelectedStopIndex)];
  moved.Offset = static_cast<float>(offset);
  // A copy, because after the sort the reference may show another point. The stop is found again
  // by value; among equal points the last is taken.
  const TdxGPBrushGradientPoint target = moved;
  PointsChanged();
  FSelectedStopIndex = -1;
  for (int32_t i = static_cast<int32_t>(FPoints.size()) - 1; i >= 0 && FSelectedStopIndex < 0; --i)
    if (FPoints[static_cast<size_t>(i)] == target) FSelectedStopIndex = i;
}

void TdxSpreadSheetGradientStopsEdit::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  CalculateStops();
}

void TdxSpreadSheetGradientStopsEdit::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  if (AEvent->type() == QEvent::LayoutDirectionChange) {
    CalculateStops();
    update();
  }
}

void TdxSpreadSheetGradientStopsEdit::mousePressEvent(QMouseEvent* AEvent) {
  setFocus(Qt::MouseFocusReason);
  if (AEvent->button() != Qt::LeftButton) return;
  const QPoint p = AEvent->position().toPoint();
  // A press beside the markers gives -1 and so clears the selection.
  SetSelectedStopIndex(StopAt(p.x(), p.y()));
  if (FSelectedStopIndex >= 0 && FAllowModifySchema) {
    const TRect& r = FStops[static_cast<size_t>(FSelectedStopIndex)];
    // Keeps the grabbed spot under the pointer: a marker centred at 106 and pressed at 109 gives
    // 3, so a pointer at 150 puts the centre at 147.
    FCaptureOffsetX = p.x() - (r.Left + r.Right) / 2;
    FDragging = true;
  }
}

void TdxSpreadSheetGradientStopsEdit::mouseMoveEvent(QMouseEvent* AEvent) {
  if (FDragging) MoveSelectedTo(AEvent->position().toPoint().x() - FCaptureOffsetX);
}

void TdxSpreadSheetGradientStopsEdit::mouseReleaseEvent(QMouseEvent*) { FDragging = false; }

void TdxSpreadSheetGradientStopsEdit::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  // The first press of the double click has already selected the stop under the pointer or cleared
  // the selection, so a negative index means that no marker was hit.
  if (AEvent->button() == Qt::LeftButton && FSelectedStopIndex < 0)
    AddAtPoint(AEvent->position().toPoint().x());
  if (OnDblClick) OnDblClick();
}

void TdxSpreadSheetGradientStopsEdit::keyPressEvent(QKeyEvent* AEvent) {
  int key = AEvent->key();
  // Left and Right walk the stops as they are seen, so they swap in a right-to-left layout. Up and
  // Down shift the stop in pixels and are not swapped.
  if (RightToLeft() && key == Qt::Key_Left)
    key = Qt::Key_Right;
  else if (RightToLeft() && key == Qt::Key_Right)
    key = Qt::Key_Left;
  auto moveBy = [this](int32_t ADelta) {
    if (FSelectedStopIndex < 0) return;
    const TRect& r = FStops[static_cast<size_t>(FSelectedStopIndex)];
    MoveSelectedTo((r.Left + r.Right) / 2 + ADelta);
  };
  switch (key) {
    case Qt::Key_Left:
      // Without a selection Left goes to the first stop, and so does Right, since -1 + 1 is 0.
      SetSelectedStopIndex(FSelectedStopIndex <= 0 ? 0 : FSelectedStopIndex - 1);
      break;
    case Qt::Key_Right:
      SetSelectedStopIndex(FSelectedStopIndex + 1);
      break;
    case Qt::Key_Up:
      moveBy(KeyStep());
      break;
    case Qt::Key_Down:
      moveBy(-KeyStep());
      break;
    case Qt::Key_Insert:
      Add();
      break;
    case Qt::Key_Delete:
      DeleteSelected();
      break;
    default:
      QWidget::keyPressEvent(AEvent);
      return;
  }
  AEvent->accept();
}

void TdxSpreadSheetGradientStopsEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const TRect bar = BarBounds(), inner = InnerBarBounds();
  DrawFramedCheckers(painter, bar, kNormalFrame);
  if (!FPoints.empty()) {
    QLinearGradient gradient(bar.Left, 0, bar.Right, 0);
    for (const TdxGPBrushGradientPoint& point : FPoints)
      gradient.setColorAt(RightToLeft() ? 1.0 - point.Offset : point.Offset, ToQColor(point.Color));
    painter.save();
    painter.setClipRect(ToQRect(inner));
    painter.fillRect(ToQRect(bar), gradient);
    painter.restore();
  }
  for (size_t i = 0; i < FStops.size() && i < FPoints.size(); ++i) {
    const TRect& r = FStops[i];
    DrawFramedCheckers(painter, r,
                       static_cast<int32_t>(i) == FSelectedStopIndex ? kSelectedFrame : kNormalFrame);
    painter.save();
    painter.setClipRect(ToQRect(Inflate(r, -2)));
    painter.fillRect(ToQRect(r), ToQColor(FPoints[i].Color));
    painter.restore();
  }
}
