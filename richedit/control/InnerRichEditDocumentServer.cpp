/*
 * Runs a rich-text document behind an owner object: it holds the document model, passes the
 * model's notifications on as its own events, loads, saves, prints and merges, and in automatic
 * mode keeps a background layout of the main text. Updates drive most of it: when a model update
 * begins, the server opens its own update and pauses the formatter; when it ends, the layout is
 * reset or rebuilt, the formatter resumes and the owner is asked to raise the deferred events. A
 * load normally fills a separate model that takes the open one's place after a successful read.
 * BeginInitialize must run before EndInitialize, because it chooses the model that the rest works
 * on.
 */
#include "richedit/control/InnerRichEditDocumentServer.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/ControlTexts.h"
#include "richedit/control/DocumentChangesHandler.h"
#include "richedit/control/DocumentServerLayoutService.h"
#include "richedit/control/Hyphenator.h"
#include "richedit/control/RichEditDocumentImportOptions.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/MailMergeHelper.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelForExportService.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FormatByContent.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/CustomInternalAPI.h"
#include "richedit/model/document/DocumentLayoutService.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UriStreamService.h"
#include "richedit/view/DocumentFormatterLayoutSteps.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/PrintLayoutViewControllers.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ViewLayoutOptions.h"

namespace {

using A = TdxDocumentModelChangeAction;

// Cuts at the last slash: "/docs/a.rtf" gives "/docs", "/a.rtf" gives "/" and "a.rtf" gives ".".
// The result is not empty for these bare names either, which matters because RestrictLinkedContent
// takes an empty folder to mean that no local files may be read.
String FolderOf(const String& AFileName) {
  const size_t slash = AFileName.find_last_of(u'/');
  if (slash == String::npos) return u".";
  return slash == 0 ? String(u"/") : AFileName.substr(0, slash);
}

}  // namespace

// Stores the two pointers and no more. A null AExistingDocumentModel makes BeginInitialize create
// a model that the server owns; otherwise the caller's model is used and remains the caller's.
TdxInnerRichEditDocumentServer::TdxInnerRichEditDocumentServer(IdxInnerRichEditDocumentServerOwner* AOwner,
                                                               TdxDocumentModel* AExistingDocumentModel)
    : FOwner(AOwner), FExistingDocumentModel(AExistingDocumentModel) {}

namespace {

// A function-local static is built on first use, so the factory can be set during static
// initialisation without depending on the order in which source files are initialised. All servers
// share it.
TdxInnerRichEditDocumentServer::TdxNativeDocumentFactory& NativeDocumentFactory() {
  static TdxInnerRichEditDocumentServer::TdxNativeDocumentFactory factory;
  return factory;
}

}  // namespace

// A server that already has its native handle keeps it; the new factory serves handles that are
// still to be created.
void TdxInnerRichEditDocumentServer::SetNativeDocumentFactory(TdxNativeDocumentFactory AFactory) {
  NativeDocumentFactory() = std::move(AFactory);
}

// The handle is made on the first request and cached. With no factory or no model the result is
// null and a later call tries again; once destruction has begun no new handle is made.
std::shared_ptr<IdxNativeDocumentHandle> TdxInnerRichEditDocumentServer::NativeDocumentHandle() {
  if (!FNativeDocument && !FIsDisposed && FDocumentModel != nullptr && NativeDocumentFactory())
    FNativeDocument = NativeDocumentFactory()(*this);
  return FNativeDocument;
}

void TdxInnerRichEditDocumentServer::SetMeasurementUnit(TdxRichEditDocumentUnit AValue) {
  SetMeasurementUnitCore(AValue);
}

// Handlers of UnitChanging still read the old unit and handlers of UnitChanged the new one. The
// native handle is switched in between, so both agree by the time UnitChanged is raised. Setting
// the current unit again raises nothing.
void TdxInnerRichEditDocumentServer::SetMeasurementUnitCore(TdxRichEditDocumentUnit AValue) {
  if (AValue == FMeasurementUnit) return;
  UnitChanging.Invoke();
  FMeasurementUnit = AValue;
  if (FNativeDocument) FNativeDocument->SetMeasurementUnit(AValue);
  UnitChanged.Invoke();
}

// Document is turned into Inch and every other unit passes through, so callers do not have to
// handle Document as a unit to display.
TdxRichEditDocumentUnit TdxInnerRichEditDocumentServer::UIUnit() const {
  return FMeasurementUnit == TdxRichEditDocumentUnit::Document ? TdxRichEditDocumentUnit::Inch
                                                               : FMeasurementUnit;
}

TdxDocumentLayoutUnit TdxInnerRichEditDocumentServer::LayoutUnit() const {
  return FDocumentModel ? FDocumentModel->LayoutUnit() : TdxDocumentLayoutUnit::Document;
}

// Setting the unit already in use is ignored, since a switch throws away the fonts, boxes and
// pages measured so far.
void TdxInnerRichEditDocumentServer::SetLayoutUnit(TdxDocumentLayoutUnit AValue) {
  if (!FDocumentModel || AValue == FDocumentModel->LayoutUnit()) return;
  BeginUpdate();
  platform::TryFinally([&] { ChangeLayoutUnit(AValue); }, [&] { EndUpdate(); });
}

// The formatting is created again after the model's update has ended, so the new worker is not
// held by that update. While the update ends there is no formatter, and in automatic mode
// ResetDocumentLayout returns early. The final event names page 0, which means that the whole
// layout is out of date.
void TdxInnerRichEditDocumentServer::ChangeLayoutUnit(TdxDocumentLayoutUnit AValue) {
  // The layout's boxes and its measurer are in the old unit: the layout goes first and is made
  // again, in the new unit, once the document has switched.
  const bool hadLayout = FFormatter != nullptr;
  DestroyDocumentFormatting();
  FDocumentModel->BeginUpdate();
  platform::TryFinally(
      [&] {
        // The unit is set first because LayoutUnitDpi reads the resolution from the model. A font
        // cache of another kind than the screen cache is left in place.
        FDocumentModel->SetLayoutUnit(AValue);
        // Screen fonts are measured at the unit's resolution: they are made anew for it.
        if (dynamic_cast<TdxScreenFontCache*>(FDocumentModel->FontCache()))
          FDocumentModel->SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(*FDocumentModel)));
        // The boxes each paragraph keeps for the next layout were measured in the old unit.
        for (TdxCustomPieceTable* pieceTable : FDocumentModel->GetPieceTables(true)) {
          TdxParagraphCollection& paragraphs = *static_cast<TdxPieceTable*>(pieceTable)->Paragraphs();
          for (int32_t i = 0; i < paragraphs.Count(); ++i)
            paragraphs.GetItem(i)->BoxCollection().InvalidateBoxes();
        }
        // This has to follow the new unit and font cache, which the strategy is created against.
        // OnLayoutUnitChanged then goes to the new strategy, and is skipped when the owner
        // supplied none.
        ResetMeasurementAndDrawingStrategy();
        if (FMeasurementAndDrawingStrategy) FMeasurementAndDrawingStrategy->OnLayoutUnitChanged();
      },
      [&] { FDocumentModel->EndUpdate(); });
  if (hadLayout) CreateDocumentFormatting();
  DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(0));
}

// Replaces the strategy and marks the whole main text for a new layout inside one model update, so
// that listeners see both as a single change.
void TdxInnerRichEditDocumentServer::ResetMeasurementAndDrawingStrategy() {
  FDocumentModel->BeginUpdate();
  platform::TryFinally(
      [&] {
        RecreateMeasurementAndDrawingStrategy();
        TdxCustomPieceTable* table = FDocumentModel->MainPieceTable();
        // The range runs over all runs of the main text: 5 runs give 0 to 4. For a table without
        // runs the maximum keeps the end at 0 instead of -1.
        table->ApplyChangesCore({A::Redraw, A::ResetAllPrimaryLayout, A::ResetSelectionLayout}, 0,
                                std::max(0, table->Runs()->Count() - 1));
      },
      [&] { FDocumentModel->EndUpdate(); });
}

