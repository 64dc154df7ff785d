#include "apps/spreadsheet/TabularaProgress.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

constexpr int64_t kShowWhenSlowMs = 500;
constexpr int64_t kShowAlwaysMs = 1000;
constexpr int kBarWidth = 200;

}  // namespace

TTabularaProgress::TTabularaProgress(QWidget* AParent, std::function<int64_t()> AClock)
    : QWidget(AParent), FBar(new QProgressBar(this)), FClock(std::move(AClock)) {
  FBar->setRange(0, 100);
  FBar->setTextVisible(true);
  FBar->hide();
  if (!FClock) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    FClock = [timer] { return static_cast<int64_t>(timer->elapsed()); };
  }
}

void TTabularaProgress::Report(int32_t APercent) {
  const int64_t now = FClock();
  if (!FStepRunning) {
    // The first report of a step: it ends when the event loop takes over again.
    FStepRunning = true;
    FStepStart = now;
    QTimer::singleShot(0, this, [this] { Finish(); });
  }
  const int32_t percent = std::clamp(APercent, 0, 100);
  if (FBar->isHidden()) {
    const int64_t elapsed = now - FStepStart;
    if (elapsed < kShowWhenSlowMs || (elapsed < kShowAlwaysMs && percent >= 50)) return;
    // No layout runs before the step is over: the bar takes its place at once.
    FBar->setGeometry(0, 0, std::min(kBarWidth, width()), height());
    FBar->show();
  } else if (FBar->value() == percent) {
    return;
  }
  FBar->setValue(percent);
  FBar->repaint();
}

bool TTabularaProgress::Showing() const { return !FBar->isHidden(); }

int32_t TTabularaProgress::Percent() const { return FBar->value(); }

void TTabularaProgress::Finish() {
  FStepRunning = false;
  FBar->hide();
  FBar->reset();
}
