/*
 * Builds the API document of a document server and hands it out through a handle the server holds.
 * NativeDocumentOf registers CreateHandle as the factory, asks the server for its handle and takes
 * the document back out of it.
 */
#include "richedit/api/NativeDocumentServerLink.h"

#include "richedit/api/NativeDocument.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/InnerRichEditDocumentServer.h"

namespace {

// The server sees only the interface; the shared pointer in here keeps the document object alive
// as long as the handle.
class TdxNativeDocumentHandle : public IdxNativeDocumentHandle {
 public:
  explicit TdxNativeDocumentHandle(std::shared_ptr<TdxNativeDocument> ADocument)
      : FDocument(std::move(ADocument)) {}
  const std::shared_ptr<TdxNativeDocument>& Document() const { return FDocument; }
  void FinalizeHandle() override { FDocument->Finalize(); }
  void SetMeasurementUnit(TdxRichEditDocumentUnit AValue) override {
    FDocument->Server()->SetMeasurementUnit(AValue);
  }
  void DocumentModelReplaced(TdxDocumentModel& ADocumentModel) override {
    FDocument->DocumentModelReplaced(ADocumentModel);
  }

 private:
  std::shared_ptr<TdxNativeDocument> FDocument;
};

std::shared_ptr<IdxNativeDocumentHandle> CreateHandle(TdxInnerRichEditDocumentServer& AServer) {
  auto server = std::make_shared<TdxNativeDocumentServer>();
  server->SetMeasurementUnit(AServer.MeasurementUnit());
  // The server finalizes the document before it goes, so the link never outlives it.
  server->SetInnerServer(&AServer);
  if (auto* control = dynamic_cast<TdxInnerRichEditControl*>(&AServer)) {
    server->SetTemplateDocumentModel(control->DocumentModelTemplate());
    // A control without an owner still passes on its templates, but leaves the API server without
    // a control.
    if (control->Owner() != nullptr) server->SetControl(control->Owner()->GetRichEditControl());
  }
  return std::make_shared<TdxNativeDocumentHandle>(
      TdxNativeDocument::Create(*AServer.DocumentModel(), server));
}

}  // namespace

std::shared_ptr<TdxNativeDocument> NativeDocumentOf(TdxInnerRichEditDocumentServer& AServer) {
  // The factory must be in place before the next line asks for the handle.
  TdxInnerRichEditDocumentServer::SetNativeDocumentFactory(&CreateHandle);
  const auto handle = std::dynamic_pointer_cast<TdxNativeDocumentHandle>(AServer.NativeDocumentHandle());
  // A server without a handle gives null here.
  return handle ? handle->Document() : nullptr;
}
