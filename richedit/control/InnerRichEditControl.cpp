#include "richedit/control/InnerRichEditControl.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/DocumentChangesHandler.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/control/RichEditAutoCorrectService.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/control/SpellCheckerController.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/ImportExportHelper.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/DocumentFormatterLayoutSteps.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/PrintLayoutViewControllers.h"
#include "richedit/view/RichEditDocumentLayout.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ScrollControllers.h"
#include "richedit/view/ViewLayoutOptions.h"

namespace {

// The formatting a view's caret gives what is typed next belonged to the content that a load or a
// new document replaced: it becomes that of the new content at the caret, so that a new document
// types in its default style, not in the hyperlink the caret stood in before.
void RenewCaretInputFormatting(TdxRichEditView* AView) {
  TdxCaretPosition* caret = AView != nullptr ? AView->CaretPosition() : nullptr;
  TdxInputPosition* input = caret != nullptr ? caret->TryGetInputPosition() : nullptr;
  if (input == nullptr) return;
  if (const std::unique_ptr<TdxInputPosition> current = caret->CreateInputPosition(caret->LogPosition()))
    input->CopyFormattingFrom(*current);
}

// The control's handler, which also keeps the pages the engine touches while it resets from a
// position away from the view: those pages are arranged again afterwards.
class TdxInnerControlDocumentChangesHandler : public TdxControlDocumentChangesHandler {
 public:
  TdxInnerControlDocumentChangesHandler(TdxDocumentFormattingController& AFormattingController,
                                        TdxBackgroundFormatter& AFormatter, TdxRichEditView& AView,
                                        TdxInnerRichEditControl& AControl, bool& AForwardPages)
      : TdxControlDocumentChangesHandler(AFormattingController, AFormatter, AView),
        FControl(AControl),
        FForwardPages(AForwardPages) {}

 protected:
  void SubscribePageFormattingComplete() override { FForwardPages = true; }
  void UnsubscribePageFormattingComplete() override { FForwardPages = false; }
  void ProcessSelectionChanges(const TdxDocumentModelChangeActions& AActions) override {
    FControl.ProcessSelectionChanges(AActions);
  }

 private:
  TdxInnerRichEditControl& FControl;
  bool& FForwardPages;
};

// What the layout API reads of the control: the active view's layout, formatted by the control's
// background formatter, and the server's formatting events, which the control raises for that
// layout.
class TdxInnerControlLayoutProvider : public IdxRichEditDocumentLayoutProvider {
 public:
  explicit TdxInnerControlLayoutProvider(TdxInnerRichEditControl& AControl) : FControl(AControl) {}

  TdxDocumentModel* GetDocument() override { return FControl.DocumentModel(); }
  TdxCalculationModeType GetLayoutCalculationMode() override { return TdxCalculationModeType::Automatic; }
  TdxDocumentLayout* GetDocumentLayout() override { return FControl.DocumentLayout(); }
  TdxDocumentLayout* GetDocumentLayoutAsync() override { return FControl.DocumentLayout(); }
  TdxDocumentLayout* CalculateDocumentLayout() override {
    // The caller's thread takes the formatter's turn and lays the rest out itself: waiting for the
    // worker's notification would hang a caller on the thread the worker hands its pages to.
    if (TdxBackgroundFormatter* formatter = FControl.BackgroundFormatter())
      formatter->WaitForPrimaryLayoutComplete();
    return FControl.DocumentLayout();
  }
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AddDocumentLayoutInvalidatedHandler(
      std::function<void(const TdxPageFormattedEventArgs&)> AHandler) override {
    return FControl.DocumentLayoutInvalidated.Subscribe(std::move(AHandler));
  }
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AddPageFormattedHandler(
      std::function<void(const TdxPageFormattedEventArgs&)> AHandler) override {
    return FControl.PageFormatted.Subscribe(std::move(AHandler));
  }
  platform::MulticastEvent<>::Token AddDocumentFormattedHandler(std::function<void()> AHandler) override {
    return FControl.DocumentFormatted.Subscribe(std::move(AHandler));
  }
  void RemoveDocumentLayoutInvalidatedHandler(
      platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AToken) override {
    FControl.DocumentLayoutInvalidated.Unsubscribe(AToken);
  }
  void RemovePageFormattedHandler(
      platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AToken) override {
    FControl.PageFormatted.Unsubscribe(AToken);
  }
  void RemoveDocumentFormattedHandler(platform::MulticastEvent<>::Token AToken) override {
    FControl.DocumentFormatted.Unsubscribe(AToken);
  }
  void PerformPageSecondaryFormatting(TdxPage* APage) override {
    TdxBackgroundFormatter* formatter = FControl.BackgroundFormatter();
    TdxDocumentModel* model = FControl.DocumentModel();
    if (formatter == nullptr || model == nullptr || APage == nullptr || APage->IsEmpty()) return;
    formatter->WaitForSecondaryLayoutReachesPosition(
        APage->GetFirstPosition(model->MainPieceTable()).LogPosition());
  }

 private:
  TdxInnerRichEditControl& FControl;
};

}  // namespace

TdxRichEditDocumentLayout* TdxInnerRichEditControl::RichEditDocumentLayout() {
  if (!FRichEditDocumentLayout) {
    // The worker raises the formatting events while it holds the baton: it is held while the
    // layout API subscribes, so that no handler list changes under it.
    if (FFormatter) FFormatter->SuspendWorkThread();
    platform::TryFinally(
        [&] {
          FLayoutProvider = std::make_unique<TdxInnerControlLayoutProvider>(*this);
          FRichEditDocumentLayout = std::make_unique<TdxRichEditDocumentLayout>(FLayoutProvider.get());
        },
        [&] {
          if (FFormatter) FFormatter->ResumeWorkThread();
        });
  }
  return FRichEditDocumentLayout.get();
}

