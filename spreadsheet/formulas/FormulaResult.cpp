/*
 * Keeps the value stack a formula is calculated on and turns its items, and the arguments of
 * functions, into numbers, dates, texts and criteria. Tokens push items onto the stack and
 * operators pop them; an item is either borrowed from a token chain or owned and deleted here. An
 * argument is evaluated in a nested stack of the same owner formula, and its value or error is
 * then carried over to this one. The error code is the shared state: most steps start by testing
 * it, and a failed conversion leaves it set for the caller. A returned value therefore means
 * something only after Validate() or the method's own bool has been checked.
 */
#include "spreadsheet/formulas/FormulaResult.h"

#include <cmath>
#include <ctime>

#include "platform/core/FormatSettings.h"
#include "spreadsheet/formulas/DateText.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

using platform::Variant;
using platform::VariantType;
using EC = TdxSpreadSheetFormulaErrorCode;

namespace {

// True only for one or more ASCII digits, so signs, spaces and decimals fail. Together with the
// length limit at the call, this keeps StrToInt within range.
bool IsDigitText(StringView AText) {
  return !AText.empty() &&
         std::all_of(AText.begin(), AText.end(), [](Char C) { return C >= u'0' && C <= u'9'; });
}

// The date of a serial in the settings' date system (1900: serials up to 60 are one lower).
double DateToSerial(double ADate, const TdxSpreadSheetFormatSettings& AFormatSettings) {
  // The 1904 system has its own conversion; the shift by one below belongs to the 1900 system
  // only.
  if (AFormatSettings.DateTimeSystem == TdxSpreadSheetDateTimeSystem::dts1904)
    return DateTimeToValue(AFormatSettings.DateTimeSystem, ADate);
  // Whole dates 1 to 60 move down by one and later ones stay: 60 gives 59, while 61 gives 61.
  // Values below 1, which hold just a time, are left alone.
  return ADate >= 1 && ADate <= 60 ? ADate - 1 : ADate;
}

// Reads by the platform's default settings, not the formula's, and returns the date as read,
// without the shift of DateToSerial. Callers that need another date system adjust it themselves.
bool PlatformTryStrToDate(const String& AText, double& AValue) {
  const platform::FormatSettings& settings = platform::FormatSettings::Default();
  return dxSpreadSheetTryReadDateText(AText, AValue, settings) || dxTryStrToDateTime(AText, AValue, settings);
}

}  // namespace

// --- text readings ---------------------------------------------------------------------------

bool dxSpreadSheetTryCurrencyTextToFloat(const String& AText, double& AValue,
                                         const TdxSpreadSheetFormatSettings& AFormatSettings) {
  // AValue is written only on success, so a caller can try several readings in turn on the same
  // variable.
  String text = platform::Trim(AText);
  if (text.empty()) return false;
  bool negative = false;
  // Parentheses mean a negative amount: "(5)" gives -5. They count as the one permitted sign, so
  // "(-5)" is refused by takeSign.
  if (text.size() >= 2 && text.front() == u'(' && text.back() == u')') {
    negative = true;
    text = platform::Trim(StringView(text).substr(1, text.size() - 2));
  }
  const String symbol = dxSpreadSheetCurrencySymbol(AFormatSettings);
  // A minus is a sign only at the start or the end, or right beside the currency symbol
  // ("-$5", "$-5", "5-"); anywhere else ("12-5") the text is no number.
  auto takeSign = [&](String& AText) {
    // Each call takes at most one minus, and a second one in the whole text fails through the
    // shared flag. "-5-" loses its first minus here and is refused later for the other.
    if (!AText.empty() && AText.front() == u'-') {
      if (negative) return false;
      negative = true;
      AText.erase(0, 1);
      AText = platform::Trim(AText);
    } else if (!AText.empty() && AText.back() == u'-') {
      if (negative) return false;
      negative = true;
      AText.pop_back();
      AText = platform::Trim(AText);
    }
    return true;
  };
  if (!takeSign(text)) return false;
  // Without a currency symbol there is nothing to strip, and the second sign reading, which is
  // meant for "$-5", is skipped too.
  if (!symbol.empty()) {
    // The symbol may stand once, in front or behind. A second one, as in "$5$", is still found
    // after stripping and makes the text no number.
    if (text.compare(0, symbol.size(), symbol) == 0) {
      text = platform::Trim(StringView(text).substr(symbol.size()));
    } else if (text.size() >= symbol.size() &&
               text.compare(text.size() - symbol.size(), symbol.size(), symbol) == 0) {
      text = platform::Trim(StringView(text).substr(0, text.size() - symbol.size()));
    }
    if (text.find(symbol) != String::npos) return false;
    if (!takeSign(text)) return false;
  }
  // No minus may be left after the sign readings. This also refuses an exponent such as "1e-5",
  // which a caller has to read as a plain number before coming here.
  if (text.empty() || text.find(u'-') != String::npos) return false;
  // Thousand separators: not first, each group after the first exactly three digits.
  const Char thousands = AFormatSettings.Data.ThousandSeparator;
  const Char decimal = AFormatSettings.Data.DecimalSeparator;
  // Grouping is checked only if the separator is set and differs from the decimal one; otherwise a
  // decimal mark would be taken for a group mark.
  if (thousands != 0 && thousands != decimal && text.find(thousands) != String::npos) {
    // The end of the whole part: the decimal separator, or the text's length when there is none,
    // because npos is the larger of the two.
    const size_t end = std::min(text.find(decimal), text.size());
    if (text.front() == thousands) return false;
    size_t previous = String::npos;
    for (size_t i = 0; i < end; ++i) {
      if (text[i] != thousands) continue;
      // Separators four positions apart enclose three digits. In "1,234,567.5" they stand at 1 and
      // 5 and the whole part ends at 9, so both distances are 4.
      if (previous != String::npos && i - previous != 4) return false;
      previous = i;
    }
    // The last group needs three digits as well: in "12,34" the separator is at 2 and the end at
    // 5, a distance of 3, so the text is refused.
    if (previous != String::npos && end - previous != 4) return false;
    String cleaned;
    // Only separators of the whole part are dropped. One behind the decimal mark stays in the text
    // and is left for the number reading to judge.
    for (size_t i = 0; i < text.size(); ++i)
      if (!(i < end && text[i] == thousands)) cleaned += text[i];
    text = cleaned;
  }
  double value = 0;
  // The platform's default settings go first, so a text that both settings can read gets the
  // default reading.
  if (!platform::TryStrToFloat(text, value, platform::FormatSettings::Default()) &&
      !platform::TryStrToFloat(text, value, AFormatSettings.Data))
    return false;
  AValue = negative ? -value : value;
  return true;
}

