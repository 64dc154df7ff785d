// Conditional aggregates: COUNTIF, COUNTIFS, SUMIF, SUMIFS, AVERAGEIF and AVERAGEIFS.

#include <algorithm>

#include "platform/core/FormatSettings.h"
#include "platform/text/Case.h"
#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

using platform::Variant;
using platform::VariantType;
using Op = TdxSpreadSheetFormulaOperation;
using namespace dxFunctions;

namespace {

// Raises texts to upper case and hands other types back unchanged. ConditionalStep and
// TConditionalData::Matches both pass a cell through it before MatchCriterion, so the equality
// tests there see cell texts in one case.
Variant UpperCasedText(const Variant& AValue) {
  if (AValue.Type() == VariantType::String) return Variant(platform::text::AnsiUpperCase(AValue.AsString()));
  return AValue;
}

// A number for an ordering comparison; texts are read as numbers. False when that fails.
bool OrderingNumber(const Variant& AValue, double& ANumber) {
  // Parsing uses the invariant settings, so a text such as "1.5" reads the same whatever format
  // settings the formula itself runs with.
  if (AValue.Type() == VariantType::String)
    return platform::TryStrToFloat(AValue.AsString(), ANumber, platform::FormatSettings::Invariant());
  ANumber = AsNumber(AValue);
  return true;
}

}  // namespace

// Works in three stages: blanks, then equality, then ordering. Each stage returns before the next,
// so the later ones can rely on both values being non-blank.
bool MatchCriterion(const Variant& AValue, const Variant& ACriterionValue, Op AOperation,
                    const String& ACriterionText) {
  const bool blank = IsEmptyOrNullValue(AValue);
  const bool blankCriterion = IsEmptyOrNullValue(ACriterionValue);
  // A blank equals nothing but another blank. A blank cell against 0 therefore passes "<>" and
  // fails "=", "<" and ">=", while two blanks pass "=", "<=" and ">=" and fail "<>", "<" and ">".
  if (blank || blankCriterion) {
    if (AOperation == Op::opNE) return !(blank && blankCriterion);
    return blank && blankCriterion &&
           (AOperation == Op::opLE || AOperation == Op::opEQ || AOperation == Op::opGE);
  }
  // Equality is widened step by step and opNE negates the final outcome. A new way of being equal
  // has to go before that return, or "=" and "<>" stop being exact opposites.
  if (AOperation == Op::opEQ || AOperation == Op::opNE) {
    bool equal = CompareFormulaValues(AValue, ACriterionValue, false) == 0;
    // Masks are tried only between two texts, so a number cell is not matched by a mask, whatever
    // its digits.
    if (!equal && AValue.Type() == VariantType::String && ACriterionValue.Type() == VariantType::String &&
        ACriterionValue.AsString().find_first_of(u"*?~") != String::npos)
      equal = WildcardCompareValues(ACriterionValue, AValue, 1, false) == 1;
    // Covers a criterion that was typed as text but is held as another type. With a value of 7 and
    // typed text "007", a text cell "007" differs from the number but equals what was typed.
    if (!equal && AValue.Type() == VariantType::String && !ACriterionText.empty())
      equal = AValue.AsString() == ACriterionText;
    return AOperation == Op::opEQ ? equal : !equal;
  }
  int32_t order = 0;
  // Two texts are ordered alphabetically without regard to case. Any other pair is compared as
  // numbers, so a text cell "10" against the criterion 9 gives a = 10, b = 9, order 1, and passes
  // ">" and ">=".
  if (AValue.Type() == VariantType::String && ACriterionValue.Type() == VariantType::String) {
    order = platform::text::AnsiCompareText(AValue.AsString(), ACriterionValue.AsString());
  } else {
    double a = 0;
    double b = 0;
    // A text that does not read as a number cannot be ordered against one: the cell is left out.
    if (!OrderingNumber(AValue, a) || !OrderingNumber(ACriterionValue, b)) return false;
    order = a < b ? -1 : (a > b ? 1 : 0);
  }
  switch (AOperation) {
    case Op::opLT:
      return order < 0;
    case Op::opLE:
      return order <= 0;
    case Op::opGE:
      return order >= 0;
    case Op::opGT:
      return order > 0;
    // Equality has returned above, so this is reached only by an operation that is not a
    // comparison, and such an operation matches nothing.
    default:
      return false;
  }
}

