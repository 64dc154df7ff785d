#include "apps/common/AppCommonTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "apps/common/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kAppCommonTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "apps/common/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gAppCommonTexts{u"AppCommon", kAppCommonTextRows};

}  // namespace

void dxRegisterAppCommonTexts() { gAppCommonTexts.Register(); }
