/*
 * Turns WordprocessingML into a document model as a stream: a read loop hands each XML node to the
 * destination on top of a stack. Start elements make child destinations, looked up by name in
 * handler tables, and end elements pop them again. Handlers write through the importer, which
 * inserts text and paragraphs at its current input position and, during a load into the main piece
 * table, takes a shorter route than the editing commands and reports the whole change once at the
 * end. Loading a part, nested parts included, relies on a shared end-of-reader flag and on each
 * part leaving the stack as it found it. The rest reads attributes, each reader with its own rule
 * for missing and malformed text.
 */
#include "richedit/formats/docx/DestinationFramework.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

// --- destinations -------------------------------------------------------------------------------

bool TdxDestination::Process(platform::XmlReader& AReader) {
  // A skipped element leaves the reader on the next node, which goes to the same destination.
  for (;;) {
    // True means the node is used up and the read loop may advance. False sends the loop round
    // again, because the reader then stands on a node that nobody has seen.
    if (ProcessCurrentNode(AReader)) return true;
    if (FImporter.ReaderAtEnd()) return false;
  }
}

// Called on the destination that is on top of the stack. The order of stack changes and callbacks
// matters: a child is pushed before its ProcessElementOpen and popped before its
// ProcessElementClose, so during open the child itself is on top, and during close its parent is.
bool TdxDestination::ProcessCurrentNode(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = FImporter;
  switch (AReader.NodeType()) {
    case platform::XmlNodeType::EndElement: {
      // The local pointer keeps the destination alive after the pop, so its close handler can
      // still run and already sees the parent on top.
      TdxDestinationPtr top = importer.PopDestination();
      top->ProcessElementClose(AReader);
      return true;
    }
    case platform::XmlNodeType::Text:
    case platform::XmlNodeType::CData:
    case platform::XmlNodeType::SignificantWhitespace:
      return importer.PeekDestination()->ProcessText(AReader);
    case platform::XmlNodeType::Element:
      break;
    default:
      return true;  // comments, whitespace and instructions carry nothing
  }
  // The child is made while its parent is still on top, which TdxTransparentDestination's
  // constructor relies on to find its target.
  TdxDestinationPtr child = CreateElementDestination(AReader);
  // No destination means an element this parent does not know. Its whole subtree is dropped, so
  // unknown markup costs nothing but the reading.
  if (!child) {
    importer.SkipElement(AReader);
    return false;
  }
  // An empty element such as <a/> is followed by no end element node. Pushing it would leave it on
  // the stack, and the next end element would pop it in place of its parent, so open and close
  // both run here.
  if (AReader.IsEmptyElement()) {
    child->ProcessElementOpen(AReader);
    child->ProcessElementClose(AReader);
    return true;
  }
  importer.PushDestination(child);
  child->ProcessElementOpen(AReader);
  return true;
}

TdxElementHandlerTable::TdxElementHandlerTable(
    std::initializer_list<std::pair<const char*, TdxElementHandler>> AEntries) {
  for (const auto& [name, handler] : AEntries) Add(name, handler);
}

void TdxElementHandlerTable::Add(std::string_view AName, TdxElementHandler AHandler) {
  // emplace leaves an existing entry alone and reports false, so a name listed twice fails when
  // the table is built instead of silently losing one handler.
  if (!FItems.emplace(std::string(AName), std::move(AHandler)).second)
    throw platform::Exception(u"Duplicates not allowed");
}

const TdxElementHandler* TdxElementHandlerTable::Find(std::string_view AName) const {
  const auto found = FItems.find(AName);
  return found == FItems.end() ? nullptr : &found->second;
}

TdxDocumentModel& TdxElementDestination::DocumentModel() const { return *GetImporter().DocumentModel(); }

// AlternateContent is answered ahead of the table, so tables need no entry for it. The wrapper
// gets this destination as its parent, and shared_from_this requires that the destination is
// already owned by a shared pointer. A null result makes the caller skip the element.
TdxDestinationPtr TdxElementDestination::CreateElementDestination(platform::XmlReader& AReader) {
  const std::string_view name = AReader.LocalNameUtf8();
  if (name == "AlternateContent")
    return std::make_shared<TdxAlternateContentDestination>(
        GetImporter(), std::static_pointer_cast<TdxElementDestination>(shared_from_this()));
  const TdxElementHandler* handler = GetElementHandlerTable().Find(name);
  return handler ? (*handler)(GetImporter(), AReader) : nullptr;
}

// With an empty table no child name is ever found, so child elements of a leaf are skipped. The
// static is built once and shared by all leaves.
const TdxElementHandlerTable& TdxLeafElementDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable empty;
  return empty;
}

const TdxElementHandlerTable& TdxAlternateContentDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable empty;
  return empty;
}

