#pragma once

#include <QScrollBar>
#include <functional>
#include <memory>

#include "richedit/view/ScrollControllers.h"
#include "richedit/view/qt/OfficeScrollbar.h"

class QWidget;
class TdxRichEditView;

// The editor's two scroll bars, children of the control at its right and bottom edges. Each view
// keeps the controllers that tie it to the bars, made here the first time the view is shown; only
// the shown view's are active. The view's extents reach the bars whenever UpdateValues runs, and
// what the user does with a bar scrolls the view. The vertical bar keeps the document's full
// height on a 16-bit bar by the adapter's scaling.
class TdxRichEditControlScrollBars {
 public:
  explicit TdxRichEditControlScrollBars(QWidget& AControl);
  ~TdxRichEditControlScrollBars();
  TdxRichEditControlScrollBars(const TdxRichEditControlScrollBars&) = delete;
  TdxRichEditControlScrollBars& operator=(const TdxRichEditControlScrollBars&) = delete;

  // Shows AView through the bars: the previous view's controllers fall silent, AView's (made now
  // on its first showing) take over. None hides both bars.
  void SetView(TdxRichEditView* AView);
  TdxRichEditView* View() const { return FView; }
  // Writes the view's current extents and positions into both bars.
  void UpdateValues();
  // Places the bars along the right and bottom edges of AArea (the control inside its border).
  void Arrange(const QRect& AArea);
  // The room each bar takes from the area.
  int32_t VerticalThickness() const;
  int32_t HorizontalThickness() const;

  QScrollBar& VerticalBar() { return FVerticalBar; }
  QScrollBar& HorizontalBar() { return FHorizontalBar; }
  TdxRichEditViewVerticalScrollController* VerticalController() const;
  TdxRichEditViewHorizontalScrollController* HorizontalController() const;

  // Raised after a bar has scrolled the view, for the control to repaint.
  std::function<void()> OnScrolled;

 private:
  void Release();

  QScrollBar FVerticalBar;
  QScrollBar FHorizontalBar;
  TdxOfficeScrollbar FVertical;
  TdxOfficeScrollbar FHorizontal;
  std::shared_ptr<TdxScreenScrollBarAdapter> FPlatformAdapter = std::make_shared<TdxScreenScrollBarAdapter>();
  TdxRichEditView* FView = nullptr;  // not owned
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&>::Token FVerticalToken = 0;
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&>::Token FHorizontalToken = 0;
};
