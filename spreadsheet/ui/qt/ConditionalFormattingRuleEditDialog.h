#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "spreadsheet/ui/SpreadSheetConditionalFormattingRuleEditHelpers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TdxSpreadSheetConditionalFormattingColorComboBox;
class TdxSpreadSheetTableView;

// "Conditional Formatting Rule": the rule types in a sorted list, the chosen type's parameters,
// the format (Format Cells or the data-bar style dialog), a preview, and OK with the checks of
// the type. The data lives in the rule edit helper's working rules; Cancel leaves the rules and
// the undo list as they were. A click in the type list switches the type later, on the UI
// thread's queue, once the list has finished its own focus change; the queued switch goes with
// the dialog.
class TdxSpreadSheetConditionalFormattingRuleEditDialogForm : public QDialog {
 public:
  using TRule = TdxSpreadSheetCustomConditionalFormattingRule;
  explicit TdxSpreadSheetConditionalFormattingRuleEditDialogForm(QWidget* AOwner);
  ~TdxSpreadSheetConditionalFormattingRuleEditDialogForm() override;

  void Initialize(TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting);
  // Shows the rule on its type; a rule of a class outside the ten types loads nothing.
  void LoadRule(TRule& ARule);
  void SelectRuleType(QTreeWidgetItem* AItem);
  void SaveRuleControls();
  // The OK button: the controls saved, the type's check, a message and the dialog kept open
  // when it fails.
  void Confirm();

  TdxSpreadSheetConditionalFormattingRuleEditDialogHelper& Helper() const { return *FHelper; }
  TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper& IconSetHelper() { return FHelperIconSet; }
  QTreeWidgetItem* RuleTypeItem(TdxSpreadSheetConditionalFormattingRuleType AType) const;

  QTreeWidget* tlRuleType = nullptr;
  QLabel* lclRuleDescription = nullptr;
  QWidget* lcgRuleExpression = nullptr;
  QComboBox* cbbOperator = nullptr;
  QLineEdit* teExpression1 = nullptr;
  QWidget* lciExpression2 = nullptr;
  QLineEdit* teExpression2 = nullptr;
  QComboBox* cbbAverageComparisonOperator = nullptr;
  QWidget* lcgTopBottomValues = nullptr;
  QComboBox* cbbTopBottomValues = nullptr;
  QSpinBox* seTopBottomValuesRank = nullptr;
  QCheckBox* cbTopBottomValuesPercents = nullptr;
  QWidget* lcgScale = nullptr;
  std::array<QWidget*, 3> lcgScaleStops{};
  std::array<QComboBox*, 3> cbbScaleStopValueTypes{};
  std::array<QLineEdit*, 3> meScaleStopValues{};
  std::array<TdxSpreadSheetConditionalFormattingColorComboBox*, 3> ccbColorScaleStopColors{};
  QWidget* lcgIconSet = nullptr;
  QTreeWidget* tlIconSet = nullptr;
  QComboBox* icbIconStyle = nullptr;
  QCheckBox* cbReverseIconOrder = nullptr;
  QCheckBox* cbShowIconOnly = nullptr;
  QWidget* lcgPreview = nullptr;
  QWidget* pbPreview = nullptr;
  QPushButton* btnFormat = nullptr;
  QCheckBox* cbShowBarOnly = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  // Paints the selected type's preview (the preview box's paint).
  void PaintPreview(QWidget& AWidget);

 private:
  void UpdateRuleControls();
  void UpdateExpression2Visibility();
  void ShowScaleStops();
  void ShowStopValue(int32_t APosition);
  void ScaleStopValueTypeChanged(int32_t APosition);
  void ScaleStopValueEdited(int32_t APosition);
  void ScaleStopColorChanged(int32_t APosition);
  void LoadIconSetTable();
  void IconRowEdited(int32_t ARow, int32_t AColumn);
  void FormatClicked();
  // Runs an edit of the user's; an error of the model becomes the dialog's message.
  template <typename TBody>
  void UserEdit(TBody&& ABody);

  std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleEditDialogHelper> FHelper;
  TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper FHelperIconSet;
  TdxSpreadSheetConditionalFormattingRuleEditDialogScaleHelper FHelperScale;
  std::vector<TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::TIconStyle> FIconStyles;
  bool FIsLoading = false;
  bool FIsSelecting = false;
};

// Creates or edits a rule of the collection (ARule none: a new rule on the selection); true when
// the user confirmed. ARule then refers to the saved rule, which may be a new one.
bool ShowConditionalFormattingRuleEditDialog(
    TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting,
    TdxSpreadSheetCustomConditionalFormattingRule*& ARule, QWidget* AOwner);
// The modal run, replaceable so that tests can drive the form.
std::function<int(TdxSpreadSheetConditionalFormattingRuleEditDialogForm&)>&
dxSpreadSheetConditionalFormattingRuleEditDialogExec();

// Installs the rule dialog and the rules manager into the conditional-formatting hooks.
void dxSpreadSheetRegisterConditionalFormattingDialogs();
