/*
 * Carries positions both ways between a view's page rows and a scroll bar, with an adapter in
 * between. Towards the bar, UpdateScrollBar fills the adapter from the page generator and
 * ApplyChangedValues passes the values on with the subscription off. From the bar, the handler
 * that Activate subscribes leads to OnScroll, which moves the view and brings the adapter in line.
 * The adapter is made by Initialize, which the concrete constructors call; activation and
 * scrolling use it without a check.
 */
#include "richedit/view/ScrollControllers.h"

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/RichEditView.h"

namespace {

// Ends an adapter bracket on every way out; a failure inside cancels it so that the first error
// is the one the caller sees.
class TdxScrollAdapterBracket {
 public:
  explicit TdxScrollAdapterBracket(TdxScrollBarAdapter& AAdapter) : FAdapter(AAdapter) {
    FAdapter.BeginUpdate();
  }
  ~TdxScrollAdapterBracket() {
    if (!FDone) FAdapter.CancelUpdate();
  }
  void End() {
    // Set before EndUpdate, so that an EndUpdate that throws is not followed by a CancelUpdate
    // from the destructor.
    FDone = true;
    FAdapter.EndUpdate();
  }
  TdxScrollAdapterBracket(const TdxScrollAdapterBracket&) = delete;
  TdxScrollAdapterBracket& operator=(const TdxScrollAdapterBracket&) = delete;

 private:
  TdxScrollBarAdapter& FAdapter;
  bool FDone = false;
};

// 210 documents (0.7 inch): one click on a horizontal arrow.
constexpr int32_t HorizontalSmallChangeInDocuments = 210;
// 50 documents (1/6 inch): one line of vertical scrolling.
constexpr int32_t VerticalLineInDocuments = 50;

}  // namespace

TdxOfficeScrollControllerBase::TdxOfficeScrollControllerBase(
    TdxRichEditView* AView, IdxOfficeScrollbar* AScrollBar,
    std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> APlatformAdapter)
    : FView(AView), FScrollBar(AScrollBar), FPlatformAdapter(std::move(APlatformAdapter)) {
  // Later code uses FView without a check, so null is refused here. A null scroll bar is let in:
  // UpdateScrollBar and SynchronizeScrollBar then do nothing.
  if (!FView) throw platform::ArgumentException(u"A scroll controller needs a view");
}

TdxOfficeScrollControllerBase::~TdxOfficeScrollControllerBase() { UnsubscribeAdapterEvents(); }

// The base constructor cannot do this, since CreateScrollBarAdapter is still pure virtual there; a
// concrete constructor calls it once its bases are built.
void TdxOfficeScrollControllerBase::Initialize() {
  FScrollBarAdapter = CreateScrollBarAdapter(GetScrollBar(), FPlatformAdapter);
  FScrollBarAdapter->RefreshValuesFromScrollBar();
}

void TdxOfficeScrollControllerBase::Activate() {
  FScrollBarAdapter->Activate();
  SubscribeAdapterEvents();
}

void TdxOfficeScrollControllerBase::Deactivate() {
  FScrollBarAdapter->Deactivate();
  UnsubscribeAdapterEvents();
}

void TdxOfficeScrollControllerBase::SubscribeAdapterEvents() {
  // A repeated Activate keeps the one handler; a second would run OnScroll twice for an event and
  // overwrite the first token.
  if (FSubscribed || !FScrollBarAdapter) return;
  FToken = FScrollBarAdapter->OnScroll.Subscribe(
      [this](IdxOfficeScrollbar* ASender, TdxScrollEventArgs& AArgs) { OnScroll(ASender, AArgs); });
  FSubscribed = true;
}

void TdxOfficeScrollControllerBase::UnsubscribeAdapterEvents() {
  if (!FSubscribed) return;
  FScrollBarAdapter->OnScroll.Unsubscribe(FToken);
  FSubscribed = false;
}

void TdxOfficeScrollControllerBase::ApplyChangedValues() {
  // Remembered so that writing values does not subscribe a controller that is not active.
  const bool wasSubscribed = FSubscribed;
  UnsubscribeAdapterEvents();
  try {
    FScrollBarAdapter->ApplyValuesToScrollBar();
  } catch (...) {
    // The handler goes back before the error travels on, or an active controller would no longer
    // hear the bar.
    if (wasSubscribed) SubscribeAdapterEvents();
    throw;
  }
  if (wasSubscribed) SubscribeAdapterEvents();
}

bool TdxOfficeScrollControllerBase::IsViewActive() const {
  IdxRichEditControl* control = FView->Control();
  IdxInnerControl* inner = control ? control->GetInnerControl() : nullptr;
  return inner && inner->ActiveViewType() == FView->Type();
}

