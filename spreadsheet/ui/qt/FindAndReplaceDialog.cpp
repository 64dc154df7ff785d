#include "spreadsheet/ui/qt/FindAndReplaceDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

using TOptions = TdxSpreadSheetFindAndReplaceOptions;

std::unique_ptr<TdxSpreadSheetFindAndReplaceDialogForm>& Instance() {
  static std::unique_ptr<TdxSpreadSheetFindAndReplaceDialogForm> dialog;
  return dialog;
}

QComboBox* NewChoice(QWidget* AParent, std::initializer_list<const platform::ResourceString*> AItems) {
  auto* combo = new QComboBox(AParent);
  for (const platform::ResourceString* item : AItems) combo->addItem(dxSpreadSheetDialogText(*item));
  combo->setCurrentIndex(0);
  return combo;
}

QComboBox* NewHistoryCombo(QWidget* AParent) {
  auto* combo = new QComboBox(AParent);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumWidth(240);
  return combo;
}

// A text goes to the top of a combo's list unless the list holds it in any letter case.
void NoteInHistory(QComboBox& ACombo, const QString& AText) {
  for (int i = 0; i < ACombo.count(); ++i)
    if (ACombo.itemText(i).compare(AText, Qt::CaseInsensitive) == 0) return;
  const QString text = AText;
  ACombo.insertItem(0, text);
  ACombo.setCurrentIndex(0);
  ACombo.setEditText(text);
}

}  // namespace

