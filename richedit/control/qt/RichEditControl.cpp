/*
 * Turns the editor control's dialog requests into forms taken from one set registered for the
 * whole process. A modal request packs its input into a parameters object, raises the matching
 * event, runs the form unless a handler took over, and gives confirmed values to the caller's
 * callback. The search and merge-field forms are modeless: they are made on demand, held in
 * guarded pointers and shown again while open, with an event filter that sends document shortcuts
 * back to the control. Construction also connects the document model's password question to the
 * control, and destruction disconnects it before the inner control goes.
 */
#include "richedit/control/qt/RichEditControl.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/control/RichEditViewRepository.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"

namespace {

// A function-local static exists from the first call on, even when that call comes from another
// file's static initializer. It starts out null, which the dialog code reads as no forms
// registered.
std::shared_ptr<IdxRichEditDialogForms>& DialogFormsSlot() {
  static std::shared_ptr<IdxRichEditDialogForms> forms;
  return forms;
}

using TdxEvents = TdxRichEditFormShowingEvents;

// The document's commands whose keys a form's boxes leave unused: they act on the document
// whichever window has the focus.
bool IsDocumentKey(const QKeyEvent& AKey) {
  // matches() compares with the platform's standard bindings, so Save is Ctrl+S on Windows and
  // Command+S on macOS without a key being spelled out.
  return AKey.matches(QKeySequence::Save) || AKey.matches(QKeySequence::Print) ||
         AKey.matches(QKeySequence::New) || AKey.matches(QKeySequence::Open);
}

// One modal dialog of the control: its event, then, unless a handler took it over, the form of
// the registered forms (none registered: nothing is shown). True when the values are to apply.
template <typename TParameters>
bool ShowControlForm(TdxCustomRichEditControl* AControl, TdxFormShowingEvent<TParameters> TdxEvents::*AEvent,
                     TParameters& AParameters,
                     int32_t (IdxRichEditDialogForms::*AShowForm)(QWidget*, TParameters&)) {
  // The two member pointers pick the event and the form, so one template serves all the modal
  // dialogs. A form result other than mrOk counts as not confirmed.
  return ShowDialogForm(AControl, AEvent, AParameters, [&](TParameters& AShown) {
    IdxRichEditDialogForms* forms = RichEditDialogForms();
    return forms != nullptr && (forms->*AShowForm)(AControl, AShown) == mrOk;
  });
}

}  // namespace

// Replaces the forms for all controls at once; null unregisters them. The slot drops its share of
// the old set here, so a raw pointer from RichEditDialogForms must not be kept across this call.
void SetRichEditDialogForms(std::shared_ptr<IdxRichEditDialogForms> AForms) {
  DialogFormsSlot() = std::move(AForms);
}

IdxRichEditDialogForms* RichEditDialogForms() { return DialogFormsSlot().get(); }

// The inner control

void TdxRichEditInnerControl::RegisterCommands() {
  // The base class registers its own batch first, then the loop adds the Control batch. A new
  // command listed in that table needs no change here.
  TdxInnerRichEditControl::RegisterCommands();
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    RegisterCommand(commandClass);
}

std::unique_ptr<TdxCustomKeyboardController> TdxRichEditInnerControl::CreateKeyboardController() {
  return std::make_unique<TdxRichEditControlKeyboardController>(this);
}

// The control

TdxCustomRichEditControl::TdxCustomRichEditControl(QWidget* AParent) : TdxRichEditControlBase(AParent) {
  // Called from this constructor because virtual calls made while the base constructor runs would
  // not reach the overrides of this class, such as CreateInnerControl.
  InitializeControl();
  // The lambda captures this, so the destructor has to clear the callback while the model can
  // still be reached.
  if (TdxDocumentModel* model = DocumentModel())
    TdxDocumentFormatSettings::Of(*model).OnEncryptionPasswordQuery = [this](String& APassword) {
      return QueryEncryptionPassword(APassword);
    };
}

