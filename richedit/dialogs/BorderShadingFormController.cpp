/*
 * Turns the borders and fill of the selected table cells into the state of a dialog, and the
 * dialog's choices back into document edits. The controller's constructor reads one line for each
 * side, null where the cells differ; SetModeButton derives the matching preset from them, and
 * ApplyChanges writes the lines and fill that are set. The helper holds the dialog's buttons,
 * lines and states: a preset presses or releases buttons, and a button that changes rewrites its
 * line and reports it. Both classes index their lines by the same slot.
 */
#include "richedit/dialogs/BorderShadingFormController.h"

#include "platform/core/TryFinally.h"
#include "richedit/commands/TableCellsCommands.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TablePropertiesOptions.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

using Line = TdxTableCellBorderLine;

// The enum value is the array index, so the values have to run from 0 without gaps, below
// kBorderLineCount. SetMode casts the index back.
size_t Slot(Line ALine) { return static_cast<size_t>(ALine); }

bool HasStyle(const TdxOptionalBorder& ABorder) {
  return ABorder != nullptr && ABorder->Style() != TdxBorderLineStyle::None &&
         ABorder->Style() != TdxBorderLineStyle::Nil;
}

// The exact opposite of HasStyle, so a null line, which stands for cells that differ, counts as
// off too.
bool IsOff(const TdxOptionalBorder& ABorder) {
  return ABorder == nullptr || ABorder->Style() == TdxBorderLineStyle::None ||
         ABorder->Style() == TdxBorderLineStyle::Nil;
}

// The line of the cells of one side: none when one of them differs.
TdxOptionalBorder CommonBorder(const std::vector<const TdxBorderInfo*>& ABorders) {
  // Guards the calls of front below.
  if (ABorders.empty()) return nullptr;
  for (const TdxBorderInfo* border : ABorders)
    if (!border->Equals(*ABorders.front())) return nullptr;
  // A copy, so the line stays as it was read when the cells change later.
  return MakeBorder(*ABorders.front());
}

}  // namespace

TdxOptionalBorder MakeBorder(const TdxBorderInfo& ABorder) {
  auto result = std::make_shared<TdxBorderInfo>();
  result->CopyFrom(ABorder);
  return result;
}

// Two borders that differ in some other property still count as the same line when a preset is
// recognized.
bool IsSameLine(const TdxBorderInfo& A, const TdxBorderInfo& B) {
  return A.Style() == B.Style() && A.Color() == B.Color() && A.Width() == B.Width();
}

// TdxBorderShadingFormController

