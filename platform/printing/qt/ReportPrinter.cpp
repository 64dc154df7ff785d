/*
 * Draws the pages of a built report through Qt onto a printer, into a picture or into a PDF.
 * PrintReport and ReportPageImage scale a painter from report units to device units and let the
 * report draw on a canvas, which takes shaped text from a cache shared by the pages of one print
 * job. For a PDF the canvas may record text instead of painting it; it paints one mark per group
 * of recorded text, and ReportToPdf hands the written bytes, the records and the sheet sizes to
 * FinishPdfDetails at the end. Text that cannot be recorded is painted, with boxes where no font
 * has the character.
 */
#include "platform/printing/qt/ReportPrinter.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/qt/MissingGlyphFont.h"
#include "platform/printing/qt/PdfDetails.h"
#include "platform/printing/qt/PreviewTexts.h"

namespace detail_report_printer {

// The length is passed on, so a zero character inside the text does not cut it short.
QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

// The colour is 0xAARRGGBB: 0x80FF0000 gives red 255 at alpha 128. A colour written without its
// top byte has alpha 0 and shows nothing.
QColor ToColor(uint32_t AColor) {
  return QColor(static_cast<int>((AColor >> 16) & 0xFF), static_cast<int>((AColor >> 8) & 0xFF),
                static_cast<int>(AColor & 0xFF), static_cast<int>(AColor >> 24));
}

}  // namespace detail_report_printer

using detail_report_printer::ToColor;
using detail_report_printer::ToQString;

// The text cache

size_t TdxReportTextCache::TFontKeyHash::operator()(const TFontKey& AKey) const {
  // Multiplying by 4 leaves the two low bits free for the style: bold adds 2 and italic 1, so the
  // four styles of one face and size get different hashes.
  size_t hash = std::hash<String>()(AKey.Name);
  hash = hash * 31 + static_cast<size_t>(AKey.PixelSize);
  return hash * 4 + (AKey.Bold ? 2 : 0) + (AKey.Italic ? 1 : 0);
}

size_t TdxReportTextCache::TTextKeyHash::operator()(const TTextKey& AKey) const {
  // The multiplication binds tighter than the exclusive or: the font's hash is spread first, then
  // mixed with the text's.
  return TFontKeyHash()(AKey.Font) * 1000003 ^ std::hash<String>()(AKey.Text);
}

// Makes a font on first use and keeps it under the name and size asked for, not the family they
// resolve to. It returns a copy, because a later call may empty the whole table once it is full.
TdxReportTextCache::TFont TdxReportTextCache::Font(const TFontKey& AKey) {
  auto found = FFonts.find(AKey);
  if (found != FFonts.end()) return found->second;
  // The shaped texts hold their fonts by value, so dropping the fonts leaves them whole.
  if (FFonts.size() >= MaxFonts) FFonts.clear();
  TFont font;
  font.Font = QFont(ToQString(platform::ResolveFontFamily(AKey.Name)));
  // Only the font's size is clamped; the key keeps the size as given. Qt does not accept a pixel
  // size of 0 or less.
  font.Font.setPixelSize(std::clamp(AKey.PixelSize, 1, MaxPixelSize));
  font.Font.setBold(AKey.Bold);
  font.Font.setItalic(AKey.Italic);
  // Taken after size and style are set, since the raw font is a fixed picture of the font at this
  // moment.
  font.RawFont = QRawFont::fromFont(font.Font);
  return FFonts.emplace(AKey, std::move(font)).first->second;
}

