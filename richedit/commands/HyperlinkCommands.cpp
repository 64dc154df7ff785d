/*
 * Creates, edits, opens and removes hyperlink fields at the selection. The dialog command first
 * settles what it works on, an existing field or a range of text, and asks the installed form for
 * an answer. A new link then goes through the insert command when a display text was given, or
 * straight to the create command when the selected text is kept; the insert command itself ends in
 * the create command. Open and remove work on a single field that must be resolved before they
 * execute. Positions are log positions, which are converted to run indexes wherever fields are
 * looked up.
 */
#include "richedit/commands/HyperlinkCommands.h"

#include <algorithm>

#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// Shared by the dialog commands and null until SetHyperlinkForm is called. The pointer is not
// owned, so the form must outlive its use here or be reset to null first.
IdxHyperlinkForm* GHyperlinkForm = nullptr;

// Missing options count as the Default capability, so callers need no null check of their own.
TdxDocumentCapability HyperlinksCapability(const TdxDocumentCapabilitiesOptions* ACapabilities) {
  return ACapabilities ? ACapabilities->Hyperlinks() : TdxDocumentCapability::Default;
}

TdxPieceTable* ActivePieceTableOf(IdxRichEditControl* AControl) {
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  return model ? static_cast<TdxPieceTable*>(model->ActivePieceTable()) : nullptr;
}

TdxSelection* SelectionOf(IdxRichEditControl* AControl) {
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  return model ? static_cast<TdxSelection*>(model->Selection()) : nullptr;
}

// The position is clamped to the document first, so a caller may pass one past the end: with the
// document ending at 120, position 125 is looked up as 120.
int32_t RunIndexAt(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  const int32_t position = std::clamp(ALogPosition, 0, APieceTable.DocumentEndLogPosition());
  return TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, position).RunIndex();
}

// Returns null both when no paragraph is found and when the paragraph lies outside a table;
// callers treat the two alike.
TdxTableCell* CellAt(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  const int32_t position = std::clamp(ALogPosition, 0, APieceTable.DocumentEndLogPosition());
  const int32_t paragraph = APieceTable.FindParagraphIndex(position);
  return paragraph < 0 ? nullptr : APieceTable.Paragraphs()->GetItem(paragraph)->GetCell();
}

// The log position just after the cell's last paragraph mark.
int32_t CellEndLogPosition(TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  return APieceTable.Paragraphs()->GetItem(ACell.EndParagraphIndex())->EndLogPosition() + 1;
}

}  // namespace

void SetHyperlinkForm(IdxHyperlinkForm* AValue) { GHyperlinkForm = AValue; }
IdxHyperlinkForm* HyperlinkForm() { return GHyperlinkForm; }

std::vector<TdxField*> GetSelectionHyperlinkFields(IdxRichEditControl* AControl) {
  TdxPieceTable* pieceTable = ActivePieceTableOf(AControl);
  TdxSelection* selection = SelectionOf(AControl);
  if (pieceTable == nullptr || selection == nullptr) return {};
  const int32_t start = selection->NormalizedStart();
  int32_t end = selection->NormalizedEnd();
  // The selection's end is exclusive, so a link that begins right after it must not count. A
  // selection from 10 to 15 looks up the runs at 10 and 14; an empty one at 10 looks up the run at
  // 10 twice.
  if (end > start) --end;
  return pieceTable->GetHyperlinkFields(RunIndexAt(*pieceTable, start), RunIndexAt(*pieceTable, end));
}

bool CanEditSelectedHyperlinkRange(IdxRichEditControl* AControl) {
  TdxPieceTable* pieceTable = ActivePieceTableOf(AControl);
  TdxSelection* selection = SelectionOf(AControl);
  if (pieceTable == nullptr || selection == nullptr) return false;
  // The end cell is found from the virtual end, while the test for the cell's end below uses the
  // plain normalized end.
  TdxTableCell* first = CellAt(*pieceTable, selection->NormalizedStart());
  TdxTableCell* last = CellAt(*pieceTable, selection->NormalizedVirtualEnd());
  if (first == nullptr && last == nullptr) return true;
  // An end just after the cell's last mark does not count as inside. If that mark is at 41, a
  // selection ending at 42 takes in the whole cell end and is refused even when it started in the
  // same cell.
  const bool inside = last != nullptr && selection->NormalizedEnd() != CellEndLogPosition(*pieceTable, *last);
  if (inside && first == last) return true;
  if (first != nullptr && last == nullptr) return true;
  // What remains is a start outside any table with an end in a cell, or two cells. The first fails
  // here. Two cells pass only when the start is nested exactly one level deeper: levels 1 and 0
  // pass, while two different cells both at level 0 do not.
  return first != nullptr && last != nullptr && first->Table() && last->Table() &&
         first->Table()->NestedLevel() == last->Table()->NestedLevel() + 1 && inside;
}

