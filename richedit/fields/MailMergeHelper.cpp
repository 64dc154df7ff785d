/*
 * Merges a template document with the records of a data source into a target document.
 * ExecuteMailMerge starts the merge on a data service, and ExecuteMailMergeCore then runs
 * ProcessRecord once per record. Each record gets a temporary model with a copy of the template;
 * its fields are updated from the current record, and the content is appended to the end of the
 * target. Events before the merge and around each record can stop it by answering false.
 * TdxMailMergeFieldUpdater does the field step, and TdxMailMergeHelper adds what depends on the
 * merge mode, such as the section between two records.
 */
#include "richedit/fields/MailMergeHelper.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/core/TryFinally.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/UriStreamService.h"

// Record field update

void TdxMailMergeFieldUpdater::UpdateFields() {
  TdxFieldUpdater updater(FPieceTable);
  // Must be set before UpdateFields, which otherwise reads merge data the way the document views
  // it.
  updater.SetMailMergeDataMode(TdxMailMergeDataMode::FinalMerging);
  updater.UpdateFields(TdxUpdateFieldOperationType::Normal);
  // Nested fields come before the field that holds them, so a merge field inside another one's
  // code is replaced first and the outer field's code, read after it, holds its value. Removing
  // a field removes it and any field left in its code, all at or before its own index.
  const TdxFieldCollectionBase& fields = FPieceTable.Fields();
  // The header has no increment because a removal shifts the indexes; each path in the body sets i
  // itself.
  for (int32_t i = 0; i < fields.Count();) {
    TdxField* field = fields[i];
    // Locked fields and fields with updating disabled are not parsed, so they stay in the record
    // as fields.
    const std::unique_ptr<TdxCalculatedFieldBase> parsed =
        field->Locked() || field->DisableUpdate()
            ? nullptr
            : TdxFieldCalculatorService::ParseField(FPieceTable, *field);
    // A field that cannot be parsed, or whose type does not use merge data, stays a live field in
    // the merged document.
    if (!parsed || !parsed->GetMergeUsage().Contains(TdxFieldMergeUsage::MergeData)) {
      ++i;
      continue;
    }
    const int32_t before = fields.Count();
    FPieceTable.DeleteFieldWithoutResult(field);
    // Moves to the field that followed the removed one. With i = 2 and five fields, removing field
    // 2 and one left in its code leaves three: 2 + 1 - 2 = 1, where the former field 3 now stands.
    // The field pointer must not be used after the removal.
    i = i + 1 - (before - fields.Count());
  }
}

// Merge driver

namespace {

TdxSection* LastSection(TdxDocumentModel& AModel) {
  return AModel.GetSection(AModel.Sections()->Count() - 1);
}

// Walks the target's styles and overwrites those the source also has by name. Styles found on one
// side only are neither added nor removed; adding is left to CopyStylesFromSource.
void CopySameNamedStyles(const TdxStyleCollectionBase& ATarget, const TdxStyleCollectionBase& ASource) {
  for (int32_t i = 0; i < ATarget.Count(); ++i) {
    TdxStyleBase* target = ATarget.GetItem(i);
    if (TdxStyleBase* source = ASource.GetStyleByName(target->StyleName())) target->CopyProperties(*source);
  }
}

template <typename TSections>
void CopyHeaderFooter(TdxMailMergeHelperBase& AHelper, TSections& ASource, TSections& ATarget,
                      TdxRichEditHeaderFooterType AType,
                      void (TdxMailMergeHelperBase::*AAppend)(TdxPieceTable&, TdxPieceTable&)) {
  auto* source = ASource.GetObject(AType);
  // A header or footer type the source lacks leaves the target's own untouched.
  if (!source) return;
  ATarget.Add(AType);
  // Fetched after Add, so that a type the target did not have before is found now.
  auto* target = ATarget.GetObject(AType);
  if (!target) return;
  (AHelper.*AAppend)(*static_cast<TdxPieceTable*>(source->PieceTable()),
                     *static_cast<TdxPieceTable*>(target->PieceTable()));
}

}  // namespace

