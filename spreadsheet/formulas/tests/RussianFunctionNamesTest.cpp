// Function names in the Russian interface: typed and shown in Russian (with the locale's ";" between
// arguments and "," in numbers), typed in English too, written with the built-in names.
#include <gtest/gtest.h>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"

namespace {

// A workbook of the Russian locale (decimal ",", ";" between arguments), B1 = 2 and B2 = 3.
class TRussianNamesBook {
 public:
  TRussianNamesBook() {
    dxSpreadSheetFormulaEngineInitialize();
    Book.FormatSettings().SetLocaleID(1049);
    Sheet = Book.ActiveSheetAsTable();
    Sheet->CreateCell(0, 1)->SetAsFloat(2);
    Sheet->CreateCell(1, 1)->SetAsFloat(3);
  }
  TdxSpreadSheetCell* Type(const String& AText) {
    TdxSpreadSheetCell* cell = Sheet->CreateCell(5, 0);
    cell->SetText(AText, true);
    return cell;
  }

  TdxSpreadSheet Book;
  TdxSpreadSheetTableView* Sheet;
};

String RussianNamesShown(TdxSpreadSheetCell* ACell) {
  return ACell->AsFormula() != nullptr ? ACell->AsFormula()->AsText() : u"<no formula>";
}

TEST(RussianFunctionNames, TypedFormulasComputeAndShowInRussian) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  struct TCase {
    const Char* Typed;
    const Char* Shown;
    platform::Variant Value;
  };
  const TCase cases[] = {
      {u"=СУММ(B1:B2)", u"=СУММ(B1:B2)", 5.0},
      {u"=сумм(b1:b2)", u"=СУММ(B1:B2)", 5.0},
      // The built-in names are taken too, and shown in Russian from then on.
      {u"=SUM(B1:B2)", u"=СУММ(B1:B2)", 5.0},
      {u"=МАКС(sum(B1:B2);1)", u"=МАКС(СУММ(B1:B2);1)", 5.0},
      // "Е" typed for "Ё".
      {u"=СЧЕТ(B1:B2)", u"=СЧЁТ(B1:B2)", 2.0},
      {u"=счётз(B1:B2)", u"=СЧЁТЗ(B1:B2)", 2.0},
      {u"=СРЗНАЧ(B1;B2)", u"=СРЗНАЧ(B1;B2)", 2.5},
      {u"=ОКРУГЛ(2,5;0)", u"=ОКРУГЛ(2,5;0)", 3.0},
      {u"=ЕСЛИ(B1>2;\"да\";\"нет\")", u"=ЕСЛИ(B1>2;\"да\";\"нет\")", String(u"нет")},
      {u"=ЕСЛИОШИБКА(1/0;7)", u"=ЕСЛИОШИБКА(1/0;7)", 7.0},
      {u"=И(B1=2;НЕ(B2=2))", u"=И(B1=2;НЕ(B2=2))", true},
      {u"=ДЛСТР(СЦЕПИТЬ(\"аб\";ЛЕВСИМВ(\"вгд\";2)))", u"=ДЛСТР(СЦЕПИТЬ(\"аб\";ЛЕВСИМВ(\"вгд\";2)))", 4.0},
      {u"=КОРЕНЬ(СТЕПЕНЬ(B2;2))", u"=КОРЕНЬ(СТЕПЕНЬ(B2;2))", 3.0},
      {u"=ОСТАТ(ЦЕЛОЕ(7,9);B2)", u"=ОСТАТ(ЦЕЛОЕ(7,9);B2)", 1.0},
      {u"=ГОД(ДАТА(2024;3;1))", u"=ГОД(ДАТА(2024;3;1))", 2024.0},
      {u"=ВПР(3;B1:B2;1;ЛОЖЬ())", u"=ВПР(3;B1:B2;1;ЛОЖЬ())", 3.0},
      {u"=СЧЁТЕСЛИ(B1:B2;\">2\")", u"=СЧЁТЕСЛИ(B1:B2;\">2\")", 1.0},
      {u"=F.РАСП(1;2;3;ИСТИНА())", u"=F.РАСП(1;2;3;ИСТИНА())", platform::Variant()},
      // Names the language writes in Latin letters stay as they are.
      {u"=ABS(-B2)", u"=ABS(-B2)", 3.0},
      // The constants are written as the language writes the functions TRUE and FALSE.
      {u"=ЕСЛИ(B1>2;ИСТИНА;ЛОЖЬ)", u"=ЕСЛИ(B1>2;ИСТИНА;ЛОЖЬ)", false},
      {u"=ЕСЛИ(B1>2;TRUE;false)", u"=ЕСЛИ(B1>2;ИСТИНА;ЛОЖЬ)", false},
      {u"=ИЛИ(ложь;B1=2)", u"=ИЛИ(ЛОЖЬ;B1=2)", true},
      // A format text is written as the locale writes numbers; a quoted comma stays a comma.
      {u"=ТЕКСТ(B1*22,75;\"0,00\")", u"=ТЕКСТ(B1*22,75;\"0,00\")", String(u"45,50")},
      {u"=ТЕКСТ(B2;\"0,0\"\" кг,\"\"\")", u"=ТЕКСТ(B2;\"0,0\"\" кг,\"\"\")", String(u"3,0 кг,")},
      // One in the notation of number formats (from a file) is read as it is written.
      {u"=ТЕКСТ(B1*617;\"#,##0.0\")", u"=ТЕКСТ(B1*617;\"#,##0.0\")", String(u"1\u00A0234,0")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Utf8(c.Typed));
    TRussianNamesBook book;
    TdxSpreadSheetCell* cell = book.Type(c.Typed);
    ASSERT_NE(cell->AsFormula(), nullptr);
    EXPECT_EQ(Utf8(RussianNamesShown(cell)), Utf8(c.Shown));
    EXPECT_EQ(cell->AsFormula()->GetActualErrorCode(), TdxSpreadSheetFormulaErrorCode::ecNone);
    const platform::Variant value = cell->AsFormula()->Value();
    if (c.Value.IsNumeric()) {
      EXPECT_EQ(value.ToDouble(), c.Value.ToDouble());
    } else if (!c.Value.IsEmpty()) {
      EXPECT_TRUE(value == c.Value) << Utf8(value.ToString());
    }
  }
}

