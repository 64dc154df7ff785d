#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "richedit/view/DocumentPrintingBackend.h"

class QPagedPaintDevice;
class QPrinter;
class TdxDocumentLayout;
class TdxDocumentModel;

// A document printed the way the report link prints it: a copy laid out for print, turned into
// report cells, each page on a sheet of its own section's size and orientation. Text goes out as
// glyph runs, so a PDF keeps it as text. Fonts need the GUI application object
// (platform::EnsureGuiApplication in tools and tests).

// Onto a paged device: a PDF writer or a printer.
void PrintDocument(TdxDocumentModel& ADocumentModel, QPagedPaintDevice& ADevice);
void PrintDocument(TdxDocumentModel& ADocumentModel, QPrinter& APrinter);
// The bytes of a PDF file.
std::vector<uint8_t> ExportDocumentToPdf(TdxDocumentModel& ADocumentModel);
// The bytes of a PDF file of a finished layout, as it stands.
std::vector<uint8_t> ExportLayoutToPdf(TdxDocumentLayout& ALayout);
// A PDF file, written through a safe file writer: a failure leaves an existing file as it was.
void ExportDocumentToPdfFile(TdxDocumentModel& ADocumentModel, const String& AFileName);

// The printed pages from AFirstPage (0-based), at most ACount of them (all that follow when
// negative), as pictures at AZoom of their real size; see IdxDocumentPrintingBackend. A zoom
// outside 0.1 to 5 or pages of more than 128 million pixels together raise the argument error.
std::vector<TdxPrintPreviewPage> DocumentPreviewPages(TdxDocumentModel& ADocumentModel, double AZoom,
                                                      int32_t AFirstPage = 0, int32_t ACount = -1);

// The printing backend of the toolkit: QPrinter for printing, QPdfWriter for PDF, pictures for
// the preview. A program that links this library registers it when it starts, and the document
// servers then print through it. Printing on a printer the system does not know (or with none set
// up) raises the input/output error rather than falling back to another printer.
class TdxQtDocumentPrintingBackend : public IdxDocumentPrintingBackend {
 public:
  void Print(TdxDocumentModel& ADocumentModel, const String& APrinterName) override;
  std::vector<uint8_t> ExportToPdf(TdxDocumentModel& ADocumentModel) override;
  std::vector<uint8_t> ExportLayoutToPdf(TdxDocumentLayout& ALayout) override;
  std::vector<TdxPrintPreviewPage> PreviewPages(TdxDocumentModel& ADocumentModel, double AZoom,
                                                int32_t AFirstPage, int32_t ACount) override;
};

// Registers a TdxQtDocumentPrintingBackend as the process's printing backend.
void RegisterQtDocumentPrinting();
