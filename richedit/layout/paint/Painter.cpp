/*
 * Turns drawing requests in layout units into calls on a platform canvas. Text goes out shaped or
 * plain after a shift that depends on its font, and aligned text is measured first and then drawn
 * through the same path. Pictures end up as PNG bytes, after being tiled, stretched or set to
 * their own pixel size under a temporary clip. The snapping helpers convert to device pixels,
 * round there and convert back, so their results remain layout units. Pens and brushes belong to
 * the painter until they are released, and each rotation must be popped after its push, because
 * the pop also brings back the clip saved by the push.
 */
#include "richedit/layout/paint/Painter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "platform/graphics/Picture.h"
#include "richedit/layout/paint/LayoutExporter.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace painter_detail {

float SizeInPoints(const TdxFontInfo& AFontInfo) { return static_cast<float>(AFontInfo.SizeInPoints()); }

// A box's face as the canvas knows it: the family, the size and the weight and slant the layout
// measured the box in. Underline and strike-out are the exporter's own lines, not the face's.
platform::CanvasFont CanvasFontOf(const TdxFontInfo& AFontInfo, float ASizeInPoints) {
  platform::CanvasFont font;
  font.Name = AFontInfo.Name();
  // The size comes from the caller rather than from AFontInfo, so that CanvasFontSize alone
  // decides it for measuring and drawing alike.
  font.SizeInPoints = ASizeInPoints;
  font.Bold = AFontInfo.Bold();
  font.Italic = AFontInfo.Italic();
  return font;
}

// The text rectangle of a box: down by the room the font keeps above its ascent.
TRect TextBounds(const TdxFontInfo& AFontInfo, const TRect& ABounds) {
  // Top and bottom move by the same amount, so the height stays: with a Free of 3, a box from 100
  // to 120 becomes 103 to 123.
  return {ABounds.Left, ABounds.Top + AFontInfo.Free(), ABounds.Right, ABounds.Bottom + AFontInfo.Free()};
}

}  // namespace painter_detail

using namespace painter_detail;

TdxPainter::TdxPainter(platform::Canvas* ACanvas) : FCanvas(ACanvas) {
  // Refused here because the other methods use FCanvas without checking it.
  if (ACanvas == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"ACanvas", String(u"nil"));
}

TdxPainter::~TdxPainter() = default;

TRectF TdxPainter::RectangularClipBounds() const { return FCanvas->RectangularClipBounds(); }

void TdxPainter::SetClipBounds(const TRectF& ABounds) { FCanvas->SetClipBounds(ABounds); }

// Replaces the clip and returns the former one, which the caller keeps to put back later. The new
// rectangle is not intersected with the old one here; a caller that may only narrow the clip has
// to do that itself, as the tiling DrawImage does.
TRectF TdxPainter::ApplyClipBounds(const TRectF& ABounds) {
  const TRectF old = RectangularClipBounds();
  SetClipBounds(ABounds);
  return old;
}

float TdxPainter::CanvasFontSize(const TdxFontInfo& AFontInfo) const { return SizeInPoints(AFontInfo); }

void TdxPainter::DrawString(const String& AText, const TdxFontInfo& AFontInfo, const TRect& ABounds) {
  if (AText.empty()) return;
  const platform::CanvasFont font = CanvasFontOf(AFontInfo, CanvasFontSize(AFontInfo));
  // A ready shape is asked for only when a source is set and no transform is active. Without a
  // shape, including when the source returns null, the canvas gets the plain string.
  const platform::ShapedText* shape = FTextShapeSource != nullptr && !HasTransform()
                                          ? FTextShapeSource->GetTextShape(AText, AFontInfo)
                                          : nullptr;
  if (shape == nullptr) {
    FCanvas->DrawStyledString(AText, font, FTextForeColor, TextBounds(AFontInfo, ABounds));
    return;
  }
  platform::CanvasTextRun run;
  // The run holds the address of the caller's string, so it must not be kept beyond this call.
  run.Text = &AText;
  run.FontName = font.Name;
  run.SizeInPoints = font.SizeInPoints;
  run.Bold = font.Bold;
  run.Italic = font.Italic;
  run.Shape = shape;
  FCanvas->DrawTextRun(run, FTextForeColor, TextBounds(AFontInfo, ABounds));
}

