#include "spreadsheet/ui/qt/SelectivePasteDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/view/SheetViewTexts.h"

namespace {

QString PasteSpecialText(const platform::ResourceString& AText) {
  return QString::fromStdU16String(platform::GetResourceString(AText));
}

}  // namespace

TdxSpreadSheetPasteSpecialDialogForm::TdxSpreadSheetPasteSpecialDialogForm(QWidget* AParent)
    : QDialog(AParent) {
  auto* layout = new QVBoxLayout(this);

  lgPasteOptions = new QWidget(this);
  auto* options = new QVBoxLayout(lgPasteOptions);
  options->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QHBoxLayout();
  lbPasteOptions = new QLabel(lgPasteOptions);
  auto* line = new QFrame(lgPasteOptions);
  line->setFrameShape(QFrame::HLine);
  heading->addWidget(lbPasteOptions);
  heading->addWidget(line, 1);
  options->addLayout(heading);
  for (QCheckBox** box : {&cbValues, &cbFormulas, &cbComments, &cbStyles})
    options->addWidget(*box = new QCheckBox(lgPasteOptions));
  auto* styleKinds = new QHBoxLayout();
  styleKinds->setContentsMargins(20, 0, 0, 0);
  rbAll = new QRadioButton(lgPasteOptions);
  rbNumberFormatting = new QRadioButton(lgPasteOptions);
  styleKinds->addWidget(rbAll);
  styleKinds->addWidget(rbNumberFormatting);
  options->addLayout(styleKinds);
  for (QCheckBox** box : {&cbSkipBlanks, &cbColumnWidths})
    options->addWidget(*box = new QCheckBox(lgPasteOptions));
  layout->addWidget(lgPasteOptions);

  lgPasteFormats = new QWidget(this);
  auto* formats = new QVBoxLayout(lgPasteFormats);
  formats->setContentsMargins(0, 0, 0, 0);
  liPasteFormat = new QLabel(lgPasteFormats);
  lbFormats = new QListWidget(lgPasteFormats);
  liPasteFormat->setBuddy(lbFormats);
  formats->addWidget(liPasteFormat);
  formats->addWidget(lbFormats);
  layout->addWidget(lgPasteFormats);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  cbValues->setChecked(FState.Values);
  cbFormulas->setChecked(FState.Formulas);
  cbComments->setChecked(FState.Comments);
  cbStyles->setChecked(FState.Styles);
  cbSkipBlanks->setChecked(FState.SkipBlanks);
  cbColumnWidths->setChecked(FState.ColumnWidths);
  rbAll->setChecked(FState.StylesAll);
  rbNumberFormatting->setChecked(!FState.StylesAll);

  for (QCheckBox* box : {cbValues, cbFormulas, cbComments, cbStyles, cbSkipBlanks, cbColumnWidths})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateStates(); });
  connect(rbAll, &QRadioButton::toggled, this, [this] { UpdateStates(); });
  connect(lbFormats, &QListWidget::currentRowChanged, this, [this] { UpdateStates(); });
  connect(lbFormats, &QListWidget::itemDoubleClicked, this, [this] {
    if (FState.OkEnabled()) accept();
  });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdxSpreadSheetPasteSpecialDialogForm::Setup(TdxCustomSpreadSheet* ASpreadSheet) {
  FState.Setup(ASpreadSheet);
  lgPasteOptions->setVisible(FState.OptionsGroupVisible());
  lgPasteFormats->setVisible(FState.FormatsGroupVisible());
  {
    const QSignalBlocker blocker(lbFormats);
    lbFormats->clear();
    for (const TdxSpreadSheetPasteSpecialFormatItem& item : FState.Formats())
      lbFormats->addItem(QString::fromStdU16String(item.Description));
    lbFormats->setCurrentRow(FState.SelectedFormatIndex());
  }
  setWindowTitle(PasteSpecialText(sdxPasteSpecialDialogCaption));
  btnCancel->setText(PasteSpecialText(sdxPasteSpecialDialogButtonCancel));
  btnOk->setText(PasteSpecialText(sdxPasteSpecialDialogButtonOK));
  liPasteFormat->setText(PasteSpecialText(sdxPasteSpecialDialogPasteFormat));
  lbPasteOptions->setText(PasteSpecialText(sdxPasteSpecialDialogPasteOptions));
  cbColumnWidths->setText(PasteSpecialText(sdxPasteSpecialDialogPasteColumnWidths));
  cbComments->setText(PasteSpecialText(sdxPasteSpecialDialogPasteComments));
  cbFormulas->setText(PasteSpecialText(sdxPasteSpecialDialogPasteFormulas));
  cbSkipBlanks->setText(PasteSpecialText(sdxPasteSpecialDialogPasteSkinBlanks));
  cbStyles->setText(PasteSpecialText(sdxPasteSpecialDialogPasteStyles));
  cbValues->setText(PasteSpecialText(sdxPasteSpecialDialogPasteValues));
  rbAll->setText(PasteSpecialText(sdxPasteSpecialDialogPasteStylesAll));
  rbNumberFormatting->setText(PasteSpecialText(sdxPasteSpecialDialogPasteStylesNumberFormatting));
  UpdateStates();
}

void TdxSpreadSheetPasteSpecialDialogForm::UpdateStates() {
  FState.Values = cbValues->isChecked();
  FState.Formulas = cbFormulas->isChecked();
  FState.Comments = cbComments->isChecked();
  FState.Styles = cbStyles->isChecked();
  FState.SkipBlanks = cbSkipBlanks->isChecked();
  FState.ColumnWidths = cbColumnWidths->isChecked();
  FState.StylesAll = rbAll->isChecked();
  FState.SetSelectedFormatIndex(lbFormats->currentRow());
  rbAll->setEnabled(FState.StyleKindEnabled());
  rbNumberFormatting->setEnabled(FState.StyleKindEnabled());
  cbFormulas->setEnabled(FState.FormulasEnabled());
  btnOk->setEnabled(FState.OkEnabled());
}

void ShowPasteSpecialDialog(TdxCustomSpreadSheet* ASpreadSheet, QWidget* AParent) {
  auto form = std::make_unique<TdxSpreadSheetPasteSpecialDialogForm>(AParent);
  form->Setup(ASpreadSheet);
  if (form->exec() != QDialog::Accepted) return;
  const TdxSpreadSheetPasteSpecialDialogState state = form->State();
  form.reset();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  platform::TryFinally([&] { state.Paste(); }, [] { QApplication::restoreOverrideCursor(); });
}
