#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/MailMergeProperties.h"

class TdxDocumentModel;

// The records a merge reads: named columns and a current record that moves from the first to
// past the last. The program supplies it; the engine never opens a source a document names.
class IdxMailMergeRecordSet {
 public:
  virtual ~IdxMailMergeRecordSet() = default;
  // Whether the records can be read at all.
  virtual bool Active() const = 0;
  virtual int32_t FieldCount() const = 0;
  virtual String FieldName(int32_t AIndex) const = 0;
  virtual int32_t RecordCount() const = 0;
  // The current record, 0-based; -1 when there is none.
  virtual int32_t CurrentRecord() const = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  // Past the last record (also when there are none).
  virtual bool Eof() const = 0;
  // The current record's value of a column; null when there is no current record.
  virtual platform::Variant GetValue(int32_t AFieldIndex) const = 0;
};

// Records held in memory: a table of values under a header of column names.
class TdxMailMergeMemoryRecordSet : public IdxMailMergeRecordSet {
 public:
  explicit TdxMailMergeMemoryRecordSet(std::vector<String> AFieldNames)
      : FFieldNames(std::move(AFieldNames)) {}

  // A row with fewer values than columns reads null in the rest; extra values are refused.
  void AddRecord(std::vector<platform::Variant> AValues);
  void SetActive(bool AValue) { FActive = AValue; }
  // Makes the record current (it stays where it is when the index is outside the records).
  void SetCurrentRecord(int32_t AIndex);

  bool Active() const override { return FActive; }
  int32_t FieldCount() const override { return static_cast<int32_t>(FFieldNames.size()); }
  String FieldName(int32_t AIndex) const override;
  int32_t RecordCount() const override { return static_cast<int32_t>(FRecords.size()); }
  int32_t CurrentRecord() const override { return Eof() ? -1 : FCurrent; }
  void First() override { FCurrent = 0; }
  void Next() override;
  bool Eof() const override { return FCurrent >= RecordCount(); }
  platform::Variant GetValue(int32_t AFieldIndex) const override;

 private:
  std::vector<String> FFieldNames;
  std::vector<std::vector<platform::Variant>> FRecords;
  int32_t FCurrent = 0;
  bool FActive = true;
};

// What a merge reads its records through: the binding to a record set, the records to merge
// (all, or only the current one) and the current record's values. Another binding (a record set
// that needs its own positioning) derives from it; the data service makes its controllers
// through CreateDataController.
class TdxRichEditDataControllerAdapterBase {
 public:
  virtual ~TdxRichEditDataControllerAdapterBase() = default;

  virtual TdxRichEditMergeRecords MergeRecords() const = 0;
  virtual void SetMergeRecords(TdxRichEditMergeRecords AValue) = 0;
  virtual const std::shared_ptr<IdxMailMergeRecordSet>& DataSource() const = 0;
  virtual void SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) = 0;

  // Whether records can be read: bound to an active set with columns.
  virtual bool IsReady() const = 0;
  // -1 and 0 while not ready.
  virtual int32_t ActiveRecord() const = 0;
  virtual int32_t RecordCount() const = 0;
  // With Selected: true, staying on the current record. Otherwise to the first record; whether
  // there is one.
  virtual bool First() = 0;
  // With Selected: false, without moving. Otherwise to the next record; whether there is one.
  virtual bool Next() = 0;
  // The column of that name; -1 when there is none.
  virtual int32_t GetColumnIndex(const String& AName) const = 0;
  // The current record's value of the column; null when not ready or the index is outside.
  virtual platform::Variant GetCurrentRowValue(int32_t AColumnIndex) const = 0;
  // The names of the columns; empty while not ready.
  virtual std::vector<String> GetColumnNames() const = 0;

  // Another record set was bound (or the binding was dropped).
  platform::MulticastEvent<> DataSourceChanged;
  // The current record moved.
  platform::MulticastEvent<> CurrentRowChanged;
};

// The merge's view of a record set: ready when the set is active and has columns, with the
// records to merge (all, or only the current one).
class TdxRichEditDataControllerAdapter : public TdxRichEditDataControllerAdapterBase {
 public:
  TdxRichEditMergeRecords MergeRecords() const override { return FMergeRecords; }
  void SetMergeRecords(TdxRichEditMergeRecords AValue) override { FMergeRecords = AValue; }
  const std::shared_ptr<IdxMailMergeRecordSet>& DataSource() const override { return FDataSource; }
  void SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) override;

  bool IsReady() const override {
    return FDataSource && FDataSource->Active() && FDataSource->FieldCount() > 0;
  }
  int32_t ActiveRecord() const override;
  int32_t RecordCount() const override;
  bool First() override;
  bool Next() override;
  // Matched with a-z folded to A-Z only. A name the records lack is remembered, once each.
  int32_t GetColumnIndex(const String& AName) const override;
  const std::vector<String>& ComplexColumnNames() const { return FComplexColumnNames; }
  platform::Variant GetCurrentRowValue(int32_t AColumnIndex) const override;
  std::vector<String> GetColumnNames() const override;

 private:
  std::shared_ptr<IdxMailMergeRecordSet> FDataSource;
  TdxRichEditMergeRecords FMergeRecords = TdxRichEditMergeRecords::All;
  mutable std::vector<String> FComplexColumnNames;
};

