#pragma once

#include <cstdint>
#include <functional>
#include <utility>

class TdxBoxInfo;
class TdxBoxMeasurer;

// Cuts a text box (one run, start and end offsets inclusive) to the longest prefix that passes
// the row's fit test, as the split and hyphenation states do when a word does not fit a row.
// The measurer's direct answer is tried first; then the offsets are halved, and a box of 300
// characters or more is first searched in its first 300 only.
class TdxBoxFitSearch {
 public:
  // AFits tests a measured box info against the row; ARoom is the width left in the row.
  TdxBoxFitSearch(TdxBoxMeasurer& AMeasurer, std::function<bool(TdxBoxInfo&)> AFits, int32_t ARoom)
      : FMeasurer(AMeasurer), FFits(std::move(AFits)), FRoom(ARoom) {}

  // True when not even the first character fits: the end is then the start. False when the end
  // was moved to the last character that fits and the box measured again.
  bool AdjustEndPositionToFit(TdxBoxInfo& ABoxInfo);
  // The first end offset that does not fit, searched over the whole box.
  int32_t FindFitOffset(TdxBoxInfo& ABoxInfo);
  // The same over end offsets from ALow to AHigh; the box's end is left at the last probe.
  int32_t FindFitOffsetInRange(TdxBoxInfo& ABoxInfo, int32_t ALow, int32_t AHigh);

  static constexpr int32_t FirstSearchLength = 300;

 private:
  bool MeasureAndTest(TdxBoxInfo& ABoxInfo);

  TdxBoxMeasurer& FMeasurer;
  std::function<bool(TdxBoxInfo&)> FFits;
  int32_t FRoom;
};
