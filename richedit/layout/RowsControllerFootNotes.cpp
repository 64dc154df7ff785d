// The rows controller's part in footnotes: room for the notes of a row's references, and the
// notes handed to the page once the row is in its column.

#include <algorithm>
#include <cstdint>

#include "platform/core/FastCast.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/FootNotesLayout.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/FootNote.h"

namespace detail_rows_controller_footnotes {

TdxPageController* PagesOf(TdxCustomColumnController* AColumnController) {
  TdxPageAreaController* areas = AColumnController ? AColumnController->PageAreaController() : nullptr;
  return areas ? areas->PageController() : nullptr;
}

// The footnote a box refers to, or none: endnotes and the number marks inside notes have none.
TdxFootNoteBase* FootNoteOf(TdxPieceTable& APieceTable, int32_t ARunIndex) {
  if (ARunIndex < 0 || ARunIndex >= APieceTable.Runs()->Count()) return nullptr;
  auto* run = platform::FastCast<TdxFootNoteRun>(APieceTable.Runs()->GetItem(ARunIndex));
  TdxDocumentModel* model = APieceTable.DocumentModel();
  if (run == nullptr || model == nullptr || model->FootNotes() == nullptr) return nullptr;
  const int32_t index = run->NoteIndex();
  if (index < 0 || index >= model->FootNotes()->Count()) return nullptr;
  return model->FootNotes()->GetItem(index);
}

bool HoldsNoteOf(const TdxFootNotePageAreaList& AList, int32_t ARunIndex) {
  for (int32_t i = 0; i < AList.Count(); ++i)
    if (AList.GetItem(i)->ReferenceRunIndex() == ARunIndex) return true;
  return false;
}

// The lowest row of the page's text outside AColumn: the text of the columns filled before it.
int64_t LowestRowBesides(TdxPage& APage, const TdxColumn* AColumn) {
  int64_t lowest = INT64_MIN;
  const TdxPageAreaCollection& areas = APage.Areas();
  for (int32_t a = 0; a < areas.Count(); ++a) {
    const TdxColumnCollection& columns = areas[a]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      const TdxColumn* column = columns[c];
      if (column == AColumn || column->Rows().Empty()) continue;
      lowest = std::max<int64_t>(lowest, column->Rows().Last()->Bounds().Bottom);
    }
  }
  return lowest;
}

}  // namespace detail_rows_controller_footnotes

using namespace detail_rows_controller_footnotes;

bool TdxRowsController::LaysOutFootNotes() const {
  // Notes belong to the main text; a header's, a text box's or a note's own rows have none.
  return FPieceTable->IsMain() && PagesOf(FColumnController.Get()) != nullptr;
}

int32_t TdxRowsController::FootNotesReserve() const {
  if (!LaysOutFootNotes()) return 0;
  TdxPageController* pages = PagesOf(FColumnController.Get());
  TdxPage* page = pages->LastPage();
  TdxDocumentModel* model = FPieceTable->DocumentModel();
  if (page == nullptr || model == nullptr) return 0;
  int64_t reserve = TdxFootNotesLayout::NotesHeight(*page, *model);
  if (FPendingFootNotes && !FPendingFootNotes->Empty()) {
    if (reserve == 0) reserve = TdxFootNotesLayout::SeparatorHeight(*model);
    for (int32_t i = 0; i < FPendingFootNotes->Count(); ++i)
      reserve += FPendingFootNotes->GetItem(i)->Bounds().Height();
    // The notes stand across the page's foot, below every column: they may not rise into the
    // text of a column filled before this one, so the row that brings them goes on with them to
    // the next column or page.
    if (static_cast<int64_t>(page->ClientBounds().Bottom) - reserve < LowestRowBesides(*page, FCurrentColumn))
      reserve = INT32_MAX / 2;
  }
  return static_cast<int32_t>(std::min<int64_t>(reserve, INT32_MAX / 2));
}

void TdxRowsController::PrepareFootNote(const TdxBoxInfo& ABoxInfo) {
  if (!LaysOutFootNotes()) return;
  const int32_t runIndex = ABoxInfo.StartPos.RunIndex;
  TdxFootNoteBase* note = FootNoteOf(*FPieceTable, runIndex);
  if (note == nullptr || note->PieceTable() == nullptr) return;
  if (!FPendingFootNotes) FPendingFootNotes = std::make_unique<TdxFootNotePageAreaList>();
  if (HoldsNoteOf(*FPendingFootNotes, runIndex)) return;
  TdxPageController* pages = PagesOf(FColumnController.Get());
  TdxPage* page = pages->LastPage();
  if (page == nullptr || pages->DocumentLayout() == nullptr) return;
  if (page->InnerFootNotes() && HoldsNoteOf(*page->InnerFootNotes(), runIndex)) return;
  const TRect& client = page->ClientBounds();
  TdxDocumentLayout* layout = pages->DocumentLayout();
  FPendingFootNotes->Add(TdxFootNotesLayout::FormatNote(
      *note, pages->CurrentSection(), runIndex, TRect{client.Left, 0, client.Right, 0},
      layout->MeasurerProvider(), &layout->Counters(), page->PageNumberSource()));
}

void TdxRowsController::CommitFootNotes(const TdxRow& ARow) {
  if (!FPendingFootNotes || FPendingFootNotes->Empty() || !ARow.ContainsFootNotes()) return;
  TdxPage* page = PagesOf(FColumnController.Get())->LastPage();
  if (page == nullptr) return;
  const TdxBoxCollection& boxes = ARow.Boxes();
  bool added = false;
  for (int32_t b = 0; b < boxes.Count(); ++b) {
    const int32_t runIndex = boxes[b]->StartPos().RunIndex;
    for (int32_t i = 0; i < FPendingFootNotes->Count(); ++i) {
      TdxFootNotePageArea* note = FPendingFootNotes->GetItem(i);
      if (note->ReferenceRunIndex() != runIndex) continue;
      if (!page->InnerFootNotes()) page->SetInnerFootNotes(std::make_unique<TdxFootNotePageAreaList>());
      page->InnerFootNotes()->Add(note);
      FPendingFootNotes->Delete(i);
      added = true;
      break;
    }
  }
  if (added) TdxFootNotesLayout::ArrangeNotes(*page, page->ClientBounds().Bottom);
}
