#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/DateTime.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTableViewSortingHelper.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetContainerDragAndDrop.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetPopupMenus.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"

namespace {

// Directions of the navigation steps.
constexpr int32_t kDirUp = 0;
constexpr int32_t kDirDown = 1;
constexpr int32_t kDirLeft = 2;
constexpr int32_t kDirRight = 3;

bool IsVerticalDirection(int32_t ADirection) { return ADirection == kDirUp || ADirection == kDirDown; }
bool IsForwardDirection(int32_t ADirection) { return ADirection == kDirDown || ADirection == kDirRight; }

TdxSpreadSheetTableItems& ItemsOf(TdxSpreadSheetTableView& ASheet, bool AVertical) {
  if (AVertical) return ASheet.Rows();
  return ASheet.Columns();
}

int32_t MaxIndexOf(bool AVertical) {
  return AVertical ? dxSpreadSheetMaxRowIndex : dxSpreadSheetMaxColumnIndex;
}

bool IsFilled(const TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn) {
  const TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
  return cell != nullptr && !cell->IsEmpty();
}

// The first visible index at AIndex or beyond it in the direction; AIndex when none is.
int32_t VisibleAtOrAfter(TdxSpreadSheetTableItems& AItems, int32_t AIndex, bool AForward) {
  if (AItems.IsItemVisible(AIndex)) return AIndex;
  const int32_t next = AItems.GetNextVisibleItemIndex(AIndex, AForward);
  if (next != AIndex) return next;
  return AItems.GetNextVisibleItemIndex(AIndex, !AForward);
}

}  // namespace

TdxSpreadSheetTableView* TdxSpreadSheetTableViewController::Sheet() const {
  return FControl != nullptr ? FControl->ActiveSheetAsTable() : nullptr;
}

void TdxSpreadSheetTableViewController::KeyPress(char16_t AChar) {
  if (AChar <= 32 || FForcedSelectionMode != TdxSpreadSheetTableViewSelectionMode::smNone) return;
  if (Sheet() == nullptr || FEditingController->IsEditing()) return;
  FEditingController->ShowEditByKey(AChar);
}

bool TdxSpreadSheetTableViewController::IMEStartComposition() {
  if (FEditingController->IsEditing()) return true;
  if (Sheet() == nullptr || FForcedSelectionMode != TdxSpreadSheetTableViewSelectionMode::smNone)
    return false;
  FEditingController->StartComposition();
  return FEditingController->IsEditing();
}

bool TdxSpreadSheetTableViewController::ProcessContainerKey(TdxSpreadSheetTableView& ASheet, uint16_t AKey,
                                                            const TShiftState& AShift) {
  TdxSpreadSheetContainer* container = ASheet.FocusedContainer();
  if (container == nullptr) return false;
  const bool shift = AShift.Contains(TShiftStateItem::ssShift);
  const bool alt = AShift.Contains(TShiftStateItem::ssAlt);
  namespace K = dxSpreadSheetKey;
  // Every change is one undo step of the object.
  auto change = [&](auto AChange) {
    container->BeginChanging();
    platform::TryFinally([&] { AChange(); }, [&] { container->EndChanging(); });
    if (TdxSpreadSheetTableViewInfo* viewInfo = FControl->ActiveViewInfo()) viewInfo->SetIsDirty(true);
    FControl->Invalidate();
  };
  switch (AKey) {
    case K::Escape:
      FocusContainer(ASheet, nullptr);
      return true;
    case K::Left:
    case K::Right: {
      const int32_t sign = AKey == K::Left ? -1 : 1;
      if (alt && !shift) {
        if (container->CanRotate())
          change([&] {
            TdxSpreadSheetContainerTransform& transform = container->Transform();
            const TRect bounds = container->Calculator().CalculateBounds();
            // Alt+Right turns the object clockwise as the screen shows it: a mirrored sheet shows
            // the object's turns the other way round.
            const int32_t turn = ASheet.Options().ActualRightToLeftLayout() ? -sign : sign;
            transform.SetRotationAngle(transform.RotationAngle() + 15.0 * turn);
            container->Calculator().UpdateAnchors(container->Calculator().CheckBounds(bounds));
          });
      } else if (shift && !alt) {
        if (container->CanResize()) change([&] { container->Calculator().ScaleBySteps(sign, 0); });
      } else if (!shift && !alt) {
        // The object moves the way the arrow points on the screen: a mirrored sheet's x runs the
        // other way.
        const int32_t dx = ASheet.Options().ActualRightToLeftLayout() ? -sign : sign;
        if (container->CanMove()) change([&] { container->Calculator().ModifyBounds(dx, 0, dx, 0); });
      }
      return true;
    }
    case K::Up:
    case K::Down: {
      const int32_t sign = AKey == K::Up ? -1 : 1;
      if (shift && !alt) {
        if (container->CanResize()) change([&] { container->Calculator().ScaleBySteps(0, sign); });
      } else if (!shift && !alt) {
        if (container->CanMove()) change([&] { container->Calculator().ModifyBounds(0, sign, 0, sign); });
      }
      return true;
    }
    default:
      return false;
  }
}

