#include "richedit/view/qt/PrintingTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/view/qt/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kRichEditViewQtTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/view/qt/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gRichEditViewQtTexts{u"RichEditViewQt", kRichEditViewQtTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct RichEditViewQtTextsRegistration {
  RichEditViewQtTextsRegistration() { gRichEditViewQtTexts.Register(); }
} gRichEditViewQtTextsRegistration;

}  // namespace

void RegisterRichEditViewQtTexts() { gRichEditViewQtTexts.Register(); }
