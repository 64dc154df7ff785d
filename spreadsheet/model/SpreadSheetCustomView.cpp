/*
 * Implements the sheet base class with its options, layout state and clipboard area, all tied
 * together by change sets. Setters report what changed to the view's AddChanges, which gathers it
 * until neither the sheet nor the workbook is locked. ApplyChanges then passes data, style,
 * modified and reading-direction changes to the workbook and handles layout itself, at once for
 * the active sheet and by a dirty mark for others. Initialize must run before layout changes are
 * applied, since it creates the options and view info. Captions are cleaned and checked for
 * duplicates before the workbook indexes them.
 */
#include "spreadsheet/model/SpreadSheetCustomView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

// Works in three steps: replace forbidden characters by spaces, cut to the maximum length, strip
// apostrophes from both ends. "'Q1/Q2'" becomes "Q1 Q2". The result can be empty, for example from
// "''", and SetCaption refuses that.
String dxSpreadSheetMakeValidSheetCaption(const String& ACaption) {
  String result = ACaption;
  for (Char& c : result) switch (c) {
      case 0:
      case 3:
      case u'*':
      case u'/':
      case u':':
      case u'?':
      case u'[':
      case u'\\':
      case u']':
        c = u' ';
        break;
      default:
        break;
    }
  if (result.size() > static_cast<size_t>(dxSpreadSheetMaxCaptionLength))
    result.resize(static_cast<size_t>(dxSpreadSheetMaxCaptionLength));
  // Stripping comes after the cut, so an apostrophe that the cut leaves at the end goes too.
  // Apostrophes inside the caption stay.
  size_t first = 0;
  while (first < result.size() && result[first] == u'\'') ++first;
  size_t last = result.size();
  while (last > first && result[last - 1] == u'\'') --last;
  return result.substr(first, last - first);
}

// True if at least one character of the caption is a break character: with " +" as the set, "Q1
// data" gives true and "Q1" false. An empty caption gives false.
bool dxSpreadSheetIsCaptionTextDelimited(const String& ACaption, StringView ABreakChars) {
  return std::any_of(ACaption.begin(), ACaption.end(),
                     [&](Char c) { return ABreakChars.find(c) != StringView::npos; });
}

// --- TdxSpreadSheetCustomViewOptions --------------------------------------------------------

void TdxSpreadSheetCustomViewOptions::EndUpdate() {
  // An unmatched call is ignored, so the count never goes below zero. The empty set adds nothing;
  // it only makes Changed deliver what was gathered under the lock.
  if (FLockCount > 0 && --FLockCount == 0) Changed({});
}

// Adds sscModified to every real change, so a changed option also marks the workbook as modified.
// While locked, the changes pile up and reach the view as one set.
void TdxSpreadSheetCustomViewOptions::Changed(const TdxSpreadSheetChanges& AChanges) {
  if (!AChanges.Empty()) {
    FChanges += AChanges;
    FChanges.Include(TdxSpreadSheetChange::sscModified);
  }
  if (FLockCount > 0 || FChanges.Empty()) return;
  // The set is copied and cleared before the view is told, so a change raised during that call
  // starts a new set and isn't wiped afterwards.
  TdxSpreadSheetChanges changes = FChanges;
  FChanges.Clear();
  if (FView != nullptr) FView->AddChanges(changes);
}

// --- TdxSpreadSheetTableViewOptions ---------------------------------------------------------

void TdxSpreadSheetTableViewOptions::Assign(const TdxSpreadSheetTableViewOptions& ASource) {
  FGridLines = ASource.FGridLines;
  FHeaders = ASource.FHeaders;
  FHorizontalScrollBar = ASource.FHorizontalScrollBar;
  FShowFormulas = ASource.FShowFormulas;
  FRightToLeftLayout = ASource.FRightToLeftLayout;
  FVerticalScrollBar = ASource.FVerticalScrollBar;
  FZeroValues = ASource.FZeroValues;
  FZoomFactor = ASource.FZoomFactor;
  Changed({TdxSpreadSheetChange::sscLayout});
}

