#include "spreadsheet/model/CoreTexts.h"

#include <mutex>

using platform::ResourceString;

#define CORE_TEXT(Name, English, ...) const ResourceString Name{#Name, English};
#include "spreadsheet/model/CoreTexts.def"
#undef CORE_TEXT

namespace {

const String kProductName = u"dxSpreadSheetCore";
constexpr uint32_t kRussian = 1049;

struct Translation {
  const ResourceString* Text;
  const Char* Russian;
};

// The Russian text of a list entry, null where the entry has none (it then shows its English text).
constexpr const Char* RussianText(const Char* AText = nullptr) { return AText; }

const Translation kRussianTexts[] = {
#define CORE_TEXT(Name, English, ...) {&Name, RussianText(__VA_ARGS__)},
#include "spreadsheet/model/CoreTexts.def"
#undef CORE_TEXT
};

std::mutex gRegistrationLock;
bool gRegistered = false;

}  // namespace

void RegisterSpreadSheetCoreTexts() {
  std::lock_guard<std::mutex> lock(gRegistrationLock);
  if (gRegistered) return;
  auto& localizer = platform::Localizer::Instance();
  localizer.RegisterProduct(kProductName, {
#define CORE_TEXT(Name, English, ...) &Name,
#include "spreadsheet/model/CoreTexts.def"
#undef CORE_TEXT
                                          });
  for (const Translation& entry : kRussianTexts)
    if (entry.Russian != nullptr) localizer.AddTranslation(kRussian, entry.Text->Identifier, entry.Russian);
  gRegistered = true;
}

void UnregisterSpreadSheetCoreTexts() {
  std::lock_guard<std::mutex> lock(gRegistrationLock);
  if (!gRegistered) return;
  platform::Localizer::Instance().UnregisterProduct(kProductName);
  gRegistered = false;
}

namespace {
// Registered when the module starts, as the texts must be listed before anyone reads them.
struct CoreTextsRegistration {
  CoreTextsRegistration() { RegisterSpreadSheetCoreTexts(); }
} gCoreTextsRegistration;
}  // namespace
