#pragma once

#include <cstdint>
#include <optional>

#include "spreadsheet/ui/SpreadSheetActions.h"

// The ribbon's font, border and alignment groups. Each formats the selected cells' styles in one
// undo step; the font actions also work on the selected text of an open rich cell editor.

// The ribbon's sixteen size steps: the next larger (AIncrease) or smaller step than ASize; a size
// at or beyond the last step stays.
int32_t dxSpreadSheetNextFontSize(int32_t ASize, bool AIncrease);

class TdxSpreadSheetIncreaseFontSize : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetIncreaseFontSize();

 protected:
  bool WorksWhileEditing() const override { return true; }
  void DoExecute() override;
};

class TdxSpreadSheetDecreaseFontSize : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetDecreaseFontSize();

 protected:
  bool WorksWhileEditing() const override { return true; }
  void DoExecute() override;
};

// Checked while the focused cell's font (or the editor selection's) has FStyle; running it sets
// or clears FStyle on every selected style by the flipped state, keeping the other members.
class TdxSpreadSheetCustomToggleFontStyleAction : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  explicit TdxSpreadSheetCustomToggleFontStyleAction(TFontStyle AStyle);
  TFontStyle Style() const { return FStyle; }

 protected:
  bool WorksWhileEditing() const override { return true; }
  void ResetStateWithoutControl() override;
  void UpdateStateForControl() override;
  void DoExecute() override;

  TFontStyle FStyle;
};

#define DX_SPREADSHEET_TOGGLE_FONT_ACTION(AClass)                   \
  class AClass : public TdxSpreadSheetCustomToggleFontStyleAction { \
   public:                                                          \
    AClass();                                                       \
  };
DX_SPREADSHEET_TOGGLE_FONT_ACTION(TdxSpreadSheetToggleFontBold)
DX_SPREADSHEET_TOGGLE_FONT_ACTION(TdxSpreadSheetToggleFontItalic)
DX_SPREADSHEET_TOGGLE_FONT_ACTION(TdxSpreadSheetToggleFontUnderline)
DX_SPREADSHEET_TOGGLE_FONT_ACTION(TdxSpreadSheetToggleFontStrikeout)
#undef DX_SPREADSHEET_TOGGLE_FONT_ACTION

// The value actions show the focused cell's value at every refresh and write a new value to the
// selection.
#define DX_SPREADSHEET_FONT_VALUE_ACTION(AClass, AWhileEditing)       \
  class AClass : public TdxSpreadSheetValueAction {                   \
   public:                                                            \
    AClass();                                                         \
                                                                      \
   protected:                                                         \
    bool WorksWhileEditing() const override { return AWhileEditing; } \
    void UpdateStateForControl() override;                            \
    void DoExecute() override;                                        \
  };
DX_SPREADSHEET_FONT_VALUE_ACTION(TdxSpreadSheetChangeFontName, true)
DX_SPREADSHEET_FONT_VALUE_ACTION(TdxSpreadSheetChangeFontSize, true)
DX_SPREADSHEET_FONT_VALUE_ACTION(TdxSpreadSheetChangeFontColor, true)
DX_SPREADSHEET_FONT_VALUE_ACTION(TdxSpreadSheetChangeFillColor, false)
#undef DX_SPREADSHEET_FONT_VALUE_ACTION

// Border presets. The edge rules tell whether a style's place lies on the selection's outer edge
// on one side: the neighbour on that side is outside every selected area (or off the sheet).
class TdxSpreadSheetCustomLineStyleBordersAction : public TdxSpreadSheetCustomFormatCellsAction {
 protected:
  bool IsTopEdge(int32_t ARow, int32_t AColumn) const;
  bool IsBottomEdge(int32_t ARow, int32_t AColumn) const;
  bool IsLeftEdge(int32_t ARow, int32_t AColumn) const;
  bool IsRightEdge(int32_t ARow, int32_t AColumn) const;
  // Sets each side to its style where its edge rule holds (AEdgesOnly) or everywhere; a side
  // whose entry is empty keeps its style.
  void SetBorders(const std::optional<TdxSpreadSheetCellBorderStyle> (&ASides)[4], bool AEdgesOnly);
};

