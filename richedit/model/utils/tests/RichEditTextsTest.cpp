#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "platform/testing/TextTableChecks.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

// The Russian text of the invalid-value message keeps the other numbering of its arguments that
// the localization gives it, so it takes none of ours.
TEST(RichEditTexts, EveryRowResolvesInBothLanguages) {
  ExpectTextTableResolves(RichEditTextTable(), {"sdxRichEditExceptionIsNotValid"});
}

TEST(RichEditTexts, MessagesReadTheirRussianTextAtTheMomentOfUse) {
  {
    const TdxLocaleScope russian(1049);
    EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInternalError(), EdxRichEditException,
                         u"Произошла внутренняя ошибка");
    // The Russian invalid-value text takes its arguments as the English one does.
    EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", 3),
                         EdxRichEditException, u"значение '3' недопустимо для 'logPosition'");
    EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseUnsupportedFormat(), EdxRichEditException,
                         u"Формат файла не поддерживается");
  }
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseUnsupportedFormat(), EdxRichEditException,
                       u"File format is not supported");
}
