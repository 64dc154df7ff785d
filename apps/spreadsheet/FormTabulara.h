#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "apps/common/BackstageLocations.h"
#include "apps/common/DocumentFlow.h"
#include "platform/core/Events.h"
#include "platform/core/String.h"

class QComboBox;
class QLabel;
class QTimer;
class QToolButton;
class TdxActionList;
class TdxAboutBrowser;
class TdxBasicAction;
class TdxCustomSpreadSheet;
class TdxSpreadSheetReportLnk;
class TdxRibbon;
class TdxRibbonBackstageView;
class TdxRibbonGalleryGroup;
class TdxRibbonGroup;
class TdxRibbonRecentDocumentsController;
class TdxRibbonStatusBar;
class TdxSpreadSheet;
class TdxSpreadSheetActionTarget;
class TdxSpreadSheetCustomGalleryAction;
class TdxSpreadSheetTableView;
class TdxSpreadSheetValueAction;
class TdxSpreadSheetWidget;
class TdxStatusBarKeyboardStatePanel;
class TfrmSplashScreen;
class TTabularaProgress;
class TUpdater;
namespace platform {
struct ResourceString;
class Variant;
class XkbKeyboard;
}  // namespace platform

// The spreadsheet program's main window: the ribbon with its backstage view, one workbook shown
// by the sheet widget, the status bar, and the actions the ribbon items run. It owns the file
// commands (new, open, save, save as, close) with their questions, the modified state and the
// caption that names the file, the settings files (TRecentDocuments.ini and TConfig.ini in the
// settings folder), the recent lists of the backstage view and the about page. Ctrl+N, Ctrl+O,
// Ctrl+S and Ctrl+P reach the window even while the cell editor has the focus.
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
  // True after any change of the undo history since the workbook was made, loaded or saved, or
  // a change the history keeps no step of that the workbook reports as its own (sheets added,
  // moved, renamed or hidden, a sheet's view options).
  bool Modified() const;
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
  // Asks for a file (".pdf" is added to a name without a suffix) and exports the active sheet to
  // it as its print options page it; true when the file was written. A failure raises the error,
  // and leaves an existing file as it was.
  bool ExportToPdf();
  // The window's own report link (A4, its own headings, colours and fonts, not the sheet's print
  // options), previewed by the File tab's Report Preview, whose Report Options edit it.
  TdxSpreadSheetReportLnk& SpreadSheetLink() const { return *FSpreadSheetLink; }
  TdxBasicAction& ReportPreviewAction() const { return *FReportPreviewAction; }
  // Asks whether to save a modified workbook; AContinue becomes false on Cancel or a failed save.
  void QuerySaveChanges(bool& AContinue);
  // Opens a recent document, after asking to save a modified workbook.
  bool OpenRecentDocument(const String& APath);

  // The status bar: the focused cell's reference, the modified indicator, the keyboard state.
  QLabel& CellReferencePanel() const { return *FCellReferencePanel; }
  QLabel& ModifiedPanel() const { return *FModifiedPanel; }
  QToolButton& ZoomButton() const { return *FZoomButton; }
  TdxStatusBarKeyboardStatePanel& KeyboardStatePanel() const { return *FKeyboardStatePanel; }
  TdxRibbonStatusBar& StatusBar() const { return *FStatusBar; }
  // How far a long step (a sort, a load, a save) has gone, in the status bar.
  TTabularaProgress& Progress() const { return *FProgress; }
  // The recent documents and folders (at most 19 each), read from TRecentDocuments.ini in the
  // settings folder at creation and written back when the window goes.
  TdxRibbonRecentDocumentsController& RecentDocumentsController() const {
    return *FRecentDocumentsController;
  }

  // The ribbon, its backstage view and galleries, and the actions their items run.
  TdxRibbon& Ribbon() const { return *FRibbon; }
  TdxRibbonBackstageView& BackstageView() const { return *FBackstageView; }
  TdxRibbonGalleryGroup& LocationsGallery() const { return *FLocations.Places; }
  TdxRibbonGalleryGroup& RecentDocumentsGallery() const { return *FLocations.RecentDocuments; }
  TdxRibbonGalleryGroup& RecentFoldersGallery() const { return *FLocations.RecentFolders; }
  QWidget& RecentDocumentsPane() const { return *FLocations.RecentDocumentsPane; }
  QWidget& RecentFoldersPane() const { return *FLocations.RecentFoldersPane; }
  TdxAboutBrowser& AboutBrowser() const { return *FAboutBrowser; }
  TdxActionList& ActionList() const { return *FActionList; }
  TdxSpreadSheetActionTarget& ActionTarget() const { return *FActionTarget; }
  TdxBasicAction& SaveAction() const { return *FSaveAction; }
  // The idle refresh of every action's state; the window runs it after commands and changes, and
  // on a 250 ms idle timer (zoom, protection and the cell editor report no event).
  void UpdateActions();
  // Runs an action the way a ribbon item does: errors are shown, never thrown on.
  void RunAction(TdxBasicAction& AAction);
  // A gallery item of the conditional formatting drop-down; a top or bottom rule asks for its
  // count first, and the rule with its count is one undo step.
  void ApplyConditionalFormattingGalleryValue(TdxSpreadSheetCustomGalleryAction& AGallery,
                                              const platform::Variant& AValue);

  // The backstage view's arrangement of the Open and Save As tabs.
  void ArrangeBackstageTab();
  // The update check the about page starts (off by default; it asks before connecting).
  TUpdater& Updater() const { return *FUpdater; }
  // The splash screen that showing the window closes; not owned (it frees itself).
  void SetSplashScreen(TfrmSplashScreen* AValue) { FSplashScreen = AValue; }

  // The dialogs of the window, replaceable so that the window can be driven without a user:
  // a question (Yes, No or Cancel), an error or information box, the file chooser (an empty
  // result is a cancel) and the password prompt (false for a cancel).
  std::function<QMessageBox::StandardButton(const QString& AText, const QString& ACaption)> OnAsk;
  std::function<void(const QString& AText, QMessageBox::Icon AIcon)> OnMessage;
  std::function<QString(bool ASave, const QString& AFilter, const QString& AInitialFolder)> OnChooseFile;
  std::function<bool(QString& APassword)> OnAskPassword;
  // A question before a step that loses work unless undone (deleting a sheet of data): true to go on.
  std::function<bool(const QString& AText)> OnConfirm;
  // A question with several answers (one button each, the first the default) and Cancel: the
  // index of the answer, -1 for Cancel.
  std::function<int32_t(const QString& ACaption, const QString& AText, const QStringList& AChoices)> OnChoose;
  // How many items (or what percent) a top or bottom rule marks; none for a cancel.
  std::function<std::optional<int32_t>(bool ATop, bool APercent)> OnAskRank;
  // The Caps Lock state as the window system reports it (none where it cannot tell), read when
  // the window is shown or activated; the keyboard panel follows the presses it sees in between.
  std::function<std::optional<bool>()> OnReadCapsLock;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  // The constructor's steps, in the order it runs them.
  void ConfigureWorkbook();
  void InstallDialogs();
  void InstallDocumentFlow();
  void CreateWidgets();
  void CreateUpdater();
  void CreateRecentLists();
  void SubscribeToWorkbook();
  // Loads APath; a failure raises what the user is told: the system's words where the file could
  // not be read, else the file's name with why it holds no workbook (damaged, of another kind, a
  // wrong password).
  void LoadNamingTheFile(const String& APath);
  // The warnings of the load of APath that just succeeded, in one message.
  void ShowLoadWarnings(const String& APath);
  void StartIdleRefresh();
  void CreateActions();
  void HideSheetHints();
  void CreateRibbon();
  // The tabs in the order the ribbon shows them (Formulas is CreateFunctionLibrary), and the
  // quick-access bar with the ribbon's context menu.
  void CreateFileTab();
  void CreateHomeTab();
  void CreateFontGroup(TdxRibbonGroup& AGroup);
  void CreateInsertTab();
  void CreatePageLayoutTab();
  void CreateDataTab();
  void CreateReviewTab();
  void CreateViewTab();
  void CreateQuickAccessBar();
  // The font name and size boxes and the colour buttons of the font group, bound to their actions.
  void BindValueBox(QComboBox& ABox, TdxSpreadSheetValueAction& AAction,
                    const std::function<platform::Variant(const QString&)>& AToValue,
                    const std::function<QString(const platform::Variant&)>& AToText);
  void AddColorButton(TdxRibbonGroup& AGroup, TdxSpreadSheetValueAction& AAction,
                      const platform::ResourceString& AAutomaticText);
  // A gallery of the page layout tab as a drop-down of its items, with its "more" command.
  void AddGallery(TdxRibbonGroup& AGroup, TdxSpreadSheetCustomGalleryAction& AAction, TdxBasicAction* AMore);
  // A gallery action's items as entries of AMenu, filled afresh each time the menu opens, ahead
  // of the entries the menu holds besides (grouped under their group captions, with pictures).
  void AddGalleryItems(QMenu& AMenu, TdxSpreadSheetCustomGalleryAction& AGallery);
  void FillGalleryItems(QMenu& AMenu, TdxSpreadSheetCustomGalleryAction& AGallery);
  // The conditional-formatting drop-down of the Home tab and the function library's galleries.
  void CreateConditionalFormattingMenu(TdxRibbonGroup& AGroup);
  void CreateFunctionLibrary(TdxRibbonGroup& AGroup);
  std::optional<int32_t> AskRank(bool ATop, bool APercent);
  void CreateBackstageView();
  void CreateStatusBar();
  void InstallSheetCommands();
  void FillRecentGalleries();
  void LoadConfig();
  void SaveConfig() const;
  String RecentDocumentsFile() const;
  String ConfigFile() const;
  void UpdateCellReference();
  // The modified light and its hint.
  void ShowModifiedState(bool AModified);
  // The status bar's zoom button shows the active sheet's zoom.
  void UpdateZoomCaption();
  // Before a sort: one cell selected (or one merged area) takes the region around it.
  void RestoreModifications(int32_t AModifications);
  bool SaveTo(const String& APath);
  // The save question before the workbook is replaced: true to go on.
  bool MayReplaceDocument();
  // An edit of a ribbon box, menu or gallery: errors shown, the sheet repainted, the actions updated.
  void RunEdit(const std::function<void()>& AEdit);
  void ScheduleActionUpdate();
  void CloseSplashScreen();
  void ReadLockKeys();
  QMessageBox::StandardButton Ask(const QString& AText, const QString& ACaption);
  void Message(const QString& AText, QMessageBox::Icon AIcon);

  std::unique_ptr<TdxSpreadSheet> FSpreadSheet;
  std::unique_ptr<TdxRibbonRecentDocumentsController> FRecentDocumentsController;
  std::unique_ptr<TdxSpreadSheetActionTarget> FActionTarget;
  std::unique_ptr<TdxActionList> FActionList;
  std::unique_ptr<TUpdater> FUpdater;
  // Widgets: children of the window, which owns them.
  TdxSpreadSheetWidget* FSpreadSheetWidget;
  TdxRibbon* FRibbon = nullptr;
  TdxRibbonBackstageView* FBackstageView = nullptr;
  TBackstageLocations FLocations;  // the widgets are the backstage view's
  TdxAboutBrowser* FAboutBrowser = nullptr;
  TdxRibbonStatusBar* FStatusBar = nullptr;
  QLabel* FCellReferencePanel = nullptr;
  QLabel* FModifiedPanel = nullptr;
  TdxStatusBarKeyboardStatePanel* FKeyboardStatePanel = nullptr;
  TTabularaProgress* FProgress = nullptr;
  std::unique_ptr<platform::XkbKeyboard> FKeyboard;
  QTimer* FActionUpdateTimer = nullptr;
  QToolButton* FZoomButton = nullptr;
  TdxBasicAction* FSaveAction = nullptr;  // in the action list
  TdxBasicAction* FSaveAsAction = nullptr;
  TdxBasicAction* FOpenAction = nullptr;
  TdxBasicAction* FExportToPdfAction = nullptr;
  TdxBasicAction* FReportPreviewAction = nullptr;
  std::unique_ptr<TdxSpreadSheetReportLnk> FSpreadSheetLink;
  TfrmSplashScreen* FSplashScreen = nullptr;
  bool fPrepared = false;
  bool FActionUpdatePending = false;
  String fCurrentFilePath;
  // The file of a one-sheet format that the user was told about: each save to it is no news.
  String fOneSheetWarnedPath;
  int32_t fDocumentModifications = 0;
  String fConfigFolder;
  // The save questions, loading and saving with their failures shown, the ribbon's commands.
  TDocumentFlow FFlow;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FHistoryToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&, TdxSpreadSheetTableView&>::Token FSelectionToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FActiveSheetToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FModifiedToken = 0;
};
