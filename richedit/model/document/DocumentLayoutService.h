#pragma once

#include <memory>

class TdxDocumentLayout;
class TdxDocumentModel;

// A complete layout of a document for those who need page positions without a view (page
// numbers of fields, page counts), registered by the layer that can lay out a document. It can
// put a service of its own kind on another document, as a copy made for export needs while its
// fields are updated, and take it off again.
class IdxDocumentLayoutService {
 public:
  virtual ~IdxDocumentLayoutService() = default;
  // The layout of the whole document, formatted now when none is kept; none when the document
  // cannot be laid out.
  virtual TdxDocumentLayout* CalculateDocumentLayout() = 0;
  // Registers a service of this kind (with its page numbers) on ADocumentModel and answers the
  // layout service ADocumentModel then has.
  virtual std::shared_ptr<IdxDocumentLayoutService> CreateService(TdxDocumentModel& ADocumentModel) = 0;
  // Takes the layout service and its page numbers off ADocumentModel again.
  virtual void RemoveService(TdxDocumentModel& ADocumentModel) = 0;
  // Drops the kept layout; the next request formats the document again.
  virtual void ResetLayout() = 0;
};
