#include "spreadsheet/ui/SelectivePaste.h"

#include "platform/ui/Clipboard.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetNativeClipboardFormats.h"

namespace {

using TPasteOption = TdxSpreadSheetClipboardPasteOption;

}  // namespace

TdxSpreadSheetTableView* TdxSpreadSheetPasteSpecialDialogState::TargetSheet() const {
  return FSpreadSheet != nullptr ? FSpreadSheet->ActiveSheetAsTable() : nullptr;
}

void TdxSpreadSheetPasteSpecialDialogState::Setup(TdxCustomSpreadSheet* ASpreadSheet) {
  FSpreadSheet = ASpreadSheet;
  // An empty option set asks the question of a paste special: only formats that take options.
  FOptionsGroupVisible = TargetSheet() != nullptr && FSpreadSheet->OptionsBehavior().Editing &&
                         TdxSpreadSheetTableViewClipboardHelper::CanPaste({});
  FFormats.clear();
  const platform::Clipboard& clipboard = TdxSpreadSheetTableViewClipboardHelper::Clipboard();
  TdxSpreadSheetTableViewClipboardHelper::EnumFormatsForPaste(
      [&](const TdxSpreadSheetCustomClipboardFormat& AFormat) {
        if (AFormat.CanLoadFromClipboard(clipboard)) FFormats.push_back({AFormat.GetDescription(), &AFormat});
      },
      FOptionsGroupVisible);
  FSelectedFormatIndex = FFormats.empty() ? -1 : 0;
}

void TdxSpreadSheetPasteSpecialDialogState::SetSelectedFormatIndex(int32_t AValue) {
  FSelectedFormatIndex = AValue >= 0 && AValue < static_cast<int32_t>(FFormats.size()) ? AValue : -1;
}

const TdxSpreadSheetCustomClipboardFormat* TdxSpreadSheetPasteSpecialDialogState::SelectedFormat() const {
  return FSelectedFormatIndex >= 0 ? FFormats[static_cast<size_t>(FSelectedFormatIndex)].Format : nullptr;
}

TdxSpreadSheetClipboardPasteOptions TdxSpreadSheetPasteSpecialDialogState::GetPasteOptions() const {
  if (!FOptionsGroupVisible) return dxSpreadSheetDefaultPasteOptions();
  TdxSpreadSheetClipboardPasteOptions result;
  if (Comments) result.Include(TPasteOption::cpoComments);
  if (Values) result.Include(TPasteOption::cpoValues);
  if (Values && Formulas) result.Include(TPasteOption::cpoFormulas);
  if (SkipBlanks) result.Include(TPasteOption::cpoSkipBlanks);
  if (ColumnWidths) result.Include(TPasteOption::cpoColumnWidths);
  if (Styles) result.Include(StylesAll ? TPasteOption::cpoStyles : TPasteOption::cpoNumberFormatting);
  return result;
}

bool TdxSpreadSheetPasteSpecialDialogState::OkEnabled() const {
  TdxSpreadSheetClipboardPasteOptions options = GetPasteOptions();
  options.Exclude(TPasteOption::cpoSkipBlanks);
  return SelectedFormat() != nullptr && !options.Empty();
}

void TdxSpreadSheetPasteSpecialDialogState::Paste() const {
  const TdxSpreadSheetCustomClipboardFormat* format = SelectedFormat();
  const TdxSpreadSheetClipboardPasteOptions options = GetPasteOptions();
  TdxSpreadSheetTableView* view = TargetSheet();
  if (format == nullptr || options.Empty() || view == nullptr) return;
  const platform::Clipboard& clipboard = TdxSpreadSheetTableViewClipboardHelper::Clipboard();
  String guid;
  TdxSpreadSheetClipboardCopyMode mode = TdxSpreadSheetClipboardCopyMode::ccmNone;
  TRect area = cxInvalidRect;
  if (const auto* binary = dynamic_cast<const TdxSpreadSheetBinaryClipboardFormat*>(format)) {
    if (!binary->GetInfoFromClipboard(clipboard, guid, mode, area)) {
      guid.clear();
      mode = TdxSpreadSheetClipboardCopyMode::ccmNone;
      area = cxInvalidRect;
    }
    view->CheckPasteArea(area, mode);
  }
  TdxCustomSpreadSheet& book = *FSpreadSheet;
  dxSpreadSheetUpdate(book, [&] {
    dxSpreadSheetHistoryActionBracket(
        &book.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryPasteFromClipboardAction>, [&] {
          if (TdxSpreadSheetClipboardDataRef data = format->LoadFromClipboard(clipboard))
            TdxSpreadSheetTableViewClipboardHelper::PasteData(view, *data, options, guid, mode, area);
        });
  });
}
