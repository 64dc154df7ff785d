#include "spreadsheet/ui/qt/SpreadSheetPrinting.h"

#include <QAction>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/printing/qt/ReportPdf.h"
#include "platform/printing/qt/ReportPrinter.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/SpreadSheetReportLink.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"
#include "spreadsheet/ui/qt/SpreadSheetReportLinkDesignWindow.h"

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
  AResult.Pages.clear();
  AResult.Report = link.CreateReport(AResult.Pages);
  AResult.Caption = sheet->Caption();
  return true;
}

bool SameLayout(const QPageLayout& A, const QPageLayout& B) {
  return A.orientation() == B.orientation() && A.pageSize().isEquivalentTo(B.pageSize()) &&
         (A.margins(QPageLayout::Millimeter) - B.margins(QPageLayout::Millimeter)).isNull();
}

}  // namespace

TdxPrinterPage dxSpreadSheetPrinterPageFromLayout(const QPageLayout& ALayout) {
  TdxPrinterPage page(TdxPrinterPageUnits::Millimeters);
  page.BeginUpdate();
  // The paper in portrait order, lengths in thousandths of a millimetre.
  const QSizeF size = ALayout.pageSize().size(QPageSize::Millimeter);
  page.SetPageSize({static_cast<int32_t>(std::lround(std::min(size.width(), size.height()) * 1000)),
                    static_cast<int32_t>(std::lround(std::max(size.width(), size.height()) * 1000))});
  page.SetLandscape(ALayout.orientation() == QPageLayout::Landscape);
  const QMarginsF margins = ALayout.margins(QPageLayout::Millimeter);
  page.SetMargins({static_cast<int32_t>(std::lround(margins.left() * 1000)),
                   static_cast<int32_t>(std::lround(margins.top() * 1000)),
                   static_cast<int32_t>(std::lround(margins.right() * 1000)),
                   static_cast<int32_t>(std::lround(margins.bottom() * 1000))});
  page.EndUpdate();
  return page;
}

bool dxSpreadSheetApplyPageLayout(TdxCustomSpreadSheet& ASpreadSheet, const QPageLayout& ALayout) {
  TdxSpreadSheetTableView* sheet = ASpreadSheet.ActiveSheetAsTable();
  if (sheet == nullptr) return false;
  const TdxPrinterPage page = dxSpreadSheetPrinterPageFromLayout(ALayout);
  return dxSpreadSheetChangePrintOptions(ASpreadSheet, *sheet, [&] {
    TdxSpreadSheetDocumentBasedReportLink link(&ASpreadSheet);
    return link.ReadPrintOptionsFromPage(page);
  });
}

void dxSpreadSheetExportToPdf(TdxCustomSpreadSheet& ASpreadSheet, const String& AFileName) {
  TBuiltSheetReport built;
  if (!BuildSheetReport(ASpreadSheet, built)) return;
  SaveReportAsPdf(*built.Report, built.Pages, TAbstractdxGridReportLink::ReportDpi, AFileName, built.Caption);
}

