#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The ranges that a word processor's files give the numbers and lengths a layout adds up or
// doubles: what the page setup, paragraph and table dialogs accept and the largest paper there
// is. The readers hold a value from a file to these ranges, so that a damaged or hostile file
// reads as the nearest document a user could have made; the layout itself stays safe for any
// value the model holds, these ranges or not.
struct TdxDocumentValueLimits {
  // Line numbers start at 1 to 32767.
  static constexpr int32_t MaxStartingLineNumber = 32767;
  // Pages and their margins: the largest paper (E sheet) is 44 inches.
  static constexpr int32_t MaxPageLengthTwips = 63360;
  // Indents, line spacing, cell spacing and the like: at most 22 inches, the same bound in the
  // units each dialog or file speaks.
  static constexpr int32_t MaxLengthInches = 22;
  static constexpr int32_t MaxLengthPoints = MaxLengthInches * 72;   // 1584
  static constexpr int32_t MaxLengthTwips = MaxLengthInches * 1440;  // 31680
  // A line spacing of "multiple" lines: 0.06 to 132 lines.
  static constexpr double MinLineSpacingMultiplier = 0.06;
  static constexpr double MaxLineSpacingMultiplier = 132;
  // A border line: at most 12.75 points wide, the most that RTF ("brdrw" 255) and DOCX ("sz" 102
  // eighths of a point) hold.
  static constexpr int32_t MaxBorderWidthTwips = 255;

  static int32_t StartingLineNumber(int64_t AValue) {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, 1, MaxStartingLineNumber));
  }
  // A page's side or margin in twips, its sign kept (a top or bottom margin text may cover).
  static int32_t PageLengthTwips(int64_t AValue) {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, -MaxPageLengthTwips, MaxPageLengthTwips));
  }
  // A length in twips, its sign kept.
  static int32_t LengthTwips(int64_t AValue) {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, -MaxLengthTwips, MaxLengthTwips));
  }
  // A multiplier of the single line's height; not a number reads as single spacing.
  static float LineSpacingMultiplier(double AValue) {
    if (std::isnan(AValue)) return 1.0f;
    return static_cast<float>(std::clamp(AValue, MinLineSpacingMultiplier, MaxLineSpacingMultiplier));
  }
};
