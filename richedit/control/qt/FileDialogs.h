#pragma once

#include <QString>
#include <QStringList>

#include "platform/core/String.h"
#include "richedit/formats/ImportExportHelper.h"

// The engine's file dialog filter ("Rich Text Format (*.rtf)|*.rtf|All Files (*.*)|*.*") as the
// toolkit's name filters ("Rich Text Format (*.rtf)", ...), one per pair, in order.
QStringList ToQtNameFilters(const String& AFilter);

// The open and save dialogs, the warning question and the repaint of the import and export front
// ends (richedit/formats) on the toolkit: the toolkit's own file dialogs over the active window
// (the engine's window handle is not a toolkit window), the chosen filter's index counted from 1.
class TdxQtImportExportUserInterface : public IdxImportExportUserInterface {
 public:
  bool ShowOpenFileDialog(TdxOpenFileDialog& ADialog, TdxWindowHandle AParent) override;
  bool ShowSaveFileDialog(TdxSaveFileDialog& ADialog, TdxWindowHandle AParent) override;
  bool ConfirmWarning(const String& AText, TdxWindowHandle AParent) override;
  void RepaintWindow(TdxWindowHandle AParent) override;
  // The toolkit's widget dialogs rather than the desktop's, so that the program looks the same
  // everywhere and tests can reach them.
  void SetUseNativeDialogs(bool AValue) { FUseNativeDialogs = AValue; }

 private:
  bool FUseNativeDialogs = true;
};

// The program's one instance, made the front ends' user interface unless one is set; a program
// calls it at start-up, after its application object exists.
TdxQtImportExportUserInterface& InstallQtImportExportUserInterface();