// Null options are replaced by default ones, so the other methods use FOptions without a test. The
// source model is used here already and must not be null.
TdxMailMergeHelperBase::TdxMailMergeHelperBase(TdxDocumentModel* ASourceModel,
                                               std::shared_ptr<IdxMailMergeOptions> AOptions)
    : FSourceModel(ASourceModel),
      FOptions(AOptions ? std::move(AOptions) : std::make_shared<TdxMailMergeOptions>()),
      FProgressIndication(std::make_unique<TdxProgressIndication>(ASourceModel->ServiceManager())) {}

// Works on a copy of the options, so changes the caller makes to its own object later do not reach
// the merge.
TdxMailMergeHelperBase::TdxMailMergeHelperBase(TdxDocumentModel* ASourceModel,
                                               const TdxMailMergeOptions& AOptions)
    : TdxMailMergeHelperBase(ASourceModel, std::make_shared<TdxMailMergeOptions>(AOptions)) {}

void TdxMailMergeHelperBase::ExecuteMailMerge(TdxDocumentModel& ATargetModel) {
  const std::shared_ptr<IdxMailMergeDataService> service =
      FSourceModel->GetService<IdxMailMergeDataService>();
  // Without a data source in the options, the document's own service must be there and bound to
  // data; otherwise the call returns and leaves the target as it was.
  if (!FOptions->DataSource() && (!service || !service->BoundMode())) return;
  std::shared_ptr<IdxMailMergeDataService> mergeService;
  if (service) {
    mergeService = service->StartMailMerge(*FOptions);
  } else {
    // A template without merge data of its own merges from the records the options give.
    TdxMailMergeDataService own(std::make_unique<TdxRichEditDataControllerAdapter>(),
                                FSourceModel->MailMergeProperties());
    // The local service is destroyed at the end of this block; only the service it returned
    // carries the merge on.
    mergeService = own.StartMailMerge(*FOptions);
  }
  // When no merge could be started, the target is left unchanged and no event is raised.
  if (!mergeService) return;
  // The end call goes to the service StartMailMerge returned, not to the document's own one, and
  // it is also made when a record raises.
  platform::TryFinally([&] { ExecuteMailMergeCore(ATargetModel, mergeService); },
                       [&] { mergeService->EndMailMerge(*mergeService); });
}

void TdxMailMergeHelperBase::ExecuteMailMergeCore(TdxDocumentModel& ATargetModel,
                                                  std::shared_ptr<IdxMailMergeDataService> AService) {
  // Comes before the first record because AppendPieceTable keeps the destination's styles: text
  // copied in takes its look from what the target holds by then. It also comes before the started
  // event, so a handler that refuses the merge leaves a target with the template's properties and
  // styles but no records.
  CopyDocumentPropertiesAndStyles(ATargetModel);
  if (!RaiseStartedEvent(ATargetModel)) return;
  // Must follow the started event: TdxMailMergeHelper takes the description from that event's
  // arguments. A refused merge returns before this line and so has no progress to end.
  FProgressIndication->Begin(GetOperationDescription(), 0, 0, AService->GetRecordCount());
  // Both services are fetched once and handed to every record model; either may be null, and
  // SetRecordModelServices then adds none.
  const std::shared_ptr<IdxFieldCalculatorService> calculator =
      FSourceModel->GetService<IdxFieldCalculatorService>();
  const std::shared_ptr<IdxUriStreamService> uriService = FSourceModel->GetService<IdxUriStreamService>();
  for (bool first = true;; first = false) {
    // The record the service stands on is processed before the first move, so no record is skipped
    // at the start. A false from ProcessRecord ends the whole merge without moving on; records
    // appended so far stay, and the steps after the loop still run.
    if (!ProcessRecord(ATargetModel, AService, first, uriService, calculator) || !AService->MoveNextRecord())
      break;
    FProgressIndication->SetProgress(AService->GetActiveRecord());
  }
  static_cast<TdxPieceTable*>(ATargetModel.MainPieceTable())->FixLastParagraph();
  ATargetModel.Selection()->SetStart(0);
  ATargetModel.Selection()->SetEnd(0);
  FProgressIndication->End();
  RaiseFinishedEvent(ATargetModel);
}

