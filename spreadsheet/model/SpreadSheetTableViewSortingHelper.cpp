#include "spreadsheet/model/SpreadSheetTableViewSortingHelper.h"

#include <algorithm>
#include <numeric>

#include "platform/text/Collation.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

using platform::Variant;
using platform::VariantType;

namespace {

const platform::text::Collator& TextCollator() {
  static const platform::text::Collator collator(std::string(), true);
  return collator;
}

// Kinds of non-empty values in their order.
int32_t KindRank(const Variant& AValue) {
  switch (AValue.Type()) {
    case VariantType::String:
      return 1;
    case VariantType::Boolean:
      return 2;
    default:
      return 0;  // numbers, dates and error codes
  }
}

// A style made of AParts' fill, font, format, alignment and flags with ABorders' borders.
TdxSpreadSheetCellStyleHandle* CombineStyle(TdxSpreadSheetCellStyles& AStyles,
                                            TdxSpreadSheetCellStyleHandle* AParts,
                                            TdxSpreadSheetCellStyleHandle* ABorders) {
  if (AParts->Borders() == ABorders->Borders()) return AParts;
  TdxSpreadSheetCellStyleHandle* clone = AParts->Clone();
  clone->SetBorders(ABorders->Borders());
  return AStyles.AddStyle(clone);
}

}  // namespace

