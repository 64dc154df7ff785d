/*
 * Tests the reader from outside, on documents built in memory or served from a stream. The helpers
 * turn a whole read into one string, an outline, an error message or a full trace, so a case is
 * compared in a single step. The limit tests expect exact messages with line numbers, and run most
 * documents both from memory and from a stream. The last tests read the same input with and
 * without the worker and expect equal traces, then drop readers midway.
 */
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

// Keeps a text and a reader over it together. Text has to stay declared before Reader: members are
// initialized in that order, and the reader keeps a pointer to the bytes of Text. As the reader
// cannot be copied, neither can a Document, so the pointer stays good.
struct Document {
  explicit Document(std::string AText) : Text(std::move(AText)) {}
  std::string Text;
  XmlReader Reader{reinterpret_cast<const uint8_t*>(Text.data()), Text.size()};
};

// Element local names in document order, with their depth.
std::string Outline(XmlReader& AReader) {
  // <a><b/></a> gives "0a 1b ". The loop runs to the end of the document, so callers also use it
  // to bring out an error anywhere in it.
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
  // The first node is the root element: the XML declaration before it is not reported as a node.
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
  // The UTF-8 form by namespace: a name in another namespace, or in none, is not the attribute.
  std::string value;
  EXPECT_TRUE(r.GetAttributeUtf8("name", "urn:p", value));
  EXPECT_EQ(value, "x");
  EXPECT_FALSE(r.GetAttributeUtf8("name", "urn:a", value));
  // A null namespace asks for an attribute in no namespace, so p:name does not match although its
  // local name does.
  EXPECT_FALSE(r.GetAttributeUtf8("name", nullptr, value));
  EXPECT_TRUE(r.GetAttributeUtf8("plain", nullptr, value));
  EXPECT_EQ(value, "y");
  ASSERT_TRUE(r.MoveToFirstAttribute());
  EXPECT_EQ(r.NodeType(), XmlNodeType::Attribute);
  EXPECT_EQ(r.Value(), u"x");
  ASSERT_TRUE(r.MoveToNextAttribute());
  EXPECT_EQ(r.Value(), u"y");
  EXPECT_FALSE(r.MoveToNextAttribute());
  EXPECT_TRUE(r.MoveToElement());
  // From the element, not from its attributes, the next node is the start of text, as p:item is
  // empty and has no end element.
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.LocalName(), u"text");
  // The character reference and the predefined &amp; come out as characters, and the text of the
  // nested b is joined on.
  EXPECT_EQ(r.ReadElementText(), u"caf\u00E9 & bold");
  EXPECT_EQ(r.NodeType(), XmlNodeType::EndElement);
}

TEST(PlatformXmlReader, SkipJumpsOverASubtree) {
  Document d("<a><b><c/><c>t</c></b><d/></a>");
  ASSERT_TRUE(d.Reader.Read());
  ASSERT_TRUE(d.Reader.Read());
  EXPECT_EQ(d.Reader.LocalName(), u"b");
  // From b, Skip passes c, the second c with its text and the end of b, and stops on d rather than
  // on the end element.
  ASSERT_TRUE(d.Reader.Skip());
  EXPECT_EQ(d.Reader.LocalName(), u"d");
}

TEST(PlatformXmlReader, MalformedDocumentsRaise) {
  // In turn: a mismatched end tag, a repeated attribute, an undeclared entity, an unbound prefix,
  // an empty input and an element left open. Some of these show after a few good nodes, so the
  // whole document is read.
  for (const char* text : {"<a><b></a>", "<a x='1' x='2'/>", "<a>&undefined;</a>", "<p:a/>", "", "<a>"}) {
    SCOPED_TRACE(text);
    Document d(text);
    EXPECT_THROW(Outline(d.Reader), XmlException);
  }
}

