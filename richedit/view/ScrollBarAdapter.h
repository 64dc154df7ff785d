#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Events.h"

enum class TdxScrollEventType : uint8_t {
  EndScroll,
  First,
  LargeDecrement,
  LargeIncrement,
  Last,
  SmallDecrement,
  SmallIncrement,
  ThumbPosition,
  ThumbTrack
};

enum class TdxScrollOrientation : uint8_t { HorizontalScroll, VerticalScroll };

// One scroll of a bar: handlers may replace NewValue, and the bar then shows what they chose.
class TdxScrollEventArgs {
 public:
  TdxScrollEventArgs(TdxScrollEventType AType, TdxScrollOrientation AOrientation, int32_t ANewValue)
      : TdxScrollEventArgs(AType, AOrientation, ANewValue, ANewValue) {}
  TdxScrollEventArgs(TdxScrollEventType AType, TdxScrollOrientation AOrientation, int32_t ANewValue,
                     int32_t AOldValue)
      : FType(AType), FScrollOrientation(AOrientation), FNewValue(ANewValue), FOldValue(AOldValue) {}

  TdxScrollEventType Type() const { return FType; }
  TdxScrollOrientation ScrollOrientation() const { return FScrollOrientation; }
  int32_t NewValue() const { return FNewValue; }
  void SetNewValue(int32_t AValue) { FNewValue = AValue; }
  int32_t OldValue() const { return FOldValue; }

 private:
  TdxScrollEventType FType;
  TdxScrollOrientation FScrollOrientation;
  int32_t FNewValue;
  int32_t FOldValue;
};

// The window's scroll bar as the adapter sees it: 32-bit values that the toolkit's bar shows.
// Between BeginUpdate and the last EndUpdate, the setters only collect values; the bar is
// written once at the end. Scroll is raised for the user's scrolls only.
class IdxOfficeScrollbar {
 public:
  virtual ~IdxOfficeScrollbar() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool AValue) = 0;
  virtual int32_t Min() const = 0;
  virtual void SetMin(int32_t AValue) = 0;
  virtual int32_t Max() const = 0;
  virtual void SetMax(int32_t AValue) = 0;
  virtual int32_t LargeChange() const = 0;
  virtual void SetLargeChange(int32_t AValue) = 0;
  virtual int32_t SmallChange() const = 0;
  virtual void SetSmallChange(int32_t AValue) = 0;
  virtual int32_t Position() const = 0;
  virtual void SetPosition(int32_t AValue) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&>& Scroll() = 0;
};

class TdxScrollBarAdapter;

// How the adapter's 64-bit values reach a bar of the window system and back.
class IdxPlatformSpecificScrollBarAdapter {
 public:
  virtual ~IdxPlatformSpecificScrollBarAdapter() = default;
  virtual void ApplyValuesToScrollBarCore(TdxScrollBarAdapter& AAdapter) = 0;
  virtual void OnScroll(TdxScrollBarAdapter& AAdapter, IdxOfficeScrollbar* ASender,
                        TdxScrollEventArgs& AArgs) = 0;
  virtual int32_t GetRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const = 0;
  virtual bool SetRawScrollBarValue(TdxScrollBarAdapter& AAdapter, int32_t AValue) = 0;
  virtual int32_t CreateLastScrollEventArgs(const TdxScrollBarAdapter& AAdapter) const = 0;
  virtual int32_t GetPageUpRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const = 0;
  virtual int32_t GetPageDownRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const = 0;
};

// Keeps a view's 64-bit scroll range and position, checks them, and scales them onto the bar's
// 16-bit-friendly range (Factor bar units per adapter unit).
class TdxScrollBarAdapter {
 public:
  TdxScrollBarAdapter(IdxOfficeScrollbar* AScrollBar,
                      std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter);
  virtual ~TdxScrollBarAdapter();
  TdxScrollBarAdapter(const TdxScrollBarAdapter&) = delete;
  TdxScrollBarAdapter& operator=(const TdxScrollBarAdapter&) = delete;

  IdxOfficeScrollbar* ScrollBar() const { return FScrollBar; }
  IdxPlatformSpecificScrollBarAdapter& Adapter() const { return *FAdapter; }

  // The values are checked when the outermost bracket ends; CancelUpdate ends one without that.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void CancelUpdate();
  bool IsUpdateLocked() const { return FUpdateCount > 0; }

