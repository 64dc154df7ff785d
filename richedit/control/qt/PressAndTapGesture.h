#pragma once

#include <QElapsedTimer>
#include <QGesture>
#include <QGestureRecognizer>
#include <QPointF>

// Press-and-tap, the touch screen's right click: one finger held still while a second one taps
// briefly. Made from touch events only (a touch screen's, not a touchpad's), so that a mouse
// button held down never counts, as the toolkit's tap-and-hold would. The gesture carries no
// hot spot: the toolkit then hands it to the widget that received the touches.
class TdxPressAndTapGesture : public QGesture {
 public:
  explicit TdxPressAndTapGesture(QObject* AParent = nullptr) : QGesture(AParent) {}

  // The held finger's point in the widget that received the touches.
  QPointF Position() const { return FPosition; }
  void SetPosition(const QPointF& AValue) { FPosition = AValue; }

 private:
  friend class TdxPressAndTapGestureRecognizer;
  int FHeldId = -1;
  int FTapId = -1;
  QPointF FHeldStart;
  QPointF FTapStart;
  QPointF FPosition;
  QElapsedTimer FTapTimer;
};

class TdxPressAndTapGestureRecognizer : public QGestureRecognizer {
 public:
  // The longest a tap may last, and how far (pixels) either finger may move; past either the
  // touches are something else (a pan, a pinch, a hold).
  static constexpr qint64 MaxTapMilliseconds = 600;
  static constexpr double MaxMovement = 16.0;

  // The gesture type, registered with the toolkit once per process.
  static Qt::GestureType GestureType();

  QGesture* create(QObject* ATarget) override;
  Result recognize(QGesture* AGesture, QObject* AWatched, QEvent* AEvent) override;
  void reset(QGesture* AGesture) override;
};
