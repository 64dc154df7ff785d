/*
 * Inserts and updates tables of contents and captions, and changes the heading levels of
 * paragraphs. A table or caption first gets a paragraph of its own, and the caret is moved there
 * so that the next step writes in the right place. Fields that show page numbers are updated with
 * the temporary layout reset around each pass. The heading commands share one ExecuteCore, which
 * asks the derived class for a style level or an outline level for each selected paragraph.
 * RegisterTocCommands enters the commands and two keyboard shortcuts in the registries.
 */
#include "richedit/commands/TocCommands.h"

#include <algorithm>
#include <array>

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/UnitConverter.h"

// ---------------------------------------------------------------------------------------------
// Tables and captions

void TdxInsertTableOfContentsCoreBaseCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertFieldCoreCommand::UpdateUIStateCore(AState);
  // Only narrows the inherited state: a command disabled there stays disabled, and the piece table
  // is asked for only when it is needed.
  if (AState.Enabled()) AState.SetEnabled(GetActivePieceTable()->IsMain());
}

void TdxInsertTableOfContentsCoreBaseCommand::UpdateInsertedField(TdxField& AField) {
  // Twice, each on a fresh layout: the second pass sees the page numbers the first one made.
  TdxDocumentModel* model = GetDocumentModel();
  model->ResetTemporaryLayout();
  TdxInsertFieldCoreCommand::UpdateInsertedField(AField);
  model->ResetTemporaryLayout();
  TdxInsertFieldCoreCommand::UpdateInsertedField(AField);
  // No layout made during the second pass is kept, so the next one is calculated from the final
  // text.
  model->ResetTemporaryLayout();
}

// Gives the table a paragraph of its own before the field is inserted. In a paragraph "abcd" that
// starts at 10, a caret at 12 leads to two breaks and an empty paragraph at 13. A caret at 10
// needs one break and stays at 10, and one at the end, 14, gets an empty paragraph at 15. In an
// empty paragraph nothing is split and the selection isn't touched.
void TdxInsertTableOfContentsCoreBaseCommand::ModifyModel() {
  TdxPieceTable* pieceTable = PieceTable();
  TdxSelection* selection = DocumentSelection();
  const int32_t at = std::clamp(selection->NormalizedEnd(), 0, DocumentEnd());
  const TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(at));
  // Both flags are worked out before the first insertion, because an insertion splits this
  // paragraph and moves its bounds.
  const bool textBefore = at > paragraph->LogPosition();
  const bool textAfter = at < paragraph->EndLogPosition();
  const bool forceVisible = ShouldForceVisible();
  // Both breaks go in at the same position: the first pushes the following text away, the second
  // closes the text before it, and the empty paragraph is left between them.
  if (textAfter) pieceTable->InsertParagraph(at, forceVisible);
  if (textBefore) pieceTable->InsertParagraph(at, forceVisible);
  if (textBefore || textAfter) {
    // An insertion at the caret moves it on: it goes back to the paragraph made for the table.
    const int32_t caret = textBefore ? at + 1 : at;
    selection->ClearMultiSelection();
    selection->SetStart(caret);
    selection->SetEnd(caret);
  }
  TdxInsertFieldCoreCommand::ModifyModel();
}

// The caption's paragraph

int32_t TdxPlaceCaptionParagraphCommand::CaptionStyleIndex(TdxDocumentModel& AModel) {
  TdxParagraphStyleCollection& styles = *AModel.ParagraphStyles();
  // A style of this name that is already in the document wins, with whatever look it has. This
  // also means that the style below is added just once: the next caption finds it here.
  if (const int32_t index = styles.GetStyleIndexByName(u"Caption"); index >= 0) return index;
  // The look a caption has in the usual office documents: small, bold, blue, and room after it.
  auto style = std::make_unique<TdxParagraphStyle>(&AModel, u"Caption", styles.DefaultItem());
  // The size is held in half points, so 18 gives 9 points.
  style->CharacterProperties()->SetDoubleFontSize(18);
  style->CharacterProperties()->SetFontBold(true);
  style->CharacterProperties()->SetForeColor(0xFF4F81BD);
  style->ParagraphProperties()->SetSpacingAfter(AModel.UnitConverter()->PointsToModelUnits(10));
  // The paragraph that follows a caption goes back to the default style.
  style->SetNextParagraphStyle(styles.DefaultItem());
  // The collection takes over the style and returns its index.
  return styles.Add(std::move(style));
}

void TdxPlaceCaptionParagraphCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(IsEditable() && CanEditSelection());
  AState.SetVisible(true);
}

// Finds or makes the paragraph for the caption and returns its index. An empty paragraph outside a
// table is used as it is; its length of 1 is just the paragraph mark. In the other cases a
// paragraph is inserted, and the index returned depends on which side of the break the empty one
// ends up.
int32_t TdxPlaceCaptionParagraphCommand::PlaceParagraph(TdxPieceTable& APieceTable, int32_t AParagraphIndex) {
  const bool forceVisible = ShouldForceVisible();
  TdxParagraph* paragraph = APieceTable.Paragraphs()->GetItem(AParagraphIndex);
  if (FAbove && paragraph->GetCell() != nullptr) {
    // Above the outermost table: before its first paragraph, in the paragraph before the table
    // where there is one, else split off the first cell.
    TdxTableCell* cell = paragraph->GetCell();
    while (cell->Table()->ParentCell() != nullptr) cell = cell->Table()->ParentCell();
    TdxTableCell* first = cell->Table()->Rows()->First()->FirstCell();
    TdxParagraph* start = APieceTable.Paragraphs()->GetItem(first->StartParagraphIndex());
    // A cell is returned here when no paragraph in front of the table can take the caption.
    if (TdxTableCell* noRoom = dxTableStartWithoutRoomBefore(APieceTable, *start)) {
      TdxParagraph* made = APieceTable.InsertParagraph(start->LogPosition(), forceVisible);
      // The new paragraph was made at the start of the first cell and would belong to it. Moving
      // the cell's start one on leaves it outside: if the table started at paragraph 0, the
      // caption is now paragraph 0 and the cell starts at paragraph 1.
      APieceTable.ChangeCellStartParagraphIndex(noRoom, made->Index() + 1);
      return made->Index();
    }
    const TdxParagraph* before = APieceTable.Paragraphs()->GetItem(start->Index() - 1);
    // Breaking at the end of the previous paragraph leaves its text in the paragraph returned, and
    // the empty one follows. With that paragraph at 4 and the table at 5, the caption becomes 5
    // and the table moves to 6.
    return APieceTable.InsertParagraph(before->EndLogPosition(), forceVisible)->Index() + 1;
  }
  // An empty line outside a table, where the user put the caret to write the caption.
  if (paragraph->Length() <= 1 && paragraph->GetCell() == nullptr) return AParagraphIndex;
  // A break at the start puts the empty paragraph first, so it takes over the old index; a break
  // at the end puts it second, hence the + 1 below. For paragraph 3 the caption gets index 3 above
  // and 4 below.
  if (FAbove) return APieceTable.InsertParagraph(paragraph->LogPosition(), forceVisible)->Index();
  return APieceTable.InsertParagraph(paragraph->EndLogPosition(), forceVisible)->Index() + 1;
}

// Runs the placement, the formatting and the move of the caret inside one model update, which is
// closed even if a step fails.
void TdxPlaceCaptionParagraphCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  auto* selection = static_cast<TdxSelection*>(DocumentSelection());
  if (model == nullptr || pieceTable == nullptr || selection == nullptr) return;
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        const int32_t end = std::clamp(selection->NormalizedEnd(), 0, pieceTable->DocumentEndLogPosition());
        const int32_t index = PlaceParagraph(*pieceTable, pieceTable->FindParagraphIndex(end));
        TdxParagraph* caption = pieceTable->Paragraphs()->GetItem(index);
        // A reused empty line can be a list item or carry its own settings. Numbering and direct
        // paragraph settings are removed so that the caption style alone decides the look.
        if (caption->IsInList()) pieceTable->RemoveNumberingFromParagraph(*caption);
        caption->ParagraphProperties()->ResetAllUse();
        caption->SetParagraphStyleIndex(CaptionStyleIndex(*model));
        // Puts the caret at the start of the caption, where the label is inserted by the next
        // command.
        selection->SetStart(caption->LogPosition());
        selection->SetEnd(caption->LogPosition());
      },
      [&] { model->EndUpdate(); });
}

