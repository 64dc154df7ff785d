#include "richedit/formats/FormatByContent.h"

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxRichEditDocumentFormat dxDocumentFormatByContent(platform::Stream& AStream,
                                                    TdxRichEditDocumentFormat ANamed,
                                                    const String& AFileName) {
  // A package named DOCX is the DOCX reader's to judge: it is not copied to be looked into first.
  switch (dxDocumentContentOf(AStream, ANamed != TdxRichEditDocumentFormat::OpenXml)) {
    case TdxDocumentContent::Unknown:
      return ANamed;
    case TdxDocumentContent::Doc:
      return TdxRichEditDocumentFormat::Doc;
    case TdxDocumentContent::OpenXml:
      return TdxRichEditDocumentFormat::OpenXml;
    case TdxDocumentContent::Rtf:
      return ANamed == TdxRichEditDocumentFormat::PlainText ? ANamed : TdxRichEditDocumentFormat::Rtf;
    case TdxDocumentContent::Html:
      return ANamed == TdxRichEditDocumentFormat::PlainText ? ANamed : TdxRichEditDocumentFormat::Html;
    case TdxDocumentContent::Workbook:
      throw EdxRichEditException(
          platform::Format(platform::GetResourceString(sdxRichEditExceptionWorkbookFile), {AFileName}));
    case TdxDocumentContent::OpenDocumentText:
      throw EdxRichEditException(platform::Format(
          platform::GetResourceString(sdxRichEditExceptionOpenDocumentTextFile), {AFileName}));
  }
  return ANamed;
}
