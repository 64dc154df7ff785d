#pragma once

#include <memory>

class TdxCustomDocumentModel;

// The document object API as the engine's events carry it: the API builds on these, the engine
// only hands them on. Held by shared pointer, as the API's objects are reference-counted.
class IdxRichEditDocument {
 public:
  virtual ~IdxRichEditDocument() = default;
};

// One hyperlink of the document object API.
class IdxRichEditHyperlink {
 public:
  virtual ~IdxRichEditHyperlink() = default;
};

// One merge-field name offered to the user.
class IdxRichEditMergeFieldName {
 public:
  virtual ~IdxRichEditMergeFieldName() = default;
};

// A document server's container: the API object of its document.
class IdxRichEditDocumentContainer {
 public:
  virtual ~IdxRichEditDocumentContainer() = default;
  virtual std::shared_ptr<IdxRichEditDocument> Document() = 0;
};

// What makes document servers over existing document models (the control and the servers).
class IdxInnerRichEditDocumentContainerOwner {
 public:
  virtual ~IdxInnerRichEditDocumentContainerOwner() = default;
  // A new server over the given model; the server does not take the model over.
  virtual std::shared_ptr<IdxRichEditDocumentContainer> CreateDocumentServer(
      TdxCustomDocumentModel* ADocumentModel) = 0;
};
