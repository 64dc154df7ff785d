#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "spreadsheet/view/SpreadSheetViewServices.h"

class TdxSpreadSheetCommentContainer;
class TdxSpreadSheetCustomCellViewInfo;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableViewController;

// The tooltip of the sheet: the window's tooltip service, always with the spreadsheet control
// as its owner.
class TdxSpreadSheetHintHelper {
 public:
  explicit TdxSpreadSheetHintHelper(TdxSpreadSheetTableViewController& AOwner) : FOwner(AOwner) {}
  void ShowHint(const String& AText, const TRect& AArea);
  void HideHint();
  bool Visible() const { return FVisible; }

 private:
  TdxSpreadSheetTableViewController& FOwner;
  bool FVisible = false;
};

// What the sheet shows when the mouse rests on a cell: the cell's hidden comment itself, moved
// beside its cell until the hint goes (then hidden again where it was; none of it enters the undo
// list), or the screen tip (else the target) of the hyperlink over it. A hint starts after the system's hint
// pause; the target is remembered by its cell, so that a layout made again meanwhile or a comment or
// hyperlink removed meanwhile ends in a plain Hide. A program hides the hint before it saves or
// prints, so that a comment shown only as a hint is not written or printed as shown.
class TdxSpreadSheetTableViewCellHintController {
 public:
  explicit TdxSpreadSheetTableViewCellHintController(TdxSpreadSheetTableViewController& AOwner);
  ~TdxSpreadSheetTableViewCellHintController();
  TdxSpreadSheetTableViewCellHintController(const TdxSpreadSheetTableViewCellHintController&) = delete;
  TdxSpreadSheetTableViewCellHintController& operator=(const TdxSpreadSheetTableViewCellHintController&) =
      delete;

  // Starts the hint of a cell's view info (other elements have none yet).
  void Show(TdxSpreadSheetCustomCellViewInfo* AViewInfo);
  void Hide();
  // While locked (a context menu is open) no hint starts.
  void LockHint();
  void UnlockHint();

  bool HintPending() const { return FDelayTimer->Enabled(); }
  bool HintVisible() const { return FHintVisible; }
  const String& HintText() const { return FHintText; }
  // The hidden comment shown as the hint now, which the layout draws in front of every object;
  // none while no comment is shown.
  TdxSpreadSheetCommentContainer* ShownComment() const;
  TdxSpreadSheetTimer& DelayTimer() const { return *FDelayTimer; }

  // The tooltip of a hyperlink over the cell: its screen tip when it has one, else its target
  // without a leading "=" in the control's sentence; empty without a hyperlink.
  static String HyperlinkHintText(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn);

 private:
  enum class TTarget : uint8_t { None, Comment, Hyperlink };
  void DelayTimerHandler();
  TdxSpreadSheetTableView* Sheet() const;
  // The comment of the target's cell as it is now; none when it is gone.
  TdxSpreadSheetCommentContainer* TargetComment() const;
  void ShowComment(TdxSpreadSheetCommentContainer& AComment);
  void HideComment(TdxSpreadSheetCommentContainer& AComment);
  // Runs AChange and gives the workbook back its modified flag as it was before.
  void KeepWorkbookModified(const std::function<void()>& AChange);

  TdxSpreadSheetTableViewController& FOwner;
  std::unique_ptr<TdxSpreadSheetTimer> FDelayTimer;
  TTarget FTarget = TTarget::None;
  TdxSpreadSheetTableView* FTargetSheet = nullptr;  // not owned; compared only
  int32_t FTargetRow = -1;
  int32_t FTargetColumn = -1;
  String FHintText;
  bool FHintVisible = false;
  int32_t FLockHintCount = 0;
  TRect FCommentPrevBounds{0, 0, 0, 0};  // where a comment shown as the hint was
};
