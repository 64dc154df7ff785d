#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

namespace platform {

class Canvas;

enum class FormattedTextScript : uint8_t { Normal, Subscript, Superscript };

// What one run of a rich text looks like. Every attribute is stated, so that a run can lack one
// that the surrounding font has (a plain word in a bold cell stays plain).
struct FormattedTextCharacterProperties {
  String FontName = u"Calibri";
  double FontSize = 11;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  FormattedTextScript Script = FormattedTextScript::Normal;
  uint32_t Color = 0;  // 0xAARRGGBB; alpha 0 is the automatic colour (drawn as window text)

  bool operator==(const FormattedTextCharacterProperties&) const = default;
};

struct FormattedTextRun {
  int32_t Start = 0;  // 0-based, in UTF-16 units of the text
  int32_t Length = 0;
  FormattedTextCharacterProperties Properties;

  bool operator==(const FormattedTextRun&) const = default;
};

// A text split into runs of character properties, laid out and drawn with the toolkit's text
// layout at 96 pixels per inch. The runs cover the text in order without gaps; Normalize makes
// them so (runs cut to the text, gaps filled with ADefault, neighbours of one look joined).
class FormattedText {
 public:
  String Text;
  std::vector<FormattedTextRun> Runs;

  void Normalize(const FormattedTextCharacterProperties& ADefault);
  // Some run looks different from ADefault.
  bool HasFormatting(const FormattedTextCharacterProperties& ADefault) const;
  // The laid-out size in pixels: AWidth limits the lines when positive (and breaks words when
  // AWordWrap); line breaks in the text always start new lines.
  TSize Measure(int32_t AWidth, bool AWordWrap) const;
  // Paints the text from ABounds' top-left corner, clipped to ABounds. Only a toolkit canvas can
  // show it; other canvases get each run's text through DrawString.
  void Draw(Canvas& ACanvas, const TRect& ABounds, bool AWordWrap) const;
};

}  // namespace platform
