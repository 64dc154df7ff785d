/*
 * Cuts a TrueType font down to the glyphs a document uses, and derives the metrics, flags and
 * glyph-to-text map a PDF needs beside it. The tables come either from the toolkit's font object
 * or from a raw file's directory, and both routes meet in one cutting routine as string views.
 * There the location table is checked first, then composite glyphs are followed to mark what
 * stays, and last the tables are rebuilt and checksummed. The views only borrow, so the buffers
 * behind them must outlive the call. A font whose required tables do not read gives an empty
 * string or nullopt, not a partial result.
 */
#include "platform/printing/qt/PdfFontFile.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Big-endian reads, as the font format stores every number; the caller checks the bounds.
uint16_t U16(std::string_view AData, size_t AAt) {
  // The cast to uint8_t comes first because char may be signed: a byte of 0x80 would otherwise
  // spread its sign over the upper bits.
  return static_cast<uint16_t>((static_cast<uint8_t>(AData[AAt]) << 8) |
                               static_cast<uint8_t>(AData[AAt + 1]));
}
int16_t I16(std::string_view AData, size_t AAt) { return static_cast<int16_t>(U16(AData, AAt)); }
uint32_t U32(std::string_view AData, size_t AAt) {
  return (static_cast<uint32_t>(U16(AData, AAt)) << 16) | U16(AData, AAt + 2);
}

void PutU16(std::string& AOut, uint32_t AValue) {
  AOut.push_back(static_cast<char>((AValue >> 8) & 0xFF));
  AOut.push_back(static_cast<char>(AValue & 0xFF));
}
void PutU32(std::string& AOut, uint32_t AValue) {
  PutU16(AOut, AValue >> 16);
  PutU16(AOut, AValue & 0xFFFF);
}
// Overwrites four bytes that must already exist, for fields whose value is known only after later
// data has been written.
void SetU32(std::string& AOut, size_t AAt, uint32_t AValue) {
  for (int i = 0; i < 4; ++i) AOut[AAt + i] = static_cast<char>((AValue >> (24 - 8 * i)) & 0xFF);
}
// The outer modulo keeps an aligned buffer as it is: 5 bytes get 3 zeros, 8 bytes get none instead
// of 4.
void Pad4(std::string& AOut) { AOut.append((4 - AOut.size() % 4) % 4, '\0'); }

// Composite glyph flags.
constexpr uint16_t ARG_1_AND_2_ARE_WORDS = 0x1;
constexpr uint16_t WE_HAVE_A_SCALE = 0x8;
constexpr uint16_t MORE_COMPONENTS = 0x20;
constexpr uint16_t WE_HAVE_AN_X_AND_Y_SCALE = 0x40;
constexpr uint16_t WE_HAVE_A_TWO_BY_TWO = 0x80;
constexpr uint16_t WE_HAVE_INSTRUCTIONS = 0x100;

// Deeper nesting than this is no font's design but a loop or an attack; rasterisers stop earlier.
constexpr int32_t MaxComponentDepth = 16;

// The glyph table of a font read for the cut: where each glyph's outline lies, checked once so
// that the glyph walk below needs no further bounds than those of a glyph's own bytes.
class TGlyphTable {
 public:
  // Must return true before the other methods are used, as they read the location table without
  // checking it.
  bool Read(const TTrueTypeTables& ATables) {
    const std::string_view head = ATables.Head, maxp = ATables.Maxp;
    if (head.size() < 54 || U32(head, 12) != 0x5F0F3CF5 || maxp.size() < 6) return false;
    const int16_t locaFormat = I16(head, 50);
    if (locaFormat != 0 && locaFormat != 1) return false;
    FLong = locaFormat == 1;
    FCount = U16(maxp, 4);
    FLoca = ATables.Loca;
    FGlyf = ATables.Glyf;
    if (FCount == 0 || FGlyf.empty()) return false;
    // The location table has one entry more than there are glyphs, so that the last glyph has an
    // end too.
    if (FLoca.size() < (static_cast<size_t>(FCount) + 1) * (FLong ? 4 : 2)) return false;
    // Offsets that never fall and never pass the end of the glyph table are what lets Glyph()
    // subtract neighbours without wrapping and call substr without throwing.
    uint32_t previous = 0;
    for (uint32_t g = 0; g <= FCount; ++g) {
      const uint32_t offset = Offset(g);
      if (offset < previous || offset > FGlyf.size()) return false;
      previous = offset;
    }
    return true;
  }
  uint32_t Count() const { return FCount; }
  uint32_t Offset(uint32_t AGlyph) const {
    // The short format stores half the offset: an entry of 50 means byte 100.
    return FLong ? U32(FLoca, AGlyph * 4) : U16(FLoca, AGlyph * 2) * 2u;
  }
  // AGlyph must be below Count(), since the end is read from the next entry. Two equal offsets
  // give an empty view, a glyph without an outline.
  std::string_view Glyph(uint32_t AGlyph) const {
    const uint32_t start = Offset(AGlyph);
    return FGlyf.substr(start, Offset(AGlyph + 1) - start);
  }

