#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Stream.h"
#include "platform/testing/FormatSettingsScope.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

// The writers of display values (CSV, TXT, HTML, the XML document) write each cell as the
// number-format engine shows it in the workbook's locale, whether the screen drew the cell before
// or not: a file is written in one form, the form the user reads.

namespace {

// The user's settings of a C library locale, as the program reads them from its environment.
class TShownTextLocale {
 public:
  explicit TShownTextLocale(const char* ALocale) {
    const char* old = std::getenv("LC_ALL");
    if (old != nullptr) FOld = old;
    setenv("LC_ALL", ALocale, 1);
    FScope.emplace(platform::FormatSettings::FromEnvironment());
  }
  ~TShownTextLocale() {
    FScope.reset();
    if (FOld)
      setenv("LC_ALL", FOld->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> FOld;
  std::optional<TdxDefaultFormatSettingsScope> FScope;
};

// One cell of each kind of number format, down column A.
struct TShownTextCell {
  const char* Kind;
  std::function<void(TdxSpreadSheetCell&)> Fill;
  const char16_t* Russian;  // what a Russian desktop shows
};

double ShownDate(int32_t AYear, int32_t AMonth, int32_t ADay) {
  double value = 0;
  EXPECT_TRUE(dxTryEncodeDate(AYear, AMonth, ADay, value));
  return value;
}

std::vector<TShownTextCell> ShownTextCells() {
  auto number = [](double AValue, const char16_t* ACode) {
    return [AValue, ACode](TdxSpreadSheetCell& ACell) {
      ACell.SetAsFloat(AValue);
      if (ACode != nullptr) ACell.Style().DataFormat().SetFormatCode(ACode);
    };
  };
  auto builtIn = [](double AValue, int32_t AId) {
    return [AValue, AId](TdxSpreadSheetCell& ACell) {
      ACell.SetAsFloat(AValue);
      ACell.Style().DataFormat().SetFormatCodeID(AId);
    };
  };
  return {
      {"short date", builtIn(ShownDate(2027, 1, 9), 14), u"09.01.2027"},
      {"amount", number(319607.93, u"#,##0.00"), u"319\u00A0607,93"},
      {"negative amount", number(-1234.5, u"#,##0.00;-#,##0.00"), u"-1\u00A0234,50"},
      {"percent", builtIn(0.0218, 10), u"2,18%"},
      {"whole percent", builtIn(0.12, 9), u"12%"},
      {"time", builtIn(0.5211805555555556, 21), u"12:30:30"},
      {"date and time", number(ShownDate(2027, 1, 5) + 0.75, u"dd/mm/yyyy hh:mm"), u"05.01.2027 18:00"},
      {"month", number(ShownDate(2027, 3, 8), u"mmmm yyyy"), u"март 2027"},
      // The blank after the symbol is the width of the parenthesis a negative amount shows.
      {"currency", [](TdxSpreadSheetCell& ACell) { ACell.SetAsCurrency(1234.5); }, u"1\u00A0234,50 ₽ "},
      {"general", number(54.5, nullptr), u"54,5"},
      {"general fraction", number(1.0 / 3, nullptr), u"0,333333333"},
      {"whole number", number(6966, nullptr), u"6966"},
      {"text", [](TdxSpreadSheetCell& ACell) { ACell.SetAsString(u"Яйца"); }, u"Яйца"},
  };
}

std::string ShownUtf8(const String& AText) { return platform::ToUtf8(AText); }

// The texts between AOpen's end and AClose, entities decoded, in order.
std::vector<String> ShownBetween(const String& ADocument, const String& AOpen, const String& AClose) {
  std::vector<String> result;
  for (size_t at = ADocument.find(AOpen); at != String::npos; at = ADocument.find(AOpen, at)) {
    const size_t start = ADocument.find(u'>', at) + 1;
    const size_t end = ADocument.find(AClose, start);
    String text;
    for (size_t i = start; i < end; ++i) {
      if (ADocument[i] != u'&') {
        text.push_back(ADocument[i]);
        continue;
      }
      const size_t semicolon = ADocument.find(u';', i);
      const String entity = ADocument.substr(i + 1, semicolon - i - 1);
      if (entity == u"amp")
        text += u'&';
      else if (entity == u"lt")
        text += u'<';
      else if (entity == u"gt")
        text += u'>';
      else if (entity == u"quot")
        text += u'"';
      else if (entity == u"nbsp")
        text += u' ';
      else if (!entity.empty() && entity[0] == u'#')
        text += static_cast<Char>(std::stoi(ShownUtf8(entity.substr(1))));
      i = semicolon;
    }
    result.push_back(text);
    at = end;
  }
  return result;
}

std::vector<String> ShownLines(const String& AText) {
  std::vector<String> lines;
  size_t start = 0;
  for (size_t at = AText.find(u"\r\n"); at != String::npos; at = AText.find(u"\r\n", start)) {
    lines.push_back(AText.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(AText.substr(start));
  return lines;
}

// Each writer's text of the cells of column A, top to bottom.
struct TShownTextWriter {
  const char* Name;
  const TdxSpreadSheetCustomFormat* Format;
  std::function<std::vector<String>(const std::vector<uint8_t>&)> Cells;
};

std::vector<TShownTextWriter> ShownTextWriters() {
  dxSpreadSheetRegisterTextFormats();
  auto utf8 = [](const std::vector<uint8_t>& AData) {
    size_t skip = AData.size() >= 3 && AData[0] == 0xEF ? 3 : 0;
    return platform::FromUtf8(std::string(AData.begin() + static_cast<std::ptrdiff_t>(skip), AData.end()));
  };
  return {
      {"CSV", dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>(),
       [utf8](const std::vector<uint8_t>& AData) {
         std::vector<String> cells = ShownLines(utf8(AData));
         for (String& cell : cells)
           if (cell.size() >= 2 && cell.front() == u'"' && cell.back() == u'"')
             cell = cell.substr(1, cell.size() - 2);
         return cells;
       }},
      {"TXT", dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>(),
       [](const std::vector<uint8_t>& AData) {
         String text;
         for (size_t i = 2; i + 1 < AData.size(); i += 2)
           text.push_back(static_cast<Char>(AData[i] | (AData[i + 1] << 8)));
         std::vector<String> cells = ShownLines(text);
         // The columns are padded with blanks, which the texts' own trailing blanks join.
         for (String& cell : cells) cell.erase(cell.find_last_not_of(u' ') + 1);
         return cells;
       }},
      {"HTML", dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(),
       [utf8](const std::vector<uint8_t>& AData) { return ShownBetween(utf8(AData), u"<nobr", u"</nobr>"); }},
      {"XML document", dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>(),
       [utf8](const std::vector<uint8_t>& AData) {
         return ShownBetween(utf8(AData), u"<CELL ", u"</CELL>");
       }},
  };
}

}  // namespace

TEST(TdxSpreadSheetShownTextWriters, EveryCellIsWrittenAsTheNumberFormatsShowItInTheLocale) {
  dxSpreadSheetCSVFormatDefaultSettings().Reset();
  const std::vector<TShownTextCell> cells = ShownTextCells();
  for (const char* locale : {"ru_RU.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    TShownTextLocale scope(locale);
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
    std::vector<String> expected;
    for (size_t i = 0; i < cells.size(); ++i) {
      TdxSpreadSheetCell* cell = sheet->CreateCell(static_cast<int32_t>(i), 0);
      cells[i].Fill(*cell);
      // What the engine makes of the cell's value and format in the workbook's own settings.
      TdxSpreadSheetNumberFormatResult result;
      cell->StyleHandle()->DataFormat()->Format(cell->AsVariant(), cell->DataType(), result,
                                                book.FormatSettings());
      expected.push_back(result.Text);
      if (std::string(locale) != "C") {
        EXPECT_EQ(ShownUtf8(result.Text), ShownUtf8(cells[i].Russian)) << cells[i].Kind;
      }
      // Every other cell was on the screen, as the first rows of a workbook longer than its window.
      if (i % 2 == 0) {
        EXPECT_EQ(ShownUtf8(cell->DisplayText()), ShownUtf8(result.Text)) << cells[i].Kind;
      }
    }
    for (const TShownTextWriter& writer : ShownTextWriters()) {
      SCOPED_TRACE(writer.Name);
      platform::MemoryStream stream;
      book.SaveToStream(stream, writer.Format);
      const std::vector<String> written = writer.Cells(stream.Data());
      ASSERT_EQ(written.size(), cells.size());
      for (size_t i = 0; i < cells.size(); ++i) {
        String shown = expected[i];
        if (writer.Format == dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>())
          shown.erase(shown.find_last_not_of(u' ') + 1);
        EXPECT_EQ(ShownUtf8(written[i]), ShownUtf8(shown)) << cells[i].Kind << (i % 2 == 0 ? ", drawn" : "");
      }
    }
  }
}
