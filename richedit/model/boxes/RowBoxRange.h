#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/OwningPtrList.h"

// One text area of a row that floating objects cut into pieces: the row's boxes
// AFirstBoxIndex..ALastBoxIndex (inclusive) and the horizontal extent they may use.
class TdxRowBoxRange {
 public:
  TdxRowBoxRange(int32_t AFirstBoxIndex, int32_t ALastBoxIndex, const TRect& ABounds)
      : FFirstBoxIndex(AFirstBoxIndex), FLastBoxIndex(ALastBoxIndex), FBounds(ABounds) {}

  int32_t FirstBoxIndex() const { return FFirstBoxIndex; }
  void SetFirstBoxIndex(int32_t AValue) { FFirstBoxIndex = AValue; }
  int32_t LastBoxIndex() const { return FLastBoxIndex; }
  void SetLastBoxIndex(int32_t AValue) { FLastBoxIndex = AValue; }
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }

 private:
  int32_t FFirstBoxIndex;
  int32_t FLastBoxIndex;
  TRect FBounds;
};

using TdxRowBoxRangeCollection = platform::OwningPtrList<TdxRowBoxRange>;
