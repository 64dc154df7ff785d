/*
 * Feeds CSS text to a parser and checks two things: the elements it returns, and the calls that
 * reach the property handlers on the way. The fixture builds one document model and one parser on
 * top of it. That parser keeps its state and its element numbering from call to call, so a test
 * that needs a clean start builds another one. Some tests skip the parser and check the property
 * set, the handler table, the relative units and the length converter directly. The last ones use
 * huge texts, random texts and the document's undo history.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/formats/CssParser.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// One handler call, in UTF-8 so that a failed comparison prints as readable text. Name is the key
// from the table, not the spelling in the sheet: Color and color both show up as COLOR.
struct CssTestCall {
  std::string Name;
  std::vector<std::string> Values;
};

// A parser with a small table: COLOR and FONT-WEIGHT set character formatting, WIDTH the table
// width, and every handler records what it was given.
class CssTestParser : public TdxCustomCssParser {
 public:
  // The keys are in upper case because the table compares names exactly and the parser looks a
  // property up by its upper-case name. A key added here in lower case would not be found.
  explicit CssTestParser(TdxSimpleDocumentModel* ADocumentModel) : TdxCustomCssParser(ADocumentModel) {
    // AValues[0] is read without a size check, so the handlers rely on getting at least one value
    // per call; the random text test asserts this. Anything but red gives the other colour, so a
    // value with a stray space or a missing letter cannot pass as red.
    Record(u"COLOR", [](TdxCssProperties& AProperties, const std::vector<String>& AValues) {
      AProperties.CssCharacterProperties().SetForeColor(AValues[0] == u"red" ? 0xFFFF0000 : 0xFF000001);
    });
    Record(u"FONT-WEIGHT", [](TdxCssProperties& AProperties, const std::vector<String>& AValues) {
      AProperties.CssCharacterProperties().SetFontBold(AValues[0] == u"bold");
    });
    Record(u"FONT-FAMILY", [](TdxCssProperties& AProperties, const std::vector<String>& AValues) {
      AProperties.CssCharacterProperties().SetFontName(AValues[0]);
    });
    Record(u"MARGIN", [](TdxCssProperties& AProperties, const std::vector<String>&) {
      AProperties.CssParagraphProperties().SetLeftIndent(100);
    });
    // The width is -1 whatever the sheet says, which makes the setter throw. A test uses this to
    // follow an exception from a handler out of Parse.
    Record(u"WIDTH", [](TdxCssProperties& AProperties, const std::vector<String>&) {
      AProperties.TableProperties().SetWidth(TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, -1));
    });
    Record(u"VERTICAL-ALIGN", [](TdxCssProperties& AProperties, const std::vector<String>&) {
      AProperties.CellProperties().SetVerticalAlignment(TdxVerticalAlignment::Bottom);
    });
    // These two change nothing, but they must be in the table: a declaration wrongly read from a
    // nested block then appears in Calls, where an unknown name would leave no trace.
    Record(u"NESTED", [](TdxCssProperties&, const std::vector<String>&) {});
    Record(u"IGNORED", [](TdxCssProperties&, const std::vector<String>&) {});
  }

  // Grows over the whole life of the parser, so a test that counts the calls for one text has to
  // clear it first.
  std::vector<CssTestCall> Calls;

 protected:
  // FTable is built after the base class, and a virtual call from the base constructor would not
  // reach this override. The table can therefore be read only once construction is over.
  const TdxCssKeywordTranslatorTable& GetPropertiesTable() const override { return FTable; }

 private:
  void Record(const String& AName, TdxCssPropertiesTranslateHandler AHandler) {
    // The wrapper holds on to this, so a copied parser would go on writing to the Calls of the one
    // it came from. The tests build each parser in place.
    FTable.Add(AName,
               [this, AName, AHandler](TdxCssProperties& AProperties, const std::vector<String>& AValues) {
                 CssTestCall call{platform::ToUtf8(AName), {}};
                 for (const String& value : AValues) call.Values.push_back(platform::ToUtf8(value));
                 // Stored before the handler runs, so a call whose handler throws is recorded as
                 // well.
                 Calls.push_back(call);
                 AHandler(AProperties, AValues);
               });
  }

  TdxCssKeywordTranslatorTable FTable;
};

class CssParserTest : public ::testing::Test {
 protected:
  // Must stay above FParser: members are built in this order and destroyed in reverse, so the
  // document exists for as long as the parser that was given its address.
  TdxDocumentModel FDocument;
  CssTestParser FParser{&FDocument};

  // Unwraps the result for tests that expect one. ASSERT_TRUE cannot be used in a function that
  // returns a value, so a missing result marks the test as failed and an empty list is returned.
  // Not for empty text, for which Parse gives no value.
  TdxCssElementList ParseSheet(const String& AText) {
    std::optional<TdxCssElementList> elements = FParser.Parse(AText);
    EXPECT_TRUE(elements.has_value());
    return elements ? std::move(*elements) : TdxCssElementList();
  }
};

// Needs a selector with at least one element. The element made from a style attribute has none,
// and Elements[0] would then read out of range.
std::string CssFirstName(const TdxCssElement& AElement) {
  return platform::ToUtf8(AElement.Selector()->Elements[0]->SimpleSelector->Name);
}

}  // namespace

TEST_F(CssParserTest, OneRuleGivesOneElementWithItsSelectorAndValues) {
  TdxCssElementList elements = ParseSheet(u"p { color: red; }");
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0]->Index(), 0);
  EXPECT_EQ(CssFirstName(*elements[0]), "P");
  // The options tell a value that was set from one that only has its default. The colour is
  // flagged as used; the font name and size read back as defaults the rule did not touch.
  const TdxCharacterFormattingBase& characters = elements[0]->Properties().CssCharacterProperties();
  EXPECT_EQ(characters.ForeColor(), 0xFFFF0000u);
  EXPECT_TRUE(characters.Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseForeColor));
  EXPECT_FALSE(characters.Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseFontName));
  EXPECT_EQ(platform::ToUtf8(characters.FontName()), "Times New Roman");
  EXPECT_EQ(characters.DoubleFontSize(), 24);
}

TEST_F(CssParserTest, EverySelectorOfARuleGetsAnEqualCopy) {
  // The first rule makes two elements, one for each selector. The div rule holds only an unknown
  // property and makes none, so em comes third.
  TdxCssElementList elements = ParseSheet(u"h1, h2 { font-weight: bold } div { foo: bar } em { color: x }");
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0]->Index(), 0);
  EXPECT_EQ(elements[1]->Index(), 1);
  // A dropped rule takes no number: em follows h2 directly with 2, not 3.
  EXPECT_EQ(elements[2]->Index(), 2);
  EXPECT_EQ(CssFirstName(*elements[0]), "H1");
  EXPECT_EQ(CssFirstName(*elements[1]), "H2");
  EXPECT_EQ(CssFirstName(*elements[2]), "EM");
  // Equal values in separate objects, so a change to the set of h1 cannot reach h2.
  EXPECT_NE(&elements[0]->Properties(), &elements[1]->Properties());
  for (int i = 0; i < 2; ++i) {
    const TdxCharacterFormattingBase& characters = elements[i]->Properties().CssCharacterProperties();
    EXPECT_TRUE(characters.FontBold());
    EXPECT_TRUE(characters.Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseFontBold));
  }
  EXPECT_TRUE(elements[0]->Properties().CssCharacterProperties().Equals(
      elements[1]->Properties().CssCharacterProperties()));
  // Each rule starts from a fresh set: the colour rule is not bold.
  EXPECT_FALSE(elements[2]->Properties().CssCharacterProperties().Options().GetValue(
      TdxRichEditUsedCharacterFormattingOption::UseFontBold));
}

TEST_F(CssParserTest, ARuleOfUnknownPropertiesGivesNoElement) {
  // Unknown names call no handler, so the set of p is still default when the rule ends and no
  // element is made. The empty body of q comes out the same way.
  TdxCssElementList elements = ParseSheet(u"p { foo: bar; baz: 1 } q { }");
  EXPECT_TRUE(elements.empty());
}

TEST_F(CssParserTest, ValuesReachTheirHandlerSplitAtCommasOnly) {
  struct Case {
    const char16_t* Text;
    std::string Name;
    std::vector<std::string> Values;
  };
  // Quotes are removed and protect what they enclose, so "a;b}c" is one value although it holds a
  // semicolon and a brace. Commas within rgb(...) do not split, nor do spaces or a slash, and
  // !important is taken off the value. The space before the colon in the sixth case is not part of
  // the name.
  const Case cases[] = {
      {u"p { font-family: Arial, 'Times New Roman' }", "FONT-FAMILY", {"Arial", "Times New Roman"}},
      {u"p { font-family: \"a;b}c\" }", "FONT-FAMILY", {"a;b}c"}},
      {u"p { margin: 0 auto }", "MARGIN", {"0 auto"}},
      {u"p { color: rgb(1, 2, 3) }", "COLOR", {"rgb(1, 2, 3)"}},
      {u"p { color: red !important }", "COLOR", {"red"}},
      {u"p { Color : red }", "COLOR", {"red"}},
      {u"p { margin: 12px/1.5 }", "MARGIN", {"12px/1.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    // One parser can serve all the cases because each text closes its rule. Only the calls matter
    // here, so the returned elements are ignored.
    FParser.Calls.clear();
    ParseSheet(c.Text);
    ASSERT_EQ(FParser.Calls.size(), 1u);
    EXPECT_EQ(FParser.Calls[0].Name, c.Name);
    EXPECT_EQ(FParser.Calls[0].Values, c.Values);
  }
}

TEST_F(CssParserTest, CommentsAndNestedBlocksAreSkipped) {
  // Comments stand before and after the selector, inside the body and between rules, and one ends
  // in a doubled star that must still close it. The inner braces have to be matched, so that
  // margin, which follows the nested block, still belongs to p.
  TdxCssElementList elements = ParseSheet(
      u"/* head */ p /* between */ { /* one */ color: red; /* two **/ font-weight: bold;"
      u" @media { nested: 1; inner { ignored: 2 } } margin: 0 } /* tail */ em { color: red }");
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(CssFirstName(*elements[0]), "P");
  EXPECT_EQ(CssFirstName(*elements[1]), "EM");
  std::vector<std::string> names;
  for (const CssTestCall& call : FParser.Calls) names.push_back(call.Name);
  // NESTED stands one level down and IGNORED two, and neither is listed, so both levels were
  // skipped. The second COLOR comes from em.
  EXPECT_EQ(names, (std::vector<std::string>{"COLOR", "FONT-WEIGHT", "MARGIN", "COLOR"}));
  const TdxCssProperties& p = elements[0]->Properties();
  EXPECT_TRUE(p.CssCharacterProperties().FontBold());
  EXPECT_EQ(p.CssParagraphProperties().LeftIndent(), 100);
}

