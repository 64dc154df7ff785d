/*
 * Writes automatic sums into a sheet and helps to edit a formula being typed. ApplyToSelection
 * hands each selected area to ApplyToArea, which first puts sums under the columns and then, for a
 * single row or an area whose right column is empty, beside the rows. Both passes follow one plan:
 * skip leading lines without numbers, look for a free line from the far edge outward, and sum up
 * to the line before it. Insert and GetBracketsBalance work on text alone and touch no sheet.
 */
#include "spreadsheet/formulas/ModifyFormulasHelper.h"

#include <algorithm>

#include "platform/core/FormatSettings.h"
#include "platform/text/Case.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/TableItems.h"

namespace {

// Only the start of the formula text is compared, without regard to case, so "=sum(A1:A3)" holds
// SUM whatever its arguments are.
bool HoldsFunction(const TdxSpreadSheetCell* ACell, const String& AName) {
  if (ACell == nullptr || !ACell->IsFormula()) return false;
  const String text = ACell->AsFormula()->AsText();
  const String head = u"=" + AName;
  return text.size() >= head.size() &&
         platform::text::AnsiSameText(StringView(text).substr(0, head.size()), head);
}

// A cell that may take the sum: empty, or holding the same function already.
bool IsFreeFor(const TdxSpreadSheetCell* ACell, const String& AName) {
  return ACell == nullptr || ACell->IsEmpty() || HoldsFunction(ACell, AName);
}

// Returns -1 when there are no items, so a scan that runs up to this index ends before its first
// step.
int32_t LastIndex(const TdxSpreadSheetTableItems& AItems) {
  const TdxSpreadSheetTableItem* last = AItems.Last();
  return last != nullptr ? last->Index() : -1;
}

// With no options set the area is written relative and without a sheet name: SUM over rows 0 to 2
// of column 1 becomes "=SUM(B1:B3)".
void WriteSum(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn, const String& AName,
              const TRect& AArea) {
  ASheet.CreateCell(ARow, AColumn)
      ->SetText(u"=" + AName + u"(" +
                    dxSpreadSheetReferences::AreaToReferenceText(AArea, false, 0, String()) + u")",
                true);
}

bool ApplyToArea(const String& AName, TdxSpreadSheetTableView& ASheet, const TRect& AArea) {
  // Scans stop at the last existing row and column, so selecting whole columns does not walk the
  // entire sheet.
  const int32_t lastRow = LastIndex(ASheet.Rows());
  const int32_t lastColumn = LastIndex(ASheet.Columns());
  bool written = false;
  auto rowHas = [&](int32_t ARow, int32_t AFrom, int32_t ATo, auto APredicate) {
    for (int32_t column = AFrom; column <= ATo; ++column)
      if (APredicate(ASheet.GetCell(ARow, column))) return true;
    return false;
  };
  auto columnHas = [&](int32_t AColumn, int32_t AFrom, int32_t ATo, auto APredicate) {
    for (int32_t row = AFrom; row <= ATo; ++row)
      if (APredicate(ASheet.GetCell(row, AColumn))) return true;
    return false;
  };
  auto notFree = [&](const TdxSpreadSheetCell* ACell) { return !IsFreeFor(ACell, AName); };
  // Sums under the columns.
  if (AArea.Top < AArea.Bottom) {
    const int32_t right = std::min(AArea.Right, lastColumn);
    // Heading rows without a number are left out. If no row has one, top passes the end and no
    // column gets a sum.
    int32_t top = AArea.Top;
    while (top <= std::min(AArea.Bottom, lastRow) &&
           !rowHas(top, AArea.Left, right, TdxModifyFormulasHelper::IsSummable))
      ++top;
    int32_t result = AArea.Bottom;
    // Filled cells push the sums down; the scan ends at the last existing row, below which every
    // row is empty.
    while (result <= lastRow && rowHas(result, AArea.Left, right, notFree)) ++result;
    // With rows 0 to 3 selected and row 3 empty, result is 3 and the range ends at row 2. If row 3
    // holds numbers and row 4 is free, result is 4 and the range keeps row 3.
    const int32_t summedEnd = std::min(AArea.Bottom, result - 1);
    result = std::min(result, dxSpreadSheetMaxRowIndex);
    for (int32_t column = AArea.Left; column <= right; ++column)
      if (columnHas(column, top, std::min(summedEnd, lastRow), TdxModifyFormulasHelper::IsSummable)) {
        // Ending the range above the last sheet row keeps a sum placed in that row from including
        // itself.
        WriteSum(ASheet, result, column, AName,
                 TRect{column, top, column, std::min(summedEnd, dxSpreadSheetMaxRowIndex - 1)});
        written = true;
      }
  }
  // Sums beside the rows.
  const auto lastColumnEmpty = [&] {
    // The bottom row is not tested, because the pass above may just have written a sum there.
    const int32_t bottom = std::min(AArea.Bottom - 1, lastRow);
    if (bottom < AArea.Top) return false;
    return !columnHas(AArea.Right, AArea.Top, bottom,
                      [](const TdxSpreadSheetCell* ACell) { return ACell != nullptr && !ACell->IsEmpty(); });
  };
  if (AArea.Left < AArea.Right && (AArea.Top == AArea.Bottom || lastColumnEmpty())) {
    const int32_t bottom = std::min(AArea.Bottom, lastRow);
    const int32_t lastColumnNow = LastIndex(ASheet.Columns());
    // Leading columns without a number, such as row labels, stay out of the sums.
    int32_t left = AArea.Left;
    while (left <= std::min(AArea.Right, lastColumnNow) &&
           !columnHas(left, AArea.Top, bottom, TdxModifyFormulasHelper::IsSummable))
      ++left;
    int32_t result = AArea.Right;
    while (result <= lastColumnNow && columnHas(result, AArea.Top, bottom, notFree)) ++result;
    const int32_t summedEnd = std::min(AArea.Right, result - 1);
    result = std::min(result, dxSpreadSheetMaxColumnIndex);
    for (int32_t row = AArea.Top; row <= bottom; ++row)
      if (rowHas(row, left, std::min(summedEnd, lastColumnNow), TdxModifyFormulasHelper::IsSummable)) {
        WriteSum(ASheet, row, result, AName,
                 TRect{left, row, std::min(summedEnd, dxSpreadSheetMaxColumnIndex - 1), row});
        written = true;
      }
  }
  return written;
}

}  // namespace