#define DX_SPREADSHEET_BORDERS_ACTION(AClass)                        \
  class AClass : public TdxSpreadSheetCustomLineStyleBordersAction { \
   public:                                                           \
    AClass();                                                        \
                                                                     \
   protected:                                                        \
    void DoExecute() override;                                       \
  };
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersBottom)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersTop)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersLeft)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersRight)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersNone)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersAll)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersOutside)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersOutsideThick)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersBottomDouble)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersBottomThick)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersTopAndBottom)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersTopAndBottomThick)
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersTopAndBottomDouble)
// Opens the Format Cells dialog on its border page.
DX_SPREADSHEET_BORDERS_ACTION(TdxSpreadSheetBordersMore)
#undef DX_SPREADSHEET_BORDERS_ACTION

// Horizontal alignment: checked while the focused style has FAlignHorizontal; a click on a
// checked button returns the cells to general alignment.
class TdxSpreadSheetCustomAlignHorizontalAction : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  explicit TdxSpreadSheetCustomAlignHorizontalAction(TdxSpreadSheetDataAlignHorz AAlign);

 protected:
  void ResetStateWithoutControl() override;
  void UpdateStateForControl() override;
  void DoExecute() override;

  TdxSpreadSheetDataAlignHorz FAlignHorizontal;
};

// Vertical alignment: checked likewise, but a click always sets FAlignVertical.
class TdxSpreadSheetCustomAlignVerticalAction : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  explicit TdxSpreadSheetCustomAlignVerticalAction(TdxSpreadSheetDataAlignVert AAlign);

 protected:
  void ResetStateWithoutControl() override;
  void UpdateStateForControl() override;
  void DoExecute() override;

  TdxSpreadSheetDataAlignVert FAlignVertical;
};

#define DX_SPREADSHEET_ALIGN_ACTION(AClass, ABase) \
  class AClass : public ABase {                    \
   public:                                         \
    AClass();                                      \
  };
DX_SPREADSHEET_ALIGN_ACTION(TdxSpreadSheetAlignHorizontalLeft, TdxSpreadSheetCustomAlignHorizontalAction)
DX_SPREADSHEET_ALIGN_ACTION(TdxSpreadSheetAlignHorizontalCenter, TdxSpreadSheetCustomAlignHorizontalAction)
DX_SPREADSHEET_ALIGN_ACTION(TdxSpreadSheetAlignHorizontalRight, TdxSpreadSheetCustomAlignHorizontalAction)
DX_SPREADSHEET_ALIGN_ACTION(TdxSpreadSheetAlignVerticalTop, TdxSpreadSheetCustomAlignVerticalAction)
DX_SPREADSHEET_ALIGN_ACTION(TdxSpreadSheetAlignVerticalCenter, TdxSpreadSheetCustomAlignVerticalAction)
DX_SPREADSHEET_ALIGN_ACTION(TdxSpreadSheetAlignVerticalBottom, TdxSpreadSheetCustomAlignVerticalAction)
#undef DX_SPREADSHEET_ALIGN_ACTION

class TdxSpreadSheetTextIndentDecrease : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetTextIndentDecrease();

 protected:
  void DoExecute() override;
};

class TdxSpreadSheetTextIndentIncrease : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetTextIndentIncrease();

 protected:
  void DoExecute() override;
};

class TdxSpreadSheetTextWrap : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetTextWrap();

 protected:
  void ResetStateWithoutControl() override;
  void UpdateStateForControl() override;
  void DoExecute() override;
};

// Merging: enabled while the sheet may merge (editing allowed, sheet not protected) and the cell
// editor is closed.
class TdxSpreadSheetMergeCells : public TdxSpreadSheetAction {
 public:
  TdxSpreadSheetMergeCells();

 protected:
  bool IsSelectionSuitable() override;
  void DoExecute() override;
};

// Every row of every area becomes one merged area.
class TdxSpreadSheetMergeCellsAcross : public TdxSpreadSheetMergeCells {
 public:
  TdxSpreadSheetMergeCellsAcross();

 protected:
  void DoExecute() override;
};

// Merges, then centres each area's top-left cell (created when missing).
class TdxSpreadSheetMergeCellsAndCenter : public TdxSpreadSheetMergeCells {
 public:
  TdxSpreadSheetMergeCellsAndCenter();

 protected:
  void DoExecute() override;
};

// Removes the merged areas lying wholly inside the selection's bounding area.
class TdxSpreadSheetUnmergeCells : public TdxSpreadSheetAction {
 public:
  TdxSpreadSheetUnmergeCells();

 protected:
  bool IsSelectionSuitable() override;
  void DoExecute() override;
};
