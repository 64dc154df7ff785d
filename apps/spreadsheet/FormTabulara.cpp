/*
 * Builds the spreadsheet program's main window around one workbook and connects the ribbon,
 * backstage, status bar and sheet widget to a shared list of actions. A ribbon click or shortcut
 * goes through RunAction, a chosen value through RunEdit, and a key or menu command of the sheet
 * through OnRunCommand; these run the work inside FFlow.Run, repaint the sheet and refresh the
 * actions. Workbook events come back the other way, feeding the modification counter, the cell
 * reference and a coalesced action refresh. Opening and saving share the current path, the
 * password and the modified state, which change over only after the work has succeeded.
 * Construction order matters, because the backstage and status bar look up actions that the ribbon
 * code has already created.
 */
#include "apps/spreadsheet/FormTabulara.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>
#include <vector>

#include "apps/common/AboutPage.h"
#include "apps/common/AppCommonTexts.h"
#include "apps/common/AppFolders.h"
#include "apps/common/BackstageLocations.h"
#include "apps/common/DocumentFlow.h"
#include "apps/common/QtFileDialogFilter.h"
#include "apps/common/RecentDocumentController.h"
#include "apps/common/SplashScreen.h"
#include "apps/common/UpdateOfferDialog.h"
#include "apps/common/Updater.h"
#include "apps/common/WindowAction.h"
#include "apps/common/WindowSettings.h"
#include "apps/spreadsheet/TabularaGlyphs.h"
#include "apps/spreadsheet/TabularaProgress.h"
#include "apps/spreadsheet/TabularaTexts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/system/XkbKeyboard.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "platform/ui/qt/RibbonGallery.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "platform/zip/DocumentContent.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetFormats.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogController.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/SpreadSheetFormattedTextService.h"
#include "spreadsheet/ui/SpreadSheetFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetFormulaGalleryActions.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/SpreadSheetReportLink.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/ConditionalFormattingGalleryPictures.h"
#include "spreadsheet/ui/qt/ContainerCustomizationDialog.h"
#include "spreadsheet/ui/qt/FindAndReplaceDialog.h"
#include "spreadsheet/ui/qt/FormatCellsDialog.h"
#include "spreadsheet/ui/qt/PageSetupDialog.h"
#include "spreadsheet/ui/qt/PasswordDialog.h"
#include "spreadsheet/ui/qt/ProtectDialogs.h"
#include "spreadsheet/ui/qt/SelectivePasteDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"
#include "spreadsheet/ui/qt/SpreadSheetPrinting.h"
#include "spreadsheet/ui/qt/UnhideSheetDialog.h"
#include "spreadsheet/view/SpreadSheetCellHints.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

// The spreadsheet's product number for the update check.
constexpr int32_t kTabularaProductNumber = 105;

// The resource is looked up at each call, so RegisterTabularaTexts has to run before the first
// caption is built. That is why the constructor calls it first.
QString Text(const platform::ResourceString& AText) {
  return dxToQString(platform::GetResourceString(AText));
}

// The formats that write one sheet only: saving a workbook to them loses the other sheets.
bool SavesActiveSheetOnly(const String& APath) {
  // QFileInfo takes the part after the last dot, and lowering it makes the test ignore case:
  // "Report.CSV" gives "csv" and matches. A name without a suffix gives an empty string and counts
  // as a format that holds the whole workbook.
  const QString suffix = QFileInfo(dxToQString(APath)).suffix().toLower();
  return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("htm") ||
         suffix == QLatin1String("html") || suffix == QLatin1String("xml");
}

// Formats the program opens but cannot write (ODS): saving back to such a file would only fail.
bool CanWriteTo(const String& APath) {
  // Find fills the format pointer, and the short circuit keeps GetWriter from being reached when
  // no format matches the path. SaveDocument turns a false answer into Save As.
  const TdxSpreadSheetCustomFormat* format = nullptr;
  return dxSpreadSheetFormatsRepository().Find(APath, format) && format->GetWriter() != nullptr;
}

// A run's look as the font actions edit it.
TdxSpreadSheetEditorFont EditorFontOf(const platform::FormattedTextCharacterProperties& AProps) {
  // Maps a text run to the font record the actions work with. ChangeEditorSelectionFont does the
  // reverse mapping, so a property added to one has to be added to the other or it is lost on the
  // way through.
  TdxSpreadSheetEditorFont result;
  result.Name = AProps.FontName;
  // The record holds whole point sizes, and lround rounds halves away from zero: 10.5 becomes 11.
  result.Size = static_cast<int32_t>(std::lround(AProps.FontSize));
  if (AProps.Bold) result.Style.Include(TFontStyle::fsBold);
  if (AProps.Italic) result.Style.Include(TFontStyle::fsItalic);
  if (AProps.Underline) result.Style.Include(TFontStyle::fsUnderline);
  if (AProps.StrikeOut) result.Style.Include(TFontStyle::fsStrikeOut);
  // A run's colour is alpha, red, green, blue from the high byte down, while a workbook colour has
  // blue above green above red. 0xFF112233 therefore becomes 0x332211. An alpha of zero marks the
  // automatic colour, so the remaining bytes are not looked at.
  const uint32_t c = AProps.Color;
  result.Color = (c >> 24) == 0 ? clDefault
                                : static_cast<TColor>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  return result;
}

// The sheet widget as the actions see it: its focus, and the cell editor it may have open.
class TTabularaActionTarget : public TdxSpreadSheetActionTarget {
 public:
  // Holds a reference to the sheet widget and does not own it, so the target may be used only
  // while the widget is alive.
  TTabularaActionTarget(TdxSpreadSheet& ASpreadSheet, TdxSpreadSheetWidget& AWidget)
      : TdxSpreadSheetActionTarget(ASpreadSheet), FWidget(AWidget) {}

  // The sheet's own questions and the actions' go the same way: the window's (OnConfirm).
  bool Confirm(const String& AText) override { return FWidget.OnConfirm && FWidget.OnConfirm(AText); }
  int32_t Choose(const String& ACaption, const String& AText, const std::vector<String>& AChoices) override {
    // With no handler the answer is -1, the same value the window's OnChoose gives for Cancel, so
    // callers treat both alike. Otherwise the result is a zero-based index into AChoices.
    return FChoose ? FChoose(ACaption, AText, AChoices) : -1;
  }
  // The window's question with several answers (OnChoose).
  std::function<int32_t(const String&, const String&, const std::vector<String>&)> FChoose;

  bool Focused() const override {
    // The cell editor and other child widgets of the sheet count as the sheet having the focus.
    // The focus widget is null when no widget of the application has it.
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == &FWidget || FWidget.isAncestorOf(focus));
  }
  bool CanFocus() const override {
    // isHidden is used rather than !isVisible: a child that was not hidden itself reports false
    // even while its window has not been shown yet. The window is tested as well as the widget.
    return FWidget.isEnabled() && !FWidget.isHidden() && FWidget.window()->isEnabled();
  }
  bool IsEditing() const override {
    return FWidget.Control().TableViewController().EditingController().IsEditing();
  }
  bool IsRichEditing() const override {
    // The order of the tests matters: the inplace editor's text mode means something only while an
    // edit is in progress, so IsEditing comes first and the short circuit skips the rest.
    return IsEditing() && FWidget.InplaceEdit().IsRichText() &&
           FWidget.Control().TableViewController().EditingController().IsRichEditing();
  }
  TdxSpreadSheetEditorFont EditorSelectionFont() const override {
    return EditorFontOf(FWidget.InplaceEdit().SelectionProperties());
  }
  void ChangeEditorSelectionFont(const std::function<void(TdxSpreadSheetEditorFont&)>& AChange) override {
    // The callback gets the properties of the selected text, which are turned into the actions'
    // font record, changed by AChange and written back field by field. The action code thus
    // handles one font type whether it changes cells or text inside an open editor.
    FWidget.InplaceEdit().ChangeSelectionProperties([&](platform::FormattedTextCharacterProperties& AProps) {
      TdxSpreadSheetEditorFont font = EditorFontOf(AProps);
      AChange(font);
      AProps.FontName = font.Name;
      AProps.FontSize = font.Size;
      AProps.Bold = font.Style.Contains(TFontStyle::fsBold);
      AProps.Italic = font.Style.Contains(TFontStyle::fsItalic);
      AProps.Underline = font.Style.Contains(TFontStyle::fsUnderline);
      AProps.StrikeOut = font.Style.Contains(TFontStyle::fsStrikeOut);
      // A workbook colour has red in its low byte; the automatic colour stays automatic.
      const auto c = static_cast<uint32_t>(font.Color);
      // The reverse of the conversion in EditorFontOf: red as the workbook stores it, 0x0000FF,
      // becomes 0xFFFF0000 with full alpha. clDefault, clNone and any value with a non-zero top
      // byte become 0, which EditorFontOf reads back as automatic.
      AProps.Color = font.Color == clDefault || font.Color == clNone || (c & 0xFF000000u) != 0
                         ? 0u
                         : 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    });
  }
  void EditorCopyToClipboard() override { FWidget.InplaceEdit().copy(); }
  void EditorCutToClipboard() override { FWidget.InplaceEdit().cut(); }
  void EditorPasteFromClipboard() override { FWidget.InplaceEdit().paste(); }

 private:
  TdxSpreadSheetWidget& FWidget;
};

// Export to PDF: the active sheet as its print options page it. Off while the cell editor is
// open, as every printing command is.
class TTabularaExportToPdfAction : public TdxSpreadSheetAction {
 public:
  // Sets only captions, image and the selection requirement; the work is attached in CreateActions
  // through OnExecute. The export takes the active sheet, hence no selection is needed.
  TTabularaExportToPdfAction() {
    FDefaultCaptionResString = &sTabularaActionExportToPdf;
    FDefaultHintResString = &sTabularaActionExportToPdfHint;
    FDefaultImageNameInIconLibrary = u"Export\\ExportToPDF.png";
    FIsSelectionNeeded = false;
  }

 protected:
  bool IsSelectionSuitable() override {
    // The base class's own condition still has to hold; an active table sheet and a closed cell
    // editor are required on top of it.
    return TdxSpreadSheetAction::IsSelectionSuitable() && ActiveTable() != nullptr && !IsEditing();
  }
};

// Derives from the PDF export action to share its enabling rule: a table sheet is active and no
// cell is being edited. The base constructor has already filled the captions and image, and this
// constructor replaces them.
class TTabularaReportPreviewAction : public TTabularaExportToPdfAction {
 public:
  TTabularaReportPreviewAction() {
    FDefaultCaptionResString = &sTabularaActionReportPreview;
    FDefaultHintResString = &sTabularaActionReportPreviewHint;
    FDefaultImageNameInIconLibrary = u"Print\\Preview.png";
  }
};

}  // namespace

// The steps depend on each other. Texts come before any caption, and the widgets before the
// updater and recent lists, since LoadConfig applies settings to the ribbon. The configuration
// folder is known before ConfigFile is first used. The workbook events are subscribed after the
// status panels they write to exist, and NewDocument follows when all of this is in place.
TFormTabulara::TFormTabulara()
    : FSpreadSheet(std::make_unique<TdxSpreadSheet>()),
      FRecentDocumentsController(std::make_unique<TdxRibbonRecentDocumentsController>()),
      FActionList(std::make_unique<TdxActionList>()) {
  RegisterTabularaTexts();
  dxSpreadSheetRegisterDialogs();
  // Rich cells are laid out and drawn run by run.
  dxSpreadSheetRegisterFormattedTextService();
  ConfigureWorkbook();
  InstallDialogs();
  InstallDocumentFlow();
  CreateWidgets();
  fConfigFolder = dxAppConfigFolder();
  CreateUpdater();
  CreateRecentLists();
  SubscribeToWorkbook();
  StartIdleRefresh();
  SetCurrentFilePath(String());
  NewDocument();
  FAboutBrowser->ShowPage({Text(sTabularaProductName), Text(sTabularaAboutDescription),
                           Text(sTabularaAboutTerms), QString(), QString()});
}

void TFormTabulara::ConfigureWorkbook() {
  // With the history on, edits raise OnHistoryChanged, which is what SetModified counts, and the
  // undo and redo commands have something to work on.
  FSpreadSheet->OptionsBehavior().SetHistory(true);
  FSpreadSheet->OptionsBehavior().IterativeCalculation = true;
  // Encrypted files and protection with a password ask through the same dialog.
  FSpreadSheet->OnGetPassword = [this](TdxCustomSpreadSheet&, String& APassword) {
    QString password;
    if (!(OnAskPassword ? OnAskPassword(password) : false)) return false;
    APassword = dxFromQString(password);
    return true;
  };
}

