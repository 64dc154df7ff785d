#include "richedit/control/qt/RulerWidgets.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "richedit/control/qt/GuardedEvents.h"

Qt::CursorShape RulerCursorShape(int32_t ACursor) {
  switch (ACursor) {
    case TdxRulerSizeNSCursor:
      return Qt::SizeVerCursor;
    case TdxRulerSizeWECursor:
      return Qt::SizeHorCursor;
    case TdxRulerResizeColumnCursor:
      return Qt::SplitHCursor;
    case TdxRulerResizeRowCursor:
      return Qt::SplitVCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// TdxRulerWidget

TdxRulerWidget::TdxRulerWidget(TdxRulerControlBase* ARuler, QWidget* AParent)
    : QWidget(AParent), FRuler(ARuler) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  FTickMarkFont = FTickMarkFontSettings.CreateFont(1, 1);
}

TdxRulerWidget::~TdxRulerWidget() {
  if (FKeyboardGrabbed) releaseKeyboard();
}

void TdxRulerWidget::SetTickMarkFontSettings(const TdxRulerTickMarkFontSettings& AValue) {
  FTickMarkFontSettings = AValue;
  RecreatePainter();
}

void TdxRulerWidget::RecreatePainter() {
  if (!FRuler) return;
  FTickMarkFont = FTickMarkFontSettings.CreateFont(FRuler->ScaleNumerator(), FRuler->ScaleDenominator());
  FRuler->Reset();
  SyncSize();
  FPainter = CreatePainter();
  FPainter->Initialize();
  update();
}

void TdxRulerWidget::SetScaleFactor(int32_t ANumerator, int32_t ADenominator) {
  if (!FRuler) return;
  FRuler->SetScaleFactor(ANumerator, ADenominator);
  RecreatePainter();
}

void TdxRulerWidget::Reset() {
  if (!FRuler) return;
  FRuler->Reset();
  SyncSize();
  update();
}

void TdxRulerWidget::SyncSize() {
  const TRect bounds = FRuler->ControlBounds();
  if (dynamic_cast<const TdxHorizontalOrientation*>(&FRuler->Orientation()))
    setFixedHeight(std::max(5, bounds.Height()));
  else
    setFixedWidth(std::max(5, bounds.Width()));
}

void TdxRulerWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!FPainter || !FRuler->RulerVisible()) return;
  FPainter->DrawBackground(painter, rect());
  PaintRuler(painter);
}

TdxRulerMouseEventArgs TdxRulerWidget::Args(QMouseEvent* AEvent) const {
  TdxRulerMouseEventArgs args;
  args.Button = AEvent->button() == Qt::RightButton    ? TdxRulerMouseButton::Right
                : AEvent->button() == Qt::MiddleButton ? TdxRulerMouseButton::Middle
                                                       : TdxRulerMouseButton::Left;
  const QPoint position = AEvent->position().toPoint();
  args.Position = {position.x(), position.y()};
  args.Alt = AEvent->modifiers().testFlag(Qt::AltModifier);
  return args;
}

void TdxRulerWidget::UpdateKeyboardGrab() {
  // While a marker moves, Escape and Enter belong to the drag, wherever the focus is.
  const bool dragging = FRuler->MouseController().State() != TdxRulerMouseController::TState::Default;
  if (dragging && !FKeyboardGrabbed) {
    grabKeyboard();
    FKeyboardGrabbed = true;
  } else if (!dragging && FKeyboardGrabbed) {
    releaseKeyboard();
    FKeyboardGrabbed = false;
  }
}

void TdxRulerWidget::mousePressEvent(QMouseEvent* AEvent) {
  FRuler->MouseDown(Args(AEvent));
  UpdateKeyboardGrab();
  SyncSize();
  AEvent->accept();
}

void TdxRulerWidget::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  FRuler->MouseDown(Args(AEvent), true);
  UpdateKeyboardGrab();
  AEvent->accept();
}

void TdxRulerWidget::mouseMoveEvent(QMouseEvent* AEvent) {
  TdxRulerMouseEventArgs args = Args(AEvent);
  args.Button =
      AEvent->buttons().testFlag(Qt::RightButton) ? TdxRulerMouseButton::Right : TdxRulerMouseButton::Left;
  FRuler->MouseMove(args);
  AEvent->accept();
}

