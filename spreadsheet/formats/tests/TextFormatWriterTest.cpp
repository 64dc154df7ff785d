#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

// UTF-16 little-endian bytes of an ASCII text.
std::string TxtUtf16(const std::string& AText) {
  std::string out;
  for (char c : AText) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

std::string TxtBytes(const platform::MemoryStream& AStream) {
  return std::string(AStream.Data().begin(), AStream.Data().end());
}

}  // namespace

TEST(TextFormatWriterTest, PreambleOnlyAtTheStartOfTheStreamAndWhenAsked) {
  dxSpreadSheetCSVFormatDefaultSettings().Reset();
  TdxSpreadSheet book;
  book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsFloat(1);
  {
    platform::MemoryStream stream;
    TdxSpreadSheetCSVWriter writer(&book, stream);
    writer.SetWriteEncodingPreamble(false);
    writer.WriteData();
    EXPECT_EQ(TxtBytes(stream), "1");
  }
  {
    platform::MemoryStream stream;
    stream.Write("x", 1);
    TdxSpreadSheetCSVWriter writer(&book, stream);
    writer.WriteData();
    EXPECT_EQ(TxtBytes(stream), "x1");
  }
  {
    platform::MemoryStream stream;
    TdxSpreadSheetCSVWriter writer(&book, stream);
    EXPECT_THROW(writer.WriteTableView(book.ActiveSheetAsTable(), cxRect(0, 0, 0, 0)), EdxSpreadSheetError);
  }
}

TEST(TextFormatWriterTest, TxtPadsColumnsToTheirWidestText) {
  dxSpreadSheetRegisterTextFormats();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"ab");
  view->CreateCell(0, 1)->SetAsString(u"x");
  view->CreateCell(1, 0)->SetAsString(u"abcd");
  // Row 3 has a blank in the middle, and row 2 does not exist.
  view->CreateCell(3, 2)->SetAsString(u"z");
  platform::MemoryStream stream;
  book.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>());
  EXPECT_EQ(TxtBytes(stream), "\xFF\xFE" + TxtUtf16("ab    x     \r\n"
                                                    "abcd        \r\n"
                                                    "            \r\n"
                                                    "         z  "));

  TdxSpreadSheetCustomFormatClass format = nullptr;
  ASSERT_TRUE(dxSpreadSheetFormatsRepository().Find(u"out.txt", format));
  EXPECT_EQ(format->GetDescription(), u"Text Document");
  EXPECT_EQ(format->GetReader(), nullptr);
}

TEST(TextFormatWriterTest, TxtSeparatorReplacesPadding) {
  TdxSpreadSheetTXTFormatSettings& settings = dxSpreadSheetTXTFormatSettings();
  settings.Separator = u";";
  settings.BeginString = u"[";
  settings.EndString = u"]";
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"long text");
  view->CreateCell(0, 2)->SetAsString(u"b");
  platform::MemoryStream stream;
  TdxSpreadSheetTXTWriter writer(&book, stream);
  writer.WriteData();
  settings = TdxSpreadSheetTXTFormatSettings();
  EXPECT_EQ(TxtBytes(stream), "\xFF\xFE" + TxtUtf16("[long text];[];[b]"));
}

TEST(TextFormatWriterTest, TxtMergedTextSharesItsWidth) {
  dxSpreadSheetRegisterTextFormats();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"seven 7");
  view->MergedCells().Add(u"A1:B1");
  view->CreateCell(1, 2)->SetAsString(u"c");
  platform::MemoryStream stream;
  book.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>());
  // Both columns are 3 wide; the merged text is written whole and runs into the blanks after it.
  EXPECT_EQ(TxtBytes(stream), "\xFF\xFE" + TxtUtf16("seven 7  "
                                                    "     "
                                                    "   \r\n"
                                                    "     "
                                                    "     "
                                                    "c  "));
}
