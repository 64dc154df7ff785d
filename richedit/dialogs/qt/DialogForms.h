#pragma once

#include <memory>

#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/utils/UIUnit.h"

// The forms the control shows: font, paragraph, tabs, symbol and style editing. Register them once at
// start-up (RegisterRichEditDialogForms); each form is modal and freed when it closes.
class TdxRichEditDialogForms : public IdxRichEditDialogForms {
 public:
  int32_t ShowParagraphForm(QWidget* AOwner, TdxParagraphFormControllerParameters& AParameters) override;
  int32_t ShowFontForm(QWidget* AOwner, TdxFontFormControllerParameters& AParameters) override;
  int32_t ShowTabsForm(QWidget* AOwner, TdxTabsFormControllerParameters& AParameters) override;
  int32_t ShowSymbolForm(QWidget* AOwner, TdxRichEditInsertSymbolControllerParameters& AParameters) override;
  int32_t ShowBookmarkForm(QWidget* AOwner, TdxBookmarkFormControllerParameters& AParameters) override;
  // The table dialogs' own insert-table form (TableDialogHandlers).
  int32_t ShowInsertTableForm(QWidget* AOwner, TdxInsertTableFormControllerParameters& AParameters) override;
  // The modeless find-and-replace form on the parameters' control.
  QWidget* CreateSearchForm(QWidget* AOwner, const TdxSearchFormControllerParameters& AParameters) override;
  void SetSearchFormPage(QWidget* AForm, TdxSearchFormActivePage APage) override;
  // The password query in its mode for an existing password, without a title of its own.
  bool QueryPassword(QWidget* AOwner, String& APassword) override;
  // The modeless insert-merge-field form on the parameters' control.
  QWidget* CreateInsertMergeFieldForm(
      QWidget* AOwner, const TdxInsertMergeFieldFormControllerParameters& AParameters) override;
  // The style dialog on the style of AControl's selection (FindStyleToEdit); nothing is shown,
  // and 0 answered, when the selection spans paragraphs of different styles. OK writes the
  // style as one undo step.
  int32_t ShowEditStyleForm(QWidget* AOwner, IdxRichEditControl* AControl);

  // The unit of a form shown without an editor control; a form on a control shows lengths in the
  // control's own unit.
  TdxRichEditDocumentUnit MeasurementUnit() const { return FMeasurementUnit; }
  void SetMeasurementUnit(TdxRichEditDocumentUnit AValue) { FMeasurementUnit = AValue; }

  // Runs a form modally; tests replace it to drive the form by keys before it closes.
  static std::function<int(QDialog& AForm)>& Runner();

 private:
  TdxRichEditDocumentUnit FMeasurementUnit = TdxRichEditDocumentUnit::Document;
};

// Registers the forms and the dialog commands with the control; returns the forms object.
std::shared_ptr<TdxRichEditDialogForms> RegisterRichEditDialogForms();
