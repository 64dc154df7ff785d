/*
 * Runs CONVERT over a table of formulas and the text each result must show. The rows cover plain
 * factors, temperatures, prefixed and powered units, and finally mismatched kinds, unknown names
 * and text input, which must give error values.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

TEST(TdxEngineeringFunctions, ConvertBetweenUnitsOfOneKind) {
  TFormulaTestBook book;
  // Temperatures need an offset besides a factor: 100 C is 100*1.8+32 = 212 F. A prefix on a
  // squared unit is squared too, so 1 m2 is 100*100 = 10000 cm2.
  const TFunctionCase cases[] = {
      {u"=CONVERT(1,\"mi\",\"km\")", "1.609344"},
      {u"=CONVERT(1,\"lbm\",\"kg\")", "0.45359237"},
      {u"=CONVERT(2.5,\"ft\",\"in\")", "30"},
      {u"=CONVERT(100,\"C\",\"F\")", "212"},
      {u"=CONVERT(0,\"F\",\"C\")", "-17.7777777777778"},
      {u"=CONVERT(300,\"K\",\"C\")", "26.85"},
      {u"=CONVERT(1,\"day\",\"hr\")", "24"},
      {u"=CONVERT(1,\"gal\",\"l\")", "3.785411784"},
      {u"=CONVERT(1,\"m2\",\"cm2\")", "10000"},
      {u"=CONVERT(1,\"m3\",\"l\")", "1000"},
      {u"=CONVERT(1,\"kibyte\",\"bit\")", "8192"},
      {u"=CONVERT(1,\"atm\",\"Pa\")", "101325"},
      {u"=CONVERT(1,\"kcal\",\"J\")", "4186.8"},
      {u"=CONVERT(1,\"HP\",\"W\")", "745.69987158227"},
      {u"=CONVERT(1,\"m/s\",\"m/h\")", "3600"},
      {u"=CONVERT(1,\"m\",\"kg\")", "#N/A"},
      {u"=CONVERT(1,\"xyz\",\"m\")", "#N/A"},
      {u"=CONVERT(1,\"kft\",\"m\")", "#N/A"},  // feet take no prefix
      {u"=CONVERT(1,\"M\",\"m\")", "#N/A"},    // names are case-sensitive
      {u"=CONVERT(\"a\",\"m\",\"km\")", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}