// Built on first request from the open document's unit converter and default tab width, then
// cached. It is stored after the lists are inserted, so when that throws nothing is cached and the
// next call starts afresh. Without an open model the result is null.
TdxDocumentModel* TdxInnerRichEditDocumentServer::DocumentModelTemplate() const {
  if (!FDocumentModelTemplate && FDocumentModel) {
    auto model = std::make_unique<TdxDocumentModel>();
    model->BeginSetContent();
    platform::TryFinally(
        [&] {
          TdxDefaultNumberingListHelper::InsertNumberingLists(
              model.get(), *FDocumentModel->UnitConverter(),
              FDocumentModel->DocumentProperties()->DefaultTabWidth());
        },
        [&] { model->EndSetContent(TdxDocumentModelChangeType::None, false); });
    FDocumentModelTemplate = std::move(model);
  }
  return FDocumentModelTemplate.get();
}

// The order of the steps matters, as later ones destroy what earlier ones still use. The disposed
// flag is set first: from then on RaiseDeferredEventsCore raises nothing and NativeDocumentHandle
// creates nothing.
TdxInnerRichEditDocumentServer::~TdxInnerRichEditDocumentServer() {
  FIsDisposed = true;
  // API objects held by programs refuse use from here on instead of reaching the document.
  if (FNativeDocument) FNativeDocument->FinalizeHandle();
  // This drops the server's own reference. A program that still holds the handle keeps a finalised
  // object, not a dangling one.
  FNativeDocument.reset();
  // The worker reads the document: it stops before anything of the document goes.
  DestroyDocumentFormatting();
  // The options watch the document's groups: they go first.
  FOptions.reset();
  // The stored closures refer to events inside the model, so they must run while it still exists.
  // A caller's model lives on after the server, and would otherwise call handlers that capture a
  // destroyed object.
  UnsubscribeDocumentModelEvents();
  FDocumentDeferredChanges.reset();
  FDocumentDeferredChangesOnIdle.reset();
  FMeasurementAndDrawingStrategy.reset();
  FOwnedDocumentModel.reset();
  FDocumentModelTemplate.reset();
}

// First half of the start-up. The update helper comes before the subscriptions because the model's
// begin notification calls BeginUpdate, and the options come last because the owner is handed a
// server whose model is already in place.
void TdxInnerRichEditDocumentServer::BeginInitialize() {
  FBatchUpdateHelper = std::make_unique<TdxBatchUpdateHelper<>>(static_cast<IdxBatchUpdateHandler*>(this));
  if (FExistingDocumentModel) {
    // FOwnedDocumentModel stays null here, which also makes ReplacesDocumentOnLoad return false:
    // files are then read straight into the caller's model.
    FDocumentModel = FExistingDocumentModel;
  } else {
    FOwnedDocumentModel = std::make_unique<TdxDocumentModel>();
    FDocumentModel = FOwnedDocumentModel.get();
  }
  SubscribeDocumentModelEvents();
  FOptions = FOwner->CreateOptions(*this);
}

// Second half of the start-up, once the model and options exist. The field calculator and the
// hyphenation service are added where the model has none, so a caller's model keeps those it came
// with.
void TdxInnerRichEditDocumentServer::EndInitialize() {
  RecreateMeasurementAndDrawingStrategy();
  // With an empty folder neither web addresses nor local files may be read. Loading a file later
  // opens that file's own folder.
  if (FRestrictLinkedContent) RestrictLinkedContent(String());
  // Loads, pastes and copies update fields (a HYPERLINK field becomes a link, a DATE shows the
  // day); the page numbers they ask for come from the whole text's layout, on request.
  if (!FDocumentModel->GetService<IdxFieldCalculatorService>()) AddFieldServices(*FDocumentModel);
  TdxDocumentServerLayoutService::AddServices(*this);
  // The layout asks it only when the document hyphenates automatically.
  if (!FDocumentModel->GetService<IdxHyphenationService>())
    FDocumentModel->AddService<IdxHyphenationService>(
        std::make_shared<TdxHyphenationService>(dxDefaultHyphenator()));
}

// The old strategy is destroyed before the owner is asked for the next, so the two do not exist
// side by side. The owner may return none, which is why users of the strategy test for null.
void TdxInnerRichEditDocumentServer::RecreateMeasurementAndDrawingStrategy() {
  FMeasurementAndDrawingStrategy.reset();
  FMeasurementAndDrawingStrategy = FOwner->CreateMeasurementAndDrawingStrategy(*FDocumentModel);
  if (FMeasurementAndDrawingStrategy) FMeasurementAndDrawingStrategy->Initialize();
}

// The pointer comes from the current strategy, so it has to be fetched again after a change of
// layout unit or a replaced model.
TdxBoxMeasurer* TdxInnerRichEditDocumentServer::Measurer() const {
  return FMeasurementAndDrawingStrategy ? FMeasurementAndDrawingStrategy->Measurer() : nullptr;
}

bool TdxInnerRichEditDocumentServer::IsDocumentProtected() const {
  return FDocumentModel && FDocumentModel->ProtectionProperties()->EnforceProtection();
}

// Records the choice without touching the policy. It takes effect in EndInitialize or at the next
// load from a file, so it should be set before EndInitialize to cover the first document.
void TdxInnerRichEditDocumentServer::SetRestrictLinkedContent(bool AValue) {
  FRestrictLinkedContent = AValue;
}

// Web addresses are switched off in every case, and local files are allowed when a folder is
// given: loading "/docs/a.rtf" passes "/docs". A stream service of another class has no such
// policy here and is left alone.
void TdxInnerRichEditDocumentServer::RestrictLinkedContent(const String& ADocumentFolder) {
  const auto service =
      std::dynamic_pointer_cast<TdxUriStreamService>(FDocumentModel->GetService<IdxUriStreamService>());
  if (!service) return;
  // The current options are copied, changed and written back, so settings other than these three
  // keep their values.
  TdxLinkedContentOptions options = service->Policy()->Options();
  options.AllowWebAddresses = false;
  options.AllowLocalFiles = !ADocumentFolder.empty();
  options.LocalFolder = ADocumentFolder;
  service->Policy()->SetOptions(options);
}

// The update bracket

void TdxInnerRichEditDocumentServer::BeginUpdate() {
  // The helper exists from BeginInitialize on. Before that, this call and its two counterparts
  // below do nothing, so they stay balanced.
  if (FBatchUpdateHelper) FBatchUpdateHelper->BeginUpdate();
}

void TdxInnerRichEditDocumentServer::EndUpdate() {
  if (FBatchUpdateHelper) FBatchUpdateHelper->EndUpdate();
}

void TdxInnerRichEditDocumentServer::CancelUpdate() {
  if (FBatchUpdateHelper) FBatchUpdateHelper->CancelUpdate();
}

// The document's notifications

