/*
 * Implements the commands that open the Font, Paragraph, Tabs, Symbol, Find and Replace forms,
 * some calculations for sections, table splitting and margins, and the registration of the
 * commands. The first three commands share one path: GetCurrentValue merges the formatting of the
 * selection items, ForceExecute hands it to the control's form, and the form's callback stores the
 * answer in FValue and runs the base command, for which ModifyDocumentModelCore applies it. FValue
 * must therefore be set before the base runs. The Symbol, Find and Replace commands just open
 * their forms.
 */
#include "richedit/dialogs/ShowFormCommands.h"

#include <algorithm>
#include <cmath>

#include "richedit/commands/FileCommands.h"
#include "richedit/commands/FindReplaceCommands.h"
#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/FloatingObjectLayoutFormController.h"
#include "richedit/dialogs/ListFormCommands.h"
#include "richedit/dialogs/MergeFormCommands.h"
#include "richedit/dialogs/ProtectionCommands.h"
#include "richedit/dialogs/RangeEditingPermissionsFormController.h"
#include "richedit/dialogs/SectionFormCommands.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/TableOfContentsFormController.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/FontPropertiesModifier.h"
#include "richedit/model/formatting/ParagraphPropertiesModifier.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

// TdxShowFontFormCommand

std::unique_ptr<TdxMergedCharacterProperties> TdxShowFontFormCommand::GetCurrentValue() {
  // Returns null when there is no piece table or no selection item, and ForceExecute then shows no
  // form.
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return nullptr;
  TdxFontPropertiesModifier modifier{TdxMergedCharacterProperties()};
  const std::vector<TdxSelectionItem*> items = GetSelectionItems();
  std::unique_ptr<TdxMergedCharacterProperties> result;
  for (TdxSelectionItem* item : items) {
    const int32_t start = CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = CalculateEndPosition(*item, false).LogPosition();
    std::unique_ptr<TdxMergedCharacterProperties> value;
    // For a lone caret the form shows the input position's own formatting, which is also what
    // ModifyCaretInputPosition changes. An empty item among several does not take this path and is
    // read from the document.
    if (items.size() == 1 && end <= start) {
      if (TdxInputPosition* position = CaretInputPosition())
        value = modifier.GetInputPositionPropertyValue(*position);
    }
    // Reads a length of at least 1: an empty range at 10 becomes start 10, length 1, so there is a
    // run to take values from. This also serves a caret for which the input position gave no
    // value.
    if (!value) value = modifier.ObtainMergedRunsPropertyValue(pieceTable, start, std::max(end - start, 1));
    result = result ? modifier.Merge(result, value) : std::move(value);
  }
  return result;
}

// The callback keeps a reference to AState and a pointer to this, so both must still exist when
// the form calls it. Unless it is called, no formatting is applied.
void TdxShowFontFormCommand::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const std::unique_ptr<TdxMergedCharacterProperties> value = GetCurrentValue();
  if (!value) return;
  GetControl()->ShowFontForm(*value, [this, &AState](const TdxMergedCharacterProperties& AResult) {
    // Stored first because ModifyDocumentModelCore reads it. The base is then named explicitly,
    // since a plain ForceExecute would enter this method again and open another form.
    FValue = std::make_unique<TdxMergedCharacterProperties>(AResult);
    TdxChangeCharacterPropertiesCommandBase::ForceExecute(AState);
  });
}

TdxDocumentModelChangeActions TdxShowFontFormCommand::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState&) {
  // FValue stays empty until a form has answered; running without it applies nothing.
  if (!FValue) return {};
  TdxFontPropertiesModifier modifier(*FValue);
  return ApplyCharacterModifier(AStart.LogPosition(), AEnd.LogPosition(), modifier);
}

// The cast is unchecked, so AModifier has to be a TdxFontPropertiesModifier, the type
// ModifyDocumentModelCore creates. Without an input position nothing happens.
void TdxShowFontFormCommand::ModifyCaretInputPosition(TdxRunPropertyModifierBase& AModifier) {
  if (TdxInputPosition* position = CaretInputPosition())
    static_cast<TdxFontPropertiesModifier&>(AModifier).ModifyInputPosition(*position);
}

