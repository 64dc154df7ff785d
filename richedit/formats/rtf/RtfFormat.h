#pragma once

#include <memory>

#include "platform/core/Stream.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportOptions.h"

class TdxDocumentModel;

// What the RTF reader is asked to do beyond reading; all off by default.
class TdxRtfDocumentImporterOptions : public TdxDocumentImporterOptions {
 public:
  void CopyFrom(const IdxImporterOptions& ASource) override;
  bool IgnoreDeletedText() const { return FIgnoreDeletedText; }
  void SetIgnoreDeletedText(bool AValue) {
    SetValue(FIgnoreDeletedText, AValue, TdxRichEditOptionsAction::IgnoreDeletedText);
  }
  bool PasteFromIE() const { return FPasteFromIE; }
  void SetPasteFromIE(bool AValue) { FPasteFromIE = AValue; }
  bool SuppressLastParagraphDelete() const { return FSuppressLastParagraphDelete; }
  void SetSuppressLastParagraphDelete(bool AValue) { FSuppressLastParagraphDelete = AValue; }
  bool CopySingleCellAsText() const { return FCopySingleCellAsText; }
  void SetCopySingleCellAsText(bool AValue) { FCopySingleCellAsText = AValue; }

 protected:
  void DoReset() override;

 private:
  bool FIgnoreDeletedText = false;
  bool FPasteFromIE = false;
  bool FSuppressLastParagraphDelete = false;
  bool FCopySingleCellAsText = false;
};

class TdxImportRtfFormat : public TdxImportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::Rtf;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel* ADocumentModel,
                                                        IdxImporterOptions* AOptions) const override;
  std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const override;
};

class TdxRtfDocumentImporter : public IdxDocumentImporter {
 public:
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Rtf; }
  const TdxFileDialogFilter* Filter() const override;
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override {
    return std::make_unique<TdxRtfDocumentImporterOptions>();
  }
  // Options of another class raise the invalid-cast error.
  bool LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxImporterOptions* AOptions) override;
};

class TdxExportRtfFormat : public TdxExportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::Rtf;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  std::unique_ptr<TdxCustomDocumentModelExporter> GetExporter(TdxDocumentModel* ADocumentModel,
                                                              IdxExporterOptions* AOptions) const override;
  std::shared_ptr<IdxExporter> GetDocumentExporter() const override;
};

class TdxRtfDocumentExporter : public IdxExporter {
 public:
  const TdxFileDialogFilter* Filter() const override;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Rtf; }
  bool SupportsEncryption() const override { return false; }
  std::unique_ptr<IdxExporterOptions> SetupSaving() const override;
  // Options of another class raise the invalid-cast error.
  bool SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxExporterOptions* AOptions) override;
};

// Loads RTF into the document: raises the before-import notification, reads, and on failure
// reports the error through the invalid-format notification and raises it again, with the
// document unchanged.
void LoadDocumentRtfContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                            TdxRtfDocumentImporterOptions* AOptions = nullptr);

// Builds the "Rich Text Format" filter and registers the reader and the writer; run after the formats
// framework's start-up. A second call, or a finalisation without one, changes nothing.
void InitializeRtfFormat();
void FinalizeRtfFormat();
