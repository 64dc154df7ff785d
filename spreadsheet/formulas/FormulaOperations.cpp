/*
 * Evaluates the operators of a parsed formula and writes them back as text. An operator token
 * takes its operands from the stack in the result object, the right one on top, and leaves one
 * reference, list, array, value or error there in their place. Reference operators build new
 * reference tokens, while value operators work either on single values or element by element into
 * an array. Both of those modes end in the same calculation routine, so coercion, error and
 * comparison rules agree between a plain formula and an array formula. The neighbour check may
 * turn a binary sign into a unary one, so it has to run before priority or operand count is relied
 * on.
 */
#include "spreadsheet/formulas/FormulaOperations.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/Case.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"

using platform::Variant;
using platform::VariantType;
using EC = TdxSpreadSheetFormulaErrorCode;
using Op = TdxSpreadSheetFormulaOperation;

namespace {

bool IsEmptyValue(const Variant& AValue) { return AValue.IsEmpty() || AValue.IsNull(); }

// Dates are written as their serial number, not as a formatted date. A blank gives empty text, so
// joining a blank cell adds nothing.
String ValueToText(const Variant& AValue, const TdxSpreadSheetFormatSettings& AFormatSettings) {
  switch (AValue.Type()) {
    case VariantType::Empty:
    case VariantType::Null:
      return String();
    case VariantType::Boolean:
      return AValue.AsBoolean() ? dxSpreadSheetFormulaSyntax::dxBoolTrue
                                : dxSpreadSheetFormulaSyntax::dxBoolFalse;
    case VariantType::Double:
      return dxSpreadSheetFloatToFormulaText(AValue.AsDouble(), AFormatSettings);
    case VariantType::Date:
      return dxSpreadSheetFloatToFormulaText(AValue.AsDate().Value, AFormatSettings);
    default:
      return AValue.ToString();
  }
}

// Types without a case here, strings and blanks among them, give 0. Text that should count as a
// number therefore has to be converted before this is called.
double ToNumber(const Variant& AValue) {
  switch (AValue.Type()) {
    case VariantType::Int64:
      return static_cast<double>(AValue.AsInt64());
    case VariantType::Double:
      return AValue.AsDouble();
    case VariantType::Date:
      return AValue.AsDate().Value;
    case VariantType::Boolean:
      return AValue.AsBoolean() ? 1 : 0;
    default:
      return 0;
  }
}

// A number as the operation's result: an integer when both operands were integers and the
// result is exact, else a double; not finite is #NUM!.
Variant NumberResult(double AValue, EC& AErrorCode) {
  // This catches overflow as well as undefined results: a power such as (-8)^0.5 gives NaN and
  // 0^-1 gives infinity, and both become #NUM!.
  if (!std::isfinite(AValue)) {
    AErrorCode = EC::ecNUM;
    return Variant();
  }
  return Variant(AValue);
}

// A number rounded to 15 significant digits, the precision a comparison of numbers sees: the
// digits beyond it are the noise of binary fractions (0.1+0.2 against 0.3).
double ComparableNumber(double AValue) {
  if (!std::isfinite(AValue) || AValue == 0) return AValue;
  char buffer[32];
  // Scientific form with 14 digits after the point has 15 significant digits. 0.30000000000000004
  // is written as 3.00000000000000e-01 and read back as 0.3, so it equals a typed 0.3. The longest
  // output, with sign and three-digit exponent, is 22 characters and fits the buffer.
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::scientific, 14).ptr;
  // Starting from AValue matters at the top of the range: the largest double rounds up to
  // 1.79769313486232e308, which is out of range, and from_chars then leaves the variable as it
  // was.
  double rounded = AValue;
  std::from_chars(buffer, end, rounded);
  return rounded;
}

// A blank counts as a number here because the comparison reads it as 0.
bool IsComparableNumber(const Variant& AValue) {
  return AValue.IsNumeric() || AValue.Type() == VariantType::Date || IsEmptyValue(AValue);
}

}  // namespace

