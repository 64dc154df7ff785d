/*
 * Asks for a password in one modal form whose mode decides whether it takes an existing password,
 * a new one typed twice, or a confirmation of one already given. ShowPasswordDialog and
 * ExecuteConfirmation reach the form through the replaceable function from
 * dxSpreadSheetPasswordDialog, which is Execute by default. Each of them returns false on cancel,
 * and the entered text travels back through a String reference.
 */
#include "spreadsheet/ui/qt/PasswordDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

// A button inside the edit that shows the typed text while it is held down.
void AddRevealButton(QLineEdit& AEdit) {
  QAction* reveal = AEdit.addAction(AEdit.style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                    QLineEdit::TrailingPosition);
  // Being checkable, the action keeps its state between clicks: one click shows the text and the
  // next masks it again.
  reveal->setCheckable(true);
  QObject::connect(reveal, &QAction::toggled, &AEdit,
                   [&AEdit](bool AOn) { AEdit.setEchoMode(AOn ? QLineEdit::Normal : QLineEdit::Password); });
}

}  // namespace

// Creates the same widgets in every mode and then hides those the mode doesn't use, so accept can
// read the repeat field without a null check. pdmConfirmation also changes the title and the first
// label and shows the notes.
TdxSpreadSheetPasswordDialogForm::TdxSpreadSheetPasswordDialogForm(QWidget* AOwner,
                                                                   TdxPasswordDialogFormMode AMode)
    : QDialog(AOwner), FMode(AMode) {
  const bool confirm = AMode == TdxPasswordDialogFormMode::pdmConfirmation;
  setWindowTitle(
      dxSpreadSheetDialogText(confirm ? sdxPasswordDialogCaptionConfirm : sdxPasswordDialogCaption));
  FPassword = new QLineEdit(this);
  FPassword->setEchoMode(QLineEdit::Password);
  FRepeatPassword = new QLineEdit(this);
  FRepeatPassword->setEchoMode(QLineEdit::Password);
  FNotes = new QLabel(dxSpreadSheetDialogText(sdxPasswordDialogPasswordNotes), this);
  FNotes->setWordWrap(true);
  auto* form = new QFormLayout;
  auto* passwordLabel = new QLabel(
      dxSpreadSheetDialogText(confirm ? sdxPasswordDialogPasswordConfirmation : sdxPasswordDialogPassword));
  passwordLabel->setBuddy(FPassword);
  form->addRow(passwordLabel, FPassword);
  auto* repeatLabel = new QLabel(dxSpreadSheetDialogText(sdxPasswordDialogPasswordConfirmation));
  repeatLabel->setBuddy(FRepeatPassword);
  form->addRow(repeatLabel, FRepeatPassword);
  // The repeat field belongs to a new password only; the reveal button to the other modes.
  const bool isNew = AMode == TdxPasswordDialogFormMode::pdmNew;
  // Label and edit are hidden together, or the form would keep a caption with no field. This
  // hidden state is also what tells accept to skip the comparison.
  repeatLabel->setVisible(isNew);
  FRepeatPassword->setVisible(isNew);
  if (!isNew) AddRevealButton(*FPassword);
  FNotes->setVisible(confirm);
  auto* buttons = new QDialogButtonBox(this);
  FOK = buttons->addButton(dxSpreadSheetDialogText(sdxPasswordDialogButtonOK), QDialogButtonBox::AcceptRole);
  FCancel = buttons->addButton(dxSpreadSheetDialogText(sdxPasswordDialogButtonCancel),
                               QDialogButtonBox::RejectRole);
  FOK->setDefault(true);
  // QDialog::accept is virtual, so this connection runs the override below and its check of the
  // two fields.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(FNotes);
  layout->addWidget(buttons);
  FPassword->setFocus();
}

// Closes the dialog only if the repeat field is out of use or equals the password. With "abc" and
// "abd" it shows the warning and returns, leaving the dialog open with both texts in place.
void TdxSpreadSheetPasswordDialogForm::accept() {
  // isVisibleTo asks whether the field would show along with the dialog, so the answer holds even
  // while the dialog itself is not on screen.
  if (FRepeatPassword->isVisibleTo(this) && FRepeatPassword->text() != FPassword->text()) {
    dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogText(sdxPasswordDialogPasswordNotMatch),
                                   QMessageBox::Warning);
    return;
  }
  QDialog::accept();
}

// APassword goes in and out: a non-empty value fills the first field, OK overwrites it, and cancel
// leaves it as it was. In pdmNew the repeat field still starts empty, so a filled-in password has
// to be typed again there.
bool TdxSpreadSheetPasswordDialogForm::Execute(QWidget* AOwner, String& APassword,
                                               TdxPasswordDialogFormMode AMode) {
  TdxSpreadSheetPasswordDialogForm form(AOwner, AMode);
  if (!APassword.empty()) form.edPassword().setText(dxSpreadSheetDialogString(APassword));
  if (form.exec() != QDialog::Accepted) return false;
  APassword = dxSpreadSheetDialogFromQString(form.edPassword().text());
  return true;
}

// True only if the text entered equals APassword. Cancel returns false silently, while a mismatch
// shows a warning first; there is no second try here, so the caller decides whether to ask again.
bool TdxSpreadSheetPasswordDialogForm::ExecuteConfirmation(QWidget* AOwner, const String& APassword) {
  String entered;
  if (!dxSpreadSheetPasswordDialog()(AOwner, entered, TdxPasswordDialogFormMode::pdmConfirmation))
    return false;
  if (entered == APassword) return true;
  dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogText(sdxPasswordDialogPasswordNotMatch),
                                 QMessageBox::Warning);
  return false;
}

// The reference leads to one shared function object, so a replacement also serves
// ExecuteConfirmation, which passes pdmConfirmation and an empty string.
std::function<bool(QWidget*, String&, TdxPasswordDialogFormMode)>& dxSpreadSheetPasswordDialog() {
  static std::function<bool(QWidget*, String&, TdxPasswordDialogFormMode)> dialog =
      &TdxSpreadSheetPasswordDialogForm::Execute;
  return dialog;
}

// Clearing first means the field starts empty and no earlier password remains in APassword after a
// cancel. OK on an empty field also gives an empty string, so the result, not the text, tells the
// two apart.
bool ShowPasswordDialog(QWidget* AOwner, TdxPasswordDialogFormMode AMode, String& APassword) {
  APassword.clear();
  return dxSpreadSheetPasswordDialog()(AOwner, APassword, AMode);
}
