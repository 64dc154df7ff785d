/*
 * Turns underline, strikeout and wave requests into pen and line calls on an
 * IdxPatternLinePaintingSupport. Each DrawUnderline or DrawStrikeout overload picks a style and
 * ends in solid lines, a dashed line or zigzags of points. RotateBounds takes bounds into a frame
 * where the line runs left to right and, applied again, back out, so it must be its own inverse;
 * DrawLine expects bounds in the caller's frame. Dash patterns and pixel sizes come from parameter
 * sets that painters share through a locked table, which fills a set before handing it out.
 */
#include "richedit/layout/paint/PatternLinePainter.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <typeindex>

#include "platform/core/TryFinally.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

// --- parameters ---------------------------------------------------------------------------------

std::vector<float> TdxPatternLinePainterParameters::CreatePattern(const std::vector<float>& AFifthsOfPixels,
                                                                  float ADpi) const {
  // Entries are fifths of a pixel, so a pattern can hold lengths that are not whole pixels: 10
  // becomes 2 pixels and 13 becomes 2.6, both expressed in layout units and not rounded.
  std::vector<float> result;
  result.reserve(AFifthsOfPixels.size());
  for (float entry : AFifthsOfPixels) result.push_back(PixelsToLayoutUnits(entry, ADpi) / 5.0f);
  return result;
}

// Must run before a pattern or pixel size is read. Entries alternate dash and gap, starting with a
// dash: {40, 20} draws 8 pixels and leaves out 4.
void TdxPatternLinePainterParameters::Initialize(float ADpi) {
  DotPattern = CreatePattern({10, 10}, ADpi);
  DashPattern = CreatePattern({40, 20}, ADpi);
  DashSmallGapPattern = CreatePattern({40, 10}, ADpi);
  DashDotPattern = CreatePattern({40, 13, 13, 13}, ADpi);
  DashDotDotPattern = CreatePattern({30, 10, 10, 10, 10, 10}, ADpi);
  LongDashPattern = CreatePattern({80, 40}, ADpi);
  PixelPenWidth = PixelsToLayoutUnits(1, ADpi);
  // The shortest step DrawWave takes between two turns, which keeps very low waves from turning at
  // every pixel.
  PixelStep = PixelsToLayoutUnits(2, ADpi);
}

// Supplies the conversion that the base class's CreatePattern and Initialize call, so the
// converter must be set before either runs.
float TdxRichEditPatternLinePainterParameters::PixelsToLayoutUnits(float AValue, float ADpi) const {
  return FUnitConverter->PixelsToLayoutUnitsF(AValue, ADpi);
}

// Fills the patterns added by this class, then calls the base version by its qualified name for
// the rest; without that call the underline patterns would stay empty.
void TdxRichEditPatternLinePainterParameters::Initialize(float ADpi) {
  SectionStartPattern = CreatePattern({10, 10}, ADpi);
  PageBreakPattern = CreatePattern({10, 10}, ADpi);
  ColumnBreakPattern = CreatePattern({10, 20}, ADpi);
  TdxPatternLinePainterParameters::Initialize(ADpi);
}

namespace {

// The shared parameters of one orientation, per converter class and resolution; they live as
// long as the program. Painters may be made on any thread.
struct TParametersTable {
  std::mutex Lock;
  // The key is orientation, converter class and converter resolution, in that order.
  std::map<std::tuple<bool, std::type_index, float>, std::unique_ptr<TdxRichEditPatternLinePainterParameters>>
      Parameters;
};

// The table is a local static, so it is built on first use and the language makes that first use
// thread-safe.
TParametersTable& ParametersTable() {
  static TParametersTable table;
  return table;
}

// Finds the parameter set for this kind of converter or builds it on first request. AConverter
// must not be null, as its class and resolution form the key.
const TdxRichEditPatternLinePainterParameters* AcquireParameters(
    const TdxDocumentLayoutUnitConverter* AConverter, bool AVertical) {
  TParametersTable& table = ParametersTable();
  // Held through the lookup, the building and the insertion, so two threads asking for the same
  // key cannot build it twice or see it half filled.
  const std::lock_guard<std::mutex> lock(table.Lock);
  // Converters of one class at different resolutions convert pixels differently: each gets its own.
  const auto key = std::make_tuple(AVertical, std::type_index(typeid(*AConverter)), AConverter->Dpi());
  auto found = table.Parameters.find(key);
  if (found == table.Parameters.end()) {
    auto parameters = std::make_unique<TdxRichEditPatternLinePainterParameters>(AConverter);
    parameters->Initialize(GetScreenDpi());
    found = table.Parameters.emplace(key, std::move(parameters)).first;
  }
  // The set is held by pointer and the table drops no entry, so the address stays good after the
  // lock is released and while other entries are added.
  return found->second.get();
}

float RoundHalfAwayFromZero(float AValue) { return std::round(AValue); }

}  // namespace

