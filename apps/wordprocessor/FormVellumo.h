#pragma once

#include <QColor>
#include <QKeySequence>
#include <QMainWindow>
#include <QMessageBox>
#include <QToolButton>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "apps/common/BackstageLocations.h"
#include "apps/common/DocumentFlow.h"
#include "platform/core/String.h"

class TVellumoProgressIndicator;
class QLabel;
class QPrintDialog;
class QPrinter;
class TdxReportPreviewDialog;
class QSlider;
class QTimer;
class TAutoSaveThread;
class TdxAboutBrowser;
class TdxActionList;
class TdxBasicAction;
class TdxDocumentModel;
class TdxRibbon;
class TdxRibbonTab;
class TdxRibbonBackstageView;
class TdxRibbonGalleryGroup;
class TdxRibbonGroup;
class TdxRichEditControlCustomGalleryAction;
enum class TdxRichEditCommandId : uint16_t;
class TdxRibbonRecentDocumentsController;
class TdxRibbonStatusBar;
class TdxRichEditActionUpdater;
class TdxRichEditControl;
class TdxRichEditRulerHost;
class TdxRichEditView;
class TdxStatusBarKeyboardStatePanel;
class TVellumoStatusPanels;
class TfrmSplashScreen;
class TVellumoBorderGallery;
class TVellumoGalleryButton;
class QComboBox;
class TdxRichEditFontNameComboBox;
class TFormRecovery;
class TUpdater;
namespace platform {
class XkbKeyboard;
struct ResourceString;
}  // namespace platform

class QMenu;
class QPushButton;
class TdxRichEditControlAlphaColorValueAction;

// A colour gallery (font colour, text highlight, shading, page colour, shape fill and outline): the button
// applies the colour last chosen, its arrow opens the palette ("no colour of its own", the standard colours,
// More Colors...), and the glyph shows the chosen colour in a bar under the button's letter.
class TVellumoColorGallery : public QToolButton {
 public:
  TVellumoColorGallery(TdxRichEditControlAlphaColorValueAction& AAction, const QString& ALetter,
                       const QColor& AInitial, const QString& ANoColorCaption,
                       const std::vector<QColor>& APalette, QWidget* AParent);
  // None: no colour of its own (automatic text, no highlight).
  std::optional<QColor> Color() const { return FColor; }
  // Chooses AColor, as a click on its swatch does, and applies it to the selection.
  void Choose(std::optional<QColor> AColor);
  // The palette's swatches in order, the no-colour item first.
  const std::vector<QAction*>& Swatches() const { return FSwatches; }
  QAction* MoreColorsAction() const { return FMoreColors; }
  // Asks for another colour; the toolkit's colour dialog unless replaced (tests replace it).
  std::function<std::optional<QColor>(const QColor& ACurrent)> ChooseColor;

 private:
  void Apply();
  void RepaintGlyph();

  TdxRichEditControlAlphaColorValueAction& FAction;
  QString FLetter;
  std::optional<QColor> FColor;
  std::vector<QAction*> FSwatches;
  QAction* FMoreColors;
};

// The zoom slider's position of a zoom (1 = 100 %) and back.
int dxVellumoZoomSliderPosition(float AZoom);
float dxVellumoZoomOfSliderPosition(int APosition);

// Puts AFile in the print dialog's box of the file it prints to when "Print to File (PDF)" is
// chosen (the only choice on a machine without printers). The dialog would offer the document's
// name in the folder the program was started from; a name without a folder (a document never
// saved) is left to it. False when the dialog has no such box.
bool dxVellumoOfferPrintFile(QPrintDialog& ADialog, const QString& AFile);

// The document's printed pages as the preview shows them: the report link that lays the document
// out for print stays with the preview, which shows its report. ACaretPage: the printed page that
// holds the caret (in a header, a note or a text box, AScreenCaretPage, the page the screen shows
// it on).
struct TdxReportPreviewSource;
TdxReportPreviewSource dxVellumoPreviewSource(TdxDocumentModel& ADocumentModel, int32_t AScreenCaretPage,
                                              int32_t& ACaretPage);

// Which contextual tabs the selection calls for.
struct TVellumoContextTabs {
  bool Tables = false;
  bool Pictures = false;
  bool HeaderFooter = false;
};

