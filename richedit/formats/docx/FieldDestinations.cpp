#include "richedit/formats/docx/FieldDestinations.h"

#include <functional>
#include <map>
#include <string>

#include "richedit/formats/docx/ParagraphDestinations.h"
#include "richedit/formats/docx/SharedLeafDestinations.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/SimplePieceTable.h"

namespace {

bool HyperlinksAllowed(TdxRichEditDestinationAndXmlBasedImporter& AImporter) {
  const TdxDocumentCapabilitiesOptions* capabilities = AImporter.DocumentModel()->DocumentCapabilities();
  return capabilities == nullptr || capabilities->HyperlinksAllowed();
}

// An on/off word, or none when it is no such word.
std::optional<bool> OnOffWord(const String& AValue) {
  if (AValue == u"1" || AValue == u"on" || AValue == u"true") return true;
  if (AValue == u"0" || AValue == u"off" || AValue == u"false") return false;
  return std::nullopt;
}

using THyperlinkAttributeHandler =
    std::function<void(TdxWordProcessingMLBaseImporter&, TdxHyperlinkInfo&, const String&)>;

const std::map<std::string, THyperlinkAttributeHandler, std::less<>>& HyperlinkAttributeHandlers() {
  static const std::map<std::string, THyperlinkAttributeHandler, std::less<>> table = {
      {"id", [](TdxWordProcessingMLBaseImporter& AImporter, TdxHyperlinkInfo& AInfo,
                const String& AValue) { AInfo.SetNavigateUri(AImporter.LookupRelationTarget(AValue)); }},
      {"anchor", [](TdxWordProcessingMLBaseImporter&, TdxHyperlinkInfo& AInfo,
                    const String& AValue) { AInfo.SetAnchor(AValue); }},
      {"tgtFrame", [](TdxWordProcessingMLBaseImporter&, TdxHyperlinkInfo& AInfo,
                      const String& AValue) { AInfo.SetTarget(AValue); }},
      {"tooltip", [](TdxWordProcessingMLBaseImporter&, TdxHyperlinkInfo& AInfo,
                     const String& AValue) { AInfo.SetToolTip(AValue); }},
      {"history",
       [](TdxWordProcessingMLBaseImporter&, TdxHyperlinkInfo& AInfo, const String& AValue) {
         // Kept in history means not visited yet.
         if (const std::optional<bool> value = OnOffWord(AValue)) AInfo.SetVisited(!*value);
       }},
      {"docLocation", [](TdxWordProcessingMLBaseImporter&, TdxHyperlinkInfo&, const String&) {}},
  };
  return table;
}

}  // namespace

TdxFieldDestinationBase::TdxFieldDestinationBase(TdxRichEditDestinationAndXmlBasedImporter& AImporter)
    : TdxElementDestination(AImporter), FFieldHelper(AImporter.PieceTable()) {}

void TdxFieldDestinationBase::AddParagraphHandlers(TdxElementHandlerTable& ATable) {
  ATable.Add("fldSimple", DestinationHandler<TdxFieldSimpleDestination>());
  ATable.Add("hyperlink", DestinationHandler<TdxHyperlinkDestination>());
  ATable.Add("fldChar", DestinationHandler<TdxFieldCharDestination>());
}

void TdxFieldDestinationBase::AddRunHandlers(TdxElementHandlerTable& ATable) {
  ATable.Add("fldChar", DestinationHandler<TdxFieldCharDestination>());
}

TdxImportFieldInfo* TdxFieldDestinationBase::OpenField() const {
  TdxImportFieldInfoStack& stack = WordImporter(GetImporter()).FieldInfoStack();
  if (stack.empty()) return nullptr;
  TdxImportFieldInfo* info = stack.back().get();
  // A mark of a field opened in another story (a header, a note) does not belong here.
  return info->Field()->PieceTable() == GetImporter().PieceTable() ? info : nullptr;
}

void TdxFieldDestinationBase::ProcessFieldBegin() {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  auto info = std::make_unique<TdxImportFieldInfo>(importer.PieceTable());
  FFieldHelper.ProcessFieldBegin(*info, importer.Position());
  WordImporter(importer).FieldInfoStack().push_back(std::move(info));
}

void TdxFieldDestinationBase::ProcessFieldSeparator() {
  if (TdxImportFieldInfo* info = OpenField())
    FFieldHelper.ProcessFieldSeparator(*info, GetImporter().Position());
}

void TdxFieldDestinationBase::ProcessFieldEnd() {
  TdxImportFieldInfo* info = OpenField();
  if (!info) return;
  FFieldHelper.ProcessFieldEnd(*info, GetImporter().Position());
  WordImporter(GetImporter()).FieldInfoStack().pop_back();
}