void TdxInnerRichEditDocumentServer::SubscribeDocumentModelEvents() {
  TdxDocumentModel& model = *FDocumentModel;
  // Each subscription is stored with the closure that undoes it. The closure keeps a reference to
  // the event, so it must run before the model or its format settings are destroyed.
  const auto keep = [this](auto& AEvent, auto AToken) {
    FModelSubscriptions.push_back([&AEvent, AToken] { AEvent.Unsubscribe(AToken); });
  };
  // Opens the server's update along with the model's and holds the formatter, so that the worker
  // does not read text while it changes. The flag records that a hold is in force, which keeps the
  // pause and the resume paired even when the formatter is created or destroyed in the middle of
  // an update.
  keep(model.BeginDocumentUpdate, model.BeginDocumentUpdate.Subscribe([this] {
    FDocumentDeferredChanges = std::make_unique<TdxDocumentDeferredChanges>();
    BeginUpdate();
    if (FFormatter && !FFormatterHeldForUpdate) {
      FFormatter->BeginDocumentUpdate();
      FFormatterHeldForUpdate = true;
    }
  }));
  // Only marks the layout for rebuilding. The work waits for the end of the update, when the new
  // content is in place; without a formatter there is nothing to rebuild.
  keep(model.InnerDocumentCleared, model.InnerDocumentCleared.Subscribe([this] {
    if (FFormatter) FRecreateDocumentFormatting = true;
  }));
  // Two nested finally blocks guard this: the inner one resumes the formatter even if resetting
  // the layout throws, and the outer one closes the server's update even if an event handler
  // throws. Deferred events are processed after the formatter is released, and the collected
  // changes are dropped after the server's update has ended.
  keep(model.EndDocumentUpdate,
       model.EndDocumentUpdate.Subscribe([this](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
         platform::TryFinally(
             [&] {
               platform::TryFinally(
                   [&] {
                     // A rebuild takes the place of a reset, because a new layout is formatted
                     // from the current text anyway. The flag is cleared first, so an update
                     // started by a handler does not rebuild a second time.
                     if (FRecreateDocumentFormatting) {
                       FRecreateDocumentFormatting = false;
                       DestroyDocumentFormatting();
                       CreateDocumentFormatting();
                       DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(0));
                     } else if (AArgs.DeferredChanges) {
                       ResetDocumentLayout(*AArgs.DeferredChanges);
                     }
                   },
                   [&] {
                     // The flag is read again here because the rebuild above may have changed it:
                     // destroying the old formatter clears it, and creating one while the model is
                     // locked sets it. A formatter that was not held is therefore not resumed.
                     if (FFormatter && FFormatterHeldForUpdate) FFormatter->EndDocumentUpdate();
                     FFormatterHeldForUpdate = false;
                   });
               OnDocumentModelEndUpdate(AArgs);
             },
             [&] {
               EndUpdate();
               FDocumentDeferredChanges.reset();
             });
       }));
  // Notifications that come straight from the model are passed on at once, each followed by a
  // refresh of the user interface. Those gathered during an update come through
  // PerformDeferredActions instead.
  keep(model.SelectionChanged, model.SelectionChanged.Subscribe([this] {
    SelectionChanged.Invoke();
    OnUpdateUI();
  }));
  keep(model.ContentChanged, model.ContentChanged.Subscribe([this] {
    RaiseContentChangedEvents(/*ASuppressBindingNotifications=*/false, /*ASuppressUpdateUI=*/false);
  }));
  keep(model.ModifiedChanged, model.ModifiedChanged.Subscribe([this] {
    ModifiedChanged.Invoke();
    OnUpdateUI();
  }));
  keep(model.DocumentCleared, model.DocumentCleared.Subscribe([this] { InitializeDocument.Invoke(); }));
  keep(model.PageBackgroundChanged,
       model.PageBackgroundChanged.Subscribe([this] { PageBackgroundChanged.Invoke(); }));
  // A model that replaces this one on load shares these settings with it. The old subscriptions
  // must be gone before the new model is subscribed, or each import and export event would arrive
  // twice.
  TdxDocumentFormatSettings& formats = TdxDocumentFormatSettings::Of(model);
  keep(formats.BeforeImport, formats.BeforeImport.Subscribe([this](const TdxBeforeImportEventArgs& AArgs) {
    BeforeImport.Invoke(AArgs);
  }));
  keep(formats.BeforeExport, formats.BeforeExport.Subscribe([this](const TdxBeforeExportEventArgs& AArgs) {
    BeforeExport.Invoke(AArgs);
  }));
  keep(formats.AfterExport, formats.AfterExport.Subscribe([this] { AfterExport.Invoke(); }));
  keep(formats.InvalidFormatException,
       formats.InvalidFormatException.Subscribe(
           [this](const std::exception& E) { InvalidFormatException.Invoke(E); }));
}

// Clearing the list makes a second call harmless. Both the destructor and DetachDocumentModel rely
// on this running while the model is alive.
void TdxInnerRichEditDocumentServer::UnsubscribeDocumentModelEvents() {
  for (const auto& unsubscribe : FModelSubscriptions) unsubscribe();
  FModelSubscriptions.clear();
}

// An update without deferred changes has nothing to announce. The run range is passed on because
// actions set aside for idle time need it when they are applied.
void TdxInnerRichEditDocumentServer::OnDocumentModelEndUpdate(
    const TdxDocumentUpdateCompleteEventArgs& AArgs) {
  if (AArgs.DeferredChanges == nullptr) return;
  const TdxDocumentModelDeferredChanges& changes = *AArgs.DeferredChanges;
  const TdxDocumentModelChangeActions actions = PreprocessChangeActions(
      changes.ChangeActions(), changes.ChangeStart().RunIndex(), changes.ChangeEnd().RunIndex());
  ProcessChangeActions(actions);
}

// Without PerformActionsOnIdle the set is returned as it came. With it, the whole set is put aside
// for ApplyChangesOnIdle and an empty set is returned, so nothing is raised now. The marker itself
// is removed, or the actions would be put aside again when they are finally applied.
TdxDocumentModelChangeActions TdxInnerRichEditDocumentServer::PreprocessChangeActions(
    const TdxDocumentModelChangeActions& AActions, int32_t AStartRunIndex, int32_t AEndRunIndex) {
  if (!AActions.Contains(A::PerformActionsOnIdle)) return AActions;
  TdxDocumentModelChangeActions actions = AActions;
  actions.Exclude(A::PerformActionsOnIdle);
  if (!FDocumentDeferredChangesOnIdle) {
    FDocumentDeferredChangesOnIdle = std::make_unique<TdxDocumentDeferredChanges>();
    FDocumentDeferredChangesOnIdle->StartRunIndex = AStartRunIndex;
    FDocumentDeferredChangesOnIdle->EndRunIndex = AEndRunIndex;
  } else {
    // Several postponed changes become one range that covers them all: runs 3 to 5 followed by
    // runs 1 to 4 give 1 to 5. The actions are united in the same way.
    FDocumentDeferredChangesOnIdle->StartRunIndex =
        std::min(FDocumentDeferredChangesOnIdle->StartRunIndex, AStartRunIndex);
    FDocumentDeferredChangesOnIdle->EndRunIndex =
        std::max(FDocumentDeferredChangesOnIdle->EndRunIndex, AEndRunIndex);
  }
  FDocumentDeferredChangesOnIdle->ChangeActions += actions;
  return TdxDocumentModelChangeActions{};
}

// While the model is still locked the actions are added to the collected changes and no event is
// raised. Otherwise the owner receives them; RaiseDeferredEventsCore is the entry that turns such
// a set into events.
void TdxInnerRichEditDocumentServer::ProcessChangeActions(const TdxDocumentModelChangeActions& AActions) {
  if (FDocumentModel->IsUpdateLocked()) {
    if (FDocumentDeferredChanges) FDocumentDeferredChanges->ChangeActions += AActions;
    return;
  }
  FOwner->RaiseDeferredEvents(*this, AActions);
}

