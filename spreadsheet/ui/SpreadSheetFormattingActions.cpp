#include "spreadsheet/ui/SpreadSheetFormattingActions.h"

#include <algorithm>
#include <iterator>

#include "platform/core/TryFinally.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

#define DX_FORMAT_ACTION_TEXTS(AKey, AGlyph)                       \
  FDefaultCaptionResString = &sdxSpreadSheetAction##AKey##Caption; \
  FDefaultHintResString = &sdxSpreadSheetAction##AKey##Hint;       \
  FDefaultImageNameInIconLibrary = AGlyph;                         \
  dxSpreadSheetRegisterUiTexts()

namespace {

constexpr int32_t kFontSizeSteps[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

using BS = TdxSpreadSheetCellBorderStyle;
using Sides = std::optional<TdxSpreadSheetCellBorderStyle>[4];  // left, top, right, bottom

// Runs ABody in one undo step of class TAction inside one update of the sheet.
template <typename TAction, typename TBody>
void InSheetHistoryAction(TdxSpreadSheetTableView& ASheet, TBody&& ABody) {
  dxSpreadSheetHistoryActionBracket(&ASheet.SpreadSheet()->History(), &dxHistoryActionFactory<TAction>, [&] {
    ASheet.BeginUpdate();
    platform::TryFinally(ABody, [&] { ASheet.EndUpdate(); });
  });
}

}  // namespace

int32_t dxSpreadSheetNextFontSize(int32_t ASize, bool AIncrease) {
  if (AIncrease) {
    const auto* next = std::upper_bound(std::begin(kFontSizeSteps), std::end(kFontSizeSteps), ASize);
    return next == std::end(kFontSizeSteps) ? ASize : *next;
  }
  const auto* first = std::lower_bound(std::begin(kFontSizeSteps), std::end(kFontSizeSteps), ASize);
  return first == std::begin(kFontSizeSteps) ? ASize : *(first - 1);
}

// --- font sizes and styles -----------------------------------------------------------------------

TdxSpreadSheetIncreaseFontSize::TdxSpreadSheetIncreaseFontSize() {
  DX_FORMAT_ACTION_TEXTS(IncreaseFontSize, u"Format\\FontSizeIncrease.png");
}

void TdxSpreadSheetIncreaseFontSize::DoExecute() {
  ChangeFont(
      [](TdxSpreadSheetEditorFont& AFont) { AFont.Size = dxSpreadSheetNextFontSize(AFont.Size, true); });
}

TdxSpreadSheetDecreaseFontSize::TdxSpreadSheetDecreaseFontSize() {
  DX_FORMAT_ACTION_TEXTS(DecreaseFontSize, u"Format\\FontSizeDecrease.png");
}

void TdxSpreadSheetDecreaseFontSize::DoExecute() {
  ChangeFont(
      [](TdxSpreadSheetEditorFont& AFont) { AFont.Size = dxSpreadSheetNextFontSize(AFont.Size, false); });
}

TdxSpreadSheetCustomToggleFontStyleAction::TdxSpreadSheetCustomToggleFontStyleAction(TFontStyle AStyle)
    : FStyle(AStyle) {
  SetAutoCheck(true);
}

void TdxSpreadSheetCustomToggleFontStyleAction::ResetStateWithoutControl() {
  TdxSpreadSheetCustomFormatCellsAction::ResetStateWithoutControl();
  SetChecked(false);
}

void TdxSpreadSheetCustomToggleFontStyleAction::UpdateStateForControl() {
  TdxSpreadSheetCustomFormatCellsAction::UpdateStateForControl();
  SetChecked(ActiveFont().Style.Contains(FStyle));
}

void TdxSpreadSheetCustomToggleFontStyleAction::DoExecute() {
  const bool add = Checked();
  ChangeFont([&](TdxSpreadSheetEditorFont& AFont) {
    if (add)
      AFont.Style.Include(FStyle);
    else
      AFont.Style.Exclude(FStyle);
  });
}

TdxSpreadSheetToggleFontBold::TdxSpreadSheetToggleFontBold()
    : TdxSpreadSheetCustomToggleFontStyleAction(TFontStyle::fsBold) {
  DX_FORMAT_ACTION_TEXTS(ToggleFontBold, u"Format\\Bold.png");
}

TdxSpreadSheetToggleFontItalic::TdxSpreadSheetToggleFontItalic()
    : TdxSpreadSheetCustomToggleFontStyleAction(TFontStyle::fsItalic) {
  DX_FORMAT_ACTION_TEXTS(ToggleFontItalic, u"Format\\Italic.png");
}

TdxSpreadSheetToggleFontUnderline::TdxSpreadSheetToggleFontUnderline()
    : TdxSpreadSheetCustomToggleFontStyleAction(TFontStyle::fsUnderline) {
  DX_FORMAT_ACTION_TEXTS(ToggleFontUnderline, u"Format\\Underline.png");
}

TdxSpreadSheetToggleFontStrikeout::TdxSpreadSheetToggleFontStrikeout()
    : TdxSpreadSheetCustomToggleFontStyleAction(TFontStyle::fsStrikeOut) {
  DX_FORMAT_ACTION_TEXTS(ToggleFontStrikeout, u"Format\\Strikeout.png");
}

// --- font and fill values ------------------------------------------------------------------------

TdxSpreadSheetChangeFontName::TdxSpreadSheetChangeFontName() { DX_FORMAT_ACTION_TEXTS(ChangeFontName, u""); }

void TdxSpreadSheetChangeFontName::UpdateStateForControl() {
  TdxSpreadSheetValueAction::UpdateStateForControl();
  BroadcastValue(ActiveFont().Name);
}

void TdxSpreadSheetChangeFontName::DoExecute() {
  if (FValue.Type() != platform::VariantType::String || FValue.AsString().empty()) return;
  const String name = FValue.AsString();
  ChangeFont([&](TdxSpreadSheetEditorFont& AFont) { AFont.Name = name; });
}

TdxSpreadSheetChangeFontSize::TdxSpreadSheetChangeFontSize() { DX_FORMAT_ACTION_TEXTS(ChangeFontSize, u""); }

void TdxSpreadSheetChangeFontSize::UpdateStateForControl() {
  TdxSpreadSheetValueAction::UpdateStateForControl();
  BroadcastValue(ActiveFont().Size);
}

void TdxSpreadSheetChangeFontSize::DoExecute() {
  if (!FValue.IsNumeric()) return;
  const int64_t size = FValue.ToInt64();
  // A size the font records cannot hold is refused rather than wrapped.
  if (size < 1 || size > 409) return;
  ChangeFont([&](TdxSpreadSheetEditorFont& AFont) { AFont.Size = static_cast<int32_t>(size); });
}

TdxSpreadSheetChangeFontColor::TdxSpreadSheetChangeFontColor() {
  DX_FORMAT_ACTION_TEXTS(ChangeFontColor, u"Rich Edit\\FontColor.png");
}

void TdxSpreadSheetChangeFontColor::UpdateStateForControl() {
  TdxSpreadSheetValueAction::UpdateStateForControl();
  BroadcastValue(ActiveFont().Color);
}

void TdxSpreadSheetChangeFontColor::DoExecute() {
  if (!FValue.IsNumeric()) return;
  const auto color = static_cast<TColor>(FValue.ToInt64());
  ChangeFont([&](TdxSpreadSheetEditorFont& AFont) { AFont.Color = color; });
}

TdxSpreadSheetChangeFillColor::TdxSpreadSheetChangeFillColor() {
  DX_FORMAT_ACTION_TEXTS(ChangeFillColor, u"Format\\PictureShapeFillColor.png");
}

void TdxSpreadSheetChangeFillColor::UpdateStateForControl() {
  TdxSpreadSheetValueAction::UpdateStateForControl();
  BroadcastValue(ActiveCellStyle().Brush().BackgroundColor());
}

void TdxSpreadSheetChangeFillColor::DoExecute() {
  if (!FValue.IsNumeric()) return;
  const auto color = static_cast<TColor>(FValue.ToInt64());
  ProcessSelectionStyles([&](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) {
    AStyle.Brush().SetBackgroundColor(color);
  });
}

// --- borders -------------------------------------------------------------------------------------

bool TdxSpreadSheetCustomLineStyleBordersAction::IsTopEdge(int32_t ARow, int32_t AColumn) const {
  return ARow == 0 || !FActiveSelection->IsCellSelected(ARow - 1, AColumn);
}

bool TdxSpreadSheetCustomLineStyleBordersAction::IsBottomEdge(int32_t ARow, int32_t AColumn) const {
  return ARow == dxSpreadSheetMaxRowIndex || !FActiveSelection->IsCellSelected(ARow + 1, AColumn);
}

bool TdxSpreadSheetCustomLineStyleBordersAction::IsLeftEdge(int32_t ARow, int32_t AColumn) const {
  return AColumn == 0 || !FActiveSelection->IsCellSelected(ARow, AColumn - 1);
}

bool TdxSpreadSheetCustomLineStyleBordersAction::IsRightEdge(int32_t ARow, int32_t AColumn) const {
  return AColumn == dxSpreadSheetMaxColumnIndex || !FActiveSelection->IsCellSelected(ARow, AColumn + 1);
}

void TdxSpreadSheetCustomLineStyleBordersAction::SetBorders(const Sides& ASides, bool AEdgesOnly) {
  ProcessSelectionStyles([&](TdxSpreadSheetCellStyle& AStyle, int32_t ARow, int32_t AColumn, const TRect&) {
    const bool edges[4] = {!AEdgesOnly || IsLeftEdge(ARow, AColumn), !AEdgesOnly || IsTopEdge(ARow, AColumn),
                           !AEdgesOnly || IsRightEdge(ARow, AColumn),
                           !AEdgesOnly || IsBottomEdge(ARow, AColumn)};
    AStyle.BeginUpdate();
    platform::TryFinally(
        [&] {
          for (int32_t side = 0; side < 4; ++side)
            if (ASides[side].has_value() && edges[side])
              AStyle.GetBorder(static_cast<TcxBorder>(side)).SetStyle(*ASides[side]);
        },
        [&] { AStyle.EndUpdate(); });
  });
}

#define DX_BORDERS_ACTION(AKey, AGlyph, AEdgesOnly, ...)                                 \
  TdxSpreadSheet##AKey::TdxSpreadSheet##AKey() { DX_FORMAT_ACTION_TEXTS(AKey, AGlyph); } \
  void TdxSpreadSheet##AKey::DoExecute() {                                               \
    const Sides sides = __VA_ARGS__;                                                     \
    SetBorders(sides, AEdgesOnly);                                                       \
  }
