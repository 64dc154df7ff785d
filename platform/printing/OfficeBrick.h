#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/core/Math.h"
#include "platform/core/String.h"

namespace platform {
class Canvas;

// The lines a report draws under or through text. The word processor's underline and strikeout
// types map onto them one to one; the spreadsheet's cell fonts use the few they know.
enum class UnderlineKind : uint8_t {
  None = 0,
  Single = 1,
  Dotted = 2,
  Dashed = 3,
  DashDotted = 4,
  DashDotDotted = 5,
  Double = 6,
  HeavyWave = 7,
  LongDashed = 8,
  ThickSingle = 9,
  ThickDotted = 10,
  ThickDashed = 11,
  ThickDashDotted = 12,
  ThickDashDotDotted = 13,
  ThickLongDashed = 14,
  DoubleWave = 15,
  Wave = 16,
  DashSmallGap = 17,
};

enum class StrikeoutKind : uint8_t { None = 0, Single = 1, Double = 2 };

}  // namespace platform

// What a report's cells draw with: the canvas of a printed or previewed sheet, in the report's
// units (documents, 1/300 inch, unless the report says otherwise), the report's font pool and
// its resolution, which scales the dash patterns given in pixels at 96 dots per inch.
struct TdxReportFont {
  String Name;
  TdxAlphaColor Color = 0xFF000000;
  // Points, scaled by the printer's font scale; half points stay (10.5-point text is not printed
  // at 10 points, wider or narrower than the layout measured it).
  float Size = 0;
  bool Bold = false;
  bool Italic = false;
  bool operator==(const TdxReportFont&) const = default;

  // This font with its name cut as platform::BoundedFontFamily cuts it: the report's pools keep
  // no longer name, since every text brick's font is hashed and compared by its name in the
  // print's caches, and a whole name of a hundred thousand letters made each brick cost it.
  TdxReportFont WithBoundedName() const;
};

// The two render stages of a report: backgrounds and content are drawn in the second.
enum class TdxReportRenderStage : uint8_t { rsFirstPass = 0, rsSecondPass = 1 };

struct TdxReportDrawContext {
  platform::Canvas* Canvas = nullptr;                 // not owned
  const std::vector<TdxReportFont>* Fonts = nullptr;  // not owned
  int32_t PixelsPerInch = 300;
  TdxReportRenderStage Stage = TdxReportRenderStage::rsSecondPass;
  // Where drawing can show, in the canvas's units: a line of millions of dashes along a cell
  // taller than its page draws only the dashes that fall on the page.
  TRect Visible{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
};

// A positioned item of a report cell: its bounds are relative to the cell's top-left corner.
class TdxReportItem {
 public:
  virtual ~TdxReportItem() = default;
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  // Held to the int32 range: a cell's content moves by what a hostile layout gives its cell.
  void Offset(int32_t ADX, int32_t ADY) { FBounds = Moved(FBounds, ADX, ADY); }
  // Draws at AOrigin (the cell's top-left corner on the canvas).
  virtual void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const = 0;

 protected:
  TRect Placed(const TPoint& AOrigin) const { return Moved(FBounds, AOrigin.X, AOrigin.Y); }

 private:
  static TRect Moved(const TRect& ABounds, int32_t ADX, int32_t ADY) {
    using platform::SaturateToInt32;
    return {SaturateToInt32(int64_t{ABounds.Left} + ADX), SaturateToInt32(int64_t{ABounds.Top} + ADY),
            SaturateToInt32(int64_t{ABounds.Right} + ADX), SaturateToInt32(int64_t{ABounds.Bottom} + ADY)};
  }

  TRect FBounds;
};

// A report cell that holds bricks: its data items, then its child cells, each drawn relative to
// its own top-left corner; a cell that clips its children cuts them at its bounds.
class TdxOfficeBrick : public TdxReportItem {
 public:
  bool ClipChildren() const { return FClipChildren; }
  void SetClipChildren(bool AValue) { FClipChildren = AValue; }
  bool Transparent() const { return FTransparent; }

  template <class T>
  T* AddDataItem(std::unique_ptr<T> AItem) {
    T* item = AItem.get();
    FDataItems.push_back(std::move(AItem));
    return item;
  }
  TdxOfficeBrick* AddCell(const TRect& ABounds);
  const std::vector<std::unique_ptr<TdxReportItem>>& DataItems() const { return FDataItems; }
  const std::vector<std::unique_ptr<TdxOfficeBrick>>& Cells() const { return FCells; }
  bool HasDataItems() const { return !FDataItems.empty(); }
  // Every data item and child cell moved by (ADX, ADY).
  void OffsetContent(int32_t ADX, int32_t ADY);
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;

 private:
  std::vector<std::unique_ptr<TdxReportItem>> FDataItems;
  std::vector<std::unique_ptr<TdxOfficeBrick>> FCells;
  bool FClipChildren = false;
  bool FTransparent = true;
};

// A filled rectangle.
class TdxOfficeRectBrick : public TdxReportItem {
 public:
  explicit TdxOfficeRectBrick(TdxAlphaColor AColor) : FColor(AColor) {}
  TdxAlphaColor Color() const { return FColor; }
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;

