// Hostile inputs whose work once grew faster than what they hold, each generated at two sizes ten
// times apart and taken the whole way a user's file goes (headless: run with
// QT_QPA_PLATFORM=offscreen): loaded with the field engine, printed to PDF as the conversion tool
// prints (a copy for export laid out for print, its report cells and the PDF drawing), saved by
// each writer and each writer's file loaded again once the document is gone. Prints the seconds
// of every step, the slowest save and reload, the pages printed, and (from a second round under
// the heap sampler) the peak live heap of all the steps and that peak over the loaded document's
// own heap, so that a cost that grows faster than the input shows as a ratio above ten between
// the two sizes. A step that refuses (a writer that cannot hold the document, a reader that
// cannot read a writer's file) is counted in `refused`.
//
// The cases: fields left open over as many paragraphs (each paragraph opens a field whose code
// runs on to the end), IF fields nested in one paragraph, DOCVARIABLE fields of one
// 10,000-character variable, a document variable of many lines that a field shows, plain
// paragraphs (their own HTML read again), references to one footnote, rows of exact heights;
// DOCVARIABLE fields of a variable of one 10,000-letter word in footnotes and in one header
// paragraph, HYPERLINK fields whose results run on to the end from each paragraph or each cell of
// a table's rows, HTML tables nested in each other's second row whose cells span 65,535 rows,
// HTML paragraphs of one link each, RTF groups nested under a long font name or inside a
// bookmark name, a header laid out on each page (a rectangle beside DOCVARIABLE fields, one
// long paragraph of words), and runs under long font names (RTF runs alternating two names, or
// two names that differ only in case, or bold under one name; HTML spans of two CSS classes),
// and an HTML table whose every row starts with a cell spanning past its end (sized by its rows,
// and by its covered cells), and the print's copy of that table alone; a cell between a dotted and
// a wavy border on pages an inch wide, and a header row ten times its page's height.
//
// Figures (Release, -O2, a shared machine running other builds, so times vary by a third either
// way; the larger size, before -> after the changes that came with this benchmark):
// - FieldsOpenAcrossParagraphs 2,000: print 5.88 -> 0.27 s (every paragraph looked for its first
//   visible run run by run through the code left open), slowest save 0.61 -> 0.057 s (the HTML
//   writer read each hyperlink's parent code whole for its first word). 200: 0.06 / 0.03 s.
// - NestedFieldsInOneParagraph 20,000: slowest save 1.50 -> 0.19 s (each field mark looked up from
//   the paragraph's end), slowest reload 9.8 -> 0.63 s (our DOC: each field's begin found by a walk
//   back); 2,000: 0.034 -> 0.020 s and 0.22 -> 0.10 s. Our RTF of it (40,000 groups open at
//   once) reloads in 0.31 s and 75 MB of peak heap; before each field added as the reader closes
//   it listed every field inside it, and stored the list for its undo: 6.5 s and 927 MB.
// - DocVariableFields 1,000: 2,560 -> 267 pages, print 4.78 -> 0.56 s, peak heap 707 -> 79 MB: one
//   update's results add at most 2^20 characters (100 fields: 256 pages either way).
// - FootnoteReferences 20,000 (1,050 pages): peak heap 1,390 -> 150 MB (each note's text buffer
//   took 64 KB), print 2.84 -> 1.99 s; 2,000: 137 -> 12 MB. Our DOC read back 0.050 / 0.90 ->
//   0.043 / 0.61 s at 2,000 / 20,000 (each note character looked for its place in the list of
//   the references from the first, each freed note searched the model's list of parts, and the
//   reader kept every step of the load to its end), peak 131 -> 118 MB. Print 0.063 / 0.81 to
//   0.91 s (13 to 16.3 times) -> 0.055 to 0.064 / 0.70 to 0.76 s: each reference was numbered by
//   its run's start, found by a walk from its paragraph's start at each row and after each note's
//   own mark, and each note's small layout made all the formatters' states (57 and 20
//   allocations a note).
// - ExactRowHeights 10,000 (8,770 pages while each row was taller than the one before): print
//   5.46 -> 1.43 s (a copied table reset its rows after each row's properties); 1,000 (225 pages)
//   0.12 / 0.09 s. With the heights repeated every 1,000 rows (432 / 4,316 pages): print 0.10 /
//   2.83 -> 0.78 s (each rollback at a page break walked the rows from the table's first). Our
//   RTF read back 0.0125 / 0.197 -> 0.0116 / 0.160 s (each row, before it had cells, was looked
//   for from the table's first row at each of its properties).
// - Linear before and after: DocVariableLines 8,000 / 80,000 (297 / 2,960 pages; print 0.21 /
//   2.39 s, the HTML reload 0.23 / 2.2 s) and Paragraphs 10,000 / 100,000 (218 / 2,170 pages;
//   print 0.49 / 5.4 s, the HTML reload 0.34 / 2.8 s): their cost per page and per paragraph
//   stays, at about 2 ms a printed page and 30 us a paragraph of our HTML read back.
//   DocVariableLines' load 0.042 / 0.55 s (11 to 15.7 times) -> 0.021 to 0.035 / 0.24 s: the
//   update's second pass put the 80,000 lines in again, with the undo steps of the first and both
//   copies alive at once.
// - DocVariableInNotes 10 / 100 notes (print 2.35 / 2.52 s) and DocVariableInHeader 20 / 200 fields
//   (print 0.51 / 2.25 s, 21 pages): the print copy's update adds at most 2^20 characters over
//   every story together, so the larger size shows no more; the fixtures of 100 notes and 200
//   header fields printed in 24.7 s and 96 s before (each story had a bound of its own, and the
//   header was laid out whole for every page), 4.9 s and 4.2 s after (docconvert).
// - ResultsOpenAcrossParagraphs 2,000 / 20,000: load 0.084 / 0.95 s, print 0.096 / 1.01 s, slowest
//   reload 0.24 / 2.46 s; before, 20,000 took over 30 s to print and 18 to 21 s to save RTF and
//   read our DOC back (each run's visibility asked every field around it, each hyperlink's result
//   was measured run by run, the hyperlink list rebuilt its keys for each field).
//   ResultsOpenAcrossTableRows 500 / 5,000 rows: load 0.046 / 0.53 s, print 0.12 / 1.33 s, slowest
//   reload 0.17 / 1.88 s (5,000: 4.5 / 9.5 s to load and print before).
// - NestedTablesRowSpan 20 / 200: load 5.4 / 57 ms, print 9.5 / 238 ms; 200 took 4.0 / 5.7 s
//   before (past the nesting limit each table's span ran to the end of the deepest table, which
//   grew a column per table). HtmlLinks 2,000 / 20,000: load 0.15 / 1.58 s, print 0.09 / 1.16 s,
//   slowest reload 0.19 / 1.98 s; 20,000 took 20.2 / 17.9 s to load and print before.
// - RtfGroupsUnderALongFontName 20,000 (225 KB) and RtfGroupsInABookmarkName 300,000 (590 KB):
//   2.34 and 2.42 GB of peak heap before, each group's saved state or destination a copy of the
//   name; now 14 and 42 MB (2,000 and 30,000: 0.8 and 2.5 MB), load 0.08 and 0.12 s, every step
//   under 0.01 s. The bookmark's peak is the open groups' own, about 140 bytes a group; 100 bytes
//   (2.6 / 30 MB) since the groups' states are kept in blocks rather than an array grown by
//   doubling, which held up to twice their slots and three times while it grew (2.6 / 42 MB).
// - HeaderFloatingObject 10 / 100 fields (2 / 11 pages): print 0.020 / 0.093 s; the fixture of 200
//   fields on 21 pages printed in 52.8 s before (an object in a header let its rows run past the
//   area, whole, on each page), 0.24 s after (docconvert), and 2.7 s while the anchor's paragraph
//   was still measured for each page (0.024 / 0.64 s here). HeaderLongParagraph 20,000 / 200,000
//   words (5 / 41 pages): print 0.014 / 0.092 s; the fixture of a million characters on 200 pages
//   printed in 8.3 s before (the paragraph measured again for each page), 0.19 s after.
// - Runs under long font names, 2,000 / 20,000 runs under names of 10,000 / 100,000 letters
//   (RtfRunsOfTwoLongFontNames, RtfBoldRunsUnderALongFontName, HtmlSpansOfTwoLongCssFontNames;
//   before -> after at 20,000): load 14.8 / 6.1 / 19.1 -> 0.05 / 0.04 / 0.23 s, peak heap 3.8 GB
//   -> 24 MB (each run's formatting held a copy of its name, and each look-up folded the whole
//   name), print 9.2 / 10.9 / 11.9 -> 1.4 / 1.5 / 1.4 s, slowest save (HTML) 10.7 / 8.6 -> 0.12 / 0.10 s,
//   slowest reload (our HTML) 16.4 / 13.7 -> 0.24 s. At 2,000 after: load 3 to 30 ms, print 0.03 s,
//   slowest save 6 ms, slowest reload 25 ms, peak 1.7 to 1.9 MB. Load, reloads and the peak grow
//   about tenfold; print still grows with the runs times the name (each printed brick's text is
//   looked up by its font's name in the report's text cache), the HTML save with the spans of one
//   paragraph squared (the writer's controls find their place among their siblings one by one).
//   RtfRunsOfLongFontNamesDifferingInCase: load 7.9 -> 0.019 s (2,000: 3 ms): its runs are one
//   formatting, each compared case-folded with the one before.
//   Later, with a family name cut to its first 255 letters where fonts are made and where the
//   report keeps its fonts (no family is named by more; the cut falls to the same face): print
//   1.56 / 1.52 / 1.53 -> 0.11 / 0.10 / 0.075 s at 20,000 (2,000: 0.024 / 0.013 / 0.011 s), and
//   RtfRunsOfLongFontNamesDifferingInCase 0.375 -> 0.048 s (2,000: 0.009 s), whose one paragraph
//   of one formatting the print's layout measured through a toolkit font looked up by its whole
//   name at each shaping.
// - RowSpanInEveryRow 100 / 1,000 rows: 5,050 / 500,500 covered cells, so a hundred times the
//   cells for ten times the rows, and about a hundred times the cost where it is linear in them:
//   load 0.16 / 12.2 s, the loaded document 8.2 / 763 MB (about 1.5 KB a covered cell), the
//   slowest save 0.08 / 10.5 s, our DOC, DOCX, RTF and HTML read back 0.18 / 15.9, 0.45 / 36.4,
//   0.10 / 12.7 and 0.11 / 15.0 s. Before, 1,000 rows took 31 s to load (the cell above each
//   covered cell, the merges the writers list, the table widths and the layout's row spans were
//   each found by a walk over a row or a column), and our DOCX and DOC of it 172 and 223 s to
//   read back (each row's grid set reset every row after it). Print 0.16 / 89 s (125 s before the
//   rollback's climbs were shared) still grows faster: each page break inside a merge lays the
//   rows out again from its first row; and the print copy doubles the heap (2.2 GB peak).
//   RowSpanGridPositions 50,000 / 500,000 (the same table of 317 / 1,001 rows, 50,086 / 500,500
//   covered cells, 8 / 24 pages; a busy machine): load 1.82 / 13.4 s, the loaded document 78 /
//   765 MB, print 2.73 / 39.2 s, slowest save (DOCX) 1.43 / 10.0 s, RTF 1.26 / 8.5 s, reloads of
//   our DOCX, DOC, HTML and RTF 4.6 / 50.1, 2.6 / 18.0, 1.8 / 20.7 and 0.74 / 7.3 s, peak heap
//   238 MB / 2.16 GB. All but the print grow about tenfold with the grid; the print fourteenfold,
//   from the restart at each page (89 s at 1,000 rows before its cell bounds left a hash map of a
//   node a cell and a merge's bottom cell was found once for every row it spans). The RTF of 1,000
//   rows is 78 MB (185 MB while each cell definition wrote its borders, direction and width).
//   Later, with the cell tree appending a cell after the last without its two searches, the HTML
//   reader's paragraph marks made without the insert command, the RTF table's background asked
//   once per table and its header put in front of the body: RowSpanGridPositions 500,000 load
//   7.9 and 9.4 -> 7.6 s in two runs each (a busy machine: this moves by more than it gained),
//   RTF save 4.9 and 4.5 -> 4.3 s; the conversion tool on the 1,000-row page, the fastest of five
//   loads 3.79 -> 3.44 s, to RTF 9.95 -> 9.5 s and 1,150 -> 1,093 MB. What is left per covered
//   cell: its properties copied from the merge's first cell (a fifth of the load), its paragraph
//   (the piece table's insertion, the mark's and paragraph's formatting copied in, a quarter),
//   and in the writers the cell's getters, each of which merges the cell's, style's and defaults'
//   properties again (nine in ten of the RTF save).
// - PrintCopyOfRowSpanTable 50,000 / 500,000: the print's copy of that table alone (the copy the
//   PDF is laid out from) 0.42 / 6.26 -> 0.32 / 3.27 s; the repair of vertical merges looked up the
//   cells above and below each merged cell from the start of their rows (the cube of the rows).
//   The copy holds 113 MB / 1.14 GB of heap above the document, about as much as the document.
// - Since a row takes at most 63 cells and a table 65,536 covered cells before the merges above
//   end (the formats hold no more columns): RowSpanInEveryRow 100 / 1,000 (5,050 / 63,000 covered
//   cells) load 0.05 / 0.81 s, print 0.04 / 1.23 s, slowest save 0.02 / 0.32 s, peak 16 / 246 MB;
//   RowSpanGridPositions 50,000 / 500,000 print 0.15 / 1.05 s, peak 72 / 243 MB (the larger
//   grid is no longer made whole, so it no longer grows tenfold).
// - Since a page break beside a merge whose text ended above it goes on without laying the rows
//   out again, and the rows a merge spans below a page move on with it: RowSpanInEveryRow 100 /
//   1,000 rows print 0.049 / 1.76 -> 0.045 / 0.78 s, RowSpanGridPositions 500,000 print 1.24 ->
//   0.59 s, NestedTablesRowSpan 200 print 0.45 -> 0.33 s (a break inside a nested table still laid
//   its enclosing table out again: 20 times the 20 tables' 0.017 s; see below). The two row-span cases are
//   sized as the reader makes the table: RowSpanInEveryRow by its file's rows at 1,000 / 10,000
//   (63,000 covered cells, and no more than 65,536 however many rows follow; model 44 / 75 MB,
//   24 / 233 pages: load 1.19 / 1.80 s, print 0.82 / 1.65 s, slowest reload 1.9 /
//   2.9 s, peak 246 / 399 MB), RowSpanGridPositions by its covered cells at 5,000 / 50,000 (112 /
//   826 rows; model 3.8 / 35.8 MB, load 0.064 / 0.82 s, print 0.045 / 0.52 s, HTML save 3 / 34 ms,
//   slowest reload 0.12 / 1.28 s), where its 500,000 held no more than 63,000.
// - TinyPageBorderedCell 2,000 / 20,000 words (201 / 2,001 pages an inch wide): print 0.10 /
//   0.59 s, peak 3.7 / 68 MB; each page drew its cell's dotted and wavy borders whole (the fixture
//   of 7,214 pages 61 s and 7.15 GB, now 1.7 s and 245 MB in the conversion tool).
//   HeaderRowTallerThanPage 500 / 5,000 words (50 / 500 pages): print 0.016 / 0.15 s, peak 1.6 /
//   64-84 MB, which still grows faster than the pages; the header is laid out once, and only its
//   rows and cells on the page are drawn (the fixture of 7,507 pages 123 s and 15.8 GB, now 2.7 s
//   and 662 MB). Since a line off the page takes no cell of the page's report (each page kept an
//   empty one for each of the header's lines): peak 1.34 / 18.1 MB, print 0.016 / 0.10 s, the
//   fixture 1.3 s and 165 MB. Of the larger peak, 16 MB is one of the PDF writer's two
//   compression buffers of that size at either size, which the sampler catches at the larger one.
//   NestedTablesRowSpan at 2,000 tables (its rows past the reader's 64 levels joining the deepest
//   table): print 10.0 -> 0.56 s since a page break in a nested table goes on without laying the
//   tables around it out again and a nested table's merge is measured once; 200 / 2,000 then load
//   0.027 / 0.37 s, print 0.047 / 0.51 s, and the DOC save and reload 16 and 20 times the smaller
//   size (0.12 and 0.52 s), HTML reload 15 times. Since our DOC reader resets the formatting of a
//   paragraph nested in 64 cells once rather than once per cell and table around it: 200 / 2,000
//   load 0.021 / 0.29 s, print 0.037 / 0.40 s, DOC save 6.2 / 81 ms, DOC reload 0.019 / 0.28 -
//   0.31 s (15.2 to 16.4 times: the cells tree still walks the 64 levels around the deepest table
//   as cells join it, and that table holds 274 / 3,874 rows, 14 times), HTML
//   reload 0.036 / 0.48 s; the growth check passes it on the least of three runs.
// - The HTML save, since the writer renders each finished paragraph or table at once, and a long
//   paragraph's spans as it goes, freeing their controls rather than holding the page's body whole
//   as a tree (10.3 times the instructions, but its render and freeing 13 to 20 times the time, the
//   tree past the cache): HtmlLinks 2,000 / 20,000 0.012 / 0.215 -> 0.010 / 0.106 s,
//   ResultsOpenAcrossParagraphs 0.017 / 0.274 -> 0.022 / 0.162 s, RtfSpansInOneParagraph 10,000 /
//   100,000 0.012 / 0.177 -> 0.009 / 0.094 s.
// - Our DOC save and reload at 15 to 18 times the smaller size, with tenfold the instructions
//   (callgrind): the writer made about 250 allocations a paragraph (each run's and paragraph's
//   group in a stream of its own, each modifier in two vectors, each page's groups a vector each,
//   the text a write a character) and the reader a property container a run and a descriptor a
//   field character, all freed cold at the end (the DOC reader's builder alone freed for 207 ms
//   at 10,000 ExactRowHeights rows, 6 ms at 1,000). Since the groups go through one buffer
//   straight to their page, runs of one group share a container and marks of one kind a
//   descriptor, before -> after at the larger size (one run each; the smaller sizes move by a
//   third from run to run): save HtmlLinks 159 -> 94 ms (17.7 -> 9.4 times),
//   ResultsOpenAcrossParagraphs 156 -> 97 ms (16.5 -> 11.4); reload ExactRowHeights 436 -> 432
//   ms (16.4 -> 11.6), ResultsOpenAcrossTableRows 801 -> 708 ms (16.5 -> 11.1),
//   ResultsOpenAcrossParagraphs 1,061 -> 921 ms; the files are the same bytes.
// The peak heap over the loaded document's own heap stays under 11 where the document is what
// the file holds; it is 27 to 44 where the print expands it (1,000,000 characters of DOCVARIABLE
// results on 267 pages, 20,000 copies of one note).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchmarkMain.h"
#include "bench/DocxBenchFiles.h"
#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/ReportPdf.h"
#include "platform/text/CodePages.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/RichEditPrinter.h"