// Lays a text out once per font and text and returns the glyph runs by value, so a caller can go
// on using its list while further calls fill or empty the table.
QList<QGlyphRun> TdxReportTextCache::Shaped(const TFontKey& AKey, const String& AText) {
  TTextKey key{AKey, AText};
  auto found = FShaped.find(key);
  if (found != FShaped.end()) return found->second;
  // A full table is dropped as a whole, not entry by entry; texts still in use are simply shaped
  // again.
  if (FShaped.size() >= MaxShapedTexts) FShaped.clear();
  // One line, as wide as the text wants; a symbol font's codes as the characters they show.
  QTextLayout layout(ToQString(platform::MapSymbolFontText(AKey.Name, AText)), Font(AKey).Font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // The huge width keeps the layout from wrapping; with a single line created, wrapped text would
  // be lost.
  if (line.isValid()) line.setLineWidth(1e9);
  layout.endLayout();
  return FShaped.emplace(std::move(key), layout.glyphRuns()).first->second;
}

// A character is missing when its shaping yields runs and each glyph in them is 0. Control
// characters below 0x20 and characters that yield no runs do not count. It goes through Shaped, so
// asking again about a character is normally a table lookup.
bool TdxReportTextCache::IsMissing(const TFontKey& AKey, char32_t ACharacter) {
  if (ACharacter < 0x20) return false;
  String text;
  if (ACharacter > 0xFFFF) {
    // Splits a character beyond 0xFFFF into its surrogate pair: for U+1F600 the rest is 0xF600,
    // whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    text += static_cast<Char>(0xD800 + ((ACharacter - 0x10000) >> 10));
    text += static_cast<Char>(0xDC00 + ((ACharacter - 0x10000) & 0x3FF));
  } else {
    text += static_cast<Char>(ACharacter);
  }
  const QList<QGlyphRun> runs = Shaped(AKey, text);
  for (const QGlyphRun& run : runs)
    for (quint32 glyph : run.glyphIndexes())
      if (glyph != 0) return false;
  return !runs.isEmpty();
}

// Returns a font holding a box glyph for the given characters, or an invalid font if it could not
// be made; callers have to check isValid(). Failures are kept in the table too, so they are not
// tried again with each text.
QRawFont TdxReportTextCache::MissingGlyphFont(const std::u32string& ACharacters, int32_t APixelSize) {
  // The size is appended to the characters as one more code beyond 0x10FFFF, the last Unicode
  // value, so size 16 becomes 0x110010 and cannot be mistaken for part of the text.
  std::u32string key = ACharacters;
  key += static_cast<char32_t>(0x110000 + std::max(1, APixelSize));  // no character has this code
  auto found = FMissingGlyphFonts.find(key);
  if (found != FMissingGlyphFonts.end()) return found->second.RawFont;
  if (FMissingGlyphFonts.size() >= MaxFonts) {
    // Registrations belong to the application, not to this object, so dropping the table entry
    // alone would leave the font in Qt's database.
    for (auto& [characters, font] : FMissingGlyphFonts) QFontDatabase::removeApplicationFont(font.Id);
    FMissingGlyphFonts.clear();
  }
  // Registered with the font database, so that the PDF writer embeds the font as text rather
  // than drawing its glyphs as shapes (a font known by no file name is not embedded).
  static int counter = 0;
  // The running number gives each font a family name of its own, so that the lookup by name below
  // cannot hit an earlier box font.
  const std::string family = "MissingGlyphBox" + std::to_string(++counter);
  TMissingGlyphFont font;
  font.Id = QFontDatabase::addApplicationFontFromData(
      missing_glyph_font::BuildFont(std::vector<char32_t>(ACharacters.begin(), ACharacters.end()), family));
  if (font.Id >= 0) {
    QFont face(QString::fromStdString(family));
    face.setPixelSize(std::clamp(APixelSize, 1, MaxPixelSize));
    // Without merging, Qt does not bring in glyphs from other fonts for this face.
    face.setStyleStrategy(QFont::NoFontMerging);
    font.RawFont = QRawFont::fromFont(face);
    // Qt answers an unknown family with a substitute. Its glyph numbers would stand for other
    // shapes, so such a font is replaced by an invalid one.
    if (font.RawFont.familyName() != QString::fromStdString(family)) font.RawFont = QRawFont();
  }
  return FMissingGlyphFonts.emplace(key, std::move(font)).first->second.RawFont;
}

// Takes the box fonts out of the application's font database, where they would otherwise stay
// until the program ends.
TdxReportTextCache::~TdxReportTextCache() {
  for (auto& [characters, font] : FMissingGlyphFonts)
    if (font.Id >= 0) QFontDatabase::removeApplicationFont(font.Id);
}

namespace {

// The code points of a text, surrogate pairs joined.
std::u32string CodePoints(const String& AText) {
  // The pair 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its
  // partner is kept as a code of its own, so nothing is dropped.
  std::u32string result;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char32_t c = AText[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 &&
        AText[i + 1] <= 0xDFFF) {
      result += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (AText[i + 1] - 0xDC00));
      ++i;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

// The print canvas

TdxReportPrintCanvas::TdxReportPrintCanvas(TdxGraphics& AGraphics, int32_t AReportDpi,
                                           TdxReportTextCache* ACache, TPdfDirectText* ADirectText,
                                           size_t APage)
    : platform::QtCanvas(AGraphics),
      FPrintGraphics(AGraphics),
      FReportDpi(std::max(AReportDpi, 1)),
      FOwnCache(ACache == nullptr ? std::make_unique<TdxReportTextCache>() : nullptr),
      FCache(ACache == nullptr ? FOwnCache.get() : ACache),
      FDirectText(ADirectText != nullptr && ADirectText->MarkFont().isValid() ? ADirectText : nullptr),
      FPage(APage) {}

// Recorded text belongs to the mark that opened its group. Anything painted in between closes the
// group, so that later text gets a new mark after this drawing and keeps its place in the drawing
// order. The other overrides below close it for the same reason; a new drawing override has to do
// so as well.
void TdxReportPrintCanvas::FillRectangle(uint32_t AColor, const TRect& ABounds) {
  FGroupOpen = false;
  QtCanvas::FillRectangle(AColor, ABounds);
}

void TdxReportPrintCanvas::FillHatchedRectangle(uint32_t AForeColor, uint32_t ABackColor,
                                                const TRect& ABounds) {
  FGroupOpen = false;
  QtCanvas::FillHatchedRectangle(AForeColor, ABackColor, ABounds);
}

void TdxReportPrintCanvas::FillEllipse(uint32_t AColor, const TRect& ABounds) {
  FGroupOpen = false;
  QtCanvas::FillEllipse(AColor, ABounds);
}

void TdxReportPrintCanvas::DrawRectangle(uint32_t AColor, float AWidth, const TRect& ABounds) {
  FGroupOpen = false;
  QtCanvas::DrawRectangle(AColor, AWidth, ABounds);
}

void TdxReportPrintCanvas::DrawEllipse(uint32_t AColor, float AWidth, const TRect& ABounds) {
  FGroupOpen = false;
  QtCanvas::DrawEllipse(AColor, AWidth, ABounds);
}

void TdxReportPrintCanvas::DrawLine(uint32_t AColor, float AWidth, const TPoint& AFrom, const TPoint& ATo) {
  FGroupOpen = false;
  QtCanvas::DrawLine(AColor, AWidth, AFrom, ATo);
}

void TdxReportPrintCanvas::FillPolygon(uint32_t AColor, const std::vector<TPointF>& APoints) {
  FGroupOpen = false;
  QtCanvas::FillPolygon(AColor, APoints);
}

void TdxReportPrintCanvas::DrawLines(uint32_t AColor, float AWidth, const std::vector<TPointF>& APoints,
                                     const std::vector<float>& ADashPattern) {
  FGroupOpen = false;
  QtCanvas::DrawLines(AColor, AWidth, APoints, ADashPattern);
}

void TdxReportPrintCanvas::FillGradient(const TRect& ABounds, bool AEllipse,
                                        const std::vector<platform::CanvasGradientStop>& AStops) {
  FGroupOpen = false;
  QtCanvas::FillGradient(ABounds, AEllipse, AStops);
}

void TdxReportPrintCanvas::DrawStyledString(const String& AText, const platform::CanvasFont& AFont,
                                            uint32_t AColor, const TRect& ABounds) {
  FGroupOpen = false;
  QtCanvas::DrawStyledString(AText, AFont, AColor, ABounds);
}

void TdxReportPrintCanvas::DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) {
  FGroupOpen = false;
  QtCanvas::DrawImage(APngData, ASize, ABounds);
}

// A change of the clip closes the group too: its mark was painted under the old clip, and text
// that follows must be placed under the new one.
void TdxReportPrintCanvas::SetClipBounds(const TRectF& ABounds) {
  FGroupOpen = false;
  QtCanvas::SetClipBounds(ABounds);
}

void TdxReportPrintCanvas::ExcludeClipRect(const TRectF& ABounds) {
  FGroupOpen = false;
  QtCanvas::ExcludeClipRect(ABounds);
}

// A group has one transform, that of its mark, so the changes of transform below end it before the
// base class applies them.
void TdxReportPrintCanvas::PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
  FGroupOpen = false;
  QtCanvas::PushRotationTransform(ACenter, AAngleInDegrees);
}

void TdxReportPrintCanvas::PushMirrorTransform(const TPointF& ACenter, bool AHorizontal, bool AVertical) {
  FGroupOpen = false;
  QtCanvas::PushMirrorTransform(ACenter, AHorizontal, AVertical);
}

void TdxReportPrintCanvas::PopTransform() {
  FGroupOpen = false;
  QtCanvas::PopTransform();
}

void TdxReportPrintCanvas::PushWorldTransform(float AScale, const TPointF& AOffset) {
  FGroupOpen = false;
  QtCanvas::PushWorldTransform(AScale, AOffset);
}

void TdxReportPrintCanvas::PushClip() {
  FGroupOpen = false;
  QtCanvas::PushClip();
}

void TdxReportPrintCanvas::PopClip() {
  FGroupOpen = false;
  QtCanvas::PopClip();
}

void TdxReportPrintCanvas::IntersectClipRect(const TRectF& ABounds) {
  FGroupOpen = false;
  QtCanvas::IntersectClipRect(ABounds);
}

void TdxReportPrintCanvas::FillPatternRectangle(const TRect& ABounds, const uint8_t* ABits, int32_t AWidth,
                                                int32_t AHeight, uint32_t AOnColor, uint32_t AOffColor,
                                                const TPoint& AOrigin) {
  FGroupOpen = false;
  QtCanvas::FillPatternRectangle(ABounds, ABits, AWidth, AHeight, AOnColor, AOffColor, AOrigin);
}

void TdxReportPrintCanvas::DrawText(const String& AText, const platform::CanvasFont& AFont,
                                    const platform::CanvasTextFormat& AFormat, uint32_t AColor,
                                    const TRect& ABounds) {
  FGroupOpen = false;
  QtCanvas::DrawText(AText, AFont, AFormat, AColor, ABounds);
}

// Tries to record the runs instead of painting them. True means the text is dealt with and the
// caller must not paint it; false means nothing was recorded and the caller has to paint all of
// it. Only opaque text under a plain move or positive scale qualifies.
bool TdxReportPrintCanvas::RecordRuns(const TdxReportTextCache::TFontKey& AKey, const QList<QGlyphRun>& ARuns,
                                      const QPointF& AOrigin, uint32_t AColor, const String& AText) {
  if (FDirectText == nullptr || (AColor >> 24) != 0xFF || ARuns.isEmpty()) return false;
  QPainter& painter = FPrintGraphics.Painter();
  // The record's places are the painter's logical units, which the mark's state maps to the page
  // (the writer puts the world transform in it: moved and scaled here, not turned); a mark that
  // the painter would leave out (nothing opaque drawn) could not be found.
  const QTransform& world = painter.worldTransform();
  if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0 || painter.opacity() != 1.0)
    return false;
  // All runs are checked before the first is recorded, so a run that is refused halfway cannot
  // leave a text partly recorded and then painted again in full.
  std::vector<int32_t> faces;
  for (const QGlyphRun& run : ARuns) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    // A style the face lacks is made up by the painter (a stroked outline, a slant).
    if ((AKey.Bold && font.weight() < QFont::DemiBold) || (AKey.Italic && font.style() == QFont::StyleNormal))
      return false;
    const int32_t face = FDirectText->FaceIndex(font);
    if (!FDirectText->Accepts(face, glyphs) ||
        std::find(glyphs.begin(), glyphs.end(), quint32{0}) != glyphs.end())
      return false;
    // One face index per run, in the order of ARuns; the recording loop at the end relies on that.
    faces.push_back(face);
  }
  // Text the clip hides altogether the painter leaves out; so does the record.
  if (painter.hasClipping() && painter.clipBoundingRect().isEmpty()) return true;
  // This also catches transforms set directly on the painter, such as the scaling of very large
  // text, which do not pass through the overrides that close the group.
  if (FGroupOpen && world != FGroupTransform) FGroupOpen = false;
  if (!FGroupOpen) {
    FDirectText->BeginGroup(FPage);
    QGlyphRun mark;
    mark.setRawFont(FDirectText->MarkFont());
    mark.setGlyphIndexes({1});
    mark.setPositions({QPointF(0, 0)});
    const QPen pen = painter.pen();
    // The mark is painted in opaque black whatever the text's colour, which travels with each run
    // instead. The painter's own pen is put back afterwards.
    painter.setPen(Qt::black);
    // The mark stands where the first glyph of the first run would, and later runs join the group
    // without a mark of their own.
    painter.drawGlyphRun(AOrigin + ARuns.front().positions().value(0), mark);
    painter.setPen(pen);
    FGroupOpen = true;
    FGroupTransform = world;
  }
  // The last argument is true only when a single run shows the whole text; with several runs,
  // AText covers more than any one of them.
  for (qsizetype i = 0; i < ARuns.size(); ++i)
    FDirectText->AddRun(faces[static_cast<size_t>(i)], ARuns[i].rawFont().pixelSize(), AColor,
                        ARuns[i].glyphIndexes(), ARuns[i].positions(), AOrigin, AText, ARuns.size() == 1);
  return true;
}

