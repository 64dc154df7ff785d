#include "platform/printing/qt/PreviewTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "platform/printing/qt/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kPreviewTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "platform/printing/qt/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gPreviewTexts{u"PrintPreview", kPreviewTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct PreviewTextsRegistration {
  PreviewTextsRegistration() { gPreviewTexts.Register(); }
} gPreviewTextsRegistration;

}  // namespace

void RegisterPreviewTexts() { gPreviewTexts.Register(); }
