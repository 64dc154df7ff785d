/*
 * Turns mouse presses, clicks, hovering and drag entry into selections, caret moves and new mouse
 * states while no drag is in progress. A point is hit-tested against the page layout, the result
 * runs through a fixed chain of tests, and the first match decides what is selected and which
 * state the controller switches to. Hover runs the same tests in nearly the same order, so the
 * cursor shows what a press would do. Selecting can rebuild the layout, so a hit result must not
 * be trusted to still point at live boxes afterwards. Switching the state can release this object,
 * so the entry points that go on working after a switch hold a shared pointer to it.
 */
#include "richedit/control/RichEditMouseDefaultState.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ResizeTableMouseHandlerStates.h"
#include "richedit/control/SelectionMouseHandlerStates.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/SimpleRow.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/EnhancedSelectionManager.h"
#include "richedit/view/MouseCursorCalculator.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/RichEditView.h"

// Runs the action between BeginDocumentRendering and EndDocumentRendering, with the end call as
// the finally part. The inner control is fetched once, so both calls reach the same object even if
// the action changes the control's state. Without an inner control the action still runs, just
// without the bracket. Calls can nest, since a press that leaves a text box handles the point a
// second time from inside the first call.
template <typename F>
void TdxRichEditMouseDefaultState::WithLayout(F AAction) {
  IdxInnerControl* inner = InnerControl();
  if (inner) inner->BeginDocumentRendering();
  platform::TryFinally(AAction, [inner] {
    if (inner) inner->EndDocumentRendering();
  });
}

bool TdxRichEditMouseDefaultState::ShouldSelectEntireRow(const TdxRichEditHitTestResult& AResult) const {
  return TdxEnhancedSelectionManager(ActivePieceTable()).ShouldSelectEntireRow(AResult);
}

// Ctrl counts as adding only when something is already selected. With a bare caret the length is
// 0, so a Ctrl press goes on as an ordinary press.
bool TdxRichEditMouseDefaultState::IsAddingToSelection() const {
  TdxDocumentModel* model = DocumentModel();
  return IsKeyPressed(TdxVkControl) && model && model->Selection() && model->Selection()->Length() > 0;
}

bool TdxRichEditMouseDefaultState::IsInlinePictureHit(const TdxRichEditHitTestResult& AResult) const {
  if (AResult.PieceTable() != ActivePieceTable()) return false;
  // Detail levels are compared as ordered numbers: the hit must have gone deeper than the row, or
  // there is no box to look at.
  if (static_cast<int32_t>(AResult.DetailsLevel()) <= static_cast<int32_t>(TdxLayoutDetailsLevel::Row))
    return false;
  // A nearest hit test also returns a box when the point is merely close to it. One of the two
  // exact flags is enough to show that the point is really on the box or character.
  if ((AResult.Accuracy() & (TdxHitTestAccuracyFlags::ExactBox | TdxHitTestAccuracyFlags::ExactCharacter)) ==
      0)
    return false;
  return dynamic_cast<const TdxInlinePictureBox*>(AResult.Box()) != nullptr;
}

// An inline picture takes precedence over a floating box in the same hit, so a press on such a
// picture never selects the object floating there.
bool TdxRichEditMouseDefaultState::ShouldSelectFloatingObject(const TdxRichEditHitTestResult& AResult) const {
  TdxFloatingObjectBox* box = AResult.FloatingObjectBox();
  if (!box || AResult.DetailsLevel() == TdxLayoutDetailsLevel::None || IsInlinePictureHit(AResult))
    return false;
  // Objects anchored in another piece table (a header, a text box) are reached through it.
  return box->PieceTable() == ActivePieceTable();
}

// Gives the log position a hit stands for in the active piece table, or -1 when it has none. A
// floating object answers with the position of its anchor, ahead of any character found at the
// same point; after that a character is preferred to its whole box. Callers must treat -1 as no
// position.
int32_t TdxRichEditMouseDefaultState::HitLogPosition(const TdxRichEditHitTestResult& AResult) const {
  TdxPieceTable* pieceTable = ActivePieceTable();
  if (!pieceTable) return -1;
  if (AResult.FloatingObjectBox() && AResult.FloatingObjectBox()->PieceTable() == pieceTable)
    return AResult.FloatingObjectBox()->GetFirstPosition(pieceTable).LogPosition();
  // The boxes of another part (the body under the text box being edited) count their runs in
  // that part: they have no place in the active one.
  if (AResult.PieceTable() != pieceTable) return -1;
  if (AResult.Character() && AResult.IsValid(TdxLayoutDetailsLevel::Character))
    return AResult.Character()->GetFirstPosition(pieceTable).LogPosition();
  if (AResult.Box() && AResult.IsValid(TdxLayoutDetailsLevel::Box))
    return AResult.Box()->GetFirstPosition(pieceTable).LogPosition();
  return -1;
}

// Both ends count here, unlike in IsPointInSelection: an item from 5 to 8 accepts 5, 6, 7 and 8,
// and an empty item at 5 accepts 5. The context menu uses this looser test, so a right click just
// behind the selected text still keeps the selection.
bool TdxRichEditMouseDefaultState::IsMouseDownInSelection(int32_t ALogPosition) const {
  TdxDocumentModel* model = DocumentModel();
  auto* selection = model ? static_cast<TdxSelection*>(model->Selection()) : nullptr;
  if (!selection) return false;
  for (int32_t i = 0; i < selection->ItemCount(); ++i) {
    const TdxSelectionItem* item = selection->Items(i);
    if (item->NormalizedStart() <= ALogPosition && ALogPosition <= item->NormalizedEnd()) return true;
  }
  return false;
}

