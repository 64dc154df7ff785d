// The word processor's readers on generated worst cases that once grew faster than their input:
// our own DOCX of many paragraphs, DOCX complex fields nested deep, RTF tables of many fonts,
// styles, lists and tab stops, many paragraphs and sections, DOCX sections, cells in a row
// without a grid, abstract numberings, a long style chain, alternative-format chunks of the
// document itself, a DOCX whose one part inflates to the package's caps, and an RTF of many page
// breaks, which is laid out as well (headless: run with QT_QPA_PLATFORM=offscreen). Each case
// runs at two or three sizes, loaded into a document that already holds text, a table and a
// header; prints seconds and the peak heap of each, so that linear growth shows as a constant
// time per item.
//
// Figures of RelWithDebInfo builds on a shared machine running eight other builds: wall times vary
// by half either way, so growth is judged by the instructions of the loads alone (callgrind, both
// loads of a case, the heap sampler's thread left out).
// - RtfStyles 25,000 / 50,000 / 100,000: 6.17 / 18.6 / - G instructions (three times for twice
//   the styles) and 0.78 / 2.09 / 3.92 s before (every style added searched the whole collection
//   for itself); 3.06 / - / 12.27 G (4.0 times for four times) and 0.44 / 0.72 / 1.57 s after.
//   Peak heap 60 / 120 / 240 MB, as before.
// - RtfPageBreaks 12,500 / 25,000 / 50,000 pages: layout 0.26 / 0.44 / 1.18 s before, a fifth of
//   it spent telling every page the growing page count on every 101st change; after 0.22 / 0.53 /
//   1.17 s on a busier machine, that refresh down to 2 %, and 1.03 / - / 4.02 G instructions
//   (3.9 times for four times the pages). Load 0.02 / 0.03 / 0.2 s; peak 13 / 26 / 52 MB.
// - RtfCharacterStyles 25,000 / 50,000 / 100,000: every style searched the collection by name
//   before; after 0.27 / 1.50 / 1.47 s (the machine's load), 1.62 / - / 6.51 G instructions
//   (4.0 times); peak 31 / 62 / 124 MB.
// - RtfLists 5,000 / 10,000 / 20,000 (the reader keeps at most 16,384 lists): peak heap 73 / 146 /
//   216 MB before, 66 / 133 / 216 MB after the planned lists are reserved at once; 0.31 / 0.83 /
//   0.79 s on a calmer moment of the machine.
// - RtfSections 5,000 / 20,000: 0.87 / 3.52 G instructions (4.06 times), DocxSections 5,000 /
//   20,000: 1.56 / 6.27 G (4.03 times): linear; their wall times (0.10 / 0.31 / 0.48 s and
//   0.22 / 0.66 / 0.74 s) grow faster only with the machine's load. About 4 KB of peak heap per
//   section: the section's ten setting objects and the load's kept history items.
// - RtfParagraphs 50,000 / 100,000 / 200,000: 0.39 / 0.82 / 1.67 s, 74 / 149 / 298 MB, linear.
//   Where the 1.4 KB of peak heap per paragraph goes (heaptrack at 50,000): about 0.8 KB is the
//   model itself (the paragraph, 112 bytes, with its two property objects of 112 bytes and one of
//   64; a text run of 80 bytes and a paragraph-mark run of 72, each with character properties of
//   120 bytes), about 0.27 KB the history items that the load's history keeps alive until the load
//   ends (text and paragraph insertions, property changes), and about 0.25 KB the paragraph as
//   the RTF reader collected it (its run vector and formatting), kept until the document is
//   filled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchmarkMain.h"
#include "bench/LiveHeap.h"
#include "bench/ScreenLayout.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

using docxtest::kR;
using docxtest::kW;

