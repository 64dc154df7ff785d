#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Stream.h"
#include "platform/testing/FormatSettingsScope.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/testing/ODSTestSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

// The built-in date and time (id 22) as files bring it: whatever code a file stores with the
// id, a cell shows the user's short date and the time, keeps the id when saved, and the text
// exports write what the cell shows.

namespace {

struct TBuiltInDateLocale {
  uint32_t Id;
  const char* DateAndTime;  // 1 May 2027 18:00 in the built-in date and time
  const char* Named;        // 8 March 2027 in "d mmmm yyyy"
};

const TBuiltInDateLocale kBuiltInDateLocales[] = {
    {1049, "01.05.2027 18:00", "8 марта 2027"},
    {1033, "5/1/2027 18:00", "8 March 2027"},
};

std::string ShownAt(TdxSpreadSheet& ABook, int32_t ARow) {
  TdxSpreadSheetCell* cell = ABook.ActiveSheetAsTable()->GetCell(ARow, 0);
  return cell != nullptr ? platform::ToUtf8(cell->DisplayText()) : std::string("(no cell)");
}

int32_t FormatIdAt(TdxSpreadSheet& ABook, int32_t ARow) {
  TdxSpreadSheetCell* cell = ABook.ActiveSheetAsTable()->GetCell(ARow, 0);
  return cell != nullptr ? cell->StyleHandle()->DataFormat()->FormatCodeID() : -2;
}

}  // namespace

// As a spreadsheet writes the cell: the xf names id 22 and the part lists no code for it.
TEST(TdxSpreadSheetXLSXFormat, TheBuiltInDateAndTimeShowsInTheUsersLocale) {
  const std::vector<uint8_t> data = xlsxtest::SheetPackage(
      R"(<sheetData><row r="1"><c r="A1" s="1"><v>46508.75</v></c></row>)"
      R"(<row r="2"><c r="A2" s="2"><v>46454</v></c></row></sheetData>)",
      {},
      R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="d mmmm yyyy"/></numFmts>)"
      R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
      R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
      R"(<borders count="1"><border/></borders>)"
      R"(<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
      R"(<xf numFmtId="22" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/>)"
      R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/></cellXfs>)");
  for (const TBuiltInDateLocale& locale : kBuiltInDateLocales) {
    SCOPED_TRACE(locale.Id);
    TdxDefaultFormatSettingsScope scope(platform::FormatSettings::ForLocale(locale.Id));
    TdxSpreadSheet book;
    xlsxtest::Load(book, data);
    EXPECT_EQ(ShownAt(book, 0), locale.DateAndTime);
    EXPECT_EQ(ShownAt(book, 1), locale.Named);
    EXPECT_EQ(FormatIdAt(book, 0), 22);

    // Saved, the cell names id 22 again and no code of its own.
    const std::vector<uint8_t> saved = xlsxtest::Save(book);
    platform::ZipReader package(saved);
    const std::vector<uint8_t> part = package.Extract(u"xl/styles.xml");
    const std::string styles(part.begin(), part.end());
    EXPECT_NE(styles.find(R"(numFmtId="22")"), std::string::npos) << styles;
    EXPECT_EQ(styles.find(R"(formatCode="m/d/yy h:mm")"), std::string::npos) << styles;
    TdxSpreadSheet reopened;
    xlsxtest::Load(reopened, saved);
    EXPECT_EQ(FormatIdAt(reopened, 0), 22);
    EXPECT_EQ(ShownAt(reopened, 0), locale.DateAndTime);

    // The CSV writes the texts the cells show.
    platform::MemoryStream csv;
    dxSpreadSheetRegisterTextFormats();
    dxSpreadSheetCSVFormatDefaultSettings().Reset();
    book.SaveToStream(csv, dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>());
    std::string text(csv.Data().begin(), csv.Data().end());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    EXPECT_EQ(text, std::string(locale.DateAndTime) + "\r\n" + locale.Named);
  }
}

// An OpenDocument date style whose parts are those of the built-in date and time is that format.
TEST(TdxSpreadSheetODSReader, TheBuiltInDateAndTimeShowsInTheUsersLocale) {
  const std::vector<uint8_t> data = odssupport::Ods(odssupport::ContentPart(
      R"(<number:date-style style:name="N22"><number:month/><number:text>/</number:text><number:day/>)"
      R"(<number:text>/</number:text><number:year/><number:text> </number:text><number:hours/>)"
      R"(<number:text>:</number:text><number:minutes number:style="long"/></number:date-style>)"
      R"(<number:date-style style:name="N30"><number:day/><number:text> </number:text>)"
      R"(<number:month number:style="long" number:textual="true"/><number:text> </number:text>)"
      R"(<number:year number:style="long"/></number:date-style>)"
      R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N22"/>)"
      R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N30"/>)",
      R"(<table:table table:name="Sheet1"><table:table-row><table:table-cell table:style-name="ce1" )"
      R"(office:value-type="date" office:date-value="2027-05-01T18:00:00"/></table:table-row>)"
      R"(<table:table-row><table:table-cell table:style-name="ce2" office:value-type="date" )"
      R"(office:date-value="2027-03-08"/></table:table-row></table:table>)"));
  for (const TBuiltInDateLocale& locale : kBuiltInDateLocales) {
    SCOPED_TRACE(locale.Id);
    TdxDefaultFormatSettingsScope scope(platform::FormatSettings::ForLocale(locale.Id));
    TdxSpreadSheet book;
    xlsxtest::Load(book, data, odssupport::ODS());
    EXPECT_EQ(FormatIdAt(book, 0), 22);
    EXPECT_EQ(ShownAt(book, 0), locale.DateAndTime);
    EXPECT_EQ(ShownAt(book, 1), locale.Named);
  }
}
