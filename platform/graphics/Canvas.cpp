/*
 * Draws shapes, text and pictures through the QPainter of a TdxGraphics, and offers an
 * image-backed canvas that forwards its drawing to a QtCanvas over its own QImage. Laid-out texts
 * and decoded pictures are kept in per-thread caches, because the same ones return paint after
 * paint. Transforms, clips and smoothing hints are saved on stacks by the Push methods and put
 * back by the matching Pop, which throws when its stack is empty. Scales and offsets are reported
 * in device pixels, with FDevicePixelRatio converting to and from the painter's units.
 */
#include "platform/graphics/Canvas.h"

#include <QBrush>
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QLinearGradient>
#include <QPen>
#include <QPolygonF>
#include <QStaticText>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontQt.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/QtCanvas.h"

namespace {

// Colours are 0xAARRGGBB with alpha not multiplied in: 0x80FF0000 is a half-transparent red.
QColor ToQColor(uint32_t AColor) { return QColor::fromRgba(static_cast<QRgb>(AColor)); }

// Built from two corners, so the size is the plain difference: Left 10 and Right 30 give a width
// of 20.
QRectF ToQRectF(const TRect& R) { return QRectF(QPointF(R.Left, R.Top), QPointF(R.Right, R.Bottom)); }

QPen MakePen(uint32_t AColor, float AWidth) {
  QPen pen(ToQColor(AColor));
  pen.setWidthF(AWidth > 0 ? AWidth : 0);  // 0: the thinnest line the device draws
  return pen;
}

class OwnImageCanvas : public platform::ImageCanvas {
 public:
  OwnImageCanvas(int32_t AWidth, int32_t AHeight, float ADpi)
      : FImage(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied) {
    // A new QImage has undefined contents, so it must be cleared before anything is blended onto
    // it.
    FImage.fill(Qt::transparent);
    // Converts dots per inch to dots per metre, rounded: 96 / 0.0254 is about 3779.5, which gives
    // 3780.
    const int dotsPerMeter = static_cast<int>(ADpi / 0.0254 + 0.5);
    FImage.setDotsPerMeterX(dotsPerMeter);
    FImage.setDotsPerMeterY(dotsPerMeter);
    FGraphics = std::make_unique<TdxGraphics>(&FImage);
    FCanvas = std::make_unique<platform::QtCanvas>(*FGraphics);
  }
  ~OwnImageCanvas() override {
    // The canvas refers to the graphics and the graphics paints on the image, so they go in this
    // order.
    FCanvas.reset();
    FGraphics.reset();  // ends the painting before the image goes
  }

  float DpiY() const override { return FCanvas->DpiY(); }
  bool HasTransform() const override { return FCanvas->HasTransform(); }
  void FillRectangle(uint32_t C, const TRect& R) override { FCanvas->FillRectangle(C, R); }
  void FillHatchedRectangle(uint32_t F, uint32_t B, const TRect& R) override {
    FCanvas->FillHatchedRectangle(F, B, R);
  }
  void FillEllipse(uint32_t C, const TRect& R) override { FCanvas->FillEllipse(C, R); }
  void DrawRectangle(uint32_t C, float W, const TRect& R) override { FCanvas->DrawRectangle(C, W, R); }
  void DrawEllipse(uint32_t C, float W, const TRect& R) override { FCanvas->DrawEllipse(C, W, R); }
  void DrawLine(uint32_t C, float W, const TPoint& A, const TPoint& B) override {
    FCanvas->DrawLine(C, W, A, B);
  }
  void FillPolygon(uint32_t C, const std::vector<TPointF>& P) override { FCanvas->FillPolygon(C, P); }
  void DrawLines(uint32_t C, float W, const std::vector<TPointF>& P, const std::vector<float>& D) override {
    FCanvas->DrawLines(C, W, P, D);
  }
  void FillGradient(const TRect& R, bool E, const std::vector<platform::CanvasGradientStop>& S) override {
    FCanvas->FillGradient(R, E, S);
  }
  void DrawString(const String& T, const String& F, float S, uint32_t C, const TRect& R) override {
    FCanvas->DrawString(T, F, S, C, R);
  }
  TSize MeasureString(const String& T, const String& F, float S) override {
    return FCanvas->MeasureString(T, F, S);
  }
  void DrawStyledString(const String& T, const platform::CanvasFont& F, uint32_t C, const TRect& R) override {
    FCanvas->DrawStyledString(T, F, C, R);
  }
  TSize MeasureStyledString(const String& T, const platform::CanvasFont& F) override {
    return FCanvas->MeasureStyledString(T, F);
  }
  // QtCanvas draws shaped runs from their glyphs. Passing the call on is what gives images the
  // same path instead of the base class's own drawing.
  void DrawTextRun(const platform::CanvasTextRun& T, uint32_t C, const TRect& R) override {
    FCanvas->DrawTextRun(T, C, R);
  }
  void DrawImage(const uint8_t* D, size_t N, const TRect& R) override { FCanvas->DrawImage(D, N, R); }
  TRectF RectangularClipBounds() const override { return FCanvas->RectangularClipBounds(); }
  void SetClipBounds(const TRectF& R) override { FCanvas->SetClipBounds(R); }
  void ExcludeClipRect(const TRectF& R) override { FCanvas->ExcludeClipRect(R); }
  void TransformToDevice(std::vector<TPointF>& P) const override { FCanvas->TransformToDevice(P); }
  void TransformToWorld(std::vector<TPointF>& P) const override { FCanvas->TransformToWorld(P); }
  void PushRotationTransform(const TPoint& C, float A) override { FCanvas->PushRotationTransform(C, A); }
  void PushMirrorTransform(const TPointF& C, bool H, bool V) override {
    FCanvas->PushMirrorTransform(C, H, V);
  }
  void PopTransform() override { FCanvas->PopTransform(); }
  void PushSmoothingMode(bool H) override { FCanvas->PushSmoothingMode(H); }
  void PopSmoothingMode() override { FCanvas->PopSmoothingMode(); }
  float WorldScale() const override { return FCanvas->WorldScale(); }
  TPointF WorldOffset() const override { return FCanvas->WorldOffset(); }
  void PushWorldTransform(float S, const TPointF& O) override { FCanvas->PushWorldTransform(S, O); }
  void PushClip() override { FCanvas->PushClip(); }
  void PopClip() override { FCanvas->PopClip(); }
  void IntersectClipRect(const TRectF& R) override { FCanvas->IntersectClipRect(R); }
  void FillPatternRectangle(const TRect& R, const uint8_t* B, int32_t W, int32_t H, uint32_t On, uint32_t Off,
                            const TPoint& O) override {
    FCanvas->FillPatternRectangle(R, B, W, H, On, Off, O);
  }
  TRect CalculateTextBounds(const String& T, const platform::CanvasFont& F,
                            const platform::CanvasTextFormat& M, const TRect& R) override {
    return FCanvas->CalculateTextBounds(T, F, M, R);
  }
  void DrawText(const String& T, const platform::CanvasFont& F, const platform::CanvasTextFormat& M,
                uint32_t C, const TRect& R) override {
    FCanvas->DrawText(T, F, M, C, R);
  }
  int32_t TextLineHeight(const platform::CanvasFont& F) override { return FCanvas->TextLineHeight(F); }
  int32_t TextWidth(const String& T, const platform::CanvasFont& F) override {
    return FCanvas->TextWidth(T, F);
  }

