#include "richedit/dialogs/DialogTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/dialogs/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kRichEditDialogTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/dialogs/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gRichEditDialogTexts{u"RichEditDialogs", kRichEditDialogTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct RichEditDialogTextsRegistration {
  RichEditDialogTextsRegistration() { gRichEditDialogTexts.Register(); }
} gRichEditDialogTextsRegistration;

}  // namespace

void RegisterRichEditDialogTexts() { gRichEditDialogTexts.Register(); }