TdxInnerRichEditControl::TdxInnerRichEditControl(IdxInnerRichEditControlOwner* AOwner,
                                                 TdxDocumentModel* AExistingDocumentModel)
    : TdxInnerRichEditDocumentServer(AOwner, AExistingDocumentModel), FOwner(AOwner) {}

TdxInnerRichEditControl::~TdxInnerRichEditControl() {
  // Its states run commands over the views: it goes first.
  FMouseController.reset();
  // A document that outlives the control no longer auto-corrects through it.
  if (FAutoCorrectService && DocumentModel() &&
      DocumentModel()->GetService<IdxAutoCorrectService>() == FAutoCorrectService)
    DocumentModel()->RemoveService<IdxAutoCorrectService>();
  FAutoCorrectService.reset();
  // The worker reads the document and the views: it stops before either goes.
  DestroyDocumentFormatting();
  // It unsubscribes from the server's events through its provider, both ours.
  FRichEditDocumentLayout.reset();
  FLayoutProvider.reset();
  if (FActiveView) FActiveView->OnZoomChanged.Unsubscribe(FActiveViewZoomToken);
  FActiveView = nullptr;
  FViews.reset();
  UnsubscribeDocumentModelEvents();
  if (FOptionsSubscription) FOptionsSubscription();
  FOptionsSubscription = nullptr;
  if (FSpellCheckerListener != 0) TdxSpellCheckerInstance::UnregisterListener(FSpellCheckerListener);
  FKeyboardController.reset();
}

TdxDocumentModel* TdxInnerRichEditControl::DocumentModelTemplate() const {
  return TdxInnerRichEditDocumentServer::DocumentModelTemplate();
}

void TdxInnerRichEditControl::BeginInitialize() {
  TdxInnerRichEditDocumentServer::BeginInitialize();
  RegisterCommands();
  FKeyboardController = CreateKeyboardController();
  if (auto* keyboard = dynamic_cast<TdxRichEditKeyboardController*>(FKeyboardController.get()))
    keyboard->Initialize();
  FMouseController = CreateMouseController();
  SubscribeDocumentModelEvents();
  FSpellCheckerListener =
      TdxSpellCheckerInstance::RegisterListener([this](void*) { ResetSpellCheckerManagers(); });
  ResetSpellCheckerManagers();
  if (TdxRichEditControlOptionsBase* options = Options()) {
    const auto token = options->Changed.Subscribe(
        [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
          OnOptionsChanged(AArgs.Actions);
        });
    FOptionsSubscription = [options, token] { options->Changed.Unsubscribe(token); };
  }
}

void TdxInnerRichEditControl::OnOptionsChanged(const TdxRichEditOptionsActions& AActions) {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return;
  using O = TdxRichEditOptionsAction;
  using A = TdxDocumentModelChangeAction;
  const auto any = [&](std::initializer_list<O> AOptions) {
    for (O option : AOptions)
      if (AActions.Contains(option)) return true;
    return false;
  };
  // What each option changes on the screen; hidden text the document itself lays out again.
  TdxDocumentModelChangeActions actions;
  if (any({O::HighlightColor, O::HighlightMode}))
    for (A action : {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSelectionLayout,
                     A::ResetCaretInputPositionFormatting, A::ResetRuler})
      actions.Include(action);
  if (any({O::BookmarkColor, O::BookmarkVisibility, O::RangePermissionsColor, O::RangePermissionsVisibility}))
    for (A action : {A::Redraw, A::ResetSecondaryLayout}) actions.Include(action);
  if (any({O::ParagraphMark, O::Space, O::TabCharacter})) actions.Include(A::Redraw);
  if (any({O::ShowLeftIndent, O::ShowRightIndent, O::ShowTabs, O::ParagraphFormatting, O::ParagraphTabs,
           O::Sections, O::Tables}))
    for (A action : {A::Redraw, A::ResetRuler}) actions.Include(action);
  // Another user sees other editable ranges: their marks and the words to check change.
  if (any({O::AuthenticationEMail, O::AuthenticationGroup, O::AuthenticationUserName}))
    for (A action : {A::Redraw, A::ResetSecondaryLayout, A::ResetSelectionLayout,
                     A::ResetCaretInputPositionFormatting, A::ResetUncheckedIntervals})
      actions.Include(action);
  // Only the shown view's table rules move its layout, and only when one really differs from
  // what the layout was made with (another view's group may have changed).
  TdxRowsController* rows =
      FFormattingController && FActiveView ? FFormattingController->RowsController() : nullptr;
  const TdxViewLayoutOptionsBase* tableRules = nullptr;
  if (rows && any({O::AllowTablesToExtendIntoMargins, O::MatchHorizontalTableIndentsToTextEdge})) {
    const TdxViewLayoutOptionsBase& rules = TdxRichEditLayoutOptions::Of(*model).ForView(FActiveView->Type());
    if (rules.TableRulesDiffer(*rows)) {
      tableRules = &rules;
      for (A action : {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
                       A::ResetRuler})
        actions.Include(action);
    }
  }
  if (!actions.Empty()) {
    BeginUpdate();
    platform::TryFinally(
        [&] {
          model->BeginUpdate();
          platform::TryFinally(
              [&] {
                // The model update holds the formatting thread: the rules change between rows.
                if (tableRules) tableRules->ApplyTableRules(*rows);
                model->ApplyChangesCore(model->MainPieceTable(), actions, 0, INT32_MAX);
              },
              [&] { model->EndUpdate(); });
        },
        [&] { EndUpdate(); });
  }
  if (AActions.Contains(O::AutoDetectDocumentCulture))
    for (TdxCustomPieceTable* pieceTable : model->GetPieceTables(false))
      model->ResetSpellCheck(pieceTable, 0, INT32_MAX, false);
  if (!actions.Empty() || AActions.Contains(O::AutoDetectDocumentCulture)) OnUpdateUI();
}

