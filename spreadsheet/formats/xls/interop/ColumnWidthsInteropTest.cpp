// LibreOffice's own workbooks, XLSX and XLS, opened here with each column within a pixel of the
// width LibreOffice shows for it (its HTML export of the same file gives the widths in pixels
// at 96 per inch). Skipped without soffice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/interop/WorkbookInterop.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

namespace fs = std::filesystem;
using namespace officeinterop;

namespace {

// Columns of several widths around one of the default width that holds a date.
const char* const kWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="1cm"/></style:style>
  <style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="2.5cm"/></style:style>
  <style:style style:name="co3" style:family="table-column"><style:table-column-properties style:column-width="5.2cm"/></style:style>
  <style:style style:name="co4" style:family="table-column"><style:table-column-properties style:column-width="1.2in"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet><table:table table:name="Widths">
  <table:table-column table:style-name="co1"/><table:table-column table:style-name="co2"/>
  <table:table-column/><table:table-column table:style-name="co3"/><table:table-column table:style-name="co4"/>
  <table:table-row>
   <table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
   <table:table-cell office:value-type="float" office:value="2"><text:p>2</text:p></table:table-cell>
   <table:table-cell office:value-type="date" office:date-value="2026-12-31"><text:p>12/31/26</text:p></table:table-cell>
   <table:table-cell office:value-type="float" office:value="4"><text:p>4</text:p></table:table-cell>
   <table:table-cell office:value-type="float" office:value="5"><text:p>5</text:p></table:table-cell>
   <table:table-cell office:value-type="float" office:value="6"><text:p>6</text:p></table:table-cell>
  </table:table-row>
 </table:table></office:spreadsheet></office:body>
</office:document>
)";

// The column widths of the first table of LibreOffice's HTML export, one entry per column.
std::vector<int32_t> HtmlColumnWidths(const fs::path& AFile) {
  // The whole file is read in binary, without newline translation, and held as one string. A file
  // that can't be opened leaves the string empty, so the function returns an empty list and the
  // caller's size check reports it.
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string html = text.str();
  std::vector<int32_t> widths;
  const std::regex colgroup(R"(<colgroup([^>]*)>)", std::regex::icase);
  // The quote is optional in both patterns, so width="85" and width=85 give the same digits.
  const std::regex width(R"(width="?(\d+))", std::regex::icase), span(R"(span="?(\d+))", std::regex::icase);
  // The iterators point into html, which therefore has to stay unchanged until the loop ends.
  for (auto it = std::sregex_iterator(html.begin(), html.end(), colgroup); it != std::sregex_iterator();
       ++it) {
    // Copied into a named string because w and s keep iterators into it and are still read after
    // the searches.
    const std::string attributes = (*it)[1];
    std::smatch w, s;
    // A group that gives no width adds no entry at all, not a zero.
    if (!std::regex_search(attributes, w, width)) continue;
    // One group may stand for several equal neighbours: span="2" width="85" adds 85 twice, and a
    // group without a span counts as one column.
    const int32_t count = std::regex_search(attributes, s, span) ? std::stoi(s[1]) : 1;
    // The cap of 64 entries keeps a group that spans the rest of a wide sheet from filling the
    // list; the test reads only the first six.
    for (int32_t i = 0; i < count && widths.size() < 64; ++i) widths.push_back(std::stoi(w[1]));
  }
  return widths;
}

}  // namespace

TEST(TdxSpreadSheetColumnWidthsInterop, LibreOfficesWorkbooksOpenAtTheWidthsItShows) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  // Both formats are registered before the loop because the load below is given only a path and no
  // format.
  dxSpreadSheetRegisterXLSFormats();
  dxSpreadSheetRegisterXLSXFormats();
  TScratch scratch("column-widths-interop");
  const fs::path source = scratch.Folder / "widths.fods";
  // The stream is a temporary, so it's flushed and closed at the end of this statement, before
  // soffice is started on the file.
  std::ofstream(source, std::ios::binary) << kWorkbook;
  for (const std::string extension : {"xlsx", "xls"}) {
    SCOPED_TRACE(extension);
    // Each format gets a folder of its own: both passes produce a widths.html, and a shared folder
    // would let the second pass read the first one's export.
    const fs::path folder = scratch.Folder / extension;
    ASSERT_TRUE(Convert(scratch, source, extension, folder));
    const fs::path theirs = folder / ("widths." + extension);
    // The HTML is made from the converted workbook and not from the source document, so both sides
    // start from the widths that this file format could hold.
    ASSERT_TRUE(Convert(scratch, theirs, "html", folder / "html"));
    const std::vector<int32_t> shown = HtmlColumnWidths(folder / "html" / "widths.html");
    // Six columns are compared: the five declared ones and a sixth that has only a cell. Stopping
    // here on a shorter list keeps shown[column] below within bounds.
    ASSERT_GE(shown.size(), 6u);
    TdxSpreadSheet book;
    book.LoadFromFile(platform::FromUtf8(theirs.string()));
    auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
    ASSERT_NE(sheet, nullptr);
    for (size_t column = 0; column < 6; ++column) {
      SCOPED_TRACE(column);
      // The tolerance of one pixel absorbs rounding to whole pixels: the column of 1.2 inches is
      // 115.2 pixels at 96 per inch, so one program may say 115 and the other 116.
      EXPECT_NEAR(sheet->Columns().GetItemSize(static_cast<int32_t>(column)), shown[column], 1);
    }
  }
}
