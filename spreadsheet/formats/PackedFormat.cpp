/*
 * Turns the parts of a ZIP package into XML trees and adds parts to a new package. A reader opens
 * the package once in its constructor; ReadXML then goes through ReadXMLFile and ReadFile to get a
 * stream, which the document parses into nodes that own their children. Lookups hand out raw
 * pointers into that tree, so they live only as long as the document. A writer takes its parts
 * through WriteFile and needs FinishPackage last. A helper cuts overlong cell texts.
 */
#include "spreadsheet/formats/PackedFormat.h"

#include <charconv>

#include "platform/core/Format.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/model/CoreTexts.h"

// --- TdxSpreadSheetXMLNode ----------------------------------------------------------------

std::string_view TdxSpreadSheetXMLNode::LocalName() const {
  // The result is a view into FName, not a copy, so it must not outlive the node. "x:row" gives
  // "row", and a name without a colon comes back whole.
  const size_t colon = FName.find(':');
  return colon == std::string::npos ? std::string_view(FName) : std::string_view(FName).substr(colon + 1);
}

// Two passes, so that a child with exactly the asked name wins even when a prefixed one with the
// same local name stands before it.
TdxSpreadSheetXMLNode* TdxSpreadSheetXMLNode::FindChild(std::string_view AName) const {
  for (const auto& child : FChildren)
    if (dxSameTextUtf8(child->FName, AName)) return child.get();
  // A name asked for with a prefix must match in full; the prefix is never dropped to find
  // something looser.
  if (AName.find(':') != std::string_view::npos) return nullptr;
  for (const auto& child : FChildren)
    if (dxSameTextUtf8(child->LocalName(), AName)) return child.get();
  return nullptr;
}

const std::string* TdxSpreadSheetXMLNode::FindAttr(std::string_view AName) const {
  for (const TAttribute& attribute : FAttributes)
    if (dxSameTextUtf8(attribute.Name, AName)) return &attribute.Value;
  return nullptr;
}

bool TdxSpreadSheetXMLNode::Is(std::string_view ALocalName, std::string_view ANamespaceURI) const {
  // The namespace is compared exactly, while the local name ignores letter case.
  return FNamespaceURI == ANamespaceURI && dxSameTextUtf8(LocalName(), ALocalName);
}

TdxSpreadSheetXMLNode* TdxSpreadSheetXMLNode::FindChildNs(std::string_view ALocalName,
                                                          std::string_view ANamespaceURI) const {
  for (const auto& child : FChildren)
    if (child->Is(ALocalName, ANamespaceURI)) return child.get();
  return nullptr;
}

const std::string* TdxSpreadSheetXMLNode::FindAttrNs(std::string_view ALocalName,
                                                     std::string_view ANamespaceURI) const {
  for (const TAttribute& attribute : FAttributes) {
    const size_t colon = attribute.Name.find(':');
    const std::string_view local = colon == std::string::npos
                                       ? std::string_view(attribute.Name)
                                       : std::string_view(attribute.Name).substr(colon + 1);
    // Unlike Is, this comparison of the local name respects letter case.
    if (attribute.NamespaceURI == ANamespaceURI && local == ALocalName) return &attribute.Value;
  }
  return nullptr;
}

std::string TdxSpreadSheetXMLNode::Attr(std::string_view AName, std::string_view ADefault) const {
  const std::string* value = FindAttr(AName);
  return value ? *value : std::string(ADefault);
}

int64_t TdxSpreadSheetXMLNode::AttrAsInteger(std::string_view AName, int64_t ADefault) const {
  const std::string* value = FindAttr(AName);
  if (!value) return ADefault;
  int64_t result = 0;
  const char* begin = value->data();
  // std::from_chars takes a minus sign but no plus, so a leading "+" is stepped over: "+12" gives
  // 12.
  if (!value->empty() && *begin == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, value->data() + value->size(), result);
  // The number must fill the whole value. "12px", " 12", an empty text and a number beyond 64 bits
  // all give the default.
  return error == std::errc() && end == value->data() + value->size() ? result : ADefault;
}

bool TdxSpreadSheetXMLNode::AttrAsBoolean(std::string_view AName, bool ADefault) const {
  const std::string* value = FindAttr(AName);
  if (!value) return ADefault;
  int64_t number = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  if (error == std::errc() && end == value->data() + value->size()) return number != 0;
  // A value that is present but neither a whole number nor "true" is false, whatever the default
  // says: "yes" and an empty text both give false.
  return dxSameTextUtf8(*value, "true");
}

