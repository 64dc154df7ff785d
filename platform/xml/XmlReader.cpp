#include "platform/xml/XmlReader.h"

#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <array>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/TryFinally.h"

namespace platform {

namespace {

// Network off, no DTD loading, no entity substitution, and the parser's own messages go to the
// error handler below instead of standard error. A document without a document type has no entity
// to expand, so the parser's caps on text length and depth, which also guard entity expansion,
// give way there to the scanner's limits below (kWithoutDocumentType).
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr int kWithoutDocumentType = XML_PARSE_HUGE;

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

namespace {

// Follows the markup of the bytes on their way to the parser, to stop an element beyond the limits
// before the parser holds it: it counts the attributes of each tag (the "=" outside quoted values)
// and its length. Comments, CDATA sections, processing instructions and declarations are passed
// over, so that their text is never taken for a tag. It reads UTF-16 (told by its byte order mark or
// its first characters) by 16-bit units and every other encoding byte by byte: the characters of
// markup are ASCII there, and no byte of another character looks like them.
//
// For a document that may carry no document type it also refuses one, before the parser sees it,
// and holds each text and CDATA section to MaxTextLength and the elements open at once to
// MaxDepth. A four-byte encoding, which it cannot follow, is refused there.
class XmlMarkupScanner {
 public:
  explicit XmlMarkupScanner(const XmlLimits& ALimits) : FLimits(ALimits) {}
  void SetWithoutDocumentType(bool AValue) { FWithoutDocumentType = AValue; }

  void Feed(const uint8_t* AData, size_t ASize) {
    size_t at = 0;
    while (FHeadSize < sizeof(FHead) && at < ASize) FHead[FHeadSize++] = AData[at++];
    if (FUnitSize == 0) {
      if (FHeadSize < sizeof(FHead) && ASize > 0) return;  // more bytes tell the encoding
      DetectEncoding();
      Scan(FHead, FHeadSize);
    }
    Scan(AData + at, ASize - at);
  }
  // The input ended: bytes kept to tell the encoding are scanned now.
  void Finish() {
    if (FUnitSize != 0) return;
    DetectEncoding();
    Scan(FHead, FHeadSize);
  }

 private:
  enum class TState : uint8_t { Text, Open, Bang, BangDash, Comment, CData, Instruction, Declaration, Tag };

  void DetectEncoding() {
    const uint8_t* h = FHead;
    const bool four = FHeadSize >= 4;
    if (four && ((h[0] == 0 && h[1] == 0) || (h[2] == 0 && h[3] == 0 && h[0] != 0 && h[1] == 0))) {
      FUnitSize = 4;  // UTF-32 or another four-byte form: not followed
      FOff = true;
    } else if (FHeadSize >= 2 && ((h[0] == 0xFF && h[1] == 0xFE) || (h[0] == '<' && h[1] == 0))) {
      FUnitSize = 2;
      FBigEndian = false;
    } else if (FHeadSize >= 2 && ((h[0] == 0xFE && h[1] == 0xFF) || (h[0] == 0 && h[1] == '<'))) {
      FUnitSize = 2;
      FBigEndian = true;
    } else {
      FUnitSize = 1;
    }
  }

  void Scan(const uint8_t* AData, size_t ASize) {
    if (FOff && FWithoutDocumentType) Refuse(u"a four-byte encoding is not read here");
    if (FOff) return;
    for (size_t i = 0; i < ASize; ++i) {
      uint32_t unit = AData[i];
      if (FUnitSize == 2) {
        if (!FHaveHalf) {
          FHalf = AData[i];
          FHaveHalf = true;
          continue;
        }
        FHaveHalf = false;
        unit = FBigEndian ? (uint32_t{FHalf} << 8) | AData[i] : (uint32_t{AData[i]} << 8) | FHalf;
      }
      Step(unit);
    }
  }

  [[noreturn]] void Refuse(const String& AWhat) const {
    throw XmlException(u"Invalid XML: " + AWhat + u" (line " + IntToStr(FLine) + u")");
  }

