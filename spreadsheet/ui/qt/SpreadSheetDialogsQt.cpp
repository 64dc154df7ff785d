#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

#include <QApplication>

#include "spreadsheet/ui/SpreadSheetActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/CellsModificationDialog.h"
#include "spreadsheet/ui/qt/ContainerDialogsQt.h"
#include "spreadsheet/ui/qt/FindAndReplaceDialog.h"
#include "spreadsheet/ui/qt/FormatCellsDialog.h"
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
  dxSpreadSheetRegisterContainerDialogs();
}
