#pragma once

#include <cstdint>

#include "platform/core/Set.h"

// The window system's shift state: which modifier keys and mouse buttons are down. Both engines'
// controllers and the spreadsheet's selection take it.
enum class TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = platform::Set<TShiftStateItem, 8>;
