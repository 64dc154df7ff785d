#pragma once

#include <memory>

#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfoModifier.h"

// Writes the paragraph properties whose use options are set in the new value (borders never), as
// the paragraph dialog edits them; reads back the paragraphs' merged properties, and over a range
// keeps the use options of exactly the properties that all paragraphs share.
class TdxParagraphPropertiesModifier
    : public TdxMergedParagraphPropertyModifier<std::unique_ptr<TdxMergedParagraphProperties>> {
 public:
  // The properties are copied.
  explicit TdxParagraphPropertiesModifier(const TdxMergedParagraphProperties& AProperties);

  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  // The paragraph's merged properties; a new object.
  std::unique_ptr<TdxMergedParagraphProperties> GetParagraphPropertyValue(
      TdxSimpleParagraph* AParagraph) const override;
  // A new object over the left value's info: a compared option stays set when the left value
  // sets it and the two infos agree on its property. Border options keep the left value's state.
  std::unique_ptr<TdxMergedParagraphProperties> Merge(
      const std::unique_ptr<TdxMergedParagraphProperties>& ALeftValue,
      const std::unique_ptr<TdxMergedParagraphProperties>& ARightValue) const override;
};
