#include "richedit/control/ControlTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/control/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kRichEditControlTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/control/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gRichEditControlTexts{u"RichEditControl", kRichEditControlTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct RichEditControlTextsRegistration {
  RichEditControlTextsRegistration() { gRichEditControlTexts.Register(); }
} gRichEditControlTextsRegistration;

}  // namespace

platform::TextTable& RichEditControlTextTable() { return gRichEditControlTexts; }

void RegisterRichEditControlTexts() { gRichEditControlTexts.Register(); }
