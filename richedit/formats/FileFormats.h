#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/DocumentFormat.h"
#include "richedit/formats/ImportExportOptions.h"

class TdxDocumentModel;
class TdxDocumentModelImporter;
class TdxCustomDocumentModelExporter;
class TdxOfficeImageReference;

// What every importer of a format offers the front ends.
template <typename TFormat>
class IdxCustomImporter {
 public:
  virtual ~IdxCustomImporter() = default;
  // Owned by the format; callers never free it.
  virtual const TdxFileDialogFilter* Filter() const = 0;
  // A new options object, owned by the caller.
  virtual std::unique_ptr<IdxImporterOptions> SetupLoading() const = 0;
  virtual TFormat Format() const = 0;
};

template <typename TFormat, typename TResult>
class IdxImporter : public IdxCustomImporter<TFormat> {
 public:
  virtual TResult LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                               IdxImporterOptions* AOptions) = 0;
};

using IdxDocumentImporter = IdxImporter<TdxRichEditDocumentFormat, bool>;
using TdxPictureImportResult = std::shared_ptr<TdxOfficeImageReference>;
using IdxPictureImporter = IdxImporter<TdxOfficeImageFormat, TdxPictureImportResult>;

// What a save would lose, told two ways: the question asked before writing (what would be lost,
// and whether to save anyway), and the message of the save refused when nobody can answer.
struct TdxExportLoss {
  String Question;
  String Refusal;
  bool Empty() const { return Question.empty(); }
};

class IdxExporter {
 public:
  virtual ~IdxExporter() = default;
  virtual const TdxFileDialogFilter* Filter() const = 0;
  virtual TdxRichEditDocumentFormat Format() const = 0;
  bool FormatEquals(TdxRichEditDocumentFormat AValue) const { return Format() == AValue; }
  // Whether the format can carry the document's encryption password.
  virtual bool SupportsEncryption() const = 0;
  // What saving the document in the format would lose, when the format cannot hold all of it;
  // nothing when it holds everything.
  virtual TdxExportLoss LossOnSave(TdxDocumentModel&) const { return {}; }
  virtual std::unique_ptr<IdxExporterOptions> SetupSaving() const = 0;
  virtual bool SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                            IdxExporterOptions* AOptions) = 0;
};

// The reading half of a format. Each class also has a static constexpr ClassDocumentFormat, the
// identifier by which the registry finds it without an instance.
class TdxImportFileFormat {
 public:
  virtual ~TdxImportFileFormat() = default;
  virtual TdxRichEditDocumentFormat GetDocumentFormat() const = 0;
  // A new reader object, or nothing for a format that is read only through its importer.
  virtual std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel* ADocumentModel,
                                                                IdxImporterOptions* AOptions) const = 0;
  virtual std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const = 0;
};

class TdxExportFileFormat {
 public:
  virtual ~TdxExportFileFormat() = default;
  virtual TdxRichEditDocumentFormat GetDocumentFormat() const = 0;
  virtual std::unique_ptr<TdxCustomDocumentModelExporter> GetExporter(TdxDocumentModel* ADocumentModel,
                                                                      IdxExporterOptions* AOptions) const = 0;
  virtual std::shared_ptr<IdxExporter> GetDocumentExporter() const = 0;
};

template <typename TFormat, typename TResult>
class TdxImportManagerService;
class TdxExportManagerService;
using IdxDocumentImportManagerService = TdxImportManagerService<TdxRichEditDocumentFormat, bool>;
using IdxDocumentExportManagerService = TdxExportManagerService;

// The process-wide list of import formats, in registration order (the start-up order). The list
// exists from the first registration to the last unregistration. Filled at start-up and only read
// afterwards: no lock.
class TdxImportFileFormats {
 public:
  template <typename TFormatClass>
  static void RegisterFileFormat() {
    RegisterFileFormatCore(TFormatClass::ClassDocumentFormat, []() -> std::unique_ptr<TdxImportFileFormat> {
      return std::make_unique<TFormatClass>();
    });
  }
  template <typename TFormatClass>
  static void UnRegisterFileFormat() {
    UnRegisterFileFormatCore(TFormatClass::ClassDocumentFormat);
  }
  static bool IsFormatSupported(TdxRichEditDocumentFormat AFormat);
  static std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxRichEditDocumentFormat AFormat,
                                                               TdxDocumentModel* ADocumentModel,
                                                               IdxImporterOptions* AOptions);
  // A new options object of the format's class, with its defaults; none when not registered.
  static std::unique_ptr<IdxImporterOptions> CreateImporterOptions(TdxRichEditDocumentFormat AFormat);
  static void RegisterDocumentImportFormats(IdxDocumentImportManagerService& AService);
  static bool HasList() { return FFormats != nullptr; }

 private:
  static void RegisterFileFormatCore(TdxRichEditDocumentFormat AFormat,
                                     std::unique_ptr<TdxImportFileFormat> (*ACreate)());
  static void UnRegisterFileFormatCore(TdxRichEditDocumentFormat AFormat);
  static const TdxImportFileFormat* Find(TdxRichEditDocumentFormat AFormat);

  static std::unique_ptr<std::vector<std::unique_ptr<TdxImportFileFormat>>> FFormats;
};

