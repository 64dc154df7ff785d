/*
 * Connects the RTF reader and writer to the rest of the editor: registration as file formats, the
 * file dialog filter, the clipboard and the import options. InitializeRtfFormat() has to run
 * before the filter is asked for, and FinalizeRtfFormat() undoes it. Loading through
 * TdxRtfDocumentImporter checks the arguments and hands over to LoadDocumentRtfContent(), which
 * announces the import, runs the importer and reports a failure.
 */
#include "richedit/formats/rtf/RtfFormat.h"

#include "platform/core/Localizer.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfClipboardExport.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
// Serves both the document importer and the exporter, and doubles as the sign that the format is
// registered. Filter() hands out a bare pointer to it, null before start-up and no longer valid
// after finalisation.
std::unique_ptr<TdxFileDialogFilter> GRtfFilter;
}  // namespace

void TdxRtfDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentImporterOptions::CopyFrom(ASource);
    // Options of another class pass on just the base settings; the RTF ones here keep their
    // values.
    if (const auto* source = dynamic_cast<const TdxRtfDocumentImporterOptions*>(&ASource)) {
      SetIgnoreDeletedText(source->FIgnoreDeletedText);
      FPasteFromIE = source->FPasteFromIE;
      FSuppressLastParagraphDelete = source->FSuppressLastParagraphDelete;
      FCopySingleCellAsText = source->FCopySingleCellAsText;
    }
  });
}

void TdxRtfDocumentImporterOptions::DoReset() {
  TdxDocumentImporterOptions::DoReset();
  FCopySingleCellAsText = false;
  FPasteFromIE = false;
  FSuppressLastParagraphDelete = false;
  // Goes through the setter, unlike the plain fields above, because SetValue() ties this option to
  // a change action.
  SetIgnoreDeletedText(false);
}

std::unique_ptr<TdxDocumentModelImporter> TdxImportRtfFormat::GetImporter(
    TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions) const {
  return std::make_unique<TdxRtfImporter>(ADocumentModel, AOptions);
}

std::shared_ptr<IdxDocumentImporter> TdxImportRtfFormat::GetDocumentImporter() const {
  return std::make_shared<TdxRtfDocumentImporter>();
}

const TdxFileDialogFilter* TdxRtfDocumentImporter::Filter() const { return GRtfFilter.get(); }

bool TdxRtfDocumentImporter::LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                          IdxImporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  // Null options are allowed. The cast to a reference throws std::bad_cast on a wrong class, and
  // does so before the before-import notification is raised.
  LoadDocumentRtfContent(*ADocumentModel, AStream,
                         AOptions ? &dynamic_cast<TdxRtfDocumentImporterOptions&>(*AOptions) : nullptr);
  return true;
}

std::unique_ptr<TdxCustomDocumentModelExporter> TdxExportRtfFormat::GetExporter(
    TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) const {
  return std::make_unique<TdxRtfExporter>(ADocumentModel, AOptions);
}

std::shared_ptr<IdxExporter> TdxExportRtfFormat::GetDocumentExporter() const {
  return std::make_shared<TdxRtfDocumentExporter>();
}

const TdxFileDialogFilter* TdxRtfDocumentExporter::Filter() const { return GRtfFilter.get(); }

std::unique_ptr<IdxExporterOptions> TdxRtfDocumentExporter::SetupSaving() const {
  return std::make_unique<TdxRtfDocumentExporterOptions>();
}

bool TdxRtfDocumentExporter::SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                          IdxExporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  SaveDocumentRtfContent(*ADocumentModel, AStream,
                         AOptions ? &dynamic_cast<TdxRtfDocumentExporterOptions&>(*AOptions) : nullptr);
  return true;
}

void LoadDocumentRtfContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                            TdxRtfDocumentImporterOptions* AOptions) {
  // Stands outside the try block: an exception from this notification reaches the caller without
  // being reported as an invalid format.
  RaiseBeforeImport(ADocumentModel, TdxRichEditDocumentFormat::Rtf, AOptions);
  try {
    TdxRtfImporter importer(&ADocumentModel, AOptions);
    importer.Import(&AStream);
  } catch (const std::exception& E) {
    RaiseInvalidFormatException(ADocumentModel, E);
    // Rethrows the original exception, so the caller sees its real type after the notification.
    throw;
  }
}

void InitializeRtfFormat() {
  if (GRtfFilter) return;
  GRtfFilter = std::make_unique<TdxFileDialogFilter>(
      platform::GetResourceString(sdxRichEditFileFilterDescription_RtfFiles), u"rtf");
  TdxImportFileFormats::RegisterFileFormat<TdxImportRtfFormat>();
  TdxExportFileFormats::RegisterFileFormat<TdxExportRtfFormat>();
  // Copy offers RTF once this writer is part of the program, and paste takes it back with this
  // reader.
  RegisterRtfClipboardExporter();
  RegisterRtfPasteImporter();
}

void FinalizeRtfFormat() {
  if (!GRtfFilter) return;
  SetRtfClipboardExporter(nullptr);
  TdxPasteImporterRegistry::Register(u"Rich Text Format", nullptr);
  TdxExportFileFormats::UnRegisterFileFormat<TdxExportRtfFormat>();
  TdxImportFileFormats::UnRegisterFileFormat<TdxImportRtfFormat>();
  // Freed last, so that no format is still registered whose Filter() would point at it.
  GRtfFilter.reset();
}
