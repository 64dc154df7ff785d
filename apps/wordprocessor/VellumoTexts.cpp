#include "apps/wordprocessor/VellumoTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "apps/wordprocessor/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kVellumoTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "apps/wordprocessor/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gVellumoTexts{u"Vellumo", kVellumoTextRows};

}  // namespace

void RegisterVellumoTexts() { gVellumoTexts.Register(); }
