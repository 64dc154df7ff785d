// Text worksheet functions and the wildcard matcher that SEARCH, the criteria functions and the
// exact lookups share.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/text/Case.h"
#include "platform/text/CodePages.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"

using platform::Variant;
using platform::VariantType;
using namespace dxFunctions;

namespace {

// One element of a parsed mask: a literal character or a wildcard.
struct TMaskItem {
  // Upper-cased already when it comes from WildcardSearch. An escaped wildcard is kept here
  // without its tilde, so "~*" is the single item '*' with Wild false.
  Char Character;
  bool Wild;  // Character is '*' or '?'
};

// Turns the mask into items, so that MatchFrom need not know about escapes. For example "a~*b?"
// gives the literals a, * and b, then a wildcard "?".
std::vector<TMaskItem> ParseMask(const String& AMask) {
  // Searching again from the same place after each erase shrinks a run of quotes of any length to
  // one.
  String mask = AMask;
  // A run of doubled double quotes stands for one, as in formula text.
  for (size_t at = mask.find(u"\"\""); at != String::npos; at = mask.find(u"\"\"", at)) mask.erase(at, 1);
  std::vector<TMaskItem> items;
  for (size_t i = 0; i < mask.size(); ++i) {
    const Char c = mask[i];
    // A tilde escapes only "*" and "?". Before any other character, or at the end of the mask, it
    // is a literal tilde. HasWildcards looks for the same escape, so change the two together.
    if (c == u'~' && i + 1 < mask.size() && (mask[i + 1] == u'*' || mask[i + 1] == u'?')) {
      items.push_back({mask[++i], false});
    } else {
      items.push_back({c, c == u'*' || c == u'?'});
    }
  }
  return items;
}

// Whether the mask matches the text from AFrom; with AOpenEnd the text may go on after the
// match. Iterative with one backtrack point per "*", so the cost stays quadratic at most.
bool MatchFrom(const std::vector<TMaskItem>& AMask, const String& AText, size_t AFrom, bool AOpenEnd) {
  // m and t are the next mask item and the next text character to compare. starMask and starText
  // remember the latest "*" and the place in the text where what follows it was last tried.
  size_t m = 0;
  size_t t = AFrom;
  size_t starMask = String::npos;
  size_t starText = 0;
  while (true) {
    // With the mask used up but text left over in closed mode, control falls through to the
    // backtrack below, so a "*" can still take in more of the text.
    if (m == AMask.size()) {
      if (AOpenEnd || t == AText.size()) return true;
    } else if (AMask[m].Wild && AMask[m].Character == u'*') {
      // The "*" first takes nothing. Only the latest one is remembered, because an earlier "*"
      // taking more could not open a match that the latest cannot reach itself.
      starMask = m++;
      starText = t;
      continue;
    } else if (t < AText.size() && (AMask[m].Wild || AMask[m].Character == AText[t])) {
      ++m;
      ++t;
      continue;
    }
    // Each retry moves starText one character on and stops at the end of the text, which is what
    // ends the loop. "*ab" against "aab" fails at the second character with the star empty, then
    // succeeds once the star holds the first "a".
    if (starMask == String::npos || starText >= AText.size()) return false;
    m = starMask + 1;
    t = ++starText;
  }
}

// Callers check Sender.Validate() after this and before they add a result, since the returned
// string alone doesn't tell whether the argument could be read.
String TextArgument(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                    int32_t AIndex) {
  return Sender.ExtractStringParameter(AParams, AIndex);
}

// AText is evaluated before Validate runs, so callers can read and convert an argument within the
// call itself and an error from the reading still stops the result.
void PushText(TdxSpreadSheetFormulaResult& Sender, const String& AText) {
  if (Sender.Validate()) Sender.AddValue(AText);
}

// True for a character that either case mapping changes. Digits, spaces and punctuation have no
// case, and fnProper takes them as word breaks.
bool HasCase(Char AChar) {
  return platform::text::ToUpper(AChar) != AChar || platform::text::ToLower(AChar) != AChar;
}

}  // namespace

