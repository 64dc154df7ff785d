#include "richedit/formats/rtf/RtfNoteExport.h"

#include <utility>

#include "platform/core/TryFinally.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/FootNote.h"

void TdxRtfNoteExporter::ExportNoteRun(TdxFootNoteRunBase& ARun) {
  TdxRtfBuilder& content = FExporter.FContent;
  const bool endNote = dynamic_cast<TdxEndNoteRun*>(&ARun) != nullptr;
  content.OpenGroup();
  platform::TryFinally(
      [&] {
        FExporter.ExportCharacterProperties(ARun.MergedCharacterFormatting());
        content.WriteCommand("\\chftn");
        // Marks inside a note's own text, and references in headers, carry no note text.
        if (&FExporter.PieceTable() != FExporter.DocumentModel()->MainPieceTable()) return;
        TdxDocumentModel& model = *FExporter.DocumentModel();
        const TdxFootNoteBaseCollection& notes =
            endNote ? static_cast<const TdxFootNoteBaseCollection&>(*model.EndNotes()) : *model.FootNotes();
        const int32_t index = ARun.NoteIndex();
        content.OpenGroup();
        platform::TryFinally(
            [&] {
              content.WriteCommand("\\footnote");
              if (endNote) content.WriteCommand("\\ftnalt");
              // A reference to a note the document lacks keeps an empty note, so that the
              // reference itself survives a save.
              if (index >= 0 && index < notes.Count())
                FExporter.ExportNestedPieceTable(*notes.GetItemBase(index)->PieceTable());
            },
            [&] { content.CloseGroup(); });
      },
      [&] { content.CloseGroup(); });
}
