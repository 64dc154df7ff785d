#include "richedit/api/ApiTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/api/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kRichEditApiTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/api/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gRichEditApiTexts{u"RichEditApi", kRichEditApiTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct RichEditApiTextsRegistration {
  RichEditApiTextsRegistration() { gRichEditApiTexts.Register(); }
} gRichEditApiTextsRegistration;

}  // namespace

void RegisterRichEditApiTexts() { gRichEditApiTexts.Register(); }
