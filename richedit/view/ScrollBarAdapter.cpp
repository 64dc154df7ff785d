/*
 * Keeps a view's scroll values in 64 bits, brings them into a consistent range and hands them to a
 * platform adapter that scales them for a 32-bit bar. Setters validate at once unless a
 * BeginUpdate bracket is open; writing to the bar is a separate step, which a deferred bar puts
 * off until its raw values are needed. Scroll events take the opposite path, from the bar through
 * the platform adapter to OnScroll, once Activate has read the bar and subscribed.
 */
#include "richedit/view/ScrollBarAdapter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"

namespace {

// Unlocks the bar however the writing ends.
class TdxScrollBarLock {
 public:
  explicit TdxScrollBarLock(IdxOfficeScrollbar& ABar) : FBar(ABar) { FBar.BeginUpdate(); }
  ~TdxScrollBarLock() { FBar.EndUpdate(); }
  TdxScrollBarLock(const TdxScrollBarLock&) = delete;
  TdxScrollBarLock& operator=(const TdxScrollBarLock&) = delete;

 private:
  IdxOfficeScrollbar& FBar;
};

// Ends an adapter bracket however the block is left; a failure inside cancels the bracket so
// that the original error is the one that reaches the caller.
class TdxAdapterUpdate {
 public:
  explicit TdxAdapterUpdate(TdxScrollBarAdapter& AAdapter) : FAdapter(AAdapter) { FAdapter.BeginUpdate(); }
  ~TdxAdapterUpdate() {
    if (!FDone) FAdapter.CancelUpdate();
  }
  void End() {
    // Set before EndUpdate, which lowers the count before it validates. If validation throws, the
    // destructor must not cancel as well, or an enclosing bracket would lose a level.
    FDone = true;
    FAdapter.EndUpdate();
  }
  TdxAdapterUpdate(const TdxAdapterUpdate&) = delete;
  TdxAdapterUpdate& operator=(const TdxAdapterUpdate&) = delete;

 private:
  TdxScrollBarAdapter& FAdapter;
  bool FDone = false;
};

}  // namespace

TdxScrollBarAdapter::TdxScrollBarAdapter(IdxOfficeScrollbar* AScrollBar,
                                         std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter)
    : FScrollBar(AScrollBar), FAdapter(std::move(AAdapter)) {
  if (!FScrollBar || !FAdapter)
    throw platform::ArgumentException(u"A scroll-bar adapter needs a bar and a platform adapter");
}

// The subscribed handler captures this, so it must be removed before the object goes. The bar is
// not owned and must still exist here if the adapter is subscribed.
TdxScrollBarAdapter::~TdxScrollBarAdapter() { UnsubscribeScrollBarEvents(); }

void TdxScrollBarAdapter::EndUpdate() {
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) ValidateValues();
}

void TdxScrollBarAdapter::CancelUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
}

void TdxScrollBarAdapter::SetMinimum(int64_t AValue) {
  if (AValue == FMinimum) return;
  FMinimum = AValue;
  ValidateValuesIfNotLocked();
}

void TdxScrollBarAdapter::SetMaximum(int64_t AValue) {
  if (AValue == FMaximum) return;
  FMaximum = AValue;
  ValidateValuesIfNotLocked();
}

void TdxScrollBarAdapter::SetValue(int64_t AValue) {
  if (AValue == FValue) return;
  FValue = AValue;
  ValidateValuesIfNotLocked();
}

void TdxScrollBarAdapter::SetLargeChange(int64_t AValue) {
  if (AValue == FLargeChange) return;
  // Outside a bracket a rejected value is rolled back here. Inside one the check waits for the
  // outermost EndUpdate, so nothing throws at this point.
  const int64_t previous = FLargeChange;
  FLargeChange = AValue;
  try {
    ValidateValuesIfNotLocked();
  } catch (...) {
    FLargeChange = previous;
    throw;
  }
}

void TdxScrollBarAdapter::ValidateValuesIfNotLocked() {
  if (!IsUpdateLocked()) ValidateValues();
}

// The order matters: the value's upper limit depends on the maximum and the page, and cutting the
// page first keeps that limit from falling below the minimum. With 0 to 100 and a page of 10, a
// value of 95 becomes 91; a page of 500 is cut to 101, which forces the value to 0.
void TdxScrollBarAdapter::ValidateValues() {
  if (FLargeChange < 0) throw platform::ArgumentOutOfRangeException(u"Argument out of range: LargeChange");
  FMaximum = std::max(FMaximum, FMinimum);
  FLargeChange = std::min(FLargeChange, FMaximum - FMinimum + 1);
  FValue = std::max(FValue, FMinimum);
  FValue = std::min(FValue, FMaximum - FLargeChange + 1);
}

