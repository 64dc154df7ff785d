#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"

// A colour as written in HTML, CSS, VML and RTF-adjacent syntax: "#RGB", "#ARGB", "#RRGGBB",
// "#AARRGGBB", "RRGGBB", "rgb(r, g, b)" or a colour name. 0 (transparent black) means that the
// text is no colour; nothing raises.
TdxAlphaColor ParseColorString(StringView AText);

// The opaque colour of an HTML or CSS2 system colour name (ASCII case ignored), or 0.
TdxAlphaColor ColorFromName(StringView AName);

struct TdxColorNameEntry {
  const Char* Name;
  TdxAlphaColor Color;
};
// The name table in lookup order: the 140 HTML names, then the 28 CSS2 system colours.
const TdxColorNameEntry* ColorNameTable(int32_t& ACount);
