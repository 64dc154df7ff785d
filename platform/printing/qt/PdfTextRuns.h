#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The toolkit's PDF writer shows every glyph on its own ("x y Td <gid> Tj") and every text item in
// a text object of its own, wrapped in a saved graphics state. CompactPdfTextRuns rewrites a page's
// content stream so that the glyphs of one baseline go out as one TJ array, the glyph advances
// taken from the font's widths and the differences as numeric adjustments, and the text items of
// one transformation share one text object that names a font, a colour or a text matrix only where
// it changes. The codes go as the bytes of literal strings, half the size of hexadecimal ones.
//
// Every glyph keeps its place within MaxPositionError text-space units. Only the writer's own text
// items are rewritten: a saved state holding a transformation and colour operators alone, one text
// object of Tf, Tm and Td/Tj pairs on a font whose widths are known, then the state restored. A
// text item of another shape (a rotated or sheared transformation, other operators, a font without
// widths) stays as it was, byte for byte, and so does a stream that sets the character or word
// spacing, scaling, leading or rise anywhere, or that does not read as a content stream at all.

// The widths of a composite font with two-byte codes (its /W and /DW), in thousandths of an em.
struct TPdfFontWidths {
  int64_t Key = 0;  // which font these are, for TPdfGlyphAdvances (the file's object number)
  double DefaultWidth = 1000;
  double Width(uint32_t ACode) const {
    return ACode < FWidths.size() && FWidths[ACode] >= 0 ? FWidths[ACode] : DefaultWidth;
  }
  bool Has(uint32_t ACode) const { return ACode < FWidths.size() && FWidths[ACode] >= 0; }
  void SetWidth(uint32_t ACode, double AWidth);  // ACode up to 0xFFFF
  bool Empty() const { return FWidths.empty(); }
  // The widths as a /W array's text, each run of codes with widths as "first [w w ...]".
  std::string ArrayText() const;

 private:
  std::vector<double> FWidths;  // by code; negative where the default holds
};

// The fonts of a page by resource name, without the slash ("F7").
using TPdfPageFonts = std::map<std::string, TPdfFontWidths, std::less<>>;

constexpr double MaxPositionError = 0.001;

// The widths a /W array's text ("0 [778 722] 5 9 500") gives; false, and nothing added, when the
// text does not read as one.
bool ReadPdfWidths(std::string_view AArray, TPdfFontWidths& AWidths);

// The content stream with the text items compacted; AContent itself where nothing could be.
std::string CompactPdfTextRuns(std::string_view AContent, const TPdfPageFonts& AFonts);

// A glyph at its place in the space of its text matrix.
struct TPdfGlyphPlace {
  uint32_t Code = 0;
  double X = 0;
  double Y = 0;
};

// Glyphs in one font and state, for WritePdfTextObject: the operations as they are to be written
// (where they change from the run before) and the run's glyphs in the shared list.
struct TPdfTextRun {
  std::string_view State;          // colour and state operations, or empty
  std::string_view FontOperation;  // "/F7 240 Tf"
  const TPdfFontWidths* Widths = nullptr;
  double FontSize = 0;
  std::string_view TextMatrix;  // "1 0 0 -1 0 0 Tm"
  size_t FirstGlyph = 0;
  size_t GlyphEnd = 0;
};

// The runs as one text object, from BT to ET with its line end: the glyphs of one baseline one TJ
// array, each within MaxPositionError of its place. AState is the state in force before it (the
// first run's is written only where it differs).
void WritePdfTextObject(const std::vector<TPdfTextRun>& ARuns, const std::vector<TPdfGlyphPlace>& AGlyphs,
                        std::string_view AState, std::string& AOut);

// The advances the writer gave the glyphs of its text items, from one glyph to the next on a
// line: the toolkit's positions are its own rounding of the font's advances, and a width array of
// whole thousandths leaves an adjustment after nearly every glyph. Widths that are the advances
// at the size a font is mostly set in leave adjustments where the layout put them alone (kerning,
// justification, the gaps between words).
class TPdfGlyphAdvances {
 public:
  // Glyphs enough to know a document's fonts; past them Collect takes no more.
  static constexpr size_t MaxSamples = 60000;

  void Collect(std::string_view AContent, const TPdfPageFonts& AFonts);
  // One glyph's advance to the next on its line, in text space units at ASize.
  void Add(int64_t AFont, double ASize, uint32_t ACode, double AAdvance) {
    if (Full()) return;
    FSorted = false;
    FSamples.push_back({AFont, ASize, ACode, AAdvance});
  }
  bool Full() const { return FSamples.size() >= MaxSamples; }
  // AWidths with each code's width set to its most frequent advance at the font's most frequent
  // size, in thousandths of an em to six decimals, where that is within AMaxChange of its width.
  TPdfFontWidths Widths(const TPdfFontWidths& AWidths, double AMaxChange) const;

 private:
  struct TSample {
    int64_t Font;
    double Size;
    uint32_t Code;
    double Advance;
    auto operator<=>(const TSample&) const = default;
  };
  std::vector<TSample> FSamples;
  mutable bool FSorted = false;
  mutable std::vector<TSample> FSortedSamples;
};
