/*
 * Builds the pipe-separated text that a file dialog takes as its list of file types. A filter
 * writes its description and then its extension list twice, once to be read and once as the
 * pattern, through append steps that a derived class can override. A collection joins the texts of
 * its filters in the order they were added. Nothing is cached, so a text reflects the description
 * and extensions at the time of the call.
 */
#include "richedit/model/utils/FileDialogFilter.h"

#include "platform/text/Case.h"
#include "richedit/model/utils/ResourceStrings.h"

TdxFileDialogFilter::TdxFileDialogFilter(const String& ADescription, const String& AExtension)
    : FDescription(ADescription), FExtensions{AExtension} {}

TdxFileDialogFilter::TdxFileDialogFilter(const String& ADescription, const std::vector<String>& AExtensions)
    : FDescription(ADescription), FExtensions(AExtensions) {}

std::unique_ptr<TdxFileDialogFilter> TdxFileDialogFilter::Clone(const TdxFileDialogFilter* AFilter) {
  if (AFilter == nullptr) return nullptr;
  // The copy is built as this class, so a derived filter's overrides are not carried over.
  return std::make_unique<TdxFileDialogFilter>(AFilter->FDescription, AFilter->FExtensions);
}

const TdxFileDialogFilter& TdxFileDialogFilter::AllFiles() {
  static const TdxFileDialogFilter filter(
      platform::GetResourceString(sdxRichEditFileFilterDescription_AllFiles), u"*");
  return filter;
}

void TdxFileDialogFilter::AppendExtension(String& ABuilder, const String& AExtension) const {
  ABuilder += u"*.";
  ABuilder += AExtension;
}

void TdxFileDialogFilter::AppendExtensions(String& ABuilder) const {
  for (size_t i = 0; i < FExtensions.size(); ++i) {
    if (i > 0) ABuilder += u"; ";
    AppendExtension(ABuilder, FExtensions[i]);
  }
}

String TdxFileDialogFilter::CreateFilterText() const {
  String result = FDescription + u" (";
  AppendExtensions(result);
  result += u")|";
  AppendExtensions(result);
  return result;
}

String TdxFileDialogFilter::ToString() const {
  // Without extensions the text would end in an empty pattern, so this filter's own description is
  // dropped too.
  if (FExtensions.empty()) return AllFiles().CreateFilterText();
  return CreateFilterText();
}

String TdxFileDialogFilterCollection::CreateFilterString() const {
  String result;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i > 0) result += u"|";
    result += FItems[i]->ToString();
  }
  return result;
}

bool TdxFileDialogFilter::HasExtension(StringView AExtension) const {
  for (const String& extension : FExtensions)
    if (platform::text::SameText(extension, AExtension)) return true;
  return false;
}
