#include "richedit/control/DragFloatingObjectMouseHandlerState.h"

#include <cmath>

#include "platform/core/TryFinally.h"
#include "richedit/layout/FloatingObjectPositionCalculators.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/RichEditView.h"

namespace {

// The origins the layout measures offsets from, in layout units: an offset of the drop is the
// distance of the corner from the origin of the object's position type.
class TdxDropHorizontalOrigin : public TdxFloatingObjectHorizontalPositionCalculator {
 public:
  using TdxFloatingObjectHorizontalPositionCalculator::GetHorizontalOrigin;
  using TdxFloatingObjectHorizontalPositionCalculator::TdxFloatingObjectHorizontalPositionCalculator;
};

class TdxDropVerticalOrigin : public TdxFloatingObjectVerticalPositionCalculator {
 public:
  using TdxFloatingObjectVerticalPositionCalculator::GetVerticalOrigin;
  using TdxFloatingObjectVerticalPositionCalculator::TdxFloatingObjectVerticalPositionCalculator;
};

TdxFloatingObjectTargetPlacementInfo DropPlacementInfo(const TdxFloatingObjectDropPlacement& APlacement) {
  TdxFloatingObjectTargetPlacementInfo info;
  info.FColumnBounds = APlacement.ColumnBounds;
  info.FOriginalColumnBounds = APlacement.OriginalColumnBounds;
  info.FOriginX = APlacement.OriginX;
  info.FOriginY = APlacement.OriginY;
  info.FPageBounds = APlacement.PageBounds;
  info.FPageClientBounds = APlacement.PageClientBounds;
  return info;
}

int32_t DropDifference(int32_t A, int32_t B) { return dxUnits::SaturateToInt32(static_cast<int64_t>(A) - B); }

// Takes the keys while the object is dragged: Escape cancels; no key reaches the document.
class TdxDragFloatingObjectKeyboardHandlerService : public TdxKeyboardHandlerServiceWrapper {
 public:
  TdxDragFloatingObjectKeyboardHandlerService(std::shared_ptr<IdxKeyboardHandlerService> AService,
                                              TdxDragFloatingObjectManuallyMouseHandlerState* AOwner)
      : TdxKeyboardHandlerServiceWrapper(std::move(AService)), FOwner(AOwner) {}
  bool KeyDown(const TdxKeyEventArgs& AArgs) override {
    if (ShortCutKey(AArgs.KeyData) == TdxVkEscape) FOwner->Cancel();
    return true;
  }
  bool KeyUp(const TdxKeyEventArgs&) override { return true; }
  bool KeyPress(const TdxKeyPressEventArgs&) override { return true; }

 private:
  TdxDragFloatingObjectManuallyMouseHandlerState* FOwner;  // not owned; removes this service
};

}  // namespace

// --- the control's side of a drop --------------------------------------------------------------

TdxControlFloatingObjectDropHitTester::TdxControlFloatingObjectDropHitTester(TdxRichEditView* AView,
                                                                             TdxPieceTable* APieceTable)
    : FView(AView), FPieceTable(APieceTable) {}

std::optional<TdxFloatingObjectDropHitTestResult> TdxControlFloatingObjectDropHitTester::HitTest(
    const TPoint& APhysicalPoint, int32_t ADetailsLevel) {
  if (!FView || !FPieceTable) return std::nullopt;
  TdxRichEditHitTestRequest request(FPieceTable);
  request.PhysicalPoint = APhysicalPoint;
  request.DetailsLevel = static_cast<TdxLayoutDetailsLevel>(ADetailsLevel);
  request.Accuracy = 0;
  const std::unique_ptr<TdxRichEditHitTestResult> hit = FView->HitTestCore(request, false);
  if (!hit || !hit->IsValid(TdxLayoutDetailsLevel::Page) || !hit->Page()) return std::nullopt;
  TdxFloatingObjectDropHitTestResult result;
  result.DetailsLevel = static_cast<int32_t>(hit->DetailsLevel());
  result.PageIndex = hit->Page()->PageIndex();
  result.LogicalPoint = hit->LogicalPoint();
  result.PageBounds = hit->Page()->Bounds();
  result.PageClientBounds = hit->Page()->ClientBounds();
  if (hit->Column()) result.ColumnBounds = hit->Column()->Bounds();
  if (hit->IsValid(TdxLayoutDetailsLevel::TableCell) && hit->TableCell()) {
    result.HasTableCell = true;
    result.TableCellBounds = hit->TableCell()->GetBounds();
  }
  if (hit->IsValid(TdxLayoutDetailsLevel::Row) && hit->Row())
    result.RowFirstLogPosition = hit->Row()->GetFirstPosition(FPieceTable).LogPosition();
  return result;
}

