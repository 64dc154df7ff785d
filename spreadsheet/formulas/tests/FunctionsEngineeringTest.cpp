/*
 * Checks the engineering functions that turn numbers between bases, work on bits, compare against
 * a step, or evaluate error and Bessel functions. Both tests are single tables whose rows sit
 * close to the limits of each function, so that a range check that is off by one shows up as a
 * wrong error value or a wrong number.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

TEST(TdxEngineeringFunctions, NumberBaseConversions) {
  TFormulaTestBook book;
  // Ten digits are the most a number may have, and with all ten the top bit is the sign. Ten
  // binary ones are 1023-1024 = -1, so binary reaches from -512 to 511, and hexadecimal starts at
  // 8000000000, which is -2^39. A digit count given as second argument pads with zeros; it is
  // #NUM! when too small, as 3 for the four digits of 1010, or above ten.
  const TFunctionCase cases[] = {
      {u"=BIN2DEC(\"1011\")", "11"},
      {u"=BIN2DEC(1011)", "11"},
      {u"=BIN2DEC(\"1111111111\")", "-1"},
      {u"=BIN2DEC(\"\")", "0"},
      {u"=BIN2DEC(\"12\")", "#NUM!"},
      {u"=BIN2DEC(\"11111111111\")", "#NUM!"},
      {u"=BIN2DEC(TRUE)", "#VALUE!"},
      {u"=BIN2HEX(\"1111\")", "\"F\""},
      {u"=BIN2HEX(\"1111\",4)", "\"000F\""},
      {u"=BIN2HEX(\"1111111111\")", "\"FFFFFFFFFF\""},
      {u"=BIN2OCT(\"1111\")", "\"17\""},
      {u"=DEC2BIN(10,8)", "\"00001010\""},
      {u"=DEC2BIN(-1)", "\"1111111111\""},
      {u"=DEC2BIN(-512)", "\"1000000000\""},
      {u"=DEC2BIN(512)", "#NUM!"},
      {u"=DEC2BIN(10,3)", "#NUM!"},
      {u"=DEC2BIN(10,11)", "#NUM!"},
      {u"=DEC2BIN(9.9)", "\"1001\""},
      {u"=DEC2BIN(\"x\")", "#VALUE!"},
      {u"=DEC2HEX(255)", "\"FF\""},
      {u"=DEC2HEX(-1)", "\"FFFFFFFFFF\""},
      {u"=DEC2HEX(549755813888)", "#NUM!"},
      {u"=DEC2OCT(15)", "\"17\""},
      {u"=DEC2OCT(-1)", "\"7777777777\""},
      {u"=HEX2DEC(\"FF\")", "255"},
      {u"=HEX2DEC(\"ff\")", "255"},
      {u"=HEX2DEC(\"FFFFFFFFFF\")", "-1"},
      {u"=HEX2DEC(\"8000000000\")", "-549755813888"},
      {u"=HEX2DEC(\"G\")", "#NUM!"},
      {u"=HEX2BIN(\"F\")", "\"1111\""},
      {u"=HEX2BIN(\"200\")", "#NUM!"},
      {u"=HEX2BIN(\"FFFFFFFFFF\")", "\"1111111111\""},
      {u"=HEX2OCT(\"F\")", "\"17\""},
      {u"=OCT2DEC(\"17\")", "15"},
      {u"=OCT2DEC(\"7777777777\")", "-1"},
      {u"=OCT2DEC(\"8\")", "#NUM!"},
      {u"=OCT2BIN(\"7\")", "\"111\""},
      {u"=OCT2HEX(\"17\")", "\"F\""},
      {u"=OCT2HEX(\"7777777777\")", "\"FFFFFFFFFF\""},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxEngineeringFunctions, BitsStepsAndSpecialFunctions) {
  TFormulaTestBook book;
  // Bit operands must be whole, not negative and below 2^48, and a shifted result obeys the same
  // limit, so BITLSHIFT(1,48) fails. A negative shift goes the other way: BITLSHIFT(16,-2) is 16/4
  // = 4. DELTA and GESTEP compare with 0 when the second argument is omitted. ERF with two
  // arguments integrates between them, so swapping the limits changes the sign.
  const TFunctionCase cases[] = {
      {u"=BITAND(12,10)", "8"},
      {u"=BITOR(12,10)", "14"},
      {u"=BITXOR(12,10)", "6"},
      {u"=BITAND(-1,1)", "#NUM!"},
      {u"=BITAND(1.5,1)", "#NUM!"},
      {u"=BITOR(2^48,1)", "#NUM!"},
      {u"=BITLSHIFT(1,4)", "16"},
      {u"=BITLSHIFT(16,-2)", "4"},
      {u"=BITRSHIFT(16,2)", "4"},
      {u"=BITRSHIFT(13,2)", "3"},
      {u"=BITLSHIFT(1,48)", "#NUM!"},
      {u"=BITLSHIFT(1,54)", "#NUM!"},
      {u"=DELTA(2,2)", "1"},
      {u"=DELTA(2)", "0"},
      {u"=DELTA(0)", "1"},
      {u"=DELTA(\"a\",1)", "#VALUE!"},
      {u"=GESTEP(3,2)", "1"},
      {u"=GESTEP(-1)", "0"},
      {u"=GESTEP(2,2)", "1"},
      {u"=ERF(0.5)", "0.520499877813047"},
      {u"=ERF(0,0.5)", "0.520499877813047"},
      {u"=ERF(0.5,0)", "-0.520499877813047"},
      {u"=ERF.PRECISE(-0.5)", "-0.520499877813047"},
      {u"=ERFC(0.5)", "0.479500122186953"},
      {u"=ERFC.PRECISE(0)", "1"},
      {u"=BESSELJ(1.5,1)", "0.5579365079101"},
      {u"=BESSELJ(-1.5,1)", "-0.5579365079101"},
      {u"=BESSELY(1.5,1)", "-0.412308626973911"},
      {u"=BESSELI(1.5,1)", "0.981666428577907"},
      {u"=BESSELK(1.5,1)", "0.277387800456844"},
      {u"=BESSELY(0,1)", "#NUM!"},
      {u"=BESSELJ(1,-1)", "#NUM!"},
  };
  CheckFunctionTable(book, cases);
}
