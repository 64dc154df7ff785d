/*
 * Turns the text of a style rule's selector into a list of selectors and computes the weight of
 * each one. Parse feeds the trimmed text character by character to a state machine. The states
 * collect names, classes, ids, pseudo classes and attribute conditions in buffers, which are moved
 * into the current element; a combinator closes the element and a comma closes the selector.
 * Attribute conditions are taken apart by one shared regular expression. A parser object serves
 * for a single Parse call.
 */
#include "richedit/formats/CssSelectorParser.h"

#include <algorithm>
#include <optional>

#include "platform/text/CharClass.h"

namespace {

// Changes ASCII letters only. Element names, ids and attribute names go through here, while
// classes, pseudo classes and attribute values keep their case.
String CssSelectorUpperCase(StringView AText) {
  String result(AText);
  for (Char& c : result) c = platform::AsciiUpperCase(c);
  return result;
}

// Blanks, a name, then optionally an operator and a value in optional quotes or apostrophes.
String CssSelectorAttributePattern() {
  const String blanks = u"\\s*";
  const String name = u"(?<attrName>\\w*)";
  // The operator group is what tells "[type=text]" from a bare "[type]"; it takes part in the
  // match only when an operator follows the name.
  const String connector = u"(?<attrEq>=|\\^=|\\$=|~=|\\*=|\\|=)";
  const String value = u"\"?'?(?<attrValue>[^\"']*)\"?'?";
  // The whole operator part is optional. For type="text" the groups hold type, = and text, with
  // the quotes left outside the value group.
  return blanks + name + blanks + u"(" + connector + blanks + value + blanks + u")?";
}

}  // namespace

const platform::text::Regex& SelectorAttributeRegex() {
  using platform::text::RegexOption;
  // Built on the first call and kept for the rest of the run. ExplicitCapture makes the plain
  // parentheses of the pattern group without capturing, so just the named groups hold text.
  static const platform::text::Regex regex(CssSelectorAttributePattern(),
                                           platform::text::RegexOptions{RegexOption::ExplicitCapture});
  return regex;
}

// An unknown group, a group that took no part in the match and an exception all give an empty
// string, so callers cannot tell these cases apart by the result.
String GetRegexGroupValue(const platform::text::Regex& ARegex, const platform::text::RegexMatch& AMatch,
                          StringView AText, StringView AGroupName) {
  try {
    const int32_t number = ARegex.GroupNumber(AGroupName);
    if (number < 0 || !AMatch.Group(number).Success()) return String();
    return AMatch.Value(AText, number);
  } catch (const std::exception&) {
    return String();
  }
}

// ---------------------------------------------------------------------------------------------

int32_t TdxSelector::Specificity() {
  // A negative value means "not computed yet". Elements added after the first call no longer
  // change the result.
  if (FSpecificity < 0) FSpecificity = CalculateSpecificity();
  return FSpecificity;
}

// Counts over all elements of the selector, not just the last one. "ul li.on" has two names and
// one class, which gives 1 * 256 + 2 = 258.
int32_t TdxSelector::CalculateSpecificity() const {
  int64_t ids = 0;
  int64_t conditions = 0;
  int64_t names = 0;
  for (const auto& element : Elements) {
    const TdxSimpleSelector& simple = *element->SimpleSelector;
    if (!simple.Id.empty()) ++ids;
    conditions += static_cast<int64_t>(simple.SelectorAttributes.size() + simple.PseudoClasses.size() +
                                       simple.Classes.size());
    if (!simple.Name.empty()) ++names;
  }
  // Each count stops at 255 so that it cannot spill into the next higher one: 300 classes still
  // weigh less than one id, 255 * 256 = 65280 against 65536.
  const auto cap = [](int64_t AValue) { return static_cast<int32_t>(std::min<int64_t>(AValue, 255)); };
  return cap(ids) * 65536 + cap(conditions) * 256 + cap(names);
}

// ---------------------------------------------------------------------------------------------

TdxSelectorParser::TdxSelectorParser(const String& ARawText)
    : FRawText(ARawText),
      FSelector(std::make_unique<TdxSelector>()),
      FElement(std::make_unique<TdxSelectorElement>()) {}