// Creating a hyperlink over a range

void TdxCreateHyperlinkCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(AState, HyperlinksCapability(DocumentCapabilities()));
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxCreateHyperlinkCommand::SplitTableIfNeeded(int32_t AStart, int32_t AEnd) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxTableCell* start = CellAt(*pieceTable, AStart);
  // A range that starts outside a table, or has both ends in the same cell, crosses no cell
  // border, so the table stays whole.
  if (start == nullptr || start->Table() == nullptr || CellAt(*pieceTable, AEnd) == start) return;
  pieceTable->SplitTable(start->Table()->Index(), start->RowIndex(), ShouldForceVisible());
  // The split puts a paragraph before the row: the range moves on by it.
  ++FLength;
}

void TdxCreateHyperlinkCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (model == nullptr || pieceTable == nullptr) return;
  // The split, the new field and the selection change share one update. The selection ends up
  // empty at FLogPosition, before the link; the dialog command afterwards moves the caret past it.
  model->RunInUpdate([&] {
    SplitTableIfNeeded(FLogPosition, FLogPosition + FLength);
    pieceTable->CreateHyperlink(FLogPosition, FLength, FHyperlinkInfo, ShouldForceVisible());
    TdxSelection* selection = DocumentSelection();
    selection->SetStart(FLogPosition);
    selection->SetEnd(FLogPosition);
  });
}

// Inserting a text as a hyperlink

void TdxInsertHyperlinkCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(AState, HyperlinksCapability(DocumentCapabilities()));
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxInsertHyperlinkCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxSelection* selection = DocumentSelection();
  // An empty text returns before the selection is touched, so nothing is replaced and no link is
  // made.
  if (model == nullptr || selection == nullptr || FText.empty()) return;
  // The typed text and the link over it are one edit for the user: one undo step.
  model->RunInUpdate([&] {
    // Taken before the insertion, which replaces the selection. With the start at 10 and a text of
    // 4 units, the link is then created over 10 to 14.
    const int32_t start = selection->NormalizedStart();
    TdxInsertTextCommand insert(RichEditControl());
    insert.SetCommandSourceType(CommandSourceType());
    insert.SetText(FText);
    // Each nested command gets a state of its own and the source type of this command, rather than
    // sharing this command's state.
    const IdxCommandUIStatePtr insertState = insert.CreateDefaultCommandUIState();
    insert.ForceExecute(*insertState);
    TdxCreateHyperlinkCommand create(RichEditControl(), static_cast<int32_t>(FText.size()), start,
                                     FHyperlinkInfo);
    create.SetCommandSourceType(CommandSourceType());
    const IdxCommandUIStatePtr createState = create.CreateDefaultCommandUIState();
    create.ForceExecute(*createState);
  });
}

// The hyperlink dialog

void TdxShowHyperlinkFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Starts from enabled so that the steps below can be combined with it; the last statement only
  // ever keeps or lowers the result.
  AState.SetEnabled(true);
  AState.SetVisible(true);
  ApplyEditableCapabilityToUIState(AState, HyperlinksCapability(DocumentCapabilities()), AState.Enabled());
  ApplyDocumentProtectionToSelectedCharacters(AState);
  const std::vector<TdxField*> fields = GetSelectionHyperlinkFields(RichEditControl());
  bool allowed = true;
  // A single field that is not hidden by its parent is accepted as it is. With several fields, or
  // one that is hidden, the first field must be at the top level, since it is the one ExecuteCore
  // opens for editing.
  if (fields.size() > 1 || (fields.size() == 1 && fields[0]->HideByParent()))
    allowed = fields[0]->Parent() == nullptr;
  const TdxSelection* selection = DocumentSelection();
  AState.SetEnabled(AState.Enabled() && selection != nullptr && !selection->IsMultiSelection() && allowed &&
                    CanEditSelectedHyperlinkRange(RichEditControl()));
}

