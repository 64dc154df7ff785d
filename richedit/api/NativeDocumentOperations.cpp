// What the API document does for the whole document: sections, selection and caret, loading and
// saving, the clipboard, protection, mail merge and the document's variables.

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "richedit/api/ApiTexts.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeMailMergeOptions.h"
#include "richedit/api/NativeSections.h"
#include "richedit/api/NativeSelections.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/commands/HeaderFooterCommands.h"
#include "richedit/control/InnerRichEditDocumentServer.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FormatByContent.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/CopySelectionManager.h"

namespace {

// Needs a document already owned by a shared_ptr, so it cannot serve a constructor.
// shared_from_this yields the sub-document type, and the static cast suffices because the argument
// is already a TdxNativeDocument.
std::shared_ptr<TdxNativeDocument> SelfOf(TdxNativeDocument& ADocument) {
  return std::static_pointer_cast<TdxNativeDocument>(ADocument.shared_from_this());
}

// The clipboard command of the editing control, run as a user's would be; nothing without one.
template <typename TCommand>
void RunControlCommand(IdxRichEditControl* AControl,
                       TdxRichEditDocumentFormat AFormat = TdxRichEditDocumentFormat::Undefined) {
  if (AControl == nullptr) return;
  TCommand command(AControl);
  // SetFormat is called for the paste command alone; `if constexpr` drops the call from the copy
  // and cut instantiations, where AFormat has no effect.
  if constexpr (std::is_same_v<TCommand, TdxPasteSelectionCommand>) command.SetFormat(AFormat);
  const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.ForceExecute(*state);
}

}  // namespace

// Sections

std::shared_ptr<TdxNativeSection> TdxNativeDocument::InsertSection(const IdxRichEditDocumentPosition& APos) {
  const TdxNativeDocumentPosition& position = CheckDocumentPosition(APos);
  const int32_t at = NormalizeLogPosition(position.GetLogPosition());
  TdxDocumentModel& model = *DocumentModel();
  const int32_t paragraph = PieceTable()->FindParagraphIndex(at);
  // Looked up before the break goes in, because the break divides this section: the part before it
  // keeps the index and the rest moves up by one. For a position in section 1, Items(1) is then
  // the section that ends with the new break. A failed lookup falls back to section 0.
  const int32_t index = PieceTable()->LookupSectionIndexByParagraphIndex(std::max(0, paragraph));
  model.InsertSection(at);
  return Sections()->Items(std::max(0, index));
}

std::shared_ptr<TdxNativeSection> TdxNativeDocument::AppendSection() {
  CheckValid();
  DocumentModel()->InsertSection(PieceTable()->DocumentEndLogPosition());
  const auto sections = Sections();
  // Count is read after the insertion: a document that had one section now has two, and Items(1)
  // is the new last one.
  return sections->Items(sections->Count() - 1);
}

std::shared_ptr<TdxNativeSection> TdxNativeDocument::GetSection(const IdxRichEditDocumentPosition& APos) {
  CheckValid();
  // A position of another implementation gives null here and takes the else branch, where
  // CheckDocumentPosition judges it.
  const auto* position = dynamic_cast<const TdxNativeDocumentPosition*>(&APos);
  int32_t index = -1;
  if (position != nullptr && position->Position().PieceTable() != PieceTable()) {
    // A header's or footer's position: the section that owns it.
    const auto* content =
        dynamic_cast<const TdxSectionHeaderFooterBase*>(position->Position().PieceTable()->ContentType());
    // Called for its refusal: a position in some other part, neither header nor footer, has to
    // raise here, since the next line uses content without a test.
    if (content == nullptr) CheckDocumentPosition(APos);
    index = content->GetSectionIndex();
  } else {
    const TdxNativeDocumentPosition& own = CheckDocumentPosition(APos);
    index = PieceTable()->LookupSectionIndexByParagraphIndex(own.Position().ParagraphIndex());
  }
  // A position that no section claims gives a null pointer, so callers have to test the result.
  if (index < 0) return nullptr;
  return Sections()->Items(index);
}

// Selection and caret

const std::shared_ptr<TdxNativeSelectionCollection>& TdxNativeDocument::Selections() {
  // FSelections is reset when the document's content or model is replaced, and the next read
  // builds a new collection here. The method returns a reference to the member itself, so a caller
  // that wants to keep one collection should copy the pointer.
  if (!FSelections) FSelections = std::make_shared<TdxNativeSelectionCollection>(SelfOf(*this));
  return FSelections;
}

