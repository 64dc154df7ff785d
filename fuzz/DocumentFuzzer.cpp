// A fuzz target of one word-processor reader (OFFICE_FUZZ_READER names it): the input is read as
// a user opens such a file; what loads is laid out and printed to PDF (in memory), then saved in
// every writer, and each file read back must show what the document showed: its text, its
// sections and its printed pages, as far as the format keeps them. A difference aborts with both sides,
// as a user would see a saved document change. README.md says how to run it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/printing/qt/ReportPdf.h"
#include "platform/text/CodePages.h"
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
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/LayoutServices.h"
#include "richedit/view/RichEditPrinter.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace {

using TFormat = TdxRichEditDocumentFormat;

const std::string Reader = OFFICE_FUZZ_READER;
TFormat ReaderFormat = TFormat::Undefined;

// Which comparisons run (OFFICE_FUZZ_CHECKS, a list of text, sections and pages; all of them
// unless set): a run after crashes alone leaves out the differences it already knows of.
bool CheckText = true, CheckSections = true, CheckPages = true;

// Page numbers and page counts of fields come from a print layout of the document's own, measured
// as the conversion tool measures it.
std::shared_ptr<IdxBoxMeasurerProvider> PrintMeasurer(TdxDocumentModel& AModel) {
  auto graphics = std::make_shared<TdxMeasuringGraphics>(
      std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(AModel)));
  return std::make_shared<TdxExplicitBoxMeasurerProvider>(
      std::make_unique<TdxPrintBoxMeasurer>(&AModel, std::move(graphics)));
}

std::unique_ptr<TdxDocumentModel> NewDocument() {
  auto model = std::make_unique<TdxDocumentModel>();
  model->SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(*model)));
  AddDocumentFormatServices(*model);
  AddFieldServices(*model);
  AddLayoutServices(*model, PrintMeasurer);
  return model;
}

// What the user sees of a document, as the comparisons read it.
struct TShown {
  std::string Text;
  int32_t Sections = 0;
  int32_t Pages = 0;
};

// Whether a character is one of a word: blanks of every kind are not (a no-break space is how an
// empty paragraph or cell is kept), nor line, paragraph and cell marks, nor the noncharacters
// U+FFFE and U+FFFF, which XML cannot hold.
bool IsLetter(Char AChar) {
  return AChar > u' ' && AChar != u'\u00A0' && !(AChar >= u'\u2000' && AChar <= u'\u200B') &&
         AChar != u'\u2028' && AChar != u'\u2029' && AChar != u'\u202F' && AChar != u'\u205F' &&
         AChar != u'\u3000' && AChar != u'\uFEFF' && AChar != 0xFFFE && AChar != 0xFFFF;
}

// The main text; where a format keeps the words a user reads and not their spacing, breaks or
// fields' codes (HTML), its letters outside the codes alone.
std::string MainText(TdxDocumentModel& AModel, bool ALettersOnly) {
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  const String text = main.GetPlainText(0, main.DocumentEndLogPosition());
  if (!ALettersOnly) {
    // Every character but the paragraph marks: a table's structure mended on the way (an empty
    // paragraph that closes a nested cell) is no change of the text a user reads.
    // Nor what XML cannot hold (DOCX and HTML drop it): the controls but a tab (a field's marks
    // too, its code and result stay), and the noncharacters U+FFFE and U+FFFF.
    String characters;
    for (const Char c : text)
      if ((c >= u' ' || c == u'\t') && c != 0xFFFE && c != 0xFFFF) characters += c;
    return platform::ToUtf8(characters);
  }
  String letters, skipped;   // skipped: the letters of codes since the outermost field began
  std::vector<bool> inCode;  // for each open field, whether its code is being read
  for (const Char c : text) {
    if (c == 0x13) {
      inCode.push_back(true);
    } else if (c == 0x14) {
      if (!inCode.empty()) inCode.back() = false;
    } else if (c == 0x15) {
      if (!inCode.empty()) inCode.pop_back();
      if (inCode.empty()) skipped.clear();
    } else if (IsLetter(c)) {
      (std::find(inCode.begin(), inCode.end(), true) == inCode.end() ? letters : skipped) += c;
    }
  }
  // A field mark that no end follows is a character of plain text, not a field.
  if (!inCode.empty()) letters += skipped;
  return platform::ToUtf8(letters);
}

