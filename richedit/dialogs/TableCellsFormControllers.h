#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "richedit/dialogs/FormController.h"
#include "richedit/model/editing/DialogParameters.h"

// The insert-table dialog: columns 1 to 63 and rows 1 to 32767; only valid texts are kept.
class TdxInsertTableFormController : public TdxFormController {
 public:
  static constexpr int32_t MaxColumnCount = 63;
  static constexpr int32_t MaxRowCount = 32767;

  explicit TdxInsertTableFormController(TdxCreateTableParameters& ASourceParameters);
  TdxCreateTableParameters& SourceParameters() const { return FSource; }
  int32_t ColumnCount = 0;
  int32_t RowCount = 0;

  // The check of an edit's text: none when it is a count within the range, else the message; a
  // valid text is stored.
  std::optional<String> SetColumnCountText(const String& AText);
  std::optional<String> SetRowCountText(const String& AText);

  void ApplyChanges() override;
  virtual void InitializeController();

 private:
  TdxCreateTableParameters& FSource;
};

// The split-cells dialog: columns up to 63, rows up to 15 (or the rows a merge leaves, whose
// divisors are then the only row counts allowed).
class TdxSplitTableCellsFormController : public TdxFormController {
 public:
  static constexpr int32_t MaxRowsCount = 15;
  static constexpr int32_t MaxColumnsCount = 63;

  explicit TdxSplitTableCellsFormController(TdxSplitTableCellsParameters& ASourceParameters);
  TdxSplitTableCellsParameters& SourceParameters() const { return FSource; }
  int32_t ColumnsCount = 0;
  int32_t RowsCount = 0;
  bool MergeCellsBeforeSplit = false;
  int32_t RowsCountAfterMerge() const { return FSource.RowCountAfterMerge(); }
  int32_t SourceRowsCount() const { return FSource.RowsCount(); }
  // 1 and the divisors of RowsCountAfterMerge from 2 up; none when the merge leaves one row.
  const std::optional<std::vector<int32_t>>& AllowedRowsCount() const { return FAllowedRowsCount; }
  // The largest row count the rows edit takes.
  int32_t RowsMaximum() const { return RowsCountAfterMerge() >= 2 ? RowsCountAfterMerge() : MaxRowsCount; }
  // Whether ARows may be chosen: a value of 0 or less never is (it reaches no division).
  bool IsRowsCountValid(int32_t ARows) const;
  // "The number must be a divisor of %s." with the merged row count.
  String DivisorMessage() const;

  void ApplyChanges() override;

 private:
  TdxSplitTableCellsParameters& FSource;
  std::optional<std::vector<int32_t>> FAllowedRowsCount;
};

// The insert and delete cells dialogs: how the table makes room or closes the gap.
class TdxInsertDeleteTableCellsFormController : public TdxFormController {
 public:
  explicit TdxInsertDeleteTableCellsFormController(TdxTableCellsParameters& ASourceParameters);
  TdxTableCellsParameters& SourceParameters() const { return FSource; }
  TdxTableCellOperation CellOperation = TdxTableCellOperation::ShiftToTheHorizontally;

  void ApplyChanges() override;
  virtual void InitializeController();

 private:
  TdxTableCellsParameters& FSource;
};

class TdxInsertTableCellsFormController : public TdxInsertDeleteTableCellsFormController {
 public:
  using TdxInsertDeleteTableCellsFormController::TdxInsertDeleteTableCellsFormController;
};

class TdxDeleteTableCellsFormController : public TdxInsertDeleteTableCellsFormController {
 public:
  using TdxInsertDeleteTableCellsFormController::TdxInsertDeleteTableCellsFormController;
};

// Typed characters the count edits refuse: no sign, no exponent.
bool IsRefusedCountCharacter(Char AChar);
