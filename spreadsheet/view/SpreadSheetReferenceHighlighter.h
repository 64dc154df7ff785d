#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"
#include "spreadsheet/view/SpreadSheetTableViewDragAndDrop.h"

class TdxSpreadSheetControl;
class TdxSpreadSheetCustomHitTest;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableViewEditingController;

// One reference of the formula being typed: its cells, its place in the text (1-based, the "="
// counted) and its rectangle on the sheet's content.
struct TdxSpreadSheetHighlightedReference {
  TRect Area;
  int32_t PositionInText = 0;
  int32_t Length = 0;
  TRect DisplayBounds{0, 0, 0, 0};
};

// The frames in colour around the cells a typed formula refers to, one colour per distinct area
// in order of first appearance (seven, then again from the first). Its frames and corners take
// the mouse: the frame moves a reference, a corner resizes it.
class TdxSpreadSheetTableViewReferenceHighlighter : public TdxSpreadSheetCustomCellViewInfo {
 public:
  static constexpr int32_t PaletteSize = 7;
  // The hit data of a frame band: the corner half is this instead of 0..3.
  static constexpr int32_t FrameHit = 0xFFFF;

  explicit TdxSpreadSheetTableViewReferenceHighlighter(TdxSpreadSheetControl* AControl);

  TdxSpreadSheetControl* Control() const { return FControl; }
  // The sheet on the screen, whose cells the frames stand on.
  TdxSpreadSheetTableView* View() const;
  // The sheet the formula is written on: the one on the screen, unless the formula points at
  // another sheet while it is typed. A reference written while another sheet is shown names it.
  virtual TdxSpreadSheetTableView* AnchorView() const { return View(); }
  // Where the formula shown is written, as (column, row); false outside editing. The cell itself
  // need not exist: a formula typed into an empty cell is read for its position.
  virtual bool GetAnchor(TPoint& AAnchor) const = 0;

  // The references of AFormulaText as written at the anchor; nothing without one.
  void Calculate(const String& AFormulaText);
  void Clear();
  // The rectangles on the screen again, after a scroll or a zoom.
  void UpdateDisplayBounds();

  const std::vector<TdxSpreadSheetHighlightedReference>& References() const { return FReferences; }
  std::vector<TdxSpreadSheetHighlightedReference>& References() { return FReferences; }
  TColor GetColor(int32_t AIndex) const;
  // The colour of an area that a reference shows, clNone for any other.
  TColor ReferenceColor(const TRect& AArea) const;
  void CalculateColors();

  // Rewrites reference AIndex of AText as ANewArea (normalised), relative to the cell, in R1C1
  // style when the workbook shows R1C1 references; the later references move with the length.
  // Unless AForce, an unchanged area changes nothing. Returns the new text.
  String ChangeReference(const String& AText, int32_t AIndex, const TRect& ANewArea, bool AForce = false);

  bool CanDraw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) override;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  TdxSpreadSheetCursor GetCursor(TdxSpreadSheetCustomHitTest& AHitTest) override;

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;
  void PrepareColorPalette();
  TRect AreaDisplayBounds(const TRect& AArea) const;

  TdxSpreadSheetControl* FControl;  // not owned
  std::vector<TColor> FColorPalette;
  std::vector<TdxSpreadSheetHighlightedReference> FReferences;
  std::vector<std::pair<TRect, TColor>> FReferenceColors;
};

// The highlighter of the in-place editor: its cell is the one being edited.
class TdxSpreadSheetTableViewEditingCellReferenceHighlighter
    : public TdxSpreadSheetTableViewReferenceHighlighter {
 public:
  TdxSpreadSheetTableViewEditingCellReferenceHighlighter(
      TdxSpreadSheetControl* AControl, TdxSpreadSheetTableViewEditingController& AEditingController)
      : TdxSpreadSheetTableViewReferenceHighlighter(AControl), FEditingController(AEditingController) {}
  TdxSpreadSheetTableViewEditingController& EditingController() const { return FEditingController; }
  TdxSpreadSheetTableView* AnchorView() const override;
  bool GetAnchor(TPoint& AAnchor) const override;

 private:
  TdxSpreadSheetTableViewEditingController& FEditingController;
};