double TdxSpreadSheetXMLNode::AttrAsFloat(std::string_view AName, double ADefault) const {
  const std::string* value = FindAttr(AName);
  if (!value) return ADefault;
  double result = 0;
  // std::from_chars ignores the locale, so the decimal sign is a point everywhere: "1.5" is read,
  // while "1,5" stops at the comma and gives the default.
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), result);
  return error == std::errc() && end == value->data() + value->size() ? result : ADefault;
}

std::unique_ptr<TdxSpreadSheetXMLNode> TdxSpreadSheetXMLNode::ReadElement(platform::XmlReader& AReader,
                                                                          int64_t& ANodeBudget) {
  using platform::XmlNodeType;
  auto read = [&](platform::XmlReader& r) {
    // Counted before the node is allocated. The budget is the caller's variable and covers the
    // whole tree: with 2 left, the third element throws.
    if (--ANodeBudget < 0) throw platform::XmlException(u"The XML part holds too many elements");
    auto node = std::make_unique<TdxSpreadSheetXMLNode>();
    node->FName = std::string(r.NameUtf8());
    node->FNamespaceURI = std::string(r.NamespaceURIUtf8());
    if (r.MoveToFirstAttribute()) {
      do {
        node->FAttributes.push_back(
            {std::string(r.NameUtf8()), std::string(r.NamespaceURIUtf8()), std::string(r.ValueUtf8())});
      } while (r.MoveToNextAttribute());
      // Back from the last attribute to its element, because the callers ask IsEmptyElement next
      // and mean the element.
      r.MoveToElement();
    }
    return node;
  };
  std::unique_ptr<TdxSpreadSheetXMLNode> root = read(AReader);
  // An empty element has no end of its own to read. Entering the loop would take the siblings that
  // follow as its children.
  if (AReader.IsEmptyElement()) return root;
  // An explicit stack: the nesting of a hostile document must not become recursion.
  std::vector<TdxSpreadSheetXMLNode*> path{root.get()};
  // The path holds the open elements, innermost last. For <a><b/><c>t</c></a> it is a, then a and
  // c while "t" is read, then a again, and the end of a empties it. The loop stops there without
  // reading on, so the reader stays on that end.
  while (!path.empty() && AReader.Read()) {
    switch (AReader.NodeType()) {
      case XmlNodeType::Element: {
        std::unique_ptr<TdxSpreadSheetXMLNode> child = read(AReader);
        // Taken before the move empties the child pointer. The node itself stays where it is when
        // FChildren grows, so the path may keep this address.
        TdxSpreadSheetXMLNode* added = child.get();
        path.back()->FChildren.push_back(std::move(child));
        // Only an element with an end may be pushed, since each EndElement pops one entry; pushing
        // an empty one would shift all later levels.
        if (!AReader.IsEmptyElement()) path.push_back(added);
        break;
      }
      case XmlNodeType::EndElement:
        path.pop_back();
        break;
      case XmlNodeType::Text:
      case XmlNodeType::CData:
      case XmlNodeType::SignificantWhitespace:
      case XmlNodeType::Whitespace:
        // Text goes to the innermost open element and its pieces are joined across children:
        // "a<b/>c" leaves "ac" in the parent. White space is kept too.
        path.back()->FText.append(AReader.ValueUtf8());
        break;
      default:
        break;
    }
  }
  return root;
}

// --- TdxSpreadSheetXMLDocument ------------------------------------------------------------

void TdxSpreadSheetXMLDocument::LoadFromStream(platform::Stream& AStream) {
  platform::XmlReader reader(AStream);
  reader.ProhibitDocumentType = true;
  int64_t budget = MaxNodeCount;
  // Dropped first, so a stream without an element, or a failure while the tree is built, does not
  // leave the root of an earlier load.
  FRoot.reset();
  while (reader.Read())
    if (reader.NodeType() == platform::XmlNodeType::Element) {
      FRoot = TdxSpreadSheetXMLNode::ReadElement(reader, budget);
      while (reader.Read()) {  // the rest must still be well-formed
      }
      break;
    }
}

// --- TdxSpreadSheetCustomPackedReader -----------------------------------------------------