void TdxRulerWidget::mouseReleaseEvent(QMouseEvent* AEvent) {
  FRuler->MouseUp(Args(AEvent));
  UpdateKeyboardGrab();
  SyncSize();
  AEvent->accept();
}

void TdxRulerWidget::keyPressEvent(QKeyEvent* AEvent) {
  const int key = AEvent->key() == Qt::Key_Escape                                       ? 27
                  : (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) ? 13
                                                                                        : 0;
  if (FRuler->KeyDown(key)) {
    AEvent->accept();
    UpdateKeyboardGrab();
    return;
  }
  QWidget::keyPressEvent(AEvent);
}

void TdxRulerWidget::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  const TRect bounds{0, 0, width(), height()};
  if (bounds == FRuler->ControlBounds()) return;
  FRuler->SetControlBounds(bounds);
  Reset();
}

void TdxRulerWidget::contextMenuEvent(QContextMenuEvent* AEvent) { AEvent->accept(); }

void TdxRulerWidget::wheelEvent(QWheelEvent* AEvent) { AEvent->accept(); }

bool TdxRulerWidget::event(QEvent* AEvent) {
  IdxRulerControlOwner* owner = FRuler != nullptr ? FRuler->Owner() : nullptr;
  return dxDispatchGuardedEvent(owner != nullptr ? owner->RichEditControl() : nullptr, AEvent,
                                [&] { return QWidget::event(AEvent); });
}

void TdxRulerWidget::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  if (AEvent->type() == QEvent::PaletteChange || AEvent->type() == QEvent::StyleChange) RecreatePainter();
}

// TdxHorizontalRulerWidget

namespace {

// Wires the headless ruler's requests to the window.
void ConnectRuler(TdxRulerWidget* AWidget, TdxRulerControlBase& ARuler) {
  ARuler.OnInvalidate = [AWidget] { AWidget->update(); };
  ARuler.OnSetCursor = [AWidget](int32_t ACursor) { AWidget->setCursor(RulerCursorShape(ACursor)); };
  ARuler.OnFeedbackLine = [AWidget](bool AVisible, int32_t AValue, int32_t ARulerPosition) {
    if (AWidget->FeedbackLine) AWidget->FeedbackLine(AVisible, AValue, ARulerPosition);
  };
  ARuler.OnInvalidateEditor = [AWidget] {
    if (AWidget->InvalidateEditor) AWidget->InvalidateEditor();
  };
}

}  // namespace

TdxHorizontalRulerWidget::TdxHorizontalRulerWidget(IdxRulerControlOwner* AOwner, QWidget* AParent)
    : TdxRulerWidget(nullptr, AParent) {
  const float dpiX = static_cast<float>(logicalDpiX());
  const float dpiY = static_cast<float>(logicalDpiY());
  FControl = std::make_unique<TdxHorizontalRulerControl>(AOwner, dpiX, dpiY);
  FRuler = FControl.get();
  ConnectRuler(this, *FRuler);
  RecreatePainter();
}

std::unique_ptr<TdxRulerPainterBase> TdxHorizontalRulerWidget::CreatePainter() {
  return std::make_unique<TdxHorizontalRulerColorBasedPainter>(FControl.get(), palette(), FTickMarkFont);
}

void TdxHorizontalRulerWidget::PaintRuler(QPainter& APainter) {
  auto* painter = static_cast<TdxHorizontalRulerColorBasedPainter*>(Painter());
  painter->Draw(APainter);
  painter->DrawTabTypeToggle(APainter);
}

// TdxVerticalRulerWidget

TdxVerticalRulerWidget::TdxVerticalRulerWidget(IdxRulerControlOwner* AOwner, QWidget* AParent)
    : TdxRulerWidget(nullptr, AParent) {
  const float dpiX = static_cast<float>(logicalDpiX());
  const float dpiY = static_cast<float>(logicalDpiY());
  FControl = std::make_unique<TdxVerticalRulerControl>(AOwner, dpiX, dpiY);
  FRuler = FControl.get();
  ConnectRuler(this, *FRuler);
  RecreatePainter();
}

std::unique_ptr<TdxRulerPainterBase> TdxVerticalRulerWidget::CreatePainter() {
  return std::make_unique<TdxVerticalRulerColorBasedPainter>(FControl.get(), palette(), FTickMarkFont);
}

void TdxVerticalRulerWidget::PaintRuler(QPainter& APainter) { Painter()->Draw(APainter); }
