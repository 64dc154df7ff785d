#include "spreadsheet/ui/qt/ProtectDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/PasswordDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

using P = TdxSpreadSheetSheetPermission;

struct TPermissionText {
  P Permission;
  const platform::ResourceString* Text;
};

// The permissions in the order the dialog lists them.
const TPermissionText kPermissions[] = {
    {P::AllowSelectLockedCells, &sdxProtectSheetDialogAllowSelectLockedCells},
    {P::AllowSelectUnlockedCells, &sdxProtectSheetDialogAllowSelectUnlockedCells},
    {P::AllowFormatCells, &sdxProtectSheetDialogAllowFormatCells},
    {P::AllowResizeColumns, &sdxProtectSheetDialogAllowResizeColumns},
    {P::AllowResizeRows, &sdxProtectSheetDialogAllowResizeRows},
    {P::AllowEditContainers, &sdxProtectSheetDialogAllowEditContainers},
    {P::AllowEditHyperlinks, &sdxProtectSheetDialogAllowEditHyperlinks},
    {P::AllowInsertColumns, &sdxProtectSheetDialogAllowInsertColumns},
    {P::AllowInsertRows, &sdxProtectSheetDialogAllowInsertRows},
    {P::AllowDeleteColumns, &sdxProtectSheetDialogAllowDeleteColumns},
    {P::AllowDeleteRows, &sdxProtectSheetDialogAllowDeleteRows},
    {P::AllowSort, &sdxProtectSheetDialogAllowSort},
};

QLineEdit* NewPasswordEdit(QWidget* AParent) {
  auto* edit = new QLineEdit(AParent);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

QDialogButtonBox* NewButtons(QDialog* ADialog, const platform::ResourceString& AOK,
                             const platform::ResourceString& ACancel, QPushButton*& AOKButton) {
  auto* buttons = new QDialogButtonBox(ADialog);
  AOKButton = buttons->addButton(dxSpreadSheetDialogText(AOK), QDialogButtonBox::AcceptRole);
  buttons->addButton(dxSpreadSheetDialogText(ACancel), QDialogButtonBox::RejectRole);
  AOKButton->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, ADialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, ADialog, &QDialog::reject);
  return buttons;
}

// A password must be typed again before protection takes it; an empty one needs no confirmation.
bool PasswordConfirmed(QWidget* AOwner, const QLineEdit& AEdit) {
  const String password = dxSpreadSheetDialogFromQString(AEdit.text());
  return password.empty() || TdxSpreadSheetPasswordDialogForm::ExecuteConfirmation(AOwner, password);
}

TdxSpreadSheetProtectionInfoRef NewProtectionInfo(const QLineEdit& AEdit) {
  const String password = dxSpreadSheetDialogFromQString(AEdit.text());
  if (password.empty() || !dxSpreadSheetProtectionInfoClass()) return nullptr;
  return dxSpreadSheetProtectionInfoClass()(password);
}

}  // namespace

std::function<TdxSpreadSheetProtectionInfoRef(const String&)>& dxSpreadSheetProtectionInfoClass() {
  static std::function<TdxSpreadSheetProtectionInfoRef(const String&)> factory = [](const String& APassword) {
    return std::make_shared<TdxSpreadSheetStandardProtectionInfo>(APassword);
  };
  return factory;
}

TdxSpreadSheetProtectSheetDialogForm::TdxSpreadSheetProtectSheetDialogForm(QWidget* AOwner)
    : QDialog(AOwner) {
  setMinimumSize(280, 360);
  for (const TPermissionText& item : kPermissions) FPermissions.push_back(item.Permission);
  FProtected = new QCheckBox(this);
  FProtected->setChecked(true);
  FPassword = NewPasswordEdit(this);
  FPermissionsList = new QListWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FProtected);
  FPasswordLabel = new QLabel(this);
  FPasswordLabel->setBuddy(FPassword);
  layout->addWidget(FPasswordLabel);
  layout->addWidget(FPassword);
  FPermissionsLabel = new QLabel(this);
  FPermissionsLabel->setBuddy(FPermissionsList);
  layout->addWidget(FPermissionsLabel);
  layout->addWidget(FPermissionsList);
  layout->addWidget(NewButtons(this, sdxProtectSheetDialogButtonOK, sdxProtectSheetDialogButtonCancel, FOK));
  connect(FProtected, &QCheckBox::toggled, FOK, &QPushButton::setEnabled);
  connect(FPermissionsList, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) {
    if (FLoading) return;
    const int row = FPermissionsList->row(AItem);
    if (row < 0 || row >= static_cast<int>(FPermissions.size())) return;
    FOptions.SetPermission(FPermissions[static_cast<size_t>(row)], AItem->checkState() == Qt::Checked);
    // The options may change another permission together with this one: show what they hold.
    LoadItems();
  });
}