void TdxInnerRichEditControl::EndInitialize() {
  if (FFormatter) FFormatter->SuspendWorkThread();
  platform::TryFinally([&] { TdxInnerRichEditDocumentServer::EndInitialize(); },
                       [&] {
                         if (FFormatter) FFormatter->ResumeWorkThread();
                       });
  AddControlServices();
  if (FOwner == nullptr) return;
  FViews = FOwner->CreateViewRepository();
  if (!FViews || FViews->ViewCount() == 0) return;
  TdxRichEditView* first =
      FViews->GetViewByType(FActiveViewTypeBeforeActiveViewCreation.value_or(DefaultViewType()));
  ActivateView(first ? first : FViews->GetView(0));
}

void TdxInnerRichEditControl::DetachDocumentModel() {
  // The worker reads the document and the views: it stops before anything else lets go.
  DestroyDocumentFormatting();
  TdxDocumentModel* model = DocumentModel();
  if (FAutoCorrectService && model && model->GetService<IdxAutoCorrectService>() == FAutoCorrectService)
    model->RemoveService<IdxAutoCorrectService>();
  // Its providers read the document they were made over: the new document gets a service of its
  // own, and what this one queued is dropped with it.
  FAutoCorrectService.reset();
  UnsubscribeDocumentModelEvents();
  TdxInnerRichEditDocumentServer::DetachDocumentModel();
}

void TdxInnerRichEditControl::AttachDocumentModel() {
  TdxInnerRichEditDocumentServer::AttachDocumentModel();
  SubscribeDocumentModelEvents();
  AddControlServices();
  // The painters and carets of the visual control are made over a document: made anew now, while
  // the old one still exists for them to let go of.
  if (FOwner) FOwner->UpdateViewPainters(FActiveView);
  // The active view is laid out anew, with its spelling, at the end of the announcing update.
  FRecreateDocumentFormatting = FActiveView != nullptr;
}

void TdxInnerRichEditControl::AddControlServices() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return;
  if (!FAutoCorrectService) FAutoCorrectService = std::make_shared<TdxAutoCorrectService>(this);
  model->AddService<IdxAutoCorrectService>(FAutoCorrectService);
}

std::unique_ptr<TdxCustomKeyboardController> TdxInnerRichEditControl::CreateKeyboardController() {
  return std::make_unique<TdxRichEditKeyboardController>(this);
}

std::unique_ptr<TdxRichEditMouseController> TdxInnerRichEditControl::CreateMouseController() {
  IdxRichEditControl* control = FOwner ? FOwner->GetRichEditControl() : nullptr;
  return control ? std::make_unique<TdxRichEditMouseController>(control) : nullptr;
}

void TdxInnerRichEditControl::FlushPendingTextInput() {
  if (auto* keyboard = dynamic_cast<TdxRichEditKeyboardController*>(FKeyboardController.get()))
    if (keyboard->DefaultHandler()) keyboard->DefaultHandler()->FlushPendingTextInput();
}

bool TdxInnerRichEditControl::HasPendingTextInput() const {
  auto* keyboard = dynamic_cast<TdxRichEditKeyboardController*>(FKeyboardController.get());
  return keyboard && keyboard->DefaultHandler() && !keyboard->DefaultHandler()->PendingText().empty();
}

// The command table

void TdxInnerRichEditControl::RegisterCommands() {
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Base))
    RegisterCommand(commandClass);
}

void TdxInnerRichEditControl::RegisterCommand(const TdxCommandClass& AClass) {
  FCommandTable.AddOrSetValue(AClass.Id, AClass);
}

void TdxInnerRichEditControl::UnregisterCommand(const TdxCommandClass& AClass) {
  if (FCommandTable.ContainsKey(AClass.Id)) FCommandTable.Remove(AClass.Id);
}

std::unique_ptr<TdxControlCommand> TdxInnerRichEditControl::CreateCommand(TdxRichEditCommandId AId) {
  const TdxCommandClass* commandClass = FCommandTable.TryGetValue(AId);
  if (commandClass == nullptr || !commandClass->Create || FOwner == nullptr) return nullptr;
  return commandClass->Create(FOwner->GetRichEditControl());
}

std::unique_ptr<TdxControlCommand> TdxInnerRichEditControl::CreateRoleCommand(int32_t ARole) {
  if (FOwner == nullptr) return nullptr;
  return TdxControlCommandRegistry::CreateRoleCommand(static_cast<TdxControlCommandRole>(ARole),
                                                      FOwner->GetRichEditControl());
}

void TdxInnerRichEditControl::ExecuteRoleCommand(int32_t ARole) {
  if (auto command = CreateRoleCommand(ARole)) command->Execute();
}

void TdxInnerRichEditControl::Undo() {
  ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::Undo));
}
void TdxInnerRichEditControl::Redo() {
  ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::Redo));
}
void TdxInnerRichEditControl::ClearUndo() {
  ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::ClearUndo));
}
void TdxInnerRichEditControl::Cut() {
  ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::CutSelection));
}
void TdxInnerRichEditControl::Copy() {
  ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::CopySelection));
}
void TdxInnerRichEditControl::Paste() {
  ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::PasteSelection));
}
void TdxInnerRichEditControl::SelectAll() {
  ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::SelectAll));
}
void TdxInnerRichEditControl::DeselectAll() {
  ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::DeselectAll));
}

