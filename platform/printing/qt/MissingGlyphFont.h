#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

// A small TrueType font made on the spot whose glyphs are all the missing-glyph box, one glyph
// for each of the given characters, mapped to it. Printed through it, a character that no
// installed font has shows as the box and stays in a PDF's text: the PDF writer names each
// glyph's character from the font's own character map. Characters outside the Basic
// Multilingual Plane, and the surrogates, get no glyph of their own (the writer would not name
// them). Glyph 1 is the first character's, in the order given; duplicates are dropped.
namespace missing_glyph_font {

// Font units: the box stands on the baseline, cap height high, in an advance of 600 of 1000.
constexpr int32_t UnitsPerEm = 1000;
constexpr int32_t Advance = 600;

// The characters that get a glyph, in glyph order (glyph i + 1 for character i).
std::vector<char32_t> MappedCharacters(const std::vector<char32_t>& ACharacters);
// The font file, its family (and full and PostScript names) AFamily, ASCII letters and digits.
QByteArray BuildFont(const std::vector<char32_t>& ACharacters, const std::string& AFamily);

}  // namespace missing_glyph_font
