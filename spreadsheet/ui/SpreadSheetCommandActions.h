#pragma once

#include <functional>

#include "spreadsheet/ui/SpreadSheetActions.h"

class TdxSpreadSheetTableItems;

// Each action below sets its texts and glyph on creation; its enabled test adds to its base's
// and its command works on the active worksheet. Declared one per class so that the ribbon and
// the window can name them.
#define DX_SPREADSHEET_ACTION(AClass, ABase) \
  class AClass : public ABase {              \
   public:                                   \
    AClass();                                \
                                             \
   protected:                                \
    bool IsSelectionSuitable() override;     \
    void DoExecute() override;               \
  };

// Clipboard and history. Copy, cut and paste stay available while a floating object is focused
// and while the cell editor is open (they then act on the editor's text).
DX_SPREADSHEET_ACTION(TdxSpreadSheetCopySelection, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetCutSelection, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetPasteSelection, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetUndo, TdxSpreadSheetCustomEditAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetRedo, TdxSpreadSheetCustomEditAction)

// The file commands; the program normally puts its own handlers (OnExecute) in their place.
// Without one, Open and Save As ask the hook for a file name (empty: cancelled).
DX_SPREADSHEET_ACTION(TdxSpreadSheetNewDocument, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetOpenDocument, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetSaveDocumentAs, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetFindAndReplace, TdxSpreadSheetAction)
std::function<String(bool ASave, const String& AFilter)>& dxSpreadSheetActionFileChooser();

// Rows, columns and sheets. Deleting and hiding sheets need more than one visible sheet and a
// workbook whose structure may change.
DX_SPREADSHEET_ACTION(TdxSpreadSheetInsertRows, TdxSpreadSheetCustomEditAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetInsertColumns, TdxSpreadSheetCustomEditAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetInsertSheet, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetDeleteRows, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetDeleteColumns, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetDeleteSheet, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetAutoFitRowHeight, TdxSpreadSheetCustomEditAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetAutoFitColumnWidth, TdxSpreadSheetCustomEditAction)

// Hides (or shows) the rows or columns of the selection's bounding area in one undo step.
class TdxSpreadSheetCustomChangeTableItemsVisibilityAction : public TdxSpreadSheetAction {
 protected:
  void ChangeCellsVisibility(TdxSpreadSheetTableItems& AItems, int32_t AFirstIndex, bool AUnhide,
                             int32_t ALastIndex);
};
DX_SPREADSHEET_ACTION(TdxSpreadSheetHideRows, TdxSpreadSheetCustomChangeTableItemsVisibilityAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetHideColumns, TdxSpreadSheetCustomChangeTableItemsVisibilityAction)
class TdxSpreadSheetUnhideRows : public TdxSpreadSheetHideRows {
 public:
  TdxSpreadSheetUnhideRows();

 protected:
  void DoExecute() override;
};
class TdxSpreadSheetUnhideColumns : public TdxSpreadSheetHideColumns {
 public:
  TdxSpreadSheetUnhideColumns();

 protected:
  void DoExecute() override;
};
DX_SPREADSHEET_ACTION(TdxSpreadSheetHideSheet, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetUnhideSheet, TdxSpreadSheetAction)

// Clearing, sorting and the outline.
DX_SPREADSHEET_ACTION(TdxSpreadSheetClearAll, TdxSpreadSheetCustomEditCellsAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetClearContents, TdxSpreadSheetCustomEditCellsAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetClearFormats, TdxSpreadSheetCustomFormatCellsAction)

class TdxSpreadSheetCustomSortAction : public TdxSpreadSheetCustomEditCellsAction {
 protected:
  bool IsSelectionSuitable() override;
  void Sort(bool AAscending);
};
class TdxSpreadSheetSortAscending : public TdxSpreadSheetCustomSortAction {
 public:
  TdxSpreadSheetSortAscending();

 protected:
  void DoExecute() override { Sort(true); }
};
class TdxSpreadSheetSortDescending : public TdxSpreadSheetCustomSortAction {
 public:
  TdxSpreadSheetSortDescending();

 protected:
  void DoExecute() override { Sort(false); }
};

DX_SPREADSHEET_ACTION(TdxSpreadSheetGroupColumns, TdxSpreadSheetAction)
#define DX_SPREADSHEET_GROUP_ACTION(AClass)          \
  class AClass : public TdxSpreadSheetGroupColumns { \
   public:                                           \
    AClass();                                        \
                                                     \
   protected:                                        \
    void DoExecute() override;                       \
  };
DX_SPREADSHEET_GROUP_ACTION(TdxSpreadSheetGroupRows)
DX_SPREADSHEET_GROUP_ACTION(TdxSpreadSheetUngroupColumns)
DX_SPREADSHEET_GROUP_ACTION(TdxSpreadSheetUngroupRows)
#undef DX_SPREADSHEET_GROUP_ACTION

// Zoom and frozen panes: view commands, available without editing rights. Zoom steps by 10
// within 45 % to 400 %; freezing is one undo step.
DX_SPREADSHEET_ACTION(TdxSpreadSheetZoomOut, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetZoomIn, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetZoomDefault, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetFreezePanes, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetUnfreezePanes, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetFreezeTopRow, TdxSpreadSheetAction)
DX_SPREADSHEET_ACTION(TdxSpreadSheetFreezeFirstColumn, TdxSpreadSheetAction)

#undef DX_SPREADSHEET_ACTION