void TFormTabulara::InstallDialogs() {
  // The window's questions are stored as replaceable callbacks, and the rest of the class goes
  // through them instead of opening dialogs directly. Code that calls one has to allow for it
  // being empty, as Ask, Message and SaveDocumentAs do.
  OnAskPassword = [this](QString& APassword) {
    String password;
    if (!ShowPasswordDialog(this, TdxPasswordDialogFormMode::pdmQuery, password)) return false;
    APassword = dxToQString(password);
    return true;
  };
  OnAsk = [this](const QString& AText, const QString& ACaption) {
    return dxAskYesNoCancel(this, AText, ACaption);
  };
  OnConfirm = [this](const QString& AText) {
    // Cancel is the default button, so pressing Return without reading does not agree to the
    // action. Closing the box also counts as no.
    return QMessageBox::question(this, Text(sTabularaProductName), AText,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
  };
  OnMessage = [this](const QString& AText, QMessageBox::Icon AIcon) {
    // Before the window is on screen a message has no owner, so a failure during startup is not
    // tied to an invisible parent.
    dxShowMessage(isVisible() ? this : nullptr, Text(sTabularaProductName), AText, AIcon);
  };
  OnChoose = [this](const QString& ACaption, const QString& AText, const QStringList& AChoices) {
    QMessageBox box(QMessageBox::Question, ACaption, AText, QMessageBox::NoButton, this);
    std::vector<QAbstractButton*> buttons;
    // The buttons are kept in the order of the choices, so the position of the clicked one is the
    // answer: with two choices, a click on the second returns 1. Cancel is added to the box but
    // not to the vector, so it is not found and gives -1.
    for (const QString& choice : AChoices) buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    box.addButton(QMessageBox::Cancel);
    // The first choice becomes the default button. The cast holds because addButton with a text
    // creates a QPushButton.
    if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return chosen == buttons.end() ? -1 : static_cast<int32_t>(chosen - buttons.begin());
  };
  OnChooseFile = [this](bool ASave, const QString& AFilter, const QString& AInitialFolder) {
    QFileDialog dialog(this, QString(), AInitialFolder, AFilter);
    // The types and dates of the detailed list fit their columns ("31.12.2026 02:06" is longer
    // than the English date the column is made for).
    dxSpreadSheetFitFileDialogColumns(dialog);
    // Both branches return an empty string when the user cancels, and every caller treats that as
    // doing nothing.
    if (!ASave) {
      dialog.setFileMode(QFileDialog::ExistingFile);
      return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                 ? dialog.selectedFiles().first()
                 : QString();
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets the one of what is saved: the PDF export's or a workbook's.
    dialog.setDefaultSuffix(AFilter.contains(QLatin1String("*.pdf")) ? QStringLiteral("pdf")
                                                                     : QStringLiteral("xls"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
  // The shared dialog functions take their parent window from this global. The destructor resets
  // it, but only if it still points at this window.
  dxSpreadSheetDialogOwner() = this;
  OnReadCapsLock = [this]() -> std::optional<bool> {
    // Only an X11 display is asked; its connection is made on first use.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    if (FKeyboard == nullptr) FKeyboard = std::make_unique<platform::XkbKeyboard>();
    return FKeyboard->CapsLockOn();
  };
}

void TFormTabulara::InstallDocumentFlow() {
  // Through the replaceable dialogs, so that a test's answers reach the flow too.
  FFlow.OnAsk = [this](const QString& AText, const QString& ACaption) { return Ask(AText, ACaption); };
  FFlow.OnMessage = [this](const QString& AText, QMessageBox::Icon AIcon) { Message(AText, AIcon); };
  // The flow asks the window for the modified state at the time of the question, so it sees the
  // counter and the workbook's flag together.
  FFlow.OnModified = [this] { return Modified(); };
  // Yes to the question of closing saves what the workbook holds: a workbook that stands in a file
  // of one sheet (CSV, text, a web page) goes to Save As, as that file would lose the rest.
  FFlow.OnSave = [this] {
    // The path test comes first because a workbook without a file has nothing to judge;
    // SaveDocument sends it to Save As by itself.
    if (!fCurrentFilePath.empty() && SavesActiveSheetOnly(fCurrentFilePath))
      SaveDocumentAs();
    else
      SaveDocument();
  };
}

// The order is fixed by what each part needs. The action target refers to the sheet widget, the
// glyph provider is in place before items are built, and the actions exist before the ribbon.
// CreateRibbon creates further actions, among them print preview, page setup and zoom, which the
// backstage and status bar fetch with Find; Find ends the program when one is absent.
void TFormTabulara::CreateWidgets() {
  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FSpreadSheetWidget = new TdxSpreadSheetWidget(*FSpreadSheet, client);
  auto target = std::make_unique<TTabularaActionTarget>(*FSpreadSheet, *FSpreadSheetWidget);
  // The target speaks the model's string type and the dialogs speak Qt's, so the choices are
  // converted here. An index passes back unchanged, because the order of the list is kept.
  target->FChoose = [this](const String& ACaption, const String& AText, const std::vector<String>& AChoices) {
    QStringList choices;
    for (const String& choice : AChoices) choices << dxToQString(choice);
    return OnChoose ? OnChoose(dxToQString(ACaption), dxToQString(AText), choices) : -1;
  };
  FActionTarget = std::move(target);
  // Every item bound to an action shows the program's own glyph of the action's image name, or
  // the desktop theme's picture of it.
  dxSetGlyphProvider(TabularaDrawnGlyph);
  CreateActions();
  FRibbon = new TdxRibbon([this](TdxBasicAction& AAction) { RunAction(AAction); }, client);
  layout->addWidget(FRibbon);
  // The stretch factor gives the sheet all the height that the ribbon leaves, so minimizing the
  // ribbon enlarges the sheet.
  layout->addWidget(FSpreadSheetWidget, 1);
  setCentralWidget(client);
  CreateRibbon();
  CreateBackstageView();
  CreateStatusBar();
  InstallSheetCommands();
  setMinimumSize(640, 480);
  resize(1024, 720);
}

void TFormTabulara::CreateUpdater() {
  // ConfigFile depends on fConfigFolder, which the constructor sets just before this call. An
  // application version that cannot be parsed is passed on as 0.
  FUpdater = std::make_unique<TUpdater>(
      kTabularaProductNumber, ConfigFile(),
      dxParseVersionText(dxFromQString(QApplication::applicationVersion())).value_or(0));
  FUpdater->OnAskToConnect = [this](const String& AHost) {
    // Only an explicit Yes allows the connection; No, Cancel and a missing handler all refuse it.
    return Ask(dxToQString(platform::Format(platform::GetResourceString(sdxUpdateAskToConnect), {AHost})),
               Text(sTabularaProductName)) == QMessageBox::Yes;
  };
  FUpdater->OnShowOffer = [this](const TdxUpdateInfo& AInfo, const String&, bool& ASkip) {
    TdxUpdateOfferDialog dialog(AInfo, this);
    const bool download = dialog.exec() == QDialog::Accepted;
    // The check box is read after either way of closing the dialog, so a version can be skipped
    // both when the offer is declined and when it is accepted.
    ASkip = dialog.SkipVersion().isChecked();
    return download;
  };
  FUpdater->OnMessage = [this](const String& AText, bool AError) {
    Message(dxToQString(AText), AError ? QMessageBox::Critical : QMessageBox::NoIcon);
  };
  FUpdater->OnOpenDownloadPage = [](const String& AUrl) { OpenUrlInShell(dxToQString(AUrl)); };
}

void TFormTabulara::CreateRecentLists() {
  FRecentDocumentsController->SetMaxCount(TdxRibbonRecentDocumentsController::ProgramMaxCount);
  // Loading comes before the subscription to OnChanged, so reading the list does not refill the
  // galleries through it; one explicit fill follows. Without a configuration folder the list
  // begins empty, and the destructor saves nothing.
  if (!fConfigFolder.empty()) FRecentDocumentsController->LoadFromIniFile(RecentDocumentsFile());
  LoadConfig();
  FillRecentGalleries();
  FRecentDocumentsController->OnChanged.Subscribe(
      [this](TdxRibbonRecentDocumentsController&) { FillRecentGalleries(); });
}

void TFormTabulara::SubscribeToWorkbook() {
  // The returned tokens are kept because the destructor needs them to unsubscribe. A callback that
  // outlived the window's panels would write to deleted widgets.
  FHistoryToken = FSpreadSheet->OnHistoryChanged.Subscribe([this](TdxCustomSpreadSheet&) {
    SetModified(true);
    ScheduleActionUpdate();
  });
  // Changes that the history does not record (sheets added, moved, renamed, shown or hidden, a
  // sheet's view options) still change what a save writes: the workbook's own flag tells of them.
  FModifiedToken = FSpreadSheet->OnModifiedChanged.Subscribe([this](TdxCustomSpreadSheet&) {
    // The state is computed through Modified and not simply taken as true, since the event also
    // concerns the flag being cleared and the counter may still hold changes.
    ShowModifiedState(Modified());
    ScheduleActionUpdate();
  });
  FSelectionToken =
      FSpreadSheet->OnSelectionChanged.Subscribe([this](TdxCustomSpreadSheet&, TdxSpreadSheetTableView&) {
        // The cell reference is updated at once, as it is cheap and the user watches it, while the
        // refresh of all the actions is put off so that a run of selection changes costs one
        // refresh.
        UpdateCellReference();
        ScheduleActionUpdate();
      });
  FActiveSheetToken = FSpreadSheet->OnActiveSheetChanged.Subscribe([this](TdxCustomSpreadSheet&) {
    UpdateCellReference();
    ScheduleActionUpdate();
  });
}

void TFormTabulara::StartIdleRefresh() {
  // What no event reports (zoom, protection, the cell editor) is caught by an idle refresh.
  FActionUpdateTimer = new QTimer(this);
  // Four refreshes a second at most. UpdateActions therefore has to stay cheap when nothing has
  // changed, which is why it compares captions before setting them.
  FActionUpdateTimer->setInterval(250);
  connect(FActionUpdateTimer, &QTimer::timeout, this, [this] { UpdateActions(); });
  FActionUpdateTimer->start();
}

TFormTabulara::~TFormTabulara() {
  // The workbook is a member and outlives this body, while the panels its callbacks touch are torn
  // down here. The callbacks are cut off first, so nothing that follows can reach the window
  // through them.
  FSpreadSheet->OnProgress = nullptr;
  FSpreadSheet->OnHistoryChanged.Unsubscribe(FHistoryToken);
  FSpreadSheet->OnSelectionChanged.Unsubscribe(FSelectionToken);
  FSpreadSheet->OnActiveSheetChanged.Unsubscribe(FActiveSheetToken);
  FSpreadSheet->OnModifiedChanged.Unsubscribe(FModifiedToken);
  // The folder is tested once for both files: RecentDocumentsFile builds a path even from an empty
  // folder, so its callers have to check. Saving needs the ribbon and has to come before the
  // central widget is deleted.
  if (!fConfigFolder.empty()) {
    FRecentDocumentsController->SaveToIniFile(RecentDocumentsFile());
    SaveConfig();
  }
  dxSpreadSheetFindAndReplaceDialogRelease(*FSpreadSheet);
  dxSpreadSheetPageSetupDialogRelease(*FSpreadSheet);
  if (dxSpreadSheetDialogOwner() == this) dxSpreadSheetDialogOwner() = nullptr;
  // The widgets show the workbook and run the actions: they go first.
  delete centralWidget();
  // HideSheetHints and RunAction test this pointer, so a late call after the deletion skips the
  // sheet.
  FSpreadSheetWidget = nullptr;
  dxSpreadSheetUnregisterFormattedTextService();
}

void TFormTabulara::CreateActions() {
  TdxActionList& list = *FActionList;
  // This must stay the first action added: the shortcut for a new document below fetches it as
  // element 0 of the list.
  list.Add<TdxSpreadSheetNewDocument>().OnExecute = [this](TdxBasicAction&) { NewDocument(); };
  FOpenAction = &list.Add<TdxSpreadSheetOpenDocument>();
  FOpenAction->OnExecute = [this](TdxBasicAction&) { OpenDocumentWithDialog({}); };
  FSaveAction = &list.Add<TWindowAction>(sTabularaActionSave, &sTabularaActionSaveHint, u"Save\\Save.png");
  FSaveAction->OnExecute = [this](TdxBasicAction&) { SaveDocument(); };
  FSaveAsAction = &list.Add<TdxSpreadSheetSaveDocumentAs>();
  FSaveAsAction->OnExecute = [this](TdxBasicAction&) { SaveDocumentAs(); };
  TdxBasicAction& headers = list.Add<TWindowAction>(sTabularaActionHeaders, nullptr, u"View\\Headings.png");
  // The two view toggles begin checked, and their handlers copy the checked state into the
  // workbook's view options. Both are plain TWindowAction objects, so CreateViewTab finds them by
  // caption and not by type.
  headers.SetAutoCheck(true);
  headers.SetChecked(true);
  headers.OnExecute = [this](TdxBasicAction& AAction) {
    FSpreadSheet->OptionsView().SetHeaders(AAction.Checked());
  };
  TdxBasicAction& grids = list.Add<TWindowAction>(sTabularaActionGridLines, nullptr, u"Grid\\Grid.png");
  grids.SetAutoCheck(true);
  grids.SetChecked(true);
  grids.OnExecute = [this](TdxBasicAction& AAction) {
    FSpreadSheet->OptionsView().SetGridLines(AAction.Checked());
  };
  list.Add<TWindowAction>(sTabularaActionExit, nullptr).OnExecute = [this](TdxBasicAction&) { close(); };
  FExportToPdfAction = &list.Add<TTabularaExportToPdfAction>();
  FExportToPdfAction->OnExecute = [this](TdxBasicAction&) { ExportToPdf(); };
  // The link refers to the workbook through a plain pointer and is reused for every preview, so
  // the workbook has to outlive it.
  FSpreadSheetLink = std::make_unique<TdxSpreadSheetReportLnk>(FSpreadSheet.get());
  FReportPreviewAction = &list.Add<TTabularaReportPreviewAction>();
  FReportPreviewAction->OnExecute = [this](TdxBasicAction&) {
    dxSpreadSheetShowReportLinkPreview(*FSpreadSheetLink, this);
  };

  // The shortcuts of the file commands reach the window even while the sheet's editor has the
  // focus; the sheet's own keys run the clipboard, history and find commands.
  auto shortcut = [this](const QKeySequence& AKeys, TdxBasicAction& AAction) {
    auto* keys = new QShortcut(AKeys, this);
    keys->setContext(Qt::WindowShortcut);
    // The lambda keeps a reference to the action, which stays valid because the list holds actions
    // by pointer: adding more actions later does not move the existing ones.
    connect(keys, &QShortcut::activated, this, [this, &AAction] { RunAction(AAction); });
  };
  shortcut(QKeySequence::New, *list.Actions()[0]);
  shortcut(QKeySequence::Open, *FOpenAction);
  shortcut(QKeySequence::Save, *FSaveAction);
  shortcut(QKeySequence(Qt::Key_F12), *FSaveAsAction);
  // The print action is created here and picked up again by CreateFileTab, as Make returns an
  // existing action of the same class. Shortcut, ribbon and backstage thus share one enabled
  // state.
  shortcut(QKeySequence::Print, list.Add<TdxSpreadSheetShowPrintForm>());
  // Closing the window from the keyboard, also where no window manager takes Alt+F4: it asks
  // first when the workbook holds unsaved work.
  for (const QKeySequence& keys : {QKeySequence(QKeySequence::Quit), QKeySequence(Qt::ALT | Qt::Key_F4)}) {
    auto* quit = new QShortcut(keys, this);
    quit->setContext(Qt::WindowShortcut);
    // close() leads to closeEvent, so leaving by keyboard asks the same question as the window's
    // close button.
    connect(quit, &QShortcut::activated, this, [this] { close(); });
  }
}

namespace {

// An item's picture, drawn here where the style has none.
QToolButton& WithPicture(QToolButton& AButton, const String& AImageName) {
  // A picture the button already has wins; the drawn glyph fills in only when there is none. The
  // same button is returned so that calls can be chained on the result of adding it.
  if (AButton.icon().isNull()) AButton.setIcon(TabularaDrawnGlyph(AImageName));
  return AButton;
}
// A small item of the Font or Alignment group shown as its picture alone, so that the groups
// keep to their width; the caption stays the button's text for the tests and the accessibility
// tools, the hint its tooltip.
QToolButton& AsPicture(QToolButton& AButton, const String& AImageName) {
  // The text is hidden only when a picture was really found. A button for which neither source has
  // one keeps its caption, so it never turns into an empty square.
  if (!WithPicture(AButton, AImageName).icon().isNull()) AButton.setToolButtonStyle(Qt::ToolButtonIconOnly);
  return AButton;
}
// These helpers have the names of the group's own methods but also supply the drawn glyph when the
// button came without an icon.
QToolButton& AddLargeButton(TdxRibbonGroup& AGroup, TdxBasicAction& AAction) {
  return WithPicture(AGroup.AddLargeButton(AAction), AAction.ImageName());
}
QToolButton& AddSmallButton(TdxRibbonGroup& AGroup, TdxBasicAction& AAction) {
  return WithPicture(AGroup.AddSmallButton(AAction), AAction.ImageName());
}
QToolButton& AddPictureButton(TdxRibbonGroup& AGroup, TdxBasicAction& AAction) {
  return AsPicture(AGroup.AddSmallButton(AAction), AAction.ImageName());
}

}  // namespace

namespace {

template <typename TAction>
TAction& Find(const TdxActionList& AList) {
  // Goes by dynamic_cast, so an object of a derived class matches too and the first match in list
  // order is returned. Use it for classes without derived commands in the list; Make compares the
  // exact class.
  for (const auto& action : AList.Actions())
    if (auto* found = dynamic_cast<TAction*>(action.get())) return *found;
  std::terminate();  // every action the ribbon names is made with the window
}

// Escape in a value box of the ribbon, or Return on a value not finished (empty): the typing is
// given up and the keyboard goes back to the sheet, as it does after a value is applied. The keys
// are watched on the box and on its text field both: a click on the box can leave the focus on the
// box itself, which hands the keys it does not take to its field past the field's filters.
class TValueBoxKeys : public QObject {
 public:
  // The box becomes the QObject parent and so deletes this filter with itself. The box must be
  // editable, because its line edit is dereferenced here; BindValueBox checks that before creating
  // the filter.
  TValueBoxKeys(QComboBox& ABox, std::function<void()> ARevert, std::function<void()> AToSheet)
      : QObject(&ABox), FEdit(*ABox.lineEdit()), FRevert(std::move(ARevert)), FToSheet(std::move(AToSheet)) {
    ABox.installEventFilter(this);
    FEdit.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*AWatched*/, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::ShortcutOverride) return false;
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    // The size box has a validator for 1 to 409, so Return on an empty field is unfinished and
    // reverts. A field with neither validator nor input mask accepts any text, and there Escape
    // alone is handled.
    const bool unfinished = (key == Qt::Key_Return || key == Qt::Key_Enter) && !FEdit.hasAcceptableInput();
    if (key != Qt::Key_Escape && !unfinished) return false;
    // The window's shortcuts see a key before the box does: claiming the key here keeps an
    // Escape of theirs (a cut's marquee, a window's cancel) from taking it.
    if (AEvent->type() == QEvent::ShortcutOverride) {
      // Accepting the override asks Qt to deliver the key as an ordinary key press, and that
      // second event does the work below. Reverting already here would do it twice.
      AEvent->accept();
      return true;
    }
    // The old value is put back before the focus moves, so the text the box shows when it loses
    // the focus is the cell's and not the abandoned typing. Returning true keeps the key from
    // travelling further.
    FRevert();
    FToSheet();
    return true;
  }

 private:
  QLineEdit& FEdit;
  std::function<void()> FRevert;
  std::function<void()> FToSheet;
};

// The list's action of exactly this class, made when there is none: an action of a class derived
// from it is another command (Merge and Center is a Merge Cells, but not the one the menu means).
template <typename TAction>
TdxBasicAction& Make(TdxActionList& AList) {
  // Comparing typeid demands the same class exactly, unlike the dynamic_cast in Find. An action
  // set up earlier with its own OnExecute, such as the one for a new document, is returned with
  // that handler; otherwise a new one is added to the list, which owns it.
  for (const auto& action : AList.Actions())
    if (action != nullptr && typeid(*action) == typeid(TAction)) return *action;
  return AList.Add<TAction>();
}

}  // namespace

void TFormTabulara::BindValueBox(QComboBox& ABox, TdxSpreadSheetValueAction& AAction,
                                 const std::function<platform::Variant(const QString&)>& AToValue,
                                 const std::function<QString(const platform::Variant&)>& AToText) {
  // The box shows what the focused cell holds; choosing or typing a value writes it to the selection.
  // While the user types into the box, the idle refresh leaves the typed text alone; leaving the box
  // without confirming it shows the cell's value again. A value chosen, or typed and confirmed with
  // Return, and Escape give the keyboard back to the sheet: what is typed next goes into the cells.
  AAction.OnValueChanged.Subscribe([&ABox, AToText](const platform::Variant& AValue) {
    // A refresh that arrives while the user is typing is dropped. Nothing is lost by that, because
    // showValue reads the current value again when the editing ends.
    if (ABox.lineEdit() != nullptr && ABox.lineEdit()->hasFocus()) return;
    // Showing the cell's value is not an edit by the user; the blocker keeps the box's change
    // signals quiet while its text is replaced.
    const QSignalBlocker blocker(ABox);
    ABox.setCurrentText(AToText(AValue));
  });
  if (ABox.lineEdit() != nullptr) {
    // Reads the value from the action at the moment it runs and not from the last notification, so
    // it also covers updates that were skipped while the field had the focus.
    const auto showValue = [&ABox, &AAction, AToText] {
      const QSignalBlocker blocker(ABox);
      ABox.setCurrentText(AToText(AAction.GetValue()));
    };
    connect(ABox.lineEdit(), &QLineEdit::editingFinished, this, showValue);
    new TValueBoxKeys(ABox, showValue, [this] { FSpreadSheetWidget->setFocus(Qt::OtherFocusReason); });
  }
  AAction.OnChange.Subscribe([&ABox](TdxBasicAction& AChanged) { ABox.setEnabled(AChanged.Enabled()); });
  // textActivated reports a choice made by the user, not a text set from code, so showing a value
  // cannot write it back to the cells.
  connect(&ABox, &QComboBox::textActivated, this, [this, &AAction, AToValue](const QString& AText) {
    const platform::Variant value = AToValue(AText);
    // An empty variant is how a converter rejects text, for example a size that is not a number.
    // The selection is then left alone, but the keyboard still returns to the sheet.
    if (!value.IsEmpty()) RunEdit([&] { AAction.SetValue(value); });
    FSpreadSheetWidget->setFocus(Qt::OtherFocusReason);
  });
}

// Built by hand and not with AddSmallButton, because a click has to open the palette instead of
// executing the action, which would need a colour. InstantPopup opens the menu on the press
// itself.
void TFormTabulara::AddColorButton(TdxRibbonGroup& AGroup, TdxSpreadSheetValueAction& AAction,
                                   const platform::ResourceString& AAutomaticText) {
  auto* button = new QToolButton(&AGroup);
  button->setText(dxToQString(AAction.Caption()));
  button->setToolTip(dxToQString(AAction.Hint()));
  button->setIcon(dxActionIcon(AAction.ImageName()));
  AsPicture(*button, AAction.ImageName());
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  const auto choose = [this, &AAction](TColor AColor) {
    RunEdit([&] { AAction.SetValue(platform::Variant(int32_t{AColor})); });
  };
  // The first entry writes clDefault for both uses of this button. Only its caption differs, as
  // fill and font colours name the absence of a colour differently.
  connect(menu->addAction(Text(AAutomaticText)), &QAction::triggered, this, [choose] { choose(clDefault); });
  // The standard colours of the palette, as blue-green-red values.
  for (TColor color : {0x0000C0, 0x0000FF, 0x00C0FF, 0x00FFFF, 0x50D092, 0x50B000, 0xF0B000, 0xC07000,
                       0x602000, 0xA03070, 0x000000, 0xFFFFFF, 0x808080}) {
    QPixmap swatch(16, 16);
    // QColor takes red first while the value has red in its low byte. 0x00C0FF splits into red
    // 255, green 192 and blue 0, an orange.
    swatch.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    connect(menu->addAction(QIcon(swatch), QString()), &QAction::triggered, this,
            [choose, color] { choose(color); });
  }
  button->setMenu(menu);
  AGroup.AddWidget(*button);
  // The button is not bound to the action as the ribbon's own buttons are, so its enabled state
  // has to be carried over explicitly.
  AAction.OnChange.Subscribe([button](TdxBasicAction& AChanged) { button->setEnabled(AChanged.Enabled()); });
}

// Serves galleries whose items stay the same, filled once here; AddGalleryItems is for those that
// have to be rebuilt whenever their menu opens. AMore may be null and then adds neither a
// separator nor an entry.
void TFormTabulara::AddGallery(TdxRibbonGroup& AGroup, TdxSpreadSheetCustomGalleryAction& AAction,
                               TdxBasicAction* AMore) {
  // A drop-down of the gallery's items; opening it checks the item that matches the active sheet.
  QToolButton& button =
      WithPicture(AGroup.AddDropDown(dxActionCaption(AAction.Caption()), true), AAction.ImageName());
  QMenu& menu = *button.menu();
  struct TItems : IdxActionGalleryInfo {
    void AddItem(const TdxActionGalleryItem& AItem) override { Items.push_back(AItem); }
    std::vector<TdxActionGalleryItem> Items;
  } items;
  // PopulateGallery hands the items over one by one through the interface, and the local class
  // collects them, so the menu can be built and a copy kept for the check marks.
  AAction.PopulateGallery(items);
  auto* choices = new QActionGroup(&menu);
  for (const TdxActionGalleryItem& item : items.Items) {
    QAction* entry = menu.addAction(dxToQString(item.Caption));
    entry->setCheckable(true);
    entry->setToolTip(dxToQString(item.Description));
    choices->addAction(entry);
    const platform::Variant value = item.Value;
    connect(entry, &QAction::triggered, this,
            [this, &AAction, value] { RunEdit([&] { AAction.ApplyGalleryValue(value); }); });
  }
  // Menu entries and values are matched by position, so the gallery's items have to stay the first
  // entries of the menu. The separator and the extra command come after them and lie beyond
  // values.size(). The items are copied into the lambda because the collecting object ends with
  // this method.
  connect(&menu, &QMenu::aboutToShow, this, [&AAction, &menu, values = items.Items] {
    platform::Variant current;
    // The current value is fetched on opening, as it may differ from sheet to sheet. A value that
    // is empty or not numeric matches no entry.
    AAction.GetGalleryValue(current);
    const QList<QAction*> entries = menu.actions();
    for (qsizetype i = 0; i < entries.size() && static_cast<size_t>(i) < values.size(); ++i)
      entries[i]->setChecked(!current.IsEmpty() && current.IsNumeric() &&
                             values[static_cast<size_t>(i)].Value.ToInt64() == current.ToInt64());
  });
  if (AMore != nullptr) {
    menu.addSeparator();
    AGroup.AddMenuItem(menu, *AMore);
  }
  AAction.OnChange.Subscribe([&button](TdxBasicAction& AChanged) { button.setEnabled(AChanged.Enabled()); });
}

void TFormTabulara::AddGalleryItems(QMenu& AMenu, TdxSpreadSheetCustomGalleryAction& AGallery) {
  // Refilling on opening lets the pictures, captions and enabled state follow the active sheet.
  // The fill that comes after it gives the menu its content before it is first opened.
  connect(&AMenu, &QMenu::aboutToShow, this,
          [this, &AMenu, &AGallery] { FillGalleryItems(AMenu, AGallery); });
  FillGalleryItems(AMenu, AGallery);
}

void TFormTabulara::FillGalleryItems(QMenu& AMenu, TdxSpreadSheetCustomGalleryAction& AGallery) {
  static const char* const kGalleryEntry = "galleryEntry";
  // Entries made by this method carry a property, and only these are removed, so fixed commands
  // and separators added by the caller survive each refill. actions() returns a copy of the list,
  // which is why removing from the menu inside the loop is sound.
  for (QAction* entry : AMenu.actions())
    if (entry->property(kGalleryEntry).toBool()) {
      AMenu.removeAction(entry);
      // Deletion waits for the event loop, so an entry is not destroyed while one of its own
      // signals may still be running.
      entry->deleteLater();
    }
  // Brings the gallery's state up to date before its items are read, because the entries copy
  // Enabled() below and would otherwise show the state of the last refresh.
  AGallery.Update(FActionTarget.get());
  struct TItems : IdxActionGalleryInfo {
    void AddItem(const TdxActionGalleryItem& AItem) override { Items.push_back(AItem); }
    std::vector<TdxActionGalleryItem> Items;
  } items;
  AGallery.PopulateGallery(items);
  // The items of a group stand together, the groups in the order they first appear.
  std::vector<String> groups;
  for (const TdxActionGalleryItem& item : items.Items)
    if (std::find(groups.begin(), groups.end(), item.GroupCaption) == groups.end())
      groups.push_back(item.GroupCaption);
  // Ranks each item by the place of its group in the list, and the stable sort keeps the items of
  // one group in their given order. Groups arriving as A, B, A come out as A, A, B, so each
  // heading is written once.
  std::stable_sort(items.Items.begin(), items.Items.end(),
                   [&groups](const TdxActionGalleryItem& A, const TdxActionGalleryItem& B) {
                     return std::find(groups.begin(), groups.end(), A.GroupCaption) <
                            std::find(groups.begin(), groups.end(), B.GroupCaption);
                   });
  // After the removal, the first remaining entry is the caller's fixed tail, and new entries go in
  // front of it. An empty menu gives null, for which insertAction appends.
  QAction* before = AMenu.actions().isEmpty() ? nullptr : AMenu.actions().front();
  String group;
  for (const TdxActionGalleryItem& item : items.Items) {
    // A heading is written when the group changes. Items without a group caption get none, though
    // they still update the remembered group.
    if (item.GroupCaption != group && !item.GroupCaption.empty()) {
      QAction* section = new QAction(dxToQString(item.GroupCaption), &AMenu);
      section->setSeparator(true);
      section->setProperty(kGalleryEntry, true);
      AMenu.insertAction(before, section);
    }
    group = item.GroupCaption;
    QString caption = dxActionCaption(item.Caption);
    // Some items have no caption, and their description serves as the text so that the entry is
    // not blank.
    if (caption.isEmpty()) caption = dxToQString(item.Description);
    QAction* entry =
        new QAction(dxSpreadSheetConditionalFormattingGalleryPicture(AGallery, item), caption, &AMenu);
    entry->setToolTip(dxToQString(item.Description));
    entry->setProperty(kGalleryEntry, true);
    entry->setEnabled(AGallery.Enabled());
    const platform::Variant value = item.Value;
    connect(entry, &QAction::triggered, this, [this, &AGallery, value] {
      // Applies through the conditional formatting path even for function galleries. That is
      // harmless there, as a gallery that is not the top and bottom one passes straight to
      // ApplyGalleryValue.
      RunEdit([&] { ApplyConditionalFormattingGalleryValue(AGallery, value); });
    });
    AMenu.insertAction(before, entry);
  }
}

// Builds one drop-down with a submenu per gallery. A submenu has no button, so its enabled state
// is set on the menu's own action. The galleries are added as new actions, while the commands use
// Make and are shared with other places that name them.
void TFormTabulara::CreateConditionalFormattingMenu(TdxRibbonGroup& AGroup) {
  TdxActionList& list = *FActionList;
  QMenu& menu = *WithPicture(AGroup.AddDropDown(Text(sTabularaMenuConditionalFormatting), true),
                             u"Styles\\ConditionalFormatting.png")
                     .menu();
  const auto addGallery = [&](TdxSpreadSheetCustomGalleryAction& AGallery, bool AMoreRules) {
    QMenu& sub = *menu.addMenu(dxActionIcon(AGallery.ImageName()), dxActionCaption(AGallery.Caption()));
    AGallery.OnChange.Subscribe(
        [&sub](TdxBasicAction& AChanged) { sub.menuAction()->setEnabled(AChanged.Enabled()); });
    if (AMoreRules) {
      // The separator and the More Rules command go in before the gallery's items:
      // FillGalleryItems inserts in front of whatever it finds, which leaves them at the bottom.
      // Make returns the same action for all four submenus.
      sub.addSeparator();
      AGroup.AddMenuItem(sub, Make<TdxSpreadSheetConditionalFormattingMoreRules>(list));
    }
    AddGalleryItems(sub, AGallery);
  };
  addGallery(list.Add<TdxSpreadSheetConditionalFormattingTopBottomRulesGallery>(), true);
  addGallery(list.Add<TdxSpreadSheetConditionalFormattingDataBarsGallery>(), true);
  addGallery(list.Add<TdxSpreadSheetConditionalFormattingColorScalesGallery>(), true);
  addGallery(list.Add<TdxSpreadSheetConditionalFormattingIconSetsGallery>(), true);
  menu.addSeparator();
  AGroup.AddMenuItem(menu, Make<TdxSpreadSheetConditionalFormattingNewRule>(list));
  QMenu& clear = *menu.addMenu(Text(sTabularaMenuClearRules));
  AGroup.AddMenuItem(clear, Make<TdxSpreadSheetConditionalFormattingClearRulesFromSelectedCells>(list));
  AGroup.AddMenuItem(clear, Make<TdxSpreadSheetConditionalFormattingClearRulesFromEntireSheet>(list));
  AGroup.AddMenuItem(menu, Make<TdxSpreadSheetShowConditionalFormattingRulesManager>(list));
}

void TFormTabulara::ApplyConditionalFormattingGalleryValue(TdxSpreadSheetCustomGalleryAction& AGallery,
                                                           const platform::Variant& AValue) {
  using TTopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
  TdxSpreadSheetTableView* sheet = FSpreadSheet->ActiveSheetAsTable();
  // Values 0 to 3 of the top and bottom gallery are the rules with a rank. Its other values, the
  // other galleries and a disabled gallery are applied directly, with no question.
  const bool ranked =
      dynamic_cast<TdxSpreadSheetConditionalFormattingTopBottomRulesGallery*>(&AGallery) != nullptr &&
      AValue.IsNumeric() && AValue.ToInt64() >= 0 && AValue.ToInt64() < 4;
  if (!ranked || sheet == nullptr || !AGallery.Enabled()) {
    AGallery.ApplyGalleryValue(AValue);
    return;
  }
  // The top and bottom rules ask how many items (or what percent) they mark, 10 at first.
  const int64_t item = AValue.ToInt64();
  // The low bit separates percent from items and the upper half is the bottom side: 0 is top
  // items, 1 top percent, 2 bottom items and 3 bottom percent.
  const bool percent = item % 2 == 1;
  std::optional<int32_t> count = OnAskRank ? OnAskRank(item < 2, percent) : AskRank(item < 2, percent);
  // Cancelling the question ends here, before a history action is begun, so neither the rules nor
  // the undo list change.
  if (!count) return;
  TdxSpreadSheetHistory& history = FSpreadSheet->History();
  // Creating the rule and setting its count are bracketed as one history action. EndAction sits in
  // the finally part, so the bracket is closed even when applying the value throws.
  history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>);
  platform::TryFinally(
      [&] {
        AGallery.ApplyGalleryValue(AValue);
        TdxSpreadSheetConditionalFormatting& rules = sheet->ConditionalFormatting();
        // The rules are searched from the end, so the count goes to the last top or bottom rule in
        // the list and earlier rules of that kind keep theirs. With value 1 and an answer of 25,
        // that rule marks the top 25 percent.
        for (int32_t i = rules.Count() - 1; i >= 0; --i)
          if (auto* rule = dynamic_cast<TTopBottom*>(rules.Rules(i))) {
            rule->SetValue(*count);
            break;
          }
      },
      [&] { history.EndAction(); });
}

std::optional<int32_t> TFormTabulara::AskRank(bool ATop, bool APercent) {
  const platform::ResourceString& caption =
      ATop ? (APercent ? sTabularaTopPercentCaption : sTabularaTopItemsCaption)
           : (APercent ? sTabularaBottomPercentCaption : sTabularaBottomItemsCaption);
  bool ok = false;
  // Starts at 10 in steps of 1; a percentage is limited to 100 and a number of items to 1000. Both
  // begin at 1, so a rule marking nothing cannot be entered. Cancelling gives no value, which is
  // different from every number.
  const int value = QInputDialog::getInt(this, Text(caption),
                                         Text(ATop ? sTabularaRankTopPrompt : sTabularaRankBottomPrompt), 10,
                                         1, APercent ? 100 : 1000, 1, &ok);
  if (!ok) return std::nullopt;
  return value;
}

// Uses galleries that refill on opening. The lambda's image name is optional: AutoSum is passed
// without one and keeps the image its action already has.
void TFormTabulara::CreateFunctionLibrary(TdxRibbonGroup& AGroup) {
  TdxActionList& list = *FActionList;
  const auto addGallery = [&](TdxSpreadSheetCustomGalleryAction& AGallery, bool ALarge,
                              const char16_t* AImageName = nullptr) {
    // The categories name no glyph of their own: the window gives each one.
    if (AImageName != nullptr) AGallery.SetImageName(AImageName);
    QToolButton& button = AGroup.AddDropDown(dxActionCaption(AGallery.Caption()), ALarge);
    WithPicture(button, AGallery.ImageName());
    AGallery.OnChange.Subscribe([&button](TdxBasicAction& AChanged) {
      button.setEnabled(AChanged.Enabled());
      // The caption is copied along with the enabled state, because a button made with AddDropDown
      // has text of its own that would not follow the action.
      button.setText(dxActionCaption(AChanged.Caption()));
    });
    AddGalleryItems(*button.menu(), AGallery);
  };
  addGallery(list.Add<TdxSpreadSheetAutoSumGallery>(), true);
  addGallery(list.Add<TdxSpreadSheetFinancialFormulasGallery>(), false, u"Function Library\\Financial.png");
  addGallery(list.Add<TdxSpreadSheetLogicalFormulasGallery>(), false, u"Function Library\\Logical.png");
  addGallery(list.Add<TdxSpreadSheetTextFormulasGallery>(), false, u"Function Library\\Text.png");
  addGallery(list.Add<TdxSpreadSheetDateAndTimeFormulasGallery>(), false,
             u"Function Library\\DateAndTime.png");
  addGallery(list.Add<TdxSpreadSheetLookupAndReferenceFormulasGallery>(), false,
             u"Function Library\\LookupAndReference.png");
  addGallery(list.Add<TdxSpreadSheetMathAndTrigFormulasGallery>(), false,
             u"Function Library\\MathAndTrig.png");
  // The rarer categories share one drop-down, each a menu of its own.
  QMenu& more =
      *WithPicture(AGroup.AddDropDown(Text(sTabularaMenuMoreFunctions), false), u"Function Library\\More.png")
           .menu();
  // The casts give the braced list a single element type; three different classes would not deduce
  // one. These galleries get submenus, so here too the enabled state goes to the menu's action.
  for (TdxSpreadSheetCustomGalleryAction* gallery :
       {static_cast<TdxSpreadSheetCustomGalleryAction*>(
            &list.Add<TdxSpreadSheetStatisticalFormulasGallery>()),
        static_cast<TdxSpreadSheetCustomGalleryAction*>(
            &list.Add<TdxSpreadSheetInformationFormulasGallery>()),
        static_cast<TdxSpreadSheetCustomGalleryAction*>(
            &list.Add<TdxSpreadSheetCompatibilityFormulasGallery>())}) {
    QMenu& sub = *more.addMenu(dxActionIcon(gallery->ImageName()), dxActionCaption(gallery->Caption()));
    gallery->OnChange.Subscribe(
        [&sub](TdxBasicAction& AChanged) { sub.menuAction()->setEnabled(AChanged.Enabled()); });
    AddGalleryItems(sub, *gallery);
  }
}

void TFormTabulara::CreateRibbon() {
  TdxRibbon& ribbon = *FRibbon;
  ribbon.ApplicationButton().setText(Text(sTabularaApplicationButton));
  ribbon.OnApplicationButtonClick = [this] { FBackstageView->Popup(); };
  CreateFileTab();
  CreateHomeTab();
  CreateInsertTab();
  CreatePageLayoutTab();
  // The function library is the whole Formulas tab, which is why it has no method for a tab of its
  // own.
  CreateFunctionLibrary(
      ribbon.AddTab(Text(sTabularaTabFormulas)).AddGroup(Text(sTabularaGroupFunctionLibrary)));
  CreateDataTab();
  CreateReviewTab();
  CreateViewTab();
  // Home is added second, after File, so counted from zero it is tab 1. A tab added ahead of it
  // would shift this number.
  ribbon.SetActiveTab(1);
  CreateQuickAccessBar();
}

void TFormTabulara::CreateFileTab() {
  TdxActionList& list = *FActionList;
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& file = ribbon.AddTab(Text(sTabularaTabFile), false);
  TdxRibbonGroup& common = file.AddGroup(Text(sTabularaGroupCommon));
  // Returns the action that CreateActions has already fitted with NewDocument. Adding a second one
  // here would give a button without the window's handler.
  common.AddLargeButton(Make<TdxSpreadSheetNewDocument>(list));
  common.AddLargeButton(*FOpenAction);
  common.AddLargeButton(*FSaveAction);
  common.AddLargeButton(*FSaveAsAction);
  TdxRibbonGroup& print = file.AddGroup(Text(sTabularaGroupPrint));
  print.AddLargeButton(Make<TdxSpreadSheetShowPrintForm>(list));
  // Preview and page setup are created by these two calls. CreateBackstageView later looks them up
  // with Find, so removing them here would end the program at startup unless they are created
  // elsewhere.
  print.AddLargeButton(Make<TdxSpreadSheetShowPrintPreviewForm>(list));
  print.AddLargeButton(Make<TdxSpreadSheetShowPageSetupForm>(list));
  print.AddLargeButton(*FExportToPdfAction);
  print.AddLargeButton(*FReportPreviewAction);
}

// Each command comes through Make, so a command that appears again elsewhere, such as undo on the
// quick access bar, is the same action with the same enabled state.
void TFormTabulara::CreateHomeTab() {
  TdxActionList& list = *FActionList;
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& home = ribbon.AddTab(Text(sTabularaTabHome));
  TdxRibbonGroup& undo = home.AddGroup(Text(sTabularaGroupUndo));
  undo.AddSmallButton(Make<TdxSpreadSheetUndo>(list));
  undo.AddSmallButton(Make<TdxSpreadSheetRedo>(list));
  TdxRibbonGroup& clipboard = home.AddGroup(Text(sTabularaGroupClipboard));
  AddLargeButton(clipboard, Make<TdxSpreadSheetPasteSelection>(list));
  AddSmallButton(clipboard, Make<TdxSpreadSheetCutSelection>(list));
  AddSmallButton(clipboard, Make<TdxSpreadSheetCopySelection>(list));
  CreateFontGroup(home.AddGroup(Text(sTabularaGroupFont)));
  TdxRibbonGroup& alignment = home.AddGroup(Text(sTabularaGroupAlignment));
  AddPictureButton(alignment, Make<TdxSpreadSheetAlignVerticalTop>(list));
  AddPictureButton(alignment, Make<TdxSpreadSheetAlignVerticalCenter>(list));
  AddPictureButton(alignment, Make<TdxSpreadSheetAlignVerticalBottom>(list));
  AddPictureButton(alignment, Make<TdxSpreadSheetAlignHorizontalLeft>(list));
  AddPictureButton(alignment, Make<TdxSpreadSheetAlignHorizontalCenter>(list));
  AddPictureButton(alignment, Make<TdxSpreadSheetAlignHorizontalRight>(list));
  AddPictureButton(alignment, Make<TdxSpreadSheetTextIndentDecrease>(list));
  AddPictureButton(alignment, Make<TdxSpreadSheetTextIndentIncrease>(list));
  AddPictureButton(alignment, Make<TdxSpreadSheetTextWrap>(list));
  QMenu& merge =
      *AsPicture(alignment.AddDropDown(Text(sTabularaMenuMergeCells), false), u"Cells\\Merge.png").menu();
  alignment.AddMenuItem(merge, Make<TdxSpreadSheetMergeCellsAndCenter>(list));
  alignment.AddMenuItem(merge, Make<TdxSpreadSheetMergeCellsAcross>(list));
  // Merge and Center is already in the list at this point. The exact class comparison in Make is
  // what keeps this entry from becoming a second copy of it.
  alignment.AddMenuItem(merge, Make<TdxSpreadSheetMergeCells>(list));
  alignment.AddMenuItem(merge, Make<TdxSpreadSheetUnmergeCells>(list));
  TdxRibbonGroup& cells = home.AddGroup(Text(sTabularaGroupCells));
  QMenu& insert =
      *WithPicture(cells.AddDropDown(Text(sTabularaMenuInsert), false), u"Cells\\Insert.png").menu();
  cells.AddMenuItem(insert, Make<TdxSpreadSheetInsertRows>(list));
  cells.AddMenuItem(insert, Make<TdxSpreadSheetInsertColumns>(list));
  cells.AddMenuItem(insert, Make<TdxSpreadSheetInsertSheet>(list));
  QMenu& remove =
      *WithPicture(cells.AddDropDown(Text(sTabularaMenuDelete), false), u"Cells\\Delete.png").menu();
  cells.AddMenuItem(remove, Make<TdxSpreadSheetDeleteRows>(list));
  cells.AddMenuItem(remove, Make<TdxSpreadSheetDeleteColumns>(list));
  cells.AddMenuItem(remove, Make<TdxSpreadSheetDeleteSheet>(list));
  QMenu& format =
      *WithPicture(cells.AddDropDown(Text(sTabularaMenuFormat), false), u"Cells\\Format.png").menu();
  cells.AddMenuItem(format, Make<TdxSpreadSheetAutoFitRowHeight>(list));
  cells.AddMenuItem(format, Make<TdxSpreadSheetAutoFitColumnWidth>(list));
  // The submenu hangs below Format, but its entries are still added through the Cells group, which
  // connects them to the ribbon's action runner.
  QMenu& visibility = *format.addMenu(Text(sTabularaMenuHideUnhide));
  cells.AddMenuItem(visibility, Make<TdxSpreadSheetHideRows>(list));
  cells.AddMenuItem(visibility, Make<TdxSpreadSheetHideColumns>(list));
  cells.AddMenuItem(visibility, Make<TdxSpreadSheetHideSheet>(list));
  visibility.addSeparator();
  cells.AddMenuItem(visibility, Make<TdxSpreadSheetUnhideRows>(list));
  cells.AddMenuItem(visibility, Make<TdxSpreadSheetUnhideColumns>(list));
  cells.AddMenuItem(visibility, Make<TdxSpreadSheetUnhideSheet>(list));
  TdxRibbonGroup& editing = home.AddGroup(Text(sTabularaGroupEditing));
  QMenu& clear =
      *WithPicture(editing.AddDropDown(Text(sTabularaMenuClear), false), u"Edit\\Clear.png").menu();
  editing.AddMenuItem(clear, Make<TdxSpreadSheetClearAll>(list));
  editing.AddMenuItem(clear, Make<TdxSpreadSheetClearFormats>(list));
  editing.AddMenuItem(clear, Make<TdxSpreadSheetClearContents>(list));
  editing.AddSmallButton(Make<TdxSpreadSheetFindAndReplace>(list));
  CreateConditionalFormattingMenu(home.AddGroup(Text(sTabularaGroupTables)));
}

void TFormTabulara::CreateFontGroup(TdxRibbonGroup& AGroup) {
  TdxActionList& list = *FActionList;
  TdxRibbonGroup& font = AGroup;
  auto* fontName = new QFontComboBox(&font);
  // The cast is valid because Make returns an object of exactly the class named, and that class is
  // a value action.
  BindValueBox(
      *fontName, static_cast<TdxSpreadSheetValueAction&>(Make<TdxSpreadSheetChangeFontName>(list)),
      [](const QString& AText) { return platform::Variant(dxFromQString(AText)); },
      [](const platform::Variant& AValue) {
        // A value that is not a string, as when no font name is known, shows as an empty box.
        return AValue.Type() == platform::VariantType::String ? dxToQString(AValue.AsString()) : QString();
      });
  font.AddWidget(*fontName);
  auto* fontSize = new QComboBox(&font);
  fontSize->setEditable(true);
  // The limits also feed TValueBoxKeys: text the validator does not accept makes Return revert
  // instead of apply. The font name box has no such limits.
  fontSize->setValidator(new QIntValidator(1, 409, fontSize));
  // The list follows the steps of the grow and shrink commands from 8 on. The explicit break ends
  // it at 72 whatever the step function returns for that size, so the loop cannot run on or repeat
  // it.
  for (int32_t size = 8; size <= 72; size = dxSpreadSheetNextFontSize(size, true)) {
    fontSize->addItem(QString::number(size));
    if (size == 72) break;
  }
  BindValueBox(
      *fontSize, static_cast<TdxSpreadSheetValueAction&>(Make<TdxSpreadSheetChangeFontSize>(list)),
      [](const QString& AText) {
        // Text that is not a whole number yields an empty variant, which BindValueBox takes as
        // nothing to apply; "12" yields the number 12.
        bool ok = false;
        const int size = AText.toInt(&ok);
        return ok ? platform::Variant(int32_t{size}) : platform::Variant();
      },
      [](const platform::Variant& AValue) {
        return AValue.IsNumeric() ? QString::number(AValue.ToInt64()) : QString();
      });
  font.AddWidget(*fontSize);
  AddPictureButton(font, Make<TdxSpreadSheetIncreaseFontSize>(list));
  AddPictureButton(font, Make<TdxSpreadSheetDecreaseFontSize>(list));
  AddPictureButton(font, Make<TdxSpreadSheetToggleFontBold>(list));
  AddPictureButton(font, Make<TdxSpreadSheetToggleFontItalic>(list));
  AddPictureButton(font, Make<TdxSpreadSheetToggleFontUnderline>(list));
  AddPictureButton(font, Make<TdxSpreadSheetToggleFontStrikeout>(list));
  QMenu& borders =
      *AsPicture(font.AddDropDown(Text(sTabularaMenuBorders), false), u"Rich Edit\\BordersAll.png").menu();
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersBottom>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersTop>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersLeft>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersRight>(list));
  borders.addSeparator();
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersNone>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersAll>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersOutside>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersOutsideThick>(list));
  borders.addSeparator();
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersBottomDouble>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersBottomThick>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersTopAndBottom>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersTopAndBottomThick>(list));
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersTopAndBottomDouble>(list));
  borders.addSeparator();
  font.AddMenuItem(borders, Make<TdxSpreadSheetBordersMore>(list));
  AddColorButton(font, static_cast<TdxSpreadSheetValueAction&>(Make<TdxSpreadSheetChangeFillColor>(list)),
                 sdxFormatCellsDialogNoColor);
  AddColorButton(font, static_cast<TdxSpreadSheetValueAction&>(Make<TdxSpreadSheetChangeFontColor>(list)),
                 sdxFormatCellsDialogAuto);
}

