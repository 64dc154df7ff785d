#pragma once

#include "platform/core/Geometry.h"

class TdxDocumentLayout;
class TdxPage;
class TdxSelectionLayout;

// A page as a view shows it: the laid-out page and the rectangle it takes on the view's surface,
// in the view's zoomed layout units.
class TdxPageViewInfo {
 public:
  TdxPageViewInfo(TdxPage* APage, const TRect& ABounds) : FPage(APage), FBounds(ABounds) {}
  TdxPage* Page() const { return FPage; }
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }

 private:
  TdxPage* FPage;  // not owned
  TRect FBounds;
};

// What the overlay painters and the selection layout items of the layout engine need of the view
// that shows the pages; the views implement it, so the layout never depends on them.
class IdxLayoutView {
 public:
  virtual ~IdxLayoutView() = default;
  // The zoom: layout units on the surface per layout unit of the page.
  virtual float ScaleFactor() const = 0;
  virtual TdxDocumentLayout* DocumentLayout() const = 0;
  // A rectangle of a page's layout placed where the page lies on the surface, in layout units.
  virtual TRect CreatePhysicalRectangle(const TdxPageViewInfo& APageViewInfo, const TRect& ABounds) const = 0;
  // The view's selection layout, whose last document selection layout keeps the handles.
  virtual TdxSelectionLayout* SelectionLayout() const = 0;
};
