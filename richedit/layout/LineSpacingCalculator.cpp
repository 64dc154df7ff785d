/*
 * Turns line-spacing rules into row heights and base lines. GetLineSpacingCalculator picks a
 * calculator from the paragraph's merged formatting; its height methods serve a row as it fills
 * and ends, and FormatRow places the boxes of the finished row. FormatRow feeds the boxes to a
 * parameter calculator, which keeps one value per box and running maxima, asks it for the base
 * line, and sets the box tops from both. The row's height and bounds must be final before
 * FormatRow, as some base lines are derived from them.
 */
#include "richedit/layout/LineSpacingCalculator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FormatSettings.h"
#include "platform/graphics/Font.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace detail_line_spacing {

// The length of an exact or minimum rule in layout units, to the nearest unit: the conversion
// cuts, which would lose up to a unit on every line (16 pt, 66.67 units of 1/300 inch, would stand
// at 66). A row is never less than one unit high.
int32_t LayoutSpacing(TdxParagraph& AParagraph, float AValue) {
  // The limit of 1e9 keeps the cast defined and leaves room for the doubling below, which must
  // still fit 32 bits.
  const int32_t modelValue = static_cast<int32_t>(std::clamp<double>(std::trunc(AValue), -1e9, 1e9));
  const auto* converter = AParagraph.DocumentModel()->ToDocumentLayoutUnitConverter();
  int32_t layout = converter->ToLayoutUnits(modelValue);
  // Doubling shows whether the part cut off was at least a half: 66.67 is cut to 66 and its double
  // 133.33 to 133, more than 132, so the result is 67. For 66.3 the double is cut to 132 and the
  // result stays 66.
  if (modelValue > 0 && converter->ToLayoutUnits(2 * modelValue) > 2 * layout) ++layout;
  return std::clamp(layout, 1, MaxLayoutLength);
}

// A spacing of any multiple of a row stays within the layout's lengths.
int32_t TruncToInt(double AValue) {
  // Limited before the cast, because casting a double outside the range of int32_t is undefined.
  return static_cast<int32_t>(std::clamp<double>(std::trunc(AValue), -MaxLayoutLength, MaxLayoutLength));
}

}  // namespace detail_line_spacing

using detail_line_spacing::TruncToInt;

std::unique_ptr<TdxLineSpacingCalculatorBase> TdxLineSpacingCalculatorBase::GetLineSpacingCalculator(
    TdxParagraph& AParagraph) {
  const TdxParagraphFormattingInfo& formatting = AParagraph.MergedParagraphFormatting();
  const float value = formatting.LineSpacing();
  switch (formatting.LineSpacingType()) {
    case TdxRichEditParagraphLineSpacing::Sesquialteral:
      return std::make_unique<TdxSesquialteralSpacingCalculator>();
    case TdxRichEditParagraphLineSpacing::Double:
      return std::make_unique<TdxDoubleSpacingCalculator>();
    case TdxRichEditParagraphLineSpacing::Multiple:
      // A multiple of 0 is read as single spacing, since the constructor raises for it. A negative
      // value or NaN is passed on and does raise.
      return std::make_unique<TdxMultipleSpacingCalculator>(value == 0 ? 1.0f : value);
    case TdxRichEditParagraphLineSpacing::Exactly:
      return std::make_unique<TdxExactlySpacingCalculator>(
          detail_line_spacing::LayoutSpacing(AParagraph, value));
    case TdxRichEditParagraphLineSpacing::AtLeast:
      return std::make_unique<TdxAtLeastSpacingCalculator>(
          detail_line_spacing::LayoutSpacing(AParagraph, value));
    default:
      return std::make_unique<TdxSingleSpacingCalculator>();
  }
}

int32_t TdxLineSpacingCalculatorBase::CalcRowHeight(int32_t AOldRowHeight, int32_t ANewBoxHeight) {
  return std::max(AOldRowHeight, ANewBoxHeight);
}

// A picture stands on the base line, so the row needs its full height above and the deepest
// descent below: a picture of 50 with a descent of 4 asks for 54.
int32_t TdxLineSpacingCalculatorBase::CalcRowHeightFromInlineObject(int32_t AOldRowHeight,
                                                                    int32_t AMaxPictureHeight,
                                                                    int32_t AMaxDescent) {
  return std::max(AOldRowHeight, AMaxPictureHeight + AMaxDescent);
}

