/*
 * Sends a document to a printer, a PDF or preview pictures, in each case through a report built by
 * a TdxRichEditDocumentReportLink. Printing and PDF export pair the report with one printer page
 * per report page and pass both on with the document's resolution, while the preview renders
 * report pages into pixel buffers. TdxQtDocumentPrintingBackend offers these functions to the
 * program once RegisterQtDocumentPrinting has installed it. Unusable printers, zoom values and
 * page indexes end in exceptions.
 */
#include "richedit/view/qt/DocumentPrinting.h"

#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "platform/printing/qt/ReportPrinter.h"
#include "richedit/view/RichEditPrinter.h"
#include "richedit/view/qt/PrintingTexts.h"

namespace detail_document_printing {

// The report of the document with one printer page per report page.
struct TPrintedReport {
  // The report is reached through the link, so the link has to live as long as the pages are in
  // use.
  TdxRichEditDocumentReportLink Link;
  std::vector<TdxPrinterPage> Pages;
};

// Pages are appended in report order, so AResult must come in empty for entry i to describe report
// page i.
void BuildReport(TdxDocumentModel& ADocumentModel, TPrintedReport& AResult) {
  AResult.Link.Build(ADocumentModel);
  for (int32_t i = 0; i < static_cast<int32_t>(AResult.Link.PageInfos().size()); ++i)
    AResult.Pages.push_back(AResult.Link.PrinterPage(i));
}

}  // namespace detail_document_printing

using detail_document_printing::BuildReport;
using detail_document_printing::TPrintedReport;

void PrintDocument(TdxDocumentModel& ADocumentModel, QPagedPaintDevice& ADevice) {
  TPrintedReport report;
  BuildReport(ADocumentModel, report);
  PrintReport(*report.Link.Report(), report.Pages, ADevice, report.Link.DocumentDpi());
}

void PrintDocument(TdxDocumentModel& ADocumentModel, QPrinter& APrinter) {
  // The cast selects the overload above; without it the call would resolve to this function again
  // and never end.
  PrintDocument(ADocumentModel, static_cast<QPagedPaintDevice&>(APrinter));
}

std::vector<uint8_t> ExportDocumentToPdf(TdxDocumentModel& ADocumentModel) {
  TPrintedReport report;
  BuildReport(ADocumentModel, report);
  return ReportToPdf(*report.Link.Report(), report.Pages, report.Link.DocumentDpi());
}

// The report comes from a finished layout instead of a model, so BuildReport does not apply and
// its page loop is repeated here.
std::vector<uint8_t> ExportLayoutToPdf(TdxDocumentLayout& ALayout) {
  TPrintedReport report;
  report.Link.Build(ALayout);
  for (int32_t i = 0; i < static_cast<int32_t>(report.Link.PageInfos().size()); ++i)
    report.Pages.push_back(report.Link.PrinterPage(i));
  return ReportToPdf(*report.Link.Report(), report.Pages, report.Link.DocumentDpi());
}

void ExportDocumentToPdfFile(TdxDocumentModel& ADocumentModel, const String& AFileName) {
  // The whole file is made before the target is touched.
  const std::vector<uint8_t> pdf = ExportDocumentToPdf(ADocumentModel);
  platform::SafeFileWriter writer(AFileName);
  writer.Stream().WriteBuffer(pdf.data(), static_cast<int64_t>(pdf.size()));
  // Reached only when the write has not thrown, so a failed write is never committed.
  writer.Commit();
}

namespace detail_document_printing {

// Pictures past this many pixels together are refused: four bytes each, half a gigabyte.
constexpr int64_t kMaxPreviewPixels = int64_t{128} * 1024 * 1024;

// The length is passed explicitly, so the text needs no terminator and may contain null
// characters.
QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

}  // namespace detail_document_printing

