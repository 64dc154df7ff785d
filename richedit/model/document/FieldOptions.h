#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"
#include "richedit/model/document/NotificationOptions.h"

// Whether the layout paints a background behind every field.
enum class TdxFieldsHighlightMode : uint8_t { Auto = 0, Never = 1, Always = 2 };

// How the document shows its fields (whether their results are highlighted and in which colour)
// and when its fields are recalculated: DOCVARIABLE in the copy made for printing or export and
// when copied, every field of pasted content.
class TdxFieldOptions : public TdxRichEditNotificationOptions {
 public:
  static constexpr TdxAlphaColor DefaultHighlightColor = 0xFFC0C0C0u;

  TdxFieldsHighlightMode HighlightMode() const { return FHighlightMode; }
  void SetHighlightMode(TdxFieldsHighlightMode AValue) {
    SetValue(FHighlightMode, AValue, TdxRichEditOptionsAction::HighlightMode);
  }
  TdxAlphaColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TdxAlphaColor AValue) {
    SetValue(FHighlightColor, AValue, TdxRichEditOptionsAction::HighlightColor);
  }
  bool UseCurrentCultureDateTimeFormat() const { return FUseCurrentCultureDateTimeFormat; }
  void SetUseCurrentCultureDateTimeFormat(bool AValue) {
    SetValue(FUseCurrentCultureDateTimeFormat, AValue,
             TdxRichEditOptionsAction::UseCurrentCultureForDateTimeFormatting);
  }
  bool UpdateDocVariablesBeforePrint() const { return FUpdateDocVariablesBeforePrint; }
  void SetUpdateDocVariablesBeforePrint(bool AValue) {
    SetValue(FUpdateDocVariablesBeforePrint, AValue, TdxRichEditOptionsAction::UpdateDocVariablesBeforePrint);
  }
  bool UpdateDocVariablesBeforeCopy() const { return FUpdateDocVariablesBeforeCopy; }
  void SetUpdateDocVariablesBeforeCopy(bool AValue) {
    SetValue(FUpdateDocVariablesBeforeCopy, AValue, TdxRichEditOptionsAction::UpdateDocVariablesBeforeCopy);
  }
  bool UpdateFieldsOnPaste() const { return FUpdateFieldsOnPaste; }
  void SetUpdateFieldsOnPaste(bool AValue) {
    SetValue(FUpdateFieldsOnPaste, AValue, TdxRichEditOptionsAction::UpdateFieldsOnPaste);
  }
  bool ThrowExceptionOnInvalidFormatSwitch() const { return FThrowExceptionOnInvalidFormatSwitch; }
  void SetThrowExceptionOnInvalidFormatSwitch(bool AValue) {
    SetValue(FThrowExceptionOnInvalidFormatSwitch, AValue,
             TdxRichEditOptionsAction::ThrowExceptionOnInvalidFormatSwitch);
  }

  // What a clone or merged document shows as this one does: the highlight and the date and time
  // culture, copied silently. The update rules stay the target's own.
  void CopyFrom(const TdxFieldOptions& ASource) {
    FHighlightColor = ASource.FHighlightColor;
    FHighlightMode = ASource.FHighlightMode;
    FUseCurrentCultureDateTimeFormat = ASource.FUseCurrentCultureDateTimeFormat;
  }
  void Assign(const TdxRichEditNotificationOptions* ASource) override {
    if (const auto* source = dynamic_cast<const TdxFieldOptions*>(ASource)) CopyFrom(*source);
    TdxRichEditNotificationOptions::Assign(ASource);
  }

 protected:
  void DoReset() override {
    SetHighlightMode(TdxFieldsHighlightMode::Auto);
    SetHighlightColor(DefaultHighlightColor);
    SetUseCurrentCultureDateTimeFormat(false);
    SetUpdateDocVariablesBeforePrint(true);
    SetUpdateDocVariablesBeforeCopy(true);
    SetUpdateFieldsOnPaste(true);
    SetThrowExceptionOnInvalidFormatSwitch(true);
  }

 private:
  TdxFieldsHighlightMode FHighlightMode = TdxFieldsHighlightMode::Auto;
  TdxAlphaColor FHighlightColor = DefaultHighlightColor;
  bool FUseCurrentCultureDateTimeFormat = false;
  bool FUpdateDocVariablesBeforePrint = true;
  bool FUpdateDocVariablesBeforeCopy = true;
  bool FUpdateFieldsOnPaste = true;
  bool FThrowExceptionOnInvalidFormatSwitch = true;
};