  // The image stores colours multiplied by alpha, and pixelColor converts back. A translucent
  // colour may therefore differ slightly from the one drawn, through rounding.
  uint32_t Pixel(int32_t AX, int32_t AY) const override {
    if (AX < 0 || AY < 0 || AX >= FImage.width() || AY >= FImage.height())
      throw platform::ArgumentException(u"The point lies outside the image");
    return static_cast<uint32_t>(FImage.pixelColor(AX, AY).rgba());
  }

 private:
  // Declared first and so destroyed last: the two members below depend on it.
  QImage FImage;
  std::unique_ptr<TdxGraphics> FGraphics;
  std::unique_ptr<platform::QtCanvas> FCanvas;
};

}  // namespace

namespace platform {

std::unique_ptr<ImageCanvas> ImageCanvas::Create(int32_t AWidth, int32_t AHeight, float ADpi) {
  // The limits also bound the memory: 16384 * 16384 pixels of 4 bytes are 1 GiB.
  if (AWidth < 1 || AWidth > 16384 || AHeight < 1 || AHeight > 16384)
    throw ArgumentException(u"The image size must lie between 1 and 16384 pixels");
  // Written as a negated range so that NaN, which fails each comparison, is refused as well.
  if (!(ADpi >= 1 && ADpi <= 9600))
    throw ArgumentException(u"The resolution must lie between 1 and 9600 dpi");
  return std::make_unique<OwnImageCanvas>(AWidth, AHeight, ADpi);
}

void QtCanvas::FillRectangle(uint32_t AColor, const TRect& ABounds) {
  // fillRect takes its colour directly and leaves the painter's pen and brush alone, so no save
  // and restore is needed.
  FGraphics.Painter().fillRect(ToQRectF(ABounds), ToQColor(AColor));
}

void QtCanvas::FillHatchedRectangle(uint32_t AForeColor, uint32_t ABackColor, const TRect& ABounds) {
  QPainter& painter = FGraphics.Painter();
  const QRectF rect = ToQRectF(ABounds);
  // Colour 0 means no background. The pattern paints just its own dots, so what was drawn before
  // shows through the gaps.
  if (ABackColor != 0) painter.fillRect(rect, ToQColor(ABackColor));
  painter.fillRect(rect, QBrush(ToQColor(AForeColor), Qt::Dense4Pattern));
}

void QtCanvas::FillEllipse(uint32_t AColor, const TRect& ABounds) {
  QPainter& painter = FGraphics.Painter();
  // The painter is shared by all drawing on this canvas, so the pen and brush set here must not
  // leak into later calls.
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(AColor));
  painter.drawEllipse(ToQRectF(ABounds));
  painter.restore();
}

// The outline is centred on the edge: with a width of 2, a left edge at 10 is painted from 9 to
// 11.
void QtCanvas::DrawRectangle(uint32_t AColor, float AWidth, const TRect& ABounds) {
  QPainter& painter = FGraphics.Painter();
  painter.save();
  painter.setPen(MakePen(AColor, AWidth));
  // Without this, the painter would fill the inside with whatever brush it has at the moment.
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(ToQRectF(ABounds));
  painter.restore();
}

