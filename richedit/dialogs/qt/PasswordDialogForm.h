#pragma once

#include "richedit/dialogs/ProtectionCommands.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QCheckBox;
class QLineEdit;

// "Enter password": the existing password, or a new one typed twice (OK refused while the two
// differ); for encryption the current password can be kept instead, never shown.
class TdxQueryPasswordForm : public TdxRichEditCustomDialogForm {
 public:
  TdxQueryPasswordForm(QWidget* AOwner, TdxPasswordQueryParameters& AParameters);
  QLineEdit* PasswordEdit() const { return FPassword; }
  QLineEdit* RepeatEdit() const { return FRepeat; }
  QCheckBox* KeepCurrentBox() const { return FKeepCurrent; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  bool OnOk() override;

 private:
  bool IsNewPassword() const { return FParameters.Kind != TdxPasswordQueryKind::Existing; }

  TdxPasswordQueryParameters& FParameters;
  QLabel* FPasswordLabel;
  QLineEdit* FPassword;
  QLabel* FRepeatLabel;
  QLineEdit* FRepeat;
  QCheckBox* FKeepCurrent;
};

// The input box: one line of text under a caption and a prompt; true for OK, AValue then
// holding the text.
bool RichEditInputQuery(QWidget* AOwner, const String& ACaption, const String& APrompt, String& AValue);

// Installs the password query and the protection messages.
void RegisterPasswordForms();