// Whether a cell that continues a vertical merge holds anything: our HTML, which leaves such cells
// out, writes what they hold after the text of the merge's first cell (as the merged cell shows
// it), so that the same letters come in another order.
bool HasTextInCoveredCells(TdxDocumentModel& AModel) {
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  const TdxTableCollection& tables = *main.Tables();
  for (int32_t t = 0; t < tables.Count(); ++t)
    for (const TdxTableRow* row : *tables.GetTable(t)->Rows())
      for (const TdxTableCell* cell : *row->Cells())
        if (cell->VerticalMerging() == TdxMergingState::Continue &&
            (cell->StartParagraphIndex() != cell->EndParagraphIndex() ||
             !main.Paragraphs()->GetItem(cell->StartParagraphIndex())->IsEmpty()))
          return true;
  return false;
}

std::string SortedLetters(std::string ALetters) {
  std::sort(ALetters.begin(), ALetters.end());
  return ALetters;
}

// The letters of a plain-text file: its words as a user reads them.
std::string PlainTextLetters(const std::vector<uint8_t>& AFile) {
  std::string letters;
  for (const uint8_t b : AFile)
    if (b > ' ') letters += static_cast<char>(b);
  return letters;
}

// Lays the document out for print and, with APdf, prints it to PDF: answers the pages printed.
int32_t Print(TdxDocumentModel& AModel, bool APdf) {
  TdxRichEditDocumentReportLink link;
  link.Build(AModel);
  if (link.Report() == nullptr) {
    std::fprintf(stderr, "fuzz: no report was built\n");
    std::abort();
  }
  if (!APdf) return static_cast<int32_t>(link.Report()->Pages().size());
  std::vector<TdxPrinterPage> sheets;
  for (int32_t i = 0; i < static_cast<int32_t>(link.PageInfos().size()); ++i)
    sheets.push_back(link.PrinterPage(i));
  const std::vector<uint8_t> pdf = ReportToPdf(*link.Report(), sheets, link.DocumentDpi());
  if (pdf.size() < 5 || std::memcmp(pdf.data(), "%PDF-", 5) != 0) {
    std::fprintf(stderr, "fuzz: the PDF is not one (%zu bytes)\n", pdf.size());
    std::abort();
  }
  return static_cast<int32_t>(link.Report()->Pages().size());
}

TShown Show(TdxDocumentModel& AModel, bool ALettersOnly, bool APdf) {
  return {MainText(AModel, ALettersOnly), AModel.Sections()->Count(), Print(AModel, APdf)};
}

bool Load(TdxDocumentModel& AModel, const uint8_t* AData, size_t ASize, TFormat AFormat) {
  platform::MemoryStream stream(std::vector<uint8_t>(AData, AData + ASize));
  return LoadDocument(AModel, stream, AFormat);
}

const char* FormatName(TFormat AFormat) {
  switch (AFormat) {
    case TFormat::PlainText:
      return "plain text";
    case TFormat::Rtf:
      return "RTF";
    case TFormat::Html:
      return "HTML";
    case TFormat::OpenXml:
      return "DOCX";
    case TFormat::Doc:
      return "DOC";
    default:
      return "?";
  }
}

// The target reading AFormat's files.
const char* TargetOf(TFormat AFormat) {
  switch (AFormat) {
    case TFormat::PlainText:
      return "text";
    case TFormat::Rtf:
      return "rtf";
    case TFormat::Html:
      return "html";
    case TFormat::OpenXml:
      return "docx";
    default:
      return "doc";
  }
}

// With OFFICE_FUZZ_WRITE_SEEDS set to a folder, each writer's file of an input, when small, goes
// to the folder of the target that reads it: seeds of every format from the files of one.
void KeepSeed(TFormat AFormat, const std::vector<uint8_t>& AFile) {
  static const char* const folder = std::getenv("OFFICE_FUZZ_WRITE_SEEDS");
  if (folder == nullptr || AFile.empty() || AFile.size() > 64 * 1024) return;
  uint64_t hash = 14695981039346656037u;
  for (const uint8_t b : AFile) hash = (hash ^ b) * 1099511628211u;
  const std::string name =
      std::string(folder) + "/" + TargetOf(AFormat) + "/" + Reader + "-" + std::to_string(hash);
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(AFile.data()), static_cast<std::streamsize>(AFile.size()));
}

// One side of a difference, 4,000 bytes as they are (a text may hold a NUL) from AFrom, a
// character's first byte: a window that starts before the first difference, so that what a long
// text lost is shown and not the letters that came into the window once it was gone.
void PrintSide(const char* AName, const std::string& AText, size_t AFrom) {
  std::fprintf(stderr, "-- %s (%zu bytes, from byte %zu):\n", AName, AText.size(), AFrom);
  if (AFrom < AText.size())
    std::fwrite(AText.data() + AFrom, 1, std::min<size_t>(AText.size() - AFrom, 4000), stderr);
  std::fputc('\n', stderr);
}