bool TdxRichEditMouseDefaultState::IsPointInSelection(const TdxRichEditHitTestResult& AResult) const {
  const int32_t position = HitLogPosition(AResult);
  if (position < 0) return false;
  TdxDocumentModel* model = DocumentModel();
  auto* selection = model ? static_cast<TdxSelection*>(model->Selection()) : nullptr;
  if (!selection) return false;
  // The character under the point lies in a non-empty range of the selection: the point is on
  // the selection's highlight, which a drag would move.
  for (int32_t i = 0; i < selection->ItemCount(); ++i) {
    const TdxSelectionItem* item = selection->Items(i);
    // The end is excluded because a position names the character after it: an item from 5 to 8
    // covers characters 5, 6 and 7, and the character at 8 is already outside the highlight.
    if (item->Length() > 0 && item->NormalizedStart() <= position && position < item->NormalizedEnd())
      return true;
  }
  return false;
}

void TdxRichEditMouseDefaultState::ClearMultiSelection() {
  if (TdxDocumentModel* model = DocumentModel())
    if (model->Selection()) model->Selection()->ClearMultiSelection(0);
}

// Sets the selection to the range from AStart to AEnd in one update. With AClearMultiSelection the
// other items are dropped first; without it just the interval is set, which is what a caller needs
// after BeginMultiSelection has opened a new item. Does nothing when there is no selection.
void TdxRichEditMouseDefaultState::SelectRange(int32_t AStart, int32_t AEnd, bool AClearMultiSelection) {
  TdxDocumentModel* model = DocumentModel();
  auto* selection = model ? static_cast<TdxSelection*>(model->Selection()) : nullptr;
  if (!selection) return;
  // The model's update encloses the selection's and the two are closed in reverse order, so the
  // start, the end and the start cell are all in place before the outer update ends.
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        selection->BeginUpdate();
        platform::TryFinally(
            [&] {
              if (AClearMultiSelection) {
                selection->ClearMultiSelection();
                selection->SetStart(AStart);
                selection->SetEnd(AEnd);
              } else {
                selection->SetInterval(AStart, AEnd);
              }
              // The start cell is derived from the new start, so it is set after the range in both
              // branches; otherwise it would still belong to the previous selection.
              selection->SetStartCell(AStart);
            },
            [selection] { selection->EndUpdate(); });
      },
      [model] { model->EndUpdate(); });
}

void TdxRichEditMouseDefaultState::PlaceCaretAtPoint(const TPoint& APoint) {
  ExecutePointCommand(TdxControlCommandRole::PlaceCaretToPhysicalPoint2, APoint);
}

// Makes a waiting state current that holds ADragState, the state meant for the drag itself.
// Ownership of ADragState moves into the helper. A popup menu or the release of the right button
// cancels the wait.
void TdxRichEditMouseDefaultState::BeginDragHelper(const TdxRichEditHitTestResult& AResult,
                                                   TdxRichEditMouseStatePtr ADragState) {
  auto helper = std::make_shared<TdxBeginMouseDragHelperState>(Controller(), std::move(ADragState),
                                                               AResult.PhysicalPoint());
  helper->SetCancelOnPopupMenu(true);
  helper->SetCancelOnRightMouseUp(true);
  Controller()->SwitchStateCore(helper, AResult.PhysicalPoint());
}

bool TdxRichEditMouseDefaultState::TryActivateHotZone(const TdxRichEditHitTestResult& AResult) {
  TdxRichEditView* view = ActiveView();
  if (!view) return false;
  return ActivateHotZone(AResult, Controller()->CalculateHotZone(AResult));
}

bool TdxRichEditMouseDefaultState::ActivateHotZone(const TdxRichEditHitTestResult& AResult,
                                                   TdxHotZone* AHotZone) {
  // In a read-only control a hot zone is not activated. The false result lets the press go on to
  // the later tests as if no zone were there.
  if (!AHotZone || !InnerControl() || !InnerControl()->IsEditable()) return false;
  TdxRichEditMouseStatePtr state = Controller()->CreateHotZoneState(AHotZone, AResult);
  // A zone for which the controller creates no state also counts as not handled, and the current
  // state stays.
  if (!state) return false;
  Controller()->SwitchStateCore(state, AResult.PhysicalPoint());
  return true;
}

// --- presses ---------------------------------------------------------------------------------------

void TdxRichEditMouseDefaultState::HandleMouseDown(const TdxMouseEventArgs& AArgs) {
  // The set must hold the left button and nothing else; a press with left and right held together
  // is ignored.
  if (AArgs.Buttons != TdxMouseButtons{TMouseButton::mbLeft}) return;
  // Handling the press can switch the controller to another state and drop its reference to this
  // one. The local pointer is declared before the scope guard, so it is destroyed after it, and
  // the guard still writes FPressShift into a living object.
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  FPressShift = AArgs.Shift;
  const platform::ScopeExit pressed([this] { FPressShift = TShiftState{}; });
  HandleMouseDown(AArgs.MousePos);
}

// Accepts a modifier that came with the press event or that is down on the keyboard now.
// FPressShift is filled while a press event is being handled and emptied afterwards, so outside
// that time the keyboard alone decides.
bool TdxRichEditMouseDefaultState::IsHeldWithPress(uint16_t AVirtualKey, TShiftStateItem AModifier) const {
  return FPressShift.Contains(AModifier) || IsKeyPressed(AVirtualKey);
}

// Finds what lies under the point and passes it to the overload that takes a hit result.
// HandleClickOutsideActiveTextBox calls this again after changing the active piece table, while
// FPressShift still holds the modifiers of the same press.
void TdxRichEditMouseDefaultState::HandleMouseDown(const TPoint& APoint) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  bool handled = false;
  WithLayout([&] {
    if (std::unique_ptr<TdxRichEditHitTestResult> result = CalculateNearestHitTest(APoint)) {
      HandleMouseDown(*result);
      handled = true;
      return;
    }
    TdxRichEditView* view = ActiveView();
    if (!view) return;
    // With no nearest hit, the page under the point is tested instead. There is no text to put a
    // caret in, so just hot zones, floating objects and leaving an edited text box are considered.
    if (std::unique_ptr<TdxRichEditHitTestResult> page = view->CalculateNearestPageHitTest(APoint, false)) {
      if (TryActivateHotZone(*page)) return;
      if (ShouldSelectFloatingObject(*page))
        SelectFloatingObject(*page, true);
      else if (IsOutsideActiveTextBox(*page))
        HandleClickOutsideActiveTextBox(*page);
    }
    handled = true;
  });
}

