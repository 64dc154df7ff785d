#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Variant.h"
#include "spreadsheet/model/SpreadSheetCustomTableViewHelper.h"

enum class TdxSortOrder : uint8_t { soNone, soAscending, soDescending };

// Sorts the rows of a range by the values of some of its columns, or its columns by some of its
// rows. Rows that hold no value at all go to the end of the range and are not sorted. The sort
// is stable: rows equal in every key keep their order. Cell values and everything but the
// borders of their styles move with the rows; the borders stay where they were drawn. One undo
// step restores the order the range had.
class TdxSpreadSheetTableViewSortingHelper : public TdxSpreadSheetCustomTableViewHelper {
 public:
  explicit TdxSpreadSheetTableViewSortingHelper(TdxSpreadSheetTableView* AView)
      : TdxSpreadSheetCustomTableViewHelper(AView) {}

  void SortByColumnValues(const TRect& AArea, const std::vector<TdxSortOrder>& ASortOrders,
                          const std::vector<int32_t>& AColumnIndexes);
  void SortByRowValues(const TRect& AArea, const std::vector<TdxSortOrder>& ASortOrders,
                       const std::vector<int32_t>& ARowIndexes);

  // The order of two key values: empty before everything, then numbers (errors by their codes),
  // texts in the order of the locale without regard to case, and Booleans.
  static int32_t CompareValues(const platform::Variant& A, const platform::Variant& B);

  TRect Area;
  bool DefaultSorting = true;
  std::vector<TdxSortOrder> SortOrders;
  std::vector<int32_t> SortIndexes;

 protected:
  TdxSpreadSheetHistoryActionClass ActionClass() const override;

 private:
  void Sort(const TRect& AArea, const std::vector<TdxSortOrder>& ASortOrders,
            const std::vector<int32_t>& AIndexes);
  // The cell at a position along the sorted direction and a crossing index.
  TdxSpreadSheetCell* CellAt(int32_t APosition, int32_t ACrossIndex) const;
  platform::Variant KeyValue(int32_t APosition, int32_t AKeyIndex) const;
  bool IsEmptyEntry(int32_t APosition) const;
  void ExchangeEntries(int32_t APosition1, int32_t APosition2);
  void ExchangeCellsAt(int32_t APosition1, int32_t APosition2, int32_t ACrossIndex);
};

// The cells around AStart that a table of data takes: AStart grown while a row or column beside
// it holds a value next to it (Ctrl+A's region, and what a sort of one cell sorts).
TRect dxSpreadSheetCurrentRegion(TdxSpreadSheetTableView& ASheet, const TRect& AStart);

// The worksheet's entry points; nothing happens unless the sheet allows sorting.
void dxSpreadSheetSortByColumnValues(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                     const std::vector<TdxSortOrder>& ASortOrders,
                                     const std::vector<int32_t>& AColumns);
void dxSpreadSheetSortByRowValues(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                  const std::vector<TdxSortOrder>& ASortOrders,
                                  const std::vector<int32_t>& ARows);
