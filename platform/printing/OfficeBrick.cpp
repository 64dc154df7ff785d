#include "platform/printing/OfficeBrick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

namespace detail_office_brick {

TRectF ToCanvas(const TRect& R) {
  return {static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Right),
          static_cast<float>(R.Bottom)};
}

TRectF Intersect(const TRectF& A, const TRectF& B) {
  TRectF r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
           std::min(A.Bottom, B.Bottom)};
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

bool SecondPass(const TdxReportDrawContext& AContext) {
  return AContext.Stage == TdxReportRenderStage::rsSecondPass && AContext.Canvas != nullptr;
}

// Whether a filling within ABounds, spread by AMargin either side, can show: an empty one or one
// off the page draws nothing, though the writer would still set its state for it (a header row
// ten times its page's height put thousands of such borders on each of its pages).
bool Shows(const TdxReportDrawContext& AContext, const TRect& ABounds, int64_t AMargin = 0) {
  // The toolkit draws a rectangle given corner to corner in either order.
  const int64_t left = std::min(ABounds.Left, ABounds.Right), right = std::max(ABounds.Left, ABounds.Right);
  const int64_t top = std::min(ABounds.Top, ABounds.Bottom), bottom = std::max(ABounds.Top, ABounds.Bottom);
  const TRect& v = AContext.Visible;
  return left < right && top < bottom && left - AMargin < v.Right && v.Left < right + AMargin &&
         top - AMargin < v.Bottom && v.Top < bottom + AMargin;
}

}  // namespace detail_office_brick

TdxReportFont TdxReportFont::WithBoundedName() const {
  if (Name.size() <= platform::MaxFontFamilyLength) return *this;
  return {platform::BoundedFontFamily(Name), Color, Size, Bold, Italic};
}

using detail_office_brick::SecondPass;
using detail_office_brick::Shows;

// Cells

TdxOfficeBrick* TdxOfficeBrick::AddCell(const TRect& ABounds) {
  auto cell = std::make_unique<TdxOfficeBrick>();
  cell->SetBounds(ABounds);
  FCells.push_back(std::move(cell));
  return FCells.back().get();
}

void TdxOfficeBrick::OffsetContent(int32_t ADX, int32_t ADY) {
  for (auto& item : FDataItems) item->Offset(ADX, ADY);
  for (auto& cell : FCells) cell->Offset(ADX, ADY);
}

void TdxOfficeBrick::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (AContext.Canvas == nullptr) return;
  platform::Canvas& canvas = *AContext.Canvas;
  const TRect placed = Placed(AOrigin);
  const TPoint origin{placed.Left, placed.Top};
  TdxReportDrawContext context = AContext;
  if (FClipChildren) {
    // A cell that clips what it holds and lies off the page shows nothing: a header row ten
    // times its page's height had each of its thousands of cells set and reset the clip on every
    // page it was printed on.
    const TRect& visible = AContext.Visible;
    context.Visible = {std::max(visible.Left, placed.Left), std::max(visible.Top, placed.Top),
                       std::min(visible.Right, placed.Right), std::min(visible.Bottom, placed.Bottom)};
    if (context.Visible.Left >= context.Visible.Right || context.Visible.Top >= context.Visible.Bottom)
      return;
  }
  if (FDataItems.empty() && FCells.empty()) return;
  const TRectF oldClip = canvas.RectangularClipBounds();
  if (FClipChildren)
    canvas.SetClipBounds(detail_office_brick::Intersect(oldClip, detail_office_brick::ToCanvas(placed)));
  try {
    for (const auto& item : FDataItems) item->Draw(context, origin);
    for (const auto& cell : FCells) cell->Draw(context, origin);
  } catch (...) {
    canvas.SetClipBounds(oldClip);
    throw;
  }
  // Each clip set costs the writer its state again: the clip is given back only where it changed.
  const TRectF clip = canvas.RectangularClipBounds();
  if (FClipChildren || clip.Left != oldClip.Left || clip.Top != oldClip.Top || clip.Right != oldClip.Right ||
      clip.Bottom != oldClip.Bottom)
    canvas.SetClipBounds(oldClip);
}

