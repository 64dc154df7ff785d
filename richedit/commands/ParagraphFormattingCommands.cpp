/*
 * Changes alignment, spacing, indents, styles and tab stops of the selected paragraphs. A
 * formatting command turns each selection item into a start and end position, builds one modifier
 * and lets the piece table apply it to that range. The step-wise indent commands first gather
 * stops into FTabsList and then pick a target from it, so the list must be filled before it is
 * searched. The user-level indent commands pick one of those step commands and run it as an inner
 * command. Style and tab commands edit the paragraphs directly, and registration at the end links
 * the commands to ruler roles, the gallery, the command table and keys.
 */
#include "richedit/commands/ParagraphFormattingCommands.h"

#include <algorithm>
#include <climits>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/GalleryCommands.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

namespace {

// Upper bounds handed to the indent modifiers. The increment commands use them only when the
// caret's column width cannot be had; see ColumnWidthOr.
constexpr int32_t ParagraphMaxLeftIndent = INT32_MAX;
constexpr int32_t ParagraphMaxFirstLineIndent = 536870911;

TdxParagraph* ParagraphAt(TdxPieceTable& APieceTable, int32_t AIndex) {
  return APieceTable.Paragraphs()->GetItem(AIndex);
}

// Taking a first-line indent back from a paragraph whose first line has none changes nothing that
// shows: such a paragraph is left alone, so that no undo step records an invisible edit.
class TdxReduceFirstLineIndentModifier : public TdxParagraphFirstLineIndentModifier {
 public:
  using TdxParagraphFirstLineIndentModifier::TdxParagraphFirstLineIndentModifier;
  // A hanging indent is kept as a positive distance plus the Hanging type, while a new value of
  // zero or less is compared with its sign turned. So a new value of -360 leaves a hanging
  // paragraph of 360 untouched, and 0 leaves one without any indent untouched. The negation runs
  // in 64 bits because the smallest 32-bit value has no positive counterpart.
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override {
    const TdxParagraphFormattingInfo& merged = AParagraph->MergedParagraphFormatting();
    if (NewValue() <= 0 && merged.FirstLineIndentType() != TdxRichEditParagraphFirstLineIndent::Indented &&
        merged.FirstLineIndent() == -static_cast<int64_t>(NewValue()))
      return;
    // A paragraph of type Indented gets here even for a new value of 0, since its first line then
    // really has an indent to lose.
    TdxParagraphFirstLineIndentModifier::ModifyParagraph(AParagraph, AParagraphIndex);
  }
};

}  // namespace

// TdxChangeParagraphFormattingCommandBase<T>

template <typename T>
TdxDocumentModelChangeActions TdxChangeParagraphFormattingCommandBase<T>::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState& AState) {
  // The modifier is built once per range, so a command that measures the selection in
  // CreateModifier does so before the paragraphs of that range change.
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return {};
  const std::unique_ptr<TdxParagraphPropertyModifier<T>> modifier = CreateModifier(AState);
  // A bare caret has equal start and end. The length is raised to 1 so that the range still covers
  // the paragraph the caret stands in.
  pieceTable->ApplyParagraphFormatting(AStart.LogPosition(),
                                       std::max(AEnd.LogPosition() - AStart.LogPosition(), 1), *modifier);
  return {};
}

// Protection comes last in the state updates here: it works on the enabled flag which the
// capability or the editable check has just set.
template <typename T>
void TdxChangeParagraphFormattingCommandBase<T>::UpdateUIStateCore(IdxCommandUIState& AState) {
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->ParagraphFormatting());
  else
    AState.SetEnabled(IsEditable());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

// TdxToggleChangeParagraphFormattingCommandBase<T>

template <typename T>
bool TdxToggleChangeParagraphFormattingCommandBase<T>::IsChecked() {
  TdxPieceTable* pieceTable = this->GetActivePieceTable();
  if (pieceTable == nullptr) return false;
  // The button is checked only when, in every selection item, all paragraphs share one value and
  // that value is the command's own. The first paragraph that differs ends the search.
  for (TdxSelectionItem* item : this->GetSelectionItems()) {
    const int32_t start = this->CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = this->CalculateEndPosition(*item, false).LogPosition();
    // The modifier serves here only to read and compare the property; nothing is applied, so a
    // default state is enough to build it.
    const IdxCommandUIStatePtr state = this->CreateDefaultCommandUIState();
    const std::unique_ptr<TdxParagraphPropertyModifier<T>> modifier = this->CreateModifier(*state);
    const int32_t first = pieceTable->FindParagraphIndex(start);
    // The end is exclusive, so the last character inside the range names the last paragraph. For
    // start 10 and end 25 position 24 is looked up; for a caret at 10 the length counts as 1 and
    // position 10 is looked up. A paragraph that begins exactly at the end of a selection is thus
    // left out.
    const int32_t last = pieceTable->FindParagraphIndex(start + std::max(end - start, 1) - 1);
    const T value = modifier->GetParagraphPropertyValue(ParagraphAt(*pieceTable, first));
    for (int32_t i = first + 1; i <= last; ++i)
      if (!modifier->IsValueEquals(value, modifier->GetParagraphPropertyValue(ParagraphAt(*pieceTable, i))))
        return false;
    if (!IsCheckedValue(value)) return false;
  }
  return true;
}

