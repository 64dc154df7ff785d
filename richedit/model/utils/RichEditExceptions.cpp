#include "richedit/model/utils/RichEditExceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Format.h"

TdxNotImplementedException::TdxNotImplementedException()
    : platform::NotImplementedException(u"Not implemented!") {}

TdxInternalException::TdxInternalException() : platform::Exception(u"Internal error!") {}

String TdxRichEditExceptions::InvalidValueMessage(const String& AName, const String& AValue) {
  // The value stands in the first pair of apostrophes, the name in the second.
  return platform::Format(platform::GetResourceString(sdxRichEditExceptionIsNotValid), {AValue, AName});
}

void TdxRichEditExceptions::RaiseInvalidValue(const String& AName, const String& AValue) {
  throw EdxRichEditException(InvalidValueMessage(AName, AValue));
}

void TdxRichEditExceptions::RaiseInvalidIntegerValue(const String& AName, int32_t AValue) {
  RaiseInvalidValue(AName, platform::IntToStr(AValue));
}

void TdxRichEditExceptions::RaiseInvalidIntegerValue(const String& AName, int64_t AValue) {
  RaiseInvalidValue(AName, platform::IntToStr(AValue));
}

void TdxRichEditExceptions::RaiseInvalidSizeValue(const String& AName, const TSize& AValue) {
  RaiseInvalidValue(AName, platform::Format(u"(cx: %d, cy: %d)", {AValue.cx, AValue.cy},
                                            platform::FormatSettings::Invariant()));
}

void TdxRichEditExceptions::RaiseInternalError() {
  throw EdxRichEditException(platform::GetResourceString(sdxRichEditExceptionThrowInternalException));
}

void TdxRichEditExceptions::RaiseUnsupportedFormat() {
  throw EdxRichEditException(platform::GetResourceString(sdxRichEditExceptionUnsupportedFormatException));
}

void TdxRichEditExceptions::RaiseInvalidOperation(const String& AMessage) {
  throw platform::InvalidOperationException(AMessage);
}

void TdxRichEditExceptions::RaiseNotImplemented(const String& AMethodName) {
  if (AMethodName.empty()) throw platform::NotImplementedException(u"Not implemented");
  throw platform::NotImplementedException(u"Method " + AMethodName + u" is not implemented");
}

void TdxRichEditExceptions::ThrowArgumentException(const String& AName, const String& AValue) {
  throw EdxRichEditArgumentException(InvalidValueMessage(AName, AValue));
}

void TdxRichEditExceptions::ThrowArgumentException(const String& AName, int32_t AValue) {
  ThrowArgumentException(AName, platform::IntToStr(AValue));
}

void TdxRichEditExceptions::ThrowArgumentException(const String& AName, int64_t AValue) {
  ThrowArgumentException(AName, platform::IntToStr(AValue));
}

String TdxRichEditExceptions::ClassName(const std::type_info& AType) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(AType.name(), nullptr, nullptr, &status), &std::free);
  return platform::AsciiToString(status == 0 && demangled ? demangled.get() : AType.name());
}
