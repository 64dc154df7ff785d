#pragma once

#include "richedit/model/boxes/BoxHitTest.h"

class TdxPageArea;
class TdxPageAreaCollection;

// The hit test of whole printed pages: a page's header and footer are areas of their own beside
// the body, searched before it.
class TdxPrintLayoutViewBoxHitTestCalculator : public TdxBoxHitTestCalculator {
 public:
  using TdxBoxHitTestCalculator::TdxBoxHitTestCalculator;

  // A request bound to one piece table looks only into the header or footer of that piece table,
  // or into the body for the main piece table; one open to any piece table tries the header, the
  // footer and then the body.
  void ProcessPageAreaCollection(TdxPageAreaCollection* ACollection) override;

 private:
  // True when the area took the point.
  bool HitTestHeaderFooterArea(TdxPageArea* AArea, TdxPageAreaHitTestManager::TPageAreaKind AKind);
  void ProcessSinglePieceTableHeaderFooterArea(TdxPageAreaCollection* ACollection, TdxPageArea* AArea,
                                               TdxPageAreaHitTestManager::TPageAreaKind AKind);
};
