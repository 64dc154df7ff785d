#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "richedit/dialogs/FormController.h"

class IdxRichEditControl;
class TdxTable;
class TdxTableCell;

// The table options dialog without a window: the table's default cell margins, the spacing
// between its cells (shown as the full gap, twice what the rows store) and automatic resizing.
struct TdxTableOptionsFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxTable* Table = nullptr;              // not owned
};

class TdxTableOptionsFormController : public TdxFormController {
 public:
  static constexpr int32_t MaxMargin = 31680;
  static constexpr int32_t MaxSpacing = 7920;

  explicit TdxTableOptionsFormController(const TdxTableOptionsFormControllerParameters& AParameters);

  std::optional<int32_t> LeftMargin;
  std::optional<int32_t> RightMargin;
  std::optional<int32_t> TopMargin;
  std::optional<int32_t> BottomMargin;
  std::optional<int32_t> CellSpacing;
  std::optional<bool> AllowCellSpacing;
  std::optional<bool> ResizeToFitContent;

  TdxTable* Table() const { return FParameters.Table; }
  // One model update; margins the rows disagree on are written nowhere.
  void ApplyChanges() override;

 private:
  TdxTableOptionsFormControllerParameters FParameters;
};

// The cell options dialog without a window: the selected cells' margins (or the table's), and
// whether their text wraps and is fitted.
struct TdxTableCellOptionsFormControllerParameters {
  IdxRichEditControl* Control = nullptr;                      // not owned
  const std::vector<TdxTableCell*>* SelectedCells = nullptr;  // not owned
};

class TdxTableCellOptionsFormController : public TdxFormController {
 public:
  explicit TdxTableCellOptionsFormController(const TdxTableCellOptionsFormControllerParameters& AParameters);

  // No cell, and no style of its table, sets a margin of its own.
  bool CellMarginsSameAsTable = true;
  std::optional<int32_t> LeftMargin;
  std::optional<int32_t> RightMargin;
  std::optional<int32_t> TopMargin;
  std::optional<int32_t> BottomMargin;
  std::optional<bool> NoWrap;
  std::optional<bool> FitText;

  // One model update.
  void ApplyChanges() override;

 private:
  TdxTableCellOptionsFormControllerParameters FParameters;
};
