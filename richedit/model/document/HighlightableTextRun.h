#pragma once

#include "platform/core/AlphaColor.h"

// A run whose characters may carry a background (highlight) colour that the layout paints behind
// them: plain text and inline pictures. Field marks, separators and the like never do.
class IdxHighlightableTextRun {
 public:
  virtual ~IdxHighlightableTextRun() = default;
  // The merged background colour; 0 and 0x00FFFFFF mean none.
  virtual TdxAlphaColor GetBackColor() = 0;
};