TdxBorderShadingFormController::TdxBorderShadingFormController(
    const TdxBorderShadingFormControllerParameters& AParameters)
    : FControl(AParameters.Control),
      FCells(AParameters.SelectedCells),
      FDocumentModel(AParameters.DocumentModel) {
  // Without selected cells the lines stay null and the fill unset. The return also guards the
  // first and last row, which are dereferenced below.
  if (FCells == nullptr || FCells->RowsCount() == 0) return;
  const int32_t rows = FCells->RowsCount();
  const TdxSelectedCellsIntervalInRow& top = *FCells->NormalizedFirst();
  const TdxSelectedCellsIntervalInRow& bottom = *FCells->NormalizedLast();
  // An inner horizontal line needs two rows. An inner vertical one needs two selected cells side
  // by side, and one such row is enough.
  FHorizontalInVisible = rows > 1;
  for (int32_t i = 0; i < rows; ++i)
    FVerticalInVisible = FVerticalInVisible || !FCells->GetItem(i)->IsContainsOnlyOneCell();

  // These point at borders of the cells and are used just within this constructor; CommonBorder
  // copies what is kept.
  std::vector<const TdxBorderInfo*> up, down, horizontalIn, left, right, verticalIn;
  for (int32_t c = top.NormalizedStartCellIndex(); c <= top.NormalizedEndCellIndex(); ++c)
    up.push_back(&top.Row()->Cells()->Items(c)->GetActualTopCellBorder());
  for (int32_t c = bottom.NormalizedStartCellIndex(); c <= bottom.NormalizedEndCellIndex(); ++c)
    down.push_back(&bottom.Row()->Cells()->Items(c)->GetActualBottomCellBorder());
  // The start cell seeds both inner lists, so they aren't empty when the selection has a single
  // row or column.
  horizontalIn.push_back(&top.NormalizedStartCell()->GetActualBottomCellBorder());
  verticalIn.push_back(&top.NormalizedStartCell()->GetActualRightCellBorder());
  std::optional<TdxAlphaColor> fill = top.NormalizedStartCell()->BackgroundColor();
  for (int32_t i = 0; i < rows; ++i) {
    const TdxSelectedCellsIntervalInRow& row = *FCells->GetItem(i);
    left.push_back(&row.NormalizedStartCell()->GetActualLeftCellBorder());
    right.push_back(&row.NormalizedEndCell()->GetActualRightCellBorder());
    for (int32_t c = row.NormalizedStartCellIndex(); c <= row.NormalizedEndCellIndex(); ++c) {
      const TdxTableCell* cell = row.Row()->Cells()->Items(c);
      // The bottom of the last row and the right side of a row's last cell are outer lines, so
      // they are left out. A selection of 2 rows by 3 cells adds 3 bottom and 4 right borders
      // here.
      if (rows > 1 && &row != &bottom) horizontalIn.push_back(&cell->GetActualBottomCellBorder());
      if (c < row.NormalizedEndCellIndex()) verticalIn.push_back(&cell->GetActualRightCellBorder());
      // The fill is tested before it is read, and once reset it stays unset: cells in red, blue
      // and red have no common fill.
      if (fill && cell->BackgroundColor() != *fill) fill.reset();
    }
  }
  FLines[Slot(Line::Up)] = CommonBorder(up);
  FLines[Slot(Line::Down)] = CommonBorder(down);
  FLines[Slot(Line::HorizontalIn)] = CommonBorder(horizontalIn);
  FLines[Slot(Line::Left)] = CommonBorder(left);
  FLines[Slot(Line::Right)] = CommonBorder(right);
  FLines[Slot(Line::VerticalIn)] = CommonBorder(verticalIn);
  FillColor = fill;
}

// The order of the tests decides: six equal single lines of the grid's width would also pass as
// Grid, but All is tested first when an inner line is visible.
TdxSetMode TdxBorderShadingFormController::SetModeButton() const {
  const TdxOptionalBorder& up = BorderLine(Line::Up);
  bool none = true;
  for (const TdxOptionalBorder& line : FLines) none = none && IsOff(line);
  if (none) return TdxSetMode::None;
  const bool innerVisible = FHorizontalInVisible || FVerticalInVisible;
  // A null line on either side of the comparison gives false, so a side on which the cells differ
  // rules out All, Box and Grid.
  auto same = [&](Line ALine) {
    const TdxOptionalBorder& line = BorderLine(ALine);
    return line != nullptr && up != nullptr && IsSameLine(*line, *up);
  };
  if (HasStyle(up) && innerVisible && same(Line::Right) && same(Line::Down) && same(Line::Left) &&
      same(Line::VerticalIn) && same(Line::HorizontalIn))
    return TdxSetMode::All;
  const bool outer = HasStyle(up) && same(Line::Right) && same(Line::Down) && same(Line::Left);
  const TdxOptionalBorder& horizontal = BorderLine(Line::HorizontalIn);
  const TdxOptionalBorder& vertical = BorderLine(Line::VerticalIn);
  // Stricter than IsOff: null and Nil don't pass. An inner line that differs from cell to cell
  // therefore leads to Custom, not Box.
  auto isNone = [](const TdxOptionalBorder& ABorder) {
    return ABorder != nullptr && ABorder->Style() == TdxBorderLineStyle::None;
  };
  if (outer && (!innerVisible || (isNone(horizontal) && isNone(vertical)))) return TdxSetMode::Box;
  // Reads up without a check, so it may be called only after outer has proved true, since that
  // includes HasStyle(up).
  auto gridLine = [&](const TdxOptionalBorder& ABorder) {
    return ABorder != nullptr && ABorder->Style() == TdxBorderLineStyle::Single &&
           ABorder->Color() == up->Color() && ABorder->Width() == FGridWidth;
  };
  if (outer && innerVisible && gridLine(horizontal) && gridLine(vertical)) return TdxSetMode::Grid;
  return TdxSetMode::Custom;
}