// The rule scales the text and leaves the picture as it is. With double spacing, ascent 16 and
// descent 4, the text height is 20 and its spacing 40. A picture of 10 fits within the ascent, so
// the row gets 40; one of 50 goes to the inline-object case, where a row of 54 becomes 54 + 40 -
// 20 = 74.
int32_t TdxLineSpacingCalculatorBase::CalculateSpacing(int32_t ARowHeight, int32_t AMaxAscentAndFree,
                                                       int32_t AMaxDescent, int32_t AMaxPictureHeight) {
  // With neither ascent nor descent there is no text to scale, so the row keeps the height it has
  // reached.
  if (AMaxAscentAndFree == 0 && AMaxDescent == 0) return ARowHeight;
  const int32_t textHeight = AMaxAscentAndFree + AMaxDescent;
  const int32_t textSpacing = CalculateSpacingCore(textHeight);
  if (AMaxAscentAndFree >= AMaxPictureHeight) return textSpacing;
  return CalculateSpacingInlineObjectCase(ARowHeight, AMaxDescent, textHeight, textSpacing,
                                          AMaxPictureHeight);
}

// The numbering box must come first: FormatRow looks for it at index 0 when it sets a symbol
// bullet aside.
std::vector<TdxBox*> TdxLineSpacingCalculatorBase::GetRowBoxes(TdxRow& ARow) {
  std::vector<TdxBox*> result;
  if (TdxBox* numbering = ARow.NumberingListBox()) result.push_back(numbering);
  TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) result.push_back(boxes[i]);
  return result;
}

// The default for rules whose base line is the largest ascent. Rules that find it in another way
// override this, and FormatRow itself stays the same.
std::unique_ptr<TdxRowSpacingParametersCalculatorBase>
TdxLineSpacingCalculatorBase::CreateRowSpacingParametersCalculator(IdxRowSpacingFormatter& AFormatter,
                                                                   int32_t ABoxCount) {
  return std::make_unique<TdxRowSpacingParametersCalculator>(AFormatter, ABoxCount);
}

void TdxLineSpacingCalculatorBase::FormatRow(IdxRowSpacingFormatter& AFormatter, TdxRow& ARow) {
  std::vector<TdxBox*> boxes = GetRowBoxes(ARow);
  // A bullet in a symbol font is drawn in a text face standing in for it: its ascent does not
  // set the row's base line, as its height does not set the row's (the box formatter); it
  // stands on the base line of the text.
  TdxBox* standIn = nullptr;
  // A bullet that is alone in the row is kept in the list, as nothing else could give the row a
  // base line.
  if (boxes.size() > 1 && boxes[0] == ARow.NumberingListBox() &&
      platform::IsSymbolFontFamily(boxes[0]->GetFontInfo(AFormatter.PieceTable()).Name())) {
    standIn = boxes[0];
    boxes.erase(boxes.begin());
  }
  // A row without boxes keeps the base line offset it had.
  if (boxes.empty()) return;
  std::unique_ptr<TdxRowSpacingParametersCalculatorBase> calculator =
      CreateRowSpacingParametersCalculator(AFormatter, static_cast<int32_t>(boxes.size()));
  // Every box must be processed before the base line is asked for, because the maxima are complete
  // only after the last one. The index ties each stored value to its box.
  for (size_t i = 0; i < boxes.size(); ++i) calculator->ProcessBox(*boxes[i], static_cast<int32_t>(i));
  // The offset counts from the top of the row and includes the spacing before it, so calculators
  // return a base line without that spacing.
  ARow.SetBaseLineOffset(calculator->CalculateRowBaseLineOffset(ARow) + ARow.SpacingBefore());
  // Must follow SetBaseLineOffset, which supplies the offset that the tops are computed from.
  ApplyBoxTops(AFormatter, ARow, boxes, *calculator);
  if (standIn == nullptr) return;
  TRect& bounds = standIn->Bounds();
  // Taken before Top moves, since the height comes from the same rectangle; Bottom is then set
  // from it so that the box keeps its size.
  const int32_t height = bounds.Height();
  // The bullet was taken out of the list, so ApplyBoxTops did not move it. It gets the same
  // formula here, with the ascent of its own font.
  bounds.Top = ARow.BaseLineOffset() + ARow.Bounds().Top -
               standIn->GetFontInfo(AFormatter.PieceTable()).AscentAndFree() +
               AFormatter.CalculateSubscriptOrSuperScriptOffset(*standIn);
  bounds.Bottom = bounds.Top + height;
}

