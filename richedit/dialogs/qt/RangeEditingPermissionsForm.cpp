/*
 * Shows the users and groups that may edit a range in two check lists and writes the ticked ones
 * back through the controller. Names travel from the controller into list items that show a
 * display text and carry the stored name, and on OK or Apply the stored names of the ticked items
 * go back. A handler installed at registration builds a fresh form for each request and passes it
 * to the shared dialog runner.
 */
#include "richedit/dialogs/qt/RangeEditingPermissionsForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/text/Case.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/PasswordDialogForm.h"

namespace {

// Each item shows its name as the interface says it and keeps the name the document stores: the
// group every reader of a protected document belongs to is "Everyone" in the file, in any language.
QString DisplayName(const String& AName) {
  if (platform::text::AnsiSameText(AName, u"Everyone"))
    return ResourceText(sdxRangeEditingPermissionsGroupEveryone);
  return ToQString(AName);
}

// Rebuilds the list from scratch, one item per entry of ANames in the given order. Names match
// without regard to case: "Bob" in ANames is ticked by "BOB" in AChecked. A checked name that is
// absent from ANames gets no item.
void FillCheckList(QListWidget* AList, const std::vector<String>& ANames,
                   const std::vector<String>& AChecked) {
  AList->clear();
  for (const String& name : ANames) {
    auto* item = new QListWidgetItem(DisplayName(name), AList);
    // The stored name travels beside the label, so CheckedNames returns "Everyone" even when the
    // label is translated.
    item->setData(Qt::UserRole, ToQString(name));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool checked = std::any_of(AChecked.begin(), AChecked.end(), [&](const String& AName) {
      return platform::text::AnsiSameText(AName, name);
    });
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  if (AList->count() > 0) AList->setCurrentRow(0);
}

// Returns stored names in list order; with nothing ticked the result is empty.
std::vector<String> CheckedNames(const QListWidget* AList) {
  std::vector<String> result;
  for (int i = 0; i < AList->count(); ++i)
    if (AList->item(i)->checkState() == Qt::Checked)
      result.push_back(FromQString(AList->item(i)->data(Qt::UserRole).toString()));
  return result;
}

}  // namespace

TdxRangeEditingPermissionsForm::TdxRangeEditingPermissionsForm(
    QWidget* AOwner, TdxRangeEditingPermissionsFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  FGroups = new QListWidget(this);
  FGroupsLabel = CreateLabel(this, FGroups);
  FUsers = new QListWidget(this);
  FUsersLabel = CreateLabel(this, FUsers);
  FGroups->setMinimumSize(220, 184);
  FUsers->setMinimumSize(220, 184);
  grid->addWidget(FGroupsLabel, 0, 0);
  grid->addWidget(FUsersLabel, 0, 1);
  grid->addWidget(FGroups, 1, 0);
  grid->addWidget(FUsers, 1, 1);
  FMoreUsers = new QPushButton(this);
  // Without auto-default, Enter goes to the dialog's default button and does not press this one.
  FMoreUsers->setAutoDefault(false);
  auto* row = new QHBoxLayout();
  row->addWidget(FMoreUsers);
  root->addLayout(row);
  AddOkCancelButtons(root);
  FApply = new QPushButton(this);
  FApply->setAutoDefault(false);
  // Apply stands beside OK and Cancel.
  if (auto* buttons = qobject_cast<QHBoxLayout*>(root->itemAt(root->count() - 1)->layout()))
    buttons->addWidget(FApply);
  // The controller and all widgets must exist before Initialize, because the overridden steps of
  // this form use them.
  SetController(std::make_unique<TdxRangeEditingPermissionsFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

void TdxRangeEditingPermissionsForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRangeEditingPermissionsForm));
  FApply->setText(ResourceText(sdxRangeEditingPermissionsButtonApply));
  FMoreUsers->setText(ResourceText(sdxRangeEditingPermissionsMoreUsers));
  FGroupsLabel->setText(ResourceText(sdxRangeEditingPermissionsGroups));
  FUsersLabel->setText(ResourceText(sdxRangeEditingPermissionsUsers));
}

void TdxRangeEditingPermissionsForm::InitializeForm() {
  connect(FApply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  connect(FMoreUsers, &QPushButton::clicked, this, [this] { MoreUsersClick(); });
}

void TdxRangeEditingPermissionsForm::FillUsers() {
  std::vector<String> users = Controller()->AvailableUsers();
  // Sorts a local copy, ignoring case, so only the displayed order changes.
  std::sort(users.begin(), users.end(),
            [](const String& A, const String& B) { return platform::text::AnsiCompareText(A, B) < 0; });
  FillCheckList(FUsers, users, Controller()->CheckedUsers());
}

void TdxRangeEditingPermissionsForm::UpdateFormCore() {
  FillUsers();
  FillCheckList(FGroups, Controller()->AvailableUserGroups(), Controller()->CheckedUserGroups());
  // Adding users by hand is offered only when no user list service supplies them.
  FMoreUsers->setVisible(!Controller()->HasUserListService());
}

// Both sets of names must reach the controller before ApplyChanges. OnOk takes the same path and
// then lets the dialog close.
void TdxRangeEditingPermissionsForm::ApplyClick() {
  Controller()->SetCheckedUsers(CheckedNames(FUsers));
  Controller()->SetCheckedUserGroups(CheckedNames(FGroups));
  Controller()->ApplyChanges();
}

bool TdxRangeEditingPermissionsForm::OnOk() {
  ApplyClick();
  return true;
}

void TdxRangeEditingPermissionsForm::MoreUsersClick() {
  String text;
  if (!RichEditInputQuery(this, platform::GetResourceString(sdxRangeEditingPermissionsAddUsers),
                          platform::GetResourceString(sdxRangeEditingPermissionsEnterUserNames), text))
    text.clear();
  bool added = false;
  const bool valid = Controller()->AddUsers(text, added);
  // The two results are independent: a list refresh and a warning can both follow from one input.
  if (added) FillUsers();
  if (!valid) ShowWarning(this, platform::GetResourceString(sdxRangeEditingPermissionsInvalidUserNames));
}

void RegisterRangeEditingPermissionsForm(std::function<TdxRichEditDocumentUnit()> AUnit) {
  RangeEditingPermissionsFormHandler() =
      [AUnit](TdxRangeEditingPermissionsFormControllerParameters& AParameters) {
        // A control that is not a QWidget casts to null, and the form then has no owner. The form
        // lives on the stack, so it ends with this call; an empty AUnit falls back to Document.
        TdxRangeEditingPermissionsForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters,
                                            AUnit ? AUnit() : TdxRichEditDocumentUnit::Document);
        TdxRichEditDialogForms::Runner()(form);
      };
}