// TdxShowParagraphFormCommand

std::unique_ptr<TdxMergedParagraphProperties> TdxShowParagraphFormCommand::GetCurrentValue() {
  // Works as in the font command but without the caret case: paragraph properties are read from
  // the document even when nothing is selected.
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return nullptr;
  TdxParagraphPropertiesModifier modifier{TdxMergedParagraphProperties()};
  std::unique_ptr<TdxMergedParagraphProperties> result;
  for (TdxSelectionItem* item : GetSelectionItems()) {
    const int32_t start = CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = CalculateEndPosition(*item, false).LogPosition();
    std::unique_ptr<TdxMergedParagraphProperties> value =
        pieceTable->ObtainMergedParagraphsProperties(start, std::max(end - start, 1), modifier);
    result = result ? modifier.Merge(result, value) : std::move(value);
  }
  return result;
}

// With capability options at hand, the paragraph formatting capability decides; without them,
// plain editability does. Protection is applied last, on top of the state set before it.
void TdxShowParagraphFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->ParagraphFormatting());
  else
    AState.SetEnabled(IsEditable());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

void TdxShowParagraphFormCommand::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const std::unique_ptr<TdxMergedParagraphProperties> value = GetCurrentValue();
  if (!value) return;
  GetControl()->ShowParagraphForm(*value, [this, &AState](const TdxMergedParagraphProperties& AResult) {
    FValue = std::make_unique<TdxMergedParagraphProperties>(AResult);
    TdxSelectionBasedPropertyChangeCommandBase::ForceExecute(AState);
  });
}

TdxDocumentModelChangeActions TdxShowParagraphFormCommand::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState&) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr || !FValue) return {};
  TdxParagraphPropertiesModifier modifier(*FValue);
  // Uses the same minimum length of 1 as GetCurrentValue, so for a caret the paragraph shown in
  // the form is the one that changes: positions 10 to 10 are applied as start 10, length 1.
  pieceTable->ApplyParagraphFormatting(AStart.LogPosition(),
                                       std::max(AEnd.LogPosition() - AStart.LogPosition(), 1), modifier);
  return {};
}

// TdxShowTabsFormCommand

std::unique_ptr<TdxTabFormattingInfo> TdxShowTabsFormCommand::GetCurrentValue() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return nullptr;
  // The second argument is the default tab width, as in ModifyDocumentModelCore; it is 0 here
  // because this modifier just reads and merges.
  TdxTabFormattingInfoModifier modifier(TdxTabFormattingInfo(), 0);
  std::unique_ptr<TdxTabFormattingInfo> result;
  for (TdxSelectionItem* item : GetSelectionItems()) {
    const int32_t start = CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = CalculateEndPosition(*item, false).LogPosition();
    std::unique_ptr<TdxTabFormattingInfo> value =
        pieceTable->ObtainMergedParagraphsTabFormattingInfo(start, std::max(end - start, 1), modifier);
    result = result ? modifier.Merge(result, value) : std::move(value);
  }
  return result;
}

void TdxShowTabsFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->ParagraphTabs());
  else
    AState.SetEnabled(IsEditable());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

void TdxShowTabsFormCommand::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const std::unique_ptr<TdxTabFormattingInfo> value = GetCurrentValue();
  if (!value) return;
  // The default tab width belongs to the whole document and not to the selection, so it is read
  // apart from the merged tabs and travels through the form as a second value.
  const int32_t defaultTabWidth = GetDocumentModel()->DocumentProperties()->DefaultTabWidth();
  GetControl()->ShowTabsForm(*value, defaultTabWidth,
                             [this, &AState](const TdxTabFormattingInfo& ATabs, int32_t ADefaultTabWidth) {
                               // Both results have to be in place before the base runs, as
                               // ModifyDocumentModelCore builds its modifier from the pair.
                               FValue = std::make_unique<TdxTabFormattingInfo>();
                               FValue->CopyFrom(ATabs);
                               FDefaultTabWidth = ADefaultTabWidth;
                               TdxSelectionBasedPropertyChangeCommandBase::ForceExecute(AState);
                             });
}