// Hangs each box from the base line by its own stored value. With the row's top at 100, a base
// line offset of 20 and an ascent of 16, the top is 104; a positive script offset moves it further
// down. ABoxes must be the list the calculator processed, in the same order, as values are matched
// by index.
void TdxLineSpacingCalculatorBase::ApplyBoxTops(IdxRowSpacingFormatter& AFormatter, TdxRow& ARow,
                                                const std::vector<TdxBox*>& ABoxes,
                                                const TdxRowSpacingParametersCalculatorBase& ACalculator) {
  const std::vector<int32_t>& values = ACalculator.ParameterValues();
  for (size_t i = 0; i < ABoxes.size(); ++i) {
    TRect& bounds = ABoxes[i]->Bounds();
    const int32_t height = bounds.Height();
    bounds.Top = ARow.BaseLineOffset() + ARow.Bounds().Top - values[i] +
                 AFormatter.CalculateSubscriptOrSuperScriptOffset(*ABoxes[i]);
    bounds.Bottom = bounds.Top + height;
  }
}

// Single spacing adds nothing to the text, so the height is just the picture above the base line
// and the descent below it.
int32_t TdxSingleSpacingCalculator::CalculateSpacingInlineObjectCase(int32_t, int32_t AMaxDescent, int32_t,
                                                                     int32_t, int32_t AMaxPictureHeight) {
  return AMaxPictureHeight + AMaxDescent;
}

int32_t TdxSesquialteralSpacingCalculator::CalculateSpacingCore(int32_t ARowHeight) {
  // Fractions are cut: a text height of 15 gives 22, not 22.5.
  return TruncToInt(ARowHeight * 3.0 / 2.0);
}

int32_t TdxSesquialteralSpacingCalculator::CalculateSpacingInlineObjectCase(int32_t ARowHeight, int32_t,
                                                                            int32_t ARowTextHeight,
                                                                            int32_t ARowTextSpacing,
                                                                            int32_t) {
  // Only the extra that the rule gives the text is added to the full row: a row of 54 with text of
  // 20 spaced to 30 becomes 64, so the picture is not scaled by one and a half.
  return ARowHeight + ARowTextSpacing - ARowTextHeight;
}

int32_t TdxDoubleSpacingCalculator::CalculateSpacingCore(int32_t ARowHeight) {
  // Doubled in 64 bits, so that a large height cannot overflow before LayoutLength takes it.
  return LayoutLength(int64_t{ARowHeight} * 2);
}

int32_t TdxDoubleSpacingCalculator::CalculateSpacingInlineObjectCase(int32_t ARowHeight, int32_t,
                                                                     int32_t ARowTextHeight,
                                                                     int32_t ARowTextSpacing, int32_t) {
  return ARowHeight + ARowTextSpacing - ARowTextHeight;
}

TdxMultipleSpacingCalculator::TdxMultipleSpacingCalculator(float AMultiplier) : FMultiplier(AMultiplier) {
  // Not above zero also refuses NaN, which would otherwise make every row zero high.
  if (!(AMultiplier > 0))
    TdxRichEditExceptions::ThrowArgumentException(u"multiplier", platform::FloatToStr(AMultiplier));
}

int32_t TdxMultipleSpacingCalculator::CalculateSpacingCore(int32_t ARowHeight) {
  // Computed in double and cut to whole units: 21 times 1.25 is 26.25 and gives 26.
  return TruncToInt(static_cast<double>(ARowHeight) * FMultiplier);
}

int32_t TdxMultipleSpacingCalculator::CalculateSpacingInlineObjectCase(int32_t ARowHeight, int32_t,
                                                                       int32_t ARowTextHeight,
                                                                       int32_t ARowTextSpacing, int32_t) {
  // Below a multiplier of 1 the text spacing is less than the text height, so this shrinks the
  // row: at 0.5, a row of 54 with text of 20 gives 54 + 10 - 20 = 44.
  return ARowHeight + ARowTextSpacing - ARowTextHeight;
}

std::unique_ptr<TdxRowSpacingParametersCalculatorBase>
TdxMultipleSpacingCalculator::CreateRowSpacingParametersCalculator(IdxRowSpacingFormatter& AFormatter,
                                                                   int32_t ABoxCount) {
  return std::make_unique<TdxMultipleSpacingParametersCalculator>(AFormatter, ABoxCount, FMultiplier);
}

