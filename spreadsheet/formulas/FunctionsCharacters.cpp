// Text functions over characters and number texts: UNICHAR, UNICODE, NUMBERVALUE, ASC and DBCS,
// and the byte-counting names (LENB, FINDB...). Texts here count UTF-16 units as characters,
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

const TProcEntry kProcs[] = {
    {u"ASC", fnAsc},         {u"DBCS", fnDbcs},       {u"NUMBERVALUE", fnNumberValue},
    {u"UNICHAR", fnUniChar}, {u"UNICODE", fnUnicode},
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