bool TdxRichEditMouseDefaultState::TryBeginTableBorderDrag(const TdxRichEditHitTestResult& AResult) {
  if (!InnerControl() || !InnerControl()->IsEditable() || AResult.PieceTable() != ActivePieceTable())
    return false;
  // Rows are tried before columns, so a point where a row border meets a column border resizes the
  // row. CalculateCursor keeps the same order; changing one without the other would show the wrong
  // resize cursor.
  if (TdxTableRowViewInfoBase* row = FindTableRowToResize(AResult)) {
    BeginDragHelper(AResult,
                    std::make_shared<TdxResizeTableRowMouseHandlerState>(Controller(), AResult, row));
    return true;
  }
  if (std::optional<TdxVirtualTableColumn> column = FindTableVirtualColumnToResize(AResult)) {
    BeginDragHelper(AResult, std::make_shared<TdxResizeTableVirtualColumnMouseHandlerState>(
                                 Controller(), AResult, *column));
    return true;
  }
  return false;
}

// The order of the tests is the rule here: the first that matches takes the press. Hot zones and
// table borders come before the content they lie on, table selection areas before whole lines, and
// the modifier keys before pictures and text. A Ctrl press on an inline picture while text is
// selected therefore extends the multiple selection instead of selecting the picture alone.
// CalculateCursor must be kept in step with any change to this order.
void TdxRichEditMouseDefaultState::HandleMouseDown(const TdxRichEditHitTestResult& AResult) {
  if (TryActivateHotZone(AResult)) return;
  if (TryBeginTableBorderDrag(AResult)) return;
  if (ShouldSelectFloatingObject(AResult)) {
    SelectFloatingObject(AResult, true);
    return;
  }
  // The table areas are looked at just for hits in the active piece table, because the selections
  // they start are made there.
  if (AResult.PieceTable() == ActivePieceTable()) {
    if (TdxTableCell* top = CellOfColumnSelectionArea(AResult)) {
      BeginTableColumnsSelection(AResult, *top);
      return;
    }
    if (TdxTableCell* first = FirstCellOfRowSelectionArea(AResult)) {
      BeginTableRowSelection(AResult, *first);
      return;
    }
    if (TdxTableCell* cell = CellOfSelectionMargin(AResult)) {
      BeginTableCellsSelection(AResult, *cell);
      return;
    }
  }
  if (ShouldSelectEntireRow(AResult)) {
    BeginLineSelection(AResult);
    return;
  }
  if (IsAddingToSelection()) {
    // While adding, a press on another part is dropped, so the ranges already selected survive and
    // no text box is left.
    if (AResult.PieceTable() != ActivePieceTable()) return;
    // The new item has to be opened before the character selection moves the caret, so that the
    // press changes this item and not the previous one. HandleClickInText, by contrast, clears the
    // other items.
    if (auto* selection = static_cast<TdxSelection*>(DocumentModel()->Selection()))
      selection->BeginMultiSelection(ActivePieceTable());
    BeginCharacterSelection(AResult);
    return;
  }
  if (IsHeldWithPress(TdxVkShift, TShiftStateItem::ssShift)) {
    const auto* selection =
        DocumentModel() ? static_cast<TdxSelection*>(DocumentModel()->Selection()) : nullptr;
    // The anchor and the number of items are read before the command below changes the selection.
    // Start is used and not NormalizedStart, because the selection may run backwards: one made
    // from 9 back to 4 is to be extended from 9.
    const int32_t anchor = selection != nullptr ? selection->Start() : 0;
    const bool single = selection != nullptr && selection->ItemCount() == 1;
    ExecutePointCommand(TdxControlCommandRole::ExtendSelectionToPhysicalPoint, AResult.PhysicalPoint());
    // From one cell into another: the whole cells between them, as a drag would select them.
    if (single && AResult.TableCell() != nullptr)
      TdxContinueSelectionByTableCellsMouseHandlerState::SelectCellsBetween(
          *DocumentModel(), ActivePieceTable(), anchor, AResult.TableCell()->Cell());
    return;
  }
  // Reached without a modifier that applied earlier. A picture is tested before plain text because
  // it lies in the text's own piece table and would otherwise just receive a caret.
  if (IsInlinePictureHit(AResult)) {
    SelectInlinePicture(AResult);
    return;
  }
  if (AResult.PieceTable() == ActivePieceTable()) {
    HandleClickInText(AResult);
    return;
  }
  if (IsOutsideActiveTextBox(AResult)) HandleClickOutsideActiveTextBox(AResult);
}

// Answers true when a text box is being edited and the hit belongs elsewhere. An object anchored
// inside the edited text is not outside. The edited box itself is anchored in the surrounding
// text, so its own floating box does not count as inside; HandleMouseDown asks this after presses
// in the active text have been taken.
bool TdxRichEditMouseDefaultState::IsOutsideActiveTextBox(const TdxRichEditHitTestResult& AResult) const {
  const TdxPieceTable* active = ActivePieceTable();
  if (AResult.DetailsLevel() == TdxLayoutDetailsLevel::None || !active || !active->ContentType() ||
      !active->ContentType()->IsTextBox())
    return false;
  const TdxFloatingObjectBox* box = AResult.FloatingObjectBox();
  return !box || box->PieceTable() != active;
}

