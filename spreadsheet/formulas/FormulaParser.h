#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FormulaTokens.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetTableView;

enum class TdxSpreadSheetFormulaParserErrorCode : uint8_t {
  pecNone,
  pecUnknownIdentifier,
  pecUnknownIdentifierInParameterList,
  pecUnexpectedEndOfExternalReference,
  pecUnexpectedEndOfString,
  pecUnexpectedEndOfExpression,
  pecUnexpectedEndOfArray,
  pecInvalidReference,
  pecInvalidExpression
};

// The formula error a parse error leaves on the formula.
TdxSpreadSheetFormulaErrorCode dxSpreadSheetParserErrorToFormulaError(
    TdxSpreadSheetFormulaParserErrorCode ACode);

// Turns "=" followed by an expression into a postfix token chain. Syntax errors never raise:
// the first one is kept (position and code) and handed to the formula, which then has no tokens.
// Positions are 0-based in the text after the prefix inside the parser; the formula's
// ErrorIndex is 1-based. An empty last argument is an argument where the function has a
// parameter for it (WEEKDAY(D1,) reads an empty type) and is dropped after a repeatable parameter
// (SUM(1,)); the text keeps it either way. An unknown function name becomes a token that gives
// "#NAME?", as do the functions registered by name only (GETPIVOTDATA, RTD, the cube functions).
class TdxSpreadSheetCustomFormulaParser {
 public:
  explicit TdxSpreadSheetCustomFormulaParser(const TdxSpreadSheetFormatSettings& AFormatSettings);
  virtual ~TdxSpreadSheetCustomFormulaParser() = default;

  // False, with nothing changed, when the text does not begin with the formula prefix.
  bool ParseFormula(const String& AFormulaText, TdxSpreadSheetCustomFormula& AFormula);

  TdxSpreadSheetFormatSettings& FormatSettings() { return FFormatSettings; }
  TdxSpreadSheetFormulaParserErrorCode ErrorCode() const { return FErrorCode; }
  // 1-based in the text after the prefix; 0 when the text parsed.
  int32_t ErrorIndex() const { return FErrorIndex; }
  bool R1C1Reference() const { return FFormatSettings.R1C1Reference; }
  // Whether ASettings read every formula as this parser's own settings do: the same operator
  // texts, separators, break characters and reference style (the parser reads nothing else).
  bool ReadsAs(const TdxSpreadSheetFormatSettings& ASettings) const;

 protected:
  virtual std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> CreateDefaultLink() { return nullptr; }
  virtual std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> CreateExternalLink(int32_t /*AIndex*/,
                                                                                  const String& /*AName*/) {
    return nullptr;
  }
  // A defined-name token for AName when the workbook has such a name: with a sheet link in that
  // sheet's scope only (the token takes the link), without one in the formula's scope or the
  // workbook's. None otherwise, the link left to the caller.
  virtual TdxSpreadSheetFormulaToken* TryCreateDefinedNameToken(
      const String& /*AName*/, std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink>& /*ALink*/) {
    return nullptr;
  }
  // The sheet whose caption is ALength characters at APos (-1: the caption's length).
  virtual bool FindSheetByName(const String& AName, TdxSpreadSheetCustomView*& AView) {
    AView = nullptr;
    (void)AName;
    return false;
  }

  TdxSpreadSheetCustomFormula* FFormula = nullptr;  // not owned: the formula being parsed
  // The lenient reading of a formula being typed: no errors, no operators, groups or arrays of
  // its own, every token in source order; references stay references and the rest is text.
  bool FLenient = false;

 private:
  using TCheck = bool (TdxSpreadSheetCustomFormulaParser::*)(int32_t) const;
  struct TPiece {
    int32_t ID = 0;
    int64_t Data = 0;
    int64_t Data2 = 0;
    int32_t Start = 0;   // first character
    int32_t Finish = 0;  // last character
  };

  void InitializeParser();
  void SetError(int32_t APosition, TdxSpreadSheetFormulaParserErrorCode ACode);
  bool HasError() const { return FErrorCode != TdxSpreadSheetFormulaParserErrorCode::pecNone; }
  void SkipBlanks(int32_t& APos, int32_t AFinish) const;
  // The run of blanks typed from AFrom, up to ATo.
  String BlanksFrom(int32_t AFrom, int32_t ATo) const;
  bool IsBreakChar(Char AChar) const;