 private:
  TdxAlphaColor FColor;
};

// A picture stretched into its bounds (PNG bytes of its own).
class TdxOfficeImageBrick : public TdxReportItem {
 public:
  TdxOfficeImageBrick(std::vector<uint8_t> APng, TdxAlphaColor AColor)
      : FPng(std::move(APng)), FColor(AColor) {}
  const std::vector<uint8_t>& Png() const { return FPng; }
  TdxAlphaColor Color() const { return FColor; }
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;

 private:
  std::vector<uint8_t> FPng;
  TdxAlphaColor FColor;
};

// A run of text in a font of the report's pool. With glyphs it draws the glyph run; without, the
// text itself through the canvas (the platform's measurer keeps no glyph runs).
class TdxOfficeTextBrick : public TdxReportItem {
 public:
  const String& Text() const { return FText; }
  void SetText(const String& AText) {
    FText = AText;
    FGlyphs.clear();
    FGlyphWidths.clear();
  }
  void SetText(const String& AText, const uint16_t* AGlyphs, int32_t ACount, const int32_t* AWidths);
  bool HasText() const { return !FGlyphs.empty(); }
  const std::vector<uint16_t>& Glyphs() const { return FGlyphs; }
  const std::vector<int32_t>& GlyphWidths() const { return FGlyphWidths; }
  int32_t FontIndex() const { return FFontIndex; }
  void SetFontIndex(int32_t AValue) { FFontIndex = AValue; }
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }
  // The report rescaled by ANumerator / ADenominator: glyph widths follow.
  void Scale(int32_t ANumerator, int32_t ADenominator);
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;

 private:
  String FText;
  std::vector<uint16_t> FGlyphs;
  std::vector<int32_t> FGlyphWidths;
  int32_t FFontIndex = -1;
  TdxAlphaColor FColor = 0xFF000000;
};

// The brick of an underline or strikeout: a line type that draws nothing; its descendants draw
// bands, dashes and waves in the brick's colour.
class TdxLineBrick : public TdxReportItem {
 public:
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }
  // How many line thicknesses the drawing needs.
  virtual int32_t PatternSize() const { return 0; }
  void Draw(const TdxReportDrawContext&, const TPoint&) const override {}

  static std::unique_ptr<TdxLineBrick> CreateUnderlineBrick(platform::UnderlineKind AKind, bool AHorizontal);
  static std::unique_ptr<TdxLineBrick> CreateStrikeoutBrick(platform::StrikeoutKind AKind);

 private:
  TdxAlphaColor FColor = 0xFF000000;
};

// ACount bands, each followed by a gap as high as itself.
class TdxSolidLineBrick : public TdxLineBrick {
 public:
  explicit TdxSolidLineBrick(int32_t ALineCount) : FLineCount(ALineCount) {}
  int32_t LineCount() const { return FLineCount; }
  int32_t PatternSize() const override { return 2 * FLineCount - 1; }
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;

 private:
  int32_t FLineCount;
};

// Dashes and gaps along the brick, their lengths in pixels at 96 dots per inch.
class TdxPatternLineBrick : public TdxLineBrick {
 public:
  // A pattern of an odd count or with a length below 1 is refused (the argument error).
  TdxPatternLineBrick(bool AHorizontal, int32_t AThickness, std::vector<uint16_t> APattern);
  bool Horizontal() const { return FHorizontal; }
  int32_t Thickness() const { return FThickness; }
  const std::vector<uint16_t>& Pattern() const { return FPattern; }
  int32_t PatternSize() const override { return FThickness; }
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;

 private:
  bool FHorizontal;
  int32_t FThickness;
  std::vector<uint16_t> FPattern;
};

// A zigzag through the brick.
class TdxWavyLineBrick : public TdxLineBrick {
 public:
  TdxWavyLineBrick(bool AHorizontal, int32_t ALineWidth) : FHorizontal(AHorizontal), FLineWidth(ALineWidth) {}
  bool Horizontal() const { return FHorizontal; }
  int32_t LineWidth() const { return FLineWidth; }
  int32_t PatternSize() const override { return 3; }
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;
  // The zigzag's points in ABounds: one per brick height along a horizontal brick (one per width
  // along a vertical one), alternating between the two edges.
  // Only the points along the line from the one before AFrom to the one after ATo are given; the
  // points are at least AMinStep apart.
  static std::vector<TPoint> ZigzagPoints(const TRect& ABounds, bool AHorizontal,
                                          int64_t AFrom = std::numeric_limits<int32_t>::min(),
                                          int64_t ATo = std::numeric_limits<int32_t>::max(),
                                          int32_t AMinStep = 1);

 protected:
  void DrawZigzag(const TdxReportDrawContext& AContext, const TRect& ABounds) const;

 private:
  bool FHorizontal;
  int32_t FLineWidth;
};

// Two zigzags, one in each half of the brick.
class TdxDoubleWavyLineBrick : public TdxWavyLineBrick {
 public:
  using TdxWavyLineBrick::TdxWavyLineBrick;
  int32_t PatternSize() const override { return 5; }
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;
};
