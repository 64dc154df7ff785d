/*
 * Finds the cell references in the formula being edited, marks their areas on the shown sheet with
 * coloured frames, and rewrites the formula text when a frame or corner is dragged. Calculate
 * parses the text into FReferences and gives each distinct area a colour; drawing and hit testing
 * then work from that list. A hit carries the reference's index and the part that was hit, which
 * tells a move from a resize. The drag objects turn pointer positions into cells and pass a new
 * area to the highlighter's ChangeReference, then put the returned text into the editor. The
 * positions in FReferences are 1-based offsets into the editor's text, so list and text must
 * change together.
 */
#include "spreadsheet/view/SpreadSheetReferenceHighlighter.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/formulas/FormulaParser.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/HslColor.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"

namespace {

// Which parts of a reference's text are absolute: column and row of its first and its second
// corner (a single cell's second corner is its first). All relative when the text is no reference.
struct TReferenceMarkers {
  bool Column1 = false, Row1 = false, Column2 = false, Row2 = false;
};

// The first part sets the markers of both corners, and a part after the colon then replaces those
// of the second. For "Sheet1!$A1:B$2" the first part gives Column1 true and Row1 false, the second
// Column2 false and Row2 true. For "$A1" alone both corners end up with an absolute column and a
// relative row.
TReferenceMarkers ReadReferenceMarkers(StringView AText, bool AR1C1) {
  TReferenceMarkers result;
  // The last exclamation mark is taken because a quoted sheet name may contain one itself.
  const size_t bang = AText.rfind(u'!');
  if (bang != StringView::npos) AText = AText.substr(bang + 1);
  const size_t colon = AText.find(u':');
  TdxSpreadSheetReference row, column;
  // Without a colon, colon is npos and the substring is the whole text.
  if (dxSpreadSheetReferences::ParseReferenceParts(AText.substr(0, colon), AR1C1, row, column)) {
    result.Column1 = result.Column2 = column.IsAbsolute();
    result.Row1 = result.Row2 = row.IsAbsolute();
  }
  // The npos test has to come first: npos + 1 wraps to 0, and the whole text would be parsed again
  // as the second corner.
  if (colon != StringView::npos &&
      dxSpreadSheetReferences::ParseReferenceParts(AText.substr(colon + 1), AR1C1, row, column)) {
    result.Column2 = column.IsAbsolute();
    result.Row2 = row.IsAbsolute();
  }
  return result;
}

// AArea as reference text for a formula at (ARowOrigin, AColumnOrigin), each part absolute where
// AMarkers says so.
String ReferenceText(const TRect& AArea, const TReferenceMarkers& AMarkers, bool AR1C1, int32_t ARowOrigin,
                     int32_t AColumnOrigin) {
  // An origin of -1 is how Create is told that a part is absolute; a relative part gets the
  // formula's own row or column instead.
  auto part = [](int32_t AIndex, bool AAbsolute, int32_t AOrigin, int32_t AMax) {
    return TdxSpreadSheetReference::Create(AIndex, AAbsolute ? -1 : AOrigin, AMax);
  };
  const TdxSpreadSheetReference row1 = part(AArea.Top, AMarkers.Row1, ARowOrigin, dxSpreadSheetMaxRowIndex);
  const TdxSpreadSheetReference column1 =
      part(AArea.Left, AMarkers.Column1, AColumnOrigin, dxSpreadSheetMaxColumnIndex);
  String result;
  // An area of one cell is written as a single reference, so A1 rather than A1:A1, and takes its
  // markers from the first corner alone.
  if (AArea.Top == AArea.Bottom && AArea.Left == AArea.Right) {
    TdxSpreadSheetReferenceAsString::Build(result, StringView(), row1, column1, ARowOrigin, AColumnOrigin,
                                           AR1C1);
    return result;
  }
  const TdxSpreadSheetReference row2 =
      part(AArea.Bottom, AMarkers.Row2, ARowOrigin, dxSpreadSheetMaxRowIndex);
  const TdxSpreadSheetReference column2 =
      part(AArea.Right, AMarkers.Column2, AColumnOrigin, dxSpreadSheetMaxColumnIndex);
  TdxSpreadSheetReferenceAsString::BuildArea(result, StringView(), row1, column1, StringView(), row2, column2,
                                             ARowOrigin, AColumnOrigin, AR1C1);
  return result;
}

// The base colours of the palette as 0xRRGGBB, in palette order.
constexpr uint32_t CHighlighterBaseColors[TdxSpreadSheetTableViewReferenceHighlighter::PaletteSize] = {
    0x5F8CED, 0xEB5E60, 0x8D61C2, 0x2D9639, 0xBF4C91, 0xE38222, 0x377F9E};

// Puts the edges in order, so that a rectangle dragged from column 5 back to column 2 comes out
// with Left 2 and Right 5. Areas are compared for equality elsewhere, which works only on ordered
// edges.
TRect NormalizedArea(const TRect& AArea) {
  return cxRect(std::min(AArea.Left, AArea.Right), std::min(AArea.Top, AArea.Bottom),
                std::max(AArea.Left, AArea.Right), std::max(AArea.Top, AArea.Bottom));
}

// The index is a pair of bits: bit 0 set means the right side, bit 1 the bottom. The resize drag
// relies on this when it flips a corner with an exclusive or, so the numbering can't be changed
// here alone.
TdxCorner CornerOf(int32_t AIndex) {
  switch (AIndex) {
    case 0:
      return TdxCorner::coTopLeft;
    case 1:
      return TdxCorner::coTopRight;
    case 2:
      return TdxCorner::coBottomLeft;
    default:
      return TdxCorner::coBottomRight;
  }
}

// The area that reacts to the mouse for a corner: 4 units to each side of the centre of the
// corner's drawn bounds.
TRect CornerSquare(const TRect& ABounds, int32_t ACorner) {
  const TRect corner = TdxSpreadSheetSelectionHelper::GetCornerBounds(ABounds, CornerOf(ACorner));
  const TPoint c{(corner.Left + corner.Right) / 2, (corner.Top + corner.Bottom) / 2};
  return {c.X - 4, c.Y - 4, c.X + 4, c.Y + 4};
}

}  // namespace