bool dxSpreadSheetPrint(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AParent) {
  TBuiltSheetReport built;
  if (!BuildSheetReport(ASpreadSheet, built)) return false;
  QPrinter printer(QPrinter::HighResolution);
  if (!built.Pages.empty()) printer.setPageLayout(ToPageLayout(built.Pages.front()));
  const QPageLayout offered = printer.pageLayout();
  QPrintDialog dialog(&printer, AParent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A paper, orientation or margins chosen in the dialog become the sheet's, and the sheet is
  // paged again for them.
  if (!SameLayout(offered, printer.pageLayout()) &&
      dxSpreadSheetApplyPageLayout(ASpreadSheet, printer.pageLayout()))
    BuildSheetReport(ASpreadSheet, built);
  PrintReport(*built.Report, built.Pages, printer, TAbstractdxGridReportLink::ReportDpi);
  return true;
}

TdxReportPreviewSource dxSpreadSheetPreviewSource(TdxCustomSpreadSheet& ASpreadSheet) {
  TdxReportPreviewSource source;
  TBuiltSheetReport built;
  if (!BuildSheetReport(ASpreadSheet, built)) return source;
  std::shared_ptr<const TdxPrintingReport> report = std::move(built.Report);
  source.Report = report.get();
  source.Owner = std::move(report);
  source.Pages = std::move(built.Pages);
  source.ReportDpi = TAbstractdxGridReportLink::ReportDpi;
  return source;
}

void dxSpreadSheetShowPrintPreview(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AParent,
                                   const std::function<void(TdxReportPreviewDialog&)>& AShow) {
  TdxSpreadSheetTableView* sheet = ASpreadSheet.ActiveSheetAsTable();
  if (sheet == nullptr) return;
  TdxReportPreviewDialog dialog(AParent);
  dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" - ") +
                        QString::fromStdU16String(sheet->Caption()));
  TdxReportPreviewWidget& preview = dialog.Preview();
  preview.SetSource(dxSpreadSheetPreviewSource(ASpreadSheet));
  preview.OnPrint = [&ASpreadSheet, &dialog, &preview] {
    if (const auto hook = dxSpreadSheetPrintingHooks().Print)
      hook(ASpreadSheet);
    else
      dxSpreadSheetPrint(ASpreadSheet, &dialog);
    // The print dialog may have chosen another paper or orientation for the sheet: the preview
    // shows the pages as they print now.
    preview.SetSource(dxSpreadSheetPreviewSource(ASpreadSheet));
  };
  if (AShow)
    AShow(dialog);
  else
    dialog.exec();
}

std::function<int(TdxSpreadSheetReportLinkDesignWindow&)>& dxSpreadSheetDesignWindowExec() {
  static std::function<int(TdxSpreadSheetReportLinkDesignWindow&)> exec =
      [](TdxSpreadSheetReportLinkDesignWindow& AWindow) { return AWindow.exec(); };
  return exec;
}

namespace {

TdxReportPreviewSource LinkPreviewSource(TdxSpreadSheetCustomReportLink& ALink) {
  TdxReportPreviewSource source;
  if (ALink.Sheet() == nullptr) return source;
  std::shared_ptr<const TdxPrintingReport> report = ALink.CreateReport(source.Pages);
  source.Report = report.get();
  source.Owner = std::move(report);
  source.ReportDpi = TAbstractdxGridReportLink::ReportDpi;
  return source;
}

}  // namespace

void dxSpreadSheetShowReportLinkPreview(TdxSpreadSheetCustomReportLink& ALink, QWidget* AParent,
                                        const std::function<void(TdxReportPreviewDialog&)>& AShow) {
  if (ALink.Sheet() == nullptr) return;
  TdxReportPreviewDialog dialog(AParent);
  TdxReportPreviewWidget& preview = dialog.Preview();
  preview.SetSource(LinkPreviewSource(ALink));
  QAction* design = new QAction(dxSpreadSheetDialogText(sdxSpreadSheetReportOptions), &dialog);
  preview.ToolBar().insertAction(preview.ToolBar().actions().value(1), design);
  QObject::connect(design, &QAction::triggered, &dialog, [&ALink, &dialog, &preview] {
    TdxSpreadSheetReportLinkDesignWindow window(ALink, &dialog);
    dxSpreadSheetDesignWindowExec()(window);
    if (window.Modified() || ALink.Modified()) preview.SetSource(LinkPreviewSource(ALink));
  });
  preview.OnPrint = [&preview, &dialog] {
    const TdxReportPreviewSource& source = preview.Source();
    if (source.Report == nullptr) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!source.Pages.empty()) printer.setPageLayout(ToPageLayout(source.Pages.front()));
    QPrintDialog print(&printer, &dialog);
    if (print.exec() == QDialog::Accepted)
      PrintReport(*source.Report, source.Pages, printer, source.ReportDpi);
  };
  if (AShow)
    AShow(dialog);
  else
    dialog.exec();
}
