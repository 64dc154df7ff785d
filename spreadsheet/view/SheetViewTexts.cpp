#include "spreadsheet/view/SheetViewTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "spreadsheet/view/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kSpreadSheetViewTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "spreadsheet/view/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gSpreadSheetViewTexts{u"dxSpreadSheetControl", kSpreadSheetViewTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct SpreadSheetViewTextsRegistration {
  SpreadSheetViewTextsRegistration() { gSpreadSheetViewTexts.Register(); }
} gSpreadSheetViewTextsRegistration;

}  // namespace

platform::TextTable& SpreadSheetViewTextTable() { return gSpreadSheetViewTexts; }

void RegisterSpreadSheetViewTexts() { gSpreadSheetViewTexts.Register(); }
