#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"

namespace platform {

// A streaming UTF-8 XML writer into a stream (not owned). Names are plain ASCII given as UTF-8;
// texts and attribute values are escaped as XML needs. Characters that XML 1.0 does not allow
// (most control characters, lone surrogates) are written as "_x" + four hexadecimal digits + "_"
// when EncodeInvalidXmlCharAsUCS2 is on, and dropped otherwise, so the output is always
// well-formed. Failures of the stream pass on; misuse (an end without a start) raises.
class XmlWriter {
 public:
  explicit XmlWriter(Stream& ATarget);
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  bool EncodeInvalidXmlCharAsUCS2 = true;

  // The declaration with version 1.0, encoding UTF-8 and, when asked, standalone="yes".
  void StartDocument(bool AStandalone = true);
  void EndDocument();  // closes every open element and flushes
  void StartElement(const char* AName);
  // A namespaced element: "prefix:name" (or "name" for an empty prefix). The namespace is
  // declared on this element only when the prefix is not already bound to it by an open
  // ancestor, so a part's elements carry one declaration at their root.
  void StartElement(std::string_view APrefix, std::string_view ALocalName, std::string_view ANamespaceURI);
  void EndElement();  // <a/> when nothing was written inside
  void WriteAttribute(const char* AName, std::string_view AValueUtf8);
  void WriteAttribute(const char* AName, const String& AValue);
  void WriteAttribute(const char* AName, int64_t AValue);
  // A namespaced attribute of the open element, declaring the prefix as StartElement does; the
  // "xml" prefix is bound by XML itself and never declared.
  void WriteAttribute(std::string_view APrefix, std::string_view ALocalName, std::string_view ANamespaceURI,
                      std::string_view AValueUtf8);
  void WriteString(std::string_view ATextUtf8);
  void WriteString(const String& AText);
  // <name>text</name>, or <name/> for an empty text.
  void WriteElementString(const char* AName, const String& AText);
  void Flush();

 private:
  struct Output;
  void Check(int AResult);
  // The text NUL-terminated in FScratch, with forbidden characters encoded or dropped.
  const unsigned char* Clean(std::string_view ATextUtf8);

  // Declares APrefix for ANamespaceURI on the open element unless an open element binds it so.
  void BindPrefix(std::string_view APrefix, std::string_view ANamespaceURI);

  std::string FScratch;
  // The prefix bindings each open element declared, innermost last.
  std::vector<std::vector<std::pair<std::string, std::string>>> FScopes;

  std::unique_ptr<Output> FOutput;
  void* FWriter = nullptr;  // the library's writer handle
};

}  // namespace platform
