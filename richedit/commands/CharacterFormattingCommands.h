#pragma once

#include <memory>

#include "richedit/commands/SelectionBasedPropertyChangeCommand.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterFormatting.h"

class TdxInputPosition;
class TdxPredefinedFontSizeCollection;

// The character commands never touch runs themselves: each builds a run modifier for its value
// and hands it to the active piece table for every selection item. An empty item changes the
// caret's input formatting instead, so that what is typed next gets the new formatting.
class TdxChangeCharacterPropertiesCommandBase : public TdxSelectionBasedPropertyChangeCommandBase {
 public:
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  // A non-empty range is formatted (and the caret's input formatting re-read afterwards); an
  // empty one at a paragraph's end formats the paragraph mark too, keeping the input formatting
  // that the caret gets next.
  TdxDocumentModelChangeActions ApplyCharacterModifier(int32_t AStartLogPosition, int32_t AEndLogPosition,
                                                       TdxRunPropertyModifierBase& AModifier);
  virtual void ModifyCaretInputPosition(TdxRunPropertyModifierBase& AModifier) = 0;
  // None while the control has no view.
  TdxInputPosition* CaretInputPosition() const;
};

// A character command over one property type T.
template <typename T>
class TdxChangeCharacterFormattingCommandBase : public TdxChangeCharacterPropertiesCommandBase {
 public:
  using TdxChangeCharacterPropertiesCommandBase::TdxChangeCharacterPropertiesCommandBase;

  // The value the selection shows: true when every run of every item agrees with the first
  // item's first run (or, for the caret alone, the input formatting's value).
  bool GetCurrentPropertyValue(T& AValue);

 protected:
  virtual std::unique_ptr<TdxRunPropertyModifier<T>> CreateModifier(IdxCommandUIState& AState) = 0;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  void ModifyCaretInputPosition(TdxRunPropertyModifierBase& AModifier) override;
  bool ObtainRunsPropertyValue(int32_t AStart, int32_t ALength, T& AValue,
                               const TdxRunPropertyModifier<T>& AModifier) const;
};

// A button that is Checked while the whole selection has the command's value; pressing it then
// takes the value off.
template <typename T>
class TdxToggleChangeCharacterFormattingCommandBase : public TdxChangeCharacterFormattingCommandBase<T> {
 public:
  using TdxChangeCharacterFormattingCommandBase<T>::TdxChangeCharacterFormattingCommandBase;
  bool IsChecked();

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool IsCheckedValue(const T& AValue) const = 0;
};

class TdxToggleCharacterFormattingBoolPropertyCommand
    : public TdxToggleChangeCharacterFormattingCommandBase<bool> {
 public:
  using TdxToggleChangeCharacterFormattingCommandBase::TdxToggleChangeCharacterFormattingCommandBase;

 protected:
  bool IsCheckedValue(const bool& AValue) const override { return AValue; }
};

class TdxToggleFontBoldCommand : public TdxToggleCharacterFormattingBoolPropertyCommand {
  OFFICE_COMMAND_CLASS
  using TdxToggleCharacterFormattingBoolPropertyCommand::TdxToggleCharacterFormattingBoolPropertyCommand;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<bool>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxToggleFontItalicCommand : public TdxToggleCharacterFormattingBoolPropertyCommand {
  OFFICE_COMMAND_CLASS
  using TdxToggleCharacterFormattingBoolPropertyCommand::TdxToggleCharacterFormattingBoolPropertyCommand;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<bool>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxToggleFontUnderlineCommandBase
    : public TdxToggleChangeCharacterFormattingCommandBase<TdxRichEditUnderlineType> {
 public:
  using TdxToggleChangeCharacterFormattingCommandBase::TdxToggleChangeCharacterFormattingCommandBase;

 protected:
  virtual TdxRichEditUnderlineType GetUnderlineType() const = 0;
  std::unique_ptr<TdxRunPropertyModifier<TdxRichEditUnderlineType>> CreateModifier(
      IdxCommandUIState& AState) override;
  bool IsCheckedValue(const TdxRichEditUnderlineType& AValue) const override {
    return AValue == GetUnderlineType();
  }
};

class TdxToggleFontUnderlineCommand : public TdxToggleFontUnderlineCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleFontUnderlineCommandBase::TdxToggleFontUnderlineCommandBase;

 protected:
  TdxRichEditUnderlineType GetUnderlineType() const override { return TdxRichEditUnderlineType::Single; }
};

class TdxToggleFontDoubleUnderlineCommand : public TdxToggleFontUnderlineCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleFontUnderlineCommandBase::TdxToggleFontUnderlineCommandBase;