void TFormTabulara::CreateInsertTab() {
  TdxActionList& list = *FActionList;
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& insertTab = ribbon.AddTab(Text(sTabularaTabInsert));
  AddLargeButton(insertTab.AddGroup(Text(sTabularaGroupIllustrations)),
                 Make<TdxSpreadSheetInsertPicture>(list));
  AddLargeButton(insertTab.AddGroup(Text(sTabularaGroupLinks)),
                 Make<TdxSpreadSheetShowHyperlinkEditor>(list));
}

// Margins and paper size end with a command that opens further settings. Orientation passes null,
// since its choices are complete.
void TFormTabulara::CreatePageLayoutTab() {
  TdxActionList& list = *FActionList;
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonGroup& pageSetup =
      ribbon.AddTab(Text(sTabularaTabPageLayout)).AddGroup(Text(sTabularaGroupPageSetup));
  // These galleries are filled once through AddGallery, and what follows the active sheet is the
  // check mark set when the menu opens.
  AddGallery(pageSetup,
             static_cast<TdxSpreadSheetCustomGalleryAction&>(Make<TdxSpreadSheetPageMarginsGallery>(list)),
             &Make<TdxSpreadSheetMorePageMargins>(list));
  AddGallery(
      pageSetup,
      static_cast<TdxSpreadSheetCustomGalleryAction&>(Make<TdxSpreadSheetPageOrientationGallery>(list)),
      nullptr);
  AddGallery(pageSetup,
             static_cast<TdxSpreadSheetCustomGalleryAction&>(Make<TdxSpreadSheetPaperSizeGallery>(list)),
             &Make<TdxSpreadSheetMorePaperSizes>(list));
  QMenu& printArea =
      *WithPicture(pageSetup.AddDropDown(Text(sTabularaMenuPrintArea), true), u"Print\\PrintArea.png").menu();
  pageSetup.AddMenuItem(printArea, Make<TdxSpreadSheetSetPrintArea>(list));
  pageSetup.AddMenuItem(printArea, Make<TdxSpreadSheetClearPrintArea>(list));
  QMenu& breaks =
      *WithPicture(pageSetup.AddDropDown(Text(sTabularaMenuBreaks), true), u"Pages\\Breaks.png").menu();
  pageSetup.AddMenuItem(breaks, Make<TdxSpreadSheetInsertPageBreak>(list));
  pageSetup.AddMenuItem(breaks, Make<TdxSpreadSheetRemovePageBreak>(list));
  breaks.addSeparator();
  pageSetup.AddMenuItem(breaks, Make<TdxSpreadSheetResetAllPageBreaks>(list));
  AddLargeButton(pageSetup, Make<TdxSpreadSheetPrintTitles>(list));
}