void TdxSpreadSheetTableViewController::KeyDown(uint16_t& AKey, const TShiftState& AShift) {
  if (auto* drag = dynamic_cast<TdxSpreadSheetContainerCustomDragAndDropObject*>(FDragAndDropObject.get())) {
    // A modifier pressed while an object is dragged changes the gesture where the pointer is.
    drag->SetShiftState(AShift);
    drag->Repeat();
    if (AKey == dxSpreadSheetKey::Shift || AKey == dxSpreadSheetKey::Control ||
        AKey == dxSpreadSheetKey::Menu || (AKey >= 160 && AKey <= 165))
      AKey = 0;
    return;
  }
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr || FForcedSelectionMode != TdxSpreadSheetTableViewSelectionMode::smNone) return;
  if (FEditingController->IsEditing()) return;
  if (ProcessContainerKey(*sheet, AKey, AShift)) {
    AKey = 0;
    return;
  }
  const bool shift = AShift.Contains(TShiftStateItem::ssShift);
  const bool ctrl = AShift.Contains(TShiftStateItem::ssCtrl);
  const bool alt = AShift.Contains(TShiftStateItem::ssAlt);
  // A move of the focus by another key ends a run of Tabs; typing into the cell it reached does not.
  switch (AKey) {
    case dxSpreadSheetKey::Left:
    case dxSpreadSheetKey::Up:
    case dxSpreadSheetKey::Right:
    case dxSpreadSheetKey::Down:
    case dxSpreadSheetKey::Home:
    case dxSpreadSheetKey::End:
    case dxSpreadSheetKey::Prior:
    case dxSpreadSheetKey::Next:
      FTabRun = {};
      break;
    default:
      break;
  }
  bool used = true;
  switch (AKey) {
    case dxSpreadSheetKey::Back:
      used = alt && ProcessCtrlKey(*sheet, 'Z');
      break;
    case dxSpreadSheetKey::Tab: {
      TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
      const bool continued =
          FTabRun.Row == selection.FocusedRow() && FTabRun.Column == selection.FocusedColumn();
      const int32_t start = continued ? FTabRun.StartColumn : selection.FocusedColumn();
      MoveInsideSelection(*sheet, shift ? kDirLeft : kDirRight);
      // Within a selected range Tab wraps by itself; a run is kept for single cells only.
      if (selection.HasRange())
        FTabRun = {};
      else
        FTabRun = {start, selection.FocusedRow(), selection.FocusedColumn()};
      break;
    }
    case dxSpreadSheetKey::Return: {
      TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
      const TTabRun run = std::exchange(FTabRun, {});
      int32_t below = selection.FocusedRow();
      if (!shift && run.StartColumn >= 0 && run.Row == selection.FocusedRow() &&
          run.Column == selection.FocusedColumn() && !selection.HasRange() &&
          !sheet->OptionsProtection().Protected() && NextVisibleIndex(*sheet, below, kDirDown, below)) {
        FocusCell(*sheet, below, run.StartColumn, false);
        break;
      }
      MoveInsideSelection(*sheet, shift ? kDirUp : kDirDown);
      break;
    }
    case dxSpreadSheetKey::Space:
      if (ctrl) SelectColumnsOrRows(*sheet, true);
      if (shift) SelectColumnsOrRows(*sheet, false);
      used = ctrl || shift;
      break;
    case dxSpreadSheetKey::Prior:
    case dxSpreadSheetKey::Next:
      if (ctrl) {
        // The workbook resolves an index that is out of range or hidden.
        TdxCustomSpreadSheet& book = FControl->SpreadSheet();
        const int32_t index = book.ActiveSheetIndex() + (AKey == dxSpreadSheetKey::Prior ? -1 : 1);
        if (index >= 0 && index < book.SheetCount()) book.SetActiveSheetIndex(index);
      } else {
        PageKey(*sheet, AKey == dxSpreadSheetKey::Next, shift);
      }
      break;
    case dxSpreadSheetKey::End:
      if (ctrl) {
        const TRect used = sheet->Dimensions();
        const int32_t column = VisibleAtOrAfter(sheet->Columns(), std::max(used.Right, 0), true);
        const int32_t row = VisibleAtOrAfter(sheet->Rows(), std::max(used.Bottom, 0), true);
        if (shift) {
          FocusCell(*sheet, row, column, true);
        } else {
          FocusCell(*sheet, row, column, false);
        }
      } else {
        const TdxSpreadSheetTableItem* row = sheet->Rows().GetItem(sheet->Selection().FocusedRow());
        const int32_t column = row != nullptr ? row->CellCount() : 0;
        MoveOrExtend(*sheet,
                     VisibleAtOrAfter(sheet->Columns(), std::min(column, dxSpreadSheetMaxColumnIndex), true),
                     false, shift);
      }
      break;
    case dxSpreadSheetKey::Home: {
      const int32_t column = VisibleAtOrAfter(sheet->Columns(), sheet->FrozenColumn() + 1, true);
      if (ctrl)
        FocusCell(*sheet, VisibleAtOrAfter(sheet->Rows(), sheet->FrozenRow() + 1, true), column, shift);
      else
        MoveOrExtend(*sheet, column, false, shift);
      break;
    }
    case dxSpreadSheetKey::Left:
    case dxSpreadSheetKey::Up:
    case dxSpreadSheetKey::Right:
    case dxSpreadSheetKey::Down: {
      // Left and Right go the way they point on the screen: in a mirrored sheet Left goes on to
      // the next column.
      const bool mirrored = sheet->Options().ActualRightToLeftLayout();
      const int32_t direction = AKey == dxSpreadSheetKey::Up                   ? kDirUp
                                : AKey == dxSpreadSheetKey::Down               ? kDirDown
                                : (AKey == dxSpreadSheetKey::Left) != mirrored ? kDirLeft
                                                                               : kDirRight;
      if (ctrl)
        DataEdgeJump(*sheet, direction, shift);
      else
        ArrowKey(*sheet, direction, shift);
      break;
    }
    case dxSpreadSheetKey::Escape:
      FControl->Services().RunCommand(TdxSpreadSheetViewCommand::vcClearClipboard);
      break;
    case dxSpreadSheetKey::Insert:
      if (ctrl && !shift && !alt)
        used = ProcessCtrlKey(*sheet, 'C');
      else if (shift && !ctrl && !alt)
        used = ProcessCtrlKey(*sheet, 'V');
      else
        used = false;
      break;
    case dxSpreadSheetKey::Delete:
      if (shift && !ctrl && !alt) {
        used = ProcessCtrlKey(*sheet, 'X');
      } else {
        used = !shift && !alt;
        if (used) {
          FControl->Services().RunCommand(TdxSpreadSheetViewCommand::vcClearClipboard);
          sheet->ClearCellValues();
        }
      }
      break;
    case dxSpreadSheetKey::Add:
      used = ctrl && ProcessCtrlKey(*sheet, 43);
      break;
    case dxSpreadSheetKey::Subtract:
      used = ctrl;
      if (used) {
        FControl->Services().RunCommand(TdxSpreadSheetViewCommand::vcClearClipboard);
        ProcessCtrlKey(*sheet, 45);
      }
      break;
    case dxSpreadSheetKey::Decimal:
      // The keypad's decimal key types the decimal separator of the workbook's settings.
      FEditingController->ShowEditByKey(FControl->SpreadSheet().FormatSettings().DecimalSeparator());
      break;
    case dxSpreadSheetKey::F2:
      if (shift)
        FControl->Services().RunCommand(TdxSpreadSheetViewCommand::vcEditComment);
      else
        FEditingController->ShowEdit();
      break;
    case dxSpreadSheetKey::F9:
      FControl->Services().RunCommand(TdxSpreadSheetViewCommand::vcClearClipboard);
      FControl->SpreadSheet().FormulaController().Calculate();
      break;
    case dxSpreadSheetKey::F11:
      used = shift && !ctrl && !alt;
      if (used) FControl->SpreadSheet().InsertSheet();
      break;
    case dxSpreadSheetKey::Shift:
    case dxSpreadSheetKey::Control:
      used = false;
      break;
    default:
      if (ctrl && shift && !alt)
        used = ProcessCtrlShiftKey(*sheet, AKey);
      else if (ctrl && !shift && !alt)
        used = ProcessCtrlKey(*sheet, AKey);
      else
        used = false;
      break;
  }
  // Ctrl pressed takes the hint away; releasing it over a cell brings it back.
  if (AKey == dxSpreadSheetKey::Control) FCellHintController->Hide();
  if (used) AKey = 0;
}

