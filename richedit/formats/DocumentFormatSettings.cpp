#include "richedit/formats/DocumentFormatSettings.h"

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxDocumentFormatSettings& TdxDocumentFormatSettings::Of(TdxDocumentModel& ADocumentModel) {
  std::shared_ptr<TdxDocumentFormatSettings> settings =
      ADocumentModel.GetService<TdxDocumentFormatSettings>();
  if (!settings) {
    ADocumentModel.AddService<TdxDocumentFormatSettings>(std::make_shared<TdxDocumentFormatSettings>());
    settings = ADocumentModel.GetService<TdxDocumentFormatSettings>();
  }
  if (!settings) TdxRichEditExceptions::RaiseInternalError();  // a model without its service manager
  // The service manager keeps the object alive as long as the document.
  return *settings;
}
