#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

class TdxDocumentLayout;
class TdxPage;
class TdxSelectionLayout;

// A page as a view shows it: the laid-out page, the rectangle it takes on the view's surface
// with its share of the gaps between pages (Bounds), the page itself inside it (ClientBounds), its
// comments area and its index among the layout's pages. Held by shared reference: the caret, the
// selection layout and the painters keep page view infos beyond the view's next regeneration.
class TdxPageViewInfo {
 public:
  TdxPageViewInfo(TdxPage* APage, const TRect& ABounds)
      : FPage(APage), FBounds(ABounds), FClientBounds(ABounds) {}
  explicit TdxPageViewInfo(TdxPage* APage) : FPage(APage) {}
  TdxPage* Page() const { return FPage; }
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  const TRect& ClientBounds() const { return FClientBounds; }
  void SetClientBounds(const TRect& AValue) { FClientBounds = AValue; }
  const TRect& CommentsBounds() const { return FCommentsBounds; }
  void SetCommentsBounds(const TRect& AValue) { FCommentsBounds = AValue; }
  int32_t Index() const { return FIndex; }
  void SetIndex(int32_t AValue) { FIndex = AValue; }

 private:
  TdxPage* FPage;  // not owned
  TRect FBounds;
  TRect FClientBounds;
  TRect FCommentsBounds;
  int32_t FIndex = -1;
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
