// Hostile files of every format a user opens: each loads (or is refused, leaving the open
// document as it was), what loaded lays out, and every writer's file of it loads again. The
// inputs are in tests/data; they are small, but several never finished or grew without bound
// when a writer's walk went back or wrote a row again for each nested table.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlPasteCommands.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/testing/LoadedDocumentLayout.h"

namespace hostiledocs {

using THostileBytes = std::vector<uint8_t>;
using TFormat = TdxRichEditDocumentFormat;

THostileBytes ReadFixture(const std::string& AName) {
  std::ifstream file(std::string(DOC_TEST_DATA) + "/" + AName, std::ios::binary);
  EXPECT_TRUE(file) << AName;
  return THostileBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TdxPieceTable& Main(TdxDocumentModel& AModel) {
  return static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
}

// The text of every paragraph and, for each table, its nesting level and cell count: what a
// failed load must leave and a round trip of a table must keep.
std::string Outline(TdxDocumentModel& AModel) {
  TdxPieceTable& main = Main(AModel);
  std::string result;
  for (int32_t p = 0; p < main.Paragraphs()->Count(); ++p) {
    const TdxParagraph& paragraph = *main.Paragraphs()->GetItem(p);
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
      result += platform::ToUtf8(main.GetRunText(r));
    result += "|";
  }
  for (int32_t t = 0; t < main.Tables()->Count(); ++t) {
    const TdxTable& table = *main.Tables()->GetTable(t);
    int32_t cells = 0;
    for (const TdxTableRow* row : *table.Rows()) cells += row->Cells()->Count();
    result += " T" + std::to_string(table.NestedLevel()) + ":" + std::to_string(cells);
  }
  return result;
}

int32_t CellCount(TdxDocumentModel& AModel) {
  int32_t cells = 0;
  const TdxTableCollection& tables = *Main(AModel).Tables();
  for (int32_t t = 0; t < tables.Count(); ++t)
    for (const TdxTableRow* row : *tables.GetTable(t)->Rows()) cells += row->Cells()->Count();
  return cells;
}

class HostileDocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::text::SetSystemCodePages(1252, 437);
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    InitializeDocFormat();
    InitializeHtmlFormat();
  }
  void TearDown() override {
    FinalizeDocumentFormats();
    platform::text::ResetSystemCodePages();
  }

  static std::unique_ptr<TdxDocumentModel> NewDocument() {
    auto model = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*model);
    return model;
  }
  static void Load(TdxDocumentModel& AModel, const THostileBytes& AFile, TFormat AFormat) {
    platform::MemoryStream stream(AFile);
    LoadDocument(AModel, stream, AFormat);
  }
  static THostileBytes Save(TdxDocumentModel& AModel, TFormat AFormat) {
    platform::MemoryStream stream;
    SaveDocument(AModel, stream, AFormat);
    return stream.Data();
  }
};

struct THostileInput {
  const char* File;
  TFormat Format;
  // Empty: the file loads. Otherwise the reader's message, and the open document stays.
  const char* Refusal = "";
  // Whether every cell comes back through DOC, RTF and DOCX; not for the cells the HTML reader
  // leaves broken, which each writer mends its own way.
  bool CellsSurvive = true;
  // Empty: the DOC writer writes the document. Otherwise what it would lose, told by its refusal
  // when nobody can be asked.
  const char* DocRefusal = "";
  // Whether what each writer's file loads as is laid out too: not for the documents of thousands
  // of pages, whose one layout in the sanitizer build takes seconds (their growth is measured in
  // the benchmark).
  bool LayOutAgain = true;
  // Whether our DOC, RTF and DOCX of the document lay out on as many pages as it does: for the
  // inputs whose page count a writer changed.
  bool PagesSurvive = false;
};

// A failing input is named by its file.
void PrintTo(const THostileInput& AInput, std::ostream* AOut) { *AOut << AInput.File; }

// What a file holds: a package's parts inflated, any other file as it is. A writer's file is
// weighed against it, so that a small package of repetitive parts may give a large file.
int64_t HeldBytes(const THostileBytes& AFile) {
  if (AFile.size() < 4 || AFile[0] != 'P' || AFile[1] != 'K') return static_cast<int64_t>(AFile.size());
  platform::ZipReader package(AFile);
  int64_t result = 0;
  for (int32_t i = 0; i < package.Count(); ++i) result += package.Open(package.Name(i))->Size();
  return result;
}