TdxSpreadSheetFindAndReplaceDialogForm::TdxSpreadSheetFindAndReplaceDialogForm(QWidget* AOwner)
    : QDialog(AOwner) {
  setWindowTitle(dxSpreadSheetDialogText(sdxFindAndReplaceDialogCaption));
  setModal(false);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  FTabs = new QTabBar(this);
  FTabs->addTab(dxSpreadSheetDialogText(sdxFindAndReplaceDialogFindTabCaption));
  FTabs->addTab(dxSpreadSheetDialogText(sdxFindAndReplaceDialogReplaceTabCaption));

  FWhatFind = NewHistoryCombo(this);
  FWithReplace = NewHistoryCombo(this);
  auto* texts = new QFormLayout;
  auto* whatLabel = new QLabel(dxSpreadSheetDialogText(sdxFindAndReplaceDialogFindWhat), this);
  whatLabel->setBuddy(FWhatFind);
  texts->addRow(whatLabel, FWhatFind);
  FWithReplaceLabel = new QLabel(dxSpreadSheetDialogText(sdxFindAndReplaceDialogReplaceWith), this);
  FWithReplaceLabel->setBuddy(FWithReplace);
  texts->addRow(FWithReplaceLabel, FWithReplace);

  FOptionsGroup = new QWidget(this);
  FWithinRange = NewChoice(FOptionsGroup, {&sdxFindAndReplaceDialogWithinRangeSheet,
                                           &sdxFindAndReplaceDialogWithinRangeSpreadsheet});
  FSearchMode = NewChoice(
      FOptionsGroup, {&sdxFindAndReplaceDialogSearchModeByRows, &sdxFindAndReplaceDialogSearchModeByColumns});
  FLookIn = NewChoice(FOptionsGroup,
                      {&sdxFindAndReplaceDialogLookInFormulas, &sdxFindAndReplaceDialogLookInValues});
  FMatchCase = new QCheckBox(dxSpreadSheetDialogText(sdxFindAndReplaceDialogMatchCase), FOptionsGroup);
  FEntireCell = new QCheckBox(dxSpreadSheetDialogText(sdxFindAndReplaceDialogMatchEntireCell), FOptionsGroup);
  auto* options = new QFormLayout(FOptionsGroup);
  options->setContentsMargins(0, 0, 0, 0);
  options->addRow(dxSpreadSheetDialogText(sdxFindAndReplaceDialogWithinRange), FWithinRange);
  options->addRow(dxSpreadSheetDialogText(sdxFindAndReplaceDialogSearchMode), FSearchMode);
  options->addRow(dxSpreadSheetDialogText(sdxFindAndReplaceDialogLookIn), FLookIn);
  options->addRow(FMatchCase);
  options->addRow(FEntireCell);
  FOptionsGroup->setVisible(false);

  FOptionsButton = new QPushButton(dxSpreadSheetDialogText(sdxFindAndReplaceDialogMoreOptions), this);
  FReplaceAllButton = new QPushButton(dxSpreadSheetDialogText(sdxFindAndReplaceDialogButtonReplaceAll), this);
  FReplaceButton = new QPushButton(dxSpreadSheetDialogText(sdxFindAndReplaceDialogButtonReplace), this);
  auto* findAll = new QPushButton(dxSpreadSheetDialogText(sdxFindAndReplaceDialogButtonFindAll), this);
  auto* findNext = new QPushButton(dxSpreadSheetDialogText(sdxFindAndReplaceDialogButtonFindNext), this);
  auto* closeButton = new QPushButton(dxSpreadSheetDialogText(sdxFindAndReplaceDialogButtonClose), this);
  findNext->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FReplaceAllButton);
  buttons->addWidget(FReplaceButton);
  buttons->addStretch();
  buttons->addWidget(findAll);
  buttons->addWidget(findNext);
  buttons->addWidget(closeButton);

  FResults = new QTreeWidget(this);
  FResults->setColumnCount(5);
  FResults->setHeaderLabels({dxSpreadSheetDialogText(sdxFindAndReplaceDialogColumnSheetCaption),
                             dxSpreadSheetDialogText(sdxFindAndReplaceDialogColumnNameCaption),
                             dxSpreadSheetDialogText(sdxFindAndReplaceDialogColumnCellCaption),
                             dxSpreadSheetDialogText(sdxFindAndReplaceDialogColumnValueCaption),
                             dxSpreadSheetDialogText(sdxFindAndReplaceDialogColumnFormulaCaption)});
  int column = 0;
  for (int width : {95, 95, 96, 96, 96}) FResults->setColumnWidth(column++, width);
  FResults->setRootIsDecorated(false);
  FResults->setSortingEnabled(true);
  FResults->setVisible(false);
  FFoundCellsInfo = new QLabel(this);
  FFoundCellsInfo->setVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTabs);
  auto* optionsRow = new QHBoxLayout;
  optionsRow->addWidget(FOptionsGroup, 1);
  optionsRow->addWidget(FOptionsButton, 0, Qt::AlignBottom | Qt::AlignRight);
  layout->addLayout(texts);
  layout->addLayout(optionsRow);
  layout->addLayout(buttons);
  layout->addWidget(FResults, 1);
  layout->addWidget(FFoundCellsInfo);

  connect(FTabs, &QTabBar::currentChanged, this, [this](int APage) { PageChanged(APage); });
  connect(FOptionsButton, &QPushButton::clicked, this, [this] { ToggleOptions(); });
  connect(findNext, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(findAll, &QPushButton::clicked, this, [this] { FindAll(); });
  connect(FReplaceButton, &QPushButton::clicked, this, [this] { Replace(); });
  connect(FReplaceAllButton, &QPushButton::clicked, this, [this] { ReplaceAll(); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  connect(FResults, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* AItem) { ActivateResult(AItem); });
  PageChanged(0);
}

TdxSpreadSheetFindAndReplaceDialogForm::~TdxSpreadSheetFindAndReplaceDialogForm() = default;

void TdxSpreadSheetFindAndReplaceDialogForm::Serve(TdxCustomSpreadSheet& ASpreadSheet, int32_t APage) {
  if (FSpreadSheet != &ASpreadSheet) {
    ClearResults();
    FSpreadSheet = &ASpreadSheet;
    FEngine = std::make_unique<TdxSpreadSheetFindAndReplaceEngine>(ASpreadSheet);
  }
  FTabs->setCurrentIndex(APage == 1 ? 1 : 0);
  PageChanged(FTabs->currentIndex());
  show();
  raise();
  activateWindow();
}

void TdxSpreadSheetFindAndReplaceDialogForm::Forget(TdxCustomSpreadSheet& ASpreadSheet) {
  if (FSpreadSheet != &ASpreadSheet) return;
  ClearResults();
  FEngine.reset();
  FSpreadSheet = nullptr;
  hide();
}

void TdxSpreadSheetFindAndReplaceDialogForm::PageChanged(int APage) {
  const bool replace = APage == 1;
  FWithReplaceLabel->setVisible(replace);
  FWithReplace->setVisible(replace);
  FReplaceButton->setVisible(replace);
  FReplaceAllButton->setVisible(replace);
  // Replacing always looks in formulas: the page shows it so.
  if (replace) FLookIn->setCurrentIndex(0);
  FLookIn->setEnabled(!replace);
  QComboBox* focus = replace && !FWhatFind->currentText().isEmpty() ? FWithReplace : FWhatFind;
  focus->setFocus();
  if (focus->lineEdit() != nullptr) focus->lineEdit()->end(false);
}

void TdxSpreadSheetFindAndReplaceDialogForm::ToggleOptions() {
  const bool show = !FOptionsGroup->isVisible();
  FOptionsGroup->setVisible(show);
  FOptionsButton->setText(dxSpreadSheetDialogText(show ? sdxFindAndReplaceDialogLessOptions
                                                       : sdxFindAndReplaceDialogMoreOptions));
  adjustSize();
}

TdxSpreadSheetFindAndReplaceEngine& TdxSpreadSheetFindAndReplaceDialogForm::PrepareCommand(
    QComboBox& AHistoryCombo) {
  if (FTabs->currentIndex() == 1) FLookIn->setCurrentIndex(0);
  NoteInHistory(AHistoryCombo, AHistoryCombo.currentText());
  TOptions& options = FEngine->Options;
  options.WhatFind = dxSpreadSheetDialogFromQString(FWhatFind->currentText());
  options.WithReplace = dxSpreadSheetDialogFromQString(FWithReplace->currentText());
  options.Range = FWithinRange->currentIndex() == 1 ? TOptions::TRange::Spreadsheet : TOptions::TRange::Sheet;
  options.SearchMode =
      FSearchMode->currentIndex() == 1 ? TOptions::TSearchMode::ByColumns : TOptions::TSearchMode::ByRows;
  options.LookIn = FLookIn->currentIndex() == 1 ? TOptions::TLookIn::Values : TOptions::TLookIn::Formulas;
  options.MatchCase = FMatchCase->isChecked();
  options.MatchEntireCell = FEntireCell->isChecked();
  return *FEngine;
}

template <typename TCommand>
void TdxSpreadSheetFindAndReplaceDialogForm::Guarded(TCommand&& ACommand) {
  if (FEngine == nullptr) return;
  try {
    ACommand();
  } catch (const platform::Exception& AError) {
    dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogString(AError.Message()), QMessageBox::Critical);
  }
}

