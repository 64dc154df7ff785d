#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Geometry.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"

// A strip that shows a gradient and its colour stops: stops are selected, added, moved and
// deleted with the mouse and the keys. The points are kept ordered by offset (a stable order, so
// that of two stops at one offset the one added later stays later).
//
// Geometry from the client bounds: the bar loses 2 pixels at the top and at the bottom, the inner
// bar 2 more on every side; the track is the inner bar less 6 pixels at each end, so that a stop
// (12 pixels wide, centred on its offset) at either end stays inside the inner bar.
class TdxSpreadSheetGradientStopsEdit : public QWidget {
 public:
  using TPoints = std::vector<TdxGPBrushGradientPoint>;

  explicit TdxSpreadSheetGradientStopsEdit(QWidget* AParent = nullptr);

  const TPoints& Points() const { return FPoints; }
  // New points (ordered here); the selection is clamped to them.
  void SetPoints(const TPoints& APoints);
  // The points of a brush, and back: a brush of gradient style taking the points in order.
  void LoadFrom(const TdxGPBrush& ABrush);
  void SaveTo(TdxGPBrush& ABrush) const;

  bool AllowModifySchema() const { return FAllowModifySchema; }
  void SetAllowModifySchema(bool AValue) { FAllowModifySchema = AValue; }
  int32_t SelectedStopIndex() const { return FSelectedStopIndex; }
  // Clamped to the points (-1 without any); a change fires OnSelectionChanged.
  void SetSelectedStopIndex(int32_t AValue);
  // The selected stop's colour; 0 without a selection, and setting it then does nothing.
  uint32_t SelectedStopColor() const;
  void SetSelectedStopColor(uint32_t AValue);

  // A transparent stop at the middle, selected; nothing while the points may not be modified.
  void Add();
  void AddAtPoint(int32_t AX);
  // The selected stop goes; the same index is selected again, clamped to the stops left.
  void DeleteSelected();

  // Geometry, for the painting and for the tests; pixel rectangles with Right and Bottom outside.
  TRect BarBounds() const;
  TRect InnerBarBounds() const;
  int32_t TrackLeft() const;
  int32_t TrackWidth() const;
  int32_t KeyStep() const;
  const std::vector<TRect>& StopBounds() const { return FStops; }
  // The last stop whose rectangle holds the point; -1 for none.
  int32_t StopAt(int32_t AX, int32_t AY) const;
  bool IsDragging() const { return FDragging; }

  std::function<void()> OnSelectionChanged;
  std::function<void()> OnChange;
  std::function<void()> OnDblClick;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  bool RightToLeft() const { return layoutDirection() == Qt::RightToLeft; }
  // Orders the points, rebuilds the stop rectangles, repaints and reports the change.
  void PointsChanged();
  void CalculateStops();
  // Moves the selected stop to the offset under AX; the selection follows it silently.
  void MoveSelectedTo(int32_t AX);

  TPoints FPoints;
  std::vector<TRect> FStops;
  int32_t FSelectedStopIndex = -1;
  bool FAllowModifySchema = true;
  bool FDragging = false;
  int32_t FCaptureOffsetX = 0;
};