// Looks for a "*" or "?" without a tilde right before it: "a~*" has none, while "~*?" has one, its
// last character.
bool HasWildcards(const String& AText) {
  for (size_t i = 0; i < AText.size(); ++i)
    if ((AText[i] == u'*' || AText[i] == u'?') && (i == 0 || AText[i - 1] != u'~')) return true;
  return false;
}

// Returns a 1-based position, or 0 for no match. With ASearch the mask may match from AStart or
// any later place and leave text after it; without it the mask must cover everything from AStart
// to the end. Mask "b?" in "abc" from 1 gives 2 when searching and 0 otherwise.
int32_t WildcardSearch(const String& AMask, const String& AText, int32_t AStart, bool ASearch) {
  // A start outside the text is no match, so an empty text gives 0 whatever the mask. FindCore
  // therefore deals with empty find texts itself.
  if (AStart < 1 || AStart > static_cast<int32_t>(AText.size())) return 0;
  // Both sides are upper-cased to ignore case. The position found in the upper-cased copy is
  // returned as one in AText, which relies on the mapping keeping the length.
  const std::vector<TMaskItem> mask = ParseMask(platform::text::AnsiUpperCase(AMask));
  const String text = platform::text::AnsiUpperCase(AText);
  if (!ASearch) return MatchFrom(mask, text, static_cast<size_t>(AStart) - 1, false) ? AStart : 0;
  for (size_t from = static_cast<size_t>(AStart) - 1; from < text.size(); ++from)
    if (MatchFrom(mask, text, from, true)) return static_cast<int32_t>(from) + 1;
  return 0;
}

// Only two strings can match. A number is not turned into text first, so the mask "5" does not
// match the number 5.
int32_t WildcardCompareValues(const Variant& AMask, const Variant& AText, int32_t AStart, bool ASearch) {
  if (AMask.Type() != VariantType::String || AText.Type() != VariantType::String) return 0;
  return WildcardSearch(AMask.AsString(), AText.AsString(), AStart, ASearch);
}

// Hands the vector class the matcher in its whole-text form: the pattern has to cover all of the
// text, and the result is 1 for a match and 0 for none.
void dxSpreadSheetInstallMaskMatcher() {
  TdxSpreadSheetVector::SetMaskMatcher(
      [](const String& APattern, const String& AText) { return WildcardSearch(APattern, AText, 1, false); });
}

void fnChar(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double number = 0;
  if (!ReadNumber(Sender, AParams, 0, number)) return;
  // The range is checked on the truncated number, so 255.9 is accepted as 255 and 0.5 is refused
  // as 0. It must come before the cast, as a double outside the range of uint8_t has no defined
  // conversion.
  const double code = Trunc(number);
  if (code < 1 || code > 255) {
    Sender.SetError(EC::ecValue);
    return;
  }
  const uint8_t byte = static_cast<uint8_t>(code);
  String text =
      platform::text::BytesToString(platform::text::SystemAnsiCodePage(), std::span<const uint8_t>(&byte, 1));
  // When the code page gives no text for the byte, the character with the same number is used, so
  // the result is never empty.
  if (text.empty()) text = String(1, static_cast<Char>(byte));
  Sender.AddValue(text);
}

void fnClean(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  String text = TextArgument(Sender, AParams, 0);
  // Drops the control characters 0 to 31 wherever they stand. Spaces and characters from 127 up
  // stay.
  std::erase_if(text, [](Char AChar) { return AChar < 32; });
  PushText(Sender, text);
}

