#pragma once

#include <memory>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModelForExport.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/ProgressIndication.h"

class IdxUriStreamService;
class TdxDocumentModel;
class TdxPieceTable;
class TdxSection;
class TdxSimplePieceTable;

// The field update of one record of a merge: every field is calculated with the record's values,
// and then the merge fields (MERGEFIELD, IF, DOCVARIABLE, CREATEDATE, INCLUDEPICTURE) give way
// to their values, codes and marks gone. Locked fields and fields that may not update stay.
class TdxMailMergeFieldUpdater {
 public:
  explicit TdxMailMergeFieldUpdater(TdxSimplePieceTable& APieceTable) : FPieceTable(APieceTable) {}
  void UpdateFields();

 private:
  TdxSimplePieceTable& FPieceTable;
};

// The merge driver: copies the template once per record into a record document, updates its
// fields with the record's values and appends it to the target. Reads only the data source the
// program bound or passed in the options; what the template says about its data source is never
// opened.
class TdxMailMergeHelperBase {
 public:
  // The options are shared with the caller (none: the defaults).
  TdxMailMergeHelperBase(TdxDocumentModel* ASourceModel, std::shared_ptr<IdxMailMergeOptions> AOptions);
  // A copy of the options.
  TdxMailMergeHelperBase(TdxDocumentModel* ASourceModel, const TdxMailMergeOptions& AOptions);
  virtual ~TdxMailMergeHelperBase() = default;

  // Runs the merge into ATargetModel; nothing happens when there is no bound or given data
  // source, or no record to merge. An error in a record propagates after the merge service is
  // ended; the records appended before stay in the target.
  void ExecuteMailMerge(TdxDocumentModel& ATargetModel);

 protected:
  virtual String GetOperationDescription() const = 0;
  TdxDocumentModel* GetSourceModel() const { return FSourceModel; }
  const IdxMailMergeOptions& GetOptions() const { return *FOptions; }
  virtual void ExecuteMailMergeCore(TdxDocumentModel& ATargetModel,
                                    std::shared_ptr<IdxMailMergeDataService> AService);
  virtual bool ProcessRecord(TdxDocumentModel& ATargetModel,
                             const std::shared_ptr<IdxMailMergeDataService>& AService, bool AIsFirstRecord,
                             const std::shared_ptr<IdxUriStreamService>& AUriStreamService,
                             const std::shared_ptr<IdxFieldCalculatorService>& AFieldCalculatorService);
  virtual bool MergeRecord(TdxDocumentModel& ATargetModel, TdxDocumentModel& ARecordModel,
                           bool AIsFirstRecord);
  virtual void AppendRecord(TdxDocumentModel& ATargetModel, TdxDocumentModel& ARecordModel,
                            bool AIsFirstRecord);
  virtual void PrepareRecordModel(TdxDocumentModel&) {}
  virtual void UpdateRecordFields(TdxDocumentModel& ARecordModel) { UpdateModelFields(ARecordModel); }
  virtual void InsertRecordSeparator(TdxDocumentModel&, bool) {}
  virtual void CopyRecordHeadersFooters(TdxDocumentModel& ARecordModel, TdxDocumentModel& ATargetModel);
  virtual bool IsNewSectionMode() const { return false; }
  virtual TdxDocumentModelPosition GetTargetPosition(TdxPieceTable& ATargetPieceTable);
  virtual bool RaiseStartedEvent(TdxDocumentModel& ATargetModel) = 0;
  virtual bool RaiseRecordStartedEvent(TdxDocumentModel& ATargetModel, TdxDocumentModel& ARecordModel);
  virtual bool RaiseRecordFinishedEvent(TdxDocumentModel& ATargetModel, TdxDocumentModel& ARecordModel);
  virtual void RaiseFinishedEvent(TdxDocumentModel& ATargetModel);
  virtual void CopyStylesFromSource(TdxDocumentModel& ATargetModel, TdxDocumentModel& ASourceModel);
  virtual void SetRecordModelServices(
      TdxDocumentModel& ARecordModel, const std::shared_ptr<IdxMailMergeDataService>& AService,
      const std::shared_ptr<IdxUriStreamService>& AUriStreamService,
      const std::shared_ptr<IdxFieldCalculatorService>& AFieldCalculatorService);
  virtual void UpdateModelFields(TdxDocumentModel& AModel);
  virtual void UpdatePieceTablesFields(TdxDocumentModel& AModel);
  virtual void UpdatePieceTableFields(TdxSimplePieceTable& APieceTable);
  virtual bool ShouldFixLastParagraph(TdxPieceTable&) { return true; }

  void CopyDocumentPropertiesAndStyles(TdxDocumentModel& ATargetModel);
  bool CalculateRecord(TdxDocumentModel& ATargetModel, TdxDocumentModel& ARecordModel);
  void AppendPieceTable(TdxPieceTable& ASource, TdxPieceTable& ATarget);
  void CopyLastSectionFromSource(TdxDocumentModel& ASourceModel, TdxDocumentModel& ATargetModel);
  void UpdateSectionHeadersFooters(TdxSection& ASource, TdxSection& ATarget);

 private:
  TdxDocumentModel* FSourceModel;                 // not owned: the template
  std::shared_ptr<IdxMailMergeOptions> FOptions;  // never none
  std::unique_ptr<TdxProgressIndication> FProgressIndication;
};

// The merge of the document API and the merge command: a separator per mode, the started event
// whose handler may name the operation for the progress display.
class TdxMailMergeHelper : public TdxMailMergeHelperBase {
 public:
  using TdxMailMergeHelperBase::TdxMailMergeHelperBase;

 protected:
  String GetOperationDescription() const override;
  void InsertRecordSeparator(TdxDocumentModel& ATargetModel, bool AIsFirstRecord) override;
  bool IsNewSectionMode() const override { return GetMergeMode() == TdxRichEditMergeMode::NewSection; }
  bool RaiseStartedEvent(TdxDocumentModel& ATargetModel) override;
  bool ShouldFixLastParagraph(TdxPieceTable& ASourcePieceTable) override;
  TdxRichEditMergeMode GetMergeMode() const { return GetOptions().MergeMode(); }

 private:
  std::unique_ptr<TdxMailMergeStartedEventArgs> FStartedArgs;
};
