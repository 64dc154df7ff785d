#include <gtest/gtest.h>

#include "platform/core/String.h"
#include "richedit/formats/html/HtmlCharacterReferences.h"

namespace {

TEST(HtmlCharacterReferences, DecodingTable) {
  const struct {
    String Text;
    String Expected;
  } cases[] = {
      {u"&lt;b&gt;", u"<b>"},
      {u"&lt b", u"< b"},
      {u"&copy2020", u"&copy2020"},
      {u"&copy;2020",
       u"\x00A9"
       u"2020"},
      {u"R&D", u"R&D"},
      {u"a & b", u"a & b"},
      {u"a && b", u"a && b"},
      {u"end&", u"end&"},
      {u"&unknown;", u"&unknown;"},
      {u"&#;", u"&#;"},
      {u"&#abc;", u"&#abc;"},
      {u"&#65;&#x41;&#X41;", u"AAA"},
      {u"&#150;", u"\x2013"},
      {u"&#8364;", u"\x20AC"},
      {u"&Agrave;&agrave;", u"\x00C0\x00E0"},
      {u"&AMP;", u"&AMP;"},
      {u"&thinsp;", u"\x2009"},
      {u"&thetasy;&thetasym;", u"\x03D1&thetasym;"},
      {u"co&shy;operate", u"cooperate"},
      {u"co\x00ADoperate", u"cooperate"},
      {u"&amp;lt;", u"&lt;"},
      {u"&apos;", u"'"},
      {u"&#128512;", u"\xD83D\xDE00"},
      {u"&#x10FFFF;", u"\xDBFF\xDFFF"},
      {u"&#xD800;", u"\xFFFD"},
      {u"&#xDFFF;", u"\xFFFD"},
      {u"&#x110000;", u"\xFFFD"},
      {u"&#99999999999;", u"&#99999999999;"},
      {u"&#0;", u"&#0;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_EQ(DecodeCharacterReferences(c.Text), c.Expected);
  }
}

TEST(HtmlCharacterReferences, TableHoldsTheListedNames) {
  const TdxHtmlSpecialSymbolTable& table = HtmlSpecialSymbolTable();
  EXPECT_EQ(table.size(), 250u);
  for (const Char* absent : {u"lrm", u"rlm", u"sbquo", u"thetasym"}) EXPECT_EQ(table.count(absent), 0u);
  EXPECT_EQ(table.at(u"nbsp"), 160);
  EXPECT_EQ(table.at(u"yuml"), 255);
  EXPECT_EQ(table.at(u"diams"), 9830);
}

}  // namespace
