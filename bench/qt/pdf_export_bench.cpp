// The size and the time of a document's PDF: a generated DOCX of about 400 pages (justified
// paragraphs of 12-point text with bold, italic and Cyrillic words, a tabbed line every few
// paragraphs, a picture every five pages) is opened and laid out once; then its pages are drawn
// by the toolkit's PDF writer, the text in TrueType faces recorded beside it, and the file
// finished (exact sheets, subset names, the recorded text put in place and its faces embedded).
//
// Prints the writer's file and the finished one side by side (bytes, bytes per page, milliseconds
// of CPU for the drawing and for the finishing), and the CPU of the whole conversion (load, layout,
// report, PDF). With soffice installed, the same DOCX converted by LibreOffice: its file's bytes and
// its CPU (its children's user and system time, an empty document's subtracted), and ours over its.
// PDF_EXPORT_SAVE=folder keeps both files there (writer.pdf, finished.pdf).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchmarkMain.h"
#include "bench/RtfAsDocx.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/PdfDetails.h"
#include "platform/printing/qt/PdfDirectText.h"
#include "platform/printing/qt/ReportPrinter.h"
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

constexpr int32_t kParagraphsPerPage = 5;

// A small picture of 32 x 24 pixels as PNG, in hexadecimal for RTF.
std::string PictureHex() {
  platform::Bitmap bitmap;
  bitmap.Width = 32;
  bitmap.Height = 24;
  for (int32_t i = 0; i < 32 * 24; ++i)
    bitmap.Pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x030507));
  const std::vector<uint8_t> png = platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
  std::string hex;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (uint8_t b : png) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::string BuildRtf(int32_t APages) {
  static const char* const kWords[] = {"layout",
                                       "of",
                                       "printed",
                                       "text",
                                       "runs",
                                       "in",
                                       "\\u1089?\\u1090?\\u1088?\\u1086?\\u1082?\\u1080?",
                                       "and",
                                       "pages",
                                       "measured",
                                       "with",
                                       "fonts",
                                       "AVATAR",
                                       "Wolf",
                                       "justified",
                                       "\\u1076?\\u1086?\\u1082?\\u1091?\\u1084?\\u1077?\\u1085?\\u1090?",
                                       "office",
                                       "kerning",
                                       "Type"};
  constexpr int32_t kWordCount = sizeof kWords / sizeof kWords[0];
  const std::string picture = PictureHex();
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}\\fs24"
      "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
  const int32_t paragraphs = APages * kParagraphsPerPage;
  for (int32_t p = 0; p < paragraphs; ++p) {
    if (p % (5 * kParagraphsPerPage) == 3)
      rtf += "\\pard\\qc{\\pict\\pngblip\\picw32\\pich24\\picwgoal1440\\pichgoal1080 " + picture + "}\\par\n";
    if (p % 4 == 1)
      rtf += "\\pard\\tx2000\\tx5000 Name\\tab Value\\tab \\u1048?\\u1090?\\u1086?\\u1075?\\par\n";
    rtf += p % 9 == 4 ? "\\pard\\qj\\f1 " : "\\pard\\qj\\f0 ";
    for (int32_t w = 0; w < 100; ++w) {
      const std::string word = kWords[(p * 7 + w) % kWordCount];
      switch ((p * 3 + w) % 23) {
        case 1:
          rtf += "\\b " + word + "\\b0 ";
          break;
        case 2:
          rtf += "\\i " + word + "\\i0 ";
          break;
        case 3:
          rtf += "\\b\\i " + word + "\\b0\\i0 ";
          break;
        default:
          rtf += word + ' ';
      }
    }
    rtf += "\\par\n";
  }
  return rtf + "}";
}

// The DOCX package of the document, saved by our writer.
std::vector<uint8_t> BuildDocx(int32_t APages) { return RtfAsDocx(BuildRtf(APages)); }

