/*
 * Turns the boxes of a laid-out row into underline and strikeout segments. PrepareBoxes copies
 * what the lines need into plain records, the Calculate overloads that take those records group
 * neighbouring boxes into segments, and the overloads that take a TdxRow replace the row's old
 * line boxes with the new ones. Underlines average their metrics over runs and are cut at colour
 * changes afterwards, whereas strikeouts are cut at each run. The underline calculator keeps its
 * progress in fields that are reset at the start of each calculation, so one object handles one
 * row at a time.
 */
#include "richedit/layout/UnderlineCalculators.h"

#include <algorithm>
#include <limits>

#include "platform/core/FastCast.h"
#include "platform/core/Math.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/FontInfo.h"

namespace {

// The offset is added to a vertical position that grows downwards, so a larger value puts the line
// lower. Normal and None both stay on the baseline.
int32_t UnderlineCalculatorsScriptOffset(const TdxCharacterLineFontMetrics& AFont,
                                         TdxCharacterLineScript AScript) {
  if (AScript == TdxCharacterLineScript::Subscript) return AFont.SubscriptOffset;
  if (AScript == TdxCharacterLineScript::Superscript) return AFont.SuperscriptOffset;
  return 0;
}

// The right end of a segment: the next box's left, or the last box's right past the row's end.
int32_t UnderlineCalculatorsRightEnd(const std::vector<TdxCharacterLineBoxInfo>& ABoxes,
                                     int32_t AEndAnchorIndex) {
  // When trailing spaces follow the segment, this ends the line where the first of them starts.
  // The list must not be empty, since the fallback reads its last box.
  if (AEndAnchorIndex < static_cast<int32_t>(ABoxes.size())) return ABoxes[AEndAnchorIndex].Left;
  return ABoxes.back().Right;
}

using platform::RoundToInt32;

}  // namespace

void TdxCharacterLineSegment::ApplyTo(TdxUnderlineBox& ABox) const {
  ABox.SetStartAnchorIndex(StartAnchorIndex);
  ABox.SetBoxCount(BoxCount);
  ABox.SetUnderlinePosition(Position);
  ABox.SetUnderlineThickness(Thickness);
  ABox.SetUnderlineBounds(UnderlineBounds);
  ABox.SetClipBounds(ClipBounds);
}

// Both calculators stop at this box, so trailing spaces carry no line. The answer is -1 for an
// empty list or one made up of spaces.
int32_t FindLastNonSpaceBoxIndex(const std::vector<TdxCharacterLineBoxInfo>& ABoxes) {
  for (int32_t i = static_cast<int32_t>(ABoxes.size()) - 1; i >= 0; --i)
    if (!ABoxes[i].IsSpace) return i;
  return -1;
}

// The answer depends on the open line's script, so it must be asked before FCurrentScript is
// changed for the box. Superscript survives only where no line is open or the open line is itself
// superscript.
TdxCharacterLineScript TdxUnderlineCalculator::NormalizeScript(TdxCharacterLineScript AScript) const {
  if (AScript != TdxCharacterLineScript::Superscript) return AScript;
  // Superscript text inside a normal segment is underlined at the normal text's height.
  return FCurrentScript == TdxCharacterLineScript::Superscript ||
                 FCurrentScript == TdxCharacterLineScript::None
             ? AScript
             : TdxCharacterLineScript::Normal;
}

// Normal and superscript text may share a line, but subscript never joins either of them, and each
// subscript run gets a line of its own. With script None no line is open, so the answer is true.
bool TdxUnderlineCalculator::ShouldStartNewLine(int32_t AType, bool ARunChanged,
                                                TdxCharacterLineScript AScript) const {
  if (AType != FOpenType) return true;
  if (FCurrentScript == TdxCharacterLineScript::None) return true;
  const bool wasSubscript = FCurrentScript == TdxCharacterLineScript::Subscript;
  if (wasSubscript != (AScript == TdxCharacterLineScript::Subscript)) return true;
  return wasSubscript && ARunChanged;
}

