#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestSupport.h"
#include "richedit/formats/html/HtmlCssTextWriter.h"
#include "richedit/formats/html/HtmlExportUtils.h"
#include "richedit/formats/html/HtmlTextWriter.h"
#include "richedit/formats/html/HtmlWebControls.h"

namespace {

std::string U8(const String& AText) { return platform::ToUtf8(AText); }

// Runs AWrite on a fresh writer and answers what it wrote.
template <typename TWrite>
std::string Written(TWrite AWrite) {
  TdxStringHtmlOutput output;
  TdxHtmlTextWriter writer(output);
  AWrite(writer);
  return U8(output.Text());
}

}  // namespace

TEST(HtmlExportUtils, EncodersAndDecoder) {
  EXPECT_EQ(U8(htmlexport::HtmlAttributeEncode(u"<a href=\"x\">&>")), "&lt;a href=&quot;x&quot;>&amp;>");
  EXPECT_EQ(U8(htmlexport::HtmlEncode(u"<<\u00E9\u20AC\u00A0>")), "&lt;&lt;&#233;\u20AC&#160;&gt;");
  struct TCase {
    const char16_t* Text;
    const char* Decoded;
  };
  for (const TCase& c : std::initializer_list<TCase>{{u"&lt;b&gt;", "<b>"},
                                                     {u"&#65;&#x42;&#X43;", "ABC"},
                                                     {u"&nosuch;", "&nosuch;"},
                                                     {u"& b", "& b"},
                                                     {u"&AMP;", "&AMP;"},
                                                     {u"&#xZZ;", "&xZZ;"},
                                                     {u"&apos;", "&apos;"}}) {
    SCOPED_TRACE(U8(c.Text));
    EXPECT_EQ(U8(htmlexport::HtmlDecode(c.Text)), c.Decoded);
  }
  EXPECT_EQ(U8(htmlexport::UrlPathEncode(u"a b/\u00E4.png?x=\u00E4 y")), "a%20b/%c3%a4.png?x=\u00E4 y");
  EXPECT_TRUE(htmlexport::IsUncSharePath(u"\\\\server"));
  EXPECT_TRUE(htmlexport::IsUncSharePath(u"//x"));
  EXPECT_FALSE(htmlexport::IsUncSharePath(u"/x"));
  EXPECT_FALSE(htmlexport::IsUncSharePath(u"//"));
}

TEST(HtmlExportUtils, CssColoursAndFontSizes) {
  EXPECT_EQ(U8(htmlexport::GetCssColor(0x80FF0000u)), "#FF7F7F");
  EXPECT_EQ(U8(htmlexport::GetCssColor(0x00FFFFFFu)), "transparent");
  EXPECT_EQ(U8(htmlexport::GetCssColor(0x00123456u)), "#FFFFFF");
  EXPECT_EQ(U8(htmlexport::GetCssColor(0)), "#FFFFFF");
  EXPECT_EQ(U8(htmlexport::GetCssColor(0xFF000000u)), "#000000");
  EXPECT_EQ(U8(htmlexport::GetCssFontSize(10.26f, TdxGraphicUnit::guPoint)), "10.3pt");
  EXPECT_EQ(U8(htmlexport::GetCssFontSize(11, TdxGraphicUnit::guPoint)), "11pt");
}

TEST(TdxWebUnit, ParsesAndRefuses) {
  struct TCase {
    const char16_t* Text;
    TdxWebUnitType Type;
    double Value;
  };
  for (const TCase& c : std::initializer_list<TCase>{{u"12px", TdxWebUnitType::Pixel, 12},
                                                     {u"12.7px", TdxWebUnitType::Pixel, 12},
                                                     {u"  1.5EM ", TdxWebUnitType::Em, 1.5},
                                                     {u"10", TdxWebUnitType::Pixel, 10}}) {
    SCOPED_TRACE(U8(c.Text));
    const TdxWebUnit unit = TdxWebUnit::Parse(c.Text);
    EXPECT_EQ(unit.Type(), c.Type);
    EXPECT_EQ(unit.Value(), c.Value);
  }
  EXPECT_THROW_MESSAGE(TdxWebUnit::Parse(u"12zz"), platform::ArgumentOutOfRangeException, u"value");
  EXPECT_THROW_MESSAGE(TdxWebUnit::Parse(u"abc"), platform::Exception, u"UnitParseNoDigits");
  EXPECT_THROW_MESSAGE(TdxWebUnit::Parse(u"1-2pt"), platform::Exception, u"UnitParseNumericPart");
  EXPECT_THROW_MESSAGE(TdxWebUnit::Parse(u"40000pt"), platform::ArgumentOutOfRangeException, u"value");
  EXPECT_EQ(U8(TdxWebUnit(10.5, TdxWebUnitType::Point).ToString()), "10.5pt");
  EXPECT_EQ(TdxWebFontUnit::Parse(u"X-Large").Type(), TdxWebFontSize::XLarge);
  EXPECT_EQ(U8(TdxWebFontUnit::Parse(u"14pt").ToString()), "14pt");
  EXPECT_EQ(U8(TdxWebFontUnit(TdxWebFontSize::AsUnit).ToString()), "10pt");
}

