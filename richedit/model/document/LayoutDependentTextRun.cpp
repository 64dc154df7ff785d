/*
 * Builds runs whose shown text the layout computes, and copies them between documents. Copying a
 * note reference into ordinary text first copies the note it refers to into the target model, then
 * inserts a run carrying the new note's index, so the note must exist before its reference. The
 * shared copy logic sits in the note base class and asks the footnote or endnote class, through
 * small virtual methods, which collection, note type and insertion call to use. Two process-wide
 * number formattings, set together, are also kept here.
 */
#include "richedit/model/document/LayoutDependentTextRun.h"

#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
// Made on the first call, so it can be used from other static initialisers whatever their order.
// It holds null until Register stores a formatting.
std::unique_ptr<TdxFieldResultFormatting>& LayoutDependentTextRunFootNoteFormatting() {
  static std::unique_ptr<TdxFieldResultFormatting> value;
  return value;
}
std::unique_ptr<TdxFieldResultFormatting>& LayoutDependentTextRunEndNoteFormatting() {
  static std::unique_ptr<TdxFieldResultFormatting> value;
  return value;
}
}  // namespace

// Takes ownership of both formattings and destroys the ones registered before, so pointers
// obtained earlier from FootNote() or EndNote() must not be used after this call. Passing null
// clears a slot.
void TdxNoteNumberFormattings::Register(std::unique_ptr<TdxFieldResultFormatting> AFootNote,
                                        std::unique_ptr<TdxFieldResultFormatting> AEndNote) {
  LayoutDependentTextRunFootNoteFormatting() = std::move(AFootNote);
  LayoutDependentTextRunEndNoteFormatting() = std::move(AEndNote);
}

// The pointer is borrowed and is null before Register has run.
const TdxFieldResultFormatting* TdxNoteNumberFormattings::FootNote() {
  return LayoutDependentTextRunFootNoteFormatting().get();
}

const TdxFieldResultFormatting* TdxNoteNumberFormattings::EndNote() {
  return LayoutDependentTextRunEndNoteFormatting().get();
}

TdxLayoutDependentTextRun::TdxLayoutDependentTextRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                                     int32_t ALength)
    : TdxTextRun(AParagraph, AStartIndex, ALength) {}

TdxLayoutDependentTextRun::~TdxLayoutDependentTextRun() = default;

// Adds its flag to the inherited ones, so whatever the plain text run asks of row processing still
// applies.
TdxRowProcessingFlags TdxLayoutDependentTextRun::RowProcessingFlags() const {
  TdxRowProcessingFlags flags = TdxTextRun::RowProcessingFlags();
  flags.Include(TdxRowProcessingFlag::ProcessLayoutDependentText);
  return flags;
}