void TFormTabulara::CreateDataTab() {
  TdxActionList& list = *FActionList;
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& data = ribbon.AddTab(Text(sTabularaTabData));
  TdxRibbonGroup& sort = data.AddGroup(Text(sTabularaGroupSortAndFilter));
  sort.AddLargeButton(Make<TdxSpreadSheetSortAscending>(list));
  sort.AddLargeButton(Make<TdxSpreadSheetSortDescending>(list));
  TdxRibbonGroup& outline = data.AddGroup(Text(sTabularaGroupOutline));
  QMenu& group =
      *WithPicture(outline.AddDropDown(Text(sTabularaMenuGroup), true), u"Outline\\Group.png").menu();
  outline.AddMenuItem(group, Make<TdxSpreadSheetGroupColumns>(list));
  outline.AddMenuItem(group, Make<TdxSpreadSheetGroupRows>(list));
  QMenu& ungroup =
      *WithPicture(outline.AddDropDown(Text(sTabularaMenuUngroup), true), u"Outline\\Ungroup.png").menu();
  outline.AddMenuItem(ungroup, Make<TdxSpreadSheetUngroupColumns>(list));
  outline.AddMenuItem(ungroup, Make<TdxSpreadSheetUngroupRows>(list));
}

// The two protection actions created here are fetched by UpdateActions at every refresh, so they
// have to exist before the first one runs.
void TFormTabulara::CreateReviewTab() {
  TdxActionList& list = *FActionList;
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& review = ribbon.AddTab(Text(sTabularaTabReview));
  TdxRibbonGroup& comments = review.AddGroup(Text(sTabularaGroupComments));
  AddLargeButton(comments, Make<TdxSpreadSheetNewComment>(list));
  AddLargeButton(comments, Make<TdxSpreadSheetEditComment>(list));
  AddSmallButton(comments, Make<TdxSpreadSheetDeleteComments>(list));
  AddSmallButton(comments, Make<TdxSpreadSheetPreviousComment>(list));
  AddSmallButton(comments, Make<TdxSpreadSheetNextComment>(list));
  AddSmallButton(comments, Make<TdxSpreadSheetShowHideComments>(list));
  TdxRibbonGroup& protection = review.AddGroup(Text(sTabularaGroupProtection));
  AddLargeButton(protection, Make<TdxSpreadSheetProtectSheet>(list));
  AddLargeButton(protection, Make<TdxSpreadSheetProtectWorkbook>(list));
}

