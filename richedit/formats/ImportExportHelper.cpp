/*
 * Moves documents and pictures between files and the document model, with or without a file
 * dialog. On the way in, an importer is picked by file extension, dialog entry or fallback format,
 * the file is read into memory, and the importer fills the model from that stream. On the way out,
 * an exporter is picked in a similar way, the user is asked about lost protection or content, and
 * the exporter then writes to the caller's stream. Dialogs and questions go through one
 * process-wide user interface pointer, which has to be set before a dialog can appear.
 */
#include "richedit/formats/ImportExportHelper.h"

#include <filesystem>
#include <type_traits>
#include <vector>

#include "platform/core/BoundedFile.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/FormatByContent.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UriStreamService.h"

namespace {

// Shared by the import and export helpers and not owned here: nothing in this code deletes it, so
// whoever sets it must keep the object alive until it is replaced or set to null. While it is
// null, file dialogs count as cancelled and questions count as not confirmed.
IdxImportExportUserInterface* GUserInterface = nullptr;

// The whole file, read while others may go on reading and writing it.
std::unique_ptr<platform::MemoryStream> ReadWholeFile(const String& AFileName) {
  platform::FileStream file(AFileName, platform::FileMode::OpenRead);
  auto memory = std::make_unique<platform::MemoryStream>();
  memory->CopyFrom(file, 0);
  // Copying leaves the position at the end of the data, so without this rewind an importer would
  // start reading where nothing is left.
  memory->SetPosition(0);
  return memory;
}

// A picture file the user chose, held to the limit every reader of linked pictures keeps.
std::unique_ptr<platform::MemoryStream> ReadPictureFile(const String& AFileName) {
  // The limit comes from a default-constructed options object, so limits set on some other options
  // object have no effect here.
  const int64_t limit = TdxLinkedContentOptions{}.MaxBytes;
  std::vector<uint8_t> bytes;
  switch (platform::ReadBoundedFile(platform::ToUtf8(AFileName), {limit}, bytes)) {
    case platform::BoundedRead::Read:
      break;
    case platform::BoundedRead::TooLarge:
      // The message gives the limit in whole mebibytes, rounded down by the integer division: a
      // limit of 10485760 bytes would be shown as 10.
      throw EdxRichEditException(
          platform::Format(platform::GetResourceString(sdxRichEditExceptionImageFileTooLarge),
                           {static_cast<int32_t>(limit / (1024 * 1024))}));
    case platform::BoundedRead::NotReadable:
      // Runs first so that its more specific error wins; the general invalid-image error below is
      // reached when this check lets the name pass.
      platform::CheckIsFile(AFileName);  // a folder, a pipe or a device says what it is
      throw EdxRichEditException(platform::GetResourceString(sdxRichEditExceptionInvalidImageFile));
  }
  return std::make_unique<platform::MemoryStream>(std::move(bytes));
}

}  // namespace

void SetImportExportUserInterface(IdxImportExportUserInterface* AValue) { GUserInterface = AValue; }
IdxImportExportUserInterface* ImportExportUserInterface() { return GUserInterface; }

// Callers treat this as a call that does not return: several of them use the importer, exporter or
// manager straight after the null check that leads here. It must therefore keep raising an
// exception.
void TdxImportExportHelper::ThrowUnsupportedFormatException() const {
  TdxRichEditExceptions::RaiseUnsupportedFormat();
}

// The format type decides at compile time which reader is used, so pictures get the size limit and
// documents do not. The file is opened when this is called, not when the source is created, and
// each call reads it again.
template <typename TFormat, typename TResult>
std::unique_ptr<platform::Stream> TdxImportSource<TFormat, TResult>::GetStream() const {
  if constexpr (std::is_same_v<TFormat, TdxOfficeImageFormat>)
    return ReadPictureFile(FFileName);
  else
    return ReadWholeFile(FFileName);
}

