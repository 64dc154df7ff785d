/*
 * Checks how keywords turn field results into words, letters, other digits or changed case, on
 * three levels: text through the formatter, the number converters called directly, and a
 * document's piece table rewritten in place. The fixture replaces the default format settings for
 * the length of a test, so that numbers in text read the same whatever locale the machine has.
 * Converters capitalise the first word of a spelled number, while the formatter returns number
 * words in lower case.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/testing/TestSupport.h"
#include "richedit/fields/GeneralFieldFormatter.h"
#include "richedit/fields/NumberConverters.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class GeneralFieldFormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before SetDefault runs; taken afterwards, the copy would be the test settings and
    // TearDown would leave them in force for later tests.
    FSaved = platform::FormatSettings::Default();
    platform::FormatSettings settings = platform::FormatSettings::Invariant();
    settings.LocaleId = 1033;
    platform::FormatSettings::SetDefault(settings);
  }
  void TearDown() override { platform::FormatSettings::SetDefault(FSaved); }

  // The field path: the value is the field's text.
  static String Apply(const String& AText, const String& AKeyword) {
    // Value and text are the same string, so a number keyword has to work the number out of the
    // text: "2+3" is calculated to 5 and gives "v", while "abc" comes back unchanged.
    return TdxGeneralFieldFormatter().Format(platform::Variant(AText), AText, AKeyword);
  }

 private:
  platform::FormatSettings FSaved;
};

}  // namespace

// Keywords match in any case, but for roman and alphabetic the first letter's case sets the
// output's: "aLPHABETIC" gives "bb". Number words stay lowercase even for "CARDTEXT". Alphabetic
// repeats a letter after each round of 26, so 28 is the second letter, twice.
TEST_F(GeneralFieldFormatterTest, NumberKeywords) {
  // Halves go to the even neighbour: arabic turns 3.5 into 4 but 2.5 into 2, and roman reads 2.5
  // as ii.
  const struct {
    const Char* Text;
    const Char* Keyword;
    // A number outside a keyword's set can come back as digits, as 21 does for circlenum. For
    // zodiac3 two cycles of 10 and 12 run side by side: 13 takes sign 3 of the first and sign 1 of
    // the second.
    const Char* Expected;
  } cases[] = {
      {u"1999", u"roman", u"mcmxcix"},
      {u"2.5", u"roman", u"ii"},
      {u"4000", u"roman", u"mmmm"},
      {u"4000", u"ROMAN", u"MMMM"},
      {u"40000", u"Roman", u"40000"},
      {u"0", u"roman", u""},
      {u"-3", u"roman", u""},
      {u"abc", u"roman", u"abc"},
      {u"1e300", u"roman", u"1e300"},
      {u"2+3", u"roman", u"v"},
      {u"28", u"Alphabetic", u"BB"},
      {u"28", u"aLPHABETIC", u"bb"},
      {u"0", u"alphabetic", u""},
      {u"3.5", u"arabic", u"4"},
      {u"2.5", u"arabic", u"2"},
      {u"5", u"arabicdash", u"- 5 -"},
      {u"-1", u"hex", u"FFFFFFFF"},
      {u"255", u"HEX", u"FF"},
      {u"112", u"ordinal", u"112th"},
      {u"21", u"ordinal", u"21st"},
      {u"123.45", u"dollartext", u"one hundred twenty-three and 45/100"},
      {u"0.999", u"DollarText", u"zero and 00/100"},
      {u"0", u"cardtext", u"zero"},
      {u"21000", u"CARDTEXT", u"twenty-one thousand"},
      {u"21", u"ordtext", u"twenty-first"},
      {u"20", u"circlenum", u"\u2473"},
      {u"21", u"circlenum", u"21"},
      {u"11", u"gb3", u"11"},
      {u"10", u"gb3", u"\u2469"},
      {u"0", u"zodiac3", u"0"},
      {u"0.3", u"zodiac3", u"0"},
      {u"13", u"zodiac3", u"\u4E19\u5B50"},
      {u"2024", u"dbnum1", u"\u4E8C\u3007\u4E8C\u56DB"},
      {u"-1.5", u"dbchar", u"\uFF0D\uFF11\uFF0E\uFF15"},
      {u"2.5", u"sbchar", u"2.5"},
      {u"3", u"sbchar", u"3"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(platform::ToUtf8(String(item.Text) + u" " + item.Keyword));
    EXPECT_EQ(platform::ToUtf8(Apply(item.Text, item.Keyword)), platform::ToUtf8(item.Expected));
  }
}

// Range limits that raise an error instead of returning the text. Alphabetic ends at 780, which is
// 26 letters times 30 repeats, so 781 fails. The calculated 10^300 raises here, although the
// literal 1e300 passes through roman unchanged.
TEST_F(GeneralFieldFormatterTest, RangeErrorsAndUnknownKeywords) {
  const Char* E1 = u"Error: number cannot be represented in the specified format.";
  const struct {
    const Char* Text;
    const Char* Keyword;
    const Char* Message;
  } cases[] = {
      {u"1000000", u"cardtext", E1}, {u"1000000", u"dollartext", E1},
      {u"781", u"alphabetic", E1},   {u"-1", u"circlenum", E1},
      {u"10^300", u"roman", E1},     {u"5", u"foo", u"Error! Unknown switch argument."},
  };
  for (const auto& item : cases) {
    EXPECT_THROW_MESSAGE(Apply(item.Text, item.Keyword), platform::ArgumentException, item.Message);
  }
  // dbnum1 converts character by character and has no digit for the minus sign, hence another
  // exception type than above; dbchar does accept a minus.
  EXPECT_THROW_MESSAGE(Apply(u"-5", u"dbnum1"), EdxRichEditException,
                       u"'-' is not a valid value for 'digit'");
}

TEST_F(GeneralFieldFormatterTest, TextKeywordsAndChaining) {
  // caps also lowers the rest of a word, so WORLD becomes World, and a hyphen starts a new word.
  // FirstCap leaves the other letters alone.
  EXPECT_EQ(Apply(u"hello WORLD-wide 2nd", u"caps"), u"Hello World-Wide 2nd");
  EXPECT_EQ(Apply(u"hello WORLD", u"FirstCap"), u"Hello WORLD");
  // Just the very first character is considered; here it is a space, so nothing changes.
  EXPECT_EQ(Apply(u" hello", u"firstcap"), u" hello");
  EXPECT_EQ(Apply(u"mixed Case", u"upper"), u"MIXED CASE");
  EXPECT_EQ(Apply(u"ПРИВЕТ", u"lower"), u"привет");
  EXPECT_EQ(Apply(u"", u"upper"), u"");
  // Chained keywords work on the text of the previous result: 3.7 is rounded to "4", and that
  // becomes "iv".
  EXPECT_EQ(Apply(Apply(u"3.7", u"arabic"), u"roman"), u"iv");
  EXPECT_TRUE(TdxGeneralFieldFormatter::IsGeneralDocumentModelStringFormatter(u"CAPS"));
  EXPECT_FALSE(TdxGeneralFieldFormatter::IsGeneralDocumentModelStringFormatter(u"roman"));
}

// An ordinal changes the last word only, so 110 ends in "tenth" and 999999 in "ninety-ninth".
TEST(TdxNumberConverters, WordsAndSuffixes) {
  const struct {
    int64_t Value;
    const Char* Cardinal;
    const Char* Ordinal;
  } cases[] = {
      {0, u"Zero", u"Zeroth"},
      {13, u"Thirteen", u"Thirteenth"},
      {40, u"Forty", u"Fortieth"},
      {110, u"One hundred ten", u"One hundred tenth"},
      {112, u"One hundred twelve", u"One hundred twelfth"},
      {1001, u"One thousand one", u"One thousand first"},
      {999999, u"Nine hundred ninety-nine thousand nine hundred ninety-nine",
       u"Nine hundred ninety-nine thousand nine hundred ninety-ninth"},
      {1000000, u"One million", u"One millionth"},
      {1000000000000000000, u"One quintillion", u"One quintillionth"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Value);
    EXPECT_EQ(TdxDescriptiveCardinalEnglishNumberConverter().ConvertNumber(item.Value), item.Cardinal);
    EXPECT_EQ(TdxDescriptiveOrdinalEnglishNumberConverter().ConvertNumber(item.Value), item.Ordinal);
  }
  // A negative number gives an empty string, not an exception.
  EXPECT_EQ(TdxDescriptiveCardinalEnglishNumberConverter().ConvertNumber(-1), u"");
  // The last two digits decide before the last one: 111 ends in 11 and takes "th", while 101 takes
  // "st". Zero and negative numbers take "th".
  const std::pair<int64_t, const Char*> suffixes[] = {
      {1, u"1st"},   {2, u"2nd"},     {3, u"3rd"},     {11, u"11th"},   {12, u"12th"}, {13, u"13th"},
      {22, u"22nd"}, {100, u"100th"}, {101, u"101st"}, {111, u"111th"}, {0, u"0th"},   {-1, u"-1th"}};
  for (const auto& [value, text] : suffixes)
    EXPECT_EQ(TdxOrdinalEnglishNumberConverter().ConvertNumber(value), text);
}

TEST(TdxNumberConverters, SingleCharactersAndDollarText) {
  // Starts out non-empty, so that the check below proves a failed TryConvert clears the result.
  String result = u"x";
  EXPECT_FALSE(TdxNumberToEnclosedCircleNumberConverter().TryConvert(0, result));
  EXPECT_EQ(result, u"");
  EXPECT_FALSE(TdxNumberToEnclosedCircleNumberConverter().TryConvert(21, result));
  EXPECT_TRUE(TdxNumberToZodiacIdeographsConverter().TryConvert(12, result));
  EXPECT_EQ(result, u"\u4EA5");
  // Cycles of 10 and 12 meet again after 60 numbers, so 60 is the last pair and 61 starts over
  // with the first.
  EXPECT_EQ(TdxNumberToTraditionalZodiacIdeographsConverter().Convert(60), u"\u7678\u4EA5");
  EXPECT_EQ(TdxNumberToTraditionalZodiacIdeographsConverter().Convert(61), u"\u7532\u5B50");
  // Cents below ten are written without a leading zero, but a whole amount gets "00/100".
  EXPECT_EQ(TdxNumberToEnglishDollarTextConverter().Convert(0.05), u"Zero and 5/100");
  EXPECT_EQ(TdxNumberToEnglishDollarTextConverter().Convert(1.5), u"One and 50/100");
  EXPECT_EQ(TdxNumberToEnglishDollarTextConverter().Convert(12), u"Twelve and 00/100");
}

// In a document caps raises first letters and keeps the rest, so wORLD becomes WORLD. A number
// keyword such as roman leaves the text as it is.
TEST(TdxGeneralFieldFormatterDocument, DocumentKeywordsChangeThePieceTableText) {
  const struct {
    const Char* Keyword;
    const char* Expected;
  } cases[] = {
      {u"caps", "Hello, Big WORLD\r"},  {u"FirstCap", "Hello, big wORLD\r"}, {u"upper", "HELLO, BIG WORLD\r"},
      {u"lower", "hello, big world\r"}, {u"roman", "hello, big wORLD\r"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(platform::ToUtf8(item.Keyword));
    // A new model for each keyword, because formatting rewrites the text in place.
    TdxDocumentModel model;
    TdxSimplePieceTable& main = *model.MainPieceTable();
    main.InsertText(0, u"hello, big wORLD");
    TdxGeneralFieldFormatter().FormatPieceTable(&main, item.Keyword);
    EXPECT_EQ(PlainText(main), item.Expected);
  }
}
