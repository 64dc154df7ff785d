#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/text/Regex.h"

// Selectors of style sheets: the text in front of a rule block ("h1", "p.note > span") as chains
// of simple selectors joined by combinators, each with the specificity that orders the rules.

// The relation of a chain element to the element before it.
enum class TdxCombinator : uint8_t { None = 0, WhiteSpace = 1, RightAngle = 2, PlusSign = 3 };

enum class TdxSelectorParserState : uint8_t {
  StartState = 0,
  ReadSelectorName = 1,
  ReadClassName = 2,
  ReadId = 3,
  SkipWord = 4,
  AutoSpace = 5,
  ReadChildElement = 6,  // never entered
  ReadAttribute = 7,
  ReadPseudoClass = 8,
};

// One attribute condition ("[type=text]"): the name upper-cased, the operator ("=", "^=", "$=",
// "~=", "*=", "|=" or empty) and the value without its quotes.
struct TdxSelectorAttribute {
  String AttributeName;
  String AttributeValue;
  String AttributeConnector;
};

class TdxSimpleSelector {
 public:
  // The element name upper-cased; "*" for the universal selector, empty when none is given.
  String Name;
  std::vector<String> Classes;
  std::vector<String> PseudoClasses;
  String Id;  // upper-cased
  std::vector<std::unique_ptr<TdxSelectorAttribute>> SelectorAttributes;
};

class TdxSelectorElement {
 public:
  TdxSelectorElement() : SimpleSelector(std::make_unique<TdxSimpleSelector>()) {}

  std::unique_ptr<TdxSimpleSelector> SimpleSelector;  // owned, never none
  TdxCombinator Combinator = TdxCombinator::None;     // None for the first element of a chain
};

using TdxSelectorElementList = std::vector<std::unique_ptr<TdxSelectorElement>>;

class TdxSelector {
 public:
  TdxSelectorElementList Elements;

  // ids x 65536 + (attribute conditions, pseudo-classes and classes) x 256 + named elements,
  // each count capped at 255; computed on the first read and kept until invalidated.
  int32_t Specificity();
  void InvalidateSpecificity() { FSpecificity = -1; }

 private:
  int32_t CalculateSpecificity() const;

  int32_t FSpecificity = -1;  // -1: not computed yet
};

// The selectors that Parse returns; they belong to the caller.
using TdxSelectorList = std::vector<std::unique_ptr<TdxSelector>>;

// A character state machine over a practical subset of selector syntax. It never fails: what it
// does not understand it skips.
class TdxSelectorParser {
 public:
  explicit TdxSelectorParser(const String& ARawText);

  // The selectors of the text; they move to the caller. The text is read by the first call only;
  // later calls return an empty list.
  TdxSelectorList Parse();

  // An attribute condition from the text between "[" and "]", matched with ARegex. A match that
  // hits the expression's limits, like a group that does not read, leaves its part empty.
  static std::unique_ptr<TdxSelectorAttribute> CreateSelectorAttribute(StringView AText,
                                                                       const platform::text::Regex& ARegex);

 private:
  void ProcessChar(Char AChar);
  void StartState(Char AChar);
  void ReadSelectorName(Char AChar);
  void ReadClassName(Char AChar);
  void ReadId(Char AChar);
  void ReadPseudoClass(Char AChar);
  void ReadAttribute(Char AChar);
  void AutoSpace(Char AChar);
  void SkipWord(Char AChar);

  bool TrySwitchState(Char AChar);
  bool TryCombinator(Char AChar);
  void StartCombinator(TdxCombinator ACombinator);
  void FinishElement();
  void FinishSelector();
  void AddClassName(bool AKeepEmpty);
  void AddPseudoClassName(bool AKeepEmpty);
  void AddId();
  void StartSelector();

  String FRawText;
  TdxSelectorList FSelectors;
  String FClassName;
  String FPseudoClassName;
  String FAttribute;
  String FId;
  std::unique_ptr<TdxSelector> FSelector;        // the selector being built
  std::unique_ptr<TdxSelectorElement> FElement;  // the element being built
  String FName;
  TdxSelectorParserState FState = TdxSelectorParserState::StartState;
  bool FParsed = false;
};

// The expression that splits an attribute condition into the groups attrName, attrEq and
// attrValue; built once on first use and only read afterwards. The HTML reader reuses it.
const platform::text::Regex& SelectorAttributeRegex();

// The text of the named group of AMatch in AText; empty when the group is absent or does not read.
String GetRegexGroupValue(const platform::text::Regex& ARegex, const platform::text::RegexMatch& AMatch,
                          StringView AText, StringView AGroupName);
