#pragma once

#include <cstdint>

// Points, sizes and rectangles, shared by both engines and the UI layer: integer ones for layout
// and device units, float ones for the canvas's world units and the engine's drawing interfaces.

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const TSize&) const = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  bool operator==(const TRect&) const = default;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  // No area: a rectangle whose right or bottom edge does not lie beyond its left or top one.
  bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};

struct TPointF {
  float X = 0;
  float Y = 0;
  bool operator==(const TPointF&) const = default;
};

struct TSizeF {
  float cx = 0;
  float cy = 0;
  bool operator==(const TSizeF&) const = default;
};

struct TRectF {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  bool operator==(const TRectF&) const = default;
};