// The word processor's main window "Scrivora": the editing control under the ribbon with its
// backstage view, the status bar with the zoom slider. It owns the file commands (New, Open,
// Save, Save As) with the question before a modified document is replaced or the window closes,
// the settings files (VRecentDocuments.ini and VConfig.ini in the settings folder), the recent
// lists, the auto-save worker with its recovery window, and the about page.
class TFormVellumo : public QMainWindow {
 public:
  // ARecoverFolder: where the backups live (empty: the data folder's "Recovery").
  explicit TFormVellumo(const String& ARecoverFolder = String());
  ~TFormVellumo() override;
  TFormVellumo(const TFormVellumo&) = delete;
  TFormVellumo& operator=(const TFormVellumo&) = delete;

  TdxRichEditControl& RichEdit() const { return *FRichEdit; }
  // Both rulers around the editor, shown as the control's ruler options and the view say.
  TdxRichEditRulerHost& RulerHost() const { return *FRulerHost; }
  TAutoSaveThread& AutoSave() const { return *FAutoSave; }
  TFormRecovery& Recovery() const { return *FRecovery; }
  TdxRibbon& Ribbon() const { return *FRibbon; }
  TdxRibbonBackstageView& BackstageView() const { return *FBackstageView; }
  TdxRibbonGalleryGroup& RecentDocumentsGallery() const { return *FLocations.RecentDocuments; }
  TdxRibbonGalleryGroup& RecentFoldersGallery() const { return *FLocations.RecentFolders; }
  TdxRibbonRecentDocumentsController& RecentDocumentsController() const {
    return *FRecentDocumentsController;
  }
  TdxAboutBrowser& AboutBrowser() const { return *FAboutBrowser; }
  TUpdater& Updater() const { return *FUpdater; }
  TdxActionList& ActionList() const { return *FActionList; }
  // Refreshes the editor's actions behind the ribbon's items.
  TdxRichEditActionUpdater& ActionUpdater() const { return *FActionUpdater; }
  QSlider& ZoomTrackBar() const { return *FZoomTrackBar; }
  QLabel& ZoomCaption() const { return *FZoomCaption; }
  QTimer& AutoSaveTimer() const { return *FAutoSaveTimer; }
  TdxRibbonStatusBar& StatusBar() const { return *FStatusBar; }
  // The progress of a long load, in the status bar; registered on every document the window shows.
  TVellumoProgressIndicator& ProgressIndicator() const { return *FProgressIndicator; }
  // The page, word count and language panels of the status bar.
  TVellumoStatusPanels& StatusPanels() const { return *FStatusPanels; }
  // The actions the dialog launchers run; hidden until the dialogs exist.
  TdxBasicAction& FontAction() const { return *FFontAction; }
  TdxBasicAction& ParagraphAction() const { return *FParagraphAction; }
  TdxBasicAction& InsertTableAction() const { return *FInsertTableAction; }
  TdxBasicAction& BordersShadingAction() const { return *FBordersShadingAction; }
  TdxBasicAction& ModifyTableStyleAction() const { return *FModifyTableStyleAction; }
  // The Review tab's Proofing group: the spelling options dialog and checking as you type.
  TdxBasicAction& SpellingOptionsAction() const { return *FSpellingOptionsAction; }
  TdxBasicAction& CheckAsYouTypeAction() const { return *FCheckAsYouTypeAction; }
  // The table tools' Borders drop-down: the border toggles and the pen they draw with.
  TVellumoBorderGallery& BorderGallery() const { return *FBorderGallery; }
  TVellumoColorGallery& FontColorGallery() const { return *FFontColorGallery; }
  // The Font group's name and size boxes, the Home tab's style gallery and the Page Setup
  // group's galleries of margins and paper sizes.
  TdxRichEditFontNameComboBox& FontNameBox() const { return *FFontNameBox; }
  QComboBox& FontSizeBox() const { return *FFontSizeBox; }
  TVellumoGalleryButton& StylesGallery() const { return *FStylesGallery; }
  TVellumoGalleryButton& MarginsGallery() const { return *FMarginsGallery; }
  TVellumoGalleryButton& PaperSizeGallery() const { return *FPaperSizeGallery; }
  TVellumoGalleryButton& TableStylesGallery() const { return *FTableStylesGallery; }
  // The ribbon's items over editor commands, in the order they were made.
  const std::vector<std::pair<TdxRichEditCommandId, TdxBasicAction*>>& EditorCommandActions() const {
    return FEditorCommandActions;
  }
  // The backstage view's printing buttons.
  QPushButton& PrintButton() const { return *FPrintButton; }
  QPushButton& PrintPreviewButton() const { return *FPrintPreviewButton; }
  QPushButton& PageSetupButton() const { return *FPageSetupButton; }
  TVellumoColorGallery& HighlightGallery() const { return *FHighlightGallery; }
  // Shading of the Paragraph group, of the Table Tools tab, the Page Layout tab's Page Color and
  // the Picture Tools tab's shape fill and outline.
  TVellumoColorGallery& ParagraphShadingGallery() const { return *FParagraphShadingGallery; }
  TVellumoColorGallery& CellShadingGallery() const { return *FCellShadingGallery; }
  TVellumoColorGallery& PageColorGallery() const { return *FPageColorGallery; }
  TVellumoColorGallery& ShapeFillGallery() const { return *FShapeFillGallery; }
  TVellumoColorGallery& ShapeOutlineGallery() const { return *FShapeOutlineGallery; }
  // The contextual tabs, shown while the selection calls for them.
  TdxRibbonTab& TablesTab() const { return *FTablesTab; }
  TdxRibbonTab& HeaderFooterTab() const { return *FHeaderFooterTab; }
  TdxRibbonTab& PicturesTab() const { return *FPicturesTab; }
  TdxBasicAction& PageSetupAction() const { return *FPageSetupAction; }
  // Printing: Print (Ctrl+P) asks for the printer first; Quick Print prints at once on the
  // default printer, and asks as Print does where there is none; Print Preview shows the pages.
  TdxBasicAction& PrintAction() const { return *FPrintAction; }
  TdxBasicAction& QuickPrintAction() const { return *FQuickPrintAction; }
  TdxBasicAction& PrintPreviewAction() const { return *FPrintPreviewAction; }
  TdxBasicAction& SaveAction() const { return *FSaveAction; }
  // Mail merge: the Mailings tab's Select Recipients binds the records of a CSV file (the file
  // chooser OnChooseMergeSource, empty: cancelled) to the document; Insert Merge Field and Mail
  // Merge... then name their fields and run the merge. A merge into a window shows its result in
  // a new window of the program, "Результат слияния", unsaved.
  TdxBasicAction& SelectRecipientsAction() const { return *FSelectRecipientsAction; }
  TdxRibbonTab& MailingsTab() const { return *FMailingsTab; }
  bool SelectMergeRecipients();
  // Binds the records of a CSV file; false (with the reason shown) when it does not read, and the
  // records bound before stay.
  bool BindMergeRecipients(const String& APath);
  std::function<QString(const QString& AInitialFolder)> OnChooseMergeSource;
  // The windows that merges into a window made, while they are open.
  std::vector<TFormVellumo*> MergedWindows() const;
  // Export to PDF (the backstage's button): the printed pages written to a PDF file the user
  // names (OnChooseExportFile); false when cancelled or failed.
  TdxBasicAction& ExportToPdfAction() const { return *FExportToPdfAction; }
  bool ExportToPdf();
  std::function<QString(const QString& AInitialPath)> OnChooseExportFile;
  // The PDF file Export to PDF and the print dialog offer: the document's name with .pdf, beside
  // the document; a document never saved has only its name ("Новый документ.pdf").
  QString PdfFileProposal() const;
  QPushButton& ExportToPdfButton() const { return *FExportToPdfButton; }

