#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

#include <algorithm>

#include "platform/core/Localizer.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/graphics/Canvas.h"
#include "platform/text/Case.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/ModifyFormulasHelper.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNameHelper.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetReferenceHighlighter.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

TdxSpreadSheetTableViewEditingController::TdxSpreadSheetTableViewEditingController(
    TdxSpreadSheetTableViewController& AOwner)
    : FOwner(AOwner),
      FReferencesHighlighter(std::make_unique<TdxSpreadSheetTableViewEditingCellReferenceHighlighter>(
          AOwner.Control(), *this)) {}

TdxSpreadSheetTableViewEditingController::~TdxSpreadSheetTableViewEditingController() {
  platform::UiThreadQueue::Default().RemoveOwner(this);
}

bool TdxSpreadSheetTableViewEditingController::CanInsertReference() const {
  if (!FEditing || FHiding || FEditor == nullptr) return false;
  const String text = FEditor->EditorText();
  const int32_t caret = FEditor->CaretPosition();
  if (text.empty() || text[0] != u'=' || caret <= 0 || caret > static_cast<int32_t>(text.size()))
    return false;
  const Char before = text[static_cast<size_t>(caret - 1)];
  return IsFormulaDelimiterChar(before) || before == u'\n';
}

void TdxSpreadSheetTableViewEditingController::EditorTextChanged() {
  // The frames are drawn from the areas alone (their colours follow the areas' order): a key that
  // leaves the areas as they were, as most keys in a formula do, leaves the frames as they are.
  const auto areas = [this] {
    std::vector<TRect> result;
    for (const TdxSpreadSheetHighlightedReference& reference : FReferencesHighlighter->References())
      result.push_back(reference.Area);
    return result;
  };
  const std::vector<TRect> before = areas();
  if (FEditing && FEditor != nullptr) {
    const String text = FEditor->EditorText();
    if (!text.empty() && text[0] == u'=')
      FReferencesHighlighter->Calculate(text);
    else
      FReferencesHighlighter->Clear();
  } else {
    FReferencesHighlighter->Clear();
  }
  TdxSpreadSheetControl* control = FOwner.Control();
  if (control == nullptr) return;
  if (areas() != before) {
    control->Invalidate();
    return;
  }
  if (!FEditing || FEditor == nullptr) return;
  // A keystroke repaints the rectangle the editor left and the one it takes, never the whole
  // sheet: the cost of a key stays that of the few cells there, however large the sheet is.
  const TRect bounds = EditorBounds();
  if (bounds == FShownBounds) return;
  if (!FShownBounds.IsEmpty()) control->Invalidate(FShownBounds);
  if (!bounds.IsEmpty()) control->Invalidate(bounds);
  FShownBounds = bounds;
}

void TdxSpreadSheetTableViewEditingController::EditorFocusLost(bool ASameControl) {
  if (!FEditing || FHiding || ASameControl) return;
  if (FIsEditPostHide) {
    FIsEditPostHide = false;
    HideEdit(true);
    return;
  }
  FIsEditPostHide = true;
  platform::UiThreadQueue::Default().Enqueue(this, [this] {
    if (!FIsEditPostHide) return;
    FIsEditPostHide = false;
    HideEdit(true);
  });
}

TdxSpreadSheetTableView* TdxSpreadSheetTableViewEditingController::ActiveSheet() const {
  return FOwner.Control() != nullptr ? FOwner.Control()->ActiveSheetAsTable() : nullptr;
}

TdxSpreadSheetTableView* TdxSpreadSheetTableViewEditingController::EditingSheet() const {
  if (!FEditing || FEditingSheet == nullptr || FOwner.Control() == nullptr) return nullptr;
  // A sheet removed meanwhile is no longer the workbook's: the edit has nowhere to go.
  TdxCustomSpreadSheet& book = FOwner.Control()->SpreadSheet();
  for (int32_t i = 0; i < book.SheetCount(); ++i)
    if (book.GetSheet(i) == FEditingSheet) return FEditingSheet;
  return nullptr;
}

bool TdxSpreadSheetTableViewEditingController::IsPointingAtOtherSheet() const {
  TdxSpreadSheetTableView* editing = EditingSheet();
  return editing != nullptr && ActiveSheet() != nullptr && ActiveSheet() != editing;
}

