#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "spreadsheet/model/Protection.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TdxCustomSpreadSheet;
class TdxSpreadSheetTableView;

// Makes the verifier that protection keeps for a password; the password fields show only while
// one is set. The standard 16-bit verifier by default.
std::function<TdxSpreadSheetProtectionInfoRef(const String& APassword)>& dxSpreadSheetProtectionInfoClass();

// Switches a sheet's protection on, with the permissions the user leaves to everyone.
class TdxSpreadSheetProtectSheetDialogForm : public QDialog {
 public:
  explicit TdxSpreadSheetProtectSheetDialogForm(QWidget* AOwner);

  void Initialize(TdxSpreadSheetTableView& ASheet);
  void Load(const TdxSpreadSheetSheetProtectionOptions& AOptions);
  void Save(TdxSpreadSheetSheetProtectionOptions& AOptions);
  void accept() override;

  QCheckBox& cbProtected() const { return *FProtected; }
  QLineEdit& edPassword() const { return *FPassword; }
  QListWidget& clbPermissions() const { return *FPermissionsList; }
  QPushButton& btnOK() const { return *FOK; }

 private:
  void LoadItems();

  TdxSpreadSheetSheetProtectionOptions FOptions;
  std::vector<TdxSpreadSheetSheetPermission> FPermissions;
  QCheckBox* FProtected;
  QLineEdit* FPassword;
  QListWidget* FPermissionsList;
  QLabel* FPasswordLabel;
  QLabel* FPermissionsLabel;
  QPushButton* FOK;
  bool FLoading = false;
};

// Protects the workbook's structure.
class TdxSpreadSheetProtectWorkbookDialogForm : public QDialog {
 public:
  explicit TdxSpreadSheetProtectWorkbookDialogForm(QWidget* AOwner);

  void Load(const TdxSpreadSheetWorkbookProtectionOptions& AOptions);
  void Save(TdxSpreadSheetWorkbookProtectionOptions& AOptions);
  void accept() override;

  QCheckBox& cbProtectStructure() const { return *FProtectStructure; }
  QLineEdit& edPassword() const { return *FPassword; }
  QPushButton& btnOK() const { return *FOK; }

 private:
  QCheckBox* FProtectStructure;
  QLineEdit* FPassword;
  QPushButton* FOK;
};

// Show routines: the form is shown modally and its choice saved on OK. A new password is
// confirmed before it is set; a wrong password to unprotect raises the model's "The password you
// supplied is not correct." and leaves the protection as it was.
void ShowProtectSheetDialog(TdxSpreadSheetTableView& ASheet, QWidget* AOwner);
void ShowProtectWorkbookDialog(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AOwner);
