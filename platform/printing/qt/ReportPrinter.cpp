#include "platform/printing/qt/ReportPrinter.h"

#include <QBuffer>
#include <QFont>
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

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/qt/PdfDetails.h"
#include "platform/printing/qt/PreviewTexts.h"

namespace detail_report_printer {

QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

QColor ToColor(uint32_t AColor) {
  return QColor(static_cast<int>((AColor >> 16) & 0xFF), static_cast<int>((AColor >> 8) & 0xFF),
                static_cast<int>(AColor & 0xFF), static_cast<int>(AColor >> 24));
}

}  // namespace detail_report_printer

using detail_report_printer::ToColor;
using detail_report_printer::ToQString;

// The text cache

size_t TdxReportTextCache::TFontKeyHash::operator()(const TFontKey& AKey) const {
  size_t hash = std::hash<String>()(AKey.Name);
  hash = hash * 31 + static_cast<size_t>(AKey.PixelSize);
  return hash * 4 + (AKey.Bold ? 2 : 0) + (AKey.Italic ? 1 : 0);
}

size_t TdxReportTextCache::TTextKeyHash::operator()(const TTextKey& AKey) const {
  return TFontKeyHash()(AKey.Font) * 1000003 ^ std::hash<String>()(AKey.Text);
}

const TdxReportTextCache::TFont& TdxReportTextCache::Font(const TFontKey& AKey) {
  auto found = FFonts.find(AKey);
  if (found != FFonts.end()) return found->second;
  // The shaped texts hold their fonts by value, so dropping the fonts leaves them whole.
  if (FFonts.size() >= MaxFonts) FFonts.clear();
  TFont font;
  font.Font = QFont(ToQString(platform::ResolveFontFamily(AKey.Name)));
  font.Font.setPixelSize(std::max(1, AKey.PixelSize));
  font.Font.setBold(AKey.Bold);
  font.Font.setItalic(AKey.Italic);
  font.RawFont = QRawFont::fromFont(font.Font);
  return FFonts.emplace(AKey, std::move(font)).first->second;
}

const QList<QGlyphRun>& TdxReportTextCache::Shaped(const TFontKey& AKey, const String& AText) {
  TTextKey key{AKey, AText};
  auto found = FShaped.find(key);
  if (found != FShaped.end()) return found->second;
  if (FShaped.size() >= MaxShapedTexts) FShaped.clear();
  // One line, as wide as the text wants; a symbol font's codes as the characters they show.
  QTextLayout layout(ToQString(platform::MapSymbolFontText(AKey.Name, AText)), Font(AKey).Font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e9);
  layout.endLayout();
  return FShaped.emplace(std::move(key), layout.glyphRuns()).first->second;
}

// The print canvas

TdxReportPrintCanvas::TdxReportPrintCanvas(TdxGraphics& AGraphics, int32_t AReportDpi,
                                           TdxReportTextCache* ACache)
    : platform::QtCanvas(AGraphics),
      FPrintGraphics(AGraphics),
      FReportDpi(std::max(AReportDpi, 1)),
      FOwnCache(ACache == nullptr ? std::make_unique<TdxReportTextCache>() : nullptr),
      FCache(ACache == nullptr ? FOwnCache.get() : ACache) {}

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
  if (ARun.Text == nullptr || ARun.Text->empty()) return;
  // Points to report units: the world units of this canvas.
  const double pixels = ARun.SizeInPoints > 0 ? ARun.SizeInPoints * FReportDpi / 72.0 : 1.0;
  const TdxReportTextCache::TFontKey key{
      ARun.FontName, std::max(1, static_cast<int32_t>(std::lround(pixels))), ARun.Bold, ARun.Italic};
  QPainter& painter = FPrintGraphics.Painter();
  // Only the pen changes; the painter's state is otherwise left as it was.
  const QPen pen = painter.pen();
  painter.setPen(ToColor(AColor));
  const QPointF topLeft(ABounds.Left, ABounds.Top);
  if (ARun.Glyphs != nullptr && ARun.Advances != nullptr && ARun.GlyphCount > 0) {
    const QRawFont& raw = FCache->Font(key).RawFont;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(ARun.GlyphCount));
    positions.reserve(static_cast<qsizetype>(ARun.GlyphCount));
    double x = 0;
    for (size_t i = 0; i < ARun.GlyphCount; ++i) {
      indexes.push_back(ARun.Glyphs[i]);
      positions.push_back(QPointF(x, 0));
      x += ARun.Advances[i];
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(topLeft + QPointF(0, raw.ascent()), run);
  } else {
    for (const QGlyphRun& run : FCache->Shaped(key, *ARun.Text)) painter.drawGlyphRun(topLeft, run);
  }
  painter.setPen(pen);
}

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
  layout.setMode(QPageLayout::FullPageMode);
  const TRect& m = APage.Margins();
  // Margins the sheet cannot take are not kept; the report does not need them.
  layout.setMargins(QMarginsF(m.Left / 1000.0, m.Top / 1000.0, m.Right / 1000.0, m.Bottom / 1000.0));
  return layout;
}

