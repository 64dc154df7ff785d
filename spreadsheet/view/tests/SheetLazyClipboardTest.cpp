#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

// A copy offers the text and HTML of its cells without making them: they are made when a program
// reads them, from the cells as they were at the copy, and a format larger than the memory allows
// is refused saying so.

namespace {

using LazyHelper = TdxSpreadSheetTableViewClipboardHelper;

// A clipboard that shows whether each format's data was made.
class TLazyRecordingClipboard : public platform::Clipboard {
 public:
  bool Made(const std::string& AMimeType) const {
    auto it = FContent.find(AMimeType);
    return it != FContent.end() && it->second->Made();
  }

 protected:
  bool Publish(const Content& AContent) override {
    FContent = AContent;
    return true;
  }
  bool PublishedHasFormat(const std::string& AMimeType) const override {
    return FContent.count(AMimeType) != 0;
  }
  platform::ClipboardBytes PublishedData(const std::string& AMimeType) const override {
    auto it = FContent.find(AMimeType);
    return it == FContent.end() ? platform::ClipboardBytes() : it->second->Data();
  }
  std::vector<std::string> PublishedFormats() const override {
    std::vector<std::string> result;
    for (const auto& [type, entry] : FContent) result.push_back(type);
    return result;
  }

 private:
  Content FContent;
};

class TSheetLazyClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { LazyHelper::SetClipboard(&Clipboard); }
  void TearDown() override {
    LazyHelper::SetClipboard(nullptr);
    LazyHelper::SetMaxMadeFormatSize(FMaxSize);
  }
  static void Select(TdxSpreadSheetTableView& ASheet, const TRect& AArea) {
    ASheet.Selection().Clear();
    ASheet.Selection().Add(AArea, false);
  }
  std::string Html() {
    const platform::ClipboardBytes bytes = Clipboard.Data("text/html");
    return std::string(bytes.begin(), bytes.end());
  }

  TLazyRecordingClipboard Clipboard;

 private:
  int64_t FMaxSize = LazyHelper::MaxMadeFormatSize();
};

}  // namespace

// Cells at A1 and XFD1048576, the whole sheet copied and cut: nothing of the text or the HTML is
// made until they are read; then the text holds a line per row and the last row's tabs, and the
// HTML a row per row, not a cell per position of the grid.
TEST_F(TSheetLazyClipboardTest, AWholeSheetCopyMakesItsTextAndHtmlOnlyWhenRead) {
  dxSpreadSheetRegisterXLSXFormats();
  TdxSpreadSheet book;
  book.LoadFromFile(u"data/cells-at-a1-and-xfd1048576.xlsx");
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  ASSERT_NE(sheet.GetCell(1048575, 16383), nullptr);
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "copy");
    Select(sheet, cxRect(0, 0, 16383, 1048575));
    cut ? LazyHelper::Cut(&sheet) : LazyHelper::Copy(&sheet);
    for (const char* format : {"text/plain", "text/html"}) {
      EXPECT_TRUE(Clipboard.HasFormat(format)) << format;
      EXPECT_FALSE(Clipboard.Made(format)) << format << " was made at the copy";
    }
    if (cut) continue;
    const String text = Clipboard.Text();
    EXPECT_TRUE(Clipboard.Made("text/plain"));
    EXPECT_EQ(text.size(), 1 + 2 * size_t{1048575} + 16383 + 1);
    EXPECT_EQ(text.substr(0, 3), u"1\r\n");
    EXPECT_EQ(text.substr(text.size() - 2), u"\t2");
    const std::string html = Html();
    EXPECT_LT(html.size(), size_t{64} << 20);
    size_t cells = 0;
    for (size_t at = html.find("<td"); at != std::string::npos; at = html.find("<td", at + 3)) ++cells;
    EXPECT_EQ(cells, 3u);  // A1, and the last row's blanks up to XFD as one span and its cell
  }
}

// The cells as they were at the copy, whatever happened since: made from the sheet while nothing
// changed, from the copy's own record after an edit, and after the workbook is gone.
TEST_F(TSheetLazyClipboardTest, TheFormatsShowTheCellsAsTheyWereAtTheCopy) {
  RegisterSpreadSheetCoreTexts();
  for (const char* after : {"nothing", "an edit", "the workbook closed"}) {
    SCOPED_TRACE(after);
    auto book = std::make_unique<TdxSpreadSheet>();
    TdxSpreadSheetTableView& sheet = *book->ActiveSheetAsTable();
    sheet.CreateCell(0, 0)->SetAsString(u"Яйца");
    sheet.CreateCell(0, 1)->SetAsFloat(54.5);
    sheet.CreateCell(1, 1)->SetAsString(u"<молоко>");
    Select(sheet, cxRect(0, 0, 1, 1));
    LazyHelper::Copy(&sheet);
    if (std::string(after) == "an edit") {
      sheet.CreateCell(0, 0)->SetAsString(u"changed");
      sheet.CreateCell(1, 0)->SetAsFloat(7);
    } else if (std::string(after) == "the workbook closed") {
      book.reset();
    }
    const String shown = platform::FormatSettings::Default().DecimalSeparator == u',' ? u"54,5" : u"54.5";
    EXPECT_EQ(Clipboard.Text(), u"Яйца\t" + shown + u"\r\n\t<молоко>");
    const std::string html = Html();
    EXPECT_NE(html.find(platform::ToUtf8(u"Яйца")), std::string::npos) << html;
    EXPECT_NE(html.find(platform::ToUtf8(u"&lt;молоко&gt;")), std::string::npos) << html;
    EXPECT_EQ(html.find("changed"), std::string::npos) << html;
  }
}

// A format that would take more than the memory allows is refused with the reason; the other
// formats and a smaller copy are given as ever.
TEST_F(TSheetLazyClipboardTest, AFormatLargerThanTheMemoryAllowsIsRefusedSayingSo) {
  RegisterSpreadSheetViewTexts();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  for (int32_t row = 0; row < 200; ++row) sheet.CreateCell(row, 0)->SetAsString(String(20, u'x'));
  LazyHelper::SetMaxMadeFormatSize(2000);
  Select(sheet, cxRect(0, 0, 0, 199));
  LazyHelper::Copy(&sheet);
  try {
    Clipboard.Text();
    ADD_FAILURE() << "a text larger than the limit was made";
  } catch (const EdxSpreadSheetError& AError) {
    EXPECT_NE(AError.Message().find(u"than the memory allows"), String::npos)
        << platform::ToUtf8(AError.Message());
  }
  EXPECT_FALSE(Clipboard.Made("text/plain"));
  EXPECT_FALSE(Clipboard.Data("DXSpreadSheet").empty()) << "the program's own data is there";
  Select(sheet, cxRect(0, 0, 0, 9));
  LazyHelper::Copy(&sheet);
  EXPECT_EQ(Clipboard.Text().size(), size_t{10 * 20 + 9 * 2});
}
