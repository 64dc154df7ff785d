#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/ui/Clipboard.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

// What another program reads of a copy is what the copy showed, read at once or after any edit
// of the workbook, and after the workbook is closed: every format the clipboard offers, the text
// and the HTML made on request among them, byte for byte.

namespace {

using Helper = TdxSpreadSheetTableViewClipboardHelper;
using TFormats = std::map<std::string, platform::ClipboardBytes>;

// The mark beside each copy of this program, which tells one copy from the next.
constexpr const char* CStampFormat = "application/x-sheet-copy-stamp";

// Every format the clipboard offers, read now.
TFormats ReadAll(const platform::Clipboard& AClipboard) {
  TFormats result;
  for (const std::string& format : AClipboard.Formats()) result[format] = AClipboard.Data(format);
  return result;
}

std::string Printable(const platform::ClipboardBytes& ABytes) {
  return std::string(ABytes.begin(), ABytes.end());
}

// Where two texts part: the line of each there; empty when they are equal.
std::string FirstDifference(const platform::ClipboardBytes& AActual,
                            const platform::ClipboardBytes& AExpected) {
  if (AActual == AExpected) return {};
  const std::string actual = Printable(AActual), expected = Printable(AExpected);
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const size_t newline = at == 0 ? std::string::npos : actual.rfind('\n', at - 1);
  const size_t from = newline == std::string::npos ? 0 : newline + 1;
  const auto line = [&](const std::string& AText) {
    const size_t end = AText.find('\n', at);
    return "\"" +
           AText.substr(from, std::min<size_t>((end == std::string::npos ? AText.size() : end) - from, 300)) +
           "\"";
  };
  return "at byte " + std::to_string(at) + ": " + line(actual) + " instead of " + line(expected);
}

String Reference(int32_t ARow, int32_t AColumn) {
  return dxSpreadSheetColumnName(AColumn) + platform::IntToStr(ARow + 1);
}

// A workbook of random cells: numbers, dates under either date system, texts and rich texts,
// formulas that read defined names, other sheets and dates, errors; fonts, fills, borders,
// alignment, number formats; row heights and column widths, hidden ones, row and column styles,
// merged areas and a hyperlink.
std::unique_ptr<TdxSpreadSheet> RandomBook(uint32_t ASeed) {
  std::mt19937 random(ASeed);
  const auto chance = [&](int32_t APercent) { return static_cast<int32_t>(random() % 100) < APercent; };
  const auto pick = [&](int32_t ACount) {
    return static_cast<int32_t>(random() % static_cast<uint32_t>(ACount));
  };
  auto book = std::make_unique<TdxSpreadSheet>();
  book->FormatSettings().SetLocaleID(chance(50) ? 1049 : 1033);
  book->OptionsView().SetDateTimeSystem(chance(50) ? TdxSpreadSheetDateTimeSystem::dts1904
                                                   : TdxSpreadSheetDateTimeSystem::dts1900);
  book->OptionsView().SetZeroValues(!chance(20));
  book->OptionsView().SetGridLines(!chance(20));
  TdxSpreadSheetTableView& sheet = *book->ActiveSheetAsTable();
  sheet.SetCaption(u"Цены");
  if (chance(10)) sheet.Options().SetShowFormulas(TdxDefaultBoolean::bTrue);
  if (chance(30)) sheet.Options().SetDefaultRowHeight(17 + pick(10));
  auto& other = dynamic_cast<TdxSpreadSheetTableView&>(*book->AddSheet(u"Курсы"));
  other.CreateCell(0, 0)->SetAsFloat(0.25);
  other.CreateCell(1, 0)->SetAsString(u"евро");
  book->DefinedNames().Add(u"Rate", u"=Цены!$B$1");
  book->DefinedNames().Add(u"Base", u"=10");
  book->DefinedNames().Add(u"Kurs", u"=Курсы!$A$1");

  const char16_t* const formats[] = {u"General",
                                     u"0.00",
                                     u"dd.mm.yyyy",
                                     u"d mmmm yyyy",
                                     u"0%",
                                     u"#,##0.00 ₽",
                                     u"yyyy-mm-dd hh:mm",
                                     u"@",
                                     u"0;-0;\"ноль\"",
                                     u"[Red]0.0",
                                     u"0;-0;0;\"Итого: \"@"};
  const char16_t* const formulas[] = {
      u"=A1*(1+Rate)", u"=Base+Rate", u"=A1*Kurs",         u"=Курсы!A2&\"!\"",  u"=A2",   u"=1/0",
      u"=Nobody+1",    u"=B1>0",      u"=SUM(A1:A3)*Rate", u"=DATE(2027,3,16)", u"=A1-A1"};
  const char16_t* const fonts[] = {u"Arial", u"Times New Roman", u"Courier New"};
  sheet.CreateCell(0, 1)->SetAsFloat(0.19);
  for (int32_t row = 0; row < 12; ++row)
    for (int32_t column = 0; column < 6; ++column) {
      if (!chance(70) || (row == 0 && column == 1)) continue;
      TdxSpreadSheetCell* cell = sheet.CreateCell(row, column);
      // Formulas stand right of the cells they read (A1:A3, B1), so that none reads itself.
      switch (column >= 2 ? pick(8) : pick(6)) {
        case 0:
          cell->SetAsFloat(static_cast<double>(static_cast<int32_t>(random() % 200000)) / 100 - 500);
          break;
        case 1:
          cell->SetAsInteger(pick(3) == 0 ? 0 : pick(1000));
          break;
        case 2:
          cell->SetAsDateTime(40000 + pick(10000) + (chance(30) ? 0.75 : 0));
          break;
        case 3:
          cell->SetAsString(chance(50) ? String(u"Яйца <свежие>") : String(u"  два  пробела"));
          break;
        case 4: {
          TdxSpreadSheetFontHandle* bold = book->CellStyles().Fonts().CreateFont();
          bold->Name = fonts[pick(3)];
          bold->Size = 9 + pick(6);
          bold->Style.Include(TFontStyle::fsBold);
          bold = book->CellStyles().Fonts().AddFont(bold);
          TdxSpreadSheetFormattedSharedString* rich =
              TdxSpreadSheetFormattedSharedString::CreateObject(u"две части");
          rich->Runs().Add(1, book->CellStyles().Fonts().DefaultFont());
          rich->Runs().Add(5, bold);
          rich->CalculateHash();
          cell->SetAsSharedString(book->StringTable().Add(rich));
          break;
        }
        case 5:
          cell->SetAsBoolean(chance(50));
          break;
        default:  // 6, 7
          cell->SetText(formulas[pick(static_cast<int32_t>(std::size(formulas)))], true);
          break;
      }
      if (chance(60))
        cell->Style().DataFormat().SetFormatCode(formats[pick(static_cast<int32_t>(std::size(formats)))]);
      if (chance(30)) {
        cell->Style().Font().SetName(fonts[pick(3)]);
        cell->Style().Font().SetSize(8 + pick(12));
        cell->Style().Font().SetStyle(chance(50) ? TFontStyles{TFontStyle::fsItalic}
                                                 : TFontStyles{TFontStyle::fsBold});
        cell->Style().Font().SetColor(static_cast<TColor>(random() & 0xFFFFFF));
      }
      if (chance(25)) {
        cell->Style().Brush().SetStyle(TdxSpreadSheetCellFillStyle::sscfsSolid);
        cell->Style().Brush().SetBackgroundColor(static_cast<TColor>(random() & 0xFFFFFF));
      }
      if (chance(25))
        cell->Style()
            .GetBorder(chance(50) ? TcxBorder::bRight : TcxBorder::bBottom)
            .SetStyle(chance(50) ? TdxSpreadSheetCellBorderStyle::sscbsThick
                                 : TdxSpreadSheetCellBorderStyle::sscbsDouble);
      if (chance(20)) cell->Style().SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahCenter);
      if (chance(10)) cell->Style().SetWordWrap(true);
    }
  for (int32_t i = 0; i < 4; ++i) {
    TdxSpreadSheetTableRow* row = sheet.Rows().CreateItem(pick(14));
    chance(20) ? row->SetVisible(false) : row->SetSize(14 + pick(40));
    TdxSpreadSheetTableColumn* column = sheet.Columns().CreateItem(pick(8));
    chance(20) ? column->SetVisible(false) : column->SetSize(30 + pick(120));
  }
  if (chance(40)) sheet.Rows().SetItemsSize(3, 6, 31);
  if (chance(30)) sheet.Rows().CreateItem(13)->Style().Brush().SetBackgroundColor(0x00CCFF);
  if (chance(30)) {
    sheet.Columns()
        .CreateItem(6)
        ->Style()
        .GetBorder(TcxBorder::bLeft)
        .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
    sheet.CreateCell(2, 7)
        ->Style()
        .GetBorder(TcxBorder::bLeft)
        .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsDouble);
  }
  if (chance(50)) sheet.MergedCells().Add(cxRect(2, 8, 3, 9));
  if (chance(30)) sheet.CreateCell(30, 20)->SetAsString(u"далеко");  // beyond the copies' columns
  if (chance(50)) sheet.Hyperlinks().Add(cxRect(4, 10, 4, 10))->SetValue(u"https://example.com/?a=1&b=<2>");
  return book;
}

