/*
 * Presents the selection of the document part being edited as an indexed list of ranges, and
 * refuses sets of ranges that cut badly through tables. The public calls first resolve the
 * document and its model selection through Document and Selection. Add, Delete of one item among
 * several, and Unselect then run Prepare, which only checks and cuts ranges, so a refusal leaves
 * the selection as it was. Add stores the pieces Prepare returns; the other two use it just to
 * test what would remain. Changes run inside a model update and finish with ApplyChanges. Having
 * nothing selected is represented by one zero-length item, the caret.
 */
#include "richedit/api/NativeSelections.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "richedit/api/ApiTexts.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Being noreturn, it lets callers use a pointer or index right after the test that guards it.
[[noreturn]] void Raise(const platform::ResourceString& AText) {
  throw platform::InvalidOperationException(platform::GetResourceString(AText));
}

int32_t ParagraphStart(TdxPieceTable& APieceTable, int32_t AParagraph) {
  return APieceTable.Paragraphs()->GetItem(AParagraph)->LogPosition();
}

// Positions here are log positions, and cell, table and piece ranges are half-open: the start
// belongs to the range, the end does not.
int32_t CellStart(TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  return ParagraphStart(APieceTable, ACell.StartParagraphIndex());
}

// The 1 added to the last paragraph's end makes the result exclusive and takes in that paragraph's
// mark. A cell whose last paragraph ends at 19 has its end at 20, where the following paragraph
// starts.
int32_t CellEnd(TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  return APieceTable.Paragraphs()->GetItem(ACell.EndParagraphIndex())->EndLogPosition() + 1;
}

// Depends on the table having at least one row, and that row at least one cell.
int32_t TableStart(TdxPieceTable& APieceTable, const TdxTable& ATable) {
  return CellStart(APieceTable, *ATable.FirstRow()->FirstCell());
}

int32_t TableEnd(TdxPieceTable& APieceTable, const TdxTable& ATable) {
  return CellEnd(APieceTable, *ATable.LastRow()->LastCell());
}

// The cell itself when its table is at ALevel, else the cell of the table at ALevel it lies in;
// none outside tables and for a cell shallower than ALevel.
TdxTableCell* CellAtLevel(TdxTableCell* ACell, int32_t ALevel) {
  // Level 0 is the outermost table. From a cell at level 2 with ALevel 0 the loop climbs two
  // parents; a cell at level 1 with ALevel 2 does not climb at all and fails the level test below.
  TdxTableCell* cell = ACell;
  while (cell != nullptr && cell->Table()->NestedLevel() > ALevel) cell = cell->Table()->ParentCell();
  return cell != nullptr && cell->Table()->NestedLevel() == ALevel ? cell : nullptr;
}

// The innermost cell of the paragraph, then its cell at ALevel.
TdxTableCell* ParagraphCellAtLevel(TdxPieceTable& APieceTable, int32_t AParagraph, int32_t ALevel) {
  return CellAtLevel(APieceTable.Paragraphs()->GetItem(AParagraph)->GetCell(), ALevel);
}

// Finds the paragraph holding the position first; a position in no paragraph gives none.
TdxTableCell* CellAtLevel(TdxPieceTable& APieceTable, int32_t APosition, int32_t ALevel) {
  const int32_t paragraph = APieceTable.FindParagraphIndex(APosition);
  return paragraph < 0 ? nullptr : ParagraphCellAtLevel(APieceTable, paragraph, ALevel);
}

// Place of a piece in a group of rows selected below each other. A piece on its own is Single and
// counts as both the first and the last row when merged cells are checked.
enum class TRowKind : uint8_t { Single, First, Middle, Last };

// One range of the selection as it will be: text, or whole cells of one table row.
struct TSelectionPiece {
  // Half-open like the cell ranges; equal ends mean a caret.
  int32_t Start;
  int32_t End;
  // The first and last cells it covers, in one row of a table; none for text.
  TdxTableCell* First = nullptr;
  TdxTableCell* Last = nullptr;
  // The range it was cut from leaves that table: the row must be selected whole.
  bool WholeRow = false;
  // Stays Single until Prepare has grouped the rows, so CheckTableRules has to run after the
  // grouping.
  TRowKind Kind = TRowKind::Single;

