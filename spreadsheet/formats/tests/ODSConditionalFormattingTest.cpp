/*
 * Builds small ODS documents in memory, loads them and compares the conditional formatting rules
 * that come out with expected text. The markup is nested by helpers: Condition or Entry makes the
 * innermost elements, Format ties rules to a target range, and Document puts the formats into a
 * one-sheet file. LoadedRules then loads the bytes and describes the first sheet's rules, one line
 * per rule. Tests that need a rule's style or only the rule count open the book themselves. Each
 * test installs the engine before it creates a book.
 */
#include <gtest/gtest.h>

#include "spreadsheet/testing/ConditionalFormattingSamples.h"
#include "spreadsheet/testing/ODSTestSupport.h"

using namespace odssupport;
using namespace cftest;

namespace {

// The leading space separates this declaration from the table's name attribute. Declared on the
// table element, the prefix is bound for all the calcext elements nested in it.
constexpr const char* kCalcExt =
    R"( xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0")";

// A one-sheet document named ACaption whose conditional formats are AFormats, and the style
// "Hot" (a red fill) that rules may apply.
std::vector<uint8_t> Document(const std::string& AFormats, const std::string& ACaption = "Sheet1") {
  // The caption is pasted in without escaping. An apostrophe, as in It's, does no harm inside the
  // double quotes, but a double quote, an ampersand or a less-than sign would break the XML.
  const std::string sheet = R"(<table:table table:name=")" + ACaption + R"(")" + kCalcExt +
                            R"(><table:table-column/><table:table-row><table:table-cell/></table:table-row>)"
                            R"(<calcext:conditional-formats>)" +
                            AFormats + "</calcext:conditional-formats></table:table>";
  const std::string styles =
      R"(<style:style style:name="Hot" style:family="table-cell"><style:table-cell-properties )"
      R"(fo:background-color="#ff0000"/></style:style>)";
  return Ods(ContentPart("", sheet), StylesPart(styles));
}

// A conditional format over ATarget with the rule elements given.
std::string Format(const std::string& ATarget, const std::string& ARules) {
  // ARules is pasted as markup, so several rule elements can be joined into one string and share
  // the target.
  return R"(<calcext:conditional-format calcext:target-range-address=")" + ATarget + R"(">)" + ARules +
         "</calcext:conditional-format>";
}

// AValue must arrive XML-escaped: "&gt;=10" reaches the loader as ">=10", while a raw double quote
// would end the attribute early. The base cell stays Sheet1.A1 even in tests that give the sheet
// another name.
std::string Condition(const std::string& AValue, const std::string& AStyle = "Hot") {
  return R"(<calcext:condition calcext:apply-style-name=")" + AStyle + R"(" calcext:value=")" + AValue +
         R"(" calcext:base-cell-address="Sheet1.A1"/>)";
}

// Without a colour this is the plain entry that data bars and icon sets take. With one, the text
// is built anew as a colour scale entry. Both forms stop after the last attribute, so that one
// ending closes either.
std::string Entry(const std::string& AType, const std::string& AValue, const std::string& AColor = {}) {
  std::string result =
      R"(<calcext:formatting-entry calcext:type=")" + AType + R"(" calcext:value=")" + AValue + "\"";
  if (!AColor.empty())
    result = R"(<calcext:color-scale-entry calcext:type=")" + AType + R"(" calcext:value=")" + AValue +
             R"(" calcext:color=")" + AColor + "\"";
  return result + "/>";
}

// An empty result means that the sheet has no rules, and "(no sheet)" that the first sheet is
// missing or is no table view, so a failed load cannot pass for a dropped rule.
std::string LoadedRules(const std::vector<uint8_t>& AData, std::vector<String>* AWarnings = nullptr) {
  TdxSpreadSheet book;
  LoadOds(book, AData);
  // The book is local to this function, so the warnings are copied out before it is destroyed.
  if (AWarnings != nullptr) *AWarnings = book.LoadWarnings();
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  return view != nullptr ? DescribeRules(*view, false) : "(no sheet)";
}

// The start of an expected line: the rule's class and its area. The operator number and two
// expressions follow. A comparison with one operand leaves the second empty, hence the space
// before the line break in " op3 =10 \n".
const std::string kCellIs = "TdxSpreadSheetConditionalFormattingRuleCellIs [A1:B5]";

}  // namespace

