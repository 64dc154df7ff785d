#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Events.h"
#include "richedit/control/CommandTable.h"
#include "richedit/control/InnerRichEditDocumentServer.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/utils/PredefinedFontSizeCollection.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/LayoutServices.h"
#include "richedit/view/RichEditControlInterfaces.h"

class IdxBoxMeasurerProvider;
class IdxRichEditDocumentLayoutProvider;
class TdxDocumentFormatterLayoutSteps;
class TdxDocumentFormattingController;
class TdxDocumentLayout;
class TdxDocumentModel;
class TdxDocumentModelDeferredChanges;
class TdxInnerRichEditControl;
class TdxRichEditCustomViewRepository;
class TdxRichEditDocumentLayout;
class TdxRichEditView;
class TdxAutoCorrectService;
class TdxHyperlinkClickEventArgs;
class IdxRichEditHyperlink;
class TdxPieceTable;
class TdxRichEditSpellCheckerManager;
class TdxSpellCheckerCustomController;
class TdxSpellCheckingLayoutSteps;
class TdxRichEditMouseController;

// What the inner control asks of the visual control that made it. Only GetRichEditControl must
// be given; the rest answer as a control without a window would.
class IdxInnerRichEditControlOwner : public IdxInnerRichEditDocumentServerOwner {
 public:
  virtual bool Enabled() const { return true; }
  virtual IdxRichEditControl* GetRichEditControl() = 0;
  virtual int32_t GetCommentPadding() const { return 0; }
  virtual void UpdateViewPainters(TdxRichEditView*) {}
  virtual void RedrawAfterResize() {}
  virtual void RedrawForAction(TdxRefreshAction) {}
  virtual void PerformResizeNow() {}
  // The client bounds in layout units.
  virtual TRect CalculateViewBounds() { return TRect{0, 0, 10, 10}; }
  virtual std::unique_ptr<TdxRichEditCustomViewRepository> CreateViewRepository() = 0;
  virtual void RequestResize() {}
  virtual bool IsHandleCreated() const { return false; }
  virtual void UpdateRulersIfNeeded() {}
  virtual void UpdateHorizontalRuler() {}
  virtual void UpdateVerticalRuler() {}
  virtual void BoundsChanged() {}
  virtual void RedrawContent() {}
  virtual void RedrawAfterEndUpdate() {}
  // Redraws when AChanges hold Redraw.
  virtual void ApplyDeferredRedraw(const TdxDocumentModelChangeActions&) {}
  virtual void OwnerUpdateHook() {}
  virtual void RedrawImmediately() {}
  virtual void UpdateViewBounds(bool) {}
  virtual void ShowCaret() {}
  virtual void HideCaret() {}
};

// What the document's edits did to the main text since the window last showed it, so that a
// repaint can draw only what changed: the positions from From up to To (today's) hold new text or
// formatting, the text from To on stands Shift positions later than it did, the rest is as it
// was. All: anything may look different (another piece table changed, the whole text was laid
// out anew, an edit did not say where).
// Unplaced: a redraw that named no text came with a selection change; besides the selection only
// a table cell's colours, which name no text either, may have changed.
struct TdxChangedTextRange {
  bool All = false;
  bool Unplaced = false;
  int32_t From = 0;
  int32_t To = 0;  // From == To: no text changed
  int32_t Shift = 0;

  bool Empty() const { return !All && !Unplaced && From >= To && Shift == 0; }
  bool operator==(const TdxChangedTextRange&) const = default;
  // One more edit: [AFrom, ATo) of today's text is new, the text after it moved by AShift.
  void Add(int32_t AFrom, int32_t ATo, int32_t AShift);
};

// What the control collects while its update bracket is held and does once at the outermost end.
struct TdxRichEditControlDeferredChanges {
  bool Resize = false;
  bool Redraw = false;
  bool RaiseUpdateUI = false;
};

