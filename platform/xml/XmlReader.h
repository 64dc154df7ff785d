#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"

namespace platform {

// Malformed XML, with the parser's description and line.
class XmlException : public Exception {
  using Exception::Exception;
};

enum class XmlNodeType : uint8_t {
  None,
  Element,
  Attribute,
  Text,
  CData,
  EntityReference,
  ProcessingInstruction,
  Comment,
  DocumentType,
  Whitespace,
  SignificantWhitespace,
  EndElement,
  XmlDeclaration
};

// What one element may make the parser do. The parser holds a whole tag before it reports any of
// it and compares each attribute with every one before it, so an element of many attributes costs
// the square of their count: both are refused beyond these limits, before the parser sees the tag.
//
// A document that may carry no document type (ProhibitDocumentType) can hold no entity of its
// own, so its parser takes texts of any length (its own cap is 10,000,000 bytes) and elements
// nested to any depth; the two limits after the first hold them instead.
struct XmlLimits {
  int32_t MaxAttributesPerElement = 4096;      // namespace declarations included
  int64_t MaxTagLength = int64_t{32} << 20;    // bytes of one tag, from its "<" to its ">"
  int64_t MaxTextLength = int64_t{128} << 20;  // bytes of one text or CDATA section
  int32_t MaxDepth = 257;                      // elements open at once, as many as the parser allows
};

// A forward-only pull reader over one XML document. The input is untrusted: no DTD is loaded, no
// external entity is resolved and nothing is fetched from the network; entity references stay
// references instead of being expanded. Names and values come as UTF-16 text.
class XmlReader {
 public:
  // Over bytes that the caller keeps alive as long as the reader.
  XmlReader(const uint8_t* AData, size_t ASize, const XmlLimits& ALimits = DefaultLimits());
  // Over a stream, read piecewise as the parse advances (not owned).
  explicit XmlReader(Stream& AStream, const XmlLimits& ALimits = DefaultLimits());
  ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // When set (before the first Read), a document type declaration raises XmlException: formats
  // whose documents may not carry one (the workbook and document packages) refuse it before the
  // parser sees any of it, and texts and depths are held to the limits instead of the parser's
  // own.
  bool ProhibitDocumentType = false;
  // When set (before the first Read), the document is parsed on a worker of the reader's own, a
  // few thousand nodes ahead of the caller, who reads what the worker recorded: the parse and
  // the caller's work on the nodes overlap. What the reader reports, and where it raises, is the
  // same; the stream is read on the worker, so nothing else may use it until the reader is gone.
  // The worker is stopped and joined when the reader is destroyed.
  bool ReadAhead = false;

  // The limits a reader gets unless it is given its own; process-wide, read when a reader is
  // made.
  static XmlLimits& DefaultLimits();

  // Moves to the next node; false at the end of the document. Raises XmlException for malformed
  // input and for an element beyond the limits, and passes on an exception of the underlying
  // stream.
  bool Read();

  XmlNodeType NodeType() const;
  String Name() const;  // the qualified name, prefix included
  String LocalName() const;
  String NamespaceURI() const;
  String Prefix() const;
  String Value() const;  // text of text nodes, attributes, comments and instructions
  int32_t Depth() const;
  bool IsEmptyElement() const;  // <a/>: no end element follows
  // Leaves the reader on the end of the element it stands on (or on the element when empty).
  void SkipElement();

  // The same as UTF-8, without conversion; valid until the next move of the reader. Readers of
  // large parts use these to avoid one allocation per node.
  std::string_view LocalNameUtf8() const;
  std::string_view NameUtf8() const;
  std::string_view ValueUtf8() const;
  std::string_view NamespaceURIUtf8() const;
  // False when the current element has no attribute of that qualified name.
  bool GetAttributeUtf8(const char* AName, std::string& AValue) const;
  // The same by local name and namespace URI (none for no namespace).
  bool GetAttributeUtf8(const char* ALocalName, const char* ANamespaceURI, std::string& AValue) const;

  // The namespace URI that a prefix names in the scope of the current node (an empty prefix asks
  // for the default namespace); nullopt when the prefix is not bound.
  std::optional<String> LookupNamespace(const String& APrefix) const;

  int32_t AttributeCount() const;
  // An attribute of the current element by qualified name, or by local name and namespace.
  std::optional<String> GetAttribute(const String& AName) const;
  std::optional<String> GetAttribute(const String& ALocalName, const String& ANamespaceURI) const;
  // Walk the attributes of the current element; MoveToElement returns to the element.
  bool MoveToFirstAttribute();
  bool MoveToNextAttribute();
  bool MoveToElement();

  // On an element: moves past its end, skipping everything inside. Elsewhere: Read.
  bool Skip();
  // On an element: the concatenated text inside it (nested elements' text included), leaving
  // the reader on its end element (or on the element itself when it is empty).
  String ReadElementText();

 private:
  struct Input;
  struct Ahead;
  void Open();
  // The parser's own move, on the thread that owns it.
  bool ReadParser();
  bool ReadAheadNode();
  void StartReadAhead();
  [[noreturn]] void ThrowError() const;
  void RethrowInputError() const;

  std::unique_ptr<Input> FInput;
  std::unique_ptr<Ahead> FAhead;  // the worker and its nodes, while ReadAhead
  void* FReader = nullptr;        // the parser's reader handle
  String FError;
};

}  // namespace platform