  TdxSpreadSheetFormulaToken* ParseTopLevel(int32_t AStart, int32_t AFinish);
  TdxSpreadSheetFormulaToken* ParseSubExpression(int32_t& APos, int32_t AFinish, TCheck ACheck);
  bool ParseInfixTokens(int32_t& APos, int32_t AFinish, TCheck ACheck,
                        std::vector<TdxSpreadSheetFormulaToken*>& ATokens);
  bool ParseParameters(TdxSpreadSheetFormulaToken* AParent, int32_t& APos, int32_t AFinish, TCheck ACheck);
  TdxSpreadSheetFormulaToken* ParseToken(int32_t& APos, int32_t AFinish);
  TdxSpreadSheetFormulaToken* ParseSingleToken(int32_t& APos, int32_t AFinish);
  bool ProcessUnaryOperations(std::vector<TdxSpreadSheetFormulaToken*>& ATokens);
  static bool ValidatePostfix(const std::vector<TdxSpreadSheetFormulaToken*>& ATokens);
  static bool ValidateInfix(const std::vector<TdxSpreadSheetFormulaToken*>& ATokens);

  bool CheckListSeparator(int32_t APos) const;
  bool CheckArgumentSeparator(int32_t APos) const;
  bool CheckArraySeparator(int32_t APos) const;

  // Lexers: on success APos is past the piece.
  bool ReadBracketed(int32_t& APos, int32_t AFinish, Char AOpen, Char AClose, TPiece& APiece,
                     TdxSpreadSheetFormulaParserErrorCode AError);
  bool ReadNumber(int32_t& APos, int32_t AFinish, TPiece& APiece) const;
  bool ReadQuoted(int32_t& APos, int32_t AFinish, TPiece& APiece);
  bool ReadErrorLiteral(int32_t& APos, int32_t AFinish, TPiece& APiece) const;
  bool ReadOperator(int32_t& APos, int32_t AFinish, TPiece& APiece) const;
  bool ReadCellReference(int32_t& APos, int32_t AFinish, TPiece& APiece) const;
  bool ReadIdentifier(int32_t& APos, int32_t AFinish, TPiece& APiece) const;
  bool ReadGroupAfterBlanks(int32_t& APos, int32_t AFinish, TPiece& APiece);

  // Creators.
  TdxSpreadSheetFormulaToken* CreateNumber(const TPiece& APiece);
  TdxSpreadSheetFormulaToken* CreateArray(const TPiece& APiece);
  TdxSpreadSheetFormulaToken* CreateParentheses(const TPiece& APiece);
  TdxSpreadSheetFormulaToken* CreateFunction(const TPiece& AName, const TPiece& AGroup,
                                             std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ABookLink);
  TdxSpreadSheetFormulaToken* CreateIdentifierToken(const TPiece& APiece);
  TdxSpreadSheetFormulaToken* CreateReferenceOrName(
      const TPiece& APiece, std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink);
  TdxSpreadSheetFormulaToken* CreateColumnRange(const TPiece& APiece,
                                                std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink);
  TdxSpreadSheetFormulaToken* CreateReference(const TdxSpreadSheetReference& ARow,
                                              const TdxSpreadSheetReference& AColumn,
                                              std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink);
  // The sheet link of a prefix piece (a sheet name, a quoted name, "#REF!" or a book form).
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> LinkFromPiece(const TPiece& APiece);
  // "First:Last!" at APos, both names of sheets of the workbook: the range's link, APos past the
  // "!"; else none and APos as it was.
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ReadSheetRange(int32_t& APos, int32_t AFinish);
  // The link of a range of sheets written "First:Last"; none when either is no sheet.
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> SheetRangeLink(StringView AFirst, StringView ALast);
  // Whole identifier read as one reference (A1: not a column alone), made relative to the anchor.
  bool ReadWholeReference(const TPiece& APiece, TdxSpreadSheetReference& ARow,
                          TdxSpreadSheetReference& AColumn) const;
  void MakeRelative(TdxSpreadSheetReference& ARow, TdxSpreadSheetReference& AColumn) const;
  // The range-operator step: a reference followed by ":" and a reference becomes one area.
  TdxSpreadSheetFormulaToken* TryBuildRange(TdxSpreadSheetFormulaToken* AFirst, int32_t& APos,
                                            int32_t AFinish);
  bool TokenToReferenceParts(TdxSpreadSheetFormulaToken* AToken, TdxSpreadSheetReference& ARow,
                             TdxSpreadSheetReference& AColumn,
                             TdxSpreadSheet3DReferenceCustomLink*& ALink) const;
  void SetSource(TdxSpreadSheetFormulaToken* AToken, int32_t AStart, int32_t AFinish) const;
  String SourcePiece(const TPiece& APiece) const;

