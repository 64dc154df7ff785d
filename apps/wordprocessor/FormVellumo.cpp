#include "apps/wordprocessor/FormVellumo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#if defined(__GLIBC__)
#include <langinfo.h>
#endif
#include <exception>

#include "apps/common/AboutPage.h"
#include "apps/common/AppCommonTexts.h"
#include "apps/common/AppFolders.h"
#include "apps/common/BackstageLocations.h"
#include "apps/common/DocumentFlow.h"
#include "apps/common/RecentDocumentController.h"
#include "apps/common/SplashScreen.h"
#include "apps/common/UpdateOfferDialog.h"
#include "apps/common/Updater.h"
#include "apps/common/WindowAction.h"
#include "apps/common/WindowSettings.h"
#include "apps/wordprocessor/AutoSave.h"
#include "apps/wordprocessor/FormRecovery.h"
#include "apps/wordprocessor/VellumoMailMerge.h"
#include "apps/wordprocessor/VellumoProgress.h"
#include "apps/wordprocessor/VellumoSpelling.h"
#include "apps/wordprocessor/VellumoStartup.h"
#include "apps/wordprocessor/VellumoStatusPanels.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/printing/qt/ReportPreview.h"
#include "platform/system/XkbKeyboard.h"
#include "platform/text/Case.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "platform/ui/qt/RibbonGallery.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/control/UserCommandRunner.h"
#include "richedit/control/qt/GuardedEvents.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlAction.h"
#include "richedit/control/qt/RichEditControlPrintAction.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/dialogs/MergeFormCommands.h"
#include "richedit/dialogs/RangeEditingPermissionsFormController.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/TableStyleFormController.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/ServiceManager.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/qt/SpellingForms.h"
#include "richedit/view/RichEditPrinter.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace {

// The word processor's product number for the update check.
constexpr int32_t kVellumoProductNumber = 65;
// The auto-save timer's interval unless VConfig.ini says otherwise.
constexpr int kAutoSaveIntervalMs = 100000;
// The zoom slider's steps: 100 % in the middle, 10 % at the left end and 500 % (the control's
// largest zoom in the window) at the right, each half on a logarithmic scale, so that a pixel of
// the slider changes the zoom by about the same share everywhere.
constexpr int kZoomSliderSteps = 1000;

int ZoomPercent(float AZoom) { return static_cast<int>(std::lround(AZoom * 100.0f)); }

QString VellumoText(const platform::ResourceString& AText) {
  return dxToQString(platform::GetResourceString(AText));
}

// The document of a window that a merge into a window writes into.
class TVellumoMergeTarget : public IdxMailMergeTargetDocument {
 public:
  explicit TVellumoMergeTarget(TFormVellumo* AWindow) : FWindow(AWindow) {}
  TdxDocumentModel* DocumentModel() const override {
    return FWindow != nullptr ? FWindow->RichEdit().DocumentModel() : nullptr;
  }

 private:
  QPointer<TFormVellumo> FWindow;
};

// The groups the Editing Permissions dialog offers. Everyone comes first: it is the group a
// protected document lets edit a range whoever opens it, and without it a new document, naming no
// group yet, would offer none. The groups the document names itself (from a file) follow.
class TVellumoUserGroups : public IdxUserGroupListService {
 public:
  explicit TVellumoUserGroups(const TdxDocumentModel& AModel) : FModel(AModel) {}
  std::vector<String> GetUserGroups() const override {
    std::vector<String> groups{u"Everyone"};
    const TdxRangePermissionInfoCache& cache = *TdxDocumentCache::Of(&FModel).RangePermissionInfoCache();
    for (int32_t i = 0; i < cache.Count(); ++i) {
      const String& group = cache.GetItem(i).Group();
      if (!group.empty() && std::none_of(groups.begin(), groups.end(), [&](const String& AKnown) {
            return platform::text::AnsiSameText(AKnown, group);
          }))
        groups.push_back(group);
    }
    return groups;
  }

 private:
  const TdxDocumentModel& FModel;  // owns this service
};

// The paper of the C library's LC_PAPER category (the process took its locale from the
// environment at start), in twips; none for the C locale or where the library does not tell.
std::optional<std::pair<int32_t, int32_t>> ReadSystemPaper() {
#if defined(__GLIBC__)
  const char* name = std::setlocale(LC_PAPER, nullptr);
  if (name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
      std::strncmp(name, "C.", 2) == 0)
    return std::nullopt;
  // The library hands these numbers over in the pointer's place.
  const auto millimetres = [](nl_item AItem) {
    const char* value = nl_langinfo(AItem);
    uint32_t number = 0;
    std::memcpy(&number, &value, sizeof(number));
    return number;
  };
  const uint32_t width = millimetres(_NL_PAPER_WIDTH);
  const uint32_t height = millimetres(_NL_PAPER_HEIGHT);
  if (width == 0 || height == 0 || width > 2000 || height > 2000) return std::nullopt;
  // Letter is named to the millimetre; its size is whole inches.
  if (width == 216 && height == 279) return std::pair<int32_t, int32_t>{12240, 15840};
  const auto twips = [](uint32_t AMillimetres) {
    return static_cast<int32_t>(std::lround(AMillimetres * 1440.0 / 25.4));
  };
  return std::pair<int32_t, int32_t>{twips(width), twips(height)};
#else
  return std::nullopt;
#endif
}

}  // namespace

TFormVellumo::TFormVellumo(const String& ARecoverFolder)
    : FRecentDocumentsController(std::make_unique<TdxRibbonRecentDocumentsController>()),
      FActionList(std::make_unique<TdxActionList>()) {
  RegisterVellumoTexts();
  dxRegisterAppCommonTexts();
  setWindowTitle(VellumoText(sVellumoProductName));
  InstallDialogs();
  InstallDocumentFlow();
  LoadDictionaries();
  // Folders first: the recent lists, the settings and the backups live there.
  CreateAutoSave(ARecoverFolder);
  CreateWidgets();
  CreateRecovery();
  CreateUpdater();
  CreateRecentLists();
  StartAutoSaveTimer();
  SubscribeToEditor();
  StartIdleRefresh();
  FAboutBrowser->ShowPage({VellumoText(sVellumoProductName), VellumoText(sVellumoAboutDescription),
                           VellumoText(sVellumoAboutTerms), QString(), QString()});
  SetDocumentName(VellumoText(sVellumoNewDocument));
  SyncZoomTrackBar();
}