const THostileInput HostileInputs[] = {
    {"ubsan-rtf-docvar-vtable-of-docx-class.rtf", TFormat::Rtf},
    {"asan-doc-uaf-table-cells-freed-by-importer-1byte-small.doc", TFormat::Doc},
    {"asan-doc-uaf-table-cells-freed-by-importer-1byte.doc", TFormat::Doc},
    {"doc-writer-nested-table-itap-huge-rowindex.rtf", TFormat::Rtf},
    {"doc-writer-nested-table-level-skipped.rtf", TFormat::Rtf},
    {"doc-writer-nested-table-outer-cell-open.rtf", TFormat::Rtf},
    {"doc-writer-section-break-in-second-cell.rtf", TFormat::Rtf},
    {"doc-writer-unreadable-nested-row-open-cell.rtf", TFormat::Rtf},
    {"ubsan-doc-writer-cellpadding-huge.html", TFormat::Html},
    {"hang-docx-writer-html-note-anchor-in-broken-cell.html", TFormat::Html, "", false},
    {"hang-docx-writer-html-note-anchor-table-min.html", TFormat::Html, "", false},
    {"hang-docx-writer-html-positioned-table-notes.html", TFormat::Html, "", false},
    {"rtf-writer-quadratic-nested-table-in-each-of-300-cells.rtf", TFormat::Rtf},
    // Tables whose cells a reader freed while the model still listed them, or that a writer
    // wrote in a form no reader takes.
    {"asan-doc-uaf-parent-cell-freed-at-row-end-1byte.doc", TFormat::Doc},
    {"rtf-writer-unreadable-doc-row-without-cells-1byte.doc", TFormat::Doc},
    {"html-writer-unreadable-vmerge-one-column.rtf", TFormat::Rtf},
    {"html-reader-bad-logposition-rowspan-then-empty-row.html", TFormat::Html},
    // More nested fields than groups our RTF reader took (two groups a field).
    {"rtf-writer-unreadable-nested-fields-5000.docx", TFormat::OpenXml},
    // More variables, or a longer name, than a DOC file counts: lost without a word once.
    {"doc-writer-drops-variables-past-32767.docx", TFormat::OpenXml, "", true,
     "The document has more variables than a DOC file can hold (32,767): the document was not saved in "
     "this format."},
    {"doc-writer-cuts-variable-name-past-32767.docx", TFormat::OpenXml, "", true,
     "A document variable's name is longer than a DOC file can hold (32,767 characters): the document was "
     "not saved in this format."},
    // Values at the ends of their ranges: a border width of a billion eighths of a point, a
    // cell padding past 32 bits under a cell's top border, a floating span's border of 2^32 px,
    // a list starting at -2^31, a list item indented by -2^31 twips, a cell's left padding of
    // 2^31 - 1 twips in a table the DOC writer indents by it.
    {"ubsan-docx-paragraph-border-size-huge.docx", TFormat::OpenXml},
    {"ubsan-layout-cell-top-border-plus-huge-cellpadding.html", TFormat::Html},
    {"ubsan-html-writer-frame-span-border-huge.html", TFormat::Html},
    {"ubsan-list-start-at-int-min.rtf", TFormat::Rtf},
    {"ubsan-html-writer-list-indent-int-min.rtf", TFormat::Rtf},
    {"ubsan-doc-writer-cell-left-padding-huge.rtf", TFormat::Rtf},
    // Inputs whose work once grew faster than what they hold (their growth is measured in
    // bench/hostile_input_bench): 2,000 fields left open over as many paragraphs, 1,000
    // DOCVARIABLE fields of one 10,000-character variable, 20,000 references to one footnote,
    // 10,000 rows of exact heights, and a variable of 80,000 lines that a field shows.
    {"slow-layout-fields-open-across-2000-paragraphs.docx", TFormat::OpenXml},
    {"slow-layout-docvariable-amplified-1000-fields.rtf", TFormat::Rtf},
    {"hang-docx-footnote-refs-20k.docx", TFormat::OpenXml, "", true, "", false},
    {"hang-doc-reload-own-10k-row-heights.docx", TFormat::OpenXml, "", true, "", false},
    {"slow-reload-own-html-docvar-80k-lines.docx", TFormat::OpenXml, "", true,
     "A document variable is longer than a DOC file can hold (65,535 characters): the document was not "
     "saved in this format."},
    // More inputs whose work grew with the square of what they hold (their growth is measured in
    // the benchmark): DOCVARIABLE fields in each of 100 footnotes and 200 in one paragraph of a
    // header, a HYPERLINK field begun in each of thousands of paragraphs or table rows and left
    // open to the end, tables nested 200 deep whose cells span 65,535 rows, and 20,000 links.
    // The four of megabytes take about three minutes together in the sanitizer build, even with
    // what each writer's file loads as left unlaid out.
    {"docvariable-bound-per-note-100-footnotes.rtf", TFormat::Rtf},
    {"docvariable-bound-header-200-fields-21-pages.rtf", TFormat::Rtf},
    {"slow-fields-8000-hyperlinks-open-across-paragraphs.docx", TFormat::OpenXml, "", true, "", false},
    {"slow-fields-begin-in-each-of-20000-paragraphs.docx", TFormat::OpenXml, "", true, "", false},
    {"slow-fields-open-across-5000-table-rows.docx", TFormat::OpenXml, "", true, "", false},
    {"slow-html-nested-tables-200-rowspan-65535-min.html", TFormat::Html},
    {"slow-html-reader-20000-links.html", TFormat::Html, "", true, "", false},
    // RTF that other readers open and ours refused: a row mark with no cell before it, cells
    // without boundaries, a continued vertical merge whose column changed width; and our RTF of
    // a DOC table whose merged column changes width, which our reader refused.
    {"rtf-reader-refuses-row-without-cells.rtf", TFormat::Rtf},
    {"rtf-reader-refuses-row-cells-without-cellx.rtf", TFormat::Rtf},
    {"rtf-reader-refuses-vmerge-continuation-other-width.rtf", TFormat::Rtf},
    {"rtf-writer-unreadable-vmerge-width-changes-1byte.doc", TFormat::Doc},
    // Groups that each copied what they hold: 20,000 nested groups toggling bold under a font of
    // 60,000 letters, and 300,000 groups opened inside a bookmark name (gigabytes from 230 KB
    // and 604 KB).
    {"memory-rtf-groups-copy-long-font-name-20000.rtf", TFormat::Rtf},
    {"memory-rtf-groups-in-bookmark-name-300000.rtf", TFormat::Rtf},
    // A header laid out whole on every page: one holding a rectangle beside 200 DOCVARIABLE
    // fields in its paragraph (an object in a header let it run past its area), and one of a
    // paragraph of a million characters over 200 pages (measured again for each page).
    {"slow-header-floating-object-docvariable-200-fields-21-pages.rtf", TFormat::Rtf},
    {"slow-header-text-paragraph-1000000-chars-200-pages.rtf", TFormat::Rtf, "", true, "", false},
    // What once ended or overflowed the print path: text of 3,500 and 5,000 points (HTML, DOCX,
    // our own DOCX and our DOC of it), a line spacing at the end of its range, a cell padding
    // that moved the cell's text past 32 bits (its last row continues a merge alone), a table
    // border corner of 2^31 units. The hostile documents print test of the views prints them.
    {"crash-print-pdf-html-font-size-3500pt.html", TFormat::Html},
    {"crash-print-pdf-docx-font-size-3500pt.docx", TFormat::OpenXml},
    {"crash-print-pdf-docx-own-copy-font-size-5000pt.docx", TFormat::OpenXml},
    {"crash-print-pdf-doc-own-copy-font-size-5000pt.doc", TFormat::Doc},
    {"ubsan-layout-line-spacing-huge.docx", TFormat::OpenXml},
    {"ubsan-print-rtf-cell-padding-huge-offset-overflow.rtf", TFormat::Rtf, "", true, "", true, true},
    {"ubsan-print-docx-table-border-corner-height-cast.docx", TFormat::OpenXml},
    // Runs under long font names (100,000 letters), each run given a copy of the name and folding
    // it to be hashed and compared: 20,000 runs alternating two names (3.9 GB), two names that
    // differ only in case, bold switched on and off under one name, and HTML spans of two CSS
    // classes naming long families.
    {"memory-rtf-runs-alternate-two-long-font-names-20000.rtf", TFormat::Rtf},
    {"slow-rtf-runs-long-font-names-differing-in-case-20000.rtf", TFormat::Rtf},
    {"slow-rtf-bold-runs-one-long-font-name-20000.rtf", TFormat::Rtf},
    {"slow-html-spans-two-long-css-font-names-20000.html", TFormat::Html},
    // Tables whose layout read the row above the first, or found no cell to go on in, when a
    // cell's text went on to the next page: merges continued with no first cell above them (some
    // in rows of nothing else), nested rows wider than the page; and
    // our DOC of one of them.
    {"asan-layout-rtf-merged-rows-nested-row-too-wide-print-segfault.rtf", TFormat::Rtf, "", true, "", true,
     true},
    {"asan-layout-doc-own-copy-of-merged-rows-nested-row-too-wide.doc", TFormat::Doc},
    {"ubsan-layout-rtf-vmerge-first-row-nested-row-too-wide.rtf", TFormat::Rtf},
    {"asan-layout-rtf-random-table-heap-overflow-index-minus-1.rtf", TFormat::Rtf},
    {"escaped-layout-rtf-random-table-internal-error.rtf", TFormat::Rtf, "", true, "", true, true},
    // Cells of no width beside a cell whose text runs over many pages, in a table nested under
    // row spans: the part that went on was found by its left edge, which named its neighbour.
    {"escaped-layout-html-nested-rowspans-row-taller-than-page-index-minus-1.html", TFormat::Html, "", false},
    // A table whose every row starts with a cell spanning past its end, so that row r holds r
    // cells covered by the merges above: each covered cell once cost a walk over its row or
    // column in the reader, the writers' merge list, the table widths and the layout, and each
    // page break inside the merges lays the table out again from its first row. 55 rows, on two
    // pages, of the 1,000 that took 31 s to load (their cost per covered cell is in the
    // benchmark): the writers' files grow with the covered cells, the square of the rows, and of
    // more rows are larger than this check allows the file (our DOC of 55 rows is 415 KB).
    {"slow-html-rowspan-in-every-row-55.html", TFormat::Html},
    // What our RTF lost of tables: cells without widths written an inch a column (a page became
    // four), section breaks read into a table, widths of a row without boundaries after a cell
    // of one twip, a paragraph between a nested cell and its row's end.
    {"rtf-writer-docx-table-without-cell-widths-saved-as-1-inch-columns.docx", TFormat::OpenXml},
    {"rtf-writer-docx-table-without-cell-widths-short-row.docx", TFormat::OpenXml},
    {"rtf-writer-loses-section-break-read-into-table.rtf", TFormat::Rtf},
    {"rtf-writer-loses-section-break-inside-row.rtf", TFormat::Rtf},
    {"rtf-writer-row-without-cellx-reads-back-other-widths.rtf", TFormat::Rtf},
    {"rtf-writer-loses-paragraph-in-stray-nested-row.rtf", TFormat::Rtf},
    // The same with a column span of 50 in each spanning cell, and rowspan=2147483647 in each of
    // 6,000 rows (18 million covered cells, out of memory), which a row's 63 cells and a table's
    // 65,536 covered cells now bound: the merges end there, every cell's text stays.
    {"slow-html-rowspan-and-colspan-50-in-every-row-100.html", TFormat::Html},
    {"memory-html-rowspan-max-in-every-row-6000-bad-alloc.html", TFormat::Html, "", true, "", false},
    // Pages smaller than what they show: cells of one word a line on sheets an inch wide, whose
    // dotted and wavy borders ran millions of units past the page (thousands of pages each), a
    // header row ten times its page's height, margins larger than the page. Borders of 2^31
    // eighths of a point, doubled, tripled and waved, and a header cell of 3,000 lines of text at
    // the largest size, which ran past 32 bits down its one page.
    {"memory-print-docx-table-tiny-page-7214-pages-7gb.docx", TFormat::OpenXml, "", true, "", false},
    {"memory-print-docx-table-tiny-page-taller-2226-pages-1.8gb.docx", TFormat::OpenXml, "", true, "", false},
    {"memory-print-rtf-header-table-row-taller-than-tiny-page-15gb.rtf", TFormat::Rtf, "", true, "", false},
    {"pdf-export-fails-tiny-page-margins-past-page-table.docx", TFormat::OpenXml, "", true, "", false},
    {"ubsan-print-docx-cell-triple-border-size-max-float-cast.docx", TFormat::OpenXml},
    {"ubsan-print-html-table-double-border-huge-float-cast.html", TFormat::Html},
    {"ubsan-print-docx-cell-wave-border-size-max-int-overflow.docx", TFormat::OpenXml},
    {"ubsan-print-html-table-cell-huge-font-3000-words-row-height-overflow.html", TFormat::Html},
    // Found by the fuzzer (fuzz/): runs of U+FFFF and U+FFFE in a DOC file, which our DOCX spelt as
    // "_xFFFF_", text that every reader then showed.
    {"docx-writer-noncharacters-ffff-as-escaped-text.doc", TFormat::Doc},
    // NUL bytes in RTF text, which our reader kept as characters: our plain text of them read back
    // as an empty document.
    {"plain-text-writer-rtf-nul-bytes-read-back-empty.rtf", TFormat::Rtf},
    // Our writers' files printing on other counts of pages: a line spacing of 1.15 lines, which
    // our DOC cut to 275 240ths (a plain text of 3 pages and our RTF of it came back on 2); a
    // cell's wave border of 2^31 eighths of a point, which our RTF can hold only up to 12.75
    // points (3 pages came back on 1).
    {"doc-writer-line-spacing-1-15-cut-text-3-pages-as-2.txt", TFormat::PlainText, "", true, "", true, true},
    {"doc-writer-line-spacing-1-15-cut-rtf-3-pages-as-2.rtf", TFormat::Rtf, "", true, "", true, true},
    {"rtf-writer-docx-wave-border-max-size-3-pages-as-1.docx", TFormat::OpenXml, "", true, "", true, true},
    // A row's width of 0 before its cells, which our DOC wrote as the grid's column there (19
    // pages came back on 14); a control character (BEL) in HTML text, which took a glyph's width
    // in a letter of 3,500 points and which our DOCX cannot hold (26 pages came back on 25).
    {"doc-writer-docx-row-width-before-0-19-pages-as-14.docx", TFormat::OpenXml, "", true, "", true, true},
    {"docx-writer-html-control-character-3500pt-letter-26-pages-as-25.html", TFormat::Html, "", true, "",
     true, true},
    // Merged cells of paddings taller than the page (20,000 twips) whose last rows, nested or not,
    // only continue the merges: the DOCX reader dropped such rows, and our DOCX printed on 1 page
    // for 2, of this RTF as of a DOC of nested tables. (The fuzzer found the same in three rows
    // above: ubsan-print-rtf-cell-padding-huge-offset-overflow.rtf, 3 pages for 2 before the
    // readers bounded a padding alike; the nested rows without a table around them of
    // asan-layout-rtf-merged-rows-nested-row-too-wide-print-segfault.rtf, 1 page for 2; and
    // escaped-layout-rtf-random-table-internal-error.rtf, whose nested tables' text went too.)
    {"docx-reader-drops-continued-merge-rows-padding-20000-2-pages-as-1.rtf", TFormat::Rtf, "", true, "",
     true, true},
    {"docx-reader-drops-continued-merge-rows-doc-nested-tables-2-pages-as-1.doc", TFormat::Doc, "", true, "",
     true, true},
    // Rows starting at other left edges (500 twips apart), of which the RTF reader gave the one
    // starting right of the other no room before its cells: the cell of the other row under that
    // room came back 500 twips narrower (our RTF of this DOC printed on 19 pages for 14).
    {"rtf-reader-row-left-edges-14-pages-as-19.doc", TFormat::Doc, "", true, "", true, true},
    // A cell's left margin in percent on a page narrower than its margins, which lays out as no
    // margin and which our RTF left out, so that the table's margin took its place (2 pages came
    // back on 3).
    {"rtf-writer-docx-cell-margin-percent-2-pages-as-3.docx", TFormat::OpenXml, "", true, "", true, true},
    // A table of fixed widths without a grid or cell widths, nested in the first cell of a row
    // whose second cell holds a long text: laid out as narrow as its margins allow, and written
    // by our RTF as wide as the text (1 page came back on 23).
    {"rtf-writer-docx-fixed-nested-table-without-widths-1-page-as-23.docx", TFormat::OpenXml, "", true, "",
     true, true},
    // A nested cell's left margin of no width (w:type="nil"), which our RTF left out, so that the
    // table's margin took its place (6 pages came back on 9 with these metrics).
    {"rtf-writer-docx-nested-cell-margin-nil-0-6-pages-as-9.docx", TFormat::OpenXml, "", true, "", true,
     true},
    // A table's border of 2^31 pixels, which the HTML reader held to 31 points, far wider than our
    // RTF (255 twips) and DOCX hold (2 pages came back on 1).
    {"rtf-writer-html-table-double-border-huge-2-pages-as-1.html", TFormat::Html, "", true, "", true, true},
    // A nested table's cell that continues a merge and holds text, which our HTML left out with
    // the cell.
    {"html-writer-drops-text-of-covered-nested-cell.rtf", TFormat::Rtf, "", false},
    // A left indent of -2^31 twips, which our DOCX wrote as it stands and the DOCX reader took for
    // no indent (1 page came back on 2); each reader now holds an indent to 22 inches, all a DOC
    // file keeps. A section's one column 1 twip wide, which our DOC widened to the text's width
    // (4 pages came back on 1, and the same from a DOCX file): one column now reads as wide as the
    // text from every format, as the DOC reader and other word processors lay it out.
    {"docx-reader-left-indent-int-min-read-as-none-1-page-as-2.rtf", TFormat::Rtf, "", true, "", true, true},
    {"doc-writer-one-column-1-twip-wide-4-pages-as-1.rtf", TFormat::Rtf, "", true, "", true, true},
    {"doc-writer-docx-one-column-1-twip-wide-pages-as-1.docx", TFormat::OpenXml, "", true, "", true, true},
};

