/*
 * Changes the font name or size of a run or of the input position. The input position has each new
 * value written to both its own formatting and its merged info. Sizes are stored in half points,
 * and the step modifiers derive the new size from the current one.
 */
#include "richedit/model/formatting/RunPropertyModifiers.h"

#include "platform/core/Math.h"

void TdxRunFontNamePropertyModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t) {
  ARun->CharacterProperties()->SetFontName(NewValue());
}

String TdxRunFontNamePropertyModifier::GetRunPropertyValue(TdxTextRunBase* ARun) const {
  return ARun->MergedCharacterFormatting().FontName();
}

String TdxRunFontNamePropertyModifier::GetInputPositionPropertyValue(const TdxInputPosition& APos) const {
  return APos.MergedCharacterFormatting().FontName();
}

void TdxRunFontNamePropertyModifier::ModifyInputPositionCore(TdxInputPosition& APos) {
  // Both are written because the getter reads the merged info, which would otherwise still give
  // the old name.
  APos.CharacterFormatting().SetFontName(NewValue());
  APos.MergedCharacterFormatting().SetFontName(NewValue());
}

// 10.5 points become 21. The constructor has already validated the value to whole or half points,
// so doubling loses nothing.
int32_t TdxRunFontSizePropertyModifier::DoubleFontSize() const {
  return static_cast<int32_t>(platform::RoundHalfEven(static_cast<double>(NewValue()) * 2));
}

void TdxRunFontSizePropertyModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t) {
  ARun->SetDoubleFontSize(DoubleFontSize());
}

float TdxRunFontSizePropertyModifier::GetRunPropertyValue(TdxTextRunBase* ARun) const {
  return static_cast<float>(ARun->DoubleFontSize()) / 2.0f;
}

float TdxRunFontSizePropertyModifier::GetInputPositionPropertyValue(const TdxInputPosition& APos) const {
  return static_cast<float>(APos.MergedCharacterFormatting().DoubleFontSize()) / 2.0f;
}

void TdxRunFontSizePropertyModifier::ModifyInputPositionCore(TdxInputPosition& APos) {
  APos.CharacterFormatting().SetDoubleFontSize(DoubleFontSize());
  APos.MergedCharacterFormatting().SetDoubleFontSize(DoubleFontSize());
}

// Each run steps from its current size; NewValue() plays no part and stays at the 0 given by the
// constructor.
void TdxRunFontSizeStepModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t) {
  ARun->SetDoubleFontSize(Step(ARun->DoubleFontSize()));
}

int32_t TdxRunFontSizeStepModifier::GetRunPropertyValue(TdxTextRunBase* ARun) const {
  return ARun->DoubleFontSize();
}

int32_t TdxRunFontSizeStepModifier::GetInputPositionPropertyValue(const TdxInputPosition& APos) const {
  return APos.MergedCharacterFormatting().DoubleFontSize();
}

void TdxRunFontSizeStepModifier::ModifyInputPositionCore(TdxInputPosition& APos) {
  const int32_t value = Step(APos.CharacterFormatting().DoubleFontSize());
  APos.CharacterFormatting().SetDoubleFontSize(value);
  APos.MergedCharacterFormatting().SetDoubleFontSize(value);
}

int32_t TdxRunIncrementFontSizeModifier::Step(int32_t ADoubleFontSize) const {
  // For 21, which is 10.5 points, adding 1 gives 11.5, the cast below cuts it to 11 and 22 is
  // returned. From 22 the result is 24.
  const float points =
      TdxPredefinedFontSizeCollection::ValidateFontSize(static_cast<float>(ADoubleFontSize) / 2 + 1);
  return 2 * static_cast<int32_t>(points);
}

// Works in half points directly: 22 becomes 21, which is 10.5 points.
int32_t TdxRunDecrementFontSizeModifier::Step(int32_t ADoubleFontSize) const {
  return TdxPredefinedFontSizeCollection::ValidateDoubleFontSize(ADoubleFontSize - 1);
}
