/*
 * Carries the values of the insert-table, split-cells and insert/delete-cells dialogs between the
 * parameters and the form. A controller copies its fields from the referenced parameters when it
 * is built and writes them back only in ApplyChanges, so dropping it before that call leaves the
 * parameters unchanged. It keeps a reference, not a copy, so the parameters must outlive it.
 */
#include "richedit/dialogs/TableCellsFormControllers.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Localizer.h"
#include "richedit/model/utils/ResourceStrings.h"

// TdxInsertTableFormController

TdxInsertTableFormController::TdxInsertTableFormController(TdxCreateTableParameters& ASourceParameters)
    : FSource(ASourceParameters) {
  // In a constructor this virtual call runs this class's version; an override in a derived class
  // is not reached from here.
  InitializeController();
}

void TdxInsertTableFormController::InitializeController() {
  ColumnCount = FSource.ColumnCount;
  RowCount = FSource.RowCount;
}

namespace {

// On an error the target keeps its last valid count and the message goes back to the caller. With
// AMax 63, "64" is refused and ColumnCount stays as it was.
std::optional<String> StoreCount(const String& AText, int32_t AMax, int32_t& ATarget) {
  std::optional<String> error = ValidateSpinEditNumber(AText, 1, AMax);
  if (error) return error;
  String text = AText;
  std::erase_if(text, [](Char AChar) { return AChar == u' ' || AChar == u'\t'; });
  int64_t value = 0;
  // The narrowing cast relies on the range check above having bounded the value.
  if (platform::TryStrToInt64(text, value)) ATarget = static_cast<int32_t>(value);
  return std::nullopt;
}

}  // namespace

std::optional<String> TdxInsertTableFormController::SetColumnCountText(const String& AText) {
  return StoreCount(AText, MaxColumnCount, ColumnCount);
}

std::optional<String> TdxInsertTableFormController::SetRowCountText(const String& AText) {
  return StoreCount(AText, MaxRowCount, RowCount);
}

void TdxInsertTableFormController::ApplyChanges() {
  FSource.ColumnCount = ColumnCount;
  FSource.RowCount = RowCount;
}

// TdxSplitTableCellsFormController

TdxSplitTableCellsFormController::TdxSplitTableCellsFormController(
    TdxSplitTableCellsParameters& ASourceParameters)
    : FSource(ASourceParameters) {
  ColumnsCount = FSource.ColumnsCount();
  RowsCount = FSource.RowsCount();
  MergeCellsBeforeSplit = FSource.MergeCellsBeforeSplit();
  // The divisors are worked out once, from the source parameters, and do not follow later edits of
  // the fields. A merge that leaves 6 rows allows 1, 2, 3 and 6; one that leaves a single row sets
  // no list.
  const int32_t merged = RowsCountAfterMerge();
  if (merged > 1) {
    std::vector<int32_t> allowed{1};
    for (int32_t i = 2; i <= merged; ++i)
      if (merged % i == 0) allowed.push_back(i);
    FAllowedRowsCount = std::move(allowed);
  }
}

bool TdxSplitTableCellsFormController::IsRowsCountValid(int32_t ARows) const {
  if (ARows <= 0) return false;
  // Without a divisor list every positive count passes here; the upper limit is RowsMaximum's
  // matter.
  if (!FAllowedRowsCount) return true;
  return std::find(FAllowedRowsCount->begin(), FAllowedRowsCount->end(), ARows) != FAllowedRowsCount->end();
}

String TdxSplitTableCellsFormController::DivisorMessage() const {
  return platform::Format(platform::GetResourceString(sdxRichEditExceptionInvalidDivisor),
                          {platform::IntToStr(RowsCountAfterMerge())});
}

void TdxSplitTableCellsFormController::ApplyChanges() {
  FSource.SetColumnsCount(ColumnsCount);
  FSource.SetRowsCount(RowsCount);
  FSource.SetMergeCellsBeforeSplit(MergeCellsBeforeSplit);
}

// TdxInsertDeleteTableCellsFormController

TdxInsertDeleteTableCellsFormController::TdxInsertDeleteTableCellsFormController(
    TdxTableCellsParameters& ASourceParameters)
    : FSource(ASourceParameters) {
  InitializeController();
}

void TdxInsertDeleteTableCellsFormController::InitializeController() {
  CellOperation = FSource.CellOperation;
}

void TdxInsertDeleteTableCellsFormController::ApplyChanges() { FSource.CellOperation = CellOperation; }

bool IsRefusedCountCharacter(Char AChar) { return AChar == u'-' || AChar == u'e' || AChar == u'E'; }
