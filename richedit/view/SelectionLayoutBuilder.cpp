/*
 * Turns the document's selection into shapes filed by page: text rows, whole table cells and
 * object frames. For each selection item, Update adds the frame of an enclosing text box, then
 * looks for one selected object, and failing that adds anchored objects and walks the text row by
 * row. The walk moves a log position forward and asks the document layout for the row, column and
 * page there. Results stay in FItems and FSelectionLayout until Invalidate drops both, and a build
 * whose last item failed is made again by the next Update. GetPageSelection needs an Update before
 * it; HitTest runs its own.
 */
#include "richedit/view/SelectionLayoutBuilder.h"

#include <algorithm>
#include <climits>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/CaretPosition.h"

TdxSelectionLayoutBuilder::TdxSelectionLayoutBuilder(TdxDocumentLayout* ADocumentLayout,
                                                     TdxDocumentModel* ADocumentModel, IdxLayoutView* AView)
    : FDocumentLayout(ADocumentLayout), FDocumentModel(ADocumentModel), FView(AView) {}

TdxSelectionLayoutBuilder::~TdxSelectionLayoutBuilder() = default;

void TdxSelectionLayoutBuilder::Invalidate() {
  // The items point into FSelectionLayout, so the two are cleared together.
  FItems.clear();
  FSelectionLayout.Clear();
  FBuilt = false;
}

void TdxSelectionLayoutBuilder::SetPreferredPageIndex(int32_t AValue) {
  // The page index goes into each position made, so a new one makes the built layout stale; the
  // same one keeps it.
  if (AValue == FPreferredPageIndex) return;
  FPreferredPageIndex = AValue;
  Invalidate();
}

std::unique_ptr<TdxDocumentLayoutPosition> TdxSelectionLayoutBuilder::CreatePosition(
    int32_t ALogPosition) const {
  return CreatePieceTableLayoutPosition(FDocumentLayout, FPieceTable, ALogPosition, FPreferredPageIndex);
}

int32_t TdxSelectionLayoutBuilder::PreviousVisible(int32_t ALogPosition) const {
  const auto* table = dynamic_cast<TdxSimplePieceTable*>(FPieceTable);
  const TdxVisibleTextFilterBase* filter = table ? table->VisibleTextFilter() : nullptr;
  if (!filter) return std::max(0, ALogPosition - 1);
  int32_t result = filter->GetPrevVisibleLogPosition(ALogPosition, false);
  // From a run start the filter answers the end of the visible run before it, a boundary: the
  // character is the one just before it. Inside a run it answers the character itself.
  if (TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, ALogPosition).GetRunOffset() == 0)
    --result;
  return std::max(0, result);
}

int32_t TdxSelectionLayoutBuilder::NextVisible(int32_t ALogPosition) const {
  const auto* table = dynamic_cast<TdxSimplePieceTable*>(FPieceTable);
  const TdxVisibleTextFilterBase* filter = table ? table->VisibleTextFilter() : nullptr;
  const int32_t result = filter ? filter->GetNextVisibleLogPosition(ALogPosition, false) : ALogPosition + 1;
  return result > ALogPosition ? result : ALogPosition + 1;  // always forward, so the walk ends
}

void TdxSelectionLayoutBuilder::Update() {
  // The last item's success stands for the build. After a failure, as when the layout does not
  // reach the selection's end, or with no items, the next call builds again.
  if (FBuilt && !FItems.empty() && FItems.back().UpdatedSuccessfully) return;
  Invalidate();
  // Set before the early return, so that GetPageSelection can be called after an Update that found
  // no selection or no layout.
  FBuilt = true;
  auto* selection = FDocumentModel ? dynamic_cast<TdxSelection*>(FDocumentModel->Selection()) : nullptr;
  if (!selection || !FDocumentLayout) return;
  FPieceTable = selection->PieceTable();
  for (int32_t i = 0; i < selection->ItemCount(); ++i) {
    const TdxSelectionItem& source = *selection->Items(i);
    TdxItemLayout item;
    item.Start = CreatePosition(source.NormalizedStart());
    item.Start->SetLeftOffset(source.LeftOffset());
    item.End = CreatePosition(source.NormalizedEnd());
    item.End->SetRightOffset(source.RightOffset());
    // The item keeps this address while more layouts are added, so the selection layout must not
    // move the ones it has.
    item.Layout = &FSelectionLayout.AddDocumentSelectionLayout();
    // A length of 0 is a caret only for a single item without side offsets; otherwise the item
    // goes the full way through UpdateItem.
    const bool caretOnly = selection->Length() == 0 && selection->ItemCount() == 1 &&
                           source.LeftOffset() == 0 && source.RightOffset() == 0;
    if (caretOnly) {
      // A caret makes no rows; in a text box the box's frame still shows.
      item.Layout->ClearHotZones();
      item.Layout->ClearPageItems();
      item.Layout->Items().Clear();
      AddTextBoxFrameSelection(item);
      item.UpdatedSuccessfully = UpdateItemsOf(item);
    } else {
      item.UpdatedSuccessfully = UpdateItem(item);
    }
    FItems.push_back(std::move(item));
  }
}

