#pragma once

#include <QImage>
#include <QPageLayout>
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/QtCanvas.h"
#include "platform/printing/PrinterPage.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/ReportPdf.h"

class QPagedPaintDevice;

// The canvas of a printed or exported sheet: text goes out as glyph runs, so that a PDF keeps
// it as text (searchable, extractable). A run with measured glyphs draws them with their
// advances; a run without is shaped here, so no text is ever left off the paper.
class TdxReportPrintCanvas : public platform::QtCanvas {
 public:
  // AReportDpi: the report's units per inch, which font sizes in points are scaled by.
  TdxReportPrintCanvas(TdxGraphics& AGraphics, int32_t AReportDpi);
  void DrawTextRun(const platform::CanvasTextRun& ARun, uint32_t AColor, const TRect& ABounds) override;
  void DrawString(const String& AText, const String& AFontName, float ASizeInPoints, uint32_t AColor,
                  const TRect& ABounds) override;

 private:
  TdxGraphics& FPrintGraphics;  // not owned
  int32_t FReportDpi;
};

// A printer page's paper as the toolkit's page layout, drawn over the whole sheet (the margins
// are kept for the print dialog; the report places everything itself).
QPageLayout ToPageLayout(const TdxPrinterPage& APage);

// Draws every page of the report on a paged device (a PDF writer, a printer), each with its own
// paper setting; one printer page per report page, or the argument error. The report's units
// are AReportDpi to the inch. A device that cannot be painted on raises the input/output error.
void PrintReport(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                 QPagedPaintDevice& ADevice, int32_t AReportDpi);

// One report page drawn into a picture on white paper, at APixelsPerInch (a preview at 100 %
// is 96): the page's cell fills the picture. A page index out of range raises the out-of-range
// error; a resolution that is not positive, or a picture wider or taller than 32767 pixels, the
// argument error.
QImage ReportPageImage(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                       double APixelsPerInch);
// The size in pixels ReportPageImage gives that page (without drawing it).
TSize ReportPageImageSize(const TdxPrintingReport& AReport, int32_t AIndex, int32_t AReportDpi,
                          double APixelsPerInch);