// The order of the three steps is the order of the work: make the paragraph, write the label,
// insert the object. Each one starts from the caret left by the one before.
void TdxInsertCaptionCommandBase::CreateCommands() {
  Commands().Add(std::make_unique<TdxPlaceCaptionParagraphCommand>(RichEditControl(), CaptionAbove()));
  auto label = std::make_unique<TdxInsertTextCommand>(RichEditControl());
  // The space separates the label from the object: a prefix "Figure" is written as "Figure ".
  label->SetText(GetCaptionPrefix() + u" ");
  Commands().Add(std::move(label));
  AddInsertObjectCommand();
}

void TdxUpdateTableOfContentsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const TdxPieceTable* pieceTable = GetActivePieceTable();
  AState.SetEnabled(IsEditable() && pieceTable && pieceTable->CanContainCompositeContent());
  AState.SetVisible(true);
  AState.SetChecked(false);
}

// Works on the main piece table, whichever one is active, and does nothing without a field
// updater.
void TdxUpdateTableOfContentsCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  auto* main = static_cast<TdxPieceTable*>(model->MainPieceTable());
  IdxFieldUpdater* updater = main->FieldUpdater();
  if (!updater) return;
  model->ResetTemporaryLayout();
  for (TdxField* field : main->GetTocFields()) {
    updater->UpdateField(field, TdxUpdateFieldOperationType::Normal);
    // An update can change the length of a table and push later pages on, so the next field must
    // not be calculated from the layout used for this one.
    model->ResetTemporaryLayout();
  }
}

// ---------------------------------------------------------------------------------------------
// Heading levels

int32_t TdxChangeHeadingLevelCommandBase::OwnOutlineLevel(const TdxParagraph& AParagraph) {
  // The level set on the paragraph itself; 0 stands for body text or no level.
  return AParagraph.ParagraphProperties()->OutlineLevel();
}

// Reads the merged properties, so a level that the style inherits counts as well. A paragraph
// without a style gives 0.
int32_t TdxChangeHeadingLevelCommandBase::StyleOutlineLevel(const TdxParagraph& AParagraph) {
  const TdxParagraphStyle* style = AParagraph.ParagraphStyle();
  return style ? style->GetMergedParagraphProperties()->Info().OutlineLevel() : 0;
}

void TdxChangeHeadingLevelCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  ApplyEditableCapabilityToUIState(AState, DocumentCapabilities()->ParagraphStyle());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
  AState.SetChecked(false);
}

// Translates the style level into a style index: a negative level keeps the current style, 0 gives
// the style at index 0, and 1 to 9 give the matching heading style.
int32_t TdxChangeHeadingLevelCommandBase::GetParagraphStyleIndex(const TdxParagraph& AParagraph) {
  const int32_t level = CalculateStyleLevel(AParagraph);
  if (level < 0) return AParagraph.ParagraphStyleIndex();
  if (level == 0) return 0;  // the default style
  return GetDocumentModel()->ParagraphStyles()->GetHeadingParagraphStyle(level);
}

// Takes one of two routes. A negative style level means that the paragraph's own outline level is
// to change while its style stays; a result outside 0 to 9 then changes nothing. Otherwise the
// paragraph gets a new style.
void TdxChangeHeadingLevelCommandBase::ApplyParagraphStyle(TdxParagraph& AParagraph) {
  if (CalculateStyleLevel(AParagraph) < 0) {
    const int32_t level = CalculateOutlineLevel(AParagraph);
    if (level >= 0 && level <= 9) AParagraph.ParagraphProperties()->SetOutlineLevel(level);
    return;
  }
  const int32_t styleIndex = GetParagraphStyleIndex(AParagraph);
  // Direct settings take precedence over the style, so they are cleared for the heading style to
  // show. This covers all direct paragraph settings, not just the outline level.
  AParagraph.ParagraphProperties()->ResetAllUse();
  AParagraph.SetParagraphStyleIndex(styleIndex);
}

