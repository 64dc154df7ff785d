#pragma once

#include <memory>

#include "platform/core/Stream.h"
#include "richedit/formats/FileFormats.h"

class TdxDocumentModel;

// The picture filters built at start-up (nothing before it), by format.
const TdxFileDialogFilter* PictureFileDialogFilter(TdxOfficeImageFormat AFormat);

// Picture importers: the options carry only the source.
class TdxPictureImporterOptions : public IdxImporterOptions {
 public:
  void CopyFrom(const IdxImporterOptions&) override {}  // copies nothing
  String SourceUri() const override { return FSourceUri; }
  void SetSourceUri(const String& AValue) override { FSourceUri = AValue; }

 private:
  String FSourceUri;
};

class TdxPictureImporter : public IdxPictureImporter {
 public:
  TdxPictureImporter(TdxOfficeImageFormat AFormat, const TdxFileDialogFilter* AFilter)
      : FFormat(AFormat), FFilter(AFilter) {}
  const TdxFileDialogFilter* Filter() const override { return FFilter; }
  TdxOfficeImageFormat Format() const override { return FFormat; }
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override {
    return std::make_unique<TdxPictureImporterOptions>();
  }
  // The document's new image, made from the whole stream by the picture decoder whichever
  // importer was chosen; data that is no picture raises "The specified image is not valid.".
  TdxPictureImportResult LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                      IdxImporterOptions* AOptions) override;

 private:
  TdxOfficeImageFormat FFormat;
  const TdxFileDialogFilter* FFilter;  // not owned: one of the start-up filters
};

// The picture importer of one format, with that format's own (empty) options class.
template <TdxOfficeImageFormat AFormat, typename TOptions>
class TdxPictureImporterOf : public TdxPictureImporter {
 public:
  TdxPictureImporterOf() : TdxPictureImporter(AFormat, PictureFileDialogFilter(AFormat)) {}
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override { return std::make_unique<TOptions>(); }
};

class TdxBitmapPictureImporterOptions : public TdxPictureImporterOptions {};
class TdxJPEGPictureImporterOptions : public TdxPictureImporterOptions {};
class TdxPNGPictureImporterOptions : public TdxPictureImporterOptions {};
class TdxGifPictureImporterOptions : public TdxPictureImporterOptions {};
class TdxTiffPictureImporterOptions : public TdxPictureImporterOptions {};
class TdxEmfPictureImporterOptions : public TdxPictureImporterOptions {};
class TdxWmfPictureImporterOptions : public TdxPictureImporterOptions {};

class TdxBitmapPictureImporter
    : public TdxPictureImporterOf<TdxOfficeImageFormat::Bmp, TdxBitmapPictureImporterOptions> {};
class TdxJPEGPictureImporter
    : public TdxPictureImporterOf<TdxOfficeImageFormat::Jpeg, TdxJPEGPictureImporterOptions> {};
class TdxPNGPictureImporter
    : public TdxPictureImporterOf<TdxOfficeImageFormat::Png, TdxPNGPictureImporterOptions> {};
class TdxGifPictureImporter
    : public TdxPictureImporterOf<TdxOfficeImageFormat::Gif, TdxGifPictureImporterOptions> {};
class TdxTiffPictureImporter
    : public TdxPictureImporterOf<TdxOfficeImageFormat::Tiff, TdxTiffPictureImporterOptions> {};
class TdxEmfPictureImporter
    : public TdxPictureImporterOf<TdxOfficeImageFormat::Emf, TdxEmfPictureImporterOptions> {};
class TdxWmfPictureImporter
    : public TdxPictureImporterOf<TdxOfficeImageFormat::Wmf, TdxWmfPictureImporterOptions> {};

using IdxPictureFormatsManagerService = TdxImportManagerService<TdxOfficeImageFormat, TdxPictureImportResult>;

// Filled with the seven picture importers; made afresh for each insert-picture dialog.
class TdxPictureFormatsManagerService : public IdxPictureFormatsManagerService {
 public:
  TdxPictureFormatsManagerService() { RegisterNativeFormats(); }

 protected:
  void RegisterNativeFormats();
};

// Start-up and shutdown of the picture filters (see DocumentFormatsStartup.h): a second build
// changes nothing.
void CreatePictureFileDialogFilters();
void DestroyPictureFileDialogFilters();