namespace {

// Hides every column (or row) of every area of the selection, in one undo step.
void HideSelectedItems(TdxSpreadSheetTableView& ASheet, bool AColumns) {
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  std::vector<TRect> areas;
  for (int32_t i = 0; i < selection.Count(); ++i) areas.push_back(selection.Items(i));
  TdxSpreadSheetTableItems& items = ItemsOf(ASheet, !AColumns);
  ASheet.BeginUpdate();
  try {
    dxSpreadSheetHistoryActionBracket(
        ASheet.GetHistory(), &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeRowColumnItemAction>, [&] {
          for (const TRect& area : areas) {
            const int32_t from = AColumns ? area.Left : area.Top;
            const int32_t to = AColumns ? area.Right : area.Bottom;
            for (int32_t index = from; index <= to; ++index) items.CreateItem(index)->SetVisible(false);
          }
        });
  } catch (...) {
    ASheet.EndUpdate();
    throw;
  }
  ASheet.EndUpdate();
}

// Today's date in the workbook's short date format, or the time of day as "hh:mm AM/PM": the
// texts Ctrl+; and Ctrl+Shift+; open the editor with, which the cell reads back as the value.
String NowText(TdxCustomSpreadSheet& ABook, bool ATime) {
  const platform::FormatSettings& settings = ABook.FormatSettings().Data;
  const double now = platform::LocalNow();
  const double value = ATime ? now - std::floor(now) : std::floor(now);
  TdxSpreadSheetNumberFormatResult result;
  TdxSpreadSheetNumberFormat(ATime ? String(u"hh:mm AM/PM") : settings.ShortDateFormat)
      .Format(platform::Variant(value), settings, result);
  return result.Text;
}

}  // namespace

