#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogState.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TdxSpreadSheetTableView;

// The Format Cells dialog: six pages over TdxSpreadSheetCellStyleEditDialogState, which holds the
// values, the mixed-value rules and the save. The widgets show the state and write each change
// back into it at once; OK saves through the controller as one undo step.
class TdxSpreadSheetCellStyleEditDialogForm : public QDialog {
 public:
  // AActivePage -1 opens the page the last dialog showed.
  TdxSpreadSheetCellStyleEditDialogForm(QWidget* AOwner, int32_t AActivePage);
  ~TdxSpreadSheetCellStyleEditDialogForm() override;

  void Initialize(std::unique_ptr<TdxSpreadSheetCellStyleEditDialogCustomController> AController);
  void Load();
  void Save();

  TdxSpreadSheetCellStyleEditDialogState& State() const { return *FState; }
  QTabWidget& Pages() const { return *FPages; }
  // The page of a capability, or null while the controller lacks it.
  QWidget* Page(TdxSpreadSheetCellStyleEditDialogCapability APage) const;

  QListWidget* lbCategory = nullptr;
  QListWidget* lbNumberFormatTemplates = nullptr;
  QSpinBox* seDecimalPlaces = nullptr;
  QLabel* lbDecimalPlaces = nullptr;
  QCheckBox* cbUseThousandSeparator = nullptr;
  QLineEdit* teCustomFormatCode = nullptr;
  QLabel* lbSample = nullptr;
  QLabel* lbCategoryDescription = nullptr;
  QComboBox* ccbTextAlignHorz = nullptr;
  QComboBox* ccbTextAlignVert = nullptr;
  QSpinBox* seTextAlignHorzIndent = nullptr;
  QCheckBox* cbWrapText = nullptr;
  QCheckBox* cbShrinkToFit = nullptr;
  QCheckBox* cbMergeCells = nullptr;
  QLineEdit* teFontName = nullptr;
  QListWidget* lbFontNames = nullptr;
  QLineEdit* teFontStyle = nullptr;
  QListWidget* lbFontStyles = nullptr;
  QLineEdit* teFontSize = nullptr;
  QListWidget* lbFontSizes = nullptr;
  QComboBox* cbFontUnderline = nullptr;
  QCheckBox* cbFontStrikethrough = nullptr;
  QPushButton* btnFontReset = nullptr;
  QLabel* lbFontWarning = nullptr;
  QListWidget* lbLineStyles = nullptr;
  QPushButton* btnBordersNone = nullptr;
  QPushButton* btnBordersOutline = nullptr;
  QPushButton* btnBordersInside = nullptr;
  std::array<QToolButton*, 6> FBordersButtons{};
  QWidget* pbBordersPreview = nullptr;
  QToolButton* btnFillNoColor = nullptr;
  QComboBox* icbPatternStyle = nullptr;
  QCheckBox* cbLocked = nullptr;
  QCheckBox* cbHidden = nullptr;

 private:
  QWidget* CreateNumberPage();
  QWidget* CreateAlignmentPage();
  QWidget* CreateFontPage();
  QWidget* CreateBorderPage();
  QWidget* CreateFillPage();
  QWidget* CreateProtectionPage();
  void ShowState();
  void ShowNumberPage();
  void ShowBorders();
  void UpdateFontNote();

  std::unique_ptr<TdxSpreadSheetCellStyleEditDialogState> FState;
  QTabWidget* FPages;
  std::array<QWidget*, 6> FPageWidgets{};
  int32_t FActivePage;
  bool FShowing = false;  // widgets are being filled from the state: their signals change nothing
};

// Opens the dialog on a sheet's selection (APage -1: the page used last) and saves on OK.
void ShowFormatCellsDialog(TdxSpreadSheetTableView& ASheet, int32_t APage, QWidget* AOwner);
// The modal run of the dialog, replaceable so that tests can drive the form.
std::function<int(TdxSpreadSheetCellStyleEditDialogForm&)>& dxSpreadSheetFormatCellsDialogExec();