  void Step(uint32_t C) {
    if (C == '\n') ++FLine;
    switch (FState) {
      case TState::Text:
        if (C == '<') {
          FState = TState::Open;
          FTagLength = 1;
          FTextLength = 0;
        } else {
          InText();
        }
        return;
      case TState::Open:
        if (C == '!') {
          FState = TState::Bang;
        } else if (C == '?') {
          FState = TState::Instruction;
        } else {
          FState = TState::Tag;
          FQuote = 0;
          FAttributes = 0;
          FTagFirst = C;
          FTagPrevious = 0;
          InTag(C);
        }
        return;
      case TState::Bang:
        if (C == '-') {
          FState = TState::BangDash;
        } else if (C == '[') {
          FState = TState::CData;
        } else {
          if (FWithoutDocumentType && FSubsetDepth == 0)
            Refuse(u"a document type declaration is not allowed here");
          FState = TState::Declaration;
          FQuote = 0;
          FDepth = 0;
          InDeclaration(C);
        }
        return;
      case TState::BangDash:
        FState = TState::Comment;
        FLast[0] = FLast[1] = 0;
        return;
      case TState::Comment:
        if (C == '>' && FLast[0] == '-' && FLast[1] == '-') FState = Resume();
        Remember(C);
        return;
      case TState::CData:
        if (C == '>' && FLast[0] == ']' && FLast[1] == ']') FState = Resume();
        Remember(C);
        InText();
        return;
      case TState::Instruction:
        if (C == '>' && FLast[1] == '?') FState = Resume();
        Remember(C);
        return;
      case TState::Declaration:
        InDeclaration(C);
        return;
      case TState::Tag:
        InTag(C);
        return;
    }
  }

  // Inside the internal subset of a document type, comments and instructions end where their
  // own marks say; everything else there is declarations.
  TState Resume() const { return FSubsetDepth > 0 ? TState::Declaration : TState::Text; }

  void Remember(uint32_t C) {
    FLast[0] = FLast[1];
    FLast[1] = C;
  }

  void InText() {
    if (!FWithoutDocumentType) return;
    FTextLength += FUnitSize;
    if (FTextLength > FLimits.MaxTextLength)
      Refuse(u"a text is longer than " + IntToStr(FLimits.MaxTextLength) + u" bytes");
  }

  // A tag has ended: a start tag opens an element, an end tag closes one, an empty one neither.
  void TagEnded() {
    if (!FWithoutDocumentType) return;
    if (FTagFirst == '/') {
      if (FElements > 0) --FElements;
    } else if (FTagPrevious != '/' && ++FElements > FLimits.MaxDepth) {
      Refuse(u"elements are nested deeper than " + IntToStr(FLimits.MaxDepth) + u" levels");
    }
  }

  void InDeclaration(uint32_t C) {
    if (FQuote != 0) {
      if (C == FQuote) FQuote = 0;
      return;
    }
    if (C == '"' || C == '\'') {
      FQuote = C;
    } else if (C == '[') {
      ++FDepth;
      ++FSubsetDepth;
    } else if (C == ']') {
      if (FDepth > 0) --FDepth;
      if (FSubsetDepth > 0) --FSubsetDepth;
    } else if (C == '<' && FSubsetDepth > 0) {
      FState = TState::Open;  // a declaration, comment or instruction of the internal subset
    } else if (C == '>' && FDepth == 0) {
      FState = FSubsetDepth > 0 ? TState::Declaration : TState::Text;
    }
  }

  void InTag(uint32_t C) {
    FTagLength += FUnitSize;
    if (FTagLength > FLimits.MaxTagLength)
      Refuse(u"a tag is longer than " + IntToStr(FLimits.MaxTagLength) + u" bytes");
    if (FQuote != 0) {
      if (C == FQuote) FQuote = 0;
      return;
    }
    if (C == '"' || C == '\'') {
      FQuote = C;
    } else if (C == '=') {
      if (++FAttributes > FLimits.MaxAttributesPerElement)
        Refuse(u"an element has more than " + IntToStr(FLimits.MaxAttributesPerElement) + u" attributes");
    } else if (C == '>') {
      FState = TState::Text;
      FTextLength = 0;
      TagEnded();
      return;
    }
    FTagPrevious = C;
  }

  XmlLimits FLimits;
  uint8_t FHead[4] = {};
  size_t FHeadSize = 0;
  int32_t FUnitSize = 0;  // 0 until the first bytes are in
  bool FBigEndian = false;
  bool FOff = false;
  bool FHaveHalf = false;
  uint8_t FHalf = 0;
  TState FState = TState::Text;
  uint32_t FQuote = 0;
  uint32_t FLast[2] = {0, 0};
  int32_t FDepth = 0;
  int32_t FSubsetDepth = 0;
  int64_t FAttributes = 0;
  int64_t FTagLength = 0;
  int64_t FLine = 1;
  bool FWithoutDocumentType = false;
  int64_t FTextLength = 0;
  int32_t FElements = 0;
  uint32_t FTagFirst = 0;
  uint32_t FTagPrevious = 0;
};

}  // namespace

// Where the parser's bytes come from (a stream or the caller's memory); each piece passes the
// markup scanner before the parser gets it.
struct XmlReader::Input {
  explicit Input(const XmlLimits& ALimits) : Scanner(ALimits) {}