namespace {

using TFormat = TdxRichEditDocumentFormat;
using TBytes = std::vector<uint8_t>;

struct TCase {
  TFormat Format;
  std::function<TBytes(int64_t)> Build;
};

std::string Num(int64_t AValue) { return std::to_string(AValue); }

TBytes Bytes(const std::string& AText) { return TBytes(AText.begin(), AText.end()); }

double Seconds(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

// A document as the editor opens one: formats, fields updated on load, the screen's fonts.
std::unique_ptr<TdxDocumentModel> NewDocument() {
  auto model = std::make_unique<TdxDocumentModel>();
  model->SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(*model)));
  AddDocumentFormatServices(*model);
  AddFieldServices(*model);
  return model;
}

void Load(TdxDocumentModel& AModel, const TBytes& AFile, TFormat AFormat) {
  platform::MemoryStream stream(AFile);
  LoadDocument(AModel, stream, AFormat);
}

// Printed as the conversion tool prints; the number of pages.
int32_t PrintToPdf(TdxDocumentModel& AModel) {
  TdxRichEditPrinter printer(&AModel);
  printer.Initialize();
  TdxPrintingReport report;
  printer.CreateArea(report);
  std::vector<TdxPrinterPage> sheets;
  for (int32_t i = 0; i < printer.PageCount(); ++i) {
    TdxPrinterPage sheet;
    TdxRichEditControlReportLinkPageInfo::Create(*printer.Layout()->Layout->Pages()[i], printer.DocumentDpi())
        .ApplyTo(sheet);
    sheets.push_back(sheet);
  }
  benchmark::DoNotOptimize(ReportToPdf(report, sheets, printer.DocumentDpi()).size());
  const int32_t pages = printer.PageCount();
  printer.Finalize();
  return pages;
}

