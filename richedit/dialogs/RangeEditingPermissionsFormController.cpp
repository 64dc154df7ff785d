/*
 * Decides which users and groups the Editing Permissions dialog offers and checks, and writes the
 * user's choice back as range permissions. The constructor calls Load, which reads the permissions
 * at the selection and fills the four name lists; the dialog then edits the lists through the
 * check and add methods, and ApplyChanges turns them into changes of the piece table. ApplyChanges
 * deletes the permissions that Load remembered as matching the selection, so the two work as a
 * pair. The command at the end opens the dialog and takes no result from it.
 */
#include "richedit/dialogs/RangeEditingPermissionsFormController.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "platform/text/Regex.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// Ignores letter case, as do AddDistinct and Remove, so names differing just in case count as one
// throughout the controller.
bool Contains(const std::vector<String>& AList, const String& AName) {
  return std::any_of(AList.begin(), AList.end(),
                     [&](const String& AItem) { return platform::text::AnsiSameText(AItem, AName); });
}

// Skipping empty names matters: a permission written here names either a user or a group and
// leaves the other empty, and that blank must not show up as a list entry.
void AddDistinct(std::vector<String>& AList, const String& AName) {
  if (!AName.empty() && !Contains(AList, AName)) AList.push_back(AName);
}

void Remove(std::vector<String>& AList, const String& AName) {
  std::erase_if(AList, [&](const String& AItem) { return platform::text::AnsiSameText(AItem, AName); });
}

// Positions copied out of a selection item. Start equal to End means a caret without selected
// text, which ApplyChanges handles separately.
struct TSelectedRange {
  int32_t Start;
  int32_t End;
};

// Takes the normalized ends because ApplyChanges uses Start as the lower and End as the upper
// bound, whichever way the user dragged. The result is empty if the selection is of another type.
std::vector<TSelectedRange> SelectedRanges(const TdxDocumentModel& AModel) {
  std::vector<TSelectedRange> result;
  const auto* selection = dynamic_cast<const TdxSelection*>(AModel.Selection());
  if (selection == nullptr) return result;
  for (int32_t i = 0; i < selection->ItemCount(); ++i) {
    const TdxSelectionItem* item = selection->Items(i);
    result.push_back({item->NormalizedStart(), item->NormalizedEnd()});
  }
  return result;
}

}  // namespace

// A null control is accepted: Load then finds no model and leaves the lists empty, and
// ApplyChanges does nothing.
TdxRangeEditingPermissionsFormController::TdxRangeEditingPermissionsFormController(
    const TdxRangeEditingPermissionsFormControllerParameters& AParameters)
    : FControl(AParameters.Control) {
  Load();
}

// Defined here because the header merely forward-declares the collection types, and unique_ptr
// needs them complete to delete them.
TdxRangeEditingPermissionsFormController::~TdxRangeEditingPermissionsFormController() = default;

TdxDocumentModel* TdxRangeEditingPermissionsFormController::DocumentModel() const {
  return FControl ? FControl->DocumentModel() : nullptr;
}

bool TdxRangeEditingPermissionsFormController::HasUserListService() const {
  TdxDocumentModel* model = DocumentModel();
  return model != nullptr && model->GetService<IdxUserListService>() != nullptr;
}