TdxSpreadSheetTableViewReferenceHighlighter::TdxSpreadSheetTableViewReferenceHighlighter(
    TdxSpreadSheetControl* AControl)
    : TdxSpreadSheetCustomCellViewInfo(AControl), FControl(AControl) {}

// The sheet on screen, null when the active sheet is not a table. While a formula is edited it can
// differ from AnchorView, the sheet the formula belongs to.
TdxSpreadSheetTableView* TdxSpreadSheetTableViewReferenceHighlighter::View() const {
  return FControl != nullptr ? FControl->ActiveSheetAsTable() : nullptr;
}

void TdxSpreadSheetTableViewReferenceHighlighter::PrepareColorPalette() {
  // The palette takes its lightness and saturation from the selection colour, so that the frames
  // sit well with the look; the hues stay the base colours'.
  TColor selection = 0x00D77800;
  // The fixed colour above stays in use when there is no layout yet or when the look leaves its
  // selection colour unset.
  if (FControl != nullptr && FControl->ActiveViewInfo() != nullptr) {
    const TColor color = FControl->ActiveViewInfo()->SelectionParams().Color;
    if (color != clDefault && color != clNone) selection = color;
  }
  TdxHslColor tone = ColorToHsl(selection);
  // The limits keep the hues apart: a grey selection colour has a saturation of 0, which would
  // turn the whole palette grey, and a very dark or very light one would make the frames look
  // alike.
  tone.L = std::clamp(tone.L, 0.4, 0.8);
  tone.S = std::max(tone.S, 0.4);
  FColorPalette.clear();
  for (uint32_t base : CHighlighterBaseColors) {
    // The base colours hold red in the high byte while TColor holds it in the low one, so the two
    // are swapped: 0x5F8CED becomes 0xED8C5F.
    TdxHslColor hsl =
        ColorToHsl(static_cast<TColor>(((base >> 16) & 0xFF) | (base & 0xFF00) | ((base & 0xFF) << 16)));
    hsl.S = tone.S;
    hsl.L = tone.L;
    FColorPalette.push_back(HslToColor(hsl));
  }
}