// Data items

void TdxOfficeRectBrick::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (!SecondPass(AContext)) return;
  const TRect r = Placed(AOrigin);
  if (Shows(AContext, r)) AContext.Canvas->FillRectangle(FColor, r);
}

void TdxOfficeImageBrick::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (!SecondPass(AContext) || FPng.empty()) return;
  const TRect r = Placed(AOrigin);
  if (Shows(AContext, r)) AContext.Canvas->DrawImage(FPng.data(), FPng.size(), r);
}

void TdxOfficeTextBrick::SetText(const String& AText, const uint16_t* AGlyphs, int32_t ACount,
                                 const int32_t* AWidths) {
  FText = AText;
  const size_t count =
      ACount > 0 && AGlyphs != nullptr && AWidths != nullptr ? static_cast<size_t>(ACount) : 0;
  FGlyphs.assign(AGlyphs, AGlyphs + count);
  FGlyphWidths.assign(AWidths, AWidths + count);
}

void TdxOfficeTextBrick::Scale(int32_t ANumerator, int32_t ADenominator) {
  if (ADenominator == 0) return;
  for (int32_t& width : FGlyphWidths) width = platform::MulDiv(width, ANumerator, ADenominator);
}

void TdxOfficeTextBrick::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (!SecondPass(AContext) || FText.empty() || AContext.Fonts == nullptr) return;
  if (FFontIndex < 0 || FFontIndex >= static_cast<int32_t>(AContext.Fonts->size())) return;
  // Text far off the page (a box's size away, past any slant or accent) is not drawn: a header
  // cell of thousands of lines put all of them on each of its pages.
  const TRect placed = Placed(AOrigin);
  const int64_t reach =
      std::max(std::abs(int64_t{placed.Right} - placed.Left), std::abs(int64_t{placed.Bottom} - placed.Top));
  const TRect& v = AContext.Visible;
  if (reach > 0 && (std::max(placed.Left, placed.Right) + reach <= v.Left ||
                    std::min(placed.Left, placed.Right) - reach >= v.Right ||
                    std::max(placed.Top, placed.Bottom) + reach <= v.Top ||
                    std::min(placed.Top, placed.Bottom) - reach >= v.Bottom))
    return;
  const TdxReportFont& font = (*AContext.Fonts)[static_cast<size_t>(FFontIndex)];
  platform::CanvasTextRun run;
  run.Text = &FText;
  run.FontName = font.Name;
  run.SizeInPoints = font.Size;
  run.Bold = font.Bold;
  run.Italic = font.Italic;
  if (!FGlyphs.empty() && FGlyphs.size() == FGlyphWidths.size()) {
    run.Glyphs = FGlyphs.data();
    run.Advances = FGlyphWidths.data();
    run.GlyphCount = FGlyphs.size();
  }
  AContext.Canvas->DrawTextRun(run, FColor, placed);
}

// Line bricks

namespace detail_office_brick {

std::unique_ptr<TdxLineBrick> Pattern(bool AHorizontal, int32_t AThickness, std::vector<uint16_t> APattern) {
  return std::make_unique<TdxPatternLineBrick>(AHorizontal, AThickness, std::move(APattern));
}

}  // namespace detail_office_brick