// Gives -1, 0 or 1 for the operand pairs it decides itself. Values of different kinds are ordered
// by kind and not converted: numbers and dates come before text, and text before booleans. So the
// text "10" is greater than the number 9, and also greater than the number 11.
int32_t dxSpreadSheetCompareOperands(const Variant& ALeft, const Variant& ARight) {
  const bool leftEmpty = IsEmptyValue(ALeft), rightEmpty = IsEmptyValue(ARight);
  if (leftEmpty && rightEmpty) return 0;
  if (ALeft.Type() == VariantType::String) {
    // Empty text and a blank cell are equal; text with any content is greater than a blank.
    if (ALeft.AsString().empty() && rightEmpty) return 0;
    if (rightEmpty) return 1;
    if (ARight.IsNumeric() || ARight.Type() == VariantType::Date) return 1;
    if (ARight.Type() == VariantType::Boolean) return -1;
    if (ARight.Type() == VariantType::String) {
      // Letter case is ignored, so "abc" equals "ABC". The result is reduced to its sign to keep
      // to the -1, 0, 1 range.
      const int32_t c = platform::text::AnsiCompareText(ALeft.AsString(), ARight.AsString());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return dxVariantCompare(Variant(platform::text::AnsiUpperCase(ALeft.AsString())), ARight);
  }
  if (ARight.Type() == VariantType::String) return -CompareFormulaValues(ARight, ALeft, false);
  if (IsComparableNumber(ALeft) && IsComparableNumber(ARight)) {
    // Both sides are rounded the same way, so two numbers that differ only past the 15th
    // significant digit compare as equal.
    const double l = ComparableNumber(leftEmpty ? 0.0 : ToNumber(ALeft));
    const double r = ComparableNumber(rightEmpty ? 0.0 : ToNumber(ARight));
    return l < r ? -1 : (r < l ? 1 : 0);
  }
  if (!leftEmpty && !rightEmpty) return dxVariantCompare(ALeft, ARight);
  // The one blank side is compared as the integer 0.
  return dxVariantCompare(leftEmpty ? Variant(int32_t{0}) : ALeft, rightEmpty ? Variant(int32_t{0}) : ARight);
}

Variant dxSpreadSheetCalculateOperation(Op AOperation, Variant ALeft, Variant ARight, EC& AErrorCode,
                                        TdxSpreadSheetFormulaResult& AResult) {
  // An error found while reading the operands passes through unchanged, and the operator is not
  // applied. Callers can therefore call this without testing the error first.
  if (AErrorCode != EC::ecNone) return Variant();
  // Adding, subtracting or multiplying two blanks gives the integer 0 without going through the
  // conversion.
  if ((AOperation == Op::opAdd || AOperation == Op::opSub || AOperation == Op::opMul) &&
      IsEmptyValue(ALeft) && IsEmptyValue(ARight))
    return Variant(int32_t{0});
  // The first test depends on the order of the enumeration: whatever is declared up to opPower has
  // its operands converted to numbers. A new operator placed before opPower would be converted
  // too.
  const bool arithmetic =
      AOperation <= Op::opPower || AOperation == Op::opUplus || AOperation == Op::opUminus;
  if (arithmetic) {
    // The conversion sets the stack's error too; the element keeps it as its own.
    TdxSpreadSheetFormulaResult scratch(AResult.Owner());
    // A sign has no left operand, so only the right one is converted. For the other operators the
    // left operand is checked first, and either failure gives #VALUE!.
    if (AOperation != Op::opUplus && AOperation != Op::opUminus &&
        !scratch.ConvertToNumeric(ALeft, /*ACanConvertStr=*/true, /*AWithoutBoolean=*/false)) {
      AErrorCode = EC::ecValue;
      return Variant();
    }
    if (!scratch.ConvertToNumeric(ARight, /*ACanConvertStr=*/true, /*AWithoutBoolean=*/false)) {
      AErrorCode = EC::ecValue;
      return Variant();
    }
  }
  // These are computed for every operator, but joining and comparing use the original operands, so
  // it does no harm there that text gives 0.
  const double l = ToNumber(ALeft), r = ToNumber(ARight);
  const bool integers = ALeft.Type() == VariantType::Int64 && ARight.Type() == VariantType::Int64;
  auto integerOrDouble = [&](double AValue) -> Variant {
    // The sum is computed in doubles and only then narrowed, so it cannot wrap around. 2147483647
    // + 1 gives 2147483648, which is past the limit and stays a double.
    if (integers && AValue >= -2147483648.0 && AValue <= 2147483647.0 && AValue == std::trunc(AValue))
      return Variant(static_cast<int32_t>(AValue));
    return NumberResult(AValue, AErrorCode);
  };
  switch (AOperation) {
    case Op::opAdd:
      return integerOrDouble(l + r);
    case Op::opSub:
      return integerOrDouble(l - r);
    case Op::opMul:
      return integerOrDouble(l * r);
    case Op::opDiv:
      // Besides zero, a divisor no larger in size than the smallest normal double counts as zero.
      // A quotient stays a double even when both operands are integers and it is whole, as in 6/2.
      if (std::fabs(r) <= DBL_MIN) {
        AErrorCode = EC::ecDivByZero;
        return Variant();
      }
      return NumberResult(l / r, AErrorCode);
    case Op::opPower:
      // std::pow would answer 1 for 0^0, so the case is caught before the call.
      if (l == 0 && r == 0) {
        AErrorCode = EC::ecNUM;
        return Variant();
      }
      return NumberResult(std::pow(l, r), AErrorCode);
    case Op::opConcat:
      return Variant(ValueToText(ALeft, AResult.FormatSettings()) +
                     ValueToText(ARight, AResult.FormatSettings()));
    case Op::opUplus:
      return ARight;
    case Op::opUminus:
      return ARight.Type() == VariantType::Int64 ? integerOrDouble(-r) : NumberResult(-r, AErrorCode);
    case Op::opPercent: {
      // The percent sign converts its operand here, apart from the arithmetic block above. The
      // text "50" followed by % gives 0.5.
      Variant value = ARight;
      TdxSpreadSheetFormulaResult scratch(AResult.Owner());
      if (!scratch.ConvertToNumeric(value, /*ACanConvertStr=*/true, /*AWithoutBoolean=*/false)) {
        AErrorCode = EC::ecValue;
        return Variant();
      }
      return NumberResult(ToNumber(value) / 100, AErrorCode);
    }
    case Op::opLT:
    case Op::opLE:
    case Op::opEQ:
    case Op::opGE:
    case Op::opGT:
    case Op::opNE: {
      const int32_t c = dxSpreadSheetCompareOperands(ALeft, ARight);
      switch (AOperation) {
        case Op::opLT:
          return Variant(c < 0);
        case Op::opLE:
          return Variant(c < 1);
        case Op::opEQ:
          return Variant(c == 0);
        case Op::opGE:
          return Variant(c >= 0);
        case Op::opGT:
          return Variant(c > 0);
        default:
          return Variant(c != 0);
      }
    }
    default:
      // Reference operators and parentheses have no value calculation; Evaluate sends them
      // elsewhere.
      return Variant(platform::VariantNull{});
  }
}

// --- TdxSpreadSheetFormulaOperationToken -----------------------------------------------------

// The reference operators bind tightest (range, then intersection, then union), then the signs,
// the arithmetic, "&", and the comparisons loosest: "=A/B:C" divides by the range B:C, and
// "=A1=B1&C1" compares A1 with the joined text, as every other program and our XLS reader read
// them.
int32_t TdxSpreadSheetFormulaOperationToken::Priority() const {
  // A higher number binds tighter. Signs stand above the power, so -2^2 is (-2)^2, which is 4.
  // CheckNeighbors also uses these numbers: a positive one marks an operator that still waits for
  // an operand on its right.
  switch (FOperation) {
    case Op::opConcat:
      return 2;
    case Op::opAdd:
    case Op::opSub:
      return 3;
    case Op::opMul:
    case Op::opDiv:
      return 4;
    case Op::opPower:
      return 5;
    case Op::opUplus:
    case Op::opUminus:
      return 6;
    case Op::opUnion:
      return 7;
    case Op::opIsect:
      return 8;
    case Op::opRange:
      return 9;
    // Both close an operand instead of opening one. The value below zero lets a minus after them
    // stay a subtraction, as in A1%-2.
    case Op::opPercent:
    case Op::opParen:
      return -1;
    default:
      return 1;  // comparisons
  }
}

int32_t TdxSpreadSheetFormulaOperationToken::OperandCount() const {
  return FOperation == Op::opUplus || FOperation == Op::opUminus || FOperation == Op::opPercent ||
                 FOperation == Op::opParen
             ? 1
             : 2;
}

// Decides from the token before it whether a plus or minus is a sign, and changes FOperation
// accordingly. That also changes the priority from 3 to 6 and the operand count from 2 to 1. It
// returns false only for a percent sign with nothing in front of it.
bool TdxSpreadSheetFormulaOperationToken::CheckNeighbors() {
  TdxSpreadSheetFormulaToken* prev = Prev();
  if (FOperation == Op::opPercent) return prev != nullptr;
  if (FOperation == Op::opSub) {
    auto* prevOperation = dynamic_cast<TdxSpreadSheetFormulaOperationToken*>(prev);
    // At the start, or after an operator with a positive priority, a minus is a sign: in 2*-3 the
    // token before it is the multiplication with priority 4, so it becomes opUminus.
    if (prev == nullptr || prev->Priority() > 0 ||
        (prevOperation != nullptr && prevOperation->FOperation == Op::opUminus))
      FOperation = Op::opUminus;
  } else if (FOperation == Op::opAdd) {
    if (prev == nullptr || prev->Priority() > 0) FOperation = Op::opUplus;
  }
  return true;
}

// Works on the texts of the operands already on the stack: a sign goes before the top text, a
// percent sign after it, and a binary operator merges the top two into one. Blanks typed before
// the operator are kept in front of it.
void TdxSpreadSheetFormulaOperationToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  String text = LeadingBlanks() + FormatSettings().Operation(FOperation);
  switch (FOperation) {
    case Op::opUplus:
    case Op::opUminus:
      AStack.PrependToTop(std::move(text));
      return;
    case Op::opPercent:
      AStack.AppendToTop(std::move(text));
      return;
    case Op::opParen:
      AStack.PrependToTop(LeadingBlanks() + u"(");
      AStack.AppendToTop(ClosingBlanks() + u")");
      return;
    case Op::opUnion: {
      // Where the union is written as the list separator (the English ","), a union among a
      // function's arguments would read back as two arguments: it takes parentheses unless it has
      // its own.
      const auto* next = dynamic_cast<const TdxSpreadSheetFormulaOperationToken*>(Next());
      // Parentheses can come in two shapes: an opParen token directly after the union, or a
      // parentheses token whose last child is the union. Either one already keeps the union
      // together.
      const bool enclosed = (next != nullptr && next->FOperation == Op::opParen) ||
                            (Next() == nullptr &&
                             dynamic_cast<const TdxSpreadSheetFormulaParenthesesToken*>(Parent()) != nullptr);
      const bool likeList =
          FormatSettings().Operation(FOperation) == String(1, FormatSettings().ListSeparator());
      // The two texts are joined first, so that the parentheses added below surround the whole
      // union and not just its right side.
      AStack.JoinTopTwo(std::move(text));
      if (likeList && !enclosed) {
        AStack.PrependToTop(u"(");
        AStack.AppendToTop(u")");
      }
      return;
    }
    default:
      AStack.JoinTopTwo(std::move(text));
  }
}

