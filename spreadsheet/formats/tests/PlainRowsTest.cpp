// A plain row (default size and style, shown) that holds one cell has no row object: the row
// list holds the cell. The readers make a row object only for a row that carries something of
// its own, and the writers walk the rows without making any, so that a sheet of one long column
// keeps its weight through an open and a save, and every row's height, visibility and style
// comes back as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/formats/BinaryFormat.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/testing/ODSTestSupport.h"
#include "spreadsheet/testing/PlainRowsSamples.h"

namespace {

// Qualified names: the test sources of a binary are compiled as one.
namespace pr = plainrows;

struct TPlainRowsCase {
  const char* Name;
  const TdxSpreadSheetCustomFormat* (*Format)();
  pr::TKeeps Keeps;
};

const TdxSpreadSheetCustomFormat* Xlsx() {
  dxSpreadSheetRegisterXLSXFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>();
}
const TdxSpreadSheetCustomFormat* Csv() {
  dxSpreadSheetRegisterTextFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>();
}
const TdxSpreadSheetCustomFormat* Xmlss() { return dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>(); }
const TdxSpreadSheetCustomFormat* Binary() {
  dxSpreadSheetRegisterBinaryFormat();
  return dxSpreadSheetFormat<TdxSpreadSheetBinaryFormat>();
}

const TPlainRowsCase kReadWriteFormats[] = {
    {"XLSX", Xlsx, {true, true, true}},
    {"binary", Binary, {true, true, true}},
    {"XML Spreadsheet", Xmlss, {true, false, false}},
    {"CSV", Csv, {false, false, false}},
};

TEST(TdxSpreadSheetPlainRows, AnOpenedColumnKeepsItsPlainRowsWithoutObjectsThroughASave) {
  for (const TPlainRowsCase& format : kReadWriteFormats) {
    SCOPED_TRACE(format.Name);
    TdxSpreadSheet source;
    pr::FillColumn(source);
    ASSERT_EQ(pr::Sheet(source)->Rows().ItemObjectCount(), 0);
    const std::vector<uint8_t> file = pr::Save(source, format.Format());
    EXPECT_EQ(pr::Sheet(source)->Rows().ItemObjectCount(), 0) << "the save made row objects";

    TdxSpreadSheet opened;
    pr::Load(opened, file, format.Format());
    TdxSpreadSheetTableRows& rows = pr::Sheet(opened)->Rows();
    EXPECT_EQ(rows.Count(), pr::kRows);
    EXPECT_EQ(rows.ItemObjectCount(), 0) << "the open made row objects";
    EXPECT_EQ(pr::Describe(pr::Sheet(opened), format.Keeps), pr::Describe(pr::Sheet(source), format.Keeps));

    TdxSpreadSheet reopened;
    pr::Load(reopened, pr::Save(opened, format.Format()), format.Format());
    EXPECT_EQ(rows.ItemObjectCount(), 0) << "the second save made row objects";
    EXPECT_EQ(pr::Describe(pr::Sheet(reopened), format.Keeps), pr::Describe(pr::Sheet(source), format.Keeps));
  }
}

TEST(TdxSpreadSheetPlainRows, RowsWithSizesVisibilityAndStylesComeBackAmongPlainOnes) {
  for (const TPlainRowsCase& format : kReadWriteFormats) {
    if (!format.Keeps.RowSizes) continue;
    SCOPED_TRACE(format.Name);
    TdxSpreadSheet source;
    pr::FillColumn(source);
    pr::AddRowAttributes(source);
    const int32_t objects = pr::Sheet(source)->Rows().ItemObjectCount();
    ASSERT_EQ(objects, 3);
    const std::string expected = pr::Describe(pr::Sheet(source), format.Keeps);
    ASSERT_NE(expected.find("5: size=40"), std::string::npos);
    ASSERT_NE(expected.find("7: hidden"), std::string::npos);

    TdxSpreadSheet opened;
    pr::Load(opened, pr::Save(source, format.Format()), format.Format());
    EXPECT_EQ(pr::Describe(pr::Sheet(opened), format.Keeps), expected);
    // The styled row keeps its object only where the format keeps row styles; the sized and the
    // hidden row come back as runs of the row list, without objects (the native stream keeps
    // the objects it was given).
    const bool keepsObjects = std::string(format.Name) == "binary";
    EXPECT_EQ(pr::Sheet(opened)->Rows().ItemObjectCount(), keepsObjects          ? objects
                                                           : format.Keeps.Styles ? objects - 2
                                                                                 : 0);

    const int32_t openedObjects = pr::Sheet(opened)->Rows().ItemObjectCount();
    TdxSpreadSheet reopened;
    pr::Load(reopened, pr::Save(opened, format.Format()), format.Format());
    EXPECT_EQ(pr::Sheet(opened)->Rows().ItemObjectCount(), openedObjects);
    EXPECT_EQ(pr::Describe(pr::Sheet(reopened), format.Keeps), expected);
  }
}

// ODS is read only: the test emitter writes the sheet (sizes and hidden rows, cells' values).
TEST(TdxSpreadSheetPlainRows, AnOpenedOdsColumnKeepsItsSizedAndHiddenRowsWithoutObjects) {
  TdxSpreadSheet source;
  pr::FillColumn(source);
  pr::AddRowAttributes(source);
  const pr::TKeeps keeps{true, false, false};
  TdxSpreadSheet opened;
  odssupport::LoadOds(opened, odssupport::TOdsEmitter(source).Emit());
  EXPECT_EQ(pr::Describe(pr::Sheet(opened), keeps), pr::Describe(pr::Sheet(source), keeps));
  EXPECT_EQ(pr::Sheet(opened)->Rows().ItemObjectCount(), 0);
  EXPECT_EQ(pr::Sheet(opened)->Rows().Runs().Count(), 2);
}

TEST(TdxSpreadSheetPlainRows, TextExportsMakeNoRowObjects) {
  dxSpreadSheetRegisterTextFormats();
  const TdxSpreadSheetCustomFormat* exports[] = {dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>(),
                                                 dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(),
                                                 dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>()};
  for (const TdxSpreadSheetCustomFormat* format : exports) {
    TdxSpreadSheet book;
    pr::FillColumn(book);
    const std::vector<uint8_t> file = pr::Save(book, format);
    EXPECT_FALSE(file.empty());
    // The last row is written (in UTF-8 or UTF-16, as the export chooses).
    const std::string text(file.begin(), file.end());
    const std::u16string wide(reinterpret_cast<const char16_t*>(file.data()), file.size() / 2);
    EXPECT_TRUE(text.find("text 297") != std::string::npos || wide.find(u"text 297") != std::u16string::npos);
    EXPECT_EQ(pr::Sheet(book)->Rows().ItemObjectCount(), 0);
  }
}

}  // namespace