// Sides: left, top, right, bottom.
DX_BORDERS_ACTION(BordersAll, u"Rich Edit\\BordersAll.png", false,
                  {BS::sscbsThin, BS::sscbsThin, BS::sscbsThin, BS::sscbsThin})
DX_BORDERS_ACTION(BordersNone, u"Rich Edit\\BorderNone.png", false,
                  {BS::sscbsDefault, BS::sscbsDefault, BS::sscbsDefault, BS::sscbsDefault})
DX_BORDERS_ACTION(BordersBottom, u"Rich Edit\\BorderBottom.png", true,
                  {std::nullopt, std::nullopt, std::nullopt, BS::sscbsThin})
DX_BORDERS_ACTION(BordersBottomDouble, u"Spreadsheet\\BorderBottomDouble.png", true,
                  {std::nullopt, std::nullopt, std::nullopt, BS::sscbsDouble})
DX_BORDERS_ACTION(BordersBottomThick, u"Spreadsheet\\BorderBottomThick.png", true,
                  {std::nullopt, std::nullopt, std::nullopt, BS::sscbsThick})
DX_BORDERS_ACTION(BordersTop, u"Rich Edit\\BorderTop.png", true,
                  {std::nullopt, BS::sscbsThin, std::nullopt, std::nullopt})
