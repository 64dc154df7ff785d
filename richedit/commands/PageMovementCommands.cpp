#include "richedit/commands/PageMovementCommands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "richedit/commands/CaretVisibilityCommands.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ScrollControllers.h"

namespace {

template <typename TCommand>
const TdxCommandClass& PageMovementClass(TdxRichEditCommandId AId, const platform::ResourceString& ACaption,
                                         const platform::ResourceString& ADescription) {
  static const TdxCommandClass info = MakeCommandClass<TCommand>(AId, &ACaption, &ADescription);
  return info;
}

}  // namespace

// Pages

std::unique_ptr<TdxEnsureCaretVisibleVerticallyCommand>
TdxPrevNextPageCommandBase::CreateEnsureCaretVisibleVerticallyCommand() const {
  auto command =
      std::make_unique<TdxEnsureCaretVisibleVerticallyForMovePrevNextPageCommand>(RichEditControl());
  if (const TdxDocumentLayoutUnitConverter* converter = GetDocumentModel()->LayoutUnitConverter())
    command->SetOffsetAboveTargetRow(static_cast<int32_t>(std::lround(converter->PointsToFontUnitsF(72))));
  return command;
}

int32_t TdxPrevNextPageCommandBase::ChangePosition(const TdxDocumentModelPosition& APosition) {
  // The pages are the main text's: in a header, a footer or a text box the next or previous page
  // has nothing further of that story, whose end or start the caret goes to.
  if (TdxPieceTable* pieceTable = PieceTable(); pieceTable != nullptr && !pieceTable->IsMain())
    return MovesDown() ? DocumentEnd() : 0;
  TdxCaretPosition* caret = CaretPosition();
  TdxRichEditView* view = ActiveView();
  if (!caret || !view || !view->DocumentLayout() || !caret->Position().IsValid(TdxLayoutDetailsLevel::Page) ||
      !caret->Position().Page())
    return APosition.LogPosition();
  // The next page may not be laid out yet.
  if (MovesDown()) {
    WaitForLayoutReaches(
        std::min(caret->Position().Page()->GetLastPosition(PieceTable()).LogPosition() + 1, DocumentEnd()));
    UpdateCaretPosition();
    if (!caret->Position().Page()) return APosition.LogPosition();
  }
  const TdxPageCollection& pages = view->DocumentLayout()->Pages();
  int32_t index = -1;
  for (int32_t i = 0; i < pages.Count() && index < 0; ++i)
    if (pages[i] == caret->Position().Page()) index = i;
  if (index < 0) return APosition.LogPosition();
  int32_t target = MovesDown() ? index + 1 : std::max(0, index - 1);
  if (target >= pages.Count()) {
    if (ExtendsSelection()) return DocumentEnd();
    target = index;
  }
  return GetVisiblePosition(pages[target]->GetFirstPosition(PieceTable()));
}

// Screens

int32_t TdxPrevNextScreenCommandBase::PositionAtPhysicalPoint(const TPoint& APhysicalPoint) const {
  TdxRichEditView* view = ActiveView();
  TdxPieceTable* pieceTable = PieceTable();
  const auto hitTest = [&](const TPoint& APoint) {
    TdxRichEditHitTestRequest request(pieceTable);
    request.PhysicalPoint = APoint;
    request.DetailsLevel = TdxLayoutDetailsLevel::Character;
    request.Accuracy = view->DefaultHitTestPageAccuracy();
    // A page's header and footer lie over the main text's margins: a point there (or between them
    // and the text) takes the main text's nearest row, as the text is what the caret moves through.
    request.IgnoreInvalidAreas = pieceTable != nullptr && pieceTable->IsMain();
    const std::unique_ptr<TdxRichEditHitTestResult> hit = view->HitTestCore(request, false);
    if (!hit || !hit->IsValid(TdxLayoutDetailsLevel::Character) || !hit->Character()) return -1;
    // Beside a text box the hit falls to the story under the point (the main text, a header):
    // its characters are no positions of the story the caret is in.
    if (hit->PieceTable() != pieceTable) return -1;
    return hit->Character()->GetFirstPosition(pieceTable).LogPosition();
  };
  const int32_t found = hitTest(APhysicalPoint);
  if (found >= 0) return found;
  // Nothing under the point: the gap between two rows of pages, or beside a page narrower than
  // the one the caret was on (a portrait page after a landscape one). The nearest page the way the
  // screen moves takes the point, held inside it, so that the caret still moves on.
  const TdxPageViewInfoCollection& pages = view->PageViewInfos();
  const TdxPageViewInfo* nearest = nullptr;
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TdxPageViewInfo* page = pages.Items(i);
    const TRect& client = page->ClientBounds();
    if (MovesDown() ? client.Bottom > APhysicalPoint.Y : client.Top < APhysicalPoint.Y) {
      nearest = page;
      if (MovesDown()) break;
    }
  }
  if (nearest == nullptr || nearest->Page() == nullptr) return -1;
  const TRect& client = nearest->ClientBounds();
  if (client.Width() < 3 || client.Height() < 3) return -1;
  const int32_t left = client.Left - view->GetPhysicalLeftInvisibleWidth();
  const TPoint inside{std::clamp(APhysicalPoint.X, left + 1, left + client.Width() - 2),
                      std::clamp(APhysicalPoint.Y, client.Top + 1, client.Bottom - 2)};
  return hitTest(inside);
}