// Fills the lists in a fixed order: permissions at the selection, names on offer, checked names,
// and last the checked names missing from the offer. A model or piece table that can't be had
// leaves everything empty.
void TdxRangeEditingPermissionsFormController::Load() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return;
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(model->Selection()->PieceTable());
  if (pieceTable == nullptr) return;
  FRangePermissions = pieceTable->ObtainRangePermissionsMatchSelection();
  const TdxRangePermissionCollection* source = FRangePermissions.get();
  // Permissions that match the selection take precedence. Those merely containing it are consulted
  // when there are none, and they go into a separate member because ApplyChanges deletes just the
  // matching ones up front.
  if (FRangePermissions->Count() == 0) {
    FRangePermissionsWithSelection = pieceTable->ObtainRangePermissionsWithSelectionInside();
    // Several ranges show marks only when one user or group holds them all.
    if (SelectedRanges(*model).size() > 1) {
      // Compares each permission's property index with the first one's. Indexes 3, 3 stay and show
      // as checked; 3, 5 are replaced by an empty collection, so nothing is checked. With no or
      // one permission the loop does not run.
      bool same = true;
      for (int32_t i = 1; i < FRangePermissionsWithSelection->Count() && same; ++i)
        same = FRangePermissionsWithSelection->GetItem(i)->Properties().Index() ==
               FRangePermissionsWithSelection->GetItem(0)->Properties().Index();
      if (!same) FRangePermissionsWithSelection = std::make_unique<TdxRangePermissionCollection>(pieceTable);
    }
    source = FRangePermissionsWithSelection.get();
  }
  // A registered service decides the offer even if its list is empty; the names in the document
  // are then not gathered.
  if (const std::shared_ptr<IdxUserListService> users = model->GetService<IdxUserListService>()) {
    FAvailableUsers = users->GetUsers();
  } else {
    // The names the document already holds, each once (a user may hold several records).
    const TdxRangePermissionInfoCache& cache = *TdxDocumentCache::Of(model).RangePermissionInfoCache();
    for (int32_t i = 0; i < cache.Count(); ++i) AddDistinct(FAvailableUsers, cache.GetItem(i).UserName());
  }
  if (const std::shared_ptr<IdxUserGroupListService> groups = model->GetService<IdxUserGroupListService>()) {
    FAvailableUserGroups = groups->GetUserGroups();
  } else {
    const TdxRangePermissionInfoCache& cache = *TdxDocumentCache::Of(model).RangePermissionInfoCache();
    for (int32_t i = 0; i < cache.Count(); ++i) AddDistinct(FAvailableUserGroups, cache.GetItem(i).Group());
  }
  for (int32_t i = 0; source != nullptr && i < source->Count(); ++i) {
    AddDistinct(FCheckedUsers, source->GetItem(i)->UserName());
    AddDistinct(FCheckedUserGroups, source->GetItem(i)->Group());
  }
  // A checked name that the service or the cache did not supply is added to the offer, so the
  // dialog can show its check mark.
  for (const String& name : FCheckedUsers) AddDistinct(FAvailableUsers, name);
  for (const String& name : FCheckedUserGroups) AddDistinct(FAvailableUserGroups, name);
}

// The pattern lists lower-case letters and no option to ignore case is set, so an upper-case
// letter makes a name invalid, although the lists themselves ignore case.
bool TdxRangeEditingPermissionsFormController::IsValidUserName(const String& AName) {
  static const platform::text::Regex pattern(
      u"^([a-z0-9_-]+\\.)*[a-z0-9_-]+@[a-z0-9_-]+(\\.[a-z0-9_-]+)*\\.[a-z]{2,6}$",
      platform::text::RegexOptions{platform::text::RegexOption::NotEmpty});
  // "$" also matches before a final line break: a name holding one is no name.
  if (AName.find_first_of(u"\r\n") != String::npos) return false;
  // Reaching the matcher's limit counts as "not valid", so an entry too costly to match is refused
  // instead of throwing into the dialog.
  try {
    return pattern.IsMatch(AName);
  } catch (const platform::text::RegexLimitException&) {
    return false;
  }
}

bool TdxRangeEditingPermissionsFormController::AddUser(const String& AName) {
  if (!IsValidUserName(AName) || Contains(FAvailableUsers, AName)) return false;
  FAvailableUsers.push_back(AName);
  return true;
}

