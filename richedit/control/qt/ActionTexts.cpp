#include "richedit/control/qt/ActionTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/control/qt/ActionTexts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kRichEditActionTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/control/qt/ActionTexts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gRichEditActionTexts{u"RichEditActions", kRichEditActionTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct RichEditActionTextsRegistration {
  RichEditActionTextsRegistration() { gRichEditActionTexts.Register(); }
} gRichEditActionTextsRegistration;

}  // namespace

void RegisterRichEditActionTexts() { gRichEditActionTexts.Register(); }
