#include "richedit/model/document/DocumentModelForExport.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentLayoutService.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldResultGrowth.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"
#include "richedit/model/editing/PasteCommands.h"

void TdxCalculateDocumentVariableEventRouter::OnCalculateDocumentVariable(
    TdxDocumentModel* ASender, TdxCalculateDocumentVariableEventArgs& E) {
  TdxDocumentVariableValue value = FTargetModel->Variables()->GetVariableResult(E.VariableName, E.Arguments);
  if (value.IsEmpty()) return;
  if (value.Document && ASender != nullptr)
    ASender->MailMergeOptions()->SetKeepLastParagraph(
        value.Document->MailMergeOptions()->KeepLastParagraph());
  E.Value = std::move(value.Value);
  E.Document = std::move(value.Document);
  E.Handled = true;
}

std::unique_ptr<TdxDocumentModel> TdxDocumentModel::GetFieldResultModel() const {
  std::unique_ptr<TdxDocumentModel> result = CreateNew();
  result->SetDisableCheckDocumentModelIntegrity(DisableCheckDocumentModelIntegrity());
  result->SetModelForExport(ModelForExport());
  result->FieldOptions()->CopyFrom(*FieldOptions());
  result->SetFieldResultModel(true);
  return result;
}

void TdxDocumentModel::InheritServicesForExport(TdxDocumentModel* ADocumentModel) {
  InheritDataServices(ADocumentModel);
  InheritUriProviderService(ADocumentModel);
}

void TdxDocumentModel::LinkExportModelEvents(TdxDocumentModel& AExportModel) {
  // The copy may outlive this document: its handler then finds the token gone and does nothing.
  std::weak_ptr<bool> alive = FAliveToken;
  AExportModel.Variables()->CalculateDocumentVariable.Subscribe(
      [this, alive](TdxCalculateDocumentVariableEventArgs& AArgs) {
        if (alive.expired()) return;
        Variables()->CalculateDocumentVariable.Invoke(AArgs);
      });
}

void TdxDocumentModel::ResetTemporaryLayout() {
  if (const std::shared_ptr<IdxDocumentLayoutService> service = GetService<IdxDocumentLayoutService>())
    service->ResetLayout();
}

std::unique_ptr<TdxDocumentModelCopyCommand> TdxDocumentModel::CreateDocumentModelCopyCommand(
    TdxPieceTable* ASourcePieceTable, TdxDocumentModel* ATarget,
    const TdxDocumentModelCopyOptions* AOptions) {
  return std::make_unique<TdxDocumentModelCopyCommand>(ASourcePieceTable, ATarget, AOptions);
}

std::unique_ptr<TdxCopySectionOperation> TdxDocumentModel::CreateCopySectionOperation(
    TdxDocumentModelCopyManager* ACopyManager) {
  return std::make_unique<TdxCopySectionOperation>(ACopyManager);
}

std::unique_ptr<TdxDocumentModel> TdxDocumentModel::CreateDocumentModelForExport(
    const std::function<void(TdxDocumentModel&)>& AInitializeEmptyDocumentModel) {
  std::unique_ptr<TdxDocumentModel> result = CreateNew();
  TdxDocumentModel& target = *result;
  target.SetDisableCheckDocumentModelIntegrity(DisableCheckDocumentModelIntegrity());
  target.History()->DisableHistory();
  target.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  if (AInitializeEmptyDocumentModel) AInitializeEmptyDocumentModel(target);
  target.BookmarkOptions()->SetAllowNameResolution(BookmarkOptions()->AllowNameResolution());

  auto* main = static_cast<TdxPieceTable*>(MainPieceTable());
  const int32_t start = main->DocumentStartLogPosition();
  TdxDocumentModelCopyOptions options(start, main->DocumentEndLogPosition() - start + 1);
  options.SetDefaultPropertiesCopyOptions(TdxDefaultPropertiesCopyOptions::Always);
  options.SetCopyDocumentVariables(true);
  target.FieldOptions()->CopyFrom(*FieldOptions());
  // The copy's DOCVARIABLE fields follow this document's update rules, which CopyFrom leaves.
  target.FieldOptions()->SetUpdateDocVariablesBeforePrint(FieldOptions()->UpdateDocVariablesBeforePrint());
  target.FieldOptions()->SetUpdateDocVariablesBeforeCopy(FieldOptions()->UpdateDocVariablesBeforeCopy());
  // Before the copy: the DOCVARIABLE fields of the copy consult it while they are updated.
  target.PrintingOptions()->SetUpdateDocVariablesBeforePrint(
      PrintingOptions()->UpdateDocVariablesBeforePrint());

  target.BeginSetContentForExport();
  // Clearing the copy for its content made its variables anew: they are linked only now.
  LinkExportModelEvents(target);
  target.InheritServicesForExport(this);
  target.ExtendedDocumentProperties()->SetPages(ExtendedDocumentProperties()->Pages());
  // While the copy's fields are updated it has a layout of its own, so that its page numbers
  // are those of the copy; the layout service goes again with the copy's content setting.
  const std::shared_ptr<IdxDocumentLayoutService> layoutService = GetService<IdxDocumentLayoutService>();
  // The copy's fields are updated story by story as the copy is made: one update of the whole
  // copy, counted against what this document holds, as the copy is empty when it begins.
  const TdxFieldResultGrowthScope growth(target, TdxFieldResultGrowth::TextLength(*this));
  platform::TryFinally(
      [&] {
        platform::TryFinally(
            [&] {
              if (layoutService) layoutService->CreateService(target);
              const std::unique_ptr<TdxDocumentModelCopyCommand> command =
                  CreateDocumentModelCopyCommand(main, &target, &options);
              command->SetUpdateFieldOperationType(TdxUpdateFieldOperationType::CreateModelForExport);
              command->SetUpdateIntervals(true);
              // The command fixes the last paragraph before it updates the copy's fields.
              command->SetFixLastParagraph(true);
              command->Execute();
              if (options.CopyDocumentVariables())
                for (const String& name : Variables()->GetVariableNames())
                  target.Variables()->Add(name, Variables()->GetItem(name));
              target.UpdateTableOfContents();
              // The document-wide settings, the variables' print update among them; still inside
              // the content setting, so that the copy's history stays empty.
              target.DocumentProperties()->CopyFrom(DocumentProperties()->Info());
            },
            [&] {
              if (layoutService) layoutService->RemoveService(target);
            });
      },
      [&] { target.EndSetContentForExport(TdxDocumentModelChangeType::LoadNewDocument, false); });

  target.PrintingOptions()->SetEnablePageBackgroundOnPrint(PrintingOptions()->EnablePageBackgroundOnPrint());
  if (std::shared_ptr<IdxDocumentModelForExportService> service =
          GetService<IdxDocumentModelForExportService>())
    service->DocumentModelForExportCreated(*this, target);
  // The content setting may end with a new history of its own, never switched off; enabling
  // one that is on changes nothing.
  target.History()->EnableHistory();
  return result;
}
