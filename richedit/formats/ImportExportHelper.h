#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "richedit/formats/FileFormats.h"

class TdxDocumentModel;

// A window the dialogs are shown over; opaque to the engine.
using TdxWindowHandle = void*;

// The settings of the platform's open dialog, and its result in FileName and FilterIndex.
// FilterIndex counts from 1, as the dialogs do.
struct TdxOpenFileDialog {
  String Filter;
  int32_t FilterIndex = 1;
  String FileName;
  bool MultiSelect = false;
  bool CheckFileExists = false;
  bool CheckPathExists = false;
  bool DereferenceLinks = true;
  bool ValidateNames = true;
  bool RestoreDirectory() const { return false; }
  void SetRestoreDirectory(bool) {}  // the dialog never restores the directory
};

struct TdxSaveFileDialog {
  String Filter;
  int32_t FilterIndex = 1;
  String FileName;
  String InitialDirectory;
  String DefaultExt;
  bool CheckFileExists = false;
  bool CheckPathExists = false;
  bool OverwritePrompt = false;
  bool DereferenceLinks = true;
  bool ValidateNames = true;
  bool RestoreDirectory() const { return false; }
  void SetRestoreDirectory(bool) {}
};

// What the front ends need of the user interface, which implements it; without one every dialog
// counts as cancelled and every question as answered No.
class IdxImportExportUserInterface {
 public:
  virtual ~IdxImportExportUserInterface() = default;
  // Shows the dialog; true when the user accepted a file (the dialog then holds it).
  virtual bool ShowOpenFileDialog(TdxOpenFileDialog& ADialog, TdxWindowHandle AParent) = 0;
  virtual bool ShowSaveFileDialog(TdxSaveFileDialog& ADialog, TdxWindowHandle AParent) = 0;
  // A warning message box with Yes and No, captioned with the application's title; true for Yes.
  virtual bool ConfirmWarning(const String& AText, TdxWindowHandle AParent) = 0;
  virtual void RepaintWindow(TdxWindowHandle AParent) = 0;
};

// Set by the program at start-up (and by tests); not owned.
void SetImportExportUserInterface(IdxImportExportUserInterface* AValue);
IdxImportExportUserInterface* ImportExportUserInterface();

// The silent abort: callers pass it on and show no message.
using EdxAbort = platform::AbortException;

class TdxImportExportHelper {
 public:
  explicit TdxImportExportHelper(TdxDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}
  virtual ~TdxImportExportHelper() = default;
  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }

 protected:
  [[noreturn]] virtual void ThrowUnsupportedFormatException() const;
  static String CreateFilterString(const TdxFileDialogFilterCollection& AFilters) {
    return AFilters.CreateFilterString();
  }

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
};

// The open dialog's result.
template <typename TFormat, typename TResult>
class TdxImportSource {
 public:
  TdxImportSource(const String& AFileName, std::shared_ptr<IdxImporter<TFormat, TResult>> AImporter)
      : FFileName(AFileName), FImporter(std::move(AImporter)) {}
  virtual ~TdxImportSource() = default;
  const String& FileName() const { return FFileName; }
  const String& Storage() const { return FFileName; }
  const std::shared_ptr<IdxImporter<TFormat, TResult>>& Importer() const { return FImporter; }
  // The whole file in memory, owned by the caller.
  virtual std::unique_ptr<platform::Stream> GetStream() const;

 private:
  String FFileName;
  std::shared_ptr<IdxImporter<TFormat, TResult>> FImporter;
};

// The front end that turns a file or stream into a document or a picture.
template <typename TFormat, typename TResult>
class TdxImportHelper : public TdxImportExportHelper {
 public:
  using TImporter = IdxImporter<TFormat, TResult>;
  using TManager = TdxImportManagerService<TFormat, TResult>;
  using TImporterList = std::vector<std::shared_ptr<TImporter>>;
  using TdxImportExportHelper::TdxImportExportHelper;

  TResult Import(platform::Stream& AStream, TFormat AFormat, std::optional<int32_t> AEncoding,
                 TManager* AManager, const String& ASourceUri);
  // Chosen by the file name's extension, else (with fallback) by the fallback format; the
  // content is never looked at.
  std::shared_ptr<TImporter> AutodetectImporter(const String& AFileName, TManager* AManager,
                                                bool AUseFallback);
  // False (documents) or nothing (pictures) when no importer fits.
  TResult ImportFromFileAutodetectFormat(const String& AFileName, TManager* AManager);
  // Nothing when the user cancels.
  std::unique_ptr<TdxImportSource<TFormat, TResult>> InvokeImportDialog(TdxWindowHandle AParent,
                                                                        TManager* AManager);

  // The shown list: all files, all supported files, then each format with extensions.
  virtual std::unique_ptr<TdxFileDialogFilterCollection> CreateDialogFilters(
      const std::vector<const TdxFileDialogFilter*>& AImporterFilters) const;
  virtual std::unique_ptr<TdxOpenFileDialog> CreateOpenFileDialog(
      const TdxFileDialogFilterCollection& AFilters) const;