void TdxOfficeScrollControllerBase::UpdateScrollBar() {
  // For an inactive view the adapter keeps its old values too, as the core step is skipped along
  // with the write.
  if (!GetScrollBar() || !IsViewActive()) return;
  UpdateScrollBarCore();
  ApplyChangedValues();
}

bool TdxOfficeScrollControllerBase::IsScrollPossible() const {
  const TdxScrollBarAdapter& a = *FScrollBarAdapter;
  // With a range of 0 to 999 and a page of 300 the last position is 999 - 300 + 1 = 700, where the
  // page covers 700 to 999. A value of 701 answers false, and so does a page of 999 or more.
  return a.LargeChange() < a.Maximum() - a.Minimum() && a.Value() >= a.Minimum() &&
         a.Value() <= a.Maximum() - a.LargeChange() + 1;
}

int32_t TdxOfficeScrollControllerBase::DocumentsToLayoutUnits(int32_t AValue) const {
  IdxRichEditControl* control = FView->Control();
  TdxDocumentModel* model = control ? control->DocumentModel() : nullptr;
  if (model && model->LayoutUnitConverter())
    return model->LayoutUnitConverter()->DocumentsToLayoutUnits(AValue);
  return AValue;  // without a document the layout unit is the document unit
}

// --- horizontal ---------------------------------------------------------------------------------

std::unique_ptr<TdxScrollBarAdapter> TdxRichEditViewHorizontalScrollController::CreateScrollBarAdapter(
    IdxOfficeScrollbar* AScrollBar, std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter) {
  return std::make_unique<TdxHorizontalScrollBarAdapter>(AScrollBar, std::move(AAdapter));
}

int32_t TdxRichEditViewHorizontalScrollController::GetPhysicalLeftInvisibleWidth() const {
  if (!GetScrollBar()) return 0;
  // The scaled width is rounded once, ties to even: 101 units at scale 0.5 are 50.5 pixels and
  // give 50, 103 units are 51.5 and give 52.
  return static_cast<int32_t>(platform::RoundHalfEven(
      View()->ScaleFactor() * static_cast<double>(View()->PageViewInfoGenerator().LeftInvisibleWidth())));
}

void TdxRichEditViewHorizontalScrollController::UpdateScrollBarCore() {
  TdxPageViewInfoGenerator& generator = View()->PageViewInfoGenerator();
  // A negative extent leaves the adapter as it is; UpdateScrollBar still applies the values it
  // holds.
  if (generator.VisibleWidth() < 0) return;
  TdxScrollBarAdapter& adapter = ScrollBarAdapter();
  TdxScrollAdapterBracket bracket(adapter);
  adapter.SetMinimum(0);
  // The maximum is inclusive: a total of 1000 gives positions 0 to 999, which the + 1 in
  // IsScrollPossible counts on.
  adapter.SetMaximum(generator.TotalWidth() - 1);
  adapter.SetLargeChange(generator.VisibleWidth());
  adapter.SetSmallChange(DocumentsToLayoutUnits(HorizontalSmallChangeInDocuments));
  adapter.SetValue(generator.LeftInvisibleWidth());
  // IsScrollPossible reads the limits, the page and the value from the adapter, so they are set
  // before this.
  adapter.SetEnabled(IsScrollPossible());
  bracket.End();
}

void TdxRichEditViewHorizontalScrollController::ScrollToAbsolutePosition(int64_t AValue) {
  TdxScrollBarAdapter& adapter = ScrollBarAdapter();
  TdxScrollAdapterBracket bracket(adapter);
  adapter.SetMaximum(View()->PageViewInfoGenerator().TotalWidth() - 1);
  adapter.SetValue(AValue);
  bracket.End();
  ApplyChangedValues();
  adapter.EnsureSynchronized();
  // The view takes the value the adapter ended up with, not AValue, so the picture agrees with the
  // bar.
  View()->PageViewInfoGenerator().SetLeftInvisibleWidth(adapter.Value());
  View()->OnRefreshRequested.Invoke(View(), TdxRefreshAction::Transforms);
}

void TdxRichEditViewHorizontalScrollController::ScrollByLeftInvisibleWidthDelta(int64_t ADelta) {
  ScrollToAbsolutePosition(ScrollBarAdapter().Value() + ADelta);
}

void TdxRichEditViewHorizontalScrollController::ApplyScrollValue(TdxScrollEventArgs& AArgs) {
  ScrollBarAdapter().SetValue(AArgs.NewValue());
  View()->PageViewInfoGenerator().SetLeftInvisibleWidth(ScrollBarAdapter().Value());
  View()->OnRefreshRequested.Invoke(View(), TdxRefreshAction::Transforms);
}

