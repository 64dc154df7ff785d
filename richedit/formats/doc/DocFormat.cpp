/*
 * Connects the DOC reader and writer to the formats framework. InitializeDocFormat builds the one
 * shared file filter and registers an import and an export format, whose objects then create the
 * importers and exporters. Loading and saving both end in the two free functions, which wrap
 * TdxDocImporter and TdxDocExporter in the notifications the rest of the editor listens to. The
 * filter doubles as the sign that the format is registered, so FinalizeDocFormat undoes the work
 * only while it exists.
 */
#include "richedit/formats/doc/DocFormat.h"

#include "platform/core/Localizer.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/doc/DocExporter.h"
#include "richedit/formats/doc/DocImporter.h"
#include "richedit/formats/doc/DocStructures.h"
#include "richedit/formats/doc/DocTexts.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
std::unique_ptr<TdxFileDialogFilter> GDocFilter;
}  // namespace

// The pointer is borrowed from GDocFilter: null before InitializeDocFormat, and no longer valid
// once FinalizeDocFormat has reset the filter.
const TdxFileDialogFilter* DocFileDialogFilter() { return GDocFilter.get(); }

std::unique_ptr<TdxDocumentModelImporter> TdxImportDocFormat::GetImporter(
    TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions) const {
  return std::make_unique<TdxDocImporter>(ADocumentModel,
                                          dynamic_cast<TdxDocDocumentImporterOptions*>(AOptions));
}

std::shared_ptr<IdxDocumentImporter> TdxImportDocFormat::GetDocumentImporter() const {
  return std::make_shared<TdxDocDocumentImporter>();
}

const TdxFileDialogFilter* TdxDocDocumentImporter::Filter() const { return GDocFilter.get(); }

bool TdxDocDocumentImporter::LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                          IdxImporterOptions* AOptions) {
  // The test stands before the call because the next line dereferences the pointer to make a
  // reference.
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  LoadDocumentDocContent(*ADocumentModel, AStream, dynamic_cast<TdxDocDocumentImporterOptions*>(AOptions));
  return true;
}

std::unique_ptr<TdxCustomDocumentModelExporter> TdxExportDocFormat::GetExporter(
    TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) const {
  return std::make_unique<TdxDocExporter>(ADocumentModel, AOptions);
}

std::shared_ptr<IdxExporter> TdxExportDocFormat::GetDocumentExporter() const {
  return std::make_shared<TdxDocDocumentExporter>();
}

const TdxFileDialogFilter* TdxDocDocumentExporter::Filter() const { return GDocFilter.get(); }

bool TdxDocDocumentExporter::SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                          IdxExporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  SaveDocumentDocContent(*ADocumentModel, AStream, dynamic_cast<TdxDocDocumentExporterOptions*>(AOptions));
  return true;
}

TdxExportLoss TdxDocDocumentExporter::LossOnSave(TdxDocumentModel& ADocumentModel) const {
  // The question names what would be lost; more than one kind of loss is told as one.
  const auto texts = [](const platform::ResourceString& AQuestion, const platform::ResourceString& ARefusal) {
    return TdxExportLoss{platform::GetResourceString(AQuestion), platform::GetResourceString(ARefusal)};
  };
  // The value is compared as a whole. Exactly one known kind picks its own pair of texts, zero
  // gives an empty result, and whatever equals none of the cases gets the general pair.
  switch (TdxDocumentVariables::Loss(ADocumentModel)) {
    case 0:
      return {};
    case static_cast<uint8_t>(TdxDocVariablesLoss::TooMany):
      return texts(sdxRichEditConfirmSaveDocVariablesDropped, sdxRichEditDocVariablesDroppedNotSaved);
    case static_cast<uint8_t>(TdxDocVariablesLoss::NameCut):
      return texts(sdxRichEditConfirmSaveDocVariableNameCut, sdxRichEditDocVariableNameCutNotSaved);
    case static_cast<uint8_t>(TdxDocVariablesLoss::ValueCut):
      return texts(sdxRichEditConfirmSaveDocVariableCut, sdxRichEditDocVariableCutNotSaved);
    default:
      return texts(sdxRichEditConfirmSaveDocVariablesLost, sdxRichEditDocVariablesLostNotSaved);
  }
}

void LoadDocumentDocContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                            TdxDocDocumentImporterOptions* AOptions) {
  // Raised outside the try block, so an exception from this notification reaches the caller
  // without being reported as an invalid format.
  RaiseBeforeImport(ADocumentModel, TdxRichEditDocumentFormat::Doc, AOptions);
  try {
    TdxDocImporter importer(&ADocumentModel, AOptions);
    importer.Import(&AStream);
  } catch (const std::exception& E) {
    RaiseInvalidFormatException(ADocumentModel, E);
    // Rethrows the exception that was caught, with its own type, after the notification.
    // Exceptions not derived from std::exception pass by without one.
    throw;
  }
}

void SaveDocumentDocContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                            TdxDocDocumentExporterOptions* AOptions) {
  RaiseBeforeExport(ADocumentModel, TdxRichEditDocumentFormat::Doc, AOptions);
  // Built whole in memory first: a writer that fails leaves the stream as it was.
  platform::MemoryStream memory;
  // If the export throws, neither the write below nor the after-export notification runs.
  TdxDocExporter(&ADocumentModel, AOptions).Export(memory);
  AStream.WriteBuffer(memory.Data().data(), static_cast<int64_t>(memory.Data().size()));
  RaiseAfterExport(ADocumentModel);
}

void InitializeDocFormat() {
  if (GDocFilter) return;
  // The texts are registered before the next statement looks up the filter's description.
  RegisterDocTexts();
  GDocFilter = std::make_unique<TdxFileDialogFilter>(
      platform::GetResourceString(sdxRichEditFileFilterDescription_DocFiles), u"doc");
  TdxImportFileFormats::RegisterFileFormat<TdxImportDocFormat>();
  TdxExportFileFormats::RegisterFileFormat<TdxExportDocFormat>();
}

void FinalizeDocFormat() {
  if (!GDocFilter) return;
  // Undoes the start-up in reverse order. The filter goes last, since the importer and exporter
  // objects return its address from Filter().
  TdxExportFileFormats::UnRegisterFileFormat<TdxExportDocFormat>();
  TdxImportFileFormats::UnRegisterFileFormat<TdxImportDocFormat>();
  GDocFilter.reset();
}
