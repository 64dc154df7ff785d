/*
 * Checks cutting a TrueType font down to chosen glyphs, reading the figures that describe a face
 * in a PDF, and writing the map from glyphs back to text. Most tests take the tables of an
 * installed font into a map, change some bytes, and join them into a file again. That file goes
 * straight to the table reader and the cutter, or through the toolkit's font loader first, so that
 * both ways in are covered. Expected values are read from the same tables or measured by the
 * toolkit, so the named families must be installed. The font tests need the GUI application their
 * fixture holds; the map test needs no font and stands outside it.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/printing/qt/PdfFontFile.h"

namespace {

// Font files store numbers high byte first. The cast through uint8_t keeps a byte such as 0xE9
// from being sign-extended where char is signed. The position is not checked: both bytes must lie
// inside the data.
uint32_t ReadU16(std::string_view AData, size_t AAt) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(AData[AAt])) << 8) |
         static_cast<uint8_t>(AData[AAt + 1]);
}
uint32_t ReadU32(std::string_view AData, size_t AAt) {
  return (ReadU16(AData, AAt) << 16) | ReadU16(AData, AAt + 2);
}
// Overwrites two bytes in place, so the string must already be long enough. Bits above the low 16
// are dropped.
void WriteU16(std::string& AData, size_t AAt, uint32_t AValue) {
  AData[AAt] = static_cast<char>((AValue >> 8) & 0xFF);
  AData[AAt + 1] = static_cast<char>(AValue & 0xFF);
}
void WriteU32(std::string& AData, size_t AAt, uint32_t AValue) {
  WriteU16(AData, AAt, AValue >> 16);
  WriteU16(AData, AAt + 2, AValue & 0xFFFF);
}

// A font's tables by tag, and the file they make (no checksums: the loaders do not check them).
using TTables = std::map<std::string, std::string>;

// A table the font lacks gets no entry, so a later at() on it throws instead of reading an empty
// string.
TTables TablesOf(const QRawFont& AFont) {
  TTables tables;
  for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep", "cmap",
                          "name", "OS/2", "post"}) {
    const QByteArray data = AFont.fontTable(tag);
    if (!data.isEmpty()) tables[tag] = data.toStdString();
  }
  return tables;
}

// Lays out a 12-byte header, one 16-byte record per table and then the table data. The map
// iterates in tag order, which is the order a font directory needs.
std::string FileOf(const TTables& ATables) {
  std::string file(12 + 16 * ATables.size(), '\0');
  WriteU32(file, 0, 0x00010000);
  WriteU16(file, 4, static_cast<uint32_t>(ATables.size()));
  size_t record = 12;
  for (const auto& [tag, data] : ATables) {
    file.replace(record, 4, tag);
    // The offset is the file's size before the data is appended. It falls on a 4-byte boundary
    // because header and records add up to a multiple of 4 and each table is padded after it. The
    // length in the next record field leaves the padding out.
    WriteU32(file, record + 8, static_cast<uint32_t>(file.size()));
    WriteU32(file, record + 12, static_cast<uint32_t>(data.size()));
    file += data;
    // The outer remainder keeps an aligned file as it is: a size of 70 gets 2 bytes, a size of 72
    // gets (4 - 0) % 4 = 0.
    file.append((4 - file.size() % 4) % 4, '\0');
    record += 16;
  }
  return file;
}

// Where glyph AGlyph's outline lies in the glyph table, as the location table says.
std::pair<size_t, size_t> GlyphRange(const TTables& ATables, uint32_t AGlyph) {
  // A glyph ends where the next one starts, so two neighbouring entries give the range, and equal
  // entries mean an empty glyph. Long entries are byte offsets; short ones hold half the offset,
  // so an entry of 0x0123 means byte 0x0246.
  const std::string& loca = ATables.at("loca");
  if (ReadU16(ATables.at("head"), 50) == 1) return {ReadU32(loca, AGlyph * 4), ReadU32(loca, AGlyph * 4 + 4)};
  return {ReadU16(loca, AGlyph * 2) * 2, ReadU16(loca, AGlyph * 2 + 2) * 2};
}
// An outline starts with a 10-byte header whose first field is a signed contour count; a negative
// count, seen here as the top bit, marks a glyph made of other glyphs. The size check comes first
// because an empty glyph has no header to read.
bool IsComposite(const TTables& ATables, uint32_t AGlyph) {
  const auto [start, end] = GlyphRange(ATables, AGlyph);
  return end - start >= 10 && (ReadU16(ATables.at("glyf"), start) & 0x8000) != 0;
}

// A directory that does not read gives "unread" and not an empty string, so a test expecting ""
// proves that the cutter refused the tables and not that the reader had already failed.
std::string Subset(const std::string& AFile, const std::vector<uint16_t>& AGlyphs) {
  const std::optional<TTrueTypeTables> tables = ReadTrueTypeTables(AFile);
  return tables ? SubsetTrueTypeTables(*tables, AGlyphs) : std::string("unread");
}

class PdfFontFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::EnsureGuiApplication(); }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }

  // The size of 48 pixels matters only where outlines or measurements are compared; both sides
  // must then use the same size.
  static QRawFont Font(const char* AFamily, bool AItalic = false) {
    QFont font(AFamily);
    font.setPixelSize(48);
    font.setItalic(AItalic);
    return QRawFont::fromFont(font);
  }
  static std::vector<uint16_t> GlyphsOf(const QRawFont& AFont, const QString& AText) {
    std::vector<uint16_t> glyphs;
    for (quint32 glyph : AFont.glyphIndexesForString(AText)) glyphs.push_back(static_cast<uint16_t>(glyph));
    return glyphs;
  }
  // Gives 0, the glyph for missing characters, when the toolkit returns no index at all.
  static quint32 GlyphOf(const QRawFont& AFont, char16_t AChar) {
    return AFont.glyphIndexesForString(QString(QChar(AChar))).value(0);
  }
};

}  // namespace

// The cut font, loaded back, draws the chosen glyphs (an accented letter among them, made of
// other glyphs) exactly as the font does, with the same advances, and nothing for the rest.
TEST_F(PdfFontFileTest, TheCutFontKeepsTheChosenGlyphsAndEmptiesTheRest) {
  for (const char* family : {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "Carlito", "Caladea"}) {
    SCOPED_TRACE(family);
    const QRawFont font = Font(family);
    ASSERT_TRUE(font.isValid());
    const TTables tables = TablesOf(font);
    // The dropped letter must not occur in the chosen text below, or its outline would rightly
    // survive the cut.
    const quint32 accented = GlyphOf(font, u'\u00E9'), dropped = GlyphOf(font, u'Z');
    ASSERT_TRUE(IsComposite(tables, accented)) << "the test needs a composite glyph";
    std::vector<uint16_t> chosen = GlyphsOf(font, "Hello,w\u00F6rld");
    chosen.push_back(static_cast<uint16_t>(accented));

    const std::string cut = SubsetTrueTypeFont(font, chosen);
    ASSERT_FALSE(cut.empty());
    // Loaded at the font's own pixel size, since paths and advances scale with it and are compared
    // for equality.
    const QRawFont back(QByteArray(cut.data(), static_cast<qsizetype>(cut.size())), font.pixelSize(),
                        QFont::PreferDefaultHinting);
    ASSERT_TRUE(back.isValid());
    for (uint16_t glyph : chosen) {
      SCOPED_TRACE(glyph);
      // Without this check two empty paths would compare equal and a lost outline would pass.
      EXPECT_FALSE(font.pathForGlyph(glyph).isEmpty());
      EXPECT_EQ(back.pathForGlyph(glyph), font.pathForGlyph(glyph));
    }
    // Glyph 0 was not among the chosen glyphs, yet its advance must survive the cut as well.
    const QList<quint32> kept = {accented, 0};
    EXPECT_EQ(back.advancesForGlyphIndexes(kept), font.advancesForGlyphIndexes(kept));
    // The glyph has an outline in the full font, so the empty path below is the work of the cut.
    EXPECT_FALSE(font.pathForGlyph(dropped).isEmpty());
    EXPECT_TRUE(back.pathForGlyph(dropped).isEmpty());
    // Its metrics go too, so that a font of many glyphs embeds small.
    EXPECT_EQ(back.advancesForGlyphIndexes({dropped}).value(0).x(), 0);
    // A few glyphs of a font of thousands: the outlines go, the per-glyph tables stay.
    EXPECT_LT(cut.size() * 4, FileOf(tables).size());
  }
}

// What a strict reader checks of the file: the directory in tag order with its binary-search
// figures, each table on a 4-byte boundary with its checksum, the file's sum through head's
// adjustment, long locations (the face's own are short).
TEST_F(PdfFontFileTest, TheCutFontsDirectoryAndChecksumsAreRight) {
  const QRawFont font = Font("Caladea");
  // The source must have short locations, or the long ones expected further down would not show
  // that the cut converted them.
  ASSERT_EQ(ReadU16(font.fontTable("head").toStdString(), 50), 0u);
  const std::string cut = SubsetTrueTypeFont(font, GlyphsOf(font, "Typo"));
  ASSERT_GE(cut.size(), 12u);
  // Adds the data up as big-endian 32-bit words, wrapping on overflow. A last word that is cut
  // short counts as if padded with zeros, so a table's unpadded length gives the same sum as its
  // padded bytes.
  const auto sum = [](std::string_view AData) {
    uint32_t total = 0;
    for (size_t i = 0; i < AData.size(); i += 4) {
      uint32_t word = 0;
      for (size_t j = 0; j < 4; ++j)
        word = (word << 8) | (i + j < AData.size() ? static_cast<uint8_t>(AData[i + j]) : 0u);
      total += word;
    }
    return total;
  };
  const uint32_t count = ReadU16(cut, 4);
  // The largest power of two not above the table count. For the nine tables expected below it is
  // 8, so the three figures are 8 * 16 = 128, log2(8) = 3 and 9 * 16 - 128 = 16.
  uint32_t power = 1;
  while (power * 2 <= count) power *= 2;
  EXPECT_EQ(ReadU16(cut, 6), power * 16);
  EXPECT_EQ(ReadU16(cut, 8), static_cast<uint32_t>(std::log2(power)));
  EXPECT_EQ(ReadU16(cut, 10), count * 16 - power * 16);
  std::vector<std::string> tags;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 12 + i * 16;
    const std::string tag = cut.substr(record, 4);
    const uint32_t offset = ReadU32(cut, record + 8), length = ReadU32(cut, record + 12);
    SCOPED_TRACE(tag);
    ASSERT_LE(offset + length, cut.size());
    EXPECT_EQ(offset % 4, 0u);
    std::string table = cut.substr(offset, length);
    if (tag == "head") {
      EXPECT_EQ(ReadU16(table, 50), 1u);
      // The adjustment field inside head is filled in from the sum of the whole file, so head's
      // own checksum is defined with that field as zero. Only this copy is changed; the sum of the
      // whole file below needs the real value.
      WriteU32(table, 8, 0);
    }
    EXPECT_EQ(ReadU32(cut, record + 4), sum(table));
    tags.push_back(tag);
  }
  // The order is checked along with the set. The character map, names and similar tables of the
  // source are left out of the cut.
  EXPECT_EQ(tags, (std::vector<std::string>{"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp",
                                            "prep"}));
  EXPECT_EQ(sum(cut), 0xB1B0AFBAu);
}

// A damaged font file, or one without outlines of this kind, gives no font and does no harm:
// read from its own directory and, where the font loader takes it, through the loader too.
TEST_F(PdfFontFileTest, ADamagedFontGivesNothing) {
  const QRawFont font = Font("Liberation Sans");
  const TTables tables = TablesOf(font);
  const uint32_t glyphCount = ReadU16(tables.at("maxp"), 4);
  const quint32 accented = GlyphOf(font, u'\u00E9');
  ASSERT_TRUE(IsComposite(tables, accented));
  const std::vector<uint16_t> chosen = {static_cast<uint16_t>(accented),
                                        static_cast<uint16_t>(GlyphOf(font, u'A'))};
  const bool longLoca = ReadU16(tables.at("head"), 50) == 1;
  // A component record follows the 10-byte header and begins with 2 bytes of flags, so the number
  // of the first component glyph stands 12 bytes into the outline.
  const size_t firstComponent = GlyphRange(tables, accented).first + 12;

  struct TCase {
    const char* Name;
    std::function<void(TTables&)> Damage;
  };
  const TCase cases[] = {
      {"glyf cut short", [](TTables& t) { t["glyf"].resize(t["glyf"].size() / 2); }},
      {"a location past the end",
       [&](TTables& t) {
         // The entry is picked by the glyph count and not by the chosen glyphs: one bad location
         // is expected to refuse the font wherever it stands.
         if (longLoca)
           WriteU32(t["loca"], glyphCount / 2 * 4, static_cast<uint32_t>(t["glyf"].size() + 4));
         else
           WriteU16(t["loca"], glyphCount / 2 * 2, 0xFFFF);
       }},
      {"locations cut short", [](TTables& t) { t["loca"].resize(t["loca"].size() / 2); }},
      {"a composite naming itself", [&](TTables& t) { WriteU16(t["glyf"], firstComponent, accented); }},
      {"a composite naming no glyph", [&](TTables& t) { WriteU16(t["glyf"], firstComponent, glyphCount); }},
      {"a composite cut inside its components",
       [&](TTables& t) {
         // The accented glyph's records end where the next glyph begins: claim it is 12 bytes long.
         const size_t at = (static_cast<size_t>(accented) + 1) * (longLoca ? 4 : 2);
         // Header and flags fit into 12 bytes, but the component's glyph number that follows them
         // does not.
         const uint32_t end = static_cast<uint32_t>(GlyphRange(t, accented).first + 12);
         if (longLoca)
           WriteU32(t["loca"], at, end);
         else
           WriteU16(t["loca"], at, end / 2);
       }},
      {"no glyph count", [](TTables& t) { WriteU16(t["maxp"], 4, 0); }},
      {"more metrics than glyphs", [&](TTables& t) { WriteU16(t["hhea"], 34, glyphCount + 1); }},
      {"no outlines of this kind",
       [](TTables& t) {
         t.erase("glyf");
         t.erase("loca");
       }},
      {"head cut short", [](TTables& t) { t["head"].resize(40); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case damages a fresh copy, so that no fault carries over into the next case.
    TTables damaged = tables;
    c.Damage(damaged);
    const std::string file = FileOf(damaged);
    EXPECT_EQ(Subset(file, chosen), "");
    const QRawFont loaded(QByteArray(file.data(), static_cast<qsizetype>(file.size())), 24);
    // The loader may refuse a damaged file by itself; only a font it accepts can be passed on to
    // the cutter.
    if (loaded.isValid()) {
      EXPECT_EQ(SubsetTrueTypeFont(loaded, chosen), "");
    }
  }
  // Undamaged, the same file cuts.
  EXPECT_FALSE(Subset(FileOf(tables), chosen).empty());
}

// Bytes changed at random in the chosen glyphs' outlines and locations: whatever the cut makes
// of them, it neither crashes nor grows beyond the tables it was given.
TEST_F(PdfFontFileTest, RandomDamageToTheChosenGlyphsIsSurvived) {
  const QRawFont font = Font("DejaVu Sans");
  const TTables tables = TablesOf(font);
  std::vector<uint16_t> chosen = GlyphsOf(font, "\u00E9\u00C5\u01FA\u1EA0");
  // Loops over a copy because push_back may move the vector's storage. Adding the first component
  // of each composite lets the damage also hit outlines that are reached only through another
  // glyph.
  for (uint16_t glyph : std::vector<uint16_t>(chosen))
    if (IsComposite(tables, glyph))
      chosen.push_back(
          static_cast<uint16_t>(ReadU16(tables.at("glyf"), GlyphRange(tables, glyph).first + 12)));
  const size_t locaEntry = ReadU16(tables.at("head"), 50) == 1 ? 4 : 2;
  // The fixed seed makes each run repeat the same changes, so the run number in a failure's trace
  // is enough to find it again.
  std::mt19937 random(20261230);
  for (int run = 0; run < 300; ++run) {
    SCOPED_TRACE(run);
    TTables damaged = tables;
    for (int change = 0; change < 4; ++change) {
      const uint16_t glyph = chosen[random() % chosen.size()];
      // The range comes from the undamaged tables: a location changed earlier in the same run
      // could otherwise send the write below outside the glyph table.
      const auto [start, end] = GlyphRange(tables, glyph);
      // About one change in four hits the locations, in the glyph's own entry or the next one,
      // which are its start and its end. The others hit the outline, and an empty glyph is then
      // left alone.
      if (random() % 4 == 0)
        damaged["loca"][glyph * locaEntry + random() % (2 * locaEntry)] = static_cast<char>(random());
      else if (end > start)
        damaged["glyf"][start + random() % (end - start)] = static_cast<char>(random());
    }
    const std::string file = FileOf(damaged);
    const std::string cut = Subset(file, chosen);
    // Only the size is bounded. A changed byte may leave an outline that still reads, so neither
    // an empty result nor a filled one would be wrong.
    EXPECT_LE(cut.size(), 2 * file.size());
  }
}

// Here the reader itself must refuse the file, before any cutting. The same file undamaged is read
// at the end, which shows that the refusals come from the damage.
TEST_F(PdfFontFileTest, AFileWhoseDirectoryDoesNotReadGivesNothing) {
  const std::string file = FileOf(TablesOf(Font("Liberation Sans")));
  struct TCase {
    const char* Name;
    std::function<void(std::string&)> Damage;
  };
  // The first record starts at byte 12, with its offset field at 12 + 8 and its length at 12 + 12.
  // The length 0xFFFFFFF0 tests the sum of the two: a table at 220 would end at 204 if they were
  // added in 32 bits, which looks as if it were inside the file. The collection header holds zero
  // bytes, so its string is built with an explicit length of 16.
  const TCase cases[] = {
      {"cut inside the directory", [](std::string& f) { f.resize(20); }},
      {"a table past the end", [](std::string& f) { WriteU32(f, 12 + 8, static_cast<uint32_t>(f.size())); }},
      {"a table longer than the file", [](std::string& f) { WriteU32(f, 12 + 12, 0xFFFFFFF0u); }},
      {"more tables than the file holds", [](std::string& f) { WriteU16(f, 4, 0xFFFF); }},
      {"not a font", [](std::string& f) { WriteU32(f, 0, 0x12345678); }},
      {"a collection pointing past the end",
       [](std::string& f) { f = std::string("ttcf\0\1\0\0\0\0\0\1\xFF\xFF\xFF\xFF", 16) + f; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string damaged = file;
    c.Damage(damaged);
    EXPECT_FALSE(ReadTrueTypeTables(damaged).has_value());
  }
  ASSERT_TRUE(ReadTrueTypeTables(file).has_value());
  EXPECT_EQ(ReadTrueTypeTables(file)->Glyf.size(), TablesOf(Font("Liberation Sans")).at("glyf").size());
}

// The descriptor's figures of real faces: advances as the toolkit measures them at the em size,
// the faces' own names, and flags and angles that tell the faces apart.
TEST_F(PdfFontFileTest, TheFactsOfAFontAreItsOwn) {
  struct TCase {
    const char* Family;
    bool Italic;
    const char* PostScriptName;
    int32_t Flags;
  };
  // The flags are sums of bits: each face here has 4, the fixed-width one adds 1, and the italic
  // serif one adds 2 and 64.
  const TCase cases[] = {
      {"Liberation Sans", false, "LiberationSans", 4},
      {"Liberation Serif", true, "LiberationSerif-Italic", 4 | 2 | 64},
      {"Liberation Mono", false, "LiberationMono", 4 | 1},
      {"DejaVu Sans", false, "DejaVuSans", 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Family);
    const QRawFont font = Font(c.Family, c.Italic);
    const std::optional<TPdfFontFacts> facts = ReadPdfFontFacts(font);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->PostScriptName, c.PostScriptName);
    EXPECT_EQ(facts->Flags, c.Flags);
    EXPECT_EQ(facts->ItalicAngle < 0, c.Italic);

    const int unitsPerEm = static_cast<int>(ReadU16(font.fontTable("head").toStdString(), 18));
    QRawFont design = font;
    // At a pixel size equal to the units per em, one pixel is one font unit, so the toolkit's
    // advances come out in design units. They are then scaled to thousandths of an em: 1024 units
    // of 2048 give 500.
    design.setPixelSize(unitsPerEm);
    ASSERT_EQ(facts->Advances.size(), ReadU16(font.fontTable("maxp").toStdString(), 4));
    QList<quint32> glyphs;
    // Every seventh glyph is a sample that keeps the test quick. The last glyph is added because
    // advances at the end of the table may be stored in shortened form, sharing one width.
    for (quint32 g = 0; g < facts->Advances.size(); g += 7) glyphs.push_back(g);
    glyphs.push_back(static_cast<quint32>(facts->Advances.size() - 1));
    const QList<QPointF> advances = design.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < glyphs.size(); ++i)
      ASSERT_NEAR(facts->Advances[glyphs[i]], advances[i].x() * 1000.0 / unitsPerEm, 1e-9) << glyphs[i];

    // The toolkit may take its line metrics from other fields of the font, so 30 thousandths of an
    // em are allowed. Its descent is positive downwards while the descriptor's is negative, hence
    // the sign in the next check.
    EXPECT_NEAR(facts->Ascent, font.ascent() * 1000 / font.pixelSize(), 30);
    EXPECT_NEAR(facts->Descent, -font.descent() * 1000 / font.pixelSize(), 30);
    EXPECT_GT(facts->CapHeight, 500);
    EXPECT_LT(facts->CapHeight, facts->Ascent);
    EXPECT_LT(facts->BBox[0], 0.2 * 1000);
    EXPECT_LT(facts->BBox[1], facts->Descent + 1);
    EXPECT_GT(facts->BBox[2], 600);
    EXPECT_GT(facts->BBox[3], facts->CapHeight);
    EXPECT_GT(facts->StemV, 50);
  }
}

// The stem width has no exact value to compare with, so the test only asks that the bold face of a
// family comes out wider than the regular one.
TEST_F(PdfFontFileTest, ABoldFacesStemsAreWider) {
  QFont bold("Liberation Sans");
  bold.setPixelSize(48);
  bold.setBold(true);
  const std::optional<TPdfFontFacts> regular = ReadPdfFontFacts(Font("Liberation Sans"));
  const std::optional<TPdfFontFacts> heavy = ReadPdfFontFacts(QRawFont::fromFont(bold));
  ASSERT_TRUE(regular && heavy);
  EXPECT_EQ(heavy->PostScriptName, "LiberationSans-Bold");
  EXPECT_GT(heavy->StemV, regular->StemV);
}

// A face whose PostScript name holds what a PDF name cannot, or that has none, still gets a
// name a PDF may write as it stands.
TEST_F(PdfFontFileTest, ThePostScriptNameKeepsOnlyWhatAPdfNameHolds) {
  // A name table of Windows records (UTF-16), one per name ID.
  const auto nameTable = [](const std::vector<std::pair<uint16_t, std::u16string>>& ANames) {
    std::string table(6 + 12 * ANames.size(), '\0');
    WriteU16(table, 2, static_cast<uint32_t>(ANames.size()));
    // The strings start right behind the records, so their offset is the table's size so far: two
    // names give 6 + 24 = 30.
    WriteU16(table, 4, static_cast<uint32_t>(table.size()));
    std::string strings;
    for (size_t i = 0; i < ANames.size(); ++i) {
      const size_t record = 6 + 12 * i;
      WriteU16(table, record, 3);
      WriteU16(table, record + 2, 1);
      WriteU16(table, record + 4, 0x409);
      WriteU16(table, record + 6, ANames[i].first);
      // The length counts bytes, two for each UTF-16 unit, so "Regular" takes 14. The offset in
      // the next field counts from the start of the strings and must be taken before this name's
      // characters are appended.
      WriteU16(table, record + 8, static_cast<uint32_t>(ANames[i].second.size() * 2));
      WriteU16(table, record + 10, static_cast<uint32_t>(strings.size()));
      for (char16_t c : ANames[i].second) {
        strings.push_back(static_cast<char>(c >> 8));
        strings.push_back(static_cast<char>(c & 0xFF));
      }
    }
    return table + strings;
  };
  struct TCase {
    std::vector<std::pair<uint16_t, std::u16string>> Names;
    const char* PostScriptName;
  };
  // In the first case name 6 is used, and the space, brackets, slash and accented letter drop out.
  // The second has no name 6, so family and style are joined without their spaces.
  const TCase cases[] = {
      {{{1, u"Odd Face"}, {2, u"Regular"}, {6, u"Odd Face(1)/\u00E9+x,y_z-w"}}, "OddFace1+x,y_z-w"},
      {{{1, u"Test Face"}, {2, u"Bold Italic"}}, "TestFaceBoldItalic"},
  };
  // Only the name table is replaced; the other tables are a real font's, so that the loader
  // accepts the file.
  TTables tables = TablesOf(Font("Liberation Sans"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.PostScriptName);
    tables["name"] = nameTable(c.Names);
    const std::string file = FileOf(tables);
    const QRawFont font(QByteArray(file.data(), static_cast<qsizetype>(file.size())), 24);
    ASSERT_TRUE(font.isValid());
    const std::optional<TPdfFontFacts> facts = ReadPdfFontFacts(font);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->PostScriptName, c.PostScriptName);
  }
}

TEST(PdfToUnicodeCMap, GlyphsMapToTheirTextInBlocksOfAHundred) {
  // U+1D400 less 0x10000 is 0xD400; its upper ten bits, 0x35, give D835 and its lower ten, 0, give
  // DC00. Four glyphs go in but the block counts three, since an entry without text must not be
  // counted either.
  const std::string cmap = PdfToUnicodeCMap({{3, u" "},
                                             {0x10, u"\U0001D400"},  // outside the BMP: a surrogate pair
                                             {0x11, u""},            // no text: left out
                                             {0xABCD, u"ffi"}});     // a ligature: all its letters
  EXPECT_NE(cmap.find("1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"), std::string::npos);
  EXPECT_NE(cmap.find("3 beginbfchar\n<0003> <0020>\n<0010> <D835DC00>\n<ABCD> <006600660069>\nendbfchar\n"),
            std::string::npos)
      << cmap;
  EXPECT_NE(cmap.find("endcmap\nCMapName currentdict /CMap defineresource pop\n"), std::string::npos);

  std::map<uint16_t, std::u16string> many;
  // 250 glyphs split into blocks of 100, 100 and 50. The second starts at glyph 101 (0x65) with
  // text 0x400 + 0x65 = 0x465, the third at glyph 201 (0xC9), and the last glyph is 250 (0xFA).
  for (uint16_t g = 1; g <= 250; ++g) many[g] = std::u16string(1, static_cast<char16_t>(0x400 + g));
  const std::string blocks = PdfToUnicodeCMap(many);
  const size_t first = blocks.find("100 beginbfchar\n<0001> <0401>\n");
  const size_t second = blocks.find("endbfchar\n100 beginbfchar\n<0065> <0465>\n");
  const size_t third = blocks.find("endbfchar\n50 beginbfchar\n<00C9> <04C9>\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(blocks.find("<00FA> <04FA>\nendbfchar\nendcmap"), std::string::npos);
}