void QtCanvas::DrawEllipse(uint32_t AColor, float AWidth, const TRect& ABounds) {
  QPainter& painter = FGraphics.Painter();
  painter.save();
  painter.setPen(MakePen(AColor, AWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(ToQRectF(ABounds));
  painter.restore();
}

void QtCanvas::DrawLine(uint32_t AColor, float AWidth, const TPoint& AFrom, const TPoint& ATo) {
  QPainter& painter = FGraphics.Painter();
  painter.save();
  painter.setPen(MakePen(AColor, AWidth));
  painter.drawLine(QPointF(AFrom.X, AFrom.Y), QPointF(ATo.X, ATo.Y));
  painter.restore();
}

void QtCanvas::FillPolygon(uint32_t AColor, const std::vector<TPointF>& APoints) {
  // Fewer than three points enclose no area.
  if (APoints.size() < 3) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(APoints.size()));
  for (const TPointF& point : APoints) polygon << QPointF(point.X, point.Y);
  QPainter& painter = FGraphics.Painter();
  painter.save();
  // Polygons are smoothed whatever the current smoothing mode is; restore brings the caller's hint
  // back.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(AColor));
  // The painter closes the outline itself. Its default odd-even rule leaves a hole where the
  // polygon overlaps itself once.
  painter.drawPolygon(polygon);
  painter.restore();
}

void QtCanvas::DrawLines(uint32_t AColor, float AWidth, const std::vector<TPointF>& APoints,
                         const std::vector<float>& ADashPattern) {
  if (APoints.size() < 2) return;
  QPen pen = MakePen(AColor, AWidth);
  // The toolkit wants dash and gap pairs; an odd pattern repeats once to make them.
  if (!ADashPattern.empty()) {
    // Qt measures dashes in pen widths. An even pattern is copied once, while 1, 2, 3 becomes 1,
    // 2, 3, 1, 2, 3. Lengths below 0.001, zero included, are raised to it, so that no entry is
    // zero or negative.
    QList<qreal> pattern;
    for (int repeat = 0; repeat < (ADashPattern.size() % 2 == 0 ? 1 : 2); ++repeat)
      for (float length : ADashPattern) pattern.append(std::max<qreal>(length, 0.001));
    pen.setDashPattern(pattern);
    // Square caps would lengthen every dash by the pen's width and close the gaps of dots.
    pen.setCapStyle(Qt::FlatCap);
  }
  QPolygonF polyline;
  polyline.reserve(static_cast<qsizetype>(APoints.size()));
  for (const TPointF& point : APoints) polyline << QPointF(point.X, point.Y);
  QPainter& painter = FGraphics.Painter();
  painter.save();
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The line stays open: the last point is not joined to the first.
  painter.drawPolyline(polyline);
  painter.restore();
}

void QtCanvas::FillGradient(const TRect& ABounds, bool AEllipse,
                            const std::vector<CanvasGradientStop>& AStops) {
  if (AStops.empty()) return;
  const QRectF rect = ToQRectF(ABounds);
  // The gradient runs from the top edge to the bottom edge, whatever the width.
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  // Positions outside 0 to 1 are moved to the nearer end, as Qt ignores such stops. When two stops
  // share a position the later colour replaces the earlier, so 1 and 1.5 leave a single stop at 1.
  for (const CanvasGradientStop& stop : AStops)
    gradient.setColorAt(std::clamp<qreal>(stop.Position, 0, 1), ToQColor(stop.Color));
  QPainter& painter = FGraphics.Painter();
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  if (AEllipse)
    painter.drawEllipse(rect);
  else
    painter.drawRect(rect);
  painter.restore();
}

void QtCanvas::UseDevicePixelsOfPaintDevice() {
  // The painter's device transform holds the device's pixel ratio beneath the world transform
  // (also when a widget is rendered into an image of another ratio).
  const QPainter& painter = FGraphics.Painter();
  // Dividing the two scales leaves the device's share: a world scale of 1.5 and a device scale of
  // 3 give a ratio of 2. A quotient that is not positive, or a world scale of 0, falls back to 1,
  // so later divisions by the ratio stay valid.
  const double world = painter.worldTransform().m11();
  const double device = painter.deviceTransform().m11();
  FDevicePixelRatio = world != 0 && device / world > 0 ? static_cast<float>(device / world) : 1.0f;
}

// Reads the horizontal scale alone, so the result is the true scale while the world is neither
// rotated nor mirrored.
float QtCanvas::WorldScale() const {
  return static_cast<float>(FGraphics.Transform().m11()) * FDevicePixelRatio;
}

TPointF QtCanvas::WorldOffset() const {
  const QTransform& world = FGraphics.Transform();
  return {static_cast<float>(world.dx()) * FDevicePixelRatio,
          static_cast<float>(world.dy()) * FDevicePixelRatio};
}

// Replaces the current transform instead of adding to it. AScale and AOffset are in device pixels,
// so they are divided by the ratio that WorldScale and WorldOffset multiply by: with a ratio of 2,
// scale 3 is set as 1.5 and reported as 3. PopTransform undoes it.
void QtCanvas::PushWorldTransform(float AScale, const TPointF& AOffset) {
  FTransforms.push_back(FGraphics.Transform());
  const float r = FDevicePixelRatio;
  FGraphics.SetTransform(QTransform(AScale / r, 0, 0, AScale / r, AOffset.X / r, AOffset.Y / r));
}

void QtCanvas::PushClip() { FClips.push_back(FGraphics.GetClipState()); }

void QtCanvas::PopClip() {
  if (FClips.empty()) throw GraphicsException(GraphicsStatus::GenericError, u"No clip to pop");
  // The state is restored before pop_back, which destroys the element that back() refers to.
  FGraphics.RestoreClipState(FClips.back());
  FClips.pop_back();
}

void QtCanvas::IntersectClipRect(const TRectF& ABounds) {
  FGraphics.IntersectClip(QRectF(QPointF(ABounds.Left, ABounds.Top), QPointF(ABounds.Right, ABounds.Bottom)));
}

void QtCanvas::FillPatternRectangle(const TRect& ABounds, const uint8_t* ABits, int32_t AWidth,
                                    int32_t AHeight, uint32_t AOnColor, uint32_t AOffColor,
                                    const TPoint& AOrigin) {
  // ABits holds one byte per cell, row by row, not packed bits, so it must have AWidth * AHeight
  // bytes. A missing or oversized pattern draws nothing.
  if (ABits == nullptr || AWidth <= 0 || AHeight <= 0 || AWidth > 256 || AHeight > 256) return;
  QImage pattern(AWidth, AHeight, QImage::Format_ARGB32);
  for (int32_t y = 0; y < AHeight; ++y)
    for (int32_t x = 0; x < AWidth; ++x)
      pattern.setPixel(x, y, ABits[static_cast<size_t>(y) * AWidth + x] != 0 ? AOnColor : AOffColor);
  QPainter& painter = FGraphics.Painter();
  painter.save();
  // Tiles are counted from AOrigin, not from the rectangle, so neighbouring areas filled with the
  // same origin join without a seam.
  painter.setBrushOrigin(QPointF(AOrigin.X, AOrigin.Y));
  painter.fillRect(ToQRectF(ABounds), QBrush(pattern));
  painter.restore();
}

QFont QtCanvas::MakeFont(const CanvasFont& AFont) const {
  QFont font = MakeFont(AFont.Name, AFont.SizeInPoints);
  font.setBold(AFont.Bold);
  font.setItalic(AFont.Italic);
  font.setUnderline(AFont.Underline);
  font.setStrikeOut(AFont.StrikeOut);
  return font;
}

// A text broken into lines and ready to draw, without any position. It depends on no bounds except
// the wrap width, so one layout serves many cells. Once in the cache it is shared as const and
// must not change.
struct QtCanvas::TTextLayout {
  struct TLine {
    QStaticText Text;
    // Rounded up to whole pixels, so a line is not placed in less space than it needs.
    int32_t Width = 0;
  };
  QFont Font;
  int32_t LineHeight = 0;
  std::vector<TLine> Lines;
};

namespace {

// What a laid-out text depends on: the text, the face at its pixel size and the width it wraps in.
// The cache holds keys that own their texts; a lookup is made with one that views the caller's.
template <typename TText>
struct TTextLayoutKeyOf {
  // Whatever changes the layout must be a field here and enter both the hash and the comparison,
  // or one text would be drawn with the layout of another.
  TText Text;
  TText FontName;
  int32_t PixelSize = 0;
  uint8_t Flags = 0;
  int32_t WrapWidth = -1;  // -1: not wrapped
};
using TTextLayoutKey = TTextLayoutKeyOf<String>;
using TTextLayoutLookup = TTextLayoutKeyOf<std::u16string_view>;

struct TTextLayoutKeyHash {
  using is_transparent = void;
  template <typename TText>
  size_t operator()(const TTextLayoutKeyOf<TText>& AKey) const {
    // Both kinds of key are hashed through a string view, so a lookup and the stored key with the
    // same contents get the same hash. Together with is_transparent this lets find work without
    // copying the strings.
    size_t h = std::hash<std::u16string_view>()(AKey.Text);
    // Mixing depends on the order, so a text and a font name that change places do not simply
    // cancel out.
    auto mix = [&h](size_t AValue) { h ^= AValue + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::u16string_view>()(AKey.FontName));
    mix(static_cast<size_t>(AKey.PixelSize));
    mix(AKey.Flags);
    mix(static_cast<size_t>(static_cast<uint32_t>(AKey.WrapWidth)));
    return h;
  }
};

struct TTextLayoutKeyEqual {
  using is_transparent = void;
  template <typename TA, typename TB>
  bool operator()(const TTextLayoutKeyOf<TA>& A, const TTextLayoutKeyOf<TB>& B) const {
    // The numbers are compared first, as they are cheaper than the strings.
    return A.PixelSize == B.PixelSize && A.Flags == B.Flags && A.WrapWidth == B.WrapWidth &&
           std::u16string_view(A.Text) == std::u16string_view(B.Text) &&
           std::u16string_view(A.FontName) == std::u16string_view(B.FontName);
  }
};

// A screen of a sheet or a page shows the same few hundred texts paint after paint: each is shaped
// once and drawn from its prepared glyphs. The cache of a thread starts over when it is full, so
// that it stays bounded whatever is drawn.
constexpr size_t kTextLayoutCacheLimit = 8192;
constexpr size_t kTextLayoutCacheMaxText = 4096;  // longer texts are laid out each time

// Shared with the callers: a layout being drawn stays alive when the cache starts over or a text
// too long to keep is laid out again meanwhile.
using TTextLayoutCache =
    std::unordered_map<TTextLayoutKey, std::shared_ptr<const platform::QtCanvas::TTextLayout>,
                       TTextLayoutKeyHash, TTextLayoutKeyEqual>;

// Returns a reference, so that registering and releasing change the same pointer. It is null while
// no cache is registered.
TTextLayoutCache*& MainTextLayoutCache() {
  static TTextLayoutCache* cache = nullptr;
  return cache;
}

// The fonts and prepared glyphs of the application's thread go with the application object,
// before the toolkit's font database does.
void ReleaseMainTextLayoutCache() {
  // Empties the map but does not destroy it: the object is thread_local and lives until its thread
  // ends, so it can be used again afterwards.
  if (TTextLayoutCache* cache = MainTextLayoutCache()) cache->clear();
  MainTextLayoutCache() = nullptr;  // a later application object registers it again
}

TTextLayoutCache& TextLayoutCache() {
  // One cache per thread, so lookups need no lock.
  thread_local TTextLayoutCache cache;
  QCoreApplication* application = QCoreApplication::instance();
  // Registers the release routine at the first use on the application's thread. After that the
  // pointer equals this cache and the branch is skipped, so the routine is not added twice.
  // Without an application object nothing is registered.
  if (application != nullptr && MainTextLayoutCache() != &cache &&
      QThread::currentThread() == application->thread()) {
    MainTextLayoutCache() = &cache;
    qAddPostRoutine(ReleaseMainTextLayoutCache);
  }
  return cache;
}

}  // namespace

std::shared_ptr<const QtCanvas::TTextLayout> QtCanvas::LayoutText(const String& AText,
                                                                  const CanvasFont& AFont, bool AWordWrap,
                                                                  int32_t AWidth, bool ARightToLeft) const {
  // The lookup views the caller's strings and must not outlive this call. The size is in pixels,
  // so a change of resolution gives a new key. Flags holds one bit per property: bold and
  // underlined is 1 + 4 = 5. The width counts only with word wrap, so an unwrapped text shares one
  // entry among cells of different widths; a wrap width of 0 or less becomes 1.
  const TTextLayoutLookup lookup{
      AText, AFont.Name, PixelSize(AFont.SizeInPoints),
      static_cast<uint8_t>((AFont.Bold ? 1 : 0) | (AFont.Italic ? 2 : 0) | (AFont.Underline ? 4 : 0) |
                           (AFont.StrikeOut ? 8 : 0) | (ARightToLeft ? 16 : 0)),
      AWordWrap ? std::max(1, AWidth) : -1};
  TTextLayoutCache& cache = TextLayoutCache();
  if (auto it = cache.find(lookup); it != cache.end()) return it->second;
  const QFont font = MakeFont(AFont);
  auto layout = std::make_shared<TTextLayout>();
  layout->Font = font;
  const QFontMetricsF metrics(font);
  layout->LineHeight = static_cast<int32_t>(std::ceil(metrics.height()));
  const QString text = QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
  // A text not read right to left takes the direction its own letters give it.
  const Qt::LayoutDirection direction = ARightToLeft ? Qt::RightToLeft : Qt::LayoutDirectionAuto;
  QTextOption staticOption;
  staticOption.setWrapMode(QTextOption::NoWrap);
  staticOption.setTextDirection(direction);
  // A line is placed by the canvas itself: within its own width it starts at its left either way.
  staticOption.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  // A line feed starts a new paragraph and an empty part counts as one: "a\nb\n" gives three.
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QTextLayout lines(paragraph, font);
    QTextOption option;
    option.setWrapMode(AWordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection(direction);
    lines.setTextOption(option);
    lines.beginLayout();
    for (;;) {
      QTextLine line = lines.createLine();
      if (!line.isValid()) break;
      // The width has to be set before the next createLine, since it decides where this line ends.
      // 1e7 is wide enough to keep an ordinary paragraph on one line.
      line.setLineWidth(AWordWrap ? std::max(1, AWidth) : 1e7);
      TTextLayout::TLine& added = layout->Lines.emplace_back();
      // The spaces a line breaks after are not drawn (nor counted in its width); those a text
      // starts with are, as its width counts them.
      QString shown = paragraph.mid(line.textStart(), line.textLength());
      qsizetype end = shown.size();
      while (end > 0 && shown.at(end - 1).isSpace()) --end;
      shown.truncate(end);
      added.Text.setText(shown);
      // The default format would guess, and could take a text such as "<b>x</b>" for markup.
      added.Text.setTextFormat(Qt::PlainText);
      added.Text.setTextOption(staticOption);
      added.Text.setPerformanceHint(QStaticText::AggressiveCaching);
      added.Width = static_cast<int32_t>(std::ceil(line.naturalTextWidth()));
      if (ARightToLeft) added.Text.setTextWidth(added.Width);
    }
    lines.endLayout();
    if (paragraph.isEmpty()) layout->Lines.emplace_back();
  }
  // A very long text goes back uncached, so a few of them cannot hold a lot of memory. The
  // caller's pointer is then its only owner.
  if (AText.size() > kTextLayoutCacheMaxText) return layout;
  // Clearing drops just the map's own references; a layout that a caller is still drawing stays
  // alive.
  if (cache.size() >= kTextLayoutCacheLimit) cache.clear();
  // The strings are copied here, after a miss, and not on the frequent path where the lookup finds
  // its entry.
  TTextLayoutKey key{AText, AFont.Name, lookup.PixelSize, lookup.Flags, lookup.WrapWidth};
  return cache.emplace(std::move(key), std::move(layout)).first->second;
}

namespace {

TRect PlacedTextBox(const QtCanvas::TTextLayout& ALayout, const CanvasTextFormat& AFormat,
                    const TRect& ABounds) {
  // The box is as wide as the widest line and as high as its lines together: three lines of 16
  // pixels give 48. Justified and distributed texts use at least the full width of the bounds, so
  // a 40-pixel line in bounds of 100 gets a box of 100.
  int32_t width = 0;
  for (const QtCanvas::TTextLayout::TLine& line : ALayout.Lines) width = std::max(width, line.Width);
  if (AFormat.AlignX == CanvasTextAlignX::Justify || AFormat.AlignX == CanvasTextAlignX::Distribute)
    width = std::max(width, ABounds.Right - ABounds.Left);
  return canvas_text::PlaceText({width, ALayout.LineHeight * static_cast<int32_t>(ALayout.Lines.size())},
                                AFormat, ABounds);
}

}  // namespace

TRect QtCanvas::CalculateTextBounds(const String& AText, const CanvasFont& AFont,
                                    const CanvasTextFormat& AFormat, const TRect& ABounds) {
  // Uses the same layout and placement as DrawText, so the measured box is the one the text is
  // drawn in. The temporary pointer keeps the layout alive until the call returns.
  return PlacedTextBox(
      *LayoutText(AText, AFont, AFormat.WordWrap, ABounds.Right - ABounds.Left, AFormat.RightToLeft), AFormat,
      ABounds);
}

void QtCanvas::DrawText(const String& AText, const CanvasFont& AFont, const CanvasTextFormat& AFormat,
                        uint32_t AColor, const TRect& ABounds) {
  // Held for the whole method, because a later layout may empty the cache.
  const std::shared_ptr<const TTextLayout> kept =
      LayoutText(AText, AFont, AFormat.WordWrap, ABounds.Right - ABounds.Left, AFormat.RightToLeft);
  const TTextLayout& layout = *kept;
  const TRect box = PlacedTextBox(layout, AFormat, ABounds);
  QPainter& painter = FGraphics.Painter();
  // Font and pen are the text's own: every other drawing of this canvas sets what it uses, so no
  // save and restore (which would apply the clip again) is needed around them.
  painter.setFont(layout.Font);
  painter.setPen(ToQColor(AColor));
  int32_t y = box.Top;
  for (const TTextLayout::TLine& line : layout.Lines) {
    // Each line is placed again within its own strip of the box, which is how a short line gets
    // centred or moved right beside a longer one. Its height comes from y alone; an empty line
    // draws nothing but still moves y on.
    const TRect lineBounds{box.Left, y, box.Right, y + layout.LineHeight};
    const TRect placed = canvas_text::PlaceText({line.Width, layout.LineHeight}, AFormat, lineBounds);
    if (!line.Text.text().isEmpty()) painter.drawStaticText(QPointF(placed.Left, y), line.Text);
    y += layout.LineHeight;
  }
}

int32_t QtCanvas::TextLineHeight(const CanvasFont& AFont) {
  // The line of an empty text: measured once per font, as the cache keeps it.
  return LayoutText(String(), AFont, false, 0)->LineHeight;
}

int32_t QtCanvas::TextWidth(const String& AText, const CanvasFont& AFont) {
  // Measures the text as one line and outside the cache. Trailing spaces count here, while a
  // laid-out line does not count them.
  return static_cast<int32_t>(std::ceil(
      QFontMetricsF(MakeFont(AFont))
          .horizontalAdvance(QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size())))));
}

