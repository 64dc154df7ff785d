/*
 * Connects the DOCX writer to the formats framework and runs a save. SaveDocument passes to
 * SaveDocumentOpenXmlContent, which asks the export registry for an exporter under OpenXml; the
 * registered TdxExportOpenXmlFormat then makes the TdxOpenXmlExporter that writes the stream. A
 * save therefore depends on InitializeOpenXmlFormat having run.
 */
#include "richedit/formats/docx/DocxFormat.h"

#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/docx/TableDestinations.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/RichEditExceptions.h"

// One "Word 2007 Document" filter serves the open and the save dialogs: the reader's.
const TdxFileDialogFilter* OpenXmlFileDialogFilter() { return TdxOpenXmlDocumentImporter().Filter(); }

// Makes a new exporter per call, owned by the caller, so no exporter state passes from one save to
// the next.
std::unique_ptr<TdxCustomDocumentModelExporter> TdxExportOpenXmlFormat::GetExporter(
    TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) const {
  return std::make_unique<TdxOpenXmlExporter>(ADocumentModel, AOptions);
}

std::shared_ptr<IdxExporter> TdxExportOpenXmlFormat::GetDocumentExporter() const {
  return std::make_shared<TdxOpenXmlDocumentExporter>();
}

const TdxFileDialogFilter* TdxOpenXmlDocumentExporter::Filter() const { return OpenXmlFileDialogFilter(); }

std::unique_ptr<IdxExporterOptions> TdxOpenXmlDocumentExporter::SetupSaving() const {
  return std::make_unique<TdxOpenXmlDocumentExporterOptions>();
}

bool TdxOpenXmlDocumentExporter::SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                              IdxExporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  // The cast of a null pointer is null too, so missing options and options of another class take
  // the same path.
  SaveDocumentOpenXmlContent(*ADocumentModel, AStream,
                             dynamic_cast<TdxOpenXmlDocumentExporterOptions*>(AOptions));
  return true;
}

void SaveDocumentOpenXmlContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                TdxOpenXmlDocumentExporterOptions* AOptions) {
  // Comes before the exporter is made from the same options object, so a change made to the
  // options during the notification reaches the exporter.
  RaiseBeforeExport(ADocumentModel, TdxRichEditDocumentFormat::OpenXml, AOptions);
  std::unique_ptr<TdxCustomDocumentModelExporter> exporter =
      TdxExportFileFormats::GetExporter(TdxRichEditDocumentFormat::OpenXml, &ADocumentModel, AOptions);
  if (exporter) exporter->Export(AStream);
  // Reached only when Export returns normally; an exception from it skips this notification.
  RaiseAfterExport(ADocumentModel);
}

namespace {
bool GOpenXmlFormatInitialized = false;
}  // namespace

void InitializeOpenXmlFormat() {
  if (GOpenXmlFormatInitialized) return;
  GOpenXmlFormatInitialized = true;
  InitializeOpenXmlImportFormat();
  TdxExportFileFormats::RegisterFileFormat<TdxExportOpenXmlFormat>();
}

// Undoes the start-up in reverse order, so the writer, whose filter is the reader's, leaves the
// registry before the import half is taken down. With the flag cleared, a later
// InitializeOpenXmlFormat registers both again.
void FinalizeOpenXmlFormat() {
  if (!GOpenXmlFormatInitialized) return;
  GOpenXmlFormatInitialized = false;
  TdxExportFileFormats::UnRegisterFileFormat<TdxExportOpenXmlFormat>();
  FinalizeOpenXmlImportFormat();
}
