#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "richedit/view/Command.h"

// The values of the command identifier, None (0) to the highest one the list holds: the table
// keeps one slot per value.
inline constexpr int32_t TdxRichEditCommandIdCount = [] {
  int32_t highest = 0;
#define OFFICE_COMMAND_ID(AName, AValue) highest = (AValue) > highest ? (AValue) : highest;
#include "richedit/model/document/RichEditCommandIds.def"
#undef OFFICE_COMMAND_ID
  return highest + 1;
}();

// The inner control's table from command identifier to command class: a dense array with a slot
// per identifier value. It owns copies of the class values, so a class unregistered from the
// process-wide registry stays usable here.
class TdxRichEditCommandTable {
 public:
  TdxRichEditCommandTable() : FItems(TdxRichEditCommandIdCount) {}

  int32_t Count() const { return FCount; }
  bool ContainsKey(TdxRichEditCommandId AKey) const;
  // A present key raises "Duplicates not allowed"; a key outside the table "Key = %d".
  void Add(TdxRichEditCommandId AKey, const TdxCommandClass& AValue);
  void AddOrSetValue(TdxRichEditCommandId AKey, const TdxCommandClass& AValue);
  void Remove(TdxRichEditCommandId AKey);
  // A missing item raises "Item not found".
  const TdxCommandClass& Items(TdxRichEditCommandId AKey) const;
  // None when the key has no entry (or lies outside the table).
  const TdxCommandClass* TryGetValue(TdxRichEditCommandId AKey) const;
  void Clear();

 private:
  // The key masked to 16 bits, checked against the table.
  static int32_t Slot(TdxRichEditCommandId AKey);

  std::vector<std::optional<TdxCommandClass>> FItems;
  int32_t FCount = 0;
};