void TdxChangeHeadingLevelCommandBase::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxSelection* selection = DocumentSelection();
  const int32_t first = pieceTable->FindParagraphIndex(selection->NormalizedStart());
  // The end of a selection is exclusive, so one position is taken off. If the second paragraph
  // starts at 10, a selection from 0 to 10 changes only the first. For a bare caret at 10 the
  // maximum brings the position back from 9 to 10, the paragraph the caret is in.
  const int32_t last =
      pieceTable->FindParagraphIndex(std::max(selection->NormalizedEnd() - 1, selection->NormalizedStart()));
  // The history transaction makes the change of all selected paragraphs a single undo step. The
  // updates inside it are closed in the reverse of the order they were opened.
  TdxHistoryTransaction::Run(model->History(), [&] {
    BeginControlUpdate();
    model->BeginUpdate();
    platform::TryFinally(
        [&] {
          for (int32_t i = first; i <= last; ++i) ApplyParagraphStyle(*pieceTable->Paragraphs()->GetItem(i));
        },
        [&] {
          model->EndUpdate();
          EndControlUpdate();
        });
  });
}

// An own level other than 0 returns -1 and so leaves the step to CalculateOutlineLevel. Without
// one the style moves: body text becomes Heading 1, a style of level 3 leads to Heading 4, and
// level 9 stays at 9.
int32_t TdxIncrementParagraphOutlineLevelCommand::CalculateStyleLevel(const TdxParagraph& AParagraph) const {
  if (OwnOutlineLevel(AParagraph) != 0) return -1;
  const int32_t style = StyleOutlineLevel(AParagraph);
  return style == 0 ? 1 : std::clamp(style + 1, 1, 9);
}

int32_t TdxIncrementParagraphOutlineLevelCommand::CalculateOutlineLevel(
    const TdxParagraph& AParagraph) const {
  return std::clamp(OwnOutlineLevel(AParagraph) + 1, 0, 9);
}

// Counts down towards Heading 1 but doesn't leave the headings: a style of level 3 leads to
// Heading 2, and level 1 stays at 1. Body text becomes Heading 1 here too, as with the increment.
int32_t TdxDecrementParagraphOutlineLevelCommand::CalculateStyleLevel(const TdxParagraph& AParagraph) const {
  if (OwnOutlineLevel(AParagraph) != 0) return -1;
  const int32_t style = StyleOutlineLevel(AParagraph);
  return style == 0 ? 1 : std::clamp(style - 1, 1, 9);
}

// Reached only with an own level other than 0. An own level of 1 goes down to 0, after which the
// next step is made through the style again.
int32_t TdxDecrementParagraphOutlineLevelCommand::CalculateOutlineLevel(
    const TdxParagraph& AParagraph) const {
  return std::clamp(OwnOutlineLevel(AParagraph) - 1, 0, 9);
}

namespace {

// Builds the class value for one level, since the ten level commands share a single C++ class. The
// lambdas capture the level by value because they are called long after this function has
// returned.
TdxCommandClass MakeHeadingLevelClass(int32_t ALevel) {
  TdxCommandClass result;
  // The ids of the levels must follow the body text id without a gap and in ascending order: level
  // 3 is that id plus 3.
  result.Id = static_cast<TdxRichEditCommandId>(
      static_cast<int32_t>(TdxRichEditCommandId::SetParagraphBodyTextLevel) + ALevel);
  // Level 0 has a caption and description of its own; the others put their number into a shared
  // text. The resource is read each time the text is asked for.
  if (ALevel == 0) {
    result.GetMenuCaption = [] {
      return platform::GetResourceString(&sdxRichEditCommandSetParagraphBodyTextLevelMenuCaption);
    };
    result.GetDescription = [] {
      return platform::GetResourceString(&sdxRichEditCommandSetParagraphBodyTextLevelDescription);
    };
  } else {
    result.GetMenuCaption = [ALevel] {
      return platform::Format(
          platform::GetResourceString(&sdxRichEditCommandSetParagraphHeadingLevelMenuCaption), {ALevel});
    };
    result.GetDescription = [ALevel] {
      return platform::Format(
          platform::GetResourceString(&sdxRichEditCommandSetParagraphHeadingLevelDescription), {ALevel});
    };
  }
  result.Create = [ALevel](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TdxSetParagraphHeadingLevelCommandBase>(AControl, ALevel);
  };
  return result;
}

}  // namespace

