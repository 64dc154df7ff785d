#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/view/SpreadSheetAutoFill.h"
#include "spreadsheet/view/SpreadSheetTableViewDragAndDrop.h"

class TdxSpreadSheetControl;
class TdxSpreadSheetTableView;

// A drag of the selected area: started at once from a press on the selection's frame; each step
// selects the target; a release on a target other than the source drops there, anything else
// selects the source again. A failed drop selects the source again and raises its error.
class TdxSpreadSheetTableViewCustomSelectionDragAndDropObject
    : public TdxSpreadSheetCustomTableViewDragAndDropObject {
 public:
  TdxSpreadSheetTableViewCustomSelectionDragAndDropObject(TdxSpreadSheetControl* AControl,
                                                          const TPoint& APoint);

  // False when there is no sheet or no single selected area to drag.
  bool Active() const { return FView != nullptr; }
  const TRect& OriginalArea() const { return FOriginalArea; }
  const TRect& TargetArea() const { return FTargetArea; }
  const TPoint& CapturedCell() const { return FCapturedCell; }  // X column, Y row

  void BeginDragAndDrop() override;
  void DragAndDrop(const TPoint& APoint, bool& AAccepted) override;
  void EndDragAndDrop(bool AAccepted) override;

 protected:
  // The step for the cell under the pointer (clamped to the sheet); false leaves it unaccepted.
  virtual bool DoDragAndDrop(int32_t ARow, int32_t AColumn) = 0;
  virtual void Drop() = 0;
  void SelectArea(const TRect& AArea);

  TdxSpreadSheetControl* FControl;           // not owned
  TdxSpreadSheetTableView* FView = nullptr;  // not owned
  TRect FOriginalArea = cxInvalidRect;
  TRect FTargetArea = cxInvalidRect;
  TPoint FCapturedCell{0, 0};
  TPoint FStartPoint{0, 0};

 private:
  bool CellAtPoint(const TPoint& APoint, int32_t& ARow, int32_t& AColumn) const;
};

// The fill handle's drag: the selection grows toward the pointer in one direction, and the drop
// fills it from the source (a target inside the source clears the rest of it).
class TdxSpreadSheetTableViewAutoFillDragAndDropObject
    : public TdxSpreadSheetTableViewCustomSelectionDragAndDropObject {
 public:
  using TdxSpreadSheetTableViewCustomSelectionDragAndDropObject::
      TdxSpreadSheetTableViewCustomSelectionDragAndDropObject;
  TdxSpreadSheetCursor GetCursor() const override { return TdxSpreadSheetCursor::crCross; }
  TcxDirection Direction() const { return FDirection; }
  // How far (ARow, AColumn) lies outside AArea: dirNone inside; the farther axis decides, rows
  // only when strictly farther.
  static TcxDirection CalculateDirection(const TRect& AArea, int32_t ARow, int32_t AColumn);

 protected:
  bool DoDragAndDrop(int32_t ARow, int32_t AColumn) override;
  void Drop() override;

 private:
  TcxDirection FDirection = TcxDirection::dirNone;
};

// The frame's drag: the selection moves with the pointer (whole rows only up and down, whole
// columns only sideways); the drop moves the cells there, or copies them with Ctrl held, after
// asking before it replaces data.
class TdxSpreadSheetTableViewMoveSelectionDragAndDropObject
    : public TdxSpreadSheetTableViewCustomSelectionDragAndDropObject {
 public:
  using TdxSpreadSheetTableViewCustomSelectionDragAndDropObject::
      TdxSpreadSheetTableViewCustomSelectionDragAndDropObject;
  TdxSpreadSheetCursor GetCursor() const override { return TdxSpreadSheetCursor::crSizeAll; }
  // The drop copies instead of moving; the window sets it from the keyboard at the release.
  void SetCopying(bool AValue) { FCopying = AValue; }

 protected:
  bool DoDragAndDrop(int32_t ARow, int32_t AColumn) override;
  void Drop() override;

 private:
  bool FCopying = false;
};
