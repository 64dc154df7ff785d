#pragma once

#include <QMetaObject>
#include <cstdint>

#include "richedit/view/ScrollBarAdapter.h"

class QScrollBar;

// A QScrollBar behind the scroll-bar interface of the views. The interface counts like the
// window systems whose bars end at Max with a page of LargeChange, the thumb's top reaching
// Max - LargeChange + 1; Qt's maximum is that last thumb position, so values are mapped when
// written. Under a lock the values are collected and written once, without a repaint between.
// Scroll is raised for what the user does to the bar: handlers may move the thumb elsewhere;
// positions written by code raise nothing.
class TdxOfficeScrollbar : public IdxOfficeScrollbar {
 public:
  // ABar is not owned: the widget it sits in owns it, and must outlive this object.
  explicit TdxOfficeScrollbar(QScrollBar* ABar);
  ~TdxOfficeScrollbar() override;
  TdxOfficeScrollbar(const TdxOfficeScrollbar&) = delete;
  TdxOfficeScrollbar& operator=(const TdxOfficeScrollbar&) = delete;

  QScrollBar* Bar() const { return FBar; }
  bool Enabled() const override { return Current().Enabled; }
  void SetEnabled(bool AValue) override;
  int32_t Min() const override { return Current().Min; }
  void SetMin(int32_t AValue) override;
  int32_t Max() const override { return Current().Max; }
  void SetMax(int32_t AValue) override;
  int32_t LargeChange() const override { return Current().LargeChange; }
  void SetLargeChange(int32_t AValue) override;
  int32_t SmallChange() const override { return Current().SmallChange; }
  void SetSmallChange(int32_t AValue) override;
  int32_t Position() const override;
  void SetPosition(int32_t AValue) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  int32_t LockCount() const { return FLockCount; }
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&>& Scroll() override { return FScroll; }

  // What a user action of the bar is called in the views (a QAbstractSlider::SliderAction).
  static TdxScrollEventType ScrollEventTypeOfAction(int AAction);
  TdxScrollOrientation Orientation() const;

  struct TdxData {
    bool Enabled = true;
    int32_t LargeChange = 10;
    int32_t Max = 100;
    int32_t Min = 0;
    int32_t SmallChange = 1;
    int32_t Position = 0;
  };

 private:
  const TdxData& Current() const { return FLockCount > 0 ? FData : FValues; }
  void WriteToBar(const TdxData& AData);
  void RaiseScroll(TdxScrollEventType AType);
  void OnActionTriggered(int AAction);

  QScrollBar* FBar;
  TdxData FValues;  // what the bar shows
  TdxData FData;    // collected under a lock
  int32_t FLockCount = 0;
  bool FInScroll = false;
  QMetaObject::Connection FActionConnection;
  QMetaObject::Connection FReleaseConnection;
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&> FScroll;
};