bool TdxSpreadSheetTableViewController::ProcessCtrlKey(TdxSpreadSheetTableView& ASheet, uint16_t AKey) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  TdxSpreadSheetViewServices& services = FControl->Services();
  using VC = TdxSpreadSheetViewCommand;
  const bool allowFormat = ASheet.OptionsProtection().ActualAllowFormatCells();
  switch (AKey) {
    case '1':
      if (allowFormat) services.RunCommand(VC::vcFormatCellsDialog, -1);
      return true;
    case '2':
    case 'B':
      if (allowFormat) services.RunCommand(VC::vcToggleFontStyle, 0);
      return true;
    case '3':
    case 'I':
      if (allowFormat) services.RunCommand(VC::vcToggleFontStyle, 1);
      return true;
    case '4':
    case 'U':
      if (allowFormat) services.RunCommand(VC::vcToggleFontStyle, 2);
      return true;
    case '5':
      if (allowFormat) services.RunCommand(VC::vcToggleFontStyle, 3);
      return true;
    case 43:
      services.RunCommand(VC::vcInsertCells);
      return true;
    case 45:
      services.RunCommand(VC::vcDeleteCells);
      return true;
    case '0':
    case '9':
      HideSelectedItems(ASheet, AKey == '0');
      return true;
    case 'C':
      services.RunCommand(VC::vcCopy);
      return true;
    case 'D':
      services.RunCommand(VC::vcFillDown);
      return true;
    case 'F':
      services.RunCommand(VC::vcFindDialog);
      return true;
    case 'H':
      services.RunCommand(VC::vcReplaceDialog);
      return true;
    case 'K':
      services.RunCommand(VC::vcEditHyperlink);
      return true;
    case 'R':
      services.RunCommand(VC::vcFillRight);
      return true;
    case 'V':
      services.RunCommand(VC::vcPaste);
      return true;
    case 'X':
      services.RunCommand(VC::vcCut);
      return true;
    case dxSpreadSheetKey::Oem7:
      FEditingController->CopyFromCellAbove(selection.FocusedRow(), selection.FocusedColumn());
      return true;
    case dxSpreadSheetKey::Oem1:
      FEditingController->ShowEdit(NowText(FControl->SpreadSheet(), false));
      return true;
    case 'A': {
      const TRect area = selection.Area();
      const TRect region = CurrentRegion(ASheet);
      const bool singleCell = area.Left == area.Right && area.Top == area.Bottom;
      if (singleCell && (region.Left != region.Right || region.Top != region.Bottom))
        selection.Add(region, {}, selection.FocusedColumn(), selection.FocusedRow());
      else
        selection.SelectAll();
      return true;
    }
    case 'Y':
      FControl->SpreadSheet().History().Redo();
      return true;
    case 'Z':
      FControl->SpreadSheet().History().Undo();
      return true;
    case dxSpreadSheetKey::Oem3:
      ASheet.ToggleShowFormulas();
      return true;
    default:
      return false;
  }
}

bool TdxSpreadSheetTableViewController::ProcessCtrlShiftKey(TdxSpreadSheetTableView& ASheet, uint16_t AKey) {
  TdxSpreadSheetViewServices& services = FControl->Services();
  using VC = TdxSpreadSheetViewCommand;
  const bool allowFormat = ASheet.OptionsProtection().ActualAllowFormatCells();
  // Built-in number formats of the digit keys 1 to 6.
  static constexpr int32_t kNumberFormats[] = {2, 18, 14, 5, 9, 11};
  switch (AKey) {
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
      if (allowFormat) services.RunCommand(VC::vcSetNumberFormat, kNumberFormats[AKey - '1']);
      return true;
    case '7':
      if (allowFormat) services.RunCommand(VC::vcSetOutlineBorder, 1);
      return true;
    case 'P':
      if (allowFormat) services.RunCommand(VC::vcFormatCellsDialog, 2);
      return true;
    case dxSpreadSheetKey::OemMinus:
      if (allowFormat) services.RunCommand(VC::vcSetOutlineBorder, 0);
      return true;
    case dxSpreadSheetKey::Oem3:
      if (allowFormat) services.RunCommand(VC::vcSetNumberFormat, 0);
      return true;
    case '8': {
      const TRect region = CurrentRegion(ASheet);
      ASheet.Selection().Add(region, {}, region.Left, region.Top);
      return true;
    }
    case 'O':
      SelectCommentCells(ASheet);
      return true;
    case dxSpreadSheetKey::OemPlus:
      services.RunCommand(VC::vcInsertCells);
      return true;
    case dxSpreadSheetKey::Oem1:
      FEditingController->ShowEdit(NowText(FControl->SpreadSheet(), true));
      return true;
    case dxSpreadSheetKey::Oem7:
      FEditingController->CopyFromCellAbove(ASheet.Selection().FocusedRow(),
                                            ASheet.Selection().FocusedColumn(), true);
      return true;
    default:
      return false;
  }
}