  Stream* Source = nullptr;
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t Offset = 0;
  XmlMarkupScanner Scanner;
  std::exception_ptr Error;

  static int ReadCallback(void* AContext, char* ABuffer, int ALength) {
    auto* input = static_cast<Input*>(AContext);
    try {
      int64_t got = 0;
      if (input->Source != nullptr) {
        got = input->Source->Read(ABuffer, ALength);
        if (got < 0) return -1;
      } else {
        got = static_cast<int64_t>(std::min(input->Size - input->Offset, static_cast<size_t>(ALength)));
        std::memcpy(ABuffer, input->Data + input->Offset, static_cast<size_t>(got));
        input->Offset += static_cast<size_t>(got);
      }
      if (got > 0)
        input->Scanner.Feed(reinterpret_cast<const uint8_t*>(ABuffer), static_cast<size_t>(got));
      else
        input->Scanner.Finish();
      return static_cast<int>(got);
    } catch (...) {
      input->Error = std::current_exception();  // raised again once the parser has returned
      return -1;
    }
  }
  static int CloseCallback(void*) { return 0; }
};

namespace {
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
}  // namespace

// The nodes the worker has parsed, in batches handed over through a short queue, and the
// caller's place in them. Every text the reader reports of a node is recorded as the parser gave
// it, each ending in a zero byte as the parser's own do.
struct XmlReader::Ahead {
  struct TText {
    uint32_t Offset = 0;
    uint32_t Length = 0;
  };
  // The names of a node or attribute, kept once per distinct name for the reader's life: a part
  // repeats a few dozen names over and over, so a node records only which of them it has.
  struct TNames {
    std::string Name, LocalName, NamespaceURI, Prefix;
    bool Declaration = false;  // a namespace declaration (in the declarations' namespace)
  };
  struct TAttribute {
    const TNames* Names = nullptr;
    TText Value;
  };
  struct TNode {
    XmlNodeType Type = XmlNodeType::None;
    int32_t Depth = 0;
    bool Empty = false;
    const TNames* Names = nullptr;
    TText Value;
    uint32_t FirstAttribute = 0;
    uint32_t AttributeCount = 0;
  };
  struct TBatch {
    std::string Chars;
    std::vector<TNode> Nodes;
    std::vector<TAttribute> Attributes;
    // The names of this batch's nodes that the reader's table had no room for, and their bytes.
    std::deque<TNames> OwnNames;
    size_t OwnNameBytes = 0;
    bool End = false;          // the document ends after these nodes
    std::exception_ptr Error;  // raised where the document ended
    std::string_view View(const TText& AText) const {
      return std::string_view(Chars.data() + AText.Offset, AText.Length);
    }
    TText Add(const xmlChar* AText) {
      TText result;
      result.Offset = static_cast<uint32_t>(Chars.size());
      if (AText) {
        const size_t length = std::strlen(reinterpret_cast<const char*>(AText));
        Chars.append(reinterpret_cast<const char*>(AText), length);
        result.Length = static_cast<uint32_t>(length);
      }
      Chars.push_back(0);
      return result;
    }
    void Clear() {
      Chars.clear();
      Nodes.clear();
      Attributes.clear();
      OwnNames.clear();
      OwnNameBytes = 0;
      End = false;
      Error = nullptr;
    }
  };
  // A batch is handed over at this many nodes or bytes of text, whichever comes first; a text
  // node longer than that makes a batch of its own.
  static constexpr size_t kBatchNodes = 2048;
  static constexpr size_t kBatchChars = size_t{1} << 20;
  static constexpr size_t kQueuedBatches = 4;

  // The worker's side of the names. The caller reads a record only through the pointer of a node
  // handed over under the lock, and a record is never changed or moved once made. The table keeps
  // the first distinct names of the document for its whole read; a document of more distinct names
  // than that (no real one) has the rest kept by the batch of their node, so that what it costs
  // stays within the batches.
  static constexpr size_t kMaxInternedNames = 4096;
  std::deque<TNames> Interned;
  std::unordered_map<std::string, const TNames*> InternedByKey;
  // The record last found for a parser's name and namespace, by their addresses: most nodes find
  // their names here without building a key. A hit is checked by content, since the parser may
  // give a freed namespace's address to another.
  struct TRecent {
    const void* LocalName = nullptr;
    const void* Namespace = nullptr;
    const TNames* Names = nullptr;
  };
  std::array<TRecent, 256> Recent{};