// The document server grown into the heart of the visual editor: the views and the active view
// with its layout and background formatter, the command table, the keyboard controller, and the
// control-side deferred changes of an update.
//
// The formatter tells the view of each page it formats on its own thread, holding its baton: code
// on the user interface thread that reads the view's pages or the layout (painting, hit tests)
// takes the baton first (BeginDocumentRendering / EndDocumentRendering, or a model update).
class TdxInnerRichEditControl : public TdxInnerRichEditDocumentServer, public IdxInnerControl {
 public:
  // AOwner: not owned, outlives the control. AExistingDocumentModel: not owned; none makes a
  // document of the control's own. Usable after BeginInitialize and EndInitialize.
  explicit TdxInnerRichEditControl(IdxInnerRichEditControlOwner* AOwner,
                                   TdxDocumentModel* AExistingDocumentModel = nullptr);
  ~TdxInnerRichEditControl() override;

  void BeginInitialize() override;
  void EndInitialize() override;

  IdxInnerRichEditControlOwner* Owner() const { return FOwner; }
  // The measurer the formatting thread measures with (one of its own: the user interface's is not
  // shared). Without one, the layout is measured by a measurer of the control's strategy.
  void SetMeasurerProviderFactory(TdxBoxMeasurerProviderFactory AFactory) {
    FMeasurerFactory = std::move(AFactory);
  }

