#include "apps/common/SplashScreen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TfrmSplashScreen::TfrmSplashScreen(const QImage& APicture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FPicture(APicture) {
  setFixedSize(600, 400);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  FTimerFade.setInterval(10);
  connect(&FTimerFade, &QTimer::timeout, this, [this] {
    if (OnTimerFade) OnTimerFade(*this);
  });
}

void TfrmSplashScreen::SetAlphaBlendValue(int AValue) {
  FAlphaBlendValue = AValue;
  setWindowOpacity(AValue / 255.0);
}

void TfrmSplashScreen::closeEvent(QCloseEvent* AEvent) {
  // Closing fades the window out; the fade frees it.
  FTimerFade.start();
  AEvent->ignore();
}

void TfrmSplashScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(rect(), FPicture);
}

void dxSplashScreenFadeStep(TfrmSplashScreen& ASplash, int AStep) {
  ASplash.SetAlphaBlendValue(ASplash.AlphaBlendValue() - AStep);
  if (ASplash.AlphaBlendValue() < 20) {
    ASplash.TimerFade().stop();
    ASplash.hide();
    ASplash.deleteLater();
  }
}

QImage dxDrawSplashPicture(const QString& AProductName, const QString& ASubtitle) {
  QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 600, 400);
  gradient.setColorAt(0, QColor(0x21, 0x73, 0x46));
  gradient.setColorAt(1, QColor(0x10, 0x3f, 0x26));
  painter.fillRect(image.rect(), gradient);
  painter.setPen(Qt::white);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(56);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 120, 600, 90), Qt::AlignCenter, AProductName);
  font.setPixelSize(18);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(0, 220, 600, 40), Qt::AlignCenter, ASubtitle);
  return image;
}
