#include "richedit/view/qt/DocumentPrinting.h"

#include <QPagedPaintDevice>
#include <QPrinter>

#include "platform/core/Stream.h"
#include "platform/printing/qt/ReportPrinter.h"
#include "richedit/view/RichEditPrinter.h"

namespace detail_document_printing {

// The report of the document with one printer page per report page.
struct TPrintedReport {
  TdxRichEditDocumentReportLink Link;
  std::vector<TdxPrinterPage> Pages;
};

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
  PrintDocument(ADocumentModel, static_cast<QPagedPaintDevice&>(APrinter));
}

std::vector<uint8_t> ExportDocumentToPdf(TdxDocumentModel& ADocumentModel) {
  TPrintedReport report;
  BuildReport(ADocumentModel, report);
  return ReportToPdf(*report.Link.Report(), report.Pages, report.Link.DocumentDpi());
}

void ExportDocumentToPdfFile(TdxDocumentModel& ADocumentModel, const String& AFileName) {
  // The whole file is made before the target is touched.
  const std::vector<uint8_t> pdf = ExportDocumentToPdf(ADocumentModel);
  platform::SafeFileWriter writer(AFileName);
  writer.Stream().WriteBuffer(pdf.data(), static_cast<int64_t>(pdf.size()));
  writer.Commit();
}