// Picks the branch whose content is imported as if it stood directly in the parent. With a Choice
// that needs an unsupported namespace followed by a Fallback, the Choice goes to an empty
// destination and the Fallback is read. If the Choice is supported, the flag is set and every
// later branch goes to an empty destination.
TdxDestinationPtr TdxAlternateContentDestination::CreateElementDestination(platform::XmlReader& AReader) {
  const std::string_view name = AReader.LocalNameUtf8();
  if (!FHasProcessedChoice) {
    if (name == "Choice") {
      const std::optional<String> required = AReader.GetAttribute(u"Requires");
      // Requires holds a prefix, and a document may bind any prefix to any namespace. It is
      // therefore resolved at this element, and the resulting URI is what the parent is asked
      // about.
      const std::optional<String> uri =
          required && !required->empty() ? AReader.LookupNamespace(*required) : std::nullopt;
      if (uri && FParent->IsChoiceNamespaceSupported(*uri)) {
        FHasProcessedChoice = true;
        return std::make_shared<TdxTransparentDestination>(GetImporter(), FParent);
      }
    } else if (name == "Fallback") {
      return std::make_shared<TdxTransparentDestination>(GetImporter(), FParent);
    }
  }
  return std::make_shared<TdxEmptyDestination>(GetImporter());
}

// Takes as its target whatever is on top at construction, so it must be built before it is pushed
// itself. Otherwise it would forward to itself.
TdxTransparentDestination::TdxTransparentDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter)
    : TdxDestination(AImporter), FTargetDestination(AImporter.PeekDestination()->shared_from_this()) {}

// The target makes the children, so they behave as if this element's tags were not there. They are
// still pushed above this destination, and its own end element pops it.
TdxDestinationPtr TdxTransparentDestination::CreateElementDestination(platform::XmlReader& AReader) {
  return FTargetDestination->CreateElementDestination(AReader);
}

// Only the content element gets special treatment. Other children are offered to the target, which
// may know them or have them skipped.
TdxDestinationPtr TdxStructuredDocumentDestination::CreateElementDestination(platform::XmlReader& AReader) {
  if (AReader.LocalNameUtf8() == "sdtContent")
    return std::make_shared<TdxStructuredDocumentContentDestination>(GetImporter());
  return FTargetDestination->CreateElementDestination(AReader);
}

TdxDestinationPtr TdxStructuredDocumentContentDestination::CreateElementDestination(
    platform::XmlReader& AReader) {
  // A control nested in the content of another opens a new level here and does not depend on the
  // target having a handler for it.
  if (AReader.LocalNameUtf8() == "sdt")
    return std::make_shared<TdxStructuredDocumentDestination>(GetImporter());
  return FTargetDestination->CreateElementDestination(AReader);
}

// --- the importer -------------------------------------------------------------------------------

TdxRichEditDestinationAndXmlBasedImporter::TdxRichEditDestinationAndXmlBasedImporter(
    TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions)
    : TdxDocumentModelImporter(ADocumentModel, AOptions) {
  // The model must not be null. Its main piece table is the first entry on the piece table stack.
  PushCurrentPieceTable(ADocumentModel->MainPieceTable());
  ResetPositionCharacterProperties();
  FCurrentSection = static_cast<TdxSection*>(ADocumentModel->Sections()->First());
}

TdxRichEditDestinationAndXmlBasedImporter::~TdxRichEditDestinationAndXmlBasedImporter() = default;

// The stack must not be empty. Moving the pointer out before pop_back hands ownership to the
// caller, so the destination is not destroyed by leaving the stack.
TdxDestinationPtr TdxRichEditDestinationAndXmlBasedImporter::PopDestination() {
  TdxDestinationPtr top = std::move(FDestinationStack.back());
  FDestinationStack.pop_back();
  return top;
}

void TdxRichEditDestinationAndXmlBasedImporter::PushCurrentPieceTable(TdxSimplePieceTable* APieceTable) {
  FPieceTableInfos.push_back(std::make_unique<TdxImportPieceTableInfo>(APieceTable));
}

TdxSimplePieceTable* TdxRichEditDestinationAndXmlBasedImporter::PopCurrentPieceTable() {
  // Read before pop_back, which destroys the info object that holds the pointer.
  TdxSimplePieceTable* pieceTable = FPieceTableInfos.back()->PieceTable();
  FPieceTableInfos.pop_back();
  return pieceTable;
}

// Puts the input position back to the cache's default character formatting and to style index 0,
// so that formatting set for earlier text does not run on into what follows.
void TdxRichEditDestinationAndXmlBasedImporter::ResetPositionCharacterProperties() {
  const TdxCharacterFormattingBase& standard =
      TdxDocumentCache::Of(DocumentModel()).CharacterFormattingCache()->DefaultItem();
  Position().CharacterFormatting().CopyFrom(*standard.Info(), TdxCharacterFormattingOptions());
  Position().SetCharacterStyleIndex(0);
}

std::unique_ptr<platform::XmlReader> TdxRichEditDestinationAndXmlBasedImporter::CreateXmlReader(
    platform::Stream& AStream) {
  auto reader = std::make_unique<platform::XmlReader>(AStream);
  FReaderAtEnd = false;  // a new reader starts at its beginning
  // A package part never needs a document type; refusing it shuts out entity expansion and
  // external entities before any of them is looked at.
  reader->ProhibitDocumentType = true;
  // The request for reading ahead holds for one reader only. Clearing it here keeps parts opened
  // while the main one is being parsed from starting with it too.
  reader->ReadAhead = FReadAheadNextPart;
  FReadAheadNextPart = false;
  return reader;
}

// Returns only when parse errors are ignored. Callers must then carry on as if the input had
// ended, and FDamaged records that what was loaded may be incomplete.
void TdxRichEditDestinationAndXmlBasedImporter::ParseFailed() {
  if (!GetIgnoreParseErrors()) ThrowInvalidFile();
  FDamaged = true;
}

