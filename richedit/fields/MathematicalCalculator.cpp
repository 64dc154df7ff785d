/*
 * Calculates arithmetic text in two passes. Parse walks the characters through a state machine and
 * emits postfix tokens, with a stack for operations that still wait for their right operand;
 * Calculate then runs the tokens over a stack of doubles. A state that returns false has consumed
 * nothing, so Parse offers the same character to the state just set. Malformed text ends in the
 * error calls of TdxFieldFormatter, from the parser or, for a missing operand as in "2+", from the
 * evaluation.
 */
#include "richedit/fields/MathematicalCalculator.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/text/CharClass.h"

namespace dxMathematicalCalculatorDetail {

// These blanks may stand around operands and operators but end a number: "1 2" is a missing
// operator, not 12. A no-break space is not among them.
bool IsBlank(Char AChar) {
  switch (AChar) {
    case 0x0020:
    case 0x0009:
    case 0x000A:
    case 0x000D:
    case 0x2003:
    case 0x2002:
    case 0x2005:
      return true;
    default:
      return false;
  }
}

// All six operators must pass here or they never reach the operator table: + and ^ are Unicode
// symbols, the other four are punctuation. The soft hyphen is listed by itself because Unicode
// counts it as a format character.
bool IsSymbolOrPunctuation(Char AChar) {
  return AChar == 0x00AD || platform::text::IsSymbol(AChar) || platform::text::IsPunctuation(AChar);
}

bool IsDecimalDigit(Char AChar) { return platform::text::IsDigit(AChar); }

}  // namespace dxMathematicalCalculatorDetail

using namespace dxMathematicalCalculatorDetail;

// Negation ranks above Power, so "-2^2" is calculated as (-2)^2 = 4.
TdxOperationPriority TdxMathToken::Priority(TdxOperationType AOperation) {
  switch (AOperation) {
    case TdxOperationType::Addition:
    case TdxOperationType::Subtraction:
      return TdxOperationPriority::Low;
    case TdxOperationType::Multiplication:
    case TdxOperationType::Division:
      return TdxOperationPriority::Medium;
    case TdxOperationType::Power:
      return TdxOperationPriority::High;
    case TdxOperationType::Percentage:
    case TdxOperationType::Negation:
      return TdxOperationPriority::Highest;
  }
  return TdxOperationPriority::Lowest;
}

// Right association keeps an equal operation waiting: "2^3^2" is 2^9 = 512, and "--5" emits both
// negations after the 5. With left association the first negation would be emitted before it has
// an operand.
TdxAssociation TdxMathToken::Association(TdxOperationType AOperation) {
  switch (AOperation) {
    case TdxOperationType::Power:
    case TdxOperationType::Percentage:
    case TdxOperationType::Negation:
      return TdxAssociation::Right;
    default:
      return TdxAssociation::Left;
  }
}

const Char* TdxMathToken::Name(TdxOperationType AOperation) {
  // Indexed by the enum value, so the order must follow TdxOperationType.
  static const Char* const Names[] = {u"Addition", u"Subtraction", u"Multiplication", u"Division",
                                      u"Power",    u"Percentage",  u"Negation"};
  return Names[static_cast<int32_t>(AOperation)];
}

String TdxMathToken::ToString() const {
  if (IsOperation) return Name(Operation);
  return platform::Format(u"Constant: %g", {Value});
}

TdxInfixNotationParser::TdxInfixNotationParser(const TdxCultureInfo& ACulture) : FCulture(ACulture) {}

bool TdxInfixNotationParser::IsDecimalSeparator(Char AChar) const {
  return AChar == FCulture.FormatSettings.DecimalSeparator;
}