int64_t TdxInnerRichEditControl::VerticalScrollValue() const {
  if (!FActiveView) return 0;
  if (TdxRichEditViewVerticalScrollController* scroll = FActiveView->VerticalScrollController())
    return scroll->ScrollBarAdapter().Value();
  return FActiveView->PageViewInfoGenerator().TopInvisibleHeight();
}

void TdxInnerRichEditControl::SetVerticalScrollValue(int64_t AValue) {
  if (!FActiveView) return;
  int64_t value = std::max<int64_t>(0, AValue);
  // The scroll bar keeps the value within the document's height.
  if (TdxRichEditViewVerticalScrollController* scroll = FActiveView->VerticalScrollController()) {
    scroll->ScrollToAbsolutePosition(value);
    value = scroll->ScrollBarAdapter().Value();
  }
  FActiveView->ScrollVertically(value);
}

void TdxInnerRichEditControl::SetVerticalScrollPosition(int64_t AValue) {
  std::unique_ptr<TdxControlCommand> command = CreateRoleCommand(
      static_cast<int32_t>(TdxControlCommandRole::ScrollVerticallyByPhysicalOffsetEnsurePageGeneration));
  auto* offset = dynamic_cast<IdxPhysicalOffsetCommand*>(command.get());
  if (!offset) return;
  offset->SetPhysicalOffset(AValue - VerticalScrollPosition());
  command->Execute();
}

void TdxInnerRichEditControl::ScrollToCaret(float ARelativePosition) {
  BeginUpdate();
  platform::TryFinally(
      [&] {
        std::unique_ptr<TdxControlCommand> vertical =
            CreateRoleCommand(static_cast<int32_t>(TdxControlCommandRole::EnsureCaretVisibleVertically));
        if (auto* relative = dynamic_cast<IdxRelativeCaretPositionCommand*>(vertical.get())) {
          relative->SetRelativeCaretPosition(ARelativePosition);
          vertical->Execute();
        }
        ExecuteRoleCommand(static_cast<int32_t>(TdxControlCommandRole::EnsureCaretVisibleHorizontally));
      },
      [&] { EndUpdate(); });
}

bool TdxInnerRichEditControl::CanUndo() {
  auto command = CreateRoleCommand(static_cast<int32_t>(TdxControlCommandRole::Undo));
  return command && command->CanExecute();
}

bool TdxInnerRichEditControl::CanRedo() {
  auto command = CreateRoleCommand(static_cast<int32_t>(TdxControlCommandRole::Redo));
  return command && command->CanExecute();
}

// State

void TdxInnerRichEditControl::SetReadOnly(bool AValue) {
  if (FReadOnly == AValue) return;
  FReadOnly = AValue;
  ResetSpellCheckerManagers();
  OnReadOnlyChanged.Invoke();
  OnUpdateUI();
}

void TdxInnerRichEditControl::SetOvertype(bool AValue) {
  if (FOvertype == AValue) return;
  FOvertype = AValue;
  OnOvertypeChanged.Invoke();
  OnUpdateUI();
}

bool TdxInnerRichEditControl::IsHyperlinkModifierKeysPress() const {
  const TdxRichEditControlOptionsBase* options = Options();
  const TdxHyperlinkOptions* hyperlinks = options ? options->Hyperlinks() : nullptr;
  const uint16_t required = hyperlinks ? hyperlinks->RequiredModifierFlags() : TdxHyperlinkOptions::CtrlFlag;
  return CurrentModifiersShortCut() == required;
}

bool TdxInnerRichEditControl::HandleHyperlinkClick(const TdxField& AField, bool ACheckModifiers) {
  if (!OnHyperlinkClick.Empty()) {
    TdxHyperlinkClickEventArgs args(HyperlinkResolver ? HyperlinkResolver(AField) : nullptr,
                                    CurrentModifiersShortCut());
    OnHyperlinkClick.Invoke(args);
    if (args.Handled()) return true;
  }
  if (ACheckModifiers && !IsHyperlinkModifierKeysPress()) return false;
  std::unique_ptr<TdxControlCommand> command =
      CreateRoleCommand(static_cast<int32_t>(TdxControlCommandRole::FollowHyperlink));
  auto* fieldCommand = dynamic_cast<IdxFieldCommand*>(command.get());
  if (fieldCommand == nullptr) return false;
  fieldCommand->SetField(&AField);
  command->Execute();
  return true;
}

void TdxInnerRichEditControl::ProcessSelectionChanges(const TdxDocumentModelChangeActions& AActions) {
  using A = TdxDocumentModelChangeAction;
  if (AActions.Contains(A::ResetSelectionLayout) || AActions.Contains(A::ResetCaretInputPositionFormatting))
    SelectionLayoutReset.Invoke();
  if (AActions.Contains(A::ActivePieceTableChanged)) OnActivePieceTableChanged();
}

void TdxInnerRichEditControl::OnActivePieceTableChanged() { ActivePieceTableChanged.Invoke(); }

bool TdxInnerRichEditControl::IsSpellCheckingAvailable() const {
  if (TdxSpellCheckerInstance::CurrentSpellChecker() == nullptr || !IsEditable()) return false;
  // Checking as you type switched off leaves the text unmarked; a checker that says nothing of it
  // checks.
  const std::shared_ptr<IdxSpellChecker3> checker = TdxSpellCheckerInstance::CurrentSpellChecker3();
  const TdxSpellCheckerCustomCheckAsYouTypeOptions* options =
      checker ? checker->CheckAsYouTypeOptions() : nullptr;
  return options == nullptr || options->Active();
}

