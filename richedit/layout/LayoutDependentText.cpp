#include "richedit/layout/LayoutDependentText.h"

#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/FootNote.h"

namespace detail_layout_dependent_text {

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

int32_t TdxLayoutDependentTextContext::LayoutPageCount(const TdxPageCollection& APages) {
  if (APages.Empty()) return 0;
  return APages.Count() + APages.Last()->NumSkippedPages();
}

int32_t TdxRunLogPositionMemo::RunLogPosition(const TdxCustomPieceTable& APieceTable, int32_t ARunIndex) {
  const TdxRunCollection& runs = *APieceTable.Runs();
  const TdxParagraphBase* paragraph = runs.GetItem(ARunIndex)->Paragraph();
  if (PieceTable != &APieceTable || Paragraph != paragraph || RunIndex > ARunIndex ||
      RunIndex < paragraph->FirstRunIndex()) {
    PieceTable = &APieceTable;
    Paragraph = paragraph;
    RunIndex = paragraph->FirstRunIndex();
    LogPosition = paragraph->LogPosition();
  }
  for (; RunIndex < ARunIndex; ++RunIndex, ++Steps) LogPosition += runs.GetItem(RunIndex)->Length();
  return LogPosition;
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
    const int32_t position =
        (FMemo ? FMemo->RunLogPosition(*pieceTable, run) : pieceTable->GetRunLogPosition(run)) +
        ABox.StartPos().Offset;
    return note->GetText(*FCounters, *pieceTable, position, *section);
  }
  return formatting->GetValue(*this, APieceTable->DocumentModel());
}

bool TdxLayoutDependentTextContext::RecalculateOnSecondaryFormatting(const TdxLayoutDependentTextBox& ABox,
                                                                     TdxCustomPieceTable* APieceTable) {
  const TdxFieldResultFormatting* formatting = detail_layout_dependent_text::FormattingOf(ABox, APieceTable);
  return formatting && formatting->RecalculateOnSecondaryFormatting();
}
