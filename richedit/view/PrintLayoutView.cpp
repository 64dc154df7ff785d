/*
 * Supplies what sets the print layout, draft and simple views apart: the generator that arranges
 * their page rows, their padding, their formatting controllers and their exporters. The print view
 * answers a changed setting by rebuilding its rows from the existing layout. The simple view has
 * the text itself laid out again, since its strip is as wide as the view, and it can also measure
 * the whole content for a best size. The draft and simple views share the free functions for hit
 * testing, clipping and padding changes.
 */
#include "richedit/view/PrintLayoutView.h"

#include <algorithm>
#include <climits>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/DraftViewControllers.h"
#include "richedit/view/SimpleViewControllers.h"

namespace {

// Null while the view has no layout, which the generators accept. The pointer is borrowed from the
// layout, so it must be replaced when the layout goes.
const TdxPageCollection* LayoutPagesOf(const TdxRichEditView& AView) {
  return AView.DocumentLayout() ? &AView.DocumentLayout()->Pages() : nullptr;
}

}  // namespace

// A new padding moves the view's area inside the control: the control lays it out again.
void SubscribePaddingChanges(TdxRichEditControlPadding& APadding, IdxRichEditControl* AControl) {
  APadding.OnChanged.Subscribe([AControl](TdxRichEditControlPadding*) {
    // The handler keeps the raw control pointer, so the control must still exist whenever the
    // padding changes. A view without a control ignores the change, and so does a control being
    // torn down.
    if (AControl && !AControl->IsDestroying()) AControl->ResizeAndRedraw();
  });
}

// Only X is tested: a strip has no page edges above or below its text.
bool TextStripHitTest(const TdxPageViewInfo& APageViewInfo, const TPoint& APoint) {
  const TRect& client = APageViewInfo.ClientBounds();
  // The right edge is exclusive: with a client area from 10 to 110, X = 109 hits and X = 110 does
  // not.
  return APoint.X >= client.Left && APoint.X < client.Right;
}

// Widens the clip to the left edge at least and pushes its right and bottom edges out of reach;
// the top stays. A Left of 20 becomes 0 with Right 1073741823, while a Left of -50 is kept.
TRect TextStripContentClip(TRect ABounds) {
  // About half the int32_t range, so adding it to an edge cannot overflow as long as that edge is
  // at most 1073741824. Left is at most 0 by then.
  constexpr int32_t kUnlimited = 0x3FFFFFFF;
  ABounds.Left = std::min(ABounds.Left, 0);
  ABounds.Right = ABounds.Left + kUnlimited;
  ABounds.Bottom = ABounds.Top + kUnlimited;
  return ABounds;
}

TdxPrintLayoutView::TdxPrintLayoutView(IdxRichEditControl* AControl) : TdxPageBasedRichEditView(AControl) {}

std::unique_ptr<TdxPageViewInfoGenerator> TdxPrintLayoutView::CreatePageViewInfoGenerator() {
  // The alignment and page count live in the view and are copied in here, so a generator created
  // later starts with the current settings.
  auto generator =
      std::make_unique<TdxPrintLayoutViewPageViewInfoGenerator>(MutablePageViewInfos(), LayoutPagesOf(*this));
  generator->SetPageHorizontalAlignment(FPageHorizontalAlignment);
  generator->SetMaxHorizontalPageCount(FMaxHorizontalPageCount);
  return generator;
}

// Rebuilds the rows anchored to a page and its offset rather than to the height above, which
// changes when pages are distributed over rows differently. Listeners are told last, when the new
// rows are in place.
void TdxPrintLayoutView::PerformZoomFactorChanged() {
  ResetPages(TdxPageGenerationStrategyType::FirstPageOffset);
  GeneratePages();
  OnRefreshRequested.Invoke(this, TdxRefreshAction::Zoom);
}

void TdxPrintLayoutView::SetPageHorizontalAlignment(TAlignment AValue) {
  if (AValue == FPageHorizontalAlignment) return;
  FPageHorizontalAlignment = AValue;
  // The cast guards against a generator of another class; the value is still kept in the field for
  // the next one created.
  if (auto* generator = dynamic_cast<TdxPrintLayoutViewPageViewInfoGenerator*>(&PageViewInfoGenerator()))
    generator->SetPageHorizontalAlignment(AValue);
  PerformZoomFactorChanged();
}

