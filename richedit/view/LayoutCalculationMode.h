#pragma once

#include <cstdint>

// Whether a server keeps a layout of its own, formatted in the background (Automatic), or lays
// the document out only when asked (Manual). Shared by the document server and the layout API
// above it, so one definition sits below both.
enum class TdxCalculationModeType : uint8_t { Automatic = 0, Manual = 1 };
