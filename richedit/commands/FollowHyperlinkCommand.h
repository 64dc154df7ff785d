#pragma once

#include <functional>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/control/ControlCommandRegistry.h"

// Hands a web or mail address to the desktop's handler; the program installs it (a test its
// double). True when the handler took the address.
using TdxHyperlinkOpener = std::function<bool(const String& AAddress)>;
void SetHyperlinkOpener(TdxHyperlinkOpener AOpener);

// Whether an address is one the desktop may open without asking: http, https or mailto.
bool IsSafeHyperlinkAddress(const String& AAddress);

// Follows a hyperlink field: a web or mail address goes to the desktop's handler; any other
// address (a file, a program, an unknown scheme) is never opened, only shown to the user.
class TdxFollowHyperlinkCommand : public TdxRichEditMenuItemSimpleCommand, public IdxFieldCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  void SetField(const TdxField* AField) override { FField = AField; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  const TdxField* FField = nullptr;  // not owned
};
