/*
 * Writes XML by handing calls to libxml2's text writer, whose output comes back through a C
 * callback into the target stream. An exception of the stream cannot cross the C code, so the
 * callback stores it and Check raises it again once the library call has returned. Texts pass
 * through Clean, which deals with characters XML forbids, before the library escapes them. FScopes
 * follows the open elements, one entry for each, so that a namespace is declared just where it is
 * not yet in force.
 */
#include "platform/xml/XmlWriter.h"

#include <libxml/xmlwriter.h>

#include <exception>
#include <string>

#include "platform/xml/XmlReader.h"

namespace platform {

namespace {

xmlTextWriterPtr WriterHandle(void* AWriter) { return static_cast<xmlTextWriterPtr>(AWriter); }

bool IsXmlChar(char32_t C) {
  return C == 0x9 || C == 0xA || C == 0xD || (C >= 0x20 && C <= 0xD7FF) || (C >= 0xE000 && C <= 0xFFFD) ||
         (C >= 0x10000 && C <= 0x10FFFF);
}

// Decodes one UTF-8 sequence at AAt; a malformed one gives U+FFFE (not an XML character) and a
// length of one byte.
char32_t DecodeUtf8(std::string_view AText, size_t AAt, size_t& ALength) {
  const auto b = [&](size_t i) { return static_cast<uint8_t>(AText[AAt + i]); };
  const uint8_t lead = b(0);
  ALength = 1;
  if (lead < 0x80) return lead;
  size_t count = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  // A sequence cut off by the end of the text counts as malformed too. The length is still 1 here,
  // so the caller goes on at the very next byte.
  if (count == 0 || AAt + count > AText.size()) return 0xFFFE;
  char32_t value = lead & (count == 2 ? 0x1F : count == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < count; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0xFFFE;
    value = (value << 6) | (b(i) & 0x3F);
  }
  // Overlong forms are refused: E0 80 80 has proper continuation bytes but gives 0, below the
  // 0x800 where three bytes start to be needed. Surrogates pass here with length 3 and are turned
  // down by IsXmlChar.
  if ((count == 3 && value < 0x800) || (count == 4 && value < 0x10000)) return 0xFFFE;
  ALength = count;
  return value;
}

}  // namespace

struct XmlWriter::Output {
  Stream* Target = nullptr;
  std::exception_ptr Error;

