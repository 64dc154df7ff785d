#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Events.h"
#include "spreadsheet/view/SpreadSheetCellHints.h"
#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewDragAndDrop.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetContainer;
class TdxSpreadSheetHyperlink;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableViewCellViewInfo;

// The key codes the sheet's controller takes: the window system's virtual-key numbering, whatever
// the toolkit. Letters and digits are their upper-case character codes.
namespace dxSpreadSheetKey {
inline constexpr uint16_t Back = 8;
inline constexpr uint16_t Tab = 9;
inline constexpr uint16_t Return = 13;
inline constexpr uint16_t Shift = 16;
inline constexpr uint16_t Control = 17;
inline constexpr uint16_t Menu = 18;
inline constexpr uint16_t Escape = 27;
inline constexpr uint16_t Space = 32;
inline constexpr uint16_t Prior = 33;
inline constexpr uint16_t Next = 34;
inline constexpr uint16_t End = 35;
inline constexpr uint16_t Home = 36;
inline constexpr uint16_t Left = 37;
inline constexpr uint16_t Up = 38;
inline constexpr uint16_t Right = 39;
inline constexpr uint16_t Down = 40;
inline constexpr uint16_t Insert = 45;
inline constexpr uint16_t Delete = 46;
inline constexpr uint16_t Add = 107;
inline constexpr uint16_t Subtract = 109;
inline constexpr uint16_t Decimal = 110;
inline constexpr uint16_t F2 = 113;
inline constexpr uint16_t F9 = 120;
inline constexpr uint16_t F11 = 122;
inline constexpr uint16_t Oem1 = 186;  // the semicolon key
inline constexpr uint16_t OemPlus = 187;
inline constexpr uint16_t OemMinus = 189;
inline constexpr uint16_t Oem3 = 192;  // the grave accent key
inline constexpr uint16_t Oem7 = 222;  // the quote key
}  // namespace dxSpreadSheetKey

// The controller of the active worksheet: its hit test works on the sheet's layout at the sheet's
// zoom. A click on a cell focuses it, on a header selects the column or row, on an outline button
// toggles the group or shows a level; a press on the border at a header's end drags the column's
// width or the row's height until the release (or Esc, which cancels).
class TdxSpreadSheetTableViewController : public TdxSpreadSheetCustomController {
 public:
  explicit TdxSpreadSheetTableViewController(TdxSpreadSheetControl* AControl);
  ~TdxSpreadSheetTableViewController() override;

  // The margin inside the scrollable area that starts auto-scrolling, and its step interval.
  static constexpr int32_t AutoScrollMargin = 15;
  static constexpr int32_t ScrollingTimerInterval = 25;

  TdxSpreadSheetTableViewHitTest& HitTest() { return FHitTest; }
  TdxSpreadSheetCustomHitTest* GetHitTest() override { return &FHitTest; }
  int32_t GetZoomFactor() const override;
  // The header border drag under way, none otherwise.
  TdxSpreadSheetResizeTableItemDragAndDropObject* DragAndDropObject() const {
    return dynamic_cast<TdxSpreadSheetResizeTableItemDragAndDropObject*>(FDragAndDropObject.get());
  }
  // Any drag under way: a header border, the selection, its fill handle.
  TdxSpreadSheetCustomTableViewDragAndDropObject* ActiveDragAndDropObject() const {
    return FDragAndDropObject.get();
  }
  void CancelDragAndDrop();
  // Whether a press at APoint (control coordinates) leaves an open edit open: on a frame of the
  // formula's references, or on a cell while a reference may be inserted.
  bool MouseDownKeepsEdit(const TPoint& APoint);
  // Focuses a floating object of the sheet (none: back to the cells) and shows its selection.
  void FocusContainer(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetContainer* AContainer);