void fnCode(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const String text = TextArgument(Sender, AParams, 0);
  if (!Sender.Validate()) return;
  // Has to come before the encoding, which takes one character from the start of the text.
  if (text.empty()) {
    Sender.SetError(EC::ecValue);
    return;
  }
  const std::vector<uint8_t> bytes =
      platform::text::StringToBytes(platform::text::SystemAnsiCodePage(), StringView(text.data(), 1));
  // A first character that doesn't encode to exactly one byte is reported by its own Char value
  // instead.
  if (bytes.size() == 1)
    Sender.AddValue(static_cast<int32_t>(bytes[0]));
  else
    Sender.AddValue(static_cast<int32_t>(text[0]));
}

void fnConcatenate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  String result;
  const int32_t count = TdxSpreadSheetFormulaResult::GetParamsCount(AParams);
  for (int32_t i = 0; i < count; ++i) {
    result += TextArgument(Sender, AParams, i);
    // Stops at the first argument that fails, so later ones are not read and no partial text is
    // added.
    if (!Sender.Validate()) return;
  }
  Sender.AddValue(result);
}

namespace {
// The number rounded as ROUND does and written with ADecimals decimals (none when negative).
bool FormatFixed(TdxSpreadSheetFormulaResult& Sender, double ANumber, double ADecimals, bool AGrouped,
                 String& AText) {
  // The decimals go to the rounding unclamped, while the clamp below only limits how many are
  // written. With -2 decimals 1234 is rounded to 1200 and written without a fraction.
  const double decimals = Trunc(ADecimals);
  double rounded = 0;
  if (!RoundToDigits(ANumber, decimals, rounded) || !std::isfinite(rounded)) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  const int32_t digits = static_cast<int32_t>(std::clamp(decimals, 0.0, 127.0));
  // The absolute value is formatted and the sign added by hand from the rounded number. A small
  // negative number that rounds to zero therefore gets no minus.
  AText = platform::FloatToStrF(std::fabs(rounded),
                                AGrouped ? platform::FloatFormat::Number : platform::FloatFormat::Fixed, 18,
                                digits, Sender.FormatSettings().Data);
  if (rounded < 0) AText.insert(0, 1, u'-');
  return true;
}
}  // namespace

void fnDollar(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double number = 0;
  double decimals = 2;
  if (!ReadNumber(Sender, AParams, 0, number) || !ReadNumberDef(Sender, AParams, 1, 2, 0, decimals)) return;
  String text;
  if (!FormatFixed(Sender, number, decimals, true, text)) return;
  // FormatFixed marks a negative number with a leading minus. It is taken off here because the
  // negative currency layout places the sign or brackets itself, as NegCurrFormat tells.
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) text.erase(0, 1);
  const TdxSpreadSheetFormatSettings& settings = Sender.FormatSettings();
  const String symbol = dxSpreadSheetCurrencySymbol(settings);
  Sender.AddValue(negative ? platform::NegativeCurrencyLayout(text, symbol, settings.Data.NegCurrFormat)
                           : platform::PositiveCurrencyLayout(text, symbol, settings.Data.CurrencyFormat));
}

void fnFixed(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double number = 0;
  double decimals = 2;
  double noCommas = 0;
  if (!ReadNumber(Sender, AParams, 0, number) || !ReadNumberDef(Sender, AParams, 1, 2, 2, decimals) ||
      !ReadNumberDef(Sender, AParams, 2, 0, 0, noCommas))
    return;
  String text;
  // Any third argument that truncates to something other than 0 turns the thousands separators
  // off. 0.5 truncates to 0 and keeps them.
  if (FormatFixed(Sender, number, decimals, Trunc(noCommas) == 0, text)) Sender.AddValue(text);
}

void fnExact(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const String a = TextArgument(Sender, AParams, 0);
  const String b = TextArgument(Sender, AParams, 1);
  // Compares the strings as they are, so a difference in case alone makes them unequal.
  if (Sender.Validate()) PushBoolean(Sender, a == b);
}