// Closes the line that covers the boxes from FStartAnchorIndex up to, but not including, AIndex.
// Its metrics are averages weighted by box width: a box 30 wide with position 2 and one 10 wide
// with position 6 give (60 + 60) / 40 = 3.
void TdxUnderlineCalculator::EndLine(int32_t AIndex) {
  const auto& boxes = *FBoxes;
  int64_t totalWidth = 0;
  double weightedPosition = 0;
  double weightedThickness = 0;
  bool counted = false;
  int32_t maxOffset = 0, minOffset = 0, maxOffsetPosition = 0;
  for (int32_t i = FStartAnchorIndex; i < AIndex; ++i) {
    const TdxCharacterLineBoxInfo& box = boxes[i];
    // Superscript boxes stay covered by a normal line but have no say in its position or
    // thickness, so small raised text does not pull the line away from the normal text.
    if (FActualScript == TdxCharacterLineScript::Normal && box.Script == TdxCharacterLineScript::Superscript)
      continue;
    const int64_t width = static_cast<int64_t>(box.Right) - box.Left;
    const int32_t offset = UnderlineCalculatorsScriptOffset(box.Font, FActualScript);
    totalWidth += width;
    weightedPosition += static_cast<double>(width) * box.Font.UnderlinePosition;
    weightedThickness += static_cast<double>(width) * box.Font.UnderlineThickness;
    // The first counted box sets both extremes whatever its sign; starting from 0 would give a
    // wrong maximum when all offsets are negative.
    if (!counted || offset > maxOffset) {
      maxOffset = offset;
      maxOffsetPosition = box.Font.UnderlinePosition;
    }
    if (!counted || offset < minOffset) minOffset = offset;
    counted = true;
  }
  const int32_t offset = counted ? maxOffset : 0;
  // With different offsets an average position would fit none of the boxes, so the box with the
  // largest offset, the lowest on the page, decides. Multiplying by the total width cancels the
  // division in CalculateUnderlinePosition.
  if (counted && maxOffset != minOffset)
    weightedPosition = static_cast<double>(totalWidth) * maxOffsetPosition;
  TdxCharacterLineSegment segment;
  segment.StartAnchorIndex = FStartAnchorIndex;
  segment.BoxCount = AIndex - FStartAnchorIndex;
  segment.Position = CalculateUnderlinePosition(weightedPosition, totalWidth);
  segment.Thickness = CalculateUnderlineThickness(weightedThickness, totalWidth);
  // Only the script offset is known to matter yet, so Top carries it until FinishCalculation reads
  // it and puts the real rectangle in its place.
  segment.UnderlineBounds = {0, offset, 0, offset};
  FUnderlineBoxesByType.push_back(segment);
}

