/*
 * Runs a document with no control or screen behind it by sitting on both sides of one inner
 * server. Outward, editing, loading, saving and printing calls are passed straight to that inner
 * server, which does the work. Inward, the inner server gets this object as its owner and comes
 * back to it for its measuring strategy, its options and the raising of deferred events. The
 * constructor makes the inner server and completes its initialization, so callers receive an
 * object ready for use.
 */
#include "richedit/control/InternalRichEditDocumentServer.h"

#include "richedit/control/ControlOptions.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"

namespace {

// The inner server of a window-less server, which reads what a document links to only under
// the window-less rules.
class TdxWindowlessInnerDocumentServer : public TdxInnerRichEditDocumentServer {
 public:
  TdxWindowlessInnerDocumentServer(IdxInnerRichEditDocumentServerOwner* AOwner,
                                   TdxDocumentModel* ADocumentModel)
      : TdxInnerRichEditDocumentServer(AOwner, ADocumentModel) {
    // Set during construction, so the restriction is already in force when initialization runs and
    // before a caller can load anything.
    SetRestrictLinkedContent(true);
  }
};

}  // namespace

TdxInternalRichEditDocumentServer::TdxInternalRichEditDocumentServer(TdxDocumentModel* ADocumentModel) {
  // Until this assignment ends FInnerServer is null, so DocumentModel() and Options() answer null
  // to a call that comes back while the inner server is being built. CreateInnerServer must return
  // a server, since the next two lines use it unchecked.
  FInnerServer = CreateInnerServer(ADocumentModel);
  FInnerServer->BeginInitialize();
  FInnerServer->EndInitialize();
}

TdxInternalRichEditDocumentServer::~TdxInternalRichEditDocumentServer() = default;

std::unique_ptr<TdxInnerRichEditDocumentServer> TdxInternalRichEditDocumentServer::CreateInnerServer(
    TdxDocumentModel* ADocumentModel) {
  // The inner server is handed this object as its owner and is also held by it in FInnerServer, so
  // the owner's interface outlives the server that calls it.
  return std::make_unique<TdxWindowlessInnerDocumentServer>(this, ADocumentModel);
}

std::unique_ptr<TdxMeasurementAndDrawingStrategy>
TdxInternalRichEditDocumentServer::CreateMeasurementAndDrawingStrategy(TdxDocumentModel& ADocumentModel) {
  return std::make_unique<TdxServerGdiMeasurementAndDrawingStrategy>(&ADocumentModel);
}

std::unique_ptr<TdxRichEditControlOptionsBase> TdxInternalRichEditDocumentServer::CreateOptions(
    TdxInnerRichEditDocumentServer& AServer) {
  // Built on the server passed in and not on FInnerServer, which is not yet set while the inner
  // server is under construction.
  return std::make_unique<TdxRichEditDocumentServerOptions>(&AServer);
}

void TdxInternalRichEditDocumentServer::RaiseDeferredEvents(
    TdxInnerRichEditDocumentServer& AServer, const TdxDocumentModelChangeActions& AChangeActions) {
  // Control goes straight back into the server that asked, so the events have been raised by the
  // time this returns.
  AServer.RaiseDeferredEventsCore(AChangeActions);
}

void TdxInternalRichEditDocumentServer::BeginUpdate() {
  if (FInnerServer) FInnerServer->BeginUpdate();
}

void TdxInternalRichEditDocumentServer::EndUpdate() {
  if (FInnerServer) FInnerServer->EndUpdate();
}

void TdxInternalRichEditDocumentServer::CancelUpdate() {
  if (FInnerServer) FInnerServer->CancelUpdate();
}

void TdxInternalRichEditDocumentServer::SetModified(bool AValue) {
  if (FInnerServer) FInnerServer->SetModified(AValue);
}

void TdxInternalRichEditDocumentServer::SetText(const String& AValue) {
  if (FInnerServer) FInnerServer->SetText(AValue);
}

void TdxInternalRichEditDocumentServer::SetRtfText(const String& AValue) {
  if (FInnerServer) FInnerServer->SetRtfText(AValue);
}

void TdxInternalRichEditDocumentServer::SetHtmlText(const String& AValue) {
  if (FInnerServer) FInnerServer->SetHtmlText(AValue);
}

bool TdxInternalRichEditDocumentServer::CreateNewDocument(bool ARaiseDocumentClosing) {
  return FInnerServer ? FInnerServer->CreateNewDocument(ARaiseDocumentClosing) : true;
}

void TdxInternalRichEditDocumentServer::LoadDocument(platform::Stream& AStream,
                                                     TdxRichEditDocumentFormat AFormat) {
  // Without an inner server the stream is not read and its position stays where it was.
  if (FInnerServer) FInnerServer->LoadDocument(AStream, AFormat);
}

void TdxInternalRichEditDocumentServer::LoadDocumentTemplate(platform::Stream& AStream,
                                                             TdxRichEditDocumentFormat AFormat) {
  if (FInnerServer) FInnerServer->LoadDocumentTemplate(AStream, AFormat);
}

void TdxInternalRichEditDocumentServer::SaveDocument(platform::Stream& AStream,
                                                     TdxRichEditDocumentFormat AFormat) {
  if (FInnerServer) FInnerServer->SaveDocument(AStream, AFormat);
}

void TdxInternalRichEditDocumentServer::LoadDocument(const String& AFileName,
                                                     TdxRichEditDocumentFormat AFormat) {
  // A caller that names no format passes Undefined, which goes on unchanged: the choice of format
  // is left to the inner server.
  if (FInnerServer) FInnerServer->LoadDocument(AFileName, AFormat);
}

void TdxInternalRichEditDocumentServer::LoadDocumentTemplate(const String& AFileName,
                                                             TdxRichEditDocumentFormat AFormat) {
  if (FInnerServer) FInnerServer->LoadDocumentTemplate(AFileName, AFormat);
}

void TdxInternalRichEditDocumentServer::SaveDocument(const String& AFileName,
                                                     TdxRichEditDocumentFormat AFormat) {
  if (FInnerServer) FInnerServer->SaveDocument(AFileName, AFormat);
}

void TdxInternalRichEditDocumentServer::Print(const String& APrinterName) {
  // From here down the calls use FInnerServer without a test, so they require the inner server
  // that the constructor made.
  FInnerServer->Print(APrinterName);
}

void TdxInternalRichEditDocumentServer::ExportToPdf(platform::Stream& AStream) {
  FInnerServer->ExportToPdf(AStream);
}

void TdxInternalRichEditDocumentServer::ExportToPdf(const String& AFileName) {
  FInnerServer->ExportToPdf(AFileName);
}

std::vector<TdxPrintPreviewPage> TdxInternalRichEditDocumentServer::PrintPreviewPages(double AZoom,
                                                                                      int32_t AFirstPage,
                                                                                      int32_t ACount) {
  // The range is not checked or adjusted here: PrintPreviewPages(1.0) hands on first page 0 and
  // count -1 as they are.
  return FInnerServer->PrintPreviewPages(AZoom, AFirstPage, ACount);
}
