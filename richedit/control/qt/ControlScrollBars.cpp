/*
 * Ties two scroll bars to whichever view is shown. SetView releases the old view, creates
 * controllers if the new one has none, activates them and only then subscribes its own scroll
 * handler. Extents flow from the view to the bars in UpdateValues; a scroll flows back through the
 * controllers and ends in OnScrolled. SetView changes which bars take up room but places nothing,
 * so Arrange has to follow it.
 */
#include "richedit/control/qt/ControlScrollBars.h"

#include <QStyle>
#include <QWidget>

#include "richedit/view/RichEditView.h"

// The bars are members as well as Qt children of AControl, so this object must be destroyed before
// the control deletes its children.
TdxRichEditControlScrollBars::TdxRichEditControlScrollBars(QWidget& AControl)
    : FVerticalBar(Qt::Vertical, &AControl),
      FHorizontalBar(Qt::Horizontal, &AControl),
      FVertical(&FVerticalBar),
      FHorizontal(&FHorizontalBar) {
  // The bars take no focus: keys belong to the document.
  FVerticalBar.setFocusPolicy(Qt::NoFocus);
  FHorizontalBar.setFocusPolicy(Qt::NoFocus);
  // Without a cursor of their own the bars would show the control's.
  FVerticalBar.setCursor(Qt::ArrowCursor);
  FHorizontalBar.setCursor(Qt::ArrowCursor);
  FVerticalBar.hide();
  FHorizontalBar.hide();
}

TdxRichEditControlScrollBars::~TdxRichEditControlScrollBars() { Release(); }

// Token 0 means not subscribed, and the fields are reset, so a second call does nothing. FView is
// called here, so a view must be detached with SetView(nullptr) before it is destroyed.
void TdxRichEditControlScrollBars::Release() {
  if (FVerticalToken != 0) FVertical.Scroll().Unsubscribe(FVerticalToken);
  if (FHorizontalToken != 0) FHorizontal.Scroll().Unsubscribe(FHorizontalToken);
  FVerticalToken = FHorizontalToken = 0;
  if (FView) FView->DeactivateScrollControllers();
  FView = nullptr;
}

TdxRichEditViewVerticalScrollController* TdxRichEditControlScrollBars::VerticalController() const {
  return FView ? FView->VerticalScrollController() : nullptr;
}

TdxRichEditViewHorizontalScrollController* TdxRichEditControlScrollBars::HorizontalController() const {
  return FView ? FView->HorizontalScrollController() : nullptr;
}

void TdxRichEditControlScrollBars::SetView(TdxRichEditView* AView) {
  if (AView == FView) return;
  Release();
  FView = AView;
  FVerticalBar.setVisible(AView != nullptr);
  FHorizontalBar.setVisible(AView != nullptr);
  if (!AView) return;
  if (!AView->VerticalScrollController())
    AView->SetScrollControllers(
        std::make_unique<TdxScreenRichEditViewVerticalScrollController>(AView, &FVertical, FPlatformAdapter),
        std::make_unique<TdxScreenRichEditViewHorizontalScrollController>(AView, &FHorizontal,
                                                                          FPlatformAdapter));
  AView->ActivateScrollControllers();
  // After the controllers, whose handlers scroll the view first.
  const auto scrolled = [this](IdxOfficeScrollbar*, TdxScrollEventArgs&) {
    if (OnScrolled) OnScrolled();
  };
  FVerticalToken = FVertical.Scroll().Subscribe(scrolled);
  FHorizontalToken = FHorizontal.Scroll().Subscribe(scrolled);
}

void TdxRichEditControlScrollBars::UpdateValues() {
  TdxRichEditViewVerticalScrollController* vertical = VerticalController();
  if (vertical) vertical->UpdateScrollBar();
  if (TdxRichEditViewHorizontalScrollController* horizontal = HorizontalController())
    horizontal->UpdateScrollBar();
  // The vertical bar keeps its values back until they are written here.
  if (vertical) vertical->SynchronizeScrollBar();
}

int32_t TdxRichEditControlScrollBars::VerticalThickness() const {
  // isVisibleTo ignores whether the control itself is on screen yet, so a layout made before the
  // first show already leaves room for the bar.
  return FVerticalBar.isVisibleTo(FVerticalBar.parentWidget()) ? FVerticalBar.sizeHint().width() : 0;
}

int32_t TdxRichEditControlScrollBars::HorizontalThickness() const {
  return FHorizontalBar.isVisibleTo(FHorizontalBar.parentWidget()) ? FHorizontalBar.sizeHint().height() : 0;
}

void TdxRichEditControlScrollBars::Arrange(const QRect& AArea) {
  const int32_t width = VerticalThickness();
  const int32_t height = HorizontalThickness();
  // QRect::right() is the last column inside, hence the + 1: an area from 0, 200 wide, with a 16
  // wide bar gives x = 199 + 1 - 16 = 184. Each bar stops short of the other, which leaves the
  // corner free, and an area smaller than the bars gives length 0.
  FVerticalBar.setGeometry(AArea.right() + 1 - width, AArea.top(), width,
                           std::max(0, AArea.height() - height));
  FHorizontalBar.setGeometry(AArea.left(), AArea.bottom() + 1 - height, std::max(0, AArea.width() - width),
                             height);
}