  // The record of those names; AInTable tells whether it is the table's (else ABatch's own).
  const TNames* Intern(TBatch& ABatch, std::string_view AName, std::string_view ALocalName,
                       std::string_view ANamespaceURI, std::string_view APrefix, bool& AInTable) {
    std::string key;
    key.reserve(AName.size() + ALocalName.size() + ANamespaceURI.size() + APrefix.size() + 3);
    key.append(ANamespaceURI).append(1, '\0').append(APrefix).append(1, '\0').append(ALocalName);
    key.append(1, '\0').append(AName);
    AInTable = true;
    const auto found = InternedByKey.find(key);
    if (found != InternedByKey.end()) return found->second;
    AInTable = Interned.size() < kMaxInternedNames;
    TNames& names = AInTable ? Interned.emplace_back() : ABatch.OwnNames.emplace_back();
    names.Name.assign(AName);
    names.LocalName.assign(ALocalName);
    names.NamespaceURI.assign(ANamespaceURI);
    names.Prefix.assign(APrefix);
    names.Declaration = ANamespaceURI == kXmlnsNamespace;
    if (AInTable)
      InternedByKey.emplace(std::move(key), &names);
    else
      ABatch.OwnNameBytes += sizeof(TNames) + 2 * key.size();
    return &names;
  }

