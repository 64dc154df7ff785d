#include "spreadsheet/ui/SpreadSheetPrintingActions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/printing/PaperList.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/view/SheetViewTexts.h"

namespace {

using TPrintPage = TdxSpreadSheetTableViewOptionsPrintPage;

struct TMarginPreset {
  const platform::ResourceString* Name;
  std::array<double, 6> Values;  // top, bottom, left, right, header, footer
};

const std::array<TMarginPreset, 3>& MarginPresets() {
  static const std::array<TMarginPreset, 3> presets{{
      {&sdxSpreadSheetActionPageMarginsGalleryNormalMarginsCaption, {0.75, 0.75, 0.7, 0.7, 0.3, 0.3}},
      {&sdxSpreadSheetActionPageMarginsGalleryWideMarginsCaption, {1, 1, 1, 1, 0.5, 0.5}},
      {&sdxSpreadSheetActionPageMarginsGalleryNarrowMarginsCaption, {0.75, 0.75, 0.25, 0.25, 0.3, 0.3}},
  }};
  return presets;
}

constexpr std::array<TPrintPage::TMargin, 6> kPresetMargins{TPrintPage::mTop,    TPrintPage::mBottom,
                                                            TPrintPage::mLeft,   TPrintPage::mRight,
                                                            TPrintPage::mHeader, TPrintPage::mFooter};

// The papers the gallery offers, by their place in the paper list.
constexpr std::array<size_t, 10> kGalleryPaperPositions{0, 2, 4, 5, 6, 7, 8, 10, 11, 12};

}  // namespace

// TdxSpreadSheetHistoryChangePrintingOptionsCommand

TdxSpreadSheetHistoryChangePrintingOptionsCommand::TdxSpreadSheetHistoryChangePrintingOptionsCommand(
    TdxSpreadSheetTableView& ASheet)
    : FSheet(ASheet), FSaved(nullptr) {
  FSaved.Assign(ASheet.OptionsPrint());
}

void TdxSpreadSheetHistoryChangePrintingOptionsCommand::Exchange() {
  TdxSpreadSheetTableViewOptionsPrint current(nullptr);
  current.Assign(FSheet.OptionsPrint());
  FSheet.OptionsPrint().Assign(FSaved);
  FSaved.Assign(current);
}

TdxSpreadSheetPrintingHooks& dxSpreadSheetPrintingHooks() {
  static TdxSpreadSheetPrintingHooks hooks;
  return hooks;
}

// TdxSpreadSheetCustomPrintingAction

bool TdxSpreadSheetCustomPrintingAction::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && !IsEditing();
}

TdxSpreadSheetTableViewOptionsPrint& TdxSpreadSheetCustomPrintingAction::Options() {
  return ActiveTable()->OptionsPrint();
}

TRect TdxSpreadSheetCustomPrintingAction::SelectionArea() { return ActiveTable()->Selection().Area(); }

void TdxSpreadSheetCustomPrintingAction::DoExecute() {
  TdxSpreadSheetTableView* sheet = ActiveTable();
  if (sheet == nullptr) return;
  TdxSpreadSheetHistory& history = SpreadSheet()->History();
  history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryChangePrintingOptionsAction>);
  bool changed = false;
  try {
    if (history.CanAddCommand())
      history.AddCommand(std::make_unique<TdxSpreadSheetHistoryChangePrintingOptionsCommand>(*sheet));
    changed = ChangePrintOptions();
  } catch (...) {
    history.EndAction(true);
    throw;
  }
  history.EndAction(!changed);
}

bool TdxSpreadSheetSetPrintArea::ChangePrintOptions() {
  const TRect area = SelectionArea();
  if (area.Left == area.Right && area.Top == area.Bottom) {
    const auto& confirm = dxSpreadSheetPrintingHooks().ConfirmSingleCellPrintArea;
    if (confirm && !confirm(platform::GetResourceString(sdxSetSingleCellAsPrintAreaConfirmation)))
      return false;
  }
  Options().Source().Area().SetRect(area);
  return true;
}

bool TdxSpreadSheetClearPrintArea::IsSelectionSuitable() {
  return TdxSpreadSheetCustomPrintingAction::IsSelectionSuitable() && ActiveTable() != nullptr &&
         ActiveTable()->OptionsPrint().Source().Area().Assigned();
}

bool TdxSpreadSheetClearPrintArea::ChangePrintOptions() {
  Options().Source().Area().Reset();
  return true;
}

