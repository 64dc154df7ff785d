#include "spreadsheet/ui/qt/ContainerDialogsQt.h"

#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/qt/CommentNoteEditor.h"
#include "spreadsheet/ui/qt/ContainerCustomizationDialog.h"
#include "spreadsheet/ui/qt/EditHyperlinkDialog.h"
#include "spreadsheet/ui/qt/ProtectDialogs.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

void dxSpreadSheetRegisterContainerDialogs() {
  TdxSpreadSheetContainerDialogHooks& hooks = dxSpreadSheetContainerDialogHooks();
  hooks.ShowContainerCustomizationDialog = [](TdxSpreadSheetContainer& AContainer, int32_t APage) {
    // A comment's own page (New and Edit Comment, a double click on it) is its note to type in;
    // its format pages stay those of the object dialog.
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(&AContainer);
        comment != nullptr && APage < 0)
      return ShowCommentNoteEditor(*comment, dxSpreadSheetDialogOwner());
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
    const QString file = dxSpreadSheetChooseFileToOpen(
        dxSpreadSheetDialogOwner(), dxSpreadSheetDialogString(ATitle), dxSpreadSheetPictureFileFilter());
    if (file.isEmpty()) return false;
    AFileName = dxSpreadSheetDialogFromQString(file);
    return true;
  };
}
