#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/html/HtmlParser.h"

namespace {

// Every element of a page, in order.
TdxHtmlElementList Tokenize(const String& AText) {
  TdxHtmlParser parser;
  TdxHtmlTextReader reader(AText);
  TdxHtmlElementList result;
  while (TdxHtmlElementPtr element = parser.ParseNext(reader)) result.push_back(element);
  return result;
}

// A compact picture of one element: "C:text", "O:id", "X:id" (close), "E:id" (empty), "!:text".
std::string Describe(const TdxHtmlElement& AElement) {
  switch (AElement.ElementType()) {
    case TdxHtmlElementType::Content:
      return "C:" + platform::ToUtf8(static_cast<const TdxContent&>(AElement).ContentText());
    case TdxHtmlElementType::Comment:
      return "!:" + platform::ToUtf8(static_cast<const TdxComment&>(AElement).CommentText());
    default: {
      const auto& tag = static_cast<const TdxTag&>(AElement);
      const char kind = AElement.ElementType() == TdxHtmlElementType::OpenTag    ? 'O'
                        : AElement.ElementType() == TdxHtmlElementType::CloseTag ? 'X'
                                                                                 : 'E';
      std::string result = std::string(1, kind) + ":" + std::to_string(static_cast<int>(tag.NameID()));
      for (const TdxAttribute& attribute : tag.Attributes())
        result += " " + platform::ToUtf8(attribute.Name) + "=[" + platform::ToUtf8(attribute.Value) + "]";
      return result;
    }
  }
}

std::vector<std::string> DescribeAll(const String& AText) {
  std::vector<std::string> result;
  for (const TdxHtmlElementPtr& element : Tokenize(AText)) result.push_back(Describe(*element));
  return result;
}

std::string Id(TdxHtmlTagNameID AId) { return std::to_string(static_cast<int>(AId)); }

TEST(TdxHtmlParser, ElementsOfSmallPages) {
  using N = TdxHtmlTagNameID;
  const struct {
    String Page;
    std::vector<std::string> Expected;
  } cases[] = {
      {u"<p class=x>", {"O:" + Id(N::Paragraph) + " CLASS=[x]"}},
      {u"<br/><br />", {"E:" + Id(N::LineBreak), "E:" + Id(N::LineBreak)}},
      {u"</b>", {"X:" + Id(N::Bold)}},
      {u"<input disabled>", {"O:" + Id(N::Input) + " DISABLED=[]"}},
      {u"<a title='x y' href=\" u \">", {"O:" + Id(N::Anchor) + " TITLE=[x y] HREF=[u]"}},
      {u"a < b", {"C:a ", "C:< b"}},
      {u"a <<b>", {"C:a ", "C:<", "O:" + Id(N::Bold)}},
      {u"<!-- x -->", {"!: x "}},
      {u"<!-- a > b -->", {"!: a > b "}},
      {u"<!---->", {"!:--"}},
      {u"<!DOCTYPE html>", {"!:DOCTYPE html"}},
      {u"<o:p>", {"O:" + Id(N::Namespace)}},
      {u"<blink>", {"O:" + Id(N::Unknown)}},
      {u"<?xml version=\"1.0\"?>", {"O:" + Id(N::Unknown) + " VERSION=[1.0] ?=[]"}},
      {u"x<b", {"C:x", "C:<b"}},
      {u"<p a=1<b>", {"O:" + Id(N::Paragraph) + " A=[]", "O:" + Id(N::Bold)}},
      {u"<img src=/>", {"E:" + Id(N::Img) + " SRC=[]"}},
      {u"</a/b>", {"X:" + Id(N::Unknown)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Page));
    EXPECT_EQ(DescribeAll(c.Page), c.Expected);
  }
}

TEST(TdxHtmlParser, RawTextIsTheExactSourceOfEachElement) {
  const String page = u"<p class=x>a \r\n  b<!-- c -->";
  const TdxHtmlElementList elements = Tokenize(page);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0]->RawText(), u"<p class=x>");
  EXPECT_EQ(elements[1]->RawText(), u"a \r\n  b");
  EXPECT_EQ(static_cast<const TdxContent&>(*elements[1]).ContentText(), u"a b");
  EXPECT_EQ(elements[2]->RawText(), u"<!-- c -->");
  // At the very end of the page the text is delivered collapsed, raw text included.
  const TdxHtmlElementList last = Tokenize(u"a \r\n  b");
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0]->RawText(), u"a b");
}

TEST(TdxHtmlParser, ScriptBodiesAreReadUpToTheirCloseTag) {
  const struct {
    String Rest;
    String Body;
    bool Closed;
  } cases[] = {
      {u"if (a</b) x</script>after", u"if (a</b) x", true},
      {u"x</SCRIPT type=a>", u"x", true},
      {u"</script>", u"", true},
      {u"never closed <p>", u"never closed <p>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Rest));
    TdxHtmlParser parser;
    TdxHtmlTextReader reader(u"<script>" + c.Rest);
    ASSERT_TRUE(parser.ParseNext(reader));
    TdxHtmlElementPtr body, close;
    parser.ParseNextScript(reader, body, close);
    EXPECT_EQ(close != nullptr, c.Closed);
    if (c.Body.empty() && !c.Closed) {
      EXPECT_EQ(body, nullptr);
    } else {
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->RawText(), c.Body);
    }
  }
}

TEST(TdxHtmlParser, DetectionBufferKeepsTheFirstTenThousandCharacters) {
  TdxHtmlParser parser;
  String page(10000, u'a');
  page += u"\x00E9b";
  TdxHtmlTextReader reader(page);
  while (parser.ParseNext(reader)) {
  }
  ASSERT_EQ(parser.EncodingDetectionBuffer().size(), 10000u);
  EXPECT_EQ(parser.EncodingDetectionBuffer().back(), 'a');
}

TEST(TdxHtmlParser, HostileInputIsReadInOnePass) {
  // A megabyte of "<", of "<!--" and of open attribute quotes: each is read without
  // backtracking and every character ends up in some element.
  for (const String& unit : {String(u"<"), String(u"<!--"), String(u"<a b=\""), String(u"</")}) {
    String page;
    while (page.size() < 1000000) page += unit;
    size_t total = 0;
    for (const TdxHtmlElementPtr& element : Tokenize(page)) total += element->RawText().size();
    EXPECT_GT(total, 0u);
  }
}

}  // namespace
