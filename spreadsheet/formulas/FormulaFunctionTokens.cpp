/*
 * Writes the list-like parts of a parsed formula back as text and computes them: array constants,
 * function calls, parentheses and unresolved names. An argument or array element is a container
 * token whose child chain holds the tokens of its expression, and row separators stand between
 * containers as siblings. A function call runs its procedure once over these containers, or once
 * per element when a value parameter is given an array; the second way collects the results in a
 * new array token. Array tokens read their elements through a row-major index that is built on
 * demand and has to be dropped whenever an element is added. During a calculation a function keeps
 * its single-value result until ResetCalculatedState clears it.
 */
#include "spreadsheet/formulas/FormulaFunctionTokens.h"

#include <algorithm>
#include <string_view>

#include "platform/core/TryFinally.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

using platform::Variant;
using EC = TdxSpreadSheetFormulaErrorCode;

namespace {
// A null token gives false, because dynamic_cast of a null pointer yields null, so callers may
// pass the result of Next() unchecked.
bool IsRowSeparator(const TdxSpreadSheetFormulaToken* AToken) {
  return dynamic_cast<const TdxSpreadSheetFormulaArrayRowSeparator*>(AToken) != nullptr;
}

// Wraps a value in the container that array code expects, since elements are read through
// FirstChild(). An error code takes precedence and AValue is then ignored. The container comes
// from new, so the caller must add it to a parent.
TdxSpreadSheetFormulaToken* MakeElement(const Variant& AValue, EC AErrorCode) {
  auto* container = new TdxSpreadSheetFormulaToken();
  TdxSpreadSheetFormulaToken* value =
      AErrorCode != EC::ecNone
          ? static_cast<TdxSpreadSheetFormulaToken*>(new TdxSpreadSheetFormulaErrorValueToken(AErrorCode))
          : new TdxSpreadSheetFormulaVariantToken(AValue);
  TdxSpreadSheetFormulaToken::AddChild(container, value);
  return container;
}
// Stands in a per-element argument chain for an argument that is not read element by element:
// evaluates the argument's own chain.
class TdxSpreadSheetFormulaProxyToken : public TdxSpreadSheetFormulaToken {
 public:
  // Borrows the original argument container, which has to outlive the proxy. EvaluateElementwise
  // meets this by dropping its proxies at the end of each element, while the containers stay
  // children of the function.
  explicit TdxSpreadSheetFormulaProxyToken(const TdxSpreadSheetFormulaToken* AContainer)
      : FContainer(AContainer) {}
  void Evaluate(TdxSpreadSheetFormulaResult& AResult) override {
    EvaluateTokenChain(FContainer->FirstChild(), AResult, false);
  }
  // Answers as the argument itself would, going by the first token of its chain. An argument with
  // no tokens answers true.
  bool CanConvertStrToNumber() const override {
    return FContainer->FirstChild() == nullptr || FContainer->FirstChild()->CanConvertStrToNumber();
  }

 private:
  const TdxSpreadSheetFormulaToken* FContainer;  // not owned
};

}  // namespace

// --- list ------------------------------------------------------------------------------------------

void TdxSpreadSheetListToken::BuildListText(String& ABuilder) {
  const TdxSpreadSheetFormatSettings& settings = FormatSettings();
  // An empty last item that the parser would drop is written with a separator of its own, so
  // that it reads back; one the parser keeps is the text after the last separator.
  TdxSpreadSheetFormulaToken* last = FChildLast;
  // True for a last item that holds just a null token, has an item before it and stands where the
  // function would not keep an empty argument. With "," as separator, the items 1 and empty give
  // "1," from the loop and one more "," at the end, so "1,,". A lone empty item is left out, as it
  // is also the first child.
  const bool emptyLast = last != nullptr && last != FChildFirst && last->FirstChild() != nullptr &&
                         last->FirstChild()->Next() == nullptr &&
                         dynamic_cast<TdxSpreadSheetFormulaNullToken*>(last->FirstChild()) != nullptr &&
                         !KeepsTrailingEmptyArgument(ChildCount() - 1);
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->Next()) {
    // An item is followed by the list separator unless it is the last or a row separator comes
    // next. With "," and ";" the children 1, 2, row separator, 3 become "1,2;3".
    if (child->HasChildren() || !IsRowSeparator(child)) {
      ABuilder += ChainText(child->FirstChild()) + child->ClosingBlanks();
      if (child->Next() != nullptr && !IsRowSeparator(child->Next())) ABuilder += settings.ListSeparator();
    } else {
      ABuilder += settings.ArraySeparator;
    }
  }
  // Both conditions together still add a single separator.
  if (emptyLast || FHasTrailingSeparator) ABuilder += settings.ListSeparator();
}

void TdxSpreadSheetListToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  String text;
  BuildListText(text);
  AStack.push_back(std::move(text));
}

// Visits the values of each item in turn and stops at the first callback that returns false or the
// first error code. Row separators and empty containers are skipped, so a list without values
// returns true and never calls AProc.
bool TdxSpreadSheetListToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                           TdxSpreadSheetForEachData* AData,
                                           TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  bool result = true;
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->Next()) {
    if (IsRowSeparator(child)) continue;
    TdxSpreadSheetFormulaToken* first = child->FirstChild();
    if (first == nullptr) continue;
    // An item of one token hands out its own values directly. A longer chain is an expression: it
    // is computed first, and the values of its last result are visited while the nested result is
    // still alive.
    if (first->Next() == nullptr) {
      result = first->ForEachValue(AProc, AData, AErrorCode);
    } else {
      std::unique_ptr<TdxSpreadSheetFormulaResult> nested = dxSpreadSheetEvaluateTokens(FOwner, first);
      AErrorCode = nested->ErrorCode();
      if (AErrorCode == EC::ecNone && nested->Count() > 0)
        result = nested->LastItem()->ForEachValue(AProc, AData, AErrorCode);
    }
    if (!result || AErrorCode != EC::ecNone) return false;
  }
  return result;
}

// Without an owner the cell passed on is only a filler, since the call then ends in #VALUE! before
// using it.
void TdxSpreadSheetListToken::GetValue(Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  GetValueRelatedWithCell(FOwner != nullptr ? FOwner->Anchor() : TPoint{0, 0}, AValue, AErrorCode);
}

