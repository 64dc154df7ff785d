#pragma once
#include <QRawFont>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file of a TrueType font cut down to the glyphs a document shows, for embedding as a PDF
// FontFile2: the font's tables that drawing needs (head, hhea, maxp, hmtx, loca, glyf, and cvt,
// fpgm, prep where the font has them), every glyph's outline emptied but those of AGlyphs, glyph
// 0 and the glyphs that composite glyphs among them are made of; the glyph numbers are unchanged.
// Empty when the font has no TrueType outlines (a CFF font) or its tables do not read. A glyph
// number the font does not have is passed over.
std::string SubsetTrueTypeFont(const QRawFont& AFont, const std::vector<uint16_t>& AGlyphs);

// What a PDF font descriptor and width array need of a TrueType font, in thousandths of an em.
struct TPdfFontFacts {
  std::string PostScriptName;  // the name table's PostScript name (ID 6), else the family and
                               // style without spaces; only characters a PDF name may hold
                               // without escapes (letters, digits, '-', '_', '+', ',')
  int32_t Flags = 0;           // the descriptor's /Flags (symbolic 4 always; fixed pitch 1,
                               // serif 2, italic 64 where the font says so)
  double Ascent = 0, Descent = 0, CapHeight = 0, ItalicAngle = 0, StemV = 80;
  double BBox[4] = {0, 0, 0, 0};  // head's xMin yMin xMax yMax
  std::vector<double> Advances;   // hmtx advance of every glyph (the last metric repeats)
};
std::optional<TPdfFontFacts> ReadPdfFontFacts(const QRawFont& AFont);

// The text of a ToUnicode CMap stream that maps each glyph (its two-byte code) to its text
// (UTF-16, one or more code units: a ligature maps to all its characters). Glyphs with empty text
// are left out. bfchar blocks of at most 100 entries, as the format allows.
std::string PdfToUnicodeCMap(const std::map<uint16_t, std::u16string>& AGlyphTexts);

// The same cut on a font's tables wherever they come from: the toolkit's font above, or the table
// directory of a font file (an .ttf's bytes, the first font of a collection), which is how a
// damaged file is seen before any font loader has mended or refused it. The views point into
// storage the caller keeps; a table the font lacks is empty.
struct TTrueTypeTables {
  std::string_view Head, Hhea, Maxp, Hmtx, Loca, Glyf, Cvt, Fpgm, Prep;
};
// The tables of an sfnt file, from its directory; nothing when the directory does not read (cut
// short, a table outside the file, an unknown version).
std::optional<TTrueTypeTables> ReadTrueTypeTables(std::string_view AFontFile);
std::string SubsetTrueTypeTables(const TTrueTypeTables& ATables, const std::vector<uint16_t>& AGlyphs);
// The sum of a table's big-endian words, its last word padded with zeros, as a font's table
// directory gives it.
uint32_t TrueTypeCheckSum(std::string_view AData);