namespace {
// Shared by fnFind and fnSearch. Without wildcards the find text is matched literally and case
// counts; with them WildcardSearch ignores case and reads "*", "?" and "~". Both report a 1-based
// position counted from the start of the whole text, not from the start argument.
void FindCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
              bool AWildcards) {
  const String find = TextArgument(Sender, AParams, 0);
  const String within = TextArgument(Sender, AParams, 1);
  double startValue = 1;
  if (!Sender.Validate() || !ReadNumberDef(Sender, AParams, 2, 1, AWildcards ? 1 : 0, startValue)) return;
  const double start = Trunc(startValue);
  // Compared as doubles, so a huge start is turned away before the casts below. With "abc" and an
  // empty find text, start 4 gives 4 and start 5 is an error.
  if (start < 1 || start > static_cast<double>(within.size())) {
    // An empty find text is found at the start, the end of the text included.
    if (find.empty() && start >= 1 && start <= static_cast<double>(within.size()) + 1) {
      Sender.AddValue(static_cast<int32_t>(start));
      return;
    }
    Sender.SetError(EC::ecValue);
    return;
  }
  if (find.empty()) {
    Sender.AddValue(static_cast<int32_t>(start));
    return;
  }
  int32_t position = 0;
  if (AWildcards) {
    position = WildcardSearch(find, within, static_cast<int32_t>(start), true);
  } else {
    // Worksheet positions count from 1 and string indexes from 0, hence the shift by one in each
    // direction. This leaves 0 free to mean not found.
    const size_t at = within.find(find, static_cast<size_t>(start) - 1);
    position = at == String::npos ? 0 : static_cast<int32_t>(at) + 1;
  }
  if (position == 0)
    Sender.SetError(EC::ecValue);
  else
    Sender.AddValue(position);
}

void LeftRight(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, bool ALeft) {
  const String text = TextArgument(Sender, AParams, 0);
  double countValue = 1;
  if (!Sender.Validate() || !ReadNumberDef(Sender, AParams, 1, 1, 0, countValue)) return;
  // Tested before truncation, so -0.5 is an error and not a count of 0.
  if (countValue < 0) {
    Sender.SetError(EC::ecValue);
    return;
  }
  const double count = Trunc(countValue);
  // A count at or beyond the length returns the whole text. This has to come before the cast, and
  // it leaves n below the length so that size() - n can't wrap around.
  if (count >= static_cast<double>(text.size())) {
    Sender.AddValue(text);
    return;
  }
  const size_t n = static_cast<size_t>(count);
  Sender.AddValue(ALeft ? text.substr(0, n) : text.substr(text.size() - n));
}
}  // namespace

void fnFind(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  FindCore(Sender, AParams, false);
}
void fnSearch(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  FindCore(Sender, AParams, true);
}
void fnLeft(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LeftRight(Sender, AParams, true);
}
void fnRight(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LeftRight(Sender, AParams, false);
}

// Counts Char units, the same units in which the positions and counts of the other functions here
// are measured.
void fnLen(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const String text = TextArgument(Sender, AParams, 0);
  if (Sender.Validate()) Sender.AddValue(static_cast<int32_t>(text.size()));
}
void fnLower(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  PushText(Sender, platform::text::AnsiLowerCase(TextArgument(Sender, AParams, 0)));
}
void fnUpper(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  PushText(Sender, platform::text::AnsiUpperCase(TextArgument(Sender, AParams, 0)));
}

// Lower-cases everything, then raises each character that is first or follows one without case:
// "o'neil 2ND" becomes "O'Neil 2Nd". The loop may already have raised the previous character,
// which does no harm because HasCase accepts capitals and small letters alike.
void fnProper(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  String text = platform::text::AnsiLowerCase(TextArgument(Sender, AParams, 0));
  // Every letter that starts a word, in any script with letter case, becomes a capital.
  for (size_t i = 0; i < text.size(); ++i)
    if (i == 0 || !HasCase(text[i - 1])) text[i] = platform::text::ToUpper(text[i]);
  PushText(Sender, text);
}

