#pragma once

#include <functional>

#include "richedit/dialogs/RangeEditingPermissionsFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QLabel;
class QListWidget;
class QPushButton;

// "Editing Permissions": groups and users in two check lists; OK and Apply write the checked
// ones over the selection (Apply keeps the dialog open); More users... adds addresses.
class TdxRangeEditingPermissionsForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRangeEditingPermissionsForm(QWidget* AOwner,
                                 TdxRangeEditingPermissionsFormControllerParameters& AParameters,
                                 TdxRichEditDocumentUnit AUnit);
  TdxRangeEditingPermissionsFormController* Controller() const {
    return static_cast<TdxRangeEditingPermissionsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QListWidget* UserList() const { return FUsers; }
  QListWidget* GroupList() const { return FGroups; }
  QPushButton* ApplyButton() const { return FApply; }
  QPushButton* MoreUsersButton() const { return FMoreUsers; }
  void ApplyClick();
  void MoreUsersClick();

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  void FillUsers();

  QLabel* FGroupsLabel;
  QListWidget* FGroups;
  QLabel* FUsersLabel;
  QListWidget* FUsers;
  QPushButton* FMoreUsers;
  QPushButton* FApply;
};

void RegisterRangeEditingPermissionsForm(std::function<TdxRichEditDocumentUnit()> AUnit);