void TdxRichEditMouseDefaultState::HandleClickOutsideActiveTextBox(const TdxRichEditHitTestResult& AResult) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  TdxDocumentModel* model = DocumentModel();
  if (!model) return;
  // The cast relies on IsOutsideActiveTextBox having found a text box content type, so this method
  // must not be called without that test.
  const auto* story = static_cast<const TdxTextBoxContentType*>(ActivePieceTable()->ContentType());
  const TdxFloatingObjectAnchorRun* anchor = story->AnchorRun();
  // The box is left for the text it floats in (a header's when it floats in a header); the press
  // then meets that text as any press does: its character, or an object floating there.
  auto* outer = anchor ? static_cast<TdxPieceTable*>(anchor->PieceTable()) : nullptr;
  // A story with no anchor run has no surrounding text to return to, so editing goes back to the
  // main text.
  if (!outer) outer = static_cast<TdxPieceTable*>(model->MainPieceTable());
  // A section is passed just for a part other than the main text, and is taken from the page area
  // that was hit when that area shows this very part. Otherwise it stays null.
  TdxSection* section = nullptr;
  if (!outer->IsMain())
    if (const TdxPageArea* area = AResult.PageArea(); area && area->PieceTable() == outer)
      section = area->Section();
  Controller()->BeginControlUpdate();
  platform::TryFinally(
      [&] {
        model->SetActivePieceTable(outer, section);
        ClearMultiSelection();
      },
      [this] { Controller()->EndControlUpdate(); });
  // The press is tested anew from its point, because AResult was made for the text box's piece
  // table. The check that the switch really happened also ends the recursion: had the text box
  // stayed active, the same press would come back here without end. With a box inside a box, each
  // round moves one level outwards.
  if (ActivePieceTable() == outer) HandleMouseDown(AResult.PhysicalPoint());
}

// A press on the highlight may be the start of moving the selected content, so the selection is
// kept for now and reset on mouse up. Anywhere else the old items are cleared and a new character
// selection begins.
void TdxRichEditMouseDefaultState::HandleClickInText(const TdxRichEditHitTestResult& AResult) {
  if (IsPointInSelection(AResult)) {
    BeginContentDrag(AResult, true);
    return;
  }
  ClearMultiSelection();
  BeginCharacterSelection(AResult);
}

void TdxRichEditMouseDefaultState::BeginCharacterSelection(const TdxRichEditHitTestResult& AResult) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  auto characters = std::make_shared<TdxContinueSelectionByCharactersMouseHandlerState>(
      Controller(), TdxBoxAccessorKind::Character, AResult);
  // The helper becomes the current state before the caret is placed. From the switch on, the
  // controller may no longer hold this state, so the pointer taken above keeps it alive for the
  // PlaceCaretAtPoint call.
  auto helper = std::make_shared<TdxBeginMouseDragHyperlinkClickHandleHelperState>(Controller(), characters,
                                                                                   AResult.PhysicalPoint());
  Controller()->SwitchStateCore(helper, AResult.PhysicalPoint());
  PlaceCaretAtPoint(AResult.PhysicalPoint());
}

void TdxRichEditMouseDefaultState::BeginLineSelection(const TdxRichEditHitTestResult& AResult) {
  ExecutePointCommand(TdxControlCommandRole::SelectLine, AResult.PhysicalPoint());
  ClearMultiSelection();
  BeginDragHelper(AResult, std::make_shared<TdxContinueSelectionByLinesMouseHandlerState>(
                               Controller(), TdxBoxAccessorKind::Row, AResult));
}

// AResetSelectionOnMouseUp tells the helper what a press without a drag means. It is true for a
// press on selected text and false for a picture or object that the same press has just selected,
// which has to stay selected.
void TdxRichEditMouseDefaultState::BeginContentDrag(const TdxRichEditHitTestResult& AResult,
                                                    bool AResetSelectionOnMouseUp) {
  TdxRichEditMouseStatePtr dragState = CreateDragState(AResult);
  // Where content cannot be dragged, a drag from inside the selection selects anew.
  if (!dragState)
    dragState = std::make_shared<TdxContinueSelectionByCharactersMouseHandlerState>(
        Controller(), TdxBoxAccessorKind::Character, AResult);
  auto helper = std::make_shared<TdxBeginContentDragHelperState>(Controller(), std::move(dragState),
                                                                 AResult.PhysicalPoint());
  helper->SetResetSelectionOnMouseUp(AResetSelectionOnMouseUp);
  Controller()->SwitchStateCore(helper, AResult.PhysicalPoint());
}

TdxRichEditMouseStatePtr TdxRichEditMouseDefaultState::CreateDragState(
    const TdxRichEditHitTestResult& AResult) {
  // A hit can carry a floating box and an inline picture together. The picture belongs to the text
  // and is dragged as content, in agreement with ShouldSelectFloatingObject.
  if (AResult.FloatingObjectBox() && !IsInlinePictureHit(AResult))
    return Controller()->CreateDragFloatingObjectState(AResult);
  return Controller()->CreateDragContentState(&AResult);
}

// Repeats the two tests a press makes, nearest hit first and then the page, but gives the result
// back instead of acting on it. It may be null, so callers check it.
std::unique_ptr<TdxRichEditHitTestResult> TdxRichEditMouseDefaultState::HitTestAgain(
    const TPoint& APoint) const {
  if (std::unique_ptr<TdxRichEditHitTestResult> result = CalculateNearestHitTest(APoint)) return result;
  TdxRichEditView* view = ActiveView();
  return view ? view->CalculateNearestPageHitTest(APoint, false) : nullptr;
}

void TdxRichEditMouseDefaultState::SelectInlinePicture(const TdxRichEditHitTestResult& AResult) {
  // Requires a hit for which IsInlinePictureHit was true: that guarantees a box and a position in
  // the active piece table. A picture takes one position, so one at 12 is selected as 12 to 13.
  const int32_t p = AResult.Box()->GetFirstPosition(ActivePieceTable()).LogPosition();
  // Copied before the selection changes, since the point is needed for the new hit test.
  const TPoint point = AResult.PhysicalPoint();
  SelectRange(p, p + 1, true);
  // The selection's update may lay the paragraph out again (the window repaints what changed),
  // freeing the boxes AResult points to: the drag starts from the press tested anew.
  const std::unique_ptr<TdxRichEditHitTestResult> fresh = HitTestAgain(point);
  // The drag begins only if the fresh hit still finds a picture on the new highlight; if the
  // layout has moved it away, the picture stays selected and no drag starts.
  if (fresh && IsInlinePictureHit(*fresh) && IsPointInSelection(*fresh)) BeginContentDrag(*fresh, false);
}