// Every step of the whole way once: the load, the print, each writer's save and the load of what
// it wrote. AStep receives each step's name and seconds; the loaded document's own heap goes to
// AModelBytes, the pages printed to APages.
void RunSteps(const TCase& ACase, const TBytes& AFile,
              const std::function<void(const std::string&, double)>& AStep, int64_t& AModelBytes,
              int32_t& APages, int32_t& ARefused) {
  const struct {
    TFormat Format;
    const char* Name;
  } writers[] = {{TFormat::OpenXml, "docx"},
                 {TFormat::Rtf, "rtf"},
                 {TFormat::Doc, "doc"},
                 {TFormat::Html, "html"},
                 {TFormat::PlainText, "txt"}};
  ARefused = 0;
  const int64_t before = gLiveBytes.load();
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<TdxDocumentModel> model = NewDocument();
  Load(*model, AFile, ACase.Format);
  AStep("load", Seconds(start));
  AModelBytes = gLiveBytes.load() - before;
  start = std::chrono::steady_clock::now();
  APages = PrintToPdf(*model);
  AStep("print", Seconds(start));
  // Every writer first, then the files read back with the document gone, so that each reload
  // finds the heap as a fresh program would.
  std::vector<std::pair<const char*, TBytes>> saved;
  for (const auto& writer : writers) {
    start = std::chrono::steady_clock::now();
    try {
      platform::MemoryStream stream;
      SaveDocument(*model, stream, writer.Format);
      AStep(std::string("save_") + writer.Name, Seconds(start));
      if (writer.Format != TFormat::PlainText) saved.emplace_back(writer.Name, stream.Data());
    } catch (const std::exception&) {
      ++ARefused;  // a document the format cannot hold
    }
  }
  model.reset();
  for (auto& [name, bytes] : saved) {
    const TFormat format = std::find_if(std::begin(writers), std::end(writers), [&](const auto& AWriter) {
                             return AWriter.Name == name;
                           })->Format;
    start = std::chrono::steady_clock::now();
    try {
      std::unique_ptr<TdxDocumentModel> again = NewDocument();
      Load(*again, bytes, format);
    } catch (const std::exception&) {
      ++ARefused;
      continue;
    }
    AStep(std::string("reload_") + name, Seconds(start));
    bytes = TBytes();
  }
}

