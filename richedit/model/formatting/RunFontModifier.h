#pragma once

#include <cstdint>

#include "platform/core/FontDescription.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/ObjectInserter.h"

class IdxCharacterProperties;

// Puts a whole font on runs or on the input position: name, size, bold, italic, underline and
// strike-out together. It cannot report a common value, so both getters give none. The font is
// the caller's and must outlive the modifier.
class TdxRunFontModifier : public TdxRunPropertyModifier<const platform::FontDescription*> {
 public:
  explicit TdxRunFontModifier(const platform::FontDescription& AFont)
      : TdxRunPropertyModifier<const platform::FontDescription*>(&AFont) {}
  // The up to six changes of one run undo as one step.
  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  const platform::FontDescription* GetRunPropertyValue(TdxTextRunBase*) const override { return nullptr; }
  const platform::FontDescription* GetInputPositionPropertyValue(const TdxInputPosition&) const override {
    return nullptr;
  }

 protected:
  // The own formatting only; the merged info is left as it is.
  void ModifyInputPositionCore(TdxInputPosition& APos) override;

 private:
  void ApplyFont(IdxCharacterProperties& ATarget) const;
};