  static int WriteCallback(void* AContext, const char* ABuffer, int ALength) {
    auto* output = static_cast<Output*>(AContext);
    try {
      output->Target->WriteBuffer(ABuffer, ALength);
      return ALength;
    } catch (...) {
      output->Error = std::current_exception();
      return -1;
    }
  }
  // The target is not owned, so closing the output leaves the stream alone.
  static int CloseCallback(void*) { return 0; }
};

XmlWriter::XmlWriter(Stream& ATarget) : FOutput(std::make_unique<Output>()) {
  FOutput->Target = &ATarget;
  // The library keeps this Output pointer until the writer is freed, so FOutput must outlive
  // FWriter. The destructor's body frees the writer before the members go, and the last flush
  // still finds both.
  xmlOutputBufferPtr buffer =
      xmlOutputBufferCreateIO(&Output::WriteCallback, &Output::CloseCallback, FOutput.get(), nullptr);
  if (!buffer) throw XmlException(u"The XML writer could not be created");
  FWriter = xmlNewTextWriter(buffer);
  if (!FWriter) {
    // No writer has taken over the buffer, and a constructor that throws gets no destructor call.
    xmlOutputBufferClose(buffer);
    throw XmlException(u"The XML writer could not be created");
  }
}

XmlWriter::~XmlWriter() {
  if (FWriter) xmlFreeTextWriter(WriterHandle(FWriter));  // flushes what is left; errors are dropped here
}

void XmlWriter::Check(int AResult) {
  // The stream's own exception goes before the general message, and is cleared so that a later
  // call does not raise it again.
  if (FOutput->Error) {
    std::exception_ptr error = FOutput->Error;
    FOutput->Error = nullptr;
    std::rethrow_exception(error);
  }
  if (AResult < 0) throw XmlException(u"The XML document could not be written");
}

const unsigned char* XmlWriter::Clean(std::string_view ATextUtf8) {
  // The returned pointer leads into FScratch and holds until the next Clean, so the argument must
  // not be a view of an earlier result.
  std::string& result = FScratch;
  result.clear();
  size_t valid = 0;  // plain ASCII text needs no decoding: the common case of numbers and names
  while (valid < ATextUtf8.size() && static_cast<uint8_t>(ATextUtf8[valid]) >= 0x20 &&
         static_cast<uint8_t>(ATextUtf8[valid]) < 0x80)
    ++valid;
  result.append(ATextUtf8.substr(0, valid));
  for (size_t at = valid; at < ATextUtf8.size();) {
    size_t length;
    const char32_t c = DecodeUtf8(ATextUtf8, at, length);
    // A NUL is not an XML character and never gets into the result, so the C string below is not
    // cut short.
    if (IsXmlChar(c)) {
      result.append(ATextUtf8.substr(at, length));
    } else if (EncodeInvalidXmlCharAsUCS2) {
      // 0x1 becomes "_x0001_" and a malformed byte "_xFFFE_". A value past U+10FFFF would need
      // more than four digits and is written as FFFD.
      result += "_x" + ToUtf8(IntToHex(c > 0xFFFF ? 0xFFFD : c, 4)) + "_";
    }
    at += length;
  }
  return reinterpret_cast<const unsigned char*>(result.c_str());
}

void XmlWriter::StartDocument(bool AStandalone) {
  Check(xmlTextWriterStartDocument(WriterHandle(FWriter), "1.0", "UTF-8", AStandalone ? "yes" : nullptr));
}

void XmlWriter::EndDocument() {
  FScopes.clear();
  Check(xmlTextWriterEndDocument(WriterHandle(FWriter)));
  // Without this the rest would reach the stream in the destructor, where its errors are lost.
  Flush();
}

void XmlWriter::StartElement(const char* AName) {
  Check(xmlTextWriterStartElement(WriterHandle(FWriter), reinterpret_cast<const xmlChar*>(AName)));
  // Added after Check, so a start that failed leaves no scope behind, and before any BindPrefix,
  // which records the declaration in this entry.
  FScopes.emplace_back();
}

void XmlWriter::StartElement(std::string_view APrefix, std::string_view ALocalName,
                             std::string_view ANamespaceURI) {
  std::string name(APrefix);
  if (!name.empty()) name += ':';
  name += ALocalName;
  StartElement(name.c_str());
  if (!ANamespaceURI.empty()) BindPrefix(APrefix, ANamespaceURI);
}

void XmlWriter::BindPrefix(std::string_view APrefix, std::string_view ANamespaceURI) {
  if (APrefix == "xml") return;
  // The search runs from the innermost scope outwards because an inner binding hides an outer one:
  // with p bound to urn:a outside and urn:b inside, asking for urn:a inside declares it again.
  const auto innermost = [&]() -> const std::string* {
    for (auto scope = FScopes.rbegin(); scope != FScopes.rend(); ++scope)
      for (const auto& [prefix, uri] : *scope)
        if (prefix == APrefix) return &uri;
    return nullptr;
  };
  const std::string* bound = innermost();
  if (bound && *bound == ANamespaceURI) return;
  if (FScopes.empty()) throw XmlException(u"A namespace can only be declared on an open element");
  const std::string attribute = APrefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(APrefix);
  FScopes.back().emplace_back(std::string(APrefix), std::string(ANamespaceURI));
  WriteAttribute(attribute.c_str(), ANamespaceURI);
}

void XmlWriter::EndElement() {
  Check(xmlTextWriterEndElement(WriterHandle(FWriter)));
  if (!FScopes.empty()) FScopes.pop_back();
}

void XmlWriter::WriteAttribute(std::string_view APrefix, std::string_view ALocalName,
                               std::string_view ANamespaceURI, std::string_view AValueUtf8) {
  // An attribute without a prefix is in no namespace, whatever the default is, so there is nothing
  // to declare.
  if (!APrefix.empty() && !ANamespaceURI.empty()) BindPrefix(APrefix, ANamespaceURI);
  std::string name(APrefix);
  if (!name.empty()) name += ':';
  name += ALocalName;
  WriteAttribute(name.c_str(), AValueUtf8);
}

void XmlWriter::WriteAttribute(const char* AName, std::string_view AValueUtf8) {
  Check(xmlTextWriterWriteAttribute(WriterHandle(FWriter), reinterpret_cast<const xmlChar*>(AName),
                                    Clean(AValueUtf8)));
}

void XmlWriter::WriteAttribute(const char* AName, const String& AValue) {
  WriteAttribute(AName, std::string_view(ToUtf8(AValue)));
}

void XmlWriter::WriteAttribute(const char* AName, int64_t AValue) {
  const std::string text = std::to_string(AValue);
  // Digits and a minus sign need no cleaning, so FScratch is left as it is.
  Check(xmlTextWriterWriteAttribute(WriterHandle(FWriter), reinterpret_cast<const xmlChar*>(AName),
                                    reinterpret_cast<const xmlChar*>(text.c_str())));
}

void XmlWriter::WriteString(std::string_view ATextUtf8) {
  Check(xmlTextWriterWriteString(WriterHandle(FWriter), Clean(ATextUtf8)));
}

void XmlWriter::WriteString(const String& AText) { WriteString(std::string_view(ToUtf8(AText))); }

void XmlWriter::WriteElementString(const char* AName, const String& AText) {
  StartElement(AName);
  // Even an empty write would end the start tag and give <name></name>.
  if (!AText.empty()) WriteString(AText);
  EndElement();
}

void XmlWriter::Flush() { Check(xmlTextWriterFlush(WriterHandle(FWriter))); }

}  // namespace platform