// The steps once for their times, and once more under the heap sampler, whose polling of the
// allocator would slow the timed steps.
void Measure(benchmark::State& AState, const TCase& ACase) {
  platform::EnsureGuiApplication();
  platform::text::SetSystemCodePages(1252, 437);
  InitializeDocumentFormats();
  InitializeRtfFormat();
  InitializeOpenXmlFormat();
  InitializeDocFormat();
  InitializeHtmlFormat();
  const int64_t items = AState.range(0);
  const TBytes file = ACase.Build(items);
  for (auto _ : AState) {
    double saveMax = 0, reloadMax = 0;
    int64_t modelBytes = 0;
    int32_t pages = 0, refused = 0;
    try {
      RunSteps(
          ACase, file,
          [&](const std::string& AName, double ASeconds) {
            AState.counters[AName + "_s"] = ASeconds;
            if (AName.starts_with("save_")) saveMax = std::max(saveMax, ASeconds);
            if (AName.starts_with("reload_")) reloadMax = std::max(reloadMax, ASeconds);
          },
          modelBytes, pages, refused);
      LiveHeapPeakSampler sampler;
      RunSteps(
          ACase, file, [](const std::string&, double) {}, modelBytes, pages, refused);
      const int64_t peak = sampler.Stop();
      AState.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
      AState.counters["peak_over_model"] =
          static_cast<double>(peak) / static_cast<double>(std::max<int64_t>(modelBytes, 1));
    } catch (const std::exception& E) {
      AState.SkipWithError(E.what());
      break;
    }
    AState.counters["save_max_s"] = saveMax;
    AState.counters["reload_max_s"] = reloadMax;
    AState.counters["refused"] = refused;
    AState.counters["pages"] = pages;
    AState.counters["model_MB"] = static_cast<double>(modelBytes) / (1 << 20);
  }
  AState.counters["file_KB"] = static_cast<double>(file.size()) / 1024;
  FinalizeDocumentFormats();
  platform::text::ResetSystemCodePages();
}

