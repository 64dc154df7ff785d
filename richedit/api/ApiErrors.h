#pragma once

#include <cstdint>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "richedit/model/utils/ResourceStrings.h"

// The list error of the API's collections, as the platform's lists raise it.
[[noreturn]] inline void RaiseApiListIndexOutOfBounds(int32_t AIndex) {
  throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
}

// The defaults of a document are no style: they are never reset.
[[noreturn]] inline void RaiseCantResetDefaultProperties() {
  throw platform::InvalidOperationException(
      platform::GetResourceString(sdxRichEditExceptionCantResetDefaultProperties));
}
