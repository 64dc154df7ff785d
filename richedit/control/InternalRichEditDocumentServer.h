#pragma once

#include <memory>

#include "richedit/control/InnerRichEditDocumentServer.h"

// A document server without a window: it owns one inner server and answers its owner's
// questions itself (no sender, measuring without a screen, server options, deferred events
// raised at once on the calling thread). It never fetches what a document links to: no
// downloads, and local pictures only from the folder of the file it loaded. Batch conversion and
// the programmatic document use it to load, edit, lay out and save off screen.
class TdxInternalRichEditDocumentServer : public IdxInnerRichEditDocumentServerOwner,
                                          public IdxRichEditDocumentServer {
 public:
  // ADocumentModel: not owned and kept; none makes a document of the server's own.
  explicit TdxInternalRichEditDocumentServer(TdxDocumentModel* ADocumentModel = nullptr);
  ~TdxInternalRichEditDocumentServer() override;

  TdxInnerRichEditDocumentServer* InnerServer() const { return FInnerServer.get(); }
  TdxDocumentModel* DocumentModel() const override {
    return FInnerServer ? FInnerServer->DocumentModel() : nullptr;
  }
  TdxRichEditControlOptionsBase* Options() const { return FInnerServer ? FInnerServer->Options() : nullptr; }

  // IdxInnerRichEditDocumentServerOwner
  std::unique_ptr<TdxMeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      TdxDocumentModel& ADocumentModel) override;
  std::unique_ptr<TdxRichEditControlOptionsBase> CreateOptions(
      TdxInnerRichEditDocumentServer& AServer) override;
  void RaiseDeferredEvents(TdxInnerRichEditDocumentServer& AServer,
                           const TdxDocumentModelChangeActions& AChangeActions) override;

  // IdxRichEditDocumentServer, forwarded to the inner server (nothing without one)
  bool IsUpdateLocked() const override { return FInnerServer && FInnerServer->IsUpdateLocked(); }
  TdxBatchUpdateHelper<>* BatchUpdateHelper() const override {
    return FInnerServer ? FInnerServer->BatchUpdateHelper() : nullptr;
  }
  void BeginUpdate() override;
  void EndUpdate() override;
  void CancelUpdate() override;
  bool Modified() const override { return FInnerServer && FInnerServer->Modified(); }
  void SetModified(bool AValue) override;
  String Text() const override { return FInnerServer ? FInnerServer->Text() : String(); }
  void SetText(const String& AValue) override;
  String RtfText() const override { return FInnerServer ? FInnerServer->RtfText() : String(); }
  void SetRtfText(const String& AValue) override;
  String HtmlText() const override { return FInnerServer ? FInnerServer->HtmlText() : String(); }
  void SetHtmlText(const String& AValue) override;
  // True without an inner server.
  bool CreateNewDocument(bool ARaiseDocumentClosing = false) override;
  void LoadDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) override;
  void LoadDocumentTemplate(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) override;
  void SaveDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) override;
  void LoadDocument(const String& AFileName,
                    TdxRichEditDocumentFormat AFormat = TdxRichEditDocumentFormat::Undefined);
  void LoadDocumentTemplate(const String& AFileName,
                            TdxRichEditDocumentFormat AFormat = TdxRichEditDocumentFormat::Undefined);
  void SaveDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat);
  // Through the registered printing backend, as the inner server does.
  void Print(const String& APrinterName = String());
  void ExportToPdf(platform::Stream& AStream);
  void ExportToPdf(const String& AFileName);
  std::vector<TdxPrintPreviewPage> PrintPreviewPages(double AZoom, int32_t AFirstPage = 0,
                                                     int32_t ACount = -1);

 protected:
  // A subclass makes its own kind of inner server.
  virtual std::unique_ptr<TdxInnerRichEditDocumentServer> CreateInnerServer(TdxDocumentModel* ADocumentModel);

 private:
  std::unique_ptr<TdxInnerRichEditDocumentServer> FInnerServer;
};
