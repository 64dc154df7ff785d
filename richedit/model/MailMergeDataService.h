#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/model/FieldCalculatorService.h"
#include "richedit/model/MailMergeProperties.h"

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

// The merge's view of a record set: ready when the set is active and has columns, with the
// records to merge (all, or only the current one).
class TdxRichEditDataControllerAdapter {
 public:
  TdxRichEditMergeRecords MergeRecords() const { return FMergeRecords; }
  void SetMergeRecords(TdxRichEditMergeRecords AValue) { FMergeRecords = AValue; }
  const std::shared_ptr<IdxMailMergeRecordSet>& DataSource() const { return FDataSource; }
  void SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) { FDataSource = std::move(AValue); }

  bool IsReady() const { return FDataSource && FDataSource->Active() && FDataSource->FieldCount() > 0; }
  // -1 and 0 while the set is not active.
  int32_t ActiveRecord() const;
  int32_t RecordCount() const;
  // With Selected: true, staying on the current record. Otherwise to the first record; whether
  // there is one.
  bool First();
  // With Selected: false, without moving. Otherwise to the next record; whether there is one.
  bool Next();
  // The column of that name, matched with a-z folded to A-Z only; -1 when there is none.
  int32_t GetColumnIndex(const String& AName) const;
  // The current record's value of the column; null when not ready or the index is outside.
  platform::Variant GetCurrentRowValue(int32_t AColumnIndex) const;
  std::vector<String> GetColumnNames() const;

 private:
  std::shared_ptr<IdxMailMergeRecordSet> FDataSource;
  TdxRichEditMergeRecords FMergeRecords = TdxRichEditMergeRecords::All;
};

// The options of one merge run.
class TdxMailMergeOptions {
 public:
  TdxRichEditMergeMode MergeMode() const { return FMergeMode; }
  void SetMergeMode(TdxRichEditMergeMode AValue) { FMergeMode = AValue; }
  // The records to merge; none: the records the template's merge data is bound to.
  const std::shared_ptr<IdxMailMergeRecordSet>& DataSource() const { return FDataSource; }
  void SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) { FDataSource = std::move(AValue); }
  bool CopyTemplateStyles() const { return FCopyTemplateStyles; }
  void SetCopyTemplateStyles(bool AValue) { FCopyTemplateStyles = AValue; }
  bool HeaderFooterLinkToPrevious() const { return FHeaderFooterLinkToPrevious; }
  void SetHeaderFooterLinkToPrevious(bool AValue) { FHeaderFooterLinkToPrevious = AValue; }
  TdxRichEditMergeRecords MergeRecords() const { return FMergeRecords; }
  void SetMergeRecords(TdxRichEditMergeRecords AValue) { FMergeRecords = AValue; }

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
  virtual std::shared_ptr<IdxMailMergeDataService> StartMailMerge(const TdxMailMergeOptions& AOptions) = 0;
  virtual void EndMailMerge(IdxMailMergeDataService& AService) = 0;
};

// Answers merge fields from the data controller: the "<<name>>" placeholder while merged data
// is not viewed, the current record's value otherwise.
class TdxMailMergeDataService : public IdxMailMergeDataService {
 public:
  // AProperties: the document's mail-merge settings for the field-map lookups (not owned; may
  // be none).
  TdxMailMergeDataService(std::unique_ptr<TdxRichEditDataControllerAdapter> ADataController,
                          TdxMailMergeProperties* AProperties);

  TdxRichEditDataControllerAdapter* DataController() const { return FDataController.get(); }

  bool BoundMode() const override { return FDataController && FDataController->IsReady(); }
  // Raises the internal error when not bound.
  platform::Variant GetFieldValue(const String& AFieldName, const String& AMappedFieldName,
                                  TdxMailMergeDataMode AMode) override;
  int32_t GetActiveRecord() const override;
  int32_t GetRecordCount() const override;
  bool MoveFirstRecord() override;
  bool MoveNextRecord() override;
  std::shared_ptr<IdxMailMergeDataService> StartMailMerge(const TdxMailMergeOptions& AOptions) override;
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

 private:
  std::unique_ptr<TdxRichEditDataControllerAdapter> FDataController;
  TdxMailMergeProperties* FProperties;  // not owned
};

// The column names of the document's merge data when it is bound; empty otherwise.
std::vector<TdxMergeFieldName> GetDatabaseFieldNames(TdxDocumentModel& ADocumentModel);
