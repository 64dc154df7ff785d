/*
 * Parses CSS selector texts and inspects the tree that comes back: a list of selectors, each a
 * chain of elements that pair a combinator with a simple selector holding name, id, classes,
 * pseudo-classes and attribute conditions. Expected names, ids and attribute names are in upper
 * case, while classes and attribute values keep their case. Specificity is one packed number,
 * 65536 for an id, 256 for a class, pseudo-class or attribute and 1 for a name, and is cached in
 * the selector. The later tests feed in limits, very long input and random text, where the shape
 * of the result matters more than its exact content.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "richedit/formats/CssSelectorParser.h"

namespace {

// The parser is a temporary that is gone when this returns, so the list must not depend on it.
TdxSelectorList CssParseSelectors(const String& AText) { return TdxSelectorParser(AText).Parse(); }

// Lets results be compared with plain string literals and printed readably when a check fails.
std::string CssSelectorUtf8(const String& AText) { return platform::ToUtf8(AText); }

}  // namespace

TEST(TdxSelectorParser, NamesCombinatorsAndSpecificity) {
  struct Case {
    const char16_t* Text;
    std::vector<std::string> Names;
    // Entry i says how element i is joined to the one before it, so the first is None.
    std::vector<TdxCombinator> Combinators;
    int32_t Specificity;
  };
  // Worked example: p.a.b is two classes and a name, 2 * 256 + 1 = 513. The universal * counts 1
  // like a name. Empty text and a name starting with a digit still give one selector, whose single
  // element has an empty name and specificity 0.
  const Case cases[] = {
      {u"p", {"P"}, {TdxCombinator::None}, 1},
      {u"*", {"*"}, {TdxCombinator::None}, 1},
      {u"div p", {"DIV", "P"}, {TdxCombinator::None, TdxCombinator::WhiteSpace}, 2},
      {u"div>p", {"DIV", "P"}, {TdxCombinator::None, TdxCombinator::RightAngle}, 2},
      {u"div > p", {"DIV", "P"}, {TdxCombinator::None, TdxCombinator::RightAngle}, 2},
      {u"h1 + p", {"H1", "P"}, {TdxCombinator::None, TdxCombinator::PlusSign}, 2},
      {u"  ul   li\ta ",
       {"UL", "LI", "A"},
       {TdxCombinator::None, TdxCombinator::WhiteSpace, TdxCombinator::WhiteSpace},
       3},
      {u"1abc", {""}, {TdxCombinator::None}, 0},
      {u"", {""}, {TdxCombinator::None}, 0},
      {u"#main", {""}, {TdxCombinator::None}, 65536},
      {u"p.a.b", {"P"}, {TdxCombinator::None}, 513},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CssSelectorUtf8(c.Text));
    TdxSelectorList selectors = CssParseSelectors(c.Text);
    ASSERT_EQ(selectors.size(), 1u);
    const TdxSelector& selector = *selectors[0];
    // Has to stop the test on a mismatch, because the loop indexes both lists by the expected
    // count.
    ASSERT_EQ(selector.Elements.size(), c.Names.size());
    for (size_t i = 0; i < c.Names.size(); ++i) {
      EXPECT_EQ(CssSelectorUtf8(selector.Elements[i]->SimpleSelector->Name), c.Names[i]);
      EXPECT_EQ(selector.Elements[i]->Combinator, c.Combinators[i]);
    }
    EXPECT_EQ(selectors[0]->Specificity(), c.Specificity);
  }
}

TEST(TdxSelectorParser, CommasSeparateSelectorsAndATrailingOneAddsNothing) {
  TdxSelectorList two = CssParseSelectors(u"h1, h2");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(CssSelectorUtf8(two[0]->Elements[0]->SimpleSelector->Name), "H1");
  EXPECT_EQ(CssSelectorUtf8(two[1]->Elements[0]->SimpleSelector->Name), "H2");

  // The empty piece after the comma is dropped, although wholly empty text gives one selector.
  TdxSelectorList one = CssParseSelectors(u"p,");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(CssSelectorUtf8(one[0]->Elements[0]->SimpleSelector->Name), "P");

  // A class or id ends at a comma and does not leak into the next selector.
  TdxSelectorList classes = CssParseSelectors(u".a,#b,c");
  ASSERT_EQ(classes.size(), 3u);
  EXPECT_EQ(classes[0]->Elements[0]->SimpleSelector->Classes, std::vector<String>{u"a"});
  EXPECT_EQ(CssSelectorUtf8(classes[1]->Elements[0]->SimpleSelector->Id), "B");
  EXPECT_TRUE(classes[1]->Elements[0]->SimpleSelector->Classes.empty());
  EXPECT_TRUE(classes[2]->Elements[0]->SimpleSelector->Id.empty());
}

TEST(TdxSelectorParser, IdsClassesAndPseudoClasses) {
  TdxSelectorList main = CssParseSelectors(u"#main");
  EXPECT_EQ(CssSelectorUtf8(main[0]->Elements[0]->SimpleSelector->Id), "MAIN");

  TdxSelectorList classes = CssParseSelectors(u"p.a.b");
  // Within a run of classes a dot ends one and starts the next, and text order is kept.
  EXPECT_EQ(classes[0]->Elements[0]->SimpleSelector->Classes, (std::vector<String>{u"a", u"b"}));

  TdxSelectorList pseudo = CssParseSelectors(u"a:link:hover");
  EXPECT_EQ(pseudo[0]->Elements[0]->SimpleSelector->PseudoClasses, (std::vector<String>{u"link", u"hover"}));
  // Two pseudo-classes weigh as much as two classes: 512, plus 1 for the name.
  EXPECT_EQ(pseudo[0]->Specificity(), 2 * 256 + 1);

  // An id or class takes every character up to the next blank or comma.
  EXPECT_EQ(CssSelectorUtf8(CssParseSelectors(u"#a.b")[0]->Elements[0]->SimpleSelector->Id), "A.B");
  EXPECT_EQ(CssParseSelectors(u".x:hover")[0]->Elements[0]->SimpleSelector->Classes,
            std::vector<String>{u"x:hover"});
}

TEST(TdxSelectorParser, AttributeConditions) {
  struct Case {
    const char16_t* Text;
    const char* Name;
    const char* Connector;
    const char* Value;
  };
  // Quotes of either kind and blanks around the parts are stripped. A bare [title] has neither
  // connector nor value, which is how a presence test is told apart.
  const Case cases[] = {
      {u"input[type=text]", "TYPE", "=", "text"},
      {u"a[lang|='en']", "LANG", "|=", "en"},
      {u"a[href^=\"http\"]", "HREF", "^=", "http"},
      {u"a[ title ~= x]", "TITLE", "~=", "x"},
      {u"a[title]", "TITLE", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CssSelectorUtf8(c.Text));
    TdxSelectorList selectors = CssParseSelectors(c.Text);
    ASSERT_EQ(selectors.size(), 1u);
    const TdxSimpleSelector& simple = *selectors[0]->Elements[0]->SimpleSelector;
    ASSERT_EQ(simple.SelectorAttributes.size(), 1u);
    EXPECT_EQ(CssSelectorUtf8(simple.SelectorAttributes[0]->AttributeName), c.Name);
    EXPECT_EQ(CssSelectorUtf8(simple.SelectorAttributes[0]->AttributeConnector), c.Connector);
    EXPECT_EQ(CssSelectorUtf8(simple.SelectorAttributes[0]->AttributeValue), c.Value);
    // The connector makes no difference to the weight: 256 for the condition and 1 for the element
    // name, 257 in all.
    EXPECT_EQ(selectors[0]->Specificity(), 256 + 1);
  }
}

TEST(TdxSelectorParser, SpecificityIsComputedAgainAfterInvalidation) {
  TdxSelectorList selectors = CssParseSelectors(u"p.a");
  TdxSelector& selector = *selectors[0];
  EXPECT_EQ(selector.Specificity(), 257);
  // This writes straight into the node, and the selector does not notice. Code that edits a parsed
  // selector must call InvalidateSpecificity afterwards or keep getting the old number.
  selector.Elements[0]->SimpleSelector->Id = u"X";
  EXPECT_EQ(selector.Specificity(), 257);  // cached
  selector.InvalidateSpecificity();
  EXPECT_EQ(selector.Specificity(), 65536 + 257);
}

// Each count is capped by itself so that it cannot carry into the next one. Uncapped, 300 classes
// and 300 names would make 300 * 256 + 300 = 77100, more than the 65536 of an id; capped they make
// 65535, just below it.
TEST(TdxSelectorParser, SpecificityCountsAreCappedAt255) {
  String text;
  for (int i = 0; i < 300; ++i) text += u"p.c ";
  TdxSelectorList selectors = CssParseSelectors(text);
  ASSERT_EQ(selectors.size(), 1u);
  EXPECT_EQ(selectors[0]->Specificity(), 255 * 256 + 255);
}

TEST(TdxSelectorParser, AnAttributeMatchThatHitsTheLimitGivesAnEmptyAttribute) {
  // A separate regex with the same pattern and options, so the tiny match limit is set on this
  // object alone.
  platform::text::Regex limited(SelectorAttributeRegex().Pattern(), SelectorAttributeRegex().Options());
  limited.SetMatchLimit(1);
  // Takes the text between the brackets, without the brackets. Hitting the limit neither throws
  // nor returns null: the caller gets an attribute with three empty strings.
  std::unique_ptr<TdxSelectorAttribute> attribute =
      TdxSelectorParser::CreateSelectorAttribute(u"type=text", limited);
  EXPECT_TRUE(attribute->AttributeName.empty());
  EXPECT_TRUE(attribute->AttributeConnector.empty());
  EXPECT_TRUE(attribute->AttributeValue.empty());
}

TEST(TdxSelectorParser, HostileSelectorsParseWithoutFailing) {
  // An unclosed "[" swallows the rest of the text and is dropped.
  TdxSelectorList brackets = CssParseSelectors(u"p" + String(100'000, u'['));
  ASSERT_EQ(brackets.size(), 1u);
  EXPECT_EQ(CssSelectorUtf8(brackets[0]->Elements[0]->SimpleSelector->Name), "P");
  EXPECT_TRUE(brackets[0]->Elements[0]->SimpleSelector->SelectorAttributes.empty());

  // Many closed conditions, and one huge one.
  String conditions;
  // The quote is never closed, yet the condition still ends at the bracket, so each repetition
  // adds one attribute.
  for (int i = 0; i < 20'000; ++i) conditions += u"[a=\"b]";
  TdxSelectorList many = CssParseSelectors(u"p" + conditions);
  ASSERT_EQ(many.size(), 1u);
  EXPECT_EQ(many[0]->Elements[0]->SimpleSelector->SelectorAttributes.size(), 20'000u);
  TdxSelectorList huge =
      CssParseSelectors(u"p[" + String(1'000'000, u'a') + u"=" + String(1'000'000, u' ') + u"]");
  ASSERT_EQ(huge.size(), 1u);

  // A megabyte of name, of words and of combinators.
  EXPECT_EQ(CssParseSelectors(String(1'000'000, u'a')).size(), 1u);
  String words;
  while (words.size() < 1'000'000) words += u"div ";
  // Four characters a word make 250,000 words in 1,000,000 characters, and the final blank adds no
  // empty element.
  EXPECT_EQ(CssParseSelectors(words)[0]->Elements.size(), 250'000u);
  // Empty pieces between commas give nothing, so the list itself can be empty and callers must
  // check before taking the first selector.
  EXPECT_EQ(CssParseSelectors(String(1'000'000, u',')).size(), 0u);
}

TEST(TdxSelectorParser, RandomTextGivesWellFormedSelectors) {
  const String alphabet = u"aP1*@#.:[]=\"'|^$~+>, \t";
  for (uint32_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    // Fixed seeds and plain remainders give the same texts on every run, so a failure can be
    // repeated from the traced seed.
    std::mt19937 random(seed);
    for (int step = 0; step < 2000; ++step) {
      String text;
      // Lengths run from 0 to 39, so empty text is among the inputs.
      const size_t length = random() % 40;
      for (size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
      for (const auto& selector : CssParseSelectors(text)) {
        ASSERT_FALSE(selector->Elements.empty());
        EXPECT_EQ(selector->Elements[0]->Combinator, TdxCombinator::None);
        const int32_t specificity = selector->Specificity();
        EXPECT_GE(specificity, 0);
        // The upper bound is all three counts at their cap, 16777215.
        EXPECT_LE(specificity, 255 * 65536 + 255 * 256 + 255);
        for (const auto& element : selector->Elements) {
          for (Char c : element->SimpleSelector->Name) EXPECT_FALSE(c >= u'a' && c <= u'z');
          for (const auto& attribute : element->SimpleSelector->SelectorAttributes) {
            // A value without a connector would have no meaning to a matcher, so the two must be
            // empty together.
            if (attribute->AttributeConnector.empty()) {
              EXPECT_TRUE(attribute->AttributeValue.empty());
            }
          }
        }
      }
    }
  }
}