  // The names of the parser's current node or attribute. Elements, attributes and texts are read
  // from the parser's node itself, as its own accessors would give them; any other node through
  // those accessors.
  const TNames* NamesOf(xmlTextReaderPtr AReader, TBatch& ABatch) {
    bool inTable = true;
    const xmlNodePtr node = xmlTextReaderCurrentNode(AReader);
    if (node && node->type == XML_TEXT_NODE) {
      if (TextNames) return TextNames;
      const TNames* names = Intern(ABatch, "#text", "#text", {}, {}, inTable);
      if (inTable) TextNames = names;
      return names;
    }
    if (node && (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->name) {
      const xmlNsPtr ns = node->type == XML_ELEMENT_NODE ? node->ns : reinterpret_cast<xmlAttrPtr>(node)->ns;
      const char* local = reinterpret_cast<const char*>(node->name);
      const char* uri = ns && ns->href ? reinterpret_cast<const char*>(ns->href) : "";
      const char* prefix = ns && ns->prefix ? reinterpret_cast<const char*>(ns->prefix) : "";
      const size_t slot =
          ((reinterpret_cast<uintptr_t>(local) >> 4) ^ (reinterpret_cast<uintptr_t>(ns) >> 6)) %
          Recent.size();
      TRecent& recent = Recent[slot];
      if (recent.LocalName == local && recent.Namespace == ns && recent.Names->LocalName == local &&
          recent.Names->NamespaceURI == uri && recent.Names->Prefix == prefix)
        return recent.Names;
      std::string name;
      if (*prefix != 0) name.append(prefix).append(1, ':');
      name.append(local);
      const TNames* names = Intern(ABatch, name, local, uri, prefix, inTable);
      if (inTable) recent = {local, ns, names};  // a batch's own record goes with its batch
      return names;
    }
    return Intern(
        ABatch, AsView(xmlTextReaderConstName(AReader)), AsView(xmlTextReaderConstLocalName(AReader)),
        AsView(xmlTextReaderConstNamespaceUri(AReader)), AsView(xmlTextReaderConstPrefix(AReader)), inTable);
  }
  static std::string_view AsView(const xmlChar* AText) {
    return AText ? std::string_view(reinterpret_cast<const char*>(AText)) : std::string_view();
  }
  const TNames* TextNames = nullptr;

  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<std::unique_ptr<TBatch>> Full;
  std::vector<std::unique_ptr<TBatch>> Spare;
  bool Stop = false;
  bool Done = false;  // the worker has handed over its last batch, or given up
  std::thread Worker;

  // The caller's side.
  std::unique_ptr<TBatch> Current;
  size_t Index = 0;
  int32_t Attribute = -1;  // the attribute the caller stands on, -1 on the node itself
  bool Started = false;
  struct TScope {
    int32_t Depth;
    std::string Prefix;  // empty: the default namespace
    std::string Uri;
  };
  std::vector<TScope> Scopes;  // the namespaces declared by the open elements, outermost first

  const TNode* Node() const {
    return Current && Index < Current->Nodes.size() ? &Current->Nodes[Index] : nullptr;
  }
  const TAttribute* AttributeAt(uint32_t AIndex) const {
    const TNode* node = Node();
    return node && AIndex < node->AttributeCount ? &Current->Attributes[node->FirstAttribute + AIndex]
                                                 : nullptr;
  }
  std::string_view View(const TText& AText) const { return Current->View(AText); }

  // The declarations in scope after a move to the current node.
  void UpdateScopes() {
    const TNode& node = *Node();
    const bool element = node.Type == XmlNodeType::Element;
    const int32_t owner = element || node.Type == XmlNodeType::EndElement ? node.Depth : node.Depth - 1;
    while (!Scopes.empty() && (Scopes.back().Depth > owner || (element && Scopes.back().Depth == owner)))
      Scopes.pop_back();
    if (!element) return;
    for (uint32_t i = 0; i < node.AttributeCount; ++i) {
      const TAttribute& attribute = Current->Attributes[node.FirstAttribute + i];
      if (!attribute.Names->Declaration) continue;
      const std::string_view name = attribute.Names->Name;
      Scopes.push_back({node.Depth,
                        std::string(name == "xmlns" ? std::string_view() : attribute.Names->LocalName),
                        std::string(View(attribute.Value))});
    }
  }
  std::optional<std::string_view> Lookup(std::string_view APrefix) const {
    if (APrefix == "xml") return kXmlNamespace;
    for (auto scope = Scopes.rbegin(); scope != Scopes.rend(); ++scope)
      if (scope->Prefix == APrefix) return std::string_view(scope->Uri);
    return std::nullopt;
  }
  // A namespace declaration of the element by its qualified name ("xmlns" or "xmlns:p").
  const TAttribute* Declaration(std::string_view AName) const {
    const TNode* node = Node();
    for (uint32_t i = 0; node && i < node->AttributeCount; ++i) {
      const TAttribute& attribute = Current->Attributes[node->FirstAttribute + i];
      if (attribute.Names->Declaration && attribute.Names->Name == AName) return &attribute;
    }
    return nullptr;
  }
  // An attribute other than a declaration, by local name and namespace (empty: none).
  const TAttribute* Find(std::string_view ALocalName, std::string_view AUri) const {
    const TNode* node = Node();
    for (uint32_t i = 0; node && i < node->AttributeCount; ++i) {
      const TAttribute& attribute = Current->Attributes[node->FirstAttribute + i];
      if (!attribute.Names->Declaration && attribute.Names->NamespaceURI == AUri &&
          attribute.Names->LocalName == ALocalName)
        return &attribute;
    }
    return nullptr;
  }
  // As the parser finds an attribute by local name and namespace URI: in the declarations'
  // namespace, the declaration of that prefix ("xmlns" for the default one).
  const TAttribute* FindNs(std::string_view ALocalName, std::string_view AUri) const {
    if (AUri == kXmlnsNamespace)
      return Declaration(ALocalName == "xmlns" ? std::string("xmlns") : "xmlns:" + std::string(ALocalName));
    return Find(ALocalName, AUri);
  }
  // As the parser finds an attribute by qualified name: a declaration by its own name, a
  // prefixed name by the namespace its prefix stands for, a plain name among the attributes of
  // no namespace.
  const TAttribute* FindQualified(std::string_view AName) const {
    if (AName == "xmlns") return Declaration(AName);
    const size_t colon = AName.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == AName.size()) return Find(AName, {});
    const std::string_view prefix = AName.substr(0, colon);
    if (prefix == "xmlns") return Declaration(AName);
    const std::optional<std::string_view> uri = Lookup(prefix);
    return uri ? Find(AName.substr(colon + 1), *uri) : nullptr;
  }
};

namespace {
XmlNodeType NodeTypeOf(xmlTextReaderPtr AReader) {
  switch (xmlTextReaderNodeType(AReader)) {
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
}  // namespace

XmlLimits& XmlReader::DefaultLimits() {
  static XmlLimits limits;
  return limits;
}

XmlReader::XmlReader(const uint8_t* AData, size_t ASize, const XmlLimits& ALimits)
    : FInput(std::make_unique<Input>(ALimits)) {
  if (ASize > static_cast<size_t>(INT_MAX)) throw XmlException(u"The XML document is too large");
  FInput->Data = AData;
  FInput->Size = ASize;
}

// The parser is made at the first Read, once ProhibitDocumentType is known.
XmlReader::XmlReader(Stream& AStream, const XmlLimits& ALimits) : FInput(std::make_unique<Input>(ALimits)) {
  FInput->Source = &AStream;
}

XmlReader::~XmlReader() {
  if (FAhead && FAhead->Worker.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(FAhead->Lock);
      FAhead->Stop = true;
    }
    FAhead->Changed.notify_all();
    FAhead->Worker.join();
  }
  if (FReader) xmlFreeTextReader(Handle(FReader));
}

void XmlReader::Open() {
  InitializeParser();
  FInput->Scanner.SetWithoutDocumentType(ProhibitDocumentType);
  void* reader = xmlReaderForIO(&Input::ReadCallback, &Input::CloseCallback, FInput.get(), nullptr, nullptr,
                                kOptions | (ProhibitDocumentType ? kWithoutDocumentType : 0));
  if (!reader) {
    RethrowInputError();
    throw XmlException(u"The XML reader could not be created");
  }
  FReader = reader;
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
  if (FAhead) return ReadAheadNode();
  if (ReadAhead && !FReader) {
    try {
      StartReadAhead();
    } catch (const std::system_error&) {
      FAhead.reset();  // no thread to be had: the reader parses in step
    }
    if (FAhead) return ReadAheadNode();
  }
  return ReadParser();
}

void XmlReader::StartReadAhead() {
  FAhead = std::make_unique<Ahead>();
  Ahead* ahead = FAhead.get();
  ahead->Worker = std::thread([this, ahead] {
    const platform::ScopeExit done([ahead] {
      {
        const std::lock_guard<std::mutex> lock(ahead->Lock);
        ahead->Done = true;
      }
      ahead->Changed.notify_all();
    });
    for (;;) {
      std::unique_ptr<Ahead::TBatch> batch;
      {
        const std::lock_guard<std::mutex> lock(ahead->Lock);
        if (!ahead->Spare.empty()) {
          batch = std::move(ahead->Spare.back());
          ahead->Spare.pop_back();
        }
      }
      try {
        if (!batch) batch = std::make_unique<Ahead::TBatch>();
        batch->Clear();
        while (batch->Nodes.size() < Ahead::kBatchNodes &&
               batch->Chars.size() + batch->OwnNameBytes < Ahead::kBatchChars) {
          if (!ReadParser()) {
            batch->End = true;
            break;
          }
          xmlTextReaderPtr reader = Handle(FReader);
          Ahead::TNode node;
          node.Type = NodeTypeOf(reader);
          node.Depth = xmlTextReaderDepth(reader);
          node.Empty = xmlTextReaderIsEmptyElement(reader) == 1;
          node.Names = ahead->NamesOf(reader, *batch);
          node.Value = batch->Add(xmlTextReaderConstValue(reader));
          node.FirstAttribute = static_cast<uint32_t>(batch->Attributes.size());
          // An end tag keeps its element's attributes too: the parser reports them there.
          if ((node.Type == XmlNodeType::Element || node.Type == XmlNodeType::EndElement) &&
              xmlTextReaderMoveToFirstAttribute(reader) == 1) {
            do {
              Ahead::TAttribute attribute;
              attribute.Names = ahead->NamesOf(reader, *batch);
              attribute.Value = batch->Add(xmlTextReaderConstValue(reader));
              batch->Attributes.push_back(attribute);
            } while (xmlTextReaderMoveToNextAttribute(reader) == 1);
            xmlTextReaderMoveToElement(reader);
          }
          node.AttributeCount = static_cast<uint32_t>(batch->Attributes.size()) - node.FirstAttribute;
          batch->Nodes.push_back(node);
        }
      } catch (...) {
        if (!batch) return;  // no room for even a batch: the caller's wait ends with Stop
        batch->End = true;
        batch->Error = std::current_exception();
      }
      const bool end = batch->End;
      {
        std::unique_lock<std::mutex> lock(ahead->Lock);
        ahead->Changed.wait(lock,
                            [ahead] { return ahead->Stop || ahead->Full.size() < Ahead::kQueuedBatches; });
        if (ahead->Stop) return;
        ahead->Full.push_back(std::move(batch));
      }
      ahead->Changed.notify_all();
      if (end) return;
    }
  });
}

bool XmlReader::ReadAheadNode() {
  Ahead& ahead = *FAhead;
  ahead.Attribute = -1;
  if (ahead.Current && ahead.Started && ahead.Index < ahead.Current->Nodes.size()) ++ahead.Index;
  ahead.Started = true;
  while (!ahead.Current || ahead.Index >= ahead.Current->Nodes.size()) {
    if (ahead.Current && ahead.Current->End) {
      if (ahead.Current->Error) std::rethrow_exception(ahead.Current->Error);
      return false;
    }
    std::unique_lock<std::mutex> lock(ahead.Lock);
    if (ahead.Current) ahead.Spare.push_back(std::move(ahead.Current));
    ahead.Changed.notify_all();
    ahead.Changed.wait(lock, [&ahead] { return !ahead.Full.empty() || ahead.Done; });
    if (ahead.Full.empty()) throw std::bad_alloc();  // the worker found no room for its nodes
    ahead.Current = std::move(ahead.Full.front());
    ahead.Full.pop_front();
    ahead.Index = 0;
    lock.unlock();
    ahead.Changed.notify_all();
  }
  ahead.UpdateScopes();
  return true;
}

bool XmlReader::ReadParser() {
  if (!FReader) Open();
  const int result = xmlTextReaderRead(Handle(FReader));
  if (result < 0 || !FError.empty()) ThrowError();
  RethrowInputError();
  if (result == 1 && ProhibitDocumentType &&
      xmlTextReaderNodeType(Handle(FReader)) == XML_READER_TYPE_DOCUMENT_TYPE)
    throw XmlException(u"Invalid XML: a document type declaration is not allowed here");
  return result == 1;
}

XmlNodeType XmlReader::NodeType() const {
  if (FAhead) {
    const Ahead::TNode* node = FAhead->Node();
    if (!node) return XmlNodeType::None;
    return FAhead->Attribute >= 0 ? XmlNodeType::Attribute : node->Type;
  }
  return NodeTypeOf(Handle(FReader));
}

namespace {
std::string_view View(const xmlChar* AText) {
  return AText ? std::string_view(reinterpret_cast<const char*>(AText)) : std::string_view();
}
}  // namespace

// A name of the node read ahead, or of the attribute the caller stands on.
#define OFFICE_XML_AHEAD_NAME(FIELD)                                                                      \
  if (FAhead) {                                                                                           \
    const Ahead::TAttribute* attribute =                                                                  \
        FAhead->Attribute >= 0 ? FAhead->AttributeAt(static_cast<uint32_t>(FAhead->Attribute)) : nullptr; \
    const Ahead::TNode* node = FAhead->Node();                                                            \
    if (attribute) return attribute->Names->FIELD;                                                        \
    return node ? std::string_view(node->Names->FIELD) : std::string_view();                              \
  }

std::string_view XmlReader::LocalNameUtf8() const {
  OFFICE_XML_AHEAD_NAME(LocalName)
  return View(xmlTextReaderConstLocalName(Handle(FReader)));
}
std::string_view XmlReader::NameUtf8() const {
  OFFICE_XML_AHEAD_NAME(Name)
  return View(xmlTextReaderConstName(Handle(FReader)));
}
std::string_view XmlReader::ValueUtf8() const {
  if (FAhead) {
    const Ahead::TAttribute* attribute =
        FAhead->Attribute >= 0 ? FAhead->AttributeAt(static_cast<uint32_t>(FAhead->Attribute)) : nullptr;
    const Ahead::TNode* node = FAhead->Node();
    if (attribute) return FAhead->View(attribute->Value);
    return node ? FAhead->View(node->Value) : std::string_view();
  }
  return View(xmlTextReaderConstValue(Handle(FReader)));
}
std::string_view XmlReader::NamespaceURIUtf8() const {
  OFFICE_XML_AHEAD_NAME(NamespaceURI)
  return View(xmlTextReaderConstNamespaceUri(Handle(FReader)));
}
#undef OFFICE_XML_AHEAD_NAME

String XmlReader::Name() const { return FromUtf8(NameUtf8()); }
String XmlReader::LocalName() const { return FromUtf8(LocalNameUtf8()); }
String XmlReader::NamespaceURI() const { return FromUtf8(NamespaceURIUtf8()); }
String XmlReader::Prefix() const {
  if (FAhead) {
    const Ahead::TAttribute* attribute =
        FAhead->Attribute >= 0 ? FAhead->AttributeAt(static_cast<uint32_t>(FAhead->Attribute)) : nullptr;
    const Ahead::TNode* node = FAhead->Node();
    if (attribute) return FromUtf8(attribute->Names->Prefix);
    return node ? FromUtf8(node->Names->Prefix) : String();
  }
  return Text(xmlTextReaderConstPrefix(Handle(FReader)));
}
String XmlReader::Value() const { return FromUtf8(ValueUtf8()); }

bool XmlReader::GetAttributeUtf8(const char* AName, std::string& AValue) const {
  if (FAhead) {
    const Ahead::TAttribute* attribute = FAhead->FindQualified(AName);
    if (!attribute) return false;
    AValue.assign(FAhead->View(attribute->Value));
    return true;
  }
  xmlChar* value = xmlTextReaderGetAttribute(Handle(FReader), reinterpret_cast<const xmlChar*>(AName));
  if (!value) return false;
  AValue.assign(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return true;
}

bool XmlReader::GetAttributeUtf8(const char* ALocalName, const char* ANamespaceURI,
                                 std::string& AValue) const {
  if (FAhead) {
    const Ahead::TAttribute* attribute = FAhead->FindNs(ALocalName, ANamespaceURI ? ANamespaceURI : "");
    if (!attribute) return false;
    AValue.assign(FAhead->View(attribute->Value));
    return true;
  }
  xmlChar* value = xmlTextReaderGetAttributeNs(Handle(FReader), reinterpret_cast<const xmlChar*>(ALocalName),
                                               reinterpret_cast<const xmlChar*>(ANamespaceURI));
  if (!value) return false;
  AValue.assign(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return true;
}

int32_t XmlReader::Depth() const {
  if (FAhead) {
    const Ahead::TNode* node = FAhead->Node();
    return node ? node->Depth + (FAhead->Attribute >= 0 ? 1 : 0) : 0;
  }
  return xmlTextReaderDepth(Handle(FReader));
}
bool XmlReader::IsEmptyElement() const {
  if (FAhead) {
    const Ahead::TNode* node = FAhead->Node();
    return node && FAhead->Attribute < 0 && node->Empty;
  }
  return xmlTextReaderIsEmptyElement(Handle(FReader)) == 1;
}
void XmlReader::SkipElement() {
  if (IsEmptyElement()) return;
  const int32_t depth = Depth();
  while (Read())
    if (NodeType() == XmlNodeType::EndElement && Depth() == depth) return;
}

int32_t XmlReader::AttributeCount() const {
  if (FAhead) {
    const Ahead::TNode* node = FAhead->Node();
    // The parser counts none at an end tag.
    return node && node->Type == XmlNodeType::Element ? static_cast<int32_t>(node->AttributeCount) : 0;
  }
  return xmlTextReaderAttributeCount(Handle(FReader));
}

std::optional<String> XmlReader::GetAttribute(const String& AName) const {
  const std::string name = ToUtf8(AName);
  if (FAhead) {
    const Ahead::TAttribute* attribute = FAhead->FindQualified(name);
    return attribute ? std::optional<String>(FromUtf8(FAhead->View(attribute->Value))) : std::nullopt;
  }
  return TakeText(xmlTextReaderGetAttribute(Handle(FReader), reinterpret_cast<const xmlChar*>(name.c_str())));
}

std::optional<String> XmlReader::GetAttribute(const String& ALocalName, const String& ANamespaceURI) const {
  const std::string name = ToUtf8(ALocalName), uri = ToUtf8(ANamespaceURI);
  if (FAhead) {
    const Ahead::TAttribute* attribute = FAhead->FindNs(name, uri);
    return attribute ? std::optional<String>(FromUtf8(FAhead->View(attribute->Value))) : std::nullopt;
  }
  return TakeText(
      xmlTextReaderGetAttributeNs(Handle(FReader), reinterpret_cast<const xmlChar*>(name.c_str()),
                                  uri.empty() ? nullptr : reinterpret_cast<const xmlChar*>(uri.c_str())));
}

std::optional<String> XmlReader::LookupNamespace(const String& APrefix) const {
  const std::string prefix = ToUtf8(APrefix);
  if (FAhead) {
    if (!FAhead->Node()) return std::nullopt;
    const std::optional<std::string_view> uri = FAhead->Lookup(prefix);
    return uri ? std::optional<String>(FromUtf8(*uri)) : std::nullopt;
  }
  return TakeText(xmlTextReaderLookupNamespace(
      Handle(FReader), prefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(prefix.c_str())));
}

bool XmlReader::MoveToFirstAttribute() {
  if (FAhead) {
    const Ahead::TNode* node = FAhead->Node();
    if (!node || node->AttributeCount == 0) return false;
    FAhead->Attribute = 0;
    return true;
  }
  return xmlTextReaderMoveToFirstAttribute(Handle(FReader)) == 1;
}
bool XmlReader::MoveToNextAttribute() {
  if (FAhead) {
    if (FAhead->Attribute < 0) return MoveToFirstAttribute();
    const Ahead::TNode* node = FAhead->Node();
    if (!node || static_cast<uint32_t>(FAhead->Attribute) + 1 >= node->AttributeCount) return false;
    ++FAhead->Attribute;
    return true;
  }
  return xmlTextReaderMoveToNextAttribute(Handle(FReader)) == 1;
}
bool XmlReader::MoveToElement() {
  if (FAhead) {
    if (FAhead->Attribute < 0) return false;
    FAhead->Attribute = -1;
    return true;
  }
  return xmlTextReaderMoveToElement(Handle(FReader)) == 1;
}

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
