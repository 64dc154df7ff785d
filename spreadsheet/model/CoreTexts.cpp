#include "spreadsheet/model/CoreTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "spreadsheet/model/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kSpreadSheetCoreTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "spreadsheet/model/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gSpreadSheetCoreTexts{u"dxSpreadSheetCore", kSpreadSheetCoreTextRows};

// Registered when the module starts, as the texts must be listed before anyone reads them.
struct CoreTextsRegistration {
  CoreTextsRegistration() { gSpreadSheetCoreTexts.Register(); }
} gCoreTextsRegistration;

}  // namespace

platform::TextTable& SpreadSheetCoreTextTable() { return gSpreadSheetCoreTexts; }

void RegisterSpreadSheetCoreTexts() { gSpreadSheetCoreTexts.Register(); }

void UnregisterSpreadSheetCoreTexts() { gSpreadSheetCoreTexts.Unregister(); }
