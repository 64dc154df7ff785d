#include "richedit/view/ControlPadding.h"

#include <algorithm>

#include "platform/core/Math.h"

void TdxRichEditControlPadding::SetValue(const TRect& AValue) {
  if (AValue == FValue) return;
  FValue = AValue;
  OnChanged.Invoke(this);
}

void TdxRichEditControlPadding::SetLeft(int32_t AValue) {
  if (AValue == FValue.Left) return;
  FValue.Left = AValue;
  OnChanged.Invoke(this);
}

void TdxRichEditControlPadding::SetTop(int32_t AValue) {
  if (AValue == FValue.Top) return;
  FValue.Top = AValue;
  OnChanged.Invoke(this);
}

void TdxRichEditControlPadding::SetRight(int32_t AValue) {
  if (AValue == FValue.Right) return;
  FValue.Right = AValue;
  OnChanged.Invoke(this);
}

void TdxRichEditControlPadding::SetBottom(int32_t AValue) {
  if (AValue == FValue.Bottom) return;
  FValue.Bottom = AValue;
  OnChanged.Invoke(this);
}

int32_t TdxRichEditControlPadding::All() const {
  const TRect& v = FValue;
  return v.Left == v.Top && v.Top == v.Right && v.Right == v.Bottom ? v.Left : -1;
}

void TdxRichEditControlPadding::SetAll(int32_t AValue) {
  if (AValue == All()) return;
  SetValue(AValue == -1 ? FDefaultValue : TRect{AValue, AValue, AValue, AValue});
}

TRect SimpleViewDefaultPadding() { return TRect{15, 4, 4, 0}; }

TRect DraftViewDefaultPadding() { return TRect{15, 4, 0, 0}; }

TRect PaddingWithRulerRoom(const TRect& APadding, int32_t AHorizontalRulerSize, bool AVerticalRulerVisible) {
  if (AHorizontalRulerSize <= 0) return APadding;
  TRect result = APadding;
  const int32_t h = AHorizontalRulerSize;
  result.Left =
      AVerticalRulerVisible ? std::max(h / 3, APadding.Left - h) : std::max(4 * h / 3, APadding.Left);
  return result;
}

TRect ScaledPadding(const TRect& APadding, float AScaleFactor) {
  if (AScaleFactor <= 0 || AScaleFactor == 1.0F) return APadding;
  const auto scale = [AScaleFactor](int32_t AValue) {
    return static_cast<int32_t>(platform::RoundHalfEven(static_cast<double>(AValue) * AScaleFactor));
  };
  return TRect{scale(APadding.Left), scale(APadding.Top), scale(APadding.Right), scale(APadding.Bottom)};
}
