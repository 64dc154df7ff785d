/*
 * Keeps two sets of values, the bar's current ones and those pending under a lock. While locked,
 * setters and getters both use the pending set, so a caller reads back what it just wrote. The
 * outermost EndUpdate copies that set over and counts one write; setters outside a lock take
 * effect at once and are not counted.
 */
#pragma once

#include <cstdint>

#include "platform/core/Events.h"
#include "richedit/view/ScrollBarAdapter.h"

// A bar as the window system keeps it: values written under a lock land together at the end.
class ScrollBarDouble : public IdxOfficeScrollbar {
 public:
  bool Enabled() const override { return Locked() ? FData.Enabled : FCurrent.Enabled; }
  void SetEnabled(bool AValue) override { Target().Enabled = AValue; }
  int32_t Min() const override { return Locked() ? FData.Min : FCurrent.Min; }
  void SetMin(int32_t AValue) override { Target().Min = AValue; }
  int32_t Max() const override { return Locked() ? FData.Max : FCurrent.Max; }
  void SetMax(int32_t AValue) override { Target().Max = AValue; }
  int32_t LargeChange() const override { return Locked() ? FData.Large : FCurrent.Large; }
  void SetLargeChange(int32_t AValue) override { Target().Large = AValue; }
  int32_t SmallChange() const override { return Locked() ? FData.Small : FCurrent.Small; }
  void SetSmallChange(int32_t AValue) override { Target().Small = AValue; }
  int32_t Position() const override { return Locked() ? FData.Position : FCurrent.Position; }
  void SetPosition(int32_t AValue) override { Target().Position = AValue; }
  void BeginUpdate() override {
    // Starts from the current values, so those not set under the lock survive. A nested lock must
    // not copy again, or it would drop what the outer one had set.
    if (FLock++ == 0) FData = FCurrent;
  }
  void EndUpdate() override {
    if (--FLock == 0) {
      FCurrent = FData;
      ++Writes;
    }
  }
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&>& Scroll() override { return FScroll; }

  // The user moves the thumb to AValue; answers what the handlers left the bar at.
  int32_t UserScroll(TdxScrollEventType AType, int32_t AValue) {
    TdxScrollEventArgs args(AType, TdxScrollOrientation::VerticalScroll, AValue, FCurrent.Position);
    FScroll.Invoke(this, args);
    // The arguments decide: a position that a handler set on the bar itself is overwritten here.
    // Nothing holds the value within Min and Max.
    FCurrent.Position = args.NewValue();
    return args.NewValue();
  }

  int32_t Writes = 0;

 private:
  struct Values {
    bool Enabled = true;
    int32_t Min = 0, Max = 100, Large = 10, Small = 1, Position = 0;
  };
  bool Locked() const { return FLock > 0; }
  Values& Target() { return Locked() ? FData : FCurrent; }
  Values FCurrent, FData;
  int32_t FLock = 0;
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&> FScroll;
};
