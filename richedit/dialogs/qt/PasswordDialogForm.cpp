/*
 * Asks for a password, or for a new one typed twice, and also supplies a plain one-line input box.
 * TdxQueryPasswordForm takes its settings from the query parameters and puts the answer back into
 * FParameters in OnOk. RegisterPasswordForms installs the handlers through which the rest of the
 * program reaches these dialogs, so it has to run before the first query. All forms are shown
 * through TdxRichEditDialogForms::Runner.
 */
#include "richedit/dialogs/qt/PasswordDialogForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/qt/DialogForms.h"

TdxQueryPasswordForm::TdxQueryPasswordForm(QWidget* AOwner, TdxPasswordQueryParameters& AParameters)
    : TdxRichEditCustomDialogForm(AOwner), FParameters(AParameters) {
  auto* root = new QVBoxLayout(this);
  FKeepCurrent = new QCheckBox(this);
  root->addWidget(FKeepCurrent);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  FPassword = new QLineEdit(this);
  FRepeat = new QLineEdit(this);
  for (QLineEdit* edit : {FPassword, FRepeat}) edit->setEchoMode(QLineEdit::Password);
  FPasswordLabel = CreateLabel(this, FPassword);
  FRepeatLabel = CreateLabel(this, FRepeat);
  grid->addWidget(FPasswordLabel, 0, 0);
  grid->addWidget(FPassword, 0, 1);
  grid->addWidget(FRepeatLabel, 1, 0);
  grid->addWidget(FRepeat, 1, 1);
  AddOkCancelButtons(root);
  Initialize(AParameters.Control, TdxRichEditDocumentUnit::Document);
}

void TdxQueryPasswordForm::ApplyLocalization() {
  // A caption given by the caller wins over the standard title.
  setWindowTitle(FParameters.Caption.empty() ? ResourceText(sdxQueryPasswordForm)
                                             : ToQString(FParameters.Caption));
  FPasswordLabel->setText(
      ResourceText(IsNewPassword() ? sdxQueryNewPasswordPassword : sdxQueryPasswordPassword));
  FRepeatLabel->setText(ResourceText(sdxQueryNewPasswordRepeatPassword));
  FKeepCurrent->setText(ResourceText(sdxQueryPasswordKeepCurrent));
}

void TdxQueryPasswordForm::InitializeForm() {
  FRepeatLabel->setVisible(IsNewPassword());
  FRepeat->setVisible(IsNewPassword());
  FKeepCurrent->setVisible(FParameters.CanKeepCurrent);
  // KeepCurrent counts only when keeping is allowed; otherwise the hidden box stays unchecked and
  // cannot disable the password fields.
  FKeepCurrent->setChecked(FParameters.CanKeepCurrent && FParameters.KeepCurrent);
  // Keeping the current password makes typing pointless, so both fields follow the box.
  const auto follow = [this] {
    const bool typing = !FKeepCurrent->isChecked();
    FPassword->setEnabled(typing);
    FRepeat->setEnabled(typing);
  };
  connect(FKeepCurrent, &QCheckBox::toggled, this, follow);
  // toggled is emitted only on a change, so the starting state has to be applied by hand.
  follow();
}

bool TdxQueryPasswordForm::OnOk() {
  FParameters.KeepCurrent = FParameters.CanKeepCurrent && FKeepCurrent->isChecked();
  // Password is left as it was here; the caller has to look at KeepCurrent first.
  if (FParameters.KeepCurrent) return true;
  const String password = FromQString(FPassword->text());
  // An existing password is taken as typed. Only a new one is compared with its repetition, and on
  // an error Password is not stored.
  if (IsNewPassword())
    if (const std::optional<String> error = ValidateNewPassword(password, FromQString(FRepeat->text()))) {
      ShowWarning(this, *error);
      FRepeat->setFocus();
      return false;
    }
  FParameters.Password = password;
  return true;
}

namespace {

class TdxRichEditDialogInputBox : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditDialogInputBox(QWidget* AOwner, const String& ACaption, const String& APrompt,
                            const String& AValue)
      : TdxRichEditCustomDialogForm(AOwner) {
    auto* root = new QVBoxLayout(this);
    FValue = new QLineEdit(this);
    FValue->setMinimumWidth(200);
    FPrompt = CreateLabel(this, FValue);
    root->addWidget(FPrompt);
    root->addWidget(FValue);
    AddOkCancelButtons(root);
    Initialize(nullptr, TdxRichEditDocumentUnit::Document);
    // The texts belong to the caller, so they are set here and ApplyLocalization is left empty;
    // otherwise it could overwrite them.
    setWindowTitle(ToQString(ACaption));
    FPrompt->setText(ToQString(APrompt));
    FValue->setText(ToQString(AValue));
  }
  QString Value() const { return FValue->text(); }

 protected:
  void ApplyLocalization() override {}

 private:
  QLabel* FPrompt;
  QLineEdit* FValue;
};

}  // namespace

bool RichEditInputQuery(QWidget* AOwner, const String& ACaption, const String& APrompt, String& AValue) {
  TdxRichEditDialogInputBox form(AOwner, ACaption, APrompt, AValue);
  // AValue changes only when the box is accepted, so a cancelled query keeps the caller's text.
  if (TdxRichEditDialogForms::Runner()(form) != QDialog::Accepted) return false;
  AValue = FromQString(form.Value());
  return true;
}

void RegisterPasswordForms() {
  PasswordQueryHandler() = [](TdxPasswordQueryParameters& AParameters) {
    // A control that is null or not a QWidget gives a null owner, and the dialog then opens
    // without a parent.
    TdxQueryPasswordForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters);
    return TdxRichEditDialogForms::Runner()(form) == QDialog::Accepted;
  };
  ProtectionMessageHandler() = [](IdxRichEditControl* AControl, const String& AText) {
    TdxRichEditCustomDialogForm::ShowWarning(dynamic_cast<QWidget*>(AControl), AText);
  };
}
