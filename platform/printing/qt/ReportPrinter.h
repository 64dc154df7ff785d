#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRawFont>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/QtCanvas.h"
#include "platform/printing/PrinterPage.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/ReportPdf.h"

class QPagedPaintDevice;

// The fonts and shaped texts of the bricks of one report, kept across its pages: a document
// repeats a few fonts and many words, and shaping a word again for every brick costs more than
// drawing it. Bounded: past MaxShapedTexts entries the shaped texts start afresh, past MaxFonts
// fonts the fonts do (a document may name any number of fonts and sizes).
class TdxReportTextCache {
 public:
  static constexpr size_t MaxShapedTexts = 16384;
  static constexpr size_t MaxFonts = 512;

  struct TFontKey {
    String Name;
    int32_t PixelSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TFontKey&) const = default;
  };
  // The font and its raw form, made once per key.
  struct TFont {
    QFont Font;
    QRawFont RawFont;
  };

  TdxReportTextCache() = default;
  TdxReportTextCache(const TdxReportTextCache&) = delete;
  TdxReportTextCache& operator=(const TdxReportTextCache&) = delete;
  ~TdxReportTextCache();

  const TFont& Font(const TFontKey& AKey);
  // The glyph runs of AText set on one line in the font, positioned from the line's top left.
  const QList<QGlyphRun>& Shaped(const TFontKey& AKey, const String& AText);
  // Whether no installed font has the character: set alone in the font, it gets no glyph.
  bool IsMissing(const TFontKey& AKey, char32_t ACharacter);
  // The box font of the characters (missing_glyph_font) at the pixel size.
  const QRawFont& MissingGlyphFont(const std::u32string& ACharacters, int32_t APixelSize);
  size_t ShapedCount() const { return FShaped.size(); }
  size_t FontCount() const { return FFonts.size(); }

 private:
  struct TFontKeyHash {
    size_t operator()(const TFontKey& AKey) const;
  };
  struct TTextKey {
    TFontKey Font;
    String Text;
    bool operator==(const TTextKey&) const = default;
  };
  struct TTextKeyHash {
    size_t operator()(const TTextKey& AKey) const;
  };

  std::unordered_map<TFontKey, TFont, TFontKeyHash> FFonts;
  std::unordered_map<TTextKey, QList<QGlyphRun>, TTextKeyHash> FShaped;
  struct TMissingGlyphFont {
    int Id = -1;  // of the font database's application font
    QRawFont RawFont;
  };
  std::unordered_map<std::u32string, TMissingGlyphFont> FMissingGlyphFonts;
};

// The canvas of a printed or exported sheet: text goes out as glyph runs, so that a PDF keeps
// it as text (searchable, extractable). A run with measured glyphs draws them with their
// advances; a run without is shaped here, so no text is ever left off the paper.
class TdxReportPrintCanvas : public platform::QtCanvas {
 public:
  // AReportDpi: the report's units per inch, which font sizes in points are scaled by. ACache:
  // not owned, shared by the canvases of one report's pages; none gives the canvas its own.
  TdxReportPrintCanvas(TdxGraphics& AGraphics, int32_t AReportDpi, TdxReportTextCache* ACache = nullptr);
  void DrawTextRun(const platform::CanvasTextRun& ARun, uint32_t AColor, const TRect& ABounds) override;
  void DrawString(const String& AText, const String& AFontName, float ASizeInPoints, uint32_t AColor,
                  const TRect& ABounds) override;

 private:
  // Boxes where the shaped runs of AText have characters that no font has.
  void DrawMissingGlyphs(const TdxReportTextCache::TFontKey& AKey, const String& AText,
                         const QList<QGlyphRun>& ARuns, const QPointF& ATopLeft);

  TdxGraphics& FPrintGraphics;  // not owned
  int32_t FReportDpi;
  std::unique_ptr<TdxReportTextCache> FOwnCache;
  TdxReportTextCache* FCache;  // not owned, or FOwnCache
};

// A printer page's paper as the toolkit's page layout, drawn over the whole sheet (the margins
// are kept for the print dialog; the report places everything itself).
QPageLayout ToPageLayout(const TdxPrinterPage& APage);

// Draws every page of the report on a paged device (a PDF writer, a printer), each with its own
// paper setting; one printer page per report page, or the argument error. A printer given a range
// of pages prints only those (none when the range starts past the last page). The report's units
// are AReportDpi to the inch. A device that cannot be painted on raises the input/output error.
void PrintReport(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                 QPagedPaintDevice& ADevice, int32_t AReportDpi);

// One report page drawn into a picture on white paper, at APixelsPerInch (a preview at 100 %
// is 96): the page's cell fills the picture. A page index out of range raises the out-of-range
// error; a resolution that is not positive, or a picture wider or taller than 32767 pixels, the
// argument error. ACache (not owned) shares shaped text between the pictures of one report.
QImage ReportPageImage(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                       double APixelsPerInch, TdxReportTextCache* ACache = nullptr);
// The size in pixels ReportPageImage gives that page (without drawing it).
TSize ReportPageImageSize(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                          double APixelsPerInch);