  // The file of the open document; empty for a new one and for one recovered from a backup.
  const String& CurrentFilePath() const { return fCurrentFilePath; }
  void SetCurrentFilePath(const String& AValue);
  // The name the title bar shows for the document ("file.docx", "Новый документ", ...).
  const QString& DocumentName() const { return FDocumentName; }
  void SetDocumentName(const QString& AValue);
  bool Prepared() const { return fPrepared; }
  bool Modified() const;

  // The first showing's work (FormShow): the splash goes, recovery is offered, the first argument
  // (a document, or a backup of the recovery folder) is opened, else a new document is made.
  void Prepare(const QStringList& AArguments);
  // The end the system asks for (SIGTERM): no question; a document with nothing unsaved leaves
  // no backup behind, an unsaved one its newest.
  void Terminate();
  // Prints the document as it stands (text being typed included); false when the dialog was
  // cancelled. AQuick: on the default printer without asking, where there is one.
  bool PrintDocument(bool AQuick);
  // The preview of the printed pages in a window of its own.
  void ShowPrintPreview();
  // The file commands. New and Open ask about unsaved changes first; they return whether they ran.
  bool NewDocument();
  bool OpenDocumentWithDialog(const QString& AInitialFolder = QString());
  bool LoadDocumentFromFile(const String& APath);
  // A backup of the recovery folder: loaded without a file path, named "<name> (восстановлен)".
  bool LoadRecoveredDocument(const QString& APath);
  bool SaveDocument();
  bool SaveDocumentAs();
  bool OpenRecentDocument(const String& APath);
  // "Документ изменен. Хотите сохранить документ?": true when the document may be replaced. Yes
  // whose save is cancelled or fails keeps everything.
  bool ConfirmDocumentSave();
  // Zoom: a factor above 5 goes back to 5; the slider follows.
  void SyncZoomTrackBar();
  // The active view's zoom as the user sees it (1 = 100 %).
  float Zoom() const;
  void SetZoom(float AValue);
  // The View tab's 100 % and Page Width: the zoom that shows the page as wide as the view.
  void FitPageWidth();
  TdxBasicAction& Zoom100Action() const { return *FZoom100Action; }
  TdxBasicAction& PageWidthAction() const { return *FPageWidthAction; }
  // Follows the zoom of the active view (the control reports the switch of views, the view its zoom).
  void WatchActiveViewZoom();
  // Which contextual tabs the selection calls for; UpdateContextTabs shows exactly those.
  TVellumoContextTabs ContextTabs() const;
  // Shows them once the current event is handled (ShowContextTabs at once).
  void UpdateContextTabs();
  void ShowContextTabs();
  // The backstage's recent galleries from the controller.
  void FillRecentGalleries();
  void UpdateActions();
  // A window command (its shortcut, the backstage): the editor's pending keys go in first.
  void RunAction(TdxBasicAction& AAction);
  void SetSplashScreen(TfrmSplashScreen* AValue) { FSplashScreen = AValue; }
  // The settings folder (VRecentDocuments.ini, VConfig.ini); empty when none could be made.
  const String& ConfigFolder() const { return fConfigFolder; }