void TFormTabulara::CreateViewTab() {
  TdxActionList& list = *FActionList;
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& view = ribbon.AddTab(Text(sTabularaTabView));
  TdxRibbonGroup& zoom = view.AddGroup(Text(sTabularaGroupZoom));
  // The status bar reuses these three zoom actions through Find, so this tab has to be built
  // before CreateStatusBar.
  AddLargeButton(zoom, Make<TdxSpreadSheetZoomOut>(list));
  AddLargeButton(zoom, Make<TdxSpreadSheetZoomIn>(list));
  AddLargeButton(zoom, Make<TdxSpreadSheetZoomDefault>(list));
  TdxRibbonGroup& window = view.AddGroup(Text(sTabularaGroupWindow));
  QMenu& freeze =
      *WithPicture(window.AddDropDown(Text(sTabularaMenuFreezePanes), true), u"View\\FreezePanes.png").menu();
  window.AddMenuItem(freeze, Make<TdxSpreadSheetFreezePanes>(list));
  window.AddMenuItem(freeze, Make<TdxSpreadSheetUnfreezePanes>(list));
  window.AddMenuItem(freeze, Make<TdxSpreadSheetFreezeTopRow>(list));
  window.AddMenuItem(freeze, Make<TdxSpreadSheetFreezeFirstColumn>(list));
  TdxRibbonGroup& show = view.AddGroup(Text(sTabularaGroupShow));
  // Headers and grid lines share the class TWindowAction with Save and Exit, so a search by type
  // could not tell them apart and their captions are compared instead. They appear in the order in
  // which CreateActions added them.
  for (const auto& action : list.Actions()) {
    const String caption = action->Caption();
    if (caption == platform::GetResourceString(sTabularaActionHeaders) ||
        caption == platform::GetResourceString(sTabularaActionGridLines))
      show.AddSmallButton(*action);
  }
}