// Colours repeat once the palette is used up: with seven entries, index 7 gets the colour of index
// 0. AIndex must not be negative.
TColor TdxSpreadSheetTableViewReferenceHighlighter::GetColor(int32_t AIndex) const {
  if (FColorPalette.empty()) return clNone;
  return FColorPalette[static_cast<size_t>(AIndex % static_cast<int32_t>(FColorPalette.size()))];
}

// Looks for exactly this area, not one that overlaps it. CalculateColors takes clNone to mean that
// the area has no colour yet.
TColor TdxSpreadSheetTableViewReferenceHighlighter::ReferenceColor(const TRect& AArea) const {
  for (const auto& [area, color] : FReferenceColors)
    if (area == AArea) return color;
  return clNone;
}

// Equal areas share a colour, and the next colour is chosen by the number of distinct areas so
// far, not by the reference's index. For A1, B2, A1, C3 the palette indexes are 0, 1, 0, 2. Must
// run again whenever an area in FReferences changes, since colours are looked up by area.
void TdxSpreadSheetTableViewReferenceHighlighter::CalculateColors() {
  FReferenceColors.clear();
  for (const TdxSpreadSheetHighlightedReference& reference : FReferences)
    if (ReferenceColor(reference.Area) == clNone)
      FReferenceColors.emplace_back(reference.Area, GetColor(static_cast<int32_t>(FReferenceColors.size())));
}

// Gives an empty rectangle when there is no layout to measure with.
TRect TdxSpreadSheetTableViewReferenceHighlighter::AreaDisplayBounds(const TRect& AArea) const {
  TdxSpreadSheetTableViewInfo* layout = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  return layout != nullptr ? layout->GetAreaBounds(AArea) : TRect{0, 0, 0, 0};
}

// Rebuilds the list from the text. The old entries are dropped before the checks, so a missing
// sheet or anchor leaves no references rather than outdated ones.
void TdxSpreadSheetTableViewReferenceHighlighter::Calculate(const String& AFormulaText) {
  // The palette is built once and then kept; a changed selection colour shows only after
  // PrepareColorPalette is called again.
  if (FColorPalette.empty()) PrepareColorPalette();
  FReferences.clear();
  FReferenceColors.clear();
  TdxSpreadSheetTableView* view = AnchorView();
  TPoint anchor{};
  if (view == nullptr || View() == nullptr || !GetAnchor(anchor)) return;
  TdxSpreadSheetFormulaReferences found;
  // Relative references are resolved from the formula's own sheet and cell, with the row passed
  // before the column; the shown sheet goes in separately because the user may have switched
  // sheets during the edit.
  found.Initialize(view, anchor.Y, anchor.X, AFormulaText, View());
  for (int32_t i = 0; i < found.Count(); ++i) {
    const TdxSpreadSheetFormulaReferenceInfo& info = found.GetItem(i);
    const TRect area = NormalizedArea(info.Area);
    // References outside the sheet's limits are left out, so an index into FReferences need not
    // match the index in found.
    if (area.Left < 0 || area.Top < 0 || !dxSpreadSheetIsValidArea(area)) continue;
    FReferences.push_back({area, info.PositionInText, info.Length, AreaDisplayBounds(area)});
  }
  CalculateColors();
}

void TdxSpreadSheetTableViewReferenceHighlighter::Clear() {
  FReferences.clear();
  FReferenceColors.clear();
}

// The stored bounds go stale when the sheet scrolls or its layout changes, which is why both
// drawing and hit testing call this first.
void TdxSpreadSheetTableViewReferenceHighlighter::UpdateDisplayBounds() {
  for (TdxSpreadSheetHighlightedReference& reference : FReferences)
    reference.DisplayBounds = AreaDisplayBounds(reference.Area);
}

