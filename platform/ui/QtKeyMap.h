#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>

#include "platform/core/ShiftState.h"

namespace platform {

// The virtual key the keyboard tables use for a key of the toolkit: letters and digits are their
// capitals' codes, keypad keys (with the keypad modifier) their own; 0 for a key without one.
// Every key of the editor's tables goes through this one table.
uint16_t VirtualKeyOfQtKey(int AQtKey, Qt::KeyboardModifiers AModifiers);
// Shift, Ctrl and Alt of the toolkit's modifiers (the meta key counts as none).
TShiftState ShiftStateOfQtModifiers(Qt::KeyboardModifiers AModifiers);

}  // namespace platform