// Every paragraph opens a HYPERLINK field whose code runs on; the second half closes them, the
// innermost first: the first field's code holds every paragraph.
const TCase FieldsOpenAcrossParagraphs{TFormat::OpenXml, [](int64_t ACount) {
                                         std::string body;
                                         for (int64_t i = 0; i < ACount; ++i)
                                           body +=
                                               "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
                                               "<w:instrText xml:space=\"preserve\"> HYPERLINK "
                                               "\"http://127.0.0.1:9/" +
                                               Num(i) + "\" </w:instrText></w:r></w:p>";
                                         for (int64_t i = 0; i < ACount; ++i)
                                           body +=
                                               "<w:p><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                                               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
                                         return benchdocx::DocxPackage(body);
                                       }};

// IF fields each in the true branch of the one before, around one word, in one paragraph.
const TCase NestedFieldsInOneParagraph{
    TFormat::OpenXml, [](int64_t ACount) {
      std::string body = "<w:p>";
      for (int64_t i = 0; i < ACount; ++i)
        body +=
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
            "<w:instrText xml:space=\"preserve\"> IF 1 = 1 \"</w:instrText></w:r>";
      body += "<w:r><w:t>core</w:t></w:r>";
      for (int64_t i = 0; i < ACount; ++i)
        body +=
            "<w:r><w:instrText xml:space=\"preserve\">\" </w:instrText></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
      return benchdocx::DocxPackage(body + "</w:p>");
    }};

// ACount DOCVARIABLE fields in one paragraph, each showing the one variable of 10,000 characters.
const TCase DocVariableFields{TFormat::Rtf, [](int64_t ACount) {
                                std::string value;
                                while (value.size() < 10000) value += "long ";
                                std::string rtf = "{\\rtf1{\\*\\docvar {L}{" + value.substr(0, 10000) + "}}";
                                for (int64_t i = 0; i < ACount; ++i)
                                  rtf += "{\\field{\\*\\fldinst DOCVARIABLE L}{\\fldrslt r}}";
                                return Bytes(rtf + "\\par}");
                              }};

// A document variable of ACount lines shown by one DOCVARIABLE field.
const TCase DocVariableLines{
    TFormat::OpenXml, [](int64_t ACount) {
      std::string value;
      for (int64_t i = 0; i < ACount; ++i) value += benchdocx::Word(i) + "&#10;";
      return docxtest::PackageWithPart(
          "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
          "xml:space=\"preserve\"> DOCVARIABLE L </w:instrText></w:r><w:r><w:fldChar "
          "w:fldCharType=\"separate\"/></w:r><w:r><w:t>r</w:t></w:r><w:r><w:fldChar "
          "w:fldCharType=\"end\"/></w:r></w:p>",
          "settings", "settings.xml", "settings",
          "<w:docVars><w:docVar w:name=\"L\" w:val=\"" + value + "\"/></w:docVars>");
    }};

// Plain paragraphs of two words: their own HTML is read again.
const TCase Paragraphs{TFormat::Rtf, [](int64_t ACount) {
                         std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}";
                         for (int64_t i = 0; i < ACount; ++i)
                           rtf += benchdocx::Word(i) + " " + benchdocx::Word(i + ACount) + "\\par\n";
                         return Bytes(rtf + "}");
                       }};

// ACount references to one footnote in one paragraph: each becomes a note of its own.
const TCase FootnoteReferences{
    TFormat::OpenXml, [](int64_t ACount) {
      std::string body = "<w:p>";
      for (int64_t i = 0; i < ACount; ++i) body += "<w:r><w:footnoteReference w:id=\"2\"/></w:r>";
      return docxtest::PackageWithPart(
          body + "</w:p>", "footnotes", "footnotes.xml", "footnotes",
          "<w:footnote w:id=\"2\"><w:p><w:r><w:t>note</w:t></w:r></w:p></w:footnote>");
    }};

// A table of ACount rows of exact heights about a third of a page, each 7 twips above the one
// before over a run of 1,000 rows, then from the start again: ten times the rows are ten times
// the pages, and a page breaks every second row.
const TCase ExactRowHeights{TFormat::OpenXml, [](int64_t ACount) {
                              std::string body = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>";
                              for (int64_t i = 0; i < ACount; ++i)
                                body += "<w:tr><w:trPr><w:trHeight w:val=\"" + Num(4000 + 7 * (i % 1000)) +
                                        "\" w:hRule=\"exact\"/></w:trPr><w:tc><w:p><w:r><w:t>c</w:t></w:r>"
                                        "</w:p></w:tc></w:tr>";
                              return benchdocx::DocxPackage(body + "</w:tbl><w:p/>");
                            }};

// The DOCVARIABLE variable of the cases below: 10,000 letters without a space, one word.
std::string LongVariable() { return "{\\*\\docvar {v}{" + std::string(10000, 'a') + "}}"; }
std::string DocVariableField() { return "{\\field{\\*\\fldinst DOCVARIABLE v}{\\fldrslt r}}"; }

// ACount footnotes, each of ten DOCVARIABLE fields of the long variable.
const TCase DocVariableInNotes{TFormat::Rtf, [](int64_t ACount) {
                                 std::string rtf =
                                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + LongVariable() + "\\pard ";
                                 for (int64_t i = 0; i < ACount; ++i) {
                                   rtf += "x{\\footnote\\pard ";
                                   for (int32_t f = 0; f < 10; ++f) rtf += DocVariableField();
                                   rtf += "\\par}";
                                 }
                                 return Bytes(rtf + "\\par}");
                               }};

// ACount DOCVARIABLE fields of the long variable in the one paragraph of a header over 21 pages.
const TCase DocVariableInHeader{TFormat::Rtf, [](int64_t ACount) {
                                  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + LongVariable() +
                                                    "{\\header\\pard ";
                                  for (int64_t i = 0; i < ACount; ++i) rtf += DocVariableField();
                                  rtf += "\\par}\\pard ";
                                  for (int32_t p = 0; p < 20; ++p) rtf += "page\\page ";
                                  return Bytes(rtf + "\\par}");
                                }};

