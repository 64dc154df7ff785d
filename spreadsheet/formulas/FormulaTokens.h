#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheetFormulaResult;
class TdxSpreadSheetCustomView;
class TdxSpreadSheetTableView;
class TdxSpreadSheetFormulaReferenceToken;
class TdxSpreadSheetFormulaOperationToken;
class TdxSpreadSheetFormulaFunctionToken;
class TdxSpreadSheetFormulaDefinedNameToken;

using TdxSpreadSheetFormulaErrorCode_t = TdxSpreadSheetFormulaErrorCode;

// The texts of a chain's operands while the chain's text is written: one entry per operand no
// operation has taken yet. An entry is a list of pieces, so that an operation joins or wraps its
// operands without copying them: the text of a long chain costs its length, not its square.
class TdxSpreadSheetFormulaTextStack {
 public:
  // A new entry holding AText.
  void push_back(String AText);
  bool empty() const { return FEntries.empty(); }
  size_t size() const { return FEntries.size(); }
  // AText before, or after, the top entry's text; a new entry holding it when there is none.
  void PrependToTop(String AText);
  void AppendToTop(String AText);
  // The top two entries become one with ASeparator between them; a missing one is empty.
  void JoinTopTwo(String ASeparator);
  // Every entry's text, in order.
  String Text() const;

 private:
  struct TPiece {
    String Text;
    int32_t Next = -1;
  };
  struct TEntry {
    int32_t First;
    int32_t Last;
  };
  int32_t AddPiece(String AText);

  std::vector<TPiece> FPieces;
  std::vector<TEntry> FEntries;
};

// Where a walked value came from: a cell of a sheet (none for constants).
struct TdxSpreadSheetCellPositionInfo {
  const TdxSpreadSheetCustomView* Sheet = nullptr;
  int32_t Row = 0;
  int32_t Column = 0;
};

// The caller's state of an argument walk. Area walks jump over runs of empty cells and tell the
// state how many they skipped (an aggregate counts them as passed empty cells).
class TdxSpreadSheetForEachData {
 public:
  virtual ~TdxSpreadSheetForEachData() = default;
  virtual void SkipEmptyCells(int64_t /*ACount*/, const TdxSpreadSheetCellPositionInfo& /*AFirst*/) {}
};

// One value of an argument walk; returns false to stop. AData is the caller's.
using TdxSpreadSheetForEachCallBack = bool (*)(const platform::Variant& AValue, bool ACanConvertStrToNumber,
                                               TdxSpreadSheetFormulaErrorCode& AErrorCode,
                                               TdxSpreadSheetForEachData* AData,
                                               const TdxSpreadSheetCellPositionInfo* AInfo);
// Receives each reference of a formula: the area (limited to the sheet), its sheet (none: the
// formula's own) and the token.
using TdxSpreadSheetFormulaEnumReferenceTokensProc = std::function<void(
    const TRect& AArea, TdxSpreadSheetCustomView* AView, TdxSpreadSheetFormulaReferenceToken* AToken)>;

// The error's display text ("#VALUE!" ...); empty for ecNone.
String dxSpreadSheetErrorCodeToString(TdxSpreadSheetFormulaErrorCode ACode);
// The format settings of a token or stack without owner formula.
const TdxSpreadSheetFormatSettings& dxSpreadSheetDefaultFormulaFormatSettings();

// A node of a formula's token tree. Chains of siblings are in postfix order; a parent owns its
// children.
class TdxSpreadSheetFormulaToken {
 public:
  TdxSpreadSheetFormulaToken() = default;
  virtual ~TdxSpreadSheetFormulaToken();
  TdxSpreadSheetFormulaToken(const TdxSpreadSheetFormulaToken&) = delete;
  TdxSpreadSheetFormulaToken& operator=(const TdxSpreadSheetFormulaToken&) = delete;

