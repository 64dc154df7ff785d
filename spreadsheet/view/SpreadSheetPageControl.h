#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Set.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetController.h"

class TdxSpreadSheetCustomView;
class TdxSpreadSheetPageControl;

enum class TdxSpreadSheetPageControlButton : uint8_t {
  sspcbFirst,
  sspcbPrev,
  sspcbNext,
  sspcbLast,
  sspcbNew
};
using TdxSpreadSheetPageControlButtons = platform::Set<TdxSpreadSheetPageControlButton, 8>;

namespace dxSpreadSheetPageControlHitCode {
inline constexpr uint32_t HitAtBackground = 1;
inline constexpr uint32_t HitAtButton = 2;
inline constexpr uint32_t HitAtSplitter = 4;
inline constexpr uint32_t HitAtPageTab = 8;
}  // namespace dxSpreadSheetPageControlHitCode

class TdxSpreadSheetPageControlHitTest : public TdxSpreadSheetCustomHitTest {
 public:
  explicit TdxSpreadSheetPageControlHitTest(TdxSpreadSheetPageControl* AOwner) : FOwner(AOwner) {}
  bool HitAtButton() const { return GetHitCode(dxSpreadSheetPageControlHitCode::HitAtButton); }
  bool HitAtPageTab() const { return GetHitCode(dxSpreadSheetPageControlHitCode::HitAtPageTab); }
  bool HitAtSplitter() const { return GetHitCode(dxSpreadSheetPageControlHitCode::HitAtSplitter); }

 protected:
  void DoCalculate() override;

 private:
  TdxSpreadSheetPageControl* FOwner;  // not owned
};

// A cell of the tab bar: the background, a button, a tab or the splitter.
class TdxSpreadSheetPageControlBackgroundCellViewInfo : public TdxSpreadSheetCellViewInfo {
 public:
  explicit TdxSpreadSheetPageControlBackgroundCellViewInfo(TdxSpreadSheetPageControl* APageControl)
      : TdxSpreadSheetCellViewInfo(APageControl), FPageControl(APageControl) {}
  TdxSpreadSheetPageControl& PageControl() const { return *FPageControl; }
  virtual TcxButtonState State() const { return FState; }
  void SetState(TcxButtonState AValue) { FState = AValue; }
  virtual uint32_t GetHitCode() const { return dxSpreadSheetPageControlHitCode::HitAtBackground; }
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;

  TdxSpreadSheetPageControl* FPageControl;  // not owned
  TcxButtonState FState = TcxButtonState::cxbsNormal;
};

class TdxSpreadSheetPageControlButtonCellViewInfo : public TdxSpreadSheetPageControlBackgroundCellViewInfo {
 public:
  TdxSpreadSheetPageControlButtonCellViewInfo(TdxSpreadSheetPageControl* APageControl,
                                              TdxSpreadSheetPageControlButton AButtonType)
      : TdxSpreadSheetPageControlBackgroundCellViewInfo(APageControl), FButtonType(AButtonType) {}
  TdxSpreadSheetPageControlButton ButtonType() const { return FButtonType; }
  uint32_t GetHitCode() const override { return dxSpreadSheetPageControlHitCode::HitAtButton; }

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;

 private:
  TdxSpreadSheetPageControlButton FButtonType;
};

class TdxSpreadSheetPageControlTabCellViewInfo : public TdxSpreadSheetPageControlBackgroundCellViewInfo {
 public:
  TdxSpreadSheetPageControlTabCellViewInfo(TdxSpreadSheetPageControl* APageControl,
                                           TdxSpreadSheetCustomView* AView);
  TdxSpreadSheetCustomView* View() const { return FView; }
  TcxButtonState State() const override;
  uint32_t GetHitCode() const override { return dxSpreadSheetPageControlHitCode::HitAtPageTab; }
  // The tab's width for its caption (bold on the active sheet).
  int32_t MeasureWidth(platform::Canvas& ACanvas) const;

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;

 private:
  TdxSpreadSheetCustomView* FView;  // not owned
};

class TdxSpreadSheetPageControlSplitterCellViewInfo : public TdxSpreadSheetPageControlBackgroundCellViewInfo {
 public:
  TdxSpreadSheetPageControlSplitterCellViewInfo(TdxSpreadSheetPageControl* APageControl, int32_t AWidth)
      : TdxSpreadSheetPageControlBackgroundCellViewInfo(APageControl), FSplitterWidth(AWidth) {}
  int32_t SplitterWidth() const { return FSplitterWidth; }
  uint32_t GetHitCode() const override { return dxSpreadSheetPageControlHitCode::HitAtSplitter; }
  TdxSpreadSheetCursor GetCursor(TdxSpreadSheetCustomHitTest&) override {
    return TdxSpreadSheetCursor::crHorizontalSplit;
  }

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;

