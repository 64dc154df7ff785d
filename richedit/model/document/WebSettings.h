#pragma once

#include <cstdint>

// The page margins of a document shown as a web page, in model units: what the body division of
// a file's web settings gives, kept so that the document opens and saves with them.
struct TdxWebSettings {
  int32_t LeftMargin = 0;
  int32_t RightMargin = 0;
  int32_t TopMargin = 0;
  int32_t BottomMargin = 0;

  bool IsEmpty() const { return LeftMargin == 0 && RightMargin == 0 && TopMargin == 0 && BottomMargin == 0; }
};