TdxDocumentModelChangeActions TdxShowTabsFormCommand::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState&) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr || !FValue) return {};
  TdxTabFormattingInfoModifier modifier(*FValue, FDefaultTabWidth);
  pieceTable->ApplyParagraphFormatting(AStart.LogPosition(),
                                       std::max(AEnd.LogPosition() - AStart.LogPosition(), 1), modifier);
  return {};
}

// TdxShowSymbolFormCommand

IdxCommandUIStatePtr TdxShowSymbolFormCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<TdxSymbolProperties>>();
}

void TdxShowSymbolFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // A selected text box takes the symbol into its text; a picture or a shape after its anchor.
  AState.SetEnabled(IsContentEditable() && CanEditSelection() && GetDocumentModel() != nullptr);
  AState.SetVisible(true);
}

// Takes the symbol from the state when the state has the matching type, and a default one
// otherwise. A font name already given is kept; an empty one is filled from the text at the
// selection's end, so the form opens with the font used there.
TdxSymbolProperties TdxShowSymbolFormCommand::GetStartSymbol(IdxCommandUIState& AState) const {
  TdxSymbolProperties symbol;
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<TdxSymbolProperties>*>(&AState))
    symbol = state->Value();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxDocumentModel* model = GetDocumentModel();
  if (symbol.FontName.empty() && pieceTable != nullptr && model != nullptr) {
    // The run the position is in; an empty range's end would be the position before it, which a
    // caret at the start of a story (a new header's first place) does not have.
    const int32_t end = static_cast<TdxSelection*>(model->Selection())->NormalizedEnd();
    // The clamp keeps the lookup inside the active piece table: with a last position of 10, an end
    // of 11 is looked up at 10.
    const TdxDocumentModelPosition at = TdxDocumentModelPosition::LogPositionToModelPosition(
        pieceTable, std::clamp(end, 0, pieceTable->DocumentEndLogPosition()));
    symbol.SetFontName(pieceTable->Runs()->GetItem(at.RunIndex())->FontName());
  }
  return symbol;
}

void TdxShowSymbolFormCommand::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  GetControl()->ShowSymbolForm(GetStartSymbol(AState), nullptr);
}

// Section apply types and the margins gallery

TdxSectionApplyTypes CalculateSectionApplyTypes(int32_t ASectionCount, int32_t AStartSectionIndex,
                                                int32_t AEndSectionIndex) {
  // With one section the whole document is the sole choice and ApplyType keeps its default. With
  // three sections, start and end 1 give CurrentSection, while start 0 and end 1 give
  // SelectedSections. The type found joins WholeDocument in the set, so CurrentSection and
  // SelectedSections are never offered together.
  TdxSectionApplyTypes result;
  result.AvailableApplyTypes.Include(TdxSectionPropertiesApplyType::WholeDocument);
  if (ASectionCount <= 1) return result;
  if (AStartSectionIndex == AEndSectionIndex) {
    result.ApplyType = TdxSectionPropertiesApplyType::CurrentSection;
  } else {
    result.ApplyType = TdxSectionPropertiesApplyType::SelectedSections;
  }
  result.AvailableApplyTypes.Include(result.ApplyType);
  return result;
}

namespace {

// Halves round away from zero: 2.5399 becomes 2.54 and 0.125 becomes 0.13.
double RoundToHundredths(double AValue) { return std::round(AValue * 100) / 100; }

}  // namespace

