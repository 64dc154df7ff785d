#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/TextTable.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/FormatSettingsScope.h"
#include "platform/testing/LocaleScope.h"
#include "platform/text/CodePages.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/WorkbookLoadSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

namespace {

const TdxSpreadSheetCustomFormat* CSV() {
  dxSpreadSheetRegisterTextFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>();
}

std::vector<uint8_t> CsvBytes(const std::string& AText) { return {AText.begin(), AText.end()}; }

// Every cell of a sheet as "A1=t:text" or "A1=n:number", one per line, in row order.
std::string CsvDescribe(TdxSpreadSheetTableView* AView) {
  std::string out;
  for (int32_t r = 0; r < AView->Rows().Count(); ++r) {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(AView->Rows().ItemAt(r));
    for (int32_t c = 0; c < row->RowCells().Count(); ++c) {
      TdxSpreadSheetCell* cell = row->RowCells().ItemAt(c);
      out += platform::ToUtf8(dxSpreadSheetColumnName(cell->ColumnIndex())) +
             std::to_string(row->Index() + 1) + "=";
      switch (cell->DataType()) {
        case TdxSpreadSheetCellDataType::cdtString:
          out += "t:" + platform::ToUtf8(cell->AsString());
          break;
        case TdxSpreadSheetCellDataType::cdtBoolean:
          out += cell->AsBoolean() ? "b:1" : "b:0";
          break;
        case TdxSpreadSheetCellDataType::cdtDateTime:
          out += "d:" + std::to_string(static_cast<int64_t>(cell->AsDateTime()));
          break;
        default: {
          // to_chars: to_string would follow the process's locale (a decimal comma under ru_RU).
          char digits[400];
          std::string number(digits, std::to_chars(digits, digits + sizeof digits, cell->AsFloat(),
                                                   std::chars_format::fixed, 6)
                                         .ptr);
          number.erase(number.find_last_not_of('0') + 1);
          if (number.back() == '.') number.pop_back();
          out += "n:" + number;
        }
      }
      out += "\n";
    }
  }
  return out;
}

TdxSpreadSheetTableView* CsvLoad(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, CSV());
  return ABook.ActiveSheetAsTable();
}

std::string CsvRead(const std::string& AText) {
  TdxSpreadSheet book;
  return CsvDescribe(CsvLoad(book, CsvBytes(AText)));
}

std::string CsvSave(TdxSpreadSheet& ABook) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, CSV());
  return std::string(stream.Data().begin(), stream.Data().end());
}

const std::string CsvBom8 = "\xEF\xBB\xBF";

// Restores the process-wide CSV settings after a test that changes them.
struct CsvSettingsGuard {
  CsvSettingsGuard() { dxSpreadSheetCSVFormatDefaultSettings().Reset(); }
  ~CsvSettingsGuard() { dxSpreadSheetCSVFormatDefaultSettings().Reset(); }
};

}  // namespace