// Returns AText with one reference rewritten and brings the list in line with it; the caller must
// put the result into the editor. In "=A1+B2", A1 has position 2 and length 2. Moving it to C10
// replaces two characters from offset 1, giving "=C10+B2"; its length becomes 3, and B2 moves from
// position 5 to 6.
String TdxSpreadSheetTableViewReferenceHighlighter::ChangeReference(const String& AText, int32_t AIndex,
                                                                    const TRect& ANewArea, bool AForce) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FReferences.size())) return AText;
  TdxSpreadSheetHighlightedReference& reference = FReferences[static_cast<size_t>(AIndex)];
  const TRect area = NormalizedArea(ANewArea);
  // An unchanged area gives back the same text, which callers read as nothing to do. AForce is for
  // a new entry whose area is already set while its text has yet to be written.
  if (!AForce && area == reference.Area) return AText;
  TPoint anchor{};
  if (!GetAnchor(anchor)) anchor = TPoint{0, 0};
  const bool r1c1 = View() != nullptr && View()->SpreadSheet()->OptionsView().R1C1Reference();
  // Turns the 1-based position into an offset and keeps it within the text, as substr throws when
  // it starts past the end. The subtraction is done in 64 bits so that it can't overflow.
  const size_t start = static_cast<size_t>(
      std::clamp<int64_t>(int64_t{reference.PositionInText} - 1, 0, static_cast<int64_t>(AText.size())));
  // A negative length counts as 0, and the replaced part ends with the text at the latest.
  const size_t oldLength = std::min(static_cast<size_t>(std::max(reference.Length, 0)), AText.size() - start);
  // The reference goes elsewhere as it was written: its $ markers stay where they were.
  // A cell of another sheet than the formula's is named with its sheet, quoted as its name needs.
  String text =
      View() != AnchorView() ? TdxSpreadSheetReferenceAsString::BuildViewReference(View()) : String();
  // The markers are read from the text about to be replaced. A new reference has no text there, so
  // its parts come out relative.
  text += ReferenceText(area, ReadReferenceMarkers(StringView(AText).substr(start, oldLength), r1c1), r1c1,
                        anchor.Y, anchor.X);
  const String result = AText.substr(0, start) + text + AText.substr(start + oldLength);
  // Both sizes are made signed before subtracting, so that a shorter reference gives a negative
  // shift.
  const int32_t delta = static_cast<int32_t>(text.size()) - static_cast<int32_t>(oldLength);
  reference.Area = area;
  reference.DisplayBounds = AreaDisplayBounds(area);
  reference.Length = static_cast<int32_t>(text.size());
  for (TdxSpreadSheetHighlightedReference& later : FReferences)
    if (&later != &reference && later.PositionInText > reference.PositionInText)
      later.PositionInText += delta;
  // The change can recolour other references too: with A1, B1 and C1 in colours 0, 1 and 2, moving
  // B1 onto A1 leaves C1 with colour 1.
  CalculateColors();
  return result;
}

bool TdxSpreadSheetTableViewReferenceHighlighter::CanDraw(platform::Canvas& /*ACanvas*/,
                                                          TdxSpreadSheetDrawingStage AStage) {
  // The frames belong to the second drawing stage, and without references there is nothing to
  // draw.
  return AStage == TdxSpreadSheetDrawingStage::dsSecond && !FReferences.empty();
}

void TdxSpreadSheetTableViewReferenceHighlighter::DoDraw(platform::Canvas& ACanvas) {
  UpdateDisplayBounds();
  TdxSpreadSheetTableViewInfo* layout = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  const TColor background = layout != nullptr && layout->ContentParams().Color != clDefault &&
                                    layout->ContentParams().Color != clNone
                                ? layout->ContentParams().Color
                                : dxSpreadSheetWindowColor;
  const TdxCorners corners{TdxCorner::coTopLeft, TdxCorner::coTopRight, TdxCorner::coBottomLeft,
                           TdxCorner::coBottomRight};
  // The clip is popped on both ways out, so an exception from a drawing call does not leave the
  // canvas with a changed clip.
  ACanvas.PushClip();
  try {
    // The corners first, so that their squares stay visible over the frames of the others.
    for (const TdxSpreadSheetHighlightedReference& reference : FReferences)
      TdxSpreadSheetSelectionHelper::Draw(
          ACanvas, reference.DisplayBounds, corners, {TdxSpreadSheetSelectionElement::ssseCorners},
          ReferenceColor(reference.Area), background, layout->IsRightToLeftLayout());
    for (const TdxSpreadSheetHighlightedReference& reference : FReferences)
      TdxSpreadSheetSelectionHelper::Draw(
          ACanvas, reference.DisplayBounds, {},
          {TdxSpreadSheetSelectionElement::ssseFrame, TdxSpreadSheetSelectionElement::ssseBackground},
          ReferenceColor(reference.Area), background, layout->IsRightToLeftLayout());
  } catch (...) {
    ACanvas.PopClip();
    throw;
  }
  ACanvas.PopClip();
}