// --- the painter --------------------------------------------------------------------------------

TdxPatternLinePainter::TdxPatternLinePainter(IdxPatternLinePaintingSupport* APainter,
                                             const TdxDocumentLayoutUnitConverter* AUnitConverter)
    : FPainter(APainter), FUnitConverter(AUnitConverter) {}

float TdxPatternLinePainter::ToPixels(float AValue, float ADpi) const {
  return FUnitConverter->LayoutUnitsToPixelsF(AValue, ADpi);
}

float TdxPatternLinePainter::ToLayoutUnits(float AValue, float ADpi) const {
  return FUnitConverter->PixelsToLayoutUnitsF(AValue, ADpi);
}

// Snaps a length to the pixel grid and returns it in layout units. Halves round away from zero, so
// 2.5 pixels give 3, but 0.4 gives 0: callers that need something visible apply their own minimum.
float TdxPatternLinePainter::RoundToWholePixels(float AValue, float ADpi) const {
  return ToLayoutUnits(RoundHalfAwayFromZero(ToPixels(AValue, ADpi)), ADpi);
}

// The line follows the top edge only; the height of the bounds has no effect here, because the
// thickness is already in the pen.
void TdxPatternLinePainter::DrawLine(TdxPen* APen, const TRectF& ABounds) {
  FPainter->DrawLine(APen, ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top);
}

// The vertical counterpart follows the left edge from top to bottom.
void TdxRichEditVerticalPatternLinePainter::DrawLine(TdxPen* APen, const TRectF& ABounds) {
  Painter()->DrawLine(APen, ABounds.Left, ABounds.Top, ABounds.Left, ABounds.Bottom);
}

// Height is measured as Bottom minus Top. A height of 2.6 pixels rounds to 3 and the bounds come
// back unchanged, while 2.4 rounds to 2 and is replaced by exactly two pixels.
TRectF TdxPatternLinePainter::MakeBoundsAtLeast2PixelsHigh(const TRectF& ABounds) const {
  const float screen = GetScreenDpi();
  const float twoPixels = ToLayoutUnits(2, screen);
  if (twoPixels < RoundToWholePixels(ABounds.Bottom - ABounds.Top, screen)) return ABounds;
  return {ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top + twoPixels};
}

void TdxPatternLinePainter::DrawSolidLine(const TRectF& ABounds, TdxAlphaColor AColor) {
  const TRectF r = RotateBounds(ABounds);
  // A line is never thicker than it is long.
  const float thickness = std::min(r.Bottom - r.Top, r.Right - r.Left);
  TdxPen* pen = FPainter->GetPen(AColor, thickness);
  // The rotated copy serves only to measure; DrawLine gets the original bounds because it picks
  // the edge for the orientation itself.
  platform::TryFinally([&] { DrawLine(pen, ABounds); }, [&] { FPainter->ReleasePen(pen); });
}

