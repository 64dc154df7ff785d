#include <gtest/gtest.h>

#include <string>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/formats/tests/XLSXTestSupport.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

using namespace xlsxtest;

namespace {

std::string DescribeMerges(TdxSpreadSheetTableView& AView) {
  std::string result;
  for (TdxSpreadSheetMergedCell* item = AView.MergedCells().First(); item != nullptr; item = item->Next())
    result += (result.empty() ? "" : " ") + Utf8(dxSpreadSheetAreaToA1(item->Area()));
  return result;
}

// The first message a reading raises when warnings are not ignored, or "" when there is none.
std::string FirstWarning(const std::vector<uint8_t>& APackage) {
  TdxSpreadSheet book;
  platform::MemoryStream stream(APackage);
  TdxSpreadSheetXLSXReader reader(&book, stream);
  reader.IgnoreMessages = {};
  try {
    reader.ReadData();
  } catch (const EdxSpreadSheetReaderError& e) {
    return Utf8(e.Message());
  }
  return {};
}

TEST(XLSXMergedCellsTest, RoundTripKeepsEveryAreaInOrder) {
  TdxSpreadSheet book;
  book.ClearAll();
  auto* first = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"First"));
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Second"));
  first->CreateCell(0, 0)->SetAsString(u"title");
  first->MergedCells().Add(u"A1:D1");
  first->MergedCells().Add(u"C5:C9");
  first->MergedCells().Add(TRect{0, 100, dxSpreadSheetMaxColumnIndex, 101});  // two whole rows
  second->MergedCells().Add(u"XFC1048575:XFD1048576");                        // the grid's last corner
  const std::string before = DescribeMerges(*first) + "|" + DescribeMerges(*second);
  ASSERT_EQ(before, "A1:D1 C5:C9 A101:XFD102|XFC1048575:XFD1048576");

  TdxSpreadSheet loaded;
  Load(loaded, Save(book));
  ASSERT_EQ(loaded.SheetCount(), 2);
  EXPECT_EQ(DescribeMerges(*Sheet(loaded, 0)) + "|" + DescribeMerges(*Sheet(loaded, 1)), before);
  EXPECT_EQ(Describe(loaded), Describe(book));
  // Reading records nothing to undo.
  EXPECT_EQ(loaded.History().UndoActionCount(), 0);
  // A sheet without merges writes no element, and reads back without any.
  TdxSpreadSheet empty;
  empty.ClearAll();
  empty.AddSheet(u"Plain");
  TdxSpreadSheet reread;
  Load(reread, Save(empty));
  EXPECT_EQ(Sheet(reread)->MergedCells().Count(), 0);
}

TEST(XLSXMergedCellsTest, BadAreasAreSkippedWithAWarning) {
  struct Case {
    const char* Ref;
    const char* Why;
  };
  const Case cases[] = {
      {"", "no reference"},
      {"nonsense", "no reference"},
      {"A1:B", "half a reference"},
      {"A0:B2", "row zero"},
      {"A1:XFE2", "a column past the grid"},
      {"A1:B1048577", "a row past the grid"},
      {"A1:B99999999999", "a row far past the grid"},
      {"B2:C3", "overlaps the merge before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Ref) + ": " + c.Why);
    const std::string body = std::string(R"(<sheetData/><mergeCells count="3"><mergeCell ref="A1:C2"/>)") +
                             R"(<mergeCell ref=")" + c.Ref + R"("/><mergeCell ref="E5:F6"/></mergeCells>)";
    const std::vector<uint8_t> package = SheetPackage(body);
    TdxSpreadSheet book;
    Load(book, package);  // warnings do not stop the load
    EXPECT_EQ(DescribeMerges(*Sheet(book)), "A1:C2 E5:F6");
    const std::string warning = FirstWarning(package);
    EXPECT_NE(warning, "");
    EXPECT_NE(warning.find(std::string("\"") + c.Ref + "\""), std::string::npos) << warning;
  }
}

TEST(XLSXMergedCellsTest, ReadsAnyChildNameAndLowerCaseReferences) {
  TdxSpreadSheet book;
  Load(book,
       SheetPackage(
           R"(<sheetData/><x:mergeCells xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           R"(<x:mergeCell ref="$b$2:$c$4"/><other ref="E1:E2"/><mergeCell ref="G7:G7"/>)"
           R"(</x:mergeCells>)"));
  // A one-cell "merge" merges nothing.
  EXPECT_EQ(DescribeMerges(*Sheet(book)), "B2:C4 E1:E2");
  EXPECT_EQ(FirstWarning(SheetPackage(R"(<sheetData/><mergeCells><mergeCell ref="B2:C4"/></mergeCells>)")),
            "");
}

}  // namespace