 private:
  // Views into the caller's tables; nothing is copied.
  std::string_view FLoca, FGlyf;
  uint32_t FCount = 0;
  bool FLong = false;
};

// The middle state exists only during the walk and is what tells a loop from a component shared by
// several composites.
enum : uint8_t { gsDropped = 0, gsVisiting = 1, gsKept = 2 };

// Marks AGlyph kept with every glyph its components name, checking each composite's records as it
// goes. A glyph is walked once, so the work is bounded by the glyph table's size; a component that
// leads back to a glyph being walked is a loop, and the font is refused.
bool Keep(const TGlyphTable& ATable, uint32_t AGlyph, int32_t ADepth, std::vector<uint8_t>& AStates) {
  // A component already walked is accepted at once, whatever the depth it is now reached from.
  if (AStates[AGlyph] == gsKept) return true;
  if (AStates[AGlyph] == gsVisiting || ADepth > MaxComponentDepth) return false;
  const std::string_view glyph = ATable.Glyph(AGlyph);
  // No outline at all is valid, as for a space, and so it is not held to the header size below.
  if (glyph.empty()) {
    AStates[AGlyph] = gsKept;
    return true;
  }
  if (glyph.size() < 10) return false;
  // The first field is the contour count; a negative one marks a composite.
  if (I16(glyph, 0) >= 0) {
    AStates[AGlyph] = gsKept;  // a simple outline: its points are the renderer's to read
    return true;
  }
  // Set before the recursion, so that a component leading back here meets this state and is
  // refused.
  AStates[AGlyph] = gsVisiting;
  // The component records follow the 10-byte glyph header.
  size_t at = 10;
  uint16_t flags = 0, allFlags = 0;
  do {
    if (at + 4 > glyph.size()) return false;
    flags = U16(glyph, at);
    allFlags |= flags;
    const uint16_t component = U16(glyph, at + 2);
    // The record's length depends on its flags: two words of flags and glyph number, then the
    // arguments, then an optional transform. With word arguments and a single scale it is 4 + 4 +
    // 2 = 10 bytes.
    at += 4 + ((flags & ARG_1_AND_2_ARE_WORDS) ? 4 : 2);
    if (flags & WE_HAVE_A_TWO_BY_TWO)
      at += 8;
    else if (flags & WE_HAVE_AN_X_AND_Y_SCALE)
      at += 4;
    else if (flags & WE_HAVE_A_SCALE)
      at += 2;
    // Checked before the recursion, because the component number indexes both the state vector and
    // the location table.
    if (at > glyph.size() || component >= ATable.Count()) return false;
    if (!Keep(ATable, component, ADepth + 1, AStates)) return false;
  } while (flags & MORE_COMPONENTS);
  // The flag may stand on any component, hence the flags gathered over all of them. The
  // instructions follow the last record as a 16-bit length and that many bytes.
  if (allFlags & WE_HAVE_INSTRUCTIONS) {
    if (at + 2 > glyph.size() || at + 2 + U16(glyph, at) > glyph.size()) return false;
  }
  AStates[AGlyph] = gsKept;
  return true;
}

