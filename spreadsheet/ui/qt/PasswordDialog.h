#pragma once

#include <QDialog>
#include <functional>

#include "platform/core/String.h"

class QLabel;
class QLineEdit;
class QPushButton;

enum class TdxPasswordDialogFormMode : uint8_t { pdmNew, pdmQuery, pdmConfirmation };

// Asks for a password: a new one typed twice (pdmNew), an existing one (pdmQuery), or one typed
// again to confirm it (pdmConfirmation). The texts have no Russian entries, as the table holds
// them.
class TdxSpreadSheetPasswordDialogForm : public QDialog {
 public:
  TdxSpreadSheetPasswordDialogForm(QWidget* AOwner, TdxPasswordDialogFormMode AMode);

  TdxPasswordDialogFormMode Mode() const { return FMode; }
  QLineEdit& edPassword() const { return *FPassword; }
  QLineEdit& edRepeatPassword() const { return *FRepeatPassword; }
  QLabel& liNotes() const { return *FNotes; }
  QPushButton& btnOK() const { return *FOK; }
  QPushButton& btnCancel() const { return *FCancel; }

  // Shows the form modally; on OK APassword becomes the text entered and the result is true,
  // otherwise APassword stays as it was.
  static bool Execute(QWidget* AOwner, String& APassword, TdxPasswordDialogFormMode AMode);
  // Asks for APassword again; a different text says "The passwords do not match." and fails.
  static bool ExecuteConfirmation(QWidget* AOwner, const String& APassword);

  void accept() override;

 private:
  TdxPasswordDialogFormMode FMode;
  QLineEdit* FPassword;
  QLineEdit* FRepeatPassword;
  QLabel* FNotes;
  QPushButton* FOK;
  QPushButton* FCancel;
};

// The password dialog the spreadsheet opens, replaceable so that callers can be driven without a
// user. The password is cleared before it runs.
std::function<bool(QWidget* AOwner, String& APassword, TdxPasswordDialogFormMode AMode)>&
dxSpreadSheetPasswordDialog();
bool ShowPasswordDialog(QWidget* AOwner, TdxPasswordDialogFormMode AMode, String& APassword);
