#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QRadioButton;
class TdxSpreadSheetConditionalFormattingColorComboBox;
class TdxSpreadSheetConditionalFormattingRuleDataBarStyle;

// "Data Bar Rule Style Settings": fill, direction, the positive and negative bars' colours and
// borders, and the axis of a data-bar rule's style. Load shows a style, Save writes the controls
// back (the sentinels clNone and clDefault come from the choices, never from a colour box).
class TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm : public QDialog {
 public:
  explicit TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm(QWidget* AOwner);

  void Load(const TdxSpreadSheetConditionalFormattingRuleDataBarStyle& AStyle);
  void Save(TdxSpreadSheetConditionalFormattingRuleDataBarStyle& AStyle) const;

  QComboBox* cbbFillMode = nullptr;
  QComboBox* cbbBorderStyle = nullptr;
  QComboBox* cbbBarDirection = nullptr;
  TdxSpreadSheetConditionalFormattingColorComboBox* ccbPositiveBarColor = nullptr;
  TdxSpreadSheetConditionalFormattingColorComboBox* ccbPositiveBarBorderColor = nullptr;
  QRadioButton* rbNegativeBarColor = nullptr;
  QRadioButton* rbNegativeBarColorAuto = nullptr;
  TdxSpreadSheetConditionalFormattingColorComboBox* ccbNegativeBarColor = nullptr;
  QRadioButton* rbNegativeBarBorderColor = nullptr;
  QRadioButton* rbNegativeBarBorderColorAuto = nullptr;
  TdxSpreadSheetConditionalFormattingColorComboBox* ccbNegativeBarBorderColor = nullptr;
  QRadioButton* rbAxisAuto = nullptr;
  QRadioButton* rbAxisMidpoint = nullptr;
  QRadioButton* rbAxisNone = nullptr;
  TdxSpreadSheetConditionalFormattingColorComboBox* ccbAxisColor = nullptr;

 private:
  void UpdateEnabledStates();
};

// Opens the dialog on a style and saves on OK; true when the user confirmed.
bool ShowConditionalFormattingDataBarStyleDialog(QWidget* AOwner,
                                                 TdxSpreadSheetConditionalFormattingRuleDataBarStyle& AStyle);
// The modal run, replaceable so that tests can drive the form.
std::function<int(TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm&)>&
dxSpreadSheetDataBarStyleDialogExec();