// The options of one merge run as the merge reads them; the program fills them from its own
// merge settings.
class IdxMailMergeOptions {
 public:
  virtual ~IdxMailMergeOptions() = default;
  // The records to merge; none: the records the template's merge data is bound to.
  virtual const std::shared_ptr<IdxMailMergeRecordSet>& DataSource() const = 0;
  virtual void SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) = 0;
  virtual bool CopyTemplateStyles() const = 0;
  virtual bool HeaderFooterLinkToPrevious() const = 0;
  virtual TdxRichEditMergeMode MergeMode() const = 0;
  virtual TdxRichEditMergeRecords MergeRecords() const = 0;
  virtual void SetCopyTemplateStyles(bool AValue) = 0;
  virtual void SetHeaderFooterLinkToPrevious(bool AValue) = 0;
  virtual void SetMergeMode(TdxRichEditMergeMode AValue) = 0;
  virtual void SetMergeRecords(TdxRichEditMergeRecords AValue) = 0;
};

// The options of one merge run: new paragraphs, the template's records, no styles copied,
// headers and footers of their own, all records.
class TdxMailMergeOptions : public IdxMailMergeOptions {
 public:
  TdxRichEditMergeMode MergeMode() const override { return FMergeMode; }
  void SetMergeMode(TdxRichEditMergeMode AValue) override { FMergeMode = AValue; }
  const std::shared_ptr<IdxMailMergeRecordSet>& DataSource() const override { return FDataSource; }
  void SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) override {
    FDataSource = std::move(AValue);
  }
  bool CopyTemplateStyles() const override { return FCopyTemplateStyles; }
  void SetCopyTemplateStyles(bool AValue) override { FCopyTemplateStyles = AValue; }
  bool HeaderFooterLinkToPrevious() const override { return FHeaderFooterLinkToPrevious; }
  void SetHeaderFooterLinkToPrevious(bool AValue) override { FHeaderFooterLinkToPrevious = AValue; }
  TdxRichEditMergeRecords MergeRecords() const override { return FMergeRecords; }
  void SetMergeRecords(TdxRichEditMergeRecords AValue) override { FMergeRecords = AValue; }

 private:
  TdxRichEditMergeMode FMergeMode = TdxRichEditMergeMode::NewParagraph;
  std::shared_ptr<IdxMailMergeRecordSet> FDataSource;
  bool FCopyTemplateStyles = false;
  bool FHeaderFooterLinkToPrevious = false;
  TdxRichEditMergeRecords FMergeRecords = TdxRichEditMergeRecords::All;
};

class IdxMailMergeDataService : public IdxFieldDataService {
 public:
  virtual int32_t GetActiveRecord() const = 0;
  virtual int32_t GetRecordCount() const = 0;
  virtual bool MoveFirstRecord() = 0;
  virtual bool MoveNextRecord() = 0;
  // A service of its own over the records a merge with these settings reads, positioned on
  // its first record; none when there is nothing to merge.
  virtual std::shared_ptr<IdxMailMergeDataService> StartMailMerge(const IdxMailMergeOptions& AOptions) = 0;
  virtual void EndMailMerge(IdxMailMergeDataService& AService) = 0;
};

// Answers merge fields from the data controller: the "<<name>>" placeholder while merged data
// is not viewed, the current record's value otherwise.
class TdxMailMergeDataService : public IdxMailMergeDataService {
 public:
  // AProperties: the document's mail-merge settings for the field-map lookups (not owned; may
  // be none).
  TdxMailMergeDataService(std::unique_ptr<TdxRichEditDataControllerAdapterBase> ADataController,
                          TdxMailMergeProperties* AProperties);

  TdxRichEditDataControllerAdapterBase* DataController() const { return FDataController.get(); }
  TdxRichEditDataControllerAdapterBase* GetDataController() const { return DataController(); }

  bool BoundMode() const override { return FDataController && FDataController->IsReady(); }
  // Raises the internal error when not bound.
  platform::Variant GetFieldValue(const String& AFieldName, const String& AMappedFieldName,
                                  TdxMailMergeDataMode AMode) override;
  int32_t GetActiveRecord() const override;
  int32_t GetRecordCount() const override;
  bool MoveFirstRecord() override;
  bool MoveNextRecord() override;
  std::shared_ptr<IdxMailMergeDataService> StartMailMerge(const IdxMailMergeOptions& AOptions) override;
  void EndMailMerge(IdxMailMergeDataService& AService) override;
  void DestroyDataController() { FDataController.reset(); }

  // The service registered on the document under both identities, made and registered when
  // there is none yet.
  static std::shared_ptr<TdxMailMergeDataService> GetOrRegister(TdxDocumentModel& ADocumentModel);
  // Binds the document's merge data to a record set (none unbinds it); the fields show the
  // change at once.
  static void SetDataSource(TdxDocumentModel& ADocumentModel,
                            std::shared_ptr<IdxMailMergeRecordSet> ADataSource);

 protected:
  virtual int32_t FindMappedColumnIndex(const String& AName, bool AMapped) const;
  // The service of a merge run over its own controller; a derived service makes its own kind.
  virtual std::shared_ptr<IdxMailMergeDataService> CreateService(
      std::unique_ptr<TdxRichEditDataControllerAdapterBase> ADataController);
  // A new, unbound controller for a merge run.
  virtual std::unique_ptr<TdxRichEditDataControllerAdapterBase> CreateDataController();

 private:
  std::unique_ptr<TdxRichEditDataControllerAdapterBase> FDataController;
  TdxMailMergeProperties* FProperties;  // not owned
};

// The column names of the document's merge data when it is bound; empty otherwise.
std::vector<TdxMergeFieldName> GetDatabaseFieldNames(TdxDocumentModel& ADocumentModel);