// The checked flag matters beyond display: TdxToggleParagraphAlignmentCommandBase::CreateModifier
// reads it from the state to choose which alignment to apply.
template <typename T>
void TdxToggleChangeParagraphFormattingCommandBase<T>::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxChangeParagraphFormattingCommandBase<T>::UpdateUIStateCore(AState);
  AState.SetChecked(IsChecked());
}

// The template members are defined in this source, so other sources can link only against the
// value types listed here. A command over a new value type needs its own line.
template class TdxChangeParagraphFormattingCommandBase<int32_t>;
template class TdxChangeParagraphFormattingCommandBase<TdxRichEditParagraphAlignment>;
template class TdxChangeParagraphFormattingCommandBase<TdxRichEditParagraphLineSpacing>;
template class TdxChangeParagraphFormattingCommandBase<TdxAlphaColor>;
template class TdxToggleChangeParagraphFormattingCommandBase<TdxRichEditParagraphAlignment>;
template class TdxToggleChangeParagraphFormattingCommandBase<TdxRichEditParagraphLineSpacing>;

// Alignment and spacing

std::unique_ptr<TdxParagraphPropertyModifier<TdxRichEditParagraphAlignment>>
TdxToggleParagraphAlignmentCommandBase::CreateModifier(IdxCommandUIState& AState) {
  // A checked state means the selection already has this alignment, so the command switches to
  // CheckedAlignment; otherwise it applies Alignment.
  return std::make_unique<TdxParagraphAlignmentModifier>(AState.Checked() ? CheckedAlignment() : Alignment());
}

std::unique_ptr<TdxParagraphPropertyModifier<TdxRichEditParagraphLineSpacing>>
TdxSetParagraphSpacingCommandBase::CreateModifier(IdxCommandUIState&) {
  return std::make_unique<TdxParagraphSpacingModifier>(Spacing());
}

// Exact indents

std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> TdxChangeParagraphLeftIndentCommand::CreateModifier(
    IdxCommandUIState&) {
  // The three exact commands set the stored FNewIndent as it is: no tab stops are searched and the
  // selection's present indents are not read.
  return std::make_unique<TdxParagraphLeftIndentModifier>(FNewIndent);
}

std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> TdxChangeParagraphRightIndentCommand::CreateModifier(
    IdxCommandUIState&) {
  return std::make_unique<TdxParagraphRightIndentModifier>(FNewIndent);
}

std::unique_ptr<TdxParagraphPropertyModifier<int32_t>>
TdxChangeParagraphFirstLineIndentCommand::CreateModifier(IdxCommandUIState&) {
  return std::make_unique<TdxParagraphFirstLineIndentModifier>(FNewIndent, ParagraphMaxFirstLineIndent);
}

// TdxChangeParagraphIndentCommandBase<T>

template <typename T>
void TdxChangeParagraphIndentCommandBase<T>::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Unlike the general formatting base, this one takes its enabled flag from the editable check
  // alone and shows the command explicitly before protection is applied.
  AState.SetEnabled(this->IsEditable());
  AState.SetVisible(true);
  this->ApplyDocumentProtectionToSelectedParagraphs(AState);
}

// Both index getters look at the active selection item and give 0 without a selection, which
// stands for the document's first paragraph.
template <typename T>
int32_t TdxChangeParagraphIndentCommandBase<T>::GetStartParagraphIndex() const {
  TdxSelection* selection = this->DocumentSelection();
  return selection ? selection->ActiveSelection()->GetStartParagraphIndex() : 0;
}

template <typename T>
int32_t TdxChangeParagraphIndentCommandBase<T>::GetEndParagraphIndex() const {
  TdxSelection* selection = this->DocumentSelection();
  return selection ? selection->ActiveSelection()->GetEndParagraphIndex() : 0;
}

// The next and previous default stop calculations divide by this width, so the result must be at
// least 1, also when there is no model.
template <typename T>
int32_t TdxChangeParagraphIndentCommandBase<T>::GetDefaultTabWidth() const {
  TdxDocumentModel* model = this->GetDocumentModel();
  const int32_t width = model ? model->DocumentProperties()->DefaultTabWidth() : 0;
  // A width of zero has no stops to step to; one twip keeps the arithmetic defined.
  return std::max(width, 1);
}

