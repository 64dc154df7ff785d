#include <gtest/gtest.h>

#include <random>

#include "spreadsheet/formulas/FormulaParser.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"

// Random texts made of the characters of formulas: the parser never fails for them (no crash,
// no exception but the length limit), and whatever it accepts writes back to a text that parses
// to the same text again.
TEST(TdxSpreadSheetFormulaParser, RandomTextsParseSafelyAndReadBackStably) {
  TFormulaTestBook book;
  book.Book.AddSheet(u"S 2");
  // Names made of the alphabet's letters: an area, a constant, a name that uses itself.
  book.Book.DefinedNames().Add(u"AB", u"=Sheet1!$A$1:$B$2");
  book.Book.DefinedNames().Add(u"x", u"=1");
  book.Book.DefinedNames().Add(u"Ex", u"=Ex+x", book.Book.GetSheet(1));
  const String alphabet = u"AB1$:;,.()+-*/^&%<>= \"'!#{}[]SUMxRC0E";
  std::mt19937 random(42);
  for (int32_t i = 0; i < 5000; ++i) {
    String text = u"=";
    const int32_t length = static_cast<int32_t>(random() % 24) + 1;
    for (int32_t j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
    SCOPED_TRACE(Utf8(text));
    TdxSpreadSheetBoundFormulaParser parser(&book.Book);
    TdxSpreadSheetFormula formula(nullptr);
    formula.SetPendingCell(book.Sheet->CreateCell(4, 3));
    ASSERT_NO_THROW(parser.ParseFormula(text, formula));
    if (formula.ErrorIndex() != 0) {
      EXPECT_EQ(formula.AsText(), text);
      continue;
    }
    // Evaluating it is safe too.
    ASSERT_NO_THROW(formula.Value());
    // One rewrite may normalise (an area's corners put in order, an empty unary plus); from
    // then on the text is stable.
    auto reparse = [&](const String& AText) {
      TdxSpreadSheetFormula again(nullptr);
      again.SetPendingCell(book.Sheet->CreateCell(4, 3));
      TdxSpreadSheetBoundFormulaParser parser2(&book.Book);
      EXPECT_TRUE(parser2.ParseFormula(AText, again));
      EXPECT_EQ(again.ErrorIndex(), 0) << Utf8(AText);
      return again.AsText();
    };
    const String once = reparse(formula.AsText());
    EXPECT_EQ(Utf8(reparse(once)), Utf8(once));
  }
}
