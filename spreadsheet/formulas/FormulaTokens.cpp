#include "spreadsheet/formulas/FormulaTokens.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Localizer.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

using platform::Variant;
using EC = TdxSpreadSheetFormulaErrorCode;

String dxSpreadSheetErrorCodeToString(TdxSpreadSheetFormulaErrorCode ACode) {
  static const platform::ResourceString* const kTexts[] = {nullptr,        &serNullError, &serDivZeroError,
                                                           &serValueError, &serRefError,  &serNameError,
                                                           &serNumError,   &serNAError};
  const size_t index = static_cast<size_t>(ACode);
  if (index == 0 || index >= std::size(kTexts)) return String();
  return platform::GetResourceString(*kTexts[index]);
}

const TdxSpreadSheetFormatSettings& dxSpreadSheetDefaultFormulaFormatSettings() {
  static const TdxSpreadSheetFormatSettings settings;
  return settings;
}

String dxSpreadSheetQuoteText(StringView AText) {
  String result(1, u'"');
  for (Char c : AText) {
    if (c == u'"') result += u'"';
    result += c;
  }
  result += u'"';
  return result;
}

String dxSpreadSheetFloatToFormulaText(double AValue, const TdxSpreadSheetFormatSettings& AFormatSettings) {
  String text;
  dxSpreadSheetNumberFormat::FormatNumberAsGeneral(AFormatSettings, text, AValue);
  return text;
}