void TdxShowHyperlinkFormCommand::SelectTextForHyperlink() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxSelection* selection = DocumentSelection();
  // Only a bare caret is extended; a range the user selected is kept exactly.
  if (pieceTable == nullptr || selection == nullptr || selection->Length() != 0) return;
  const int32_t caret = selection->Start();
  // Inside a link the caret stays put, so that the field is found there and edited.
  if (pieceTable->GetHyperlinkField(RunIndexAt(*pieceTable, caret)) != nullptr) return;
  TdxSpellCheckerWordIterator words(pieceTable);
  const TdxDocumentModelPosition position = TdxDocumentModelPosition::LogPositionToModelPosition(
      pieceTable, std::clamp(caret, 0, pieceTable->DocumentEndLogPosition()));
  const int32_t start = words.MoveToWordStart(position, false).LogPosition();
  const int32_t end = words.MoveToWordEnd(position).LogPosition();
  // The word is used only if it is not empty and encloses the caret. With the caret at 22, bounds
  // 20 and 25 select the word; bounds 23 and 25 leave the caret alone, and the link can then come
  // only from a typed text.
  if (start > caret || end < caret || start == end) return;
  selection->SetStart(start);
  selection->SetEnd(end);
}

void TdxShowHyperlinkFormCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  // Must run before the fields are looked up, because the grown selection is what the lookup and
  // the dialog work with.
  model->RunInUpdate([&] { SelectTextForHyperlink(); });
  const std::vector<TdxField*> fields = GetSelectionHyperlinkFields(RichEditControl());
  if (!fields.empty()) {
    TdxField* field = fields.front();
    if (ShowEditHyperlinkForm(*field)) MoveCaretAfterHyperlink(field);
    // Returns even after a cancelled edit, so that the insert dialog does not open on top of an
    // existing link.
    return;
  }
  if (ShowInsertHyperlinkForm()) {
    // The new link starts where the selection started: its code is the first thing there.
    TdxPieceTable* pieceTable = GetActivePieceTable();
    MoveCaretAfterHyperlink(pieceTable->GetHyperlinkField(RunIndexAt(*pieceTable, FInsertedAt)));
  }
}

bool TdxShowHyperlinkFormCommand::ShowInsertHyperlinkForm() {
  IdxHyperlinkForm* form = HyperlinkForm();
  TdxSelection* selection = DocumentSelection();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (form == nullptr || selection == nullptr || pieceTable == nullptr) return false;
  const int32_t start = selection->NormalizedStart();
  const int32_t length = selection->NormalizedEnd() - start;
  // Kept in a field because the commands below change the selection, while ExecuteCore still needs
  // the start to find the new link.
  FInsertedAt = start;
  TdxHyperlinkFormAnswer answer;
  if (!form->ShowHyperlinkForm(platform::GetResourceString(sdxRichEditInsertHyperlinkTitle),
                               TdxHyperlinkInfo(), pieceTable->GetPlainText(start, length), start, length,
                               answer))
    return false;
  // A given display text replaces the selected range; otherwise the link is laid over the text
  // already there.
  if (answer.HasText) {
    TdxInsertHyperlinkCommand insert(RichEditControl());
    insert.SetCommandSourceType(CommandSourceType());
    insert.SetText(answer.Text);
    insert.SetHyperlinkInfo(answer.Info);
    insert.Execute();
  } else {
    // The constructor takes the length before the position, the reverse of SetRange. Both are
    // int32_t, so swapped arguments would still compile.
    TdxCreateHyperlinkCommand create(RichEditControl(), length, start, answer.Info);
    create.SetCommandSourceType(CommandSourceType());
    create.Execute();
  }
  // True means the dialog was confirmed, not that a link exists: an empty display text makes the
  // insert command return early. MoveCaretAfterHyperlink therefore accepts a null field.
  return true;
}