TEST(CsvReadTest, ValuesQuotesAndLineEnds) {
  CsvSettingsGuard guard;
  struct Case {
    std::string input;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"a, b ,c", "A1=t:a\nB1=t:b\nC1=t:c\n"},
      {" a,b ", "A1=t: a\nB1=t:b \n"},
      {"\"x,y\",z", "A1=t:x,y\nB1=t:z\n"},
      {"\"ab\"\"c\"", "A1=t:ab\"c\n"},
      {"ab\"\"c", "A1=t:ab\"c\n"},
      {"\"12\",12", "A1=n:12\nB1=n:12\n"},
      {"\"1,234.50\",\"TRUE\",TRUE", "A1=n:1234.5\nB1=t:TRUE\nC1=b:1\n"},
      {"\"-12,345,678\",\"1,23\",\"12,3456\",\",123\"",
       "A1=n:-12345678\nB1=t:1,23\nC1=t:12,3456\nD1=t:,123\n"},
      {"a,,c", "A1=t:a\nC1=t:c\n"},
      {"\"\",b", "B1=t:b\n"},
      {"a\r\nb", "A1=t:a\nA2=t:b\n"},
      {"a\rb", "A1=t:a\nA2=t:b\n"},
      {"a\nb", "A1=t:a\nA2=t:b\n"},
      {"a\n\nb\r\n", "A1=t:a\nA3=t:b\n"},
      {"\"line\r\nbreak\",x", "A1=t:line\r\nbreak\nB1=t:x\n"},
      // An unterminated quote runs to the end and keeps its opening quote.
      {"a,\"open,\nrest", "A1=t:a\nB1=t:\"open,\nrest\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvRead(c.input), c.expected) << c.input;
}

TEST(CsvReadTest, SeparatorsServeReadingAndWriting) {
  CsvSettingsGuard guard;
  dxSpreadSheetCSVFormatDefaultSettings().SetValueSeparator(u';');
  EXPECT_EQ(CsvRead("a; b;1,5"), "A1=t:a\nB1=t:b\nC1=t:1,5\n");
  dxSpreadSheetCSVFormatDefaultSettings().SetValueSeparator(u'\t');
  EXPECT_EQ(CsvRead("a\t b\tc,d"), "A1=t:a\nB1=t:b\nC1=t:c,d\n");
  EXPECT_EQ(CsvRead("a\t\t b"), "A1=t:a\nC1=t:b\n");
  EXPECT_THROW(dxSpreadSheetCSVFormatDefaultSettings().SetValueSeparator(u'"'), platform::ArgumentException);
  EXPECT_THROW(dxSpreadSheetCSVFormatDefaultSettings().SetEncoding(932), platform::ArgumentException);
}

// Programs export numbers with a dot whatever their user's language: under Russian settings such
// a number is a number, and a day and a month without a year ("18.07", an amount) no date. Full
// dates and the settings' own grouped numbers read as before, and typing keeps the settings'
// rules ("18.07" typed is a date of this year, "43893.80" typed stays text).
TEST(CsvReadTest, DotDecimalNumbersAndDatesWithoutAYearUnderEitherLocale) {
  CsvSettingsGuard guard;
  struct TCase {
    const char* Value;  // as written in the file
    const char* Ru;     // the cell under Russian settings ("" for no cell)
    const char* En;     // under English settings
  };
  const TCase cases[] = {
      {"43893.80", "n:43893.8", "n:43893.8"},
      {"-0.5", "n:-0.5", "n:-0.5"},
      {"+2.25e3", "n:2250", "n:2250"},
      {"1.5E-3", "n:0.0015", "n:0.0015"},
      {" 7.25 ", "n:7.25", "n:7.25"},
      {"\"18.07\"", "n:18.07", "n:18.07"},
      {"18.07", "n:18.07", "n:18.07"},
      {"5.12", "n:5.12", "n:5.12"},
      {"00123.40", "n:123.4", "n:123.4"},
      {"31.12.2026", "d:46387", "t:31.12.2026"},
      {"18.07.26", "d:46221", "t:18.07.26"},
      {"12/31/2026", "t:12/31/2026", "d:46387"},
      {"18/07", "t:18/07", "t:18/07"},
      {"5/12", "t:5/12", "t:5/12"},
      {"18-07", "t:18-07", "t:18-07"},
      {"\"1 000,50\"", "n:1000.5", "t:1 000,50"},
      {"\"12,5\"", "n:12.5", "t:12,5"},
      {"1e5", "n:100000", "n:100000"},
      {".5", "t:.5", "n:0.5"},
      {"1.5.", "t:1.5.", "t:1.5."},
      {"1.2.3.4", "t:1.2.3.4", "t:1.2.3.4"},
      {"12.345.678", "t:12.345.678", "t:12.345.678"},
      {"1.5x", "t:1.5x", "t:1.5x"},
      {"10:30", "d:0", "d:0"},
      // "24:00" is a day's duration, as "24:30" is a day and a half-hour; not the midnight that
      // starts a day.
      {"24:00", "n:1", "n:1"},
      {"24:00:00", "n:1", "n:1"},
      {"48:00", "n:2", "n:2"},
  };
  for (const uint32_t locale : {1049u, 1033u}) {
    SCOPED_TRACE(locale);
    const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(locale));
    std::string file, expected;
    int32_t row = 0;
    for (const TCase& c : cases) {
      file += std::string(c.Value) + ",x\n";
      const std::string cell = locale == 1049 ? c.Ru : c.En;
      ++row;
      expected += "A" + std::to_string(row) + "=" + cell + "\nB" + std::to_string(row) + "=t:x\n";
    }
    EXPECT_EQ(CsvRead(file), expected);
  }
  // The same texts typed: the settings' own rules.
  const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1049));
  TdxSpreadSheet book;
  TdxSpreadSheetCell* typed = book.ActiveSheetAsTable()->CreateCell(0, 0);
  typed->SetText(u"18.07");
  EXPECT_EQ(typed->DataType(), TdxSpreadSheetCellDataType::cdtDateTime);
  typed->SetText(u"43893.80");
  EXPECT_EQ(typed->DataType(), TdxSpreadSheetCellDataType::cdtString);
  // A file whose values are separated by dots keeps them apart, quoted or not.
  dxSpreadSheetCSVFormatDefaultSettings().SetValueSeparator(u'.');
  EXPECT_EQ(CsvRead("18.07.\"1.5\""), "A1=n:18\nB1=n:7\nC1=t:1.5\n");
}

