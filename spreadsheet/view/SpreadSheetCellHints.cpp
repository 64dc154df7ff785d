/*
 * Drives the hint for the cell under the mouse. Show picks the cell's hidden comment or, failing
 * that, its hyperlink, stores the target as sheet, row and column and starts the delay timer;
 * DelayTimerHandler looks the target up again and puts it on screen; Hide stops the timer and
 * resets the target. An enabled timer means a hint is waiting, FHintVisible that one is up. A
 * comment hint changes the real comment object, so its old bounds are kept for the way back, while
 * a hyperlink hint goes through the tooltip helper.
 */
#include "spreadsheet/view/SpreadSheetCellHints.h"

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"

void TdxSpreadSheetHintHelper::ShowHint(const String& AText, const TRect& AArea) {
  if (FOwner.Control() == nullptr) return;
  FOwner.Control()->Services().ShowTooltip(AText, AArea);
  FVisible = true;
}

void TdxSpreadSheetHintHelper::HideHint() {
  if (FOwner.Control() == nullptr) return;
  // The service is asked only after a ShowHint of this helper, so a tooltip it did not show is
  // left alone.
  if (FVisible) FOwner.Control()->Services().HideTooltip();
  FVisible = false;
}

// The 500 is just a starting interval: Show sets the service's HintPause before it enables the
// timer. The callback holds this, so the controller has to stay at one address.
TdxSpreadSheetTableViewCellHintController::TdxSpreadSheetTableViewCellHintController(
    TdxSpreadSheetTableViewController& AOwner)
    : FOwner(AOwner),
      FDelayTimer(
          std::make_unique<TdxSpreadSheetTimer>(AOwner.Control(), 500, [this] { DelayTimerHandler(); })) {}

// Hide reaches the control and the hint helper through FOwner, so both must still exist when this
// runs.
TdxSpreadSheetTableViewCellHintController::~TdxSpreadSheetTableViewCellHintController() { Hide(); }

TdxSpreadSheetTableView* TdxSpreadSheetTableViewCellHintController::Sheet() const {
  return FOwner.Control() != nullptr ? FOwner.Control()->ActiveSheetAsTable() : nullptr;
}

String TdxSpreadSheetTableViewCellHintController::HyperlinkHintText(TdxSpreadSheetTableView& ASheet,
                                                                    int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetHyperlink* hyperlink = ASheet.Hyperlinks().FindItem(ARow, AColumn);
  if (hyperlink == nullptr) return String();
  // An assigned screen tip wins even when it is empty; DelayTimerHandler then shows nothing.
  if (hyperlink->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip))
    return hyperlink->ScreenTip();
  String target = hyperlink->Value();
  // A value of "=Sheet2!A1" is shown as "Sheet2!A1".
  if (!target.empty() && target[0] == u'=') target.erase(0, 1);
  return platform::Format(platform::GetResourceString(sdxDefaultHyperlinkScreenTip), {target});
}

TdxSpreadSheetCommentContainer* TdxSpreadSheetTableViewCellHintController::TargetComment() const {
  TdxSpreadSheetTableView* sheet = Sheet();
  // The row and column mean something only on the sheet they were taken from; after a change of
  // the active sheet they would find another cell's comment.
  if (FTarget != TTarget::Comment || sheet == nullptr || sheet != FTargetSheet) return nullptr;
  return sheet->Containers().FindCommentContainer(FTargetRow, FTargetColumn);
}

TdxSpreadSheetCommentContainer* TdxSpreadSheetTableViewCellHintController::ShownComment() const {
  return FHintVisible ? TargetComment() : nullptr;
}

void TdxSpreadSheetTableViewCellHintController::ShowComment(TdxSpreadSheetCommentContainer& AComment) {
  // Showing a comment as a hint is no edit of the sheet: its anchors and visibility change
  // outside any change bracket, so nothing reaches the undo list. It stands in front of every
  // other object without being moved in the list: the layout draws it last (ShownComment).
  // Nor does it modify the workbook: what a save writes stays as it was.
  KeepWorkbookModified([&] {
    // Has to be read before the anchors move: HideComment puts the comment back by it.
    FCommentPrevBounds = AComment.Calculator().CalculateBounds();
    // Only the corner of the default position is used, the comment keeps its size: a corner of
    // (200, 40) and old bounds of 120 by 60 give {200, 40, 320, 100}. Cell() must not be null,
    // which DelayTimerHandler checks.
    const TRect place = TdxSpreadSheetCommentContainer::GetDefaultPosition(Sheet(), AComment.Cell());
    AComment.Calculator().UpdateAnchors({place.Left, place.Top, place.Left + FCommentPrevBounds.Width(),
                                         place.Top + FCommentPrevBounds.Height()});
    AComment.SetVisible(true);
  });
}

void TdxSpreadSheetTableViewCellHintController::HideComment(TdxSpreadSheetCommentContainer& AComment) {
  KeepWorkbookModified([&] {
    // Hidden first, so that the move back is made on a comment that is no longer visible.
    AComment.SetVisible(false);
    AComment.Calculator().UpdateAnchors(FCommentPrevBounds);
  });
}

