#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Exceptions.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/utils/ResourceStrings.h"

// The engine's general error, raised with the texts of the engine's message list.
class EdxRichEditException : public platform::Exception {
  using platform::Exception::Exception;
};

class EdxRichEditArgumentException : public EdxRichEditException {
  using EdxRichEditException::EdxRichEditException;
};

class TdxNotImplementedException : public platform::NotImplementedException {
 public:
  TdxNotImplementedException();
};

class TdxInternalException : public platform::Exception {
 public:
  TdxInternalException();
};

// The engine's failure vocabulary. Every operation raises and never returns; messages are read
// through the localizer at the moment of raising.
class TdxRichEditExceptions {
 public:
  // "'<value>' is not a valid value for '<name>'"
  [[noreturn]] static void RaiseInvalidValue(const String& AName, const String& AValue);
  [[noreturn]] static void RaiseInvalidIntegerValue(const String& AName, int32_t AValue);
  [[noreturn]] static void RaiseInvalidIntegerValue(const String& AName, int64_t AValue);
  // The object's text form: its ToString() where it has one, else its class name; "nil" for
  // no object.
  template <typename T>
  [[noreturn]] static void RaiseInvalidObjectValue(const String& AName, const T* AValue) {
    RaiseInvalidValue(AName, AValue ? ObjectText(*AValue) : String(u"nil"));
  }
  [[noreturn]] static void RaiseInvalidObjectValue(const String& AName, std::nullptr_t) {
    RaiseInvalidValue(AName, u"nil");
  }
  // The size reads "(cx: 10, cy: -1)".
  [[noreturn]] static void RaiseInvalidSizeValue(const String& AName, const TSize& AValue);
  [[noreturn]] static void RaiseInternalError();
  [[noreturn]] static void RaiseUnsupportedFormat();
  [[noreturn]] static void RaiseInvalidOperation(const String& AMessage);
  // An empty name gives "Not implemented", otherwise "Method <name> is not implemented".
  [[noreturn]] static void RaiseNotImplemented(const String& AMethodName = String());

  // Argument checks of setters: the invalid-value message as an argument exception.
  [[noreturn]] static void ThrowArgumentException(const String& AName, const String& AValue);
  [[noreturn]] static void ThrowArgumentException(const String& AName, int32_t AValue);
  [[noreturn]] static void ThrowArgumentException(const String& AName, int64_t AValue);

  // The invalid-value message as it would be raised.
  static String InvalidValueMessage(const String& AName, const String& AValue);
  // A readable class name of a dynamic type, as objects without a text form of their own show.
  static String ClassName(const std::type_info& AType);

 private:
  template <typename T>
  static String ObjectText(const T& AValue) {
    if constexpr (requires {
                    { AValue.ToString() } -> std::convertible_to<String>;
                  })
      return AValue.ToString();
    else
      return ClassName(typeid(AValue));
  }
};
