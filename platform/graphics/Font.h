#pragma once

#include <memory>
#include <vector>

#include "platform/core/String.h"

namespace platform {

// The vertical measures of a font in pixels at the font's resolution.
struct FontMetrics {
  double Ascent = 0;
  double Descent = 0;
  double Leading = 0;  // the gap the font asks for between lines
  double LineSpacing = 0;
  // A line at single spacing as word processors lay it out: the larger of the font's Windows
  // ascent plus descent and its horizontal header's ascent, descent and line gap (the Windows
  // height and its external leading); Ascent + Descent + Leading where the font has no tables.
  double LineHeight = 0;
  double UnderlinePosition = 0;  // below the base line
  double LineWidth = 0;          // of underlines and strikeouts
  double StrikeoutPosition = 0;  // above the base line
  double AverageCharWidth = 0;
};

// The horizontal extent of one UTF-16 unit of a measured text, from the text's start.
struct CharacterExtent {
  double Left = 0;
  double Right = 0;
};

// A text as the text engine shaped it in one font at one resolution: its glyphs, in the faces
// that draw them (fallback faces for characters the font lacks), and their places from the
// text's top left in pixels of that resolution. Drawn as it is by the toolkit's canvas, so that
// what is painted has exactly the glyphs and advances that were measured.
class ShapedText {
 public:
  virtual ~ShapedText() = default;
  // The advance of the whole text.
  virtual double Width() const = 0;
  virtual size_t GlyphCount() const = 0;
};

// A font as the system's text engine draws it: a family as documents name it (the font
// configuration substitutes a metric-compatible face where the named one is missing), a size
// in points, bold and italic, measured at a resolution in dots per inch. Needs a GUI
// application object (see EnsureGuiApplication); reentrant: different fonts may measure on
// different threads at once, one font on one thread at a time.
class Font {
 public:
  Font(const String& AFamily, double APointSize, bool ABold, bool AItalic, double ADpi = 96);
  ~Font();
  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const String& Family() const;
  // The face actually used for drawing.
  String ActualFamily() const;
  double PointSize() const;
  double Dpi() const;
  const FontMetrics& Metrics() const;
  // The advance of the whole text, with the shaping the text engine applies.
  double TextWidth(const String& AText) const;
  // Where each UTF-16 unit of the text lies; both halves of a surrogate pair share one extent.
  std::vector<CharacterExtent> CharacterExtents(const String& AText) const;
  // The text shaped on one line, left to right unless its characters say otherwise.
  std::shared_ptr<const ShapedText> Shape(const String& AText) const;
  bool CanDrawCharacter(char32_t ACharacter) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

// Families are named in a few dozen letters: a longer name names no installed family and draws
// in the face any unknown name falls to, whatever its tail says. What keeps or looks up fonts by
// their names keeps this many units of one (never half a surrogate pair), so that a hostile
// file's name of a hundred thousand letters costs no more per text drawn or measured.
constexpr size_t MaxFontFamilyLength = 255;
inline String BoundedFontFamily(const String& AFamily) {
  if (AFamily.size() <= MaxFontFamilyLength) return AFamily;
  size_t length = MaxFontFamilyLength;
  if (AFamily[length - 1] >= 0xD800 && AFamily[length - 1] <= 0xDBFF) --length;
  return AFamily.substr(0, length);
}

// The family a document's font name is drawn in, its name cut to MaxFontFamilyLength. A name with another
// system's character-set suffix ("Times New Roman Cyr", "Arial CE") that no installed family has loses the
// suffix, so that the font configuration finds the metric-compatible face; the symbol fonts (Symbol,
// Wingdings) are drawn in a text face with the characters their codes show (MapSymbolFontText).
String ResolveFontFamily(const String& AFamily);
// The family the font configuration draws AFamily in: a generic family ("serif", "sans-serif",
// "monospace", "cursive", "fantasy") gives the face the configuration maps it to, a named one
// itself or its substitute. Empty when the configuration has no face at all. Answers are kept,
// so the configuration of the process's first call holds; any thread may ask.
String MatchFontFamily(const String& AFamily);
// Whether a named family is drawn in a face of its own or one the configuration substitutes for
// it, rather than in the face any unknown name falls to.
bool IsFontFamilyAvailable(const String& AFamily);
bool IsSymbolFontFamily(const String& AFamily);
// AText in a symbol font with each code (0x20 to 0xFF, or the same in the private-use area from
// U+F020, as files keep them) replaced by the character it shows; one unit for one, so that
// positions in the text stay. Text in any other family comes back as it is.
String MapSymbolFontText(const String& AFamily, const String& AText);

// Fonts need the GUI application object of the text engine. Programs create it themselves;
// batch tools and tests call this, which creates one (headless when no display is configured)
// only when the process has none yet.
void EnsureGuiApplication();
// Frees the application object that EnsureGuiApplication made, with the text engine's font
// database; no Font may be used afterwards.
void ReleaseGuiApplication();

}  // namespace platform