// A single object takes the place of the rows; the text box frame is tried in both cases. False
// means that a row or a shape could not be brought up to date, and Update keeps that as the item's
// state.
bool TdxSelectionLayoutBuilder::UpdateItem(TdxItemLayout& AItem) {
  AItem.Layout->ClearHotZones();
  AItem.Layout->ClearPageItems();
  AItem.Layout->Items().Clear();
  AddTextBoxFrameSelection(AItem);
  if (!UpdateSingleObject(AItem)) {
    AddAnchoredObjects(AItem);
    if (!UpdateRows(AItem)) return false;
  }
  return UpdateItemsOf(AItem);
}

bool TdxSelectionLayoutBuilder::UpdateItemsOf(TdxItemLayout& AItem) {
  TdxSelectionLayoutItemList& items = AItem.Layout->Items();
  for (int32_t i = 0; i < items.Count(); ++i)
    if (!items.GetItem(i)->Update()) return false;
  return true;
}

TdxTableCell* TdxSelectionLayoutBuilder::CellOf(int32_t AParagraphIndex) const {
  auto* table = dynamic_cast<TdxPieceTable*>(FPieceTable);
  // Null stands for text outside a table and also for an index out of range, so callers treat both
  // as plain text.
  if (!table || AParagraphIndex < 0 || AParagraphIndex >= table->Paragraphs()->Count()) return nullptr;
  TdxParagraph* paragraph = table->Paragraphs()->GetItem(AParagraphIndex);
  return paragraph ? paragraph->GetCell() : nullptr;
}

int32_t TdxSelectionLayoutBuilder::CellStart(const TdxTableCell& ACell) const {
  return TdxDocumentModelPosition::FromParagraphStart(FPieceTable, ACell.StartParagraphIndex()).LogPosition();
}

int32_t TdxSelectionLayoutBuilder::CellEnd(const TdxTableCell& ACell) const {
  // The position of the last paragraph's mark.
  auto* table = dynamic_cast<TdxPieceTable*>(FPieceTable);
  const int32_t index = ACell.EndParagraphIndex();
  // INT32_MAX fails the test CellEnd < end in UpdateRows, so a cell whose end cannot be found does
  // not count as wholly selected.
  if (!table || index < 0 || index >= table->Paragraphs()->Count()) return INT32_MAX;
  return table->Paragraphs()->GetItem(index)->EndLogPosition();
}

TdxTableCellViewInfo* TdxSelectionLayoutBuilder::FindCellViewInfo(const TdxDocumentLayoutPosition& APosition,
                                                                  const TdxTableCell& ACell) const {
  // Only this position's column is searched, as the part of a cell in another column is looked up
  // from a position there. A position without a column gives null.
  TdxTableViewInfoCollection* tables = APosition.Column() ? APosition.Column()->InnerTables() : nullptr;
  for (int32_t t = 0; tables && t < tables->Count(); ++t) {
    TdxTableViewInfo* table = (*tables)[t];
    if (!table || table->Table() != ACell.Table()) continue;
    const TdxTableCellViewInfoCollection& cells = table->Cells();
    for (int32_t c = 0; c < cells.Count(); ++c)
      if (cells[c] && cells[c]->Cell() == &ACell) return cells[c];
  }
  return nullptr;
}