// The value of a list is the value of its last item, so for "=B1,A1" that of A1. Row separators at
// the end are stepped over. A list with no item, or without an owner to evaluate in, gives
// #VALUE!.
void TdxSpreadSheetListToken::GetValueRelatedWithCell(const TPoint& ACell, Variant& AValue,
                                                      TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant();
  TdxSpreadSheetFormulaToken* last = FChildLast;
  while (last != nullptr && IsRowSeparator(last)) last = last->Prev();
  if (last == nullptr || FOwner == nullptr) {
    AErrorCode = EC::ecValue;
    return;
  }
  // The last item may read the formula's own cell ("=B1,A1" in A1), whose value is this list's:
  // a circular reference, which gives 0 as the engine's other circular references do, where
  // reading on would read the list again without end.
  if (FResolving) {
    // The circular reference is reported to the controller only while a calculation runs. Read at
    // other times, the list just yields 0 with no error code set here.
    TdxSpreadSheetCustomFormulaController* controller = FOwner->Controller();
    if (controller != nullptr && controller->CalculationInProcess())
      dxSpreadSheetSetPendingCircularReference(controller);
    AValue = Variant(int32_t{0});
    return;
  }
  // Marks the list as being read, so that a nested read of the same list is caught above. It must
  // be cleared again however the evaluation ends: left set, it would make every later read return
  // 0 as if the list were circular.
  FResolving = true;
  platform::TryFinally(
      [&] {
        std::unique_ptr<TdxSpreadSheetFormulaResult> nested =
            dxSpreadSheetEvaluateTokens(FOwner, last->FirstChild());
        // Two different failures meet here: an expression that failed passes on its own code,
        // while one that succeeded but left no value becomes #VALUE!.
        if (!nested->Validate() || nested->Count() == 0) {
          AErrorCode = nested->Validate() ? EC::ecValue : nested->ErrorCode();
          return;
        }
        nested->LastItem()->GetValueRelatedWithCell(ACell, AValue, AErrorCode);
      },
      [&] { FResolving = false; });
}

// --- array -----------------------------------------------------------------------------------------

void TdxSpreadSheetFormulaArrayToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  String text(1, u'{');
  BuildListText(text);
  text += u'}';
  AStack.push_back(std::move(text));
}

// Works in two passes. The first counts rows as separators plus one and takes the widest row as
// the column count; the second puts each element at row * columns + position. {1,2;3} gives 2
// rows, 2 columns and the slots 1, 2, 3, null. With no children at all the result is 1 row, 0
// columns and an empty index.
void TdxSpreadSheetFormulaArrayToken::BuildIndex() {
  int32_t rows = 1, columns = 0, position = 0;
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->Next()) {
    if (IsRowSeparator(child)) {
      ++rows;
      position = 0;
    } else {
      columns = std::max(columns, ++position);
    }
  }
  // Slots start as null, and the ones still null after the second pass mark the holes of a short
  // row or an empty element. ComputeDimension looks for them.
  FIndex.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), nullptr);
  int32_t row = 0;
  position = 0;
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->Next()) {
    if (IsRowSeparator(child)) {
      ++row;
      position = 0;
      continue;
    }
    // A container without children leaves its slot null but still takes up a position, so the
    // elements after it stay in their own columns.
    if (child->HasChildren())
      FIndex[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(position)] = child;
    ++position;
  }
  // Holds the stored size only. The repeated tail is kept apart and added wherever the full size
  // is needed.
  FSize.SetDimension(rows, columns);
}

// Builds the index afresh and derives the full size from it, the repeated tail included. The
// outcome is either 0 x 0 or positive both ways, and other methods divide by the column count on
// the strength of that.
void TdxSpreadSheetFormulaArrayToken::ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                                                       TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  BuildIndex();
  AErrorCode = EC::ecNone;
  if (FSize.ColumnCount == 0 || std::find(FIndex.begin(), FIndex.end(), nullptr) != FIndex.end()) {
    // An array with no columns is merely empty and reports no error, whereas one with holes, such
    // as {1,2;3}, is #VALUE!.
    if (FSize.ColumnCount != 0) AErrorCode = EC::ecValue;
    ADimension.SetDimension(0, 0);
    return;
  }
  ADimension.SetDimension(FSize.RowCount + FRepeatedRows, FSize.ColumnCount + FRepeatedColumns);
}

// Maps a position in the full size to a stored element. Positions in the repeated tail fall back
// on the last stored row or column: with 3 stored and 5 repeated rows, row 7 reads row 2. The
// index must be built and have at least one column, the arguments must not be negative, and the
// result is null for a hole.
TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaArrayToken::StoredElement(int32_t ARow,
                                                                           int32_t AColumn) const {
  const int32_t row = std::min(ARow, FSize.RowCount - 1);
  const int32_t column = std::min(AColumn, FSize.ColumnCount - 1);
  return FIndex[static_cast<size_t>(row) * static_cast<size_t>(FSize.ColumnCount) +
                static_cast<size_t>(column)];
}

// Lets the array claim more rows and columns than it stores, each a repeat of the last stored one.
// Negative counts become 0. The index stays valid, but the known dimension includes the tail and
// has to be worked out again.
void TdxSpreadSheetFormulaArrayToken::SetRepeatedTail(int32_t ARows, int32_t AColumns) {
  FRepeatedRows = std::max(ARows, 0);
  FRepeatedColumns = std::max(AColumns, 0);
  InvalidateDimension();
}

void TdxSpreadSheetFormulaArrayToken::GetValueAsArrayItem(int32_t ARow, int32_t AColumn, Variant& AValue,
                                                          TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  // AddElement empties the index, so it may have to be rebuilt before FSize can be trusted for the
  // range check below.
  if (FIndex.empty()) BuildIndex();
  AValue = Variant();
  // Positions outside the full size are #N/A, and so is every position of an array without
  // columns. The column check also keeps StoredElement from computing a column of -1.
  if (ARow < 0 || AColumn < 0 || ARow >= FSize.RowCount + FRepeatedRows ||
      AColumn >= FSize.ColumnCount + FRepeatedColumns || FSize.ColumnCount == 0) {
    AErrorCode = EC::ecNA;
    return;
  }
  TdxSpreadSheetFormulaToken* element = StoredElement(ARow, AColumn);
  // Reading one position of an uneven array gives #N/A for a hole and still works for the other
  // elements, although the dimension of the whole array is #VALUE!.
  if (element == nullptr || element->FirstChild() == nullptr) {
    AErrorCode = EC::ecNA;
    return;
  }
  element->FirstChild()->GetValue(AValue, AErrorCode);
}

