#include "richedit/formats/DocumentModelFormats.h"

#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelForExportService.h"
#include "richedit/formats/FormatByContent.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"

void AddDocumentFormatServices(TdxDocumentModel& ADocumentModel) {
  TdxDocumentModel* model = &ADocumentModel;
  ADocumentModel.AddServiceCreator<IdxDocumentImportManagerService>(
      [model] { return CreateDocumentImportManagerService(*model); });
  ADocumentModel.AddServiceCreator<IdxDocumentExportManagerService>(
      [model] { return CreateDocumentExportManagerService(*model); });
  ADocumentModel.AddService<IdxDocumentModelForExportService>(
      std::make_shared<TdxDocumentModelForExportService>());
}

namespace {

// The mark of a document that receives a load and goes when it fails; a service, as the model
// knows no format types.
struct TdxDiscardedOnFailedLoadMark {};

}  // namespace

void SetDiscardedOnFailedLoad(TdxDocumentModel& ADocumentModel, bool AValue) {
  if (AValue)
    ADocumentModel.AddService<TdxDiscardedOnFailedLoadMark>(std::make_shared<TdxDiscardedOnFailedLoadMark>());
  else
    ADocumentModel.RemoveService<TdxDiscardedOnFailedLoadMark>();
}

bool IsDiscardedOnFailedLoad(TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.GetService<TdxDiscardedOnFailedLoadMark>() != nullptr;
}

std::shared_ptr<IdxDocumentImportManagerService> CreateDocumentImportManagerService(TdxDocumentModel&) {
  return std::make_shared<TdxDocumentImportManagerService>();
}

std::shared_ptr<IdxDocumentExportManagerService> CreateDocumentExportManagerService(TdxDocumentModel&) {
  return std::make_shared<TdxDocumentExportManagerService>();
}

std::shared_ptr<IdxDocumentImportManagerService> GetImportManagerService(TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.GetService<IdxDocumentImportManagerService>();
}

std::shared_ptr<IdxDocumentExportManagerService> GetExportManagerService(TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.GetService<IdxDocumentExportManagerService>();
}

void RaiseInvalidFormatException(TdxDocumentModel& ADocumentModel, const std::exception& E) {
  TdxDocumentFormatSettings::Of(ADocumentModel).InvalidFormatException.Invoke(E);
}

void RaiseBeforeImport(TdxDocumentModel& ADocumentModel, TdxRichEditDocumentFormat AFormat,
                       IdxImporterOptions* AOptions) {
  TdxDocumentFormatSettings::Of(ADocumentModel)
      .BeforeImport.Invoke(TdxBeforeImportEventArgs{AFormat, AOptions});
}

void RaiseBeforeExport(TdxDocumentModel& ADocumentModel, TdxRichEditDocumentFormat AFormat,
                       IdxExporterOptions* AOptions) {
  TdxDocumentFormatSettings::Of(ADocumentModel)
      .BeforeExport.Invoke(TdxBeforeExportEventArgs{AFormat, AOptions});
}

void RaiseAfterExport(TdxDocumentModel& ADocumentModel) {
  TdxDocumentFormatSettings::Of(ADocumentModel).AfterExport.Invoke();
}

bool QueryEncryptionPassword(TdxDocumentModel& ADocumentModel, String& APassword) {
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(ADocumentModel);
  APassword = settings.EncryptionProperties().Password();
  const auto& query = settings.OnEncryptionPasswordQuery;
  return query ? query(APassword) : true;
}

std::unique_ptr<TdxDocumentImportHelper> CreateDocumentImportHelper(TdxDocumentModel& ADocumentModel) {
  return std::make_unique<TdxDocumentImportHelper>(&ADocumentModel);
}

std::unique_ptr<TdxDocumentExportHelper> CreateDocumentExportHelper(TdxDocumentModel& ADocumentModel) {
  return std::make_unique<TdxDocumentExportHelper>(&ADocumentModel);
}

bool LoadDocument(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                  TdxRichEditDocumentFormat AFormat, std::optional<int32_t> AEncoding,
                  const String& ASourceUri) {
  const std::unique_ptr<TdxDocumentImportHelper> helper = CreateDocumentImportHelper(ADocumentModel);
  const std::shared_ptr<IdxDocumentImportManagerService> service = GetImportManagerService(ADocumentModel);
  if (!service) TdxRichEditExceptions::RaiseUnsupportedFormat();
  const bool modified = ADocumentModel.Modified();
  const bool result = helper->Import(AStream, AFormat, AEncoding, service.get(), ASourceUri);
  if (ADocumentModel.Modified() != modified) ADocumentModel.ModifiedChanged.Invoke();
  return result;
}

bool SaveDocument(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                  TdxRichEditDocumentFormat AFormat, std::optional<int32_t> AEncoding,
                  const String& ATargetUri) {
  const std::unique_ptr<TdxDocumentExportHelper> helper = CreateDocumentExportHelper(ADocumentModel);
  const std::shared_ptr<IdxDocumentExportManagerService> service = GetExportManagerService(ADocumentModel);
  if (!service) TdxRichEditExceptions::RaiseUnsupportedFormat();
  return helper->Export(AStream, AFormat, AEncoding, service.get(), ATargetUri);
}

