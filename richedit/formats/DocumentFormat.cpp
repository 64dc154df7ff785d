#include "richedit/formats/DocumentFormat.h"

#include "platform/core/Localizer.h"
#include "platform/text/Case.h"
#include "richedit/model/utils/ResourceStrings.h"

String NormalizedFileExtension(StringView AFileName) {
  const size_t slash = AFileName.find_last_of(u'/');
  const size_t nameStart = slash == StringView::npos ? 0 : slash + 1;
  const size_t dot = AFileName.find_last_of(u'.');
  if (dot == StringView::npos || dot < nameStart) return String();
  return platform::text::LowerCase(AFileName.substr(dot + 1));
}