// Selects the object through its anchor, which takes one position in the text: an anchor at 7
// gives the range 7 to 8. The context menu passes false for AAllowDrag, so that a right click
// selects without starting a drag.
void TdxRichEditMouseDefaultState::SelectFloatingObject(const TdxRichEditHitTestResult& AResult,
                                                        bool AAllowDrag) {
  TdxFloatingObjectBox* box = AResult.FloatingObjectBox();
  if (!box || box->PieceTable() != ActivePieceTable()) return;
  const int32_t start = box->GetFirstPosition(ActivePieceTable()).LogPosition();
  const TPoint point = AResult.PhysicalPoint();
  SelectRange(start, start + 1, true);
  if (!AAllowDrag) return;
  // As for an inline picture: AResult's boxes may be gone with the layout the selection redrew.
  const std::unique_ptr<TdxRichEditHitTestResult> fresh = HitTestAgain(point);
  // For a floating object the position tested is its anchor, which lies in the range just
  // selected, so the test fails only when the point now meets something else.
  if (fresh && fresh->FloatingObjectBox() && IsPointInSelection(*fresh)) BeginContentDrag(*fresh, false);
}

// --- double and triple clicks --------------------------------------------------------------------

bool TdxRichEditMouseDefaultState::TryEnterTextBox(const TdxRichEditHitTestResult& AResult) {
  TdxFloatingObjectBox* box = AResult.FloatingObjectBox();
  TdxDocumentModel* model = DocumentModel();
  // Returns false for a read-only control and for a box anchored outside the active text. The
  // double click then goes on to the other tests.
  if (!box || !model || !InnerControl() || !InnerControl()->IsEditable() ||
      box->PieceTable() != ActivePieceTable())
    return false;
  TdxFloatingObjectAnchorRun* run = box->GetFloatingObjectRun();
  // The cast yields null for content other than a text box, such as a picture, which leaves the
  // story null and ends the attempt below.
  auto* content = run ? dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content()) : nullptr;
  TdxTextBoxContentType* story = content ? content->StoryTextBox() : nullptr;
  if (!story || !story->PieceTable() || story->PieceTable() == ActivePieceTable()) return false;
  // A box of a chain is edited in the story the chain shows; the caret goes where the press was,
  // in whichever box of the chain that is.
  model->SetActivePieceTable(story->PieceTable(), nullptr);
  // Placed after the switch, so that the command works in the box's text and not in the text
  // around it.
  PlaceCaretAtPoint(AResult.PhysicalPoint());
  return true;
}

// Looks for the page area under the point in whichever piece table it shows; a search limited to
// the active one would not find a header while the body is edited. The page and the area must be
// hit exactly. A result that is returned always has a page area, and
// ShouldActivatePieceTableOnDoubleClick uses it without checking.
std::unique_ptr<TdxRichEditHitTestResult> TdxRichEditMouseDefaultState::HitTestForPieceTableSwitch(
    const TPoint& APoint) const {
  TdxRichEditView* view = ActiveView();
  TdxPieceTable* pieceTable = ActivePieceTable();
  if (!view || !pieceTable) return nullptr;
  TdxRichEditHitTestRequest request(pieceTable);
  request.PhysicalPoint = APoint;
  request.DetailsLevel = TdxLayoutDetailsLevel::Character;
  request.Accuracy = TdxHitTestAccuracyFlags::ExactPage | TdxHitTestAccuracyFlags::ExactPageArea;
  request.SearchAnyPieceTable = true;
  std::unique_ptr<TdxRichEditHitTestResult> result = view->HitTestCore(request, true);
  if (!result || !result->IsValid(TdxLayoutDetailsLevel::PageArea) || !result->PageArea()) return nullptr;
  return result;
}

bool TdxRichEditMouseDefaultState::ShouldActivatePieceTableOnDoubleClick(
    const TdxRichEditHitTestResult& AResult) const {
  const TdxCustomPieceTable* area = AResult.PageArea()->PieceTable();
  if (!area || area == ActivePieceTable()) return false;
  // Text boxes are entered through the box itself; a picture or shape opens nothing.
  if (AResult.FloatingObjectBox()) return false;
  // Headers and footers are edited in place only where the pages show them.
  return InnerControl() && InnerControl()->ActiveViewType() == TdxRichEditViewType::PrintLayout;
}

bool TdxRichEditMouseDefaultState::TrySwitchPieceTable(const TPoint& APoint) {
  std::unique_ptr<TdxRichEditHitTestResult> result = HitTestForPieceTableSwitch(APoint);
  if (!result || !ShouldActivatePieceTableOnDoubleClick(*result)) return false;
  TdxPageArea* area = result->PageArea();
  // Stays -1 when the hit page is not among the layout's pages. The index counts from 0, so a hit
  // on the third page gives 2, and the loop stops at the first match.
  int32_t pageIndex = -1;
  if (TdxRichEditView* view = ActiveView(); view && view->DocumentLayout() && result->Page()) {
    const TdxPageCollection& pages = view->DocumentLayout()->Pages();
    for (int32_t i = 0; i < pages.Count() && pageIndex < 0; ++i)
      if (pages[i] == result->Page()) pageIndex = i;
  }
  std::unique_ptr<TdxControlCommand> command =
      TdxControlCommandRegistry::CreateRoleCommand(TdxControlCommandRole::ChangeActivePieceTable, Control());
  auto* change = dynamic_cast<IdxChangeActivePieceTableCommand*>(command.get());
  if (!change) return false;
  auto* target = static_cast<TdxPieceTable*>(area->PieceTable());
  // The main text gets no section; another part is passed with the section of the area that was
  // hit.
  change->SetNewActivePieceTable(target, target->IsMain() ? nullptr : area->Section(), pageIndex);
  command->Execute();
  // The command may leave the active part unchanged. Returning false then lets the double click
  // select as usual instead of placing a caret in the wrong text.
  if (ActivePieceTable() != target) return false;
  // The caret where the double click was, in the part now edited, as a click there puts it.
  ClearMultiSelection();
  PlaceCaretAtPoint(APoint);
  return true;
}