void TdxSpreadSheetProtectSheetDialogForm::Initialize(TdxSpreadSheetTableView& /*ASheet*/) {
  const bool passwords = static_cast<bool>(dxSpreadSheetProtectionInfoClass());
  FPassword->setVisible(passwords);
  FPasswordLabel->setVisible(passwords);
  FPermissionsList->clear();
  for (const TPermissionText& item : kPermissions) {
    auto* entry = new QListWidgetItem(dxSpreadSheetDialogText(*item.Text), FPermissionsList);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
  }
  setWindowTitle(dxSpreadSheetDialogText(sdxProtectSheetDialogCaption));
  FProtected->setText(dxSpreadSheetDialogText(sdxProtectSheetDialogProtect));
  FPasswordLabel->setText(dxSpreadSheetDialogText(sdxProtectSheetDialogPassword));
  FPermissionsLabel->setText(dxSpreadSheetDialogText(sdxProtectSheetDialogPermissions));
}

void TdxSpreadSheetProtectSheetDialogForm::Load(const TdxSpreadSheetSheetProtectionOptions& AOptions) {
  FOptions.Assign(AOptions);
  LoadItems();
}

void TdxSpreadSheetProtectSheetDialogForm::LoadItems() {
  FLoading = true;
  for (int i = 0; i < FPermissionsList->count() && i < static_cast<int>(FPermissions.size()); ++i)
    FPermissionsList->item(i)->setCheckState(
        FOptions.Permission(FPermissions[static_cast<size_t>(i)]) ? Qt::Checked : Qt::Unchecked);
  FLoading = false;
}

void TdxSpreadSheetProtectSheetDialogForm::accept() {
  if (PasswordConfirmed(this, *FPassword)) QDialog::accept();
}

void TdxSpreadSheetProtectSheetDialogForm::Save(TdxSpreadSheetSheetProtectionOptions& AOptions) {
  AOptions.BeginUpdate();
  AOptions.Assign(FOptions);
  AOptions.SetProtected(FProtected->isChecked());
  AOptions.SetProtectionInfo(NewProtectionInfo(*FPassword));
  AOptions.EndUpdate();
}

TdxSpreadSheetProtectWorkbookDialogForm::TdxSpreadSheetProtectWorkbookDialogForm(QWidget* AOwner)
    : QDialog(AOwner) {
  setWindowTitle(dxSpreadSheetDialogText(sdxProtectWorkbookDialogCaption));
  auto* header = new QLabel(dxSpreadSheetDialogText(sdxProtectWorkbookDialogProtectionOptions), this);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  FProtectStructure = new QCheckBox(dxSpreadSheetDialogText(sdxProtectWorkbookDialogProtectStructure), this);
  FProtectStructure->setChecked(true);
  FPassword = NewPasswordEdit(this);
  auto* passwordLabel = new QLabel(dxSpreadSheetDialogText(sdxProtectWorkbookDialogPassword), this);
  passwordLabel->setBuddy(FPassword);
  const bool passwords = static_cast<bool>(dxSpreadSheetProtectionInfoClass());
  passwordLabel->setVisible(passwords);
  FPassword->setVisible(passwords);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(line);
  layout->addWidget(FProtectStructure);
  layout->addWidget(passwordLabel);
  layout->addWidget(FPassword);
  layout->addWidget(
      NewButtons(this, sdxProtectWorkbookDialogButtonOK, sdxProtectWorkbookDialogButtonCancel, FOK));
  connect(FProtectStructure, &QCheckBox::toggled, FOK, &QPushButton::setEnabled);
}

void TdxSpreadSheetProtectWorkbookDialogForm::Load(const TdxSpreadSheetWorkbookProtectionOptions& AOptions) {
  FProtectStructure->setChecked(!(AOptions.Protected() && AOptions.AllowChangeStructure()));
  FOK->setEnabled(FProtectStructure->isChecked());
}

void TdxSpreadSheetProtectWorkbookDialogForm::accept() {
  if (PasswordConfirmed(this, *FPassword)) QDialog::accept();
}

void TdxSpreadSheetProtectWorkbookDialogForm::Save(TdxSpreadSheetWorkbookProtectionOptions& AOptions) {
  AOptions.BeginUpdate();
  AOptions.SetProtected(true);
  AOptions.SetAllowChangeStructure(!FProtectStructure->isChecked());
  AOptions.SetProtectionInfo(NewProtectionInfo(*FPassword));
  AOptions.EndUpdate();
}

void ShowProtectSheetDialog(TdxSpreadSheetTableView& ASheet, QWidget* AOwner) {
  TdxSpreadSheetProtectSheetDialogForm form(AOwner);
  form.Initialize(ASheet);
  form.Load(ASheet.OptionsProtection());
  if (form.exec() == QDialog::Accepted) form.Save(ASheet.OptionsProtection());
}

void ShowProtectWorkbookDialog(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AOwner) {
  TdxSpreadSheetProtectWorkbookDialogForm form(AOwner);
  form.Load(ASpreadSheet.OptionsProtection());
  if (form.exec() == QDialog::Accepted)
    dxSpreadSheetUpdate(ASpreadSheet, [&] { form.Save(ASpreadSheet.OptionsProtection()); });
}
