#include "richedit/commands/CommandTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/commands/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kRichEditCommandTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/commands/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gRichEditCommandTexts{u"RichEditCommands", kRichEditCommandTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct RichEditCommandTextsRegistration {
  RichEditCommandTextsRegistration() { gRichEditCommandTexts.Register(); }
} gRichEditCommandTextsRegistration;

}  // namespace

platform::TextTable& RichEditCommandTextTable() { return gRichEditCommandTexts; }

void RegisterRichEditCommandTexts() { gRichEditCommandTexts.Register(); }