namespace {

// A range argument with the sheet and the rectangle it covers.
struct TRange {
  // Token and Sheet are borrowed: nothing here frees them, so what they point to has to outlive
  // the walk that uses the range.
  TdxSpreadSheetFormulaToken* Token = nullptr;
  TdxSpreadSheetTableView* Sheet = nullptr;
  TRect Area{};
  TdxSpreadSheetFormulaTokenDimension Dimension;
};

// Fills ARange from an argument that must resolve to a reference. An error in the argument itself
// is passed on, a value that is no reference gives ecNA, and an area or table view that cannot be
// had gives ecRefErr. After a false return ARange may be partly filled, so callers report AError
// and stop.
bool ResolveRange(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParameter,
                  TRange& ARange, EC& AError) {
  AError = EC::ecNone;
  TdxSpreadSheetFormulaToken* token = ResolveArgument(Sender, AParameter, AError);
  if (AError != EC::ecNone) return false;
  auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(token);
  if (reference == nullptr) {
    AError = EC::ecNA;
    return false;
  }
  TdxSpreadSheetCustomView* view = nullptr;
  if (!reference->GetReferenceArea(view, ARange.Area)) {
    AError = EC::ecRefErr;
    return false;
  }
  ARange.Token = reference;
  ARange.Sheet = dynamic_cast<TdxSpreadSheetTableView*>(reference->View());
  if (ARange.Sheet == nullptr) {
    AError = EC::ecRefErr;
    return false;
  }
  ARange.Dimension = reference->GetDimension(AError);
  return AError == EC::ecNone;
}

// One further range/criterion pair of the multiple forms. Its range has the same dimension as the
// main criteria range, which lets a cell in one be located in the other by offset.
struct TCondition {
  TRange Range;
  Variant Value;
  Op Operation = Op::opEQ;
  String Text;  // what was typed for a Value read from it
};

// Carries the conditions into a walk and the running totals out of it. ForEachValue reports cells
// with content through ConditionalStep and runs of blanks through SkipEmptyCells; both test with
// the same rules and add to the same totals.
class TConditionalData : public TdxSpreadSheetForEachData {
 public:
  TRange Criteria;
  Variant ConditionValue;
  Op Operation = Op::opEQ;
  String ConditionText;  // what was typed for a ConditionValue read from it
  std::vector<TCondition> AdditionalConditions;
  // Points at a TRange in the caller's frame. Copies of this object share it, so that range must
  // live until the last walk has ended.
  const TRange* Result = nullptr;  // none: the criteria range itself
  bool CountOnly = false;
  // Counts the matching cells when CountOnly is set, otherwise just the numbers added to Sum,
  // which makes it the divisor of an average.
  int64_t Count = 0;
  long double Sum = 0;
  // Cleared by the first added value that is not Int64, so adding a Double 2.0 gives a
  // floating-point result even though the sum is whole. With nothing added it stays true and the
  // sum is an integer 0.
  bool SumIsInteger = true;
  // Cells the walk has reported, blank or not. WalkCriteria compares it with the size of the range
  // to find the blanks that were not reported.
  int64_t CellsSeen = 0;
  EC ErrorCode = EC::ecNone;