void TdxSpreadSheetTableViewController::SelectCommentCells(TdxSpreadSheetTableView& ASheet) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  ASheet.Containers().EnumCommentContainers([&](TdxSpreadSheetCommentContainer* AComment) {
    if (TdxSpreadSheetCell* cell = AComment->Cell())
      cells.emplace_back(cell->RowIndex(), cell->ColumnIndex());
    return true;
  });
  if (cells.empty()) return;
  std::sort(cells.begin(), cells.end());
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  selection.BeginUpdate();
  try {
    selection.Clear();
    ASheet.SetFocusedContainer(nullptr);
    for (const auto& [row, column] : cells) selection.SelectCell(row, column, {TShiftStateItem::ssCtrl});
    selection.SetFocused(cells.front().first, cells.front().second, {TShiftStateItem::ssCtrl});
  } catch (...) {
    selection.EndUpdate();
    throw;
  }
  selection.EndUpdate();
}

TRect TdxSpreadSheetTableViewController::CurrentRegion(TdxSpreadSheetTableView& ASheet) const {
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  return dxSpreadSheetCurrentRegion(ASheet, TRect{selection.FocusedColumn(), selection.FocusedRow(),
                                                  selection.FocusedColumn(), selection.FocusedRow()});
}

bool TdxSpreadSheetTableViewController::NextVisibleIndex(TdxSpreadSheetTableView& ASheet, int32_t AIndex,
                                                         int32_t ADirection, int32_t& AResult) {
  const bool vertical = IsVerticalDirection(ADirection);
  const bool forward = IsForwardDirection(ADirection);
  TdxSpreadSheetTableItems& items = ItemsOf(ASheet, vertical);
  const int32_t p = items.GetNextVisibleItemIndex(AIndex, forward);
  if (p == AIndex) return false;
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  const TRect merged = vertical ? ASheet.MergedCells().ExpandArea(selection.FocusedColumn(), p)
                                : ASheet.MergedCells().ExpandArea(p, selection.FocusedRow());
  const int32_t s = vertical ? merged.Top : merged.Left;
  const int32_t e = vertical ? merged.Bottom : merged.Right;
  AResult = p;
  if (s < e) {
    // A step that would land inside the merged area being left jumps over it.
    if (forward && s < p && s <= AIndex) {
      AResult = items.GetNextVisibleItemIndex(e, true);
      return AResult != e;
    }
    if (!forward && p < e && e >= AIndex) {
      AResult = items.GetNextVisibleItemIndex(s, false);
      return AResult != s;
    }
  }
  return true;
}

void TdxSpreadSheetTableViewController::ReplaceLastArea(TdxSpreadSheetTableView& ASheet, const TRect& AArea) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  std::vector<TRect> kept;
  for (int32_t i = 0; i + 1 < selection.Count(); ++i) kept.push_back(selection.Items(i));
  selection.BeginUpdate();
  try {
    selection.Clear();
    for (const TRect& area : kept) selection.Add(area, {TShiftStateItem::ssCtrl}, column, row);
    selection.Add(AArea, {TShiftStateItem::ssCtrl}, column, row);
  } catch (...) {
    selection.EndUpdate();
    throw;
  }
  selection.EndUpdate();
}

void TdxSpreadSheetTableViewController::FocusCell(TdxSpreadSheetTableView& ASheet, int32_t ARow,
                                                  int32_t AColumn, bool AShift) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  ARow = std::clamp(ARow, 0, dxSpreadSheetMaxRowIndex);
  AColumn = std::clamp(AColumn, 0, dxSpreadSheetMaxColumnIndex);
  if (AShift && selection.Count() > 0) {
    const TRect last = selection.Items(selection.Count() - 1);
    TRect area;
    if (dxSpreadSheetIsEntireRowArea(last))
      area = {0, std::min(selection.FocusedRow(), ARow), dxSpreadSheetMaxColumnIndex,
              std::max(selection.FocusedRow(), ARow)};
    else if (dxSpreadSheetIsEntireColumnArea(last))
      area = {std::min(selection.FocusedColumn(), AColumn), 0, std::max(selection.FocusedColumn(), AColumn),
              dxSpreadSheetMaxRowIndex};
    else
      area = ASheet.MergedCells().ExpandArea(
          TRect{std::min(selection.FocusedColumn(), AColumn), std::min(selection.FocusedRow(), ARow),
                std::max(selection.FocusedColumn(), AColumn), std::max(selection.FocusedRow(), ARow)});
    ReplaceLastArea(ASheet, area);
    ASheet.MakeVisible(ARow, AColumn);
    return;
  }
  selection.SetFocused(ARow, AColumn, {});
  // The cell may be focused already and scrolled away (by the wheel, or behind frozen panes):
  // a focus that did not change moves no view by itself.
  ASheet.MakeVisible(ARow, AColumn);
}

