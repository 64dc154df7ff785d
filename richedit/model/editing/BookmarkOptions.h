#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"
#include "richedit/model/document/NotificationOptions.h"

enum class TdxRichEditBookmarkVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

// How the document shows bookmarks and treats their names.
class TdxBookmarkOptions : public TdxRichEditNotificationOptions {
 public:
  // Opaque grey (255, 127, 127, 127): the brackets of a bookmark unless the user picks another.
  static constexpr TdxAlphaColor DefaultBookmarkColor = 0xFF7F7F7Fu;

  TdxRichEditBookmarkVisibility Visibility() const { return FVisibility; }
  void SetVisibility(TdxRichEditBookmarkVisibility AValue) {
    SetValue(FVisibility, AValue, TdxRichEditOptionsAction::BookmarkVisibility);
  }
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { SetValue(FColor, AValue, TdxRichEditOptionsAction::BookmarkColor); }
  // Settings store the colour only when the user picked another.
  bool ShouldStoreColor() const { return FColor != DefaultBookmarkColor; }
  // When set, a new bookmark whose name is taken gets the first free "name_N".
  bool AllowNameResolution() const { return FAllowNameResolution; }
  void SetAllowNameResolution(bool AValue) {
    SetValue(FAllowNameResolution, AValue, TdxRichEditOptionsAction::AllowNameResolution);
  }

  void Assign(const TdxRichEditNotificationOptions* ASource) override {
    InUpdate([&] {
      if (const auto* source = dynamic_cast<const TdxBookmarkOptions*>(ASource)) {
        SetVisibility(source->Visibility());
        SetColor(source->Color());
        SetAllowNameResolution(source->AllowNameResolution());
      }
      TdxRichEditNotificationOptions::Assign(ASource);
    });
  }

 protected:
  void DoReset() override {
    SetVisibility(TdxRichEditBookmarkVisibility::Auto);
    SetColor(DefaultBookmarkColor);
    SetAllowNameResolution(false);
  }

 private:
  TdxRichEditBookmarkVisibility FVisibility = TdxRichEditBookmarkVisibility::Auto;
  TdxAlphaColor FColor = DefaultBookmarkColor;
  bool FAllowNameResolution = false;
};
