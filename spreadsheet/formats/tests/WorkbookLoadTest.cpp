/*
 * Builds small XLSX, ODS, XML Spreadsheet and CSV inputs in memory, feeds them to the readers and
 * checks the workbook afterwards. Helpers wrap a fragment of markup into a complete file, tables
 * of cases pair those bytes with a format, and a loop loads them one after another. Where the
 * workbook's state before and after matters, the load runs as a callback inside
 * LoadDamagedInputAndCheck, whose result tells whether it went through. Each test creates its
 * TEngineInstalled before its first workbook, so the engine outlives the books. One test changes
 * the package limits, which are shared state, and puts them back on exit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/testing/WorkbookLoadSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

// What every workbook reader shares when it reads into an open workbook: a failed load keeps
// the workbook whole, a successful one leaves nothing of it behind, and valid content that
// raises a warning still loads.

namespace {

using sheettest::DescribeWorkbook;
using sheettest::FillOpenWorkbook;
using sheettest::LoadDamagedInputAndCheck;

// Returns a format and loads no workbook. The text formats are registered before the lookup, so a
// test using this does not rely on another one having run first.
const TdxSpreadSheetCustomFormat* LoadCSV() {
  dxSpreadSheetRegisterTextFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>();
}
const TdxSpreadSheetCustomFormat* LoadODS() {
  dxSpreadSheetRegisterODSFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetODSFormat>();
}
const TdxSpreadSheetCustomFormat* LoadXMLSS() { return dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>(); }

// Copies exactly the characters of the string with no terminating zero, so an empty text gives an
// empty vector.
std::vector<uint8_t> Bytes(const std::string& AText) { return {AText.begin(), AText.end()}; }

// Makes a new stream on each call, so the same bytes can be loaded repeatedly from the start.
// Exceptions pass through to the caller, which the failure tests depend on.
void LoadInto(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData,
              const TdxSpreadSheetCustomFormat* AFormat) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, AFormat);
}

// Inserts ATables as raw markup, unescaped, so a caller can break the XML on purpose: with
// "<table:table>" the next tag is the closing office:spreadsheet, which does not match the open
// element.
std::string OdsContent(const std::string& ATables) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
         R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
         R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
         R"(xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3">)"
         R"(<office:automatic-styles/><office:body><office:spreadsheet>)" +
         ATables + "</office:spreadsheet></office:body></office:document-content>";
}

// AContent becomes content.xml as it stands; an empty string gives a part that is present but has
// no bytes.
std::vector<uint8_t> OdsFile(const std::string& AContent) {
  return xlsxtest::Package(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"styles.xml",
        R"(<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"/>)"},
       {"content.xml", AContent}});
}

// The closing Workbook tag is added whatever AWorksheets holds, so a fragment that leaves Table
// open fails on a mismatched tag and not on the end of the input.
std::string XmlssFile(const std::string& AWorksheets) {
  return R"(<?xml version="1.0"?><Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" )"
         R"(xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">)" +
         AWorksheets + "</Workbook>";
}

struct TFormatCase {
  const char* Name;
  const TdxSpreadSheetCustomFormat* Format;
  std::vector<uint8_t> Data;
};

}  // namespace

TEST(TdxSpreadSheetLoad, AFailedLoadKeepsTheWholeWorkbookNamesIncluded) {
  xlsxtest::TEngineInstalled engine;
  // The inputs fail at different depths: no bytes at all, a package whose sheet is not
  // well-formed, bare XML, and plain text. In the CSV case the byte order mark announces UTF-8,
  // and the bytes FF and FE can never occur in it.
  const std::vector<TFormatCase> cases{
      {"empty XLSX", xlsxtest::XLSX(), {}},
      {"XLSX with a malformed sheet", xlsxtest::XLSX(),
       xlsxtest::SheetPackage("<sheetData><row></sheetData>")},
      {"ODS with a malformed content", LoadODS(), OdsFile(OdsContent("<table:table>"))},
      {"XML Spreadsheet cut short", LoadXMLSS(), Bytes(XmlssFile("<Worksheet ss:Name=\"S\"><Table>"))},
      {"CSV of bad UTF-8", LoadCSV(),
       Bytes("\xEF\xBB\xBF"
             "a,\xFF\xFE,b\r\n")},
  };
  for (const TFormatCase& test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_FALSE(
        LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) { LoadInto(ABook, test.Data, test.Format); }));
  }
}

TEST(TdxSpreadSheetLoad, ACircularReferenceLoadsWithAWarningAndSaves) {
  xlsxtest::TEngineInstalled engine;
  // Cell A1 refers to itself in each syntax. In the XML Spreadsheet case RC without offsets means
  // the cell that holds the formula.
  const std::vector<TFormatCase> cases{
      {"XLSX", xlsxtest::XLSX(),
       xlsxtest::SheetPackage(
           R"(<sheetData><row r="1"><c r="A1"><f>A1+1</f><v>0</v></c></row></sheetData>)")},
      {"ODS", LoadODS(),
       OdsFile(OdsContent(R"(<table:table table:name="Data"><table:table-row><table:table-cell )"
                          R"(table:formula="of:=[.A1]+1" office:value-type="float" office:value="0"/>)"
                          R"(</table:table-row></table:table>)"))},
      {"XML Spreadsheet", LoadXMLSS(),
       Bytes(XmlssFile(R"(<Worksheet ss:Name="Data"><Table><Row><Cell ss:Formula="=RC+1">)"
                       R"(<Data ss:Type="Number">0</Data></Cell></Row></Table></Worksheet>)"))},
  };
  for (const TFormatCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxSpreadSheet book;
    FillOpenWorkbook(book);
    // The open workbook's own circular reference was reported already; the new one is news.
    EXPECT_THROW(sheettest::Sheet(book)->CreateCell(5, 0)->SetText(u"=A6", true),
                 EdxSpreadSheetCircularReferencesError);
    // A self-reference typed into a cell throws, as just checked; one that arrives in a file must
    // not.
    EXPECT_NO_THROW(LoadInto(book, test.Data, test.Format));
    ASSERT_EQ(book.SheetCount(), 1);
    EXPECT_EQ(sheettest::Utf8(book.GetSheet(0)->Caption()), "Data");
    ASSERT_NE(sheettest::Sheet(book)->GetCell(0, 0), nullptr);
    EXPECT_TRUE(sheettest::Sheet(book)->GetCell(0, 0)->IsFormula());
    // None of the three files defines a name, so one found here would be left from the workbook
    // that was open before.
    EXPECT_EQ(book.DefinedNames().Count(), 0);
    EXPECT_FALSE(book.Modified());
    // The warning is among those the program shows once the file is open, and only there: the
    // next change and the save that follows go on.
    EXPECT_EQ(book.LoadWarnings(), std::vector<String>{platform::GetResourceString(sdxErrorCircularMessage)});
    book.BeginUpdate();
    EXPECT_NO_THROW(book.EndUpdate());
    EXPECT_NO_THROW(xlsxtest::Save(book));
  }
}

TEST(TdxSpreadSheetLoad, EveryLoadResetsThePasswordAndAFailedOneKeepsIt) {
  xlsxtest::TEngineInstalled engine;
  const std::vector<TFormatCase> cases{
      {"XLSX", xlsxtest::XLSX(), xlsxtest::SheetPackage("<sheetData/>")},
      {"ODS", LoadODS(), OdsFile(OdsContent(R"(<table:table table:name="Data"/>)"))},
      {"XML Spreadsheet", LoadXMLSS(), Bytes(XmlssFile(R"(<Worksheet ss:Name="Data"/>)"))},
      {"CSV", LoadCSV(), Bytes("a,b\r\n")},
  };
  for (const TFormatCase& test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_TRUE(
        LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) { LoadInto(ABook, test.Data, test.Format); }));
    // Saved again, the plain file stays plain.
    TdxSpreadSheet book;
    FillOpenWorkbook(book);
    LoadInto(book, test.Data, test.Format);
    EXPECT_EQ(book.Password(), u"");
    // Saves as XLSX whichever format was loaded. An unencrypted XLSX is a ZIP file and starts with
    // "PK", while one encrypted with a password is wrapped in a compound file with a different
    // signature.
    const std::vector<uint8_t> saved = xlsxtest::Save(book);
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0], 'P');
    EXPECT_EQ(saved[1], 'K');
  }
}

TEST(TdxSpreadSheetLoad, APackageBeyondTheLimitsSaysSoAndKeepsTheWorkbook) {
  xlsxtest::TEngineInstalled engine;
  platform::ZipLimits& limits = TdxSpreadSheetCustomPackedReader::PackageLimits();
  // Takes its copy of the limits before they are changed and writes it back in the destructor, so
  // later tests get the old values even if this one leaves early.
  struct TRestore {
    platform::ZipLimits& Limits;
    platform::ZipLimits Saved;
    ~TRestore() { Limits = Saved; }
  } restore{limits, limits};
  // Both base lists have 2 parts; with 8 extra ones and last.bin that makes 11, one over the
  // limit.
  limits.MaxEntryCount = 10;
  limits.TotalRatioFloor = 1 << 20;
  limits.MaxTotalRatio = 32;  // a tighter total than the default, which deflate alone cannot pass
  std::vector<std::pair<std::string, std::string>> extra;
  for (int i = 0; i < 8; ++i) extra.emplace_back("extra/" + std::to_string(i) + ".bin", "x");
  std::vector<std::pair<std::string, std::string>> xlsxParts{
      {"_rels/.rels", xlsxtest::RootRels()},
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets/></workbook>)"}};
  std::vector<std::pair<std::string, std::string>> odsParts{
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", OdsContent("")}};
  // Takes the list by value, so the base parts stay unchanged for the other builder. The added
  // parts are a byte each, which keeps these packages far from the size limit.
  auto many = [&](std::vector<std::pair<std::string, std::string>> AParts) {
    AParts.insert(AParts.end(), extra.begin(), extra.end());
    AParts.emplace_back("last.bin", "x");
    return xlsxtest::Package(AParts);
  };
  // The padding is 2 MiB of spaces, above the 1 MiB floor. At a ratio of 32 it would need a
  // package of 64 KiB, but spaces deflate to a few KB. With 3 parts the count limit stays out of
  // play.
  auto large = [&](std::vector<std::pair<std::string, std::string>> AParts) {
    AParts.emplace_back("padding.xml", std::string(2 << 20, ' '));
    return xlsxtest::Package(AParts);
  };
  const std::string tooMany = "The package holds more than 10 parts";
  const std::string tooLarge = "The package unpacks to more data than a document of its size may hold";
  const struct {
    const char* Name;
    const TdxSpreadSheetCustomFormat* Format;
    std::vector<uint8_t> Data;
    std::string Message;
  } cases[] = {
      {"XLSX of 11 parts", xlsxtest::XLSX(), many(xlsxParts), tooMany},
      {"ODS of 11 parts", LoadODS(), many(odsParts), tooMany},
      {"XLSX of 2 MB in a few KB", xlsxtest::XLSX(), large(xlsxParts), tooLarge},
      {"ODS of 2 MB in a few KB", LoadODS(), large(odsParts), tooLarge},
  };
  // Each package is loaded with its format given and again with the format left to be found from
  // the content; both routes must report the same message.
  for (const auto& test : cases)
    for (bool byContent : {false, true}) {
      SCOPED_TRACE(std::string(test.Name) + (byContent ? " by content" : ""));
      std::string message;
      EXPECT_FALSE(LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) {
        platform::MemoryStream stream(test.Data);
        try {
          if (byContent)
            ABook.LoadFromStream(stream);
          else
            ABook.LoadFromStream(stream, test.Format);
        } catch (const platform::Exception& e) {
          // Keeps the text for the comparison below, then rethrows so that the helper still sees a
          // failed load. If nothing is thrown, the message stays empty and the comparison fails.
          message = sheettest::Utf8(e.Message());
          throw;
        }
      }));
      EXPECT_EQ(message, test.Message);
    }
}

TEST(TdxSpreadSheetLoad, AnEmptyPartIsADamagedFile) {
  xlsxtest::TEngineInstalled engine;
  // The workbook and its relationships are complete and lead to sheet1.xml through rId1, so the
  // reader gets as far as the empty part and can name it in the error.
  std::vector<std::pair<std::string, std::string>> xlsxParts{
      {"_rels/.rels", xlsxtest::RootRels()},
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
      {"xl/worksheets/sheet1.xml", ""}};
  const struct {
    const char* Name;
    const TdxSpreadSheetCustomFormat* Format;
    std::vector<uint8_t> Data;
    std::string Message;
  } cases[] = {
      {"XLSX sheet of no byte", xlsxtest::XLSX(), xlsxtest::Package(xlsxParts),
       "File \"xl/worksheets/sheet1.xml\" is corrupted"},
      {"ODS content of no byte", LoadODS(), OdsFile(""), "File \"content.xml\" is corrupted"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    std::string message;
    EXPECT_FALSE(LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) {
      try {
        LoadInto(ABook, test.Data, test.Format);
      } catch (const platform::Exception& e) {
        message = sheettest::Utf8(e.Message());
        throw;
      }
    }));
    EXPECT_EQ(message, test.Message);
  }
}

TEST(TdxSpreadSheetLoad, TheWarningsOfALoadStayWithTheWorkbookItMade) {
  xlsxtest::TEngineInstalled engine;
  TdxSpreadSheet book;
  FillOpenWorkbook(book);
  EXPECT_TRUE(book.LoadWarnings().empty());
  // Rows past the last one are left out with a warning, once however many there are.
  std::string rows(1048576, '\n');
  // "top" is on row 1, and the 1048576 line breaks after it put "x" on row 1048577 and "y" on row
  // 1048578. Two rows are past the end, yet one warning is expected.
  rows = "top" + rows + "x\ny\n";
  LoadInto(book, Bytes(rows), LoadCSV());
  EXPECT_EQ(book.LoadWarnings(), std::vector<String>{u"Rows past row 1048576 were not loaded"});
  // A failed load keeps them with the rest of the workbook; the next load starts afresh.
  EXPECT_THROW(LoadInto(book, Bytes("\xEF\xBB\xBF\xFF"), LoadCSV()), EdxSpreadSheetReaderError);
  EXPECT_EQ(book.LoadWarnings().size(), 1u);
  LoadInto(book, Bytes("a,b"), LoadCSV());
  EXPECT_TRUE(book.LoadWarnings().empty());
}
