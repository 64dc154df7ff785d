#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "richedit/control/RichEditMouseController.h"
#include "richedit/view/PageViewInfoGenerator.h"

class TdxTableRow;
class TdxTableRowViewInfoBase;
class TdxTableViewInfo;

// A vertical border of a table as the mouse moves it: the border between grid positions of one
// table view info, with the limits its neighbours set. Positions are layout units of the page.
struct TdxVirtualTableColumn {
  TdxTableViewInfo* TableViewInfo = nullptr;  // not owned
  int32_t BorderIndex = 0;                    // into the aligned vertical border positions
  int32_t Position = 0;
  int32_t MaxLeftBorder = 0;
  int32_t MaxRightBorder = 0;
  TdxTableRow* Row = nullptr;  // not owned: the row the border was pressed in
};

// The table border under a hit, within two screen pixels: the row whose bottom border it is, or
// the vertical border. None outside a table or away from its borders.
TdxTableRowViewInfoBase* FindTableRowToResize(const TdxRichEditHitTestResult& AResult);
std::optional<TdxVirtualTableColumn> FindTableVirtualColumnToResize(const TdxRichEditHitTestResult& AResult);

// What the two table border drags share: the press's page, the feedback line and Escape.
class TdxResizeTableMouseHandlerStateBase : public TdxRichEditMouseCustomState {
 public:
  TdxResizeTableMouseHandlerStateBase(TdxRichEditMouseController* AController,
                                      const TdxRichEditHitTestResult& AResult);
  ~TdxResizeTableMouseHandlerStateBase() override;

  // Where the reversible line stands now (a Y for rows, an X for columns), layout units of the
  // press's page.
  virtual int32_t FeedbackPosition() const = 0;
  TdxPageViewInfo* PageViewInfo() const { return FPageViewInfo.get(); }

  bool AllowsAutoScroll() const override { return false; }
  void Start() override;
  void Finish() override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  // Escape: back to the default state, the table unchanged.
  void Cancel();

 protected:
  virtual TdxRichEditCursor Cursor() const = 0;
  // The pointer moved to ALogicalPoint of the press's page.
  virtual void ContinueDrag(const TPoint& ALogicalPoint, bool AAltDown) = 0;
  virtual void CommitDrag(bool AAltDown) = 0;
  // Two screen pixels in layout units.
  int32_t SnapTolerance() const;
  bool ExecuteRoleCommand(TdxControlCommandRole ARole, const std::function<bool(TdxControlCommand&)>& ASetUp);

 private:
  void InstallKeyboardHandler();
  void RestoreKeyboardHandler();

  TdxPage* FPage = nullptr;  // not owned: the press's page
  TdxPageViewInfoPtr FPageViewInfo;
  std::shared_ptr<IdxKeyboardHandlerService> FOldKeyboardHandler;
  std::shared_ptr<IdxKeyboardHandlerService> FKeyboardHandler;
};

// Dragging a row's bottom border: the row's height follows, never below its top; the border
// snaps to the other rows' borders within two pixels unless Alt is held. One command at the
// release (ChangeTableRowHeight), none when the border is back where it began.
class TdxResizeTableRowMouseHandlerState : public TdxResizeTableMouseHandlerStateBase {
 public:
  TdxResizeTableRowMouseHandlerState(TdxRichEditMouseController* AController,
                                     const TdxRichEditHitTestResult& AResult,
                                     TdxTableRowViewInfoBase* ATableRow);

  int32_t FeedbackPosition() const override { return FTableRowBottom; }
  int32_t SnapPosition(int32_t AValue, bool AAltDown) const;

 protected:
  TdxRichEditCursor Cursor() const override { return TdxRichEditCursor::ResizeRow; }
  void ContinueDrag(const TPoint& ALogicalPoint, bool AAltDown) override;
  void CommitDrag(bool AAltDown) override;

 private:
  bool IsNearPosition(int32_t AValue, int32_t AAnchorIndex) const;

  TdxTableRowViewInfoBase* FTableRow;  // not owned
  int32_t FMouseCursorOffset = 0;
  int32_t FReferenceTop = 0;
  int32_t FTableRowBottom = 0;
  int32_t FInitialTableRowBottom = 0;
};

// Dragging a vertical border: it stays between its neighbours' limits and snaps to the aligned
// borders of other rows within two pixels unless Alt is held. One command at the release
// (ChangeTableVirtualColumnRight), none when the border is back where it began.
class TdxResizeTableVirtualColumnMouseHandlerState : public TdxResizeTableMouseHandlerStateBase {
 public:
  TdxResizeTableVirtualColumnMouseHandlerState(TdxRichEditMouseController* AController,
                                               const TdxRichEditHitTestResult& AResult,
                                               const TdxVirtualTableColumn& AColumn);

  int32_t FeedbackPosition() const override { return FTableColumnRight; }
  int32_t SnapPosition(int32_t AValue, bool AAltDown) const;
  const TdxVirtualTableColumn& Column() const { return FColumn; }

 protected:
  TdxRichEditCursor Cursor() const override { return TdxRichEditCursor::ResizeColumn; }
  void ContinueDrag(const TPoint& ALogicalPoint, bool AAltDown) override;
  void CommitDrag(bool AAltDown) override;

 private:
  bool IsNearPosition(int32_t AValue, int32_t AIndex) const;

  TdxVirtualTableColumn FColumn;
  int32_t FTableColumnRight = 0;
  int32_t FInitialTableColumnRight = 0;
};
