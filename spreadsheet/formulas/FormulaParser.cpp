/*
 * Turns the text of a formula into tokens: ParseFormula strips the prefix, prepares the shared
 * state (the text in two casings, the anchor cell, the first error) and hands the chain it gets to
 * the formula. ParseTopLevel and ParseSubExpression split the text into expressions,
 * ParseInfixTokens collects their tokens as written, and a priority sort puts them into postfix
 * order. The Read methods recognise a piece and move the position past it; the Create methods turn
 * a piece into a token, going back into ParseTopLevel or ParseParameters for bracketed content.
 * The bound parser resolves sheets and defined names in a workbook, and the last part lists the
 * areas that a typed formula refers to.
 */
#include "spreadsheet/formulas/FormulaParser.h"

#include <algorithm>

#include "platform/core/FormatSettings.h"
#include "platform/text/Case.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaOperations.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

using PEC = TdxSpreadSheetFormulaParserErrorCode;
using EC = TdxSpreadSheetFormulaErrorCode;
using Op = TdxSpreadSheetFormulaOperation;

namespace {

// A name holds no "~", which a package's reader takes for the union of references (and which is
// the union operator itself where the decimal separator is ","), nor the brackets of a relative
// R1C1 reference ("XC[-1]"), which a reader in A1 style takes for another reference.
bool CouldBeName(StringView AText) { return AText.find_first_of(u"~[]") == StringView::npos; }

// Parenthesised groups nested deeper than this are refused as too long before they can exhaust
// the stack; the formula limits (64 levels) are checked afterwards by Validate.
constexpr int32_t kMaxParseDepth = 512;

// Kinds of TPiece, kept in its ID. The two data fields depend on the kind: the operation for
// idOperator, the error code for the error kinds, the quote character for idQuoted, row and column
// for idReference, first and last column for idColumnRange. ReadBracketed leaves the ID at 0,
// since its callers know what they asked for.
enum TPieceId {
  idArray = 1,
  idError = 2,
  idFloat = 3,
  idIdentifier = 4,
  idInteger = 5,
  idOperator = 6,
  idReference = 7,
  idRefError = 8,
  idSheetSeparator = 9,
  idColumnRange = 10,
  idQuoted = 11,
  idGroup = 12,
  idBook = 13
};

// ASCII digits alone count; digits of other scripts are left to the identifier lexer.
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// Counts one level of recursion for the lifetime of a scope. ParseTopLevel and ParseParameters
// hold one each, so a parenthesised list such as "(1,2)" takes two levels while its items are
// read.
class TDepthGuard {
 public:
  TDepthGuard(int32_t& ADepth, const String& AText) : FDepth(ADepth) {
    if (++FDepth > kMaxParseDepth) {
      // The destructor does not run for an object whose constructor throws, so the level is given
      // back here.
      --FDepth;
      throw EdxSpreadSheetFormulaIsTooLongError(AText);
    }
  }
  ~TDepthGuard() { --FDepth; }
  // A copy would lower the counter a second time when destroyed.
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  int32_t& FDepth;
};

// For tokens that are not linked to each other. A linked chain goes to DestroyTokens instead.
void DestroyVector(std::vector<TdxSpreadSheetFormulaToken*>& ATokens) {
  for (TdxSpreadSheetFormulaToken* token : ATokens) delete token;
  ATokens.clear();
}

// Links a vector of unlinked tokens into one chain and returns its head.
TdxSpreadSheetFormulaToken* LinkChain(const std::vector<TdxSpreadSheetFormulaToken*>& ATokens) {
  // An empty vector gives null, which ParseFormula treats as no result.
  TdxSpreadSheetFormulaToken* head = nullptr;
  TdxSpreadSheetFormulaToken* last = nullptr;
  for (TdxSpreadSheetFormulaToken* token : ATokens) {
    if (head == nullptr)
      head = token;
    else
      TdxSpreadSheetFormulaToken::Add(last, token);
    last = token;
  }
  return head;
}

// Undoes LinkChain, so that the tokens can be put in another order. The successor is read before
// the token is taken out, because an extracted token no longer leads to the rest of the chain.
std::vector<TdxSpreadSheetFormulaToken*> UnlinkChain(TdxSpreadSheetFormulaToken* AHead) {
  std::vector<TdxSpreadSheetFormulaToken*> result;
  while (AHead != nullptr) {
    TdxSpreadSheetFormulaToken* next = AHead->Next();
    result.push_back(AHead->ExtractFromList());
    AHead = next;
  }
  return result;
}

}  // namespace

// Unknown names and bad references become the name error. Other codes map to ecNone, so for them
// the error position, which is at least 1 after a failure, is what still marks the formula as
// broken.
TdxSpreadSheetFormulaErrorCode dxSpreadSheetParserErrorToFormulaError(
    TdxSpreadSheetFormulaParserErrorCode ACode) {
  switch (ACode) {
    case PEC::pecUnknownIdentifier:
    case PEC::pecUnknownIdentifierInParameterList:
    case PEC::pecUnexpectedEndOfExternalReference:
    case PEC::pecInvalidReference:
      return EC::ecName;
    default:
      return EC::ecNone;
  }
}

// Takes off one sign at most: "==A1" becomes "=A1".
String RemoveFormulaEqualSign(const String& AText) {
  return !AText.empty() && AText.front() == u'=' ? AText.substr(1) : AText;
}

// Leaves an empty text empty and a text that already starts with the sign as it is, so a second
// call changes nothing.
String AddFormulaEqualSign(const String& AText) {
  return AText.empty() || AText.front() == u'=' ? AText : u"=" + AText;
}

// --- set-up -------------------------------------------------------------------------------------

TdxSpreadSheetCustomFormulaParser::TdxSpreadSheetCustomFormulaParser(
    const TdxSpreadSheetFormatSettings& AFormatSettings)
    : FFormatSettings(TdxSpreadSheetFormatSettings::AssignedFrom{AFormatSettings}) {}

// Builds the tables that ReadOperator and ReadErrorLiteral search, or takes over those of the
// previous parser on this thread. ParseFormula calls it on first use, before reading anything.
void TdxSpreadSheetCustomFormulaParser::InitializeParser() {
  FParserInitialized = true;
  static constexpr std::array<EC, 7> kErrors{EC::ecDivByZero, EC::ecNA,     EC::ecName, EC::ecNull,
                                             EC::ecNUM,       EC::ecRefErr, EC::ecValue};
  std::array<String, 7> errors;
  // The error texts are part of the comparison below, so a change in them rebuilds the tables just
  // as a change in the operator texts does.
  for (size_t i = 0; i < kErrors.size(); ++i) errors[i] = dxSpreadSheetErrorCodeToString(kErrors[i]);
  // A workbook makes a parser for every formula it is given; they share the settings, so the
  // tables of the last texts seen are kept for the next parser.
  static thread_local std::shared_ptr<const TKnownTexts> last;
  if (last == nullptr || last->Operations != FFormatSettings.Operations || last->Errors != errors) {
    auto texts = std::make_shared<TKnownTexts>();
    texts->Operations = FFormatSettings.Operations;
    texts->Errors = errors;
    for (int32_t i = 0; i < dxSpreadSheetFormulaOperationCount; ++i) {
      const String& text = FFormatSettings.Operations[static_cast<size_t>(i)];
      // An empty text would match at every position without moving forward, and the token loop
      // would not end.
      if (text.empty()) continue;
      const auto op = static_cast<Op>(i);
      // Where two operations share a text, the one with the lower number enters the table. That is
      // enough for a sign and its two-operand form: CheckNeighbors settles which one is meant once
      // the neighbours are known.
      if (std::none_of(texts->KnownOperations.begin(), texts->KnownOperations.end(),
                       [&](const auto& AItem) { return AItem.first == text; }))
        texts->KnownOperations.emplace_back(platform::text::AnsiUpperCase(text), op);
    }
    // Longest text first, because the lexer takes the first match: with "<" ahead of "<=", the "="
    // would be left over as an operator of its own. The sort is stable, so equal lengths keep the
    // order of the enumeration.
    std::stable_sort(texts->KnownOperations.begin(), texts->KnownOperations.end(),
                     [](const auto& A, const auto& B) { return A.first.size() > B.first.size(); });
    for (size_t i = 0; i < kErrors.size(); ++i)
      texts->KnownErrors.emplace_back(platform::text::AnsiUpperCase(errors[i]), kErrors[i]);
    std::stable_sort(texts->KnownErrors.begin(), texts->KnownErrors.end(),
                     [](const auto& A, const auto& B) { return A.first.size() > B.first.size(); });
    last = std::move(texts);
  }
  // Shared ownership keeps these tables alive for this parser even after another one has replaced
  // the cached set.
  FKnownTexts = last;
  const auto& operations = FKnownTexts->KnownOperations;
  // Both flags follow from the operator texts. With " " among them a blank can mean intersection
  // and SkipBlanks has to be selective; with ":" among them ParseToken tries to join two
  // references into an area.
  FCanSpaceBeSignificant = std::any_of(operations.begin(), operations.end(),
                                       [](const auto& AItem) { return AItem.first == u" "; });
  FIsRangeOperatorSupported = std::any_of(operations.begin(), operations.end(),
                                          [](const auto& AItem) { return AItem.first == u":"; });
}

// Compares the settings that decide how a text is read, so that a parser can stand in for one made
// with ASettings. A new setting that the lexers consult belongs in this list too, or two parsers
// that read differently would count as equal.
bool TdxSpreadSheetCustomFormulaParser::ReadsAs(const TdxSpreadSheetFormatSettings& ASettings) const {
  const TdxSpreadSheetFormatSettings& own = FFormatSettings;
  return own.Data.DecimalSeparator == ASettings.Data.DecimalSeparator &&
         own.Data.ListSeparator == ASettings.Data.ListSeparator &&
         own.ArraySeparator == ASettings.ArraySeparator && own.R1C1Reference == ASettings.R1C1Reference &&
         own.BreakChars == ASettings.BreakChars && own.Operations == ASettings.Operations &&
         own.TranslatedFunctionNames == ASettings.TranslatedFunctionNames;
}

// Records an error at a zero-based position of the text after the prefix, stored one-based: an
// error at the first character after "=" gives 1. Unlike the source range of a token, it does not
// count the prefix.
void TdxSpreadSheetCustomFormulaParser::SetError(int32_t APosition,
                                                 TdxSpreadSheetFormulaParserErrorCode ACode) {
  // The first error wins. The enclosing levels report errors of their own while they unwind, and
  // those would hide the exact place. In the lenient reading nothing is recorded, so the callers
  // go on with what they have.
  if (HasError() || FLenient) return;
  FErrorCode = ACode;
  FErrorIndex = APosition + 1;
}

