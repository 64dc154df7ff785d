#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "platform/core/Exceptions.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/TestSheet.h"

namespace {

// What the sheet should hold: every row item with its cells and their values, and the column items.
struct TModel {
  std::map<int32_t, std::map<int32_t, double>> Rows;
  std::map<int32_t, int> Columns;
};

// The rows and cells read every way the lists offer (positions, walks both ways, lookups, the
// area walk) all agree with the model.
void ExpectSheetIs(TTestSheet& ASheet, const TModel& AModelSheet, std::mt19937& ARandom) {
  const auto& AModel = AModelSheet.Rows;
  TdxSpreadSheetTableColumns& columns = ASheet.Columns;
  ASSERT_EQ(columns.Count(), static_cast<int32_t>(AModelSheet.Columns.size()));
  int32_t columnPosition = 0;
  for (const auto& entry : AModelSheet.Columns)
    ASSERT_EQ(columns.ItemAt(columnPosition++)->Index(), entry.first);
  TdxSpreadSheetTableRows& rows = ASheet.Rows;
  ASSERT_EQ(rows.Count(), static_cast<int32_t>(AModel.size()));
  int32_t position = 0;
  TdxSpreadSheetTableItem* walked = rows.First();
  for (const auto& [index, cells] : AModel) {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(rows.ItemAt(position++));
    ASSERT_EQ(row->Index(), index);
    ASSERT_EQ(walked, row);
    walked = rows.Next(walked);
    ASSERT_EQ(rows.GetItem(index), row);
    const TdxSpreadSheetTableRowCells& list = row->RowCells();
    ASSERT_EQ(list.Count(), static_cast<int32_t>(cells.size()));
    int32_t cellPosition = 0;
    TdxSpreadSheetCell* cell = list.First();
    for (const auto& [column, value] : cells) {
      ASSERT_NE(cell, nullptr);
      ASSERT_EQ(list.ItemAt(cellPosition++), cell);
      ASSERT_EQ(cell->ColumnIndex(), column);
      ASSERT_EQ(cell->RowIndex(), index);
      ASSERT_EQ(cell->AsFloat(), value);
      ASSERT_EQ(row->GetCell(column), cell);
      cell = list.Next(cell);
    }
    ASSERT_EQ(cell, nullptr);
    if (!cells.empty()) {
      ASSERT_EQ(list.Last()->ColumnIndex(), cells.rbegin()->first);
    }
  }
  ASSERT_EQ(walked, nullptr);
  walked = rows.Last();
  for (auto it = AModel.rbegin(); it != AModel.rend(); ++it, walked = rows.Prev(walked)) {
    ASSERT_NE(walked, nullptr);
    ASSERT_EQ(walked->Index(), it->first);
  }
  ASSERT_EQ(walked, nullptr);

  // An area of the sheet, both directions.
  std::uniform_int_distribution<int32_t> anyRow(0, 3000), anyColumn(0, 1500);
  const int32_t top = anyRow(ARandom), left = anyColumn(ARandom);
  const TRect area{left, top, left + anyColumn(ARandom), top + anyRow(ARandom)};
  std::vector<std::pair<int32_t, int32_t>> expected, forward, backward;
  for (auto it = AModel.lower_bound(area.Top); it != AModel.end() && it->first <= area.Bottom; ++it)
    for (auto c = it->second.lower_bound(area.Left); c != it->second.end() && c->first <= area.Right; ++c)
      expected.emplace_back(it->first, c->first);
  rows.ForEachCell(area, [&](TdxSpreadSheetCell* ACell) {
    forward.emplace_back(ACell->RowIndex(), ACell->ColumnIndex());
  });
  rows.ForEachCell(
      area,
      [&](TdxSpreadSheetCell* ACell) { backward.emplace_back(ACell->RowIndex(), ACell->ColumnIndex()); },
      false);
  ASSERT_EQ(forward, expected);
  // Backwards the rows come last to first, the cells of a row still left to right.
  std::vector<std::pair<int32_t, int32_t>> rowsReversed;
  for (auto it = expected.rbegin(); it != expected.rend();) {
    auto first = it;
    while (it != expected.rend() && it->first == first->first) ++it;
    rowsReversed.insert(rowsReversed.end(), it.base(), first.base());
  }
  ASSERT_EQ(backward, rowsReversed);
}

// The model's part of a shift: keys from AStart on move by ADelta; those pushed past AMax go.
// A negative shift that would land on an existing key is refused (CanShift false).
template <typename TMap>
bool CanShift(const TMap& AMap, int32_t AStart, int32_t ADelta) {
  const auto from = AMap.lower_bound(AStart);
  return ADelta >= 0 || from == AMap.end() ||
         (AStart + ADelta >= 0 && (from == AMap.begin() || std::prev(from)->first < AStart + ADelta));
}

template <typename TMap>
void Shift(TMap& AMap, int32_t AStart, int32_t ADelta, int32_t AMax) {
  TMap tail;
  tail.insert(AMap.lower_bound(AStart), AMap.end());
  AMap.erase(AMap.lower_bound(AStart), AMap.end());
  for (auto& [key, value] : tail)
    if (static_cast<int64_t>(key) + ADelta <= AMax) AMap.emplace(key + ADelta, std::move(value));
}

}  // namespace