QFont QtCanvas::MakeFont(const String& AFontName, float ASizeInPoints) const {
  const String family = ResolveFontFamily(AFontName);
  QFont font(QString::fromUtf16(family.data(), static_cast<qsizetype>(family.size())));
  // The size is set in pixels, so Qt does not scale it again by a resolution of its own.
  font.setPixelSize(PixelSize(ASizeInPoints));
  return font;
}

int QtCanvas::PixelSize(float ASizeInPoints) const {
  // Points to the surface's units: the world units here are pixels of the device.
  const float pixels = ASizeInPoints > 0 ? ASizeInPoints * DpiY() / 72.0f : 1.0f;
  return std::max(1, static_cast<int>(pixels + 0.5f));
}

void QtCanvas::DrawString(const String& AText, const String& AFontName, float ASizeInPoints, uint32_t AColor,
                          const TRect& ABounds) {
  DrawStringInFont(AText, MakeFont(AFontName, ASizeInPoints), AColor, ABounds);
}

void QtCanvas::DrawStyledString(const String& AText, const CanvasFont& AFont, uint32_t AColor,
                                const TRect& ABounds) {
  DrawStringInFont(AText, MakeFont(AFont), AColor, ABounds);
}

TSize QtCanvas::MeasureStyledString(const String& AText, const CanvasFont& AFont) {
  return MeasureStringInFont(AText, MakeFont(AFont));
}

