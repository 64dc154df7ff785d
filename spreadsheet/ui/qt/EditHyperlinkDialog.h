#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "spreadsheet/ui/SpreadSheetHyperlinkEditState.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;
class TdxSpreadSheetHyperlink;
class TdxSpreadSheetTableView;

// Inserts, edits or removes a hyperlink of the selected cells or of the focused picture or
// shape. The window only mirrors TdxSpreadSheetHyperlinkEditState: every edit goes to the state
// and the controls show what it answers, so that nothing reaches the sheet before OK.
class TdxSpreadSheetEditHyperlinkDialogForm : public QDialog {
 public:
  // The result of the remove button.
  static constexpr int kRemoveLink = 2;

  TdxSpreadSheetEditHyperlinkDialogForm(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetHyperlink* AHyperlink,
                                        QWidget* AOwner);
  ~TdxSpreadSheetEditHyperlinkDialogForm() override;

  TdxSpreadSheetHyperlinkEditState& State() const { return *FState; }
  QToolButton& Tile(int32_t APage) const { return *FTiles[static_cast<size_t>(APage)]; }
  QLineEdit& edtTextToDisplay() const { return *FDisplayText; }
  QLineEdit& edtScreenTip() const { return *FScreenTip; }
  QLineEdit& edtAddress() const { return *FAddress; }
  QLineEdit& edtCellRef() const { return *FCellRef; }
  QTreeWidget& tvDocumentPlace() const { return *FTree; }
  QLineEdit& edtEmail() const { return *FEMail; }
  QLineEdit& edtSubject() const { return *FSubject; }
  QPushButton& btnOK() const { return *FOK; }
  QPushButton& btnRemoveLink() const { return *FRemove; }

  // Applies the dialog's result: OK saves, the remove button removes; one undo step each.
  void Apply(int AResult);

 private:
  void SetPage(int32_t APage);
  void Refresh();
  void Browse();

  std::unique_ptr<TdxSpreadSheetHyperlinkEditState> FState;
  std::array<QToolButton*, 3> FTiles{};
  std::array<QWidget*, 3> FPages{};
  QLabel* FDisplayTextLabel;
  QLineEdit* FDisplayText;
  QLineEdit* FScreenTip;
  QLineEdit* FAddress;
  QLineEdit* FCellRef;
  QTreeWidget* FTree;
  QLineEdit* FEMail;
  QLineEdit* FSubject;
  QPushButton* FOK;
  QPushButton* FRemove;
  bool FRefreshing = false;
};

void ShowEditHyperlinkDialog(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetHyperlink* AHyperlink,
                             QWidget* AOwner);