std::unique_ptr<TdxRichEditSpellCheckerManager> TdxInnerRichEditControl::CreateSpellCheckerManager(
    TdxPieceTable* APieceTable) const {
  if (IsSpellCheckingAvailable()) return std::make_unique<TdxRichEditSpellCheckerManager>(APieceTable);
  return std::make_unique<TdxEmptySpellCheckerManager>(APieceTable);
}

void TdxInnerRichEditControl::RecreateSpellCheckerController() {
  if (!FSpellCheckingSteps) return;
  // Callers hold the worker (or it has not started), so it never sees a controller go.
  FSpellCheckingSteps->SetController(nullptr);
  FSpellCheckerController.reset();
  if (IsSpellCheckingAvailable() && FDocumentLayout)
    FSpellCheckerController = std::make_unique<TdxSpellCheckerController>(this, FDocumentLayout.get());
  else
    FSpellCheckerController = std::make_unique<TdxEmptySpellCheckerController>();
  FSpellCheckingSteps->SetController(FSpellCheckerController.get());
}

void TdxInnerRichEditControl::ResetSpellCheckerManagers() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return;
  // The worker reads the managers while it lays out the spelling marks.
  if (FFormatter) FFormatter->BeginDocumentUpdate();
  platform::TryFinally(
      [&] {
        for (TdxCustomPieceTable* table : model->GetPieceTables(true)) {
          auto* pieceTable = static_cast<TdxPieceTable*>(table);
          pieceTable->SetSpellCheckerManager(CreateSpellCheckerManager(pieceTable));
          pieceTable->SpellCheckerManager()->Initialize();
        }
        RecreateSpellCheckerController();
        // Every word is unchecked again: the worker's next secondary pass judges the visible
        // pages anew instead of waiting for an edit.
        if (FFormatter) FFormatter->NotifyDocumentChanged(0, 0, TdxDocumentLayoutResetType::SecondaryLayout);
      },
      [&] {
        if (FFormatter) FFormatter->EndDocumentUpdate();
      });
}

void TdxInnerRichEditControl::BeginDocumentRendering() {
  if (!FFormatter) return;
  // A frame needs the pages the view shows, not the whole document: the primary layout stops
  // once the view has its visible pages (the view learns of each page on the formatting thread,
  // which runs this predicate too).
  // Inside a command that holds the layout still the pages it shows are formatted too; inside a
  // model update nothing is, as the update is about to reset the layout.
  const TdxDocumentModel* model = DocumentModel();
  FFormatter->BeginDocumentRendering(
      [this](int32_t) { return FActiveView != nullptr && FActiveView->PageViewInfoGenerationComplete(); },
      model != nullptr && !model->IsUpdateLocked());
  RememberCaretParagraphs();
}

void TdxInnerRichEditControl::RememberCaretParagraphs() {
  TdxDocumentModel* model = DocumentModel();
  // Inside an update the layout is about to be reset, and inside another bracket (a command
  // holding the layout) its reader may be walking the boxes: the next frame after it looks again.
  if (model == nullptr || model->IsUpdateLocked() || !FFormatter || FFormatter->AlreadySuspended()) return;
  auto* main = static_cast<TdxPieceTable*>(model->MainPieceTable());
  TdxBoxMeasurer* measurer = FDocumentLayout ? FDocumentLayout->Measurer() : nullptr;
  if (!FFormatter || !FFormattingController || measurer == nullptr || model->ActivePieceTable() != main)
    return;
  TdxParagraphCollection& paragraphs = *main->Paragraphs();
  const int32_t first =
      main->FindParagraphIndex(std::clamp(model->Selection()->End(), 0, main->DocumentEndLogPosition()));
  if (first < 0 || first >= paragraphs.Count()) return;
  // An insertion reports the paragraph after its own changed too: that one's record shows the
  // layout that it is not.
  const int32_t last = std::min(first + 1, paragraphs.Count() - 1);
  // The layout reads a paragraph's boxes while it lays the paragraph out: only those it has gone
  // past are measured again. The layout reaches the caret's soon; the frame after that looks again.
  if (!FFormatter->PrimaryLayoutComplete() &&
      FFormatter->CurrentPosition() <= paragraphs.GetItem(last)->EndLogPosition())
    return;
  TdxMeasuredParagraphs& measured = *FFormattingController->MeasuredParagraphs();
  for (int32_t i = first; i <= last; ++i) measured.RememberLaidOut(*paragraphs.GetItem(i), *main, *measurer);
}

void TdxInnerRichEditControl::EndDocumentRendering() {
  if (FFormatter) FFormatter->EndDocumentRendering();
}

bool TdxInnerRichEditControl::SaveDocument() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return false;
  const TdxDocumentSaveOptions& options = TdxDocumentFormatSettings::Of(*model).DocumentSaveOptions();
  if (options.CanSaveToCurrentFileName() && !options.CurrentFileName().empty() &&
      options.CurrentFormat() != TdxRichEditDocumentFormat::Undefined) {
    TdxInnerRichEditDocumentServer::SaveDocument(options.CurrentFileName(), options.CurrentFormat());
    return true;
  }
  return SaveDocumentAs();
}

// The window the file dialogs stand over: the visual control's.
namespace {

TdxWindowHandle DialogParentOf(IdxInnerRichEditControlOwner* AOwner) {
  return AOwner ? static_cast<TdxWindowHandle>(AOwner->GetRichEditControl()) : nullptr;
}

}  // namespace

