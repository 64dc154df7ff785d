#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "spreadsheet/model/SpreadSheetPersistentObject.h"
#include "spreadsheet/ui/SpreadSheetPageSetupDialogState.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TdxCustomSpreadSheet;
class TdxSpreadSheetTableView;

// A header's or footer's three texts as they print, on a piece of page: the page's top edge for a
// header, its bottom edge for a footer; the width shared by the texts' measured widths.
class TdxSpreadSheetPageSetupHeaderFooterPreview : public QWidget {
 public:
  TdxSpreadSheetPageSetupHeaderFooterPreview(bool AFooter, QWidget* AParent);
  // Right to left the left and right texts change places.
  void SetTexts(const QString& ALeft, const QString& ACenter, const QString& ARight, bool ARightToLeft);
  // The texts shown, left to right on the page, between bars (empty ones too).
  QString text() const;
  // Where each of the left, centre and right texts is drawn.
  std::array<QRect, 3> TextRects() const;
  QSize sizeHint() const override { return {320, 44}; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  bool FFooter;
  std::array<QString, 3> FTexts;  // as placed on the page: left, centre, right
};

// The page the dialog's values make, drawn small: the paper in its orientation, the margins as
// dotted lines and, when centred, a mark in the middle of the printed area.
class TdxSpreadSheetPageSetupPagePreview : public QWidget {
 public:
  explicit TdxSpreadSheetPageSetupPagePreview(QWidget* AParent);
  // APaperMm: portrait width and height; AMarginsInches by TdxSpreadSheetTableViewOptionsPrintPage::TMargin.
  void SetPage(QSizeF APaperMm, bool ALandscape, const std::array<double, 6>& AMarginsInches,
               bool ACenterHorizontally, bool ACenterVertically);
  // Where the paper is drawn, in the widget's pixels.
  QRectF PaperRect() const;
  QSize sizeHint() const override { return {160, 160}; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QSizeF FPaperMm{210, 297};
  bool FLandscape = false;
  std::array<double, 6> FMargins{};
  bool FCenterHorizontally = false, FCenterVertically = false;
};

// How the dialog shows itself while cells are picked for a reference box: folded to one box while
// a press in the sheet selects (psdvmAuto), or folded until its button unfolds it (psdvmCompact).
enum class TdxSpreadSheetPageSetupDialogViewMode : uint8_t { psdvmAuto, psdvmCompact };

// The modeless Page Setup dialog of one sheet: page, margins, header and footer, and the sheet's
// print area, titles and switches. OK, Print and Print Preview write every value back as one undo
// step (an invalid print area writes nothing and keeps the dialog open). While it is open, cells
// selected in the sheet fill the reference box that had the focus last.
class TdxSpreadSheetPageSetupDialogForm : public QDialog {
 public:
  TdxSpreadSheetPageSetupDialogForm(TdxSpreadSheetTableView& ASheet, QWidget* AOwner);
  ~TdxSpreadSheetPageSetupDialogForm() override;

  TdxSpreadSheetTableView* Sheet() const { return FSheet; }
  TdxCustomSpreadSheet* SpreadSheet() const { return FSpreadSheet; }
  TdxSpreadSheetPageSetupDialogState& State() { return *FState; }

  void Load();
  // Applies the controls' values; false when the print area is invalid (nothing applied).
  bool Apply();
  // OK: applies and closes unless the print area is invalid.
  void ApplyAndClose();
  // The workbook or the sheet goes: the dialog forgets them and closes.
  void Release();

