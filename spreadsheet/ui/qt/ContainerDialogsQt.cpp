#include "spreadsheet/ui/qt/ContainerDialogsQt.h"

#include <QFileDialog>

#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/qt/ContainerCustomizationDialog.h"
#include "spreadsheet/ui/qt/EditHyperlinkDialog.h"
#include "spreadsheet/ui/qt/ProtectDialogs.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

void dxSpreadSheetRegisterContainerDialogs() {
  TdxSpreadSheetContainerDialogHooks& hooks = dxSpreadSheetContainerDialogHooks();
  hooks.ShowContainerCustomizationDialog = [](TdxSpreadSheetContainer& AContainer, int32_t APage) {
    return ShowContainerCustomizationDialog(AContainer, APage, dxSpreadSheetDialogOwner());
  };
  hooks.ShowEditHyperlinkDialog = [](TdxSpreadSheetTableView& ASheet, TdxSpreadSheetHyperlink* AHyperlink) {
    ShowEditHyperlinkDialog(ASheet, AHyperlink, dxSpreadSheetDialogOwner());
  };
  hooks.ShowProtectSheetDialog = [](TdxSpreadSheetTableView& ASheet) {
    ShowProtectSheetDialog(ASheet, dxSpreadSheetDialogOwner());
  };
  hooks.ShowProtectWorkbookDialog = [](TdxCustomSpreadSheet& ASpreadSheet) {
    ShowProtectWorkbookDialog(ASpreadSheet, dxSpreadSheetDialogOwner());
  };
  hooks.ChoosePictureFile = [](const String& ATitle, String& AFileName) {
    const QString file = QFileDialog::getOpenFileName(
        dxSpreadSheetDialogOwner(), dxSpreadSheetDialogString(ATitle), QString(),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
    if (file.isEmpty()) return false;
    AFileName = dxSpreadSheetDialogFromQString(file);
    return true;
  };
}