// The base line depends on the spacing alone, at 1825/2268 of it from the top: a spacing of 100
// gives 80. The product is formed in 64 bits, as a spacing above about 1.17 million would overflow
// 32.
TdxExactlySpacingCalculator::TdxExactlySpacingCalculator(int32_t ASpacing)
    : FSpacing(ASpacing),
      FBaseLineOffset(static_cast<int32_t>(static_cast<int64_t>(ASpacing) * 1825 / 2268)) {}

std::unique_ptr<TdxRowSpacingParametersCalculatorBase>
TdxExactlySpacingCalculator::CreateRowSpacingParametersCalculator(IdxRowSpacingFormatter& AFormatter,
                                                                  int32_t ABoxCount) {
  return std::make_unique<TdxExactlyRowSpacingParametersCalculator>(AFormatter, ABoxCount, FBaseLineOffset);
}

// The minimum applies to the whole row, pictures included, so text and picture are not told apart:
// with a minimum of 30, a row of 20 becomes 30 and one of 45 stays 45.
int32_t TdxAtLeastSpacingCalculator::CalculateSpacing(int32_t ARowHeight, int32_t, int32_t, int32_t) {
  return std::max(ARowHeight, FSpacing);
}

int32_t TdxAtLeastSpacingCalculator::CalculateSpacingCore(int32_t ARowHeight) {
  return std::max(ARowHeight, FSpacing);
}

std::unique_ptr<TdxRowSpacingParametersCalculatorBase>
TdxAtLeastSpacingCalculator::CreateRowSpacingParametersCalculator(IdxRowSpacingFormatter& AFormatter,
                                                                  int32_t ABoxCount) {
  return std::make_unique<TdxAtLeastRowSpacingParametersCalculator>(AFormatter, ABoxCount);
}

// Parameter calculators.

void TdxRowSpacingParametersCalculatorBase::UpdateMaxParameterValue(const TdxBox& ABox, int32_t AValue) {
  // Line breaks, white space and all other boxes keep separate maxima, so that a space or a mark
  // in a large font does not move the base line of the visible text. The line break is tested
  // first, so it counts as a mark whatever the second test would say.
  if (ABox.IsLineBreak())
    FMaxMarkParameterValue = std::max(FMaxMarkParameterValue, AValue);
  else if (!ABox.IsNotWhiteSpaceBox())
    FMaxSpaceParameterValue = std::max(FMaxSpaceParameterValue, AValue);
  else
    FMaxParameterValue = std::max(FMaxParameterValue, AValue);
}

// With text at 16 and a space at 30 the result is 16; the space counts only in a row where the
// other two maxima are 0.
int32_t TdxRowSpacingParametersCalculatorBase::GetMaxParameterValue() const {
  if (FMaxParameterValue > 0) return FMaxParameterValue;
  if (FMaxMarkParameterValue > 0) return FMaxMarkParameterValue;
  return FMaxSpaceParameterValue;
}

// The index must lie within the box count given to the constructor; any other raises an internal
// error instead of writing outside the vector.
void TdxRowSpacingParametersCalculatorBase::SetParameterValue(int32_t AIndex, int32_t AValue) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FParameterValues.size()))
    TdxRichEditExceptions::RaiseInternalError();
  FParameterValues[static_cast<size_t>(AIndex)] = AValue;
}

// An inline picture stands on the baseline: all of it is ascent.
int32_t TdxRowSpacingParametersCalculatorBase::BoxAscentAndFree(const TdxBox& ABox) const {
  if (ABox.IsInlinePicture()) return ABox.Bounds().Height();
  return ABox.GetFontInfo(FFormatter->PieceTable()).AscentAndFree();
}

// The base measures, taken through the font cache, feed the row's maximum; the plain ones place
// the single box.
int32_t TdxRowSpacingParametersCalculatorBase::BoxBaseAscentAndFree(const TdxBox& ABox) const {
  if (ABox.IsInlinePicture()) return ABox.Bounds().Height();
  TdxCustomPieceTable* pieceTable = FFormatter->PieceTable();
  return ABox.GetFontInfo(pieceTable).GetBaseAscentAndFree(*pieceTable->DocumentModel()->FontCache());
}

int32_t TdxRowSpacingParametersCalculatorBase::BoxDescent(const TdxBox& ABox) const {
  if (ABox.IsInlinePicture()) return 0;
  return ABox.GetFontInfo(FFormatter->PieceTable()).Descent();
}

