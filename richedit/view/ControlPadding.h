#pragma once

#include <cstdint>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"

// The room a view leaves between the control's edge and the text, in pixels, with a default that
// the view chooses. All reads the common value of the four sides, -1 when they differ; setting
// All to -1 restores the default. Every real change raises OnChanged once.
class TdxRichEditControlPadding {
 public:
  explicit TdxRichEditControlPadding(const TRect& ADefaultValue)
      : FDefaultValue(ADefaultValue), FValue(ADefaultValue) {}
  explicit TdxRichEditControlPadding(int32_t AAll)
      : TdxRichEditControlPadding(TRect{AAll, AAll, AAll, AAll}) {}

  const TRect& DefaultValue() const { return FDefaultValue; }
  const TRect& Value() const { return FValue; }
  void SetValue(const TRect& AValue);

  int32_t Left() const { return FValue.Left; }
  void SetLeft(int32_t AValue);
  int32_t Top() const { return FValue.Top; }
  void SetTop(int32_t AValue);
  int32_t Right() const { return FValue.Right; }
  void SetRight(int32_t AValue);
  int32_t Bottom() const { return FValue.Bottom; }
  void SetBottom(int32_t AValue);
  int32_t All() const;
  void SetAll(int32_t AValue);

  void Reset() { SetValue(FDefaultValue); }
  bool IsDefault() const { return FValue == FDefaultValue; }
  bool IsEqual(const TdxRichEditControlPadding& AOther) const { return FValue == AOther.FValue; }
  void Assign(const TdxRichEditControlPadding& ASource) { SetValue(ASource.FValue); }

  // What a stored form of the control keeps: each side that differs from its default, and All
  // when the four are equal and not the default.
  bool IsLeftStored() const { return FValue.Left != FDefaultValue.Left; }
  bool IsTopStored() const { return FValue.Top != FDefaultValue.Top; }
  bool IsRightStored() const { return FValue.Right != FDefaultValue.Right; }
  bool IsBottomStored() const { return FValue.Bottom != FDefaultValue.Bottom; }
  bool IsAllStored() const { return All() != -1 && !IsDefault(); }

  platform::MulticastEvent<TdxRichEditControlPadding*> OnChanged;

 private:
  TRect FDefaultValue;
  TRect FValue;
};

// The paddings the views start with (left, top, right, bottom): both leave room for the selection
// margin at the left; the draft view's text runs to the right edge.
TRect SimpleViewDefaultPadding();
TRect DraftViewDefaultPadding();

// The left padding of a view whose text starts at the left edge, made room for the horizontal
// ruler's indent markers, which hang over the text's start: a third of the ruler's size
// (AHorizontalRulerSize, pixels, 0 while the ruler is hidden) beside a vertical ruler, which
// already leaves some room, else four thirds.
TRect PaddingWithRulerRoom(const TRect& APadding, int32_t AHorizontalRulerSize, bool AVerticalRulerVisible);
// APadding at a scale of the screen's resolution (1 at 96 dpi).
TRect ScaledPadding(const TRect& APadding, float AScaleFactor);