// A file of ";" (or of tabs) between its values and decimal commas in its numbers, as a Russian
// bank or a warehouse program writes it, reads by its ";" or tabs though the settings say ",": no
// number is cut in two. Where a "," stands anywhere but between digits of a ";" file, or the lines
// hold different numbers of ";" or tabs, the file is one of ",".
TEST(CsvReadTest, SemicolonAndTabFilesWithDecimalCommasKeepTheirNumbersWhole) {
  CsvSettingsGuard guard;
  const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1049));
  const struct {
    const char* File;
    const char* Cells;
  } cases[] = {
      {"\"Счёт\";Сумма;Остаток\r\n\"40817\";-12 345,67;100 000,00\r\n",
       "A1=t:Счёт\nB1=t:Сумма\nC1=t:Остаток\nA2=n:40817\nB2=n:-12345.67\nC2=n:100000\n"},
      {"a;1,5\n\nb;2\n", "A1=t:a\nB1=n:1.5\nA3=t:b\nB3=n:2\n"},
      {"\"x;y,z\";3\n", "A1=t:x;y,z\nB1=n:3\n"},
      // Files of ",": a comma after a letter, ";" in some lines only, no ";" at all.
      {"a;b,c\n", "A1=t:a;b\nB1=t:c\n"},
      {"1,5\n2;3\n", "A1=n:1\nB1=n:5\nA2=t:2;3\n"},
      {"1,2\n", "A1=n:1\nB1=n:2\n"},
      // Tab files named .csv: their texts may hold ";" and commas anywhere.
      {"Болт М8\t12,50\tупак.; 100 шт\r\nГайка, М8\t3,2\tшт\r\n",
       "A1=t:Болт М8\nB1=n:12.5\nC1=t:упак.; 100 шт\nA2=t:Гайка, М8\nB2=n:3.2\nC2=t:шт\n"},
      {"\"a\tb\"\t1,5\n\nc\t2\n", "A1=t:a\tb\nB1=n:1.5\nA3=t:c\nB3=n:2\n"},
      // Tabs in some lines only: a file of ",".
      {"a\tb,c\nd,e\n", "A1=t:a\tb\nB1=t:c\nA2=t:d\nB2=t:e\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_EQ(CsvRead(c.File), c.Cells);
  }
  // A separator the user chose is kept.
  dxSpreadSheetCSVFormatDefaultSettings().SetValueSeparator(u'\t');
  EXPECT_EQ(CsvRead("a;1,5\n"), "A1=t:a;1,5\n");
}

TEST(CsvReadTest, EncodingsByMarkOrContent) {
  CsvSettingsGuard guard;
  EXPECT_EQ(CsvRead(CsvBom8 + "\xC3\xA9,\xD0\xB6"), "A1=t:\xC3\xA9\nB1=t:\xD0\xB6\n");
  EXPECT_EQ(CsvRead("\xC3\xA9,x"), "A1=t:\xC3\xA9\nB1=t:x\n");  // valid UTF-8 without a mark
  EXPECT_EQ(CsvRead(std::string("\xFF\xFE"
                                "a\0,\0\x16\x04",
                                8)),
            "A1=t:a\nB1=t:\xD0\x96\n");
  EXPECT_EQ(CsvRead(std::string("\xFE\xFF\0a\0,\x04\x16", 8)), "A1=t:a\nB1=t:\xD0\x96\n");

  // Neither marked nor UTF-8: the legacy code page of the locale.
  platform::text::SetSystemCodePages(1251, 866);
  EXPECT_EQ(CsvRead("\xC6\xE8,1"), "A1=t:\xD0\x96\xD0\xB8\nB1=n:1\n");
  platform::text::SetSystemCodePages(1252, 850);
  EXPECT_EQ(CsvRead("\xC6\xE8"), "A1=t:\xC3\x86\xC3\xA8\n");
  platform::text::ResetSystemCodePages();
}

// Files without a mark as other programs save them: in the code page of the user's language,
// which the interface's language decides, or in UTF-8 with a stray byte of another code page.
TEST(CsvReadTest, UnmarkedFilesOfTheInterfaceLanguageAndNearlyUtf8) {
  CsvSettingsGuard guard;
  const auto file = [](const std::string& AName) {
    std::ifstream in("data/" + AName, std::ios::binary);
    EXPECT_TRUE(in.good()) << AName;
    return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  };
  const std::string names =
      "A1=t:\xD0\x98\xD0\xBC\xD1\x8F\nB1=t:\xD0\x93\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4\n"  // Имя, Город
      "A2=t:\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\n"                                         // Иван
      "B2=t:\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n"                         // Москва
      "A3=t:\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0\n";                                        // Ёлка
  const std::string tver = "\xD0\xA2\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C";                  // Тверь
  platform::text::SetSystemCodePages(1252, 850);  // a desktop whose own locale is English
  const platform::ScopeExit restore([] { platform::text::ResetSystemCodePages(); });
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TdxSpreadSheet book;
  EXPECT_EQ(CsvDescribe(CsvLoad(book, file("names-cp1251.csv"))), names + "B3=t:" + tver + "\n");
  // The stray byte alone is lost, and the line it is on keeps its letters.
  EXPECT_EQ(CsvDescribe(CsvLoad(book, file("names-utf8-stray-byte.csv"))),
            names + "B3=t:" + tver + " \xEF\xBF\xBD\n");
  // Under the interface's English the same unmarked bytes are Western text.
  const TdxLocaleScope english(1033);
  EXPECT_EQ(CsvDescribe(CsvLoad(book, CsvBytes("\xC6\xE8"))), "A1=t:\xC3\x86\xC3\xA8\n");
}

