#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Math.h"

class IdxDocumentLayoutExporter;
class TdxBorderInfo;
class TdxDocumentModelUnitToLayoutUnitConverter;

enum class TdxCornerViewInfoType : uint8_t {
  Normal,
  OuterHorizontalStart,
  OuterVerticalStart,
  OuterHorizontalEnd,
  OuterVerticalEnd,
  InnerTopLeft,
  InnerTopMiddle,
  InnerTopRight,
  InnerLeftMiddle,
  InnerRightMiddle,
  InnerBottomLeft,
  InnerBottomMiddle,
  InnerBottomRight,
  InnerNormal
};

// Row r, column c: whether the piece between Heights[r] .. Heights[r + 1] and Widths[c] ..
// Widths[c + 1] is painted.
using TdxCornerPattern = std::vector<std::vector<bool>>;

// The small rectangle drawn where table borders meet, so that double and triple lines join
// without gaps or overlaps. Immutable once made.
class TdxCornerViewInfoBase {
 public:
  explicit TdxCornerViewInfoBase(TdxCornerViewInfoType ACornerType) : FCornerType(ACornerType) {}
  virtual ~TdxCornerViewInfoBase() = default;
  TdxCornerViewInfoBase(const TdxCornerViewInfoBase&) = delete;
  TdxCornerViewInfoBase& operator=(const TdxCornerViewInfoBase&) = delete;

  float WidthF() const { return FWidthF; }
  void SetWidthF(float AValue) { FWidthF = AValue; }
  float HeightF() const { return FHeightF; }
  void SetHeightF(float AValue) { FHeightF = AValue; }
  // Cut toward zero, held to the int32 range: a border's width comes from the file.
  int32_t Width() const { return platform::TruncToInt32(FWidthF); }
  int32_t Height() const { return platform::TruncToInt32(FHeightF); }
  TdxCornerViewInfoType CornerType() const { return FCornerType; }
  void SetCornerType(TdxCornerViewInfoType AValue) { FCornerType = AValue; }
  const TdxCornerPattern& Pattern() const { return FPattern; }
  const std::vector<float>& Widths() const { return FWidths; }
  const std::vector<float>& Heights() const { return FHeights; }

  virtual TdxAlphaColor Color() const = 0;
  virtual void Export(IdxDocumentLayoutExporter& AExporter, int32_t X, int32_t Y) = 0;

  // The corner of a crossing: the dominant of the four borders (any may be nullptr) decides the
  // kind and the size; ACellSpacing is in model units. The caller owns the result.
  static std::unique_ptr<TdxCornerViewInfoBase> CreateCorner(
      const TdxDocumentModelUnitToLayoutUnitConverter& AConverter, const TdxBorderInfo* ABorderAtLeft,
      const TdxBorderInfo* ABorderAtTop, const TdxBorderInfo* ABorderAtRight,
      const TdxBorderInfo* ABorderAtBottom, int32_t ACellSpacing);
  static std::unique_ptr<TdxCornerViewInfoBase> CreateCorner(
      TdxCornerViewInfoType ACornerType, const TdxDocumentModelUnitToLayoutUnitConverter& AConverter,
      const TdxBorderInfo* ABorderAtLeft, const TdxBorderInfo* ABorderAtTop,
      const TdxBorderInfo* ABorderAtRight, const TdxBorderInfo* ABorderAtBottom, int32_t ACellSpacing);

 protected:
  float FWidthF = 0;
  float FHeightF = 0;
  TdxCornerViewInfoType FCornerType;
  TdxCornerPattern FPattern;
  std::vector<float> FWidths;
  std::vector<float> FHeights;
};

// A crossing without any visible line.
class TdxNoneLineCornerViewInfo : public TdxCornerViewInfoBase {
 public:
  TdxNoneLineCornerViewInfo() : TdxCornerViewInfoBase(TdxCornerViewInfoType::Normal) {}
  TdxAlphaColor Color() const override { return 0; }
  void Export(IdxDocumentLayoutExporter&, int32_t, int32_t) override {}
};

class TdxSingleLineCornerViewInfo : public TdxCornerViewInfoBase {
 public:
  // The colour is that of the first border present in argument order; none at all is an
  // internal error.
  TdxSingleLineCornerViewInfo(const TdxBorderInfo* ALeftBorder, const TdxBorderInfo* ARightBorder,
                              const TdxBorderInfo* ATopBorder, const TdxBorderInfo* ABottomBorder,
                              float AWidth, float AHeight, TdxCornerViewInfoType ACornerType);
  TdxAlphaColor Color() const override { return FColor; }
  void Export(IdxDocumentLayoutExporter& AExporter, int32_t X, int32_t Y) override;

