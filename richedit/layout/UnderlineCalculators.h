#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/model/utils/Types.h"

class TdxUnderlineBox;

// The font metrics the line calculators read, in layout units.
struct TdxCharacterLineFontMetrics {
  int32_t UnderlinePosition = 0;
  int32_t UnderlineThickness = 1;
  int32_t SubscriptOffset = 0;    // added to the baseline for subscript text
  int32_t SuperscriptOffset = 0;  // added to the baseline for superscript text (negative: up)
  int32_t StrikeoutPosition = 0;  // above the baseline
  int32_t StrikeoutThickness = 1;
};

enum class TdxCharacterLineScript : uint8_t { Normal = 0, Subscript = 1, Superscript = 2, None = 255 };

// What the calculators need of one box of a row, in the row's box order (a numbering-list box,
// when the row has one, comes first). Boxes of one run share RunIndex.
struct TdxCharacterLineBoxInfo {
  int32_t RunIndex = 0;
  int32_t LineType = 0;  // the run's underline or strikeout type; 0: none
  bool WordsOnly = false;
  bool IsSpace = false;
  TdxCharacterLineScript Script = TdxCharacterLineScript::Normal;
  int32_t Left = 0;
  int32_t Right = 0;
  TdxAlphaColor Color = 0;  // the actual underline colour of the box
  TdxCharacterLineFontMetrics Font;
};

struct TdxCharacterLineRowInfo {
  TRect Bounds;
  int32_t BaseLineOffset = 0;
};

// One line segment: boxes StartAnchorIndex up to, not including, StartAnchorIndex + BoxCount.
struct TdxCharacterLineSegment {
  int32_t StartAnchorIndex = 0;
  int32_t BoxCount = 0;
  int32_t Position = 0;
  int32_t Thickness = 1;
  TRect UnderlineBounds;  // across the whole row at the line's height
  TRect ClipBounds;       // the same height, from the segment's first box to its end
  bool operator==(const TdxCharacterLineSegment&) const = default;
  void ApplyTo(TdxUnderlineBox& ABox) const;
};

// Cuts a row into underline segments of one type and script level, then by colour, and places
// them below the baseline inside the row. Trailing spaces are never underlined; spaces of a
// words-only run break the line.
class TdxUnderlineCalculator {
 public:
  std::vector<TdxCharacterLineSegment> Calculate(const TdxCharacterLineRowInfo& ARow,
                                                 const std::vector<TdxCharacterLineBoxInfo>& ABoxes);

 private:
  TdxCharacterLineScript NormalizeScript(TdxCharacterLineScript AScript) const;
  bool ShouldStartNewLine(int32_t AType, bool ARunChanged, TdxCharacterLineScript AScript) const;
  void EndLine(int32_t AIndex);
  void FinishCalculation();

  const TdxCharacterLineRowInfo* FRow = nullptr;
  const std::vector<TdxCharacterLineBoxInfo>* FBoxes = nullptr;
  int32_t FOpenType = 0;
  TdxCharacterLineScript FCurrentScript = TdxCharacterLineScript::None;
  TdxCharacterLineScript FActualScript = TdxCharacterLineScript::None;
  int32_t FStartAnchorIndex = 0;
  std::vector<TdxCharacterLineSegment> FByType;  // offset kept in UnderlineBounds.Top until placed
  std::vector<TdxCharacterLineSegment> FResult;
};

// Cuts a row into strikeout segments: one per run and type, never across runs.
class TdxStrikeoutCalculator {
 public:
  std::vector<TdxCharacterLineSegment> Calculate(const TdxCharacterLineRowInfo& ARow,
                                                 const std::vector<TdxCharacterLineBoxInfo>& ABoxes);
};

// The last box that is not a space, or -1 when all are.
int32_t FindLastNonSpaceBoxIndex(const std::vector<TdxCharacterLineBoxInfo>& ABoxes);
