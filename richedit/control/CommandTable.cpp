#include "richedit/control/CommandTable.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

int32_t TdxRichEditCommandTable::Slot(TdxRichEditCommandId AKey) {
  const int32_t slot = static_cast<int32_t>(static_cast<uint16_t>(AKey) & 0xFFFF);
  if (slot >= TdxRichEditCommandIdCount)
    throw platform::ArgumentOutOfRangeException(platform::Format(u"Key = %d", {slot}));
  return slot;
}

bool TdxRichEditCommandTable::ContainsKey(TdxRichEditCommandId AKey) const {
  return TryGetValue(AKey) != nullptr;
}

void TdxRichEditCommandTable::Add(TdxRichEditCommandId AKey, const TdxCommandClass& AValue) {
  const int32_t slot = Slot(AKey);
  if (FItems[slot]) throw platform::InvalidOperationException(u"Duplicates not allowed");
  FItems[slot] = AValue;
  ++FCount;
}

void TdxRichEditCommandTable::AddOrSetValue(TdxRichEditCommandId AKey, const TdxCommandClass& AValue) {
  const int32_t slot = Slot(AKey);
  if (!FItems[slot]) ++FCount;
  FItems[slot] = AValue;
}

void TdxRichEditCommandTable::Remove(TdxRichEditCommandId AKey) {
  const int32_t slot = Slot(AKey);
  if (!FItems[slot]) return;
  FItems[slot].reset();
  --FCount;
}

const TdxCommandClass& TdxRichEditCommandTable::Items(TdxRichEditCommandId AKey) const {
  const auto& item = FItems[Slot(AKey)];
  if (!item) throw platform::InvalidOperationException(u"Item not found");
  return *item;
}

const TdxCommandClass* TdxRichEditCommandTable::TryGetValue(TdxRichEditCommandId AKey) const {
  const int32_t slot = static_cast<int32_t>(static_cast<uint16_t>(AKey));
  if (slot >= TdxRichEditCommandIdCount || !FItems[slot]) return nullptr;
  return &*FItems[slot];
}

void TdxRichEditCommandTable::Clear() {
  for (auto& item : FItems) item.reset();
  FCount = 0;
}