  // Keys: navigation, selection and the sheet's commands. A key the controller used is set to 0.
  // Ctrl+arrows stop at the data's edge (the sheet's last row or column past the last value);
  // Tab and Enter move inside the selected range, and on a protected sheet Tab (Enter with
  // eknSkipLockedCells) goes to the next unlocked cell. The keys of dialogs, formats and the
  // clipboard become TdxSpreadSheetViewCommands for the services, the format ones only where the
  // sheet's protection allows formatting. The key table is SpreadSheetTableViewKeyboard.cpp.
  void KeyDown(uint16_t& AKey, const TShiftState& AShift);
  // A typed character; starts editing by key (control characters, a space and anything while a
  // forced selection mode is on are dropped).
  void KeyPress(char16_t AChar);
  // An input method starts composing text over the sheet: the editor opens empty over the
  // focused cell, as for a typed character, and takes the composition. True when it is open.
  bool IMEStartComposition();
  TdxSpreadSheetTableViewEditingController& EditingController() const { return *FEditingController; }

  TdxSpreadSheetTableViewSelectionMode ForcedSelectionMode() const { return FForcedSelectionMode; }
  void SetForcedSelectionMode(TdxSpreadSheetTableViewSelectionMode AValue) { FForcedSelectionMode = AValue; }
  TdxSpreadSheetTableViewSelectionMode SelectionMode() const { return FSelectionMode; }
  // The focused cell grown while a row or column beside it holds a value next to it (Ctrl+A's
  // region, what a sort of one cell sorts).
  TRect CurrentRegion(TdxSpreadSheetTableView& ASheet) const;
  int32_t AnchorColumn() const { return FAnchorColumn; }
  int32_t AnchorRow() const { return FAnchorRow; }

  // A key released; Ctrl let go over a cell brings its hint back.
  void KeyUp(uint16_t AKey, const TShiftState& AShift);
  // A turn of the wheel without Ctrl, ADelta in the system's units (120 a notch, positive away
  // from the user): the first scrollable row moves by max(|ADelta| / 2, 1) pixels of rows, up for
  // a positive delta; an open editor follows its cell.
  void MouseWheel(int32_t ADelta);
  // A double click at a client point: best fit on a header's border, else the editor on the cell.
  void DblClick(int32_t AX, int32_t AY);
  // The context menu at a client point (built in unless a handler of the control's event takes
  // it); false when nothing was shown.
  bool ContextPopup(const TPoint& APoint);

  TdxSpreadSheetTableViewCellHintController& CellHintController() const { return *FCellHintController; }
  TdxSpreadSheetHintHelper& HintHelper() const { return *FHintHelper; }
  // Started at every press; when it runs out before the release, the press was no click.
  TdxSpreadSheetTimer& ClickTimer() const { return *FClickTimer; }
  // Runs while a mouse selection or a drag is held outside the scrollable cells.
  TdxSpreadSheetTimer& ScrollingTimer() const { return *FScrollingTimer; }
  // A press may still follow a hyperlink: set at the press, cleared when the click timer ran out
  // or the selection changed meanwhile; never with Ctrl held or without the focus.
  bool CanClickOnTheCell(const TShiftState& AShift) const;
  // The hyperlink of the focused cell, or none.
  TdxSpreadSheetHyperlink* FocusedHyperlink() const;
  // Starts auto-scrolling when a selection or a drag is held outside the scrollable area less
  // its margin (never for a point over the frozen panes). APoint is unzoomed.
  void CheckScrolling(const TPoint& APoint);
  void ClickTimerHandler();
  // Follows a hyperlink through the window's services (see IdxSpreadSheetHyperlinkHandler).
  void FollowHyperlink(TdxSpreadSheetHyperlink& AHyperlink);
  void ScrollingTimerHandler();

 protected:
  void DoMouseDown(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX,
                   int32_t AY) override;
  void DoMouseMove(const TShiftState& AShift, int32_t AX, int32_t AY) override;
  void DoMouseUp(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX,
                 int32_t AY) override;
  void UpdateStates() override;
  void SelectByMouse(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift);
  // The workbook's listeners hear each change: rows, columns or cells while a press selects them,
  // smNone once it ends.
  void SetSelectionMode(TdxSpreadSheetTableViewSelectionMode AValue);