struct TOutTable {
  std::array<char, 4> Tag;
  std::string_view Data;  // the glyph and location tables point into the output's scratch
};

}  // namespace

// Only bounds and the directory are checked here, not the contents of the tables. Table offsets
// count from the start of the file, in a collection too, where the directory itself lies further
// in.
std::optional<TTrueTypeTables> ReadTrueTypeTables(std::string_view AFontFile) {
  size_t directory = 0;
  if (AFontFile.size() >= 16 && AFontFile.substr(0, 4) == "ttcf") {
    // A collection that lists no fonts has no first directory offset to follow.
    if (U32(AFontFile, 8) == 0) return std::nullopt;
    directory = U32(AFontFile, 12);
  }
  if (directory > AFontFile.size() || AFontFile.size() - directory < 12) return std::nullopt;
  const uint32_t version = U32(AFontFile, directory);
  // 'OTTO' fonts pass here, but normally have no glyf table, so the cut later returns an empty
  // string for them.
  if (version != 0x00010000 && version != 0x74727565 /* 'true' */ && version != 0x4F54544F /* 'OTTO' */)
    return std::nullopt;
  const uint32_t count = U16(AFontFile, directory + 4);
  if (AFontFile.size() - directory - 12 < count * 16ull) return std::nullopt;
  TTrueTypeTables tables;
  const std::pair<const char*, std::string_view*> wanted[] = {
      {"head", &tables.Head}, {"hhea", &tables.Hhea}, {"maxp", &tables.Maxp},
      {"hmtx", &tables.Hmtx}, {"loca", &tables.Loca}, {"glyf", &tables.Glyf},
      {"cvt ", &tables.Cvt},  {"fpgm", &tables.Fpgm}, {"prep", &tables.Prep}};
  // Every record is checked, so one table outside the file refuses the font even if the cut does
  // not need that table. If a tag occurs twice, the last record wins.
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = directory + 12 + i * 16;
    const uint64_t offset = U32(AFontFile, record + 8), length = U32(AFontFile, record + 12);
    // The length is compared with what remains after the offset, which is why the offset has to be
    // tested first: the subtraction cannot then wrap.
    if (offset > AFontFile.size() || length > AFontFile.size() - offset) return std::nullopt;
    for (const auto& [tag, view] : wanted)
      if (AFontFile.compare(record, 4, tag) == 0) *view = AFontFile.substr(offset, length);
  }
  return tables;
}

uint32_t TrueTypeCheckSum(std::string_view AData) {
  // The sum wraps at 32 bits, as the format's checksum does. The bytes 00 00 00 01 02 give
  // 0x00000001 + 0x02000000 = 0x02000001.
  uint32_t sum = 0;
  const size_t whole = AData.size() / 4 * 4;
  for (size_t i = 0; i < whole; i += 4) sum += U32(AData, i);
  uint32_t last = 0;
  for (size_t i = whole; i < AData.size(); ++i)
    last |= static_cast<uint32_t>(static_cast<uint8_t>(AData[i])) << (24 - 8 * (i - whole));
  return sum + last;
}