std::shared_ptr<TdxNativeSubDocument> TdxNativeDocument::ActiveSubDocument() {
  CheckValid();
  auto* active = static_cast<TdxPieceTable*>(DocumentModel()->ActivePieceTable());
  // The main document answers for itself, for a model with no active part, and also while a
  // comment is active.
  if (active == nullptr || active == PieceTable() || active->ContentType()->IsComment()) return SelfOf(*this);
  return TdxNativeSubDocument::Create(active, Server());
}

void TdxNativeDocument::ChangeActiveDocument(const std::shared_ptr<TdxNativeSubDocument>& ADocument) {
  CheckValid();
  IdxRichEditControl* control = Server()->Control();
  if (control == nullptr || !ADocument) return;
  ADocument->CheckValid();
  TdxPieceTable* pieceTable = ADocument->PieceTable();
  // Parts are compared by piece table, not by API object, because ActiveSubDocument makes a new
  // wrapper on each read for a part other than the main text. Asking for the part already active
  // runs no command.
  if (pieceTable == DocumentModel()->ActivePieceTable()) return;
  TdxContentTypeBase* content = pieceTable->ContentType();
  std::unique_ptr<TdxCommand> command;
  // Headers and footers go through commands that look for the nearest one, the other editable
  // parts straight to their piece table. Content that matches no branch leaves command null, and
  // the active part stays as it was.
  if (auto* header = dynamic_cast<TdxSectionHeader*>(content))
    command = std::make_unique<TdxMakeNearestHeaderActiveCommand>(control, header);
  else if (auto* footer = dynamic_cast<TdxSectionFooter*>(content))
    command = std::make_unique<TdxMakeNearestFooterActiveCommand>(control, footer);
  else if (content->IsMain() || content->IsTextBox() || content->IsComment())
    command = std::make_unique<TdxChangeActivePieceTableCommand>(control, pieceTable, nullptr, -1);
  // Notes are not edited as parts of their own.
  if (!command) return;
  const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  command->ForceExecute(*state);
  // The nearest header or footer is found on the laid-out pages; a control that shows none yet
  // opens the one asked for in its own section.
  auto* headerFooter = dynamic_cast<TdxSectionHeaderFooterBase*>(content);
  // Comparing the active piece table with the requested one shows whether the first command
  // reached it. The direct command is also given the owning section, which the branch for main
  // text, text boxes and comments passes as null.
  if (headerFooter != nullptr && DocumentModel()->ActivePieceTable() != pieceTable) {
    TdxChangeActivePieceTableCommand direct(control, pieceTable, headerFooter->GetSection(), -1);
    const IdxCommandUIStatePtr directState = direct.CreateDefaultCommandUIState();
    direct.ForceExecute(*directState);
  }
}

TdxDocumentPositionPtr TdxNativeDocument::CaretPosition() {
  CheckValid();
  // End is used rather than NormalizedEnd, so a selection made backwards from 10 to 4 reports its
  // caret at 4. The active part creates the position because the number counts within that part's
  // text.
  return ActiveSubDocument()->CreatePosition(DocumentModel()->Selection()->End());
}

namespace {

// Shared by SetCaretPosition and SetSelection, which check their arguments against the active part
// first. AStart may lie after AEnd; the order is passed on to the selection unchanged.
void SetSelectionCore(TdxNativeSubDocument& ADocument, int32_t AStart, int32_t AEnd) {
  TdxDocumentModel& model = *ADocument.DocumentModel();
  auto* selection = dynamic_cast<TdxSelection*>(model.Selection());
  if (selection == nullptr) return;
  const int32_t start = ADocument.NormalizeLogPosition(AStart);
  // The end is exclusive, so it may stand one past the final paragraph mark: with that mark at 20,
  // an end of 21 takes the mark in and anything larger is cut to 21.
  const int32_t end = std::min(AEnd, ADocument.PieceTable()->DocumentEndLogPosition() + 1);
  model.RunInUpdate([&] {
    selection->BeginUpdate();
    // EndUpdate has to match BeginUpdate even when a step in between throws, or the selection
    // would stay locked. The model's own update encloses both.
    platform::TryFinally(
        [&] {
          // Clears a multiple selection first, so that the start and end set next describe the
          // only one.
          selection->ClearMultiSelection();
          selection->SetStart(start);
          selection->SetEnd(end);
          selection->SetStartCell(start);
          // A caret has equal ends and selects no cells, so the table selection is extended only
          // for a real range.
          if (start != end) {
            selection->UpdateTableSelectionEnd(end);
            selection->UpdateTableSelectionStart(start);
          }
        },
        [&] { selection->EndUpdate(); });
  });
}

}  // namespace

