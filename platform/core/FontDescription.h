#pragma once

#include "platform/core/String.h"

namespace platform {

// A font as the user interface hands it to the engine (the font dialog, the font box): the
// toolkit's font object reduced to what character formatting takes from it.
struct FontDescription {
  String Name;
  double Size = 0;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
};

}  // namespace platform
