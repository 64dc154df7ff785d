#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/RichEditDocument.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"

class TdxDocumentModel;
class TdxMailMergeGetTargetDocumentEventArgs;

enum class TdxMailMergeFieldType : uint8_t { Null = 0, DbColumn = 1 };

enum class TdxMailMergeSourceType : uint8_t {
  AddressBook = 0,
  Database = 1,
  Document1 = 2,
  Document2 = 3,
  EMailProgram = 4,
  Legacy = 5,
  Master = 6,
  Native = 7,
  Text = 8
};

enum class TdxMailMergeDestination : uint8_t { EMail = 0, Fax = 1, NewDocument = 2, Printer = 3 };

enum class TdxMailMergeDataType : uint8_t { Native = 0, Odbc = 1, Query = 2, Spreadsheet = 3, TextFile = 4 };

// How the copies of the template follow each other in the merged document.
enum class TdxRichEditMergeMode : uint8_t { NewParagraph = 0, NewSection = 1, JoinTables = 2 };

// Whether a merge runs over every record of the data source or only its current one.
enum class TdxRichEditMergeRecords : uint8_t { All = 0, Selected = 1 };

// A column of a data source as the user sees it. Names compare with only the Latin letters a-z
// folded to A-Z, the way data columns are matched: "city" is "CITY", but "город" is not "ГОРОД".
class TdxMergeFieldName : public IdxRichEditMergeFieldName {
 public:
  explicit TdxMergeFieldName(const String& AName) : FName(AName), FDisplayName(AName) {}
  TdxMergeFieldName(const String& AName, const String& ADisplayName)
      : FName(AName), FDisplayName(ADisplayName) {}

  const String& Name() const override { return FName; }
  void SetName(const String& AValue) override { FName = AValue; }
  const String& DisplayName() const override { return FDisplayName; }
  void SetDisplayName(const String& AValue) override { FDisplayName = AValue; }
  const String& ToString() const { return FDisplayName; }
  // Negative, zero or positive, code unit by code unit after folding a-z to A-Z.
  int32_t CompareTo(const TdxMergeFieldName& AOther) const;

 private:
  String FName;
  String FDisplayName;
};

// One mapping of a merge field to a data column, as a loaded document describes it. Kept and
// saved with the document; a merge never reads a column index from it.
class TdxFieldMapData {
 public:
  int32_t ColumnIndex() const { return FColumnIndex; }
  void SetColumnIndex(int32_t AValue);
  bool DynamicAddress() const { return FDynamicAddress; }
  void SetDynamicAddress(bool AValue);
  const String& MappedName() const { return FMappedName; }
  void SetMappedName(const String& AValue);
  const String& ColumnName() const { return FColumnName; }
  void SetColumnName(const String& AValue);
  TdxMailMergeFieldType FieldType() const { return FFieldType; }
  void SetFieldType(TdxMailMergeFieldType AValue);
  int32_t MergeFieldNameLanguageId() const { return FMergeFieldNameLanguageId; }
  void SetMergeFieldNameLanguageId(int32_t AValue);

  bool operator==(const TdxFieldMapData& AOther) const;

  // Raised by a setter that changed its value.
  platform::MulticastEvent<TdxFieldMapData&> Changed;

 private:
  template <typename T>
  void Store(T& AField, const T& AValue);

  int32_t FColumnIndex = 0;
  bool FDynamicAddress = false;
  String FMappedName;
  String FColumnName;
  TdxMailMergeFieldType FFieldType = TdxMailMergeFieldType::Null;
  int32_t FMergeFieldNameLanguageId = 0;
};

enum class TdxFieldMapDataListAction : uint8_t { Added = 0, Removed = 1, Extracted = 2 };

// The field maps of a data source: owns its items and tells its listeners of every addition,
// removal and extraction before it makes the change.
class TdxFieldMapDataList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxFieldMapData* GetItem(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  TdxFieldMapData* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  TdxFieldMapData* Add(std::unique_ptr<TdxFieldMapData> AItem);
  void Delete(int32_t AIndex);
  std::unique_ptr<TdxFieldMapData> Extract(int32_t AIndex);
  void Clear();

  platform::MulticastEvent<TdxFieldMapData&, TdxFieldMapDataListAction> Changed;

 private:
  std::vector<std::unique_ptr<TdxFieldMapData>> FItems;
};

// What a document says about its data source: kept and written back, never opened.
class TdxDataSourceObjectProperties {
 public:
  virtual ~TdxDataSourceObjectProperties() = default;

