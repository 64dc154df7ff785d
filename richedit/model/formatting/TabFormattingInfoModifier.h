#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/ParagraphPropertyModifiers.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

// A paragraph modifier whose values fold over a range: the common part of two paragraphs'
// values, a new object that leaves both arguments to the caller.
template <typename T>
class TdxMergedParagraphPropertyModifier : public TdxParagraphPropertyModifier<T> {
 public:
  using TdxParagraphPropertyModifier<T>::TdxParagraphPropertyModifier;
  virtual T Merge(const T& ALeftValue, const T& ARightValue) const = 0;
};

// Sets the tabs of each paragraph of a range and the document's default tab width. The style's
// stops that the new tabs leave out are masked in the paragraph by deleted stops; the masks are
// added to the modifier's own new tabs and so gather over the range: a modifier is applied once.
class TdxTabFormattingInfoModifier
    : public TdxMergedParagraphPropertyModifier<std::unique_ptr<TdxTabFormattingInfo>> {
 public:
  // ANewTabs is copied.
  TdxTabFormattingInfoModifier(const TdxTabFormattingInfo& ANewTabs, int32_t ADefaultTabWidth);
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  // The paragraph's effective stops (own over its style's); a new object.
  std::unique_ptr<TdxTabFormattingInfo> GetParagraphPropertyValue(
      TdxSimpleParagraph* AParagraph) const override;
  // A copy of the left set when both are equal, else an empty set: paragraphs with different
  // tabs report none.
  std::unique_ptr<TdxTabFormattingInfo> Merge(
      const std::unique_ptr<TdxTabFormattingInfo>& ALeftValue,
      const std::unique_ptr<TdxTabFormattingInfo>& ARightValue) const override;
  int32_t NewDefaultTabWidth() const { return FNewDefaultTabWidth; }

 private:
  int32_t FNewDefaultTabWidth;
};

// The same change, reading the paragraphs' own stops instead of their effective ones.
class TdxOwnTabFormattingInfoModifier : public TdxTabFormattingInfoModifier {
 public:
  using TdxTabFormattingInfoModifier::TdxTabFormattingInfoModifier;
  std::unique_ptr<TdxTabFormattingInfo> GetParagraphPropertyValue(
      TdxSimpleParagraph* AParagraph) const override;
};
