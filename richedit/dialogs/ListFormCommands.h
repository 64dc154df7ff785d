#pragma once

#include <functional>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/dialogs/NumberingListFormController.h"

// Shows the bullets and numbering dialog on the selected paragraphs; the dialog applies its result
// itself, so the command does nothing with the answer.
class TdxShowNumberingListFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }
  // The selected paragraphs of the active piece table in document order.
  TdxParagraphList SelectedParagraphs() const;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// How the list dialog is shown: the forms library installs its form here; without one the
// command does nothing. Tests install a double.
std::function<void(TdxNumberingListFormControllerParameters&)>& NumberingListFormHandler();

// Puts the list dialog's command in the control's command table; repeated calls change nothing.
void RegisterNumberingListDialogCommands();