 private:
  int32_t FSplitterWidth;
};

// The geometry of the tab bar: buttons, the tabs from the first visible one, the add button and
// the splitter.
class TdxSpreadSheetPageControlViewInfo {
 public:
  explicit TdxSpreadSheetPageControlViewInfo(TdxSpreadSheetPageControl* APageControl)
      : FPageControl(APageControl) {}
  void Calculate();
  void Draw(platform::Canvas& ACanvas);
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest);
  int32_t MeasureHeight();
  int32_t MeasureWidth();

  const TRect& Bounds() const { return FBounds; }
  const TRect& ClipRect() const { return FClipRect; }
  const TRect& LeftScrollArea() const { return FLeftScrollArea; }
  const TRect& RightScrollArea() const { return FRightScrollArea; }
  int32_t LastVisiblePageIndex() const { return FLastVisiblePageIndex; }
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }
  TdxSpreadSheetCellViewInfoList& Cells() { return FCells; }
  TdxSpreadSheetPageControlButtonCellViewInfo* FindButton(TdxSpreadSheetPageControlButton AButton) const;
  TdxSpreadSheetPageControlTabCellViewInfo* FindTab(const TdxSpreadSheetCustomView* AView) const;

 private:
  void CalculateCells();
  void RightToLeftConversion(const TRect& AClientBounds);
  void AddButton(TdxSpreadSheetPageControlButton AButton, int32_t& AX);

  TdxSpreadSheetPageControl* FPageControl;  // not owned
  std::vector<TdxSpreadSheetCustomView*> FPages;
  TdxSpreadSheetCellViewInfoList FCells;
  TRect FBounds{0, 0, 0, 0};
  TRect FClipRect{0, 0, 0, 0};
  TRect FLeftScrollArea{0, 0, 0, 0};
  TRect FRightScrollArea{0, 0, 0, 0};
  int32_t FLastVisiblePageIndex = 0;
};

// Reorders sheets by dragging their tabs: the drop index follows the tab under the mouse. Held
// over the bar's scroll areas (beside the buttons when tabs are scrolled away, at the right end
// when tabs do not fit) the bar scrolls a tab per tick of its timer.
class TdxSpreadSheetPageControlTabDragAndDropObject {
 public:
  static constexpr int32_t ScrollTimerInterval = 50;

  TdxSpreadSheetPageControlTabDragAndDropObject(TdxSpreadSheetPageControl* APageControl,
                                                TdxSpreadSheetCustomView* AView);
  ~TdxSpreadSheetPageControlTabDragAndDropObject();
  void BeginDragAndDrop();
  void DragAndDrop(const TPoint& APoint, bool& AAccepted);
  void EndDragAndDrop(bool AAccepted);
  int32_t DropIndex() const { return FDropIndex; }
  TdxSpreadSheetTimer& ScrollTimer() const { return *FScrollTimer; }
  // -1 scrolling towards the first tab, +1 towards the last, 0 when the timer is stopped.
  int32_t ScrollStep() const { return FScrollTimer->Enabled() ? FScrollStep : 0; }
  // Where the drop arrows point while a drop is accepted: the hovered tab's side at the top of
  // the bar (a right side one pixel inside the tab), in the control's client coordinates.
  bool DropArrowsVisible() const { return FDropArrowsVisible; }
  TPoint DropArrowsPoint() const { return FDropArrowsPoint; }

 private:
  void ScrollTimerHandler();

  TdxSpreadSheetPageControl* FPageControl;  // not owned
  TdxSpreadSheetCustomView* FView;          // not owned
  int32_t FDropIndex = -1;
  std::unique_ptr<TdxSpreadSheetTimer> FScrollTimer;
  int32_t FScrollStep = 0;
  bool FDropArrowsVisible = false;
  TPoint FDropArrowsPoint{0, 0};
};

