#include "apps/spreadsheet/TabularaTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "apps/spreadsheet/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kTabularaTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "apps/spreadsheet/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gTabularaTexts{u"Tabulara", kTabularaTextRows};

}  // namespace

void RegisterTabularaTexts() { gTabularaTexts.Register(); }
