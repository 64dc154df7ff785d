#include "apps/spreadsheet/FormTabulara.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "apps/common/AppFolders.h"
#include "apps/common/FileDialogFilter.h"
#include "apps/common/RecentDocumentController.h"
#include "apps/spreadsheet/TabularaTexts.h"
#include "platform/core/Exceptions.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormats.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

QString Text(const platform::ResourceString& AText) {
  return dxToQString(platform::GetResourceString(AText));
}

// The formats that write one sheet only: saving a workbook to them loses the other sheets.
bool SavesActiveSheetOnly(const String& APath) {
  const QString suffix = QFileInfo(dxToQString(APath)).suffix().toLower();
  return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("htm") ||
         suffix == QLatin1String("html") || suffix == QLatin1String("xml");
}

// A reader's or writer's own words, for the line under the program's message.
QString ErrorText(const std::exception& AError) {
  if (const auto* error = dynamic_cast<const platform::Exception*>(&AError))
    return dxToQString(error->Message());
  return QString::fromLocal8Bit(AError.what());
}

}  // namespace

TFormTabulara::TFormTabulara()
    : FSpreadSheet(std::make_unique<TdxSpreadSheet>()),
      FRecentDocumentsController(std::make_unique<TdxRibbonRecentDocumentsController>()) {
  RegisterTabularaTexts();
  FSpreadSheet->OptionsBehavior().SetHistory(true);
  FSpreadSheet->OptionsBehavior().IterativeCalculation = true;
  FSpreadSheet->OnGetPassword = [this](TdxCustomSpreadSheet&, String& APassword) {
    QString password;
    if (!(OnAskPassword ? OnAskPassword(password) : false)) return false;
    APassword = dxFromQString(password);
    return true;
  };
  OnAskPassword = [this](QString& APassword) {
    bool accepted = false;
    APassword = QInputDialog::getText(this, Text(sTabularaPasswordCaption), Text(sTabularaPasswordPrompt),
                                      QLineEdit::Password, QString(), &accepted);
    return accepted;
  };
  OnAsk = [this](const QString& AText, const QString& ACaption) {
    QMessageBox box(QMessageBox::Question, ACaption, AText,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  };
  OnMessage = [this](const QString& AText, QMessageBox::Icon AIcon) {
    QMessageBox box(AIcon, Text(sTabularaProductName), AText, QMessageBox::Ok, isVisible() ? this : nullptr);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
  };
  OnChooseFile = [this](bool ASave, const QString& AFilter, const QString& AInitialFolder) {
    if (!ASave) return QFileDialog::getOpenFileName(this, QString(), AInitialFolder, AFilter);
    QFileDialog dialog(this, QString(), AInitialFolder, AFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };

  FSpreadSheetWidget = new TdxSpreadSheetWidget(*FSpreadSheet, this);
  setCentralWidget(FSpreadSheetWidget);
  FCellReferencePanel = new QLabel(this);
  FCellReferencePanel->setAlignment(Qt::AlignCenter);
  FCellReferencePanel->setMinimumWidth(50);
  FModifiedPanel = new QLabel(this);
  statusBar()->addWidget(FCellReferencePanel);
  statusBar()->addWidget(FModifiedPanel);
  CreateActions();
  setMinimumSize(640, 480);
  resize(1024, 720);

  fConfigFolder = dxAppConfigFolder();
  FRecentDocumentsController->SetMaxCount(19);
  if (!fConfigFolder.empty()) FRecentDocumentsController->LoadFromIniFile(RecentDocumentsFile());
  FHistoryToken =
      FSpreadSheet->OnHistoryChanged.Subscribe([this](TdxCustomSpreadSheet&) { SetModified(true); });
  FSelectionToken = FSpreadSheet->OnSelectionChanged.Subscribe(
      [this](TdxCustomSpreadSheet&, TdxSpreadSheetTableView&) { UpdateCellReference(); });
  FActiveSheetToken =
      FSpreadSheet->OnActiveSheetChanged.Subscribe([this](TdxCustomSpreadSheet&) { UpdateCellReference(); });

  SetCurrentFilePath(String());
  NewDocument();
}

TFormTabulara::~TFormTabulara() {
  FSpreadSheet->OnHistoryChanged.Unsubscribe(FHistoryToken);
  FSpreadSheet->OnSelectionChanged.Unsubscribe(FSelectionToken);
  FSpreadSheet->OnActiveSheetChanged.Unsubscribe(FActiveSheetToken);
  if (!fConfigFolder.empty()) FRecentDocumentsController->SaveToIniFile(RecentDocumentsFile());
  // The widget shows the workbook: it goes first.
  delete FSpreadSheetWidget;
}

void TFormTabulara::CreateActions() {
  auto makeAction = [this](const platform::ResourceString& ACaption, const platform::ResourceString* AHint,
                           const QKeySequence& AShortcut, auto AHandler) {
    auto* action = new QAction(Text(ACaption), this);
    if (AHint != nullptr) action->setStatusTip(Text(*AHint));
    if (!AShortcut.isEmpty()) action->setShortcut(AShortcut);
    connect(action, &QAction::triggered, this, AHandler);
    return action;
  };
  QAction* newAction =
      makeAction(sTabularaActionNew, &sTabularaActionNewHint, QKeySequence::New, [this] { NewDocument(); });
  QAction* openAction = makeAction(sTabularaActionOpen, &sTabularaActionOpenHint, QKeySequence::Open,
                                   [this] { OpenDocumentWithDialog({}); });
  FSaveAction = makeAction(sTabularaActionSave, &sTabularaActionSaveHint, QKeySequence::Save,
                           [this] { SaveDocument(); });
  QAction* saveAsAction = makeAction(sTabularaActionSaveAs, &sTabularaActionSaveAsHint, QKeySequence(),
                                     [this] { SaveDocumentAs(); });
  QAction* exitAction = makeAction(sTabularaActionExit, nullptr, QKeySequence(), [this] { close(); });
  QAction* headersAction = makeAction(sTabularaActionHeaders, nullptr, QKeySequence(), [this](bool AChecked) {
    FSpreadSheet->OptionsView().SetHeaders(AChecked);
  });
  QAction* gridLinesAction =
      makeAction(sTabularaActionGridLines, nullptr, QKeySequence(),
                 [this](bool AChecked) { FSpreadSheet->OptionsView().SetGridLines(AChecked); });
  for (QAction* action : {headersAction, gridLinesAction}) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  // The shortcuts reach the window even while the sheet's editor has the focus.
  for (QAction* action : {newAction, openAction, FSaveAction}) action->setShortcutContext(Qt::WindowShortcut);

  QMenu* file = menuBar()->addMenu(Text(sTabularaMenuFile));
  file->addActions({newAction, openAction, FSaveAction, saveAsAction});
  QMenu* recent = file->addMenu(Text(sTabularaMenuRecent));
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(*recent); });
  file->addSeparator();
  file->addAction(exitAction);
  QMenu* view = menuBar()->addMenu(Text(sTabularaMenuView));
  view->addActions({headersAction, gridLinesAction});
  QToolBar* bar = addToolBar(Text(sTabularaMenuFile));
  bar->setMovable(false);
  bar->addActions({newAction, openAction, FSaveAction, saveAsAction});
}