// Corners are tested before the frame, as the two overlap there. Where several references lie
// under the point, the first in the list wins.
bool TdxSpreadSheetTableViewReferenceHighlighter::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  UpdateDisplayBounds();
  const TPoint p = AHitTest.ActualHitPoint();
  for (size_t i = 0; i < FReferences.size(); ++i) {
    const TRect& bounds = FReferences[i].DisplayBounds;
    int32_t part = -1;
    for (int32_t corner = 0; corner < 4 && part < 0; ++corner)
      if (dxPointInRect(CornerSquare(bounds, corner), p)) part = corner;
    // The frame is a band reaching 3 units to either side of the bounds. The inside is left out,
    // so that a click there still reaches the cell.
    if (part < 0 && dxPointInRect(dxInflateRect(bounds, 3), p) &&
        !dxPointInRect(dxInflateRect(bounds, -3), p))
      part = FrameHit;
    if (part < 0) continue;
    AHitTest.SetHitObject(this);
    // The part goes into the upper 16 bits and the reference's index into the lower 16: corner 2
    // of reference 5 gives 0x00020005. GetCursor unpacks the part the same way, and an index has
    // to stay below 65536 to fit.
    AHitTest.SetHitObjectData(
        static_cast<int32_t>((static_cast<uint32_t>(part) << 16) | static_cast<uint32_t>(i)));
    AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtResizeArea, true);
    return true;
  }
  return false;
}

TdxSpreadSheetCursor TdxSpreadSheetTableViewReferenceHighlighter::GetCursor(
    TdxSpreadSheetCustomHitTest& AHitTest) {
  const uint32_t part = static_cast<uint32_t>(AHitTest.HitObjectData()) >> 16;
  if (part == FrameHit) return TdxSpreadSheetCursor::crSizeAll;
  // Corners 0 and 3, top left and bottom right, share one diagonal; 1 and 2 share the other.
  return part == 0 || part == 3 ? TdxSpreadSheetCursor::crSizeNWSE : TdxSpreadSheetCursor::crSizeNESW;
}

// While a cell is edited the formula belongs to the sheet where editing began, whichever sheet is
// shown now.
TdxSpreadSheetTableView* TdxSpreadSheetTableViewEditingCellReferenceHighlighter::AnchorView() const {
  return FEditingController.IsEditing() ? FEditingController.EditingSheet() : View();
}

// The anchor is the focused cell of the edited sheet, X being the column and Y the row. It exists
// only during editing, so Calculate finds no references at other times.
bool TdxSpreadSheetTableViewEditingCellReferenceHighlighter::GetAnchor(TPoint& AAnchor) const {
  TdxSpreadSheetTableView* view = AnchorView();
  if (view == nullptr || !FEditingController.IsEditing()) return false;
  const int32_t row = view->Selection().FocusedRow();
  const int32_t column = view->Selection().FocusedColumn();
  if (row < 0 || column < 0) return false;
  AAnchor = TPoint{column, row};
  return true;
}

// Reference drags

TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject::
    TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject(
        TdxSpreadSheetTableViewEditingCellReferenceHighlighter& AHighlighter, int32_t AReferenceIndex,
        const TPoint& APoint)
    : FHighlighter(AHighlighter), FCapturePoint(APoint) {
  // An index out of range, such as the -1 InsertReference returns on failure, or a missing editor
  // leaves FReferenceIndex at its default. The drag methods test Active before they use the index.
  if (AReferenceIndex >= 0 && AReferenceIndex < static_cast<int32_t>(AHighlighter.References().size()) &&
      AHighlighter.EditingController().Editor() != nullptr)
    FReferenceIndex = AReferenceIndex;
}