// Scales by M / D, so 3 and 2 turn a height of 20 into 30. It bypasses the setters: a change of
// scale sends no notice and doesn't mark the workbook as modified.
void TdxSpreadSheetTableViewOptions::ChangeScale(int32_t M, int32_t D) {
  FDefaultRowHeight = platform::MulDiv(FDefaultRowHeight, M, D);
  FDefaultColumnWidth = platform::MulDiv(FDefaultColumnWidth, M, D);
}

// Negative widths are stored as 0. The comparison comes after this, so setting -5 on a width of 0
// sends no notice.
void TdxSpreadSheetTableViewOptions::SetDefaultColumnWidth(int32_t AValue) {
  AValue = std::max(AValue, 0);
  if (AValue == FDefaultColumnWidth) return;
  FDefaultColumnWidth = AValue;
  Changed({TdxSpreadSheetChange::sscLayout});
}

void TdxSpreadSheetTableViewOptions::SetDefaultRowHeight(int32_t AValue) {
  AValue = std::max(AValue, 0);
  if (AValue == FDefaultRowHeight) return;
  FDefaultRowHeight = AValue;
  Changed({TdxSpreadSheetChange::sscLayout});
}

// Shared body of the switch setters. The caller names the change that its option causes; setting
// the same value again sends nothing.
void TdxSpreadSheetTableViewOptions::SetSwitch(TdxDefaultBoolean& AField, TdxDefaultBoolean AValue,
                                               TdxSpreadSheetChange AChange) {
  if (AField == AValue) return;
  AField = AValue;
  Changed({AChange});
}

void TdxSpreadSheetTableViewOptions::SetGridLines(TdxDefaultBoolean AValue) {
  SetSwitch(FGridLines, AValue, TdxSpreadSheetChange::sscLayout);
}
void TdxSpreadSheetTableViewOptions::SetHeaders(TdxDefaultBoolean AValue) {
  SetSwitch(FHeaders, AValue, TdxSpreadSheetChange::sscLayout);
}
void TdxSpreadSheetTableViewOptions::SetHorizontalScrollBar(TdxDefaultBoolean AValue) {
  SetSwitch(FHorizontalScrollBar, AValue, TdxSpreadSheetChange::sscLayout);
}
// Reported as a data change, not a layout change, so it passes through the view's DataChanging and
// on to the workbook.
void TdxSpreadSheetTableViewOptions::SetShowFormulas(TdxDefaultBoolean AValue) {
  SetSwitch(FShowFormulas, AValue, TdxSpreadSheetChange::sscData);
}
// ApplyChanges forwards sscBiDiMode to the workbook; it doesn't by itself mark this sheet's layout
// for recalculation.
void TdxSpreadSheetTableViewOptions::SetRightToLeftLayout(TdxDefaultBoolean AValue) {
  SetSwitch(FRightToLeftLayout, AValue, TdxSpreadSheetChange::sscBiDiMode);
}
void TdxSpreadSheetTableViewOptions::SetVerticalScrollBar(TdxDefaultBoolean AValue) {
  SetSwitch(FVerticalScrollBar, AValue, TdxSpreadSheetChange::sscLayout);
}
void TdxSpreadSheetTableViewOptions::SetZeroValues(TdxDefaultBoolean AValue) {
  SetSwitch(FZeroValues, AValue, TdxSpreadSheetChange::sscData);
}

// Keeps the zoom within 45 to 400 percent: 10 is stored as 45 and 500 as 400.
void TdxSpreadSheetTableViewOptions::SetZoomFactor(int32_t AValue) {
  AValue = std::clamp(AValue, 45, 400);
  if (AValue == FZoomFactor) return;
  FZoomFactor = AValue;
  Changed({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscZoom});
}