TdxScreenRichEditViewHorizontalScrollController::TdxScreenRichEditViewHorizontalScrollController(
    TdxRichEditView* AView, IdxOfficeScrollbar* AScrollBar,
    std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter)
    : TdxRichEditViewHorizontalScrollController(AView, AScrollBar, std::move(AAdapter)) {
  Initialize();
}

void TdxScreenRichEditViewHorizontalScrollController::OnScroll(IdxOfficeScrollbar*,
                                                               TdxScrollEventArgs& AArgs) {
  if (AArgs.Type() == TdxScrollEventType::EndScroll) return;
  ApplyScrollValue(AArgs);
}

// --- vertical -----------------------------------------------------------------------------------

std::unique_ptr<TdxScrollBarAdapter> TdxRichEditViewVerticalScrollController::CreateScrollBarAdapter(
    IdxOfficeScrollbar* AScrollBar, std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter) {
  return std::make_unique<TdxVerticalScrollBarAdapter>(AScrollBar, std::move(AAdapter));
}

void TdxRichEditViewVerticalScrollController::UpdateScrollBarCore() {
  // The bar's range is of the pages there are: a view left below all of them comes back first.
  View()->ScrollBackFromPastTheEnd();
  TdxPageViewInfoGenerator& generator = View()->PageViewInfoGenerator();
  if (generator.VisibleHeight() < 0) return;
  TdxScrollBarAdapter& adapter = ScrollBarAdapter();
  TdxScrollAdapterBracket bracket(adapter);
  adapter.SetMinimum(0);
  adapter.SetMaximum(generator.TotalHeight() - 1);
  adapter.SetLargeChange(generator.GetVerticalScrollBarLargeChange());
  // Limited first to the last position that fills a page, then to 0. With a total of 1000 and a
  // page of 300 a hidden height of 850 becomes 700; with a page of 1200 the limit is -200 and the
  // result 0.
  int64_t value = std::min(generator.TopInvisibleHeight(), adapter.Maximum() - adapter.LargeChange() + 1);
  adapter.SetValue(std::max<int64_t>(0, value));
  adapter.SetEnabled(IsScrollPossible());
  bracket.End();
  // A disabled bar cannot show a position other than the top: the picture follows the bar.
  if (!adapter.Enabled() && generator.TopInvisibleHeight() != adapter.Value())
    View()->ScrollVertically(adapter.Value());
}

// Unlike the horizontal method this sets the bar alone and does not write TopInvisibleHeight; the
// caller moves the view.
void TdxRichEditViewVerticalScrollController::ScrollToAbsolutePosition(int64_t AValue) {
  TdxScrollBarAdapter& adapter = ScrollBarAdapter();
  TdxScrollAdapterBracket bracket(adapter);
  adapter.SetMaximum(View()->PageViewInfoGenerator().TotalHeight() - 1);
  adapter.SetValue(AValue);
  bracket.End();
  ApplyChangedValues();
  adapter.EnsureSynchronized();
}

void TdxRichEditViewVerticalScrollController::ScrollByTopInvisibleHeightDelta(int64_t ADelta) {
  ScrollToAbsolutePosition(ScrollBarAdapter().Value() + ADelta);
}

int32_t TdxRichEditViewVerticalScrollController::ScrollPageUp() {
  SetRawValue(ScrollBarAdapter().GetPageUpRawScrollBarValue());
  return ScrollBarAdapter().GetRawScrollBarValue();
}

int32_t TdxRichEditViewVerticalScrollController::ScrollPageDown() {
  SetRawValue(ScrollBarAdapter().GetPageDownRawScrollBarValue());
  return ScrollBarAdapter().GetRawScrollBarValue();
}

int32_t TdxRichEditViewVerticalScrollController::ScrollLineUp() {
  return ScrollLineUpDown(-DocumentsToLayoutUnits(VerticalLineInDocuments));
}

int32_t TdxRichEditViewVerticalScrollController::ScrollLineDown() {
  return ScrollLineUpDown(DocumentsToLayoutUnits(VerticalLineInDocuments));
}

void TdxRichEditViewVerticalScrollController::SynchronizeScrollBar() {
  if (!GetScrollBar() || !IsViewActive()) return;
  TdxScrollBarAdapter& adapter = ScrollBarAdapter();
  if (adapter.SynchronizeScrollBarAvoidJump()) return;
  IdxRichEditControl* control = View()->Control();
  IdxInnerControl* inner = control ? control->GetInnerControl() : nullptr;
  const TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
  // Without a formatter, or with the primary layout complete, the held values are written even if
  // the thumb jumps. While layout goes on they wait for a later call.
  if (!formatter || formatter->PrimaryLayoutComplete()) adapter.EnsureSynchronized();
}

