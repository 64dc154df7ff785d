#pragma once

#include "richedit/model/document/DocumentModelForExport.h"

// What a document copy made for a writer takes from the document it was made from: the copy's
// before-export and after-export notifications reach the source's handlers too (while the source
// lives), and the copy starts with copies of the source's predefined export options and with the
// manager services, so that it saves like its source.
class TdxDocumentModelForExportService : public IdxDocumentModelForExportService {
 public:
  void DocumentModelForExportCreated(TdxDocumentModel& ASource, TdxDocumentModel& AExportModel) override;
};