// What the user had open before the load: text, a table and a header.
void FillOpenDocument(TdxDocumentModel& AModel) {
  TdxPieceTable& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  main.InsertText(0, u"before");
  for (int i = 0; i < 5; ++i) main.InsertParagraph(0);
  main.ConvertParagraphsToTable(0, 2, 2);
  AModel.GetSection(0)->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  static_cast<TdxSimplePieceTable*>(
      AModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      ->InsertText(0, u"header");
}

// Our own document: ten runs of varied formatting per paragraph.
void BuildParagraphs(TdxDocumentModel& AModel, int32_t AParagraphs) {
  static const char16_t* const Texts[] = {u"Lorem ipsum ", u"dolor sit amet, ", u"consectetur ",
                                          u"adipiscing elit ", u"sed do "};
  TdxSimplePieceTable& table = *AModel.MainPieceTable();
  AModel.BeginUpdate();
  TdxInputPosition position(&table);
  position.SetLogPosition(0);
  position.SetParagraphIndex(0);
  uint32_t seed = 7;
  for (int32_t p = 0; p < AParagraphs; ++p) {
    for (int32_t r = 0; r < 10; ++r) {
      TdxCharacterFormattingInfo info;
      info.CopyFrom(*TdxCharacterFormattingInfo::CreateDefaultItem());
      info.SetFontBold(r % 3 == 0);
      info.SetFontItalic(r % 4 == 1);
      position.CharacterFormatting().CopyFrom(info, TdxCharacterFormattingOptions::AllOptions());
      position.MergedCharacterFormatting().CopyFrom(info);
      // Words of their own in every run, so that the package deflates as a real document does.
      String words = Texts[(p + r) % 5];
      for (int w = 0; w < 3; ++w) {
        seed = seed * 1103515245u + 12345u;
        for (int c = 0; c < 6; ++c) words += static_cast<Char>(u'a' + (seed >> (c * 4 + 4)) % 26);
        words += u' ';
      }
      table.InsertText(position, words);
    }
    if (p + 1 == AParagraphs) break;
    table.InsertParagraph(position, position.LogPosition());
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
  }
  AModel.EndUpdate();
}

std::vector<uint8_t> SaveDocx(TdxDocumentModel& AModel) {
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&AModel, nullptr).Export(stream);
  return stream.Data();
}