  // All conditions must hold. The main one is tested first, so the other ranges are read only for
  // cells that pass it. AValue must already be upper-cased; the values read here are upper-cased
  // on the spot.
  bool Matches(const Variant& AValue, int32_t ARow, int32_t AColumn) const {
    if (!MatchCriterion(AValue, ConditionValue, Operation, ConditionText)) return false;
    for (const TCondition& condition : AdditionalConditions) {
      // The cell keeps its offset from the top left corner. With the criteria starting at row 1
      // and this range at row 4, row 3 maps to 4 + (3 - 1) = 6.
      const int32_t row = condition.Range.Area.Top + (ARow - Criteria.Area.Top);
      const int32_t column = condition.Range.Area.Left + (AColumn - Criteria.Area.Left);
      Variant value;
      EC error = EC::ecNone;
      condition.Range.Token->GetCellValueAsOrdinal(condition.Range.Sheet, row, column, value, error);
      if (!MatchCriterion(UpperCasedText(value), condition.Value, condition.Operation, condition.Text))
        return false;
    }
    return true;
  }

  // Adds one matching cell to the totals. For sums and averages the value comes from the result
  // range if there is one, otherwise from the tested cell.
  void Take(const Variant& AValue, int32_t ARow, int32_t AColumn) {
    if (CountOnly) {
      ++Count;
      return;
    }
    Variant value = AValue;
    if (Result != nullptr) {
      EC error = EC::ecNone;
      value = Variant();
      // Only the top left corner of the result range is used. SUMIF and AVERAGEIF do not compare
      // dimensions, so a result range of one cell still supplies a value for each matching offset.
      const int32_t row = Result->Area.Top + (ARow - Criteria.Area.Top);
      const int32_t column = Result->Area.Left + (AColumn - Criteria.Area.Left);
      // An offset may lead past the last row or column of a sheet. The value then stays empty and
      // the numeric test below drops it.
      if (row <= dxSpreadSheetMaxRowIndex && column <= dxSpreadSheetMaxColumnIndex)
        Result->Sheet->GetCellValue(row, column, value, error);
      // A result cell with an error is left out instead of failing the whole sum.
      if (error != EC::ecNone) return;
    }
    // Blanks and texts add neither to Sum nor to Count, so they do not lower an average.
    if (!(value.IsNumeric() || value.Type() == VariantType::Date)) return;
    if (value.Type() != VariantType::Int64) SumIsInteger = false;
    Sum += AsNumber(value);
    ++Count;
  }

