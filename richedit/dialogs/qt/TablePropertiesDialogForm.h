#pragma once

#include <array>

#include "richedit/dialogs/TablePropertiesFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Table Properties": the table's width, alignment and indent, the selected rows' height, the
// columns' and cells' widths and the cells' vertical alignment; OK writes what changed as one
// undo step. "Borders and Shading..." opens that dialog on the selection, or on the whole table
// for a caret.
class TdxRichEditTablePropertiesDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditTablePropertiesDialogForm(QWidget* AOwner,
                                       const TdxTablePropertiesFormControllerParameters& AParameters,
                                       TdxRichEditDocumentUnit AUnit);
  TdxTablePropertiesFormController* Controller() const {
    return static_cast<TdxTablePropertiesFormController*>(TdxRichEditCustomDialogForm::Controller());
  }

  // One size: its check box, edit and unit box (the unit box of a height lists Exactly, At least).
  struct TSize {
    QCheckBox* Check = nullptr;
    TdxMeasurementSpinEdit* Edit = nullptr;
    QComboBox* Unit = nullptr;
    QLabel* UnitLabel = nullptr;
  };
  enum TSizeKind { skTable = 0, skRow = 1, skColumn = 2, skCell = 3 };
  const TSize& Size(TSizeKind AKind) const { return FSizes[AKind]; }
  QTabWidget* Tabs() const { return FTabs; }
  QRadioButton* TableAlignmentButton(int32_t AIndex) const {
    return FTableAlignment[static_cast<size_t>(AIndex)];
  }
  QRadioButton* VerticalAlignmentButton(int32_t AIndex) const {
    return FVerticalAlignment[static_cast<size_t>(AIndex)];
  }
  TdxMeasurementSpinEdit* IndentEdit() const { return FIndent; }
  QPushButton* BordersButton() const { return FBorders; }
  QPushButton* TableOptionsButton() const { return FTableOptions; }
  QPushButton* CellOptionsButton() const { return FCellOptions; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  QWidget* CreateSizePage(TSizeKind AKind, QGridLayout*& AGrid, QLabel*& ASizeLabel, QLabel** ANumberLabel);
  // The edit's rules for a unit: whole percent up to AMaxPercent, or the dialog's unit up to 22".
  void SetEditUnit(TSizeKind AKind, bool APercent, int32_t AMaxPercent);
  void ShowWidth(TSizeKind AKind, std::optional<bool> AUseDefault, int32_t AValue, TdxWidthUnitType AUnit);
  void WidthChanged(TSizeKind AKind);
  void WidthUnitChanged(TSizeKind AKind);
  void HeightChanged();
  void EnableSize(TSizeKind AKind);
  std::optional<TdxRichEditTableRowAlignment> CheckedTableAlignment() const;
  std::optional<TdxVerticalAlignment> CheckedVerticalAlignment() const;
  void ShowBorders();

  QTabWidget* FTabs;
  std::array<TSize, 4> FSizes;
  std::array<QLabel*, 4> FSizeLabels{};
  QLabel* FRowNumber = nullptr;
  QLabel* FColumnNumber = nullptr;
  QLabel* FTableAlignmentLabel = nullptr;
  std::array<QRadioButton*, 3> FTableAlignment{};
  QLabel* FIndentLabel = nullptr;
  TdxMeasurementSpinEdit* FIndent = nullptr;
  QPushButton* FBorders = nullptr;
  QPushButton* FTableOptions = nullptr;
  QPushButton* FCellOptions = nullptr;
  QLabel* FVerticalAlignmentLabel = nullptr;
  std::array<QRadioButton*, 3> FVerticalAlignment{};
};
