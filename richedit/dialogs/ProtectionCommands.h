#pragma once

#include <functional>
#include <optional>

#include "platform/core/String.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

// Passwords for document protection and encryption: what the password query asks, its check,
// and the Protect, Unprotect and Encrypt commands. Protection is an editing aid, not security:
// the document keeps only a salted hash of its password.

enum class TdxPasswordQueryKind : uint8_t { Existing = 0, NewProtection = 1, NewEncryption = 2 };

struct TdxPasswordQueryParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxPasswordQueryKind Kind = TdxPasswordQueryKind::Existing;
  String Caption;
  // Out: the typed password. No field is ever filled with a stored password.
  String Password;
  // In: the document has an encryption password the user may keep. Out: it is kept.
  bool CanKeepCurrent = false;
  bool KeepCurrent = false;
};

// What the three password queries' form-showing events carry; a handler that takes a query
// over puts the password in Password.
struct TdxDocumentProtectionSetPasswordFormControllerParameters : TdxPasswordQueryParameters {};
struct TdxDocumentProtectionGetPasswordFormControllerParameters : TdxPasswordQueryParameters {};
struct TdxDocumentEncryptQueryPasswordFormControllerParameters : TdxPasswordQueryParameters {};

// A new password must be typed the same twice; none when it was.
std::optional<String> ValidateNewPassword(const String& APassword, const String& ARepeat);

// How the password query is shown: the forms library installs its form, tests their doubles;
// true for OK.
std::function<bool(TdxPasswordQueryParameters&)>& PasswordQueryHandler();
// How a protection message reaches the user ("The password is incorrect!").
std::function<void(IdxRichEditControl*, const String&)>& ProtectionMessageHandler();

class TdxProtectDocumentCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// A protection without a password goes at once; else the password is asked for.
class TdxUnprotectDocumentCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// The password the document is saved encrypted with; empty saves it plain.
class TdxEncryptDocumentCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

void RegisterProtectionCommands();