  // Receives a run of ACount blank cells going down one column from AFirst.
  void SkipEmptyCells(int64_t ACount, const TdxSpreadSheetCellPositionInfo& AFirst) override {
    CellsSeen += ACount;
    // With no other range to look at, the cells of the run are all alike and one test decides for
    // them: 500 blanks against "<>" 5 add 500 at once. Otherwise the further conditions or the
    // result cells can differ by row, and the loop below visits each one.
    if (AdditionalConditions.empty() && (CountOnly || Result == nullptr)) {
      // Blank cells never add to a sum of their own cells.
      if (CountOnly && MatchCriterion(Variant(), ConditionValue, Operation)) Count += ACount;
      return;
    }
    for (int64_t i = 0; i < ACount; ++i) {
      const int32_t row = AFirst.Row + static_cast<int32_t>(i);
      if (Matches(Variant(), row, AFirst.Column)) Take(Variant(), row, AFirst.Column);
    }
  }
};

bool ConditionalStep(const Variant& AValue, bool, EC& AErrorCode, TdxSpreadSheetForEachData* AData,
                     const TdxSpreadSheetCellPositionInfo* AInfo) {
  auto& data = *static_cast<TConditionalData*>(AData);
  ++data.CellsSeen;
  // An error cell is tested by its value and the walk goes on: it matches a criterion that names
  // its error, and no other, as text does.
  // A mask such as "*" stands for texts: an error cell's name is not one.
  const bool error = AErrorCode != EC::ecNone;
  // Clearing the code is what keeps an error cell from being reported as the error of the walk.
  // Whether the cell was an error is saved first, for the mask test below.
  AErrorCode = EC::ecNone;
  const int32_t row = AInfo != nullptr ? AInfo->Row : 0;
  const int32_t column = AInfo != nullptr ? AInfo->Column : 0;
  const Variant value = UpperCasedText(AValue);
  if (error && data.ConditionValue.Type() == VariantType::String &&
      HasWildcards(data.ConditionValue.AsString()) &&
      CompareFormulaValues(value, data.ConditionValue, false) != 0 && data.Operation == Op::opEQ)
    return true;
  // The upper-cased copy is for testing only; Take gets the value as it stands in the cell.
  if (data.Matches(value, row, column)) data.Take(AValue, row, column);
  return true;
}

// Reads the further range/criterion pairs starting at argument AFirst.
bool ReadAdditionalConditions(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                              int32_t AFirst, TConditionalData& AData) {
  const int32_t count = TdxSpreadSheetFormulaResult::GetParamsCount(AParams);
  // The arguments from AFirst on must form whole pairs: five arguments with AFirst = 2 leave
  // three, which gives ecNA.
  if ((count - AFirst) % 2 != 0) {
    Sender.SetError(EC::ecNA);
    return false;
  }
  for (int32_t index = AFirst; index < count; index += 2) {
    TCondition condition;
    if (!Sender.ExtractCondition(AParams, 255, index + 1, condition.Value, condition.Operation,
                                 &condition.Text))
      return false;
    EC error = EC::ecNone;
    if (!ResolveRange(Sender, Parameter(AParams, index), condition.Range, error)) {
      Sender.SetError(error);
      return false;
    }
    // Needs AData.Criteria to be resolved already. Matches relies on equal dimensions, since it
    // maps cells by offset without checking bounds.
    if (!(condition.Range.Dimension == AData.Criteria.Dimension)) {
      Sender.SetError(EC::ecValue);
      return false;
    }
    AData.AdditionalConditions.push_back(condition);
  }
  return true;
}

void WalkCriteria(TdxSpreadSheetFormulaResult& Sender, TConditionalData& AData) {
  EC error = EC::ecNone;
  AData.Criteria.Token->ForEachValue(ConditionalStep, &AData, error);
  if (AData.ErrorCode != EC::ecNone) {
    Sender.SetError(AData.ErrorCode);
    return;
  }
  // An error of the walk itself is reported for counts only; sums and averages go on with what was
  // added.
  if (error != EC::ecNone && AData.CountOnly) {
    Sender.SetError(error);
    return;
  }
  // The walk stops at the used part of the sheet; the blank cells beyond it still count.
  const int64_t total = AData.Criteria.Dimension.Count();
  // With 1000 cells in the range and 40 seen, the other 960 are added if a blank meets the
  // condition.
  if (AData.CountOnly && AData.AdditionalConditions.empty() && total > AData.CellsSeen &&
      MatchCriterion(Variant(), AData.ConditionValue, AData.Operation))
    AData.Count += total - AData.CellsSeen;
}

// The result of one walk: the count, the sum or the average.
void Finish(const TConditionalData& AData, bool AAverage, Variant& AValue, EC& AError) {
  AError = EC::ecNone;
  if (AData.CountOnly) {
    AValue = Variant(AData.Count);
  } else if (AAverage) {
    if (AData.Count == 0)
      AError = EC::ecDivByZero;
    else
      AValue = Variant(static_cast<double>(AData.Sum / static_cast<long double>(AData.Count)));
  } else if (AData.SumIsInteger && AData.Sum >= INT32_MIN && AData.Sum <= INT32_MAX) {
    // A whole sum is given as an integer only within the 32-bit range; beyond it the result is a
    // double, as ConditionalAggregate does for a single result.
    AValue = Variant(static_cast<int64_t>(AData.Sum));
  } else {
    AValue = Variant(static_cast<double>(AData.Sum));
  }
}

// In an array formula a criterion argument of several elements gives an array of results of
// its size, one walk per element. False when the call is not of that form.
bool WalkCriteriaArray(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                       int32_t ACriterionIndex, const TConditionalData& AData, bool AAverage) {
  if (!IsArrayCall(Sender, AParams)) return false;
  TArrayArgument criteria;
  EvaluateArrayArgument(Sender, Parameter(AParams, ACriterionIndex), Variant(), criteria);
  // False here means the caller carries on with the ordinary single walk, and reports any deferred
  // criterion error itself.
  if (criteria.Error != EC::ecNone || criteria.Dimension.Count() < 2) return false;
  // The criteria of whole columns past the sheet's used cells are all blank: one walk stands for
  // them all (COUNTIF(A:A;A:A) walks the used cells once a used cell).
  int32_t rows = criteria.Dimension.RowCount, columns = criteria.Dimension.ColumnCount;
  dxSpreadSheetDistinctExtent(criteria.Token, criteria.Dimension, criteria.Dimension.RowCount,
                              criteria.Dimension.ColumnCount, rows, columns);
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  // Only rows by columns elements are computed and the rest is declared a repetition. With 1000
  // criteria rows of which 41 are distinct, the tail is 959 rows.
  array->SetRepeatedTail(criteria.Dimension.RowCount - rows, criteria.Dimension.ColumnCount - columns);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      Variant element;
      EC error = EC::ecNone;
      criteria.Item(i, j, element, error);
      Variant value;
      if (error == EC::ecNone) {
        // A blank element is a criterion of 0, not of blank, so it matches zeros and passes over
        // empty cells.
        if (IsEmptyOrNullValue(element)) element = Variant(int32_t{0});
        String text;
        // The number is written and parsed back with the same format settings, so its decimal
        // separator is understood by ParseCriteria.
        if (element.Type() == VariantType::Double)
          text = dxSpreadSheetFloatToFormulaText(element.AsDouble(), Sender.FormatSettings());
        else if (element.Type() == VariantType::Boolean)
          text = element.AsBoolean() ? dxSpreadSheetFormulaSyntax::dxBoolTrue
                                     : dxSpreadSheetFormulaSyntax::dxBoolFalse;
        else
          text = element.ToString();
        // Each element starts from a fresh copy with zero totals, which requires that AData itself
        // has not been walked.
        TConditionalData data = AData;
        data.Operation = Op::opEQ;
        dxSpreadSheetUtils::ParseCriteria(text, Sender.FormatSettings(), data.ConditionValue, data.Operation,
                                          &data.ConditionText);
        // A separate result object confines a failing walk to its own element; on Sender the error
        // would spoil the whole array.
        TdxSpreadSheetFormulaResult walk(Sender.Owner());
        WalkCriteria(walk, data);
        if (!walk.Validate())
          error = walk.ErrorCode();
        else
          Finish(data, AAverage, value, error);
      }
      // The last argument is true for the first element of each row after the first: in a 2 by 3
      // array that is the fourth element, i = 1 and j = 0.
      array->AddElement(value, error, i > 0 && j == 0);
    }
  Sender.AddTemporary(array.release());
  return true;
}