// A package of a main part, its relations and the parts beside it.
std::vector<uint8_t> DocxPackage(const std::string& ABody, const std::string& ADocumentRelations = "",
                                 std::vector<std::pair<std::string, std::string>> AParts = {}) {
  AParts.insert(
      AParts.begin(),
      {{"[Content_Types].xml",
        "<?xml version=\"1.0\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
       {"_rels/.rels",
        docxtest::Relationships(docxtest::Relation("rId1", kR + "/officeDocument", "word/document.xml"))},
       {"word/document.xml", "<?xml version=\"1.0\"?><w:document xmlns:w=\"" + kW + "\" xmlns:r=\"" + kR +
                                 "\"><w:body>" + ABody + "</w:body></w:document>"},
       {"word/_rels/document.xml.rels", docxtest::Relationships(ADocumentRelations)}});
  return docxtest::Package(AParts);
}

std::string Repeat(int64_t ACount, const std::function<std::string(int64_t)>& AItem) {
  std::string result;
  for (int64_t i = 0; i < ACount; ++i) result += AItem(i);
  return result;
}

using TCaseBuilder = std::function<std::vector<uint8_t>(int64_t)>;

struct TCase {
  TdxRichEditDocumentFormat Format;
  TCaseBuilder Build;
  bool LaidOut = false;  // the loaded document is laid out too, and its time printed apart
};

// Loads the file into a document that holds text, a table and a header, and lays it out when the
// case asks; false when refused.
bool LoadCase(const TCase& ACase, const std::vector<uint8_t>& AFile, double* ALayoutSeconds = nullptr,
              int32_t* APages = nullptr) {
  TdxDocumentModel model;
  FillOpenDocument(model);
  platform::MemoryStream stream(AFile);
  try {
    if (ACase.Format == TdxRichEditDocumentFormat::OpenXml)
      LoadDocumentOpenXmlContent(model, stream);
    else
      LoadDocumentRtfContent(model, stream);
  } catch (const std::exception& E) {
    if (std::getenv("OFFICE_BENCH_VERBOSE")) std::fprintf(stderr, "refused: %s\n", E.what());
    return false;  // a refused file: its time to refusal is what is measured
  }
  if (ACase.LaidOut) {
    const auto start = std::chrono::steady_clock::now();
    const int32_t pages = LayOutWithScreenFonts(model);
    if (APages != nullptr) *APages = pages;
    if (ALayoutSeconds != nullptr)
      *ALayoutSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return true;
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What a package's main part inflates to, as its directory declares it: the writer's share of the
// ratio the package caps; 0 for a package refused as a whole.
int64_t MainPartSize(const std::vector<uint8_t>& AFile) {
  try {
    return std::max<int64_t>(platform::ZipReader(AFile).EntrySize(u"word/document.xml"), 0);
  } catch (const platform::ZipException&) {
    return 0;
  }
}

// The time is taken on a load of its own: the heap sampler asks the allocator for its totals
// thousands of times a second, which slows a load that frees much.
void Measure(benchmark::State& AState, const TCase& ACase) {
  InitializeOpenXmlFormat();
  InitializeRtfFormat();
  const std::vector<uint8_t> file = ACase.Build(AState.range(0));
  if (const char* dump = std::getenv("OFFICE_BENCH_DUMP"))
    if (FILE* out = std::fopen(dump, "wb")) {
      std::fwrite(file.data(), 1, file.size(), out);
      std::fclose(out);
    }
  if (ACase.LaidOut) platform::EnsureGuiApplication();
  int64_t peak = 0;
  double seconds = 0, cpuSeconds = 0;
  double layoutSeconds = 0;
  int32_t pages = 0;
  bool loaded = true;
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    loaded = LoadCase(ACase, file, &layoutSeconds, &pages);
    cpuSeconds = ThreadCpuSeconds() - cpuStart;
    // The load's own time: the layout's is printed apart.
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - layoutSeconds;
    LiveHeapPeakSampler sampler;
    LoadCase(ACase, file);
    peak = std::max(peak, sampler.Stop());
  }
  AState.counters["seconds"] = seconds;
  AState.counters["us_per_item"] = seconds * 1e6 / static_cast<double>(AState.range(0));
  // The processor time of the load (and of the layout, for the cases laid out): on a machine
  // shared with other work it shows the growth that the wall time blurs.
  AState.counters["cpu_us_per_item"] = cpuSeconds * 1e6 / static_cast<double>(AState.range(0));
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["file_MB"] = static_cast<double>(file.size()) / (1 << 20);
  if (ACase.Format == TdxRichEditDocumentFormat::OpenXml)
    AState.counters["main_part_MB"] = static_cast<double>(MainPartSize(file)) / (1 << 20);
  AState.counters["refused"] = loaded ? 0 : 1;
  if (ACase.LaidOut) {
    AState.counters["layout_seconds"] = layoutSeconds;
    AState.counters["pages"] = pages;
  }
}

std::string Rtf(const std::string& AHeader, const std::string& ABody) {
  return "{\\rtf1\\ansi\\deff0" + AHeader + ABody + "}";
}

std::vector<uint8_t> Bytes(const std::string& AText) {
  return std::vector<uint8_t>(AText.begin(), AText.end());
}

// --- item: our own DOCX, nested fields ---------------------------------------------------------

const TCase OwnDocx{TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
                      TdxDocumentModel model;
                      BuildParagraphs(model, static_cast<int32_t>(ACount));
                      return SaveDocx(model);
                    }};

const TCase NestedFields{
    TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
      std::string body = "<w:p>";
      for (int64_t i = 0; i < ACount; ++i)
        body +=
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> NOSUCH "
            "</w:instrText></w:r>";
      for (int64_t i = 0; i < ACount; ++i)
        body +=
            "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>x</w:t></w:r><w:r>"
            "<w:fldChar w:fldCharType=\"end\"/></w:r>";
      return DocxPackage(body + "</w:p>");
    }};

