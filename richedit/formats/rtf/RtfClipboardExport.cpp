#include "richedit/formats/rtf/RtfClipboardExport.h"

#include <string>

#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/model/DataObject.h"
#include "richedit/model/DocumentModel.h"

void RegisterRtfClipboardExporter() {
  SetRtfClipboardExporter([](TdxDocumentModel& ADocumentModel) {
    TdxRtfExporter exporter(&ADocumentModel, nullptr);
    return exporter.ExportToBytes();
  });
}
