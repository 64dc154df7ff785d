/*
 * Holds five display settings, one visibility and four colours, and hands every change of them to
 * the base class. Each setter goes through SetValue with an action code of its own, so the action
 * tells which setting changed. Assign and DoReset call the same setters instead of writing the
 * fields, so copying and resetting take the same path as a single edit.
 */
#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"
#include "richedit/model/document/NotificationOptions.h"

enum class TdxRichEditRangePermissionVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

// How the document shows the ranges that users may edit under protection: the colours of their
// brackets and highlight, plain and while protection is enforced.
class TdxRangePermissionOptions : public TdxRichEditNotificationOptions {
 public:
  // The field initialisers and DoReset both read these constants, so a changed default reaches new
  // objects and reset ones alike.
  static constexpr TdxAlphaColor DefaultColor = 0xFF7F7F7Fu;
  static constexpr TdxAlphaColor DefaultBracketsColor = 0xFF7F7F7Fu;
  static constexpr TdxAlphaColor DefaultHighlightColor = 0xFFFFFED5u;
  static constexpr TdxAlphaColor DefaultHighlightBracketsColor = 0xFFA4A000u;

  TdxRichEditRangePermissionVisibility Visibility() const { return FVisibility; }
  void SetVisibility(TdxRichEditRangePermissionVisibility AValue) {
    SetValue(FVisibility, AValue, TdxRichEditOptionsAction::RangePermissionsVisibility);
  }
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) {
    SetValue(FColor, AValue, TdxRichEditOptionsAction::RangePermissionsColor);
  }
  TdxAlphaColor BracketsColor() const { return FBracketsColor; }
  void SetBracketsColor(TdxAlphaColor AValue) {
    SetValue(FBracketsColor, AValue, TdxRichEditOptionsAction::RangePermissionsBracketsColor);
  }
  TdxAlphaColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TdxAlphaColor AValue) {
    SetValue(FHighlightColor, AValue, TdxRichEditOptionsAction::RangePermissionsHighlightColor);
  }
  TdxAlphaColor HighlightBracketsColor() const { return FHighlightBracketsColor; }
  void SetHighlightBracketsColor(TdxAlphaColor AValue) {
    SetValue(FHighlightBracketsColor, AValue,
             TdxRichEditOptionsAction::RangePermissionsHighlightBracketsColor);
  }

  // A null source, or one of another options class, fails the cast: the five settings here then
  // keep their values and only the base part is passed on.
  void Assign(const TdxRichEditNotificationOptions* ASource) override {
    // The settings and the base part are copied inside one InUpdate call, so they belong to the
    // same update.
    InUpdate([&] {
      if (const auto* source = dynamic_cast<const TdxRangePermissionOptions*>(ASource)) {
        SetBracketsColor(source->BracketsColor());
        SetColor(source->Color());
        SetHighlightBracketsColor(source->HighlightBracketsColor());
        SetHighlightColor(source->HighlightColor());
        SetVisibility(source->Visibility());
      }
      TdxRichEditNotificationOptions::Assign(ASource);
    });
  }

  // The next colour of an eight-colour cycle that every document shares, so that owners seen
  // one after another get different highlights; the ninth call answers the first colour again.
  static TdxAlphaColor GetColor();

 protected:
  // Auto is written both here and in the initialiser of FVisibility, with no shared constant, so
  // the two must be changed together.
  void DoReset() override {
    SetVisibility(TdxRichEditRangePermissionVisibility::Auto);
    SetColor(DefaultColor);
    SetHighlightColor(DefaultHighlightColor);
    SetBracketsColor(DefaultBracketsColor);
    SetHighlightBracketsColor(DefaultHighlightBracketsColor);
  }

 private:
  TdxRichEditRangePermissionVisibility FVisibility = TdxRichEditRangePermissionVisibility::Auto;
  TdxAlphaColor FColor = DefaultColor;
  TdxAlphaColor FBracketsColor = DefaultBracketsColor;
  TdxAlphaColor FHighlightColor = DefaultHighlightColor;
  TdxAlphaColor FHighlightBracketsColor = DefaultHighlightBracketsColor;
};