namespace {
// Null when there is no view or no workbook. The Actual... methods then fall back to a fixed
// default.
TdxSpreadSheetOptionsView* WorkbookViewOptions(const TdxSpreadSheetCustomView* AView) {
  return AView != nullptr && AView->SpreadSheet() != nullptr ? &AView->SpreadSheet()->OptionsView() : nullptr;
}
}  // namespace

// A sheet's own setting wins; a default one takes the workbook's option. Without a workbook the
// grid lines are shown.
bool TdxSpreadSheetTableViewOptions::ActualGridLines() const {
  auto* options = WorkbookViewOptions(FView);
  return dxDefaultBooleanToBoolean(FGridLines, options == nullptr || options->GridLines());
}
bool TdxSpreadSheetTableViewOptions::ActualHeaders() const {
  auto* options = WorkbookViewOptions(FView);
  return dxDefaultBooleanToBoolean(FHeaders, options == nullptr || options->Headers());
}
bool TdxSpreadSheetTableViewOptions::ActualHorizontalScrollBar() const {
  auto* options = WorkbookViewOptions(FView);
  return dxDefaultBooleanToBoolean(FHorizontalScrollBar,
                                   options == nullptr || options->HorizontalScrollBar());
}
// Unlike the other switches read from the workbook's options, this one falls back to false, so
// without a workbook values are shown instead of formulas.
bool TdxSpreadSheetTableViewOptions::ActualShowFormulas() const {
  auto* options = WorkbookViewOptions(FView);
  return dxDefaultBooleanToBoolean(FShowFormulas, options != nullptr && options->ShowFormulas());
}
// The default here comes from the control's reading direction, not from the workbook's view
// options.
bool TdxSpreadSheetTableViewOptions::ActualRightToLeftLayout() const {
  const bool controlRightToLeft = FView != nullptr && FView->SpreadSheet() != nullptr &&
                                  FView->SpreadSheet()->BiDiMode() == TBiDiMode::bdRightToLeft;
  return dxDefaultBooleanToBoolean(FRightToLeftLayout, controlRightToLeft);
}
bool TdxSpreadSheetTableViewOptions::ActualVerticalScrollBar() const {
  auto* options = WorkbookViewOptions(FView);
  return dxDefaultBooleanToBoolean(FVerticalScrollBar, options == nullptr || options->VerticalScrollBar());
}
bool TdxSpreadSheetTableViewOptions::ActualZeroValues() const {
  auto* options = WorkbookViewOptions(FView);
  return dxDefaultBooleanToBoolean(FZeroValues, options == nullptr || options->ZeroValues());
}

// --- TdxSpreadSheetCustomViewViewInfo ---------------------------------------------------------

void TdxSpreadSheetCustomViewViewInfo::SetIsDirty(bool AValue) {
  if (AValue) {
    FIsDirty = true;
    return;
  }
  FIsDirty = false;
  ++FRecalculationCount;
  Recalculate();
}

int32_t TdxSpreadSheetCustomViewViewInfo::GetActualZoomFactor() const {
  return FView != nullptr ? FView->GetZoomFactor() : 100;
}

// Converts a screen length to unzoomed units, rounding up so that a partly covered unit still
// counts: 101 at 200 percent is 50.5 and gives 51. A zoom of 100, or one that isn't positive,
// returns the value unchanged.
int32_t TdxSpreadSheetCustomViewViewInfo::UnzoomedCeil(int32_t AValue, int32_t AZoomFactor) {
  if (AZoomFactor <= 0 || AZoomFactor == 100) return AValue;
  const float factor = 100.0f / static_cast<float>(AZoomFactor);
  return static_cast<int32_t>(std::ceil(static_cast<long double>(AValue) * static_cast<long double>(factor)));
}

