#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRawFont>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/QtCanvas.h"
#include "platform/printing/PrinterPage.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/PdfDirectText.h"
#include "platform/printing/qt/ReportPdf.h"

class QPagedPaintDevice;

// The fonts and shaped texts of the bricks of one report, kept across its pages: a document
// repeats a few fonts and many words, and shaping a word again for every brick costs more than
// drawing it. Bounded: past MaxShapedTexts entries the shaped texts start afresh, past MaxFonts
// fonts the fonts do (a document may name any number of fonts and sizes). Its fonts are at most
// MaxPixelSize pixels (a larger key is made at that size): the toolkit's font engines take up to
// 65535, and answer a larger size with a font of empty boxes that has no face, names or tables.
class TdxReportTextCache {
 public:
  static constexpr size_t MaxShapedTexts = 16384;
  static constexpr size_t MaxFonts = 512;
  static constexpr int32_t MaxPixelSize = 16384;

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

  // By value (the toolkit's fonts and runs are shared, not copied): the cache may start over
  // while a caller still draws with what it was given.
  TFont Font(const TFontKey& AKey);
  // The glyph runs of AText set on one line in the font, positioned from the line's top left.
  QList<QGlyphRun> Shaped(const TFontKey& AKey, const String& AText);
  // Whether no installed font has the character: set alone in the font, it gets no glyph.
  bool IsMissing(const TFontKey& AKey, char32_t ACharacter);
  // The box font of the characters (missing_glyph_font) at the pixel size.
  QRawFont MissingGlyphFont(const std::u32string& ACharacters, int32_t APixelSize);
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
// advances; a run without is shaped here, so no text is ever left off the paper. Text larger
// than the cache's fonts is set in the largest and drawn scaled up.
class TdxReportPrintCanvas : public platform::QtCanvas {
 public:
  // AReportDpi: the report's units per inch, which font sizes in points are scaled by. ACache:
  // not owned, shared by the canvases of one report's pages; none gives the canvas its own.
  // ADirectText (not owned): the PDF export's record, which takes the runs in the faces it can
  // embed as page APage's instead of the painter (TPdfDirectText); none draws all with the painter.
  TdxReportPrintCanvas(TdxGraphics& AGraphics, int32_t AReportDpi, TdxReportTextCache* ACache = nullptr,
                       TPdfDirectText* ADirectText = nullptr, size_t APage = 0);
  void DrawTextRun(const platform::CanvasTextRun& ARun, uint32_t AColor, const TRect& ABounds) override;
  void DrawString(const String& AText, const String& AFontName, float ASizeInPoints, uint32_t AColor,
                  const TRect& ABounds) override;

  // Everything else that paints or changes the painter's state ends the group of recorded runs:
  // the runs after it go in place of a mark of their own.
  void FillRectangle(uint32_t AColor, const TRect& ABounds) override;
  void FillHatchedRectangle(uint32_t AForeColor, uint32_t ABackColor, const TRect& ABounds) override;
  void FillEllipse(uint32_t AColor, const TRect& ABounds) override;
  void DrawRectangle(uint32_t AColor, float AWidth, const TRect& ABounds) override;
  void DrawEllipse(uint32_t AColor, float AWidth, const TRect& ABounds) override;
  void DrawLine(uint32_t AColor, float AWidth, const TPoint& AFrom, const TPoint& ATo) override;
  void FillPolygon(uint32_t AColor, const std::vector<TPointF>& APoints) override;
  void DrawLines(uint32_t AColor, float AWidth, const std::vector<TPointF>& APoints,
                 const std::vector<float>& ADashPattern) override;
  void FillGradient(const TRect& ABounds, bool AEllipse,
                    const std::vector<platform::CanvasGradientStop>& AStops) override;
  void DrawStyledString(const String& AText, const platform::CanvasFont& AFont, uint32_t AColor,
                        const TRect& ABounds) override;
  void DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) override;
  void SetClipBounds(const TRectF& ABounds) override;
  void ExcludeClipRect(const TRectF& ABounds) override;
  void PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) override;
  void PushMirrorTransform(const TPointF& ACenter, bool AHorizontal, bool AVertical) override;
  void PopTransform() override;
  void PushWorldTransform(float AScale, const TPointF& AOffset) override;
  void PushClip() override;
  void PopClip() override;
  void IntersectClipRect(const TRectF& ABounds) override;
  void FillPatternRectangle(const TRect& ABounds, const uint8_t* ABits, int32_t AWidth, int32_t AHeight,
                            uint32_t AOnColor, uint32_t AOffColor, const TPoint& AOrigin) override;
  void DrawText(const String& AText, const platform::CanvasFont& AFont,
                const platform::CanvasTextFormat& AFormat, uint32_t AColor, const TRect& ABounds) override;

 protected:
  void OnDirectPainting() const override { FGroupOpen = false; }

 private:
  // Boxes where the shaped runs of AText have characters that no font has.
  void DrawMissingGlyphs(const TdxReportTextCache::TFontKey& AKey, const String& AText,
                         const QList<QGlyphRun>& ARuns, const QPointF& ATopLeft);
  // The runs at AOrigin handed to the record; false, and nothing recorded, where one of them is
  // not in a face it embeds as the painter would draw it, or the colour is not opaque.
  // The run in the font of AKey with its top left at ATopLeft, the painter's units being AScale
  // of the report's.
  void DrawTextRunAt(const platform::CanvasTextRun& ARun, const TdxReportTextCache::TFontKey& AKey,
                     double AScale, uint32_t AColor, const QPointF& ATopLeft);
  bool RecordRuns(const TdxReportTextCache::TFontKey& AKey, const QList<QGlyphRun>& ARuns,
                  const QPointF& AOrigin, uint32_t AColor, const String& AText);

  TdxGraphics& FPrintGraphics;  // not owned
  int32_t FReportDpi;
  std::unique_ptr<TdxReportTextCache> FOwnCache;
  TdxReportTextCache* FCache;   // not owned, or FOwnCache
  TPdfDirectText* FDirectText;  // not owned
  size_t FPage;
  mutable bool FGroupOpen = false;  // whether the runs recorded last stand where the next would go
  QTransform FGroupTransform;       // the painter's as the group began
};

// A printer page's paper as the toolkit's page layout, drawn over the whole sheet (the margins
// are kept for the print dialog; the report places everything itself).
QPageLayout ToPageLayout(const TdxPrinterPage& APage);

// Draws every page of the report on a paged device (a PDF writer, a printer), each with its own
// paper setting; one printer page per report page, or the argument error. A printer given a range
// of pages prints only those (none when the range starts past the last page). The report's units
// are AReportDpi to the inch. A device that cannot be painted on raises the input/output error.
// ADirectText (not owned), for a PDF writer: the record that takes the text the finishing puts in
// (TPdfDirectText); none leaves all text to the device.
void PrintReport(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                 QPagedPaintDevice& ADevice, int32_t AReportDpi, TPdfDirectText* ADirectText = nullptr);

// One report page drawn into a picture on white paper, at APixelsPerInch (a preview at 100 %
// is 96): the page's cell fills the picture. A page index out of range raises the out-of-range
// error; a resolution that is not positive, or a picture wider or taller than 32767 pixels, the
// argument error. ACache (not owned) shares shaped text between the pictures of one report.
QImage ReportPageImage(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                       double APixelsPerInch, TdxReportTextCache* ACache = nullptr);
// The size in pixels ReportPageImage gives that page (without drawing it).
TSize ReportPageImageSize(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                          double APixelsPerInch);