// The single value of an array is its top left element. The dimension is asked for first so that
// an uneven array reports its own error even when that element exists. An empty array passes this
// check and then gets #N/A from GetValueAsArrayItem.
void TdxSpreadSheetFormulaArrayToken::GetValue(Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TdxSpreadSheetFormulaErrorCode errorCode = EC::ecNone;
  GetDimension(errorCode);
  if (errorCode != EC::ecNone) {
    AValue = Variant();
    AErrorCode = errorCode;
    return;
  }
  GetValueAsArrayItem(0, 0, AValue, AErrorCode);
}

// The cell makes no difference: an array constant shows its first element wherever the formula
// stands.
void TdxSpreadSheetFormulaArrayToken::GetValueRelatedWithCell(const TPoint&, Variant& AValue,
                                                              TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  GetValue(AValue, AErrorCode);
}

// Copies one column, repeated rows included, into a new vector. An index out of range gives #REF!.
// Errors of single elements are stored in the vector beside their values and do not set
// AErrorCode.
std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaArrayToken::ExtractColumn(
    int32_t AIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  auto result = std::make_unique<TdxSpreadSheetSimpleVector>();
  const TdxSpreadSheetFormulaTokenDimension size = GetDimension(AErrorCode);
  if (AErrorCode != EC::ecNone) return result;
  if (AIndex < 0 || AIndex >= size.ColumnCount) {
    AErrorCode = EC::ecRefErr;
    return result;
  }
  for (int32_t row = 0; row < size.RowCount; ++row) {
    // Neither the element nor its first child can be null here: a dimension without error means
    // that the index has no holes, and only containers with children are put in it.
    TdxSpreadSheetFormulaToken* element = StoredElement(row, AIndex);
    // An element whose token refuses string conversion ends the extraction with #VALUE!. The
    // vector then holds only the rows before it, so callers have to look at AErrorCode first.
    if (!element->FirstChild()->CanConvertStrToNumber()) {
      AErrorCode = EC::ecValue;
      return result;
    }
    Variant value;
    EC errorCode = EC::ecNone;
    element->FirstChild()->GetValue(value, errorCode);
    result->Add(value, errorCode);
  }
  return result;
}

// The same as ExtractColumn, taken along a row: AIndex is checked against the row count, and the
// repeated columns at the end are written out as well.
std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaArrayToken::ExtractRow(
    int32_t AIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  auto result = std::make_unique<TdxSpreadSheetSimpleVector>();
  const TdxSpreadSheetFormulaTokenDimension size = GetDimension(AErrorCode);
  if (AErrorCode != EC::ecNone) return result;
  if (AIndex < 0 || AIndex >= size.RowCount) {
    AErrorCode = EC::ecRefErr;
    return result;
  }
  for (int32_t column = 0; column < size.ColumnCount; ++column) {
    TdxSpreadSheetFormulaToken* element = StoredElement(AIndex, column);
    if (!element->FirstChild()->CanConvertStrToNumber()) {
      AErrorCode = EC::ecValue;
      return result;
    }
    Variant value;
    EC errorCode = EC::ecNone;
    element->FirstChild()->GetValue(value, errorCode);
    result->Add(value, errorCode);
  }
  return result;
}

// Builds a new array of one column, which the caller has to take over. Errors of single elements
// become error elements of the new array. If this array has a dimension error, its size is 0 x 0,
// the loop does not run and an empty array comes back with AErrorCode set.
TdxSpreadSheetFormulaArrayToken* TdxSpreadSheetFormulaArrayToken::ExtractColumnAsArray(
    int32_t AIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  auto* result = new TdxSpreadSheetFormulaArrayToken();
  const TdxSpreadSheetFormulaTokenDimension size = GetDimension(AErrorCode);
  for (int32_t row = 0; row < size.RowCount; ++row) {
    EC errorCode = EC::ecNone;
    const Variant value = GetValueFromArray(row, AIndex, errorCode);
    // A row separator goes before every value but the first, so three values get two separators
    // and form 3 rows of 1 column.
    result->AddElement(value, errorCode, row > 0);
  }
  return result;
}

// The counterpart for a row. No separators are added, so the values form 1 row, and the new array
// again passes to the caller.
TdxSpreadSheetFormulaArrayToken* TdxSpreadSheetFormulaArrayToken::ExtractRowAsArray(
    int32_t AIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  auto* result = new TdxSpreadSheetFormulaArrayToken();
  const TdxSpreadSheetFormulaTokenDimension size = GetDimension(AErrorCode);
  for (int32_t column = 0; column < size.ColumnCount; ++column) {
    EC errorCode = EC::ecNone;
    const Variant value = GetValueFromArray(AIndex, column, errorCode);
    result->AddElement(value, errorCode, false);
  }
  return result;
}

// Gives all values in row order, or none: the result is filled only after the last element has
// been accepted, so on an error it comes back as it was constructed.
TdxSpreadSheetVariantArray TdxSpreadSheetFormulaArrayToken::GetArray(
    TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TdxSpreadSheetVariantArray result;
  const TdxSpreadSheetFormulaTokenDimension size = GetDimension(AErrorCode);
  if (AErrorCode != EC::ecNone) return result;
  std::vector<Variant> values;
  values.reserve(static_cast<size_t>(size.Count()));
  for (int32_t index = 0; index < size.Count(); ++index) {
    // Turns the running number into a position: with 3 columns, index 5 is row 1, column 2. An
    // empty array is 0 x 0, so the loop body never divides by a column count of 0.
    TdxSpreadSheetFormulaToken* element = StoredElement(index / size.ColumnCount, index % size.ColumnCount);
    TdxSpreadSheetFormulaToken* constant = element->FirstChild();
    // An element is one constant: no reference, no expression, no nested list.
    if (constant == nullptr || constant->Next() != nullptr || !constant->CanConvertStrToNumber() ||
        constant->IsEnumeration() || constant->HasChildren()) {
      AErrorCode = EC::ecValue;
      return result;
    }
    Variant value;
    constant->GetValue(value, AErrorCode);
    // One error element fails the whole array and passes on its own code, unlike ExtractColumn,
    // which keeps such errors per element.
    if (AErrorCode != EC::ecNone) return result;
    values.push_back(std::move(value));
  }
  result.RowCount = size.RowCount;
  result.ColumnCount = size.ColumnCount;
  result.Values = std::move(values);
  return result;
}

