/*
 * Turns the pattern list in the .def file into single instances and lookup tables, and paints cell
 * fills and border strips with them. The list is included three times, each time under other macro
 * definitions: once for the Instance functions and once for each table. FindByName walks a table,
 * and Fill and Draw then work from the bits, thickness flags or dashes of the pattern found.
 */
#include "platform/printing/ReportPatterns.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/Canvas.h"

// The local static is created on first use and keeps one address for the whole process, which
// comparison by address relies on.
#define DX_PS_FILL_PATTERN(NAME, ...) \
  const NAME* NAME::Instance() {      \
    static const NAME instance;       \
    return &instance;                 \
  }
// An edge pattern needs the same function body, so only its name is passed on and its other
// arguments are dropped.
#define DX_PS_EDGE_PATTERN(NAME, ...) DX_PS_FILL_PATTERN(NAME)
#include "platform/printing/ReportPatterns.def"
#undef DX_PS_FILL_PATTERN
#undef DX_PS_EDGE_PATTERN

namespace {

const std::vector<const TdxPSFillPattern*>& AllFillPatterns() {
#define DX_PS_FILL_PATTERN(NAME, ...) NAME::Instance(),
// Edge entries expand to nothing here, so the table takes the fill kinds alone, in the order of
// the list.
#define DX_PS_EDGE_PATTERN(NAME, ...)
  static const std::vector<const TdxPSFillPattern*> all{
#include "platform/printing/ReportPatterns.def"
  };
#undef DX_PS_FILL_PATTERN
#undef DX_PS_EDGE_PATTERN
  return all;
}

const std::vector<const TdxPSEdgePattern*>& AllEdgePatterns() {
#define DX_PS_FILL_PATTERN(NAME, ...)
#define DX_PS_EDGE_PATTERN(NAME, ...) NAME::Instance(),
  static const std::vector<const TdxPSEdgePattern*> all{
#include "platform/printing/ReportPatterns.def"
  };
#undef DX_PS_FILL_PATTERN
#undef DX_PS_EDGE_PATTERN
  return all;
}

}  // namespace

bool TdxPSFillPattern::Solid() const {
  return std::all_of(Bits().begin(), Bits().end(), [](uint8_t ABits) { return ABits == 0xFF; });
}

void TdxPSFillPattern::Fill(platform::Canvas& ACanvas, const TRect& ABounds, uint32_t AForeColor,
                            uint32_t ABackColor) const {
  if (ABounds.IsEmpty()) return;
  // With every bit set no background can show, so a plain rectangle does and ABackColor goes
  // unused.
  if (Solid()) {
    ACanvas.FillRectangle(AForeColor, ABounds);
    return;
  }
  ACanvas.FillPatternRectangle(ABounds, Bits().data(), 8, 8, AForeColor, ABackColor, {0, 0});
}

const TdxPSFillPattern* TdxPSFillPattern::FindByName(const String& AName) {
  for (const TdxPSFillPattern* pattern : AllFillPatterns())
    if (AName == pattern->Name()) return pattern;
  return nullptr;
}

void TdxPSEdgePattern::Draw(platform::Canvas& ACanvas, const TRect& ABounds, uint32_t AColor,
                            bool AHorizontal, int32_t ALineWidth) const {
  if (ABounds.IsEmpty()) return;
  // A width below 1 counts as 1; at 0 the dashes would have no length.
  const int32_t lineWidth = std::max(ALineWidth, 1);
  if (IsDoubleLine()) {
    // Two lines of one width with a gap of one between them, across the strip.
    TRect first = ABounds, second = ABounds;
    if (AHorizontal) {
      // For a strip from 0 to 9 and a width of 3 the lines cover 0 to 3 and 6 to 9. In a strip
      // thinner than one line both are held to its bounds and coincide.
      first.Bottom = std::min(ABounds.Bottom, ABounds.Top + lineWidth);
      second.Top = std::max(ABounds.Top, ABounds.Bottom - lineWidth);
    } else {
      first.Right = std::min(ABounds.Right, ABounds.Left + lineWidth);
      second.Left = std::max(ABounds.Left, ABounds.Right - lineWidth);
    }
    ACanvas.FillRectangle(AColor, first);
    ACanvas.FillRectangle(AColor, second);
    return;
  }
  const uint8_t* dashes = Dashes();
  if (dashes == nullptr) {
    ACanvas.FillRectangle(AColor, ABounds);
    return;
  }
  // Dashes start at the strip's start; each on length is drawn, each off length skipped.
  const int32_t start = AHorizontal ? ABounds.Left : ABounds.Top;
  const int32_t end = AHorizontal ? ABounds.Right : ABounds.Bottom;
  int32_t position = start;
  // The index moves by on/off pairs and returns to the first when the next entry is the closing 0.
  // Dashes {3, 1, 0} at width 2 in a strip from 0 to 20 draw 0 to 6, 8 to 14 and 16 to 20, the
  // last one cut at the end.
  for (size_t i = 0; position < end; i = dashes[i + 2] == 0 ? 0 : i + 2) {
    const int32_t on = dashes[i] * lineWidth;
    const int32_t off = dashes[i + 1] * lineWidth;
    const int32_t stop = std::min(end, position + on);
    TRect dash = ABounds;
    if (AHorizontal) {
      dash.Left = position;
      dash.Right = stop;
    } else {
      dash.Top = position;
      dash.Bottom = stop;
    }
    ACanvas.FillRectangle(AColor, dash);
    position = stop + off;
    // A pair that advances nothing would keep the loop from reaching the end.
    if (on + off <= 0) break;
  }
}

const TdxPSEdgePattern* TdxPSEdgePattern::FindByName(const String& AName) {
  for (const TdxPSEdgePattern* pattern : AllEdgePatterns())
    if (AName == pattern->Name()) return pattern;
  return nullptr;
}