void TdxSpreadSheetFormulaOperationToken::Evaluate(TdxSpreadSheetFormulaResult& AResult) {
  if (FOperation == Op::opIsect || FOperation == Op::opUnion || FOperation == Op::opRange)
    EvaluateReferenceOperation(AResult);
  else if (FOperation == Op::opParen)
    AResult.AddValue(Variant(platform::VariantNull{}));
  else
    EvaluateValueOperation(AResult);
}

// Replaces the two references on top of the stack by their intersection, union or range. The
// operands are popped, so the holders free those this method owns on every way out, and nothing
// placed in the result may point to them.
void TdxSpreadSheetFormulaOperationToken::EvaluateReferenceOperation(TdxSpreadSheetFormulaResult& AResult) {
  if (!AResult.Validate()) return;
  bool rightOwned = false, leftOwned = false;
  // The right operand was pushed last and so comes off first; swapping the two extractions would
  // swap the operands.
  TdxSpreadSheetFormulaToken* right = AResult.ExtractValueToken(rightOwned);
  std::unique_ptr<TdxSpreadSheetFormulaToken> rightHolder(rightOwned ? right : nullptr);
  TdxSpreadSheetFormulaToken* left = AResult.ExtractValueToken(leftOwned);
  std::unique_ptr<TdxSpreadSheetFormulaToken> leftHolder(leftOwned ? left : nullptr);
  TdxSpreadSheetFormulaReferenceToken* leftReference = left != nullptr ? left->AsReference() : nullptr;
  TdxSpreadSheetFormulaReferenceToken* rightReference = right != nullptr ? right->AsReference() : nullptr;
  TdxSpreadSheetCustomView *leftView = nullptr, *rightView = nullptr;
  TRect leftArea, rightArea;
  // Both operands must be references that yield an area; a number or text on either side gives
  // #REF!.
  if (leftReference == nullptr || rightReference == nullptr ||
      !leftReference->GetReferenceArea(leftView, leftArea) ||
      !rightReference->GetReferenceArea(rightView, rightArea)) {
    AResult.SetError(EC::ecRefErr);
    return;
  }
  // Puts the corners in order, so that Left <= Right and Top <= Bottom hold for each operand
  // before the areas are combined.
  auto normalise = [](TRect& AArea) {
    if (AArea.Left > AArea.Right) std::swap(AArea.Left, AArea.Right);
    if (AArea.Top > AArea.Bottom) std::swap(AArea.Top, AArea.Bottom);
  };
  normalise(leftArea);
  normalise(rightArea);
  // The left operand's sheet comes first, then the right one's, then the sheet of the formula
  // itself.
  TdxSpreadSheetCustomView* view = leftView != nullptr ? leftView
                                                       : (rightView != nullptr ? rightView
                                                          : Owner() != nullptr ? Owner()->View()
                                                                               : nullptr);
  if (FOperation == Op::opUnion) {
    // A real union: a list of both references, walked one after the other.
    auto* list = new TdxSpreadSheetListToken();
    for (TdxSpreadSheetFormulaReferenceToken* reference : {leftReference, rightReference}) {
      auto* container = new TdxSpreadSheetFormulaToken();
      // The list gets clones because the holders may delete the originals when this method
      // returns. Each clone sits in its own container, the shape in which a list holds its items.
      TdxSpreadSheetFormulaToken::AddChild(container, reference->CloneReference());
      TdxSpreadSheetFormulaToken::AddChild(list, container);
    }
    AResult.AddTemporary(list);
    return;
  }
  TRect area;
  if (FOperation == Op::opIsect) {
    if (!dxSpreadSheetReferences::IntersectAreas(leftArea, rightArea, area)) {
      // The method does not return here: besides the #NULL! error, a reference token built from
      // the invalid area is still put on the stack as the operator's result.
      area = cxInvalidRect;
      AResult.SetError(EC::ecNull);
    }
  } else {
    area = TRect{leftArea.Left, leftArea.Top, rightArea.Right, rightArea.Bottom};
  }
  // Turns an index into one part of a reference: a negative index becomes an invalid part, and one
  // at or past AMax stands for all rows or columns.
  auto part = [](int32_t AIndex, int32_t AMax) {
    if (AIndex >= AMax) return TdxSpreadSheetReference::AllItems();
    return AIndex < 0 ? TdxSpreadSheetReference::Invalid() : TdxSpreadSheetReference::Create(AIndex, true);
  };
  auto link = [view]() { return std::make_unique<TdxSpreadSheet3DReferenceLink>(view); };
  TdxSpreadSheetFormulaToken* result;
  // The limit passed for a single cell is one higher than for an area. A cell in the last row thus
  // keeps its row number, while an area that reaches the last row gets an open end there.
  if (area.Left == area.Right && area.Top == area.Bottom)
    result = new TdxSpreadSheetFormula3DReferenceToken(link(), part(area.Top, dxSpreadSheetMaxRowIndex + 1),
                                                       part(area.Left, dxSpreadSheetMaxColumnIndex + 1));
  else
    result = new TdxSpreadSheetFormula3DAreaReferenceToken(
        link(), nullptr, part(area.Top, dxSpreadSheetMaxRowIndex),
        part(area.Left, dxSpreadSheetMaxColumnIndex), part(area.Bottom, dxSpreadSheetMaxRowIndex),
        part(area.Right, dxSpreadSheetMaxColumnIndex));
  AResult.AddTemporary(result);
}