void QtCanvas::DrawStringInFont(const String& AText, const QFont& AFont, uint32_t AColor,
                                const TRect& ABounds) {
  QPainter& painter = FGraphics.Painter();
  painter.save();
  painter.setFont(AFont);
  painter.setPen(ToQColor(AColor));
  // Line breaks are drawn as spaces, and text that does not fit the bounds is cut off, as
  // Qt::TextDontClip is not given.
  painter.drawText(ToQRectF(ABounds), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size())));
  painter.restore();
}

void QtCanvas::DrawTextRun(const CanvasTextRun& ARun, uint32_t AColor, const TRect& ABounds) {
  // A run that was shaped beforehand is drawn from its glyphs, without shaping the text again. One
  // without a shape or without glyphs goes to the base class at the end.
  if (ARun.Shape != nullptr && ARun.Shape->GlyphCount() > 0) {
    QPainter& painter = FGraphics.Painter();
    const QColor color = ToQColor(AColor);
    const QPointF topLeft(ABounds.Left, ABounds.Top);
    // Glyphs take the pen's colour alone; the words of a row mostly share one, which the painter's
    // pen mostly has already: no pen is made and put back for each of them then.
    const QPen& current = painter.pen();
    // Style and brush are checked along with the colour, because a dashed or patterned pen of the
    // same colour is not the plain pen wanted here.
    if (current.style() == Qt::SolidLine && current.brush().style() == Qt::SolidPattern &&
        current.color() == color) {
      for (const QGlyphRun& run : GlyphRunsOf(*ARun.Shape)) painter.drawGlyphRun(topLeft, run);
      return;
    }
    // A copy, since current refers to the painter's own pen, which setPen is about to replace.
    const QPen pen = current;
    painter.setPen(color);
    for (const QGlyphRun& run : GlyphRunsOf(*ARun.Shape)) painter.drawGlyphRun(topLeft, run);
    painter.setPen(pen);
    return;
  }
  Canvas::DrawTextRun(ARun, AColor, ABounds);
}