template <typename TFormat, typename TResult>
TResult TdxImportHelper<TFormat, TResult>::Import(platform::Stream& AStream, TFormat AFormat,
                                                  std::optional<int32_t> AEncoding, TManager* AManager,
                                                  const String& ASourceUri) {
  // A missing manager and a manager without an importer for the format end the same way, in the
  // unsupported format exception.
  std::shared_ptr<TImporter> importer = AManager ? AManager->GetImporter(AFormat) : nullptr;
  if (!importer) ThrowUnsupportedFormatException();
  const std::unique_ptr<IdxImporterOptions> options = importer->SetupLoading();
  // The order matters: the predefined options are copied over the importer's fresh ones first, and
  // the source URI and encoding are set afterwards, so the values of this call win over the stored
  // ones. Without an explicit encoding, whatever the options already hold stays in force.
  if (const IdxImporterOptions* predefined = GetPredefinedOptions(AFormat)) options->CopyFrom(*predefined);
  options->SetSourceUri(ASourceUri);
  if (AEncoding) ApplyEncoding(*options, *AEncoding);
  return importer->LoadDocument(DocumentModel(), AStream, options.get());
}

// Tries three rules in order: the file's extension, the selected dialog entry, then the fallback
// format. A known extension therefore beats the entry the user selected, and if two importers
// share an extension, the earlier one in the list wins. Returns null when no rule matches.
template <typename TFormat, typename TResult>
auto TdxImportHelper<TFormat, TResult>::ChooseImporter(const TImporterList& AImporters,
                                                       const String& AFileName, int32_t AFilterIndex,
                                                       bool AUseFallback) const
    -> std::shared_ptr<TImporter> {
  const String extension = NormalizedFileExtension(AFileName);
  if (!extension.empty())
    for (const auto& importer : AImporters)
      if (importer->Filter() && importer->Filter()->HasExtension(extension)) return importer;
  // The dialog's entries after its two leading all-files entries are the formats with
  // extensions, in the importers' order.
  if (AFilterIndex > 2) {
    // Counting skips the same importers that CreateDialogFilters leaves out, and the two must stay
    // in step. With importers A, B without extensions, and C, the dialog shows A as entry 3 and C
    // as entry 4; index 4 passes A at 3, skips B and returns C.
    int32_t entry = 2;
    for (const auto& importer : AImporters) {
      if (!importer->Filter() || importer->Filter()->Extensions().empty()) continue;
      if (++entry == AFilterIndex) return importer;
    }
  }
  // The fallback is skipped when the helper names the undefined format, since that stands for
  // having no fallback.
  if (AUseFallback && !IsFormatEqual(GetFallbackFormat(), GetUndefinedFormat()))
    for (const auto& importer : AImporters)
      if (IsFormatEqual(importer->Format(), GetFallbackFormat())) return importer;
  return nullptr;
}

template <typename TFormat, typename TResult>
auto TdxImportHelper<TFormat, TResult>::AutodetectImporter(const String& AFileName, TManager* AManager,
                                                           bool AUseFallback) -> std::shared_ptr<TImporter> {
  if (AManager == nullptr) return nullptr;
  // No dialog is involved, so index 0 is passed, which turns off the rule based on the selected
  // entry.
  return ChooseImporter(AManager->GetImporters(), AFileName, 0, AUseFallback);
}

template <typename TFormat, typename TResult>
TResult TdxImportHelper<TFormat, TResult>::ImportFromFileAutodetectFormat(const String& AFileName,
                                                                          TManager* AManager) {
  std::shared_ptr<TImporter> importer = AutodetectImporter(AFileName, AManager, true);
  // A file without a matching importer gives an empty result here, whereas Import throws for an
  // unsupported format. This also covers a null manager, for which AutodetectImporter returns
  // null.
  if (!importer) return TResult{};
  std::unique_ptr<platform::MemoryStream> stream;
  TFormat format = importer->Format();
  if constexpr (std::is_same_v<TFormat, TdxOfficeImageFormat>) {
    stream = ReadPictureFile(AFileName);
  } else {
    stream = ReadWholeFile(AFileName);
    // The extension gives only a first guess, which the content may overrule. Import then looks
    // the importer up again by the final format, so the one found above need not be the one that
    // loads the file.
    format = dxDocumentFormatByContent(*stream, format, AFileName);
  }
  return Import(*stream, format, std::nullopt, AManager, AFileName);
}