// The ten values are built together on the first call and live until the program ends, so the
// registry can refer to them. A level out of range is clamped: 12 gives level 9 and -3 gives level
// 0.
const TdxCommandClass& TdxSetParagraphHeadingLevelCommandBase::ClassForLevel(int32_t ALevel) {
  static const std::array<TdxCommandClass, 10> classes = [] {
    std::array<TdxCommandClass, 10> result;
    for (int32_t level = 0; level < 10; ++level)
      result[static_cast<size_t>(level)] = MakeHeadingLevelClass(level);
    return result;
  }();
  return classes.at(static_cast<size_t>(std::clamp(ALevel, 0, 9)));
}

// Objects of this one class report different class values, chosen by the level they were created
// with.
const TdxCommandClass& TdxSetParagraphHeadingLevelCommandBase::CommandClass() const {
  return ClassForLevel(FLevel);
}

// ---------------------------------------------------------------------------------------------
// Drop-down roots

void TdxAddParagraphsToTableOfContentsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr || !pieceTable->CanContainCompositeContent()) {
    // Returns without touching Visible, so the item keeps the visibility it had.
    AState.SetEnabled(false);
    return;
  }
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
  ApplyEditableCapabilityToUIState(AState, DocumentCapabilities()->ParagraphStyle(), AState.Enabled());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

void TdxInsertTableOfFiguresPlaceholderCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxPieceTable* pieceTable = GetActivePieceTable();
  AState.SetEnabled(pieceTable != nullptr && pieceTable->IsMain());
}

void TdxInsertCaptionPlaceholderCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxPieceTable* pieceTable = GetActivePieceTable();
  // Can only take Enabled away, unlike the placeholder above, which sets it either way.
  if (AState.Enabled()) AState.SetEnabled(pieceTable != nullptr && pieceTable->IsMain());
}

// ---------------------------------------------------------------------------------------------
// Class values

#define OFFICE_TOC_COMMAND_CLASS(TClass, AId, AText, AImage)                                         \
  const TdxCommandClass& TClass::ClassInfo() {                                                       \
    static const TdxCommandClass info =                                                              \
        MakeCommandClass<TClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AText##MenuCaption, \
                                 &sdxRichEditCommand##AText##Description, AImage);                   \
    return info;                                                                                     \
  }

// The macro builds the names of the caption and description resources from AText, which lets a
// Core command share its texts with the command that has the real id. The Core commands carry the
// id None and aren't registered below.
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfContentsCoreCommand, None, InsertTableOfContents,
                         u"Rich Edit\\InsertTableOfContents.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfEquationsCoreCommand, None, InsertTableOfEquations,
                         u"Rich Edit\\InsertTableOfEquations.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfFiguresCoreCommand, None, InsertTableOfFigures,
                         u"Rich Edit\\InsertTableOfFigures.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfTablesCoreCommand, None, InsertTableOfTables,
                         u"Rich Edit\\InsertTableCaption.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfContentsCommand, InsertTableOfContents, InsertTableOfContents,
                         u"Rich Edit\\InsertTableOfContents.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfEquationsCommand, InsertTableOfEquations, InsertTableOfEquations,
                         u"Rich Edit\\InsertTableOfEquations.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfFiguresCommand, InsertTableOfFigures, InsertTableOfFigures,
                         u"Rich Edit\\InsertTableOfFigures.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfTablesCommand, InsertTableOfTables, InsertTableOfTables,
                         u"Rich Edit\\InsertTableCaption.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertEquationCaptionCoreCommand, None, InsertEquationCaption,
                         u"Rich Edit\\InsertEquationCaption.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertFigureCaptionCoreCommand, None, InsertFigureCaption,
                         u"Rich Edit\\InsertFigureCaption.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableCaptionCoreCommand, None, InsertTableCaption,
                         u"Rich Edit\\InsertTableCaption.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertEquationCaptionCommand, InsertEquationCaption, InsertEquationCaption,
                         u"Rich Edit\\InsertEquationCaption.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertFigureCaptionCommand, InsertFigureCaption, InsertFigureCaption,
                         u"Rich Edit\\InsertFigureCaption.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableCaptionCommand, InsertTableCaption, InsertTableCaption,
                         u"Rich Edit\\InsertTableCaption.png")