TdxRichEditDocumentFormat AutodetectDocumentFormat(TdxDocumentModel& ADocumentModel, const String& AFileName,
                                                   bool AUseFallback) {
  const std::shared_ptr<IdxDocumentImportManagerService> service = GetImportManagerService(ADocumentModel);
  if (!service) return TdxRichEditDocumentFormat::Undefined;
  const std::shared_ptr<IdxDocumentImporter> importer =
      CreateDocumentImportHelper(ADocumentModel)->AutodetectImporter(AFileName, service.get(), AUseFallback);
  return importer ? importer->Format() : TdxRichEditDocumentFormat::Undefined;
}

void LoadDocumentFromFile(TdxDocumentModel& ADocumentModel, const String& AFileName,
                          TdxRichEditDocumentFormat AFormat) {
  if (AFormat == TdxRichEditDocumentFormat::Undefined)
    AFormat = AutodetectDocumentFormat(ADocumentModel, AFileName, true);
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(ADocumentModel);
  TdxDocumentSaveOptions& saveOptions = settings.DocumentSaveOptions();
  const String oldFileName = saveOptions.CurrentFileName();
  const TdxRichEditDocumentFormat oldFormat = saveOptions.CurrentFormat();
  String oldPassword = settings.EncryptionProperties().Password();
  try {
    settings.EncryptionProperties().SetPassword(String());
    platform::MemoryStream memory;
    {
      platform::FileStream file(AFileName, platform::FileMode::OpenRead);
      memory.CopyFrom(file, 0);
    }
    memory.SetPosition(0);
    AFormat = dxDocumentFormatByContent(memory, AFormat, AFileName);
    saveOptions.SetCurrentFileName(AFileName);
    saveOptions.SetCurrentFormat(AFormat);
    LoadDocument(ADocumentModel, memory, AFormat, std::nullopt, AFileName);
  } catch (...) {
    saveOptions.SetCurrentFileName(oldFileName);
    saveOptions.SetCurrentFormat(oldFormat);
    settings.EncryptionProperties().SetPassword(oldPassword);
    TdxDocumentEncryptionProperties::Wipe(oldPassword);
    throw;
  }
  TdxDocumentEncryptionProperties::Wipe(oldPassword);
}

void SaveDocumentToFile(TdxDocumentModel& ADocumentModel, const String& AFileName,
                        TdxRichEditDocumentFormat AFormat) {
  platform::MemoryStream memory;
  SaveDocument(ADocumentModel, memory, AFormat, std::nullopt, AFileName);
  platform::SafeFileWriter writer(AFileName);
  writer.Stream().WriteBuffer(memory.Data().data(), memory.Size());
  writer.Commit();
  TdxDocumentSaveOptions& saveOptions = TdxDocumentFormatSettings::Of(ADocumentModel).DocumentSaveOptions();
  saveOptions.SetCurrentFileName(AFileName);
  saveOptions.SetCurrentFormat(AFormat);
}

void SaveDocumentToFile(TdxDocumentModel& ADocumentModel, const String& AFileName) {
  const size_t slash = AFileName.find_last_of(u'/');
  const size_t dot = AFileName.find_last_of(u'.');
  const bool hasDot = dot != String::npos && (slash == String::npos || dot > slash);
  const size_t extensionLength = hasDot ? AFileName.size() - dot : 0;  // with its dot
  if (extensionLength < 2) {
    const TdxRichEditDocumentFormat format =
        TdxDocumentFormatSettings::Of(ADocumentModel).DocumentSaveOptions().DefaultFormat();
    const String extension = TdxExportFileFormats::GetFileExtension(format);
    if (extension.empty()) TdxRichEditExceptions::RaiseUnsupportedFormat();
    const String stem = hasDot ? AFileName.substr(0, dot) : AFileName;
    SaveDocumentToFile(ADocumentModel, stem + u"." + extension, format);
    return;
  }
  const TdxRichEditDocumentFormat format = AutodetectDocumentFormat(ADocumentModel, AFileName, false);
  SaveDocumentToFile(ADocumentModel, AFileName, format);
}

bool LoadDocument(TdxDocumentModel& ADocumentModel, TdxWindowHandle AParent) {
  const std::shared_ptr<IdxDocumentImportManagerService> service =
      ADocumentModel.GetService<IdxDocumentImportManagerService>();
  const std::unique_ptr<TdxImportSource<TdxRichEditDocumentFormat, bool>> source =
      CreateDocumentImportHelper(ADocumentModel)->InvokeImportDialog(AParent, service.get());
  if (!source) return false;
  LoadDocumentFromFile(ADocumentModel, source->FileName(), source->Importer()->Format());
  return true;
}

bool SaveDocument(TdxDocumentModel& ADocumentModel, TdxWindowHandle AParent) {
  const TdxDocumentSaveOptions& options = TdxDocumentFormatSettings::Of(ADocumentModel).DocumentSaveOptions();
  if (options.CanSaveToCurrentFileName() && !options.CurrentFileName().empty() &&
      options.CurrentFormat() != TdxRichEditDocumentFormat::Undefined) {
    SaveDocumentToFile(ADocumentModel, options.CurrentFileName(), options.CurrentFormat());
    return true;
  }
  return SaveDocumentAs(ADocumentModel, AParent);
}

bool SaveDocumentAs(TdxDocumentModel& ADocumentModel, TdxWindowHandle AParent) {
  const std::shared_ptr<IdxDocumentExportManagerService> service =
      ADocumentModel.GetService<IdxDocumentExportManagerService>();
  const std::unique_ptr<TdxExportTarget> target =
      CreateDocumentExportHelper(ADocumentModel)->InvokeExportDialog(AParent, service.get());
  if (!target) return false;
  SaveDocumentToFile(ADocumentModel, target->FileName(), target->Exporter()->Format());
  return true;
}