int32_t TdxPrevNextScreenCommandBase::PositionFurtherOnScreen(const TPoint& APhysicalPoint,
                                                              int32_t AFrom) const {
  const auto further = [&](int32_t APosition) {
    return APosition >= 0 && (MovesDown() ? APosition > AFrom : APosition < AFrom);
  };
  const int32_t under = PositionAtPhysicalPoint(APhysicalPoint);
  TdxPieceTable* pieceTable = PieceTable();
  if (further(under) || pieceTable == nullptr || !pieceTable->IsMain()) return under;
  // The character nearest the point may be no further than the caret: the last line of a short
  // cell beside taller ones of a table row that goes on down the screen, the text above a page's
  // footer, or none at all (the gap above the page at the screen's top). The nearest character
  // further the way the screen moved takes its place: at the caret's X below the point (above it
  // for Page Up), then above it; then the same at points across the screen.
  const TRect& bounds = ActiveView()->Bounds();
  const int32_t width = bounds.Width();
  const int32_t height = bounds.Height();
  if (width <= 0 || height <= 0) return under;
  constexpr int32_t kRowsOfProbes = 32;
  constexpr int32_t kColumnsOfProbes = 8;
  const int32_t stepY = std::max(1, height / kRowsOfProbes);
  const int32_t stepX = std::max(1, width / kColumnsOfProbes);
  std::vector<int32_t> xs{APhysicalPoint.X};
  for (int32_t x = stepX / 2; x < width; x += stepX) xs.push_back(x);
  const int32_t top = std::clamp(APhysicalPoint.Y, 0, height - 1);
  const int32_t forward = MovesDown() ? 1 : -1;
  for (size_t i = 0; i < xs.size(); ++i)
    for (const int32_t direction : {forward, -forward}) {
      // The point itself was tried at the caret's X; at the other X's it is the first probe.
      int32_t y = top + (i > 0 && direction == forward ? 0 : direction * stepY);
      for (; y >= 0 && y < height; y += direction * stepY) {
        const int32_t found = PositionAtPhysicalPoint(TPoint{xs[i], y});
        if (further(found)) return found;
      }
    }
  return under;
}

void TdxPrevNextScreenCommandBase::BeforeUpdate() {
  TdxRichEditView* view = ActiveView();
  if (!MovesDown() || !view || view->PageViewInfos().Empty()) return;
  // The next screen shows at most as many pages as this one, below the last shown; one row more
  // covers a screen that starts inside the last page. Laying out a few pages costs little; a
  // screen without its pages would leave the caret behind.
  const int32_t last = view->PageViewInfos().Last()->Index();
  WaitForLayoutReachesPage(last + 2 * view->PageViewInfos().Count() + 1);
  // Their final formatting too: the caret's place and the characters under the point are read
  // from boxes placed on their rows.
  IdxInnerControl* inner = GetInnerControl();
  if (TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr)
    WaitForLayoutReaches(std::max(0, formatter->CurrentPosition() - 1));
  // The view's rows and the scroll bar's range take in the pages laid out meanwhile.
  view->ScrollVertically(view->PageViewInfoGenerator().TopInvisibleHeight());
}

