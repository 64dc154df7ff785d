#include "richedit/api/NativeSelections.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "richedit/api/ApiTexts.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

[[noreturn]] void Raise(const platform::ResourceString& AText) {
  throw platform::InvalidOperationException(platform::GetResourceString(AText));
}

// The top-level cell of the paragraph holding APosition; none outside tables.
TdxTableCell* OuterCellAt(TdxPieceTable& APieceTable, int32_t APosition) {
  const int32_t paragraph = APieceTable.FindParagraphIndex(APosition);
  if (paragraph < 0) return nullptr;
  TdxTableCell* cell = APieceTable.Paragraphs()->GetItem(paragraph)->GetCell();
  while (cell != nullptr && cell->Table()->ParentCell() != nullptr) cell = cell->Table()->ParentCell();
  return cell;
}

int32_t CellStart(TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  return APieceTable.Paragraphs()->GetItem(ACell.StartParagraphIndex())->LogPosition();
}

int32_t CellEnd(TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  return APieceTable.Paragraphs()->GetItem(ACell.EndParagraphIndex())->EndLogPosition() + 1;
}

int32_t TableStart(TdxPieceTable& APieceTable, const TdxTable& ATable) {
  return CellStart(APieceTable, *ATable.FirstRow()->FirstCell());
}

int32_t TableEnd(TdxPieceTable& APieceTable, const TdxTable& ATable) {
  return CellEnd(APieceTable, *ATable.LastRow()->LastCell());
}

// Two ranges share a character; touching ones do not. An empty A lies at one point.
bool Intersect(int32_t AStart, int32_t AEnd, int32_t BStart, int32_t BEnd) {
  if (AStart == AEnd) return BStart < AStart && AStart < BEnd;
  return (AStart <= BStart && BStart < AEnd) || (AStart < BEnd && BEnd <= AEnd) ||
         (BStart <= AStart && AEnd <= BEnd);
}

}  // namespace

std::shared_ptr<TdxNativeSubDocument> TdxNativeSelectionCollection::Document() const {
  std::shared_ptr<TdxNativeSubDocument> document = FDocumentRef.lock();
  if (!document)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionDocumentIsNotValid));
  return document;
}

