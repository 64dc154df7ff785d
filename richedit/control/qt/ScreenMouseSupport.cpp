#include "richedit/control/qt/ScreenMouseSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleHints>
#include <QTimer>
#include <map>
#include <memory>

#include "richedit/control/ControlTimer.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/model/document/KeyboardController.h"

namespace {

class TdxQtControlTimerBackend : public IdxControlTimerBackend {
 public:
  explicit TdxQtControlTimerBackend(TdxControlTimer& ATimer) {
    FTimer.setSingleShot(false);
    QObject::connect(&FTimer, &QTimer::timeout, [&ATimer] { ATimer.Fire(); });
  }
  void Start(int32_t AIntervalMilliseconds) override { FTimer.start(AIntervalMilliseconds); }
  void Stop() override { FTimer.stop(); }

 private:
  QTimer FTimer;
};

// A 32 x 32 picture of one of the editor's own pointers, hot spot in the middle unless said.
QCursor DrawOwnCursor(TdxRichEditCursor ACursor) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen outline(Qt::white, 3);
  QPen ink(Qt::black, 1);
  auto stroke = [&](const QPainterPath& APath) {
    painter.setPen(outline);
    painter.drawPath(APath);
    painter.setPen(ink);
    painter.drawPath(APath);
  };
  QPainterPath path;
  int hotX = 16;
  int hotY = 16;
  switch (ACursor) {
    case TdxRichEditCursor::BeginRotate:
    case TdxRichEditCursor::Rotate:
      // A circular arrow.
      path.arcMoveTo(6, 6, 20, 20, 60);
      path.arcTo(6, 6, 20, 20, 60, 280);
      path.moveTo(23, 6);
      path.lineTo(24, 11);
      path.lineTo(19, 11);
      if (ACursor == TdxRichEditCursor::Rotate) path.addEllipse(14, 14, 4, 4);
      break;
    case TdxRichEditCursor::IBeamItalic:
      path.moveTo(13, 6);
      path.lineTo(21, 6);
      path.moveTo(11, 26);
      path.lineTo(19, 26);
      path.moveTo(17, 6);
      path.lineTo(15, 26);
      break;
    case TdxRichEditCursor::ResizeColumn:
      path.moveTo(14, 6);
      path.lineTo(14, 26);
      path.moveTo(18, 6);
      path.lineTo(18, 26);
      path.moveTo(4, 16);
      path.lineTo(28, 16);
      path.moveTo(8, 12);
      path.lineTo(4, 16);
      path.lineTo(8, 20);
      path.moveTo(24, 12);
      path.lineTo(28, 16);
      path.lineTo(24, 20);
      break;
    case TdxRichEditCursor::ResizeRow:
      path.moveTo(6, 14);
      path.lineTo(26, 14);
      path.moveTo(6, 18);
      path.lineTo(26, 18);
      path.moveTo(16, 4);
      path.lineTo(16, 28);
      path.moveTo(12, 8);
      path.lineTo(16, 4);
      path.lineTo(20, 8);
      path.moveTo(12, 24);
      path.lineTo(16, 28);
      path.lineTo(20, 24);
      break;
    case TdxRichEditCursor::ReverseArrow:
      // The arrow pointing up and right, as the selection bar shows it.
      path.moveTo(24, 4);
      path.lineTo(24, 20);
      path.lineTo(20, 16);
      path.lineTo(16, 24);
      path.lineTo(13, 22);
      path.lineTo(17, 14);
      path.lineTo(12, 14);
      path.closeSubpath();
      hotX = 24;
      hotY = 4;
      break;
    case TdxRichEditCursor::SelectColumn:
      path.moveTo(16, 28);
      path.lineTo(16, 8);
      path.moveTo(11, 14);
      path.lineTo(16, 8);
      path.lineTo(21, 14);
      hotY = 28;
      break;
    case TdxRichEditCursor::SelectTableCell:
    default:
      path.moveTo(8, 8);
      path.lineTo(24, 24);
      path.moveTo(8, 8);
      path.lineTo(8, 15);
      path.moveTo(8, 8);
      path.lineTo(15, 8);
      hotX = 8;
      hotY = 8;
      break;
  }
  stroke(path);
  painter.end();
  return QCursor(pixmap, hotX, hotY);
}

}  // namespace