void TdxUnderlineCalculator::FinishCalculation() {
  const auto& boxes = *FBoxes;
  // A colour change at a run boundary cuts the line, so each part keeps its run's colour.
  std::vector<TdxCharacterLineSegment> parts;
  // Cutting happens after the metrics are fixed, so all parts of a segment keep the same position
  // and thickness and the line stays level across colours. Boxes 3 to 7 with a new colour at 5
  // become a part of 2 boxes from 3 and one of 3 boxes from 5.
  for (const TdxCharacterLineSegment& segment : FUnderlineBoxesByType) {
    TdxCharacterLineSegment part = segment;
    const int32_t end = segment.StartAnchorIndex + segment.BoxCount;
    TdxAlphaColor color = boxes[segment.StartAnchorIndex].Color;
    for (int32_t i = segment.StartAnchorIndex + 1; i < end; ++i) {
      // The comparison is with the colour of the current part, so neighbouring runs of equal
      // colour stay in one part.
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
    // The rectangle starts halfway between the script's baseline and the line. With a base of 120,
    // position 5 and thickness 2 it runs from 122 to 127; if the row ends at 125, both edges move
    // up by 2 and the height stays 5.
    int32_t top = base + part.Position / 2;
    int32_t bottom = base + part.Position + part.Thickness;
    // A line below the row would be clipped away by the next row: it moves up into this one.
    if (bottom > row.Bottom) {
      const int32_t delta = bottom - row.Bottom;
      top -= delta;
      bottom -= delta;
    }
    // The bounds span the whole row, while the clip rectangle narrows the line to the part's own
    // boxes.
    part.UnderlineBounds = {row.Left, top, row.Right, bottom};
    part.ClipBounds = {boxes[part.StartAnchorIndex].Left, top,
                       UnderlineCalculatorsRightEnd(boxes, part.StartAnchorIndex + part.BoxCount), bottom};
    // Position now counts from the rectangle's top instead of the baseline: 5 becomes 5 - 2 = 3,
    // and 3 plus the thickness of 2 is the height of 5. It must come after top and bottom are
    // computed from the old value.
    part.Position -= part.Position / 2;
    FResult.push_back(part);
  }
}

std::vector<TdxCharacterLineSegment> TdxUnderlineCalculator::Calculate(
    const TdxCharacterLineRowInfo& ARow, const std::vector<TdxCharacterLineBoxInfo>& ABoxes) {
  // Both pointers refer to the caller's arguments and hold only during this call; the overload for
  // a row passes a temporary list.
  FRow = &ARow;
  FBoxes = &ABoxes;
  FUnderlineBoxesByType.clear();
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
    // Type, words-only flag and script are read from a run's first box and apply to the rest of
    // that run.
    if (runChanged) {
      runType = box.LineType;
      wordsOnly = box.WordsOnly;
      script = box.Script;
    }
    // A space in words-only text counts as having no line, so the line closes before it and a new
    // one opens at the next word.
    const int32_t type = box.IsSpace && wordsOnly ? 0 : runType;
    const TdxCharacterLineScript normalized = NormalizeScript(script);
    if (ShouldStartNewLine(type, runChanged, normalized)) {
      // The old line must be closed first: EndLine still reads the start index and script of that
      // line, and both are overwritten just below.
      if (FOpenType != 0) EndLine(i);
      FCurrentScript = normalized;
      if (type == 0) {
        // None makes the next box go through ShouldStartNewLine as a fresh start, with no script
        // carried over the gap.
        FCurrentScript = TdxCharacterLineScript::None;
      } else {
        FActualScript = FCurrentScript;
        FStartAnchorIndex = i;
      }
      FOpenType = type;
    }
    if (FOpenType != 0) {
      // A run can join an open line and change its script. A line that begins in superscript turns
      // normal as soon as normal text joins it, and EndLine then leaves the superscript boxes out
      // of the average.
      if (runChanged) FCurrentScript = normalized;
      FActualScript = FCurrentScript;
    }
  }
  // The last line has no following box to close it, so it ends just after the last non-space box.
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
  // Font is set whenever a line is open, so it is not null here. The rectangles have no height:
  // top and bottom are both the strike position, and the thickness is carried separately.
  auto endLine = [&](int32_t AIndex) {
    const TdxCharacterLineFontMetrics& metrics = *font;
    const int32_t y = CalculateStrikeoutTop(ARow, metrics, ABoxes[start].Script);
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
    // A run change cuts the line even if the type stays the same, so each segment lies within one
    // run and needs neither averaged metrics nor a later cut by colour.
    if (type != openType || runChanged) {
      // Closing comes before start and font move on, so the segment still gets the values of the
      // boxes it covers.
      if (openType != 0) endLine(i);
      if (type != 0) start = i;
      openType = type;
    }
    if (openType != 0) font = &box.Font;  // the segment's last run gives the metrics
  }
  if (openType != 0) endLine(last + 1);
  return result;
}

int32_t TdxUnderlineCalculator::CalculateUnderlinePosition(double AWeightedUnderlinePositionSum,
                                                           int64_t ATotalUnderlineWidth) {
  // The total is zero when the counted boxes have no width or no box was counted; the line then
  // lies on its script's baseline.
  if (ATotalUnderlineWidth == 0) return 0;
  return RoundToInt32(AWeightedUnderlinePositionSum / static_cast<double>(ATotalUnderlineWidth));
}

int32_t TdxUnderlineCalculator::CalculateUnderlineThickness(double AWeightedUnderlineThicknessSum,
                                                            int64_t ATotalUnderlineWidth) {
  if (ATotalUnderlineWidth == 0) return 1;
  // A line is at least one unit thick, so a small average cannot round down to nothing.
  return std::max(1,
                  RoundToInt32(AWeightedUnderlineThicknessSum / static_cast<double>(ATotalUnderlineWidth)));
}

int32_t TdxStrikeoutCalculator::CalculateStrikeoutTop(const TdxCharacterLineRowInfo& ARow,
                                                      const TdxCharacterLineFontMetrics& AFont,
                                                      TdxCharacterLineScript AScript) const {
  // The strike position is measured upwards from the script's baseline: a row top of 100, a
  // baseline offset of 20 and a position of 6 give 114, and a script offset of -8 makes that 106.
  return ARow.Bounds.Top + ARow.BaseLineOffset + UnderlineCalculatorsScriptOffset(AFont, AScript) -
         AFont.StrikeoutPosition;
}

