// Note references, note marks and the notes of the notes parts, and the anchor runs of floating
// objects, of the WordprocessingML writer.

#include <cstdint>
#include <string_view>

#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"
#include "richedit/formats/docx/WordProcessingMLElementScope.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/CharacterProperties.h"

using TFieldScope = TdxWordProcessingMLElementScope;

// Writes one r element holding the run's properties, then either the mark or the reference. Within
// a footnote's own text the run stands for that note's number and needs no id; elsewhere it has to
// point at a note by its index.
void TdxWordProcessingMLBaseExporter::ExportFootNoteRun(TdxFootNoteRun& ARun) {
  TdxDocumentModelExporter::ExportFootNoteRun(ARun);
  TFieldScope run(*this, "r");
  // The properties go first because the format wants rPr ahead of the other content of a run.
  ExportRunProperties(ARun);
  if (FInFootNote)
    ExportFootNoteMark();
  else
    ExportFootNoteReference(ARun.NoteIndex());
}

// Works as ExportFootNoteRun does, but tests FInEndNote, so a run of this kind inside a footnote
// still writes a reference.
void TdxWordProcessingMLBaseExporter::ExportEndNoteRun(TdxEndNoteRun& ARun) {
  TdxDocumentModelExporter::ExportEndNoteRun(ARun);
  TFieldScope run(*this, "r");
  ExportRunProperties(ARun);
  if (FInEndNote)
    ExportEndNoteMark();
  else
    ExportEndNoteReference(ARun.NoteIndex());
}

void TdxWordProcessingMLBaseExporter::ExportFootNoteReference(int32_t ANoteIndex) {
  TFieldScope reference(*this, "footnoteReference");
  // A negative index leaves the element without an id. Otherwise the number has to equal the id
  // given to ExportFootNote for the same note, since that is how a reader joins the two.
  if (ANoteIndex >= 0) WriteMainIntegerAttribute("id", ANoteIndex);
}

void TdxWordProcessingMLBaseExporter::ExportEndNoteReference(int32_t ANoteIndex) {
  TFieldScope reference(*this, "endnoteReference");
  if (ANoteIndex >= 0) WriteMainIntegerAttribute("id", ANoteIndex);
}

void TdxWordProcessingMLBaseExporter::ExportFootNote(platform::XmlWriter& AWriter, TdxPieceTable& ANote,
                                                     int32_t AId) {
  // Set before ExportNote, which starts the nested piece table; if that export throws, ExportNote
  // clears the flag so that it cannot affect a later note.
  FNextIsFootNote = true;
  ExportNote(AWriter, ANote, AId, "footnote");
}

void TdxWordProcessingMLBaseExporter::ExportEndNote(platform::XmlWriter& AWriter, TdxPieceTable& ANote,
                                                    int32_t AId) {
  FNextIsEndNote = true;
  ExportNote(AWriter, ANote, AId, "endnote");
}

void TdxWordProcessingMLBaseExporter::ExportNote(platform::XmlWriter& AWriter, TdxPieceTable& ANote,
                                                 int32_t AId, std::string_view AName) {
  // The note goes to AWriter while the writer in use until now is kept aside and put back on both
  // ways out.
  platform::XmlWriter* saved = FDocumentContentWriter;
  FDocumentContentWriter = &AWriter;
  try {
    // The scope lives inside the try block so that its end tag is written while AWriter is still
    // current. Declared outside, it would close after the old writer had been restored.
    TFieldScope note(*this, AName);
    if (AId >= 0) WriteMainIntegerAttribute("id", AId);
    ExportNestedPieceTable(ANote);
  } catch (...) {
    FNextIsFootNote = FNextIsEndNote = false;
    FDocumentContentWriter = saved;
    throw;
  }
  FDocumentContentWriter = saved;
}

void TdxWordProcessingMLBaseExporter::ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) {
  // The text box alone, as VML that every reader of the format understands; the package writer
  // adds the drawing form around it.
  auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content());
  // Leaving before the scope opens keeps an empty r element out of the output and uses up no
  // drawing id.
  if (!textBox) return;
  TFieldScope run(*this, "r");
  ExportRunProperties(ARun);
  // The name is built from the current id before the counter moves on, so the next text box gets a
  // different number.
  const String name = GetDrawingObjectName(ARun.Name(), u"Text Box", FDrawingElementId);
  IncrementDrawingElementId();
  ExportVmlTextBoxPicture(*ARun.FloatingObjectProperties(), *textBox, name, ARun.Shape());
}