String dxSpreadSheetFloatToConstantText(double AValue, const TdxSpreadSheetFormatSettings& AFormatSettings) {
  if (!std::isfinite(AValue)) return dxSpreadSheetFloatToFormulaText(AValue, AFormatSettings);
  // The shortest digits that read back as the same double, as "d.ddde+x".
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::scientific);
  if (error != std::errc()) return dxSpreadSheetFloatToFormulaText(AValue, AFormatSettings);
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  const size_t mark = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (char c : text.substr(0, mark))
    if (c >= '0' && c <= '9') digits += c;
  int32_t exponent = 0;
  std::from_chars(text.data() + mark + 1 + (text[mark + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const Char decimal = AFormatSettings.DecimalSeparator();
  String result = negative ? u"-" : u"";
  auto append = [&](std::string_view ADigits) {
    for (char c : ADigits) result += static_cast<Char>(c);
  };
  const int32_t count = static_cast<int32_t>(digits.size());
  if (exponent >= 0 && exponent < 15) {
    // Plain digits, as the number is typed: 123456789012345.6, 1.23456789012345.
    if (count <= exponent + 1) {
      append(digits);
      result.append(static_cast<size_t>(exponent + 1 - count), u'0');
    } else {
      append(std::string_view(digits).substr(0, static_cast<size_t>(exponent + 1)));
      result += decimal;
      append(std::string_view(digits).substr(static_cast<size_t>(exponent + 1)));
    }
  } else if (exponent < 0 && exponent >= -5) {
    result += u'0';
    result += decimal;
    result.append(static_cast<size_t>(-exponent - 1), u'0');
    append(digits);
  } else {
    append(std::string_view(digits).substr(0, 1));
    if (count > 1) {
      result += decimal;
      append(std::string_view(digits).substr(1));
    }
    result += exponent < 0 ? u"E-" : u"E+";
    const int32_t magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) result += u'0';
    result += platform::IntToStr(magnitude);
  }
  return result;
}

// --- TdxSpreadSheetFormulaToken: tree -----------------------------------------------------

TdxSpreadSheetFormulaToken::~TdxSpreadSheetFormulaToken() {
  DestroyTokens(FChildFirst);
  if (FIsDestroyingByParent) return;
  if (FPrev != nullptr)
    FPrev->FNext = FNext;
  else if (FParent != nullptr)
    FParent->FChildFirst = FNext;
  if (FNext != nullptr)
    FNext->FPrev = FPrev;
  else if (FParent != nullptr)
    FParent->FChildLast = FPrev;
}

int32_t TdxSpreadSheetFormulaToken::ChildCount() const {
  int32_t count = 0;
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->FNext) ++count;
  return count;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaToken::FirstSibling() const {
  const TdxSpreadSheetFormulaToken* token = this;
  while (token->FPrev != nullptr) token = token->FPrev;
  return const_cast<TdxSpreadSheetFormulaToken*>(token);
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaToken::LastSibling() const {
  if (FParent != nullptr) return FParent->FChildLast;
  const TdxSpreadSheetFormulaToken* token = this;
  while (token->FNext != nullptr) token = token->FNext;
  return const_cast<TdxSpreadSheetFormulaToken*>(token);
}

int32_t TdxSpreadSheetFormulaToken::SiblingCount() const {
  int32_t count = 0;
  for (const TdxSpreadSheetFormulaToken* token = FirstSibling(); token != nullptr; token = token->FNext)
    ++count;
  return count;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaToken::GetItem(int32_t AIndex) const {
  if (AIndex < 0) return nullptr;
  TdxSpreadSheetFormulaToken* child = FChildFirst;
  while (child != nullptr && AIndex-- > 0) child = child->FNext;
  return child;
}

void TdxSpreadSheetFormulaToken::SetOwner(TdxSpreadSheetCustomFormula* AOwner) {
  for (TdxSpreadSheetFormulaToken* token = this; token != nullptr; token = token->FNext) {
    token->FOwner = AOwner;
    if (token->FChildFirst != nullptr) token->FChildFirst->SetOwner(AOwner);
  }
}

void TdxSpreadSheetFormulaToken::SetSourceRange(int32_t AStart, int32_t AFinish) {
  FSourceStart = static_cast<uint16_t>(std::clamp(AStart, 0, 0xFFFF));
  FSourceFinish = static_cast<uint16_t>(std::clamp(AFinish, 0, 0xFFFF));
}

const TdxSpreadSheetFormatSettings& TdxSpreadSheetFormulaToken::FormatSettings() const {
  if (FOwner != nullptr) {
    if (TdxSpreadSheetCustomFormulaController* controller = FOwner->Controller())
      return controller->FormatSettings();
    if (TdxSpreadSheetCustomView* view = FOwner->View())
      if (view->SpreadSheet() != nullptr) return view->SpreadSheet()->FormatSettings();
  }
  return dxSpreadSheetDefaultFormulaFormatSettings();
}

TdxSpreadSheetCustomView* TdxSpreadSheetFormulaToken::View() const {
  return FOwner != nullptr ? FOwner->View() : nullptr;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaToken::ExtractFromList() {
  if (FPrev != nullptr)
    FPrev->FNext = FNext;
  else if (FParent != nullptr)
    FParent->FChildFirst = FNext;
  if (FNext != nullptr)
    FNext->FPrev = FPrev;
  else if (FParent != nullptr)
    FParent->FChildLast = FPrev;
  FPrev = FNext = FParent = nullptr;
  return this;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaToken::Add(TdxSpreadSheetFormulaToken* APrev,
                                                            TdxSpreadSheetFormulaToken* AToken) {
  if (APrev == nullptr || AToken == nullptr) return AToken;
  if (APrev->FNext != nullptr) {
    AToken->FNext = APrev->FNext;
    APrev->FNext->FPrev = AToken;
    AToken->FPrev = APrev;
    APrev->FNext = AToken;
    AToken->FParent = APrev->FParent;
  } else if (APrev->FParent != nullptr) {
    AddChild(APrev->FParent, AToken);
  } else {
    APrev->FNext = AToken;
    AToken->FPrev = APrev;
    for (TdxSpreadSheetFormulaToken* token = AToken; token != nullptr; token = token->FNext)
      token->FParent = nullptr;
  }
  return AToken;
}

void TdxSpreadSheetFormulaToken::AddChild(TdxSpreadSheetFormulaToken* AParent,
                                          TdxSpreadSheetFormulaToken* AToken) {
  if (AParent == nullptr || AToken == nullptr) return;
  AToken->FPrev = AParent->FChildLast;
  if (AParent->FChildLast != nullptr)
    AParent->FChildLast->FNext = AToken;
  else
    AParent->FChildFirst = AToken;
  TdxSpreadSheetFormulaToken* last = AToken;
  for (TdxSpreadSheetFormulaToken* token = AToken; token != nullptr; token = token->FNext) {
    token->FParent = AParent;
    last = token;
  }
  AParent->FChildLast = last;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaToken::Append(TdxSpreadSheetFormulaToken* APrev,
                                                               TdxSpreadSheetFormulaToken* AToken) {
  if (APrev == nullptr) return AToken;
  Add(APrev->LastSibling(), AToken);
  return APrev;
}

void TdxSpreadSheetFormulaToken::DestroyTokens(TdxSpreadSheetFormulaToken*& ATokens) {
  TdxSpreadSheetFormulaToken* token = ATokens;
  ATokens = nullptr;
  if (token == nullptr) return;
  TdxSpreadSheetFormulaToken* parent = token->FParent;
  while (token != nullptr) {
    TdxSpreadSheetFormulaToken* next = token->FNext;
    token->FIsDestroyingByParent = true;
    delete token;
    token = next;
  }
  if (parent != nullptr) parent->FChildFirst = parent->FChildLast = nullptr;
}

TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaToken::FindToken(int32_t ASourcePosition,
                                                                  TdxSpreadSheetFormulaToken* ATokens) {
  for (TdxSpreadSheetFormulaToken* token = ATokens; token != nullptr; token = token->FNext) {
    const bool inside =
        (ASourcePosition >= token->FSourceStart && ASourcePosition <= token->FSourceFinish) ||
        (token->FSourceFinish < token->FSourceStart && token->FSourceStart == ASourcePosition);
    if (!inside) continue;
    if (TdxSpreadSheetFormulaToken* deeper = FindToken(ASourcePosition, token->FChildFirst)) return deeper;
    return token;
  }
  return nullptr;
}

void TdxSpreadSheetFormulaToken::Remove(TdxSpreadSheetFormulaToken*& AList,
                                        TdxSpreadSheetFormulaToken* AToken) {
  if (AToken == nullptr) return;
  if (AList == AToken) AList = AToken->FPrev != nullptr ? AToken->FPrev : AToken->FNext;
  AToken->ExtractFromList();
  delete AToken;
}

void TdxSpreadSheetFormulaToken::Replace(TdxSpreadSheetFormulaToken*& ASource,
                                         TdxSpreadSheetFormulaToken* ADest) {
  TdxSpreadSheetFormulaToken* source = ASource;
  ADest->FParent = source->FParent;
  ADest->FPrev = source->FPrev;
  ADest->FNext = source->FNext;
  if (source->FPrev != nullptr)
    source->FPrev->FNext = ADest;
  else if (source->FParent != nullptr)
    source->FParent->FChildFirst = ADest;
  if (source->FNext != nullptr)
    source->FNext->FPrev = ADest;
  else if (source->FParent != nullptr)
    source->FParent->FChildLast = ADest;
  ADest->FOwner = source->FOwner;
  if (ADest->FChildFirst != nullptr) ADest->FChildFirst->SetOwner(source->FOwner);
  if (source->FBlanks && !ADest->FBlanks) ADest->FBlanks = std::move(source->FBlanks);
  source->FPrev = source->FNext = source->FParent = nullptr;
  delete source;
  ASource = ADest;
}

void TdxSpreadSheetFormulaToken::Replace(TdxSpreadSheetFormulaToken*& AList,
                                         TdxSpreadSheetFormulaToken*& ASource,
                                         TdxSpreadSheetFormulaToken* ADest) {
  const bool head = AList == ASource;
  Replace(ASource, ADest);
  if (head) AList = ADest;
}

const String& TdxSpreadSheetFormulaToken::LeadingBlanks() const {
  static const String none;
  return FBlanks ? FBlanks->Leading : none;
}

const String& TdxSpreadSheetFormulaToken::ClosingBlanks() const {
  static const String none;
  return FBlanks ? FBlanks->Closing : none;
}

void TdxSpreadSheetFormulaToken::SetLeadingBlanks(const String& AValue) {
  if (AValue.empty() && !FBlanks) return;
  if (!FBlanks) FBlanks = std::make_unique<TBlanks>();
  FBlanks->Leading = AValue;
}

void TdxSpreadSheetFormulaToken::SetClosingBlanks(const String& AValue) {
  if (AValue.empty() && !FBlanks) return;
  if (!FBlanks) FBlanks = std::make_unique<TBlanks>();
  FBlanks->Closing = AValue;
}

// --- TdxSpreadSheetFormulaTextStack -------------------------------------------------------

int32_t TdxSpreadSheetFormulaTextStack::AddPiece(String AText) {
  FPieces.push_back(TPiece{std::move(AText), -1});
  return static_cast<int32_t>(FPieces.size()) - 1;
}

void TdxSpreadSheetFormulaTextStack::push_back(String AText) {
  const int32_t piece = AddPiece(std::move(AText));
  FEntries.push_back(TEntry{piece, piece});
}

void TdxSpreadSheetFormulaTextStack::PrependToTop(String AText) {
  if (FEntries.empty()) return push_back(std::move(AText));
  const int32_t piece = AddPiece(std::move(AText));
  FPieces[static_cast<size_t>(piece)].Next = FEntries.back().First;
  FEntries.back().First = piece;
}

void TdxSpreadSheetFormulaTextStack::AppendToTop(String AText) {
  if (FEntries.empty()) return push_back(std::move(AText));
  const int32_t piece = AddPiece(std::move(AText));
  FPieces[static_cast<size_t>(FEntries.back().Last)].Next = piece;
  FEntries.back().Last = piece;
}

void TdxSpreadSheetFormulaTextStack::JoinTopTwo(String ASeparator) {
  if (FEntries.size() < 2) return PrependToTop(std::move(ASeparator));
  const TEntry right = FEntries.back();
  FEntries.pop_back();
  AppendToTop(std::move(ASeparator));
  FPieces[static_cast<size_t>(FEntries.back().Last)].Next = right.First;
  FEntries.back().Last = right.Last;
}

String TdxSpreadSheetFormulaTextStack::Text() const {
  size_t length = 0;
  for (const TPiece& piece : FPieces) length += piece.Text.size();
  String result;
  result.reserve(length);
  for (const TEntry& entry : FEntries)
    for (int32_t piece = entry.First; piece >= 0; piece = FPieces[static_cast<size_t>(piece)].Next)
      result += FPieces[static_cast<size_t>(piece)].Text;
  return result;
}

String TdxSpreadSheetFormulaToken::ChainText(TdxSpreadSheetFormulaToken* AChain) {
  TdxSpreadSheetFormulaTextStack stack;
  for (TdxSpreadSheetFormulaToken* token = AChain; token != nullptr; token = token->FNext) {
    token->AppendText(stack);
    // An operand's text starts with its own piece; an operation places its blanks itself.
    if (!token->WritesOwnBlanks() && !stack.empty() && !token->LeadingBlanks().empty())
      stack.PrependToTop(token->LeadingBlanks());
  }
  return stack.Text();
}

// --- TdxSpreadSheetFormulaToken: default behaviour -------------------------------------------

void TdxSpreadSheetFormulaToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(ChainText(FChildFirst));
}

void TdxSpreadSheetFormulaToken::Evaluate(TdxSpreadSheetFormulaResult& AResult) { AResult.Add(this); }

void TdxSpreadSheetFormulaToken::ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                                                  TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  ADimension.SetDimension(1, 1);
  AErrorCode = EC::ecNone;
}

void TdxSpreadSheetFormulaToken::ResetCalculatedState() {
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->FNext)
    child->ResetCalculatedState();
}

std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaToken::ExtractColumn(
    int32_t, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  return ExtractAsVector(AErrorCode);
}

std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaToken::ExtractRow(
    int32_t, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  return ExtractAsVector(AErrorCode);
}

std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaToken::ExtractAsVector(
    TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  auto result = std::make_unique<TdxSpreadSheetSimpleVector>(1);
  Variant value;
  GetValue(value, AErrorCode);
  result->Add(value, AErrorCode);
  return result;
}

bool TdxSpreadSheetFormulaToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                              TdxSpreadSheetForEachData* AData,
                                              TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  Variant value;
  GetValue(value, AErrorCode);
  return AProc(value, CanConvertStrToNumber(), AErrorCode, AData, nullptr) && AErrorCode == EC::ecNone;
}

void TdxSpreadSheetFormulaToken::OffsetReference(int32_t, int32_t) {}

void TdxSpreadSheetFormulaToken::UpdateReferences(TdxSpreadSheetCustomView* AView, const TRect& AArea,
                                                  const TPoint& ATargetOrigin,
                                                  TdxSpreadSheetFormulaUpdateReferencesMode AMode,
                                                  bool& AModified) {
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->FNext)
    child->UpdateReferences(AView, AArea, ATargetOrigin, AMode, AModified);
}

void TdxSpreadSheetFormulaToken::EnumReferences(const TdxSpreadSheetFormulaEnumReferenceTokensProc& AProc,
                                                bool AProcessDefinedNames) {
  for (TdxSpreadSheetFormulaToken* child = FChildFirst; child != nullptr; child = child->FNext)
    child->EnumReferences(AProc, AProcessDefinedNames);
}

void TdxSpreadSheetFormulaToken::GetCellValue(TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn,
                                              Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant();
  if (ARow < 0 || ARow > dxSpreadSheetMaxRowIndex || AColumn < 0 || AColumn > dxSpreadSheetMaxColumnIndex ||
      dynamic_cast<TdxSpreadSheetTableView*>(AView) == nullptr) {
    AErrorCode = EC::ecRefErr;
    return;
  }
  dxSpreadSheetResolveCellValue(FOwner, AView, ARow, AColumn, AValue, AErrorCode);
}

void TdxSpreadSheetFormulaToken::GetValueAsArrayItem(int32_t, int32_t, Variant& AValue,
                                                     TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  GetValue(AValue, AErrorCode);
}

void TdxSpreadSheetFormulaToken::GetValue(Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateChildren();
  if (!result) {
    AValue = Variant();
    AErrorCode = EC::ecValue;
    return;
  }
  AValue = result->Value();
  AErrorCode = result->ErrorCode();
}

void TdxSpreadSheetFormulaToken::GetValueRelatedWithCell(const TPoint&, Variant& AValue,
                                                         TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  GetValue(AValue, AErrorCode);
}

std::unique_ptr<TdxSpreadSheetFormulaResult> TdxSpreadSheetFormulaToken::EvaluateChildren() const {
  if (FOwner == nullptr) return nullptr;
  return dxSpreadSheetEvaluateTokens(FOwner, FChildFirst);
}

TdxSpreadSheetFormulaTokenDimension TdxSpreadSheetFormulaToken::GetDimension(
    TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  if (!FIsDimensionCalculated || HasVolatileDimension()) {
    FDimensionError = EC::ecNone;
    ComputeDimension(FDimension, FDimensionError);
    FIsDimensionCalculated = true;
  }
  AErrorCode = FDimensionError;
  if (FDimension.RowCount == 0 && AErrorCode == EC::ecNone) AErrorCode = EC::ecValue;
  return FDimension;
}

Variant TdxSpreadSheetFormulaToken::GetValueFromArray(int32_t ARowIndex, int32_t AColumnIndex,
                                                      TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TdxSpreadSheetFormulaTokenDimension dimension = GetDimension(AErrorCode);
  if (AErrorCode != EC::ecNone) return Variant(platform::VariantNull{});
  auto fit = [&](int32_t AIndex, int32_t ACount, int32_t& AResult) {
    if (AIndex >= 0 && AIndex < ACount) {
      AResult = AIndex;
      return true;
    }
    if (ACount == 1) {
      AResult = 0;
      return true;
    }
    return false;
  };
  int32_t row = 0, column = 0;
  if (!fit(ARowIndex, dimension.RowCount, row) || !fit(AColumnIndex, dimension.ColumnCount, column)) {
    AErrorCode = EC::ecNA;
    return Variant(platform::VariantNull{});
  }
  Variant value;
  GetValueAsArrayItem(row, column, value, AErrorCode);
  return value;
}

void TdxSpreadSheetFormulaToken::GetCellValueAsOrdinal(TdxSpreadSheetCustomView* AView, int32_t ARow,
                                                       int32_t AColumn, Variant& AValue,
                                                       TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(AView);
  if (AView != nullptr && sheet == nullptr)
    throw EdxSpreadSheetError(u"The IdxSpreadSheetViewData was not supported");
  GetCellValue(AView, ARow, AColumn, AValue, AErrorCode);
  if (AErrorCode != EC::ecNone || AValue.Type() != platform::VariantType::String || sheet == nullptr) return;
  TdxSpreadSheetCell* cell = sheet->GetCell(ARow, AColumn);
  if (cell != nullptr && cell->DataType() == TdxSpreadSheetCellDataType::cdtString) return;
  Variant converted;
  if (TryTextToCellValue(AValue.AsString(), converted, FormatSettings()) && !converted.IsNull())
    AValue = converted;
}

// --- constants --------------------------------------------------------------------------------

void TdxSpreadSheetFormulaNullToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(String());
}

