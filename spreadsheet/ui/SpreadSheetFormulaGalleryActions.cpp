#include "spreadsheet/ui/SpreadSheetFormulaGalleryActions.h"

#include <array>

#include "platform/core/TryFinally.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/ModifyFormulasHelper.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

namespace {

struct TAutoSumItem {
  const platform::ResourceString* Caption;
  const Char* Function;  // the function's English name
  const Char* Glyph;
};
const std::array<TAutoSumItem, 5>& AutoSumItems() {
  static const std::array<TAutoSumItem, 5> items{{
      {&sdxSpreadSheetActionAutoSumGallerySumCaption, u"SUM", u"Function Library\\AutoSum.png"},
      {&sdxSpreadSheetActionAutoSumGalleryAverageCaption, u"AVERAGE", u"Miscellaneous\\EmptySpace.png"},
      {&sdxSpreadSheetActionAutoSumGalleryCountNumbersCaption, u"COUNT", u"Miscellaneous\\EmptySpace.png"},
      {&sdxSpreadSheetActionAutoSumGalleryMaxCaption, u"MAX", u"Miscellaneous\\EmptySpace.png"},
      {&sdxSpreadSheetActionAutoSumGalleryMinCaption, u"MIN", u"Miscellaneous\\EmptySpace.png"},
  }};
  return items;
}

TdxSpreadSheetFunctionInfo* FindFunction(const String& AName) {
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheetFunctionInfo* info = GetSpreadSheetFunctionsRepository().GetInfoByBuiltInName(AName);
  return info != nullptr && info->IsValid() ? info : nullptr;
}

String CurrentName(const TdxSpreadSheetFunctionInfo& AInfo) {
  return AInfo.NamePtr != nullptr ? platform::GetResourceString(*AInfo.NamePtr) : AInfo.Name;
}

// The name a formula of the workbook is typed with: the interface's, or the built-in one where the
// workbook's locale is of another language.
String NameInWorkbook(const TdxSpreadSheetFunctionInfo& AInfo, TdxCustomSpreadSheet& ABook) {
  return AInfo.NamePtr != nullptr ? ABook.FormatSettings().GetFunctionName(*AInfo.NamePtr) : AInfo.Name;
}

String CurrentDescription(const TdxSpreadSheetFunctionInfo& AInfo) {
  return AInfo.DescriptionPtr != nullptr ? platform::GetResourceString(*AInfo.DescriptionPtr) : String();
}

String BuiltInName(const TdxSpreadSheetFunctionInfo& AInfo) {
  return AInfo.NamePtr != nullptr ? String(AInfo.NamePtr->DefaultText) : AInfo.Name;
}

}  // namespace

TdxSpreadSheetAutoSumGallery::TdxSpreadSheetAutoSumGallery() {
  FDefaultCaptionResString = &sdxSpreadSheetActionAutoSumGalleryCaption;
  FDefaultImageNameInIconLibrary = u"Function Library\\AutoSum.png";
  dxSpreadSheetRegisterUiTexts();
}

void TdxSpreadSheetAutoSumGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  for (size_t i = 0; i < AutoSumItems().size(); ++i) {
    const TAutoSumItem& item = AutoSumItems()[i];
    TdxSpreadSheetFunctionInfo* function = FindFunction(item.Function);
    AInfo.AddItem({platform::Variant(static_cast<int32_t>(i)), platform::GetResourceString(*item.Caption),
                   function != nullptr ? CurrentDescription(*function) : String(), item.Glyph});
  }
}

void TdxSpreadSheetAutoSumGallery::ApplyGalleryValue(const platform::Variant& AValue) {
  if (Control() != nullptr) Update(Control());
  if (!Enabled() || ActiveTable() == nullptr || !AValue.IsNumeric()) return;
  const int64_t value = AValue.ToInt64();
  if (value < 0 || value >= static_cast<int64_t>(AutoSumItems().size()) ||
      AValue.ToDouble() != static_cast<double>(value))
    return;
  TdxSpreadSheetFunctionInfo* function = FindFunction(AutoSumItems()[static_cast<size_t>(value)].Function);
  if (function == nullptr) return;
  const String name = NameInWorkbook(*function, *SpreadSheet());
  if (name.empty()) return;
  TdxSpreadSheetTableView& sheet = *ActiveTable();
  bool written = false;
  dxSpreadSheetHistoryActionBracket(
      &SpreadSheet()->History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryAction>,
      [&] { written = TdxModifyFormulasHelper::ApplyToSelection(name, sheet); });
  if (!written) ProposeInEditor(name, sheet);
}

