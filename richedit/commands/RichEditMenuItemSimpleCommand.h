#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "richedit/view/Command.h"

class TdxCaretPosition;
class TdxDocumentCapabilitiesOptions;
class TdxInputPosition;
class TdxRichEditBehaviorOptions;
class TdxRichEditView;
class TdxSelection;

// The class values of a command class: its identifier, its texts (read in the active language at
// the moment of use), its image and, when the class can be made from a control alone, its factory.
template <typename TCommand>
TdxCommandClass MakeCommandClass(TdxRichEditCommandId AId, const platform::ResourceString* ACaption,
                                 const platform::ResourceString* ADescription, String AImageName = String()) {
  TdxCommandClass result;
  result.Id = AId;
  if (ACaption) result.GetMenuCaption = [ACaption] { return platform::GetResourceString(ACaption); };
  if (ADescription)
    result.GetDescription = [ADescription] { return platform::GetResourceString(ADescription); };
  result.ImageName = std::move(AImageName);
  if constexpr (std::is_constructible_v<TCommand, IdxRichEditControl*>)
    result.Create = [](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
      return std::make_unique<TCommand>(AControl);
    };
  return result;
}

// Declares the class values of a command class (ClassInfo, defined with MakeCommandClass) and
// answers them for its instances.
#define OFFICE_COMMAND_CLASS                 \
 public:                                     \
  static const TdxCommandClass& ClassInfo(); \
  const TdxCommandClass& CommandClass() const override { return ClassInfo(); }

// The base of nearly every editing command: ForceExecute brackets ExecuteCore with the begin and
// end notifications of the command's execution, the end on every way out.
class TdxRichEditMenuItemSimpleCommand : public TdxRichEditCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;

  void ForceExecute(IdxCommandUIState& AState) override;

  // True for a command the user started (menu, keyboard, mouse) while hidden text is not shown:
  // what the user inserts then must not be hidden itself.
  bool ShouldForceVisible() const;

 protected:
  virtual void ExecuteCore() = 0;
  // Nobody listens to the execution in this system; a descendant may.
  virtual void NotifyBeginCommandExecution(IdxCommandUIState&) {}
  virtual void NotifyEndCommandExecution(IdxCommandUIState&) {}

  // The parts of the control a command reaches, each looked up every time (none while the
  // control has no inner control or no view).
  TdxSelection* DocumentSelection() const;
  TdxRichEditView* ActiveView() const;
  TdxDocumentCapabilitiesOptions* DocumentCapabilities() const;
  TdxRichEditBehaviorOptions* BehaviorOptions() const;
  // The control's batch update; the repaint happens at the outermost end.
  void BeginControlUpdate() const;
  void EndControlUpdate() const;
  void EnsureCaretVisible() const;
  // Lays the visible area out now, so that the caret can be placed after an edit.
  void EnforceFormattingCompleteForVisibleArea() const;
  void ShowWarningMessage(const String& AText) const;

  // Enabled := editable and the capability allows (and the condition); Visible := not Hidden.
  void ApplyEditableCapabilityToUIState(IdxCommandUIState& AState, TdxDocumentCapability ACapability) const {
    ApplyCommandRestrictionOnEditableControl(AState, ACapability);
  }
  void ApplyEditableCapabilityToUIState(IdxCommandUIState& AState, TdxDocumentCapability ACapability,
                                        bool ACondition) const {
    ApplyCommandRestrictionAndCondition(AState, ACapability, ACondition);
  }
  bool IsEditable() const { return IsContentEditable(); }
};

// A command that works at the caret of the active view.
class TdxRichEditCaretBasedCommand : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

  // None while the control has no view.
  TdxCaretPosition* CaretPosition() const;

 protected:
  // A negative index changes nothing.
  virtual void SetPreferredPageIndex(int32_t APageIndex);
  // Brings the caret's layout position up to the details level; false when that fails (or there
  // is no caret).
  virtual bool UpdateCaretPosition(int32_t ADetailsLevel);
  // Lays the document out on this thread as far as the paragraph holding ALogPosition (both
  // passes), so that the caret finds its row; nothing inside a model update.
  void WaitForLayoutReaches(int32_t ALogPosition) const;
  // Formats until the page of index APageIndex is laid out (or the whole document is).
  void WaitForLayoutReachesPage(int32_t APageIndex) const;
  // The caret's input position (made when missing), or the one it has (none when it has none);
  // the caret's formatting for what is typed next.
  TdxInputPosition* GetInputPosition() const;
  TdxInputPosition* TryGetInputPosition() const;
};