  // The dialogs of the window, replaceable so that it can be driven without a user: the question
  // (Yes, No or Cancel), a message, and the file chooser (empty: cancelled).
  std::function<QMessageBox::StandardButton(const QString& AText, const QString& ACaption)> OnAsk;
  std::function<void(const QString& AText, QMessageBox::Icon AIcon)> OnMessage;
  std::function<QString(bool ASave, const QString& AInitialFolder)> OnChooseFile;
  // The print dialog over a printer set up for the document (false: cancelled), the preview's
  // modal showing, and the default printer's name (empty: none).
  std::function<bool(QPrinter& APrinter)> OnPrintDialog;
  std::function<void(TdxReportPreviewDialog& ADialog)> OnPrintPreview;
  std::function<QString()> OnDefaultPrinter;
  // The Caps Lock state as the window system reports it (none where it cannot tell), read when
  // the window is shown or activated; the keyboard panel follows the presses it sees in between.
  std::function<std::optional<bool>()> OnReadCapsLock;
  // The paper the user's locale names (width, height in twips; none where it names none: unset,
  // the C locale, or no C library that tells), read for each new blank document.
  std::function<std::optional<std::pair<int32_t, int32_t>>()> OnReadSystemPaper;
  // A new blank document's paper (width, height in twips): the system's when it names one, else
  // Letter under the localizer's locales that use it (the United States, Canada, Mexico...), A4
  // under every other.
  static std::pair<int32_t, int32_t> NewDocumentPaper(
      uint32_t ALocaleId, const std::optional<std::pair<int32_t, int32_t>>& ASystemPaper);
  TdxStatusBarKeyboardStatePanel& KeyboardStatePanel() const { return *FKeyboardStatePanel; }