const TdxElementHandlerTable& TdxFieldSimpleDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("r", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
      return WordImporter(AImporter).CreateRunDestination();
    });
    t.Add("fldSimple", DestinationHandler<TdxFieldSimpleDestination>());
    t.Add("hyperlink", DestinationHandler<TdxHyperlinkDestination>());
    t.Add("sdt", DestinationHandler<TdxStructuredDocumentDestination>());
    t.Add("customXml", DestinationHandler<TdxCustomXmlDestination>());
    t.Add("ins", DestinationHandler<TdxCustomXmlDestination>());
    t.Add("moveTo", DestinationHandler<TdxCustomXmlDestination>());
    return t;
  }();
  return table;
}

void TdxFieldSimpleDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  FFieldCode = GetImporter().ReadAttribute(AReader, u"instr");
  if (FFieldCode.empty()) return;
  ProcessFieldBegin();
  InsertImportedText(GetImporter(), FFieldCode);
  ProcessFieldSeparator();
}

void TdxFieldSimpleDestination::ProcessElementClose(platform::XmlReader&) {
  if (!FFieldCode.empty()) ProcessFieldEnd();
}

const TdxElementHandlerTable& TdxFieldCharDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable empty;
  return empty;
}

void TdxFieldCharDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const String type = importer.ReadAttribute(AReader, u"fldCharType");
  const String disableUpdate = importer.ReadAttribute(AReader, u"disableUpdate");
  const String locked = importer.ReadAttribute(AReader, u"fldLock");
  const bool disabled = !disableUpdate.empty() && importer.ConvertToBool(disableUpdate);
  const bool isLocked = !locked.empty() && importer.ConvertToBool(locked);
  if (type == u"begin") {
    ProcessFieldBegin();
    // A locked field keeps its result through every update; the begin mark says so.
    TdxImportFieldInfo& info = *WordImporter(importer).FieldInfoStack().back();
    info.DisableUpdate = disabled;
    info.Locked = isLocked;
  } else if (type == u"separate")
    ProcessFieldSeparator();
  else if (type == u"end")
    ProcessFieldEnd();
}

const TdxElementHandlerTable& TdxHyperlinkDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("r", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
      return WordImporter(AImporter).CreateRunDestination();
    });
    t.Add("fldSimple", DestinationHandler<TdxFieldSimpleDestination>());
    t.Add("hyperlink", DestinationHandler<TdxHyperlinkDestination>());
    t.Add("bookmarkStart",
          [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
            return WordImporter(AImporter).CreateBookmarkStartElementDestination(AReader);
          });
    t.Add("bookmarkEnd",
          [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
            return WordImporter(AImporter).CreateBookmarkEndElementDestination(AReader);
          });
    t.Add("permStart", DestinationHandler<TdxRangePermissionStartElementDestination>());
    t.Add("permEnd", DestinationHandler<TdxRangePermissionEndElementDestination>());
    t.Add("sdt", DestinationHandler<TdxStructuredDocumentDestination>());
    t.Add("customXml", DestinationHandler<TdxCustomXmlDestination>());
    t.Add("ins", DestinationHandler<TdxCustomXmlDestination>());
    t.Add("moveTo", DestinationHandler<TdxCustomXmlDestination>());
    return t;
  }();
  return table;
}

std::unique_ptr<TdxHyperlinkInfo> TdxHyperlinkDestination::ReadHyperlinkInfo(platform::XmlReader& AReader) {
  auto info = std::make_unique<TdxHyperlinkInfo>();
  TdxWordProcessingMLBaseImporter& importer = WordImporter(GetImporter());
  const auto& handlers = HyperlinkAttributeHandlers();
  if (AReader.MoveToFirstAttribute()) {
    do {
      const auto found = handlers.find(platform::ToUtf8(AReader.LocalName()));
      if (found != handlers.end()) found->second(importer, *info, AReader.Value());
    } while (AReader.MoveToNextAttribute());
    AReader.MoveToElement();
  }
  return info;
}

void TdxHyperlinkDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  FIsField = HyperlinksAllowed(GetImporter());
  if (!FIsField) return;
  ProcessFieldBegin();
  const std::unique_ptr<TdxHyperlinkInfo> info = ReadHyperlinkInfo(AReader);
  FieldHelper().InsertHyperlinkInstruction(*info, GetImporter().Position());
  ProcessFieldSeparator();
}

void TdxHyperlinkDestination::ProcessElementClose(platform::XmlReader&) {
  if (FIsField) ProcessFieldEnd();
}
