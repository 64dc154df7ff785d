#pragma once

#include <memory>

#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewDragAndDrop.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

// The controller of the active worksheet: its hit test works on the sheet's layout at the sheet's
// zoom. A click on a cell focuses it, on a header selects the column or row, on an outline button
// toggles the group or shows a level; a press on the border at a header's end drags the column's
// width or the row's height until the release (or Esc, which cancels).
class TdxSpreadSheetTableViewController : public TdxSpreadSheetCustomController {
 public:
  explicit TdxSpreadSheetTableViewController(TdxSpreadSheetControl* AControl)
      : TdxSpreadSheetCustomController(AControl), FHitTest(AControl) {}

  TdxSpreadSheetTableViewHitTest& HitTest() { return FHitTest; }
  TdxSpreadSheetCustomHitTest* GetHitTest() override { return &FHitTest; }
  int32_t GetZoomFactor() const override;
  // The drag under way, or none.
  TdxSpreadSheetResizeTableItemDragAndDropObject* DragAndDropObject() const {
    return FDragAndDropObject.get();
  }
  void CancelDragAndDrop();

 protected:
  void DoMouseDown(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX,
                   int32_t AY) override;
  void DoMouseMove(const TShiftState& AShift, int32_t AX, int32_t AY) override;
  void DoMouseUp(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX,
                 int32_t AY) override;
  void UpdateStates() override;

 private:
  TdxSpreadSheetTableViewHitTest FHitTest;
  std::unique_ptr<TdxSpreadSheetResizeTableItemDragAndDropObject> FDragAndDropObject;
};
