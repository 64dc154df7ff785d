#include "platform/xml/XmlReader.h"

#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <mutex>

namespace platform {

namespace {

// Network off, no DTD loading, no entity substitution, and the parser's own messages go to the
// error handler below instead of standard error.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The parser's global tables must be set up once before any thread uses it.
void InitializeParser() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

xmlTextReaderPtr Handle(void* AReader) { return static_cast<xmlTextReaderPtr>(AReader); }

String Text(const xmlChar* AText) {
  return AText ? FromUtf8(reinterpret_cast<const char*>(AText)) : String();
}

// Takes ownership of a string the parser allocated.
std::optional<String> TakeText(xmlChar* AText) {
  if (!AText) return std::nullopt;
  String result = Text(AText);
  xmlFree(AText);
  return result;
}

}  // namespace

struct XmlReader::Input {
  Stream* Source = nullptr;
  std::exception_ptr Error;

  static int ReadCallback(void* AContext, char* ABuffer, int ALength) {
    auto* input = static_cast<Input*>(AContext);
    try {
      const int64_t got = input->Source->Read(ABuffer, ALength);
      return got < 0 ? -1 : static_cast<int>(got);
    } catch (...) {
      input->Error = std::current_exception();  // raised again once the parser has returned
      return -1;
    }
  }
  static int CloseCallback(void*) { return 0; }
};

XmlReader::XmlReader(const uint8_t* AData, size_t ASize) {
  if (ASize > static_cast<size_t>(INT_MAX)) throw XmlException(u"The XML document is too large");
  InitializeParser();
  Open(xmlReaderForMemory(reinterpret_cast<const char*>(AData), static_cast<int>(ASize), nullptr, nullptr,
                          kOptions));
}

XmlReader::XmlReader(Stream& AStream) : FInput(std::make_unique<Input>()) {
  FInput->Source = &AStream;
  InitializeParser();
  Open(xmlReaderForIO(&Input::ReadCallback, &Input::CloseCallback, FInput.get(), nullptr, nullptr, kOptions));
}

XmlReader::~XmlReader() {
  if (FReader) xmlFreeTextReader(Handle(FReader));
}

void XmlReader::Open(void* AReader) {
  if (!AReader) throw XmlException(u"The XML reader could not be created");
  FReader = AReader;
  xmlTextReaderSetStructuredErrorHandler(
      Handle(FReader),
      [](void* AContext, xmlErrorPtr AError) {
        auto* self = static_cast<XmlReader*>(AContext);
        if (!AError || AError->level < XML_ERR_ERROR || !self->FError.empty()) return;
        String message = AError->message ? Trim(FromUtf8(AError->message)) : String(u"Malformed XML");
        if (AError->line > 0) message += u" (line " + IntToStr(AError->line) + u")";
        self->FError = message;
      },
      this);
}

void XmlReader::RethrowInputError() const {
  if (FInput && FInput->Error) std::rethrow_exception(FInput->Error);
}

void XmlReader::ThrowError() const {
  RethrowInputError();
  throw XmlException(u"Invalid XML: " + (FError.empty() ? String(u"malformed document") : FError));
}

bool XmlReader::Read() {
  const int result = xmlTextReaderRead(Handle(FReader));
  if (result < 0 || !FError.empty()) ThrowError();
  RethrowInputError();
  if (result == 1 && ProhibitDocumentType &&
      xmlTextReaderNodeType(Handle(FReader)) == XML_READER_TYPE_DOCUMENT_TYPE)
    throw XmlException(u"Invalid XML: a document type declaration is not allowed here");
  return result == 1;
}

XmlNodeType XmlReader::NodeType() const {
  switch (xmlTextReaderNodeType(Handle(FReader))) {
    case XML_READER_TYPE_ELEMENT:
      return XmlNodeType::Element;
    case XML_READER_TYPE_ATTRIBUTE:
      return XmlNodeType::Attribute;
    case XML_READER_TYPE_TEXT:
      return XmlNodeType::Text;
    case XML_READER_TYPE_CDATA:
      return XmlNodeType::CData;
    case XML_READER_TYPE_ENTITY_REFERENCE:
      return XmlNodeType::EntityReference;
    case XML_READER_TYPE_PROCESSING_INSTRUCTION:
      return XmlNodeType::ProcessingInstruction;
    case XML_READER_TYPE_COMMENT:
      return XmlNodeType::Comment;
    case XML_READER_TYPE_DOCUMENT_TYPE:
      return XmlNodeType::DocumentType;
    case XML_READER_TYPE_WHITESPACE:
      return XmlNodeType::Whitespace;
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      return XmlNodeType::SignificantWhitespace;
    case XML_READER_TYPE_END_ELEMENT:
      return XmlNodeType::EndElement;
    case XML_READER_TYPE_XML_DECLARATION:
      return XmlNodeType::XmlDeclaration;
    default:
      return XmlNodeType::None;
  }
}

String XmlReader::Name() const { return Text(xmlTextReaderConstName(Handle(FReader))); }
String XmlReader::LocalName() const { return Text(xmlTextReaderConstLocalName(Handle(FReader))); }
String XmlReader::NamespaceURI() const { return Text(xmlTextReaderConstNamespaceUri(Handle(FReader))); }
String XmlReader::Prefix() const { return Text(xmlTextReaderConstPrefix(Handle(FReader))); }
String XmlReader::Value() const { return Text(xmlTextReaderConstValue(Handle(FReader))); }
namespace {
std::string_view View(const xmlChar* AText) {
  return AText ? std::string_view(reinterpret_cast<const char*>(AText)) : std::string_view();
}
}  // namespace

std::string_view XmlReader::LocalNameUtf8() const {
  return View(xmlTextReaderConstLocalName(Handle(FReader)));
}
std::string_view XmlReader::NameUtf8() const { return View(xmlTextReaderConstName(Handle(FReader))); }
std::string_view XmlReader::ValueUtf8() const { return View(xmlTextReaderConstValue(Handle(FReader))); }
std::string_view XmlReader::NamespaceURIUtf8() const {
  return View(xmlTextReaderConstNamespaceUri(Handle(FReader)));
}

bool XmlReader::GetAttributeUtf8(const char* AName, std::string& AValue) const {
  xmlChar* value = xmlTextReaderGetAttribute(Handle(FReader), reinterpret_cast<const xmlChar*>(AName));
  if (!value) return false;
  AValue.assign(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return true;
}

int32_t XmlReader::Depth() const { return xmlTextReaderDepth(Handle(FReader)); }
bool XmlReader::IsEmptyElement() const { return xmlTextReaderIsEmptyElement(Handle(FReader)) == 1; }
void XmlReader::SkipElement() {
  if (IsEmptyElement()) return;
  const int32_t depth = Depth();
  while (Read())
    if (NodeType() == XmlNodeType::EndElement && Depth() == depth) return;
}

int32_t XmlReader::AttributeCount() const { return xmlTextReaderAttributeCount(Handle(FReader)); }

std::optional<String> XmlReader::GetAttribute(const String& AName) const {
  const std::string name = ToUtf8(AName);
  return TakeText(xmlTextReaderGetAttribute(Handle(FReader), reinterpret_cast<const xmlChar*>(name.c_str())));
}

std::optional<String> XmlReader::GetAttribute(const String& ALocalName, const String& ANamespaceURI) const {
  const std::string name = ToUtf8(ALocalName), uri = ToUtf8(ANamespaceURI);
  return TakeText(
      xmlTextReaderGetAttributeNs(Handle(FReader), reinterpret_cast<const xmlChar*>(name.c_str()),
                                  uri.empty() ? nullptr : reinterpret_cast<const xmlChar*>(uri.c_str())));
}

std::optional<String> XmlReader::LookupNamespace(const String& APrefix) const {
  const std::string prefix = ToUtf8(APrefix);
  return TakeText(xmlTextReaderLookupNamespace(
      Handle(FReader), prefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(prefix.c_str())));
}

bool XmlReader::MoveToFirstAttribute() { return xmlTextReaderMoveToFirstAttribute(Handle(FReader)) == 1; }
bool XmlReader::MoveToNextAttribute() { return xmlTextReaderMoveToNextAttribute(Handle(FReader)) == 1; }
bool XmlReader::MoveToElement() { return xmlTextReaderMoveToElement(Handle(FReader)) == 1; }

bool XmlReader::Skip() {
  if (NodeType() != XmlNodeType::Element || IsEmptyElement()) return Read();
  const int32_t depth = Depth();
  while (Read())
    if (NodeType() == XmlNodeType::EndElement && Depth() == depth) return Read();
  return false;
}

String XmlReader::ReadElementText() {
  String result;
  if (NodeType() != XmlNodeType::Element || IsEmptyElement()) return result;
  const int32_t depth = Depth();
  while (Read()) {
    const XmlNodeType type = NodeType();
    if (type == XmlNodeType::EndElement && Depth() == depth) break;
    if (type == XmlNodeType::Text || type == XmlNodeType::CData || type == XmlNodeType::Whitespace ||
        type == XmlNodeType::SignificantWhitespace)
      result += Value();
  }
  return result;
}

}  // namespace platform