void TdxInnerRichEditControl::LoadDocument() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return;
  const std::shared_ptr<IdxDocumentImportManagerService> service = GetImportManagerService(*model);
  if (!service) return;
  std::unique_ptr<TdxImportSource<TdxRichEditDocumentFormat, bool>> source =
      CreateDocumentImportHelper(*model)->InvokeImportDialog(DialogParentOf(FOwner), service.get());
  if (!source || !source->Importer()) return;
  LoadDocument(source->FileName(), source->Importer()->Format());
}

bool TdxInnerRichEditControl::SaveDocumentAs() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return false;
  const std::shared_ptr<IdxDocumentExportManagerService> service = GetExportManagerService(*model);
  if (!service) return false;
  const std::unique_ptr<TdxExportTarget> target =
      CreateDocumentExportHelper(*model)->InvokeExportDialog(DialogParentOf(FOwner), service.get());
  if (!target || !target->Exporter()) return false;
  TdxInnerRichEditDocumentServer::SaveDocument(target->FileName(), target->Exporter()->Format());
  return true;
}

// Views

TdxRichEditViewType TdxInnerRichEditControl::ActiveViewType() const {
  if (FActiveView) return FActiveView->Type();
  return FActiveViewTypeBeforeActiveViewCreation.value_or(DefaultViewType());
}

void TdxInnerRichEditControl::SetActiveViewType(TdxRichEditViewType AValue) {
  if (!FActiveView || !FViews) {
    FActiveViewTypeBeforeActiveViewCreation = AValue;
    return;
  }
  if (FActiveView->Type() == AValue) return;
  if (TdxRichEditView* view = FViews->GetViewByType(AValue)) ActivateView(view);
  OnUpdateUI();
}

void TdxInnerRichEditControl::ActivateView(TdxRichEditView* AView) {
  if (AView == FActiveView) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        if (FActiveView) {
          FActiveViewTypeBeforeActiveViewCreation = FActiveView->Type();
          // A header, footer or text box being edited is left for the main text: another view
          // may not show it where it was.
          TdxDocumentModel* model = DocumentModel();
          if (model && model->ActivePieceTable() != model->MainPieceTable()) {
            model->SetActivePieceTable(static_cast<TdxPieceTable*>(model->MainPieceTable()), nullptr);
            OnFinishHeaderFooterEditing.Invoke();
          }
        }
        DestroyDocumentFormatting();
        if (FActiveView) FActiveView->OnZoomChanged.Unsubscribe(FActiveViewZoomToken);
        FActiveView = AView;
        // The rulers and the program's zoom follow the active view's zoom.
        if (AView)
          FActiveViewZoomToken =
              AView->OnZoomChanged.Subscribe([this](TdxRichEditView*) { OnZoomChanged.Invoke(); });
        if (FOwner) FOwner->UpdateViewPainters(AView);
        CreateDocumentFormatting();
        // Whoever took pages of the old view's layout lets go of them.
        DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(0));
        OnActiveViewChanged.Invoke();
        if (FOwner) FOwner->RedrawAfterResize();
      },
      [&] { EndUpdate(); });
}

void TdxInnerRichEditControl::SetMeasurementUnitCore(TdxRichEditDocumentUnit AValue) {
  if (AValue == MeasurementUnit()) return;
  TdxInnerRichEditDocumentServer::SetMeasurementUnitCore(AValue);
  if (FOwner) {
    FOwner->UpdateHorizontalRuler();
    FOwner->UpdateVerticalRuler();
  }
}

void TdxInnerRichEditControl::ChangeLayoutUnit(TdxDocumentLayoutUnit AValue) {
  DestroyDocumentFormatting();
  TdxInnerRichEditDocumentServer::ChangeLayoutUnit(AValue);
  if (!FActiveView) return;
  // The view's scale and the pages it arranged are of the old unit: it is set up as on its
  // activation.
  if (FOwner) FOwner->UpdateViewPainters(FActiveView);
  CreateDocumentFormatting();
  DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(0));
  OnLayoutUnitChanged.Invoke();
  if (FOwner) {
    FOwner->PerformResizeNow();
    FOwner->UpdateHorizontalRuler();
    FOwner->UpdateVerticalRuler();
    FOwner->RedrawAfterResize();
  }
}

// The update bracket

void TdxInnerRichEditControl::BeginBatchUpdate() {
  FDeferredChanges = std::make_unique<TdxRichEditControlDeferredChanges>();
  if (FOwner) FOwner->HideCaret();
}

void TdxInnerRichEditControl::EndBatchUpdate() {
  const std::unique_ptr<TdxRichEditControlDeferredChanges> changes = std::move(FDeferredChanges);
  if (!changes) return;
  if (FOwner) {
    if (changes->Resize) FOwner->PerformResizeNow();
    if (changes->Redraw) FOwner->RedrawAfterEndUpdate();
    FOwner->ShowCaret();
  }
  if (changes->RaiseUpdateUI) RaiseUpdateUI();
}

void TdxInnerRichEditControl::ProcessChangeActions(const TdxDocumentModelChangeActions& AActions) {
  if (FOwner && DocumentModel() && !DocumentModel()->IsUpdateLocked()) FOwner->ApplyDeferredRedraw(AActions);
  TdxInnerRichEditDocumentServer::ProcessChangeActions(AActions);
}

void TdxInnerRichEditControl::RaiseUpdateUI() { UpdateUI.Invoke(); }

void TdxInnerRichEditControl::OnUpdateUI() {
  if (FUpdateUIOnIdle)
    FForceUpdateUIOnIdle = true;
  else
    UpdateUIOrDefer();
}

