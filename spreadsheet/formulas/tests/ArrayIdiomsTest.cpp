// Functions nested where an array is due (inside SUMPRODUCT, in an array formula): IF, CHOOSE,
// ROW and COLUMN of an area, INDEX, criteria functions given an array of criteria, and the idioms
// spreadsheet users copy from one another. Every expected value is LibreOffice's for this sheet.
#include <gtest/gtest.h>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/tests/FunctionTestTable.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

namespace {

// A1:A10 1..10; B2:B13 amounts with signs and fractions; C2:C13 goods with repeats (7 distinct);
// D2:D13 dates of three months of 2027; E2:E13 regions; K12:K16 two errors, a text, a number and a
// blank; M1:M3 criteria ">3", "<3", 5.
class TArrayIdiomsBook : public TFormulaTestBook {
 public:
  TArrayIdiomsBook() {
    for (int32_t row = 1; row <= 10; ++row) Set(u"A" + platform::IntToStr(row), platform::IntToStr(row));
    const char16_t* amounts[] = {u"1.5", u"-2",    u"3.25", u"-4", u"5",   u"-6.5",
                                 u"7",   u"-8.75", u"9",    u"10", u"-11", u"12"};
    const char16_t* goods[] = {u"bolt", u"nut",  u"bolt",  u"screw", u"washer", u"nut",
                               u"pin",  u"bolt", u"rivet", u"clip",  u"pin",    u"nut"};
    const char16_t* dates[] = {u"=DATE(2027,1,5)",  u"=DATE(2027,3,1)",  u"=DATE(2027,3,15)",
                               u"=DATE(2027,2,1)",  u"=DATE(2027,3,31)", u"=DATE(2027,1,20)",
                               u"=DATE(2027,2,14)", u"=DATE(2027,3,3)",  u"=DATE(2027,1,1)",
                               u"=DATE(2027,2,28)", u"=DATE(2027,3,9)",  u"=DATE(2027,1,31)"};
    const char16_t* regions[] = {u"north", u"south", u"north", u"east",  u"north", u"south",
                                 u"east",  u"north", u"south", u"north", u"east",  u"south"};
    for (int32_t i = 0; i < 12; ++i) {
      const String row = platform::IntToStr(i + 2);
      Set(u"B" + row, amounts[i]);
      Set(u"C" + row, goods[i]);
      Set(u"D" + row, dates[i]);
      Set(u"E" + row, regions[i]);
    }
    Set(u"K12", u"=1/0");
    Set(u"K13", u"=NA()");
    Set(u"K14", u"text");
    Set(u"K15", u"4");
    Set(u"M1", u">3");
    Set(u"M2", u"<3");
    Set(u"M3", u"5");
  }
};

// Typed into ACell as an array formula of one cell.
std::string ArrayFormulaValue(TFormulaTestBook& ABook, const String& AText) {
  ABook.Sheet->AddArrayFormula(AText, TRect{25, 199, 25, 199});  // Z200
  ABook.Recalculate();
  return ShowFormulaValue(ABook, u"Z200");
}

}  // namespace