// A negative ACount asks for all pages from AFirstPage on. With 10 pages, a first page of 8 and a
// count of 5, last is 10 and pages 8 and 9 are returned. A first page past the end gives an empty
// list, not an error.
std::vector<TdxPrintPreviewPage> DocumentPreviewPages(TdxDocumentModel& ADocumentModel, double AZoom,
                                                      int32_t AFirstPage, int32_t ACount) {
  using detail_document_printing::kMaxPreviewPixels;
  // Comes before the checks because their exceptions look up their messages among these texts.
  RegisterRichEditViewQtTexts();
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(AZoom >= 0.1 && AZoom <= 5))
    throw platform::ArgumentException(
        platform::Format(platform::GetResourceString(sdxRichEditExceptionInvalidPreviewZoom), {AZoom}));
  if (AFirstPage < 0) throw platform::OutOfRangeException(u"Page index out of range");
  TdxRichEditDocumentReportLink link;
  link.Build(ADocumentModel);
  const TdxPrintingReport& report = *link.Report();
  const int32_t pageCount = static_cast<int32_t>(report.Pages().size());
  // The sum is made in 64 bits, so a very large ACount cannot overflow before it is cut to the
  // page count.
  const int32_t last = ACount < 0
                           ? pageCount
                           : static_cast<int32_t>(std::min<int64_t>(pageCount, int64_t{AFirstPage} + ACount));
  // The accepted zooms give 9.6 to 480 pixels per inch.
  const double pixelsPerInch = 96 * AZoom;
  // Every size is checked before the first picture is made.
  int64_t pixels = 0;
  for (int32_t i = AFirstPage; i < last; ++i) {
    const TSize size = ReportPageImageSize(report, i, link.DocumentDpi(), pixelsPerInch);
    // The total runs over all requested pages: at 816 by 1056 pixels each, 155 pages pass and the
    // 156th goes over the limit.
    pixels += int64_t{size.cx} * size.cy;
    if (pixels > kMaxPreviewPixels)
      throw platform::ArgumentException(platform::GetResourceString(sdxRichEditExceptionPreviewTooLarge));
  }
  std::vector<TdxPrintPreviewPage> result;
  TdxReportTextCache texts;
  for (int32_t i = AFirstPage; i < last; ++i) {
    const QImage image = ReportPageImage(report, i, link.DocumentDpi(), pixelsPerInch, &texts);
    TdxPrintPreviewPage& page = result.emplace_back();
    page.Width = image.width();
    page.Height = image.height();
    page.Pixels.resize(static_cast<size_t>(page.Width) * static_cast<size_t>(page.Height) * 4);
    // Rows are copied one at a time because a QImage line may be longer than its pixels, while the
    // target is packed at four bytes per pixel.
    for (int32_t y = 0; y < page.Height; ++y)
      std::memcpy(page.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(page.Width) * 4,
                  image.constScanLine(y), static_cast<size_t>(page.Width) * 4);
  }
  return result;
}

// An empty name means the default printer, which QPrinter takes by itself; the lookup in that
// branch just makes sure there is one.
void TdxQtDocumentPrintingBackend::Print(TdxDocumentModel& ADocumentModel, const String& APrinterName) {
  using detail_document_printing::ToQString;
  RegisterRichEditViewQtTexts();
  QPrinter printer(QPrinter::HighResolution);
  if (!APrinterName.empty()) {
    // An unknown name would silently fall back to another printer: refuse it instead.
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(APrinterName));
    if (info.isNull())
      throw platform::IOException(platform::Format(
          platform::GetResourceString(sdxRichEditExceptionPrinterNotAvailable), {APrinterName}));
    printer.setPrinterName(info.printerName());
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    throw platform::IOException(platform::GetResourceString(sdxRichEditExceptionNoDefaultPrinter));
  }
  if (!printer.isValid())
    throw platform::IOException(platform::Format(
        platform::GetResourceString(sdxRichEditExceptionPrinterNotAvailable), {APrinterName}));
  PrintDocument(ADocumentModel, printer);
}

std::vector<uint8_t> TdxQtDocumentPrintingBackend::ExportToPdf(TdxDocumentModel& ADocumentModel) {
  return ExportDocumentToPdf(ADocumentModel);
}

std::vector<uint8_t> TdxQtDocumentPrintingBackend::ExportLayoutToPdf(TdxDocumentLayout& ALayout) {
  // The leading :: reaches the free function; the plain name would find this member and recurse.
  return ::ExportLayoutToPdf(ALayout);
}

std::vector<TdxPrintPreviewPage> TdxQtDocumentPrintingBackend::PreviewPages(TdxDocumentModel& ADocumentModel,
                                                                            double AZoom, int32_t AFirstPage,
                                                                            int32_t ACount) {
  return DocumentPreviewPages(ADocumentModel, AZoom, AFirstPage, ACount);
}

void RegisterQtDocumentPrinting() {
  RegisterDocumentPrintingBackend(std::make_shared<TdxQtDocumentPrintingBackend>());
}
