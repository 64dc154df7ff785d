/*
 * Reads the footnotes and endnotes parts into notes that each have their own piece table, and
 * places the runs that refer to them. Opening a note element pushes its piece table, so the body
 * content that follows lands in the note. Closing it pops the table and registers the note under
 * its id. The importer holds the note being read as shared state, which the marks of a note's own
 * number use to find it. A reference is resolved when it is read, so the note it names must be
 * registered by then.
 */
#include "richedit/formats/docx/NoteDestinations.h"

#include <memory>
#include <utility>

#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/editing/FootNote.h"

namespace {

// The notes live in the package's parts: a reader without a package has none.
TdxOpenXmlImporter* PackageImporter(TdxRichEditDestinationAndXmlBasedImporter& AImporter) {
  // The cast gives nullptr for an importer of another kind, so callers reached without an open
  // note must test the result.
  return dynamic_cast<TdxOpenXmlImporter*>(&AImporter);
}

// A note run at the input position, in the run's character properties; none in a story that
// cannot hold notes.
TdxFootNoteRunBase* InsertNoteRun(TdxRichEditDestinationAndXmlBasedImporter& AImporter, bool AEndNote,
                                  int32_t ANoteIndex) {
  // Null as well when the current piece table is of another type, which is how a story without
  // notes is recognised.
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(AImporter.PieceTable());
  if (pieceTable == nullptr) return nullptr;
  TdxImportInputPosition& position = AImporter.Position();
  // The two insert calls return different run types; casting one to the base gives the conditional
  // expression a common type.
  TdxFootNoteRunBase* run =
      AEndNote ? static_cast<TdxFootNoteRunBase*>(pieceTable->InsertEndNoteRun(
                     position.ParagraphIndex(), position.LogPosition(), ANoteIndex))
               : pieceTable->InsertFootNoteRun(position.ParagraphIndex(), position.LogPosition(), ANoteIndex);
  run->ApplyFormatting(position, false);
  // The run takes up one position. With the position at 12 the run sits at 12 and later content
  // goes to 13; without this step that content would be inserted before the run.
  position.SetLogPosition(position.LogPosition() + 1);
  return run;
}

void InsertNoteReference(TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader,
                         bool AEndNote) {
  TdxOpenXmlImporter* docx = PackageImporter(AImporter);
  if (docx == nullptr) return;
  const String id = AImporter.ReadAttribute(AReader, u"id");
  // Footnotes and endnotes are looked up separately, so the same id may stand for one note of each
  // kind. A negative index means that no note has the id.
  const int32_t index = AEndNote ? docx->LookupEndNoteIndex(id) : docx->LookupFootNoteIndex(id);
  if (index < 0) return;
  InsertNoteRun(AImporter, AEndNote, index);
}

TdxDestinationPtr CreateSelfReferenceDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                                 bool AEndNote) {
  TdxOpenXmlImporter* docx = PackageImporter(AImporter);
  TdxFootNoteDestinationBase* note = docx != nullptr ? docx->CurrentNote() : nullptr;
  // A mark of the other kind, or outside any note, has no number to show.
  if (note == nullptr || note->IsEndNote() != AEndNote) return nullptr;
  // The mark keeps a reference to the note, not a share in it. That holds because the note's
  // element encloses the mark and stays open while the mark is read.
  return std::make_shared<TdxFootNoteSelfReferenceDestination>(AImporter, *note, AEndNote);
}

}  // namespace

const TdxElementHandlerTable& TdxFootNotesDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("footnote", DestinationHandler<TdxFootNoteDestination>());
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxEndNotesDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("endnote", DestinationHandler<TdxEndNoteDestination>());
    return t;
  }();
  return table;
}

TdxFootNoteDestinationBase::TdxFootNoteDestinationBase(TdxRichEditDestinationAndXmlBasedImporter& AImporter)
    : TdxBodyDestinationBase(AImporter) {}

TdxFootNoteDestinationBase::~TdxFootNoteDestinationBase() = default;