TEST(TdxSpreadSheetODSConditionalFormatting, ConditionValuesGiveTheirRules) {
  xlsxtest::TEngineInstalled engine;
  struct TCase {
    std::string Value;
    std::string Rules;
  };
  // An operator without an operand and a between with one or three arguments give no rule, but
  // top(x) keeps its rule with a count of 10. A comma inside quotes does not split arguments:
  // not-between(1,"a,b") has two. References lose their brackets and dot, so [.C1] becomes C1, and
  // the ";" between MOD's arguments is written as ",".
  const TCase cases[] = {
      {"&gt;=10", kCellIs + " op3 =10 \n"},
      {"&lt;=0", kCellIs + " op5 =0 \n"},
      {"!=5", kCellIs + " op7 =5 \n"},
      {"=7", kCellIs + " op1 =7 \n"},
      {"&gt;[.C1]", kCellIs + " op2 =C1 \n"},
      {"&lt;-2.5", kCellIs + " op4 =-2.5 \n"},
      {"=", ""},
      {"&gt;=", ""},
      {"between(1,10)", kCellIs + " op0 =1 =10\n"},
      {"not-between(1,&quot;a,b&quot;)", kCellIs + " op6 =1 =\"a,b\"\n"},
      {"between(1)", ""},
      {"between(1,2,3)", ""},
      {"top(5)", "TdxSpreadSheetConditionalFormattingRuleTopBottomValues [A1:B5] dir0 type0 v5\n"},
      {"top(x)", "TdxSpreadSheetConditionalFormattingRuleTopBottomValues [A1:B5] dir0 type0 v10\n"},
      {"top-elements(3)", "TdxSpreadSheetConditionalFormattingRuleTopBottomValues [A1:B5] dir0 type0 v3\n"},
      {"bottom-percent(20)",
       "TdxSpreadSheetConditionalFormattingRuleTopBottomValues [A1:B5] dir1 type1 v20\n"},
      {"bottom-elements(4)",
       "TdxSpreadSheetConditionalFormattingRuleTopBottomValues [A1:B5] dir1 type0 v4\n"},
      {"formula-is(MOD(ROW();2)=0)",
       "TdxSpreadSheetConditionalFormattingRuleExpression [A1:B5] =MOD(ROW(),2)=0\n"},
      // The file's "," unites (its arguments go between ";"), tighter than a comparison: written
      // where the union and the list separator are both ",", each union is in parentheses, so that
      // the text reads back as it.
      {"formula-is(IF([.A1]&gt;1,1,0))",
       "TdxSpreadSheetConditionalFormattingRuleExpression [A1:B5] =IF(A1>((1,1),0))\n"},
      {"duplicate", "TdxSpreadSheetConditionalFormattingRuleDuplicateValues [A1:B5]\n"},
      {"unique", "TdxSpreadSheetConditionalFormattingRuleUniqueValues [A1:B5]\n"},
      {"above-average", "TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage [A1:B5] op0 sd1\n"},
      {"below-equal-average", "TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage [A1:B5] op3 sd1\n"},
      {"begins-with(&quot;a&quot;)", ""},
      {"contains-text(&quot;a&quot;)", ""},
      {"error", ""},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    // Each case loads its own document into a new book, so no rule carries over from the case
    // before.
    EXPECT_EQ(LoadedRules(Document(Format("Sheet1.A1:Sheet1.B5", Condition(c.Value)))), c.Rules);
  }
}

TEST(TdxSpreadSheetODSConditionalFormatting, ARuleTakesItsStyleByName) {
  xlsxtest::TEngineInstalled engine;
  TdxSpreadSheet book;
  // Both conditions sit in one format and become rules 0 and 1 in file order. Only the first names
  // a style that the document defines.
  LoadOds(book, Document(Format("Sheet1.A1:Sheet1.A3", Condition("&gt;1") + Condition("&lt;0", "Missing"))));
  const TdxSpreadSheetConditionalFormatting& rules =
      dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0))->ConditionalFormatting();
  // The count is asserted, not just expected, because the lines below fetch rules by index.
  ASSERT_EQ(rules.RuleCount(), 2);
  auto* hot = dynamic_cast<CellIs*>(rules.GetRule(0));
  ASSERT_NE(hot, nullptr);
  // The file's #ff0000 is red, green, blue, while the colour value keeps red in its lowest byte,
  // so red reads back as 0x0000FF.
  EXPECT_EQ(hot->Style().Handle()->Brush()->BackgroundColor, 0x0000FF);
  // A style the document does not hold leaves the rule its default style.
  auto* plain = dynamic_cast<CellIs*>(rules.GetRule(1));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Style().Handle()->Brush(), book.CellStyles().DefaultStyle()->Brush());
}