bool TdxShowHyperlinkFormCommand::ShowEditHyperlinkForm(TdxField& AField) {
  IdxHyperlinkForm* form = HyperlinkForm();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxDocumentModel* model = GetDocumentModel();
  if (form == nullptr || pieceTable == nullptr) return false;
  // The dialog shows the link's text, so a field showing its code shows its result first.
  if (AField.IsCodeView()) pieceTable->ToggleFieldCodes(&AField);
  // Read after the switch to the result view above. The end is where the run at Result().End()
  // begins, so that run is not part of the text: a result starting at 30 with that run at 36 gives
  // 6 characters.
  const int32_t start = pieceTable->GetRunLogPosition(AField.Result().Start());
  const int32_t end = pieceTable->GetRunLogPosition(AField.Result().End());
  TdxHyperlinkFormAnswer answer;
  if (!form->ShowHyperlinkForm(platform::GetResourceString(sdxRichEditEditHyperlinkTitle),
                               pieceTable->GetHyperlinkInfo(AField),
                               pieceTable->GetPlainText(start, end - start), start, end - start, answer))
    return false;
  // The shown text is rewritten only when the answer brings a new one, while the code is always
  // updated; one update covers both.
  model->RunInUpdate([&] {
    if (answer.HasText) pieceTable->ModifyHyperlinkResult(&AField, answer.Text);
    pieceTable->ModifyHyperlinkCode(&AField, answer.Info);
  });
  return true;
}

void TdxShowHyperlinkFormCommand::MoveCaretAfterHyperlink(const TdxField* AField) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxSelection* selection = DocumentSelection();
  TdxDocumentModel* model = GetDocumentModel();
  if (AField == nullptr || pieceTable == nullptr || selection == nullptr) return;
  // Past the field's end mark: what is typed next follows the link instead of extending it (a
  // caret before the mark types into the link's text, in its style).
  const int32_t end = pieceTable->GetRunLogPosition(AField->LastRunIndex()) +
                      pieceTable->Runs()->GetItem(AField->LastRunIndex())->Length();
  // Extra ranges are dropped first, so that a single empty selection remains. With the field's
  // last run at 40 and one character long, both ends go to 41.
  model->RunInUpdate([&] {
    selection->ClearMultiSelection();
    selection->SetStart(end);
    selection->SetEnd(end);
  });
}

// The commands on one hyperlink field

bool TdxHyperlinkFieldCommandBase::CanApplyToSelection() const {
  const std::vector<TdxField*> fields = GetSelectionHyperlinkFields(RichEditControl());
  const TdxSelection* selection = DocumentSelection();
  // Stricter than the dialog command, which can accept several fields when the first is at the top
  // level: here two links in the selection disable the command.
  if (fields.size() != 1 || selection == nullptr || selection->IsMultiSelection()) return false;
  if (fields[0]->HideByParent() && fields[0]->Parent() != nullptr) return false;
  return CanEditSelectedHyperlinkRange(RichEditControl());
}

// Tries a field already set, then the base class's lookup, then the selection. A field that is not
// a hyperlink is dropped, so that FField does not keep it when the selection lookup fails as well.
// True is returned only with a hyperlink field in FField.
bool TdxHyperlinkFieldCommandBase::EnsureField() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return false;
  if (FField != nullptr || TdxFieldBasedRichEditMenuItemSimpleCommand::EnsureField()) {
    if (pieceTable->IsHyperlinkField(FField)) return true;
    FField = nullptr;
  }
  const std::vector<TdxField*> fields = GetSelectionHyperlinkFields(RichEditControl());
  // With none or several there is no single target, and guessing one could act on the wrong link.
  if (fields.size() != 1) return false;
  FField = fields[0];
  return true;
}

void TdxOpenHyperlinkCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  // Uses the plain capability check, without the editing and protection checks that removal
  // applies.
  ApplyDocumentCapabilityToUIState(AState, HyperlinksCapability(DocumentCapabilities()), true);
  // The selection is examined only while the command is still enabled, so this step cannot switch
  // a disabled command back on.
  if (AState.Enabled()) AState.SetEnabled(CanApplyToSelection());
}