// Aligns by measuring the text and moving the whole rectangle, whose size does not change, before
// the plain DrawString draws it. Text 40 wide in bounds from 0 to 100 leaves 60: centred it moves
// by 30, far by 60. Text 140 wide leaves -40, so centring moves it by -20 and it sticks out
// equally on both sides.
void TdxPainter::DrawString(const String& AText, const TdxFontInfo& AFontInfo, const TdxStringFormat& AFormat,
                            const TRect& ABounds) {
  if (AText.empty()) return;
  const TSize size = MeasureString(AText, AFontInfo);
  // The share of the bounds the text leaves, in 64 bits: a long text in narrow bounds gives a
  // negative share, never an overflow.
  const auto shift = [](TdxStringAlignment AAlignment, int32_t AStart, int32_t AEnd, int32_t AExtent) {
    const int64_t room = static_cast<int64_t>(AEnd) - AStart - AExtent;
    if (AAlignment == TdxStringAlignment::Center) return room / 2;
    if (AAlignment == TdxStringAlignment::Far) return room;
    return int64_t{0};
  };
  const int64_t dx = shift(AFormat.Alignment, ABounds.Left, ABounds.Right, size.cx);
  const int64_t dy = shift(AFormat.LineAlignment, ABounds.Top, ABounds.Bottom, size.cy);
  DrawString(
      AText, AFontInfo,
      TRect{platform::SaturateToInt32(ABounds.Left + dx), platform::SaturateToInt32(ABounds.Top + dy),
            platform::SaturateToInt32(ABounds.Right + dx), platform::SaturateToInt32(ABounds.Bottom + dy)});
}

void TdxPainter::DrawSpacesString(const String& AText, const TdxFontInfo& AFontInfo, const TRect& ABounds) {
  if (AText.empty()) return;
  // One rectangle for each character, so that every space is drawn in its own place instead of
  // where the font's advance would put it. The loop below runs over the rectangles and indexes the
  // text with the same number, so there must not be more rectangles than characters.
  const std::vector<TRect> parts =
      SplitSpaceBoxCharacterBounds(TextBounds(AFontInfo, ABounds), static_cast<int32_t>(AText.size()));
  const platform::CanvasFont font = CanvasFontOf(AFontInfo, CanvasFontSize(AFontInfo));
  for (size_t i = 0; i < parts.size(); ++i)
    FCanvas->DrawStyledString(String(1, AText[i]), font, FTextForeColor, parts[i]);
}

// Builds the font exactly as the drawing methods do; the alignment in DrawString relies on the
// measured size matching the drawn one.
TSize TdxPainter::MeasureString(const String& AText, const TdxFontInfo& AFontInfo) {
  return FCanvas->MeasureStyledString(AText, CanvasFontOf(AFontInfo, CanvasFontSize(AFontInfo)));
}

void TdxPainter::FillRectangle(TdxAlphaColor AColor, const TRect& ABounds) {
  FCanvas->FillRectangle(AColor, ABounds);
}

void TdxPainter::FillRectangle(TdxAlphaColor AColor, const TRectF& ABounds) {
  // Each edge is rounded by itself, not the width: 10.4 to 20.6 becomes 10 to 21. Two rectangles
  // that share an edge therefore still meet after rounding, with no gap or overlap.
  FillRectangle(AColor, TRect{static_cast<int32_t>(std::lround(ABounds.Left)),
                              static_cast<int32_t>(std::lround(ABounds.Top)),
                              static_cast<int32_t>(std::lround(ABounds.Right)),
                              static_cast<int32_t>(std::lround(ABounds.Bottom))});
}

void TdxPainter::FillHatchedRectangle(TdxAlphaColor AForeColor, TdxAlphaColor ABackColor,
                                      const TRect& ABounds) {
  FCanvas->FillHatchedRectangle(AForeColor, ABackColor, ABounds);
}