// Each input is a test of its own, so that the test binary's shards share them out.
class HostileDocumentTest : public HostileDocumentsTest,
                            public ::testing::WithParamInterface<THostileInput> {};

TEST_P(HostileDocumentTest, LoadsOrIsRefusedAndEveryWriterWritesWhatLoadsAgain) {
  const THostileInput& input = GetParam();
  // The open document: text, a table, a header.
  const std::string openRtf =
      "{\\rtf1{\\header Head\\par}Kept text\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell "
      "b\\cell\\row "
      "\\pard after\\par}";
  const THostileBytes opened(openRtf.begin(), openRtf.end());
  std::unique_ptr<TdxDocumentModel> model = NewDocument();
  Load(*model, opened, TFormat::Rtf);
  const std::string before = Outline(*model);
  const THostileBytes file = ReadFixture(input.File);
  if (*input.Refusal != 0) {
    try {
      Load(*model, file, input.Format);
      ADD_FAILURE() << "loaded";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(platform::ToUtf8(e.Message()), input.Refusal);
    }
    EXPECT_EQ(Outline(*model), before);
    return;
  }
  try {
    Load(*model, file, input.Format);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return;
  }
  const int32_t pages = LayOutLoadedDocument(*model);
  EXPECT_GE(pages, 1);
  const int32_t cells = CellCount(*model);
  const int64_t held = HeldBytes(file);
  for (const TFormat format : {TFormat::Doc, TFormat::Rtf, TFormat::OpenXml, TFormat::Html}) {
    SCOPED_TRACE(static_cast<int>(format));
    std::unique_ptr<TdxDocumentModel> again = NewDocument();
    if (format == TFormat::Doc && *input.DocRefusal != 0) {
      try {
        Save(*model, format);
        ADD_FAILURE() << "saved";
      } catch (const platform::Exception& e) {
        EXPECT_EQ(platform::ToUtf8(e.Message()), input.DocRefusal);
      }
      continue;
    }
    try {
      const THostileBytes saved = Save(*model, format);
      // What a writer makes grows with what the file holds: a row written again for each of its
      // nested tables made megabytes of a 32 KB file.
      EXPECT_LE(static_cast<int64_t>(saved.size()), 64 * held + 256 * 1024);
      Load(*again, saved, format);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << " reading back " << Outline(*model);
      continue;
    }
    if (input.LayOutAgain) {
      const int32_t pagesAgain = LayOutLoadedDocument(*again);
      EXPECT_GE(pagesAgain, 1);
      if (input.PagesSurvive && format != TFormat::Html) {
        EXPECT_EQ(pagesAgain, pages);
      }
    }
    if (input.CellsSurvive && format != TFormat::Html) {
      EXPECT_EQ(CellCount(*again), cells);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileDocumentTest, ::testing::ValuesIn(HostileInputs),
                         [](const ::testing::TestParamInfo<THostileInput>& AInfo) {
                           std::string name = AInfo.param.File;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Each table row of the main text as its cells' text, column span and vertical merge.
std::string CellsOutline(TdxDocumentModel& AModel) {
  TdxPieceTable& main = Main(AModel);
  std::string result;
  const TdxTableCollection& tables = *main.Tables();
  for (int32_t t = 0; t < tables.Count(); ++t)
    for (const TdxTableRow* row : *tables.GetTable(t)->Rows()) {
      result += "[";
      for (const TdxTableCell* cell : *row->Cells()) {
        result += " ";
        for (int32_t p = cell->StartParagraphIndex(); p <= cell->EndParagraphIndex(); ++p) {
          const TdxParagraph& paragraph = *main.Paragraphs()->GetItem(p);
          for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
            result += platform::ToUtf8(main.GetRunText(r));
        }
        result += "/" + std::to_string(cell->ColumnSpan()) + "/" +
                  std::to_string(static_cast<int>(cell->VerticalMerging()));
      }
      result += " ]";
    }
  return result;
}

// A DOC table whose vertically merged column changes width from one row to the next: our RTF of
// it reads back with the same cells, spans and merges.
TEST_F(HostileDocumentsTest, OurRtfOfAMergedColumnThatChangesWidthReadsBackWithItsCells) {
  std::unique_ptr<TdxDocumentModel> model = NewDocument();
  Load(*model, ReadFixture("rtf-writer-unreadable-vmerge-width-changes-1byte.doc"), TFormat::Doc);
  const std::string cells = CellsOutline(*model);
  ASSERT_NE(cells.find("/2/1 "), std::string::npos) << cells;  // a merge continued over two columns
  std::unique_ptr<TdxDocumentModel> again = NewDocument();
  Load(*again, Save(*model, TFormat::Rtf), TFormat::Rtf);
  EXPECT_EQ(CellsOutline(*again), cells);
}

// The first paragraph's left, right and first-line indents in twips (a hanging one negative).
std::string IndentsInTwips(TdxDocumentModel& AModel) {
  TdxParagraph& paragraph = *Main(AModel).Paragraphs()->GetItem(0);
  const TdxParagraphFormattingInfo& info = paragraph.MergedParagraphFormatting();
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  const int32_t first = units.ModelUnitsToTwips(info.FirstLineIndent());
  return std::to_string(units.ModelUnitsToTwips(info.LeftIndent())) + " " +
         std::to_string(units.ModelUnitsToTwips(info.RightIndent())) + " " +
         std::to_string(info.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging ? -first
                                                                                                   : first);
}

// Indents that no file can hold read as the nearest that each holds, 22 inches either way (a DOC
// file's most), the same from every format: a DOCX indent of -2^31 once read as none, and our DOC
// kept what its 16 bits held past 22 inches.
TEST_F(HostileDocumentsTest, IndentsPastWhatAFileHoldsReadAsTwentyTwoInchesFromEveryFormat) {
  const auto docx = [](const std::string& AIndents) {
    const std::string body = "<w:p><w:pPr><w:ind " + AIndents + "/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>";
    return docxtest::Package(
        {{"_rels/.rels", docxtest::Relationships(docxtest::Relation("r1", docxtest::kR + "/officeDocument",
                                                                    "word/document.xml"))},
         {"word/document.xml",
          "<w:document xmlns:w=\"" + docxtest::kW + "\"><w:body>" + body + "</w:body></w:document>"}});
  };
  const auto rtf = [](const std::string& AIndents) {
    const std::string text = "{\\rtf1\\pard" + AIndents + " a\\par}";
    return THostileBytes(text.begin(), text.end());
  };
  struct TIndentCase {
    TFormat Format;
    THostileBytes File;
    const char* Indents;
  };
  const TIndentCase cases[] = {
      {TFormat::Rtf, rtf("\\li-2147483648\\ri2147483647\\fi-2147483648"), "-31680 31680 -31680"},
      {TFormat::Rtf, rtf("\\li40000\\ri-40000\\fi40000"), "31680 -31680 31680"},
      {TFormat::Rtf, rtf("\\li31680\\ri-31680\\fi-720"), "31680 -31680 -720"},
      {TFormat::OpenXml, docx("w:left=\"-2147483648\" w:right=\"99999999999\" w:hanging=\"2147483647\""),
       "-31680 31680 -31680"},
      {TFormat::OpenXml, docx("w:left=\"-40000\" w:right=\"40000\" w:firstLine=\"-2147483649\""),
       "-31680 31680 -31680"},
      {TFormat::OpenXml, docx("w:left=\"720\" w:right=\"-31680\" w:firstLine=\"360\""), "720 -31680 360"},
  };
  for (const TIndentCase& c : cases) {
    SCOPED_TRACE(c.Indents);
    std::unique_ptr<TdxDocumentModel> model = NewDocument();
    Load(*model, c.File, c.Format);
    EXPECT_EQ(IndentsInTwips(*model), c.Indents);
    for (const TFormat writer : {TFormat::Doc, TFormat::Rtf, TFormat::OpenXml}) {
      std::unique_ptr<TdxDocumentModel> again = NewDocument();
      Load(*again, Save(*model, writer), writer);
      EXPECT_EQ(IndentsInTwips(*again), c.Indents) << static_cast<int>(writer);
    }
  }
  // Indents that a program set past what any file holds are written as the nearest our DOC holds.
  std::unique_ptr<TdxDocumentModel> model = NewDocument();
  Load(*model, rtf(""), TFormat::Rtf);
  TdxParagraph& paragraph = *Main(*model).Paragraphs()->GetItem(0);
  paragraph.SetLeftIndent(model->UnitConverter()->TwipsToModelUnits(-40000));
  std::unique_ptr<TdxDocumentModel> again = NewDocument();
  Load(*again, Save(*model, TFormat::Doc), TFormat::Doc);
  EXPECT_EQ(IndentsInTwips(*again), "-31680 0 0");
}

// The first cell's top, left, bottom and right paddings and its table's left padding, in twips.
std::string PaddingsInTwips(TdxDocumentModel& AModel) {
  const TdxTable& table = *Main(AModel).Tables()->GetTable(0);
  const TdxTableCell& cell = *table.FirstRow()->FirstCell();
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  const auto twips = [&](const TdxWidthUnit& AWidth) {
    return std::to_string(units.ModelUnitsToTwips(AWidth.Value()));
  };
  const TdxCellMargins& margins = *cell.Properties()->CellMargins();
  return twips(*margins.Top()) + " " + twips(*margins.Left()) + " " + twips(*margins.Bottom()) + " " +
         twips(*margins.Right()) + " " + twips(table.LeftMargin());
}

// Paddings that no file can hold read as the most that each holds, 22 inches (a DOC file's most),
// from RTF and DOCX alike, and come back so through every writer: a padding of 2^31 twips read as
// 44 inches from RTF and DOCX, and our DOC of it held 22.
TEST_F(HostileDocumentsTest, PaddingsPastWhatAFileHoldsReadAsTwentyTwoInchesThroughEveryWriter) {
  const std::string text =
      "{\\rtf1\\trowd\\trpaddl2147483647\\trpaddfl3\\clpadl2147483647\\clpadfl3\\clpadt40000\\clpadft3"
      "\\clpadb31680\\clpadfb3\\clpadr2147483647\\clpadfr3\\cellx3000\\pard\\intbl a\\cell\\row\\pard "
      "b\\par}";
  std::unique_ptr<TdxDocumentModel> model = NewDocument();
  Load(*model, THostileBytes(text.begin(), text.end()), TFormat::Rtf);
  const char* const held = "31680 31680 31680 31680 31680";
  EXPECT_EQ(PaddingsInTwips(*model), held);
  for (const TFormat writer : {TFormat::Doc, TFormat::Rtf, TFormat::OpenXml}) {
    SCOPED_TRACE(static_cast<int>(writer));
    std::unique_ptr<TdxDocumentModel> again = NewDocument();
    Load(*again, Save(*model, writer), writer);
    EXPECT_EQ(PaddingsInTwips(*again), held);
  }
}

// The letters of the main text, without blanks, breaks and controls: what a user reads, as each
// writer's file must keep it.
std::string Letters(TdxDocumentModel& AModel) {
  TdxPieceTable& main = Main(AModel);
  std::string result;
  for (const Char c : main.GetPlainText(0, main.DocumentEndLogPosition()))
    if (c > u' ' && c != u'\u00A0' && c != u'\uFEFF') result += platform::ToUtf8(String(1, c));
  return result;
}

// Inputs the fuzzer found whose text or sections changed through one of our writers: each
// writer's file reads back with the same letters and as many sections.
TEST_F(HostileDocumentsTest, FilesWhoseTextOrSectionsAWriterChangedComeBackAsTheyWere) {
  struct TKeptInput {
    const char* File;
    TFormat Format;
    std::vector<TFormat> Writers;
  };
  const TKeptInput inputs[] = {
      // A section mark the reader puts in a table's cell, inside a row or right after one: DOCX
      // and DOC keep no break there, and dropped it.
      {"rtf-docx-writer-section-break-in-table-lost.rtf", TFormat::Rtf, {TFormat::OpenXml, TFormat::Doc}},
      {"rtf-docx-writer-section-break-between-tables-lost.rtf",
       TFormat::Rtf,
       {TFormat::OpenXml, TFormat::Doc}},
      // A paragraph the reader leaves between two rows of one table, in no cell (a paragraph mark
      // outside the table between a cell mark and the next row's mark): our DOCX and DOC wrote
      // the rows and passed over it, and its words.
      {"rtf-docx-doc-writer-paragraph-between-two-rows-lost.rtf",
       TFormat::Rtf,
       {TFormat::OpenXml, TFormat::Doc, TFormat::Rtf}},
      // A nested table's first-row cell that continues a merge nothing starts: our HTML left the
      // cell, and its word, out.
      {"rtf-html-writer-drops-text-of-merge-continuation-in-first-row.rtf", TFormat::Rtf, {TFormat::Html}},
      // A floating box whose border is wider than itself: our HTML gave it no width, and its text
      // read back in the paragraph.
      {"html-html-writer-floating-span-text-moves-into-the-text.html", TFormat::Html, {TFormat::Html}},
      // Code-page bytes that are well-formed UTF-8, which our plain-text reader read as such.
      {"rtf-plain-text-writer-ansi-text-reads-back-as-utf-8.rtf", TFormat::Rtf, {TFormat::PlainText}},
      // A character 0 in a list's text, at which our plain-text reader ends the text.
      {"plain-text-writer-nul-in-list-text-cuts-the-rest.rtf", TFormat::Rtf, {TFormat::PlainText}},
      // A control 0x1E in the text, which a DOC file reads as a non-breaking hyphen.
      {"text-doc-writer-control-1e-comes-back-as-hyphen.txt", TFormat::PlainText, {TFormat::Doc}},
      // Tables nested in rows whose every cell continues a merge: the DOCX reader dropped such
      // rows, and the nested tables' text with them.
      {"escaped-layout-rtf-random-table-internal-error.rtf",
       TFormat::Rtf,
       {TFormat::OpenXml, TFormat::Doc, TFormat::Rtf}},
      // UTF-16 surrogates that pair with nothing in a DOC file's text, which no UTF-8 holds: our
      // HTML dropped them, and writes U+FFFD in their place; the other writers keep them.
      {"doc-html-writer-drops-lone-surrogates.doc",
       TFormat::Doc,
       {TFormat::Html, TFormat::Rtf, TFormat::OpenXml, TFormat::Doc}},
      // A word in the last row's cell that continues a merge: our HTML, which leaves such a
      // cell out, left its word out too.
      {"rtf-html-writer-drops-word-of-covered-cell-in-last-row.rtf", TFormat::Rtf, {TFormat::Html}},
      // The same surrogates through our plain text, whose UTF-8 wrote them as question marks: a
      // text of other letters, which the next save wrote in the code page, without its mark.
      {"plain-text-writer-lone-surrogates-as-question-marks.doc", TFormat::Doc, {TFormat::PlainText}},
  };
  for (const TKeptInput& input : inputs) {
    SCOPED_TRACE(input.File);
    std::unique_ptr<TdxDocumentModel> model = NewDocument();
    Load(*model, ReadFixture(input.File), input.Format);
    const std::string letters = Letters(*model);
    const int32_t sections = model->Sections()->Count();
    for (const TFormat format : input.Writers) {
      SCOPED_TRACE(static_cast<int>(format));
      std::unique_ptr<TdxDocumentModel> again = NewDocument();
      Load(*again, Save(*model, format), format);
      EXPECT_EQ(Letters(*again), letters);
      EXPECT_EQ(again->Sections()->Count(), sections);
    }
  }
}

// What a clipboard holds: one format's bytes.
class THostileClipboard : public TdxPasteSource {
 public:
  THostileClipboard(String AFormat, THostileBytes AData)
      : FFormat(std::move(AFormat)), FData(std::move(AData)) {}
  TdxDataObjectBytes GetData(const String& AFormat, bool) const override {
    return AFormat == FFormat ? TdxDataObjectBytes(FData.begin(), FData.end()) : TdxDataObjectBytes();
  }
  bool ContainsData(const String& AFormat, bool) const override { return AFormat == FFormat; }

 private:
  String FFormat;
  THostileBytes FData;
};

// Clipboard data pasted into a document through the paste command: the paste goes in, what it
// made lays out, and every writer's file of the document loads again.
TEST_F(HostileDocumentsTest, PastedClipboardDataAndEveryWriterWritesWhatLoadsAgain) {
  const char* const inputs[] = {
      // An ordinary copy whose range ends inside a table with a row span.
      "html-writer-unreadable-clipboard-fragment-ends-in-rowspan-table.html",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    std::unique_ptr<TdxDocumentModel> model = NewDocument();
    const std::string opened = "{\\rtf1 Kept text\\par after\\par}";
    Load(*model, THostileBytes(opened.begin(), opened.end()), TFormat::Rtf);
    TdxPieceTablePasteHtmlClipboardDataCommand paste(&Main(*model));
    paste.SetPasteSource(std::make_shared<THostileClipboard>(u"HTML Format", ReadFixture(input)));
    paste.SetLogPosition(5);
    ASSERT_TRUE(paste.IsDataAvailable());
    paste.Execute();
    EXPECT_GE(LayOutLoadedDocument(*model), 1);
    for (const TFormat format : {TFormat::Doc, TFormat::Rtf, TFormat::OpenXml, TFormat::Html}) {
      SCOPED_TRACE(static_cast<int>(format));
      std::unique_ptr<TdxDocumentModel> again = NewDocument();
      try {
        Load(*again, Save(*model, format), format);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << " reading back " << Outline(*model);
        continue;
      }
      EXPECT_EQ(Outline(*again).substr(0, 5), "Kept ");
      EXPECT_GE(LayOutLoadedDocument(*again), 1);
    }
  }
}

// Files that once took minutes to load, through work that grew with the square of what they
// hold: PAGE fields each nested in the code of the one before (each result put in moved every
// field holding it, and each writer looked every field mark up from the end of the one paragraph),
// and a document variable of 80,000 lines that a DOCVARIABLE field shows (the old result's runs,
// each erased from the runs waiting for their split, moved all the entries behind it). Each comes
// in whole (its fields, how deep they nest, its text and variables), lays out, and comes back the
// same from the writers that keep fields (the 2,000 and the 20,000 nested fields through them,
// whose RTF opens 40,000 groups; the 10,000 through RTF).
TEST_F(HostileDocumentsTest, LargeInputsComeInWholeAndBackFromTheWritersOfFields) {
  struct TLargeInput {
    const char* File;
    int32_t Fields;
    int32_t Depth;     // fields on the longest chain of parents
    const char* Word;  // a word of the text and variables, and how many times they hold it
    int32_t Words;
    std::vector<TFormat> Writers;
  };
  const TLargeInput inputs[] = {
      {"hang-docx-nested-fields-10k.docx", 10000, 10000, "x", 1, {TFormat::Rtf}},
      {"hang-docx-nested-fields-2k.docx", 2000, 2000, "x", 1, {TFormat::Doc, TFormat::Rtf, TFormat::OpenXml}},
      // IF fields nested 20,000 deep in one paragraph, around one word: every writer looked each
      // field mark up from the paragraph's end, the DOC reader each field's begin from its end.
      {"slow-writers-nested-fields-20000-one-paragraph.docx",
       20000,
       20000,
       "core",
       1,
       {TFormat::Doc, TFormat::Rtf, TFormat::OpenXml}},
      // A DOC file counts a variable's characters in 16 bits: it keeps the first 65,535 of the
      // 640,000 (DocumentVariablesComeBackAsLongAsTheFormatCounts).
      {"slow-docx-docvar-value-160k-lines.docx", 1, 1, "Привет", 80000, {TFormat::Rtf, TFormat::OpenXml}},
  };
  const auto expectWhole = [](TdxDocumentModel& AModel, const TLargeInput& AInput) {
    const TdxFieldCollectionBase& fields = Main(AModel).Fields();
    ASSERT_EQ(fields.Count(), AInput.Fields);
    int32_t depth = 0;
    for (const TdxField* field = fields[0]; field; field = field->Parent()) ++depth;
    EXPECT_EQ(depth, AInput.Depth);
    // The text, and the values of the document variables (without a field engine a DOCVARIABLE
    // field keeps its result: the reader's part is the variable).
    String all = Main(AModel).GetPlainText(0, Main(AModel).DocumentEndLogPosition());
    for (const String& name : AModel.Variables()->GetVariableNames())
      all += AModel.Variables()->GetItem(name).ToString();
    const std::string text = platform::ToUtf8(all);
    int32_t words = 0;
    for (size_t at = text.find(AInput.Word); at != std::string::npos; at = text.find(AInput.Word, at + 1))
      ++words;
    EXPECT_EQ(words, AInput.Words);
  };
  for (const TLargeInput& input : inputs) {
    SCOPED_TRACE(input.File);
    std::unique_ptr<TdxDocumentModel> model = NewDocument();
    Load(*model, ReadFixture(input.File), TFormat::OpenXml);
    expectWhole(*model, input);
    EXPECT_GE(LayOutLoadedDocument(*model), 1);
    for (const TFormat format : input.Writers) {
      SCOPED_TRACE(static_cast<int>(format));
      std::unique_ptr<TdxDocumentModel> again = NewDocument();
      Load(*again, Save(*model, format), format);
      expectWhole(*again, input);
    }
  }
}

// Rows of exact heights, each set before its row joins the table: read back from our DOC, each
// row's height reset the cached formatting of every row before it (10,000 rows took minutes).
// The first 2,000 rows of that file keep the test quick; the work per row no longer grows.
TEST_F(HostileDocumentsTest, RowsOfExactHeightsComeBackFromOurDoc) {
  std::unique_ptr<TdxDocumentModel> model = NewDocument();
  Load(*model, ReadFixture("doc-reload-own-2k-row-heights.docx"), TFormat::OpenXml);
  std::unique_ptr<TdxDocumentModel> again = NewDocument();
  Load(*again, Save(*model, TFormat::Doc), TFormat::Doc);
  ASSERT_EQ(Main(*again).Tables()->Count(), 1);
  const TdxTable& table = *Main(*again).Tables()->First();
  ASSERT_EQ(table.Rows()->Count(), 2000);
  for (const int32_t r : {24, 1992}) {  // heights that are whole model units in any unit
    const TdxHeightUnit& height = *table.Rows()->Items(r)->Properties()->Height();
    EXPECT_EQ(height.Type(), TdxHeightUnitType::Exact);
    EXPECT_EQ(again->UnitConverter()->ModelUnitsToTwips(height.Value()), 7 * r);
  }
}

}  // namespace hostiledocs
