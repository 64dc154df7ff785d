#pragma once

#include <memory>

#include "richedit/model/document/TextRunBase.h"

// Text that the layout treats as a special text box; the base of the field code marks.
class TdxSpecialTextRun : public TdxTextRun {
 public:
  using TdxTextRun::TdxTextRun;
  TdxRowProcessingFlags RowProcessingFlags() const override;
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
};

// The one-character result of a symbol field: laid out as text, but its character is not written
// out as text.
class TdxFieldSymbolRun : public TdxTextRun {
 public:
  using TdxTextRun::TdxTextRun;
  bool IsFieldSymbolRun() const override { return true; }
  bool CanJoinWith(const TdxTextRunBase*) const override { return false; }
  bool MatchFormatting(const TdxCharacterFormattingInfo&, const TdxCharacterFormattingOptions&,
                       int32_t) const override {
    return false;
  }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  // A symbol run of its own at the target, so that the copied field's result stays a symbol:
  // typing next to it does not join it, and the field's update replaces it whole.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;
};

// The run whose formatting the line-number boxes use; it never lives in a piece table's text.
class TdxLineNumberCommonRun : public TdxTextRunBase {
 public:
  using TdxTextRunBase::TdxTextRunBase;
  bool CanJoinWith(const TdxTextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return false; }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;
  // Line numbers are measured by their boxes.
  void Measure(TdxBoxInfo&, IdxObjectMeasurer&) override {}
  // The run's character style over the document defaults; no paragraph style or table counts.
  std::unique_ptr<TdxMergedCharacterProperties> GetParentMergedCharacterProperties() const;
};
