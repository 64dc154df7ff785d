#include "richedit/layout/LayoutTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/layout/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kRichEditLayoutTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/layout/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gRichEditLayoutTexts{u"RichEditLayout", kRichEditLayoutTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct RichEditLayoutTextsRegistration {
  RichEditLayoutTextsRegistration() { gRichEditLayoutTexts.Register(); }
} gRichEditLayoutTextsRegistration;

}  // namespace

platform::TextTable& RichEditLayoutTextTable() { return gRichEditLayoutTexts; }

void RegisterRichEditLayoutTexts() { gRichEditLayoutTexts.Register(); }