void TdxInnerRichEditDocumentServer::RaiseDeferredEventsCore(
    const TdxDocumentModelChangeActions& AChangeActions) {
  // The mutex is recursive because an event handler may change the document and come back here on
  // the same thread, which a plain mutex would block for good. Another thread waits until the
  // current set is finished.
  std::lock_guard<std::recursive_mutex> lock(FDeferredEventsLock);
  if (!FIsDisposed) PerformDeferredActions(AChangeActions);
}

// Raises the events in a fixed order: created and loaded first, then content, modified, selection
// and protection. A handler of a later event can therefore count on the earlier ones having been
// raised.
void TdxInnerRichEditDocumentServer::PerformDeferredActions(const TdxDocumentModelChangeActions& AActions) {
  if (AActions.Contains(A::RaiseEmptyDocumentCreated)) EmptyDocumentCreated.Invoke();
  if (AActions.Contains(A::RaiseDocumentLoaded)) DocumentLoaded.Invoke();
  // When the selection changed as well, the content step skips its refresh of the user interface,
  // because the selection step below does one.
  if (AActions.Contains(A::RaiseContentChanged))
    RaiseContentChangedEvents(AActions.Contains(A::SuppressBindingsNotifications),
                              AActions.Contains(A::RaiseSelectionChanged));
  if (AActions.Contains(A::RaiseModifiedChanged)) {
    ModifiedChanged.Invoke();
    OnUpdateUI();
  }
  if (AActions.Contains(A::ActivePieceTableChanged)) OnUpdateUI();
  if (AActions.Contains(A::RaiseSelectionChanged)) {
    SelectionChanged.Invoke();
    OnUpdateUI();
  }
  if (AActions.Contains(A::RaiseDocumentProtectionChanged)) DocumentProtectionChanged.Invoke();
}

// Suppressing the bindings leaves out the four notifications for single text properties.
// ContentChanged itself is still raised and carries the flag, so its handlers can tell the two
// cases apart.
void TdxInnerRichEditDocumentServer::RaiseContentChangedEvents(bool ASuppressBindingNotifications,
                                                               bool ASuppressUpdateUI) {
  ContentChanged.Invoke(TdxDocumentContentChangedEventArgs{ASuppressBindingNotifications});
  if (!ASuppressBindingNotifications) {
    RtfTextChanged.Invoke();
    HtmlTextChanged.Invoke();
    OpenXmlBytesChanged.Invoke();
    PlainTextChanged.Invoke();
  }
  if (!ASuppressUpdateUI) OnUpdateUI();
}

void TdxInnerRichEditDocumentServer::ApplyChangesOnIdle() {
  if (!FDocumentDeferredChangesOnIdle) return;
  // The pending set is moved out before it is applied. Changes postponed by handlers in the
  // meantime then start a set of their own instead of altering the one being read.
  const std::unique_ptr<TdxDocumentDeferredChanges> changes = std::move(FDocumentDeferredChangesOnIdle);
  FDocumentModel->BeginUpdate();
  platform::TryFinally(
      [&] {
        FDocumentModel->ApplyChangesCore(FDocumentModel->MainPieceTable(), changes->ChangeActions,
                                         changes->StartRunIndex, changes->EndRunIndex);
      },
      [&] { FDocumentModel->EndUpdate(); });
}

// Text and state

bool TdxInnerRichEditDocumentServer::Modified() const { return FDocumentModel && FDocumentModel->Modified(); }

void TdxInnerRichEditDocumentServer::SetModified(bool AValue) {
  if (FDocumentModel && FDocumentModel->InternalAPI()) FDocumentModel->InternalAPI()->SetModified(AValue);
}

// The internal API is missing until the document formats are started. Until then the text getters
// here return an empty string and the setters ignore their value, in contrast to
// CreateNewDocument, which raises an error.
String TdxInnerRichEditDocumentServer::Text() const {
  return FDocumentModel && FDocumentModel->InternalAPI() ? FDocumentModel->InternalAPI()->Text() : String();
}

void TdxInnerRichEditDocumentServer::SetText(const String& AValue) {
  if (FDocumentModel && FDocumentModel->InternalAPI()) FDocumentModel->InternalAPI()->SetText(AValue);
}

String TdxInnerRichEditDocumentServer::RtfText() const {
  return FDocumentModel && FDocumentModel->InternalAPI() ? FDocumentModel->InternalAPI()->RtfText()
                                                         : String();
}

void TdxInnerRichEditDocumentServer::SetRtfText(const String& AValue) {
  if (FDocumentModel && FDocumentModel->InternalAPI()) FDocumentModel->InternalAPI()->SetRtfText(AValue);
}

String TdxInnerRichEditDocumentServer::HtmlText() const {
  return FDocumentModel && FDocumentModel->InternalAPI() ? FDocumentModel->InternalAPI()->HtmlText()
                                                         : String();
}

void TdxInnerRichEditDocumentServer::SetHtmlText(const String& AValue) {
  if (FDocumentModel && FDocumentModel->InternalAPI()) FDocumentModel->InternalAPI()->SetHtmlText(AValue);
}

// The answer starts as true, so a document without handlers may close; a handler refuses by
// setting it to false.
bool TdxInnerRichEditDocumentServer::RaiseDocumentClosing() {
  bool canClose = true;
  if (!DocumentClosing.Empty()) DocumentClosing.Invoke(canClose);
  return canClose;
}

// An unmodified document can be closed without asking the handlers, as there is nothing to lose.
bool TdxInnerRichEditDocumentServer::CanCloseExistingDocument() {
  return !Modified() || RaiseDocumentClosing();
}

// Returns false when the document is modified, the caller asked for the question and a handler
// refused; the document is then untouched. Passing false for ARaiseDocumentClosing discards
// changes without asking.
bool TdxInnerRichEditDocumentServer::CreateNewDocument(bool ARaiseDocumentClosing) {
  if (Modified() && ARaiseDocumentClosing && !RaiseDocumentClosing()) return false;
  TdxCustomInternalAPI* api = FDocumentModel->InternalAPI();
  if (api == nullptr) TdxRichEditExceptions::RaiseInternalError();  // the formats were not started
  api->CreateNewDocument();
  return true;
}

// Loading

void TdxInnerRichEditDocumentServer::LoadDocument(platform::Stream& AStream,
                                                  TdxRichEditDocumentFormat AFormat) {
  LoadDocumentCore(AStream, AFormat, String());
}

void TdxInnerRichEditDocumentServer::LoadDocumentTemplate(platform::Stream& AStream,
                                                          TdxRichEditDocumentFormat AFormat) {
  // A stream brings no file name to record, so here a template loads exactly like a document. The
  // two differ in LoadDocumentFromFile.
  LoadDocumentCore(AStream, AFormat, String());
}

void TdxInnerRichEditDocumentServer::LoadDocument(const String& AFileName,
                                                  TdxRichEditDocumentFormat AFormat) {
  LoadDocumentFromFile(AFileName, AFormat, false);
}

void TdxInnerRichEditDocumentServer::LoadDocumentTemplate(const String& AFileName,
                                                          TdxRichEditDocumentFormat AFormat) {
  LoadDocumentFromFile(AFileName, AFormat, true);
}

