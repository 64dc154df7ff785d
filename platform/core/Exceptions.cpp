#include "platform/core/Exceptions.h"

#include <utility>

#include "platform/core/Format.h"

namespace platform {

Exception::Exception(String AMessage) : FMessage(std::move(AMessage)), FUtf8(ToUtf8(FMessage)) {}

Exception::~Exception() = default;

void ThrowListIndexError(int32_t AIndex) {
  throw OutOfRangeException(Format(u"List index out of bounds (%d)", {AIndex}));
}

}  // namespace platform