void TdxSpreadSheetFindAndReplaceDialogForm::FindNext() {
  Guarded([this] {
    if (!PrepareCommand(*FWhatFind).FindNext())
      dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogText(sdxFindAndReplaceDialogFindMatchNotFound),
                                     QMessageBox::Warning);
  });
}

void TdxSpreadSheetFindAndReplaceDialogForm::ClearResults() {
  FFoundReferences.clear();
  FResults->clear();
  FResults->sortByColumn(-1, Qt::AscendingOrder);
}

void TdxSpreadSheetFindAndReplaceDialogForm::FindAll() {
  Guarded([this] {
    TdxSpreadSheetFindAndReplaceEngine& engine = PrepareCommand(*FWhatFind);
    ClearResults();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FFoundReferences = engine.FindAll();
    FResults->setSortingEnabled(false);
    for (size_t i = 0; i < FFoundReferences.size(); ++i) {
      QStringList fields;
      for (const String& field : engine.ResultFields(FFoundReferences[i]))
        fields << dxSpreadSheetDialogString(field);
      auto* item = new QTreeWidgetItem(FResults, fields);
      item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    }
    FResults->setSortingEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    FFoundCellsInfo->setText(dxSpreadSheetDialogString(
        platform::Format(platform::GetResourceString(sdxFindAndReplaceDialogStatusBarCellsFound),
                         {static_cast<int32_t>(FFoundReferences.size())})));
    const bool found = !FFoundReferences.empty();
    FResults->setVisible(found);
    FFoundCellsInfo->setVisible(true);
    if (!found) {
      dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogText(sdxFindAndReplaceDialogFindMatchNotFound),
                                     QMessageBox::Warning);
      return;
    }
    FResults->resizeColumnToContents(4);
    FResults->setCurrentItem(FResults->topLevelItem(0));
    ActivateResult(FResults->topLevelItem(0));
  });
}

