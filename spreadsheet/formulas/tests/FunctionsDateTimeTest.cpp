/*
 * Checks the date and time functions by their serial numbers: building and splitting dates, week
 * numbers, day counts, working days, the 1904 date system, the clock functions and the parsing of
 * date texts. Most tests hand a table of formulas and expected texts to CheckFunctionTable.
 * Results that depend on the current day are compared with other formulas or with bounds instead,
 * since no constant could stay right.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

// Serials used below: 44197 = 2021-01-01 (Friday), 44200 = 2021-01-04 (Monday), 44204 =
// 2021-01-08 (Friday), 44206 = 2021-01-10 (Sunday).
TEST(TdxDateTimeFunctions, DatesAndTheirParts) {
  // In the 1900 system serial 60 is 29 February 1900, a day that the calendar did not have.
  // DAY(60) therefore gives 29 and 1 March is 61, while DATE(1900,2,29) rolls on to 61 and does
  // not give 60.
  TFormulaTestBook book;
  // Months and days outside their range carry over: month 14 of 2020 is February 2021, so DATE
  // gives 44197+31 = 44228, and day -1 of January 2020 lies two days before 43831, the serial of 1
  // January. TIME drops whole days, so 25 hours leave 1/24 = 0.041666..., but a negative total is
  // #NUM!. The text 24:00 is accepted as 0, and 24:01 is refused.
  const TFunctionCase cases[] = {
      {u"=DATE(1900,1,1)", "1"},
      {u"=DATE(1900,2,28)", "59"},
      {u"=DATE(1900,3,1)", "61"},
      {u"=DATE(1900,2,29)", "61"},
      {u"=DATE(1900,1,0)", "0"},
      {u"=DATE(99,1,1)", "36161"},
      {u"=DATE(2020,14,1)", "44228"},
      {u"=DATE(2020,1,-1)", "43829"},
      {u"=DATE(1899,12,30)", "693961"},  // a year below 1900 is counted from 1900: 3799-12-30
      {u"=DATE(10000,1,1)", "#NUM!"},
      {u"=DAY(60)", "29"},
      {u"=DAY(31)", "31"},
      {u"=DAY(32)", "1"},
      {u"=MONTH(1)", "1"},
      {u"=MONTH(32)", "2"},
      {u"=MONTH(60)", "2"},
      {u"=YEAR(0)", "1900"},
      {u"=YEAR(44197)", "2021"},
      {u"=DAY(-1)", "#NUM!"},
      {u"=MONTH(\"x\")", "#VALUE!"},
      {u"=DATEVALUE(\"12\")", "#VALUE!"},
      {u"=DATEVALUE(\"1/1/1900\")", "1"},
      {u"=DATEVALUE(\"3/1/1900\")", "61"},
      {u"=TIMEVALUE(\"18:00\")", "0.75"},
      {u"=TIMEVALUE(\"4 PM\")", "0.666666666666667"},
      {u"=TIMEVALUE(\"4PM\")", "0.666666666666667"},
      {u"=TIMEVALUE(\"12:00 AM\")", "0"},
      {u"=TIMEVALUE(\"12:00am\")", "0"},
      {u"=TIMEVALUE(\"24:00\")", "0"},
      {u"=TIMEVALUE(\"24:01\")", "#VALUE!"},
      {u"=TIMEVALUE(\"13 PM\")", "#VALUE!"},
      {u"=TIMEVALUE(\"4\")", "#VALUE!"},
      {u"=DATEVALUE(\"12:00 AM\")", "#VALUE!"},
      // An empty cell is no date and no month count: #N/A, as for WORKDAY; a literal 0 is a serial.
      {u"=EOMONTH(Z1,1)", "#N/A"},
      {u"=EDATE(Z1,1)", "#N/A"},
      {u"=EDATE(45000,Z1)", "#N/A"},
      {u"=EOMONTH(45000,Z1)", "#N/A"},
      {u"=WORKDAY(Z1,1)", "#N/A"},
      {u"=EOMONTH(0,0)", "31"},
      {u"=EDATE(0,0)", "0"},
      {u"=EDATE(0.2,0)", "0"},
      {u"=TIME(25,0,0)", "0.0416666666666667"},
      {u"=TIME(0,-1,0)", "#NUM!"},
      {u"=TIME(0,0,30)", "0.000347222222222222"},
      {u"=HOUR(0.75)", "18"},
      {u"=MINUTE(TIME(1,30,0))", "30"},
      {u"=SECOND(TIME(1,2,3))", "3"},
      {u"=HOUR(-1)", "#NUM!"},
      {u"=DAYS(DATE(2021,3,1),DATE(2021,2,1))", "28"},
      {u"=EDATE(DATE(2021,1,31),1)", "44255"},
      {u"=EOMONTH(DATE(2021,1,15),-1)", "44196"},
      {u"=EDATE(A1,1)", "#N/A"},
      {u"=EDATE(44197,TRUE)", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}

// The second argument of WEEKDAY picks the day that counts as first: Monday 44200 is 2 by default,
// 1 with code 2, 0 with code 3, and 7 with code 12, where the week starts on Tuesday. ISO weeks
// belong to the year of their Thursday, so Friday 2021-01-01 still falls in week 53, while WEEKNUM
// by default puts it in week 1.
TEST(TdxDateTimeFunctions, WeeksAndDayCounts) {
  TFormulaTestBook book;
  // DATEDIF counts completed units: from 2020-01-31 to 2021-03-01 there are 13 full months. For
  // "md" it then counts from 31 February 2021, which rolls to 3 March, giving 1-3 = -2. YEARFRAC
  // with basis 1 divides by the real length of the year, 181/365 against 182/366 in leap year
  // 2020. WORKDAY rounds its day count down, not toward zero: 1.7 acts as 1, but -1.5 acts as -2
  // and goes from Monday 44200 past Friday 44197 to Thursday 44196.
  const TFunctionCase cases[] = {
      {u"=WEEKDAY(1)", "1"},
      {u"=WEEKDAY(44200)", "2"},
      {u"=WEEKDAY(44200,2)", "1"},
      {u"=WEEKDAY(44200,3)", "0"},
      {u"=WEEKDAY(44200,12)", "7"},
      {u"=WEEKDAY(44200,4)", "#NUM!"},
      {u"=WEEKDAY(1,4294967295)", "#NUM!"},  // beyond every integer code
      {u"=WEEKDAY(1,-4294967295)", "#NUM!"},
      {u"=WEEKNUM(1,4294967297)", "#NUM!"},
      {u"=WEEKNUM(44197)", "1"},
      {u"=WEEKNUM(44197,2)", "1"},
      {u"=WEEKNUM(44200)", "2"},
      {u"=WEEKNUM(44197,3)", "#NUM!"},
      {u"=WEEKNUM(44197,21)", "53"},
      {u"=ISOWEEKNUM(44197)", "53"},
      {u"=ISOWEEKNUM(44200)", "1"},
      {u"=DATEDIF(DATE(2020,1,31),DATE(2021,3,1),\"m\")", "13"},
      {u"=DATEDIF(DATE(2020,1,31),DATE(2021,3,1),\"y\")", "1"},
      {u"=DATEDIF(DATE(2020,1,31),DATE(2021,3,1),\"D\")", "395"},
      {u"=DATEDIF(DATE(2020,1,31),DATE(2021,3,1),\"ym\")", "1"},
      {u"=DATEDIF(DATE(2020,1,31),DATE(2021,3,1),\"md\")", "-2"},  // from the 31st of February
      {u"=DATEDIF(DATE(2020,1,31),DATE(2021,3,1),\"yd\")", "29"},
      {u"=DATEDIF(DATE(2020,2,29),DATE(2021,2,28),\"y\")", "0"},
      {u"=DATEDIF(DATE(2020,2,29),DATE(2021,2,28),\"yd\")", "365"},
      {u"=DATEDIF(DATE(2019,5,15),DATE(2024,5,15),\"Y\")", "5"},
      {u"=DATEDIF(DATE(2019,5,15),DATE(2024,5,14),\"md\")", "29"},
      {u"=DATEDIF(DATE(2019,12,20),DATE(2020,1,10),\"yd\")", "21"},
      {u"=DATEDIF(DATE(2019,12,20),DATE(2020,1,10),\"md\")", "21"},
      {u"=DATEDIF(DATE(2021,3,1),DATE(2020,1,31),\"d\")", "#NUM!"},
      {u"=DATEDIF(DATE(2020,1,1),DATE(2020,1,2),\"x\")", "#NUM!"},
      {u"=DAYS360(DATE(2021,1,31),DATE(2021,3,31))", "60"},
      {u"=DAYS360(DATE(2021,1,31),DATE(2021,3,31),TRUE)", "60"},
      {u"=DAYS360(DATE(2021,2,28),DATE(2021,3,31))", "30"},
      {u"=DAYS360(DATE(2021,1,30),DATE(2021,3,31),TRUE)", "60"},
      {u"=YEARFRAC(DATE(2021,1,1),DATE(2021,7,1),1)", "0.495890410958904"},
      {u"=YEARFRAC(DATE(2020,1,1),DATE(2020,7,1),1)", "0.497267759562842"},
      {u"=YEARFRAC(DATE(2021,7,1),DATE(2021,1,1),1)", "0.495890410958904"},
      {u"=YEARFRAC(DATE(2021,1,1),DATE(2021,7,1))", "0.5"},
      {u"=YEARFRAC(DATE(2021,1,1),DATE(2021,7,1),3)", "0.495890410958904"},
      {u"=YEARFRAC(DATE(2021,1,1),DATE(2021,7,1),5)", "#NUM!"},
      {u"=NETWORKDAYS(44200,44206)", "5"},
      {u"=NETWORKDAYS(44206,44200)", "-5"},
      {u"=NETWORKDAYS(44200,44213)", "10"},
      {u"=NETWORKDAYS(44200,44206,44205)", "5"},          // a Saturday holiday
      {u"=NETWORKDAYS(44200,44206,{44201,44201})", "4"},  // a holiday named twice
      {u"=NETWORKDAYS.INTL(44200,44206,\"1111111\")", "0"},
      {u"=NETWORKDAYS.INTL(44200,44206,8)", "#NUM!"},
      {u"=NETWORKDAYS.INTL(44200,44206,\"101\")", "#VALUE!"},
      {u"=NETWORKDAYS.INTL(44200,44206,11)", "6"},
      {u"=NETWORKDAYS.INTL(44200,44206,\"0000011\")", "5"},
      {u"=WORKDAY(44204,1)", "44207"},
      {u"=WORKDAY(44200,-1)", "44197"},
      {u"=WORKDAY(44200,0)", "44200"},
      {u"=WORKDAY(44204,1.7)", "44207"},
      {u"=WORKDAY(44200,-1.5)", "44196"},
      {u"=WORKDAY(44200,5)", "44207"},
      {u"=WORKDAY(44200,10)", "44214"},
      {u"=WORKDAY(44200,1,44201)", "44202"},
      {u"=WORKDAY(44200,1,{44201,44202})", "44203"},
      {u"=WORKDAY(44206,1)", "44207"},  // from a Sunday
      {u"=WORKDAY.INTL(44200,1,\"1111111\")", "#VALUE!"},
      {u"=WORKDAY.INTL(44204,1,7)", "44206"},  // Friday and Saturday off
      {u"=WORKDAY(44200,1,TRUE)", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxDateTimeFunctions, The1904DateSystem) {
  TFormulaTestBook book;
  // The date system belongs to the workbook settings and is switched before the table is run, so
  // that its formulas are evaluated under it.
  book.Book.FormatSettings().DateTimeSystem = TdxSpreadSheetDateTimeSystem::dts1904;
  // Day 0 is now 1904-01-01, which shifts serials by 1462: 2021-01-01 becomes 44197-1462 = 42735.
  // The day before the start would be negative, hence #NUM!.
  const TFunctionCase cases[] = {
      {u"=DATE(1903,12,31)", "#NUM!"}, {u"=DATE(1904,1,1)", "0"}, {u"=DATE(2021,1,1)", "42735"},
      {u"=YEAR(0)", "1904"},           {u"=DAY(0)", "1"},         {u"=MONTH(42735)", "1"},
      {u"=WEEKDAY(0)", "6"},  // 1904-01-01 was a Friday
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxDateTimeFunctions, NowAndTodayAgree) {
  TFormulaTestBook book;
  book.Set(u"A1", u"=NOW()");
  book.Set(u"A2", u"=TODAY()");
  const double now = book.Number(u"A1");
  const double today = book.Number(u"A2");
  EXPECT_GT(today, 44197);  // after 2021
  // TODAY must be a whole serial, without the time of day that NOW carries in its fraction.
  EXPECT_EQ(today, std::floor(today));
  // The margin of 0.0001 day, about 8.6 seconds, lets NOW run slightly past the end of the day
  // that TODAY gave.
  EXPECT_TRUE(now >= today && now < today + 1.0001) << now << " " << today;
}

// Date texts in the year-first order and with month names read whatever the short-date order of
// the settings; 45366 = 2024-03-15.
TEST(TdxDateTimeFunctions, DateTextsInCommonForms) {
  TFormulaTestBook book;
  // A text with month and year but no day means the first of the month, so "March 2024" is
  // 45366-14 = 45352. When a text holds both date and time, DATEVALUE keeps the day and TIMEVALUE
  // the fraction, 18/24 = 0.75. The whole text must be understood: a stray separator, a second
  // month name or trailing letters make it #VALUE!, as does a day that the month lacks.
  const TFunctionCase cases[] = {
      {u"=DATEVALUE(\"2024-03-15\")", "45366"},
      {u"=DATEVALUE(\"2024/3/15\")", "45366"},
      {u"=DATEVALUE(\"2024.03.15\")", "45366"},
      {u"=DATEVALUE(\"15-Mar-2024\")", "45366"},
      {u"=DATEVALUE(\"15-mar-24\")", "45366"},
      {u"=DATEVALUE(\"15 March 2024\")", "45366"},
      {u"=DATEVALUE(\"March 15, 2024\")", "45366"},
      {u"=DATEVALUE(\"Mar. 15 2024\")", "45366"},
      {u"=DATEVALUE(\"March 2024\")", "45352"},
      {u"=DATEVALUE(\"3/15/2024\")", "45366"},
      {u"=DATEVALUE(\"2024-03-15 18:00\")", "45366"},
      {u"=TIMEVALUE(\"2024-03-15 18:00\")", "0.75"},
      {u"=VALUE(\"2024-03-15\")", "45366"},
      {u"=\"2024-03-15\"+1", "45367"},
      {u"=YEAR(\"15-Mar-2024\")", "2024"},
      {u"=DAY(\"2024-03-15\")", "15"},
      {u"=DATEVALUE(\"1900-03-01\")", "61"},
      {u"=DATEVALUE(\"2024-02-30\")", "#VALUE!"},
      {u"=DATEVALUE(\"2024-13-01\")", "#VALUE!"},
      {u"=DATEVALUE(\"15-Mrz-2024\")", "#VALUE!"},
      {u"=DATEVALUE(\"15-Mar-2024-\")", "#VALUE!"},
      {u"=DATEVALUE(\"Mar Apr 2024\")", "#VALUE!"},
      {u"=DATEVALUE(\"2024-03-15 x\")", "#VALUE!"},
      {u"=DATEVALUE(\"20240-03-15\")", "#VALUE!"},
      {u"=DATEVALUE(\"2024-03\")", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
  // A text without a year takes the current one, so the expected serial is computed by a second
  // formula and not written as a constant.
  book.Set(u"A1", u"=DATEVALUE(\"15-Mar\")");
  book.Set(u"A2", u"=DATE(YEAR(TODAY()),3,15)");
  EXPECT_EQ(book.Number(u"A1"), book.Number(u"A2"));
}