// The list is an order of preference: with Up unknown and Right styled, the Right line is taken.
// If no side has a style, the repository's current item serves, and without a document a single
// line of width 10.
TdxOptionalBorder TdxBorderShadingFormController::GetInitialBorder() const {
  for (const Line line :
       {Line::Up, Line::Right, Line::Down, Line::Left, Line::VerticalIn, Line::HorizontalIn})
    if (HasStyle(BorderLine(line))) return BorderLine(line);
  if (FDocumentModel != nullptr)
    return MakeBorder(FDocumentModel->TableBorderInfoRepository()->CurrentItem());
  TdxBorderInfo single;
  single.SetStyle(TdxBorderLineStyle::Single);
  single.SetWidth(10);
  return MakeBorder(single);
}

namespace {

template <typename TCommand>
void ApplyBorderCommand(IdxRichEditControl* AControl, const TdxBorderInfo& ABorder) {
  TCommand command(AControl);
  command.SetNewBorder(&ABorder);
  IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  state->SetEnabled(true);
  state->SetChecked(false);
  command.ForceExecute(*state);
}

}  // namespace

// A null line or an unset fill is skipped, so where the cells differ and nothing was chosen the
// document keeps its mixed values.
void TdxBorderShadingFormController::ApplyChanges() {
  if (FDocumentModel == nullptr || FControl == nullptr) return;
  // Encloses the whole transaction; the matching EndUpdate stands in the final step, so it runs
  // even if a command throws.
  FDocumentModel->BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxHistoryTransaction::Run(FDocumentModel->History(), [&] {
          using TApply = void (*)(IdxRichEditControl*, const TdxBorderInfo&);
          const std::pair<Line, TApply> commands[] = {
              {Line::Up, &ApplyBorderCommand<TdxToggleTableCellsTopBorderCommand>},
              {Line::Down, &ApplyBorderCommand<TdxToggleTableCellsBottomBorderCommand>},
              {Line::HorizontalIn, &ApplyBorderCommand<TdxToggleTableCellsInsideHorizontalBorderCommand>},
              {Line::Left, &ApplyBorderCommand<TdxToggleTableCellsLeftBorderCommand>},
              {Line::Right, &ApplyBorderCommand<TdxToggleTableCellsRightBorderCommand>},
              {Line::VerticalIn, &ApplyBorderCommand<TdxToggleTableCellsInsideVerticalBorderCommand>}};
          for (const auto& [line, apply] : commands)
            if (const TdxOptionalBorder& border = BorderLine(line)) apply(FControl, *border);
          // Leaves the transaction's function, not ApplyChanges, so the borders applied above stay
          // and the transaction ends normally.
          if (!FillColor || FCells == nullptr || FCells->RowsCount() == 0) return;
          if (FCells->IsSelectedEntireTable()) {
            TdxTable* table = FCells->First()->Table();
            // The color goes to the table itself, and the loop below clears the cells' own use of
            // a background color, so that they don't override it.
            table->TableProperties()->SetBackgroundColor(*FillColor);
            for (int32_t i = 0; i < FCells->RowsCount(); ++i) {
              const TdxSelectedCellsIntervalInRow& row = *FCells->GetItem(i);
              for (int32_t c = row.NormalizedStartCellIndex(); c <= row.NormalizedEndCellIndex(); ++c)
                row.Row()->Cells()->Items(c)->Properties()->ResetUse(
                    TdxTableCellPropertiesOptions::MaskUseBackgroundColor);
            }
          } else {
            // With part of the table selected the color is set on the selected cells, and the
            // table's own stays as it is.
            for (int32_t i = 0; i < FCells->RowsCount(); ++i) {
              const TdxSelectedCellsIntervalInRow& row = *FCells->GetItem(i);
              for (int32_t c = row.NormalizedStartCellIndex(); c <= row.NormalizedEndCellIndex(); ++c)
                row.Row()->Cells()->Items(c)->Properties()->SetBackgroundColor(*FillColor);
            }
          }
        });
      },
      [&] { FDocumentModel->EndUpdate(); });
}