  // Tree.
  TdxSpreadSheetFormulaToken* FirstChild() const { return FChildFirst; }
  TdxSpreadSheetFormulaToken* LastChild() const { return FChildLast; }
  TdxSpreadSheetFormulaToken* Next() const { return FNext; }
  TdxSpreadSheetFormulaToken* Prev() const { return FPrev; }
  TdxSpreadSheetFormulaToken* Parent() const { return FParent; }
  int32_t ChildCount() const;
  bool HasChildren() const { return FChildFirst != nullptr; }
  TdxSpreadSheetFormulaToken* FirstSibling() const;
  TdxSpreadSheetFormulaToken* LastSibling() const;
  int32_t SiblingCount() const;
  TdxSpreadSheetFormulaToken* GetItem(int32_t AIndex) const;
  TdxSpreadSheetCustomFormula* Owner() const { return FOwner; }
  // The formula of this token, of every following sibling and of all their children.
  void SetOwner(TdxSpreadSheetCustomFormula* AOwner);
  // The blanks typed before the token's own text, and before the close of what it holds (the ")"
  // of parentheses; the separator or ")" after an argument): the formula's text keeps them.
  const String& LeadingBlanks() const;
  const String& ClosingBlanks() const;
  void SetLeadingBlanks(const String& AValue);
  void SetClosingBlanks(const String& AValue);
  uint16_t SourceStart() const { return FSourceStart; }
  uint16_t SourceFinish() const { return FSourceFinish; }
  void SetSourceRange(int32_t AStart, int32_t AFinish);
  const TdxSpreadSheetFormatSettings& FormatSettings() const;
  bool IsDirty() const { return FIsDirty; }
  void SetIsDirty(bool AValue) { FIsDirty = AValue; }
  const TdxSpreadSheetFormulaTokenDimension& Dimension() const { return FDimension; }
  void InvalidateDimension() { FIsDimensionCalculated = false; }