// A time sheet's durations as a Russian desktop saves them: a whole day is 24 hours, not the
// midnight of none; the minute before it is still a time of day.
TEST(CsvReadTest, DurationOfTwentyFourHoursIsOneDay) {
  CsvSettingsGuard guard;
  const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1049));
  std::ifstream in("data/durations-of-24-hours.csv", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = CsvLoad(book, CsvBytes(text));
  const double expected[] = {1, 24.5 / 24, 2, (23 * 60 + 59) / 1440.0, 1};
  for (int32_t row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    TdxSpreadSheetCell* cell = view->GetCell(row, 0);
    ASSERT_NE(cell, nullptr);
    const double value =
        cell->DataType() == TdxSpreadSheetCellDataType::cdtDateTime ? cell->AsDateTime() : cell->AsFloat();
    EXPECT_NEAR(value, expected[row], 1e-9);
    if (row != 3) {
      EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
    }
  }
  EXPECT_EQ(platform::ToUtf8(platform::Trim(view->GetCell(0, 0)->DisplayText())), "24:00");
  EXPECT_EQ(platform::ToUtf8(platform::Trim(view->GetCell(4, 0)->DisplayText())), "24:00:00");
}

TEST(CsvReadTest, EmptyStreamAddsNoSheetAndMarkOnlyOneEmptySheet) {
  CsvSettingsGuard guard;
  TdxSpreadSheet book;
  const int32_t before = book.SheetCount();
  {
    platform::MemoryStream empty;
    TdxSpreadSheetCSVReader reader(&book, empty);
    reader.ReadData();
  }
  EXPECT_EQ(book.SheetCount(), before);
  {
    platform::MemoryStream markOnly(CsvBytes(CsvBom8));
    TdxSpreadSheetCSVReader reader(&book, markOnly);
    reader.ReadData();
  }
  ASSERT_EQ(book.SheetCount(), before + 1);
  EXPECT_EQ(CsvDescribe(static_cast<TdxSpreadSheetTableView*>(book.GetSheet(before))), "");
}

TEST(CsvReadTest, BadUtf8AfterMarkFailsAndKeepsTheWorkbook) {
  CsvSettingsGuard guard;
  TdxSpreadSheet book;
  CsvLoad(book, CsvBytes("kept"));
  try {
    CsvLoad(book, CsvBytes(CsvBom8 + "a,\xFF\xFE,b"));
    FAIL() << "bad UTF-8 was accepted";
  } catch (const EdxSpreadSheetReaderError& e) {
    EXPECT_NE(platform::ToUtf8(e.Message()).find("UTF-8"), std::string::npos);
  }
  EXPECT_EQ(CsvDescribe(book.ActiveSheetAsTable()), "A1=t:kept\n");
  EXPECT_THROW(CsvLoad(book, CsvBytes("\xFF\xFE"
                                      "a")),
               EdxSpreadSheetReaderError);  // odd UTF-16
}

TEST(CsvReadTest, HugeUnterminatedQuoteIsCutWithAWarning) {
  CsvSettingsGuard guard;
  // A 50 MB field whose quote never closes: one cell, cut to the text limit.
  std::vector<uint8_t> huge(50u << 20, 'a');
  huge[0] = '"';
  {
    TdxSpreadSheet book;
    TdxSpreadSheetCell* cell = CsvLoad(book, huge)->GetCell(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->AsString().size(), 32767u);
    platform::MemoryStream stream(huge);
    TdxSpreadSheetCSVReader reader(&book, stream);
    reader.IgnoreMessages = {};
    try {
      reader.ReadData();
      FAIL() << "no warning";
    } catch (const EdxSpreadSheetReaderError& e) {
      EXPECT_NE(platform::ToUtf8(e.Message()).find("32767"), std::string::npos);
    }
  }
}

namespace {

// The rows and values a parser hands on, as "row|value|value" lines (a cut value ends in "~").
class TRecordingCsvParser : public TdxSpreadSheetCSVCustomParser {
 public:
  explicit TRecordingCsvParser(int64_t AMaxValueLength) { FMaxValueLength = AMaxValueLength; }
  std::string Result;

 protected:
  void DoRowBegin() override {
    TdxSpreadSheetCSVCustomParser::DoRowBegin();
    Result += "row";
  }
  void DoRowEnd() override {
    TdxSpreadSheetCSVCustomParser::DoRowEnd();
    Result += "\n";
  }
  void DoValue(const String& AText, bool AQuoted) override {
    Result += (AQuoted ? "|q:" : "|") + platform::ToUtf8(AText) + (ValueCut() ? "~" : "");
  }
};

std::string CsvParseInPieces(const String& AText, size_t APiece, int64_t AMaxValueLength) {
  TRecordingCsvParser parser(AMaxValueLength);
  for (size_t at = 0; at < AText.size(); at += APiece) parser.Parse(StringView(AText).substr(at, APiece));
  parser.Finish();
  return parser.Result;
}

}  // namespace