void InstallScreenMouseSupport() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  TdxControlTimer::SetBackendFactory(
      [](TdxControlTimer& ATimer) { return std::make_unique<TdxQtControlTimerBackend>(ATimer); });
  SetKeyStateProvider([](uint16_t AKey) {
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (AKey) {
      case TdxVkShift:
        return modifiers.testFlag(Qt::ShiftModifier);
      case TdxVkControl:
        return modifiers.testFlag(Qt::ControlModifier);
      case TdxVkMenu:
        return modifiers.testFlag(Qt::AltModifier);
      default:
        return false;
    }
  });
  TdxMouseSystemMetrics& metrics = TdxMouseSystemMetrics::Current();
  if (const QStyleHints* hints = QGuiApplication::styleHints()) {
    metrics.DoubleClickTime = hints->mouseDoubleClickInterval();
    const int distance = hints->startDragDistance();
    metrics.DragSize = TSize{2 * distance, 2 * distance};
    metrics.WheelScrollLines = hints->wheelScrollLines();
  }
}

TShiftState ShiftStateOfMouse(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons) {
  TShiftState result;
  if (AModifiers.testFlag(Qt::ShiftModifier)) result.Include(TShiftStateItem::ssShift);
  if (AModifiers.testFlag(Qt::ControlModifier)) result.Include(TShiftStateItem::ssCtrl);
  if (AModifiers.testFlag(Qt::AltModifier)) result.Include(TShiftStateItem::ssAlt);
  if (AButtons.testFlag(Qt::LeftButton)) result.Include(TShiftStateItem::ssLeft);
  if (AButtons.testFlag(Qt::RightButton)) result.Include(TShiftStateItem::ssRight);
  if (AButtons.testFlag(Qt::MiddleButton)) result.Include(TShiftStateItem::ssMiddle);
  return result;
}

bool MouseButtonOf(Qt::MouseButton AButton, TMouseButton& AResult) {
  switch (AButton) {
    case Qt::LeftButton:
      AResult = TMouseButton::mbLeft;
      return true;
    case Qt::RightButton:
      AResult = TMouseButton::mbRight;
      return true;
    case Qt::MiddleButton:
      AResult = TMouseButton::mbMiddle;
      return true;
    default:
      return false;
  }
}

QCursor ScreenCursorOf(TdxRichEditCursor ACursor) {
  switch (ACursor) {
    case TdxRichEditCursor::Default:
      return QCursor(Qt::ArrowCursor);
    case TdxRichEditCursor::Cross:
      return QCursor(Qt::CrossCursor);
    case TdxRichEditCursor::IBeam:
      return QCursor(Qt::IBeamCursor);
    case TdxRichEditCursor::SizeNESW:
      return QCursor(Qt::SizeBDiagCursor);
    case TdxRichEditCursor::SizeNS:
      return QCursor(Qt::SizeVerCursor);
    case TdxRichEditCursor::SizeNWSE:
      return QCursor(Qt::SizeFDiagCursor);
    case TdxRichEditCursor::SizeWE:
      return QCursor(Qt::SizeHorCursor);
    case TdxRichEditCursor::Hourglass:
      return QCursor(Qt::WaitCursor);
    case TdxRichEditCursor::Hand:
      return QCursor(Qt::PointingHandCursor);
    case TdxRichEditCursor::SizeAll:
      return QCursor(Qt::SizeAllCursor);
    default:
      break;
  }
  // The editor's own pictures are drawn once.
  // Kept for the process: a cursor must not outlive the application object at exit.
  static auto* own = new std::map<int32_t, QCursor>();
  auto found = own->find(static_cast<int32_t>(ACursor));
  if (found == own->end()) found = own->emplace(static_cast<int32_t>(ACursor), DrawOwnCursor(ACursor)).first;
  return found->second;
}
