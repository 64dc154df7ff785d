#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"

class TdxDocumentLayout;
class TdxDocumentModel;

// One page of a print preview: the sheet as RGBA pixels (8 bits a channel, rows top to bottom,
// no padding), drawn at the preview's zoom of the sheet's real size at 96 pixels to the inch.
struct TdxPrintPreviewPage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;
};

// What prints a document, exports it to PDF and draws its preview. The engine is headless: the
// toolkit half fills this in and registers it when the program starts, and the document
// servers print through whichever is registered. Every call lays a copy of the document out for
// print, so the document itself is not changed.
class IdxDocumentPrintingBackend {
 public:
  virtual ~IdxDocumentPrintingBackend() = default;
  // On the named printer, or the system's default one when the name is empty; a printer that
  // does not exist or cannot print raises the input/output error.
  virtual void Print(TdxDocumentModel& ADocumentModel, const String& APrinterName) = 0;
  // The bytes of a PDF file, one PDF page a printed page, text kept as text.
  virtual std::vector<uint8_t> ExportToPdf(TdxDocumentModel& ADocumentModel) = 0;
  // The bytes of a PDF file of a finished layout as it stands (a server's own live layout), one
  // PDF page a layout page; nothing is laid out again. A backend that cannot raises
  // "Not implemented".
  virtual std::vector<uint8_t> ExportLayoutToPdf(TdxDocumentLayout& ALayout);
  // The printed pages from AFirstPage (0-based), at most ACount of them (all that follow when
  // negative), as pictures at AZoom of their real size. A zoom outside 0.1 to 5, a negative first
  // page or more pixels than memory should hold raise the argument error.
  virtual std::vector<TdxPrintPreviewPage> PreviewPages(TdxDocumentModel& ADocumentModel, double AZoom,
                                                        int32_t AFirstPage, int32_t ACount) = 0;
};

// The backend in use; none until one is registered. Registering replaces the previous one
// (none removes it). Safe to call from any thread; a call in progress keeps the backend it
// started with alive.
void RegisterDocumentPrintingBackend(std::shared_ptr<IdxDocumentPrintingBackend> ABackend);
std::shared_ptr<IdxDocumentPrintingBackend> DocumentPrintingBackend();