// Reads the criterion at AIndex. Where an array is due, an area of criteria (COUNTIF(C2:C13;C2:C13))
// has no one value: its error is kept in ADeferred for when the criteria turn out not to be an array.
bool ReadCriterion(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                   int32_t AMaxCount, int32_t AIndex, TConditionalData& AData, EC& ADeferred) {
  ADeferred = EC::ecNone;
  if (Sender.ExtractCondition(AParams, AMaxCount, AIndex, AData.ConditionValue, AData.Operation,
                              &AData.ConditionText))
    return true;
  const TdxSpreadSheetFormulaToken* parameter = Parameter(AParams, AIndex);
  if (!IsArrayCall(Sender, AParams) || parameter == nullptr || !parameter->HasChildren()) return false;
  ADeferred = Sender.ErrorCode();
  // The error is taken off Sender so the ranges can still be read and the array tried. A caller
  // that gets no array must put ADeferred back.
  Sender.SetError(EC::ecNone);
  return true;
}

void ConditionalCount(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                      bool AMultiple) {
  TConditionalData data;
  data.CountOnly = true;
  EC deferred = EC::ecNone;
  if (!ReadCriterion(Sender, AParams, AMultiple ? 254 : 2, 1, data, deferred)) return;
  EC error = EC::ecNone;
  if (!ResolveRange(Sender, AParams, data.Criteria, error)) {
    Sender.SetError(error);
    return;
  }
  if (AMultiple && !ReadAdditionalConditions(Sender, AParams, 2, data)) return;
  // Comes after the further conditions are read, because every element's walk copies them from
  // data.
  if (WalkCriteriaArray(Sender, AParams, 1, data, false)) return;
  if (deferred != EC::ecNone) {
    Sender.SetError(deferred);
    return;
  }
  WalkCriteria(Sender, data);
  if (Sender.Validate()) PushInteger(Sender, data.Count);
}

