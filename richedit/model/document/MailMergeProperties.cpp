/*
 * Holds a document's mail-merge settings and field maps, reports changes to them, and connects
 * them to the document model. Setters store a value and raise an event only when it differs; for
 * the view switch the model subscribes to that event and updates its fields. The options object
 * keeps little itself: it reads and writes the model's properties, copy options and data service,
 * then announces the change. The merge events let handlers cancel a step and reach the documents
 * involved through servers made on demand. The model creates its properties, options and events on
 * first request.
 */
#include "richedit/model/document/MailMergeProperties.h"

#include <utility>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/SimplePieceTable.h"

// Merge field names

int32_t TdxMergeFieldName::CompareTo(const TdxMergeFieldName& AOther) const {
  // The display name alone decides the order; nothing else in the object is compared.
  return platform::CompareTextAscii(FDisplayName, AOther.FDisplayName);
}

// Field map data

template <typename T>
void TdxFieldMapData::Store(T& AField, const T& AValue) {
  // An unchanged value raises nothing. Otherwise the event comes after the store, so a handler
  // reads the new value, but it is told neither which field changed nor what it held before.
  if (AField == AValue) return;
  AField = AValue;
  Changed.Invoke(*this);
}

void TdxFieldMapData::SetColumnIndex(int32_t AValue) { Store(FColumnIndex, AValue); }
void TdxFieldMapData::SetDynamicAddress(bool AValue) { Store(FDynamicAddress, AValue); }
void TdxFieldMapData::SetMappedName(const String& AValue) { Store(FMappedName, AValue); }
void TdxFieldMapData::SetColumnName(const String& AValue) { Store(FColumnName, AValue); }
void TdxFieldMapData::SetFieldType(TdxMailMergeFieldType AValue) { Store(FFieldType, AValue); }
void TdxFieldMapData::SetMergeFieldNameLanguageId(int32_t AValue) {
  Store(FMergeFieldNameLanguageId, AValue);
}

// Compares the six stored values only; subscribers to Changed play no part.
bool TdxFieldMapData::operator==(const TdxFieldMapData& AOther) const {
  return FColumnIndex == AOther.FColumnIndex && FDynamicAddress == AOther.FDynamicAddress &&
         FMappedName == AOther.FMappedName && FColumnName == AOther.FColumnName &&
         FFieldType == AOther.FFieldType && FMergeFieldNameLanguageId == AOther.FMergeFieldNameLanguageId;
}

// AItem must not be null, as it is dereferenced for the event. Handlers run before the item is in
// the list, so they must use the argument and not search the list for it.
TdxFieldMapData* TdxFieldMapDataList::Add(std::unique_ptr<TdxFieldMapData> AItem) {
  Changed.Invoke(*AItem, TdxFieldMapDataListAction::Added);
  FItems.push_back(std::move(AItem));
  // AItem is empty after the move, hence the way through back(). The pointer stays valid while the
  // list grows, because the list moves only the owning pointers.
  return FItems.back().get();
}

// Handlers run while the item is still alive and still in the list. The erase then destroys it, so
// this event is the last chance to drop pointers to it.
void TdxFieldMapDataList::Delete(int32_t AIndex) {
  TdxFieldMapData* item = GetItem(AIndex);
  Changed.Invoke(*item, TdxFieldMapDataListAction::Removed);
  FItems.erase(FItems.begin() + AIndex);
}

// Hands the item over to the caller instead of destroying it; the separate action lets handlers
// tell this from a deletion.
std::unique_ptr<TdxFieldMapData> TdxFieldMapDataList::Extract(int32_t AIndex) {
  TdxFieldMapData* item = GetItem(AIndex);
  Changed.Invoke(*item, TdxFieldMapDataListAction::Extracted);
  std::unique_ptr<TdxFieldMapData> result = std::move(FItems[static_cast<size_t>(AIndex)]);
  // Only the emptied slot is removed here; the item already belongs to result.
  FItems.erase(FItems.begin() + AIndex);
  return result;
}

// Goes through Delete so that a Removed event is raised for each item, and from the end so that no
// remaining item has to shift.
void TdxFieldMapDataList::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