int32_t TdxSpreadSheetTableViewSortingHelper::CompareValues(const Variant& A, const Variant& B) {
  const bool emptyA = A.IsEmpty() || A.IsNull(), emptyB = B.IsEmpty() || B.IsNull();
  if (emptyA || emptyB) return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
  const int32_t rankA = KindRank(A), rankB = KindRank(B);
  if (rankA != rankB) return rankA < rankB ? -1 : 1;
  switch (rankA) {
    case 1:
      return TextCollator().Compare(A.ToString(), B.ToString());
    case 2:
      return A.ToBoolean() == B.ToBoolean() ? 0 : (A.ToBoolean() ? 1 : -1);
    default: {
      const double x = A.ToDouble(), y = B.ToDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
  }
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetTableViewSortingHelper::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistorySortingAction>;
}

void TdxSpreadSheetTableViewSortingHelper::SortByColumnValues(const TRect& AArea,
                                                              const std::vector<TdxSortOrder>& ASortOrders,
                                                              const std::vector<int32_t>& AColumnIndexes) {
  DefaultSorting = true;
  Sort(AArea, ASortOrders, AColumnIndexes);
}

void TdxSpreadSheetTableViewSortingHelper::SortByRowValues(const TRect& AArea,
                                                           const std::vector<TdxSortOrder>& ASortOrders,
                                                           const std::vector<int32_t>& ARowIndexes) {
  DefaultSorting = false;
  Sort(AArea, ASortOrders, ARowIndexes);
}

TdxSpreadSheetCell* TdxSpreadSheetTableViewSortingHelper::CellAt(int32_t APosition,
                                                                 int32_t ACrossIndex) const {
  return DefaultSorting ? FView->GetCell(APosition, ACrossIndex) : FView->GetCell(ACrossIndex, APosition);
}

Variant TdxSpreadSheetTableViewSortingHelper::KeyValue(int32_t APosition, int32_t AKeyIndex) const {
  TdxSpreadSheetCell* cell = CellAt(APosition, AKeyIndex);
  if (cell == nullptr || cell->IsEmpty()) return Variant(platform::VariantNull{});
  if (TdxSpreadSheetFormula* formula = cell->AsFormula()) {
    const TdxSpreadSheetFormulaErrorCode code = formula->GetActualErrorCode();
    if (code != TdxSpreadSheetFormulaErrorCode::ecNone) return Variant(static_cast<int64_t>(code));
    return formula->Value();
  }
  if (cell->DataType() == TdxSpreadSheetCellDataType::cdtError)
    return Variant(static_cast<int64_t>(cell->AsError()));
  return cell->AsVariant();
}

bool TdxSpreadSheetTableViewSortingHelper::IsEmptyEntry(int32_t APosition) const {
  const int32_t first = DefaultSorting ? Area.Left : Area.Top;
  const int32_t last = DefaultSorting ? Area.Right : Area.Bottom;
  if (DefaultSorting) {
    TdxSpreadSheetTableRow* row = FView->Rows().GetItem(APosition);
    if (row == nullptr) return true;
    for (TdxSpreadSheetCell* cell = row->RowCells().FindNearest(first, true);
         cell != nullptr && cell->ColumnIndex() <= last; cell = row->RowCells().Next(cell))
      if (!cell->IsEmpty()) return false;
    return true;
  }
  for (int32_t i = first; i <= last; ++i) {
    TdxSpreadSheetCell* cell = CellAt(APosition, i);
    if (cell != nullptr && !cell->IsEmpty()) return false;
  }
  return true;
}

void TdxSpreadSheetTableViewSortingHelper::ExchangeCellsAt(int32_t APosition1, int32_t APosition2,
                                                           int32_t ACrossIndex) {
  TdxSpreadSheetCell* a = CellAt(APosition1, ACrossIndex);
  TdxSpreadSheetCell* b = CellAt(APosition2, ACrossIndex);
  if (a == b) return;  // the same cell, or no cell at either place
  auto create = [&](int32_t APosition) {
    return DefaultSorting ? FView->CreateCell(APosition, ACrossIndex)
                          : FView->CreateCell(ACrossIndex, APosition);
  };
  if (b == nullptr) b = create(APosition2);
  if (a == nullptr) a = create(APosition1);
  // A formula moved by the sort keeps its relative offsets, so at its new place a reference may
  // point off the sheet (#REF!). No later record of the cell as text can say such a reference, so
  // undoing the sort gives formulas back the texts they had before it, not only their places.
  if (a->IsFormula() || b->IsFormula()) {
    dxSpreadSheetRecordCellChange(a);
    dxSpreadSheetRecordCellChange(b);
  }
  a->ExchangeValues(*b);
  // Borders stay where they were drawn; everything else of the style moves with the value.
  TdxSpreadSheetCellStyles& styles = FView->GetCellStyles();
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> styleA(a->StyleHandle()), styleB(b->StyleHandle());
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> newA(
      CombineStyle(styles, styleB.Get(), styleA.Get()));
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> newB(
      CombineStyle(styles, styleA.Get(), styleB.Get()));
  a->SetStyleHandle(newA.Get());
  b->SetStyleHandle(newB.Get());
}

void TdxSpreadSheetTableViewSortingHelper::ExchangeEntries(int32_t APosition1, int32_t APosition2) {
  const int32_t first = DefaultSorting ? Area.Left : Area.Top;
  const int32_t last = DefaultSorting ? Area.Right : Area.Bottom;
  for (int32_t i = first; i <= last; ++i) ExchangeCellsAt(APosition1, APosition2, i);
}

void TdxSpreadSheetTableViewSortingHelper::Sort(const TRect& AArea,
                                                const std::vector<TdxSortOrder>& ASortOrders,
                                                const std::vector<int32_t>& AIndexes) {
  Area = TRect{std::min(AArea.Left, AArea.Right), std::min(AArea.Top, AArea.Bottom),
               std::max(AArea.Left, AArea.Right), std::max(AArea.Top, AArea.Bottom)};
  const TRect& dimensions = FView->Dimensions();
  Area.Bottom = std::min(Area.Bottom, dimensions.Bottom);
  Area.Right = std::min(Area.Right, dimensions.Right);
  if (!dxSpreadSheetIsValidArea(Area)) return;
  const int32_t first = DefaultSorting ? Area.Top : Area.Left;
  const int32_t last = DefaultSorting ? Area.Bottom : Area.Right;
  const int32_t keyFirst = DefaultSorting ? Area.Left : Area.Top;
  const int32_t keyLast = DefaultSorting ? Area.Right : Area.Bottom;

  // The keys.
  SortIndexes.clear();
  SortOrders.clear();
  if (ASortOrders.empty()) {
    for (int32_t i = keyFirst; i <= keyLast; ++i) {
      SortIndexes.push_back(i);
      SortOrders.push_back(TdxSortOrder::soAscending);
    }
  } else {
    int32_t taken = keyFirst - 1;
    for (size_t i = 0;
         i < ASortOrders.size() && static_cast<int64_t>(i) <= static_cast<int64_t>(keyLast) - keyFirst; ++i) {
      if (i < AIndexes.size()) {
        if (AIndexes[i] >= keyFirst && AIndexes[i] <= keyLast) {
          SortIndexes.push_back(AIndexes[i]);
          SortOrders.push_back(ASortOrders[i]);
        }
      } else if (AIndexes.empty()) {
        taken = keyFirst + static_cast<int32_t>(i);
        SortIndexes.push_back(taken);
        SortOrders.push_back(ASortOrders[i]);
      } else {
        break;
      }
    }
    if (AIndexes.empty())
      for (int32_t i = taken + 1; i <= keyLast; ++i) {
        SortIndexes.push_back(i);
        SortOrders.push_back(TdxSortOrder::soAscending);
      }
  }

  Run([&] {
    // A sort of many rows takes seconds: it tells how far it has gone, as a reader does, through
    // the workbook's progress event. Each pass over the entries has its share of the percent.
    const TdxSpreadSheetProgressEvent& onProgress = SpreadSheet()->OnProgress;
    int32_t reported = -1;
    const auto progress = [&](int32_t AFrom, int32_t ATo, int64_t ADone, int64_t ATotal) {
      if (!onProgress) return;
      const int32_t percent =
          AFrom + static_cast<int32_t>(ATotal > 0 ? (ATo - AFrom) * std::min(ADone, ATotal) / ATotal : 0);
      if (percent == reported) return;
      reported = percent;
      onProgress(*SpreadSheet(), percent);
    };
    // Every so many entries, so that the event costs nothing beside the work.
    const auto every = [](int64_t AIndex) { return (AIndex & 4095) == 0; };
    progress(0, 0, 0, 0);
    // Non-empty entries in their order, then the empty ones.
    std::vector<int32_t> filled, empty;
    for (int32_t p = first; p <= last; ++p) {
      if (every(p - first)) progress(0, 10, p - first, int64_t{last} - first + 1);
      (IsEmptyEntry(p) ? empty : filled).push_back(p);
    }
    if (filled.empty()) {
      progress(100, 100, 0, 0);
      return;
    }
    struct TEntry {
      int32_t Position;
      std::vector<Variant> Keys;
    };
    std::vector<TEntry> entries;
    entries.reserve(filled.size());
    for (int32_t p : filled) {
      if (every(static_cast<int64_t>(entries.size())))
        progress(10, 30, static_cast<int64_t>(entries.size()), static_cast<int64_t>(filled.size()));
      TEntry entry{p, {}};
      for (int32_t key : SortIndexes) entry.Keys.push_back(KeyValue(p, key));
      entries.push_back(std::move(entry));
    }
    const TdxSpreadSheetViewCompareValuesEvent& onCompare = SpreadSheet()->OnCompare;
    // The workbook's handler has the last word on every value comparison. The sort merges, so a
    // handler whose answers contradict each other still gives some order of the same entries.
    auto compare = [&](const TEntry& A, const TEntry& B, size_t AKey) {
      int32_t result = CompareValues(A.Keys[AKey], B.Keys[AKey]);
      if (onCompare) {
        const int32_t key = SortIndexes[AKey];
        const TdxSpreadSheetViewCompareValuesData a{DefaultSorting ? A.Position : key,
                                                    DefaultSorting ? key : A.Position, A.Keys[AKey]};
        const TdxSpreadSheetViewCompareValuesData b{DefaultSorting ? B.Position : key,
                                                    DefaultSorting ? key : B.Position, B.Keys[AKey]};
        onCompare(*FView, a, b, result);
      }
      return result;
    };
    progress(30, 30, 0, 0);
    std::stable_sort(entries.begin(), entries.end(), [&](const TEntry& A, const TEntry& B) {
      for (size_t k = 0; k < SortIndexes.size(); ++k) {
        int32_t result = compare(A, B, k);
        if (SortOrders[k] == TdxSortOrder::soDescending) result = -result;
        if (result != 0) return result < 0;
      }
      return false;
    });
    progress(50, 50, 0, 0);
    std::vector<int32_t> order;  // the entry each position takes, by its position now
    for (const TEntry& entry : entries) order.push_back(entry.Position);
    order.insert(order.end(), empty.begin(), empty.end());
    // Applied by exchanges: each position takes its entry from wherever that entry stands now.
    const size_t count = order.size();
    std::vector<int32_t> at(count), where(count);
    std::iota(at.begin(), at.end(), 0);
    std::iota(where.begin(), where.end(), 0);
    for (size_t p = 0; p < count; ++p) {
      if (every(static_cast<int64_t>(p)))
        progress(50, 100, static_cast<int64_t>(p), static_cast<int64_t>(count));
      const int32_t wanted = order[p] - first;
      const int32_t q = where[static_cast<size_t>(wanted)];
      if (q == static_cast<int32_t>(p)) continue;
      ExchangeEntries(first + static_cast<int32_t>(p), first + q);
      const int32_t moved = at[p];
      std::swap(at[p], at[static_cast<size_t>(q)]);
      where[static_cast<size_t>(wanted)] = static_cast<int32_t>(p);
      where[static_cast<size_t>(moved)] = q;
    }
    SpreadSheet()->FormulaController().SetFullRecalculationNeeded();
    FView->AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscModified});
    progress(100, 100, 0, 0);
  });
}

