#pragma once

#include <exception>
#include <string>

#include "platform/core/String.h"

namespace platform {

// Base of every exception the system raises; carries the user-visible message.
class Exception : public std::exception {
 public:
  explicit Exception(String AMessage);
  // Out of line, so that the vtable and the destructor are generated here once rather than in
  // every batch that throws or catches.
  ~Exception() override;
  const String& Message() const { return FMessage; }
  const char* what() const noexcept override { return FUtf8.c_str(); }

 private:
  String FMessage;
  std::string FUtf8;
};

class ArgumentException : public Exception {
  using Exception::Exception;
};
class ArgumentOutOfRangeException : public ArgumentException {
  using ArgumentException::ArgumentException;
};
class InvalidOperationException : public Exception {
  using Exception::Exception;
};
class NotImplementedException : public Exception {
  using Exception::Exception;
};
class OutOfRangeException : public Exception {
  using Exception::Exception;
};
// Text that is no number or date.
class ConvertException : public Exception {
  using Exception::Exception;
};
// The silent end of an operation the user cancelled (a password prompt, a question answered
// "No"): callers that show messages pass it over. Each engine's abort derives from it.
class AbortException : public Exception {
 public:
  AbortException() : Exception(u"Operation aborted") {}
};
// An operation that a class declares but does not support was called: a caller's error.
class AbstractException : public Exception {
 public:
  AbstractException() : Exception(u"Abstract operation called") {}
};
// File and stream errors.
class IOException : public Exception {
  using Exception::Exception;
};

// Raises OutOfRangeException "List index out of bounds (AIndex)". Out of line: the lists and caches
// that check their indices are templates, and every instantiation of them used to carry its own copy
// of the message's formatting, generated again in every batch that used the list.
[[noreturn]] void ThrowListIndexError(int32_t AIndex);

}  // namespace platform