DX_BORDERS_ACTION(BordersLeft, u"Rich Edit\\BorderLeft.png", true,
                  {BS::sscbsThin, std::nullopt, std::nullopt, std::nullopt})
DX_BORDERS_ACTION(BordersRight, u"Rich Edit\\BorderRight.png", true,
                  {std::nullopt, std::nullopt, BS::sscbsThin, std::nullopt})
DX_BORDERS_ACTION(BordersOutside, u"Rich Edit\\BordersOutside.png", true,
                  {BS::sscbsThin, BS::sscbsThin, BS::sscbsThin, BS::sscbsThin})
DX_BORDERS_ACTION(BordersOutsideThick, u"Spreadsheet\\BordersOutsideThick.png", true,
                  {BS::sscbsThick, BS::sscbsThick, BS::sscbsThick, BS::sscbsThick})
DX_BORDERS_ACTION(BordersTopAndBottom, u"Spreadsheet\\BorderTopAndBottom.png", true,
                  {std::nullopt, BS::sscbsThin, std::nullopt, BS::sscbsThin})
DX_BORDERS_ACTION(BordersTopAndBottomThick, u"Spreadsheet\\BorderTopAndBottomThick.png", true,
                  {std::nullopt, BS::sscbsThin, std::nullopt, BS::sscbsThick})