// Chooses between array mode and single values, then reduces the operands to one result. The
// operands are only looked at first and stay on the stack while their sizes and values are read;
// each mode removes them itself.
void TdxSpreadSheetFormulaOperationToken::EvaluateValueOperation(TdxSpreadSheetFormulaResult& AResult) {
  if (!AResult.Validate()) return;
  const bool unary = OperandCount() == 1;
  // Too few operands on the stack give #VALUE! before any item is accessed.
  if (AResult.Count() == 0 || (!unary && AResult.Count() < 2)) {
    AResult.SetError(EC::ecValue);
    return;
  }
  TdxSpreadSheetFormulaToken* right = AResult.LastItem();
  TdxSpreadSheetFormulaToken* left = unary ? nullptr : AResult.Items(AResult.Count() - 2);
  // Operands are mostly references and values, which no cast needs to walk the class tree for.
  auto isArray = [](TdxSpreadSheetFormulaToken* AToken) {
    return AToken->AsReference() == nullptr && AToken->AsOperation() == nullptr &&
           dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(AToken) != nullptr;
  };
  const bool rightIsArray = isArray(right);
  const bool leftIsArray = left != nullptr && isArray(left);
  // Inside an argument read as an array, an operator over an area works element by element as
  // in an array formula; over single values it stays a single value (TYPE(1/0) is an error).
  auto isArea = [](TdxSpreadSheetFormulaToken* AToken) {
    TdxSpreadSheetFormulaReferenceToken* reference = AToken->AsReference();
    return reference != nullptr &&
           dynamic_cast<TdxSpreadSheetFormulaAreaReferenceToken*>(reference) != nullptr;
  };
  // An array formula turns on element-wise work for every operand. Elsewhere an area does so only
  // inside an argument read as an array, whereas an array operand is enough by itself.
  const bool isArrayFormula =
      (Owner() != nullptr && Owner()->IsArrayFormula()) ||
      ((isArea(right) || (left != nullptr && isArea(left))) && dxSpreadSheetEvaluatesAsArray(this));
  const bool arrayMode = isArrayFormula || rightIsArray || leftIsArray;
  if (arrayMode) {
    EC errorCode = EC::ecNone;
    TdxSpreadSheetFormulaTokenDimension rightSize{1, 1}, leftSize{1, 1};
    // When only the left operand is an array, the right one keeps the size 1 x 1 and so does not
    // enlarge the result.
    if (isArrayFormula || rightIsArray) rightSize = right->GetDimension(errorCode);
    if (left != nullptr && (isArrayFormula || rightIsArray || leftIsArray)) {
      EC leftError = EC::ecNone;
      leftSize = left->GetDimension(leftError);
      if (errorCode == EC::ecNone) errorCode = leftError;
    }
    if (errorCode != EC::ecNone) {
      AResult.SetError(errorCode);
      return;
    }
    // The result covers the larger extent in each direction: a 3 x 1 operand with a 1 x 2 operand
    // gives 3 x 2.
    int32_t rows = std::max(leftSize.RowCount, rightSize.RowCount);
    int32_t columns = std::max(leftSize.ColumnCount, rightSize.ColumnCount);
    // The product is taken in 64 bits, since 1048576 rows by 16384 columns would overflow 32. The
    // limit is 4194304 elements, so 1048576 rows by 4 columns still pass and 5 columns give #NUM!.
    if (static_cast<int64_t>(rows) * columns > 4 * 1024 * 1024) {
      AResult.SetError(EC::ecNUM);  // an element-wise result of that size is not kept in memory
      return;
    }
    // Past the used cells of whole columns (rows) every element is the same: it is computed once.
    int32_t storedRows = 1, storedColumns = 1;
    for (TdxSpreadSheetFormulaToken* operand : {left, right}) {
      if (operand == nullptr) continue;
      int32_t distinctRows = rows, distinctColumns = columns;
      // A right operand whose size was not taken is one value, or a reference read in full.
      if (operand == left || isArrayFormula || rightIsArray)
        dxSpreadSheetDistinctExtent(operand, operand == left ? leftSize : rightSize, rows, columns,
                                    distinctRows, distinctColumns);
      else if (operand->AsReference() == nullptr)
        distinctRows = distinctColumns = 1;
      // The operand with the most distinct rows or columns decides how much has to be computed, as
      // a shorter one just repeats its last.
      storedRows = std::max(storedRows, distinctRows);
      storedColumns = std::max(storedColumns, distinctColumns);
    }
    auto* array = new TdxSpreadSheetFormulaArrayToken();
    if (Owner() != nullptr) array->SetOwner(Owner());
    // The tail has to be set before rows and columns shrink to the stored size. With 11 stored
    // rows out of 1048576, 11 are computed and the tail stands for the other 1048565.
    array->SetRepeatedTail(rows - storedRows, columns - storedColumns);
    rows = storedRows;
    columns = storedColumns;
    // Results are collected here first because a second pass may replace them, and AddElement can
    // only append.
    std::vector<std::pair<Variant, EC>> elements(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int pass = 0; pass < 2; ++pass) {
      bool dirty = false;
      for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < columns; ++j) {
          EC elementError = EC::ecNone;
          Variant l = left != nullptr ? left->GetValueFromArray(i, j, elementError)
                                      : Variant(platform::VariantNull{});
          // The right element is not read once the left one failed, so the left error wins here.
          // Errors stay with their element and do not stop the rest of the array.
          Variant r = elementError == EC::ecNone ? right->GetValueFromArray(i, j, elementError) : Variant();
          if (FOperation == Op::opConcat && elementError == EC::ecNone) {
            l = Variant(ValueToText(l, AResult.FormatSettings()));
            r = Variant(ValueToText(r, AResult.FormatSettings()));
          }
          Variant value = dxSpreadSheetCalculateOperation(FOperation, l, r, elementError, AResult);
          elements[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)] = {
              std::move(value), elementError};
          dirty = dirty || right->IsDirty() || (left != nullptr && left->IsDirty());
        }
      // An element read from an array formula still being computed: one more pass.
      if (!dirty) break;
      // The marks are cleared so that the next pass starts fresh. There are at most two passes, so
      // operands that stay dirty cannot loop forever.
      right->SetIsDirty(false);
      if (left != nullptr) left->SetIsDirty(false);
    }
    for (int32_t i = 0; i < rows; ++i)
      for (int32_t j = 0; j < columns; ++j) {
        const auto& element =
            elements[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)];
        // Elements go in row by row, with a separator ahead of the first element of each row but
        // the first.
        array->AddElement(element.first, element.second, i > 0 && j == 0);
      }
    // The operands can go only now that all elements have been read from them. They leave the
    // stack before the array is added, so that it takes their place.
    if (AResult.ExtractToken(right)) delete right;
    if (left != nullptr && AResult.ExtractToken(left)) delete left;
    AResult.AddTemporary(array);
    return;
  }
  // Scalar mode: the right operand first.
  EC errorCode = EC::ecNone;
  // The formula's own cell, by which an operand of several cells is reduced to one value; without
  // an owner it is the cell at 0, 0.
  const TPoint anchor = Owner() != nullptr ? Owner()->Anchor() : TPoint{0, 0};
  // Reads one operand and removes it from the stack. A reference is read in place and then
  // extracted by its pointer, but any other token is popped from the top, so the right operand has
  // to be taken before the left.
  auto take = [&](TdxSpreadSheetFormulaToken* AToken, Variant& AValue) {
    if (AToken->AsReference() != nullptr) {
      AToken->GetValueRelatedWithCell(anchor, AValue, errorCode);
      if (AResult.ExtractToken(AToken)) delete AToken;
      return;
    }
    bool owned = false;
    TdxSpreadSheetFormulaToken* token = AResult.ExtractValueToken(owned);
    std::unique_ptr<TdxSpreadSheetFormulaToken> holder(owned ? token : nullptr);
    if (token != nullptr) token->GetValueRelatedWithCell(anchor, AValue, errorCode);
  };
  Variant r, l = Variant(platform::VariantNull{});
  take(right, r);
  // After an error on the right the left operand is not read, but it still has to leave the stack,
  // or it would remain below the result. The right operand's error therefore wins here, unlike in
  // array mode.
  if (left != nullptr) {
    if (errorCode == EC::ecNone) {
      take(left, l);
    } else if (AResult.ExtractToken(left)) {
      delete left;
    }
  }
  // The calculation applies ValueToText again, but by then both operands are strings and take its
  // default branch.
  if (FOperation == Op::opConcat && errorCode == EC::ecNone) {
    l = Variant(ValueToText(l, AResult.FormatSettings()));
    r = Variant(ValueToText(r, AResult.FormatSettings()));
  }
  const Variant value = dxSpreadSheetCalculateOperation(FOperation, l, r, errorCode, AResult);
  if (errorCode != EC::ecNone) {
    // The error goes on the stack as the operator's result and is also set on AResult, where the
    // Validate check at the start of a later operator can see it.
    AResult.AddTemporary(new TdxSpreadSheetFormulaErrorValueToken(errorCode));
    AResult.SetError(errorCode);
    return;
  }
  AResult.AddValue(value);
}
