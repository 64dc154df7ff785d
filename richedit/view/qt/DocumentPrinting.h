#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"

class QPagedPaintDevice;
class QPrinter;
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
// A PDF file, written through a safe file writer: a failure leaves an existing file as it was.
void ExportDocumentToPdfFile(TdxDocumentModel& ADocumentModel, const String& AFileName);
