/*
 * Puts a QScrollBar behind a model whose maximum is the end of the range rather than the last
 * thumb position. Two sets of values carry the state: FValues is what was last written to the bar,
 * FData what the setters gather between BeginUpdate and the EndUpdate that matches it. WriteToBar
 * maps either set to Qt's range. The other way, the bar's actions and its release reach
 * RaiseScroll, which asks the handlers and writes their answer back with the bar's signals
 * blocked.
 */
#include "richedit/view/qt/OfficeScrollbar.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"

TdxOfficeScrollbar::TdxOfficeScrollbar(QScrollBar* ABar) : FBar(ABar) {
  if (!FBar) throw platform::ArgumentException(u"A scroll bar adapter needs a bar");
  // The bar starts showing our defaults, so that what it shows and what we report agree.
  WriteToBar(FValues);
  FActionConnection = QObject::connect(FBar, &QAbstractSlider::actionTriggered,
                                       [this](int AAction) { OnActionTriggered(AAction); });
  // A thumb drag ends with its final position, then the end of the scroll.
  FReleaseConnection = QObject::connect(FBar, &QAbstractSlider::sliderReleased, [this]() {
    RaiseScroll(TdxScrollEventType::ThumbPosition);
    RaiseScroll(TdxScrollEventType::EndScroll);
  });
}

TdxOfficeScrollbar::~TdxOfficeScrollbar() {
  // Both lambdas hold this object's address and the bar lives on after it, so connections left in
  // place would call into freed memory.
  QObject::disconnect(FActionConnection);
  QObject::disconnect(FReleaseConnection);
}

TdxScrollEventType TdxOfficeScrollbar::ScrollEventTypeOfAction(int AAction) {
  switch (AAction) {
    case QAbstractSlider::SliderSingleStepAdd:
      return TdxScrollEventType::SmallIncrement;
    case QAbstractSlider::SliderSingleStepSub:
      return TdxScrollEventType::SmallDecrement;
    case QAbstractSlider::SliderPageStepAdd:
      return TdxScrollEventType::LargeIncrement;
    case QAbstractSlider::SliderPageStepSub:
      return TdxScrollEventType::LargeDecrement;
    case QAbstractSlider::SliderToMinimum:
      return TdxScrollEventType::First;
    case QAbstractSlider::SliderToMaximum:
      return TdxScrollEventType::Last;
    case QAbstractSlider::SliderMove:
      return TdxScrollEventType::ThumbTrack;
    default:
      return TdxScrollEventType::EndScroll;
  }
}

TdxScrollOrientation TdxOfficeScrollbar::Orientation() const {
  return FBar->orientation() == Qt::Vertical ? TdxScrollOrientation::VerticalScroll
                                             : TdxScrollOrientation::HorizontalScroll;
}

void TdxOfficeScrollbar::SetEnabled(bool AValue) {
  if (FLockCount > 0) {
    FData.Enabled = AValue;
    return;
  }
  FValues.Enabled = AValue;
  FBar->setEnabled(AValue);
}

void TdxOfficeScrollbar::SetMin(int32_t AValue) {
  if (FLockCount > 0) {
    FData.Min = AValue;
    return;
  }
  FValues.Min = AValue;
  WriteToBar(FValues);
}

void TdxOfficeScrollbar::SetMax(int32_t AValue) {
  if (FLockCount > 0) {
    FData.Max = AValue;
    return;
  }
  FValues.Max = AValue;
  WriteToBar(FValues);
}

void TdxOfficeScrollbar::SetLargeChange(int32_t AValue) {
  if (FLockCount > 0) {
    FData.LargeChange = AValue;
    return;
  }
  FValues.LargeChange = AValue;
  WriteToBar(FValues);
}

void TdxOfficeScrollbar::SetSmallChange(int32_t AValue) {
  if (FLockCount > 0) {
    FData.SmallChange = AValue;
    return;
  }
  FValues.SmallChange = AValue;
  FBar->setSingleStep(std::max(1, AValue));
}

