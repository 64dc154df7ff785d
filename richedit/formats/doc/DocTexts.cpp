#include "richedit/formats/doc/DocTexts.h"

#include "richedit/model/utils/RichEditExceptions.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/formats/doc/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kDocTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/formats/doc/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gDocTexts{u"RichEditDoc", kDocTextRows};

struct DocTextsRegistration {
  DocTextsRegistration() { gDocTexts.Register(); }
} gDocTextsRegistration;

}  // namespace

void RegisterDocTexts() { gDocTexts.Register(); }

void ThrowInvalidDocFile() {
  RegisterDocTexts();
  throw EdxRichEditArgumentException(platform::GetResourceString(sdxRichEditExceptionInvalidDocFile));
}