TEST_F(CssParserTest, AStyleAttributeGivesOneElementWithAnEmptySelector) {
  // The end of the text completes the declaration here, without a semicolon or a brace. In Parse,
  // a rule cut off at the same place gives no element yet.
  std::optional<TdxCssElementList> elements = FParser.ParseAttribute(u"color:red");
  ASSERT_TRUE(elements.has_value());
  ASSERT_EQ(elements->size(), 1u);
  EXPECT_TRUE((*elements)[0]->Selector()->Elements.empty());
  EXPECT_EQ((*elements)[0]->Properties().CssCharacterProperties().ForeColor(), 0xFFFF0000u);

  // Two outcomes a caller must keep apart: empty text gives no value at all, while text with only
  // unknown properties gives a value that holds an empty list.
  CssTestParser empty(&FDocument);
  EXPECT_FALSE(empty.ParseAttribute(u"").has_value());
  EXPECT_FALSE(empty.Parse(u"").has_value());
  CssTestParser unknown(&FDocument);
  std::optional<TdxCssElementList> none = unknown.ParseAttribute(u"foo: bar");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

TEST_F(CssParserTest, AnUnclosedRuleMakesNoElementAndTheNextCallContinues) {
  TdxCssElementList first = ParseSheet(u"p { color: red");
  EXPECT_TRUE(first.empty());
  // The parser stops in the middle of the value and keeps what it has read so far, ready for the
  // next text.
  EXPECT_EQ(FParser.State(), TdxCssParserState::ReadPropertiesValue);
  // The brace that opens this text closes the rule from the first call. So p is returned now with
  // index 0, and h1 follows with 1.
  TdxCssElementList second = ParseSheet(u" } h1 { color: red }");
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(CssFirstName(*second[0]), "P");
  EXPECT_EQ(second[1]->Index(), 1);
}

TEST_F(CssParserTest, ErrorsOfHandlersReachTheCaller) {
  // Parse lets the exception through unchanged. The -1 in the message is the handler's own number
  // and not read from the sheet, and 'Width' is the name the setter uses.
  EXPECT_THROW_MESSAGE(FParser.Parse(u"table { width: -1px }"), EdxRichEditException,
                       u"'-1' is not a valid value for 'Width'");
}

TEST_F(CssParserTest, PropertySetsAreDefaultUntilSomethingIsSet) {
  TdxCssProperties properties(FDocument.MainPieceTable());
  EXPECT_TRUE(properties.IsDefaultProperties());
  // A table background and a list start do not count when the set decides whether it is default.
  properties.TableProperties().SetBackgroundColor(0xFF00FF00);
  properties.ListLevelProperties().SetStart(3);
  EXPECT_TRUE(properties.IsDefaultProperties());
  // Just asking for the raw values makes the set non-default, even with no entry in them, while
  // HasRawProperties still says false. Code that only wants to look should ask HasRawProperties
  // first.
  properties.RawProperties();
  EXPECT_FALSE(properties.IsDefaultProperties());
  EXPECT_FALSE(properties.HasRawProperties());
  properties.Reset();
  EXPECT_TRUE(properties.IsDefaultProperties());

  // An absolute unit is enough to make the set non-default, but only a relative one, such as the %
  // below, raises HasRelativeProperties.
  properties.RelativeProperties().SetUnitRelativeFontSize(u"pt");
  EXPECT_FALSE(properties.RelativeProperties().HasRelativeProperties);
  EXPECT_FALSE(properties.IsDefaultProperties());
  properties.RelativeProperties().SetUnitRelativeWidth(u"%");
  EXPECT_TRUE(properties.RelativeProperties().HasRelativeProperties);
  properties.Reset();

  // One change for each part of the set, applied to a fresh set every time. If a part is forgotten
  // in IsDefaultProperties or in Reset, the traced index tells which one.
  const auto changes = std::vector<std::function<void(TdxCssProperties&)>>{
      [](TdxCssProperties& P) { P.SetCssFloat(TdxHtmlCssFloat::Left); },
      [](TdxCssProperties& P) { P.CellProperties().SetVerticalAlignment(TdxVerticalAlignment::Center); },
      [](TdxCssProperties& P) { P.BordersProperties().LeftBorder().SetColor(1); },
      [](TdxCssProperties& P) { P.ImageProperties().SetAlignment(TdxHtmlImageAlignment::Left); },
      [](TdxCssProperties& P) { P.RowProperties().SetBackgroundColor(1); },
      [](TdxCssProperties& P) { P.ListLevelProperties().SetFormat(TdxRichEditNumberingFormat::Bullet); },
      [](TdxCssProperties& P) { P.CssParagraphProperties().SetLeftIndent(5); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    TdxCssProperties set(FDocument.MainPieceTable());
    changes[i](set);
    EXPECT_FALSE(set.IsDefaultProperties());
    set.Reset();
    EXPECT_TRUE(set.IsDefaultProperties());
  }
}

TEST_F(CssParserTest, CopyingASetCopiesEveryPartAndTheRawValues) {
  TdxCssProperties source(FDocument.MainPieceTable());
  source.CssCharacterProperties().SetFontItalic(true);
  // In model units a spacing of 0 counts as set, so its flag has to survive the copy.
  source.TableProperties().SetCellSpacing(TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, 0));
  source.ImageProperties().SetCssFloat(TdxHtmlCssFloat::Right);
  source.RawProperties()[u"X-A"] = u"1";
  // None is a value in its own right and differs from a float that was not set.
  source.SetCssFloat(TdxHtmlCssFloat::None);
  source.RelativeProperties().SetUnitRelativeLeftIndent(u"em");
  source.CellProperties().SetBackgroundColor(0xFF203040);

  TdxCssProperties copy(FDocument.MainPieceTable());
  // An older value under the same key shows that the copy replaces entries already there.
  copy.RawProperties()[u"X-A"] = u"0";
  copy.CopyFrom(source);
  EXPECT_TRUE(copy.CssCharacterProperties().FontItalic());
  EXPECT_TRUE(copy.TableProperties().UseCellSpacing());
  EXPECT_EQ(copy.ImageProperties().CssFloat(), TdxHtmlCssFloat::Right);
  EXPECT_EQ(copy.RawProperties().at(u"X-A"), u"1");
  EXPECT_EQ(copy.CssFloat(), TdxHtmlCssFloat::None);
  EXPECT_EQ(platform::ToUtf8(copy.RelativeProperties().UnitRelativeLeftIndent()), "em");
  EXPECT_TRUE(copy.RelativeProperties().HasRelativeProperties);
  EXPECT_TRUE(copy.CellProperties().UseBackgroundColor());
  EXPECT_EQ(copy.CellProperties().BackgroundColor(), 0xFF203040u);

  TdxCssProperties plain(FDocument.MainPieceTable());
  // Copying a default set has to clear the target too; otherwise the values from the first copy
  // would still be there.
  copy.CopyFrom(plain);
  EXPECT_FALSE(copy.HasRawProperties());
  EXPECT_TRUE(copy.IsDefaultProperties());
}

TEST(TdxCssKeywordTranslatorTable, ANameIsAddedOnce) {
  TdxCssKeywordTranslatorTable table;
  table.Add(u"COLOR", [](TdxCssProperties&, const std::vector<String>&) {});
  // The refused Add must leave the table as it was, with its one entry.
  EXPECT_THROW_MESSAGE(table.Add(u"COLOR", [](TdxCssProperties&, const std::vector<String>&) {}),
                       platform::InvalidOperationException, u"Duplicates not allowed");
  EXPECT_EQ(table.Count(), 1);
  EXPECT_NE(table.Find(u"COLOR"), nullptr);
  // Lookup does not fold case; the caller has to pass the name in upper case.
  EXPECT_EQ(table.Find(u"color"), nullptr);
}

TEST(TdxRelativeProperties, RelativeUnitsAndClear) {
  // Case does not matter for units: EM is as relative as em. The list below has the lone e to show
  // that the beginning of a unit is not enough.
  for (const char16_t* unit : {u"em", u"rem", u"ex", u"%", u"EM"})
    EXPECT_TRUE(TdxRelativeProperties::IsRelative(unit));
  for (const char16_t* unit : {u"", u"px", u"pt", u"e"})
    EXPECT_FALSE(TdxRelativeProperties::IsRelative(unit));
  TdxRelativeProperties relative;
  relative.RelativeWidth = 50;
  relative.SetUnitRelativeHeight(u"ex");
  EXPECT_TRUE(relative.HasRelativeProperties);
  relative.Clear();
  EXPECT_FALSE(relative.HasRelativeProperties);
  EXPECT_TRUE(relative.IsDefaultProperties());
  // Clear drops the units and the flag but leaves the number, and the object still counts as
  // default. Check the flag before using a number.
  EXPECT_EQ(relative.RelativeWidth, 50);
}

TEST(TdxCssLengthConverter, LengthsBecomeModelUnits) {
  TdxDocumentModel document;
  const TdxCssLengthConverter converter(document.UnitConverter());
  // The results are in twips, 20 to a point.
  const int32_t twipsPerPoint = 20;
  struct Case {
    TdxUnitType Type;
    float Value;
    int32_t Points;
  };
  // At 96 pixels to the inch, 12 pixels are 12 / 96 * 72 = 9 points, or 180 twips. A pica is 12
  // points. Percent and em give 0 here, as there is no base value to relate them to.
  const Case cases[] = {
      {TdxUnitType::Pixel, 12, 9}, {TdxUnitType::Point, 11, 11},     {TdxUnitType::Pica, 2, 24},
      {TdxUnitType::Inch, 1, 72},  {TdxUnitType::Percentage, 50, 0}, {TdxUnitType::Em, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    EXPECT_EQ(converter.ToModelUnits(TdxUnit(c.Type, c.Value)), c.Points * twipsPerPoint);
  }
  TdxCssUnitContext context;
  // The base counts in points: 50 percent of 20 is 10 points, 1.5 em is 30, and one ex is half the
  // base, again 10.
  context.BaseValue = 20;
  EXPECT_EQ(converter.ToModelUnitsWithContext(TdxUnit(TdxUnitType::Percentage, 50), context),
            10 * twipsPerPoint);
  EXPECT_EQ(converter.ToModelUnitsWithContext(TdxUnit(TdxUnitType::Em, 1.5f), context), 30 * twipsPerPoint);
  EXPECT_EQ(converter.ToModelUnitsWithContext(TdxUnit(TdxUnitType::Ex, 1), context), 10 * twipsPerPoint);
  // With a resolution of 0 pixels cannot be converted, and the result is 0 rather than a division
  // by zero.
  context.Resolution = 0;
  EXPECT_EQ(converter.ToModelUnitsWithContext(TdxUnit(TdxUnitType::Pixel, 12), context), 0);
  // A fraction of a model unit is cut toward zero.
  EXPECT_EQ(converter.ToModelUnits(TdxUnit(TdxUnitType::Pixel, 1)), 15);
  // -0.07 points are -1.4 twips, which becomes -1; rounding down would give -2.
  EXPECT_EQ(converter.ToModelUnits(TdxUnit(TdxUnitType::Point, -0.07f)), -1);

  // A degree is 60000 model units, and its fraction is cut before the multiplication: 90.7 gives
  // 90 * 60000. In the Fd case 65536 make one degree, so 65536.5 gives 60000.
  EXPECT_EQ(converter.DegreesToModelUnits(TdxRotationUnit(TdxUnitType::Deg, -1e9, 1e9, 90.7f)), 90 * 60000);
  EXPECT_EQ(converter.RotationToModelUnits(TdxRotationUnit(TdxUnitType::Fd, -1e9, 1e9, 65536.5f)), 60000);
}

// No time is measured. A scan that starts over for each character would show as a test that hardly
// ends.
TEST_F(CssParserTest, HostileStyleSheetsParseInLinearTime) {
  // Deeply nested braces, an unterminated comment, a megabyte of selector and of brackets; each
  // on a parser of its own, as the state of a parser carries over to its next text.
  const auto parseFresh = [this](const String& AText) {
    CssTestParser parser(&FDocument);
    std::optional<TdxCssElementList> elements = parser.Parse(AText);
    return elements ? std::move(*elements) : TdxCssElementList();
  };
  EXPECT_TRUE(parseFresh(String(100'000, u'{')).empty());
  // The rule is closed before the comment opens, so its element is kept although the comment has
  // no end.
  EXPECT_EQ(parseFresh(u"p { color: red } /* never closed" + String(100'000, u'x')).size(), 1u);
  EXPECT_TRUE(parseFresh(String(1'000'000, u'a')).empty());
  TdxCssElementList big = parseFresh(String(1'000'000, u'a') + u" { color: red }");
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0]->Selector()->Elements[0]->SimpleSelector->Name.size(), 1'000'000u);
  // Brackets that stay open must not swallow the body: p keeps its name and its rule.
  TdxCssElementList brackets = parseFresh(u"p" + String(100'000, u'[') + u" { color: red }");
  ASSERT_EQ(brackets.size(), 1u);
  EXPECT_EQ(CssFirstName(*brackets[0]), "P");

  CssTestParser rules(&FDocument);
  String many;
  for (int i = 0; i < 20'000; ++i) many += u"p{color:red}";
  std::optional<TdxCssElementList> elements = rules.Parse(many);
  ASSERT_TRUE(elements.has_value());
  EXPECT_EQ(elements->size(), 20'000u);
  EXPECT_EQ(elements->back()->Index(), 19'999);

  CssTestParser values(&FDocument);
  // With the brackets in front of it, the name no longer matches COLOR and no handler runs.
  values.ParseAttribute(String(1'000'000, u'(') + u"color: red");
  EXPECT_TRUE(values.Calls.empty());
  CssTestParser commas(&FDocument);
  // However many commas there are, one declaration makes one call.
  commas.ParseAttribute(u"margin: " + String(200'000, u','));
  ASSERT_EQ(commas.Calls.size(), 1u);
}

TEST_F(CssParserTest, RandomTextNeverBreaksTheParser) {
  const String alphabet = u"pa{}:;/*!'\"(),[]=#. \n-";
  // The standard fixes the output of mt19937 for a seed, and the plain remainders keep it so; a
  // library distribution could draw other texts on another platform.
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    int32_t made = 0;
    // A stray quote or comment opener swallows the rest of a parser's input, so the parser is
    // replaced every few texts; within a run the state carries over from text to text.
    for (int run = 0; run < 60; ++run) {
      CssTestParser parser(&FDocument);
      // Declared outside the loop over the texts because the numbering goes on from one call to
      // the next.
      int32_t nextIndex = 0;
      for (int step = 0; step < 5; ++step) {
        String text;
        const size_t length = random() % 40;
        for (size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
        // About half the texts get a complete rule at the end, as random characters alone would
        // seldom form one.
        if (random() % 2 == 0) text += u"p{color:red}";
        std::optional<TdxCssElementList> elements =
            random() % 4 == 0 ? parser.ParseAttribute(text) : parser.Parse(text);
        // Only empty text gives no value, through either entry point and in whatever state the
        // parser was left.
        ASSERT_EQ(elements.has_value(), !text.empty());
        if (!elements) continue;
        for (const auto& element : *elements) {
          ASSERT_NE(element->Selector(), nullptr);
          EXPECT_EQ(element->Index(), nextIndex++);  // numbered in the order made, across calls
          EXPECT_FALSE(element->Properties().IsDefaultProperties());
        }
        for (const CssTestCall& call : parser.Calls) EXPECT_FALSE(call.Values.empty());
        parser.Calls.clear();
      }
      made += nextIndex;
    }
    // Without a lower limit the test would also pass if no element were made and the checks on
    // elements did not run. There are 300 texts for each seed.
    EXPECT_GT(made, 30);
  }
}

TEST_F(CssParserTest, CellValuesOfASetLeaveNothingInTheDocumentsHistory) {
  // Cell properties belong to a piece table, and changes there can be recorded for undo. The count
  // before and after shows whether values set while parsing got into that history.
  const int32_t before = FDocument.History()->Count();
  {
    TdxCssProperties set(FDocument.MainPieceTable());
    set.CellProperties().SetBackgroundColor(0xFF102030);
    set.CellProperties().SetVerticalAlignment(TdxVerticalAlignment::Bottom);
    set.Reset();
  }
  {
    CssTestParser parser(&FDocument);
    std::optional<TdxCssElementList> elements =
        parser.Parse(u"td { vertical-align: bottom } th { color: red }");
    ASSERT_TRUE(elements.has_value());
    ASSERT_EQ(elements->size(), 2u);
    EXPECT_TRUE((*elements)[0]->Properties().CellProperties().UseVerticalAlignment());
    EXPECT_EQ((*elements)[0]->Properties().CellProperties().VerticalAlignment(),
              TdxVerticalAlignment::Bottom);
    // The alignment of td must not carry over to the set of th.
    EXPECT_FALSE((*elements)[1]->Properties().CellProperties().UseVerticalAlignment());
  }
  // The sets are destroyed by now, so an item left in the history could refer to an object that is
  // gone. The undo loop then runs through whatever the history holds.
  EXPECT_EQ(FDocument.History()->Count(), before);
  while (FDocument.History()->CanUndo()) FDocument.History()->Undo();
}
