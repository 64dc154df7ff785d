#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/Stream.h"
#include "platform/xml/XmlReader.h"

using platform::XmlException;
using platform::XmlNodeType;
using platform::XmlReader;

namespace {

struct Document {
  explicit Document(std::string AText) : Text(std::move(AText)) {}
  std::string Text;
  XmlReader Reader{reinterpret_cast<const uint8_t*>(Text.data()), Text.size()};
};

// Element local names in document order, with their depth.
std::string Outline(XmlReader& AReader) {
  std::string result;
  while (AReader.Read())
    if (AReader.NodeType() == XmlNodeType::Element)
      result += std::to_string(AReader.Depth()) + platform::ToUtf8(AReader.LocalName()) + " ";
  return result;
}

}  // namespace

TEST(PlatformXmlReader, ElementsAttributesNamespacesAndText) {
  Document d(R"(<?xml version="1.0" encoding="UTF-8"?>
<root xmlns="urn:a" xmlns:p="urn:p" id="1"><p:item p:name="x" plain="y"/><text>caf&#233; &amp; <b>bold</b></text></root>)");
  XmlReader& r = d.Reader;
  ASSERT_TRUE(r.Read());
  ASSERT_EQ(r.NodeType(), XmlNodeType::Element);
  EXPECT_EQ(r.LocalName(), u"root");
  EXPECT_EQ(r.NamespaceURI(), u"urn:a");
  EXPECT_EQ(r.GetAttribute(u"id"), u"1");
  EXPECT_FALSE(r.GetAttribute(u"missing").has_value());
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.Name(), u"p:item");
  EXPECT_EQ(r.Prefix(), u"p");
  EXPECT_EQ(r.NamespaceURI(), u"urn:p");
  EXPECT_TRUE(r.IsEmptyElement());
  EXPECT_EQ(r.Depth(), 1);
  EXPECT_EQ(r.AttributeCount(), 2);
  EXPECT_EQ(r.GetAttribute(u"name", u"urn:p"), u"x");
  EXPECT_EQ(r.GetAttribute(u"plain"), u"y");
  ASSERT_TRUE(r.MoveToFirstAttribute());
  EXPECT_EQ(r.NodeType(), XmlNodeType::Attribute);
  EXPECT_EQ(r.Value(), u"x");
  ASSERT_TRUE(r.MoveToNextAttribute());
  EXPECT_EQ(r.Value(), u"y");
  EXPECT_FALSE(r.MoveToNextAttribute());
  EXPECT_TRUE(r.MoveToElement());
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.LocalName(), u"text");
  EXPECT_EQ(r.ReadElementText(), u"caf\u00E9 & bold");
  EXPECT_EQ(r.NodeType(), XmlNodeType::EndElement);
}

TEST(PlatformXmlReader, SkipJumpsOverASubtree) {
  Document d("<a><b><c/><c>t</c></b><d/></a>");
  ASSERT_TRUE(d.Reader.Read());
  ASSERT_TRUE(d.Reader.Read());
  EXPECT_EQ(d.Reader.LocalName(), u"b");
  ASSERT_TRUE(d.Reader.Skip());
  EXPECT_EQ(d.Reader.LocalName(), u"d");
}

TEST(PlatformXmlReader, MalformedDocumentsRaise) {
  for (const char* text : {"<a><b></a>", "<a x='1' x='2'/>", "<a>&undefined;</a>", "<p:a/>", "", "<a>"}) {
    SCOPED_TRACE(text);
    Document d(text);
    EXPECT_THROW(Outline(d.Reader), XmlException);
  }
}

TEST(PlatformXmlReader, ExternalEntitiesAreNeverLoaded) {
  char path[] = "/tmp/xml-secret-XXXXXX";
  const int handle = mkstemp(path);
  ASSERT_GE(handle, 0);
  ::close(handle);
  std::ofstream(path) << "SECRET";
  Document d(std::string("<!DOCTYPE a [<!ENTITY e SYSTEM \"file://") + path + "\">]><a>[&e;]</a>");
  String text;
  try {
    while (d.Reader.Read())
      if (d.Reader.NodeType() == XmlNodeType::Element) text = d.Reader.ReadElementText();
  } catch (const XmlException&) {
  }
  std::remove(path);
  EXPECT_EQ(text.find(u"SECRET"), String::npos);
}

TEST(PlatformXmlReader, NestedEntitiesAreNotExpanded) {
  // Each level names the previous one ten times: 10^9 copies if anything expanded it.
  std::string text = "<!DOCTYPE a [<!ENTITY e0 \"lol\">";
  for (int i = 1; i < 10; ++i) {
    std::string body;
    for (int k = 0; k < 10; ++k) body += "&e" + std::to_string(i - 1) + ";";
    text += "<!ENTITY e" + std::to_string(i) + " \"" + body + "\">";
  }
  text += "]><a>&e9;</a>";
  Document d(text);
  size_t total = 0;
  try {
    while (d.Reader.Read()) total += d.Reader.Value().size();
  } catch (const XmlException&) {
  }
  EXPECT_LT(total, 100000u);
}

TEST(PlatformXmlReader, ReadsFromAStreamAndPassesItsErrorsOn) {
  std::string text = "<list>";
  for (int i = 0; i < 5000; ++i) text += "<item n=\"" + std::to_string(i) + "\"/>";
  text += "</list>";
  platform::MemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  XmlReader reader(stream);
  int items = 0;
  while (reader.Read())
    if (reader.LocalName() == u"item") ++items;
  EXPECT_EQ(items, 5000);

  class FailingStream : public platform::MemoryStream {
   public:
    int64_t Read(void*, int64_t) override { throw platform::IOException(u"disk gone"); }
  } failing;
  XmlReader broken(failing);
  EXPECT_THROW(broken.Read(), platform::IOException);
}