// Tries a complete date first, then two numbers around a separator, read as month and year or as
// day and month. The result is a serial of the settings' date system, and AValue is untouched on
// failure.
bool dxSpreadSheetTryFormulaTextToDate(const String& AText, double& AValue,
                                       const TdxSpreadSheetFormatSettings& AFormatSettings) {
  double date = 0;
  if (dxSpreadSheetTryReadDateText(AText, date, AFormatSettings.Data) ||
      TryTextToDateTime(AText, date, AFormatSettings)) {
    AValue = DateToSerial(date, AFormatSettings);
    return true;
  }
  // If the settings' own separator is missing, the other usual ones are tried: "/" for "-", then
  // "/" and "-" for ".", and "-" for "/". The text is split at the first occurrence.
  const Char separator = AFormatSettings.Data.DateSeparator;
  size_t at = AText.find(separator);
  if (at == String::npos && separator == u'-') at = AText.find(u'/');
  if (at == String::npos && separator == u'.') {
    at = AText.find(u'/');
    if (at == String::npos) at = AText.find(u'-');
  }
  if (at == String::npos && separator == u'/') at = AText.find(u'-');
  if (at == String::npos) return false;
  const String first = platform::Trim(StringView(AText).substr(0, at));
  const String second = platform::Trim(StringView(AText).substr(at + 1));
  // A second separator fails here: "1/2/3" leaves "2/3" as the second part, which is not all
  // digits. Six digits at most fit an int32_t.
  if (!IsDigitText(first) || !IsDigitText(second) || first.size() > 6 || second.size() > 6) return false;
  const int32_t a = platform::StrToInt(first);
  const int32_t b = platform::StrToInt(second);
  if (a == 0 || b == 0) return false;
  int32_t year = 0, month = 0, day = 0;
  // A first number up to 12 with a second above 12 is read as month and year, on the first day of
  // that month. Two-digit years split at 30: "5/29" is 1 May 2029 and "5/30" is 1 May 1930.
  // Numbers from 100 to 1899 are refused.
  if (a >= 1 && a <= 12 && b > 12) {
    month = a;
    day = 1;
    if (b >= 13 && b <= 29)
      year = 2000 + b;
    else if (b >= 30 && b <= 99)
      year = 1900 + b;
    else if (b >= 1900)
      year = b;
    else
      return false;
  } else {
    // Otherwise the pair is day and month, in the order in which the short date format names them:
    // "3/4" is 3 April with the day first and 4 March with the month first. A format without a day
    // counts as month first.
    const String& format = AFormatSettings.Data.ShortDateFormat;
    const size_t d = format.find_first_of(u"dD");
    const size_t m = format.find_first_of(u"mM");
    const bool dayFirst = d != String::npos && (m == String::npos || d < m);
    day = dayFirst ? a : b;
    month = dayFirst ? b : a;
    // The year comes from the clock, so the same text gives another serial in another year.
    year = dxSpreadSheetCurrentYear();
  }
  if (!dxTryEncodeDate(year, month, day, date)) return false;
  AValue = DateToSerial(date, AFormatSettings);
  return true;
}

// --- TdxSpreadSheetFormulaResult ---------------------------------------------------------------

// No room is reserved: a formula keeps its result stack, mostly of one item, while it is cached.
TdxSpreadSheetFormulaResult::TdxSpreadSheetFormulaResult(TdxSpreadSheetCustomFormula* AOwner)
    : FOwner(AOwner) {}

// The owner is told to forget this stack while the stack still exists; only then are its owned
// tokens deleted.
TdxSpreadSheetFormulaResult::~TdxSpreadSheetFormulaResult() {
  if (FOwner != nullptr) FOwner->ForgetResultValueCache(this);
  ClearValues();
}