bool TdxMailMergeHelperBase::ProcessRecord(
    TdxDocumentModel& ATargetModel, const std::shared_ptr<IdxMailMergeDataService>& AService,
    bool AIsFirstRecord, const std::shared_ptr<IdxUriStreamService>& AUriStreamService,
    const std::shared_ptr<IdxFieldCalculatorService>& AFieldCalculatorService) {
  std::unique_ptr<TdxDocumentModel> record = ATargetModel.CreateNew();
  record->SetModelForExport(true);
  record->SetIntermediateModel(true);
  // The record's fields follow the template's field options; the one this model keeps is
  // whether pasted fields are updated.
  record->CopyPasteOptions().UpdateFieldsOnPaste = FSourceModel->CopyPasteOptions().UpdateFieldsOnPaste;
  // Setting content clears the document, its variables too: the router goes on after that.
  record->BeginSetContent();
  // The handler below holds this local by reference. It is destroyed before the record model,
  // which is declared earlier, so the subscription has to be removed before the function ends.
  TdxCalculateDocumentVariableEventRouter router(&ATargetModel);
  TdxDocumentVariableCollection& variables = *record->Variables();
  const auto token = variables.CalculateDocumentVariable.Subscribe(
      [&router, model = record.get()](TdxCalculateDocumentVariableEventArgs& AArgs) {
        router.OnCalculateDocumentVariable(model, AArgs);
      });
  const auto detach = [&] { variables.CalculateDocumentVariable.Unsubscribe(token); };
  try {
    auto* sourceMain = static_cast<TdxPieceTable*>(FSourceModel->MainPieceTable());
    // The length counts the end position too, and with it the last paragraph mark: start 0 and end
    // 11 give 12 positions.
    TdxDocumentModelCopyOptions options(
        sourceMain->DocumentStartLogPosition(),
        sourceMain->DocumentEndLogPosition() - sourceMain->DocumentStartLogPosition() + 1);
    options.SetCopyDocumentVariables(true);
    TdxDocumentModelCopyCommand command(sourceMain, record.get(), &options);
    command.SetFixLastParagraph(ShouldFixLastParagraph(*sourceMain));
    // The fields are updated later, in CalculateRecord, when the record model has its data
    // services.
    command.SetSuppressFieldsUpdate(true);
    command.Execute();
    // The record's fields read the template's variables where the merged document has none.
    TdxDocumentVariableCollection& sourceVariables = *FSourceModel->Variables();
    for (const String& name : sourceVariables.GetVariableNames())
      variables.Add(name, sourceVariables.GetItem(name));
    // The raise lands in the catch block below, so the content set is still closed and the handler
    // detached.
    if (!AService->BoundMode()) TdxRichEditExceptions::RaiseInternalError();
    SetRecordModelServices(*record, AService, AUriStreamService, AFieldCalculatorService);
  } catch (...) {
    // A record whose copy failed is not merged: what it holds is not the template.
    try {
      // Closes the BeginSetContent above on the failure path. An error raised here is dropped, so
      // that the caller gets the first one from the rethrow below.
      record->EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
    } catch (...) {
    }
    detach();
    throw;
  }
  record->EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  bool result = false;
  // detach also runs when the merge of the record raises, while the router still exists.
  platform::TryFinally([&] { result = MergeRecord(ATargetModel, *record, AIsFirstRecord); }, detach);
  return result;
}

// A record refused by either event is not appended, and the false result makes
// ExecuteMailMergeCore stop.
bool TdxMailMergeHelperBase::MergeRecord(TdxDocumentModel& ATargetModel, TdxDocumentModel& ARecordModel,
                                         bool AIsFirstRecord) {
  const bool result = CalculateRecord(ATargetModel, ARecordModel);
  if (result) AppendRecord(ATargetModel, ARecordModel, AIsFirstRecord);
  return result;
}