// Hands the elements to AProc row by row until an error code is set. A hole is passed on as
// #VALUE! with an empty value, so the callback gets to see it.
bool TdxSpreadSheetFormulaArrayToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                                   TdxSpreadSheetForEachData* AData,
                                                   TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  bool result = true;
  auto visit = [&](TdxSpreadSheetFormulaToken* AChild) {
    Variant value;
    if (AChild == nullptr || AChild->FirstChild() == nullptr)
      AErrorCode = EC::ecValue;
    else
      AChild->FirstChild()->GetValue(value, AErrorCode);
    result = AProc(value, false, AErrorCode, AData, nullptr);
  };
  // Without a tail the children already stand in row order and can be walked without the index.
  // With one, the repeated elements exist only through StoredElement, and the callback runs for
  // each of them: 2 stored and 3 repeated rows of one column make 5 calls, so sums and counts
  // cover the full size.
  if (FRepeatedRows == 0 && FRepeatedColumns == 0) {
    for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr && AErrorCode == EC::ecNone;
         child = child->Next())
      if (!IsRowSeparator(child)) visit(child);
  } else {
    if (FIndex.empty()) BuildIndex();
    const int32_t rows = FSize.RowCount + FRepeatedRows, columns = FSize.ColumnCount + FRepeatedColumns;
    for (int32_t row = 0; row < rows && AErrorCode == EC::ecNone; ++row)
      for (int32_t column = 0; column < columns && AErrorCode == EC::ecNone; ++column)
        visit(StoredElement(row, column));
  }
  // In an array formula the walk counts as completed even after an error; the code itself stays in
  // AErrorCode for the caller.
  if (FOwner != nullptr && FOwner->IsArrayFormula()) return true;
  return result && AErrorCode == EC::ecNone;
}

// Appends one element in row order. ANewRow must be false for the first one: a separator at the
// very front would count as an empty first row, leave holes in the index and make the dimension
// #VALUE!.
void TdxSpreadSheetFormulaArrayToken::AddElement(const Variant& AValue,
                                                 TdxSpreadSheetFormulaErrorCode AErrorCode, bool ANewRow) {
  if (ANewRow) AddChild(this, new TdxSpreadSheetFormulaArrayRowSeparator());
  TdxSpreadSheetFormulaToken* element = MakeElement(AValue, AErrorCode);
  AddChild(this, element);
  if (FOwner != nullptr) element->SetOwner(FOwner);
  // The index and the dimension both describe the old children, so they are dropped together. The
  // next read builds them again, which lets many elements be added without indexing after each
  // one.
  FIndex.clear();
  InvalidateDimension();
}

// Finds how many leading rows and columns of an ARows x AColumns result can differ because of this
// operand; from there on the result repeats its last row or column. EvaluateElementwise takes the
// maximum over its operands and computes only that part.
void dxSpreadSheetDistinctExtent(TdxSpreadSheetFormulaToken* AOperand,
                                 const TdxSpreadSheetFormulaTokenDimension& AOperandSize, int32_t ARows,
                                 int32_t AColumns, int32_t& ADistinctRows, int32_t& ADistinctColumns) {
  // The operand's own distinct rows and columns.
  int32_t rows = AOperandSize.RowCount, columns = AOperandSize.ColumnCount;
  if (auto* array = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(AOperand)) {
    // An array made by an earlier elementwise evaluation may carry a repeated tail. Taking it off
    // leaves the stored part, so the saving carries over to the functions around it.
    rows -= array->RepeatedRows();
    columns -= array->RepeatedColumns();
  } else if (auto* reference = dynamic_cast<TdxSpreadSheetFormulaAreaReferenceToken*>(AOperand)) {
    TdxSpreadSheetCustomView* view = nullptr;
    TRect area{};
    // One sheet's cells: past its used ones every cell is blank, the first blank stands for all.
    if (dynamic_cast<TdxSpreadSheet3DReferenceRangeLink*>(reference->Link()) == nullptr &&
        reference->GetReferenceArea(view, area)) {
      if (view == nullptr) view = reference->View();
      if (auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(view)) {
        const TRect& used = sheet->Dimensions();
        // Rows from the top of the area to the last used one, plus one blank row. An area from row
        // 0 on a sheet used down to row 9 gives 9 - 0 + 2 = 11. The clamp keeps at least 1 for an
        // area that starts below the used cells and at most its real height; 64-bit arithmetic
        // avoids overflow.
        rows = static_cast<int32_t>(std::clamp<int64_t>(int64_t{used.Bottom} - area.Top + 2, 1, rows));
        columns = static_cast<int32_t>(std::clamp<int64_t>(int64_t{used.Right} - area.Left + 2, 1, columns));
      }
    }
  }
  // For one direction: size 1 serves every position, so 1 is enough. An operand of 3 rows in a
  // result of 10 needs 4, its own rows and the first #N/A, because the change comes right after
  // its end even if its last rows are alike. Otherwise its own distinct count applies, limited to
  // the result.
  auto along = [](int32_t ASize, int32_t AOwn, int32_t AResult) {
    if (ASize <= 1) return 1;                                  // stands for every row
    if (ASize < AResult) return std::min(AResult, ASize + 1);  // then #N/A
    return std::clamp(AOwn, 1, AResult);
  };
  ADistinctRows = along(AOperandSize.RowCount, rows, ARows);
  ADistinctColumns = along(AOperandSize.ColumnCount, columns, AColumns);
}

// --- function ----------------------------------------------------------------------------------

TdxSpreadSheetFormulaFunctionToken::TdxSpreadSheetFormulaFunctionToken(
    TdxSpreadSheetFunctionInfo* AInformation)
    : FInformation(AInformation) {}