// The table is filled by ParseFormula from the same BreakChars, so both paths give the answer of
// the setting; the string search is left for characters beyond the table.
bool TdxSpreadSheetCustomFormulaParser::IsBreakChar(Char AChar) const {
  if (AChar < FAsciiBreakChars.size()) return FAsciiBreakChars[AChar];
  return FFormatSettings.BreakChars.find(AChar) != String::npos;
}

// Moves over blanks that carry no meaning. When a space can be the intersection operator, spaces
// between two operands stay for ReadOperator, while line breaks are passed over in either case.
void TdxSpreadSheetCustomFormulaParser::SkipBlanks(int32_t& APos, int32_t AFinish) const {
  if (!FCanSpaceBeSignificant) {
    while (APos < AFinish &&
           (FFormulaText[APos] == u' ' || FFormulaText[APos] == u'\n' || FFormulaText[APos] == u'\r'))
      ++APos;
    return;
  }
  for (;;) {
    while (APos < AFinish && (FFormulaText[APos] == u'\n' || FFormulaText[APos] == u'\r')) ++APos;
    if (APos >= AFinish || FFormulaText[APos] != u' ') return;
    // The run of spaces is judged as a whole by what stands on its two sides.
    int32_t end = APos;
    while (end < AFinish && FFormulaText[end] == u' ') ++end;
    const bool atStart = APos == 0;
    const bool toEnd = end >= AFinish;
    // With "+" as a break character, the space in "A1 +B1" touches it and is skipped; in "A1 B1"
    // it touches none and remains. A space is itself excluded from the test, so a space listed
    // among the break characters does not make its neighbour meaningless.
    const bool besideBreak =
        (APos > 0 && FFormulaText[APos - 1] != u' ' && IsBreakChar(FFormulaText[APos - 1])) ||
        (end < AFinish && IsBreakChar(FFormulaText[end]) && FFormulaText[end] != u' ');
    if (!(atStart || toEnd || besideBreak)) return;  // the blanks are the intersection operator
    // The loop goes round again because a line break may follow the spaces, with more spaces after
    // it.
    APos = end;
  }
}

// The run of blanks at AFrom as typed, ending at ATo at the latest. Tokens keep it so that the
// text can be written back with its spacing.
String TdxSpreadSheetCustomFormulaParser::BlanksFrom(int32_t AFrom, int32_t ATo) const {
  int32_t end = AFrom;
  while (end < ATo && (FFormulaText[end] == u' ' || FFormulaText[end] == u'\n' || FFormulaText[end] == u'\r'))
    ++end;
  return FFormulaSourceText.substr(static_cast<size_t>(AFrom), static_cast<size_t>(end - AFrom));
}

// The three Check methods are the stop conditions handed down as TCheck. They read the character
// at APos without a bounds test, so callers compare APos with the end first.
bool TdxSpreadSheetCustomFormulaParser::CheckListSeparator(int32_t APos) const {
  return FFormulaText[APos] == FFormatSettings.ListSeparator();
}

bool TdxSpreadSheetCustomFormulaParser::CheckArgumentSeparator(int32_t APos) const {
  const Char c = FFormulaText[APos];
  // When ":" is both the range operator and the array separator, taking it as a separator would
  // cut "A1:B2" into two arguments.
  if (FIsRangeOperatorSupported && FFormatSettings.ArraySeparator == u':')
    return c == FFormatSettings.ListSeparator();
  return c == FFormatSettings.ListSeparator() || c == FFormatSettings.ArraySeparator;
}

bool TdxSpreadSheetCustomFormulaParser::CheckArraySeparator(int32_t APos) const {
  const Char c = FFormulaText[APos];
  return c == FFormatSettings.ListSeparator() || c == FFormatSettings.ArraySeparator;
}

// Converts inclusive zero-based positions after the prefix into one-based positions in the whole
// text. In "=A1+B2" the second reference lies at 3 to 4, and with a prefix of one character it
// gets 5 to 6. An empty token passes a finish one below its start.
void TdxSpreadSheetCustomFormulaParser::SetSource(TdxSpreadSheetFormulaToken* AToken, int32_t AStart,
                                                  int32_t AFinish) const {
  AToken->SetSourceRange(AStart + FFormulaOffset + 1, AFinish + FFormulaOffset + 1);
}

// The text of a piece in the letters typed, for names and captions. Both ends are inclusive, and a
// piece whose Finish is one below its Start gives an empty string.
String TdxSpreadSheetCustomFormulaParser::SourcePiece(const TPiece& APiece) const {
  return FFormulaSourceText.substr(static_cast<size_t>(APiece.Start),
                                   static_cast<size_t>(std::max(APiece.Finish - APiece.Start + 1, 0)));
}

// --- entry ----------------------------------------------------------------------------------------

bool TdxSpreadSheetCustomFormulaParser::ParseFormula(const String& AFormulaText,
                                                     TdxSpreadSheetCustomFormula& AFormula) {
  // The prefix is the text of the equality operator. Without it the text is no formula: the result
  // is false and AFormula is not touched. Past this point the result is true even when parsing
  // fails, and the failure is found in the formula's error info.
  const String& prefix = FFormatSettings.Operation(Op::opEQ);
  if (prefix.empty() || AFormulaText.compare(0, prefix.size(), prefix) != 0) return false;
  if (!FParserInitialized) InitializeParser();
  FFormulaOffset = static_cast<int32_t>(prefix.size());
  // The lexers ask of nearly every character whether it ends a name: ASCII ones from a table.
  FAsciiBreakChars.fill(false);
  for (const Char c : FFormatSettings.BreakChars)
    if (c < FAsciiBreakChars.size()) FAsciiBreakChars[c] = true;
  FFormula = &AFormula;
  FErrorCode = PEC::pecNone;
  FErrorIndex = 0;
  FDepth = 0;
  // The anchor is read once here. MakeRelative subtracts it from relative references, so the
  // formula must have its place before it is parsed.
  FAnchorColumn = AFormula.AnchorColumn();
  FAnchorRow = AFormula.AnchorRow();
  FFormulaSourceText = AFormulaText.substr(prefix.size());
  // Matching is done on the upper-cased text, while names are cut from the source text. One
  // position is used for both, hence the equal length required below.
  FFormulaText = platform::text::AnsiUpperCase(FFormulaSourceText);
  if (FFormulaText.size() != FFormulaSourceText.size())
    FFormulaText = FFormulaSourceText;  // keep positions aligned
  // Lets ReadSheetRange give up at once when no "!" lies ahead.
  FLastSheetMark = FFormulaText.rfind(u'!');
  // The old tokens, result and error go before parsing starts, so a formula that fails to parse
  // does not keep those of its former text.
  AFormula.SetTokens(nullptr);
  AFormula.ClearResult();
  AFormula.SetSourceText(FFormulaSourceText);
  AFormula.SetErrorInfo(EC::ecNone, 0);
  TdxSpreadSheetFormulaToken* tokens = nullptr;
  // The depth guard throws for a text nested too deeply. FFormula is borrowed for the duration of
  // one call and must not outlive it on that way out either.
  try {
    tokens = ParseTopLevel(0, static_cast<int32_t>(FFormulaText.size()));
  } catch (...) {
    FFormula = nullptr;
    throw;
  }
  // Nothing after the "=" is no formula: no file can hold it, and it would be one that shows nothing.
  if (!HasError() && tokens != nullptr && tokens->Next() == nullptr &&
      dynamic_cast<TdxSpreadSheetFormulaNullToken*>(tokens) != nullptr)
    SetError(0, PEC::pecInvalidExpression);
  if (HasError() || tokens == nullptr) {
    // Covers the lone null token of an empty formula, which was parsed without trouble and
    // rejected afterwards.
    TdxSpreadSheetFormulaToken::DestroyTokens(tokens);
    if (!HasError()) SetError(0, PEC::pecInvalidExpression);
    AFormula.SetErrorInfo(dxSpreadSheetParserErrorToFormulaError(FErrorCode), FErrorIndex);
  } else {
    tokens->SetOwner(&AFormula);
    AFormula.SetTokens(tokens);
  }
  FFormula = nullptr;
  return true;
}