void TdxSpreadSheetTableViewCellHintController::KeepWorkbookModified(const std::function<void()>& AChange) {
  TdxCustomSpreadSheet* book = FOwner.Control() != nullptr ? &FOwner.Control()->SpreadSheet() : nullptr;
  const bool modified = book != nullptr && book->Modified();
  AChange();
  // The flag is only ever taken back, never set: a workbook with unsaved edits stays modified.
  if (book != nullptr && !modified) book->SetModified(false);
}

void TdxSpreadSheetTableViewCellHintController::Show(TdxSpreadSheetCustomCellViewInfo* AViewInfo) {
  auto* cell = dynamic_cast<TdxSpreadSheetTableViewCellViewInfo*>(AViewInfo);
  TdxSpreadSheetTableView* sheet = Sheet();
  // Under a lock even an element that is no cell changes nothing here; LockHint has already hidden
  // the hint.
  if (FLockHintCount > 0 || sheet == nullptr) return;
  if (cell == nullptr) return Hide();
  const int32_t row = cell->Row();
  const int32_t column = cell->Column();
  // Repeated calls for the same cell must neither restart the delay nor take down the hint that is
  // up.
  if (FTarget != TTarget::None && FTargetSheet == sheet && FTargetRow == row && FTargetColumn == column &&
      (HintPending() || FHintVisible))
    return;
  // Must come before the new target is stored, since Hide finds the comment to put back through
  // the old one.
  Hide();
  // A comment shown for good does not pop up again; a hyperlink of the cell shows instead.
  TTarget target = TTarget::None;
  String text;
  if (TdxSpreadSheetCommentContainer* comment = sheet->Containers().FindCommentContainer(row, column);
      comment != nullptr && !comment->Visible()) {
    target = TTarget::Comment;
  } else if (sheet->Hyperlinks().FindItem(row, column) != nullptr) {
    target = TTarget::Hyperlink;
    text = HyperlinkHintText(*sheet, row, column);
  }
  if (target == TTarget::None) return;
  FTarget = target;
  FTargetSheet = sheet;
  FTargetRow = row;
  FTargetColumn = column;
  // Stays empty for a comment, which is shown as itself and not as text.
  FHintText = text;
  FDelayTimer->SetInterval(FOwner.Control()->Services().HintPause());
  FDelayTimer->SetEnabled(true);
}

void TdxSpreadSheetTableViewCellHintController::DelayTimerHandler() {
  // Makes each start fire once; from here on HintPending is false.
  FDelayTimer->SetEnabled(false);
  // The comment or hyperlink may have gone while the hint waited. A comment is shown itself,
  // beside its cell, until the hint is hidden.
  if (FTarget == TTarget::Comment) {
    TdxSpreadSheetCommentContainer* comment = TargetComment();
    // FHintVisible is still false here, so this Hide leaves a comment that was made visible
    // meanwhile as it is.
    if (comment == nullptr || comment->Visible() || comment->Cell() == nullptr) return Hide();
    // Visible first: the layout the comment's showing makes draws it in front.
    FHintVisible = true;
    ShowComment(*comment);
    return;
  }
  TdxSpreadSheetTableView* sheet = Sheet();
  // Built anew, so a hyperlink edited during the delay shows its present target; a changed sheet
  // gives an empty text and ends in Hide.
  const String text = FTarget == TTarget::Hyperlink && sheet != nullptr && sheet == FTargetSheet
                          ? HyperlinkHintText(*sheet, FTargetRow, FTargetColumn)
                          : String();
  if (text.empty()) return Hide();
  FHintText = text;
  FHintVisible = true;
  TdxSpreadSheetViewServices& services = FOwner.Control()->Services();
  const TPoint cursor = services.CursorPos();
  const int32_t shift = services.CursorHeight();
  const TRect bounds = FOwner.Control()->Bounds();
  // The area starts one cursor height below the pointer, to keep the text clear of it: a cursor at
  // (100, 200) with height 20 gives the corner (100, 220).
  FOwner.HintHelper().ShowHint(FHintText,
                               {cursor.X, cursor.Y + shift, bounds.Width(), bounds.Height() + shift});
}

void TdxSpreadSheetTableViewCellHintController::Hide() {
  FDelayTimer->SetEnabled(false);
  // A hint that was still waiting has changed nothing on screen, so neither branch runs for it.
  if (FHintVisible && FTarget == TTarget::Comment) {
    // A comment deleted meanwhile is found no more and left alone.
    if (TdxSpreadSheetCommentContainer* comment = TargetComment(); comment != nullptr && comment->Visible())
      HideComment(*comment);
  } else if (FHintVisible) {
    FOwner.HintHelper().HideHint();
  }
  // Reset last, because TargetComment above needs the target. A second Hide then finds nothing to
  // undo.
  FTarget = TTarget::None;
  FTargetSheet = nullptr;
  FTargetRow = FTargetColumn = -1;
  FHintText.clear();
  FHintVisible = false;
}

void TdxSpreadSheetTableViewCellHintController::LockHint() {
  Hide();
  // Locks are counted: two LockHint calls need two UnlockHint calls before Show works again.
  ++FLockHintCount;
}

void TdxSpreadSheetTableViewCellHintController::UnlockHint() {
  // A surplus unlock is ignored, as a negative count would cancel out the next lock. No hint
  // starts here; the next Show does that.
  if (FLockHintCount > 0) --FLockHintCount;
}