  // Valid only for a piece with cells: First and Last must be set, lie in one row and be in that
  // order.
  int32_t CellCount() const { return Last->IndexInRow() - First->IndexInRow() + 1; }
  // Width in table columns rather than cells: a cell spanning 1 and one spanning 2 are as wide as
  // a single cell spanning 3.
  int32_t ColumnSpan() const {
    int32_t span = 0;
    for (int32_t i = First->IndexInRow(); i <= Last->IndexInRow(); ++i)
      span += First->Row()->Cells()->Items(i)->ColumnSpan();
    return span;
  }
  // The next row of the group's table, from the same column, as wide.
  bool Continues(const TSelectionPiece& AGroupFirst, const TSelectionPiece& APrevious) const {
    // Text pieces have no cells and so neither join nor extend a group.
    if (First == nullptr || APrevious.First == nullptr || AGroupFirst.First == nullptr) return false;
    const TdxTableRow& row = *First->Row();
    // The row is compared with the piece just before, but the column and width with the group's
    // first piece, so a group cannot drift sideways or change width row by row. Either the same
    // number of cells or the same column span will do, as merged cells can make these differ
    // between rows.
    return row.Table() == APrevious.First->Table() && row.IndexInTable() == APrevious.First->RowIndex() + 1 &&
           First->IndexInRow() == AGroupFirst.First->IndexInRow() &&
           (CellCount() == AGroupFirst.CellCount() || ColumnSpan() == AGroupFirst.ColumnSpan());
  }
};

// Cuts [AStart, AEnd) where it enters or leaves a row of the tables at ALevel. A piece inside one
// cell that it does not cover whole is text of that cell: it is cut again at the level of the
// tables inside the cell.
void SplitAtRows(TdxPieceTable& APieceTable, int32_t AStart, int32_t AEnd, int32_t ALevel,
                 std::vector<TSelectionPiece>& APieces) {
  // The range must not be empty: AEnd - 1 is its last character, and its paragraph is the last one
  // visited.
  const int32_t first = APieceTable.FindParagraphIndex(AStart);
  const int32_t last = APieceTable.FindParagraphIndex(AEnd - 1);
  // A paragraph in no table at ALevel has no row. That includes text lying directly in a cell of a
  // shallower table, which is how the recursion ends in plain text pieces.
  auto rowOf = [&](int32_t AParagraph) -> TdxTableRow* {
    TdxTableCell* cell = ParagraphCellAtLevel(APieceTable, AParagraph, ALevel);
    return cell != nullptr ? cell->Row() : nullptr;
  };
  int32_t pieceStart = AStart;
  TdxTableRow* row = rowOf(first);
  // The extra turn past the last paragraph has no row to look up; it closes the piece still open,
  // at AEnd. Other pieces close at the start of the paragraph where the row changes. With text in
  // [0,10) and rows in [10,20) and [20,30), the range [4,25) gives [4,10), [10,20) and [20,25).
  for (int32_t paragraph = first; paragraph <= last + 1; ++paragraph) {
    TdxTableRow* next = paragraph <= last ? rowOf(paragraph) : nullptr;
    if (paragraph <= last && next == row) continue;
    const int32_t pieceEnd = paragraph <= last ? ParagraphStart(APieceTable, paragraph) : AEnd;
    if (row == nullptr) {
      APieces.push_back(TSelectionPiece{pieceStart, pieceEnd});
    } else {
      const TdxTable& table = *row->Table();
      // Taken at ALevel, so a piece that starts or ends in a nested table still reports the outer
      // cell around it.
      TdxTableCell* from = CellAtLevel(APieceTable, pieceStart, ALevel);
      TdxTableCell* to = CellAtLevel(APieceTable, pieceEnd - 1, ALevel);
      // Compares the whole incoming range, not the piece, with the table. In the [4,25) example
      // the range starts before the table, so both row pieces are marked, though each lies inside
      // it.
      const bool leaves = AStart < TableStart(APieceTable, table) || AEnd > TableEnd(APieceTable, table);
      const bool wholeCell =
          pieceStart == CellStart(APieceTable, *from) && pieceEnd == CellEnd(APieceTable, *to);
      // Only a partial selection within one cell goes down a level. A piece spanning several
      // cells, or belonging to a range that leaves the table, stays a row piece even when it cuts
      // a cell, and CheckTableRules then refuses it.
      if (from == to && !leaves && !wholeCell)
        SplitAtRows(APieceTable, pieceStart, pieceEnd, ALevel + 1, APieces);
      else
        APieces.push_back(TSelectionPiece{pieceStart, pieceEnd, from, to, leaves});
    }
    pieceStart = pieceEnd;
    row = next;
  }
}

