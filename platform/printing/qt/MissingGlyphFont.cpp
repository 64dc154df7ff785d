/*
 * Builds a small TrueType font in memory in which each mapped character shows the same hollow box.
 * MappedCharacters filters the request, and a character's place in its result plus one is its
 * glyph number. BuildFont writes each table with TWriter, collects them in tag order, then puts
 * the directory with checksums and offsets in front. Counts and sizes recur across tables, so a
 * change to the box or the glyph order has to be carried through all of them.
 */
#include "platform/printing/qt/MissingGlyphFont.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/printing/qt/PdfFontFile.h"

namespace missing_glyph_font {

namespace {

// Big-endian writers, as the font format stores every number.
class TWriter {
 public:
  // Keeps the low byte only, so the wider writers can pass shifted values without masking them.
  void U8(uint32_t AValue) { FBytes.push_back(static_cast<char>(AValue & 0xFF)); }
  void U16(uint32_t AValue) {
    U8(AValue >> 8);
    U8(AValue);
  }
  // Negative numbers go out in two's complement: -200 becomes 0xFF38.
  void I16(int32_t AValue) { U16(static_cast<uint32_t>(AValue) & 0xFFFF); }
  void U32(uint32_t AValue) {
    U16(AValue >> 16);
    U16(AValue);
  }
  void Zeros(int32_t ACount) {
    for (int32_t i = 0; i < ACount; ++i) U8(0);
  }
  void Bytes(const QByteArray& ABytes) { FBytes.append(ABytes); }
  void Pad() {
    while (FBytes.size() % 4 != 0) U8(0);
  }
  const QByteArray& Data() const { return FBytes; }
  qsizetype Size() const { return FBytes.size(); }

