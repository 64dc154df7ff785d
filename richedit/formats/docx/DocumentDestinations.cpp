/*
 * Maps the child elements of the main document part, and of the stories built on the body's base,
 * to the destinations that read them. Each handler table is a function-local static, built when
 * first asked for and only looked up afterwards, so the handlers capture nothing and get the
 * importer as an argument. Rows that go through WordImporter leave the making of the destination
 * to the importer, while DestinationHandler rows name the class here. An altChunk is not read in
 * place: its relation id and position are handed to the importer as a record.
 */
#include "richedit/formats/docx/DocumentDestinations.h"

#include <memory>

#include "richedit/formats/docx/ParagraphDestinations.h"
#include "richedit/formats/docx/SharedLeafDestinations.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"

namespace {

// Qualifies the id attribute of altChunk, which is not in the WordprocessingML namespace that
// ReadAttribute uses when none is given.
const char* const kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

const TdxElementHandlerTable& TdxDocumentDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"body", DestinationHandler<TdxBodyDestination>()},
      {"background", DestinationHandler<TdxDocumentBackgroundDestination>()},
      {"version",
       [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
         return WordImporter(AImporter).CreateVersionDestination(AReader);
       }},
  };
  return table;
}

void TdxDocumentBackgroundDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // Black is read as black: a black page saved by this writer must come back black.
  const TdxAlphaColor color = GetImporter().GetWpSTColorValue(AReader, u"color");
  // 0 is the reader's default for a colour that is absent, "auto" or unconvertible, so it means no
  // colour here.
  if (color != 0) GetImporter().DocumentModel()->DocumentProperties()->SetPageBackColor(color);
}

// Fills the caller's table, so a derived story can start from these rows and add its own. Add
// raises on a repeated name: a derived table cannot replace one of these rows by adding it again.
void TdxBodyDestinationBase::AddStoryHandlers(TdxElementHandlerTable& ATable) {
  ATable.Add("p", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
    return WordImporter(AImporter).CreateParagraphDestination();
  });
  ATable.Add("tbl", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
    return WordImporter(AImporter).CreateTableDestination(AReader);
  });
  ATable.Add("bookmarkStart",
             [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
               return WordImporter(AImporter).CreateBookmarkStartElementDestination(AReader);
             });
  ATable.Add("bookmarkEnd",
             [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
               return WordImporter(AImporter).CreateBookmarkEndElementDestination(AReader);
             });
  ATable.Add("permStart", DestinationHandler<TdxRangePermissionStartElementDestination>());
  ATable.Add("permEnd", DestinationHandler<TdxRangePermissionEndElementDestination>());
  // Both containers are transparent: a p inside an sdt lands in the same story as a p beside it.
  ATable.Add("sdt", DestinationHandler<TdxStructuredDocumentDestination>());
  ATable.Add("customXml", DestinationHandler<TdxCustomXmlDestination>());
  // Tracked insertions and moves read as the text they hold; deletions and moves away are
  // skipped with their content, having no row.
  ATable.Add("ins", DestinationHandler<TdxCustomXmlDestination>());
  ATable.Add("moveTo", DestinationHandler<TdxCustomXmlDestination>());
}

const TdxElementHandlerTable& TdxBodyDestinationBase::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddStoryHandlers(t);
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxBodyDestination::GetElementHandlerTable() const {
  // A table of its own, apart from the base's: a story that uses the base table skips a sectPr or
  // an altChunk.
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddStoryHandlers(t);
    t.Add("commentRangeStart", DestinationHandler<TdxEmptyDestination>());
    t.Add("commentRangeEnd", DestinationHandler<TdxEmptyDestination>());
    t.Add("altChunk", DestinationHandler<TdxAltChunkDestination>());
    t.Add("sectPr", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
      return WordImporter(AImporter).CreateLastSectionDestination(AReader);
    });
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxAltChunkDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {{"altChunkPr", DestinationHandler<TdxEmptyDestination>()}};
  return table;
}

void TdxAltChunkDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The attributes belong to the start tag, so the id is taken on opening and kept in the field
  // until the close.
  FRelationId = GetImporter().ReadAttribute(AReader, u"id", platform::FromUtf8(kRelationshipsNamespace));
}

// The piece table and log position are those current at the close. No handler of this element
// inserts text, so that is where the text read before the chunk ended.
void TdxAltChunkDestination::ProcessElementClose(platform::XmlReader&) {
  if (FRelationId.empty()) return;
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  WordImporter(importer).AddAltChunkInfo(
      TdxAltChunkInfo{FRelationId, importer.PieceTable(), importer.Position().LogPosition()});
}