void TFormTabulara::CreateQuickAccessBar() {
  TdxActionList& list = *FActionList;
  TdxRibbon& ribbon = *FRibbon;
  ribbon.AddQuickAccessItem(Make<TdxSpreadSheetNewDocument>(list));
  ribbon.AddQuickAccessItem(*FOpenAction);
  ribbon.AddQuickAccessItem(*FSaveAction);
  ribbon.AddQuickAccessItem(Make<TdxSpreadSheetUndo>(list));
  ribbon.AddQuickAccessItem(Make<TdxSpreadSheetRedo>(list));
  ribbon.AddQuickAccessItem(Make<TdxSpreadSheetShowPrintPreviewForm>(list));
  ribbon.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&ribbon, &QWidget::customContextMenuRequested, this, [this](const QPoint& APoint) {
    QMenu menu;
    QAction* minimize = menu.addAction(Text(sTabularaMinimizeRibbon));
    minimize->setCheckable(true);
    minimize->setChecked(FRibbon->Minimized());
    // exec waits for the choice and returns null when the menu is dismissed, so the ribbon is
    // toggled only by a click on the entry. The position arrives in the ribbon's coordinates and
    // has to be mapped to the screen.
    if (menu.exec(FRibbon->mapToGlobal(APoint)) == minimize) FRibbon->SetMinimized(!FRibbon->Minimized());
  });
}

void TFormTabulara::CreateBackstageView() {
  FBackstageView =
      new TdxRibbonBackstageView([this](TdxBasicAction& AAction) { RunAction(AAction); }, centralWidget());
  TdxRibbonBackstageView& backstage = *FBackstageView;
  // The actions fetched here were created by CreateActions and CreateFileTab; Find does not create
  // one.
  backstage.AddButton(Find<TdxSpreadSheetNewDocument>(*FActionList));
  backstage.AddButton(*FSaveAction);
  // Open, Save As and About become tabs 0, 1 and 2. ArrangeBackstageTab and the click handlers
  // below compare with these numbers, so the order of the three calls must be kept.
  QWidget& open = backstage.AddTab(Text(sTabularaBackstageOpen));
  QWidget& saveAs = backstage.AddTab(Text(sTabularaBackstageSaveAs));
  QWidget& about = backstage.AddTab(Text(sTabularaBackstageAbout));
  backstage.AddButton(Find<TdxSpreadSheetShowPrintForm>(*FActionList));
  backstage.AddButton(Find<TdxSpreadSheetShowPrintPreviewForm>(*FActionList));
  backstage.AddButton(Find<TdxSpreadSheetShowPageSetupForm>(*FActionList));
  backstage.AddButton(*FExportToPdfAction);
  // The commands' column is as wide as its longest caption ("Предварительный просмотр").
  if (auto* commands = backstage.findChild<QFrame*>(QStringLiteral("BackstageCommands"))) {
    int widest = commands->width();
    for (QPushButton* button : commands->parentWidget()->findChildren<QPushButton*>()) {
      // The search goes through all descendants, so buttons that sit deeper, inside the pages, are
      // left out; their widths have nothing to do with the commands' column.
      if (button->parentWidget() != commands && button->parentWidget() != &backstage) continue;
      // The style's font and padding are applied before the size hint is read; an unpolished
      // button would report a width that is too small. Starting from the present width means the
      // column can only grow.
      button->ensurePolished();
      widest = std::max(widest, button->sizeHint().width());
    }
    commands->setFixedWidth(widest);
  }
  backstage.AddGroupBreak();
  backstage.AddPlainButton(QString(), false, nullptr);
  backstage.AddPlainButton(Text(sTabularaBackstageClose), true, [this] {
    FBackstageView->HideView();
    close();
  });

  // The locations panel moves between the Open and Save As tabs (ArrangeBackstageTab).
  FLocations = CreateBackstageLocations(
      &open, {platform::GetResourceString(sTabularaLocationRecent),
              platform::GetResourceString(sTabularaLocationComputer), Text(sTabularaRecentDocumentsPane),
              Text(sTabularaLocationComputer), Text(sTabularaRecentFoldersPane), Text(sTabularaBrowse)});
  QPushButton* browse = FLocations.Browse;
  // Both pages need a layout, as the one locations panel is placed on Open now and moved to
  // whichever of the two is active later.
  for (QWidget* page : {&open, &saveAs}) new QVBoxLayout(page);
  open.layout()->addWidget(FLocations.Panel);

  FLocations.Places->OnItemClick = [this](int AIndex, const TdxRibbonGalleryItem&) {
    // fPrepared is set by the first showEvent, so clicks that arrive while the window is still
    // being set up have no effect.
    if (fPrepared) FLocations.ShowPlace(AIndex);
  };
  FLocations.RecentDocuments->OnItemClick = [this](int, const TdxRibbonGalleryItem& AItem) {
    if (!fPrepared) return;
    // The file replaces the workbook: unsaved changes are asked about first.
    OpenRecentDocument(AItem.Hint);
    FBackstageView->HideView();
  };
  FLocations.RecentFolders->OnItemClick = [this](int, const TdxRibbonGalleryItem& AItem) {
    if (!fPrepared) return;
    if (FBackstageView->ActiveTab() == 1) {
      RunAction(*FSaveAsAction);
      FBackstageView->HideView();
    } else if (OpenDocumentWithDialog(AItem.Hint)) {
      FBackstageView->HideView();
    }
  };
  connect(browse, &QPushButton::clicked, this, [this] {
    RunAction(FBackstageView->ActiveTab() == 1 ? *FSaveAsAction : *FOpenAction);
    FBackstageView->HideView();
  });
  // Popping up and changing tabs both have to place the panel, because the view can open on a tab
  // other than the one it was last arranged for.
  backstage.OnPopup = [this] { ArrangeBackstageTab(); };
  backstage.OnTabChanged = [this] { ArrangeBackstageTab(); };

  auto* aboutLayout = new QVBoxLayout(&about);
  FAboutBrowser = new TdxAboutBrowser(&about);
  // The updater does not exist yet when this handler is set; it is created by the next steps of
  // the constructor and used only when the user asks for a check.
  FAboutBrowser->OnUpdateCheck = [this] { FUpdater->StartManual(); };
  aboutLayout->addWidget(FAboutBrowser);
}

void TFormTabulara::ArrangeBackstageTab() {
  const int tab = FBackstageView->ActiveTab();
  // Only Open and Save As share the locations panel; About has none. The second argument is true
  // for Open.
  if (tab == 0 || tab == 1) FLocations.ArrangeOnTab(FBackstageView->TabPage(tab), tab == 0);
}

void TFormTabulara::CreateStatusBar() {
  FStatusBar = new TdxRibbonStatusBar(this);
  setStatusBar(FStatusBar);
  FCellReferencePanel = &FStatusBar->AddTextPanel(50);
  FModifiedPanel = &FStatusBar->AddStateIndicatorPanel();
  FProgress = new TTabularaProgress(FStatusBar);
  FStatusBar->AddToolbarPanel(*FProgress, true);
  // A sort, a load or a save of many rows tells how far it has gone.
  FSpreadSheet->OnProgress = [this](TdxCustomSpreadSheet&, int32_t APercent) { FProgress->Report(APercent); };
  auto* zoom = new QWidget(FStatusBar);
  auto* zoomLayout = new QHBoxLayout(zoom);
  zoomLayout->setContentsMargins(0, 0, 0, 0);
  const TdxActionRunner run = [this](TdxBasicAction& AAction) { RunAction(AAction); };
  // Zoom out and in are their glyphs with the captions as hints; the third button shows the
  // sheet's zoom and sets it back to 100 %.
  for (TdxBasicAction* action : std::initializer_list<TdxBasicAction*>{
           &Find<TdxSpreadSheetZoomOut>(*FActionList), &Find<TdxSpreadSheetZoomIn>(*FActionList)}) {
    auto* button = new QToolButton(zoom);
    button->setAutoRaise(true);
    // Binding sets the button up from the action, so the tooltip and the picture-only style come
    // after it and replace what it chose.
    dxBindActionToButton(*button, *action, run);
    button->setToolTip(dxToQString(action->Caption()));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    zoomLayout->addWidget(button);
  }
  TdxBasicAction& zoomDefault = Find<TdxSpreadSheetZoomDefault>(*FActionList);
  FZoomButton = new QToolButton(zoom);
  FZoomButton->setAutoRaise(true);
  FZoomButton->setToolTip(dxToQString(zoomDefault.Hint()));
  // This button is connected by hand and not bound: a binding would show the action's caption,
  // whereas its text is the current zoom that UpdateZoomCaption writes.
  connect(FZoomButton, &QToolButton::clicked, this, [this, &zoomDefault] { RunAction(zoomDefault); });
  zoomLayout->addWidget(FZoomButton);
  UpdateZoomCaption();
  FStatusBar->AddToolbarPanel(*zoom, false);
  FKeyboardStatePanel = &FStatusBar->AddKeyboardStatePanel();
}

