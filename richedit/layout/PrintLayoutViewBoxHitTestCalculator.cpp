#include "richedit/layout/PrintLayoutViewBoxHitTestCalculator.h"

#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/CustomPieceTable.h"

bool TdxPrintLayoutViewBoxHitTestCalculator::HitTestHeaderFooterArea(
    TdxPageArea* AArea, TdxPageAreaHitTestManager::TPageAreaKind AKind) {
  TdxPageAreaHitTestManager manager(this, AArea);
  manager.SetAreaKind(AKind);
  manager.CalcHitTest(false);
  return HitTestResult()->IsValid(TdxLayoutDetailsLevel::PageArea) && HitTestResult()->PageArea() == AArea;
}

void TdxPrintLayoutViewBoxHitTestCalculator::ProcessSinglePieceTableHeaderFooterArea(
    TdxPageAreaCollection* ACollection, TdxPageArea* AArea, TdxPageAreaHitTestManager::TPageAreaKind AKind) {
  if (HitTestHeaderFooterArea(AArea, AKind)) {
    ACollection->RegisterSuccessfulItemHitTest(*this, AArea);
    return;
  }
  if (IsStrict(TdxHitTestAccuracyFlags::ExactPageArea)) {
    ACollection->RegisterFailedItemHitTest(*this);
    return;
  }
  // Lenient: the point belongs to the area being edited even beside it, only nothing inside the
  // area lies under it. The area itself is recorded too, so that the level is never valid
  // without its area.
  ACollection->RegisterSuccessfulItemHitTest(*this, AArea);
}

void TdxPrintLayoutViewBoxHitTestCalculator::ProcessPageAreaCollection(TdxPageAreaCollection* ACollection) {
  using Kind = TdxPageAreaHitTestManager::TPageAreaKind;
  TdxPage* page = HitTestResult()->Page();
  if (!ACollection || !page) {
    TdxBoxHitTestCalculator::ProcessPageAreaCollection(ACollection);
    return;
  }
  TdxPageArea* header = page->Header();
  TdxPageArea* footer = page->Footer();
  const TdxCustomPieceTable* pieceTable = HitTestRequest().PieceTable;
  if (!HitTestRequest().SearchAnyPieceTable) {
    if (header && header->PieceTable() == pieceTable) {
      ProcessSinglePieceTableHeaderFooterArea(ACollection, header, Kind::Header);
    } else if (footer && footer->PieceTable() == pieceTable) {
      ProcessSinglePieceTableHeaderFooterArea(ACollection, footer, Kind::Footer);
    } else if (!pieceTable || !pieceTable->IsMain()) {
      ACollection->RegisterFailedItemHitTest(*this);
    } else {
      TdxBoxHitTestCalculator::ProcessPageAreaCollection(ACollection);
    }
    return;
  }
  if (header && HitTestHeaderFooterArea(header, Kind::Header)) {
    ACollection->RegisterSuccessfulItemHitTest(*this, header);
    return;
  }
  if (footer && HitTestHeaderFooterArea(footer, Kind::Footer)) {
    ACollection->RegisterSuccessfulItemHitTest(*this, footer);
    return;
  }
  TdxBoxHitTestCalculator::ProcessPageAreaCollection(ACollection);
}