// When the model cannot be exchanged the file is read straight into it. Otherwise a separate model
// is filled and takes over on success; a reader that returns false without throwing also leaves
// the open document in place.
void TdxInnerRichEditDocumentServer::LoadDocumentCore(platform::Stream& AStream,
                                                      TdxRichEditDocumentFormat AFormat,
                                                      const String& ASourceUri) {
  if (!ReplacesDocumentOnLoad()) {
    ::LoadDocument(*FDocumentModel, AStream, AFormat, std::nullopt, ASourceUri);
    return;
  }
  // Read into a document nobody sees yet: a failure throws it away and the open document, its
  // undo history, selection and modified flag never knew of the load. The readers need no trial
  // read to keep it as it was, so a file is read once.
  std::unique_ptr<TdxDocumentModel> target = CreateLoadTargetDocumentModel();
  // This is the service that gave the target its temporary layout in
  // CreateLoadTargetDocumentModel, so the same one must take it back.
  const std::shared_ptr<IdxDocumentLayoutService> layoutService =
      FDocumentModel->GetService<IdxDocumentLayoutService>();
  bool loaded = false;
  // The clean-up runs after a successful load too. The temporary layout service and the discard
  // mark are meant for the reading alone and must be gone before the target becomes the open
  // document and gets the server's own layout services.
  platform::TryFinally([&] { loaded = ::LoadDocument(*target, AStream, AFormat, std::nullopt, ASourceUri); },
                       [&] {
                         if (layoutService) layoutService->RemoveService(*target);
                         SetDiscardedOnFailedLoad(*target, false);
                       });
  if (loaded) ReplaceDocumentModel(std::move(target));
}

namespace {

// The same service object in ATarget as in ASource, in place of ATarget's own, when ASource has one.
template <typename I>
void ShareService(TdxDocumentModel& ASource, TdxDocumentModel& ATarget) {
  // Both models then hold the same object through shared pointers, so it survives whichever model
  // is destroyed first, and references into it stay valid across a replacement.
  std::shared_ptr<I> service = ASource.GetService<I>();
  if (!service) return;
  ATarget.RemoveService<I>();
  ATarget.AddService<I>(std::move(service));
}

}  // namespace

// A model owned by the caller cannot be exchanged, since the caller still points to it. During an
// open update it cannot be exchanged either: the update was begun on the old model and must end
// there.
bool TdxInnerRichEditDocumentServer::ReplacesDocumentOnLoad() const {
  return FOwnedDocumentModel != nullptr && !FDocumentModel->IsUpdateLocked();
}

// Prepares an empty model that is fit to become the open document. It differs from a plain new one
// in taking over the layout unit, the fonts and the editor's services, so that a load changes the
// content and not the editor's settings.
std::unique_ptr<TdxDocumentModel> TdxInnerRichEditDocumentServer::CreateLoadTargetDocumentModel() {
  TdxDocumentModel& current = *FDocumentModel;
  std::unique_ptr<TdxDocumentModel> target = current.CreateNew();
  // Unit and font cache are taken over together, because fonts are measured at the unit's
  // resolution. Without a shared cache the target keeps its own.
  target->SetLayoutUnit(current.LayoutUnit());
  if (current.SharedFontCache()) target->SetFontCache(current.SharedFontCache());
  // What belongs to the editor rather than to a file goes on with the loaded document: the save
  // options and the options of every format (and the handlers of their notifications), the
  // editor's groups, the registered readers and writers, what linked content may be read, the
  // mail-merge data and the field calculation.
  ShareService<TdxDocumentFormatSettings>(current, *target);
  ShareService<TdxRichEditDocumentImportOptions>(current, *target);
  ShareService<TdxRichEditDocumentExportOptions>(current, *target);
  ShareService<TdxDocumentControlSettings>(current, *target);
  ShareService<IdxDocumentImportManagerService>(current, *target);
  ShareService<IdxDocumentExportManagerService>(current, *target);
  ShareService<IdxDocumentModelForExportService>(current, *target);
  ShareService<IdxUriStreamService>(current, *target);
  ShareService<TdxUriProviderService>(current, *target);
  ShareService<IdxFieldDataService>(current, *target);
  ShareService<IdxMailMergeDataService>(current, *target);
  // The host's display of a long load shows this load's progress.
  ShareService<IdxProgressIndicationService>(current, *target);
  // The linked-picture service reads for its own document: the new one gets its own.
  if (current.GetService<IdxFieldCalculatorService>()) AddFieldServices(*target);
  ShareService<IdxFieldCalculatorService>(current, *target);
  TdxRichEditControlOptionsBase::CopyDocumentGroups(current, *target);
  // The page numbers the fields ask for while they are updated on load come from a layout of the
  // document being loaded, not of the open one.
  if (const std::shared_ptr<IdxDocumentLayoutService> layout = current.GetService<IdxDocumentLayoutService>())
    layout->CreateService(*target);
  // Marked last, when nothing more can fail in here; LoadDocumentCore takes the mark off after the
  // read, whether or not it succeeded.
  SetDiscardedOnFailedLoad(*target, true);
  return target;
}

// Swaps in a loaded model and takes ownership of it. A null model, a model the server does not own
// or an open update raises an internal error before anything is touched. The server's update
// encloses all the steps.
void TdxInnerRichEditDocumentServer::ReplaceDocumentModel(std::unique_ptr<TdxDocumentModel> ADocumentModel) {
  if (!ADocumentModel || !ReplacesDocumentOnLoad()) TdxRichEditExceptions::RaiseInternalError();
  BeginUpdate();
  platform::TryFinally(
      [&] {
        DetachDocumentModel();
        // The old model is kept until DocumentModelReplaced has been raised, so that whoever still
        // points into it can let go while it exists.
        std::unique_ptr<TdxDocumentModel> old = std::move(FOwnedDocumentModel);
        FOwnedDocumentModel = std::move(ADocumentModel);
        FDocumentModel = FOwnedDocumentModel.get();
        AttachDocumentModel();
        DocumentModelReplaced.Invoke();
        old.reset();
        // Announced as a load of this document announces itself: the layout is made anew and the
        // loaded, content, selection and modified notifications follow at the update's end.
        InitializeDocument.Invoke();
        TdxDocumentModel& model = *FDocumentModel;
        TdxCustomPieceTable* main = model.MainPieceTable();
        // The new model is already subscribed, so this update runs through the server's own
        // handlers. At its end the layout is rebuilt, because AttachDocumentModel has set the flag
        // for that in automatic mode.
        model.BeginUpdate();
        platform::TryFinally(
            [&] {
              model.ApplyChanges(main, TdxDocumentModelChangeType::LoadNewDocument, 0,
                                 main->Runs()->Count() - 1);
            },
            [&] { model.EndUpdate(); });
      },
      [&] { EndUpdate(); });
}

// Must be called while FDocumentModel still points to the old model, as the options and the
// subscriptions are released from it. AttachDocumentModel is the counterpart for the new one.
void TdxInnerRichEditDocumentServer::DetachDocumentModel() {
  // The worker reads the document: it stops first.
  DestroyDocumentFormatting();
  if (FOptions) FOptions->DetachDocumentGroups();
  UnsubscribeDocumentModelEvents();
  FMeasurementAndDrawingStrategy.reset();
  // Postponed changes name run indexes of the old text, which mean nothing in the next document.
  FDocumentDeferredChangesOnIdle.reset();
}

// Expects FDocumentModel to point to the new model already. The strategy is created again because
// its predecessor was made for the old model.
void TdxInnerRichEditDocumentServer::AttachDocumentModel() {
  SubscribeDocumentModelEvents();
  if (FOptions) FOptions->AttachDocumentGroups();
  RecreateMeasurementAndDrawingStrategy();
  if (!FDocumentModel->GetService<IdxFieldCalculatorService>()) AddFieldServices(*FDocumentModel);
  TdxDocumentServerLayoutService::AddServices(*this);
  // The existing handle is redirected and not replaced, so programs that hold it go on working
  // with the loaded document.
  if (FNativeDocument) FNativeDocument->DocumentModelReplaced(*FDocumentModel);
  // The server's own layout is made anew at the end of the announcing update.
  FRecreateDocumentFormatting = FLayoutCalculationMode == TdxCalculationModeType::Automatic;
}

