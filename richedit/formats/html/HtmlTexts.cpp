#include "richedit/formats/html/HtmlTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/formats/html/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kHtmlTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/formats/html/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gHtmlTexts{u"RichEditHtml", kHtmlTextRows};

struct HtmlTextsRegistration {
  HtmlTextsRegistration() { gHtmlTexts.Register(); }
} gHtmlTextsRegistration;

}  // namespace

void RegisterHtmlTexts() { gHtmlTexts.Register(); }
