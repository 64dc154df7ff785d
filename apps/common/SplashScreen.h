#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

// The splash window: 600 x 400, no border, on top, centred on the screen, one picture filling
// it. Asking it to close starts the fade instead; the program's tick handler fades it (see
// dxSplashScreenFadeStep), and the window frees itself once faint enough.
class TfrmSplashScreen : public QWidget {
 public:
  explicit TfrmSplashScreen(const QImage& APicture);

  QTimer& TimerFade() { return FTimerFade; }
  int AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(int AValue);
  // The program's tick handler of TimerFade.
  std::function<void(TfrmSplashScreen&)> OnTimerFade;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QImage FPicture;
  QTimer FTimerFade;
  int FAlphaBlendValue = 255;
};

// One fade step: the alpha-blend value drops by AStep; below 20 the window frees itself.
void dxSplashScreenFadeStep(TfrmSplashScreen& ASplash, int AStep);
// A picture for the splash window: the product's name on a gradient, drawn by us.
QImage dxDrawSplashPicture(const QString& AProductName, const QString& ASubtitle);