std::unique_ptr<TdxLineBrick> TdxLineBrick::CreateUnderlineBrick(platform::UnderlineKind AKind,
                                                                 bool AHorizontal) {
  using T = platform::UnderlineKind;
  using detail_office_brick::Pattern;
  switch (AKind) {
    // A thick single line is one band as thick as its brick, not the two bands of a double one.
    case T::Single:
    case T::ThickSingle:
      return std::make_unique<TdxSolidLineBrick>(1);
    case T::Double:
      return std::make_unique<TdxSolidLineBrick>(2);
    case T::Dotted:
      return Pattern(AHorizontal, 1, {2, 2});
    case T::ThickDotted:
      return Pattern(AHorizontal, 2, {2, 2});
    case T::Dashed:
      return Pattern(AHorizontal, 1, {8, 4});
    case T::ThickDashed:
      return Pattern(AHorizontal, 2, {8, 4});
    case T::DashSmallGap:
      return Pattern(AHorizontal, 1, {8, 2});
    case T::DashDotted:
      return Pattern(AHorizontal, 1, {8, 2, 3, 2});
    case T::ThickDashDotted:
      return Pattern(AHorizontal, 2, {8, 2, 3, 2});
    case T::DashDotDotted:
      return Pattern(AHorizontal, 1, {6, 2, 2, 2, 2, 2});
    case T::ThickDashDotDotted:
      return Pattern(AHorizontal, 2, {6, 2, 2, 2, 2, 2});
    case T::LongDashed:
      return Pattern(AHorizontal, 1, {16, 8});
    case T::ThickLongDashed:
      return Pattern(AHorizontal, 2, {16, 8});
    case T::Wave:
      return std::make_unique<TdxWavyLineBrick>(AHorizontal, 1);
    case T::HeavyWave:
      return std::make_unique<TdxWavyLineBrick>(AHorizontal, 2);
    case T::DoubleWave:
      return std::make_unique<TdxDoubleWavyLineBrick>(AHorizontal, 1);
    default:
      return std::make_unique<TdxLineBrick>();
  }
}

std::unique_ptr<TdxLineBrick> TdxLineBrick::CreateStrikeoutBrick(platform::StrikeoutKind AKind) {
  switch (AKind) {
    case platform::StrikeoutKind::Single:
      return std::make_unique<TdxSolidLineBrick>(1);
    case platform::StrikeoutKind::Double:
      return std::make_unique<TdxSolidLineBrick>(2);
    default:
      return std::make_unique<TdxLineBrick>();
  }
}

void TdxSolidLineBrick::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (!SecondPass(AContext) || PatternSize() <= 0) return;
  const TRect r = Placed(AOrigin);
  if (!Shows(AContext, r)) return;
  const int32_t band = r.Height() / PatternSize();
  if (band <= 0) return;
  for (int32_t i = 0; i < FLineCount; ++i) {
    const int32_t top = r.Top + 2 * band * i;
    AContext.Canvas->FillRectangle(Color(), {r.Left, top, r.Right, top + band});
  }
}

TdxPatternLineBrick::TdxPatternLineBrick(bool AHorizontal, int32_t AThickness, std::vector<uint16_t> APattern)
    : FHorizontal(AHorizontal), FThickness(AThickness), FPattern(std::move(APattern)) {
  const bool valid = !FPattern.empty() && FPattern.size() % 2 == 0 &&
                     std::all_of(FPattern.begin(), FPattern.end(), [](uint16_t v) { return v > 0; });
  if (!valid)
    throw platform::ArgumentException(u"A line pattern needs pairs of positive dash and gap lengths");
}

void TdxPatternLineBrick::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (!SecondPass(AContext)) return;
  const TRect r = Placed(AOrigin);
  if (!Shows(AContext, r)) return;
  const int32_t start = FHorizontal ? r.Left : r.Top;
  const int32_t ppi = std::max(AContext.PixelsPerInch, 1);
  // Dashes past what shows are not drawn; whole patterns before it are skipped, keeping the phase.
  const int32_t end = std::min(FHorizontal ? r.Right : r.Bottom,
                               FHorizontal ? AContext.Visible.Right : AContext.Visible.Bottom);
  const int64_t visibleStart = FHorizontal ? AContext.Visible.Left : AContext.Visible.Top;
  int64_t at = start;
  if (visibleStart > at) {
    int64_t period = 0;
    for (size_t k = 0; k < FPattern.size(); ++k)
      period += std::max(1, platform::MulDiv(FPattern[k], ppi, 96));
    at += (visibleStart - at) / period * period;
  }
  size_t i = 0;
  while (at < end) {
    // Every dash and gap is at least one unit, so the walk always advances.
    const int32_t dash = std::max(1, platform::MulDiv(FPattern[i], ppi, 96));
    const int32_t gap = std::max(1, platform::MulDiv(FPattern[i + 1], ppi, 96));
    const auto dashEnd = static_cast<int32_t>(std::min<int64_t>(at + dash, end));
    const auto from = static_cast<int32_t>(at);
    AContext.Canvas->FillRectangle(
        Color(), FHorizontal ? TRect{from, r.Top, dashEnd, r.Bottom} : TRect{r.Left, from, r.Right, dashEnd});
    at += int64_t{dash} + gap;
    i = (i + 2) % FPattern.size();
  }
}

