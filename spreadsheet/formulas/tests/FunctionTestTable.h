#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "spreadsheet/formulas/tests/FormulaTestBook.h"

// One row of a function table: the formula typed into a cell and the value it must show.
// Expected texts: a number ("2.5"), "TRUE"/"FALSE", an error text ("#N/A"), or a text result in
// double quotes ("\"abc\"").
struct TFunctionCase {
  const char16_t* Formula;
  const char* Expected;
};

// The value of a formula cell written as the table writes expectations; numbers with 15
// significant digits, so a result within binary noise of the expected one still agrees.
inline std::string ShowFormulaValue(TFormulaTestBook& ABook, const String& ACell) {
  const TdxSpreadSheetFormulaErrorCode error = ABook.Error(ACell);
  if (error != TdxSpreadSheetFormulaErrorCode::ecNone) return Utf8(dxSpreadSheetErrorCodeToString(error));
  const platform::Variant value = ABook.Value(ACell);
  switch (value.Type()) {
    case platform::VariantType::Boolean:
      return value.AsBoolean() ? "TRUE" : "FALSE";
    case platform::VariantType::String:
      return "\"" + Utf8(value.AsString()) + "\"";
    case platform::VariantType::Empty:
    case platform::VariantType::Null:
      return "<empty>";
    default: {
      double number = value.Type() == platform::VariantType::Date ? value.AsDate().Value : value.ToDouble();
      if (number == 0) number = 0;  // no "-0"
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.15g", number);
      return buffer;
    }
  }
}

// Types every formula of the table into ACell and compares what it shows.
template <size_t N>
void CheckFunctionTable(TFormulaTestBook& ABook, const TFunctionCase (&ACases)[N],
                        const String& ACell = u"Z100") {
  for (const TFunctionCase& c : ACases) {
    SCOPED_TRACE(Utf8(c.Formula));
    ABook.Set(ACell, c.Formula);
    ASSERT_NE(ABook.Cell(ACell)->AsFormula(), nullptr) << "not parsed as a formula";
    EXPECT_EQ(ShowFormulaValue(ABook, ACell), c.Expected);
  }
}
