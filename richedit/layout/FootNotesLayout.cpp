#include "richedit/layout/FootNotesLayout.h"

#include <algorithm>
#include <utility>

#include "richedit/layout/paint/TextBoxContentPrinter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Twelve points between the text and the first note, the separator line half way; the line is
// half a point thick and two inches long, never longer than the notes are wide.
constexpr int32_t SeparatorGapTwips = 240;
constexpr int32_t SeparatorThicknessTwips = 10;
constexpr int32_t SeparatorLengthTwips = 2880;

int32_t TwipsToLayout(const TdxCustomDocumentModel& AModel, int32_t ATwips) {
  return AModel.ToDocumentLayoutUnitConverter()->ToLayoutUnits(
      AModel.UnitConverter()->TwipsToModelUnits(ATwips));
}

}  // namespace

int32_t TdxFootNotesLayout::SeparatorHeight(const TdxCustomDocumentModel& ADocumentModel) {
  return TwipsToLayout(ADocumentModel, SeparatorGapTwips);
}

TRect TdxFootNotesLayout::SeparatorBounds(const TdxPage& APage,
                                          const TdxCustomDocumentModel& ADocumentModel) {
  const TdxFootNotePageAreaList* notes = APage.InnerFootNotes();
  if (notes == nullptr || notes->Empty()) return {};
  const TRect& first = notes->GetItem(0)->Bounds();
  const int32_t thickness = std::max(1, TwipsToLayout(ADocumentModel, SeparatorThicknessTwips));
  const int32_t length = std::min(first.Width(), TwipsToLayout(ADocumentModel, SeparatorLengthTwips));
  const int32_t top = first.Top - SeparatorHeight(ADocumentModel) / 2;
  return {first.Left, top, first.Left + length, top + thickness};
}

int32_t TdxFootNotesLayout::NotesHeight(const TdxPage& APage, const TdxCustomDocumentModel& ADocumentModel) {
  const TdxFootNotePageAreaList* notes = APage.InnerFootNotes();
  if (notes == nullptr || notes->Empty()) return 0;
  int64_t height = SeparatorHeight(ADocumentModel);
  for (int32_t i = 0; i < notes->Count(); ++i) height += notes->GetItem(i)->Bounds().Height();
  return static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX / 2));
}

TdxFootNotePageArea* TdxFootNotesLayout::FormatNote(TdxFootNoteBase& ANote, TdxSection* ASection,
                                                    int32_t AReferenceRunIndex, const TRect& AColumn,
                                                    std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
                                                    TdxCounters* ACounters, TdxPage* APageNumberSource) {
  TdxTextBoxFloatingObjectContentPrinter printer(ANote.PieceTable(), std::move(AMeasurerProvider),
                                                 APageNumberSource);
  printer.SetColumnLocation(TPoint{AColumn.Left, AColumn.Top});
  printer.SetColumnSize(
      TSize{std::max(AColumn.Width(), 1), TdxTextBoxFloatingObjectContentPrinter::UnboundedHeight});
  printer.SetNoteCounters(ACounters);
  const int32_t bottom =
      printer.Format(AColumn.Top + TdxTextBoxFloatingObjectContentPrinter::UnboundedHeight);
  auto* area = new TdxFootNotePageArea(&ANote, ASection, AReferenceRunIndex);
  area->SetBounds(TRect{AColumn.Left, AColumn.Top, AColumn.Right, std::max(bottom, AColumn.Top)});
  // The note's rows move into the area; the printer's own page goes with its layout.
  TdxDocumentLayout* layout = printer.DocumentLayout();
  if (layout != nullptr && !layout->Pages().Empty() && !layout->Pages().First()->Areas().Empty()) {
    TdxColumnCollection& columns = layout->Pages().First()->Areas().First()->Columns();
    for (int32_t i = 0; i < columns.Count(); ++i) {
      TdxColumn* column = columns[i];
      const TRect bounds = column->Bounds();
      column->SetBounds(TRect{bounds.Left, bounds.Top, bounds.Right, area->Bounds().Bottom});
      area->Columns().Add(column);
    }
  }
  return area;
}

void TdxFootNotesLayout::ArrangeNotes(TdxPage& APage, int32_t ABottom) {
  TdxFootNotePageAreaList* notes = APage.InnerFootNotes();
  if (notes == nullptr) return;
  int64_t bottom = ABottom;
  for (int32_t i = notes->Count() - 1; i >= 0; --i) {
    TdxFootNotePageArea* note = notes->GetItem(i);
    const TRect& bounds = note->Bounds();
    const int64_t top = bottom - bounds.Height();
    const int64_t delta = top - bounds.Top;
    if (delta != 0 && delta > INT32_MIN && delta < INT32_MAX)
      note->MoveVertically(static_cast<int32_t>(delta));
    bottom = top;
  }
}
