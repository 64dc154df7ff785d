#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetCustomFiler.h"

// One element of a parsed package part: qualified name, attributes and text as UTF-8, and the
// child elements in document order.
class TdxSpreadSheetXMLNode {
 public:
  const std::string& Name() const { return FName; }
  const std::string& NamespaceURI() const { return FNamespaceURI; }
  const std::string& Text() const { return FText; }
  String TextAsString() const { return platform::FromUtf8(FText); }
  int32_t Count() const { return static_cast<int32_t>(FChildren.size()); }
  TdxSpreadSheetXMLNode* Items(int32_t AIndex) const { return FChildren[static_cast<size_t>(AIndex)].get(); }
  TdxSpreadSheetXMLNode* First() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  // The name without its namespace prefix.
  std::string_view LocalName() const;

  // A child by name, ignoring letter case; a name without prefix also finds a prefixed child
  // ("row" finds "x:row").
  TdxSpreadSheetXMLNode* FindChild(std::string_view AName) const;
  // A child by namespace and local name, whatever prefix the document gave that namespace.
  TdxSpreadSheetXMLNode* FindChildNs(std::string_view ALocalName, std::string_view ANamespaceURI) const;
  bool Is(std::string_view ALocalName, std::string_view ANamespaceURI) const;
  // An attribute by namespace and local name.
  const std::string* FindAttrNs(std::string_view ALocalName, std::string_view ANamespaceURI) const;
  // An attribute by its full name, ignoring letter case.
  const std::string* FindAttr(std::string_view AName) const;
  std::string Attr(std::string_view AName, std::string_view ADefault = {}) const;
  String AttrAsString(std::string_view AName) const { return platform::FromUtf8(Attr(AName)); }
  bool HasAttr(std::string_view AName) const { return FindAttr(AName) != nullptr; }
  // An integer value; a missing or unparsable one gives the default.
  int64_t AttrAsInteger(std::string_view AName, int64_t ADefault) const;
  // True for a non-zero integer or "true" in any case; missing: the default.
  bool AttrAsBoolean(std::string_view AName, bool ADefault) const;
  double AttrAsFloat(std::string_view AName, double ADefault) const;

  // Reads the element the reader stands on, with everything inside it, and leaves the reader on
  // its end (or on the element itself when it is empty). ANodeBudget counts down the elements a
  // document may still hold; at zero the read raises platform::XmlException.
  static std::unique_ptr<TdxSpreadSheetXMLNode> ReadElement(platform::XmlReader& AReader,
                                                            int64_t& ANodeBudget);

 private:
  struct TAttribute {
    std::string Name;  // qualified
    std::string NamespaceURI;
    std::string Value;
  };
  std::string FName;
  std::string FNamespaceURI;
  std::string FText;
  std::vector<TAttribute> FAttributes;
  std::vector<std::unique_ptr<TdxSpreadSheetXMLNode>> FChildren;
};

// A parsed package part.
class TdxSpreadSheetXMLDocument {
 public:
  // The most elements one parsed part may hold: parts that can be large (cells, strings) are
  // read with the pull reader instead.
  static constexpr int64_t MaxNodeCount = 2000000;

  // The part's top element; none for an empty document.
  TdxSpreadSheetXMLNode* Root() const { return FRoot.get(); }
  // Raises platform::XmlException for malformed XML (or passes on the stream's failure).
  void LoadFromStream(platform::Stream& AStream);

 private:
  std::unique_ptr<TdxSpreadSheetXMLNode> FRoot;
};

// A package refused as a whole, before any part is read, for the number of its parts or the data
// they declare. The formats that read packages recognise such a stream as theirs, so that the load
// says why it cannot be opened instead of calling it an unknown format.
class EdxSpreadSheetPackageLimitError : public EdxSpreadSheetReaderError {
  using EdxSpreadSheetReaderError::EdxSpreadSheetReaderError;
};

// The reader base of packed formats: the package over the filer's stream and its parts as
// streams or parsed documents.
class TdxSpreadSheetCustomPackedReader : public TdxSpreadSheetCustomReader {
 public:
  // A stream that is not a ZIP archive raises EdxSpreadSheetReaderError ("Unsupported document
  // type"); one beyond the package limits EdxSpreadSheetPackageLimitError.
  TdxSpreadSheetCustomPackedReader(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetCustomPackedReader() override;

  platform::ZipReader& PackageReader() { return *FPackageReader; }
  // What one package may inflate to; process-wide, read when a reader is made.
  static platform::ZipLimits& PackageLimits();
  // A leading "." goes; every other name is used as it is.
  static String CheckFileName(const String& AFileName);
  bool FileExists(const String& AFileName) const;
  // The inflated part, or an empty stream when a missing part's error is ignored.
  std::unique_ptr<platform::Stream> ReadFile(const String& AFileName);
  // The same for an XML part: a part that is there but holds no byte is no XML document, so the
  // file is damaged ("File "%s" is corrupted", an error).
  std::unique_ptr<platform::Stream> ReadXMLFile(const String& AFileName);
  // The part parsed; none when a missing part's error is ignored.
  std::unique_ptr<TdxSpreadSheetXMLDocument> ReadXML(const String& AFileName);

 private:
  std::unique_ptr<platform::ZipReader> FPackageReader;
};

// The writer base of packed formats: the package over the filer's stream.
class TdxSpreadSheetCustomPackedWriter : public TdxSpreadSheetCustomWriter {
 public:
  TdxSpreadSheetCustomPackedWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetCustomPackedWriter() override;

  platform::ZipWriter& PackageWriter() { return *FPackageWriter; }
  // Parts are stored in the order of the calls.
  void WriteFile(const String& AFileName, const std::vector<uint8_t>& AData);
  // Completes the package (its directory) on the stream; WriteData ends with it, so the stream
  // holds a whole package exactly when WriteData returned.
  void FinishPackage();

 private:
  std::unique_ptr<platform::ZipWriter> FPackageWriter;
};

class TdxSpreadSheetCustomPackedReaderParser : public TdxSpreadSheetCustomFilerSubTask {
 public:
  using TdxSpreadSheetCustomFilerSubTask::TdxSpreadSheetCustomFilerSubTask;
};

class TdxSpreadSheetCustomPackedWriterBuilder : public TdxSpreadSheetCustomFilerSubTask {
 public:
  using TdxSpreadSheetCustomFilerSubTask::TdxSpreadSheetCustomFilerSubTask;
};

// Cell texts hold at most 32767 UTF-16 units; a longer text is cut there, never inside a
// surrogate pair.
inline constexpr size_t dxSpreadSheetMaxCellTextLength = 32767;
String dxSpreadSheetLimitCellText(String AText);
