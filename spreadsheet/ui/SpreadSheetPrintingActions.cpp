/*
 * Implements the printing commands: actions that open print and page setup windows, actions that
 * edit the print area and page breaks, and galleries for margins, orientation and paper. Windows
 * are reached through a shared set of hooks, and a command whose hook is empty does nothing. Edits
 * of a sheet's print options run as a callback inside dxSpreadSheetChangePrintOptions, which takes
 * a snapshot for undo beforehand. The callback returns whether it changed something, and a false
 * result or an exception cancels the history action. Galleries exchange plain numbers with their
 * items: a preset index, an orientation value or a paper code.
 */
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/FormatSettings.h"
#include "platform/printing/PaperList.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/view/SheetViewTexts.h"

namespace {

using TPrintPage = TdxSpreadSheetTableViewOptionsPrintPage;

// Values are in inches and in the order the description prints them, which is not the order of
// TMargin; kPresetMargins translates. Name points to a resource string that the preset does not
// own.
struct TMarginPreset {
  const platform::ResourceString* Name;
  std::array<double, 6> Values;  // top, bottom, left, right, header, footer
};

// A preset's position is also its gallery value. Adding or moving one means changing the glyph
// list and loop in PopulateGallery and the 0 to 2 range check in ApplyGalleryValue as well.
const std::array<TMarginPreset, 3>& MarginPresets() {
  static const std::array<TMarginPreset, 3> presets{{
      {&sdxSpreadSheetActionPageMarginsGalleryNormalMarginsCaption, {0.75, 0.75, 0.7, 0.7, 0.3, 0.3}},
      {&sdxSpreadSheetActionPageMarginsGalleryWideMarginsCaption, {1, 1, 1, 1, 0.5, 0.5}},
      {&sdxSpreadSheetActionPageMarginsGalleryNarrowMarginsCaption, {0.75, 0.75, 0.25, 0.25, 0.3, 0.3}},
  }};
  return presets;
}

// Entry m names the margin that Values[m] holds, so the two orders must change together; otherwise
// a preset would write, say, its header distance as a side margin.
constexpr std::array<TPrintPage::TMargin, 6> kPresetMargins{TPrintPage::mTop,    TPrintPage::mBottom,
                                                            TPrintPage::mLeft,   TPrintPage::mRight,
                                                            TPrintPage::mHeader, TPrintPage::mFooter};

// A preset's three lines "Top:\t0.75 in    Bottom:\t0.75 in", then left and right, then header
// and footer, the values with two decimals in the user's number format.
String MarginPresetDescription(const TMarginPreset& APreset) {
  // In the order of Values, because the loop below uses one index for both the label and the
  // number.
  const platform::ResourceString* parts[6] = {&sdxSpreadSheetActionPageMarginsGalleryTopPartCaption,
                                              &sdxSpreadSheetActionPageMarginsGalleryBottomPartCaption,
                                              &sdxSpreadSheetActionPageMarginsGalleryLeftPartCaption,
                                              &sdxSpreadSheetActionPageMarginsGalleryRightPartCaption,
                                              &sdxSpreadSheetActionPageMarginsGalleryHeaderPartCaption,
                                              &sdxSpreadSheetActionPageMarginsGalleryFooterPartCaption};
  // Presets are defined in inches and described in inches, whatever unit the user's locale
  // prefers.
  const String unit = platform::GetResourceString(sdxPageSetupDialogUnitsInches);
  const Char separator = platform::FormatSettings::Default().DecimalSeparator;
  auto number = [separator](double AValue) {
    // to_chars writes the point that the loop below replaces, whatever the process's locale.
    char text[352];
    // to_chars does not end its output with a zero, so the string is built from the start up to
    // the returned end pointer. The buffer holds any finite double in this format: at most 309
    // digits, a sign, the point and two decimals.
    String result = platform::FromUtf8(
        std::string(text, std::to_chars(text, text + sizeof(text), AValue, std::chars_format::fixed, 2).ptr));
    for (Char& c : result)
      if (c == u'.') c = separator;
    return result;
  };
  String result;
  for (size_t line = 0; line < 3; ++line) {
    if (line > 0) result += u"\r\n";
    const size_t first = line * 2, second = line * 2 + 1;
    result += platform::GetResourceString(*parts[first]) + u":\t" + number(APreset.Values[first]) + u" " +
              unit + u"    " + platform::GetResourceString(*parts[second]) + u":\t" +
              number(APreset.Values[second]) + u" " + unit;
  }
  return result;
}

// The papers the gallery offers, by their place in the paper list.
constexpr std::array<size_t, 10> kGalleryPaperPositions{0, 2, 4, 5, 6, 7, 8, 10, 11, 12};

}  // namespace