// --- item: RTF tables and DOCX parts of many entries --------------------------------------------

std::string Num(int64_t AValue) { return std::to_string(AValue); }

const TCase RtfFonts{TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
                       return Bytes(Rtf("{\\fonttbl" +
                                            Repeat(ACount,
                                                   [](int64_t I) {
                                                     return "{\\f" + Num(I) + "\\fcharset" +
                                                            (I % 2 ? "204" : "0") + " Font" + Num(I) + ";}";
                                                   }) +
                                            "}",
                                        "\\f7 a\\par"));
                     }};

const TCase RtfStyles{
    TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
      return Bytes(Rtf(
          "{\\stylesheet{\\s0 Normal;}" +
              Repeat(ACount,
                     [](int64_t I) { return "{\\s" + Num(I + 1) + "\\sbasedon0\\b Style" + Num(I) + ";}"; }) +
              "}",
          "\\s3 a\\par"));
    }};

const TCase RtfCharacterStyles{TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
                                 return Bytes(Rtf("{\\stylesheet{\\s0 Normal;}" +
                                                      Repeat(ACount,
                                                             [](int64_t I) {
                                                               return "{\\*\\cs" + Num(I + 10) +
                                                                      "\\additive\\b Character" + Num(I) +
                                                                      ";}";
                                                             }) +
                                                      "}",
                                                  "{\\cs12 a}\\par"));
                               }};

const TCase RtfStyleChain{TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
                            return Bytes(Rtf("{\\stylesheet{\\s0 Normal;}" +
                                                 Repeat(ACount,
                                                        [](int64_t I) {
                                                          return "{\\s" + Num(I + 1) + "\\sbasedon" + Num(I) +
                                                                 "\\fi" + Num(I % 100) + " Style" + Num(I) +
                                                                 ";}";
                                                        }) +
                                                 "}",
                                             "\\s" + Num(ACount) + " a\\par"));
                          }};

const TCase RtfLists{
    TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
      const std::string lists = "{\\*\\listtable" +
                                Repeat(ACount,
                                       [](int64_t I) {
                                         return "{\\list\\listtemplateid" + Num(I + 1) +
                                                "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'"
                                                "00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid" +
                                                Num(I + 1) + "}";
                                       }) +
                                "}";
      const std::string overrides = "{\\*\\listoverridetable" +
                                    Repeat(ACount,
                                           [](int64_t I) {
                                             return "{\\listoverride\\listid" + Num(I + 1) +
                                                    "\\listoverridecount0\\ls" + Num(I + 1) + "}";
                                           }) +
                                    "}";
      return Bytes(Rtf(lists + overrides, "\\ls1\\ilvl0 a\\par"));
    }};

const TCase RtfTabStops{TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
                          return Bytes(Rtf("", "\\pard" + Repeat(ACount, [](int64_t I) {
                                                 return "\\tx" + Num(I + 1);
                                               }) + " a\\par"));
                        }};

const TCase RtfParagraphs{TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
                            return Bytes(Rtf("", Repeat(ACount, [](int64_t) { return "a\\par "; })));
                          }};

const TCase RtfSections{TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
                          return Bytes(Rtf("", Repeat(ACount, [](int64_t) { return "a\\sect "; })));
                        }};

const TCase RtfPageBreaks{
    TdxRichEditDocumentFormat::Rtf,
    [](int64_t ACount) { return Bytes(Rtf("", Repeat(ACount, [](int64_t) { return "a\\page "; }))); }, true};

