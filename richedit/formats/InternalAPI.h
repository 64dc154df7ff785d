#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentFormat.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/model/document/CustomInternalAPI.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/ModelHelpers.h"

class TdxCustomPieceTable;
class TdxDocumentModelPositionAnchor;
class TdxUnitConverter;

class TdxDocumentModelImporter;
class TdxCustomDocumentModelExporter;

// Makes the HTML reader of a document: the facade by default, a replacement when one is set.
class IdxDocumentImporterFactory {
 public:
  virtual ~IdxDocumentImporterFactory() = default;
  // None when no HTML reader is registered.
  virtual std::unique_ptr<TdxDocumentModelImporter> CreateHtmlImporter(TdxDocumentModel* ADocumentModel,
                                                                       IdxImporterOptions* AOptions) = 0;
};

// Makes the HTML writer of a document.
class IdxDocumentExporterFactory {
 public:
  virtual ~IdxDocumentExporterFactory() = default;
  // None when no HTML writer is registered.
  virtual std::unique_ptr<TdxCustomDocumentModelExporter> CreateHtmlExporter(
      TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) = 0;
};

// The document's facade for its whole content in one format. Every format goes through the
// importer and exporter registries; a format that is not registered raises "File format is not
// supported" before anything is raised or changed. Whole-document texts are cached until the
// document changes.
//
// Loads raise the document's before-import notification first. A load that fails raises the
// invalid-format notification with the error and then raises the error again, so that no caller
// takes a failed load for a loaded document, and every format leaves the document as it was (the
// encrypted-package errors of DOCX and DOC, a wrong password or a cancelled question, pass on
// unreported, also with the document untouched).
//
// Saves raise the before-export and after-export notifications around the writer; a writer's
// error passes on without the after-export notification. The Get...Content operations raise them
// only when they make the options themselves.
class TdxInternalAPI : public TdxCustomInternalAPI,
                       public IdxDocumentImporterFactory,
                       public IdxDocumentExporterFactory {
 public:
  explicit TdxInternalAPI(TdxDocumentModel& ADocumentModel);
  ~TdxInternalAPI() override;
  TdxInternalAPI(const TdxInternalAPI&) = delete;
  TdxInternalAPI& operator=(const TdxInternalAPI&) = delete;

  // The facade of the document, when it has this one.
  static TdxInternalAPI* Of(TdxDocumentModel& ADocumentModel);

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }

  void ClearAnchors() override;
  // The factories HTML is read and written through: the one set, else the facade itself, which
  // takes the registered HTML reader and writer. Setting none goes back to the facade.
  IdxDocumentExporterFactory* ExporterFactory() { return FExporterFactory ? FExporterFactory.get() : this; }
  IdxDocumentImporterFactory* ImporterFactory() { return FImporterFactory ? FImporterFactory.get() : this; }
  void SetExporterFactory(std::shared_ptr<IdxDocumentExporterFactory> AValue) {
    FExporterFactory = std::move(AValue);
  }
  void SetImporterFactory(std::shared_ptr<IdxDocumentImporterFactory> AValue) {
    FImporterFactory = std::move(AValue);
  }
  std::unique_ptr<TdxDocumentModelImporter> CreateHtmlImporter(TdxDocumentModel* ADocumentModel,
                                                               IdxImporterOptions* AOptions) override;
  std::unique_ptr<TdxCustomDocumentModelExporter> CreateHtmlExporter(TdxDocumentModel* ADocumentModel,
                                                                     IdxExporterOptions* AOptions) override;
  // Reading a content property exports once and keeps the result until the document changes.
  // Writing one replaces the document; a write of the text it already holds does nothing (for
  // Text: unless both are empty and the document is not), and an empty RTF, HTML or DOCX value
  // gives an empty document instead of an import of nothing.
  String HtmlText() override;
  void SetHtmlText(const String& AValue) override;
  String Text() override;
  void SetText(const String& AValue) override;
  String RtfText() override;
  void SetRtfText(const String& AValue) override;
  std::vector<uint8_t> OpenXmlBytes();
  void SetOpenXmlBytes(const std::vector<uint8_t>& AValue);
  bool Modified() override;
  void SetModified(bool AValue) override;
  TdxUnitConverter* GetConverter(TdxRichEditDocumentUnit AIndex) override;
  void RegisterAnchor(TdxDocumentModelPositionAnchor* APos) override;
  // The last registration of the anchor goes; an anchor already forgotten changes nothing.
  void UnregisterAnchor(TdxDocumentModelPositionAnchor* APos) override;
  // An empty document of one paragraph, with no file name or format to save to.
  void CreateNewDocument() override;

  // An API length in model units, rounded to the nearest integer with halves to even and
  // saturated to 32 bits; and back.
  static int32_t UnitsToModelUnits(const TdxUnitConverter& AConverter, float AValue);
  static float ModelUnitsToUnits(const TdxUnitConverter& AConverter, int32_t AValue);

  // Whole-document content. Without options the document's predefined options of the format are
  // used and the export notifications raised.
  String GetDocumentRtfContent(IdxExporterOptions* AOptions = nullptr,
                               bool ALastParagraphRunNotSelected = false,
                               bool AKeepFieldCodeViewState = false, bool AForceRaiseBeforeExport = false,
                               bool AForceRaiseAfterExport = false);
  String GetDocumentPlainTextContent(IdxExporterOptions* AOptions = nullptr);
  std::vector<uint8_t> GetDocumentOpenXmlContent(IdxExporterOptions* AOptions = nullptr);
  std::vector<uint8_t> GetDocumentDocContent(IdxExporterOptions* AOptions = nullptr);
  // The HTML writer's bytes as text in the system ANSI code page.
  String GetDocumentHtmlContent(IdxExporterOptions* AOptions = nullptr);

  void LoadDocumentRtfContent(platform::Stream& AStream, IdxImporterOptions* AOptions);
  void LoadDocumentPlainTextContent(platform::Stream& AStream, TdxPlainTextDocumentImporterOptions& AOptions);
  void LoadDocumentOpenXmlContent(platform::Stream& AStream, IdxImporterOptions* AOptions);
  void LoadDocumentHtmlContent(platform::Stream& AStream, IdxImporterOptions* AOptions);
  void LoadDocumentDocContent(platform::Stream& AStream, IdxImporterOptions* AOptions);

  // The stream receives nothing when the writer fails.
  void SaveDocumentPlainTextContent(platform::Stream& AStream, TdxPlainTextDocumentExporterOptions& AOptions);
  void SaveDocumentRtfContent(platform::Stream& AStream, IdxExporterOptions& AOptions);
  void SaveDocumentOpenXmlContent(platform::Stream& AStream, IdxExporterOptions& AOptions);
  void SaveDocumentHtmlContent(platform::Stream& AStream, IdxExporterOptions& AOptions);
  void SaveDocumentDocContent(platform::Stream& AStream, IdxExporterOptions& AOptions);

  // Replacing the whole document. The forms without options use the document's predefined
  // options of the format and raise the before-import notification with them. RTF given as a
  // string reaches the reader with its characters above 127 as \u escapes.
  void SetDocumentRtfContent(const String& ARtfContent);
  void SetDocumentRtfContent(const String& ARtfContent, IdxImporterOptions* AOptions);
  void SetDocumentPlainTextContent(const String& APlainTextContent);
  void SetDocumentPlainTextContent(const String& APlainTextContent,
                                   TdxPlainTextDocumentImporterOptions* AOptions);
  void SetDocumentPlainTextContentCore(const String& APlainTextContent,
                                       TdxDocumentModelChangeType AChangeType);
  void SetDocumentOpenXmlContent(const std::vector<uint8_t>& AContent);
  void SetDocumentOpenXmlContent(const std::vector<uint8_t>& AContent, IdxImporterOptions* AOptions);
  void SetDocumentHtmlContent(const String& AContent);
  void SetDocumentHtmlContent(const String& AContent, IdxImporterOptions* AOptions);
  void SetDocumentDocContent(const std::vector<uint8_t>& AContent);
  void SetDocumentDocContent(const std::vector<uint8_t>& AContent, IdxImporterOptions* AOptions);

  // Raised twice for a load or a new empty document: at the before-end and the after-end of the
  // document's update.
  platform::MulticastEvent<> DocumentReplaced;
  // Raised first when the facade goes with its document, while every piece table still exists:
  // what holds on to the document lets go of it here.
  platform::MulticastEvent<> Destroying;
  platform::MulticastEvent<const TdxParagraphEventArgs&> ParagraphInserted;
  platform::MulticastEvent<const TdxParagraphEventArgs&> ParagraphRemoved;
  platform::MulticastEvent<const TdxParagraphEventArgs&> ParagraphMerged;
  platform::MulticastEvent<int32_t> SectionInserted;
  platform::MulticastEvent<int32_t> SectionRemoved;
  platform::MulticastEvent<const TdxFieldEventArgs&> FieldInserted;
  platform::MulticastEvent<const TdxFieldEventArgs&> FieldRemoved;
  platform::MulticastEvent<const TdxHyperlinkInfoEventArgs&> HyperlinkInfoInserted;
  platform::MulticastEvent<const TdxHyperlinkInfoEventArgs&> HyperlinkInfoDeleted;

  // What the document tells of its structure: anchors follow it, the paragraph and field events
  // are raised from it.
  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                           int32_t ARunIndex, const TdxTableCell* ACell, bool AIsParagraphMerged,
                           int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                          int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                         int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ANewRunIndex,
                     int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                    int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                  int32_t ASplitOffset) override;
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                   int32_t ASplitOffset, int32_t ATailRunLength) override;
  void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                   int32_t ADeltaRunLength) override;
  void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                     int32_t ADeltaRunLength) override;
  void OnFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override;
  void OnFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override;
  void OnBeginMultipleRunSplit(TdxCustomPieceTable*) override {}
  void OnEndMultipleRunSplit(TdxCustomPieceTable*) override {}

  void RaiseFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex);
  void RaiseFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex);

 protected:
  void ResetCachedContent();
  void OnEndDocumentUpdate(const TdxDocumentUpdateCompleteEventArgs& E);
  void OnEndDocumentUpdateSetContentMode(const TdxDocumentUpdateCompleteEventArgs& E);
  void OnDocumentReplaced();

 private:
  template <typename TNotify>
  void NotifyAnchors(TNotify ANotify);
  void SubscribeDocumentModelEvents();
  void UnsubscribeDocumentModelEvents();
  // A property write: the caches go, the normal handlers make way for the set-content one and
  // progress is not shown while ASetContent runs; everything is restored on every way out.
  template <typename TSetContent>
  void ReplaceContent(TSetContent ASetContent);
  // A fresh options object of the format with the document's predefined values.
  std::unique_ptr<IdxExporterOptions> CreateExporterOptions(TdxRichEditDocumentFormat AFormat);
  std::unique_ptr<IdxImporterOptions> CreateImporterOptions(TdxRichEditDocumentFormat AFormat);
  std::vector<uint8_t> GetDocumentBinaryContent(TdxRichEditDocumentFormat AFormat,
                                                IdxExporterOptions* AOptions);
  void SaveDocumentBinaryContent(TdxRichEditDocumentFormat AFormat, platform::Stream& AStream,
                                 IdxExporterOptions& AOptions);
  void LoadDocumentContent(TdxRichEditDocumentFormat AFormat, platform::Stream& AStream,
                           IdxImporterOptions* AOptions);
  void RaiseBeforeImport(TdxRichEditDocumentFormat AFormat, IdxImporterOptions* AOptions);
  void RaiseBeforeExport(TdxRichEditDocumentFormat AFormat, IdxExporterOptions* AOptions);
  void RaiseAfterExport();
  void RaiseParagraphEvent(platform::MulticastEvent<const TdxParagraphEventArgs&>& AEvent,
                           TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ASectionIndex);

  // The reader or writer of the format; HTML through the factories.
  std::unique_ptr<TdxDocumentModelImporter> CreateImporter(TdxRichEditDocumentFormat AFormat,
                                                           IdxImporterOptions* AOptions);
  std::unique_ptr<TdxCustomDocumentModelExporter> CreateExporter(TdxRichEditDocumentFormat AFormat,
                                                                 IdxExporterOptions* AOptions);

  TdxDocumentModel* FDocumentModel;  // not owned: the owner
  std::shared_ptr<IdxDocumentExporterFactory> FExporterFactory;
  std::shared_ptr<IdxDocumentImporterFactory> FImporterFactory;
  std::vector<TdxDocumentModelPositionAnchor*> FDocumentPositions;  // not owned
  std::array<std::unique_ptr<TdxUnitConverter>, 5> FUnitConverters;
  std::optional<String> FCachedPlainTextContent;
  std::optional<String> FCachedRtfContent;
  std::optional<String> FCachedHtmlContent;
  std::optional<std::vector<uint8_t>> FCachedOpenXmlContent;

  platform::MulticastEvent<>::Token FInnerContentChangedToken = 0;
  platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&>::Token FBeforeEndUpdateToken = 0;
  platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&>::Token FAfterEndUpdateToken = 0;
  platform::MulticastEvent<int32_t>::Token FSectionInsertedToken = 0;
  platform::MulticastEvent<int32_t>::Token FSectionRemovedToken = 0;
  platform::MulticastEvent<const TdxHyperlinkInfoEventArgs&>::Token FHyperlinkInsertedToken = 0;
  platform::MulticastEvent<const TdxHyperlinkInfoEventArgs&>::Token FHyperlinkDeletedToken = 0;
};

// Makes every document created from now on own a TdxInternalAPI; the formats framework's
// start-up calls it, its shutdown takes it back.
// RTF held as a string, as the seven-bit bytes a reader takes whatever the system code page is:
// characters above 127 become \u escapes with their fallback characters.
std::vector<uint8_t> RtfStringToBytes(const String& ARtf);

void RegisterInternalAPIFactory();
void UnregisterInternalAPIFactory();
