#include "richedit/formats/rtf/RtfClipboardExport.h"

#include <string>

#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/PasteCommands.h"

void RegisterRtfClipboardExporter() {
  SetRtfClipboardExporter([](TdxDocumentModel& ADocumentModel) {
    TdxRtfExporter exporter(&ADocumentModel, nullptr);
    return exporter.ExportToBytes();
  });
}

namespace {

// The paste's reader: the options the paste chose, read into a temporary document. The reader
// updates no fields while it reads, so the update flag has nothing to switch here.
class TdxRtfPasteImporter : public IdxPasteImporter {
 public:
  TdxRtfPasteImporter(TdxDocumentModel& ADocument, const TdxPasteImporterOptions& AOptions)
      : FDocument(ADocument) {
    FOptions.SetSuppressLastParagraphDelete(AOptions.SuppressLastParagraphDelete);
    FOptions.SetCopySingleCellAsText(AOptions.CopySingleCellAsText);
    FOptions.SetPasteFromIE(AOptions.PasteFromIE);
  }
  void SetUpdateFields(bool) override {}
  void Import(platform::Stream& AStream) override { LoadDocumentRtfContent(FDocument, AStream, &FOptions); }

 private:
  TdxDocumentModel& FDocument;
  TdxRtfDocumentImporterOptions FOptions;
};

}  // namespace

void RegisterRtfPasteImporter() {
  TdxPasteImporterRegistry::Register(
      u"Rich Text Format", [](TdxDocumentModel& ADocument, const TdxPasteImporterOptions& AOptions) {
        return std::make_unique<TdxRtfPasteImporter>(ADocument, AOptions);
      });
}