  Char ColumnDelimiter() const { return FColumnDelimiter; }
  void SetColumnDelimiter(Char AValue) { FColumnDelimiter = AValue; }
  bool FirstRowHeader() const { return FFirstRowHeader; }
  void SetFirstRowHeader(bool AValue) { FFirstRowHeader = AValue; }
  TdxFieldMapDataList& FieldsMapData() { return FFieldsMapData; }
  const TdxFieldMapDataList& FieldsMapData() const { return FFieldsMapData; }
  const String& TableName() const { return FTableName; }
  void SetTableName(const String& AValue) { FTableName = AValue; }
  TdxMailMergeSourceType DataSourceType() const { return FDataSourceType; }
  void SetDataSourceType(TdxMailMergeSourceType AValue) { FDataSourceType = AValue; }
  const String& UdlConnectionString() const { return FUdlConnectionString; }
  void SetUdlConnectionString(const String& AValue) { FUdlConnectionString = AValue; }

  // The map stored under the key in the column-name or mapped-name lookup; none when absent.
  // Nothing in the engine fills the lookups, so column indexes always come from the data source
  // by name.
  virtual TdxFieldMapData* FindMapDataByColumnName(const String& AColumnName) const;
  virtual TdxFieldMapData* FindMapDataByMapName(const String& AMappedFieldName) const;

  platform::MulticastEvent<TdxDataSourceObjectProperties&> ColumnDelimiterChanged;
  platform::MulticastEvent<TdxDataSourceObjectProperties&> FieldsMapDataChanged;
  platform::MulticastEvent<TdxDataSourceObjectProperties&> UdlConnectionStringChanged;
  platform::MulticastEvent<TdxDataSourceObjectProperties&> DataSourceTypeChanged;
  platform::MulticastEvent<TdxDataSourceObjectProperties&> FirstRowHeaderChanged;
  platform::MulticastEvent<TdxDataSourceObjectProperties&> TableNameChanged;

 protected:
  virtual void RaiseColumnDelimiterChanged() { ColumnDelimiterChanged.Invoke(*this); }
  virtual void RaiseFirstRowHeaderChanged() { FirstRowHeaderChanged.Invoke(*this); }
  virtual void RaiseTableNameChanged() { TableNameChanged.Invoke(*this); }
  virtual void RaiseDataSourceTypeChanged() { DataSourceTypeChanged.Invoke(*this); }
  virtual void RaiseUdlConnectionStringChanged() { UdlConnectionStringChanged.Invoke(*this); }
  virtual void RaiseFieldsMapDataChanged() { FieldsMapDataChanged.Invoke(*this); }

 private:
  std::map<String, TdxFieldMapData*> FColumnNameLookup;  // values not owned: FFieldsMapData's
  std::map<String, TdxFieldMapData*> FMappedNameLookup;
  Char FColumnDelimiter = 0;
  bool FFirstRowHeader = false;
  TdxFieldMapDataList FFieldsMapData;
  String FTableName;
  TdxMailMergeSourceType FDataSourceType = TdxMailMergeSourceType::AddressBook;
  String FUdlConnectionString;
};

// The mail-merge description a document carries. The connection string, data source and query
// are data of the document: they are saved with it and never opened; a merge reads only the
// data source the program binds.
class TdxMailMergeProperties {
 public:
  TdxMailMergeProperties() = default;
  virtual ~TdxMailMergeProperties() = default;

  TdxMailMergeDestination Destination() const { return FDestination; }
  void SetDestination(TdxMailMergeDestination AValue);
  const String& DataSource() const { return FDataSource; }
  void SetDataSource(const String& AValue);
  const String& ConnectionString() const { return FConnectionString; }
  void SetConnectionString(const String& AValue);
  const String& Query() const { return FQuery; }
  void SetQuery(const String& AValue);
  bool LeaveBlankLines() const { return FLeaveBlankLines; }
  void SetLeaveBlankLines(bool AValue);
  TdxMailMergeDataType DataType() const { return FDataType; }
  void SetDataType(TdxMailMergeDataType AValue);
  bool ViewMergedData() const { return FViewMergedData; }
  void SetViewMergedData(bool AValue);
  const String& EMailAddressColumnName() const { return FEMailAddressColumnName; }
  void SetEMailAddressColumnName(const String& AValue);
  TdxDataSourceObjectProperties& DataSourceObjectProperties() { return *FDataSourceObjectProperties; }
  const TdxDataSourceObjectProperties& DataSourceObjectProperties() const {
    return *FDataSourceObjectProperties;
  }