int32_t TdxRichEditViewVerticalScrollController::ScrollLineUpDown(int32_t APhysicalOffset) {
  ScrollVerticallyByPhysicalOffset(APhysicalOffset);
  return ScrollBarAdapter().GetRawScrollBarValue();
}

// A line of 50 units becomes 75 pixels at scale 1.5 and 25 at 0.5; a negative offset goes up.
void TdxRichEditViewVerticalScrollController::ScrollVerticallyByPhysicalOffset(int32_t AOffset) {
  // A line is a length of the document: on the screen it is as long as the zoom makes it.
  const int64_t pixels =
      platform::RoundHalfEven(static_cast<double>(AOffset) * static_cast<double>(View()->ScaleFactor()));
  // The view moves first and the bar takes the height it really reached, which can be less than
  // the offset asked for. When the view answers false the bar stays.
  if (View()->ScrollVerticallyByPhysicalOffset(pixels))
    ScrollToAbsolutePosition(View()->PageViewInfoGenerator().TopInvisibleHeight());
}

bool TdxRichEditViewVerticalScrollController::IsScrollTypeHandled(const TdxScrollEventArgs&) const {
  // These hooks throw instead of being pure, so a variant that leaves one out still compiles and
  // fails at the first call.
  throw platform::AbstractException();
}
int64_t TdxRichEditViewVerticalScrollController::GetRawScrollDelta(const TdxScrollEventArgs&) {
  throw platform::AbstractException();
}
void TdxRichEditViewVerticalScrollController::SetRawValue(int32_t) { throw platform::AbstractException(); }
void TdxRichEditViewVerticalScrollController::SetNewValue(TdxScrollEventArgs&, int32_t) {
  throw platform::AbstractException();
}
bool TdxRichEditViewVerticalScrollController::IsScrollIgnored(const TdxScrollEventArgs&) const {
  throw platform::AbstractException();
}

TdxScreenRichEditViewVerticalScrollController::TdxScreenRichEditViewVerticalScrollController(
    TdxRichEditView* AView, IdxOfficeScrollbar* AScrollBar,
    std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter)
    : TdxRichEditViewVerticalScrollController(AView, AScrollBar, std::move(AAdapter)) {
  Initialize();
}

bool TdxScreenRichEditViewVerticalScrollController::IsScrollTypeHandled(
    const TdxScrollEventArgs& AArgs) const {
  return AArgs.Type() != TdxScrollEventType::EndScroll;
}

int64_t TdxScreenRichEditViewVerticalScrollController::GetRawScrollDelta(const TdxScrollEventArgs& AArgs) {
  // Widened before subtracting, so that values far apart do not overflow int32. The adapter still
  // holds the position from before the event, as OnScroll sets it later.
  return static_cast<int64_t>(AArgs.NewValue()) - ScrollBarAdapter().GetRawScrollBarValue();
}

void TdxScreenRichEditViewVerticalScrollController::SetRawValue(int32_t AValue) {
  ScrollBarAdapter().SetRawScrollBarValue(AValue);
}

void TdxScreenRichEditViewVerticalScrollController::SetNewValue(TdxScrollEventArgs& AArgs, int32_t AValue) {
  AArgs.SetNewValue(AValue);
}

bool TdxScreenRichEditViewVerticalScrollController::IsScrollIgnored(const TdxScrollEventArgs&) const {
  return false;
}

void TdxScreenRichEditViewVerticalScrollController::OnScroll(IdxOfficeScrollbar*, TdxScrollEventArgs& AArgs) {
  if (IsScrollIgnored(AArgs) || !IsScrollTypeHandled(AArgs)) return;
  const int64_t delta = GetRawScrollDelta(AArgs);
  if (delta == 0) return;
  int32_t rawValue;
  // One raw unit either way scrolls a line: from 100, a new value of 101 goes a line down, while
  // 102 is taken as the position itself.
  if (delta == 1) {
    rawValue = ScrollLineDown();
  } else if (delta == -1) {
    rawValue = ScrollLineUp();
  } else {
    SetRawValue(AArgs.NewValue());
    View()->ScrollVertically(ScrollBarAdapter().Value());
    rawValue = ScrollBarAdapter().GetRawScrollBarValue();
  }
  // The event gets the resulting raw position in place of the one it brought, which after a line
  // scroll need not be the one-unit step.
  SetNewValue(AArgs, rawValue);
}