// Data source object properties

TdxFieldMapData* TdxDataSourceObjectProperties::FindMapDataByColumnName(const String& AColumnName) const {
  // The result is a borrowed pointer to a map owned elsewhere, and null when no map has that name.
  const auto found = FColumnNameLookup.find(AColumnName);
  return found == FColumnNameLookup.end() ? nullptr : found->second;
}

TdxFieldMapData* TdxDataSourceObjectProperties::FindMapDataByMapName(const String& AMappedFieldName) const {
  const auto found = FMappedNameLookup.find(AMappedFieldName);
  return found == FMappedNameLookup.end() ? nullptr : found->second;
}

// Mail-merge properties

namespace {

// Takes the notification as a callable so that each property can raise its own event under the
// same rule: nothing for an equal value, and the new value already in place when handlers run.
template <typename T, typename TRaise>
void StoreAndRaise(T& AField, const T& AValue, TRaise ARaise) {
  if (AField == AValue) return;
  AField = AValue;
  ARaise();
}

}  // namespace

void TdxMailMergeProperties::SetDestination(TdxMailMergeDestination AValue) {
  StoreAndRaise(FDestination, AValue, [this] { RaiseDestinationChanged(); });
}

void TdxMailMergeProperties::SetDataSource(const String& AValue) {
  StoreAndRaise(FDataSource, AValue, [this] { RaiseDataSourceChanged(); });
}

void TdxMailMergeProperties::SetConnectionString(const String& AValue) {
  StoreAndRaise(FConnectionString, AValue, [this] { RaiseConnectionStringChanged(); });
}

void TdxMailMergeProperties::SetQuery(const String& AValue) {
  StoreAndRaise(FQuery, AValue, [this] { RaiseQueryChanged(); });
}

void TdxMailMergeProperties::SetLeaveBlankLines(bool AValue) {
  StoreAndRaise(FLeaveBlankLines, AValue, [this] { RaiseLeaveBlankLinesChanged(); });
}

void TdxMailMergeProperties::SetDataType(TdxMailMergeDataType AValue) {
  StoreAndRaise(FDataType, AValue, [this] { RaiseDataTypeChanged(); });
}

void TdxMailMergeProperties::SetViewMergedData(bool AValue) {
  // In properties made by TdxDocumentModel::MailMergeProperties() this event leads on to a field
  // update, so a real change here can recalculate the whole document.
  StoreAndRaise(FViewMergedData, AValue, [this] { RaiseViewMergedDataChanged(); });
}

void TdxMailMergeProperties::SetEMailAddressColumnName(const String& AValue) {
  StoreAndRaise(FEMailAddressColumnName, AValue, [this] { RaiseEMailAddressColumnNameChanged(); });
}

// Settings such as the destination, data type or view switch do not count: properties with only
// ViewMergedData set give false, while a single field map is enough for true.
bool TdxMailMergeProperties::HasStoredSettings() const {
  return !FDataSource.empty() || !FConnectionString.empty() || !FQuery.empty() ||
         FDataSourceObjectProperties->FieldsMapData().Count() > 0;
}

// Copies exactly the settings HasStoredSettings looks at and leaves the rest of this object alone.
// ASource must be another object, since the maps here are cleared before the source's are read.
void TdxMailMergeProperties::CopyStoredSettingsFrom(const TdxMailMergeProperties& ASource) {
  SetDataSource(ASource.DataSource());
  SetConnectionString(ASource.ConnectionString());
  SetQuery(ASource.Query());
  TdxFieldMapDataList& maps = FDataSourceObjectProperties->FieldsMapData();
  maps.Clear();
  const TdxFieldMapDataList& sourceMaps = ASource.DataSourceObjectProperties().FieldsMapData();
  for (int32_t i = 0; i < sourceMaps.Count(); ++i) {
    const TdxFieldMapData& source = *sourceMaps.GetItem(i);
    // The map joins the list with its default values and is filled afterwards through its setters.
    // Subscribers therefore see Added for a blank map, followed by a Changed event for each value
    // that differs from the default.
    TdxFieldMapData& map = *maps.Add(std::make_unique<TdxFieldMapData>());
    map.SetColumnIndex(source.ColumnIndex());
    map.SetDynamicAddress(source.DynamicAddress());
    map.SetMappedName(source.MappedName());
    map.SetColumnName(source.ColumnName());
    map.SetFieldType(source.FieldType());
    map.SetMergeFieldNameLanguageId(source.MergeFieldNameLanguageId());
  }
}