// Tries to enter a text box first, then to switch to another part of the page, and selects text
// only when neither applies. The pointer keeps this state alive, because the selection helpers go
// on using it after the controller has switched.
void TdxRichEditMouseDefaultState::HandleMouseDoubleClick(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  WithLayout([&] {
    std::unique_ptr<TdxRichEditHitTestResult> result = CalculateNearestHitTest(AArgs.MousePos);
    // A double click on a text box of the text being edited goes into the box's text.
    if (result && TryEnterTextBox(*result)) return;
    // On a header or footer of the print layout it opens that part for editing; on the body while
    // a header, footer or text box is edited it returns to the body.
    if (TrySwitchPieceTable(AArgs.MousePos)) return;
    if (!result || result->PieceTable() != ActivePieceTable()) return;
    // Each area selects one unit more than a single press there: the cell margin takes the row
    // instead of the cell, the area beside a line takes the paragraph instead of the line, and
    // text takes a word instead of a caret.
    if (TdxTableCell* cell = CellOfSelectionMargin(*result))
      BeginTableRowSelection(*result, *cell);
    else if (ShouldSelectEntireRow(*result))
      BeginParagraphSelection(*result);
    else
      BeginWordSelection(*result);
  });
}

TdxTableCell* TdxRichEditMouseDefaultState::CellOfSelectionMargin(const TdxRichEditHitTestResult& AResult) {
  // The band between a cell's left edge and its text: as wide as the cell's left margin. A cell
  // view info's text left counts from the table's origin (its text offset), not from the cell.
  const TdxTableCellViewInfo* cell = AResult.TableCell();
  if (!cell || !cell->Cell()) return nullptr;
  const int32_t x = AResult.LogicalPoint().X;
  const int32_t margin = cell->TextLeft() - cell->TextOffset();
  // With a text left of 120, a text offset of 100 and a cell at 300, the margin is 20 and the band
  // covers 300 to 319. The right end is excluded because the text begins there; a margin of 0
  // leaves no band at all.
  return x >= cell->Left() && x < cell->Left() + margin ? cell->Cell() : nullptr;
}

TdxTableCell* TdxRichEditMouseDefaultState::FirstCellOfRowSelectionArea(
    const TdxRichEditHitTestResult& AResult) {
  // Left of a table row's first cell, beside the row: a press there is for the whole row.
  const TdxTableCellViewInfo* cell = AResult.TableCell();
  TdxTableRowViewInfoBase* row = cell ? cell->GetTableRow() : nullptr;
  const TdxTableCellViewInfo* first = row ? row->Cells().First() : nullptr;
  // A point exactly on a character is in text and not beside the row, so it is turned away even
  // when it lies left of the first cell's edge.
  if (!first || !first->Cell() || (AResult.Accuracy() & TdxHitTestAccuracyFlags::ExactCharacter) != 0)
    return nullptr;
  return AResult.LogicalPoint().X < first->Left() ? first->Cell() : nullptr;
}

TdxTableCell* TdxRichEditMouseDefaultState::CellOfColumnSelectionArea(
    const TdxRichEditHitTestResult& AResult) {
  if ((AResult.Accuracy() & TdxHitTestAccuracyFlags::ExactTableCell) == 0) return nullptr;
  const TdxTableCellViewInfo* cell = AResult.TableCell();
  TdxTableRowViewInfoBase* row = cell ? cell->GetTableRow() : nullptr;
  // Columns are selected from the top edge of the table, so cells below the first row give no such
  // area.
  if (!row || !cell->Cell() || !cell->Cell()->Row() || cell->Cell()->Row()->IndexInTable() != 0)
    return nullptr;
  const TdxTableCellVerticalAnchor* top = row->TopAnchor();
  const TdxTableCellVerticalAnchor* bottom = row->BottomAnchor();
  if (!top || !bottom) return nullptr;
  const TdxDocumentModel* model =
      AResult.PieceTable() ? dynamic_cast<const TdxDocumentModel*>(AResult.PieceTable()->DocumentModel())
                           : nullptr;
  const TdxDocumentLayoutUnitConverter* converter = model ? model->LayoutUnitConverter() : nullptr;
  // The top border and a few pixels under it: the cell's first line of text starts about as low,
  // and a press on that text is a press in the text (the drag height reached well into it).
  constexpr int32_t stripPixels = 3;
  // The pixel strip is converted to layout units at the screen's resolution, so that it keeps its
  // size on the screen. Without a converter the number is used as it is.
  const int32_t strip =
      converter ? converter->PixelsToLayoutUnits(stripPixels, converter->ScreenDpi()) : stripPixels;
  // The row's height caps the band so that it cannot reach into the next row. With a text indent
  // of 2 and a strip of 3 the band is 5, so a row from 100 to 120 accepts 100 to 105, both ends
  // included; a row only 4 high gets a band of 4.
  const int32_t band =
      std::min(top->BottomTextIndent() + strip, bottom->VerticalPosition() - top->VerticalPosition());
  const int32_t y = AResult.LogicalPoint().Y;
  return y >= top->VerticalPosition() && y <= top->VerticalPosition() + band ? cell->Cell() : nullptr;
}

void TdxRichEditMouseDefaultState::BeginTableColumnsSelection(const TdxRichEditHitTestResult& AResult,
                                                              TdxTableCell& ACell) {
  TdxTable* table = ACell.Table();
  TdxDocumentModel* model = DocumentModel();
  if (!table || !model) return;
  auto* selection = static_cast<TdxSelection*>(model->Selection());
  // A new item is opened before the columns are selected, so that with Ctrl the earlier ranges are
  // left in place.
  if (IsAddingToSelection()) selection->BeginMultiSelection(ActivePieceTable());
  const int32_t first = ACell.GetStartColumnIndexConsiderRowGrid();
  // The end column is worked out from the start column on the table's grid, so the range follows
  // the columns the cell occupies and not its place in the row.
  TdxContinueSelectionByTableColumnsMouseHandlerState::SelectColumns(
      *model, *table, first, ACell.GetEndColumnIndexConsiderRowGrid(first));
  // The columns are selected first because the drag state is given the start of the finished
  // selection, along with the column the drag began in.
  BeginDragHelper(AResult,
                  std::make_shared<TdxContinueSelectionByTableColumnsMouseHandlerState>(
                      Controller(), table, first, selection->NormalizedStart(), AResult.PhysicalPoint()));
}