TEST(PlatformXmlReader, ExternalEntitiesAreNeverLoaded) {
  char path[] = "/tmp/xml-secret-XXXXXX";
  const int handle = mkstemp(path);
  // Stops here when no file could be made, since the check below would then pass without testing
  // anything.
  ASSERT_GE(handle, 0);
  ::close(handle);
  std::ofstream(path) << "SECRET";
  // The entity e names the file just written. If it were loaded, the element's text would be
  // "[SECRET]".
  Document d(std::string("<!DOCTYPE a [<!ENTITY e SYSTEM \"file://") + path + "\">]><a>[&e;]</a>");
  String text;
  // Raising is as good an outcome as leaving the reference alone; what counts is that the file's
  // content does not turn up.
  try {
    while (d.Reader.Read())
      if (d.Reader.NodeType() == XmlNodeType::Element) text = d.Reader.ReadElementText();
  } catch (const XmlException&) {
  }
  // Removed before the expectation, after either outcome of the read.
  std::remove(path);
  EXPECT_EQ(text.find(u"SECRET"), String::npos);
}

TEST(PlatformXmlReader, NestedEntitiesAreNotExpanded) {
  // Each level names the previous one ten times: 10^9 copies if anything expanded it.
  std::string text = "<!DOCTYPE a [<!ENTITY e0 \"lol\">";
  // e1 is ten times e0, e2 ten times e1 and so on up to e9, so a full expansion would be 3 * 10^9
  // characters, from a document of less than a thousand bytes.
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
  // The bound is far above the length of the document itself and far below what even e5, with
  // 300,000 characters, would add. A reader that raises also passes.
  EXPECT_LT(total, 100000u);
}

TEST(PlatformXmlReader, ReadsFromAStreamAndPassesItsErrorsOn) {
  std::string text = "<list>";
  // Makes about 79,000 bytes, so that the input is likely to be taken in several pieces with tags
  // cut at their borders.
  for (int i = 0; i < 5000; ++i) text += "<item n=\"" + std::to_string(i) + "\"/>";
  text += "</list>";
  platform::MemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  XmlReader reader(stream);
  int items = 0;
  while (reader.Read())
    if (reader.LocalName() == u"item") ++items;
  // Empty elements have no end element, so each item is counted once.
  EXPECT_EQ(items, 5000);

  class FailingStream : public platform::MemoryStream {
   public:
    // Fails on the first read, before the parser has seen a byte.
    int64_t Read(void*, int64_t) override { throw platform::IOException(u"disk gone"); }
  } failing;
  XmlReader broken(failing);
  // The stream's exception must come out with its own type, not as an XmlException about an empty
  // document. It is expected from Read, so making the reader must not raise it.
  EXPECT_THROW(broken.Read(), platform::IOException);
}

namespace {

// Reads a whole document under the given limits, from memory or from a stream; the message of
// the XmlException it raised, or "read".
std::string ReadUnderLimits(const std::string& AText, const platform::XmlLimits& ALimits, bool AFromStream) {
  try {
    // Declared before the reader, which does not own it, so it is destroyed after the reader.
    platform::MemoryStream stream(std::vector<uint8_t>(AText.begin(), AText.end()));
    std::unique_ptr<XmlReader> reader =
        AFromStream ? std::make_unique<XmlReader>(stream, ALimits)
                    : std::make_unique<XmlReader>(reinterpret_cast<const uint8_t*>(AText.data()),
                                                  AText.size(), ALimits);
    while (reader->Read()) {
    }
  } catch (const XmlException& e) {
    // Other exceptions are not caught and fail the calling test.
    return platform::ToUtf8(e.Message());
  }
  return "read";
}

// Attributes(2) gives ' a0="0" a1="1"'. The names differ because a repeated one would be malformed
// and raise for that reason instead of the limit.
std::string Attributes(int ACount) {
  std::string result;
  for (int i = 0; i < ACount; ++i) result += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return result;
}

// Puts the byte order mark first, then two bytes for each unit. The braces build a string of
// exactly two chars, so the zero byte of an ASCII letter is kept.
std::string Utf16(const std::u16string& AText, bool ABigEndian) {
  std::string result = ABigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : AText) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    result += ABigEndian ? std::string{high, low} : std::string{low, high};
  }
  return result;
}

}  // namespace

