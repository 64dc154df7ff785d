#pragma once

#include <cstdint>

#include "platform/core/String.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetTableView;

// Puts a worksheet function into a sheet for the user: automatic sums under or beside the selected
// numbers, or a call typed into the editor's text at the caret. The function is named as the
// function lists show it, without "=" and brackets.
class TdxModifyFormulasHelper {
 public:
  // Writes the sums for every selection area; false when it wrote none (the caller then inserts
  // the call into the editor).
  static bool ApplyToSelection(const String& AFormula, TdxSpreadSheetTableView& ASheet);
  // Inserts "name()" at the caret of AText (caret: a position 0..length), with "=" in front when
  // the caret is at the start and "+" when the character before it ends no operand; the caret
  // comes back between the brackets. A caret outside the text is taken as its end.
  static void Insert(const String& AFormula, String& AText, int32_t& ACaret);
  // Open brackets: "(" minus ")", leaving out those inside string constants ("..." with ""
  // standing for a quote) and sheet names ('...').
  static int32_t GetBracketsBalance(const String& AFormula);
  // Whether an automatic sum counts the cell: a number or a formula, not a date or a text.
  static bool IsSummable(const TdxSpreadSheetCell* ACell);
};

// Whether a character ends an operand of a formula being typed: an opening bracket or brace, the
// system's list separator, a line break, or the last character of an operator.
bool IsFormulaDelimiterChar(Char AChar);
