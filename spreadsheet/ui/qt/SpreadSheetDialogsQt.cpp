#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "spreadsheet/ui/SpreadSheetActions.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/CellsModificationDialog.h"
#include "spreadsheet/ui/qt/ConditionalFormattingRuleEditDialog.h"
#include "spreadsheet/ui/qt/ContainerDialogsQt.h"
#include "spreadsheet/ui/qt/FindAndReplaceDialog.h"
#include "spreadsheet/ui/qt/FormatCellsDialog.h"
#include "spreadsheet/ui/qt/PageSetupDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetPrinting.h"
#include "spreadsheet/ui/qt/UnhideSheetDialog.h"

QString dxSpreadSheetDialogText(const platform::ResourceString& AText) {
  dxSpreadSheetRegisterUiTexts();
  return QString::fromStdU16String(platform::GetResourceString(AText));
}

QWidget*& dxSpreadSheetDialogOwner() {
  static QWidget* owner = nullptr;
  return owner;
}

std::function<void(const QString&, QMessageBox::Icon)>& dxSpreadSheetDialogMessage() {
  static std::function<void(const QString&, QMessageBox::Icon)> message = [](const QString& AText,
                                                                             QMessageBox::Icon AIcon) {
    QMessageBox box(AIcon, QApplication::applicationDisplayName(), AText, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  };
  return message;
}

void dxSpreadSheetShowDialogMessage(const QString& AText, QMessageBox::Icon AIcon) {
  if (dxSpreadSheetDialogMessage()) dxSpreadSheetDialogMessage()(AText, AIcon);
}

QString dxSpreadSheetPictureFileFilter() {
  return QStringLiteral("%1 (*.png *.jpg *.jpeg *.bmp *.gif);;%2 (*)")
      .arg(dxSpreadSheetDialogText(sdxSpreadSheetPictureFilesFilter),
           dxSpreadSheetDialogText(sdxSpreadSheetAllFilesFilter));
}

void dxSpreadSheetFitFileDialogColumns(QFileDialog& ADialog) {
  auto* list = ADialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (list == nullptr) return;  // the desktop's own dialog lays itself out
  for (const int column : {2, 3}) list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QString dxSpreadSheetChooseFileToOpen(QWidget* AOwner, const QString& ATitle, const QString& AFilter) {
  QFileDialog dialog(AOwner, ATitle, QString(), AFilter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dxSpreadSheetFitFileDialogColumns(dialog);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

void dxSpreadSheetRegisterDialogs() {
  dxSpreadSheetRegisterUiTexts();
  TdxSpreadSheetDialogHooks& hooks = dxSpreadSheetDialogHooks();
  hooks.ShowFindAndReplaceDialog = [](TdxCustomSpreadSheet& ASpreadSheet, int32_t APage) {
    ShowFindAndReplaceDialog(ASpreadSheet, APage, dxSpreadSheetDialogOwner());
  };
  hooks.ShowUnhideSheetDialog = [](TdxCustomSpreadSheet& ASpreadSheet) {
    ShowUnhideSheetDialog(ASpreadSheet, dxSpreadSheetDialogOwner());
  };
  hooks.ShowCellsModificationDialog = [](TdxSpreadSheetCellsModification& AModification, int32_t AMode,
                                         TdxCustomSpreadSheet*) {
    return ShowCellsModificationDialog(AModification, AMode, dxSpreadSheetDialogOwner());
  };
  hooks.ShowFormatCellsDialog = [](TdxSpreadSheetTableView& ASheet, int32_t APage) {
    ShowFormatCellsDialog(ASheet, APage, dxSpreadSheetDialogOwner());
  };

  TdxSpreadSheetPrintingHooks& printing = dxSpreadSheetPrintingHooks();
  printing.ConfirmSingleCellPrintArea = [](const String& AMessage) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    dxSpreadSheetDialogString(AMessage), QMessageBox::Ok | QMessageBox::Cancel,
                    dxSpreadSheetDialogOwner());
    return box.exec() == QMessageBox::Ok;
  };
  printing.ShowPageSetupDialog = [](TdxSpreadSheetTableView& ASheet, int32_t APage) {
    ShowPageSetupDialog(ASheet, APage, dxSpreadSheetDialogOwner());
  };
  printing.Print = [](TdxCustomSpreadSheet& ASpreadSheet) {
    dxSpreadSheetPrint(ASpreadSheet, dxSpreadSheetDialogOwner());
  };
  printing.PrintPreview = [](TdxCustomSpreadSheet& ASpreadSheet) {
    dxSpreadSheetShowPrintPreview(ASpreadSheet, dxSpreadSheetDialogOwner());
  };
  dxSpreadSheetRegisterConditionalFormattingDialogs();
  dxSpreadSheetRegisterContainerDialogs();
}