void TFormTabulara::InstallSheetCommands() {
  using VC = TdxSpreadSheetViewCommand;
  // The sheet's keys and menus reach the dialogs and commands of the program here.
  FSpreadSheetWidget->OnConfirm = [this](const String& AText) {
    return OnConfirm && OnConfirm(dxToQString(AText));
  };
  FSpreadSheetWidget->OnWarning = [this](const String& AText) {
    Message(dxToQString(AText), QMessageBox::Warning);
  };
  // This callback answers whether a command is available and OnRunCommand carries it out. The two
  // have to be kept in step: a command known to only one of them is either offered without effect
  // or never offered.
  FSpreadSheetWidget->OnCanRunCommand = [this](VC ACommand) {
    TdxSpreadSheetTableView* sheet = FSpreadSheet->ActiveSheetAsTable();
    // Commands the view handles by itself are judged by the shared helper, and the run callback
    // makes the same split.
    if (dxSpreadSheetIsViewOwnCommand(ACommand)) return dxSpreadSheetCanRunViewOwnCommand(sheet, ACommand);
    switch (ACommand) {
      case VC::vcFindDialog:
      case VC::vcReplaceDialog:
        return true;
      case VC::vcPasteSpecialDialog:
        return dxSpreadSheetCanPasteSpecial(sheet);
      case VC::vcFormatCellsDialog:
      case VC::vcToggleFontStyle:
      case VC::vcSetOutlineBorder:
      case VC::vcSetNumberFormat:
        return sheet != nullptr && FSpreadSheet->OptionsBehavior().Formatting &&
               sheet->OptionsProtection().ActualAllowFormatCells();
      case VC::vcMergeCells:
        return sheet != nullptr && sheet->CanMergeSelected();
      case VC::vcSplitCells:
        return sheet != nullptr && sheet->CanSplitSelected();
      // These need just a table sheet here; further restrictions are left to the dialogs and
      // functions that do the work.
      case VC::vcInsertCells:
      case VC::vcDeleteCells:
      case VC::vcProtectSheetDialog:
      case VC::vcUnhideSheetDialog:
        return sheet != nullptr;
      case VC::vcCustomizeContainerDialog:
        return sheet != nullptr && sheet->FocusedContainer() != nullptr && sheet->CanEditContainers();
      default:
        return false;
    }
  };
  FSpreadSheetWidget->OnRunCommand = [this](VC ACommand, int32_t AArgument) {
    TdxSpreadSheetTableView* sheet = FSpreadSheet->ActiveSheetAsTable();
    // Everything runs inside the flow, so an exception from a command ends in the flow and does
    // not leave the widget's event handler.
    FFlow.Run([&] {
      if (dxSpreadSheetIsViewOwnCommand(ACommand)) {
        dxSpreadSheetRunViewOwnCommand(sheet, ACommand);
      } else if (ACommand == VC::vcFindDialog || ACommand == VC::vcReplaceDialog) {
        ShowFindAndReplaceDialog(*FSpreadSheet, ACommand == VC::vcReplaceDialog ? 1 : 0, this);
      } else if (sheet != nullptr && (ACommand == VC::vcInsertCells || ACommand == VC::vcDeleteCells)) {
        dxSpreadSheetModifyCellsWithPrompt(*sheet, ACommand == VC::vcInsertCells);
      } else if (sheet != nullptr && ACommand == VC::vcProtectSheetDialog) {
        // One command both protects and unprotects, depending on the present state. The dialog is
        // needed only in the protecting direction.
        if (sheet->OptionsProtection().Protected())
          sheet->Unprotect();
        else
          ShowProtectSheetDialog(*sheet, this);
      } else if (sheet != nullptr && ACommand == VC::vcCustomizeContainerDialog) {
        // The popup menu opens the Size page, a double click the default page.
        if (TdxSpreadSheetContainer* container = sheet->FocusedContainer())
          ShowContainerCustomizationDialog(*container, AArgument < 0 ? -1 : 0, this);
      } else if (ACommand == VC::vcUnhideSheetDialog) {
        ShowUnhideSheetDialog(*FSpreadSheet, this);
      } else if (sheet != nullptr && ACommand == VC::vcFormatCellsDialog) {
        ShowFormatCellsDialog(*sheet, AArgument, this);
      } else if (sheet != nullptr && ACommand == VC::vcToggleFontStyle) {
        static constexpr TFontStyle kStyles[] = {TFontStyle::fsBold, TFontStyle::fsItalic,
                                                 TFontStyle::fsUnderline, TFontStyle::fsStrikeOut};
        // The argument indexes the table of four styles: 0 bold, 1 italic, 2 underline, 3
        // strike-out. Values outside are ignored, so the table is never read past its end.
        if (AArgument >= 0 && AArgument < 4)
          TdxSpreadSheetCellStylesHelper::SaveFontStyle(*sheet, kStyles[AArgument]);
      } else if (sheet != nullptr && ACommand == VC::vcSetOutlineBorder) {
        TdxSpreadSheetCellStylesHelper::SaveBorder(*sheet, AArgument != 0);
      } else if (sheet != nullptr && ACommand == VC::vcSetNumberFormat) {
        // The keys name built-in formats; the helper numbers its seven choices.
        static constexpr int32_t kBuiltInFormats[] = {0, 2, 18, 14, 5, 9, 11};
        // The helper wants the position and not the format number: an argument of 14 is found at
        // index 3 and calls SaveNumberFormat with 3. A number that is not in the table changes
        // nothing.
        for (int32_t i = 0; i < 7; ++i)
          if (kBuiltInFormats[i] == AArgument) TdxSpreadSheetCellStylesHelper::SaveNumberFormat(*sheet, i);
      } else if (sheet != nullptr && ACommand == VC::vcMergeCells) {
        sheet->MergeSelected();
      } else if (sheet != nullptr && ACommand == VC::vcSplitCells) {
        sheet->SplitSelected();
      } else if (ACommand == VC::vcPasteSpecialDialog && dxSpreadSheetCanPasteSpecial(sheet)) {
        ShowPasteSpecialDialog(&*FSpreadSheet, this);
      }
    });
    // Done after every command, including a failed or cancelled one, since a command may have
    // changed something before it stopped.
    FSpreadSheetWidget->update();
    ScheduleActionUpdate();
  };
}

// The folder is not checked here, so callers test fConfigFolder first. ConfigFile does check it
// and returns an empty string instead.
String TFormTabulara::RecentDocumentsFile() const { return fConfigFolder + u"/TRecentDocuments.ini"; }
String TFormTabulara::ConfigFile() const {
  return fConfigFolder.empty() ? String() : fConfigFolder + u"/TConfig.ini";
}

void TFormTabulara::LoadConfig() {
  if (fConfigFolder.empty()) return;
  // A missing file is the designed layout.
  const QSettings settings(dxToQString(ConfigFile()), QSettings::IniFormat);
  ReadRibbonSettings(settings, *FRibbon);
}

void TFormTabulara::SaveConfig() const {
  // QSettings writes its changes at the latest when it is destroyed, so leaving this method puts
  // them in the file. The caller makes sure that a configuration folder exists.
  QSettings settings(dxToQString(ConfigFile()), QSettings::IniFormat);
  WriteWindowSettings(settings, *FRibbon, *FUpdater);
}

void TFormTabulara::FillRecentGalleries() { FLocations.FillRecent(*FRecentDocumentsController); }

void TFormTabulara::UpdateActions() {
  // The mark is cleared before the work, so a change reported while the actions update can
  // schedule another pass instead of being swallowed.
  FActionUpdatePending = false;
  FActionList->UpdateActions(FActionTarget.get());
  UpdateZoomCaption();
  // The protection toggles say what a click does: protect, or take the protection off again.
  const auto follow = [](TdxBasicAction& AAction, const String& AText) {
    // Setting a caption notifies every bound button. The comparison keeps the idle refresh, which
    // comes here several times a second, from causing needless repaints.
    if (AAction.Caption() != AText) AAction.SetCaption(AText);
  };
  TdxBasicAction& protectSheet = Find<TdxSpreadSheetProtectSheet>(*FActionList);
  // Checked() was brought up to date by UpdateActions above, so the caption and the check mark
  // change in the same pass.
  follow(protectSheet,
         platform::GetResourceString(protectSheet.Checked() ? sTabularaActionUnprotectSheet
                                                            : sdxSpreadSheetActionProtectSheetCaption));
  TdxBasicAction& protectWorkbook = Find<TdxSpreadSheetProtectWorkbook>(*FActionList);
  follow(protectWorkbook,
         platform::GetResourceString(protectWorkbook.Checked() ? sTabularaActionUnprotectWorkbook
                                                               : sdxSpreadSheetActionProtectWorkbookCaption));
}

void TFormTabulara::UpdateZoomCaption() {
  // The status bar is built after the ribbon, and an update may arrive before the button exists.
  if (FZoomButton == nullptr) return;
  // "%1" is the placeholder and the percent sign after it stays as text, so a factor of 120 reads
  // "120%".
  const QString caption = QStringLiteral("%1%").arg(FSpreadSheetWidget->ZoomFactor());
  if (FZoomButton->text() != caption) FZoomButton->setText(caption);
}

void TFormTabulara::ScheduleActionUpdate() {
  // Several events of one edit, such as a history change together with a selection change, set the
  // mark once and cost one refresh. The zero timer runs it after the present event is handled,
  // when the workbook has settled.
  if (FActionUpdatePending) return;
  FActionUpdatePending = true;
  QTimer::singleShot(0, this, [this] { UpdateActions(); });
}

void TFormTabulara::HideSheetHints() {
  // A comment shown as a hint is visible only while the mouse rests on its cell: it goes before
  // a command, so that neither a saved file nor a printout takes it as shown for good.
  if (FSpreadSheetWidget != nullptr)
    FSpreadSheetWidget->Control().TableViewController().CellHintController().Hide();
}

void TFormTabulara::RunAction(TdxBasicAction& AAction) {
  HideSheetHints();
  // The flow deals with exceptions of the action, so the repaint and the refresh below happen
  // after a failure too. The hint is hidden first because the action may save or print.
  FFlow.Run([&] { AAction.Execute(FActionTarget.get()); });
  if (FSpreadSheetWidget != nullptr) FSpreadSheetWidget->update();
  UpdateActions();
}

void TFormTabulara::RunEdit(const std::function<void()>& AEdit) {
  // For edits that are not an action's Execute, such as a colour, a font size or a gallery value.
  // Unlike RunAction it leaves the cell hints alone.
  FFlow.Run(AEdit);
  FSpreadSheetWidget->update();
  UpdateActions();
}

bool TFormTabulara::MayReplaceDocument() {
  // Starts as permission, and QuerySaveChanges can only take it away.
  bool continueReplace = true;
  QuerySaveChanges(continueReplace);
  return continueReplace;
}

bool TFormTabulara::OpenRecentDocument(const String& APath) {
  // The question comes first; when the user backs out, the short circuit leaves the file
  // untouched.
  return MayReplaceDocument() && LoadDocumentFromFile(APath);
}

void TFormTabulara::SetCurrentFilePath(const String& AValue) {
  // The title shows the file name without its folder. An empty path gives just the program's
  // suffix, and NewDocument then puts its own title in its place.
  setWindowTitle(QFileInfo(dxToQString(AValue)).fileName() + Text(sTabularaCaptionSuffix));
  fCurrentFilePath = AValue;
}

// Two sources are joined: the counter, which rises with history events, and the workbook's flag,
// which covers changes outside the history. Either is enough, so clearing the state has to reset
// both.
bool TFormTabulara::Modified() const { return fDocumentModifications != 0 || FSpreadSheet->Modified(); }

void TFormTabulara::SetModified(bool AValue) {
  if (AValue) {
    ++fDocumentModifications;
  } else {
    // The counter is cleared before the workbook's flag. Should clearing the flag raise
    // OnModifiedChanged, its handler reads Modified() and must find the counter already at zero.
    fDocumentModifications = 0;
    // So that the workbook's next change of its own reports itself again.
    FSpreadSheet->SetModified(false);
  }
  ShowModifiedState(AValue);
}

void TFormTabulara::ShowModifiedState(bool AModified) {
  TdxRibbonStatusBar::SetIndicatorState(*FModifiedPanel, AModified);
  FModifiedPanel->setToolTip(Text(AModified ? sTabularaModifiedHint : sTabularaNotModifiedHint));
}

void TFormTabulara::RestoreModifications(int32_t AModifications) {
  // A workbook kept after a failed load has the history and the changes it had.
  SetModified(AModifications != 0);
  fDocumentModifications = AModifications;
}

void TFormTabulara::UpdateCellReference() {
  const TdxSpreadSheetTableView* sheet = FSpreadSheet->ActiveSheetAsTable();
  if (sheet == nullptr) {
    // Without a table sheet there is no focused cell, so the panel is emptied instead of keeping
    // the last sheet's reference.
    FCellReferencePanel->clear();
    return;
  }
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  // Rows are counted from zero in the model and from one on screen, so focused row 9 shows as 10
  // after the column's letters.
  FCellReferencePanel->setText(dxToQString(dxSpreadSheetColumnName(selection.FocusedColumn())) +
                               QString::number(selection.FocusedRow() + 1));
}