  QTabWidget& Tabs() const { return *FTabs; }
  QRadioButton& rbPortrait() const { return *FPortrait; }
  QRadioButton& rbLandscape() const { return *FLandscape; }
  QRadioButton& rbAdjustTo() const { return *FAdjustToChoice; }
  QSpinBox& seAdjustTo() const { return *FAdjustTo; }
  QRadioButton& rbFitTo() const { return *FFitToChoice; }
  QSpinBox& seFitToWide() const { return *FFitToWide; }
  QSpinBox& seFitToTall() const { return *FFitToTall; }
  QComboBox& cbPaperSize() const { return *FPaperSize; }
  QLineEdit& teFirstPageNumber() const { return *FFirstPageNumber; }
  // By TdxSpreadSheetTableViewOptionsPrintPage::TMargin.
  QDoubleSpinBox& seMargin(size_t AMargin) const { return *FMargins[AMargin]; }
  QCheckBox& chkCenterHorizontally() const { return *FCenterHorizontally; }
  QCheckBox& chkCenterVertically() const { return *FCenterVertically; }
  QComboBox& cbHeader() const { return *FHeader; }
  QComboBox& cbFooter() const { return *FFooter; }
  TdxSpreadSheetPageSetupHeaderFooterPreview& lbHeaderPreview() const { return *FHeaderPreview; }
  TdxSpreadSheetPageSetupHeaderFooterPreview& lbFooterPreview() const { return *FFooterPreview; }
  QPushButton& btnCustomHeaderFooter() const { return *FCustomHeaderFooter; }
  QCheckBox& chkAlignWithMargins() const { return *FAlignWithMargins; }
  QCheckBox& chkScaleWithDocument() const { return *FScaleWithDocument; }
  QLineEdit& tePrintArea() const { return *FPrintArea; }
  QLineEdit& teRowsToRepeat() const { return *FRowsToRepeat; }
  QLineEdit& teColumnsToRepeat() const { return *FColumnsToRepeat; }
  QCheckBox& chkGridLines() const { return *FGridLines; }
  QCheckBox& chkHeadings() const { return *FHeadings; }
  QCheckBox& chkBlackAndWhite() const { return *FBlackAndWhite; }
  QCheckBox& chkDraft() const { return *FDraft; }
  QComboBox& cbComments() const { return *FComments; }
  QComboBox& cbErrors() const { return *FErrors; }
  QRadioButton& rbDownThenOver() const { return *FDownThenOver; }
  QRadioButton& rbOverThenDown() const { return *FOverThenDown; }
  QPushButton& btnOK() const { return *FOK; }
  QPushButton& btnCancel() const { return *FCancel; }
  QPushButton& btnPrint() const { return *FPrint; }
  QPushButton& btnPrintPreview() const { return *FPrintPreview; }
  TdxSpreadSheetPageSetupPagePreview& PagePreview() const { return *FPagePreview; }
  // Each reference box's button folds the dialog to the one box of the compact view.
  QToolButton& btnPrintArea() const { return *FPrintAreaButton; }
  QToolButton& btnRowsToRepeat() const { return *FRowsToRepeatButton; }
  QToolButton& btnColumnsToRepeat() const { return *FColumnsToRepeatButton; }
  // The compact view's box (read-only: it shows the area the sheet selects) and its button,
  // which unfolds the dialog.
  QLineEdit& beAreaSelector() const { return *FAreaSelector; }
  QToolButton& btnAreaSelector() const { return *FAreaSelectorButton; }
  // Folded: only the compact box shows, tabs and buttons hidden. It is folded while a reference
  // box is bound (it had the focus last) and either the view mode is psdvmCompact or it is
  // psdvmAuto and the sheet is selecting by a press.
  bool IsCompactView() const { return FCompactView; }
  TdxSpreadSheetPageSetupDialogViewMode ViewMode() const { return FViewMode; }
  void SetViewMode(TdxSpreadSheetPageSetupDialogViewMode AValue);
  // The sheet's controller began (rows, columns, cells) or ended (smNone) selecting by a press.
  void SelectionModeReported(TdxSpreadSheetTableViewSelectionMode AMode);
  QLabel& imgOrientation() const { return *FOrientationPicture; }
  QLabel& imgPageOrder() const { return *FPageOrderPicture; }

 private:
  void CreatePageTab();
  void CreateMarginsTab();
  void CreateHeaderFooterTab();
  void CreateSheetTab();
  void LocalizeCaptions();
  void FillHeaderFooterLists();
  void UpdatePreviews();
  void EditCustomHeaderFooter();
  void SelectionChanged();
  void PrintOrPreview(bool APreview);
  void Unsubscribe();