  double Factor() const { return FFactor; }
  void SetFactor(double AValue) { FFactor = AValue; }
  // A changed value is checked at once outside a bracket; a negative LargeChange raises the
  // argument-out-of-range error naming it and keeps the previous value.
  int64_t Minimum() const { return FMinimum; }
  void SetMinimum(int64_t AValue);
  int64_t Maximum() const { return FMaximum; }
  void SetMaximum(int64_t AValue);
  int64_t Value() const { return FValue; }
  void SetValue(int64_t AValue);
  int64_t LargeChange() const { return FLargeChange; }
  void SetLargeChange(int64_t AValue);
  int64_t SmallChange() const { return FSmallChange; }
  void SetSmallChange(int64_t AValue) { FSmallChange = AValue; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }

  // The vertical bar is written lazily: total heights change on every formatted page.
  virtual bool DeferredScrollBarUpdate() const = 0;
  virtual bool Synchronized() const = 0;
  virtual void SetSynchronized(bool AValue) = 0;
  virtual TdxScrollOrientation Orientation() const = 0;

  void ValidateValues();
  void ValidateValuesIfNotLocked();
  bool ShouldSynchronize() const { return DeferredScrollBarUpdate() && !Synchronized(); }
  void ApplyValuesToScrollBar();
  void ApplyValuesToScrollBarCore();
  void EnsureSynchronized();
  // Writes the values only when the adapter's relative position is not past the bar's (or a ratio
  // is not a number): while the document is still being formatted and grows, the thumb follows
  // the length, and it never jumps ahead of what the bar shows.
  bool SynchronizeScrollBarAvoidJump();
  void RefreshValuesFromScrollBar();
  void Activate();
  void Deactivate();
  void RaiseScroll(TdxScrollEventArgs& AArgs) { OnScroll.Invoke(FScrollBar, AArgs); }

  int32_t GetRawScrollBarValue();
  bool SetRawScrollBarValue(int32_t AValue);
  int32_t GetPageUpRawScrollBarValue();
  int32_t GetPageDownRawScrollBarValue();
  // The arguments of a scroll the code makes as if the user had: to the first or last position
  // or by a small step; other types raise the range error.
  TdxScrollEventArgs CreateEmulatedScrollEventArgs(TdxScrollEventType AEventType);

  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&> OnScroll;

 private:
  void OnScrollBarScroll(IdxOfficeScrollbar* ASender, TdxScrollEventArgs& AArgs);
  void SubscribeScrollBarEvents();
  void UnsubscribeScrollBarEvents();

  IdxOfficeScrollbar* FScrollBar;                                 // not owned
  std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> FAdapter;  // shared with the control
  int32_t FUpdateCount = 0;
  double FFactor = 1.0;
  int64_t FMinimum = 0;
  int64_t FMaximum = 100;
  int64_t FValue = 0;
  int64_t FLargeChange = 10;
  int64_t FSmallChange = 1;
  bool FEnabled = true;
  bool FSubscribed = false;
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&>::Token FScrollToken = 0;
};

class TdxVerticalScrollBarAdapter : public TdxScrollBarAdapter {
 public:
  using TdxScrollBarAdapter::TdxScrollBarAdapter;
  bool DeferredScrollBarUpdate() const override { return true; }
  bool Synchronized() const override { return FSynchronized; }
  void SetSynchronized(bool AValue) override { FSynchronized = AValue; }
  TdxScrollOrientation Orientation() const override { return TdxScrollOrientation::VerticalScroll; }

 private:
  bool FSynchronized = true;
};

class TdxHorizontalScrollBarAdapter : public TdxScrollBarAdapter {
 public:
  using TdxScrollBarAdapter::TdxScrollBarAdapter;
  bool DeferredScrollBarUpdate() const override { return false; }
  bool Synchronized() const override { return true; }
  void SetSynchronized(bool) override {}
  TdxScrollOrientation Orientation() const override { return TdxScrollOrientation::HorizontalScroll; }
};

// The screen's bars hold 16-bit values: a maximum of 32768 or more is scaled down by Factor.
class TdxScreenScrollBarAdapter : public IdxPlatformSpecificScrollBarAdapter {
 public:
  static constexpr int64_t MaxBarValue = 32767;

  void ApplyValuesToScrollBarCore(TdxScrollBarAdapter& AAdapter) override;
  void OnScroll(TdxScrollBarAdapter& AAdapter, IdxOfficeScrollbar* ASender,
                TdxScrollEventArgs& AArgs) override;
  int32_t GetRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const override;
  bool SetRawScrollBarValue(TdxScrollBarAdapter& AAdapter, int32_t AValue) override;
  int32_t CreateLastScrollEventArgs(const TdxScrollBarAdapter& AAdapter) const override;
  int32_t GetPageUpRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const override;
  int32_t GetPageDownRawScrollBarValue(const TdxScrollBarAdapter& AAdapter) const override;
};