// The names files carry: while the built-in names are asked for, a formula typed in Russian is
// written in English, and read back under them it computes; a Russian name is not one of them.
TEST(RussianFunctionNames, FilesGetAndGiveTheBuiltInNames) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TRussianNamesBook book;
  TdxSpreadSheetCell* cell = book.Type(u"=ЕСЛИ(СУММ(B1:B2)>4;СЧЁТ(B1:B2);0)");
  {
    const TdxSpreadSheetBuiltInFunctionNamesScope builtIn(book.Book.FormatSettings());
    EXPECT_EQ(Utf8(RussianNamesShown(cell)), "=IF(SUM(B1:B2)>4;COUNT(B1:B2);0)");
    TdxSpreadSheetCell* english = book.Sheet->CreateCell(6, 0);
    english->SetText(u"=IF(SUM(B1:B2)>4;COUNT(B1:B2);0)", true);
    ASSERT_NE(english->AsFormula(), nullptr);
    EXPECT_EQ(english->AsFormula()->Value().ToDouble(), 2.0);
    TdxSpreadSheetCell* russianName = book.Sheet->CreateCell(7, 0);
    russianName->SetText(u"=СУММ(B1:B2)", true);
    ASSERT_NE(russianName->AsFormula(), nullptr);
    EXPECT_EQ(russianName->AsFormula()->GetActualErrorCode(), TdxSpreadSheetFormulaErrorCode::ecName);
  }
  EXPECT_EQ(Utf8(RussianNamesShown(cell)), "=ЕСЛИ(СУММ(B1:B2)>4;СЧЁТ(B1:B2);0)");
  EXPECT_EQ(cell->AsFormula()->Value().ToDouble(), 2.0);
}

// Nothing is Russian in the English interface, nor in a workbook of an English locale under the
// Russian interface: the Russian names are unknown, the English ones shown as typed.
TEST(RussianFunctionNames, EnglishInterfaceOrLocaleKeepsTheEnglishNames) {
  struct TCase {
    uint32_t Interface;
    uint32_t Locale;
  };
  for (const TCase c : {TCase{0, 0x007F}, TCase{0, 1049}, TCase{platform::TextTable::RussianLocale, 1033}}) {
    SCOPED_TRACE(testing::Message() << c.Interface << " " << c.Locale);
    const TdxLocaleScope language(c.Interface);
    dxSpreadSheetFormulaEngineInitialize();
    TdxSpreadSheet book;
    book.FormatSettings().SetLocaleID(c.Locale);
    TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
    sheet->CreateCell(0, 1)->SetAsFloat(2);
    const String separator(1, book.FormatSettings().ListSeparator());
    TdxSpreadSheetCell* english = sheet->CreateCell(0, 0);
    english->SetText(u"=sum(B1" + separator + u"3)", true);
    TdxSpreadSheetCell* russian = sheet->CreateCell(1, 0);
    russian->SetText(u"=СУММ(B1" + separator + u"3)", true);
    ASSERT_NE(english->AsFormula(), nullptr);
    EXPECT_EQ(Utf8(RussianNamesShown(english)), Utf8(u"=SUM(B1" + separator + u"3)"));
    EXPECT_EQ(english->AsFormula()->Value().ToDouble(), 5);
    ASSERT_NE(russian->AsFormula(), nullptr);
    EXPECT_EQ(russian->AsFormula()->GetActualErrorCode(), TdxSpreadSheetFormulaErrorCode::ecName);
  }
}

// Typed formulas take Russian and built-in names alike, so no Russian name may be the built-in name
// of another function; each Russian name finds its own function, with "Е" for "Ё" as well.
TEST(RussianFunctionNames, NoRussianNameIsAnotherFunctionsBuiltInName) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  for (int32_t i = 0; i < repository.Count(); ++i) {
    TdxSpreadSheetFunctionInfo* info = repository.GetItem(i);
    SCOPED_TRACE(Utf8(info->BuiltInName));
    TdxSpreadSheetFunctionInfo* same = repository.GetInfoByBuiltInName(info->Name);
    EXPECT_TRUE(same == nullptr || same == info) << Utf8(info->Name) << " is " << Utf8(same->BuiltInName);
    EXPECT_EQ(repository.GetInfoByName(info->Name), info);
  }
  ASSERT_NE(repository.GetInfoByName(u"СУММ"), nullptr);
  EXPECT_EQ(Utf8(repository.GetInfoByName(u"СУММ")->BuiltInName), "SUM");
  EXPECT_EQ(repository.GetInfoByName(u"СЧЕТЕСЛИ"), repository.GetInfoByBuiltInName(u"COUNTIF"));
}

}  // namespace
