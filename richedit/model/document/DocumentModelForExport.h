#pragma once

#include "richedit/model/document/DocumentVariables.h"

class TdxDocumentModel;

// What the layers above the model add to a document copy made for an exporter: the format layer
// passes the copy's before-export and after-export notifications on to the document it was made
// from and gives the copy that document's export options. Looked up in the source document's
// services; a document without it makes copies that carry the model's own settings only.
class IdxDocumentModelForExportService {
 public:
  virtual ~IdxDocumentModelForExportService() = default;
  virtual void DocumentModelForExportCreated(TdxDocumentModel& ASource, TdxDocumentModel& AExportModel) = 0;
};

// Answers the document variables of one document for another: a copy made for export asks the
// document it came from, a mail-merge record the merged document; their handlers may compute the
// value. A variable the target neither stores nor calculates is left to the asker's own copy.
class TdxCalculateDocumentVariableEventRouter {
 public:
  explicit TdxCalculateDocumentVariableEventRouter(TdxDocumentModel* ATargetModel)
      : FTargetModel(ATargetModel) {}

  // The value of the target's variable (its handlers first), marked handled; nothing when empty.
  // When the value is a document and ASender, the document asking, is given, ASender's
  // mail-merge KeepLastParagraph takes that document's.
  void OnCalculateDocumentVariable(TdxCalculateDocumentVariableEventArgs& E) {
    OnCalculateDocumentVariable(nullptr, E);
  }
  void OnCalculateDocumentVariable(TdxDocumentModel* ASender, TdxCalculateDocumentVariableEventArgs& E);

 private:
  TdxDocumentModel* FTargetModel;  // not owned
};