// Walks from start up to end, not including it. Each pass finds the row at current, chooses
// between a whole cell and a stretch of text in one row, adds its shape and goes on behind it.
// Every path round the loop moves current forward by at least one position, which is what ends it.
// False leaves the shapes made so far in place; they are cleared when the item is built again.
bool TdxSelectionLayoutBuilder::UpdateRows(TdxItemLayout& AItem) {
  TdxPageCollection& pages = FDocumentLayout->Pages();
  const int32_t start = AItem.Start->LogPosition();
  const int32_t end = AItem.End->LogPosition();
  const int32_t documentEnd = FPieceTable->DocumentEndLogPosition();
  std::unique_ptr<TdxDocumentLayoutPosition> current = CreatePosition(start);
  while (current->LogPosition() < end) {
    if (!current->Update(pages, TdxLayoutDetailsLevel::Row, true) || !current->Row()) {
      current = CreatePosition(current->LogPosition() + 1);
      continue;
    }
    const int32_t rowStart = current->Row()->GetFirstPosition(FPieceTable).LogPosition();
    if (rowStart > current->LogPosition()) {  // before the row's first visible content
      current = CreatePosition(rowStart);
      continue;
    }
    const TdxDocumentModelPosition at =
        TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, current->LogPosition());
    TdxTableCell* cell = CellOf(at.ParagraphIndex());
    // A cell that continues a vertical merge gets no shape of its own, so its positions are
    // stepped over.
    if (cell && cell->VerticalMerging() == TdxMergingState::Continue) {
      current = CreatePosition(current->LogPosition() + 1);
      continue;
    }
    int32_t paragraphIndex = at.ParagraphIndex();
    // The last character of the selection, refined below for hidden text once a segment reaches
    // the end. A segment that ends before it is not the last one.
    int32_t a = end - 1;
    std::unique_ptr<TdxDocumentLayoutPosition> segmentEnd;
    // The mark must lie inside the selection too: a cell over 10 to 14, mark at 14, is whole for a
    // selection from 10 to 15 but only partly selected for 10 to 14, as the end is exclusive. Text
    // outside tables takes this branch as well.
    if (!cell || (CellStart(*cell) >= start && CellEnd(*cell) < end)) {
      // A wholly selected cell stands for its enclosing cells while they are wholly selected too;
      // a cell that only begins or ends with the selection is not, or one selected nested cell
      // would show its whole outer cell selected.
      if (cell) {
        while (TdxTableCell* parent = cell->Table() ? cell->Table()->ParentCell() : nullptr) {
          if (CellStart(*parent) < start || CellEnd(*parent) >= end) break;
          cell = parent;
        }
        paragraphIndex = cell->EndParagraphIndex();
      }
      // The segment runs to the paragraph's end, or to the character before the selection's end.
      const TdxDocumentModelPosition paragraphEnd =
          TdxDocumentModelPosition::FromParagraphEnd(FPieceTable, paragraphIndex);
      if (paragraphEnd.LogPosition() >= end) {
        // The selection's end can lie behind the document's last position, so it is limited before
        // the filter is asked.
        a = PreviousVisible(std::min(end, documentEnd));
        segmentEnd = CreatePosition(a);
      } else {
        segmentEnd = CreatePosition(paragraphEnd.LogPosition());
      }
    } else {
      // A cell selected in part shows its text selected row by row.
      cell = nullptr;
      a = PreviousVisible(std::min(end, documentEnd));
      segmentEnd = CreatePosition(a);
    }
    // Nothing visible is left before the selection's end (hidden text, a field's code): the walk
    // is done, where going on would find the same end again and again.
    if (segmentEnd->LogPosition() < current->LogPosition()) break;
    if (!segmentEnd->Update(pages, TdxLayoutDetailsLevel::Row) || !segmentEnd->Row()) return false;
    // When the column holds no view info for the cell, the segment goes on as text rows.
    if (TdxTableCellViewInfo* cellInfo = cell ? FindCellViewInfo(*current, *cell) : nullptr) {
      // A cell that goes on in the next column or page is shown column by column: this part of it
      // ends with its last row here, and the walk meets the rest there.
      if (current->Column() && current->Column() != segmentEnd->Column()) {
        const int32_t lastRow = cellInfo->GetLastRowIndex(*current->Column());
        const TdxRowCollection& rows = current->Column()->Rows();
        if (lastRow >= 0 && lastRow < rows.Count()) {
          std::unique_ptr<TdxDocumentLayoutPosition> rowEnd =
              CreatePosition(rows[lastRow]->GetLastPosition(FPieceTable).LogPosition());
          // Only a row end before the segment's end shortens it; otherwise the segment keeps the
          // end it has.
          if (rowEnd->Update(pages, TdxLayoutDetailsLevel::Row) && rowEnd->Row() &&
              rowEnd->LogPosition() < segmentEnd->LogPosition())
            segmentEnd = std::move(rowEnd);
        }
      }
      // A nested table whose parent cell is selected whole shows as that cell alone.
      TdxTableCell* parent = cell->Table() ? cell->Table()->ParentCell() : nullptr;
      if (parent && CellStart(*parent) >= start &&
          TdxDocumentModelPosition::FromParagraphStart(FPieceTable, parent->EndParagraphIndex())
                  .LogPosition() < end) {
        current =
            CreatePosition(std::max(current->LogPosition() + 1, TdxDocumentModelPosition::FromParagraphStart(
                                                                    FPieceTable, parent->EndParagraphIndex())
                                                                        .LogPosition() +
                                                                    1));
        continue;
      }
      AItem.Layout->AddToPage(current->Page()->PageIndex(),
                              std::make_shared<TdxTableCellSelectionLayout>(cellInfo, current->Page()));
      // On at the next cell, right after this one's mark: the next visible position after an
      // empty cell's mark can lie past the next empty cell's, which would go unpainted. A cell cut
      // by its column goes on at its rest.
      const int32_t cellEnd = CellEnd(*cell);
      // With the marks of two empty cells at 20 and 21 the walk goes from the first to 21. A cell
      // with its mark at 40 that the column cuts at 30 goes on at the next visible position after
      // 30.
      const int32_t next =
          segmentEnd->LogPosition() >= cellEnd ? cellEnd + 1 : NextVisible(segmentEnd->LogPosition());
      current = CreatePosition(std::max(current->LogPosition() + 1, next));
      continue;
    }
    // Within one row at a time: the row's last position when the segment goes on below it.
    if (current->Row() != segmentEnd->Row() && !current->Row()->Boxes().Empty()) {
      // For a paragraph with rows 0 to 9 and 10 to 19 the first segment is cut to end at 9, and
      // the next pass starts at 10.
      const int32_t rowLast = current->Row()->Boxes().Last()->GetLastPosition(FPieceTable).LogPosition();
      if (rowLast < segmentEnd->LogPosition()) {
        segmentEnd = CreatePosition(rowLast);
        if (!segmentEnd->Update(pages, TdxLayoutDetailsLevel::Row) || !segmentEnd->Row()) return false;
      }
    }
    std::shared_ptr<IdxSelectionLayoutItem> made;
    // A row between the selection's first and last is painted whole; the outer two need character
    // detail for their edges. For 5 to 25 over rows 0 to 9, 10 to 19 and 20 to 29, a is 24: the
    // row from 10 ends at 19, before 24, and is whole, while the pieces 5 to 9 and 20 to 24 are
    // measured.
    if (current->LogPosition() != start && segmentEnd->LogPosition() < a) {
      made = std::make_shared<TdxEntireRowSelectionLayout>(*current, *segmentEnd, current->Page());
    } else {
      if (!current->Update(pages, TdxLayoutDetailsLevel::Character) ||
          !segmentEnd->Update(pages, TdxLayoutDetailsLevel::Character))
        return false;
      made = std::make_shared<TdxRowSelectionLayout>(*current, *segmentEnd, current->Page());
    }
    AItem.Layout->AddToPage(current->Page()->PageIndex(), std::move(made));
    // Always onwards: a segment that ends before it starts (hidden text between) ends the row.
    current = CreatePosition(std::max(current->LogPosition() + 1, NextVisible(segmentEnd->LogPosition())));
  }
  return true;
}