TdxSpreadSheetTableView* TdxSpreadSheetTableViewEditingController::Sheet() const {
  return FEditing ? EditingSheet() : ActiveSheet();
}

String TdxSpreadSheetTableViewEditingController::CellEditText(TdxSpreadSheetTableView& ASheet, int32_t ARow,
                                                              int32_t AColumn) {
  TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
  if (cell == nullptr || cell->IsEmpty()) return String();
  if (TdxSpreadSheetFormula* formula = cell->AsFormula()) return formula->AsText();
  // A text typed after an apostrophe is edited with it, so that it stays a text when entered again.
  if (cell->DataType() == TdxSpreadSheetCellDataType::cdtString &&
      cell->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csQuotePrefix))
    return u"'" + cell->AsString();
  return cell->AsString();
}

void TdxSpreadSheetTableViewEditingController::ShowEdit(const String& AText) {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return;
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  Open(AText.empty() ? CellEditText(*sheet, selection.FocusedRow(), selection.FocusedColumn()) : AText,
       false);
}

void TdxSpreadSheetTableViewEditingController::ShowEditByKey(Char AChar) { Open(String(1, AChar), true); }

void TdxSpreadSheetTableViewEditingController::StartComposition() { Open(String(), true); }

void TdxSpreadSheetTableViewEditingController::CopyFromCellAbove(int32_t ARow, int32_t AColumn,
                                                                 bool ADisplayed) {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return;
  const TRect merged = sheet->MergedCells().ExpandArea(AColumn, ARow);
  const int32_t above = merged.Top - 1;
  String text;
  if (above >= 0 && ADisplayed) {
    TdxSpreadSheetCell* cell = sheet->GetCell(above, merged.Left);
    if (cell != nullptr) text = cell->DisplayText();
  } else if (above >= 0) {
    text = CellEditText(*sheet, above, merged.Left);
  }
  // The text given is what the editor shows, even when it is empty.
  Open(text, false);
}

void TdxSpreadSheetTableViewEditingController::ShowEditByMouse() {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return;
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  const String text = CellEditText(*sheet, selection.FocusedRow(), selection.FocusedColumn());
  Open(text, text.empty());
}

void TdxSpreadSheetTableViewEditingController::Open(const String& AText, bool AReplacementMode) {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr || FEditor == nullptr || FEditing || FHiding) return;
  TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  if (row < 0 || column < 0) return;
  sheet->MakeVisible(row, column);
  // Raises for a protected cell and for one that is part of an array formula.
  sheet->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmReplace,
                            sheet->MergedCells().ExpandArea(column, row));
  FEditValue = AText;
  FReplacementMode = AReplacementMode;
  FRedoValue.reset();
  FEditingSheet = sheet;
  FEditing = true;
  // Text that is no formula opens with its runs when the text service keeps them, so that the
  // font commands can act on its characters; a formula stays plain text.
  TdxSpreadSheetCell* cell = sheet->GetCell(row, column);
  const bool formula =
      (!AText.empty() && AText[0] == u'=') || (cell != nullptr && cell->AsFormula() != nullptr);
  TdxSpreadSheetTextService& service = TdxSpreadSheetTextService::Current();
  FRichEditValue = {};
  FRichRedoValue.reset();
  FRichEditing = !formula && service.IsRTFSupported() &&
                 service.GetEditFormattedText(*sheet, row, column, AText, FRichEditValue, FRichDefault);
  if (FRichEditing)
    FEditor->SetEditorFormattedText(FRichEditValue, FRichDefault);
  else
    FEditor->SetEditorText(AText);
  FShownBounds = EditorBounds();
  FEditor->ShowEditor(FShownBounds);
  EditorTextChanged();
}

