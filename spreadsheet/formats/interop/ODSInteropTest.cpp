// A workbook of ours converted to OpenDocument by LibreOffice and read back here, compared by
// value. Runs `soffice --headless --convert-to`; without soffice on the PATH the test is skipped
// with a message.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/interop/OfficeInterop.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace odsinterop {

namespace fs = std::filesystem;
using officeinterop::Convert;
using officeinterop::HaveOffice;
using officeinterop::TScratch;

TEST(TdxSpreadSheetODSInterop, LibreOfficesOpenDocumentOpensHereWithTheSameValues) {
  if (!HaveOffice()) GTEST_SKIP() << "soffice is not installed: the interop comparison is skipped";
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("ods-interop");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  const double numbers[] = {0, 1.5, -2.25, 1e15, 0.1, 123456789.125};
  const char16_t* texts[] = {u"plain", u"two  spaces", u"line\nbreak", u"ünïcödé €", u"<&>\"'", u" lead"};
  for (int32_t row = 0; row < 6; ++row) {
    view->CreateCell(row, 0)->SetAsFloat(numbers[row]);
    view->CreateCell(row, 1)->SetAsString(texts[row]);
    view->CreateCell(row, 2)->SetAsBoolean(row % 2 == 0);
    view->CreateCell(row, 4)->SetAsFloat(row * 1000.5);  // a gap in column D
  }
  view->CreateCell(9, 0)->SetAsString(u"after a gap");
  const fs::path ours = scratch.Folder / "ours.xlsx";
  book.SaveToFile(platform::FromUtf8(ours.string()));
  ASSERT_TRUE(Convert(scratch, ours, "ods", scratch.Folder / "theirs"));
  TdxSpreadSheet theirs;
  theirs.LoadFromFile(platform::FromUtf8((scratch.Folder / "theirs" / "ours.ods").string()));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  for (int32_t row = 0; row < 12; ++row)
    for (int32_t column = 0; column < 6; ++column) {
      SCOPED_TRACE(std::to_string(row + 1) + ":" + std::to_string(column + 1));
      TdxSpreadSheetCell* mine = view->GetCell(row, column);
      TdxSpreadSheetCell* other = read->GetCell(row, column);
      if (mine == nullptr) {
        EXPECT_TRUE(other == nullptr || other->IsEmpty());
        continue;
      }
      ASSERT_NE(other, nullptr);
      if (mine->IsNumericValue()) {
        EXPECT_DOUBLE_EQ(other->AsFloat(), mine->AsFloat());
      } else if (mine->DataType() == TdxSpreadSheetCellDataType::cdtBoolean) {
        // The converter writes a logical value as the formula TRUE() or FALSE() with the result
        // 1 or 0; formulas are read as their stored results so far.
        EXPECT_EQ(other->AsFloat(), mine->AsBoolean() ? 1 : 0);
      } else {
        EXPECT_EQ(static_cast<int>(other->DataType()), static_cast<int>(mine->DataType()));
        // Paragraphs of a cell text are joined by CR LF.
        std::string expected = platform::ToUtf8(mine->AsString());
        for (size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2))
          expected.insert(at, "\r");
        EXPECT_EQ(platform::ToUtf8(other->AsString()), expected);
      }
    }
}

}  // namespace odsinterop
