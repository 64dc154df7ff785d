/*
 * Turns the text of a spreadsheet number format code into a TdxNumberFormat object. ParseCode
 * appends a ";" and walks the code section by section: HandleStart collects leading items such as
 * colours and literals until a character shows the kind of section, then RunSection passes one
 * item after another to the handler for that kind until ";" makes it build FPart. The handlers
 * share FCurrentIndex, the FElements list and the counters, and they leave FCurrentIndex on the
 * last character they used, because the calling loop steps past it. A handler that cannot accept a
 * character fails the section, and Parse then gives nullptr. The localizer's designator table
 * tells which characters carry a meaning.
 */
#include "spreadsheet/model/NumberFormatParser.h"

#include "spreadsheet/model/SpreadSheetTypes.h"

namespace D = dxNumberFormatDesignator;

namespace {

// Folds A to Z alone, so letters outside ASCII match by exact value and the result does not depend
// on a locale.
Char AsciiLower(Char AChar) { return AChar >= u'A' && AChar <= u'Z' ? static_cast<Char>(AChar + 32) : AChar; }

// The blanks that may stand as a thousands separator, no-break and narrow ones included.
// GenerateDesignators folds them into a plain space, so one key covers them.
bool IsWhiteSpace(Char AChar) {
  return AChar == u' ' || AChar == u'\t' || AChar == 0x00A0 || AChar == 0x202F || AChar == 0x2007 ||
         (AChar >= 0x2000 && AChar <= 0x200A) || AChar == 0x3000;
}

bool SameTextAscii(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (AsciiLower(A[i]) != AsciiLower(B[i])) return false;
  return true;
}

// The colour names a code may use in brackets, with their usual colours (low byte red).
bool TryNamedColor(StringView AName, TColor& AColor) {
  struct Named {
    const Char* Name;
    TColor Color;
  };
  static const Named kColors[] = {
      {u"Black", 0x000000},   {u"Blue", 0xFF0000}, {u"Cyan", 0xFFFF00},  {u"Green", 0x00FF00},
      {u"Magenta", 0xFF00FF}, {u"Red", 0x0000FF},  {u"White", 0xFFFFFF}, {u"Yellow", 0x00FFFF},
  };
  for (const Named& named : kColors)
    if (SameTextAscii(AName, named.Name)) {
      // The literals put blue in the high byte and red in the low one: Red is 0x0000FF and Blue is
      // 0xFF0000.
      AColor = named.Color;
      return true;
    }
  // "Color7": an entry of the 56-colour palette.
  if (AName.size() > 5 && AName.size() <= 7 && SameTextAscii(AName.substr(0, 5), u"Color")) {
    // The length test above leaves one or two characters after "Color", so the sum stays below
    // 100.
    int32_t index = 0;
    for (Char c : AName.substr(5)) {
      if (c < u'0' || c > u'9') return false;
      index = index * 10 + (c - u'0');
    }
    // Entries are numbered from 1 in the code and from 0 in the array: "Color7" reads element 6.
    // "Color0" is refused, and AColor then keeps its old value.
    if (index < 1 || index > dxSpreadSheetDefaultPaletteSize) return false;
    AColor = dxSpreadSheetDefaultPalette[index - 1];
    return true;
  }
  return false;
}

// "[$currency-id]" without the brackets and the "$": the currency text and the hexadecimal locale
// id, -1 when it is absent or unreadable.
std::unique_ptr<TdxNumberFormatElementDisplayLocale> MakeLocale(StringView AContent) {
  // AContent must start with "$", which callers check before the call. "$-409" has an empty
  // currency and id 0x409 = 1033; "$USD" has the currency "USD" and no id.
  StringView rest = AContent.substr(1);
  // The first dash splits the text. A second dash lands in the id part, is no hexadecimal digit
  // and makes the id -1. Without a dash the whole rest is currency.
  const size_t dash = rest.find(u'-');
  String currency(rest.substr(0, dash));
  int64_t id = -1;
  if (dash != StringView::npos) {
    const StringView hex = rest.substr(dash + 1);
    // Eight digits are at most 0xFFFFFFFF, which the 64-bit id holds without overflow.
    if (!hex.empty() && hex.size() <= 8) {
      id = 0;
      for (Char c : hex) {
        int32_t digit;
        if (c >= u'0' && c <= u'9')
          digit = c - u'0';
        else if (AsciiLower(c) >= u'a' && AsciiLower(c) <= u'f')
          digit = AsciiLower(c) - u'a' + 10;
        else {
          // One bad digit discards the digits read before it, so "40x" gives -1 and not 0x40.
          id = -1;
          break;
        }
        id = id * 16 + digit;
      }
      // The element takes a 32-bit signed id, so larger values count as unreadable instead of
      // turning negative in the cast.
      if (id > 0x7FFFFFFF) id = -1;
    }
  }
  return std::make_unique<TdxNumberFormatElementDisplayLocale>(static_cast<int32_t>(id), std::move(currency));
}

// An elapsed-time item: one of h, m, s repeated.
bool IsElapsedItem(StringView AContent) {
  // An empty text has no first letter to compare with. "hh" and "Hh" pass, "hm" does not, because
  // the letters must be the same apart from case.
  if (AContent.empty()) return false;
  const Char first = AsciiLower(AContent[0]);
  if (first != u'h' && first != u'm' && first != u's') return false;
  for (Char c : AContent)
    if (AsciiLower(c) != first) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void TdxNumberFormatDesignatorMap::Add(Char AChar, TdxNumberFormatDesignator ADesignator) {
  // Stores under the key exactly as given and replaces what was there. Since lookups fold to lower
  // case, an entry added under an upper-case letter would not be found; AddSeparator folds the key
  // first.
  if (AChar < 128)
    FAscii[AChar] = ADesignator;
  else
    FOther[AChar] = ADesignator;
}

// Folds the character, then looks in the array for codes below 128 and in the map for the rest. A
// zero in the array means "no designator", so storing 0 for an ASCII character equals not storing
// it.
bool TdxNumberFormatDesignatorMap::TryGetValue(Char AChar, TdxNumberFormatDesignator& ADesignator) const {
  AChar = AsciiLower(AChar);
  if (AChar < 128) {
    ADesignator = FAscii[AChar];
    return ADesignator != 0;
  }
  const auto it = FOther.find(AChar);
  if (it == FOther.end()) return false;
  ADesignator = it->second;
  return true;
}

// Gives 0 for a character without a designator, which lets handlers test bits directly and treat 0
// as plain text.
TdxNumberFormatDesignator TdxNumberFormatDesignatorMap::Get(Char AChar) const {
  TdxNumberFormatDesignator result = 0;
  return TryGetValue(AChar, result) ? result : 0;
}

TdxNumberFormatLocalizer::TdxNumberFormatLocalizer(const platform::FormatSettings& ACulture)
    : FCulture(ACulture) {
  GenerateDesignators(ACulture);
}

// Built on the first call and kept for the rest of the program, so parsers can hold a bare pointer
// to it.
const TdxNumberFormatLocalizer& TdxNumberFormatLocalizer::Invariant() {
  static const TdxNumberFormatLocalizer instance(platform::FormatSettings::Invariant());
  return instance;
}

// Merges with the bits already stored, since one character can play several parts: "a" ends up
// with both AmPm and DayOfWeek. Calling Add directly would lose the earlier part.
void TdxNumberFormatLocalizer::AddSeparator(Char ASymbol, TdxNumberFormatDesignator ADesignator) {
  TdxNumberFormatDesignator existing = 0;
  FDesignators.TryGetValue(ASymbol, existing);
  FDesignators.Add(AsciiLower(ASymbol), existing | ADesignator);
}

void TdxNumberFormatLocalizer::GenerateDesignators(const platform::FormatSettings& ACulture) {
  const Char decimal = ACulture.DecimalSeparator;
  Char thousand = ACulture.ThousandSeparator;
  // Decimal and thousands separators must differ, or one character would carry both designators.
  // If both are "," the thousands separator becomes "."; if both are "." it becomes ",". Another
  // shared character is left alone.
  if (thousand == decimal) thousand = decimal == u'.' ? u',' : decimal == u',' ? u'.' : thousand;
  if (IsWhiteSpace(thousand)) thousand = u' ';
  AddSeparator(decimal, D::DecimalSeparator);
  AddSeparator(ACulture.DateSeparator, D::DateSeparator);
  AddSeparator(thousand, D::GroupSeparator);
  AddSeparator(ACulture.TimeSeparator, D::TimeSeparator);
  AddSeparator(u'/', D::FractionOrDateSeparator);
  const std::pair<Char, TdxNumberFormatDesignator> fixed[] = {
      {u'a', D::AmPm},       {u'*', D::Asterisk},      {u'@', D::At},
      {u'\\', D::Backslash}, {u'[', D::Bracket},       {u'#', D::DigitEmpty},
      {u'?', D::DigitSpace}, {u'0', D::DigitZero},     {u';', D::EndOfPart},
      {u'E', D::Exponent},   {u'e', D::InvariantYear}, {u'%', D::Percent},
      {u'"', D::Quote},      {u'b', D::ThaiYear},      {u'_', D::Underline},
  };
  // "E" is stored under its own (upper-case) key, which lower-casing lookups never reach: a
  // typed "E" resolves to "e" and the handlers look at the case as written.
  for (const auto& [symbol, designator] : fixed) {
    // AddSeparator folds its key, so adding this entry would put Exponent on "e" next to
    // InvariantYear.
    if (symbol == u'E') continue;
    AddSeparator(symbol, designator);
  }
  AddSeparator(u'a', D::DayOfWeek);
  AddSeparator(u'd', D::Day);
  AddSeparator(u'h', D::Hour);
  AddSeparator(u'm', D::Minute | D::Month);
  AddSeparator(u's', D::Second);
  AddSeparator(u'y', D::Year);
  AddSeparator(u'g', D::General | D::JapaneseEra);
}

// ---------------------------------------------------------------------------------------------

TdxNumberFormatParser::TdxNumberFormatParser() : FLocalizer(&TdxNumberFormatLocalizer::Invariant()) {}

// Entry point: a new parser serves each code, so no state carries over between calls. Ids 14 and
// 22 give the system short date formats whatever the code says, but an empty code is General even
// with those ids. nullptr means the code cannot be parsed.
std::unique_ptr<TdxNumberFormat> TdxNumberFormatParser::Parse(const String& ACode, int32_t AId) {
  if (ACode.empty()) return std::make_unique<TdxGeneralNumberFormat>();
  if (AId == 14) return std::make_unique<TdxDateTimeSystemShortDateNumberFormat>();
  if (AId == 22) return std::make_unique<TdxDateTimeSystemShortDateTimeNumberFormat>();
  // Codes are a few dozen characters; an enormous one from a file is not worth the scans.
  constexpr size_t kMaxCodeLength = 4096;
  if (ACode.size() > kMaxCodeLength) return nullptr;
  TdxNumberFormatParser parser;
  return parser.ParseCode(ACode);
}

// Returns 0 outside the string, so handlers can look ahead past the end without a range check of
// their own.
Char TdxNumberFormatParser::At(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < static_cast<int32_t>(FFormatString.size())
             ? FFormatString[static_cast<size_t>(AIndex)]
             : Char(0);
}

// Looks characters up in the localizer's table; an index outside the string gives the designator
// of character 0.
TdxNumberFormatDesignator TdxNumberFormatParser::DesignatorAt(int32_t AIndex) const {
  return FLocalizer->Designators().Get(At(AIndex));
}

// Compares without regard to ASCII case. A text that would run past the end does not match.
bool TdxNumberFormatParser::MatchesText(int32_t AIndex, StringView AText) const {
  if (AIndex < 0 || static_cast<size_t>(AIndex) + AText.size() > FFormatString.size()) return false;
  return SameTextAscii(StringView(FFormatString).substr(static_cast<size_t>(AIndex), AText.size()), AText);
}

// Counts equal characters from AIndex on, ignoring case, so "Mm" has length 2. Callers pass the
// index of a letter: the 0 that At gives past the end then differs from it and stops the loop.
int32_t TdxNumberFormatParser::RunLength(int32_t AIndex) const {
  const Char c = AsciiLower(At(AIndex));
  int32_t length = 1;
  while (AsciiLower(At(AIndex + length)) == c) ++length;
  return length;
}

// Literals share the element type of a backslash escape, so "-" and "\-" produce the same kind of
// item.
void TdxNumberFormatParser::AddLiteral(Char AChar) {
  FElements.Add(std::make_unique<TdxNumberFormatElementBackslashedText>(String(1, AChar)));
}

// Puts an element, here a colour, in front of those already collected. Every index stored in a
// field must be corrected here; a new index field needs a line of its own.
void TdxNumberFormatParser::InsertFirst(std::unique_ptr<TdxNumberFormatElement> AElement) {
  FElements.Insert(0, std::move(AElement));
  // Indexes already taken move with the elements behind them.
  if (FDecimalSeparatorIndex >= 0) ++FDecimalSeparatorIndex;
  // A value of -1 means "not set" and must stay -1, hence the test before each increment.
  if (FPreFractionIndex >= 0) ++FPreFractionIndex;
  if (FExpIndex >= 0) ++FExpIndex;
  if (FFractionSeparatorIndex >= 0) ++FFractionSeparatorIndex;
  if (FDivisorEndIndex >= 0) ++FDivisorEndIndex;
}

// Finds the first "]" after the current position. A ";" inside the brackets does not end the
// search, and AEnd is unchanged when there is no "]".
bool TdxNumberFormatParser::FindBracketEnd(int32_t& AEnd) const {
  const size_t end = FFormatString.find(u']', static_cast<size_t>(FCurrentIndex) + 1);
  if (end == String::npos) return false;
  AEnd = static_cast<int32_t>(end);
  return true;
}

// Handles the escapes that most states share. True means the symbol was dealt with, which includes
// failure, so callers return !FErrorState. False leaves the position and the elements untouched,
// and the caller decides.
bool TdxNumberFormatParser::HandleCommon() {
  switch (FCurrentSymbol) {
    case u'*':
    case u'_':
    case u'\\': {
      // The next character belongs to the item; the appended ";" never does.
      if (IsLastCharacter(FCurrentIndex + 1) ||
          FCurrentIndex + 1 >= static_cast<int32_t>(FFormatString.size())) {
        FErrorState = true;
        return true;
      }
      const Char next = At(FCurrentIndex + 1);
      if (FCurrentSymbol == u'*')
        FElements.Add(std::make_unique<TdxNumberFormatElementAsterisk>(String(1, next)));
      else if (FCurrentSymbol == u'_')
        FElements.Add(std::make_unique<TdxNumberFormatElementUnderline>());
      else
        FElements.Add(std::make_unique<TdxNumberFormatElementBackslashedText>(String(1, next)));
      // Steps onto the escaped character, so that it is not parsed again: in "\d" the "d" stays
      // text.
      ++FCurrentIndex;
      return true;
    }
    case u'"': {
      const size_t close = FFormatString.find(u'"', static_cast<size_t>(FCurrentIndex) + 1);
      if (close == String::npos) {
        FErrorState = true;  // an unclosed quote spoils the whole code
        return true;
      }
      FElements.Add(std::make_unique<TdxNumberFormatElementQuotedText>(FFormatString.substr(
          static_cast<size_t>(FCurrentIndex) + 1, close - static_cast<size_t>(FCurrentIndex) - 1)));
      // Jumping to the closing quote keeps a ";" inside quotes from ending the section. An empty
      // pair of quotes gives an element with empty text.
      FCurrentIndex = static_cast<int32_t>(close);
      return true;
    }
    default:
      return false;
  }
}

// Shared by the number, exponent, denominator, text and General states. It does not test for
// elapsed-time items: "[h]" here becomes a condition element.
void TdxNumberFormatParser::HandleBracket() {
  int32_t end = 0;
  // For "[]" or a missing "]" only the "[" is used up, as a literal, and the characters behind it
  // are parsed normally. This also ensures that content[0] exists below.
  if (!FindBracketEnd(end) || end == FCurrentIndex + 1) {
    AddLiteral(u'[');
    return;
  }
  const String content = FFormatString.substr(static_cast<size_t>(FCurrentIndex) + 1,
                                              static_cast<size_t>(end - FCurrentIndex - 1));
  TColor color = 0;
  if (TryNamedColor(content, color))
    InsertFirst(std::make_unique<TdxNumberFormatElementColor>(color));
  else if (content[0] == u'$')
    FElements.Add(MakeLocale(content));
  else
    FElements.Add(std::make_unique<TdxNumberFormatElementExprCondition>(content));
  FCurrentIndex = end;
}

// Must run before a number section, since the indexes and counts describe the current FElements
// list. The exponent and denominator states continue with these values, so RunSection does not
// reset them there.
void TdxNumberFormatParser::ResetNumberCounters() {
  FDecimalCount = 0;
  FDecimalSeparatorIndex = -1;
  FCommaCount = 0;
  FDividendCount = 0;
  FGrouping = false;
  FIntegerCount = 0;
  FIsDecimal = false;
  FPercentCount = 0;
  FPreFractionIndex = -1;
  FExpIndex = -1;
  FExpCount = 0;
  FExplicitSign = false;
  FFractionSeparatorIndex = -1;
  FDivisorEndIndex = -1;
}

// Adds a digit placeholder and keeps integer and numerator digits apart. With "# ?/?" the "#"
// counts as numerator at first; the space makes it an element of its own, so the "?" starts a new
// run, which moves 1 to FIntegerCount, sets FPreFractionIndex to 1 and leaves FDividendCount at 1.
void TdxNumberFormatParser::AddPlaceholder(Char AChar) {
  const TdxNumberFormatElement* previous = FElements.Last();
  if (!previous || !previous->IsDigit()) {
    // The index of the element just before this run, or -1 when the run opens the list.
    FPreFractionIndex = FElements.Count() - 1;
    FIntegerCount += FDividendCount;
    FDividendCount = 0;
  } else if (FCommaCount == 1) {
    FGrouping = true;
  }
  // Commas add no element, so a digit before them is still the last one. In "#,##0" a single comma
  // between digits turns grouping on; in "#,,0" the count is 2 and does not. Commas after the last
  // placeholder stay counted: "0,," ends with 2.
  FCommaCount = 0;
  if (AChar == u'0')
    FElements.Add(std::make_unique<TdxNumberFormatElementDigitZero>());
  else if (AChar == u'#')
    FElements.Add(std::make_unique<TdxNumberFormatElementDigitEmpty>());
  else
    FElements.Add(std::make_unique<TdxNumberFormatElementDigitSpace>());
  if (FIsDecimal)
    ++FDecimalCount;
  else
    ++FDividendCount;
}

// Needs FIntegerCount to include the integer digits, so callers that end a number add
// FDividendCount first. The indexes of exponent and denominator are not corrected here, so they
// must be taken after this call.
void TdxNumberFormatParser::ApplyGroupingFixup() {
  if (!FGrouping || FIntegerCount > 3) return;
  int32_t first = 0;
  while (first < FElements.Count() && !FElements.Items(first)->IsDigit()) ++first;
  // "#,#" shows groups like "#,##0" does: the integer part gets at least four placeholders.
  while (FIntegerCount < 4) {
    // For "#,#.0" the integer count is 2, so two "#" go in at index 0. The decimal separator, an
    // element at index 2, is then at 4, and its stored index follows.
    FElements.Insert(first, std::make_unique<TdxNumberFormatElementDigitEmpty>());
    ++FIntegerCount;
    if (FDecimalSeparatorIndex >= first) ++FDecimalSeparatorIndex;
    if (FPreFractionIndex >= first) ++FPreFractionIndex;
  }
}

// Returns the nearest date or time element before the current position, passing over literals, or
// nullptr. With ASkipAmPm an AM/PM mark is passed over too, so that it does not hide the hours in
// front of it.
const TdxNumberFormatElementDateBase* TdxNumberFormatParser::PrecedingDateElement(bool ASkipAmPm) const {
  for (int32_t i = FElements.Count() - 1; i >= 0; --i) {
    const auto* element = dynamic_cast<const TdxNumberFormatElementDateBase*>(FElements.Items(i));
    if (!element) continue;
    if (ASkipAmPm && dynamic_cast<const TdxNumberFormatElementAmPm*>(element)) continue;
    return element;
  }
  return nullptr;
}

// Walks back from a new AM/PM mark to the nearest hours, as in "h:mm AM/PM". A date part in
// between ends the search, so hours belonging to an earlier time keep their setting.
void TdxNumberFormatParser::MakePrecedingHoursTwelveHour() {
  for (int32_t i = FElements.Count() - 1; i >= 0; --i) {
    auto* element = dynamic_cast<TdxNumberFormatElementDateBase*>(FElements.Items(i));
    if (!element) continue;
    if (auto* hours = dynamic_cast<TdxNumberFormatElementHours*>(element)) {
      hours->SetIs12HourTime(true);
      return;
    }
    if (!element->IsTime() && !dynamic_cast<TdxNumberFormatElementAmPm*>(element)) return;
  }
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TdxNumberFormat> TdxNumberFormatParser::ParseCode(const String& ACode) {
  // The extra ";" lets the last section be finished by the same branch as the others.
  FFormatString = ACode + u";";
  const int32_t length = static_cast<int32_t>(FFormatString.size());
  FCurrentIndex = 0;
  while (FCurrentIndex < length) {
    if (FFormats.size() == 3) {
      // What is left after three sections is the text section, or failing that a General one.
      const int32_t start = FCurrentIndex;
      // The list must be empty for each attempt, and the second one starts again at the same
      // position. In "0;0;0;General" the text state fails at "G", then the General state reads the
      // section from its beginning.
      FElements.Clear();
      FErrorState = false;
      if (!RunSection(TState::Text)) {
        FCurrentIndex = start;
        FElements.Clear();
        FErrorState = false;
        if (!RunSection(TState::General)) return nullptr;
      }
      FFormats.push_back(std::move(FPart));
      // The fourth section must end at the appended ";", so a fifth one makes the whole code
      // invalid.
      if (FCurrentIndex + 1 < length) return nullptr;
      break;
    }
    FCurrentSymbol = At(FCurrentIndex);
    FDesignator = DesignatorAt(FCurrentIndex);
    // One call handles either a leading item, leaving FPart null, or a whole section. The elements
    // of leading items stay in the list and become part of the section that follows.
    if (!HandleStart() || FErrorState) return nullptr;
    if (FPart) {
      FFormats.push_back(std::move(FPart));
      FElements.Clear();
    }
    ++FCurrentIndex;
  }
  if (FFormats.empty()) return nullptr;
  // Only the second section is marked as the negative one.
  for (size_t i = 0; i < FFormats.size(); ++i) FFormats[i]->SetIsNegativePart(i == 1);
  // A single section with a comparison still needs the choice: values it rejects get General.
  if (FFormats.size() == 1 && !FFormats[0]->Condition()) return std::move(FFormats[0]);
  return std::make_unique<TdxConditionalNumberFormat>(std::move(FFormats));
}

// Runs one state from FCurrentIndex until FPart is set, and leaves the index on the closing ";".
// It can nest: the number handler calls it for an exponent or denominator, the inner run sets
// FPart, and the outer loop sees that and returns too. It leaves FElements alone, since leading
// items may be in it.
bool TdxNumberFormatParser::RunSection(TState AState) {
  const int32_t length = static_cast<int32_t>(FFormatString.size());
  FPart.reset();
  if (AState == TState::DateTime) {
    FElapsed = false;
    FHasMilliseconds = false;
  } else if (AState == TState::Number) {
    ResetNumberCounters();
  } else if (AState == TState::General) {
    FHasGeneral = false;
  }
  while (FCurrentIndex < length) {
    FCurrentSymbol = At(FCurrentIndex);
    FDesignator = DesignatorAt(FCurrentIndex);
    bool ok = false;
    switch (AState) {
      case TState::DateTime:
        ok = HandleDateTime();
        break;
      case TState::Number:
        ok = HandleNumber();
        break;
      case TState::Exponent:
        ok = HandleExponent();
        break;
      case TState::Divisor:
        ok = HandleDivisor();
        break;
      case TState::Text:
        ok = HandleText();
        break;
      case TState::General:
        ok = HandleGeneral();
        break;
      case TState::Start:
        return Fail();
    }
    if (!ok || FErrorState) {
      FPart.reset();
      FErrorState = true;
      return false;
    }
    if (FPart) return true;  // the handler of ";" finished the section
    // The exponent and denominator handlers run their own state to the end of the section.
    ++FCurrentIndex;
  }
  return Fail();
}

// Picks the section's state from the first telling character. RunSection is called without moving
// on, so the state's handler reads that character again. The order of the tests matters, because
// some characters fit several.
bool TdxNumberFormatParser::HandleStart() {
  const Char c = FCurrentSymbol;
  const Char lower = AsciiLower(c);
  // Must precede the date test, since "g" also carries the era designator and "General" would
  // otherwise start a date section.
  if (lower == u'g' && MatchesText(FCurrentIndex, FLocalizer->GeneralDesignator()))
    return RunSection(TState::General);
  // Lookups fold "E" to "e", which means a year, so the capital has to be refused before the date
  // test.
  if (c == u'E') return Fail();
  if (FDesignator & (D::Day | D::Hour | D::Minute | D::Month | D::Second | D::Year | D::ThaiYear | D::AmPm |
                     D::DayOfWeek | D::JapaneseEra | D::InvariantYear))
    return RunSection(TState::DateTime);
  if (FDesignator & (D::DigitZero | D::DigitEmpty | D::DigitSpace | D::DecimalSeparator | D::Percent))
    return RunSection(TState::Number);
  if (c == u'@') return RunSection(TState::Text);
  if (c == u';') {
    // An empty section: nothing but what stood before the ";".
    ResetNumberCounters();
    // Reached for an empty section and for one made of text only, such as a quoted word: there are
    // no placeholders, so the counts are 0.
    FPart = std::make_unique<TdxSimpleNumericNumberFormat>(std::move(FElements), false, -1, 0, 0, 0, 0);
    return true;
  }
  if (HandleCommon()) return !FErrorState;
  if (c == u'[') {
    int32_t end = 0;
    if (!FindBracketEnd(end)) {
      AddLiteral(u'[');
      return true;
    }
    const String content = FFormatString.substr(static_cast<size_t>(FCurrentIndex) + 1,
                                                static_cast<size_t>(end - FCurrentIndex - 1));
    TColor color = 0;
    if (TryNamedColor(content, color)) {
      // The colour is appended, not put in front. No index has to move, because a number section
      // resets its indexes when it starts.
      FElements.Add(std::make_unique<TdxNumberFormatElementColor>(color));
    } else if (!content.empty() && content[0] == u'$') {
      FElements.Add(MakeLocale(content));
    } else if (IsElapsedItem(content)) {
      // "[h]:mm": the elapsed item starts a date-time section, and a section that fails after
      // it ("[h]:mm AM/PM") spoils the code rather than turning the item into text.
      return RunSection(TState::DateTime);
    } else {
      // An empty "[]" ends up here as a condition with empty text, as only a missing "]" is
      // treated as a literal above. That is why content is tested before content[0].
      FElements.Add(std::make_unique<TdxNumberFormatElementExprCondition>(content));
    }
    FCurrentIndex = end;
    return true;
  }
  if (FDesignator & (D::DateSeparator | D::FractionOrDateSeparator)) return Fail();
  AddLiteral(c);  // ",", ":" and characters without designator
  return true;
}

// Letters are matched without regard to case, then symbols exactly. Digit placeholders, "%" and
// "@" fail the section, apart from zeros directly after ".", which AddMilliseconds consumes before
// they get here.
bool TdxNumberFormatParser::HandleDateTime() {
  const Char c = FCurrentSymbol;
  switch (AsciiLower(c)) {
    case u'd':
    case u'm':
    case u'y':
    case u'e':
    case u'b':
    case u'g':
      return AddDatePart();
    case u'h':
      return AddHours();
    case u's':
      return AddSeconds();
    case u'a':
      return AddAmPmOrDayOfWeek();
    default:
      break;
  }
  switch (c) {
    case u'.':
      return AddMilliseconds();
    case u'/':
      FElements.Add(std::make_unique<TdxNumberFormatElementDateSeparator>());
      return true;
    case u':':
      FElements.Add(std::make_unique<TdxNumberFormatElementTimeSeparator>());
      return true;
    case u',':
      AddLiteral(c);
      return true;
    case u'[':
      return HandleDateTimeBracket();
    case u';':
      FinishDateTimeSection();
      return true;
    case u'0':
    case u'#':
    case u'?':
    case u'%':
    case u'@':
      return Fail();
    default:
      break;
  }
  if (HandleCommon()) return !FErrorState;
  AddLiteral(c);
  return true;
}

bool TdxNumberFormatParser::AddDatePart() {
  const Char c = FCurrentSymbol;
  // The whole run forms one element, and its length selects the style. Long runs are capped:
  // "ddddd" acts like "dddd", "yyy" gives a four-digit year.
  const int32_t run = RunLength(FCurrentIndex);
  switch (AsciiLower(c)) {
    case u'd':
      FElements.Add(std::make_unique<TdxNumberFormatElementDay>(std::min(run, 4)));
      break;
    case u'm':
      if (run >= 3) {
        // Three, four and five letters are kept as separate styles; six or more act like four.
        FElements.Add(std::make_unique<TdxNumberFormatElementMonth>(run >= 6 ? 4 : run));
      } else {
        // One or two: minutes right after a time part ("h:mm"), else the month.
        const auto* previous = PrecedingDateElement(true);
        if (previous && previous->IsTime())
          FElements.Add(std::make_unique<TdxNumberFormatElementMinutes>(run, false));
        else
          FElements.Add(std::make_unique<TdxNumberFormatElementMonth>(run));
      }
      break;
    case u'y':
      FElements.Add(std::make_unique<TdxNumberFormatElementYear>(run <= 2 ? 2 : 4));
      break;
    case u'e':
      if (c == u'E') return Fail();
      FElements.Add(std::make_unique<TdxNumberFormatElementInvariantYear>());
      break;
    case u'b': {
      const Char next = At(FCurrentIndex + run);
      if (next == u'1' || next == u'2') return Fail();  // calendar switches we do not show
      FElements.Add(std::make_unique<TdxNumberFormatElementThaiYear>(run <= 2 ? 2 : 4));
      break;
    }
    default:  // g
      // The General keyword cannot stand inside a date section; without this test its "G" would be
      // read as an era.
      if (MatchesText(FCurrentIndex, FLocalizer->GeneralDesignator())) return Fail();
      FElements.Add(std::make_unique<TdxNumberFormatElementJapaneseEra>(std::min(run, 3)));
      break;
  }
  // Moves to the last letter of the run, as RunSection makes the final step.
  FCurrentIndex += run - 1;
  return true;
}

// Covers the mark before the hours, as in "AM/PM h:mm". The mark after the hours is the job of
// MakePrecedingHoursTwelveHour, because the hours element already exists by then.
bool TdxNumberFormatParser::AddHours() {
  const int32_t run = RunLength(FCurrentIndex);
  // Twelve-hour when an AM/PM part comes before with no hours or date part between.
  bool twelveHour = false;
  for (int32_t i = FElements.Count() - 1; i >= 0; --i) {
    const auto* element = dynamic_cast<const TdxNumberFormatElementDateBase*>(FElements.Items(i));
    if (!element) continue;
    if (dynamic_cast<const TdxNumberFormatElementAmPm*>(element)) {
      twelveHour = true;
      break;
    }
    // Earlier hours would own that mark, and a date part separates two times, so either one ends
    // the search.
    if (dynamic_cast<const TdxNumberFormatElementHours*>(element) || !element->IsTime()) break;
  }
  FElements.Add(std::make_unique<TdxNumberFormatElementHours>(run == 1 ? 1 : 2, twelveHour, false));
  FCurrentIndex += run - 1;
  return true;
}

bool TdxNumberFormatParser::AddSeconds() {
  const int32_t run = RunLength(FCurrentIndex);
  // "mm:ss": the month before seconds was meant as minutes, whatever its length ("hh:mmm:ss"
  // shows three-digit minutes, not a month name between hours and seconds).
  for (int32_t i = FElements.Count() - 1; i >= 0; --i) {
    const auto* element = dynamic_cast<const TdxNumberFormatElementDateBase*>(FElements.Items(i));
    if (!element || dynamic_cast<const TdxNumberFormatElementAmPm*>(element)) continue;
    // A lone "mm" was taken as a month because no time part preceded it. The loop has to end after
    // the swap, as element still points at the replaced item.
    if (dynamic_cast<const TdxNumberFormatElementMonth*>(element))
      FElements.Replace(i, std::make_unique<TdxNumberFormatElementMinutes>(element->Count(), false));
    break;
  }
  FElements.Add(std::make_unique<TdxNumberFormatElementSeconds>(run == 1 ? 1 : 2, false));
  FCurrentIndex += run - 1;
  return true;
}

// Tries the two AM/PM spellings first, then a weekday from three letters on: "aaa" has count 3,
// longer runs 4. They fail after an elapsed item, since a running total such as "[h]" has no half
// of the day.
bool TdxNumberFormatParser::AddAmPmOrDayOfWeek() {
  const Char c = FCurrentSymbol;
  if (MatchesText(FCurrentIndex, u"am/pm")) {
    if (FElapsed) return Fail();
    FElements.Add(std::make_unique<TdxNumberFormatElementAmPm>());
    FCurrentIndex += 4;
    MakePrecedingHoursTwelveHour();
    return true;
  }
  if (MatchesText(FCurrentIndex, u"a/p")) {
    if (FElapsed) return Fail();
    // The short mark keeps the case of each letter as typed, so "a/P" passes true and false.
    FElements.Add(TdxNumberFormatElementAmPm::CreateEx(c == u'a', At(FCurrentIndex + 2) == u'p'));
    FCurrentIndex += 2;
    MakePrecedingHoursTwelveHour();
    return true;
  }
  const int32_t run = RunLength(FCurrentIndex);
  if (run >= 3) {
    FElements.Add(std::make_unique<TdxNumberFormatElementDayOfWeek>(run == 3 ? 3 : 4));
    FCurrentIndex += run - 1;
    return true;
  }
  // Only this one letter becomes text. The second "a" of "aa" comes through here again on the next
  // step.
  AddLiteral(c);
  return true;
}

// Reads the zeros after "." as fractions of a second: "ss.00" gives an element with count 2. More
// than three zeros fail the section.
bool TdxNumberFormatParser::AddMilliseconds() {
  int32_t zeros = 0;
  while (At(FCurrentIndex + 1 + zeros) == u'0') ++zeros;
  if (zeros == 0) {
    AddLiteral(FCurrentSymbol);  // a "." without zeros after it is a literal
    return true;
  }
  if (zeros > 3) return Fail();
  FElements.Add(std::make_unique<TdxNumberFormatElementMilliseconds>(zeros));
  FHasMilliseconds = true;
  FCurrentIndex += zeros;
  return true;
}

// Like HandleBracket, but it also knows elapsed items and allows a single locale item per section.
bool TdxNumberFormatParser::HandleDateTimeBracket() {
  int32_t end = 0;
  if (!FindBracketEnd(end) || end == FCurrentIndex + 1) {
    AddLiteral(u'[');
    return true;
  }
  const String content = FFormatString.substr(static_cast<size_t>(FCurrentIndex) + 1,
                                              static_cast<size_t>(end - FCurrentIndex - 1));
  TColor color = 0;
  if (TryNamedColor(content, color)) {
    InsertFirst(std::make_unique<TdxNumberFormatElementColor>(color));
  } else if (content[0] == u'$') {
    // One locale item per section.
    for (int32_t i = 0; i < FElements.Count(); ++i)
      if (dynamic_cast<const TdxNumberFormatElementDisplayLocale*>(FElements.Items(i))) return Fail();
    FElements.Add(MakeLocale(content));
  } else if (IsElapsedItem(content)) {
    // One elapsed item per section ("[h]:mm"): hours, minutes or seconds counted from zero.
    if (FElapsed) return Fail();
    FElapsed = true;
    // The number of letters is kept without a cap, unlike for plain hours: "[hhh]" has count 3.
    const int32_t count = static_cast<int32_t>(content.size());
    const Char letter = AsciiLower(content[0]);
    if (letter == u'h')
      FElements.Add(
          std::make_unique<TdxNumberFormatElementHours>(count, /*AIs12HourTime=*/false, /*AElapsed=*/true));
    else if (letter == u'm')
      FElements.Add(std::make_unique<TdxNumberFormatElementMinutes>(count, true));
    else
      FElements.Add(std::make_unique<TdxNumberFormatElementSeconds>(count, true));
  } else {
    FElements.Add(std::make_unique<TdxNumberFormatElementExprCondition>(content));
  }
  FCurrentIndex = end;
  return true;
}

void TdxNumberFormatParser::FinishDateTimeSection() {
  // The first locale item in the section is the one used.
  const TdxNumberFormatElementDisplayLocale* locale = nullptr;
  for (int32_t i = 0; i < FElements.Count() && !locale; ++i)
    locale = dynamic_cast<const TdxNumberFormatElementDisplayLocale*>(FElements.Items(i));
  // Languages with cases write a month after the day's number in another case than alone ("8
  // марта 2027", "март 2027"), wherever the day stands in the section; a weekday is no day number.
  bool dayNumber = false;
  // Looks through the whole section before any month is marked, because the day may follow the
  // month, as in "mmmm d". Three or four letters are a weekday and do not count.
  for (int32_t i = 0; i < FElements.Count() && !dayNumber; ++i)
    if (const auto* day = dynamic_cast<const TdxNumberFormatElementDay*>(FElements.Items(i)))
      dayNumber = day->Count() <= 2;
  if (dayNumber)
    for (int32_t i = 0; i < FElements.Count(); ++i)
      if (auto* month = dynamic_cast<TdxNumberFormatElementMonth*>(FElements.Items(i)))
        month->SetWithDayNumber(true);
  // The id is read while the element is still in FElements. The two system formats are built
  // without the section's elements, so the pattern typed after such a locale has no effect.
  const int32_t localeId = locale ? locale->LocaleId() : -1;
  if (localeId == dxNumberFormatSystemLongDateLocaleId)
    FPart = std::make_unique<TdxDateTimeSystemLongDateNumberFormat>();
  else if (localeId == dxNumberFormatSystemLongTimeLocaleId)
    FPart = std::make_unique<TdxDateTimeSystemLongTimeNumberFormat>();
  else
    FPart = std::make_unique<TdxDateTimeNumberFormat>(std::move(FElements), FHasMilliseconds, locale);
}

// Collects placeholders and counts until ";", "/" or "E". For "0.00" the result is separator index
// 1, one integer digit and two decimals.
bool TdxNumberFormatParser::HandleNumber() {
  const Char c = FCurrentSymbol;
  switch (c) {
    case u'0':
    case u'#':
    case u'?':
      AddPlaceholder(c);
      return true;
    case u'.':
      // Keeps the position of the first separator; further ones are added as elements but do not
      // move it.
      if (FDecimalSeparatorIndex < 0) FDecimalSeparatorIndex = FElements.Count();
      FElements.Add(std::make_unique<TdxNumberFormatElementDecimalSeparator>());
      if (!FIsDecimal) {
        // Digits before the separator can no longer be a numerator, so they become integer digits.
        FIntegerCount += FDividendCount;
        FDividendCount = 0;
      }
      FIsDecimal = true;
      return true;
    case u',':
      // After a placeholder the comma is only counted, and its meaning is settled by what follows.
      // Anywhere else it is text.
      if (FElements.Last() && FElements.Last()->IsDigit())
        ++FCommaCount;
      else
        AddLiteral(c);
      return true;
    case u'%':
      FElements.Add(std::make_unique<TdxNumberFormatElementPercent>());
      ++FPercentCount;
      return true;
    case u'/': {
      // A fraction needs numerator placeholders and allows no decimals, so "0.0/0" fails.
      if (FIsDecimal || FDividendCount == 0) return Fail();
      // With an integer part in front, grouping applies to that part. Without one it would fall on
      // the numerator, so "#,#/#" fails.
      if (FIntegerCount > 0)
        ApplyGroupingFixup();
      else if (FGrouping)
        return Fail();
      // The slash adds no element. HandleDivisor records its place as the index where the
      // denominator starts.
      ++FCurrentIndex;
      return RunSection(TState::Divisor);
    }
    case u'E': {
      // The digits are added before the grouping step, and that step runs before FExpIndex is
      // taken, because it may insert elements in front.
      FIntegerCount += FDividendCount;
      FDividendCount = 0;
      ApplyGroupingFixup();
      const Char next = At(FCurrentIndex + 1);
      if (next == u'+' || next == u'-') {
        FExplicitSign = next == u'+';
        // For "0.00E+00" four elements precede the exponent, so FExpIndex is 4. The exponent state
        // then adds two more and FExpCount becomes 2.
        FExpIndex = FElements.Count();
        FExpCount = 0;
        FCurrentIndex += 2;
        return RunSection(TState::Exponent);
      }
      // Skipping the appended ";" would leave the section without an end.
      if (IsLastCharacter(FCurrentIndex + 1)) return Fail();
      ++FCurrentIndex;  // "E" and the character after it add nothing
      return true;
    }
    case u'e':
    case u'G':
    case u'g':
      return Fail();
    case u'[':
      HandleBracket();
      return true;
    case u';':
      // The last run of digits was no numerator after all, and ApplyGroupingFixup needs the full
      // integer count.
      FIntegerCount += FDividendCount;
      FDividendCount = 0;
      ApplyGroupingFixup();
      FPart = std::make_unique<TdxSimpleNumericNumberFormat>(std::move(FElements), FGrouping,
                                                             FDecimalSeparatorIndex, FCommaCount,
                                                             FDecimalCount, FIntegerCount, FPercentCount);
      return true;
    default:
      break;
  }
  if (HandleCommon()) return !FErrorState;
  // Characters with a designator that were not handled above, such as "d" or "@", have no place in
  // a number. The test has to follow HandleCommon, because quotes and escapes have designators
  // too.
  if (FDesignator != 0) return Fail();
  AddLiteral(c);
  return true;
}

// Counts the exponent's placeholders separately, leaving the counts of the mantissa as the number
// state set them. Commas and "%" are plain text here and neither group nor scale.
bool TdxNumberFormatParser::HandleExponent() {
  const Char c = FCurrentSymbol;
  switch (c) {
    case u'0':
      FElements.Add(std::make_unique<TdxNumberFormatElementDigitZero>());
      ++FExpCount;
      return true;
    case u'#':
      FElements.Add(std::make_unique<TdxNumberFormatElementDigitEmpty>());
      ++FExpCount;
      return true;
    case u'?':
      FElements.Add(std::make_unique<TdxNumberFormatElementDigitSpace>());
      ++FExpCount;
      return true;
    case u'.':
      // Adds the element without touching FDecimalSeparatorIndex, which belongs to the mantissa.
      FElements.Add(std::make_unique<TdxNumberFormatElementDecimalSeparator>());
      return true;
    case u',':
    case u'%':
      AddLiteral(c);
      return true;
    case u'[':
      HandleBracket();
      return true;
    case u';':
      FPart = std::make_unique<TdxNumericNumberFormatExponent>(std::move(FElements), FGrouping, FExplicitSign,
                                                               FExpCount, FExpIndex, FDecimalSeparatorIndex,
                                                               FDecimalCount, FIntegerCount);
      return true;
    default:
      break;
  }
  if (HandleCommon()) return !FErrorState;
  if (FDesignator != 0) return Fail();
  AddLiteral(c);
  return true;
}

bool TdxNumberFormatParser::HandleDivisor() {
  // ResetNumberCounters set this index to -1, so the first call for a section can be told apart
  // and clears the denominator's own fields.
  if (FFractionSeparatorIndex < 0) {
    // First character of the denominator.
    FFractionSeparatorIndex = FElements.Count();
    FDivisor = 0;
    FDivisorDigits = 0;
    FDivisorCount = 0;
    FDivisorEndIndex = -1;
  }
  const Char c = FCurrentSymbol;
  if (FDesignator == 0) {
    if (c >= u'1' && c <= u'9') {
      // Five digits at most keep the denominator to 99999. The digits go into FDivisor and add no
      // element: "16" is read as 1, then 1 * 10 + 6.
      if (++FDivisorDigits > 5) return Fail();
      FDivisor = FDivisor * 10 + (c - u'0');
      FDivisorEndIndex = FElements.Count();
      return true;
    }
    AddLiteral(c);
    return true;
  }
  switch (c) {
    case u'0':
      // A zero after a digit belongs to the number, so "100" is read as 1, 10, 100. A leading zero
      // is a placeholder.
      if (FDivisorDigits > 0) {
        if (++FDivisorDigits > 5) return Fail();
        FDivisor *= 10;
      } else {
        FElements.Add(std::make_unique<TdxNumberFormatElementDigitZero>());
        ++FDivisorCount;
      }
      // Marks the element after the denominator, so text behind it stays outside: in "?/? x" the
      // denominator covers index 1 and the end is 2.
      FDivisorEndIndex = FElements.Count();
      return true;
    case u'#':
    case u'?':
      if (c == u'#')
        FElements.Add(std::make_unique<TdxNumberFormatElementDigitEmpty>());
      else
        FElements.Add(std::make_unique<TdxNumberFormatElementDigitSpace>());
      ++FDivisorCount;
      FDivisorEndIndex = FElements.Count();
      return true;
    case u'%':
      FElements.Add(std::make_unique<TdxNumberFormatElementPercent>());
      ++FPercentCount;
      return true;
    case u',':
      AddLiteral(c);
      return true;
    case u'[':
      HandleBracket();
      return true;
    case u';': {
      const int32_t end = FDivisorEndIndex >= 0 ? FDivisorEndIndex : FElements.Count();
      // A fixed number takes precedence over placeholders when both occur. With neither, as in
      // "?/", the section fails.
      if (FDivisorDigits > 0)
        FPart = std::make_unique<TdxExplicitNumericFractionNumberFormat>(
            std::move(FElements), FIntegerCount, FPreFractionIndex, FDividendCount, FFractionSeparatorIndex,
            end, FDivisor, FPercentCount);
      else if (FDivisorCount > 0)
        FPart = std::make_unique<TdxNumericFractionNumberFormat>(
            std::move(FElements), FIntegerCount, FPreFractionIndex, FDividendCount, FFractionSeparatorIndex,
            end, FDivisorCount, FPercentCount);
      else
        return Fail();
      return true;
    }
    default:
      break;
  }
  if (HandleCommon()) return !FErrorState;
  return Fail();
}

// Tried only for a section opened by "@" or for the fourth one. Failing on digits, placeholders
// and letters with a designator is what lets ParseCode try the General state instead.
bool TdxNumberFormatParser::HandleText() {
  const Char c = FCurrentSymbol;
  if (FDesignator == 0) {
    if (c >= u'1' && c <= u'9') return Fail();
    AddLiteral(c);
    return true;
  }
  switch (c) {
    case u'@':
      FElements.Add(std::make_unique<TdxNumberFormatElementTextContent>());
      return true;
    case u',':
    case u':':
      AddLiteral(c);
      return true;
    case u'[':
      HandleBracket();
      return true;
    case u';':
      if (!IsLastCharacter(FCurrentIndex)) return Fail();  // the text section is always the last
      FPart = std::make_unique<TdxTextNumberFormat>(std::move(FElements));
      return true;
    default:
      break;
  }
  if (HandleCommon()) return !FErrorState;
  return Fail();
}

// Accepts the keyword once, with literals, colours and escapes around it. Other characters with a
// designator fail, so "General 5" is accepted and "General 0" is not.
bool TdxNumberFormatParser::HandleGeneral() {
  const Char c = FCurrentSymbol;
  if (AsciiLower(c) == u'g') {
    // One keyword per section; each section of a code may have its own ("General;-General").
    if (FHasGeneral || !MatchesText(FCurrentIndex, FLocalizer->GeneralDesignator())) return Fail();
    FHasGeneral = true;
    FElements.Add(std::make_unique<TdxNumberFormatElementGeneral>());
    FCurrentIndex += static_cast<int32_t>(FLocalizer->GeneralDesignator().size()) - 1;
    return true;
  }
  switch (c) {
    case u';':
      // ParseCode also tries this state on a fourth section that was no text section, so the
      // keyword may be missing. "0;0;0;5" fails here.
      if (!FHasGeneral) return Fail();
      FPart = std::make_unique<TdxGeneralNumberFormat>(std::move(FElements));
      return true;
    case u'[':
      HandleBracket();
      return true;
    case u',':
    case u'.':
    case u'/':
    case u':':
      AddLiteral(c);
      return true;
    default:
      break;
  }
  if (HandleCommon()) return !FErrorState;
  if (FDesignator != 0) return Fail();
  AddLiteral(c);
  return true;
}