// Wraps the plain arguments into a text run, so both calls share one path. The run only points to
// AText, which is enough as it is used up within this call.
void TdxReportPrintCanvas::DrawString(const String& AText, const String& AFontName, float ASizeInPoints,
                                      uint32_t AColor, const TRect& ABounds) {
  platform::CanvasTextRun run;
  run.Text = &AText;
  run.FontName = AFontName;
  run.SizeInPoints = ASizeInPoints;
  DrawTextRun(run, AColor, ABounds);
}

void TdxReportPrintCanvas::DrawTextRun(const platform::CanvasTextRun& ARun, uint32_t AColor,
                                       const TRect& ABounds) {
  // From here on the text is there and not empty, and the helpers dereference it without asking
  // again.
  if (ARun.Text == nullptr || ARun.Text->empty()) return;
  // Points to report units: the world units of this canvas.
  const double pixels = ARun.SizeInPoints > 0 ? ARun.SizeInPoints * FReportDpi / 72.0 : 1.0;
  const QPointF topLeft(ABounds.Left, ABounds.Top);
  // 12 points at 96 units per inch make 16 pixels; 10 points make 13.33, which rounds to 13. A
  // size that is zero, negative or not a number was already turned into 1 pixel. An infinite size
  // takes the scaled path below, with a scale of 1.
  if (!(pixels > TdxReportTextCache::MaxPixelSize)) {
    const TdxReportTextCache::TFontKey key{
        ARun.FontName, std::max(1, static_cast<int32_t>(std::lround(pixels))), ARun.Bold, ARun.Italic};
    DrawTextRunAt(ARun, key, 1.0, AColor, topLeft);
    return;
  }
  // Larger text is set at the largest size the cache makes and drawn scaled up from its top left.
  const double scale = std::isfinite(pixels) ? pixels / TdxReportTextCache::MaxPixelSize : 1.0;
  const TdxReportTextCache::TFontKey key{ARun.FontName, TdxReportTextCache::MaxPixelSize, ARun.Bold,
                                         ARun.Italic};
  QPainter& painter = FPrintGraphics.Painter();
  // The scale must not outlast this text, so the state is restored on the normal way out and on an
  // exception alike.
  painter.save();
  painter.translate(topLeft);
  painter.scale(scale, scale);
  try {
    DrawTextRunAt(ARun, key, scale, AColor, QPointF());
  } catch (...) {
    painter.restore();
    throw;
  }
  painter.restore();
}

