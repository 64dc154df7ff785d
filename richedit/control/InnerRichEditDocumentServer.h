#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentFormat.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/BatchUpdateHelper.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/utils/UIUnit.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/DocumentPrintingBackend.h"
#include "richedit/view/LayoutCalculationMode.h"
#include "richedit/view/LayoutServices.h"

class TdxDocumentFormatterLayoutSteps;
class TdxDocumentFormattingController;
class TdxDocumentLayout;
class TdxDocumentModelDeferredChanges;
class TdxMailMergeOptions;
class TdxPieceTable;
class TdxDocumentModel;
class TdxDocumentSaveOptions;
class TdxInnerRichEditDocumentServer;
class TdxMeasurementAndDrawingStrategy;
class TdxRichEditControlOptionsBase;
class TdxBoxMeasurer;
struct TdxDocumentUpdateCompleteEventArgs;

// The document object API's document of the main text, as the server keeps it: the API library
// above makes it through the factory it registers, and the server finalizes it before it goes.
class IdxNativeDocumentHandle {
 public:
  virtual ~IdxNativeDocumentHandle() = default;
  virtual void FinalizeHandle() = 0;
  virtual void SetMeasurementUnit(TdxRichEditDocumentUnit AValue) = 0;
  // A load replaced the server's document by ADocumentModel: the API document shows its main text
  // from now on. Called while the old document still exists.
  virtual void DocumentModelReplaced(TdxDocumentModel& ADocumentModel) = 0;
};

// A document container that can be loaded, saved, edited as text and bracketed for updates: what
// the options tree and the programmatic interface know of a server.
class IdxRichEditDocumentServer : public IdxBatchUpdatable {
 public:
  virtual TdxDocumentModel* DocumentModel() const = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool AValue) = 0;
  virtual String Text() const = 0;
  virtual void SetText(const String& AValue) = 0;
  virtual String RtfText() const = 0;
  virtual void SetRtfText(const String& AValue) = 0;
  virtual String HtmlText() const = 0;
  virtual void SetHtmlText(const String& AValue) = 0;
  // False when the document is modified, ARaiseDocumentClosing is set and a DocumentClosing
  // handler refuses; the document then stays as it was.
  virtual bool CreateNewDocument(bool ARaiseDocumentClosing = false) = 0;
  virtual void LoadDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) = 0;
  virtual void LoadDocumentTemplate(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) = 0;
  virtual void SaveDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) = 0;
};

// What a server asks of whoever created it: the visual control, or the server without a window.
class IdxInnerRichEditDocumentServerOwner {
 public:
  virtual ~IdxInnerRichEditDocumentServerOwner() = default;
  virtual std::unique_ptr<TdxMeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      TdxDocumentModel& ADocumentModel) = 0;
  virtual std::unique_ptr<TdxRichEditControlOptionsBase> CreateOptions(
      TdxInnerRichEditDocumentServer& AServer) = 0;
  // Must end in AServer's RaiseDeferredEventsCore: at once, or queued to the UI thread.
  virtual void RaiseDeferredEvents(TdxInnerRichEditDocumentServer& AServer,
                                   const TdxDocumentModelChangeActions& AChangeActions) = 0;
};

// The change actions of one model update, and those put off until the editor is idle with the
// runs they cover.
struct TdxDocumentDeferredChanges {
  TdxDocumentModelChangeActions ChangeActions;
  int32_t StartRunIndex = 0;
  int32_t EndRunIndex = 0;
};

struct TdxDocumentContentChangedEventArgs {
  bool SuppressBindingNotifications = false;
};

// The non-visual core of one editable document: it owns the document (unless handed an existing
// one), the options tree and the measuring strategy, brackets updates, and turns the document's
// notifications into its own events, those of an update at the update's end in a fixed order.
// It loads and saves documents: a failed load leaves the document, its file name, format and
// password as they were, and a save replaces a file only when it is complete. A server that owns
// its document loads into a new one made with the same settings and services, and swaps it in
// only when the load succeeded (the old one, its undo history and selection, stay untouched until
// then); a server over someone else's document loads into it in place.
class TdxInnerRichEditDocumentServer : public IdxRichEditDocumentServer, protected IdxBatchUpdateHandler {
 public:
  // AOwner: not owned, must outlive the server. AExistingDocumentModel: not owned; none makes a
  // document of the server's own.
  explicit TdxInnerRichEditDocumentServer(IdxInnerRichEditDocumentServerOwner* AOwner,
                                          TdxDocumentModel* AExistingDocumentModel = nullptr);
  ~TdxInnerRichEditDocumentServer() override;
  TdxInnerRichEditDocumentServer(const TdxInnerRichEditDocumentServer&) = delete;
  TdxInnerRichEditDocumentServer& operator=(const TdxInnerRichEditDocumentServer&) = delete;

