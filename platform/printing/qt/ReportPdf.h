#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/printing/PrinterPage.h"
#include "platform/printing/PrintingReport.h"

// PDF output of a report without a toolkit type in sight, for the engine's tools: one printer
// page per report page (or the argument error), the report's units AReportDpi to the inch.

// The report as the bytes of a PDF file.
std::vector<uint8_t> ReportToPdf(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                                 int32_t AReportDpi, const String& ATitle = String());
// The PDF written through a safe file writer: a failure leaves an existing file as it was.
void SaveReportAsPdf(const TdxPrintingReport& AReport, const std::vector<TdxPrinterPage>& APages,
                     int32_t AReportDpi, const String& AFileName, const String& ATitle = String());