[[noreturn]] void Differs(TFormat AFormat, const char* AWhat, const std::string& ABefore,
                          const std::string& AAfter) {
  std::fprintf(stderr, "\n== our %s: %s\n", FormatName(AFormat), AWhat);
  const auto common = static_cast<size_t>(
      std::mismatch(ABefore.begin(), ABefore.end(), AAfter.begin(), AAfter.end()).first - ABefore.begin());
  size_t from = common > 1000 ? common - 1000 : 0;
  while (from > 0 && (static_cast<unsigned char>(ABefore[from]) & 0xC0) == 0x80) --from;  // a UTF-8 start
  PrintSide("before", ABefore, from);
  PrintSide("after", AAfter, from);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No display, and the fonts of the tests, so that a page count found here is found again there.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("FONTCONFIG_FILE", OFFICE_FUZZ_FONTCONFIG_FILE, 1);
  if (const char* checks = std::getenv("OFFICE_FUZZ_CHECKS")) {
    const std::string list = checks;
    CheckText = list.find("text") != std::string::npos;
    CheckSections = list.find("sections") != std::string::npos;
    CheckPages = list.find("pages") != std::string::npos;
  }
  ReaderFormat = Reader == "rtf"    ? TFormat::Rtf
                 : Reader == "docx" ? TFormat::OpenXml
                 : Reader == "doc"  ? TFormat::Doc
                 : Reader == "html" ? TFormat::Html
                 : Reader == "text" ? TFormat::PlainText
                                    : TFormat::Undefined;
  if (ReaderFormat == TFormat::Undefined) {
    std::fprintf(stderr, "fuzz: no document reader %s\n", Reader.c_str());
    std::abort();
  }
  platform::text::SetSystemCodePages(1252, 437);
  platform::EnsureGuiApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  InitializeOpenXmlFormat();
  InitializeDocFormat();
  InitializeHtmlFormat();
  RegisterScreenMeasurementFactories();
  RegisterQtDocumentPrinting();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  std::unique_ptr<TdxDocumentModel> model = NewDocument();
  try {
    if (!Load(*model, AData, ASize, ReaderFormat)) return 0;
  } catch (const platform::Exception&) {
    return 0;  // refused with the reader's message: what a user is shown
  }
  const TShown exact = Show(*model, false, true);
  const std::string letters = MainText(*model, true);
  for (const TFormat format :
       {TFormat::Rtf, TFormat::OpenXml, TFormat::Doc, TFormat::Html, TFormat::PlainText}) {
    platform::MemoryStream saved;
    try {
      SaveDocument(*model, saved, format);
    } catch (const platform::Exception&) {
      continue;  // refused with a message (DOC past what its counts hold)
    }
    KeepSeed(format, saved.Data());
    std::unique_ptr<TdxDocumentModel> again = NewDocument();
    try {
      if (!Load(*again, saved.Data().data(), saved.Data().size(), format))
        Differs(format, "does not read back", "", "");
    } catch (const platform::Exception& e) {
      Differs(format, "does not read back", platform::ToUtf8(e.Message()), "");
    }
    // Plain text shows list numbers and notes as text: a second save must give the same words. HTML
    // keeps the words, not their spacing, breaks or field codes; neither keeps sections or pages.
    if (format == TFormat::PlainText) {
      Print(*again, false);
      platform::MemoryStream second;
      SaveDocument(*again, second, format);
      const std::string first = PlainTextLetters(saved.Data()), next = PlainTextLetters(second.Data());
      if (CheckText && next != first) Differs(format, "text of a second save", first, next);
      continue;
    }
    const bool words = format == TFormat::Html;
    const TShown read = Show(*again, words, false);
    if (CheckText && read.Text != (words ? letters : exact.Text) &&
        !(words && HasTextInCoveredCells(*model) && SortedLetters(read.Text) == SortedLetters(letters)))
      Differs(format, "text", words ? letters : exact.Text, read.Text);
    if (words) continue;
    if (CheckSections && read.Sections != exact.Sections)
      Differs(format, "sections", std::to_string(exact.Sections), std::to_string(read.Sections));
    if (CheckPages && read.Pages != exact.Pages)
      Differs(format, "pages", std::to_string(exact.Pages), std::to_string(read.Pages));
  }
  return 0;
}