TEST(PlatformXmlReader, AnElementBeyondTheLimitsIsRefusedBeforeTheParserHoldsIt) {
  platform::XmlLimits limits;
  // Small limits keep the cases short: the fourth attribute or a tag of more than 200 bytes is
  // refused.
  limits.MaxAttributesPerElement = 3;
  limits.MaxTagLength = 200;
  struct TCase {
    const char* Name;
    std::string Text;
    std::string Expected;
  };
  // The refused documents are well-formed, so nothing but a limit can be the cause: the long end
  // tag has 3 + 250 + 1 = 254 bytes, and blanks before its ">" are allowed. In the namespace case
  // two declarations and two attributes make four. The line break in the second case shows that
  // the line reported is that of the tag, not of the document's start.
  const std::vector<TCase> cases{
      {"three attributes", "<r" + Attributes(3) + "/>", "read"},
      {"four attributes", "<r>\n<e" + Attributes(4) + "/></r>",
       "Invalid XML: an element has more than 3 attributes (line 2)"},
      {"namespace declarations count", R"(<r xmlns="urn:a" xmlns:b="urn:b" b:c="1" d="2"/>)",
       "Invalid XML: an element has more than 3 attributes (line 1)"},
      {"a tag longer than the limit", "<r a=\"" + std::string(300, 'x') + "\"/>",
       "Invalid XML: a tag is longer than 200 bytes (line 1)"},
      {"an end tag too", "<r></r" + std::string(250, ' ') + ">",
       "Invalid XML: a tag is longer than 200 bytes (line 1)"},
      {"long text is no tag", "<r>" + std::string(5000, 'x') + "</r>", "read"},
      // What looks like attributes in quoted values, comments, CDATA, instructions and a document
      // type is no attribute of a tag.
      {"quoted values", R"(<r a="=x=y=>" b='=>=' c="1"/>)", "read"},
      {"comment, CDATA, instruction",
       "<?pi a=1 b=2 c=3 d=4?><!-- <e a=1 b=2 c=3 d=4> --><r><![CDATA[<e a=1 b=2 c=3 d=4>]]>" +
           std::string(300, 'x') + "</r>",
       "read"},
      {"document type", R"(<!DOCTYPE r [<!ENTITY e "<x a='1' b='2' c='3' d='4'>"><!-- ] > -->]><r/>)",
       "read"},
  };
  // The bytes reach the reader whole in one case and piecewise in the other, and the message must
  // be the same.
  for (const TCase& test : cases)
    for (bool fromStream : {false, true}) {
      SCOPED_TRACE(std::string(test.Name) + (fromStream ? " (stream)" : " (memory)"));
      EXPECT_EQ(ReadUnderLimits(test.Text, limits, fromStream), test.Expected);
    }
}