// Looks for settings from the nearest source outwards: the formula's controller, then the workbook
// of its sheet, then the defaults. A stack without an owner goes straight to the defaults.
const TdxSpreadSheetFormatSettings& TdxSpreadSheetFormulaResult::FormatSettings() const {
  if (FOwner != nullptr) {
    if (TdxSpreadSheetCustomFormulaController* controller = FOwner->Controller())
      return controller->FormatSettings();
    if (TdxSpreadSheetCustomView* view = FOwner->View())
      if (view->SpreadSheet() != nullptr) return view->SpreadSheet()->FormatSettings();
  }
  return dxSpreadSheetDefaultFormulaFormatSettings();
}

// Reads the top item as seen from the formula's anchor cell and leaves it on the stack. An error
// comes back as its text and is also stored in FErrorCode, so a caller must check Validate()
// afterwards or it would take the error for an ordinary string.
Variant TdxSpreadSheetFormulaResult::Value() {
  if (Validate() && !FValues.empty()) {
    const TPoint anchor = FOwner != nullptr ? FOwner->Anchor() : TPoint{0, 0};
    Variant value;
    EC errorCode = EC::ecNone;
    LastItem()->GetValueRelatedWithCell(anchor, value, errorCode);
    if (errorCode == EC::ecNone) return value;
    FErrorCode = errorCode;
  }
  // Still without an error at this point means the stack was empty, which counts as ecValue.
  if (Validate()) FErrorCode = EC::ecValue;
  return Variant(dxSpreadSheetErrorCodeToString(FErrorCode));
}

// Pushes a borrowed token: its chain keeps ownership, and this stack will not delete it.
void TdxSpreadSheetFormulaResult::Add(TdxSpreadSheetFormulaToken* AValue) {
  FValues.push_back(TItem{AValue, false});
}

// Takes ownership of the token. Setting its owner matters for references, whose relative parts are
// resolved from the owner formula's anchor and would otherwise count from row and column 0.
void TdxSpreadSheetFormulaResult::AddTemporary(TdxSpreadSheetFormulaToken* AValue) {
  if (FOwner != nullptr) AValue->SetOwner(FOwner);
  FValues.push_back(TItem{AValue, true});
}

void TdxSpreadSheetFormulaResult::AddValue(double AValue) {
  AddTemporary(new TdxSpreadSheetFormulaFloatValueToken(AValue));
}
void TdxSpreadSheetFormulaResult::AddValue(int32_t AValue) {
  AddTemporary(new TdxSpreadSheetFormulaIntegerValueToken(AValue));
}
void TdxSpreadSheetFormulaResult::AddValue(const String& AValue) {
  AddTemporary(new TdxSpreadSheetFormulaStringValueToken(AValue));
}
// Has a name of its own because a date is passed as a double too, and AddValue(double) would push
// it as a plain number.
void TdxSpreadSheetFormulaResult::AddDateTimeValue(double AValue) {
  AddTemporary(new TdxSpreadSheetFormulaDateTimeValueToken(AValue));
}
// The variant token is the one kind of item that ConvertLastNullToZero can change later.
void TdxSpreadSheetFormulaResult::AddValue(const Variant& AValue) {
  AddTemporary(new TdxSpreadSheetFormulaVariantToken(AValue));
}

// Moves the items of another stack onto this one, in the same order. A missing stack gives
// ecValue; a failed one passes on only its error code, and its items are destroyed with it.
void TdxSpreadSheetFormulaResult::AddResultValue(std::unique_ptr<TdxSpreadSheetFormulaResult> AValue) {
  if (!AValue) {
    SetError(EC::ecValue);
    return;
  }
  if (!AValue->Validate()) {
    SetError(AValue->ErrorCode());
    return;
  }
  for (TItem& item : AValue->FValues) {
    // Owned items now belong to this stack's formula. Borrowed ones keep their owner, since their
    // chain still holds them.
    if (item.Owned && FOwner != nullptr) item.Token->SetOwner(FOwner);
    FValues.push_back(item);
  }
  // Drops the entries without deleting the tokens, which this stack holds now. ClearValues() here
  // would leave this stack pointing at deleted tokens.
  AValue->FValues.clear();
}

// An index out of range is ignored. A borrowed token is only taken off the stack, not deleted.
void TdxSpreadSheetFormulaResult::Delete(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  const TItem item = FValues[static_cast<size_t>(AIndex)];
  FValues.erase(FValues.begin() + AIndex);
  if (item.Owned) delete item.Token;
}

// AIndex must be below Count(), as it is not checked. The stack takes ownership of AToken, which
// must not be the owned token already in that place, because that one is deleted first. Unlike
// AddTemporary, this does not set the token's owner.
void TdxSpreadSheetFormulaResult::ReplaceItem(int32_t AIndex, TdxSpreadSheetFormulaToken* AToken) {
  TItem& item = FValues[static_cast<size_t>(AIndex)];
  if (item.Owned) delete item.Token;
  item = TItem{AToken, true};
}

