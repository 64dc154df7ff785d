#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"

class TdxSpreadSheetControl;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableItems;

// A drag that the table view's controller runs from a mouse-down to the release: each move is a
// step that the drag accepts or not, and the release (or Esc, unaccepted) ends it. Points are in
// the control's client coordinates.
class TdxSpreadSheetCustomTableViewDragAndDropObject {
 public:
  virtual ~TdxSpreadSheetCustomTableViewDragAndDropObject() = default;
  virtual void BeginDragAndDrop() = 0;
  virtual void DragAndDrop(const TPoint& APoint, bool& AAccepted) = 0;
  virtual void EndDragAndDrop(bool AAccepted) = 0;
  virtual TdxSpreadSheetCursor GetCursor() const = 0;
};

// The drag of the border at the end of a column or row header: two dotted lines across the client
// area show where the item starts and where its end is dragged to; a drop changes the size by the
// distance dragged, in one undo step, and gives the new size to every entirely selected column or
// row of the selection the item belongs to (with the whole sheet selected, to the default size).
// Points are in the control's client coordinates.
class TdxSpreadSheetResizeTableItemDragAndDropObject : public TdxSpreadSheetCustomTableViewDragAndDropObject {
 public:
  // Made for a mouse-down at APoint; not Active unless the sheet's hit test is at a header's
  // resize area.
  TdxSpreadSheetResizeTableItemDragAndDropObject(TdxSpreadSheetControl* AControl, const TPoint& APoint);

  bool Active() const { return FItems != nullptr; }
  bool IsColumns() const { return FColumns; }
  int32_t ItemIndex() const { return FItemIndex; }
  TdxSpreadSheetCursor GetCursor() const override {
    return FColumns ? TdxSpreadSheetCursor::crColumnResize : TdxSpreadSheetCursor::crRowResize;
  }
  // The feedback lines along the drag axis: the item's start and the dragged end.
  int32_t ItemStartLine() const { return FColumns ? FItemStartPoint.X : FItemStartPoint.Y; }
  int32_t CurrentLine() const { return FColumns ? FCurrentPosition.X : FCurrentPosition.Y; }

  void BeginDragAndDrop() override;
  void DragAndDrop(const TPoint& APoint, bool& AAccepted) override;
  void EndDragAndDrop(bool AAccepted) override;
  // The two lines, one pixel wide and dotted, across the client area.
  void Draw(platform::Canvas& ACanvas) const;

 private:
  TPoint ClampToCells(const TPoint& APoint) const;
  void ApplySize(int32_t ADelta);
  void InvalidateView() const;

  TdxSpreadSheetControl* FControl;             // not owned
  TdxSpreadSheetTableView* FView = nullptr;    // not owned
  TdxSpreadSheetTableItems* FItems = nullptr;  // not owned; none when there is nothing to drag
  bool FColumns = true;
  bool FRightToLeft = false;  // a column of a mirrored sheet
  int32_t FItemIndex = -1;
  int32_t FZoom = 100;
  TPoint FStartPosition{0, 0};
  TPoint FItemStartPoint{0, 0};
  TPoint FPreviousPosition{0, 0};
  TPoint FCurrentPosition{0, 0};
};