// TdxBorderShadingUserControlHelper

TdxBorderShadingUserControlHelper::TdxBorderShadingUserControlHelper() {
  // Starts with every side off and a current line equal to the last fallback of GetInitialBorder.
  FInactive.SetStyle(TdxBorderLineStyle::None);
  FCurrent.SetStyle(TdxBorderLineStyle::Single);
  FCurrent.SetWidth(10);
  FStates.fill(TdxBorderLineState::No);
}

bool TdxBorderShadingUserControlHelper::IsInner(Line ALine) const {
  return ALine == Line::HorizontalIn || ALine == Line::VerticalIn;
}

bool TdxBorderShadingUserControlHelper::IsVisible(Line ALine) const {
  if (ALine == Line::HorizontalIn) return FHorizontalInVisible;
  if (ALine == Line::VerticalIn) return FVerticalInVisible;
  return true;
}

// Null gives the state Unknown, None and Nil give No, another style gives Known, and the button is
// down just for the last. The button is written directly, so loading a line doesn't raise
// OnBorderLineChanged.
void TdxBorderShadingUserControlHelper::SetBorderLine(Line ALine, const TdxOptionalBorder& ABorder) {
  const size_t slot = Slot(ALine);
  if (ABorder == nullptr) {
    FLines[slot] = nullptr;
    FButtons[slot] = false;
    FStates[slot] = TdxBorderLineState::Unknown;
  } else if (ABorder->Style() == TdxBorderLineStyle::None || ABorder->Style() == TdxBorderLineStyle::Nil) {
    FLines[slot] = MakeBorder(*ABorder);
    FButtons[slot] = false;
    FStates[slot] = TdxBorderLineState::No;
  } else {
    FLines[slot] = MakeBorder(*ABorder);
    FButtons[slot] = true;
    FStates[slot] = TdxBorderLineState::Known;
  }
  // Has to follow the cases above, since a hidden inner line gets the state No whatever was
  // loaded; its line and button keep their values.
  if (!IsVisible(ALine)) FStates[slot] = TdxBorderLineState::No;
  Changed();
}

// Showing the line again doesn't bring back its state, which stays No until a line is loaded or
// clicked. So visibility has to be set before SetBorderLine.
void TdxBorderShadingUserControlHelper::SetBorderLineHorizontalInVisible(bool AValue) {
  FHorizontalInVisible = AValue;
  if (!AValue) FStates[Slot(Line::HorizontalIn)] = TdxBorderLineState::No;
  Changed();
}

void TdxBorderShadingUserControlHelper::SetBorderLineVerticalInVisible(bool AValue) {
  FVerticalInVisible = AValue;
  if (!AValue) FStates[Slot(Line::VerticalIn)] = TdxBorderLineState::No;
  Changed();
}

// A button already in the wanted position is left alone: its line isn't rebuilt and no event is
// raised. ApplyPreset has to work around this.
void TdxBorderShadingUserControlHelper::SetButtonDown(Line ALine, bool ADown) {
  if (FButtons[Slot(ALine)] == ADown) return;
  FButtons[Slot(ALine)] = ADown;
  ButtonClicked(ALine);
}