void TdxSpreadSheetTableViewController::MoveOrExtend(TdxSpreadSheetTableView& ASheet, int32_t ATarget,
                                                     bool AVertical, bool AShift) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  ATarget = std::clamp(ATarget, 0, MaxIndexOf(AVertical));
  if (!AShift || selection.Count() == 0) {
    if (AVertical)
      FocusCell(ASheet, ATarget, selection.FocusedColumn(), false);
    else
      FocusCell(ASheet, selection.FocusedRow(), ATarget, false);
    return;
  }
  const TRect last = selection.Items(selection.Count() - 1);
  TRect area = last;
  const int32_t focused = AVertical ? selection.FocusedRow() : selection.FocusedColumn();
  if (AVertical) {
    area.Top = std::min(focused, ATarget);
    area.Bottom = std::max(focused, ATarget);
  } else {
    area.Left = std::min(focused, ATarget);
    area.Right = std::max(focused, ATarget);
  }
  if (!dxSpreadSheetIsEntireRowArea(area) && !dxSpreadSheetIsEntireColumnArea(area)) {
    IdxSpreadSheetTableViewLink* link = ASheet.ViewLink();
    const int32_t row = AVertical ? ATarget : selection.FocusedRow();
    const int32_t column = AVertical ? selection.FocusedColumn() : ATarget;
    if (link != nullptr && !link->CanFocusCell(row, column)) return;
    area = ASheet.MergedCells().ExpandArea(area);
  }
  ReplaceLastArea(ASheet, area);
  if (AVertical)
    ASheet.MakeVisible(ATarget > focused ? area.Bottom : area.Top, selection.FocusedColumn());
  else
    ASheet.MakeVisible(selection.FocusedRow(), ATarget > focused ? area.Right : area.Left);
}

void TdxSpreadSheetTableViewController::ArrowKey(TdxSpreadSheetTableView& ASheet, int32_t ADirection,
                                                 bool AShift) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  const bool vertical = IsVerticalDirection(ADirection);
  int32_t start = vertical ? selection.FocusedRow() : selection.FocusedColumn();
  if (AShift && selection.Count() > 0) {
    // The moving edge of the last area: the one opposite the focused cell.
    const TRect last = selection.Items(selection.Count() - 1);
    if (vertical)
      start = last.Top < selection.FocusedRow() ? last.Top : last.Bottom;
    else
      start = last.Left < selection.FocusedColumn() ? last.Left : last.Right;
  }
  int32_t target = start;
  if (!NextVisibleIndex(ASheet, start, ADirection, target)) target = start;
  MoveOrExtend(ASheet, target, vertical, AShift);
}

void TdxSpreadSheetTableViewController::DataEdgeJump(TdxSpreadSheetTableView& ASheet, int32_t ADirection,
                                                     bool AShift) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  const bool vertical = IsVerticalDirection(ADirection);
  const bool forward = IsForwardDirection(ADirection);
  const int32_t step = forward ? 1 : -1;
  const int32_t a = vertical ? selection.FocusedRow() : selection.FocusedColumn();
  const int32_t line = vertical ? selection.FocusedColumn() : selection.FocusedRow();
  // The walk runs along the focused row for horizontal jumps, along the focused column for
  // vertical ones; the cells beside that line are the other list's items.
  TdxSpreadSheetTableItem* item = vertical
                                      ? static_cast<TdxSpreadSheetTableItem*>(ASheet.Columns().GetItem(line))
                                      : static_cast<TdxSpreadSheetTableItem*>(ASheet.Rows().GetItem(line));
  TdxSpreadSheetTableItems& other = ItemsOf(ASheet, vertical);
  int32_t result = forward ? MaxIndexOf(vertical) : 0;
  if (item != nullptr) {
    const int32_t count = item->CellCount();
    auto filledAt = [&](int32_t AIndex) {
      return vertical ? IsFilled(ASheet, AIndex, line) : IsFilled(ASheet, line, AIndex);
    };
    const bool startFilled = filledAt(a);
    bool found = false, inEmptyRun = false;
    int32_t candidate = -1;
    for (int64_t index = static_cast<int64_t>(std::min(a, count)) + step; index >= 0 && index <= count - 1;
         index += step) {
      const int32_t i = static_cast<int32_t>(index);
      if (!other.IsItemVisible(i)) continue;
      if (!filledAt(i)) {
        if (startFilled && found) break;
        if (!found) inEmptyRun = true;
        continue;
      }
      // A value covered by a merged area counts only on the area's first row or column.
      const TRect merged =
          vertical ? ASheet.MergedCells().ExpandArea(line, i) : ASheet.MergedCells().ExpandArea(i, line);
      if (vertical ? merged.Left != line : merged.Top != line) continue;
      candidate = i;
      found = true;
      if (inEmptyRun) break;
    }
    if (found) result = candidate;
  }
  MoveOrExtend(ASheet, result, vertical, AShift);
}