TEST(CsvReadTest, AValueSplitAcrossPiecesOfTheTextReadsAsInOnePiece) {
  CsvSettingsGuard guard;
  const std::vector<String> texts{
      u"a,b\r\nc,d\re\n\nf",
      u"\"x,\r\ny\",\"say \"\"hi\"\"\",z\"\"w,\"\"",
      u"  lead,  trail  ,\"q\"  ,\t\"p\" , \"open",
      u"\"\",\"\"\"\",\"",
      u"abcdefghij,\"abcdefghij\",\"a\"\"b\"\"c\"\"d\"\"e\",abc      ,abc     x,\"abcdefghijk",
  };
  for (const String& text : texts) {
    SCOPED_TRACE(platform::ToUtf8(text));
    const std::string whole = CsvParseInPieces(text, text.size(), 6);
    EXPECT_EQ(CsvParseInPieces(text, text.size(), INT64_MAX).find('~'), std::string::npos);
    for (size_t piece : {1, 2, 3, 5}) EXPECT_EQ(CsvParseInPieces(text, piece, 6), whole) << piece;
  }
  // Values longer than the limit are cut to it, however they are written.
  EXPECT_EQ(
      CsvParseInPieces(u"abcdefghij,\"abcdefghij\",\"a\"\"b\"\"c\"\"d\"\"e\",abc      ,abc     x", 1, 6),
      "row|abcdef~|q:abcdef~|q:a\"b\"c\"~|abc|abc   ~\n");
}

TEST(CsvReadTest, AFileIsReadInPiecesThatSplitNoCharacter) {
  CsvSettingsGuard guard;
  // A row whose characters straddle the end of the reader's first 1 MiB piece: in UTF-8 every
  // byte of them in turn, in UTF-16 (after its mark) the halves of the surrogate pair.
  const std::u16string tail = u"\u0416\u20AC\U0001F600,\"q\"\"\r\nz\",end\r\nnext";
  for (int32_t shift = 0; shift < 9; ++shift) {
    SCOPED_TRACE(shift);
    const std::u16string text8 = std::u16string((1u << 20) - 3 - shift, u'a') + u"\r\n" + tail;
    const std::u16string text16 = std::u16string((1u << 19) - 9 + shift, u'a') + u"\r\n" + tail;
    std::vector<uint8_t> utf16{0xFF, 0xFE};
    for (char16_t c : text16) {
      utf16.push_back(static_cast<uint8_t>(c & 0xFF));
      utf16.push_back(static_cast<uint8_t>(c >> 8));
    }
    for (const std::vector<uint8_t>& data : {CsvBytes(platform::ToUtf8(text8)), utf16}) {
      TdxSpreadSheet book;
      TdxSpreadSheetTableView* view = CsvLoad(book, data);
      EXPECT_EQ(view->GetCell(0, 0)->AsString(), std::u16string(32767, u'a'));
      EXPECT_EQ(view->GetCell(1, 0)->AsString(), u"\u0416\u20AC\U0001F600");
      EXPECT_EQ(view->GetCell(1, 1)->AsString(), u"q\"\r\nz");
      EXPECT_EQ(view->GetCell(1, 2)->AsString(), u"end");
      EXPECT_EQ(view->GetCell(2, 0)->AsString(), u"next");
    }
  }
}

TEST(CsvReadTest, TooManyFieldsAreDroppedWithAWarning) {
  CsvSettingsGuard guard;
  // 20,000 fields on one line: the columns past the last one are dropped.
  {
    std::string line;
    for (int i = 0; i < 20000; ++i) line += (i ? ",x" : "x");
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* view = CsvLoad(book, CsvBytes(line));
    auto* row = static_cast<TdxSpreadSheetTableRow*>(view->Rows().ItemAt(0));
    EXPECT_EQ(row->RowCells().Count(), 16384);
    platform::MemoryStream stream(CsvBytes(line));
    TdxSpreadSheetCSVReader reader(&book, stream);
    reader.IgnoreMessages = {};
    EXPECT_THROW(reader.ReadData(), EdxSpreadSheetReaderError);
  }
}

TEST(CsvReadTest, TooManyRowsAreDroppedWithAWarning) {
  CsvSettingsGuard guard;
  // A value past the last row is dropped.
  {
    std::string text(1048576, '\n');
    text = "top" + text + "x";
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* view = CsvLoad(book, CsvBytes(text));
    EXPECT_EQ(view->Rows().Count(), 1);
    platform::MemoryStream stream(CsvBytes(text));
    TdxSpreadSheetCSVReader reader(&book, stream);
    reader.IgnoreMessages = {};
    EXPECT_THROW(reader.ReadData(), EdxSpreadSheetReaderError);
  }
}

