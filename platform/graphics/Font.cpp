#include "platform/graphics/Font.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/graphics/FontQt.h"

namespace platform {

namespace {

QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

String FromQString(const QString& AText) {
  return String(reinterpret_cast<const char16_t*>(AText.utf16()), static_cast<size_t>(AText.size()));
}

// A paint device of the wanted resolution, so that points turn into pixels at that resolution.
// A big-endian field of a font table, or 0 past its end.
int32_t TableUInt16(const QByteArray& ATable, qsizetype AOffset) {
  if (AOffset < 0 || AOffset + 2 > ATable.size()) return 0;
  return (static_cast<uint8_t>(ATable[AOffset]) << 8) | static_cast<uint8_t>(ATable[AOffset + 1]);
}

int32_t TableInt16(const QByteArray& ATable, qsizetype AOffset) {
  const int32_t value = TableUInt16(ATable, AOffset);
  return value >= 0x8000 ? value - 0x10000 : value;
}

// The line height of FontMetrics in units of the em, from the font's 'hhea' and 'OS/2' tables;
// 0 where a table is missing or too short.
double LineHeightInEms(const QFont& AFont) {
  const QRawFont raw = QRawFont::fromFont(AFont);
  if (!raw.isValid() || raw.unitsPerEm() <= 0) return 0;
  const QByteArray hhea = raw.fontTable("hhea");
  const QByteArray os2 = raw.fontTable("OS/2");
  if (hhea.size() < 10 || os2.size() < 78) return 0;
  const int32_t headerLine = TableInt16(hhea, 4) - TableInt16(hhea, 6) + std::max(0, TableInt16(hhea, 8));
  const int32_t windowsHeight = TableUInt16(os2, 74) + TableUInt16(os2, 76);
  const int32_t line = std::max(headerLine, windowsHeight);
  return line > 0 ? line / raw.unitsPerEm() : 0;
}

QImage DeviceAt(double ADpi) {
  QImage device(1, 1, QImage::Format_ARGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(ADpi / 0.0254));
  device.setDotsPerMeterX(dotsPerMeter);
  device.setDotsPerMeterY(dotsPerMeter);
  return device;
}

}  // namespace

// The largest size in pixels a font is measured at. The text engine's ascent and descent stop
// at 16,384 pixels (larger ones come back negative) and past 65,535 it gives a font of empty
// boxes; larger text is measured at this size and its measures scaled up, which the outlines,
// measured without hinting, allow.
constexpr double kMaxMeasuredPixelSize = 8192;

struct Font::Impl {
  Impl(const String& AFamily, double APointSize, bool ABold, bool AItalic, double ADpi)
      : Family(AFamily),
        PointSize(APointSize),
        Dpi(ADpi),
        Symbol(IsSymbolFontFamily(AFamily)),
        Device(DeviceAt(ADpi)),
        QtFont(ToQString(ResolveFontFamily(AFamily))) {
    const double points = APointSize > 0 ? APointSize : 1;
    const double pixels = points * ADpi / 72.0;
    if (pixels > kMaxMeasuredPixelSize && std::isfinite(pixels)) Scale = pixels / kMaxMeasuredPixelSize;
    QtFont.setPointSizeF(points / Scale);
    QtFont.setBold(ABold);
    QtFont.setItalic(AItalic);
    // Layout wants the outlines' own widths at any size, not widths snapped to screen pixels.
    QtFont.setHintingPreference(QFont::PreferNoHinting);
    QtFont.setKerning(true);
    Measures = std::make_unique<QFontMetricsF>(QtFont, &Device);
    Metrics.Ascent = Measures->ascent() * Scale;
    Metrics.Descent = Measures->descent() * Scale;
    Metrics.Leading = Measures->leading() * Scale;
    Metrics.LineSpacing = Measures->lineSpacing() * Scale;
    // The em in pixels at the device's resolution, as the other measures are.
    const double ems = LineHeightInEms(QtFont);
    Metrics.LineHeight = ems > 0 ? ems * QtFont.pointSizeF() * Scale * ADpi / 72.0
                                 : Metrics.Ascent + Metrics.Descent + std::max(0.0, Metrics.Leading);
    Metrics.UnderlinePosition = Measures->underlinePos() * Scale;
    Metrics.LineWidth = Measures->lineWidth() * Scale;
    Metrics.StrikeoutPosition = Measures->strikeOutPos() * Scale;
    Metrics.AverageCharWidth = Measures->averageCharWidth() * Scale;
  }

  String Family;
  double PointSize;
  double Dpi;
  bool Symbol;  // the family's codes are measured and drawn as the characters they show
  QImage Device;
  QFont QtFont;
  std::unique_ptr<QFontMetricsF> Measures;
  FontMetrics Metrics;
  // The measures' factor: 1, or what a font larger than the engine measures is of QtFont.
  double Scale = 1;