TEST(TdxStateBag, KeysIgnoreCaseAndAnEmptyValueRemoves) {
  TdxStateBag bag;
  bag.SetItem(u"Class", String(u"x"));
  EXPECT_EQ(U8(bag.GetText(u"class")), "x");
  bag.SetItem(u"class", String());
  EXPECT_TRUE(bag.Contains(u"CLASS"));
  bag.SetItem(u"class", std::monostate());
  EXPECT_FALSE(bag.Contains(u"class"));
}

TEST(TdxHtmlTextWriter, TagsLayOutAndCloseAsTheirKindSays) {
  EXPECT_THROW_MESSAGE(Written([](TdxHtmlTextWriter& W) { W.RenderEndTag(); }),
                       platform::InvalidOperationException, u"HTMLTextWriterUnbalancedPop");
  EXPECT_EQ(Written([](TdxHtmlTextWriter& W) {
              W.RenderBeginTag(TdxHtmlTextWriterTag::Html);
              W.RenderBeginTag(TdxHtmlTextWriterTag::Body);
              W.RenderBeginTag(u"DIV");
              W.RenderBeginTag(TdxHtmlTextWriterTag::P);
              W.Write(u"word");
              for (int i = 0; i < 4; ++i) W.RenderEndTag();
            }),
            "<html>\r\n\t<body>\r\n\t\t<div>\r\n\t\t\t<p>word</p></div>\r\n\t</body>\r\n</html>\r\n");
  EXPECT_EQ(Written([](TdxHtmlTextWriter& W) {
              W.AddAttribute(TdxHtmlTextWriterAttribute::Src, String(u"a b.png"));
              W.AddAttribute(TdxHtmlTextWriterAttribute::Alt, String(u"x\"y"));
              W.RenderBeginTag(TdxHtmlTextWriterTag::Img);
              W.RenderEndTag();
              W.WriteBreak();
            }),
            "<img src=\"a%20b.png\" alt=\"x&quot;y\" /><br />");
  // Same name replaces in place; a name in another case is another attribute; an absent value is
  // a bare name, an empty one is written empty; a name outside the table keeps its case.
  EXPECT_EQ(Written([](TdxHtmlTextWriter& W) {
              W.AddAttribute(TdxHtmlTextWriterAttribute::Name, String(u"1"));
              W.AddAttribute(u"NAME", String(u"2"));
              W.AddAttribute(TdxHtmlTextWriterAttribute::Name, String(u"3"));
              W.AddAttribute(u"nowrap", std::nullopt);
              W.AddAttribute(u"title", String());
              W.RenderBeginTag(u"Custom");
              W.RenderEndTag();
            }),
            "<Custom Name=\"3\" NAME=\"2\" nowrap title=\"\">\r\n</Custom>\r\n");
  // Pending declarations come before the style attribute's own text.
  EXPECT_EQ(Written([](TdxHtmlTextWriter& W) {
              W.AddStyleAttribute(TdxHtmlTextWriterStyle::Color, u"red");
              W.AddAttribute(TdxHtmlTextWriterAttribute::Style, String(u"width:5px"));
              W.RenderBeginTag(TdxHtmlTextWriterTag::Span);
              W.RenderEndTag();
            }),
            "<span style=\"color:red;width:5px\"></span>");
}

TEST(TdxHtmlTextWriter, EveryAttributeValueIsEncodedForItsPlace) {
  // Attributes that the table does not mark for encoding are encoded too: an id or target made
  // from a document's name can never end its attribute.
  EXPECT_EQ(Written([](TdxHtmlTextWriter& W) {
              W.AddAttribute(TdxHtmlTextWriterAttribute::Id, String(u"a\"b<c&"));
              W.AddAttribute(TdxHtmlTextWriterAttribute::Target, String(u"\"><script>"));
              W.AddAttribute(TdxHtmlTextWriterAttribute::Href, String(u"x\"y z"));
              W.AddStyleAttribute(TdxHtmlTextWriterStyle::FontFamily, u"A\"&B");
              W.RenderBeginTag(TdxHtmlTextWriterTag::A);
              W.RenderEndTag();
            }),
            "<a id=\"a&quot;b&lt;c&amp;\" target=\"&quot;>&lt;script>\" href=\"x&quot;y%20z\" "
            "style=\"font-family:A&quot;&amp;B;\"></a>");
}

