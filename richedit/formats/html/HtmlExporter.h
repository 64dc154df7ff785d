#pragma once

#include <memory>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/html/HtmlContentExporter.h"
#include "richedit/formats/html/HtmlWebControls.h"
#include "richedit/model/document/DocumentModelExporter.h"

class TdxDocumentModel;

// Turns pictures into URIs through the document's URI providers: files in the page's companion
// folder, or data: URIs while embedding.
class TdxServiceBasedImageRepository : public IdxOfficeImageRepository {
 public:
  TdxServiceBasedImageRepository(TdxDocumentModel* ADocumentModel, String ARootUri, String ARelativeUri)
      : FDocumentModel(ADocumentModel),
        FRootUri(std::move(ARootUri)),
        FRelativeUri(std::move(ARelativeUri)) {}
  String GetImageSource(const TdxOfficeImage* AImage) override;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  String FRootUri;
  String FRelativeUri;
};

// Writes a document as one HTML page: the document type, html with head (content type, title,
// style sheet) and body. Pictures go into "<page>_files/" beside the target (a bare file name:
// the working folder), or into the page as data: URIs when asked or when there is no target.
// Every text and attribute is encoded for its place, so the page parses as well-formed XML;
// javascript:, vbscript: and data: hyperlinks are written as plain text; a picture that cannot
// be stored fails the save with a message. Notes are written as "sdfootnote"/"sdendnote"
// anchors and divisions, the first section's header and footer as divisions titled "header" and
// "footer", as LibreOffice reads them.
class TdxHtmlExporter : public TdxCustomDocumentModelExporter {
 public:
  TdxHtmlExporter(TdxDocumentModel* ADocumentModel, TdxHtmlDocumentExporterOptions* AOptions);
  ~TdxHtmlExporter() override;

  TdxHtmlDocumentExporterOptions* Options() const { return FOptions; }
  // The page's bytes in the options' encoding; a UTF-8 page at the start of a stream begins with
  // the byte-order mark.
  void Export(platform::Stream& AStream) override;
  String ExportSaveMemory() override;
  const String& FilesPath() const { return FFilesPath; }
  const String& RelativeUri() const { return FRelativeUri; }

 private:
  void SetupFilesPath(const String& ATargetUri, bool AAbsolute);
  void ExportToTextWriter(TdxHtmlOutput& AWriter);
  bool EmbedsImages() const;
  bool HasStyles() const { return FStyleControl->StyleCount() > 0; }
  void AddStyles(TdxWebControlBase& AParent, std::vector<std::unique_ptr<TdxWebControlBase>>& AOwned);

  TdxHtmlDocumentExporterOptions* FOptions;  // not owned
  std::unique_ptr<TdxHtmlDocumentExporterOptions> FOwnOptions;
  String FFilesPath;
  String FRelativeUri;
  bool FNoTarget = false;
  std::unique_ptr<TdxStyleWebControl> FStyleControl;
  std::unique_ptr<TdxServiceBasedImageRepository> FImageRepository;
};

class TdxExportHtmlFormat : public TdxExportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::Html;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  // Options of another class raise the invalid-cast error.
  std::unique_ptr<TdxCustomDocumentModelExporter> GetExporter(TdxDocumentModel* ADocumentModel,
                                                              IdxExporterOptions* AOptions) const override;
  std::shared_ptr<IdxExporter> GetDocumentExporter() const override;
};

class TdxHtmlDocumentExporter : public IdxExporter {
 public:
  const TdxFileDialogFilter* Filter() const override;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Html; }
  bool SupportsEncryption() const override { return false; }
  std::unique_ptr<IdxExporterOptions> SetupSaving() const override {
    return std::make_unique<TdxHtmlDocumentExporterOptions>();
  }
  bool SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxExporterOptions* AOptions) override;
};

// Registers and unregisters the writer; the format's start-up and shutdown call them.
void RegisterHtmlExportFormat();
void UnregisterHtmlExportFormat();