  TdxSpreadSheetTableView* FSheet;     // not owned; null once it went
  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
  std::unique_ptr<TdxSpreadSheetPageSetupDialogState> FState;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FDataToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&, TdxSpreadSheetTableView&>::Token FSelectionToken = 0;
  bool FLoading = false;
  QLineEdit* FLastReferenceBox = nullptr;
  bool FSelectingFromBox = false;
  // The compact view.
  TdxSpreadSheetPageSetupDialogViewMode FViewMode = TdxSpreadSheetPageSetupDialogViewMode::psdvmAuto;
  TdxSpreadSheetTableViewSelectionMode FReportedMode = TdxSpreadSheetTableViewSelectionMode::smNone;
  bool FCompactView = false;
  QLineEdit* FBoundBox = nullptr;  // the reference box the compact box stands for
  QWidget* FCompactPanel = nullptr;
  QWidget* FButtonRow = nullptr;
  QLineEdit* FAreaSelector = nullptr;
  QToolButton* FAreaSelectorButton = nullptr;
  QToolButton *FPrintAreaButton = nullptr, *FRowsToRepeatButton = nullptr, *FColumnsToRepeatButton = nullptr;
  QSize FUnfoldedSize;
  std::shared_ptr<IdxSpreadSheetListenerBase> FSelectionModeListener;
  void UpdateViewMode();
  void CreateCompactPanel(QLayout& ALayout);
  // While a reference box has the focus the sheet selects as it holds: whole rows, whole columns
  // or cells; its area is selected in the sheet.
  void ReferenceBoxEntered(QLineEdit& ABox);
  void ReferenceBoxLeft();
  void SetForcedSelectionMode(TdxSpreadSheetTableViewSelectionMode AMode);
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;
  // The sheet's selection when the dialog opened: selecting cells for the reference boxes changes
  // it, and it is given back when the dialog goes.
  std::vector<TRect> FSavedAreas;
  int32_t FSavedFocusedRow = 0, FSavedFocusedColumn = 0;
  void RestoreSelection();
  bool SheetAlive();

  QTabWidget* FTabs;
  QRadioButton *FPortrait, *FLandscape, *FAdjustToChoice, *FFitToChoice;
  QSpinBox *FAdjustTo, *FFitToWide, *FFitToTall;
  QComboBox* FPaperSize;
  QLineEdit* FFirstPageNumber;
  std::array<QDoubleSpinBox*, 6> FMargins{};
  QCheckBox *FCenterHorizontally, *FCenterVertically;
  QComboBox *FHeader, *FFooter;
  TdxSpreadSheetPageSetupHeaderFooterPreview *FHeaderPreview, *FFooterPreview;
  QLabel* FOrientationPicture = nullptr;  // the checked orientation's picture
  QLabel* FPageOrderPicture = nullptr;    // the checked page order's picture
  QPushButton* FCustomHeaderFooter;
  QCheckBox *FAlignWithMargins, *FScaleWithDocument;
  QLineEdit *FPrintArea, *FRowsToRepeat, *FColumnsToRepeat;
  QCheckBox *FGridLines, *FHeadings, *FBlackAndWhite, *FDraft;
  QComboBox *FComments, *FErrors;
  QRadioButton *FDownThenOver, *FOverThenDown;
  QPushButton *FOK, *FCancel, *FPrint, *FPrintPreview;
  TdxSpreadSheetPageSetupPagePreview* FPagePreview = nullptr;
  void UpdatePagePreview();
  // Labels and group boxes that take captions.
  std::vector<std::pair<QWidget*, const platform::ResourceString*>> FCaptioned;
};

// The one open dialog; null while none is.
TdxSpreadSheetPageSetupDialogForm* dxSpreadSheetPageSetupDialog();
// Opens the dialog on ASheet (owned by AOwner) or, while one is open, only brings it up; APage
// (0 Page, 1 Margins, 2 Header/Footer, 3 Sheet) chooses the tab when it is 0 or more.
void ShowPageSetupDialog(TdxSpreadSheetTableView& ASheet, int32_t APage, QWidget* AOwner);
// Called when a workbook is destroyed: a dialog on one of its sheets goes first.
void dxSpreadSheetPageSetupDialogRelease(TdxCustomSpreadSheet& ASpreadSheet);