void TdxNativeDocument::SetCaretPosition(const IdxRichEditDocumentPosition& APos) {
  CheckValid();
  const std::shared_ptr<TdxNativeSubDocument> active = ActiveSubDocument();
  const TdxNativeDocumentPosition& position = active->CheckDocumentPosition(APos);
  // Past the end lands on the final paragraph mark.
  const int32_t at = std::min(position.GetLogPosition(), active->PieceTable()->DocumentEndLogPosition());
  // Equal ends make a caret. The limit above is one lower than the one SetSelectionCore puts on an
  // end: with the final mark at 20, a position of 21 puts the caret at 20, while a selection may
  // end at 21.
  SetSelectionCore(*active, at, at);
}

TdxDocumentRangePtr TdxNativeDocument::Selection() {
  CheckValid();
  const TdxSimpleSelection& selection = *DocumentModel()->Selection();
  // CreateRange takes a start and a length: a selection from 12 back to 5 becomes CreateRange(5,
  // 7). The direction is lost, so writing the result back selects forwards.
  return ActiveSubDocument()->CreateRange(selection.NormalizedStart(),
                                          selection.NormalizedEnd() - selection.NormalizedStart());
}

void TdxNativeDocument::SetSelection(const IdxRichEditDocumentRange& ARange) {
  CheckValid();
  const std::shared_ptr<TdxNativeSubDocument> active = ActiveSubDocument();
  active->CheckDocumentRange(ARange);
  // Start and End are used rather than their normalized forms, so a range given backwards leaves
  // the caret at its lower end.
  SetSelectionCore(*active, ARange.Start()->ToInt(), ARange.End()->ToInt());
}

// The whole document

bool TdxNativeDocument::IsEmpty() const {
  CheckValid();
  return DocumentModel()->IsEmpty();
}

bool TdxNativeDocument::IsDocumentProtected() const {
  CheckValid();
  return DocumentModel()->IsDocumentProtectionEnabled();
}

String TdxNativeDocument::Text() const {
  CheckValid();
  // InternalAPI() can be null after DocumentModelReplaced was given a model without a facade.
  // CheckValid has to come first, here and in the accessors below, to turn such a document away
  // before the pointer is used.
  return InternalAPI()->Text();
}
void TdxNativeDocument::SetText(const String& AValue) {
  CheckValid();
  InternalAPI()->SetText(AValue);
}
String TdxNativeDocument::RtfText() const {
  CheckValid();
  return InternalAPI()->RtfText();
}
void TdxNativeDocument::SetRtfText(const String& AValue) {
  CheckValid();
  InternalAPI()->SetRtfText(AValue);
}
std::vector<uint8_t> TdxNativeDocument::OpenXmlBytes() const {
  CheckValid();
  return InternalAPI()->OpenXmlBytes();
}
void TdxNativeDocument::SetOpenXmlBytes(const std::vector<uint8_t>& AValue) {
  CheckValid();
  InternalAPI()->SetOpenXmlBytes(AValue);
}

void TdxNativeDocument::CreateNewDocument() {
  CheckValid();
  // The API collections are not refreshed here. The DocumentReplaced handler set up in
  // SubscribeInternalAPIEventsCore invalidates the numbering lists, drops the selections and
  // remakes the default property sets.
  InternalAPI()->CreateNewDocument();
}

void TdxNativeDocument::LoadDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat,
                                     const String& ASourceUri) {
  CheckValid();
  TdxDocumentModel& model = *DocumentModel();
  // Tested before anything is read, so a model without the import service raises with its content
  // untouched.
  if (!GetImportManagerService(model))
    throw platform::InvalidOperationException(u"Could not find service: IdxDocumentImportManagerService");
  // The document server reads a file of its own document into a new document, once, and swaps it
  // in only when the load succeeded (this document then follows it onto the new main text); a
  // document nobody serves is loaded in place, where the reader keeps it safe by a trial read.
  if (TdxInnerRichEditDocumentServer* server = Server()->InnerServer();
      server != nullptr && server->DocumentModel() == &model) {
    // A successful load puts another model in place of this one, so the model reference taken
    // above must not be used after this call.
    server->LoadDocument(AStream, AFormat, ASourceUri);
    return;
  }
  ::LoadDocument(model, AStream, AFormat, std::nullopt, ASourceUri);
}