// --- structure ------------------------------------------------------------------------------------

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::ParseTopLevel(int32_t AStart,
                                                                             int32_t AFinish) {
  // Reads a whole stretch of text: the formula itself or the content of parentheses. It is first
  // tried as one expression; if that stops at a list separator, the stretch is read again as a
  // list.
  TDepthGuard guard(FDepth, FFormulaSourceText);
  int32_t pos = AStart;
  TdxSpreadSheetFormulaToken* expression =
      ParseSubExpression(pos, AFinish, &TdxSpreadSheetCustomFormulaParser::CheckListSeparator);
  if (HasError()) {
    TdxSpreadSheetFormulaToken::DestroyTokens(expression);
    return nullptr;
  }
  // The expression reached the end, so there is no list. For "(A1,B1)" it stops at the comma
  // instead, and the part read so far is thrown away below.
  if (pos >= AFinish) return expression;
  TdxSpreadSheetFormulaToken::DestroyTokens(expression);
  if (!CheckListSeparator(pos)) {
    SetError(pos, PEC::pecUnknownIdentifierInParameterList);
    return nullptr;
  }
  auto list = std::make_unique<TdxSpreadSheetListToken>();
  // The second reading starts from the beginning, so the first item becomes a child of the list
  // like the others.
  pos = AStart;
  if (!ParseParameters(list.get(), pos, AFinish, &TdxSpreadSheetCustomFormulaParser::CheckArgumentSeparator))
    return nullptr;
  SetSource(list.get(), AStart, AFinish - 1);
  return list.release();
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::ParseSubExpression(int32_t& APos,
                                                                                  int32_t AFinish,
                                                                                  TCheck ACheck) {
  // Kept for the error below, which points at the start of the expression because the validators
  // do not say which token is at fault.
  const int32_t start = APos;
  std::vector<TdxSpreadSheetFormulaToken*> infix;
  FTrailingBlanks.clear();
  // Neither reordered nor validated, as an unfinished formula would fail both. The separators are
  // read as text tokens too, so ACheck plays no part here.
  if (FLenient) {
    // Every token to the end, in source order.
    try {
      while (APos < AFinish) {
        TdxSpreadSheetFormulaToken* token = ParseToken(APos, AFinish);
        if (token == nullptr) break;
        infix.push_back(token);
      }
    } catch (...) {
      DestroyVector(infix);
      throw;
    }
    return LinkChain(infix);
  }
  if (!ParseInfixTokens(APos, AFinish, ACheck, infix)) {
    DestroyVector(infix);
    return nullptr;
  }
  // Shunting-yard: operands out, operators by priority (equal priorities group from the left).
  std::vector<TdxSpreadSheetFormulaToken*> output, stack;
  // With "*" above "+" in priority, "1+2*3" comes out as 1 2 3 * +. "1-2-3" comes out as 1 2 - 3
  // -, because an operator of equal priority is moved to the output before the next one is
  // stacked.
  for (TdxSpreadSheetFormulaToken* token : infix) {
    // A negative priority marks an operand. What is left is an operation, which the casts below
    // rely on.
    if (token->Priority() < 0) {
      output.push_back(token);
      continue;
    }
    auto* operation = static_cast<TdxSpreadSheetFormulaOperationToken*>(token);
    // A minus sign does not push out another minus sign before it, since that one still waits for
    // its operand. For "--A1" both signs stay on the stack and the output is A1 - -. Pushed out
    // early, the first sign would precede its operand and ValidatePostfix would refuse the
    // expression.
    while (!stack.empty() && stack.back()->Priority() >= token->Priority() &&
           !(operation->Operation() == Op::opUminus &&
             static_cast<TdxSpreadSheetFormulaOperationToken*>(stack.back())->Operation() == Op::opUminus)) {
      output.push_back(stack.back());
      stack.pop_back();
    }
    stack.push_back(token);
  }
  while (!stack.empty()) {
    output.push_back(stack.back());
    stack.pop_back();
  }
  // Both checks are needed: the infix one sees the order as written, the postfix one counts
  // operands.
  if (!ValidateInfix(infix) || !ValidatePostfix(output)) {
    // The two vectors hold the same tokens in different orders, so one of them is destroyed and
    // the other is left alone.
    DestroyVector(output);
    SetError(start, PEC::pecInvalidExpression);
    return nullptr;
  }
  return LinkChain(output);
}

bool TdxSpreadSheetCustomFormulaParser::ValidateInfix(
    const std::vector<TdxSpreadSheetFormulaToken*>& ATokens) {
  // Operands and operators must alternate as written: "x A" or ": x" is no expression even when
  // the counts of operands and operators would fit.
  bool expectOperand = true;
  for (const TdxSpreadSheetFormulaToken* token : ATokens) {
    const TdxSpreadSheetFormulaOperationToken* operation = token->AsOperation();
    if (operation == nullptr) {
      if (!expectOperand) return false;
      expectOperand = false;
      continue;
    }
    switch (operation->Operation()) {
      // A sign stands before an operand and leaves the expectation as it was, so "--A1" passes and
      // "A1-" read as a sign does not.
      case Op::opUplus:
      case Op::opUminus:
        if (!expectOperand) return false;
        break;
      // The percent sign follows an operand and completes it: after "A1%" an operator is expected,
      // as after "A1".
      case Op::opPercent:
        if (expectOperand) return false;
        break;
      default:
        if (expectOperand) return false;
        expectOperand = true;
    }
  }
  // The expression has to end with a finished operand; "A1+" stops here.
  return !expectOperand;
}

bool TdxSpreadSheetCustomFormulaParser::ValidatePostfix(
    const std::vector<TdxSpreadSheetFormulaToken*>& ATokens) {
  // An expression holds at least one token; an empty argument has its null token.
  if (ATokens.empty()) return false;
  // Walk back from the last token: each operation consumes its operands.
  int64_t index = static_cast<int64_t>(ATokens.size()) - 1;
  // One value is wanted from the whole expression. For 1 2 + the operator takes that one and asks
  // for two, the operands bring the count to 0, and the index ends below the first token. For 1 2
  // the count is 0 after the last token with one left over, which is invalid.
  int64_t needed = 1;
  while (index >= 0 && needed > 0) {
    --needed;
    if (const TdxSpreadSheetFormulaOperationToken* operation =
            ATokens[static_cast<size_t>(index)]->AsOperation())
      needed += operation->OperandCount();
    --index;
  }
  return needed == 0 && index < 0;
}

bool TdxSpreadSheetCustomFormulaParser::ParseInfixTokens(int32_t& APos, int32_t AFinish, TCheck ACheck,
                                                         std::vector<TdxSpreadSheetFormulaToken*>& ATokens) {
  // Each token keeps the blanks typed before it, the expression those after its last token.
  int32_t blanks = APos;
  SkipBlanks(APos, AFinish);
  if (APos >= AFinish || (this->*ACheck)(APos)) {
    // An empty stretch, as in "F(,1)", still gives a token, so the argument keeps its place. Its
    // source range is empty: the finish lies one below the start.
    auto* empty = new TdxSpreadSheetFormulaNullToken();
    SetSource(empty, APos, APos - 1);
    empty->SetLeadingBlanks(BlanksFrom(blanks, APos));
    ATokens.push_back(empty);
    // The blanks already belong to the null token; left here as well they would be written twice.
    FTrailingBlanks.clear();
    return true;
  }
  try {
    while (APos < AFinish && !HasError()) {
      if ((this->*ACheck)(APos)) break;
      const int32_t start = APos;
      TdxSpreadSheetFormulaToken* token = ParseToken(APos, AFinish);
      // No token and no error: nothing but skipped characters was left before the end.
      if (token == nullptr) break;
      // ParseToken skips blanks itself, so the run is taken from the end of the previous token,
      // noted before that skipping.
      token->SetLeadingBlanks(BlanksFrom(blanks, start));
      ATokens.push_back(token);
      blanks = APos;
      SkipBlanks(APos, AFinish);
    }
  } catch (...) {
    // The tokens are not yet linked or owned by anything, so the exception would leak them.
    DestroyVector(ATokens);
    throw;
  }
  // Set after the loop on purpose: bracketed tokens go through this method as well and use the
  // same field for their own content.
  FTrailingBlanks = BlanksFrom(blanks, APos);
  if (HasError()) return false;
  if (!ProcessUnaryOperations(ATokens) || ATokens.empty()) {
    // Points at the character where reading stopped, or at the last one when it ran to the end; an
    // empty stretch gives position 0.
    SetError(APos < AFinish ? APos : std::max(AFinish - 1, 0), PEC::pecInvalidExpression);
    return false;
  }
  return true;
}

// Settles what the neighbours decide: which blanks are intersections, which signs are unary, and
// which signs melt into a number. The tokens are linked for this so that they can see each other.
// Until the vector is filled or cleared at the end, its old pointers may name removed tokens.
bool TdxSpreadSheetCustomFormulaParser::ProcessUnaryOperations(
    std::vector<TdxSpreadSheetFormulaToken*>& ATokens) {
  TdxSpreadSheetFormulaToken* chain = LinkChain(ATokens);
  for (TdxSpreadSheetFormulaToken* token = chain; token != nullptr;) {
    // Taken first, because the token itself may be removed in this round.
    TdxSpreadSheetFormulaToken* next = token->Next();
    TdxSpreadSheetFormulaOperationToken* operation = token->AsOperation();
    if (operation == nullptr) {
      token = next;
      continue;
    }
    if (operation->Operation() == Op::opIsect) {
      // A defined name may stand for a reference too ("=Data Sheet1!A2:B2").
      auto isReference = [](TdxSpreadSheetFormulaToken* AToken) {
        return dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(AToken) != nullptr ||
               dynamic_cast<TdxSpreadSheetFormulaDefinedNameToken*>(AToken) != nullptr;
      };
      // Two spaces in "A1  B1" are read as two operators. The first is followed by an operator, so
      // it turns into a leading blank of the second; the second then stands between the two
      // references and remains as the intersection.
      const bool between = isReference(token->Prev()) && isReference(next);
      if (!between) {
        // A blank, not an operator: it stays in the text before what follows.
        if (next != nullptr && FCanSpaceBeSignificant)
          next->SetLeadingBlanks(token->LeadingBlanks() + u" " + next->LeadingBlanks());
        TdxSpreadSheetFormulaToken::Remove(chain, token);
      }
      token = next;
      continue;
    }
    // With nothing before it the percent sign has no operand. The chain is destroyed and the
    // vector cleared, so the caller's own cleanup does not delete the tokens again.
    if (operation->Operation() == Op::opPercent && token->Prev() == nullptr) {
      TdxSpreadSheetFormulaToken::DestroyTokens(chain);
      ATokens.clear();
      return false;
    }
    // Must come before the test of the signs: the lexer knows one operation for a text shared by a
    // sign and a two-operand operator, and this call puts the right one in. Its result is not used
    // here, as ValidateInfix checks the order of the tokens later.
    operation->CheckNeighbors();
    if ((operation->Operation() == Op::opUminus || operation->Operation() == Op::opUplus) &&
        next != nullptr) {
      // In "1--5" the first minus has an operand before it and stays an operator, the second
      // becomes part of the number: 1 minus -5. It also means that "-2^2" raises the number -2, as
      // the sign is gone before priorities are compared.
      if (auto* number = dynamic_cast<TdxSpreadSheetFormulaNumericValueToken*>(next)) {
        // A sign directly before a number is folded into it; a plus before a positive number
        // stays a token of its own.
        if (operation->Operation() == Op::opUminus ? (number->CombineWithUnaryOperation(Op::opUminus), true)
                                                   : number->CombineWithUnaryOperation(Op::opUplus)) {
          // The number now starts where the sign stood, so it takes over the blanks typed before
          // the sign.
          number->SetLeadingBlanks(token->LeadingBlanks());
          TdxSpreadSheetFormulaToken::Remove(chain, token);
        }
      }
    }
    token = next;
  }
  // Back to loose tokens, because ParseSubExpression still has to put them into postfix order.
  ATokens = UnlinkChain(chain);
  return true;
}

bool TdxSpreadSheetCustomFormulaParser::ParseParameters(TdxSpreadSheetFormulaToken* AParent, int32_t& APos,
                                                        int32_t AFinish, TCheck ACheck) {
  TDepthGuard guard(FDepth, FFormulaSourceText);
  // Outside an array constant the argument check stops at the array separator too, and there it
  // separates arguments as the list separator does: as a row break it would shift every argument
  // after it (=IF(1>0;"a";"b") gave 0 under a comma list separator, =ROUND(2.345;2) #VALUE!).
  const bool arrayConstant = ACheck == &TdxSpreadSheetCustomFormulaParser::CheckArraySeparator;
  // Reads APos through the reference, so AChar must be the character at the current position.
  const auto separatesArguments = [&](Char AChar) {
    return AChar == FFormatSettings.ListSeparator() ||
           (!arrayConstant && AChar == FFormatSettings.ArraySeparator && (this->*ACheck)(APos));
  };
  while (!HasError() && APos < AFinish) {
    const int32_t start = APos;
    TdxSpreadSheetFormulaToken* expression = ParseSubExpression(APos, AFinish, ACheck);
    if (HasError()) {
      TdxSpreadSheetFormulaToken::DestroyTokens(expression);
      return false;
    }
    // An argument is wrapped in a plain container token whose children are the postfix tokens of
    // its expression. The children of the parent are therefore arguments, plus row separators in
    // an array constant.
    auto* container = new TdxSpreadSheetFormulaToken();
    TdxSpreadSheetFormulaToken::AddChild(container, expression);
    SetSource(container, start, APos - 1);
    container->SetClosingBlanks(FTrailingBlanks);
    FTrailingBlanks.clear();  // the argument's, not the enclosing expression's
    TdxSpreadSheetFormulaToken::AddChild(AParent, container);
    if (APos >= AFinish) break;
    const Char c = FFormulaText[APos];
    if (separatesArguments(c)) {
      ++APos;
      int32_t blanks = APos;
      SkipBlanks(APos, AFinish);
      // Consecutive separators give empty arguments here: in "F(1,,2)" the position is on the
      // second comma after the first one is passed, a null argument is added, and the parent ends
      // with three.
      while (APos < AFinish && separatesArguments(FFormulaText[APos])) {
        auto* empty = new TdxSpreadSheetFormulaToken();
        auto* null = new TdxSpreadSheetFormulaNullToken();
        SetSource(null, APos, APos - 1);
        null->SetLeadingBlanks(BlanksFrom(blanks, APos));
        TdxSpreadSheetFormulaToken::AddChild(empty, null);
        TdxSpreadSheetFormulaToken::AddChild(AParent, empty);
        ++APos;
        blanks = APos;
        SkipBlanks(APos, AFinish);
      }
      if (APos < AFinish) APos = blanks;  // the next argument reads the blanks before it
      // The text ended with a separator, so the loop would stop without an argument for the empty
      // place after it.
      if (APos >= AFinish) {
        // "F(A1,)": the empty last argument is an argument where the function has a parameter
        // for it, and is dropped elsewhere (SUM(1,) adds one number); the text keeps it.
        auto* list = dynamic_cast<TdxSpreadSheetListToken*>(AParent);
        if (list != nullptr && list->KeepsTrailingEmptyArgument(AParent->ChildCount())) {
          auto* empty = new TdxSpreadSheetFormulaToken();
          auto* null = new TdxSpreadSheetFormulaNullToken();
          SetSource(null, APos, APos - 1);
          null->SetLeadingBlanks(BlanksFrom(blanks, APos));
          TdxSpreadSheetFormulaToken::AddChild(empty, null);
          TdxSpreadSheetFormulaToken::AddChild(AParent, empty);
        } else if (list != nullptr) {
          list->SetHasTrailingSeparator(true);
        }
      }
    } else if (c == FFormatSettings.ArraySeparator) {
      // Starts a new row of an array constant: with "," and ";" as separators "{1,2;3}" gives the
      // children 1, 2, separator, 3. An empty element after the separator is left to
      // ParseSubExpression, which makes a null token for it.
      TdxSpreadSheetFormulaToken::AddChild(AParent, new TdxSpreadSheetFormulaArrayRowSeparator());
      ++APos;
    } else {
      SetError(APos, PEC::pecUnknownIdentifierInParameterList);
      return false;
    }
  }
  return !HasError();
}

// --- lexers ---------------------------------------------------------------------------------------

bool TdxSpreadSheetCustomFormulaParser::ReadBracketed(int32_t& APos, int32_t AFinish, Char AOpen, Char AClose,
                                                      TPiece& APiece,
                                                      TdxSpreadSheetFormulaParserErrorCode AError) {
  // Finds the closing bracket that belongs to the opening one at APos. False means that no such
  // bracket opens here. A missing closing bracket is an error and still returns true, with the
  // rest of the text as the piece, so callers ask HasError afterwards; the lenient reading goes on
  // with that piece.
  if (APos >= AFinish || FFormulaText[APos] != AOpen) return false;
  const int32_t start = APos;
  std::vector<Char> nesting;
  int32_t pos = APos + 1;
  while (pos < AFinish) {
    const Char c = FFormulaText[pos];
    // Brackets within quotes do not count. A doubled quote stands for one quote character and does
    // not end the quoted part, so ")" inside a string or a quoted sheet name leaves the nesting
    // alone.
    if (c == u'"' || c == u'\'') {
      ++pos;
      while (pos < AFinish) {
        if (FFormulaText[pos] == c) {
          if (pos + 1 < AFinish && FFormulaText[pos + 1] == c) {
            pos += 2;
            continue;
          }
          break;
        }
        ++pos;
      }
      ++pos;
      continue;
    }
    // Inside "(" or "{" both kinds nest; inside "[" parentheses alone do. The stack holds the
    // closing character expected next, and AClose ends the piece when the stack is empty.
    if (AOpen != u'[' && (c == u'(' || c == u'{')) {
      nesting.push_back(c == u'(' ? u')' : u'}');
    } else if (AOpen == u'[' && c == u'(') {
      nesting.push_back(u')');
    } else if (!nesting.empty() && c == nesting.back()) {
      nesting.pop_back();
    } else if (nesting.empty() && c == AClose) {
      // The piece is the content without its brackets. For "()" its Finish is one below its Start,
      // which callers test before parsing the content.
      APiece = TPiece{0, 0, 0, start + 1, pos - 1};
      APos = pos + 1;
      return true;
    }
    ++pos;
  }
  SetError(start, AError);
  APiece = TPiece{0, 0, 0, start + 1, AFinish - 1};
  APos = AFinish;
  return true;
}

bool TdxSpreadSheetCustomFormulaParser::ReadNumber(int32_t& APos, int32_t AFinish, TPiece& APiece) const {
  // Scans digits, fraction and exponent as a small state machine. "1.5E+3" goes from integer to
  // fraction at the separator, to the exponent mark at "E" and to the exponent at "+". APos moves
  // only on success, so the other lexers can try the same text.
  if (APos >= AFinish) return false;
  const Char decimal = FFormatSettings.DecimalSeparator();
  // A number may start with its decimal separator: ".5" is 0.5.
  const bool leadingDecimal =
      FFormulaText[APos] == decimal && APos + 1 < AFinish && IsDigit(FFormulaText[APos + 1]);
  if (!leadingDecimal && !IsDigit(FFormulaText[APos])) return false;
  enum { sInteger, sFraction, sExponentMark, sExponent } state = leadingDecimal ? sFraction : sInteger;
  int32_t pos = leadingDecimal ? APos + 1 : APos;
  for (; pos < AFinish; ++pos) {
    const Char c = FFormulaText[pos];
    const bool digit = IsDigit(c), sign = c == u'+' || c == u'-', isDecimal = c == decimal,
               exponent = c == u'E';
    // A number ends at a break character, a blank or a sign. A letter other than the exponent mark
    // makes the whole run no number.
    const bool breakChar = IsBreakChar(c) || c == u' ';
    bool end = false;
    switch (state) {
      case sInteger:
        if (digit) break;
        if (isDecimal) {
          state = sFraction;
          break;
        }
        if (exponent) {
          state = sExponentMark;
          break;
        }
        if (sign || breakChar) {
          end = true;
          break;
        }
        // "2ND" is not the number 2 followed by a name: the run is refused as a whole and read as
        // an identifier later.
        return false;
      case sFraction:
        if (digit) break;
        if (exponent) {
          state = sExponentMark;
          break;
        }
        if (sign || breakChar) {
          end = true;
          break;
        }
        return false;
      case sExponentMark:
        // Directly after the mark a sign belongs to the number; once in the exponent it ends it,
        // so "1E5+2" is 1E5, an operator and 2. A mark without digits passes here and is left to
        // the conversion in CreateNumber.
        if (digit || sign) {
          state = sExponent;
          break;
        }
        if (breakChar) {
          end = true;
          break;
        }
        return false;
      case sExponent:
        if (digit) break;
        if (sign || breakChar) {
          end = true;
          break;
        }
        return false;
    }
    if (end) break;
  }
  // Without a fraction or an exponent the number is an integer, which matters beyond its value: an
  // integer can name a row in "5:7".
  APiece = TPiece{state == sInteger ? idInteger : idFloat, 0, 0, APos, pos - 1};
  APos = pos;
  return true;
}

// Reads a text in double quotes or a sheet name in single ones. The piece lies between the quotes,
// and its Data tells which quote it was; doubled quotes are still in it and are reduced by the
// callers.
bool TdxSpreadSheetCustomFormulaParser::ReadQuoted(int32_t& APos, int32_t AFinish, TPiece& APiece) {
  if (APos >= AFinish) return false;
  const Char quote = FFormulaText[APos];
  if (quote != u'"' && quote != u'\'') return false;
  const int32_t start = APos;
  int32_t pos = APos + 1;
  while (pos < AFinish) {
    if (FFormulaText[pos] == quote) {
      if (pos + 1 < AFinish && FFormulaText[pos + 1] == quote) {
        pos += 2;
        continue;
      }
      APiece = TPiece{idQuoted, quote, 0, start + 1, pos - 1};
      APos = pos + 1;
      return true;
    }
    ++pos;
  }
  // An unclosed text reports the position of its opening quote and returns true, so the caller has
  // to check HasError.
  SetError(start, PEC::pecUnexpectedEndOfString);
  APiece = TPiece{idQuoted, quote, 0, start + 1, AFinish - 1};
  APos = AFinish;
  return true;
}

bool TdxSpreadSheetCustomFormulaParser::ReadErrorLiteral(int32_t& APos, int32_t AFinish,
                                                         TPiece& APiece) const {
  if (APos >= AFinish || FFormulaText[APos] != u'#') return false;
  for (const auto& [text, code] : FKnownTexts->KnownErrors) {
    if (APos + static_cast<int32_t>(text.size()) > AFinish) continue;
    if (FFormulaText.compare(static_cast<size_t>(APos), text.size(), text) != 0) continue;
    // "#REF!" gets a kind of its own because it can also stand for a sheet or follow one. What
    // comes after the literal is not tested, so "#REF!A1" is found as well.
    APiece = TPiece{code == EC::ecRefErr ? idRefError : idError, static_cast<int64_t>(code), 0, APos,
                    APos + static_cast<int32_t>(text.size()) - 1};
    APos += static_cast<int32_t>(text.size());
    return true;
  }
  return false;
}

bool TdxSpreadSheetCustomFormulaParser::ReadOperator(int32_t& APos, int32_t AFinish, TPiece& APiece) const {
  // The table runs from the longest text to the shortest, so the first match is the longest one.
  for (const auto& [text, operation] : FKnownTexts->KnownOperations) {
    if (APos + static_cast<int32_t>(text.size()) > AFinish) continue;
    if (FFormulaText.compare(static_cast<size_t>(APos), text.size(), text) != 0) continue;
    APiece = TPiece{idOperator, static_cast<int64_t>(operation), 0, APos,
                    APos + static_cast<int32_t>(text.size()) - 1};
    APos += static_cast<int32_t>(text.size());
    return true;
  }
  return false;
}

// Turns positions on the sheet into distances from the anchor cell. With the anchor in row 5,
// offset 4, a relative reference to row 2 becomes 1 - 4 = -3. Absolute parts and parts that span
// the whole axis have no distance and stay.
void TdxSpreadSheetCustomFormulaParser::MakeRelative(TdxSpreadSheetReference& ARow,
                                                     TdxSpreadSheetReference& AColumn) const {
  if (R1C1Reference()) return;  // R1C1 offsets are distances already
  if (!ARow.IsAbsolute() && !ARow.IsAllItems()) ARow.SetOffset(ARow.Offset() - FAnchorRow);
  if (!AColumn.IsAbsolute() && !AColumn.IsAllItems()) AColumn.SetOffset(AColumn.Offset() - FAnchorColumn);
}

bool TdxSpreadSheetCustomFormulaParser::ReadCellReference(int32_t& APos, int32_t AFinish,
                                                          TPiece& APiece) const {
  // Reads references that cannot be a name. A relative one in A1 style, such as "B7", returns
  // false at the end: it is read as an identifier, so that a defined name with that text is tried
  // first and ReadWholeReference after it.
  int32_t pos = APos;
  TdxSpreadSheetReference row, column;
  if (!TdxSpreadSheetReferenceParser::Parse(FFormulaText, R1C1Reference(), pos, AFinish, row, column))
    return false;
  // The reference has to end where a name would end, otherwise "$A$1X" would be cut in two.
  if (pos < AFinish && !IsBreakChar(FFormulaText[pos]) && FFormulaText[pos] != u' ') return false;
  if (R1C1Reference() || (row.IsAbsolute() && !row.IsAllItems()) ||
      (column.IsAbsolute() && !row.IsAllItems())) {
    MakeRelative(row, column);
    APiece = TPiece{idReference, row.Value, column.Value, APos, pos - 1};
    APos = pos;
    return true;
  }
  // A column without a row counts only with ":" and a second column after it, as in "A:C"; alone,
  // its letters could be a name.
  if (row.IsAllItems() && !column.IsAllItems()) {
    int32_t next = pos;
    SkipBlanks(next, AFinish);
    if (next >= AFinish || FFormulaText[next] != u':') return false;
    ++next;
    SkipBlanks(next, AFinish);
    TdxSpreadSheetReference row2, column2;
    int32_t end = next;
    if (!TdxSpreadSheetReferenceParser::Parse(FFormulaText, false, end, AFinish, row2, column2)) return false;
    // "A:C5" is not a column range: the second part has to be a column without a row too.
    if (!row2.IsAllItems() || column2.IsAllItems()) return false;
    if (end < AFinish && !IsBreakChar(FFormulaText[end]) && FFormulaText[end] != u' ') return false;
    // MakeRelative takes a row and a column together. This row just fills the place and is thrown
    // away.
    TdxSpreadSheetReference unusedRow;
    MakeRelative(unusedRow, column);
    MakeRelative(unusedRow, column2);
    APiece = TPiece{idColumnRange, column.Value, column2.Value, APos, end - 1};
    APos = end;
    return true;
  }
  return false;
}

bool TdxSpreadSheetCustomFormulaParser::ReadIdentifier(int32_t& APos, int32_t AFinish, TPiece& APiece) const {
  // Takes whatever runs up to a break character, a blank or a zero character. What the text means,
  // and whether a name could hold it, is decided by the callers.
  int32_t pos = APos;
  while (pos < AFinish && !IsBreakChar(FFormulaText[pos]) && FFormulaText[pos] != u' ' &&
         FFormulaText[pos] != 0)
    ++pos;
  if (pos == APos) return false;
  APiece = TPiece{idIdentifier, 0, 0, APos, pos - 1};
  APos = pos;
  return true;
}

bool TdxSpreadSheetCustomFormulaParser::ReadGroupAfterBlanks(int32_t& APos, int32_t AFinish, TPiece& APiece) {
  // Tells a function call from a name: blanks may stand between the name and "(". Without the
  // parenthesis APos stays, so those blanks are still there for the token that follows.
  int32_t pos = APos;
  SkipBlanks(pos, AFinish);
  if (pos >= AFinish || FFormulaText[pos] != u'(') return false;
  if (!ReadBracketed(pos, AFinish, u'(', u')', APiece, PEC::pecUnexpectedEndOfExpression)) return false;
  APiece.ID = idGroup;
  APos = pos;
  return true;
}

// --- tokens ----------------------------------------------------------------------------------------

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::ParseToken(int32_t& APos, int32_t AFinish) {
  // Single tokens are joined here into areas, so "A1:B2" reaches the expression as one operand and
  // not as two with an operator.
  TdxSpreadSheetFormulaToken* token = ParseSingleToken(APos, AFinish);
  if (token == nullptr || HasError() || !FIsRangeOperatorSupported) return token;
  return TryBuildRange(token, APos, AFinish);
}

bool TdxSpreadSheetCustomFormulaParser::TokenToReferenceParts(
    TdxSpreadSheetFormulaToken* AToken, TdxSpreadSheetReference& ARow, TdxSpreadSheetReference& AColumn,
    TdxSpreadSheet3DReferenceCustomLink*& ALink) const {
  // Gives the row, column and link that a token brings into a range. The link stays with the
  // token, so a caller that deletes the token has to clone it first.
  ALink = nullptr;
  if (auto* area = dynamic_cast<TdxSpreadSheetFormulaAreaReferenceToken*>(AToken)) {
    // Only a row or column written alone (one part over the whole other axis) takes part.
    if (!(area->Row() == area->Row2() && area->Column() == area->Column2())) return false;
    ARow = area->Row();
    AColumn = area->Column();
    ALink = area->Link();
    return true;
  }
  if (auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(AToken)) {
    ARow = reference->Row();
    AColumn = reference->Column();
    ALink = reference->Link();
    return true;
  }
  // In A1 style the integers in "5:7" name rows. With anchor offset 2 the 5 becomes 5 - 1 - 2 = 2,
  // a distance like that of other relative rows, and the column spans the whole axis. Zero,
  // negative and too large numbers are no rows.
  if (auto* integer = dynamic_cast<TdxSpreadSheetFormulaIntegerValueToken*>(AToken)) {
    if (R1C1Reference() || integer->Value() < 1 || integer->Value() > dxSpreadSheetMaxRowCount) return false;
    ARow = TdxSpreadSheetReference::Create(integer->Value() - 1 - FAnchorRow, false);
    AColumn = TdxSpreadSheetReference::AllItems();
    return true;
  }
  // "#REF!" may be one end of a range; its row and column are both marked invalid.
  if (auto* error = dynamic_cast<TdxSpreadSheetFormulaErrorValueToken*>(AToken)) {
    if (error->ErrorCode() != EC::ecRefErr) return false;
    ARow = TdxSpreadSheetReference::Invalid();
    ARow.SetIsError(true);
    AColumn = ARow;
    return true;
  }
  return false;
}

// Takes over AFirst and returns either that same token or an area in its place, with AFirst
// deleted. On success APos moves past the second part.
TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::TryBuildRange(
    TdxSpreadSheetFormulaToken* AFirst, int32_t& APos, int32_t AFinish) {
  TdxSpreadSheetReference row1, column1, row2, column2;
  TdxSpreadSheet3DReferenceCustomLink *link1 = nullptr, *link2 = nullptr;
  // The ":" first: most tokens have none after them, and asking a token for its parts is dearer.
  int32_t pos = APos;
  SkipBlanks(pos, AFinish);
  if (pos >= AFinish || FFormulaText[pos] != u':') return AFirst;
  if (!TokenToReferenceParts(AFirst, row1, column1, link1)) return AFirst;
  const int32_t colon = pos;
  ++pos;
  SkipBlanks(pos, AFinish);
  if (pos >= AFinish) return AFirst;
  TdxSpreadSheetFormulaToken* second = nullptr;
  try {
    // ParseSingleToken and not ParseToken, so the second part does not look for a range of its
    // own: "A1:B2:C3" joins the first two.
    second = ParseSingleToken(pos, AFinish);
  } catch (...) {
    // The first token is in no vector yet, so the caller's cleanup would not reach it.
    delete AFirst;
    throw;
  }
  // AFirst goes back to the caller, which puts it with its other tokens and destroys them because
  // of the error.
  if (HasError()) {
    delete second;
    return AFirst;
  }
  // The other side is no plain reference, for instance a function that yields one. It is dropped
  // and read again as the operand after the range operator.
  if (second == nullptr || !TokenToReferenceParts(second, row2, column2, link2)) {
    delete second;
    APos = colon;  // the ":" is read as the range operator
    return AFirst;
  }
  // An automatic link beside a real one gives way to the real one.
  TdxSpreadSheet3DReferenceCustomLink* first = link1;
  TdxSpreadSheet3DReferenceCustomLink* last = link2;
  // In "Data!A1:B2" the second part has an automatic link when the formula has no cell of its own;
  // it then takes the link to Data. Two equal pointers here lead to a single link in the area
  // below.
  if (first != nullptr && first->IsAutoLink() && last != nullptr && !last->IsAutoLink()) first = last;
  if (last != nullptr && last->IsAutoLink() && first != nullptr && !first->IsAutoLink()) last = first;
  TdxSpreadSheetFormulaToken* result;
  if (first != nullptr || last != nullptr) {
    auto clone = [](TdxSpreadSheet3DReferenceCustomLink* ALink) {
      return ALink != nullptr ? ALink->Clone() : std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink>();
    };
    // Cloned, because the tokens that hold the links are deleted further down.
    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> l1 = clone(first != nullptr ? first : last);
    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> l2 =
        last != nullptr && last != first ? clone(last) : nullptr;
    result = new TdxSpreadSheetFormula3DAreaReferenceToken(std::move(l1), std::move(l2), row1, column1, row2,
                                                           column2);
  } else {
    result = new TdxSpreadSheetFormulaAreaReferenceToken(row1, column1, row2, column2);
  }
  result->SetSourceRange(AFirst->SourceStart(), second->SourceFinish());
  delete AFirst;
  delete second;
  auto* area = static_cast<TdxSpreadSheetFormulaAreaReferenceToken*>(result);
  area->SetOwner(FFormula);
  area->Check();
  APos = pos;
  return result;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::ParseSingleToken(int32_t& APos,
                                                                                int32_t AFinish) {
  // Recognises one token by trying the lexers in a fixed order. Reordering them changes meanings:
  // sheet ranges precede numbers and texts, errors and "[" precede operators, and identifiers come
  // last because they accept nearly anything.
  SkipBlanks(APos, AFinish);
  while (APos < AFinish && FFormulaText[APos] == 0) ++APos;
  if (APos >= AFinish) return nullptr;
  const int32_t start = APos;
  TPiece piece;
  TdxSpreadSheetFormulaToken* token = nullptr;
  // Gives a token its source range and its formula. A null token passes through, so a failed
  // Create call can be wrapped directly.
  auto finish = [&](TdxSpreadSheetFormulaToken* AToken, int32_t AFrom, int32_t ATo) {
    if (AToken != nullptr) {
      SetSource(AToken, AFrom, ATo);
      AToken->SetOwner(FFormula);
    }
    return AToken;
  };
  // Sheet prefix: what follows "Name!" or "'Name'!".
  auto afterSheet =
      [&](std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink) -> TdxSpreadSheetFormulaToken* {
    // The attempts work on a copy of the position, and the link is moved away just on a path that
    // returns. A failed attempt therefore leaves both for the next one. The source range starts at
    // the sheet name, not after the "!".
    TPiece next;
    int32_t pos = APos;
    if (ReadErrorLiteral(pos, AFinish, next) && next.ID == idRefError) {
      APos = pos;
      TdxSpreadSheetReference invalid = TdxSpreadSheetReference::Invalid();
      invalid.SetIsError(true);
      return finish(CreateReference(invalid, invalid, std::move(ALink)), start, next.Finish);
    }
    pos = APos;
    if (ReadCellReference(pos, AFinish, next)) {
      APos = pos;
      if (next.ID == idColumnRange)
        return finish(CreateColumnRange(next, std::move(ALink)), start, next.Finish);
      return finish(CreateReference(TdxSpreadSheetReference::Create(next.Data),
                                    TdxSpreadSheetReference::Create(next.Data2), std::move(ALink)),
                    start, next.Finish);
    }
    // A row number before ":" starts a range of whole rows ("Data!1:2"), as it does without a sheet.
    pos = APos;
    // The ":" is required: a number after a sheet without it is no reference and goes on to the
    // identifier below.
    if (!R1C1Reference() && ReadNumber(pos, AFinish, next) && next.ID == idInteger) {
      int32_t colon = pos;
      SkipBlanks(colon, AFinish);
      int32_t rowNumber = 0;
      if (colon < AFinish && FFormulaText[colon] == u':' &&
          platform::TryStrToInt(SourcePiece(next), rowNumber) && rowNumber >= 1 &&
          rowNumber <= dxSpreadSheetMaxRowCount) {
        APos = pos;
        return finish(CreateReference(TdxSpreadSheetReference::Create(rowNumber - 1 - FAnchorRow, false),
                                      TdxSpreadSheetReference::AllItems(), std::move(ALink)),
                      start, next.Finish);
      }
    }
    pos = APos;
    if (ReadIdentifier(pos, AFinish, next)) {
      // After a sheet as without one, a text no name could hold is no formula ("u!a~2").
      if (!FLenient && !CouldBeName(SourcePiece(next))) {
        SetError(APos, PEC::pecUnknownIdentifier);
        return nullptr;
      }
      APos = pos;
      return finish(CreateReferenceOrName(next, std::move(ALink)), start, next.Finish);
    }
    SetError(APos, PEC::pecUnknownIdentifier);
    return nullptr;
  };
  const Char c = FFormulaText[APos];
  // The lenient reading: one delimiter character or a run of other characters, as text.
  auto textPiece = [&]() -> TdxSpreadSheetFormulaToken* {
    static constexpr StringView kDelimiters = u"\t\n\v\r .,<>=!*^&%#@?:;\"()[]{}+|-/\\\u201C\u201D";
    auto isDelimiter = [&](Char AChar) { return AChar == 0 || kDelimiters.find(AChar) != StringView::npos; };
    int32_t end = APos + 1;
    if (!isDelimiter(FFormulaText[APos]))
      while (end < AFinish && !isDelimiter(FFormulaText[end])) ++end;
    auto* token = new TdxSpreadSheetFormulaTextValueToken(
        FFormulaSourceText.substr(static_cast<size_t>(APos), static_cast<size_t>(end - APos)));
    APos = end;
    return finish(token, start, end - 1);
  };
  // Brackets become text of their own in the lenient reading, so an unpaired one does not stop it
  // and the references behind it are still found. A group directly after a name is still read as a
  // call further down.
  if (FLenient && (c == u'{' || c == u'(' || c == u')' || c == u'}')) return textPiece();
  if (c == u'{') {
    ReadBracketed(APos, AFinish, u'{', u'}', piece, PEC::pecUnexpectedEndOfArray);
    if (HasError()) return nullptr;
    return finish(CreateArray(piece), start, APos - 1);
  }
  // A range of sheets before anything else: "S2:S4!A1" names sheets that read like cells,
  // "'Jan 1':'Mar 1'!A1" like texts.
  if (std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> range = ReadSheetRange(APos, AFinish))
    return afterSheet(std::move(range));
  if (ReadNumber(APos, AFinish, piece)) {
    token = CreateNumber(piece);
    // The characters formed a number but the conversion failed.
    if (token == nullptr) SetError(start, PEC::pecUnknownIdentifier);
    return finish(token, start, APos - 1);
  }
  if (ReadQuoted(APos, AFinish, piece)) {
    if (HasError()) return nullptr;
    // A quoted text followed by "!" is a sheet, whichever quote was used; otherwise it is a string
    // value.
    if (APos < AFinish && FFormulaText[APos] == u'!') {
      ++APos;
      return afterSheet(LinkFromPiece(piece));
    }
    String text = SourcePiece(piece);
    const Char quote = static_cast<Char>(piece.Data);
    String value;
    // Two quotes in a row stand for one: a""b between double quotes has the value a"b.
    for (size_t i = 0; i < text.size(); ++i) {
      value += text[i];
      if (text[i] == quote && i + 1 < text.size() && text[i + 1] == quote) ++i;
    }
    return finish(new TdxSpreadSheetFormulaStringValueToken(value), start, APos - 1);
  }
  if (c == u'(') {
    ReadBracketed(APos, AFinish, u'(', u')', piece, PEC::pecUnexpectedEndOfExpression);
    if (HasError()) return nullptr;
    return finish(CreateParentheses(piece), start, APos - 1);
  }
  if (ReadErrorLiteral(APos, AFinish, piece)) {
    if (piece.ID == idRefError) {
      // "#REF!" may stand for a sheet: "#REF!A1".
      TPiece next;
      // A look ahead without moving APos: afterSheet reads the same text again. In "#REF!+1"
      // nothing readable follows the literal, so it is an ordinary error value.
      int32_t pos = APos;
      if (ReadCellReference(pos, AFinish, next) || ReadIdentifier(pos, AFinish, next) ||
          ReadNumber(pos, AFinish, next)) {
        return afterSheet(std::make_unique<TdxSpreadSheet3DReferenceLink>(nullptr));
      }
    }
    return finish(new TdxSpreadSheetFormulaErrorValueToken(static_cast<EC>(piece.Data)), start, APos - 1);
  }
  if (c == u'[') {
    ReadBracketed(APos, AFinish, u'[', u']', piece, PEC::pecUnexpectedEndOfExternalReference);
    if (HasError()) return nullptr;
    const String number = SourcePiece(piece);
    int32_t index = 0;
    // The brackets hold the number of another workbook, counted from 1. A book name in their place
    // is an invalid reference.
    if (!platform::TryStrToInt(number, index) || index < 1) {
      SetError(start, PEC::pecInvalidReference);
      return nullptr;
    }
    String sheetName;
    TPiece name;
    int32_t pos = APos;
    if (ReadIdentifier(pos, AFinish, name)) {
      sheetName = SourcePiece(name);
      APos = pos;
    }
    if (APos < AFinish && FFormulaText[APos] == u'!') {
      ++APos;
      // A parser may decline to make the link; the plain external link is used then.
      std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> link = CreateExternalLink(index, sheetName);
      if (!link) link = std::make_unique<TdxSpreadSheet3DExternalReferenceLink>(index, sheetName);
      // "[1]Sheet!A1" is a reference into a sheet of the other book; "[1]!Name" a name of the book.
      if (!sheetName.empty()) return afterSheet(std::move(link));
      TPiece identifier;
      pos = APos;
      if (!ReadIdentifier(pos, AFinish, identifier)) {
        SetError(APos, PEC::pecUnknownIdentifier);
        return nullptr;
      }
      APos = pos;
      TPiece group;
      // "[1]!Name(…)" is a function of the other book. Its link goes along, which keeps
      // CreateFunction from looking the name up among the known functions.
      if (ReadGroupAfterBlanks(APos, AFinish, group)) {
        if (HasError()) return nullptr;
        return finish(CreateFunction(identifier, group, std::move(link)), start, APos - 1);
      }
      return finish(new TdxSpreadSheetFormulaUnknownNameToken(SourcePiece(identifier), std::move(link)),
                    start, APos - 1);
    }
    SetError(APos < AFinish ? APos : start, PEC::pecUnknownIdentifier);
    return nullptr;
  }
  // In the lenient reading operators end up as text pieces instead.
  if (!FLenient && ReadOperator(APos, AFinish, piece))
    return finish(new TdxSpreadSheetFormulaOperationToken(static_cast<Op>(piece.Data)), start, APos - 1);
  if (ReadCellReference(APos, AFinish, piece)) {
    if (piece.ID == idColumnRange)
      return finish(CreateColumnRange(piece, CreateDefaultLink()), start, APos - 1);
    // The reference has no sheet before it; CreateDefaultLink decides whether it gets an automatic
    // one.
    return finish(CreateReference(TdxSpreadSheetReference::Create(piece.Data),
                                  TdxSpreadSheetReference::Create(piece.Data2), CreateDefaultLink()),
                  start, APos - 1);
  }
  if (ReadIdentifier(APos, AFinish, piece)) {
    // The test for "!" comes before that for "(" and before name lookup, so a sheet called like a
    // function or a defined name is still a sheet here.
    if (APos < AFinish && FFormulaText[APos] == u'!') {
      ++APos;
      return afterSheet(LinkFromPiece(piece));
    }
    TPiece group;
    if (ReadGroupAfterBlanks(APos, AFinish, group)) {
      if (HasError()) return nullptr;
      return finish(CreateFunction(piece, group, nullptr), start, APos - 1);
    }
    TdxSpreadSheetFormulaToken* identifier = CreateIdentifierToken(piece);
    if (identifier == nullptr) {
      SetError(start, PEC::pecUnknownIdentifier);
      return nullptr;
    }
    return finish(identifier, start, APos - 1);
  }
  if (FLenient) return textPiece();
  SetError(start, PEC::pecUnknownIdentifier);
  return nullptr;
}

std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheetCustomFormulaParser::LinkFromPiece(
    const TPiece& APiece) {
  // Turns the text before "!" into a link. Null is returned only together with an error; a sheet
  // that is not found gives a link without a view.
  String name = SourcePiece(APiece);
  if (APiece.ID == idQuoted) {
    const Char quote = static_cast<Char>(APiece.Data);
    String value;
    for (size_t i = 0; i < name.size(); ++i) {
      value += name[i];
      if (name[i] == quote && i + 1 < name.size() && name[i + 1] == quote) ++i;
    }
    name = value;
    // In quotes the book number is part of the text: "[12]Data" has its bracket at index 3, so the
    // two characters after the first give 12, and the rest is the sheet name.
    if (!name.empty() && name.front() == u'[') {
      const size_t close = name.find(u']');
      int32_t index = 0;
      if (close == String::npos || !platform::TryStrToInt(StringView(name).substr(1, close - 1), index) ||
          index < 1) {
        SetError(APiece.Start, PEC::pecInvalidReference);
        return nullptr;
      }
      const String sheet = name.substr(close + 1);
      std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> link = CreateExternalLink(index, sheet);
      return link ? std::move(link) : std::make_unique<TdxSpreadSheet3DExternalReferenceLink>(index, sheet);
    }
  }
  TdxSpreadSheetCustomView* view = nullptr;
  // A sheet's name holds no ":", so one inside quotes parts the first and last sheets of a range.
  if (!FindSheetByName(name, view) && APiece.ID == idQuoted) {
    const size_t colon = name.find(u':');
    if (colon != String::npos)
      if (auto range = SheetRangeLink(StringView(name).substr(0, colon), StringView(name).substr(colon + 1)))
        return range;
  }
  return std::make_unique<TdxSpreadSheet3DReferenceLink>(view);  // none: the invalid object, "#REF!"
}

std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheetCustomFormulaParser::SheetRangeLink(
    StringView AFirst, StringView ALast) {
  // Both sheets have to exist. Null tells the callers to read the text in another way and is no
  // error.
  TdxSpreadSheetCustomView *first = nullptr, *last = nullptr;
  if (AFirst.empty() || ALast.empty() || !FindSheetByName(String(AFirst), first) ||
      !FindSheetByName(String(ALast), last))
    return nullptr;
  // "Jan:Jan" covers one sheet and gets the plain link.
  if (first == last) return std::make_unique<TdxSpreadSheet3DReferenceLink>(first);
  return std::make_unique<TdxSpreadSheet3DReferenceRangeLink>(first, last);
}

std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheetCustomFormulaParser::ReadSheetRange(
    int32_t& APos, int32_t AFinish) {
  // A name as it stands, or in quotes of its own ("Jan:'Mar 2'!", as some producers write it).
  auto readName = [&](int32_t& APosition, String& AName) {
    int32_t pos = APosition;
    AName.clear();
    if (pos < AFinish && FFormulaText[pos] == u'\'') {
      for (++pos;; ++pos) {
        if (pos >= AFinish) return false;
        // A doubled quote adds one quote to the name; a single one ends it.
        if (FFormulaText[pos] == u'\'') {
          if (pos + 1 >= AFinish || FFormulaText[pos + 1] != u'\'') break;
          ++pos;
        }
        AName += FFormulaText[pos];
      }
      APosition = pos + 1;
      return !AName.empty();
    }
    // ":" and "!" end the name even if they are not among the break characters.
    while (pos < AFinish && FFormulaText[pos] != u':' && FFormulaText[pos] != u'!' &&
           FFormulaText[pos] != u' ' && FFormulaText[pos] != 0 && !IsBreakChar(FFormulaText[pos]))
      ++pos;
    AName.assign(FFormulaText, static_cast<size_t>(APosition), static_cast<size_t>(pos - APosition));
    APosition = pos;
    return !AName.empty();
  };
  // Every token is tried as a range of sheets first; without a "!" ahead none can be one.
  if (FLastSheetMark == String::npos || FLastSheetMark < static_cast<size_t>(APos)) return nullptr;
  // "A1:Data!B2" has the same shape as a range of sheets. It is one only if both names are found;
  // otherwise APos stays put and the text is read as an ordinary range.
  int32_t pos = APos;
  String first, last;
  if (!readName(pos, first) || pos >= AFinish || FFormulaText[pos] != u':') return nullptr;
  ++pos;
  if (!readName(pos, last) || pos >= AFinish || FFormulaText[pos] != u'!') return nullptr;
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> link = SheetRangeLink(first, last);
  if (link) APos = pos + 1;
  return link;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::CreateNumber(const TPiece& APiece) {
  String text = FFormulaText.substr(static_cast<size_t>(APiece.Start),
                                    static_cast<size_t>(APiece.Finish - APiece.Start + 1));
  // ".5" becomes "0.5" before the conversion.
  if (!text.empty() && !IsDigit(text.front())) text.insert(text.begin(), u'0');
  int32_t integer = 0;
  // A whole number beyond 32 bits, such as 3000000000, fails this conversion and is kept as a
  // floating-point value.
  if (APiece.ID == idInteger && platform::TryStrToInt(text, integer))
    return new TdxSpreadSheetFormulaIntegerValueToken(integer);
  double value = 0;
  // Uses the separators of the format settings, the ones ReadNumber accepted.
  if (platform::TryStrToFloat(text, value, FFormatSettings.Data))
    return new TdxSpreadSheetFormulaFloatValueToken(value);
  return nullptr;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::CreateArray(const TPiece& APiece) {
  // Owned locally until complete, so the early return on an error frees the arguments read so far.
  // "{}" skips the parsing and gives an array without children.
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  int32_t pos = APiece.Start;
  if (APiece.Start <= APiece.Finish &&
      !ParseParameters(array.get(), pos, APiece.Finish + 1,
                       &TdxSpreadSheetCustomFormulaParser::CheckArraySeparator))
    return nullptr;
  return array.release();
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::CreateParentheses(const TPiece& APiece) {
  auto parentheses = std::make_unique<TdxSpreadSheetFormulaParenthesesToken>();
  if (APiece.Start <= APiece.Finish) {
    FTrailingBlanks.clear();
    // ParseTopLevel and not a single expression, because parentheses may hold a list such as
    // "(A1:A3,C1)".
    TdxSpreadSheetFormulaToken* inner = ParseTopLevel(APiece.Start, APiece.Finish + 1);
    if (HasError()) {
      TdxSpreadSheetFormulaToken::DestroyTokens(inner);
      return nullptr;
    }
    TdxSpreadSheetFormulaToken::AddChild(parentheses.get(), inner);
    parentheses->SetClosingBlanks(FTrailingBlanks);
    // The blanks before ")" belong to the parentheses. Left in the shared field they could be
    // taken for those of the enclosing argument.
    FTrailingBlanks.clear();
  }
  return parentheses.release();
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::CreateFunction(
    const TPiece& AName, const TPiece& AGroup,
    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ABookLink) {
  const String name = SourcePiece(AName);
  std::unique_ptr<TdxSpreadSheetListToken> function;
  TdxSpreadSheetFunctionInfo* info = nullptr;
  // Functions of another workbook are not looked up here, so one with a built-in name stays an
  // unknown function with its link.
  if (!ABookLink) {
    // Typed formulas take the names of the user's language and the built-in ones alike (no
    // translated name is another function's built-in name); files give the built-in names only.
    TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
    const String upper = platform::text::AnsiUpperCase(name);
    if (FFormatSettings.UsesTranslatedFunctionNames()) info = repository.GetInfoByName(upper);
    if (info == nullptr) info = repository.GetInfoByBuiltInName(upper);
  }
  if (info == nullptr && !FLenient && !CouldBeName(name)) {
    // As for a name: "WEEKDA](1)" would read back from a package as another formula.
    SetError(AName.Start, PEC::pecUnknownIdentifier);
    return nullptr;
  }
  if (info != nullptr)
    function = std::make_unique<TdxSpreadSheetFormulaFunctionToken>(info);
  else
    function = std::make_unique<TdxSpreadSheetFormulaUnknownFunctionToken>(name, std::move(ABookLink));
  // The function token exists before its arguments are read, because ParseParameters asks it
  // whether a trailing empty argument counts.
  int32_t pos = AGroup.Start;
  if (AGroup.Start <= AGroup.Finish &&
      !ParseParameters(function.get(), pos, AGroup.Finish + 1,
                       &TdxSpreadSheetCustomFormulaParser::CheckArgumentSeparator))
    return nullptr;
  // Called after the arguments are in place.
  if (auto* known = dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(function.get()))
    known->InitializeParamInfo();
  return function.release();
}

bool TdxSpreadSheetCustomFormulaParser::ReadWholeReference(const TPiece& APiece,
                                                           TdxSpreadSheetReference& ARow,
                                                           TdxSpreadSheetReference& AColumn) const {
  // The piece has to be used up to its last character: "A1B" starts like a reference but is a
  // name.
  int32_t pos = APiece.Start;
  if (!TdxSpreadSheetReferenceParser::Parse(FFormulaText, R1C1Reference(), pos, APiece.Finish + 1, ARow,
                                            AColumn) ||
      pos != APiece.Finish + 1)
    return false;
  // In A1 style a column without a row, such as "ABC", is read as a name.
  if (!R1C1Reference() && (ARow.IsAllItems() || AColumn.IsAllItems())) return false;
  MakeRelative(ARow, AColumn);
  return true;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::CreateReference(
    const TdxSpreadSheetReference& ARow, const TdxSpreadSheetReference& AColumn,
    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink) {
  // A whole row or column written alone (R5, C[1], $7) is an area over that row or column.
  if (ARow.IsAllItems() || AColumn.IsAllItems()) {
    // The area starts and ends at the same row and column. TokenToReferenceParts recognises it by
    // that and can still join it with a second part.
    if (ALink)
      return new TdxSpreadSheetFormula3DAreaReferenceToken(std::move(ALink), nullptr, ARow, AColumn, ARow,
                                                           AColumn);
    return new TdxSpreadSheetFormulaAreaReferenceToken(ARow, AColumn, ARow, AColumn);
  }
  if (ALink) return new TdxSpreadSheetFormula3DReferenceToken(std::move(ALink), ARow, AColumn);
  return new TdxSpreadSheetFormulaReferenceToken(ARow, AColumn);
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::CreateIdentifierToken(const TPiece& APiece) {
  // Decides what a bare word is: a logical constant, a defined name, a reference, and last an
  // unknown name. The constants come first, so a defined name cannot hide them.
  const String upper = FFormulaText.substr(static_cast<size_t>(APiece.Start),
                                           static_cast<size_t>(APiece.Finish - APiece.Start + 1));
  if (upper == dxSpreadSheetFormulaSyntax::dxBoolTrue)
    return new TdxSpreadSheetFormulaBooleanValueToken(true);
  if (upper == dxSpreadSheetFormulaSyntax::dxBoolFalse)
    return new TdxSpreadSheetFormulaBooleanValueToken(false);
  // The language's words for the constants where its function names are used ("ИСТИНА", "ЛОЖЬ").
  if (FFormatSettings.UsesTranslatedFunctionNames()) {
    const String typed = platform::text::AnsiUpperCase(upper);
    for (const bool value : {true, false})
      if (typed == dxSpreadSheetBooleanText(value, FFormatSettings))
        return new TdxSpreadSheetFormulaBooleanValueToken(value);
  }
  // The lookup takes its link by reference; an empty one means that no sheet was written.
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> noLink;
  if (TdxSpreadSheetFormulaToken* name = TryCreateDefinedNameToken(SourcePiece(APiece), noLink)) return name;
  TdxSpreadSheetReference row, column;
  if (ReadWholeReference(APiece, row, column)) return CreateReference(row, column, CreateDefaultLink());
  // Text that no name could hold ("1~2") is no formula: kept as a name it would go into a file as a
  // text that reads back as another formula.
  if (!FLenient && !CouldBeName(SourcePiece(APiece))) return nullptr;
  return new TdxSpreadSheetFormulaUnknownNameToken(SourcePiece(APiece), nullptr);
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::CreateReferenceOrName(
    const TPiece& APiece, std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink) {
  // The link is passed by reference and moved away only when a name is found, so it is still there
  // for the reference or the unknown name below.
  if (TdxSpreadSheetFormulaToken* name = TryCreateDefinedNameToken(SourcePiece(APiece), ALink)) return name;
  TdxSpreadSheetReference row, column;
  if (ReadWholeReference(APiece, row, column)) return CreateReference(row, column, std::move(ALink));
  return new TdxSpreadSheetFormulaUnknownNameToken(SourcePiece(APiece), std::move(ALink));
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetCustomFormulaParser::CreateColumnRange(
    const TPiece& APiece, std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink) {
  // Whole columns: both rows span the axis, and the columns arrive already relative to the anchor
  // from ReadCellReference.
  const TdxSpreadSheetReference all = TdxSpreadSheetReference::AllItems();
  const TdxSpreadSheetReference column1 = TdxSpreadSheetReference::Create(APiece.Data);
  const TdxSpreadSheetReference column2 = TdxSpreadSheetReference::Create(APiece.Data2);
  TdxSpreadSheetFormulaAreaReferenceToken* area;
  if (ALink)
    area =
        new TdxSpreadSheetFormula3DAreaReferenceToken(std::move(ALink), nullptr, all, column1, all, column2);
  else
    area = new TdxSpreadSheetFormulaAreaReferenceToken(all, column1, all, column2);
  area->SetOwner(FFormula);
  area->Check();
  return area;
}

// --- bound parser -----------------------------------------------------------------------------------

TdxSpreadSheetBoundFormulaParser::TdxSpreadSheetBoundFormulaParser(TdxCustomSpreadSheet* ASpreadSheet)
    : TdxSpreadSheetCustomFormulaParser(ASpreadSheet->FormulaController().FormatSettings()),
      FSpreadSheet(ASpreadSheet) {}

// A formula in a cell needs no link, as its references belong to the cell's own sheet. One without
// a cell gets an automatic link to its view, or to the active sheet if it has none, which
// TryBuildRange replaces when a real link stands beside it.
std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheetBoundFormulaParser::CreateDefaultLink() {
  if (FFormula == nullptr || FFormula->HasOwnerCell()) return nullptr;
  TdxSpreadSheetCustomView* view =
      FFormula->View() != nullptr ? FFormula->View() : FSpreadSheet->ActiveSheet();
  return std::make_unique<TdxSpreadSheet3DReferenceAutoLink>(view);
}

std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheetBoundFormulaParser::CreateExternalLink(
    int32_t AIndex, const String& AName) {
  return std::make_unique<TdxSpreadSheet3DExternalReferenceLink>(AIndex, AName);
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetBoundFormulaParser::TryCreateDefinedNameToken(
    const String& AName, std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink>& ALink) {
  TdxSpreadSheetDefinedNames& names = FSpreadSheet->DefinedNames();
  TdxSpreadSheetDefinedName* name = nullptr;
  if (ALink) {
    // Names of another workbook are kept as typed (unresolved); a missing sheet has no names.
    if (dynamic_cast<TdxSpreadSheet3DExternalReferenceLink*>(ALink.get()) != nullptr) return nullptr;
    // With a sheet written before it, a name is looked up in that sheet's scope alone.
    if (TdxSpreadSheetCustomView* sheet = ALink->ActualData()) name = names.GetItemByName(AName, sheet);
  } else {
    // A name of the formula's own sheet wins over a workbook-wide one of the same text, which is
    // looked up with a null scope.
    if (TdxSpreadSheetCustomView* scope = dxSpreadSheetFormulaNameScope(FFormula))
      name = names.GetItemByName(AName, scope);
    if (name == nullptr) name = names.GetItemByName(AName, nullptr);
  }
  if (name == nullptr) return nullptr;
  // The formula holds the name, not the letters typed: it shows the name's own caption, as our
  // XLS (which stores the name's index) gives it back and as the screen shows it after a save.
  return new TdxSpreadSheetFormulaDefinedNameToken(name->Caption(), &names, std::move(ALink));
}

// Compares captions without regard to case, which ReadSheetRange relies on: it passes names cut
// from the upper-cased text. AView is set to null when no sheet fits.
bool TdxSpreadSheetBoundFormulaParser::FindSheetByName(const String& AName,
                                                       TdxSpreadSheetCustomView*& AView) {
  for (int32_t i = 0; i < FSpreadSheet->SheetCount(); ++i) {
    TdxSpreadSheetCustomView* view = FSpreadSheet->GetSheet(i);
    if (platform::text::AnsiSameText(view->Caption(), AName)) {
      AView = view;
      return true;
    }
  }
  AView = nullptr;
  return false;
}

// --- references of a typed formula ---------------------------------------------------------------

namespace {

// A formula read for a place on a sheet that need not hold a cell yet: relative references are
// read against the place, names in the sheet's scope.
class TdxSpreadSheetPlacedFormula : public TdxSpreadSheetCustomFormula {
 public:
  TdxSpreadSheetPlacedFormula(TdxSpreadSheetTableView* AView, int32_t ARow, int32_t AColumn) : FView(AView) {
    // The anchor has to be set before ParseFormula, which reads it when it starts.
    FAnchorRow = ARow;
    FAnchorColumn = AColumn;
    UpdateArrayFormulaArea();
  }
  // Claims a cell so that CreateDefaultLink adds no automatic link to references without a sheet.
  bool HasOwnerCell() const override { return true; }
  TdxSpreadSheetCustomView* View() const override { return FView; }

 private:
  TdxSpreadSheetTableView* FView;  // not owned
};

}  // namespace

void TdxSpreadSheetFormulaReferences::Initialize(TdxSpreadSheetTableView* AView, int32_t ARow,
                                                 int32_t AColumn, const String& AFormulaText,
                                                 const TdxSpreadSheetTableView* AShown) {
  // Cleared before the first return, so a text that is no formula leaves an empty list and not the
  // items of the previous one.
  FItems.clear();
  if (AView == nullptr || AView->SpreadSheet() == nullptr) return;
  TdxSpreadSheetPlacedFormula formula(AView, ARow, AColumn);
  TdxSpreadSheetFormulaReferencesParser parser(AView->SpreadSheet());
  if (!parser.ParseFormula(AFormulaText, formula)) return;
  for (TdxSpreadSheetFormulaToken* token = formula.Tokens(); token != nullptr; token = token->Next())
    token->EnumReferences(
        [&](const TRect& AArea, TdxSpreadSheetCustomView* ASheet,
            TdxSpreadSheetFormulaReferenceToken* AToken) {
          const TdxSpreadSheetCustomView* shown = AShown != nullptr ? AShown : AView;
          // A reference without a sheet belongs to the sheet the formula is typed for. Those on a
          // sheet other than the one shown are left out.
          if ((ASheet != nullptr ? ASheet : AView) != shown) return;
          TdxSpreadSheetFormulaReferenceInfo info;
          info.Area = AArea;
          // Positions count from 1 in the whole typed text, prefix included. In "=A1+B2" the
          // second reference has position 5 and length 6 - 5 + 1 = 2.
          info.PositionInText = AToken->SourceStart();
          info.Length = AToken->SourceFinish() - AToken->SourceStart() + 1;
          FItems.push_back(info);
        },
        false);
}