// TdxSpreadSheetHistoryChangePrintingOptionsCommand

TdxSpreadSheetHistoryChangePrintingOptionsCommand::TdxSpreadSheetHistoryChangePrintingOptionsCommand(
    TdxSpreadSheetTableView& ASheet)
    : FSheet(ASheet), FSaved(nullptr) {
  // The snapshot is taken at construction, so the command has to be created before the options
  // change. It keeps a reference to the sheet, which must outlive it.
  FSaved.Assign(ASheet.OptionsPrint());
}

// Swaps the live options with the saved ones, so the same step works in both directions: after one
// call FSaved holds the changed options, and the next call brings them back. The temporary is
// needed because the second Assign overwrites the live values.
void TdxSpreadSheetHistoryChangePrintingOptionsCommand::Exchange() {
  TdxSpreadSheetTableViewOptionsPrint current(nullptr);
  current.Assign(FSheet.OptionsPrint());
  FSheet.OptionsPrint().Assign(FSaved);
  FSaved.Assign(current);
}

// AChange runs before this returns, so callers may capture local variables by reference. It must
// return true if it altered the options, since false cancels the action that would undo them.
bool dxSpreadSheetChangePrintOptions(TdxCustomSpreadSheet& ASpreadSheet, TdxSpreadSheetTableView& ASheet,
                                     const std::function<bool()>& AChange) {
  TdxSpreadSheetHistory& history = ASpreadSheet.History();
  history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryChangePrintingOptionsAction>);
  bool changed = false;
  try {
    // The command comes before the change because its constructor copies the current options. When
    // the history takes no commands, the change is still made, but nothing is recorded for it.
    if (history.CanAddCommand())
      history.AddCommand(std::make_unique<TdxSpreadSheetHistoryChangePrintingOptionsCommand>(ASheet));
    changed = AChange();
  } catch (...) {
    // Ends the action as cancelled before passing the exception on, so that BeginAction does not
    // stay without its EndAction.
    history.EndAction(true);
    throw;
  }
  history.EndAction(!changed);
  return changed;
}

// One instance for the whole program, created on first use, so a hook set through this reference
// is seen by the actions at their next check or run.
TdxSpreadSheetPrintingHooks& dxSpreadSheetPrintingHooks() {
  static TdxSpreadSheetPrintingHooks hooks;
  return hooks;
}

// Every printing action's constructor names its texts and its glyph the same way (the "more"
// items and the galleries have no hint of their own: they show their caption).
#define DX_PRINTING_ACTION_TEXTS(AKey, AHint, AGlyph)              \
  FDefaultCaptionResString = &sdxSpreadSheetAction##AKey##Caption; \
  FDefaultHintResString = AHint;                                   \
  FDefaultImageNameInIconLibrary = AGlyph;                         \
  dxSpreadSheetRegisterUiTexts()

// The show actions

TdxSpreadSheetCustomShowPrintingFormAction::TdxSpreadSheetCustomShowPrintingFormAction() {
  FIsSelectionNeeded = false;
}

// HookInstalled is answered by each concrete action for its own hook, so a program that installs
// only a print hook has the preview and page setup commands unavailable. The target is tested for
// null before it is asked about focus.
bool TdxSpreadSheetCustomShowPrintingFormAction::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && HookInstalled() && !IsEditing() &&
         SpreadSheetTarget() != nullptr && SpreadSheetTarget()->CanFocus();
}

TdxSpreadSheetShowPrintForm::TdxSpreadSheetShowPrintForm() {
  DX_PRINTING_ACTION_TEXTS(Print, &sdxSpreadSheetActionPrintHint, u"Print\\PrintDialog.png");
}
bool TdxSpreadSheetShowPrintForm::HookInstalled() const { return bool(dxSpreadSheetPrintingHooks().Print); }
void TdxSpreadSheetShowPrintForm::DoExecute() {
  // Takes a copy of the hook, so the callable stays alive even if the hook is replaced while its
  // window is open.
  const auto hook = dxSpreadSheetPrintingHooks().Print;
  if (hook && SpreadSheet() != nullptr) hook(*SpreadSheet());
}

