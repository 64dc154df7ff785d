#include "richedit/control/ControlCommandRegistry.h"

#include <array>
#include <optional>
#include <set>

namespace {

struct TdxControlCommandTables {
  std::array<std::vector<TdxCommandClass>, 2> CommandTable;
  std::array<std::vector<TdxKeyboardTableRow>, 4> Keyboard;
  std::array<std::optional<TdxCommandClass>, static_cast<size_t>(TdxControlCommandRole::Count)> Roles;
  std::set<uint16_t> EditingIds;
};

TdxControlCommandTables& ControlCommandTables() {
  static TdxControlCommandTables tables;
  return tables;
}

}  // namespace

void TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind AKind,
                                                          const TdxCommandClass& AClass) {
  ControlCommandTables().CommandTable[static_cast<size_t>(AKind)].push_back(AClass);
}

const std::vector<TdxCommandClass>& TdxControlCommandRegistry::CommandTableClasses(
    TdxCommandTableKind AKind) {
  return ControlCommandTables().CommandTable[static_cast<size_t>(AKind)];
}

void TdxControlCommandRegistry::RegisterKeyCommand(TdxKeyboardTableKind ATable, uint16_t AKey,
                                                   TShiftState AShift, const TdxCommandClass& AClass) {
  TdxKeyboardTableRow row;
  row.Key = AKey;
  row.Shift = AShift;
  row.Class = AClass;
  ControlCommandTables().Keyboard[static_cast<size_t>(ATable)].push_back(std::move(row));
}

void TdxControlCommandRegistry::RegisterKeyCharCommand(TdxKeyboardTableKind ATable, Char AChar,
                                                       TShiftState AShift, const TdxCommandClass& AClass) {
  TdxKeyboardTableRow row;
  row.Character = AChar;
  row.ByChar = true;
  row.Shift = AShift;
  row.Class = AClass;
  ControlCommandTables().Keyboard[static_cast<size_t>(ATable)].push_back(std::move(row));
}

const std::vector<TdxKeyboardTableRow>& TdxControlCommandRegistry::KeyboardTable(
    TdxKeyboardTableKind ATable) {
  return ControlCommandTables().Keyboard[static_cast<size_t>(ATable)];
}

void TdxControlCommandRegistry::RegisterEditingCommandId(TdxRichEditCommandId AId) {
  ControlCommandTables().EditingIds.insert(static_cast<uint16_t>(AId));
}

bool TdxControlCommandRegistry::IsEditingCommandId(TdxRichEditCommandId AId) {
  return ControlCommandTables().EditingIds.count(static_cast<uint16_t>(AId)) != 0;
}

void TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole ARole,
                                                    const TdxCommandClass& AClass) {
  if (ARole >= TdxControlCommandRole::Count) return;
  ControlCommandTables().Roles[static_cast<size_t>(ARole)] = AClass;
}

const TdxCommandClass* TdxControlCommandRegistry::RoleCommand(TdxControlCommandRole ARole) {
  if (ARole >= TdxControlCommandRole::Count) return nullptr;
  const auto& role = ControlCommandTables().Roles[static_cast<size_t>(ARole)];
  return role ? &*role : nullptr;
}

std::unique_ptr<TdxControlCommand> TdxControlCommandRegistry::CreateRoleCommand(
    TdxControlCommandRole ARole, IdxRichEditControl* AControl) {
  const TdxCommandClass* commandClass = RoleCommand(ARole);
  if (commandClass == nullptr || !commandClass->Create) return nullptr;
  return commandClass->Create(AControl);
}

void TdxControlCommandRegistry::Clear() { ControlCommandTables() = TdxControlCommandTables{}; }
