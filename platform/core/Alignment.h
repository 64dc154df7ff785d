#pragma once

#include <cstdint>

// The platform's text alignments, as the rich-text views and the sheet's drawing objects store
// them; ordinals as stored in files.
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