TdxFloatingObjectBox* TdxSelectionLayoutBuilder::FindFloatingObject(TdxPage& APage, int32_t ARunIndex) const {
  for (TdxPageFloatingObjectList* list :
       {&APage.BackgroundFloatingObjects(), &APage.FloatingObjects(), &APage.ForegroundFloatingObjects()}) {
    for (int32_t i = 0; i < list->Count(); ++i) {
      TdxFloatingObjectBox* box = (*list)[i];
      // Run indexes count within one piece table, so equal indexes in the body and in a text box
      // are told apart by the table.
      if (box && box->StartPos().RunIndex == ARunIndex && box->PieceTable() == FPieceTable) return box;
    }
  }
  return nullptr;
}

namespace {

TdxGraphicsMatrix BackwardTransform(const TdxFloatingObjectBox& ABox) {
  // Where the box gives no transform a default matrix stands in, so callers can set the result
  // unchecked.
  return ABox.CreateBackwardTransformUnsafe().value_or(TdxGraphicsMatrix());
}

}  // namespace

std::shared_ptr<TdxResizableRectangularObjectSelectionLayout> TdxSelectionLayoutBuilder::ObjectAt(
    TdxItemLayout& AItem, int32_t P, bool AInlinePicturesOnly) {
  // The end is included here, unlike in the row walk. Null covers every way of finding no object,
  // a position not laid out among them.
  if (P < AItem.Start->LogPosition() || P > AItem.End->LogPosition()) return nullptr;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  std::unique_ptr<TdxDocumentLayoutPosition> at = CreatePosition(P);
  if (!at->Update(pages, TdxLayoutDetailsLevel::Box, true) || !at->Page()) return nullptr;
  const int32_t run = TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, P).RunIndex();
  if (!AInlinePicturesOnly) {
    if (TdxFloatingObjectBox* floating = FindFloatingObject(*at->Page(), run)) {
      auto made =
          std::make_shared<TdxResizableRectangularObjectSelectionLayout>(FView, FPieceTable, P, floating);
      made->SetHitTestTransform(BackwardTransform(*floating));
      return made;
    }
  }
  // The page was enough for a floating object, found by its anchor's run; an inline picture is the
  // box at the position itself, so that level must be valid.
  if (at->IsValid(TdxLayoutDetailsLevel::Box) && dynamic_cast<TdxInlinePictureBox*>(at->Box()))
    return std::make_shared<TdxResizableRectangularObjectSelectionLayout>(FView, FPieceTable, P, at->Box());
  return nullptr;
}