  // The server is usable after both.
  virtual void BeginInitialize();
  virtual void EndInitialize();

  IdxInnerRichEditDocumentServerOwner* Owner() const { return FOwner; }
  bool IsDisposed() const { return FIsDisposed; }
  // The API document, made on the first read by the registered factory (none without one) and
  // kept for the server's life; the unit its lengths are given in.
  using TdxNativeDocumentFactory =
      std::function<std::shared_ptr<IdxNativeDocumentHandle>(TdxInnerRichEditDocumentServer&)>;
  static void SetNativeDocumentFactory(TdxNativeDocumentFactory AFactory);
  std::shared_ptr<IdxNativeDocumentHandle> NativeDocumentHandle();
  // The unit of the lengths the programmatic interface reads and writes; a change is announced
  // before (UnitChanging) and after (UnitChanged) it is made.
  TdxRichEditDocumentUnit MeasurementUnit() const { return FMeasurementUnit; }
  void SetMeasurementUnit(TdxRichEditDocumentUnit AValue);
  // The unit lengths are shown in to the user: the measurement unit, inches for Document.
  TdxRichEditDocumentUnit UIUnit() const;
  // The unit the document is laid out in. A change measures and lays the whole document out
  // anew in the new unit.
  TdxDocumentLayoutUnit LayoutUnit() const;
  void SetLayoutUnit(TdxDocumentLayoutUnit AValue);
  TdxDocumentModel* DocumentModel() const override { return FDocumentModel; }
  // The document the default numbering lists are taken from (bullets, numbers, outlines), made
  // on the first request with the lists for this document's units and default tab width. It is
  // always a document of its own, never the document shown: the lists must not reach the file.
  TdxDocumentModel* DocumentModelTemplate() const;
  TdxRichEditControlOptionsBase* Options() const { return FOptions.get(); }
  TdxMeasurementAndDrawingStrategy* MeasurementAndDrawingStrategy() const {
    return FMeasurementAndDrawingStrategy.get();
  }
  // The strategy's measurer; none without a strategy.
  TdxBoxMeasurer* Measurer() const;
  virtual bool ReadOnly() const { return false; }
  virtual void SetReadOnly(bool) {}
  virtual bool Enabled() const { return true; }
  bool IsEditable() const { return !ReadOnly() && Enabled(); }
  bool IsDocumentProtected() const;

  // The server's own update bracket; a model update holds it once more while it runs.
  bool IsUpdateLocked() const override { return FBatchUpdateHelper && FBatchUpdateHelper->IsUpdateLocked(); }
  TdxBatchUpdateHelper<>* BatchUpdateHelper() const override { return FBatchUpdateHelper.get(); }
  void BeginUpdate() override;
  void EndUpdate() override;
  void CancelUpdate() override;

  bool Modified() const override;
  void SetModified(bool AValue) override;
  String Text() const override;
  void SetText(const String& AValue) override;
  String RtfText() const override;
  void SetRtfText(const String& AValue) override;
  String HtmlText() const override;
  void SetHtmlText(const String& AValue) override;

  bool CreateNewDocument(bool ARaiseDocumentClosing = false) override;
  bool CanCloseExistingDocument();