void TdxNativeDocument::LoadDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat,
                                     const String& ASourceUri) {
  CheckValid();
  TdxRichEditDocumentFormat format = AFormat;
  // The file name decides only when the caller named no format. Either way the result is just a
  // first proposal, which the content check below receives and may replace.
  if (format == TdxRichEditDocumentFormat::Undefined)
    format = AutodetectDocumentFormat(*DocumentModel(), AFileName, true);
  platform::MemoryStream stream;
  {
    // The inner scope closes the file once its bytes are in memory, so it is not held open during
    // the load.
    platform::FileStream file(AFileName, platform::FileMode::OpenRead);
    stream.CopyFrom(file, 0);
  }
  // Copying left the position at the end of the stream; without the rewind the content check would
  // start there and find nothing to read.
  stream.SetPosition(0);
  format = dxDocumentFormatByContent(stream, format, AFileName);
  LoadDocument(stream, format, ASourceUri.empty() ? AFileName : ASourceUri);
}

void TdxNativeDocument::SaveDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) {
  CheckValid();
  ::SaveDocument(*DocumentModel(), AStream, AFormat);
}

void TdxNativeDocument::SaveDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat) {
  CheckValid();
  platform::MemoryStream memory;
  ::SaveDocument(*DocumentModel(), memory, AFormat, std::nullopt, AFileName);
  // Opened only after the export into memory has succeeded. Commit comes last, so an exception
  // while writing skips it and the old file is not replaced.
  platform::SafeFileWriter writer(AFileName);
  writer.Stream().WriteBuffer(memory.Data().data(), memory.Size());
  writer.Commit();
}

// Clipboard

namespace {

// Whether [AFrom, ATo) takes whole cells of one table, from a cell's start to the end mark of a
// later cell, short of the whole table: what a copy of those cells selected marks as cells.
bool IsRangeOfTableCells(TdxPieceTable& APieceTable, int32_t AFrom, int32_t ATo) {
  const TdxParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  const int32_t first = APieceTable.FindParagraphIndex(AFrom);
  // ATo is exclusive, so the last character taken is at ATo - 1; looking up ATo itself would find
  // the paragraph after the cell. The range must not be empty, which Copy ensures before calling.
  const int32_t last = APieceTable.FindParagraphIndex(ATo - 1);
  if (first < 0 || last < 0) return false;
  const TdxTableCell* start = paragraphs.GetItem(first)->GetCell();
  const TdxTableCell* end = paragraphs.GetItem(last)->GetCell();
  if (start == nullptr || end == nullptr || start->Table() != end->Table()) return false;
  // Both ends must match exactly. With a first cell starting at 10 and a last cell whose end mark
  // is at 29, the range [10, 30) passes, while [11, 30) and [10, 29) count as ordinary text. One
  // whole cell passes too, as start and end may be the same cell.
  if (AFrom != paragraphs.GetItem(start->StartParagraphIndex())->LogPosition() ||
      ATo - 1 != paragraphs.GetItem(end->EndParagraphIndex())->EndLogPosition())
    return false;
  const TdxTable& table = *start->Table();
  // From the first cell to the last is the whole table and answers false, which includes the only
  // cell of a one-cell table.
  return !(start == table.FirstRow()->FirstCell() && end == table.LastRow()->LastCell());
}

}  // namespace

void TdxNativeDocument::Copy(const IdxRichEditDocumentRange& ARange) {
  CheckValid();
  CheckDocumentRange(ARange);
  // An empty range returns before the clipboard is touched, so what it held stays there.
  if (ARange.Length() == 0) return;
  const int32_t from = NormalizeLogPosition(ARange.NormalizedStart()->ToInt());
  const int32_t to = std::min(ARange.NormalizedEnd()->ToInt(), PieceTable()->DocumentEndLogPosition() + 1);
  // Limiting both ends to the document can leave nothing of a range that was not empty, so the
  // length is tested again.
  if (to - from <= 0) return;
  // Made with a null argument: copying a given range needs no editing control, unlike Copy()
  // without arguments.
  TdxCopySelectionManager manager(nullptr);
  manager.CopyDocumentRange(PieceTable(), TdxSelectionRangeCollection{TdxSelectionRange{from, to - from}},
                            IsRangeOfTableCells(*PieceTable(), from, to));
}

void TdxNativeDocument::Cut(const IdxRichEditDocumentRange& ARange) {
  CheckValid();
  DocumentModel()->RunInUpdate([&] {
    // Copying comes first because it reads the text that Delete removes. If it throws, Delete is
    // not reached and the text stays in the document.
    Copy(ARange);
    Delete(ARange);
  });
}