std::unique_ptr<TdxTextRunBase> TdxLayoutDependentTextRun::CreateRun(TdxParagraphBase*, int32_t,
                                                                     int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

// The run is inserted first because formatting can only be copied onto an existing target run; the
// manager is told last, when the run already has its formatting.
TdxTextRunBase* TdxLayoutDependentTextRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  auto* target = dynamic_cast<TdxPieceTable*>(ACopyManager.TargetPieceTable());
  if (!target) TdxRichEditExceptions::RaiseNotImplemented(u"TdxLayoutDependentTextRun.Copy");
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  TdxLayoutDependentTextRun* run = target->InsertLayoutDependentTextRun(
      position.ParagraphIndex(), position.LogPosition(), FieldResultFormatting());
  CopyFormattingCore(ACopyManager.TargetModel(), run);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

TdxTextRunBase* TdxFootNoteRunBase::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  auto* target = dynamic_cast<TdxPieceTable*>(ACopyManager.TargetPieceTable());
  // A target that is no full piece table, or has no content type, cannot take a note reference.
  // The call then goes to TdxTextRunBase::Copy, passing over the direct base class, whose Copy
  // would raise for the first of these cases.
  if (target == nullptr || target->ContentType() == nullptr) return TdxTextRunBase::Copy(ACopyManager);
  // Inside a note's own text a reference becomes a number mark that refers to no note.
  int32_t noteIndex = -1;
  // CopyNote must run before the insertion below, since the new run stores the index it returns.
  // That index counts in the target model and can differ from this run's own: note 4 of the source
  // may become note 0 of an empty target.
  if (!target->ContentType()->IsNote()) noteIndex = CopyNote(ACopyManager, *target->DocumentModel());
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  TdxFootNoteRunBase* run =
      InsertNoteRun(*target, position.ParagraphIndex(), position.LogPosition(), noteIndex);
  CopyFormattingCore(ACopyManager.TargetModel(), run);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

// Builds the note completely while it is still owned here and adds it to the target's collection
// only at the end.
int32_t TdxFootNoteRunBase::CopyNote(TdxCustomDocumentModelCopyManager& ACopyManager,
                                     TdxDocumentModel& ATargetModel) const {
  auto* sourceModel = dynamic_cast<TdxDocumentModel*>(ACopyManager.SourceModel());
  TdxFootNoteBaseCollection* sourceNotes = sourceModel != nullptr ? Notes(*sourceModel) : nullptr;
  // A number mark of no note (copied out of a note's text) stays one.
  if (sourceNotes == nullptr || FNoteIndex < 0 || FNoteIndex >= sourceNotes->Count()) return -1;
  TdxPieceTable* source = sourceNotes->GetItemBase(FNoteIndex)->PieceTable();
  std::unique_ptr<TdxFootNoteBase> note = CreateNote(&ATargetModel);
  TdxPieceTable* text = note->PieceTable();
  // The new piece table needs a paragraph before log position 0 can be resolved in it. For a
  // source note without text this paragraph is the whole result.
  ATargetModel.UnsafeEditor()->InsertFirstParagraph(text);
  const TdxParagraph* last = source->Paragraphs()->Last();
  // The target's first paragraph already supplies a closing mark, so copying the source's last one
  // would leave an extra empty paragraph. With paragraphs of length 4 at position 0 and length 3
  // at position 4, the length is 4 + 3 - 1 = 6; a single empty paragraph gives 0 + 1 - 1 = 0 and
  // nothing is copied.
  const int32_t length = last->LogPosition() + last->Length() - 1;  // all but the final mark
  if (length > 0) {
    // The note's text follows the numbering and formatting options of the copy that met the
    // reference, so both are treated alike. A manager of another type has no such options to read,
    // and the defaults below apply.
    auto* outer = dynamic_cast<TdxSimpleDocumentModelCopyManager*>(&ACopyManager);
    TdxDocumentModelCopyManager manager(
        source, text,
        outer != nullptr ? outer->ParagraphNumerationCopyOptions()
                         : TdxParagraphNumerationCopyOptions::CopyAlways,
        outer != nullptr ? outer->FormattingCopyOptions() : TdxFormattingCopyOptions::UseDestinationStyles);
    // Both targets point at the start of the note's text, where the paragraph inserted above
    // stands; the outer manager's position is left alone.
    manager.TargetPosition() = TdxDocumentModelPosition::LogPositionToModelPosition(text, 0);
    manager.TableCopyHelper()->SetTargetStartParagraphIndex(0);
    TdxCopySectionOperation(&manager).Execute(0, length, false);
  }
  // The note's text is the note's own: numbering, sizes and the like come with the section.
  return Notes(ATargetModel)->Add(std::move(note));
}

TdxFootNoteRunBase* TdxFootNoteRun::InsertNoteRun(TdxPieceTable& APieceTable, int32_t AParagraphIndex,
                                                  int32_t ALogPosition, int32_t ANoteIndex) const {
  return APieceTable.InsertFootNoteRun(AParagraphIndex, ALogPosition, ANoteIndex);
}

TdxFootNoteRunBase* TdxEndNoteRun::InsertNoteRun(TdxPieceTable& APieceTable, int32_t AParagraphIndex,
                                                 int32_t ALogPosition, int32_t ANoteIndex) const {
  return APieceTable.InsertEndNoteRun(AParagraphIndex, ALogPosition, ANoteIndex);
}

std::unique_ptr<TdxFootNoteBase> TdxFootNoteRun::CreateNote(TdxDocumentModel* ADocumentModel) const {
  return std::make_unique<TdxFootNote>(ADocumentModel);
}

TdxFootNoteBaseCollection* TdxFootNoteRun::Notes(const TdxDocumentModel& ADocumentModel) const {
  return ADocumentModel.FootNotes();
}

std::unique_ptr<TdxFootNoteBase> TdxEndNoteRun::CreateNote(TdxDocumentModel* ADocumentModel) const {
  return std::make_unique<TdxEndNote>(ADocumentModel);
}

TdxFootNoteBaseCollection* TdxEndNoteRun::Notes(const TdxDocumentModel& ADocumentModel) const {
  return ADocumentModel.EndNotes();
}
