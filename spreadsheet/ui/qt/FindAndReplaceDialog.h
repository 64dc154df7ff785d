#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "spreadsheet/ui/SpreadSheetFindAndReplace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TdxCustomSpreadSheet;

// The one modeless find and replace window: a Find and a Replace page over one set of options,
// Find Next, Find All with its result list, Replace and Replace All on the workbook it serves.
class TdxSpreadSheetFindAndReplaceDialogForm : public QDialog {
 public:
  explicit TdxSpreadSheetFindAndReplaceDialogForm(QWidget* AOwner);
  ~TdxSpreadSheetFindAndReplaceDialogForm() override;

  // Serves ASpreadSheet from now on and shows page APage (0 Find, 1 Replace).
  void Serve(TdxCustomSpreadSheet& ASpreadSheet, int32_t APage);
  TdxCustomSpreadSheet* SpreadSheet() const { return FSpreadSheet; }
  // The workbook goes: its results go with it, and the window closes when it served it.
  void Forget(TdxCustomSpreadSheet& ASpreadSheet);

  void FindNext();
  void FindAll();
  void Replace();
  void ReplaceAll();
  // Activates the cell of a result line (a match on a hidden sheet shows that sheet first).
  void ActivateResult(QTreeWidgetItem* AItem);

  QTabBar& Tabs() const { return *FTabs; }
  QComboBox& cmbWhatFind() const { return *FWhatFind; }
  QComboBox& cmbWithReplace() const { return *FWithReplace; }
  QComboBox& cmbWithinRange() const { return *FWithinRange; }
  QComboBox& cmbSearchMode() const { return *FSearchMode; }
  QComboBox& cmbLookIn() const { return *FLookIn; }
  QCheckBox& chkMatchCase() const { return *FMatchCase; }
  QCheckBox& chkEntireCell() const { return *FEntireCell; }
  QPushButton& btnOptions() const { return *FOptionsButton; }
  QPushButton& btnReplace() const { return *FReplaceButton; }
  QPushButton& btnReplaceAll() const { return *FReplaceAllButton; }
  QTreeWidget& mcFindAllResults() const { return *FResults; }
  QLabel& lbFoundCellsInfo() const { return *FFoundCellsInfo; }
  QWidget& OptionsGroup() const { return *FOptionsGroup; }

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void PageChanged(int APage);
  void ToggleOptions();
  // Reads the controls into the engine and notes the command's text in its combo's list.
  TdxSpreadSheetFindAndReplaceEngine& PrepareCommand(QComboBox& AHistoryCombo);
  void ClearResults();
  // Runs a command of the engine, showing the sheet's errors (protection) as messages.
  template <typename TCommand>
  void Guarded(TCommand&& ACommand);

  TdxCustomSpreadSheet* FSpreadSheet = nullptr;  // not owned
  std::unique_ptr<TdxSpreadSheetFindAndReplaceEngine> FEngine;
  std::vector<TdxFindAndReplaceDialogFoundReference> FFoundReferences;
  QTabBar* FTabs;
  QComboBox* FWhatFind;
  QComboBox* FWithReplace;
  QLabel* FWithReplaceLabel;
  QComboBox* FWithinRange;
  QComboBox* FSearchMode;
  QComboBox* FLookIn;
  QCheckBox* FMatchCase;
  QCheckBox* FEntireCell;
  QWidget* FOptionsGroup;
  QPushButton* FOptionsButton;
  QPushButton* FReplaceAllButton;
  QPushButton* FReplaceButton;
  QTreeWidget* FResults;
  QLabel* FFoundCellsInfo;
};

// The one dialog, made when first needed; null before that.
TdxSpreadSheetFindAndReplaceDialogForm* dxSpreadSheetFindAndReplaceDialog();
void ShowFindAndReplaceDialog(TdxCustomSpreadSheet& ASpreadSheet, int32_t APage, QWidget* AOwner);
// Called when a workbook the dialog may serve is destroyed.
void dxSpreadSheetFindAndReplaceDialogRelease(TdxCustomSpreadSheet& ASpreadSheet);