template <typename TFormat, typename TResult>
std::vector<const TdxFileDialogFilter*> TdxImportHelper<TFormat, TResult>::CollectImporterFilters(
    const TImporterList& AImporters) const {
  std::vector<const TdxFileDialogFilter*> result;
  // Null filters are kept, so the list has one element per importer; CreateDialogFilters does the
  // skipping.
  for (const auto& importer : AImporters) result.push_back(importer->Filter());
  return result;
}

// Builds the entry order that ChooseImporter counts on: two general entries, then one for each
// filter with extensions, in the order given. Adding or removing a leading entry means changing
// the constant 2 there and the preselected index in CreateOpenFileDialog.
template <typename TFormat, typename TResult>
std::unique_ptr<TdxFileDialogFilterCollection> TdxImportHelper<TFormat, TResult>::CreateDialogFilters(
    const std::vector<const TdxFileDialogFilter*>& AImporterFilters) const {
  auto result = std::make_unique<TdxFileDialogFilterCollection>();
  // The first entry keeps the text it had at start-up; the second is read now.
  const String allFiles = platform::GetResourceString(sdxRichEditFileFilterDescription_AllFiles);
  if (const TdxFileDialogFilter* startUp = AllFilesFileDialogFilter())
    result->Add(TdxFileDialogFilter::Clone(startUp));
  else
    result->Add(std::make_unique<TdxFileDialogFilter>(allFiles, u"*"));
  // This entry gathers the extensions of all the filters, so the dialog can show files of any
  // importable format at once.
  auto allSupported = std::make_unique<TdxFileDialogFilter>();
  allSupported->SetDescription(allFiles);
  for (const TdxFileDialogFilter* filter : AImporterFilters)
    if (filter)
      for (const String& extension : filter->Extensions()) allSupported->AddExtension(extension);
  result->Add(std::move(allSupported));
  // Filters are cloned because the collection owns its entries while the originals stay with their
  // importers.
  for (const TdxFileDialogFilter* filter : AImporterFilters)
    if (filter && !filter->Extensions().empty()) result->Add(TdxFileDialogFilter::Clone(filter));
  return result;
}

template <typename TFormat, typename TResult>
std::unique_ptr<TdxOpenFileDialog> TdxImportHelper<TFormat, TResult>::CreateOpenFileDialog(
    const TdxFileDialogFilterCollection& AFilters) const {
  auto dialog = std::make_unique<TdxOpenFileDialog>();
  dialog->Filter = CreateFilterString(AFilters);
  // Entries are numbered from 1, so this preselects the one that combines all importable
  // extensions.
  dialog->FilterIndex = 2;
  dialog->MultiSelect = false;
  dialog->CheckFileExists = true;
  dialog->CheckPathExists = true;
  dialog->DereferenceLinks = true;
  dialog->ValidateNames = true;
  return dialog;
}

template <typename TFormat, typename TResult>
bool TdxImportHelper<TFormat, TResult>::ShowOpenFileDialog(TdxOpenFileDialog& ADialog,
                                                           TdxWindowHandle AParent) const {
  return GUserInterface != nullptr && GUserInterface->ShowOpenFileDialog(ADialog, AParent);
}