// Glyph numbers survive the cut, so every table indexed by them keeps its full length or its entry
// count; dropped glyphs only lose their content.
std::string SubsetTrueTypeTables(const TTrueTypeTables& ATables, const std::vector<uint16_t>& AGlyphs) {
  TGlyphTable table;
  // 36 bytes of hhea are needed to reach the count of long metrics at offset 34.
  if (!table.Read(ATables) || ATables.Hhea.size() < 36) return {};
  const uint32_t count = table.Count(), metrics = U16(ATables.Hhea, 34);
  // At least one long metric must exist, because the glyphs after the long ones take their advance
  // from the last of them.
  if (metrics == 0 || metrics > count || ATables.Hmtx.size() < metrics * 4ull) return {};
  std::vector<uint8_t> states(count, gsDropped);
  // Glyph 0 is what a viewer shows for a missing character, so it is kept whether or not it was
  // asked for.
  if (!Keep(table, 0, 0, states)) return {};
  for (uint16_t glyph : AGlyphs)
    if (glyph < count && !Keep(table, glyph, 0, states)) return {};

  // The new glyph and location tables side by side in one buffer: kept outlines each on a 4-byte
  // boundary, a dropped glyph an empty range.
  size_t glyfSize = 0;
  for (uint32_t g = 0; g < count; ++g)
    if (states[g] == gsKept) glyfSize += (table.Glyph(g).size() + 3) / 4 * 4;
  std::string scratch;
  // Room for the padded outlines and for count + 1 four-byte offsets.
  scratch.reserve(glyfSize + (count + 1) * 4);
  for (uint32_t g = 0; g < count; ++g)
    if (states[g] == gsKept) {
      scratch.append(table.Glyph(g));
      Pad4(scratch);
    }
  uint32_t offset = 0;
  // This must round sizes exactly as the padding above did, or the offsets would drift from the
  // outlines. A dropped glyph writes the same offset as the one after it, which makes its range
  // empty.
  for (uint32_t g = 0; g < count; ++g) {
    PutU32(scratch, offset);
    if (states[g] == gsKept) offset += static_cast<uint32_t>((table.Glyph(g).size() + 3) / 4 * 4);
  }
  PutU32(scratch, offset);
  // Taken only once scratch is complete, since a later append could move the buffer under both
  // views.
  const std::string_view glyf = std::string_view(scratch).substr(0, glyfSize);
  const std::string_view loca = std::string_view(scratch).substr(glyfSize);
  // The metrics of dropped glyphs zeroed, which the file's compression takes to almost nothing (a
  // font of tens of thousands of glyphs keeps a few); the last long metric stays, as the glyphs
  // after it take their advance from it.
  std::string hmtx(ATables.Hmtx);
  for (uint32_t g = 0; g < count; ++g) {
    if (states[g] == gsKept || g + 1 == metrics) continue;
    // Long metrics take 4 bytes (advance and side bearing), the rest 2 (side bearing alone). With
    // 3 long metrics, glyph 5 lies at 3 * 4 + 2 * 2 = 16.
    const size_t at = g < metrics ? g * 4ull : metrics * 4ull + (g - metrics) * 2ull;
    const size_t length = g < metrics ? 4 : 2;
    // The side bearings after the long metrics were not checked for length, so a table that ends
    // early is cleared only as far as it goes.
    if (at + length <= hmtx.size()) std::memset(&hmtx[at], 0, length);
  }

  // In tag order, as the directory lists them.
  const TOutTable all[] = {{{'c', 'v', 't', ' '}, ATables.Cvt},  {{'f', 'p', 'g', 'm'}, ATables.Fpgm},
                           {{'g', 'l', 'y', 'f'}, glyf},         {{'h', 'e', 'a', 'd'}, ATables.Head},
                           {{'h', 'h', 'e', 'a'}, ATables.Hhea}, {{'h', 'm', 't', 'x'}, hmtx},
                           {{'l', 'o', 'c', 'a'}, loca},         {{'m', 'a', 'x', 'p'}, ATables.Maxp},
                           {{'p', 'r', 'e', 'p'}, ATables.Prep}};
  // Tables the font lacks get no directory entry, so they are counted before the header is
  // written.
  uint32_t tableCount = 0;
  size_t size = 12;
  for (const TOutTable& t : all)
    if (!t.Data.empty()) {
      ++tableCount;
      size += 16 + (t.Data.size() + 3) / 4 * 4;
    }
  // The header's search fields need the largest power of two not above the table count. For 9
  // tables that is 8, giving a range of 128, a selector of 3 and a shift of 144 - 128 = 16.
  uint32_t power = 1, selector = 0;
  while (power * 2 <= tableCount) {
    power *= 2;
    ++selector;
  }
  std::string out;
  out.reserve(size);
  PutU32(out, 0x00010000);
  PutU16(out, tableCount);
  PutU16(out, power * 16);
  PutU16(out, selector);
  PutU16(out, tableCount * 16 - power * 16);
  const size_t records = out.size();
  // The directory's space is set aside now and filled in as each table's place and sum become
  // known.
  out.resize(records + tableCount * 16);
  size_t record = records, headAt = 0;
  uint32_t total = 0;
  for (const TOutTable& t : all) {
    if (t.Data.empty()) continue;
    const size_t at = out.size();
    out.append(t.Data);
    uint32_t sum = 0;
    if (std::memcmp(t.Tag.data(), "head", 4) == 0) {
      headAt = at;
      // The changes go into the output copy. The location table above is always written with long
      // offsets, so head has to say so even where the font used short ones.
      SetU32(out, at + 8, 0);  // checkSumAdjustment, set once the whole file is summed
      out[at + 50] = 0;        // indexToLocFormat: long offsets
      out[at + 51] = 1;
    }
    // Summed after the head fields are changed and before padding; the sum treats missing last
    // bytes as zeros, so padding would not alter it.
    sum = TrueTypeCheckSum(std::string_view(out).substr(at));
    Pad4(out);
    std::memcpy(&out[record], t.Tag.data(), 4);
    SetU32(out, record + 4, sum);
    SetU32(out, record + 8, static_cast<uint32_t>(at));
    // The directory gives the length without padding, while the next table starts after it.
    SetU32(out, record + 12, static_cast<uint32_t>(t.Data.size()));
    record += 16;
    total += sum;
  }
  // The tables' sums are already in the total, so only the header and the finished directory
  // remain to be added.
  total += TrueTypeCheckSum(std::string_view(out).substr(0, records + tableCount * 16));
  // The format wants the whole file to sum to 0xB1B0AFBA, so the adjustment is what is missing
  // from that, modulo 2^32. The sum of head in the directory stays the one taken with this field
  // at zero.
  SetU32(out, headAt + 8, 0xB1B0AFBA - total);
  return out;
}

