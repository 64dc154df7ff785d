// Database functions: an aggregate of one field over the records of a table (first row: field
// names) that meet a criteria table. Criteria: a row of field names, then rows of criteria; the
// criteria of one row must all hold, any row may hold. A blank criterion holds for every record;
// a text criterion without a comparison holds for texts that begin with it, as people filter a
// list by the first letters of a name.

#include <cmath>
#include <vector>

#include "platform/text/Case.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

using platform::Variant;
using platform::VariantType;
using Op = TdxSpreadSheetFormulaOperation;
using TParams = const TdxSpreadSheetFormulaToken*;
using namespace dxFunctions;

namespace dxDatabase {

namespace {

// A table larger than this is refused rather than walked cell by cell.
constexpr int64_t kMaxCells = 4000000;

struct TCriterion {
  int32_t Column;  // in the database
  Variant Value;
  Op Operation;
  String Text;  // what was typed for a Value read from it
};

// The values of the field in the records that meet the criteria, in record order.
struct TSelection {
  std::vector<Variant> Values;
  std::vector<EC> Errors;
};

String HeaderText(const Variant& AValue, const TdxSpreadSheetFormatSettings& ASettings) {
  if (AValue.Type() == VariantType::Double)
    return dxSpreadSheetFloatToFormulaText(AValue.AsDouble(), ASettings);
  if (IsEmptyOrNullValue(AValue)) return String();
  return platform::Trim(AValue.ToString());
}

int32_t FindColumn(const TArrayArgument& ATable, const String& AName,
                   const TdxSpreadSheetFormatSettings& ASettings) {
  for (int32_t column = 0; column < ATable.Dimension.ColumnCount; ++column) {
    Variant header;
    EC error = EC::ecNone;
    ATable.Token->GetValueAsArrayItem(0, column, header, error);
    if (error == EC::ecNone && platform::text::AnsiSameText(HeaderText(header, ASettings), AName))
      return column;
  }
  return -1;
}

bool ReadTable(TdxSpreadSheetFormulaResult& Sender, TParams AParameter, TArrayArgument& ATable) {
  EvaluateArrayArgument(Sender, AParameter, Variant(), ATable);
  if (ATable.Error == EC::ecNone && (ATable.Dimension.RowCount < 2 || ATable.Dimension.Count() > kMaxCells))
    ATable.Error = EC::ecValue;
  if (ATable.Error != EC::ecNone) Sender.SetError(ATable.Error);
  return ATable.Error == EC::ecNone;
}

// Selects the field's values; AField -1 when the call names no field (counting records).
bool Select(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AFieldOptional,
            TSelection& ASelection) {
  const TdxSpreadSheetFormatSettings& settings = Sender.FormatSettings();
  TArrayArgument table;
  TArrayArgument criteria;
  if (!ReadTable(Sender, Parameter(AParams, 0), table) || !ReadTable(Sender, Parameter(AParams, 2), criteria))
    return false;
  // The field: a 1-based column number or a field name.
  int32_t field = -1;
  const TParams fieldParameter = Parameter(AParams, 1);
  if (fieldParameter == nullptr || fieldParameter->FirstChild() == nullptr) {
    if (!AFieldOptional) {
      Sender.SetError(EC::ecValue);
      return false;
    }
  } else {
    Variant name;
    if (!Sender.ExtractParameter(name, AParams, 1)) return false;
    if (name.IsNumeric()) {
      const double number = Trunc(AsNumber(name));
      if (number < 1 || number > table.Dimension.ColumnCount) {
        Sender.SetError(EC::ecValue);
        return false;
      }
      field = static_cast<int32_t>(number) - 1;
    } else if (name.Type() == VariantType::String) {
      field = FindColumn(table, platform::Trim(name.AsString()), settings);
    }
    if (field < 0 && !(AFieldOptional && IsEmptyOrNullValue(name))) {
      Sender.SetError(EC::ecValue);
      return false;
    }
  }
  // The criteria, row by row.
  std::vector<std::vector<TCriterion>> rows;
  for (int32_t row = 1; row < criteria.Dimension.RowCount; ++row) {
    std::vector<TCriterion>& conditions = rows.emplace_back();
    for (int32_t column = 0; column < criteria.Dimension.ColumnCount; ++column) {
      Variant value;
      EC error = EC::ecNone;
      criteria.Token->GetValueAsArrayItem(row, column, value, error);
      if (error != EC::ecNone) {
        Sender.SetError(error);
        return false;
      }
      if (IsEmptyOrNullValue(value) || (value.Type() == VariantType::String && value.AsString().empty()))
        continue;
      Variant header;
      criteria.Token->GetValueAsArrayItem(0, column, header, error);
      const int32_t target = FindColumn(table, HeaderText(header, settings), settings);
      if (target < 0) {
        Sender.SetError(EC::ecValue);
        return false;
      }
      String text = HeaderText(value, settings);
      if (value.Type() == VariantType::Boolean)
        text = value.AsBoolean() ? dxSpreadSheetFormulaSyntax::dxBoolTrue
                                 : dxSpreadSheetFormulaSyntax::dxBoolFalse;
      double number = 0;
      if (value.Type() == VariantType::String && !text.empty() && text.find_first_of(u"<>=") != 0 &&
          !platform::TryStrToFloat(text, number) && text.back() != u'*')
        text += u'*';
      TCriterion criterion{target, Variant(), Op::opEQ, String()};
      dxSpreadSheetUtils::ParseCriteria(text, settings, criterion.Value, criterion.Operation,
                                        &criterion.Text);
      conditions.push_back(std::move(criterion));
    }
  }
  for (int32_t record = 1; record < table.Dimension.RowCount; ++record) {
    bool selected = false;
    for (const std::vector<TCriterion>& conditions : rows) {
      bool all = true;
      for (const TCriterion& criterion : conditions) {
        Variant value;
        EC error = EC::ecNone;
        table.Token->GetValueAsArrayItem(record, criterion.Column, value, error);
        if (error != EC::ecNone) value = Variant();
        if (value.Type() == VariantType::String)
          value = Variant(platform::text::AnsiUpperCase(value.AsString()));
        if (!MatchCriterion(value, criterion.Value, criterion.Operation, criterion.Text)) {
          all = false;
          break;
        }
      }
      if (all) {
        selected = true;
        break;
      }
    }
    if (!selected) continue;
    Variant value = Variant(int32_t{1});
    EC error = EC::ecNone;
    if (field >= 0) table.Token->GetValueAsArrayItem(record, field, value, error);
    ASelection.Values.push_back(std::move(value));
    ASelection.Errors.push_back(error);
  }
  return true;
}

// The numbers among the selected values; the first error among them is the result.
bool SelectNumbers(TdxSpreadSheetFormulaResult& Sender, TParams AParams, std::vector<double>& ANumbers) {
  TSelection selection;
  if (!Select(Sender, AParams, false, selection)) return false;
  for (size_t i = 0; i < selection.Values.size(); ++i) {
    if (selection.Errors[i] != EC::ecNone) {
      Sender.SetError(selection.Errors[i]);
      return false;
    }
    const Variant& value = selection.Values[i];
    if (value.IsNumeric() || value.Type() == VariantType::Date) ANumbers.push_back(AsNumber(value));
  }
  return true;
}

void fnDSum(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<double> numbers;
  if (!SelectNumbers(Sender, AParams, numbers)) return;
  long double sum = 0;
  for (const double x : numbers) sum += x;
  PushFloat(Sender, static_cast<double>(sum));
}

void fnDAverage(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<double> numbers;
  if (!SelectNumbers(Sender, AParams, numbers)) return;
  if (numbers.empty()) return Sender.SetError(EC::ecDivByZero);
  long double sum = 0;
  for (const double x : numbers) sum += x;
  PushFloat(Sender, static_cast<double>(sum / static_cast<long double>(numbers.size())));
}

void fnDProduct(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<double> numbers;
  if (!SelectNumbers(Sender, AParams, numbers)) return;
  if (numbers.empty()) return PushFloat(Sender, 0);
  double product = 1;
  for (const double x : numbers) product *= x;
  PushFloat(Sender, product);
}

void Extreme(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AMax) {
  std::vector<double> numbers;
  if (!SelectNumbers(Sender, AParams, numbers)) return;
  if (numbers.empty()) return PushFloat(Sender, 0);
  double result = numbers.front();
  for (const double x : numbers) result = AMax ? std::max(result, x) : std::min(result, x);
  PushFloat(Sender, result);
}

void fnDMax(TdxSpreadSheetFormulaResult& S, TParams P) { Extreme(S, P, true); }
void fnDMin(TdxSpreadSheetFormulaResult& S, TParams P) { Extreme(S, P, false); }

// The variance of the selected numbers, of a sample or of the whole population.
void Variance(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool ASample, bool ARoot) {
  std::vector<double> numbers;
  if (!SelectNumbers(Sender, AParams, numbers)) return;
  const size_t n = numbers.size();
  if (n < (ASample ? 2u : 1u)) return Sender.SetError(EC::ecDivByZero);
  long double mean = 0;
  for (const double x : numbers) mean += x;
  mean /= static_cast<long double>(n);
  long double squares = 0;
  for (const double x : numbers) squares += (x - mean) * (x - mean);
  const double variance = static_cast<double>(squares / static_cast<long double>(ASample ? n - 1 : n));
  PushFloat(Sender, ARoot ? std::sqrt(variance) : variance);
}

void fnDStDev(TdxSpreadSheetFormulaResult& S, TParams P) { Variance(S, P, /*ASample=*/true, /*ARoot=*/true); }
void fnDStDevP(TdxSpreadSheetFormulaResult& S, TParams P) {
  Variance(S, P, /*ASample=*/false, /*ARoot=*/true);
}
void fnDVar(TdxSpreadSheetFormulaResult& S, TParams P) { Variance(S, P, /*ASample=*/true, /*ARoot=*/false); }
void fnDVarP(TdxSpreadSheetFormulaResult& S, TParams P) {
  Variance(S, P, /*ASample=*/false, /*ARoot=*/false);
}

// DCOUNT counts the numbers of the field, DCOUNTA its values that are not blank; without a
// field both count the records that meet the criteria.
void Count(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool ANumbersOnly) {
  TSelection selection;
  if (!Select(Sender, AParams, true, selection)) return;
  int64_t count = 0;
  for (size_t i = 0; i < selection.Values.size(); ++i) {
    const Variant& value = selection.Values[i];
    if (ANumbersOnly
            ? selection.Errors[i] == EC::ecNone && (value.IsNumeric() || value.Type() == VariantType::Date) &&
                  value.Type() != VariantType::Boolean
            : selection.Errors[i] != EC::ecNone || !IsEmptyOrNullValue(value))
      ++count;
  }
  PushInteger(Sender, count);
}

void fnDCount(TdxSpreadSheetFormulaResult& S, TParams P) { Count(S, P, true); }
void fnDCountA(TdxSpreadSheetFormulaResult& S, TParams P) { Count(S, P, false); }

// The one value the criteria select: none "#VALUE!", more than one "#NUM!".
void fnDGet(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TSelection selection;
  if (!Select(Sender, AParams, false, selection)) return;
  if (selection.Values.empty()) return Sender.SetError(EC::ecValue);
  if (selection.Values.size() > 1) return Sender.SetError(EC::ecNUM);
  if (selection.Errors.front() != EC::ecNone) return Sender.SetError(selection.Errors.front());
  const Variant& value = selection.Values.front();
  Sender.AddValue(IsEmptyOrNullValue(value) ? Variant(int32_t{0}) : value);
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

const TProcEntry kProcs[] = {
    {u"DAVERAGE", fnDAverage}, {u"DCOUNT", fnDCount}, {u"DCOUNTA", fnDCountA},   {u"DGET", fnDGet},
    {u"DMAX", fnDMax},         {u"DMIN", fnDMin},     {u"DPRODUCT", fnDProduct}, {u"DSTDEV", fnDStDev},
    {u"DSTDEVP", fnDStDevP},   {u"DSUM", fnDSum},     {u"DVAR", fnDVar},         {u"DVARP", fnDVarP},
};

}  // namespace

}  // namespace dxDatabase

TdxSpreadSheetFunction dxSpreadSheetFindDatabaseFunctionProc(StringView AName) {
  for (const dxDatabase::TProcEntry& entry : dxDatabase::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
