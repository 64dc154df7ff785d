/*
 * Converts between the control's pixels and a page's layout units, and finds what lies under a
 * point. The conversions share one transform made of the page's client bounds, the pixels scrolled
 * out at the left and the scale, so painting and hit testing agree on where a page is. A hit test
 * starts from a request, finds the page, turns the point into layout units and then looks for
 * floating objects and, below page level, text. A request for a text box's text takes a path of
 * its own, through the box's separate layout. The view's state is only read here, but the request
 * is written to, and a hit gets below page level only once a formatting controller with a page
 * controller is set.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Math.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ViewHitTest.h"

namespace {

// A coordinate the transform produced, kept within what a rectangle can hold.
int32_t ClampedCoordinate(double AValue) {
  // The limit of 2^28 is applied before the cast, because casting a double outside the int32_t
  // range is undefined. It also leaves headroom: the distance between two clamped edges is at most
  // 2^29, so a width still fits. A tie goes to the even number: 2.5 gives 2, 3.5 gives 4.
  constexpr double limit = 1 << 28;
  return static_cast<int32_t>(platform::RoundHalfEven(std::clamp(AValue, -limit, limit)));
}

// Drops the fraction towards zero, so 7.9 gives 7 and -7.9 gives -7. A float holds 24 significant
// bits, so above 16,777,216 not every whole pixel can be told apart.
int32_t TruncatedSingle(double AValue) {
  constexpr float limit = 1 << 28;
  return static_cast<int32_t>(std::trunc(std::clamp(static_cast<float>(AValue), -limit, limit)));
}

}  // namespace

int32_t TdxRichEditView::GetPhysicalLeftInvisibleWidth() const {
  // Rounded to whole pixels once, here, so that each conversion shifts a page by the same amount.
  // With a scale of 0.5 and 301 units scrolled out, 150.5 becomes 150.
  return ClampedCoordinate(ScaleFactor() * static_cast<double>(FPageViewInfoGenerator->LeftInvisibleWidth()));
}

bool TdxRichEditView::PerformStrictPageViewInfoHitTest(const TdxPageViewInfo& APageViewInfo,
                                                       const TPoint& APoint) const {
  // The right and bottom edges are outside, so two pages that touch never both claim a pixel. The
  // client bounds do not include the horizontal scroll, so the caller must add the scrolled-out
  // width to the point first.
  const TRect& client = APageViewInfo.ClientBounds();
  return APoint.X >= client.Left && APoint.X < client.Right && APoint.Y >= client.Top &&
         APoint.Y < client.Bottom;
}

TPoint TdxRichEditView::CreateLogicalPoint(const TRect& AClientBounds, const TPoint& APoint) const {
  const double scale = ScaleFactor();
  // With the client area's left at 100 and 40 pixels scrolled out, the page starts at pixel 60; at
  // a scale of 0.5 a point at 160 is then layout unit 200. Only X needs the scroll correction. A
  // point left of or above the page gives negative units.
  const double originX = AClientBounds.Left - GetPhysicalLeftInvisibleWidth();
  return TPoint{ClampedCoordinate((APoint.X - originX) / scale),
                ClampedCoordinate((APoint.Y - AClientBounds.Top) / scale)};
}

TRect TdxRichEditView::CreateLogicalRectangle(const TdxPageViewInfo& APageViewInfo,
                                              const TRect& ABounds) const {
  // The corners are converted separately, so rectangles that share an edge in pixels share it in
  // layout units too.
  const TPoint topLeft = CreateLogicalPoint(APageViewInfo.ClientBounds(), TPoint{ABounds.Left, ABounds.Top});
  const TPoint bottomRight =
      CreateLogicalPoint(APageViewInfo.ClientBounds(), TPoint{ABounds.Right, ABounds.Bottom});
  return TRect{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

TPoint TdxRichEditView::CreatePhysicalPoint(const TdxPageViewInfo& APageViewInfo,
                                            const TPoint& APoint) const {
  const TRect& client = APageViewInfo.ClientBounds();
  const double scale = ScaleFactor();
  // Undoes CreateLogicalPoint, apart from rounding: at a scale of 0.5 with the page starting at
  // pixel 60, unit 200 goes back to pixel 160.
  return TPoint{ClampedCoordinate(client.Left - GetPhysicalLeftInvisibleWidth() + scale * APoint.X),
                ClampedCoordinate(client.Top + scale * APoint.Y)};
}

TRect TdxRichEditView::CreatePhysicalRectangle(const TdxPageViewInfo& APageViewInfo,
                                               const TRect& ABounds) const {
  return CreatePhysicalRectangle(APageViewInfo.ClientBounds(), ABounds);
}

TRect TdxRichEditView::CreatePhysicalRectangle(const TRect& APageViewInfoClientBounds,
                                               const TRect& ABounds) const {
  const double scale = ScaleFactor();
  const double originX = APageViewInfoClientBounds.Left - GetPhysicalLeftInvisibleWidth();
  const double originY = APageViewInfoClientBounds.Top;
  // Each edge is rounded by itself, not the size, so neighbours meet without a gap while equal
  // widths may differ by a pixel. At a scale of 0.5 from origin 0, units 0 to 3 become pixels 0 to
  // 2, and units 3 to 6 become pixels 2 to 3.
  return TRect{ClampedCoordinate(originX + scale * ABounds.Left),
               ClampedCoordinate(originY + scale * ABounds.Top),
               ClampedCoordinate(originX + scale * ABounds.Right),
               ClampedCoordinate(originY + scale * ABounds.Bottom)};
}

TRect TdxRichEditView::CreatePhysicalRectangleFast(const TdxPageViewInfo& APageViewInfo,
                                                   const TRect& ABounds) const {
  const double scale = ScaleFactor();
  const TRect& client = APageViewInfo.ClientBounds();
  TRect result;
  result.Left = TruncatedSingle(scale * ABounds.Left + client.Left - GetPhysicalLeftInvisibleWidth());
  result.Top = TruncatedSingle(scale * ABounds.Top + client.Top);
  // Here the size is truncated apart from the position, so boxes of equal size get equal pixel
  // sizes wherever they lie, but neighbours may not meet. At a scale of 0.5 from origin 0, units 3
  // to 6 become pixels 1 to 2, while the next box starts at pixel 3. Do not mix these rectangles
  // with CreatePhysicalRectangle's where edges must match.
  result.Right = result.Left + TruncatedSingle(scale * ABounds.Width());
  result.Bottom = result.Top + TruncatedSingle(scale * ABounds.Height());
  return result;
}

TRect TdxRichEditView::CalculatePageContentClipBounds(const TdxPageViewInfo& APageViewInfo) const {
  const double scale = ScaleFactor();
  const TRect& client = APageViewInfo.ClientBounds();
  // Turns a size in pixels into layout units: 100 pixels at a scale of 0.3 are 333.3 units, taken
  // as 334.
  const auto up = [scale](int32_t AValue) {
    return static_cast<int32_t>(std::clamp(std::ceil(AValue / scale), -double(1 << 28), double(1 << 28)));
  };
  // Rounded up so that a page's last row of pixels is never cut; the bottom gets one unit more.
  const TRect bounds{0, 0, up(client.Width()), up(client.Height()) + 1};
  return ExtendPageContentClipBounds(bounds);
}

TRect TdxRichEditView::ExtendPageContentClipBounds(const TRect& ABounds) const {
  const TRect padding = ActualPadding();
  // Only the left and top edges are ever moved, so padding on the other two sides alone changes
  // nothing.
  if (padding.Left == 0 && padding.Top == 0) return ABounds;
  // Marks drawn just outside the text (list bullets, the selection's handles) stay visible.
  int32_t left = padding.Left * 3 / 4;
  // Multiplied before dividing, since 3 / 4 alone is 0 in integers; a padding of 10 gives 7.
  int32_t top = padding.Top * 3 / 4;
  const auto* model =
      FDocumentLayout ? dynamic_cast<TdxDocumentModel*>(FDocumentLayout->DocumentModel()) : nullptr;
  // The padding is in pixels and ABounds in layout units, hence the conversion. Without a document
  // model, a converter or a control the pixel figures are used as they are.
  if (model && model->LayoutUnitConverter() && FControl) {
    left = model->LayoutUnitConverter()->PixelsToLayoutUnits(left, FControl->DpiX());
    top = model->LayoutUnitConverter()->PixelsToLayoutUnits(top, FControl->DpiY());
  }
  return TRect{ABounds.Left - left, ABounds.Top - top, ABounds.Right, ABounds.Bottom};
}

TRect TdxRichEditView::CalculateVisiblePartBounds(const TRect& ATarget, const TRect& APageBounds) const {
  // Guards the division by the page's height below.
  if (APageBounds.Height() <= 0) return TRect();
  const TRect& viewport = FPageViewInfoGenerator->ViewPortBounds();
  const int32_t visibleTop = std::max(APageBounds.Top, viewport.Top);
  const int32_t visibleBottom = std::min(APageBounds.Bottom, viewport.Bottom);
  const double ratio = static_cast<double>(ATarget.Height()) / APageBounds.Height();
  TRect result = ATarget;
  // The top is rounded down and the height up, so that a thin visible strip does not vanish. For a
  // target of 0 to 100, a page of 0 to 400 and a viewport of 100 to 300 the ratio is 0.25, which
  // gives 25 to 75. A page wholly outside the viewport gets a height of zero.
  result.Top = ATarget.Top + static_cast<int32_t>(std::floor(ratio * (visibleTop - APageBounds.Top)));
  result.Bottom =
      result.Top + static_cast<int32_t>(std::ceil(ratio * std::max(0, visibleBottom - visibleTop)));
  return result;
}

namespace {

TdxCustomPieceTable* ActivePieceTableOf(const TdxDocumentLayout* ALayout) {
  // Answers null both without a layout and when the layout's model is not a TdxDocumentModel.
  auto* model = ALayout ? dynamic_cast<TdxDocumentModel*>(ALayout->DocumentModel()) : nullptr;
  return model ? model->ActivePieceTable() : nullptr;
}

TdxRichEditView::TdxFloatingObjectPredicate AnchoredIn(const TdxCustomPieceTable* APieceTable) {
  // The pointer is compared, never dereferenced, so a null table is allowed here.
  return [APieceTable](const TdxFloatingObjectBox& ABox) { return ABox.PieceTable() == APieceTable; };
}

// A text box that shows the text APieceTable is (its own, or for a box of a chain the chain's
// story), with a layout of its own.
TdxRichEditView::TdxFloatingObjectPredicate IsTextBoxOf(const TdxCustomPieceTable* APieceTable) {
  const TdxContentTypeBase* content = APieceTable ? APieceTable->ContentType() : nullptr;
  // The cast relies on IsTextBox being asked first. Any other content leaves the anchor null, and
  // the predicate then refuses every box.
  const auto* textBox =
      content && content->IsTextBox() ? static_cast<const TdxTextBoxContentType*>(content) : nullptr;
  const TdxFloatingObjectAnchorRun* anchor = textBox ? textBox->AnchorRun() : nullptr;
  return [anchor, textBox](const TdxFloatingObjectBox& ABox) {
    // TextBoxHitTest goes straight to the first area of the first page of the box's layout without
    // checking, so a box that has none must be refused here.
    if (anchor == nullptr || ABox.DocumentLayout() == nullptr || ABox.DocumentLayout()->Pages().Empty() ||
        ABox.DocumentLayout()->Pages().First()->Areas().Empty())
      return false;
    const TdxFloatingObjectAnchorRun* run = ABox.GetFloatingObjectRun();
    if (run == anchor) return true;
    // A box further along a chain has another anchor run, so it is recognised by the story it
    // shows.
    const auto* box = run ? dynamic_cast<const TdxTextBoxFloatingObjectContent*>(run->Content()) : nullptr;
    return box != nullptr && box->IsLinkedTextBox() && box->StoryTextBox() == textBox;
  };
}

}  // namespace

std::unique_ptr<TdxRichEditHitTestResult> TdxRichEditView::HitTestCore(TdxRichEditHitTestRequest& ARequest,
                                                                       bool AStrictHitIntoPageBounds) const {
  // Made before any test, so this function never returns null; how far the hit got is told by the
  // result's details level.
  auto result = std::make_unique<TdxRichEditHitTestResult>(FDocumentLayout, ARequest.PieceTable);
  result->SetPhysicalPoint(ARequest.PhysicalPoint);
  TdxPageViewInfo* pageViewInfo = GetPageViewInfoFromPoint(ARequest.PhysicalPoint, AStrictHitIntoPageBounds);
  if (!pageViewInfo || !pageViewInfo->Page()) return result;
  // Client bounds leave out the horizontal scroll. With 40 pixels scrolled out, a page whose left
  // is 100 is seen at 60, and a point at 60 must be tested as 100.
  const TPoint shifted{ARequest.PhysicalPoint.X + GetPhysicalLeftInvisibleWidth(), ARequest.PhysicalPoint.Y};
  if (AStrictHitIntoPageBounds && !PerformStrictPageViewInfoHitTest(*pageViewInfo, shifted)) return result;
  TdxPage* page = pageViewInfo->Page();
  result->SetPage(page);
  result->IncreaseDetailsLevel(TdxLayoutDetailsLevel::Page);
  // Takes the unshifted point, since CreateLogicalPoint allows for the scroll itself; passing the
  // shifted one would count it twice.
  const TPoint logical = CreateLogicalPoint(pageViewInfo->ClientBounds(), ARequest.PhysicalPoint);
  TdxCustomPieceTable* active = ActivePieceTableOf(FDocumentLayout);
  if (ARequest.DetailsLevel > TdxLayoutDetailsLevel::Page) {
    ARequest.LogicalPoint = logical;
    const TdxContentTypeBase* content = ARequest.PieceTable ? ARequest.PieceTable->ContentType() : nullptr;
    // A request for a comment's text stops at page level, so a character hit test for it answers
    // nothing.
    if (content && content->IsComment()) return result;
    if (content && content->IsTextBox()) return TextBoxHitTest(ARequest, std::move(result), *page);
    result->SetFloatingObjectBox(FindFloatingObjectAt(*page, logical, AnchoredIn(active)));
    if (FFormattingController && FFormattingController->PageController())
      PerformHitTest(*FFormattingController->PageController(), page, ARequest, *result);
    return result;
  }
  result->SetLogicalPoint(logical);
  result->SetFloatingObjectBoxPage(page);
  TdxFloatingObjectBox* box = FindFloatingObjectAt(*page, logical, IsTextBoxOf(active));
  // The box whose text is being edited goes first; objects anchored inside the active text are
  // tried only when it is not under the point.
  result->SetFloatingObjectBox(box ? box : FindFloatingObjectAt(*page, logical, AnchoredIn(active)));
  return result;
}

std::unique_ptr<TdxRichEditHitTestResult> TdxRichEditView::TextBoxHitTest(
    TdxRichEditHitTestRequest& ARequest, std::unique_ptr<TdxRichEditHitTestResult> AResult,
    TdxPage& APage) const {
  TdxPageController* controller = FFormattingController ? FFormattingController->PageController() : nullptr;
  // Without a page controller the result keeps the page level it already has.
  if (!controller) return AResult;
  if (TdxFloatingObjectBox* box =
          FindFloatingObjectAt(APage, ARequest.LogicalPoint, IsTextBoxOf(ARequest.PieceTable))) {
    ARequest.SearchAnyPieceTable = true;
    AResult->SetFloatingObjectBox(box);
    AResult->SetFloatingObjectBoxPage(&APage);
    // The box's text is drawn turned with the box: the point is found in its unturned frame. The
    // result stays on the page that shows the box, as a text box's caret position does.
    ARequest.LogicalPoint = box->TransformPointBackward(ARequest.LogicalPoint);
    // Starts from the area of the box's own layout, not from the page, so the point must already
    // be in the box's unturned frame.
    PerformHitTest(*controller, box->DocumentLayout()->Pages().First()->Areas().First(), ARequest, *AResult);
    return AResult;
  }
  // Outside the box the point falls to whichever part's area is under it (the main text, a
  // header): that part's hit, so a click beside the box leaves it.
  ARequest.SearchAnyPieceTable = true;
  PerformHitTest(*controller, &APage, ARequest, *AResult);
  TdxPageArea* area = AResult->PageArea();
  TdxCustomPieceTable* areaTable = area ? area->PieceTable() : nullptr;
  // The result was made for the text box's piece table, so a hit in another part needs a new
  // result made for that part's table. Callers must therefore read the piece table from the result
  // and not assume it is the one they asked for.
  if (areaTable && areaTable != AResult->PieceTable()) {
    auto other = std::make_unique<TdxRichEditHitTestResult>(FDocumentLayout, areaTable);
    other->CopyFrom(*AResult);
    other->SetFloatingObjectBox(AResult->FloatingObjectBox());
    other->SetFloatingObjectBoxPage(AResult->FloatingObjectBoxPage());
    return other;
  }
  return AResult;
}

TdxFloatingObjectBox* TdxRichEditView::FindFloatingObjectAt(const TdxPage& APage, const TPoint& ALogicalPoint,
                                                            const TdxFloatingObjectPredicate& APredicate) {
  for (const TdxPageFloatingObjectList* list :
       {&APage.ForegroundFloatingObjects(), &APage.FloatingObjects(), &APage.BackgroundFloatingObjects()}) {
    // Runs from the end because later boxes are drawn over earlier ones.
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
      TdxFloatingObjectBox* box = list->Items(i);
      if (box == nullptr) continue;
      // Done for each box, as each may have its own rotation, while Bounds is the unrotated
      // rectangle. A box the predicate refuses does not end the search, so one beneath it can
      // still be found.
      const TPoint point = box->TransformPointBackward(ALogicalPoint);
      const TRect& bounds = box->Bounds();
      if (point.X >= bounds.Left && point.X < bounds.Right && point.Y >= bounds.Top &&
          point.Y < bounds.Bottom && (!APredicate || APredicate(*box)))
        return box;
    }
  }
  return nullptr;
}

std::unique_ptr<TdxRichEditHitTestResult> TdxRichEditView::CalculateNearestPageHitTest(
    const TPoint& APoint, bool AStrictHitIntoPageBounds) const {
  auto* model = FDocumentLayout ? dynamic_cast<TdxDocumentModel*>(FDocumentLayout->DocumentModel()) : nullptr;
  TdxRichEditHitTestRequest request(model ? model->ActivePieceTable() : nullptr);
  request.PhysicalPoint = APoint;
  request.DetailsLevel = TdxLayoutDetailsLevel::Page;
  request.Accuracy = 0;
  std::unique_ptr<TdxRichEditHitTestResult> result = HitTestCore(request, AStrictHitIntoPageBounds);
  // Reaching no page is turned into null here, so callers must check the pointer before use.
  if (!result->IsValid(TdxLayoutDetailsLevel::Page)) return nullptr;
  return result;
}

std::unique_ptr<TdxRichEditHitTestResult> TdxRichEditView::CalculateNearestCharacterHitTest(
    const TPoint& APoint, TdxCustomPieceTable* APieceTable) const {
  TdxRichEditHitTestRequest request(APieceTable);
  request.PhysicalPoint = APoint;
  request.DetailsLevel = TdxLayoutDetailsLevel::Character;
  request.Accuracy = static_cast<TdxHitTestAccuracy>(DefaultHitTestPageAccuracy());
  std::unique_ptr<TdxRichEditHitTestResult> result =
      HitTestCore(request, (DefaultHitTestPageAccuracy() & 1) != 0);
  // A hit that stopped earlier, for instance at page level, is dropped whole, together with any
  // floating object it recorded.
  if (!result->IsValid(TdxLayoutDetailsLevel::Character)) return nullptr;
  return result;
}