std::string SubsetTrueTypeFont(const QRawFont& AFont, const std::vector<uint16_t>& AGlyphs) {
  if (!AFont.isValid()) return {};
  // The order must match the fields of TTrueTypeTables, which is filled by position below.
  const char* tags[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep"};
  // These arrays own the bytes that the views point to and so have to live until the cut returns.
  QByteArray data[9];
  for (int i = 0; i < 9; ++i) data[i] = AFont.fontTable(tags[i]);
  const auto view = [&](int i) {
    return std::string_view(data[i].constData(), static_cast<size_t>(data[i].size()));
  };
  const TTrueTypeTables tables{view(0), view(1), view(2), view(3), view(4),
                               view(5), view(6), view(7), view(8)};
  return SubsetTrueTypeTables(tables, AGlyphs);
}

namespace {

bool IsPdfNameCharacter(char32_t AChar) {
  return (AChar >= 'A' && AChar <= 'Z') || (AChar >= 'a' && AChar <= 'z') || (AChar >= '0' && AChar <= '9') ||
         AChar == '-' || AChar == '_' || AChar == '+' || AChar == ',';
}

// The PostScript name from the name table: a Windows or Unicode record (UTF-16) first, else a
// Macintosh one (single bytes); characters a PDF name would have to escape are dropped.
std::string PostScriptNameOf(std::string_view AName) {
  if (AName.size() < 6) return {};
  // The record count and the start of the string storage; each record's own offset counts from
  // that start.
  const uint32_t count = U16(AName, 2), strings = U16(AName, 4);
  if (AName.size() < 6 + count * 12ull || strings > AName.size()) return {};
  std::string best;
  int32_t bestRank = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 6 + i * 12;
    const uint16_t platform = U16(AName, record), id = U16(AName, record + 6);
    const size_t length = U16(AName, record + 8), offset = strings + U16(AName, record + 10);
    // A record of another kind or one reaching outside the table is passed over, so one bad entry
    // does not cost the font its name.
    if (id != 6 || offset + length > AName.size()) continue;
    const bool wide = platform == 0 || platform == 3;
    // Platforms outside these three rank 0 and never pass the test below, as bestRank starts at 0.
    // Among records of equal rank the first usable one stays.
    const int32_t rank = platform == 3 ? 3 : platform == 0 ? 2 : platform == 1 ? 1 : 0;
    if (rank <= bestRank) continue;
    std::string name;
    // A wide string needs both bytes of a unit, so an odd byte at its end is ignored.
    for (size_t at = offset; at + (wide ? 1 : 0) < offset + length; at += wide ? 2 : 1) {
      const char32_t c = wide ? U16(AName, at) : static_cast<uint8_t>(AName[at]);
      if (IsPdfNameCharacter(c)) name.push_back(static_cast<char>(c));
    }
    // A name left with no usable characters does not take the rank, so a lower-ranked record can
    // still supply one.
    if (name.empty()) continue;
    best = std::move(name);
    bestRank = rank;
  }
  return best;
}

std::string_view View(const QByteArray& AData) {
  return std::string_view(AData.constData(), static_cast<size_t>(AData.size()));
}

}  // namespace