void TdxPainter::DrawRectangle(const TdxPen& APen, const TRect& ABounds) {
  FCanvas->DrawRectangle(APen.Color, APen.Width, ABounds);
}

void TdxPainter::FillEllipse(const TdxBrush& ABrush, const TRect& ABounds) {
  FCanvas->FillEllipse(ABrush.Color, ABounds);
}

void TdxPainter::DrawEllipse(const TdxPen& APen, const TRect& ABounds) {
  FCanvas->DrawEllipse(APen.Color, APen.Width, ABounds);
}

void TdxPainter::FillGradient(const TRect& ABounds, bool AEllipse,
                              const std::vector<platform::CanvasGradientStop>& AStops) {
  FCanvas->FillGradient(ABounds, AEllipse, AStops);
}

void TdxPainter::DrawLine(TdxPen* APen, float X1, float Y1, float X2, float Y2) {
  // A null pen means that nothing is drawn; DrawLines keeps the same rule.
  if (APen == nullptr) return;
  FCanvas->DrawLines(APen->Color, APen->Width, {{X1, Y1}, {X2, Y2}}, APen->DashPattern);
}

void TdxPainter::DrawLines(TdxPen* APen, const std::vector<TPointF>& APoints) {
  if (APen == nullptr) return;
  FCanvas->DrawLines(APen->Color, APen->Width, APoints, APen->DashPattern);
}

void TdxPainter::FillPolygon(const TdxBrush& ABrush, const std::vector<TPointF>& APoints) {
  FCanvas->FillPolygon(ABrush.Color, APoints);
}

// Decides in device pixels whether a picture is nearly at its natural size. If width and height
// both differ by at most 5 pixels, the result has exactly the natural size; otherwise ABounds
// comes back unchanged. For a picture of 100 by 50 whose corners fall on (10.3, 20.6) and (113.5,
// 72.0), the extents are 103 and 51, so it is placed from (10, 21) to (110, 71) and converted back
// to layout units.
TRectF TdxPainter::GetCorrectedBounds(const TSize& ANaturalSize, const TRectF& ABounds) const {
  std::vector<TPointF> corners{{ABounds.Left, ABounds.Top}, {ABounds.Right, ABounds.Bottom}};
  TransformToPixels(corners);
  const auto width = static_cast<int64_t>(std::trunc(corners[1].X - corners[0].X));
  const auto height = static_cast<int64_t>(std::trunc(corners[1].Y - corners[0].Y));
  if (std::llabs(ANaturalSize.cx - width) > 5 || std::llabs(ANaturalSize.cy - height) > 5) return ABounds;
  // Close enough to its own size: drawn pixel for pixel, on whole pixels.
  const float x0 = std::trunc(corners[0].X + 0.5f);
  const float y0 = std::trunc(corners[0].Y + 0.5f);
  std::vector<TPointF> natural{
      {x0, y0}, {x0 + static_cast<float>(ANaturalSize.cx), y0 + static_cast<float>(ANaturalSize.cy)}};
  TransformToLayoutUnits(natural);
  return {natural[0].X, natural[0].Y, natural[1].X, natural[1].Y};
}