void TdxNativeDocument::Copy() { RunControlCommand<TdxCopySelectionCommand>(Server()->Control()); }
void TdxNativeDocument::Cut() { RunControlCommand<TdxCutSelectionCommand>(Server()->Control()); }
void TdxNativeDocument::Paste(TdxRichEditDocumentFormat AFormat) {
  RunControlCommand<TdxPasteSelectionCommand>(Server()->Control(), AFormat);
}

// Protection and encryption

void TdxNativeDocument::Protect(const String& APassword) {
  DocumentModel()->EnforceDocumentProtection(APassword);
}

bool TdxNativeDocument::Unprotect(const String& APassword) {
  CheckValid();
  return DocumentModel()->RemoveDocumentProtection(APassword);
}

void TdxNativeDocument::SetEncryptionPassword(const String& APassword) {
  CheckValid();
  // The password is stored in the format settings reached through the current model, not in this
  // object; HasEncryptionPassword asks the same settings.
  TdxDocumentFormatSettings::Of(*DocumentModel()).EncryptionProperties().SetPassword(APassword);
}

bool TdxNativeDocument::HasEncryptionPassword() const {
  CheckValid();
  return TdxDocumentFormatSettings::Of(*DocumentModel()).EncryptionProperties().IsEncrypted();
}

// Mail merge

TdxInnerRichEditDocumentServer& TdxNativeDocument::MailMergeServer() const {
  CheckValid();
  TdxInnerRichEditDocumentServer* server = Server()->InnerServer();
  // Raising here lets the merge overloads use the returned reference without a test of their own.
  if (server == nullptr)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxNativeMailMergeNeedsDocumentServer));
  return *server;
}

void TdxNativeDocument::MailMerge(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) {
  // The temporary options live until the end of this full statement, so the reference passed on
  // stays valid for the whole merge.
  MailMerge(*CreateMailMergeOptions(), AStream, AFormat);
}

void TdxNativeDocument::MailMerge(const String& AFileName, TdxRichEditDocumentFormat AFormat) {
  MailMerge(*CreateMailMergeOptions(), AFileName, AFormat);
}

void TdxNativeDocument::MailMerge(TdxNativeDocument& ATarget) {
  MailMerge(*CreateMailMergeOptions(), ATarget);
}

void TdxNativeDocument::MailMerge(const TdxNativeMailMergeOptions& AOptions, platform::Stream& AStream,
                                  TdxRichEditDocumentFormat AFormat) {
  MailMergeServer().MailMerge(*AOptions.GetInternalMailMergeOptions(), AStream, AFormat);
}

void TdxNativeDocument::MailMerge(const TdxNativeMailMergeOptions& AOptions, const String& AFileName,
                                  TdxRichEditDocumentFormat AFormat) {
  MailMergeServer().MailMerge(*AOptions.GetInternalMailMergeOptions(), AFileName, AFormat);
}

void TdxNativeDocument::MailMerge(const TdxNativeMailMergeOptions& AOptions, TdxNativeDocument& ATarget) {
  TdxInnerRichEditDocumentServer& server = MailMergeServer();
  // The target may belong to another server and have been finalized on its own, so it is checked
  // before its model is used.
  ATarget.CheckValid();
  // The merge empties its target first: merged into itself, the document would be read after it
  // was cleared, and its content lost.
  if (ATarget.DocumentModel() == DocumentModel())
    throw platform::InvalidOperationException(platform::GetResourceString(sdxNativeMailMergeIntoItself));
  server.MailMerge(*AOptions.GetInternalMailMergeOptions(), *ATarget.DocumentModel());
}

// Document variables

TdxDocumentVariableCollection& TdxNativeDocumentVariables::Variables() const {
  // The weak pointer lets a program keep the variables without keeping the document alive. The
  // lock lasts only for this call, so the returned reference is for immediate use, as in the
  // forwarding methods, and not for storing.
  const std::shared_ptr<TdxNativeDocument> document = FDocument.lock();
  if (!document)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionDocumentIsNotValid));
  // The object can outlive its content: a document that still exists but was finalized is refused
  // here, before its model is reached.
  document->CheckValid();
  return *document->DocumentModel()->Variables();
}

std::shared_ptr<IdxRichEditDocumentVariableCollection> TdxNativeDocument::Variables() {
  CheckValid();
  // Each call makes a new wrapper that holds just the weak pointer, so wrappers obtained
  // separately read and write the same variables.
  return std::make_shared<TdxNativeDocumentVariables>(SelfOf(*this));
}