 private:
  // A press on a floating object or its handles: focuses it and starts its drag.
  bool MouseDownOnContainer(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetMouseButton AButton,
                            const TShiftState& AShift);
  // The keys of a focused object; true when the key was used.
  bool ProcessContainerKey(TdxSpreadSheetTableView& ASheet, uint16_t AKey, const TShiftState& AShift);
  TdxSpreadSheetTableView* Sheet() const;
  bool ProcessCtrlKey(TdxSpreadSheetTableView& ASheet, uint16_t AKey);
  bool ProcessCtrlShiftKey(TdxSpreadSheetTableView& ASheet, uint16_t AKey);
  // One step from AIndex in ADirection (0 up, 1 down, 2 left, 3 right) over hidden items and
  // merged areas; false when there is no item to go to.
  bool NextVisibleIndex(TdxSpreadSheetTableView& ASheet, int32_t AIndex, int32_t ADirection,
                        int32_t& AResult);
  void MoveOrExtend(TdxSpreadSheetTableView& ASheet, int32_t ATarget, bool AVertical, bool AShift);
  void FocusCell(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn, bool AShift);
  void ReplaceLastArea(TdxSpreadSheetTableView& ASheet, const TRect& AArea);
  void ArrowKey(TdxSpreadSheetTableView& ASheet, int32_t ADirection, bool AShift);
  void DataEdgeJump(TdxSpreadSheetTableView& ASheet, int32_t ADirection, bool AShift);
  void MoveInsideSelection(TdxSpreadSheetTableView& ASheet, int32_t ADirection);
  void PageKey(TdxSpreadSheetTableView& ASheet, bool ADown, bool AShift);
  void SelectColumnsOrRows(TdxSpreadSheetTableView& ASheet, bool AColumns);
  void SelectCommentCells(TdxSpreadSheetTableView& ASheet);

  // The cell under a point of the hit test: a header gives its column (row -1) or row (column -1).
  bool HitCell(int32_t& ARow, int32_t& AColumn);
  // The cell under the hit test's point, also where the selection frame lies over it.
  TdxSpreadSheetTableViewCellViewInfo* CellViewInfoAtHitPoint();
  // The hit point lies on a cell of the grid (not a header).
  bool HitAtCell();
  // Tab and Enter on a protected sheet go to the next unlocked cell in scan order.
  bool MoveToUnlockedCell(TdxSpreadSheetTableView& ASheet, int32_t ADirection);

  int32_t FAnchorColumn = -1;
  int32_t FAnchorRow = -1;
  // A run of Tab presses from one cell: the column it started in and the cell it reached. Enter
  // there goes to the next row at the starting column, as when a table is typed in row by row.
  struct TTabRun {
    int32_t StartColumn = -1;
    int32_t Row = -1;
    int32_t Column = -1;
  };
  TTabRun FTabRun;
  bool FCanClickOnTheCell = true;
  // The helper goes after the hint controller, which hides its hint through it.
  std::unique_ptr<TdxSpreadSheetHintHelper> FHintHelper;
  std::unique_ptr<TdxSpreadSheetTableViewCellHintController> FCellHintController;
  std::unique_ptr<TdxSpreadSheetTimer> FClickTimer;
  std::unique_ptr<TdxSpreadSheetTimer> FScrollingTimer;
  std::unique_ptr<TdxSpreadSheetTableViewEditingController> FEditingController;
  TdxSpreadSheetTableViewSelectionMode FForcedSelectionMode = TdxSpreadSheetTableViewSelectionMode::smNone;
  TdxSpreadSheetTableViewSelectionMode FSelectionMode = TdxSpreadSheetTableViewSelectionMode::smNone;
  TdxSpreadSheetTableViewHitTest FHitTest;
  std::unique_ptr<TdxSpreadSheetCustomTableViewDragAndDropObject> FDragAndDropObject;
  platform::MulticastEvent<TdxCustomSpreadSheet&, TdxSpreadSheetTableView&>::Token FSelectionToken = 0;
};