TdxSpreadSheetShowPrintPreviewForm::TdxSpreadSheetShowPrintPreviewForm() {
  DX_PRINTING_ACTION_TEXTS(PrintPreview, &sdxSpreadSheetActionPrintPreviewHint, u"Print\\Preview.png");
}
bool TdxSpreadSheetShowPrintPreviewForm::HookInstalled() const {
  return bool(dxSpreadSheetPrintingHooks().PrintPreview);
}
void TdxSpreadSheetShowPrintPreviewForm::DoExecute() {
  const auto hook = dxSpreadSheetPrintingHooks().PrintPreview;
  if (hook && SpreadSheet() != nullptr) hook(*SpreadSheet());
}

TdxSpreadSheetShowPageSetupForm::TdxSpreadSheetShowPageSetupForm() {
  DX_PRINTING_ACTION_TEXTS(PageSetup, &sdxSpreadSheetActionPageSetupHint, u"Setup\\PageSetup.png");
}
bool TdxSpreadSheetShowPageSetupForm::HookInstalled() const {
  return bool(dxSpreadSheetPrintingHooks().ShowPageSetupDialog);
}
void TdxSpreadSheetShowPageSetupForm::DoExecute() {
  const auto hook = dxSpreadSheetPrintingHooks().ShowPageSetupDialog;
  // Passes -1 where TdxSpreadSheetCustomPageSetupAction passes the result of PageSetupPage().
  if (hook && ActiveTable() != nullptr) hook(*ActiveTable(), -1);
}

// TdxSpreadSheetCustomPrintingAction

bool TdxSpreadSheetCustomPrintingAction::IsSelectionSuitable() {
  // Unlike the show actions, no hook is required here, because these actions edit the options
  // directly.
  return TdxSpreadSheetAction::IsSelectionSuitable() && !IsEditing();
}

// Requires an active table and does not test for one. DoExecute makes that test before
// ChangePrintOptions runs, so overrides may call this and SelectionArea freely.
TdxSpreadSheetTableViewOptionsPrint& TdxSpreadSheetCustomPrintingAction::Options() {
  return ActiveTable()->OptionsPrint();
}

TRect TdxSpreadSheetCustomPrintingAction::SelectionArea() { return ActiveTable()->Selection().Area(); }

// The shared frame of the editing actions: a derived class supplies ChangePrintOptions, and its
// result decides whether the history action is kept or cancelled.
void TdxSpreadSheetCustomPrintingAction::DoExecute() {
  if (ActiveTable() != nullptr)
    dxSpreadSheetChangePrintOptions(*SpreadSheet(), *ActiveTable(), [this] { return ChangePrintOptions(); });
}

TdxSpreadSheetSetPrintArea::TdxSpreadSheetSetPrintArea() {
  DX_PRINTING_ACTION_TEXTS(SetPrintArea, &sdxSpreadSheetActionSetPrintAreaHint, u"Print\\PrintArea.png");
}
TdxSpreadSheetClearPrintArea::TdxSpreadSheetClearPrintArea() {
  DX_PRINTING_ACTION_TEXTS(ClearPrintArea, &sdxSpreadSheetActionClearPrintAreaHint, u"");
}
TdxSpreadSheetInsertPageBreak::TdxSpreadSheetInsertPageBreak() {
  DX_PRINTING_ACTION_TEXTS(InsertPageBreak, &sdxSpreadSheetActionInsertPageBreakHint, u"");
}
TdxSpreadSheetRemovePageBreak::TdxSpreadSheetRemovePageBreak() {
  DX_PRINTING_ACTION_TEXTS(RemovePageBreak, &sdxSpreadSheetActionRemovePageBreakHint, u"");
}
TdxSpreadSheetResetAllPageBreaks::TdxSpreadSheetResetAllPageBreaks() {
  DX_PRINTING_ACTION_TEXTS(ResetAllPageBreaks, &sdxSpreadSheetActionResetAllPageBreaksHint, u"");
}

