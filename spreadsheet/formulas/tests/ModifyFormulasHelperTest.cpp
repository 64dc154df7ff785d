/*
 * Checks the helper that writes automatic sums into a sheet and edits formula text while it is
 * being typed. The sum tests fill a book, add a selection and then apply the function, in that
 * order, since the helper works on what is selected. The remaining tests need no book and call the
 * text routines directly with a formula, a caret or single characters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "spreadsheet/formulas/ModifyFormulasHelper.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"

namespace {

struct TAutoSumCase {
  const char* Name;
  std::vector<std::pair<const char16_t*, const char16_t*>> Cells;  // reference, typed text
  // Left, top, right, bottom, counted from 0 and inclusive: {1, 1, 1, 4} is B2:B5.
  TRect Selection;
  std::vector<std::pair<const char16_t*, const char16_t*>> Expected;  // reference, formula text
  std::vector<const char16_t*> Untouched;                             // cells left without a formula
};

TEST(ModifyFormulasHelper, AutomaticSumsGoUnderOrBesideTheNumbers) {
  // The sum goes into the last selected cell if that is empty or already holds a sum, and
  // otherwise one cell further, outside the selection: with B2:B5 selected and B5 filled it lands
  // in B6. A selection of a single row is summed to the right instead.
  const std::vector<TAutoSumCase> cases = {
      {"column into the empty last row",
       {{u"B2", u"1"}, {u"B3", u"2"}, {u"B4", u"3"}},
       {1, 1, 1, 4},
       {{u"B5", u"=SUM(B2:B4)"}},
       {}},
      {"a filled last row pushes the sum down",
       {{u"B2", u"1"}, {u"B3", u"2"}, {u"B4", u"3"}, {u"B5", u"4"}},
       {1, 1, 1, 4},
       {{u"B6", u"=SUM(B2:B5)"}},
       {}},
      {"an old sum is overwritten, whatever its case",
       {{u"B2", u"1"}, {u"B3", u"2"}, {u"B4", u"=sum(B2)"}},
       {1, 1, 1, 3},
       {{u"B4", u"=SUM(B2:B3)"}},
       {}},
      {"a text header is left out; a column without numbers gets nothing",
       {{u"A1", u"head"}, {u"A2", u"1"}, {u"A3", u"2"}, {u"B1", u"x"}, {u"B2", u"y"}},
       {0, 0, 1, 3},
       {{u"A4", u"=SUM(A2:A3)"}},
       {u"B4"}},
      {"a row sum into the empty last column",
       {{u"A1", u"1"}, {u"B1", u"2"}, {u"C1", u"3"}, {u"E9", u"0"}},
       {0, 0, 3, 0},
       {{u"D1", u"=SUM(A1:C1)"}},
       {}},
      {"formulas count whatever their result",
       {{u"C1", u"=\"t\""}, {u"C2", u"4"}},
       {2, 0, 2, 2},
       {{u"C3", u"=SUM(C1:C2)"}},
       {}},
  };
  for (const TAutoSumCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new book for each case keeps cells and selections of earlier cases out.
    TFormulaTestBook book;
    for (const auto& [reference, text] : c.Cells) book.Set(reference, text);
    book.Sheet->Selection().Add(c.Selection);
    EXPECT_TRUE(TdxModifyFormulasHelper::ApplyToSelection(u"SUM", *book.Sheet));
    for (const auto& [reference, formula] : c.Expected) EXPECT_EQ(book.Text(reference), formula);
    for (const char16_t* reference : c.Untouched) EXPECT_EQ(book.Text(reference), u"<no formula>");
  }
}

TEST(ModifyFormulasHelper, NoNumbersWritesNothing) {
  TFormulaTestBook book;
  book.Set(u"A1", u"text");
  book.Set(u"A2", u"1/1/2020");  // dates are no numbers here
  book.Sheet->Selection().Add(TRect{0, 0, 0, 2});
  // False reports that nothing was written; A3, the empty last cell of the selection, would have
  // been the place for a sum.
  EXPECT_FALSE(TdxModifyFormulasHelper::ApplyToSelection(u"SUM", *book.Sheet));
  EXPECT_EQ(book.Text(u"A3"), u"<no formula>");
}

TEST(ModifyFormulasHelper, InsertTypesTheCallAtTheCaret) {
  struct TCase {
    String Text;
    int32_t Caret;
    String Result;
    // The caret ends between the brackets, ready for the arguments: 8 in =A1+SUM(), which has 9
    // characters.
    int32_t ResultCaret;
  } const cases[] = {
      {u"=A1", 3, u"=A1+SUM()", 8}, {u"=A1*", 4, u"=A1*SUM()", 8}, {u"abc", 0, u"=SUM()", 5},
      {u"", 0, u"=SUM()", 5},       {u"=(", 2, u"=(SUM()", 6},     {u"=A1", 99, u"=A1+SUM()", 8},
  };
  for (const TCase& c : cases) {
    // Insert changes both text and caret in place, so it works on copies of the constant case. It
    // adds a plus after an operand but not after an operator or an opening bracket, replaces text
    // that is no formula, and treats a caret of 99 as the end of the text.
    String text = c.Text;
    int32_t caret = c.Caret;
    TdxModifyFormulasHelper::Insert(u"SUM", text, caret);
    EXPECT_EQ(text, c.Result);
    EXPECT_EQ(caret, c.ResultCaret);
  }
}

TEST(ModifyFormulasHelper, BracketsInsideConstantsDoNotCount) {
  // Opening minus closing brackets, so a surplus of closing ones is negative. Quoted texts and
  // quoted sheet names are skipped, and a doubled quote does not end the text: in the fourth case
  // only the bracket of LEN counts.
  const std::pair<const char16_t*, int32_t> cases[] = {
      {u"=SUM(A1", 1},        {u"=SUM(A1)", 0}, {u"=LEN(\"(\")", 0}, {u"=LEN(\"a\"\"(\"", 1},
      {u"='S (1)'!A1+(2", 1}, {u"=((1)", 1},    {u"=1)", -1},        {u"", 0},
  };
  for (const auto& [text, balance] : cases)
    EXPECT_EQ(TdxModifyFormulasHelper::GetBracketsBalance(text), balance);
}

TEST(ModifyFormulasHelper, DelimitersEndOperands) {
  for (const Char c : StringView(u"({+-*/^&<=> ,:%\n\r")) EXPECT_TRUE(IsFormulaDelimiterChar(c)) << int(c);
  // Closing brackets are not delimiters, although the opening ones are.
  for (const Char c : StringView(u"A1)}.\"$!")) EXPECT_FALSE(IsFormulaDelimiterChar(c)) << int(c);
}

}  // namespace