// Gives the paragraph that all steps are measured from, or null without a piece table. The callers
// then count its indents as 0.
template <typename T>
TdxParagraph* TdxChangeParagraphIndentCommandBase<T>::StartParagraph() const {
  TdxPieceTable* pieceTable = this->GetActivePieceTable();
  return pieceTable ? ParagraphAt(*pieceTable, GetStartParagraphIndex()) : nullptr;
}

// Adds the places where the paragraph's lines begin, measured from the same origin as its left
// indent. With a left indent of 720, a hanging indent of 360 adds 720 and 360, and an ordinary
// first-line indent of 360 adds 720 and 1080. Without a first-line indent only 720 is added.
template <typename T>
void TdxChangeParagraphIndentCommandBase<T>::AddParagraphIndentPositions(TdxParagraph& AParagraph) {
  const TdxParagraphFormattingInfo& merged = AParagraph.MergedParagraphFormatting();
  const int32_t left = merged.LeftIndent();
  FTabsList.push_back(left);
  if (merged.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging)
    FTabsList.push_back(left - merged.FirstLineIndent());
  else if (merged.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Indented)
    FTabsList.push_back(left + merged.FirstLineIndent());
}

// Builds the candidate positions for the next and previous stop searches. They are the first
// selected paragraph's tab stops plus the indents of the paragraphs just before and after the
// selection, so that a step can line the text up with its neighbours.
template <typename T>
void TdxChangeParagraphIndentCommandBase<T>::FillTabsList() {
  // Starting empty keeps a second CreateModifier call on the same command from mixing in the stops
  // of an earlier selection.
  FTabsList.clear();
  TdxPieceTable* pieceTable = this->GetActivePieceTable();
  if (pieceTable == nullptr) return;
  const int32_t first = GetStartParagraphIndex();
  const int32_t last = GetEndParagraphIndex();
  TdxParagraph* paragraph = ParagraphAt(*pieceTable, first);
  const std::unique_ptr<TdxTabFormattingInfo> tabs = paragraph->GetTabs();
  // A deleted entry records that a stop was taken away, as TdxDeleteTabAtParagraphCommand does for
  // a style's stop, so it is no place to step to.
  for (int32_t i = 0; i < tabs->Count(); ++i)
    if (!tabs->GetItem(i).Deleted()) FTabsList.push_back(tabs->GetItem(i).Position());
  // When only the document's first paragraph is selected, its own indents take the place of the
  // neighbours'. In the other case a neighbour is used only where it exists, which keeps both
  // indexes inside the collection.
  if (first == 0 && first == last) {
    AddParagraphIndentPositions(*paragraph);
  } else {
    if (first > 0) AddParagraphIndentPositions(*ParagraphAt(*pieceTable, first - 1));
    if (last + 1 < pieceTable->Paragraphs()->Count())
      AddParagraphIndentPositions(*ParagraphAt(*pieceTable, last + 1));
  }
  // The searches return the first match they meet, so the ascending order is what makes that match
  // the nearest. Duplicates do no harm, as the searches compare strictly.
  std::sort(FTabsList.begin(), FTabsList.end());
}

// Gives the next multiple of the default width past the position. With a width of 720, 1000 gives
// 1440, and 1440 itself gives 2160. The product is formed in 64 bits and then held to the 32-bit
// range, as a position near the maximum would otherwise overflow.
template <typename T>
int32_t TdxChangeParagraphIndentCommandBase<T>::GetNextDefaultTabPosition(int32_t APosition) const {
  const int32_t width = GetDefaultTabWidth();
  return platform::SaturateToInt32((static_cast<int64_t>(APosition / width) + 1) * width);
}

// Returns the position itself when no stop lies beyond it. Callers must compare the result with
// their input before they take it for a stop.
template <typename T>
int32_t TdxChangeParagraphIndentCommandBase<T>::GetNextTabPosition(int32_t APosition) const {
  for (int32_t position : FTabsList)
    if (position > APosition) return position;
  return APosition;
}

// Mirror of the next default stop: with a width of 720, 1000 gives 720, while 1440 is already a
// multiple and gives 720 as well. From 0 up to 719 the quotient is 0, so the result is 0.
template <typename T>
int32_t TdxChangeParagraphIndentCommandBase<T>::GetPreviousDefaultTabPosition(int32_t APosition) const {
  const int32_t width = GetDefaultTabWidth();
  const int32_t quotient = APosition / width;
  if (quotient <= 0) return quotient;
  return APosition % width == 0 ? (quotient - 1) * width : quotient * width;
}

