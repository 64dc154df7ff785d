#include "spreadsheet/view/SpreadSheetCellHints.h"

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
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
  if (FVisible) FOwner.Control()->Services().HideTooltip();
  FVisible = false;
}

TdxSpreadSheetTableViewCellHintController::TdxSpreadSheetTableViewCellHintController(
    TdxSpreadSheetTableViewController& AOwner)
    : FOwner(AOwner),
      FDelayTimer(
          std::make_unique<TdxSpreadSheetTimer>(AOwner.Control(), 500, [this] { DelayTimerHandler(); })) {}

TdxSpreadSheetTableViewCellHintController::~TdxSpreadSheetTableViewCellHintController() { Hide(); }

TdxSpreadSheetTableView* TdxSpreadSheetTableViewCellHintController::Sheet() const {
  return FOwner.Control() != nullptr ? FOwner.Control()->ActiveSheetAsTable() : nullptr;
}

String TdxSpreadSheetTableViewCellHintController::HyperlinkHintText(TdxSpreadSheetTableView& ASheet,
                                                                    int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetHyperlink* hyperlink = ASheet.Hyperlinks().FindItem(ARow, AColumn);
  if (hyperlink == nullptr) return String();
  if (hyperlink->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip))
    return hyperlink->ScreenTip();
  String target = hyperlink->Value();
  if (!target.empty() && target[0] == u'=') target.erase(0, 1);
  return platform::Format(platform::GetResourceString(sdxDefaultHyperlinkScreenTip), {target});
}

String TdxSpreadSheetTableViewCellHintController::TargetText() const {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr || sheet != FTargetSheet) return String();
  if (FTarget == TTarget::Comment) {
    TdxSpreadSheetCommentContainer* comment =
        sheet->Containers().FindCommentContainer(FTargetRow, FTargetColumn);
    return comment != nullptr && !comment->Visible() ? comment->Text() : String();
  }
  if (FTarget == TTarget::Hyperlink) return HyperlinkHintText(*sheet, FTargetRow, FTargetColumn);
  return String();
}

void TdxSpreadSheetTableViewCellHintController::Show(TdxSpreadSheetCustomCellViewInfo* AViewInfo) {
  auto* cell = dynamic_cast<TdxSpreadSheetTableViewCellViewInfo*>(AViewInfo);
  TdxSpreadSheetTableView* sheet = Sheet();
  if (FLockHintCount > 0 || sheet == nullptr) return;
  if (cell == nullptr) return Hide();
  const int32_t row = cell->Row();
  const int32_t column = cell->Column();
  if (FTarget != TTarget::None && FTargetSheet == sheet && FTargetRow == row && FTargetColumn == column &&
      (HintPending() || FHintVisible))
    return;
  Hide();
  // A comment shown for good does not pop up again; a hyperlink of the cell shows instead.
  TTarget target = TTarget::None;
  String text;
  if (TdxSpreadSheetCommentContainer* comment = sheet->Containers().FindCommentContainer(row, column);
      comment != nullptr && !comment->Visible()) {
    target = TTarget::Comment;
    text = comment->Text();
  } else if (sheet->Hyperlinks().FindItem(row, column) != nullptr) {
    target = TTarget::Hyperlink;
    text = HyperlinkHintText(*sheet, row, column);
  }
  if (target == TTarget::None) return;
  FTarget = target;
  FTargetSheet = sheet;
  FTargetRow = row;
  FTargetColumn = column;
  FHintText = text;
  FDelayTimer->SetInterval(FOwner.Control()->Services().HintPause());
  FDelayTimer->SetEnabled(true);
}

void TdxSpreadSheetTableViewCellHintController::DelayTimerHandler() {
  FDelayTimer->SetEnabled(false);
  // The comment or hyperlink may have gone while the hint waited.
  const String text = TargetText();
  if (text.empty()) return Hide();
  FHintText = text;
  FHintVisible = true;
  TdxSpreadSheetViewServices& services = FOwner.Control()->Services();
  const TPoint cursor = services.CursorPos();
  const int32_t shift = services.CursorHeight();
  const TRect bounds = FOwner.Control()->Bounds();
  FOwner.HintHelper().ShowHint(FHintText,
                               {cursor.X, cursor.Y + shift, bounds.Width(), bounds.Height() + shift});
}

void TdxSpreadSheetTableViewCellHintController::Hide() {
  FDelayTimer->SetEnabled(false);
  if (FHintVisible) FOwner.HintHelper().HideHint();
  FTarget = TTarget::None;
  FTargetSheet = nullptr;
  FTargetRow = FTargetColumn = -1;
  FHintText.clear();
  FHintVisible = false;
}

void TdxSpreadSheetTableViewCellHintController::LockHint() {
  Hide();
  ++FLockHintCount;
}

void TdxSpreadSheetTableViewCellHintController::UnlockHint() {
  if (FLockHintCount > 0) --FLockHintCount;
}
