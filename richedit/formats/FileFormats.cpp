/*
 * Keeps two process-wide registries of formats, one for reading and one for writing, and
 * implements the manager services whose tables are filled from them. When a document's service is
 * made, it walks the registry and asks each format for its importer or exporter, which is then
 * placed by rank. A registry keeps registration order and ignores a repeated format, while a
 * service's table keeps rank order and throws on one. A service does not follow later changes to
 * the registry, so formats have to be registered before the services are built.
 */
#include "richedit/formats/FileFormats.h"

#include <algorithm>
#include <array>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/model/utils/ResourceStrings.h"

// Null stands for an empty registry, so each use tests the pointer before the list. The pointers
// are null before any dynamic initialisation runs, so a registration made that early is not wiped
// out later.
std::unique_ptr<std::vector<std::unique_ptr<TdxImportFileFormat>>> TdxImportFileFormats::FFormats;
std::unique_ptr<std::vector<std::unique_ptr<TdxExportFileFormat>>> TdxExportFileFormats::FFormats;

namespace {

// The front() in the return type is never evaluated, so a null or empty list does no harm. The
// result is a bare pointer into the list and dies when the format is unregistered.
template <typename TList>
auto FindFormat(const TList& AList, TdxRichEditDocumentFormat AFormat) -> decltype(AList->front().get()) {
  if (!AList) return nullptr;
  for (const auto& format : *AList)
    if (format->GetDocumentFormat() == AFormat) return format.get();
  return nullptr;
}

template <typename TList, typename TCreate>
void RegisterFormat(TList& AList, TdxRichEditDocumentFormat AFormat, TCreate ACreate) {
  if (!AList) AList = std::make_unique<typename TList::element_type>();
  // The first registration of an identifier wins.
  if (FindFormat(AList, AFormat) != nullptr) return;
  // The factory runs only for a new identifier; a repeated registration builds no object.
  AList->push_back(ACreate());
}

template <typename TList>
void UnRegisterFormat(TList& AList, TdxRichEditDocumentFormat AFormat) {
  if (!AList) return;
  auto found = std::find_if(AList->begin(), AList->end(),
                            [AFormat](const auto& AItem) { return AItem->GetDocumentFormat() == AFormat; });
  if (found == AList->end()) return;
  AList->erase(found);
  // Dropping the emptied list makes HasList false again, as before the first registration.
  if (AList->empty()) AList.reset();
}

[[noreturn]] void RaiseDuplicate() { throw platform::InvalidOperationException(u"Duplicates not allowed"); }

}  // namespace

void TdxImportFileFormats::RegisterFileFormatCore(TdxRichEditDocumentFormat AFormat,
                                                  std::unique_ptr<TdxImportFileFormat> (*ACreate)()) {
  RegisterFormat(FFormats, AFormat, ACreate);
}

void TdxImportFileFormats::UnRegisterFileFormatCore(TdxRichEditDocumentFormat AFormat) {
  UnRegisterFormat(FFormats, AFormat);
}

const TdxImportFileFormat* TdxImportFileFormats::Find(TdxRichEditDocumentFormat AFormat) {
  return FindFormat(FFormats, AFormat);
}

bool TdxImportFileFormats::IsFormatSupported(TdxRichEditDocumentFormat AFormat) {
  return Find(AFormat) != nullptr;
}

std::unique_ptr<TdxDocumentModelImporter> TdxImportFileFormats::GetImporter(TdxRichEditDocumentFormat AFormat,
                                                                            TdxDocumentModel* ADocumentModel,
                                                                            IdxImporterOptions* AOptions) {
  // Null can mean two things to the caller: the format is not registered, or it is registered but
  // has no reader object of its own. IsFormatSupported tells them apart.
  const TdxImportFileFormat* format = Find(AFormat);
  return format ? format->GetImporter(ADocumentModel, AOptions) : nullptr;
}

std::unique_ptr<IdxImporterOptions> TdxImportFileFormats::CreateImporterOptions(
    TdxRichEditDocumentFormat AFormat) {
  const TdxImportFileFormat* format = Find(AFormat);
  if (format == nullptr) return nullptr;
  const std::shared_ptr<IdxDocumentImporter> importer = format->GetDocumentImporter();
  return importer ? importer->SetupLoading() : nullptr;
}

