#pragma once

#include <cstdint>

#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterFormatting.h"

class TdxMergedCharacterProperties;

// Turns text of one character style back into text of the default style that keeps the look the
// caller supplies; text of other styles is left alone. Hyperlinks use it when they are removed.
class TdxReplaceRunCharacterStylePropertiesModifier : public TdxRunPropertyModifier<int32_t> {
 public:
  // ASourceProperties stays the caller's and must live as long as the modifier.
  TdxReplaceRunCharacterStylePropertiesModifier(int32_t AStyleIndex,
                                                const TdxMergedCharacterProperties& ASourceProperties)
      : TdxRunPropertyModifier(AStyleIndex), FProperties(&ASourceProperties) {}

  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  int32_t GetRunPropertyValue(TdxTextRunBase* ARun) const override;
  int32_t GetInputPositionPropertyValue(const TdxInputPosition& APos) const override {
    return APos.CharacterStyleIndex();
  }

 protected:
  void ModifyInputPositionCore(TdxInputPosition& APos) override;

 private:
  const TdxMergedCharacterProperties* FProperties;  // not owned
};

// Puts a character style on runs while they keep, as direct formatting, the look that their old
// style gave them; with AApplyDefaultHyperlinkStyle the new style's own settings show through,
// except for the options in AIgnoredOptions.
class TdxRunCharacterStyleKeepOldStylePropertiesModifier : public TdxRunPropertyModifier<int32_t> {
 public:
  TdxRunCharacterStyleKeepOldStylePropertiesModifier(int32_t AStyleIndex, bool AApplyDefaultHyperlinkStyle,
                                                     TdxUsedCharacterFormattingOptions AIgnoredOptions = 0)
      : TdxRunPropertyModifier(AStyleIndex),
        FApplyDefaultHyperlinkStyle(AApplyDefaultHyperlinkStyle),
        FIgnoredOptions(AIgnoredOptions) {}

  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  int32_t GetRunPropertyValue(TdxTextRunBase* ARun) const override;
  int32_t GetInputPositionPropertyValue(const TdxInputPosition& APos) const override {
    return APos.CharacterStyleIndex();
  }

 protected:
  void ModifyInputPositionCore(TdxInputPosition& APos) override;

 private:
  bool FApplyDefaultHyperlinkStyle;
  TdxUsedCharacterFormattingOptions FIgnoredOptions;
};