TEST(CsvWriteTest, QuotesSeparatorsAndNoFinalBreak) {
  CsvSettingsGuard guard;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"a");
  view->CreateCell(0, 2)->SetAsString(u"x,y");
  view->CreateCell(1, 0)->SetAsFloat(5);
  EXPECT_EQ(CsvSave(book), CsvBom8 + "\"a\",,\"x,y\"\r\n5");

  // Absent rows inside the used range are written as empty lines.
  view->CreateCell(4, 1)->SetAsString(u"q\"r");
  EXPECT_EQ(CsvSave(book), CsvBom8 + "\"a\",,\"x,y\"\r\n5\r\n\r\n\r\n,\"q\"\"r\"");

  dxSpreadSheetCSVFormatDefaultSettings().Export().QuoteStringValues = false;
  dxSpreadSheetCSVFormatDefaultSettings().SetValueSeparator(u';');
  EXPECT_EQ(CsvSave(book), CsvBom8 + "a;;x,y\r\n5\r\n\r\n\r\n;q\"\"r");
  TdxSpreadSheet back;
  CsvLoad(back, CsvBytes(CsvSave(book)));
  EXPECT_EQ(CsvDescribe(back.ActiveSheetAsTable()), "A1=t:a\nC1=t:x,y\nA2=n:5\nB5=t:q\"r\n");
}

// A cell whose value was deleted keeps its style (the date format it got when a date was typed),
// and a row may have a style of its own: neither is a value. Between values such a cell is a
// blank like any other; after the last value of its row, or in rows below the last value, it
// writes nothing: no empty fields, no empty lines.
TEST(CsvWriteTest, StyledCellsWithoutValuesAddNoFieldsOrLines) {
  CsvSettingsGuard guard;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  auto cleared = [&](int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = view->CreateCell(ARow, AColumn);
    cell->Style().DataFormat().SetFormatCodeID(14);
    cell->SetAsDateTime(46447);  // 01.03.2027
    cell->SetIsEmpty(true);
  };
  view->CreateCell(0, 0)->SetAsString(u"Дата");
  view->CreateCell(0, 1)->SetAsString(u"Сумма");
  view->CreateCell(1, 0)->SetAsFloat(1);
  view->CreateCell(1, 2)->SetAsFloat(3);
  view->CreateCell(2, 0)->SetAsFloat(2);
  cleared(1, 1);  // between two values: a blank field
  cleared(2, 6);  // G3, after the row's last value
  cleared(3, 3);  // a row of styled blanks between rows with values: an empty line
  view->CreateCell(4, 1)->SetAsFloat(5);
  cleared(4, 9);
  // Below the last value: a styled blank, a row of its own style, a styled blank further down.
  cleared(5, 0);
  view->Rows().CreateItem(6)->Style().Font().SetStyle(platform::Set<TFontStyle, 8>{TFontStyle::fsBold});
  cleared(9, 12);
  ASSERT_TRUE(view->GetCell(2, 6) != nullptr && view->GetCell(2, 6)->IsEmpty());
  ASSERT_EQ(view->Dimensions().Right, 12);
  const std::string expected = "\"Дата\",\"Сумма\"\r\n1,,3\r\n2\r\n\r\n,5";
  EXPECT_EQ(CsvSave(book), CsvBom8 + expected);

  // Without a value at all the file holds its mark alone.
  TdxSpreadSheet styled;
  view = styled.ActiveSheetAsTable();
  cleared(0, 0);
  cleared(3, 4);
  EXPECT_EQ(CsvSave(styled), CsvBom8);
}

TEST(CsvWriteTest, QuotedNumbersReadBackAsNumbersUnlessQuotedValuesAreText) {
  CsvSettingsGuard guard;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsFloat(1234.5);
  view->CreateCell(0, 0)->Style().DataFormat().SetFormatCode(u"#,##0.00");
  view->CreateCell(0, 1)->SetAsFloat(-7);
  const std::string saved = CsvSave(book);
  EXPECT_EQ(saved, CsvBom8 + "\"1,234.50\",-7");
  TdxSpreadSheet back;
  CsvLoad(back, CsvBytes(saved));
  EXPECT_EQ(CsvDescribe(back.ActiveSheetAsTable()), "A1=n:1234.5\nB1=n:-7\n");
  dxSpreadSheetCSVFormatDefaultSettings().SetQuotedValuesAsText(true);
  TdxSpreadSheet asText;
  CsvLoad(asText, CsvBytes(saved));
  EXPECT_EQ(CsvDescribe(asText.ActiveSheetAsTable()), "A1=t:1,234.50\nB1=n:-7\n");
}