TdxSelectorList TdxSelectorParser::Parse() {
  // The result is moved out of the parser, so a second call returns an empty list.
  if (FParsed) return {};
  FParsed = true;
  const String text = platform::Trim(FRawText);
  if (text.empty()) {
    // Blank text still gives one selector, holding a single element without name or conditions.
    FinishElement();
    FSelectors.push_back(std::move(FSelector));
    StartSelector();
    return std::move(FSelectors);
  }
  for (Char c : text) ProcessChar(c);
  // The end of the text closes the last selector as a comma would. After a trailing comma the
  // state is already StartState, so "a," gives one selector and not two.
  if (FState != TdxSelectorParserState::StartState) FinishSelector();
  return std::move(FSelectors);
}

void TdxSelectorParser::ProcessChar(Char AChar) {
  switch (FState) {
    case TdxSelectorParserState::StartState:
      StartState(AChar);
      break;
    case TdxSelectorParserState::ReadSelectorName:
      ReadSelectorName(AChar);
      break;
    case TdxSelectorParserState::ReadClassName:
      ReadClassName(AChar);
      break;
    case TdxSelectorParserState::ReadId:
      ReadId(AChar);
      break;
    case TdxSelectorParserState::SkipWord:
      SkipWord(AChar);
      break;
    case TdxSelectorParserState::AutoSpace:
      AutoSpace(AChar);
      break;
    case TdxSelectorParserState::ReadChildElement:
      break;
    case TdxSelectorParserState::ReadAttribute:
      ReadAttribute(AChar);
      break;
    case TdxSelectorParserState::ReadPseudoClass:
      ReadPseudoClass(AChar);
      break;
  }
}

// Only switches the state; the marker character itself is not stored in any buffer.
bool TdxSelectorParser::TrySwitchState(Char AChar) {
  switch (AChar) {
    case u'#':
      FState = TdxSelectorParserState::ReadId;
      return true;
    case u'.':
      FState = TdxSelectorParserState::ReadClassName;
      return true;
    case u':':
      FState = TdxSelectorParserState::ReadPseudoClass;
      return true;
    case u'[':
      FState = TdxSelectorParserState::ReadAttribute;
      return true;
    default:
      return false;
  }
}

// The comma belongs here as well, although it ends the whole selector and not just the current
// element.
bool TdxSelectorParser::TryCombinator(Char AChar) {
  switch (AChar) {
    case u'+':
      StartCombinator(TdxCombinator::PlusSign);
      return true;
    case u'>':
      StartCombinator(TdxCombinator::RightAngle);
      return true;
    case u',':
      FinishSelector();
      FState = TdxSelectorParserState::StartState;
      return true;
    default:
      return false;
  }
}

void TdxSelectorParser::StartState(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar)) return;
  if (TrySwitchState(AChar)) return;
  // The first character is already part of the name and has to be stored before the state changes.
  if (platform::text::IsLetter(AChar) || AChar == u'*' || AChar == u'@') {
    FName.push_back(AChar);
    FState = TdxSelectorParserState::ReadSelectorName;
    return;
  }
  // A word that cannot start a selector is dropped up to the next blank or comma: in "3x p" just p
  // is read.
  FState = TdxSelectorParserState::SkipWord;
}

void TdxSelectorParser::ReadSelectorName(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar)) {
    FState = TdxSelectorParserState::AutoSpace;
    return;
  }
  if (TrySwitchState(AChar) || TryCombinator(AChar)) return;
  FName.push_back(AChar);
}

void TdxSelectorParser::ReadClassName(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar)) {
    AddClassName(true);
    FState = TdxSelectorParserState::AutoSpace;
  } else if (AChar == u',') {
    FinishSelector();
    FState = TdxSelectorParserState::StartState;
  } else if (AChar == u'.') {
    // A further dot ends one class and starts the next, so the state stays: "p.note.big" gives the
    // classes note and big.
    AddClassName(false);
  } else {
    FClassName.push_back(AChar);
  }
}

void TdxSelectorParser::ReadId(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar)) {
    AddId();
    FState = TdxSelectorParserState::AutoSpace;
  } else if (AChar == u',') {
    FinishSelector();
    FState = TdxSelectorParserState::StartState;
  } else {
    FId.push_back(AChar);
  }
}

void TdxSelectorParser::ReadPseudoClass(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar)) {
    AddPseudoClassName(true);
    FState = TdxSelectorParserState::AutoSpace;
  } else if (AChar == u':') {
    // The empty name between two colons is dropped, so "a::before" gives the single pseudo class
    // before.
    AddPseudoClassName(false);
  } else if (AChar == u',') {
    FinishSelector();
    FState = TdxSelectorParserState::StartState;
  } else {
    FPseudoClassName.push_back(AChar);
  }
}

