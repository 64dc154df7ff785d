#include "spreadsheet/formulas/FormulaTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "spreadsheet/formulas/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kSpreadSheetFormulaTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "spreadsheet/formulas/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gSpreadSheetFormulaTexts{u"SpreadSheetFunctionCategories",
                                                       kSpreadSheetFormulaTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct SpreadSheetFormulaTextsRegistration {
  SpreadSheetFormulaTextsRegistration() { gSpreadSheetFormulaTexts.Register(); }
} gSpreadSheetFormulaTextsRegistration;

}  // namespace

platform::TextTable& SpreadSheetFormulaTextTable() { return gSpreadSheetFormulaTexts; }

void RegisterSpreadSheetFormulaTexts() { gSpreadSheetFormulaTexts.Register(); }
