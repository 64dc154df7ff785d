#include "platform/core/TextTable.h"

#include <vector>

namespace platform {

void TextTable::Register() {
  std::lock_guard<std::mutex> lock(FLock);
  if (FRegistered) return;
  std::vector<const ResourceString*> texts;
  texts.reserve(FRows.size());
  for (const TextTableRow& row : FRows) texts.push_back(row.Text);
  Localizer& localizer = Localizer::Instance();
  localizer.RegisterProduct(FProductName, texts);
  for (const TextTableRow& row : FRows)
    if (row.Russian != nullptr) localizer.AddTranslation(RussianLocale, row.Text->Identifier, row.Russian);
  FRegistered = true;
}

void TextTable::Unregister() {
  std::lock_guard<std::mutex> lock(FLock);
  if (!FRegistered) return;
  Localizer::Instance().UnregisterProduct(FProductName);
  FRegistered = false;
}

}  // namespace platform
