#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "richedit/dialogs/SectionFormControllers.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The text of a paper kind in the page setup dialog's list ("Custom" for Custom).
String PaperKindText(TdxRichEditPaperKind AKind);

// "Page Setup": margins and orientation, paper kind and size, section start and the header and
// footer switches, each tab with the same "Apply to" choice.
// The page of the page setup dialog drawn to scale: the sheet in its orientation, its margins
// dashed and grey lines of text between them. A value the sections disagree on is drawn as a
// Letter page's would be.
class TdxPageSetupPreview : public QWidget {
 public:
  explicit TdxPageSetupPreview(QWidget* AParent);
  void SetInfo(const TdxPageSetupInfo& AInfo);
  // Where the sheet and the area inside its margins are drawn, in the widget's pixels.
  QRectF PageRect() const;
  QRectF TextRect() const;
  QSize sizeHint() const override { return {160, 160}; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  int32_t FWidth = 12240, FHeight = 15840;  // twips
  int32_t FLeft = 1800, FRight = 1800, FTop = 1440, FBottom = 1440;
};

class TdxRichEditPageSetupDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditPageSetupDialogForm(QWidget* AOwner, TdxPageSetupFormControllerParameters& AParameters,
                                 TdxRichEditDocumentUnit AUnit);
  TdxPageSetupFormController* Controller() const {
    return static_cast<TdxPageSetupFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QTabWidget* Tabs() const { return FTabs; }
  TdxMeasurementSpinEdit* MarginTopEdit() const { return FMarginTop; }
  TdxMeasurementSpinEdit* MarginBottomEdit() const { return FMarginBottom; }
  TdxMeasurementSpinEdit* MarginLeftEdit() const { return FMarginLeft; }
  TdxMeasurementSpinEdit* MarginRightEdit() const { return FMarginRight; }
  TdxMeasurementSpinEdit* PaperWidthEdit() const { return FPaperWidth; }
  TdxMeasurementSpinEdit* PaperHeightEdit() const { return FPaperHeight; }
  QRadioButton* PortraitButton() const { return FPortrait; }
  QRadioButton* LandscapeButton() const { return FLandscape; }
  QComboBox* PaperSizeBox() const { return FPaperSize; }
  QComboBox* SectionStartBox() const { return FSectionStart; }
  QCheckBox* DifferentFirstPageBox() const { return FDifferentFirstPage; }
  QCheckBox* DifferentOddAndEvenBox() const { return FDifferentOddAndEven; }
  TdxPageSetupPreview* Preview() const { return FPreview; }
  // The three "Apply to" boxes: margins, paper, layout.
  const std::array<QComboBox*, 3>& ApplyToBoxes() const { return FApplyTo; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  QWidget* CreateMarginsPage();
  QWidget* CreatePaperPage();
  QWidget* CreateLayoutPage();
  QComboBox* AddApplyTo(QGridLayout* AGrid, int ARow, QWidget* APage, int32_t AIndex);
  void MarginChanged(TdxMeasurementSpinEdit* AEdit, std::optional<int32_t>& AValue);
  void PaperSizeChanged(TdxMeasurementSpinEdit* AEdit, bool AWidth);
  void ApplyToChanged(QComboBox* ASender);
  // Validates an edit with its tab brought forward.
  bool ValidateOnItsTab(TdxMeasurementSpinEdit* AEdit);

  QTabWidget* FTabs;
  QLabel* FPreviewLabel = nullptr;
  TdxPageSetupPreview* FPreview = nullptr;
  std::array<QLabel*, 3> FApplyToLabels{};
  std::array<QComboBox*, 3> FApplyTo{};
  QLabel* FMarginsLabel = nullptr;
  QLabel* FOrientationLabel = nullptr;
  QLabel* FMarginTopLabel = nullptr;
  QLabel* FMarginBottomLabel = nullptr;
  QLabel* FMarginLeftLabel = nullptr;
  QLabel* FMarginRightLabel = nullptr;
  TdxMeasurementSpinEdit* FMarginTop = nullptr;
  TdxMeasurementSpinEdit* FMarginBottom = nullptr;
  TdxMeasurementSpinEdit* FMarginLeft = nullptr;
  TdxMeasurementSpinEdit* FMarginRight = nullptr;
  QRadioButton* FPortrait = nullptr;
  QRadioButton* FLandscape = nullptr;
  QLabel* FPaperSizeLabel = nullptr;
  QComboBox* FPaperSize = nullptr;
  QLabel* FPaperWidthLabel = nullptr;
  QLabel* FPaperHeightLabel = nullptr;
  TdxMeasurementSpinEdit* FPaperWidth = nullptr;
  TdxMeasurementSpinEdit* FPaperHeight = nullptr;
  QLabel* FSectionLabel = nullptr;
  QLabel* FSectionStartLabel = nullptr;
  QComboBox* FSectionStart = nullptr;
  QLabel* FHeadersFootersLabel = nullptr;
  QCheckBox* FDifferentOddAndEven = nullptr;
  QCheckBox* FDifferentFirstPage = nullptr;
};

// "Columns": presets, the count, the width and spacing of each column, equal widths and the
// scope.
class TdxRichEditColumnsSetupDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditColumnsSetupDialogForm(QWidget* AOwner, TdxColumnsSetupFormControllerParameters& AParameters,
                                    TdxRichEditDocumentUnit AUnit);
  TdxColumnsSetupFormController* Controller() const {
    return static_cast<TdxColumnsSetupFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QLineEdit* ColumnCountEdit() const { return FColumnCount; }
  QCheckBox* EqualWidthBox() const { return FEqualWidth; }
  QComboBox* ApplyToBox() const { return FApplyTo; }
  QPushButton* PresetButton(int32_t AIndex) const { return FPresets[static_cast<size_t>(AIndex)]; }
  int32_t RowCount() const { return static_cast<int32_t>(FRows.size()); }
  TdxMeasurementSpinEdit* WidthEdit(int32_t ARow) const { return FRows[static_cast<size_t>(ARow)].Width; }
  TdxMeasurementSpinEdit* SpacingEdit(int32_t ARow) const { return FRows[static_cast<size_t>(ARow)].Spacing; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  struct TRow {
    QLabel* Number = nullptr;
    TdxMeasurementSpinEdit* Width = nullptr;
    TdxMeasurementSpinEdit* Spacing = nullptr;
  };
  void RebuildRows();
  void ColumnCountChanged();

  std::array<QPushButton*, 5> FPresets{};
  QLabel* FPresetsLabel;
  QLabel* FColumnCountLabel;
  QLineEdit* FColumnCount;
  QLabel* FWidthSpacingLabel;
  QLabel* FNumberHeader;
  QLabel* FWidthHeader;
  QLabel* FSpacingHeader;
  QGridLayout* FRowsGrid;
  QWidget* FRowsArea;
  std::vector<TRow> FRows;
  QCheckBox* FEqualWidth;
  QLabel* FApplyToLabel;
  QComboBox* FApplyTo;
};

// "Line Numbers": on or off, start, step, distance from the text and when numbers restart.
class TdxRichEditLineNumberingDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditLineNumberingDialogForm(QWidget* AOwner, TdxLineNumberingFormControllerParameters& AParameters,
                                     TdxRichEditDocumentUnit AUnit);
  TdxLineNumberingFormController* Controller() const {
    return static_cast<TdxLineNumberingFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QCheckBox* AddLineNumberingBox() const { return FAdd; }
  QLineEdit* StartAtEdit() const { return FStartAt; }
  QLineEdit* CountByEdit() const { return FCountBy; }
  TdxMeasurementSpinEdit* FromTextEdit() const { return FFromText; }
  QRadioButton* RestartButton(int32_t AIndex) const { return FRestart[static_cast<size_t>(AIndex)]; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  void StoreForm();
  void EnableControls(bool AEnabled);

  QCheckBox* FAdd;
  QWidget* FControls;
  QLabel* FStartAtLabel;
  QLineEdit* FStartAt;
  QLabel* FCountByLabel;
  QLineEdit* FCountBy;
  QLabel* FFromTextLabel;
  TdxMeasurementSpinEdit* FFromText;
  QLabel* FNumberingLabel;
  std::array<QRadioButton*, 3> FRestart{};
};

// Installs the three forms for the section dialogs' commands.
void RegisterSectionDialogForms(std::function<TdxRichEditDocumentUnit()> AUnit);