void dxSpreadSheetSortByColumnValues(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                     const std::vector<TdxSortOrder>& ASortOrders,
                                     const std::vector<int32_t>& AColumns) {
  if (!AView->CanSort()) return;
  TdxSpreadSheetTableViewSortingHelper(AView).SortByColumnValues(AArea, ASortOrders, AColumns);
}

void dxSpreadSheetSortByRowValues(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                  const std::vector<TdxSortOrder>& ASortOrders,
                                  const std::vector<int32_t>& ARows) {
  if (!AView->CanSort()) return;
  TdxSpreadSheetTableViewSortingHelper(AView).SortByRowValues(AArea, ASortOrders, ARows);
}

TRect dxSpreadSheetCurrentRegion(TdxSpreadSheetTableView& ASheet, const TRect& AStart) {
  TRect region = AStart;
  // A side grows while the row or column beside it holds a value next to the region; the used
  // area bounds the walk, so an empty sheet costs nothing.
  const TRect used = ASheet.Dimensions();
  const auto filled = [&](int32_t ARow, int32_t AColumn) {
    const TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
    return cell != nullptr && !cell->IsEmpty();
  };
  const auto rowHasValue = [&](int32_t ARow, int32_t AFrom, int32_t ATo) {
    if (ARow < 0 || ARow > dxSpreadSheetMaxRowIndex) return false;
    for (int32_t column = std::max(AFrom, used.Left); column <= std::min(ATo, used.Right); ++column)
      if (filled(ARow, column)) return true;
    return false;
  };
  const auto columnHasValue = [&](int32_t AColumn, int32_t AFrom, int32_t ATo) {
    if (AColumn < 0 || AColumn > dxSpreadSheetMaxColumnIndex) return false;
    for (int32_t row = std::max(AFrom, used.Top); row <= std::min(ATo, used.Bottom); ++row)
      if (filled(row, AColumn)) return true;
    return false;
  };
  // Each side grows as far as it goes before the next one is looked at: a column beside a table
  // of many rows is walked once per round, not once per row the table grows by.
  bool grew = true;
  while (grew) {
    grew = false;
    while (rowHasValue(region.Top - 1, region.Left - 1, region.Right + 1)) {
      --region.Top;
      grew = true;
    }
    while (rowHasValue(region.Bottom + 1, region.Left - 1, region.Right + 1)) {
      ++region.Bottom;
      grew = true;
    }
    while (columnHasValue(region.Left - 1, region.Top - 1, region.Bottom + 1)) {
      --region.Left;
      grew = true;
    }
    while (columnHasValue(region.Right + 1, region.Top - 1, region.Bottom + 1)) {
      ++region.Right;
      grew = true;
    }
  }
  return region;
}
