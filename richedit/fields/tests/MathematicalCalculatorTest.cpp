/*
 * Runs arithmetic text through one calculator object and compares the number or the exception text
 * with tables of expected outcomes. Every call passes a culture made from invariant settings with
 * just the decimal separator replaced, so results don't depend on the machine's locale. The last
 * test feeds very long input to bound stack use and number size.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/fields/MathematicalCalculator.h"

namespace {

TdxCultureInfo CalculatorCulture(Char ADecimalSeparator) {
  TdxCultureInfo culture;
  culture.FormatSettings = platform::FormatSettings::Invariant();
  culture.FormatSettings.DecimalSeparator = ADecimalSeparator;
  return culture;
}

}  // namespace

// Unary minus binds tighter than the power, so "-2^2" is (-2)^2 = 4, and powers group from the
// right: "2^3^2" is 2^9 = 512. Blank text counts as 0.
TEST(TdxMathematicalCalculator, EvaluatesByPrecedence) {
  const struct {
    const Char* Text;
    double Expected;
  } cases[] = {
      {u"2+3*4", 14}, {u"(2+3)*4", 20}, {u"10/4", 2.5}, {u"2*-3", -6},     {u"--5", 5},
      {u"-2^2", 4},   {u"2^3^2", 512},  {u"50%*2", 1},  {u"50%", 0.5},     {u"  ", 0},
      {u"", 0},       {u"2&", 2},       {u"8-2-1", 5},  {u"((((7))))", 7}, {u"1 + 2", 3},
  };
  TdxMathematicalCalculator calculator;
  for (const auto& item : cases) {
    SCOPED_TRACE(platform::ToUtf8(item.Text));
    EXPECT_DOUBLE_EQ(calculator.Calculate(item.Text, CalculatorCulture(u'.')), item.Expected);
  }
}

TEST(TdxMathematicalCalculator, RaisesItsErrors) {
  const struct {
    const Char* Text;
    const Char* Message;
  } cases[] = {
      {u"2 3", u"!Missing operator."},
      {u"(2+3", u"!Unexpected end of formula."},
      {u"2+3)", u"!Unexpected end of formula."},
      {u"2+", u"!Unexpected end of formula."},
      {u"1/0", u"!Zero divide."},
      {u"2$3", u"Syntax Error, $."},
      {u"50%%", u"Syntax Error, %."},
      {u"abc", u"Syntax Error, a."},
  };
  // The same calculator serves all cases, so a raised error must leave nothing behind that changes
  // the next call.
  TdxMathematicalCalculator calculator;
  for (const auto& item : cases) {
    EXPECT_THROW_MESSAGE(calculator.Calculate(item.Text, CalculatorCulture(u'.')),
                         platform::ArgumentException, item.Message);
  }
}

TEST(TdxMathematicalCalculator, ReadsTheCulturesDecimalSeparator) {
  TdxMathematicalCalculator calculator;
  EXPECT_DOUBLE_EQ(calculator.Calculate(u"1,5+1", CalculatorCulture(u',')), 2.5);
  // The message ends in two periods: the refused character, then the full stop.
  EXPECT_THROW_MESSAGE(calculator.Calculate(u"1.5", CalculatorCulture(u',')), platform::ArgumentException,
                       u"Syntax Error, ..");
}

TEST(TdxMathematicalCalculator, DeepNestingEndsWithoutRecursion) {
  TdxMathematicalCalculator calculator;
  // Deep enough that a parser calling itself for each parenthesis would risk exhausting the stack.
  const size_t depth = 200000;
  String open(depth, u'(');
  String balanced = open + u"1" + String(depth, u')');
  EXPECT_DOUBLE_EQ(calculator.Calculate(balanced, CalculatorCulture(u'.')), 1);
  EXPECT_THROW_MESSAGE(calculator.Calculate(open + u"1", CalculatorCulture(u'.')),
                       platform::ArgumentException, u"!Unexpected end of formula.");
  String chain;
  for (int32_t i = 0; i < 100000; ++i) chain += u"1+";
  EXPECT_DOUBLE_EQ(calculator.Calculate(chain + u"1", CalculatorCulture(u'.')), 100001);
  // A constant beyond the double range is refused by the number conversion, not turned into junk.
  EXPECT_THROW(calculator.Calculate(String(400, u'9'), CalculatorCulture(u'.')), platform::ConvertException);
}
