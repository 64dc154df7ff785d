#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <functional>
#include <memory>

#include "platform/core/Events.h"
#include "platform/core/String.h"

class QAction;
class QLabel;
class QMenu;
class TdxSpreadSheet;
class TdxCustomSpreadSheet;
class TdxSpreadSheetTableView;
class TdxSpreadSheetWidget;
class TdxRibbonRecentDocumentsController;

// The spreadsheet program's main window: one workbook shown by the sheet widget, the file
// commands (new, open, save, save as, close) with their questions, the modified state in the
// status bar and the caption that names the file. The window owns the workbook.
class TFormTabulara : public QMainWindow {
 public:
  TFormTabulara();
  ~TFormTabulara() override;
  TFormTabulara(const TFormTabulara&) = delete;
  TFormTabulara& operator=(const TFormTabulara&) = delete;

  TdxSpreadSheet& SpreadSheet() const { return *FSpreadSheet; }
  TdxSpreadSheetWidget& SpreadSheetWidget() const { return *FSpreadSheetWidget; }

  // The file the workbook was loaded from or last saved to; empty for one never saved. Setting it
  // sets the caption to the path's file name followed by " - Gridora".
  const String& CurrentFilePath() const { return fCurrentFilePath; }
  void SetCurrentFilePath(const String& AValue);
  // True after any change of the undo history since the workbook was made, loaded or saved.
  bool Modified() const { return fDocumentModifications != 0; }
  void SetModified(bool AValue);

  // Loads APath into the workbook. A failure shows "Файл не является документом Gridora" with the
  // reader's message (nothing for a cancelled password prompt) and keeps the workbook, the path,
  // the caption and Modified as they were.
  bool LoadDocumentFromFile(const String& APath);
  // Asks to save a modified workbook, then for a file to open.
  bool OpenDocumentWithDialog(const String& AInitialFolder);
  // A new workbook of one sheet, after asking to save a modified one.
  void NewDocument();
  // Saves to the current path (Save As without one); true when the workbook was written.
  bool SaveDocument();
  bool SaveDocumentAs();
  // Asks whether to save a modified workbook; AContinue becomes false on Cancel or a failed save.
  void QuerySaveChanges(bool& AContinue);

  // The status bar's texts: the focused cell's reference and the modified indicator.
  QLabel& CellReferencePanel() const { return *FCellReferencePanel; }
  QLabel& ModifiedPanel() const { return *FModifiedPanel; }
  QAction& SaveAction() const { return *FSaveAction; }
  // The recent documents and folders (at most 19 each), read from TRecentDocuments.ini in the
  // settings folder at creation and written back when the window goes.
  TdxRibbonRecentDocumentsController& RecentDocumentsController() const {
    return *FRecentDocumentsController;
  }
  // Opens a recent document, after asking to save a modified workbook.
  bool OpenRecentDocument(const String& APath);

  // The dialogs of the window, replaceable so that the window can be driven without a user:
  // a question (Yes, No or Cancel), an error or information box, the file chooser (an empty
  // result is a cancel) and the password prompt (false for a cancel).
  std::function<QMessageBox::StandardButton(const QString& AText, const QString& ACaption)> OnAsk;
  std::function<void(const QString& AText, QMessageBox::Icon AIcon)> OnMessage;
  std::function<QString(bool ASave, const QString& AFilter, const QString& AInitialFolder)> OnChooseFile;
  std::function<bool(QString& APassword)> OnAskPassword;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void CreateActions();
  void FillRecentMenu(QMenu& AMenu);
  String RecentDocumentsFile() const;
  void UpdateCellReference();
  void RestoreModifications(int32_t AModifications);
  bool SaveTo(const String& APath);
  QMessageBox::StandardButton Ask(const QString& AText, const QString& ACaption);
  void Message(const QString& AText, QMessageBox::Icon AIcon);

  std::unique_ptr<TdxSpreadSheet> FSpreadSheet;
  std::unique_ptr<TdxRibbonRecentDocumentsController> FRecentDocumentsController;
  TdxSpreadSheetWidget* FSpreadSheetWidget;  // the central widget: the window owns it
  QLabel* FCellReferencePanel;               // in the status bar: the window owns it
  QLabel* FModifiedPanel;                    // in the status bar: the window owns it
  QAction* FSaveAction = nullptr;            // owned by the window
  String fCurrentFilePath;
  int32_t fDocumentModifications = 0;
  String fConfigFolder;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FHistoryToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&, TdxSpreadSheetTableView&>::Token FSelectionToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FActiveSheetToken = 0;
};