// Leaves the reader on the first element that matches in both local name and namespace, so the
// prefix used in the document does not matter. The two names are converted once, ahead of the
// loop, because the reader is compared in UTF-8.
bool TdxRichEditDestinationAndXmlBasedImporter::ReadToRootElement(platform::XmlReader& AReader,
                                                                  const String& AName) {
  const std::string name = platform::ToUtf8(AName), uri = platform::ToUtf8(WordProcessingNamespaceConst());
  while (Read(AReader))
    if (AReader.NodeType() == platform::XmlNodeType::Element && AReader.LocalNameUtf8() == name &&
        AReader.NamespaceURIUtf8() == uri)
      return true;
  return false;
}

// Every advance of a reader goes through here. End of input, broken XML, a broken archive entry
// and excessive nesting all set FReaderAtEnd, after which further calls return false without
// touching the reader. The flag is set before ParseFailed, since that may throw.
bool TdxRichEditDestinationAndXmlBasedImporter::Read(platform::XmlReader& AReader) {
  if (FReaderAtEnd) return false;
  try {
    if (AReader.Read()) {
      // Nesting beyond the limit goes straight to ThrowInvalidFile and not through ParseFailed, so
      // the setting that ignores parse errors is not consulted.
      if (AReader.NodeType() == platform::XmlNodeType::Element && AReader.Depth() > MaxElementDepth) {
        FReaderAtEnd = true;
        ThrowInvalidFile();
      }
      return true;
    }
  } catch (const platform::XmlException&) {
    FReaderAtEnd = true;
    ParseFailed();
    return false;
  } catch (const platform::ZipException&) {
    FReaderAtEnd = true;
    ParseFailed();
    return false;
  }
  FReaderAtEnd = true;
  return false;
}

void TdxRichEditDestinationAndXmlBasedImporter::SkipElement(platform::XmlReader& AReader) {
  // Past the element and its subtree, onto the node after it.
  if (AReader.IsEmptyElement()) {
    Read(AReader);
    return;
  }
  // Depth finds the matching end tag even when the element contains others of the same name. For
  // an element at depth 3 the end tags at depth 4 are passed over, the one at depth 3 stops the
  // loop, and one more Read moves beyond it. If the input ends first, Read has already set the end
  // flag.
  const int32_t depth = AReader.Depth();
  while (Read(AReader))
    if (AReader.NodeType() == platform::XmlNodeType::EndElement && AReader.Depth() == depth) {
      Read(AReader);
      return;
    }
}

// False means the root element was not found, in which case the start destination is dropped
// unused. Whether that is an error is left to the caller.
bool TdxRichEditDestinationAndXmlBasedImporter::ImportPart(platform::Stream& AStream, const String& ARootName,
                                                           TdxDestinationPtr AStartDestination) {
  std::unique_ptr<platform::XmlReader> reader = CreateXmlReader(AStream);
  FReaderAtEnd = false;
  if (!ReadToRootElement(*reader, ARootName)) return false;
  ImportContent(*reader, std::move(AStartDestination));
  return true;
}

// Reads a second part while an outer one is still being read. The start destination comes from a
// function because it is wanted only once the root is found.
bool TdxRichEditDestinationAndXmlBasedImporter::ImportNestedPart(
    platform::Stream& AStream, const String& ARootName,
    const std::function<TdxDestinationPtr()>& ACreateStartDestination) {
  // Parts that lead back to one another would otherwise recurse without end. The test stands
  // before the increment, so throwing here leaves the counter right.
  if (FNestedPartDepth >= MaxNestedPartDepth) ThrowInvalidFile();
  // FReaderAtEnd is shared by all readers. The nested reader leaves it set when it finishes, and
  // without this saved copy the outer loop would take that for its own end and stop early.
  const bool outerAtEnd = FReaderAtEnd;
  ++FNestedPartDepth;
  const auto restore = [&] {
    --FNestedPartDepth;
    FReaderAtEnd = outerAtEnd;
  };
  try {
    std::unique_ptr<platform::XmlReader> reader = CreateXmlReader(AStream);
    FReaderAtEnd = false;
    if (!ReadToRootElement(*reader, ARootName)) {
      restore();
      return false;
    }
    ImportContent(*reader, ACreateStartDestination());
  } catch (...) {
    // A failure has to restore the counter and the flag as well, or a caller that catches it would
    // go on with the nested part's state.
    restore();
    throw;
  }
  restore();
  return true;
}

bool TdxRichEditDestinationAndXmlBasedImporter::ImportPart(platform::ZipReader& AArchive,
                                                           const String& AEntryName, const String& ARootName,
                                                           TdxDestinationPtr AStartDestination) {
  std::unique_ptr<platform::Stream> entry;
  try {
    // Only opening the entry is guarded here. Errors in unpacking it appear later, during reading,
    // and are caught in Read.
    entry = AArchive.Open(AEntryName);
  } catch (const platform::ZipException&) {
    ParseFailed();
    return false;
  }
  return ImportPart(*entry, ARootName, std::move(AStartDestination));
}

void TdxRichEditDestinationAndXmlBasedImporter::PrepareImport() {
  // Runs after BeginSetContent, so the section is fetched from the model as it is then and the
  // pointer stored by the constructor is replaced.
  FCurrentSection = static_cast<TdxSection*>(DocumentModel()->Sections()->First());
}