void TdxPatternLinePainter::DrawPatternLine(const TRectF& ABounds, TdxAlphaColor AColor,
                                            const std::vector<float>& APattern) {
  const TRectF r = RotateBounds(ABounds);
  // Unlike in DrawSolidLine, the thickness is not limited by the length.
  const float thickness = r.Bottom - r.Top;
  // Pens count dashes in multiples of their width: dividing keeps each dash's own length.
  const float divisor = thickness > 0 ? thickness : 1;
  TdxPen* pen = FPainter->GetPen(AColor, thickness);
  platform::TryFinally(
      [&] {
        // With a thickness of 3, an entry of 6 is stored as 2 and drawn 6 units long; with no
        // thickness entries go in undivided. They are appended, so the pen must arrive with an
        // empty pattern.
        for (float entry : APattern) pen->DashPattern.push_back(entry / divisor);
        DrawLine(pen, ABounds);
      },
      [&] { FPainter->ReleasePen(pen); });
}

// Splits the height into two lines and a gap. With one unit per pixel and bounds from 0 to 12,
// each line is 3 thick, the first spans 1.5 to 4.5, the gap is 6 and the second starts at 10.5.
void TdxPatternLinePainter::DrawDoubleSolidLine(const TRectF& ABounds, TdxAlphaColor AColor) {
  const TRectF r = RotateBounds(ABounds);
  // Pixels are counted at the converter's own resolution here, whereas the waves use the screen's.
  const float resolution = FUnitConverter->Dpi();
  const float onePixel = ToLayoutUnits(1, resolution);
  float t = RoundToWholePixels((r.Bottom - r.Top) / 4, resolution);
  if (t <= onePixel) t = onePixel;
  const TRectF first{r.Left, r.Top + t / 2, r.Right, r.Top + t / 2 + t};
  float gap = RoundToWholePixels((r.Bottom - t / 2) - (r.Top + t / 2 + t), resolution);
  // A minimum gap keeps the lines apart in low bounds, even if the second then passes the bottom:
  // a height of 2 pixels gives lines starting at 0.5 and 2.5.
  if (gap <= onePixel) gap = onePixel;
  const float secondTop = first.Bottom + std::trunc(gap);
  const TRectF second{r.Left, secondTop, r.Right, secondTop + t};
  DrawSolidLine(RotateBounds(first), AColor);
  DrawSolidLine(RotateBounds(second), AColor);
}

void TdxPatternLinePainter::DrawWave(const TRectF& ABounds, TdxPen* APen) {
  const TRectF r = RotateBounds(ABounds);
  // Stepping as far sideways as the wave is high gives slopes of about 45 degrees; lower waves get
  // the minimum step and look flatter.
  const float step =
      std::max(RoundToWholePixels(r.Bottom - r.Top, GetScreenDpi()), GetParameters().PixelStep);
  if (!(step > 0)) return;
  // The last point lies at (count - 1) steps, so the wave stays inside the width: width 10 with
  // step 4 gives points at 0, 4 and 8.
  const double count = std::ceil(static_cast<double>(r.Right - r.Left) / step);
  // Too short to turn even once; also bounds the points a hostile width could ask for.
  if (count <= 1 || count > 1000000) return;
  std::vector<TPointF> points;
  points.reserve(static_cast<size_t>(count));
  float y = r.Top;
  for (int64_t i = 0; i < static_cast<int64_t>(count); ++i) {
    points.push_back(RotatePoint({r.Left + static_cast<float>(i) * step, y}));
    // Mirrors y about the middle of the bounds, so it alternates between top and bottom.
    y = r.Top + r.Bottom - y;
  }
  FPainter->DrawLines(APen, points);
}

void TdxPatternLinePainter::DrawWaveUnderline(const TRectF& ABounds, TdxAlphaColor AColor, float APenWidth) {
  TdxPen* pen = FPainter->GetPen(AColor, APenWidth);
  platform::TryFinally([&] { DrawWave(ABounds, pen); }, [&] { FPainter->ReleasePen(pen); });
}

// The pen stays the caller's and is not released here. The bottom of ABounds is ignored.
void TdxPatternLinePainter::DrawWaveUnderline(const TRectF& ABounds, TdxPen* APen, float AThickness) {
  // The wave turns between the bounds' top and a bottom AThickness below it.
  const TRectF r = RotateBounds(ABounds);
  DrawWave(RotateBounds({r.Left, r.Top, r.Right, r.Top + AThickness}), APen);
}

