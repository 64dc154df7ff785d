#include "spreadsheet/formats/xls/XLSTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "spreadsheet/formats/xls/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kSpreadSheetXLSTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "spreadsheet/formats/xls/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gSpreadSheetXLSTexts{u"dxSpreadSheetXLS", kSpreadSheetXLSTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct SpreadSheetXLSTextsRegistration {
  SpreadSheetXLSTextsRegistration() { gSpreadSheetXLSTexts.Register(); }
} gSpreadSheetXLSTextsRegistration;

}  // namespace

platform::TextTable& SpreadSheetXLSTextTable() { return gSpreadSheetXLSTexts; }

void RegisterSpreadSheetXLSTexts() { gSpreadSheetXLSTexts.Register(); }