 protected:
  TdxRichEditUnderlineType GetUnderlineType() const override { return TdxRichEditUnderlineType::Double; }
};

class TdxToggleFontStrikeoutCommandBase
    : public TdxToggleChangeCharacterFormattingCommandBase<TdxRichEditStrikeoutType> {
 public:
  using TdxToggleChangeCharacterFormattingCommandBase::TdxToggleChangeCharacterFormattingCommandBase;

 protected:
  virtual TdxRichEditStrikeoutType GetStrikeoutType() const = 0;
  std::unique_ptr<TdxRunPropertyModifier<TdxRichEditStrikeoutType>> CreateModifier(
      IdxCommandUIState& AState) override;
  bool IsCheckedValue(const TdxRichEditStrikeoutType& AValue) const override {
    return AValue == GetStrikeoutType();
  }
};

class TdxToggleFontStrikeoutCommand : public TdxToggleFontStrikeoutCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleFontStrikeoutCommandBase::TdxToggleFontStrikeoutCommandBase;

 protected:
  TdxRichEditStrikeoutType GetStrikeoutType() const override { return TdxRichEditStrikeoutType::Single; }
};

class TdxToggleFontDoubleStrikeoutCommand : public TdxToggleFontStrikeoutCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleFontStrikeoutCommandBase::TdxToggleFontStrikeoutCommandBase;

 protected:
  TdxRichEditStrikeoutType GetStrikeoutType() const override { return TdxRichEditStrikeoutType::Double; }
};

class TdxToggleFontScriptCommandBase
    : public TdxToggleChangeCharacterFormattingCommandBase<TdxCharacterFormattingScript> {
 public:
  using TdxToggleChangeCharacterFormattingCommandBase::TdxToggleChangeCharacterFormattingCommandBase;

 protected:
  virtual TdxCharacterFormattingScript GetScript() const = 0;
  std::unique_ptr<TdxRunPropertyModifier<TdxCharacterFormattingScript>> CreateModifier(
      IdxCommandUIState& AState) override;
  bool IsCheckedValue(const TdxCharacterFormattingScript& AValue) const override {
    return AValue == GetScript();
  }
};

class TdxToggleFontSuperscriptCommand : public TdxToggleFontScriptCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleFontScriptCommandBase::TdxToggleFontScriptCommandBase;

 protected:
  TdxCharacterFormattingScript GetScript() const override {
    return TdxCharacterFormattingScript::Superscript;
  }
};

class TdxToggleFontSubscriptCommand : public TdxToggleFontScriptCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleFontScriptCommandBase::TdxToggleFontScriptCommandBase;

 protected:
  TdxCharacterFormattingScript GetScript() const override { return TdxCharacterFormattingScript::Subscript; }
};

// A command whose value comes from the caller through a value-based state (a combo box, a colour
// picker); a plain state is refused with the internal error before anything changes.
template <typename T>
class TdxChangeCharacterValueCommandBase : public TdxChangeCharacterFormattingCommandBase<T> {
 public:
  using TdxChangeCharacterFormattingCommandBase<T>::TdxChangeCharacterFormattingCommandBase;
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;

 protected:
  // A range that has the value already is left alone: setting it again would be an undo step
  // that changes nothing.
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  // The state's value, or the internal error.
  static T StateValue(IdxCommandUIState& AState);
};

class TdxChangeFontNameCommand : public TdxChangeCharacterValueCommandBase<String> {
  OFFICE_COMMAND_CLASS
  using TdxChangeCharacterValueCommandBase::TdxChangeCharacterValueCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  std::unique_ptr<TdxRunPropertyModifier<String>> CreateModifier(IdxCommandUIState& AState) override;
};

// The size in points; -1 is the mixed mark the size box shows, and executes as the smallest size.
class TdxChangeFontSizeCommand : public TdxChangeCharacterValueCommandBase<float> {
  OFFICE_COMMAND_CLASS
  using TdxChangeCharacterValueCommandBase::TdxChangeCharacterValueCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  std::unique_ptr<TdxRunPropertyModifier<float>> CreateModifier(IdxCommandUIState& AState) override;
};

