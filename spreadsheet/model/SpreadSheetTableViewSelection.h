#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ShiftState.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetContainer;
class TdxSpreadSheetTableView;

// What the view layer of a worksheet (its layout and controller) answers for the model. The view
// installs it on the sheet (TdxSpreadSheetTableView::SetViewLink) when it is made; until then the
// sheet answers for itself: nothing is scrolled away (rows and columns from 0 to the grid's last
// are visible), every cell may take the focus, scrolling does nothing and the sheet keeps the
// focused floating object.
class IdxSpreadSheetTableViewLink {
 public:
  virtual ~IdxSpreadSheetTableViewLink() = default;
  // The visible range of the sheet's scrollable pane.
  virtual int32_t TopRow() const = 0;
  virtual int32_t BottomRow() const = 0;
  virtual int32_t LeftColumn() const = 0;
  virtual int32_t RightColumn() const = 0;
  // The first row and column of the scrollable pane (right of and below frozen panes), and the
  // scroll that makes an index the first.
  virtual int32_t FirstScrollableRow() const = 0;
  virtual int32_t FirstScrollableColumn() const = 0;
  virtual void SetFirstScrollableRow(int32_t AValue) = 0;
  virtual void SetFirstScrollableColumn(int32_t AValue) = 0;
  // The controller's focus test (the control's active-cell-changing event).
  virtual bool CanFocusCell(int32_t ARow, int32_t AColumn) = 0;
  virtual void MakeVisible(int32_t ARow, int32_t AColumn) = 0;
  virtual TdxSpreadSheetContainer* FocusedContainer() const = 0;
  virtual void SetFocusedContainer(TdxSpreadSheetContainer* AValue) = 0;
  // The selection changed: hide an open in-place editor accepting its value, refresh the view
  // info state and cancel a pending hyperlink click.
  virtual void SelectionChanged() = 0;
};

// The selection of one worksheet: an ordered list of areas (Left..Right columns, Top..Bottom
// rows, both ends included) and one focused cell. Areas are kept normalized and may overlap; an
// area added by Add never cuts a merged range. The last area is the one that keyboard and mouse
// extension resize. A new selection holds A1:A1 with the focus on A1.
class TdxSpreadSheetTableViewSelection {
 public:
  explicit TdxSpreadSheetTableViewSelection(TdxSpreadSheetTableView* AView);
  TdxSpreadSheetTableViewSelection(const TdxSpreadSheetTableViewSelection&) = delete;
  TdxSpreadSheetTableViewSelection& operator=(const TdxSpreadSheetTableViewSelection&) = delete;
  virtual ~TdxSpreadSheetTableViewSelection() = default;

  TdxSpreadSheetTableView* View() const { return FView; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // An index outside 0..Count-1 raises the argument-out-of-range error.
  const TRect& Items(int32_t AIndex) const;
  // The bounding area: the focused cell and every area (just the area when there is one); -1 on
  // all four sides with neither.
  TRect Area() const;

  int32_t FocusedRow() const { return FFocusedRow; }
  int32_t FocusedColumn() const { return FFocusedColumn; }
  // Each moves the focus with the other coordinate unchanged and an empty shift state.
  void SetFocusedRow(int32_t AValue) { SetFocused(AValue, FFocusedColumn, {}); }
  void SetFocusedColumn(int32_t AValue) { SetFocused(FFocusedRow, AValue, {}); }
  // The cell at the focus, none when it does not exist; setting focuses its position (none is
  // ignored).
  TdxSpreadSheetCell* FocusedCell() const;
  void SetFocusedCell(TdxSpreadSheetCell* AValue);
  // The selected floating object, kept by the sheet's controller.
  TdxSpreadSheetContainer* FocusedContainer() const;
  void SetFocusedContainer(TdxSpreadSheetContainer* AValue);

  void BeginUpdate() { ++FLockCount; }
  // The closing of the outermost bracket signals Changed.
  void EndUpdate();
  bool IsUpdateLocked() const { return FLockCount > 0; }

  // Adds an area: merged ranges it touches are taken in (unless it spans whole rows or columns);
  // without Shift or Ctrl in AShift the earlier areas go. The focus goes to (AFocusColumn,
  // AFocusRow) where that lies in the area, else to the area's left column and top row (pass -1
  // to let the area decide). An area that protection does not let the user select changes
  // nothing; a focus that the controller refuses puts the previous selection back.
  void Add(const TRect& AArea, TShiftState AShift = {}, int32_t AFocusColumn = -1, int32_t AFocusRow = -1);
  // The same with AAppend standing for Ctrl (the earlier areas stay).
  void Add(const TRect& AArea, bool AAppend, int32_t AFocusColumn = -1, int32_t AFocusRow = -1);
  // Removes every area and the focus (-1, -1).
  void Clear();
  bool HasArea(const TRect& AArea) const;
  bool IsCellSelected(int32_t ARow, int32_t AColumn) const;
  bool IsColumnSelected(int32_t AColumn) const;
  bool IsRowSelected(int32_t ARow) const;
  bool IsEntireColumnSelected(int32_t AColumn) const;
  bool IsEntireRowSelected(int32_t ARow) const;
  void SelectAll();
  void SelectCell(int32_t ARow, int32_t AColumn, TShiftState AShift = {});
  void SelectColumns(int32_t AStartColumn, int32_t AFinishColumn, TShiftState AShift = {});
  void SelectRows(int32_t AStartRow, int32_t AFinishRow, TShiftState AShift = {});
  // Moves the focus to the cell (clamped to the grid): inside the selection with Shift or Ctrl
  // only the focus moves; otherwise the cell's merged range becomes the selection (added to it
  // with Ctrl).
  void SetFocused(int32_t ARow, int32_t AColumn, TShiftState AShift = {});
  // Drops what protection no longer lets the user select: the focused floating object when
  // objects may not be edited, every area that cannot be selected, and the focused cell.
  void Validate();

  // The bounding area is more than one cell and not exactly one merged range.
  bool HasRange() const;
  // The first area holding the focused cell, else the focused cell alone.
  TRect FocusedArea() const;
  bool IsLastAreaEntireColumn() const;
  bool IsLastAreaEntireRow() const;
  bool CanSelectArea(const TRect& AArea) const;

  // The native record: focused row and column, the focused floating object's index (-1 for
  // none), the area count and the areas. Reading checks every count and index before it changes
  // anything: a record the bytes cannot hold raises "Document is corrupted" and a container
  // index not below the sheet's count the argument-out-of-range error.
  virtual void SaveToStream(TcxWriter& AWriter) const;
  virtual void LoadFromStream(TcxReader& AReader);

 protected:
  virtual void Changed();
  // Normalizes the area inside a bracket.
  virtual void ItemChanged(TRect& AArea);

 private:
  void SetFocusCore(int32_t ARow, int32_t AColumn);
  bool CanFocusCell(int32_t ARow, int32_t AColumn) const;

  int32_t FFocusedColumn = 0;
  int32_t FFocusedRow = 0;
  std::vector<TRect> FItems;
  int32_t FLockCount = 0;
  TdxSpreadSheetTableView* FView;  // not owned: the sheet owns the selection
};

inline bool dxSpreadSheetIsEntireRowArea(const TRect& AArea) {
  return AArea.Left <= 0 && AArea.Right >= dxSpreadSheetMaxColumnIndex;
}
inline bool dxSpreadSheetIsEntireColumnArea(const TRect& AArea) {
  return AArea.Top <= 0 && AArea.Bottom >= dxSpreadSheetMaxRowIndex;
}