// Takes a token off the stack without deleting it, searching from the top. True passes ownership
// to the caller; false means it was borrowed or not found, and there is nothing to delete.
bool TdxSpreadSheetFormulaResult::ExtractToken(TdxSpreadSheetFormulaToken* AToken) {
  for (size_t i = FValues.size(); i-- > 0;)
    if (FValues[i].Token == AToken) {
      const bool owned = FValues[i].Owned;
      FValues.erase(FValues.begin() + static_cast<ptrdiff_t>(i));
      return owned;
    }
  return false;
}

// Pops the top item; the caller deletes it when AOwned is true. After an error the answer is null,
// while an empty stack gives a new null token, so a missing operand reads as a null value and not
// as a failure.
TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaResult::ExtractValueToken(bool& AOwned) {
  AOwned = false;
  if (!Validate()) return nullptr;
  if (FValues.empty()) {
    AOwned = true;
    auto* token = new TdxSpreadSheetFormulaNullToken();
    if (FOwner != nullptr) token->SetOwner(FOwner);
    return token;
  }
  const TItem item = FValues.back();
  FValues.pop_back();
  AOwned = item.Owned;
  return item.Token;
}

// Pops the top item and reads it from the anchor cell. If that reading fails, the error is set on
// this stack and a value is still returned, so callers check Validate().
Variant TdxSpreadSheetFormulaResult::ExtractValue(bool& ACanConvertStrToNumber) {
  ACanConvertStrToNumber = false;
  bool owned = false;
  TdxSpreadSheetFormulaToken* token = ExtractValueToken(owned);
  if (token == nullptr) return Variant(platform::VariantNull{});
  // Deletes an owned token on leaving. It has to outlive the last question to the token, which is
  // CanConvertStrToNumber below.
  std::unique_ptr<TdxSpreadSheetFormulaToken> holder(owned ? token : nullptr);
  Variant value;
  EC errorCode = EC::ecNone;
  token->GetValueRelatedWithCell(FOwner != nullptr ? FOwner->Anchor() : TPoint{0, 0}, value, errorCode);
  if (errorCode != EC::ecNone) SetError(errorCode);
  ACanConvertStrToNumber = token->CanConvertStrToNumber();
  return value;
}

Variant TdxSpreadSheetFormulaResult::ExtractStringValue() {
  bool canConvert = false;
  const Variant value = ExtractValue(canConvert);
  // A null operand joins a text as an empty string, not as "0".
  if (value.IsEmpty() || value.IsNull()) return Variant(String());
  if (value.Type() == VariantType::Boolean)
    return Variant(String(value.AsBoolean() ? dxSpreadSheetFormulaSyntax::dxBoolTrue
                                            : dxSpreadSheetFormulaSyntax::dxBoolFalse));
  if (value.Type() == VariantType::Double)
    return Variant(dxSpreadSheetFloatToFormulaText(value.AsDouble(), FormatSettings()));
  // A date becomes the text of its number, not a formatted date.
  if (value.Type() == VariantType::Date)
    return Variant(dxSpreadSheetFloatToFormulaText(value.AsDate().Value, FormatSettings()));
  return Variant(value.ToString());
}

// Pops the top item and reads it with GetValue, without relating it to the anchor cell as
// ExtractValue does. False means the error is set on this stack.
bool TdxSpreadSheetFormulaResult::ExtractNumericValue(Variant& AValue) {
  bool owned = false;
  TdxSpreadSheetFormulaToken* token = ExtractValueToken(owned);
  if (token == nullptr) return false;
  std::unique_ptr<TdxSpreadSheetFormulaToken> holder(owned ? token : nullptr);
  EC errorCode = EC::ecNone;
  token->GetValue(AValue, errorCode);
  if (errorCode != EC::ecNone) {
    SetError(errorCode);
    return false;
  }
  if (AValue.Type() != VariantType::String)
    return ConvertToNumeric(AValue, token->CanConvertStrToNumber(), false);
  if (token->CanConvertStrToNumber()) {
    SetError(EC::ecValue);
    return false;
  }
  int32_t integer = 0;
  double number = 0;
  // The integer reading goes first so that "12" stays an integer and only a text such as "1.5"
  // becomes a double. Dates are tried last.
  if (platform::TryStrToInt(AValue.AsString(), integer)) {
    AValue = Variant(integer);
  } else if (platform::TryStrToFloat(AValue.AsString(), number) ||
             PlatformTryStrToDate(AValue.AsString(), number)) {
    AValue = Variant(number);
  } else {
    SetError(EC::ecValue);
    return false;
  }
  return true;
}

void TdxSpreadSheetFormulaResult::Clear() {
  FErrorCode = EC::ecNone;
  FHasCircularReferences = false;
  ClearValues();
}

// Empties the list before deleting, so the stack holds no dangling pointers while tokens are
// destroyed. The error code stays, which ForEach relies on; Clear() resets it as well.
void TdxSpreadSheetFormulaResult::ClearValues() {
  std::vector<TItem> values;
  values.swap(FValues);
  for (const TItem& item : values)
    if (item.Owned) delete item.Token;
}

// Calls Value() only for its effect on the error code. A range on top is left unread, as it need
// not have a single value at the anchor.
void TdxSpreadSheetFormulaResult::CheckValue() {
  if (FValues.empty() || !LastItem()->IsEnumeration()) Value();
}

void TdxSpreadSheetFormulaResult::SetError(TdxSpreadSheetFormulaErrorCode ACode) { FErrorCode = ACode; }

