/*
 * Keeps the coloured rectangles that lie behind text as plain values, alone or in an ordered list
 * that moves up or down as a whole. The list stores copies, so a later change to the caller's area
 * does not reach it.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"

// A filled rectangle painted behind text (background, field and permission highlights).
struct TdxHighlightArea {
  TRect FBounds;
  TdxAlphaColor FColor = 0;
  bool FIsNull = false;

  TdxHighlightArea() = default;
  TdxHighlightArea(TdxAlphaColor AColor, const TRect& ABounds)
      : FBounds(ABounds), FColor(AColor), FIsNull(false) {}

  const TRect& GetBounds() const { return FBounds; }
  TdxAlphaColor Color() const { return FColor; }
  bool IsNull() const { return FIsNull; }
  // An area that is not painted.
  static TdxHighlightArea Null() {
    TdxHighlightArea result;
    // Only this flag makes the area null; one built with colour 0 is not.
    result.FIsNull = true;
    return result;
  }
  void MoveVertically(int32_t ADeltaY) {
    // Both edges move alike, so the height stays: 10 to 30 moved by -5 becomes 5 to 25.
    FBounds.Top += ADeltaY;
    FBounds.Bottom += ADeltaY;
  }
  bool operator==(const TdxHighlightArea&) const = default;
};

class TdxHighlightAreaCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxHighlightArea& GetItem(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  void Add(const TdxHighlightArea& AArea) { FItems.push_back(AArea); }
  void Clear() { FItems.clear(); }
  void MoveVertically(int32_t ADeltaY) {
    for (TdxHighlightArea& area : FItems) area.MoveVertically(ADeltaY);
  }

 private:
  std::vector<TdxHighlightArea> FItems;
};