void TFormVellumo::InstallDialogs() {
  OnAsk = [this](const QString& AText, const QString& ACaption) {
    return dxAskYesNoCancel(this, AText, ACaption);
  };
  OnMessage = [this](const QString& AText, QMessageBox::Icon AIcon) {
    dxShowMessage(isVisible() ? this : nullptr, VellumoText(sVellumoProductName), AText, AIcon);
  };
  OnChooseFile = [this](bool ASave, const QString& AInitialFolder) {
    const QString filter = VellumoText(sVellumoFileFilter);
    if (!ASave) return QFileDialog::getOpenFileName(this, QString(), AInitialFolder, filter);
    QFileDialog dialog(this, QString(), AInitialFolder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("docx"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
  OnChooseMergeSource = [this](const QString& AInitialFolder) {
    QFileDialog dialog(this, VellumoText(sVellumoMergeSourceTitle), AInitialFolder,
                       VellumoText(sVellumoMergeSourceFilter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
  OnChooseExportFile = [this](const QString& AInitialPath) {
    QFileDialog dialog(this, QString(), AInitialPath, VellumoText(sVellumoPdfFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
  OnPrintDialog = [this](QPrinter& APrinter) {
    QPrintDialog dialog(&APrinter, this);
    dxVellumoOfferPrintFile(dialog, PdfFileProposal());
    return dialog.exec() == QDialog::Accepted;
  };
  OnPrintPreview = [](TdxReportPreviewDialog& ADialog) { ADialog.exec(); };
  OnDefaultPrinter = [] { return QPrinterInfo::defaultPrinterName(); };
  OnReadSystemPaper = [] { return ReadSystemPaper(); };
  OnReadCapsLock = [this]() -> std::optional<bool> {
    // Only an X11 display is asked; its connection is made on first use.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    if (FKeyboard == nullptr) FKeyboard = std::make_unique<platform::XkbKeyboard>();
    return FKeyboard->CapsLockOn();
  };
}

void TFormVellumo::InstallDocumentFlow() {
  // Through the replaceable dialogs, so that a test's answers reach the flow too.
  FFlow.OnAsk = [this](const QString& AText, const QString& ACaption) { return OnAsk(AText, ACaption); };
  FFlow.OnMessage = [this](const QString& AText, QMessageBox::Icon AIcon) { Message(AText, AIcon); };
  FFlow.OnModified = [this] { return Modified(); };
  FFlow.OnSave = [this] { SaveDocument(); };
}

void TFormVellumo::LoadDictionaries() {
  // The spell checker's dictionaries: loaded by the spelling support once it hooks in.
  if (const auto& loadDictionaries = dxVellumoLoadDictionariesHook()) {
    const String folder = dxVellumoDictionaryFolder(dxFromQString(QCoreApplication::applicationDirPath()));
    loadDictionaries(
        std::vector<TVellumoDictionary>(std::begin(kVellumoDictionaries), std::end(kVellumoDictionaries)),
        folder);
  }
}

void TFormVellumo::CreateAutoSave(const String& ARecoverFolder) {
  fConfigFolder = dxAppConfigFolder();
  String recoverFolder = ARecoverFolder;
  if (recoverFolder.empty()) {
    const String data = dxAppDataFolder();
    if (!data.empty()) recoverFolder = data + u"/Recovery";
  }
  fRecoverFolder = recoverFolder;
  FAutoSave = std::make_unique<TAutoSaveThread>(recoverFolder);
  FAutoSave->OnTakeImage = [this] { return TakeDocumentImage(); };
}

void TFormVellumo::CreateWidgets() {
  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateEditor(*client);
  CreateActions();
  FRibbon = new TdxRibbon([this](TdxBasicAction& AAction) { RunAction(AAction); }, client);
  layout->addWidget(FRibbon);
  // The rulers sit above and left of the editor, in a panel of their own under the ribbon.
  auto* editorPanel = new QWidget(client);
  FRulerHost = std::make_unique<TdxRichEditRulerHost>(FRichEdit, editorPanel);
  layout->addWidget(editorPanel, 1);
  setCentralWidget(client);
  CreateRibbon();
  CreateBackstageView();
  CreateStatusBar();
  setMinimumSize(640, 480);
  // Up to 1280 x 800, within the screen: at that width every ribbon tab shows its groups whole.
  const QSize room = screen() ? screen()->availableGeometry().size() : QSize(1280, 800);
  resize(std::clamp(room.width(), 640, 1280), std::clamp(room.height(), 480, 800));
}

void TFormVellumo::CreateEditor(QWidget& AClient) {
  FRichEdit = new TdxRichEditControl(&AClient);
  // The screen lays out in the unit printing, PDF and the preview use, so that its lines and
  // page breaks, and the status bar's page count, are the printed ones; the unit carries over to
  // every document the editor opens.
  FRichEdit->SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
  // The editor's warnings and the failures of its commands show as the window's other messages.
  FRichEdit->OnShowMessage = [this](const String& AText, bool AError) {
    Message(dxToQString(AText), AError ? QMessageBox::Critical : QMessageBox::Warning);
  };
  TdxDocumentModel* model = FRichEdit->DocumentModel();
  if (model != nullptr)
    TdxDocumentFormatSettings::Of(*model).DocumentSaveOptions().SetDefaultFormat(
        TdxRichEditDocumentFormat::OpenXml);
  // A merge into a window writes into a new window of the program; a loaded document is a new
  // model, which gets the handler anew.
  HookMergeTarget();
  OfferUserGroups();
  if (TdxInnerRichEditControl* inner = FRichEdit->InnerControl()) {
    const auto token = inner->DocumentModelReplaced.Subscribe([this] {
      HookMergeTarget();
      OfferUserGroups();
    });
    FSubscriptions.push_back([inner, token] { inner->DocumentModelReplaced.Unsubscribe(token); });
    // A file dropped on the editor (from a file manager) is opened by the editor without the
    // window: the window follows once the load is over and the file's name is set (the editor
    // names the document after announcing it), else the title, the recent list, the backups and
    // the file the print dialog offers would still speak of the document before.
    const auto loaded = inner->DocumentLoaded.Subscribe([this] {
      if (!FLoading) QTimer::singleShot(0, this, [this] { AdoptEditorsDocument(); });
    });
    FSubscriptions.push_back([inner, loaded] { inner->DocumentLoaded.Unsubscribe(loaded); });
  }
  // The document's programming interface measures in centimetres; the native document outlives
  // every New and Open, so this holds for each document the window shows.
  if (const std::shared_ptr<TdxNativeDocument> document = FRichEdit->NativeDocument())
    document->SetUnit(TdxRichEditDocumentUnit::Centimeter);
}

void TFormVellumo::CreateRecovery() {
  FRecovery = new TFormRecovery(*FAutoSave, this);
  // A backup opened while this window holds an untouched new document takes this window; else it
  // opens in a program of its own, as the recovery window does.
  const auto startInstance = FRecovery->OnStartInstance;
  FRecovery->OnStartInstance = [this, startInstance](const QString& AFile) {
    if (fCurrentFilePath.empty() && !Modified() && !FRecoveredDocument) {
      FRecovery->close();
      return LoadRecoveredDocument(AFile);
    }
    return startInstance ? startInstance(AFile) : false;
  };
}

void TFormVellumo::CreateUpdater() {
  FUpdater = std::make_unique<TUpdater>(
      kVellumoProductNumber, ConfigFile(),
      dxParseVersionText(dxFromQString(QApplication::applicationVersion())).value_or(0));
  FUpdater->OnAskToConnect = [this](const String& AHost) {
    return OnAsk(dxToQString(platform::Format(platform::GetResourceString(sdxUpdateAskToConnect), {AHost})),
                 VellumoText(sVellumoProductName)) == QMessageBox::Yes;
  };
  FUpdater->OnShowOffer = [this](const TdxUpdateInfo& AInfo, const String&, bool& ASkip) {
    TdxUpdateOfferDialog dialog(AInfo, this);
    const bool download = dialog.exec() == QDialog::Accepted;
    ASkip = dialog.SkipVersion().isChecked();
    return download;
  };
  FUpdater->OnMessage = [this](const String& AText, bool AError) {
    Message(dxToQString(AText), AError ? QMessageBox::Critical : QMessageBox::NoIcon);
  };
  FUpdater->OnOpenDownloadPage = [](const String& AUrl) { OpenUrlInShell(dxToQString(AUrl)); };
}

void TFormVellumo::CreateRecentLists() {
  FRecentDocumentsController->SetMaxCount(TdxRibbonRecentDocumentsController::ProgramMaxCount);
  if (!fConfigFolder.empty()) FRecentDocumentsController->LoadFromIniFile(RecentDocumentsFile());
  FillRecentGalleries();
  const auto recentToken = FRecentDocumentsController->OnChanged.Subscribe(
      [this](TdxRibbonRecentDocumentsController&) { FillRecentGalleries(); });
  FSubscriptions.push_back(
      [this, recentToken] { FRecentDocumentsController->OnChanged.Unsubscribe(recentToken); });
}

void TFormVellumo::StartAutoSaveTimer() {
  FAutoSaveTimer = new QTimer(this);
  FAutoSaveTimer->setInterval(kAutoSaveIntervalMs);
  connect(FAutoSaveTimer, &QTimer::timeout, this, [this] {
    FlushChangeCount();
    FAutoSave->Run();
  });
  // VConfig.ini may set another interval (and the ribbon's state).
  LoadConfig();
  FAutoSaveTimer->start();
}

void TFormVellumo::SubscribeToEditor() {
  TdxInnerRichEditControl* inner = FRichEdit->InnerControl();
  if (inner == nullptr) return;
  const auto content = inner->ContentChanged.Subscribe([this](const TdxDocumentContentChangedEventArgs&) {
    // A new or loaded document reports its content too, possibly later: only what leaves the
    // document modified is an edit.
    if (!FLoading && Modified()) CountChange();
    if (FStatusPanels) FStatusPanels->SetContentChanged();
    // A table made or removed around the caret changes what the selection is in.
    UpdateContextTabs();
  });
  const auto modified = inner->ModifiedChanged.Subscribe([this] {
    TdxRibbonStatusBar::SetIndicatorState(*FModifiedPanel, Modified());
    UpdateActions();
  });
  const auto view = inner->OnActiveViewChanged.Subscribe([this] {
    WatchActiveViewZoom();
    SyncZoomTrackBar();
  });
  const auto selection = inner->SelectionChanged.Subscribe([this] { UpdateContextTabs(); });
  const auto pieceTable = inner->ActivePieceTableChanged.Subscribe([this] { UpdateContextTabs(); });
  FSubscriptions.push_back([this, inner, content, modified, view, selection, pieceTable] {
    inner->ContentChanged.Unsubscribe(content);
    inner->ModifiedChanged.Unsubscribe(modified);
    inner->OnActiveViewChanged.Unsubscribe(view);
    inner->SelectionChanged.Unsubscribe(selection);
    inner->ActivePieceTableChanged.Unsubscribe(pieceTable);
    if (FZoomView != nullptr) FZoomView->OnZoomChanged.Unsubscribe(FZoomToken);
    FZoomView = nullptr;
  });
  WatchActiveViewZoom();
}

void TFormVellumo::StartIdleRefresh() {
  // What no event reports (the selection's commands, the clipboard) is caught by an idle refresh.
  FActionUpdateTimer = new QTimer(this);
  FActionUpdateTimer->setInterval(250);
  // The status bar's page follows the background formatter, which reports no event either.
  connect(FActionUpdateTimer, &QTimer::timeout, this, [this] {
    // No one asked for this refresh: a failure of it is logged, not shown every quarter second.
    dxRunUserCommand(
        FRichEdit,
        [this] {
          UpdateActions();
          if (FStatusPanels) FStatusPanels->Refresh();
        },
        TdxUserCommandFailure::Logged);
  });
  FActionUpdateTimer->start();
}

TFormVellumo::~TFormVellumo() {
  for (const auto& unsubscribe : FSubscriptions) unsubscribe();
  FSubscriptions.clear();
  UnhookMergeTarget();
  if (!fConfigFolder.empty()) {
    FRecentDocumentsController->SaveToIniFile(RecentDocumentsFile());
    SaveConfig();
  }
  // The worker stops before the control that gives it its images goes.
  FAutoSave.reset();
  // The rulers let go of the control's events while the control is still there.
  FRulerHost.reset();
  // The status panels count the words of the control's document and let go of it first.
  FStatusPanels.reset();
  // The window's own events still come while its widgets go (a child removed): by then they
  // find no editor.
  FRichEdit = nullptr;
  delete centralWidget();
}

void TFormVellumo::CreateActions() {
  TdxActionList& list = *FActionList;
  FNewAction = &list.Add<TWindowAction>(sVellumoActionNew, nullptr, u"Actions\\New.png");
  FNewAction->OnExecute = [this](TdxBasicAction&) { NewDocument(); };
  FOpenAction = &list.Add<TWindowAction>(sVellumoActionOpen, nullptr, u"Actions\\Open.png");
  FOpenAction->OnExecute = [this](TdxBasicAction&) { OpenDocumentWithDialog(); };
  FSaveAction = &list.Add<TWindowAction>(sVellumoActionSave, &sVellumoActionSaveHint, u"Save\\Save.png");
  FSaveAction->OnExecute = [this](TdxBasicAction&) { SaveDocument(); };
  FSaveAsAction = &list.Add<TWindowAction>(sVellumoActionSaveAs, nullptr, u"Save\\SaveAs.png");
  FSaveAsAction->OnExecute = [this](TdxBasicAction&) { SaveDocumentAs(); };
  // The font, paragraph and page setup launchers run the editor's dialog commands.
  FFontAction = &list.Add<TWindowAction>(sVellumoActionFont, nullptr);
  FParagraphAction = &list.Add<TWindowAction>(sVellumoActionParagraph, nullptr);
  const auto runCommand = [this](TdxRichEditCommandId AId) {
    return [this, AId](TdxBasicAction&) {
      TdxInnerRichEditControl* inner = FRichEdit ? FRichEdit->InnerControl() : nullptr;
      if (inner == nullptr) return;
      if (const std::unique_ptr<TdxControlCommand> command = inner->CreateCommand(AId)) command->Execute();
    };
  };
  FFontAction->OnExecute = runCommand(TdxRichEditCommandId::ShowFontForm);
  FParagraphAction->OnExecute = runCommand(TdxRichEditCommandId::ShowParagraphForm);
  // The table dialogs' commands without an identifier of their own run from their classes.
  const auto runClass = [this](const TdxCommandClass& AClass) {
    return [this, &AClass](TdxBasicAction&) {
      if (FRichEdit == nullptr || FRichEdit->InnerControl() == nullptr) return;
      if (const std::unique_ptr<TdxControlCommand> command = AClass.Create(FRichEdit)) command->Execute();
    };
  };
  FInsertTableAction =
      &list.Add<TWindowAction>(sVellumoActionInsertTable, nullptr, u"Rich Edit\\InsertTable.png");
  FInsertTableAction->OnExecute = runClass(TdxShowInsertTableFormCommand::ClassInfo());
  FBordersShadingAction = &list.Add<TWindowAction>(sVellumoActionBordersShading, nullptr);
  FBordersShadingAction->OnExecute = runClass(TdxShowBorderShadingFormCommand::ClassInfo());
  FModifyTableStyleAction = &list.Add<TWindowAction>(sVellumoActionModifyTableStyle, nullptr);
  FModifyTableStyleAction->OnExecute = runClass(TdxShowTableStyleFormCommand::ClassInfo());
  // The spell checker's options, and checking as you type switched on and off.
  FSpellingOptionsAction =
      &list.Add<TWindowAction>(sVellumoActionSpellingOptions, nullptr, u"Rich Edit\\SpellingOptions.png");
  FSpellingOptionsAction->OnExecute = [this](TdxBasicAction&) {
    TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker();
    if (checker == nullptr) return;
    TfmSpellCheckerSpellingOptionsForm form(*checker, this);
    TdxRichEditDialogForms::Runner()(form);
  };
  FCheckAsYouTypeAction = &list.Add<TWindowAction>(sVellumoActionCheckAsYouType, nullptr,
                                                   u"Rich Edit\\CheckSpellingAsYouType.png");
  FCheckAsYouTypeAction->SetAutoCheck(true);
  FCheckAsYouTypeAction->OnExecute = [this](TdxBasicAction& AAction) {
    if (TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker()) {
      checker->CheckAsYouTypeOptionsObject().SetActive(AAction.Checked());
      // The editors hear of the checker anew and mark (or unmark) their text.
      TdxSpellCheckerInstance::SetInstance(
          std::shared_ptr<TdxCustomSpellChecker>(checker, [](TdxCustomSpellChecker*) {}));
    }
    UpdateActions();
  };
  FPageSetupAction = &list.Add<TWindowAction>(sVellumoActionPageSetup, nullptr, u"Setup\\PageSetup.png");
  FPageSetupAction->OnExecute = runCommand(TdxRichEditCommandId::ShowPageSetupForm);
  FRecoverAction = &list.Add<TWindowAction>(sVellumoActionRecover, &sVellumoActionRecoverHint);
  FRecoverAction->OnExecute = [this](TdxBasicAction&) { FRecovery->Offer(true); };
  FPrintAction =
      &list.Add<TWindowAction>(sVellumoActionPrint, &sVellumoActionPrintHint, u"Print\\PrintDialog.png");
  FPrintAction->OnExecute = [this](TdxBasicAction&) { PrintDocument(false); };
  FQuickPrintAction =
      &list.Add<TWindowAction>(sVellumoActionQuickPrint, &sVellumoActionQuickPrintHint, u"Print\\Print.png");
  FQuickPrintAction->OnExecute = [this](TdxBasicAction&) { PrintDocument(true); };
  FPrintPreviewAction = &list.Add<TWindowAction>(sVellumoActionPrintPreview, &sVellumoActionPrintPreviewHint,
                                                 u"Print\\Preview.png");
  FPrintPreviewAction->OnExecute = [this](TdxBasicAction&) { ShowPrintPreview(); };
  FZoom100Action = &list.Add<TWindowAction>(sVellumoActionZoom100, nullptr, u"Zoom\\Zoom100.png");
  FZoom100Action->OnExecute = [this](TdxBasicAction&) { SetZoom(1.0f); };
  FPageWidthAction = &list.Add<TWindowAction>(sVellumoActionPageWidth, nullptr, u"Zoom\\PageWidth.png");
  FPageWidthAction->OnExecute = [this](TdxBasicAction&) { FitPageWidth(); };
  FExportToPdfAction = &list.Add<TWindowAction>(sVellumoActionExportToPdf, &sVellumoActionExportToPdfHint,
                                                u"Export\\ExportToPDF.png");
  FExportToPdfAction->OnExecute = [this](TdxBasicAction&) { ExportToPdf(); };
  FSelectRecipientsAction =
      &list.Add<TWindowAction>(sVellumoActionSelectRecipients, &sVellumoActionSelectRecipientsHint,
                               u"Rich Edit\\SelectRecipients.png");
  FSelectRecipientsAction->OnExecute = [this](TdxBasicAction&) { SelectMergeRecipients(); };
  TdxBasicAction& exitAction = list.Add<TWindowAction>(sVellumoActionExit, nullptr);
  exitAction.OnExecute = [this](TdxBasicAction&) { close(); };

  // The file commands' shortcuts reach the window wherever the focus is. A shortcut is matched
  // only while the toolkit counts the window active; when it does not (the focus handed back
  // without notice after a dialog closed), the keys arrive as presses at the focused widget, and
  // FileKeyPressed runs the same actions from the editor's presses and from those that rise to
  // the window.
  auto shortcut = [this](const QKeySequence& AKeys, TdxBasicAction& AAction) {
    auto* keys = new QShortcut(AKeys, this);
    keys->setContext(Qt::WindowShortcut);
    connect(keys, &QShortcut::activated, this, [this, &AAction] { RunAction(AAction); });
    FFileKeys.push_back({AKeys, &AAction});
  };
  shortcut(QKeySequence::New, *FNewAction);
  shortcut(QKeySequence::Open, *FOpenAction);
  shortcut(QKeySequence::Save, *FSaveAction);
  // The editor's own F12 would save past the window's list of recent files and its backups.
  shortcut(QKeySequence(Qt::Key_F12), *FSaveAsAction);
  shortcut(QKeySequence::Print, *FPrintAction);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), exitAction);
  FRichEdit->installEventFilter(this);
  // The editor's own file commands (its keys, its menus) run the window's: the title, the recent
  // list, the backups and the save question follow the document as from the window's commands.
  if (TdxInnerRichEditControl* inner = FRichEdit->InnerControl()) {
    inner->FileCommandHost = [this](TdxRichEditCommandId AId) {
      TdxBasicAction* action = nullptr;
      switch (AId) {
        case TdxRichEditCommandId::FileNew:
          action = FNewAction;
          break;
        case TdxRichEditCommandId::FileOpen:
          action = FOpenAction;
          break;
        case TdxRichEditCommandId::FileSave:
          action = FSaveAction;
          break;
        case TdxRichEditCommandId::FileSaveAs:
          action = FSaveAsAction;
          break;
        default:
          return false;
      }
      // After the editor's command is over, as from the window's own shortcut.
      QTimer::singleShot(0, this, [this, action] { RunAction(*action); });
      return true;
    };
  }
}

bool TFormVellumo::FileKeyPressed(const QKeyEvent& AEvent) {
  const QKeySequence pressed(AEvent.keyCombination());
  for (const auto& [keys, action] : FFileKeys) {
    if (keys.matches(pressed) != QKeySequence::ExactMatch) continue;
    RunAction(*action);
    return true;
  }
  return false;
}

bool TFormVellumo::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FRichEdit && AEvent->type() == QEvent::KeyPress &&
      FileKeyPressed(*static_cast<QKeyEvent*>(AEvent)))
    return true;
  return QMainWindow::eventFilter(AWatched, AEvent);
}

void TFormVellumo::keyPressEvent(QKeyEvent* AEvent) {
  if (FileKeyPressed(*AEvent)) return;
  QMainWindow::keyPressEvent(AEvent);
}

void TFormVellumo::CreateBackstageView() {
  FBackstageView =
      new TdxRibbonBackstageView([this](TdxBasicAction& AAction) { RunAction(AAction); }, centralWidget());
  TdxRibbonBackstageView& backstage = *FBackstageView;
  backstage.AddButton(*FNewAction);
  backstage.AddButton(*FSaveAction);
  QWidget& open = backstage.AddTab(VellumoText(sVellumoBackstageOpen));
  QWidget& saveAs = backstage.AddTab(VellumoText(sVellumoBackstageSaveAs));
  QWidget& about = backstage.AddTab(VellumoText(sVellumoBackstageAbout));
  // The printing buttons keep the backstage's own captions; each closes the view first, so that
  // its dialog stands over the document.
  const auto printingButton = [this, &backstage](const platform::ResourceString& ACaption,
                                                 TdxBasicAction& AAction) {
    return &backstage.AddPlainButton(VellumoText(ACaption), true, [this, &AAction] {
      FBackstageView->HideView();
      RunAction(AAction);
    });
  };
  FPrintButton = printingButton(sVellumoBackstagePrint, *FPrintAction);
  FPrintPreviewButton = printingButton(sVellumoBackstagePrintPreview, *FPrintPreviewAction);
  FPageSetupButton = printingButton(sVellumoBackstagePageSetup, *FPageSetupAction);
  FExportToPdfButton = printingButton(sVellumoActionExportToPdf, *FExportToPdfAction);
  FExportToPdfButton->setToolTip(VellumoText(sVellumoActionExportToPdfHint));
  backstage.AddButton(*FRecoverAction).setToolTip(VellumoText(sVellumoActionRecoverHint));
  backstage.AddGroupBreak();
  backstage.AddPlainButton(VellumoText(sVellumoActionExit), true, [this] {
    FBackstageView->HideView();
    close();
  });

  FLocations = CreateBackstageLocations(
      &open, {platform::GetResourceString(sVellumoLocationRecent),
              platform::GetResourceString(sVellumoLocationComputer), VellumoText(sVellumoRecentDocumentsPane),
              QString(), VellumoText(sVellumoRecentFoldersPane), VellumoText(sVellumoBrowse)});
  QPushButton* browse = FLocations.Browse;
  for (QWidget* page : {&open, &saveAs}) new QVBoxLayout(page);
  open.layout()->addWidget(FLocations.Panel);

  FLocations.Places->OnItemClick = [this](int AIndex, const TdxRibbonGalleryItem&) {
    if (fPrepared) FLocations.ShowPlace(AIndex);
  };
  // A click, a double click or Return opens the entry. The gallery is filled again as the document
  // loads (it goes to the top of the list): the opening waits until the gallery's own handling of
  // the click is over.
  const auto openRecent = [this](const String& APath) {
    if (!fPrepared || APath.empty() || !FBackstageView->IsShown()) return;
    FBackstageView->HideView();
    QTimer::singleShot(0, this, [this, APath] { OpenRecentDocument(APath); });
  };
  FLocations.RecentDocuments->OnItemClick = [openRecent](int, const TdxRibbonGalleryItem& AItem) {
    openRecent(AItem.Hint);
  };
  connect(FLocations.RecentDocuments, &QListWidget::itemActivated, this,
          [this, openRecent](QListWidgetItem* AItem) {
            openRecent(FLocations.RecentDocuments->Item(FLocations.RecentDocuments->row(AItem)).Hint);
          });
  FLocations.RecentFolders->OnItemClick = [this](int, const TdxRibbonGalleryItem& AItem) {
    if (!fPrepared) return;
    const bool ran =
        FBackstageView->ActiveTab() == 1 ? SaveDocumentAs() : OpenDocumentWithDialog(dxToQString(AItem.Hint));
    if (ran) FBackstageView->HideView();
  };
  connect(browse, &QPushButton::clicked, this, [this] {
    const bool ran = FBackstageView->ActiveTab() == 1 ? SaveDocumentAs() : OpenDocumentWithDialog();
    if (ran) FBackstageView->HideView();
  });
  backstage.OnPopup = [this] { ArrangeBackstageTab(); };
  backstage.OnTabChanged = [this] { ArrangeBackstageTab(); };

  auto* aboutLayout = new QVBoxLayout(&about);
  FAboutBrowser = new TdxAboutBrowser(&about);
  FAboutBrowser->OnUpdateCheck = [this] { FUpdater->StartManual(); };
  aboutLayout->addWidget(FAboutBrowser);

  // The commands' column is as wide as its longest Russian caption ("Предварительный просмотр"),
  // never narrower than it starts.
  if (auto* commands = backstage.findChild<QFrame*>(QStringLiteral("BackstageCommands"))) {
    int width = commands->minimumWidth();
    for (QPushButton* button : commands->findChildren<QPushButton*>()) {
      button->ensurePolished();
      width = std::max(width, button->sizeHint().width());
    }
    commands->setFixedWidth(width);
  }
}

void TFormVellumo::ArrangeBackstageTab() {
  const int tab = FBackstageView->ActiveTab();
  if (tab == 0 || tab == 1) FLocations.ArrangeOnTab(FBackstageView->TabPage(tab), tab == 0);
}

void TFormVellumo::CreateStatusBar() {
  FStatusBar = new TdxRibbonStatusBar(this);
  setStatusBar(FStatusBar);
  FModifiedPanel = &FStatusBar->AddStateIndicatorPanel();
  FStatusPanels = std::make_unique<TVellumoStatusPanels>(*FStatusBar, *FRichEdit, FRulerHost->Owner());
  FProgressIndicator = std::make_shared<TVellumoProgressIndicator>(*FStatusBar, *FRichEdit);
  RegisterProgressIndicator();
  if (TdxInnerRichEditControl* inner = FRichEdit->InnerControl()) {
    const auto token = inner->DocumentModelReplaced.Subscribe([this] { RegisterProgressIndicator(); });
    FSubscriptions.push_back([inner, token] { inner->DocumentModelReplaced.Unsubscribe(token); });
  }
  auto* zoom = new QWidget(FStatusBar);
  auto* zoomLayout = new QHBoxLayout(zoom);
  zoomLayout->setContentsMargins(0, 0, 0, 0);
  FZoomCaption = new QLabel(VellumoText(sVellumoZoomCaption), zoom);
  FZoomCaption->setMinimumWidth(48);
  FZoomTrackBar = new QSlider(Qt::Horizontal, zoom);
  FZoomTrackBar->setRange(0, kZoomSliderSteps);
  FZoomTrackBar->setValue(dxVellumoZoomSliderPosition(1.0f));
  FZoomTrackBar->setPageStep(kZoomSliderSteps / 20);
  FZoomTrackBar->setFixedWidth(200);
  zoomLayout->addWidget(FZoomCaption);
  zoomLayout->addWidget(FZoomTrackBar);
  FStatusBar->AddToolbarPanel(*zoom, false);
  FKeyboardStatePanel = &FStatusBar->AddKeyboardStatePanel();
  connect(FZoomTrackBar, &QSlider::valueChanged, this, [this](int APosition) {
    const float zoom = dxVellumoZoomOfSliderPosition(APosition);
    FZoomCaption->setText(QString::asprintf("%3d %%", ZoomPercent(zoom)));
    FRichEdit->RunUserCommand([this, zoom] { SetZoom(zoom); });
  });
}

void TFormVellumo::RegisterProgressIndicator() {
  TdxDocumentModel* model = FRichEdit != nullptr ? FRichEdit->DocumentModel() : nullptr;
  if (model == nullptr || FProgressIndicator == nullptr) return;
  model->ServiceManager()->RemoveService<IdxProgressIndicationService>();
  model->ServiceManager()->AddService<IdxProgressIndicationService>(FProgressIndicator);
}

void TFormVellumo::SyncZoomTrackBar() {
  TdxRichEditView* view = FRichEdit != nullptr ? FRichEdit->ActiveView() : nullptr;
  if (view == nullptr) return;
  if (Zoom() > 5.0f) {
    // Raises the zoom event again, which lands here with 500 %.
    SetZoom(5.0f);
    return;
  }
  const QSignalBlocker blocker(FZoomTrackBar);
  FZoomTrackBar->setValue(dxVellumoZoomSliderPosition(Zoom()));
  FZoomCaption->setText(QString::asprintf("%3d %%", ZoomPercent(Zoom())));
}

float TFormVellumo::Zoom() const {
  const TdxRichEditView* view = FRichEdit != nullptr ? FRichEdit->ActiveView() : nullptr;
  return view != nullptr ? view->ZoomFactor() : 1.0f;
}

void TFormVellumo::SetZoom(float AValue) {
  if (TdxRichEditView* view = FRichEdit != nullptr ? FRichEdit->ActiveView() : nullptr)
    view->SetZoomFactor(AValue);
}

int dxVellumoZoomSliderPosition(float AZoom) {
  const double half = kZoomSliderSteps / 2.0;
  const double zoom = std::clamp(static_cast<double>(AZoom), 0.1, 5.0);
  const double position =
      zoom <= 1.0 ? half * std::log10(zoom / 0.1) : half + half * std::log(zoom) / std::log(5.0);
  return static_cast<int>(std::lround(position));
}

bool dxVellumoOfferPrintFile(QPrintDialog& ADialog, const QString& AFile) {
  // The toolkit's own dialog names that box "filename"; a dialog of another make has none.
  auto* box = ADialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  if (box == nullptr) return false;
  if (QFileInfo(AFile).isAbsolute()) box->setText(AFile);
  return true;
}

float dxVellumoZoomOfSliderPosition(int APosition) {
  const double half = kZoomSliderSteps / 2.0;
  const double position = std::clamp(static_cast<double>(APosition), 0.0, 2.0 * half);
  const double zoom =
      position <= half ? 0.1 * std::pow(10.0, position / half) : std::pow(5.0, (position - half) / half);
  // Whole percents, as the caption shows them.
  return static_cast<float>(std::round(zoom * 100.0) / 100.0);
}

void TFormVellumo::FitPageWidth() {
  TdxRichEditView* view = FRichEdit != nullptr ? FRichEdit->ActiveView() : nullptr;
  if (view == nullptr || view->PageViewInfos().Empty()) return;
  const int32_t page = view->PageViewInfos().First()->Bounds().Width();
  // The page and a little of the grey around it across the view.
  const int32_t room = view->Bounds().Width() - 32;
  if (page <= 0 || room <= 0) return;
  SetZoom(std::clamp(Zoom() * static_cast<float>(room) / static_cast<float>(page), 0.1f, 5.0f));
}

void TFormVellumo::WatchActiveViewZoom() {
  TdxRichEditView* view = FRichEdit->ActiveView();
  if (view == FZoomView) return;
  // The views live as long as the control: the one left keeps its zoom event.
  if (FZoomView != nullptr) FZoomView->OnZoomChanged.Unsubscribe(FZoomToken);
  FZoomView = view;
  if (view != nullptr)
    FZoomToken = view->OnZoomChanged.Subscribe([this](TdxRichEditView*) { SyncZoomTrackBar(); });
}

TVellumoContextTabs TFormVellumo::ContextTabs() const {
  TVellumoContextTabs tabs;
  TdxDocumentModel* model = FRichEdit->DocumentModel();
  if (model == nullptr) return tabs;
  if (const auto* selection = dynamic_cast<const TdxSelection*>(model->Selection())) {
    // In a table: the paragraph at either end of the selection lies in a cell (a caret inside a
    // cell counts, not only a selection of whole cells).
    auto* table = dynamic_cast<TdxPieceTable*>(selection->PieceTable());
    const auto inCell = [table](int32_t ALogPosition) {
      if (table == nullptr) return false;
      const int32_t index =
          table->FindParagraphIndex(std::clamp(ALogPosition, 0, table->DocumentEndLogPosition()));
      return index >= 0 && index < table->Paragraphs()->Count() &&
             table->Paragraphs()->GetItem(index)->IsInCell();
    };
    tabs.Tables = inCell(selection->NormalizedStart()) || inCell(selection->NormalizedEnd());
    tabs.Pictures = selection->IsFloatingObjectSelected();
  }
  if (const TdxCustomPieceTable* active = model->ActivePieceTable())
    tabs.HeaderFooter = active->ContentType() != nullptr && active->ContentType()->IsHeaderFooter();
  return tabs;
}

void TFormVellumo::UpdateContextTabs() {
  // Read once the change is over: a command that passes through the body on its way from one
  // header to another (different odd and even pages, a different first page) would hide the
  // header's tab for a moment, and the ribbon would leave it for another tab.
  if (FContextTabsUpdatePending) return;
  FContextTabsUpdatePending = true;
  QTimer::singleShot(0, this, [this] {
    FContextTabsUpdatePending = false;
    ShowContextTabs();
  });
}

void TFormVellumo::ShowContextTabs() {
  const TVellumoContextTabs tabs = ContextTabs();
  if (FTablesTab != nullptr) FRibbon->SetTabVisible(*FTablesTab, tabs.Tables);
  if (FHeaderFooterTab != nullptr) FRibbon->SetTabVisible(*FHeaderFooterTab, tabs.HeaderFooter);
  if (FPicturesTab != nullptr) FRibbon->SetTabVisible(*FPicturesTab, tabs.Pictures);
}

String TFormVellumo::RecentDocumentsFile() const { return fConfigFolder + u"/VRecentDocuments.ini"; }
String TFormVellumo::ConfigFile() const {
  return fConfigFolder.empty() ? String() : fConfigFolder + u"/VConfig.ini";
}

void TFormVellumo::LoadConfig() {
  if (fConfigFolder.empty()) return;
  // A missing file is the designed layout.
  const QSettings settings(dxToQString(ConfigFile()), QSettings::IniFormat);
  ReadRibbonSettings(settings, *FRibbon);
  // The backup interval, for users who want it shorter (at least a second).
  bool ok = false;
  const int interval = settings.value(QStringLiteral("AutoSave/IntervalMs")).toInt(&ok);
  if (ok && interval >= 1000) FAutoSaveTimer->setInterval(interval);
}

void TFormVellumo::SaveConfig() const {
  QSettings settings(dxToQString(ConfigFile()), QSettings::IniFormat);
  WriteWindowSettings(settings, *FRibbon, *FUpdater);
  settings.setValue(QStringLiteral("AutoSave/IntervalMs"), FAutoSaveTimer->interval());
}

void TFormVellumo::FillRecentGalleries() { FLocations.FillRecent(*FRecentDocumentsController); }

bool TFormVellumo::Modified() const {
  const TdxInnerRichEditControl* inner = FRichEdit != nullptr ? FRichEdit->InnerControl() : nullptr;
  return inner != nullptr && inner->Modified();
}

void TFormVellumo::UpdateActions() {
  // Save is on exactly while there is something unsaved.
  FSaveAction->SetEnabled(Modified());
  // The proofing items are there once the spell checker is.
  TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker();
  FSpellingOptionsAction->SetEnabled(checker != nullptr);
  FCheckAsYouTypeAction->SetEnabled(checker != nullptr);
  FCheckAsYouTypeAction->SetChecked(checker != nullptr && checker->CheckAsYouTypeOptionsObject().Active());
  if (FActionUpdater != nullptr) FActionUpdater->UpdateActions();
  FActionList->UpdateActions(nullptr);
  FSaveAction->SetEnabled(Modified());
}

void TFormVellumo::RunAction(TdxBasicAction& AAction) {
  // Through the editor's runner, as its keys and menus: a failed command shows its message and
  // leaves the document as it was.
  FRichEdit->RunUserCommand([this, &AAction] {
    // A shortcut reaches the window while the keys typed just before it may still wait in the
    // editor, the document unmodified and Save off: they go in first, and the actions see them.
    FRichEdit->FlushPendingTextInput();
    UpdateActions();
    AAction.Execute(nullptr);
  });
  UpdateActions();
}

bool TFormVellumo::PrintDocument(bool AQuick) {
  // Text still being typed belongs to the document that is printed.
  FRichEdit->FlushPendingTextInput();
  QPrinter printer(QPrinter::HighResolution);
  // The print job, and a file the dialog offers, are named after the document.
  printer.setDocName(FDocumentName);
  const QString defaultPrinter = OnDefaultPrinter ? OnDefaultPrinter() : QString();
  if (AQuick && !defaultPrinter.isEmpty()) {
    printer.setPrinterName(defaultPrinter);
  } else if (!(OnPrintDialog ? OnPrintDialog(printer) : false)) {
    return false;
  }
  ::PrintDocument(*FRichEdit->DocumentModel(), printer);
  return true;
}

TdxReportPreviewSource dxVellumoPreviewSource(TdxDocumentModel& ADocumentModel, int32_t AScreenCaretPage,
                                              int32_t& ACaretPage) {
  auto link = std::make_shared<TdxRichEditDocumentReportLink>();
  link->Build(ADocumentModel);
  TdxReportPreviewSource source;
  for (int32_t i = 0; i < static_cast<int32_t>(link->PageInfos().size()); ++i)
    source.Pages.push_back(link->PrinterPage(i));
  source.Report = link->Report();
  source.ReportDpi = link->DocumentDpi();
  // The main text's caret is found among the printed pages' text; in a header, a note or a text box
  // it stands on the page the screen shows it on, the same page of the print (both are laid out
  // alike).
  const auto* selection = ADocumentModel.Selection();
  ACaretPage = ADocumentModel.ActivePieceTable() == ADocumentModel.MainPieceTable() && selection != nullptr
                   ? link->PageIndexOfLogPosition(selection->End())
                   : std::max(0, AScreenCaretPage);
  source.Owner = std::move(link);
  return source;
}

QString TFormVellumo::PdfFileProposal() const {
  if (fCurrentFilePath.empty()) return FDocumentName + QStringLiteral(".pdf");
  const QFileInfo current(dxToQString(fCurrentFilePath));
  return current.absoluteDir().filePath(current.completeBaseName() + QStringLiteral(".pdf"));
}

bool TFormVellumo::ExportToPdf() {
  const QString path = OnChooseExportFile ? OnChooseExportFile(PdfFileProposal()) : QString();
  if (path.isEmpty()) return false;
  std::vector<uint8_t> bytes;
  if (!FFlow.Run([&] { bytes = FRichEdit->ExportToPdf(); }, VellumoText(sVellumoExportFailed))) return false;
  // Written beside the target first, so that a failed write leaves a file of that name as it was.
  QSaveFile file(path);
  if (bytes.empty() || !file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    Message(VellumoText(sVellumoExportFailed) + QStringLiteral("\n\n") + file.errorString(),
            QMessageBox::Critical);
    return false;
  }
  return true;
}

void TFormVellumo::ShowPrintPreview() {
  FRichEdit->FlushPendingTextInput();
  TdxReportPreviewDialog dialog(this);
  dialog.setWindowTitle(VellumoText(sVellumoActionPrintPreview));
  TdxReportPreviewWidget& preview = dialog.Preview();
  int32_t caretPage = 0;
  preview.SetSource(
      dxVellumoPreviewSource(*FRichEdit->DocumentModel(), FStatusPanels->CaretPage(), caretPage));
  // The preview opens where the user is, as the status bar's page tells it.
  preview.SetCurrentPage(caretPage);
  preview.OnPrint = [this] { PrintDocument(false); };
  if (OnPrintPreview) OnPrintPreview(dialog);
}

void TFormVellumo::Message(const QString& AText, QMessageBox::Icon AIcon) {
  if (OnMessage) OnMessage(AText, AIcon);
}

void TFormVellumo::SetCurrentFilePath(const String& AValue) {
  fCurrentFilePath = AValue;
  if (!AValue.empty()) SetDocumentName(QFileInfo(dxToQString(AValue)).fileName());
}

void TFormVellumo::SetDocumentName(const QString& AValue) {
  FDocumentName = AValue;
  setWindowTitle(AValue + VellumoText(sVellumoCaptionSeparator) + VellumoText(sVellumoProductName));
}

std::vector<uint8_t> TFormVellumo::TakeDocumentImage() const {
  TdxInnerRichEditControl* inner = FRichEdit != nullptr ? FRichEdit->InnerControl() : nullptr;
  if (inner == nullptr) return {};
  try {
    FRichEdit->FlushPendingTextInput();
    platform::MemoryStream stream;
    // DOCX keeps the document's password: an encrypted document's backup is encrypted too.
    inner->SaveDocument(stream, TdxRichEditDocumentFormat::OpenXml);
    return std::move(stream.Data());
  } catch (const std::exception&) {
    // No backup this time; the next request tries again.
    return {};
  }
}

bool TFormVellumo::ConfirmDocumentSave() {
  // Keys typed a moment ago may still wait in the editor: they are changes to ask about.
  if (FRichEdit != nullptr) FRichEdit->FlushPendingTextInput();
  return FFlow.AskToSave(VellumoText(sVellumoQuerySaveChanges), VellumoText(sVellumoProductName));
}

void TFormVellumo::CountChange() {
  if (FChangePending) return;
  FChangePending = true;
  QTimer::singleShot(0, this, [this] { FlushChangeCount(); });
}

void TFormVellumo::FlushChangeCount() {
  if (!FChangePending) return;
  FChangePending = false;
  FAutoSave->IncChanges();
}

void TFormVellumo::DocumentLoaded(const String& APath) {
  FAutoSave->SetDoc(APath);
  if (APath.empty()) return;
  FRecentDocumentsController->Add(APath);
  SetCurrentFilePath(APath);
}

void TFormVellumo::AdoptEditorsDocument() {
  TdxDocumentModel* model = FRichEdit != nullptr ? FRichEdit->DocumentModel() : nullptr;
  if (model == nullptr || FLoading) return;
  const String path = TdxDocumentFormatSettings::Of(*model).DocumentSaveOptions().CurrentFileName();
  if (path.empty() || path == fCurrentFilePath) return;
  // The document that was open is gone without being saved, as after Open.
  FlushChangeCount();
  FAutoSave->CloseDocUnsaved();
  FRecoveredDocument = false;
  DocumentLoaded(path);
  UpdateActions();
}

bool TFormVellumo::NewDocument() {
  if (fPrepared && !ConfirmDocumentSave()) return false;
  FlushChangeCount();
  FAutoSave->CloseDocUnsaved();
  {
    FLoading = true;
    const platform::ScopeExit loaded([this] { FLoading = false; });
    FRichEdit->CreateNewDocument();
    ApplyNewDocumentPaper();
    AddQuickStyles();
  }
  fCurrentFilePath.clear();
  FRecoveredDocument = false;
  const QString name = VellumoText(sVellumoNewDocument);
  FAutoSave->SetDoc(dxFromQString(name));
  SetDocumentName(name);
  UpdateActions();
  return true;
}

std::pair<int32_t, int32_t> TFormVellumo::NewDocumentPaper(
    uint32_t ALocaleId, const std::optional<std::pair<int32_t, int32_t>>& ASystemPaper) {
  if (ASystemPaper && ASystemPaper->first > 0 && ASystemPaper->second > 0) return *ASystemPaper;
  // The locales whose paper is Letter: English and French of the United States and Canada, and
  // the Spanish of the Americas that print on it.
  static constexpr uint32_t kLetterLocales[] = {
      0x0409,  // en-US
      0x1009,  // en-CA
      0x0C0C,  // fr-CA
      0x3409,  // en-PH
      0x080A,  // es-MX
      0x540A,  // es-US
      0x240A,  // es-CO
      0x200A,  // es-VE
      0x340A,  // es-CL
      0x500A,  // es-PR
      0x140A,  // es-CR
      0x100A,  // es-GT
      0x180A,  // es-PA
      0x1C0A,  // es-DO
      0x440A,  // es-SV
      0x480A,  // es-HN
      0x4C0A,  // es-NI
  };
  if (std::find(std::begin(kLetterLocales), std::end(kLetterLocales), ALocaleId) != std::end(kLetterLocales))
    return {12240, 15840};
  // A4, 210 x 297 mm.
  return {11906, 16838};
}

void TFormVellumo::ApplyNewDocumentPaper() {
  TdxDocumentModel* model = FRichEdit->DocumentModel();
  if (model == nullptr || model->Sections()->Count() == 0) return;
  const auto [width, height] = NewDocumentPaper(platform::Localizer::Instance().Locale(),
                                                OnReadSystemPaper ? OnReadSystemPaper() : std::nullopt);
  const TdxDocumentModelUnitConverter& converter = *model->UnitConverter();
  // The blank document comes on this paper; it is no edit of it.
  TdxDocumentHistory* history = model->History();
  if (history != nullptr) history->DisableHistory();
  platform::TryFinally(
      [&] {
        TdxSectionPage& page = *model->GetSection(0)->Page();
        page.SetLandscape(false);
        page.SetWidth(converter.TwipsToModelUnits(width));
        page.SetHeight(converter.TwipsToModelUnits(height));
        page.SetPaperKind(TdxPaperSizeCalculator::CalculatePaperKind(
            {width, height}, TdxRichEditPaperKind::Custom, 240, TdxRichEditPaperKind::Custom));
      },
      [&] {
        if (history != nullptr) history->EnableHistory();
      });
  FRichEdit->InnerControl()->SetModified(false);
}

void TFormVellumo::AddQuickStyles() {
  TdxDocumentModel* model = FRichEdit->DocumentModel();
  if (model == nullptr || model->ParagraphStyles()->Count() == 0) return;
  // A new document offers the styles a writer starts with in the style gallery: the body text and
  // three levels of headings. They come with the document, not as an edit of it.
  TdxDocumentHistory* history = model->History();
  if (history != nullptr) history->DisableHistory();
  platform::TryFinally(
      [&] {
        model->ParagraphStyles()->DefaultItem()->SetPrimary(true);
        for (int32_t level = 1; level <= 3; ++level)
          model->ParagraphStyles()
              ->GetItem(model->ParagraphStyles()->GetHeadingParagraphStyle(level))
              ->SetPrimary(true);
      },
      [&] {
        if (history != nullptr) history->EnableHistory();
      });
  FRichEdit->InnerControl()->SetModified(false);
}

bool TFormVellumo::OpenDocumentWithDialog(const QString& AInitialFolder) {
  if (fPrepared && !ConfirmDocumentSave()) return false;
  const QString folder = AInitialFolder.isEmpty() && !fCurrentFilePath.empty()
                             ? QFileInfo(dxToQString(fCurrentFilePath)).absolutePath()
                             : AInitialFolder;
  const QString path = OnChooseFile(false, folder);
  if (path.isEmpty()) return false;
  return LoadDocumentFromFile(dxFromQString(path));
}

bool TFormVellumo::OpenRecentDocument(const String& APath) {
  if (fPrepared && !ConfirmDocumentSave()) return false;
  return LoadDocumentFromFile(APath);
}

bool TFormVellumo::ReplaceDocument(const std::function<void()>& ALoad, const QString& AFailureText) {
  // A reader that fails leaves the control the document it had; so are the backups.
  const bool loaded = FFlow.Run(
      [&] {
        FLoading = true;
        const platform::ScopeExit done([this] { FLoading = false; });
        ALoad();
      },
      // A document given up at its password prompt did not open, and the window says so.
      AFailureText, TDocumentFlow::TCancelledPrompt::Reported);
  if (!loaded) return false;
  // The document that was open is gone without being saved.
  FlushChangeCount();
  FAutoSave->CloseDocUnsaved();
  return true;
}

bool TFormVellumo::LoadDocumentFromFile(const String& APath) {
  // The message names the file: a refusal of the reader's own (a pipe, a damaged file) may not.
  const String name = dxFromQString(QFileInfo(dxToQString(APath)).fileName());
  if (!ReplaceDocument(
          [&] { FRichEdit->LoadDocument(APath, TdxRichEditDocumentFormat::Undefined); },
          dxToQString(platform::Format(platform::GetResourceString(sVellumoFileLoadFailed), {name}))))
    return false;
  FRecoveredDocument = false;
  DocumentLoaded(APath);
  UpdateActions();
  return true;
}

bool TFormVellumo::LoadRecoveredDocument(const QString& APath) {
  // Read as every other file is (nothing that is no regular file is waited for); a backup holds
  // one document: a file larger than the stream's limit is no backup of ours.
  platform::MemoryStream stream;
  try {
    platform::FileStream file(dxFromQString(APath), platform::FileMode::OpenRead);
    if (file.Size() > platform::MemoryStream::MaxSize) return false;
    stream.CopyFrom(file, 0);
  } catch (const platform::IOException&) {
    return false;
  }
  stream.SetPosition(0);
  if (!ReplaceDocument(
          [&] { FRichEdit->InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::OpenXml); },
          VellumoText(sVellumoLoadFailed)))
    return false;
  fCurrentFilePath.clear();
  if (TdxDocumentModel* model = FRichEdit->DocumentModel())
    TdxDocumentFormatSettings::Of(*model).DocumentSaveOptions().SetCurrentFileName(String());
  // The folder's name without its GUID is the document's file name.
  const QString name = TAutoSaveThread::DocumentNameOfFolder(QFileInfo(APath).dir().dirName());
  // The recovered text is unsaved. Its backup's folder is now this window's: it is offered no
  // more while the window shows it, and closing the document, saved or not, settles it as any
  // document's backups are; after a crash it is offered again.
  if (!FAutoSave->AdoptRecovered(APath)) FAutoSave->SetDoc(dxFromQString(name));
  SetDocumentName(name + VellumoText(sVellumoRecoveredSuffix));
  FRecoveredDocument = true;
  FRichEdit->InnerControl()->SetModified(true);
  UpdateActions();
  return true;
}

bool TFormVellumo::SaveTo(const String& APath) {
  // A failed save keeps the document modified.
  if (!FFlow.Run([&] { FRichEdit->SaveDocument(APath); }, VellumoText(sVellumoSaveFailed))) return false;
  FRichEdit->InnerControl()->SetModified(false);
  DocumentSaved(APath);
  UpdateActions();
  return true;
}

void TFormVellumo::DocumentSaved(const String& APath) {
  // The control may have added the default extension: its save options name the file written.
  String written = APath;
  if (TdxDocumentModel* model = FRichEdit->DocumentModel()) {
    const String& current = TdxDocumentFormatSettings::Of(*model).DocumentSaveOptions().CurrentFileName();
    if (!current.empty()) written = current;
  }
  if (written != fCurrentFilePath) {
    // Saved under a new name: the backups follow it.
    FAutoSave->ReSetDoc(written);
    FRecentDocumentsController->Add(written);
    SetCurrentFilePath(written);
  }
  FChangePending = false;
  FAutoSave->ResetChanges();
}

bool TFormVellumo::SaveDocument() {
  if (fCurrentFilePath.empty()) return SaveDocumentAs();
  return SaveTo(fCurrentFilePath);
}

QString TFormVellumo::DocumentFolder() const {
  if (!fCurrentFilePath.empty()) return QFileInfo(dxToQString(fCurrentFilePath)).absolutePath();
  // A document never saved has no folder of its own: the user's documents, not the folder the
  // program was started from.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool TFormVellumo::SaveDocumentAs() {
  const QString path = OnChooseFile(true, DocumentFolder());
  if (path.isEmpty()) return false;
  return SaveTo(dxFromQString(path));
}

void TFormVellumo::Prepare(const QStringList& AArguments) {
  if (fPrepared) return;
  if (FSplashScreen != nullptr) {
    FSplashScreen->close();
    FSplashScreen = nullptr;
  }
  // The document asked for shows first; the recovery question stands over it.
  if (AArguments.isEmpty()) {
    NewDocument();
  } else {
    const QString path = AArguments.first();
    if (FAutoSave->IsInRecoveryFolder(path)) {
      if (!LoadRecoveredDocument(path)) NewDocument();
    } else if (!LoadDocumentFromFile(dxFromQString(path))) {
      NewDocument();
    }
  }
  fPrepared = true;
  FRecovery->Offer(false);
  // The view settles its zoom when it becomes active, without telling anyone.
  SyncZoomTrackBar();
  UpdateActions();
}

void TFormVellumo::Terminate() {
  FlushChangeCount();
  // A document with nothing unsaved leaves no backup to offer next time; an unsaved one keeps
  // its newest backup, written before the program ends.
  if (!Modified())
    FAutoSave->CloseDocUnsaved();
  else
    FAutoSave->Run();
  fTerminating = true;
  QCoreApplication::quit();
}

void TFormVellumo::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  ReadLockKeys();
  FRichEdit->setFocus();
}

void TFormVellumo::changeEvent(QEvent* AEvent) {
  QMainWindow::changeEvent(AEvent);
  // The lock may have changed while another window had the keyboard.
  if (AEvent->type() == QEvent::ActivationChange && isActiveWindow()) ReadLockKeys();
}

void TFormVellumo::ReadLockKeys() {
  const std::optional<bool> capsLock = OnReadCapsLock ? OnReadCapsLock() : std::nullopt;
  if (!capsLock || FKeyboardStatePanel == nullptr) return;
  TdxStatusBarKeyboardStatePanel& panel = *FKeyboardStatePanel;
  panel.SetStates(*capsLock, panel.NumLock(), panel.ScrollLock(), panel.Overwrite());
}

void TFormVellumo::resizeEvent(QResizeEvent* AEvent) {
  QMainWindow::resizeEvent(AEvent);
  if (FBackstageView != nullptr && FBackstageView->IsShown())
    FBackstageView->setGeometry(centralWidget()->rect());
}

bool TFormVellumo::event(QEvent* AEvent) {
  return dxDispatchGuardedEvent(FRichEdit, AEvent, [&] { return QMainWindow::event(AEvent); });
}

void TFormVellumo::closeEvent(QCloseEvent* AEvent) {
  // Refused until the question is answered: a question that fails keeps the window.
  AEvent->ignore();
  if (fTerminating) {
    AEvent->accept();
    return;
  }
  if (!ConfirmDocumentSave()) {
    AEvent->ignore();
    return;
  }
  // Closed unsaved: a final backup after many changes, else the backups go.
  FlushChangeCount();
  FAutoSave->CloseDocUnsaved();
  AEvent->accept();
}

bool TFormVellumo::SelectMergeRecipients() {
  const QString folder =
      fCurrentFilePath.empty() ? QString() : QFileInfo(dxToQString(fCurrentFilePath)).absolutePath();
  const QString path = OnChooseMergeSource ? OnChooseMergeSource(folder) : QString();
  if (path.isEmpty()) return false;
  return BindMergeRecipients(dxFromQString(path));
}

bool TFormVellumo::BindMergeRecipients(const String& APath) {
  TdxDocumentModel* model = FRichEdit->DocumentModel();
  if (model == nullptr) return false;
  std::shared_ptr<TdxMailMergeMemoryRecordSet> records;
  try {
    records = dxVellumoReadMergeRecords(APath);
  } catch (const std::exception& AError) {
    Message(VellumoText(sVellumoMergeSourceFailed) + QLatin1Char('\n') + dxExceptionText(AError),
            QMessageBox::Warning);
    return false;
  }
  model->MailMergeOptions()->SetDataSource(records);
  UpdateActions();
  return true;
}

void TFormVellumo::HookMergeTarget() {
  // The model the handler was on is still there while its replacement is announced.
  UnhookMergeTarget();
  FMergeTargetModel = FRichEdit != nullptr ? FRichEdit->DocumentModel() : nullptr;
  if (FMergeTargetModel == nullptr) return;
  FMergeTargetToken = FMergeTargetModel->MailMergeEvents()->MailMergeGetTargetDocument.Subscribe(
      [this](TdxMailMergeGetTargetDocumentEventArgs& AArgs) {
        AArgs.SetTargetDocument(std::make_shared<TVellumoMergeTarget>(CreateMergedWindow()));
      });
}

void TFormVellumo::OfferUserGroups() {
  if (TdxDocumentModel* model = FRichEdit != nullptr ? FRichEdit->DocumentModel() : nullptr)
    model->AddService<IdxUserGroupListService>(std::make_shared<TVellumoUserGroups>(*model));
}

void TFormVellumo::UnhookMergeTarget() {
  if (FMergeTargetModel != nullptr)
    FMergeTargetModel->MailMergeEvents()->MailMergeGetTargetDocument.Unsubscribe(FMergeTargetToken);
  FMergeTargetModel = nullptr;
}

TFormVellumo* TFormVellumo::CreateMergedWindow() {
  auto* window = new TFormVellumo(fRecoverFolder);
  // Owned by this window, so that it goes with the program; a window of its own on the screen.
  window->setParent(this, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("MergedWindow"));
  window->fPrepared = true;
  window->SetDocumentName(VellumoText(sVellumoMergedDocument));
  window->resize(size());
  // The merge fills the document once this handler has answered; then the window shows it,
  // unsaved, so that closing it asks about the merged text.
  QPointer<TFormVellumo> shown(window);
  QTimer::singleShot(0, window, [shown] {
    if (shown == nullptr) return;
    if (TdxInnerRichEditControl* inner = shown->RichEdit().InnerControl()) inner->SetModified(true);
    shown->show();
    shown->raise();
    shown->activateWindow();
    shown->UpdateActions();
  });
  return window;
}

std::vector<TFormVellumo*> TFormVellumo::MergedWindows() const {
  std::vector<TFormVellumo*> windows;
  for (TFormVellumo* window :
       findChildren<TFormVellumo*>(QStringLiteral("MergedWindow"), Qt::FindDirectChildrenOnly))
    windows.push_back(window);
  return windows;
}
