/*
 * Checks the text functions of the formula engine by evaluating formula texts and comparing the
 * results with expected texts, in which a text result is written in quotes and a number is not.
 * Most tests pass a book and a table of cases to CheckFunctionTable; WildcardSearch is also called
 * directly, without a book. Results that depend on separators, function names or the currency
 * symbol need the locale or the format settings in place before the table is checked.
 */
#include <gtest/gtest.h>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/formulas/tests/FunctionTestTable.h"

TEST(TdxTextFunctions, PiecesOfTexts) {
  TFormulaTestBook book;
  // Two spaces in front, three inside and one at the end: TRIM must remove the outer ones and
  // reduce the inner run to one.
  book.Set(u"A1", u"  several   spaces here ");
  // Several cases sit right at a limit. REPT may return 32766 characters but not 32768. LEFT with
  // -0.5 is an error, so the sign is tested before the fraction is cut off; otherwise it would act
  // like a count of 0, which RIGHT accepts. CHAR does cut 65.9 to 65. Starting past the end is no
  // error for MID, which returns an empty text, or for REPLACE, which appends, but a start of 0 is
  // one for both.
  const TFunctionCase cases[] = {
      {u"=CHAR(65.9)", "\"A\""},
      {u"=CHAR(0)", "#VALUE!"},
      {u"=CHAR(256)", "#VALUE!"},
      {u"=CODE(\"Abc\")", "65"},
      {u"=CODE(\"\")", "#VALUE!"},
      {u"=CLEAN(\"a\"&CHAR(9)&\"b\")", "\"ab\""},
      {u"=CONCATENATE(\"a\",1,TRUE)", "\"a1TRUE\""},
      {u"=CONCATENATE(\"a\",1/0)", "#DIV/0!"},
      {u"=EXACT(\"abc\",\"ABC\")", "FALSE"},
      {u"=EXACT(\"abc\",\"abc\")", "TRUE"},
      {u"=LEFT(\"abc\")", "\"a\""},
      {u"=LEFT(\"abc\",-1)", "#VALUE!"},
      {u"=LEFT(\"abc\",-0.5)", "#VALUE!"},
      {u"=LEFT(\"abc\",5)", "\"abc\""},
      {u"=RIGHT(\"abc\",2)", "\"bc\""},
      {u"=RIGHT(\"abc\",0)", "\"\""},
      {u"=LEN(\"abc\")", "3"},
      {u"=LEN(12.5)", "4"},
      {u"=MID(\"abc\",5,1)", "\"\""},
      {u"=MID(\"abcdef\",2,3)", "\"bcd\""},
      {u"=MID(\"abc\",0,1)", "#VALUE!"},
      {u"=MID(\"abc\",2,10)", "\"bc\""},
      {u"=REPLACE(\"abcdef\",2,3,\"X\")", "\"aXef\""},
      {u"=REPLACE(\"abc\",10,1,\"X\")", "\"abcX\""},
      {u"=REPLACE(\"abc\",0,1,\"X\")", "#VALUE!"},
      {u"=LEN(REPT(\"ab\",16383))", "32766"},
      {u"=REPT(\"ab\",16384)", "#VALUE!"},
      {u"=REPT(\"ab\",-1)", "#VALUE!"},
      {u"=SUBSTITUTE(\"aaa\",\"aa\",\"b\",2)", "\"ab\""},
      {u"=SUBSTITUTE(\"aXaXa\",\"a\",\"b\",2)", "\"aXbXa\""},
      {u"=SUBSTITUTE(\"a\",\"a\",\"aa\",1)", "\"aa\""},
      {u"=SUBSTITUTE(\"aXaXa\",\"a\",\"b\")", "\"bXbXb\""},
      {u"=SUBSTITUTE(\"abc\",\"\",\"x\")", "\"abc\""},
      {u"=SUBSTITUTE(\"abc\",\"b\",\"x\",0)", "#VALUE!"},
      {u"=T(\"x\")", "\"x\""},
      {u"=T(5)", "\"\""},
      {u"=TRIM(A1)", "\"several spaces here\""},
      {u"=LOWER(\"ÀБC\")", "\"àбc\""},
      {u"=UPPER(\"straße ёж\")", "\"STRAßE ЁЖ\""},  // one character per character
      {u"=VALUE(\"12\")", "12"},
      {u"=VALUE(\"abc\")", "#VALUE!"},
      {u"=VALUE(5)", "5"},
      {u"=VALUE(TRUE)", "#VALUE!"},
      {u"=ASC(\"\uFF21\uFF42\u3000\")", "\"Ab \""},
  };
  // SUBSTITUTE counts overlapping occurrences when it is given a number: in aaa the second aa
  // starts at the second character, so the result is ab. Inserted text is not searched again, or
  // replacing a by aa would not end at aa. An empty search text leaves the text unchanged.
  CheckFunctionTable(book, cases);
}