 private:
  TdxAlphaColor FColor = 0;
};

// A corner of lines drawn as several strokes; the pattern follows the borders that enter it.
class TdxMultiLineCornerViewInfoBase : public TdxCornerViewInfoBase {
 public:
  TdxAlphaColor Color() const override { return FColor; }
  void Export(IdxDocumentLayoutExporter& AExporter, int32_t X, int32_t Y) override;

  virtual const TdxCornerPattern& GetVerticalLinesPattern() const = 0;
  virtual const TdxCornerPattern& GetHorizontalLinesPattern() const = 0;
  virtual const TdxCornerPattern& GetJunctionPattern() const = 0;
  virtual const TdxCornerPattern& GetLeftBorderPattern() const = 0;
  virtual const TdxCornerPattern& GetRightBorderPattern() const = 0;
  virtual const TdxCornerPattern& GetTopBorderPattern() const = 0;
  virtual const TdxCornerPattern& GetBottomBorderPattern() const = 0;

  // Element-wise AND, of the size of the first operand.
  static TdxCornerPattern AndPattern(const TdxCornerPattern& A, const TdxCornerPattern& B);

 protected:
  TdxMultiLineCornerViewInfoBase(float AWidth, float AHeight, TdxCornerViewInfoType ACornerType);
  // Called by the concrete classes once their tables can be reached (not from this constructor).
  void Initialize(const TdxBorderInfo* ABorderAtLeft, const TdxBorderInfo* ABorderAtTop,
                  const TdxBorderInfo* ABorderAtRight, const TdxBorderInfo* ABorderAtBottom);
  virtual void CalculatePattern(const TdxBorderInfo* ABorderAtLeft, const TdxBorderInfo* ABorderAtTop,
                                const TdxBorderInfo* ABorderAtRight, const TdxBorderInfo* ABorderAtBottom);

 private:
  TdxAlphaColor FColor = 0;
};

class TdxDoubleLineCornerViewInfo : public TdxMultiLineCornerViewInfoBase {
 public:
  TdxDoubleLineCornerViewInfo(const TdxBorderInfo* ABorderAtLeft, const TdxBorderInfo* ABorderAtTop,
                              const TdxBorderInfo* ABorderAtRight, const TdxBorderInfo* ABorderAtBottom,
                              float AWidth, float AHeight, TdxCornerViewInfoType ACornerType);
  const TdxCornerPattern& GetVerticalLinesPattern() const override;
  const TdxCornerPattern& GetHorizontalLinesPattern() const override;
  const TdxCornerPattern& GetJunctionPattern() const override;
  const TdxCornerPattern& GetLeftBorderPattern() const override;
  const TdxCornerPattern& GetRightBorderPattern() const override;
  const TdxCornerPattern& GetTopBorderPattern() const override;
  const TdxCornerPattern& GetBottomBorderPattern() const override;
};

class TdxTripleLineCornerViewInfo : public TdxMultiLineCornerViewInfoBase {
 public:
  TdxTripleLineCornerViewInfo(const TdxBorderInfo* ABorderAtLeft, const TdxBorderInfo* ABorderAtTop,
                              const TdxBorderInfo* ABorderAtRight, const TdxBorderInfo* ABorderAtBottom,
                              float AWidth, float AHeight, TdxCornerViewInfoType ACornerType);
  const TdxCornerPattern& GetVerticalLinesPattern() const override;
  const TdxCornerPattern& GetHorizontalLinesPattern() const override;
  const TdxCornerPattern& GetJunctionPattern() const override;
  const TdxCornerPattern& GetLeftBorderPattern() const override;
  const TdxCornerPattern& GetRightBorderPattern() const override;
  const TdxCornerPattern& GetTopBorderPattern() const override;
  const TdxCornerPattern& GetBottomBorderPattern() const override;

 protected:
  void CalculatePattern(const TdxBorderInfo* ABorderAtLeft, const TdxBorderInfo* ABorderAtTop,
                        const TdxBorderInfo* ABorderAtRight, const TdxBorderInfo* ABorderAtBottom) override;
};