// Reads the declared parameters and widens them when one is repeatable and more arguments are
// written than declared. One declared repeatable parameter and three arguments give the kinds
// repeatable, optional value, optional value and a maximum of 3. The outcome depends on the number
// of children, so it holds only while the argument list stays as it is.
void TdxSpreadSheetFormulaFunctionToken::InitializeParamInfo() {
  FIsDirtyParamInfo = false;
  FMaxParamCount = 0;
  FParamKind.clear();
  if (FInformation == nullptr || !FInformation->ParamInfo) return;
  FInformation->ParamInfo(FMaxParamCount, FParamKind);
  const bool unlimited =
      std::any_of(FParamKind.begin(), FParamKind.end(), [](TdxSpreadSheetFunctionParamKind AKind) {
        return AKind == TdxSpreadSheetFunctionParamKind::fpkUnlimited ||
               AKind == TdxSpreadSheetFunctionParamKind::fpkNonRequiredUnlimited;
      });
  if (unlimited) {
    const int32_t written = ChildCount();
    if (written > FMaxParamCount) {
      FParamKind.resize(static_cast<size_t>(written), TdxSpreadSheetFunctionParamKind::fpkNonRequiredValue);
      FMaxParamCount = written;
    }
  }
}

int32_t TdxSpreadSheetFormulaFunctionToken::MaxParamCount() {
  if (FIsDirtyParamInfo) InitializeParamInfo();
  return FMaxParamCount;
}

// The reference points at the member itself, and its contents change when the parameter
// information is initialized again.
const TdxSpreadSheetFunctionParamKindInfo& TdxSpreadSheetFormulaFunctionToken::ParamKind() {
  if (FIsDirtyParamInfo) InitializeParamInfo();
  return FParamKind;
}

// The repeatable parameter itself is not a single value, but arguments after it are, either
// through the kinds added by widening or through the last line. AIndex must not be negative, since
// only its upper bound is checked.
bool TdxSpreadSheetFormulaFunctionToken::IsSingleValueParameter(int32_t AIndex) {
  const TdxSpreadSheetFunctionParamKindInfo& kinds = ParamKind();
  if (AIndex < static_cast<int32_t>(kinds.size()))
    return kinds[static_cast<size_t>(AIndex)] == TdxSpreadSheetFunctionParamKind::fpkValue ||
           kinds[static_cast<size_t>(AIndex)] == TdxSpreadSheetFunctionParamKind::fpkNonRequiredValue;
  return !kinds.empty() && (kinds.back() == TdxSpreadSheetFunctionParamKind::fpkUnlimited ||
                            kinds.back() == TdxSpreadSheetFunctionParamKind::fpkNonRequiredUnlimited);
}

bool TdxSpreadSheetFormulaFunctionToken::KeepsTrailingEmptyArgument(int32_t AIndex) {
  // The declared parameters, not those widened to the arguments written: a repeatable parameter
  // takes any number of arguments, and an empty one after them adds nothing.
  if (FInformation == nullptr || !FInformation->ParamInfo) return false;
  // Asks for the declaration afresh, because the widened kinds would give another answer. With one
  // repeatable parameter and three arguments, index 2 lies outside the declared list and gives
  // false, while the widened list has an optional value there and would give true.
  int32_t count = 0;
  TdxSpreadSheetFunctionParamKindInfo kinds;
  FInformation->ParamInfo(count, kinds);
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(kinds.size())) return false;
  const TdxSpreadSheetFunctionParamKind kind = kinds[static_cast<size_t>(AIndex)];
  return kind != TdxSpreadSheetFunctionParamKind::fpkUnlimited &&
         kind != TdxSpreadSheetFunctionParamKind::fpkNonRequiredUnlimited;
}

// Tells whether an argument is due as an array, which dxSpreadSheetEvaluatesAsArray uses to find
// array contexts. Arguments added by widening have a value kind and so give false, except for the
// function singled out below, where every index gives true.
bool TdxSpreadSheetFormulaFunctionToken::IsArrayParameter(int32_t AIndex) {
  // SUMPRODUCT declares one repeated value but multiplies arrays: its classic number marks it.
  constexpr uint16_t kSumProductNumber = 228;
  if (FInformation == nullptr) return false;
  if (FInformation->Token == kSumProductNumber) return true;
  const TdxSpreadSheetFunctionParamKindInfo& kinds = ParamKind();
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(kinds.size())) return false;
  const TdxSpreadSheetFunctionParamKind kind = kinds[static_cast<size_t>(AIndex)];
  return kind == TdxSpreadSheetFunctionParamKind::fpkArray ||
         kind == TdxSpreadSheetFunctionParamKind::fpkNonRequiredArray;
}

// Decides whether an area given to this parameter is split into its cells inside an array
// argument. It also goes by the declared kinds, so further arguments of a repeatable parameter
// give false and keep their area whole.
bool TdxSpreadSheetFormulaFunctionToken::ReadsAreaElementwise(int32_t AIndex) {
  if (FInformation == nullptr || !FInformation->ParamInfo) return false;
  // These look at the reference (its rows, columns, cells' formulas, first cell) whatever the
  // context.
  static const std::u16string_view kReferenceReaders[] = {u"ROW",         u"COLUMN", u"ISREF", u"N",
                                                          u"T",           u"CELL",   u"AREAS", u"ISFORMULA",
                                                          u"FORMULATEXT", u"SHEET",  u"SHEETS"};
  for (const std::u16string_view name : kReferenceReaders)
    if (FInformation->BuiltInName == name) return false;
  int32_t count = 0;
  TdxSpreadSheetFunctionParamKindInfo kinds;
  FInformation->ParamInfo(count, kinds);
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(kinds.size())) return false;
  const TdxSpreadSheetFunctionParamKind kind = kinds[static_cast<size_t>(AIndex)];
  return kind == TdxSpreadSheetFunctionParamKind::fpkValue ||
         kind == TdxSpreadSheetFunctionParamKind::fpkNonRequiredValue;
}

// In an array formula this keeps the area from being split into cells, so the procedure still
// receives the reference it needs for those numbers.
bool TdxSpreadSheetFormulaFunctionToken::BuildsArrayOfReference() const {
  // ROW and COLUMN of an area give the numbers of its rows or columns where an array is due.
  return FInformation != nullptr &&
         (FInformation->BuiltInName == u"ROW" || FInformation->BuiltInName == u"COLUMN");
}

