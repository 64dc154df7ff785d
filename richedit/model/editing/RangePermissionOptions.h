#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"

enum class TdxRichEditRangePermissionVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

// How the document shows the ranges that users may edit under protection: the colours of their
// brackets and highlight, plain and while protection is enforced.
class TdxRangePermissionOptions {
 public:
  static constexpr TdxAlphaColor DefaultColor = 0xFF7F7F7Fu;
  static constexpr TdxAlphaColor DefaultBracketsColor = 0xFF7F7F7Fu;
  static constexpr TdxAlphaColor DefaultHighlightColor = 0xFFFFFED5u;
  static constexpr TdxAlphaColor DefaultHighlightBracketsColor = 0xFFA4A000u;

  TdxRichEditRangePermissionVisibility Visibility() const { return FVisibility; }
  void SetVisibility(TdxRichEditRangePermissionVisibility AValue) { FVisibility = AValue; }
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }
  TdxAlphaColor BracketsColor() const { return FBracketsColor; }
  void SetBracketsColor(TdxAlphaColor AValue) { FBracketsColor = AValue; }
  TdxAlphaColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TdxAlphaColor AValue) { FHighlightColor = AValue; }
  TdxAlphaColor HighlightBracketsColor() const { return FHighlightBracketsColor; }
  void SetHighlightBracketsColor(TdxAlphaColor AValue) { FHighlightBracketsColor = AValue; }
  void Reset() { *this = TdxRangePermissionOptions(); }

  // The next colour of an eight-colour cycle that every document shares, so that owners seen
  // one after another get different highlights; the ninth call answers the first colour again.
  static TdxAlphaColor GetColor();

 private:
  TdxRichEditRangePermissionVisibility FVisibility = TdxRichEditRangePermissionVisibility::Auto;
  TdxAlphaColor FColor = DefaultColor;
  TdxAlphaColor FBracketsColor = DefaultBracketsColor;
  TdxAlphaColor FHighlightColor = DefaultHighlightColor;
  TdxAlphaColor FHighlightBracketsColor = DefaultHighlightBracketsColor;
};