// Expects the new button position in FButtons already. While FUpdateCount is above 0 the line
// keeps its old value.
void TdxBorderShadingUserControlHelper::ButtonClicked(Line ALine) {
  if (FUpdateCount > 0) return;
  const size_t slot = Slot(ALine);
  // A button pressed on a hidden inner line still gives an inactive line, so a preset can press
  // all sides without regard to visibility.
  if (FButtons[slot] && IsVisible(ALine)) {
    auto border = std::make_shared<TdxBorderInfo>();
    border->CopyFrom(FCurrent);
    // The grid's inner lines take their color from FCurrent but not its style or width: inside a
    // double outline they are single.
    if (FMode == TdxSetMode::Grid && IsInner(ALine)) {
      border->SetStyle(TdxBorderLineStyle::Single);
      border->SetWidth(FGridWidth);
    }
    FLines[slot] = border;
    FStates[slot] = TdxBorderLineState::Known;
  } else {
    FLines[slot] = MakeBorder(FInactive);
    FStates[slot] = TdxBorderLineState::No;
  }
  // Raised after the line and state are stored, so a handler reads the new values.
  if (OnBorderLineChanged) OnBorderLineChanged(ALine);
  Changed();
}

void TdxBorderShadingUserControlHelper::SetMode(TdxSetMode AMode) {
  // Set before the buttons move, because ButtonClicked reads it to shape the inner lines.
  FMode = AMode;
  for (int32_t i = 0; i < kBorderLineCount; ++i) {
    const Line line = static_cast<Line>(i);
    bool down = true;
    if (AMode == TdxSetMode::None) down = false;
    if (AMode == TdxSetMode::Box) down = !IsInner(line);
    SetButtonDown(line, down);
  }
}

// SetButtonDown skips buttons that don't change, so the presets other than Custom first pass
// through the opposite position. Going from Box to All without the release, the four outer sides
// would keep their old line and just the inner ones would get the current one.
void TdxBorderShadingUserControlHelper::ApplyPreset(TdxSetMode AMode) {
  switch (AMode) {
    case TdxSetMode::None:
      // Presses the sides that are up, so that the release below also writes an inactive line to a
      // side that was Unknown.
      SetMode(TdxSetMode::All);
      SetMode(TdxSetMode::None);
      break;
    case TdxSetMode::Box:
      SetMode(TdxSetMode::All);
      SetMode(TdxSetMode::None);
      SetMode(TdxSetMode::Box);
      break;
    case TdxSetMode::All:
    case TdxSetMode::Grid:
      SetMode(TdxSetMode::None);
      SetMode(AMode);
      break;
    case TdxSetMode::Custom:
      // No release comes first here, so sides that are down keep their own lines and the others
      // are pressed with the current one.
      SetMode(TdxSetMode::Custom);
      break;
  }
}

void TdxBorderShadingUserControlHelper::SetCurrentBorderInfo(const TdxBorderInfo& ABorder) {
  // Copied before the preset is replayed, since ButtonClicked builds the lines from FCurrent. In
  // Custom mode existing lines stay, and the new border serves later clicks.
  FCurrent.CopyFrom(ABorder);
  if (FMode != TdxSetMode::Custom) {
    const TdxSetMode mode = FMode;
    for (int32_t i = 0; i < kBorderLineCount; ++i) SetButtonDown(static_cast<Line>(i), false);
    ApplyPreset(mode);
  }
  Changed();
}

// Keeps the order of the repository and drops no duplicates: a style held by two items comes up
// twice.
std::vector<TdxBorderLineStyle> BorderShadingLineStyles(const TdxDocumentModel& ADocumentModel) {
  std::vector<TdxBorderLineStyle> result;
  for (const std::unique_ptr<TdxBorderInfo>& info : ADocumentModel.TableBorderInfoRepository()->Items()) {
    switch (info->Style()) {
      case TdxBorderLineStyle::DashDotStroked:
      case TdxBorderLineStyle::ThreeDEmboss:
      case TdxBorderLineStyle::ThreeDEngrave:
      case TdxBorderLineStyle::Outset:
      case TdxBorderLineStyle::Inset:
      case TdxBorderLineStyle::Disabled:
      case TdxBorderLineStyle::Nil:
      case TdxBorderLineStyle::None:
        continue;
      default:
        result.push_back(info->Style());
    }
  }
  return result;
}