// --- reading a row ------------------------------------------------------------------------------

template <typename T>
int32_t TdxCharacterLineCalculator<T>::GetFontScriptOffset(const TdxFontInfo& AFontInfo,
                                                           TdxCharacterFormattingScript AScript) {
  if (AScript == TdxCharacterFormattingScript::Subscript) return AFontInfo.SubscriptOffset();
  if (AScript == TdxCharacterFormattingScript::Superscript) return AFontInfo.SuperscriptOffset();
  return 0;
}

namespace {

// A null result marks a run of another kind, for which PrepareBoxes does not ask for a line type.
TdxTextRunBase* TextRunOf(const TdxBox& ABox, TdxCustomPieceTable* APieceTable) {
  return platform::FastCast<TdxTextRunBase>(ABox.GetRun(APieceTable));
}

// Never answers None, which the underline calculator keeps for the state in which no line is open.
TdxCharacterLineScript ScriptOf(TdxCharacterFormattingScript AScript) {
  switch (AScript) {
    case TdxCharacterFormattingScript::Subscript:
      return TdxCharacterLineScript::Subscript;
    case TdxCharacterFormattingScript::Superscript:
      return TdxCharacterLineScript::Superscript;
    default:
      return TdxCharacterLineScript::Normal;
  }
}

}  // namespace

template <typename T>
std::vector<TdxCharacterLineBoxInfo> TdxCharacterLineCalculator<T>::PrepareBoxes(TdxRow& ARow) const {
  std::vector<TdxCharacterLineBoxInfo> result;
  auto addBox = [&](TdxBox* ABox, int32_t ARunIndex) {
    TdxCharacterLineBoxInfo info;
    info.RunIndex = ARunIndex;
    // Either test is enough, so white space that is not held in a space box also counts as a space
    // for words-only lines and at the row's end.
    info.IsSpace = ABox->IsSpaceBox() || !ABox->IsNotWhiteSpaceBox();
    info.Left = ABox->Bounds().Left;
    info.Right = ABox->Bounds().Right;
    const bool numbering = platform::FastCast<TdxNumberingListBox>(ABox) != nullptr;
    TdxTextRunBase* run = numbering ? nullptr : TextRunOf(*ABox, FPieceTable);
    // Only text runs (and the list number, through its numeration's formatting) carry lines.
    if (numbering || run != nullptr) info.LineType = static_cast<int32_t>(GetBoxLineType(*ABox));
    // A box without a line only marks where lines stop: its metrics and colour are never read.
    if (info.LineType == 0) {
      result.push_back(info);
      return;
    }
    const TdxFontInfo& font = ABox->GetFontInfo(FPieceTable);
    info.Font.UnderlinePosition = font.UnderlinePosition();
    // Raised to 1 before averaging, so a font that reports no thickness still adds weight to the
    // line.
    info.Font.UnderlineThickness = std::max(1, font.UnderlineThickness());
    info.Font.StrikeoutPosition = font.StrikeoutPosition();
    info.Font.StrikeoutThickness = std::max(1, font.StrikeoutThickness());
    info.Font.SubscriptOffset = font.SubscriptOffset();
    info.Font.SuperscriptOffset = font.SuperscriptOffset();
    // The list number has no run here, so its words-only flag, script and colour keep the record's
    // defaults.
    if (run != nullptr) {
      const TdxCharacterFormattingInfo& formatting = run->MergedCharacterFormatting();
      info.WordsOnly = GetRunWordsOnly(formatting);
      info.Script = ScriptOf(formatting.Script());
      info.Color = GetBoxLineColor(*ABox);
    }
    result.push_back(info);
  };
  // The list number is box 0 of the row for the lines, as for the painters.
  if (TdxBox* numbering = ARow.NumberingListBox()) addBox(numbering, -1);
  TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) addBox(boxes[i], boxes[i]->StartPos().RunIndex);
  return result;
}

// The template's member bodies are in a source file, so each line type used elsewhere needs its
// instantiation here, or linking fails.
template class TdxCharacterLineCalculator<TdxRichEditUnderlineType>;
template class TdxCharacterLineCalculator<TdxRichEditStrikeoutType>;

TdxRichEditUnderlineType TdxUnderlineCalculator::GetBoxLineType(const TdxBox& ABox) const {
  return ABox.GetFontUnderlineType(PieceTable());
}