// A piece of whole cells within one row: cut cells are refused, and where the range leaves the
// table, so is a row that is not whole; a group of rows neither begins nor ends inside a cell
// merged from above.
void CheckTableRules(TdxPieceTable& APieceTable, const TSelectionPiece& APiece) {
  if (APiece.First == nullptr) return;
  const TdxTableCell& first = *APiece.First;
  const TdxTableCell& last = *APiece.Last;
  if (APiece.WholeRow) {
    // The row counts whole without the cells at its ends that only continue a merge from above.
    const TdxTableCellCollection& cells = *first.Row()->Cells();
    // With four cells of which the first and last continue a merge from above, firstOpen is 1 and
    // lastOpen is 2. A piece may then begin at cell 0 or 1 and end at cell 2 or 3 and still count
    // as the whole row. Both loops stop at the row's far cell, so a row made only of continued
    // cells stays within bounds.
    int32_t firstOpen = 0;
    while (firstOpen < cells.Count() - 1 && cells.Items(firstOpen)->IsContinueVerticalMerging()) ++firstOpen;
    int32_t lastOpen = cells.Count() - 1;
    while (lastOpen > 0 && cells.Items(lastOpen)->IsContinueVerticalMerging()) --lastOpen;
    if (first.IndexInRow() > firstOpen)
      Raise(first.IsContinueVerticalMerging() ? sdxRichEditExceptionFirstCellContinuesVerticalMerge
                                              : sdxRichEditExceptionSelectionExtendsOutsideTable);
    if (last.IndexInRow() < lastOpen)
      Raise(last.IsContinueVerticalMerging() ? sdxRichEditExceptionLastCellContinuesVerticalMerge
                                             : sdxRichEditExceptionSelectionExtendsOutsideTable);
  }
  // Finding the cells is not enough, since a piece can begin or end in the middle of one; its ends
  // must match the cell borders exactly.
  if (APiece.Start != CellStart(APieceTable, first) || APiece.End != CellEnd(APieceTable, last))
    Raise(sdxRichEditExceptionPartiallySelectedCells);
  // Middle rows skip both tests, the first row skips the closing one and the last row the opening
  // one. A merge running through the group is therefore accepted as long as the group holds the
  // cell it starts in.
  const bool opens = APiece.Kind == TRowKind::Single || APiece.Kind == TRowKind::First;
  const bool closes = APiece.Kind == TRowKind::Single || APiece.Kind == TRowKind::Last;
  if (opens && first.IsContinueVerticalMerging()) Raise(sdxRichEditExceptionFirstCellContinuesVerticalMerge);
  if (closes && last.IsContinueVerticalMerging()) Raise(sdxRichEditExceptionLastCellContinuesVerticalMerge);
}