// Settles the format in steps: the caller's choice, else the file name, else the fallback format;
// the content may then correct the result. What the load changes in the settings is remembered
// beforehand and put back if anything throws.
void TdxInnerRichEditDocumentServer::LoadDocumentFromFile(const String& AFileName,
                                                          TdxRichEditDocumentFormat AFormat,
                                                          bool AAsTemplate) {
  if (AFormat == TdxRichEditDocumentFormat::Undefined) {
    // A name no reader lists is read in the document's fallback format.
    AFormat = AutodetectDocumentFormat(*FDocumentModel, AFileName, false);
    if (AFormat == TdxRichEditDocumentFormat::Undefined)
      AFormat = TdxRichEditDocumentImportOptions::Of(*FDocumentModel).FallbackFormat();
  }
  // These references outlive the load even when the model is replaced, because the new model
  // shares the same settings object. If the settings were not shared, the lines after the load
  // would write into a destroyed object.
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(*FDocumentModel);
  TdxDocumentSaveOptions& saveOptions = settings.DocumentSaveOptions();
  const String oldFileName = saveOptions.CurrentFileName();
  const TdxRichEditDocumentFormat oldFormat = saveOptions.CurrentFormat();
  // Not const, because this copy of the password is wiped on both the successful and the failing
  // path.
  String oldPassword = settings.EncryptionProperties().Password();
  const auto uriService =
      std::dynamic_pointer_cast<TdxUriStreamService>(FDocumentModel->GetService<IdxUriStreamService>());
  const TdxLinkedContentOptions oldLinkedContent =
      uriService ? uriService->Policy()->Options() : TdxLinkedContentOptions();
  try {
    // The password of the document that was open must not be applied to the new file.
    settings.EncryptionProperties().SetPassword(String());
    // The file is copied to memory in a scope of its own, which closes it before reading starts,
    // so it is not kept open during a long load. The position then goes back to the start, as the
    // copy leaves it at the end.
    platform::MemoryStream memory;
    {
      platform::FileStream file(AFileName, platform::FileMode::OpenRead);
      memory.CopyFrom(file, 0);
    }
    memory.SetPosition(0);
    AFormat = dxDocumentFormatByContent(memory, AFormat, AFileName);
    // The policy has to be set before the load, since links are resolved while the file is read.
    // The stream service is shared with the load target, so the policy holds there as well.
    if (FRestrictLinkedContent) RestrictLinkedContent(FolderOf(AFileName));
    LoadDocumentCore(memory, AFormat, AFileName);
  } catch (...) {
    // The document is as it was: so are its name, format, password and what it may read.
    saveOptions.SetCurrentFileName(oldFileName);
    saveOptions.SetCurrentFormat(oldFormat);
    settings.EncryptionProperties().SetPassword(oldPassword);
    if (uriService) uriService->Policy()->SetOptions(oldLinkedContent);
    TdxDocumentEncryptionProperties::Wipe(oldPassword);
    throw;
  }
  TdxDocumentEncryptionProperties::Wipe(oldPassword);
  // Recorded after the load has succeeded, with the format as it was finally detected. A template
  // load records neither, so its path does not become the name of the open document.
  if (!AAsTemplate) {
    saveOptions.SetCurrentFileName(AFileName);
    saveOptions.SetCurrentFormat(AFormat);
  }
}

// Saving

void TdxInnerRichEditDocumentServer::SaveDocument(platform::Stream& AStream,
                                                  TdxRichEditDocumentFormat AFormat) {
  // Saving to a stream passes an empty target and leaves the current file name and format as they
  // are.
  SaveDocumentToStream(AStream, AFormat, String());
}

void TdxInnerRichEditDocumentServer::SaveDocument(const String& AFileName,
                                                  TdxRichEditDocumentFormat AFormat) {
  // Uses the document's own save options, so after a successful save the document carries the new
  // name and format.
  SaveDocumentCore(AFileName, AFormat, TdxDocumentFormatSettings::Of(*FDocumentModel).DocumentSaveOptions());
}

void TdxInnerRichEditDocumentServer::SaveDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat,
                                                  TdxDocumentSaveOptions& AOptions) {
  // The name and format are recorded in the caller's options, and the document's own stay
  // unchanged unless these are the same object.
  SaveDocumentCore(AFileName, AFormat, AOptions);
}

void TdxInnerRichEditDocumentServer::SaveDocumentToStream(platform::Stream& AStream,
                                                          TdxRichEditDocumentFormat AFormat,
                                                          const String& ATargetUri) {
  SaveDocumentCore(*FDocumentModel, AStream, AFormat, ATargetUri);
}

void TdxInnerRichEditDocumentServer::SaveDocumentCore(const String& AFileName,
                                                      TdxRichEditDocumentFormat AFormat,
                                                      TdxDocumentSaveOptions& AOptions) {
  // Written in full to memory, then beside the target, and renamed over it only when complete:
  // a failure anywhere leaves the old file and the current name as they were.
  platform::MemoryStream memory;
  // The bytes go to memory, but the exporter is still told the final file name as its target.
  SaveDocumentToStream(memory, AFormat, AFileName);
  platform::SafeFileWriter writer(AFileName);
  writer.Stream().WriteBuffer(memory.Data().data(), memory.Size());
  writer.Commit();
  AOptions.SetCurrentFileName(AFileName);
  AOptions.SetCurrentFormat(AFormat);
}

// Takes the model as a parameter because mail merge saves a temporary document through it and not
// the open one. Without an export manager it throws before anything is written to the stream.
void TdxInnerRichEditDocumentServer::SaveDocumentCore(TdxDocumentModel& ADocumentModel,
                                                      platform::Stream& AStream,
                                                      TdxRichEditDocumentFormat AFormat,
                                                      const String& ATargetUri) {
  const std::shared_ptr<IdxDocumentExportManagerService> service = GetExportManagerService(ADocumentModel);
  RegisterRichEditControlTexts();
  if (!service)
    throw platform::InvalidOperationException(
        platform::Format(platform::GetResourceString(sdxRichEditExceptionCouldNotFindService),
                         {u"IdxDocumentExportManagerService"}));
  CreateDocumentExportHelper(ADocumentModel)
      ->Export(AStream, AFormat, std::nullopt, service.get(), ATargetUri);
}

// Printing

namespace {

// Turns a missing backend into an exception with a readable message, so callers can use the result
// without a test. The texts are registered first because the message is looked up among them.
std::shared_ptr<IdxDocumentPrintingBackend> RequirePrintingBackend() {
  std::shared_ptr<IdxDocumentPrintingBackend> backend = DocumentPrintingBackend();
  if (!backend) {
    RegisterRichEditControlTexts();
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionPrintingNotAvailable));
  }
  return backend;
}

}  // namespace

void TdxInnerRichEditDocumentServer::Print(const String& APrinterName) {
  RequirePrintingBackend()->Print(*FDocumentModel, APrinterName);
}

// Without a live layout the backend works from the model. With one, the layout is first formatted
// to its end and then held, in that order, because a held formatter makes no progress.
std::vector<uint8_t> TdxInnerRichEditDocumentServer::ExportToPdf() {
  auto backend = RequirePrintingBackend();
  if (!FModelDocumentLayout) return backend->ExportToPdf(*FDocumentModel);
  // Automatic mode: the pages of the live layout, held still while the report reads them.
  TdxDocumentLayout* layout = CalculatePrintDocumentLayout();
  std::vector<uint8_t> result;
  FFormatter->BeginDocumentUpdate();
  platform::TryFinally([&] { result = backend->ExportLayoutToPdf(*layout); },
                       [&] { FFormatter->EndDocumentUpdate(); });
  return result;
}