enum class TAfter { Edit, EditAndClose };

// Changes of every kind after a copy: values in and out of the copied area, a defined name, the
// date system, the locale, styles, sizes, merged areas, the sheet's name and options.
void EditAfterCopy(TdxSpreadSheet& ABook, uint32_t ASeed) {
  std::mt19937 random(ASeed * 7919u + 1);
  TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
  for (int32_t i = 0; i < 6; ++i) sheet.CreateCell(random() % 12, random() % 6)->SetAsString(u"правка");
  sheet.CreateCell(0, 1)->SetAsFloat(0.5);
  if (TdxSpreadSheetDefinedName* name = ABook.DefinedNames().GetItemByName(u"Base", nullptr))
    name->SetReference(u"=1000");
  ABook.OptionsView().SetDateTimeSystem(ABook.OptionsView().ActualDateTimeSystem() ==
                                                TdxSpreadSheetDateTimeSystem::dts1904
                                            ? TdxSpreadSheetDateTimeSystem::dts1900
                                            : TdxSpreadSheetDateTimeSystem::dts1904);
  ABook.OptionsView().SetZeroValues(!ABook.OptionsView().ZeroValues());
  ABook.OptionsView().SetGridLines(!ABook.OptionsView().GridLines());
  ABook.FormatSettings().SetLocaleID(ABook.FormatSettings().GetLocaleID() == 1049 ? 1033 : 1049);
  sheet.Options().SetShowFormulas(TdxDefaultBoolean::bFalse);
  ABook.DefaultCellStyle().Font().SetSize(20);
  for (int32_t i = 0; i < 4; ++i) {
    TdxSpreadSheetCell* cell = sheet.CreateCell(random() % 12, random() % 6);
    cell->Style().Font().SetStyle(TFontStyles{TFontStyle::fsUnderline});
    cell->Style().DataFormat().SetFormatCode(u"0.000");
    sheet.Rows().CreateItem(random() % 14)->SetSize(60);
    sheet.Columns().CreateItem(random() % 8)->SetSize(200);
  }
  sheet.MergedCells().Clear();
  sheet.Hyperlinks().Clear();
  sheet.SetCaption(u"Другое имя");
}

class TSheetClipboardSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    dxSpreadSheetRegisterXLSXFormats();
    RegisterSpreadSheetCoreTexts();
    RegisterSpreadSheetViewTexts();
  }
  void TearDown() override { Helper::SetClipboard(nullptr); }

  static void Copy(TdxSpreadSheetTableView& ASheet, const TRect& AArea, platform::Clipboard& AClipboard) {
    Helper::SetClipboard(&AClipboard);
    ASheet.Selection().Clear();
    ASheet.Selection().Add(AArea, false);
    Helper::Copy(&ASheet);
  }

  // What the live sheet shows of AArea in the formats made on request, made at once.
  static TFormats ShownNow(TdxSpreadSheetTableView& ASheet, const TRect& AArea) {
    TFormats result;
    for (const TdxSpreadSheetCustomClipboardFormat* format :
         std::initializer_list<const TdxSpreadSheetCustomClipboardFormat*>{
             &TdxSpreadSheetTextClipboardFormat::Instance(), &TdxSpreadSheetHTMLClipboardFormat::Instance()})
      if (TdxSpreadSheetClipboardDataRef data =
              format->Build(AArea, nullptr, &ASheet, TdxSpreadSheetClipboardCopyMode::ccmCopy))
        result[format->GetFormatID()] = format->SaveToBytes(*data);
    return result;
  }

  // Copies AArea of ABook twice: the first copy read at once, the second after the edit (and
  // the close); every format but the copy's own stamp compared. The formats made on request
  // also equal what the sheet itself showed at the copy.
  static void Check(std::unique_ptr<TdxSpreadSheet> ABook, const TRect& AArea,
                    const std::function<void(TdxSpreadSheet&)>& AEdit, TAfter AAfter,
                    TFormats* AReadLater = nullptr) {
    TdxSpreadSheetTableView& sheet = *ABook->ActiveSheetAsTable();
    // The selection takes in the merged areas it meets: the copy is of what it selects.
    sheet.Selection().Clear();
    sheet.Selection().Add(AArea, false);
    const TFormats shown = ShownNow(sheet, sheet.Selection().Area());
    platform::MemoryClipboard atOnce;
    Copy(sheet, AArea, atOnce);
    TFormats expected = ReadAll(atOnce);
    for (const auto& [format, bytes] : shown) {
      ASSERT_EQ(expected.count(format), 1u) << format;
      EXPECT_EQ(FirstDifference(expected.at(format), bytes), "") << format << " read at once";
    }
    platform::MemoryClipboard later;
    Copy(sheet, AArea, later);
    AEdit(*ABook);
    if (AAfter == TAfter::EditAndClose) ABook.reset();
    TFormats read = ReadAll(later);
    for (TFormats* formats : {&expected, &read}) formats->erase(CStampFormat);
    ASSERT_EQ(read.size(), expected.size());
    for (const auto& [format, bytes] : expected) {
      ASSERT_EQ(read.count(format), 1u) << format;
      EXPECT_EQ(FirstDifference(read.at(format), bytes), "") << format;
    }
    if (AReadLater != nullptr) *AReadLater = read;
  }
};

}  // namespace