std::vector<TdxMathToken> TdxInfixNotationParser::Parse(const String& ANotation) {
  // Everything is reset here, since a run that threw leaves its stacks and state behind.
  FCurrentExpression.clear();
  FOuterExpressions.clear();
  FTokens.clear();
  FNumber.clear();
  FOperation.clear();
  FState = TState::Start;
  size_t i = 0;
  while (i < ANotation.size()) {
    if (ProcessChar(ANotation, i)) ++i;
  }
  PopAllOperations();
  if (!FOuterExpressions.empty()) TdxFieldFormatter::ThrowUnexpectedEndOfFormulaError();
  return std::move(FTokens);
}

bool TdxInfixNotationParser::ProcessAfterOperand(Char AChar) {
  if (IsBlank(AChar)) return true;
  if (IsDecimalDigit(AChar)) TdxFieldFormatter::ThrowMissingOperatorError();
  FState = AChar == u')' ? TState::CloseBracket : TState::WaitOperator;
  return false;
}

bool TdxInfixNotationParser::ProcessChar(const String& ANotation, size_t AIndex) {
  const Char c = ANotation[AIndex];
  switch (FState) {
    case TState::Start:
    case TState::Operand:
      if (IsBlank(c)) return true;
      // A minus where an operand is due is a sign: "2^-3" pushes Negation on top of Power and
      // gives 0.125.
      if (c == u'-') {
        if (FState == TState::Start) {
          FState = TState::Operand;
          return false;
        }
        PushOperation(TdxOperationType::Negation);
        return true;
      }
      if (IsDecimalDigit(c) || IsDecimalSeparator(c)) {
        FNumber.clear();
        FState = TState::Constant;
        return false;
      }
      if (c == u'(') {
        FState = TState::OpenBracket;
        return false;
      }
      TdxFieldFormatter::ThrowSyntaxError(c);
    case TState::Constant:
      if (IsDecimalDigit(c) || IsDecimalSeparator(c)) {
        FNumber += c;
        // The last character has no successor to end the number, so the number is pushed right
        // away.
        if (AIndex + 1 == ANotation.size()) PushConstant();
        return true;
      }
      PushConstant();
      FState = TState::AfterOperand;
      return false;
    case TState::AfterOperand:
      return ProcessAfterOperand(c);
    case TState::AfterPercentage:
      // Blanks keep this state, so "50% %" is refused like "50%%".
      if (c == u'%') TdxFieldFormatter::ThrowSyntaxError(u'%');
      return ProcessAfterOperand(c);
    case TState::WaitOperator:
      if (IsBlank(c)) {
        FState = TState::Operand;
        return true;
      }
      if (IsSymbolOrPunctuation(c)) {
        FOperation.clear();
        FState = TState::Operator;
        return false;
      }
      TdxFieldFormatter::ThrowSyntaxError(c);
    case TState::Operator: {
      // An opening bracket after an operand is punctuation too but matches no operator, so "2(3)"
      // stays in this state and fails at the 3, naming the bracket.
      if (!IsSymbolOrPunctuation(c)) TdxFieldFormatter::ThrowSyntaxError(FOperation.front());
      FOperation += c;
      if (FOperation.size() != 1) return true;  // a longer text is never an operator
      static constexpr struct {
        Char Text;
        TdxOperationType Operation;
      } Operators[] = {{u'+', TdxOperationType::Addition},       {u'-', TdxOperationType::Subtraction},
                       {u'*', TdxOperationType::Multiplication}, {u'/', TdxOperationType::Division},
                       {u'^', TdxOperationType::Power},          {u'%', TdxOperationType::Percentage}};
      for (const auto& item : Operators) {
        if (item.Text != c) continue;
        PushOperation(item.Operation);
        FState = c == u'%' ? TState::AfterPercentage : TState::Operand;
        break;
      }
      return true;
    }
    case TState::OpenBracket:
      OpenBracket();
      FState = TState::Start;
      return true;
    case TState::CloseBracket:
      CloseBracket();
      FState = TState::AfterOperand;
      return true;
  }
  return true;
}

void TdxInfixNotationParser::PushConstant() {
  TdxMathToken token;
  token.Value = platform::StrToFloat(FNumber, FCulture.FormatSettings);
  FTokens.push_back(token);
  FNumber.clear();
}

