// Text functions over characters and number texts: UNICHAR, UNICODE, NUMBERVALUE, ASC, DBCS and
// BAHTTEXT, and the byte-counting names (LENB, FINDB...). Texts here count UTF-16 units as characters,
// so the byte-counting names count as their character-counting twins.

#include <cmath>

#include "platform/core/FormatSettings.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"

using platform::Variant;
using TParams = const TdxSpreadSheetFormulaToken*;
using namespace dxFunctions;

namespace dxCharacters {

namespace {

void fnUniChar(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double number = 0;
  if (!ReadNumber(Sender, AParams, 0, number)) return;
  number = Trunc(number);
  if (number < 1 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF))
    return Sender.SetError(EC::ecValue);
  const auto code = static_cast<char32_t>(number);
  String text;
  if (code < 0x10000) {
    text += static_cast<Char>(code);
  } else {
    text += static_cast<Char>(0xD800 + ((code - 0x10000) >> 10));
    text += static_cast<Char>(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
  Sender.AddValue(text);
}

// UNICODE: the code point of the first character ("#VALUE!" for an empty text).
void fnUnicode(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  const String text = Sender.ExtractStringParameter(AParams, 0);
  if (!Sender.Validate()) return;
  if (text.empty()) return Sender.SetError(EC::ecValue);
  char32_t code = text[0];
  if (code >= 0xD800 && code <= 0xDBFF && text.size() > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
    code = 0x10000 + ((code - 0xD800) << 10) + (text[1] - 0xDC00);
  PushInteger(Sender, static_cast<int64_t>(code));
}

// NUMBERVALUE(text, [decimal separator], [group separator]): a number text read with the given
// separators (by default the workbook's); spaces are ignored, each trailing "%" divides by 100.
void fnNumberValue(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  const String text = Sender.ExtractStringParameter(AParams, 0);
  if (!Sender.Validate()) return;
  const platform::FormatSettings& settings = Sender.FormatSettings().Data;
  Char decimal = settings.DecimalSeparator;
  Char group = settings.ThousandSeparator;
  for (int32_t index : {1, 2}) {
    const TParams parameter = Parameter(AParams, index);
    if (parameter == nullptr || parameter->FirstChild() == nullptr) continue;
    const String separator = Sender.ExtractStringParameter(AParams, index);
    if (!Sender.Validate()) return;
    if (separator.empty()) return Sender.SetError(EC::ecValue);
    (index == 1 ? decimal : group) = separator[0];
  }
  String cleaned;
  int32_t percents = 0;
  bool decimalSeen = false;
  for (const Char c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (c == u'%') {
      ++percents;
      continue;
    }
    if (percents > 0) return Sender.SetError(EC::ecValue);
    if (c == decimal) {
      if (decimalSeen) return Sender.SetError(EC::ecValue);
      decimalSeen = true;
      cleaned += u'.';
    } else if (c == group) {
      if (decimalSeen) return Sender.SetError(EC::ecValue);
    } else {
      cleaned += c;
    }
  }
  if (cleaned.empty()) return PushFloat(Sender, 0);
  double number = 0;
  if (!platform::TryStrToFloat(cleaned, number, platform::FormatSettings::Invariant()))
    return Sender.SetError(EC::ecValue);
  PushFloat(Sender, number / std::pow(100.0, percents));
}

// ASC turns full-width Latin letters, digits, signs and the ideographic space into their
// half-width forms; DBCS the other way.
void Width(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AToHalf) {
  String text = Sender.ExtractStringParameter(AParams, 0);
  if (!Sender.Validate()) return;
  for (Char& c : text) {
    if (AToHalf) {
      if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<Char>(c - 0xFEE0);
      if (c == 0x3000) c = u' ';
    } else {
      if (c >= 0x21 && c <= 0x7E) c = static_cast<Char>(c + 0xFEE0);
      if (c == u' ') c = 0x3000;
    }
  }
  Sender.AddValue(text);
}

void fnAsc(TdxSpreadSheetFormulaResult& S, TParams P) { Width(S, P, true); }
void fnDbcs(TdxSpreadSheetFormulaResult& S, TParams P) { Width(S, P, false); }

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

// BAHTTEXT's words are the number's Thai reading, the same in every language of the program
// (as the files that use the function expect): values, not texts of the interface.
const char16_t* const kThaiDigits[] = {u"\u0E28\u0E39\u0E19\u0E22\u0E4C",
                                       u"\u0E2B\u0E19\u0E36\u0E48\u0E07",
                                       u"\u0E2A\u0E2D\u0E07",
                                       u"\u0E2A\u0E32\u0E21",
                                       u"\u0E2A\u0E35\u0E48",
                                       u"\u0E2B\u0E49\u0E32",
                                       u"\u0E2B\u0E01",
                                       u"\u0E40\u0E08\u0E47\u0E14",
                                       u"\u0E41\u0E1B\u0E14",
                                       u"\u0E40\u0E01\u0E49\u0E32"};
// Ten, hundred, thousand, ten thousand, hundred thousand; a million joins groups of six digits.
const char16_t* const kThaiPlaces[] = {u"\u0E2A\u0E34\u0E1A", u"\u0E23\u0E49\u0E2D\u0E22",
                                       u"\u0E1E\u0E31\u0E19", u"\u0E2B\u0E21\u0E37\u0E48\u0E19",
                                       u"\u0E41\u0E2A\u0E19"};
const char16_t* const kThaiMillion = u"\u0E25\u0E49\u0E32\u0E19";
const char16_t* const kThaiTwenty = u"\u0E22\u0E35\u0E48";  // "two" in the tens place
const char16_t* const kThaiOneAfterTens = u"\u0E40\u0E2D\u0E47\u0E14";
const char16_t* const kThaiMinus = u"\u0E25\u0E1A";
const char16_t* const kThaiBaht = u"\u0E1A\u0E32\u0E17";
const char16_t* const kThaiSatang = u"\u0E2A\u0E15\u0E32\u0E07\u0E04\u0E4C";
const char16_t* const kThaiExactly = u"\u0E16\u0E49\u0E27\u0E19";

// The words of 1 to 999,999.
String ThaiBlock(int64_t AValue) {
  String text;
  const int64_t units = AValue % 10;
  for (int32_t place = 5; place >= 1; --place) {
    int64_t power = 1;
    for (int32_t i = 0; i < place; ++i) power *= 10;
    const int64_t digit = AValue / power % 10;
    if (digit == 0) continue;
    if (place == 1 && digit == 1) {
      text += kThaiPlaces[0];
    } else {
      text += place == 1 && digit == 2 ? kThaiTwenty : kThaiDigits[digit];
      text += kThaiPlaces[place - 1];
    }
  }
  if (units != 0) text += units == 1 && AValue > 1 ? kThaiOneAfterTens : kThaiDigits[units];
  return text;
}

// Whole numbers of any size the double holds exactly: groups of six digits joined by "million".
String ThaiNumber(int64_t AValue) {
  if (AValue >= 1000000) {
    String text = ThaiNumber(AValue / 1000000) + kThaiMillion;
    if (AValue % 1000000 != 0) text += ThaiBlock(AValue % 1000000);
    return text;
  }
  return ThaiBlock(AValue);
}

void fnBahtText(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double number = 0;
  if (!ReadNumber(Sender, AParams, 0, number)) return;
  const double cents = std::round(std::fabs(number) * 100);
  if (!(cents < 9007199254740992.0)) return Sender.SetError(EC::ecNUM);  // past exact whole numbers
  const int64_t total = static_cast<int64_t>(cents);
  const int64_t baht = total / 100;
  const int64_t satang = total % 100;
  String text = number < 0 && total != 0 ? String(kThaiMinus) : String();
  if (baht == 0 && satang == 0) {
    text += String(kThaiDigits[0]) + kThaiBaht + kThaiExactly;
  } else {
    if (baht != 0) text += ThaiNumber(baht) + kThaiBaht;
    text += satang == 0 ? String(kThaiExactly) : ThaiNumber(satang) + kThaiSatang;
  }
  Sender.AddValue(text);
}

const TProcEntry kProcs[] = {
    {u"ASC", fnAsc},           {u"DBCS", fnDbcs},       {u"NUMBERVALUE", fnNumberValue},
    {u"BAHTTEXT", fnBahtText}, {u"UNICHAR", fnUniChar}, {u"UNICODE", fnUnicode},
};

const struct {
  const char16_t* Name;
  const char16_t* Twin;
} kByteNames[] = {
    {u"FINDB", u"FIND"},       {u"LEFTB", u"LEFT"},   {u"LENB", u"LEN"},       {u"MIDB", u"MID"},
    {u"REPLACEB", u"REPLACE"}, {u"RIGHTB", u"RIGHT"}, {u"SEARCHB", u"SEARCH"},
};

}  // namespace

}  // namespace dxCharacters

TdxSpreadSheetFunction dxSpreadSheetFindCharacterFunctionProc(StringView AName) {
  for (const dxCharacters::TProcEntry& entry : dxCharacters::kProcs)
    if (AName == entry.Name) return entry.Proc;
  for (const auto& name : dxCharacters::kByteNames)
    if (AName == name.Name) return dxSpreadSheetFindFunctionProc(name.Twin);
  return nullptr;
}
