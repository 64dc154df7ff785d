#include "richedit/control/qt/RichEditControl.h"

#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/control/RichEditViewRepository.h"

namespace {

std::shared_ptr<IdxRichEditDialogForms>& DialogFormsSlot() {
  static std::shared_ptr<IdxRichEditDialogForms> forms;
  return forms;
}

// Steps 2 to 4 of every modal dialog operation: the event first; without a handler that took it,
// the form; the callback only for an OK result, with the form's or the handler's values.
template <typename TParameters, typename TShow, typename TApply>
void ShowModalDialog(platform::MulticastEvent<TdxBaseFormShowingEventArgs<TParameters>&>& AEvent,
                     TParameters& AParameters, TShow AShow, TApply AApply) {
  TdxBaseFormShowingEventArgs<TParameters> args(AParameters);
  AEvent.Invoke(args);
  int32_t result = 0;
  if (args.Handled())
    result = args.DialogResult();
  else if (IdxRichEditDialogForms* forms = RichEditDialogForms())
    result = AShow(*forms);
  if (result == mrOk) AApply(AParameters);
}

}  // namespace

void SetRichEditDialogForms(std::shared_ptr<IdxRichEditDialogForms> AForms) {
  DialogFormsSlot() = std::move(AForms);
}

IdxRichEditDialogForms* RichEditDialogForms() { return DialogFormsSlot().get(); }

// The inner control

void TdxRichEditInnerControl::RegisterCommands() {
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
  InitializeControl();
}

TdxCustomRichEditControl::~TdxCustomRichEditControl() {
  BeginDestroy();
  // The open search form works on the inner control: it goes first, not as a child of the
  // widget after the control's parts are gone.
  delete FSearchForm.data();
  delete FInsertMergeFieldForm.data();
  DestroyInnerControl();
}

std::unique_ptr<TdxInnerRichEditControl> TdxCustomRichEditControl::CreateInnerControl() {
  return std::make_unique<TdxRichEditInnerControl>(this);
}

std::unique_ptr<TdxRichEditCustomViewRepository> TdxCustomRichEditControl::CreateViewRepository() {
  return std::make_unique<TdxRichEditViewRepository>(this);
}

void TdxCustomRichEditControl::ShowParagraphForm(
    const TdxMergedParagraphProperties& AProperties,
    std::function<void(const TdxMergedParagraphProperties&)> ACallback) {
  TdxParagraphFormControllerParameters parameters(AProperties);
  parameters.Control = this;
  ShowModalDialog(
      OnParagraphFormShowing, parameters,
      [&](IdxRichEditDialogForms& AForms) { return AForms.ShowParagraphForm(this, parameters); },
      [&](const TdxParagraphFormControllerParameters& AResult) {
        if (ACallback) ACallback(AResult.ParagraphProperties);
      });
}

void TdxCustomRichEditControl::ShowFontForm(
    const TdxMergedCharacterProperties& AProperties,
    std::function<void(const TdxMergedCharacterProperties&)> ACallback) {
  TdxFontFormControllerParameters parameters(AProperties);
  parameters.Control = this;
  ShowModalDialog(
      OnFontFormShowing, parameters,
      [&](IdxRichEditDialogForms& AForms) { return AForms.ShowFontForm(this, parameters); },
      [&](const TdxFontFormControllerParameters& AResult) {
        if (ACallback) ACallback(AResult.CharacterProperties);
      });
}

void TdxCustomRichEditControl::ShowTabsForm(
    const TdxTabFormattingInfo& ATabInfo, int32_t ADefaultTabWidth,
    std::function<void(const TdxTabFormattingInfo&, int32_t)> ACallback) {
  TdxTabsFormControllerParameters parameters(ATabInfo, ADefaultTabWidth);
  parameters.Control = this;
  ShowModalDialog(
      OnTabsFormShowing, parameters,
      [&](IdxRichEditDialogForms& AForms) { return AForms.ShowTabsForm(this, parameters); },
      [&](const TdxTabsFormControllerParameters& AResult) {
        if (ACallback) ACallback(*AResult.TabInfo, AResult.DefaultTabWidth);
      });
}

void TdxCustomRichEditControl::ShowSymbolForm(const TdxSymbolProperties& ASymbol,
                                              std::function<void(const TdxSymbolProperties&)> ACallback) {
  TdxRichEditInsertSymbolControllerParameters parameters(ASymbol);
  parameters.Control = this;
  parameters.OnApplyChanges = std::move(ACallback);
  // The form inserts or calls back itself; a handled event applies nothing.
  ShowModalDialog(
      OnSymbolFormShowing, parameters,
      [&](IdxRichEditDialogForms& AForms) { return AForms.ShowSymbolForm(this, parameters); },
      [](const TdxRichEditInsertSymbolControllerParameters&) {});
}

void TdxCustomRichEditControl::ShowBookmarkForm() {
  TdxBookmarkFormControllerParameters parameters;
  parameters.Control = this;
  ShowModalDialog(
      OnBookmarkFormShowing, parameters,
      [&](IdxRichEditDialogForms& AForms) { return AForms.ShowBookmarkForm(this, parameters); },
      [](const TdxBookmarkFormControllerParameters&) {});
}

void TdxCustomRichEditControl::ShowInsertTableForm(
    const TdxCreateTableParameters& AParameters,
    std::function<void(const TdxCreateTableParameters&)> ACallback) {
  TdxInsertTableFormControllerParameters parameters(AParameters);
  parameters.Control = this;
  ShowModalDialog(
      OnInsertTableFormShowing, parameters,
      [&](IdxRichEditDialogForms& AForms) { return AForms.ShowInsertTableForm(this, parameters); },
      [&](const TdxInsertTableFormControllerParameters& AResult) {
        if (ACallback) ACallback(AResult.Parameters);
      });
}

void TdxCustomRichEditControl::ShowSearchForm(TdxSearchFormActivePage APage) {
  TdxSearchFormControllerParameters parameters;
  parameters.Control = this;
  parameters.ActivePage = APage;
  TdxBaseFormShowingEventArgs<TdxSearchFormControllerParameters> args(parameters);
  OnSearchFormShowing.Invoke(args);
  if (args.Handled()) return;
  IdxRichEditDialogForms* forms = RichEditDialogForms();
  if (forms == nullptr) return;
  if (FSearchForm.isNull()) {
    QWidget* form = forms->CreateSearchForm(this, parameters);
    if (form == nullptr) return;
    // Closing the form frees it; the control then forgets it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    FSearchForm = form;
  }
  forms->SetSearchFormPage(FSearchForm.data(), APage);
  FSearchForm->show();
  FSearchForm->raise();
}

void TdxCustomRichEditControl::ShowInsertMergeFieldForm() {
  if (FInsertMergeFieldForm.isNull()) {
    TdxInsertMergeFieldFormControllerParameters parameters;
    parameters.Control = this;
    TdxBaseFormShowingEventArgs<TdxInsertMergeFieldFormControllerParameters> args(parameters);
    OnInsertMergeFieldFormShowing.Invoke(args);
    if (args.Handled()) return;
    IdxRichEditDialogForms* forms = RichEditDialogForms();
    QWidget* form = forms ? forms->CreateInsertMergeFieldForm(this, parameters) : nullptr;
    if (form == nullptr) return;
    // Closing the form frees it; the control then forgets it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    FInsertMergeFieldForm = form;
  }
  FInsertMergeFieldForm->show();
  FInsertMergeFieldForm->raise();
}