// Events

namespace {

template <typename TArgs>
bool RaiseCancelable(platform::MulticastEvent<TArgs&>& AEvent, TArgs& AArgs) {
  // Without subscribers the step goes ahead, and a Cancel already set in the arguments is not
  // looked at.
  if (AEvent.Empty()) return true;
  AEvent.Invoke(AArgs);
  // Read once all handlers have run, so the state they leave behind decides. True means carry on.
  return !AArgs.Cancel();
}

}  // namespace

std::shared_ptr<IdxRichEditDocumentContainer> CreateDocumentServerForExistingDocumentModel(
    IdxInnerRichEditDocumentContainerOwner* ADocumentServerOwner, TdxDocumentModel* ADocumentModel) {
  // Both the owner and the model are needed; callers get null when either is missing.
  if (ADocumentServerOwner == nullptr || ADocumentModel == nullptr) return nullptr;
  return ADocumentServerOwner->CreateDocumentServer(ADocumentModel);
}

namespace {

// The document of a server made over the model on first use.
std::shared_ptr<IdxRichEditDocument> ServerDocument(IdxInnerRichEditDocumentContainerOwner* AOwner,
                                                    TdxDocumentModel* AModel,
                                                    std::shared_ptr<IdxRichEditDocumentContainer>& AServer) {
  if (AModel == nullptr) return nullptr;
  // The server is kept in the caller's field, so repeated calls reuse it. If none could be made,
  // the next call tries again.
  if (!AServer) AServer = CreateDocumentServerForExistingDocumentModel(AOwner, AModel);
  return AServer ? AServer->Document() : nullptr;
}

}  // namespace

std::shared_ptr<IdxRichEditDocument> TdxMailMergeCustomEventArgs::Document() {
  return ServerDocument(FDocumentServerOwner, FTargetDocumentModel, FTargetServer);
}

std::shared_ptr<IdxRichEditDocument> TdxMailMergeRecordCustomEventArgs::Document() {
  return ServerDocument(FDocumentServerOwner, FTargetDocumentModel, FTargetServer);
}

// The record's model has its own server, separate from the one Document() uses for the target, so
// a handler can work with both at once.
std::shared_ptr<IdxRichEditDocument> TdxMailMergeRecordCustomEventArgs::RecordDocument() {
  return ServerDocument(FDocumentServerOwner, FRecordDocumentModel, FRecordServer);
}

// Returns false only when a handler cancelled; the same holds for the two record events below.
bool TdxMailMergeEvents::RaiseMailMergeStarted(TdxMailMergeStartedEventArgs& AArgs) {
  return RaiseCancelable(MailMergeStarted, AArgs);
}

bool TdxMailMergeEvents::RaiseMailMergeRecordStarted(TdxMailMergeRecordStartedEventArgs& AArgs) {
  return RaiseCancelable(MailMergeRecordStarted, AArgs);
}

bool TdxMailMergeEvents::RaiseMailMergeRecordFinished(TdxMailMergeRecordFinishedEventArgs& AArgs) {
  return RaiseCancelable(MailMergeRecordFinished, AArgs);
}

// The document's side

void UpdateMailMergeFields(TdxDocumentModel& ADocumentModel) {
  // Without a field engine every result stays as it is: no update to open.
  if (!ADocumentModel.GetService<IdxFieldCalculatorService>()) return;
  ADocumentModel.UpdateFields(TdxUpdateFieldOperationType::Normal, nullptr);
}

// Asking for the mode creates the document's properties if there are none yet.
TdxMailMergeDataMode GetMailMergeDataMode(TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.MailMergeProperties()->ViewMergedData() ? TdxMailMergeDataMode::ViewMergedData
                                                                : TdxMailMergeDataMode::None;
}