// Draws a run either from the glyphs and advances it brings or, if any of these is absent, from
// the cached shaping of its text. Each way offers the runs to RecordRuns first and paints only if
// that declines. ATopLeft is in the painter's units, already scaled by AScale.
void TdxReportPrintCanvas::DrawTextRunAt(const platform::CanvasTextRun& ARun,
                                         const TdxReportTextCache::TFontKey& AKey, double AScale,
                                         uint32_t AColor, const QPointF& ATopLeft) {
  QPainter& painter = FPrintGraphics.Painter();
  if (ARun.Glyphs != nullptr && ARun.Advances != nullptr && ARun.GlyphCount > 0) {
    // The given glyph numbers only make sense in the face that this key resolves to.
    const QRawFont raw = FCache->Font(AKey).RawFont;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(ARun.GlyphCount));
    positions.reserve(static_cast<qsizetype>(ARun.GlyphCount));
    // The advances are the report's units; the painter's are AScale of them.
    double x = 0;
    for (size_t i = 0; i < ARun.GlyphCount; ++i) {
      indexes.push_back(ARun.Glyphs[i]);
      // The painter multiplies by AScale again: with a scale of 2, an advance of 30 places the
      // next glyph at 15, which appears at 30.
      positions.push_back(QPointF(x / AScale, 0));
      x += ARun.Advances[i];
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    // These positions lie on the baseline, so the ascent is added to get there from the top. The
    // shaped runs in the other branch already contain it, since a layout measures from its top,
    // and are drawn at ATopLeft itself.
    const QPointF baseline = ATopLeft + QPointF(0, raw.ascent());
    if (RecordRuns(AKey, {run}, baseline, AColor, *ARun.Text)) return;
    // The text is now painted, so it counts as other drawing and ends the group.
    FGroupOpen = false;
    // Only the pen changes; the painter's state is otherwise left as it was.
    const QPen pen = painter.pen();
    painter.setPen(ToColor(AColor));
    painter.drawGlyphRun(baseline, run);
    painter.setPen(pen);
  } else {
    const QList<QGlyphRun> runs = FCache->Shaped(AKey, *ARun.Text);
    // The characters the glyphs show: a symbol font's codes were shaped as those.
    const bool symbol = FDirectText != nullptr && platform::IsSymbolFontFamily(AKey.Name);
    if (RecordRuns(AKey, runs, ATopLeft, AColor,
                   symbol ? platform::MapSymbolFontText(AKey.Name, *ARun.Text) : *ARun.Text))
      return;
    FGroupOpen = false;
    const QPen pen = painter.pen();
    painter.setPen(ToColor(AColor));
    for (const QGlyphRun& run : runs) painter.drawGlyphRun(ATopLeft, run);
    // Drawn before the pen is put back, so the boxes have the text's colour. The text goes in
    // unmapped, because IsMissing maps a symbol font's codes itself while shaping each character.
    DrawMissingGlyphs(AKey, *ARun.Text, runs, ATopLeft);
    painter.setPen(pen);
  }
}

