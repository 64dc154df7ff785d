// Converting a DOCX document to PDF, as the conversion tool does: a generated document of 40 and
// of 400 pages (paragraphs of 100 words in 12-point text with bold and Cyrillic words, a page
// number in every footer, a 2 x 2 table every five pages, a landscape section at the middle)
// is opened from its package, laid out for print in a copy made for export, exported into report
// cells and drawn into a PDF with a glyph run per text brick.
//
// Prints milliseconds per page of each step (load, layout, export to report cells, PDF drawing),
// which should stay flat from 40 to 400 pages, and the process's peak resident size. With soffice
// installed it also times LibreOffice's conversion of the same file (its start-up, the
// conversion of an empty document, subtracted) and prints our time over its.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/PeakResidentSize.h"
#include "bench/RtfAsDocx.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/ReportPdf.h"
#include "platform/testing/OfficeInterop.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/RichEditPrinter.h"

namespace {

namespace fs = std::filesystem;

// About seven paragraphs of 100 words fill a page of Letter paper at 12 points.
constexpr int32_t kParagraphsPerPage = 7;

std::string BuildRtf(int32_t APages) {
  static const char* const kWords[] = {"layout",
                                       "of",
                                       "\\b printed\\b0",
                                       "text",
                                       "runs",
                                       "in",
                                       "\\u1089?\\u1090?\\u1088?\\u1086?\\u1082?\\u1080?",
                                       "and",
                                       "pages",
                                       "measured",
                                       "with",
                                       "fonts"};
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24"
      "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
  const int32_t paragraphs = APages * kParagraphsPerPage;
  for (int32_t p = 0; p < paragraphs; ++p) {
    if (p == paragraphs / 2) rtf += "\\sect\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240 ";
    if (p % (5 * kParagraphsPerPage) == 2)
      rtf +=
          "\\trowd\\cellx3000\\cellx6000\\pard\\intbl one\\cell two\\cell\\row"
          "\\trowd\\cellx3000\\cellx6000\\pard\\intbl three\\cell four\\cell\\row";
    rtf += "\\pard ";
    for (int32_t w = 0; w < 100; ++w) {
      rtf += kWords[(p * 7 + w) % 12];
      rtf += ' ';
    }
    rtf += "\\par\n";
  }
  return rtf + "}";
}

// The DOCX package of the document, saved by our writer.
std::vector<uint8_t> BuildDocx(int32_t APages) { return RtfAsDocx(BuildRtf(APages)); }

double Ms(std::chrono::steady_clock::time_point AFrom, std::chrono::steady_clock::time_point ATo) {
  return std::chrono::duration<double, std::milli>(ATo - AFrom).count();
}

// LibreOffice's conversion time of a file, in milliseconds of wall time.
double OfficeConvertMs(const officeinterop::TScratch& AScratch, const fs::path& AFile) {
  const auto start = std::chrono::steady_clock::now();
  officeinterop::Convert(AScratch, AFile, "pdf", AScratch.Folder / "office");
  return Ms(start, std::chrono::steady_clock::now());
}

void BM_ConvertDocxToPdf(benchmark::State& AState) {
  platform::EnsureGuiApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  InitializeOpenXmlFormat();
  const auto pages = static_cast<int32_t>(AState.range(0));
  const std::vector<uint8_t> docx = BuildDocx(pages);
  double load = 0, layout = 0, bricks = 0, pdf = 0;
  int32_t printed = 0;
  for (auto _ : AState) {
    TdxDocumentModel model;
    model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
    AddDocumentFormatServices(model);
    AddFieldServices(model);
    const auto t0 = std::chrono::steady_clock::now();
    platform::MemoryStream stream(docx);
    LoadDocument(model, stream, TdxRichEditDocumentFormat::OpenXml);
    const auto t1 = std::chrono::steady_clock::now();
    TdxRichEditPrinter printer(&model);
    printer.Initialize();
    const auto t2 = std::chrono::steady_clock::now();
    TdxPrintingReport report;
    printer.CreateArea(report);
    std::vector<TdxPrinterPage> sheets;
    for (int32_t i = 0; i < printer.PageCount(); ++i) {
      TdxPrinterPage sheet;
      TdxRichEditControlReportLinkPageInfo::Create(*printer.Layout()->Layout->Pages()[i],
                                                   printer.DocumentDpi())
          .ApplyTo(sheet);
      sheets.push_back(sheet);
    }
    const auto t3 = std::chrono::steady_clock::now();
    const std::vector<uint8_t> bytes = ReportToPdf(report, sheets, printer.DocumentDpi());
    const auto t4 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bytes.data());
    printed = printer.PageCount();
    printer.Finalize();
    load += Ms(t0, t1);
    layout += Ms(t1, t2);
    bricks += Ms(t2, t3);
    pdf += Ms(t3, t4);
  }
  const double runs = static_cast<double>(AState.iterations());
  const double perPage = runs * std::max(printed, 1);
  const double ours = (load + layout + bricks + pdf) / runs;
  std::printf(
      "%d pages (%d printed): load %.2f, layout %.2f, export %.2f, PDF %.2f ms per page; "
      "peak RSS %.0f MB\n",
      pages, printed, load / perPage, layout / perPage, bricks / perPage, pdf / perPage, PeakRssMB());
  AState.counters["pages"] = printed;
  AState.counters["ms_per_page"] = ours / std::max(printed, 1);
  if (officeinterop::HaveOfficeWriter()) {
    officeinterop::TScratch scratch("docconvert-bench");
    const fs::path file = scratch.Folder / "doc.docx";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(docx.data()), static_cast<std::streamsize>(docx.size()));
    const std::vector<uint8_t> empty = BuildDocx(0);
    const fs::path emptyFile = scratch.Folder / "empty.docx";
    std::ofstream(emptyFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(empty.data()), static_cast<std::streamsize>(empty.size()));
    OfficeConvertMs(scratch, emptyFile);  // the profile is made on the first run
    const double startup = OfficeConvertMs(scratch, emptyFile);
    const double office = std::max(1.0, OfficeConvertMs(scratch, file) - startup);
    std::printf(
        "%d pages: LibreOffice %.0f ms (start-up %.0f ms subtracted), ours %.0f ms: %.2f of its time\n",
        pages, office, startup, ours, ours / office);
    AState.counters["over_office"] = ours / office;
  }
}

BENCHMARK(BM_ConvertDocxToPdf)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
