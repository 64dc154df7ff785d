#pragma once

#include <memory>

#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/model/document/HyperlinkInfo.h"

// The three forms of a field: fldSimple (instruction in an attribute, result as content), the
// fldChar marks of a field spread over runs, and hyperlink. Each builds the field's marks at the
// reader's position through the field-info stack of the importer, so a field may begin in one
// paragraph and end in a later one.
class TdxFieldDestinationBase : public TdxElementDestination {
 public:
  explicit TdxFieldDestinationBase(TdxRichEditDestinationAndXmlBasedImporter& AImporter);

  // The rows of the paragraph table (fldSimple, hyperlink, fldChar) and of the run table (fldChar).
  static void AddParagraphHandlers(TdxElementHandlerTable& ATable);
  static void AddRunHandlers(TdxElementHandlerTable& ATable);

 protected:
  void ProcessFieldBegin();
  // Nothing without an open field of the piece table being read: a stray mark is ignored.
  void ProcessFieldSeparator();
  void ProcessFieldEnd();
  TdxImportFieldHelper& FieldHelper() { return FFieldHelper; }

 private:
  TdxImportFieldInfo* OpenField() const;
  TdxImportFieldHelper FFieldHelper;
};

class TdxFieldSimpleDestination : public TdxFieldDestinationBase {
 public:
  using TdxFieldDestinationBase::TdxFieldDestinationBase;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

 private:
  String FFieldCode;
};

class TdxFieldCharDestination : public TdxFieldDestinationBase {
 public:
  using TdxFieldDestinationBase::TdxFieldDestinationBase;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

class TdxHyperlinkDestination : public TdxFieldDestinationBase {
 public:
  using TdxFieldDestinationBase::TdxFieldDestinationBase;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;
  // The attributes in document order, by local name. An attribute the table does not know, or
  // a value that cannot be read, is passed over: a link with an odd attribute still opens.
  std::unique_ptr<TdxHyperlinkInfo> ReadHyperlinkInfo(platform::XmlReader& AReader);

 private:
  bool FIsField = false;
};
