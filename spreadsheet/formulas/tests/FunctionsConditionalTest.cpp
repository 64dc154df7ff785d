#include <gtest/gtest.h>

#include "platform/testing/TextTableChecks.h"
#include "spreadsheet/formulas/tests/FunctionTestTable.h"

// A1:A8 ABC, abd, xab, 12, 5, *, (empty), abcd; B1:B8 1..8; C1:C3 10, text, 30; F1 TRUE, G1 FALSE;
// H1:H4 the text 1-2, the date it reads as, the texts 1-3 and x.
class TCriteriaBook : public TFormulaTestBook {
 public:
  TCriteriaBook() {
    const char16_t* const texts[] = {u"ABC", u"abd", u"xab", u"12", u"5", u"*", u"", u"abcd"};
    for (int i = 0; i < 8; ++i) {
      if (texts[i][0] != 0) Set(u"A" + platform::IntToStr(i + 1), texts[i]);
      Set(u"B" + platform::IntToStr(i + 1), platform::IntToStr(i + 1));
    }
    Set(u"C1", u"10");
    Set(u"C2", u"text");
    Set(u"C3", u"30");
    Set(u"D1", u"'5");      // the text 5
    Set(u"D2", u"=\"5\"");  // a formula whose result is the text 5
    Set(u"D3", u"5");
    Set(u"E1", u"=1/0");
    Set(u"E2", u"4");
    Set(u"E3", u"6");
    Set(u"F1", u"TRUE");
    Set(u"G1", u"FALSE");
    Set(u"H1", u"'1-2");  // the text 1-2
    Set(u"H2", u"1-2");   // a date
    Set(u"H3", u"'1-3");
    Set(u"H4", u"'x");
  }
};

