/*
 * Checks how a field code is split into tokens and how those tokens become arguments and switches.
 * The scanner yields the field name first; a test reads that name off and passes the same scanner
 * to ParseFieldInstructions, which collects the rest. A rules object tells the parser which
 * switches take an argument. The last test goes the other way round, building a code from
 * hyperlink data and reading it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/FieldScanner.h"
#include "richedit/model/document/HyperlinkInfo.h"

namespace {

// "kind:value" of every token up to the end of the code.
std::string Tokens(const char16_t* ACode) {
  TdxFieldScanner scanner{TdxFieldCodeText(ACode)};
  std::string result;
  for (;;) {
    const TdxTokenPtr token = scanner.Scan();
    // The end token is the only way out of the loop, and it adds nothing to the text, so an empty
    // code gives an empty string.
    if (KindOf(*token) == TdxTokenKind::EndOfCode) break;
    if (!result.empty()) result += " ";
    result += std::to_string(static_cast<int>(token->Kind())) + ":" + platform::ToUtf8(token->Value());
  }
  return result;
}

// \r and \o need an argument, \l takes one but may stand alone, and other switches are reported as
// taking none.
class TdxSwitchRulesWithArgument : public IdxFieldSwitchRules {
 public:
  bool IsSwitchWithArgument(const String& ASwitch) const override {
    return ASwitch == u"\\r" || ASwitch == u"\\l" || ASwitch == u"\\o";
  }
  bool CanUseSwitchWithoutArgument(const String& ASwitch) const override { return ASwitch == u"\\l"; }
};

}  // namespace

TEST(TdxFieldScannerTest, TokenizesCodes) {
  struct Case {
    const char16_t* Code;
    const char* Expected;
  };
  // The cases fix the edges: the field name is put in upper case but arguments are not, a switch
  // takes at most two letters (\abc gives \ab and c), an unclosed quotation runs to the end, \"
  // inside quotation marks becomes a plain quotation mark, and -1 is two tokens.
  const Case cases[] = {
      {u"page", "14:PAGE"},
      {u"  Page  \\* roman", "14:PAGE 21:\\* 24:roman"},
      {u"SEQ a \\abc", "14:SEQ 24:a 26:\\ab 24:c"},
      {u"SEQ a \\AB", "14:SEQ 24:a 26:\\ab"},
      {u"SEQ \\1", "14:SEQ 26:\\ 24:1"},
      {u"REF \"a b\\c\"", "14:REF 25:a b\\c"},
      {u"REF \"open to end", "14:REF 25:open to end"},
      {u"REF \"say \\\"hi\\\"\" \\h", "14:REF 25:say \"hi\" 26:\\h"},
      {u"REF \"dir\\\\\" \\h", "14:REF 25:dir\\\\ 26:\\h"},
      {u"NOSUCH x", "255:NOSUCH 24:x"},
      {u"= 2 <= 3 <> (4) ^ -1 %", "1:= 27:2 4:<= 27:3 2:<> 12:( 27:4 13:) 11:^ 8:- 27:1 28:%"},
      {u"=SUM(1,2) \\# 0", "1:= 30:SUM 12:( 27:1 29:, 27:2 13:) 22:\\# 24:0"},
      {u"EQ \\f(1 2,3)", "19:EQ 26:\\f 12:( 24:1 2 29:, 24:3 13:)"},
      {u"author", "15:AUTHOR"},
      {u"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.Code), c.Expected) << platform::ToUtf8(c.Code);
}

TEST(TdxFieldScannerTest, PeekLooksAheadAndScanConsumes) {
  TdxFieldScanner scanner{TdxFieldCodeText(u"SEQ a b", 10)};
  EXPECT_EQ(scanner.Peek()->Value(), u"SEQ");
  // A second Peek goes one token further, yet the next Scan still starts at the first token not
  // consumed.
  EXPECT_EQ(scanner.Peek()->Value(), u"a");
  EXPECT_EQ(scanner.Scan()->Value(), u"SEQ");
  const TdxTokenPtr a = scanner.Scan();
  // Positions include the start given to the code text: 10 plus index 4 in "SEQ a b".
  EXPECT_EQ(a->Position(), 14);
  EXPECT_EQ(a->Length(), 1);
  // Peek links the token it reads to the one before, so it runs before Next is read.
  const TdxTokenPtr peeked = scanner.Peek();
  EXPECT_EQ(a->Next(), peeked);
  EXPECT_EQ(scanner.Scan()->Value(), u"b");
  EXPECT_EQ(KindOf(*scanner.Scan()), TdxTokenKind::EndOfCode);
  // Scanning past the end is allowed and gives the end token again.
  EXPECT_EQ(KindOf(*scanner.Scan()), TdxTokenKind::EndOfCode);
}

TEST(TdxFieldScannerTest, CommaDecimalSeparatorMakesSemicolonTheListSeparator) {
  TdxFieldScanner scanner{TdxFieldCodeText(u"=1,5;2"), u','};
  EXPECT_EQ(scanner.SeparatorChar(), u';');
  // Reads off the "=" so that the number comes next.
  scanner.Scan();
  EXPECT_EQ(scanner.Scan()->Value(), u"1,5");
  EXPECT_EQ(KindOf(*scanner.Scan()), TdxTokenKind::ListSeparator);
}

TEST(TdxInstructionCollectionTest, SwitchesTakeArgumentsByRule) {
  TdxFieldScanner scanner{TdxFieldCodeText(u"SEQ Fig \\r 5 \\h \\l \\r \"7\" \\* ROMAN \\x")};
  // The name has to be consumed first, or it would count as argument 0.
  scanner.Scan();
  const TdxInstructionCollection instructions = ParseFieldInstructions(scanner, TdxSwitchRulesWithArgument());
  EXPECT_EQ(instructions.GetArgumentAsString(0), u"Fig");
  EXPECT_EQ(instructions.GetArgumentAsString(1), u"");
  // When a switch is repeated, the last one counts for a single value, while the array keeps both
  // in order.
  EXPECT_EQ(instructions.GetInt(u"r"), 7);
  EXPECT_EQ(instructions.GetStringArray(u"r"), (std::vector<String>{u"5", u"7"}));
  EXPECT_TRUE(instructions.GetBool(u"h"));
  EXPECT_TRUE(instructions.GetBool(u"l"));  // kept without its argument
  EXPECT_FALSE(instructions.GetString(u"l").has_value());
  // The rules do not name \*, so the parser gives it its argument by itself.
  EXPECT_EQ(instructions.GetString(u"*"), u"ROMAN");
  EXPECT_TRUE(instructions.GetBool(u"x"));
  // The interval belongs to the last \r and includes the quotation marks: "7" fills positions 22
  // to 24.
  EXPECT_EQ(instructions.GetSwitchArgumentDocumentInterval(u"r", true), (TdxDocumentLogInterval{22, 3}));
  // \h starts at 13, and the length of 3 takes in the blank after it.
  EXPECT_EQ(instructions.GetSwitchDocumentInterval(u"h"), (TdxDocumentLogInterval{13, 3}));
}

TEST(TdxInstructionCollectionTest, SwitchFollowedBySwitchIsDroppedUnlessAllowedAlone) {
  TdxFieldScanner scanner{TdxFieldCodeText(u"TOC \\r \\h")};
  scanner.Scan();
  const TdxInstructionCollection instructions = ParseFieldInstructions(scanner, TdxSwitchRulesWithArgument());
  // \r needs an argument but meets another switch, so it is dropped and \h is not swallowed as its
  // value.
  EXPECT_FALSE(instructions.GetBool(u"r"));
  EXPECT_TRUE(instructions.GetBool(u"h"));
  TdxFieldScanner bad{TdxFieldCodeText(u"SEQ a \\r x")};
  bad.Scan();
  EXPECT_ANY_THROW(ParseFieldInstructions(bad, TdxSwitchRulesWithArgument()).GetInt(u"r"));
}

TEST(TdxFieldScannerTest, HyperlinkInstructionWithQuotationMarksReadsBackWhole) {
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"http://h/a\"b");
  // Written out without escaping, this anchor would close its own quotation and start a second \l.
  // Reading back exactly one \l value shows that it stayed whole.
  info.SetAnchor(u"x\" \\l \"y");
  info.SetToolTip(u"say \"hi\"");
  TdxFieldScanner scanner{TdxFieldCodeText(TdxHyperlinkInstructionBuilder(info).GetFieldInstruction())};
  EXPECT_EQ(scanner.Scan()->Value(), u"HYPERLINK");
  const TdxInstructionCollection instructions = ParseFieldInstructions(scanner, TdxSwitchRulesWithArgument());
  EXPECT_EQ(instructions.ArgumentCount(), 1);
  EXPECT_EQ(instructions.GetArgumentAsString(0), u"http://h/a\"b");
  EXPECT_EQ(instructions.GetStringArray(u"l"), (std::vector<String>{u"x\" \\l \"y"}));
  EXPECT_EQ(instructions.GetString(u"o"), u"say \"hi\"");
}