DX_BORDERS_ACTION(BordersTopAndBottomDouble, u"Spreadsheet\\BorderTopAndBottomDouble.png", true,
                  {std::nullopt, BS::sscbsThin, std::nullopt, BS::sscbsDouble})
#undef DX_BORDERS_ACTION

TdxSpreadSheetBordersMore::TdxSpreadSheetBordersMore() { DX_FORMAT_ACTION_TEXTS(BordersMore, u""); }

void TdxSpreadSheetBordersMore::DoExecute() {
  if (FActiveTable != nullptr) ShowFormatCellsDialog(*FActiveTable, 3);
}

// --- alignment, indent and wrapping --------------------------------------------------------------

TdxSpreadSheetCustomAlignHorizontalAction::TdxSpreadSheetCustomAlignHorizontalAction(
    TdxSpreadSheetDataAlignHorz AAlign)
    : FAlignHorizontal(AAlign) {
  SetAutoCheck(true);
}

void TdxSpreadSheetCustomAlignHorizontalAction::ResetStateWithoutControl() {
  TdxSpreadSheetCustomFormatCellsAction::ResetStateWithoutControl();
  SetChecked(false);
}

void TdxSpreadSheetCustomAlignHorizontalAction::UpdateStateForControl() {
  TdxSpreadSheetCustomFormatCellsAction::UpdateStateForControl();
  SetChecked(ActiveCellStyle().AlignHorz() == FAlignHorizontal);
}

void TdxSpreadSheetCustomAlignHorizontalAction::DoExecute() {
  const TdxSpreadSheetDataAlignHorz align =
      Checked() ? FAlignHorizontal : TdxSpreadSheetDataAlignHorz::ssahGeneral;
  ProcessSelectionStyles(
      [&](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) { AStyle.SetAlignHorz(align); });
}

TdxSpreadSheetCustomAlignVerticalAction::TdxSpreadSheetCustomAlignVerticalAction(
    TdxSpreadSheetDataAlignVert AAlign)
    : FAlignVertical(AAlign) {
  SetAutoCheck(true);
}

void TdxSpreadSheetCustomAlignVerticalAction::ResetStateWithoutControl() {
  TdxSpreadSheetCustomFormatCellsAction::ResetStateWithoutControl();
  SetChecked(false);
}