bool TdxSpreadSheetInsertPageBreak::ChangePrintOptions() {
  const TRect area = SelectionArea();
  auto& pagination = Options().Pagination();
  bool changed = false;
  auto add = [&](std::vector<uint32_t> AList, uint32_t AIndex, bool AColumns) {
    if (std::find(AList.begin(), AList.end(), AIndex) != AList.end()) return;
    AList.push_back(AIndex);
    if (AColumns)
      pagination.SetColumnPageBreaks(AList);
    else
      pagination.SetRowPageBreaks(AList);
    changed = true;
  };
  add(pagination.ColumnPageBreaks(), static_cast<uint32_t>(std::max(area.Left, 0)), true);
  add(pagination.RowPageBreaks(), static_cast<uint32_t>(std::max(area.Top, 0)), false);
  return changed;
}

bool TdxSpreadSheetRemovePageBreak::ChangePrintOptions() {
  const TRect area = SelectionArea();
  auto& pagination = Options().Pagination();
  bool changed = false;
  auto remove = [&](std::vector<uint32_t> AList, uint32_t AIndex, bool AColumns) {
    const auto found = std::find(AList.begin(), AList.end(), AIndex);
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

void TdxSpreadSheetCustomPageSetupAction::DoExecute() {
  const auto& show = dxSpreadSheetPrintingHooks().ShowPageSetupDialog;
  if (show && ActiveTable() != nullptr) show(*ActiveTable(), PageSetupPage());
}

// Galleries

void TdxSpreadSheetPageMarginsGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  const char16_t* glyphs[3] = {u"Pages\\PageMarginsNormal.png", u"Pages\\PageMarginsWide.png",
                               u"Pages\\PageMarginsNarrow.png"};
  for (int32_t i = 0; i < 3; ++i)
    AInfo.AddItem({platform::Variant(i),
                   platform::GetResourceString(*MarginPresets()[static_cast<size_t>(i)].Name), String(),
                   glyphs[i]});
}

void TdxSpreadSheetPageMarginsGallery::GetGalleryValue(platform::Variant& AValue) {
  AValue = platform::Variant();
  if (ActiveTable() == nullptr) return;
  auto& page = ActiveTable()->OptionsPrint().Page();
  for (size_t i = 0; i < MarginPresets().size(); ++i) {
    bool equal = true;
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
  if (value < 0 || value > 2) return;
  auto& page = ActiveTable()->OptionsPrint().Page();
  for (size_t m = 0; m < kPresetMargins.size(); ++m)
    page.SetMargin(kPresetMargins[m], MarginPresets()[static_cast<size_t>(value)].Values[m]);
}

void TdxSpreadSheetPageOrientationGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  AInfo.AddItem({platform::Variant(2),
                 platform::GetResourceString(sdxSpreadSheetActionSetPortraitPageOrientationCaption), String(),
                 u"Pages\\PageOrientationPortrait.png"});
  AInfo.AddItem({platform::Variant(1),
                 platform::GetResourceString(sdxSpreadSheetActionSetLandscapePageOrientationCaption),
                 String(), u"Pages\\PageOrientationLandscape.png"});
}

void TdxSpreadSheetPageOrientationGallery::GetGalleryValue(platform::Variant& AValue) {
  if (ActiveTable() == nullptr) {
    AValue = platform::Variant(0);
    return;
  }
  const auto orientation = ActiveTable()->OptionsPrint().Page().Orientation();
  AValue = platform::Variant(
      orientation == TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape ? 1 : 2);
}

void TdxSpreadSheetPageOrientationGallery::ApplyGalleryValue(const platform::Variant& AValue) {
  if (ActiveTable() == nullptr || !AValue.IsNumeric()) return;
  const int64_t value = AValue.ToInt64();
  if (value < 0 || value > 2) return;
  ActiveTable()->OptionsPrint().Page().SetOrientation(
      static_cast<TdxSpreadSheetTableViewOptionsPrintPageOrientation>(value));
}

void TdxSpreadSheetPaperSizeGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  for (size_t position : kGalleryPaperPositions) {
    const TdxPaper& paper = dxPapers()[position];
    AInfo.AddItem({platform::Variant(paper.DMPaper), paper.ShortName, String(), String()});
  }
}

void TdxSpreadSheetPaperSizeGallery::GetGalleryValue(platform::Variant& AValue) {
  const int32_t first = dxPapers()[kGalleryPaperPositions[0]].DMPaper;
  AValue = platform::Variant(
      ActiveTable() == nullptr ? first : std::max(ActiveTable()->OptionsPrint().Page().PaperSizeID(), first));
}

void TdxSpreadSheetPaperSizeGallery::ApplyGalleryValue(const platform::Variant& AValue) {
  if (ActiveTable() == nullptr || !AValue.IsNumeric()) return;
  const int64_t value = AValue.ToInt64();
  if (dxFindPaperByDMPaper(static_cast<int32_t>(value)) == nullptr) return;
  ActiveTable()->OptionsPrint().Page().SetPaperSizeID(static_cast<int32_t>(value));
}