  // Loading. Undefined as the format of a file chooses it by the file's name (the fallback
  // format when no importer lists the extension). A template keeps the current file name.
  void LoadDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) override;
  void LoadDocumentTemplate(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) override;
  // The same, relative links resolving against ASourceUri (the API document's loads).
  void LoadDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat, const String& ASourceUri) {
    LoadDocumentCore(AStream, AFormat, ASourceUri);
  }
  void LoadDocument(const String& AFileName,
                    TdxRichEditDocumentFormat AFormat = TdxRichEditDocumentFormat::Undefined);
  void LoadDocumentTemplate(const String& AFileName,
                            TdxRichEditDocumentFormat AFormat = TdxRichEditDocumentFormat::Undefined);
  // Saving. A file is written complete beside the target and then renamed over it: a failure
  // leaves the old file and the current file name as they were.
  void SaveDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat) override;
  void SaveDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat);
  void SaveDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat,
                    TdxDocumentSaveOptions& AOptions);
  // Without the document's export service: "Could not find service: IdxDocumentExportManagerService".
  static void SaveDocumentCore(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                               TdxRichEditDocumentFormat AFormat, const String& ATargetUri);

  // Printing, PDF export and print preview go through the registered printing backend
  // (richedit/view/DocumentPrintingBackend.h); without one they raise the invalid-operation error
  // "Printing is not available: no printer support was started". The document is laid out for
  // print in a copy and stays as it was. A PDF file is made complete in memory and then written
  // beside the target and renamed over it, so a failure leaves an existing file as it was.
  void Print(const String& APrinterName = String());
  std::vector<uint8_t> ExportToPdf();
  void ExportToPdf(platform::Stream& AStream);
  void ExportToPdf(const String& AFileName);
  std::vector<TdxPrintPreviewPage> PrintPreviewPages(double AZoom, int32_t AFirstPage = 0,
                                                     int32_t ACount = -1);

  // Mail merge into a new document of the given format; the source document stays as it was and
  // its DOCVARIABLE fields are answered by the source's handlers.
  void MailMerge(const TdxMailMergeOptions& AOptions, platform::Stream& AStream,
                 TdxRichEditDocumentFormat AFormat);
  void MailMerge(const TdxMailMergeOptions& AOptions, const String& AFileName,
                 TdxRichEditDocumentFormat AFormat);
  // Into an existing document, whose content is replaced.
  void MailMerge(const TdxMailMergeOptions& AOptions, TdxDocumentModel& ATarget);

  // The server's own layout. A new server is in Manual mode and has none; Automatic makes one,
  // formatted in the background from then on and after every edit, Manual drops it again.
  TdxCalculationModeType LayoutCalculationMode() const { return FLayoutCalculationMode; }
  void SetLayoutCalculationMode(TdxCalculationModeType AValue);
  virtual TdxCalculationModeType GetDefaultLayoutCalculationMode() const {
    return TdxCalculationModeType::Manual;
  }
  // What measures the server's own layout; by default a measurer of the server's measuring
  // strategy. It is used by the formatting thread only. Takes effect when the layout is made.
  void SetLayoutMeasurerProviderFactory(TdxBoxMeasurerProviderFactory AFactory) {
    FLayoutMeasurerProviderFactory = std::move(AFactory);
  }
  TdxBackgroundFormatter* BackgroundFormatter() const { return FFormatter.get(); }
  TdxDocumentFormattingController* FormattingController() const;
  TdxDocumentLayout* ModelDocumentLayout() const { return FModelDocumentLayout.get(); }
  // The server's layout, complete: waits until the background formatting has laid out and
  // finished every page. Without a layout of its own (Manual mode) raises "Not implemented".
  TdxDocumentLayout* CalculatePrintDocumentLayout();
  // A secondary reset also restarts primary layout from the change: the secondary boxes hang on
  // the rows.
  static TdxDocumentLayoutResetType CalculateDocumentLayoutResetType(
      const TdxDocumentModelChangeActions& AActions);

  // Raised on the thread that formats (the worker, or the UI thread while it waits for the
  // layout): handlers must not touch the document.
  platform::MulticastEvent<const TdxPageFormattedEventArgs&> PageFormatted;
  platform::MulticastEvent<> DocumentFormatted;
  // Raised on the UI thread at the end of the update whose changes invalidated the layout from
  // that page on (page 0 in Manual mode, and after a content replacement, which makes the layout
  // anew).
  platform::MulticastEvent<const TdxPageFormattedEventArgs&> DocumentLayoutInvalidated;

  // Raises what one finished model update deferred; the owner calls it (Owner().RaiseDeferredEvents).
  virtual void RaiseDeferredEventsCore(const TdxDocumentModelChangeActions& AChangeActions);
  // Applies the changes put off until idle time, in one model update.
  void ApplyChangesOnIdle();
  const TdxDocumentDeferredChanges* DocumentDeferredChangesOnIdle() const {
    return FDocumentDeferredChangesOnIdle.get();
  }

  platform::MulticastEvent<const TdxDocumentContentChangedEventArgs&> ContentChanged;
  platform::MulticastEvent<> PlainTextChanged;
  platform::MulticastEvent<> RtfTextChanged;
  platform::MulticastEvent<> HtmlTextChanged;
  platform::MulticastEvent<> OpenXmlBytesChanged;
  platform::MulticastEvent<> ModifiedChanged;
  platform::MulticastEvent<> SelectionChanged;
  platform::MulticastEvent<> DocumentLoaded;
  platform::MulticastEvent<> EmptyDocumentCreated;
  platform::MulticastEvent<> DocumentProtectionChanged;
  platform::MulticastEvent<> UpdateUI;
  // A handler sets the flag to false to keep the document open.
  platform::MulticastEvent<bool&> DocumentClosing;
  platform::MulticastEvent<const TdxBeforeImportEventArgs&> BeforeImport;
  platform::MulticastEvent<const TdxBeforeExportEventArgs&> BeforeExport;
  platform::MulticastEvent<> AfterExport;
  platform::MulticastEvent<> InitializeDocument;
  platform::MulticastEvent<const std::exception&> InvalidFormatException;
  platform::MulticastEvent<> PageBackgroundChanged;
  platform::MulticastEvent<> UnitChanging;
  platform::MulticastEvent<> UnitChanged;
  // Raised when a load swapped a new document in, after the server and its views were bound to it
  // and before the old one goes: whoever keeps objects made over the old document lets go of them.
  platform::MulticastEvent<> DocumentModelReplaced;

 protected:
  // Loading and saving workers; the visual control adds its dialogs on top.
  virtual void LoadDocumentCore(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat,
                                const String& ASourceUri);
  virtual void LoadDocumentFromFile(const String& AFileName, TdxRichEditDocumentFormat AFormat,
                                    bool AAsTemplate);
  virtual void SaveDocumentToStream(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat,
                                    const String& ATargetUri);
  void SaveDocumentCore(const String& AFileName, TdxRichEditDocumentFormat AFormat,
                        TdxDocumentSaveOptions& AOptions);

  // Whether a load reads into a new document and swaps it in: only a document of the server's own
  // can be replaced, and not while someone holds it inside an update of it.
  bool ReplacesDocumentOnLoad() const;
  // The document a load reads into: empty, with this document's option groups, settings, readers
  // and writers, linked-content rules and data services, and a layout service of its own for the
  // page numbers its fields ask for while they are updated on load.
  std::unique_ptr<TdxDocumentModel> CreateLoadTargetDocumentModel();
  // Puts ADocumentModel in place of the server's own document: everything bound to the old one
  // lets go of it (DetachDocumentModel), is bound to the new one (AttachDocumentModel), and the
  // new document is announced as a loaded one (events, layout made anew). The old document goes.
  void ReplaceDocumentModel(std::unique_ptr<TdxDocumentModel> ADocumentModel);
  virtual void DetachDocumentModel();
  virtual void AttachDocumentModel();

  virtual void OnLayoutCalculationModeChanged();
  virtual void CreateDocumentFormatting();
  virtual void DestroyDocumentFormatting();
  // The layout's answer to a finished model update.
  virtual void ResetDocumentLayout(TdxDocumentModelDeferredChanges& AChanges);
  virtual TdxDocumentModelPosition NotifyDocumentLayoutChanged(TdxPieceTable& APieceTable,
                                                               TdxDocumentModelDeferredChanges& AChanges,
                                                               TdxDocumentLayoutResetType AResetType);
  // The page of ALayout that shows ALogPosition of the main text: the last one that starts at or
  // before it (0 without pages); what a change from there invalidates.
  static int32_t PageIndexOfLogPosition(TdxDocumentLayout& ALayout, TdxPieceTable& AMainPieceTable,
                                        int32_t ALogPosition);

  virtual void BeginBatchUpdate() {}
  virtual void EndBatchUpdate() {}
  virtual void OnUpdateUI() {}
  virtual void OnDocumentModelEndUpdate(const TdxDocumentUpdateCompleteEventArgs& AArgs);
  virtual TdxDocumentModelChangeActions PreprocessChangeActions(const TdxDocumentModelChangeActions& AActions,
                                                                int32_t AStartRunIndex, int32_t AEndRunIndex);
  virtual void ProcessChangeActions(const TdxDocumentModelChangeActions& AActions);
  virtual void PerformDeferredActions(const TdxDocumentModelChangeActions& AActions);
  void RaiseContentChangedEvents(bool ASuppressBindingNotifications, bool ASuppressUpdateUI);
  virtual void SetMeasurementUnitCore(TdxRichEditDocumentUnit AValue);
  // Switches the document to AValue (a different unit) and lays it out anew; the inner control
  // adds its views around it.
  virtual void ChangeLayoutUnit(TdxDocumentLayoutUnit AValue);
  // A strategy for the document's current unit, and every layout of the document made anew.
  void ResetMeasurementAndDrawingStrategy();
  // A server without a window never fetches what a document links to: no downloads, and local
  // pictures from the document's own folder only (none for a document read from a stream).
  void SetRestrictLinkedContent(bool AValue);
  void RestrictLinkedContent(const String& ADocumentFolder);
  bool RaiseDocumentClosing();

  // IdxBatchUpdateHandler
  void OnFirstBeginUpdate() override { BeginBatchUpdate(); }
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override { EndBatchUpdate(); }
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override { EndBatchUpdate(); }

 private:
  void SubscribeDocumentModelEvents();
  void UnsubscribeDocumentModelEvents();
  void RecreateMeasurementAndDrawingStrategy();
  // The server's own layout is a print layout: a change of the document's print-layout table
  // rules lays it out again by the new rules.
  void OnPrintLayoutTableRulesChanged();
  // AAfterClear runs once the target was emptied for the merge.
  void MailMergeCore(const TdxMailMergeOptions& AOptions, TdxDocumentModel& ATarget,
                     const std::function<void(TdxDocumentModel&)>& AAfterClear);
  void MailMergeIntoNewDocument(const TdxMailMergeOptions& AOptions,
                                const std::function<void(TdxDocumentModel&)>& ASave);

  IdxInnerRichEditDocumentServerOwner* FOwner;  // not owned
  bool FIsDisposed = false;
  std::shared_ptr<IdxNativeDocumentHandle> FNativeDocument;
  TdxRichEditDocumentUnit FMeasurementUnit = TdxRichEditDocumentUnit::Document;
  std::unique_ptr<TdxBatchUpdateHelper<>> FBatchUpdateHelper;
  TdxDocumentModel* FExistingDocumentModel;  // not owned
  std::unique_ptr<TdxDocumentModel> FOwnedDocumentModel;
  TdxDocumentModel* FDocumentModel = nullptr;  // the one in use: existing or owned
  std::unique_ptr<TdxRichEditControlOptionsBase> FOptions;
  mutable std::unique_ptr<TdxDocumentModel> FDocumentModelTemplate;
  std::unique_ptr<TdxMeasurementAndDrawingStrategy> FMeasurementAndDrawingStrategy;
  std::unique_ptr<TdxDocumentDeferredChanges> FDocumentDeferredChanges;
  std::unique_ptr<TdxDocumentDeferredChanges> FDocumentDeferredChangesOnIdle;
  std::recursive_mutex FDeferredEventsLock;
  bool FRestrictLinkedContent = false;
  TdxCalculationModeType FLayoutCalculationMode = TdxCalculationModeType::Manual;
  TdxBoxMeasurerProviderFactory FLayoutMeasurerProviderFactory;
  // The server's own layout, in the order it is built and the reverse order it goes.
  std::shared_ptr<IdxBoxMeasurerProvider> FLayoutMeasurerProvider;
  std::unique_ptr<TdxDocumentLayout> FModelDocumentLayout;
  std::unique_ptr<TdxDocumentFormattingController> FFormattingController;
  std::unique_ptr<TdxDocumentFormatterLayoutSteps> FLayoutSteps;
  std::unique_ptr<TdxBackgroundFormatter> FFormatter;
  std::function<void()> FTableRulesSubscription;  // unsubscribes from the print-layout rules
  // Held while a model update runs, so that the worker never sees a document half changed.
  bool FFormatterHeldForUpdate = false;
  // A content replacement (a load, a new document) frees what the layout points at: the layout
  // is made anew when the update ends.
  bool FRecreateDocumentFormatting = false;
  // The document's and its format settings' events this server listens to, as unsubscribers.
  std::vector<std::function<void()>> FModelSubscriptions;
};
