#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "richedit/dialogs/TableStyleFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TdxBorderLineWeightComboBox;
class TdxColorEdit;
class TdxDocumentModel;

// The preview of the table style dialog: the preview document's 5 x 5 table painted cell by
// cell with the style's shading, borders and text formatting as the document resolves them.
class TdxTableStylePreview : public QWidget {
 public:
  explicit TdxTableStylePreview(QWidget* AParent, TdxDocumentModel& AModel);
  QSize sizeHint() const override { return {517, 149}; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  TdxDocumentModel& FModel;
};

// "Modify Style" for a table style: name, parent, and for the whole table or one of its parts the
// font, colour, bold, italic, underline, borders, shading and alignment, with Font..., Paragraph...
// and Tabs... under Format. OK (one undo step) refuses a name another table style has.
class TdxRichEditTableStyleDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditTableStyleDialogForm(QWidget* AOwner, TdxTableStyleFormControllerParameters& AParameters,
                                  TdxRichEditDocumentUnit AUnit);
  ~TdxRichEditTableStyleDialogForm() override;
  TdxTableStyleFormController* Controller() const {
    return static_cast<TdxTableStyleFormController*>(TdxRichEditCustomDialogForm::Controller());
  }

  QComboBox* CurrentStyleBox() const { return FCurrentStyle; }
  QLineEdit* NameEdit() const { return FName; }
  QComboBox* ParentBox() const { return FParent; }
  QComboBox* ApplyToBox() const { return FApplyTo; }
  QComboBox* FontNameBox() const { return FFontName; }
  QComboBox* FontSizeBox() const { return FFontSize; }
  QToolButton* BoldButton() const { return FBold; }
  QToolButton* ItalicButton() const { return FItalic; }
  QToolButton* UnderlineButton() const { return FUnderline; }
  QToolButton* BordersButton() const { return FBorders; }
  QToolButton* AlignmentButton() const { return FAlignment; }
  QAction* BorderAction(TdxTableStyleBorders ABorders) const {
    return FBorderActions[static_cast<size_t>(ABorders)];
  }
  QAction* AlignmentAction(int AIndex) const { return FAlignmentActions[static_cast<size_t>(AIndex)]; }
  TdxColorEdit* FontColorEdit() const { return FFontColor; }
  TdxColorEdit* ShadingEdit() const { return FShading; }
  TdxTableStylePreview* Preview() const { return FPreview; }
  QToolButton* FormatButton() const { return FFormat; }
  TdxDocumentModel& PreviewModel() const { return *FPreviewModel; }

  // The font size box's text taken (as on leaving the box): a bad size shows its message and
  // the box shows the part's size again.
  void CommitFontSize();
  void EditFont();
  void EditParagraph();
  void EditTabs();

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  void CreateController();
  void FillLists();
  void RefreshFormatting();
  void ChangeCurrentStyle(int AIndex);
  void RunBorderAction(TdxTableStyleBorders ABorders);
  void AfterChange();

  TdxTableStyleFormControllerParameters& FParameters;
  std::unique_ptr<TdxDocumentModel> FPreviewModel;
  TdxBorderInfo FBorder;
  std::vector<TdxTableStyle*> FCurrentStyles;
  std::vector<TdxTableStyle*> FParentStyles;  // after "(underlying properties)"
  QLabel* FSelectedStyleLabel;
  QLabel* FCurrentStyleLabel;
  QComboBox* FCurrentStyle;
  QLabel* FPropertiesLabel;
  QLabel* FNameLabel;
  QLineEdit* FName;
  QLabel* FParentLabel;
  QComboBox* FParent;
  QLabel* FFormattingLabel;
  QLabel* FApplyToLabel;
  QComboBox* FApplyTo;
  QComboBox* FFontName;
  QComboBox* FFontSize;
  QToolButton* FBold;
  QToolButton* FItalic;
  QToolButton* FUnderline;
  TdxColorEdit* FFontColor;
  QComboBox* FLineStyle;
  TdxBorderLineWeightComboBox* FLineWeight;
  TdxColorEdit* FLineColor;
  QToolButton* FBorders;
  QMenu* FBordersMenu;
  std::array<QAction*, 10> FBorderActions{};
  TdxColorEdit* FShading;
  QToolButton* FAlignment;
  QMenu* FAlignmentMenu;
  std::array<QAction*, 9> FAlignmentActions{};
  TdxTableStylePreview* FPreview;
  QToolButton* FFormat;
  QMenu* FFormatMenu;
};

// Installs the table style dialog for its command.
void RegisterTableStyleDialogForm(std::function<TdxRichEditDocumentUnit()> AUnit);
