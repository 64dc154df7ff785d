#include <gtest/gtest.h>

#include <string>

#include "platform/core/String.h"
#include "spreadsheet/formats/HtmlTableText.h"

namespace {

std::string Tabbed(const std::string& AHtml) {
  return platform::ToUtf8(dxHtmlToTabbedText(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(AHtml.data()), AHtml.size())));
}

}  // namespace

// What another program's HTML pastes as: the outer tables' grid, spans as empty cells, nested
// tables' text in their cell, free text only where there is no table, the markup's noise left out.
TEST(HtmlTableTextTest, TablesBecomeRowsOfTabbedCells) {
  const struct {
    const char* Html;
    const char* Text;
  } cases[] = {
      {"<table><tr><td>a</td><td>1</td></tr><tr><td>b</td><td>2</td></tr></table>", "a\t1\nb\t2"},
      // Unclosed cells and rows, upper-case tags, attributes with ">" in quotes.
      {"<TABLE border=1><TR><TD title='x>y'>a<TD>b<TR><TD>c</TABLE>", "a\tb\nc"},
      {"<table><tr><td colspan=\"3\">t</td><td>z</td></tr></table>", "t\t\t\tz"},
      {"<table><tr><td "
       "rowspan=3>r</td><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td></tr><tr><td>4</td></tr>"
       "</table>",
       "r\t1\n\t2\n\t3\n4"},
      {"<table><tr><td>out<table><tr><td>in1</td><td>in2</td></tr></table>end</td><td>x</td></tr></table>",
       "out in1 in2 end\tx"},
      {"<table><tr><td> a \n  b </td><td>&lt;&#1044;&#x416;&gt; &quot;q&quot;</td></tr></table>",
       "a b\t\"<ДЖ> \"\"q\"\"\""},
      {"<table><tr><td>one<br>two</td><td>tab\there</td></tr></table>", "\"one\ntwo\"\ttab here"},
      {"<script>document.write('<table><tr><td>no</td></tr></table>')</script><table><tr><td>yes</td></tr></"
       "table>",
       "yes"},
      {"Version:0.9\r\nStartHTML:0000000105\r\n<html><body><table><tr><td>cf</td></tr></table></body></html>",
       "cf"},
      // Without a table: its blocks of text, one row each.
      {"<p>first</p><div>second <b>bold</b></div>third<br>fourth<ul><li>item</li></ul>",
       "first\nsecond bold\nthird\nfourth\nitem"},
      {"a < b and c > d", "a < b and c > d"},
      {"<!-- <table><tr><td>no</td></tr></table> --><p>&amp;unknown; &bogus</p>", "&unknown; &bogus"},
      {"", ""},
      {"<table></table>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Html);
    EXPECT_EQ(Tabbed(c.Html), c.Text);
  }
  // UTF-16 with its mark.
  const std::u16string wide = u"\uFEFF<table><tr><td>Ж</td></tr></table>";
  std::string bytes;
  for (char16_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  EXPECT_EQ(Tabbed(bytes), "Ж");
}