void TdxRichEditMouseDefaultState::BeginTableCellsSelection(const TdxRichEditHitTestResult& AResult,
                                                            TdxTableCell& ACell) {
  TdxDocumentModel* model = DocumentModel();
  if (!model || !ACell.Table()) return;
  auto* selection = static_cast<TdxSelection*>(model->Selection());
  if (IsAddingToSelection()) selection->BeginMultiSelection(ActivePieceTable());
  // The same cell serves as both corners, which selects just this one; the drag state created
  // below then starts from it.
  TdxContinueSelectionByTableCellsMouseHandlerState::SelectCells(*model, &ACell, &ACell);
  BeginDragHelper(AResult,
                  std::make_shared<TdxContinueSelectionByTableCellsMouseHandlerState>(
                      Controller(), &ACell, selection->NormalizedStart(), AResult.PhysicalPoint(), true));
}

// Selects the row of ACell and prepares a drag over further rows. It serves both a press left of
// the table and a double click in a cell's margin. Unlike the column and cell versions it opens no
// new selection item for Ctrl.
void TdxRichEditMouseDefaultState::BeginTableRowSelection(const TdxRichEditHitTestResult& AResult,
                                                          TdxTableCell& ACell) {
  TdxTable* table = ACell.Table();
  TdxDocumentModel* model = DocumentModel();
  if (!table || !model || !ACell.Row()) return;
  const int32_t row = ACell.Row()->IndexInTable();
  TdxContinueSelectionByTableRowsMouseHandlerState::SelectRows(*model, *table, row, row);
  // Read after SelectRows, so it is the start of the selected row and not of whatever was selected
  // before.
  const int32_t start = static_cast<TdxSelection*>(model->Selection())->NormalizedStart();
  BeginDragHelper(AResult, std::make_shared<TdxContinueSelectionByTableRowsMouseHandlerState>(
                               Controller(), table, row, start, AResult.PhysicalPoint()));
}

void TdxRichEditMouseDefaultState::HandleMouseTripleClick(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  WithLayout([&] {
    std::unique_ptr<TdxRichEditHitTestResult> result = CalculateNearestHitTest(AArgs.MousePos);
    if (!result || result->PieceTable() != ActivePieceTable()) return;
    // Beside a line the third click selects the whole document, since the second already took the
    // paragraph. In text, where the second click took a word, the third takes the paragraph.
    if (ShouldSelectEntireRow(*result)) {
      if (auto command =
              TdxControlCommandRegistry::CreateRoleCommand(TdxControlCommandRole::SelectAll, Control()))
        command->Execute();
      return;
    }
    BeginParagraphSelection(*result);
  });
}

void TdxRichEditMouseDefaultState::BeginWordSelection(const TdxRichEditHitTestResult& AResult) {
  auto words = std::make_shared<TdxContinueSelectionByWordsMouseHandlerState>(
      Controller(), TdxBoxAccessorKind::Character, AResult);
  // The switch comes first and the word is selected afterwards, so the caller must keep this state
  // alive meanwhile; the double click handler does.
  BeginDragHelper(AResult, words);
  TdxWordsDocumentModelIterator iterator(ActivePieceTable());
  // When adding, the word is found from the character that was hit, because the selection's
  // normalized start need not be where the click was. Without Ctrl, or without a character in the
  // hit, the word at the start of the selection replaces everything selected.
  if (IsAddingToSelection() && AResult.Character())
    AddIteratorRangeToSelection(iterator,
                                AResult.Character()->GetFirstPosition(ActivePieceTable()).LogPosition());
  else
    SelectIteratorRange(iterator);
}

void TdxRichEditMouseDefaultState::BeginParagraphSelection(const TdxRichEditHitTestResult& AResult) {
  auto paragraphs = std::make_shared<TdxContinueSelectionByParagraphsMouseHandlerState>(
      Controller(), TdxBoxAccessorKind::Character, AResult);
  BeginDragHelper(AResult, paragraphs);
  // The first press of the series put the caret on the clicked character.
  TdxParagraphsDocumentModelIterator iterator(ActivePieceTable());
  SelectIteratorRange(iterator);
}

void TdxRichEditMouseDefaultState::SelectIteratorRange(TdxPieceTableIterator& AIterator) {
  TdxDocumentModel* model = DocumentModel();
  auto* selection = model ? static_cast<TdxSelection*>(model->Selection()) : nullptr;
  if (!selection) return;
  const TdxDocumentModelPosition p =
      TdxDocumentModelPosition::LogPositionToModelPosition(ActivePieceTable(), selection->NormalizedStart());
  // A position that already starts an element is kept, since MoveBack from there would go to the
  // element before it. For a word from 4 to 8, position 5 moves back to 4 and position 4 stays;
  // the end is 8 in both cases.
  const int32_t start = AIterator.IsNewElement(p) ? p.LogPosition() : AIterator.MoveBack(p).LogPosition();
  const int32_t end = AIterator.MoveForward(p).LogPosition();
  SelectRange(start, end, true);
}

// Works out the range like SelectIteratorRange, but from a given position, and adds it as a new
// item. The item is opened just before SelectRange, whose false argument makes it fill that item
// and leave the others alone.
void TdxRichEditMouseDefaultState::AddIteratorRangeToSelection(TdxPieceTableIterator& AIterator,
                                                               int32_t APosition) {
  const TdxDocumentModelPosition p =
      TdxDocumentModelPosition::LogPositionToModelPosition(ActivePieceTable(), APosition);
  const int32_t start = AIterator.IsNewElement(p) ? p.LogPosition() : AIterator.MoveBack(p).LogPosition();
  const int32_t end = AIterator.MoveForward(p).LogPosition();
  if (auto* selection = static_cast<TdxSelection*>(DocumentModel()->Selection()))
    selection->BeginMultiSelection(ActivePieceTable());
  SelectRange(start, end, false);
}

