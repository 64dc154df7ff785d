/*
 * Works out the text of runs that depend on where the layout puts them, such as page counts and
 * note numbers. A box leads to its run in a piece table and the run to its result formatting;
 * GetText then either asks the note counters for a number or lets the formatting compute a value,
 * with the context as its source of page, page count and section. Note numbers also need a log
 * position, which TdxRunLogPositionMemo finds by walking on from the run asked for last.
 */
#include "richedit/layout/LayoutDependentText.h"

#include <utility>

#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/FootNote.h"

namespace detail_layout_dependent_text {

// Null stands alike for a missing piece table, a run of another class and a run without
// formatting, so the callers need a single test.
const TdxFieldResultFormatting* FormattingOf(const TdxLayoutDependentTextBox& ABox,
                                             TdxCustomPieceTable* APieceTable) {
  if (!APieceTable) return nullptr;
  const auto* run = dynamic_cast<const TdxLayoutDependentTextRun*>(ABox.GetRun(APieceTable));
  return run ? run->FieldResultFormatting() : nullptr;
}

}  // namespace detail_layout_dependent_text

int32_t TdxLayoutDependentTextContext::CurrentPageOrdinal() const {
  return FPage ? FPage->PageNumberSource()->PageOrdinal() : 0;
}

// The skipped count is read from the last page alone and taken as the total for the layout: 10
// pages, the last reporting 2 skipped, give 12.
int32_t TdxLayoutDependentTextContext::LayoutPageCount(const TdxPageCollection& APages) {
  if (APages.Empty()) return 0;
  return APages.Count() + APages.Last()->NumSkippedPages();
}

TdxRunLogPositionMemo::TState TdxRunLogPositionMemo::StateOf(const TdxPieceTable& APieceTable,
                                                             const TdxParagraphBase& AParagraph) {
  const TdxDocumentModel* model = APieceTable.DocumentModel();
  // Without a model the generation stays 0, and only the lengths, counts and indices can reveal an
  // edit.
  return TState{model ? model->UpdateGeneration() : 0,
                APieceTable.TextBuffer().Length(),
                APieceTable.Runs()->Count(),
                AParagraph.FirstRunIndex(),
                AParagraph.LastRunIndex(),
                AParagraph.LogPosition(),
                AParagraph.Length()};
}

// Say a paragraph starts at run 10, log position 500, with runs of 4, 6 and 3 characters. Asking
// for run 12 walks two runs to 510; asking for run 11 next steps back one, 510 - 6 = 504.
int32_t TdxRunLogPositionMemo::RunLogPosition(const TdxPieceTable& APieceTable, int32_t ARunIndex) {
  const TdxRunCollection& runs = *APieceTable.Runs();
  const TdxParagraphBase* paragraph = runs.GetItem(ARunIndex)->Paragraph();
  const TState state = StateOf(APieceTable, *paragraph);
  // The entry of this piece table goes first; another piece table's takes the place of the one
  // asked for longest ago.
  if (FEntries[0].PieceTable != &APieceTable) std::swap(FEntries[0], FEntries[1]);
  TEntry& entry = FEntries[0];
  const int32_t first = paragraph->FirstRunIndex();
  // From the paragraph's start where that is nearer than the run remembered (a row laid out
  // again steps back a little).
  if (entry.PieceTable != &APieceTable || entry.Paragraph != paragraph || !(entry.State == state) ||
      entry.RunIndex < first || ARunIndex - first < entry.RunIndex - ARunIndex)
    entry = TEntry{&APieceTable, paragraph, first, paragraph->LogPosition(), state};
  // LogPosition is the start of run RunIndex throughout: a step back subtracts the run stepped
  // onto, a step forward adds the run left behind.
  for (; entry.RunIndex > ARunIndex; ++Steps) entry.LogPosition -= runs.GetItem(--entry.RunIndex)->Length();
  for (; entry.RunIndex < ARunIndex; ++entry.RunIndex, ++Steps)
    entry.LogPosition += runs.GetItem(entry.RunIndex)->Length();
  return entry.LogPosition;
}

std::optional<String> TdxLayoutDependentTextContext::GetText(const TdxLayoutDependentTextBox& ABox,
                                                             TdxCustomPieceTable* APieceTable) const {
  const TdxFieldResultFormatting* formatting = detail_layout_dependent_text::FormattingOf(ABox, APieceTable);
  if (!formatting) return std::nullopt;
  if (const auto* note = dynamic_cast<const TdxFootNoteNumberResultFormattingBase*>(formatting)) {
    auto* pieceTable = dynamic_cast<TdxPieceTable*>(APieceTable);
    if (FCounters == nullptr || pieceTable == nullptr) return std::nullopt;
    TdxSection* section = FSection;
    if (section == nullptr) {
      // A note's own text is laid out outside any section: it numbers as the document's first.
      TdxDocumentModel* model = pieceTable->DocumentModel();
      if (model == nullptr || model->Sections()->Count() == 0) return std::nullopt;
      section = model->GetSection(0);
    }
    const int32_t run = ABox.StartPos().RunIndex;
    // The memo and the piece table's own lookup answer the same question, so a context without a
    // memo still works.
    const int32_t position =
        (FMemo ? FMemo->RunLogPosition(*pieceTable, run) : pieceTable->GetRunLogPosition(run)) +
        ABox.StartPos().Offset;
    return note->GetText(*FCounters, *pieceTable, position, *section);
  }
  // APieceTable cannot be null here, since FormattingOf would have found no formatting.
  return formatting->GetValue(*this, APieceTable->DocumentModel());
}

bool TdxLayoutDependentTextContext::RecalculateOnSecondaryFormatting(const TdxLayoutDependentTextBox& ABox,
                                                                     TdxCustomPieceTable* APieceTable) {
  const TdxFieldResultFormatting* formatting = detail_layout_dependent_text::FormattingOf(ABox, APieceTable);
  return formatting && formatting->RecalculateOnSecondaryFormatting();
}