const TCase DocxSections{TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
                           return DocxPackage(Repeat(ACount, [](int64_t) {
                             return "<w:p><w:pPr><w:sectPr><w:type w:val=\"continuous\"/></w:sectPr></w:pPr>"
                                    "<w:r><w:t>a</w:t></w:r></w:p>";
                           }));
                         }};

const TCase DocxCellsWithoutGrid{
    TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
      return DocxPackage("<w:tbl><w:tr>" +
                         Repeat(ACount, [](int64_t) { return std::string("<w:tc><w:p/></w:tc>"); }) +
                         "</w:tr></w:tbl><w:p/>");
    }};

const TCase DocxAbstractNumberings{
    TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
      const std::string numbering =
          "<?xml version=\"1.0\"?><w:numbering xmlns:w=\"" + kW + "\">" +
          Repeat(
              ACount,
              [](int64_t I) {
                return "<w:abstractNum w:abstractNumId=\"" + Num(I) +
                       "\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText "
                       "w:val=\"%1.\"/></w:lvl></w:abstractNum>";
              }) +
          Repeat(ACount,
                 [](int64_t I) {
                   return "<w:num w:numId=\"" + Num(I + 1) + "\"><w:abstractNumId w:val=\"" + Num(I) +
                          "\"/></w:num>";
                 }) +
          "</w:numbering>";
      return DocxPackage(
          "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
          "<w:r><w:t>a</w:t></w:r></w:p>",
          docxtest::Relation("n1", kR + "/numbering", "numbering.xml"), {{"word/numbering.xml", numbering}});
    }};

const TCase DocxStyleChain{
    TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
      const std::string styles =
          "<?xml version=\"1.0\"?><w:styles xmlns:w=\"" + kW + "\">" +
          Repeat(ACount,
                 [](int64_t I) {
                   return "<w:style w:type=\"paragraph\" w:styleId=\"s" + Num(I) +
                          "\"><w:name w:val=\"Style " + Num(I) + "\"/>" +
                          (I > 0 ? "<w:basedOn w:val=\"s" + Num(I - 1) + "\"/>" : std::string()) +
                          "<w:pPr><w:ind w:left=\"" + Num(I % 100) + "\"/></w:pPr></w:style>";
                 }) +
          "</w:styles>";
      return DocxPackage(
          "<w:p><w:pPr><w:pStyle w:val=\"s" + Num(ACount - 1) + "\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>",
          docxtest::Relation("s1", kR + "/styles", "styles.xml"), {{"word/styles.xml", styles}});
    }};

// The package holds a copy of itself (without that copy) as the part every chunk names.
const TCase DocxSelfAltChunks{
    TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
      const std::string body = "<w:p><w:r><w:t>a</w:t></w:r></w:p>" + Repeat(ACount, [](int64_t) {
                                 return std::string("<w:altChunk r:id=\"c\"/>");
                               });
      const std::string relations = docxtest::Relation("c", kR + "/aFChunk", "self.docx");
      const std::vector<uint8_t> inner = DocxPackage(body, relations);
      return DocxPackage(body, relations, {{"word/self.docx", std::string(inner.begin(), inner.end())}});
    }};

// One main part of a few paragraphs and a long stretch of blanks between them: it deflates about
// a hundred times, so that the package stays within the entry's ratio cap while the part grows
// toward the total cap.
const TCase DocxLargePart{TdxRichEditDocumentFormat::OpenXml, [](int64_t AMegabytes) {
                            std::string body;
                            const int64_t size = AMegabytes << 20;
                            uint32_t seed = 1;
                            while (static_cast<int64_t>(body.size()) < size) {
                              body += "<w:p><w:r><w:t>";
                              for (int i = 0; i < 12; ++i) {
                                seed = seed * 1103515245u + 12345u;
                                body += static_cast<char>('a' + (seed >> 16) % 26);
                              }
                              body += "</w:t></w:r></w:p>";
                              body.append(1500, ' ');
                            }
                            return DocxPackage(body);
                          }};