void TdxSpreadSheetFormulaNullToken::Evaluate(TdxSpreadSheetFormulaResult& AResult) {
  AResult.AddValue(Variant(platform::VariantNull{}));
}

void TdxSpreadSheetFormulaNullToken::GetValue(Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(int32_t{0});
  AErrorCode = EC::ecNone;
}

void TdxSpreadSheetFormulaStringValueToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(dxSpreadSheetQuoteText(FValue));
}

void TdxSpreadSheetFormulaStringValueToken::GetValue(Variant& AValue,
                                                     TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(FValue);
  AErrorCode = EC::ecNone;
}

void TdxSpreadSheetFormulaTextValueToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(FValue);
}

void TdxSpreadSheetFormulaVariantToken::ConvertNullValueToZero() {
  if (FValue.IsEmpty() || FValue.IsNull()) FValue = Variant(int32_t{0});
}

void TdxSpreadSheetFormulaVariantToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  TdxSpreadSheetFormulaToken::AppendText(AStack);
}

void TdxSpreadSheetFormulaVariantToken::GetValue(Variant& AValue,
                                                 TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = FValue;
  AErrorCode = EC::ecNone;
}

void TdxSpreadSheetFormulaBooleanValueToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(dxSpreadSheetBooleanText(FValue, FormatSettings()));
}