bool TdxMailMergeHelperBase::CalculateRecord(TdxDocumentModel& ATargetModel, TdxDocumentModel& ARecordModel) {
  PrepareRecordModel(ARecordModel);
  // Raised before the fields are updated, so changes a handler makes to the record's fields are
  // still taken into account.
  if (!RaiseRecordStartedEvent(ATargetModel, ARecordModel)) return false;
  // The record's numbers are written with the template's separators.
  ARecordModel.MailMergeOptions()->SetCustomSeparators(FSourceModel->MailMergeOptions()->CustomSeparators());
  UpdateRecordFields(ARecordModel);
  // Raised when the fields show their results but before the record is appended: a handler can
  // still change the content, or drop the record by answering false.
  return RaiseRecordFinishedEvent(ATargetModel, ARecordModel);
}

void TdxMailMergeHelperBase::AppendRecord(TdxDocumentModel& ATargetModel, TdxDocumentModel& ARecordModel,
                                          bool AIsFirstRecord) {
  // The order matters: the separator opens the section the record goes into, the content follows,
  // and only then do the properties and headers go to the section that is last by then.
  InsertRecordSeparator(ATargetModel, AIsFirstRecord);
  AppendPieceTable(*static_cast<TdxPieceTable*>(ARecordModel.MainPieceTable()),
                   *static_cast<TdxPieceTable*>(ATargetModel.MainPieceTable()));
  CopyLastSectionFromSource(ARecordModel, ATargetModel);
  CopyRecordHeadersFooters(ARecordModel, ATargetModel);
}

void TdxMailMergeHelperBase::AppendPieceTable(TdxPieceTable& ASource, TdxPieceTable& ATarget) {
  // Styles of the same name follow the target, which CopyDocumentPropertiesAndStyles has prepared
  // from the template.
  TdxDocumentModelCopyManager manager(&ASource, &ATarget, TdxParagraphNumerationCopyOptions::CopyAlways,
                                      TdxFormattingCopyOptions::UseDestinationStyles);
  // The end is read anew for each call, since every append moves it.
  manager.TargetPosition() = GetTargetPosition(ATarget);
  TdxCopySectionOperation operation(&manager);
  operation.SetFixLastParagraph(true);
  const int32_t start = ASource.DocumentStartLogPosition();
  // The added 1 takes in the last paragraph mark, as in the copy of the template.
  operation.Execute(start, ASource.DocumentEndLogPosition() - start + 1, false);
}

// ASourceModel is the record model here, not the template in FSourceModel. Where no section is
// inserted between records, the record appended last decides the properties of the target's last
// section.
void TdxMailMergeHelperBase::CopyLastSectionFromSource(TdxDocumentModel& ASourceModel,
                                                       TdxDocumentModel& ATargetModel) {
  CopySectionProperties(*LastSection(ATargetModel), *LastSection(ASourceModel));
}

TdxDocumentModelPosition TdxMailMergeHelperBase::GetTargetPosition(TdxPieceTable& ATargetPieceTable) {
  return TdxDocumentModelPosition::FromDocumentEnd(&ATargetPieceTable);
}

void TdxMailMergeHelperBase::CopyRecordHeadersFooters(TdxDocumentModel& ARecordModel,
                                                      TdxDocumentModel& ATargetModel) {
  // InsertRecordSeparator adds a section per record in the new-section mode only; in other modes
  // this step would append each record's headers to the same section. It is also skipped when the
  // options link headers and footers to the previous section.
  if (!IsNewSectionMode() || FOptions->HeaderFooterLinkToPrevious()) return;
  UpdateSectionHeadersFooters(*LastSection(ARecordModel), *LastSection(ATargetModel));
}

// Headers and footers are each tried in all three types. The text is added at the end of the
// target's header or footer, so content already there is kept.
void TdxMailMergeHelperBase::UpdateSectionHeadersFooters(TdxSection& ASource, TdxSection& ATarget) {
  using TType = TdxRichEditHeaderFooterType;
  for (TType type : {TType::Odd, TType::Even, TType::First})
    CopyHeaderFooter(*this, *ASource.Headers(), *ATarget.Headers(), type,
                     &TdxMailMergeHelperBase::AppendPieceTable);
  for (TType type : {TType::Odd, TType::Even, TType::First})
    CopyHeaderFooter(*this, *ASource.Footers(), *ATarget.Footers(), type,
                     &TdxMailMergeHelperBase::AppendPieceTable);
}

