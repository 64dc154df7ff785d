#include "richedit/view/ControlPadding.h"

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