  TdxSpreadSheetFormatSettings FFormatSettings;
  int32_t FFormulaOffset = 0;
  bool FParserInitialized = false;
  int32_t FAnchorColumn = 0;
  int32_t FAnchorRow = 0;
  bool FCanSpaceBeSignificant = false;
  bool FIsRangeOperatorSupported = false;
  TdxSpreadSheetFormulaParserErrorCode FErrorCode = TdxSpreadSheetFormulaParserErrorCode::pecNone;
  int32_t FErrorIndex = 0;
  String FFormulaSourceText;
  String FFormulaText;
  String FTrailingBlanks;                    // typed after the last token of the expression read last
  size_t FLastSheetMark = String::npos;      // where the last "!" of the text stands
  std::array<bool, 128> FAsciiBreakChars{};  // the settings' break characters below 128
  int32_t FDepth = 0;
  // The operator and error texts of the settings, upper case, each list longest first; shared
  // by every parser made with the same texts.
  struct TKnownTexts {
    std::array<String, dxSpreadSheetFormulaOperationCount> Operations;  // the settings' texts, as given
    std::array<String, 7> Errors;                                       // the error texts, as given
    std::vector<std::pair<String, TdxSpreadSheetFormulaOperation>> KnownOperations;
    std::vector<std::pair<String, TdxSpreadSheetFormulaErrorCode>> KnownErrors;
  };
  std::shared_ptr<const TKnownTexts> FKnownTexts;
};

// The parser bound to a workbook: sheets by caption, the default link of formulas without a
// cell, external books.
class TdxSpreadSheetBoundFormulaParser : public TdxSpreadSheetCustomFormulaParser {
 public:
  explicit TdxSpreadSheetBoundFormulaParser(TdxCustomSpreadSheet* ASpreadSheet);
  TdxCustomSpreadSheet* SpreadSheet() const { return FSpreadSheet; }

 protected:
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> CreateDefaultLink() override;
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> CreateExternalLink(int32_t AIndex,
                                                                          const String& AName) override;
  TdxSpreadSheetFormulaToken* TryCreateDefinedNameToken(
      const String& AName, std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink>& ALink) override;
  bool FindSheetByName(const String& AName, TdxSpreadSheetCustomView*& AView) override;

 private:
  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
};

// The lenient parser that finds the references of a formula being typed.
class TdxSpreadSheetFormulaReferencesParser : public TdxSpreadSheetBoundFormulaParser {
 public:
  explicit TdxSpreadSheetFormulaReferencesParser(TdxCustomSpreadSheet* ASpreadSheet)
      : TdxSpreadSheetBoundFormulaParser(ASpreadSheet) {
    FLenient = true;
  }
};

// One reference of a typed formula: the cells and where the reference stands in the text
// (1-based, the "=" counted).
struct TdxSpreadSheetFormulaReferenceInfo {
  TRect Area;
  int32_t PositionInText = 0;
  int32_t Length = 0;
  TRect DisplayBounds{0, 0, 0, 0};  // left to the view
};

// The references of a formula text typed into a cell that lie on the cell's sheet, in text
// order; the text need not be complete.
class TdxSpreadSheetFormulaReferences {
 public:
  // For a formula typed at (ARow, AColumn) of AView, where no cell need be yet; with AShown, the
  // references that lie on that sheet instead (a formula pointing at another sheet).
  void Initialize(TdxSpreadSheetTableView* AView, int32_t ARow, int32_t AColumn, const String& AFormulaText,
                  const TdxSpreadSheetTableView* AShown = nullptr);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxSpreadSheetFormulaReferenceInfo& GetItem(int32_t AIndex) const {
    return FItems[static_cast<size_t>(AIndex)];
  }

 private:
  std::vector<TdxSpreadSheetFormulaReferenceInfo> FItems;
};

String RemoveFormulaEqualSign(const String& AText);
String AddFormulaEqualSign(const String& AText);