// Rebuilds the layout in a fixed order: bounds first, so the later steps can use them, then
// clearing, view parameters and the core pass. Only the bottom and right edges are converted to
// unzoomed units.
void TdxSpreadSheetCustomViewViewInfo::Calculate() {
  FlushPainterCache();
  FIsRightToLeftLayout = false;
  // Cleared before the work starts, so a dirty mark set during the calculation survives it.
  FIsDirty = false;
  FBounds = GetViewBounds();
  const int32_t zoom = GetActualZoomFactor();
  FBounds.Bottom = UnzoomedCeil(FBounds.Bottom, zoom);
  FBounds.Right = UnzoomedCeil(FBounds.Right, zoom);
  try {
    BeforeCalculate();
    Clear();
    CalculateViewParams();
    CalculateCore();
  } catch (...) {
    // AfterCalculate pairs with BeforeCalculate on the failing way out as well. The normal call
    // stands outside the try block, so an exception from AfterCalculate itself doesn't run it
    // twice.
    AfterCalculate();
    throw;
  }
  AfterCalculate();
}

namespace {
TdxSpreadSheetViewInfoFactory& TableViewInfoFactory() {
  // A local static is built on first use, so a factory can be registered during the start-up of
  // another source file without depending on initialization order.
  static TdxSpreadSheetViewInfoFactory factory;
  return factory;
}
}  // namespace

// There is one factory for the whole process; a later call replaces the earlier one.
void dxSpreadSheetSetTableViewInfoFactory(TdxSpreadSheetViewInfoFactory AFactory) {
  TableViewInfoFactory() = std::move(AFactory);
}

const TdxSpreadSheetViewInfoFactory& dxSpreadSheetTableViewInfoFactory() { return TableViewInfoFactory(); }

// --- TdxSpreadSheetCustomView -----------------------------------------------------------------

TdxSpreadSheetCustomView::TdxSpreadSheetCustomView(TdxCustomSpreadSheet* AOwner)
    : TdxSpreadSheetPersistentObject(AOwner),
      FReferenceLinkHost(std::make_shared<TdxSpreadSheetObjectLink>(this)) {}

TdxSpreadSheetCustomView::~TdxSpreadSheetCustomView() {
  // Set first, so that AddChanges and CheckChanges do nothing while the parts are being torn down.
  FIsDestroying = true;
  if (FReferenceLinkHost) FReferenceLinkHost->ReleaseObject();
  DestroySubClasses();
}

// Kept apart from the constructor: until this runs, the options and view info are null.
void TdxSpreadSheetCustomView::Initialize() { CreateSubClasses(); }

void TdxSpreadSheetCustomView::CreateSubClasses() {
  FOptions = CreateOptions();
  FViewInfo = CreateViewInfo();
}

// Frees in the reverse order of creation, so the options outlive the view info.
void TdxSpreadSheetCustomView::DestroySubClasses() {
  FViewInfo.reset();
  FOptions.reset();
}

std::unique_ptr<TdxSpreadSheetCustomViewOptions> TdxSpreadSheetCustomView::CreateOptions() {
  return std::make_unique<TdxSpreadSheetCustomViewOptions>(this);
}

std::unique_ptr<TdxSpreadSheetCustomViewViewInfo> TdxSpreadSheetCustomView::CreateViewInfo() {
  return std::make_unique<TdxSpreadSheetCustomViewViewInfo>(this);
}

// Uses the setters, so the usual checks apply: a caption held by another sheet of this workbook
// throws EdxSpreadSheetAbort, and the visibility is then not copied.
void TdxSpreadSheetCustomView::Assign(const TdxSpreadSheetCustomView& ASource) {
  SetCaption(ASource.Caption());
  SetVisible(ASource.Visible());
}

// Stores the caption without cleaning or checking it and brings what depends on it up to date: the
// delimiter flag and the workbook's caption index. The decimal separator counts as a break
// character too.
void TdxSpreadSheetCustomView::SetCaptionCore(const String& AValue) {
  FCaption = AValue;
  const TdxSpreadSheetFormatSettings& settings = FSpreadSheet->FormatSettings();
  String breakChars = settings.BreakChars;
  breakChars += settings.DecimalSeparator();
  FIsCaptionTextDelimited = dxSpreadSheetIsCaptionTextDelimited(FCaption, breakChars);
  FSpreadSheet->IndexSheetCaption(this);
}