bool TdxSpreadSheetSetPrintArea::ChangePrintOptions() {
  const TRect area = SelectionArea();
  // The bounds are inclusive, so equal edges mean exactly one cell. A refusal returns false before
  // anything is written; with no confirmation hook installed the cell is accepted without asking.
  if (area.Left == area.Right && area.Top == area.Bottom) {
    const auto& confirm = dxSpreadSheetPrintingHooks().ConfirmSingleCellPrintArea;
    if (confirm && !confirm(platform::GetResourceString(sdxSetSingleCellAsPrintAreaConfirmation)))
      return false;
  }
  Options().Source().Area().SetRect(area);
  return true;
}

// Available only while a print area is assigned, which is why ChangePrintOptions can report a
// change without checking.
bool TdxSpreadSheetClearPrintArea::IsSelectionSuitable() {
  return TdxSpreadSheetCustomPrintingAction::IsSelectionSuitable() && ActiveTable() != nullptr &&
         ActiveTable()->OptionsPrint().Source().Area().Assigned();
}

bool TdxSpreadSheetClearPrintArea::ChangePrintOptions() {
  Options().Source().Area().Reset();
  return true;
}

// Breaks are placed by the top left cell of the selection, whatever its size: with Left 2 and Top
// 4, column break 2 and row break 4 are added. The result is true if at least one of them is new.
bool TdxSpreadSheetInsertPageBreak::ChangePrintOptions() {
  const TRect area = SelectionArea();
  auto& pagination = Options().Pagination();
  bool changed = false;
  // AList is a copy on purpose: it is extended here and handed back whole through the setter. An
  // index already present is skipped, so inserting twice at the same cell adds no duplicate and
  // the second action is cancelled.
  auto add = [&](std::vector<uint32_t> AList, uint32_t AIndex, bool AColumns) {
    if (std::find(AList.begin(), AList.end(), AIndex) != AList.end()) return;
    AList.push_back(AIndex);
    if (AColumns)
      pagination.SetColumnPageBreaks(AList);
    else
      pagination.SetRowPageBreaks(AList);
    changed = true;
  };
  // Clamped before the cast, since a negative edge would turn into a huge unsigned index.
  add(pagination.ColumnPageBreaks(), static_cast<uint32_t>(std::max(area.Left, 0)), true);
  add(pagination.RowPageBreaks(), static_cast<uint32_t>(std::max(area.Top, 0)), false);
  return changed;
}

// The counterpart of the insert action, again looking only at the top left cell: breaks that lie
// elsewhere in a larger selection stay.
bool TdxSpreadSheetRemovePageBreak::ChangePrintOptions() {
  const TRect area = SelectionArea();
  auto& pagination = Options().Pagination();
  bool changed = false;
  auto remove = [&](std::vector<uint32_t> AList, uint32_t AIndex, bool AColumns) {
    const auto found = std::find(AList.begin(), AList.end(), AIndex);
    // A break that is not there is no error. If neither the column nor the row has one, the method
    // returns false and leaves no undo step.
    if (found == AList.end()) return;
    AList.erase(found);
    if (AColumns)
      pagination.SetColumnPageBreaks(AList);
    else
      pagination.SetRowPageBreaks(AList);
    changed = true;
  };
  remove(pagination.ColumnPageBreaks(), static_cast<uint32_t>(std::max(area.Left, 0)), true);
  remove(pagination.RowPageBreaks(), static_cast<uint32_t>(std::max(area.Top, 0)), false);
  return changed;
}

// One break of either kind is enough. With none the command is unavailable, so ChangePrintOptions
// can clear both lists and report a change without comparing.
bool TdxSpreadSheetResetAllPageBreaks::IsSelectionSuitable() {
  if (!TdxSpreadSheetCustomPrintingAction::IsSelectionSuitable() || ActiveTable() == nullptr) return false;
  auto& pagination = ActiveTable()->OptionsPrint().Pagination();
  return !pagination.ColumnPageBreaks().empty() || !pagination.RowPageBreaks().empty();
}

bool TdxSpreadSheetResetAllPageBreaks::ChangePrintOptions() {
  Options().Pagination().SetColumnPageBreaks({});
  Options().Pagination().SetRowPageBreaks({});
  return true;
}

// TdxSpreadSheetCustomPageSetupAction

bool TdxSpreadSheetCustomPageSetupAction::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && !IsEditing();
}

