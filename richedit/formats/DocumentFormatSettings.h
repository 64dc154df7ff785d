#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentFormat.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/NotificationOptions.h"

class TdxDocumentModel;

// Where a document was loaded from and is saved to. A name that is only white space counts as
// no name; any other name is kept exactly as given. The default format is RTF.
class TdxDocumentSaveOptions : public TdxRichEditNotificationOptions {
 public:
  TdxRichEditDocumentFormat CurrentFormat() const { return FCurrentFormat; }
  void SetCurrentFormat(TdxRichEditDocumentFormat AValue) {
    SetValue(FCurrentFormat, AValue, TdxRichEditOptionsAction::CurrentFormat);
  }
  TdxRichEditDocumentFormat DefaultFormat() const { return FDefaultFormat; }
  void SetDefaultFormat(TdxRichEditDocumentFormat AValue) {
    SetValue(FDefaultFormat, AValue, TdxRichEditOptionsAction::DefaultFormat);
  }
  const String& CurrentFileName() const { return FCurrentFileName; }
  void SetCurrentFileName(const String& AValue) {
    SetValue(FCurrentFileName, NormalizeFileName(AValue), TdxRichEditOptionsAction::CurrentFileName);
  }
  const String& DefaultFileName() const { return FDefaultFileName; }
  void SetDefaultFileName(const String& AValue) {
    SetValue(FDefaultFileName, NormalizeFileName(AValue), TdxRichEditOptionsAction::DefaultFileName);
  }
  bool CanSaveToCurrentFileName() const { return FCanSaveToCurrentFileName; }
  void SetCanSaveToCurrentFileName(bool AValue) { FCanSaveToCurrentFileName = AValue; }
  bool HideInOpenDialog() const { return FHideInOpenDialog; }
  bool HideInSaveDialog() const { return FHideInSaveDialog; }
  void ResetCurrentFileName() { SetCurrentFileName(String()); }
  void ResetCurrentFormat() { SetCurrentFormat(TdxRichEditDocumentFormat::Undefined); }
  // Settings store the names only when there is one.
  bool ShouldStoreCurrentFileName() const { return !FCurrentFileName.empty(); }
  bool ShouldStoreDefaultFileName() const { return !FDefaultFileName.empty(); }

 protected:
  void DoReset() override {
    FHideInOpenDialog = false;
    FHideInSaveDialog = false;
    SetDefaultFileName(String());
    SetCurrentFileName(String());
    SetDefaultFormat(TdxRichEditDocumentFormat::Rtf);
    SetCurrentFormat(TdxRichEditDocumentFormat::Undefined);
  }

 private:
  static String NormalizeFileName(const String& AValue) {
    return platform::Trim(AValue).empty() ? String() : AValue;
  }

  String FCurrentFileName;
  TdxRichEditDocumentFormat FCurrentFormat = TdxRichEditDocumentFormat::Undefined;
  String FDefaultFileName;
  TdxRichEditDocumentFormat FDefaultFormat = TdxRichEditDocumentFormat::Rtf;
  bool FHideInOpenDialog = false;
  bool FHideInSaveDialog = false;
  bool FCanSaveToCurrentFileName = true;
};

// The document's predefined options per format, copied into the options of every load or save.
template <typename TOptions>
class TdxPredefinedFormatOptions {
 public:
  TOptions* GetOptions(TdxRichEditDocumentFormat AFormat) const {
    auto found = FOptions.find(AFormat);
    return found == FOptions.end() ? nullptr : found->second.get();
  }
  void SetOptions(TdxRichEditDocumentFormat AFormat, std::unique_ptr<TOptions> AOptions) {
    FOptions[AFormat] = std::move(AOptions);
  }

 private:
  std::map<TdxRichEditDocumentFormat, std::unique_ptr<TOptions>> FOptions;
};

struct TdxBeforeImportEventArgs {
  TdxRichEditDocumentFormat DocumentFormat = TdxRichEditDocumentFormat::Undefined;
  IdxImporterOptions* Options = nullptr;  // not owned
};

struct TdxBeforeExportEventArgs {
  TdxRichEditDocumentFormat Format = TdxRichEditDocumentFormat::Undefined;
  IdxExporterOptions* Options = nullptr;  // not owned
};

// What a document keeps for loading and saving: its save options, predefined format options,
// encryption password and the import and export notifications. One per document, kept in the
// document's service manager, so that the document model itself needs no format types.
class TdxDocumentFormatSettings {
 public:
  // The document's settings, made on first use.
  static TdxDocumentFormatSettings& Of(TdxDocumentModel& ADocumentModel);

  TdxDocumentSaveOptions& DocumentSaveOptions() { return FDocumentSaveOptions; }
  TdxPredefinedFormatOptions<IdxImporterOptions>& DocumentImportOptions() { return FDocumentImportOptions; }
  TdxPredefinedFormatOptions<IdxExporterOptions>& DocumentExportOptions() { return FDocumentExportOptions; }
  TdxDocumentEncryptionProperties& EncryptionProperties() { return FEncryptionProperties; }

  platform::MulticastEvent<const TdxBeforeImportEventArgs&> BeforeImport;
  platform::MulticastEvent<const TdxBeforeExportEventArgs&> BeforeExport;
  platform::MulticastEvent<> AfterExport;
  // Raised with the error of a load that failed; the document is then as it was before the load.
  platform::MulticastEvent<const std::exception&> InvalidFormatException;
  // One handler that may supply the password of an encrypted file (the user's answer); false
  // gives up. It receives the stored password and may change it.
  std::function<bool(String& APassword)> OnEncryptionPasswordQuery;

 private:
  TdxDocumentSaveOptions FDocumentSaveOptions;
  TdxPredefinedFormatOptions<IdxImporterOptions> FDocumentImportOptions;
  TdxPredefinedFormatOptions<IdxExporterOptions> FDocumentExportOptions;
  TdxDocumentEncryptionProperties FEncryptionProperties;
};