TSize QtCanvas::MeasureString(const String& AText, const String& AFontName, float ASizeInPoints) {
  return MeasureStringInFont(AText, MakeFont(AFontName, ASizeInPoints));
}

TSize QtCanvas::MeasureStringInFont(const String& AText, const QFont& AFont) {
  const QFontMetricsF metrics(AFont);
  const QString text = QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
  // Both sizes are rounded up, so a box made from them is not smaller than the text.
  return {static_cast<int32_t>(std::ceil(metrics.horizontalAdvance(text))),
          static_cast<int32_t>(std::ceil(metrics.height()))};
}

namespace {

// A screen of a sheet shows the same pictures paint after paint (and a few images shared by many
// objects): each is decoded once per thread. The kept bytes tell equal data from a hash clash;
// the cache starts over when its decoded pixels pass the limit, so that it stays bounded.
constexpr qsizetype kDecodedImageCacheLimit = qsizetype{64} << 20;

// Failed pictures are kept as well, with a null image, so bad bytes are not decoded again at each
// paint.
struct TDecodedImage {
  QByteArray Data;
  QImage Image;  // null: the bytes do not decode
};

struct TDecodedImageCache {
  // A multimap, because different pictures may share a hash; the stored bytes decide between them.
  std::unordered_multimap<size_t, TDecodedImage> Items;
  // Counts the decoded pixels and the kept file bytes of the entries in Items, so it must change
  // together with them.
  qsizetype Bytes = 0;
};

// By value (the pixels are shared, not copied): the cache may start over while a caller draws.
QImage DecodedImage(const uint8_t* AData, size_t ASize) {
  thread_local TDecodedImageCache cache;
  // A view, so that a lookup does not copy the picture's bytes.
  const QByteArrayView bytes(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
  const size_t hash = qHash(bytes);
  auto [first, last] = cache.Items.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second.Data == bytes) return it->second.Image;
  // Pictures of sheets come as the files held them: the kinds the platform's reader knows are
  // decoded by theirs (a hint, so that nothing else is tried on the bytes); others draw nothing.
  const char* format = nullptr;
  switch (DetectPictureKind(AData, ASize)) {
    case PictureKind::Png:
      format = "PNG";
      break;
    case PictureKind::Jpeg:
      format = "JPEG";
      break;
    case PictureKind::Bmp:
      format = "BMP";
      break;
    case PictureKind::Gif:
      format = "GIF";
      break;
    default:
      break;
  }
  QImage image;
  // An unknown kind and a failed decoding end the same way, as a null image, which is stored below
  // like any other.
  if (format == nullptr || !image.loadFromData(bytes, format)) image = QImage();
  // Checked before the new entry is added, so a picture larger than the limit is still kept,
  // alone. For example, 4096 * 4096 pixels of 4 bytes are 64 MiB by themselves: the cache is
  // emptied, holds that picture, and is emptied again for the next new one.
  if (cache.Bytes + image.sizeInBytes() + bytes.size() > kDecodedImageCacheLimit) {
    cache.Items.clear();
    cache.Bytes = 0;
  }
  cache.Bytes += image.sizeInBytes() + bytes.size();
  // The entry takes its own copy of the bytes, because the caller's buffer need not outlive the
  // call.
  return cache.Items.emplace(hash, TDecodedImage{bytes.toByteArray(), std::move(image)})->second.Image;
}

}  // namespace