// Covers the bounds row by row from the top left corner. Tiles in the last column and row may
// reach past the bounds, and the caller's clip has to cut them: an extent of 100 with tiles of 30
// gives starts at 0, 30, 60 and 90, the last ending at 120. Empty bounds or an image size without
// extent give no tiles, which also keeps the division below from dividing by zero.
std::vector<TRect> TdxPainter::GetImageTiles(const TRect& ABounds, const TSize& AImageSize) {
  std::vector<TRect> tiles;
  if (ABounds.IsEmpty() || AImageSize.cx <= 0 || AImageSize.cy <= 0) return tiles;
  // A tiny picture over a large box would need millions of copies: the copies grow instead, and
  // the pattern still fills the box.
  auto tileSize = [](int64_t AExtent, int32_t ASize) {
    // Rounded up, so a partly visible last tile counts too. Above the limit the extent is divided
    // by the limit instead, again rounded up, which keeps the number of tiles per side within it.
    const int64_t count = (AExtent + ASize - 1) / ASize;
    if (count <= MaxImageTilesPerSide) return static_cast<int64_t>(ASize);
    return (AExtent + MaxImageTilesPerSide - 1) / MaxImageTilesPerSide;
  };
  const int64_t width = tileSize(static_cast<int64_t>(ABounds.Right) - ABounds.Left, AImageSize.cx);
  const int64_t height = tileSize(static_cast<int64_t>(ABounds.Bottom) - ABounds.Top, AImageSize.cy);
  // The counters are 64-bit so that the step past the last tile cannot overflow near the end of
  // the 32-bit range.
  for (int64_t y = ABounds.Top; y < ABounds.Bottom; y += height)
    for (int64_t x = ABounds.Left; x < ABounds.Right; x += width)
      tiles.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
                       static_cast<int32_t>(y + height)});
  return tiles;
}

// PNG pictures keep their stored bytes; other formats are encoded anew from their bitmap on each
// call.
std::vector<uint8_t> TdxPainter::GetPngBytes(const TdxOfficeImage& AImage) {
  if (AImage.RawFormat() == TdxOfficeImageFormat::Png) return AImage.StoredBytes();
  return platform::EncodeBitmap(AImage.Bitmap(), platform::PictureKind::Png);
}

void TdxPainter::DrawPicture(const TdxOfficeImage& AImage, const TRect& ABounds) {
  if (ABounds.IsEmpty()) return;
  try {
    if (AImage.RawFormat() == TdxOfficeImageFormat::Png) {
      // Stored PNG data goes to the canvas directly, since GetPngBytes returns by value and would
      // add a copy for each tile drawn.
      const std::vector<uint8_t>& bytes = AImage.StoredBytes();
      FCanvas->DrawImage(bytes.data(), bytes.size(), ABounds);
      return;
    }
    const std::vector<uint8_t> png = GetPngBytes(AImage);
    FCanvas->DrawImage(png.data(), png.size(), ABounds);
  } catch (const platform::Exception&) {
    // A picture whose data turned out broken is left out of the page rather than ending the paint.
  }
}

void TdxPainter::DrawImage(const TdxOfficeImage& AImage, const TRect& ABounds, TdxImageSizeMode ASizing) {
  if (ABounds.IsEmpty()) return;
  if (ASizing == TdxImageSizeMode::Tile) {
    // The tile is the picture at its own pixel size.
    const TSize pixels = AImage.SizeInPixels();
    // Two points are converted and then subtracted, because the conversion may also contain an
    // offset, which must not count as part of the size.
    std::vector<TPointF> size{{0, 0}, {static_cast<float>(pixels.cx), static_cast<float>(pixels.cy)}};
    TransformToLayoutUnits(size);
    // A tile size that rounds to zero is passed on as well; the other overload then stretches the
    // picture instead of tiling it.
    DrawImage(AImage, ABounds, ASizing,
              TSize{static_cast<int32_t>(std::lround(size[1].X - size[0].X)),
                    static_cast<int32_t>(std::lround(size[1].Y - size[0].Y))});
    return;
  }
  const TRectF corrected = GetCorrectedBounds(
      AImage.SizeInPixels(), {static_cast<float>(ABounds.Left), static_cast<float>(ABounds.Top),
                              static_cast<float>(ABounds.Right), static_cast<float>(ABounds.Bottom)});
  DrawPicture(AImage, {static_cast<int32_t>(std::lround(corrected.Left)),
                       static_cast<int32_t>(std::lround(corrected.Top)),
                       static_cast<int32_t>(std::lround(corrected.Right)),
                       static_cast<int32_t>(std::lround(corrected.Bottom))});
}