// Works out what the split starts with. Without a selected cell that is 2 columns by 1 row and no
// merging. Otherwise it proposes twice as many columns as there are cells selected in the first
// row, so 3 cells give 6, and as many rows as are selected.
TdxSplitTableCellsParameters SplitTableCellsParametersOfSelection(const TdxSelectedCellsCollection& ACells) {
  const TdxSelectedCellsIntervalInRow* first = ACells.First();
  if (first == nullptr || first->NormalizedStartCell() == nullptr)
    return TdxSplitTableCellsParameters(2, 1, false, 0);
  // The normalized length is the distance between the end cells, so cells 1 to 3 have length 2 and
  // count as 3.
  const int32_t cellsInFirstRow = first->NormalizedLength() + 1;
  const int32_t rows = ACells.RowsCount();
  const bool square = ACells.IsSquare();
  const bool merge = square && (rows > 1 || cellsInFirstRow > 1);
  int32_t rowLimit = 0;
  if (merge) {
    // The rows the selection leaves cells of: a cell outside the selected span that is not the
    // continuation of a merge from above.
    for (int32_t i = 0; i < rows; ++i) {
      const TdxSelectedCellsIntervalInRow* interval = ACells.GetItem(i);
      const TdxTableCellCollection& cells = *interval->Row()->Cells();
      // A row counts once however many cells it keeps, hence the break. If cells 1 and 2 of 4 are
      // selected in three rows and cell 0 is an ordinary cell in each, the limit is 3.
      for (int32_t c = 0; c < cells.Count(); ++c) {
        if (c >= interval->NormalizedStartCellIndex() && c <= interval->NormalizedEndCellIndex()) continue;
        if (!cells.Items(c)->IsContinueVerticalMerging()) {
          ++rowLimit;
          break;
        }
      }
    }
    // A selection of whole rows leaves nothing to count, so the limit is raised from 0 to 1.
    rowLimit = std::max(rowLimit, 1);
  } else if (square) {
    // A square selection without merging is a single cell, whose limit is the row count reported
    // for its starting grid column. A selection that is not square keeps 0.
    rowLimit =
        ACells.GetSelectedRowsCount(first->NormalizedStartCell()->GetStartColumnIndexConsiderRowGrid());
  }
  TdxSplitTableCellsParameters result(2 * cellsInFirstRow, rows, merge, rowLimit);
  result.SetIsSelectedCellsSquare(square);
  return result;
}

// In landscape, page margins of left 1, right 2, top 3, bottom 4 become 4, 3, 1, 2 in the same
// order. The braces fill Left, Right, Top and Bottom by position, so the order of the values
// matters.
TdxGalleryMargins GalleryMarginsFromPage(const TdxGalleryMargins& APageMargins, bool ALandscape) {
  TdxGalleryMargins result{RoundToHundredths(APageMargins.Left), RoundToHundredths(APageMargins.Right),
                           RoundToHundredths(APageMargins.Top), RoundToHundredths(APageMargins.Bottom)};
  if (!ALandscape) return result;
  return TdxGalleryMargins{result.Bottom, result.Top, result.Left, result.Right};
}

// The inverse turn, without rounding: 4, 3, 1, 2 in landscape gives back 1, 2, 3, 4. A change to
// either mapping has to be mirrored in the other.
TdxGalleryMargins PageMarginsFromGallery(const TdxGalleryMargins& AGalleryMargins, bool ALandscape) {
  if (!ALandscape) return AGalleryMargins;
  return TdxGalleryMargins{AGalleryMargins.Top, AGalleryMargins.Bottom, AGalleryMargins.Right,
                           AGalleryMargins.Left};
}

// The class values

const TdxCommandClass& TdxShowFontFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowFontFormCommand>(
      TdxRichEditCommandId::ShowFontForm, &sdxRichEditCommandShowFontFormMenuCaption,
      &sdxRichEditCommandShowFontFormDescription, u"Format\\Font.png");
  return info;
}

const TdxCommandClass& TdxShowParagraphFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowParagraphFormCommand>(
      TdxRichEditCommandId::ShowParagraphForm, &sdxRichEditCommandShowParagraphFormMenuCaption,
      &sdxRichEditCommandShowParagraphFormDescription, u"Format\\LineSpacingOptions.png");
  return info;
}

const TdxCommandClass& TdxShowTabsFormCommand::ClassInfo() {
  // This command has no id of its own and no image, and it is left out of the command table; it is
  // registered by role instead.
  static const TdxCommandClass info = MakeCommandClass<TdxShowTabsFormCommand>(
      TdxRichEditCommandIdNone, &sdxRichEditCommandShowTabsFormMenuCaption,
      &sdxRichEditCommandShowTabsFormDescription);
  return info;
}