TdxMailMergeProperties* TdxDocumentModel::MailMergeProperties() {
  // The subscription below is made once, together with the object. It captures this, which holds
  // because the model owns the properties.
  if (!FMailMergeProperties) {
    FMailMergeProperties = std::make_unique<TdxMailMergeProperties>();
    // Switching between the placeholders and the merged values shows the other at once.
    FMailMergeProperties->ViewMergedDataChanged.Subscribe(
        [this](TdxMailMergeProperties&) { UpdateMailMergeFields(*this); });
  }
  return FMailMergeProperties.get();
}

TdxRichEditMailMergeOptions* TdxDocumentModel::MailMergeOptions() {
  if (!FMailMergeOptions) FMailMergeOptions = std::make_unique<TdxRichEditMailMergeOptions>(this);
  return FMailMergeOptions.get();
}

// Not stored here: the flag is the one in the document's copy and paste options, so changing it on
// either side changes both. Without a model it reads false and setting it does nothing.
bool TdxRichEditMailMergeOptions::KeepLastParagraph() const {
  return FDocumentModel != nullptr && FDocumentModel->CopyPasteOptions().KeepLastParagraph;
}

void TdxRichEditMailMergeOptions::SetKeepLastParagraph(bool AValue) {
  if (FDocumentModel != nullptr) FDocumentModel->CopyPasteOptions().KeepLastParagraph = AValue;
}

// Looks the service up without registering one; a missing model, service or controller reads as no
// source.
std::shared_ptr<IdxMailMergeRecordSet> TdxRichEditMailMergeOptions::DataSource() const {
  if (FDocumentModel == nullptr) return nullptr;
  const auto service = std::dynamic_pointer_cast<TdxMailMergeDataService>(
      FDocumentModel->GetService<IdxMailMergeDataService>());
  return service && service->DataController() ? service->DataController()->DataSource() : nullptr;
}

void TdxRichEditMailMergeOptions::SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) {
  // Comparing first matters for a document that has no merge service: setting null there returns
  // at once, whereas going on would register a service just to unbind it.
  if (FDocumentModel == nullptr || AValue == DataSource()) return;
  TdxMailMergeDataService::SetDataSource(*FDocumentModel, std::move(AValue));
  // Sent after the binding and the field update, so listeners find the new source in effect.
  DoChanged(TdxRichEditOptionsAction::DataSource);
}

bool TdxRichEditMailMergeOptions::ViewMergedData() const {
  return FDocumentModel != nullptr && FDocumentModel->MailMergeProperties()->ViewMergedData();
}

void TdxRichEditMailMergeOptions::SetViewMergedData(bool AValue) {
  // The early return keeps an unchanged value from reaching listeners of the options.
  if (FDocumentModel == nullptr || AValue == ViewMergedData()) return;
  FDocumentModel->MailMergeProperties()->SetViewMergedData(AValue);
  DoChanged(TdxRichEditOptionsAction::ViewMergedData);
}

// Options of another class skip the merge part, but the base class still gets its turn.
void TdxRichEditMailMergeOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxRichEditMailMergeOptions*>(ASource)) {
      FCustomSeparators.Assign(source->FCustomSeparators);
      // The source is bound before the view switch is copied, so a switch to merged values finds
      // the records in place. Both documents then share one record set, including its current
      // record.
      SetDataSource(source->DataSource());
      SetKeepLastParagraph(source->KeepLastParagraph());
      SetViewMergedData(source->ViewMergedData());
    }
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

// Goes through the setters rather than the fields, so the document itself is reset too, and only
// values that really change are announced.
void TdxRichEditMailMergeOptions::DoReset() {
  SetDataSource(nullptr);
  SetViewMergedData(false);
  SetKeepLastParagraph(false);
  FCustomSeparators.Clear();
}

// The pointer is borrowed: the model keeps the object, and later calls return the same one, so
// subscriptions made through it last.
TdxMailMergeEvents* TdxDocumentModel::MailMergeEvents() {
  if (!FMailMergeEvents) FMailMergeEvents = std::make_unique<TdxMailMergeEvents>();
  return FMailMergeEvents.get();
}