// Looks for an array context around the token: an array formula, or an enclosing function at any
// depth that takes the argument holding it as an array. The token's own parameters do not count.
bool dxSpreadSheetEvaluatesAsArray(const TdxSpreadSheetFormulaToken* AToken) {
  if (AToken == nullptr) return false;
  if (AToken->Owner() != nullptr && AToken->Owner()->IsArrayFormula()) return true;
  const TdxSpreadSheetFormulaToken* child = AToken;
  // The variable child trails one level behind parent, so on reaching a function it is the
  // argument container the search came from. For WEEKDAY in SUMPRODUCT(WEEKDAY(C1:C3;2)) the first
  // parent is a plain container and is passed over; the next is SUMPRODUCT with that container as
  // argument 0.
  for (TdxSpreadSheetFormulaToken* parent = AToken->Parent(); parent != nullptr;
       child = parent, parent = parent->Parent()) {
    auto* function = dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(parent);
    if (function == nullptr) continue;
    int32_t index = 0;
    for (const TdxSpreadSheetFormulaToken* item = function->FirstChild(); item != nullptr && item != child;
         item = item->Next())
      ++index;
    if (function->IsArrayParameter(index)) return true;
  }
  return false;
}

// Goes by the declared kind of result, so it can be asked without evaluating. A value function
// computed elementwise still answers false here; its result is an array token that answers for
// itself.
bool TdxSpreadSheetFormulaFunctionToken::IsEnumeration() const {
  return FInformation != nullptr && FInformation->ResultKind == TdxSpreadSheetFunctionResultKind::frkArray;
}

void TdxSpreadSheetFormulaFunctionToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  String text;
  if (FInformation != nullptr) {
    // A defined name's formula has no controller of its own; it is written with the workbook's.
    const TdxSpreadSheetCustomFormulaController* controller = nullptr;
    if (FOwner != nullptr) {
      controller = FOwner->Controller();
      if (controller == nullptr && FOwner->View() != nullptr && FOwner->View()->SpreadSheet() != nullptr)
        controller = &FOwner->View()->SpreadSheet()->FormulaController();
    }
    if (controller != nullptr && controller->UseFunctionNamePrefix() && FInformation->Token == 255 &&
        FInformation->PrefixID > 0)
      text += FInformation->GetPrefix();
    // A function with a NamePtr gets its name from the format settings, while others are written
    // under their plain Name.
    text += FInformation->NamePtr != nullptr ? FormatSettings().GetFunctionName(*FInformation->NamePtr)
                                             : FInformation->Name;
  }
  text += u'(';
  BuildListText(text);
  text += u')';
  AStack.push_back(std::move(text));
}

// Only says that the elementwise way should be tried; EvaluateElementwise falls back to one
// ordinary call if no argument turns out larger than 1 x 1. Functions not declared to return a
// value are left to handle arrays themselves. FInformation must be set, which Evaluate checks
// beforehand.
bool TdxSpreadSheetFormulaFunctionToken::NeedsElementwiseEvaluation() {
  if (FInformation->ResultKind != TdxSpreadSheetFunctionResultKind::frkValue) return false;
  if (dxSpreadSheetEvaluatesAsArray(this)) return true;
  bool hasArray = false;
  ForEachToken([&](TdxSpreadSheetFormulaToken* AToken) {
    if (dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(AToken) != nullptr) hasArray = true;
  });
  return hasArray;
}

// Compares the counts before and after instead of testing for zero, because AResult may already
// hold values of earlier tokens in the same expression.
void TdxSpreadSheetFormulaFunctionToken::CallProcedure(TdxSpreadSheetFormulaResult& AResult,
                                                       const TdxSpreadSheetFormulaToken* AParams) {
  const int32_t count = AResult.Count();
  FInformation->Proc(AResult, AParams);
  // The contract is one value or one error; a procedure that pushed nothing gives #VALUE!.
  if (AResult.Validate() && AResult.Count() == count) AResult.SetError(EC::ecValue);
}

// The order matters: an unknown function is #NAME?, then the elementwise way is tried, and only
// then is the kept result used. Elementwise results are arrays and are not kept, since the cache
// has room for a single value.
void TdxSpreadSheetFormulaFunctionToken::Evaluate(TdxSpreadSheetFormulaResult& AResult) {
  if (FInformation == nullptr || FInformation->Proc == nullptr) {
    AResult.SetError(EC::ecName);
    return;
  }
  if (FIsDirtyParamInfo) InitializeParamInfo();
  if (NeedsElementwiseEvaluation()) {
    EvaluateElementwise(AResult);
    return;
  }
  // Replays the kept outcome, an error or a value, without running the procedure again. It stands
  // until ResetCalculatedState is called.
  if (FIsCachedResultPresent) {
    if (FCachedResultErrorCode != EC::ecNone)
      AResult.SetError(FCachedResultErrorCode);
    else
      AResult.AddValue(FCachedResultValue);
    return;
  }
  CallProcedure(AResult, FChildFirst);
  TdxSpreadSheetCustomFormulaController* controller = FOwner != nullptr ? FOwner->Controller() : nullptr;
  // Results are stored only while a calculation runs. An enumeration is left out, because storing
  // it would cut it down to one value and the next reader would lose the rest.
  if (controller != nullptr && controller->CalculationInProcess() &&
      (AResult.Count() == 0 || !AResult.LastItem()->IsEnumeration())) {
    FCachedResultErrorCode = AResult.ErrorCode();
    if (FCachedResultErrorCode == EC::ecNone && AResult.Count() > 0) {
      EC errorCode = EC::ecNone;
      AResult.LastItem()->GetValueRelatedWithCell(FOwner->Anchor(), FCachedResultValue, errorCode);
      // If reading the value fails, nothing counts as stored and the next evaluation calls the
      // procedure again. Errors returned by the procedure itself are kept just as values are.
      FIsCachedResultPresent = errorCode == EC::ecNone;
    } else {
      FIsCachedResultPresent = FCachedResultErrorCode != EC::ecNone;
    }
  }
}