QMessageBox::StandardButton TFormTabulara::Ask(const QString& AText, const QString& ACaption) {
  // Without a handler the answer is Cancel, so nothing is replaced, closed or connected to on an
  // unanswered question.
  return OnAsk ? OnAsk(AText, ACaption) : QMessageBox::Cancel;
}

void TFormTabulara::Message(const QString& AText, QMessageBox::Icon AIcon) {
  // The splash screen stays on top: it must not hide a message shown before the window.
  CloseSplashScreen();
  if (OnMessage) OnMessage(AText, AIcon);
}

bool TFormTabulara::LoadDocumentFromFile(const String& APath) {
  // Taken before loading, because the load itself can raise history events that count the number
  // up.
  const int32_t modifications = fDocumentModifications;
  // The password that opened the previous file must never open, or encrypt, an unrelated one.
  const String previousPassword = FSpreadSheet->Password();
  // Run returns false when the work inside failed. The guard lives inside the lambda, so it
  // restores the state while the exception is still on its way to the flow, ahead of the message.
  const bool loaded = FFlow.Run([&] {
    // A failed load, or a cancelled password prompt, keeps the workbook with its password and
    // its modified state, given back before the failure shows.
    platform::ScopeExit restore([&] {
      FSpreadSheet->SetPassword(previousPassword);
      RestoreModifications(modifications);
    });
    // With the password emptied, an encrypted file has to ask for its own. On success the workbook
    // keeps whatever password the load left in it.
    FSpreadSheet->SetPassword(String());
    LoadNamingTheFile(APath);
    // Reached only when nothing was thrown; from here on the new workbook's password and state
    // stand.
    restore.Dismiss();
  });
  if (!loaded) return false;
  SetCurrentFilePath(APath);
  FRecentDocumentsController->Add(dxFromQString(QFileInfo(dxToQString(APath)).absoluteFilePath()));
  // Follows the load and not the other way round, as events raised while reading the file would
  // otherwise leave the fresh workbook marked as changed.
  SetModified(false);
  UpdateCellReference();
  // The warnings come after path, title and modified state are final, since the message box runs
  // an event loop in which the window is already seen and refreshed.
  ShowLoadWarnings(APath);
  ScheduleActionUpdate();
  return true;
}

void TFormTabulara::ShowLoadWarnings(const String& APath) {
  // One message however many there are: the file, the count and the first few, one a line.
  const std::vector<String>& warnings = FSpreadSheet->LoadWarnings();
  // The workbook may count more warnings than it keeps texts for, so the larger number is taken as
  // the total.
  const int32_t count = std::max(FSpreadSheet->LoadWarningCount(), static_cast<int32_t>(warnings.size()));
  if (count == 0) return;
  constexpr size_t kListed = 10;
  String text = platform::Format(platform::GetResourceString(sTabularaOpenedWithWarnings),
                                 {dxFromQString(QFileInfo(dxToQString(APath)).fileName()), count});
  text += u"\n";
  const size_t listed = std::min(warnings.size(), kListed);
  for (size_t i = 0; i < listed; ++i) text += u"\n" + warnings[i];
  // With 25 warnings, ten are listed and the last line tells of 15 more. The same line appears
  // when fewer texts were kept than counted: a count of 12 with 8 texts lists 8 and reports 4.
  if (count > static_cast<int32_t>(listed))
    text += u"\n" + platform::Format(platform::GetResourceString(sTabularaMoreWarnings),
                                     {count - static_cast<int32_t>(listed)});
  Message(dxToQString(text), QMessageBox::Warning);
}

namespace {

// Why a file that was read holds no workbook: a text document says which kind it is, anything
// else is damaged or of a kind we do not know.
String NotAWorkbookReason(const String& APath) {
  const char16_t* kind = nullptr;
  // The file is opened a second time just to look at its kind, and it may have vanished or become
  // locked since. That must not replace the original error, so the failure is caught and the
  // general reason is given.
  try {
    platform::FileStream file(APath, platform::FileMode::OpenRead);
    switch (dxDocumentContentOf(file, true)) {
      case TdxDocumentContent::Doc:
        kind = u"DOC";
        break;
      case TdxDocumentContent::OpenXml:
        kind = u"DOCX";
        break;
      case TdxDocumentContent::Rtf:
        kind = u"RTF";
        break;
      case TdxDocumentContent::OpenDocumentText:
        kind = u"ODT";
        break;
      default:
        break;
    }
  } catch (const platform::Exception&) {
    kind = nullptr;  // unreadable now: said as damaged
  }
  return kind != nullptr
             ? platform::Format(platform::GetResourceString(sTabularaTextDocumentFile), {String(kind)})
             : platform::GetResourceString(sTabularaDamagedOrNotAWorkbook);
}

}  // namespace

void TFormTabulara::LoadNamingTheFile(const String& APath) {
  const QFileInfo file(dxToQString(APath));
  const String opening = platform::Format(platform::GetResourceString(sTabularaCannotOpenFile),
                                          {dxFromQString(file.fileName())});
  try {
    // The handlers below run from the particular to the general, and the last one catches every
    // remaining standard exception. A new special case has to go above it or it will not be
    // reached.
    FSpreadSheet->LoadFromFile(APath);
  } catch (const platform::AbortException&) {
    throw;  // a cancelled password prompt says nothing
  } catch (const platform::IOException&) {
    // The system's words name the file and say what kept it from being read.
    if (!file.isFile() || !file.isReadable()) throw;
    throw EdxSpreadSheetError(opening + u"\n\n" + NotAWorkbookReason(APath));
  } catch (const EdxSpreadSheetInvalidPasswordError& AError) {
    throw EdxSpreadSheetError(opening + u"\n\n" + AError.Message());
  } catch (const EdxOLECryptoContainerError& AError) {
    throw EdxSpreadSheetError(opening + u"\n\n" + AError.Message());
  } catch (const std::exception& AError) {
    // A file that was read but holds no workbook we know: damaged, or of another kind. A reader's
    // own words go after, where they say more than that.
    const String words = dxFromQString(dxExceptionText(AError));
    String reason = NotAWorkbookReason(APath);
    // The reader's words are added only to the general reason and only when they say something
    // new. For a recognised text document the kind already explains the failure.
    if (reason == platform::GetResourceString(sTabularaDamagedOrNotAWorkbook) && !words.empty() &&
        words != platform::GetResourceString(sdxErrorUnsupportedDocumentFormat))
      reason += u"\n" + words;
    throw EdxSpreadSheetError(opening + u"\n\n" + reason);
  }
}

bool TFormTabulara::OpenDocumentWithDialog(const String& AInitialFolder) {
  // The question about unsaved changes comes before the file dialog, so a user who cancels it is
  // not made to choose a file first.
  if (!MayReplaceDocument() || !OnChooseFile) return false;
  const QString fileName =
      OnChooseFile(false, dxFileDialogFilterToQt(dxSpreadSheetFormatsRepository().GetOpenDialogFilter()),
                   dxToQString(AInitialFolder));
  // An empty name means a cancelled dialog. The result is true only after a completed load, and
  // the backstage uses it to decide whether to close.
  return !fileName.isEmpty() && LoadDocumentFromFile(dxFromQString(fileName));
}

void TFormTabulara::NewDocument() {
  if (!MayReplaceDocument()) return;
  // Clearing and adding the sheet are done within one workbook update, so the moment without any
  // sheet is not treated as a finished state.
  dxSpreadSheetUpdate(*FSpreadSheet, [this] {
    FSpreadSheet->ClearAll();
    FSpreadSheet->AddSheet();
  });
  // The new workbook must not inherit the previous file's password and be encrypted with it on its
  // first save.
  FSpreadSheet->SetPassword(String());
  SetCurrentFilePath(String());
  setWindowTitle(Text(sTabularaNewDocument) + Text(sTabularaCaptionSuffix));
  // Clearing and adding a sheet count as changes, so the state is reset after them. The
  // constructor relies on this too, for the program to start with an unmodified workbook.
  SetModified(false);
  UpdateCellReference();
  ScheduleActionUpdate();
}

bool TFormTabulara::SaveTo(const String& APath) {
  HideSheetHints();
  // A format that holds the active sheet only says so once before the first save to a file.
  const bool partial = SavesActiveSheetOnly(APath);
  // Only the last path is remembered: saving twice to a.csv shows the note once, while going from
  // a.csv to b.csv and back shows it three times. It is remembered before the save, so a retry
  // after a failure does not repeat it.
  if (partial && APath != fOneSheetWarnedPath) {
    // A workbook of one sheet has no other sheets to lose: the note says what the file keeps.
    Message(Text(FSpreadSheet->SheetCount() > 1 ? sTabularaActiveSheetOnly : sTabularaSheetValuesOnly),
            QMessageBox::Information);
    fOneSheetWarnedPath = APath;
  }
  // A failed save keeps the workbook modified, its path and its caption.
  if (!FFlow.Run([&] { FSpreadSheet->SaveToFile(APath); }, Text(sTabularaSaveFailed))) return false;
  // Such a file holds one sheet's values: the workbook is modified after it, as the note says,
  // even when nothing had changed before, so that closing asks before the rest (other sheets,
  // formulas, formats) is lost.
  if (!partial)
    SetModified(false);
  else if (!Modified())
    SetModified(true);
  return true;
}

bool TFormTabulara::SaveDocument() {
  // A workbook opened from a format we only read is saved as another file, as Save As does.
  if (fCurrentFilePath.empty() || !CanWriteTo(fCurrentFilePath)) return SaveDocumentAs();
  return SaveTo(fCurrentFilePath);
}

bool TFormTabulara::SaveDocumentAs() {
  if (!OnChooseFile) return false;
  const QString fileName = OnChooseFile(
      true, dxFileDialogFilterToQt(dxSpreadSheetFormatsRepository().GetSaveDialogFilter()), QString());
  if (fileName.isEmpty()) return false;
  const String path = dxFromQString(fileName);
  // The path, the title and the recent list change only after the save has succeeded; a failed
  // Save As leaves the workbook bound to its former file.
  if (!SaveTo(path)) return false;
  SetCurrentFilePath(path);
  // The absolute path is stored, so the entry still leads to the file when the program is started
  // from another working folder.
  FRecentDocumentsController->Add(dxFromQString(QFileInfo(fileName).absoluteFilePath()));
  return true;
}

bool TFormTabulara::ExportToPdf() {
  HideSheetHints();
  if (!OnChooseFile) return false;
  QString fileName = OnChooseFile(true, Text(sTabularaPdfFilter), QString());
  if (fileName.isEmpty()) return false;
  // The built-in dialog adds the suffix by itself, but OnChooseFile can be replaced, and a
  // replacement may return a bare name: "budget" becomes "budget.pdf". A name with any other
  // suffix is kept.
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".pdf");
  // The current path and the modified state are not touched, because an export is not a save. An
  // exception goes up to the flow that RunAction has opened.
  dxSpreadSheetExportToPdf(*FSpreadSheet, dxFromQString(fileName));
  return true;
}

void TFormTabulara::QuerySaveChanges(bool& AContinue) {
  // The argument is only ever set to false, so a refusal given before this call stays in force.
  if (!FFlow.AskToSave(Text(sTabularaQuerySaveChanges), Text(sTabularaProductName))) AContinue = false;
}

void TFormTabulara::CloseSplashScreen() {
  // Setting the pointer to null after closing makes further calls do nothing, which allows both
  // Message and the first showEvent to call this.
  if (FSplashScreen == nullptr) return;
  FSplashScreen->close();
  FSplashScreen = nullptr;
}

void TFormTabulara::ReadLockKeys() {
  const std::optional<bool> capsLock = OnReadCapsLock ? OnReadCapsLock() : std::nullopt;
  if (!capsLock) return;
  TdxStatusBarKeyboardStatePanel& panel = *FKeyboardStatePanel;
  // Only Caps Lock is read from the system. The panel takes all four states at once, so the other
  // three are handed back as it holds them.
  panel.SetStates(*capsLock, panel.NumLock(), panel.ScrollLock(), panel.Overwrite());
}

void TFormTabulara::changeEvent(QEvent* AEvent) {
  QMainWindow::changeEvent(AEvent);
  // Caps Lock can be switched while another program has the keyboard, and no key event reaches the
  // window then. The state is read on becoming active, not on losing the activation.
  if (AEvent->type() == QEvent::ActivationChange && isActiveWindow()) ReadLockKeys();
}

void TFormTabulara::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  ReadLockKeys();
  // The lock keys are read every time the window is shown, while everything below belongs to the
  // first showing alone.
  if (fPrepared) return;
  // Showing the window fades the splash screen out; clicks in the backstage galleries count
  // from now on.
  CloseSplashScreen();
  // Opens the handlers in the backstage that return early while this is false.
  fPrepared = true;
  UpdateActions();
}

void TFormTabulara::resizeEvent(QResizeEvent* AEvent) {
  QMainWindow::resizeEvent(AEvent);
  // The backstage lies over the central widget and is not part of its layout, so it has to be
  // resized by hand. The null test covers resize events that come before it is created.
  if (FBackstageView != nullptr && FBackstageView->IsShown())
    FBackstageView->setGeometry(centralWidget()->rect());
}

void TFormTabulara::closeEvent(QCloseEvent* AEvent) {
  // The question of closing has words of its own; Yes whose save fails keeps the window open.
  if (FFlow.AskToSave(Text(sTabularaQueryCloseSave), Text(sTabularaCloseCaption)))
    AEvent->accept();
  else
    AEvent->ignore();
}
