#pragma once

#include <QDialog>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "spreadsheet/ui/SpreadSheetConditionalFormattingRulesManagerHelpers.h"

class QComboBox;
class QPushButton;
class TdxSpreadSheetTableView;

class TdxSpreadSheetConditionalFormattingRulesManagerDialogForm;

// The rule list: rows are dragged to a new place, but the dialog moves the rules; the list
// never moves its rows itself.
class TdxSpreadSheetConditionalFormattingRulesTree : public QTreeWidget {
 public:
  explicit TdxSpreadSheetConditionalFormattingRulesTree(
      TdxSpreadSheetConditionalFormattingRulesManagerDialogForm& AForm);

  // The current row dropped at a point of the viewport: on a row's upper half before it, on its
  // lower half after it, below the rows after the last one.
  void DropAt(const QPoint& APosition);

 protected:
  void dropEvent(QDropEvent* AEvent) override;

 private:
  TdxSpreadSheetConditionalFormattingRulesManagerDialogForm& FForm;
};

// "Conditional Formatting Rules Manager": the rules of the selection or of the sheet in the order
// they apply. Every change waits in the helper until Apply or OK, each one undo step; Cancel
// drops what was not applied.
class TdxSpreadSheetConditionalFormattingRulesManagerDialogForm : public QDialog {
 public:
  using TRuleInfo = TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo;
  enum TColumn { tlcRuleName, tlcRuleFormat, tlcRuleArea, tlcRuleStopIfTrue };

  explicit TdxSpreadSheetConditionalFormattingRulesManagerDialogForm(QWidget* AOwner);
  ~TdxSpreadSheetConditionalFormattingRulesManagerDialogForm() override;

  void Initialize(TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting);
  TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper& Helper() const { return *FHelper; }
  TRuleInfo* FocusedRuleInfo() const;
  TRuleInfo* RowInfo(QTreeWidgetItem* AItem) const;
  void PopulateRules();

  void CreateRule();
  void EditRule();
  void DeleteRule();
  void CloneRule();
  void MoveUp();
  void MoveDown();
  // A dragged row dropped before ATarget, after it, or (none) after the last row.
  void DropRow(QTreeWidgetItem* ASource, QTreeWidgetItem* ATarget, bool AAfter);

  QComboBox* cbDisplayMode = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnMoveUp = nullptr;
  QPushButton* btnMoveDown = nullptr;
  TdxSpreadSheetConditionalFormattingRulesTree* tlRules = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnApply = nullptr;

 private:
  void ItemChanged(QTreeWidgetItem* AItem, int AColumn);
  void UpdateActions();

  std::unique_ptr<TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper> FHelper;
  bool FIsInitializing = false;
  bool FIsPopulating = false;
};

// Opens the manager on the sheet's rules and applies on OK.
void ShowConditionalFormattingRulesManager(TdxSpreadSheetTableView& ASheet, QWidget* AOwner);
// The modal run, replaceable so that tests can drive the form.
std::function<int(TdxSpreadSheetConditionalFormattingRulesManagerDialogForm&)>&
dxSpreadSheetRulesManagerDialogExec();