void TdxSpreadSheetCustomAlignVerticalAction::UpdateStateForControl() {
  TdxSpreadSheetCustomFormatCellsAction::UpdateStateForControl();
  SetChecked(ActiveCellStyle().AlignVert() == FAlignVertical);
}

void TdxSpreadSheetCustomAlignVerticalAction::DoExecute() {
  ProcessSelectionStyles([&](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) {
    AStyle.SetAlignVert(FAlignVertical);
  });
}

TdxSpreadSheetAlignHorizontalLeft::TdxSpreadSheetAlignHorizontalLeft()
    : TdxSpreadSheetCustomAlignHorizontalAction(TdxSpreadSheetDataAlignHorz::ssahLeft) {
  DX_FORMAT_ACTION_TEXTS(AlignHorizontalLeft, u"Format\\AlignLeft.png");
}
TdxSpreadSheetAlignHorizontalCenter::TdxSpreadSheetAlignHorizontalCenter()
    : TdxSpreadSheetCustomAlignHorizontalAction(TdxSpreadSheetDataAlignHorz::ssahCenter) {
  DX_FORMAT_ACTION_TEXTS(AlignHorizontalCenter, u"Format\\AlignCenter.png");
}
TdxSpreadSheetAlignHorizontalRight::TdxSpreadSheetAlignHorizontalRight()
    : TdxSpreadSheetCustomAlignHorizontalAction(TdxSpreadSheetDataAlignHorz::ssahRight) {
  DX_FORMAT_ACTION_TEXTS(AlignHorizontalRight, u"Format\\AlignRight.png");
}
TdxSpreadSheetAlignVerticalTop::TdxSpreadSheetAlignVerticalTop()
    : TdxSpreadSheetCustomAlignVerticalAction(TdxSpreadSheetDataAlignVert::ssavTop) {
  DX_FORMAT_ACTION_TEXTS(AlignVerticalTop, u"Rich Edit\\AlignTopCenter.png");
}
TdxSpreadSheetAlignVerticalCenter::TdxSpreadSheetAlignVerticalCenter()
    : TdxSpreadSheetCustomAlignVerticalAction(TdxSpreadSheetDataAlignVert::ssavCenter) {
  DX_FORMAT_ACTION_TEXTS(AlignVerticalCenter, u"Rich Edit\\AlignMiddleCenter.png");
}
TdxSpreadSheetAlignVerticalBottom::TdxSpreadSheetAlignVerticalBottom()
    : TdxSpreadSheetCustomAlignVerticalAction(TdxSpreadSheetDataAlignVert::ssavBottom) {
  DX_FORMAT_ACTION_TEXTS(AlignVerticalBottom, u"Rich Edit\\AlignBottomCenter.png");
}

TdxSpreadSheetTextIndentDecrease::TdxSpreadSheetTextIndentDecrease() {
  DX_FORMAT_ACTION_TEXTS(TextIndentDecrease, u"Format\\IndentDecrease.png");
}

void TdxSpreadSheetTextIndentDecrease::DoExecute() {
  ProcessSelectionStyles([](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) {
    AStyle.SetAlignHorzIndent(AStyle.AlignHorzIndent() < 2 ? 0 : AStyle.AlignHorzIndent() - 2);
  });
}

TdxSpreadSheetTextIndentIncrease::TdxSpreadSheetTextIndentIncrease() {
  DX_FORMAT_ACTION_TEXTS(TextIndentIncrease, u"Format\\IndentIncrease.png");
}

void TdxSpreadSheetTextIndentIncrease::DoExecute() {
  ProcessSelectionStyles([](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) {
    // The Format Cells dialog's indent box stops at 250; so does the step.
    AStyle.SetAlignHorzIndent(std::min(AStyle.AlignHorzIndent() + 2, 250));
  });
}