  // IdxInnerControl
  TdxDocumentModel* DocumentModel() const override { return TdxInnerRichEditDocumentServer::DocumentModel(); }
  bool ReadOnly() const override { return FReadOnly; }
  void SetReadOnly(bool AValue) override;
  bool Enabled() const override { return FOwner == nullptr || FOwner->Enabled(); }
  bool IsEditable() const override { return !ReadOnly() && Enabled(); }
  TdxRichEditViewType ActiveViewType() const override;
  void SetActiveViewType(TdxRichEditViewType AValue) override;
  TdxRichEditView* ActiveView() const override { return FActiveView; }
  TdxBackgroundFormatter* Formatter() const override { return FFormatter.get(); }
  // The list commands' templates: the default lists, made on first request with the edited
  // document's default tab width.
  TdxDocumentModel* DocumentModelTemplate() const override;
  const TdxPredefinedFontSizeCollection* PredefinedFontSizes() const override {
    return &FPredefinedFontSizes;
  }
  TdxBoxMeasurer* Measurer() const override { return TdxInnerRichEditDocumentServer::Measurer(); }
  TdxRichEditControlOptionsBase* Options() const override {
    return TdxInnerRichEditDocumentServer::Options();
  }
  bool Modified() const override { return TdxInnerRichEditDocumentServer::Modified(); }
  void SetModified(bool AValue) override { TdxInnerRichEditDocumentServer::SetModified(AValue); }
  std::unique_ptr<TdxControlCommand> CreateCommand(TdxRichEditCommandId AId) override;
  void RegisterCommand(const TdxCommandClass& AClass) override;
  void UnregisterCommand(const TdxCommandClass& AClass) override;
  // Exactly the modifiers the hyperlink options name are held now (Ctrl by default).
  bool IsHyperlinkModifierKeysPress() const override;
  // A click on AField's hyperlink: OnHyperlinkClick first (with the document object of the link
  // when HyperlinkResolver finds one, and the modifiers held now; a handler that sets Handled
  // takes the click over), then, with ACheckModifiers only while the hyperlink keys are held,
  // the registry's follow-hyperlink command (which must take the field, IdxFieldCommand).
  bool HandleHyperlinkClick(const TdxField& AField, bool ACheckModifiers) override;
  // The document object of a hyperlink field, for the click event; the document object library
  // sets it. Without it the event carries no hyperlink object.
  std::function<std::shared_ptr<IdxRichEditHyperlink>(const TdxField&)> HyperlinkResolver;
  platform::MulticastEvent<TdxHyperlinkClickEventArgs&> OnHyperlinkClick;
  // Holds the formatter's baton with the view's pages laid out; the caret's paragraph and the next
  // get their measurement remembered for the first key into them, unless it is already.
  void BeginDocumentRendering() override;
  void EndDocumentRendering() override;
  bool CanCloseExistingDocument() override {
    return TdxInnerRichEditDocumentServer::CanCloseExistingDocument();
  }
  void RaiseUpdateUI() override;
  bool RaiseDocumentClosing() override { return TdxInnerRichEditDocumentServer::RaiseDocumentClosing(); }
  using TdxInnerRichEditDocumentServer::LoadDocument;
  using TdxInnerRichEditDocumentServer::SaveDocument;
  // Loads the file in AFormat (Undefined: chosen by the name).
  void LoadDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat) override {
    TdxInnerRichEditDocumentServer::LoadDocument(AFileName, AFormat);
  }
  // To the current file when the save options allow it and name a file and a format; otherwise
  // SaveDocumentAs. True when a file was written.
  bool SaveDocument() override;
  // The program's save dialog (the import and export user interface of richedit/formats) over
  // the formats that can be written, the document's name and format proposed; the chosen file
  // is written in the chosen format. False when cancelled or without a user interface.
  bool SaveDocumentAs() override;
  // The open dialog over the formats that can be read; the chosen file is loaded in the chosen
  // format. Nothing happens when it is cancelled or there is no user interface.
  void LoadDocument() override;

  const TdxRichEditCommandTable& CommandTable() const { return FCommandTable; }

  // The views, made at EndInitialize by the owner's repository.
  TdxRichEditCustomViewRepository* Views() const { return FViews.get(); }
  TdxRichEditViewType DefaultViewType() const { return TdxRichEditViewType::PrintLayout; }
  // Makes AView the active view: the old one lets go of its layout (its pages are reset), the
  // new one gets a layout of its own formatted from the start. None leaves no layout.
  void ActivateView(TdxRichEditView* AView);
  // The same for a view outside the repository (AView not owned; it must outlive its time as
  // the active view).
  void SetActiveView(TdxRichEditView* AView) { ActivateView(AView); }

  // The active view's, or none without one.
  TdxBackgroundFormatter* BackgroundFormatter() const { return FFormatter.get(); }
  TdxDocumentFormattingController* FormattingController() const { return FFormattingController.get(); }
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout.get(); }
  // Counts the layouts made: what holds on to parts of a layout compares it to know it is gone.
  uint64_t LayoutGeneration() const { return FLayoutGeneration; }
  // The layout API over the active view's layout, made on the first read and kept for the
  // control's life: its pages as elements, the page count (the rest of the document formatted on
  // the caller's thread) and the formatting events. Page elements are let go of whenever the
  // layout is reset from their page on or made anew.
  TdxRichEditDocumentLayout* RichEditDocumentLayout();

  // The edits of the main text since the owner last showed it (All until it showed it once);
  // the owner starts again from nothing with each frame it paints whole.
  const TdxChangedTextRange& ChangedText() const { return FChangedText; }
  void ResetChangedText();

  // The update bracket's control-side changes; none outside the bracket.
  TdxRichEditControlDeferredChanges* ControlDeferredChanges() const { return FDeferredChanges.get(); }
  bool UpdateUIOnIdle() const { return FUpdateUIOnIdle; }
  void SetUpdateUIOnIdle(bool AValue) { FUpdateUIOnIdle = AValue; }
  void ApplyChangesOnIdle();
  bool Overtype() const { return FOvertype; }
  void SetOvertype(bool AValue);
  TdxCustomKeyboardController* KeyboardController() const { return FKeyboardController.get(); }
  // Made at BeginInitialize over the owner's control; none without an owner's control.
  TdxRichEditMouseController* MouseController() const { return FMouseController.get(); }
  // Inserts the characters typed and not yet inserted: before any command, a click, a loss of
  // focus, a save or an export, so that nothing typed is lost or lands after them.
  void FlushPendingTextInput();
  // Typed characters still waiting to be inserted.
  bool HasPendingTextInput() const;
  // What one finished model update did to the selection, on the UI thread while the worker is
  // held: a stale selection layout or caret input formatting raises SelectionLayoutReset, a
  // switch of the piece table being edited (main text, header, footer, text box) goes to
  // OnActivePieceTableChanged.
  virtual void ProcessSelectionChanges(const TdxDocumentModelChangeActions& AActions);
  // Raises ActivePieceTableChanged.
  virtual void OnActivePieceTableChanged();
  // A spell checker is set for the process and the document can be edited.
  virtual bool IsSpellCheckingAvailable() const;
  // What a piece table checks with: the full manager while spell checking is available, else the
  // empty one.
  virtual std::unique_ptr<TdxRichEditSpellCheckerManager> CreateSpellCheckerManager(
      TdxPieceTable* APieceTable) const;
  // Every piece table of the document gets a new manager, its whole text unchecked; the worker is
  // held meanwhile. Done when the process's spell checker or the editability changes and when a
  // document is loaded.
  void ResetSpellCheckerManagers();
  // What checks the visible pages as the user types: the full controller while spell checking is
  // available, else the empty one; none without a layout.
  TdxSpellCheckerCustomController* SpellCheckerController() const { return FSpellCheckerController.get(); }
  void RecreateSpellCheckerController();
  // The document's services of the editor: the auto-correct service (links and replacements of
  // typed words), registered at EndInitialize and taken away again with the control.
  virtual void AddControlServices();
  // The screen's answer to a change of the options: highlighting and hidden text lay the text
  // out again, bookmark and permission marks the pages' final formatting, formatting marks a
  // redraw, the rulers' options and capabilities the rulers, another user the editable ranges
  // and the words to check; a change of the document culture rule checks the text again.
  virtual void OnOptionsChanged(const TdxRichEditOptionsActions& AActions);
  TdxAutoCorrectService* AutoCorrectService() const { return FAutoCorrectService.get(); }

  // The inner control's own operations, each through the command of its role.
  void Undo();
  void Redo();
  void ClearUndo();
  void Cut();
  void Copy();
  void Paste();
  void SelectAll();
  void DeselectAll();
  bool CanUndo();
  bool CanRedo();

  // The active view's vertical scroll position (layout units above the viewport; 0 without a
  // view). Setting the value scrolls there at once; setting the position scrolls by the
  // difference through the scroll command, which lays out the pages it reaches first.
  int64_t VerticalScrollValue() const;
  void SetVerticalScrollValue(int64_t AValue);
  int64_t VerticalScrollPosition() const { return VerticalScrollValue(); }
  void SetVerticalScrollPosition(int64_t AValue);
  // Brings the caret into view, at ARelativePosition of the view's height (0 top, 1 bottom) or,
  // when negative, wherever it needs the least scrolling.
  void ScrollToCaret(float ARelativePosition);

  platform::MulticastEvent<> OnReadOnlyChanged;
  platform::MulticastEvent<> OnOvertypeChanged;
  platform::MulticastEvent<> OnZoomChanged;
  platform::MulticastEvent<> OnLayoutUnitChanged;
  platform::MulticastEvent<> OnActiveViewChanged;
  // Raised when another view is activated while a header, footer or text box was being edited:
  // the main text is edited again.
  platform::MulticastEvent<> OnFinishHeaderFooterEditing;
  // Raised on the formatting thread when a page of the active view was laid out: handlers must
  // not touch the document.
  platform::MulticastEvent<> OnVisiblePagesChanged;
  platform::MulticastEvent<> SelectionLayoutReset;
  platform::MulticastEvent<> ActivePieceTableChanged;
  // The shortcut notification the keyboard controller raises before a shortcut's command runs.
  platform::MulticastEvent<TdxRichEditShortCutEventArgs&> OnShortCut;
  // The search commands' notification that a scope is exhausted: its one handler (the search
  // dialog's) decides whether the search goes on. Without one the search stops.
  std::function<void(TdxSearchCompleteEventArgs&)> SearchComplete;
  void RaiseSearchComplete(TdxSearchCompleteEventArgs& AArgs) override {
    if (SearchComplete) SearchComplete(AArgs);
  }

 protected:
  virtual std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxRichEditView& AView, TdxDocumentLayout& ALayout);
  // Fills the command table from the registry's classes; a subclass adds its own after.
  virtual void RegisterCommands();
  // The owner's subclass makes its own; the default is the plain controller.
  virtual std::unique_ptr<TdxCustomKeyboardController> CreateKeyboardController();
  virtual std::unique_ptr<TdxRichEditMouseController> CreateMouseController();

  // The owner redraws for the actions of a finished update, then the server raises its events.
  void ProcessChangeActions(const TdxDocumentModelChangeActions& AActions) override;
  void DetachDocumentModel() override;
  void AttachDocumentModel() override;
  void BeginBatchUpdate() override;
  void EndBatchUpdate() override;
  void OnUpdateUI() override;
  // The rulers show lengths in the new unit.
  void SetMeasurementUnitCore(TdxRichEditDocumentUnit AValue) override;
  // The active view's pages are in the old unit: they are laid out anew, and the owner fits the
  // view into its client area again.
  void ChangeLayoutUnit(TdxDocumentLayoutUnit AValue) override;

 private:
  void SubscribeDocumentModelEvents();
  void UnsubscribeDocumentModelEvents();
  void CreateDocumentFormatting() override;
  void DestroyDocumentFormatting() override;
  void ResetDocumentLayout(TdxDocumentModelDeferredChanges& AChanges) override;
  // Adds one finished update's edits of the main text to ChangedText.
  void NoteChangedText(const TdxDocumentModelDeferredChanges& AChanges);
  void UpdateUIOrDefer();
  std::unique_ptr<TdxControlCommand> CreateRoleCommand(int32_t ARole);
  void ExecuteRoleCommand(int32_t ARole);
  // Under the baton, outside model updates: TdxMeasuredParagraphs::RememberLaidOut for the caret's
  // paragraph and the one after it, once the layout has gone past them (a look at the records when
  // they are remembered already, wherever the caret came from: a command, the API, a load).
  void RememberCaretParagraphs();

  IdxInnerRichEditControlOwner* FOwner;  // not owned
  std::unique_ptr<IdxRichEditDocumentLayoutProvider> FLayoutProvider;
  std::unique_ptr<TdxRichEditDocumentLayout> FRichEditDocumentLayout;  // over FLayoutProvider
  TdxRichEditCommandTable FCommandTable;
  std::unique_ptr<TdxCustomKeyboardController> FKeyboardController;
  std::unique_ptr<TdxRichEditMouseController> FMouseController;
  std::unique_ptr<TdxRichEditCustomViewRepository> FViews;
  std::optional<TdxRichEditViewType> FActiveViewTypeBeforeActiveViewCreation;
  std::unique_ptr<TdxRichEditControlDeferredChanges> FDeferredChanges;
  TdxBoxMeasurerProviderFactory FMeasurerFactory;
  TdxRichEditView* FActiveView = nullptr;  // not owned
  uint64_t FActiveViewZoomToken = 0;       // the active view's zoom, raised again as OnZoomChanged
  std::shared_ptr<IdxBoxMeasurerProvider> FMeasurerProvider;
  std::unique_ptr<TdxDocumentLayout> FDocumentLayout;
  std::unique_ptr<TdxDocumentFormattingController> FFormattingController;
  std::unique_ptr<TdxDocumentFormatterLayoutSteps> FLayoutSteps;
  // The formatter's steps: FLayoutSteps, then the check of the visible pages.
  std::unique_ptr<TdxSpellCheckingLayoutSteps> FSpellCheckingSteps;
  std::unique_ptr<TdxSpellCheckerCustomController> FSpellCheckerController;
  std::unique_ptr<TdxBackgroundFormatter> FFormatter;
  std::vector<std::function<void()>> FModelSubscriptions;  // the document's events
  std::function<void()> FOptionsSubscription;              // the options tree's changes
  uint64_t FLayoutGeneration = 0;
  TdxChangedTextRange FChangedText{true};
  int32_t FChangedTextLength = 0;  // the main text's length when FChangedText was brought up to date
  bool FFormatterHeldForUpdate = false;
  bool FRecreateDocumentFormatting = false;
  // Off while the engine resets from a position: the pages it touches then are arranged after.
  TdxSpellCheckerInstance::TToken FSpellCheckerListener = 0;
  bool FForwardPages = true;
  bool FReadOnly = false;
  bool FOvertype = false;
  bool FUpdateUIOnIdle = false;
  bool FForceUpdateUIOnIdle = false;
  TdxPredefinedFontSizeCollection FPredefinedFontSizes;
  std::shared_ptr<TdxAutoCorrectService> FAutoCorrectService;
};
