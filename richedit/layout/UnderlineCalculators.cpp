#include "richedit/layout/UnderlineCalculators.h"

#include <algorithm>
#include <limits>

#include "platform/core/Math.h"
#include "richedit/model/UnderlineBox.h"

namespace {

int32_t UnderlineCalculatorsScriptOffset(const TdxCharacterLineFontMetrics& AFont,
                                         TdxCharacterLineScript AScript) {
  if (AScript == TdxCharacterLineScript::Subscript) return AFont.SubscriptOffset;
  if (AScript == TdxCharacterLineScript::Superscript) return AFont.SuperscriptOffset;
  return 0;
}

// The right end of a segment: the next box's left, or the last box's right past the row's end.
int32_t UnderlineCalculatorsRightEnd(const std::vector<TdxCharacterLineBoxInfo>& ABoxes,
                                     int32_t AEndAnchorIndex) {
  if (AEndAnchorIndex < static_cast<int32_t>(ABoxes.size())) return ABoxes[AEndAnchorIndex].Left;
  return ABoxes.back().Right;
}

int32_t UnderlineCalculatorsRound(double AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(platform::RoundHalfEven(AValue),
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

void TdxCharacterLineSegment::ApplyTo(TdxUnderlineBox& ABox) const {
  ABox.SetStartAnchorIndex(StartAnchorIndex);
  ABox.SetBoxCount(BoxCount);
  ABox.SetUnderlinePosition(Position);
  ABox.SetUnderlineThickness(Thickness);
  ABox.SetUnderlineBounds(UnderlineBounds);
  ABox.SetClipBounds(ClipBounds);
}

int32_t FindLastNonSpaceBoxIndex(const std::vector<TdxCharacterLineBoxInfo>& ABoxes) {
  for (int32_t i = static_cast<int32_t>(ABoxes.size()) - 1; i >= 0; --i)
    if (!ABoxes[i].IsSpace) return i;
  return -1;
}

TdxCharacterLineScript TdxUnderlineCalculator::NormalizeScript(TdxCharacterLineScript AScript) const {
  if (AScript != TdxCharacterLineScript::Superscript) return AScript;
  // Superscript text inside a normal segment is underlined at the normal text's height.
  return FCurrentScript == TdxCharacterLineScript::Superscript ||
                 FCurrentScript == TdxCharacterLineScript::None
             ? AScript
             : TdxCharacterLineScript::Normal;
}

bool TdxUnderlineCalculator::ShouldStartNewLine(int32_t AType, bool ARunChanged,
                                                TdxCharacterLineScript AScript) const {
  if (AType != FOpenType) return true;
  if (FCurrentScript == TdxCharacterLineScript::None) return true;
  const bool wasSubscript = FCurrentScript == TdxCharacterLineScript::Subscript;
  if (wasSubscript != (AScript == TdxCharacterLineScript::Subscript)) return true;
  return wasSubscript && ARunChanged;
}

void TdxUnderlineCalculator::EndLine(int32_t AIndex) {
  const auto& boxes = *FBoxes;
  int64_t totalWidth = 0;
  double weightedPosition = 0;
  double weightedThickness = 0;
  bool counted = false;
  int32_t maxOffset = 0, minOffset = 0, maxOffsetPosition = 0;
  for (int32_t i = FStartAnchorIndex; i < AIndex; ++i) {
    const TdxCharacterLineBoxInfo& box = boxes[i];
    if (FActualScript == TdxCharacterLineScript::Normal && box.Script == TdxCharacterLineScript::Superscript)
      continue;
    const int64_t width = static_cast<int64_t>(box.Right) - box.Left;
    const int32_t offset = UnderlineCalculatorsScriptOffset(box.Font, FActualScript);
    totalWidth += width;
    weightedPosition += static_cast<double>(width) * box.Font.UnderlinePosition;
    weightedThickness += static_cast<double>(width) * box.Font.UnderlineThickness;
    if (!counted || offset > maxOffset) {
      maxOffset = offset;
      maxOffsetPosition = box.Font.UnderlinePosition;
    }
    if (!counted || offset < minOffset) minOffset = offset;
    counted = true;
  }
  const int32_t offset = counted ? maxOffset : 0;
  if (counted && maxOffset != minOffset)
    weightedPosition = static_cast<double>(totalWidth) * maxOffsetPosition;
  TdxCharacterLineSegment segment;
  segment.StartAnchorIndex = FStartAnchorIndex;
  segment.BoxCount = AIndex - FStartAnchorIndex;
  segment.Position = totalWidth == 0 ? 0 : UnderlineCalculatorsRound(weightedPosition / totalWidth);
  segment.Thickness =
      totalWidth == 0 ? 1 : std::max(1, UnderlineCalculatorsRound(weightedThickness / totalWidth));
  segment.UnderlineBounds = {0, offset, 0, offset};
  FByType.push_back(segment);
}

void TdxUnderlineCalculator::FinishCalculation() {
  const auto& boxes = *FBoxes;
  // A colour change at a run boundary cuts the line, so each part keeps its run's colour.
  std::vector<TdxCharacterLineSegment> parts;
  for (const TdxCharacterLineSegment& segment : FByType) {
    TdxCharacterLineSegment part = segment;
    const int32_t end = segment.StartAnchorIndex + segment.BoxCount;
    TdxAlphaColor color = boxes[segment.StartAnchorIndex].Color;
    for (int32_t i = segment.StartAnchorIndex + 1; i < end; ++i) {
      if (boxes[i].RunIndex == boxes[i - 1].RunIndex || boxes[i].Color == color) continue;
      part.BoxCount = i - part.StartAnchorIndex;
      parts.push_back(part);
      part.StartAnchorIndex = i;
      color = boxes[i].Color;
    }
    part.BoxCount = end - part.StartAnchorIndex;
    parts.push_back(part);
  }
  const TRect& row = FRow->Bounds;
  for (TdxCharacterLineSegment& part : parts) {
    const int32_t base = row.Top + FRow->BaseLineOffset + part.UnderlineBounds.Top;
    int32_t top = base + part.Position / 2;
    int32_t bottom = base + part.Position + part.Thickness;
    // A line below the row would be clipped away by the next row: it moves up into this one.
    if (bottom > row.Bottom) {
      const int32_t delta = bottom - row.Bottom;
      top -= delta;
      bottom -= delta;
    }
    part.UnderlineBounds = {row.Left, top, row.Right, bottom};
    part.ClipBounds = {boxes[part.StartAnchorIndex].Left, top,
                       UnderlineCalculatorsRightEnd(boxes, part.StartAnchorIndex + part.BoxCount), bottom};
    part.Position -= part.Position / 2;
    FResult.push_back(part);
  }
}

std::vector<TdxCharacterLineSegment> TdxUnderlineCalculator::Calculate(
    const TdxCharacterLineRowInfo& ARow, const std::vector<TdxCharacterLineBoxInfo>& ABoxes) {
  FRow = &ARow;
  FBoxes = &ABoxes;
  FByType.clear();
  FResult.clear();
  FOpenType = 0;
  FCurrentScript = TdxCharacterLineScript::None;
  FActualScript = TdxCharacterLineScript::None;
  FStartAnchorIndex = 0;
  const int32_t last = FindLastNonSpaceBoxIndex(ABoxes);
  if (last < 0) return {};
  int32_t runType = 0;
  bool wordsOnly = false;
  TdxCharacterLineScript script = TdxCharacterLineScript::Normal;
  for (int32_t i = 0; i <= last; ++i) {
    const TdxCharacterLineBoxInfo& box = ABoxes[i];
    const bool runChanged = i == 0 || box.RunIndex != ABoxes[i - 1].RunIndex;
    if (runChanged) {
      runType = box.LineType;
      wordsOnly = box.WordsOnly;
      script = box.Script;
    }
    const int32_t type = box.IsSpace && wordsOnly ? 0 : runType;
    const TdxCharacterLineScript normalized = NormalizeScript(script);
    if (ShouldStartNewLine(type, runChanged, normalized)) {
      if (FOpenType != 0) EndLine(i);
      FCurrentScript = normalized;
      if (type == 0) {
        FCurrentScript = TdxCharacterLineScript::None;
      } else {
        FActualScript = FCurrentScript;
        FStartAnchorIndex = i;
      }
      FOpenType = type;
    }
    if (FOpenType != 0) {
      if (runChanged) FCurrentScript = normalized;
      FActualScript = FCurrentScript;
    }
  }
  if (FOpenType != 0) EndLine(last + 1);
  FinishCalculation();
  return FResult;
}

std::vector<TdxCharacterLineSegment> TdxStrikeoutCalculator::Calculate(
    const TdxCharacterLineRowInfo& ARow, const std::vector<TdxCharacterLineBoxInfo>& ABoxes) {
  std::vector<TdxCharacterLineSegment> result;
  const int32_t last = FindLastNonSpaceBoxIndex(ABoxes);
  if (last < 0) return result;
  int32_t openType = 0;
  int32_t start = 0;
  int32_t runType = 0;
  bool wordsOnly = false;
  const TdxCharacterLineFontMetrics* font = nullptr;
  auto endLine = [&](int32_t AIndex) {
    const TdxCharacterLineFontMetrics& metrics = *font;
    const int32_t y = ARow.Bounds.Top + ARow.BaseLineOffset +
                      UnderlineCalculatorsScriptOffset(metrics, ABoxes[start].Script) -
                      metrics.StrikeoutPosition;
    TdxCharacterLineSegment segment;
    segment.StartAnchorIndex = start;
    segment.BoxCount = AIndex - start;
    segment.Position = metrics.StrikeoutPosition;
    segment.Thickness = metrics.StrikeoutThickness;
    segment.UnderlineBounds = {ARow.Bounds.Left, y, ARow.Bounds.Right, y};
    segment.ClipBounds = {ABoxes[start].Left, y, UnderlineCalculatorsRightEnd(ABoxes, AIndex), y};
    result.push_back(segment);
  };
  for (int32_t i = 0; i <= last; ++i) {
    const TdxCharacterLineBoxInfo& box = ABoxes[i];
    const bool runChanged = i == 0 || box.RunIndex != ABoxes[i - 1].RunIndex;
    if (runChanged) {
      runType = box.LineType;
      wordsOnly = box.WordsOnly;
    }
    const int32_t type = box.IsSpace && wordsOnly ? 0 : runType;
    if (type != openType || runChanged) {
      if (openType != 0) endLine(i);
      if (type != 0) start = i;
      openType = type;
    }
    if (openType != 0) font = &box.Font;  // the segment's last run gives the metrics
  }
  if (openType != 0) endLine(last + 1);
  return result;
}