const TdxCommandClass& TdxShowSymbolFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowSymbolFormCommand>(
      TdxRichEditCommandId::ShowSymbolForm, &sdxRichEditCommandShowSymbolMenuCaption,
      &sdxRichEditCommandShowSymbolDescription, u"Rich Edit\\Symbol.png");
  return info;
}

// Find and Replace

void TdxFindCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Searching changes nothing in the document, so Find stays enabled for read-only content, while
  // Replace asks for editable content.
  AState.SetEnabled(true);
  AState.SetVisible(true);
}

void TdxFindCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  GetControl()->ShowFindForm();
}

void TdxReplaceCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(IsContentEditable());
  AState.SetVisible(true);
}

void TdxReplaceCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  GetControl()->ShowReplaceForm();
}

const TdxCommandClass& TdxFindCommand::ClassInfo() {
  static const TdxCommandClass info =
      MakeCommandClass<TdxFindCommand>(TdxRichEditCommandId::Find, &sdxRichEditCommandFindMenuCaption,
                                       &sdxRichEditCommandFindDescription, u"Find\\Find.png");
  return info;
}

const TdxCommandClass& TdxReplaceCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxReplaceCommand>(
      TdxRichEditCommandId::Replace, &sdxRichEditCommandReplaceMenuCaption,
      &sdxRichEditCommandReplaceDescription, u"Find\\Replace.png");
  return info;
}

// Fills the control's command table, keys and roles. The font command's id marks a finished
// registration, so that command has to stay among those registered here; without it a repeated
// call would add everything again.
void RegisterRichEditDialogCommands() {
  // The registry can be cleared (tests do), so the table itself tells whether this ran.
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ShowFontForm) return;
  RegisterRichEditDialogTexts();
  for (const TdxCommandClass* commandClass :
       {&TdxShowFontFormCommand::ClassInfo(), &TdxShowParagraphFormCommand::ClassInfo(),
        &TdxShowSymbolFormCommand::ClassInfo(), &TdxFindCommand::ClassInfo(),
        &TdxReplaceCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Control, *commandClass);
  // The published control's own keys, in the order its handler registers them.
  TShiftState ctrl;
  ctrl.Include(TShiftStateItem::ssCtrl);
  TShiftState shift;
  shift.Include(TShiftStateItem::ssShift);
  constexpr uint16_t keyF3 = 114;
  constexpr uint16_t keyF12 = 123;
  const TdxKeyboardTableKind table = TdxKeyboardTableKind::Control;
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'D', ctrl, TdxShowFontFormCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'S', ctrl, TdxSaveDocumentCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(table, keyF12, TShiftState{},
                                                TdxSaveDocumentAsCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'K', ctrl,
                                                    TdxShowHyperlinkFormCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'O', ctrl, TdxLoadDocumentCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'N', ctrl,
                                                    TdxCreateEmptyDocumentCommand::ClassInfo());
  // F3 is registered twice and told apart by its shift state: alone it searches forward, with
  // Shift backward.
  TdxControlCommandRegistry::RegisterKeyCommand(table, keyF3, TShiftState{},
                                                TdxFindAndSelectForwardCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(table, keyF3, shift,
                                                TdxFindAndSelectBackwardCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'F', ctrl, TdxFindCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'H', ctrl, TdxReplaceCommand::ClassInfo());
  // A role is another way to reach a command, beside the table and the keys. For tabs it is the
  // one way set up in this function; the paragraph command also sits in the table.
  TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::ShowTabsForm,
                                                 TdxShowTabsFormCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::ShowParagraphForm,
                                                 TdxShowParagraphFormCommand::ClassInfo());
  // These groups sit behind the same early return, so this function registers them together with
  // the font command or not at all.
  RegisterNumberingListDialogCommands();
  RegisterTableDialogCommands();
  RegisterSectionDialogCommands();
  RegisterProtectionCommands();
  RegisterMergeFormCommands();
  RegisterRangeEditingPermissionsCommands();
  RegisterFloatingObjectLayoutCommands();
}
