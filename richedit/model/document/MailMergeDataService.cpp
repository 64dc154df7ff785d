/*
 * Supplies merge fields with values from a bound record set and steps through its records during a
 * merge. A field request goes from the service through the document's field map, or failing that
 * the column name, to the data controller, which reads the current record of the set. A merge run
 * gets a service and controller of its own, already on the first record, and ends by dropping that
 * controller. Controllers share the record set itself, so its current position is common to all
 * that are bound to it.
 */
#include "richedit/model/document/MailMergeDataService.h"

#include <algorithm>
#include <utility>

#include "platform/core/Format.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"

// In-memory records

void TdxMailMergeMemoryRecordSet::AddRecord(std::vector<platform::Variant> AValues) {
  // Checked before anything is stored, so a refused row leaves the records unchanged.
  if (AValues.size() > FFieldNames.size())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AValues", static_cast<int64_t>(AValues.size()));
  // Every stored row is exactly as wide as the header, which lets GetValue index a row after
  // checking the column against FieldCount() alone. With three columns, a row of one value is
  // stored as that value and two nulls.
  AValues.resize(FFieldNames.size(), platform::Variant(platform::VariantNull{}));
  FRecords.push_back(std::move(AValues));
}

// The position past the last record cannot be set here: with 3 records, index 3 is ignored just as
// -1 is. Only Next gets there.
void TdxMailMergeMemoryRecordSet::SetCurrentRecord(int32_t AIndex) {
  if (AIndex >= 0 && AIndex < RecordCount()) FCurrent = AIndex;
}

String TdxMailMergeMemoryRecordSet::FieldName(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < FieldCount() ? FFieldNames[static_cast<size_t>(AIndex)] : String();
}

void TdxMailMergeMemoryRecordSet::Next() {
  // The position stops at RecordCount(). With 2 records it goes 0, 1, 2 and stays at 2, where
  // CurrentRecord() reports -1; a record added then becomes the current one.
  if (!Eof()) ++FCurrent;
}

platform::Variant TdxMailMergeMemoryRecordSet::GetValue(int32_t AFieldIndex) const {
  // Eof() also holds for a set without records, so FCurrent is a valid row index below.
  if (Eof() || AFieldIndex < 0 || AFieldIndex >= FieldCount())
    return platform::Variant(platform::VariantNull{});
  return FRecords[static_cast<size_t>(FCurrent)][static_cast<size_t>(AFieldIndex)];
}

// Data controller

int32_t TdxRichEditDataControllerAdapter::ActiveRecord() const {
  return FDataSource && FDataSource->Active() ? FDataSource->CurrentRecord() : -1;
}

int32_t TdxRichEditDataControllerAdapter::RecordCount() const {
  return FDataSource && FDataSource->Active() ? FDataSource->RecordCount() : 0;
}

void TdxRichEditDataControllerAdapter::SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) {
  // Binding the same set again raises no event. A null value drops the binding and does raise it.
  if (AValue == FDataSource) return;
  FDataSource = std::move(AValue);
  DataSourceChanged.Invoke();
}

bool TdxRichEditDataControllerAdapter::First() {
  // A merge of the selected record must not rewind: the record the set stands on is the one to
  // merge.
  if (FMergeRecords == TdxRichEditMergeRecords::Selected) return true;
  if (!FDataSource || !FDataSource->Active()) return false;
  FDataSource->First();
  // Raised after the move, so handlers read the new record; it is raised for an empty set too,
  // where the result is false.
  CurrentRowChanged.Invoke();
  return !FDataSource->Eof();
}

bool TdxRichEditDataControllerAdapter::Next() {
  // Ends a merge of the selected record after its single pass. With all of 3 records, First and
  // two calls of Next return true and the third Next returns false, which gives three passes.
  if (FMergeRecords == TdxRichEditMergeRecords::Selected) return false;
  if (!FDataSource || !FDataSource->Active()) return false;
  FDataSource->Next();
  CurrentRowChanged.Invoke();
  return !FDataSource->Eof();
}