// First finds the arguments that are arrays and the size they span together, then calls the
// procedure for each distinct element with single values put in their place. The results form one
// new array token. Arguments that are not arrays are passed on unchanged to every call.
void TdxSpreadSheetFormulaFunctionToken::EvaluateElementwise(TdxSpreadSheetFormulaResult& AResult) {
  // Each argument that takes a single value but is given an array (an array constant, an area in
  // an array formula, or an expression that yields one) is read element by element.
  struct TArgument {
    const TdxSpreadSheetFormulaToken* Container;
    std::unique_ptr<TdxSpreadSheetFormulaResult> Values;  // holds the evaluated array, if any
    // Points either into the argument's own chain or into Values, so Values has to live as long as
    // it is used. Moving the struct into the vector is harmless, since the evaluated result stays
    // where it is on the heap.
    TdxSpreadSheetFormulaToken* Array = nullptr;
    TdxSpreadSheetFormulaTokenDimension Size;
  };
  std::vector<TArgument> arguments;
  // An area standing alone is read element by element in an array formula, and inside an array
  // argument of an ordinary one (SUMPRODUCT(WEEKDAY(C1:C3;2))) where the parameter takes values:
  // a parameter that wants the reference itself (ROW, ISREF) or one of a sum's further ranges
  // keeps it. What an expression over the area computes is an array there, and is read element by
  // element.
  const bool isArrayFormula = FOwner != nullptr && FOwner->IsArrayFormula();
  const bool arrayContext = dxSpreadSheetEvaluatesAsArray(this);
  int32_t rows = 1, columns = 1;
  EC errorCode = EC::ecNone;
  int32_t index = 0;
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->Next(), ++index) {
    TArgument argument{child, nullptr, nullptr, {}};
    if (IsSingleValueParameter(index) && child->FirstChild() != nullptr) {
      TdxSpreadSheetFormulaToken* first = child->FirstChild();
      // Two cases split an area into cells: an array formula, unless the function is ROW or
      // COLUMN, and an array argument of an ordinary formula whose declared parameter takes a
      // value. Array constants are read elementwise in either case.
      const bool readsArea =
          (isArrayFormula && !BuildsArrayOfReference()) || (arrayContext && ReadsAreaElementwise(index));
      auto isArrayLike = [&](TdxSpreadSheetFormulaToken* AToken) {
        return dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(AToken) != nullptr ||
               (readsArea && dynamic_cast<TdxSpreadSheetFormulaAreaReferenceToken*>(AToken) != nullptr);
      };
      // A lone array or area is used directly. A function, a longer chain or a token with children
      // has to be evaluated before its result can be tested. Anything else, such as a single
      // constant, stays without an array and later goes through the proxy.
      if (first->Next() == nullptr && isArrayLike(first)) {
        argument.Array = first;
      } else if (first->Next() != nullptr ||
                 dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(first) != nullptr ||
                 first->HasChildren()) {
        argument.Values = dxSpreadSheetEvaluateTokens(FOwner, first);
        if (!argument.Values->Validate()) {
          errorCode = argument.Values->ErrorCode();
        } else if (argument.Values->Count() > 0 && isArrayLike(argument.Values->LastItem())) {
          argument.Array = argument.Values->LastItem();
        }
      }
      if (argument.Array != nullptr) {
        EC dimensionError = EC::ecNone;
        const TdxSpreadSheetFormulaTokenDimension size = argument.Array->GetDimension(dimensionError);
        argument.Size = size;
        if (dimensionError != EC::ecNone) errorCode = dimensionError;
        // The result spans the largest size in each direction, so a 3 x 1 and a 1 x 4 argument
        // give 3 x 4.
        rows = std::max(rows, size.RowCount);
        columns = std::max(columns, size.ColumnCount);
      }
    }
    arguments.push_back(std::move(argument));
  }
  if (errorCode != EC::ecNone) {
    AResult.SetError(errorCode);
    return;
  }
  // Nothing to spread: the procedure gets the original argument containers, and the result is a
  // plain value instead of a 1 x 1 array.
  if (rows == 1 && columns == 1) {
    CallProcedure(AResult, FChildFirst);
    return;
  }
  // The limit is 4194304 elements: 1048576 rows of 4 columns pass, a fifth column gives #NUM!. It
  // applies to the full size, before repeated rows are taken off. The cast comes first because the
  // product of two 32-bit counts could overflow.
  if (static_cast<int64_t>(rows) * columns > 4 * 1024 * 1024) {
    AResult.SetError(EC::ecNUM);
    return;
  }
  // Past the used cells of whole columns (rows) every element is the same: it is computed once.
  int32_t storedRows = 1, storedColumns = 1;
  for (const TArgument& argument : arguments) {
    if (argument.Array == nullptr) continue;
    int32_t distinctRows = rows, distinctColumns = columns;
    dxSpreadSheetDistinctExtent(argument.Array, argument.Size, rows, columns, distinctRows, distinctColumns);
    storedRows = std::max(storedRows, distinctRows);
    storedColumns = std::max(storedColumns, distinctColumns);
  }
  auto* array = new TdxSpreadSheetFormulaArrayToken();
  // Set before any element is added, because AddElement passes the array's owner on to each new
  // element.
  if (FOwner != nullptr) array->SetOwner(FOwner);
  // Has to come before rows and columns are cut to the stored size, as it needs the full one. A
  // result of 1048576 rows with 11 distinct ones stores 11 and repeats the last for the other
  // 1048565.
  array->SetRepeatedTail(rows - storedRows, columns - storedColumns);
  rows = storedRows;
  columns = storedColumns;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      // The per-element argument chain: a copy of each value for the replaced arguments, the
      // arguments' own containers for the others (borrowed through a wrapper chain).
      TdxSpreadSheetFormulaToken* params = nullptr;
      // Owns the wrappers for one element. They are freed at the end of each round, so memory does
      // not grow with the number of elements.
      std::vector<std::unique_ptr<TdxSpreadSheetFormulaToken>> containers;
      for (TArgument& argument : arguments) {
        auto* container = new TdxSpreadSheetFormulaToken();
        containers.emplace_back(container);
        if (argument.Array != nullptr) {
          // An error in one element becomes an error token among the arguments, so the procedure
          // itself decides what to do with it and the other elements are not affected.
          EC elementError = EC::ecNone;
          const Variant value = argument.Array->GetValueFromArray(i, j, elementError);
          TdxSpreadSheetFormulaToken* token =
              elementError != EC::ecNone ? static_cast<TdxSpreadSheetFormulaToken*>(
                                               new TdxSpreadSheetFormulaErrorValueToken(elementError))
                                         : new TdxSpreadSheetFormulaVariantToken(value);
          AddChild(container, token);
        } else {
          AddChild(container, new TdxSpreadSheetFormulaProxyToken(argument.Container));
        }
        container->SetOwner(FOwner);
        if (params == nullptr)
          params = container;
        else
          Add(containers[containers.size() - 2].get(), container);
      }
      // Declared after containers and therefore destroyed before them, so it never outlives the
      // argument tokens it was computed from.
      TdxSpreadSheetFormulaResult nested(FOwner);
      CallProcedure(nested, params);
      Variant value;
      EC elementError = nested.ErrorCode();
      if (elementError == EC::ecNone && nested.Count() > 0) value = nested.Value();
      // Read a second time because taking the value can itself end in an error, which then belongs
      // in the element.
      elementError = nested.ErrorCode();
      // A new row begins at the first column of each row but the first.
      array->AddElement(value, elementError, i > 0 && j == 0);
    }
  AResult.AddTemporary(array);
}

