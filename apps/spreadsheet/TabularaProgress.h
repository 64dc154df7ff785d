#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QProgressBar;

// How far a long step of the workbook has gone (a sort, a load, a save), in the status bar. The
// step runs on this thread without returning to the event loop, so the bar is laid out by hand and
// painted at once on every new percentage. It shows once the step has run half a second and is
// not yet half done (it will take a second or more), or has run a second; it goes when the event
// loop runs again, that is, when the step is over.
class TTabularaProgress : public QWidget {
 public:
  // AClock gives milliseconds; a monotonic clock when empty.
  explicit TTabularaProgress(QWidget* AParent, std::function<int64_t()> AClock = {});

  // A percentage from the workbook's progress event.
  void Report(int32_t APercent);
  bool Showing() const;
  int32_t Percent() const;
  void SetClock(std::function<int64_t()> AClock) { FClock = std::move(AClock); }

 private:
  void Finish();

  QProgressBar* FBar;  // owned by the widget
  std::function<int64_t()> FClock;
  bool FStepRunning = false;
  int64_t FStepStart = 0;
};
