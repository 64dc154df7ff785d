// The rows controller's part in footnotes: room for the notes of a row's references, and the
// notes handed to the page once the row is in its column.

#include <algorithm>
#include <cstdint>
#include <vector>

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

// The column of the page that a row of AColumn stands in, whose width its notes take: AColumn
// itself, or for a row of a table cell the page's column that holds the cell; the page's text
// area where none does.
TRect NoteColumnOf(TdxPage& APage, const TdxColumn* AColumn) {
  const TRect& client = APage.ClientBounds();
  if (AColumn == nullptr || APage.Areas().Empty()) return client;
  const TdxColumnCollection& columns = APage.Areas().Last()->Columns();
  const int32_t left = AColumn->Bounds().Left;
  for (int32_t c = 0; c < columns.Count(); ++c) {
    const TRect& bounds = columns[c]->Bounds();
    if (columns[c] == AColumn || (bounds.Left <= left && left < bounds.Right)) return bounds;
  }
  return client;
}

// Whether the stacked notes rise into the text of a column of the page other than AColumn: the
// columns filled before it, and the areas of the sections above. Only a rise counts: a column
// whose room the row's notes leave where the page's notes put it was laid out to that room
// already, down to its last row.
bool NotesCoverOtherText(TdxPage& APage, const TdxCustomDocumentModel& AModel, const TdxColumn* AColumn,
                         const std::vector<TRect>& ANotes, const std::vector<int64_t>& ATops,
                         int32_t ASeparatorHeight) {
  const TdxPageAreaCollection& areas = APage.Areas();
  for (int32_t a = 0; a < areas.Count(); ++a) {
    const TdxColumnCollection& columns = areas[a]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      const TdxColumn* column = columns[c];
      if (column == AColumn || column->Rows().Empty()) continue;
      const TRect& bounds = column->Bounds();
      const int64_t top = TdxFootNotesLayout::RoomTop(ANotes, ATops, bounds.Left, bounds.Right,
                                                      ASeparatorHeight, APage.ClientBounds().Bottom);
      if (top >= TdxFootNotesLayout::NotesTop(APage, AModel, bounds.Left, bounds.Right)) continue;
      if (top < column->Rows().Last()->Bounds().Bottom) return true;
    }
  }
  return false;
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
  const TRect lane = NoteColumnOf(*page, FCurrentColumn);
  const int32_t bottom = page->ClientBounds().Bottom;
  // A column of a balanced section ends above the page's foot: its notes take room only where
  // they rise above its bottom. The last column of a balancing trial runs on below the page and
  // the balancing keeps its rows above the notes itself.
  int64_t below = 0;
  if (FCurrentColumn != nullptr) {
    below = int64_t{bottom} - FCurrentColumn->TopLevelColumn()->Bounds().Bottom;
    if (below < 0) return 0;
  }
  const auto reserve = [below](int64_t AReserve) {
    return static_cast<int32_t>(std::clamp<int64_t>(AReserve - below, 0, INT32_MAX / 2));
  };
  const int32_t separator = TdxFootNotesLayout::SeparatorHeight(*model);
  const bool pending = FPendingFootNotes && !FPendingFootNotes->Empty();
  if (!pending)
    return reserve(int64_t{bottom} - TdxFootNotesLayout::NotesTop(*page, *model, lane.Left, lane.Right));
  // The page's notes with this row's stacked as they would be once the row is in its column.
  std::vector<TRect> notes;
  if (const TdxFootNotePageAreaList* placed = page->InnerFootNotes())
    for (int32_t i = 0; i < placed->Count(); ++i) notes.push_back(placed->GetItem(i)->Bounds());
  for (int32_t i = 0; i < FPendingFootNotes->Count(); ++i)
    notes.push_back(FPendingFootNotes->GetItem(i)->Bounds());
  const std::vector<int64_t> tops = TdxFootNotesLayout::StackedTops(notes, bottom);
  // Notes that would rise into the text already on the page (a note across the page under
  // columns filled before) go on with the row to the next column or page.
  if (NotesCoverOtherText(*page, *model, FCurrentColumn, notes, tops, separator)) return INT32_MAX / 2;
  const int64_t top = TdxFootNotesLayout::RoomTop(notes, tops, lane.Left, lane.Right, separator, bottom);
  return reserve(int64_t{bottom} - top);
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
  const TRect lane = NoteColumnOf(*page, FCurrentColumn);
  TdxDocumentLayout* layout = pages->DocumentLayout();
  FPendingFootNotes->Add(TdxFootNotesLayout::FormatNote(
      *note, pages->CurrentSection(), runIndex, TRect{lane.Left, 0, lane.Right, 0},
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