// Acts only if the top item is a variant token; other tokens, an empty stack and a failed result
// stay as they are.
void TdxSpreadSheetFormulaResult::ConvertLastNullToZero() {
  if (!Validate() || FValues.empty()) return;
  if (auto* token = dynamic_cast<TdxSpreadSheetFormulaVariantToken*>(LastItem()))
    token->ConvertNullValueToZero();
}

// --- arguments ---------------------------------------------------------------------------------

int32_t TdxSpreadSheetFormulaResult::GetParamsCount(const TdxSpreadSheetFormulaToken* AParams) {
  // Row separators of an array stand in the same chain as the values but are no parameters, so
  // they are not counted.
  int32_t count = 0;
  for (const TdxSpreadSheetFormulaToken* token = AParams; token != nullptr; token = token->Next())
    if (dynamic_cast<const TdxSpreadSheetFormulaArrayRowSeparator*>(token) == nullptr) ++count;
  return count;
}

bool TdxSpreadSheetFormulaResult::ParameterExists(const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex) {
  return AParams != nullptr && AIndex < GetParamsCount(AParams);
}

// Steps along the chain AIndex times. Past the end, or for an empty list, the answer is null.
const TdxSpreadSheetFormulaToken* TdxSpreadSheetFormulaResult::GetParameter(
    const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex) const {
  const TdxSpreadSheetFormulaToken* token = AParams;
  for (; token != nullptr && AIndex > 0; token = token->Next()) --AIndex;
  return token;
}

// Evaluates one argument in a nested stack and hands over its value. No argument list at all is
// ecNA, but an index past the end succeeds with null, so callers that must tell a missing argument
// from a null one ask ParameterExists first.
bool TdxSpreadSheetFormulaResult::ExtractParameter(Variant& AParameter, bool& ACanConvertStrToNumber,
                                                   const TdxSpreadSheetFormulaToken* AParams,
                                                   int32_t AIndex) {
  AParameter = Variant(platform::VariantNull{});
  ACanConvertStrToNumber = false;
  if (AParams == nullptr) {
    SetError(EC::ecNA);
    return false;
  }
  if (!Validate()) return false;
  const TdxSpreadSheetFormulaToken* parameter = GetParameter(AParams, AIndex);
  if (parameter == nullptr) return true;
  std::unique_ptr<TdxSpreadSheetFormulaResult> nested =
      dxSpreadSheetEvaluateTokens(FOwner, parameter->FirstChild());
  if (nested->Validate()) {
    AParameter = nested->Value();
    // Checked a second time because Value() may find an error that the evaluation did not, such as
    // one in the cell a reference points to.
    if (!nested->Validate()) {
      SetError(nested->ErrorCode());
    } else if (parameter->FirstChild() != nullptr) {
      // Taken from the first token of the argument's expression, not from the computed value. It
      // decides whether ConvertToNumeric may read a text as a number.
      ACanConvertStrToNumber = parameter->FirstChild()->CanConvertStrToNumber();
    }
  } else {
    SetError(nested->ErrorCode());
  }
  return Validate();
}

bool TdxSpreadSheetFormulaResult::ExtractParameter(Variant& AParameter,
                                                   const TdxSpreadSheetFormulaToken* AParams,
                                                   int32_t AIndex) {
  bool canConvert = false;
  return ExtractParameter(AParameter, canConvert, AParams, AIndex);
}

// False also when the evaluation fails, so a caller that needs the difference looks at the error
// code.
bool TdxSpreadSheetFormulaResult::ParameterIsNull(Variant& AParameter,
                                                  const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex) {
  return ExtractParameter(AParameter, AParams, AIndex) && AParameter.IsNull();
}

bool TdxSpreadSheetFormulaResult::ExtractParameterDef(Variant& AParameter, const Variant& ADefaultIfNull,
                                                      const TdxSpreadSheetFormulaToken* AParams,
                                                      int32_t AIndex) {
  if (ExtractParameter(AParameter, AParams, AIndex) && AParameter.IsNull()) AParameter = ADefaultIfNull;
  return Validate();
}

// Separates two cases: an argument beyond the list takes ADefaultIfNoExist, while one that is
// there but evaluates to null takes ADefaultIfNull.
bool TdxSpreadSheetFormulaResult::ExtractParameterDef(Variant& AParameter, const Variant& ADefaultIfNoExist,
                                                      const Variant& ADefaultIfNull,
                                                      const TdxSpreadSheetFormulaToken* AParams,
                                                      int32_t AIndex) {
  AParameter = ADefaultIfNoExist;
  if (ParameterExists(AParams, AIndex))
    return ExtractParameterDef(AParameter, ADefaultIfNull, AParams, AIndex);
  return Validate();
}

bool TdxSpreadSheetFormulaResult::ExtractNumericParameter(Variant& AParameter,
                                                          const TdxSpreadSheetFormulaToken* AParams,
                                                          int32_t AIndex) {
  bool canConvert = false;
  if (!ExtractParameter(AParameter, canConvert, AParams, AIndex)) return false;
  // ConvertToNumeric works on AParameter itself, so the value is kept for the second reading as a
  // date.
  const Variant original = AParameter;
  if (ConvertToNumeric(AParameter, canConvert, false)) return true;
  double date = 0;
  // A text that reads as a date passes even if canConvert forbids reading it as a number. It is
  // returned as a date variant, not as a double.
  if (original.Type() == VariantType::String && PlatformTryStrToDate(original.AsString(), date) && date > 0) {
    // Removes the ecValue left by the failed conversion; otherwise the result would stay invalid
    // despite the date found.
    FErrorCode = EC::ecNone;
    AParameter = Variant(platform::VariantDate{date});
    return true;
  }
  return false;
}