// The first matching column wins when names repeat: for "Name" and "NAME" the result is 0. Despite
// being const, a failed lookup adds to the mutable list of unknown names. That list is compared
// exactly, so "city" and "City" are two entries in it.
int32_t TdxRichEditDataControllerAdapter::GetColumnIndex(const String& AName) const {
  if (FDataSource)
    for (int32_t i = 0; i < FDataSource->FieldCount(); ++i)
      if (platform::SameTextAscii(FDataSource->FieldName(i), AName)) return i;
  if (std::find(FComplexColumnNames.begin(), FComplexColumnNames.end(), AName) == FComplexColumnNames.end())
    FComplexColumnNames.push_back(AName);
  return -1;
}

platform::Variant TdxRichEditDataControllerAdapter::GetCurrentRowValue(int32_t AColumnIndex) const {
  // The -1 of a failed column lookup ends here as null, so callers can pass an index on without
  // testing it. IsReady() also guarantees a non-null source for the calls that follow.
  if (!IsReady() || AColumnIndex < 0 || AColumnIndex >= FDataSource->FieldCount())
    return platform::Variant(platform::VariantNull{});
  return FDataSource->GetValue(AColumnIndex);
}

std::vector<String> TdxRichEditDataControllerAdapter::GetColumnNames() const {
  std::vector<String> result;
  if (!IsReady()) return result;
  for (int32_t i = 0; i < FDataSource->FieldCount(); ++i) result.push_back(FDataSource->FieldName(i));
  return result;
}

// Data service

TdxMailMergeDataService::TdxMailMergeDataService(
    std::unique_ptr<TdxRichEditDataControllerAdapterBase> ADataController,
    TdxMailMergeProperties* AProperties)
    : FDataController(std::move(ADataController)), FProperties(AProperties) {}

// Callers must check BoundMode() first, even when they want only the placeholder. In mode None the
// field "City" yields "<<City>>" and no record is read.
platform::Variant TdxMailMergeDataService::GetFieldValue(const String& AFieldName,
                                                         const String& AMappedFieldName,
                                                         TdxMailMergeDataMode AMode) {
  if (!BoundMode()) TdxRichEditExceptions::RaiseInternalError();
  if (AMode == TdxMailMergeDataMode::None)
    return platform::Variant(platform::Format(u"<<%s>>", {AFieldName}));
  const bool mapped = !AMappedFieldName.empty();
  // A mapped name is looked up among the map names, otherwise the field name among the map's
  // column names.
  int32_t index = FindMappedColumnIndex(mapped ? AMappedFieldName : AFieldName, mapped);
  // Only a negative index falls back to the record set's own column names. A map pointing at
  // column 7 of a set with 5 columns is not retried by name and reads as null.
  if (index < 0) index = FDataController->GetColumnIndex(AFieldName);
  return FDataController->GetCurrentRowValue(index);
}

int32_t TdxMailMergeDataService::FindMappedColumnIndex(const String& AName, bool AMapped) const {
  if (!FProperties) return -1;
  const TdxDataSourceObjectProperties& properties = FProperties->DataSourceObjectProperties();
  const TdxFieldMapData* map =
      AMapped ? properties.FindMapDataByMapName(AName) : properties.FindMapDataByColumnName(AName);
  return map ? map->ColumnIndex() : -1;
}

int32_t TdxMailMergeDataService::GetActiveRecord() const {
  return FDataController ? FDataController->ActiveRecord() : -1;
}

int32_t TdxMailMergeDataService::GetRecordCount() const {
  return FDataController ? FDataController->RecordCount() : 0;
}

bool TdxMailMergeDataService::MoveFirstRecord() { return FDataController && FDataController->First(); }

bool TdxMailMergeDataService::MoveNextRecord() { return FDataController && FDataController->Next(); }