// Walks the sorted list from its end, so the first smaller entry is the nearest one below. As in
// the forward search, the unchanged position means that none was found.
template <typename T>
int32_t TdxChangeParagraphIndentCommandBase<T>::GetPreviousTabPosition(int32_t APosition) const {
  for (auto it = FTabsList.rbegin(); it != FTabsList.rend(); ++it)
    if (*it < APosition) return *it;
  return APosition;
}

// Gives the width of the column the caret is in, as the upper bound for an increased indent.
// ADefault is returned when there is no view, caret or model, or when the layout cannot be brought
// up to the column level.
template <typename T>
int32_t TdxChangeParagraphIndentCommandBase<T>::ColumnWidthOr(int32_t ADefault) {
  TdxRichEditView* view = this->ActiveView();
  TdxCaretPosition* caret = view ? view->CaretPosition() : nullptr;
  TdxDocumentModel* model = this->GetDocumentModel();
  // The caret's layout position is read only after this update succeeds; before it, the position
  // may not reach down to a column.
  if (caret == nullptr || model == nullptr || !caret->Update(TdxLayoutDetailsLevel::Column)) return ADefault;
  const TdxDocumentLayoutPosition& position = caret->Position();
  if (!position.IsValid(TdxLayoutDetailsLevel::Column) || position.Column() == nullptr) return ADefault;
  // Column bounds are in layout units and indents in model units, so the width is converted before
  // it can serve as a limit.
  return model->ToDocumentLayoutUnitConverter()->ToModelUnits(position.Column()->Bounds().Width());
}

template class TdxChangeParagraphIndentCommandBase<int32_t>;

// The tab-stop indent commands

std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> TdxIncrementParagraphLeftIndentCommand::CreateModifier(
    IdxCommandUIState&) {
  // The stop search below reads FTabsList, so it has to be filled first.
  FillTabsList();
  const int32_t maximum = ColumnWidthOr(ParagraphMaxLeftIndent);
  const int32_t left = StartParagraph() ? StartParagraph()->MergedParagraphFormatting().LeftIndent() : 0;
  const int32_t byDefault = GetNextDefaultTabPosition(left);
  const int32_t byStop = GetNextTabPosition(left);
  // The nearer of the two candidates wins. With left 0 and a width of 720, a stop at 500 is taken,
  // while one at 900 loses to 720. Without the second test a failed search, which returns left,
  // would count as the nearer one and the indent would not move.
  const int32_t target = byStop <= byDefault && byStop != left ? byStop : byDefault;
  // The modifier receives the distance to move, measured at the first selected paragraph, and not
  // the target itself.
  return std::make_unique<TdxAssignParagraphLeftIndentModifier>(target - left, maximum);
}

std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> TdxDecrementParagraphLeftIndentCommand::CreateModifier(
    IdxCommandUIState&) {
  // Goes to the nearest candidate below the present indent, so here the larger one wins. With left
  // 1440, a width of 720 and a stop at 1000, the target is 1000 and the modifier receives -440. At
  // left 0 with no lower stop both candidates are 0 and the distance is 0.
  FillTabsList();
  const int32_t left = StartParagraph() ? StartParagraph()->MergedParagraphFormatting().LeftIndent() : 0;
  const int32_t byDefault = GetPreviousDefaultTabPosition(left);
  const int32_t byStop = GetPreviousTabPosition(left);
  const int32_t target = byStop >= byDefault && byStop != left ? byStop : byDefault;
  return std::make_unique<TdxAssignParagraphLeftIndentModifier>(target - left, ParagraphMaxLeftIndent);
}

std::unique_ptr<TdxParagraphPropertyModifier<int32_t>>
TdxIncrementParagraphFirstLineIndentCommand::CreateModifier(IdxCommandUIState&) {
  // Unlike the left indent commands, this one passes the new indent itself and not a distance.
  FillTabsList();
  const int32_t maximum = ColumnWidthOr(ParagraphMaxFirstLineIndent);
  const int32_t width = GetDefaultTabWidth();
  const int32_t firstLine =
      StartParagraph() ? StartParagraph()->MergedParagraphFormatting().FirstLineIndent() : 0;
  const int32_t byStop = GetNextTabPosition(firstLine);
  // A stop is used only if it lies past the present indent and no further than one default width.
  // With an indent of 0 and a width of 720, a stop at 400 gives 400, and one at 900 gives 720.
  const int32_t value = byStop <= width && byStop != firstLine ? byStop : width;
  return std::make_unique<TdxParagraphFirstLineIndentModifier>(value, maximum);
}