 protected:
  // The window's own events run through the editor's runner, as the editor's do.
  bool event(QEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  // The file keys pressed where no shortcut took them: in the editor, or risen to the window.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  // The constructor's steps, in the order it runs them.
  void InstallDialogs();
  void InstallDocumentFlow();
  void LoadDictionaries();
  void CreateAutoSave(const String& ARecoverFolder);
  void CreateWidgets();
  void CreateEditor(QWidget& AClient);
  void CreateRecovery();
  void CreateUpdater();
  void CreateRecentLists();
  void StartAutoSaveTimer();
  void SubscribeToEditor();
  void StartIdleRefresh();
  void CreateActions();
  // The window a merge into a window writes into: a new one of the program's, owned by this one.
  TFormVellumo* CreateMergedWindow();
  // The handler that answers a merge's target on the document model shown now.
  void HookMergeTarget();
  void UnhookMergeTarget();
  // The groups the Editing Permissions dialog offers, on the document model shown now.
  void OfferUserGroups();
  // The ribbon's tabs, groups and buttons (VellumoRibbon.cpp).
  void CreateRibbon();
  // Its steps: one per tab and contextual tab, the quick-access bar; the items of the editor's
  // commands (EditorCommand), its colour galleries and its galleries of presets.
  void CreateFileTab();
  void CreateHomeTab();
  void CreateFontGroup(TdxRibbonGroup& AFont);
  void CreateInsertTab();
  void CreatePageLayoutTab();
  void CreateReferencesTab();
  void CreateMailingsTab();
  void CreateReviewTab();
  void CreateViewTab();
  void CreateTableToolsTab();
  void CreateHeaderFooterTab();
  void CreatePictureToolsTab();
  void CreateQuickAccessBar();
  TdxBasicAction& EditorCommand(TdxRichEditCommandId AId);
  // A small drop-down of editor commands, showing the first one's glyph.
  QToolButton& AddCommandDropDown(TdxRibbonGroup& AGroup, const platform::ResourceString& ACaption,
                                  std::initializer_list<TdxRichEditCommandId> AIds);
  TVellumoColorGallery* AddColorGallery(TdxRibbonGroup& AGroup, TdxRichEditCommandId AId,
                                        const platform::ResourceString& ACaption, const char* ALetter,
                                        const QColor& AInitial, const platform::ResourceString& ANoColor,
                                        const std::vector<QColor>& APalette);
  TVellumoGalleryButton* AddGalleryButton(TdxRibbonGroup& AGroup,
                                          TdxRichEditControlCustomGalleryAction* AAction,
                                          const platform::ResourceString& ACaption);
  void CreateBackstageView();
  void ArrangeBackstageTab();
  void CreateStatusBar();
  void ReadLockKeys();
  void LoadConfig();
  void SaveConfig() const;
  String RecentDocumentsFile() const;
  String ConfigFile() const;
  void DocumentLoaded(const String& APath);
  // A document the editor opened by itself (a file dropped on it from a file manager) becomes the
  // window's as one it opens: its name, the recent list, the backups.
  void AdoptEditorsDocument();
  // The quick styles of a new document: body text and three heading levels.
  void AddQuickStyles();
  // The new blank document's page takes NewDocumentPaper's size; its margins stay.
  void ApplyNewDocumentPaper();
  // One edit reaches the window as one or more content notifications within one turn of the
  // event loop: they count as one change, added when the turn is over (or before the worker
  // is asked anything).
  void CountChange();
  void FlushChangeCount();
  void DocumentSaved(const String& APath);
  bool SaveTo(const String& APath);
  // Runs a reader that replaces the document (its failure shown after AFailureText, the document
  // kept); true when it loaded, and then the backups of the document it replaced are gone.
  bool ReplaceDocument(const std::function<void()>& ALoad, const QString& AFailureText);
  std::vector<uint8_t> TakeDocumentImage() const;
  void Message(const QString& AText, QMessageBox::Icon AIcon);

  std::unique_ptr<TdxRibbonRecentDocumentsController> FRecentDocumentsController;
  std::unique_ptr<TdxActionList> FActionList;
  std::unique_ptr<TUpdater> FUpdater;
  std::unique_ptr<TAutoSaveThread> FAutoSave;
  TdxRichEditControl* FRichEdit = nullptr;
  std::unique_ptr<TdxRichEditRulerHost> FRulerHost;
  TdxRibbon* FRibbon = nullptr;
  TdxRibbonTab* FTablesTab = nullptr;        // owned by the ribbon
  TdxRibbonTab* FHeaderFooterTab = nullptr;  // owned by the ribbon
  TdxRibbonTab* FPicturesTab = nullptr;      // owned by the ribbon
  TdxRibbonTab* FMailingsTab = nullptr;      // owned by the ribbon
  TdxRibbonBackstageView* FBackstageView = nullptr;
  TBackstageLocations FLocations;  // the widgets are the backstage view's
  TdxAboutBrowser* FAboutBrowser = nullptr;
  TFormRecovery* FRecovery = nullptr;
  TdxRibbonStatusBar* FStatusBar = nullptr;
  std::shared_ptr<TVellumoProgressIndicator> FProgressIndicator;
  void RegisterProgressIndicator();
  QLabel* FModifiedPanel = nullptr;
  std::unique_ptr<TVellumoStatusPanels> FStatusPanels;
  TdxStatusBarKeyboardStatePanel* FKeyboardStatePanel = nullptr;
  std::unique_ptr<platform::XkbKeyboard> FKeyboard;
  QSlider* FZoomTrackBar = nullptr;
  QLabel* FZoomCaption = nullptr;
  QTimer* FAutoSaveTimer = nullptr;
  QTimer* FActionUpdateTimer = nullptr;
  TdxRichEditActionUpdater* FActionUpdater = nullptr;
  // The file commands' keys and their actions; true when AEvent is one of them and it ran.
  bool FileKeyPressed(const QKeyEvent& AEvent);
  // Where Save As starts: the folder of the document's file, else the user's documents folder.
  QString DocumentFolder() const;
  std::vector<std::pair<QKeySequence, TdxBasicAction*>> FFileKeys;
  TdxBasicAction* FNewAction = nullptr;
  TdxBasicAction* FOpenAction = nullptr;
  TdxBasicAction* FSaveAction = nullptr;
  TdxBasicAction* FUndoAction = nullptr;  // the editor's, on the Home tab and the quick-access bar
  TdxBasicAction* FRedoAction = nullptr;
  TdxBasicAction* FSaveAsAction = nullptr;
  TdxBasicAction* FFontAction = nullptr;
  TdxBasicAction* FParagraphAction = nullptr;
  TdxBasicAction* FPageSetupAction = nullptr;
  TdxBasicAction* FRecoverAction = nullptr;
  TdxBasicAction* FPrintAction = nullptr;
  TdxBasicAction* FQuickPrintAction = nullptr;
  TdxBasicAction* FPrintPreviewAction = nullptr;
  TdxBasicAction* FInsertTableAction = nullptr;
  TdxBasicAction* FBordersShadingAction = nullptr;
  TdxBasicAction* FModifyTableStyleAction = nullptr;
  TdxBasicAction* FSpellingOptionsAction = nullptr;
  TdxBasicAction* FExportToPdfAction = nullptr;
  TdxBasicAction* FZoom100Action = nullptr;
  TdxBasicAction* FPageWidthAction = nullptr;
  TdxBasicAction* FSelectRecipientsAction = nullptr;
  QPushButton* FExportToPdfButton = nullptr;
  TdxBasicAction* FCheckAsYouTypeAction = nullptr;
  TVellumoBorderGallery* FBorderGallery = nullptr;  // owned by its ribbon group
  TVellumoColorGallery* FFontColorGallery = nullptr;
  TdxRichEditFontNameComboBox* FFontNameBox = nullptr;
  QComboBox* FFontSizeBox = nullptr;
  TVellumoGalleryButton* FStylesGallery = nullptr;
  TVellumoGalleryButton* FMarginsGallery = nullptr;
  TVellumoGalleryButton* FPaperSizeGallery = nullptr;
  TVellumoGalleryButton* FTableStylesGallery = nullptr;
  std::vector<std::pair<TdxRichEditCommandId, TdxBasicAction*>> FEditorCommandActions;  // not owned
  QPushButton* FPrintButton = nullptr;
  QPushButton* FPrintPreviewButton = nullptr;
  QPushButton* FPageSetupButton = nullptr;
  TVellumoColorGallery* FHighlightGallery = nullptr;
  TVellumoColorGallery* FParagraphShadingGallery = nullptr;
  TVellumoColorGallery* FCellShadingGallery = nullptr;
  TVellumoColorGallery* FPageColorGallery = nullptr;
  TVellumoColorGallery* FShapeFillGallery = nullptr;
  TVellumoColorGallery* FShapeOutlineGallery = nullptr;
  TfrmSplashScreen* FSplashScreen = nullptr;
  bool fPrepared = false;
  bool fTerminating = false;
  // The document shown was recovered from a backup (a backup opened now takes another window).
  bool FRecoveredDocument = false;
  // Loading replaces the content: its changes are no edits of the user's.
  bool FLoading = false;
  bool FContextTabsUpdatePending = false;  // UpdateContextTabs waits for the event loop
  bool FChangePending = false;
  String fCurrentFilePath;
  QString FDocumentName;
  String fConfigFolder;
  String fRecoverFolder;
  TdxDocumentModel* FMergeTargetModel = nullptr;  // not owned: the model the handler is on
  uint64_t FMergeTargetToken = 0;
  // The save question, loading and saving with their failures shown.
  TDocumentFlow FFlow;
  std::vector<std::function<void()>> FSubscriptions;
  TdxRichEditView* FZoomView = nullptr;
  uint64_t FZoomToken = 0;
};
