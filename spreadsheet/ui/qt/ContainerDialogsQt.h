#pragma once

// Installs the dialogs that the comment, hyperlink, picture and protection actions open: the
// object format dialog, the hyperlink editor, the protection dialogs and the picture file chooser.
void dxSpreadSheetRegisterContainerDialogs();