std::unique_ptr<TdxParagraphPropertyModifier<int32_t>>
TdxDecrementParagraphFirstLineIndentCommand::CreateModifier(IdxCommandUIState&) {
  // Two reference points are in play: the default stop is searched below the left indent, the
  // listed stop below the first-line indent.
  FillTabsList();
  TdxParagraph* paragraph = StartParagraph();
  const int32_t left = paragraph ? paragraph->MergedParagraphFormatting().LeftIndent() : 0;
  const int32_t firstLine = paragraph ? paragraph->MergedParagraphFormatting().FirstLineIndent() : 0;
  const int32_t byDefault = GetPreviousDefaultTabPosition(left);
  const int32_t byStop = GetPreviousTabPosition(firstLine);
  int32_t value;
  // Take a document with a single paragraph, left indent 0, first-line indent 720 and no tab
  // stops. The list holds 0 and 720, the stop below 720 is 0, which equals left, and the value
  // becomes the default stop, 0.
  if ((byStop < byDefault && byDefault >= left) || byStop == left)
    value = byDefault;
  else
    value = byStop >= left ? byStop : 0;
  return std::make_unique<TdxReduceFirstLineIndentModifier>(value, ParagraphMaxFirstLineIndent);
}

// Increase and Decrease Indent at the paragraph level

void TdxParagraphIndentCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

// Uses the normalized start, so a selection dragged backwards yields the same paragraph as one
// dragged forwards. Null without a piece table or a selection; the execute methods then do
// nothing.
TdxParagraph* TdxParagraphIndentCommandBase::StartParagraph() const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxSelection* selection = DocumentSelection();
  if (pieceTable == nullptr || selection == nullptr) return nullptr;
  return ParagraphAt(*pieceTable, pieceTable->FindParagraphIndex(selection->NormalizedStart()));
}

// This width is only compared with, never divided by, so it needs no lower bound of 1.
int32_t TdxParagraphIndentCommandBase::DefaultTabWidth() const {
  TdxDocumentModel* model = GetDocumentModel();
  return model ? model->DocumentProperties()->DefaultTabWidth() : 0;
}

// True only for a bare caret at the paragraph's first position. With any text selected the indent
// commands treat the paragraph as a whole.
bool TdxParagraphIndentCommandBase::SelectionBeginFirstRowStartPos() const {
  TdxSelection* selection = DocumentSelection();
  TdxParagraph* paragraph = StartParagraph();
  return selection != nullptr && paragraph != nullptr && selection->Length() == 0 &&
         selection->NormalizedStart() == paragraph->LogPosition();
}

namespace {

// Runs the inner command once, forced, with a fresh default state.
template <typename TCommand>
void ForceParagraphIndentCommand(IdxRichEditControl* AControl, TdxCommandSourceType ASource) {
  // The outer command's source type is passed on before the run, so the inner command carries the
  // same origin.
  TCommand command(AControl);
  command.SetCommandSourceType(ASource);
  const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.ForceExecute(*state);
}

}  // namespace

void TdxIncrementParagraphIndentCommand::ExecuteCore() {
  TdxParagraph* paragraph = StartParagraph();
  if (paragraph == nullptr) return;
  // At the paragraph's start the first line moves first and the whole paragraph follows. With a
  // width of 720 and no nearer stop, the first call sets the first-line indent to 720; on the
  // second call 720 is no longer below the width and the left indent grows.
  if (SelectionBeginFirstRowStartPos() &&
      paragraph->MergedParagraphFormatting().FirstLineIndent() < DefaultTabWidth())
    ForceParagraphIndentCommand<TdxIncrementParagraphFirstLineIndentCommand>(RichEditControl(),
                                                                             CommandSourceType());
  else
    ForceParagraphIndentCommand<TdxIncrementParagraphLeftIndentCommand>(RichEditControl(),
                                                                        CommandSourceType());
}

void TdxDecrementParagraphIndentCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxParagraph* paragraph = StartParagraph();
  if (model == nullptr || paragraph == nullptr) return;
  // Both steps below are one edit for the user: one model update makes them one undo step.
  model->RunInUpdate([&] {
    // With no left indent to take back, the first-line indent is reduced, wherever in the
    // paragraph the selection starts.
    if (paragraph->MergedParagraphFormatting().LeftIndent() == 0 &&
        paragraph->MergedParagraphFormatting().FirstLineIndent() != 0)
      ForceParagraphIndentCommand<TdxDecrementParagraphFirstLineIndentCommand>(RichEditControl(),
                                                                               CommandSourceType());
    // The indents are read afresh after the step above. If it brought the first line from 720 to
    // 0, this test fails and the left indent command runs; at a left indent of 0 with no lower
    // stop that moves nothing.
    if (SelectionBeginFirstRowStartPos() && paragraph->MergedParagraphFormatting().FirstLineIndent() > 0)
      ForceParagraphIndentCommand<TdxDecrementParagraphFirstLineIndentCommand>(RichEditControl(),
                                                                               CommandSourceType());
    else
      ForceParagraphIndentCommand<TdxDecrementParagraphLeftIndentCommand>(RichEditControl(),
                                                                          CommandSourceType());
  });
}