void TdxScrollBarAdapter::ApplyValuesToScrollBar() {
  if (DeferredScrollBarUpdate())
    SetSynchronized(false);
  else
    ApplyValuesToScrollBarCore();
}

void TdxScrollBarAdapter::ApplyValuesToScrollBarCore() {
  FAdapter->ApplyValuesToScrollBarCore(*this);
  SetSynchronized(true);
}

void TdxScrollBarAdapter::EnsureSynchronized() {
  if (ShouldSynchronize()) ApplyValuesToScrollBarCore();
}

bool TdxScrollBarAdapter::SynchronizeScrollBarAvoidJump() {
  if (!ShouldSynchronize()) return false;
  // For 0 to 999 with a page of 100, a value of 300 gives 300 / 900 = 0.33. A bar at 200 of 400
  // gives 0.5, so the values are written; at 100 it gives 0.25, and the adapter stays
  // unsynchronized for a later EnsureSynchronized. An empty range divides by 1 instead.
  const double adapterRange = static_cast<double>(FMaximum - FLargeChange + 1 - FMinimum);
  const double m = static_cast<double>(FValue) / (adapterRange > 0 ? adapterRange : 1.0);
  const double barRange =
      static_cast<double>(FScrollBar->Max()) + 1.0 - FScrollBar->LargeChange() - FScrollBar->Min();
  const double r = static_cast<double>(FScrollBar->Position()) / (barRange > 0 ? barRange : 1.0);
  if (std::isnan(m) || std::isnan(r) || m <= r) {
    ApplyValuesToScrollBarCore();
    return true;
  }
  return false;
}

void TdxScrollBarAdapter::RefreshValuesFromScrollBar() {
  TdxAdapterUpdate update(*this);
  // Dividing undoes the scaling: at a factor of 0.25, bar position 100 is read as 400. The fields
  // are assigned directly and checked together when the bracket ends.
  const double factor = FFactor != 0 ? FFactor : 1.0;
  FMinimum = platform::RoundHalfEven(FScrollBar->Min() / factor);
  FMaximum = platform::RoundHalfEven(FScrollBar->Max() / factor);
  FLargeChange = platform::RoundHalfEven(FScrollBar->LargeChange() / factor);
  FSmallChange = platform::RoundHalfEven(FScrollBar->SmallChange() / factor);
  FValue = platform::RoundHalfEven(FScrollBar->Position() / factor);
  FEnabled = FScrollBar->Enabled();
  update.End();
  SetSynchronized(true);
}

void TdxScrollBarAdapter::Activate() {
  RefreshValuesFromScrollBar();
  SubscribeScrollBarEvents();
}

void TdxScrollBarAdapter::Deactivate() { UnsubscribeScrollBarEvents(); }

void TdxScrollBarAdapter::SubscribeScrollBarEvents() {
  if (FSubscribed) return;
  FScrollToken = FScrollBar->Scroll().Subscribe(
      [this](IdxOfficeScrollbar* ASender, TdxScrollEventArgs& AArgs) { OnScrollBarScroll(ASender, AArgs); });
  FSubscribed = true;
}

void TdxScrollBarAdapter::UnsubscribeScrollBarEvents() {
  if (!FSubscribed) return;
  FScrollBar->Scroll().Unsubscribe(FScrollToken);
  FSubscribed = false;
}

void TdxScrollBarAdapter::OnScrollBarScroll(IdxOfficeScrollbar* ASender, TdxScrollEventArgs& AArgs) {
  FAdapter->OnScroll(*this, ASender, AArgs);
}

int32_t TdxScrollBarAdapter::GetRawScrollBarValue() {
  // The platform adapter may answer from the bar itself, so pending values must be written first,
  // or a deferred bar would report an old position.
  EnsureSynchronized();
  return FAdapter->GetRawScrollBarValue(*this);
}

bool TdxScrollBarAdapter::SetRawScrollBarValue(int32_t AValue) {
  return FAdapter->SetRawScrollBarValue(*this, AValue);
}

int32_t TdxScrollBarAdapter::GetPageUpRawScrollBarValue() {
  EnsureSynchronized();
  return FAdapter->GetPageUpRawScrollBarValue(*this);
}

int32_t TdxScrollBarAdapter::GetPageDownRawScrollBarValue() {
  EnsureSynchronized();
  return FAdapter->GetPageDownRawScrollBarValue(*this);
}