OFFICE_TOC_COMMAND_CLASS(TdxUpdateTableOfContentsCommand, UpdateTableOfContents, UpdateTableOfContents,
                         u"Rich Edit\\UpdateTableOfContents.png")
OFFICE_TOC_COMMAND_CLASS(TdxUpdateTableOfFiguresCommand, UpdateTableOfFigures, UpdateTableOfFigures,
                         u"Rich Edit\\UpdateTableOfContents.png")
OFFICE_TOC_COMMAND_CLASS(TdxIncrementParagraphOutlineLevelCommand, IncrementParagraphOutlineLevel,
                         IncrementParagraphOutlineLevel, String())
OFFICE_TOC_COMMAND_CLASS(TdxDecrementParagraphOutlineLevelCommand, DecrementParagraphOutlineLevel,
                         DecrementParagraphOutlineLevel, String())
OFFICE_TOC_COMMAND_CLASS(TdxAddParagraphsToTableOfContentsCommand, AddParagraphsToTableOfContents,
                         AddParagraphsToTableOfContents, u"Rich Edit\\AddParagraphToTableOfContents.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertTableOfFiguresPlaceholderCommand, InsertTableOfFiguresPlaceholder,
                         InsertTableOfFiguresPlaceholder, u"Rich Edit\\InsertTableOfCaptions.png")
OFFICE_TOC_COMMAND_CLASS(TdxInsertCaptionPlaceholderCommand, InsertCaptionPlaceholder,
                         InsertCaptionPlaceholder, u"Rich Edit\\InsertCaption.png")

#undef OFFICE_TOC_COMMAND_CLASS

void RegisterTocCommands() {
  for (const TdxCommandClass* commandClass :
       {&TdxInsertTableOfContentsCommand::ClassInfo(), &TdxInsertTableOfEquationsCommand::ClassInfo(),
        &TdxInsertTableOfFiguresCommand::ClassInfo(), &TdxInsertTableOfTablesCommand::ClassInfo(),
        &TdxInsertEquationCaptionCommand::ClassInfo(), &TdxInsertFigureCaptionCommand::ClassInfo(),
        &TdxInsertTableCaptionCommand::ClassInfo(), &TdxUpdateTableOfContentsCommand::ClassInfo(),
        &TdxUpdateTableOfFiguresCommand::ClassInfo(), &TdxIncrementParagraphOutlineLevelCommand::ClassInfo(),
        &TdxDecrementParagraphOutlineLevelCommand::ClassInfo(),
        &TdxAddParagraphsToTableOfContentsCommand::ClassInfo(),
        &TdxInsertTableOfFiguresPlaceholderCommand::ClassInfo(),
        &TdxInsertCaptionPlaceholderCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
  // Levels 0 to 9 come from the shared array instead of a ClassInfo, with body text as level 0.
  for (int32_t level = 0; level <= 9; ++level)
    TdxControlCommandRegistry::RegisterCommandTableClass(
        TdxCommandTableKind::Base, TdxSetParagraphHeadingLevelCommandBase::ClassForLevel(level));
  // Alt+Shift+Left promotes the paragraph a level (towards Heading 1), Alt+Shift+Right demotes it.
  TShiftState altShift;
  altShift.Include(TShiftStateItem::ssAlt);
  altShift.Include(TShiftStateItem::ssShift);
  // Virtual key codes of the left and right arrow keys.
  constexpr uint16_t kTocKeyLeft = 37;
  constexpr uint16_t kTocKeyRight = 39;
  // A smaller number is a higher heading, so promoting uses the decrement command: Heading 3
  // becomes Heading 2.
  TdxControlCommandRegistry::RegisterKeyCommand(TdxKeyboardTableKind::Main, kTocKeyLeft, altShift,
                                                TdxDecrementParagraphOutlineLevelCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(TdxKeyboardTableKind::Main, kTocKeyRight, altShift,
                                                TdxIncrementParagraphOutlineLevelCommand::ClassInfo());
}