// A drag of one highlighted reference; each step rewrites the editor's text, and a cancelled
// drag puts the reference back where it was.
class TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject
    : public TdxSpreadSheetCustomTableViewDragAndDropObject {
 public:
  TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject(
      TdxSpreadSheetTableViewEditingCellReferenceHighlighter& AHighlighter, int32_t AReferenceIndex,
      const TPoint& APoint);

  bool Active() const { return FReferenceIndex >= 0; }
  void BeginDragAndDrop() override;
  void DragAndDrop(const TPoint& APoint, bool& AAccepted) override;
  void EndDragAndDrop(bool AAccepted) override;

 protected:
  virtual void DoBegin(int32_t ARow, int32_t AColumn) = 0;
  virtual void DoDragAndDrop(int32_t ARow, int32_t AColumn, const TPoint& AContentPoint) = 0;
  void ChangeReference(const TRect& AArea, bool AForce = false);
  bool CellAtPoint(const TPoint& APoint, int32_t& ARow, int32_t& AColumn, TPoint& AContentPoint) const;

  TdxSpreadSheetTableViewEditingCellReferenceHighlighter& FHighlighter;
  int32_t FReferenceIndex = -1;
  TRect FPrevCellArea = cxInvalidRect;
  TPoint FCapturePoint{0, 0};
};

class TdxSpreadSheetTableViewReferenceHighlighterMoveDragAndDropObject
    : public TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject {
 public:
  using TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject::
      TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject;
  TdxSpreadSheetCursor GetCursor() const override { return TdxSpreadSheetCursor::crSizeAll; }

 protected:
  void DoBegin(int32_t ARow, int32_t AColumn) override;
  void DoDragAndDrop(int32_t ARow, int32_t AColumn, const TPoint& AContentPoint) override;

 private:
  int32_t FColumnDelta = 0;
  int32_t FRowDelta = 0;
};

class TdxSpreadSheetTableViewReferenceHighlighterResizeDragAndDropObject
    : public TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject {
 public:
  // ACorner: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
  TdxSpreadSheetTableViewReferenceHighlighterResizeDragAndDropObject(
      TdxSpreadSheetTableViewEditingCellReferenceHighlighter& AHighlighter, int32_t AReferenceIndex,
      int32_t ACorner, const TPoint& APoint)
      : TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject(AHighlighter, AReferenceIndex,
                                                                           APoint),
        FCorner(ACorner) {}
  TdxSpreadSheetCursor GetCursor() const override {
    return FCorner == 0 || FCorner == 3 ? TdxSpreadSheetCursor::crSizeNWSE : TdxSpreadSheetCursor::crSizeNESW;
  }
  int32_t Corner() const { return FCorner; }

 protected:
  void DoBegin(int32_t ARow, int32_t AColumn) override;
  void DoDragAndDrop(int32_t ARow, int32_t AColumn, const TPoint& AContentPoint) override;

 private:
  TRect FCellsArea = cxInvalidRect;
  int32_t FCorner = 3;
};

// A click on a cell while a reference may be inserted: the cell's reference goes into the text at
// the caret, and dragging on spreads it to an area from that cell to the one under the pointer.
class TdxSpreadSheetTableViewReferenceHighlighterAddAreaDragAndDropObject
    : public TdxSpreadSheetTableViewReferenceHighlighterResizeDragAndDropObject {
 public:
  TdxSpreadSheetTableViewReferenceHighlighterAddAreaDragAndDropObject(
      TdxSpreadSheetTableViewEditingCellReferenceHighlighter& AHighlighter, const TPoint& APoint);
  void BeginDragAndDrop() override;

 protected:
  void DoDragAndDrop(int32_t ARow, int32_t AColumn, const TPoint& AContentPoint) override;

 private:
  // Inserts the new reference into the highlighter's list; its index, -1 without a cell there.
  static int32_t InsertReference(TdxSpreadSheetTableViewEditingCellReferenceHighlighter& AHighlighter,
                                 const TPoint& APoint);
};