TdxScrollEventArgs TdxScrollBarAdapter::CreateEmulatedScrollEventArgs(TdxScrollEventType AEventType) {
  EnsureSynchronized();
  // Each adapter names its own bar: a handler of a vertical scroll must see a vertical one.
  const TdxScrollOrientation orientation = Orientation();
  switch (AEventType) {
    case TdxScrollEventType::First:
      // The three-argument constructor makes OldValue equal to NewValue. These cases compute a
      // target and leave the scrolling to the caller.
      return TdxScrollEventArgs(AEventType, orientation, FScrollBar->Min());
    case TdxScrollEventType::Last:
      return TdxScrollEventArgs(AEventType, orientation, FAdapter->CreateLastScrollEventArgs(*this));
    case TdxScrollEventType::SmallDecrement:
      return TdxScrollEventArgs(AEventType, orientation, FScrollBar->Position() - FScrollBar->SmallChange());
    case TdxScrollEventType::SmallIncrement:
      return TdxScrollEventArgs(AEventType, orientation, FScrollBar->Position() + FScrollBar->SmallChange());
    default:
      throw platform::OutOfRangeException(u"Range check error: this scroll cannot be emulated");
  }
}

void TdxScreenScrollBarAdapter::ApplyValuesToScrollBarCore(TdxScrollBarAdapter& AAdapter) {
  // A maximum up to 32767 is passed unscaled. Above that, adding 1 to the quotient keeps the
  // scaled maximum from exceeding 32767: for 65534 the factor is 1 / (2 + 1), which gives 21845.
  const double factor = AAdapter.Maximum() < MaxBarValue + 1
                            ? 1.0
                            : 1.0 / (static_cast<double>(AAdapter.Maximum()) / MaxBarValue + 1.0);
  AAdapter.SetFactor(factor);
  IdxOfficeScrollbar& bar = *AAdapter.ScrollBar();
  TdxScrollBarLock lock(bar);
  bar.SetMin(platform::RoundToInt32(AAdapter.Minimum() * factor));
  bar.SetMax(platform::RoundToInt32(AAdapter.Maximum() * factor));
  bar.SetLargeChange(platform::RoundToInt32(AAdapter.LargeChange() * factor));
  bar.SetSmallChange(std::min(bar.LargeChange(), platform::RoundToInt32(AAdapter.SmallChange() * factor)));
  bar.SetPosition(platform::RoundToInt32(AAdapter.Value() * factor));
  bar.SetEnabled(AAdapter.Enabled());
}

void TdxScreenScrollBarAdapter::OnScroll(TdxScrollBarAdapter& AAdapter, IdxOfficeScrollbar*,
                                         TdxScrollEventArgs& AArgs) {
  AAdapter.RaiseScroll(AArgs);
}

int32_t TdxScreenScrollBarAdapter::GetRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const {
  return AAdapter.ScrollBar()->Position();
}

bool TdxScreenScrollBarAdapter::SetRawScrollBarValue(TdxScrollBarAdapter& AAdapter, int32_t AValue) {
  IdxOfficeScrollbar& bar = *AAdapter.ScrollBar();
  if (AValue == bar.Position()) return false;
  bar.SetPosition(AValue);
  // A scaled bar is coarser than the adapter: at a factor of 1/3, bar position 100 gives 300 and
  // 101 gives 303. SetValue checks the result unless a bracket is open.
  const double factor = AAdapter.Factor() != 0 ? AAdapter.Factor() : 1.0;
  AAdapter.SetValue(platform::RoundHalfEven(AValue / factor));
  return true;
}

int32_t TdxScreenScrollBarAdapter::CreateLastScrollEventArgs(const TdxScrollBarAdapter& AAdapter) const {
  const IdxOfficeScrollbar& bar = *AAdapter.ScrollBar();
  return bar.Max() - bar.LargeChange();
}

int32_t TdxScreenScrollBarAdapter::GetPageUpRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const {
  const IdxOfficeScrollbar& bar = *AAdapter.ScrollBar();
  return std::max(bar.Min(), bar.Position() - bar.LargeChange());
}

int32_t TdxScreenScrollBarAdapter::GetPageDownRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const {
  const IdxOfficeScrollbar& bar = *AAdapter.ScrollBar();
  // The last full page starts at Max - LargeChange + 1, the same limit as in ValidateValues. With
  // 0 to 100, a page of 10 and position 85, the result is 91, not 95.
  return std::min(bar.Max() - bar.LargeChange() + 1, bar.Position() + bar.LargeChange());
}