// Returns null when the user cancels or no user interface is set, and throws when there is nothing
// to import with or no importer fits the chosen file. The result holds just the file name and
// importer; the content is read later through GetStream.
template <typename TFormat, typename TResult>
auto TdxImportHelper<TFormat, TResult>::InvokeImportDialog(TdxWindowHandle AParent, TManager* AManager)
    -> std::unique_ptr<TdxImportSource<TFormat, TResult>> {
  if (AManager == nullptr) ThrowUnsupportedFormatException();
  // The same list serves for building the filters and for reading the selected index back, which
  // keeps the entry numbers and importers aligned.
  const TImporterList importers = AManager->GetImporters();
  if (importers.empty()) ThrowUnsupportedFormatException();
  const std::unique_ptr<TdxFileDialogFilterCollection> filters =
      CreateDialogFilters(CollectImporterFilters(importers));
  const std::unique_ptr<TdxOpenFileDialog> dialog = CreateOpenFileDialog(*filters);
  if (!ShowOpenFileDialog(*dialog, AParent)) return nullptr;
  if (GUserInterface) GUserInterface->RepaintWindow(AParent);
  std::shared_ptr<TImporter> importer =
      ChooseImporter(importers, dialog->FileName, dialog->FilterIndex, true);
  if (!importer) ThrowUnsupportedFormatException();
  return std::make_unique<TdxImportSource<TFormat, TResult>>(dialog->FileName, std::move(importer));
}

// The template members are defined in this source file, so other source files can link only
// against the combinations instantiated here. A new pair of format and result types needs its own
// lines.
template class TdxImportSource<TdxRichEditDocumentFormat, bool>;
template class TdxImportSource<TdxOfficeImageFormat, TdxPictureImportResult>;
template class TdxImportHelper<TdxRichEditDocumentFormat, bool>;
template class TdxImportHelper<TdxOfficeImageFormat, TdxPictureImportResult>;

void TdxDocumentImportHelper::ApplyEncoding(IdxImporterOptions& AOptions, int32_t AEncoding) const {
  // Options of another type have no encoding to set through this path, so the request is silently
  // ignored for them.
  if (auto* options = dynamic_cast<TdxDocumentImporterOptions*>(&AOptions)) options->SetEncoding(AEncoding);
}

const IdxImporterOptions* TdxDocumentImportHelper::GetPredefinedOptions(
    TdxRichEditDocumentFormat AFormat) const {
  return TdxDocumentFormatSettings::Of(*DocumentModel()).DocumentImportOptions().GetOptions(AFormat);
}

std::unique_ptr<platform::SafeFileWriter> TdxExportTarget::GetStream() const {
  return std::make_unique<platform::SafeFileWriter>(FFileName);
}

// Passing no encoding leaves the one from the exporter's or the predefined options in place.
bool TdxExportHelper::Export(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat,
                             TdxExportManagerService* AManager, const String& ATargetUri) {
  return Export(AStream, AFormat, std::nullopt, AManager, ATargetUri);
}

// Everything that can refuse the save comes before the model is prepared and the exporter writes.
// A declined question raises EdxAbort, so callers must expect an exception there and not a false
// result.
bool TdxExportHelper::Export(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat,
                             std::optional<int32_t> AEncoding, TdxExportManagerService* AManager,
                             const String& ATargetUri) {
  std::shared_ptr<IdxExporter> exporter = AManager ? AManager->GetExporter(AFormat) : nullptr;
  if (!exporter) ThrowUnsupportedFormatException();
  // Asked only if the document is encrypted and the exporter cannot keep that. With no user
  // interface the save is aborted, so protection is not dropped unconfirmed.
  if (IsDocumentEncrypted() && !exporter->SupportsEncryption()) {
    const String question = platform::GetResourceString(sdxRichEditConfirmSaveDocumentWithPasswordProtection);
    if (GUserInterface == nullptr || !GUserInterface->ConfirmWarning(question, nullptr)) throw EdxAbort();
  }
  // A save that would cut the document short is never made without a yes: with nobody to ask,
  // nothing is written and the save fails saying why.
  const TdxExportLoss loss = exporter->LossOnSave(*DocumentModel());
  if (!loss.Empty()) {
    if (GUserInterface == nullptr) throw EdxRichEditException(loss.Refusal);
    if (!GUserInterface->ConfirmWarning(loss.Question, nullptr)) throw EdxAbort();
  }
  const std::unique_ptr<IdxExporterOptions> options = exporter->SetupSaving();
  // As in Import, stored options are copied first so that the target URI and encoding of this call
  // override them.
  if (const IdxExporterOptions* predefined = GetPredefinedOptions(AFormat)) options->CopyFrom(*predefined);
  options->SetTargetUri(ATargetUri);
  if (AEncoding) ApplyEncoding(*options, *AEncoding);
  // Must come before SaveDocument, because the exporter reads the model as this step leaves it.
  PrepareModelForExport(AFormat);
  return exporter->SaveDocument(DocumentModel(), AStream, options.get());
}

