#pragma once

#include <cstdint>
#include <optional>

#include "richedit/dialogs/FormController.h"

class IdxRichEditControl;
class TdxTable;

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
