#pragma once

#include <memory>
#include <utility>

#include "richedit/model/document/MailMergeDataService.h"

// What a caller fills in before a mail merge through the API; plain values, turned into the
// document model's own options just before the merge.
class TdxNativeMailMergeOptions {
 public:
  const std::shared_ptr<IdxMailMergeRecordSet>& DataSource() const { return FDataSource; }
  void SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue) { FDataSource = std::move(AValue); }
  TdxRichEditMergeMode MergeMode() const { return FMergeMode; }
  void SetMergeMode(TdxRichEditMergeMode AValue) { FMergeMode = AValue; }
  bool CopyTemplateStyles() const { return FCopyTemplateStyles; }
  void SetCopyTemplateStyles(bool AValue) { FCopyTemplateStyles = AValue; }
  bool HeaderFooterLinkToPrevious() const { return FHeaderFooterLinkToPrevious; }
  void SetHeaderFooterLinkToPrevious(bool AValue) { FHeaderFooterLinkToPrevious = AValue; }
  TdxRichEditMergeRecords MergeRecords() const { return FMergeRecords; }
  void SetMergeRecords(TdxRichEditMergeRecords AValue) { FMergeRecords = AValue; }

  // A new model object with these values; the caller owns it and this object stays as it is.
  std::unique_ptr<TdxMailMergeOptions> GetInternalMailMergeOptions() const;

 private:
  std::shared_ptr<IdxMailMergeRecordSet> FDataSource;
  TdxRichEditMergeMode FMergeMode = TdxRichEditMergeMode::NewParagraph;
  bool FCopyTemplateStyles = false;
  bool FHeaderFooterLinkToPrevious = true;
  TdxRichEditMergeRecords FMergeRecords = TdxRichEditMergeRecords::All;
};