// Random workbooks, random areas (whole rows and columns among them), every kind of edit.
TEST_F(TSheetClipboardSnapshotTest, EveryFormatReadAfterAnEditOrTheCloseIsWhatTheCopyShowed) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const int32_t top = static_cast<int32_t>(random() % 6), left = static_cast<int32_t>(random() % 4);
    TRect area = cxRect(left, top, left + static_cast<int32_t>(random() % 4),
                        top + static_cast<int32_t>(random() % 9));
    if (seed % 10 == 3) area = cxRect(0, top, dxSpreadSheetMaxColumnIndex, top + 3);  // whole rows
    if (seed % 10 == 7) area = cxRect(left, 0, left + 1, dxSpreadSheetMaxRowIndex);   // whole columns
    SCOPED_TRACE(
        platform::ToUtf8(Reference(area.Top, area.Left) + u":" + Reference(area.Bottom, area.Right)));
    for (const TAfter after : {TAfter::Edit, TAfter::EditAndClose}) {
      SCOPED_TRACE(after == TAfter::Edit ? "edited" : "edited and closed");
      Check(
          RandomBook(seed), area, [seed](TdxSpreadSheet& ABook) { EditAfterCopy(ABook, seed); }, after);
    }
  }
}

// The files of the reports: a date of a workbook of the 1904 date system, and a formula that
// reads a defined name, copied, the workbook edited and closed.
TEST_F(TSheetClipboardSnapshotTest, TheReportedWorkbooksKeepTheirCopiedText) {
  const struct {
    const char16_t* File;
    TRect Area;
    const char* Text;  // the copied text, the decimal comma of a Russian desktop
  } cases[] = {
      {u"data/sheet-clipboard-text-after-edit-1904-dates-4-years-early.xlsx", cxRect(0, 0, 0, 0),
       "16.03.2027"},
      {u"data/sheet-clipboard-text-after-edit-shows-name-error.xlsx", cxRect(0, 0, 1, 1),
       "rate\t0,19\r\n100\t119"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(platform::ToUtf8(test.File));
    const auto make = [&] {
      auto book = std::make_unique<TdxSpreadSheet>();
      book->FormatSettings().SetLocaleID(1049);
      book->LoadFromFile(test.File);
      return book;
    };
    const auto edit = [](TdxSpreadSheet& ABook) {
      ABook.ActiveSheetAsTable()->CreateCell(5, 5)->SetAsString(u"правка");
    };
    for (const TAfter after : {TAfter::Edit, TAfter::EditAndClose}) {
      SCOPED_TRACE(after == TAfter::Edit ? "edited" : "edited and closed");
      TFormats read;
      Check(make(), test.Area, edit, after, &read);
      EXPECT_EQ(Printable(read["text/plain"]), test.Text);
    }
  }
}

// A sheet that shows formulas shows each as its text, through no number format: the copy's text
// and HTML carry that text, not the text section of the cell's format nor its colour.
TEST_F(TSheetClipboardSnapshotTest, AShownFormulaIsCopiedAsItsTextThroughNoNumberFormat) {
  auto book = std::make_unique<TdxSpreadSheet>();
  TdxSpreadSheetTableView& sheet = *book->ActiveSheetAsTable();
  sheet.Options().SetShowFormulas(TdxDefaultBoolean::bTrue);
  sheet.CreateCell(0, 0)->SetAsFloat(2);
  const char16_t* const formats[] = {u"0;-0;0;\"Итого: \"@", u"[Red]0.0;[Blue]@", u"@", u"General"};
  for (int32_t row = 0; row < 4; ++row) {
    TdxSpreadSheetCell* cell = sheet.CreateCell(row, 1);
    cell->SetText(u"=A1*" + platform::IntToStr(row + 2), true);
    cell->Style().DataFormat().SetFormatCode(formats[row]);
  }
  TFormats read;
  Check(
      std::move(book), cxRect(1, 0, 1, 3), [](TdxSpreadSheet&) {}, TAfter::Edit, &read);
  EXPECT_EQ(Printable(read["text/plain"]), "=A1*2\r\n=A1*3\r\n=A1*4\r\n=A1*5");
  const std::string html(read["text/html"].begin(), read["text/html"].end());
  EXPECT_EQ(html.find("Итого"), std::string::npos);
  EXPECT_NE(html.find("=A1*3"), std::string::npos);
}