void TdxInnerRichEditControl::UpdateUIOrDefer() {
  if (FDeferredChanges)
    FDeferredChanges->RaiseUpdateUI = true;
  else
    RaiseUpdateUI();
}

void TdxInnerRichEditControl::ApplyChangesOnIdle() {
  TdxInnerRichEditDocumentServer::ApplyChangesOnIdle();
  if (FForceUpdateUIOnIdle) {
    FForceUpdateUIOnIdle = false;
    UpdateUIOrDefer();
  }
}

std::unique_ptr<TdxDocumentFormattingController> TdxInnerRichEditControl::CreateDocumentFormattingController(
    TdxRichEditView& AView, TdxDocumentLayout& ALayout) {
  // Each view lays the text out as it shows it: whole pages, the draft's strip of text areas, the
  // simple view's strip as wide as the view.
  return AView.CreateDocumentFormattingController(
      ALayout, *static_cast<TdxPieceTable*>(DocumentModel()->MainPieceTable()));
}

void TdxInnerRichEditControl::SubscribeDocumentModelEvents() {
  TdxDocumentModel& model = *DocumentModel();
  const auto keep = [this](auto& AEvent, auto AToken) {
    FModelSubscriptions.push_back([&AEvent, AToken] { AEvent.Unsubscribe(AToken); });
  };
  // The worker stays away from the model for the whole update.
  keep(model.BeginDocumentUpdate, model.BeginDocumentUpdate.Subscribe([this] {
    if (FFormatter && !FFormatterHeldForUpdate) {
      FFormatter->BeginDocumentUpdate();
      FFormatterHeldForUpdate = true;
    }
  }));
  keep(model.InnerDocumentCleared, model.InnerDocumentCleared.Subscribe([this] {
    if (FFormatter) FRecreateDocumentFormatting = true;
  }));
  keep(model.EndDocumentUpdate,
       model.EndDocumentUpdate.Subscribe([this](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
         if (FRecreateDocumentFormatting || !AArgs.DeferredChanges)
           FChangedText.All = true;
         else
           NoteChangedText(*AArgs.DeferredChanges);
         platform::TryFinally(
             [&] {
               if (FRecreateDocumentFormatting) {
                 // A document loaded or cleared: its old boxes and pages mean nothing any more.
                 FRecreateDocumentFormatting = false;
                 DestroyDocumentFormatting();
                 ResetSpellCheckerManagers();
                 CreateDocumentFormatting();
                 if (FViews)
                   for (int32_t i = 0; i < FViews->ViewCount(); ++i)
                     RenewCaretInputFormatting(FViews->GetView(i));
                 if (FActiveView != nullptr) RenewCaretInputFormatting(FActiveView);
                 // Whoever took pages of the old layout lets go of them.
                 DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(0));
               } else if (AArgs.DeferredChanges) {
                 ResetDocumentLayout(*AArgs.DeferredChanges);
                 // The caret's input position is kept while the caret stays where it was made; a
                 // caret that went away and came back (Shift+Home, Ctrl+B, End), or text at it
                 // formatted anew, must not type in what the text looked like before.
                 if (AArgs.DeferredChanges->ChangeActions().Contains(
                         TdxDocumentModelChangeAction::ResetCaretInputPositionFormatting))
                   RenewCaretInputFormatting(FActiveView);
               }
             },
             [&] {
               if (FFormatter && FFormatterHeldForUpdate) FFormatter->EndDocumentUpdate();
               FFormatterHeldForUpdate = false;
             });
       }));
}

void TdxChangedTextRange::Add(int32_t AFrom, int32_t ATo, int32_t AShift) {
  if (From >= To) {
    From = AFrom;
    To = ATo;
  } else {
    // Text before both edits is as it was; text after both moved by both shifts. An earlier range
    // before this edit keeps its end, which this edit's own end then covers.
    From = std::min(From, AFrom);
    To = std::max(To + AShift, ATo);
  }
  Shift += AShift;
}

void TdxInnerRichEditControl::ResetChangedText() {
  FChangedText = TdxChangedTextRange();
  const TdxDocumentModel* model = DocumentModel();
  FChangedTextLength =
      model ? static_cast<const TdxPieceTable*>(model->MainPieceTable())->DocumentEndLogPosition() : 0;
}

void TdxInnerRichEditControl::NoteChangedText(const TdxDocumentModelDeferredChanges& AChanges) {
  using A = TdxDocumentModelChangeAction;
  const TdxDocumentModel* model = DocumentModel();
  if (model == nullptr || FChangedText.All) return;
  const int32_t length = static_cast<const TdxPieceTable*>(model->MainPieceTable())->DocumentEndLogPosition();
  const int32_t shift = length - FChangedTextLength;
  FChangedTextLength = length;
  const TdxDocumentModelChangeActions& actions = AChanges.ChangeActions();
  const bool shows = actions.Contains(A::Redraw) || actions.Contains(A::ResetPrimaryLayout) ||
                     actions.Contains(A::ResetSecondaryLayout) || actions.Contains(A::ResetAllPrimaryLayout);
  if (!shows && shift == 0) return;  // the selection moved, or nothing that is drawn changed
  // A header, footer or text box may show on any page; a whole new layout may move anything.
  if (!shows || actions.Contains(A::ResetAllPrimaryLayout) ||
      !AChanges.AdditionalChangedPieceTables().empty()) {
    FChangedText.All = true;
    return;
  }
  const int32_t from = AChanges.ChangeStart().LogPosition();
  const int32_t to = AChanges.ChangeEnd().LogPosition();
  // No range was given (it starts after its end): the selection's own redraw, which the frame's
  // selection tells, or a cell's colours; any other change may be anywhere.
  if (from > to) {
    const bool layout = actions.Contains(A::ResetPrimaryLayout) || actions.Contains(A::ResetSecondaryLayout);
    if (!layout && shift == 0 && actions.Contains(A::RaiseSelectionChanged))
      FChangedText.Unplaced = true;
    else
      FChangedText.All = true;
    return;
  }
  // The range's end is where the run after its last run starts: the text of the paragraph after
  // an edit (a table's first cell, a frame) is not part of it.
  FChangedText.Add(from, to, shift);
}