namespace {

// The field the selection [AStart, AEnd) is, from its code's start to its result's end.
const TdxField* FieldSelectedAs(TdxCustomPieceTable& APieceTable, int32_t AStart, int32_t AEnd) {
  auto* table = dynamic_cast<TdxSimplePieceTable*>(&APieceTable);
  if (!table || AEnd <= AStart) return nullptr;
  const TdxFieldCollectionBase& fields = table->Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const TdxField* field = fields[i];
    // The last run counts as one position: a field whose last run starts at 19 matches a selection
    // that ends at 20.
    if (table->GetRunLogPosition(field->FirstRunIndex()) == AStart &&
        table->GetRunLogPosition(field->LastRunIndex()) + 1 == AEnd)
      return field;
  }
  return nullptr;
}

}  // namespace

bool TdxSelectionLayoutBuilder::UpdateSingleObject(TdxItemLayout& AItem) {
  auto* selection = dynamic_cast<TdxSelection*>(FDocumentModel->Selection());
  if (!FView || !selection) return false;
  // The start is the whole selection's, not the item's; ObjectAt turns it down for an item it does
  // not lie in.
  const int32_t start = selection->NormalizedStart();
  std::shared_ptr<TdxResizableRectangularObjectSelectionLayout> made;
  const TdxParagraph* first = nullptr;
  if (auto* table = dynamic_cast<TdxPieceTable*>(FPieceTable)) {
    const int32_t index = table->FindParagraphIndex(std::min(start, table->DocumentEndLogPosition()));
    if (index >= 0 && index < table->Paragraphs()->Count()) first = table->Paragraphs()->GetItem(index);
  }
  // A framed paragraph outside a table is tried as an object whatever the selection's length.
  const bool framed = first && first->FrameProperties() && !first->GetCell();
  if (selection->Length() == 1 || framed) {
    made = ObjectAt(AItem, start, false);
  } else if (const TdxField* field = FieldSelectedAs(*FPieceTable, start, selection->NormalizedEnd())) {
    // A field selected whole that shows one picture (its result is that run) is the picture.
    if (field->Result().End() - field->Result().Start() == 1)
      made = ObjectAt(AItem, FPieceTable->GetRunLogPosition(field->Result().Start()), true);
  }
  // False here means no single object, not a failure: UpdateItem goes on to the rows.
  if (!made) return false;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  if (!AItem.Start->Update(pages, TdxLayoutDetailsLevel::Page) || !AItem.Start->Page()) return false;
  AItem.Layout->AddToPage(AItem.Start->Page()->PageIndex(), std::move(made));
  return true;
}