void TdxInnerRichEditDocumentServer::ExportToPdf(platform::Stream& AStream) {
  // The PDF is complete before the stream is touched, so a failed export writes nothing to it.
  const std::vector<uint8_t> pdf = ExportToPdf();
  AStream.WriteBuffer(pdf.data(), static_cast<int64_t>(pdf.size()));
}

void TdxInnerRichEditDocumentServer::ExportToPdf(const String& AFileName) {
  const std::vector<uint8_t> pdf = ExportToPdf();
  // The file is opened for writing after the export has succeeded, and takes the target's place at
  // Commit.
  platform::SafeFileWriter writer(AFileName);
  writer.Stream().WriteBuffer(pdf.data(), static_cast<int64_t>(pdf.size()));
  writer.Commit();
}

std::vector<TdxPrintPreviewPage> TdxInnerRichEditDocumentServer::PrintPreviewPages(double AZoom,
                                                                                   int32_t AFirstPage,
                                                                                   int32_t ACount) {
  return RequirePrintingBackend()->PreviewPages(*FDocumentModel, AZoom, AFirstPage, ACount);
}

// Mail merge

void TdxInnerRichEditDocumentServer::MailMerge(const TdxMailMergeOptions& AOptions,
                                               TdxDocumentModel& ATarget) {
  MailMergeCore(AOptions, ATarget, nullptr);
}

// Clears the target, lets AAfterClear prepare it and then merges, all in one update of the target.
// The callback has to come after the clearing, which would undo what it sets up.
void TdxInnerRichEditDocumentServer::MailMergeCore(
    const TdxMailMergeOptions& AOptions, TdxDocumentModel& ATarget,
    const std::function<void(TdxDocumentModel&)>& AAfterClear) {
  ATarget.BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxCustomInternalAPI* api = ATarget.InternalAPI();
        if (api == nullptr) TdxRichEditExceptions::RaiseInternalError();  // the formats were not started
        api->CreateNewDocument();
        if (AAfterClear) AAfterClear(ATarget);
        TdxDocumentSaveOptions& targetOptions = TdxDocumentFormatSettings::Of(ATarget).DocumentSaveOptions();
        // The target carries the source's file name while the merge runs and has none afterwards,
        // even if the merge throws.
        targetOptions.SetCurrentFileName(
            TdxDocumentFormatSettings::Of(*FDocumentModel).DocumentSaveOptions().CurrentFileName());
        platform::TryFinally(
            [&] {
              TdxMailMergeHelper helper(FDocumentModel, AOptions);
              helper.ExecuteMailMerge(ATarget);
            },
            [&] { targetOptions.SetCurrentFileName(String()); });
      },
      [&] { ATarget.EndUpdate(); });
}

// Merges into a temporary document and hands it to ASave. The document is destroyed on return, so
// ASave must not keep a reference to it; when the merge throws, ASave is not called.
void TdxInnerRichEditDocumentServer::MailMergeIntoNewDocument(
    const TdxMailMergeOptions& AOptions, const std::function<void(TdxDocumentModel&)>& ASave) {
  const std::unique_ptr<TdxDocumentModel> target = FDocumentModel->CreateNew();
  AddDocumentFormatServices(*target);
  // The merged document's DOCVARIABLE fields are answered by this document's handlers. Its
  // variables are made anew when it is cleared for the merge, so they are linked after that;
  // the link goes with the document, which lives only as long as this call.
  TdxDocumentVariableCollection* sourceVariables = FDocumentModel->Variables();
  MailMergeCore(AOptions, *target, [sourceVariables](TdxDocumentModel& ATarget) {
    ATarget.Variables()->CalculateDocumentVariable.Subscribe(
        [sourceVariables](TdxCalculateDocumentVariableEventArgs& AArgs) {
          // The same argument object is passed on, so what a handler of the open document puts
          // into it reaches the field of the merged one.
          sourceVariables->CalculateDocumentVariable.Invoke(AArgs);
        });
  });
  ASave(*target);
}

void TdxInnerRichEditDocumentServer::MailMerge(const TdxMailMergeOptions& AOptions, platform::Stream& AStream,
                                               TdxRichEditDocumentFormat AFormat) {
  MailMergeIntoNewDocument(
      AOptions, [&](TdxDocumentModel& ATarget) { SaveDocumentCore(ATarget, AStream, AFormat, String()); });
}

void TdxInnerRichEditDocumentServer::MailMerge(const TdxMailMergeOptions& AOptions, const String& AFileName,
                                               TdxRichEditDocumentFormat AFormat) {
  MailMergeIntoNewDocument(AOptions, [&](TdxDocumentModel& ATarget) {
    // The file is replaced after the merge and the export are both complete. The open document
    // keeps its own file name and format.
    platform::MemoryStream memory;
    SaveDocumentCore(ATarget, memory, AFormat, AFileName);
    platform::SafeFileWriter writer(AFileName);
    writer.Stream().WriteBuffer(memory.Data().data(), memory.Size());
    writer.Commit();
  });
}

// The server's own layout

TdxDocumentFormattingController* TdxInnerRichEditDocumentServer::FormattingController() const {
  // Null while there is no layout, as in manual mode, so callers have to test it.
  return FFormattingController.get();
}

void TdxInnerRichEditDocumentServer::SetLayoutCalculationMode(TdxCalculationModeType AValue) {
  if (AValue == FLayoutCalculationMode) return;
  FLayoutCalculationMode = AValue;
  OnLayoutCalculationModeChanged();
}

// Calling this while a layout exists is harmless, as CreateDocumentFormatting returns at once when
// there is a formatter.
void TdxInnerRichEditDocumentServer::OnLayoutCalculationModeChanged() {
  if (FLayoutCalculationMode == TdxCalculationModeType::Manual)
    DestroyDocumentFormatting();
  else
    CreateDocumentFormatting();
  // Whoever took pages of the old layout lets go of them.
  DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(0));
}

// Builds the chain from the bottom up: measurer, layout, controller, layout steps, formatter. Each
// part refers to the one before it, and DestroyDocumentFormatting takes them down in reverse.
void TdxInnerRichEditDocumentServer::CreateDocumentFormatting() {
  if (FFormatter || !FDocumentModel) return;
  std::shared_ptr<IdxBoxMeasurerProvider> provider;
  // A factory set by the host takes precedence over the measurement strategy, which is not asked
  // even if the factory returns nothing.
  if (FLayoutMeasurerProviderFactory) {
    provider = FLayoutMeasurerProviderFactory(*FDocumentModel);
  } else if (FMeasurementAndDrawingStrategy) {
    // A measurer of its own: the formatting thread must not share one with the UI thread.
    if (std::unique_ptr<TdxBoxMeasurer> measurer = FMeasurementAndDrawingStrategy->CreateBoxMeasurer())
      provider = std::make_shared<TdxExplicitBoxMeasurerProvider>(std::move(measurer));
  }
  // Tested before any member is assigned, so a missing measurer raises an error and leaves no
  // half-built layout behind.
  if (!provider || !provider->GetMeasurer()) TdxRichEditExceptions::RaiseInternalError();
  auto* mainPieceTable = static_cast<TdxPieceTable*>(FDocumentModel->MainPieceTable());
  FLayoutMeasurerProvider = std::move(provider);
  FModelDocumentLayout = std::make_unique<TdxDocumentLayout>(FDocumentModel, FLayoutMeasurerProvider);
  FFormattingController = std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(
      FModelDocumentLayout.get(), mainPieceTable);
  // Each formatted page is reported by its index, or 0 when the notification carries no page.
  // DocumentFormatted follows the last page's PageFormatted.
  FFormattingController->PageFormattingComplete.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) {
        PageFormatted.Invoke(TdxPageFormattedEventArgs(AArgs.Page() ? AArgs.Page()->PageIndex() : 0));
        if (AArgs.DocumentFormattingComplete()) DocumentFormatted.Invoke();
      });
  FLayoutSteps = std::make_unique<TdxDocumentFormatterLayoutSteps>(*FFormattingController);
  FFormatter = std::make_unique<TdxBackgroundFormatter>(*FLayoutSteps);
  TdxPrintLayoutViewLayoutOptions& tableRules =
      TdxRichEditLayoutOptions::Of(*FDocumentModel).PrintLayoutView();
  const uint64_t token = tableRules.Changed.Subscribe(
      [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
        // The options object reports other changes as well; these two are the ones that move
        // tables and need a new layout.
        if (AArgs.Actions.Contains(TdxRichEditOptionsAction::AllowTablesToExtendIntoMargins) ||
            AArgs.Actions.Contains(TdxRichEditOptionsAction::MatchHorizontalTableIndentsToTextEdge))
          OnPrintLayoutTableRulesChanged();
      });
  // The rules belong to the document, which outlives its layout.
  FTableRulesSubscription = [&tableRules, token] { tableRules.Changed.Unsubscribe(token); };
  // Made inside a model update (a mode switch from a handler): the worker waits for its end.
  if (FDocumentModel->IsUpdateLocked()) {
    FFormatter->BeginDocumentUpdate();
    FFormatterHeldForUpdate = true;
  }
  // Started last, because from here on the worker may use every object created above.
  FFormatter->Start();
}