void BM_OwnDocx(benchmark::State& AState) { Measure(AState, OwnDocx); }
void BM_NestedFields(benchmark::State& AState) { Measure(AState, NestedFields); }
void BM_RtfFonts(benchmark::State& AState) { Measure(AState, RtfFonts); }
void BM_RtfStyles(benchmark::State& AState) { Measure(AState, RtfStyles); }
void BM_RtfCharacterStyles(benchmark::State& AState) { Measure(AState, RtfCharacterStyles); }
void BM_RtfStyleChain(benchmark::State& AState) { Measure(AState, RtfStyleChain); }
void BM_RtfLists(benchmark::State& AState) { Measure(AState, RtfLists); }
void BM_RtfTabStops(benchmark::State& AState) { Measure(AState, RtfTabStops); }
void BM_RtfParagraphs(benchmark::State& AState) { Measure(AState, RtfParagraphs); }
void BM_RtfSections(benchmark::State& AState) { Measure(AState, RtfSections); }
void BM_RtfPageBreaks(benchmark::State& AState) { Measure(AState, RtfPageBreaks); }
void BM_DocxSections(benchmark::State& AState) { Measure(AState, DocxSections); }
void BM_DocxCellsWithoutGrid(benchmark::State& AState) { Measure(AState, DocxCellsWithoutGrid); }
void BM_DocxAbstractNumberings(benchmark::State& AState) { Measure(AState, DocxAbstractNumberings); }
void BM_DocxStyleChain(benchmark::State& AState) { Measure(AState, DocxStyleChain); }
void BM_DocxSelfAltChunks(benchmark::State& AState) { Measure(AState, DocxSelfAltChunks); }
void BM_DocxLargePart(benchmark::State& AState) { Measure(AState, DocxLargePart); }

}  // namespace

BENCHMARK(BM_OwnDocx)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(30000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_NestedFields)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);
#define OFFICE_GROWTH_BENCH(NAME, A, B, C) \
  BENCHMARK(NAME)->Arg(A)->Arg(B)->Arg(C)->Unit(benchmark::kMillisecond)->Iterations(1)
OFFICE_GROWTH_BENCH(BM_RtfFonts, 25000, 50000, 100000);
OFFICE_GROWTH_BENCH(BM_RtfStyles, 25000, 50000, 100000);
OFFICE_GROWTH_BENCH(BM_RtfCharacterStyles, 25000, 50000, 100000);
OFFICE_GROWTH_BENCH(BM_RtfStyleChain, 2500, 5000, 10000);
OFFICE_GROWTH_BENCH(BM_RtfLists, 5000, 10000, 20000);
OFFICE_GROWTH_BENCH(BM_RtfTabStops, 25000, 50000, 100000);
OFFICE_GROWTH_BENCH(BM_RtfParagraphs, 50000, 100000, 200000);
OFFICE_GROWTH_BENCH(BM_RtfSections, 5000, 10000, 20000);
OFFICE_GROWTH_BENCH(BM_RtfPageBreaks, 12500, 25000, 50000);
OFFICE_GROWTH_BENCH(BM_DocxSections, 5000, 10000, 20000);
OFFICE_GROWTH_BENCH(BM_DocxCellsWithoutGrid, 2500, 5000, 10000);
OFFICE_GROWTH_BENCH(BM_DocxAbstractNumberings, 2500, 5000, 10000);
OFFICE_GROWTH_BENCH(BM_DocxStyleChain, 2500, 5000, 10000);
OFFICE_GROWTH_BENCH(BM_DocxSelfAltChunks, 500, 1000, 2000);
// Megabytes of the main part: the last is past the total cap of a package of its size.
OFFICE_GROWTH_BENCH(BM_DocxLargePart, 16, 32, 400);

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
