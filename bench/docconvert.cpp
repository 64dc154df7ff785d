// A development tool, not a feature of the programs: converts a document without a display.
//
//   docconvert [--live] IN OUT
//
// IN is any document the word processor reads (DOCX, DOC, RTF, HTML, plain text); OUT's extension
// chooses what is written: .pdf exports the document's pages (each with its section's paper) through
// the window-less document server and the toolkit's printing backend, .docx, .doc, .rtf, .html (.htm)
// and .txt save it. A file that
// does not load reports its reader's message, exits with 1 and writes nothing; every file is written through
// a safe file writer, so a failure leaves an existing OUT as it was. With DOCCONVERT_TIMES set, the load,
// print layout and export times go to the standard error. With --live the server keeps a layout of its
// own (Automatic mode) from the moment the document is loaded, formatted in the background, and a PDF
// is made of that layout; the numbers of pages formatted and of whole-document completions go to the standard
// error.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/LayoutServices.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace {

std::string LowerExtension(const std::string& AFileName) {
  const size_t dot = AFileName.find_last_of('.');
  const size_t slash = AFileName.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = AFileName.substr(dot + 1);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

// Page numbers and page counts of fields come from a print layout of the document's own.
std::shared_ptr<IdxBoxMeasurerProvider> CreateMeasurerProvider(TdxDocumentModel& AModel) {
  auto graphics = std::make_shared<TdxMeasuringGraphics>(
      std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(AModel)));
  return std::make_shared<TdxExplicitBoxMeasurerProvider>(
      std::make_unique<TdxPrintBoxMeasurer>(&AModel, std::move(graphics)));
}

double MillisecondsSince(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - AStart).count();
}

int Convert(const std::string& AInput, const std::string& AOutput, bool ALive) {
  TdxRichEditDocumentFormat saveFormat = TdxRichEditDocumentFormat::Undefined;
  const std::string extension = LowerExtension(AOutput);
  const bool pdf = extension == "pdf";
  if (extension == "docx")
    saveFormat = TdxRichEditDocumentFormat::OpenXml;
  else if (extension == "rtf")
    saveFormat = TdxRichEditDocumentFormat::Rtf;
  else if (extension == "txt")
    saveFormat = TdxRichEditDocumentFormat::PlainText;
  else if (extension == "doc")
    saveFormat = TdxRichEditDocumentFormat::Doc;
  else if (extension == "html" || extension == "htm")
    saveFormat = TdxRichEditDocumentFormat::Html;
  else if (!pdf) {
    std::fprintf(stderr, "docconvert: %s: the output must end in .pdf, .docx, .doc, .rtf, .html or .txt\n",
                 AOutput.c_str());
    return 2;
  }
  TdxInternalRichEditDocumentServer server;
  TdxDocumentModel& model = *server.DocumentModel();
  model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
  AddDocumentFormatServices(model);
  AddFieldServices(model);
  AddLayoutServices(model, CreateMeasurerProvider);
  std::atomic<int32_t> pagesFormatted{0};
  std::atomic<int32_t> documentsFormatted{0};
  if (ALive) {
    TdxInnerRichEditDocumentServer& inner = *server.InnerServer();
    inner.SetLayoutMeasurerProviderFactory(CreateMeasurerProvider);
    inner.PageFormatted.Subscribe([&](const TdxPageFormattedEventArgs&) { ++pagesFormatted; });
    inner.DocumentFormatted.Subscribe([&] { ++documentsFormatted; });
  }
  const bool times = std::getenv("DOCCONVERT_TIMES") != nullptr;
  auto start = std::chrono::steady_clock::now();
  try {
    server.LoadDocument(platform::FromUtf8(AInput));
  } catch (const platform::Exception& E) {
    std::fprintf(stderr, "docconvert: %s: %s\n", AInput.c_str(), platform::ToUtf8(E.Message()).c_str());
    return 1;
  }
  if (times) std::fprintf(stderr, "load %.1f ms\n", MillisecondsSince(start));
  if (ALive) server.InnerServer()->SetLayoutCalculationMode(TdxCalculationModeType::Automatic);
  start = std::chrono::steady_clock::now();
  try {
    if (pdf)
      server.ExportToPdf(platform::FromUtf8(AOutput));
    else
      server.SaveDocument(platform::FromUtf8(AOutput), saveFormat);
  } catch (const platform::Exception& E) {
    std::fprintf(stderr, "docconvert: %s: %s\n", AOutput.c_str(), platform::ToUtf8(E.Message()).c_str());
    return 1;
  }
  if (times) std::fprintf(stderr, "%s %.1f ms\n", pdf ? "print" : "save", MillisecondsSince(start));
  if (ALive) {
    // The worker is stopped first, so that the counts are final.
    server.InnerServer()->SetLayoutCalculationMode(TdxCalculationModeType::Manual);
    std::fprintf(stderr, "pages formatted %d, document formatted %d\n", pagesFormatted.load(),
                 documentsFormatted.load());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool live = argc == 4 && std::string(argv[1]) == "--live";
  if (argc != 3 && !live) {
    std::fprintf(stderr, "usage: docconvert [--live] IN OUT.pdf|OUT.docx|OUT.doc|OUT.rtf|OUT.html|OUT.txt\n");
    return 2;
  }
  // No display is needed, nor used when there is one.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::EnsureGuiApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  InitializeOpenXmlFormat();
  InitializeDocFormat();
  InitializeHtmlFormat();
  RegisterScreenMeasurementFactories();
  RegisterQtDocumentPrinting();
  int result = 1;
  try {
    result = Convert(argv[argc - 2], argv[argc - 1], live);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "docconvert: %s\n", E.what());
  }
  platform::ReleaseGuiApplication();
  return result;
}
