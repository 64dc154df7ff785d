#pragma once

#include <cstdint>
#include <utility>

#include "richedit/model/formatting/ParagraphFormatting.h"

class TdxSimpleParagraph;

// A command object that applies one paragraph property change to one paragraph at a time.
class TdxParagraphPropertyModifierBase {
 public:
  virtual ~TdxParagraphPropertyModifierBase() = default;
  virtual void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) = 0;
};

// One paragraph property over its value type; reads give the effective value, writes go to the
// paragraph's own properties and are undoable.
template <typename T>
class TdxParagraphPropertyModifier : public TdxParagraphPropertyModifierBase {
 public:
  explicit TdxParagraphPropertyModifier(T ANewValue) : FNewValue(std::move(ANewValue)) {}
  const T& NewValue() const { return FNewValue; }
  virtual T GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const = 0;
  bool IsValueEquals(const T& AValue1, const T& AValue2) const { return AValue1 == AValue2; }

 private:
  T FNewValue;
};

class TdxParagraphAlignmentModifier : public TdxParagraphPropertyModifier<TdxRichEditParagraphAlignment> {
 public:
  using TdxParagraphPropertyModifier::TdxParagraphPropertyModifier;
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  TdxRichEditParagraphAlignment GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const override;
};

class TdxParagraphLeftIndentModifier : public TdxParagraphPropertyModifier<int32_t> {
 public:
  using TdxParagraphPropertyModifier::TdxParagraphPropertyModifier;
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  int32_t GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const override;
};

class TdxParagraphRightIndentModifier : public TdxParagraphPropertyModifier<int32_t> {
 public:
  using TdxParagraphPropertyModifier::TdxParagraphPropertyModifier;
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  int32_t GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const override;
};

// Moves the left indent by a delta, never below zero, never past AMaxValue, and never so far
// left that a hanging first line would stick out of the margin.
class TdxAssignParagraphLeftIndentModifier : public TdxParagraphPropertyModifier<int32_t> {
 public:
  TdxAssignParagraphLeftIndentModifier(int32_t ALeftIndentDelta, int32_t AMaxValue)
      : TdxParagraphPropertyModifier(ALeftIndentDelta), FMaxValue(AMaxValue) {}
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  int32_t GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const override;

 private:
  int32_t FMaxValue;
};

// A positive value indents the first line, zero or less hangs it by the opposite amount.
class TdxParagraphFirstLineIndentModifier : public TdxParagraphPropertyModifier<int32_t> {
 public:
  explicit TdxParagraphFirstLineIndentModifier(int32_t AFirstLineIndent)
      : TdxParagraphFirstLineIndentModifier(AFirstLineIndent, 0x1FFFFFFF) {}
  TdxParagraphFirstLineIndentModifier(int32_t AFirstLineIndent, int32_t AMaxIndent)
      : TdxParagraphPropertyModifier(AFirstLineIndent), FMaxIndent(AMaxIndent) {}
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  int32_t GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const override;

 private:
  int32_t FMaxIndent;
};

class TdxParagraphSpacingModifier : public TdxParagraphPropertyModifier<TdxRichEditParagraphLineSpacing> {
 public:
  using TdxParagraphPropertyModifier::TdxParagraphPropertyModifier;
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  TdxRichEditParagraphLineSpacing GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const override;
};