// Draws under a clip narrowed to ABounds and restores the old clip on both the normal and the
// throwing path. The clip is what trims overhanging tiles, and also a picture that
// GetCorrectedBounds made a few pixels larger than its box.
void TdxPainter::DrawImage(const TdxOfficeImage& AImage, const TRect& ABounds, TdxImageSizeMode ASizing,
                           const TSize& AActualSize) {
  if (ABounds.IsEmpty()) return;
  const TRectF bounds{static_cast<float>(ABounds.Left), static_cast<float>(ABounds.Top),
                      static_cast<float>(ABounds.Right), static_cast<float>(ABounds.Bottom)};
  const TRectF clip = RectangularClipBounds();
  const TRectF cut{std::max(clip.Left, bounds.Left), std::max(clip.Top, bounds.Top),
                   std::min(clip.Right, bounds.Right), std::min(clip.Bottom, bounds.Bottom)};
  // When clip and bounds do not meet, the intersection is inverted, for example left 60 and right
  // 50, so a default rectangle is set in its place.
  const TRectF oldClip = ApplyClipBounds(cut.Left < cut.Right && cut.Top < cut.Bottom ? cut : TRectF());
  try {
    if (ASizing == TdxImageSizeMode::Tile && AActualSize.cx > 0 && AActualSize.cy > 0) {
      for (const TRect& part : GetImageTiles(ABounds, AActualSize)) DrawPicture(AImage, part);
    } else {
      // Tile without a usable size becomes StretchImage here. Passing Tile on would make the two
      // overloads call each other without end.
      DrawImage(AImage, ABounds,
                ASizing == TdxImageSizeMode::Tile ? TdxImageSizeMode::StretchImage : ASizing);
    }
  } catch (...) {
    RestoreClipBounds(oldClip);
    throw;
  }
  RestoreClipBounds(oldClip);
}

// Takes PNG data as it is and, unlike DrawPicture, catches nothing, so an exception from the
// canvas reaches the caller.
void TdxPainter::DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) {
  FCanvas->DrawImage(APngData, ASize, ABounds);
}

void TdxPainter::ExcludeCellBounds(const TRect& ACellBounds, const TRect&) {
  FCanvas->ExcludeClipRect({static_cast<float>(ACellBounds.Left), static_cast<float>(ACellBounds.Top),
                            static_cast<float>(ACellBounds.Right), static_cast<float>(ACellBounds.Bottom)});
}

void TdxPainter::TransformToPixels(std::vector<TPointF>& APoints) const {
  FCanvas->TransformToDevice(APoints);
}

void TdxPainter::TransformToLayoutUnits(std::vector<TPointF>& APoints) const {
  FCanvas->TransformToWorld(APoints);
}

// Rounds each size to whole device pixels, with at least one pixel for a size that is not zero, so
// thin lines do not vanish. At 0.1 pixel per unit, 14 becomes 1 pixel or 10 units, 16 becomes 2
// pixels or 20 units, and 3 is raised to 1 pixel or 10 units. Zero stays zero. Under a transform
// the sizes are left alone.
void TdxPainter::SnapSizes(std::vector<float>& ASizes, bool AHorizontal) {
  if (HasTransform() || ASizes.empty()) return;
  auto along = [AHorizontal](const TPointF& P) { return AHorizontal ? P.X : P.Y; };
  auto at = [AHorizontal](float AValue) { return AHorizontal ? TPointF{AValue, 0} : TPointF{0, AValue}; };
  // The origin comes first, so the point of size i is at i + 1. Lengths are taken relative to the
  // origin, which removes any offset in the conversion.
  std::vector<TPointF> points{at(0)};
  for (float size : ASizes) points.push_back(at(size));
  TransformToPixels(points);
  std::vector<float> pixels(ASizes.size());
  for (size_t i = ASizes.size(); i-- > 0;) {
    if (ASizes[i] == 0) continue;
    const double length = std::trunc(static_cast<double>(along(points[i + 1])) - along(points[0]) + 0.5);
    pixels[i] = static_cast<float>(std::max(1.0, length));
  }
  // The same layout for the way back: origin first, then the whole pixel lengths. Skipped zero
  // sizes still hold their place here, which keeps the indexes aligned.
  std::vector<TPointF> device{at(0)};
  for (float size : pixels) device.push_back(at(size));
  TransformToLayoutUnits(device);
  for (size_t i = 0; i < ASizes.size(); ++i)
    ASizes[i] = ASizes[i] == 0 ? 0 : along(device[i + 1]) - along(device[0]);
}