// Gives a zero-based position in the exporter list, or 0 when none handles the default format.
int32_t TdxExportHelper::GetDefaultFilterIndex(const TdxExporterList& AExporters) const {
  const TdxRichEditDocumentFormat format = GetDefaultFormat();
  for (size_t i = 0; i < AExporters.size(); ++i)
    if (AExporters[i]->FormatEquals(format)) return static_cast<int32_t>(i);
  return 0;
}

std::unique_ptr<TdxFileDialogFilterCollection> TdxExportHelper::CollectExporterFilters(
    const TdxExporterList& AExporters) const {
  auto result = std::make_unique<TdxFileDialogFilterCollection>();
  for (const auto& exporter : AExporters) {
    const TdxFileDialogFilter* filter = exporter->Filter();
    if (filter && !filter->Extensions().empty()) result->Add(TdxFileDialogFilter::Clone(filter));
  }
  return result;
}

std::unique_ptr<TdxSaveFileDialog> TdxExportHelper::CreateSaveFileDialog(
    const TdxFileDialogFilterCollection& AFilters, int32_t AFilterIndex) const {
  auto dialog = std::make_unique<TdxSaveFileDialog>();
  dialog->Filter = CreateFilterString(AFilters);
  dialog->CheckFileExists = false;
  dialog->CheckPathExists = true;
  dialog->OverwritePrompt = true;
  dialog->DereferenceLinks = true;
  dialog->ValidateNames = true;
  // Dialog entries count from 1 while AFilterIndex counts from 0, so position 2 becomes entry 3.
  // An index outside the collection leaves the first entry selected and no default extension set.
  dialog->FilterIndex = 1;
  if (AFilters.Count() > 0 && AFilterIndex >= 0 && AFilterIndex < AFilters.Count()) {
    dialog->FilterIndex = AFilterIndex + 1;
    // Taking the first extension requires a non-empty list; CollectExporterFilters meets this by
    // leaving out filters without extensions.
    dialog->DefaultExt = AFilters.Items(AFilterIndex)->Extensions().front();
  }
  const String path = GetDefaultFilePath();
  dialog->InitialDirectory = GetInitialDirectory(path);
  dialog->FileName = GetInitialFileName(path);
  return dialog;
}

// A bare name such as "a.rtf" gives an empty string, while "docs/a.rtf" gives the absolute form of
// "docs", resolved against the current directory. If that fails, the error code overload keeps it
// from throwing and the relative folder is returned.
String TdxExportHelper::GetInitialDirectory(const String& APath) {
  const std::filesystem::path path(platform::ToUtf8(APath));
  if (!path.has_parent_path()) return String();
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path.parent_path(), error);
  return platform::FromUtf8((error ? path.parent_path() : absolute).string());
}

// Keeps the last path component: "docs/a.rtf" gives "a.rtf", and a path ending in a separator
// gives an empty name.
String TdxExportHelper::GetInitialFileName(const String& APath) {
  return platform::FromUtf8(std::filesystem::path(platform::ToUtf8(APath)).filename().string());
}

bool TdxExportHelper::ShowSaveFileDialog(TdxSaveFileDialog& ADialog, TdxWindowHandle AParent) const {
  return GUserInterface != nullptr && GUserInterface->ShowSaveFileDialog(ADialog, AParent);
}