// Two ranges share a character; touching ones do not. An empty A lies at one point.
bool Intersect(int32_t AStart, int32_t AEnd, int32_t BStart, int32_t BEnd) {
  if (AStart == AEnd) return BStart < AStart && AStart < BEnd;
  // True when B starts inside A, B ends inside A, or A lies within B. [2,6) and [6,9) only touch
  // and give false; [2,6) and [5,9) give true.
  return (AStart <= BStart && BStart < AEnd) || (AStart < BEnd && BEnd <= AEnd) ||
         (BStart <= AStart && AEnd <= BEnd);
}

}  // namespace

// Holds the document weakly, so an expired one is reported here instead of being kept alive.
// Callers keep the returned pointer in a local for as long as they work with the selection.
std::shared_ptr<TdxNativeSubDocument> TdxNativeSelectionCollection::Document() const {
  std::shared_ptr<TdxNativeSubDocument> document = FDocumentRef.lock();
  if (!document)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionDocumentIsNotValid));
  document->CheckValid();
  // The selection is in the part being edited: a header's, a text box's when one is.
  if (auto* main = dynamic_cast<TdxNativeDocument*>(document.get())) return main->ActiveSubDocument();
  return document;
}

// Checks validity again because the part returned by Document may be another object than the one
// checked there.
TdxSelection& TdxNativeSelectionCollection::Selection(const TdxNativeSubDocument& ADocument) const {
  ADocument.CheckValid();
  auto* selection = dynamic_cast<TdxSelection*>(ADocument.DocumentModel()->Selection());
  if (selection == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *selection;
}

int32_t TdxNativeSelectionCollection::Count() const {
  const std::shared_ptr<TdxNativeSubDocument> document = Document();
  return Selection(*document).ItemCount();
}

// Ranges are handed out in normalized form: an item selected backwards from 9 to 4 comes back as
// start 4, length 5, and its direction is not visible to the caller.
TdxDocumentRangePtr TdxNativeSelectionCollection::Items(int32_t AIndex) const {
  const std::shared_ptr<TdxNativeSubDocument> document = Document();
  TdxSelection& selection = Selection(*document);
  if (AIndex < 0 || AIndex >= selection.ItemCount()) Raise(sdxRichEditExceptionOutOfRange);
  const TdxSelectionItem& item = *selection.Items(AIndex);
  return document->CreateRange(item.NormalizedStart(), item.NormalizedEnd() - item.NormalizedStart());
}

// Turns the requested ranges into the pieces a selection may hold, in ascending order, or raises.
// The steps depend on each other: sort, clamp and join, cut at table rows, sort again, group rows,
// then check overlaps and table rules. ARanges is taken by value because it is sorted in place.
std::vector<TdxNativeSelectionCollection::TPiece> TdxNativeSelectionCollection::Prepare(
    TdxNativeSubDocument& ADocument, std::vector<TPiece> ARanges) const {
  TdxPieceTable& pieceTable = *ADocument.PieceTable();
  std::stable_sort(ARanges.begin(), ARanges.end(),
                   [](const TPiece& A, const TPiece& B) { return A.Start < B.Start; });
  // The main text may be selected up to its end; other parts up to their final paragraph mark.
  const int32_t limit = pieceTable.DocumentEndLogPosition() + (pieceTable.IsMain() ? 1 : 0);
  std::vector<TPiece> merged;
  for (TPiece range : ARanges) {
    // Positions outside the text are pulled to its limits without an error. Clamping cannot upset
    // the sorted order, so it is fine to do it after the sort.
    range.Start = std::clamp(range.Start, 0, limit);
    range.End = std::clamp(range.End, 0, limit);
    // Joins ranges that meet exactly: [10,15) and [15,20) become [10,20), so two halves of a cell
    // count as the whole cell. Overlapping ranges are left apart here and refused further down.
    if (!merged.empty() && merged.back().End == range.Start)
      merged.back().End = std::max(merged.back().End, range.End);
    else
      merged.push_back(range);
  }
  std::vector<TSelectionPiece> pieces;
  for (const TPiece& range : merged) {
    // An empty range counts only when it is the sole one left after joining; next to others it
    // adds nothing.
    if (range.End == range.Start) {
      if (merged.size() == 1) pieces.push_back(TSelectionPiece{range.Start, range.End});  // a caret
      continue;
    }
    SplitAtRows(pieceTable, range.Start, range.End, 0, pieces);
  }
  // Overlapping ranges can yield pieces out of order, and the grouping below compares only
  // neighbours.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const TSelectionPiece& A, const TSelectionPiece& B) { return A.Start < B.Start; });
  // Rows of one table below each other, from the same column and as wide, form a group: only the
  // group as a whole must not begin or end inside a cell merged from above.
  for (size_t first = 0; first < pieces.size();) {
    // Pieces may come from different ranges, so one cell column passed as a separate range per row
    // still forms a group.
    size_t last = first;
    while (last + 1 < pieces.size() && pieces[last + 1].Continues(pieces[first], pieces[last])) ++last;
    if (last > first) {
      pieces[first].Kind = TRowKind::First;
      for (size_t i = first + 1; i < last; ++i) pieces[i].Kind = TRowKind::Middle;
      pieces[last].Kind = TRowKind::Last;
    }
    first = last + 1;
  }
  // Refuses ranges that share text, repeated ones included: [0,5) with [3,8) raises instead of
  // becoming [0,8).
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t k = i + 1; k < pieces.size(); ++k)
      if (Intersect(pieces[i].Start, pieces[i].End, pieces[k].Start, pieces[k].End))
        Raise(sdxRichEditExceptionSpecifiedSelectionsIntersect);
  // Pieces are not joined again: a range over three whole table rows becomes three selection
  // items.
  std::vector<TPiece> result;
  for (const TSelectionPiece& piece : pieces) {
    CheckTableRules(pieceTable, piece);
    result.push_back(TPiece{piece.Start, piece.End});
  }
  return result;
}