TEST(TdxHtmlTextWriter, EncodedTextAndUrls) {
  EXPECT_EQ(Written([](TdxHtmlTextWriter& W) { W.WriteEncodedText(u"a\u00A0<b"); }), "a&nbsp;&lt;b");
  EXPECT_THROW_MESSAGE(Written([](TdxHtmlTextWriter& W) { W.WriteEncodedText(u""); }),
                       platform::ArgumentException, u"text");
  EXPECT_EQ(Written([](TdxHtmlTextWriter& W) { W.WriteEncodedUrlParameter(u"a b&c"); }), "a+b%26c");
  EXPECT_EQ(Written([](TdxHtmlTextWriter& W) { W.WriteEncodedUrl(u"a b?c d"); }), "a%20b?c d");
}

TEST(TdxCssStyleCollection, ByNameBeforeByKeyAndEachPropertyOnce) {
  TdxCssStyleCollection style;
  style.Add(u"color", u"red");
  style.Add(TdxHtmlTextWriterStyle::Color, u"blue");
  EXPECT_EQ(U8(style.Value()), "color:blue;");
  TdxCssStyleCollection other;
  other.Add(TdxHtmlTextWriterStyle::Width, u"5px");
  other.Add(u"margin", u"0");
  EXPECT_EQ(U8(other.Value()), "margin:0;width:5px;");
  TdxCssStyleCollection urls;
  urls.Add(u"background-image", u"url( a b.png )");
  urls.Add(u"list-style-image", u"img.png");
  EXPECT_EQ(U8(urls.Value()), "background-image:url(a%20b.png);list-style-image:url(img.png);");
  struct TCase {
    const char16_t* Source;
    const char* Parsed;
  };
  for (const TCase& c : std::initializer_list<TCase>{{u"color:red", "color:red;"},
                                                     {u"a:1;b:2", "a:1;b:2;"},
                                                     {u"a:1;a:2", "a:2;"},
                                                     {u"color red", ""}}) {
    SCOPED_TRACE(U8(c.Source));
    TdxCssStyleCollection parsed;
    parsed.SetValue(c.Source);
    parsed.Add(u"z", u"0");
    parsed.Remove(u"z");
    EXPECT_EQ(U8(parsed.BuildString()), c.Parsed);
  }
  EXPECT_THROW_MESSAGE(style.Add(u"", u"x"), platform::ArgumentException, u"key");
}

TEST(TdxCssStyleCollection, FontFamiliesAreCssStrings) {
  EXPECT_EQ(U8(htmlexport::QuoteFontFamily(u"Times New Roman")), "Times New Roman");
  EXPECT_EQ(U8(htmlexport::QuoteFontFamily(u"Univers 55")), "'Univers 55'");
  // Nothing of a hostile name can end the string, the declaration, the rule or the element.
  const String escaped = htmlexport::QuoteFontFamily(u"x'\";}</style>\\\x01");
  for (Char c : {u'\'', u'"', u';', u'}', u'<', u'>', Char(1)})
    EXPECT_EQ(escaped.find(c), String::npos) << U8(escaped);
  EXPECT_EQ(U8(htmlexport::TextDecorationText(true, true)), " line-through underline");
}

TEST(TdxWebStyle, DeclarationsFromTheControlStyle) {
  auto render = [](auto ASetUp) {
    return Written([&](TdxHtmlTextWriter& W) {
      TdxHtmlGenericControl span(TdxHtmlTextWriterTag::Span);
      ASetUp(span);
      span.RenderControl(W);
    });
  };
  EXPECT_EQ(render([](TdxHtmlControl& C) { C.SetBorderWidth(TdxWebUnit::Pixel(1)); }),
            "<span style=\"display:inline-block;border-width:1px;border-style:solid;\"></span>");
  EXPECT_EQ(render([](TdxHtmlControl& C) {
              C.SetBorderWidth(TdxWebUnit::Pixel(0));
              C.ControlStyle().Font().SetNames({u"Arial", u"Tahoma"});
            }),
            "<span style=\"display:inline-block;border-width:0px;font-family:Arial,Tahoma;\"></span>");
  EXPECT_EQ(render([](TdxHtmlControl& C) { C.ControlStyle().Font().SetOverline(true); }),
            "<span style=\"text-decoration: overline;\"></span>");
  EXPECT_EQ(render([](TdxHtmlControl& C) {
              C.SetCssClass(u"x");
              C.ControlStyle().SetRegisteredCssClass(u"r");
              C.ControlStyle().SetForeColor(0xFFFF0000u);
              C.SetEnabled(false);
            }),
            "<span disabled=\"disabled\" class=\"x r\"></span>");
  TdxWebStyle style;
  EXPECT_TRUE(style.IsEmpty());
  style.SetForeColor(0);
  EXPECT_FALSE(style.IsEmpty());
  EXPECT_THROW_MESSAGE(style.SetWidth(TdxWebUnit(-1, TdxWebUnitType::Point)),
                       platform::ArgumentOutOfRangeException, u"value");
  EXPECT_THROW_MESSAGE(style.SetHeight(TdxWebUnit(-1, TdxWebUnitType::Point)),
                       platform::ArgumentOutOfRangeException, u"AValue");
  style.Font().SetName(u"Arial");
  style.Font().SetSize(TdxWebFontUnit(TdxWebFontSize::Large));
  EXPECT_EQ(U8(style.Font().ToString()), "Arial, large");
}