void TdxPrevNextScreenCommandBase::ChangeSelection(TdxSelection& ASelection) {
  TdxRichEditView* view = ActiveView();
  TdxCaretPosition* caret = CaretPosition();
  TdxRichEditViewVerticalScrollController* scroll = view ? view->VerticalScrollController() : nullptr;
  if (!scroll || !caret || !caret->Update(TdxLayoutDetailsLevel::Character) || !caret->PageViewInfo()) {
    TdxMovementCommandBase::ChangeSelection(ASelection);
    return;
  }
  // The caret's place on the screen, at its remembered X, the middle of its height.
  const TRect bounds = caret->CalculateCaretBounds();
  const TPoint point =
      view->CreatePhysicalPoint(*caret->PageViewInfo(), TPoint{caret->X(), bounds.Top + bounds.Height() / 2});
  // The view may have scrolled since the bar was last drawn (a caret move of the same tick).
  scroll->UpdateScrollBar();
  TdxScrollBarAdapter& adapter = scroll->ScrollBarAdapter();
  const int32_t before = adapter.GetRawScrollBarValue();
  const int32_t after = MovesDown() ? scroll->ScrollPageDown() : scroll->ScrollPageUp();
  if (after == before) {
    // Already at the top or the bottom: the document's start or end.
    TdxMovementCommandBase::ChangeSelection(ASelection);
    return;
  }
  view->ScrollVertically(adapter.Value());
  const int32_t target = PositionFurtherOnScreen(point, ASelection.End());
  if (target < 0 || (MovesDown() ? target <= ASelection.End() : target >= ASelection.End())) {
    // A header, a footer or a text box the screen has left: the caret goes to that story's end
    // (or start), as a screen move that has nowhere further to go in it.
    TdxPieceTable* pieceTable = PieceTable();
    // The last screen scrolls by less than a screen and may show nothing of the main text
    // further than the caret (its line still on the screen, the space below the last page): the
    // caret then goes on to the document's end (or start), as a screen move always moves it.
    const int32_t again =
        MovesDown() ? adapter.GetPageDownRawScrollBarValue() : adapter.GetPageUpRawScrollBarValue();
    if ((pieceTable != nullptr && !pieceTable->IsMain()) || again == adapter.GetRawScrollBarValue())
      TdxMovementCommandBase::ChangeSelection(ASelection);
    // Nothing of the main text further on the screen (its pages are still being laid out): the
    // view has scrolled, the caret stays.
    return;
  }
  ASelection.SetEnd(target);
  if (ExtendsSelection()) return;
  ASelection.SetStart(target);
  ASelection.ClearMultiSelection();
}

#define OFFICE_PAGE_CLASS(AClass, AId, AStem)                                                           \
  const TdxCommandClass& AClass::ClassInfo() {                                                          \
    return PageMovementClass<AClass>(TdxRichEditCommandId::AId, sdxRichEditCommand##AStem##MenuCaption, \
                                     sdxRichEditCommand##AStem##Description);                           \
  }

OFFICE_PAGE_CLASS(TdxPreviousPageCommand, PreviousPage, MovePreviousPage)
OFFICE_PAGE_CLASS(TdxExtendPreviousPageCommand, ExtendPreviousPage, MovePreviousPage)
OFFICE_PAGE_CLASS(TdxNextPageCommand, NextPage, MoveNextPage)
OFFICE_PAGE_CLASS(TdxExtendNextPageCommand, ExtendNextPage, MoveNextPage)
OFFICE_PAGE_CLASS(TdxPreviousScreenCommand, PreviousScreen, MoveScreenUp)
OFFICE_PAGE_CLASS(TdxExtendPreviousScreenCommand, ExtendPreviousScreen, MoveScreenUp)
OFFICE_PAGE_CLASS(TdxNextScreenCommand, NextScreen, MoveScreenDown)
OFFICE_PAGE_CLASS(TdxExtendNextScreenCommand, ExtendNextScreen, MoveScreenDown)
