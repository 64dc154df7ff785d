#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/FieldFormatter.h"

enum class TdxOperationType : uint8_t {
  Addition = 0,
  Subtraction = 1,
  Multiplication = 2,
  Division = 3,
  Power = 4,
  Percentage = 5,
  Negation = 6,
};
enum class TdxOperationPriority : uint8_t { Lowest = 0, Low = 1, Medium = 2, High = 3, Highest = 4 };
enum class TdxAssociation : uint8_t { Left = 0, Right = 1 };

// One element of the postfix form: a constant or an operation.
struct TdxMathToken {
  bool IsOperation = false;
  double Value = 0;                                         // constants
  TdxOperationType Operation = TdxOperationType::Addition;  // operations

  static TdxOperationPriority Priority(TdxOperationType AOperation);
  static TdxAssociation Association(TdxOperationType AOperation);
  static const Char* Name(TdxOperationType AOperation);
  String ToString() const;
};

// Turns an infix text into postfix tokens by operator precedence. Bracket levels are explicit
// stacks, so deeply nested text costs memory in proportion to its length and never recursion.
class TdxInfixNotationParser {
 public:
  explicit TdxInfixNotationParser(const TdxCultureInfo& ACulture);

  const TdxCultureInfo& Culture() const { return FCulture; }
  std::vector<TdxMathToken> Parse(const String& ANotation);

 private:
  enum class TState : uint8_t {
    Start,
    Constant,
    AfterOperand,
    AfterPercentage,
    WaitOperator,
    Operator,
    Operand,
    OpenBracket,
    CloseBracket,
  };
  using TOperationStack = std::vector<TdxOperationType>;

  bool ProcessChar(const String& ANotation, size_t AIndex);
  bool ProcessAfterOperand(Char AChar);
  void PushConstant();
  void PushOperation(TdxOperationType AOperation);
  bool ShouldPopBeforePush(TdxOperationType AOperation) const;
  void AddOperationToken(TdxOperationType AOperation);
  void PopAllOperations();
  void OpenBracket();
  void CloseBracket();
  bool IsDecimalSeparator(Char AChar) const;

  TdxCultureInfo FCulture;
  TOperationStack FCurrentExpression;
  std::vector<TOperationStack> FOuterExpressions;
  TState FState = TState::Start;
  String FNumber;     // the constant being read
  String FOperation;  // the operator text being read
  std::vector<TdxMathToken> FTokens;
};

// Evaluates short arithmetic texts such as "(2+3)*4" or "50%*2".
class TdxMathematicalCalculator {
 public:
  virtual ~TdxMathematicalCalculator() = default;
  virtual double Calculate(const String& ANotation, const TdxCultureInfo& ACulture);
};