void TdxSelectorParser::ReadAttribute(Char AChar) {
  if (AChar != u']') {
    FAttribute.push_back(AChar);
    return;
  }
  // Everything up to the closing bracket was collected unread, so blanks, commas and dots inside a
  // condition do not act as separators.
  FElement->SimpleSelector->SelectorAttributes.push_back(
      CreateSelectorAttribute(FAttribute, SelectorAttributeRegex()));
  FAttribute.clear();
  // The name buffer is kept until the element is finished, so reading can go on after the bracket,
  // as in "input[type=text].big".
  FState = TdxSelectorParserState::ReadSelectorName;
}

// A blank may be just padding around another combinator, so the decision waits for the next
// visible character. In "a > b" the ">" wins, and in "a b" the blank itself becomes the
// combinator.
void TdxSelectorParser::AutoSpace(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar) || TryCombinator(AChar)) return;
  StartCombinator(TdxCombinator::WhiteSpace);
  // StartCombinator has set StartState, but AChar already belongs to the new element, so the state
  // is corrected and the character handled at once.
  FState = TdxSelectorParserState::ReadSelectorName;
  ReadSelectorName(AChar);
}

void TdxSelectorParser::SkipWord(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar) || AChar == u',') FState = TdxSelectorParserState::StartState;
}

void TdxSelectorParser::StartCombinator(TdxCombinator ACombinator) {
  FinishElement();
  // FinishElement has put a new element in place, so the combinator is stored on the element to
  // its right: in "a > b" on B.
  FElement->Combinator = ACombinator;
  FState = TdxSelectorParserState::StartState;
}

// Only the name is still pending here on the way from a combinator, as the blank after a class, id
// or pseudo class has emptied those buffers.
void TdxSelectorParser::FinishElement() {
  FElement->SimpleSelector->Name = CssSelectorUpperCase(FName);
  FName.clear();
  FSelector->Elements.push_back(std::move(FElement));
  // Replaced at once because the following states write through FElement without testing it.
  FElement = std::make_unique<TdxSelectorElement>();
}

void TdxSelectorParser::FinishSelector() {
  // The buffers must be emptied into the element before FinishElement moves it into the selector;
  // later they would end up in the next one.
  AddClassName(false);
  AddPseudoClassName(false);
  AddId();
  FAttribute.clear();  // an unclosed "[" is dropped
  FinishElement();
  FSelectors.push_back(std::move(FSelector));
  StartSelector();
}

// With AKeepEmpty an empty name is recorded too: "p. b" gives P one empty class, while "p..x"
// gives it just x.
void TdxSelectorParser::AddClassName(bool AKeepEmpty) {
  if (AKeepEmpty || !FClassName.empty()) FElement->SimpleSelector->Classes.push_back(FClassName);
  FClassName.clear();
}

void TdxSelectorParser::AddPseudoClassName(bool AKeepEmpty) {
  if (AKeepEmpty || !FPseudoClassName.empty())
    FElement->SimpleSelector->PseudoClasses.push_back(FPseudoClassName);
  FPseudoClassName.clear();
}

void TdxSelectorParser::AddId() {
  // An element holds one id, so a later one would replace it; an empty buffer leaves the present
  // id alone.
  if (!FId.empty()) FElement->SimpleSelector->Id = CssSelectorUpperCase(FId);
  FId.clear();
}

void TdxSelectorParser::StartSelector() { FSelector = std::make_unique<TdxSelector>(); }

std::unique_ptr<TdxSelectorAttribute> TdxSelectorParser::CreateSelectorAttribute(
    StringView AText, const platform::text::Regex& ARegex) {
  auto attribute = std::make_unique<TdxSelectorAttribute>();
  std::optional<platform::text::RegexMatch> match;
  try {
    match = ARegex.Match(AText);
  } catch (const platform::text::RegexLimitException&) {
    return attribute;  // a hostile condition gives an empty one rather than stalling the reader
  }
  if (!match) return attribute;
  attribute->AttributeName = CssSelectorUpperCase(GetRegexGroupValue(ARegex, *match, AText, u"attrName"));
  const int32_t connectorGroup = ARegex.GroupNumber(u"attrEq");
  // For a bare "[title]" the name becomes TITLE, and the connector and value stay as they were
  // constructed.
  if (connectorGroup >= 0 && match->Group(connectorGroup).Success()) {
    attribute->AttributeConnector = GetRegexGroupValue(ARegex, *match, AText, u"attrEq");
    attribute->AttributeValue = GetRegexGroupValue(ARegex, *match, AText, u"attrValue");
  }
  return attribute;
}
