/*
 * Carries notes from the reading pass into the document. While text is collected, a reference or a
 * mark becomes a run, and a reference also queues its note's content in file order; later the
 * inserting methods turn such runs into footnote or endnote runs at the input position. A note's
 * content is collected content like the rest, inserted into a piece table of its own.
 */
#include <memory>
#include <utility>

#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterProperties.h"

// The notes of an RTF file: collected with the text that refers to them, and made into the
// document's footnotes and endnotes when the whole file has been read.

void TdxRtfCollectedContent::AppendNoteReference(TdxRtfInputPosition& APosition,
                                                 std::shared_ptr<TdxRtfCollectedContent> ANote) {
  // A mark with nothing between it and the note group is the reference as written: its group
  // may have closed before the note group opened, taking its superscript with it.
  const bool marked = FNoteMarkFormatting != nullptr && FNoteMarkLogPosition == FLogPosition;
  // The value of marked is worked out first, because the comparison needs the position the
  // reference is about to take, and the append may move it.
  AppendFieldMark(APosition, TdxRtfCollectedRunKind::NoteReference);
  if (marked) FParagraphs.back().FRuns.back().FFormatting = FNoteMarkFormatting;
  FNoteMarkFormatting.reset();
  FNotes.push_back(std::move(ANote));
}

// Nothing is appended here. The position is kept so that text arriving in between makes the mark
// stale: remembered at 5, it serves a reference appended at 5 but not one at 7.
void TdxRtfCollectedContent::RememberNoteMark(TdxRtfInputPosition& APosition) {
  FNoteMarkFormatting = Intern(APosition.CharacterFormatting());
  FNoteMarkLogPosition = FLogPosition;
}

void TdxRtfCollectedContent::AppendNoteMark(TdxRtfInputPosition& APosition) {
  AppendFieldMark(APosition, TdxRtfCollectedRunKind::NoteMark);
}

void TdxRtfCollectedContent::PrepareNotes() {
  // A note is collected content with fields and tables of its own, so it gets these closing steps
  // separately. Entries must not be null.
  for (const std::shared_ptr<TdxRtfCollectedContent>& note : FNotes) {
    note->CheckFields();
    note->FinishHeaderFooter();
    note->PrepareTables(false);
  }
}

void TdxRtfCollectedContent::InsertNote(TdxSimplePieceTable& APieceTable, TdxInputPosition& APosition,
                                        const TdxCharacterFormattingInfo& AFormatting,
                                        TdxRtfCollectedContent& ANote) const {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable);
  auto* model = pieceTable ? dynamic_cast<TdxDocumentModel*>(pieceTable->DocumentModel()) : nullptr;
  if (model == nullptr) return;  // a simple document holds no notes
  std::unique_ptr<TdxFootNoteBase> note;
  if (ANote.IsEndNote())
    note = std::make_unique<TdxEndNote>(model);
  else
    note = std::make_unique<TdxFootNote>(model);
  TdxPieceTable& text = *note->PieceTable();
  // The new piece table gets its first paragraph before text goes in, and the tables follow the
  // text whose paragraphs they take in.
  model->UnsafeEditor()->InsertFirstParagraph(&text);
  ANote.InsertInto(text);
  ANote.InsertTables(text);
  // The note is filled before its ownership moves to the model's collection; the index that Add
  // returns is what ties the run to it.
  const int32_t index =
      ANote.IsEndNote() ? model->EndNotes()->Add(std::move(note)) : model->FootNotes()->Add(std::move(note));
  TdxFootNoteRunBase* run =
      ANote.IsEndNote()
          ? static_cast<TdxFootNoteRunBase*>(
                pieceTable->InsertEndNoteRun(APosition.ParagraphIndex(), APosition.LogPosition(), index))
          : pieceTable->InsertFootNoteRun(APosition.ParagraphIndex(), APosition.LogPosition(), index);
  run->CharacterProperties()->CopyFrom(
      TdxMergedCharacterProperties(AFormatting, TdxCharacterFormattingOptions::AllOptions()));
  APosition.SetLogPosition(APosition.LogPosition() + 1);
}

void TdxRtfCollectedContent::InsertNoteMark(TdxSimplePieceTable& APieceTable, TdxInputPosition& APosition,
                                            const TdxCharacterFormattingInfo& AFormatting) const {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable);
  if (pieceTable == nullptr) return;
  // Index -1 ties the run to no note: it is the number mark inside a note's own text, and
  // IsEndNote of this content chooses the kind of run.
  TdxFootNoteRunBase* run =
      IsEndNote() ? static_cast<TdxFootNoteRunBase*>(
                        pieceTable->InsertEndNoteRun(APosition.ParagraphIndex(), APosition.LogPosition(), -1))
                  : pieceTable->InsertFootNoteRun(APosition.ParagraphIndex(), APosition.LogPosition(), -1);
  run->CharacterProperties()->CopyFrom(
      TdxMergedCharacterProperties(AFormatting, TdxCharacterFormattingOptions::AllOptions()));
  APosition.SetLogPosition(APosition.LogPosition() + 1);
}
