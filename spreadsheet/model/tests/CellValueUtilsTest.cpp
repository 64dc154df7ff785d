/*
 * Checks the free functions that turn typed text into cell values, compare formula values, convert
 * drawing units and format dates. The parsers report success through their result and hand the
 * value back through a reference, so a test asserts success before it reads the value. Separators,
 * date order and currency symbol come from a settings object built for each test.
 */
#include <gtest/gtest.h>

#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

using platform::Variant;
using DT = TdxSpreadSheetCellDataType;

namespace {
// Starts from the invariant settings and replaces just what the parsers are tested on, so results
// do not depend on the machine's locale. The currency symbol is the euro in every case.
TdxSpreadSheetFormatSettings MakeSettings(Char ADecimal, Char AThousand, Char ADateSeparator,
                                          const String& AShortDate) {
  TdxSpreadSheetFormatSettings settings;
  settings.Data = platform::FormatSettings::Invariant();
  settings.Data.DecimalSeparator = ADecimal;
  settings.Data.ThousandSeparator = AThousand;
  settings.Data.DateSeparator = ADateSeparator;
  settings.Data.ShortDateFormat = AShortDate;
  settings.CurrencyFormat = u"€";
  return settings;
}
}  // namespace

// The comma is the decimal sign because the settings passed in say so. The last argument, which
// receives the kind, may be left out, as the tests below do.
TEST(TryTextToCellValue, SheetDecimalSeparatorWinsOverTheSystemOne) {
  const auto settings = MakeSettings(u',', u' ', u'.', u"dd.MM.yyyy");
  Variant value;
  DT type;
  ASSERT_TRUE(TryTextToCellValue(u"12,5", value, settings, &type));
  EXPECT_EQ(type, DT::cdtFloat);
  EXPECT_DOUBLE_EQ(value.AsDouble(), 12.5);
}

TEST(TryTextToCellValue, TextsWithEqualsOrQuotesAreNeverValues) {
  const auto settings = MakeSettings(u'.', u',', u'/', u"MM/dd/yyyy");
  Variant value;
  for (const Char* text : {u"=1", u"1=1", u"\"5\"", u"5\""})
    EXPECT_FALSE(TryTextToCellValue(text, value, settings)) << platform::ToUtf8(text);
  // An empty text is accepted and gives a null value, so success here does not mean that there is
  // something to store.
  ASSERT_TRUE(TryTextToCellValue(u"", value, settings));
  EXPECT_TRUE(value.IsNull());
}

TEST(TryCurrencyTextToNumber, ParenthesesAndSeparatorsGiveANegativeAmount) {
  const auto settings = MakeSettings(u'.', u',', u'/', u"MM/dd/yyyy");
  double value = 0;
  // The symbol may stand before or after the number, with a space or inside parentheses, and
  // either parentheses or a minus sign negate the amount. Without a symbol the text is refused,
  // even when it is a valid number.
  const std::pair<const Char*, double> cases[] = {
      {u"(€1,234.50)", -1234.5}, {u"€ 12", 12}, {u"-€3", -3}, {u"7€", 7}};
  for (auto [text, expected] : cases) {
    ASSERT_TRUE(TryCurrencyTextToNumber(text, value, settings)) << platform::ToUtf8(text);
    EXPECT_DOUBLE_EQ(value, expected);
  }
  EXPECT_FALSE(TryCurrencyTextToNumber(u"1,234.50", value, settings)) << "no currency symbol";
  EXPECT_FALSE(TryCurrencyTextToNumber(u"€abc", value, settings));
}

TEST(TryTextToDateTime, RetriesWithSlashWhenTheSeparatorIsAPoint) {
  const auto settings = MakeSettings(u',', u' ', u'.', u"dd.MM.yyyy");
  double value = 0, expected = 0;
  ASSERT_TRUE(dxTryEncodeDate(2020, 2, 1, expected));
  // The slash is accepted although the settings use a point, and the order still follows the short
  // date format: 1 February, not 2 January.
  ASSERT_TRUE(TryTextToDateTime(u"1/2/2020", value, settings));
  EXPECT_EQ(value, expected) << "day first, as the short date format has it";
  ASSERT_TRUE(TryTextToDateTime(u"1.2.2020 12:30", value, settings));
  // 12:30 adds half a day and 30 of the day's 1440 minutes. A day the month does not have, such as
  // 31 February, is refused and not carried into March.
  EXPECT_DOUBLE_EQ(value, expected + 0.5 + 30.0 / 1440);
  EXPECT_FALSE(TryTextToDateTime(u"31.2.2020", value, settings));
  EXPECT_FALSE(TryTextToDateTime(u"hello", value, settings));
}