bool TdxSpreadSheetTableViewController::MoveToUnlockedCell(TdxSpreadSheetTableView& ASheet,
                                                           int32_t ADirection) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  const bool vertical = IsVerticalDirection(ADirection);
  const bool forward = IsForwardDirection(ADirection);
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  int32_t areaIndex = -1;
  if (selection.HasRange())
    for (int32_t i = selection.Count() - 1; i >= 0; --i)
      if (dxSpreadSheetContains(selection.Items(i), row, column)) {
        areaIndex = i;
        break;
      }
  const TRect sheetArea{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex};
  // Scan order: row by row for Tab, column by column for Enter; backwards with Shift. A key
  // grows along the scan, so the next cell is the least key past the current one.
  auto keyOf = [&](int32_t ARow, int32_t AColumn) {
    const int64_t key = vertical ? (int64_t{AColumn} << 21) | ARow : (int64_t{ARow} << 14) | AColumn;
    return forward ? key : -key;
  };
  // The current position is the far edge of the focused merged area in the direction of travel.
  const TRect focusedMerged = ASheet.MergedCells().ExpandArea(column, row);
  const int64_t current = forward ? keyOf(focusedMerged.Bottom, focusedMerged.Right)
                                  : keyOf(focusedMerged.Top, focusedMerged.Left);
  auto findIn = [&](const TRect& ARange, bool AAfterCurrent, int32_t& AFoundRow, int32_t& AFoundColumn) {
    bool found = false;
    int64_t best = 0;
    ASheet.ForEachCell(ARange, [&](TdxSpreadSheetCell* ACell) {
      const int32_t r = ACell->RowIndex();
      const int32_t c = ACell->ColumnIndex();
      const TdxSpreadSheetCellStyleHandle* style = ACell->StyleHandle();
      if (style != nullptr && style->States().Contains(TdxSpreadSheetCellState::csLocked)) return;
      if (!ASheet.Rows().IsItemVisible(r) || !ASheet.Columns().IsItemVisible(c)) return;
      // A merged area is entered at its first cell inside the range in the direction of travel.
      const TRect merged = ASheet.MergedCells().ExpandArea(c, r);
      if (merged.Left != merged.Right || merged.Top != merged.Bottom) {
        const TRect inside{std::max(merged.Left, ARange.Left), std::max(merged.Top, ARange.Top),
                           std::min(merged.Right, ARange.Right), std::min(merged.Bottom, ARange.Bottom)};
        if (forward ? (r != inside.Top || c != inside.Left) : (r != inside.Bottom || c != inside.Right))
          return;
      }
      const int64_t key = keyOf(r, c);
      if (AAfterCurrent && key <= current) return;
      if (!found || key < best) {
        found = true;
        best = key;
        AFoundRow = r;
        AFoundColumn = c;
      }
    });
    return found;
  };
  int32_t foundRow = -1, foundColumn = -1;
  const TRect range = areaIndex < 0 ? sheetArea : selection.Items(areaIndex);
  bool found = findIn(range, true, foundRow, foundColumn);
  if (!found && areaIndex < 0) {
    found = findIn(sheetArea, false, foundRow, foundColumn);
  } else if (!found) {
    const int32_t count = selection.Count();
    for (int32_t step = 1; step <= count && !found; ++step) {
      const int32_t index = ((areaIndex + (forward ? step : -step)) % count + count) % count;
      found = findIn(selection.Items(index), false, foundRow, foundColumn);
    }
  }
  if (found)
    selection.SetFocused(foundRow, foundColumn,
                         areaIndex >= 0 ? TShiftState{TShiftStateItem::ssCtrl} : TShiftState{});
  return true;
}