// Positions are normalized and turned into run indexes because the change actions apply to a span
// of runs. AStart must not lie after AEnd, which is why Delete orders the ends of a backward item
// before the call.
void TdxNativeSelectionCollection::ApplyChanges(TdxNativeSubDocument& ADocument, int32_t AStart,
                                                int32_t AEnd) const {
  using A = TdxDocumentModelChangeAction;
  TdxPieceTable& pieceTable = *ADocument.PieceTable();
  const int32_t startRun = TdxDocumentModelPosition::LogPositionToModelPosition(
                               &pieceTable, ADocument.NormalizeLogPosition(AStart))
                               .RunIndex();
  const int32_t endRun =
      TdxDocumentModelPosition::LogPositionToModelPosition(&pieceTable, ADocument.NormalizeLogPosition(AEnd))
          .RunIndex();
  pieceTable.ApplyChangesCore({A::Redraw, A::ResetSelectionLayout, A::RaiseSelectionChanged}, startRun,
                              endRun);
}

int32_t TdxNativeSelectionCollection::Add(const TdxDocumentRangePtr& ARange) {
  Add(std::vector<TdxDocumentRangePtr>{ARange});
  // A range cut at table rows becomes several items, so this is the index of the last item in the
  // collection and not necessarily of the whole range.
  return Count() - 1;
}