// Replaces the content of the model with the main part. Everything between BeginSetContent and
// EndSetContent belongs to one update, and both ways out close it: success after the report of the
// inserts, failure after emptying the model, so no half-loaded document stays behind.
void TdxRichEditDestinationAndXmlBasedImporter::ImportMainDocument(platform::Stream& AStream,
                                                                   TdxDestinationPtr AStartDestination) {
  TdxDocumentModel& model = *DocumentModel();
  model.BeginSetContent();
  try {
    PrepareImport();
    FDestinationStack.clear();
    // The main part is the large one: it is parsed on a worker ahead of the model's building. Its
    // stream is read there alone; the parts it names are read here meanwhile (a package's
    // entries may be read on two threads at once).
    FReadAheadNextPart = true;
    // A part without the expected root is refused even when parse errors are ignored, as there is
    // nothing to import.
    if (!ImportPart(AStream, u"document", std::move(AStartDestination))) ThrowInvalidFile();
    FinishImport();
    // Comes after FinishImport, so text added there lies in the reported range, and before
    // EndSetContent, while the update is still open.
    ReportDirectInserts();
  } catch (...) {
    // The remembered paragraph belongs to content that is about to be cleared, and a read-ahead
    // request may still be unused if the failure came before a reader was made. Neither may leak
    // into a later import.
    FFirstDirectInsertParagraph = -1;
    FReadAheadNextPart = false;
    model.ClearDocument();
    model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
    throw;
  }
  const TdxFieldUpdateOnLoadOptions updateOnLoad = FieldUpdateOnLoadOptions(Options());
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, true, &updateOnLoad);
}

// Decides between the short route and the editing commands. The short route needs the main piece
// table and an open set-content update. With the text's end at 120 and 8 paragraphs, position 120
// gives true with paragraph 7, position 50 gives true with -1, and 121 gives false. Callers test
// the index for >= 0 to choose appending.
bool TdxRichEditDestinationAndXmlBasedImporter::InsertsDirectly(int32_t ALogPosition,
                                                                int32_t& AParagraphAtEnd) const {
  AParagraphAtEnd = -1;
  TdxSimplePieceTable* table = PieceTable();
  const TdxDocumentModel& model = *DocumentModel();
  // A position outside the text goes to the command, which refuses it with its own message.
  const TdxDocumentModelDeferredChanges* changes = model.DeferredChanges();
  if (table != model.MainPieceTable() || changes == nullptr || !changes->IsSetContentMode() ||
      ALogPosition < 0)
    return false;
  const int32_t end = table->DocumentEndLogPosition();
  if (ALogPosition > end) return false;
  if (ALogPosition == end) AParagraphAtEnd = table->Paragraphs()->Count() - 1;
  return true;
}

void TdxRichEditDestinationAndXmlBasedImporter::InsertText(const String& AText) {
  if (AText.empty()) return;
  TdxImportInputPosition& position = Position();
  TdxSimplePieceTable& table = *PieceTable();
  int32_t atEnd = -1;
  if (!InsertsDirectly(position.LogPosition(), atEnd)) {
    // On this route the command is given the position object itself, and nothing here moves it on
    // or records the paragraph for the later report.
    table.InsertText(position, AText);
    return;
  }
  // What the command's edit does, without its update, transaction and change reports; at the
  // text's end, where a load adds nearly all, without undo steps either.
  TdxTextRunBase* run = atEnd >= 0 ? table.AppendTextOnLoad(position, AText)
                                   : table.InsertTextCoreUnformatted(position, AText, false, atEnd);
  if (run) ApplyRunFormatting(*run);
  // Advances by the number of UTF-16 units inserted: "abc" at position 10 leaves it at 13, where
  // the next insert continues.
  position.SetLogPosition(position.LogPosition() + static_cast<int32_t>(AText.size()));
  const int32_t paragraph = position.ParagraphIndex();
  // Keeps the lowest paragraph touched, with -1 for none. Inserts into paragraphs 5, 3 and 9 leave
  // 3, which is where ReportDirectInserts takes its start from.
  if (FFirstDirectInsertParagraph < 0 || paragraph < FFirstDirectInsertParagraph)
    FFirstDirectInsertParagraph = paragraph;
}

// Inserts a paragraph mark at the current position, formats the mark as a run and returns the
// paragraph. On the direct route no line here advances the log position, unlike in InsertText.
TdxSimpleParagraph* TdxRichEditDestinationAndXmlBasedImporter::InsertParagraph() {
  TdxImportInputPosition& position = Position();
  TdxSimplePieceTable& table = *PieceTable();
  const int32_t logPosition = position.LogPosition();
  int32_t atEnd = -1;
  if (!InsertsDirectly(logPosition, atEnd)) return table.InsertParagraph(position, logPosition);
  // At the end of the text the index is already known from InsertsDirectly, which saves a search.
  // The same index serves after the insert for numbering, for the report and for the result.
  const int32_t paragraph = atEnd >= 0 ? atEnd : table.FindParagraphIndex(logPosition, true);
  const int32_t markRun = atEnd >= 0 ? table.AppendParagraphOnLoad(logPosition)
                                     : table.InsertParagraphCore(paragraph, logPosition, false);
  TdxTextRunBase& mark = *table.Runs()->GetItem(markRun);
  ApplyRunFormatting(mark);
  // Only the full piece table keeps lists.
  if (auto* full = dynamic_cast<TdxPieceTable*>(&table)) full->ApplyNumberingToInsertedParagraph(paragraph);
  if (FFirstDirectInsertParagraph < 0 || paragraph < FFirstDirectInsertParagraph)
    FFirstDirectInsertParagraph = paragraph;
  // A mark appended at the end belongs to the paragraph just made: the run answers at once where
  // the paragraph tree would descend from its root.
  if (atEnd >= 0) return static_cast<TdxSimpleParagraph*>(mark.Paragraph());
  return table.Paragraphs()->GetItem(paragraph);
}

