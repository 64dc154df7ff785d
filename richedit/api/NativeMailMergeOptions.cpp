#include "richedit/api/NativeMailMergeOptions.h"

std::unique_ptr<TdxMailMergeOptions> TdxNativeMailMergeOptions::GetInternalMailMergeOptions() const {
  auto result = std::make_unique<TdxMailMergeOptions>();
  result->SetMergeMode(FMergeMode);
  result->SetDataSource(FDataSource);
  result->SetCopyTemplateStyles(FCopyTemplateStyles);
  result->SetHeaderFooterLinkToPrevious(FHeaderFooterLinkToPrevious);
  result->SetMergeRecords(FMergeRecords);
  return result;
}