void TdxOpenHyperlinkCommand::ExecuteCore() {
  IdxInnerControl* inner = GetInnerControl();
  // A true result from HandleHyperlinkClick means the click was dealt with, and the link is not
  // followed a second time. Without an inner control the follow command runs directly.
  if (FField == nullptr || (inner && inner->HandleHyperlinkClick(*FField, false))) return;
  std::unique_ptr<TdxControlCommand> follow =
      TdxControlCommandRegistry::CreateRoleCommand(TdxControlCommandRole::FollowHyperlink, RichEditControl());
  // A cast from a null pointer gives null too, so this one test covers both a role with no command
  // and a command that takes no field. The result points into the object that follow owns and must
  // not be deleted separately.
  auto* fieldCommand = dynamic_cast<IdxFieldCommand*>(follow.get());
  if (fieldCommand == nullptr) return;
  // The field has to be set before Execute, because the new command does not know which link was
  // meant.
  fieldCommand->SetField(FField);
  follow->SetCommandSourceType(CommandSourceType());
  follow->Execute();
}

void TdxRemoveHyperlinkFieldCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(AState, HyperlinksCapability(DocumentCapabilities()));
  ApplyDocumentProtectionToSelectedCharacters(AState);
  if (AState.Enabled()) AState.SetEnabled(CanApplyToSelection());
}

void TdxRemoveHyperlinkFieldCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (model == nullptr || pieceTable == nullptr || FField == nullptr) return;
  model->RunInUpdate([&] { pieceTable->DeleteHyperlink(FField); });
  // The pointer is cleared once the link is deleted, so a later EnsureField looks for a field
  // afresh instead of reusing this one.
  FField = nullptr;
}

// Classes

#define OFFICE_HYPERLINK_COMMAND_CLASS(AClass, AId, AStem, AImage)                                   \
  const TdxCommandClass& AClass::ClassInfo() {                                                       \
    static const TdxCommandClass info =                                                              \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AStem##MenuCaption, \
                                 &sdxRichEditCommand##AStem##Description, AImage);                   \
    return info;                                                                                     \
  }

// The third argument is pasted into the resource names: Hyperlink gives
// sdxRichEditCommandHyperlinkMenuCaption and sdxRichEditCommandHyperlinkDescription. It need not
// match the class name, but both resources must exist or the line does not compile.
OFFICE_HYPERLINK_COMMAND_CLASS(TdxShowHyperlinkFormCommand, ShowHyperlinkForm, ShowHyperlinkForm,
                               u"Rich Edit\\Hyperlink.png")
OFFICE_HYPERLINK_COMMAND_CLASS(TdxCreateHyperlinkContextMenuItemCommand, CreateHyperlink, Hyperlink,
                               u"Rich Edit\\Hyperlink.png")
OFFICE_HYPERLINK_COMMAND_CLASS(TdxEditHyperlinkCommand, EditHyperlink, EditHyperlink,
                               u"Rich Edit\\Hyperlink.png")
OFFICE_HYPERLINK_COMMAND_CLASS(TdxOpenHyperlinkCommand, OpenHyperlink, OpenHyperlink, u"")
OFFICE_HYPERLINK_COMMAND_CLASS(TdxRemoveHyperlinkFieldCommand, RemoveHyperlink, RemoveHyperlink,
                               u"SpreadSheet\\DeleteHyperlink.png")
OFFICE_HYPERLINK_COMMAND_CLASS(TdxCreateHyperlinkCommand, None, CreateHyperlink, u"")
OFFICE_HYPERLINK_COMMAND_CLASS(TdxInsertHyperlinkCommand, None, InsertHyperlink, u"")

#undef OFFICE_HYPERLINK_COMMAND_CLASS

void RegisterHyperlinkCommands() {
  // The create and insert commands carry the id None and are left out; the code above constructs
  // them directly with their range or text. The addresses stay valid after the loop because each
  // ClassInfo returns a static object.
  for (const TdxCommandClass* commandClass : {
           &TdxShowHyperlinkFormCommand::ClassInfo(),
           &TdxCreateHyperlinkContextMenuItemCommand::ClassInfo(),
           &TdxEditHyperlinkCommand::ClassInfo(),
           &TdxOpenHyperlinkCommand::ClassInfo(),
           &TdxRemoveHyperlinkFieldCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