void fnMid(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const String text = TextArgument(Sender, AParams, 0);
  double startValue = 0;
  double countValue = 0;
  if (!Sender.Validate() || !ReadNumber(Sender, AParams, 1, startValue) ||
      !ReadNumber(Sender, AParams, 2, countValue))
    return;
  const double start = Trunc(startValue);
  const double count = Trunc(countValue);
  if (start < 1 || count < 0) {
    Sender.SetError(EC::ecValue);
    return;
  }
  // A start beyond the text is not an error but gives an empty text. After this check from is
  // below the length, so size() - from is at least 1.
  if (start > static_cast<double>(text.size()) || count == 0) {
    Sender.AddValue(String());
    return;
  }
  const size_t from = static_cast<size_t>(start) - 1;
  // The count is cut to what remains while still a double, so a huge one never reaches the cast.
  // With "abcdef", start 4 and count 10 the remaining 3 characters give "def".
  Sender.AddValue(
      text.substr(from, static_cast<size_t>(std::min(count, static_cast<double>(text.size() - from)))));
}

void fnReplace(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  String text = TextArgument(Sender, AParams, 0);
  double startValue = 0;
  double countValue = 0;
  if (!Sender.Validate() || !ReadNumber(Sender, AParams, 1, startValue) ||
      !ReadNumber(Sender, AParams, 2, countValue))
    return;
  const String replacement = TextArgument(Sender, AParams, 3);
  if (!Sender.Validate()) return;
  const double start = Trunc(startValue);
  const double count = Trunc(countValue);
  if (start < 1 || count < 0) {
    Sender.SetError(EC::ecValue);
    return;
  }
  // A start beyond the end is moved to the end, so the replacement is appended: "abc" with start
  // 10, count 2 and "x" has from 3 and length 0 and gives "abcx". Moving it also keeps
  // text.replace from throwing on a position past the end.
  const size_t from = static_cast<size_t>(std::min(start - 1, static_cast<double>(text.size())));
  const size_t length = static_cast<size_t>(std::min(count, static_cast<double>(text.size() - from)));
  text.replace(from, length, replacement);
  Sender.AddValue(text);
}

void fnRept(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const String text = TextArgument(Sender, AParams, 0);
  double countValue = 0;
  if (!Sender.Validate() || !ReadNumber(Sender, AParams, 1, countValue)) return;
  const double count = Trunc(countValue);
  // The length of the result is checked before anything is built. "abc" may be repeated 10922
  // times, for 32766 characters, but not 10923 times, for 32769.
  if (count < 0 || count * static_cast<double>(text.size()) > 32767) {
    Sender.SetError(EC::ecValue);
    return;
  }
  String result;
  result.reserve(static_cast<size_t>(count) * text.size());
  for (double i = 0; i < count; ++i) result += text;
  Sender.AddValue(result);
}

void fnSubstitute(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  String text = TextArgument(Sender, AParams, 0);
  const String oldText = TextArgument(Sender, AParams, 1);
  const String newText = TextArgument(Sender, AParams, 2);
  if (!Sender.Validate()) return;
  double instance = 0;
  // Whether the fourth argument is present picks one of two modes: replace every occurrence, or
  // only the one with that number. A number below 1 is an error even when the old text is empty,
  // since this check comes first.
  const bool hasInstance = TdxSpreadSheetFormulaResult::ParameterExists(AParams, 3);
  if (hasInstance) {
    if (!ReadNumber(Sender, AParams, 3, instance)) return;
    instance = Trunc(instance);
    if (instance <= 0) {
      Sender.SetError(EC::ecValue);
      return;
    }
  }
  // An empty old text would be found at from again and again without moving it on, and the loop
  // below would never end.
  if (oldText.empty()) {
    Sender.AddValue(text);
    return;
  }
  if (!hasInstance) {
    String result;
    size_t from = 0;
    // The search goes on after the replaced piece in the original text, so inserted text is not
    // searched again and occurrences don't overlap. Replacing "aa" by "b" in "aaa" gives "ba".
    for (size_t at = text.find(oldText); at != String::npos; at = text.find(oldText, from)) {
      result.append(text, from, at - from);
      result += newText;
      from = at + oldText.size();
    }
    result.append(text, from, String::npos);
    Sender.AddValue(result);
    return;
  }
  double seen = 0;
  // Here the search moves on by one character, so overlapping occurrences are counted too: in
  // "aaa" the second "aa" starts at the second character, and replacing it by "b" gives "ab". If
  // there are fewer occurrences than asked for, the text is returned unchanged.
  for (size_t at = text.find(oldText); at != String::npos; at = text.find(oldText, at + 1))
    if (++seen == instance) {
      text.replace(at, oldText.size(), newText);
      break;
    }
  Sender.AddValue(text);
}

