/*
 * Declares the paragraph dialog together with the state its handlers share. The accessors hand out
 * the live widgets, so a caller can read or drive the dialog directly. After the dialog has
 * closed, TabsRequested tells the caller whether to go on to the tabs dialog.
 */
#pragma once

#include "richedit/dialogs/ParagraphFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

// Forward declarations are enough here, because the header only handles pointers to these classes.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TdxMeasurementSpinEdit;

// The paragraph dialog: indents in the user's unit, spacing in points, the line spacing with its
// "At" value, alignment and outline level; "Tabs..." applies the edits and goes on to the tabs
// dialog.
class TdxRichEditParagraphDialogForm : public TdxRichEditCustomDialogForm {
 public:
  // ASource is edited in place on OK and must outlive the form.
  TdxRichEditParagraphDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                 TdxMergedParagraphProperties& ASource, bool ACanEditTabs,
                                 TdxRichEditDocumentUnit AUnit);

  // The cast is unchecked. It holds because the constructor installs a TdxParagraphFormController;
  // replacing it with another kind of controller would break every use.
  TdxParagraphFormController* Controller() const {
    return static_cast<TdxParagraphFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  // True after "Tabs...": the dialog closed with OK and the tabs dialog is to follow.
  bool TabsRequested() const { return FTabsRequested; }

  QComboBox* AlignmentBox() const { return FAlignment; }
  QComboBox* OutlineLevelBox() const { return FOutlineLevel; }
  QComboBox* FirstLineIndentTypeBox() const { return FFirstLineIndentType; }
  QComboBox* LineSpacingBox() const { return FLineSpacing; }
  TdxMeasurementSpinEdit* LeftIndentEdit() const { return FLeftIndent; }
  TdxMeasurementSpinEdit* RightIndentEdit() const { return FRightIndent; }
  TdxMeasurementSpinEdit* FirstLineIndentEdit() const { return FFirstLineIndent; }
  TdxMeasurementSpinEdit* SpacingBeforeEdit() const { return FSpacingBefore; }
  TdxMeasurementSpinEdit* SpacingAfterEdit() const { return FSpacingAfter; }
  TdxMeasurementSpinEdit* AtSpacingEdit() const { return FAtSpacing; }
  QCheckBox* ContextualSpacingBox() const { return FContextualSpacing; }
  QPushButton* TabsButton() const { return FTabsButton; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  // AForce installs the helper even when the type has not changed.
  void SetupAtSpacing(std::optional<TdxRichEditParagraphLineSpacing> AType, bool AForce);
  void FirstLineIndentTypeChanged();
  void FirstLineIndentTextChanged();
  void LineSpacingChanged();
  void AtSpacingTextChanged();
  void ReadControls();
  std::optional<TdxRichEditParagraphLineSpacing> SelectedLineSpacing() const;
  std::optional<TdxRichEditParagraphFirstLineIndent> SelectedFirstLineIndentType() const;

  // The widgets are created with Qt parents inside the form, which delete them; nothing here may
  // delete them as well.
  QTabWidget* FPages;
  QWidget* FIndentsPage;
  QWidget* FBreaksPage;
  QLabel* FGeneralLabel;
  QLabel* FIndentationLabel;
  QLabel* FSpacingLabel;
  QLabel* FPaginationLabel;
  QLabel* FAlignmentLabel;
  QComboBox* FAlignment;
  QLabel* FOutlineLevelLabel;
  QComboBox* FOutlineLevel;
  QLabel* FLeftLabel;
  TdxMeasurementSpinEdit* FLeftIndent;
  QLabel* FRightLabel;
  TdxMeasurementSpinEdit* FRightIndent;
  QLabel* FSpecialLabel;
  QComboBox* FFirstLineIndentType;
  QLabel* FByLabel;
  TdxMeasurementSpinEdit* FFirstLineIndent;
  QLabel* FBeforeLabel;
  TdxMeasurementSpinEdit* FSpacingBefore;
  QLabel* FAfterLabel;
  TdxMeasurementSpinEdit* FSpacingAfter;
  QLabel* FLineSpacingLabel;
  QComboBox* FLineSpacing;
  QLabel* FAtLabel;
  TdxMeasurementSpinEdit* FAtSpacing;
  QCheckBox* FContextualSpacing;
  QCheckBox* FKeepLinesTogether;
  QCheckBox* FPageBreakBefore;
  QPushButton* FTabsButton;

  // The type the At box is currently set up for, which lags behind the combo box until
  // LineSpacingChanged has finished.
  std::optional<TdxRichEditParagraphLineSpacing> FLastLineSpacingType;
  // False until InitializeForm has given the At box its first helper; before that, equal types are
  // no reason to skip the setup.
  bool FLineSpacingSetUp = false;
  // The last height and the last factor from the At box, kept apart so that changing the type back
  // and forth restores each.
  int32_t FLastAtValueExactly = 240;
  float FLastAtValueMultiple = 3;
  // Above zero while code is changing the widgets; the change handlers then do nothing.
  int32_t FLockCount = 0;
  bool FTabsRequested = false;
};
