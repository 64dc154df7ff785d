#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Stream.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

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
  // Row 4 has blanks before its cell, and row 3 does not exist; a row ends with its last cell.
  view->CreateCell(3, 2)->SetAsString(u"z");
  platform::MemoryStream stream;
  book.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>());
  EXPECT_EQ(TxtBytes(stream), "\xFF\xFE" + TxtUtf16("ab    x  \r\n"
                                                    "abcd  \r\n"
                                                    "\r\n"
                                                    "         z  "));

  TdxSpreadSheetCustomFormatClass format = nullptr;
  ASSERT_TRUE(dxSpreadSheetFormatsRepository().Find(u"out.txt", format));
  EXPECT_EQ(format->GetDescription(), u"Text Document");
  EXPECT_EQ(format->GetReader(), nullptr);
}

// A cleared cell that kept its date format is no value for the text either: a row ends with its
// last value, padded as ever, and the text with the last row that holds one.
TEST(TextFormatWriterTest, TxtEndsAtTheLastValuesNotAtStyledBlanks) {
  dxSpreadSheetRegisterTextFormats();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"ab");
  view->CreateCell(0, 1)->SetAsString(u"x");
  view->CreateCell(1, 0)->SetAsString(u"abcd");
  for (const TPoint& at : {TPoint{5, 1}, TPoint{3, 0}, TPoint{4, 6}}) {
    TdxSpreadSheetCell* cell = view->CreateCell(at.Y, at.X);
    cell->Style().DataFormat().SetFormatCodeID(14);
    cell->SetAsDateTime(46447);
    cell->SetIsEmpty(true);
  }
  platform::MemoryStream stream;
  book.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>());
  EXPECT_EQ(TxtBytes(stream), "\xFF\xFE" + TxtUtf16("ab    x  \r\nabcd  "));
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
  // Both columns are 3 wide; the merged text is written whole, and its row ends with it.
  EXPECT_EQ(TxtBytes(stream), "\xFF\xFE" + TxtUtf16("seven 7  "
                                                    "\r\n"
                                                    "     "
                                                    "     "
                                                    "c  "));
}

// A text export formats each cell's text for the cell it writes and keeps it nowhere: a display
// value left in every cell grows the open workbook by the size of its texts (180 bytes a cell for
// the XML document). A cell the screen has shown keeps the display value it had.
TEST(TextFormatWriterTest, TextExportsKeepNoDisplayValueInTheCellsTheyWrite) {
  dxSpreadSheetRegisterTextFormats();
  struct Case {
    const char* Name;
    const TdxSpreadSheetCustomFormat* Format;
    std::string Shown;  // what the written file holds of the number in column A
  };
  const Case cases[] = {
      {"CSV", dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>(), "1.5"},
      {"TXT", dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>(), ""},
      {"HTML", dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(), "text-align: right;"},
      {"XML document", dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>(), "Align=\"Right\">1.5</CELL>"},
      {"XML Spreadsheet", dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>(), "Number\">1.5</Data>"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
    for (int32_t row = 0; row < 3; ++row) {
      view->CreateCell(row, 0)->SetAsFloat(1.5 + row);
      view->CreateCell(row, 1)->SetAsString(u"text");
      view->CreateCell(row, 2)->SetAsDateTime(40000 + row);
      view->CreateCell(row, 3)->SetAsBoolean(row % 2 == 0);
    }
    TdxSpreadSheetCell* shown = view->GetCell(2, 2);
    const String shownText = shown->DisplayText();
    platform::MemoryStream stream;
    book.SaveToStream(stream, test.Format);
    if (!test.Shown.empty()) {
      EXPECT_NE(TxtBytes(stream).find(test.Shown), std::string::npos) << TxtBytes(stream);
    }
    int32_t holding = 0;
    view->Rows().ForEachCell(view->Dimensions(), [&](TdxSpreadSheetCell* ACell) {
      if (ACell != shown && ACell->HasDisplayValue()) ++holding;
    });
    EXPECT_EQ(holding, 0);
    EXPECT_TRUE(shown->HasDisplayValue());
    EXPECT_EQ(shown->DisplayText(), shownText);
  }
}

// A save to a file whose text would be larger than the bound is refused with a message in the
// interface's language; the file saved before and the workbook stay as they were. CSV, TXT and
// the XML document know their least size from the positions before they write, so nothing
// reaches the file; a write to a stream of the caller's has no bound.
TEST(TextFormatWriterTest, SaveToFileLargerThanTheBoundIsRefused) {
  dxSpreadSheetRegisterTextFormats();
  dxSpreadSheetCSVFormatDefaultSettings().Reset();
  const int64_t bound = TdxSpreadSheetCustomTextFormatWriter::MaxFileSize();
  TdxSpreadSheetCustomTextFormatWriter::SetMaxFileSize(450 << 10);
  const TdxLocaleScope russian(1049);
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsFloat(1);
  for (int32_t row = 0; row < 30; ++row) view->CreateCell(row, dxSpreadSheetMaxColumnIndex)->SetAsFloat(row);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("text-bound-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const bool modified = book.Modified();
  const struct {
    const TdxSpreadSheetCustomFormat* Format;
    bool Refused;
    bool Early;  // refused before anything is written
  } cases[] = {{dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>(), true, true},     // 480 KB of separators
               {dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>(), true, true},     // 1.9 MB of blanks
               {dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(), false, false},  // 360 KB, its columns
               {dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>(), true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Format->GetExt()));
    const std::filesystem::path target = folder / ("saved" + platform::ToUtf8(c.Format->GetExt()));
    std::ofstream(target, std::ios::binary) << "saved before";
    const String message = platform::Format(platform::GetResourceString(sdxErrorTextFileTooLarge),
                                            {c.Format->GetDescription(), 1});
    EXPECT_NE(platform::ToUtf8(message).find("МБ"), std::string::npos);
    try {
      book.SaveToFile(platform::FromUtf8(target.string()));
      EXPECT_FALSE(c.Refused);
    } catch (const EdxSpreadSheetError& e) {
      EXPECT_TRUE(c.Refused);
      EXPECT_EQ(platform::ToUtf8(e.Message()), platform::ToUtf8(message));
    }
    std::ifstream in(target, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text == "saved before", c.Refused);
    // No temporary is left; the XML document's style sheet goes beside it, complete, either way.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_TRUE(entry.path() == target || entry.path().extension() == ".xsl") << entry.path();
    EXPECT_EQ(view->GetCell(29, dxSpreadSheetMaxColumnIndex)->AsFloat(), 29);
    EXPECT_EQ(book.Modified(), modified);
    std::filesystem::remove(target);

    // The writer on a stream, as for a file: an early refusal writes no more than the document's
    // head (a byte-order mark, the XML prolog), where a late one has handed blocks of 64 KB over.
    platform::MemoryStream stream;
    std::unique_ptr<TdxSpreadSheetCustomWriter> writer = c.Format->CreateWriter(&book, stream);
    writer->SetTargetFileName(platform::FromUtf8(target.string()));
    if (c.Refused) {
      EXPECT_THROW(writer->WriteData(), EdxSpreadSheetError);
      EXPECT_LE(stream.Size(), 450 << 10);
      if (c.Early) {
        EXPECT_LT(stream.Size(), 1024);
      }
    }
    platform::MemoryStream unbounded;
    EXPECT_NO_THROW(book.SaveToStream(unbounded, c.Format));
    EXPECT_EQ(unbounded.Size() > (450 << 10), c.Refused);
  }
  std::filesystem::remove_all(folder);
  TdxSpreadSheetCustomTextFormatWriter::SetMaxFileSize(bound);
}