 protected:
  virtual void ApplyEncoding(IdxImporterOptions&, int32_t) const {}
  virtual TFormat GetFallbackFormat() const = 0;
  std::vector<const TdxFileDialogFilter*> CollectImporterFilters(const TImporterList& AImporters) const;
  virtual const IdxImporterOptions* GetPredefinedOptions(TFormat) const { return nullptr; }
  virtual TFormat GetUndefinedFormat() const = 0;
  virtual bool IsFormatEqual(TFormat A, TFormat B) const { return A == B; }
  virtual bool ShowOpenFileDialog(TdxOpenFileDialog& ADialog, TdxWindowHandle AParent) const;
  // AFilterIndex is the dialog's selected entry (from 1), 0 when no dialog was used.
  std::shared_ptr<TImporter> ChooseImporter(const TImporterList& AImporters, const String& AFileName,
                                            int32_t AFilterIndex, bool AUseFallback) const;
};

class TdxDocumentImportHelper : public TdxImportHelper<TdxRichEditDocumentFormat, bool> {
 public:
  using TdxImportHelper::TdxImportHelper;

 protected:
  void ApplyEncoding(IdxImporterOptions& AOptions, int32_t AEncoding) const override;
  TdxRichEditDocumentFormat GetFallbackFormat() const override {
    return TdxRichEditDocumentFormat::PlainText;
  }
  const IdxImporterOptions* GetPredefinedOptions(TdxRichEditDocumentFormat AFormat) const override;
  TdxRichEditDocumentFormat GetUndefinedFormat() const override {
    return TdxRichEditDocumentFormat::Undefined;
  }
};

// Pictures have no fallback: a file whose extension no importer lists is not supported.
class TdxImageImportHelper : public TdxImportHelper<TdxOfficeImageFormat, TdxPictureImportResult> {
 public:
  using TdxImportHelper::TdxImportHelper;

 protected:
  TdxOfficeImageFormat GetFallbackFormat() const override { return GetUndefinedFormat(); }
  TdxOfficeImageFormat GetUndefinedFormat() const override { return TdxOfficeImageFormat::None; }
};

class TdxRichEditImageImportHelper : public TdxImageImportHelper {
 public:
  using TdxImageImportHelper::TdxImageImportHelper;
};

// The save dialog's result. The file is written through a safe writer: a temporary file beside
// it that replaces it only when complete.
class TdxExportTarget {
 public:
  TdxExportTarget(const String& AFileName, std::shared_ptr<IdxExporter> AExporter)
      : FFileName(AFileName), FExporter(std::move(AExporter)) {}
  virtual ~TdxExportTarget() = default;
  const String& FileName() const { return FFileName; }
  const String& Storage() const { return FFileName; }
  const std::shared_ptr<IdxExporter>& Exporter() const { return FExporter; }
  // Write to its Stream(), then Commit(); without Commit the old file stays.
  virtual std::unique_ptr<platform::SafeFileWriter> GetStream() const;

 private:
  String FFileName;
  std::shared_ptr<IdxExporter> FExporter;
};

// The front end that writes a document to a stream or, through the save dialog, to a file.
class TdxExportHelper : public TdxImportExportHelper {
 public:
  using TExporterCollector = std::function<TdxExporterList(TdxExportManagerService&)>;
  using TdxImportExportHelper::TdxImportExportHelper;

  bool Export(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat, TdxExportManagerService* AManager,
              const String& ATargetUri);
  bool Export(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat, std::optional<int32_t> AEncoding,
              TdxExportManagerService* AManager, const String& ATargetUri);
  std::unique_ptr<TdxExportTarget> InvokeExportDialog(TdxWindowHandle AParent,
                                                      TdxExportManagerService* AManager,
                                                      const TExporterCollector& ACollector = nullptr);
  virtual std::unique_ptr<TdxSaveFileDialog> CreateSaveFileDialog(
      const TdxFileDialogFilterCollection& AFilters, int32_t AFilterIndex) const;

 protected:
  virtual void ApplyEncoding(IdxExporterOptions& AOptions, int32_t AEncoding) const = 0;
  int32_t GetDefaultFilterIndex(const TdxExporterList& AExporters) const;
  std::unique_ptr<TdxFileDialogFilterCollection> CollectExporterFilters(
      const TdxExporterList& AExporters) const;
  virtual TdxRichEditDocumentFormat GetDefaultFormat() const = 0;
  static String GetInitialDirectory(const String& APath);
  static String GetInitialFileName(const String& APath);
  virtual String GetDefaultFilePath() const = 0;
  virtual const IdxExporterOptions* GetPredefinedOptions(TdxRichEditDocumentFormat AFormat) const = 0;
  virtual void PrepareModelForExport(TdxRichEditDocumentFormat AFormat) = 0;
  virtual bool IsDocumentEncrypted() const = 0;
  virtual bool ShowSaveFileDialog(TdxSaveFileDialog& ADialog, TdxWindowHandle AParent) const;
};

class TdxDocumentExportHelper : public TdxExportHelper {
 public:
  using TdxExportHelper::TdxExportHelper;

 protected:
  void ApplyEncoding(IdxExporterOptions& AOptions, int32_t AEncoding) const override;
  TdxRichEditDocumentFormat GetDefaultFormat() const override;
  String GetDefaultFilePath() const override;
  const IdxExporterOptions* GetPredefinedOptions(TdxRichEditDocumentFormat AFormat) const override;
  // The model's own preparation for the format's writer.
  void PrepareModelForExport(TdxRichEditDocumentFormat AFormat) override;
  bool IsDocumentEncrypted() const override;
};

extern template class TdxImportSource<TdxRichEditDocumentFormat, bool>;
extern template class TdxImportSource<TdxOfficeImageFormat, TdxPictureImportResult>;
extern template class TdxImportHelper<TdxRichEditDocumentFormat, bool>;
extern template class TdxImportHelper<TdxOfficeImageFormat, TdxPictureImportResult>;