// Finds the cell for a pointer position and also returns the position in content coordinates. A
// point outside the cells is clamped to one, so a drag can go on past the edge of the sheet.
bool TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject::CellAtPoint(
    const TPoint& APoint, int32_t& ARow, int32_t& AColumn, TPoint& AContentPoint) const {
  TdxSpreadSheetControl* control = FHighlighter.Control();
  TdxSpreadSheetTableViewInfo* layout = control->ActiveViewInfo();
  TdxSpreadSheetTableView* view = FHighlighter.View();
  if (layout == nullptr || view == nullptr) return false;
  TdxSpreadSheetTableViewHitTest& hitTest = control->TableViewController().HitTest();
  // The hit test is shared with the controller and is calculated again only if it was last used
  // for another point.
  if (hitTest.HitPoint() != APoint) hitTest.Calculate(APoint);
  AContentPoint = hitTest.ActualHitPoint();
  if (!layout->GetCellAtPoint(AContentPoint, ARow, AColumn, /*AClamp=*/true, /*ACheck=*/false)) return false;
  ARow = std::clamp(ARow, 0, dxSpreadSheetMaxRowIndex);
  AColumn = std::clamp(AColumn, 0, dxSpreadSheetMaxColumnIndex);
  // Any cell of a merged range stands for its top left cell.
  const TRect merged = view->MergedCells().ExpandArea(AColumn, ARow);
  ARow = merged.Top;
  AColumn = merged.Left;
  return true;
}

void TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject::BeginDragAndDrop() {
  if (!Active()) return;
  // The starting area is kept for the whole drag: it is the base the move is measured from and
  // what a cancelled drag goes back to.
  FPrevCellArea = FHighlighter.References()[static_cast<size_t>(FReferenceIndex)].Area;
  int32_t row = FPrevCellArea.Top, column = FPrevCellArea.Left;
  TPoint content{0, 0};
  CellAtPoint(FCapturePoint, row, column, content);
  DoBegin(row, column);
}

void TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject::DragAndDrop(const TPoint& APoint,
                                                                                     bool& AAccepted) {
  AAccepted = false;
  int32_t row = -1, column = -1;
  TPoint content{0, 0};
  if (!Active() || !CellAtPoint(APoint, row, column, content)) return;
  DoDragAndDrop(row, column, content);
  AAccepted = true;
}

// The formula is rewritten while the pointer moves, so an accepted drag has nothing left to do and
// a cancelled one must write the starting area back.
void TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject::EndDragAndDrop(bool AAccepted) {
  if (Active() && !AAccepted) ChangeReference(FPrevCellArea);
}

void TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject::ChangeReference(const TRect& AArea,
                                                                                         bool AForce) {
  IdxSpreadSheetInplaceEditor* editor = FHighlighter.EditingController().Editor();
  if (editor == nullptr) return;
  const String text = editor->EditorText();
  const String changed = FHighlighter.ChangeReference(text, FReferenceIndex, AArea, AForce);
  // The pointer often moves within one cell; leaving the editor alone then keeps its caret in
  // place and saves a repaint.
  if (changed == text) return;
  // The text goes in before the caret, whose offset counts in the new text: for C10 in "=C10+B2"
  // it is 2 - 1 + 3 = 4.
  editor->SetEditorText(changed);
  // Typing goes on right after the reference just written.
  const TdxSpreadSheetHighlightedReference& reference =
      FHighlighter.References()[static_cast<size_t>(FReferenceIndex)];
  editor->SetCaretPosition(reference.PositionInText - 1 + reference.Length);
  FHighlighter.Control()->Invalidate();
}

// Remembers which cell of the area was grabbed, so that the area does not jump to put its top left
// cell under the pointer. The frame also reacts a little outside its bounds, where the cell is a
// neighbour, hence the clamping. Grabbing B2:C3 at C3 gives -1 for both deltas.
void TdxSpreadSheetTableViewReferenceHighlighterMoveDragAndDropObject::DoBegin(int32_t ARow,
                                                                               int32_t AColumn) {
  const int32_t row = std::clamp(ARow, FPrevCellArea.Top, FPrevCellArea.Bottom);
  const int32_t column = std::clamp(AColumn, FPrevCellArea.Left, FPrevCellArea.Right);
  FRowDelta = FPrevCellArea.Top - row;
  FColumnDelta = FPrevCellArea.Left - column;
}

