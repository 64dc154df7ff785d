#include "spreadsheet/ui/qt/SpreadSheetPrinting.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>
#include <vector>

#include "platform/printing/qt/ReportPdf.h"
#include "platform/printing/qt/ReportPrinter.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetReportLink.h"

namespace {

struct TBuiltSheetReport {
  std::unique_ptr<TdxPrintingReport> Report;
  std::vector<TdxPrinterPage> Pages;
  String Caption;
};

bool BuildSheetReport(TdxCustomSpreadSheet& ASpreadSheet, TBuiltSheetReport& AResult) {
  TdxSpreadSheetTableView* sheet = ASpreadSheet.ActiveSheetAsTable();
  if (sheet == nullptr) return false;
  TdxSpreadSheetDocumentBasedReportLink link(&ASpreadSheet);
  AResult.Report = link.CreateReport(AResult.Pages);
  AResult.Caption = sheet->Caption();
  return true;
}

}  // namespace

void dxSpreadSheetExportToPdf(TdxCustomSpreadSheet& ASpreadSheet, const String& AFileName) {
  TBuiltSheetReport built;
  if (!BuildSheetReport(ASpreadSheet, built)) return;
  SaveReportAsPdf(*built.Report, built.Pages, TAbstractdxGridReportLink::ReportDpi, AFileName, built.Caption);
}

bool dxSpreadSheetPrint(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AParent) {
  TBuiltSheetReport built;
  if (!BuildSheetReport(ASpreadSheet, built)) return false;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, AParent);
  if (dialog.exec() != QDialog::Accepted) return false;
  PrintReport(*built.Report, built.Pages, printer, TAbstractdxGridReportLink::ReportDpi);
  return true;
}

void dxSpreadSheetShowPrintPreview(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AParent) {
  TBuiltSheetReport built;
  if (!BuildSheetReport(ASpreadSheet, built)) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, AParent);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* APrinter) {
    PrintReport(*built.Report, built.Pages, *APrinter, TAbstractdxGridReportLink::ReportDpi);
  });
  preview.exec();
}
