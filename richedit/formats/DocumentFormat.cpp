#include "richedit/formats/DocumentFormat.h"

#include "platform/core/Localizer.h"
#include "platform/text/Case.h"
#include "richedit/model/utils/ResourceStrings.h"

TdxFileDialogFilter::TdxFileDialogFilter(const String& ADescription, const String& AExtension)
    : FDescription(ADescription), FExtensions{AExtension} {}

TdxFileDialogFilter::TdxFileDialogFilter(const String& ADescription, std::vector<String> AExtensions)
    : FDescription(ADescription), FExtensions(std::move(AExtensions)) {}

std::unique_ptr<TdxFileDialogFilter> TdxFileDialogFilter::Clone(const TdxFileDialogFilter* ASource) {
  if (ASource == nullptr) return nullptr;
  return std::make_unique<TdxFileDialogFilter>(*ASource);
}

bool TdxFileDialogFilter::HasExtension(StringView AExtension) const {
  for (const String& extension : FExtensions)
    if (platform::text::SameText(extension, AExtension)) return true;
  return false;
}

String TdxFileDialogFilter::ToString() const {
  if (FExtensions.empty())
    return TdxFileDialogFilter(platform::GetResourceString(sdxRichEditFileFilterDescription_AllFiles), u"*")
        .ToString();
  String patterns;
  for (size_t i = 0; i < FExtensions.size(); ++i) {
    if (i > 0) patterns += u"; ";
    patterns += u"*." + FExtensions[i];
  }
  return FDescription + u" (" + patterns + u")|" + patterns;
}

String TdxFileDialogFilterCollection::CreateFilterString() const {
  String result;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i > 0) result += u"|";
    result += FItems[i]->ToString();
  }
  return result;
}

String NormalizedFileExtension(StringView AFileName) {
  const size_t slash = AFileName.find_last_of(u'/');
  const size_t nameStart = slash == StringView::npos ? 0 : slash + 1;
  const size_t dot = AFileName.find_last_of(u'.');
  if (dot == StringView::npos || dot < nameStart) return String();
  return platform::text::LowerCase(AFileName.substr(dot + 1));
}