// A header laid out on every page, at sizes that grow the header and the pages together: a
// rectangle beside ACount DOCVARIABLE fields of the long variable in the header's one paragraph,
// over ACount / 10 + 1 pages; and one paragraph of ACount words in the header over ACount / 5,000
// pages.
const TCase HeaderFloatingObject{TFormat::Rtf, [](int64_t ACount) {
                                   std::string rtf =
                                       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + LongVariable() +
                                       "{\\header\\pard {\\shp{\\*\\shpinst\\shpleft0\\shptop0"
                                       "\\shpright500\\shpbottom500\\shpwr3\\shpfhdr1{\\sp{\\sn "
                                       "shapeType}{\\sv 1}}}}";
                                   for (int64_t i = 0; i < ACount; ++i) rtf += DocVariableField();
                                   rtf += "\\par}\\pard ";
                                   for (int64_t p = 0; p < ACount / 10; ++p) rtf += "page\\page ";
                                   return Bytes(rtf + "\\par}");
                                 }};
const TCase HeaderLongParagraph{TFormat::Rtf, [](int64_t ACount) {
                                  std::string rtf =
                                      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\header\\pard ";
                                  for (int64_t i = 0; i < ACount; ++i) rtf += "word ";
                                  rtf += "\\par}\\pard ";
                                  for (int64_t p = 0; p < ACount / 5000; ++p) rtf += "p\\page ";
                                  return Bytes(rtf + "end\\par}");
                                }};

// Every paragraph (or each cell of a table's rows, two a row) begins a HYPERLINK field whose
// result runs on to the end, where all of them end: each field's result holds every one after it.
std::string OpenHyperlink() {
  return "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> "
         "HYPERLINK \"x\" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>a"
         "</w:t></w:r></w:p>";
}
std::string FieldEnds(int64_t ACount) {
  std::string result;
  for (int64_t i = 0; i < ACount; ++i) result += "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
  return result;
}
const TCase ResultsOpenAcrossParagraphs{TFormat::OpenXml, [](int64_t ACount) {
                                          std::string body;
                                          for (int64_t i = 0; i < ACount; ++i) body += OpenHyperlink();
                                          return benchdocx::DocxPackage(body + FieldEnds(ACount));
                                        }};
const TCase ResultsOpenAcrossTableRows{
    TFormat::OpenXml, [](int64_t ACount) {
      std::string body = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>";
      for (int64_t i = 0; i < ACount; ++i)
        body += "<w:tr><w:tc>" + OpenHyperlink() + "</w:tc><w:tc>" + OpenHyperlink() + "</w:tc></w:tr>";
      return benchdocx::DocxPackage(body + "</w:tbl>" + FieldEnds(2 * ACount));
    }};

// ACount HTML tables, each in the second row of the one before, whose first row's cell spans
// 65,535 rows; past the reader's nesting limit their rows join the deepest table.
const TCase NestedTablesRowSpan{TFormat::Html, [](int64_t ACount) {
                                  std::string html = "<html><body>";
                                  for (int64_t i = 0; i < ACount; ++i)
                                    html += "<table><tr><td rowspan=65535>a</td></tr><tr><td>";
                                  html += "x";
                                  for (int64_t i = 0; i < ACount; ++i) html += "</td></tr></table>";
                                  return Bytes(html + "</body></html>");
                                }};

// ACount paragraphs of one link each.
const TCase HtmlLinks{TFormat::Html, [](int64_t ACount) {
                        std::string html = "<html><body>";
                        for (int64_t i = 0; i < ACount; ++i)
                          html += "<p><a href=\"x" + Num(i) + "\">p</a></p>";
                        return Bytes(html + "</body></html>");
                      }};
// An HTML table of ACount rows, each starting with a cell that spans past the table's end: the
// next row's cell goes right of the merges from above, so row r would hold r covered cells and
// the table ACount^2 / 2 of them, each merged down to the last row; the reader holds a row to 63
// and the table to 65,536 (the 1,000 rows hold 63,000), so that ten times the rows of a file cost
// no more than ten times.
const TCase RowSpanInEveryRow{TFormat::Html, [](int64_t ACount) {
                                std::string html = "<html><body><table>";
                                for (int64_t i = 0; i < ACount; ++i)
                                  html += "<tr><td rowspan=2147483647>a</td><td>b</td></tr>";
                                return Bytes(html + "</table></body></html>");
                              }};
// RTF groups that each save the reader's state or copy their destination: ACount nested groups
// that toggle bold under a font of 3 x ACount letters (each saved state copied the name), and
// ACount empty groups opened inside a bookmark name of 4,096 letters (each copied the name read so
// far). Both once held the square of what they hold; the groups now share what they do not change.
const TCase RtfGroupsUnderALongFontName{
    TFormat::Rtf, [](int64_t ACount) {
      std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 " +
                        std::string(static_cast<size_t>(3 * ACount), 'F') + ";}}\n\\pard ";
      for (int64_t i = 0; i < ACount; ++i) rtf += i % 2 == 0 ? "{\\f1\\b " : "{\\f1\\b0 ";
      rtf += "x" + std::string(static_cast<size_t>(ACount), '}');
      return Bytes(rtf + "\\par}");
    }};
const TCase RtfGroupsInABookmarkName{TFormat::Rtf, [](int64_t ACount) {
                                       std::string rtf =
                                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n\\pard x\\par "
                                           "{\\*\\bkmkstart " +
                                           std::string(4096, 'a');
                                       rtf += std::string(static_cast<size_t>(ACount), '{') +
                                              std::string(static_cast<size_t>(ACount) + 1, '}');
                                       return Bytes(rtf + "\\pard y\\par}");
                                     }};