// The unnamed first parameter only selects the overload by its type and is not read, which holds
// for all the overloads below.
void TdxPatternLinePainter::DrawUnderline(TdxUnderlineSingle*, const TRectF& ABounds, TdxAlphaColor AColor) {
  DrawSolidLine(ABounds, AColor);
}

// Drawn just like the single underline, so the extra weight has to come from the height of the
// bounds.
void TdxPatternLinePainter::DrawUnderline(TdxUnderlineThickSingle*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawSolidLine(ABounds, AColor);
}

void TdxPatternLinePainter::DrawStrikeout(TdxStrikeoutSingle*, const TRectF& ABounds, TdxAlphaColor AColor) {
  DrawSolidLine(ABounds, AColor);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineDouble*, const TRectF& ABounds, TdxAlphaColor AColor) {
  DrawDoubleSolidLine(ABounds, AColor);
}

void TdxPatternLinePainter::DrawStrikeout(TdxStrikeoutDouble*, const TRectF& ABounds, TdxAlphaColor AColor) {
  DrawDoubleSolidLine(ABounds, AColor);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineDotted*, const TRectF& ABounds, TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DotPattern);
}

// Thick styles share the pattern of their thin counterparts; since DrawPatternLine divides by the
// thickness, a heavier line keeps the same dash lengths.
void TdxPatternLinePainter::DrawUnderline(TdxUnderlineThickDotted*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DotPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineDashed*, const TRectF& ABounds, TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DashPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineThickDashed*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DashPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineDashSmallGap*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DashSmallGapPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineDashDotted*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DashDotPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineThickDashDotted*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DashDotPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineDashDotDotted*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DashDotDotPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineThickDashDotDotted*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().DashDotDotPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineLongDashed*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().LongDashPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineThickLongDashed*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawPatternLine(ABounds, AColor, GetParameters().LongDashPattern);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineWave*, const TRectF& ABounds, TdxAlphaColor AColor) {
  const TRectF high = RotateBounds(MakeBoundsAtLeast2PixelsHigh(RotateBounds(ABounds)));
  // Width 0 asks for the thinnest line the device has.
  DrawWaveUnderline(high, AColor, 0);
}

void TdxPatternLinePainter::DrawUnderline(TdxUnderlineHeavyWave*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  DrawWaveUnderline(MakeBoundsAtLeast2PixelsHigh(ABounds), AColor, 2 * GetParameters().PixelPenWidth);
}

// Stacks two waves, each given half the height in whole screen pixels. At one unit per pixel a
// height of 10 gives 0 to 5 and 5 to 10.
void TdxPatternLinePainter::DrawUnderline(TdxUnderlineDoubleWave*, const TRectF& ABounds,
                                          TdxAlphaColor AColor) {
  const TRectF r = RotateBounds(ABounds);
  const float screen = GetScreenDpi();
  float t = RoundToWholePixels((r.Bottom - r.Top) / 2, screen);
  const float onePixel = ToLayoutUnits(1, screen);
  if (t <= onePixel) t = onePixel;
  const TRectF first = MakeBoundsAtLeast2PixelsHigh({r.Left, r.Top, r.Right, r.Top + t});
  // Starts from the first wave's final bottom, not from the half height, so the two do not overlap
  // when the first was raised to two pixels.
  const TRectF second = MakeBoundsAtLeast2PixelsHigh({r.Left, first.Bottom, r.Right, first.Bottom + t});
  DrawWaveUnderline(RotateBounds(first), AColor, 0);
  DrawWaveUnderline(RotateBounds(second), AColor, 0);
}

// The parameter set is borrowed from the shared table, so painters of the same orientation and
// kind of converter read the same one and must not change or free it.
TdxRichEditPatternLinePainter::TdxRichEditPatternLinePainter(
    IdxPatternLinePaintingSupport* APainter, const TdxDocumentLayoutUnitConverter* AUnitConverter,
    bool AVertical)
    : TdxPatternLinePainter(APainter, AUnitConverter),
      FParameters(AcquireParameters(AUnitConverter, AVertical)) {}
