#include "richedit/control/qt/ControlScrollBars.h"

#include <QStyle>
#include <QWidget>

#include "richedit/view/RichEditView.h"

TdxRichEditControlScrollBars::TdxRichEditControlScrollBars(QWidget& AControl)
    : FVerticalBar(Qt::Vertical, &AControl),
      FHorizontalBar(Qt::Horizontal, &AControl),
      FVertical(&FVerticalBar),
      FHorizontal(&FHorizontalBar) {
  // The bars take no focus: keys belong to the document.
  FVerticalBar.setFocusPolicy(Qt::NoFocus);
  FHorizontalBar.setFocusPolicy(Qt::NoFocus);
  FVerticalBar.setCursor(Qt::ArrowCursor);
  FHorizontalBar.setCursor(Qt::ArrowCursor);
  FVerticalBar.hide();
  FHorizontalBar.hide();
}

TdxRichEditControlScrollBars::~TdxRichEditControlScrollBars() { Release(); }

void TdxRichEditControlScrollBars::Release() {
  if (FVerticalToken != 0) FVertical.Scroll().Unsubscribe(FVerticalToken);
  if (FHorizontalToken != 0) FHorizontal.Scroll().Unsubscribe(FHorizontalToken);
  FVerticalToken = FHorizontalToken = 0;
  if (FView && FView->VerticalScrollController() == FVerticalController.get())
    FView->SetVerticalScrollController(nullptr);
  if (FVerticalController) FVerticalController->Deactivate();
  if (FHorizontalController) FHorizontalController->Deactivate();
  FVerticalController.reset();
  FHorizontalController.reset();
  FView = nullptr;
}

void TdxRichEditControlScrollBars::SetView(TdxRichEditView* AView) {
  if (AView == FView && (AView == nullptr || FVerticalController)) return;
  Release();
  FView = AView;
  FVerticalBar.setVisible(AView != nullptr);
  FHorizontalBar.setVisible(AView != nullptr);
  if (!AView) return;
  FVerticalController =
      std::make_unique<TdxScreenRichEditViewVerticalScrollController>(AView, &FVertical, FPlatformAdapter);
  FHorizontalController = std::make_unique<TdxScreenRichEditViewHorizontalScrollController>(
      AView, &FHorizontal, FPlatformAdapter);
  FVerticalController->Activate();
  FHorizontalController->Activate();
  AView->SetVerticalScrollController(FVerticalController.get());
  // After the controllers, whose handlers scroll the view first.
  const auto scrolled = [this](IdxOfficeScrollbar*, TdxScrollEventArgs&) {
    if (OnScrolled) OnScrolled();
  };
  FVerticalToken = FVertical.Scroll().Subscribe(scrolled);
  FHorizontalToken = FHorizontal.Scroll().Subscribe(scrolled);
}

void TdxRichEditControlScrollBars::UpdateValues() {
  if (FVerticalController) FVerticalController->UpdateScrollBar();
  if (FHorizontalController) FHorizontalController->UpdateScrollBar();
  // The vertical bar keeps its values back until they are written here.
  if (FVerticalController) FVerticalController->SynchronizeScrollBar();
}

int32_t TdxRichEditControlScrollBars::VerticalThickness() const {
  return FVerticalBar.isVisibleTo(FVerticalBar.parentWidget()) ? FVerticalBar.sizeHint().width() : 0;
}

int32_t TdxRichEditControlScrollBars::HorizontalThickness() const {
  return FHorizontalBar.isVisibleTo(FHorizontalBar.parentWidget()) ? FHorizontalBar.sizeHint().height() : 0;
}

void TdxRichEditControlScrollBars::Arrange(const QRect& AArea) {
  const int32_t width = VerticalThickness();
  const int32_t height = HorizontalThickness();
  FVerticalBar.setGeometry(AArea.right() + 1 - width, AArea.top(), width,
                           std::max(0, AArea.height() - height));
  FHorizontalBar.setGeometry(AArea.left(), AArea.bottom() + 1 - height, std::max(0, AArea.width() - width),
                             height);
}