// The order matters: the password callback is cleared while the model still exists, the modeless
// forms go next, and the inner control they work on goes last.
TdxCustomRichEditControl::~TdxCustomRichEditControl() {
  BeginDestroy();
  if (TdxDocumentModel* model = DocumentModel())
    TdxDocumentFormatSettings::Of(*model).OnEncryptionPasswordQuery = nullptr;
  // The open search form works on the inner control: it goes first, not as a child of the
  // widget after the control's parts are gone.
  delete FSearchForm.data();
  // A form that was never opened or is already gone leaves a null pointer here, and deleting null
  // does nothing.
  delete FInsertMergeFieldForm.data();
  DestroyInnerControl();
}

std::unique_ptr<TdxInnerRichEditControl> TdxCustomRichEditControl::CreateInnerControl() {
  return std::make_unique<TdxRichEditInnerControl>(this);
}

std::unique_ptr<TdxRichEditCustomViewRepository> TdxCustomRichEditControl::CreateViewRepository() {
  return std::make_unique<TdxRichEditViewRepository>(this);
}

// The caller's properties seed a local parameters object that the dialog works on; the callback
// gets the result only after confirmation. Without a callback the dialog still runs and its result
// is dropped. The font, tabs and table dialogs follow the same pattern.
void TdxCustomRichEditControl::ShowParagraphForm(
    const TdxMergedParagraphProperties& AProperties,
    std::function<void(const TdxMergedParagraphProperties&)> ACallback) {
  TdxParagraphFormControllerParameters parameters(AProperties);
  parameters.Control = this;
  if (ShowControlForm(this, &TdxEvents::OnParagraphFormShowing, parameters,
                      &IdxRichEditDialogForms::ShowParagraphForm) &&
      ACallback)
    ACallback(parameters.ParagraphProperties);
}

void TdxCustomRichEditControl::ShowFontForm(
    const TdxMergedCharacterProperties& AProperties,
    std::function<void(const TdxMergedCharacterProperties&)> ACallback) {
  TdxFontFormControllerParameters parameters(AProperties);
  parameters.Control = this;
  if (ShowControlForm(this, &TdxEvents::OnFontFormShowing, parameters,
                      &IdxRichEditDialogForms::ShowFontForm) &&
      ACallback)
    ACallback(parameters.CharacterProperties);
}

void TdxCustomRichEditControl::ShowTabsForm(
    const TdxTabFormattingInfo& ATabInfo, int32_t ADefaultTabWidth,
    std::function<void(const TdxTabFormattingInfo&, int32_t)> ACallback) {
  TdxTabsFormControllerParameters parameters(ATabInfo, ADefaultTabWidth);
  parameters.Control = this;
  // TabInfo is dereferenced after confirmation, so it must still be set when the dialog ends.
  if (ShowControlForm(this, &TdxEvents::OnTabsFormShowing, parameters,
                      &IdxRichEditDialogForms::ShowTabsForm) &&
      ACallback)
    ACallback(*parameters.TabInfo, parameters.DefaultTabWidth);
}

void TdxCustomRichEditControl::ShowSymbolForm(const TdxSymbolProperties& ASymbol,
                                              std::function<void(const TdxSymbolProperties&)> ACallback) {
  TdxRichEditInsertSymbolControllerParameters parameters(ASymbol);
  parameters.Control = this;
  // The callback has to be in the parameters before the dialog starts, because nothing is applied
  // here afterwards.
  parameters.OnApplyChanges = std::move(ACallback);
  // The form inserts or calls back itself; a handled event applies nothing.
  ShowControlForm(this, &TdxEvents::OnSymbolFormShowing, parameters, &IdxRichEditDialogForms::ShowSymbolForm);
}

void TdxCustomRichEditControl::ShowBookmarkForm() {
  TdxBookmarkFormControllerParameters parameters;
  parameters.Control = this;
  ShowControlForm(this, &TdxEvents::OnBookmarkFormShowing, parameters,
                  &IdxRichEditDialogForms::ShowBookmarkForm);
}

void TdxCustomRichEditControl::ShowInsertTableForm(
    const TdxCreateTableParameters& AParameters,
    std::function<void(const TdxCreateTableParameters&)> ACallback) {
  TdxInsertTableFormControllerParameters parameters(AParameters);
  parameters.Control = this;
  if (ShowControlForm(this, &TdxEvents::OnInsertTableFormShowing, parameters,
                      &IdxRichEditDialogForms::ShowInsertTableForm) &&
      ACallback)
    ACallback(parameters.Parameters);
}