void fnT(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  if (!Sender.ExtractParameter(value, AParams, 0)) return;
  // A value that isn't a string, such as a number, gives an empty text and not an error.
  Sender.AddValue(value.Type() == VariantType::String ? value.AsString() : String());
}

namespace {

// A format text typed as the workbook's locale writes numbers, in the notation of number formats:
// the locale's decimal separator stands for ".", its thousands separator between digit places
// for ",". Quoted texts, escaped characters and bracketed parts stay as they are; under a locale
// that writes numbers with "." nothing changes, and a text that holds a "." of its own is taken as
// written in the notation already (an English "#,##0.00" from a file).
String LocaleFormatCodeToInvariant(const String& ACode, const platform::FormatSettings& ALocale) {
  const Char decimal = ALocale.DecimalSeparator;
  // A decimal separator of 0 counts as not set, and the code is then left alone as well.
  if (decimal == u'.' || decimal == 0) return ACode;
  const Char thousands = ALocale.ThousandSeparator;
  // The locale may group with a no-break space while the user types a plain one, so the three
  // kinds of space are taken as equal.
  const auto isGroupSpace = [](Char C) { return C == u' ' || C == u'\u00A0' || C == u'\u202F'; };
  const auto isDigitPlace = [](Char C) { return C == u'0' || C == u'#' || C == u'?'; };
  // Calls AVisit with each place outside quoted texts, escapes and brackets.
  const auto eachPlaceOutside = [&ACode](const auto& AVisit) {
    for (size_t i = 0; i < ACode.size(); ++i) {
      const Char c = ACode[i];
      // Jumps to the closing quote or bracket, and the loop's own step then passes it. Without a
      // closing one the rest of the code counts as quoted and is not visited.
      if (c == u'"' || c == u'[') {
        const size_t close = ACode.find(c == u'"' ? u'"' : u']', i + 1);
        i = close == String::npos ? ACode.size() : close;
      } else if (c == u'\\') {
        ++i;
      } else {
        AVisit(i);
      }
    }
  };
  // The whole code is checked for a "." before anything is changed, because a "." near the end
  // also decides how an earlier "," is read.
  bool invariant = false;
  eachPlaceOutside([&](size_t AAt) { invariant = invariant || ACode[AAt] == u'.'; });
  if (invariant) return ACode;
  String result = ACode;
  // Tests read ACode and changes go to result, so a replaced character can't affect the test of
  // its neighbour. Characters are swapped one for one, which keeps the indexes valid in both. With
  // "," for decimals and a space for thousands, "# ##0,00" becomes "#,##0.00", while the space in
  // front of a quoted unit stays a space.
  eachPlaceOutside([&](size_t AAt) {
    const Char c = ACode[AAt];
    if (c == decimal)
      result[AAt] = u'.';
    else if ((c == thousands || (isGroupSpace(c) && isGroupSpace(thousands))) && AAt > 0 &&
             AAt + 1 < ACode.size() && isDigitPlace(ACode[AAt - 1]) && isDigitPlace(ACode[AAt + 1]))
      result[AAt] = u',';
  });
  return result;
}

}  // namespace