int32_t TdxControlFloatingObjectDropHitTester::PageCount() {
  TdxDocumentLayout* layout = FView ? FView->DocumentLayout() : nullptr;
  return layout ? layout->Pages().Count() : 0;
}

int32_t TdxControlFloatingObjectDropHitTester::FindPageIndex(int32_t ALogPosition) {
  const int32_t count = PageCount();
  for (int32_t i = 0; i < count; ++i)
    if (ALogPosition <= PageLastLogPosition(i)) return i;
  return count;
}

int32_t TdxControlFloatingObjectDropHitTester::PageLastLogPosition(int32_t APageIndex) {
  if (APageIndex < 0 || APageIndex >= PageCount()) return 0;
  return FView->DocumentLayout()->Pages().Items(APageIndex)->GetLastPosition(FPieceTable).LogPosition();
}

bool TdxControlFloatingObjectDropHitTester::FindRowOnPage(int32_t ALogPosition, int32_t APageIndex,
                                                          TRect& ARowBounds) {
  TdxPage* page = FView->DocumentLayout()->Pages().Items(APageIndex);
  for (int32_t a = 0; a < page->Areas().Count(); ++a) {
    const TdxColumnCollection& columns = page->Areas().Items(a)->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      const TdxRowCollection& rows = columns.Items(c)->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) {
        TdxRow* row = rows.Items(r);
        if (row->GetFirstPosition(FPieceTable).LogPosition() <= ALogPosition &&
            ALogPosition <= row->GetLastPosition(FPieceTable).LogPosition()) {
          ARowBounds = row->Bounds();
          return true;
        }
      }
    }
  }
  return false;
}

bool TdxControlFloatingObjectDropHitTester::FindRow(int32_t ALogPosition, int32_t APreferredPage,
                                                    int32_t& APageIndex, TRect& ARowBounds) {
  const int32_t count = PageCount();
  if (APreferredPage >= 0 && APreferredPage < count &&
      FindRowOnPage(ALogPosition, APreferredPage, ARowBounds)) {
    APageIndex = APreferredPage;
    return true;
  }
  const int32_t page = FindPageIndex(ALogPosition);
  if (page >= count || !FindRowOnPage(ALogPosition, page, ARowBounds)) return false;
  APageIndex = page;
  return true;
}

int32_t TdxControlFloatingObjectDropHitTester::CalculateFloatingObjectOffsetX(
    TdxRichEditShapeRelativeHorizontalPosition AType, int32_t X,
    const TdxFloatingObjectDropPlacement& APlacement) {
  const TdxDropHorizontalOrigin origin(FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter());
  return DropDifference(X, origin.GetHorizontalOrigin(AType, DropPlacementInfo(APlacement)));
}

int32_t TdxControlFloatingObjectDropHitTester::CalculateFloatingObjectOffsetY(
    TdxRichEditShapeRelativeVerticalPosition AType, int32_t Y,
    const TdxFloatingObjectDropPlacement& APlacement) {
  const TdxDropVerticalOrigin origin(FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter());
  return DropDifference(Y, origin.GetVerticalOrigin(AType, DropPlacementInfo(APlacement)));
}