// Moves the area without changing its size. With B2:C3 grabbed at C3, a pointer over E5 gives
// D4:E5. The position comes from the starting area each time, so no error builds up over many
// moves.
void TdxSpreadSheetTableViewReferenceHighlighterMoveDragAndDropObject::DoDragAndDrop(
    int32_t ARow, int32_t AColumn, const TPoint& /*AContentPoint*/) {
  const int32_t width = FPrevCellArea.Right - FPrevCellArea.Left;
  const int32_t height = FPrevCellArea.Bottom - FPrevCellArea.Top;
  // The upper limit leaves room for the width, so that at the sheet's edge the area stops instead
  // of being cut.
  const int32_t left = std::clamp(AColumn + FColumnDelta, 0, dxSpreadSheetMaxColumnIndex - width);
  const int32_t top = std::clamp(ARow + FRowDelta, 0, dxSpreadSheetMaxRowIndex - height);
  ChangeReference(cxRect(left, top, left + width, top + height));
}

void TdxSpreadSheetTableViewReferenceHighlighterResizeDragAndDropObject::DoBegin(int32_t /*ARow*/,
                                                                                 int32_t /*AColumn*/) {
  // FCellsArea is the area as resized so far, updated with each move, while FPrevCellArea keeps
  // the starting one.
  FCellsArea = FPrevCellArea;
}

void TdxSpreadSheetTableViewReferenceHighlighterResizeDragAndDropObject::DoDragAndDrop(
    int32_t ARow, int32_t AColumn, const TPoint& AContentPoint) {
  // The corner takes a cell once the pointer passes its middle.
  TdxSpreadSheetTableViewInfo* layout = FHighlighter.Control()->ActiveViewInfo();
  if (layout != nullptr) {
    const TRect cell = layout->GetAreaBounds(cxRect(AColumn, ARow, AColumn, ARow));
    const int32_t centreX = (cell.Left + cell.Right) / 2;
    const int32_t centreY = (cell.Top + cell.Bottom) / 2;
    const bool rightEdge = FCorner == 1 || FCorner == 3;
    const bool bottomEdge = FCorner == 2 || FCorner == 3;
    // Over the near half of a cell the edge stays at the cell before: a right edge with the
    // pointer left of the middle of column 5 ends at column 4. The comparison with the opposite
    // edge keeps this adjustment from turning the area over by itself.
    if (rightEdge && AColumn > FCellsArea.Left && AContentPoint.X < centreX) --AColumn;
    if (!rightEdge && AColumn < FCellsArea.Right && AContentPoint.X > centreX) ++AColumn;
    if (bottomEdge && ARow > FCellsArea.Top && AContentPoint.Y < centreY) --ARow;
    if (!bottomEdge && ARow < FCellsArea.Bottom && AContentPoint.Y > centreY) ++ARow;
  }
  ARow = std::clamp(ARow, 0, dxSpreadSheetMaxRowIndex);
  AColumn = std::clamp(AColumn, 0, dxSpreadSheetMaxColumnIndex);
  // Only the two edges that meet at the dragged corner change; the opposite corner stays fixed.
  TRect area = FCellsArea;
  if (FCorner == 0 || FCorner == 1)
    area.Top = ARow;
  else
    area.Bottom = ARow;
  if (FCorner == 0 || FCorner == 2)
    area.Left = AColumn;
  else
    area.Right = AColumn;
  // Past the opposite edge the area turns over and the corner becomes the other one.
  if (area.Right < area.Left) FCorner ^= 1;
  // Dragging corner 3 of B2:D4 into column A gives Right 0 and Left 1. The corner becomes 3 ^ 1 =
  // 2, the bottom left, and the area covers columns A to B, so B stays the fixed edge for the next
  // move. Rows work the same way with bit 1.
  if (area.Bottom < area.Top) FCorner ^= 2;
  // The edges are put in order only after both tests, which depend on seeing them reversed.
  FCellsArea = NormalizedArea(area);
  ChangeReference(FCellsArea);
}

// Adding a reference