TdxAlphaColor TdxUnderlineCalculator::GetBoxLineColor(const TdxBox& ABox) const {
  return ABox.GetUnderlineColorCore(PieceTable());
}

TdxRichEditStrikeoutType TdxStrikeoutCalculator::GetBoxLineType(const TdxBox& ABox) const {
  // A picture inserted into struck text takes the text's formatting, but a strike line never
  // crosses a picture: the line stops at it and goes on after it.
  if (platform::FastCast<const TdxInlinePictureBox>(&ABox) != nullptr) return TdxRichEditStrikeoutType::None;
  return ABox.GetFontStrikeoutType(PieceTable());
}

TdxAlphaColor TdxStrikeoutCalculator::GetBoxLineColor(const TdxBox& ABox) const {
  return ABox.GetStrikeoutColorCore(PieceTable());
}

void TdxUnderlineCalculator::Calculate(TdxRow& ARow) {
  // Clearing first lets a row be calculated again without collecting a second set of lines.
  ARow.ClearUnderlines();
  const TdxCharacterLineRowInfo row{ARow.Bounds(), ARow.BaseLineOffset()};
  for (const TdxCharacterLineSegment& segment : Calculate(row, PrepareBoxes(ARow))) {
    auto* box = new TdxUnderlineBox();
    segment.ApplyTo(*box);
    ARow.Underlines().Add(box);
  }
}

void TdxStrikeoutCalculator::Calculate(TdxRow& ARow) {
  ARow.ClearStrikeouts();
  const TdxCharacterLineRowInfo row{ARow.Bounds(), ARow.BaseLineOffset()};
  for (const TdxCharacterLineSegment& segment : Calculate(row, PrepareBoxes(ARow))) {
    auto* box = new TdxUnderlineBox();
    segment.ApplyTo(*box);
    ARow.Strikeouts().Add(box);
  }
}

// Only returns the segment: nothing is added to the row, and the anchor index and box count are
// left at their defaults.
TdxCharacterLineSegment TdxUnderlineCalculator::CreateTabLeaderUnderlineBox(const TdxBox& ABox,
                                                                            const TRect& ABounds,
                                                                            const TdxRow& ARow) const {
  const TdxFontInfo& font = ABox.GetFontInfo(PieceTable());
  // The width cancels out in the division, so the thickness is the font's own, with a minimum of
  // 1. The lower limit of 1 keeps an empty tab from counting as a total width of zero, which would
  // lose the font's thickness.
  const int64_t width = std::max<int64_t>(1, static_cast<int64_t>(ABounds.Right) - ABounds.Left);
  const int32_t thickness = CalculateUnderlineThickness(
      static_cast<double>(font.UnderlineThickness()) * static_cast<double>(width), width);
  const int32_t bottom = ARow.Bounds().Top + ARow.BaseLineOffset();
  TdxCharacterLineSegment segment;
  segment.Thickness = thickness;
  segment.Position = 0;
  // The rectangle sits around the baseline: with the baseline at 120 and a thickness of 4 it runs
  // from 116 to 122.
  segment.UnderlineBounds = {ARow.Bounds().Left, bottom - thickness, ARow.Bounds().Right,
                             bottom + thickness / 2};
  segment.ClipBounds = {ABounds.Left, bottom - thickness, ABounds.Right, bottom + thickness / 2};
  return segment;
}

void TdxUnderlineCalculator::CenterTabLeaderUnderlineBoxVertically(TdxCharacterLineSegment& AUnderlineBox,
                                                                   const TRect& ABounds) {
  const int32_t top = AUnderlineBox.UnderlineBounds.Top;
  // Moves the line up by half its distance from the top of ABounds, then down by its thickness:
  // top 116, thickness 4 and a bounds top of 100 give 116 + 4 - 8 = 112.
  const int32_t newTop = top + AUnderlineBox.Thickness - (top - ABounds.Top) / 2;
  const int32_t delta = newTop - top;
  // The same delta of -4 in that example goes to all four edges, so both rectangles keep their
  // heights and stay aligned with each other.
  AUnderlineBox.UnderlineBounds.Top += delta;
  AUnderlineBox.UnderlineBounds.Bottom += delta;
  AUnderlineBox.ClipBounds.Top += delta;
  AUnderlineBox.ClipBounds.Bottom += delta;
}