// --- the drag --------------------------------------------------------------------------------------

TdxDragFloatingObjectManuallyMouseHandlerState::TdxDragFloatingObjectManuallyMouseHandlerState(
    TdxRichEditMouseController* AController, const TdxRichEditHitTestResult& AResult)
    : TdxRichEditMouseCustomState(AController), FInitialLogicalClickPoint(AResult.LogicalPoint()) {
  TdxFloatingObjectBox* box = AResult.FloatingObjectBox();
  if (!box) return;
  FPieceTable = dynamic_cast<TdxPieceTable*>(box->PieceTable());
  FOldTopLeftCorner = TPoint{box->Bounds().Left, box->Bounds().Top};
  FClickPointLogicalOffset = TPoint{FOldTopLeftCorner.X - FInitialLogicalClickPoint.X,
                                    FOldTopLeftCorner.Y - FInitialLogicalClickPoint.Y};
  FInitialShapeBounds = box->Bounds();
  FInitialContentBounds = box->ContentBounds();
  if (TdxDocumentModel* model = DocumentModel())
    FRotationAngle = model->GetBoxEffectiveRotationAngleInDegrees(*box);
  if (FPieceTable) {
    const TdxDocumentModelPosition position = box->GetFirstPosition(FPieceTable);
    FFloatingObjectAnchorRunIndex = position.RunIndex();
    FRun = dynamic_cast<TdxFloatingObjectAnchorRun*>(FPieceTable->Runs()->GetItem(position.RunIndex()));
  }
  CalculateMinAffectedRunIndex(AResult);
}

TdxDragFloatingObjectManuallyMouseHandlerState::~TdxDragFloatingObjectManuallyMouseHandlerState() = default;

void TdxDragFloatingObjectManuallyMouseHandlerState::CalculateMinAffectedRunIndex(
    const TdxRichEditHitTestResult& AResult) {
  // The row under the object's old corner on the press's page: text from its first run on may
  // flow anew once the object moves.
  FMinAffectedRunIndex = 0;
  TdxPage* page = AResult.Page();
  if (!page || !FPieceTable) return;
  for (int32_t a = 0; a < page->Areas().Count(); ++a) {
    const TdxColumnCollection& columns = page->Areas().Items(a)->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      const TdxRowCollection& rows = columns.Items(c)->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) {
        const TRect& bounds = rows.Items(r)->Bounds();
        if (FOldTopLeftCorner.Y < bounds.Bottom || r == rows.Count() - 1) {
          FMinAffectedRunIndex = rows.Items(r)->GetFirstPosition(FPieceTable).RunIndex();
          return;
        }
      }
    }
  }
}

std::optional<TRect> TdxDragFloatingObjectManuallyMouseHandlerState::FeedbackBounds() const {
  if (!FTracked || !FPageViewInfo) return std::nullopt;
  return TRect{FCurrentTopLeftCorner.X, FCurrentTopLeftCorner.Y,
               FCurrentTopLeftCorner.X + FInitialShapeBounds.Width(),
               FCurrentTopLeftCorner.Y + FInitialShapeBounds.Height()};
}

void TdxDragFloatingObjectManuallyMouseHandlerState::Start() {
  TdxRichEditMouseCustomState::Start();
  SetMouseCursor(TdxRichEditCursor::Default);
  InstallKeyboardHandler();
}

void TdxDragFloatingObjectManuallyMouseHandlerState::Finish() {
  RestoreKeyboardHandler();
  if (Control()) Control()->RedrawContent();
  TdxRichEditMouseCustomState::Finish();
}

void TdxDragFloatingObjectManuallyMouseHandlerState::InstallKeyboardHandler() {
  InstallKeyboardService(
      FOldKeyboardHandler, FKeyboardHandler, [this](std::shared_ptr<IdxKeyboardHandlerService> A) {
        return std::make_shared<TdxDragFloatingObjectKeyboardHandlerService>(std::move(A), this);
      });
}