std::optional<TPdfFontFacts> ReadPdfFontFacts(const QRawFont& AFont) {
  if (!AFont.isValid()) return std::nullopt;
  const QByteArray headData = AFont.fontTable("head"), hheaData = AFont.fontTable("hhea"),
                   maxpData = AFont.fontTable("maxp"), hmtxData = AFont.fontTable("hmtx"),
                   os2Data = AFont.fontTable("OS/2"), postData = AFont.fontTable("post"),
                   nameData = AFont.fontTable("name");
  const std::string_view head = View(headData), hhea = View(hheaData), maxp = View(maxpData),
                         hmtx = View(hmtxData), os2 = View(os2Data), post = View(postData);
  if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return std::nullopt;
  const uint16_t unitsPerEm = U16(head, 18);
  const uint32_t glyphs = U16(maxp, 4), metrics = U16(hhea, 34);
  // The metrics - 1 below relies on there being at least one long metric.
  if (unitsPerEm == 0 || glyphs == 0 || metrics == 0 || metrics > glyphs || hmtx.size() < metrics * 4ull)
    return std::nullopt;
  // Font units to thousandths of an em: at 2048 units per em, an advance of 1024 becomes 500.
  const double scale = 1000.0 / unitsPerEm;

  TPdfFontFacts facts;
  facts.PostScriptName = PostScriptNameOf(View(nameData));
  // The name must not end up empty: the toolkit's family and style are tried next, through the
  // same character filter, and a fixed word comes last.
  if (facts.PostScriptName.empty()) {
    const QString fallback = AFont.familyName() + AFont.styleName();
    for (QChar c : fallback)
      if (IsPdfNameCharacter(c.unicode())) facts.PostScriptName.push_back(static_cast<char>(c.unicode()));
    if (facts.PostScriptName.empty()) facts.PostScriptName = "Font";
  }
  for (int i = 0; i < 4; ++i) facts.BBox[i] = I16(head, 36 + 2 * i) * scale;
  facts.Ascent = I16(hhea, 4) * scale;
  facts.Descent = I16(hhea, 6) * scale;
  facts.Advances.resize(glyphs);
  // Glyphs past the long metrics repeat the last advance: with 3 of them, glyph 7 reads entry 2.
  for (uint32_t g = 0; g < glyphs; ++g) facts.Advances[g] = U16(hmtx, std::min(g, metrics - 1) * 4) * scale;

  bool italic = (U16(head, 44) & 0x2) != 0, serif = false, fixedPitch = false;
  if (post.size() >= 16) {
    // A signed 16.16 fixed-point number: 0xFFF40000 reads as -12.0. The cast has to come before
    // the division to keep the sign.
    facts.ItalicAngle = static_cast<int32_t>(U32(post, 4)) / 65536.0;
    fixedPitch = U32(post, 12) != 0;
  }
  // The toolkit measures at the font's pixel size, so dividing by that size gives thousandths of
  // an em. The font's own value replaces this below if it has a positive one.
  facts.CapHeight = AFont.capHeight() * 1000.0 / AFont.pixelSize();
  if (os2.size() >= 78) {
    const uint16_t version = U16(os2, 0), weight = U16(os2, 4);
    // A weight outside this range leaves StemV at its default of 80. Inside it, 400 gives 88 and
    // 700 gives 166.
    if (weight >= 1 && weight <= 1000) {
      // No table holds the stems' width; this estimate from the weight is what viewers get by
      // with, as they use it only to pick a stand-in for a font they cannot show.
      facts.StemV = std::round(50 + (weight / 65.0) * (weight / 65.0));
    }
    const uint8_t familyClass = static_cast<uint8_t>(os2[30]);
    const uint8_t panoseFamily = static_cast<uint8_t>(os2[32]), panoseSerif = static_cast<uint8_t>(os2[33]);
    // The PANOSE bytes decide only when the family class is 0, that is, unclassified.
    serif = (familyClass >= 1 && familyClass <= 7) ||
            (familyClass == 0 && panoseFamily == 2 && panoseSerif >= 2 && panoseSerif <= 10);
    italic = italic || (U16(os2, 62) & 0x1) != 0;
    // The cap height field exists from version 2 on and lies beyond the 78 bytes checked above, so
    // it needs its own length test.
    if (version >= 2 && os2.size() >= 90 && I16(os2, 88) > 0) facts.CapHeight = I16(os2, 88) * scale;
    // Used only when hhea gives neither value; a single zero there is taken as meant.
    if (facts.Ascent == 0 && facts.Descent == 0) {
      facts.Ascent = I16(os2, 68) * scale;
      facts.Descent = I16(os2, 70) * scale;
    }
  }
  // Any of three signs makes the font italic: the style bit in head, the selection bit in OS/2, or
  // a slant angle other than zero.
  facts.Flags = 4 | (fixedPitch ? 1 : 0) | (serif ? 2 : 0) | (italic || facts.ItalicAngle != 0 ? 64 : 0);
  return facts;
}

