#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/utils/Token.h"

class TdxField;
class TdxFieldCollectionBase;
class TdxSimplePieceTable;

enum class TdxTokenKind : uint8_t {
  EndOfCode = 0,
  Equal = 1,
  NotEqual = 2,
  Less = 3,
  LessOrEqual = 4,
  Greater = 5,
  GreaterOrEqual = 6,
  Plus = 7,
  Minus = 8,
  Multiply = 9,
  Divide = 10,
  Power = 11,
  OpenParenthesis = 12,
  CloseParenthesis = 13,
  FieldType = 14,
  SummaryFieldType = 15,
  DocumentPropertyName = 16,
  DocPropertyFieldType = 17,
  FileInfoFieldType = 18,
  EqFieldType = 19,
  DateTimeFormatSwitch = 20,
  GeneralFormatSwitch = 21,
  NumericFormatSwitch = 22,
  CommonStringFormatSwitch = 23,
  Text = 24,
  QuotedText = 25,
  FieldSpecificSwitch = 26,
  Constant = 27,
  Percent = 28,
  ListSeparator = 29,
  FunctionName = 30,
  NestedField = 31,
  Invalid = 255,
};

using TdxTokenPtr = std::shared_ptr<IdxToken>;

inline TdxTokenKind KindOf(const IdxToken& AToken) { return static_cast<TdxTokenKind>(AToken.Kind()); }

// The fields of AFields whose parent is AField (a member) and which lie within the runs AFirst to
// ALast, in the collection's order. Each child's own descendants, which stand right before it, are
// passed over by a search, so that the cost follows the children, not the depth of the nesting.
std::vector<TdxField*> DirectChildFields(const TdxFieldCollectionBase& AFields, const TdxField& AField,
                                         int32_t AFirst, int32_t ALast);

// The log position of every run of a piece table, summed from the first run as far as asked. The
// piece table finds a run's position by a walk of its paragraph, which reading the codes of many
// fields nested in one long paragraph would repeat for each. Whoever changes the runs while one is
// kept calls Invalidate, or InvalidateFrom when the runs before an index stay as they were (a
// field's new result: the positions up to it are summed again only from there); a change of the
// run count or of the text buffer's length shows by itself.
class TdxRunLogPositions {
 public:
  explicit TdxRunLogPositions(const TdxSimplePieceTable& APieceTable) : FPieceTable(APieceTable) {}
  int32_t Of(int32_t ARunIndex);
  void Invalidate() {
    FStarts.clear();
    FValidFrom = -1;
  }
  void InvalidateFrom(int32_t ARunIndex) {
    const int32_t from = std::max(ARunIndex, 0);
    FValidFrom = FValidFrom < 0 ? from : std::min(FValidFrom, from);
  }

 private:
  const TdxSimplePieceTable& FPieceTable;
  std::vector<int32_t> FStarts;  // of the runs from the first, as far as asked
  int32_t FRunCount = -1;
  int32_t FTextLength = -1;
  int32_t FValidFrom = -1;  // >= 0: the entries before it stand, those from it on are to be summed
};

// The characters of one field code as the scanner reads them: every nested field stands for its
// current result, so its marks and its own code never appear. Each character keeps its log
// position in the piece table.
class TdxFieldCodeText {
 public:
  TdxFieldCodeText() = default;
  // A detached code (tests, codes built in memory): positions count from AFirstPosition.
  explicit TdxFieldCodeText(StringView AText, int32_t AFirstPosition = 0);
  // The code of AField in APieceTable, read through the results of the fields nested in it.
  // The nested fields are passed over by their bounds, so a code costs its own runs and the
  // results read, whatever it holds; APositions (kept by a caller that reads many codes) gives the
  // positions behind them, which are otherwise walked to.
  static TdxFieldCodeText FromField(const TdxSimplePieceTable& APieceTable, const TdxField& AField,
                                    TdxRunLogPositions* APositions = nullptr);

  int32_t Count() const { return static_cast<int32_t>(FChars.size()); }
  Char CharAt(int32_t AIndex) const { return FChars[static_cast<size_t>(AIndex)]; }
  int32_t PositionAt(int32_t AIndex) const { return FPositions[static_cast<size_t>(AIndex)]; }
  // The position just after the last character (where the code end mark stands).
  int32_t EndPosition() const { return FEndPosition; }

 private:
  void Append(Char AChar, int32_t APosition) {
    FChars.push_back(AChar);
    FPositions.push_back(APosition);
  }
  std::vector<Char> FChars;
  std::vector<int32_t> FPositions;
  int32_t FEndPosition = 0;
};

// Turns a field code into tokens. The first word is the field type (case-insensitive), a
// leading "=" starts a formula and "EQ" an equation; after it come plain or quoted arguments
// and switches. Scan consumes the next token, Peek looks further ahead without consuming.
class TdxFieldScanner {
 public:
  enum class TdxState : uint8_t { Simple, Expression, Instructions, EqSwitches, EqInstructions };

  explicit TdxFieldScanner(TdxFieldCodeText ACode, Char ADecimalSeparator = u'.',
                           int32_t AMaxFieldSwitchLength = 2, bool ASupportFieldCommonStringFormat = false);