// TdxChangeParagraphStyleCommandBase

void TdxChangeParagraphStyleCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->ParagraphStyle());
  else
    AState.SetEnabled(IsEditable());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

// Styles apply to whole paragraphs, so the range is widened to paragraph starts. The flag
// parameter has no effect here or in the end calculation.
TdxDocumentModelPosition TdxChangeParagraphStyleCommandBase::CalculateStartPosition(TdxSelectionItem& AItem,
                                                                                    bool) const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  return TdxDocumentModelPosition::FromParagraphStart(
      pieceTable, pieceTable->FindParagraphIndex(AItem.NormalizedStart()));
}

// Gives the start of the paragraph after the last one touched, an exclusive end. With paragraphs
// starting at 0, 10 and 20, a selection ending at 15 gives the paragraph at 20. One ending at 10
// gives the paragraph at 10, which is thereby left out.
TdxDocumentModelPosition TdxChangeParagraphStyleCommandBase::CalculateEndPosition(TdxSelectionItem& AItem,
                                                                                  bool) const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const int32_t end = AItem.NormalizedEnd();
  const int32_t count = pieceTable->Paragraphs()->Count();
  int32_t index = count;
  if (end <= pieceTable->DocumentEndLogPosition()) {
    index = pieceTable->FindParagraphIndex(end);
    if (ParagraphAt(*pieceTable, index)->LogPosition() != end) ++index;
  }
  if (index < count) return TdxDocumentModelPosition::FromParagraphStart(pieceTable, index);
  // Past the last paragraph: only the index says so.
  TdxDocumentModelPosition result(pieceTable);
  // An index equal to the paragraph count names no paragraph; ModifyDocumentModelCore subtracts 1
  // from it and so still reaches the last one.
  result.SetParagraphIndex(count);
  result.SetLogPosition(pieceTable->DocumentEndLogPosition() + 1);
  return result;
}

TdxDocumentModelChangeActions TdxChangeParagraphStyleCommandBase::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState&) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const int32_t count = pieceTable->Paragraphs()->Count();
  const int32_t first = AStart.ParagraphIndex();
  // Turns the exclusive end into the last index to change. First 1 and end 3 cover paragraphs 1
  // and 2. A caret at the start of paragraph 1 gives 1 for both, and that paragraph must still be
  // changed, hence the special case.
  const int32_t last = AEnd.ParagraphIndex() == first ? first : AEnd.ParagraphIndex() - 1;
  for (int32_t i = first; i <= std::min(last, count - 1); ++i)
    ApplyParagraphStyle(*ParagraphAt(*pieceTable, i));
  return {};
}

void TdxChangeParagraphStyleCommandBase::ApplyParagraphStyle(TdxParagraph& AParagraph) {
  // The paragraph's own property settings are dropped along with the style change, so that they do
  // not override the values of the new style.
  AParagraph.ParagraphProperties()->ResetAllUse();
  AParagraph.SetParagraphStyleIndex(GetParagraphStyleIndex(AParagraph));
}

// The class values

#define OFFICE_PARAGRAPH_CLASS(AClass, AId, AStem, AImage)                                           \
  const TdxCommandClass& AClass::ClassInfo() {                                                       \
    static const TdxCommandClass info =                                                              \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AStem##MenuCaption, \
                                 &sdxRichEditCommand##AStem##Description, AImage);                   \
    return info;                                                                                     \
  }

// Each value is built on the first ClassInfo call and the same object is returned from then on, so
// the addresses and references taken at registration stay valid.
OFFICE_PARAGRAPH_CLASS(TdxToggleParagraphAlignmentLeftCommand, ToggleParagraphAlignmentLeft,
                       ParagraphAlignmentLeft, u"Format\\AlignLeft.png")
OFFICE_PARAGRAPH_CLASS(TdxToggleParagraphAlignmentCenterCommand, ToggleParagraphAlignmentCenter,
                       ParagraphAlignmentCenter, u"Format\\AlignCenter.png")
OFFICE_PARAGRAPH_CLASS(TdxToggleParagraphAlignmentRightCommand, ToggleParagraphAlignmentRight,
                       ParagraphAlignmentRight, u"Format\\AlignRight.png")
OFFICE_PARAGRAPH_CLASS(TdxToggleParagraphAlignmentJustifyCommand, ToggleParagraphAlignmentJustify,
                       ParagraphAlignmentJustify, u"Format\\AlignJustify.png")
OFFICE_PARAGRAPH_CLASS(TdxSetSingleParagraphSpacingCommand, SetSingleParagraphSpacing,
                       SetSingleParagraphSpacing, String())
