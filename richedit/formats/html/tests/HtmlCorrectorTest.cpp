#include <gtest/gtest.h>

#include <string>

#include "platform/core/String.h"
#include "richedit/formats/html/HtmlCorrector.h"

namespace {

TdxHtmlElementList ElementsOf(const String& AText) {
  TdxHtmlParser parser;
  TdxHtmlTextReader reader(AText);
  TdxHtmlElementList result;
  while (TdxHtmlElementPtr element = parser.ParseNext(reader)) result.push_back(element);
  return result;
}

std::string TagName(TdxHtmlTagNameID AId) {
  using N = TdxHtmlTagNameID;
  switch (AId) {
    case N::Table:
      return "table";
    case N::TR:
      return "tr";
    case N::TD:
      return "td";
    case N::TH:
      return "th";
    case N::Caption:
      return "caption";
    case N::Thead:
      return "thead";
    case N::Tbody:
      return "tbody";
    case N::Tfoot:
      return "tfoot";
    case N::Bold:
      return "b";
    case N::Html:
      return "html";
    case N::Paragraph:
      return "p";
    default:
      return "?";
  }
}

// The corrected page in one line: tags by name ("/td" for a closing one), text in quotes,
// comments as "!text".
std::string Corrected(const String& APage, bool* AHtmlTagPresent = nullptr) {
  TdxHtmlCorrector corrector;
  bool present = false;
  std::string result;
  for (const TdxHtmlElementPtr& element : corrector.GetCorrectedHtmlElements(ElementsOf(APage), present)) {
    if (!result.empty()) result += ' ';
    switch (element->ElementType()) {
      case TdxHtmlElementType::Content:
        result += "'" + platform::ToUtf8(element->RawText()) + "'";
        break;
      case TdxHtmlElementType::Comment:
        result += "!" + platform::ToUtf8(static_cast<const TdxComment&>(*element).CommentText());
        break;
      case TdxHtmlElementType::CloseTag:
        result += "/" + TagName(static_cast<const TdxTag&>(*element).NameID());
        break;
      default:
        result += TagName(static_cast<const TdxTag&>(*element).NameID());
        break;
    }
  }
  if (AHtmlTagPresent) *AHtmlTagPresent = present;
  return result;
}

TEST(TdxHtmlCorrector, RepairsTableStructure) {
  const struct {
    String Page;
    std::string Expected;
  } cases[] = {
      {u"<table></table>", "table tr td /td /tr /table"},
      {u"<table><td>a</td></table>", "table tr td 'a' /td /tr /table"},
      {u"<table>x<tr><td>a</td></tr></table>", "table tr td 'x' 'a' /td /tr /table"},
      {u"<table><tr><td>a</td>y<td>b</td></tr></table>", "table tr td 'a' 'y' /td td 'b' /td /tr /table"},
      {u"a<tr>b<td>c</td></tr>d", "'a' 'b' 'c' 'd'"},
      {u"<table><tr><td>a", "table tr td 'a' /td /tr /table"},
      {u"<table><tfoot><tr><td>f</td></tr></tfoot><tbody><tr><td>b</td></tr></tbody>"
       u"<thead><tr><td>h</td></tr></thead></table>",
       "table thead tr td 'h' /td /tr /thead tbody tr td 'b' /td /tr /tbody tfoot tr td 'f' /td /tr /tfoot "
       "/table"},
      {u"<table><tr><td>a</td></tr><caption>c</caption></table>",
       "table caption 'c' /caption tr td 'a' /td /tr /table"},
      {u"<table><tr><td/></tr></table>", "table tr td /td /tr /table"},
      {u"<table><tr><td>a<td>b</table>", "table tr td 'a' /td td 'b' /td /tr /table"},
      {u"<table><tr><td>a<tr><td>b</table>", "table tr td 'a' /td /tr tr td 'b' /td /tr /table"},
      {u"<table><tr><td>a</td><table><tr><td>n</td></tr></table></tr></table>",
       "table tr td 'a' table tr td 'n' /td /tr /table /td /tr /table"},
      {u"<table><tr><td><table><tr><td>n</td></tr></table></td></tr></table>",
       "table tr td table tr td 'n' /td /tr /table /td /tr /table"},
      {u"<table><tr><td>a</td></tr><table><tr><td>b</td></tr></table></table>",
       "table tr td 'a' /td /tr /table table tr td 'b' /td /tr /table"},
      {u"<table><caption> </caption><tr><td>a</td></tr></table>", "table tr td 'a' /td /tr /table"},
      {u"<table></caption><tr><td>a</td></tr></table>", "table tr td 'a' /td /tr /table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Page));
    EXPECT_EQ(Corrected(c.Page), c.Expected);
  }
}

// Text that waits for a cell no later cell takes is kept, before its table.
TEST(TdxHtmlCorrector, DeferredTextNoCellTakesComesBeforeTheTable) {
  const struct {
    String Page;
    std::string Expected;
  } cases[] = {
      {u"<table><tbody><tr><td>a</td></tr></tbody>after</table>",
       "'after' table tbody tr td 'a' /td /tr /tbody /table"},
      {u"<table><caption>c</caption>after</table>", "'after' table caption 'c' /caption /table"},
      {u"<p>x<table><tbody><tr><td>a</td></tr></tbody>t</table>",
       "p 'x' 't' table tbody tr td 'a' /td /tr /tbody /table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Page));
    EXPECT_EQ(Corrected(c.Page), c.Expected);
  }
}

TEST(TdxHtmlCorrector, CommentsGoExceptFragmentMarks) {
  EXPECT_EQ(Corrected(u"a<!-- x -->b"), "'a' 'b'");
  EXPECT_EQ(Corrected(u"<b>a</b> <!--StartFragment--> c<!--EndFragment--> <p>"),
            "b 'a' /b !StartFragment ' ' ' c' ' ' !EndFragment p");
  // The elements next to the marks were dropped: the marks go to the ends.
  EXPECT_EQ(Corrected(u"<td><!--StartFragment-->x<!--EndFragment--></td>"),
            "!StartFragment 'x' !EndFragment");
}

TEST(TdxHtmlCorrector, ReportsTheHtmlTag) {
  bool present = true;
  Corrected(u"<p>a", &present);
  EXPECT_FALSE(present);
  Corrected(u"<p>a<html>", &present);
  EXPECT_TRUE(present);
}

TEST(TdxHtmlCorrector, DeepAndBrokenTablesStayBounded) {
  // Tables nested far deeper than the limit, and a page of stray cells: the result closes
  // every table it opened, and the work stays proportional to the page.
  String deep;
  for (int i = 0; i < 20000; ++i) deep += u"<table><tr><td>x";
  String stray;
  for (int i = 0; i < 20000; ++i) stray += u"x<tr></tr>";
  for (const String& page : {deep, u"<table><tr><td></td></tr>" + stray + u"</table>"}) {
    TdxHtmlCorrector corrector;
    bool present = false;
    const TdxHtmlElementList result = corrector.GetCorrectedHtmlElements(ElementsOf(page), present);
    int depth = 0, maxDepth = 0;
    for (const TdxHtmlElementPtr& element : result) {
      if (element->ElementType() == TdxHtmlElementType::Content) continue;
      if (static_cast<const TdxTag&>(*element).NameID() != TdxHtmlTagNameID::Table) continue;
      depth += element->ElementType() == TdxHtmlElementType::OpenTag ? 1 : -1;
      maxDepth = std::max(maxDepth, depth);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_LE(maxDepth, TdxHtmlCorrector::MaxTableNesting);
  }
}

// Past the nesting limit a table's tags are dropped and its rows join the enclosing table: a row
// span written in such a table is cut to the rows it has itself, from the row of its cell, on a
// copy of the cell's tag, so that the page's own elements stay as they were read.
TEST(TdxHtmlCorrector, RowSpansInDroppedTablesReachNoFurtherThanTheirOwnRows) {
  String page;
  for (int i = 0; i < TdxHtmlCorrector::MaxTableNesting; ++i) page += u"<table><tr><td>";
  page +=
      u"<table><tr><td rowspan=9>a</td><td rowspan=2>b</td></tr><tr><td rowspan=7>c</td></tr>"
      u"<tr><td rowspan=1>d</td></tr></table>";
  const auto spans = [](const TdxHtmlElementList& AElements) {
    std::string result;
    for (const TdxHtmlElementPtr& element : AElements) {
      if (element->ElementType() != TdxHtmlElementType::OpenTag) continue;
      for (const TdxAttribute& attribute : static_cast<const TdxTag&>(*element).Attributes())
        if (attribute.Name == u"ROWSPAN") result += platform::ToUtf8(attribute.Value) + " ";
    }
    return result;
  };
  const TdxHtmlElementList elements = ElementsOf(page);
  TdxHtmlCorrector corrector;
  bool present = false;
  EXPECT_EQ(spans(corrector.GetCorrectedHtmlElements(elements, present)), "3 2 2 1 ");
  EXPECT_EQ(spans(elements), "9 2 7 1 ");
  // Within the limit a span stays as written: the reader holds it to the table's rows.
  EXPECT_EQ(
      spans(corrector.GetCorrectedHtmlElements(ElementsOf(u"<table><tr><td rowspan=9>a</table>"), present)),
      "9 ");
}

}  // namespace