void TdxPrintLayoutView::SetMaxHorizontalPageCount(int32_t AValue) {
  if (AValue == FMaxHorizontalPageCount) return;
  FMaxHorizontalPageCount = AValue;
  if (auto* generator = dynamic_cast<TdxPrintLayoutViewPageViewInfoGenerator*>(&PageViewInfoGenerator()))
    generator->SetMaxHorizontalPageCount(AValue);
  // The generator must have the new count before this call, because the rows are generated here.
  PerformZoomFactorChanged();
}

TRect TdxDraftView::ActualPadding() const {
  IdxRichEditControl* control = Control();
  if (!control) return Padding().Value();
  // The user's padding is scaled first and the ruler size goes in unscaled; the simple view adds
  // the ruler's room before scaling.
  return PaddingWithRulerRoom(ScaledPadding(Padding().Value(), control->GetScaleFactor()),
                              control->GetHorizontalRulerSize(), control->IsVerticalRulerVisible());
}

TRect TdxSimpleView::ActualPadding() const {
  IdxRichEditControl* control = Control();
  if (!control) return Padding().Value();
  return ScaledPadding(PaddingWithRulerRoom(Padding().Value(), control->GetHorizontalRulerSize(),
                                            control->IsVerticalRulerVisible()),
                       control->GetScaleFactor());
}

std::unique_ptr<TdxPageViewInfoGenerator> TdxDraftView::CreatePageViewInfoGenerator() {
  return std::make_unique<TdxDraftViewPageViewInfoGenerator>(MutablePageViewInfos(), LayoutPagesOf(*this));
}

std::unique_ptr<TdxPageViewInfoGenerator> TdxSimpleView::CreatePageViewInfoGenerator() {
  // The wrap mode is passed as a callback, so the generator reads the current value and need not
  // be recreated when it changes. The callback captures the view and must not be called after the
  // view is gone.
  return std::make_unique<TdxSimpleViewPageViewInfoGenerator>(MutablePageViewInfos(), LayoutPagesOf(*this),
                                                              [this] { return InternalWordWrap(); });
}

std::unique_ptr<TdxDocumentFormattingController> TdxDraftView::CreateDocumentFormattingController(
    TdxDocumentLayout& ALayout, TdxPieceTable& APieceTable) {
  return std::make_unique<TdxDraftViewDocumentFormattingController>(&ALayout, &APieceTable);
}

std::unique_ptr<TdxDocumentFormattingController> TdxSimpleView::CreateDocumentFormattingController(
    TdxDocumentLayout& ALayout, TdxPieceTable& APieceTable) {
  auto controller = std::make_unique<TdxSimpleViewDocumentFormattingController>(&ALayout, &APieceTable, this);
  // Gives the controller its width before anything is formatted with it. Later width changes go
  // through ApplyVirtualPageWidth.
  controller->UpdateVirtualPageWidth(Bounds().Width(), ScaleFactor());
  return controller;
}

void TdxSimpleView::SetInternalWordWrap(bool AValue) {
  if (AValue == FInternalWordWrap) return;
  FInternalWordWrap = AValue;
  // Forced, because the view's width and scale are unchanged and the check for an outdated width
  // receives only those two.
  ApplyVirtualPageWidth(true);
}

// Does nothing without a matching controller or a model; a new controller gets its width on
// creation. Unless forced, it also stops when the width is still current, so a resize in height
// alone costs no new layout.
void TdxSimpleView::ApplyVirtualPageWidth(bool AForce) {
  auto* controller = dynamic_cast<TdxSimpleViewDocumentFormattingController*>(FormattingController());
  TdxDocumentModel* model = Control() ? Control()->DocumentModel() : nullptr;
  if (!controller || !model) return;
  if (!AForce && !controller->IsVirtualPageWidthOutdated(Bounds().Width(), ScaleFactor())) return;
  // Inside a model update, which holds the formatting thread: the strip is laid out again from
  // the start once the update ends.
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        controller->UpdateVirtualPageWidth(Bounds().Width(), ScaleFactor());
        using A = TdxDocumentModelChangeAction;
        TdxDocumentModelChangeActions actions;
        for (A action : {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout,
                         A::ResetSelectionLayout, A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler})
          actions.Include(action);
        TdxCustomPieceTable* table =
            model->ActivePieceTable() ? model->ActivePieceTable() : model->MainPieceTable();
        // Covers every run of the table, as a new width can move any line break: 5 runs give 0 to
        // 4, and an empty table gives 0 to 0 instead of a negative end.
        table->ApplyChangesCore(actions, 0, std::max(0, table->Runs()->Count() - 1));
      },
      [&] { model->EndUpdate(); });
}

