#pragma once

#include <memory>
#include <optional>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportHelper.h"

class TdxDocumentModel;

// How a document is loaded and saved through the front ends. The document model cannot name the
// format types (they build on it), so these are the model's load and save entry points.

// Gives the document its import and export manager services, made from the registries at the
// first lookup, and the service that links a copy made for export to it. The program calls it
// for every document it makes.
void AddDocumentFormatServices(TdxDocumentModel& ADocumentModel);
std::shared_ptr<IdxDocumentImportManagerService> CreateDocumentImportManagerService(
    TdxDocumentModel& ADocumentModel);
std::shared_ptr<IdxDocumentExportManagerService> CreateDocumentExportManagerService(
    TdxDocumentModel& ADocumentModel);
// The document's registered import and export managers; none when absent.
std::shared_ptr<IdxDocumentImportManagerService> GetImportManagerService(TdxDocumentModel& ADocumentModel);
std::shared_ptr<IdxDocumentExportManagerService> GetExportManagerService(TdxDocumentModel& ADocumentModel);
std::unique_ptr<TdxDocumentImportHelper> CreateDocumentImportHelper(TdxDocumentModel& ADocumentModel);
std::unique_ptr<TdxDocumentExportHelper> CreateDocumentExportHelper(TdxDocumentModel& ADocumentModel);

// The document's load and save notifications, raised by the readers and writers of every format.
void RaiseInvalidFormatException(TdxDocumentModel& ADocumentModel, const std::exception& E);
void RaiseBeforeImport(TdxDocumentModel& ADocumentModel, TdxRichEditDocumentFormat AFormat,
                       IdxImporterOptions* AOptions);
void RaiseBeforeExport(TdxDocumentModel& ADocumentModel, TdxRichEditDocumentFormat AFormat,
                       IdxExporterOptions* AOptions);
void RaiseAfterExport(TdxDocumentModel& ADocumentModel);
// The password to try on an encrypted file: the document's stored one, unless the password
// handler answers (it may change it); false when the handler gives up.
bool QueryEncryptionPassword(TdxDocumentModel& ADocumentModel, String& APassword);

// A document made only to receive a load, which its maker throws away when the load fails (the
// editor loads into one and shows it only once the load succeeded): a reader need not keep such
// a document as it was, so it reads the file once. Any other document is the open one, and a
// failed load leaves it as it was.
void SetDiscardedOnFailedLoad(TdxDocumentModel& ADocumentModel, bool AValue);
bool IsDiscardedOnFailedLoad(TdxDocumentModel& ADocumentModel);

// Reads the stream in the format; without import services "File format is not supported". The
// modified-changed notification follows when the load changed the modified flag.
bool LoadDocument(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                  TdxRichEditDocumentFormat AFormat, std::optional<int32_t> AEncoding = std::nullopt,
                  const String& ASourceUri = String());
bool SaveDocument(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                  TdxRichEditDocumentFormat AFormat, std::optional<int32_t> AEncoding = std::nullopt,
                  const String& ATargetUri = String());
// The format of the importer chosen for the file name; Undefined when none fits.
TdxRichEditDocumentFormat AutodetectDocumentFormat(TdxDocumentModel& ADocumentModel, const String& AFileName,
                                                   bool AUseFallback);

// A file: Undefined chooses the format by the name. The save options then name the file and
// format; a failed load restores them and the password, and leaves the document as it was.
void LoadDocumentFromFile(TdxDocumentModel& ADocumentModel, const String& AFileName,
                          TdxRichEditDocumentFormat AFormat = TdxRichEditDocumentFormat::Undefined);
// The document is written in full to memory, then to a temporary file beside the target that
// replaces it only when complete: a failure anywhere leaves the old file as it was. The save
// options name the new file and format only after that.
void SaveDocumentToFile(TdxDocumentModel& ADocumentModel, const String& AFileName,
                        TdxRichEditDocumentFormat AFormat);
// The format chosen by the name: a name without an extension (or with a lone dot) gets the
// extension of the save options' default format and is saved in it; otherwise the format of the
// importer that lists the extension, and "File format is not supported" when none does.
void SaveDocumentToFile(TdxDocumentModel& ADocumentModel, const String& AFileName);

// The open and save commands of an editor over the document. Each shows its dialog through the
// user interface over AParent; a cancelled dialog gives false and changes nothing.
bool LoadDocument(TdxDocumentModel& ADocumentModel, TdxWindowHandle AParent);
// Saves to the current file in the current format when the save options allow it, else as
// SaveDocumentAs does.
bool SaveDocument(TdxDocumentModel& ADocumentModel, TdxWindowHandle AParent);
bool SaveDocumentAs(TdxDocumentModel& ADocumentModel, TdxWindowHandle AParent);
