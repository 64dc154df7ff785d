#include <gtest/gtest.h>

#include "platform/core/Localizer.h"
#include "platform/testing/FormatSettingsScope.h"
#include "platform/testing/TextTableChecks.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

struct TdxNamedThing {
  String ToString() const { return u"thing #7"; }
};
struct TdxPlainThing {};

}  // namespace

TEST(TdxRichEditExceptions, InvalidValueMessagesPutTheValueFirst) {
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", -1),
                       EdxRichEditException, u"'-1' is not a valid value for 'logPosition'");
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidValue(u"UnitType", u"xy"), EdxRichEditException,
                       u"'xy' is not a valid value for 'UnitType'");
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidIntegerValue(u"offset", int64_t{-5000000000}),
                       EdxRichEditException, u"'-5000000000' is not a valid value for 'offset'");
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidSizeValue(u"size", TSize{10, -1}),
                       EdxRichEditException, u"'(cx: 10, cy: -1)' is not a valid value for 'size'");
  // An argument containing format specifiers is inserted as it stands.
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidValue(u"%d", u"%s"), EdxRichEditException,
                       u"'%s' is not a valid value for '%d'");
}

TEST(TdxRichEditExceptions, InvalidObjectValueNamesTheObject) {
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidObjectValue(u"run", nullptr), EdxRichEditException,
                       u"'nil' is not a valid value for 'run'");
  const TdxPlainThing* none = nullptr;
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidObjectValue(u"run", none), EdxRichEditException,
                       u"'nil' is not a valid value for 'run'");
  TdxNamedThing named;
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidObjectValue(u"run", &named), EdxRichEditException,
                       u"'thing #7' is not a valid value for 'run'");
  TdxPlainThing plain;
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidObjectValue(u"run", &plain), EdxRichEditException,
                       u"'(anonymous namespace)::TdxPlainThing' is not a valid value for 'run'");
}

TEST(TdxRichEditExceptions, FixedMessagesAndExceptionClasses) {
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInternalError(), EdxRichEditException,
                       u"An internal error occurred");
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseUnsupportedFormat(), EdxRichEditException,
                       u"File format is not supported");
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidOperation(u"Cannot do that"),
                       platform::InvalidOperationException, u"Cannot do that");
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseNotImplemented(), platform::NotImplementedException,
                       u"Not implemented");
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseNotImplemented(u"Paint"),
                       platform::NotImplementedException, u"Method Paint is not implemented");
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::ThrowArgumentException(u"Capacity", 65),
                       EdxRichEditArgumentException, u"'65' is not a valid value for 'Capacity'");
  EXPECT_THROW_MESSAGE(throw TdxNotImplementedException(), platform::NotImplementedException,
                       u"Not implemented!");
  EXPECT_THROW_MESSAGE(throw TdxInternalException(), platform::Exception, u"Internal error!");
}

TEST(TdxRichEditExceptions, MessagesFollowTheActiveLanguage) {
  // A translation that takes the arguments, in place of the table's for this test only.
  const TdxTranslationScope translation(1049, sdxRichEditExceptionIsNotValid,
                                        u"'%s' \u043d\u0435 \u044f\u0432\u043b\u044f\u0435\u0442\u0441\u044f "
                                        u"\u0434\u043e\u043f\u0443\u0441\u0442\u0438\u043c\u044b\u043c "
                                        u"\u0437\u043d\u0430\u0447\u0435\u043d\u0438\u0435\u043c '%s'");
  String message;
  {
    const TdxLocaleScope russian(1049);
    try {
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", 3);
    } catch (const EdxRichEditException& e) {
      message = e.Message();
    }
  }
  EXPECT_EQ(message,
            u"'3' \u043d\u0435 \u044f\u0432\u043b\u044f\u0435\u0442\u0441\u044f "
            u"\u0434\u043e\u043f\u0443\u0441\u0442\u0438\u043c\u044b\u043c "
            u"\u0437\u043d\u0430\u0447\u0435\u043d\u0438\u0435\u043c 'logPosition'");
  // Back in English at the next read.
  EXPECT_THROW_MESSAGE(TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", 3),
                       EdxRichEditException, u"'3' is not a valid value for 'logPosition'");
}

TEST(RichEditResourceStrings, BothListsAreRegisteredWithTheirEnglishTexts) {
  RegisterRichEditResourceStrings();
  RegisterRichEditResourceStrings();  // a repeated registration changes nothing
  auto& localizer = platform::Localizer::Instance();
  const struct {
    const platform::ResourceString* Value;
    const char16_t* Text;
  } cases[] = {
      {&sdxRichEditFileFilterDescription_AllFiles, u"All Files"},
      {&sdxRichEditUnitsInches, u"\""},
      {&sdxRichEditUnitsCentimeters, u" cm"},
      {&sdxRichEditConfirmSaveDocumentWithPasswordProtection,
       u"This document is password protected. Saving it in a format other than a Word document will result "
       u"in "
       u"the loss of this protection. Do you want to continue?"},
      {&sdxRichEditExceptionThrowInternalException, u"An internal error occurred"},
      {&sdxRichEditExceptionInvalidValueRange, u"The value must be between %s and %s."},
      {&sdxRichEditExceptionUnexpectedEndOfFormula, u"!Unexpected end of formula."},
      {&sdxRichEditExceptionCannotRemoveCaret, u"Cannot remove caret."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value->Identifier);
    EXPECT_TRUE(localizer.IsRegistered(c.Value->Identifier));
    EXPECT_EQ(platform::GetResourceString(*c.Value), c.Text);
  }
  UnregisterRichEditResourceStrings();
  EXPECT_FALSE(localizer.IsRegistered("sdxRichEditExceptionIsNotValid"));
  RegisterRichEditResourceStrings();
  EXPECT_TRUE(localizer.IsRegistered("sdxRichEditExceptionIsNotValid"));
}