// Cleans the name, then does nothing if it matches the current one. Otherwise the new name is put
// in place for CheckCaption to test, and the old one is restored if that throws, so a refused
// rename leaves the sheet as it was.
void TdxSpreadSheetCustomView::SetCaption(const String& AValue) {
  const String caption = dxSpreadSheetMakeValidSheetCaption(AValue);
  if (dxSpreadSheetSameText(caption, FCaption)) return;
  // A sheet without a name could not be referred to; the rename is refused like a duplicate.
  if (caption.empty()) throw EdxSpreadSheetAbort();
  const String previous = FCaption;
  FCaption = caption;
  try {
    CheckCaption();
  } catch (...) {
    FCaption = previous;
    throw;
  }
  FSpreadSheet->AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

// Expects FCaption to hold the new name already. Finding this sheet itself is no conflict; only
// another sheet with that name is refused.
void TdxSpreadSheetCustomView::CheckCaption() {
  // The index still holds this sheet under its previous caption.
  TdxSpreadSheetCustomView* other = FSpreadSheet->GetSheetByName(FCaption);
  if (other != nullptr && other != this) throw EdxSpreadSheetAbort();
  SetCaptionCore(FCaption);
}

int32_t TdxSpreadSheetCustomView::Index() const { return FSpreadSheet->Sheets().IndexOf(this); }

void TdxSpreadSheetCustomView::SetIndex(int32_t AValue) { FSpreadSheet->MoveSheet(this, AValue); }

void TdxSpreadSheetCustomView::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  FVisible = AValue;
  // A sheet that isn't in the workbook's list yet only stores the flag, as there is no visibility
  // change to report.
  if (Index() >= 0) FSpreadSheet->SheetVisibilityChanged(this);
}

bool TdxSpreadSheetCustomView::Active() const { return FSpreadSheet->ActiveSheet() == this; }

// False has no effect; a sheet stops being active when the workbook activates another one.
void TdxSpreadSheetCustomView::SetActive(bool AValue) {
  if (AValue) FSpreadSheet->SetActiveSheet(this);
}

TRect TdxSpreadSheetCustomView::Bounds() const {
  // The control's client bounds belong to the view layer; a hidden sheet has none.
  return FVisible ? TRect{0, 0, 0, 0} : cxInvalidRect;
}

TdxSpreadSheetCellStyles& TdxSpreadSheetCustomView::CellStyles() const { return FSpreadSheet->CellStyles(); }

// An extra call is ignored. Only the call that closes the outermost bracket applies the gathered
// changes.
void TdxSpreadSheetCustomView::EndUpdate() {
  if (FLockCount <= 0) return;
  if (--FLockCount == 0) CheckChanges();
}

// A lock on the workbook holds back this sheet's changes too, even when its own count is zero.
bool TdxSpreadSheetCustomView::IsLocked() const { return FLockCount > 0 || FSpreadSheet->IsLocked(); }

// Data changes are announced through DataChanging at once, even under a lock; only applying the
// set waits. Nothing is gathered once the sheet or workbook is being destroyed.
void TdxSpreadSheetCustomView::AddChanges(const TdxSpreadSheetChanges& AChanges) {
  if (FIsDestroying || FSpreadSheet->IsDestroying()) return;
  if (FUpkeepCount > 0) {
    // Upkeep moves what is shown, never the data: no recalculation, no modification.
    TdxSpreadSheetChanges changes = AChanges;
    changes.Exclude(TdxSpreadSheetChange::sscData);
    changes.Exclude(TdxSpreadSheetChange::sscModified);
    FChanges += changes;
    CheckChanges();
    return;
  }
  // The set itself goes on: a cell's notice is told from other data changes by its address.
  if (AChanges.Contains(TdxSpreadSheetChange::sscData)) DataChanging(AChanges);
  FChanges += AChanges;
  CheckChanges();
}

