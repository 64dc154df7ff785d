#include "spreadsheet/ui/SpreadSheetUiTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "spreadsheet/ui/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kSpreadSheetUiTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "spreadsheet/ui/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gSpreadSheetUiTexts{u"SpreadSheetUi", kSpreadSheetUiTextRows};

}  // namespace

void dxSpreadSheetRegisterUiTexts() { gSpreadSheetUiTexts.Register(); }