void TdxMailMergeHelperBase::CopyDocumentPropertiesAndStyles(TdxDocumentModel& ATargetModel) {
  TdxDocumentModel& source = *FSourceModel;
  ATargetModel.DocumentProperties()->CopyFrom(source.DocumentProperties()->Info());
  ATargetModel.DefaultCharacterProperties()->CopyFrom(source.DefaultCharacterProperties()->Info());
  ATargetModel.DefaultParagraphProperties()->CopyFrom(source.DefaultParagraphProperties()->Info());
  CopySameNamedStyles(*ATargetModel.CharacterStyles(), *source.CharacterStyles());
  CopySameNamedStyles(*ATargetModel.ParagraphStyles(), *source.ParagraphStyles());
  CopySameNamedStyles(*ATargetModel.TableStyles(), *source.TableStyles());
  CopySameNamedStyles(*ATargetModel.TableCellStyles(), *source.TableCellStyles());
  // Styles with the same name are always brought in line above; this option decides only whether
  // the template's styles are copied over as well.
  if (FOptions->CopyTemplateStyles()) CopyStylesFromSource(ATargetModel, source);
}

void TdxMailMergeHelperBase::CopyStylesFromSource(TdxDocumentModel& ATargetModel,
                                                  TdxDocumentModel& ASourceModel) {
  // The target's capabilities decide, not the template's: a kind of formatting the target does not
  // allow brings no styles with it.
  const TdxDocumentCapabilitiesOptions& capabilities = *ATargetModel.DocumentCapabilities();
  if (capabilities.CharacterFormattingAllowed())
    for (int32_t i = 0; i < ASourceModel.CharacterStyles()->Count(); ++i)
      ASourceModel.CharacterStyles()->GetItem(i)->Copy(&ATargetModel);
  if (capabilities.ParagraphFormattingAllowed())
    for (int32_t i = 0; i < ASourceModel.ParagraphStyles()->Count(); ++i)
      ASourceModel.ParagraphStyles()->GetItem(i)->Copy(&ATargetModel);
  if (capabilities.TablesAllowed())
    for (int32_t i = 0; i < ASourceModel.TableStyles()->Count(); ++i)
      ASourceModel.TableStyles()->GetItem(i)->Copy(&ATargetModel);
}

// Each service is removed before the new one is added, so that no service the new model came with
// answers in its place. A null argument leaves the record without one of that kind.
void TdxMailMergeHelperBase::SetRecordModelServices(
    TdxDocumentModel& ARecordModel, const std::shared_ptr<IdxMailMergeDataService>& AService,
    const std::shared_ptr<IdxUriStreamService>& AUriStreamService,
    const std::shared_ptr<IdxFieldCalculatorService>& AFieldCalculatorService) {
  ARecordModel.RemoveService<IdxFieldDataService>();
  // The same object serves fields and merge alike, so the record's fields read the record that
  // MoveNextRecord last moved to.
  if (AService) ARecordModel.AddService<IdxFieldDataService>(AService);
  ARecordModel.RemoveService<IdxMailMergeDataService>();
  if (AService) ARecordModel.AddService<IdxMailMergeDataService>(AService);
  ARecordModel.RemoveService<IdxFieldCalculatorService>();
  if (AFieldCalculatorService) ARecordModel.AddService<IdxFieldCalculatorService>(AFieldCalculatorService);
  ARecordModel.RemoveService<IdxUriStreamService>();
  if (AUriStreamService) ARecordModel.AddService<IdxUriStreamService>(AUriStreamService);
}

void TdxMailMergeHelperBase::UpdateModelFields(TdxDocumentModel& AModel) {
  // Groups the field updates of all piece tables into one update of the model.
  AModel.RunInUpdate([&] { UpdatePieceTablesFields(AModel); });
}