void TdxImportFileFormats::RegisterDocumentImportFormats(IdxDocumentImportManagerService& AService) {
  if (!FFormats) return;
  // A format without an importer hands over null, which InsertByRank drops. The registry's order
  // does not matter here, since the service sorts by rank.
  for (const auto& format : *FFormats) AService.RegisterImporter(format->GetDocumentImporter());
}

void TdxExportFileFormats::RegisterFileFormatCore(TdxRichEditDocumentFormat AFormat,
                                                  std::unique_ptr<TdxExportFileFormat> (*ACreate)()) {
  RegisterFormat(FFormats, AFormat, ACreate);
}

void TdxExportFileFormats::UnRegisterFileFormatCore(TdxRichEditDocumentFormat AFormat) {
  UnRegisterFormat(FFormats, AFormat);
}

const TdxExportFileFormat* TdxExportFileFormats::Find(TdxRichEditDocumentFormat AFormat) {
  return FindFormat(FFormats, AFormat);
}

bool TdxExportFileFormats::IsFormatSupported(TdxRichEditDocumentFormat AFormat) {
  return Find(AFormat) != nullptr;
}

std::unique_ptr<TdxCustomDocumentModelExporter> TdxExportFileFormats::GetExporter(
    TdxRichEditDocumentFormat AFormat, TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) {
  const TdxExportFileFormat* format = Find(AFormat);
  return format ? format->GetExporter(ADocumentModel, AOptions) : nullptr;
}

// An unregistered format or one without an exporter gives an empty loss, just as a format that
// holds everything does, so an empty answer does not prove that the save can be done.
TdxExportLoss TdxExportFileFormats::LossOnSave(TdxRichEditDocumentFormat AFormat,
                                               TdxDocumentModel& ADocumentModel) {
  const TdxExportFileFormat* format = Find(AFormat);
  const std::shared_ptr<IdxExporter> exporter = format ? format->GetDocumentExporter() : nullptr;
  return exporter ? exporter->LossOnSave(ADocumentModel) : TdxExportLoss{};
}

std::unique_ptr<IdxExporterOptions> TdxExportFileFormats::CreateExporterOptions(
    TdxRichEditDocumentFormat AFormat) {
  const TdxExportFileFormat* format = Find(AFormat);
  if (format == nullptr) return nullptr;
  const std::shared_ptr<IdxExporter> exporter = format->GetDocumentExporter();
  return exporter ? exporter->SetupSaving() : nullptr;
}

String TdxExportFileFormats::GetFileExtension(TdxRichEditDocumentFormat AFormat) {
  const TdxExportFileFormat* format = Find(AFormat);
  if (format == nullptr) return String();
  // Filter gives a bare pointer, so the exporter is held in a local until the extension has been
  // copied out.
  const std::shared_ptr<IdxExporter> exporter = format->GetDocumentExporter();
  const TdxFileDialogFilter* filter = exporter ? exporter->Filter() : nullptr;
  if (filter == nullptr || filter->Extensions().empty()) return String();
  return filter->Extensions().front();
}

void TdxExportFileFormats::RegisterDocumentExportFormats(IdxDocumentExportManagerService& AService) {
  if (!FFormats) return;
  for (const auto& format : *FFormats) AService.RegisterExporter(format->GetDocumentExporter());
}

// Undefined has a case of its own in place of a default, so a compiler that checks switches can
// point out a new enumerator. Whatever has no rank of its own gets 5 and sorts last.
int32_t EnumerationRank(TdxRichEditDocumentFormat AFormat) {
  switch (AFormat) {
    case TdxRichEditDocumentFormat::OpenXml:
      return 0;
    case TdxRichEditDocumentFormat::PlainText:
      return 1;
    case TdxRichEditDocumentFormat::Rtf:
      return 2;
    case TdxRichEditDocumentFormat::Doc:
      return 3;
    case TdxRichEditDocumentFormat::Html:
      return 4;
    case TdxRichEditDocumentFormat::Undefined:
      break;
  }
  return 5;
}

int32_t EnumerationRank(TdxOfficeImageFormat AFormat) {
  static constexpr std::array<TdxOfficeImageFormat, 7> order{
      TdxOfficeImageFormat::Png,  TdxOfficeImageFormat::Gif, TdxOfficeImageFormat::Wmf,
      TdxOfficeImageFormat::Jpeg, TdxOfficeImageFormat::Bmp, TdxOfficeImageFormat::Emf,
      TdxOfficeImageFormat::Tiff};
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == AFormat) return static_cast<int32_t>(i);
  // A format outside the table gets 7 plus its enum value, which puts it after the listed ones
  // and, for non-negative values, keeps unlisted formats apart from each other.
  return static_cast<int32_t>(order.size()) + static_cast<int32_t>(AFormat);
}

