/*
 * Runs the commands that protect, unprotect and encrypt a document, and holds the hooks through
 * which they reach the user. Each command fills a parameter struct and passes it to AskPassword,
 * which goes through the matching form-showing event and the installed password form; on OK the
 * typed password goes to the document model or its encryption settings and is then wiped. The form
 * and the message display are process-wide function slots that start empty, so they must be
 * installed before a command can ask or report anything.
 */
#include "richedit/dialogs/ProtectionCommands.h"

#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

// Compares the two entries with ==, so two empty ones match and pass. The commands below do not
// repeat this check; it has to happen before the query returns true.
std::optional<String> ValidateNewPassword(const String& APassword, const String& ARepeat) {
  if (APassword == ARepeat) return std::nullopt;
  return platform::GetResourceString(sdxQueryNewPasswordInvalidPasswordConfirmation);
}

// Returns the slot itself, so a caller installs a form by assigning to the result. Until then the
// function is empty, and calling it untested would throw std::bad_function_call.
std::function<bool(TdxPasswordQueryParameters&)>& PasswordQueryHandler() {
  static std::function<bool(TdxPasswordQueryParameters&)> handler;
  return handler;
}

std::function<void(IdxRichEditControl*, const String&)>& ProtectionMessageHandler() {
  static std::function<void(IdxRichEditControl*, const String&)> handler;
  return handler;
}

namespace {

// The password query of AKind after its form-showing event; true for OK.
template <typename TParameters>
bool AskPassword(IdxRichEditControl* AControl,
                 TdxFormShowingEvent<TParameters> TdxRichEditFormShowingEvents::*AEvent,
                 TParameters& AParameters) {
  // Set here for each query, so the commands fill in just the kind, the caption and the keep
  // options.
  AParameters.Control = AControl;
  // With no form installed the lambda yields false, which the commands treat like Cancel: they
  // return without touching the document.
  const auto& show = PasswordQueryHandler();
  return ShowDialogForm(AControl, AEvent, AParameters,
                        [&show](TdxPasswordQueryParameters& AShown) { return show && show(AShown); });
}

}  // namespace

// Protect

void TdxProtectDocumentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxDocumentModel* model = GetDocumentModel();
  // Differs from the Unprotect command's test just in the protection state, so at most one of the
  // two is enabled for a document.
  AState.SetEnabled(model != nullptr && !model->IsDocumentProtectionEnabled() && !GetControl()->ReadOnly());
  AState.SetVisible(true);
}

void TdxProtectDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxDocumentProtectionSetPasswordFormControllerParameters parameters;
  parameters.Kind = TdxPasswordQueryKind::NewProtection;
  parameters.Caption = platform::GetResourceString(sdxDocumentProtectionQueryNewPasswordForm);
  if (!AskPassword(GetControl(),
                   &TdxRichEditFormShowingEvents::OnDocumentProtectionQuerySetPasswordFormShowing,
                   parameters))
    return;
  // ExecuteCore does not test the model for null; it relies on the command running only while
  // UpdateUIStateCore enables it.
  GetDocumentModel()->EnforceDocumentProtection(parameters.Password);
  TdxDocumentEncryptionProperties::Wipe(parameters.Password);
}

// Unprotect

void TdxUnprotectDocumentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxDocumentModel* model = GetDocumentModel();
  AState.SetEnabled(model != nullptr && model->IsDocumentProtectionEnabled() && !GetControl()->ReadOnly());
  AState.SetVisible(true);
}

void TdxUnprotectDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  // Tries the empty password first. If the document accepts it, protection is lifted with no
  // dialog and no form-showing event.
  if (model->CheckDocumentProtectionPassword(String())) {
    model->RemoveDocumentProtection(String());
    return;
  }
  TdxDocumentProtectionGetPasswordFormControllerParameters parameters;
  parameters.Kind = TdxPasswordQueryKind::Existing;
  parameters.Caption = platform::GetResourceString(sdxDocumentProtectionQueryPasswordForm);
  if (!AskPassword(GetControl(),
                   &TdxRichEditFormShowingEvents::OnDocumentProtectionQueryGetPasswordFormShowing,
                   parameters))
    return;
  // The result is kept in a local so that the password can be wiped before the message appears. A
  // wrong password leaves the protection on and ends the command; the user has to start it again
  // for another try.
  const bool removed = model->RemoveDocumentProtection(parameters.Password);
  TdxDocumentEncryptionProperties::Wipe(parameters.Password);
  if (!removed && ProtectionMessageHandler())
    ProtectionMessageHandler()(
        GetControl(), platform::GetResourceString(sdxRichEditExceptionDocumentProtectionInvalidPassword));
}

// Encrypt

void TdxEncryptDocumentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Unlike the other two commands, this one looks at neither the protection state nor ReadOnly.
  AState.SetEnabled(GetDocumentModel() != nullptr);
  AState.SetVisible(true);
}

void TdxEncryptDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  TdxDocumentEncryptionProperties& encryption = TdxDocumentFormatSettings::Of(*model).EncryptionProperties();
  TdxDocumentEncryptQueryPasswordFormControllerParameters parameters;
  parameters.Kind = TdxPasswordQueryKind::NewEncryption;
  parameters.Caption = platform::GetResourceString(sdxDocumentEncryptionQueryNewPasswordForm);
  // The current password is offered to keep, never shown in a field.
  parameters.CanKeepCurrent = encryption.IsEncrypted();
  // Keeping is preselected when there is a password to keep, so OK without further input changes
  // nothing.
  parameters.KeepCurrent = parameters.CanKeepCurrent;
  if (!AskPassword(GetControl(), &TdxRichEditFormShowingEvents::OnDocumentEncryptQueryNewPasswordFormShowing,
                   parameters))
    return;
  // Both flags are needed: on an unencrypted document CanKeepCurrent is false, so the typed
  // password is set whatever KeepCurrent says. When the current password is kept, the document is
  // not marked as modified either.
  if (!(parameters.CanKeepCurrent && parameters.KeepCurrent)) {
    encryption.SetPassword(parameters.Password);
    model->SetModified(true);
  }
  TdxDocumentEncryptionProperties::Wipe(parameters.Password);
}

const TdxCommandClass& TdxProtectDocumentCommand::ClassInfo() {
  // Built on the first call and shared from then on; the registry is handed this same object.
  static const TdxCommandClass info = MakeCommandClass<TdxProtectDocumentCommand>(
      TdxRichEditCommandId::ProtectDocument, &sdxRichEditCommandProtectDocumentMenuCaption,
      &sdxRichEditCommandProtectDocumentDescription, u"Rich Edit\\\\ProtectDocument.png");
  return info;
}

const TdxCommandClass& TdxUnprotectDocumentCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxUnprotectDocumentCommand>(
      TdxRichEditCommandId::UnprotectDocument, &sdxRichEditCommandUnprotectDocumentMenuCaption,
      &sdxRichEditCommandUnprotectDocumentDescription, u"Rich Edit\\\\UnprotectDocument.png");
  return info;
}

const TdxCommandClass& TdxEncryptDocumentCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxEncryptDocumentCommand>(
      TdxRichEditCommandId::EncryptDocument, &sdxRichEditCommandEncryptDocumentMenuCaption,
      &sdxRichEditCommandEncryptDocumentDescription, u"SpreadSheet\\\\Encrypt.png");
  return info;
}

// Can be called repeatedly. The three classes are registered together, so finding the Protect
// command in the table is enough to tell that an earlier call has run.
void RegisterProtectionCommands() {
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ProtectDocument) return;
  for (const TdxCommandClass* commandClass :
       {&TdxProtectDocumentCommand::ClassInfo(), &TdxUnprotectDocumentCommand::ClassInfo(),
        &TdxEncryptDocumentCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Control, *commandClass);
}
