#include "richedit/control/qt/ScreenControl.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

TdxScreenControl::TdxScreenControl(QWidget* AParent) : QWidget(AParent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TdxScreenControl::~TdxScreenControl() { FIsDestroying = true; }

float TdxScreenControl::ScaleFactor() const { return static_cast<float>(logicalDpiX()) / 96.0F; }

void TdxScreenControl::SetBorderSize(int32_t AValue) {
  if (AValue < 0 || AValue == FBorderSize) return;
  FBorderSize = AValue;
  BoundsChanged();
  update();
}

QRect TdxScreenControl::ClientBounds() const {
  return rect().adjusted(FBorderSize, FBorderSize, -FBorderSize - FRightInset, -FBorderSize - FBottomInset);
}

void TdxScreenControl::SetClientInsets(int32_t ARight, int32_t ABottom) {
  ARight = std::max(0, ARight);
  ABottom = std::max(0, ABottom);
  if (ARight == FRightInset && ABottom == FBottomInset) return;
  FRightInset = ARight;
  FBottomInset = ABottom;
  BoundsChanged();
  update();
}

void TdxScreenControl::paintEvent(QPaintEvent* AEvent) {
  QPainter painter(this);
  if (FBorderSize > 0) {
    painter.setPen(palette().color(QPalette::Mid));
    for (int32_t i = 0; i < FBorderSize; ++i) painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
  }
  // The room kept for the scroll bars shows the window's colour where no bar covers it.
  const QRect inside = rect().adjusted(FBorderSize, FBorderSize, -FBorderSize, -FBorderSize);
  if (FRightInset > 0 || FBottomInset > 0)
    painter.fillRect(QRect(inside.right() + 1 - FRightInset, inside.bottom() + 1 - FBottomInset, FRightInset,
                           FBottomInset),
                     palette().color(QPalette::Window));
  // The region asked for, so that the content draws only what it reaches.
  painter.setClipRegion(AEvent->region() & ClientBounds());
  PaintContent(painter);
}

void TdxScreenControl::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  BoundsChanged();
}

void TdxScreenControl::mousePressEvent(QMouseEvent* AEvent) {
  if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(AEvent);
}