TEST(TdxWebControls, TreesRenderTheirParts) {
  TdxHtmlAnchor anchor;
  anchor.SetHRef(u"#x");
  TdxHtmlLiteralControl literal(u"&lt;");
  anchor.Controls().Add(&literal);
  EXPECT_EQ(Written([&](TdxHtmlTextWriter& W) { anchor.RenderControl(W); }), "<a href=\"#x\">&lt;</a>");
  EXPECT_THROW_MESSAGE(literal.Controls().Add(&anchor), platform::Exception, u"Add");

  // Moving a child to another parent takes it out of the first.
  TdxEmptyWebControl wrapper;
  wrapper.SetAttribute(u"id", u"ignored");
  wrapper.Controls().Add(&literal);
  EXPECT_FALSE(anchor.Controls().Contains(&literal));
  EXPECT_EQ(Written([&](TdxHtmlTextWriter& W) { wrapper.RenderControl(W); }), "&lt;");

  TdxWebImageControl image;
  image.SetImageUrl(u"a b.png");
  image.SetGenerateEmptyAlternateText(true);
  EXPECT_EQ(Written([&](TdxHtmlTextWriter& W) { image.RenderControl(W); }),
            "<img src=\"a%20b.png\" alt=\"\" style=\"border-width:0px;\" />");
  image.SetAlternateText(u"t");
  image.SetGenerateEmptyAlternateText(false);
  EXPECT_EQ(image.AlternateText(), u"");

  TdxHtmlGenericControl container(TdxHtmlTextWriterTag::Div);
  EXPECT_EQ(container.InnerHtml(), u"");
  container.SetInnerHtml(u"x");
  EXPECT_EQ(container.InnerHtml(), u"x");
  EXPECT_EQ(container.Controls().Count(), 1);

  TdxHtmlGenericControl parent(TdxHtmlTextWriterTag::Div);
  TdxHtmlGenericControl child(TdxHtmlTextWriterTag::Span);
  parent.Controls().Add(&child);
  parent.SetVisible(false);
  child.SetVisible(true);
  EXPECT_FALSE(child.Visible());
  child.SetID(u"a:b");
  EXPECT_EQ(child.ClientID(), u"a_b");
}

TEST(TdxStyleWebControl, OneClassPerTextAndCollidingNamesKeptApart) {
  TdxStyleWebControl styles;
  const String first = styles.RegisterCssClass(u"color:red;");
  EXPECT_EQ(styles.RegisterCssClass(u"COLOR:RED;"), first);
  EXPECT_EQ(first.rfind(u"cs", 0), 0u);
  // "AQ" and "BA" hash alike (0x41 * 16 + 0x51 = 0x42 * 16 + 0x41): each keeps a class of its own.
  ASSERT_EQ(TdxStyleWebControl::GetCssClassName(u"aQ"), TdxStyleWebControl::GetCssClassName(u"bA"));
  const String nameA = styles.RegisterCssClass(u"aQ"), nameB = styles.RegisterCssClass(u"bA");
  EXPECT_NE(nameA, nameB);
  EXPECT_EQ(styles.RegisterCssClass(u"bA"), nameB);
  EXPECT_EQ(U8(TdxStyleWebControl::GetCssClassName(u"")), "cs");
  const std::string rendered = Written([&](TdxHtmlTextWriter& W) { styles.RenderControl(W); });
  EXPECT_EQ(rendered.find("<style type=\"text/css\">\r\n"), 0u) << rendered;
  EXPECT_NE(rendered.find("." + U8(first) + "{color:red;}\r\n"), std::string::npos) << rendered;
}