void TdxPainter::SnapWidths(std::vector<float>& AWidths) { SnapSizes(AWidths, true); }

void TdxPainter::SnapHeights(std::vector<float>& AHeights) { SnapSizes(AHeights, false); }

TPointF TdxPainter::GetSnappedPoint(const TPointF& APoint) {
  std::vector<TPointF> point{APoint};
  TransformToPixels(point);
  // Cuts the fraction off instead of rounding: a device position of 12.9 becomes 12, whereas
  // SnapSizes would make 13 of such a length.
  point[0] = {std::trunc(point[0].X), std::trunc(point[0].Y)};
  TransformToLayoutUnits(point);
  return point[0];
}

// Makes a new pen on every call, even for a colour and width already in use. The painter owns it;
// the returned pointer stays valid when further pens are added, and ends with ReleasePen or with
// the painter.
TdxPen* TdxPainter::GetPen(TdxAlphaColor AColor, float AThickness) {
  auto pen = std::make_unique<TdxPen>();
  pen->Color = AColor;
  pen->Width = AThickness;
  FPens.push_back(std::move(pen));
  return FPens.back().get();
}

// Destroys the pen, so the pointer must not be used afterwards. A null pointer or a pen this
// painter does not hold is ignored.
void TdxPainter::ReleasePen(TdxPen* APen) {
  const auto found =
      std::find_if(FPens.begin(), FPens.end(), [APen](const auto& AItem) { return AItem.get() == APen; });
  if (found != FPens.end()) FPens.erase(found);
}

// Brushes follow the same ownership as pens: one new object per call, held by the painter until
// ReleaseBrush.
TdxBrush* TdxPainter::GetBrush(TdxAlphaColor AColor) {
  FBrushes.push_back(std::make_unique<TdxBrush>(TdxBrush{AColor}));
  return FBrushes.back().get();
}

void TdxPainter::ReleaseBrush(TdxBrush* ABrush) {
  const auto found = std::find_if(FBrushes.begin(), FBrushes.end(),
                                  [ABrush](const auto& AItem) { return AItem.get() == ABrush; });
  if (found != FBrushes.end()) FBrushes.erase(found);
}

void TdxPainter::PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
  // The clip is read before the rotation starts, while it is still expressed in the unrotated
  // coordinates in which PopTransform sets it again.
  FRectangularBounds.push_back(RectangularClipBounds());
  FCanvas->PushRotationTransform(ACenter, AAngleInDegrees);
  ++FTransformCount;
}

void TdxPainter::PopTransform() {
  // A pop without a matching push raises an error before the canvas or the saved clips are
  // touched.
  if (FTransformCount == 0) TdxRichEditExceptions::RaiseInternalError();
  FCanvas->PopTransform();
  --FTransformCount;
  const TRectF saved = FRectangularBounds.back();
  FRectangularBounds.pop_back();
  // Must come after the canvas has dropped the rotation, or the saved rectangle would be applied
  // in rotated coordinates. Clip changes made since the push are lost here.
  SetClipBounds(saved);
}

void TdxPainter::PushSmoothingMode(bool AHighQuality) { FCanvas->PushSmoothingMode(AHighQuality); }

void TdxPainter::PopSmoothingMode() { FCanvas->PopSmoothingMode(); }

// Smoothing modes are stacked by the canvas, while pixel offset modes are kept in the painter's
// own list; popping one only shortens that list, and popping from an empty list raises an error.
void TdxPainter::PopPixelOffsetMode() {
  if (FPixelOffsetModes.empty()) TdxRichEditExceptions::RaiseInternalError();
  FPixelOffsetModes.pop_back();
}