String TFormTabulara::RecentDocumentsFile() const { return fConfigFolder + u"/TRecentDocuments.ini"; }

void TFormTabulara::FillRecentMenu(QMenu& AMenu) {
  AMenu.clear();
  for (const TdxRecentDocumentItem& item : FRecentDocumentsController->RecentDocuments()) {
    QAction* action = AMenu.addAction(dxToQString(item.Caption));
    action->setToolTip(dxToQString(item.Hint));
    action->setStatusTip(dxToQString(item.Description));
    const String path = item.Hint;
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentDocument(path); });
  }
}

bool TFormTabulara::OpenRecentDocument(const String& APath) {
  // Opening another file replaces the workbook: unsaved changes are asked about first.
  bool continueOpen = true;
  if (Modified()) QuerySaveChanges(continueOpen);
  return continueOpen && LoadDocumentFromFile(APath);
}

void TFormTabulara::SetCurrentFilePath(const String& AValue) {
  setWindowTitle(QFileInfo(dxToQString(AValue)).fileName() + Text(sTabularaCaptionSuffix));
  fCurrentFilePath = AValue;
}

void TFormTabulara::SetModified(bool AValue) {
  if (AValue)
    ++fDocumentModifications;
  else
    fDocumentModifications = 0;
  FModifiedPanel->setText(AValue ? Text(sTabularaModifiedIndicator) : QString());
  FModifiedPanel->setStyleSheet(
      AValue ? QStringLiteral("QLabel { color: white; background: #c00000; padding: 0 6px; }") : QString());
}

void TFormTabulara::RestoreModifications(int32_t AModifications) {
  // The emptied history of a workbook kept after a failed load is no change of the user's.
  SetModified(AModifications != 0);
  fDocumentModifications = AModifications;
}

void TFormTabulara::UpdateCellReference() {
  const TdxSpreadSheetTableView* sheet = FSpreadSheet->ActiveSheetAsTable();
  if (sheet == nullptr) {
    FCellReferencePanel->clear();
    return;
  }
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  FCellReferencePanel->setText(dxToQString(dxSpreadSheetColumnName(selection.FocusedColumn())) +
                               QString::number(selection.FocusedRow() + 1));
}