void TdxSpreadSheetFindAndReplaceDialogForm::ActivateResult(QTreeWidgetItem* AItem) {
  if (AItem == nullptr || FSpreadSheet == nullptr) return;
  const size_t index = static_cast<size_t>(AItem->data(0, Qt::UserRole).toULongLong());
  if (index >= FFoundReferences.size()) return;
  const TdxFindAndReplaceDialogFoundReference& reference = FFoundReferences[index];
  // A sheet deleted since the search is no longer a target.
  if (FSpreadSheet->Sheets().IndexOf(reference.Sheet) < 0) {
    delete AItem;
    return;
  }
  // Only a visible sheet can be active: a line of a hidden one shows its sheet again.
  if (!reference.Sheet->Visible()) reference.Sheet->SetVisible(true);
  FSpreadSheet->SetActiveSheet(reference.Sheet);
  reference.Sheet->Selection().SetFocused(reference.RowIndex, reference.ColumnIndex);
}

void TdxSpreadSheetFindAndReplaceDialogForm::Replace() {
  Guarded([this] {
    if (!PrepareCommand(*FWithReplace).Replace())
      dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogText(sdxFindAndReplaceDialogReplaceMatchNotFound),
                                     QMessageBox::Warning);
  });
}

void TdxSpreadSheetFindAndReplaceDialogForm::ReplaceAll() {
  Guarded([this] {
    const int32_t count = PrepareCommand(*FWithReplace).ReplaceAll();
    if (count == 0)
      dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogText(sdxFindAndReplaceDialogReplaceMatchNotFound),
                                     QMessageBox::Warning);
    else
      dxSpreadSheetShowDialogMessage(
          dxSpreadSheetDialogString(platform::Format(
              platform::GetResourceString(sdxFindAndReplaceDialogReplacementResult), {count})),
          QMessageBox::Information);
  });
}

void TdxSpreadSheetFindAndReplaceDialogForm::closeEvent(QCloseEvent* AEvent) {
  // Closing only hides the window: the texts and options stay for the next time.
  ClearResults();
  FResults->setVisible(false);
  FFoundCellsInfo->setVisible(false);
  QDialog::closeEvent(AEvent);
}

TdxSpreadSheetFindAndReplaceDialogForm* dxSpreadSheetFindAndReplaceDialog() { return Instance().get(); }

void ShowFindAndReplaceDialog(TdxCustomSpreadSheet& ASpreadSheet, int32_t APage, QWidget* /*AOwner*/) {
  // The one window has no owner: it outlives any one program window and stays on top by itself.
  if (Instance() == nullptr) Instance() = std::make_unique<TdxSpreadSheetFindAndReplaceDialogForm>(nullptr);
  Instance()->Serve(ASpreadSheet, APage);
}

void dxSpreadSheetFindAndReplaceDialogRelease(TdxCustomSpreadSheet& ASpreadSheet) {
  if (Instance() == nullptr) return;
  Instance()->Forget(ASpreadSheet);
  // A window of the toolkit must go before the application object does.
  if (Instance()->SpreadSheet() == nullptr) Instance().reset();
}