void TdxSpreadSheetAutoSumGallery::ProposeInEditor(const String& AName, TdxSpreadSheetTableView& ASheet) {
  TdxSpreadSheetControl* control = TdxSpreadSheetControl::Find(SpreadSheet());
  if (control == nullptr) return;
  TdxSpreadSheetTableViewEditingController& editing = control->TableViewController().EditingController();
  const bool opened = !editing.IsEditing();
  if (opened) {
    ASheet.Selection().SetFocusedContainer(nullptr);
    editing.ShowEdit();
  }
  IdxSpreadSheetInplaceEditor* editor = editing.Editor();
  if (!editing.IsEditing() || editor == nullptr) return;  // the editor did not open
  String text = editor->EditorText();
  int32_t caret = editor->CaretPosition();
  if (opened) {
    // From one cell the sum is proposed over the numbers right above it, else over those to its
    // left; the user commits it with Enter or points at other cells first.
    text = u"=" + AName + u"(";
    TRect area;
    if (ProposedSumArea(ASheet, ASheet.Selection().FocusedRow(), ASheet.Selection().FocusedColumn(), area))
      text += dxSpreadSheetReferences::AreaToReferenceText(area, false, 0, String());
    caret = static_cast<int32_t>(text.size());
    text += u")";
  } else {
    TdxModifyFormulasHelper::Insert(AName, text, caret);
  }
  editor->SetEditorText(text);
  editor->SetCaretPosition(caret);
  editing.EditorTextChanged();
}

bool TdxSpreadSheetAutoSumGallery::ProposedSumArea(TdxSpreadSheetTableView& ASheet, int32_t ARow,
                                                   int32_t AColumn, TRect& AArea) {
  const auto numeric = [&](int32_t ARowIndex, int32_t AColumnIndex) {
    return TdxModifyFormulasHelper::IsSummable(ASheet.GetCell(ARowIndex, AColumnIndex));
  };
  int32_t top = ARow;
  while (top > 0 && numeric(top - 1, AColumn)) --top;
  if (top < ARow) {
    AArea = TRect{AColumn, top, AColumn, ARow - 1};
    return true;
  }
  int32_t left = AColumn;
  while (left > 0 && numeric(ARow, left - 1)) --left;
  if (left < AColumn) {
    AArea = TRect{left, ARow, AColumn - 1, ARow};
    return true;
  }
  return false;
}

TdxSpreadSheetCustomFormulasGalleryAction::TdxSpreadSheetCustomFormulasGalleryAction() {
  FIsContainerSelectionSupported = false;
}

void TdxSpreadSheetCustomFormulasGalleryAction::RefreshCaption() {
  String caption = GetFunctionTypeDisplayName(FunctionCategory());
  for (size_t i = caption.find(u'&'); i != String::npos; i = caption.find(u'&', i + 2))
    caption.insert(i, 1, u'&');
  SetCaption(caption);
}

void TdxSpreadSheetCustomFormulasGalleryAction::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  for (int32_t i = 0; i < repository.Count(); ++i) {
    const TdxSpreadSheetFunctionInfo& info = *repository.GetItem(i);
    if (info.TypeID != FunctionCategory() || !info.IsValid()) continue;
    AInfo.AddItem(
        {platform::Variant(BuiltInName(info)), CurrentName(info), CurrentDescription(info), String()});
  }
}

void TdxSpreadSheetCustomFormulasGalleryAction::ApplyGalleryValue(const platform::Variant& AValue) {
  if (Control() != nullptr) Update(Control());
  if (!Enabled() || ActiveTable() == nullptr || AValue.Type() != platform::VariantType::String) return;
  TdxSpreadSheetFunctionInfo* function = FindFunction(AValue.ToString());
  if (function == nullptr || function->TypeID != FunctionCategory()) return;
  TdxSpreadSheetControl* control = TdxSpreadSheetControl::Find(SpreadSheet());
  if (control == nullptr) return;
  TdxSpreadSheetTableViewEditingController& editing = control->TableViewController().EditingController();
  if (!editing.IsEditing()) {
    ActiveTable()->Selection().SetFocusedContainer(nullptr);
    editing.ShowEdit();
  }
  IdxSpreadSheetInplaceEditor* editor = editing.Editor();
  if (!editing.IsEditing() || editor == nullptr) return;  // the editor did not open
  String text = editor->EditorText();
  int32_t caret = editor->CaretPosition();
  TdxModifyFormulasHelper::Insert(NameInWorkbook(*function, *SpreadSheet()), text, caret);
  editor->SetEditorText(text);
  editor->SetCaretPosition(caret);
  editing.EditorTextChanged();
}