OFFICE_PARAGRAPH_CLASS(TdxSetSesquialteralParagraphSpacingCommand, SetSesquialteralParagraphSpacing,
                       SetSesquialteralParagraphSpacing, String())
OFFICE_PARAGRAPH_CLASS(TdxSetDoubleParagraphSpacingCommand, SetDoubleParagraphSpacing,
                       SetDoubleParagraphSpacing, String())
OFFICE_PARAGRAPH_CLASS(TdxChangeParagraphLeftIndentCommand, None, ChangeParagraphLeftIndent, String())
OFFICE_PARAGRAPH_CLASS(TdxChangeParagraphRightIndentCommand, None, ChangeParagraphRightIndent, String())
OFFICE_PARAGRAPH_CLASS(TdxChangeParagraphFirstLineIndentCommand, None, ChangeParagraphFirstLineIndent,
                       String())
OFFICE_PARAGRAPH_CLASS(TdxIncrementParagraphLeftIndentCommand, None, IncrementParagraphLeftIndent, String())
OFFICE_PARAGRAPH_CLASS(TdxIncrementParagraphFirstLineIndentCommand, None, IncrementParagraphLeftIndent,
                       String())
OFFICE_PARAGRAPH_CLASS(TdxDecrementParagraphFirstLineIndentCommand, None, IncrementParagraphLeftIndent,
                       String())
OFFICE_PARAGRAPH_CLASS(TdxDecrementParagraphLeftIndentCommand, None, DecrementParagraphLeftIndent, String())
OFFICE_PARAGRAPH_CLASS(TdxIncrementParagraphIndentCommand, None, IncrementIndent, String())
OFFICE_PARAGRAPH_CLASS(TdxDecrementParagraphIndentCommand, None, DecrementIndent, String())
#undef OFFICE_PARAGRAPH_CLASS

// Ruler tab stops

void TdxInsertTabToParagraphCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  ApplyEditableCapabilityToUIState(AState, DocumentCapabilities()->ParagraphTabs());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

TdxDocumentModelPosition TdxInsertTabToParagraphCommand::CalculateStartPosition(TdxSelectionItem& AItem,
                                                                                bool) const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  return TdxDocumentModelPosition::FromParagraphStart(
      pieceTable, pieceTable->FindParagraphIndex(AItem.NormalizedStart()));
}

// The last selected character decides the last paragraph: a selection from 0 to 10 looks up 9 and
// leaves out a paragraph starting at 10, while a caret at 10 looks up 10. The clamp keeps the
// position inside the document.
TdxDocumentModelPosition TdxInsertTabToParagraphCommand::CalculateEndPosition(TdxSelectionItem& AItem,
                                                                              bool) const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const int32_t end = std::clamp(std::max(AItem.NormalizedEnd() - 1, AItem.NormalizedStart()), 0,
                                 pieceTable->DocumentEndLogPosition());
  return TdxDocumentModelPosition::FromParagraphEnd(pieceTable, pieceTable->FindParagraphIndex(end));
}

TdxDocumentModelChangeActions TdxInsertTabToParagraphCommand::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState&) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const int32_t first = pieceTable->FindParagraphIndex(AStart.LogPosition());
  // The end stands after the last paragraph's mark.
  const int32_t last = pieceTable->FindParagraphIndex(std::max(AEnd.LogPosition() - 1, AStart.LogPosition()));
  for (int32_t i = first; i <= last && i < pieceTable->Paragraphs()->Count(); ++i) {
    TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(i);
    // The paragraph's own stops are edited, not the merged ones of GetTabs, which would copy the
    // style's stops into the paragraph. The change takes effect through SetOwnTabs.
    std::unique_ptr<TdxTabFormattingInfo> tabs = paragraph->GetOwnTabs();
    tabs->Add(FTab);
    paragraph->SetOwnTabs(*tabs);
  }
  return {};
}

void TdxDeleteTabAtParagraphCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  ApplyCommandRestrictionOnEditableControl(AState, DocumentCapabilities()->ParagraphTabs());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

