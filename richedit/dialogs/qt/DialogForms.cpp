#include "richedit/dialogs/qt/DialogForms.h"

#include <QDialog>
#include <QMetaObject>
#include <QPointer>

#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/dialogs/EditStyleFormController.h"
#include "richedit/dialogs/ProtectionCommands.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/qt/EditStyleDialogForm.h"
#include "richedit/dialogs/qt/FloatingObjectLayoutDialogForm.h"
#include "richedit/dialogs/qt/FontDialogForm.h"
#include "richedit/dialogs/qt/LinkDialogForms.h"
#include "richedit/dialogs/qt/MergeDialogForms.h"
#include "richedit/dialogs/qt/NumberingListDialogForm.h"
#include "richedit/dialogs/qt/ParagraphDialogForm.h"
#include "richedit/dialogs/qt/PasswordDialogForm.h"
#include "richedit/dialogs/qt/RangeEditingPermissionsForm.h"
#include "richedit/dialogs/qt/SearchTextDialogForm.h"
#include "richedit/dialogs/qt/SectionDialogForms.h"
#include "richedit/dialogs/qt/SymbolDialogForm.h"
#include "richedit/dialogs/qt/TableCellsDialogForms.h"
#include "richedit/dialogs/qt/TableOfContentsDialogForm.h"
#include "richedit/dialogs/qt/TableStyleDialogForm.h"
#include "richedit/dialogs/qt/TabsDialogForm.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"

namespace {

int RunForm(QDialog& AForm) { return TdxRichEditDialogForms::Runner()(AForm); }

bool CanEditTabs(IdxRichEditControl* AControl) {
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  if (model == nullptr) return true;
  const TdxDocumentCapabilitiesOptions& capabilities = *model->DocumentCapabilities();
  return capabilities.ParagraphFormattingAllowed() && capabilities.ParagraphTabsAllowed();
}

}  // namespace

std::function<int(QDialog&)>& TdxRichEditDialogForms::Runner() {
  static std::function<int(QDialog&)> runner = [](QDialog& AForm) { return AForm.exec(); };
  return runner;
}

int32_t TdxRichEditDialogForms::ShowParagraphForm(QWidget* AOwner,
                                                  TdxParagraphFormControllerParameters& AParameters) {
  TdxRichEditParagraphDialogForm form(AOwner, AParameters.Control, AParameters.ParagraphProperties,
                                      CanEditTabs(AParameters.Control), FMeasurementUnit);
  const int result = RunForm(form) == QDialog::Accepted ? mrOk : 2;
  if (result == mrOk && form.TabsRequested()) {
    // The tabs dialog follows once the paragraph edits are in the document: the control applies
    // them when this call returns.
    QPointer<QWidget> owner = AOwner;
    IdxRichEditControl* control = AParameters.Control;
    QMetaObject::invokeMethod(
        AOwner,
        [owner, control] {
          if (owner.isNull() || control == nullptr) return;
          if (auto command =
                  TdxControlCommandRegistry::CreateRoleCommand(TdxControlCommandRole::ShowTabsForm, control))
            command->Execute();
        },
        Qt::QueuedConnection);
  }
  return result;
}

int32_t TdxRichEditDialogForms::ShowFontForm(QWidget* AOwner, TdxFontFormControllerParameters& AParameters) {
  TdxDocumentModel* model = AParameters.Control ? AParameters.Control->DocumentModel() : nullptr;
  TdxRichEditFontDialogForm form(AOwner, AParameters.Control, AParameters.CharacterProperties,
                                 FMeasurementUnit, model ? model->UnderlineRepository() : nullptr);
  return RunForm(form) == QDialog::Accepted ? mrOk : 2;
}

int32_t TdxRichEditDialogForms::ShowTabsForm(QWidget* AOwner, TdxTabsFormControllerParameters& AParameters) {
  TdxRichEditTabsDialogForm form(AOwner, AParameters.Control, *AParameters.TabInfo,
                                 AParameters.DefaultTabWidth, FMeasurementUnit);
  return RunForm(form) == QDialog::Accepted ? mrOk : 2;
}

int32_t TdxRichEditDialogForms::ShowSymbolForm(QWidget* AOwner,
                                               TdxRichEditInsertSymbolControllerParameters& AParameters) {
  TdxRichEditSymbolDialogForm form(AOwner, AParameters.Control, AParameters.Symbol,
                                   AParameters.OnApplyChanges, FMeasurementUnit);
  return RunForm(form) == QDialog::Accepted ? mrOk : 2;
}

int32_t TdxRichEditDialogForms::ShowBookmarkForm(QWidget* AOwner,
                                                 TdxBookmarkFormControllerParameters& AParameters) {
  TdxRichEditBookmarkDialogForm form(AOwner, AParameters.Control, FMeasurementUnit);
  return RunForm(form) == QDialog::Accepted ? mrOk : 2;
}