// Logical values give ecValue here instead of 1 or 0, and there is no second attempt to read a
// text as a date.
bool TdxSpreadSheetFormulaResult::ExtractNumericParameterWithoutBoolean(
    Variant& AParameter, const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex) {
  bool canConvert = false;
  if (!ExtractParameter(AParameter, canConvert, AParams, AIndex)) return false;
  return ConvertToNumeric(AParameter, canConvert, true);
}

bool TdxSpreadSheetFormulaResult::ExtractNumericParameterDef(Variant& AParameter,
                                                             const Variant& ADefaultIfNull,
                                                             const TdxSpreadSheetFormulaToken* AParams,
                                                             int32_t AIndex) {
  bool canConvert = false;
  if (!ExtractParameter(AParameter, canConvert, AParams, AIndex)) return false;
  // Tested before the conversion, which would turn null into 0 and lose the default.
  if (AParameter.IsNull()) {
    AParameter = ADefaultIfNull;
    return true;
  }
  return ConvertToNumeric(AParameter, canConvert, false);
}

bool TdxSpreadSheetFormulaResult::ExtractNumericParameterDef(Variant& AParameter,
                                                             const Variant& ADefaultIfNoExist,
                                                             const Variant& ADefaultIfNull,
                                                             const TdxSpreadSheetFormulaToken* AParams,
                                                             int32_t AIndex) {
  if (!ParameterExists(AParams, AIndex)) {
    AParameter = ADefaultIfNoExist;
    return true;
  }
  return ExtractNumericParameterDef(AParameter, ADefaultIfNull, AParams, AIndex);
}

// One default serves both a missing argument and a null one. The null test again comes before the
// conversion.
bool TdxSpreadSheetFormulaResult::ExtractNumericParameterDefWithoutBoolean(
    Variant& AParameter, const Variant& ADefault, const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex) {
  if (!ParameterExists(AParams, AIndex)) {
    AParameter = ADefault;
    return true;
  }
  bool canConvert = false;
  if (!ExtractParameter(AParameter, canConvert, AParams, AIndex)) return false;
  if (AParameter.IsNull()) {
    AParameter = ADefault;
    return true;
  }
  return ConvertToNumeric(AParameter, canConvert, true);
}

// Reads an argument as a date in two ways: as a serial number of the workbook's date system, or,
// if that fails, as a date text by the platform's settings. AWithoutBoolean refuses logical values
// in the first way.
bool TdxSpreadSheetFormulaResult::ExtractDateTimeParameterCore(Variant& AParameter,
                                                               const TdxSpreadSheetFormulaToken* AParams,
                                                               int32_t AIndex, bool AWithoutBoolean) {
  bool canConvert = false;
  if (!ExtractParameter(AParameter, canConvert, AParams, AIndex)) return false;
  const Variant original = AParameter;
  if (ConvertToNumeric(AParameter, canConvert, AWithoutBoolean)) {
    const double number = AParameter.ToDouble();
    if (number < 0) {
      SetError(EC::ecNUM);
      return false;
    }
    AParameter = Variant(platform::VariantDate{ValueToDateTime(FormatSettings().DateTimeSystem, number)});
    return true;
  }
  double date = 0;
  if (original.Type() == VariantType::String && PlatformTryStrToDate(original.AsString(), date) && date > 0) {
    const bool is1904 = FormatSettings().DateTimeSystem == TdxSpreadSheetDateTimeSystem::dts1904;
    // A date before the 1904 origin has no serial in that system. The error of the failed
    // conversion is still set, so false is returned with a reason.
    if (is1904 && date < dxSpreadSheetDate1904Origin) return false;
    FErrorCode = EC::ecNone;
    if (!is1904 && date <= 60) date -= 1;
    AParameter = Variant(platform::VariantDate{date});
  }
  // If no date was read, the error of ConvertToNumeric is still in force and makes this false.
  return Validate();
}

bool TdxSpreadSheetFormulaResult::ExtractDateTimeParameter(Variant& AParameter,
                                                           const TdxSpreadSheetFormulaToken* AParams,
                                                           int32_t AIndex) {
  return ExtractDateTimeParameterCore(AParameter, AParams, AIndex, false);
}

bool TdxSpreadSheetFormulaResult::ExtractDateTimeParameterWithoutBoolean(
    Variant& AParameter, const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex) {
  return ExtractDateTimeParameterCore(AParameter, AParams, AIndex, true);
}