bool IsFormulaDelimiterChar(Char AChar) {
  static constexpr StringView kOperatorEnds = u"+-*/^&<=> ,:%";
  return AChar == u'(' || AChar == u'{' || AChar == u'\n' || AChar == u'\r' ||
         AChar == platform::FormatSettings::Default().ListSeparator ||
         kOperatorEnds.find(AChar) != StringView::npos;
}

bool TdxModifyFormulasHelper::ApplyToSelection(const String& AFormula, TdxSpreadSheetTableView& ASheet) {
  // The areas are copied first: writing sums does not move the selection, but a caller's
  // handler may.
  std::vector<TRect> areas;
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  for (int32_t i = 0; i < selection.Count(); ++i) areas.push_back(selection.Items(i));
  bool written = false;
  // ApplyToArea stands first in the expression so that || cannot skip it once an earlier area has
  // written a sum.
  for (const TRect& area : areas) written = ApplyToArea(AFormula, ASheet, area) || written;
  return written;
}

void TdxModifyFormulasHelper::Insert(const String& AFormula, String& AText, int32_t& ACaret) {
  size_t caret =
      ACaret < 0 || static_cast<size_t>(ACaret) > AText.size() ? AText.size() : static_cast<size_t>(ACaret);
  if (caret == 0) {
    AText = u"=";
    caret = 1;
  }
  // The step above leaves caret at 1 or more, so the character before it exists. "=A1" with the
  // caret at 3 and SUM gives "=A1+SUM()" and caret 8.
  if (!IsFormulaDelimiterChar(AText[caret - 1])) {
    AText.insert(caret, u"+");
    ++caret;
  }
  AText.insert(caret, AFormula + u"()");
  ACaret = static_cast<int32_t>(caret + AFormula.size() + 1);
}

int32_t TdxModifyFormulasHelper::GetBracketsBalance(const String& AFormula) {
  int32_t balance = 0;
  Char quote = 0;
  // In =IF(A1="(",SUM(B1 the bracket inside the constant is skipped and the balance is 2. A
  // negative balance means more closing than opening brackets.
  for (const Char c : AFormula) {
    if (quote != 0) {
      // A doubled quote inside a constant toggles twice, which leaves the constant open.
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'')
      quote = c;
    else if (c == u'(')
      ++balance;
    else if (c == u')')
      --balance;
  }
  return balance;
}

// A formula counts whatever its result is, since only the data type of the cell is looked at.
bool TdxModifyFormulasHelper::IsSummable(const TdxSpreadSheetCell* ACell) {
  if (ACell == nullptr) return false;
  switch (ACell->DataType()) {
    case TdxSpreadSheetCellDataType::cdtCurrency:
    case TdxSpreadSheetCellDataType::cdtFloat:
    case TdxSpreadSheetCellDataType::cdtInteger:
    case TdxSpreadSheetCellDataType::cdtFormula:
      return true;
    default:
      return false;
  }
}