// Draws a box wherever the shaping left glyph 0. The empty places, from left to right, are paired
// with the missing characters in the order of the text; each place gives position and width, each
// character the box glyph that stands for it.
void TdxReportPrintCanvas::DrawMissingGlyphs(const TdxReportTextCache::TFontKey& AKey, const String& AText,
                                             const QList<QGlyphRun>& ARuns, const QPointF& ATopLeft) {
  // Where the shaping found no font for a character it left the empty glyph 0.
  struct TPlace {
    QPointF Baseline;
    qreal Advance;
  };
  std::vector<TPlace> places;
  for (const QGlyphRun& run : ARuns) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      if (glyphs[i] != 0) continue;
      // The width of a place is the distance to the next glyph of the run. For the last glyph, or
      // if the next one does not lie to the right, the font's own advance for glyph 0 is used.
      const qreal next = i + 1 < positions.size() ? positions[i + 1].x() : -1;
      const qreal advance = next > positions[i].x()
                                ? next - positions[i].x()
                                : run.rawFont().advancesForGlyphIndexes(QList<quint32>{0}).value(0).x();
      places.push_back({ATopLeft + positions[i], advance});
    }
  }
  if (places.empty()) return;
  // The runs need not come in order of position, as they are split by font. Places with the same x
  // keep their order.
  std::stable_sort(places.begin(), places.end(),
                   [](const TPlace& A, const TPlace& B) { return A.Baseline.x() < B.Baseline.x(); });
  std::u32string missing;
  for (char32_t c : CodePoints(AText))
    if (FCache->IsMissing(AKey, c)) missing += c;
  // Shaping may give more or fewer empty glyphs than there are missing characters; only as many
  // boxes are drawn as both lists can fill.
  const size_t count = std::min(places.size(), missing.size());
  if (count == 0) return;
  // The boxes in a font of their own that maps each to its character, so that the text keeps it.
  const QRawFont font = FCache->MissingGlyphFont(missing, AKey.PixelSize);
  const std::vector<char32_t> mapped =
      missing_glyph_font::MappedCharacters(std::vector<char32_t>(missing.begin(), missing.end()));
  QPainter& painter = FPrintGraphics.Painter();
  for (size_t i = 0; i < count; ++i) {
    const auto at = std::find(mapped.begin(), mapped.end(), missing[i]);
    // The place's width over the box's natural width at this size: a place 12 wide for a box of 10
    // gives 1.2.
    const qreal scale = places[i].Advance / (AKey.PixelSize * missing_glyph_font::Advance /
                                             static_cast<qreal>(missing_glyph_font::UnitsPerEm));
    if (at == mapped.end() || !font.isValid()) {
      // A character the box font cannot name: the box alone.
      const qreal em = AKey.PixelSize;
      // The box is measured in parts of the em: it starts 0.05 in, is 0.5 wide and stands 0.7 high
      // on the baseline. Only the horizontal measures follow the scale.
      painter.drawRect(QRectF(places[i].Baseline.x() + em * 0.05 * scale, places[i].Baseline.y() - em * 0.7,
                              em * 0.5 * scale, em * 0.7));
      continue;
    }
    QGlyphRun box;
    box.setRawFont(font);
    // Glyph 0 of a font is its own missing glyph, so the first mapped character has glyph 1.
    box.setGlyphIndexes({static_cast<quint32>(at - mapped.begin() + 1)});
    box.setPositions({QPointF(0, 0)});
    painter.save();
    painter.translate(places[i].Baseline);
    // Moving to the baseline first keeps the box's start fixed while it is stretched. Differences
    // up to 1 % are left alone, and a width of zero or less leaves the box at its natural size.
    if (scale > 0 && std::abs(scale - 1) > 0.01) painter.scale(scale, 1);
    painter.drawGlyphRun(QPointF(0, 0), box);
    painter.restore();
  }
}