std::unique_ptr<TdxExportTarget> TdxExportHelper::InvokeExportDialog(TdxWindowHandle AParent,
                                                                     TdxExportManagerService* AManager,
                                                                     const TExporterCollector& ACollector) {
  if (AManager == nullptr) ThrowUnsupportedFormatException();
  // A collector lets the caller offer a narrower or different set of exporters; without one, the
  // manager's full list is used.
  const TdxExporterList exporters = ACollector ? ACollector(*AManager) : AManager->GetExporters();
  if (exporters.empty()) ThrowUnsupportedFormatException();
  const std::unique_ptr<TdxFileDialogFilterCollection> filters = CollectExporterFilters(exporters);
  const std::unique_ptr<TdxSaveFileDialog> dialog =
      CreateSaveFileDialog(*filters, GetDefaultFilterIndex(exporters));
  if (!ShowSaveFileDialog(*dialog, AParent)) return nullptr;
  if (GUserInterface) GUserInterface->RepaintWindow(AParent);
  std::shared_ptr<IdxExporter> chosen;
  // The extension in the returned name is tried before the selected entry, so a name typed as
  // "a.rtf" goes to the first exporter that lists that extension, even if another entry was
  // selected.
  const String extension = NormalizedFileExtension(dialog->FileName);
  if (!extension.empty())
    for (const auto& exporter : exporters)
      if (exporter->Filter() && exporter->Filter()->HasExtension(extension)) {
        chosen = exporter;
        break;
      }
  if (!chosen) {
    // The selected entry counts among the exporters that have a filter with extensions.
    int32_t entry = 0;
    // With exporters A without extensions, B and C, the dialog shows B as entry 1 and C as entry
    // 2, so FilterIndex 2 skips A, passes B and picks C.
    for (const auto& exporter : exporters) {
      if (!exporter->Filter() || exporter->Filter()->Extensions().empty()) continue;
      if (++entry == dialog->FilterIndex) {
        chosen = exporter;
        break;
      }
    }
  }
  // Unlike import, there is no fallback format here, so a name and entry that match no exporter
  // end in an exception.
  if (!chosen) ThrowUnsupportedFormatException();
  return std::make_unique<TdxExportTarget>(dialog->FileName, std::move(chosen));
}

void TdxDocumentExportHelper::ApplyEncoding(IdxExporterOptions& AOptions, int32_t AEncoding) const {
  if (auto* options = dynamic_cast<TdxDocumentExporterOptions*>(&AOptions)) options->SetEncoding(AEncoding);
}

TdxRichEditDocumentFormat TdxDocumentExportHelper::GetDefaultFormat() const {
  const TdxDocumentSaveOptions& options =
      TdxDocumentFormatSettings::Of(*DocumentModel()).DocumentSaveOptions();
  // The format the document currently has is preferred; the configured default applies while that
  // is still undefined.
  return options.CurrentFormat() != TdxRichEditDocumentFormat::Undefined ? options.CurrentFormat()
                                                                         : options.DefaultFormat();
}

String TdxDocumentExportHelper::GetDefaultFilePath() const {
  const TdxDocumentSaveOptions& options =
      TdxDocumentFormatSettings::Of(*DocumentModel()).DocumentSaveOptions();
  // The current name is offered only when the options allow saving to it and it is not empty;
  // otherwise the default name is used.
  if (options.CanSaveToCurrentFileName() && !options.CurrentFileName().empty())
    return options.CurrentFileName();
  return options.DefaultFileName();
}

const IdxExporterOptions* TdxDocumentExportHelper::GetPredefinedOptions(
    TdxRichEditDocumentFormat AFormat) const {
  // The pointer refers to options kept in the document's settings, so Export copies from it and
  // does not alter or free it.
  return TdxDocumentFormatSettings::Of(*DocumentModel()).DocumentExportOptions().GetOptions(AFormat);
}

void TdxDocumentExportHelper::PrepareModelForExport(TdxRichEditDocumentFormat AFormat) {
  DocumentModel()->PreprocessContentBeforeExport(AFormat);
}

bool TdxDocumentExportHelper::IsDocumentEncrypted() const {
  return TdxDocumentFormatSettings::Of(*DocumentModel()).EncryptionProperties().IsEncrypted();
}
