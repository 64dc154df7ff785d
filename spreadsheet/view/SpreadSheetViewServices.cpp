/*
 * Keeps a timer's settings and reports real changes to the view services of its control, looked up
 * afresh each time; expiries come back through Fire.
 */
#include "spreadsheet/view/SpreadSheetViewServices.h"

#include <utility>

#include "spreadsheet/view/SpreadSheetControl.h"

TdxSpreadSheetTimer::TdxSpreadSheetTimer(TdxSpreadSheetControl* AControl, int32_t AInterval,
                                         std::function<void()> AOnTimer)
    : FControl(AControl), FInterval(AInterval), FOnTimer(std::move(AOnTimer)) {}

TdxSpreadSheetTimer::~TdxSpreadSheetTimer() {
  // The control must outlive its timers, since it is still asked for its services here.
  if (TdxSpreadSheetViewServices* services = Services()) services->TimerDestroyed(*this);
}

TdxSpreadSheetViewServices* TdxSpreadSheetTimer::Services() const {
  return FControl != nullptr ? &FControl->Services() : nullptr;
}

void TdxSpreadSheetTimer::SetInterval(int32_t AValue) {
  if (AValue == FInterval) return;
  // Stored before the report, so that TimerChanged reads the new value.
  FInterval = AValue;
  if (TdxSpreadSheetViewServices* services = Services()) services->TimerChanged(*this);
}

void TdxSpreadSheetTimer::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  if (TdxSpreadSheetViewServices* services = Services()) services->TimerChanged(*this);
}

void TdxSpreadSheetTimer::Fire() {
  if (FEnabled && FOnTimer) FOnTimer();
}
