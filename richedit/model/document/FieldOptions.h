#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"

// Whether the layout paints a background behind every field.
enum class TdxFieldsHighlightMode : uint8_t { Auto = 0, Never = 1, Always = 2 };

// How the document shows its fields (whether their results are highlighted and in which colour)
// and when its DOCVARIABLE fields are recalculated: in the copy made for printing or export, and
// when they are copied.
class TdxFieldOptions {
 public:
  static constexpr TdxAlphaColor DefaultHighlightColor = 0xFFC0C0C0u;

  TdxFieldsHighlightMode HighlightMode() const { return FHighlightMode; }
  void SetHighlightMode(TdxFieldsHighlightMode AValue) { FHighlightMode = AValue; }
  TdxAlphaColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TdxAlphaColor AValue) { FHighlightColor = AValue; }
  bool UpdateDocVariablesBeforePrint() const { return FUpdateDocVariablesBeforePrint; }
  void SetUpdateDocVariablesBeforePrint(bool AValue) { FUpdateDocVariablesBeforePrint = AValue; }
  bool UpdateDocVariablesBeforeCopy() const { return FUpdateDocVariablesBeforeCopy; }
  void SetUpdateDocVariablesBeforeCopy(bool AValue) { FUpdateDocVariablesBeforeCopy = AValue; }
  void CopyFrom(const TdxFieldOptions& ASource) {
    FHighlightMode = ASource.FHighlightMode;
    FHighlightColor = ASource.FHighlightColor;
    FUpdateDocVariablesBeforePrint = ASource.FUpdateDocVariablesBeforePrint;
    FUpdateDocVariablesBeforeCopy = ASource.FUpdateDocVariablesBeforeCopy;
  }

 private:
  TdxFieldsHighlightMode FHighlightMode = TdxFieldsHighlightMode::Auto;
  TdxAlphaColor FHighlightColor = DefaultHighlightColor;
  bool FUpdateDocVariablesBeforePrint = true;
  bool FUpdateDocVariablesBeforeCopy = true;
};