void TdxMailMergeHelperBase::UpdatePieceTablesFields(TdxDocumentModel& AModel) {
  // Covers the other piece tables of the record as well as its main text; one that is not a
  // TdxSimplePieceTable is passed over.
  for (TdxCustomPieceTable* pieceTable : AModel.GetPieceTables(false))
    if (auto* simple = dynamic_cast<TdxSimplePieceTable*>(pieceTable)) UpdatePieceTableFields(*simple);
}

void TdxMailMergeHelperBase::UpdatePieceTableFields(TdxSimplePieceTable& APieceTable) {
  TdxMailMergeFieldUpdater(APieceTable).UpdateFields();
}

bool TdxMailMergeHelperBase::RaiseRecordStartedEvent(TdxDocumentModel& ATargetModel,
                                                     TdxDocumentModel& ARecordModel) {
  TdxMailMergeRecordStartedEventArgs args(&ATargetModel, &ARecordModel);
  return FSourceModel->MailMergeEvents()->RaiseMailMergeRecordStarted(args);
}

bool TdxMailMergeHelperBase::RaiseRecordFinishedEvent(TdxDocumentModel& ATargetModel,
                                                      TdxDocumentModel& ARecordModel) {
  TdxMailMergeRecordFinishedEventArgs args(&ATargetModel, &ARecordModel);
  return FSourceModel->MailMergeEvents()->RaiseMailMergeRecordFinished(args);
}

void TdxMailMergeHelperBase::RaiseFinishedEvent(TdxDocumentModel& ATargetModel) {
  TdxMailMergeFinishedEventArgs args(&ATargetModel);
  FSourceModel->MailMergeEvents()->RaiseMailMergeFinished(args);
}

// Merge of the API and the command

String TdxMailMergeHelper::GetOperationDescription() const {
  // Empty until RaiseStartedEvent has run; after that, the description held by the event's
  // arguments, which a handler may have changed.
  return FStartedArgs ? FStartedArgs->OperationDescription() : String();
}

void TdxMailMergeHelper::InsertRecordSeparator(TdxDocumentModel& ATargetModel, bool AIsFirstRecord) {
  // No section goes before the first record, or the merged document would begin with an empty one.
  if (GetMergeMode() != TdxRichEditMergeMode::NewSection || AIsFirstRecord) return;
  // The section mark takes the place of the empty paragraph the last copy left, so that a new
  // record's page does not begin with a blank line.
  static_cast<TdxPieceTable*>(ATargetModel.MainPieceTable())->FixLastParagraph();
  LastSection(ATargetModel)->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::NextPage);
  // The end position is read after FixLastParagraph, which can move it.
  ATargetModel.InsertSection(ATargetModel.MainPieceTable()->DocumentEndLogPosition(), true);
}

bool TdxMailMergeHelper::RaiseStartedEvent(TdxDocumentModel& ATargetModel) {
  // Kept in a member because GetOperationDescription reads it after the event has returned; each
  // new merge replaces it.
  FStartedArgs = std::make_unique<TdxMailMergeStartedEventArgs>(&ATargetModel);
  return GetSourceModel()->MailMergeEvents()->RaiseMailMergeStarted(*FStartedArgs);
}

// True only when tables are to be joined and the template ends with a table followed by an empty
// paragraph, which would otherwise stand between the tables of two records.
bool TdxMailMergeHelper::ShouldFixLastParagraph(TdxPieceTable& ASourcePieceTable) {
  if (GetMergeMode() != TdxRichEditMergeMode::JoinTables) return false;
  const TdxParagraphCollection& paragraphs = *ASourcePieceTable.Paragraphs();
  const int32_t count = paragraphs.Count();
  // With a single paragraph, count - 2 below would be -1, and there is no table before it to look
  // for.
  if (count <= 1) return false;
  const TdxParagraph* last = paragraphs.GetItem(count - 1);
  // A length of at most 1 means that the paragraph holds nothing but its mark. The paragraph
  // before it, at count - 2, must lie in a table cell.
  return last->Length() <= 1 && ASourcePieceTable.TableCellsManager()->GetCell(count - 2) != nullptr;
}