// Measures by laying out the real document, not a copy, so the wrap mode and scroll position are
// saved first and put back in the outer cleanup step. Without a control, model or layout the
// result is an empty size.
TSize TdxSimpleView::CalcBestSize(bool AFixedWidth) {
  IdxRichEditControl* control = Control();
  TdxDocumentModel* model = control ? control->DocumentModel() : nullptr;
  if (!control || !model || !DocumentLayout()) return TSize{};
  const bool wordWrap = FInternalWordWrap;
  const int64_t top = PageViewInfoGenerator().TopInvisibleHeight();
  int64_t width = 0;
  int64_t height = 0;
  control->BeginUpdate();
  platform::TryFinally(
      [&] {
        // Switching the wrap off triggers a new layout; if it was off already, this returns at
        // once and the existing layout is measured.
        if (!AFixedWidth) SetInternalWordWrap(false);
        IdxInnerControl* inner = control->GetInnerControl();
        TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
        // The whole text is laid out first, then read while the formatting thread is held.
        if (formatter) formatter->WaitForPrimaryLayoutComplete();
        if (inner) inner->BeginDocumentRendering();
        platform::TryFinally(
            [&] {
              const TdxPageCollection& pages = DocumentLayout()->Pages();
              for (int32_t i = 0; i < pages.Count(); ++i) {
                const int32_t right = TdxSimpleViewPageViewInfoGenerator::CalculateMaxRowRight(*pages[i]);
                // INT32_MIN marks a page that offers no row edge: it leaves the width alone, but
                // its height still counts. Right edges 300, INT32_MIN and 450 with heights 100, 20
                // and 100 give 450 by 220.
                if (right != INT32_MIN) width = std::max<int64_t>(width, right);
                height += pages[i]->Bounds().Height();
              }
            },
            [&] {
              if (inner) inner->EndDocumentRendering();
            });
      },
      [&] {
        ResetPages(TdxPageGenerationStrategyType::RunningHeight);
        // Set after the reset and before the rows are generated, so that they start from the saved
        // scroll position.
        PageViewInfoGenerator().SetTopInvisibleHeight(top);
        GeneratePages();
        SetInternalWordWrap(wordWrap);
        control->EndUpdate();
      });
  const TdxDocumentLayoutUnitConverter* converter = model->LayoutUnitConverter();
  if (!converter) return TSize{};
  // The sums are 64-bit because a long document can exceed int32_t; they are clamped, not wrapped,
  // before the conversion from layout units to pixels.
  return converter->LayoutUnitsToPixels(
      TSize{platform::SaturateToInt32(width), platform::SaturateToInt32(height)}, control->DpiX(),
      control->DpiY());
}

namespace {

// Only the rows of the page the viewport shows: its visible part mapped onto the exported bounds.
std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter> LimitedToVisiblePart(
    const TdxRichEditView& AView, std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter> AExporter,
    const TRect& ABounds, const TdxPageViewInfo& APageViewInfo) {
  // Narrows an exporter the base view has already set up, then passes its ownership on to the
  // caller.
  AExporter->SetVisibleBounds(AView.CalculateVisiblePartBounds(ABounds, APageViewInfo.Bounds()));
  return AExporter;
}

}  // namespace

std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter> TdxDraftView::CreateDocumentLayoutExporter(
    TdxPainter* APainter, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
    const TRect& ABounds, const TdxPageViewInfo& APageViewInfo) const {
  return LimitedToVisiblePart(
      *this,
      TdxTextStripView::CreateDocumentLayoutExporter(APainter, std::move(AAdapter), ABounds, APageViewInfo),
      ABounds, APageViewInfo);
}

std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter> TdxSimpleView::CreateDocumentLayoutExporter(
    TdxPainter* APainter, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
    const TRect& ABounds, const TdxPageViewInfo& APageViewInfo) const {
  auto exporter = LimitedToVisiblePart(
      *this,
      TdxTextStripView::CreateDocumentLayoutExporter(APainter, std::move(AAdapter), ABounds, APageViewInfo),
      ABounds, APageViewInfo);
  // Only this view sets the flag, on top of the visible bounds it shares with the draft view; it
  // is read for each new exporter, so a change takes effect with the next one created.
  exporter->SetHidePartiallyVisibleRow(FHidePartiallyVisibleRow);
  return exporter;
}