// A document that may carry no document type takes texts longer than the parser's own cap of
// 10,000,000 bytes, and refuses only what goes past the reader's limits, saying which.
TEST(PlatformXmlReader, ADocumentWithoutADocumentTypeIsHeldToTheReadersOwnLimits) {
  // 11,000,000 bytes lie between the parser's cap and the default MaxTextLength of 134,217,728, so
  // the outcome depends on ProhibitDocumentType alone.
  const std::string longText = "<r><t>" + std::string(11000000, 'a') + "</t></r>";
  for (bool prohibit : {false, true}) {
    SCOPED_TRACE(prohibit);
    XmlReader reader(reinterpret_cast<const uint8_t*>(longText.data()), longText.size());
    reader.ProhibitDocumentType = prohibit;
    size_t length = 0;
    const auto readAll = [&] {
      // The length is taken inside the loop because the UTF-8 view holds only until the next move.
      while (reader.Read())
        if (reader.NodeType() == XmlNodeType::Text) length = reader.ValueUtf8().size();
    };
    if (prohibit) {
      EXPECT_NO_THROW(readAll());
      EXPECT_EQ(length, 11000000u);
    } else {
      EXPECT_THROW(readAll(), XmlException);  // the parser's cap, which guards entity expansion
    }
  }

  platform::XmlLimits limits;
  limits.MaxTextLength = 100;
  limits.MaxDepth = 3;
  // Texts are measured one by one: two of 100 bytes with <e/> between them pass, while a line
  // break and 100 letters make 101 and fail. Depth counts elements that are open at once, so <d/>
  // as a fourth level passes and <d></d> at the same place does not. The document type case is
  // refused at its declaration, before its entity matters.
  const struct {
    const char* Name;
    std::string Text;
    std::string Expected;
  } cases[] = {
      {"text at the limit", "<r>" + std::string(100, 'x') + "<e/>" + std::string(100, 'x') + "</r>", "read"},
      {"a longer text", "<r>\n" + std::string(100, 'x') + "</r>",
       "Invalid XML: a text is longer than 100 bytes (line 2)"},
      {"a longer CDATA section", "<r><![CDATA[" + std::string(101, 'x') + "]]></r>",
       "Invalid XML: a text is longer than 100 bytes (line 1)"},
      {"three levels", "<a><b x=\"/\"><c/><c></c></b><b/></a>", "read"},
      {"four levels", "<a><b><c><d/></c></b></a>", "read"},
      {"four open at once", "<a><b><c><d></d></c></b></a>",
       "Invalid XML: elements are nested deeper than 3 levels (line 1)"},
      {"a document type", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",
       "Invalid XML: a document type declaration is not allowed here (line 1)"},
  };
  for (const auto& c : cases)
    for (bool fromStream : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (fromStream ? " (stream)" : " (memory)"));
      std::string result = "read";
      try {
        platform::MemoryStream stream(std::vector<uint8_t>(c.Text.begin(), c.Text.end()));
        std::unique_ptr<XmlReader> reader =
            fromStream ? std::make_unique<XmlReader>(stream, limits)
                       : std::make_unique<XmlReader>(reinterpret_cast<const uint8_t*>(c.Text.data()),
                                                     c.Text.size(), limits);
        // Has to be set before the first Read to take effect.
        reader->ProhibitDocumentType = true;
        while (reader->Read()) {
        }
      } catch (const XmlException& e) {
        result = platform::ToUtf8(e.Message());
      }
      EXPECT_EQ(result, c.Expected);
    }
  // Without the prohibition, the limits of texts and depths are the parser's.
  EXPECT_EQ(ReadUnderLimits("<a><b><c><d></d></c></b></a>", limits, false), "read");
}

TEST(PlatformXmlReader, UnitsOfUtf16TextAreNotTakenForMarkup) {
  platform::XmlLimits limits;
  // One attribute is allowed, yet the declaration below carries both version and encoding: it must
  // not be counted as a tag.
  limits.MaxAttributesPerElement = 1;
  limits.MaxTagLength = 100;
  // U+3C3D and U+3E3C hold the bytes of "<", "=" and ">" in both byte orders.
  const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"1\">" +
                              std::u16string(500, u'\u3C3D') + std::u16string(500, u'\u3E3C') + u"</r>";
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    // The text has 1000 such units, or 2000 bytes. Taken byte by byte, U+3C3D would open a tag
    // that soon passes the 100 bytes allowed.
    EXPECT_EQ(ReadUnderLimits(Utf16(text, bigEndian), limits, true), "read");
    // Without a declaration, the byte order mark alone tells the encoding, and the real second
    // attribute must still be found.
    EXPECT_EQ(ReadUnderLimits(Utf16(u"<r a=\"1\" b=\"2\"/>", bigEndian), limits, false),
              "Invalid XML: an element has more than 1 attributes (line 1)");
  }
}

TEST(PlatformXmlReader, EveryReaderHasTheDefaultLimits) {
  const platform::XmlLimits defaults;
  // The limits are process-wide and can be changed, so this first makes sure they still have the
  // values the counts below are built from.
  EXPECT_EQ(XmlReader::DefaultLimits().MaxAttributesPerElement, defaults.MaxAttributesPerElement);
  // One attribute too many, 4097, must raise, and exactly 4096 must pass, which fixes the border
  // on both sides.
  const std::string many = "<r" + Attributes(defaults.MaxAttributesPerElement + 1) + "/>";
  Document d(many);
  EXPECT_THROW(Outline(d.Reader), XmlException);
  Document fits("<r" + Attributes(defaults.MaxAttributesPerElement) + "/>");
  EXPECT_EQ(Outline(fits.Reader), "0r ");
}

