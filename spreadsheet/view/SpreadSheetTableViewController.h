#pragma once

#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

// The controller of the active worksheet: its hit test works on the sheet's layout at the sheet's
// zoom. A click on a cell focuses it, on a header selects the column or row, on an outline button
// toggles the group or shows a level.
class TdxSpreadSheetTableViewController : public TdxSpreadSheetCustomController {
 public:
  explicit TdxSpreadSheetTableViewController(TdxSpreadSheetControl* AControl)
      : TdxSpreadSheetCustomController(AControl), FHitTest(AControl) {}

  TdxSpreadSheetTableViewHitTest& HitTest() { return FHitTest; }
  TdxSpreadSheetCustomHitTest* GetHitTest() override { return &FHitTest; }
  int32_t GetZoomFactor() const override;

 protected:
  void DoMouseDown(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX,
                   int32_t AY) override;
  void DoMouseUp(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX,
                 int32_t AY) override;
  void UpdateStates() override;

 private:
  TdxSpreadSheetTableViewHitTest FHitTest;
};
