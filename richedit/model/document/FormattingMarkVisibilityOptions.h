#pragma once

#include <cstdint>

#include "richedit/model/document/NotificationOptions.h"

// Whether one kind of formatting mark shows while the marks as a whole are hidden: Auto and
// Hidden keep it hidden, Visible shows it.
enum class TdxRichEditFormattingMarkVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

// Which formatting marks the document shows; the model itself depends on whether hidden text is
// shown.
class TdxSimpleFormattingMarkVisibilityOptions : public TdxRichEditNotificationOptions {
 public:
  TdxRichEditFormattingMarkVisibility ParagraphMark() const { return FParagraphMark; }
  void SetParagraphMark(TdxRichEditFormattingMarkVisibility AValue) {
    SetValue(FParagraphMark, AValue, TdxRichEditOptionsAction::ParagraphMark);
  }
  TdxRichEditFormattingMarkVisibility Space() const { return FSpace; }
  void SetSpace(TdxRichEditFormattingMarkVisibility AValue) {
    SetValue(FSpace, AValue, TdxRichEditOptionsAction::Space);
  }
  TdxRichEditFormattingMarkVisibility HiddenText() const { return FHiddenText; }
  void SetHiddenText(TdxRichEditFormattingMarkVisibility AValue) {
    SetValue(FHiddenText, AValue, TdxRichEditOptionsAction::HiddenText);
  }
  bool ShowHiddenText() const { return FShowHiddenText; }
  void SetShowHiddenText(bool AValue) {
    SetValue(FShowHiddenText, AValue, TdxRichEditOptionsAction::ShowHiddenText);
  }

 protected:
  void DoReset() override {
    SetParagraphMark(TdxRichEditFormattingMarkVisibility::Auto);
    SetSpace(TdxRichEditFormattingMarkVisibility::Auto);
    SetHiddenText(TdxRichEditFormattingMarkVisibility::Auto);
    SetShowHiddenText(false);
  }

 private:
  TdxRichEditFormattingMarkVisibility FParagraphMark = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility FSpace = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility FHiddenText = TdxRichEditFormattingMarkVisibility::Auto;
  bool FShowHiddenText = false;
};

// The marks of the full document, with tabs and separators besides.
class TdxFormattingMarkVisibilityOptions : public TdxSimpleFormattingMarkVisibilityOptions {
 public:
  TdxRichEditFormattingMarkVisibility TabCharacter() const { return FTabCharacter; }
  void SetTabCharacter(TdxRichEditFormattingMarkVisibility AValue) {
    SetValue(FTabCharacter, AValue, TdxRichEditOptionsAction::TabCharacter);
  }
  TdxRichEditFormattingMarkVisibility Separator() const { return FSeparator; }
  void SetSeparator(TdxRichEditFormattingMarkVisibility AValue) {
    SetValue(FSeparator, AValue, TdxRichEditOptionsAction::Separator);
  }

 protected:
  void DoReset() override {
    TdxSimpleFormattingMarkVisibilityOptions::DoReset();
    SetTabCharacter(TdxRichEditFormattingMarkVisibility::Auto);
    SetSeparator(TdxRichEditFormattingMarkVisibility::Auto);
  }

 private:
  TdxRichEditFormattingMarkVisibility FTabCharacter = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility FSeparator = TdxRichEditFormattingMarkVisibility::Auto;
};
