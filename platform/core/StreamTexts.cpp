/*
 * Expands one shared text list twice, first into definitions and then into rows of a
 * constant-initialized table, which callers can fetch or register.
 */
#include "platform/core/StreamTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "platform/core/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kStreamTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "platform/core/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gStreamTexts{u"Streams", kStreamTextRows};

}  // namespace

platform::TextTable& StreamTextTable() { return gStreamTexts; }

void RegisterStreamTexts() { gStreamTexts.Register(); }