void TdxDragFloatingObjectManuallyMouseHandlerState::RestoreKeyboardHandler() {
  RestoreKeyboardService(FOldKeyboardHandler, FKeyboardHandler);
}

bool TdxDragFloatingObjectManuallyMouseHandlerState::TrackPoint(const TPoint& APhysicalPoint) {
  TdxRichEditView* view = ActiveView();
  IdxInnerControl* inner = InnerControl();
  if (!view || !inner || !FPieceTable) return false;
  bool tracked = false;
  inner->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        TdxRichEditHitTestRequest request(FPieceTable);
        request.PhysicalPoint = APhysicalPoint;
        request.DetailsLevel = TdxLayoutDetailsLevel::Column;
        request.Accuracy = 0;
        const std::unique_ptr<TdxRichEditHitTestResult> hit = view->HitTestCore(request, false);
        // A point over no page keeps the last corner; the release there moves nothing.
        if (!hit || !hit->IsValid(TdxLayoutDetailsLevel::Page) || !CanDropTo(*hit)) return;
        const TdxPageViewInfoCollection& infos = view->PageViewInfos();
        for (int32_t i = 0; i < infos.Count(); ++i)
          if (infos.Items(i)->Page() == hit->Page()) FPageViewInfo = infos.ItemPtr(i);
        FCurrentTopLeftCorner = TPoint{hit->LogicalPoint().X + FClickPointLogicalOffset.X,
                                       hit->LogicalPoint().Y + FClickPointLogicalOffset.Y};
        FTracked = true;
        tracked = true;
      },
      [inner] { inner->EndDocumentRendering(); });
  return tracked;
}

void TdxDragFloatingObjectManuallyMouseHandlerState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  SetMouseCursor(TdxRichEditCursor::Default);
  if (TrackPoint(AArgs.MousePos) && Control()) Control()->RedrawContent();
}

bool TdxDragFloatingObjectManuallyMouseHandlerState::CommitDrag(const TPoint& APhysicalPoint) {
  IdxInnerControl* inner = InnerControl();
  TdxRichEditView* view = ActiveView();
  if (!inner || !view || !FPieceTable || !FRun || !inner->IsEditable() || !FPieceTable->CanEditSelection())
    return false;
  if (!TrackPoint(APhysicalPoint)) return false;
  if (FCurrentTopLeftCorner == FOldTopLeftCorner) return false;
  // The modifier hit-tests where the object's corner lands, not where the pointer is.
  const float scale = view->ScaleFactor();
  const TPoint corner{
      APhysicalPoint.X + static_cast<int32_t>(std::lround(FClickPointLogicalOffset.X * scale)),
      APhysicalPoint.Y + static_cast<int32_t>(std::lround(FClickPointLogicalOffset.Y * scale))};
  IdxRichEditControl* control = Control();
  if (control) control->BeginUpdate();
  platform::TryFinally(
      [&] {
        inner->BeginDocumentRendering();
        platform::TryFinally(
            [&] {
              TdxControlFloatingObjectDropHitTester hitTester(view, FPieceTable);
              TdxFloatingObjectLayoutModifier modifier(&hitTester, FFloatingObjectAnchorRunIndex, FRun);
              modifier.SetOldTopLeftCorner(FOldTopLeftCorner);
              modifier.SetCurrentTopLeftCorner(FCurrentTopLeftCorner);
              modifier.SetMinAffectedRunIndex(FMinAffectedRunIndex);
              modifier.Commit(corner);
            },
            [inner] { inner->EndDocumentRendering(); });
        FRun->Select();
      },
      [control] {
        if (control) control->EndUpdate();
      });
  return true;
}

void TdxDragFloatingObjectManuallyMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  // The release tracks its own point first, so the object lands where the button went up.
  const TPoint point = AArgs.MousePos;
  Controller()->SwitchToDefaultState();
  CommitDrag(point);
}

void TdxDragFloatingObjectManuallyMouseHandlerState::Cancel() {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}