// Gives a run the character formatting and style of the input position. Formatting values live
// once in the model's cache and runs hold an index to them, so the work is to find the index, and
// the memo spares the cache lookup for formatting met before.
void TdxRichEditDestinationAndXmlBasedImporter::ApplyRunFormatting(TdxTextRunBase& ARun) {
  TdxImportInputPosition& position = Position();
  const TdxCharacterFormattingBase& formatting = position.CharacterFormatting();
  // A run with a property object of its own may be inside its update bracket: the run's own
  // method knows what to do there.
  if (ARun.HasCharacterPropertiesObject()) {
    ARun.ApplyFormatting(position, false);
    return;
  }
  // What the run's ApplyFormatting does for a run without the object, the index looked up once,
  // and moved to as its undo step would move it: nothing loaded is undone, and the model is inside
  // the load's update already.
  int32_t index = FCharacterMemo.Find(*formatting.Info(), formatting.Options());
  // Not in the memo: the full value is built and the cache asked for its index, which is then
  // remembered for later runs with the same info and options.
  if (index < 0) {
    TdxDocumentModel& model = *DocumentModel();
    const TdxCharacterFormattingBase value(ARun.PieceTable(), formatting.Options(), formatting.Info(),
                                           &model);
    index = model.Cache()->CharacterFormattingCache()->GetItemIndex(value);
    FCharacterMemo.Remember(*formatting.Info(), formatting.Options(), index);
  }
  if (index != ARun.CharacterPropertiesIndex())
    ARun.SetCharacterPropertiesIndex(index, FCharacterIndexChangeActions);
  // Set even when the formatting index did not change, because two runs can share their formatting
  // and still differ in style.
  ARun.SetCharacterStyleIndex(position.CharacterStyleIndex());
}

// The paragraph counterpart of ApplyRunFormatting: a remembered index is set directly, and
// anything else goes through CopyFrom.
void TdxRichEditDestinationAndXmlBasedImporter::ApplyParagraphFormatting(TdxSimpleParagraph& AParagraph) {
  const TdxParagraphFormattingBase& formatting = Position().ParagraphFormatting();
  TdxParagraphProperties& properties = *AParagraph.ParagraphProperties();
  // The properties' CopyFrom interns the whole value (the formatting's info and use bits) and
  // moves to its index; inside an update bracket it writes the batch copy instead. A remembered
  // index is moved to as the move's undo step would (no step: nothing loaded is undone).
  const int32_t known =
      properties.IsUpdateLocked() ? -1 : FParagraphMemo.Find(*formatting.Info(), formatting.Options());
  if (known >= 0) {
    properties.SetIndex(known, properties.BatchUpdateChangeActions());
    return;
  }
  properties.CopyFrom(TdxMergedParagraphProperties(*formatting.Info(), formatting.Options()));
  // Within an update bracket the index has not yet moved to the new value. Remembering it then
  // would tie this formatting to the index of the old one.
  if (!properties.IsUpdateLocked())
    FParagraphMemo.Remember(*formatting.Info(), formatting.Options(), properties.Index());
}

// Makes up in one call for the change reports that the direct inserts left out. It does nothing if
// every insert went through the commands.
void TdxRichEditDestinationAndXmlBasedImporter::ReportDirectInserts() {
  if (FFirstDirectInsertParagraph < 0) return;
  TdxSimplePieceTable& table = *DocumentModel()->MainPieceTable();
  // The start is kept within the present paragraphs: a first insert in paragraph 5 reports from 4,
  // one in paragraph 0 would give -1 and becomes 0, and an index past the end becomes the last
  // paragraph.
  const TdxSimpleParagraphCollection& paragraphs = *table.Paragraphs();
  // As the commands report an insert: from the paragraph before it (a section's last paragraph is
  // reported from there) to the end of the text.
  const int32_t first = std::clamp(FFirstDirectInsertParagraph - 1, 0, paragraphs.Count() - 1);
  // Forgotten before the changes are applied, so the same inserts cannot be reported twice.
  FFirstDirectInsertParagraph = -1;
  table.ApplyChanges(TdxDocumentModelChangeType::InsertParagraph, paragraphs.GetItem(first)->FirstRunIndex(),
                     table.Runs()->Count() - 1);
}