 private:
  QByteArray FBytes;
};

// The box: an outer rectangle drawn clockwise and an inner one counter-clockwise, the ring
// between them filled.
QByteArray BoxGlyph() {
  // The opposite directions cancel the winding inside the inner rectangle, which leaves it hollow.
  const int32_t points[8][2] = {{50, 0},   {50, 700}, {550, 700}, {550, 0},
                                {100, 50}, {500, 50}, {500, 650}, {100, 650}};
  TWriter glyph;
  glyph.I16(2);  // contours
  // The bounds, lowest x and y before highest, must follow the points; head, hhea and hmtx repeat
  // some of them.
  glyph.I16(50);
  glyph.I16(0);
  glyph.I16(550);
  glyph.I16(700);
  glyph.U16(3);  // the last point of each contour
  glyph.U16(7);
  glyph.U16(0);                                // no instructions
  for (int i = 0; i < 8; ++i) glyph.U8(0x01);  // on the curve, coordinates as 16-bit deltas
  // All x deltas come before all y deltas, each counted from the point before, across both
  // contours. The x values run 50, 0, 500, 0, -450, 400, 0, -400.
  int32_t previous = 0;
  for (const auto& point : points) {
    glyph.I16(point[0] - previous);
    previous = point[0];
  }
  previous = 0;
  for (const auto& point : points) {
    glyph.I16(point[1] - previous);
    previous = point[1];
  }
  // The glyph is 56 bytes, already a multiple of four; padding keeps it so if the points change.
  glyph.Pad();
  return glyph.Data();
}

QByteArray NameTable(const std::string& AFamily) {
  const std::string& name = AFamily;
  TWriter table;
  // The family, full and PostScript names.
  const uint16_t ids[] = {1, 4, 6};
  table.U16(0);
  table.U16(3);
  // Where the string starts: a 6-byte header and three 12-byte records make 42.
  table.U16(6 + 12 * 3);
  for (uint16_t id : ids) {
    table.U16(3);  // Windows, Unicode BMP, US English
    table.U16(1);
    table.U16(0x409);
    table.U16(id);
    table.U16(static_cast<uint32_t>(name.size() * 2));
    table.U16(0);  // all three share the one string
  }
  // Each byte becomes one UTF-16 unit, so the family name is expected in ASCII. The cast keeps a
  // high byte from being sign-extended.
  for (char c : name) table.U16(static_cast<uint8_t>(c));
  return table.Data();
}

}  // namespace

std::vector<char32_t> MappedCharacters(const std::vector<char32_t>& ACharacters) {
  std::vector<char32_t> result;
  for (char32_t c : ACharacters) {
    // The map written below holds 16-bit codes and ends with 0xFFFF, so that code, anything above
    // it and surrogates cannot be entries.
    if (c == 0 || c >= 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
    // Repeats are dropped and the first order kept: A, B, A gives A and B, glyphs 1 and 2.
    if (std::find(result.begin(), result.end(), c) == result.end()) result.push_back(c);
  }
  return result;
}

QByteArray BuildFont(const std::vector<char32_t>& ACharacters, const std::string& AFamily) {
  const std::vector<char32_t> characters = MappedCharacters(ACharacters);
  const uint32_t glyphs = static_cast<uint32_t>(characters.size()) + 1;  // the empty glyph 0 first
  std::vector<std::pair<std::string, QByteArray>> tables;

  {  // the character map: one segment a character, glyph = character + delta
    std::vector<std::pair<char32_t, uint32_t>> sorted;
    for (size_t i = 0; i < characters.size(); ++i)
      sorted.emplace_back(characters[i], static_cast<uint32_t>(i + 1));
    // Segments must rise by character code; the pair carries each glyph number along.
    std::sort(sorted.begin(), sorted.end());
    // One more for the closing 0xFFFF segment.
    const uint32_t segments = static_cast<uint32_t>(sorted.size()) + 1;
    uint32_t power = 1, selector = 0;
    // Finds the largest power of two within the count, for the search fields. Five characters make
    // 6 segments, so power is 4 and selector 2, and the fields read 12, 8, 2, 4.
    while (power * 2 <= segments) {
      power *= 2;
      ++selector;
    }
    TWriter cmap;
    cmap.U16(0);
    cmap.U16(1);
    cmap.U16(3);
    cmap.U16(1);
    cmap.U32(12);
    cmap.U16(4);
    // The length in bytes: 16 fixed ones and four 16-bit arrays with an entry per segment.
    cmap.U16(16 + 8 * segments);
    cmap.U16(0);
    cmap.U16(segments * 2);
    cmap.U16(power * 2);
    cmap.U16(selector);
    cmap.U16(segments * 2 - power * 2);
    for (const auto& [c, g] : sorted) cmap.U16(c);
    cmap.U16(0xFFFF);
    cmap.U16(0);  // reserved
    // Start codes equal the end codes, as a segment spans one character.
    for (const auto& [c, g] : sorted) cmap.U16(c);
    cmap.U16(0xFFFF);
    // The delta wraps at 65536: for A (65) as glyph 1 it is 0xFFC0, and 65 + 0xFFC0 wraps to 1.
    for (const auto& [c, g] : sorted) cmap.U16((g - c) & 0xFFFF);
    // Takes 0xFFFF to glyph 0 by the same wrapping.
    cmap.U16(1);
    // A zero range offset makes the reader use the delta directly.
    for (size_t i = 0; i < segments; ++i) cmap.U16(0);
    tables.emplace_back("cmap", cmap.Data());
  }
  const QByteArray box = BoxGlyph();
  {
    TWriter glyf;
    for (uint32_t g = 1; g < glyphs; ++g) glyf.Bytes(box);
    tables.emplace_back("glyf", glyf.Data());
  }
  {
    TWriter head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0);  // checksum adjustment: not checked by the readers that take it
    head.U32(0x5F0F3CF5);
    head.U16(0x000B);
    head.U16(UnitsPerEm);
    head.Zeros(16);  // created, modified
    head.I16(0);
    head.I16(0);
    head.I16(Advance);
    head.I16(700);
    head.U16(0);
    head.U16(8);
    head.I16(2);
    head.I16(1);  // long offsets in loca
    head.I16(0);
    tables.emplace_back("head", head.Data());
  }
  {
    TWriter hhea;
    hhea.U32(0x00010000);
    hhea.I16(800);
    hhea.I16(-200);
    hhea.I16(0);
    hhea.U16(Advance);
    hhea.I16(0);
    hhea.I16(0);
    hhea.I16(550);
    hhea.I16(1);
    hhea.I16(0);
    hhea.I16(0);
    hhea.Zeros(8);
    hhea.I16(0);
    // As many metrics as glyphs, so hmtx must hold a full pair for each.
    hhea.U16(glyphs);
    tables.emplace_back("hhea", hhea.Data());
  }
  {
    TWriter hmtx;
    for (uint32_t g = 0; g < glyphs; ++g) {
      hmtx.U16(Advance);
      // The left bearing matches the box's lowest x; the empty glyph has none.
      hmtx.I16(g == 0 ? 0 : 50);
    }
    tables.emplace_back("hmtx", hmtx.Data());
  }
  {
    TWriter loca;
    uint32_t offset = 0;
    loca.U32(0);
    // One entry more than there are glyphs, since a glyph's length is the distance to the next
    // offset. Two characters give 0, 0, 56, 112, so glyph 0 is empty.
    for (uint32_t g = 0; g < glyphs; ++g) {
      if (g > 0) offset += static_cast<uint32_t>(box.size());
      loca.U32(offset);
    }
    tables.emplace_back("loca", loca.Data());
  }
  {
    TWriter maxp;
    maxp.U32(0x00010000);
    maxp.U16(glyphs);
    // Points and contours of the box, 8 and 2.
    maxp.U16(8);
    maxp.U16(2);
    maxp.U16(0);
    maxp.U16(0);
    maxp.U16(2);
    maxp.Zeros(16);
    tables.emplace_back("maxp", maxp.Data());
  }
  tables.emplace_back("name", NameTable(AFamily));
  {
    TWriter post;
    // Version 3 of this table carries no glyph names.
    post.U32(0x00030000);
    post.U32(0);
    post.I16(-100);
    post.I16(50);
    post.Zeros(20);
    tables.emplace_back("post", post.Data());
  }

  // The tables are in the order of their tags already.
  const uint32_t count = static_cast<uint32_t>(tables.size());
  // The same search fields for the directory: 9 tables give power 8 and selector 3, written as
  // 128, 3 and 16.
  uint32_t power = 1, selector = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++selector;
  }
  TWriter font;
  font.U32(0x00010000);
  font.U16(count);
  font.U16(power * 16);
  font.U16(selector);
  font.U16(count * 16 - power * 16);
  // Data begins after the 12-byte header and a 16-byte record per table, at 156 for 9 tables.
  uint32_t offset = 12 + 16 * count;
  for (const auto& [tag, data] : tables) {
    for (char c : tag) font.U8(static_cast<uint8_t>(c));
    font.U32(TrueTypeCheckSum(std::string_view(data.constData(), static_cast<size_t>(data.size()))));
    font.U32(offset);
    font.U32(static_cast<uint32_t>(data.size()));
    // Rounds up just as Pad does below, while the recorded length stays unpadded; if the two
    // differed, later offsets would miss their tables.
    offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
  }
  for (const auto& [tag, data] : tables) {
    font.Bytes(data);
    font.Pad();
  }
  return font.Data();
}

}  // namespace missing_glyph_font
