#include <gtest/gtest.h>

#include <string>

#include "platform/core/Stream.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlWriter.h"

using platform::MemoryStream;
using platform::XmlException;
using platform::XmlNodeType;
using platform::XmlReader;
using platform::XmlWriter;

TEST(PlatformXmlWriter, WritesWhatTheReaderReadsBack) {
  MemoryStream stream;
  {
    XmlWriter writer(stream);
    writer.StartDocument();
    writer.StartElement("root");
    writer.WriteAttribute("xmlns", std::string_view("urn:a"));
    writer.WriteAttribute("n", int64_t{-42});
    writer.WriteAttribute("text", String(u"a<b>&\"c\" \u0416"));
    writer.StartElement("empty");
    writer.EndElement();
    writer.WriteElementString("t", u" caf\u00E9 & <tag> \U0001F600 ");
    writer.WriteElementString("none", String());
    writer.EndDocument();
  }
  const std::string text(stream.Data().begin(), stream.Data().end());
  EXPECT_NE(text.find("standalone=\"yes\""), std::string::npos);
  EXPECT_NE(text.find("<empty/>"), std::string::npos);
  EXPECT_NE(text.find("<none/>"), std::string::npos);

  XmlReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.LocalName(), u"root");
  EXPECT_EQ(reader.GetAttribute(u"n"), u"-42");
  EXPECT_EQ(reader.GetAttribute(u"text"), u"a<b>&\"c\" \u0416");
  while (reader.Read() && reader.LocalName() != u"t") {
  }
  EXPECT_EQ(reader.ReadElementText(), u" caf\u00E9 & <tag> \U0001F600 ");
}

TEST(PlatformXmlWriter, CharactersXmlForbidsAreEncodedOrDropped) {
  for (bool encode : {true, false}) {
    MemoryStream stream;
    {
      XmlWriter writer(stream);
      writer.EncodeInvalidXmlCharAsUCS2 = encode;
      writer.StartDocument();
      writer.WriteElementString("t", String(u"a\u0001b\u001Fc") + Char(0xD800) + u"d");
      writer.EndDocument();
    }
    const std::string text(stream.Data().begin(), stream.Data().end());
    XmlReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_TRUE(reader.Read());
    // A lone surrogate was already U+FFFD when the text became UTF-8.
    EXPECT_EQ(reader.ReadElementText(), encode ? u"a_x0001_b_x001F_c\uFFFDd" : u"abc\uFFFDd");
  }
}

TEST(PlatformXmlWriter, StreamFailuresPassOn) {
  class FullDisk : public MemoryStream {
   public:
    int64_t Write(const void*, int64_t) override { throw platform::IOException(u"disk full"); }
  } target;
  XmlWriter writer(target);
  EXPECT_THROW(
      {
        writer.StartDocument();
        writer.StartElement("a");
        writer.WriteString(std::string(100000, 'x'));
        writer.EndDocument();
      },
      platform::IOException);
}

TEST(PlatformXmlReader, DeepNestingIsRefusedWithAnError) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<a>";
  for (int i = 0; i < 100000; ++i) text += "</a>";
  XmlReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_THROW(
      {
        while (reader.Read()) {
        }
      },
      XmlException);
}

TEST(PlatformXmlReader, ADocumentTypeCanBeProhibited) {
  const std::string text = "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>";
  XmlReader allowed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_NO_THROW({
    while (allowed.Read()) {
    }
  });
  XmlReader strict(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  strict.ProhibitDocumentType = true;
  EXPECT_THROW(
      {
        while (strict.Read()) {
        }
      },
      XmlException);
}

TEST(PlatformXmlWriter, PrefixedNamesDeclareTheirNamespaceOnce) {
  MemoryStream stream;
  {
    XmlWriter writer(stream);
    writer.StartDocument();
    writer.StartElement("w", "document", "urn:main");
    writer.StartElement("w", "p", "urn:main");
    writer.WriteAttribute("w", "val", "urn:main", "1");
    writer.WriteAttribute("r", "id", "urn:rel", "x");
    writer.StartElement("w", "t", "urn:main");
    writer.WriteAttribute("xml", "space", "", "preserve");
    writer.EndElement();
    writer.EndElement();
    writer.StartElement("w", "p", "urn:other");  // a rebinding is declared where it happens
    writer.EndElement();
    writer.EndDocument();
  }
  const std::string text(stream.Data().begin(), stream.Data().end());
  EXPECT_NE(text.find("<w:document xmlns:w=\"urn:main\"><w:p w:val=\"1\" xmlns:r=\"urn:rel\" r:id=\"x\">"
                      "<w:t xml:space=\"preserve\"/></w:p><w:p xmlns:w=\"urn:other\"/></w:document>"),
            std::string::npos)
      << text;

  XmlReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ASSERT_TRUE(reader.Read());
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.NamespaceURI(), u"urn:main");
  EXPECT_EQ(reader.GetAttribute(u"id", u"urn:rel"), u"x");
  EXPECT_EQ(reader.LookupNamespace(u"r"), u"urn:rel");
  EXPECT_EQ(reader.LookupNamespace(u"q"), std::nullopt);
}