std::vector<TPoint> TdxWavyLineBrick::ZigzagPoints(const TRect& ABounds, bool AHorizontal, int64_t AFrom,
                                                   int64_t ATo, int32_t AMinStep) {
  // A line as thick as a file may claim has edges whose sums and differences pass 32 bits.
  const int64_t w = int64_t{ABounds.Right} - ABounds.Left, h = int64_t{ABounds.Bottom} - ABounds.Top;
  std::vector<TPoint> points;
  if (w <= 0 || h <= 0) return points;
  const int64_t step = std::max<int64_t>(AHorizontal ? h : w, AMinStep);
  const int64_t length = AHorizontal ? w : h;
  const int64_t start = AHorizontal ? ABounds.Left : ABounds.Top;
  const int64_t count = (length + step - 1) / step;
  // The first point is the one before AFrom, taken at an even step so that the zigzag keeps its
  // phase; the last the one after ATo.
  int64_t first = AFrom > start ? (AFrom - start) / step : 0;
  first -= first % 2;
  const int64_t last = ATo < start ? -1 : std::min(count - 1, (ATo - start) / step + 1);
  if (first > last) return points;
  points.reserve(static_cast<size_t>(last - first + 1));
  // The zigzag flips between the two edges across the line.
  const int64_t edges =
      AHorizontal ? int64_t{ABounds.Top} + ABounds.Bottom : int64_t{ABounds.Left} + ABounds.Right;
  int32_t across = AHorizontal ? ABounds.Top : ABounds.Left;
  for (int64_t i = first; i <= last; ++i) {
    const int32_t along = platform::SaturateToInt32(start + i * step);
    points.push_back(AHorizontal ? TPoint{along, across} : TPoint{across, along});
    across = platform::SaturateToInt32(edges - across);
  }
  return points;
}

void TdxWavyLineBrick::DrawZigzag(const TdxReportDrawContext& AContext, const TRect& ABounds) const {
  if (!Shows(AContext, ABounds, FLineWidth)) return;
  const TRect& visible = AContext.Visible;
  // A wave thinner than a pixel at 96 dots per inch turns every pixel, no more.
  const int32_t minStep = std::max(1, platform::MulDiv(1, std::max(AContext.PixelsPerInch, 1), 96));
  const std::vector<TPoint> points =
      ZigzagPoints(ABounds, FHorizontal, FHorizontal ? visible.Left : visible.Top,
                   FHorizontal ? visible.Right : visible.Bottom, minStep);
  std::vector<TPointF> line;
  line.reserve(points.size());
  for (const TPoint& p : points) line.push_back({static_cast<float>(p.X), static_cast<float>(p.Y)});
  AContext.Canvas->DrawLines(Color(), static_cast<float>(FLineWidth), line, {});
}

void TdxWavyLineBrick::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (SecondPass(AContext)) DrawZigzag(AContext, Placed(AOrigin));
}

void TdxDoubleWavyLineBrick::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (!SecondPass(AContext)) return;
  const TRect r = Placed(AOrigin);
  if (Horizontal()) {
    const int32_t middle = r.Top + r.Height() / 2;
    DrawZigzag(AContext, {r.Left, r.Top, r.Right, middle});
    DrawZigzag(AContext, {r.Left, middle - 1, r.Right, 2 * middle - r.Top - 1});
  } else {
    const int32_t middle = r.Left + r.Width() / 2;
    DrawZigzag(AContext, {r.Left, r.Top, middle, r.Bottom});
    DrawZigzag(AContext, {middle - 1, r.Top, 2 * middle - r.Left - 1, r.Bottom});
  }
}