namespace {

// Everything a caller can learn of a document through the reader, node by node: types, names,
// depths, values, attributes by walk, by qualified name and by namespace, namespace lookups, and
// where and how the read ends (the message of what it raised).
std::string Trace(const std::string& AText, bool AReadAhead) {
  std::string result;
  try {
    platform::MemoryStream stream(std::vector<uint8_t>(AText.begin(), AText.end()));
    XmlReader r(stream);
    // Both switches are set before the first Read, as the reader requires. The prohibition is on
    // in either mode, so ReadAhead is the one difference between two traces.
    r.ProhibitDocumentType = true;
    r.ReadAhead = AReadAhead;
    while (r.Read()) {
      result += std::to_string(static_cast<int>(r.NodeType())) + " " + std::to_string(r.Depth()) + " " +
                platform::ToUtf8(r.Name()) + "|" + platform::ToUtf8(r.LocalName()) + "|" +
                platform::ToUtf8(r.Prefix()) + "|" + platform::ToUtf8(r.NamespaceURI()) + "|" +
                platform::ToUtf8(r.Value()) + (r.IsEmptyElement() ? " empty" : "") + " n" +
                std::to_string(r.AttributeCount());
      // A missing attribute is written as "-", which keeps it apart from one with an empty value.
      // The names include declarations, which can be asked for like attributes.
      for (const char16_t* name : {u"id", u"p:id", u"q:id", u"xmlns", u"xmlns:p", u"xml:space"})
        result += " [" + platform::ToUtf8(r.GetAttribute(name).value_or(u"-")) + "]";
      for (const char16_t* uri : {u"", u"urn:p", u"http://www.w3.org/2000/xmlns/"})
        result += " {" + platform::ToUtf8(r.GetAttribute(u"id", uri).value_or(u"-")) + "}";
      std::string utf8;
      result += r.GetAttributeUtf8("space", "http://www.w3.org/XML/1998/namespace", utf8) ? " s=" + utf8 : "";
      for (const char16_t* prefix : {u"", u"p", u"xml", u"none"})
        result += " <" + platform::ToUtf8(r.LookupNamespace(prefix).value_or(u"-")) + ">";
      // From an element the first move goes to its first attribute, so no separate call is needed
      // to begin. A "!" would mark a node in the walk that is not reported as an attribute.
      while (r.MoveToNextAttribute())
        result += " @" + std::to_string(r.Depth()) + platform::ToUtf8(r.Name()) + "=" +
                  platform::ToUtf8(r.Value()) + "|" + platform::ToUtf8(r.NamespaceURI()) +
                  (r.NodeType() == XmlNodeType::Attribute ? "" : "!");
      // Records whether there was anything to return from; it also puts the reader back on the
      // element before the next Read.
      result += r.MoveToElement() ? " back" : "";
      result += "\n";
    }
    result += "end";
  } catch (const platform::Exception& e) {
    // Added after the nodes traced so far, so two traces are equal only if the error comes at the
    // same node with the same message.
    result += "raised " + platform::ToUtf8(e.Message());
  }
  return result;
}

}  // namespace

