#include "richedit/formats/docx/DocxFormat.h"

#include "platform/core/Localizer.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/utils/Exceptions.h"
#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/ResourceStrings.h"

namespace {
std::unique_ptr<TdxFileDialogFilter> GOpenXmlFilter;
}  // namespace

const TdxFileDialogFilter* OpenXmlFileDialogFilter() { return GOpenXmlFilter.get(); }

std::unique_ptr<TdxCustomDocumentModelExporter> TdxExportOpenXmlFormat::GetExporter(
    TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) const {
  return std::make_unique<TdxOpenXmlExporter>(ADocumentModel, AOptions);
}

std::shared_ptr<IdxExporter> TdxExportOpenXmlFormat::GetDocumentExporter() const {
  return std::make_shared<TdxOpenXmlDocumentExporter>();
}

const TdxFileDialogFilter* TdxOpenXmlDocumentExporter::Filter() const { return GOpenXmlFilter.get(); }

std::unique_ptr<IdxExporterOptions> TdxOpenXmlDocumentExporter::SetupSaving() const {
  return std::make_unique<TdxOpenXmlDocumentExporterOptions>();
}

bool TdxOpenXmlDocumentExporter::SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                              IdxExporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  SaveDocumentOpenXmlContent(*ADocumentModel, AStream,
                             dynamic_cast<TdxOpenXmlDocumentExporterOptions*>(AOptions));
  return true;
}

void SaveDocumentOpenXmlContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                TdxOpenXmlDocumentExporterOptions* AOptions) {
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(ADocumentModel);
  settings.BeforeExport.Invoke(TdxBeforeExportEventArgs{TdxRichEditDocumentFormat::OpenXml, AOptions});
  std::unique_ptr<TdxCustomDocumentModelExporter> exporter =
      TdxExportFileFormats::GetExporter(TdxRichEditDocumentFormat::OpenXml, &ADocumentModel, AOptions);
  if (exporter) exporter->Export(AStream);
  settings.AfterExport.Invoke();
}

void InitializeOpenXmlFormat() {
  if (GOpenXmlFilter) return;
  GOpenXmlFilter = std::make_unique<TdxFileDialogFilter>(
      platform::GetResourceString(sdxRichEditFileFilterDescription_OpenXmlFiles), u"docx");
  TdxExportFileFormats::RegisterFileFormat<TdxExportOpenXmlFormat>();
}

void FinalizeOpenXmlFormat() {
  if (!GOpenXmlFilter) return;
  TdxExportFileFormats::UnRegisterFileFormat<TdxExportOpenXmlFormat>();
  GOpenXmlFilter.reset();
}