// The run's service shares the field map of this one through the unowned FProperties, which must
// therefore outlive both.
std::shared_ptr<IdxMailMergeDataService> TdxMailMergeDataService::CreateService(
    std::unique_ptr<TdxRichEditDataControllerAdapterBase> ADataController) {
  return std::make_shared<TdxMailMergeDataService>(std::move(ADataController), FProperties);
}

std::unique_ptr<TdxRichEditDataControllerAdapterBase> TdxMailMergeDataService::CreateDataController() {
  return std::make_unique<TdxRichEditDataControllerAdapter>();
}

std::shared_ptr<IdxMailMergeDataService> TdxMailMergeDataService::StartMailMerge(
    const IdxMailMergeOptions& AOptions) {
  std::unique_ptr<TdxRichEditDataControllerAdapterBase> controller = CreateDataController();
  if (!controller) return nullptr;
  // Must be set before MoveFirstRecord below, because it decides whether the set is rewound or
  // stays on its current record.
  controller->SetMergeRecords(AOptions.MergeRecords());
  // A source given in the options replaces the template's and has to be ready. Without one the run
  // binds to the same record set as this service, so advancing the merge also moves the template's
  // current record.
  if (AOptions.DataSource()) {
    controller->SetDataSource(AOptions.DataSource());
    if (!controller->IsReady()) return nullptr;
  } else {
    controller->SetDataSource(FDataController ? FDataController->DataSource() : nullptr);
  }
  std::shared_ptr<IdxMailMergeDataService> result = CreateService(std::move(controller));
  if (!result || !result->MoveFirstRecord()) return nullptr;
  return result;
}

// The caller may still hold the service afterwards. It then has no controller and answers -1, 0 or
// false, while GetFieldValue raises. A service of another class is left untouched.
void TdxMailMergeDataService::EndMailMerge(IdxMailMergeDataService& AService) {
  if (auto* service = dynamic_cast<TdxMailMergeDataService*>(&AService)) service->DestroyDataController();
}

std::shared_ptr<TdxMailMergeDataService> TdxMailMergeDataService::GetOrRegister(
    TdxDocumentModel& ADocumentModel) {
  // A registered service counts only if it is of this class; one of another kind is replaced
  // below.
  if (auto found = std::dynamic_pointer_cast<TdxMailMergeDataService>(
          ADocumentModel.GetService<IdxMailMergeDataService>()))
    return found;
  auto service = std::make_shared<TdxMailMergeDataService>(
      std::make_unique<TdxRichEditDataControllerAdapter>(), ADocumentModel.MailMergeProperties());
  // Both identities are cleared before the one object is added under both, so field updates and
  // merges read through the same controller.
  ADocumentModel.RemoveService<IdxFieldDataService>();
  ADocumentModel.RemoveService<IdxMailMergeDataService>();
  ADocumentModel.AddService<IdxFieldDataService>(service);
  ADocumentModel.AddService<IdxMailMergeDataService>(service);
  return service;
}

void TdxMailMergeDataService::SetDataSource(TdxDocumentModel& ADocumentModel,
                                            std::shared_ptr<IdxMailMergeRecordSet> ADataSource) {
  GetOrRegister(ADocumentModel)->DataController()->SetDataSource(std::move(ADataSource));
  // Has to follow the binding, so that the fields are calculated from the new records.
  UpdateMailMergeFields(ADocumentModel);
}

// Only asks for the service and never registers one, so reading the names leaves the document's
// services as they are.
std::vector<TdxMergeFieldName> GetDatabaseFieldNames(TdxDocumentModel& ADocumentModel) {
  std::vector<TdxMergeFieldName> result;
  auto service = std::dynamic_pointer_cast<TdxMailMergeDataService>(
      ADocumentModel.GetService<IdxMailMergeDataService>());
  if (!service || !service->DataController()) return result;
  for (const String& name : service->DataController()->GetColumnNames()) result.emplace_back(name);
  return result;
}