  // Virtual operations.
  virtual void AppendText(TdxSpreadSheetFormulaTextStack& AStack);
  virtual void Evaluate(TdxSpreadSheetFormulaResult& AResult);
  virtual void ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                                TdxSpreadSheetFormulaErrorCode& AErrorCode);
  virtual void ResetCalculatedState();
  virtual std::unique_ptr<TdxSpreadSheetVector> ExtractColumn(int32_t AIndex,
                                                              TdxSpreadSheetFormulaErrorCode& AErrorCode);
  virtual std::unique_ptr<TdxSpreadSheetVector> ExtractRow(int32_t AIndex,
                                                           TdxSpreadSheetFormulaErrorCode& AErrorCode);
  virtual std::unique_ptr<TdxSpreadSheetVector> ExtractAsVector(TdxSpreadSheetFormulaErrorCode& AErrorCode);
  virtual bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                            TdxSpreadSheetFormulaErrorCode& AErrorCode);
  virtual int32_t Priority() const { return -1; }
  // The token as an operator, none for every other token: the parser asks this of every token,
  // where a cast would cost a walk of the class tree each time.
  virtual TdxSpreadSheetFormulaOperationToken* AsOperation() { return nullptr; }
  const TdxSpreadSheetFormulaOperationToken* AsOperation() const {
    return const_cast<TdxSpreadSheetFormulaToken*>(this)->AsOperation();
  }
  // Likewise the token as a reference, a function call or a defined name, which the dependency
  // index asks of every token of every formula.
  virtual TdxSpreadSheetFormulaReferenceToken* AsReference() { return nullptr; }
  virtual TdxSpreadSheetFormulaFunctionToken* AsFunction() { return nullptr; }
  virtual TdxSpreadSheetFormulaDefinedNameToken* AsDefinedName() { return nullptr; }
  // Whether AppendText places the leading blanks itself (inside its text, as an operator between
  // its operands); otherwise the chain puts them before the token's text.
  virtual bool WritesOwnBlanks() const { return false; }
  virtual TdxSpreadSheetCustomView* View() const;
  virtual bool HasVolatileDimension() const { return false; }
  virtual void OffsetReference(int32_t ARowDelta, int32_t AColumnDelta);
  virtual void UpdateReferences(TdxSpreadSheetCustomView* AView, const TRect& AArea,
                                const TPoint& ATargetOrigin, TdxSpreadSheetFormulaUpdateReferencesMode AMode,
                                bool& AModified);
  virtual bool CanConvertStrToNumber() const { return true; }
  virtual void EnumReferences(const TdxSpreadSheetFormulaEnumReferenceTokensProc& AProc,
                              bool AProcessDefinedNames);
  virtual bool IsEnumeration() const { return false; }
  virtual void GetCellValue(TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn,
                            platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode);
  virtual void GetValueAsArrayItem(int32_t ARow, int32_t AColumn, platform::Variant& AValue,
                                   TdxSpreadSheetFormulaErrorCode& AErrorCode);
  virtual void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode);
  virtual void GetValueRelatedWithCell(const TPoint& ACell, platform::Variant& AValue,
                                       TdxSpreadSheetFormulaErrorCode& AErrorCode);
  // Walks the tree (this token, children first); used by the limits and the engine.
  template <typename TProc>
  void ForEachToken(TProc&& AProc);

  TdxSpreadSheetFormulaToken* ExtractFromList();
  TdxSpreadSheetFormulaTokenDimension GetDimension(TdxSpreadSheetFormulaErrorCode& AErrorCode);
  platform::Variant GetValueFromArray(int32_t ARowIndex, int32_t AColumnIndex,
                                      TdxSpreadSheetFormulaErrorCode& AErrorCode);
  void GetCellValueAsOrdinal(TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn,
                             platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode);

  // Chain operations.
  static TdxSpreadSheetFormulaToken* Add(TdxSpreadSheetFormulaToken* APrev,
                                         TdxSpreadSheetFormulaToken* AToken);
  static void AddChild(TdxSpreadSheetFormulaToken* AParent, TdxSpreadSheetFormulaToken* AToken);
  static TdxSpreadSheetFormulaToken* Append(TdxSpreadSheetFormulaToken* APrev,
                                            TdxSpreadSheetFormulaToken* AToken);
  static void DestroyTokens(TdxSpreadSheetFormulaToken*& ATokens);
  static TdxSpreadSheetFormulaToken* FindToken(int32_t ASourcePosition, TdxSpreadSheetFormulaToken* ATokens);
  static void Remove(TdxSpreadSheetFormulaToken*& AList, TdxSpreadSheetFormulaToken* AToken);
  static void Replace(TdxSpreadSheetFormulaToken*& ASource, TdxSpreadSheetFormulaToken* ADest);
  static void Replace(TdxSpreadSheetFormulaToken*& AList, TdxSpreadSheetFormulaToken*& ASource,
                      TdxSpreadSheetFormulaToken* ADest);
  // The text of a chain (postfix to infix through a text stack).
  static String ChainText(TdxSpreadSheetFormulaToken* AChain);

 protected:
  // Evaluates the children chain into a new stack of the owner formula; none without owner.
  std::unique_ptr<TdxSpreadSheetFormulaResult> EvaluateChildren() const;

  TdxSpreadSheetFormulaToken* FChildFirst = nullptr;
  TdxSpreadSheetFormulaToken* FChildLast = nullptr;
  TdxSpreadSheetFormulaToken* FNext = nullptr;
  TdxSpreadSheetFormulaToken* FParent = nullptr;
  TdxSpreadSheetFormulaToken* FPrev = nullptr;
  uint16_t FSourceFinish = 0;
  uint16_t FSourceStart = 0;
  bool FIsDestroyingByParent = false;
  bool FIsDimensionCalculated = false;
  bool FIsDirty = false;
  TdxSpreadSheetFormulaTokenDimension FDimension;
  // The error the last computation of the dimension met (a deleted area's #REF!), kept with it.
  TdxSpreadSheetFormulaErrorCode FDimensionError = TdxSpreadSheetFormulaErrorCode::ecNone;
  TdxSpreadSheetCustomFormula* FOwner = nullptr;  // not owned

 private:
  struct TBlanks {
    String Leading;
    String Closing;
  };
  std::unique_ptr<TBlanks> FBlanks;  // none for a token typed without blanks, as most are
};

template <typename TProc>
void TdxSpreadSheetFormulaToken::ForEachToken(TProc&& AProc) {
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->FNext)
    child->ForEachToken(AProc);
  AProc(this);
}

// --- constants ------------------------------------------------------------------------------

class TdxSpreadSheetFormulaNullToken : public TdxSpreadSheetFormulaToken {
 public:
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void Evaluate(TdxSpreadSheetFormulaResult& AResult) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
};

