#include "richedit/formats/DocumentModelForExportService.h"

#include <memory>

#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/model/document/DocumentModel.h"

void TdxDocumentModelForExportService::DocumentModelForExportCreated(TdxDocumentModel& ASource,
                                                                     TdxDocumentModel& AExportModel) {
  TdxDocumentFormatSettings::Of(ASource);
  // The copy may outlive its source: the handlers then find the settings gone and pass nothing on.
  const std::weak_ptr<TdxDocumentFormatSettings> source = ASource.GetService<TdxDocumentFormatSettings>();
  TdxDocumentFormatSettings& target = TdxDocumentFormatSettings::Of(AExportModel);
  target.BeforeExport.Subscribe([source](const TdxBeforeExportEventArgs& AArgs) {
    if (const std::shared_ptr<TdxDocumentFormatSettings> settings = source.lock())
      settings->BeforeExport.Invoke(AArgs);
  });
  target.AfterExport.Subscribe([source] {
    if (const std::shared_ptr<TdxDocumentFormatSettings> settings = source.lock())
      settings->AfterExport.Invoke();
  });

  const std::shared_ptr<TdxDocumentFormatSettings> settings = source.lock();
  for (const TdxRichEditDocumentFormat format :
       {TdxRichEditDocumentFormat::PlainText, TdxRichEditDocumentFormat::Rtf, TdxRichEditDocumentFormat::Html,
        TdxRichEditDocumentFormat::OpenXml, TdxRichEditDocumentFormat::Doc}) {
    const IdxExporterOptions* options = settings->DocumentExportOptions().GetOptions(format);
    if (options == nullptr) continue;
    // A fresh object of the format's own class, so that the copy owns options of the same kind.
    std::unique_ptr<IdxExporterOptions> copy = TdxExportFileFormats::CreateExporterOptions(format);
    if (!copy) continue;  // a format no longer registered has no writer to use them
    copy->CopyFrom(*options);
    target.DocumentExportOptions().SetOptions(format, std::move(copy));
  }
  AddDocumentFormatServices(AExportModel);
}