int32_t TdxOfficeScrollbar::Position() const {
  if (FLockCount > 0) return FData.Position;
  // Read from the bar itself: it clamps what is written to its range, so the position last asked
  // for may differ.
  return FBar->value();
}

void TdxOfficeScrollbar::SetPosition(int32_t AValue) {
  if (FLockCount > 0) {
    FData.Position = AValue;
    return;
  }
  // Written by the code, not the user: no scroll is raised, else the views' handlers, which
  // set the position themselves, would be asked again about their own answer.
  FValues.Position = AValue;
  QSignalBlocker block(FBar);
  FBar->setValue(AValue);
}

void TdxOfficeScrollbar::BeginUpdate() {
  // Only the outermost lock takes a snapshot; a nested one keeps what has been collected. The
  // position comes from the bar, which may have moved since FValues was written.
  if (FLockCount++ == 0) {
    FData = FValues;
    FData.Position = FBar->value();
  }
}

void TdxOfficeScrollbar::EndUpdate() {
  // A call without a BeginUpdate is ignored, and a nested one only lowers the count.
  if (FLockCount <= 0 || --FLockCount > 0) return;
  const TdxData& d = FData;
  const bool changed = d.Enabled != FValues.Enabled || d.LargeChange != FValues.LargeChange ||
                       d.Max != FValues.Max || d.Min != FValues.Min || d.SmallChange != FValues.SmallChange ||
                       d.Position != FBar->value();
  if (!changed) return;
  FValues = d;
  FBar->setUpdatesEnabled(false);
  WriteToBar(FValues);
  FBar->setSingleStep(std::max(1, FValues.SmallChange));
  FBar->setEnabled(FValues.Enabled);
  FBar->setUpdatesEnabled(true);
  FBar->update();
}

void TdxOfficeScrollbar::WriteToBar(const TdxData& AData) {
  // The page shown is never larger than the range; the last thumb position is Max - page + 1.
  const int64_t range = static_cast<int64_t>(AData.Max) - AData.Min;
  // With the defaults, 0 to 100 and a page of 10, lastTop is 91 and Qt's range runs from 0 to 91.
  // A Max below Min gives a page of 0. The sums are done in 64 bits since Max - Min can pass the
  // 32-bit range.
  const int32_t page =
      static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(AData.LargeChange, range), 0, INT32_MAX));
  const int64_t lastTop = std::max<int64_t>(AData.Min, static_cast<int64_t>(AData.Max) - page + 1);
  QSignalBlocker block(FBar);
  FBar->setPageStep(std::max(1, page));
  // The range goes in before the value, as setValue clamps to the range in force at that moment.
  FBar->setRange(AData.Min, platform::SaturateToInt32(lastTop));
  FBar->setValue(AData.Position);
}

void TdxOfficeScrollbar::RaiseScroll(TdxScrollEventType AType) {
  // A handler that sets off another action of the bar is not called again from within itself;
  // without handlers Qt moves the thumb alone.
  if (FInScroll || FScroll.Empty()) return;
  FInScroll = true;
  // While an action is reported the bar's value is still the old one and sliderPosition already
  // the new one.
  const int32_t oldValue = FBar->value();
  TdxScrollEventArgs args(AType, Orientation(), FBar->sliderPosition(), oldValue);
  try {
    FScroll.Invoke(this, args);
  } catch (...) {
    FInScroll = false;
    throw;
  }
  FInScroll = false;
  // The handlers' answer is where the thumb stays.
  FValues.Position = args.NewValue();
  QSignalBlocker block(FBar);
  FBar->setSliderPosition(args.NewValue());
  FBar->setValue(args.NewValue());
}

void TdxOfficeScrollbar::OnActionTriggered(int AAction) {
  if (AAction == QAbstractSlider::SliderNoAction) return;
  RaiseScroll(ScrollEventTypeOfAction(AAction));
}
