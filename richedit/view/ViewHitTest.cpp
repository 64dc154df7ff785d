/*
 * Answers a point query against laid-out boxes by running hit-test calculators one after another,
 * each narrowing the result that the previous one filled.
 */
#include "richedit/view/ViewHitTest.h"

#include <memory>

#include "richedit/layout/PageController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Row.h"

void PerformHitTest(TdxPageController& APageController, TdxBox* ABox,
                    const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult& AResult) {
  // Relies on the order of the enumerators: a level below Character needs a single pass with the
  // caller's request unchanged.
  if (ARequest.DetailsLevel < TdxLayoutDetailsLevel::Character) {
    APageController.CreateHitTestCalculator(ARequest, &AResult)->CalcHitTest(ABox, false);
    return;
  }
  TdxRichEditHitTestRequest rowRequest = ARequest;
  rowRequest.DetailsLevel = TdxLayoutDetailsLevel::Row;
  APageController.CreateHitTestCalculator(rowRequest, &AResult)->CalcHitTest(ABox, false);
  if (!AResult.IsValid(TdxLayoutDetailsLevel::Row) || !AResult.Row()) return;

  // A box miss returns before the copy back, so AResult keeps the row it already holds and nothing
  // half-filled reaches the caller.
  TdxRichEditHitTestResult boxResult(AResult.DocumentLayout(), AResult.PieceTable());
  boxResult.CopyFrom(AResult);
  TdxRichEditHitTestRequest boxRequest = ARequest;
  boxRequest.DetailsLevel = TdxLayoutDetailsLevel::Box;
  APageController.CreateHitTestCalculator(boxRequest, &boxResult)->CalcHitTest(AResult.Row(), false);
  if (!boxResult.IsValid(TdxLayoutDetailsLevel::Box)) return;
  AResult.CopyFrom(boxResult);

  TdxDocumentLayout* layout = AResult.DocumentLayout();
  if (!layout) return;
  std::unique_ptr<TdxDetailRow> detailRow = layout->CreateDetailRow(AResult.Row());
  const bool strict = (ARequest.Accuracy & TdxHitTestAccuracyFlags::ExactCharacter) != 0;
  // The last pass takes the caller's own request, because the two copies above had their level
  // lowered.
  APageController.CreateHitTestCalculator(ARequest, &AResult)
      ->FastHitTestCharacter(&detailRow->Characters(), strict);
}