  // Whether the document stores anything a writer should keep: a source, a query, a connection
  // or field maps.
  bool HasStoredSettings() const;
  // Takes the stored source, connection, query and field maps of another description (a
  // reader's, once its load succeeded); events are raised for what changes.
  void CopyStoredSettingsFrom(const TdxMailMergeProperties& ASource);

  platform::MulticastEvent<TdxMailMergeProperties&> DestinationChanged;
  platform::MulticastEvent<TdxMailMergeProperties&> DataSourceChanged;
  platform::MulticastEvent<TdxMailMergeProperties&> ConnectionStringChanged;
  platform::MulticastEvent<TdxMailMergeProperties&> QueryChanged;
  platform::MulticastEvent<TdxMailMergeProperties&> LeaveBlankLinesChanged;
  platform::MulticastEvent<TdxMailMergeProperties&> DataTypeChanged;
  platform::MulticastEvent<TdxMailMergeProperties&> ViewMergedDataChanged;
  platform::MulticastEvent<TdxMailMergeProperties&> EMailAddressColumnNameChanged;

 protected:
  virtual void RaiseEMailAddressColumnNameChanged() { EMailAddressColumnNameChanged.Invoke(*this); }
  virtual void RaiseConnectionStringChanged() { ConnectionStringChanged.Invoke(*this); }
  virtual void RaiseDataSourceChanged() { DataSourceChanged.Invoke(*this); }
  virtual void RaiseDataTypeChanged() { DataTypeChanged.Invoke(*this); }
  virtual void RaiseDestinationChanged() { DestinationChanged.Invoke(*this); }
  virtual void RaiseLeaveBlankLinesChanged() { LeaveBlankLinesChanged.Invoke(*this); }
  virtual void RaiseQueryChanged() { QueryChanged.Invoke(*this); }
  virtual void RaiseViewMergedDataChanged() { ViewMergedDataChanged.Invoke(*this); }

 private:
  TdxMailMergeDestination FDestination = TdxMailMergeDestination::EMail;
  String FDataSource;
  String FConnectionString;
  String FQuery;
  bool FLeaveBlankLines = false;
  TdxMailMergeDataType FDataType = TdxMailMergeDataType::Native;
  bool FViewMergedData = false;
  String FEMailAddressColumnName;
  std::unique_ptr<TdxDataSourceObjectProperties> FDataSourceObjectProperties =
      std::make_unique<TdxDataSourceObjectProperties>();
};

// The arguments of the merge events, raised on the template. The documents are not owned; the
// document server that Document() makes over the target on first use is, until Clear.
class TdxMailMergeCustomEventArgs : public TdxCancelEventArgs {
 public:
  explicit TdxMailMergeCustomEventArgs(TdxDocumentModel* ATargetDocumentModel)
      : TdxMailMergeCustomEventArgs(nullptr, ATargetDocumentModel) {}
  TdxMailMergeCustomEventArgs(IdxInnerRichEditDocumentContainerOwner* ADocumentServerOwner,
                              TdxDocumentModel* ATargetDocumentModel)
      : FDocumentServerOwner(ADocumentServerOwner), FTargetDocumentModel(ATargetDocumentModel) {}
  ~TdxMailMergeCustomEventArgs() override { Clear(); }
  TdxDocumentModel* TargetDocumentModel() const { return FTargetDocumentModel; }
  // What the progress display names the merge; a started handler may set it.
  const String& OperationDescription() const { return FOperationDescription; }
  void SetOperationDescription(const String& AValue) { FOperationDescription = AValue; }
  // The API object of the target document; none without a target or without a server owner.
  std::shared_ptr<IdxRichEditDocument> Document();
  void Clear() { FTargetServer.reset(); }

 private:
  IdxInnerRichEditDocumentContainerOwner* FDocumentServerOwner;  // not owned
  TdxDocumentModel* FTargetDocumentModel;                        // not owned
  std::shared_ptr<IdxRichEditDocumentContainer> FTargetServer;
  String FOperationDescription;
};

class TdxMailMergeStartedEventArgs : public TdxMailMergeCustomEventArgs {
  using TdxMailMergeCustomEventArgs::TdxMailMergeCustomEventArgs;
};

class TdxMailMergeFinishedEventArgs : public TdxMailMergeCustomEventArgs {
  using TdxMailMergeCustomEventArgs::TdxMailMergeCustomEventArgs;
};