void TdxNativeSelectionCollection::Add(const std::vector<TdxDocumentRangePtr>& ARanges) {
  const std::shared_ptr<TdxNativeSubDocument> document = Document();
  TdxSelection& selection = Selection(*document);
  if (ARanges.empty()) Raise(sdxRichEditExceptionEmptyCollection);
  std::vector<TPiece> ranges;
  for (const TdxDocumentRangePtr& range : ARanges) {
    // A missing range is reported with the same text as an empty collection.
    if (!range) Raise(sdxRichEditExceptionEmptyCollection);
    document->CheckDocumentRange(*range);
    ranges.push_back(TPiece{range->NormalizedStart()->ToInt(), range->NormalizedEnd()->ToInt()});
  }
  const std::vector<TPiece> pieces = Prepare(*document, std::move(ranges));
  // A lone caret selects nothing, so new ranges cannot collide with it and the first of them takes
  // its place. It is also the only state in which an empty range is accepted, which then just
  // moves the caret.
  const bool caretOnly = selection.ItemCount() == 1 && selection.Items(0)->Length() == 0;
  // All pieces are tested before the update starts, so one refused piece means none is added.
  for (const TPiece& piece : pieces) {
    if (piece.Start == piece.End && !caretOnly)
      Raise(sdxRichEditExceptionSelectionShouldContainAtLeastOneCharacter);
    if (caretOnly) continue;
    for (int32_t i = 0; i < selection.ItemCount(); ++i) {
      const TdxSelectionItem& item = *selection.Items(i);
      if (item.Length() != 0 &&
          Intersect(item.NormalizedStart(), item.NormalizedEnd(), piece.Start, piece.End))
        Raise(sdxRichEditExceptionCurrentSelectionAndSpecifiedSelectionIntersect);
    }
  }
  document->DocumentModel()->RunInUpdate([&] {
    selection.BeginUpdate();
    // Cleared after the first piece, so only that one reuses item 0 and the rest become items of
    // their own.
    bool replaceCaret = caretOnly;
    for (const TPiece& piece : pieces) {
      if (replaceCaret) {
        // The caret becomes the first range.
        selection.Items(0)->SetStart(piece.Start);
        selection.Items(0)->SetEnd(piece.End);
        replaceCaret = false;
        continue;
      }
      auto item = std::make_unique<TdxSelectionItem>(document->PieceTable());
      item->SetStart(piece.Start);
      item->SetEnd(piece.End);
      selection.AddSelection(std::move(item));
    }
    selection.EndUpdate();
    ApplyChanges(*document, pieces.front().Start, pieces.back().End);
  });
}

// Removing the only item turns it into a caret; the caret itself cannot be removed. With more
// items the chosen one is taken out, provided the others still form a permitted selection without
// it.
void TdxNativeSelectionCollection::Delete(int32_t AIndex) {
  const std::shared_ptr<TdxNativeSubDocument> document = Document();
  TdxSelection& selection = Selection(*document);
  if (AIndex < 0 || AIndex >= selection.ItemCount()) Raise(sdxRichEditExceptionOutOfRange);
  const TdxSelectionItem& target = *selection.Items(AIndex);
  if (selection.ItemCount() == 1) {
    if (target.Length() == 0) Raise(sdxRichEditExceptionCannotRemoveCaret);
    // Copied before the change, because target refers to the very item that SetEnd alters. The
    // caret stays at the item's own start, so a backward item from 9 to 4 leaves it at 9.
    const int32_t start = target.Start();
    const int32_t end = target.End();
    document->DocumentModel()->RunInUpdate([&] {
      selection.Items(0)->SetEnd(start);
      ApplyChanges(*document, std::min(start, end), std::max(start, end));
    });
    return;
  }
  std::vector<TPiece> rest;
  for (int32_t i = 0; i < selection.ItemCount(); ++i)
    if (i != AIndex)
      rest.push_back(TPiece{selection.Items(i)->NormalizedStart(), selection.Items(i)->NormalizedEnd()});
  // Only the check matters, the result is dropped. If a cell column is selected over two rows and
  // the lower cell continues a merge from the upper one, removing the upper row is refused: the
  // lower row would then begin inside the merged cell.
  Prepare(*document, rest);
  // Read before the item is deleted, since target must not be used after that.
  const int32_t start = target.NormalizedStart();
  const int32_t end = target.NormalizedEnd();
  document->DocumentModel()->RunInUpdate([&] {
    selection.Delete(AIndex);
    ApplyChanges(*document, start, end);
  });
}