// Accepts only a text that is a date and not a number: a numeric argument, or a text such as
// "45000", gives ecValue. An error in the argument itself is kept as it is.
bool TdxSpreadSheetFormulaResult::ExtractDateTimeOnlyParameter(Variant& AParameter,
                                                               const TdxSpreadSheetFormulaToken* AParams,
                                                               int32_t AIndex) {
  if (!ExtractParameter(AParameter, AParams, AIndex)) return false;
  double number = 0;
  if (AParameter.Type() == VariantType::String && !platform::TryStrToFloat(AParameter.AsString(), number) &&
      PlatformTryStrToDate(AParameter.AsString(), number) && number >= 0) {
    AParameter = Variant(platform::VariantDate{number});
    return true;
  }
  SetError(EC::ecValue);
  return false;
}

// An error and a null argument both return an empty string; only Validate() tells them apart.
// Dates go through ToString() here, while ExtractStringValue writes them as numbers.
String TdxSpreadSheetFormulaResult::ExtractStringParameter(const TdxSpreadSheetFormulaToken* AParams,
                                                           int32_t AIndex) {
  Variant value;
  if (!ExtractParameter(value, AParams, AIndex)) return String();
  if (value.IsNull() || value.IsEmpty()) return String();
  if (value.Type() == VariantType::Double)
    return dxSpreadSheetFloatToFormulaText(value.AsDouble(), FormatSettings());
  if (value.Type() == VariantType::Boolean)
    return value.AsBoolean() ? dxSpreadSheetFormulaSyntax::dxBoolTrue
                             : dxSpreadSheetFormulaSyntax::dxBoolFalse;
  return value.ToString();
}

// Evaluates the first argument in a nested stack and only reports its error, which is not set on
// this one, so a function can examine an error without failing itself. Value() is called because
// some errors show only when the value is read.
TdxSpreadSheetFormulaErrorCode TdxSpreadSheetFormulaResult::ExtractErrorCode(
    const TdxSpreadSheetFormulaToken* AParams) {
  if (AParams == nullptr) return EC::ecNA;
  std::unique_ptr<TdxSpreadSheetFormulaResult> nested =
      dxSpreadSheetEvaluateTokens(FOwner, AParams->FirstChild());
  if (nested->Validate()) nested->Value();
  return nested->ErrorCode();
}

bool TdxSpreadSheetFormulaResult::ExtractCondition(const TdxSpreadSheetFormulaToken* AParams,
                                                   int32_t AMaxCount, int32_t AIndex,
                                                   Variant& AConditionValue,
                                                   TdxSpreadSheetFormulaOperation& AOperation,
                                                   String* ATypedText) {
  if (ATypedText != nullptr) ATypedText->clear();
  AConditionValue = Variant(platform::VariantNull{});
  const int32_t count = GetParamsCount(AParams);
  const TdxSpreadSheetFormulaToken* parameter = GetParameter(AParams, AIndex);
  // A limit of 0 or less means any number of arguments. An argument with no content is refused,
  // unlike one that evaluates to null.
  if (AIndex >= count || (AMaxCount > 0 && AMaxCount < count) || parameter == nullptr ||
      !parameter->HasChildren()) {
    SetError(EC::ecValue);
    return false;
  }
  // The default for a criterion without an operator, and the final answer for a logical one, which
  // returns before any parsing.
  AOperation = TdxSpreadSheetFormulaOperation::opEQ;
  Variant value;
  if (!ExtractParameter(value, AParams, AIndex)) return false;
  // A criterion that evaluates to null, such as a reference to an empty cell, is compared as 0.
  if (value.IsEmpty() || value.IsNull()) value = Variant(int32_t{0});
  // A logical value is the criterion itself: written out as text it would be read back in the
  // language of the user's texts ("ИСТИНА"), which the formula's TRUE() does not follow.
  if (value.Type() == VariantType::Boolean) {
    AConditionValue = value;
    return Validate();
  }
  String text;
  if (value.Type() == VariantType::Double)
    text = dxSpreadSheetFloatToFormulaText(value.AsDouble(), FormatSettings());
  else
    text = value.ToString();
  // The number was written with the same settings that are used to parse it here, so its decimal
  // separator is understood again.
  dxSpreadSheetUtils::ParseCriteria(text, FormatSettings(), AConditionValue, AOperation, ATypedText);
  return Validate();
}

// The error goes both to the caller's AErrorCode and to this stack. AErrorCode should come in as
// ecNone, since an older code in it would be set here too.
std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaResult::ExtractColumnFromRange(
    TdxSpreadSheetFormulaToken* ARange, int32_t AColumnIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  std::unique_ptr<TdxSpreadSheetVector> result = ARange->ExtractColumn(AColumnIndex, AErrorCode);
  if (AErrorCode != EC::ecNone) SetError(AErrorCode);
  return result;
}

std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaResult::ExtractRowFromRange(
    TdxSpreadSheetFormulaToken* ARange, int32_t ARowIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  std::unique_ptr<TdxSpreadSheetVector> result = ARange->ExtractRow(ARowIndex, AErrorCode);
  if (AErrorCode != EC::ecNone) SetError(AErrorCode);
  return result;
}