// Loads in two passes where the open document would survive a failure: first into a throwaway
// model, then into the real one. The price is reading the file twice. A factory is passed, not a
// destination, because each pass has its own importer and needs a destination bound to it.
void TdxRichEditDestinationAndXmlBasedImporter::LoadMainDocument(
    platform::Stream& AStream, const TdxMainDocumentDestinationFactory& ACreateDestination) {
  // Both reads see the same bytes, whatever the stream does on a second pass.
  platform::MemoryStream bytes;
  bytes.CopyFrom(AStream, 0);
  // The trial: a failure here passes on before the open document is touched. A document that goes
  // when the load fails needs none.
  if (!IsDiscardedOnFailedLoad(*DocumentModel())) {
    // Declared before the trial importer, so it is destroyed after it and the importer never
    // outlives its model.
    TdxDocumentModel trialModel;
    const std::unique_ptr<TdxRichEditDestinationAndXmlBasedImporter> trial = CreateTrialImporter(&trialModel);
    // The trial must be exactly as tolerant as the real load, or it would refuse a damaged file
    // that the load itself would accept.
    trial->SetIgnoreParseErrors(FIgnoreParseErrors);
    // Copying left the stream at its end, so it has to be rewound before it can be read.
    bytes.SetPosition(0);
    trial->ImportMainDocument(bytes, ACreateDestination(*trial));
  }
  // The same reader over the same bytes reads again what a trial read.
  bytes.SetPosition(0);
  ImportMainDocument(bytes, ACreateDestination(*this));
}

// Reads the content of the root element the reader stands on. The start destination is pushed
// without a ProcessElementOpen call, while the root's end element closes it like any other.
// Destinations below it, those of an outer part, are left alone.
void TdxRichEditDestinationAndXmlBasedImporter::ImportContent(platform::XmlReader& AReader,
                                                              TdxDestinationPtr AStartDestination) {
  const size_t count = FDestinationStack.size();
  // Input that breaks off leaves open destinations on the stack. They are dropped without
  // ProcessElementClose, down to the height found on entry.
  const auto unwind = [&] {
    while (FDestinationStack.size() > count) FDestinationStack.pop_back();
  };
  // An empty root has no end element to pop the start destination, so whatever follows it would be
  // handed there. The loop is not run at all.
  const bool emptyRoot = AReader.IsEmptyElement();
  PushDestination(std::move(AStartDestination));
  try {
    if (!emptyRoot) RunReadLoop(AReader);
  } catch (...) {
    unwind();
    throw;
  }
  unwind();
}

// Feeds nodes to the top destination until the reader ends. The start destination must already be
// on the stack, since the floor is counted from it.
void TdxRichEditDestinationAndXmlBasedImporter::RunReadLoop(platform::XmlReader& AReader) {
  const size_t floor = FDestinationStack.size() - 1;  // the start destination's own place
  bool pending = false;  // a skipped element left the reader on a node not handed out yet
  for (;;) {
    if (!pending && !Read(AReader)) return;
    pending = false;
    // With 4 outer destinations the start makes 5 and the floor is 4. Once the root's end element
    // has popped the start, the size is 4 and later nodes are ignored, which keeps them away from
    // the outer part's destinations. Reading goes on to the end, so broken XML after the root is
    // still noticed.
    if (FDestinationStack.size() <= floor) continue;  // after the root element: ignored
    // A copy of the pointer, because processing an end element takes this destination off the
    // stack while its method is still running.
    TdxDestinationPtr top = FDestinationStack.back();
    if (!top->Process(AReader) && !FReaderAtEnd) pending = true;
    if (FReaderAtEnd) return;
  }
}

// --- attribute readers --------------------------------------------------------------------------

String TdxRichEditDestinationAndXmlBasedImporter::ReadAttribute(platform::XmlReader& AReader,
                                                                const String& AName) const {
  return ReadAttribute(AReader, AName, WordProcessingNamespaceConst());
}

String TdxRichEditDestinationAndXmlBasedImporter::ReadAttribute(platform::XmlReader& AReader,
                                                                const String& AName,
                                                                const String& ANamespace) const {
  // A missing attribute and an empty one both come back as an empty string, so the readers built
  // on this treat the two alike.
  return AReader.GetAttribute(AName, ANamespace).value_or(String());
}

bool TdxRichEditDestinationAndXmlBasedImporter::GetOnOffValue(const String& AValue, bool ADefault) {
  return AValue.empty() ? ADefault : ConvertToBool(AValue);
}

// Looks in the WordprocessingML namespace, where the overload of GetOnOffValue that takes a reader
// passes no namespace. The integer readers are paired in the same way.
bool TdxRichEditDestinationAndXmlBasedImporter::GetWpSTOnOffValue(platform::XmlReader& AReader,
                                                                  const String& AName, bool ADefault) {
  return GetOnOffValue(ReadAttribute(AReader, AName), ADefault);
}

bool TdxRichEditDestinationAndXmlBasedImporter::GetOnOffValue(platform::XmlReader& AReader,
                                                              const String& AName, bool ADefault) {
  return GetOnOffValue(AReader.GetAttribute(AName).value_or(String()), ADefault);
}

// Keeps "not given" apart from an explicit false, which a default value could not do. No namespace
// is passed in the lookup.
std::optional<bool> TdxRichEditDestinationAndXmlBasedImporter::GetWpSTOnOffNullValue(
    platform::XmlReader& AReader, const String& AName) {
  const String value = AReader.GetAttribute(AName).value_or(String());
  if (value.empty()) return std::nullopt;
  return ConvertToBool(value);
}

