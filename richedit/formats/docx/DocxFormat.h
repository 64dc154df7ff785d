#pragma once

#include <memory>

#include "platform/core/Stream.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportOptions.h"

class TdxDocumentModel;
class TdxOpenXmlDocumentExporterOptions;

// The DOCX writing half of the formats framework: the format the export registry finds under
// OpenXml, and the exporter that the save dialogs list.
class TdxExportOpenXmlFormat : public TdxExportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::OpenXml;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  std::unique_ptr<TdxCustomDocumentModelExporter> GetExporter(TdxDocumentModel* ADocumentModel,
                                                              IdxExporterOptions* AOptions) const override;
  std::shared_ptr<IdxExporter> GetDocumentExporter() const override;
};

class TdxOpenXmlDocumentExporter : public IdxExporter {
 public:
  const TdxFileDialogFilter* Filter() const override;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::OpenXml; }
  bool SupportsEncryption() const override { return true; }
  std::unique_ptr<IdxExporterOptions> SetupSaving() const override;
  // Options of another class count as none.
  bool SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxExporterOptions* AOptions) override;
};

// Saves the document as DOCX through the export registry, between the before- and after-export
// notifications; nothing is written when no DOCX writer is registered.
void SaveDocumentOpenXmlContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                TdxOpenXmlDocumentExporterOptions* AOptions = nullptr);

// The "Word 2007 Document" filter of the open and save dialogs; none before the start-up.
const TdxFileDialogFilter* OpenXmlFileDialogFilter();

// Builds the DOCX filter and registers the reader and the writer; run after the formats
// framework's start-up. A second call, or a finalisation without one, changes nothing.
void InitializeOpenXmlFormat();
void FinalizeOpenXmlFormat();
