#pragma once

#include <memory>

#include "platform/core/Stream.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportOptions.h"

class TdxDocumentModel;

class TdxImportDocFormat : public TdxImportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::Doc;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  // Options of another class are passed on as none.
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel* ADocumentModel,
                                                        IdxImporterOptions* AOptions) const override;
  std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const override;
};

class TdxDocDocumentImporter : public IdxDocumentImporter {
 public:
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Doc; }
  const TdxFileDialogFilter* Filter() const override;
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override {
    return std::make_unique<TdxDocDocumentImporterOptions>();
  }
  bool LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxImporterOptions* AOptions) override;
};

class TdxExportDocFormat : public TdxExportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::Doc;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  std::unique_ptr<TdxCustomDocumentModelExporter> GetExporter(TdxDocumentModel* ADocumentModel,
                                                              IdxExporterOptions* AOptions) const override;
  std::shared_ptr<IdxExporter> GetDocumentExporter() const override;
};

class TdxDocDocumentExporter : public IdxExporter {
 public:
  const TdxFileDialogFilter* Filter() const override;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Doc; }
  // The format has no encryption of its own: saving an encrypted document as DOC writes it
  // in the clear, so the save dialog asks first.
  bool SupportsEncryption() const override { return false; }
  // A document variable longer than the format counts is saved cut: the save asks first.
  TdxExportLoss LossOnSave(TdxDocumentModel& ADocumentModel) const override;
  std::unique_ptr<IdxExporterOptions> SetupSaving() const override {
    return std::make_unique<TdxDocDocumentExporterOptions>();
  }
  bool SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxExporterOptions* AOptions) override;
};

// Loads DOC into the document: raises the before-import notification, reads, and on failure
// reports the error through the invalid-format notification and raises it again; a file that
// is refused leaves the document as it was.
void LoadDocumentDocContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                            TdxDocDocumentImporterOptions* AOptions = nullptr);
// Saves the document as DOC between the before- and after-export notifications.
void SaveDocumentDocContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                            TdxDocDocumentExporterOptions* AOptions = nullptr);

// The DOC filter of the open and save dialogs; none before the start-up.
const TdxFileDialogFilter* DocFileDialogFilter();

// Builds the DOC filter and registers the reader and the writer; run after the formats
// framework's start-up. A second call, or a finalisation without one, changes nothing.
void InitializeDocFormat();
void FinalizeDocFormat();