// Colours show the first run's colour, mixed or not.
class TdxChangeFontColorCommandBase : public TdxChangeCharacterValueCommandBase<TdxAlphaColor> {
 public:
  using TdxChangeCharacterValueCommandBase::TdxChangeCharacterValueCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

class TdxChangeFontColorCommand : public TdxChangeFontColorCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeFontColorCommandBase::TdxChangeFontColorCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<TdxAlphaColor>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxChangeFontBackColorCommand : public TdxChangeFontColorCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeFontColorCommandBase::TdxChangeFontColorCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<TdxAlphaColor>> CreateModifier(IdxCommandUIState& AState) override;
};

// Made by the mouse handler when a mouse selection ends, only when IsChangeByMouse says so (it
// never does here); it shows the highlight command's state and changes nothing.
class TdxChangeFontBackColorByMouseCommand : public TdxRichEditCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxChangeFontBackColorByMouseCommand(IdxRichEditControl* AControl);
  static bool IsChangeByMouse() { return false; }
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  std::unique_ptr<TdxChangeFontBackColorCommand> FCommand;
};

// The four size steps; the state's value is not read.
class TdxFontSizeStepCommandBase : public TdxChangeCharacterFormattingCommandBase<int32_t> {
 public:
  using TdxChangeCharacterFormattingCommandBase::TdxChangeCharacterFormattingCommandBase;

 protected:
  // The control's sizes, or the default list when the control has none.
  const TdxPredefinedFontSizeCollection& PredefinedFontSizes() const;
};

class TdxIncreaseFontSizeCommand : public TdxFontSizeStepCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxFontSizeStepCommandBase::TdxFontSizeStepCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxDecreaseFontSizeCommand : public TdxFontSizeStepCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxFontSizeStepCommandBase::TdxFontSizeStepCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxIncrementFontSizeCommand : public TdxFontSizeStepCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxFontSizeStepCommandBase::TdxFontSizeStepCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxDecrementFontSizeCommand : public TdxFontSizeStepCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxFontSizeStepCommandBase::TdxFontSizeStepCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

// The case commands rewrite the shown text of the selected text runs; the input position keeps
// its formatting, so with the caret alone outside a word they change nothing.
class TdxChangeCaseCommandBase : public TdxChangeCharacterPropertiesCommandBase {
 public:
  using TdxChangeCharacterPropertiesCommandBase::TdxChangeCharacterPropertiesCommandBase;

 protected:
  virtual std::unique_ptr<TdxRunPropertyModifierBase> CreateModifier() = 0;
  // The text as the command writes it.
  virtual String ConvertText(const String& AText) const = 0;
  // Whether some text run of the range reads otherwise afterwards (or loses its all-caps look).
  bool ChangesRange(int32_t AStart, int32_t ALength) const;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  void ModifyCaretInputPosition(TdxRunPropertyModifierBase&) override {}
};

class TdxMakeTextUpperCaseCommand : public TdxChangeCaseCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeCaseCommandBase::TdxChangeCaseCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifierBase> CreateModifier() override;
  String ConvertText(const String& AText) const override;
};

class TdxMakeTextLowerCaseCommand : public TdxChangeCaseCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeCaseCommandBase::TdxChangeCaseCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifierBase> CreateModifier() override;
  String ConvertText(const String& AText) const override;
};

class TdxToggleTextCaseCommand : public TdxChangeCaseCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeCaseCommandBase::TdxChangeCaseCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifierBase> CreateModifier() override;
  String ConvertText(const String& AText) const override;
};

// The drop-down that holds the three case commands: enabled like them, does nothing itself.
class TdxChangeTextCasePlaceholderCommand : public TdxChangeCharacterPropertiesCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeCharacterPropertiesCommandBase::TdxChangeCharacterPropertiesCommandBase;
  void ForceExecute(IdxCommandUIState&) override {}

 protected:
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition&,
                                                        const TdxDocumentModelPosition&,
                                                        IdxCommandUIState&) override {
    return {};
  }
  void ModifyCaretInputPosition(TdxRunPropertyModifierBase&) override {}
};

// Clear Formatting (Ctrl+Space): the selection's text loses its direct character formatting and
// its character style, and shows as its paragraph's style has it; with a caret alone, what is
// typed next is plain. Paragraph formatting stays.
class TdxClearFormattingCommand : public TdxChangeCharacterFormattingCommandBase<bool> {
  OFFICE_COMMAND_CLASS
  using TdxChangeCharacterFormattingCommandBase::TdxChangeCharacterFormattingCommandBase;

 protected:
  std::unique_ptr<TdxRunPropertyModifier<bool>> CreateModifier(IdxCommandUIState& AState) override;
};

// Adds the character commands to the command table and their shortcuts to the main keyboard table.
void RegisterCharacterFormattingCommands();