// Turns a page setting into Qt's layout. Sizes and margins are thousandths of the page's unit:
// 210000 is 210 mm, and 8500 in inches is 8.5. A side below 1 is taken as 1, so the size is not
// empty.
QPageLayout ToPageLayout(const TdxPrinterPage& APage) {
  const QPageSize::Unit unit =
      APage.RealMeasurementUnits() == TdxPrinterPageUnits::Inches ? QPageSize::Inch : QPageSize::Millimeter;
  const QPageLayout::Unit layoutUnit = APage.RealMeasurementUnits() == TdxPrinterPageUnits::Inches
                                           ? QPageLayout::Inch
                                           : QPageLayout::Millimeter;
  const TSize& size = APage.PageSize();
  // A sheet within the toolkit's tolerance of a standard size is that size (A4, Letter).
  const QPageSize pageSize(QSizeF(std::max(size.cx, 1) / 1000.0, std::max(size.cy, 1) / 1000.0), unit);
  QPageLayout layout(pageSize, APage.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(), layoutUnit);
  // In full page mode the painter's origin is the corner of the sheet, so margins do not shift or
  // shrink what the report draws.
  layout.setMode(QPageLayout::FullPageMode);
  const TRect& m = APage.Margins();
  // Margins the sheet cannot take are not kept; the report does not need them.
  layout.setMargins(QMarginsF(m.Left / 1000.0, m.Top / 1000.0, m.Right / 1000.0, m.Bottom / 1000.0));
  return layout;
}

