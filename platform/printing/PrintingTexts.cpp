#include "platform/printing/PrintingTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "platform/printing/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kPrintingTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "platform/printing/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gPrintingTexts{u"Printing", kPrintingTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct PrintingTextsRegistration {
  PrintingTextsRegistration() { gPrintingTexts.Register(); }
} gPrintingTextsRegistration;

}  // namespace

void RegisterPrintingTexts() { gPrintingTexts.Register(); }