// --- the context menu, hover and drops -----------------------------------------------------------

bool TdxRichEditMouseDefaultState::HandlePopupMenu(const TdxMouseEventArgs& AArgs) {
  // Another button is refused without touching the selection.
  if (!AArgs.Buttons.Contains(TMouseButton::mbRight)) return false;
  // The answer turns false only when the hit lies in another piece table; a point that hits
  // nothing still answers true and changes nothing.
  bool answer = true;
  WithLayout([&] {
    std::unique_ptr<TdxRichEditHitTestResult> result = CalculateNearestHitTest(AArgs.MousePos);
    if (!result) return;
    if (ShouldSelectFloatingObject(*result)) {
      auto* selection = static_cast<TdxSelection*>(DocumentModel()->Selection());
      const int32_t anchor = result->FloatingObjectBox()->GetFirstPosition(ActivePieceTable()).LogPosition();
      // An object that is already selected on its own is left as it is. With the anchor at 7 that
      // means exactly 7 to 8; a wider selection that merely contains the anchor is replaced by the
      // object.
      if (!selection || selection->NormalizedStart() != anchor || selection->NormalizedEnd() != anchor + 1)
        SelectFloatingObject(*result, false);
      return;
    }
    if (result->PieceTable() == ActivePieceTable()) {
      const int32_t position = HitLogPosition(*result);
      // A right click on the selection keeps it, so that the menu can act on it. Elsewhere, and
      // also when the hit has no position and -1 is tested, the caret moves to the click.
      if (!IsMouseDownInSelection(position)) {
        ClearMultiSelection();
        PlaceCaretAtPoint(AArgs.MousePos);
      }
      return;
    }
    answer = false;
  });
  return answer;
}

bool TdxRichEditMouseDefaultState::IsActiveObjectHyperlink() const {
  const TdxField* field = Controller()->ActiveObject();
  TdxPieceTable* pieceTable = ActivePieceTable();
  return field && pieceTable && pieceTable->IsHyperlinkField(field);
}

// Follows the order in which HandleMouseDown tests a press, with the comment cursor added after
// the hot zones. A null hit gives the default cursor.
TdxRichEditCursor TdxRichEditMouseDefaultState::CalculateCursor(
    const TdxRichEditHitTestResult* AResult) const {
  if (!AResult) return TdxRichEditCursor::Default;
  // A hot zone in a read-only control shows the default cursor, matching ActivateHotZone, which
  // refuses it there. The later tests are not consulted in that case.
  if (TdxHotZone* zone = Controller()->CalculateHotZone(*AResult))
    return InnerControl() && InnerControl()->IsEditable() ? zone->Cursor() : TdxRichEditCursor::Default;
  const TdxRichEditCursor comment = TdxMouseCursorCalculator::CommentCursor(*AResult, ActivePieceTable());
  if (comment != TdxRichEditCursor::Default) return comment;
  // These are the conditions of TryBeginTableBorderDrag, so a resize cursor appears just where a
  // press would start resizing.
  if (InnerControl() && InnerControl()->IsEditable() && AResult->PieceTable() == ActivePieceTable()) {
    if (FindTableRowToResize(*AResult)) return TdxRichEditCursor::ResizeRow;
    if (FindTableVirtualColumnToResize(*AResult)) return TdxRichEditCursor::ResizeColumn;
  }
  if (ShouldSelectFloatingObject(*AResult))
    return InnerControl() && InnerControl()->IsEditable() ? TdxRichEditCursor::SizeAll
                                                          : TdxRichEditCursor::Default;
  if (AResult->PieceTable() == ActivePieceTable()) {
    if (CellOfColumnSelectionArea(*AResult)) return TdxRichEditCursor::SelectColumn;
    if (FirstCellOfRowSelectionArea(*AResult)) return TdxRichEditCursor::ReverseArrow;
    if (CellOfSelectionMargin(*AResult)) return TdxRichEditCursor::SelectTableCell;
  }
  if (ShouldSelectEntireRow(*AResult)) return TdxRichEditCursor::ReverseArrow;
  // Over the highlight a press starts a content drag and places no caret, so the text cursor is
  // not shown there.
  if (IsPointInSelection(*AResult)) return TdxRichEditCursor::Default;
  return TdxMouseCursorCalculator::IBeamOver(*AResult);
}

void TdxRichEditMouseDefaultState::UpdateHover(const TdxMouseEventArgs& AArgs,
                                               const TdxRichEditHitTestResult* AResult) {
  TdxRichEditMouseCustomState::UpdateHover(AArgs, AResult);
  // Over a hyperlink the hand appears only while its modifier keys are held, and then overrides
  // what CalculateCursor would choose. Without them the link shows the cursor of ordinary content.
  if (IsActiveObjectHyperlink() && InnerControl() && InnerControl()->IsHyperlinkModifierKeysPress())
    SetMouseCursor(TdxRichEditCursor::Hand);
  else
    SetMouseCursor(CalculateCursor(AResult));
}

TdxRichEditMouseStatePtr TdxRichEditMouseDefaultState::CreateDropState(const TdxDragEventArgs& AArgs) {
  return Controller()->CreateDropState(AArgs);
}

void TdxRichEditMouseDefaultState::DoDragEnter(TdxDragEventArgs& AArgs) {
  if (!AArgs.Data) return;
  TdxRichEditMouseStatePtr state = CreateDropState(AArgs);
  // The new state is asked whether it can take the data before it becomes current. If it cannot,
  // this state stays active and the drag is ignored.
  if (!state || !Controller()->CanDropData(*state, AArgs)) return;
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchStateCore(state, AArgs.Point());
  // The enter event was delivered to this state, so it is handed on after the switch; otherwise
  // the drop state would begin without having seen it.
  state->DoDragEnter(AArgs);
}