// A valid name already on offer is no error: the result stays true and AAdded is not set for it.
// Blank parts, as from ";;" or a trailing ";", are skipped without making the entry invalid.
bool TdxRangeEditingPermissionsFormController::AddUsers(const String& AText, bool& AAdded) {
  AAdded = false;
  bool allValid = true;
  size_t start = 0;
  // The "<=" lets the last part be handled even when empty. For "a;b" (size 3) the first pass ends
  // at 1 and sets start to 2; the second finds no ";", ends at 3 and sets start to 4, which stops
  // the loop.
  while (start <= AText.size()) {
    size_t end = AText.find(u';', start);
    if (end == String::npos) end = AText.size();
    const String part = platform::Trim(StringView(AText).substr(start, end - start));
    start = end + 1;
    if (part.empty()) continue;
    if (!IsValidUserName(part)) {
      allValid = false;
      continue;
    }
    if (AddUser(part)) AAdded = true;
  }
  return allValid;
}

// Does not test whether the name is on offer; checking a name twice has no further effect.
void TdxRangeEditingPermissionsFormController::CheckUser(const String& AName) {
  AddDistinct(FCheckedUsers, AName);
}
void TdxRangeEditingPermissionsFormController::UncheckUser(const String& AName) {
  Remove(FCheckedUsers, AName);
}
void TdxRangeEditingPermissionsFormController::CheckUserGroup(const String& AName) {
  AddDistinct(FCheckedUserGroups, AName);
}
void TdxRangeEditingPermissionsFormController::UncheckUserGroup(const String& AName) {
  Remove(FCheckedUserGroups, AName);
}

// Goes through CheckUser to drop empty and repeated names. ANames is a copy, so even passing
// CheckedUsers() survives the clear.
void TdxRangeEditingPermissionsFormController::SetCheckedUsers(std::vector<String> ANames) {
  FCheckedUsers.clear();
  for (const String& name : ANames) CheckUser(name);
}

void TdxRangeEditingPermissionsFormController::SetCheckedUserGroups(std::vector<String> ANames) {
  FCheckedUserGroups.clear();
  for (const String& name : ANames) CheckUserGroup(name);
}