TEST(TdxSpreadSheetODSConditionalFormatting, TargetsWithQuotedSheetsAndSeveralRangesRead) {
  xlsxtest::TEngineInstalled engine;
  struct TCase {
    std::string Caption;
    std::string Target;
    std::string Areas;
  };
  // The caption sheet1 accepts a target written Sheet1, dollar signs are dropped, and the end of a
  // range may leave out its sheet, as in ":.$B$5". A space inside quotes belongs to the name,
  // while outside them one or more spaces separate ranges. A doubled apostrophe in a quoted name
  // stands for one.
  const TCase cases[] = {
      {"Sheet1", "Sheet1.A1:Sheet1.B5", "A1:B5"},
      {"sheet1", "Sheet1.A1:Sheet1.B5", "A1:B5"},
      {"Sheet1", "$Sheet1.$A$1:.$B$5", "A1:B5"},
      {"My Sheet", "'My Sheet'.A1:'My Sheet'.B5", "A1:B5"},
      {"My Sheet", "'My Sheet'.A1:'My Sheet'.B5 'My Sheet'.D1", "A1:B5;D1"},
      {"Sheet1", "Sheet1.A1 Sheet1.C3:Sheet1.D4  Sheet1.F9", "A1;C3:D4;F9"},
      {"It's", "'It''s'.B2:'It''s'.C3", "B2:C3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    EXPECT_EQ(LoadedRules(Document(Format(c.Target, Condition("&gt;1")), c.Caption)),
              "TdxSpreadSheetConditionalFormattingRuleCellIs [" + c.Areas + "] op2 =1 \n");
  }
  // A target that is no address gives no rule, and the document still loads.
  for (const std::string target : {"", "nonsense", "Sheet1.A1:Sheet1.B5 ??", "'Unclosed.A1"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(LoadedRules(Document(Format(target, Condition("&gt;1")))), "");
  }
}

TEST(TdxSpreadSheetODSConditionalFormatting, ScalesBarsAndIconSetsReadTheirEntries) {
  xlsxtest::TEngineInstalled engine;
  struct TCase {
    std::string Name;
    std::string Rules;
    std::string Expected;
  };
  // Expected colours are decimal with red in the lowest byte: #ff0000 is 255, #00ff00 is 65280 and
  // #ffff00 is 65535. The minimum and maximum entries carry the value 0, but their stops show only
  // a type and a colour.
  const std::string two = R"(<calcext:color-scale>)" + Entry("minimum", "0", "#ff0000") +
                          Entry("maximum", "0", "#00ff00") + "</calcext:color-scale>";
  const std::string three = R"(<calcext:color-scale>)" + Entry("minimum", "0", "#ff0000") +
                            Entry("percentile", "50", "#ffff00") + Entry("maximum", "0", "#00ff00") +
                            "</calcext:color-scale>";
  // Two and three entries each have a rule class of their own; a fourth entry leaves the scale
  // without a rule.
  const std::string four = R"(<calcext:color-scale>)" + Entry("minimum", "0", "#ff0000") +
                           Entry("number", "5", "#ffff00") + Entry("formula", "=$A$1*2", "#ffffff") +
                           Entry("maximum", "0", "#00ff00") + "</calcext:color-scale>";
  // The third entry is surplus. The expected bar takes its stops from the first two, auto-minimum
  // as stop(0) and percent 90 as stop(2,90), and the number 3 appears nowhere.
  const std::string bar = R"(<calcext:data-bar calcext:axis-position="middle">)" +
                          Entry("auto-minimum", "0") + Entry("percent", "90") + Entry("number", "3") +
                          "</calcext:data-bar>";
  // With a single entry the second stop falls back to stop(0). The colour #123456 has its bytes
  // reversed to 0x563412, which is the 5649426 in the expected text.
  const std::string oneEntryBar = R"(<calcext:data-bar calcext:positive-color="#123456">)" +
                                  Entry("number", "2.5") + "</calcext:data-bar>";
  // The icons are numbered against the order of the entries: the one at 0 percent gets icon 2, the
  // one at 67 percent icon 0.
  const std::string icons = R"(<calcext:icon-set calcext:icon-set-type="3Arrows">)" + Entry("percent", "0") +
                            Entry("percent", "33") + Entry("percent", "67") + "</calcext:icon-set>";
  const std::string shortIcons =
      R"(<calcext:icon-set calcext:icon-set-type="3Arrows">)" + Entry("percent", "0") + "</calcext:icon-set>";
  const std::string date = R"(<calcext:date-is calcext:date="today" calcext:style="Hot"/>)";
  // The border colours are not set in the bar markup, so the expected text takes them from a
  // default style object and follows any change of those defaults.
  const TdxSpreadSheetConditionalFormattingRuleDataBarStyle defaults;
  const TCase cases[] = {
      {"two colours", two,
       "TdxSpreadSheetConditionalFormattingRuleTwoColorScale [A1:B5] stop(0,c255) stop(0,c65280)\n"},
      {"three colours", three,
       "TdxSpreadSheetConditionalFormattingRuleThreeColorScale [A1:B5] stop(0,c255) stop(4,50,c65535) "
       "stop(0,c65280)\n"},
      {"four colours", four, ""},
      {"data bar", bar,
       "TdxSpreadSheetConditionalFormattingRuleDataBar [A1:B5] stop(0) stop(2,90) show1 axis1," +
           std::to_string(clNone) + " dir0 fill1 pos" + std::to_string(0xEF8B00) + "," +
           std::to_string(defaults.PositiveBarBorderColor()) + " neg" + std::to_string(clDefault) + "," +
           std::to_string(defaults.NegativeBarBorderColor()) + "\n"},
      {"data bar of one entry", oneEntryBar,
       "TdxSpreadSheetConditionalFormattingRuleDataBar [A1:B5] stop(1,2.5) stop(0) show1 axis0," +
           std::to_string(clNone) + " dir0 fill1 pos5649426," +
           std::to_string(defaults.PositiveBarBorderColor()) + " neg" + std::to_string(clDefault) + "," +
           std::to_string(defaults.NegativeBarBorderColor()) + "\n"},
      {"icon set", icons,
       "TdxSpreadSheetConditionalFormattingRuleIconSet [A1:B5] stop(2,0,i2,op0) stop(2,33,i1,op0) "
       "stop(2,67,i0,op0) preset 3Arrows order0 show1\n"},
      {"icon set of too few entries", shortIcons, ""},
      {"date condition", date, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<String> warnings;
    const std::string rules = LoadedRules(Document(Format("Sheet1.A1:Sheet1.B5", c.Rules)), &warnings);
    EXPECT_EQ(rules, c.Expected);
    // Only the icon set with one entry for its three arrows is reported. The four-colour scale and
    // the date condition give no rule either, but without a warning.
    EXPECT_EQ(warnings.size(), c.Name == "icon set of too few entries" ? 1u : 0u);
  }
}

TEST(TdxSpreadSheetODSConditionalFormatting, ABadRuleCostsOnlyItself) {
  xlsxtest::TEngineInstalled engine;
  std::vector<String> warnings;
  // A formula that does not convert, between two rules that do; then a second format.
  const std::string rules = LoadedRules(
      Document(Format("Sheet1.A1:Sheet1.A3", Condition("&gt;1") + Condition("formula-is([.A1)") +
                                                 Condition("&lt;[NoSheet.A1]") + Condition("=2")) +
               Format("Sheet1.C1", Condition("unique"))),
      &warnings);
  // Three of the first format's four conditions survive in file order, and the second format is
  // still read. The unclosed bracket in formula-is([.A1) costs that rule alone.
  EXPECT_EQ(rules,
            "TdxSpreadSheetConditionalFormattingRuleCellIs [A1:A3] op2 =1 \n"
            // A sheet the workbook does not hold (yet) is a broken reference, as in cell formulas.
            "TdxSpreadSheetConditionalFormattingRuleCellIs [A1:A3] op4 =#REF!A1 \n"
            "TdxSpreadSheetConditionalFormattingRuleCellIs [A1:A3] op1 =2 \n"
            "TdxSpreadSheetConditionalFormattingRuleUniqueValues [C1]\n");
  // Exactly one warning means that the reference to the absent sheet is not reported. The
  // assertion also guards the index below.
  ASSERT_EQ(warnings.size(), 1u);
  // The message quotes only the formula inside formula-is(...), here "[.A1".
  EXPECT_EQ(sheettest::Utf8(warnings[0]), "The conditional format \"[.A1\" cannot be read and is left out");
}

TEST(TdxSpreadSheetODSConditionalFormatting, ManyRulesReadInBoundedTime) {
  xlsxtest::TEngineInstalled engine;
  std::string formats;
  // Each format targets the same cell with a different operand, from 0 to 19999, so the full count
  // shows that none is merged or dropped. Only the count is asserted; a load whose cost grew with
  // the square of the rules would show in the running time.
  for (int i = 0; i < 20000; ++i) formats += Format("Sheet1.A1", Condition("&gt;" + std::to_string(i)));
  TdxSpreadSheet book;
  LoadOds(book, Document(formats));
  EXPECT_EQ(dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0))->ConditionalFormatting().RuleCount(),
            20000);
}