void fnText(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  Variant format;
  if (!Sender.ExtractParameterDef(value, Variant(int32_t{0}), Variant(int32_t{0}), AParams, 0) ||
      !Sender.ExtractParameterDef(format, Variant(String()), Variant(String()), AParams, 1))
    return;
  // A format that arrives as a number or another type is refused, not converted to text.
  if (format.Type() != VariantType::String) {
    Sender.SetError(EC::ecValue);
    return;
  }
  String code = LocaleFormatCodeToInvariant(format.AsString(), Sender.FormatSettings().Data);
  // Each pair of quotes becomes one, and the search resumes after the one kept. Four in a row thus
  // become two, unlike in ParseMask, where a whole run shrinks to one.
  for (size_t at = code.find(u"\"\""); at != String::npos; at = code.find(u"\"\"", at + 1)) code.erase(at, 1);
  for (size_t at = code.find(u"''"); at != String::npos; at = code.find(u"''", at + 1)) code.erase(at, 1);
  if (code.empty() && (value.IsNumeric() || value.Type() == VariantType::Date)) {
    Sender.AddValue(String());
    return;
  }
  // A blank value is formatted as the number 0.
  if (value.IsEmpty() || value.IsNull()) value = Variant(int32_t{0});
  TdxSpreadSheetNumberFormatResult result;
  dxSpreadSheetNumberFormat::FormatValue(value, code, Sender.FormatSettings(), result);
  if (result.IsError)
    Sender.SetError(EC::ecValue);
  else
    Sender.AddValue(result.Text);
}

void fnTrim(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const String text = TextArgument(Sender, AParams, 0);
  if (!Sender.Validate()) return;
  // The ends lose every character up to and including the space, so tabs and line breaks go too. A
  // text made only of such characters leaves first equal to last and gives an empty result.
  size_t first = 0;
  size_t last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  String result;
  // Inside the text only runs of plain spaces shrink to one; tabs stay. The character at first is
  // never a space, so the look back at text[i - 1] doesn't run there and can't read before the
  // text.
  for (size_t i = first; i < last; ++i)
    if (text[i] != u' ' || text[i - 1] != u' ') result += text[i];
  Sender.AddValue(result);
}

void fnValue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  if (!Sender.ExtractParameter(value, AParams, 0)) return;
  // Numbers and dates are passed on as they are, so a date value stays a date here, while text
  // that reads as a date becomes a plain number below.
  if (value.IsNumeric() || value.Type() == VariantType::Date) {
    Sender.AddValue(value);
    return;
  }
  // Strings go through three readings in turn: as a cell value, as a date in formula text, and as
  // a typed number. The first that succeeds decides, so their order matters when a text fits more
  // than one. A conversion to something other than a number or date doesn't count and leaves the
  // text to the next reading.
  Variant converted;
  if (value.Type() == VariantType::String &&
      TryTextToCellValue(value.AsString(), converted, Sender.FormatSettings()) &&
      (converted.IsNumeric() || converted.Type() == VariantType::Date)) {
    Sender.AddValue(AsNumber(converted));
    return;
  }
  double serial = 0;
  if (value.Type() == VariantType::String &&
      dxSpreadSheetTryFormulaTextToDate(value.AsString(), serial, Sender.FormatSettings())) {
    Sender.AddValue(serial);
    return;
  }
  double number = 0;
  // A number that overflows to infinity is refused and ends in the error below, like text that
  // none of the readings accepts.
  if (value.Type() == VariantType::String &&
      TryTypedTextToNumber(value.AsString(), Sender.FormatSettings(), number) && std::isfinite(number)) {
    Sender.AddValue(number);
    return;
  }
  Sender.SetError(EC::ecValue);
}