// Runs under long font names, the names 5 x ACount letters long (the fixtures' 100,000 at 20,000
// runs): ACount runs alternating two names that differ in their last letter, ACount runs
// alternating two names that differ only in case, ACount runs switching bold on and off under one
// name, and ACount HTML spans of two CSS classes naming long families. Each run's formatting once
// took a copy of its name, and each look-up folded the whole name to hash it.
std::string LongFontTable(int64_t ACount) {
  const auto length = static_cast<size_t>(5 * ACount);
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 " + std::string(length, 'F') + ";}{\\f2 " +
         std::string(length - 1, 'F') + "G;}{\\f3 " + std::string(length, 'f') + ";}}\n\\pard ";
}
TBytes RtfRunsAlternatingFonts(int64_t ACount, const std::string& AOther) {
  std::string rtf = LongFontTable(ACount);
  for (int64_t i = 0; i < ACount; ++i) rtf += i % 2 == 0 ? "{\\f1 a}" : "{\\" + AOther + " b}";
  return Bytes(rtf + "\\par}");
}
const TCase RtfRunsOfTwoLongFontNames{TFormat::Rtf,
                                      [](int64_t ACount) { return RtfRunsAlternatingFonts(ACount, "f2"); }};
const TCase RtfRunsOfLongFontNamesDifferingInCase{
    TFormat::Rtf, [](int64_t ACount) { return RtfRunsAlternatingFonts(ACount, "f3"); }};
const TCase RtfBoldRunsUnderALongFontName{TFormat::Rtf, [](int64_t ACount) {
                                            std::string rtf = LongFontTable(ACount) + "\\f1 ";
                                            for (int64_t i = 0; i < ACount; ++i)
                                              rtf += i % 2 == 0 ? "a\\b " : "b\\b0 ";
                                            return Bytes(rtf + "\\par}");
                                          }};
const TCase HtmlSpansOfTwoLongCssFontNames{
    TFormat::Html, [](int64_t ACount) {
      const auto length = static_cast<size_t>(5 * ACount);
      std::string html = "<html><head><style>.a{font-family:\"" + std::string(length, 'F') +
                         "\"} .b{font-family:\"" + std::string(length - 1, 'F') +
                         "G\"}</style></head><body><p>";
      for (int64_t i = 0; i < ACount; ++i)
        html += i % 2 == 0 ? "<span class=a>x</span>" : "<span class=b>y</span>";
      return Bytes(html + "</p></body></html>");
    }};

// The table of RowSpanInEveryRow sized by its grid positions rather than its rows: the first row
// count whose covered cells reach ACount, as the reader makes them (row r covers at most 63 cells
// of the merges above it, and a table at most 65,536: 112 rows for 5,000, 826 for 50,000), so
// that a cost linear in the grid grows tenfold between the two sizes.
const TCase RowSpanGridPositions{TFormat::Html, [](int64_t ACount) {
                                   int64_t rows = 0;
                                   for (int64_t covered = 0; covered < ACount; ++rows)
                                     covered += std::min<int64_t>(rows, 63);
                                   std::string html = "<html><body><table>";
                                   for (int64_t i = 0; i < rows; ++i)
                                     html += "<tr><td rowspan=2147483647>a</td><td>b</td></tr>";
                                   return Bytes(html + "</table></body></html>");
                                 }};

// Pages an inch wide: a cell of ACount words, one a line, between a dotted and a wavy border, so
// that the pages grow with ACount; each page once drew the whole length of both borders, every
// dash and every zigzag point of them (the fixtures' 7,214 pages took 61 s and 7 GB).
const TCase TinyPageBorderedCell{
    TFormat::Rtf, [](int64_t ACount) {
      std::string rtf =
          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw1440\\paperh3000"
          "\\margl100\\margr100\\margt100\\margb100\n\\trowd\\clbrdrl\\brdrdot\\brdrw15"
          "\\clbrdrr\\brdrwavy\\brdrw15\\cellx1000\\pard\\intbl ";
      for (int64_t i = 0; i < ACount; ++i) rtf += "word ";
      return Bytes(rtf + "\\cell\\row\\pard\\par}");
    }};
// A header row of ten times its page's height holding ACount words, over pages that grow with
// ACount: each page once laid the header out anew and drew all its cells (the fixture's 7,507
// pages took 123 s and 15.8 GB).
const TCase HeaderRowTallerThanPage{
    TFormat::Rtf, [](int64_t ACount) {
      std::string rtf =
          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw3000\\paperh3000"
          "\\margl200\\margr200\\margt200\\margb200\n{\\header \\trowd\\trrh-30000"
          "\\clbrdrb\\brdrs\\brdrw15\\cellx2500\\pard\\intbl ";
      for (int64_t i = 0; i < ACount; ++i) rtf += "c0 ";
      rtf += "\\cell\\row}\n";
      for (int64_t i = 0; i < ACount / 10; ++i) rtf += "\\pard body\\par\n";
      return Bytes(rtf + "}");
    }};

void BM_FieldsOpenAcrossParagraphs(benchmark::State& AState) { Measure(AState, FieldsOpenAcrossParagraphs); }
void BM_NestedFieldsInOneParagraph(benchmark::State& AState) { Measure(AState, NestedFieldsInOneParagraph); }
void BM_DocVariableFields(benchmark::State& AState) { Measure(AState, DocVariableFields); }
void BM_DocVariableLines(benchmark::State& AState) { Measure(AState, DocVariableLines); }
void BM_Paragraphs(benchmark::State& AState) { Measure(AState, Paragraphs); }
void BM_FootnoteReferences(benchmark::State& AState) { Measure(AState, FootnoteReferences); }
void BM_ExactRowHeights(benchmark::State& AState) { Measure(AState, ExactRowHeights); }
void BM_DocVariableInNotes(benchmark::State& AState) { Measure(AState, DocVariableInNotes); }
void BM_DocVariableInHeader(benchmark::State& AState) { Measure(AState, DocVariableInHeader); }
void BM_ResultsOpenAcrossParagraphs(benchmark::State& AState) {
  Measure(AState, ResultsOpenAcrossParagraphs);
}
void BM_ResultsOpenAcrossTableRows(benchmark::State& AState) { Measure(AState, ResultsOpenAcrossTableRows); }
void BM_NestedTablesRowSpan(benchmark::State& AState) { Measure(AState, NestedTablesRowSpan); }
void BM_HtmlLinks(benchmark::State& AState) { Measure(AState, HtmlLinks); }
void BM_RtfGroupsUnderALongFontName(benchmark::State& AState) {
  Measure(AState, RtfGroupsUnderALongFontName);
}
void BM_RtfGroupsInABookmarkName(benchmark::State& AState) { Measure(AState, RtfGroupsInABookmarkName); }
void BM_HeaderFloatingObject(benchmark::State& AState) { Measure(AState, HeaderFloatingObject); }
void BM_HeaderLongParagraph(benchmark::State& AState) { Measure(AState, HeaderLongParagraph); }
void BM_RtfRunsOfTwoLongFontNames(benchmark::State& AState) { Measure(AState, RtfRunsOfTwoLongFontNames); }
void BM_RtfRunsOfLongFontNamesDifferingInCase(benchmark::State& AState) {
  Measure(AState, RtfRunsOfLongFontNamesDifferingInCase);
}
void BM_RtfBoldRunsUnderALongFontName(benchmark::State& AState) {
  Measure(AState, RtfBoldRunsUnderALongFontName);
}
void BM_HtmlSpansOfTwoLongCssFontNames(benchmark::State& AState) {
  Measure(AState, HtmlSpansOfTwoLongCssFontNames);
}
void BM_RowSpanInEveryRow(benchmark::State& AState) { Measure(AState, RowSpanInEveryRow); }
void BM_TinyPageBorderedCell(benchmark::State& AState) { Measure(AState, TinyPageBorderedCell); }
void BM_HeaderRowTallerThanPage(benchmark::State& AState) { Measure(AState, HeaderRowTallerThanPage); }
void BM_RowSpanGridPositions(benchmark::State& AState) { Measure(AState, RowSpanGridPositions); }