// Passes the values of the first argument to AProc. A lone range is walked directly, an expression
// that results in one range is walked after evaluation, and other results are passed item by item.
// Without arguments, or after an earlier error, AProc is not called.
void TdxSpreadSheetFormulaResult::ForEach(const TdxSpreadSheetFormulaToken* AParams,
                                          TdxSpreadSheetForEachCallBack AProc,
                                          TdxSpreadSheetForEachData* AData) {
  if (!Validate() || AParams == nullptr) return;
  TdxSpreadSheetFormulaToken* first = AParams->FirstChild();
  // A single range token needs no evaluation or nested stack. Its errors go straight into this
  // stack's code.
  if (first != nullptr && first->Next() == nullptr && first->IsEnumeration()) {
    first->ForEachValue(AProc, AData, FErrorCode);
    return;
  }
  std::unique_ptr<TdxSpreadSheetFormulaResult> nested = dxSpreadSheetEvaluateTokens(FOwner, first);
  if (nested->Count() == 1 && nested->FirstItem()->IsEnumeration()) {
    // For ecNull the range is not walked: AProc is called once with an empty value and the error.
    // The code it leaves there becomes the result, so it may clear the error.
    if (nested->ErrorCode() == EC::ecNull) {
      EC errorCode = EC::ecNull;
      AProc(Variant(), false, errorCode, AData, nullptr);
      SetError(errorCode);
      return;
    }
    EC errorCode = nested->ErrorCode();
    nested->FirstItem()->ForEachValue(AProc, AData, errorCode);
    if (errorCode != EC::ecNone) SetError(errorCode);
    return;
  }
  EC errorCode = nested->ErrorCode();
  // The items left by a failed evaluation are replaced with one error token, so AProc meets the
  // error as a value. ClearValues() keeps the nested error code.
  if (errorCode != EC::ecNone) {
    nested->ClearValues();
    nested->AddTemporary(new TdxSpreadSheetFormulaErrorValueToken(errorCode));
  }
  // An item that answers false ends the walk, and the remaining items are skipped.
  for (int32_t i = 0; i < nested->Count(); ++i)
    if (!nested->Items(i)->ForEachValue(AProc, AData, errorCode)) break;
  if (errorCode != EC::ecNone) SetError(errorCode);
}

// Converts the value in place and sets ecValue if it cannot. Null becomes 0, TRUE becomes 1, and a
// text is read only if ACanConvertStr allows it.
bool TdxSpreadSheetFormulaResult::ConvertToNumeric(Variant& AValue, bool ACanConvertStr,
                                                   bool AWithoutBoolean) {
  if (AValue.Type() == VariantType::String && !ACanConvertStr) {
    SetError(EC::ecValue);
    return false;
  }
  switch (AValue.Type()) {
    case VariantType::Empty:
    case VariantType::Null:
      AValue = Variant(int32_t{0});
      break;
    case VariantType::Boolean:
      if (AWithoutBoolean) {
        SetError(EC::ecValue);
        return false;
      }
      AValue = Variant(int32_t{AValue.AsBoolean() ? 1 : 0});
      break;
    case VariantType::String: {
      const String& text = AValue.AsString();
      // The order decides between readings. With "/" as the date separator, "1/2" is taken as a
      // date before the typed reading could make it a fraction, while "1 1/2" fails as a date and
      // becomes 1.5. "(5)" gives -5 through the currency reading.
      double number = 0;
      // What typing reads: "1 234,5", "50%", "1 1/2", "(5)" in the workbook's locale.
      if (platform::TryStrToFloat(text, number) ||
          dxSpreadSheetTryCurrencyTextToFloat(text, number, FormatSettings()) ||
          dxSpreadSheetTryFormulaTextToDate(text, number, FormatSettings()) ||
          (TryTypedTextToNumber(text, FormatSettings(), number) && std::isfinite(number))) {
        AValue = Variant(number);
      } else {
        SetError(EC::ecValue);
        return false;
      }
      break;
    }
    case VariantType::Date:
      AValue = Variant(AValue.AsDate().Value);
      break;
    case VariantType::Error:
      SetError(EC::ecValue);
      return false;
    // Values that are numbers already stay as they are.
    default:
      break;
  }
  // Not simply true: an error set before the call makes the conversion count as failed too.
  return Validate();
}

// --- unit routines -------------------------------------------------------------------------------

void EvaluateTokenChain(const TdxSpreadSheetFormulaToken* AToken, TdxSpreadSheetFormulaResult& AResult,
                        bool AConvertNullToZero) {
  // Each token works on the same stack, so operands must stand before their operator in the chain.
  // The first error ends the walk and leaves the remaining tokens unevaluated.
  for (const TdxSpreadSheetFormulaToken* token = AToken; token != nullptr && AResult.Validate();
       token = token->Next())
    const_cast<TdxSpreadSheetFormulaToken*>(token)->Evaluate(AResult);
  if (AConvertNullToZero) AResult.ConvertLastNullToZero();
}

// Makes AToken point to a reference if it can. A token of another kind is evaluated with the rest
// of its chain, and the top item takes its place, so a defined name of an area gives that area.
// The new pointer may belong to AResult and is then valid only as long as the item stays there.
// AToken may have changed even if the answer is false.
bool TokenToReference(TdxSpreadSheetFormulaToken*& AToken, TdxSpreadSheetFormulaResult& AResult) {
  if (dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(AToken) == nullptr) {
    EvaluateTokenChain(AToken, AResult, false);
    if (AResult.Count() > 0) AToken = AResult.LastItem();
  }
  return dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(AToken) != nullptr;
}