TEST(TdxSpreadSheetArrayIdioms, FunctionsNestedInSumProductWorkElementByElement) {
  TArrayIdiomsBook book;
  const TFunctionCase cases[] = {
      {u"=SUMPRODUCT(IF(A1:A10>3,1,0))", "7"},
      {u"=SUMPRODUCT(IF(A1:A10>3,A1:A10,0))", "49"},
      {u"=SUMPRODUCT(MOD(ROW(A2:A13),2),B2:B13)", "0.75"},
      {u"=SUMPRODUCT(MOD(ROW(B2:B13),2)*B2:B13)", "0.75"},
      {u"=SUMPRODUCT((MOD(COLUMN(A1:E1),2)=0)*1)", "2"},
      {u"=SUMPRODUCT(ROW(A1:A10))", "55"},
      {u"=SUMPRODUCT(1/COUNTIF(C2:C13,C2:C13))", "7"},
      {u"=SUMPRODUCT(COUNTIF(A1:A10,M1:M2))", "9"},
      {u"=SUMPRODUCT(SUMIF(C2:C13,{\"bolt\",\"nut\"},B2:B13))", "-0.5"},
      {u"=SUMPRODUCT((C2:C13=\"bolt\")*(B2:B13))", "-4"},
      {u"=SUMPRODUCT(--(MONTH(D2:D13)=3),B2:B13)", "-13.5"},
      {u"=SUMPRODUCT((MONTH(D2:D13)=3)*(E2:E13=\"north\"),B2:B13)", "-0.5"},
      {u"=SUMPRODUCT(CHOOSE(MOD(ROW(A1:A10),2)+1,A1:A10,0))", "30"},
      {u"=SUMPRODUCT(INDEX(B2:B13,0)*(E2:E13=\"south\"))", "12.5"},
      {u"=COUNTIF(K12:K16,\"*\")", "1"},
      {u"=COUNTA(K12:K16)", "4"},
      // Outside an array argument each still reads one value.
      {u"=IF(A1:A10>3,1,0)", "#VALUE!"},
      {u"=ROW(A2:A13)", "2"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxSpreadSheetArrayIdioms, ArrayFormulasOfTheSameShapes) {
  TArrayIdiomsBook book;
  const struct {
    const char16_t* Formula;
    const char* Expected;
  } cases[] = {
      {u"=SUM(MOD(ROW(A2:A13),2)*B2:B13)", "0.75"},
      {u"=SUM(IF(A1:A10>3,1,0))", "7"},
      {u"=SUM(1/COUNTIF(C2:C13,C2:C13))", "7"},
      {u"=INDEX(C2:C13,MATCH(1,(E2:E13=\"south\")*(MONTH(D2:D13)=2),0))", "#N/A"},
      {u"=INDEX(C2:C13,MATCH(1,(E2:E13=\"east\")*(MONTH(D2:D13)=2),0))", "\"screw\""},
      {u"=SUM(IF(E2:E13=\"north\",B2:B13))", "11"},
      {u"=MAX(IF(C2:C13=\"nut\",B2:B13))", "12"},
      {u"=SUM(CHOOSE(MOD(ROW(A1:A10),2)+1,A1:A10,0))", "30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.Formula));
    EXPECT_EQ(ArrayFormulaValue(book, c.Formula), c.Expected);
  }
}

// A whole column (or row) where an array is due computes its used cells and one blank that stands
// for the rest: the values are those of every cell, size mismatches included.
TEST(TdxSpreadSheetArrayIdioms, WholeColumnsCountEveryCellAndComputeTheUsedOnes) {
  TArrayIdiomsBook book;
  const TFunctionCase cases[] = {
      {u"=SUMPRODUCT((A:A>3)*1)", "7"},
      {u"=SUMPRODUCT((A:A=0)*1)", "1048566"},  // the blanks are zeros
      {u"=SUMPRODUCT((A:A+1)*1)", "1048631"},
      {u"=SUMPRODUCT((A:A>0)*(B:B))", "4.5"},
      {u"=SUMPRODUCT(--(A:A<>\"\"))", "10"},
      {u"=SUMPRODUCT(ISBLANK(A:A)*1)", "1048566"},
      {u"=SUMPRODUCT((1:1>0)*1)", "2"},  // A1 and the text of M1
      {u"=SUMPRODUCT(A:A,B:B)", "41.75"},
      {u"=SUMPRODUCT((A:A>0)*B1:B10)", "#N/A"},  // past B10
      {u"=SUMPRODUCT(A:A,B1:B10)", "#VALUE!"},
      {u"=SUMPRODUCT((A:A>0)*(1:1>0))", "#NUM!"},  // a sheet's cells are too many
      {u"=SUMPRODUCT(COUNTIF(A:A,A:A))", "10"},    // the blanks count no zero
      {u"=SUMPRODUCT(COUNTIF(A1:A10,A:A))", "10"},
      {u"=SUMPRODUCT(1/COUNTIF(A:A,A:A))", "#DIV/0!"},
      {u"=SUMPRODUCT(IF(A:A>3,1,0))", "7"},
      {u"=SUMPRODUCT(IF(A:A=0,1,0))", "1048566"},
      {u"=SUMPRODUCT(IFERROR(1/A:A,5))", "5242832.92896825"},
      {u"=SUMPRODUCT(CHOOSE((A:A>5)+1,1,2))", "1048581"},
  };
  CheckFunctionTable(book, cases);
  // What the product keeps: the sheet's used rows, the first blank after them standing for the others.
  book.Set(u"Z1", u"=SUMPRODUCT((A:A>0)*(B:B))");
  TdxSpreadSheetFormula* formula = book.Cell(u"Z1")->AsFormula();
  ASSERT_NE(formula, nullptr);
  TdxSpreadSheetFormulaToken* product = formula->Tokens()->FirstChild()->FirstChild();
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = dxSpreadSheetEvaluateTokens(formula, product);
  ASSERT_TRUE(result->Validate());
  auto* array = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(result->LastItem());
  ASSERT_NE(array, nullptr);
  TdxSpreadSheetFormulaErrorCode error = TdxSpreadSheetFormulaErrorCode::ecNone;
  EXPECT_EQ(array->GetDimension(error).RowCount, 1048576);
  EXPECT_EQ(array->RepeatedRows(), 1048576 - (book.Sheet->Dimensions().Bottom + 2));
}

// The same under the Russian interface, typed as a Russian user types them.
TEST(TdxSpreadSheetArrayIdioms, RussianNamesAndSeparatorsGiveTheSameValues) {
  TArrayIdiomsBook book;
  book.Set(u"P2", u"0");
  book.Set(u"Q2", u"-7");
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  book.Book.FormatSettings().SetLocaleID(1049);
  const TFunctionCase cases[] = {
      {u"=ВПР(P1;P1:Q3;2;ЛОЖЬ)", "#N/A"},
      {u"=ПОИСКПОЗ(P1;P1:P3;0)", "#N/A"},
      {u"=ГПР(P1;P1:Q1;1;ЛОЖЬ)", "#N/A"},
      {u"=ПРОСМОТР(P1;P2:P3;Q2:Q3)", "#N/A"},
      {u"=ВПР(P2;P1:Q3;2;ЛОЖЬ)", "-7"},
      {u"=СУММПРОИЗВ(ЕСЛИ(A1:A10>3;1;0))", "7"},
      {u"=СУММПРОИЗВ(ОСТАТ(СТРОКА(A2:A13);2);B2:B13)", "0.75"},
      {u"=СУММПРОИЗВ(1/СЧЁТЕСЛИ(C2:C13;C2:C13))", "7"},
      {u"=СУММПРОИЗВ(--(МЕСЯЦ(D2:D13)=3);B2:B13)", "-13.5"},
      {u"=СУММПРОИЗВ(ВЫБОР(ОСТАТ(СТРОКА(A1:A10);2)+1;A1:A10;0))", "30"},
      {u"=СУММПРОИЗВ((A:A>0)*(B:B))", "4.5"},
  };
  CheckFunctionTable(book, cases);
  EXPECT_EQ(ArrayFormulaValue(book, u"=СУММ(ОСТАТ(СТРОКА(A2:A13);2)*B2:B13)"), "0.75");
}
