#include "spreadsheet/formats/FormatTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "spreadsheet/formats/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kSpreadSheetFormatTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "spreadsheet/formats/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gSpreadSheetFormatTexts{u"dxSpreadSheetFileFormats",
                                                      kSpreadSheetFormatTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct SpreadSheetFormatTextsRegistration {
  SpreadSheetFormatTextsRegistration() { gSpreadSheetFormatTexts.Register(); }
} gSpreadSheetFormatTextsRegistration;

}  // namespace

platform::TextTable& SpreadSheetFormatTextTable() { return gSpreadSheetFormatTexts; }

void RegisterSpreadSheetFormatTexts() { gSpreadSheetFormatTexts.Register(); }