void TdxSpreadSheetFormulaBooleanValueToken::GetValue(Variant& AValue,
                                                      TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(FValue);
  AErrorCode = EC::ecNone;
}

bool TdxSpreadSheetFormulaNumericValueToken::CombineWithUnaryOperation(
    TdxSpreadSheetFormulaOperation AOperation) {
  if (AOperation == TdxSpreadSheetFormulaOperation::opUplus) return SetSign(1);
  if (AOperation == TdxSpreadSheetFormulaOperation::opUminus) return SetSign(-1);
  return false;
}

namespace {
template <typename T>
int32_t SignOf(T AValue) {
  return AValue < 0 ? -1 : (AValue > 0 ? 1 : 0);
}
}  // namespace

bool TdxSpreadSheetFormulaIntegerValueToken::SetSign(int32_t ASign) {
  if (ASign == SignOf(FValue)) return false;
  if (FValue == std::numeric_limits<int32_t>::min()) return false;
  FValue = -FValue;
  return true;
}

void TdxSpreadSheetFormulaIntegerValueToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(platform::IntToStr(FValue));
}

void TdxSpreadSheetFormulaIntegerValueToken::GetValue(Variant& AValue,
                                                      TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(FValue);
  AErrorCode = EC::ecNone;
}

bool TdxSpreadSheetFormulaFloatValueToken::SetSign(int32_t ASign) {
  if (ASign == SignOf(FValue)) return false;
  FValue = -FValue;
  return true;
}

void TdxSpreadSheetFormulaFloatValueToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(dxSpreadSheetFloatToConstantText(FValue, FormatSettings()));
}

void TdxSpreadSheetFormulaFloatValueToken::GetValue(Variant& AValue,
                                                    TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(FValue);
  AErrorCode = EC::ecNone;
}

bool TdxSpreadSheetFormulaCurrencyValueToken::SetSign(int32_t ASign) {
  if (ASign == SignOf(static_cast<double>(FValue) / 10000.0)) return false;
  FValue = -FValue;
  return true;
}

void TdxSpreadSheetFormulaCurrencyValueToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(dxSpreadSheetFloatToConstantText(static_cast<double>(FValue) / 10000.0, FormatSettings()));
}

void TdxSpreadSheetFormulaCurrencyValueToken::GetValue(Variant& AValue,
                                                       TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(static_cast<double>(FValue) / 10000.0);
  AErrorCode = EC::ecNone;
}

void TdxSpreadSheetFormulaDateTimeValueToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(dxDateTimeToStr(FValue, platform::FormatSettings::Default()));
}

void TdxSpreadSheetFormulaDateTimeValueToken::Evaluate(TdxSpreadSheetFormulaResult& AResult) {
  AResult.AddDateTimeValue(FValue);
}

void TdxSpreadSheetFormulaDateTimeValueToken::GetValue(Variant& AValue,
                                                       TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(platform::VariantDate{FValue});
  AErrorCode = EC::ecNone;
}

void TdxSpreadSheetFormulaErrorValueToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(dxSpreadSheetErrorCodeToString(FErrorCode));
}

void TdxSpreadSheetFormulaErrorValueToken::GetValue(Variant& AValue,
                                                    TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant(dxSpreadSheetErrorCodeToString(FErrorCode));
  AErrorCode = FErrorCode;
}