std::string PdfToUnicodeCMap(const std::map<uint16_t, std::u16string>& AGlyphTexts) {
  // The format keeps a destination string within 512 bytes.
  constexpr size_t MaxUnits = 256;
  static constexpr char Hex[] = "0123456789ABCDEF";
  // Writes exactly four digits, leading zeros included: 0x41 becomes 0041. Glyph codes and UTF-16
  // units both fit.
  const auto hex4 = [](std::string& AOut, uint32_t AValue) {
    for (int shift = 12; shift >= 0; shift -= 4) AOut.push_back(Hex[(AValue >> shift) & 0xF]);
  };
  std::string out =
      "/CIDInit /ProcSet findresource begin\n"
      "12 dict begin\n"
      "begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n"
      "/CMapType 2 def\n"
      "1 begincodespacerange\n"
      "<0000> <FFFF>\n"
      "endcodespacerange\n";
  // Counted beforehand because each block states its number of entries ahead of them, and glyphs
  // with empty text must not be included.
  size_t entries = 0;
  for (const auto& [glyph, text] : AGlyphTexts)
    if (!text.empty()) ++entries;
  auto it = AGlyphTexts.begin();
  while (entries > 0) {
    // 250 entries make blocks of 100, 100 and 50.
    const size_t block = std::min<size_t>(entries, 100);
    out += std::to_string(block) + " beginbfchar\n";
    // The iterator carries on from block to block and steps over empty texts without counting
    // them. It cannot run past the map's end, since entries holds exactly the non-empty texts
    // still to come.
    for (size_t done = 0; done < block; ++it) {
      if (it->second.empty()) continue;
      size_t units = std::min(it->second.size(), MaxUnits);
      // Only a shortened text is trimmed: if unit 256 is the first half of a pair whose second
      // half was cut off, 255 units are written.
      if (units < it->second.size() && it->second[units - 1] >= 0xD800 && it->second[units - 1] <= 0xDBFF)
        --units;  // never half a surrogate pair
      out.push_back('<');
      hex4(out, it->first);
      out += "> <";
      for (size_t i = 0; i < units; ++i) hex4(out, it->second[i]);
      out += ">\n";
      ++done;
    }
    out += "endbfchar\n";
    entries -= block;
  }
  out +=
      "endcmap\n"
      "CMapName currentdict /CMap defineresource pop\n"
      "end\n"
      "end\n";
  return out;
}