void QtCanvas::DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) {
  // The size is limited to what a signed 32-bit length can hold, before it is cast to Qt's types.
  if (APngData == nullptr || ASize == 0 || ASize > static_cast<size_t>(INT32_MAX)) return;
  const QImage image = DecodedImage(APngData, ASize);
  if (image.isNull()) return;
  // A PDF keeps a picture that came without loss (PNG, GIF, BMP) without loss; a photograph
  // stays a JPEG, which is smaller.
  QPainter& painter = FGraphics.Painter();
  // Just this one hint is changed and put back, which is cheaper than saving the whole painter
  // state.
  const bool wasLossless = painter.testRenderHint(QPainter::LosslessImageRendering);
  painter.setRenderHint(QPainter::LosslessImageRendering,
                        DetectPictureKind(APngData, ASize) != PictureKind::Jpeg);
  painter.drawImage(ToQRectF(ABounds), image);
  painter.setRenderHint(QPainter::LosslessImageRendering, wasLossless);
}

TRectF QtCanvas::RectangularClipBounds() const {
  const QRectF clip = FGraphics.ClipBounds();
  return {static_cast<float>(clip.left()), static_cast<float>(clip.top()), static_cast<float>(clip.right()),
          static_cast<float>(clip.bottom())};
}

void QtCanvas::SetClipBounds(const TRectF& ABounds) {
  FGraphics.SetClip(QRectF(QPointF(ABounds.Left, ABounds.Top), QPointF(ABounds.Right, ABounds.Bottom)));
}

