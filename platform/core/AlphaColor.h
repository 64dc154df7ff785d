#pragma once

#include <cstdint>

// A colour as both engines, the canvas and the print report pass it: 32-bit ARGB, alpha in the
// top byte, then red, green and blue. 0 (transparent black) means "no colour set".
using TdxAlphaColor = uint32_t;
