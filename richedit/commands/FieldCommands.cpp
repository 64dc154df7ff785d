#include "richedit/commands/FieldCommands.h"

#include <vector>

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// The innermost field holding the run of a log position of the piece table.
TdxField* FieldAtLogPosition(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  const int32_t position = std::clamp(ALogPosition, 0, APieceTable.DocumentEndLogPosition());
  return APieceTable.FindFieldByRunIndex(
      TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, position).RunIndex());
}

void ApplyEditableState(IdxCommandUIState& AState, bool AEditable) {
  AState.SetEnabled(AEditable);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void TdxFieldBasedRichEditMenuItemSimpleCommand::ForceExecute(IdxCommandUIState& AState) {
  if (EnsureField()) TdxRichEditMenuItemSimpleCommand::ForceExecute(AState);
}

bool TdxFieldBasedRichEditMenuItemSimpleCommand::EnsureField() {
  if (FField) return true;
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxSelection* selection = DocumentSelection();
  if (!pieceTable || !selection) return false;
  FField = FieldAtLogPosition(*pieceTable, selection->End());
  return FField != nullptr;
}

void TdxFieldBasedRichEditMenuItemSimpleCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableState(AState, IsEditable());
}

void TdxToggleFieldCodesCommand::ExecuteCore() {
  GetActivePieceTable()->ToggleFieldCodesFromCommandOrApi(FField);
}

void TdxUpdateFieldCommand::ExecuteCore() {
  if (IdxFieldUpdater* updater = GetActivePieceTable()->FieldUpdater())
    updater->UpdateField(FField, TdxUpdateFieldOperationType::Normal);
}

void TdxShowAllFieldCodesCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable && pieceTable->CanContainCompositeContent())
    ApplyEditableState(AState, true);
  else
    AState.SetEnabled(false);
}

void TdxShowAllFieldCodesCommand::ExecuteCore() { GetDocumentModel()->ToggleAllFieldCodes(ShowCodes()); }

void TdxShowAllFieldResultsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  ApplyEditableState(AState, true);
}

// ---------------------------------------------------------------------------------------------

void TdxCreateFieldCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableState(AState, IsEditable());
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

TdxField* TdxCreateFieldCommand::CreateField(bool AForceVisible, int32_t ALogPosition, int32_t ALength) {
  return GetActivePieceTable()->CreateField(ALogPosition, ALength, AForceVisible);
}

void TdxCreateFieldCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxSelection* selection = DocumentSelection();
  const int32_t start = selection->NormalizedStart();
  const bool forceVisible = ShouldForceVisible();
  int32_t caret = start + 1;
  TdxHistoryTransaction::Run(model->History(), [&] {
    model->BeginUpdate();
    platform::TryFinally(
        [&] {
          int32_t length = selection->NormalizedEnd() - start;
          if (length == 0) {
            pieceTable->InsertText(start, u"  ", forceVisible);
            length = 2;
            caret = start + 2;  // between the two spaces, after the code start mark
          }
          CreateField(forceVisible, start, length);
          selection->ClearMultiSelection();
          selection->SetStart(caret);
          selection->SetEnd(caret);
        },
        [model] { model->EndUpdate(); });
  });
}

// ---------------------------------------------------------------------------------------------

String TdxInsertFieldCoreCommand::GetInsertedText() const { return platform::Format(u" %s ", {FFieldCode}); }

void TdxInsertFieldCoreCommand::AfterInsertText(int32_t ALogPosition, int32_t ALength) {
  if (TdxField* field = PieceTable()->CreateField(ALogPosition, ALength, ShouldForceVisible()))
    UpdateInsertedField(*field);
}

void TdxInsertFieldCoreCommand::UpdateInsertedField(TdxField& AField) {
  TdxUpdateFieldCommand(RichEditControl(), &AField).Execute();
}

String TdxInsertFieldCommand::FieldCode() const {
  const auto* core = dynamic_cast<const TdxInsertFieldCoreCommand*>(InsertObjectCommand());
  return core ? core->FieldCode() : String();
}

void TdxInsertFieldCommand::SetFieldCode(const String& AValue) {
  if (auto* core = dynamic_cast<TdxInsertFieldCoreCommand*>(InsertObjectCommand()))
    core->SetFieldCode(AValue);
}

