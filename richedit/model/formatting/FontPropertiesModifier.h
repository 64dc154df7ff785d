#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterProperties.h"

// A run modifier whose values merge: the common value of a range folds the values of its runs,
// each merge keeping what the two have in common. Runs that CanModifyRun refuses do not count.
template <typename T>
class TdxMergedRunPropertyModifier : public TdxRunPropertyModifier<T> {
 public:
  using TdxRunPropertyModifier<T>::TdxRunPropertyModifier;

  // The merged value of the range, found without splitting runs; the caller owns it.
  T ObtainMergedRunsPropertyValue(TdxSimplePieceTable* APieceTable, int32_t ALogPositionStart,
                                  int32_t ALength) const override {
    const std::unique_ptr<TdxRunInfo> info = APieceTable->FindRunInfo(ALogPositionStart, ALength);
    const int32_t first = info->Start().RunIndex();
    const int32_t last = info->End().RunIndex();
    int32_t start = first;
    while (start <= last && !CanModifyRun(APieceTable->Runs()->GetItem(start))) ++start;
    if (start > last) start = first;
    T result = this->GetRunPropertyValue(APieceTable->Runs()->GetItem(start));
    for (int32_t i = start + 1; i <= last; ++i) {
      TdxTextRunBase* run = APieceTable->Runs()->GetItem(i);
      if (CanModifyRun(run)) result = Merge(result, this->GetRunPropertyValue(run));
    }
    return result;
  }
  virtual bool CanModifyRun(TdxTextRunBase*) const { return true; }
  // A new value that keeps what the two values have in common; both stay the caller's.
  virtual T Merge(const T& ALeftValue, const T& ARightValue) const = 0;
};

// The character properties of the font dialog: every property whose use option is set in the new
// value is written (back colour, strike-out colour, strike-out words only and no-proof never).
// Read back, a run's value is its merged formatting with every use option set; over a range the
// options mark exactly the properties that all runs except separators share.
class TdxFontPropertiesModifier
    : public TdxMergedRunPropertyModifier<std::unique_ptr<TdxMergedCharacterProperties>> {
 public:
  // The properties are copied.
  explicit TdxFontPropertiesModifier(const TdxMergedCharacterProperties& AProperties);

  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  std::unique_ptr<TdxMergedCharacterProperties> GetRunPropertyValue(TdxTextRunBase* ARun) const override;
  std::unique_ptr<TdxMergedCharacterProperties> GetInputPositionPropertyValue(
      const TdxInputPosition& APos) const override;
  // Separator runs stay out of the merged value.
  bool CanModifyRun(TdxTextRunBase* ARun) const override;
  std::unique_ptr<TdxMergedCharacterProperties> Merge(
      const std::unique_ptr<TdxMergedCharacterProperties>& ALeftValue,
      const std::unique_ptr<TdxMergedCharacterProperties>& ARightValue) const override;
  // Writes the used properties into a run's, a property object's or an info's properties.
  virtual void ApplyCharacterProperties(IdxCharacterProperties& ATarget) const;

 protected:
  void ModifyInputPositionCore(TdxInputPosition& APos) override;
};