bool TdxCustomRichEditControl::DoDocumentEncryptionQueryPassword(String& APassword) {
  // Without subscribers APassword stays as it came and the caller goes on to the password dialog.
  if (OnDocumentEncryptionQueryPassword.Empty()) return false;
  TdxDocumentEncryptionQueryPasswordEventArgs args;
  args.Password = APassword;
  OnDocumentEncryptionQueryPassword.Invoke(args);
  if (args.Handled) APassword = args.Password;
  // The argument's copy is wiped whether or not a handler answered, but only after an accepted
  // password has been copied out; the other order would lose it.
  TdxDocumentEncryptionProperties::Wipe(args.Password);
  return args.Handled;
}

// Handled alone decides: a handler that sets it ends the question whatever password it left, and
// the dialog does not appear.
bool TdxCustomRichEditControl::QueryEncryptionPassword(String& APassword) {
  if (DoDocumentEncryptionQueryPassword(APassword)) return true;
  IdxRichEditDialogForms* forms = RichEditDialogForms();
  return forms != nullptr && forms->QueryPassword(this, APassword);
}

void TdxCustomRichEditControl::ShowSearchForm(TdxSearchFormActivePage APage) {
  TdxSearchFormControllerParameters parameters;
  parameters.Control = this;
  parameters.ActivePage = APage;
  int32_t handledResult = 0;
  // Raised on each call, even while the form is open, so a handler can also take over a mere
  // change of page.
  if (RaiseFormShowing(this, &TdxEvents::OnSearchFormShowing, parameters, handledResult)) return;
  IdxRichEditDialogForms* forms = RichEditDialogForms();
  if (forms == nullptr) return;
  if (FSearchForm.isNull()) {
    QWidget* form = forms->CreateSearchForm(this, parameters);
    if (form == nullptr) return;
    // Closing the form frees it; the control then forgets it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->installEventFilter(this);
    FSearchForm = form;
  }
  // Set for a new and a reused form alike: asking for Replace while the Find page is open switches
  // the open form.
  forms->SetSearchFormPage(FSearchForm.data(), APage);
  FSearchForm->show();
  FSearchForm->raise();
}

void TdxCustomRichEditControl::ShowInsertMergeFieldForm() {
  // Unlike the search form, this one raises its event only when a form has to be made; an open
  // form is just brought back to the front.
  if (FInsertMergeFieldForm.isNull()) {
    TdxInsertMergeFieldFormControllerParameters parameters;
    parameters.Control = this;
    int32_t handledResult = 0;
    if (RaiseFormShowing(this, &TdxEvents::OnInsertMergeFieldFormShowing, parameters, handledResult)) return;
    IdxRichEditDialogForms* forms = RichEditDialogForms();
    // No registered forms and a set without this form end the same way: nothing is shown, and the
    // next call raises the event again.
    QWidget* form = forms ? forms->CreateInsertMergeFieldForm(this, parameters) : nullptr;
    if (form == nullptr) return;
    // Closing the form frees it; the control then forgets it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->installEventFilter(this);
    FInsertMergeFieldForm = form;
  }
  FInsertMergeFieldForm->show();
  FInsertMergeFieldForm->raise();
}

bool TdxCustomRichEditControl::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // A key reaches the form itself only when none of its boxes and buttons used it.
  if (AEvent->type() == QEvent::KeyPress && AWatched != nullptr &&
      (AWatched == FSearchForm.data() || AWatched == FInsertMergeFieldForm.data())) {
    const auto& key = *static_cast<QKeyEvent*>(AEvent);
    if (IsDocumentKey(key)) {
      // The control gets an event of its own with the same key data. sendEvent delivers it before
      // returning, so a local object is enough; returning true then keeps the form from handling
      // the original too.
      QKeyEvent forwarded(QEvent::KeyPress, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                          static_cast<quint16>(key.count()));
      QCoreApplication::sendEvent(this, &forwarded);
      return true;
    }
  }
  return TdxRichEditControlBase::eventFilter(AWatched, AEvent);
}
