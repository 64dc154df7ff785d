#include "richedit/model/utils/ResourceStrings.h"

#define RICHEDIT_STRING(Name, Text) const platform::ResourceString Name{#Name, Text};
#include "richedit/model/utils/ResourceStrings.def"
#undef RICHEDIT_STRING

const Char* const dxRichEditProductName = u"dxRichEditControl";

void RegisterRichEditResourceStrings() {
  platform::Localizer::Instance().RegisterProduct(dxRichEditProductName, {
#define RICHEDIT_STRING(Name, Text) &Name,
#include "richedit/model/utils/ResourceStrings.def"
#undef RICHEDIT_STRING
                                                                         });
}

void UnregisterRichEditResourceStrings() {
  platform::Localizer::Instance().UnregisterProduct(dxRichEditProductName);
}

namespace {

// Registration at start-up: this object lives in the same file as the strings, so any program
// that reads one of them links it in.
struct TdxRichEditResourceStringsRegistrar {
  TdxRichEditResourceStringsRegistrar() { RegisterRichEditResourceStrings(); }
};
const TdxRichEditResourceStringsRegistrar GRegistrar;

}  // namespace
