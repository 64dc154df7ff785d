#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

namespace platform {
class Canvas;
}

// A fill of a report cell: an 8 x 8 monochrome tile whose set bits take the pattern's colour and
// whose clear bits the background. The solid pattern has every bit set. Each kind is one
// process-wide instance, compared by address as a class would be.
class TdxPSFillPattern {
 public:
  virtual ~TdxPSFillPattern() = default;
  virtual const char16_t* Name() const = 0;
  virtual const std::array<uint8_t, 8>& Bits() const = 0;
  bool Solid() const;
  // Fills ABounds: the tile anchored at the canvas origin so that neighbouring cells line up.
  void Fill(platform::Canvas& ACanvas, const TRect& ABounds, uint32_t AForeColor, uint32_t ABackColor) const;
  // The pattern with the name, or none.
  static const TdxPSFillPattern* FindByName(const String& AName);
};

// How a border line is drawn: its thickness in line widths, whether it is two lines with a gap,
// its dash pattern along the line (empty for a solid line; on/off lengths in line widths), and
// how far it reaches out of and into its cell from the cell's edge.
class TdxPSEdgePattern {
 public:
  virtual ~TdxPSEdgePattern() = default;
  virtual const char16_t* Name() const = 0;
  virtual int32_t Thickness() const = 0;
  virtual bool IsDoubleLine() const { return false; }
  virtual const uint8_t* Dashes() const { return nullptr; }  // pairs ending with 0
  // The line widths the border reaches beyond the cell's edge (outer) and into the cell (inner):
  // a border is drawn centred on the edge, the odd width inside.
  int32_t Salient(bool AOuter) const { return AOuter ? Thickness() / 2 : Thickness() - Thickness() / 2; }
  // Whether the pattern's brush must be aligned with the device (dashes start on the same pixel
  // for every cell).
  bool RequiredBrushOrigin() const { return Dashes() != nullptr; }
  // Draws the border strip ABounds in AColor over ABackColor, along X when AHorizontal.
  void Draw(platform::Canvas& ACanvas, const TRect& ABounds, uint32_t AColor, bool AHorizontal,
            int32_t ALineWidth) const;
  static const TdxPSEdgePattern* FindByName(const String& AName);
};

// One class per kind, each with its instance.
#define DX_PS_FILL_PATTERN(NAME, B0, B1, B2, B3, B4, B5, B6, B7)          \
  class NAME : public TdxPSFillPattern {                                  \
   public:                                                                \
    const char16_t* Name() const override { return u## #NAME; }           \
    const std::array<uint8_t, 8>& Bits() const override { return FBits; } \
    static const NAME* Instance();                                        \
                                                                          \
   private:                                                               \
    std::array<uint8_t, 8> FBits{B0, B1, B2, B3, B4, B5, B6, B7};         \
  };
#define DX_PS_EDGE_PATTERN(NAME, BASE, THICKNESS, DOUBLE, ...)                             \
  class NAME : public BASE {                                                               \
   public:                                                                                 \
    const char16_t* Name() const override { return u## #NAME; }                            \
    int32_t Thickness() const override { return THICKNESS; }                               \
    bool IsDoubleLine() const override { return DOUBLE; }                                  \
    const uint8_t* Dashes() const override { return FDashes[0] == 0 ? nullptr : FDashes; } \
    static const NAME* Instance();                                                         \
                                                                                           \
   private:                                                                                \
    uint8_t FDashes[8]{__VA_ARGS__};                                                       \
  };
#include "platform/printing/ReportPatterns.def"
#undef DX_PS_FILL_PATTERN
#undef DX_PS_EDGE_PATTERN
