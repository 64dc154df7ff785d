#include "platform/core/CoreTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "platform/core/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kCoreTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "platform/core/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gCoreTexts{u"Core", kCoreTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct CoreTextsRegistration {
  CoreTextsRegistration() { gCoreTexts.Register(); }
} gCoreTextsRegistration;

}  // namespace

namespace platform {

TextTable& CoreTextTable() { return gCoreTexts; }

void RegisterCoreTexts() { gCoreTexts.Register(); }

}  // namespace platform