// Works on the selection as it is now but deletes what Load found earlier. Old permissions go
// first, then either the checked names are applied or, with none checked, overlapping permissions
// are cut back.
void TdxRangeEditingPermissionsFormController::ApplyChanges() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return;
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(model->ActivePieceTable());
  if (pieceTable == nullptr) return;
  const std::vector<TSelectedRange> ranges = SelectedRanges(*model);
  FControl->BeginUpdate();
  model->BeginUpdate();
  // The second lambda ends both updates in reverse order of their start. The early return below
  // leaves just the first lambda, so the updates are still closed.
  platform::TryFinally(
      [&] {
        // What the dialog found on the selection goes; a permission no longer there is skipped.
        TdxRangePermissionCollection& existing = *pieceTable->RangePermissions();
        for (int32_t i = 0; FRangePermissions && i < FRangePermissions->Count(); ++i) {
          const TdxRangePermission& old = *FRangePermissions->GetItem(i);
          // Looks the old permission up by property index, start and end, not by address. The
          // break must follow the deletion, since the reference and the count are no longer valid
          // for this pass.
          for (int32_t j = 0; j < existing.Count(); ++j) {
            const TdxRangePermission& permission = *existing.GetItem(j);
            if (permission.Properties().Index() == old.Properties().Index() &&
                permission.Start() == old.Start() && permission.End() == old.End()) {
              pieceTable->DeleteRangePermission(permission);
              break;
            }
          }
        }
        // One record per checked group, then per checked user: (user name, group).
        std::vector<std::pair<String, String>> records;
        for (const String& group : FCheckedUserGroups) records.emplace_back(String(), group);
        for (const String& user : FCheckedUsers) records.emplace_back(user, String());
        if (records.empty()) {
          // Nothing checked: every permission over a range is cut back to outside it.
          for (const TSelectedRange& range : ranges) {
            // Each removal takes one overlapping permission out of the range; the bound keeps a
            // removal that changed nothing from looping.
            for (int32_t guard = 2 * existing.Count() + 1; guard > 0; --guard) {
              const TdxRangePermission* overlapping = nullptr;
              for (int32_t j = 0; j < existing.Count() && overlapping == nullptr; ++j) {
                const TdxRangePermission& permission = *existing.GetItem(j);
                // For a range, touching is not overlapping: once a permission 0-20 is cut at range
                // 5-10, the pieces 0-5 and 10-20 no longer match and the loop can end. For a caret
                // both ends count, so a caret at 5 matches a permission 5-9.
                const bool intersects =
                    range.Start == range.End
                        ? permission.Start() <= range.Start && range.Start <= permission.End()
                        : permission.Start() < range.End && range.Start < permission.End();
                if (intersects) overlapping = &permission;
              }
              if (overlapping == nullptr) break;
              // Names, start and end are copied before the removal, which may destroy the
              // permission that overlapping points to. The names limit the removal to this user or
              // group.
              TdxRangePermissionInfo info;
              info.SetUserName(overlapping->UserName());
              info.SetGroup(overlapping->Group());
              // A caret has no width to cut out, so the permission goes as a whole. A range
              // removes just the shared part: permission 0-20 and range 5-10 give 5 to 10.
              const bool whole = range.Start == range.End;
              const int32_t start =
                  whole ? overlapping->Start() : std::max(overlapping->Start(), range.Start);
              const int32_t end = whole ? overlapping->End() : std::min(overlapping->End(), range.End);
              pieceTable->RemoveDocumentPermission(start, end, info);
            }
          }
          return;
        }
        // Applies every record to every range: two ranges with one group and two users checked
        // make six calls.
        for (const TSelectedRange& range : ranges)
          for (const auto& [user, group] : records) {
            TdxRangePermissionInfo info;
            info.SetUserName(user);
            info.SetGroup(group);
            pieceTable->ApplyDocumentPermission(range.Start, range.End, info);
          }
      },
      [&] {
        model->EndUpdate();
        FControl->EndUpdate();
      });
}

std::function<void(TdxRangeEditingPermissionsFormControllerParameters&)>&
RangeEditingPermissionsFormHandler() {
  static std::function<void(TdxRangeEditingPermissionsFormControllerParameters&)> handler;
  return handler;
}

// TdxShowRangeEditingPermissionsFormCommand

void TdxShowRangeEditingPermissionsFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxDocumentModel* model = GetDocumentModel();
  // Permissions can be edited only before protection is switched on, and not in a read-only
  // control.
  AState.SetEnabled(model != nullptr && !model->IsDocumentProtectionEnabled() && !GetControl()->ReadOnly());
  AState.SetVisible(true);
}

void TdxShowRangeEditingPermissionsFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxRangeEditingPermissionsFormControllerParameters parameters;
  parameters.Control = GetControl();
  // The dialog writes the permissions itself.
  ShowDialogForm(GetControl(), &TdxRichEditFormShowingEvents::OnRangeEditingPermissionsFormShowing,
                 parameters, RangeEditingPermissionsFormHandler());
}

const TdxCommandClass& TdxShowRangeEditingPermissionsFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowRangeEditingPermissionsFormCommand>(
      TdxRichEditCommandId::ShowRangeEditingPermissionsForm,
      &sdxRichEditCommandShowRangeEditingPermissionsFormMenuCaption,
      &sdxRichEditCommandShowRangeEditingPermissionsFormDescription, u"Rich Edit\\EditRangePermission.png");
  return info;
}

// A repeated call finds the command's id in the table and returns, so the class is not registered
// twice.
void RegisterRangeEditingPermissionsCommands() {
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ShowRangeEditingPermissionsForm) return;
  TdxControlCommandRegistry::RegisterCommandTableClass(
      TdxCommandTableKind::Control, TdxShowRangeEditingPermissionsFormCommand::ClassInfo());
}