TEST(TdxConditionalFunctions, CountIfCriteria) {
  TCriteriaBook book;
  const TFunctionCase cases[] = {
      {u"=COUNTIF(A1:A8,\">=10\")", "1"},
      {u"=COUNTIF(A1:A8,\"ab*\")", "3"},  // ABC, abd, abcd; not xab
      {u"=COUNTIF(A1:A8,\"a?c\")", "1"},  // the mask covers the whole text: not abcd
      {u"=COUNTIF(A1:A8,\"a?\")", "0"},
      {u"=COUNTIF(A1:A8,\"~*\")", "1"},
      {u"=COUNTIF(A1:A8,\"*\")", "5"},    // every text cell, no number, no blank
      {u"=COUNTIF(A1:A8,\"abc\")", "1"},  // whole text, letter case ignored
      {u"=COUNTIF(A1:A8,\"=\")", "1"},    // the empty cell
      {u"=COUNTIF(A1:A8,\"<>\")", "7"},
      {u"=COUNTIF(A1:A8,A7)", "0"},  // an empty criterion cell counts zeros
      {u"=COUNTIF(A1:A8,\"<>5\")", "7"},
      {u"=COUNTIF(D1:D3,\"5\")", "2"},  // the number and the formula's text result
      {u"=COUNTIF(D1:D3,5)", "2"},
      {u"=COUNTIF(E1:E3,\">0\")", "2"},  // an error cell matches no number, as text does not
      {u"=COUNTIF(E1:E3,\"<>4\")", "2"},
      {u"=COUNTIF(E1:E3,\"#DIV/0!\")", "1"},  // but it matches its own error
      {u"=COUNTIF(B1:B8,\">\"&4)", "4"},
      {u"=COUNTIF(B1:B8,\"<3\")", "2"},
      {u"=COUNTIF(Z1:Z10,\"\")", "10"},  // blank cells beyond the used part
      {u"=COUNTIF(5,5)", "#N/A"},
      {u"=COUNTIF(B1:B8)", "#VALUE!"},
      {u"=COUNTIFS(A1:A8,\"ab*\",B1:B8,\">1\")", "2"},
      // A logical criterion matches logical cells, given as a value or as its text.
      {u"=COUNTIF(F1:G1,TRUE())", "1"},
      {u"=COUNTIF(F1:G1,FALSE)", "1"},
      {u"=COUNTIF(F1:G1,\"TRUE\")", "1"},
      {u"=COUNTIF(F1:G1,\"=false\")", "1"},
      {u"=COUNTIF(F1:G1,\"<>TRUE\")", "1"},
      // A criterion that reads as a date matches the date and the text typed for it.
      {u"=COUNTIF(H1:H4,\"1-2\")", "2"},
      {u"=COUNTIF(H1:H4,\"<>1-2\")", "2"},
      {u"=COUNTIFS(B1:B4,\">0\",H1:H4,\"1-2\")", "2"},
      {u"=SUMIF(H1:H4,\"1-2\",B1:B4)", "3"},
      {u"=COUNTIF(H1:H4,\"2-1\")", "0"},
      {u"=COUNTIFS(A1:A8,\"ab*\",B1:B3)", "#N/A"},
      {u"=COUNTIFS(A1:A8,\"ab*\",B1:B3,\">1\")", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}

// With the user's texts in Russian a logical criterion still matches logical cells, and the
// criterion text takes the words the user reads.
TEST(TdxConditionalFunctions, LogicalCriteriaUnderRussianTexts) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TCriteriaBook book;
  book.Cell(u"F1")->SetAsBoolean(true);  // typed in Russian, TRUE would be text
  book.Cell(u"G1")->SetAsBoolean(false);
  const TFunctionCase cases[] = {
      {u"=COUNTIF(F1:G1,TRUE())", "1"},
      {u"=COUNTIF(F1:G1,FALSE())", "1"},
      {u"=COUNTIFS(F1:G1,TRUE,F1:G1,\"<>\")", "1"},
      {u"=SUMIF(F1:G1,TRUE,B1:C1)", "1"},
      {u"=COUNTIF(F1:G1,\"да\")", "1"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxConditionalFunctions, SumsAndAverages) {
  TCriteriaBook book;
  const TFunctionCase cases[] = {
      {u"=SUMIF(B1:B8,\">4\")", "26"},
      {u"=SUMIF(A1:A8,\"ab*\",B1:B8)", "11"},
      {u"=SUMIF(B1:B3,\">0\",C1)", "40"},  // the sum range follows the criteria range's shape
      {u"=SUMIF(E1:E3,\">0\")", "10"},     // the error cell is tested by its value
      {u"=SUMIF(B1:B8,\">100\")", "0"},
      {u"=AVERAGEIF(B1:B8,\">4\")", "6.5"},
      {u"=AVERAGEIF(B1:B8,\">100\")", "#DIV/0!"},
      {u"=AVERAGEIF(B1:B3,\">0\",C1:C3)", "20"},
      {u"=SUMIFS(B1:B8,A1:A8,\"ab*\",B1:B8,\"<8\")", "3"},
      {u"=SUMIFS(C1:C3,B1:B3,\">0\",A1:A2,\"*\")", "#VALUE!"},
      {u"=SUMIFS(C1:C3,B1:B3,\">0\",A1:A3)", "#N/A"},
      {u"=SUMIFS(C1:C3,B1:B3)", "#N/A"},
      {u"=AVERAGEIFS(B1:B8,A1:A8,\"ab*\")", "3.66666666666667"},
      {u"=AVERAGEIFS(B1:B8,A1:A8,\"zz\")", "#DIV/0!"},
      {u"=SUMIF(B1:B8,1/0)", "#DIV/0!"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxConditionalFunctions, ArrayCriteriaGiveArraysOfResults) {
  TCriteriaBook book;
  book.Sheet->AddArrayFormula(u"=COUNTIF(B1:B8,{\">4\",\"<3\"})", TRect{5, 0, 6, 0});  // F1:G1
  EXPECT_EQ(ShowFormulaValue(book, u"F1"), "4");
  EXPECT_EQ(ShowFormulaValue(book, u"G1"), "2");
  book.Sheet->AddArrayFormula(u"=SUMIF(B1:B8,{\">4\";\"<3\"})", TRect{7, 0, 7, 1});  // H1:H2
  EXPECT_EQ(ShowFormulaValue(book, u"H1"), "26");
  EXPECT_EQ(ShowFormulaValue(book, u"H2"), "3");
  book.Sheet->AddArrayFormula(u"=SUM(COUNTIF(A1:A8,{\"abc\",\"abd\"}))", TRect{8, 0, 8, 0});  // I1
  EXPECT_EQ(ShowFormulaValue(book, u"I1"), "2");
}