QMessageBox::StandardButton TFormTabulara::Ask(const QString& AText, const QString& ACaption) {
  return OnAsk ? OnAsk(AText, ACaption) : QMessageBox::Cancel;
}

void TFormTabulara::Message(const QString& AText, QMessageBox::Icon AIcon) {
  if (OnMessage) OnMessage(AText, AIcon);
}

bool TFormTabulara::LoadDocumentFromFile(const String& APath) {
  const int32_t modifications = fDocumentModifications;
  // The password that opened the previous file must never open, or encrypt, an unrelated one.
  const String previousPassword = FSpreadSheet->Password();
  FSpreadSheet->SetPassword(String());
  try {
    FSpreadSheet->LoadFromFile(APath);
  } catch (const platform::AbortException&) {
    // The user cancelled the password prompt: nothing to report.
    FSpreadSheet->SetPassword(previousPassword);
    RestoreModifications(modifications);
    return false;
  } catch (const std::exception& AError) {
    FSpreadSheet->SetPassword(previousPassword);
    RestoreModifications(modifications);
    Message(Text(sTabularaNotADocument) + QLatin1String("\n\n") + ErrorText(AError), QMessageBox::Critical);
    return false;
  }
  SetCurrentFilePath(APath);
  FRecentDocumentsController->Add(dxFromQString(QFileInfo(dxToQString(APath)).absoluteFilePath()));
  SetModified(false);
  UpdateCellReference();
  for (const String& warning : FSpreadSheet->LoadWarnings())
    Message(dxToQString(warning), QMessageBox::Warning);
  return true;
}

bool TFormTabulara::OpenDocumentWithDialog(const String& AInitialFolder) {
  bool continueOpen = true;
  if (Modified()) QuerySaveChanges(continueOpen);
  if (!continueOpen || !OnChooseFile) return false;
  const QString fileName =
      OnChooseFile(false, dxFileDialogFilterToQt(dxSpreadSheetFormatsRepository().GetOpenDialogFilter()),
                   dxToQString(AInitialFolder));
  return !fileName.isEmpty() && LoadDocumentFromFile(dxFromQString(fileName));
}

void TFormTabulara::NewDocument() {
  bool continueNew = true;
  if (Modified()) QuerySaveChanges(continueNew);
  if (!continueNew) return;
  dxSpreadSheetUpdate(*FSpreadSheet, [this] {
    FSpreadSheet->ClearAll();
    FSpreadSheet->AddSheet();
  });
  FSpreadSheet->SetPassword(String());
  SetCurrentFilePath(String());
  setWindowTitle(Text(sTabularaNewDocument) + Text(sTabularaCaptionSuffix));
  FSpreadSheet->SetModified(false);
  SetModified(false);
  UpdateCellReference();
}

bool TFormTabulara::SaveTo(const String& APath) {
  const bool activeSheetOnly = SavesActiveSheetOnly(APath);
  if (activeSheetOnly) Message(Text(sTabularaActiveSheetOnly), QMessageBox::Information);
  try {
    FSpreadSheet->SaveToFile(APath);
  } catch (const std::exception& AError) {
    Message(Text(sTabularaSaveFailed) + QLatin1String("\n\n") + ErrorText(AError), QMessageBox::Critical);
    return false;
  }
  // A file that holds one sheet of several is no saved copy of the workbook.
  if (!activeSheetOnly) SetModified(false);
  return true;
}

bool TFormTabulara::SaveDocument() {
  if (fCurrentFilePath.empty()) return SaveDocumentAs();
  return SaveTo(fCurrentFilePath);
}

bool TFormTabulara::SaveDocumentAs() {
  if (!OnChooseFile) return false;
  const QString fileName = OnChooseFile(
      true, dxFileDialogFilterToQt(dxSpreadSheetFormatsRepository().GetSaveDialogFilter()), QString());
  if (fileName.isEmpty()) return false;
  const String path = dxFromQString(fileName);
  if (!SaveTo(path)) return false;
  SetCurrentFilePath(path);
  return true;
}

void TFormTabulara::QuerySaveChanges(bool& AContinue) {
  if (!Modified()) return;
  switch (Ask(Text(sTabularaQuerySaveChanges), Text(sTabularaProductName))) {
    case QMessageBox::Yes:
      SaveDocument();
      AContinue = !Modified();
      break;
    case QMessageBox::No:
      break;
    default:
      AContinue = false;
      break;
  }
}

void TFormTabulara::closeEvent(QCloseEvent* AEvent) {
  if (Modified()) {
    switch (Ask(Text(sTabularaQueryCloseSave), Text(sTabularaCloseCaption))) {
      case QMessageBox::Yes:
        SaveDocument();
        if (Modified()) {
          AEvent->ignore();
          return;
        }
        break;
      case QMessageBox::No:
        break;
      default:
        AEvent->ignore();
        return;
    }
  }
  AEvent->accept();
}