class TdxSpreadSheetPageControlController : public TdxSpreadSheetCustomController {
 public:
  TdxSpreadSheetPageControlController(TdxSpreadSheetControl* AControl,
                                      TdxSpreadSheetPageControl* APageControl)
      : TdxSpreadSheetCustomController(AControl), FPageControl(APageControl) {}
  TdxSpreadSheetCustomHitTest* GetHitTest() override;
  // Updates every cell's state from the hit test and the pressed cell.
  void UpdateStates() override;
  // A drag of the tab under the hit test; none while the workbook's structure is locked.
  std::unique_ptr<TdxSpreadSheetPageControlTabDragAndDropObject> CreateDragAndDropObject();
  // The tab drag under way (it starts once a press on a tab moved past the drag threshold with
  // the left button held), or none.
  TdxSpreadSheetPageControlTabDragAndDropObject* DragAndDropObject() const {
    return FDragging ? FDragAndDropObject.get() : nullptr;
  }
  // Ends a drag without moving the sheet (Esc); a splitter drag keeps the width reached.
  void CancelDragAndDrop();
  // A press on the splitter drags it at once: the bar's width follows the pointer.
  bool SplitterDragging() const { return FSplitterDragging; }

 protected:
  void DoMouseDown(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX,
                   int32_t AY) override;
  void DoMouseMove(const TShiftState& AShift, int32_t AX, int32_t AY) override;
  void DoMouseUp(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX,
                 int32_t AY) override;

 private:
  TdxSpreadSheetPageControl* FPageControl;  // not owned
  // Made at a press on a tab; a drag only once the pointer has moved far enough.
  std::unique_ptr<TdxSpreadSheetPageControlTabDragAndDropObject> FDragAndDropObject;
  TPoint FPressPoint{0, 0};
  bool FDragging = false;
  bool FSplitterDragging = false;
  int32_t FSplitterStartX = 0;
  int32_t FSplitterStartWidth = 0;
};

// The sheet tabs below the sheet, on the row of the horizontal scroll bar.
class TdxSpreadSheetPageControl {
 public:
  explicit TdxSpreadSheetPageControl(TdxSpreadSheetControl* AControl);
  ~TdxSpreadSheetPageControl();

  TdxSpreadSheetControl& Control() const { return *FControl; }
  const TdxSpreadSheetPageControlButtons& Buttons() const { return FButtons; }
  void SetButtons(const TdxSpreadSheetPageControlButtons& AValue);
  TColor DropArrowColor() const { return FDropArrowColor; }
  void SetDropArrowColor(TColor AValue) { FDropArrowColor = AValue; }
  int32_t FirstVisiblePageIndex() const { return FFirstVisiblePageIndex; }
  void SetFirstVisiblePageIndex(int32_t AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue);
  TRect Bounds() const { return FVisible ? FViewInfo->Bounds() : TRect{0, 0, 0, 0}; }
  int32_t VisiblePageCount() const;
  TdxSpreadSheetCustomView* GetVisiblePage(int32_t AIndex) const;
  void MakeVisible(TdxSpreadSheetCustomView* AView);
  // Adds a sheet and makes it active unless the new-tab handler takes the click.
  void AddNewPage();

  void Calculate();
  void Changed();
  void Invalidate();

  TdxSpreadSheetPageControlHitTest& HitTest() const { return *FHitTest; }
  TdxSpreadSheetPageControlViewInfo& ViewInfo() const { return *FViewInfo; }
  TdxSpreadSheetPageControlController& Controller() const { return *FController; }

  // Told of a tab drag (sheet indexes of the workbook, hidden sheets included).
  std::function<void(TdxSpreadSheetControl&, int32_t)> OnTabStartDrag;
  std::function<void(TdxSpreadSheetControl&, int32_t, int32_t, bool&)> OnTabDragAndDrop;
  std::function<void(TdxSpreadSheetControl&, int32_t, int32_t)> OnTabEndDrag;

 private:
  TdxSpreadSheetControl* FControl;  // not owned
  TdxSpreadSheetPageControlButtons FButtons{
      TdxSpreadSheetPageControlButton::sspcbFirst, TdxSpreadSheetPageControlButton::sspcbPrev,
      TdxSpreadSheetPageControlButton::sspcbNext, TdxSpreadSheetPageControlButton::sspcbLast,
      TdxSpreadSheetPageControlButton::sspcbNew};
  TColor FDropArrowColor = 0x008000;
  int32_t FFirstVisiblePageIndex = 0;
  bool FVisible = true;
  int32_t FWidth = 0;
  std::unique_ptr<TdxSpreadSheetPageControlHitTest> FHitTest;
  std::unique_ptr<TdxSpreadSheetPageControlViewInfo> FViewInfo;
  std::unique_ptr<TdxSpreadSheetPageControlController> FController;
};