// Draws the report's pages on a paged device, one printer page per report page in the same order.
// Wrong arguments, a device that will not start, a refused page and a failed finish are all thrown
// as exceptions.
void PrintReport(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                 QPagedPaintDevice& ADevice, int32_t AReportDpi, TPdfDirectText* ADirectText) {
  if (APages.size() != AReport.Pages().size())
    throw platform::ArgumentException(u"A report page needs one printer page");
  if (AReportDpi <= 0) throw platform::ArgumentException(u"The report's resolution must be positive");
  // A printer may have been given a range of pages in its dialog (1-based, both ends included);
  // the toolkit leaves skipping the other pages to the program.
  size_t first = 0, last = APages.size();
  if (const auto* printer = dynamic_cast<const QPrinter*>(&ADevice);
      printer != nullptr && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    // From 3 to 5 gives first = 2 and last = 5, so indexes 2, 3 and 4 are printed. An end before
    // the start is ignored and printing runs to the last page.
    first = static_cast<size_t>(printer->fromPage()) - 1;
    if (printer->toPage() >= printer->fromPage())
      last = std::min(last, static_cast<size_t>(printer->toPage()));
  }
  // Covers an empty report and a range that starts after the last page; no print job is begun for
  // either.
  if (first >= last) return;
  // Set before begin(), which opens the first sheet. For the same reason the loop sets each later
  // layout before newPage().
  ADevice.setPageLayout(ToPageLayout(APages[first]));
  TdxReportTextCache texts;
  QPainter painter;
  if (!painter.begin(&ADevice))
    throw platform::IOException(platform::GetResourceString(sdxPrinterCannotStart));
  try {
    for (size_t i = first; i < last; ++i) {
      if (i > first) {
        ADevice.setPageLayout(ToPageLayout(APages[i]));
        if (!ADevice.newPage())
          throw platform::IOException(platform::GetResourceString(sdxPrinterRefusedPage));
      }
      // The painter stays the same across pages and scale() multiplies onto what is there, so
      // transform and clip start afresh for each page.
      painter.resetTransform();
      painter.setClipping(false);
      // At 1200 dots per inch and 96 report units, one unit becomes 12.5 dots. Each axis has its
      // own factor, as a printer's two resolutions can differ.
      painter.scale(ADevice.logicalDpiX() / static_cast<double>(AReportDpi),
                    ADevice.logicalDpiY() / static_cast<double>(AReportDpi));
      TdxGraphics graphics(painter);
      // A new canvas per page starts with no group open, so recorded text cannot join a mark on
      // the page before. The shaped texts are shared by all pages.
      TdxReportPrintCanvas canvas(graphics, AReportDpi, &texts, ADirectText, i);
      AReport.DrawPage(static_cast<int32_t>(i), canvas, AReportDpi);
    }
  } catch (...) {
    painter.end();
    throw;
  }
  // Some failures show only when the job is closed, so the result of end() counts as well.
  if (!painter.end()) throw platform::IOException(platform::GetResourceString(sdxPrinterDidNotFinish));
}

