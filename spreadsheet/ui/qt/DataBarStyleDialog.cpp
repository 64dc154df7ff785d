#include "spreadsheet/ui/qt/DataBarStyleDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/ConditionalFormattingColorComboBox.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

using TDataBarFill = TdxSpreadSheetConditionalFormattingRuleDataBarFillMode;
using TDataBarDirection = TdxSpreadSheetConditionalFormattingRuleDataBarDirection;
using TDataBarAxis = TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition;

void SelectByData(QComboBox* ABox, int AValue) {
  const int index = ABox->findData(AValue);
  ABox->setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace

TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm::
    TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm(QWidget* AOwner)
    : QDialog(AOwner) {
  dxSpreadSheetRegisterUiTexts();
  setWindowTitle(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogCaption));
  auto* root = new QVBoxLayout(this);

  auto* common =
      new QGroupBox(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogCommon));
  auto* commonLayout = new QFormLayout(common);
  cbbFillMode = new QComboBox;
  cbbFillMode->addItem(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogFillModeSolid),
      static_cast<int>(TDataBarFill::dbfmSolid));
  cbbFillMode->addItem(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogFillModeGradient),
      static_cast<int>(TDataBarFill::dbfmGradient));
  commonLayout->addRow(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogFillMode),
                       cbbFillMode);
  cbbBorderStyle = new QComboBox;
  cbbBorderStyle->addItem(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogBordersNone));
  cbbBorderStyle->addItem(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogBordersSolid));
  commonLayout->addRow(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogPositiveBarBorderStyle),
      cbbBorderStyle);
  cbbBarDirection = new QComboBox;
  cbbBarDirection->addItem(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogBarDirectionAuto),
      static_cast<int>(TDataBarDirection::dbdAuto));
  cbbBarDirection->addItem(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogBarDirectionLeftToRight),
      static_cast<int>(TDataBarDirection::dbdLeftToRight));
  cbbBarDirection->addItem(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogBarDirectionRightToLeft),
      static_cast<int>(TDataBarDirection::dbdRightToLeft));
  commonLayout->addRow(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogBarDirection),
      cbbBarDirection);
  root->addWidget(common);

  auto* positive =
      new QGroupBox(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogPositiveBar));
  auto* positiveLayout = new QFormLayout(positive);
  ccbPositiveBarColor = new TdxSpreadSheetConditionalFormattingColorComboBox;
  positiveLayout->addRow(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogPositiveBarColor),
      ccbPositiveBarColor);
  ccbPositiveBarBorderColor = new TdxSpreadSheetConditionalFormattingColorComboBox;
  positiveLayout->addRow(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogPositiveBarBorderColor),
      ccbPositiveBarBorderColor);
  root->addWidget(positive);

  auto* negative =
      new QGroupBox(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogNegativeBar));
  auto* negativeLayout = new QVBoxLayout(negative);
  auto addChoice = [&](QRadioButton*& AButton, TdxSpreadSheetConditionalFormattingColorComboBox*& ABox,
                       const platform::ResourceString& AText) {
    auto* row = new QHBoxLayout;
    AButton = new QRadioButton(dxSpreadSheetDialogText(AText));
    ABox = new TdxSpreadSheetConditionalFormattingColorComboBox;
    row->addWidget(AButton);
    row->addWidget(ABox, 1);
    negativeLayout->addLayout(row);
  };
  addChoice(rbNegativeBarColor, ccbNegativeBarColor,
            sdxConditionalFormattingDataBarRuleStyleEditDialogNegativeBarColor);
  rbNegativeBarColorAuto = new QRadioButton(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogNegativeBarColorAuto));
  negativeLayout->addWidget(rbNegativeBarColorAuto);
  auto* separator = new QFrame;
  separator->setFrameShape(QFrame::HLine);
  negativeLayout->addWidget(separator);
  addChoice(rbNegativeBarBorderColor, ccbNegativeBarBorderColor,
            sdxConditionalFormattingDataBarRuleStyleEditDialogNegativeBarBorderColor);
  rbNegativeBarBorderColorAuto = new QRadioButton(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogNegativeBarBorderColorAuto));
  negativeLayout->addWidget(rbNegativeBarBorderColorAuto);
  auto* fillGroup = new QButtonGroup(this);
  fillGroup->addButton(rbNegativeBarColor);
  fillGroup->addButton(rbNegativeBarColorAuto);
  auto* borderGroup = new QButtonGroup(this);
  borderGroup->addButton(rbNegativeBarBorderColor);
  borderGroup->addButton(rbNegativeBarBorderColorAuto);
  root->addWidget(negative);

  auto* axis = new QGroupBox(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogAxis));
  auto* axisLayout = new QVBoxLayout(axis);
  rbAxisAuto =
      new QRadioButton(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogAxisAuto));
  rbAxisMidpoint = new QRadioButton(
      dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogAxisMidpoint));
  rbAxisNone =
      new QRadioButton(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogAxisNone));
  auto* axisGroup = new QButtonGroup(this);
  for (QRadioButton* button : {rbAxisAuto, rbAxisMidpoint, rbAxisNone}) {
    axisGroup->addButton(button);
    axisLayout->addWidget(button);
  }
  auto* axisColor = new QFormLayout;
  ccbAxisColor = new TdxSpreadSheetConditionalFormattingColorComboBox;
  axisColor->addRow(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogAxisColor),
                    ccbAxisColor);
  axisLayout->addLayout(axisColor);
  root->addWidget(axis);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok =
      buttons->addButton(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogButtonOk),
                         QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton(dxSpreadSheetDialogText(sdxConditionalFormattingDataBarRuleStyleEditDialogButtonCancel),
                     QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);

  connect(cbbBorderStyle, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabledStates(); });
  for (QRadioButton* button : {rbNegativeBarColor, rbNegativeBarColorAuto, rbNegativeBarBorderColor,
                               rbNegativeBarBorderColorAuto, rbAxisAuto, rbAxisMidpoint, rbAxisNone})
    connect(button, &QRadioButton::toggled, this, [this] { UpdateEnabledStates(); });
}

void TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm::Load(
    const TdxSpreadSheetConditionalFormattingRuleDataBarStyle& AStyle) {
  SelectByData(cbbFillMode, static_cast<int>(AStyle.FillMode()));
  SelectByData(cbbBarDirection, static_cast<int>(AStyle.Direction()));
  cbbBorderStyle->setCurrentIndex(AStyle.PositiveBarBorderColor() != clNone ? 1 : 0);
  ccbPositiveBarBorderColor->SetColor(AStyle.PositiveBarBorderColor());
  ccbPositiveBarColor->SetColor(AStyle.PositiveBarColor());
  (AStyle.NegativeBarColor() != clDefault ? rbNegativeBarColor : rbNegativeBarColorAuto)->setChecked(true);
  (AStyle.NegativeBarBorderColor() != clDefault ? rbNegativeBarBorderColor : rbNegativeBarBorderColorAuto)
      ->setChecked(true);
  ccbNegativeBarColor->SetColor(AStyle.ActualNegativeBarColor());
  ccbNegativeBarBorderColor->SetColor(AStyle.ActualNegativeBarBorderColor());
  switch (AStyle.AxisPosition()) {
    case TDataBarAxis::dbapMidpoint:
      rbAxisMidpoint->setChecked(true);
      break;
    case TDataBarAxis::dbapNone:
      rbAxisNone->setChecked(true);
      break;
    default:
      rbAxisAuto->setChecked(true);
      break;
  }
  ccbAxisColor->SetColor(AStyle.AxisColor());
  UpdateEnabledStates();
}

void TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm::Save(
    TdxSpreadSheetConditionalFormattingRuleDataBarStyle& AStyle) const {
  AStyle.SetFillMode(static_cast<TDataBarFill>(cbbFillMode->currentData().toInt()));
  AStyle.SetDirection(static_cast<TDataBarDirection>(cbbBarDirection->currentData().toInt()));
  AStyle.SetPositiveBarColor(ccbPositiveBarColor->Color());
  AStyle.SetPositiveBarBorderColor(cbbBorderStyle->currentIndex() == 1 ? ccbPositiveBarBorderColor->Color()
                                                                       : clNone);
  AStyle.SetNegativeBarColor(rbNegativeBarColor->isChecked() ? ccbNegativeBarColor->Color() : clDefault);
  AStyle.SetNegativeBarBorderColor(rbNegativeBarBorderColor->isChecked() ? ccbNegativeBarBorderColor->Color()
                                                                         : clDefault);
  AStyle.SetAxisColor(ccbAxisColor->Color());
  AStyle.SetAxisPosition(rbAxisAuto->isChecked()       ? TDataBarAxis::dbapAuto
                         : rbAxisMidpoint->isChecked() ? TDataBarAxis::dbapMidpoint
                                                       : TDataBarAxis::dbapNone);
}

void TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm::UpdateEnabledStates() {
  const bool solid = cbbBorderStyle->currentIndex() == 1;
  ccbPositiveBarBorderColor->setEnabled(solid);
  rbNegativeBarBorderColor->setEnabled(solid);
  rbNegativeBarBorderColorAuto->setEnabled(solid);
  ccbNegativeBarBorderColor->setEnabled(solid && rbNegativeBarBorderColor->isChecked());
  ccbNegativeBarColor->setEnabled(rbNegativeBarColor->isChecked());
  ccbAxisColor->setEnabled(!rbAxisNone->isChecked());
}

std::function<int(TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm&)>&
dxSpreadSheetDataBarStyleDialogExec() {
  static std::function<int(TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm&)> exec =
      [](TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm& AForm) { return AForm.exec(); };
  return exec;
}

bool ShowConditionalFormattingDataBarStyleDialog(
    QWidget* AOwner, TdxSpreadSheetConditionalFormattingRuleDataBarStyle& AStyle) {
  TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm form(AOwner);
  form.Load(AStyle);
  if (dxSpreadSheetDataBarStyleDialogExec()(form) != QDialog::Accepted) return false;
  form.Save(AStyle);
  return true;
}