// Our own CSV of numbers shown in forms of their own (a duration past a day, a negative in
// parentheses, fractions with and without a whole part) reads back as the same numbers under a
// Russian desktop, so that a SUM over them still counts them.
TEST(CsvWriteTest, DurationsParenthesesAndFractionsReadBackAsNumbers) {
  CsvSettingsGuard guard;
  const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1049));
  struct TCase {
    double Value;
    const Char* Format;
  };
  const TCase cases[] = {
      {25.5 / 24, u"[h]:mm"},
      {(100 * 3600 + 15) / 86400.0, u"[h]:mm:ss"},
      {-100.34, u"#,##0.00;(#,##0.00)"},
      {2 + 1.0 / 3, u"# ?/?"},
      {0.5, u"# ?/?"},
      {-1.75, u"# ?/?"},
  };
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  for (size_t i = 0; i < std::size(cases); ++i) {
    TdxSpreadSheetCell* cell = view->CreateCell(static_cast<int32_t>(i), 0);
    cell->SetAsFloat(cases[i].Value);
    cell->Style().DataFormat().SetFormatCode(cases[i].Format);
  }
  const std::string saved = CsvSave(book);
  TdxSpreadSheet back;
  TdxSpreadSheetTableView* read = CsvLoad(back, CsvBytes(saved));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(saved);
    const TdxSpreadSheetCell* cell = read->GetCell(static_cast<int32_t>(i), 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFloat) << i;
    EXPECT_NEAR(const_cast<TdxSpreadSheetCell*>(cell)->AsFloat(), cases[i].Value, 1e-6) << i;
  }
}

TEST(CsvWriteTest, EncodingsAndCharactersTheCodePageLacks) {
  CsvSettingsGuard guard;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"\u0416");
  auto& settings = dxSpreadSheetCSVFormatDefaultSettings();
  settings.SetEncoding(platform::text::CP_UTF16LE);
  EXPECT_EQ(CsvSave(book), std::string("\xFF\xFE\"\0\x16\x04\"\0", 8));
  settings.SetEncoding(1251);
  EXPECT_EQ(CsvSave(book), "\"\xC6\"");
  settings.SetEncoding(1252);
  view->CreateCell(1, 1)->SetAsString(u"\u00E9");
  view->CreateCell(0, 0)->SetAsString(u"ok");
  view->CreateCell(2, 3)->SetAsString(u"x\u0416");
  try {
    CsvSave(book);
    FAIL() << "a character outside code page 1252 was saved";
  } catch (const EdxSpreadSheetError& e) {
    EXPECT_NE(platform::ToUtf8(e.Message()).find("D3"), std::string::npos) << platform::ToUtf8(e.Message());
  }
}

TEST(CsvWriteTest, TestBuiltSheetsRoundTrip) {
  CsvSettingsGuard guard;
  const std::vector<String> texts{u"plain",    u"with,comma",  u"with\"quote", u"line\r\nbreak",
                                  u"lf\nonly", u" lead",       u"trail ",      u"\"",
                                  u"12",       u"\u0416\u00E9"};
  // Texts that read as numbers ("12") come back as texts when quoted values are read as such.
  dxSpreadSheetCSVFormatDefaultSettings().SetQuotedValuesAsText(true);
  for (Char separator : {u',', u';', u'\t'}) {
    dxSpreadSheetCSVFormatDefaultSettings().SetValueSeparator(separator);
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
    for (size_t i = 0; i < texts.size(); ++i) {
      view->CreateCell(static_cast<int32_t>(i), 0)->SetAsString(texts[i]);
      view->CreateCell(static_cast<int32_t>(i), 2)->SetAsFloat(static_cast<double>(i) * 1.25 - 3);
      if (i % 3 == 0) view->CreateCell(static_cast<int32_t>(i) + 1, 3)->SetAsBoolean(i % 2 == 0);
    }
    TdxSpreadSheet back;
    CsvLoad(back, CsvBytes(CsvSave(book)));
    EXPECT_EQ(CsvDescribe(back.ActiveSheetAsTable()), CsvDescribe(view)) << int(separator);
  }
}

TEST(CsvFormatTest, RegisteredByExtension) {
  CSV();
  TdxSpreadSheetCustomFormatClass format = nullptr;
  ASSERT_TRUE(dxSpreadSheetFormatsRepository().Find(u"data.CSV", format));
  EXPECT_EQ(format, CSV());
  EXPECT_FALSE(format->CanCheckByContent());
  EXPECT_EQ(format->GetDescription(), u"Comma delimited");
}