void TdxFootNoteDestinationBase::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxOpenXmlImporter* docx = PackageImporter(importer);
  TdxDocumentModel* model = importer.DocumentModel();
  // The lines below use both pointers without another test, so they depend on ThrowInvalidFile not
  // returning.
  if (docx == nullptr || model == nullptr) importer.ThrowInvalidFile();
  // Notes do not nest: a note element inside a note has no row to reach here.
  if (docx->CurrentNote() != nullptr) importer.ThrowInvalidFile();
  FId = importer.ReadAttribute(AReader, u"id");
  FNote = CreateNote();
  // The new piece table gets its first paragraph before it becomes current, so the content that
  // follows has a paragraph to go into.
  model->UnsafeEditor()->InsertFirstParagraph(FNote->PieceTable());
  importer.PushCurrentPieceTable(FNote->PieceTable());
  // Set once the push has succeeded, so that a close after a failed open cannot pop a table this
  // note did not push.
  FPushed = true;
  docx->SetCurrentNote(this);
}

void TdxFootNoteDestinationBase::ProcessElementClose(platform::XmlReader&) {
  if (!FPushed) return;
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxPieceTable* pieceTable = FNote->PieceTable();
  // The last paragraph, the bookmarks and the range permissions are settled while the note's table
  // is still current; after the pop the importer would be working on the enclosing one.
  if (pieceTable->ShouldFixLastParagraph()) pieceTable->FixLastParagraph();
  WordImporter(importer).InsertBookmarksAndRangePermissions();
  importer.PopCurrentPieceTable();
  FPushed = false;
  if (TdxOpenXmlImporter* docx = PackageImporter(importer)) docx->SetCurrentNote(nullptr);
  // FNote is empty after this call, and the index is first known here. If it comes back as 4, each
  // mark collected in the note changes from -1 to 4.
  const int32_t index = RegisterNote(std::move(FNote), FId);
  // A note left unregistered is freed with its runs: nothing more to mark.
  if (index >= 0)
    for (TdxFootNoteRunBase* run : FSelfReferences) run->SetNoteIndex(index);
  FSelfReferences.clear();
}

void TdxFootNoteDestinationBase::InsertSelfReference(bool AEndNote) {
  if (!FPushed || AEndNote != IsEndNote()) return;
  // The note has no index yet, so the run is inserted with -1 and remembered until
  // ProcessElementClose can set the real one.
  if (TdxFootNoteRunBase* run = InsertNoteRun(GetImporter(), AEndNote, -1)) FSelfReferences.push_back(run);
}

std::unique_ptr<TdxFootNoteBase> TdxFootNoteDestination::CreateNote() {
  return std::make_unique<TdxFootNote>(GetImporter().DocumentModel());
}

int32_t TdxFootNoteDestination::RegisterNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId) {
  // The cast needs no test here: ProcessElementOpen has already refused an importer without a
  // package.
  return PackageImporter(GetImporter())->RegisterFootNote(std::move(ANote), AId);
}

std::unique_ptr<TdxFootNoteBase> TdxEndNoteDestination::CreateNote() {
  return std::make_unique<TdxEndNote>(GetImporter().DocumentModel());
}

int32_t TdxEndNoteDestination::RegisterNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId) {
  return PackageImporter(GetImporter())->RegisterEndNote(std::move(ANote), AId);
}

void TdxFootNoteReferenceDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  InsertNoteReference(GetImporter(), AReader, false);
}

void TdxEndNoteReferenceDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  InsertNoteReference(GetImporter(), AReader, true);
}

void TdxFootNoteSelfReferenceDestination::ProcessElementOpen(platform::XmlReader&) {
  FNote.InsertSelfReference(FEndNote);
}

void AddNoteRunHandlers(TdxElementHandlerTable& ATable) {
  ATable.Add("footnoteReference", DestinationHandler<TdxFootNoteReferenceDestination>());
  ATable.Add("endnoteReference", DestinationHandler<TdxEndNoteReferenceDestination>());
  // The self-reference marks need a handler of their own because their destination is built from
  // the note being read as well as from the importer.
  ATable.Add("footnoteRef", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
    return CreateSelfReferenceDestination(AImporter, false);
  });
  ATable.Add("endnoteRef", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
    return CreateSelfReferenceDestination(AImporter, true);
  });
}