double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double ChildrenCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void Write(const fs::path& AFile, const std::vector<uint8_t>& ABytes) {
  std::ofstream(AFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
}

// LibreOffice's conversion of a file: the CPU of its processes, and its PDF's bytes.
std::pair<double, uintmax_t> OfficeConvert(const officeinterop::TScratch& AScratch, const fs::path& AFile) {
  const double start = ChildrenCpuMs();
  officeinterop::Convert(AScratch, AFile, "pdf", AScratch.Folder / "office");
  const fs::path pdf = AScratch.Folder / "office" / AFile.filename().replace_extension(".pdf");
  std::error_code error;
  const uintmax_t size = fs::file_size(pdf, error);
  return {ChildrenCpuMs() - start, error ? 0 : size};
}

void BM_ExportDocumentToPdf(benchmark::State& AState) {
  platform::EnsureGuiApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  InitializeOpenXmlFormat();
  const auto pages = static_cast<int32_t>(AState.range(0));
  const std::vector<uint8_t> docx = BuildDocx(pages);
  double convertCpu = 0, drawCpu = 0, finishCpu = 0;
  size_t rawBytes = 0, finishedBytes = 0;
  int32_t printed = 0;
  for (auto _ : AState) {
    const double t0 = CpuMs();
    TdxDocumentModel model;
    model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
    AddDocumentFormatServices(model);
    AddFieldServices(model);
    platform::MemoryStream stream(docx);
    LoadDocument(model, stream, TdxRichEditDocumentFormat::OpenXml);
    TdxRichEditPrinter printer(&model);
    printer.Initialize();
    TdxPrintingReport report;
    printer.CreateArea(report);
    std::vector<TdxPrinterPage> sheets;
    std::vector<std::pair<double, double>> sizes;
    for (int32_t i = 0; i < printer.PageCount(); ++i) {
      TdxPrinterPage sheet;
      TdxRichEditControlReportLinkPageInfo::Create(*printer.Layout()->Layout->Pages()[i],
                                                   printer.DocumentDpi())
          .ApplyTo(sheet);
      sheets.push_back(sheet);
      // In points, landscape turned, as ReportToPdf gives them.
      const double unit = sheet.RealMeasurementUnits() == TdxPrinterPageUnits::Inches ? 72.0 : 72.0 / 25.4;
      double width = sheet.PageSize().cx / 1000.0 * unit, height = sheet.PageSize().cy / 1000.0 * unit;
      if (sheet.Landscape() != (width > height)) std::swap(width, height);
      sizes.emplace_back(width, height);
    }
    // What ReportToPdf does, in its two steps.
    const double t1 = CpuMs();
    QByteArray bytes;
    TPdfDirectText directText;
    {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QPdfWriter writer(&buffer);
      writer.setResolution(printer.DocumentDpi());
      PrintReport(report, sheets, writer, printer.DocumentDpi(), &directText);
    }
    const double t2 = CpuMs();
    const std::vector<uint8_t> finished =
        FinishPdfDetails(std::vector<uint8_t>(bytes.begin(), bytes.end()), sizes, &directText);
    const double t3 = CpuMs();
    benchmark::DoNotOptimize(finished.data());
    if (const char* folder = std::getenv("PDF_EXPORT_SAVE")) {
      Write(fs::path(folder) / "writer.pdf", std::vector<uint8_t>(bytes.begin(), bytes.end()));
      Write(fs::path(folder) / "finished.pdf", finished);
    }
    printed = printer.PageCount();
    printer.Finalize();
    rawBytes = static_cast<size_t>(bytes.size());
    finishedBytes = finished.size();
    convertCpu += t3 - t0;
    drawCpu += t2 - t1;
    finishCpu += t3 - t2;
  }
  const double runs = static_cast<double>(AState.iterations());
  const double perPage = std::max(printed, 1);
  std::printf("%d pages (%d printed)\n", pages, printed);
  std::printf("  the writer's file: %10zu bytes, %7.0f per page, drawn in %6.0f ms CPU\n", rawBytes,
              rawBytes / perPage, drawCpu / runs);
  std::printf("  finished:          %10zu bytes, %7.0f per page, finished in %4.0f ms CPU\n", finishedBytes,
              finishedBytes / perPage, finishCpu / runs);
  std::printf("  whole conversion (load, layout, report, PDF): %.0f ms CPU\n", convertCpu / runs);
  AState.counters["pages"] = printed;
  AState.counters["raw_bytes"] = static_cast<double>(rawBytes);
  AState.counters["pdf_bytes"] = static_cast<double>(finishedBytes);
  AState.counters["pdf_bytes_per_page"] = finishedBytes / perPage;
  AState.counters["finish_cpu_ms"] = finishCpu / runs;
  AState.counters["convert_cpu_ms"] = convertCpu / runs;
  if (officeinterop::HaveOfficeWriter()) {
    officeinterop::TScratch scratch("pdf-export-bench");
    const fs::path file = scratch.Folder / "doc.docx";
    Write(file, docx);
    const fs::path emptyFile = scratch.Folder / "empty.docx";
    Write(emptyFile, BuildDocx(0));
    OfficeConvert(scratch, emptyFile);  // the profile is made on the first run
    const double startup = OfficeConvert(scratch, emptyFile).first;
    const auto [cpu, size] = OfficeConvert(scratch, file);
    const double office = std::max(1.0, cpu - startup);
    std::printf(
        "  LibreOffice:       %10ju bytes, %7.0f per page, converted in %.0f ms CPU (start-up %.0f ms "
        "subtracted)\n",
        size, size / perPage, office, startup);
    std::printf("  ours over LibreOffice's: size %.2f, CPU of the whole conversion %.2f\n",
                static_cast<double>(finishedBytes) / std::max<uintmax_t>(size, 1),
                convertCpu / runs / office);
    AState.counters["office_bytes"] = static_cast<double>(size);
    AState.counters["office_cpu_ms"] = office;
  }
}

BENCHMARK(BM_ExportDocumentToPdf)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