// The copy the print makes of the document (CreateDocumentModelForExport), alone, of the table of
// RowSpanGridPositions: its seconds, and the heap it holds above the loaded document's.
void BM_PrintCopyOfRowSpanTable(benchmark::State& AState) {
  platform::EnsureGuiApplication();
  platform::text::SetSystemCodePages(1252, 437);
  InitializeDocumentFormats();
  InitializeHtmlFormat();
  const TBytes file = RowSpanGridPositions.Build(AState.range(0));
  {
    std::unique_ptr<TdxDocumentModel> model = NewDocument();
    Load(*model, file, TFormat::Html);
    for (auto _ : AState) {
      const auto start = std::chrono::steady_clock::now();
      std::unique_ptr<TdxDocumentModel> copy = model->CreateDocumentModelForExport(nullptr);
      AState.counters["copy_s"] = Seconds(start);
      copy.reset();
      LiveHeapPeakSampler sampler;
      copy = model->CreateDocumentModelForExport(nullptr);
      AState.counters["copy_peak_MB"] = static_cast<double>(sampler.Stop()) / (1 << 20);
    }
  }
  FinalizeDocumentFormats();
  platform::text::ResetSystemCodePages();
}

// Bold and plain runs by turns in one paragraph: the HTML writer makes a span for each, and each
// span looked for itself among its siblings from the first when the page went away.
const TCase RtfSpansInOneParagraph{TFormat::Rtf, [](int64_t ACount) {
                                     std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard ";
                                     for (int64_t i = 0; i < ACount; ++i)
                                       rtf += (i % 2 == 0 ? "{\\b x" : "{\\b0 y") + Num(i) + "}";
                                     return Bytes(rtf + "\\par}");
                                   }};
void BM_RtfSpansInOneParagraph(benchmark::State& AState) { Measure(AState, RtfSpansInOneParagraph); }

}  // namespace

#define OFFICE_HOSTILE_INPUT_BENCH(NAME) BENCHMARK(NAME)->Unit(benchmark::kMillisecond)->Iterations(1)
OFFICE_HOSTILE_INPUT_BENCH(BM_FieldsOpenAcrossParagraphs)->Arg(200)->Arg(2000);
OFFICE_HOSTILE_INPUT_BENCH(BM_NestedFieldsInOneParagraph)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_DocVariableFields)->Arg(100)->Arg(1000);
OFFICE_HOSTILE_INPUT_BENCH(BM_DocVariableLines)->Arg(8000)->Arg(80000);
OFFICE_HOSTILE_INPUT_BENCH(BM_Paragraphs)->Arg(10000)->Arg(100000);
OFFICE_HOSTILE_INPUT_BENCH(BM_FootnoteReferences)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_ExactRowHeights)->Arg(1000)->Arg(10000);
OFFICE_HOSTILE_INPUT_BENCH(BM_DocVariableInNotes)->Arg(10)->Arg(100);
OFFICE_HOSTILE_INPUT_BENCH(BM_DocVariableInHeader)->Arg(20)->Arg(200);
OFFICE_HOSTILE_INPUT_BENCH(BM_ResultsOpenAcrossParagraphs)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_ResultsOpenAcrossTableRows)->Arg(500)->Arg(5000);
OFFICE_HOSTILE_INPUT_BENCH(BM_NestedTablesRowSpan)->Arg(20)->Arg(200)->Arg(2000);
OFFICE_HOSTILE_INPUT_BENCH(BM_HtmlLinks)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_RtfGroupsUnderALongFontName)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_RtfGroupsInABookmarkName)->Arg(30000)->Arg(300000);
OFFICE_HOSTILE_INPUT_BENCH(BM_HeaderFloatingObject)->Arg(10)->Arg(100);
OFFICE_HOSTILE_INPUT_BENCH(BM_HeaderLongParagraph)->Arg(20000)->Arg(200000);
OFFICE_HOSTILE_INPUT_BENCH(BM_RtfRunsOfTwoLongFontNames)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_RtfRunsOfLongFontNamesDifferingInCase)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_RtfBoldRunsUnderALongFontName)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_HtmlSpansOfTwoLongCssFontNames)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_RowSpanInEveryRow)->Arg(1000)->Arg(10000);
OFFICE_HOSTILE_INPUT_BENCH(BM_TinyPageBorderedCell)->Arg(2000)->Arg(20000);
OFFICE_HOSTILE_INPUT_BENCH(BM_HeaderRowTallerThanPage)->Arg(500)->Arg(5000);
OFFICE_HOSTILE_INPUT_BENCH(BM_RtfSpansInOneParagraph)->Arg(10000)->Arg(100000);
OFFICE_HOSTILE_INPUT_BENCH(BM_RowSpanGridPositions)->Arg(5000)->Arg(50000);
// The print copy of the row-span table alone.
OFFICE_HOSTILE_INPUT_BENCH(BM_PrintCopyOfRowSpanTable)->Arg(5000)->Arg(50000);

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