class TdxSpreadSheetFormulaStringValueToken : public TdxSpreadSheetFormulaToken {
 public:
  explicit TdxSpreadSheetFormulaStringValueToken(const String& AValue) : FValue(AValue) {}
  const String& Value() const { return FValue; }
  void SetValue(const String& AValue) { FValue = AValue; }
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 protected:
  String FValue;
};

class TdxSpreadSheetFormulaTextValueToken : public TdxSpreadSheetFormulaStringValueToken {
 public:
  using TdxSpreadSheetFormulaStringValueToken::TdxSpreadSheetFormulaStringValueToken;
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
};

class TdxSpreadSheetFormulaVariantToken : public TdxSpreadSheetFormulaToken {
 public:
  explicit TdxSpreadSheetFormulaVariantToken(const platform::Variant& AValue) : FValue(AValue) {}
  const platform::Variant& Value() const { return FValue; }
  void ConvertNullValueToZero();
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 private:
  platform::Variant FValue;
};

class TdxSpreadSheetFormulaBooleanValueToken : public TdxSpreadSheetFormulaToken {
 public:
  explicit TdxSpreadSheetFormulaBooleanValueToken(bool AValue) : FValue(AValue) {}
  bool Value() const { return FValue; }
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 private:
  bool FValue;
};

class TdxSpreadSheetFormulaNumericValueToken : public TdxSpreadSheetFormulaToken {
 public:
  // Negates the value when ASign differs from its sign; true then.
  virtual bool SetSign(int32_t ASign) = 0;
  bool CombineWithUnaryOperation(TdxSpreadSheetFormulaOperation AOperation);
};

class TdxSpreadSheetFormulaIntegerValueToken : public TdxSpreadSheetFormulaNumericValueToken {
 public:
  explicit TdxSpreadSheetFormulaIntegerValueToken(int32_t AValue) : FValue(AValue) {}
  int32_t Value() const { return FValue; }
  bool SetSign(int32_t ASign) override;
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 private:
  int32_t FValue;
};

class TdxSpreadSheetFormulaFloatValueToken : public TdxSpreadSheetFormulaNumericValueToken {
 public:
  explicit TdxSpreadSheetFormulaFloatValueToken(double AValue) : FValue(AValue) {}
  double Value() const { return FValue; }
  bool SetSign(int32_t ASign) override;
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 protected:
  double FValue;
};

class TdxSpreadSheetFormulaCurrencyValueToken : public TdxSpreadSheetFormulaNumericValueToken {
 public:
  // AValue: the amount x 10000.
  explicit TdxSpreadSheetFormulaCurrencyValueToken(int64_t AValue) : FValue(AValue) {}
  int64_t Value() const { return FValue; }
  bool SetSign(int32_t ASign) override;
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 private:
  int64_t FValue;
};

class TdxSpreadSheetFormulaDateTimeValueToken : public TdxSpreadSheetFormulaFloatValueToken {
 public:
  using TdxSpreadSheetFormulaFloatValueToken::TdxSpreadSheetFormulaFloatValueToken;
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void Evaluate(TdxSpreadSheetFormulaResult& AResult) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
};

class TdxSpreadSheetFormulaErrorValueToken : public TdxSpreadSheetFormulaToken {
 public:
  explicit TdxSpreadSheetFormulaErrorValueToken(TdxSpreadSheetFormulaErrorCode AErrorCode)
      : FErrorCode(AErrorCode) {}
  TdxSpreadSheetFormulaErrorCode ErrorCode() const { return FErrorCode; }
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 private:
  TdxSpreadSheetFormulaErrorCode FErrorCode;
};

// A string quoted as in formula text: inner double quotes doubled, the whole in double quotes.
String dxSpreadSheetQuoteText(StringView AText);
// General number text of a float with the given decimal separator (a value shown as text).
String dxSpreadSheetFloatToFormulaText(double AValue, const TdxSpreadSheetFormatSettings& AFormatSettings);
// A number constant as written in formula text: the shortest text that reads back as the same
// double, with the given decimal separator ("1.23456789012345", "123456789012345.6", "1E+20").
String dxSpreadSheetFloatToConstantText(double AValue, const TdxSpreadSheetFormatSettings& AFormatSettings);