TdxSpreadSheetTextWrap::TdxSpreadSheetTextWrap() {
  DX_FORMAT_ACTION_TEXTS(TextWrap, u"Arrange\\WithTextWrapping_CenterRight.png");
  SetAutoCheck(true);
}

void TdxSpreadSheetTextWrap::ResetStateWithoutControl() {
  TdxSpreadSheetCustomFormatCellsAction::ResetStateWithoutControl();
  SetChecked(false);
}

void TdxSpreadSheetTextWrap::UpdateStateForControl() {
  TdxSpreadSheetCustomFormatCellsAction::UpdateStateForControl();
  SetChecked(ActiveCellStyle().WordWrap());
}

void TdxSpreadSheetTextWrap::DoExecute() {
  const bool wrap = Checked();
  ProcessSelectionStyles(
      [&](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) { AStyle.SetWordWrap(wrap); });
}

// --- merging -------------------------------------------------------------------------------------

TdxSpreadSheetMergeCells::TdxSpreadSheetMergeCells() {
  DX_FORMAT_ACTION_TEXTS(MergeCells, u"Alignment\\MergeCells.png");
}

bool TdxSpreadSheetMergeCells::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && !IsEditing() && FActiveTable->CanMergeSelected();
}

void TdxSpreadSheetMergeCells::DoExecute() {
  if (FActiveTable != nullptr) FActiveTable->MergeSelected();
}

TdxSpreadSheetMergeCellsAcross::TdxSpreadSheetMergeCellsAcross() {
  DX_FORMAT_ACTION_TEXTS(MergeCellsAcross, u"Alignment\\MergeAcross.png");
}

void TdxSpreadSheetMergeCellsAcross::DoExecute() {
  if (FActiveTable == nullptr || !FActiveTable->CanMergeSelected()) return;
  TdxSpreadSheetTableView& sheet = *FActiveTable;
  InSheetHistoryAction<TdxSpreadSheetHistoryMergeCellsAction>(sheet, [&] {
    for (int32_t i = 0; i < FActiveSelection->Count(); ++i) {
      const TRect area = FActiveSelection->Items(i);
      for (int32_t row = area.Top; row <= area.Bottom; ++row)
        sheet.MergedCells().Add(TRect{area.Left, row, area.Right, row});
    }
  });
}

TdxSpreadSheetMergeCellsAndCenter::TdxSpreadSheetMergeCellsAndCenter() {
  DX_FORMAT_ACTION_TEXTS(MergeCellsAndCenter, u"Alignment\\MergeCenter.png");
}

void TdxSpreadSheetMergeCellsAndCenter::DoExecute() {
  if (FActiveTable == nullptr || !FActiveTable->CanMergeSelected()) return;
  TdxSpreadSheetTableView& sheet = *FActiveTable;
  InSheetHistoryAction<TdxSpreadSheetHistoryMergeCellsAction>(sheet, [&] {
    sheet.MergeSelected();
    for (int32_t i = 0; i < FActiveSelection->Count(); ++i) {
      const TRect area = FActiveSelection->Items(i);
      sheet.CreateCell(area.Top, area.Left)->Style().SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahCenter);
    }
  });
}

TdxSpreadSheetUnmergeCells::TdxSpreadSheetUnmergeCells() {
  DX_FORMAT_ACTION_TEXTS(UnmergeCells, u"Alignment\\UnmergeCells.png");
}

bool TdxSpreadSheetUnmergeCells::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && !IsEditing() && FActiveTable->CanSplitSelected();
}

void TdxSpreadSheetUnmergeCells::DoExecute() {
  if (FActiveTable == nullptr || !FActiveTable->CanSplitSelected()) return;
  TdxSpreadSheetTableView& sheet = *FActiveTable;
  InSheetHistoryAction<TdxSpreadSheetHistoryMergeCellsAction>(
      sheet, [&] { sheet.MergedCells().DeleteItemsInArea(FActiveSelection->Area(), true); });
}