  String Shown(const String& AText) const { return Symbol ? MapSymbolFontText(Family, AText) : AText; }
  // The text as the engine takes it; only a symbol font's text is mapped first (no copy otherwise).
  QString ShownQString(const String& AText) const {
    return ToQString(Symbol ? MapSymbolFontText(Family, AText) : AText);
  }
};

Font::Font(const String& AFamily, double APointSize, bool ABold, bool AItalic, double ADpi)
    : FImpl(std::make_unique<Impl>(AFamily, APointSize, ABold, AItalic, ADpi > 0 ? ADpi : 96)) {}

Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

const String& Font::Family() const { return FImpl->Family; }

String Font::ActualFamily() const { return FromQString(QFontInfo(FImpl->QtFont).family()); }

double Font::PointSize() const { return FImpl->PointSize; }

double Font::Dpi() const { return FImpl->Dpi; }

const FontMetrics& Font::Metrics() const { return FImpl->Metrics; }

double Font::TextWidth(const String& AText) const {
  if (AText.empty()) return 0;
  return FImpl->Measures->horizontalAdvance(FImpl->ShownQString(AText)) * FImpl->Scale;
}

namespace {

// Whether every character of the text lies left to right on one line, so that the cursor
// positions of the text laid out once are the advances of its prefixes: no right-to-left
// character or explicit direction, no line or paragraph break, no tab and no soft hyphen.
bool LiesLeftToRightOnOneLine(const QString& AText) {
  for (qsizetype i = 0; i < AText.size(); ++i) {
    char32_t ch = AText.at(i).unicode();
    if (AText.at(i).isHighSurrogate() && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate()) {
      ch = QChar::surrogateToUcs4(AText.at(i), AText.at(i + 1));
      ++i;
    }
    if (ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator || ch == QChar::SoftHyphen ||
        ch == 0x9C)
      return false;
    switch (QChar::direction(ch)) {
      case QChar::DirL:
      case QChar::DirEN:
      case QChar::DirES:
      case QChar::DirET:
      case QChar::DirCS:
      case QChar::DirNSM:
      case QChar::DirBN:
      case QChar::DirWS:
      case QChar::DirON:
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

std::vector<CharacterExtent> Font::CharacterExtents(const String& AText) const {
  std::vector<CharacterExtent> result(AText.size());
  const QString text = FImpl->ShownQString(AText);
  // The right edge of a character is the advance of the text up to and with it, which keeps the
  // kerning and shaping between the characters. Text that lies left to right is shaped once and
  // each edge read from the shaped line; other text is measured prefix by prefix, each prefix
  // shaped anew.
  std::unique_ptr<QTextLayout> layout;
  QTextLine line;
  if (LiesLeftToRightOnOneLine(text)) {
    layout = std::make_unique<QTextLayout>(text, FImpl->QtFont, &FImpl->Device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout->setTextOption(option);
    layout->beginLayout();
    line = layout->createLine();
    if (line.isValid()) line.setLineWidth(1e9);
    layout->endLayout();
  }
  double left = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const int end = static_cast<int>(i + length);
    const double right = line.isValid() ? line.cursorToX(end) : FImpl->Measures->horizontalAdvance(text, end);
    for (qsizetype k = i; k < i + length; ++k)
      result[static_cast<size_t>(k)] = CharacterExtent{left * FImpl->Scale, right * FImpl->Scale};
    left = right;
    i += length;
  }
  return result;
}

namespace {

class QtShapedText : public ShapedText {
 public:
  QtShapedText(QList<QGlyphRun> ARuns, double AWidth) : FRuns(std::move(ARuns)), FWidth(AWidth) {
    for (const QGlyphRun& run : FRuns) FGlyphCount += static_cast<size_t>(run.glyphIndexes().size());
  }
  double Width() const override { return FWidth; }
  size_t GlyphCount() const override { return FGlyphCount; }
  const QList<QGlyphRun>& Runs() const { return FRuns; }

 private:
  QList<QGlyphRun> FRuns;
  double FWidth;
  size_t FGlyphCount = 0;
};

}  // namespace

const QList<QGlyphRun>& GlyphRunsOf(const ShapedText& AText) {
  static const QList<QGlyphRun> none;
  const auto* shaped = dynamic_cast<const QtShapedText*>(&AText);
  return shaped ? shaped->Runs() : none;
}

std::shared_ptr<const ShapedText> Font::Shape(const String& AText) const {
  // The same face, size, hinting and kerning that TextWidth measures with.
  QTextLayout layout(FImpl->ShownQString(AText), FImpl->QtFont, &FImpl->Device);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e9);
  layout.endLayout();
  const double width = line.isValid() ? line.naturalTextWidth() * FImpl->Scale : 0;
  // The glyphs of a font measured scaled are of the smaller font: none are kept, and the text is
  // drawn by its characters at its own size.
  return std::make_shared<QtShapedText>(FImpl->Scale == 1 ? layout.glyphRuns() : QList<QGlyphRun>(), width);
}

bool Font::CanDrawCharacter(char32_t ACharacter) const {
  if (FImpl->Symbol && ACharacter <= 0xFFFF) {
    const String shown = FImpl->Shown(String(1, static_cast<Char>(ACharacter)));
    return FImpl->Measures->inFontUcs4(shown[0]);
  }
  return FImpl->Measures->inFontUcs4(ACharacter);
}

namespace {
QGuiApplication* OwnApplication = nullptr;  // the application object this library made, if any
}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  static int argc = 1;
  static char name[] = "office";
  static char* argv[] = {name, nullptr};
  OwnApplication = new QGuiApplication(argc, argv);
}

void ReleaseGuiApplication() {
  delete OwnApplication;
  OwnApplication = nullptr;
}

}  // namespace platform