// Random edits through the lists' public operations on rows and cells: values, runs filled
// bottom-up and right to left (past the size of one storage block), freed cells and rows, cells
// moved to other rows and columns, and row and column shifts, near the start and near the end of
// the grid; after every few steps everything reads as the model says.
TEST(TdxSpreadSheetTableItems, RandomEditsOnLongListsKeepOrderAndPositions) {
  constexpr int32_t maxRow = dxSpreadSheetMaxRowIndex;
  constexpr int32_t maxColumn = dxSpreadSheetMaxColumnIndex;
  for (uint32_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TTestSheet sheet;
    TModel model;
    // Most edits near the grid's start, some at its far end where shifts push things off.
    auto anyRow = [&] {
      return random() % 8 == 0 ? maxRow - static_cast<int32_t>(random() % 40)
                               : static_cast<int32_t>(random() % 3000);
    };
    auto anyColumn = [&] {
      return random() % 8 == 0 ? maxColumn - static_cast<int32_t>(random() % 40)
                               : static_cast<int32_t>(random() % 1500);
    };
    double next = 1;
    for (int step = 0; step < 800; ++step) {
      const uint32_t operation = random() % 100;
      if (operation < 30) {
        const int32_t r = anyRow(), c = anyColumn();
        sheet.Cell(r, c)->SetAsFloat(next);
        model.Rows[r][c] = next++;
        model.Columns[c];
      } else if (operation < 34) {
        // A column filled from the bottom up.
        const int32_t c = anyColumn(), bottom = static_cast<int32_t>(random() % 3000);
        for (int32_t r = bottom; r > bottom - 200 && r >= 0; --r) {
          sheet.Cell(r, c)->SetAsFloat(next);
          model.Rows[r][c] = next++;
          model.Columns[c];
        }
      } else if (operation < 40) {
        // One of a few rows filled from right to left, so that they grow long.
        const auto r = static_cast<int32_t>(random() % 3), right = static_cast<int32_t>(random() % 1500);
        for (int32_t c = right; c > right - 300 && c >= 0; --c) {
          sheet.Cell(r, c)->SetAsFloat(next);
          model.Rows[r][c] = next++;
          model.Columns[c];
        }
      } else if (operation < 55) {
        const int32_t r = anyRow(), c = anyColumn();
        if (TdxSpreadSheetTableRow* row = sheet.Rows.GetItem(r)) row->RowCells().Delete(c);
        if (model.Rows.count(r) != 0) model.Rows[r].erase(c);
      } else if (operation < 62) {
        const int32_t r = anyRow();
        sheet.Rows.Delete(r);
        model.Rows.erase(r);
      } else if (operation < 80) {
        // A cell moved to another column or row; an occupied target is refused.
        if (model.Rows.empty()) continue;
        auto row = model.Rows.lower_bound(anyRow());
        if (row == model.Rows.end()) row = model.Rows.begin();
        if (row->second.empty()) continue;
        auto cell = row->second.lower_bound(anyColumn());
        if (cell == row->second.end()) cell = row->second.begin();
        const int32_t r = row->first, c = cell->first;
        const bool toColumn = operation % 2 == 0;
        const int32_t target = toColumn ? anyColumn() : anyRow();
        if (toColumn ? target == c : target == r) continue;
        TdxSpreadSheetCell* object = sheet.Rows.GetItem(r)->GetCell(c);
        const bool taken = toColumn ? row->second.count(target) != 0
                                    : model.Rows.count(target) != 0 && model.Rows[target].count(c) != 0;
        // The target's row and column items are made before the move is checked.
        if (toColumn)
          model.Columns[target];
        else
          model.Rows[target];
        if (taken) {
          if (toColumn) {
            ASSERT_THROW(object->SetColumnIndex(target), EdxSpreadSheetError);
          } else {
            ASSERT_THROW(object->SetRowIndex(target), EdxSpreadSheetError);
          }
          continue;
        }
        const double value = cell->second;
        row->second.erase(cell);
        if (toColumn) {
          object->SetColumnIndex(target);
          model.Rows[r][target] = value;
        } else {
          object->SetRowIndex(target);
          model.Rows[target][c] = value;
        }
      } else if (operation < 90) {
        const int32_t start = anyRow();
        const int32_t delta = static_cast<int32_t>(random() % 61) - 30;
        if (delta == 0) continue;
        if (CanShift(model.Rows, start, delta)) {
          sheet.Rows.ShiftIndexes(start, delta);
          Shift(model.Rows, start, delta, maxRow);
        } else {
          ASSERT_THROW(sheet.Rows.ShiftIndexes(start, delta), platform::InvalidOperationException);
        }
      } else {
        const int32_t start = anyColumn();
        const int32_t delta = static_cast<int32_t>(random() % 41) - 20;
        if (delta == 0) continue;
        bool allowed = CanShift(model.Columns, start, delta);
        for (const auto& entry : model.Rows) allowed = allowed && CanShift(entry.second, start, delta);
        if (allowed) {
          sheet.Columns.ShiftIndexes(start, delta);
          Shift(model.Columns, start, delta, maxColumn);
          for (auto& entry : model.Rows) Shift(entry.second, start, delta, maxColumn);
        } else {
          ASSERT_THROW(sheet.Columns.ShiftIndexes(start, delta), platform::InvalidOperationException);
          ASSERT_NO_FATAL_FAILURE(ExpectSheetIs(sheet, model, random)) << "a refused shift changes nothing";
        }
      }
      if (step % 40 == 0 || step == 799) {
        ASSERT_NO_FATAL_FAILURE(ExpectSheetIs(sheet, model, random));
      }
    }
    size_t widest = 0, cells = 0;
    for (const auto& [r, row] : model.Rows) {
      widest = std::max(widest, row.size());
      cells += row.size();
    }
    // The lists went past one storage block both ways.
    EXPECT_GT(model.Rows.size(), static_cast<size_t>(platform::SortedItemList<int, int>::BlockCapacity));
    EXPECT_GT(widest, static_cast<size_t>(platform::SortedItemList<int, int>::BlockCapacity));
    EXPECT_GT(cells, 0u);
  }
}