int32_t TdxRowSpacingParametersCalculatorBase::BoxBaseDescent(const TdxBox& ABox) const {
  if (ABox.IsInlinePicture()) return 0;
  TdxCustomPieceTable* pieceTable = FFormatter->PieceTable();
  return ABox.GetFontInfo(pieceTable).GetBaseDescent(*pieceTable->DocumentModel()->FontCache());
}

// Two measures on purpose: the base ascent decides where the row's base line goes, and the box's
// own ascent decides how far above that line its top lies.
void TdxRowSpacingParametersCalculator::ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) {
  UpdateMaxParameterValue(ABox, BoxBaseAscentAndFree(ABox));
  SetParameterValue(ABoxIndex, BoxAscentAndFree(ABox));
}

int32_t TdxRowSpacingParametersCalculator::CalculateRowBaseLineOffset(const TdxRow&) {
  return GetMaxParameterValue();
}

void TdxDescentParametersCalculator::ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) {
  const int32_t descent = BoxDescent(ABox);
  UpdateMaxParameterValue(ABox, descent);
  SetParameterValue(ABoxIndex, descent);
}

int32_t TdxDescentParametersCalculator::CalculateRowBaseLineOffset(const TdxRow&) {
  TdxRichEditExceptions::RaiseInvalidOperation(u"A descent calculator has no baseline");
}

TdxMultipleSpacingParametersCalculator::TdxMultipleSpacingParametersCalculator(
    IdxRowSpacingFormatter& AFormatter, int32_t ABoxCount, float AMultiplier)
    : TdxRowSpacingParametersCalculator(AFormatter, ABoxCount), FMultiplier(AMultiplier) {
  // Only a multiplier below 1 can make the row shorter than its text, and only then is the descent
  // needed to find the base line.
  if (FMultiplier < 1)
    FDescentParametersCalculator = std::make_unique<TdxDescentParametersCalculator>(AFormatter, ABoxCount);
}

// Both calculators must see every box, otherwise the ascent and descent compared later would
// describe different boxes.
void TdxMultipleSpacingParametersCalculator::ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) {
  TdxRowSpacingParametersCalculator::ProcessBox(ABox, ABoxIndex);
  if (FDescentParametersCalculator) FDescentParametersCalculator->ProcessBox(ABox, ABoxIndex);
}

// Moves the base line up by as much as the text exceeds the row, so that the descent still fits at
// the bottom. Ascent 16 and descent 4 in a row of 10 exceed it by 10, which gives 6; in a row of
// 20 or more the result is 16.
int32_t TdxMultipleSpacingParametersCalculator::CalculateRowBaseLineOffset(const TdxRow& ARow) {
  if (!FDescentParametersCalculator) return GetMaxParameterValue();
  const int32_t ascent = GetMaxParameterValue();
  const int32_t descent = FDescentParametersCalculator->GetMaxParameterValue();
  return ascent - std::max(0, ascent + descent - ARow.Height());
}

// No maximum is kept, because the base line was fixed with the spacing and no box can move it.
void TdxExactlyRowSpacingParametersCalculator::ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) {
  SetParameterValue(ABoxIndex, BoxAscentAndFree(ABox));
}

// Here the maxima hold descents, while the stored values are ascents: the base line is found from
// the bottom of the row, the box tops from the base line.
void TdxAtLeastRowSpacingParametersCalculator::ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) {
  if (ABox.IsInlinePicture()) FMaxPictureHeight = std::max(FMaxPictureHeight, ABox.Bounds().Height());
  UpdateMaxParameterValue(ABox, BoxBaseDescent(ABox));
  SetParameterValue(ABoxIndex, BoxAscentAndFree(ABox));
}

// Extra height goes above the text: height 30, descent 5 and spacing before 4 give 21, and
// FormatRow adds the 4 again, so the base line lies 5 above the bottom. The base line is never
// less than the tallest picture, which would otherwise stick out at the top.
int32_t TdxAtLeastRowSpacingParametersCalculator::CalculateRowBaseLineOffset(const TdxRow& ARow) {
  // For the last row of a paragraph the original height, when it is not 0, replaces the current
  // one, so a height changed since then does not shift the base line.
  const int32_t height = ARow.IsLastParagraphRow() && ARow.LastParagraphRowOriginalHeight() != 0
                             ? ARow.LastParagraphRowOriginalHeight()
                             : ARow.Height();
  return std::max(FMaxPictureHeight, height - GetMaxParameterValue() - ARow.SpacingBefore());
}
