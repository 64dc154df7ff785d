#pragma once

#include <cstdint>

// How a picture fills the rectangle it is shown in.
enum class TdxImageSizeMode : uint8_t {
  Normal = 0,
  StretchImage = 1,
  AutoSize = 2,
  CenterImage = 3,
  ZoomImage = 4,
  Squeeze = 5,
  Tile = 6,
};

// What a picture shows while it is being resized.
enum class TdxResizingShadowDisplayMode : uint8_t { Content = 0, WireFrame = 1 };