TdxSelection& TdxNativeSelectionCollection::Selection() const {
  Document()->CheckValid();
  auto* selection = dynamic_cast<TdxSelection*>(Document()->DocumentModel()->Selection());
  if (selection == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *selection;
}

int32_t TdxNativeSelectionCollection::Count() const { return Selection().ItemCount(); }

TdxDocumentRangePtr TdxNativeSelectionCollection::Items(int32_t AIndex) const {
  TdxSelection& selection = Selection();
  if (AIndex < 0 || AIndex >= selection.ItemCount()) Raise(sdxRichEditExceptionOutOfRange);
  const TdxSelectionItem& item = *selection.Items(AIndex);
  return Document()->CreateRange(item.NormalizedStart(), item.NormalizedEnd() - item.NormalizedStart());
}

void TdxNativeSelectionCollection::CheckTableRules(const TPiece& AOriginal, const TPiece& APiece) const {
  TdxPieceTable& pieceTable = *Document()->PieceTable();
  TdxTableCell* first = OuterCellAt(pieceTable, APiece.Start);
  TdxTableCell* last = OuterCellAt(pieceTable, APiece.End - 1);
  if (first == nullptr && last == nullptr) return;  // text outside tables
  TdxTableCell* cell = first != nullptr ? first : last;
  const TdxTable& table = *cell->Table();
  // A range that reaches outside the table takes whole rows of it.
  if (AOriginal.Start < TableStart(pieceTable, table) || AOriginal.End > TableEnd(pieceTable, table)) {
    const TdxTableRow& row = *cell->Row();
    if (APiece.Start > CellStart(pieceTable, *row.FirstCell()) ||
        APiece.End < CellEnd(pieceTable, *row.LastCell()))
      Raise(sdxRichEditExceptionSelectionExtendsOutsideTable);
  }
  if (first == last) return;  // text inside one cell
  if (first == nullptr || last == nullptr) Raise(sdxRichEditExceptionSelectionExtendsOutsideTable);
  if (APiece.Start != CellStart(pieceTable, *first) || APiece.End != CellEnd(pieceTable, *last))
    Raise(sdxRichEditExceptionPartiallySelectedCells);
  if (first->IsContinueVerticalMerging()) Raise(sdxRichEditExceptionFirstCellContinuesVerticalMerge);
  if (last->IsContinueVerticalMerging()) Raise(sdxRichEditExceptionLastCellContinuesVerticalMerge);
}

std::vector<TdxNativeSelectionCollection::TPiece> TdxNativeSelectionCollection::Prepare(
    std::vector<TPiece> ARanges) const {
  TdxPieceTable& pieceTable = *Document()->PieceTable();
  std::stable_sort(ARanges.begin(), ARanges.end(),
                   [](const TPiece& A, const TPiece& B) { return A.Start < B.Start; });
  // The main text may be selected up to its end; other parts up to their final paragraph mark.
  const int32_t limit = pieceTable.DocumentEndLogPosition() + (pieceTable.IsMain() ? 1 : 0);
  std::vector<TPiece> merged;
  for (TPiece range : ARanges) {
    range.Start = std::clamp(range.Start, 0, limit);
    range.End = std::clamp(range.End, 0, limit);
    if (!merged.empty() && merged.back().End == range.Start)
      merged.back().End = std::max(merged.back().End, range.End);
    else
      merged.push_back(range);
  }
  std::vector<TPiece> result;
  for (const TPiece& range : merged) {
    if (range.End == range.Start) {
      if (merged.size() == 1) result.push_back(range);  // a caret
      continue;
    }
    // Cut where the range leaves a row of a table, and where it enters one.
    int32_t start = range.Start;
    while (start < range.End) {
      int32_t end = range.End;
      if (TdxTableCell* cell = OuterCellAt(pieceTable, start)) {
        end = std::min(end, CellEnd(pieceTable, *cell->Row()->LastCell()));
      } else if (TdxTableCell* inside = OuterCellAt(pieceTable, range.End - 1)) {
        // From outside into a table: the part before it first.
        const int32_t tableStart = TableStart(pieceTable, *inside->Table());
        if (tableStart > start) end = std::min(end, tableStart);
      }
      const TPiece piece{start, end};
      CheckTableRules(range, piece);
      result.push_back(piece);
      start = end;
    }
  }
  for (size_t i = 0; i < result.size(); ++i)
    for (size_t k = i + 1; k < result.size(); ++k)
      if (Intersect(result[i].Start, result[i].End, result[k].Start, result[k].End))
        Raise(sdxRichEditExceptionSpecifiedSelectionsIntersect);
  return result;
}

void TdxNativeSelectionCollection::ApplyChanges(int32_t AStart, int32_t AEnd) const {
  using A = TdxDocumentModelChangeAction;
  TdxPieceTable& pieceTable = *Document()->PieceTable();
  const int32_t startRun = TdxDocumentModelPosition::LogPositionToModelPosition(
                               &pieceTable, Document()->NormalizeLogPosition(AStart))
                               .RunIndex();
  const int32_t endRun = TdxDocumentModelPosition::LogPositionToModelPosition(
                             &pieceTable, Document()->NormalizeLogPosition(AEnd))
                             .RunIndex();
  pieceTable.ApplyChangesCore({A::Redraw, A::ResetSelectionLayout, A::RaiseSelectionChanged}, startRun,
                              endRun);
}

int32_t TdxNativeSelectionCollection::Add(const TdxDocumentRangePtr& ARange) {
  Add(std::vector<TdxDocumentRangePtr>{ARange});
  return Count() - 1;
}

void TdxNativeSelectionCollection::Add(const std::vector<TdxDocumentRangePtr>& ARanges) {
  TdxSelection& selection = Selection();
  if (ARanges.empty()) Raise(sdxRichEditExceptionEmptyCollection);
  std::vector<TPiece> ranges;
  for (const TdxDocumentRangePtr& range : ARanges) {
    if (!range) Raise(sdxRichEditExceptionEmptyCollection);
    Document()->CheckDocumentRange(*range);
    ranges.push_back(TPiece{range->NormalizedStart()->ToInt(), range->NormalizedEnd()->ToInt()});
  }
  const std::vector<TPiece> pieces = Prepare(std::move(ranges));
  const bool caretOnly = selection.ItemCount() == 1 && selection.Items(0)->Length() == 0;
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
  Document()->DocumentModel()->RunInUpdate([&] {
    selection.BeginUpdate();
    bool replaceCaret = caretOnly;
    for (const TPiece& piece : pieces) {
      if (replaceCaret) {
        // The caret becomes the first range.
        selection.Items(0)->SetStart(piece.Start);
        selection.Items(0)->SetEnd(piece.End);
        replaceCaret = false;
        continue;
      }
      auto item = std::make_unique<TdxSelectionItem>(Document()->PieceTable());
      item->SetStart(piece.Start);
      item->SetEnd(piece.End);
      selection.AddSelection(std::move(item));
    }
    selection.EndUpdate();
    ApplyChanges(pieces.front().Start, pieces.back().End);
  });
}

void TdxNativeSelectionCollection::Delete(int32_t AIndex) {
  TdxSelection& selection = Selection();
  if (AIndex < 0 || AIndex >= selection.ItemCount()) Raise(sdxRichEditExceptionOutOfRange);
  const TdxSelectionItem& target = *selection.Items(AIndex);
  if (selection.ItemCount() == 1) {
    if (target.Length() == 0) Raise(sdxRichEditExceptionCannotRemoveCaret);
    const int32_t start = target.Start();
    const int32_t end = target.End();
    Document()->DocumentModel()->RunInUpdate([&] {
      selection.Items(0)->SetEnd(start);
      ApplyChanges(std::min(start, end), std::max(start, end));
    });
    return;
  }
  std::vector<TPiece> rest;
  for (int32_t i = 0; i < selection.ItemCount(); ++i)
    if (i != AIndex)
      rest.push_back(TPiece{selection.Items(i)->NormalizedStart(), selection.Items(i)->NormalizedEnd()});
  Prepare(rest);
  const int32_t start = target.NormalizedStart();
  const int32_t end = target.NormalizedEnd();
  Document()->DocumentModel()->RunInUpdate([&] {
    selection.Delete(AIndex);
    ApplyChanges(start, end);
  });
}

void TdxNativeSelectionCollection::Unselect(const IdxRichEditDocumentRange& ARange) {
  TdxSelection& selection = Selection();
  if (selection.ItemCount() == 0) TdxRichEditExceptions::RaiseInternalError();
  Document()->CheckDocumentRange(ARange);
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
    const bool forward = item.End() >= item.Start();
    auto keep = [&](int32_t AFrom, int32_t ATo) {
      left.push_back(forward ? TItem{AFrom, ATo} : TItem{ATo, AFrom});
    };
    if (s == e) continue;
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
  if (!check.empty()) Prepare(check);
  const int32_t firstStart = selection.Items(0)->Start();
  Document()->DocumentModel()->RunInUpdate([&] {
    selection.BeginUpdate();
    selection.ClearMultiSelection();
    if (left.empty()) {
      selection.Items(0)->SetStart(firstStart);
      selection.Items(0)->SetEnd(firstStart);
    } else {
      selection.Items(0)->SetStart(left.front().Start);
      selection.Items(0)->SetEnd(left.front().End);
      for (size_t i = 1; i < left.size(); ++i) {
        auto item = std::make_unique<TdxSelectionItem>(Document()->PieceTable());
        item->SetStart(left[i].Start);
        item->SetEnd(left[i].End);
        selection.AddSelection(std::move(item));
      }
    }
    selection.EndUpdate();
    ApplyChanges(rs, re);
  });
}

void TdxNativeSelectionCollection::Clear() {
  TdxSelection& selection = Selection();
  if (selection.ItemCount() == 0) TdxRichEditExceptions::RaiseInternalError();
  const int32_t start = selection.Items(0)->Start();
  Document()->DocumentModel()->RunInUpdate([&] {
    selection.BeginUpdate();
    selection.ClearMultiSelection();
    selection.Items(0)->SetStart(start);
    selection.Items(0)->SetEnd(start);
    selection.EndUpdate();
    ApplyChanges(start, start);
  });
}
