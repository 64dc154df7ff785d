#include "richedit/control/qt/PressAndTapGesture.h"

#include <QEvent>
#include <QInputDevice>
#include <QLineF>
#include <QTouchEvent>

Qt::GestureType TdxPressAndTapGestureRecognizer::GestureType() {
  // The toolkit owns the recognizer from here on.
  static const Qt::GestureType type =
      QGestureRecognizer::registerRecognizer(new TdxPressAndTapGestureRecognizer);
  return type;
}

QGesture* TdxPressAndTapGestureRecognizer::create(QObject*) { return new TdxPressAndTapGesture; }

void TdxPressAndTapGestureRecognizer::reset(QGesture* AGesture) {
  auto* gesture = static_cast<TdxPressAndTapGesture*>(AGesture);
  gesture->FHeldId = -1;
  gesture->FTapId = -1;
  gesture->FHeldStart = gesture->FTapStart = gesture->FPosition = QPointF();
  gesture->FTapTimer.invalidate();
  QGestureRecognizer::reset(AGesture);
}

QGestureRecognizer::Result TdxPressAndTapGestureRecognizer::recognize(QGesture* AGesture, QObject*,
                                                                      QEvent* AEvent) {
  const QEvent::Type type = AEvent->type();
  if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd &&
      type != QEvent::TouchCancel)
    return Ignore;  // the mouse, and everything else, is never a press-and-tap
  auto* gesture = static_cast<TdxPressAndTapGesture*>(AGesture);
  const auto* touch = static_cast<const QTouchEvent*>(AEvent);
  if (type == QEvent::TouchCancel) return CancelGesture;
  // A touchpad's fingers move the pointer; only a screen's fingers press where they are.
  if (touch->device() == nullptr || touch->device()->type() != QInputDevice::DeviceType::TouchScreen)
    return CancelGesture;
  const QList<QEventPoint>& points = touch->points();
  // A stationary point did not move (and some sources report no position for it).
  const auto moved = [](const QEventPoint& APoint, const QPointF& AStart) {
    return APoint.state() != QEventPoint::Stationary &&
           QLineF(APoint.position(), AStart).length() > MaxMovement;
  };

  if (gesture->FHeldId < 0) {
    // The first finger down is the held one; a sequence that starts with two is no press-and-tap.
    if (type != QEvent::TouchBegin || points.size() != 1) return CancelGesture;
    gesture->FHeldId = points.front().id();
    gesture->FHeldStart = points.front().position();
    gesture->FPosition = gesture->FHeldStart;
    return MayBeGesture;
  }

  bool tapped = false;
  for (const QEventPoint& point : points) {
    if (point.id() == gesture->FHeldId) {
      // The held finger lifted or moved away: a tap, a drag or a pan, not this.
      if (point.state() == QEventPoint::Released || moved(point, gesture->FHeldStart)) return CancelGesture;
      continue;
    }
    switch (point.state()) {
      case QEventPoint::Pressed:
        if (gesture->FTapId >= 0) return CancelGesture;  // a third finger
        gesture->FTapId = point.id();
        gesture->FTapStart = point.position();
        gesture->FTapTimer.start();
        break;
      case QEventPoint::Updated:
        if (point.id() != gesture->FTapId || moved(point, gesture->FTapStart)) return CancelGesture;
        break;
      case QEventPoint::Released:
        if (point.id() != gesture->FTapId || moved(point, gesture->FTapStart) ||
            !gesture->FTapTimer.isValid() || gesture->FTapTimer.elapsed() > MaxTapMilliseconds)
          return CancelGesture;
        tapped = true;
        break;
      default:
        break;
    }
  }
  if (tapped) return FinishGesture;
  if (gesture->FTapId >= 0 && gesture->FTapTimer.elapsed() > MaxTapMilliseconds) return CancelGesture;
  return type == QEvent::TouchEnd ? CancelGesture : MayBeGesture;
}
