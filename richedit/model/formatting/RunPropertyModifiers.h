#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/utils/PredefinedFontSizeCollection.h"

// One character property written to runs through their own properties (which records the
// undoable change) and to the input position's own formatting and merged info alike; read back
// from the effective formatting.
template <typename T, T (IdxCharacterProperties::*AGetter)() const,
          void (IdxCharacterProperties::*ASetter)(T)>
class TdxRunCharacterPropertyModifier : public TdxRunPropertyModifier<T> {
 public:
  using TdxRunPropertyModifier<T>::TdxRunPropertyModifier;

  void ModifyTextRun(TdxTextRunBase* ARun, int32_t) override {
    (ARun->CharacterProperties()->*ASetter)(this->NewValue());
  }
  T GetRunPropertyValue(TdxTextRunBase* ARun) const override {
    return (ARun->MergedCharacterFormatting().*AGetter)();
  }
  T GetInputPositionPropertyValue(const TdxInputPosition& APos) const override {
    return (APos.MergedCharacterFormatting().*AGetter)();
  }

 protected:
  void ModifyInputPositionCore(TdxInputPosition& APos) override {
    (APos.CharacterFormatting().*ASetter)(this->NewValue());
    (APos.MergedCharacterFormatting().*ASetter)(this->NewValue());
  }
};

using TdxRunFontBoldModifier = TdxRunCharacterPropertyModifier<bool, &IdxCharacterProperties::FontBold,
                                                               &IdxCharacterProperties::SetFontBold>;
using TdxRunFontItalicModifier = TdxRunCharacterPropertyModifier<bool, &IdxCharacterProperties::FontItalic,
                                                                 &IdxCharacterProperties::SetFontItalic>;
using TdxRunFontUnderlineTypeModifier =
    TdxRunCharacterPropertyModifier<TdxRichEditUnderlineType, &IdxCharacterProperties::FontUnderlineType,
                                    &IdxCharacterProperties::SetFontUnderlineType>;
using TdxRunFontStrikeoutTypeModifier =
    TdxRunCharacterPropertyModifier<TdxRichEditStrikeoutType, &IdxCharacterProperties::FontStrikeoutType,
                                    &IdxCharacterProperties::SetFontStrikeoutType>;
using TdxRunBackColorModifier =
    TdxRunCharacterPropertyModifier<TdxAlphaColor, &IdxCharacterProperties::BackColor,
                                    &IdxCharacterProperties::SetBackColor>;
using TdxRunForeColorModifier =
    TdxRunCharacterPropertyModifier<TdxAlphaColor, &IdxCharacterProperties::ForeColor,
                                    &IdxCharacterProperties::SetForeColor>;
using TdxRunUnderlineColorModifier =
    TdxRunCharacterPropertyModifier<TdxAlphaColor, &IdxCharacterProperties::UnderlineColor,
                                    &IdxCharacterProperties::SetUnderlineColor>;
using TdxRunScriptModifier =
    TdxRunCharacterPropertyModifier<TdxCharacterFormattingScript, &IdxCharacterProperties::Script,
                                    &IdxCharacterProperties::SetScript>;

// The font colour command's own class; it behaves as the fore colour modifier.
class TdxRunFontColorPropertyModifier : public TdxRunForeColorModifier {
 public:
  using TdxRunForeColorModifier::TdxRunForeColorModifier;
};

// Names compare exactly, case included.
class TdxRunFontNamePropertyModifier : public TdxRunPropertyModifier<String> {
 public:
  using TdxRunPropertyModifier<String>::TdxRunPropertyModifier;
  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  String GetRunPropertyValue(TdxTextRunBase* ARun) const override;
  String GetInputPositionPropertyValue(const TdxInputPosition& APos) const override;

 protected:
  void ModifyInputPositionCore(TdxInputPosition& APos) override;
};

// The size in points; the value is validated to whole or half points in 1..1638 and stored in
// half points.
class TdxRunFontSizePropertyModifier : public TdxRunPropertyModifier<float> {
 public:
  explicit TdxRunFontSizePropertyModifier(float ANewValue)
      : TdxRunPropertyModifier<float>(TdxPredefinedFontSizeCollection::ValidateFontSize(ANewValue)) {}
  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  float GetRunPropertyValue(TdxTextRunBase* ARun) const override;
  float GetInputPositionPropertyValue(const TdxInputPosition& APos) const override;

 protected:
  void ModifyInputPositionCore(TdxInputPosition& APos) override;

 private:
  int32_t DoubleFontSize() const;
};

// A font-size step: the value read and written is the double font size; each descendant says
// how one size becomes the next.
class TdxRunFontSizeStepModifier : public TdxRunPropertyModifier<int32_t> {
 public:
  TdxRunFontSizeStepModifier() : TdxRunPropertyModifier<int32_t>(0) {}
  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  int32_t GetRunPropertyValue(TdxTextRunBase* ARun) const override;
  int32_t GetInputPositionPropertyValue(const TdxInputPosition& APos) const override;

 protected:
  // The input position steps from its own formatting and writes the own formatting and the
  // merged info.
  void ModifyInputPositionCore(TdxInputPosition& APos) override;
  virtual int32_t Step(int32_t ADoubleFontSize) const = 0;
};

// One whole point up, then cut down to a whole point.
class TdxRunIncrementFontSizeModifier : public TdxRunFontSizeStepModifier {
 protected:
  int32_t Step(int32_t ADoubleFontSize) const override;
};

// One half point down.
class TdxRunDecrementFontSizeModifier : public TdxRunFontSizeStepModifier {
 protected:
  int32_t Step(int32_t ADoubleFontSize) const override;
};

// The next size of the predefined list (tens above its end).
class TdxRunIncreaseFontSizeModifier : public TdxRunFontSizeStepModifier {
 public:
  explicit TdxRunIncreaseFontSizeModifier(const TdxPredefinedFontSizeCollection& ACollection)
      : FPredefinedFontSizeCollection(&ACollection) {}

 protected:
  int32_t Step(int32_t ADoubleFontSize) const override {
    return FPredefinedFontSizeCollection->CalculateNextDoubleFontSize(ADoubleFontSize);
  }

 private:
  const TdxPredefinedFontSizeCollection* FPredefinedFontSizeCollection;  // not owned
};

// The previous size of the predefined list (tens above 80).
class TdxRunDecreaseFontSizeModifier : public TdxRunFontSizeStepModifier {
 public:
  explicit TdxRunDecreaseFontSizeModifier(const TdxPredefinedFontSizeCollection& ACollection)
      : FPredefinedFontSizeCollection(&ACollection) {}

 protected:
  int32_t Step(int32_t ADoubleFontSize) const override {
    return FPredefinedFontSizeCollection->CalculatePreviousDoubleFontSize(ADoubleFontSize);
  }

 private:
  const TdxPredefinedFontSizeCollection* FPredefinedFontSizeCollection;  // not owned
};