void TdxInnerRichEditControl::UnsubscribeDocumentModelEvents() {
  for (const auto& unsubscribe : FModelSubscriptions) unsubscribe();
  FModelSubscriptions.clear();
}

void TdxInnerRichEditControl::CreateDocumentFormatting() {
  if (FFormatter || !FActiveView || !DocumentModel()) return;
  TdxDocumentModel& model = *DocumentModel();
  // Text is measured at the layout unit's resolution: a document without fonts gets them here.
  if (model.FontCache() == nullptr)
    model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
  std::shared_ptr<IdxBoxMeasurerProvider> provider;
  if (FMeasurerFactory)
    provider = FMeasurerFactory(model);
  else if (MeasurementAndDrawingStrategy()) {
    // A measurer of its own: the formatting thread must not share one with the UI thread.
    if (std::unique_ptr<TdxBoxMeasurer> measurer = MeasurementAndDrawingStrategy()->CreateBoxMeasurer())
      provider = std::make_shared<TdxExplicitBoxMeasurerProvider>(std::move(measurer));
  }
  if (!provider || !provider->GetMeasurer()) TdxRichEditExceptions::RaiseInternalError();
  FMeasurerProvider = std::move(provider);
  FDocumentLayout = std::make_unique<TdxDocumentLayout>(&model, FMeasurerProvider);
  ++FLayoutGeneration;
  FFormattingController = CreateDocumentFormattingController(*FActiveView, *FDocumentLayout);
  TdxRichEditLayoutOptions::Of(model)
      .ForView(FActiveView->Type())
      .ApplyTableRules(*FFormattingController->RowsController());
  FActiveView->SetDocumentLayout(FDocumentLayout.get());
  FActiveView->SetFormattingController(FFormattingController.get());
  // Raised on the formatting thread, which holds the baton meanwhile.
  FFormattingController->PageFormattingStarted.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) {
        if (FForwardPages && AArgs.Page()) FActiveView->OnPageFormattingStarted(*AArgs.Page());
      });
  FFormattingController->PageFormattingComplete.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) {
        if (FForwardPages && AArgs.Page()) {
          FActiveView->OnPageFormattingComplete(*AArgs.Page(), AArgs.DocumentFormattingComplete());
          OnVisiblePagesChanged.Invoke();
        }
        PageFormatted.Invoke(TdxPageFormattedEventArgs(AArgs.Page() ? AArgs.Page()->PageIndex() : 0));
        if (AArgs.DocumentFormattingComplete()) DocumentFormatted.Invoke();
      });
  FLayoutSteps = std::make_unique<TdxDocumentFormatterLayoutSteps>(*FFormattingController);
  FSpellCheckingSteps = std::make_unique<TdxSpellCheckingLayoutSteps>(*FLayoutSteps);
  RecreateSpellCheckerController();
  FFormatter = std::make_unique<TdxBackgroundFormatter>(*FSpellCheckingSteps);
  // Made inside a model update (a document loaded): the worker waits for its end.
  if (model.IsUpdateLocked()) {
    FFormatter->BeginDocumentUpdate();
    FFormatterHeldForUpdate = true;
  }
  FFormatter->Start();
}

void TdxInnerRichEditControl::DestroyDocumentFormatting() {
  // The worker is joined first; the view lets go of the layout before the layout goes.
  FFormatter.reset();
  FFormatterHeldForUpdate = false;
  FSpellCheckingSteps.reset();
  FSpellCheckerController.reset();
  FLayoutSteps.reset();
  if (FActiveView && FDocumentLayout) {
    FActiveView->SetFormattingController(nullptr);
    FActiveView->SetDocumentLayout(nullptr);
  }
  FFormattingController.reset();
  FDocumentLayout.reset();
  FMeasurerProvider.reset();
}

void TdxInnerRichEditControl::ResetDocumentLayout(TdxDocumentModelDeferredChanges& AChanges) {
  if (!FFormatter || !FActiveView) return;
  TdxDocumentLayoutResetType type = TdxRichEditView::GetDocumentLayoutResetType(AChanges.ChangeActions());
  // The layout is of the main text; a change elsewhere (a header, a text box) may move any page.
  if (type != TdxDocumentLayoutResetType::None && !AChanges.AdditionalChangedPieceTables().empty())
    type = TdxDocumentLayoutResetType::AllPrimaryLayout;
  TdxInnerControlDocumentChangesHandler handler(*FFormattingController, *FFormatter, *FActiveView, *this,
                                                FForwardPages);
  auto& mainPieceTable = *static_cast<TdxPieceTable*>(DocumentModel()->MainPieceTable());
  const TdxDocumentModelPosition from = handler.NotifyDocumentChanged(mainPieceTable, AChanges, type);
  if (type == TdxDocumentLayoutResetType::None) return;
  DocumentLayoutInvalidated.Invoke(TdxPageFormattedEventArgs(
      PageIndexOfLogPosition(*FDocumentLayout, mainPieceTable, from.LogPosition())));
}