// May be called when there is no layout, as each step accepts an empty member. The options
// subscription goes first, so that a change of the table rules cannot reach a controller that is
// being taken down.
void TdxInnerRichEditDocumentServer::DestroyDocumentFormatting() {
  if (FTableRulesSubscription) {
    FTableRulesSubscription();
    FTableRulesSubscription = nullptr;
  }
  // The worker is joined first; the layout it wrote goes after it.
  FFormatter.reset();
  // Without this, the end of a running update would resume a later formatter that was not paused.
  FFormatterHeldForUpdate = false;
  FLayoutSteps.reset();
  FFormattingController.reset();
  FModelDocumentLayout.reset();
  FLayoutMeasurerProvider.reset();
}

void TdxInnerRichEditDocumentServer::OnPrintLayoutTableRulesChanged() {
  TdxRowsController* rows = FFormattingController ? FFormattingController->RowsController() : nullptr;
  if (rows == nullptr || FDocumentModel == nullptr) return;
  TdxDocumentModel& model = *FDocumentModel;
  const TdxViewLayoutOptionsBase& rules = TdxRichEditLayoutOptions::Of(model).PrintLayoutView();
  // An option may be reported as changed although the rows already follow the same rules; a full
  // new layout is then avoided.
  if (!rules.TableRulesDiffer(*rows)) return;
  using A = TdxDocumentModelChangeAction;
  TdxDocumentModelChangeActions actions;
  for (A action : {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout})
    actions.Include(action);
  model.BeginUpdate();
  platform::TryFinally(
      [&] {
        // The model update holds the formatting thread: the rules change between rows.
        rules.ApplyTableRules(*rows);
        // The range from 0 to INT32_MAX covers all runs, however many there are.
        model.ApplyChangesCore(model.MainPieceTable(), actions, 0, INT32_MAX);
      },
      [&] { model.EndUpdate(); });
}

// Returns the live layout after all its pages are formatted. It throws when there is none, as in
// manual mode. The layout stays the server's property and is destroyed when the mode, the unit or
// the document changes, so callers must not keep the pointer.
TdxDocumentLayout* TdxInnerRichEditDocumentServer::CalculatePrintDocumentLayout() {
  if (!FModelDocumentLayout) throw platform::NotImplementedException(u"Not implemented");
  // A layout still being formatted would change under the caller: it is finished first.
  FFormatter->BeginDocumentRendering();
  FFormatter->EndDocumentRendering();
  return FModelDocumentLayout.get();
}

// Uses the same rule as the views, so the server's layout and a view's layout react alike to the
// same change.
TdxDocumentLayoutResetType TdxInnerRichEditDocumentServer::CalculateDocumentLayoutResetType(
    const TdxDocumentModelChangeActions& AActions) {
  return TdxRichEditView::GetDocumentLayoutResetType(AActions);
}

// Called at the end of a model update, while the formatter is still held. In manual mode there is
// no layout to reset, so the change is merely announced; in automatic mode the layout is told
// where it became out of date.
void TdxInnerRichEditDocumentServer::ResetDocumentLayout(TdxDocumentModelDeferredChanges& AChanges) {
  const TdxDocumentLayoutResetType resetType = CalculateDocumentLayoutResetType(AChanges.ChangeActions());
  if (FLayoutCalculationMode == TdxCalculationModeType::Manual) {
    // Whoever took a layout of this document learns that it is out of date.
    if (resetType != TdxDocumentLayoutResetType::None)
      DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(0));
    return;
  }
  if (!FModelDocumentLayout || !FFormatter) return;
  auto* mainPieceTable = static_cast<TdxPieceTable*>(FDocumentModel->MainPieceTable());
  TdxDocumentLayoutResetType type = resetType;
  // The layout is of the main text; a change elsewhere (a header, a text box) may move any page.
  if (type != TdxDocumentLayoutResetType::None && !AChanges.AdditionalChangedPieceTables().empty())
    type = TdxDocumentLayoutResetType::AllPrimaryLayout;
  // The layout is notified even when nothing has to be reset; just the event to outside listeners
  // is left out in that case.
  const TdxDocumentModelPosition from = NotifyDocumentLayoutChanged(*mainPieceTable, AChanges, type);
  if (type == TdxDocumentLayoutResetType::None) return;
  // The position returned is where the layout stops being valid, so listeners learn the first page
  // they have to fetch again.
  DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(
      PageIndexOfLogPosition(*FModelDocumentLayout, *mainPieceTable, from.LogPosition())));
}

// Binary search for the last page that starts at or before the position; the pages must be in text
// order. With pages starting at 0, 120 and 300, position 150 tries page 1 (120, fits), then page 2
// (300, too far) and returns 1. Without pages, or before the first start, the result is 0.
int32_t TdxInnerRichEditDocumentServer::PageIndexOfLogPosition(TdxDocumentLayout& ALayout,
                                                               TdxPieceTable& AMainPieceTable,
                                                               int32_t ALogPosition) {
  TdxPageCollection& pages = ALayout.Pages();
  int32_t low = 0;
  int32_t high = pages.Count() - 1;
  int32_t page = 0;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    // An empty page has no first position to compare. It is counted as fitting, which moves the
    // search on to the pages after it.
    if (pages[middle]->IsEmpty() ||
        pages[middle]->GetFirstPosition(&AMainPieceTable).LogPosition() <= ALogPosition) {
      page = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return page;
}

// The handler is made for one call around the current controller and formatter, so it cannot
// outlive a rebuilt layout. Both must exist here, which ResetDocumentLayout has checked by testing
// the layout and the formatter created with them.
TdxDocumentModelPosition TdxInnerRichEditDocumentServer::NotifyDocumentLayoutChanged(
    TdxPieceTable& APieceTable, TdxDocumentModelDeferredChanges& AChanges,
    TdxDocumentLayoutResetType AResetType) {
  TdxServerDocumentChangesHandler handler(*FFormattingController, *FFormatter);
  return handler.NotifyDocumentChanged(APieceTable, AChanges, AResetType);
}
