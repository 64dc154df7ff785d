#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"

enum class TdxRichEditBookmarkVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

// How the document shows bookmarks and treats their names.
class TdxBookmarkOptions {
 public:
  // Opaque grey (255, 127, 127, 127): the brackets of a bookmark unless the user picks another.
  static constexpr TdxAlphaColor DefaultBookmarkColor = 0xFF7F7F7Fu;

  TdxRichEditBookmarkVisibility Visibility() const { return FVisibility; }
  void SetVisibility(TdxRichEditBookmarkVisibility AValue) { FVisibility = AValue; }
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }
  // When set, a new bookmark whose name is taken gets the first free "name_N".
  bool AllowNameResolution() const { return FAllowNameResolution; }
  void SetAllowNameResolution(bool AValue) { FAllowNameResolution = AValue; }
  void Reset() {
    FVisibility = TdxRichEditBookmarkVisibility::Auto;
    FColor = DefaultBookmarkColor;
    FAllowNameResolution = false;
  }

 private:
  TdxRichEditBookmarkVisibility FVisibility = TdxRichEditBookmarkVisibility::Auto;
  TdxAlphaColor FColor = DefaultBookmarkColor;
  bool FAllowNameResolution = false;
};