TdxSpreadSheetCustomPackedReader::TdxSpreadSheetCustomPackedReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                                   platform::Stream& AStream)
    : TdxSpreadSheetCustomReader(ASpreadSheet, AStream) {
  // Handlers are tried in the order written, so the limit failure stands before the general one
  // and keeps its own error type, which callers can tell from "not a package".
  try {
    FPackageReader = std::make_unique<platform::ZipReader>(AStream, PackageLimits());
  } catch (const platform::ZipLimitException& e) {
    // A package refused for what its directory declares is one, but beyond what may be read.
    if (e.Kind() == platform::ZipLimitException::TKind::EntryCount)
      throw EdxSpreadSheetPackageLimitError(platform::Format(
          platform::GetResourceString(sdxErrorPackageHasTooManyParts), {PackageLimits().MaxEntryCount}));
    throw EdxSpreadSheetPackageLimitError(platform::GetResourceString(sdxErrorPackageIsTooLarge));
  } catch (const platform::ZipException&) {
    throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorInvalidDocumentType));
  }
}

TdxSpreadSheetCustomPackedReader::~TdxSpreadSheetCustomPackedReader() = default;

platform::ZipLimits& TdxSpreadSheetCustomPackedReader::PackageLimits() {
  static platform::ZipLimits limits;
  return limits;
}

String TdxSpreadSheetCustomPackedReader::CheckFileName(const String& AFileName) {
  // Only one character goes and the slash after it stays: "./a/b.xml" becomes "/a/b.xml".
  if (!AFileName.empty() && AFileName.front() == u'.') return AFileName.substr(1);
  return AFileName;
}

bool TdxSpreadSheetCustomPackedReader::FileExists(const String& AFileName) const {
  return FPackageReader->Exists(CheckFileName(AFileName));
}

std::unique_ptr<platform::Stream> TdxSpreadSheetCustomPackedReader::ReadFile(const String& AFileName) {
  const String name = CheckFileName(AFileName);
  if (!FPackageReader->Exists(name)) {
    // The message carries the name as the caller gave it, not the shortened one. When DoErrorFmt
    // returns instead of throwing, the caller still gets a stream to read, just an empty one.
    DoErrorFmt(platform::GetResourceString(sdxErrorFileCannotBeFoundInPackage), {AFileName},
               TdxSpreadSheetMessageType::ssmtError);
    return std::make_unique<platform::MemoryStream>();
  }
  return FPackageReader->Open(name);
}

std::unique_ptr<platform::Stream> TdxSpreadSheetCustomPackedReader::ReadXMLFile(const String& AFileName) {
  std::unique_ptr<platform::Stream> stream = ReadFile(AFileName);
  // ReadFile also returns an empty stream for a missing part, which it has already reported. The
  // check for existence keeps that part from being reported a second time as corrupted.
  if (stream->Size() == 0 && FileExists(AFileName))
    DoErrorFmt(platform::GetResourceString(sdxErrorFileIsCorrupted), {AFileName},
               TdxSpreadSheetMessageType::ssmtError);
  return stream;
}

std::unique_ptr<TdxSpreadSheetXMLDocument> TdxSpreadSheetCustomPackedReader::ReadXML(
    const String& AFileName) {
  std::unique_ptr<platform::Stream> stream = ReadXMLFile(AFileName);
  auto document = std::make_unique<TdxSpreadSheetXMLDocument>();
  // An empty stream is not parsed, so the document comes back with a null Root, which callers must
  // check. XML errors from the parser pass through to the caller.
  if (stream->Size() > 0) document->LoadFromStream(*stream);
  return document;
}

// --- TdxSpreadSheetCustomPackedWriter -----------------------------------------------------

TdxSpreadSheetCustomPackedWriter::TdxSpreadSheetCustomPackedWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                                   platform::Stream& AStream)
    : TdxSpreadSheetCustomWriter(ASpreadSheet, AStream),
      FPackageWriter(std::make_unique<platform::ZipWriter>(AStream)) {}

TdxSpreadSheetCustomPackedWriter::~TdxSpreadSheetCustomPackedWriter() = default;

void TdxSpreadSheetCustomPackedWriter::WriteFile(const String& AFileName, const std::vector<uint8_t>& AData) {
  FPackageWriter->Add(AFileName, AData);
}

// Must follow the last WriteFile, as it closes the list of parts.
void TdxSpreadSheetCustomPackedWriter::FinishPackage() { FPackageWriter->Finish(); }

String dxSpreadSheetLimitCellText(String AText) {
  if (AText.size() <= dxSpreadSheetMaxCellTextLength) return AText;
  // With 40000 units the cut is after unit 32767. If that last kept unit is a high surrogate, its
  // partner would be lost, so the text ends at 32766 units instead.
  size_t length = dxSpreadSheetMaxCellTextLength;
  if (AText[length - 1] >= 0xD800 && AText[length - 1] <= 0xDBFF) --length;  // keep the pair whole
  AText.resize(length);
  return AText;
}
