// Lookup and reference functions: the searches (VLOOKUP, HLOOKUP, LOOKUP, MATCH), the reference
// builders (INDEX, OFFSET, INDIRECT, ADDRESS), CHOOSE and the shape functions.

#include <algorithm>
#include <cmath>

#include "platform/text/Case.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaParser.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

using platform::Variant;
using platform::VariantType;
using namespace dxFunctions;

namespace {

// Finds values in rows and columns, and builds, resolves or measures references. LookupCore,
// fnLookup and fnMatch cut a TdxSpreadSheetVector out of the table argument and search it with
// FindApproximateIndex, a binary search, or FindExactIndex, a walk from the start; both rest on
// CompareLookup and return -1 for not found. INDEX, OFFSET and INDIRECT reduce a reference to a
// sheet and rectangle with ReferenceArea and push a new one through AddAreaReference. Errors
// travel in two places: a local EC filled by token calls, which has to be copied to Sender, and
// Sender's own state, tested with Validate.
bool IsNumberItem(const Variant& AValue) { return AValue.IsNumeric() || AValue.Type() == VariantType::Date; }

// -1: the lookup value sorts before the item, 0 equal, 1 after, -2 incomparable.
int32_t CompareLookup(const Variant& ALookup, const TdxSpreadSheetVectorValue& AItem) {
  // An error in the table is incomparable and not a failure, so the searches step over it.
  if (AItem.IsError()) return -2;
  const Variant& item = AItem.Value;
  if (ALookup.IsNull() || ALookup.IsEmpty()) {
    if (!IsNumberItem(item)) return -2;
    const double d = 0 - AsNumber(item);
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
  }
  if (ALookup.Type() == VariantType::Boolean) {
    // Kinds are never converted into one another: the number 1 matches neither TRUE nor the text
    // "1". Among booleans FALSE sorts before TRUE.
    if (item.Type() != VariantType::Boolean) return -2;
    return ALookup.AsBoolean() == item.AsBoolean() ? 0 : (ALookup.AsBoolean() ? 1 : -1);
  }
  if (IsNumberItem(ALookup)) {
    if (!IsNumberItem(item)) return -2;
    const double d = AsNumber(ALookup) - AsNumber(item);
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
  }
  if (ALookup.Type() == VariantType::String) {
    if (item.Type() != VariantType::String) return -2;
    const int32_t r = platform::text::AnsiCompareText(ALookup.AsString(), item.AsString());
    // Folded to exactly -1, 0 or 1 because the searches test for those values; a raw result of -5
    // would be taken for an incomparable item.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
  return -2;
}

// Binary search over a vector that may also hold items the lookup value cannot be compared with,
// such as errors or other kinds. It keeps references to both constructor arguments, so they must
// outlive it.
class TSortedSearch {
 public:
  TSortedSearch(const Variant& ALookup, const TdxSpreadSheetVector& AVector)
      : FLookup(ALookup), FVector(AVector) {}

  // Finds an equal item, or else the last one that sorts before the lookup value, in a range
  // sorted upwards. For 10, 20, 30, 40 and 25 the middle is 20 at index 1; the right part then
  // tries 30 and returns -1, so index 1 stands.
  int32_t Ascending(int32_t ALow, int32_t AHigh, int32_t ADepth = 0) {
    // An emptied range means not found. Each call at least halves the range, so an int32_t range
    // is used up in about 32 levels, well below the bound of 64.
    if (AHigh < ALow || ADepth > 64) return -1;
    // Written this way because ALow + AHigh could overflow for large indexes.
    const int32_t mid = ALow + (AHigh - ALow) / 2;
    const int32_t r = Compare(mid);
    if (r == -1) return Ascending(ALow, mid - 1, ADepth + 1);
    if (r == 0) return mid;
    if (r == 1) {
      // The middle item already qualifies, so it is the answer unless the right part finds a later
      // one; a -1 from there falls back to mid.
      const int32_t e = Ascending(mid + 1, AHigh, ADepth + 1);
      return e >= mid ? e : mid;
    }
    // The middle item cannot be compared, so the nearest comparable one after it decides which
    // side to search.
    int32_t n = FVector.GetNextItemIndex(mid, true);
    while (n >= 0 && n <= AHigh && Compare(n) == -2) n = FVector.GetNextItemIndex(n, true);
    // Nothing comparable up to AHigh: n is put back to mid, which skips the block below and sends
    // the search to the left part.
    if (n < 0 || n > AHigh) n = mid;
    if (n > mid) {
      const int32_t r2 = Compare(n);
      if (r2 == 0) return n;
      if (r2 == 1) {
        if (FVector.IsAllItems()) return n;
        const int32_t e = Ascending(n + 1, AHigh, ADepth + 1);
        return e >= n ? e : n;
      }
    }
    // Reached when the next comparable item sorts after the lookup value or there is none, so the
    // answer can only lie before mid. For 10, an error, 30 and a lookup of 15, index 1 is
    // incomparable, 30 is too large, and the left part gives index 0.
    return Ascending(ALow, mid - 1, ADepth + 1);
  }

  // The mirror of Ascending for items sorted downwards: an equal item, or else the last one still
  // greater than the lookup value. For 40, 30, 20, 10 and 25 it returns index 1, the 30.
  int32_t Descending(int32_t ALow, int32_t AHigh, int32_t ADepth = 0) {
    if (AHigh < ALow || ADepth > 64) return -1;
    if (Compare(ALow) == 0) return ALow;
    const int32_t mid = ALow + (AHigh - ALow) / 2;
    const int32_t r = Compare(mid);
    if (r == -1) {
      // The middle item is greater than the lookup value and so a candidate; a later item that is
      // still greater or equal is preferred.
      const int32_t e = Descending(mid + 1, AHigh, ADepth + 1);
      return e >= mid ? e : mid;
    }
    if (r == 0) return mid;
    if (r == 1) return Descending(ALow, mid - 1, ADepth + 1);
    // Here the nearest comparable item is sought before mid, where Ascending looks after it.
    int32_t p = FVector.GetNextItemIndex(mid, false);
    while (p >= 0 && Compare(p) == -2) p = FVector.GetNextItemIndex(p, false);
    if (p < 0) p = mid;
    if (p < mid) {
      const int32_t r2 = Compare(p);
      if (r2 == -1) {
        if (FVector.IsAllItems()) return p;
        // The item at p is greater than the lookup value, so a better answer can only lie beyond
        // mid; p is kept in case nothing is found there.
        const int32_t e = Descending(mid + 1, AHigh, ADepth + 1);
        return e >= 0 ? e : p;
      }
      if (r2 == 0) return p;
      // The item at p is already smaller than the lookup value, which rules out everything from p
      // onwards.
      return Descending(ALow, p - 1, ADepth + 1);
    }
    // Nothing comparable precedes mid, so only the right part is left to search.
    return Descending(mid + 1, AHigh, ADepth + 1);
  }

  int32_t Compare(int32_t AIndex) { return CompareLookup(FLookup, FVector.Items(AIndex)); }

 private:
  const Variant& FLookup;
  const TdxSpreadSheetVector& FVector;
};

// Position of the best match in a sorted vector, or -1. The order of the items is taken on trust:
// AAscending must agree with how they are sorted.
int32_t FindApproximateIndex(const Variant& ALookupValue, const TdxSpreadSheetVector& AVector,
                             bool AAscending) {
  if (ALookupValue.IsNull() || ALookupValue.IsEmpty()) return -1;  // as in an exact match
  TSortedSearch search(ALookupValue, AVector);
  const int32_t length = AVector.Length();
  // An empty vector gives the range 0 to -1, which both searches answer with -1.
  int32_t i = AAscending ? search.Ascending(0, length - 1) : search.Descending(0, length - 1);
  // The binary search may land anywhere in a run of equal items, so the index is moved to a fixed
  // end: the last one going up, the first one going down. For 5, 7, 7, 7, 9 and 7 it lands on
  // index 2 and moves to 3; for 9, 7, 7, 7, 5 it moves from 2 back to 1.
  if (AAscending) {
    while (i >= 0 && i < length - 1 && search.Compare(i + 1) == 0) ++i;
  } else {
    while (i > 0 && search.Compare(i - 1) == 0) --i;
  }
  return i;
}

int32_t FindExactIndex(const Variant& ALookupValue, const TdxSpreadSheetVector& AVector) {
  // An empty cell looked up finds nothing, sorted or not: neither a blank nor the number 0 is it.
  if (ALookupValue.IsNull() || ALookupValue.IsEmpty()) return -1;
  // Wildcards count in exact searches alone; FindApproximateIndex compares the text as it stands.
  const bool mask = ALookupValue.Type() == VariantType::String && HasWildcards(ALookupValue.AsString());
  const int32_t length = AVector.Length();
  // Index 0 is examined first and GetNextItemIndex then leads from item to item; a negative index
  // ends the walk. The first match in order wins, so duplicates later on are not seen.
  for (int32_t index = 0; index >= 0 && index < length; index = AVector.GetNextItemIndex(index, true)) {
    const TdxSpreadSheetVectorValue item = AVector.Items(index);
    if (mask) {
      // A pattern is tried on text items alone, so "1*" does not find the number 12.
      if (!item.IsError() && item.Value.Type() == VariantType::String &&
          WildcardSearch(ALookupValue.AsString(), item.Value.AsString(), 1, false) == 1)
        return index;
    } else if (CompareLookup(ALookupValue, item) == 0) {
      return index;
    }
  }
  return -1;
}

// Makes one item of a result vector the result of the call: its error becomes the error of the
// call, and a blank is returned as 0.
void PushVectorItem(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetVector& AVector,
                    int32_t AIndex) {
  const TdxSpreadSheetVectorValue item = AVector.Items(AIndex);
  if (item.IsError()) {
    Sender.SetError(item.ErrorCode);
    return;
  }
  Sender.AddValue(IsEmptyOrNullValue(item.Value) ? Variant(int32_t{0}) : item.Value);
}

// Reads the value to search for. A failure is left on Sender and not returned, so callers must
// call Validate before they use the value.
Variant LookupValue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant lookup;
  Sender.ExtractParameter(lookup, AParams, 0);
  if (lookup.IsEmpty()) lookup = Variant(platform::VariantNull{});
  return lookup;
}

// Returns null when the formula has no owner or does not sit on a table view; callers have to test
// for it.
TdxSpreadSheetTableView* FormulaSheet(TdxSpreadSheetFormulaResult& Sender) {
  return Sender.Owner() != nullptr ? dynamic_cast<TdxSpreadSheetTableView*>(Sender.Owner()->View()) : nullptr;
}

// The sheet and rectangle of a reference token (whole rows or columns counted from index 0).
bool ReferenceArea(TdxSpreadSheetFormulaReferenceToken* AToken, TdxSpreadSheetCustomView*& AView,
                   TRect& AArea) {
  if (!AToken->GetReferenceArea(AView, AArea)) return false;
  // A reference that names no sheet of its own takes the view of its token.
  if (AView == nullptr) AView = AToken->View();
  // An open right or bottom edge is replaced by the last real index, so that callers can work out
  // sizes and limits from the rectangle.
  if (AArea.Right == dxSpreadSheetMaxInt) AArea.Right = dxSpreadSheetMaxColumnIndex;
  if (AArea.Bottom == dxSpreadSheetMaxInt) AArea.Bottom = dxSpreadSheetMaxRowIndex;
  return true;
}

// Pushes an absolute reference to a rectangle of a sheet, owned by the stack.
void AddAreaReference(TdxSpreadSheetFormulaResult& Sender, TdxSpreadSheetCustomView* AView,
                      const TRect& AArea) {
  using R = TdxSpreadSheetReference;
  // A rectangle of one cell becomes a cell reference and anything larger an area reference. The
  // rectangle holds sheet indexes and not distances from the formula's cell, which is why each
  // part is created as absolute.
  if (AArea.Left == AArea.Right && AArea.Top == AArea.Bottom) {
    Sender.AddTemporary(new TdxSpreadSheetFormula3DReferenceToken(
        std::make_unique<TdxSpreadSheet3DReferenceLink>(AView), R::Create(AArea.Top, /*AIsAbsolute=*/true),
        R::Create(AArea.Left, /*AIsAbsolute=*/true)));
    return;
  }
  Sender.AddTemporary(new TdxSpreadSheetFormula3DAreaReferenceToken(
      std::make_unique<TdxSpreadSheet3DReferenceLink>(AView), nullptr, R::Create(AArea.Top, true),
      R::Create(AArea.Left, /*AIsAbsolute=*/true), R::Create(AArea.Bottom, /*AIsAbsolute=*/true),
      R::Create(AArea.Right, /*AIsAbsolute=*/true)));
}

// The members of the first argument: the items of a union, else the token itself.
std::vector<TdxSpreadSheetFormulaToken*> AreaMembers(TdxSpreadSheetFormulaResult& Sender,
                                                     const TdxSpreadSheetFormulaToken* AParams, EC& AError) {
  // These are borrowed pointers into tokens that exist elsewhere; callers must not delete them.
  std::vector<TdxSpreadSheetFormulaToken*> members;
  const TdxSpreadSheetFormulaToken* first = AParams != nullptr ? AParams->FirstChild() : nullptr;
  if (first == nullptr) {
    AError = EC::ecNA;
    return members;
  }
  TdxSpreadSheetFormulaToken* token = ResolveArgument(Sender, AParams, AError);
  if (AError != EC::ecNone) return members;
  // Arrays and function calls are kept out of the union branch: an array counts as one member of
  // its own below, whatever children it has.
  if (dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(token) == nullptr &&
      dynamic_cast<TdxSpreadSheetListToken*>(token) != nullptr &&
      dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(token) == nullptr) {
    for (TdxSpreadSheetFormulaToken* item = token->FirstChild(); item != nullptr; item = item->Next()) {
      // A union item may wrap its reference in a token of its own, in which case the child is the
      // real member.
      TdxSpreadSheetFormulaToken* member = item->FirstChild() != nullptr ? item->FirstChild() : item;
      if (dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(member) == nullptr &&
          dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(member) == nullptr) {
        // One unsuitable item rejects the whole union, and the members gathered so far are
        // dropped.
        AError = EC::ecNA;
        return {};
      }
      members.push_back(member);
    }
  } else if (dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(token) != nullptr ||
             dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(token) != nullptr) {
    members.push_back(token);
  } else {
    AError = EC::ecNA;
  }
  return members;
}

// VLOOKUP when AVertical is true, HLOOKUP otherwise: searches the first column or row of the table
// and returns the item at the same position in the column or row asked for. Not found is reported
// before a bad index, so a call with both faults ends in ecNA.
void LookupCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                bool AVertical) {
  const Variant lookup = LookupValue(Sender, AParams);
  double indexValue = 0;
  double rangeLookup = 1;
  if (!Sender.Validate() || !ReadNumberDef(Sender, AParams, 2, 0, 0, indexValue) ||
      !ReadNumberDef(Sender, AParams, 3, 1, 0, rangeLookup))
    return;
  // The argument counts from 1, so 1 becomes 0 and names the searched column or row itself. An
  // index left at its default of 0 becomes -1 and is refused below.
  const int64_t index = TruncIndex(indexValue) - 1;
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* table = ResolveArgument(Sender, Parameter(AParams, 1), error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  const TdxSpreadSheetFormulaTokenDimension dimension = table->GetDimension(error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  std::unique_ptr<TdxSpreadSheetVector> search = AVertical ? Sender.ExtractColumnFromRange(table, 0, error)
                                                           : Sender.ExtractRowFromRange(table, 0, error);
  if (!Sender.Validate() || search == nullptr) return;
  // Any nonzero fourth argument asks for the approximate search, which needs the first column or
  // row sorted upwards. Zero asks for an exact match in any order.
  const int32_t position =
      rangeLookup != 0 ? FindApproximateIndex(lookup, *search, true) : FindExactIndex(lookup, *search);
  if (position < 0) {
    Sender.SetError(EC::ecNA);
    return;
  }
  if (index < 0) {
    Sender.SetError(EC::ecValue);
    return;
  }
  // A table of three columns allows 0 to 2 here, so asking for column 4 gives index 3 and
  // ecRefErr.
  if (index >= (AVertical ? dimension.ColumnCount : dimension.RowCount)) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  // Cut from the same table as the search vector, so one position addresses the same row or column
  // in both.
  std::unique_ptr<TdxSpreadSheetVector> result =
      AVertical ? Sender.ExtractColumnFromRange(table, static_cast<int32_t>(index), error)
                : Sender.ExtractRowFromRange(table, static_cast<int32_t>(index), error);
  if (!Sender.Validate() || result == nullptr) return;
  PushVectorItem(Sender, *result, position);
}

}  // namespace

void fnVLookup(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LookupCore(Sender, AParams, true);
}
void fnHLookup(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LookupCore(Sender, AParams, false);
}

// The shape of the table decides the direction: wider than high searches the first row, while a
// square or taller one searches the first column. The search is approximate and expects ascending
// order.
void fnLookup(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const Variant lookup = LookupValue(Sender, AParams);
  if (!Sender.Validate()) return;
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* table = ResolveArgument(Sender, Parameter(AParams, 1), error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  const TdxSpreadSheetFormulaTokenDimension dimension = table->GetDimension(error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  const bool alongRow = dimension.RowCount < dimension.ColumnCount;
  std::unique_ptr<TdxSpreadSheetVector> search =
      alongRow ? Sender.ExtractRowFromRange(table, 0, error) : Sender.ExtractColumnFromRange(table, 0, error);
  if (!Sender.Validate() || search == nullptr) return;
  std::unique_ptr<TdxSpreadSheetVector> result;
  // Without a third argument the result comes from the far edge of the table itself. With 5 rows
  // and 3 columns, last is 2 and the third column is used; with 2 rows and 6 columns, last is 1
  // and the second row is used.
  if (!TdxSpreadSheetFormulaResult::ParameterExists(AParams, 2)) {
    const int32_t last = std::min(dimension.ColumnCount, dimension.RowCount) - 1;
    result = alongRow ? Sender.ExtractRowFromRange(table, last, error)
                      : Sender.ExtractColumnFromRange(table, last, error);
  } else {
    TdxSpreadSheetFormulaToken* resultToken = ResolveArgument(Sender, Parameter(AParams, 2), error);
    if (error != EC::ecNone) {
      Sender.SetError(error);
      return;
    }
    const TdxSpreadSheetFormulaTokenDimension resultDimension = resultToken->GetDimension(error);
    if (error != EC::ecNone) {
      Sender.SetError(error);
      return;
    }
    // The result range must be a single row or column, otherwise a position in it would be
    // ambiguous.
    if (resultDimension.RowCount > 1 && resultDimension.ColumnCount > 1) {
      Sender.SetError(EC::ecNA);
      return;
    }
    // A single cell counts as a row here.
    const bool resultAlongRow = resultDimension.RowCount == 1;
    // A reference is asked for as many items as the search vector has, in the direction of its own
    // shape. An array can offer no more than it holds, hence the length test after the search.
    if (auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(resultToken))
      result = reference->ExtractVector(search->Length(), !resultAlongRow);
    else
      result = resultAlongRow ? Sender.ExtractRowFromRange(resultToken, 0, error)
                              : Sender.ExtractColumnFromRange(resultToken, 0, error);
  }
  if (!Sender.Validate() || result == nullptr) return;
  const int32_t position = FindApproximateIndex(lookup, *search, true);
  if (position < 0 || position >= result->Length()) {
    Sender.SetError(EC::ecNA);
    return;
  }
  PushVectorItem(Sender, *result, position);
}

// Finds the relative position of a value in a single row or column. A positive match type searches
// an ascending range, a negative one a descending range, and zero looks for an exact match in any
// order.
void fnMatch(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant lookup;
  double matchType = 1;
  if (!Sender.ExtractParameterDef(lookup, Variant(int32_t{0}), AParams, 0) ||
      !ReadNumberDef(Sender, AParams, 2, 1, 0, matchType))
    return;
  // An omitted value is 0; an empty cell stays empty, which no search finds.
  if (lookup.IsEmpty() &&
      (Parameter(AParams, 0) == nullptr || Parameter(AParams, 0)->FirstChild() == nullptr))
    lookup = Variant(int32_t{0});
  const TdxSpreadSheetFormulaToken* second = Parameter(AParams, 1);
  if (second == nullptr || second->FirstChild() == nullptr) {
    Sender.SetError(EC::ecNA);
    return;
  }
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* table = ResolveArgument(Sender, second, error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  const TdxSpreadSheetFormulaTokenDimension dimension = table->GetDimension(error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  // A range with several rows and several columns has no single position to return.
  if (dimension.RowCount > 1 && dimension.ColumnCount > 1) {
    Sender.SetError(EC::ecNA);
    return;
  }
  // A single cell has equal sides and is read as a column.
  std::unique_ptr<TdxSpreadSheetVector> vector = dimension.RowCount < dimension.ColumnCount
                                                     ? Sender.ExtractRowFromRange(table, 0, error)
                                                     : Sender.ExtractColumnFromRange(table, 0, error);
  if (!Sender.Validate() || vector == nullptr) return;
  const int32_t position =
      matchType != 0 ? FindApproximateIndex(lookup, *vector, matchType > 0) : FindExactIndex(lookup, *vector);
  if (position < 0) {
    Sender.SetError(EC::ecNA);
    return;
  }
  // Vector positions count from 0 and the result counts from 1 within the range, not from the edge
  // of the sheet.
  Sender.AddValue(position + 1);
}

// Picks a cell, row, column or whole area out of a reference, a union or an array. Where the
// source is a reference, the result is a reference too and not a copied value, so it can serve
// functions that need one.
void fnIndex(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  EC error = EC::ecNone;
  const std::vector<TdxSpreadSheetFormulaToken*> members = AreaMembers(Sender, AParams, error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  // Row and column default to 0, which means the whole extent in that direction; the area defaults
  // to the first.
  double rowValue = 0;
  double columnValue = 0;
  double areaValue = 1;
  if (!ReadNumberDef(Sender, AParams, 1, 0, 0, rowValue) ||
      !ReadNumberDef(Sender, AParams, 2, 0, 0, columnValue) ||
      !ReadNumberDef(Sender, AParams, 3, 1, 1, areaValue))
    return;
  const double row = Trunc(rowValue);
  const double column = Trunc(columnValue);
  const double area = Trunc(areaValue);
  // The area is checked against both ends, here and just below, before it is used as a subscript
  // of members.
  if (row < 0 || column < 0 || area > static_cast<double>(members.size())) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  if (area < 1) {
    Sender.SetError(EC::ecValue);
    return;
  }
  TdxSpreadSheetFormulaToken* token = members[static_cast<size_t>(area) - 1];
  if (row == 0 && column == 0) {
    // With both indexes 0 the whole member is the answer. It is added with Add and not
    // AddTemporary, because the token was not created here.
    Sender.Add(token);
    return;
  }
  const TdxSpreadSheetFormulaTokenDimension dimension = token->GetDimension(error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  // A single row or column takes a lone index along itself.
  double r = row;
  double c = column;
  // With a lone index on a single row, the number counts columns: INDEX(A1:E1,3) turns r = 3 into
  // r = 1, c = 3. Without the swap it would fail the row limit below.
  if (TdxSpreadSheetFormulaResult::GetParamsCount(AParams) == 2 && dimension.RowCount == 1 &&
      dimension.ColumnCount > 1) {
    c = r;
    r = 1;
  }
  if (r > dimension.RowCount || c > dimension.ColumnCount) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  if (auto* array = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(token)) {
    // Both indexes name one element, which is pushed as a value; if one of them is 0, a whole row
    // or column is cut out as a new array.
    if (r > 0 && c > 0) {
      Variant value;
      array->GetValueAsArrayItem(static_cast<int32_t>(r) - 1, static_cast<int32_t>(c) - 1, value, error);
      if (error != EC::ecNone)
        Sender.SetError(error);
      else
        Sender.AddValue(value);
      return;
    }
    TdxSpreadSheetFormulaArrayToken* part =
        c == 0 ? array->ExtractRowAsArray(static_cast<int32_t>(r) - 1, error)
               : array->ExtractColumnAsArray(static_cast<int32_t>(c) - 1, error);
    if (error != EC::ecNone || part == nullptr) {
      // The extracted part belongs to this function until AddTemporary takes it, so it has to be
      // freed on the error path. Deleting a null pointer does nothing.
      delete part;
      Sender.SetError(error != EC::ecNone ? error : EC::ecRefErr);
      return;
    }
    Sender.AddTemporary(part);
    return;
  }
  auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(token);
  TdxSpreadSheetCustomView* view = nullptr;
  TRect rect{};
  if (reference == nullptr || !ReferenceArea(reference, view, rect)) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  // Starts from the full rectangle and narrows just the directions with an index above 0.
  // INDEX(B2:D5,0,2) has Left = 1, so both column edges become 1 + 2 - 1 = 2 and the result is
  // C2:C5.
  TRect result = rect;
  if (r > 0) result.Top = result.Bottom = rect.Top + static_cast<int32_t>(r) - 1;
  if (c > 0) result.Left = result.Right = rect.Left + static_cast<int32_t>(c) - 1;
  AddAreaReference(Sender, view, result);
}

// Moves a reference by rows and columns and optionally resizes it. The result is a new reference;
// no cell is read from the moved area.
void fnOffset(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* token = ResolveArgument(Sender, AParams, error);
  auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(token);
  if (error != EC::ecNone || reference == nullptr) {
    Sender.SetError(error != EC::ecNone ? error : EC::ecValue);
    return;
  }
  TdxSpreadSheetCustomView* view = nullptr;
  TRect rect{};
  if (!ReferenceArea(reference, view, rect)) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  const int32_t height0 = rect.Bottom - rect.Top + 1;
  const int32_t width0 = rect.Right - rect.Left + 1;
  double rows = 0;
  double cols = 0;
  // Without explicit sizes the moved area keeps those of the original.
  double height = height0;
  double width = width0;
  if (!ReadNumber(Sender, AParams, 1, rows) || !ReadNumber(Sender, AParams, 2, cols) ||
      !ReadNumberDef(Sender, AParams, 3, height0, height0, height) ||
      !ReadNumberDef(Sender, AParams, 4, width0, width0, width))
    return;
  // Fractions are cut off before the zero test, so a height of 0.5 counts as 0 and gives ecRefErr.
  rows = Trunc(rows);
  cols = Trunc(cols);
  height = Trunc(height);
  width = Trunc(width);
  if (height == 0 || width == 0) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  // The edges are worked out as doubles, so huge offsets cannot overflow int32_t; they are
  // converted only after the limits below have been checked.
  const double left = rect.Left + cols;
  const double top = rect.Top + rows;
  // A negative size extends to the left or upwards and still includes the starting cell: left = 5
  // and width = -3 give right = 3, which is the three columns 3 to 5.
  double right = width > 0 ? left + width - 1 : left + width + 1;
  double bottom = height > 0 ? top + height - 1 : top + height + 1;
  if (std::min(left, right) < 0 || std::min(top, bottom) < 0 ||
      std::max(left, right) > dxSpreadSheetMaxColumnIndex ||
      std::max(top, bottom) > dxSpreadSheetMaxRowIndex) {
    // A reference moved off the sheet reads as no reference.
    Sender.SetError(EC::ecRefErr);
    return;
  }
  // A negative size leaves right before left or bottom above top, so the corners are put in order
  // here.
  TRect result{static_cast<int32_t>(std::min(left, right)), static_cast<int32_t>(std::min(top, bottom)),
               static_cast<int32_t>(std::max(left, right)), static_cast<int32_t>(std::max(top, bottom))};
  AddAreaReference(Sender, view, result);
}

// Turns text into a reference by parsing it as a formula in the context of the calling cell. Text
// that does not come out as a single valid reference gives ecRefErr.
void fnIndirect(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const String text = Sender.ExtractStringParameter(AParams, 0);
  if (!Sender.Validate()) return;
  if (text.empty()) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  // Text that spells an error code yields that very error and is not parsed.
  for (EC code : {EC::ecNull, EC::ecDivByZero, EC::ecValue, EC::ecRefErr, EC::ecName, EC::ecNUM, EC::ecNA})
    if (SameTextIgnoreCase(text, dxSpreadSheetUtils::ErrorCodeToString(code))) {
      Sender.SetError(code);
      return;
    }
  double a1 = 1;
  if (!ReadNumberDef(Sender, AParams, 1, 1, 0, a1)) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  auto* owner = dynamic_cast<TdxSpreadSheetFormula*>(Sender.Owner());
  TdxSpreadSheetTableView* formulaSheet = FormulaSheet(Sender);
  TdxCustomSpreadSheet* book = formulaSheet != nullptr ? formulaSheet->SpreadSheet() : nullptr;
  // The workbook is needed by the parser and the cell by the scratch formula, so a formula without
  // either cannot resolve the text.
  if (owner == nullptr || owner->Cell() == nullptr || book == nullptr) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  TdxSpreadSheetBoundFormulaParser parser(book);
  // Zero in the second argument makes the parser read R1C1 notation; any other number means A1
  // notation.
  parser.FormatSettings().R1C1Reference = a1 == 0;
  // A scratch formula that lives for this call alone. It is given the caller's cell before
  // parsing, so that the text is read from that position.
  TdxSpreadSheetFormula formula(nullptr);
  formula.SetPendingCell(owner->Cell());
  TdxSpreadSheetFormulaToken* first = nullptr;
  if (parser.ParseFormula(u"=" + text, formula) &&
      parser.ErrorCode() == TdxSpreadSheetFormulaParserErrorCode::pecNone)
    first = formula.Tokens();
  // A single token is demanded, so text such as "A1+1" is refused even though it parses.
  auto* reference = first != nullptr && first->Next() == nullptr
                        ? dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(first)
                        : nullptr;
  if (reference == nullptr || reference->IsError()) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  TdxSpreadSheetCustomView* view = nullptr;
  TRect rect{};
  if (!ReferenceArea(reference, view, rect)) {
    Sender.SetError(EC::ecRefErr);
    return;
  }
  // The parsed token hangs on the local formula, so its area goes into a new token that can
  // outlive this call.
  AddAreaReference(Sender, view, rect);
}

// Builds the text of a cell address from numbers; neither the cell nor the sheet has to exist, as
// nothing is looked up.
void fnAddress(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double rowValue = 0;
  double columnValue = 0;
  double absValue = 1;
  double a1 = 1;
  Variant sheetText;
  if (!ReadNumber(Sender, AParams, 0, rowValue) || !ReadNumber(Sender, AParams, 1, columnValue) ||
      !ReadNumberDef(Sender, AParams, 2, 1, 1, absValue) || !ReadNumberDef(Sender, AParams, 3, 1, 1, a1) ||
      !Sender.ExtractParameterDef(sheetText, Variant(String()), Variant(String()), AParams, 4))
    return;
  const double row = Trunc(rowValue);
  const double column = Trunc(columnValue);
  const double absNum = Trunc(absValue);
  // Both numbers count from 1. The limits here are fixed in the code and do not follow the sheet
  // limits used by fnOffset.
  if (row < 1 || row > 65536 || column < 1 || column > 256 || absNum < 1 || absNum > 4) {
    Sender.SetError(EC::ecValue);
    return;
  }
  const bool r1c1 = a1 == 0;
  // The third argument selects the absolute parts: 1 both, 2 the row alone, 3 the column alone, 4
  // neither.
  TdxSpreadSheetReference rowPart =
      TdxSpreadSheetReference::Create(static_cast<int32_t>(row) - 1, absNum <= 2);
  TdxSpreadSheetReference columnPart =
      TdxSpreadSheetReference::Create(static_cast<int32_t>(column) - 1, absNum == 1 || absNum == 3);
  if (r1c1) {
    // A relative part in R1C1 notation is written as a distance, so the 1 taken off for the index
    // is added back. Row 2 and column 3 with mode 4 give offsets 2 and 3 and not 1 and 2.
    if (!rowPart.IsAbsolute()) rowPart.SetOffset(rowPart.Offset() + 1);
    if (!columnPart.IsAbsolute()) columnPart.SetOffset(columnPart.Offset() + 1);
  }
  const String sheet = sheetText.IsEmpty() || sheetText.IsNull() ? String() : sheetText.ToString();
  String prefix;
  // A sheet name with a space is wrapped in single quotes; without a name the exclamation mark is
  // left out as well.
  if (!sheet.empty()) prefix = (sheet.find(u' ') != String::npos ? u"'" + sheet + u"'" : sheet) + u"!";
  String text;
  TdxSpreadSheetReferenceAsString::Build(text, prefix, rowPart, columnPart, 0, 0, r1c1);
  Sender.AddValue(text);
}

void fnAreas(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  EC error = EC::ecNone;
  const std::vector<TdxSpreadSheetFormulaToken*> members = AreaMembers(Sender, AParams, error);
  if (error != EC::ecNone)
    Sender.SetError(error);
  else
    Sender.AddValue(static_cast<int32_t>(members.size()));
}

namespace {
// CHOOSE with an array of indexes: each element picks its value on its own. Returns false, having
// pushed nothing, when the index is a single value or fails as a whole, and fnChoose then takes
// over.
bool ChooseOverArray(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  TArrayArgument index;
  EvaluateArrayArgument(Sender, AParams, Variant(), index);
  if (index.Error != EC::ecNone || index.Dimension.Count() < 2) return false;
  std::vector<TArrayArgument> values;
  TdxSpreadSheetFormulaTokenDimension size = index.Dimension;
  // The first parameter is the index, so the values start at the next one. All of them are
  // evaluated, since any element may ask for any value.
  for (const TdxSpreadSheetFormulaToken* parameter = AParams->Next(); parameter != nullptr;
       parameter = parameter->Next()) {
    // This reference is good only until the next emplace_back, which may move the elements; it is
    // not kept beyond one round.
    TArrayArgument& value = values.emplace_back();
    EvaluateArrayArgument(Sender, parameter, Variant(int32_t{0}), value);
    if (value.Error == EC::ecNone) {
      size.RowCount = std::max(size.RowCount, value.Dimension.RowCount);
      size.ColumnCount = std::max(size.ColumnCount, value.Dimension.ColumnCount);
    }
  }
  int32_t rows = 1, columns = 1;
  DistinctArea({&index}, size, rows, columns);
  // The number of values varies from call to call, so they cannot go into one braced list; each is
  // measured alone and the largest extent is kept.
  for (const TArrayArgument& value : values) {
    int32_t valueRows = 1, valueColumns = 1;
    DistinctArea({&value}, size, valueRows, valueColumns);
    rows = std::max(rows, valueRows);
    columns = std::max(columns, valueColumns);
  }
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  array->SetRepeatedTail(size.RowCount - rows, size.ColumnCount - columns);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      Variant item;
      EC error = EC::ecNone;
      index.Item(i, j, item, error);
      if (error == EC::ecNone) {
        // Text or a blank as an index spoils its own element and not the whole array.
        if (!(item.IsNumeric() || item.Type() == VariantType::Boolean || item.Type() == VariantType::Date)) {
          error = EC::ecValue;
        } else {
          const double chosen = Trunc(AsNumber(item));
          // The limits are tested on the double before it is converted to a subscript, so a huge
          // or negative index never reaches values.
          if (chosen < 1 || chosen > 254 || chosen > static_cast<double>(values.size()))
            error = EC::ecValue;
          else
            values[static_cast<size_t>(chosen) - 1].Item(i, j, item, error);
        }
      }
      if (IsEmptyOrNullValue(item)) item = Variant(int32_t{0});
      array->AddElement(item, error, i > 0 && j == 0);
    }
  Sender.AddTemporary(array.release());
  return true;
}
}  // namespace

// Evaluates the index and then the chosen value alone, so errors in the other values have no
// effect.
void fnChoose(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  if (IsArrayCall(Sender, AParams) && ChooseOverArray(Sender, AParams)) return;
  double indexValue = 0;
  if (!ReadNumber(Sender, AParams, 0, indexValue)) return;
  const double index = Trunc(indexValue);
  // The index itself is one of the parameters, hence the 1 taken off. The limit below also
  // guarantees that the chosen parameter exists before it is dereferenced.
  const int32_t values = TdxSpreadSheetFormulaResult::GetParamsCount(AParams) - 1;
  if (index < 1 || index > 254 || index > values) {
    Sender.SetError(EC::ecValue);
    return;
  }
  const TdxSpreadSheetFormulaToken* chosen = Parameter(AParams, static_cast<int32_t>(index));
  // A value written but left empty gives 0, as an empty branch does in IF.
  if (chosen->FirstChild() == nullptr) {
    Sender.AddValue(Variant(int32_t{0}));
    return;
  }
  EvaluateTokenChain(chosen->FirstChild(), Sender, true);
}

namespace {
void RowColumn(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, bool ARow) {
  // Without an argument the position of the formula itself is meant; a result without an owner
  // falls back to 1.
  if (AParams == nullptr || AParams->FirstChild() == nullptr) {
    TdxSpreadSheetCustomFormula* owner = Sender.Owner();
    Sender.AddValue((owner != nullptr ? (ARow ? owner->AnchorRow() : owner->AnchorColumn()) : 0) + 1);
    return;
  }
  EC error = EC::ecNone;
  auto* reference =
      dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(ResolveArgument(Sender, AParams, error));
  TdxSpreadSheetCustomView* view = nullptr;
  TRect rect{};
  if (error != EC::ecNone || reference == nullptr || !ReferenceArea(reference, view, rect)) {
    Sender.SetError(error != EC::ecNone ? error : EC::ecValue);
    return;
  }
  // Where an array is due the numbers of every row (a column of them) or every column (a row).
  const int32_t first = ARow ? rect.Top : rect.Left;
  const int32_t last = ARow ? rect.Bottom : rect.Right;
  // Outside an array call a larger area answers with its first row or column: ROW(B3:B5) has Top =
  // 2 and gives 3. In an array call it gives 3, 4 and 5.
  if (last <= first || !IsArrayCall(Sender, AParams)) {
    Sender.AddValue(first + 1);
    return;
  }
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  // The flag starts a new row for each number after the first when rows are listed, which stacks
  // them; for columns it stays false and they form one row.
  for (int32_t index = first; index <= last; ++index)
    array->AddElement(Variant(index + 1), EC::ecNone, ARow && index > first);
  Sender.AddTemporary(array.release());
}

// Size of a reference or an array in one direction. A single number counts as 1x1, and any other
// single value gives ecValue.
void RowsColumns(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, bool ARows) {
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* token = ResolveArgument(Sender, AParams, error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  if (dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(token) != nullptr ||
      dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(token) != nullptr) {
    const TdxSpreadSheetFormulaTokenDimension dimension = token->GetDimension(error);
    if (error != EC::ecNone)
      Sender.SetError(error);
    else
      Sender.AddValue(ARows ? dimension.RowCount : dimension.ColumnCount);
    return;
  }
  Variant value;
  token->GetValue(value, error);
  if (error == EC::ecNone && value.IsNumeric()) {
    Sender.AddValue(1);
    return;
  }
  Sender.SetError(error != EC::ecNone ? error : EC::ecValue);
}
}  // namespace

void fnRow(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RowColumn(Sender, AParams, true);
}
void fnColumn(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RowColumn(Sender, AParams, false);
}
void fnRows(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RowsColumns(Sender, AParams, true);
}
void fnColumns(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RowsColumns(Sender, AParams, false);
}

// Follows the argument to a sheet, a cell and its formula. Each step yields null when the one
// before it failed, so a bad argument, an empty cell and a cell without a formula all end in ecNA;
// the code in error is not passed on.
void fnFormulaText(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  EC error = EC::ecNone;
  auto* reference =
      AParams != nullptr && AParams->FirstChild() != nullptr
          ? dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(ResolveArgument(Sender, AParams, error))
          : nullptr;
  TdxSpreadSheetCustomView* view = nullptr;
  TRect rect{};
  auto* sheet = reference != nullptr && ReferenceArea(reference, view, rect)
                    ? dynamic_cast<TdxSpreadSheetTableView*>(view)
                    : nullptr;
  // Of a larger area, the top left cell alone is considered.
  TdxSpreadSheetCell* cell = sheet != nullptr ? sheet->GetCell(rect.Top, rect.Left) : nullptr;
  TdxSpreadSheetCustomFormula* formula = cell != nullptr ? cell->AsFormula() : nullptr;
  // Every cell of an array formula's area shows the one formula, in the braces that mark it.
  TdxSpreadSheetCustomFormula* arrayFormula = nullptr;
  // A cell inside an array formula's area may have no formula of its own, so the controller is
  // asked which array formula covers it. An ordinary formula in the cell settles the matter
  // without that search.
  if (sheet != nullptr && (formula == nullptr || formula->IsArrayFormula()) &&
      sheet->SpreadSheet() != nullptr &&
      sheet->SpreadSheet()->FormulaController().GetArrayFormulaAtCell(sheet, rect.Top, rect.Left,
                                                                      arrayFormula) != 0)
    formula = arrayFormula;
  if (formula == nullptr) {
    Sender.SetError(EC::ecNA);
    return;
  }
  Sender.AddValue(formula->IsArrayFormula() ? u"{" + formula->AsText() + u"}" : formula->AsText());
}

void fnTranspose(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  // A cell holds one value: a transposed array standing alone in an ordinary formula has no place
  // to go. Given to a function or nested in an expression, the array is what the caller walks or
  // indexes, in any formula.
  const TdxSpreadSheetFormulaToken* call = AParams != nullptr ? AParams->Parent() : nullptr;
  // The parent of the first parameter is the call to this function; if that call has no parent, it
  // stands at the top level of the formula.
  const bool standsAlone = call == nullptr || call->Parent() == nullptr;
  if (standsAlone && (Sender.Owner() == nullptr || !Sender.Owner()->IsArrayFormula())) {
    Sender.SetError(EC::ecValue);
    return;
  }
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* token = ResolveArgument(Sender, AParams, error);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return;
  }
  const TdxSpreadSheetFormulaTokenDimension dimension = token->GetDimension(error);
  // The limit is checked before any element is created, so that a reference to whole columns does
  // not build an enormous array.
  if (error != EC::ecNone || dimension.Count() > 1000000) {
    Sender.SetError(error != EC::ecNone ? error : EC::ecValue);
    return;
  }
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  // Elements are appended row by row, so the outer loop runs over the source columns, each of
  // which becomes a row. {1,2,3;4,5,6} is appended as 1, 4, then 2, 5, then 3, 6, with a new row
  // started at i = 0.
  for (int32_t j = 0; j < dimension.ColumnCount; ++j)
    for (int32_t i = 0; i < dimension.RowCount; ++i) {
      Variant value;
      // An error in one source element is stored with that element and does not end the call.
      EC itemError = EC::ecNone;
      token->GetValueAsArrayItem(i, j, value, itemError);
      if (IsEmptyOrNullValue(value)) value = Variant(int32_t{0});
      array->AddElement(value, itemError, j > 0 && i == 0);
    }
  Sender.AddTemporary(array.release());
}
