#pragma once

#include <cstdint>

#include "platform/core/Events.h"
#include "platform/core/Set.h"

// The option actions a change of the formatting-mark options reports. HiddenText is reported by
// the options of the editing control, which also decide how hidden text is marked.
enum class TdxFormattingMarkVisibilityChangeAction : uint8_t { ShowHiddenText = 0, HiddenText = 1 };
using TdxFormattingMarkVisibilityChangeActions = platform::Set<TdxFormattingMarkVisibilityChangeAction, 8>;

// Which formatting marks the document shows; the model itself depends on whether hidden text is
// shown.
class TdxSimpleFormattingMarkVisibilityOptions {
 public:
  virtual ~TdxSimpleFormattingMarkVisibilityOptions() = default;

  bool ShowHiddenText() const { return FShowHiddenText; }
  void SetShowHiddenText(bool AValue) {
    if (AValue == FShowHiddenText) return;
    FShowHiddenText = AValue;
    RaiseChanged(
        TdxFormattingMarkVisibilityChangeActions{TdxFormattingMarkVisibilityChangeAction::ShowHiddenText});
  }

  platform::MulticastEvent<const TdxFormattingMarkVisibilityChangeActions&> Changed;

 protected:
  void RaiseChanged(const TdxFormattingMarkVisibilityChangeActions& AActions) { Changed.Invoke(AActions); }

 private:
  bool FShowHiddenText = false;
};

// Whether one kind of formatting mark shows while the marks as a whole are hidden: Auto and
// Hidden keep it hidden, Visible shows it.
enum class TdxRichEditFormattingMarkVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

// The marks of the full document, each of which can be shown on its own.
class TdxFormattingMarkVisibilityOptions : public TdxSimpleFormattingMarkVisibilityOptions {
 public:
  TdxRichEditFormattingMarkVisibility ParagraphMark() const { return FParagraphMark; }
  void SetParagraphMark(TdxRichEditFormattingMarkVisibility AValue) { SetMark(FParagraphMark, AValue); }
  TdxRichEditFormattingMarkVisibility Separator() const { return FSeparator; }
  void SetSeparator(TdxRichEditFormattingMarkVisibility AValue) { SetMark(FSeparator, AValue); }
  TdxRichEditFormattingMarkVisibility Space() const { return FSpace; }
  void SetSpace(TdxRichEditFormattingMarkVisibility AValue) { SetMark(FSpace, AValue); }
  TdxRichEditFormattingMarkVisibility TabCharacter() const { return FTabCharacter; }
  void SetTabCharacter(TdxRichEditFormattingMarkVisibility AValue) { SetMark(FTabCharacter, AValue); }

 private:
  // A mark shown or hidden changes no layout, only what the next paint draws: the change is
  // reported without an action.
  void SetMark(TdxRichEditFormattingMarkVisibility& AField, TdxRichEditFormattingMarkVisibility AValue) {
    if (AField == AValue) return;
    AField = AValue;
    RaiseChanged(TdxFormattingMarkVisibilityChangeActions{});
  }

  TdxRichEditFormattingMarkVisibility FParagraphMark = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility FSeparator = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility FSpace = TdxRichEditFormattingMarkVisibility::Auto;
  TdxRichEditFormattingMarkVisibility FTabCharacter = TdxRichEditFormattingMarkVisibility::Auto;
};