QWidget* TdxRichEditDialogForms::CreateSearchForm(QWidget* AOwner,
                                                  const TdxSearchFormControllerParameters& AParameters) {
  auto* form = new TdxRichEditSearchTextDialogForm(AOwner, AParameters.Control, FMeasurementUnit);
  form->SetActivePage(AParameters.ActivePage);
  return form;
}

int32_t TdxRichEditDialogForms::ShowInsertTableForm(QWidget*,
                                                    TdxInsertTableFormControllerParameters& AParameters) {
  const auto& show = TableDialogHandlers().InsertTable;
  return show && show(AParameters.Control, AParameters.Parameters) ? mrOk : 2;
}

void TdxRichEditDialogForms::SetSearchFormPage(QWidget* AForm, TdxSearchFormActivePage APage) {
  if (auto* form = dynamic_cast<TdxRichEditSearchTextDialogForm*>(AForm)) form->SetActivePage(APage);
}

bool TdxRichEditDialogForms::QueryPassword(QWidget* AOwner, String& APassword) {
  const auto& show = PasswordQueryHandler();
  if (!show) return false;
  TdxPasswordQueryParameters parameters;
  parameters.Control = dynamic_cast<IdxRichEditControl*>(AOwner);
  parameters.Kind = TdxPasswordQueryKind::Existing;
  const bool confirmed = show(parameters);
  if (confirmed) APassword = parameters.Password;
  TdxDocumentEncryptionProperties::Wipe(parameters.Password);
  return confirmed;
}

QWidget* TdxRichEditDialogForms::CreateInsertMergeFieldForm(
    QWidget* AOwner, const TdxInsertMergeFieldFormControllerParameters& AParameters) {
  return new TdxRichEditInsertMergeFieldForm(AOwner, AParameters.Control, FMeasurementUnit);
}

int32_t TdxRichEditDialogForms::ShowEditStyleForm(QWidget* AOwner, IdxRichEditControl* AControl) {
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  if (model == nullptr) return 0;
  TdxEditStyleFormControllerParameters parameters{AControl, FindStyleToEdit(*model)};
  if (parameters.Target.Style == nullptr) return 0;
  int32_t result = 0;
  if (RaiseFormShowing(AControl, &TdxRichEditFormShowingEvents::OnEditStyleFormShowing, parameters, result))
    return result;
  const TdxStyleToEdit& target = parameters.Target;
  TdxRichEditEditStyleDialogForm form(AOwner, AControl, *model, *target.Style, target.IsParagraphStyle,
                                      target.ParagraphIndex, FMeasurementUnit);
  return RunForm(form) == QDialog::Accepted ? mrOk : mrCancel;
}

std::shared_ptr<TdxRichEditDialogForms> RegisterRichEditDialogForms() {
  auto forms = std::make_shared<TdxRichEditDialogForms>();
  SetRichEditDialogForms(forms);
  RegisterRichEditDialogCommands();
  const auto unit = [weak = std::weak_ptr<TdxRichEditDialogForms>(forms)] {
    const std::shared_ptr<TdxRichEditDialogForms> current = weak.lock();
    return current ? current->MeasurementUnit() : TdxRichEditDocumentUnit::Document;
  };
  RegisterNumberingListDialogForm(unit);
  RegisterTableDialogForms(unit);
  RegisterSectionDialogForms(unit);
  RegisterTableOfContentsForm(unit);
  RegisterPasswordForms();
  RegisterMergeDialogForms(unit);
  EditStyleDialogHandlers().EditStyle = [unit](TdxEditStyleFormControllerParameters& AParameters) {
    TdxDocumentModel* model = AParameters.Control ? AParameters.Control->DocumentModel() : nullptr;
    const TdxStyleToEdit& target = AParameters.Target;
    if (model == nullptr || target.Style == nullptr) return;
    TdxRichEditEditStyleDialogForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters.Control,
                                        *model, *target.Style, target.IsParagraphStyle, target.ParagraphIndex,
                                        unit());
    RunForm(form);
  };
  RegisterRangeEditingPermissionsForm(unit);
  RegisterFloatingObjectLayoutForm(unit);
  RegisterTableStyleDialogForm(unit);
  // The hyperlink commands reach their dialog through their own interface.
  static TdxHyperlinkFormAdapter hyperlinkForm([] {
    const auto* current = dynamic_cast<const TdxRichEditDialogForms*>(RichEditDialogForms());
    return current ? current->MeasurementUnit() : TdxRichEditDocumentUnit::Document;
  });
  SetHyperlinkForm(&hyperlinkForm);
  return forms;
}
