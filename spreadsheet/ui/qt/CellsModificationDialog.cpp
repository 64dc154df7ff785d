#include "spreadsheet/ui/qt/CellsModificationDialog.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

TdxSpreadSheetCellsModificationDialogForm::TdxSpreadSheetCellsModificationDialogForm(int32_t AMode,
                                                                                     QWidget* AOwner)
    : QDialog(AOwner) {
  const bool insert = AMode == 0;
  const QString caption = dxSpreadSheetDialogText(insert ? sdxCellsModificationDialogInsertCaption
                                                         : sdxCellsModificationDialogDeleteCaption);
  setWindowTitle(caption);
  auto* header = new QLabel(caption, this);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  FHorizontally =
      new QRadioButton(dxSpreadSheetDialogText(insert ? sdxShiftCellsRight : sdxShiftCellsLeft), this);
  FVertically = new QRadioButton(dxSpreadSheetDialogText(insert ? sdxShiftCellsDown : sdxShiftCellsUp), this);
  FRow = new QRadioButton(dxSpreadSheetDialogText(sdxShiftRow), this);
  FColumn = new QRadioButton(dxSpreadSheetDialogText(sdxShiftColumn), this);
  FHorizontally->setChecked(true);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(dxSpreadSheetDialogText(sdxCellsModificationDialogButtonOK),
                                       QDialogButtonBox::AcceptRole);
  buttons->addButton(dxSpreadSheetDialogText(sdxCellsModificationDialogButtonCancel),
                     QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{header, line, FHorizontally, FVertically, FRow, FColumn})
    layout->addWidget(widget);
  layout->addWidget(buttons);
}

TdxSpreadSheetCellsModification TdxSpreadSheetCellsModificationDialogForm::Modification() const {
  if (FColumn->isChecked()) return TdxSpreadSheetCellsModification::cmShiftColumns;
  if (FRow->isChecked()) return TdxSpreadSheetCellsModification::cmShiftRows;
  if (FVertically->isChecked()) return TdxSpreadSheetCellsModification::cmShiftCellsVertically;
  return TdxSpreadSheetCellsModification::cmShiftCellsHorizontally;
}

QPoint TdxSpreadSheetCellsModificationDialogForm::Placement(const QSize& ASize, const QPoint& APointer,
                                                            const QRect& AControl, const QRect& AWorkArea) {
  const QPoint centre = AControl.isValid() && !AControl.contains(APointer) ? AControl.center() : APointer;
  QPoint topLeft(centre.x() - ASize.width() / 2, centre.y() - ASize.height() / 2);
  // The right and bottom edges first, so that a form larger than the work area keeps its top left.
  topLeft.setX(std::max(AWorkArea.left(), std::min(topLeft.x(), AWorkArea.right() + 1 - ASize.width())));
  topLeft.setY(std::max(AWorkArea.top(), std::min(topLeft.y(), AWorkArea.bottom() + 1 - ASize.height())));
  return topLeft;
}

bool ShowCellsModificationDialog(TdxSpreadSheetCellsModification& AModification, int32_t AMode,
                                 QWidget* AOwner) {
  TdxSpreadSheetCellsModificationDialogForm form(AMode, AOwner);
  form.adjustSize();
  const QPoint pointer = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(pointer);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect control =
      AOwner != nullptr ? QRect(AOwner->mapToGlobal(QPoint(0, 0)), AOwner->size()) : QRect();
  if (screen != nullptr)
    form.move(form.Placement(form.size(), pointer, control, screen->availableGeometry()));
  if (form.exec() != QDialog::Accepted) return false;
  AModification = form.Modification();
  return true;
}
