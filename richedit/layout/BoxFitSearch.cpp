/*
 * Finds where to cut a piece of text by trying end offsets: a probe sets the end, measures the box
 * and asks the fit test. The halving relies on a prefix fitting whenever a longer one does.
 */
#include "richedit/layout/BoxFitSearch.h"

#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/boxes/BoxMeasurer.h"

bool TdxBoxFitSearch::MeasureAndTest(TdxBoxInfo& ABoxInfo) {
  FMeasurer.MeasureText(ABoxInfo);
  return FFits(ABoxInfo);
}

int32_t TdxBoxFitSearch::FindFitOffsetInRange(TdxBoxInfo& ABoxInfo, int32_t ALow, int32_t AHigh) {
  int32_t low = ALow;
  int32_t high = AHigh;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    ABoxInfo.EndPos.Offset = middle;
    if (MeasureAndTest(ABoxInfo))
      low = middle + 1;
    else
      high = middle - 1;
  }
  // One past the last offset that fits: for offsets 5 to 9 with a fit up to 7, the probes at 7 and
  // 8 return 8. If all fit, the result is AHigh + 1.
  return low;
}

int32_t TdxBoxFitSearch::FindFitOffset(TdxBoxInfo& ABoxInfo) {
  return FindFitOffsetInRange(ABoxInfo, ABoxInfo.StartPos.Offset, ABoxInfo.EndPos.Offset);
}

bool TdxBoxFitSearch::AdjustEndPositionToFit(TdxBoxInfo& ABoxInfo) {
  if (ABoxInfo.StartPos == ABoxInfo.EndPos) return true;
  ABoxInfo.Box = nullptr;  // the box no longer shows what was measured for the whole word
  const TdxFormatterPosition end = ABoxInfo.EndPos;
  if (FMeasurer.TryAdjustEndPositionToFit(ABoxInfo, FRoom)) {
    if (MeasureAndTest(ABoxInfo)) return false;
    ABoxInfo.EndPos = end;
  }
  const int32_t start = ABoxInfo.StartPos.Offset;
  int32_t firstMiss;
  if (static_cast<int64_t>(end.Offset) - start >= FirstSearchLength) {
    firstMiss = FindFitOffsetInRange(ABoxInfo, start, start + FirstSearchLength);
    if (firstMiss > start + FirstSearchLength) {  // all of them fit: the cut lies further on
      ABoxInfo.EndPos = end;
      firstMiss = FindFitOffset(ABoxInfo);
    }
  } else {
    firstMiss = FindFitOffset(ABoxInfo);
  }
  const int32_t lastFit = firstMiss - 1;
  if (lastFit < start) {
    ABoxInfo.EndPos.Offset = start;
    return true;
  }
  ABoxInfo.EndPos.Offset = lastFit;
  // The last probe may have measured another length, so the chosen prefix is measured again.
  FMeasurer.MeasureText(ABoxInfo);
  return false;
}