  Char SeparatorChar() const { return FSeparatorChar; }
  Char DecimalSeparator() const { return FDecimalSeparator; }
  int32_t MaxFieldSwitchLength() const { return FMaxFieldSwitchLength; }

  // Tokens are linked through Next in the order they were read.
  TdxTokenPtr Scan();
  TdxTokenPtr Peek();
  void ResetPeek() { FPeek = FConsumed; }

  static bool IsWhiteSpace(Char ACh);
  static bool IsSwitchToken(TdxTokenKind AKind);
  // The kind of a field-type word (upper case); Invalid for a word outside the vocabulary.
  static TdxTokenKind GetTokenKindByVal(const String& AKey);
  static bool IsValidFirstToken(const IdxToken& AToken);

 private:
  bool AtEnd() const { return FIndex >= FCode.Count(); }
  Char PeekChar() const { return AtEnd() ? Char(0) : FCode.CharAt(FIndex); }
  Char PeekChar(int32_t AOffset) const {
    return FIndex + AOffset < FCode.Count() ? FCode.CharAt(FIndex + AOffset) : Char(0);
  }
  int32_t Position() const { return AtEnd() ? FCode.EndPosition() : FCode.PositionAt(FIndex); }
  TdxTokenPtr Make(TdxTokenKind AKind, const String& AValue, int32_t AStartIndex) const;
  void SkipWhiteSpaces();
  TdxTokenPtr PeekCore();
  TdxTokenPtr ReadQuotedText();
  TdxTokenPtr ReadSimple();
  TdxTokenPtr ReadInstruction();
  TdxTokenPtr ReadExpression();
  TdxTokenPtr ReadEqSwitch();
  TdxTokenPtr ReadEqInstruction();
  TdxTokenPtr ReadSwitch(int32_t AStartIndex);  // after the backslash
  bool IsSpecialChar(Char ACh) const;
  TdxState NextState(const IdxToken& AToken) const;

  TdxFieldCodeText FCode;
  int32_t FIndex = 0;
  Char FDecimalSeparator;
  Char FSeparatorChar;
  int32_t FMaxFieldSwitchLength;
  bool FSupportFieldCommonStringFormat;
  TdxState FState = TdxState::Simple;
  std::vector<TdxTokenPtr> FTokens;  // keeps every token read alive
  int32_t FConsumed = -1;            // index in FTokens of the last scanned token
  int32_t FPeek = -1;                // index in FTokens of the last peeked token
};

// A start log position and a length; the null interval has start -1 and length 0.
struct TdxDocumentLogInterval {
  int32_t Start = -1;
  int32_t Length = 0;
  bool IsNull() const { return Length == 0; }
  bool IsValid() const { return Start >= 0 && Length >= 0; }
  bool operator==(const TdxDocumentLogInterval&) const = default;
};

// The arguments and switches of one field code. Lookups take the switch name without the
// backslash; the last occurrence of a switch is the one that counts.
class TdxInstructionCollection {
 public:
  void AddSwitch(const String& ASwitch, TdxDocumentLogInterval AInterval, TdxTokenPtr AArgument = nullptr);
  void AddArgument(TdxTokenPtr AArgument) { FArguments.push_back(std::move(AArgument)); }

  bool GetBool(const String& AName) const { return FSwitches.count(u"\\" + AName) != 0; }
  std::optional<String> GetString(const String& AName) const;
  // A present but non-numeric argument raises the conversion error.
  std::optional<int32_t> GetNullableInt(const String& AName) const;
  int32_t GetInt(const String& AName) const { return GetNullableInt(AName).value_or(0); }
  std::vector<String> GetStringArray(const String& AName) const;
  int32_t ArgumentCount() const { return static_cast<int32_t>(FArguments.size()); }
  const IdxToken& GetArgument(int32_t AIndex) const { return *FArguments.at(static_cast<size_t>(AIndex)); }
  const TdxTokenPtr& GetArgumentToken(int32_t AIndex) const {
    return FArguments.at(static_cast<size_t>(AIndex));
  }
  String GetArgumentAsString(int32_t AIndex) const;
  TdxDocumentLogInterval GetArgumentAsDocumentInterval(int32_t AIndex) const;
  // (0, 0) when the switch is absent or has no argument; with AIncludeFullInterval a quoted
  // argument includes its quotes.
  TdxDocumentLogInterval GetSwitchArgumentDocumentInterval(const String& AName,
                                                           bool AIncludeFullInterval = false) const;
  TdxDocumentLogInterval GetSwitchDocumentInterval(const String& AName) const;

 private:
  std::map<String, std::vector<TdxTokenPtr>> FSwitches;  // none for an occurrence without argument
  std::map<String, std::vector<TdxDocumentLogInterval>> FSwitchIntervals;
  std::vector<TdxTokenPtr> FArguments;
};

// Which switches of a field type take an argument.
class IdxFieldSwitchRules {
 public:
  virtual ~IdxFieldSwitchRules() = default;
  virtual bool IsSwitchWithArgument(const String& ASwitch) const = 0;
  virtual bool CanUseSwitchWithoutArgument(const String&) const { return false; }
};

// The arguments and switches after the first token, which the caller has scanned already.
TdxInstructionCollection ParseFieldInstructions(TdxFieldScanner& AScanner, const IdxFieldSwitchRules& ARules);