TdxSpreadSheetTableViewReferenceHighlighterAddAreaDragAndDropObject::
    TdxSpreadSheetTableViewReferenceHighlighterAddAreaDragAndDropObject(
        TdxSpreadSheetTableViewEditingCellReferenceHighlighter& AHighlighter, const TPoint& APoint)
    : TdxSpreadSheetTableViewReferenceHighlighterResizeDragAndDropObject(
          AHighlighter, InsertReference(AHighlighter, APoint), 3, APoint) {}

// Adds an entry for the cell at APoint and returns its index, or -1 if there is no editor, table
// or layout or the point is not on a cell. It runs while the base constructor's arguments are
// evaluated, so the list already holds the entry when that constructor checks the index. The entry
// has length 0 until BeginDragAndDrop writes its text.
int32_t TdxSpreadSheetTableViewReferenceHighlighterAddAreaDragAndDropObject::InsertReference(
    TdxSpreadSheetTableViewEditingCellReferenceHighlighter& AHighlighter, const TPoint& APoint) {
  IdxSpreadSheetInplaceEditor* editor = AHighlighter.EditingController().Editor();
  TdxSpreadSheetControl* control = AHighlighter.Control();
  TdxSpreadSheetTableView* view = AHighlighter.View();
  TdxSpreadSheetTableViewInfo* layout = control != nullptr ? control->ActiveViewInfo() : nullptr;
  if (editor == nullptr || view == nullptr || layout == nullptr) return -1;
  TdxSpreadSheetTableViewHitTest& hitTest = control->TableViewController().HitTest();
  if (hitTest.HitPoint() != APoint) hitTest.Calculate(APoint);
  int32_t row = -1, column = -1;
  // Unlike during a drag, the point is not clamped here: a press beside the cells must not add a
  // reference.
  if (!layout->GetCellAtPoint(hitTest.ActualHitPoint(), row, column, /*AClamp=*/false, /*ACheck=*/false) ||
      row < 0 || column < 0)
    return -1;
  const TRect merged = view->MergedCells().ExpandArea(column, row);
  // For a merged range the reference names its top left cell, not the whole range.
  const TRect area = cxRect(merged.Left, merged.Top, merged.Left, merged.Top);
  // 1-based like the references' positions; inside a reference the new one goes before it.
  const int32_t caret = editor->CaretPosition();
  // In "=A1+" with the caret at offset 4, the new entry gets position 5 and goes after A1 in the
  // list, as A1 starts at offset 1. The search expects the list to be ordered by position.
  int32_t position = caret + 1;
  std::vector<TdxSpreadSheetHighlightedReference>& references = AHighlighter.References();
  size_t index = 0;
  while (index < references.size() && references[index].PositionInText - 1 < caret) ++index;
  if (index > 0) {
    const TdxSpreadSheetHighlightedReference& last = references[index - 1];
    if (caret < last.PositionInText - 1 + last.Length) position = last.PositionInText;
  }
  references.insert(references.begin() + static_cast<std::ptrdiff_t>(index),
                    TdxSpreadSheetHighlightedReference{area, position, 0, layout->GetAreaBounds(area)});
  return static_cast<int32_t>(index);
}

void TdxSpreadSheetTableViewReferenceHighlighterAddAreaDragAndDropObject::BeginDragAndDrop() {
  // The base call comes first because it fills FPrevCellArea from the new entry, and the forced
  // write below uses it. Clicking C3 after a lone "=" then gives "=C3" with the caret at offset 3.
  TdxSpreadSheetTableViewReferenceHighlighterResizeDragAndDropObject::BeginDragAndDrop();
  // The new reference has no text yet: forced, its old length of 0 makes this an insertion.
  if (Active()) ChangeReference(FPrevCellArea, true);
}

// The cell pressed first stays one corner, and dragging may go in any direction: from C3 to A5 the
// reference becomes A3:C5.
void TdxSpreadSheetTableViewReferenceHighlighterAddAreaDragAndDropObject::DoDragAndDrop(
    int32_t ARow, int32_t AColumn, const TPoint& /*AContentPoint*/) {
  // The far corner follows the cell under the pointer, without waiting for its middle.
  ChangeReference(NormalizedArea(cxRect(FPrevCellArea.Left, FPrevCellArea.Top, AColumn, ARow)));
}