// The same date has a different serial in each system: 1 January 1904 is day 1462 when counting
// from 1900 and day 0 in the 1904 system.
TEST(TryTextToCellValue, DatesTakeTheSheetsDateSystem) {
  auto settings = MakeSettings(u'.', u',', u'/', u"MM/dd/yyyy");
  Variant value;
  ASSERT_TRUE(TryTextToCellValue(u"1/1/1904", value, settings));
  EXPECT_EQ(value.AsDate().Value, 1462);
  settings.DateTimeSystem = TdxSpreadSheetDateTimeSystem::dts1904;
  ASSERT_TRUE(TryTextToCellValue(u"1/1/1904", value, settings));
  EXPECT_EQ(value.AsDate().Value, 0);
}

// The result is the sign of the comparison: numbers come before texts, and texts before logical
// values. A blank equals an empty text but counts as 0 against a number, so it is greater than -1.
// The last argument turns case sensitivity on.
TEST(CompareFormulaValues, BlanksNumbersTextsAndLogicalValuesSortInThatOrder) {
  EXPECT_EQ(CompareFormulaValues(Variant(u""), Variant(), false), 0);
  EXPECT_EQ(CompareFormulaValues(Variant(), Variant(platform::VariantNull{}), false), 0);
  EXPECT_EQ(CompareFormulaValues(Variant(u"abc"), Variant(100.0), false), 1);
  EXPECT_EQ(CompareFormulaValues(Variant(u"abc"), Variant(true), false), -1);
  EXPECT_EQ(CompareFormulaValues(Variant(100.0), Variant(u"abc"), false), -1);
  EXPECT_EQ(CompareFormulaValues(Variant(u"abc"), Variant(u"ABC"), false), 0);
  EXPECT_NE(CompareFormulaValues(Variant(u"abc"), Variant(u"ABC"), true), 0);
  EXPECT_EQ(CompareFormulaValues(Variant(), Variant(-1.0), false), 1) << "a blank counts as 0";
  EXPECT_EQ(CompareFormulaValues(Variant(2.0), Variant(10.0), false), -1);
  // Texts collate, case ignored: "Ё" (U+0401) sorts with "Е", after "Д" (U+0414) and before "Ж".
  EXPECT_EQ(CompareFormulaValues(Variant(u"ёлка"), Variant(u"Дом"), false), 1);
  EXPECT_EQ(CompareFormulaValues(Variant(u"Ёлка"), Variant(u"ДОМ"), false), 1);
  EXPECT_EQ(CompareFormulaValues(Variant(u"Дом"), Variant(u"ёлка"), false), -1);
  EXPECT_EQ(CompareFormulaValues(Variant(u"Ёлка"), Variant(u"Жук"), false), -1);
  EXPECT_EQ(CompareFormulaValues(Variant(u"ДОМ"), Variant(u"дом"), false), 0);
  EXPECT_TRUE(SameTextIgnoreCase(u"Ёлка", u"ЁЛКА"));
  EXPECT_TRUE(SameTextIgnoreCase(u"title", u"TITLE"));
  // Sorting next to each other does not make two letters the same: "ё" and "е" differ here,
  // although case is ignored.
  EXPECT_FALSE(SameTextIgnoreCase(u"ёлка", u"елка"));
}

// An inch has 914400 EMU, so at 96 pixels per inch a pixel is 9525. A part of a pixel below one
// half is dropped (32575 gives 3), and 1.5 pixels, or 14287.5, come out as 14288.
TEST(EmuToPixels, ConvertsAtNinetySixPixelsPerInch) {
  EXPECT_EQ(EmuToPixels(9525), 1);
  EXPECT_EQ(PixelsToEmu(2), 19050);
  EXPECT_EQ(EmuToPixels(9525 * 3 + 4000), 3);
  EXPECT_EQ(PixelsToEmuF(1.5f), 14288);
  EXPECT_EQ(EmuRectToPixels(TRect{9525, 19050, 28575, 38100}), (TRect{1, 2, 3, 4}));
}

// A whole day is written without a time, while 0.75 of a day adds 18:00:00. With the last argument
// true, 0.25 gives just the time, without the date of day 0.
TEST(dxDateTimeToStr, DateAndTimeWithTheLocalePatterns) {
  platform::FormatSettings settings = platform::FormatSettings::Invariant();
  settings.ShortDateFormat = u"dd.MM.yyyy";
  settings.LongTimeFormat = u"HH:mm:ss";
  double date = 0;
  ASSERT_TRUE(dxTryEncodeDate(2021, 3, 4, date));
  EXPECT_EQ(dxDateTimeToStr(date, settings), u"04.03.2021");
  EXPECT_EQ(dxDateTimeToStr(date + 0.75, settings), u"04.03.2021 18:00:00");
  EXPECT_EQ(dxDateTimeToStr(0.25, settings, true), u"06:00:00");
}