class TdxExportFileFormats {
 public:
  template <typename TFormatClass>
  static void RegisterFileFormat() {
    RegisterFileFormatCore(TFormatClass::ClassDocumentFormat, []() -> std::unique_ptr<TdxExportFileFormat> {
      return std::make_unique<TFormatClass>();
    });
  }
  template <typename TFormatClass>
  static void UnRegisterFileFormat() {
    UnRegisterFileFormatCore(TFormatClass::ClassDocumentFormat);
  }
  static bool IsFormatSupported(TdxRichEditDocumentFormat AFormat);
  static std::unique_ptr<TdxCustomDocumentModelExporter> GetExporter(TdxRichEditDocumentFormat AFormat,
                                                                     TdxDocumentModel* ADocumentModel,
                                                                     IdxExporterOptions* AOptions);
  // A new options object of the format's class, with its defaults; none when not registered.
  static std::unique_ptr<IdxExporterOptions> CreateExporterOptions(TdxRichEditDocumentFormat AFormat);
  // What writing the document in the format would lose (IdxExporter::LossOnSave); nothing when
  // the format is not registered.
  static TdxExportLoss LossOnSave(TdxRichEditDocumentFormat AFormat, TdxDocumentModel& ADocumentModel);
  // The first extension of the format's filter, without the dot; empty when there is none.
  static String GetFileExtension(TdxRichEditDocumentFormat AFormat);
  static void RegisterDocumentExportFormats(IdxDocumentExportManagerService& AService);
  static bool HasList() { return FFormats != nullptr; }

 private:
  static void RegisterFileFormatCore(TdxRichEditDocumentFormat AFormat,
                                     std::unique_ptr<TdxExportFileFormat> (*ACreate)());
  static void UnRegisterFileFormatCore(TdxRichEditDocumentFormat AFormat);
  static const TdxExportFileFormat* Find(TdxRichEditDocumentFormat AFormat);

  static std::unique_ptr<std::vector<std::unique_ptr<TdxExportFileFormat>>> FFormats;
};

// The place of a key in the services' enumeration: the order every list and dialog built from
// a manager shows (OpenXml, PlainText, Rtf, Doc, Html; Png, Gif, Wmf, Jpeg, Bmp, Emf, Tiff).
int32_t EnumerationRank(TdxRichEditDocumentFormat AFormat);
int32_t EnumerationRank(TdxOfficeImageFormat AFormat);

// The table of importers of one document or one picture dialog, by format key.
template <typename TFormat, typename TResult>
class TdxImportManagerService {
 public:
  using TImporter = IdxImporter<TFormat, TResult>;
  virtual ~TdxImportManagerService() = default;

  // A second importer with a key already present raises "Duplicates not allowed"; the first stays.
  void RegisterImporter(std::shared_ptr<TImporter> AImporter);
  void UnregisterImporter(const std::shared_ptr<TImporter>& AImporter);
  void UnregisterAllImporters() { FImporters.clear(); }
  std::shared_ptr<TImporter> GetImporter(TFormat AFormat) const;
  // Every importer, in the enumeration order.
  std::vector<std::shared_ptr<TImporter>> GetImporters() const;

 private:
  std::vector<std::shared_ptr<TImporter>> FImporters;  // kept in enumeration order
};

// The document one, filled from the import registry when it is made.
class TdxDocumentImportManagerService : public IdxDocumentImportManagerService {
 public:
  TdxDocumentImportManagerService() { RegisterNativeFormats(); }

 protected:
  void RegisterNativeFormats() { TdxImportFileFormats::RegisterDocumentImportFormats(*this); }
};

using TdxExporterList = std::vector<std::shared_ptr<IdxExporter>>;

class TdxExportManagerService {
 public:
  virtual ~TdxExportManagerService() = default;
  void RegisterExporter(std::shared_ptr<IdxExporter> AExporter);
  void UnregisterExporter(const std::shared_ptr<IdxExporter>& AExporter);
  void UnregisterAllExporters() { FExporters.clear(); }
  std::shared_ptr<IdxExporter> GetExporter(TdxRichEditDocumentFormat AFormat) const;
  TdxExporterList GetExporters() const { return FExporters; }

 private:
  TdxExporterList FExporters;  // kept in enumeration order
};

class TdxDocumentExportManagerService : public TdxExportManagerService {
 public:
  TdxDocumentExportManagerService() { RegisterNativeFormats(); }

 protected:
  void RegisterNativeFormats() { TdxExportFileFormats::RegisterDocumentExportFormats(*this); }
};

extern template class TdxImportManagerService<TdxRichEditDocumentFormat, bool>;
extern template class TdxImportManagerService<TdxOfficeImageFormat, TdxPictureImportResult>;

// The open dialogs' first entry, "All Files" with the pattern *.*, its description taken when the
// program starts; nothing before start-up.
const TdxFileDialogFilter* AllFilesFileDialogFilter();
void CreateAllFilesFileDialogFilter();
void DestroyAllFilesFileDialogFilter();