namespace {

// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
bool IsBlank(Char C) { return C == u' ' || (C >= 9 && C <= 13); }

// The text between allowed blanks, or nullopt when blanks stand where the styles forbid them.
std::optional<std::string> Prepare(const String& AValue, uint32_t AStyles) {
  // The number parsers below accept neither blanks nor a leading plus, so both are removed here
  // where the styles allow them.
  size_t from = 0, to = AValue.size();
  if (AStyles & AllowLeadingWhite)
    while (from < to && IsBlank(AValue[from])) ++from;
  if (AStyles & AllowTrailingWhite)
    while (to > from && IsBlank(AValue[to - 1])) --to;
  std::string text;
  for (size_t i = from; i < to; ++i) {
    // Refused instead of narrowed: cut to its low byte, U+0131 would become 0x31 and pass for the
    // digit 1.
    if (AValue[i] > 0x7F) return std::nullopt;
    text += static_cast<char>(AValue[i]);
  }
  if (text.empty()) return std::nullopt;
  if (text[0] == '+' || text[0] == '-') {
    // Hexadecimal text takes no sign, whatever the other style says.
    if (!(AStyles & AllowLeadingSign) || (AStyles & AllowHexSpecifier)) return std::nullopt;
    // Only the plus goes: "+12" becomes "12", while "-5" keeps its sign for the parser.
    if (text[0] == '+') text.erase(0, 1);
  }
  return text;
}

std::optional<int64_t> ParseInt64(const std::string& AText, bool AHex) {
  int64_t value = 0;
  const char* end = AText.data() + AText.size();
  const auto result = std::from_chars(AText.data(), end, value, AHex ? 16 : 10);
  // The whole text has to be a number. "12x" stops at the x and fails, and so does a value beyond
  // 64 bits.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

// Locale-independent: a full stop is the decimal separator whatever the user's settings.
std::optional<double> ParseDouble(const std::string& AText, bool AAllowExponent = true) {
  // The general format takes an exponent whenever there is one, so a caller that forbids it needs
  // this test first.
  if (!AAllowExponent && AText.find_first_of("eE") != std::string::npos) return std::nullopt;
  double value = 0;
  const char* end = AText.data() + AText.size();
  const auto result = std::from_chars(AText.data(), end, value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which are no use as measurements, hence the test for a
  // finite value.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

using platform::TruncToInt32;

String RemovePoints(String AValue) {
  // Removes the unit wherever it stands, so "12pt" becomes "12".
  for (size_t at; (at = AValue.find(u"pt")) != String::npos;) AValue.erase(at, 2);
  return AValue;
}

}  // namespace

// Tries a whole number first, then a decimal one that loses its fraction: "12" gives 12, "12.7"
// gives 12 and "3000000000" gives 2147483647. Empty text gives the default, and text that is no
// number throws unless parse errors are ignored.
int32_t TdxRichEditDestinationAndXmlBasedImporter::GetIntegerValue(const String& AValue, uint32_t AStyles,
                                                                   int32_t ADefault) {
  if (AValue.empty()) return ADefault;
  if (const std::optional<std::string> text = Prepare(AValue, AStyles)) {
    // Beyond 32 bits the value is clamped, never cut to its low bits.
    if (const std::optional<int64_t> value = ParseInt64(*text, (AStyles & AllowHexSpecifier) != 0))
      return platform::SaturateToInt32(*value);
    // Hexadecimal text gets no second try as a decimal number, which would read its digits in the
    // wrong base.
    if (!(AStyles & AllowHexSpecifier))
      if (const std::optional<double> value = ParseDouble(*text)) return TruncToInt32(*value);
  }
  if (!GetIgnoreParseErrors()) ThrowInvalidFile();
  return ADefault;
}

int32_t TdxRichEditDestinationAndXmlBasedImporter::GetWpSTIntegerValue(platform::XmlReader& AReader,
                                                                       const String& AName, int32_t ADefault,
                                                                       uint32_t AStyles) {
  return GetIntegerValue(ReadAttribute(AReader, AName), AStyles, ADefault);
}

int32_t TdxRichEditDestinationAndXmlBasedImporter::GetIntegerValue(platform::XmlReader& AReader,
                                                                   const String& AName, int32_t ADefault,
                                                                   uint32_t AStyles) {
  return GetIntegerValue(AReader.GetAttribute(AName).value_or(String()), AStyles, ADefault);
}

int32_t TdxRichEditDestinationAndXmlBasedImporter::GetIntegerValueInPoints(platform::XmlReader& AReader,
                                                                           const String& AName, int32_t) {
  const String value = AReader.GetAttribute(AName).value_or(String());
  // A missing attribute gives NotGiven, and so does unreadable text when parse errors are ignored.
  if (value.empty()) return NotGiven;
  return GetIntegerValue(RemovePoints(value), NumberStylesInteger, NotGiven);
}

// Unlike GetIntegerValue, this never refuses the file: anything the styles or the parser reject
// gives the default.
float TdxRichEditDestinationAndXmlBasedImporter::GetFloatValue(const String& AValue, uint32_t AStyles,
                                                               float ADefault) {
  if (AValue.empty()) return ADefault;
  const std::optional<std::string> text = Prepare(AValue, AStyles);
  if (!text) return ADefault;
  // ParseDouble accepts a decimal point in any case, so the style that forbids one is enforced
  // here.
  if (!(AStyles & AllowDecimalPoint) && text->find('.') != std::string::npos) return ADefault;
  const std::optional<double> value = ParseDouble(*text, (AStyles & AllowExponent) != 0);
  return value ? static_cast<float>(*value) : ADefault;
}

float TdxRichEditDestinationAndXmlBasedImporter::GetFloatValueInPoints(platform::XmlReader& AReader,
                                                                       const String& AName, float ADefault) {
  const String value = AReader.GetAttribute(AName, String()).value_or(String());
  // A missing attribute gives this fixed value. ADefault is for text that is present but cannot be
  // read.
  if (value.empty()) return -3.4028235E38f;
  return GetFloatValue(RemovePoints(value), NumberStylesFloat, ADefault);
}

float TdxRichEditDestinationAndXmlBasedImporter::GetWpSTFloatValue(platform::XmlReader& AReader,
                                                                   const String& AName, float ADefault) {
  const String value = ReadAttribute(AReader, AName);
  if (value.empty()) return ADefault;
  const std::optional<std::string> text = Prepare(value, NumberStylesFloat);
  const std::optional<double> parsed = text ? ParseDouble(*text) : std::nullopt;
  // Text that is present but not a number is refused here without asking whether parse errors are
  // ignored. GetWpDoubleValue does the same.
  if (!parsed) ThrowInvalidFile();
  return static_cast<float>(*parsed);
}

double TdxRichEditDestinationAndXmlBasedImporter::GetWpDoubleValue(platform::XmlReader& AReader,
                                                                   const String& AName, double ADefault) {
  const String value = ReadAttribute(AReader, AName);
  if (value.empty()) return ADefault;
  const std::optional<std::string> text = Prepare(value, NumberStylesFloat);
  const std::optional<double> parsed = text ? ParseDouble(*text) : std::nullopt;
  if (!parsed) ThrowInvalidFile();
  return *parsed;
}

// Never throws: missing, malformed and overflowing text all give NotGiven, so the caller cannot
// tell them apart.
int64_t TdxRichEditDestinationAndXmlBasedImporter::GetLongValue(platform::XmlReader& AReader,
                                                                const String& AName) {
  const String value = AReader.GetAttribute(AName).value_or(String());
  const std::optional<std::string> text = value.empty() ? std::nullopt : Prepare(value, NumberStylesInteger);
  const std::optional<int64_t> parsed = text ? ParseInt64(*text, false) : std::nullopt;
  return parsed.value_or(NotGiven);
}

// Takes exactly six hexadecimal digits and returns them fully opaque: "1F497D" gives 0xFF1F497D.
// "auto", a short form such as "F00" and any other text give the default.
TdxAlphaColor TdxRichEditDestinationAndXmlBasedImporter::GetWpSTColorValue(platform::XmlReader& AReader,
                                                                           const String& AName,
                                                                           TdxAlphaColor ADefault) {
  const String value = ReadAttribute(AReader, AName);
  if (value.empty() || value == u"auto" || value.size() != 6) return ADefault;
  uint32_t rgb = 0;
  for (const Char c : value) {
    const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                      : c >= u'a' && c <= u'f' ? c - u'a' + 10
                      : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                               : -1;
    if (digit < 0) return ADefault;
    // Each digit moves the earlier ones up by four bits, so "1F" goes from 0x1 to 0x1F.
    rgb = rgb << 4 | static_cast<uint32_t>(digit);
  }
  return 0xFF000000u | rgb;
}

// Replaces _xHHHH_ escapes, which stand for characters that XML cannot carry directly. "a_x000D_b"
// becomes a, a carriage return and b.
String TdxRichEditDestinationAndXmlBasedImporter::DecodeXmlChars(const String& AValue) {
  if (AValue.find(u'_') == String::npos) return AValue;
  const auto hexDigit = [](Char c) {
    return c >= u'0' && c <= u'9'   ? c - u'0'
           : c >= u'a' && c <= u'f' ? c - u'a' + 10
           : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                    : -1;
  };
  String result;
  result.reserve(AValue.size());
  for (size_t i = 0; i < AValue.size();) {
    // An escape is seven characters long, and the length test keeps the fixed offsets inside the
    // string. The x must be lower case.
    if (i + 7 <= AValue.size() && AValue[i] == u'_' && AValue[i + 1] == u'x' && AValue[i + 6] == u'_') {
      int32_t code = 0;
      bool hex = true;
      for (size_t k = 2; k < 6; ++k) {
        const int digit = hexDigit(AValue[i + k]);
        // The code is worthless after a bad digit, but the cleared flag keeps it from being used,
        // and the underscore is then copied as plain text.
        if (digit < 0) hex = false;
        code = code * 16 + digit;
      }
      // Other codes stay as written, so "_x0041_" is copied whole. In "_x005F_x000D_" the first
      // seven characters give an underscore, and the remaining "x000D_" has no opening underscore,
      // so the result is the literal text "_x000D_".
      if (hex) {
        // The underscore is escaped where the text itself holds such a form.
        if (code < 32 || code == 0xFFFF || code == 0x5F)
          result += static_cast<Char>(code);
        else
          result.append(AValue, i, 7);
        i += 7;
        continue;
      }
    }
    result += AValue[i++];
  }
  return result;
}

// Finds the style by its Open XML name with an exact, case-sensitive comparison over the table's
// keys. The first match wins, and AStyle is left untouched when there is none.
bool TryGetBorderLineStyle(const String& AWord, TdxBorderLineStyle& AStyle) {
  for (const TdxBorderLineStyle key : BorderLineStyleTable().Keys())
    if (BorderLineStyleTable().Items(key).FOpenXmlValue == AWord) {
      AStyle = key;
      return true;
    }
  return false;
}