TRect TdxSpreadSheetTableViewEditingController::EditorBounds() const {
  // Out of sight while another sheet is shown: its cells stay free for the pointer.
  constexpr TRect kOutOfSight{-10000, -10000, -9990, -9990};
  if (IsPointingAtOtherSheet()) return kOutOfSight;
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetTableViewInfo* viewInfo =
      FOwner.Control() != nullptr ? FOwner.Control()->ActiveViewInfo() : nullptr;
  if (sheet == nullptr || viewInfo == nullptr) return {};
  viewInfo->Validate();
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  const TRect area = sheet->MergedCells().ExpandArea(column, row);
  // Worked out as the unmirrored layout has it: in a mirrored sheet the result is mirrored back.
  TRect r = viewInfo->MirrorRect(viewInfo->GetAreaBounds(area));
  if (FEditing && FEditor != nullptr) r = GrowOverNeighbours(*sheet, *viewInfo, area, r);
  // The pane that shows the cell: the editor never covers the headers or another pane.
  const TRect pane = viewInfo->MirrorRect(viewInfo->GetCellPaneArea(row, column));
  r.Left += 1;
  r.Right -= 2;
  r.Bottom -= 2;
  if (pane.Right > pane.Left && pane.Bottom > pane.Top) {
    r.Left = std::max(r.Left, pane.Left);
    r.Top = std::max(r.Top, pane.Top);
    r.Right = std::min(r.Right, pane.Right);
    r.Bottom = std::min(r.Bottom, pane.Bottom);
  }
  r = viewInfo->MirrorRect(r);
  const int32_t zoom = viewInfo->ActualZoomFactor();
  auto scale = [zoom](int32_t AValue) {
    return static_cast<int32_t>(static_cast<int64_t>(AValue) * zoom / 100);
  };
  r = {scale(r.Left), scale(r.Top), scale(r.Right), scale(r.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return kOutOfSight;
  return r;
}

TRect TdxSpreadSheetTableViewEditingController::GrowOverNeighbours(TdxSpreadSheetTableView& ASheet,
                                                                   TdxSpreadSheetTableViewInfo& AViewInfo,
                                                                   const TRect& AArea,
                                                                   const TRect& ABounds) const {
  TRect r = ABounds;
  const String text = FEditor->EditorText();
  TdxSpreadSheetTableViewCellViewInfo* cellViewInfo =
      AViewInfo.Cells().FindItemForCell(AArea.Top, AArea.Left);
  TdxSpreadSheetCell* cell = ASheet.GetCell(AArea.Top, AArea.Left);
  platform::CanvasFont font = FOwner.Control()->Font();
  platform::CanvasTextAlignX align = platform::CanvasTextAlignX::Left;
  bool multiline = false;
  if (cellViewInfo != nullptr) {
    font = cellViewInfo->CanvasFont();
    align = cellViewInfo->AlignHorz();
    multiline = cellViewInfo->Multiline();
    // A mirrored cell has its sides exchanged; the growth is worked out unmirrored.
    if (AViewInfo.IsRightToLeftLayout() && align == platform::CanvasTextAlignX::Left)
      align = platform::CanvasTextAlignX::Right;
    else if (AViewInfo.IsRightToLeftLayout() && align == platform::CanvasTextAlignX::Right)
      align = platform::CanvasTextAlignX::Left;
  }
  // A formula is typed from the left whatever the cell shows.
  const bool formula =
      (!text.empty() && text[0] == u'=') || (cell != nullptr && cell->AsFormula() != nullptr);
  if (formula) align = platform::CanvasTextAlignX::Left;
  platform::Canvas& canvas = FOwner.Control()->ScreenCanvas();
  // A text that ends in a line break counts its empty last line.
  String measured = text;
  if (!measured.empty() && (measured.back() == u'\n' || measured.back() == u'\r')) measured += u' ';
  int32_t lines = 1, widest = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = measured.find(u'\n', start);
    String line = measured.substr(start, end == String::npos ? String::npos : end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    widest = std::max(widest, canvas.TextWidth(line, font));
    if (end == String::npos) break;
    ++lines;
    start = end + 1;
  }
  const bool merged = AArea.Left != AArea.Right || AArea.Top != AArea.Bottom;
  TdxSpreadSheetTableItems& columns = ASheet.Columns();
  if (!multiline && !merged && widest > r.Width() - 4) {
    int32_t missing = widest - (r.Width() - 4);
    const bool wraps = cell != nullptr && cell->Style().WordWrap();
    const bool right = align == platform::CanvasTextAlignX::Right;
    const bool centre = align == platform::CanvasTextAlignX::Center;
    if (wraps) {
      if (right) {
        r.Left -= missing;
      } else if (centre) {
        r.Left -= missing / 2 + 1;
        r.Right += missing / 2 + 1;
      } else {
        r.Right += missing;
      }
    } else {
      // Whole columns beside the cell, as far as the sheet goes; hidden ones take no room.
      int32_t leftIndex = AArea.Left, rightIndex = AArea.Right;
      auto addRight = [&] {
        while (missing > 0 && rightIndex < dxSpreadSheetMaxColumnIndex) {
          ++rightIndex;
          if (!columns.IsItemVisible(rightIndex)) continue;
          const int32_t size = columns.GetItemSize(rightIndex);
          r.Right += size;
          missing -= size;
          if (centre) return;
        }
      };
      auto addLeft = [&] {
        while (missing > 0 && leftIndex > 0) {
          --leftIndex;
          if (!columns.IsItemVisible(leftIndex)) continue;
          const int32_t size = columns.GetItemSize(leftIndex);
          r.Left -= size;
          missing -= size;
          if (centre) return;
        }
      };
      if (right) {
        addLeft();
      } else if (!centre) {
        addRight();
      } else {
        // Both ways in turn, until covered or both sheet edges are reached.
        while (missing > 0 && (leftIndex > 0 || rightIndex < dxSpreadSheetMaxColumnIndex)) {
          addRight();
          addLeft();
        }
      }
    }
  }
  // Rows below take the lines that do not fit.
  const int32_t height = std::max(r.Height(), lines * canvas.TextLineHeight(font));
  TdxSpreadSheetTableItems& rows = ASheet.Rows();
  int32_t bottomIndex = AArea.Bottom;
  while (r.Height() < height && bottomIndex < dxSpreadSheetMaxRowIndex) {
    ++bottomIndex;
    if (!rows.IsItemVisible(bottomIndex)) continue;
    r.Bottom += rows.GetItemSize(bottomIndex);
  }
  return r;
}

void TdxSpreadSheetTableViewEditingController::AssignEditorValue(TdxSpreadSheetTableView& ASheet,
                                                                 const String& AText) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  const TRect cellArea{column, row, column, row};
  if (!ASheet.CanModifyDataInArrayFormulaArea(cellArea, TdxSpreadSheetCellsModificationMode::cmmReplace)) {
    // Inside an array: only the whole array may be entered again.
    TdxSpreadSheetCell* cell = ASheet.GetCell(row, column);
    TdxSpreadSheetFormula* formula = cell != nullptr ? cell->AsFormula() : nullptr;
    if (FIsArrayFormula && formula != nullptr && formula->IsArrayFormula() &&
        ASheet.CanModifyDataInArrayFormulaArea(formula->ArrayFormulaArea(),
                                               TdxSpreadSheetCellsModificationMode::cmmReplace)) {
      ASheet.AddArrayFormula(AText, formula->ArrayFormulaArea());
      return;
    }
    throw EdxSpreadSheetCannotChangePartOfArrayError(
        platform::GetResourceString(sdxErrorCannotChangePartOfArray));
  }
  if (FIsArrayFormula) {
    TRect area = cellArea;
    if (selection.Count() > 0 && dxSpreadSheetContains(selection.Items(selection.Count() - 1), row, column))
      area = selection.Items(selection.Count() - 1);
    ASheet.AddArrayFormula(AText, area);
    return;
  }
  // Runs that differ from the look the edit opened with are stored by the text service: as a rich
  // string, or as a plain value whose cell font is their one look. One undo step takes both.
  platform::FormattedText runs;
  if (IsRichEditing() && FEditor->EditorFormattedText(runs) && runs.Text == AText &&
      runs.HasFormatting(FRichDefault)) {
    dxSpreadSheetHistoryActionBracket(
        ASheet.GetHistory(), &dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>, [&] {
          TdxSpreadSheetTextService::Current().CommitFormattedEdit(*ASheet.CreateCell(row, column), runs);
        });
    return;
  }
  // Error literals, Text cells, numbers, dates and booleans are decided by the cell; only a
  // text that starts with "=" is read as a formula.
  ASheet.CreateCell(row, column)->SetText(AText, !AText.empty() && AText[0] == u'=');
}

void TdxSpreadSheetTableViewEditingController::HideEdit(bool AAccept) {
  if (!FEditing || FHiding || FEditor == nullptr) return;
  TdxSpreadSheetTableView* sheet = Sheet();
  FHiding = true;
  // An edit that pointed at another sheet ends on its own sheet, shown again.
  if (sheet != nullptr && IsPointingAtOtherSheet()) sheet->SetActive(true);
  auto close = [&] {
    FIsEditPostHide = false;
    FEditor->HideEditor();
    // What the editor covered shows the sheet again.
    if (TdxSpreadSheetControl* control = FOwner.Control(); control != nullptr && !FShownBounds.IsEmpty())
      control->Invalidate(FShownBounds);
    FShownBounds = {0, 0, 0, 0};
    FEditing = false;
    FEditingSheet = nullptr;
    FHiding = false;
    FReplacementMode = false;
    FRichEditing = false;
    FEditValue.clear();
    FRedoValue.reset();
    FRichEditValue = {};
    FRichRedoValue.reset();
    EditorTextChanged();
  };
  try {
    if (AAccept && sheet != nullptr) AssignEditorValue(*sheet, FEditor->EditorText());
  } catch (...) {
    close();
    throw;
  }
  close();
}

void TdxSpreadSheetTableViewEditingController::PostEditorValue(bool AIsArray) {
  FIsArrayFormula = AIsArray;
  try {
    HideEdit(true);
  } catch (...) {
    FIsArrayFormula = false;
    throw;
  }
  FIsArrayFormula = false;
}

bool TdxSpreadSheetTableViewEditingController::EditorKeyDown(uint16_t AKey, const TShiftState& AShift) {
  if (!FEditing) return false;
  // Esc during a drag of a reference's frame puts the reference back and keeps the edit.
  if (AKey == dxSpreadSheetKey::Escape && FOwner.ActiveDragAndDropObject() != nullptr) {
    FOwner.CancelDragAndDrop();
    return true;
  }
  const bool shift = AShift.Contains(TShiftStateItem::ssShift);
  const bool ctrl = AShift.Contains(TShiftStateItem::ssCtrl);
  const bool alt = AShift.Contains(TShiftStateItem::ssAlt);
  // The worksheet controller moves the focus once the editor is closed.
  auto moveOn = [&](uint16_t AMoveKey, const TShiftState& AMoveShift) {
    uint16_t key = AMoveKey;
    FOwner.KeyDown(key, AMoveShift);
  };
  switch (AKey) {
    case dxSpreadSheetKey::Return: {
      if (ctrl && shift && !alt) {
        PostEditorValue(true);
        return true;
      }
      // Ctrl+Enter commits and stays; Alt+Enter is the editor's line break.
      if (ctrl && !shift && !alt) {
        PostEditorValue(false);
        return true;
      }
      if (ctrl || alt) return false;
      const String text = FEditor->EditorText();
      if (!text.empty() && text[0] == u'=') {
        const int32_t open = TdxModifyFormulasHelper::GetBracketsBalance(text);
        if (open > 0) FEditor->SetEditorText(text + String(static_cast<size_t>(open), u')'));
      }
      PostEditorValue(false);
      moveOn(AKey, AShift);
      return true;
    }
    case dxSpreadSheetKey::Tab:
      if (ctrl) return false;
      HideEdit(true);
      moveOn(AKey, AShift);
      return true;
    case dxSpreadSheetKey::Escape:
      HideEdit(false);
      return true;
    case 'Z':
    case 'Y':
      if (!ctrl || shift || alt) return false;
      if (AKey == 'Z') {
        if (CanUndo()) Undo();
      } else if (CanRedo()) {
        Redo();
      }
      return true;
    case dxSpreadSheetKey::Prior:
    case dxSpreadSheetKey::Next:
    case dxSpreadSheetKey::End:
    case dxSpreadSheetKey::Home:
    case dxSpreadSheetKey::Left:
    case dxSpreadSheetKey::Up:
    case dxSpreadSheetKey::Right:
    case dxSpreadSheetKey::Down:
      if (!FReplacementMode) return false;
      HideEdit(true);
      moveOn(AKey, AShift);
      return true;
    default:
      return false;
  }
}

bool TdxSpreadSheetTableViewEditingController::CanUndo() const {
  return FEditing && FEditor != nullptr && FEditor->EditorText() != FEditValue;
}

bool TdxSpreadSheetTableViewEditingController::CanRedo() const {
  return FEditing && FEditor != nullptr && FRedoValue.has_value() && FEditor->EditorText() == FEditValue;
}

bool TdxSpreadSheetTableViewEditingController::IsRichEditing() const {
  if (!FEditing || !FRichEditing || FEditor == nullptr) return false;
  const String text = FEditor->EditorText();
  return text.empty() || text[0] != u'=';
}

void TdxSpreadSheetTableViewEditingController::Undo() {
  if (!CanUndo()) return;
  // A rich edit goes back to its runs, and forward to the runs it was undone from.
  platform::FormattedText runs;
  if (FRichEditing && FEditor->EditorFormattedText(runs)) {
    FRichRedoValue = runs;
    FRedoValue = runs.Text;
    FEditor->SetEditorFormattedText(FRichEditValue, FRichDefault);
    return;
  }
  FRedoValue = FEditor->EditorText();
  FEditor->SetEditorText(FEditValue);
}

void TdxSpreadSheetTableViewEditingController::Redo() {
  if (!CanRedo()) return;
  if (FRichEditing && FRichRedoValue.has_value())
    FEditor->SetEditorFormattedText(*FRichRedoValue, FRichDefault);
  else
    FEditor->SetEditorText(*FRedoValue);
  FRedoValue.reset();
  FRichRedoValue.reset();
}

std::vector<String> TdxSpreadSheetTableViewEditingController::AutoCompleteSuggestions(const String& AText,
                                                                                      int32_t ACaret,
                                                                                      String& AWord) {
  std::vector<String> result;
  for (TdxSpreadSheetAutoCompleteItem& item : AutoCompleteItems(nullptr, AText, ACaret, AWord))
    result.push_back(std::move(item.Name));
  return result;
}

std::vector<TdxSpreadSheetAutoCompleteItem> TdxSpreadSheetTableViewEditingController::AutoCompleteItems(
    TdxSpreadSheetTableView* ASheet, const String& AText, int32_t ACaret, String& AWord) {
  AWord.clear();
  if (AText.empty() || AText[0] != u'=') return {};
  size_t end =
      ACaret < 0 || static_cast<size_t>(ACaret) > AText.size() ? AText.size() : static_cast<size_t>(ACaret);
  size_t start = end;
  while (start > 0 && !IsFormulaDelimiterChar(AText[start - 1])) --start;
  AWord = AText.substr(start, end - start);
  std::vector<TdxSpreadSheetAutoCompleteItem> result;
  if (AWord.empty()) return result;
  // "Е" typed where a name has "Ё" (СЧЕ for СЧЁТ) begins it too, as the formula takes it.
  const auto withoutYo = [](StringView AText) {
    String result(AText);
    for (Char& c : result) c = c == u'Ё' ? u'Е' : c == u'ё' ? u'е' : c;
    return result;
  };
  const String word = withoutYo(AWord);
  auto begins = [&](const String& AName) {
    return AName.size() >= word.size() &&
           platform::text::AnsiSameText(withoutYo(StringView(AName).substr(0, word.size())), word);
  };
  if (ASheet != nullptr)
    TdxSpreadSheetDefinedNameHelper::Enum(ASheet, [&](TdxSpreadSheetDefinedName* AName) {
      if (begins(AName->Caption())) result.push_back({AName->Caption(), false, String()});
    });
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  // A workbook whose locale is not of the interface's language shows and takes the built-in names.
  const bool translated = ASheet == nullptr || ASheet->SpreadSheet() == nullptr ||
                          ASheet->SpreadSheet()->FormatSettings().UsesTranslatedFunctionNames();
  for (int32_t i = 0; i < repository.Count(); ++i) {
    const TdxSpreadSheetFunctionInfo* info = repository.GetItem(i);
    if (!info->IsValid()) continue;
    // The name of the interface's language; a word in the letters of the built-in name (typed
    // formulas take those too) is completed to the built-in name.
    const String* name = translated && begins(info->Name) ? &info->Name
                         : begins(info->BuiltInName)      ? &info->BuiltInName
                                                          : nullptr;
    if (name == nullptr) continue;
    result.push_back(
        {*name, true,
         info->DescriptionPtr != nullptr ? platform::GetResourceString(*info->DescriptionPtr) : String()});
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const TdxSpreadSheetAutoCompleteItem& A, const TdxSpreadSheetAutoCompleteItem& B) {
                     return platform::text::AnsiCompareText(A.Name, B.Name) < 0;
                   });
  // A function listed twice (under two identifiers) is offered once.
  result.erase(
      std::unique(result.begin(), result.end(),
                  [](const TdxSpreadSheetAutoCompleteItem& A, const TdxSpreadSheetAutoCompleteItem& B) {
                    return A.IsFunction == B.IsFunction && A.Name == B.Name;
                  }),
      result.end());
  return result;
}