// Changes no options itself; it opens the page setup window on the page the derived action names.
void TdxSpreadSheetCustomPageSetupAction::DoExecute() {
  const auto& show = dxSpreadSheetPrintingHooks().ShowPageSetupDialog;
  if (show && ActiveTable() != nullptr) show(*ActiveTable(), PageSetupPage());
}

TdxSpreadSheetMorePaperSizes::TdxSpreadSheetMorePaperSizes() {
  DX_PRINTING_ACTION_TEXTS(MorePaperSizes, nullptr, u"");
}
TdxSpreadSheetMorePageMargins::TdxSpreadSheetMorePageMargins() {
  DX_PRINTING_ACTION_TEXTS(MorePageMargins, nullptr, u"");
}
TdxSpreadSheetPrintTitles::TdxSpreadSheetPrintTitles() {
  DX_PRINTING_ACTION_TEXTS(PrintTitles, &sdxSpreadSheetActionPrintTitlesHint, u"Rich Edit\\Header.png");
}

// Galleries

TdxSpreadSheetPageMarginsGallery::TdxSpreadSheetPageMarginsGallery() {
  DX_PRINTING_ACTION_TEXTS(PageMarginsGallery, nullptr, u"Pages\\PageMargins.png");
}
TdxSpreadSheetPageOrientationGallery::TdxSpreadSheetPageOrientationGallery() {
  DX_PRINTING_ACTION_TEXTS(PageOrientationGallery, nullptr, u"Pages\\PageOrientation.png");
}
TdxSpreadSheetPaperSizeGallery::TdxSpreadSheetPaperSizeGallery() {
  DX_PRINTING_ACTION_TEXTS(PaperSizeGallery, nullptr, u"Pages\\PaperSize.png");
}

void TdxSpreadSheetPageMarginsGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  const char16_t* glyphs[3] = {u"Pages\\PageMarginsNormal.png", u"Pages\\PageMarginsWide.png",
                               u"Pages\\PageMarginsNarrow.png"};
  // The value of an item is its preset index, which GetGalleryValue returns and ApplyGalleryValue
  // expects. The glyphs are matched by the same index.
  for (int32_t i = 0; i < 3; ++i)
    AInfo.AddItem({platform::Variant(i),
                   platform::GetResourceString(*MarginPresets()[static_cast<size_t>(i)].Name),
                   MarginPresetDescription(MarginPresets()[static_cast<size_t>(i)]), glyphs[i]});
}

void TdxSpreadSheetPageMarginsGallery::GetGalleryValue(platform::Variant& AValue) {
  // The empty value stands for no selected item. It remains when there is no active table or when
  // the margins fit none of the presets.
  AValue = platform::Variant();
  if (ActiveTable() == nullptr) return;
  auto& page = ActiveTable()->OptionsPrint().Page();
  for (size_t i = 0; i < MarginPresets().size(); ++i) {
    bool equal = true;
    // The exact comparison of doubles is deliberate: ApplyGalleryValue stores these same
    // constants, so a chosen preset is found again, while a margin edited to 0.71 in matches none.
    // All six margins have to agree.
    for (size_t m = 0; m < kPresetMargins.size(); ++m)
      equal = equal && page.Margin(kPresetMargins[m]) == MarginPresets()[i].Values[m];
    if (equal) {
      AValue = platform::Variant(static_cast<int32_t>(i));
      return;
    }
  }
}

void TdxSpreadSheetPageMarginsGallery::ApplyGalleryValue(const platform::Variant& AValue) {
  if (ActiveTable() == nullptr || !AValue.IsNumeric()) return;
  const int64_t value = AValue.ToInt64();
  // The value indexes the preset array directly, so anything outside 0 to 2 must stop here.
  if (value < 0 || value > 2) return;
  TdxSpreadSheetTableView& sheet = *ActiveTable();
  dxSpreadSheetChangePrintOptions(*SpreadSheet(), sheet, [&sheet, value] {
    auto& page = sheet.OptionsPrint().Page();
    bool changed = false;
    for (size_t m = 0; m < kPresetMargins.size(); ++m) {
      const double margin = MarginPresets()[static_cast<size_t>(value)].Values[m];
      // Compared before SetMargin overwrites the old value. Margins that were not assigned count
      // as changed even when the numbers agree, so picking the preset makes them the sheet's own.
      // Once true, changed stays true for the remaining margins.
      changed = changed || !page.MarginsAssigned() || page.Margin(kPresetMargins[m]) != margin;
      page.SetMargin(kPresetMargins[m], margin);
    }
    return changed;
  });
}

void TdxSpreadSheetPageOrientationGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  // The numbers 2 and 1 are orientation values, not positions: ApplyGalleryValue casts them to the
  // enumeration, so they must stay in step with it, while the order of the calls sets the order of
  // the items.
  AInfo.AddItem({platform::Variant(2),
                 platform::GetResourceString(sdxSpreadSheetActionSetPortraitPageOrientationCaption), String(),
                 u"Pages\\PageOrientationPortrait.png"});
  AInfo.AddItem({platform::Variant(1),
                 platform::GetResourceString(sdxSpreadSheetActionSetLandscapePageOrientationCaption),
                 String(), u"Pages\\PageOrientationLandscape.png"});
}

void TdxSpreadSheetPageOrientationGallery::GetGalleryValue(platform::Variant& AValue) {
  if (ActiveTable() == nullptr) {
    // Neither item has the value 0, so without a table nothing is shown as selected.
    AValue = platform::Variant(0);
    return;
  }
  const auto orientation = ActiveTable()->OptionsPrint().Page().Orientation();
  // Whatever is not landscape shows as portrait, including the oppoDefault that the page setup
  // state stores for a sheet that is not landscape.
  AValue = platform::Variant(
      orientation == TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape ? 1 : 2);
}

void TdxSpreadSheetPageOrientationGallery::ApplyGalleryValue(const platform::Variant& AValue) {
  if (ActiveTable() == nullptr || !AValue.IsNumeric()) return;
  const int64_t value = AValue.ToInt64();
  if (value < 0 || value > 2) return;
  TdxSpreadSheetTableView& sheet = *ActiveTable();
  dxSpreadSheetChangePrintOptions(*SpreadSheet(), sheet, [&sheet, value] {
    const auto orientation = static_cast<TdxSpreadSheetTableViewOptionsPrintPageOrientation>(value);
    // Choosing the current orientation again returns false, so no empty undo step is left behind.
    if (sheet.OptionsPrint().Page().Orientation() == orientation) return false;
    sheet.OptionsPrint().Page().SetOrientation(orientation);
    return true;
  });
}

void TdxSpreadSheetPaperSizeGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  // The positions index dxPapers(), which therefore needs at least 13 entries, and reordering that
  // list would change what is offered. Items carry the paper's code instead, so the value does not
  // depend on the position.
  for (size_t position : kGalleryPaperPositions) {
    const TdxPaper& paper = dxPapers()[position];
    AInfo.AddItem({platform::Variant(paper.DMPaper), paper.ShortName, String(), String()});
  }
}

void TdxSpreadSheetPaperSizeGallery::GetGalleryValue(platform::Variant& AValue) {
  const int32_t first = dxPapers()[kGalleryPaperPositions[0]].DMPaper;
  // A stored code below that of the first gallery paper is raised to it, so such a sheet shows the
  // first paper as selected, as does having no table. A larger code that the gallery lacks is
  // returned unchanged.
  AValue = platform::Variant(
      ActiveTable() == nullptr ? first : std::max(ActiveTable()->OptionsPrint().Page().PaperSizeID(), first));
}

void TdxSpreadSheetPaperSizeGallery::ApplyGalleryValue(const platform::Variant& AValue) {
  if (ActiveTable() == nullptr || !AValue.IsNumeric()) return;
  const int64_t value = AValue.ToInt64();
  // A code that is not in the paper list is ignored before a history action is opened. The check
  // covers the whole list, not just the ten papers offered here.
  if (dxFindPaperByDMPaper(static_cast<int32_t>(value)) == nullptr) return;
  TdxSpreadSheetTableView& sheet = *ActiveTable();
  dxSpreadSheetChangePrintOptions(*SpreadSheet(), sheet, [&sheet, value] {
    auto& page = sheet.OptionsPrint().Page();
    // The same code counts as no change only if the paper was assigned. On a sheet without its own
    // paper, choosing the one already shown still stores it and can be undone.
    if (page.PaperAssigned() && page.PaperSizeID() == static_cast<int32_t>(value)) return false;
    page.SetPaperSizeID(static_cast<int32_t>(value));
    return true;
  });
}