class TdxMailMergeRecordCustomEventArgs : public TdxCancelEventArgs {
 public:
  TdxMailMergeRecordCustomEventArgs(TdxDocumentModel* ATargetDocumentModel,
                                    TdxDocumentModel* ARecordDocumentModel)
      : TdxMailMergeRecordCustomEventArgs(nullptr, ATargetDocumentModel, ARecordDocumentModel) {}
  TdxMailMergeRecordCustomEventArgs(IdxInnerRichEditDocumentContainerOwner* ADocumentServerOwner,
                                    TdxDocumentModel* ATargetDocumentModel,
                                    TdxDocumentModel* ARecordDocumentModel)
      : FDocumentServerOwner(ADocumentServerOwner),
        FTargetDocumentModel(ATargetDocumentModel),
        FRecordDocumentModel(ARecordDocumentModel) {}
  ~TdxMailMergeRecordCustomEventArgs() override { Clear(); }
  TdxDocumentModel* TargetDocumentModel() const { return FTargetDocumentModel; }
  // The copy of the template for this record; a finished handler sees its merged values.
  TdxDocumentModel* RecordDocumentModel() const { return FRecordDocumentModel; }
  // The API objects of the two documents, each over a server made on first use.
  std::shared_ptr<IdxRichEditDocument> Document();
  std::shared_ptr<IdxRichEditDocument> RecordDocument();
  void Clear() {
    FTargetServer.reset();
    FRecordServer.reset();
  }

 private:
  IdxInnerRichEditDocumentContainerOwner* FDocumentServerOwner;  // not owned
  TdxDocumentModel* FTargetDocumentModel;                        // not owned
  TdxDocumentModel* FRecordDocumentModel;                        // not owned
  std::shared_ptr<IdxRichEditDocumentContainer> FTargetServer;
  std::shared_ptr<IdxRichEditDocumentContainer> FRecordServer;
};

// A container over an existing model, made by the owner; none without an owner or a model.
std::shared_ptr<IdxRichEditDocumentContainer> CreateDocumentServerForExistingDocumentModel(
    IdxInnerRichEditDocumentContainerOwner* ADocumentServerOwner, TdxDocumentModel* ADocumentModel);

class TdxMailMergeRecordStartedEventArgs : public TdxMailMergeRecordCustomEventArgs {
  using TdxMailMergeRecordCustomEventArgs::TdxMailMergeRecordCustomEventArgs;
};

class TdxMailMergeRecordFinishedEventArgs : public TdxMailMergeRecordCustomEventArgs {
  using TdxMailMergeRecordCustomEventArgs::TdxMailMergeRecordCustomEventArgs;
};

// The events a merge raises on its template document, and whether a handler cancelled. Each
// document has one, made with its mail-merge properties.
class TdxMailMergeEvents {
 public:
  // True when nobody listens or the handlers left Cancel false.
  bool RaiseMailMergeStarted(TdxMailMergeStartedEventArgs& AArgs);
  bool RaiseMailMergeRecordStarted(TdxMailMergeRecordStartedEventArgs& AArgs);
  bool RaiseMailMergeRecordFinished(TdxMailMergeRecordFinishedEventArgs& AArgs);
  void RaiseMailMergeFinished(TdxMailMergeFinishedEventArgs& AArgs) { MailMergeFinished.Invoke(AArgs); }
  // The handlers supply the document the merge writes into.
  void RaiseMailMergeGetTargetDocument(TdxMailMergeGetTargetDocumentEventArgs& AArgs) {
    MailMergeGetTargetDocument.Invoke(AArgs);
  }

  platform::MulticastEvent<TdxMailMergeStartedEventArgs&> MailMergeStarted;
  platform::MulticastEvent<TdxMailMergeRecordStartedEventArgs&> MailMergeRecordStarted;
  platform::MulticastEvent<TdxMailMergeRecordFinishedEventArgs&> MailMergeRecordFinished;
  platform::MulticastEvent<TdxMailMergeFinishedEventArgs&> MailMergeFinished;
  platform::MulticastEvent<TdxMailMergeGetTargetDocumentEventArgs&> MailMergeGetTargetDocument;
};

// Updates every field of the document in a normal update, so that merge fields show the
// placeholders or the merged values anew; nothing without the field engine.
void UpdateMailMergeFields(TdxDocumentModel& ADocumentModel);
// How the document's merge fields see their data outside a merge.
TdxMailMergeDataMode GetMailMergeDataMode(TdxDocumentModel& ADocumentModel);
