#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/dialogs/FormController.h"

class TdxDocumentModel;
class TdxRangePermissionCollection;
class TdxOwnedRangePermissionMergedCollection;

// Which users and groups may edit the selected text of a protected document. Range permissions
// are an editing aid, not security: anyone can change them while the document is unprotected.

// The names an embedding program offers; nothing in the program registers them, and the
// controller then gathers the names the document already holds.
class IdxUserListService {
 public:
  virtual ~IdxUserListService() = default;
  virtual std::vector<String> GetUsers() const = 0;
};

class IdxUserGroupListService {
 public:
  virtual ~IdxUserGroupListService() = default;
  virtual std::vector<String> GetUserGroups() const = 0;
};

struct TdxRangeEditingPermissionsFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
};

// "Editing Permissions": the users and groups offered and those checked; OK (or Apply) replaces
// the permissions found on the selection when the dialog opened by one per checked name over
// each selected range, or, with nothing checked, removes what overlaps the selection. Names
// compare without regard to letter case.
class TdxRangeEditingPermissionsFormController : public TdxFormController {
 public:
  explicit TdxRangeEditingPermissionsFormController(
      const TdxRangeEditingPermissionsFormControllerParameters& AParameters);
  ~TdxRangeEditingPermissionsFormController() override;

  const std::vector<String>& AvailableUsers() const { return FAvailableUsers; }
  const std::vector<String>& AvailableUserGroups() const { return FAvailableUserGroups; }
  const std::vector<String>& CheckedUsers() const { return FCheckedUsers; }
  const std::vector<String>& CheckedUserGroups() const { return FCheckedUserGroups; }
  bool HasUserListService() const;

  // One undo step.
  void ApplyChanges() override;

  // Adds a valid name that is not offered yet; false otherwise.
  bool AddUser(const String& AName);
  void CheckUser(const String& AName);
  void UncheckUser(const String& AName);
  void CheckUserGroup(const String& AName);
  void UncheckUserGroup(const String& AName);
  void SetCheckedUsers(std::vector<String> ANames);
  void SetCheckedUserGroups(std::vector<String> ANames);

  // An address in lower-case letters, digits, "_" and "-" with a top-level part of 2 to 6 letters.
  static bool IsValidUserName(const String& AName);
  // The More users step: the valid parts of a ";"-separated entry are added; false when a part
  // could not be (the warning's case). AAdded tells whether the list grew.
  bool AddUsers(const String& AText, bool& AAdded);

 private:
  TdxDocumentModel* DocumentModel() const;
  void Load();

  IdxRichEditControl* FControl;  // not owned
  std::vector<String> FCheckedUsers;
  std::vector<String> FCheckedUserGroups;
  std::vector<String> FAvailableUsers;
  std::vector<String> FAvailableUserGroups;
  std::unique_ptr<TdxOwnedRangePermissionMergedCollection> FRangePermissions;
  std::unique_ptr<TdxRangePermissionCollection> FRangePermissionsWithSelection;
};

// How the dialog is shown: the forms library installs its form, tests their doubles.
std::function<void(TdxRangeEditingPermissionsFormControllerParameters&)>&
RangeEditingPermissionsFormHandler();

// Opens Editing Permissions while the document is not protected and takes edits.
class TdxShowRangeEditingPermissionsFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

void RegisterRangeEditingPermissionsCommands();