// Works on the selected paragraphs directly, without the position calculation and range callback
// that the insertion command uses.
void TdxDeleteTabAtParagraphCommand::ForceExecute(IdxCommandUIState&) {
  TdxDocumentModel* model = GetDocumentModel();
  TdxSelection* selection = DocumentSelection();
  if (model == nullptr || selection == nullptr) return;
  // The ruler brackets the deletion and the insertion of a moved stop as one step; alone, the
  // paragraphs still change in one update, one undo step.
  model->BeginUpdate();
  // EndUpdate must match BeginUpdate even when an exception leaves the loop, or the model would
  // stay in its update.
  platform::TryFinally(
      [&] {
        for (TdxParagraphBase* base : selection->GetSelectedParagraphs()) {
          auto* paragraph = dynamic_cast<TdxParagraph*>(base);
          // GetTabs also covers stops that come from the style, so a paragraph passes this test
          // even when the stop is not its own. Paragraphs without the stop are not written to.
          if (paragraph == nullptr || !paragraph->GetTabs()->Contains(FTab)) continue;
          std::unique_ptr<TdxTabFormattingInfo> own = paragraph->GetOwnTabs();
          own->Remove(FTab);
          const TdxParagraphStyle* style = paragraph->ParagraphStyle();
          // Removing the paragraph's own entry does not hide a stop the style defines. For a style
          // stop at 1440 the paragraph therefore gets its own entry at 1440 marked as deleted,
          // which cancels the inherited one.
          if (style && style->GetTabs()->Contains(FTab))
            own->Add(TdxTabInfo(FTab.Position(), FTab.Alignment(), FTab.Leader(), /*ADeleted=*/true,
                                /*AIsDefault=*/false));
          paragraph->SetOwnTabs(*own);
        }
      },
      [&] { model->EndUpdate(); });
}

const TdxCommandClass& TdxQuickStylesGalleryCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxQuickStylesGalleryCommand>(
      TdxRichEditCommandIdNone, &sdxRichEditCommandQuickStylesGalleryCaption,
      &sdxRichEditCommandQuickStylesGalleryDescription, u"Format\\ChangeFontStyle.png");
  return info;
}

// Registration

const TdxCommandClass& TdxInsertTabToParagraphCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxInsertTabToParagraphCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandInsertTabToParagraphMenuCaption,
      &sdxRichEditCommandInsertTabToParagraphDescription);
  return info;
}

const TdxCommandClass& TdxDeleteTabAtParagraphCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxDeleteTabAtParagraphCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandDeleteTabAtParagraphMenuCaption,
      &sdxRichEditCommandDeleteTabAtParagraphDescription);
  return info;
}

// The exact indent and tab commands are registered by role, while the alignment and spacing
// commands go into the command table and also get a key each.
void RegisterParagraphFormattingCommands() {
  // What the ruler's markers make when a drag ends.
  using Role = TdxControlCommandRole;
  TdxControlCommandRegistry::RegisterRoleCommand(Role::ChangeParagraphLeftIndent,
                                                 TdxChangeParagraphLeftIndentCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterRoleCommand(Role::ChangeParagraphRightIndent,
                                                 TdxChangeParagraphRightIndentCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterRoleCommand(Role::ChangeParagraphFirstLineIndent,
                                                 TdxChangeParagraphFirstLineIndentCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterRoleCommand(Role::InsertTabToParagraph,
                                                 TdxInsertTabToParagraphCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterRoleCommand(Role::DeleteTabAtParagraph,
                                                 TdxDeleteTabAtParagraphCommand::ClassInfo());
  // The ribbon's quick-style gallery stands on this command.
  TdxGalleryCommandRegistry::Register(TdxGalleryCommandKind::QuickStyles,
                                      TdxQuickStylesGalleryCommand::ClassInfo());

  // The list holds addresses of function-local statics, which outlive this call.
  for (const TdxCommandClass* commandClass : {
           &TdxToggleParagraphAlignmentLeftCommand::ClassInfo(),
           &TdxToggleParagraphAlignmentCenterCommand::ClassInfo(),
           &TdxToggleParagraphAlignmentRightCommand::ClassInfo(),
           &TdxToggleParagraphAlignmentJustifyCommand::ClassInfo(),
           &TdxSetSingleParagraphSpacingCommand::ClassInfo(),
           &TdxSetSesquialteralParagraphSpacingCommand::ClassInfo(),
           &TdxSetDoubleParagraphSpacingCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);

  const TdxKeyboardTableKind table = TdxKeyboardTableKind::Main;
  TShiftState ctrl;
  ctrl.Include(TShiftStateItem::ssCtrl);
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'L', ctrl,
                                                    TdxToggleParagraphAlignmentLeftCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'E', ctrl,
                                                    TdxToggleParagraphAlignmentCenterCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'R', ctrl,
                                                    TdxToggleParagraphAlignmentRightCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'J', ctrl,
                                                    TdxToggleParagraphAlignmentJustifyCommand::ClassInfo());
  // The digits do not follow the size of the spacing: 2 stands for double, and 3 for the
  // one-and-a-half spacing that lies between single and double.
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'1', ctrl,
                                                    TdxSetSingleParagraphSpacingCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'2', ctrl,
                                                    TdxSetDoubleParagraphSpacingCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'3', ctrl,
                                                    TdxSetSesquialteralParagraphSpacingCommand::ClassInfo());
}