// The size is known only after evaluating, so asking for it runs the function. Without an owner,
// or when no value is left, it is 1 x 1; a failed evaluation passes on its error.
void TdxSpreadSheetFormulaFunctionToken::ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                                                          TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  ADimension.SetDimension(1, 1);
  AErrorCode = EC::ecNone;
  if (FOwner == nullptr) return;
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = dxSpreadSheetEvaluateTokens(FOwner, nullptr);
  result->ClearValues();
  Evaluate(*result);
  if (!result->Validate()) {
    AErrorCode = result->ErrorCode();
    return;
  }
  // The comparison with this guards against endless recursion: if the function were its own last
  // result, asking that for its dimension would lead straight back here.
  if (result->Count() > 0 && result->LastItem() != this)
    ADimension = result->LastItem()->GetDimension(AErrorCode);
}

// Evaluates the function and passes an array or area result on to its own ForEachValue. A single
// value makes one callback with true as second argument, where array elements pass false. A failed
// evaluation returns false without calling AProc.
bool TdxSpreadSheetFormulaFunctionToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                                      TdxSpreadSheetForEachData* AData,
                                                      TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  if (FOwner == nullptr) {
    AErrorCode = EC::ecValue;
    return false;
  }
  TdxSpreadSheetFormulaResult result(FOwner);
  Evaluate(result);
  if (!result.Validate()) {
    AErrorCode = result.ErrorCode();
    return false;
  }
  if (result.Count() > 0 && result.LastItem()->IsEnumeration())
    return result.LastItem()->ForEachValue(AProc, AData, AErrorCode);
  const Variant value = result.Value();
  AErrorCode = result.ErrorCode();
  return AProc(value, true, AErrorCode, AData, nullptr) && AErrorCode == EC::ecNone;
}

void TdxSpreadSheetFormulaFunctionToken::GetValue(Variant& AValue,
                                                  TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  GetValueRelatedWithCell(FOwner != nullptr ? FOwner->Anchor() : TPoint{0, 0}, AValue, AErrorCode);
}

// Evaluates the function and leaves it to the last result to give its value for ACell. With no
// owner, or no value left, the outcome is #VALUE!; a failed evaluation keeps its own code.
void TdxSpreadSheetFormulaFunctionToken::GetValueRelatedWithCell(const TPoint& ACell, Variant& AValue,
                                                                 TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant();
  if (FOwner == nullptr) {
    AErrorCode = EC::ecValue;
    return;
  }
  TdxSpreadSheetFormulaResult result(FOwner);
  Evaluate(result);
  if (!result.Validate() || result.Count() == 0) {
    AErrorCode = result.Validate() ? EC::ecValue : result.ErrorCode();
    return;
  }
  result.LastItem()->GetValueRelatedWithCell(ACell, AValue, AErrorCode);
}

// Has to run before a function is calculated anew: while a stored result is present, Evaluate
// returns it even if the cells it was computed from have changed.
void TdxSpreadSheetFormulaFunctionToken::ResetCalculatedState() {
  FIsCachedResultPresent = false;
  FCachedResultValue = Variant();
  FCachedResultErrorCode = EC::ecNone;
  TdxSpreadSheetListToken::ResetCalculatedState();
}

// --- parentheses and unresolved names ------------------------------------------------------------

void TdxSpreadSheetFormulaParenthesesToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(u"(" + ChainText(FChildFirst) + ClosingBlanks() + u")");
}

// The inner chain is computed in a result of its own and then handed over as one, so its operators
// cannot reach values that the outer expression has already pushed. Empty parentheses add nothing.
void TdxSpreadSheetFormulaParenthesesToken::Evaluate(TdxSpreadSheetFormulaResult& AResult) {
  if (FChildFirst == nullptr) return;
  AResult.AddResultValue(dxSpreadSheetEvaluateTokens(FOwner, FChildFirst));
}

// Gives the part before the name. An external link is written as its book text and "!", with
// quotes around the text when external links are expanded; a name without a link gets no prefix.
String TdxSpreadSheetFormulaUnknownToken::LinkPrefix() const {
  if (!FLink) return String();
  auto* external = dynamic_cast<TdxSpreadSheet3DExternalReferenceLink*>(FLink.get());
  const String text = external != nullptr ? external->BookText() : FLink->ToText(FormatSettings());
  if (external == nullptr) return text;  // a sheet link carries its own "!"
  if (FormatSettings().ExpandExternalLinks()) return u"'" + text + u"'!";
  return text + u"!";
}

void TdxSpreadSheetFormulaUnknownToken::Evaluate(TdxSpreadSheetFormulaResult& AResult) {
  AResult.SetError(EC::ecName);
}

// The callback is never called, since there is no value to visit, and the caller learns of the
// failure from the code.
bool TdxSpreadSheetFormulaUnknownToken::ForEachValue(TdxSpreadSheetForEachCallBack,
                                                     TdxSpreadSheetForEachData*,
                                                     TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AErrorCode = EC::ecName;
  return false;
}

// Sets the error text as the value besides the code, so a reader that shows only the value still
// displays the error.
void TdxSpreadSheetFormulaUnknownToken::GetValue(Variant& AValue,
                                                 TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(dxSpreadSheetErrorCodeToString(EC::ecName));
  AErrorCode = EC::ecName;
}

void TdxSpreadSheetFormulaUnknownToken::GetValueRelatedWithCell(const TPoint&, Variant& AValue,
                                                                TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  GetValue(AValue, AErrorCode);
}

void TdxSpreadSheetFormulaUnknownNameToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(LinkPrefix() + FName);
}

// The arguments are written in full although the call cannot be computed, so the formula keeps its
// text. The name is taken as stored and does not pass through the format settings.
void TdxSpreadSheetFormulaUnknownFunctionToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  String text = LinkPrefix() + FName + u"(";
  BuildListText(text);
  text += u')';
  AStack.push_back(std::move(text));
}