void QtCanvas::ExcludeClipRect(const TRectF& ABounds) {
  FGraphics.ExcludeClip(QRectF(QPointF(ABounds.Left, ABounds.Top), QPointF(ABounds.Right, ABounds.Bottom)));
}

void QtCanvas::TransformToDevice(std::vector<TPointF>& APoints) const {
  // In Qt's order the left factor applies first: world to the painter's device units, then the
  // pixel ratio. A point that the first step maps to 15 becomes 30 with a ratio of 2. The points
  // are changed in place.
  const QTransform transform =
      FGraphics.WorldToDevice() * QTransform::fromScale(FDevicePixelRatio, FDevicePixelRatio);
  for (TPointF& point : APoints) {
    const QPointF mapped = transform.map(QPointF(point.X, point.Y));
    point = {static_cast<float>(mapped.x()), static_cast<float>(mapped.y())};
  }
}

void QtCanvas::TransformToWorld(std::vector<TPointF>& APoints) const {
  bool invertible = false;
  // The inverse of the same product as in TransformToDevice, so one call undoes the other apart
  // from rounding. Changing one formula means changing both.
  const QTransform transform =
      (FGraphics.WorldToDevice() * QTransform::fromScale(FDevicePixelRatio, FDevicePixelRatio))
          .inverted(&invertible);
  if (!invertible) return;  // a collapsed world has no way back: the points stay as they are
  for (TPointF& point : APoints) {
    const QPointF mapped = transform.map(QPointF(point.X, point.Y));
    point = {static_cast<float>(mapped.x()), static_cast<float>(mapped.y())};
  }
}

void QtCanvas::PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
  // Saved before the change, so that PopTransform restores exactly this state and no error builds
  // up from rotating back.
  FTransforms.push_back(FGraphics.Transform());
  QTransform rotation;
  // Qt applies the last call first: the centre moves to the origin, the points turn, and the
  // centre moves back. With centre (10, 10) and 90 degrees, (20, 10) goes to (10, 20), which is
  // clockwise as y points down.
  rotation.translate(ACenter.X, ACenter.Y);
  rotation.rotate(AAngleInDegrees);
  rotation.translate(-ACenter.X, -ACenter.Y);
  FGraphics.MultiplyTransform(rotation);
}

void QtCanvas::PushMirrorTransform(const TPointF& ACenter, bool AHorizontal, bool AVertical) {
  FTransforms.push_back(FGraphics.Transform());
  QTransform mirror;
  // The centre stays fixed, as in the rotation: mirrored horizontally about x = 50, a point at 60
  // lands at 40. Both flags together equal a half turn.
  mirror.translate(ACenter.X, ACenter.Y);
  mirror.scale(AHorizontal ? -1 : 1, AVertical ? -1 : 1);
  mirror.translate(-ACenter.X, -ACenter.Y);
  FGraphics.MultiplyTransform(mirror);
}

void QtCanvas::PopTransform() {
  // World, rotation and mirror transforms share one stack, so they must be popped in the reverse
  // order of their pushes. An unmatched pop throws and leaves the transform as it is.
  if (FTransforms.empty()) throw GraphicsException(GraphicsStatus::GenericError, u"No transform to pop");
  FGraphics.SetTransform(FTransforms.back());
  FTransforms.pop_back();
}

void QtCanvas::PushSmoothingMode(bool AHighQuality) {
  QPainter& painter = FGraphics.Painter();
  // The complete set of hints is saved, not just the two changed below.
  FSmoothing.push_back(painter.renderHints());
  painter.setRenderHint(QPainter::Antialiasing, AHighQuality);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, AHighQuality);
}

void QtCanvas::PopSmoothingMode() {
  if (FSmoothing.empty()) throw GraphicsException(GraphicsStatus::GenericError, u"No smoothing mode to pop");
  QPainter& painter = FGraphics.Painter();
  // setRenderHints with true only adds hints. The active ones are therefore switched off first;
  // otherwise a hint turned on since the push would survive.
  painter.setRenderHints(painter.renderHints(), false);
  painter.setRenderHints(FSmoothing.back(), true);
  FSmoothing.pop_back();
}

}  // namespace platform