namespace {

// Inserts AItem where its key's rank puts it; a key already present is refused.
template <typename TList, typename TItem>
void InsertByRank(TList& AList, TItem AItem) {
  // A null item is ignored; the lines below call Format on it.
  if (!AItem) return;
  const auto key = AItem->Format();
  for (const auto& item : AList)
    if (item->Format() == key) RaiseDuplicate();
  // Finds the first entry of a higher rank, which keeps the list sorted: with OpenXml (0) and Rtf
  // (2) present, PlainText (1) goes before Rtf, and Doc (3) finds none and goes last. Equal ranks
  // stay in order of arrival.
  auto place = std::find_if(AList.begin(), AList.end(), [&](const auto& AOther) {
    return EnumerationRank(AOther->Format()) > EnumerationRank(key);
  });
  AList.insert(place, std::move(AItem));
}

// Removal goes by format and not by object: passing a different importer of the same format still
// removes the one held. An absent key changes nothing.
template <typename TList, typename TKey>
void RemoveByKey(TList& AList, TKey AKey) {
  std::erase_if(AList, [AKey](const auto& AItem) { return AItem->Format() == AKey; });
}

}  // namespace

template <typename TFormat, typename TResult>
void TdxImportManagerService<TFormat, TResult>::RegisterImporter(std::shared_ptr<TImporter> AImporter) {
  InsertByRank(FImporters, std::move(AImporter));
}

template <typename TFormat, typename TResult>
void TdxImportManagerService<TFormat, TResult>::UnregisterImporter(
    const std::shared_ptr<TImporter>& AImporter) {
  if (AImporter) RemoveByKey(FImporters, AImporter->Format());
}

template <typename TFormat, typename TResult>
auto TdxImportManagerService<TFormat, TResult>::GetImporter(TFormat AFormat) const
    -> std::shared_ptr<TImporter> {
  // The caller shares ownership, so an importer in use outlives its removal from the table.
  for (const auto& importer : FImporters)
    if (importer->Format() == AFormat) return importer;
  return nullptr;
}

template <typename TFormat, typename TResult>
auto TdxImportManagerService<TFormat, TResult>::GetImporters() const
    -> std::vector<std::shared_ptr<TImporter>> {
  // Returns a copy of the list, so a caller may register or unregister while going through it.
  return FImporters;
}

// The template's member bodies are in this .cpp, and the header declares these two instantiations
// extern, so other units link to the ones made here. A service for another key type needs its own
// line.
template class TdxImportManagerService<TdxRichEditDocumentFormat, bool>;
template class TdxImportManagerService<TdxOfficeImageFormat, TdxPictureImportResult>;

void TdxExportManagerService::RegisterExporter(std::shared_ptr<IdxExporter> AExporter) {
  InsertByRank(FExporters, std::move(AExporter));
}

void TdxExportManagerService::UnregisterExporter(const std::shared_ptr<IdxExporter>& AExporter) {
  if (AExporter) RemoveByKey(FExporters, AExporter->Format());
}

std::shared_ptr<IdxExporter> TdxExportManagerService::GetExporter(TdxRichEditDocumentFormat AFormat) const {
  for (const auto& exporter : FExporters)
    if (exporter->Format() == AFormat) return exporter;
  return nullptr;
}

namespace {
std::unique_ptr<TdxFileDialogFilter> GAllFilesFilter;
}  // namespace

const TdxFileDialogFilter* AllFilesFileDialogFilter() { return GAllFilesFilter.get(); }

// A repeated call keeps the existing filter, so pointers already handed out stay valid and the
// description stays as first read. Only a destroy followed by a new create reads the resource
// string again.
void CreateAllFilesFileDialogFilter() {
  if (GAllFilesFilter) return;
  GAllFilesFilter = std::make_unique<TdxFileDialogFilter>(
      platform::GetResourceString(sdxRichEditFileFilterDescription_AllFiles), u"*");
}

// Pointers taken from the getter earlier dangle after this, and the getter gives null until the
// filter is created again.
void DestroyAllFilesFileDialogFilter() { GAllFilesFilter.reset(); }
