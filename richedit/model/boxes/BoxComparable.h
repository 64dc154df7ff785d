#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/BoxBase.h"

// A search key for a list of boxes ordered by position. CompareTo answers where the box lies
// relative to the key: positive after it, negative before it, zero when the box holds the key.
class TdxBoxComparable {
 public:
  virtual ~TdxBoxComparable() = default;
  virtual int32_t CompareTo(const TdxBoxBase* AValue) const = 0;
};

// By x: a point on a box's right edge belongs to the next box.
class TdxBoxAndPointXComparable : public TdxBoxComparable {
 public:
  explicit TdxBoxAndPointXComparable(const TPoint& APoint) : FX(APoint.X) {}
  int32_t X() const { return FX; }
  int32_t CompareTo(const TdxBoxBase* AValue) const override {
    if (FX < AValue->Bounds().Left) return 1;
    if (FX >= AValue->Bounds().Right) return -1;
    return 0;
  }

 private:
  int32_t FX;
};

// By y: a point on a box's bottom edge belongs to the next box.
class TdxBoxAndPointYComparable : public TdxBoxComparable {
 public:
  explicit TdxBoxAndPointYComparable(const TPoint& APoint) : FY(APoint.Y) {}
  int32_t Y() const { return FY; }
  int32_t CompareTo(const TdxBoxBase* AValue) const override {
    if (FY < AValue->Bounds().Top) return 1;
    if (FY >= AValue->Bounds().Bottom) return -1;
    return 0;
  }

 private:
  int32_t FY;
};

class TdxBoxLogPositionComparable : public TdxBoxComparable {
 public:
  TdxBoxLogPositionComparable(TdxCustomPieceTable* APieceTable, int32_t ALogPosition)
      : FPieceTable(APieceTable), FLogPosition(ALogPosition) {}
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  int32_t LogPosition() const { return FLogPosition; }

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  int32_t FLogPosition;
};

// The box whose span, first to last position inclusive, holds the log position.
class TdxBoxAndLogPositionComparable : public TdxBoxLogPositionComparable {
 public:
  using TdxBoxLogPositionComparable::TdxBoxLogPositionComparable;
  int32_t CompareTo(const TdxBoxBase* AValue) const override {
    const int32_t first = AValue->GetFirstPosition(PieceTable()).LogPosition();
    if (LogPosition() < first) return 1;
    if (LogPosition() == first) return 0;
    return AValue->GetLastPosition(PieceTable()).LogPosition() < LogPosition() ? -1 : 0;
  }
};

// The signed distance of the box's start from the key (not only its sign), zero only for the
// box that starts at the key.
class TdxBoxStartAndLogPositionComparable : public TdxBoxLogPositionComparable {
 public:
  using TdxBoxLogPositionComparable::TdxBoxLogPositionComparable;
  int32_t CompareTo(const TdxBoxBase* AValue) const override {
    // Both positions lie inside one piece table, so the difference fits; a sentinel position
    // (an empty container) is clamped rather than overflowing.
    const int64_t difference =
        static_cast<int64_t>(AValue->GetFirstPosition(PieceTable()).LogPosition()) - LogPosition();
    if (difference > INT32_MAX) return INT32_MAX;
    if (difference < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(difference);
  }
};

// By formatter position; the key's box index takes no part.
class TdxBoxAndFormatterPositionComparable : public TdxBoxComparable {
 public:
  explicit TdxBoxAndFormatterPositionComparable(const TdxFormatterPosition& AFormatterPosition)
      : FFormatterPosition(AFormatterPosition) {}
  const TdxFormatterPosition& FormatterPosition() const { return FFormatterPosition; }
  int32_t CompareTo(const TdxBoxBase* AValue) const override {
    const TdxFormatterPosition first = AValue->GetFirstFormatterPosition();
    if (FFormatterPosition < first) return 1;
    if (FFormatterPosition == first) return 0;
    return FFormatterPosition <= AValue->GetLastFormatterPosition() ? 0 : -1;
  }

 private:
  TdxFormatterPosition FFormatterPosition;
};

// The search of every layout list: the index of an item that compares 0 (the first probed),
// else the index at which such an item would be inserted; AFound tells which of the two.
template <typename TList>
int32_t BinarySearchBoxes(const TList& AList, const TdxBoxComparable& AKey, int32_t AStart, int32_t AEnd,
                          bool* AFound = nullptr) {
  int32_t index = AStart;
  int32_t end = AEnd;
  while (index <= end) {
    const int32_t middle = index + (end - index) / 2;
    const int32_t c = AKey.CompareTo(AList.Items(middle));
    if (c == 0) {
      if (AFound) *AFound = true;
      return middle;
    }
    if (c < 0)
      index = middle + 1;
    else
      end = middle - 1;
  }
  if (AFound) *AFound = false;
  return index;
}

template <typename TList>
int32_t BinarySearchBoxes(const TList& AList, const TdxBoxComparable& AKey, bool* AFound = nullptr) {
  return BinarySearchBoxes(AList, AKey, 0, AList.Count() - 1, AFound);
}
