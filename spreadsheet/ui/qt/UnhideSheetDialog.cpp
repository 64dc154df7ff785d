#include "spreadsheet/ui/qt/UnhideSheetDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

TdxSpreadSheetUnhideSheetDialogForm::TdxSpreadSheetUnhideSheetDialogForm(TdxCustomSpreadSheet& ASpreadSheet,
                                                                         QWidget* AOwner)
    : QDialog(AOwner), FSpreadSheet(ASpreadSheet) {
  setWindowTitle(dxSpreadSheetDialogText(sdxUnhideSheetDialogCaption));
  setMinimumSize(400, 300);
  FHiddenSheets = new QListWidget(this);
  FHiddenSheets->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* label = new QLabel(dxSpreadSheetDialogText(sdxUnhideSheetDialogHiddenSheets), this);
  label->setBuddy(FHiddenSheets);
  auto* buttons = new QDialogButtonBox(this);
  FOK = buttons->addButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonOK),
                           QDialogButtonBox::AcceptRole);
  buttons->addButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonCancel),
                     QDialogButtonBox::RejectRole);
  FOK->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FHiddenSheets, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(FHiddenSheets);
  layout->addWidget(buttons);
  // Each item keeps its sheet's position, so two sheets of one caption stay apart.
  for (int32_t i = 0; i < FSpreadSheet.SheetCount(); ++i) {
    TdxSpreadSheetCustomView* sheet = FSpreadSheet.GetSheet(i);
    if (sheet->Visible()) continue;
    auto* item = new QListWidgetItem(dxSpreadSheetDialogString(sheet->Caption()), FHiddenSheets);
    item->setData(Qt::UserRole, i);
  }
  if (FHiddenSheets->count() > 0) FHiddenSheets->setCurrentRow(0);
}

void TdxSpreadSheetUnhideSheetDialogForm::Apply() {
  QListWidgetItem* item = FHiddenSheets->currentItem();
  if (item == nullptr || !item->isSelected()) return;
  const int index = item->data(Qt::UserRole).toInt();
  if (index < 0 || index >= FSpreadSheet.SheetCount()) return;
  TdxSpreadSheetCustomView* sheet = FSpreadSheet.GetSheet(index);
  sheet->SetVisible(true);
  sheet->SetActive(true);
}

void ShowUnhideSheetDialog(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AOwner) {
  TdxSpreadSheetUnhideSheetDialogForm form(ASpreadSheet, AOwner);
  if (form.exec() == QDialog::Accepted) form.Apply();
}