void TdxSelectionLayoutBuilder::AddTextBoxFrameSelection(TdxItemLayout& AItem) {
  const TdxContentTypeBase* content = FPieceTable ? FPieceTable->ContentType() : nullptr;
  if (!FView || !content || !content->IsTextBox()) return;
  const TdxFloatingObjectAnchorRun* anchor = static_cast<const TdxTextBoxContentType*>(content)->AnchorRun();
  if (!anchor) return;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  std::unique_ptr<TdxDocumentLayoutPosition> from = CreatePosition(AItem.Start->LogPosition());
  std::unique_ptr<TdxDocumentLayoutPosition> to = CreatePosition(AItem.End->LogPosition());
  if (!from->Update(pages, TdxLayoutDetailsLevel::Page, true) || !from->Page()) return;
  const int32_t first = pages.IndexOf(from->Page());
  // If the end's page is not laid out, only the start's page is searched.
  const int32_t last =
      to->Update(pages, TdxLayoutDetailsLevel::Page, true) && to->Page() ? pages.IndexOf(to->Page()) : first;
  if (first < 0 || last < first) return;
  for (int32_t i = first; i <= last; ++i) {
    TdxPage& page = *pages[i];
    for (TdxPageFloatingObjectList* list :
         {&page.BackgroundFloatingObjects(), &page.FloatingObjects(), &page.ForegroundFloatingObjects()}) {
      for (int32_t k = 0; k < list->Count(); ++k) {
        TdxFloatingObjectBox* box = (*list)[k];
        if (!box || box->GetFloatingObjectRun() != anchor) continue;
        // The frame is the anchor's: its position, its run and the handles that resize it lie in
        // the piece table that holds the anchor, not in the box's own text being edited.
        const int32_t anchorPosition = box->GetFirstPosition(box->PieceTable()).LogPosition();
        auto made = std::make_shared<TdxResizableRectangularObjectSelectionLayout>(FView, box->PieceTable(),
                                                                                   anchorPosition, box);
        made->SetHitTestTransform(BackwardTransform(*box));
        AItem.Layout->AddToPage(page.PageIndex(), std::move(made));
        // The first box of the anchor ends the search, so an item gets at most one frame.
        return;
      }
    }
  }
}

void TdxSelectionLayoutBuilder::AddAnchoredObjects(TdxItemLayout& AItem) {
  auto* selection = dynamic_cast<TdxSelection*>(FDocumentModel->Selection());
  if (!FView || !selection) return;
  const int32_t start = AItem.Start->LogPosition();
  const int32_t end = std::min(AItem.End->LogPosition(), FPieceTable->DocumentEndLogPosition() + 1);
  const int32_t selectionStart = selection->NormalizedStart();
  // With several items, the anchored objects are added for an item that holds the selection's
  // start; other items add none.
  if (selectionStart < start || selectionStart > AItem.End->LogPosition() || end <= start) return;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  const TdxDocumentModelPosition from =
      TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, start);
  // The run that holds start can begin before it, and later starts follow by adding lengths: with
  // start 12 in a run of 5 from 10, the next run begins at 15.
  int32_t runStart = from.RunStartLogPosition();
  for (int32_t run = from.RunIndex(); run < FPieceTable->Runs()->Count() && runStart < end; ++run) {
    const TdxRunBase* item = FPieceTable->Runs()->GetItem(run);
    if (dynamic_cast<const TdxFloatingObjectAnchorRun*>(item)) {
      std::unique_ptr<TdxDocumentLayoutPosition> at = CreatePosition(runStart);
      if (at->Update(pages, TdxLayoutDetailsLevel::Box, true) && at->Page()) {
        if (TdxFloatingObjectBox* floating = FindFloatingObject(*at->Page(), run)) {
          auto made = std::make_shared<TdxRectangularObjectSelectionLayout>(FView, FPieceTable,
                                                                            selectionStart, floating);
          made->SetHitTestTransform(BackwardTransform(*floating));
          AItem.Layout->AddToPage(at->Page()->PageIndex(), std::move(made));
        }
      }
    }
    // Done for every run, anchor or not, or the starts of all later runs would be off.
    runStart += item->Length();
  }
}

std::unique_ptr<TdxSelectionLayoutItemList> TdxSelectionLayoutBuilder::GetPageSelection(
    const TdxPage& APage) const {
  // Asking before the first Update, or after Invalidate, is a caller's error and not an empty
  // selection.
  if (!FBuilt) TdxRichEditExceptions::RaiseInternalError();
  return FSelectionLayout.GetPageSelection(APage.PageIndex());
}

bool TdxSelectionLayoutBuilder::HitTest(int32_t ALogPosition) {
  Update();
  // The end is exclusive: an item from 5 to 8 is hit at 5 and 7 but not at 8, and a caret is never
  // hit.
  for (const TdxItemLayout& item : FItems)
    if (item.Start->LogPosition() <= ALogPosition && ALogPosition < item.End->LogPosition()) return true;
  return false;
}