// Gives the picture's size without making it, and checks the arguments for ReportPageImage too.
// Sides are rounded up so that the edge is not cut off: 101 units at 96 per inch and 144 pixels
// per inch make 151.5, so 152 pixels.
TSize ReportPageImageSize(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                          double APixelsPerInch) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(AReport.Pages().size()))
    throw platform::OutOfRangeException(u"Page index out of range");
  if (AReportDpi <= 0) throw platform::ArgumentException(u"The report's resolution must be positive");
  // Written as a negation so that a value that is not a number is refused along with zero and
  // negatives.
  if (!(APixelsPerInch > 0)) throw platform::ArgumentException(u"The picture's resolution must be positive");
  const TRect& bounds = AReport.Pages()[static_cast<size_t>(AIndex)]->Bounds();
  const double scale = APixelsPerInch / AReportDpi;
  const double width = std::ceil(std::max(bounds.Width(), 1) * scale);
  const double height = std::ceil(std::max(bounds.Height(), 1) * scale);
  // The toolkit's pictures stop at 32767 pixels a side; a larger one would come back empty.
  if (width > 32767 || height > 32767)
    throw platform::ArgumentException(platform::GetResourceString(sdxPreviewPagePictureTooLarge));
  return TSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// Without a cache from the caller the canvas makes one for this page alone; passing one in saves
// shaping the same texts again when pages are drawn repeatedly. No record is given to the canvas,
// so all text is painted.
QImage ReportPageImage(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                       double APixelsPerInch, TdxReportTextCache* ACache) {
  const TSize size = ReportPageImageSize(AReport, AIndex, AReportDpi, APixelsPerInch);
  QImage image(size.cx, size.cy, QImage::Format_RGBA8888);
  // A size within the limits can still be too large for the memory at hand, which Qt reports as a
  // null image.
  if (image.isNull())
    throw platform::IOException(platform::GetResourceString(sdxPreviewPagePictureOutOfMemory));
  // A new QImage holds undefined pixels until it is filled.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(APixelsPerInch / AReportDpi, APixelsPerInch / AReportDpi);
  {
    // The canvas gives back the painter's state as it goes, before the painter ends.
    TdxGraphics graphics(painter);
    TdxReportPrintCanvas canvas(graphics, AReportDpi, ACache);
    AReport.DrawPage(AIndex, canvas, AReportDpi);
  }
  painter.end();
  return image;
}

// Builds the PDF in memory in two steps: the writer draws the pages while directText collects the
// recorded text, then FinishPdfDetails gets both. directText therefore lives outside the block
// that holds the writer.
std::vector<uint8_t> ReportToPdf(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                                 int32_t AReportDpi, const String& ATitle) {
  TPdfDirectText directText;
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // With the writer at the report's own resolution, a report unit is one device unit and
    // PrintReport's scale is 1. The lower bound only spares the writer a bad value; PrintReport
    // still refuses it.
    writer.setResolution(std::max(AReportDpi, 1));
    if (!ATitle.empty()) writer.setTitle(ToQString(ATitle));
    PrintReport(AReport, APages, writer, AReportDpi, &directText);
  }
  // Each sheet in the size it was asked for, in points, as it stands (landscape turned).
  std::vector<std::pair<double, double>> sizes;
  for (const TdxPrinterPage& page : APages) {
    // Points per unit: a sheet of 210 by 297 mm becomes about 595.28 by 841.89.
    const double unit = page.RealMeasurementUnits() == TdxPrinterPageUnits::Inches ? 72.0 : 72.0 / 25.4;
    double width = page.PageSize().cx / 1000.0 * unit, height = page.PageSize().cy / 1000.0 * unit;
    // Swaps the sides only if the sheet's shape disagrees with its orientation: 210 by 297 in
    // landscape is turned, while 297 by 210 in landscape stays.
    if (page.Landscape() != (width > height)) std::swap(width, height);
    sizes.emplace_back(width, height);
  }
  std::vector<uint8_t> raw(bytes.begin(), bytes.end());
  // Frees the first copy, so that a large document is not held twice during the finishing step.
  QByteArray().swap(bytes);
  return FinishPdfDetails(std::move(raw), sizes, &directText);
}

// The whole PDF is built before the file writer is created, so a report that fails to draw does
// not touch the file. Commit is reached only once all the bytes have been written without an
// exception.
void SaveReportAsPdf(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                     int32_t AReportDpi, const String& AFileName, const String& ATitle) {
  const std::vector<uint8_t> pdf = ReportToPdf(AReport, APages, AReportDpi, ATitle);
  platform::SafeFileWriter writer(AFileName);
  writer.Stream().WriteBuffer(pdf.data(), static_cast<int64_t>(pdf.size()));
  writer.Commit();
}