// A reader that parses on its worker ahead of the caller reports the very same nodes, and raises
// the same error at the same node, as one that parses as it is asked.
TEST(PlatformXmlReader, ReadingAheadReportsWhatReadingInStepDoes) {
  // Each round adds four nodes, the start, text and end of p:item and the empty e, about 28,000 in
  // all. That is well beyond the few thousand the worker may be ahead, so it has to wait for the
  // caller.
  std::string many = "<list xmlns:p=\"urn:p\">";
  for (int i = 0; i < 7000; ++i)
    many += "<p:item id=\"" + std::to_string(i) + "\" p:id=\"" + std::to_string(-i) + "\">t" +
            std::to_string(i) + "</p:item><e/>";
  // The same prefixes bound anew in scope after scope, to other namespaces and back, and the
  // same namespace under other prefixes: each scope's declarations are freed when it closes, and
  // the next may be given their place.
  std::string rebound = "<list>";
  // Namespace, prefix and default declaration change at different paces: round 0 binds q to
  // urn:n0, round 1 p to urn:n1 with a default, round 3 p to urn:n0. A lookup that kept an answer
  // from a closed scope would show in the trace.
  for (int i = 0; i < 3000; ++i) {
    const std::string uri = "urn:n" + std::to_string(i % 3);
    const std::string prefix = i % 5 == 0 ? "q" : "p";
    rebound += "<s xmlns:" + prefix + "=\"" + uri + "\"" + (i % 2 ? " xmlns=\"urn:d\"" : "") + "><" + prefix +
               ":item " + prefix + ":id=\"" + std::to_string(i) +
               "\" id=\"x\"/><item xml:space=\"preserve\"> " + std::to_string(i) + " </item></s>";
  }
  rebound += "</list>";
  std::string distinct = "<list xmlns:p=\"urn:p\">";
  // Makes 9000 element names and as many attribute names, none used by a second element.
  for (int i = 0; i < 9000; ++i)
    distinct +=
        "<e" + std::to_string(i) + " p:a" + std::to_string(i) + "=\"v\">t</e" + std::to_string(i) + ">";
  distinct += "</list>";
  // The faulty documents put the error at different places: at the very start, in the middle and
  // after many good nodes, when the worker meets it long before the caller does. The long text has
  // 3,145,728 bytes, still within the default limit.
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"prefixes bound anew in every scope", rebound},
      {"more distinct names than the reader keeps for the whole read", distinct},
      {"namespaces, declarations and attributes",
       "<?xml version=\"1.0\"?><root xmlns=\"urn:a\" xmlns:p=\"urn:p\" id=\"1\"><p:item p:id=\"x\" id=\"y\" "
       "xml:space=\"preserve\"> a </p:item><inner xmlns:p=\"urn:other\"><p:x p:id=\"z\"/></inner><p:y "
       "p:id=\"w\"/><!-- note --><![CDATA[raw <b>]]>&amp;<?pi data?></root>"},
      {"more nodes than a batch holds", many + "</list>"},
      {"a document cut short", many.substr(0, many.size() / 2)},
      {"a malformed tag after many nodes", many + "<bad attr=></list>"},
      {"a document type", "<!DOCTYPE root [<!ENTITY e \"x\">]><root>&e;</root>"},
      {"nothing", ""},
      {"a text longer than a batch", "<root>" + std::string(3 << 20, 'x') + "</root>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The reader in step sets the expected trace, errors included, so a case needs no trace of its
    // own written out.
    const std::string inStep = Trace(c.Text, false);
    EXPECT_EQ(Trace(c.Text, true), inStep);
  }
}

// A reader dropped in the middle of a document stops its worker, also while the worker waits for
// the caller to take what it parsed.
TEST(PlatformXmlReader, AReaderReadingAheadCanBeDroppedAnywhere) {
  // 50,000 elements are far more than the worker may parse ahead, so at each of the stops below
  // most of the document is still unread.
  std::string text = "<list>";
  for (int i = 0; i < 50000; ++i) text += "<item/>";
  text += "</list>";
  // With 0 the reader is dropped before its first Read; 1 and 10 leave nearly all recorded nodes
  // untaken, and 5000 stops after the caller has taken thousands.
  for (int reads : {0, 1, 10, 5000}) {
    SCOPED_TRACE(reads);
    // Made inside the loop, so it is destroyed at the end of each round, which must return instead
    // of waiting for a blocked worker. The text outlives it, as the worker reads those bytes until
    // it is joined.
    XmlReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    reader.ReadAhead = true;
    for (int i = 0; i < reads; ++i) ASSERT_TRUE(reader.Read());
  }
}