namespace {

// Page fields belong in a header or footer of the print layout.
void RestrictToHeaderFooter(const TdxRichEditCommand& ACommand, IdxCommandUIState& AState) {
  if (!AState.Enabled()) return;
  const TdxPieceTable* pieceTable = ACommand.GetActivePieceTable();
  AState.SetEnabled(pieceTable && pieceTable->ContentType()->IsHeaderFooter() &&
                    ACommand.GetActiveViewType() == TdxRichEditViewType::PrintLayout);
}

}  // namespace

void TdxInsertPageNumberFieldCommand::UpdateUIState(IdxCommandUIState& AState) {
  TdxInsertFieldCommand::UpdateUIState(AState);
  ApplyCommandRestrictionAndCondition(AState, DocumentCapabilities()->HeadersFooters(), AState.Enabled());
  RestrictToHeaderFooter(*this, AState);
}

void TdxInsertPageCountFieldCommand::UpdateUIState(IdxCommandUIState& AState) {
  TdxInsertFieldCommand::UpdateUIState(AState);
  ApplyCommandRestrictionAndCondition(AState, DocumentCapabilities()->HeadersFooters(), AState.Enabled());
  RestrictToHeaderFooter(*this, AState);
}

// ---------------------------------------------------------------------------------------------

String TdxInsertMergeFieldCommand::MergeFieldCode(const String& AFieldName) {
  if (AFieldName.find(u' ') == String::npos) return platform::Format(u"MERGEFIELD %s", {AFieldName});
  return platform::Format(u"MERGEFIELD \"%s\"", {AFieldName});
}

void TdxInsertMergeFieldCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableState(AState, IsEditable());
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

IdxCommandUIStatePtr TdxInsertMergeFieldCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<String>>();
}

void TdxInsertMergeFieldCommand::ForceExecute(IdxCommandUIState& AState) {
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<String>*>(&AState);
      state && !state->Value().empty())
    FFieldName = state->Value();
  TdxRichEditMenuItemSimpleCommand::ForceExecute(AState);
}

void TdxInsertMergeFieldCommand::ExecuteCore() {
  TdxInsertFieldCommand command(RichEditControl(), MergeFieldCode(FFieldName));
  command.SetCommandSourceType(CommandSourceType());
  command.Execute();
}

// ---------------------------------------------------------------------------------------------

void TdxUpdateFieldsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableState(AState, IsEditable());
}

void TdxUpdateFieldsCommand::ExecuteCore() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxSelection* selection = DocumentSelection();
  const int32_t start = selection->NormalizedStart();
  const int32_t end = std::max(selection->NormalizedEnd() - 1, start);
  // The top-level fields the selection touches: from the one holding its start, or else the first
  // that starts after it (Ctrl+A starts in the text before every field), to the one holding its
  // end, or else the last that ends before it. A caret outside every field updates none.
  const int32_t startRun = TdxDocumentModelPosition::LogPositionToModelPosition(
                               pieceTable, std::clamp(start, 0, pieceTable->DocumentEndLogPosition()))
                               .RunIndex();
  const int32_t endRun = TdxDocumentModelPosition::LogPositionToModelPosition(
                             pieceTable, std::clamp(end, 0, pieceTable->DocumentEndLogPosition()))
                             .RunIndex();
  std::vector<TdxField*> fields;
  const TdxFieldCollectionBase& all = pieceTable->Fields();
  for (int32_t i = 0; i < all.Count(); ++i) {
    TdxField* field = all[i];
    if (field->Parent() != nullptr) continue;
    if (field->LastRunIndex() >= startRun && field->FirstRunIndex() <= endRun) fields.push_back(field);
  }
  IdxFieldUpdater* updater = pieceTable->FieldUpdater();
  if (!updater || fields.empty()) return;
  TdxDocumentModel* model = GetDocumentModel();
  TdxHistoryTransaction::Run(model->History(), [&] {
    BeginControlUpdate();
    model->BeginUpdate();
    platform::TryFinally([&] { updater->UpdateFields(fields, nullptr, TdxUpdateFieldOperationType::Normal); },
                         [&] {
                           model->EndUpdate();
                           EndControlUpdate();
                         });
  });
  EnsureCaretVisible();
}

// ---------------------------------------------------------------------------------------------

bool IsMailMergeDataReady(TdxDocumentModel& ADocumentModel) {
  const auto service = std::dynamic_pointer_cast<TdxMailMergeDataService>(
      ADocumentModel.GetService<IdxMailMergeDataService>());
  return service && service->DataController() && service->DataController()->IsReady();
}

void TdxShowInsertMergeFieldFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  AState.SetEnabled(IsEditable() && model && IsMailMergeDataReady(*model));
  AState.SetVisible(true);
  AState.SetChecked(false);
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxShowInsertMergeFieldFormCommand::ExecuteCore() { RichEditControl()->ShowInsertMergeFieldForm(); }

void TdxToggleViewMergedDataCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  AState.SetEnabled(model && IsMailMergeDataReady(*model));
  AState.SetVisible(true);
  AState.SetChecked(model && model->MailMergeOptions()->ViewMergedData());
}

void TdxToggleViewMergedDataCommand::ExecuteCore() {
  TdxRichEditMailMergeOptions& options = *GetDocumentModel()->MailMergeOptions();
  options.SetViewMergedData(!options.ViewMergedData());
}

// ---------------------------------------------------------------------------------------------

#define OFFICE_FIELD_COMMAND_CLASS(TClass, AId, AText, AImage)                                       \
  const TdxCommandClass& TClass::ClassInfo() {                                                       \
    static const TdxCommandClass info =                                                              \
        MakeCommandClass<TClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AText##MenuCaption, \
                                 &sdxRichEditCommand##AText##Description, AImage);                   \
    return info;                                                                                     \
  }

OFFICE_FIELD_COMMAND_CLASS(TdxCreateFieldCommand, CreateField, CreateField, String())
OFFICE_FIELD_COMMAND_CLASS(TdxUpdateFieldCommand, UpdateField, UpdateField, u"Rich Edit\\UpdateField.png")
OFFICE_FIELD_COMMAND_CLASS(TdxToggleFieldCodesCommand, ToggleFieldCodes, ToggleFieldCodes,
                           u"Rich Edit\\ToggleFieldCodes.png")
OFFICE_FIELD_COMMAND_CLASS(TdxShowAllFieldCodesCommand, ShowAllFieldCodes, ShowAllFieldCodes,
                           u"Rich Edit\\ShowAllFieldCodes.png")
OFFICE_FIELD_COMMAND_CLASS(TdxShowAllFieldResultsCommand, ShowAllFieldResults, ShowAllFieldResults,
                           u"Rich Edit\\ShowAllFieldResults.png")
OFFICE_FIELD_COMMAND_CLASS(TdxInsertPageNumberFieldCommand, InsertPageNumberField, InsertPageNumberField,
                           u"Rich Edit\\InsertPageNumber.png")
OFFICE_FIELD_COMMAND_CLASS(TdxInsertPageCountFieldCommand, InsertPageCountField, InsertPageCountField,
                           u"Rich Edit\\InsertPageCount.png")
OFFICE_FIELD_COMMAND_CLASS(TdxInsertMergeFieldCommand, InsertMailMergeField, InsertMergeField, String())
OFFICE_FIELD_COMMAND_CLASS(TdxUpdateFieldsCommand, UpdateFields, UpdateFields, String())
OFFICE_FIELD_COMMAND_CLASS(TdxInsertFieldCoreCommand, None, InsertField, String())
OFFICE_FIELD_COMMAND_CLASS(TdxInsertFieldCommand, None, InsertField, String())
OFFICE_FIELD_COMMAND_CLASS(TdxShowInsertMergeFieldFormCommand, ShowInsertMergeFieldForm,
                           ShowInsertMergeFieldForm, u"Rich Edit\\InsertDataField.png")
OFFICE_FIELD_COMMAND_CLASS(TdxToggleViewMergedDataCommand, ToggleViewMergedData, ToggleViewMergedData,
                           u"Rich Edit\\ViewMergedData.png")

#undef OFFICE_FIELD_COMMAND_CLASS

void RegisterFieldCommands() {
  for (const TdxCommandClass* commandClass :
       {&TdxCreateFieldCommand::ClassInfo(), &TdxUpdateFieldCommand::ClassInfo(),
        &TdxToggleFieldCodesCommand::ClassInfo(), &TdxShowAllFieldCodesCommand::ClassInfo(),
        &TdxShowAllFieldResultsCommand::ClassInfo(), &TdxInsertPageNumberFieldCommand::ClassInfo(),
        &TdxInsertPageCountFieldCommand::ClassInfo(), &TdxInsertMergeFieldCommand::ClassInfo(),
        &TdxUpdateFieldsCommand::ClassInfo(), &TdxShowInsertMergeFieldFormCommand::ClassInfo(),
        &TdxToggleViewMergedDataCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