// A letter is capitalised whenever the character before it is not a letter, and lowered otherwise.
// That is why an apostrophe, a hyphen and a digit all start a new word, as in O'Neil and 2Nd.
TEST(TdxTextFunctions, ProperCapitalisesEveryCasedScript) {
  TFormulaTestBook book;
  const TFunctionCase cases[] = {
      {u"=PROPER(\"hello wORLD\")", "\"Hello World\""},
      {u"=PROPER(\"jean-luc o'neil\")", "\"Jean-Luc O'Neil\""},
      {u"=PROPER(\"москва и санкт-петербург\")", "\"Москва И Санкт-Петербург\""},
      {u"=PROPER(\"2nd place\")", "\"2Nd Place\""},
      {u"=PROPER(\"élan ÉCOLE\")", "\"Élan École\""},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxTextFunctions, FindIsExactAndSearchTakesMasks) {
  TFormulaTestBook book;
  // Positions are counted from the start of the text, not from the start argument: FIND of b in
  // abcb from 3 gives 4. An empty search text is found at the start position itself. A tilde makes
  // the next mask character literal, so ~* finds the star in a*b at 2.
  const TFunctionCase cases[] = {
      {u"=FIND(\"\",\"abc\",2)", "2"},          {u"=FIND(\"B\",\"abc\")", "#VALUE!"},
      {u"=FIND(\"b\",\"abcb\",3)", "4"},        {u"=FIND(\"b\",\"abc\",0)", "#VALUE!"},
      {u"=FIND(\"b\",\"abc\",4)", "#VALUE!"},   {u"=SEARCH(\"B\",\"abc\")", "2"},
      {u"=SEARCH(\"a?c\",\"xabcx\")", "2"},     {u"=SEARCH(\"~*\",\"a*b\")", "2"},
      {u"=SEARCH(\"a*c\",\"abd\")", "#VALUE!"}, {u"=SEARCH(\"a*b\",\"axby\")", "1"},
      {u"=SEARCH(\"?\",\"abc\",3)", "3"},       {u"=SEARCH(\"x\",\"abc\")", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxTextFunctions, NumbersAsTexts) {
  TFormulaTestBook book;
  // A negative number of decimals rounds to the left of the point, so -2 turns -1234.567 into
  // -1,200. The half in 2.5 goes up to 3, which rounding to even would not do. TEXT accepts an
  // empty format and returns an empty text, but a number in place of the format is an error.
  const TFunctionCase cases[] = {
      {u"=FIXED(1234.567)", "\"1,234.57\""},
      {u"=FIXED(1234.567,1,TRUE)", "\"1234.6\""},
      {u"=FIXED(-1234.567,-2)", "\"-1,200\""},
      {u"=FIXED(2.5,0)", "\"3\""},
      {u"=TEXT(5,\"\")", "\"\""},
      {u"=TEXT(0.5,\"0%\")", "\"50%\""},
      {u"=TEXT(1234.5,\"#,##0.00\")", "\"1,234.50\""},
      {u"=TEXT(5,5)", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}

// A text used as a number reads as typing reads it in the workbook's locale: grouped digits, a
// percentage, a fraction with its whole part, a negative in parentheses.
TEST(TdxTextFunctions, TextsReadAsNumbersAsTypingReadsThem) {
  {
    // This book lives in a block of its own, so it is gone before the Russian locale is set below.
    TFormulaTestBook book;
    // The same text can be a number in one locale and an error in the other: 1 234,5 fails here
    // and reads as 1234.5 in the second table. Arithmetic and SUM convert texts by the same rules
    // as VALUE, for example 12.5% plus 1 is 1.125.
    const TFunctionCase cases[] = {
        {u"=VALUE(\"1,234.5\")", "1234.5"},
        {u"=VALUE(\"50%\")", "0.5"},
        {u"=VALUE(\"1 1/2\")", "1.5"},
        {u"=VALUE(\"(5)\")", "-5"},
        {u"=\"50%\"*1", "0.5"},
        {u"=\"1 1/2\"*1", "1.5"},
        {u"=\"1,234.5\"+0", "1234.5"},
        {u"=SUM(\"12.5%\",1)", "1.125"},
        {u"=VALUE(\"1 234,5\")", "#VALUE!"},
        {u"=VALUE(\"5 %%\")", "#VALUE!"},
        {u"=\"1/2/3/4\"*1", "#VALUE!"},
    };
    CheckFunctionTable(book, cases);
  }
  // The scope object needs a name, since an unnamed one would be destroyed at the end of this
  // statement. Declared before the book, it also outlives it. The formulas below use the Russian
  // function name ЗНАЧЕН.
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TFormulaTestBook book;
  // The book has format settings of its own, so they are set in addition to the scope and before
  // any formula is evaluated.
  book.Book.FormatSettings().SetLocaleID(1049);
  const TFunctionCase cases[] = {
      {u"=ЗНАЧЕН(\"1 234,5\")", "1234.5"}, {u"=ЗНАЧЕН(\"1\u00A0234,5\")", "1234.5"},
      {u"=ЗНАЧЕН(\"50%\")", "0.5"},        {u"=ЗНАЧЕН(\"1 1/2\")", "1.5"},
      {u"=ЗНАЧЕН(\"(5)\")", "-5"},         {u"=\"7,5%\"*1", "0.075"},
      {u"=\"1 234,5\"+0", "1234.5"},       {u"=\"2 1/4\"*2", "4.5"},
      {u"=ЗНАЧЕН(\"abc\")", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxTextFunctions, DollarPlacesTheCurrencySymbolByTheLocale) {
  TFormulaTestBook book;
  // Symbol and both patterns are set explicitly, so the expected texts do not rest on the defaults
  // of the settings.
  book.Book.FormatSettings().CurrencyFormat = u"$";
  book.Book.FormatSettings().Data.CurrencyFormat = 0;  // $1
  book.Book.FormatSettings().Data.NegCurrFormat = 0;   // ($1)
  // A1 is never filled. Passing an empty cell counts as 0 decimals and rounds 1.5 to $2, whereas
  // leaving the argument out means two decimals, as in $1,234.57.
  const TFunctionCase cases[] = {
      {u"=DOLLAR(1234.567)", "\"$1,234.57\""},
      {u"=DOLLAR(-1234.567,1)", "\"($1,234.6)\""},
      {u"=DOLLAR(1234.567,-2)", "\"$1,200\""},
      {u"=DOLLAR(1.5,A1)", "\"$2\""},  // an empty decimals argument is 0
      {u"=DOLLAR(\"x\")", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}

TEST(WildcardSearch, WholeTextUnlessSearching) {
  struct Case {
    const char16_t* Mask;
    const char16_t* Text;
    // When false the mask has to cover the whole text; when true it may match a part of it, so a*b
    // against AXBY gives 0 and 1 respectively.
    bool Search;
    // Position of the match counted from 1, or 0 for none: ?b in xab is found at 2.
    int32_t Expected;
  };
  // Case is ignored, in Cyrillic too. A lone star matches x but not an empty text. The mask a*c*e
  // needs its last letter at the very end of the text, so abcde matches and abcdef does not.
  const Case cases[] = {
      {u"a?", u"ab", false, 1},         {u"a?", u"abc", false, 0},       {u"a*", u"abc", false, 1},
      {u"a*", u"bac", false, 0},        {u"abc", u"ABC", false, 1},      {u"abc", u"abcd", false, 0},
      {u"*", u"x", false, 1},           {u"*", u"", false, 0},           {u"a*b", u"AXBY", false, 0},
      {u"a*b", u"AXBY", true, 1},       {u"~*", u"*", false, 1},         {u"~*", u"a", false, 0},
      {u"a~?", u"a?", false, 1},        {u"*c", u"abc", false, 1},       {u"*b*", u"abc", false, 1},
      {u"a*c*e", u"abcde", false, 1},   {u"a*c*e", u"abcdef", false, 0}, {u"?b", u"xab", true, 2},
      {u"мо?ква", u"МОСКВА", false, 1},
  };
  for (const Case& c : cases) {
    // Names the failing mask and text in the output. The first operand must be made a String,
    // because two character pointers cannot be added.
    SCOPED_TRACE(Utf8(String(c.Mask) + u" / " + c.Text));
    EXPECT_EQ(WildcardSearch(c.Mask, c.Text, 1, c.Search), c.Expected);
  }
  // A long run of stars stays quick.
  EXPECT_EQ(WildcardSearch(String(200, u'*') + u"b", String(5000, u'a'), 1, false), 0);
}

TEST(TdxTextFunctions, CharactersAndNumberTexts) {
  TFormulaTestBook book;
  // Codes above 65535 take two UTF-16 units, yet UNICODE reads them as one character: 128512
  // survives both directions. A lone surrogate such as 55296 is refused. NUMBERVALUE uses the
  // separators it is given, ignores spaces and divides by 100 for each percent sign, so 12%% is
  // 0.0012, a text that VALUE would not accept. An empty text counts as 0, but an empty group
  // separator is an error.
  const TFunctionCase cases[] = {
      {u"=UNICHAR(1046)", "\"\u0416\""},
      {u"=UNICHAR(128512)", "\"\U0001F600\""},
      {u"=UNICHAR(0)", "#VALUE!"},
      {u"=UNICHAR(55296)", "#VALUE!"},
      {u"=UNICODE(\"\u0416x\")", "1046"},
      {u"=UNICODE(\"\U0001F600\")", "128512"},
      {u"=UNICODE(\"\")", "#VALUE!"},
      {u"=NUMBERVALUE(\"1.234,5\",\",\",\".\")", "1234.5"},
      {u"=NUMBERVALUE(\" 2 500 \")", "2500"},
      {u"=NUMBERVALUE(\"12%%\")", "0.0012"},
      {u"=NUMBERVALUE(\"\")", "0"},
      {u"=NUMBERVALUE(\"1.2.3\")", "#VALUE!"},
      {u"=NUMBERVALUE(\"1,5\",\",\",\"\")", "#VALUE!"},
      {u"=DBCS(\"Ab 1\")", "\"\uFF21\uFF42\u3000\uFF11\""},
      {u"=LENB(\"abc\")", "3"},
      {u"=LEFTB(\"abc\",2)", "\"ab\""},
      {u"=MIDB(\"abcd\",2,2)", "\"bc\""},
      {u"=FINDB(\"c\",\"abc\")", "3"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxTextFunctions, BahtTextReadsTheAmountInThai) {
  TFormulaTestBook book;
  // The amounts cover the irregular readings of Thai numbers. A 2 in the tens has its own word, a
  // 1 in the tens is not spoken, and a final 1 changes its word after tens (21, 111) but not in
  // 2000001, where the tens are zero. Whole amounts end with a closing word, amounts with a
  // fraction name the satang instead, and 0.01 leaves out the baht part altogether.
  const TFunctionCase cases[] = {
      {u"=BAHTTEXT(1234)", "\"หนึ่งพันสองร้อยสามสิบสี่บาทถ้วน\""},
      {u"=BAHTTEXT(21.25)", "\"ยี่สิบเอ็ดบาทยี่สิบห้าสตางค์\""},
      {u"=BAHTTEXT(111)", "\"หนึ่งร้อยสิบเอ็ดบาทถ้วน\""},
      {u"=BAHTTEXT(0)", "\"ศูนย์บาทถ้วน\""},
      {u"=BAHTTEXT(0.01)", "\"หนึ่งสตางค์\""},
      {u"=BAHTTEXT(-1000000.5)", "\"ลบหนึ่งล้านบาทห้าสิบสตางค์\""},
      {u"=BAHTTEXT(2000001)", "\"สองล้านหนึ่งบาทถ้วน\""},
      {u"=BAHTTEXT(\"x\")", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}