void PrintReport(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                 QPagedPaintDevice& ADevice, int32_t AReportDpi) {
  if (APages.size() != AReport.Pages().size())
    throw platform::ArgumentException(u"A report page needs one printer page");
  if (AReportDpi <= 0) throw platform::ArgumentException(u"The report's resolution must be positive");
  // A printer may have been given a range of pages in its dialog (1-based, both ends included);
  // the toolkit leaves skipping the other pages to the program.
  size_t first = 0, last = APages.size();
  if (const auto* printer = dynamic_cast<const QPrinter*>(&ADevice);
      printer != nullptr && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    first = static_cast<size_t>(printer->fromPage()) - 1;
    if (printer->toPage() >= printer->fromPage())
      last = std::min(last, static_cast<size_t>(printer->toPage()));
  }
  if (first >= last) return;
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
      painter.resetTransform();
      painter.setClipping(false);
      painter.scale(ADevice.logicalDpiX() / static_cast<double>(AReportDpi),
                    ADevice.logicalDpiY() / static_cast<double>(AReportDpi));
      TdxGraphics graphics(painter);
      TdxReportPrintCanvas canvas(graphics, AReportDpi, &texts);
      AReport.DrawPage(static_cast<int32_t>(i), canvas, AReportDpi);
    }
  } catch (...) {
    painter.end();
    throw;
  }
  if (!painter.end()) throw platform::IOException(platform::GetResourceString(sdxPrinterDidNotFinish));
}

TSize ReportPageImageSize(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                          double APixelsPerInch) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(AReport.Pages().size()))
    throw platform::OutOfRangeException(u"Page index out of range");
  if (AReportDpi <= 0) throw platform::ArgumentException(u"The report's resolution must be positive");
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

QImage ReportPageImage(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                       double APixelsPerInch, TdxReportTextCache* ACache) {
  const TSize size = ReportPageImageSize(AReport, AIndex, AReportDpi, APixelsPerInch);
  QImage image(size.cx, size.cy, QImage::Format_RGBA8888);
  if (image.isNull())
    throw platform::IOException(platform::GetResourceString(sdxPreviewPagePictureOutOfMemory));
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

std::vector<uint8_t> ReportToPdf(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                                 int32_t AReportDpi, const String& ATitle) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(std::max(AReportDpi, 1));
    if (!ATitle.empty()) writer.setTitle(ToQString(ATitle));
    PrintReport(AReport, APages, writer, AReportDpi);
  }
  // Each sheet in the size it was asked for, in points, as it stands (landscape turned).
  std::vector<std::pair<double, double>> sizes;
  for (const TdxPrinterPage& page : APages) {
    const double unit = page.RealMeasurementUnits() == TdxPrinterPageUnits::Inches ? 72.0 : 72.0 / 25.4;
    double width = page.PageSize().cx / 1000.0 * unit, height = page.PageSize().cy / 1000.0 * unit;
    if (page.Landscape() != (width > height)) std::swap(width, height);
    sizes.emplace_back(width, height);
  }
  return FinishPdfDetails(std::vector<uint8_t>(bytes.begin(), bytes.end()), sizes);
}

void SaveReportAsPdf(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                     int32_t AReportDpi, const String& AFileName, const String& ATitle) {
  const std::vector<uint8_t> pdf = ReportToPdf(AReport, APages, AReportDpi, ATitle);
  platform::SafeFileWriter writer(AFileName);
  writer.Stream().WriteBuffer(pdf.data(), static_cast<int64_t>(pdf.size()));
  writer.Commit();
}