// Runs the body with its changes treated as upkeep and with the history suspended, so the body
// must not make edits that need undo or recalculation. The state is restored even if the body
// throws.
void TdxSpreadSheetCustomView::RunUpkeep(const std::function<void()>& ABody) {
  TdxSpreadSheetHistory& history = FSpreadSheet->History();
  BeginUpdate();
  ++FUpkeepCount;
  history.Suspend();
  platform::TryFinally(ABody, [&] {
    history.Resume();
    --FUpkeepCount;
    // Comes last because it may apply the gathered changes, which should happen with the history
    // resumed and the upkeep mark gone. Data and modified flags were already removed when the
    // changes were added.
    EndUpdate();
  });
}

void TdxSpreadSheetCustomView::CheckChanges() {
  if (FIsDestroying || FSpreadSheet->IsDestroying() || IsLocked() || FChanges.Empty()) return;
  // The changes stay in FChanges while formulas are being calculated and wait for a later call.
  if (FSpreadSheet->FormulaController().CalculationInProcess()) return;
  ApplyChanges();
}

// Splits the set in two. From data, modified and layout, the first two go to the workbook and
// layout stays here. Each handled flag is removed before anything is called for it, so the same
// change isn't processed again by a nested call.
void TdxSpreadSheetCustomView::ApplyChanges() {
  TdxSpreadSheetChanges forwarded;
  for (TdxSpreadSheetChange change : {TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscStyle,
                                      TdxSpreadSheetChange::sscModified, TdxSpreadSheetChange::sscBiDiMode})
    if (FChanges.Contains(change)) {
      forwarded.Include(change);
      FChanges.Exclude(change);
    }
  // The sheet's data changes are its own to locate (DataChanging).
  if (!forwarded.Empty()) FSpreadSheet->AddLocatedDataChanges(forwarded);
  // While the workbook is processing changes, print and layout flags stay in the set for a later
  // pass; the forwarded ones have already gone.
  if (FSpreadSheet->ProcessingChanges()) return;
  // A change of print options also needs a new layout, so the flag becomes sscLayout and is picked
  // up by the next block.
  if (FChanges.Contains(TdxSpreadSheetChange::sscOptionsPrint)) {
    FChanges.Exclude(TdxSpreadSheetChange::sscOptionsPrint);
    FChanges.Include(TdxSpreadSheetChange::sscLayout);
    FSpreadSheet->Listeners().NotifyOptionsPrintChanged(this);
  }
  if (FChanges.Contains(TdxSpreadSheetChange::sscLayout)) {
    FChanges.Exclude(TdxSpreadSheetChange::sscLayout);
    // Only the active sheet pays for a recalculation now. Another sheet is just marked dirty.
    if (Active())
      FViewInfo->SetIsDirty(false);
    else
      FViewInfo->SetIsDirty(true);
  }
}

void TdxSpreadSheetCustomView::LayoutChanged() { AddChanges({TdxSpreadSheetChange::sscLayout}); }

void TdxSpreadSheetCustomView::ChangeScale(int32_t M, int32_t D) {
  if (FOptions) FOptions->ChangeScale(M, D);
}

// Drops a modified flag still waiting on this sheet, so that loading alone doesn't pass it on to
// the workbook.
void TdxSpreadSheetCustomView::Loaded() { FChanges.Exclude(TdxSpreadSheetChange::sscModified); }

// --- TdxSpreadSheetClipboardArea --------------------------------------------------------------

void TdxSpreadSheetClipboardArea::Initialize(TdxSpreadSheetCustomView* AView, const TRect& AArea) {
  FView = AView;
  FArea = AArea;
  if (FView != nullptr) FView->LayoutChanged();
}

// The fields are cleared before the sheet is told, so a layout that runs at once no longer finds
// the area. A sheet that is being destroyed isn't called.
void TdxSpreadSheetClipboardArea::Reset() {
  TdxSpreadSheetCustomView* previous = FView;
  FArea = cxInvalidRect;
  FView = nullptr;
  if (previous != nullptr && !previous->IsDestroying()) previous->LayoutChanged();
}