void TdxNativeSelectionCollection::Unselect(const IdxRichEditDocumentRange& ARange) {
  const std::shared_ptr<TdxNativeSubDocument> document = Document();
  TdxSelection& selection = Selection(*document);
  if (selection.ItemCount() == 0) TdxRichEditExceptions::RaiseInternalError();
  document->CheckDocumentRange(ARange);
  // With only a caret there is nothing to take away. This comes before the test for an empty
  // range, so an empty range raises only when something is selected.
  if (selection.ItemCount() == 1 && selection.Items(0)->Length() == 0) return;
  if (ARange.Length() == 0) Raise(sdxRichEditExceptionRangeCannotBeEmpty);
  const int32_t rs = ARange.NormalizedStart()->ToInt();
  const int32_t re = ARange.NormalizedEnd()->ToInt();
  // What is left of each item, each part keeping the item's direction.
  struct TItem {
    int32_t Start;
    int32_t End;
  };
  std::vector<TItem> left;
  for (int32_t i = 0; i < selection.ItemCount(); ++i) {
    const TdxSelectionItem& item = *selection.Items(i);
    const int32_t s = item.NormalizedStart();
    const int32_t e = item.NormalizedEnd();
    // Remembered because the cuts below work on normalized ends. Taking [4,7) out of an item from
    // 2 to 10 leaves 2 to 4 and 7 to 10; out of one from 10 to 2 it leaves 4 to 2 and 10 to 7.
    const bool forward = item.End() >= item.Start();
    auto keep = [&](int32_t AFrom, int32_t ATo) {
      left.push_back(forward ? TItem{AFrom, ATo} : TItem{ATo, AFrom});
    };
    // Carets among the items are dropped.
    if (s == e) continue;
    // The order of the tests matters: wholly covered items go first, then those split in two, so
    // each later test has just one end of the item to cut. An item that only touches the range
    // reaches the last branch and is kept whole.
    if (s >= rs && e <= re) continue;
    if (s < rs && re < e) {
      keep(s, rs);
      keep(re, e);
    } else if (s >= rs && s < re) {
      keep(re, e);
    } else if (e > rs && e <= re) {
      keep(s, rs);
    } else {
      keep(s, e);
    }
  }
  std::vector<TPiece> check;
  for (const TItem& item : left)
    check.push_back(TPiece{std::min(item.Start, item.End), std::max(item.Start, item.End)});
  // What remains must itself be a valid selection, for instance without partly selected cells in a
  // table row. Only the refusal counts; the items are rebuilt from the uncut remainders, which
  // keep their direction.
  if (!check.empty()) Prepare(*document, check);
  // Read before the items are cleared; it is where the caret goes when nothing remains.
  const int32_t firstStart = selection.Items(0)->Start();
  document->DocumentModel()->RunInUpdate([&] {
    selection.BeginUpdate();
    // The code below relies on item 0 still being there after this call: it is rewritten in place,
    // and only further remainders are added as new items.
    selection.ClearMultiSelection();
    if (left.empty()) {
      selection.Items(0)->SetStart(firstStart);
      selection.Items(0)->SetEnd(firstStart);
    } else {
      selection.Items(0)->SetStart(left.front().Start);
      selection.Items(0)->SetEnd(left.front().End);
      for (size_t i = 1; i < left.size(); ++i) {
        auto item = std::make_unique<TdxSelectionItem>(document->PieceTable());
        item->SetStart(left[i].Start);
        item->SetEnd(left[i].End);
        selection.AddSelection(std::move(item));
      }
    }
    selection.EndUpdate();
    ApplyChanges(*document, rs, re);
  });
}

// Leaves a caret at the first item's own start, which for a backward item is its higher position.
// No Prepare is needed, as a lone caret breaks no table rule.
void TdxNativeSelectionCollection::Clear() {
  const std::shared_ptr<TdxNativeSubDocument> document = Document();
  TdxSelection& selection = Selection(*document);
  if (selection.ItemCount() == 0) TdxRichEditExceptions::RaiseInternalError();
  const int32_t start = selection.Items(0)->Start();
  document->DocumentModel()->RunInUpdate([&] {
    selection.BeginUpdate();
    selection.ClearMultiSelection();
    selection.Items(0)->SetStart(start);
    selection.Items(0)->SetEnd(start);
    selection.EndUpdate();
    ApplyChanges(*document, start, start);
  });
}