void TdxSpreadSheetTableViewController::MoveInsideSelection(TdxSpreadSheetTableView& ASheet,
                                                            int32_t ADirection) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  if (selection.Count() == 0) return;
  // On a protected sheet Tab (and Enter, when the behaviour asks for it) skips locked cells.
  if (ASheet.OptionsProtection().Protected() &&
      (!IsVerticalDirection(ADirection) || FControl->SpreadSheet().OptionsBehavior().EnterKeyNavigation ==
                                               TdxSpreadSheetEnterKeyNavigation::eknSkipLockedCells)) {
    MoveToUnlockedCell(ASheet, ADirection);
    return;
  }
  const bool vertical = IsVerticalDirection(ADirection);
  const bool forward = IsForwardDirection(ADirection);
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  int32_t areaIndex = -1;
  if (selection.HasRange()) {
    for (int32_t i = selection.Count() - 1; i >= 0; --i)
      if (dxSpreadSheetContains(selection.Items(i), row, column)) {
        areaIndex = i;
        break;
      }
  }
  auto firstCellOf = [&](int32_t AIndex) {
    const TRect& area = selection.Items(AIndex);
    const int32_t r = forward ? area.Top : area.Bottom;
    const int32_t c = forward ? area.Left : area.Right;
    return std::pair<int32_t, int32_t>{VisibleAtOrAfter(ASheet.Rows(), r, forward),
                                       VisibleAtOrAfter(ASheet.Columns(), c, forward)};
  };
  auto nextArea = [&](int32_t AIndex) {
    const int32_t count = selection.Count();
    return ((AIndex + (forward ? 1 : -1)) % count + count) % count;
  };
  int32_t newRow = row, newColumn = column;
  // The step along the travel axis and the wrap onto the next line of the range.
  const int32_t lineDirection = vertical ? ADirection : ADirection;
  const int32_t crossDirection = vertical ? (forward ? kDirRight : kDirLeft) : (forward ? kDirDown : kDirUp);
  int32_t along = vertical ? row : column;
  int32_t across = vertical ? column : row;
  int32_t stepped = along;
  const bool stepOk = NextVisibleIndex(ASheet, along, lineDirection, stepped);
  if (areaIndex < 0) {
    if (stepOk) {
      along = stepped;
    } else {
      const auto [r, c] = firstCellOf(forward ? 0 : selection.Count() - 1);
      selection.SetFocused(r, c, {});
      return;
    }
  } else {
    const TRect& range = selection.Items(areaIndex);
    const int32_t lo = vertical ? range.Top : range.Left;
    const int32_t hi = vertical ? range.Bottom : range.Right;
    const int32_t crossLo = vertical ? range.Left : range.Top;
    const int32_t crossHi = vertical ? range.Right : range.Bottom;
    bool toNextArea = false;
    if (stepOk && stepped >= lo && stepped <= hi) {
      along = stepped;
    } else {
      TdxSpreadSheetTableItems& alongItems = ItemsOf(ASheet, vertical);
      along = VisibleAtOrAfter(alongItems, forward ? lo : hi, forward);
      int32_t crossed = across;
      if (!NextVisibleIndex(ASheet, across, crossDirection, crossed) || crossed < crossLo ||
          crossed > crossHi)
        toNextArea = true;
      else
        across = crossed;
    }
    if (toNextArea) {
      const auto [r, c] = firstCellOf(nextArea(areaIndex));
      selection.SetFocused(r, c, {TShiftStateItem::ssCtrl});
      return;
    }
  }
  newRow = vertical ? along : across;
  newColumn = vertical ? across : along;
  selection.SetFocused(newRow, newColumn,
                       areaIndex >= 0 ? TShiftState{TShiftStateItem::ssCtrl} : TShiftState{});
}

void TdxSpreadSheetTableViewController::PageKey(TdxSpreadSheetTableView& ASheet, bool ADown, bool AShift) {
  TdxSpreadSheetTableViewInfo* viewInfo = FControl->ActiveViewInfo();
  if (viewInfo == nullptr) return;
  viewInfo->Validate();
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  int32_t reference = selection.FocusedRow();
  if (AShift && selection.Count() > 0) {
    const TRect last = selection.Items(selection.Count() - 1);
    reference = last.Top < selection.FocusedRow() ? last.Top : last.Bottom;
  }
  const int32_t first = viewInfo->FirstScrollableRow();
  reference = std::clamp(reference, first, dxSpreadSheetMaxRowIndex);
  // The count of visible rows from the top of the scrolled part to the reference row.
  int32_t offset = 0;
  for (int32_t index = first; index < reference;) {
    const int32_t next = ASheet.Rows().GetNextVisibleItemIndex(index, true);
    if (next == index || next > reference) break;
    index = next;
    ++offset;
  }
  int32_t position = viewInfo->VScrollBarPos();
  viewInfo->Scroll(TScrollBarKind::sbVertical, ADown ? TScrollCode::scPageDown : TScrollCode::scPageUp,
                   position);
  viewInfo->Validate();
  int32_t target = viewInfo->FirstScrollableRow();
  for (int32_t i = 0; i < offset; ++i) {
    const int32_t next = ASheet.Rows().GetNextVisibleItemIndex(target, true);
    if (next == target) break;
    target = next;
  }
  MoveOrExtend(ASheet, target, true, AShift);
}

void TdxSpreadSheetTableViewController::SelectColumnsOrRows(TdxSpreadSheetTableView& ASheet, bool AColumns) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  if (AColumns ? selection.IsEntireRowSelected(row) : selection.IsEntireColumnSelected(column)) {
    selection.SelectAll();
  } else {
    const TRect area = selection.FocusedArea();
    const TdxSpreadSheetTableViewSelectionMode mode = AColumns
                                                          ? TdxSpreadSheetTableViewSelectionMode::smColumns
                                                          : TdxSpreadSheetTableViewSelectionMode::smRows;
    const TShiftState shift = selection.Count() <= 1 && FSelectionMode != mode
                                  ? TShiftState{}
                                  : TShiftState{TShiftStateItem::ssShift};
    if (AColumns)
      selection.SelectColumns(area.Left, area.Right, shift);
    else
      selection.SelectRows(area.Top, area.Bottom, shift);
  }
  selection.SetFocused(row, column, {TShiftStateItem::ssShift});
}
