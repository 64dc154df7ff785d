#include "richedit/model/utils/ResourceStrings.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/model/utils/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr const Char* kRichEditProductName = u"dxRichEditControl";

constexpr platform::TextTableRow kRichEditTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/model/utils/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gRichEditTexts{kRichEditProductName, kRichEditTextRows};

// Registration at start-up: this object lives in the same file as the strings, so any program
// that reads one of them links it in.
struct TdxRichEditResourceStringsRegistrar {
  TdxRichEditResourceStringsRegistrar() { gRichEditTexts.Register(); }
};
const TdxRichEditResourceStringsRegistrar GRegistrar;

}  // namespace

const Char* const dxRichEditProductName = kRichEditProductName;

platform::TextTable& RichEditTextTable() { return gRichEditTexts; }

void RegisterRichEditResourceStrings() { gRichEditTexts.Register(); }

void UnregisterRichEditResourceStrings() { gRichEditTexts.Unregister(); }
