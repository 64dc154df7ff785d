#pragma once

#include <functional>

#include "platform/core/String.h"
#include "platform/printing/PrinterPage.h"
#include "platform/printing/qt/ReportPreview.h"

class QPageLayout;
class QWidget;
class TdxCustomSpreadSheet;
class TdxSpreadSheetCustomReportLink;
class TdxSpreadSheetReportLinkDesignWindow;

// The active sheet of a spreadsheet on paper, on screen and in a PDF file, paged by the sheet's
// own print options. Without an active worksheet nothing is printed or written.

// Writes the PDF beside the target and renames it over the target only when it is complete, so
// a failed export leaves an existing file as it was; a failure raises the input/output error.
void dxSpreadSheetExportToPdf(TdxCustomSpreadSheet& ASpreadSheet, const String& AFileName);
// The print dialog, then the printer; false when the user cancelled.
bool dxSpreadSheetPrint(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AParent);
// The active sheet's report as a preview shows it, paged by the sheet's print options; an empty
// source without an active worksheet.
TdxReportPreviewSource dxSpreadSheetPreviewSource(TdxCustomSpreadSheet& ASpreadSheet);
// The print preview window, modal (AShow, when given, is called in place of running it, for
// tests). Its Print button runs the program's printing (the printing hook, else the print
// dialog); the preview then shows the pages as the sheet prints them after it.
void dxSpreadSheetShowPrintPreview(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AParent,
                                   const std::function<void(TdxReportPreviewDialog&)>& AShow = {});
// The toolkit's page layout as the printing layer's page (millimetres, the paper in portrait order).
TdxPrinterPage dxSpreadSheetPrinterPageFromLayout(const QPageLayout& ALayout);
// A page layout chosen in a print or preview dialog made the active sheet's print options:
// orientation, paper and margins, one undo step; false when it changes nothing.
bool dxSpreadSheetApplyPageLayout(TdxCustomSpreadSheet& ASpreadSheet, const QPageLayout& ALayout);

// The preview of the program's own report link, which prints the active sheet by its own options
// (not the sheet's): its toolbar's Report Options opens the link's design window, after which the
// preview shows the report built anew; Print prints it through the print dialog. AShow, when
// given, is called in place of running the preview (tests).
void dxSpreadSheetShowReportLinkPreview(TdxSpreadSheetCustomReportLink& ALink, QWidget* AParent,
                                        const std::function<void(TdxReportPreviewDialog&)>& AShow = {});
// Runs the design window (its exec, replaceable for tests); the preview rebuilds when it returns.
std::function<int(TdxSpreadSheetReportLinkDesignWindow&)>& dxSpreadSheetDesignWindowExec();
