#include <gtest/gtest.h>

#include "spreadsheet/model/SpreadSheetExpression.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

TEST(TdxSpreadSheetExpression, EvaluatesOnTheSheetWithoutTouchingItsFormulas) {
  TSheetEditBook book;
  book.Set(u"A1", u"4");
  book.Set(u"A2", u"6");
  book.Set(u"B1", u"=A1*2");
  struct TCase {
    const char16_t* Text;
    bool Parses;
    const char* Value;
  } cases[] = {{u"=SUM(A1:A2)+1", true, "11"},
               {u"A1*B1", true, "32"},
               {u"=1/0", true, "#DIV/0!"},
               {u"=1+", false, ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    TdxSpreadSheetExpression expression(book.Sheet);
    EXPECT_EQ(expression.Calculate(c.Text), c.Parses);
    if (c.Parses) {
      EXPECT_EQ(platform::ToUtf8(expression.Value().ToString()), c.Value);
    }
  }
  EXPECT_EQ(book.Book.FormulaController().Count(), 1);  // only B1's formula
  EXPECT_EQ(book.Text(u"B1"), "=A1*2");
}