TEST(CsvReadTest, ProgressFollowsTheRows) {
  CsvSettingsGuard guard;
  std::string text;
  for (int i = 0; i < 200; ++i) text += std::to_string(i) + ",x\r\n";
  TdxSpreadSheet book;
  platform::MemoryStream stream(CsvBytes(text));
  TdxSpreadSheetCSVReader reader(&book, stream);
  std::vector<int32_t> percents;
  reader.OnProgress = [&](TdxCustomSpreadSheet&, int32_t APercent) { percents.push_back(APercent); };
  reader.ReadData();
  ASSERT_GE(percents.size(), 10u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
}

TEST(CsvWriteTest, FormulaCellsCountAsStringsOnlyByTheirDisplayedText) {
  CsvSettingsGuard guard;
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetText(u"=1+2", true);
  view->CreateCell(0, 1)->SetText(u"=\"a\"&\"b\"", true);
  book.FormulaController().CalculateAll();
  EXPECT_EQ(CsvSave(book), CsvBom8 + "3,\"ab\"");
  dxSpreadSheetCSVFormatDefaultSettings().Export().UseDisplayValues = false;
  EXPECT_EQ(CsvSave(book), CsvBom8 + "3,ab");
}

TEST(CsvReadTest, DamagedCopiesOfAFileLoadOrKeepTheOpenWorkbookWhole) {
  CsvSettingsGuard guard;
  xlsxtest::TEngineInstalled engine;
  TdxSpreadSheet source;
  TdxSpreadSheetTableView* view = source.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"quoted, \"text\"");
  view->CreateCell(0, 1)->SetAsFloat(1.5);
  view->CreateCell(1, 0)->SetAsString(u"Ж\r\nline");
  view->CreateCell(2, 2)->SetAsString(u"last");
  const std::string text = CsvSave(source);
  ASSERT_EQ(text.substr(0, 3), CsvBom8);  // a mark that promises UTF-8: changed bytes can break it
  const sheettest::TDamagedInputCounts counts = sheettest::LoadCutAndChangedCopies(
      CsvBytes(text), 40, 200, 20260903,
      [](TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) { CsvLoad(ABook, AData); });
  EXPECT_GT(counts.Loaded, 0);
  EXPECT_GT(counts.Failed, 0);
}

// Our own CSV read back: every value comes back as the value it was, a number stays a number
// and a percentage shows as one again. The writer writes what the cells show in the locale (a
// decimal comma, grouped digits, "8,43%"), and the reader reads those as typing does; a CSV
// keeps no number formats, so an amount comes back in General.
TEST(CsvWriteTest, OurOwnFileReadsBackAsItWasWritten) {
  CsvSettingsGuard guard;
  struct TCase {
    const char* Kind;
    double Value;
    const char16_t* Code;  // the number format; nullptr: General
    int32_t Id;            // a built-in format instead, when not 0
    bool ShownAlike;       // shown as before: the reader gives it its format again
  };
  double date = 0;
  ASSERT_TRUE(dxTryEncodeDate(2027, 1, 9, date));
  const TCase cases[] = {
      {"date", date, nullptr, 14, true},
      {"time", 0.5211805555555556, u"hh:mm:ss", 0, false},
      {"amount", 319607.93, u"#,##0.00", 0, false},
      {"negative amount", -1234.5, u"#,##0.00", 0, false},
      {"percent", 0.0843, nullptr, 10, true},
      {"whole percent", 0.12, nullptr, 9, true},
      {"large percent", 12.5, nullptr, 10, true},
      {"negative percent", -0.0218, nullptr, 10, true},
      {"general", 54.5, nullptr, 0, true},
      {"negative general", -0.25, nullptr, 0, true},
      {"whole number", 6966, nullptr, 0, true},
  };
  for (const uint32_t locale : {1049u, 1033u}) {
    SCOPED_TRACE(locale);
    const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(locale));
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
    for (size_t i = 0; i < std::size(cases); ++i) {
      TdxSpreadSheetCell* cell = sheet->CreateCell(static_cast<int32_t>(i), 0);
      cell->SetAsFloat(cases[i].Value);
      if (cases[i].Code != nullptr) cell->Style().DataFormat().SetFormatCode(cases[i].Code);
      if (cases[i].Id != 0) cell->Style().DataFormat().SetFormatCodeID(cases[i].Id);
      sheet->CreateCell(static_cast<int32_t>(i), 1)->SetAsString(u"Яйца, молоко");
    }
    const std::string saved = CsvSave(book);
    TdxSpreadSheet back;
    TdxSpreadSheetTableView* read = CsvLoad(back, CsvBytes(saved));
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].Kind);
      const auto row = static_cast<int32_t>(i);
      TdxSpreadSheetCell* cell = read->GetCell(row, 0);
      ASSERT_NE(cell, nullptr);
      EXPECT_TRUE(cell->IsNumericValue()) << saved;
      EXPECT_NEAR(cell->AsFloat(), cases[i].Value, 1e-9) << saved;
      if (cases[i].ShownAlike) {
        EXPECT_EQ(platform::ToUtf8(cell->DisplayText()),
                  platform::ToUtf8(sheet->GetCell(row, 0)->DisplayText()));
      }
      ASSERT_NE(read->GetCell(row, 1), nullptr);
      EXPECT_EQ(read->GetCell(row, 1)->AsString(), u"Яйца, молоко");
    }
  }
}