void ConditionalAggregate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                          bool AMultiple, bool AAverage) {
  TConditionalData data;
  TRange result;
  EC error = EC::ecNone;
  const int32_t count = TdxSpreadSheetFormulaResult::GetParamsCount(AParams);
  EC deferred = EC::ecNone;
  // The argument order differs: the single form is range, criterion and optional result range, the
  // multiple form is result range, range, criterion and then further pairs.
  if (!AMultiple) {
    if (!ReadCriterion(Sender, AParams, 3, 1, data, deferred)) return;
    if (!ResolveRange(Sender, AParams, data.Criteria, error)) {
      Sender.SetError(error);
      return;
    }
    if (count == 3) {
      if (!ResolveRange(Sender, Parameter(AParams, 2), result, error)) {
        Sender.SetError(error);
        return;
      }
      data.Result = &result;
    }
  } else {
    if (count < 3) {
      Sender.SetError(EC::ecNA);
      return;
    }
    if (!ReadCriterion(Sender, AParams, 255, 2, data, deferred)) return;
    if (!ResolveRange(Sender, AParams, result, error) ||
        !ResolveRange(Sender, Parameter(AParams, 1), data.Criteria, error)) {
      Sender.SetError(error);
      return;
    }
    // Unlike the single form, the multiple form insists on a result range of the same dimension as
    // the criteria.
    if (!(result.Dimension == data.Criteria.Dimension)) {
      Sender.SetError(EC::ecValue);
      return;
    }
    data.Result = &result;
    if (!ReadAdditionalConditions(Sender, AParams, 3, data)) return;
  }
  if (WalkCriteriaArray(Sender, AParams, AMultiple ? 2 : 1, data, AAverage)) return;
  if (deferred != EC::ecNone) {
    Sender.SetError(deferred);
    return;
  }
  WalkCriteria(Sender, data);
  if (!Sender.Validate()) return;
  // Finish applies the same zero check and integer test to array elements, so a change to either
  // belongs in both places.
  if (AAverage) {
    if (data.Count == 0) {
      Sender.SetError(EC::ecDivByZero);
      return;
    }
    PushFloat(Sender, static_cast<double>(data.Sum / static_cast<long double>(data.Count)));
  } else if (data.SumIsInteger && data.Sum >= INT32_MIN && data.Sum <= INT32_MAX) {
    Sender.AddValue(static_cast<int32_t>(data.Sum));
  } else {
    PushFloat(Sender, static_cast<double>(data.Sum));
  }
}

}  // namespace

// The six entry points differ only in the flags they pass: AMultiple selects the argument layout
// and AAverage divides the sum by the count.
void fnCountIf(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  ConditionalCount(Sender, AParams, false);
}
void fnCountIfs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  ConditionalCount(Sender, AParams, true);
}
void fnSumIf(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  ConditionalAggregate(Sender, AParams, /*AMultiple=*/false, /*AAverage=*/false);
}
void fnSumIfs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  ConditionalAggregate(Sender, AParams, /*AMultiple=*/true, /*AAverage=*/false);
}
void fnAverageIf(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  ConditionalAggregate(Sender, AParams, /*AMultiple=*/false, /*AAverage=*/true);
}
void fnAverageIfs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  ConditionalAggregate(Sender, AParams, /*AMultiple=*/true, /*AAverage=*/true);
}