// Decides whether the waiting operation goes out first. In "8-3-2" the second minus finds an equal
// priority and emits the first, giving 5-2 = 3; in "2+3*4" the plus stays and the product is
// emitted before it.
bool TdxInfixNotationParser::ShouldPopBeforePush(TdxOperationType AOperation) const {
  const TdxOperationPriority top = TdxMathToken::Priority(FCurrentExpression.back());
  const TdxOperationPriority own = TdxMathToken::Priority(AOperation);
  if (TdxMathToken::Association(AOperation) == TdxAssociation::Right) return top > own;
  return top >= own;
}

void TdxInfixNotationParser::AddOperationToken(TdxOperationType AOperation) {
  TdxMathToken token;
  token.IsOperation = true;
  token.Operation = AOperation;
  FTokens.push_back(token);
}

void TdxInfixNotationParser::PushOperation(TdxOperationType AOperation) {
  while (!FCurrentExpression.empty() && ShouldPopBeforePush(AOperation)) {
    AddOperationToken(FCurrentExpression.back());
    FCurrentExpression.pop_back();
  }
  FCurrentExpression.push_back(AOperation);
}

void TdxInfixNotationParser::PopAllOperations() {
  while (!FCurrentExpression.empty()) {
    AddOperationToken(FCurrentExpression.back());
    FCurrentExpression.pop_back();
  }
}

void TdxInfixNotationParser::OpenBracket() {
  // The surrounding operations are set aside so that nothing inside the bracket can emit them: in
  // "2*(3+4)" the * waits until 3 4 + is out.
  FOuterExpressions.push_back(std::move(FCurrentExpression));
  FCurrentExpression.clear();
}

void TdxInfixNotationParser::CloseBracket() {
  PopAllOperations();
  // With no level to return to, the closing bracket has no partner, as in "2)".
  if (FOuterExpressions.empty()) TdxFieldFormatter::ThrowUnexpectedEndOfFormulaError();
  FCurrentExpression = std::move(FOuterExpressions.back());
  FOuterExpressions.pop_back();
}

double TdxMathematicalCalculator::Calculate(const String& ANotation, const TdxCultureInfo& ACulture) {
  TdxInfixNotationParser parser(ACulture);
  const std::vector<TdxMathToken> tokens = parser.Parse(ANotation);
  std::vector<double> stack;
  auto pop = [&stack]() {
    if (stack.empty()) TdxFieldFormatter::ThrowUnexpectedEndOfFormulaError();
    const double value = stack.back();
    stack.pop_back();
    return value;
  };
  for (const TdxMathToken& token : tokens) {
    if (!token.IsOperation) {
      stack.push_back(token.Value);
      continue;
    }
    // The operand on top was pushed last and is the right one: "8-3" pops 3, then 8. A sign or
    // percent takes this one only, so "50%*2" is 0.5*2 = 1.
    const double right = pop();
    switch (token.Operation) {
      case TdxOperationType::Percentage:
        stack.push_back(right / 100);
        continue;
      case TdxOperationType::Negation:
        stack.push_back(-right);
        continue;
      default:
        break;
    }
    const double left = pop();
    switch (token.Operation) {
      case TdxOperationType::Addition:
        stack.push_back(left + right);
        break;
      case TdxOperationType::Subtraction:
        stack.push_back(left - right);
        break;
      case TdxOperationType::Multiplication:
        stack.push_back(left * right);
        break;
      case TdxOperationType::Division:
        // Double division would quietly yield infinity or NaN here.
        if (right == 0) TdxFieldFormatter::ThrowZeroDivideError();
        stack.push_back(left / right);
        break;
      default:
        stack.push_back(std::pow(left, right));
        break;
    }
  }
  // Blank text yields no tokens and so the result 0.
  double result = 0;
  for (double value : stack) result += value;
  return result;
}
