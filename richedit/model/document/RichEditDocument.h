#pragma once

#include <memory>

#include "platform/core/String.h"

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

// One merge-field name: the column a MERGEFIELD code names, and the text shown for it.
class IdxRichEditMergeFieldName {
 public:
  virtual ~IdxRichEditMergeFieldName() = default;
  virtual const String& DisplayName() const = 0;
  virtual const String& Name() const = 0;
  virtual void SetDisplayName(const String& AValue) = 0;
  virtual void SetName(const String& AValue) = 0;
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
